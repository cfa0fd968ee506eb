/*
 * Brings the databases up to date by calling each area's upgrade step in a fixed order. The steps
 * return nothing that is looked at here, so the sequence runs on to its end whatever a step finds.
 */
#include "shell/Actualiza.h"

#include "foundation/SQL.h"
#include "foundation/actualiza.h"
#include "foundation/actualizacion.h"
#include "masters/Arts.h"
#include "masters/CArts.h"
#include "masters/Clientes.h"
#include "masters/Contadores.h"
#include "masters/Rebajas.h"
#include "masters/Series.h"
#include "masters/actualiza_ventas.h"
#include "sales/Cobros_Registro.h"
#include "shops/Lotes.h"
#include "shops/Tiendas.h"
#include "workshop/Agenda.h"

namespace Principal {

void Actualiza()
{
    Crea_Cajon();
    Actualiza_Ventas();
    Crea_Indices();
    Actualiza_Bases_Anuales(Series::Serie_Defecto());
    Actualiza_Impuestos_Fijados();
    SQL::Auto_Actualiza();
    Contadores::Actualiza_Nuevos();
    Actualiza_Descuentos_Absolutos();
    Clientes::Actualiza_Otros();
    Crea_Tabla_Imagenes();
    CArts::Actualiza_Articulos_Compuestos();
    Rebajas::Actualiza_Rebajas();
    Tiendas::Actualiza_MultiTienda();
    Agenda::Actualiza_Agenda();
    Arts::Actualiza_UMedida();
    Arts::Actualiza_Tienda_OnLine();
    Lotes::Actualiza_Avisos_Caducidad();
    Completa_Bases_Anuales();
    // While the register reports that it is writing, progress goes to Avanza_Escribiendo,
    // otherwise to Avanza.
    Cobros_Registro::Actualiza_Registro([](int hechos, int total, bool escribiendo) {
        if (escribiendo)
            Basico::Avanza_Escribiendo(hechos, total);
        else
            Basico::Avanza(hechos, total);
    });
    // Second pass: it runs after the other areas' steps and so works on the schema as they leave
    // it.
    Crea_Indices();
}

} // namespace Principal
