#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "masters/Fichas_Cambios.h"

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

// True when that article is composite or partitioned (kind 1 or 2); False for any other kind
// and when no article is found.
bool EsCompuesto(platform::Database& db, const QString& codigo);
bool EsCompuesto(const QString& codigo);

// UdsOrigen of that article (by code, else by reference): 0 when empty, 1 when no article is
// found or the lookup fails.
double DevuelveUdsBase(platform::Database& db, const QString& codigo);
double DevuelveUdsBase(const QString& codigo);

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

// The component rows a card's save stores (Fichas::Mezcla_Filas): with the rows as the card
// read them (`leidos`), the rows stored now with only the lines its user added (at the end),
// took away or changed; another till's lines stay, and a line its user changed that another
// till changed or took away meanwhile refuses the save, naming the line's box
// (kCajaComponente) and what is stored there. A partitioned article (kind 2) whose lines so
// merged no longer weigh 100% is refused too, naming the other till's line. Without `leidos`,
// the card's rows as they are. nullopt when the stored rows could not be read.
// %1: the box ("Uds/Cant"), %2: the line's code (a repeated code numbered "P1 (2)").
inline const QString kCajaComponente = QStringLiteral("%1 del componente %2");
struct Componentes_Grabados {
    std::vector<Componente> Componentes;
    bool cambios = false;              // rows to write
    std::optional<QString> rechazo;
};
std::optional<Componentes_Grabados> Mezcla_Componentes(platform::Database& db, qint32 CodInt,
                                                       const std::optional<std::vector<Componente>>& leidos,
                                                       const Compuesto& compuesto);

// The purchase prices of a partitioned article's parts (found by code) from its purchase price
// and sale tax rate, by their weighting; change records into `despues`. False when the database
// failed.
bool Precia_Partes(platform::Database& db, const std::vector<Componente>& componentes, double compra, double tasa,
                   Arts::Pendientes& despues);

// The component editor's lookups and checks.

// Every non-empty article code, and every non-empty concept, in order.
QStringList Codigos_Articulos(platform::Database& db);
QStringList Conceptos_Articulos(platform::Database& db);
// The concept of the article with that code, else that reference; nullopt when none is found.
std::optional<QString> Concepto_De_Codigo(platform::Database& db, const QString& codigo);
// The code of the first article with that concept; nullopt when none is found or its code is empty.
std::optional<QString> Codigo_De_Concepto(platform::Database& db, const QString& concepto);

// The base purchase and sale prices from the components (each found by code, else reference)
// in the currency "1" or "2": composite, price times units; partitioned, price times units times
// weighting percent. Components not found, or without price, add nothing.
struct Precios_Componentes {
    double Compra = 0;
    double Venta = 0;
};
Precios_Componentes Calcula_Precios(platform::Database& db, const std::vector<Componente>& componentes, int TipoCompuesto,
                                    const QString& moneda);

// The refusal of the component editor's accept, "" when it passes: a partitioned article's
// source units below 0.1; its weightings not adding up to 100 within 0.01.
QString Valida_Componentes(const std::vector<Componente>& componentes, int TipoCompuesto, double UdsOrigen);

} // namespace CArts
