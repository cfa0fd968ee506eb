#pragma once
#include <QString>
#include <utility>
#include <vector>

#include "masters/Arts_Unidad.h"

// Stock changes of the articles: one call per document line of a sale, purchase or transfer.
// Connection forms: "Ventas.mdb" on the caller's connection (main or attached as "ventas"); the
// change records go into `despues`, for the caller to register once it has committed.
namespace Arts {

// Adds `Variacion` to the stock of the article whose code, or else whose
// supplier reference, is `codigo`, and stamps F_Stock. Nothing for a change of at most 0.00001
// either way, for a partitioned article or for a code no article has. A Null stock counts as 0.
// The increment record names the changed row by its own code. False only when the database
// failed (the caller's unit of work then rolls back). In the second catalogue: its table, no
// time stamp and no record.
bool Varia_Existencias(platform::Database& db, const QString& codigo, double Variacion, Pendientes& despues,
                       Catalogo cat = Catalogo::Arts);
void Varia_Existencias(const QString& codigo, double Variacion, Catalogo cat = Catalogo::Arts);

// The other shop's side of a transfer line: for "TraspasoSal" and "TraspasoEnt" only, adds
// -`Variacion` to the stock the shop named `Tienda` holds of the article (table Tiendas_Stock,
// a row added at the first transfer). Nothing for another document type, a change of at most
// 0.00001, a partitioned article or a name that is no shop. No time stamp, no change record.
bool Traspasa_Existencias(platform::Database& db, const QString& codigo, double Variacion, const QString& NForm,
                          const QString& Tienda);
void Traspasa_Existencias(const QString& codigo, double Variacion, const QString& NForm, const QString& Tienda);

// The stock changes of a save, summed per article (and per other shop for a transfer) in the
// order first met, so that a re-save reaches the stock by the difference only.
class Variaciones {
public:
    // Adds `cantidad` to the change of `codigo` in this shop, or, with `tienda` given, to the
    // change the transfer makes (its opposite goes to that shop).
    void suma(const QString& codigo, double cantidad, const QString& tienda = QString());
    // Applies every change: Varia_Existencias for this shop, Traspasa_Existencias with `NForm`
    // for another shop. False when the database failed.
    bool aplica(platform::Database& db, Pendientes& despues, const QString& NForm = QString()) const;
private:
    struct Cambio {
        QString codigo;
        QString tienda;
        double cantidad = 0;
    };
    std::vector<Cambio> m_cambios;
};

// Whether a change is too small to count (at most 0.00001 either way).
bool Variacion_Nula(double Variacion);

} // namespace Arts
