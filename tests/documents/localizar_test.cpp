/*
 * Checks the document search from the typed filter texts to the rows, sums and ticket list it
 * yields. The fixture tests run Loc::Localizar on real yearly files and compare the rows by key,
 * together with the marks for years found, files that could not be read and a stopped search. The
 * plain tests need no files: they cover the checks on typed text and the layout of the ticket
 * list. The last tests cover the saved options, the lists offered for choosing and the right to
 * export.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <functional>

#include "localizar_fixture.h"
#include "documents/Localizar.h"
#include "foundation/rutas.h"
#include "platform/files.h"

namespace {

// The newest year comes first, then the series in ascending order. Two of the six invoices, 2015
// A1 and 2016 A4, fall outside the range and must not appear.
TEST_F(LocalizarTest, SinFiltrosOrdenaPorAnoSerieYNumeroYSuma)
{
    // Taken before the search, as the comparison at the end needs the state of both files from
    // before it ran.
    const QByteArray antes2015 = huella(2015), antes2016 = huella(2016);
    const Loc::Resultado r = Loc::Localizar(base());
    EXPECT_EQ(claves(r), (QStringList {"2016:A:3", "2016:B:2", "2015:A:2", "2015:B:1"}));
    EXPECT_TRUE(r.Algun_Ano);
    EXPECT_FALSE(r.Detenida);
    EXPECT_TRUE(r.Ilegibles.isEmpty());
    // The four totals are 121 + 60.5 + 242 + 12.1 = 435.6.
    EXPECT_NEAR(r.Total, 435.6, 1e-3);
    // The sums of base and tax are whole hundredths, unlike Total: 100 + 50 + 200 + 10 = 360.00
    // gives 36000, and 435.6 - 360 = 75.6 gives 7560.
    EXPECT_EQ(r.Base, 36000);
    EXPECT_EQ(r.Impuestos, 7560);
    const Loc::Fila& a2 = r.filas[2];
    EXPECT_EQ(a2.DNI, "DNI2");
    EXPECT_EQ(a2.Cliente, "O'Brien");
    EXPECT_EQ(a2.Fecha, QDate(2015, 11, 20));
    // The tax of a row is its total less its base, here 121 - 100, in currency units and not in
    // hundredths.
    EXPECT_NEAR(a2.Impuestos, 21, 1e-3);
    EXPECT_FALSE(a2.Sin_Pago);   // only tickets are marked
    // A search writes nothing.
    EXPECT_EQ(huella(2015), antes2015);
    EXPECT_EQ(huella(2016), antes2016);
}

TEST_F(LocalizarTest, FiltrosSolosYCombinados)
{
    struct Caso {
        const char* nombre;
        // Changes only the filters under test; the rest keep the values of base().
        std::function<void(Loc::Filtros&)> fija;
        QStringList esperado;
    };
    // Text filters match part of the text in any letter case, and wildcard signs stand for
    // themselves: "TARJETA_" finds nothing though "0TARJETA 50%" has a character after the word,
    // and "Tuerc?" does not find "Tuerca*". A series set to empty is still a filter and matches no
    // invoice, while base() leaves it unset and gets both series. Limits are inclusive: a base of
    // up to 50 includes B1, whose base is exactly 50. Pending invoices are those whose payment
    // text begins with 0.
    const std::vector<Caso> casos = {
        {"serie B", [](auto& f) { f.Serie = QStringLiteral("B"); }, {"2016:B:2", "2015:B:1"}},
        {"serie vacía", [](auto& f) { f.Serie = QString(); }, {}},
        {"números 2 a 3", [](auto& f) { f.NumIni = 2; f.NumFin = 3; }, {"2016:A:3", "2016:B:2", "2015:A:2"}},
        {"total desde 100", [](auto& f) { f.ImpIni = 100; }, {"2016:A:3", "2015:A:2"}},
        {"base hasta 50", [](auto& f) { f.Por_Base = true; f.ImpFin = 50; }, {"2016:B:2", "2015:B:1"}},
        {"total en moneda 2", [](auto& f) { f.Moneda = QStringLiteral("2"); f.ImpFin = 1; }, {"2015:A:2"}},
        {"cliente con apóstrofo", [](auto& f) { f.Cliente = QStringLiteral("o'brien"); }, {"2015:A:2"}},
        {"cliente con acento", [](auto& f) { f.Cliente = QStringLiteral("MARÍA"); }, {"2016:B:2"}},
        {"forma de pago con %", [](auto& f) { f.FPago = QStringLiteral("50%"); }, {"2015:B:1"}},
        {"forma de pago con *", [](auto& f) { f.FPago = QStringLiteral("*"); }, {"2016:B:2"}},
        {"forma de pago parcial", [](auto& f) { f.FPago = QStringLiteral("tarjeta"); }, {"2016:B:2", "2015:B:1"}},
        {"forma de pago con _", [](auto& f) { f.FPago = QStringLiteral("TARJETA_"); }, {}},
        {"pendientes de pago", [](auto& f) { f.Pendientes = true; }, {"2016:A:3", "2015:B:1"}},
        {"código de cliente", [](auto& f) { f.CodCli = QStringLiteral("C2"); }, {"2016:A:3", "2015:B:1"}},
        {"dependiente", [](auto& f) { f.Vendedor = QStringLiteral("ana"); }, {"2016:A:3", "2015:A:2"}},
        {"concepto con %", [](auto& f) { f.Concepto = QStringLiteral("100%"); }, {"2015:A:2"}},
        {"concepto con *", [](auto& f) { f.Concepto = QStringLiteral("*"); }, {"2015:B:1"}},
        {"concepto con ?", [](auto& f) { f.Concepto = QStringLiteral("Tuerc?"); }, {}},
        {"concepto con [", [](auto& f) { f.Concepto = QStringLiteral("[T]"); }, {}},
        {"concepto en cualquier letra", [](auto& f) { f.Concepto = QStringLiteral("TUERCA"); }, {"2016:A:3", "2015:B:1"}},
        {"concepto de otra serie", [](auto& f) { f.Concepto = QStringLiteral("Arandela"); }, {}},
        {"número de serie", [](auto& f) { f.NSerie = QStringLiteral("SN2"); }, {"2016:A:3"}},
        {"serie y concepto", [](auto& f) { f.Serie = QStringLiteral("A"); f.Concepto = QStringLiteral("tuerca"); }, {"2016:A:3"}},
        {"dependiente y pendientes", [](auto& f) { f.Vendedor = QStringLiteral("Luis"); f.Pendientes = true; }, {"2015:B:1"}},
        {"concepto y número de serie en líneas distintas",
         [](auto& f) { f.Concepto = QStringLiteral("tornillo"); f.NSerie = QStringLiteral("SN1"); }, {"2015:A:2"}},
    };
    for (const Caso& c : casos) {
        // Each case starts from fresh filters, so nothing set by one case reaches the next.
        Loc::Filtros f = base();
        c.fija(f);
        EXPECT_EQ(claves(Loc::Localizar(f)), c.esperado) << c.nombre;
    }
}

// The same filters are changed step by step, so a date that is not set again keeps its value from
// the step before.
TEST_F(LocalizarTest, RangosDeFechas)
{
    Loc::Filtros f = base();
    f.Inicio = QDate(2016, 2, 20);
    f.Fin = QDate(2016, 2, 20);   // the last day is included
    EXPECT_EQ(claves(Loc::Localizar(f)), QStringList {"2016:A:4"});
    // Only the end moves; the start is still 20/02/2016, which makes the range run backwards.
    f.Fin = QDate(2015, 1, 1);   // end before start: nothing searched
    const Loc::Resultado r = Loc::Localizar(f);
    EXPECT_TRUE(r.filas.empty());
    EXPECT_FALSE(r.Algun_Ano);
    f.Inicio = QDate(2013, 1, 1);   // years without a file are passed over quietly
    f.Fin = QDate(2014, 12, 31);
    // A missing year is told apart from a damaged one: no year was found, yet nothing is listed as
    // unreadable.
    EXPECT_FALSE(Loc::Localizar(f).Algun_Ano);
    EXPECT_TRUE(Loc::Localizar(f).Ilegibles.isEmpty());
}

TEST_F(LocalizarTest, UnFicheroIlegibleSeSaltaYSeNombra)
{
    // Plain text replaces the 2015 database that SetUp made, so the file exists but cannot be read
    // as one. The rows of 2016 must still come back.
    ASSERT_TRUE(platform::writeLines(Basico::Ruta_Fichero(QStringLiteral("2015.mdb")), {QStringLiteral("no es una base")}));
    const Loc::Resultado r = Loc::Localizar(base());
    EXPECT_EQ(claves(r), (QStringList {"2016:A:3", "2016:B:2"}));
    EXPECT_EQ(r.Ilegibles, QStringList {"2015.mdb"});
}

// The search reports progress through the callback and reads the stop flag through the pointer.
// Raising the flag in the first call shows that the row already found is kept and that no further
// call is made.
TEST_F(LocalizarTest, DetenerConservaLoEncontrado)
{
    bool parar = false;
    int avisos = 0;
    const Loc::Resultado r = Loc::Localizar(
        base(), [&](int, int) { ++avisos; parar = true; }, &parar);
    EXPECT_EQ(claves(r), QStringList {"2016:A:3"});
    EXPECT_TRUE(r.Detenida);
    EXPECT_EQ(avisos, 1);
    // The sum covers only the row kept, invoice A3 with 242, and not everything in the range.
    EXPECT_NEAR(r.Total, 242, 1e-3);
}

TEST_F(LocalizarTest, TicketsBaseImporteYSinPago)
{
    const QString f2016 = Basico::Nombre_Base_Ano(2016);
    const QString sql = QStringLiteral("INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1, Importe, IPago1, IPago2, "
                                       "IPago3) VALUES (?, 'A', '2016-01-05 10:00:00', 'Contado', ?, ?, ?, ?, ?)");
    // The values are number, total, base and three payments. Ticket 1 is paid in full, ticket 2
    // has three zero payments and ticket 3 has neither a base nor a third payment.
    ejecuta(f2016, sql, {1, 12.1, 10, 12.1, 0, 0});
    ejecuta(f2016, sql, {2, 24.2, 20, 0, 0, 0});
    ejecuta(f2016, sql, {3, 5, QVariant(), 0, 0, QVariant()});
    Loc::Filtros f = base();
    f.Nombre_Form = QStringLiteral("Ticket");
    const Loc::Resultado r = Loc::Localizar(f);
    // Within one year and series the highest number comes first. This is an ASSERT because the
    // checks below pick rows by position.
    ASSERT_EQ(claves(r), (QStringList {"2016:A:3", "2016:A:2", "2016:A:1"}));
    EXPECT_FALSE(r.filas[0].Sin_Pago);   // a Null payment is not a zero payment
    EXPECT_EQ(r.filas[0].Base, 0);
    // With no base stored, the tax is 0 and not the whole total of 5.
    EXPECT_EQ(r.filas[0].Impuestos, 0);
    EXPECT_TRUE(r.filas[1].Sin_Pago);
    EXPECT_NEAR(r.filas[1].Base, 20, 1e-4);
    EXPECT_NEAR(r.filas[1].Impuestos, 4.2, 1e-4);
    EXPECT_FALSE(r.filas[2].Sin_Pago);
    // Ticket 3 adds nothing to either sum: 10 + 20 = 30.00 gives 3000, and 2.10 + 4.20 = 6.30
    // gives 630.
    EXPECT_EQ(r.Base, 3000);
    EXPECT_EQ(r.Impuestos, 630);
}

TEST_F(LocalizarTest, TablasSoloDeLosTiposYColumnasQueFaltan)
{
    Loc::Filtros f = base();
    // The type becomes part of a table name, which SQL cannot bind as a value. A text that is not
    // a known type must therefore give an empty query, and the search no rows.
    f.Nombre_Form = QStringLiteral("Fact WHERE 1; --");
    EXPECT_TRUE(Loc::Consulta_Ano(f).vacia);
    EXPECT_TRUE(Loc::Localizar(f).filas.empty());
    // Transfers keep no seller: a seller filter finds nothing, and the year is not unreadable.
    f.Nombre_Form = QStringLiteral("TraspasoSal");
    ejecuta(Basico::Nombre_Base_Ano(2016),
            QStringLiteral("INSERT INTO GralTraspasoSal (Numero, Serie, Fecha) VALUES (1, 'A', '2016-01-02 00:00:00')"));
    // Shows that the transfer is found without a seller filter, so the empty result below comes
    // from that filter alone.
    EXPECT_EQ(claves(Loc::Localizar(f)), QStringList {"2016:A:1"});
    f.Vendedor = QStringLiteral("Ana");
    const Loc::Resultado r = Loc::Localizar(f);
    EXPECT_TRUE(r.filas.empty());
    EXPECT_TRUE(r.Ilegibles.isEmpty());
    // Every value is bound.
    f = base();
    // The quotes would end the text early if the value were joined into the SQL. It must be
    // missing from the statement and present, exactly as typed, among the bound values.
    f.Cliente = QStringLiteral("x' OR '1'='1");
    const Loc::Consulta c = Loc::Consulta_Ano(f);
    EXPECT_FALSE(c.sql.contains(f.Cliente));
    EXPECT_TRUE(c.valores.contains(f.Cliente));
    EXPECT_TRUE(Loc::Localizar(f).filas.empty());
}

// The texts are start date, end date, first and last number, then lowest and highest amount.
// Checking stops at the first fault: the third case has both a bad number and a bad amount, and
// only the number is reported.
TEST(LocalizarEntrada, ComprobacionesEnOrden)
{
    struct Caso {
        Loc::Textos_Filtro t;
        const char* mensaje;
        const char* control;
    };
    const std::vector<Caso> casos = {
        {{"", "01/01/2016", "", "", "", ""}, "Han de rellenarse todas las fechas.", "txtFechaIni"},
        {{"31/02/2016", "01/03/2016", "", "", "", ""}, "Alguna de las fechas no es válida.", "txtFechaFin"},
        {{"01/01/2016", "01/03/2016", "12a", "", "x", ""}, "El número inicial no es válido.", "txtNumIni"},
        {{"01/01/2016", "01/03/2016", "", "1.5", "", ""}, "El número final no es válido.", "txtNumFin"},
        {{"01/01/2016", "01/03/2016", "", "", "x", ""}, "El importe inicial no es válido.", "txtImpIni"},
        {{"01/01/2016", "01/03/2016", "", "", "", "1,2,3"}, "El importe final no es válido.", "txtImpFin"},
    };
    for (const Caso& c : casos) {
        const auto fallo = Loc::Comprueba_Filtros(c.t);
        // Must stop the test on failure, because the next lines read through the result.
        ASSERT_TRUE(fallo) << c.mensaje;
        EXPECT_EQ(fallo->mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(fallo->control, QString::fromLatin1(c.control));
    }
    // All of these are accepted: days and months of one digit, spaces around a number, a negative
    // number, and a comma or a point before the decimals.
    EXPECT_FALSE(Loc::Comprueba_Filtros({"1/2/2016", "05/03/2016", " 7 ", "-3", "12,50", "1.5"}));
    EXPECT_EQ(Loc::Lee_Numero(QStringLiteral(" 42 ")), 42);
    EXPECT_FALSE(Loc::Lee_Numero(QStringLiteral("4 2")));
    EXPECT_EQ(Loc::Lee_Importe(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(Loc::Lee_Importe(QStringLiteral("-0.25")), -0.25);
    EXPECT_EQ(Loc::Lee_Importe(QStringLiteral(",5")), 0.5);
    // An empty text has no amount to read, yet the checks above let empty number and amount boxes
    // pass, since they mean no limit.
    EXPECT_FALSE(Loc::Lee_Importe(QStringLiteral("")));
    EXPECT_FALSE(Loc::Lee_Importe(QStringLiteral("1e5")));
}

// A row of 40 columns has 5 for the number, 14 for the bars, spaces and date, and 21 for the
// amount, which is aligned to the right.
TEST(LocalizarTexto, ListaDeTicket)
{
    const QString t = Loc::Texto_Lista_Ticket(QStringLiteral("01/03/2016"), QStringLiteral("31/03/2016"),
                                              QStringLiteral("Cliente de nombre muy largo, más que el ticket"),
                                              {{"12", "05/03/2016", "24.20"}, {"123456", "06/03/2016", "1.00"}, {"", "", ""}}, 40);
    const QStringList l = t.split(QStringLiteral("\r\n"));
    // One empty line, two dates, the customer, another empty line and three rows make eight. The
    // text starts with a line break and has none after the last row.
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], "Fecha Inicio: 01/03/2016");
    EXPECT_EQ(l[2], "Fecha Fin: 31/03/2016");
    // Cut at the width of the ticket: 9 characters of label and 31 of the name make 40.
    EXPECT_EQ(l[3], QStringLiteral("Cliente: Cliente de nombre muy largo, má"));
    EXPECT_EQ(l[4], "");
    EXPECT_EQ(l[5], QStringLiteral("12   | 05/03/2016 |") + QStringLiteral("24.20").rightJustified(21, u' '));
    EXPECT_EQ(l[5].size(), 40);
    // A number longer than its five columns loses its last digits, so 123456 prints as 12345.
    EXPECT_EQ(l[6], QStringLiteral("12345| 06/03/2016 |") + QStringLiteral("1.00").rightJustified(21, u' '));
    // An empty date takes no columns, so the second bar moves left and spaces fill the row up to
    // 40.
    EXPECT_EQ(l[7], QStringLiteral("     |  |").leftJustified(40, u' '));
}

TEST_F(LocalizarTest, OpcionesDelFichero)
{
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("frmLoc.ini"));
    // Starts without a file, so that the first reading shows the default values.
    QFile::remove(ruta);
    Loc::Opciones o = Loc::Lee_Opciones();
    EXPECT_EQ(o.Importe, 0);
    EXPECT_TRUE(o.Localiza_Al_Abrir);
    EXPECT_FALSE(platform::fileExists(ruta));   // reading never makes it
    ASSERT_TRUE(Loc::Graba_Opciones({1, false}));
    // One option per line: the kind of amount, then 1 or 0 for searching on opening.
    EXPECT_EQ(platform::readLines(ruta).value_or(QStringList()), (QStringList {"1", "0"}));
    o = Loc::Lee_Opciones();
    EXPECT_EQ(o.Importe, 1);
    EXPECT_FALSE(o.Localiza_Al_Abrir);
    ASSERT_TRUE(platform::writeLines(ruta, {QStringLiteral(" 7 "), QStringLiteral(" 1 ")}));
    o = Loc::Lee_Opciones();
    EXPECT_EQ(o.Importe, -1);   // a value the list does not take leaves no kind chosen
    EXPECT_TRUE(o.Localiza_Al_Abrir);
}

TEST_F(LocalizarTest, ListasYPermisoDeExportar)
{
    ventas(QStringLiteral("INSERT INTO FPago (Nombre) VALUES ('TARJETA')"));
    ventas(QStringLiteral("INSERT INTO Proveedores (Proveedor) VALUES ('Almacenes Sur')"));
    const Loc::Listas ventasL = Loc::Carga_Listas(false);
    EXPECT_TRUE(ventasL.FPago.contains(QStringLiteral("TARJETA")));
    // A supplier is offered as a party only when the lists are loaded with true.
    EXPECT_FALSE(ventasL.Clientes.contains(QStringLiteral("Almacenes Sur")));
    EXPECT_TRUE(Loc::Carga_Listas(true).Clientes.contains(QStringLiteral("Almacenes Sur")));
    Basico::Perfil_Actual = QStringLiteral("10100000000");
    EXPECT_FALSE(Loc::Puede_Exportar());
    // An empty profile restricts nothing, so exporting is allowed again.
    Basico::Perfil_Actual.clear();
    EXPECT_TRUE(Loc::Puede_Exportar());
}

} // namespace
