/*
 * Searches sales documents spread over one database file per year and prepares the result for a
 * ticket printer. Comprueba_Filtros vets the typed text, and Localizar then runs one statement
 * against each year's file, collecting rows and sums in cents. Texto_Lista_Ticket lays out the
 * rows as text, which Imprime_Texto_Lista sends to a port or to the function it is given. No state
 * is kept between calls.
 */
#include "pos/LocTactil.h"

#include "foundation/lista_ticket.h"
#include "dialogs/Calendar.h"
#include <QRegularExpression>
#include <cmath>

#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "masters/LocArts.h"
#include "masters/Series.h"
#include "masters/Vendedores.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "pos/ConfTicket.h"
#include "pos/Universal.h"
#include "sales/Ventas_Dia.h"

namespace LocTactil {

namespace {

// An amount outside the money range (a damaged file's) is shown empty and adds nothing.
std::optional<qint64> locTactilCentimos(double v)
{
    return Ventas_Dia::Centimos(v);
}

} // namespace

QDate Lee_Fecha(const QString& texto)
{
    return Calendar::Lee_Fecha_Filtro(texto);
}

// Reports only the first failure. An invalid date puts the focus on txtFechaFin, whichever of the
// two is wrong. The number must also fit an int, so 3000000000 is refused.
std::optional<Fallo_Filtro> Comprueba_Filtros(const QString& FechaIni, const QString& FechaFin, const QString& Numero)
{
    if (FechaIni.trimmed().isEmpty() || FechaFin.trimmed().isEmpty())
        return Fallo_Filtro {QStringLiteral("Han de rellenarse todas las fechas."), QStringLiteral("txtFechaIni")};
    if (!Lee_Fecha(FechaIni).isValid() || !Lee_Fecha(FechaFin).isValid())
        return Fallo_Filtro {QStringLiteral("Alguna de las fechas no es válida."), QStringLiteral("txtFechaFin")};
    if (!Numero.trimmed().isEmpty()) {
        bool ok = false;
        Numero.trimmed().toInt(&ok);
        if (!ok)
            return Fallo_Filtro {QStringLiteral("El número no es válido."), QStringLiteral("txtNumero")};
    }
    return std::nullopt;
}

Resultado Localizar(const Filtros& f)
{
    Resultado r;
    // The table names come only from the fixed list of document types.
    if (!Esquema::Tipos_Documento().contains(f.Nombre_Form) || !f.Inicio.isValid() || !f.Fin.isValid())
        return r;
    QString sql = QStringLiteral("SELECT Numero, Fecha, Cliente, TotalMon1, TotalMon2, Importe, IPago1, IPago2, IPago3 "
                                 "FROM Gral%1 g WHERE Serie = ? AND Fecha >= ? AND Fecha < ?")
                      .arg(f.Nombre_Form);
    // The end is exclusive and one day later, so documents with a time of day on the last day are
    // included: an end on the 31st searches below the 1st of the next month.
    QVariantList valores {f.Serie, f.Inicio.toString(QStringLiteral("yyyy-MM-dd")),
                          f.Fin.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
    if (!f.Numero.trimmed().isEmpty()) {
        bool ok = false;
        const int n = f.Numero.trimmed().toInt(&ok);
        // An unreadable number gives an empty result; dropping the condition would list every
        // document instead.
        if (!ok)
            return r;
        sql += QStringLiteral(" AND Numero = ?");
        valores << n;
    }
    if (!f.Cliente.isEmpty()) {
        sql += QStringLiteral(" AND Cliente = ?");
        valores << f.Cliente;
    }
    if (!f.Vendedor.isEmpty()) {
        sql += QStringLiteral(" AND Vendedor = ?");
        valores << f.Vendedor;
    }
    if (!f.Concepto.isEmpty()) {
        // EXISTS keeps a document with several matching lines to a single row, where a join would
        // repeat it and inflate the sums.
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM Det%1 d WHERE d.Numero = g.Numero AND d.Serie = g.Serie AND d.Concepto LIKE ? ESCAPE '\\')")
                   .arg(f.Nombre_Form);
        valores << LocArts::Patron_Contiene(f.Concepto);
    }
    sql += QStringLiteral(" ORDER BY Numero DESC");
    // Position in the SELECT: 3 is TotalMon1 and 4 is TotalMon2.
    const int columnaTotal = Basico::Moneda_Activa == QLatin1String("1") ? 3 : 4;
    // Going down by year, with each file sorted by descending number, gives the final order
    // without sorting again.
    for (int ano = f.Fin.year(); ano >= f.Inicio.year(); --ano) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
        if (!platform::fileExists(ruta))
            continue;
        // Set before opening, so a file that exists but cannot be read still counts.
        r.Algun_Ano = true;
        auto db = platform::Database::open(ruta);
        if (!db)
            continue;
        auto q = db->prepare(sql);
        if (!q || !q->bind(valores))
            continue;
        // Rows and sums are gathered per year and joined to the result only after a full read, so
        // a year that fails halfway leaves nothing behind.
        std::vector<Fila> filas;
        qint64 total = 0, base = 0, impuestos = 0;
        while (q->next()) {
            Fila fila;
            fila.Numero = qint32(q->integer(0));
            fila.Fecha = platform::dateFromDb(q->value(1)).date();
            // A row without a valid date is left out of the sums as well as the list.
            if (!fila.Fecha.isValid())
                continue;
            fila.Cliente = q->text(2);
            if (!q->isNull(columnaTotal)) {
                fila.Total = locTactilCentimos(q->number(columnaTotal));
                total += fila.Total.value_or(0);
            }
            if (!q->isNull(5)) {
                fila.Base = locTactilCentimos(q->number(5));
                base += fila.Base.value_or(0);
                // Tax needs both amounts: 12100 less 10000 gives 2100 cents. If rows lack one of
                // them, the tax sum need not equal total less base.
                if (fila.Total && fila.Base) {
                    fila.Impuestos = *fila.Total - *fila.Base;
                    impuestos += *fila.Impuestos;
                }
            }
            // A single Null among the three payments makes this false.
            fila.Sin_Pago = !q->isNull(6) && !q->isNull(7) && !q->isNull(8) && q->number(6) == 0 && q->number(7) == 0
                            && q->number(8) == 0;
            filas.push_back(std::move(fila));
        }
        // next() also returns false on an error, so the end of the loop alone does not prove that
        // every row was read.
        if (q->lastErrorKind() != platform::DbError::None || !q->lastError().isEmpty())
            continue;
        r.filas.insert(r.filas.end(), filas.begin(), filas.end());
        r.Total += total;
        r.Base += base;
        r.Impuestos += impuestos;
    }
    return r;
}

Listas Carga_Listas()
{
    Listas l;
    auto db = Basico::abreVentas();
    if (!db)
        return l;
    const auto lee = [&db](const char* sql, QStringList& lista) {
        lista << db->texts(QString::fromUtf8(sql)).value_or(QStringList{});
    };
    lee("SELECT Nombre FROM Clientes ORDER BY Nombre", l.Clientes);
    lee("SELECT Nombre FROM Vendedores ORDER BY Nombre", l.Dependientes);
    if (auto q = db->prepare(QStringLiteral("SELECT Serie, Defecto FROM Series ORDER BY Serie"))) {
        while (q->next()) {
            l.Series << q->text(0);
            // The series was just appended, so its index is the size less one: the third gives 2.
            // A later default replaces an earlier one.
            if (q->integer(1) == 1)
                l.Serie_Defecto = int(l.Series.size()) - 1;
        }
    }
    return l;
}

QString Texto_Lista_Ticket(const QString& Numero, const QString& FechaIni, const QString& FechaFin,
                           const QString& Cliente, const std::vector<Linea_Lista>& filas, int W)
{
    std::vector<std::array<QString, 3>> lineas;
    lineas.reserve(filas.size());
    for (const Linea_Lista& f : filas)
        lineas.push_back({f.Numero, f.Fecha, f.Total});
    // Without a number filter the heading is empty instead of a label with nothing after it.
    const QString cabecera = Numero.isEmpty() ? QString() : QStringLiteral("Número: ") + Numero;
    return Basico::Texto_Lista_Ticket(cabecera, FechaIni, FechaFin, Cliente, lineas, W);
}

bool Imprime_Texto_Lista(const QString& texto,
                         const std::function<void(const QString&, const QString&, const QString&)>& impresora,
                         QString* error)
{
    const QString serie = Series::Serie_Defecto();
    // On a port the text is written directly and the result is that of the write.
    if (ConfTicket::Puerto_LPT1(serie)) {
        QString cadena = texto;
        QString puerto = ConfTicket::Devuelve_Puerto_Impresora(serie);
        return Universal::Imprime_LPT1(cadena, puerto, serie, error);
    }
    // Calling an empty std::function would throw, so it is tested first; without one nothing is
    // printed and the result is still true.
    if (impresora)
        impresora(texto, ConfTicket::Impresora_Tickets(serie), serie);
    return true;
}

bool Puede_Exportar()
{
    return Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::Listados);
}

} // namespace LocTactil
