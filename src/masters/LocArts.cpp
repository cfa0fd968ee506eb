#include "masters/LocArts.h"

#include "foundation/base_ventas.h"
#include "masters/Arts_Unidad.h"
#include "masters/Vendedores.h"

namespace LocArts {

QString Patron_Contiene(const QString& texto)
{
    QString patron = QStringLiteral("%");
    for (const QChar c : texto) {
        if (c == u'%' || c == u'_' || c == u'*' || c == u'?' || c == u'[' || c == u'\\')
            patron += u'\\';
        patron += c;
    }
    return patron + u'%';
}

QString Columna_Orden(const QString& Orden)
{
    return Orden.compare(QStringLiteral("CBarras"), Qt::CaseInsensitive) == 0 ? QStringLiteral("CBarras")
                                                                             : QStringLiteral("Concepto");
}

namespace {

// The where part of both statements, clauses in a fixed order.
void dondeLocArts(const Filtros& f, Consulta& c)
{
    QStringList clausulas;
    auto contiene = [&](const char* columna, const QString& texto) {
        if (texto.isEmpty())
            return;
        clausulas << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(QLatin1String(columna));
        c.parametros << Patron_Contiene(texto);
    };
    contiene("Concepto", f.concepto);
    if (!f.codigo.isEmpty()) {
        clausulas << QStringLiteral("(CBarras = ? OR Referencia = ?)");
        c.parametros << f.codigo << f.codigo;
    }
    contiene("Marca", f.marca);
    contiene("Familia", f.familia);
    contiene("Proveedor", f.proveedor);
    if (!clausulas.isEmpty())
        c.sql += QStringLiteral(" WHERE ") + clausulas.join(QStringLiteral(" AND "));
}

} // namespace

Consulta Consulta_Busqueda(const Filtros& f, bool referencia, bool base, const QString& Orden)
{
    Consulta c;
    c.sql = QStringLiteral("SELECT CInt, %1, Concepto, Proveedor, %2%3, Existencias FROM Arts")
                .arg(referencia ? QStringLiteral("Referencia") : QStringLiteral("CBarras"),
                     base ? QStringLiteral("PVPMon") : QStringLiteral("PVPTickets"), Arts::Moneda());
    dondeLocArts(f, c);
    c.sql += QStringLiteral(" ORDER BY ") + Columna_Orden(Orden);
    return c;
}

Consulta Consulta_Exportacion(const Filtros& f, const QString& Orden)
{
    Consulta c;
    c.sql = QStringLiteral("SELECT * FROM Arts");
    dondeLocArts(f, c);
    c.sql += QStringLiteral(" ORDER BY ") + Columna_Orden(Orden);
    return c;
}

Resultado Ejecuta(const Consulta& c)
{
    Resultado r;
    auto db = Basico::abreVentas();
    if (!db)
        return r;
    auto rs = db->openRecordset(c.sql, c.parametros);
    if (!rs)
        return r;
    r.campos = rs->fieldNames();
    r.filas.reserve(rs->recordCount());
    for (; !rs->eof(); rs->moveNext()) {
        QStringList fila;
        fila.reserve(r.campos.size());
        for (const QString& campo : r.campos) {
            const QVariant v = rs->value(campo);
            fila << (v.isNull() ? QString() : v.toString());
        }
        r.filas.push_back(std::move(fila));
    }
    r.ok = true;
    return r;
}

} // namespace LocArts
