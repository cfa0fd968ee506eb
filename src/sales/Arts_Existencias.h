#pragma once
#include <QMultiHash>
#include <QString>
#include <optional>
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

// The other shop's side of a transfer: for "TraspasoSal" and "TraspasoEnt" only, adds
// -`Variacion` to the stock the shop of code `Tienda` holds of the article (table Tiendas_Stock,
// a row added at the first transfer). Nothing for another document type, a change of at most
// 0.00001 or a partitioned article. No time stamp, no change record.
bool Traspasa_Existencias(platform::Database& db, const QString& codigo, double Variacion, const QString& NForm,
                          qint64 Tienda);
void Traspasa_Existencias(const QString& codigo, double Variacion, const QString& NForm, qint64 Tienda);

// %1: the line's place in the document, %2: its code.
inline const QString kMsgArticuloInexistente = QStringLiteral(
    "La línea %1 es del artículo %2, que no está en el fichero de artículos: no se pueden mover sus existencias. "
    "No se ha guardado el documento.");

// The document line a change comes from: its place (from 1), what a new article takes of it and
// whether it was taken as an article (its code found in the article file when the line was made
// or read); a line not taken so is a free line.
struct Linea_Variacion {
    int numero = 0;
    QString concepto;
    double precio = 0;      // without taxes
    double tasa = 0;
    bool articulo = false;
};

// Whether an article has `codigo` as its code or supplier reference; nullopt when it could not
// be read. "Ventas.mdb" on the connection.
std::optional<bool> Hay_Articulo(platform::Database& db, const QString& codigo);

// The stock changes of a save, summed per article (and per other shop for a transfer) in the
// order first met, so that a re-save reaches the stock by the difference only.
class Variaciones {
public:
    // Adds `cantidad` to the change of `codigo` in this shop, or, with `tienda` (a shop's code)
    // given, to the change the transfer makes (its opposite goes to that shop). `linea`: the
    // line of the save it comes from (none for stored lines given back); of several lines of a
    // code, the first taken as an article names the change, else the first.
    void suma(const QString& codigo, double cantidad, std::optional<qint64> tienda = std::nullopt,
              const Linea_Variacion* linea = nullptr);
    // Applies every change: Varia_Existencias for this shop, Traspasa_Existencias with `NForm`
    // for another shop. A code no article has, in a change a line of the save makes, of any line
    // of a transfer or of a line taken as an article elsewhere (its article gone since), is
    // refused (kMsgArticuloInexistente in `rechazo`, naming that line), but for goods received
    // ("TraspasoEnt", "ACompra", "Compras" bringing units in): the article is made from the line
    // as its card makes one, holding those units. A free line of such a code moves no stock.
    // Stored lines of such a code given back change nothing here, and give the other shop of a
    // transfer its side back. False when refused or when the database failed (`rechazo` empty).
    bool aplica(platform::Database& db, Pendientes& despues, const QString& NForm = QString(),
                QString* rechazo = nullptr) const;
private:
    struct Cambio {
        QString codigo;
        std::optional<qint64> tienda;
        double cantidad = 0;
        std::optional<Linea_Variacion> linea;
    };
    std::vector<Cambio> m_cambios;
    QMultiHash<QString, size_t> m_porCodigo;   // places in m_cambios by code
};

// Whether a change is too small to count (at most 0.00001 either way).
bool Variacion_Nula(double Variacion);

} // namespace Arts
