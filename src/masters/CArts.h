#pragma once
#include <QString>
#include <vector>

namespace platform {
class Database;
}

namespace Arts {
class Pendientes;
}

// Composite and partitioned articles: the kind columns of Arts and the component table CArts.
// Connection forms: "Ventas.mdb" on the caller's connection (main or attached as "ventas").
namespace CArts {

// Schema step of the start-up upgrade: EsCompuesto, TipoPreciosC, TipoConceptosC and UdsOrigen
// in Arts, and the table CArts with its column Ponderacion, each when missing.
void Actualiza_Articulos_Compuestos();

// One component row.
struct Componente {
    QString CBarras;
    QString Concepto;
    double Uds = 0;
    double Ponderacion = 0;
};

// The components of the article on the card and the choices of the component editor:
// kind 1 "Artículo compuesto", 2 "Artículo particionado"; how prices and concepts print.
struct Compuesto {
    std::vector<Componente> Componentes;
    int TipoCompuesto = 0;
    int TipoPrecio = 0;
    int TipoConcepto = 0;
    double UdsOrigen = 0;
};

// EsCompuesto of the first article with that code, else with that reference: 0 plain (also
// missing or empty), 1 composite, 2 partitioned.
int DevuelveTipoCompuesto(platform::Database& db, const QString& codigo);
int DevuelveTipoCompuesto(const QString& codigo);

// The component rows of an article, in stored order.
std::vector<Componente> Carga_Compuestos(platform::Database& db, qint32 CodInt);
std::vector<Componente> Carga_Compuestos(qint32 CodInt);

// Replaces the article's component rows by `compuesto`'s (an article without components loses
// its rows). For a partitioned article, the parts found by code get their purchase prices from
// the card's purchase price `puc` and its sale tax entry `ImpVenta` by their weighting. The
// change records (named through the article's code `cbarras`) go into `despues`. False when the
// database failed.
bool Graba_Compuestos(platform::Database& db, qint32 CodInt, const QString& cbarras, const Compuesto& compuesto,
                      const QString& puc, const QString& ImpVenta, Arts::Pendientes& despues);

} // namespace CArts
