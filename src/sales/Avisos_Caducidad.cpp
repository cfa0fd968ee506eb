#include "sales/Avisos_Caducidad.h"

#include <QRegularExpression>
#include <algorithm>

#include "dialogs/Calendar.h"
#include "foundation/base_ventas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "sales/Arts_Existencias.h"

namespace Lotes {

namespace {

// Only plain aliases reach the statements.
bool avisosEsquemaValido(const QString& esquema)
{
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return forma.match(esquema).hasMatch();
}

// Whether the alias holds that table: nullopt when that could not be read.
std::optional<bool> avisosHayTabla(platform::Database& db, const QString& esquema,
                                   const QString& tabla = QStringLiteral("Avisa_Caducidades"))
{
    if (!avisosEsquemaValido(esquema))
        return std::nullopt;
    // (the connection's kept layout: asked at every save)
    const auto esquemas = db.schemas();
    if (!esquemas)
        return std::nullopt;
    if (!esquemas->contains(esquema))
        return false;
    const auto columnas = db.tableColumns(tabla, esquema);
    if (!columnas)
        return std::nullopt;
    return !columnas->isEmpty();
}

const QString kAvisosDevoluciones = QStringLiteral("Avisa_Devoluciones");

// A whole-number field of the article of that code: 0 when missing or Null, nullopt on a failure.
std::optional<qint32> avisosCampoArts(platform::Database& db, const QString& esquema, const QString& campo,
                                      const QString& codigo)
{
    if (!avisosEsquemaValido(esquema))
        return std::nullopt;
    const QVariant v = db.scalar(
        QStringLiteral("SELECT %1 FROM %2.Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1").arg(campo, esquema), {codigo});
    if (!v.isValid())
        return db.lastErrorKind() == platform::DbError::None ? std::optional<qint32>(0) : std::nullopt;
    return Basico::entero32(v.toDouble()).value_or(0);
}

// A return of `UDs` of a lot takes them off the lot's notices: as many as its notices hold beyond
// what other returns took (none when the lot has no notice left), kept apart so that the
// return's deletion gives them back. False only when a read or the write failed.
bool avisosDevuelve(platform::Database& db, const QString& esquema, const QString& Lote, double UDs, qint32 IDProd,
                    const Documento_Avisos& Documento)
{
    const auto hay = avisosHayTabla(db, esquema, kAvisosDevoluciones);
    if (!hay)
        return false;
    if (!*hay)
        return true;
    const QVariant quedan = db.scalar(
        QStringLiteral("SELECT COALESCE((SELECT SUM(Uds) FROM %1.Avisa_Caducidades WHERE IDProd = ? AND Lote = ? AND Uds > 0), 0) "
                       "- COALESCE((SELECT SUM(Uds) FROM %1.Avisa_Devoluciones WHERE IDProd = ? AND Lote = ?), 0)")
            .arg(esquema),
        {IDProd, Lote, IDProd, Lote});
    if (!quedan.isValid())
        return false;
    const double tomadas = std::min(UDs, quedan.toDouble());
    if (Arts::Variacion_Nula(tomadas) || tomadas < 0)
        return true;
    return db.execute(QStringLiteral("INSERT INTO %1.Avisa_Devoluciones (Lote, Uds, IDProd, Documento, Numero, Serie, Ano) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)")
                          .arg(esquema),
                      {Lote, tomadas, IDProd, Documento.Texto(), Documento.Numero, Documento.Serie, Documento.Ano});
}

} // namespace

int Devuelve_Tipo_Lote(platform::Database& db, const QString& esquema, const QString& codigo)
{
    return avisosCampoArts(db, esquema, QStringLiteral("Especifica"), codigo).value_or(0);
}

std::optional<QDate> Fecha_Caducidad(int tipo, const QString& Lote)
{
    QString texto;
    if (tipo == 3) {
        texto = Lote;
    } else if (tipo == 4) {
        const qsizetype barra = Lote.indexOf(QLatin1Char('/'));
        if (barra < 0)
            return std::nullopt;
        texto = Lote.mid(barra + 1);
    } else {
        return std::nullopt;
    }
    if (texto.isEmpty())
        return std::nullopt;
    // Two-digit years as every date box reads them.
    return Calendar::Lee_Fecha(texto);
}

QString Documento_Avisos::Texto() const
{
    return Nombre_Form + QString::number(Numero) + Serie;
}

Documento_Avisos Clave_Avisos(const QString& Nombre_Form, qint32 Numero, const QString& Serie, int Ano)
{
    return {Nombre_Form, Numero, Serie, Ano};
}

bool Borra_Avisos_Caducidad(platform::Database& db, const QString& esquema, const Documento_Avisos& Documento)
{
    const auto hay = avisosHayTabla(db, esquema);
    if (!hay)
        return false;
    if (!*hay)
        return true;
    const auto devoluciones = avisosHayTabla(db, esquema, kAvisosDevoluciones);
    if (!devoluciones)
        return false;
    // Only rows that name the document's year: one without a year (or of year 0, found in no
    // document at the upgrade) may be another year's document of the same number.
    const QVariantList clave {Documento.Texto(), Documento.Numero, Documento.Serie, Documento.Ano};
    const QString borra = QStringLiteral("DELETE FROM %1.%2 WHERE Documento = ? AND Numero = ? AND COALESCE(Serie, '') = ? "
                                         "AND Ano = ?");
    return db.execute(borra.arg(esquema, QStringLiteral("Avisa_Caducidades")), clave)
           && (!*devoluciones || db.execute(borra.arg(esquema, kAvisosDevoluciones), clave));
}

bool Introduce_Aviso_Caducidad(platform::Database& db, const QString& esquema, const QString& cbarras,
                               const QString& Lote, double UDs, const Documento_Avisos& Documento)
{
    const auto hay = avisosHayTabla(db, esquema);
    if (!hay)
        return false;
    if (!*hay || Arts::Variacion_Nula(UDs))
        return true;
    const auto tipo = avisosCampoArts(db, esquema, QStringLiteral("Especifica"), cbarras);
    if (!tipo)
        return false;
    const auto fecha = Fecha_Caducidad(*tipo, Lote);
    if (!fecha)
        return true;
    // A missing article reads 0 here: no notice either way.
    const auto IDProd = avisosCampoArts(db, esquema, QStringLiteral("cint"), cbarras);
    if (!IDProd)
        return false;
    if (*IDProd <= 0)
        return true;
    if (UDs < 0)
        return avisosDevuelve(db, esquema, Lote, -UDs, *IDProd, Documento);
    return db.execute(QStringLiteral("INSERT INTO %1.Avisa_Caducidades (FRevision, Lote, Uds, IDProd, Documento, "
                                     "Numero, Serie, Ano) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(esquema),
                      {fecha->toString(QStringLiteral("yyyyMMdd")), Lote, UDs, *IDProd, Documento.Texto(),
                       Documento.Numero, Documento.Serie, Documento.Ano});
}

} // namespace Lotes
