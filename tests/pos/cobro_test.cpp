/*
 * Tests closing a sale at the touch till, from the amounts typed in the payment rows to what is
 * printed, stored and left in the options files. A test builds a ticket with nuevo() and linea(),
 * then hands it to Finaliza_Venta with two parallel lists (payment names and typed texts), the
 * options and a set of replaceable device steps. Results are read back from the returned Fin, the
 * stored headers, the raw option files and the counters the steps fill. The helpers for change,
 * cash keys, payment split and settings are also tested directly. A successful sale turns the same
 * ticket object into the next new ticket, so several tests go on selling with it and depend on the
 * order of their sales.
 */
#include "tactil_fixture.h"

#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "sales/Ticket_Ajustes.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "masters/Series.h"
#include "pos/ConfTicket.h"
#include "pos/Tactil_Finaliza.h"
#include "sales/Cobro_Reglas.h"
#include "pos/Ticket_Tactil.h"
#include "pos/ticket_fixture.h"
#include "common/fixtures.h"
#include "common/pty.h"
#include "platform/messages.h"
#include "pos/Universal.h"

namespace {

using cobroTactil::Calcula_Cambio;
using cobroTactil::Centimos;

// Stands in for the printer, cutter and drawer with steps that record calls. GoogleTest builds a
// new object for each test, so counters start at zero there, but within one test they add up until
// the test resets them.
class CobroTest : public TactilTest {
protected:
    // A file that cannot be opened gives the marker "(no existe)", so a test can tell a file that
    // was not written from one that is empty.
    QByteArray readBytes(const char* nombre)
    {
        QFile f(m_carpeta.file(QString::fromLatin1(nombre)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
    }
    // Device steps that only count.
    cobroTactil::Pasos contando()
    {
        // The steps capture this, so they must not be used after the test object is gone.
        // Cajon_Registrado is left as Pasos builds it; the drawer log test fills it in.
        cobroTactil::Pasos p;
        // One entry per copy: method, amount handed over in units (6.2, not 620), totals flag and
        // rate breakdown flag, both flags as 1 or 0. It reads the ticket at the moment of
        // printing, before a finished sale empties it.
        p.Imprime = [this](Tactil::Ticket& t, double entregado, bool totales, QString* error) {
            m_impresos << QStringLiteral("%1|%2|%3|%4").arg(t.FPago).arg(entregado).arg(totales).arg(t.Desglose);
            return true;
        };
        p.Corta = [this] { ++m_cortes; };
        p.Cede = [] {};
        p.Abre_Cajon = [this] { ++m_cajones; };
        return p;
    }
    QStringList m_impresos;
    int m_cortes = 0;
    int m_cajones = 0;
};

// Change is worked out in whole cents. 100 against 99.99 gives 10000 - 9999 = 1 cent, shown as
// "0.01"; when the rows fall short the label turns to "Faltan:" and the amount is what is missing.
TEST_F(CobroTest, LosImportesYElCambioVanEnCentimosExactos)
{
    // Texts are read leniently here: "abc" counts as 0 and "1x" as 1, so together they cover a
    // total of 1. A comma is a decimal mark, and in "1.234,56" the dot only groups thousands. With
    // 0 decimals each amount is rounded to units first: 10000.4 becomes 10000, less 6190 is
    // 3810.00. No rows at all leave the amount blank.
    const struct {
        std::vector<QString> filas;
        const char* total;
        int decimales;
        const char* rotulo;
        const char* importe;
    } casos[] = {
        {{"0.10", "0.20"}, "0.30", 2, "Cambio:", "0.00"},
        {{"100"}, "99.99", 2, "Cambio:", "0.01"},
        {{"50.00"}, "37.20", 2, "Cambio:", "12.80"},
        {{""}, "37.20", 2, "Faltan:", "37.20"},
        {{"20.00", "15.50", "4.45"}, "39.95", 2, "Cambio:", "0.00"},
        {{"2.675"}, "2.68", 2, "Cambio:", "0.00"},
        {{"abc", "1x"}, "1", 2, "Cambio:", "0.00"},
        {{}, "-10", 2, "Cambio:", ""},
        {{"10000"}, "6190", 0, "Cambio:", "3810.00"},
        {{"10000.4"}, "6190", 0, "Cambio:", "3810.00"},
        {{"6,09"}, "6.09", 2, "Cambio:", "0.00"},
        {{"1,10", "1.10"}, "2.00", 2, "Cambio:", "0.20"},
        {{"1.234,56"}, "1234.00", 2, "Cambio:", "0.56"},
    };
    for (const auto& c : casos) {
        const cobroTactil::Cambio r = Calcula_Cambio(c.filas, QString::fromLatin1(c.total), c.decimales);
        EXPECT_EQ(r.Rotulo, QString::fromLatin1(c.rotulo)) << c.total;
        EXPECT_EQ(r.Importe, QString::fromLatin1(c.importe)) << c.total;
    }
    // Halves round away from zero on the decimal text, on both signs. Going through a double would
    // lose this: 2.675 and 1.005 are held slightly below their written value and would round down
    // to 267 and 100.
    EXPECT_EQ(Centimos("2.675", 2), 268);
    EXPECT_EQ(Centimos("-2.675", 2), -268);
    EXPECT_EQ(Centimos("1.005", 2), 101);
    EXPECT_EQ(Centimos("12.5abc", 2), 1250);
    // With 0 decimals the result is still in hundredths: 6190.5 rounds to 6191 units, which is
    // 619100.
    EXPECT_EQ(Centimos("6190.5", 0), 619100);
    // The box text is parsed and rewritten at each coin, so no error may build up. Adding 0.1
    // three times in doubles gives slightly more than 0.3; here 10 + 10 + 10 cents gives "0.30".
    QString caja;
    for (int i = 0; i < 3; ++i)
        caja = cobroTactil::Suma_Efectivo(caja, 10, 2);
    EXPECT_EQ(caja, "0.30");
    // The amount added is in cents: two notes of 2000 and a coin of 50 make 4050, written "40.50".
    // An empty box counts as zero.
    EXPECT_EQ(cobroTactil::Suma_Efectivo(cobroTactil::Suma_Efectivo(cobroTactil::Suma_Efectivo("", 2000, 2), 2000, 2), 50, 2), "40.50");
    // Keys 1, 2 and 5 append their digit, key 10 the decimal point and key 11 empties the box.
    QString pad;
    for (int k : {1, 2, 10, 5})
        pad = cobroTactil::Pulsa_Numero(pad, k);
    EXPECT_EQ(pad, "12.5");
    EXPECT_EQ(cobroTactil::Pulsa_Numero(pad, 11), "");
    EXPECT_EQ(cobroTactil::Decimales_Totales(), 2);
}

// The order of the rows decides which box the note and coin buttons fill, so both the names and
// the 1-based Fila_Efectivo are checked after each change to the table.
TEST_F(CobroTest, LasFilasLlevanLaCajaPrimeroYElValeAlFinal)
{
    // The cash row is inserted third to show that it is moved to the front. The row with a NULL
    // name must be dropped, and "Vale" is added at the end though the table does not hold it.
    ejecuta({"DELETE FROM FPago", "INSERT INTO FPago (Nombre, Banco) VALUES ('Tarjeta', 'Banco Sur')",
             "INSERT INTO FPago (Nombre, Banco) VALUES ('Bizum', 'Banco Norte')",
             "INSERT INTO FPago (Nombre, Banco) VALUES ('EFECTIVO', 'CAJA')", "INSERT INTO FPago (Nombre, Banco) VALUES (NULL, 'X')"});
    cobroTactil::Formas_Pago f = cobroTactil::Carga_Formas_Pago();
    EXPECT_EQ(f.Nombres, (std::vector<QString> {"EFECTIVO", "Tarjeta", "Bizum", "Vale"}));
    EXPECT_EQ(f.Fila_Efectivo, 1);

    // A cash box named otherwise, and no EFECTIVO: the cash box's row takes the notes.
    ejecuta({"UPDATE FPago SET Nombre = 'Metálico', Banco = 'contado' WHERE Nombre = 'EFECTIVO'"});
    // The bank name 'contado' marks the cash box just as 'CAJA' did, so the row comes first
    // whatever its own name is.
    f = cobroTactil::Carga_Formas_Pago();
    EXPECT_EQ(f.Nombres, (std::vector<QString> {"Metálico", "Tarjeta", "Bizum", "Vale"}));
    EXPECT_EQ(f.Fila_Efectivo, 1);

    // EFECTIVO on another bank stays in place and keeps the notes.
    ejecuta({"UPDATE FPago SET Banco = 'Banco' WHERE Nombre = 'Metálico'", "INSERT INTO FPago (Nombre, Banco) VALUES ('EFECTIVO', 'Banco X')"});
    f = cobroTactil::Carga_Formas_Pago();
    // With no cash box bank left, nothing is moved: the rows keep the order of the table and the
    // cash row is found by its name, at position 4.
    EXPECT_EQ(f.Nombres, (std::vector<QString> {"Tarjeta", "Bizum", "Metálico", "EFECTIVO", "Vale"}));
    EXPECT_EQ(f.Fila_Efectivo, 4);

    // An empty table still offers the voucher row.
    ejecuta({"DELETE FROM FPago"});
    f = cobroTactil::Carga_Formas_Pago();
    EXPECT_EQ(f.Nombres, (std::vector<QString> {"Vale"}));

    // Payments sit in numbered slots but are looked up by name, so reopening the window fills the
    // right box whatever row it is on. The amount gets two decimals, and a name with no slot gives
    // an empty text.
    cobroTactil::Pagos p;
    p.Pon(1, QStringLiteral("EFECTIVO"), 20);
    p.Pon(2, QStringLiteral("Tarjeta"), 5.5);
    EXPECT_EQ(cobroTactil::Texto_Inicial(p, "EFECTIVO"), "20.00");
    EXPECT_EQ(cobroTactil::Texto_Inicial(p, "Tarjeta"), "5.50");
    EXPECT_EQ(cobroTactil::Texto_Inicial(p, "Bizum"), "");
}

// A ticket stores up to three payments, while the window may show more rows than that. The limit
// counts the rows filled in, not the rows shown.
TEST_F(CobroTest, LosPagosSeRepartenEnTresComoMaximo)
{
    const std::vector<QString> nombres {"EFECTIVO", "Tarjeta", "Bizum", "Vale"};
    // Blank rows are skipped and later ones move up, so the voucher in row 4 lands in slot 3.
    // Entregado is in cents (5000 + 1000 + 1500 = 7500) while the slot amounts stay in units.
    auto r = cobroTactil::Reparte_Pagos(nombres, {"50", "10", "", "15"}, "Efectivo", 2);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.Metodo, "Mixto");
    EXPECT_EQ(r.Entregado, 7500);
    EXPECT_EQ(r.pagos.FPago3, "Vale");
    EXPECT_EQ(r.pagos.IPago3, 15);
    r = cobroTactil::Reparte_Pagos(nombres, {"", "12.5", "", ""}, "Efectivo", 2);
    // A single payment gives the ticket its own name as method; "Mixto" needs at least two.
    EXPECT_EQ(r.Metodo, "Tarjeta");
    EXPECT_EQ(r.pagos.FPago1, "Tarjeta");
    EXPECT_EQ(r.pagos.FPago2, "");
    // With no amount typed the method falls back to the default passed in, which need not be
    // spelled like a row name.
    r = cobroTactil::Reparte_Pagos(nombres, {"", "", "", ""}, "Efectivo", 2);
    EXPECT_EQ(r.Metodo, "Efectivo");
    r = cobroTactil::Reparte_Pagos(nombres, {"1", "2", "3", "4"}, "Efectivo", 2);
    EXPECT_EQ(r.error, cobroTactil::kMsgMasDeTresPagos);
}

TEST_F(CobroTest, LosAjustesSeLeenConSusValoresPorDefecto)
{
    // No options file exists yet, so these are the defaults for a missing file. An empty file
    // differs: there printing reads as off, as the last case below shows.
    EXPECT_TRUE(Ticket::Lee_Imprimir());
    EXPECT_TRUE(Ticket::Lee_Desglose());   // a simplified invoice shows the rates
    EXPECT_EQ(Ticket::Lee_Copias(), 1);
    EXPECT_FALSE(Ticket::Lee_Apertura());
    // The file holds one value per line: print, breakdown, copies, with blanks around them
    // ignored. Missing lines keep the breakdown on and one copy. Copies are rounded, 2.6 to 3 but
    // 2.5 to 2, unlike the money amounts where a half goes up, and -4 is raised to 1.
    const struct {
        const char* contenido;
        bool imprimir, desglose;
        int copias;
    } casos[] = {
        {" 0 \r\n", false, true, 1},
        {" 1 \r\n 1 \r\n 2.6 \r\n", true, true, 3},
        {"1\r\n1\r\n2.5\r\n", true, true, 2},
        {"1\r\n0\r\n-4\r\n", true, false, 1},
        {"", false, true, 1},
    };
    for (const auto& c : casos) {
        escribe(QStringLiteral("boImprimeTicket.ini"), c.contenido);
        EXPECT_EQ(Ticket::Lee_Imprimir(), c.imprimir) << c.contenido;
        EXPECT_EQ(Ticket::Lee_Desglose(), c.desglose) << c.contenido;
        EXPECT_EQ(Ticket::Lee_Copias(), c.copias) << c.contenido;
    }
    escribe(QStringLiteral("apertura.ini"), " 1 \r\n");
    EXPECT_EQ(Ticket::Lee_Apertura(), 1);
}

TEST_F(CobroTest, LaVentaSeImprimeSeGrabaYDejaLosAjustes)
{
    // The total is 2 x 2.5 + 1.2 = 6.2, paid exactly as 5 in cash and 1.20 by card.
    Tactil::Ticket t = nuevo();
    linea(t, "A1", " Pan", 2, 2.5);
    linea(t, "B2", " Leche", 1, 1.2);
    t.Dependiente = QStringLiteral("Ana");
    cobroTactil::Opciones o;
    o.Copias = QStringLiteral("3");
    o.Regalo = true;
    o.Desglose = true;
    // The assistant chosen in the options replaces the one on the ticket: the stored row below
    // says Luis, not Ana.
    o.Dependiente = QStringLiteral("Luis");
    const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, {"Efectivo", "Tarjeta", "Vale"}, {"5", "1.20", ""}, o, contando());
    ASSERT_TRUE(fin.ok) << fin.error.toStdString();
    // Three normal copies, then the gift ticket, which is the same print step with the totals flag
    // off. Each of the four is cut, and the drawer opens once for the sale, not once per copy.
    EXPECT_EQ(m_impresos, (QStringList {"Mixto|6.2|1|1", "Mixto|6.2|1|1", "Mixto|6.2|1|1", "Mixto|6.2|0|1"}));
    EXPECT_EQ(m_cortes, 4);
    EXPECT_EQ(m_cajones, 1);
    // Pago stores the digit 1 in front of the method, while the slots hold plain names. The unused
    // third slot is stored as an empty name and a 0.
    EXPECT_EQ(cabeceras(2025, "Numero, Vendedor, Pago, Desglose, FPago1, IPago1, FPago2, IPago2, FPago3, IPago3"),
              QStringList {"11|Luis|1Mixto|1|Efectivo|5|Tarjeta|1.2||0"});
    // The bytes are compared exactly: the two flags are padded with blanks and the number of
    // copies is not.
    EXPECT_EQ(readBytes("boImprimeTicket.ini"), QByteArray(" 1 \r\n 1 \r\n3\r\n"));
    // The file keeps the Cajon option, off here, and not whether this sale opened the drawer,
    // which it did.
    EXPECT_EQ(readBytes("apertura.ini"), QByteArray(" 0 \r\n"));
    // A new ticket, its payments empty.
    EXPECT_EQ(t.ID, -1);
    EXPECT_EQ(t.Numero_Ticket, 12);
    EXPECT_EQ(t.Cobro.FPago1, "");

    // Drawer opened with the window; nothing printed; one method.
    m_impresos.clear();
    // The counters still hold the first sale's calls and must go back to zero before the second is
    // judged.
    m_cortes = m_cajones = 0;
    linea(t, "A1", " Pan", 1, 2.5);
    o = cobroTactil::Opciones();
    o.Imprimir = false;
    o.Cajon = true;
    // The drawer is already open, so the sale must not open it again, while Cajon is still saved
    // as 1 in apertura.ini.
    o.Cajon_Abierto = true;
    o.Dependiente = QStringLiteral("Ana");
    ASSERT_TRUE(cobroTactil::Finaliza_Venta(t, {"Efectivo", "Vale"}, {"2.50", ""}, o, contando()).ok);
    EXPECT_TRUE(m_impresos.isEmpty());
    EXPECT_EQ(m_cajones, 0);
    EXPECT_EQ(readBytes("boImprimeTicket.ini"), QByteArray(" 0 \r\n 0 \r\n1\r\n"));
    EXPECT_EQ(readBytes("apertura.ini"), QByteArray(" 1 \r\n"));
    EXPECT_EQ(cabeceras(2025, "Numero, Pago, FPago1, IPago1").value(1), "12|1Efectivo|Efectivo|2.5");
}

// The options files a sale leaves: one that already holds the sale's options is not written
// again (its time and file kept), one another till changed is read again.
TEST_F(CobroTest, LosAjustesSinCambiosNoSeReescribenYLosCambiadosSeLeen)
{
    // An ASSERT inside this lambda ends only the lambda, not the test. Each call sells from a
    // ticket of its own.
    const auto vende = [&](bool imprimir, bool cajon) {
        Tactil::Ticket t = nuevo();
        linea(t, "A1", " Pan", 1, 2.5);
        cobroTactil::Opciones o;
        o.Imprimir = imprimir;
        o.Copias = QStringLiteral("1");
        o.Cajon = cajon;
        o.Dependiente = QStringLiteral("Ana");
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, {"Efectivo"}, {"2.50"}, o, contando());
        ASSERT_TRUE(fin.ok) << fin.error.toStdString();
    };
    const QStringList ficheros {QStringLiteral("boImprimeTicket.ini"), QStringLiteral("apertura.ini")};
    // A day old, as a shop's files are; what identifies each file as written.
    const auto envejece = [&] {
        for (const QString& f : ficheros) {
            QFile fichero(m_carpeta.file(f));
            ASSERT_TRUE(fichero.open(QIODevice::ReadWrite));
            ASSERT_TRUE(fichero.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        }
    };
    // The inode is compared as well as the time, so a file replaced by a new one is noticed even
    // if its date were kept.
    const auto marcas = [&] {
        QStringList m;
        for (const QString& f : ficheros) {
            const auto marca = platform::fileMark(m_carpeta.file(f));
            m << (marca ? QStringLiteral("%1/%2").arg(marca->inode).arg(marca->modified) : QStringLiteral("-"));
        }
        return m;
    };
    // The first sale creates both files, they are aged and marked, and an identical second sale
    // must leave the marks as they were.
    vende(false, false);
    envejece();
    const QStringList antes = marcas();
    vende(false, false);
    EXPECT_EQ(marcas(), antes);
    EXPECT_EQ(readBytes("boImprimeTicket.ini"), QByteArray(" 0 \r\n 0 \r\n1\r\n"));

    // Another till changes both files: read as they are now, and a sale with other options
    // writes its own.
    escribe(QStringLiteral("boImprimeTicket.ini"), " 1 \r\n 0 \r\n4\r\n");
    escribe(QStringLiteral("apertura.ini"), " 1 \r\n");
    EXPECT_TRUE(Ticket::Lee_Imprimir());
    EXPECT_EQ(Ticket::Lee_Copias(), 4);
    EXPECT_EQ(Ticket::Lee_Apertura(), 1);
    // Only what the files hold now may decide whether to write. Comparing with the options of the
    // last sale here would miss that the print flag and the copies were changed by the other till.
    vende(false, true);
    EXPECT_EQ(readBytes("boImprimeTicket.ini"), QByteArray(" 0 \r\n 0 \r\n1\r\n"));
    EXPECT_EQ(readBytes("apertura.ini"), QByteArray(" 1 \r\n"));
    // The reads must follow this till's own write too, and not keep the 4 copies read a moment
    // ago.
    EXPECT_FALSE(Ticket::Lee_Imprimir());
    EXPECT_EQ(Ticket::Lee_Copias(), 1);
}

// With a drawer configured (as the first start configures the default series), the sale logs the
// drawer's opening in "Cajon.mdb" in its own unit of work: one row per sale that opens it, none for
// a sale refused or a drawer opened with the window; a "Cajon.mdb" that cannot join leaves the
// sale saved.
TEST_F(CobroTest, ElCajonSeRegistraConLaVenta)
{
    // This must come before the first sale, since the series' configuration is where the drawer is
    // set.
    ConfTicket::Asegura_Conf(Series::Serie_Defecto());
    // The log names the user at the till, not an assistant from the options, which these sales
    // leave unset.
    Basico::Vendedor_Actual = QStringLiteral("Luis");
    cobroTactil::Pasos pasos = contando();
    // The real logging step is put among the counting ones, so a row reaches the database while
    // the drawer's opening is still only counted.
    pasos.Cajon_Registrado = cobroTactil::Pasos_Defecto().Cajon_Registrado;
    const auto registro = [this] { return filas(QStringLiteral("SELECT Usuario, Fecha FROM Aperturas"), QStringLiteral("Cajon.mdb")); };
    cobroTactil::Opciones o;
    o.Imprimir = false;

    Tactil::Ticket t = nuevo();
    linea(t, "A1", " Pan", 1, 2.5);
    ASSERT_TRUE(cobroTactil::Finaliza_Venta(t, {"Efectivo"}, {"5"}, o, pasos).ok);
    EXPECT_EQ(m_cajones, 1);
    EXPECT_EQ(registro(), QStringList {"Luis|20250515100000"});

    // The refused sale leaves this line on the ticket and uses up no number, so the accepted sale
    // after it sells the same line as ticket 12.
    linea(t, "A1", " Pan", 1, 2.5);
    EXPECT_FALSE(cobroTactil::Finaliza_Venta(t, {"Efectivo", "Tarjeta", "Bizum", "Vale"}, {"1", "2", "3", "4"}, o, pasos).ok);
    o.Cajon_Abierto = true;
    ASSERT_TRUE(cobroTactil::Finaliza_Venta(t, {"Efectivo"}, {"5"}, o, pasos).ok);
    EXPECT_EQ(m_cajones, 1);
    EXPECT_EQ(registro().size(), 1);

    // The log is overwritten with plain text so that it cannot be opened as a database. The drawer
    // must still open, which makes two openings, and sale 13 must still be stored.
    testing_support::writeFile(m_carpeta.file("Cajon.mdb"), "no es una base de datos");
    o.Cajon_Abierto = false;
    linea(t, "B2", " Leche", 1, 1.2);
    ASSERT_TRUE(cobroTactil::Finaliza_Venta(t, {"Efectivo"}, {"5"}, o, pasos).ok);
    EXPECT_EQ(m_cajones, 2);
    EXPECT_EQ(cabeceras(2025, "Numero, TotalMon1"), (QStringList {"11|2.5", "12|2.5", "13|1.2"}));
}

// Four rows are shown but only three are filled, so the sale is accepted: 20.00 + 15.50 + 4.45 =
// 39.95. Reading the ticket back shows that the third payment counts and nothing is left owing.
TEST_F(CobroTest, TresPagosSeGuardanYAlCargarNoQuedaEnEspera)
{
    Tactil::Ticket t = nuevo();
    linea(t, "A1", " Pan", 1, 39.95);
    const cobroTactil::Fin fin =
        cobroTactil::Finaliza_Venta(t, {"Efectivo", "Tarjeta", "Bizum", "Vale"}, {"20.00", "15.50", "4.45", ""},
                                    cobroTactil::Opciones(), contando());
    ASSERT_TRUE(fin.ok);
    Tactil::Ticket cargado;
    // Series, year and number identify the ticket to load, so they are set before Muestra_Ticket.
    cargado.Serie = QStringLiteral("A");
    cargado.Ano = 2025;
    cargado.Numero_Ticket = 11;
    cargado.Filas_Visibles = 8;
    ASSERT_TRUE(Tactil::Muestra_Ticket(cargado));
    EXPECT_EQ(cargado.Cobro.FPago3, "Bizum");
    EXPECT_DOUBLE_EQ(cargado.Cobro.IPago3, 4.45);
    EXPECT_FALSE(cargado.Pendiente_Pago);
}

// 55.00 paid with 60.00: every copy says what was handed back, a return the cash given back.
TEST_F(CobroTest, LasCopiasImprimenLaDevolucion)
{
    const QString puerto = m_carpeta.file(QStringLiteral("lpt1.prn"));
    // The variable sends the printer port to a file for as long as this object lives, here to the
    // end of the test.
    testing_support::EnvOverride lpt1("VENDARO_PORT_LPT1", puerto);
    QStringList conf = pos_test::TicketFolders::conf(QStringLiteral(" 2 "), QStringLiteral("LPT1"));
    // This entry of the printer configuration is the label of the change row. It has to be in the
    // file before the sale, which reads the layout when it prints.
    conf[11] = QStringLiteral("Devolución:");
    ASSERT_TRUE(platform::writeLines(m_carpeta.file(QStringLiteral("ConfImpTicketA.ini")), conf));
    ASSERT_TRUE(platform::writeLines(m_carpeta.file(QStringLiteral("CarTicketA.ini")), {QStringLiteral(" 32 "), QStringLiteral(" 2 ")}));
    cobroTactil::Pasos pasos = contando();
    QStringList cambios;
    // The change is noted when each copy is printed, because the ticket is emptied once the sale
    // ends. The step then prints through the real text and port code, with a local error text when
    // the caller passes none.
    pasos.Imprime = [&cambios](Tactil::Ticket& t, double entregado, bool totales, QString* fallo) {
        cambios << Basico::Numero_SQL(t.Cobro.Cambio);
        QString error;
        return Universal::Envia_Texto_Puerto(Tactil::Texto_Ticket_No_Grafico(t, entregado, totales), fallo ? fallo : &error);
    };
    Tactil::Ticket t = nuevo();
    linea(t, "A1", " Pan", 22, 2.5);
    t.Hora_Ticket = QStringLiteral("10:00");
    cobroTactil::Opciones o;
    o.Copias = QStringLiteral("2");
    o.Dependiente = QStringLiteral("Ana");
    ASSERT_TRUE(cobroTactil::Finaliza_Venta(t, {"Efectivo"}, {"60"}, o, pasos).ok);
    // 22 x 2.5 = 55, so 60 handed over gives 5 back, and the second copy must carry the same
    // change as the first.
    EXPECT_EQ(cambios, (QStringList {"5", "5"}));
    // The file port keeps what each copy wrote: both copies, one after the other.
    const QByteArray impreso = testing_support::readFile(puerto);
    const QByteArray copia = testing_support::readFile(testing_support::testData(QStringLiteral("ticket_devolucion.prn")));
    EXPECT_EQ(impreso, copia + copia);
    // The row is 32 characters wide with the amount at the right: 11 for the label, 17 blanks and
    // 4 for "5.00". The accented letter goes out as a single byte.
    EXPECT_TRUE(impreso.contains(QByteArray("Devoluci\xf3n:") + QByteArray(17, ' ') + "5.00"));

    // A return of 10.00 paid back in cash: its row gives back the amount.
    cambios.clear();
    // Without this the file would still hold the two earlier copies, as the port adds to it.
    QFile::remove(puerto);
    // The total is -4 x 2.5 = -10. The 10 typed is money given back, so the change is 10 and not
    // 10 - (-10) = 20. One digit more in the amount takes one blank less in the row.
    linea(t, "A1", " Pan", -4, 2.5);
    o.Copias = QStringLiteral("1");
    ASSERT_TRUE(cobroTactil::Finaliza_Venta(t, {"Efectivo"}, {"10"}, o, pasos).ok);
    EXPECT_EQ(cambios, (QStringList {"10"}));
    EXPECT_TRUE(testing_support::readFile(puerto).contains(QByteArray("Devoluci\xf3n:") + QByteArray(16, ' ') + "10.00"));
}

// The refusal comes before any step with an effect: no copy, no stored header, not even the
// options file, and the ticket keeps its line so the payment can be corrected.
TEST_F(CobroTest, CuatroFormasSeRechazanSinHacerNada)
{
    Tactil::Ticket t = nuevo();
    linea(t, "A1", " Pan", 1, 10);
    const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, {"Efectivo", "Tarjeta", "Bizum", "Vale"}, {"1", "2", "3", "4"},
                                                             cobroTactil::Opciones(), contando());
    EXPECT_FALSE(fin.ok);
    EXPECT_EQ(fin.error, cobroTactil::kMsgMasDeTresPagos);
    EXPECT_TRUE(m_impresos.isEmpty());
    EXPECT_EQ(cabeceras(), QStringList());
    EXPECT_EQ(readBytes("boImprimeTicket.ini"), QByteArray("(no existe)"));
    EXPECT_EQ(t.Num_Lineas, 1);
}

// An amount box that holds no number stops the sale with its message: nothing printed or saved.
TEST_F(CobroTest, ImporteQueNoEsNumeroSeRechaza)
{
    // Finaliza_Venta is stricter than Calcula_Cambio, which reads "abc" as 0. The accepted case
    // must stay last, because its stored ticket and printed copy would break the checks for
    // emptiness of a refused case after it.
    const struct {
        std::vector<QString> textos;
        const char* forma;   // nullptr: the sale goes through
    } casos[] = {{{"abc", ""}, "Efectivo"}, {{"5", "1.2.3"}, "Tarjeta"}, {{"6,09", "4"}, nullptr}};
    for (const auto& c : casos) {
        Tactil::Ticket t = nuevo();
        linea(t, "A1", " Pan", 1, 10);
        const cobroTactil::Fin fin =
            cobroTactil::Finaliza_Venta(t, {"Efectivo", "Tarjeta"}, c.textos, cobroTactil::Opciones(), contando());
        if (!c.forma) {
            EXPECT_TRUE(fin.ok) << fin.error.toStdString();
            // 6,09 and 4 make 609 + 400 = 1009 cents.
            EXPECT_EQ(cobroTactil::Reparte_Pagos({"Efectivo", "Tarjeta"}, c.textos, "Efectivo", 2).Entregado, 1009);
            continue;
        }
        EXPECT_FALSE(fin.ok);
        EXPECT_EQ(fin.error, Basico::Texto_No_Numero(QString::fromLatin1(c.forma)));
        EXPECT_TRUE(m_impresos.isEmpty());
        EXPECT_EQ(cabeceras(), QStringList());
    }
}

// Large amounts count in whole cents, with no tolerance that grows with the amount: the change
// of 60000 on 49.999,99 is 10000.01, a ticket of 999.999,99 paid exactly is taken, and the notes
// and coins add a cent only when the coin is a cent.
TEST_F(CobroTest, LosImportesGrandesSeCuentanEnCentimosExactos)
{
    // The last case is one cent short of half a million and must still say so, and "99999,995"
    // rounds up to exactly 100000.00.
    const struct {
        std::vector<QString> filas;
        const char* total;
        const char* rotulo;
        const char* importe;
    } cambios[] = {
        {{"60000"}, "49999.99", "Cambio:", "10000.01"},
        {{"999999.99"}, "999999.99", "Cambio:", "0.00"},
        {{"30000", "30000"}, "60000.00", "Cambio:", "0.00"},
        {{"50000.01"}, "50000.01", "Cambio:", "0.00"},
        {{"99999,995"}, "100000.00", "Cambio:", "0.00"},
        {{"500000"}, "500000.01", "Faltan:", "0.01"},
    };
    for (const auto& c : cambios) {
        const cobroTactil::Cambio r = Calcula_Cambio(c.filas, QString::fromLatin1(c.total), 2);
        EXPECT_EQ(r.Rotulo, QString::fromLatin1(c.rotulo)) << c.total;
        EXPECT_EQ(r.Importe, QString::fromLatin1(c.importe)) << c.total;
    }
    EXPECT_EQ(Centimos("50000.01", 2), 5000001);
    EXPECT_EQ(Centimos("999999.99", 2), 99999999);
    EXPECT_EQ(Centimos("60000.00", 2), 6000000);
    // The coins are in cents: three of 5.00 and one of 0.01 on top of 60000 make 60015.01.
    QString caja = QStringLiteral("60000");
    for (qint64 moneda : {500, 500, 500, 1})
        caja = cobroTactil::Suma_Efectivo(caja, moneda, 2);
    EXPECT_EQ(caja, "60015.01");

    // Through the sale: what is stored is what was handed over.
    Tactil::Ticket t = nuevo();
    linea(t, "A1", " Pan", 1, 49999.99);
    ASSERT_TRUE(cobroTactil::Finaliza_Venta(t, {"Efectivo"}, {"60000"}, cobroTactil::Opciones(), contando()).ok);
    linea(t, "A1", " Pan", 1, 999999.99);
    const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, {"Efectivo"}, {"999999.99"}, cobroTactil::Opciones(), contando());
    ASSERT_TRUE(fin.ok) << fin.error.toStdString();
    // The first row keeps the 60000 handed over, not the 49999.99 due.
    EXPECT_EQ(cabeceras(2025, "Numero, TotalMon1, FPago1, IPago1"),
              (QStringList {"11|49999.99|Efectivo|60000", "12|999999.99|Efectivo|999999.99"}));
    EXPECT_EQ(m_impresos.size(), 2);
}

// Every payment row holds an amount of the money range, from 0: a negative or absurd amount is
// refused with the range's message, nothing printed or saved.
TEST_F(CobroTest, LasFilasDePagoEstanEnElRangoDelDinero)
{
    const std::vector<QString> nombres {"Efectivo", "Tarjeta"};
    // The range is checked after rounding to cents. "-0,001" becomes 0 and passes, while
    // "999.999,995" becomes 1000000.00 and is refused. The message names the row at fault, such as
    // Tarjeta when only the second amount is negative.
    const struct {
        std::vector<QString> textos;
        const char* forma;   // nullptr: the sale goes through
    } casos[] = {
        {{"-4", ""}, "Efectivo"},
        {{"10", "-4"}, "Tarjeta"},
        {{"12345678901234567890", ""}, "Efectivo"},
        {{"1000000", ""}, "Efectivo"},
        {{"999.999,995", ""}, "Efectivo"},
        {{"-0,001", "10"}, nullptr},
        {{"999.999,99", ""}, nullptr},
        {{"0", "10"}, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringList(c.textos.begin(), c.textos.end()).join('|').toStdString());
        m_impresos.clear();
        // Accepted cases leave their tickets stored, so each case is measured against the headers
        // present before it.
        const QStringList antes = cabeceras();
        Tactil::Ticket t = nuevo();
        linea(t, "A1", " Pan", 1, 10);
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, nombres, c.textos, cobroTactil::Opciones(), contando());
        if (!c.forma) {
            EXPECT_TRUE(fin.ok) << fin.error.toStdString();
            EXPECT_EQ(cabeceras().size(), antes.size() + 1);
            continue;
        }
        EXPECT_FALSE(fin.ok);
        EXPECT_EQ(fin.error, Basico::Texto_Fuera_De_Rango(QString::fromLatin1(c.forma), true));
        // The line above follows whatever the shared function returns; this one fixes the wording
        // and the limits the user sees.
        EXPECT_EQ(fin.error, QStringLiteral("«%1» ha de estar entre 0 y 999.999,99.").arg(QString::fromLatin1(c.forma)));
        EXPECT_TRUE(m_impresos.isEmpty());
        EXPECT_EQ(cabeceras(), antes);
    }
}

TEST_F(CobroTest, UnValeSeCanjeaConLaVentaYSoloUnaVez)
{
    // The voucher lies in the previous year's file, so redeeming it writes to a different database
    // from the one that stores the ticket.
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (5, 7, '20240301', 'X', 15, '')"}, "2024.mdb");
    Tactil::Ticket t = nuevo();
    linea(t, "A1", " Pan", 1, 20);
    // The fields are the voucher's ID, the year whose file holds it, its number and its amount.
    // The 15 together with 5 in cash covers the total of 20.
    t.Cobro.Vale = Vales::Vale_Elegido {5, 2024, 7, 15};
    ASSERT_TRUE(cobroTactil::Finaliza_Venta(t, {"Efectivo", "Vale"}, {"5", "15"}, cobroTactil::Opciones(), contando()).ok);
    // FEfecto is the mark of a redeemed voucher: it goes from empty to the date of the sale, and
    // the chosen voucher is taken off the ticket.
    EXPECT_EQ(filas("SELECT FEfecto FROM Vales", "2024.mdb"), QStringList {"20250515"});
    EXPECT_FALSE(t.Cobro.Vale);

    // The same voucher again: nothing saved, the ticket and its payments as they were, no drawer.
    m_cajones = 0;
    linea(t, "A1", " Pan", 1, 20);
    // An earlier payment is put on the ticket so that a refusal can be seen to restore it.
    // Otherwise Efectivo from the failed attempt would be left in the first slot.
    t.Cobro.Pon(1, QStringLiteral("Tarjeta"), 3);
    t.Cobro.Vale = Vales::Vale_Elegido {5, 2024, 7, 15};
    const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, {"Efectivo", "Vale"}, {"5", "15"}, cobroTactil::Opciones(), contando());
    EXPECT_FALSE(fin.ok);
    EXPECT_EQ(fin.error, Tactil::kMsgValeCanjeado.arg(7));
    EXPECT_EQ(cabeceras().size(), 1);
    EXPECT_EQ(t.Num_Lineas, 1);
    EXPECT_EQ(t.Cobro.FPago1, "Tarjeta");
    ASSERT_TRUE(t.Cobro.Vale);
    EXPECT_EQ(m_cajones, 0);
    EXPECT_EQ(readBytes("apertura.ini"), QByteArray(" 0 \r\n"));

    // A voucher of this year's file.
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe) VALUES (9, 8, '20250501', 'X', 15)"}, "2025.mdb");
    // The ticket still has its line from the refused attempt, so none is added. This voucher's
    // FEfecto was never given a value, and it counts as unredeemed just like the empty text of the
    // first one.
    t.Cobro.Vale = Vales::Vale_Elegido {9, 2025, 8, 15};
    ASSERT_TRUE(cobroTactil::Finaliza_Venta(t, {"Efectivo", "Vale"}, {"5", "15"}, cobroTactil::Opciones(), contando()).ok);
    EXPECT_EQ(filas("SELECT FEfecto FROM Vales", "2025.mdb"), QStringList {"20250515"});
}

TEST_F(CobroTest, ElVisorSeLimpiaSoloEnUnPuerto)
{
    // Having no display is a success, so a till without one gets no error.
    EXPECT_TRUE(cobroTactil::Limpia_Visor(QStringLiteral("A")));   // no display
    escribe(QStringLiteral("Visor.txt"), "datos\r\n");
    escribe(QStringLiteral("ConfImpTicketA.ini"), "");
    ConfTicket::Configuracion c = ConfTicket::Carga_Configuracion_Ticket(QStringLiteral("A"));
    // The setting names an ordinary file that exists. Clearing it must fail and leave its contents
    // alone, since writing the blanks would damage the file.
    c.Impresora.Visor = QStringLiteral("Visor.txt^20");
    ASSERT_TRUE(ConfTicket::Graba_Configuracion_Ticket(QStringLiteral("A"), c));
    EXPECT_FALSE(cobroTactil::Limpia_Visor(QStringLiteral("A")));
    EXPECT_EQ(readBytes("Visor.txt"), QByteArray("datos\r\n"));

    const QString salida = m_carpeta.file(QStringLiteral("com1.out"));
    // Sends the port to a file. The setting used next carries a description after the port name,
    // which must not keep the port from being recognised.
    qputenv("VENDARO_PORT_COM1", salida.toLocal8Bit());
    c.Impresora.Visor = QStringLiteral("COM1 (Serie 1)^20");
    ASSERT_TRUE(ConfTicket::Graba_Configuracion_Ticket(QStringLiteral("A"), c));
    EXPECT_TRUE(cobroTactil::Limpia_Visor(QStringLiteral("A")));
    qunsetenv("VENDARO_PORT_COM1");
    // Clearing means writing two lines of five blanks.
    EXPECT_EQ(readBytes("com1.out"), QByteArray("     \r\n     \r\n"));
}

} // namespace

namespace {

// The till's payment by the desk's rules, each row a ticket of one line: refused with the desk's
// message (nothing stored or printed), or stored with the rows as checked.
TEST_F(CobroTest, LasFilasSiguenLasReglasDelEscritorio)
{
    const std::vector<QString> nombres {"Efectivo", "Tarjeta", "Pendiente"};
    // Rows must cover the total to the cent, and Pendiente may hold only what the others leave:
    // 12.10 - 5 = 7.10, so 8 is refused. Two rows of 999999 are each in range but their sum is
    // not. On a return the rows take the sign of the total, so "-5" and "7.10" are stored as -5
    // and -7.1, which make -12.1; giving back 50 for 12.10 is refused.
    const struct {
        double uds, precio;
        std::vector<QString> filas;
        QString mensaje;      // empty: stored
        const char* pagos;    // FPago1|IPago1|FPago2|IPago2 stored; the rows as checked when refused
    } casos[] = {
        {1, 12.10, {"5", "", ""}, Cobro::kMsgCobroBajo, "5||"},
        {1, 12.10, {"5", "", "7.10"}, {}, "Efectivo|5|Pendiente|7.1"},
        {1, 12.10, {"5", "", "8"}, Cobro::kMsgCobroPendiente.arg("8.00", "7.10"), "5||8"},
        {1, 50000.01, {"50000", "", ""}, Cobro::kMsgCobroBajo, "50000||"},
        {1, 50000.01, {"50.000,01", "", ""}, {}, "Efectivo|50000.01||0"},
        {1, 10, {"999999", "999999", ""}, Basico::Texto_Fuera_De_Rango("Total entregado", true), "999999|999999|"},
        {-1, 12.10, {"12.10", "", ""}, {}, "Efectivo|-12.1||0"},
        {-1, 12.10, {"50", "", ""}, Cobro::kMsgCobroDevolucion, "-50||"},
        {-1, 12.10, {"", "", ""}, Cobro::kMsgCobroDevolucion, "||"},
        {-1, 12.10, {"-999999,99", "", ""}, Cobro::kMsgCobroDevolucion, "-999999,99||"},
        {-1, 12.10, {"-5", "7.10", ""}, {}, "Efectivo|-5|Tarjeta|-7.1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringList(c.filas.begin(), c.filas.end()).join(u'|').toStdString());
        // Emptying both tables lets the checks below compare the whole list of headers, with no
        // ticket left from the case before.
        ejecuta({"DELETE FROM GralTicket", "DELETE FROM DetTicket"}, QStringLiteral("2025.mdb"));
        m_impresos.clear();
        Tactil::Ticket t = nuevo();
        // (a part left owed needs a customer of the file)
        t.Cliente = QStringLiteral("García López");
        linea(t, "A1", " Pan", c.uds, c.precio);
        cobroTactil::Opciones o;
        o.Dependiente = QStringLiteral("Ana");
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, nombres, c.filas, o, contando());
        EXPECT_EQ(fin.error, c.mensaje);
        EXPECT_EQ(fin.ok, c.mensaje.isEmpty());
        if (fin.ok) {
            EXPECT_EQ(cabeceras(2025, "FPago1, IPago1, FPago2, IPago2"), QStringList {QString::fromUtf8(c.pagos)});
            EXPECT_EQ(m_impresos.size(), 1);
        } else {
            // A refused sale returns the rows as checked, which can differ from what was typed: 50
            // on a return comes back as -50, while an amount already negative keeps its text.
            EXPECT_EQ(QStringList(fin.Textos.begin(), fin.Textos.end()).join(u'|'), QString::fromUtf8(c.pagos));
            EXPECT_EQ(cabeceras(), QStringList());
            EXPECT_TRUE(m_impresos.isEmpty());
            EXPECT_EQ(t.Num_Lineas, 1);
        }
    }
}

} // namespace

// A ticket printer that stops answering: the printing of the sale ends at the first copy that
// fails, with one message naming what was not printed; the sale stays stored.
TEST_F(CobroTest, UnaImpresoraQueNoRespondeDaUnSoloAviso)
{
    const QString puerto = m_carpeta.file(QStringLiteral("lpt1.prn"));
    // The folder does not exist, so opening this path fails as a port that is gone would.
    const QString muerto = m_carpeta.file(QStringLiteral("sin_carpeta/lpt1.prn"));
    ASSERT_TRUE(platform::writeLines(m_carpeta.file(QStringLiteral("ConfImpTicketA.ini")),
                                     pos_test::TicketFolders::conf(QStringLiteral(" 2 "), QStringLiteral("LPT1"))));
    ASSERT_TRUE(platform::writeLines(m_carpeta.file(QStringLiteral("CarTicketA.ini")), {QStringLiteral(" 32 "), QStringLiteral(" 2 ")}));
    // The message counts what is missing, not what was asked for: with 3 copies and a gift ticket,
    // failing on the second copy leaves 2 of the 3 plus the gift. With 0 copies the gift ticket is
    // still printed, so it alone can be missing.
    const struct {
        const char* caso;
        const char* copias;
        bool regalo;
        int buenas;          // the copies the printer takes before it stops
        const char* faltan;  // as the message names them; nullptr: no message
    } casos[] = {
        {"3 copias y regalo, ninguna", "3", true, 0, "las 3 copias del ticket y el ticket regalo"},
        {"10 copias, ninguna", "10", false, 0, "las 10 copias del ticket"},
        {"1 copia y regalo, ninguna", "1", true, 0, "el ticket y el ticket regalo"},
        {"3 copias y regalo, falla la segunda", "3", true, 1, "2 de las 3 copias del ticket y el ticket regalo"},
        {"3 copias y regalo, falla el regalo", "3", true, 3, "el ticket regalo"},
        {"sin copias, falla el regalo", "0", true, 0, "el ticket regalo"},
        {"2 copias, todas", "2", false, 2, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        int llamadas = 0;
        cobroTactil::Pasos pasos = contando();
        // The printer takes `buenas` copies on its port; then the port is gone.
        pasos.Imprime = [&](Tactil::Ticket& t, double entregado, bool totales, QString* error) {
            // The override lasts for this one call. With buenas = 1 the first call writes to the
            // file and the second already gets the dead path.
            testing_support::EnvOverride lpt1("VENDARO_PORT_LPT1", ++llamadas <= c.buenas ? puerto : muerto);
            return Universal::Envia_Texto_Puerto(Tactil::Texto_Ticket_No_Grafico(t, entregado, totales), error);
        };
        Tactil::Ticket t = nuevo();
        linea(t, "A1", " Pan", 1, 2.5);
        cobroTactil::Opciones o;
        o.Copias = QString::fromLatin1(c.copias);
        o.Regalo = c.regalo;
        o.Dependiente = QStringLiteral("Ana");
        const int antes = int(cabeceras().size());
        platform::MessageScript mensajes;
        // Notices have to be accepted before the sale, which shows its message while it runs; the
        // script keeps the texts for the checks below.
        mensajes.acceptNotices();
        ASSERT_TRUE(cobroTactil::Finaliza_Venta(t, {"Efectivo"}, {"5"}, o, pasos).ok);
        EXPECT_EQ(cabeceras().size(), antes + 1);
        // A copy that failed is not cut. When the second of three copies fails there have been two
        // calls and one good copy, so one cut.
        EXPECT_EQ(m_cortes, std::min(c.buenas, llamadas));
        m_cortes = 0;
        if (!c.faltan) {
            EXPECT_EQ(mensajes.texts(), QStringList());
            continue;
        }
        ASSERT_EQ(mensajes.texts().size(), 1);
        // Start and end are checked separately because the port's own error text stands between
        // them.
        EXPECT_TRUE(mensajes.texts()[0].startsWith(QStringLiteral("No se ha podido imprimir el ticket: ")))
            << mensajes.texts()[0].toStdString();
        EXPECT_TRUE(mensajes.texts()[0].endsWith(QStringLiteral("\nQuedan sin imprimir %1. La venta está guardada.")
                                                     .arg(QString::fromUtf8(c.faltan))))
            << mensajes.texts()[0].toStdString();
        // Nothing more was tried after the first failure.
        EXPECT_EQ(llamadas, c.buenas + 1);
    }
}
