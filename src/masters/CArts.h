#pragma once

// Composite and partitioned articles: the kind columns of Arts and the component table CArts.
namespace CArts {

// Schema step of the start-up upgrade: EsCompuesto, TipoPreciosC, TipoConceptosC and UdsOrigen
// in Arts, and the table CArts with its column Ponderacion, each when missing.
void Actualiza_Articulos_Compuestos();

} // namespace CArts
