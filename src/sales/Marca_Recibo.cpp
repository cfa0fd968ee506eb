/*
 * Handles the mark that ties a document to its receipt and the concept text that ties the receipt
 * to its documents. The table kNombresRecibo decides which types take part and supplies the words
 * that Concepto_Recibo writes and Numeros_Concepto recognises, so both change together.
 * Marca_Recibo completes a mark with its year, which Concepto_Marcado needs to find the receipt's
 * yearly file.
 */
#include "sales/Marca_Recibo.h"

#include "platform/database.h"
#include "sales/Anos_Adjuntos.h"
#include "sales/Documento_Enviado.h"

namespace Universal {

namespace {

const QString kReciboTipo = QStringLiteral("Rec");

// The words carry accents and must be decoded as UTF-8; the type code is plain ASCII.
struct Nombre_Recibo {
    const char* tipo;
    const char* singular;
    const char* plural;
};
const Nombre_Recibo kNombresRecibo[] = {{"Alb", "Albarán", "Albaranes"},
                                        {"Fact", "Factura", "Facturas"},
                                        {"Reps", "Parte de Reparación", "Partes de Reparación"}};

const Nombre_Recibo* nombreRecibo(const QString& Tipo)
{
    for (const Nombre_Recibo& n : kNombresRecibo)
        if (Tipo == QLatin1String(n.tipo))
            return &n;
    return nullptr;
}

} // namespace

const QStringList& Tipos_Con_Recibo()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList tipos = [] {
        QStringList l;
        for (const Nombre_Recibo& n : kNombresRecibo)
            l << QString::fromLatin1(n.tipo);
        return l;
    }();
    return tipos;
}

bool Lleva_Recibo(const QString& Tipo)
{
    return nombreRecibo(Tipo) != nullptr;
}

std::optional<QString> Marca_Recibo(const std::optional<QString>& Envio, int Ano)
{
    const Enlace e = Lee_Enlace(Envio.value_or(QString()));
    if (!e.Recibo())
        return std::nullopt;
    // A mark of receipt 4 without a year, on a document of 2025, comes back as "Rec-4-/2025/"; a
    // year already in the mark wins over `Ano`.
    return Escribe_Enlace(kReciboTipo, *e.Numero, QString(), e.Ano.value_or(Ano));
}

QString Texto_Recibo(const QString& Marca)
{
    const Enlace e = Lee_Enlace(Marca);
    QString texto = QStringLiteral("el recibo nº ") + QString::number(e.Numero.value_or(0));
    if (e.Ano)
        texto += QStringLiteral(" de ") + QString::number(*e.Ano);
    return texto;
}

QString Concepto_Recibo(const QString& Tipo, qint64 Numero)
{
    const Nombre_Recibo* n = nombreRecibo(Tipo);
    return n ? QString::fromUtf8(n->singular) + QStringLiteral(" Nº: ") + QString::number(Numero) : QString();
}

QList<qint64> Numeros_Concepto(const QString& Concepto, const QString& Tipo)
{
    QList<qint64> numeros;
    const Nombre_Recibo* n = nombreRecibo(Tipo);
    if (!n)
        return numeros;
    const QString texto = Concepto.trimmed();
    for (const char* palabra : {n->singular, n->plural}) {
        // The " Nº:" belongs to the prefix, so "Albarán" cannot match the start of "Albaranes" and
        // at most one of the two words fits.
        const QString inicio = QString::fromUtf8(palabra) + QStringLiteral(" Nº:");
        if (!texto.startsWith(inicio, Qt::CaseInsensitive))
            continue;
        // "Albaranes Nº: 3, x, 5" splits into three pieces and yields 3 and 5; the piece that is
        // no number is dropped without rejecting the rest.
        for (const QString& trozo : texto.mid(inicio.size()).split(u',')) {
            bool ok = false;
            const qint64 numero = trozo.trimmed().toLongLong(&ok);
            if (ok && numero >= 0)
                numeros << numero;
        }
        break;
    }
    return numeros;
}

std::optional<QString> Concepto_Marcado(platform::Database& db, const QString& Marca)
{
    const Enlace e = Lee_Enlace(Marca);
    if (!e.Recibo() || !e.Ano)
        return std::nullopt;
    const QString esquema = Esquema_Del_Ano(db, *e.Ano);
    if (esquema.isEmpty())
        return std::nullopt;
    // If a number is repeated, the row with the lowest rowid answers.
    const QVariant v = db.scalar(QStringLiteral("SELECT Concepto FROM %1.Recibos WHERE Numero = ? ORDER BY rowid LIMIT 1").arg(esquema),
                                 {*e.Numero});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

} // namespace Universal
