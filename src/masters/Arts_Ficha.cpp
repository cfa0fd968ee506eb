/*
 * Reads and checks what the article card needs from the article file, opening the database anew in
 * each call that touches it. Lee_Articulo and Busca_Articulo answer with the first row by rowid
 * and give nullopt both for a missing row and for a failed read. Texto_Existencias and
 * Mismas_Existencias settle how a stock is shown and compared, and Valida uses them to tell a
 * typed stock from the one displayed. Valida stops at the first failed check, so the order of its
 * checks decides which message appears.
 */
#include "masters/Arts_Ficha.h"

#include <QRegularExpression>
#include <cmath>

#include "foundation/base_ventas.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Graba.h"
#include "masters/Arts_Precios.h"
#include "masters/Vendedores.h"
#include "platform/messages.h"

namespace Arts {

std::optional<QVariantMap> Lee_Articulo(qint32 cint, Catalogo cat)
{
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM %1 WHERE cint = ? ORDER BY rowid LIMIT 1").arg(Tabla(cat)), {cint});
    if (!rs || rs->eof())
        return std::nullopt;
    QVariantMap fila;
    // Keys are lower-cased because QVariantMap tells letter case apart, while the database reports
    // column names in whatever case they were declared; alta looks them up in lower case too.
    for (const QString& campo : rs->fieldNames())
        fila.insert(campo.toLower(), rs->value(campo));
    return fila;
}

std::optional<qint32> Busca_Articulo(bool porCodigo, const QString& texto, Catalogo cat)
{
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    const QString sql = QStringLiteral("SELECT cint FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1")
                            .arg(Tabla(cat), porCodigo ? QStringLiteral("cbarras") : QStringLiteral("concepto"));
    auto rs = db->openRecordset(sql, {texto});
    if (!rs || rs->eof())
        return std::nullopt;
    bool ok = false;
    const qint32 cint = rs->value(QStringLiteral("cint")).toInt(&ok);
    return ok ? std::optional<qint32>(cint) : std::nullopt;
}

QString Texto_Existencias(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull() || valor.toString().isEmpty())
        return QString();
    bool ok = false;
    const double cantidad = valor.toDouble(&ok);
    if (!ok)
        return QString();
    const QString redondeo = Basico::Importe_SQL(cantidad);
    // Compares the rounded text with the whole part below the quantity: 2.001 rounds to 2.00,
    // equal to 2, so the general form keeps the decimals that rounding would hide. 2.5 stays
    // "2.50", and 2.999 gives "3.00" because its whole part is 2.
    if (redondeo.toDouble() == std::floor(cantidad))
        return Basico::Numero_SQL(cantidad);
    return redondeo;
}

bool Mismas_Existencias(double a, double b)
{
    return std::fabs(a - b) <= 0.00001;
}

namespace {

// Whether a price box may be saved: empty, or (blanks skipped) a number from 0 to 999.999,99, the
// range the article imports take.
bool artsFichaEsPrecio(const QString& texto)
{
    QString numero = texto;
    numero.remove(QRegularExpression(QStringLiteral("\\s")));
    if (numero.isEmpty())
        return true;
    const auto valor = Basico::Lee_Numero_Tecleado(numero);
    return valor && Basico::Importe_Valido(*valor, true);
}

// Whether a stock box may be saved: empty, or (blanks skipped) units a document line takes.
bool artsFichaSonUnidades(const QString& texto)
{
    QString numero = texto;
    numero.remove(QRegularExpression(QStringLiteral("\\s")));
    return numero.isEmpty() || Basico::Lee_Unidades_Tecleadas(numero).has_value();
}

// Whether another article than `cint` has that value in the column.
bool otroArticuloCon(platform::Database& db, bool porCodigo, const QString& texto, qint32 cint, Catalogo cat)
{
    // A row without an internal number has to be asked for explicitly, since cint <> ? is Null for
    // it and would leave it out. A new card passes -1, so the articles numbered by AsignaCodInt
    // count as others.
    const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND (cint IS NULL OR cint <> ?)")
                            .arg(Tabla(cat), porCodigo ? QStringLiteral("cbarras") : QStringLiteral("concepto"));
    return db.scalar(sql, {texto, cint}).toLongLong() > 0;
}

} // namespace

QString Valida(Datos_Valida& d)
{
    auto db = Basico::abreVentas();
    if (d.codigo.isEmpty())
        return QStringLiteral("El código es obligatorio.");
    if (db && otroArticuloCon(*db, true, d.codigo, d.CodInt_Actual, d.catalogo)) {
        // A replacement code is offered only in the main file and when there is a mask, because
        // without a mask AsignaCodigo has no code to give.
        const bool nuevo = d.catalogo == Catalogo::Arts && !d.Mascara_Codigo.isEmpty()
            && platform::msgBox(QStringLiteral("Desde otro puesto se ha creado un artículo con dicho código, ¿desea "
                                               "asignarle un código nuevo?"),
                                platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Atención"))
                == platform::MsgResult::Yes;
        if (!nuevo)
            return QStringLiteral("Ya existe un artículo con dicho código.");
        d.codigo = AsignaCodigo();
    }
    if (d.concepto.isEmpty())
        return QStringLiteral("El concepto es obligatorio.");
    // A box that holds no number is refused: nothing of the card is saved.
    // Prices in the range the imports take: from 0 to 999.999,99.
    for (const auto& [rotulo, texto] : d.precios) {
        // The number test comes before the range test, so that a text such as "abc" is reported as
        // no number and not as out of range.
        if (!Es_Importe(texto))
            return Basico::Texto_No_Numero(rotulo);
        if (!artsFichaEsPrecio(texto))
            return Basico::Texto_Fuera_De_Rango(rotulo, true);
    }
    const std::pair<const char*, const QString*> existencias[] = {
        {"Existencias actuales", &d.actuales}, {"Existencias mínimas", &d.minimas}, {"Existencias máximas", &d.maximas}};
    for (const auto& [rotulo, texto] : existencias) {
        if (!Es_Importe(*texto))
            return Basico::Texto_No_Numero(QString::fromUtf8(rotulo));
        // Within the units a document line takes, as the editor's units box.
        if (!artsFichaSonUnidades(*texto))
            return Basico::Texto_Unidades_No_Validas(*texto);
    }
    if (db && !d.Repite_Conceptos && otroArticuloCon(*db, false, d.concepto, d.CodInt_Actual, d.catalogo))
        return QStringLiteral("Ya existe un artículo con dicho concepto.");
    if (d.catalogo != Catalogo::Arts || Vendedores::Tiene_Permiso(d.perfil, Vendedores::ModificarStock) || !db)
        return QString();
    const double tecleadas = Importe_Caja(d.actuales);
    // A loaded article: the stock the card showed, whatever documents moved since.
    if (d.actualesMostradas) {
        // The typed stock is compared with the displayed text and not with the stored value: 2.346
        // is shown as 2.35, and an untouched box holding 2.35 must pass without the stock right.
        // An empty box counts as no change.
        if (d.actuales.isEmpty() || Mismas_Existencias(tecleadas, Importe_Caja(Texto_Existencias(*d.actualesMostradas))))
            return QString();
        return QStringLiteral("No tiene permisos para variar las existencias actuales de este articulo");
    }
    // With no displayed stock to compare, the row stored under the code decides; when there is
    // none the article is new and may only start at zero.
    auto rs = db->openRecordset(QStringLiteral("SELECT Existencias FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1"),
                                {d.codigo});
    if (!rs)
        return QString();
    if (!rs->eof()) {
        const QVariant guardadas = rs->value(QStringLiteral("Existencias"));
        if (!guardadas.isNull() && guardadas.toDouble() != tecleadas)
            return QStringLiteral("No tiene permisos para variar las existencias actuales de este articulo");
    } else if (tecleadas != 0) {
        return QStringLiteral("Únicamente tiene permisos para dar de alta artículos con existencias a cero.");
    }
    return QString();
}

} // namespace Arts
