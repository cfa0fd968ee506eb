#pragma once
#include <QString>
#include <utility>
#include <vector>
#include <QVariantMap>
#include <optional>

#include "masters/Arts_Unidad.h"

// What the article card reads and checks in the article file (the main one unless given the
// second catalogue), without the window: the row it shows, the finds by code and concept, the
// stock texts and the validation before a save.
namespace Arts {

// The Arts row of that internal number, its columns by lower-case name (Null fields as null
// values); nullopt when no row has it or the file cannot be read.
std::optional<QVariantMap> Lee_Articulo(qint32 cint, Catalogo cat = Catalogo::Arts);

// The internal number of the first article whose code (`porCodigo`) or concept equals `texto`;
// nullopt when none does.
std::optional<qint32> Busca_Articulo(bool porCodigo, const QString& texto, Catalogo cat = Catalogo::Arts);

// A stored stock as the card shows it: rounded to two decimals ("2.50", "3.00"), or in its
// general form when that rounding is a whole number ("5", "2.001"); "" for Null or empty.
QString Texto_Existencias(const QVariant& valor);
// Whether two stocks are the same to 0.00001.
bool Mismas_Existencias(double a, double b);

// What the validation reads from the card.
struct Datos_Valida {
    QString codigo;         // may be given a new automatic code
    QString concepto;
    QString actuales;
    // The stock the card showed (Null as 0); unset for a new article.
    std::optional<double> actualesMostradas;
    QString minimas;
    QString maximas;
    // The price boxes with their captions (purchase base and with taxes, sale base and with
    // taxes), in the order the card shows them.
    std::vector<std::pair<QString, QString>> precios;
    qint32 CodInt_Actual = -1;
    QString Mascara_Codigo;
    bool Repite_Conceptos = false;
    QString perfil;
    Catalogo catalogo = Catalogo::Arts;
};

// The message of the first check the card fails, "" when it may be saved. In the main file, with
// automatic codes a code another till took asks whether to take the next code (then put in
// `d.codigo`), and a seller without the stock right may not change the stock.
QString Valida(Datos_Valida& d);

} // namespace Arts
