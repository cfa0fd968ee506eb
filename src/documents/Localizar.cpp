/*
 * Searches saved documents of one type across the yearly files and gathers rows and sums into one
 * Resultado. Comprueba_Filtros checks the typed texts; Localizar then walks the years from newest
 * to oldest, and for each file Localiza_Ano runs the statement built by Consulta_Ano. Rows are
 * read by column position, so the select list and its reader must change together. A year's rows
 * and sums join the result only once its reading has ended without error. The remaining functions
 * load the pick lists, lay out the ticket listing, keep the window's options and check the export
 * right.
 */
#include "documents/Localizar.h"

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
#include "masters/Vendedores.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Saldo_Cliente.h"
#include "sales/Ventas_Dia.h"

namespace Loc {

namespace {

// An amount outside the money range (a damaged file's) adds nothing to the list's sums.
qint64 locCentimos(double v)
{
    return Ventas_Dia::Centimos(v).value_or(0);
}

// The day of a stored date: "yyyy-mm-dd..." read digit by digit (a list of thousands of rows
// would spend most of its time in the general date parser), any other form by the layer's rule.
QDate locFecha(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QString) {
        const QString t = valor.toString();
        const auto digitos = [&t](int desde, int cuantos) {
            int v = 0;
            for (int i = desde; i < desde + cuantos; ++i) {
                // -1 marks a character that is no digit, which sends the whole text to the general
                // parser below.
                if (!t.at(i).isDigit())
                    return -1;
                v = v * 10 + t.at(i).digitValue();
            }
            return v;
        };
        // Position 10 must be the end or a space, so a form with "T" before the time goes to the
        // general parser. Digits that make no real day, such as month 13, return an invalid date
        // without trying that parser.
        if (t.size() >= 10 && t.at(4) == u'-' && t.at(7) == u'-' && (t.size() == 10 || t.at(10) == u' ')) {
            const int a = digitos(0, 4), m = digitos(5, 2), d = digitos(8, 2);
            if (a >= 0 && m >= 0 && d >= 0)
                return QDate(a, m, d);
        }
    }
    return platform::dateFromDb(valor).date();
}

// Whether the yearly layout gives that table the column (transfers have no seller nor serial).
bool locTieneColumna(const QString& tabla, const char* columna)
{
    for (const Esquema::Tabla& t : Esquema::Ano_Actual())
        if (t.nombre == tabla && t.columna(QString::fromLatin1(columna)))
            return true;
    return false;
}

} // namespace

QDate Lee_Fecha(const QString& texto)
{
    return Calendar::Lee_Fecha_Filtro(texto);
}

std::optional<qint64> Lee_Numero(const QString& texto)
{
    // Eighteen digits fit a qint64 whatever their value, so the conversion below cannot overflow.
    static const QRegularExpression forma(QStringLiteral("^[+-]?\\d{1,18}$"));
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

std::optional<double> Lee_Importe(const QString& texto)
{
    // Takes "12", "12," and ",5" but a single separator at most: "1.234,56" is refused, and
    // "1.234" reads as a little over one, not as a thousand.
    static const QRegularExpression forma(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString t = texto.trimmed();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    // A run of digits too long for a double passes the pattern, so the conversion's own result is
    // checked too.
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<Fallo_Filtro> Comprueba_Filtros(const Textos_Filtro& t)
{
    // The first failure ends the checks, so one message and one box are returned at a time. Both
    // dates are required, whereas an empty number or amount box is valid and means no limit.
    if (t.FechaIni.trimmed().isEmpty() || t.FechaFin.trimmed().isEmpty())
        return Fallo_Filtro {QStringLiteral("Han de rellenarse todas las fechas."), QStringLiteral("txtFechaIni")};
    if (!Lee_Fecha(t.FechaIni).isValid() || !Lee_Fecha(t.FechaFin).isValid())
        return Fallo_Filtro {QStringLiteral("Alguna de las fechas no es válida."), QStringLiteral("txtFechaFin")};
    if (!t.NumIni.trimmed().isEmpty() && !Lee_Numero(t.NumIni))
        return Fallo_Filtro {QStringLiteral("El número inicial no es válido."), QStringLiteral("txtNumIni")};
    if (!t.NumFin.trimmed().isEmpty() && !Lee_Numero(t.NumFin))
        return Fallo_Filtro {QStringLiteral("El número final no es válido."), QStringLiteral("txtNumFin")};
    if (!t.ImpIni.trimmed().isEmpty() && !Lee_Importe(t.ImpIni))
        return Fallo_Filtro {QStringLiteral("El importe inicial no es válido."), QStringLiteral("txtImpIni")};
    if (!t.ImpFin.trimmed().isEmpty() && !Lee_Importe(t.ImpFin))
        return Fallo_Filtro {QStringLiteral("El importe final no es válido."), QStringLiteral("txtImpFin")};
    return std::nullopt;
}

Consulta Consulta_Ano(const Filtros& f)
{
    Consulta c;
    // Table names come only from the schema's list of document types.
    if (!Esquema::Tipos_Documento().contains(f.Nombre_Form) || !f.Inicio.isValid() || !f.Fin.isValid()) {
        // Marks the search as matching nothing; Localiza_Ano then returns success without running
        // a statement.
        c.vacia = true;
        return c;
    }
    const QString gral = QStringLiteral("Gral") + f.Nombre_Form;
    // "Fact" gives GralFact for the headers and DetFact for the lines.
    const QString det = QStringLiteral("Det") + f.Nombre_Form;
    // The end is the day after f.Fin, excluded: for 31 January the text must sort below 1
    // February, so a document of 23:59:59 on the 31st still enters.
    QStringList donde {QStringLiteral("Fecha >= ?"), QStringLiteral("Fecha < ?")};
    // Dates are stored as "yyyy-mm-dd hh:mm:ss": the range compares that text.
    c.valores << f.Inicio.toString(QStringLiteral("yyyy-MM-dd")) << f.Fin.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    // Adds a condition and its value together, which keeps the values in the order of the "?"
    // marks. A condition without a mark goes straight into donde.
    const auto condicion = [&c, &donde](const QString& texto, const QVariant& valor) {
        donde << texto;
        c.valores << valor;
    };
    if (f.Serie)
        condicion(QStringLiteral("Serie = ?"), *f.Serie);
    if (f.NumIni)
        condicion(QStringLiteral("Numero >= ?"), *f.NumIni);
    if (f.NumFin)
        condicion(QStringLiteral("Numero <= ?"), *f.NumFin);
    // The base is one column whatever the currency; totals have one column for each of the two
    // currencies.
    const QString importe = f.Por_Base ? QStringLiteral("Importe")
                                       : (f.Moneda == QLatin1String("1") ? QStringLiteral("TotalMon1") : QStringLiteral("TotalMon2"));
    if (f.ImpIni)
        condicion(importe + QStringLiteral(" >= ?"), *f.ImpIni);
    if (f.ImpFin)
        condicion(importe + QStringLiteral(" <= ?"), *f.ImpFin);
    if (!f.Cliente.isEmpty())
        condicion(QStringLiteral("Cliente = ?"), f.Cliente);
    // The ESCAPE clause goes with the pattern from Patron_Contiene, so that "%" or "_" in the
    // typed text is matched literally.
    if (!f.FPago.isEmpty())
        condicion(QStringLiteral("Pago LIKE ? ESCAPE '\\'"), LocArts::Patron_Contiene(f.FPago));
    // What is owed is read by the balance's rule (Clientes::Importe_Debido) as the rows come.
    if (f.Pendientes && !Clientes::Lleva_Deuda(f.Nombre_Form))
        donde << QStringLiteral("substr(Pago, 1, 1) <> '1'");
    if (!f.CodCli.isEmpty())
        condicion(QStringLiteral("CodCli = ?"), f.CodCli);
    if (!f.Vendedor.isEmpty()) {
        // The condition is still added below although the column is absent, so a caller must look
        // at vacia before preparing the statement.
        if (!locTieneColumna(gral, "Vendedor"))
            c.vacia = true;
        condicion(QStringLiteral("Vendedor = ?"), f.Vendedor);
    }
    // Line filters: one pass over the year's lines, each document matched by number and series.
    if (!f.Concepto.isEmpty())
        condicion(QStringLiteral("(Numero, Serie) IN (SELECT Numero, Serie FROM %1 WHERE Concepto LIKE ? ESCAPE '\\')").arg(det),
                  LocArts::Patron_Contiene(f.Concepto));
    // This subquery is separate from the concept's, so one line of a document may satisfy the
    // concept and another the serial number. Number and series are matched as a pair because a
    // number can repeat in another series.
    if (!f.NSerie.isEmpty()) {
        if (!locTieneColumna(det, "NSerie"))
            c.vacia = true;
        condicion(QStringLiteral("(Numero, Serie) IN (SELECT Numero, Serie FROM %1 WHERE NSerie = ?)").arg(det), f.NSerie);
    }
    // Localiza_Ano relies on these positions: 5 and 6 the totals, 7 the base, 8 to 10 the
    // payments, 11 Pago, 12 to 14 the payment methods and 15 Envio. A type without Envio selects
    // NULL in its place, so index 15 exists for every type.
    c.sql = QStringLiteral("SELECT Numero, Serie, Fecha, DNI, Cliente, TotalMon1, TotalMon2, Importe, IPago1, IPago2, IPago3, "
                           "Pago, FPago1, FPago2, FPago3, %3 FROM %1 WHERE %2 ORDER BY Serie, Numero DESC")
                .arg(gral, donde.join(QStringLiteral(" AND ")),
                     locTieneColumna(gral, "Envio") ? QStringLiteral("Envio") : QStringLiteral("NULL"));
    return c;
}

bool Localiza_Ano(platform::Database& ano, const Filtros& f, Resultado& r, const Avance& avance, const bool* parar, int Ano,
                  const Clientes::Titulares_Deuda* Titulares)
{
    const Consulta c = Consulta_Ano(f);
    // Nothing to match is not a failure; returning false would make Localizar list the year as
    // unreadable.
    if (c.vacia)
        return true;
    auto q = ano.prepare(c.sql);
    if (!q || !q->bind(c.valores))
        return false;
    const int columnaTotal = f.Moneda == QLatin1String("1") ? 5 : 6;
    const bool ticket = f.Nombre_Form == QLatin1String("Ticket");
    // Rows and sums are collected apart from r, so a statement that fails halfway leaves the
    // earlier years' results as they were.
    std::vector<Fila> filas;
    double total = 0;
    qint64 base = 0, impuestos = 0;
    // Only types that carry debts are sifted row by row; for the others Consulta_Ano has already
    // put the pending test into the statement.
    const bool debidos = f.Pendientes && Clientes::Lleva_Deuda(f.Nombre_Form);
    // The stop flag is tested before each fetch, so a stop set from the progress callback takes
    // effect before another row is read.
    while (!(parar && *parar) && q->next()) {
        if (debidos) {
            // A debt passed on is listed under the document that holds it.
            const QString envio = q->isNull(15) ? QString() : q->text(15);
            // With Titulares the debt is followed through the holders already read; without them
            // only this row's own Envio decides.
            if (Titulares ? Clientes::Deuda_Llevada(*Titulares, f.Nombre_Form, Ano, q->text(1), envio)
                          : Clientes::Deuda_Pasada(f.Nombre_Form, envio))
                continue;
            const std::array<QString, 3> fpago {q->text(12), q->text(13), q->text(14)};
            // The amount owed is compared in cents, so a tiny remainder of the arithmetic does not
            // list a settled document.
            const std::array<double, 3> ipago {q->number(8), q->number(9), q->number(10)};
            if (Ventas_Dia::Centimos(Clientes::Importe_Debido(f.Nombre_Form, q->text(11), fpago, ipago, q->number(columnaTotal)))
                    .value_or(0)
                == 0)
                continue;
        }
        Fila fila;
        fila.Numero = qint32(q->integer(0));
        fila.Serie = q->text(1);
        fila.Fecha = locFecha(q->value(2));
        fila.DNI = q->text(3);
        fila.Cliente = q->text(4);
        // A Null total leaves the field unset and the sum untouched, which keeps it distinct from
        // a stored 0.
        if (!q->isNull(columnaTotal)) {
            fila.Total = q->number(columnaTotal);
            total += *fila.Total;
        }
        // A total of 121 on a base of 100 gives 21 of taxes. Base and taxes are converted to cents
        // row by row before being added, while the total is summed as a plain double.
        if (!q->isNull(7)) {
            fila.Base = q->number(7);
            fila.Impuestos = fila.Total.value_or(0) - fila.Base;
            base += locCentimos(fila.Base);
            impuestos += locCentimos(fila.Impuestos);
        }
        // Null is not a zero payment.
        fila.Sin_Pago = ticket && !q->isNull(8) && !q->isNull(9) && !q->isNull(10) && q->number(8) == 0 && q->number(9) == 0
                        && q->number(10) == 0;
        filas.push_back(std::move(fila));
        // Reports the rows listed so far, those of earlier years included; the second argument is
        // always 0.
        if (avance)
            avance(int(r.filas.size() + filas.size()), 0);
    }
    // next() returns false both at the end and on an error, so the error state is what tells a
    // full reading from a broken one.
    if (q->lastErrorKind() != platform::DbError::None || !q->lastError().isEmpty())
        return false;
    // A stop still counts as success: the rows read before it are added below.
    if (parar && *parar)
        r.Detenida = true;
    // The first year read hands its rows over whole.
    if (r.filas.empty())
        r.filas = std::move(filas);
    else
        r.filas.insert(r.filas.end(), std::make_move_iterator(filas.begin()), std::make_move_iterator(filas.end()));
    r.Total += total;
    r.Base += base;
    r.Impuestos += impuestos;
    return true;
}

Resultado Localizar(const Filtros& f, const Avance& avance, const bool* parar)
{
    Resultado r;
    if (!f.Inicio.isValid() || !f.Fin.isValid())
        return r;
    // Debts passed through quotes and repair orders are followed over every year file.
    std::optional<Clientes::Titulares_Deuda> titulares;
    // Read once before the loop and shared by every year, and only when pending documents of a
    // type with debts are wanted.
    if (f.Pendientes && Clientes::Lleva_Deuda(f.Nombre_Form))
        titulares = Clientes::Lee_Titulares_Deuda();
    // From 2022 to 2024 the files are read as 2024, 2023, 2022, which sets the order of the rows.
    // An end year before the start year never enters the loop.
    for (int ano = f.Fin.year(); ano >= f.Inicio.year(); --ano) {
        if (parar && *parar) {
            r.Detenida = true;
            break;
        }
        const QString nombre = Basico::Nombre_Base_Ano(ano);
        const QString ruta = Basico::Ruta_Fichero(nombre);
        if (!platform::fileExists(ruta))
            continue;
        // Set as soon as the file exists, before it is opened, so a range with only unreadable
        // files differs from one with no files.
        r.Algun_Ano = true;
        auto db = platform::Database::open(ruta);
        // A failed year is named and the loop goes on, so one damaged file does not hide the
        // results of the others.
        if (!db || !Localiza_Ano(*db, f, r, avance, parar, ano, titulares ? &*titulares : nullptr))
            r.Ilegibles << nombre;
    }
    return r;
}

Listas Carga_Listas(bool compra)
{
    Listas l;
    auto db = Basico::abreVentas();
    if (!db)
        return l;
    // A statement that cannot be prepared leaves its own list empty and the others still load;
    // Null entries are skipped.
    const auto lee = [&db](const char* sql, QStringList& lista) {
        auto q = db->prepare(QString::fromUtf8(sql));
        if (!q)
            return;
        while (q->next())
            if (!q->isNull(0))
                lista << q->text(0);
    };
    // Suppliers also go into l.Clientes, so the window reads the same list for purchases and
    // sales.
    if (compra)
        lee("SELECT Proveedor FROM Proveedores ORDER BY Proveedor", l.Clientes);
    else
        lee("SELECT Nombre FROM Clientes ORDER BY Nombre", l.Clientes);
    lee("SELECT Nombre FROM Vendedores ORDER BY Nombre", l.Dependientes);
    lee("SELECT Serie FROM Series ORDER BY Serie", l.Series);
    lee("SELECT Nombre FROM FPago", l.FPago);
    return l;
}

QString Texto_Lista_Ticket(const QString& FechaIni, const QString& FechaFin, const QString& Cliente,
                           const std::vector<Linea_Lista>& filas, int W)
{
    std::vector<std::array<QString, 3>> lineas;
    lineas.reserve(filas.size());
    for (const Linea_Lista& f : filas)
        lineas.push_back({f.Numero, Lee_Fecha(f.Fecha).isValid() ? f.Fecha.trimmed() : QString(), f.Importe});
    return Basico::Texto_Lista_Ticket(QString(), FechaIni, FechaFin, Cliente, lineas, W);
}

Opciones Lee_Opciones()
{
    Opciones o;
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("frmLoc.ini"));
    // Without the file the defaults of Opciones hold: kind 0 and searching at opening. Once the
    // file exists they are replaced below, so an unreadable or empty file gives -1 and no search.
    if (!platform::fileExists(ruta))
        return o;
    // A line missing or out of range leaves the control as it stood: no kind, not ticked.
    o.Importe = -1;
    o.Localiza_Al_Abrir = false;
    const auto lineas = platform::readLines(ruta);
    if (!lineas)
        return o;
    if (lineas->size() > 0) {
        // The value is rounded before the range test, so 0.6 counts as 1, while 2 is ignored and
        // leaves -1.
        const long v = std::lround(platform::textValue(lineas->at(0)));
        if (v >= -1 && v <= 1)
            o.Importe = int(v);
    }
    if (lineas->size() > 1)
        o.Localiza_Al_Abrir = std::lround(platform::textValue(lineas->at(1))) == 1;
    return o;
}

bool Graba_Opciones(const Opciones& o)
{
    // Lee_Opciones reads these lines by position: the amount kind first, then the search at
    // opening as 1 or 0.
    return platform::writeLines(Basico::Ruta_Fichero(QStringLiteral("frmLoc.ini")),
                                {QString::number(o.Importe), QString::number(o.Localiza_Al_Abrir ? 1 : 0)});
}

bool Puede_Exportar()
{
    return Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::Listados);
}

} // namespace Loc
