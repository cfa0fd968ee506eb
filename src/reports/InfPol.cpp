/*
 * Turns the purchase lines of a date range into rows of text, and keeps a one-line shop code in a
 * file. The report runs one query on each yearly file that Informes::Recorre_Anos visits, and a
 * year's rows join the result only once its whole reading has succeeded.
 */
#include "reports/InfPol.h"

#include <QHash>

#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "masters/Arts_Consultas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "reports/Informes.h"

namespace InfPol {

namespace {

const QString kInfPolConf = QStringLiteral("CodTPol.ini");

} // namespace

QString Lee_Codigo_Tienda()
{
    const QString ruta = Basico::Ruta_Fichero(kInfPolConf);
    if (!platform::fileExists(ruta))
        return QString();
    return platform::readFirstLine(ruta).value_or(QString());
}

bool Graba_Codigo_Tienda(const QString& Codigo)
{
    return platform::writeLinesOrTell(Basico::Ruta_Fichero(kInfPolConf), {Codigo});
}

Resultado Crea_Informe(platform::Database& db, const QDate& Inicio, const QDate& Fin)
{
    Resultado r;
    // With either date invalid the result is empty: no rows and no unread years.
    if (!Inicio.isValid() || !Fin.isValid())
        return r;
    // Whatever is not "2" counts as "1", so the column name built below can only be TotalMon1 or
    // TotalMon2.
    const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    // COALESCE lets a Null series match an empty one; a plain equality would lose those lines. An
    // invoice without lines gives no row. The upper date is exclusive.
    const QString consulta =
        QStringLiteral("SELECT g.Numero, g.Cliente, g.DNI, g.Calle, g.Población, g.Provincia, g.Fecha, "
                       "d.CBarras, d.Concepto, d.Tasa, d.TotalMon%1 "
                       "FROM ano.GralCompras g JOIN ano.DetCompras d "
                       "ON d.Numero = g.Numero AND COALESCE(d.Serie, '') = COALESCE(g.Serie, '') "
                       "WHERE g.Fecha >= ? AND g.Fecha < ? ORDER BY g.rowid, d.rowid")
            .arg(moneda);
    const QVariantList valores = Informes::Rango_Fechas(Inicio, Fin);
    const Informes::Formato_Importes formato(Basico::Moneda_Activa, false);
    // Kept across the years, so a code repeated in several purchases is looked up once.
    QHash<QString, QString> familias;
    Informes::Recorre_Anos(db, Inicio.year(), Fin.year(), [&](int) {
        // Filled apart from the result so that a year failing halfway leaves no partial rows.
        std::vector<Fila> filas;
        const bool ok = Informes::Lee_Filas(db, consulta, valores, [&](const platform::Query& q) {
            Fila f;
            f.Numero = q.text(0);
            f.Proveedor = q.text(1);
            f.Nif = q.text(2);
            f.Domicilio = q.text(3);
            f.Localidad = q.text(4);
            f.Provincia = q.text(5);
            const QDate fecha = Informes::Fecha_Guardada(q.value(6));
            f.Fecha_Compra = fecha.isValid() ? Informes::Texto_Fecha(fecha) : QString();
            const QString codigo = q.text(7);
            auto familia = familias.constFind(codigo);
            if (familia == familias.cend())
                familia = familias.insert(codigo, Arts::Devuelve_Familia(db, codigo));
            f.Familia = *familia;
            f.Concepto = q.text(8);
            const QString importe = q.text(10).trimmed();
            // A blank amount stays blank instead of showing as zero. Otherwise the tax is added
            // before rounding: 100 at a rate of 21 gives 1.21 * 100 = 121.
            if (!importe.isEmpty())
                f.Abonado = formato(formato.Redondea((1 + q.number(9) * 0.01) * Informes::Valor_Texto(importe)));
            filas.push_back(std::move(f));
        });
        if (!ok)
            return false;
        r.filas.insert(r.filas.end(), std::make_move_iterator(filas.begin()), std::make_move_iterator(filas.end()));
        return true;
    }, r.No_Leidos);
    return r;
}

} // namespace InfPol
