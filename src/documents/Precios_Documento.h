#pragma once
#include <QString>
#include <QVariantMap>
#include <optional>

// Article lookups and prices of the editor's entry row: the article found by code, reference
// or concept with the price of the document's side, currency, VAT mode and level, the
// sale-period discount, the net and VAT-included conversions and the new-article check.
namespace Universal {

struct Contexto_Precio {
    bool Compra = false;         // purchase side
    bool Ticket = false;
    bool Iva_Incluido = false;   // the VAT-included box ticked
    QString Moneda = QStringLiteral("1");
    int NivelPrec = 1;
    QString Perfil;              // the seller's profile
    double Descuento_Cliente = 0;
    double Descuento_Defecto = 0;
};

enum class Color_Existencias { Sin_Cambio, Rojo, Azul };

struct Articulo_Entrada {
    QString Codigo;              // the article's own code (a reference found gives it)
    QString Concepto;
    QString Existencias;         // stock caption
    Color_Existencias Color = Color_Existencias::Sin_Cambio;
    QString Precio;              // unit price text
    std::optional<QString> Dto;  // discount text when the sale-period discount applies
    qint32 cint = -1;
    int Especifica = 0;
    bool Especifica_Nula = false;
    QString Ruta;                // stored picture path
};

// The price column of an article row for the context (without level or sale discount).
QString Precio_Articulo(const QVariantMap& fila, const Contexto_Precio& c);
// The article whose code (then supplier reference) is `codigo`, priced for the context, with
// the level price (sales, level above 1) and the sale-period discount; nullopt when none.
std::optional<Articulo_Entrada> Busca_Articulo_Codigo(const QString& codigo, const Contexto_Precio& c);
// The same for the first article with that concept (level applied when it is not 1), and
// whether another article has that concept too.
struct Articulo_Por_Concepto {
    std::optional<Articulo_Entrada> Articulo;
    bool Repetido = false;
};
Articulo_Por_Concepto Busca_Articulo_Concepto(const QString& concepto, const Contexto_Precio& c);

// The price of an article at a price level ("NivelesP.mdb"): the VAT-included one for a
// ticket or a document priced with VAT, else the net one; nullopt without a row, the file or
// that price (the article's own price then stands).
std::optional<double> Precios_Segun_Perfil(qint32 cint, int Nivel, bool Ticket);

// The sale-period discount step: the price and discount texts to write, nothing when the
// article's sale discount does not pass the party's.
struct Rebaja_Entrada {
    std::optional<QString> Precio;
    std::optional<QString> Dto;
};
Rebaja_Entrada Aplica_Descuento_Rebaja(qint32 cint, const Contexto_Precio& c);

// The entry row's price turned net or VAT-included at `Tasa` percent (two decimals).
QString Precio_En_Base(const QString& precio, double Tasa);
QString Precio_En_Final(const QString& precio, double Tasa);

// Whether the entry row names an article missing from the file (by concept when given, else by
// code): the new-article offer is made only then. Never for an external code of 13 characters.
bool Falta_Articulo(const QString& concepto, const QString& codigo, bool Externos_Activos);

// The sales tax rate of an article by code; nullopt when no article has the code.
std::optional<double> Tasa_Articulo(const QString& codigo);

} // namespace Universal
