/*
 * Detects that a stored document has changed or gone since a copy of it was read, and words the
 * refusal shown to the user. Sella puts a new stamp in the header row; Lee_Sello reads it back,
 * and Estado_Copia compares it with the one the copy carries. Sello_Vigente and Mensaje_Copia are
 * the yes-or-no and the text forms of that state. The check and the write that follows it belong
 * in one unit of work, or another save could fall between them. A failed read stays apart from a
 * missing row all the way, as nullopt against Eliminada.
 */
#include "sales/Sello_Documento.h"

#include "dialogs/Monedas.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include <QStringList>
#include "platform/database.h"

namespace Universal {

namespace {

const QString kSelloColumna = QStringLiteral("Sello");

// The type becomes part of a table name, which SQL cannot take as a bound value, so just the types
// of the known list get through.
std::optional<QString> selloCabecera(const QString& Tipo)
{
    if (!Esquema::Tipos_Documento().contains(Tipo))
        return std::nullopt;
    return QStringLiteral("Gral") + Tipo;
}

// Whether the header table under `Esquema` has the stamp column; nullopt when it could not be read.
std::optional<bool> selloTieneColumna(platform::Database& db, const QString& Esquema, const QString& Tabla)
{
    return db.tableHasColumn(Tabla, kSelloColumna, Esquema);
}

} // namespace

std::optional<qint64> Lee_Sello(platform::Database& db, const QString& Esquema, const QString& Tipo, qint32 Numero,
                                const QString& Serie, bool* fallo)
{
    // Cleared first, so a type without a table comes back as nullopt with no failure flagged.
    if (fallo)
        *fallo = false;
    const auto tabla = selloCabecera(Tipo);
    if (!tabla)
        return std::nullopt;
    const auto conColumna = selloTieneColumna(db, Esquema, *tabla);
    if (!conColumna) {
        if (fallo)
            *fallo = true;
        return std::nullopt;
    }
    // Without the column a constant 0 is still selected from the row itself, so a missing row can
    // be told from an unstamped one.
    const QString campo = *conColumna ? QStringLiteral("COALESCE(Sello, 0)") : QStringLiteral("0");
    const QVariant v = db.scalar(QStringLiteral("SELECT %1 FROM %2.%3 WHERE Numero = ? AND Serie = ?").arg(campo, Esquema, *tabla),
                                 {Numero, Serie});
    // COALESCE has turned a Null stamp into 0, so an invalid value means no row or a failed read;
    // the error kind tells which.
    if (!v.isValid()) {
        if (fallo)
            *fallo = db.lastErrorKind() != platform::DbError::None;
        return std::nullopt;
    }
    return v.toLongLong();
}

std::optional<qint64> Sella(platform::Database& db, const QString& Esquema, const QString& Tipo, qint32 Numero,
                            const QString& Serie)
{
    const auto tabla = selloCabecera(Tipo);
    // Here 0 means that nothing was stamped, as for a header without the column.
    if (!tabla)
        return 0;
    const auto conColumna = selloTieneColumna(db, Esquema, *tabla);
    if (!conColumna)
        return std::nullopt;
    if (!*conColumna)
        return 0;
    const qint64 sello = Sello_Nuevo();
    if (!db.execute(QStringLiteral("UPDATE %1.%2 SET Sello = ? WHERE Numero = ? AND COALESCE(Serie, '') = ?").arg(Esquema, *tabla),
                    {sello, Numero, Serie}))
        return std::nullopt;
    // A copy kept open after its save needs this value: with its earlier stamp Estado_Copia would
    // find it Cambiada.
    return sello;
}

std::optional<bool> Sello_Vigente(platform::Database& db, const QString& Esquema, const QString& Tipo, qint32 Numero,
                                  const QString& Serie, qint64 Leido)
{
    const auto c = Estado_Copia(db, Esquema, Tipo, Numero, Serie, Leido);
    if (!c)
        return std::nullopt;
    // Changed and deleted both become false; a caller that has to tell them apart uses
    // Estado_Copia.
    return *c == Copia_Leida::Vigente;
}

std::optional<Copia_Leida> Estado_Copia(platform::Database& db, const QString& Esquema, const QString& Tipo, qint32 Numero,
                                  const QString& Serie, qint64 Leido)
{
    // Answered before any read, so a copy that comes from no stored document never fails on the
    // database.
    if (Leido == kSinSello)
        return Copia_Leida::Vigente;
    bool fallo = false;
    const auto guardado = Lee_Sello(db, Esquema, Tipo, Numero, Serie, &fallo);
    // Tested before the missing row because both arrive as nullopt; in the other order a failed
    // read would be reported as a deletion.
    if (fallo)
        return std::nullopt;
    if (!guardado)
        return Copia_Leida::Eliminada;
    // Any difference counts, not just a higher stamp. A copy read with 0 is still Vigente while
    // the row reads 0, and becomes Cambiada once Sella has written another value.
    return *guardado == Leido ? Copia_Leida::Vigente : Copia_Leida::Cambiada;
}

QString Mensaje_Copia(Copia_Leida c, const QString& Tipo, qint32 Numero, const QString& Serie)
{
    // Each state is named and there is no default, so a compiler can warn when a new one is added
    // to the enum without a text.
    switch (c) {
    case Copia_Leida::Eliminada:
        return Mensaje_Eliminado(Tipo, Numero, Serie);
    case Copia_Leida::Cambiada:
        return Mensaje_Cambiado(Tipo, Numero, Serie);
    case Copia_Leida::Vigente:
        break;
    }
    return QString();
}

// Goes with the articles in the table of Nombre_Documento: a new type named with "La" has to be
// added here too, or its messages mix genders.
bool Nombre_Femenino(const QString& Tipo)
{
    return Tipo == QLatin1String("Fact") || Tipo == QLatin1String("Compras");
}

QString Nombre_Documento(const QString& Tipo, qint32 Numero, const QString& Serie)
{
    struct Nombre {
        const char* tipo;
        const char* nombre;
    };
    static const Nombre nombres[] = {{"Ticket", "El ticket"},
                                     {"Alb", "El albarán"},
                                     {"Pres", "El presupuesto"},
                                     {"Reps", "El parte de reparación"},
                                     {"Fact", "La factura"},
                                     {"Ped", "El pedido"},
                                     {"ACompra", "El albarán de compra"},
                                     {"Compras", "La factura de compra"},
                                     {"TraspasoSal", "El traspaso de salida"},
                                     {"TraspasoEnt", "El traspaso de entrada"}};
    // Stays as it is for a type that the table does not hold, so a message still has a subject.
    QString texto = QStringLiteral("El documento");
    for (const Nombre& n : nombres)
        if (Tipo == QLatin1String(n.tipo))
            texto = QString::fromUtf8(n.nombre);
    texto += u' ' + QString::number(Numero);
    // A blank series is left out with its hyphen: number 2 with series "A" gives "2-A", with a
    // series of spaces just "2".
    if (!Serie.trimmed().isEmpty())
        texto += u'-' + Serie;
    return texto;
}

QString Mensaje_Cambiado(const QString& Tipo, qint32 Numero, const QString& Serie)
{
    return Nombre_Documento(Tipo, Numero, Serie)
           + (Nombre_Femenino(Tipo) ? QStringLiteral(" ha cambiado desde que la abrió: vuelva a abrirla.")
                                    : QStringLiteral(" ha cambiado desde que lo abrió: vuelva a abrirlo."));
}

QString Mensaje_Eliminado(const QString& Tipo, qint32 Numero, const QString& Serie)
{
    return Nombre_Documento(Tipo, Numero, Serie)
           + (Nombre_Femenino(Tipo) ? QStringLiteral(" se ha eliminado desde que la abrió: no se ha guardado.")
                                    : QStringLiteral(" se ha eliminado desde que lo abrió: no se ha guardado."));
}

QString Mensaje_Ya_Cobrado(const QString& Tipo, qint32 Numero, const QString& Serie, const QString& Pago,
                           const std::array<QString, 3>& FPago, const std::array<double, 3>& IPago, double Total)
{
    const auto F = [](double x) { return Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, x); };
    QStringList partes;
    // Slots with no method, with an amount of 0 or marked pending in any case are not money taken.
    // Slots Efectivo 12, Pendiente 8 and an empty one leave the Efectivo part alone.
    for (int k = 0; k < 3; ++k)
        if (!FPago[k].trimmed().isEmpty() && FPago[k].trimmed().compare(QLatin1String("PENDIENTE"), Qt::CaseInsensitive) != 0
            && IPago[k] != 0)
            partes << FPago[k].trimmed() + u' ' + F(IPago[k]);
    // With no slot left, the method is Pago without its first character, and the amount is the
    // total; when nothing remains of Pago the word "cobrado" stands in.
    if (partes.isEmpty())
        partes << (Pago.mid(1).trimmed().isEmpty() ? QStringLiteral("cobrado") : Pago.mid(1).trimmed()) + u' ' + F(Total);
    const bool femenino = Nombre_Femenino(Tipo);
    // The three values go in with one arg call, which replaces all the markers in a single pass,
    // so a payment name containing "%3" is not expanded again.
    return Nombre_Documento(Tipo, Numero, Serie) + QStringLiteral(" ya se ha cobrado desde que %1 abrió (%2): no se ha vuelto a "
                                                                  "cobrar. Vuelva a %3.")
                                                       .arg(femenino ? QStringLiteral("la") : QStringLiteral("lo"),
                                                            partes.join(QStringLiteral(", ")),
                                                            femenino ? QStringLiteral("abrirla") : QStringLiteral("abrirlo"));
}

} // namespace Universal
