/*
 * Drives the touch till window from key pad, scanned codes and buttons through to the grid, the
 * stored tickets and the printed output. Codes and amounts enter through txtVisor, become lines of
 * the one ticket shared by frmTactil, and are read back from the grid labels or, once stored, from
 * the database. The open window, its ticket and the hooks in Tactil::Ganchos are global, so the
 * fixture resets them around each test. Message scripts, modal actions and hooks must be in place
 * before the click that triggers them.
 */
#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/fixtures.h"
#include "common/pty.h"
#include "common/window_driver.h"
#include "dialogs/YesNoMem.h"
#include "foundation/modo_tactil.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "pos/CBarExt.h"
#include "pos/ConfTicket.h"
#include "pos/Tactil_Ganchos.h"
#include "pos/tactil_fixture.h"
#include "pos/windows/frmAlert.h"
#include "pos/windows/frmSelDepTactil.h"
#include "pos/windows/frmTactil.h"
#include "pos/windows/frmTactil_etiqueta.h"

using namespace testing_support;

namespace {

// The question's text is the key under which its answer is remembered, so it must match the
// window's wording exactly.
const QString kPantallaCompleta =
    QStringLiteral("¿Desea que la pantalla táctil oculte la barra de tareas ocupando toda la pantalla?");
const QString kCerrar = QStringLiteral("¿Está seguro de cerrar esta ventana?");

// Helpers that reach the open window by control name, so abre has to come before those that touch
// a control.
class frmTactilTest : public TactilTest {
protected:
    // The base fixture goes first because the article is added to the database it prepares. A
    // remembered answer keeps the full-screen question from interrupting every opening. The screen
    // size is given at 15 units per pixel: 1024 * 15 = 15360 for a window 1024 pixels wide.
    void SetUp() override
    {
        TactilTest::SetUp();
        ejecuta({"INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, ImpVenta, Familia) "
                 "VALUES (20, 'D4', 'Aceite', 2.35, '10', 'Despensa')"});
        ASSERT_TRUE(YesNoMem::Graba_Respuesta(kPantallaCompleta, QStringLiteral("Atención"), 1));
        frmTactil::Fija_Pantalla(QSize(1024 * 15, 768 * 15));
        Tactil::Ganchos() = {};
    }
    // The window is deleted and pending deletions are carried out before the base fixture takes
    // down what it had prepared. Deleting a null pointer does nothing, so tests that have closed
    // the till need no special case.
    void TearDown() override
    {
        delete frmTactil::Abierto();
        flushDeletes();
        frmTactil::Fija_Pantalla(QSize());
        Tactil::Ganchos() = {};
        TactilTest::TearDown();
    }
    // Without a number a new ticket is opened; with one, the stored ticket of series A in 2025.
    // The window is made active because Qt reports no focus widget otherwise, and focoEnVisor
    // depends on it.
    frmTactil* abre(qint32 numero = -1)
    {
        frmTactil* w = frmTactil::Entrar(numero, 2025, QStringLiteral("A"));
        QApplication::setActiveWindow(w);
        return w;
    }
    template <class T = QWidget>
    T* c(const QString& nombre)
    {
        return control<T>(frmTactil::Abierto(), nombre);
    }
    QString celda(int i) { return c<QLabel>(QStringLiteral("Grid(%1)").arg(i))->text(); }
    // The grid is a flat run of labels, six to a row, so cell k of row r is Grid(r * 6 + k): row 1
    // starts at Grid(6). Cells are code, concept, units, price, discount and total.
    QString fila(int r)
    {
        QStringList t;
        for (int k = 0; k < 6; ++k)
            t << celda(r * 6 + k);
        return t.join(u'|');
    }
    bool focoEnVisor() { return QApplication::focusWidget() == c(QStringLiteral("txtVisor")); }
    // Takes digits and "." alone: digits go to the key of the same number and the point to key 10.
    void teclea(const QString& texto)
    {
        for (QChar ch : texto)
            click(c(QStringLiteral("cmdNumero(%1)").arg(ch == u'.' ? 10 : ch.digitValue())));
    }
    // Replaces whatever the box holds and ends with Return. An empty code is allowed and makes a
    // miscellaneous line.
    void escanea(const QString& codigo)
    {
        auto* visor = c<QLineEdit>(QStringLiteral("txtVisor"));
        visor->setText(codigo);
        key(visor, Qt::Key_Return);
    }
    // A reference to the live ticket, not a copy, so changes made through it reach the window's
    // own state.
    static Tactil::Ticket& t() { return frmTactil::Ticket_Tactil(); }
};

TEST_F(frmTactilTest, PantallaDe1024x768TodoALaVista)
{
    QStringList sql;
    for (int i = 1; i <= 25; ++i)
        sql << QStringLiteral("INSERT INTO Familia (nombre) VALUES ('Familia %1')").arg(i, 2, 10, QChar(u'0'));
    ejecuta(sql);
    frmTactil* w = abre();
    EXPECT_EQ(w->geometry().size(), QSize(1024, 768));
    EXPECT_EQ(w->Botones_Familias(), 20);
    EXPECT_EQ(w->Botones_Articulos(), 30);
    // 25 families on 20 buttons leave five for a second page, so the button to move on has to be
    // visible.
    EXPECT_EQ(c<QLabel>(QStringLiteral("lblfamilias"))->text(), "1 a 20");
    EXPECT_EQ(c<QLabel>(QStringLiteral("lblTotFamilias"))->text(), "(25 familias)");
    EXPECT_TRUE(c(QStringLiteral("cmdAvFam(1)"))->isVisible());
    const QRect ventana = w->rect();
    // Hidden, unnamed and Qt's own inner widgets are skipped. Positions are mapped to the window
    // first, since a nested widget's own position is relative to its parent.
    for (QWidget* hijo : w->findChildren<QWidget*>()) {
        if (!hijo->isVisible() || hijo->objectName().isEmpty() || hijo->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect r(hijo->mapTo(w, QPoint(0, 0)), hijo->size());
        EXPECT_TRUE(ventana.contains(r)) << hijo->objectName().toStdString();
    }
    EXPECT_EQ(c<QLabel>(QStringLiteral("lblNumero"))->text(), "11");
    EXPECT_EQ(c<QLabel>(QStringLiteral("lblFecha"))->text(), "15/05/2025");
    EXPECT_EQ(c<QLabel>(QStringLiteral("lblCliente"))->text(), "VENTAS CONTADO");
    EXPECT_TRUE(focoEnVisor());
}

TEST_F(frmTactilTest, BotonesSinSuVentanaDesactivados)
{
    abre();
    for (const char* nombre : {"cmdOk", "Command4", "lblNumero", "cmdCliente", "Command11", "lblNoTactil"})
        EXPECT_FALSE(c(QString::fromLatin1(nombre))->isEnabled()) << nombre;
    // Buttons follow the hooks that are set when the till is entered, so abre is called again
    // after setting two of them. The customer button has no hook yet and stays disabled.
    Tactil::Ganchos().Abre_Cobro = [](Tactil::Ticket&, const Tactil::Datos_Cobro&) { return false; };
    Tactil::Ganchos().Abre_Clasico = [](qint32, int, const QString&) {};
    abre();
    EXPECT_TRUE(c(QStringLiteral("cmdOk"))->isEnabled());
    EXPECT_TRUE(c(QStringLiteral("Command11"))->isEnabled());
    EXPECT_FALSE(c(QStringLiteral("cmdCliente"))->isEnabled());
}

TEST_F(frmTactilTest, CodigoConUnidadesPorElTeclado)
{
    abre();
    // An amount is typed first and the function key then says what it is: Command1 turns the 3
    // into units of the line still to be coded.
    teclea(QStringLiteral("3"));
    EXPECT_TRUE(focoEnVisor());
    click(c(QStringLiteral("Command1")));
    EXPECT_TRUE(focoEnVisor());
    EXPECT_EQ(celda(2), "3");
    c<QLineEdit>(QStringLiteral("txtVisor"))->setText(QStringLiteral("D4"));
    click(c(QStringLiteral("Command3")));
    EXPECT_TRUE(focoEnVisor());
    // 3 x 2.35 = 7.05.
    EXPECT_EQ(fila(0), "D4|  Aceite|3|2.35||7.05");
    EXPECT_EQ(c<QLabel>(QStringLiteral("lblTotTotal"))->text(), "7.05");
    EXPECT_EQ(celda(6 + 2), "1");   // the new line shows one unit
    EXPECT_EQ(c<QLineEdit>(QStringLiteral("txtVisor"))->text(), "");
    // PVP 4.5, then an empty code: a miscellaneous line of that price.
    teclea(QStringLiteral("4.5"));
    click(c(QStringLiteral("Command2")));
    escanea(QString());
    EXPECT_EQ(fila(1), "|  Varios|1|4.50||4.50");
}

TEST_F(frmTactilTest, TablaDeCodigosPorLosControles)
{
    // One article is found by its reference instead of its barcode, and another has a quote in its
    // code, which would break a query that pasted the text in as it is.
    ejecuta({"UPDATE Arts SET Referencia = 'REF-77' WHERE CBarras = 'D4'",
             "INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, ImpVenta) VALUES (22, 'O''7', 'Comilla', 3, '21')"});
    // One scan: what is typed beforehand, the setting in force and the row expected in the grid.
    struct Caso {
        const char* teclas;   // keypad keys before the function key
        const char* funcion;  // Command1 (Uds), Command2 (PVP), Command7 (Dev) or ""
        bool escala;          // external barcodes switched on
        const char* codigo;
        const char* fila;     // the stored line's row
    };
    // The reference yields a line with the article's barcode, D4. A return of 2 gives -2 x 2.35 =
    // -4.70. In 2500120012340, with external barcodes on, digits 4 to 7 give the 0120 of the
    // concept and the next five, 01234, the price 12.34; with them off, the same code is a line
    // without a price.
    const Caso casos[] = {
        {"3", "Command1", false, "D4", "D4|  Aceite|3|2.35||7.05"},
        {"", "", false, "REF-77", "D4|  Aceite|1|2.35||2.35"},
        {"2", "Command7", false, "D4", "D4|  Aceite|-2|2.35||-4.70"},
        {"", "", true, "2500120012340", "2500120012340| Varios nº: 0120|1|12.34||12.34"},
        {"", "", false, "2500120012340", "2500120012340|  Varios|1|||"},
        {"4.5", "Command2", false, "", "|  Varios|1|4.50||4.50"},
        {"", "", false, "O'7", "O'7|  Comilla|1|3.00||3.00"},
    };
    for (const Caso& caso : casos) {
        // The setting is stored before the till is entered again, so each row runs with its own
        // value.
        CBarExt::Valores v;
        v.Activa = caso.escala ? 1 : 0;
        ASSERT_TRUE(CBarExt::Graba_Valores(v));
        {
            // The row before's line is dropped when the till asks.
            platform::MessageScript s;
            if (frmTactil::Abierto() && frmTactil::Ticket_Tactil().Num_Lineas > 0)
                s.answer(platform::MsgResult::Yes);
            abre();
        }
        teclea(QString::fromLatin1(caso.teclas));
        if (*caso.funcion)
            click(c(QString::fromLatin1(caso.funcion)));
        c<QLineEdit>(QStringLiteral("txtVisor"))->setText(QString::fromUtf8(caso.codigo));
        click(c(QStringLiteral("Command3")));
        EXPECT_EQ(fila(0), QString::fromUtf8(caso.fila)) << caso.codigo;
        EXPECT_TRUE(focoEnVisor()) << caso.codigo;
        EXPECT_EQ(c<QLineEdit>(QStringLiteral("txtVisor"))->text(), "") << caso.codigo;
    }
}

TEST_F(frmTactilTest, VeinteLineasEnOchoFilasConFlechas)
{
    abre();
    for (int i = 0; i < 20; ++i)
        escanea(QStringLiteral("D4"));
    // 20 lines and the new one make 21, of which 8 are visible. The view follows the new line, so
    // there is something above it and nothing below.
    EXPECT_EQ(t().Filas_Visibles, 8);
    EXPECT_TRUE(c(QStringLiteral("cmdFlecha(0)"))->isVisible());
    EXPECT_FALSE(c(QStringLiteral("cmdFlecha(1)"))->isVisible());
    EXPECT_EQ(celda(7 * 6 + 2), "1");   // the new line in the bottom row
    EXPECT_EQ(celda(7 * 6), "");
    click(c(QStringLiteral("cmdFlecha(0)")));
    EXPECT_TRUE(focoEnVisor());
    EXPECT_TRUE(c(QStringLiteral("cmdFlecha(1)"))->isVisible());
    EXPECT_EQ(celda(7 * 6), "D4");
    click(c(QStringLiteral("cmdFlecha(1)")));
    EXPECT_FALSE(c(QStringLiteral("cmdFlecha(1)"))->isVisible());
    // Paged off, a key brings the current line back first.
    for (int i = 0; i < 13; ++i)
        click(c(QStringLiteral("cmdFlecha(0)")));
    EXPECT_FALSE(c(QStringLiteral("cmdFlecha(0)"))->isVisible());
    teclea(QStringLiteral("2"));
    click(c(QStringLiteral("Command1")));
    EXPECT_EQ(celda(7 * 6 + 2), "2");
}

// The window keeps its connection to the articles: a change of the file is read at the next
// scan, and a file put in its place (a restore) is opened again.
TEST_F(frmTactilTest, ElCodigoLeeElFicheroDeArticulosActual)
{
    abre();
    escanea(QStringLiteral("D4"));
    EXPECT_EQ(fila(0), "D4|  Aceite|1|2.35||2.35");
    const QString ventas = m_carpeta.file(QStringLiteral("Ventas.mdb"));
    // Each case alters the articles between two scans and gives the row that the second scan must
    // add.
    const struct {
        const char* caso;
        std::function<void()> cambia;
        const char* linea;
    } casos[] = {
        {"el mismo fichero cambiado",
         [&] { ejecuta({"UPDATE Arts SET Concepto = 'Aceite de oliva' WHERE CBarras = 'D4'"}); },
         "D4|  Aceite de oliva|1|2.35||2.35"},
        {"otro fichero en su lugar",
         [&] {
             const QString otro = m_carpeta.file(QStringLiteral("otro.mdb"));
             // The copy is changed while apart and then takes the place of the original. The
             // original is removed first because QFile::rename doesn't overwrite an existing file.
             ASSERT_TRUE(platform::Database::open(ventas)->backupTo(otro));
             ASSERT_TRUE(platform::Database::open(otro)->execute(
                 QStringLiteral("UPDATE Arts SET Concepto = 'Aceite restaurado' WHERE CBarras = 'D4'")));
             ASSERT_TRUE(QFile::remove(ventas));
             ASSERT_TRUE(QFile::rename(otro, ventas));
         },
         "D4|  Aceite restaurado|1|2.35||2.35"},
    };
    // Row 0 holds the scan made before the changes, and each case adds one row below.
    int linea = 1;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        caso.cambia();
        escanea(QStringLiteral("D4"));
        EXPECT_EQ(fila(linea++), QString::fromLatin1(caso.linea));
    }
}

TEST_F(frmTactilTest, TocarUnaFilaOfreceBorrarla)
{
    abre();
    escanea(QStringLiteral("D4"));
    escanea(QStringLiteral("A1"));
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::No);
        // Any cell stands for its row: Grid(1) is the concept of row 0.
        click(c(QStringLiteral("Grid(1)")));
        ASSERT_EQ(s.texts(), QStringList {"¿Desea eliminar la fila seleccionada?"});
        EXPECT_EQ(s.shown()[0].kind, platform::MsgKind::TouchAlert);
    }
    // Lines count from 1, so the row that was tapped is current even though it was not deleted.
    EXPECT_EQ(t().Linea_Actual, 1);
    EXPECT_TRUE(focoEnVisor());
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Yes);
        click(c(QStringLiteral("Grid(0)")));
        EXPECT_EQ(s.texts().size(), 1);
    }
    // The line below moves up into the gap and the total drops to its price.
    EXPECT_EQ(fila(0), "A1|  Pan|1|2.50||2.50");
    EXPECT_EQ(c<QLabel>(QStringLiteral("lblTotTotal"))->text(), "2.50");
    // Under the last line: no question.
    click(c(QStringLiteral("Grid(30)")));
    EXPECT_EQ(t().Linea_Actual, 2);
}

TEST_F(frmTactilTest, NueveVendedoresEnElSelector)
{
    QStringList sql;
    for (int i = 1; i <= 9; ++i)
        sql << QStringLiteral("INSERT INTO Vendedores (Nombre) VALUES ('Vendedor %1')").arg(i);
    ejecuta(sql);
    // Set before the till opens, so that the selector starts with this name at the top.
    Basico::Vendedor_Actual = QStringLiteral("Vendedor 1");
    abre();
    ModalAction elige([](QWidget* d) {
        EXPECT_EQ(d->objectName(), "frmSelDepTactil");
        EXPECT_EQ(control<QLabel>(d, QStringLiteral("lblDependiente(1)"))->text(), "Vendedor 1");
        EXPECT_FALSE(control(d, QStringLiteral("cmdFlecha(0)"))->isVisible());
        EXPECT_TRUE(control(d, QStringLiteral("cmdFlecha(1)"))->isVisible());
        EXPECT_EQ(control<QLabel>(d, QStringLiteral("lblDependiente(6)"))->text(), "Vendedor 6");
        // Six names fit, so three steps move the view from 1-6 to 4-9. That puts 9 in the last
        // label and 5 in the second, the one chosen here.
        for (int i = 0; i < 3; ++i)
            click(control(d, QStringLiteral("cmdFlecha(1)")));
        EXPECT_FALSE(control(d, QStringLiteral("cmdFlecha(1)"))->isVisible());
        EXPECT_TRUE(control(d, QStringLiteral("cmdFlecha(0)"))->isVisible());
        EXPECT_EQ(control<QLabel>(d, QStringLiteral("lblDependiente(6)"))->text(), "Vendedor 9");
        click(control(d, QStringLiteral("lblDependiente(2)")));
    });
    click(c(QStringLiteral("cmdEmpleado")));
    EXPECT_TRUE(elige.ran());
    EXPECT_EQ(c<QLabel>(QStringLiteral("lblDependiente"))->text(), "Vendedor 5");
    EXPECT_EQ(t().Dependiente, "Vendedor 5");
}

TEST_F(frmTactilTest, SinDerechoDiezNoSeCobraNiBorraUnTicketCobrado)
{
    bool cobro = false;
    // Stands in for the payment window: it notes that it was called, checks the total it was
    // handed and reports that nothing was paid.
    Tactil::Ganchos().Abre_Cobro = [&](Tactil::Ticket&, const Tactil::Datos_Cobro& d) {
        cobro = true;
        EXPECT_EQ(d.Total, "2.50");
        return false;
    };
    // The stored, paid ticket is built directly in the shared state, without the window. Adding a
    // payment for the full 2.50 is what makes it count as paid.
    Tactil::Ticket& m = t();
    m = Tactil::Ticket();
    m.Serie = QStringLiteral("A");
    Tactil::Restaura(m);
    linea(m, "A1", "Pan", 1, 2.5);
    m.Cobro.Pon(1, QStringLiteral("Efectivo"), 2.5);
    ASSERT_TRUE(Tactil::Graba_Ticket(m, QStringLiteral("Efectivo"), 0).ok);
    // Just the tenth position is 0, the right that both charging and deleting a paid ticket ask
    // for.
    Basico::Perfil_Actual = QStringLiteral("11111111101");
    abre(11);
    ASSERT_EQ(t().ID, 11);
    EXPECT_TRUE(c(QStringLiteral("butEliminar"))->isVisible());
    EXPECT_FALSE(c(QStringLiteral("cmdEspera"))->isVisible());
    {
        platform::MessageScript s;
        // One answer for each of the two refusals expected.
        s.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
        click(c(QStringLiteral("cmdOk")));
        click(c(QStringLiteral("butEliminar")));
        EXPECT_EQ(s.texts(), (QStringList {Tactil::kMsgSinPermiso, Tactil::kMsgSinPermiso}));
    }
    EXPECT_FALSE(cobro);
    EXPECT_TRUE(focoEnVisor());
    EXPECT_EQ(cabeceras().size(), 1);
    // With the right, the payment window gets the ticket.
    Basico::Perfil_Actual.clear();
    click(c(QStringLiteral("cmdOk")));
    EXPECT_TRUE(cobro);
}

// The print button asks whether to save first, for stored tickets too. A stored ticket changed
// on screen prints nothing unsaved: "No" leaves the paper and the file as they were, "Sí"
// stores the change and prints it; with "No" remembered the user is told why.
TEST_F(frmTactilTest, ImprimirUnTicketGrabadoConCambiosNoImprimeSinGrabar)
{
    ConfTicket::Configuracion conf = ConfTicket::Carga_Configuracion_Ticket(QStringLiteral("A"));
    conf.Impresora.Opcion = 2;
    conf.Impresora.Impresora = QStringLiteral("LPT1 (Paralelo)");
    conf.Impresora.Caracteres = 32;
    ASSERT_TRUE(ConfTicket::Graba_Configuracion_Ticket(QStringLiteral("A"), conf));
    const QString salida = m_carpeta.file(QStringLiteral("lpt1.out"));
    qputenv("VENDARO_PORT_LPT1", salida.toLocal8Bit());
    // Counts the printed article lines by their concept. It gives 0 while there is no output, and
    // it grows because each print is added to the earlier ones.
    const auto impresos = [&salida] {
        QFile f(salida);
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count("Aceite")) : 0;
    };
    // Presses print and answers the question with the given button: Command1 is "No" and Command2
    // is "Sí". The check of ran fails if the question never came up.
    const auto imprime = [this](const char* boton) {
        ModalAction pregunta([boton](QWidget* d) {
            EXPECT_EQ(control<QLabel>(d, "Label1")->text(),
                      "No grabó el presente documento. ¿Desea grabarlo antes de imprimirlo?");
            click(control<QPushButton>(d, boton));
        });
        click(c(QStringLiteral("cmdImprimir")));
        EXPECT_TRUE(pregunta.ran()) << boton;
    };
    abre();
    escanea(QStringLiteral("D4"));
    // Putting the ticket on hold stores it, as number 11, so it can be opened again as a stored
    // ticket.
    click(c(QStringLiteral("cmdEspera")));
    ASSERT_EQ(lineas().size(), 1);
    abre(11);
    ASSERT_EQ(t().ID, 11);
    ASSERT_TRUE(c(QStringLiteral("cmdImprimir"))->isVisible());
    imprime("Command1");   // as stored: "No" prints it as it is
    EXPECT_EQ(impresos(), 1);

    escanea(QStringLiteral("D4"));
    imprime("Command1");
    EXPECT_EQ(impresos(), 1) << "a changed ticket is not printed unsaved";
    EXPECT_EQ(lineas().size(), 1);
    EXPECT_EQ(fila(1), "D4|  Aceite|1|2.35||2.35") << "the change stays on screen";

    imprime("Command2");
    EXPECT_EQ(lineas().size(), 2);
    // The ticket now prints two lines: 1 from the first print + 2 = 3.
    EXPECT_EQ(impresos(), 3);

    // Answer 2 is a remembered "No". The question no longer appears, so without a notice the user
    // would see the button do nothing.
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(QStringLiteral("No grabó el presente documento. ¿Desea grabarlo antes de imprimirlo?"),
                                          QStringLiteral("Atención"), 2));
    escanea(QStringLiteral("D4"));
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        click(c(QStringLiteral("cmdImprimir")));
        EXPECT_EQ(s.texts(), QStringList {"El documento tiene cambios sin grabar. Grábelo antes de imprimirlo."});
    }
    EXPECT_EQ(impresos(), 3);
    EXPECT_EQ(lineas().size(), 2);
    qunsetenv("VENDARO_PORT_LPT1");
}

// A ticket never stored is printed only once stored: "No" prints and stores nothing, "Sí"
// stores it and prints the number it was stored under.
TEST_F(frmTactilTest, ImprimirUnTicketNuevoSoloLoImprimeGrabado)
{
    ConfTicket::Configuracion conf = ConfTicket::Carga_Configuracion_Ticket(QStringLiteral("A"));
    conf.Impresora.Opcion = 2;
    conf.Impresora.Impresora = QStringLiteral("LPT1 (Paralelo)");
    conf.Impresora.Caracteres = 32;
    ASSERT_TRUE(ConfTicket::Graba_Configuracion_Ticket(QStringLiteral("A"), conf));
    const QString salida = m_carpeta.file(QStringLiteral("lpt1.out"));
    testing_support::EnvOverride lpt1("VENDARO_PORT_LPT1", salida);
    // Same steps as in the test above: the action must wait for the question before the button is
    // pressed.
    const auto imprime = [this](const char* boton) {
        ModalAction pregunta([boton](QWidget* d) {
            EXPECT_EQ(control<QLabel>(d, "Label1")->text(),
                      "No grabó el presente documento. ¿Desea grabarlo antes de imprimirlo?");
            click(control<QPushButton>(d, boton));
        });
        click(c(QStringLiteral("cmdImprimir")));
        EXPECT_TRUE(pregunta.ran()) << boton;
    };
    abre();
    escanea(QStringLiteral("D4"));
    // An ID of -1 marks a ticket that has never been stored.
    ASSERT_EQ(t().ID, -1);
    imprime("Command1");   // No
    EXPECT_FALSE(QFile::exists(salida));
    EXPECT_EQ(lineas().size(), 0);
    EXPECT_EQ(t().Num_Lineas, 1) << "the ticket stays on the till";

    imprime("Command2");   // Sí
    ASSERT_EQ(lineas().size(), 1);
    // The number is the first field of the stored line, so the check follows whatever number was
    // given on saving.
    const QString numero = lineas().front().section(u'|', 0, 0);
    // Runs of spaces and line breaks are reduced to one space, so the comparison doesn't depend on
    // the printed alignment.
    const QString impreso = QString::fromLatin1(testing_support::readFile(salida)).simplified();
    EXPECT_TRUE(impreso.contains(QStringLiteral("N. Ticket: %1 A").arg(numero))) << impreso.toStdString();
}

TEST_F(frmTactilTest, EsperaSinLineasAvisaEnLaAlertaTactil)
{
    abre();
    platform::MessageScript s;
    s.answer(platform::MsgResult::Ok);
    click(c(QStringLiteral("cmdEspera")));
    // ASSERT, because the following lines take the first message shown and need it to exist.
    ASSERT_EQ(s.texts(), QStringList {"Se ha de introducir algún artículo."});
    EXPECT_EQ(s.shown()[0].kind, platform::MsgKind::TouchAlert);
    EXPECT_EQ(s.shown()[0].buttons, platform::MsgButtons::Ok);
}

TEST_F(frmTactilTest, EsperaGuardaYEmpiezaOtro)
{
    abre();
    escanea(QStringLiteral("D4"));
    click(c(QStringLiteral("cmdEspera")));
    EXPECT_EQ(cabeceras().value(0), "11|A|VENTAS CONTADO|2.35|1||0");
    // The held ticket took number 11, so the screen offers the next one. The new ticket is an
    // empty row with one unit waiting.
    EXPECT_EQ(c<QLabel>(QStringLiteral("lblNumero"))->text(), "12");
    EXPECT_EQ(fila(0), "||1|||");
}

TEST_F(frmTactilTest, EsperaFallidaLoDiceYConservaElTicket)
{
    abre();
    escanea(QStringLiteral("D4"));
    // Without its table of lines, the ticket can't be saved in the year's database. The till must
    // keep both the line and the unsaved ID, so that nothing typed is lost.
    ejecuta({"DROP TABLE DetTicket"}, QStringLiteral("2025.mdb"));
    platform::MessageScript s;
    s.answer(platform::MsgResult::Ok);
    click(c(QStringLiteral("cmdEspera")));
    EXPECT_EQ(s.texts(), QStringList {Tactil::kMsgNoGrabado});
    EXPECT_EQ(fila(0), "D4|  Aceite|1|2.35||2.35");
    EXPECT_EQ(t().ID, -1);
}

// Closing asks only for a ticket with lines never stored or changed since: an empty ticket, and a
// stored one shown as stored, close unasked. "No" keeps the till open.
TEST_F(frmTactilTest, PreguntaAlCerrar)
{
    const struct {
        const char* caso;
        const char* escaneado;   // a line scanned first (nullptr: none)
        bool guardado;           // stored, then shown again
        const char* despues;     // scanned after it was shown again
        bool pregunta;
    } casos[] = {
        {"vacío", nullptr, false, nullptr, false},
        {"con una línea", "D4", false, nullptr, true},
        {"guardado sin cambios", "D4", true, nullptr, false},
        {"guardado y cambiado", "D4", true, "D4", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        abre();
        // A QPointer turns null when its window is destroyed, so it shows whether the till really
        // closed.
        QPointer<frmTactil> w = frmTactil::Abierto();
        if (caso.escaneado)
            escanea(QString::fromLatin1(caso.escaneado));
        if (caso.guardado) {
            click(c(QStringLiteral("cmdEspera")));
            // Brings the ticket just put on hold back to the screen, now with its stored ID.
            click(c(QStringLiteral("cmdTicket(0)")));
            ASSERT_NE(t().ID, -1);
        }
        if (caso.despues)
            escanea(QString::fromLatin1(caso.despues));
        if (caso.pregunta) {
            platform::MessageScript s;
            s.answer(platform::MsgResult::No);
            click(c(QStringLiteral("cmdCancel")));
            EXPECT_EQ(s.texts(), QStringList {kCerrar});
            // Pending deletions run first; otherwise a window already marked for deletion would
            // still look open.
            flushDeletes();
            ASSERT_TRUE(w);
            EXPECT_TRUE(w->isVisible());
        }
        {
            platform::MessageScript s;
            if (caso.pregunta)
                s.answer(platform::MsgResult::Yes);
            click(c(QStringLiteral("cmdCancel")));
            // For the cases without a question the script holds no answer, and the empty list
            // proves that nothing was asked.
            EXPECT_EQ(s.texts(), caso.pregunta ? QStringList {kCerrar} : QStringList {});
        }
        flushDeletes();
        EXPECT_TRUE(w.isNull());
    }
}

TEST_F(frmTactilTest, DejarElModoTactilPreguntaPrimero)
{
    QList<qint32> abiertos;
    // Keeps the number handed to the classic window, which shows both whether it was opened and
    // with which ticket.
    Tactil::Ganchos().Abre_Clasico = [&](qint32 n, int, const QString&) { abiertos << n; };
    abre();
    escanea(QStringLiteral("D4"));
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::No);
        click(c(QStringLiteral("Command11")));
        EXPECT_EQ(s.texts(), QStringList {kCerrar});
    }
    // "No": nothing saved, written or opened.
    EXPECT_TRUE(cabeceras().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_carpeta.file(QStringLiteral("Modo_Tactil.ini"))));
    EXPECT_TRUE(abiertos.isEmpty());
    ASSERT_TRUE(frmTactil::Abierto());
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Yes);
        click(c(QStringLiteral("Command11")));
    }
    flushDeletes();
    EXPECT_EQ(cabeceras().value(0), "11|A|VENTAS CONTADO|2.35|1||0");
    EXPECT_TRUE(Basico::Modo_Clasico());
    // "Sí" stores the ticket first, so the classic window can be opened on its number, 11.
    EXPECT_EQ(abiertos, QList<qint32> {11});
    EXPECT_FALSE(frmTactil::Abierto());
}

TEST_F(frmTactilTest, ElegirSerieRecargaEnElActo)
{
    ejecuta({"INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 1)",
             "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Ticket', 40, 'B')"});
    abre();
    auto* serie = c<QComboBox>(QStringLiteral("cmbSerie"));
    ASSERT_TRUE(serie->isVisible());
    EXPECT_EQ(serie->currentText(), "A");
    serie->setCurrentIndex(1);
    // In Qt, setCurrentIndex doesn't emit activated, which is kept for a user's choice, so the
    // signal is sent by hand after the index has changed.
    emit serie->activated(1);
    EXPECT_EQ(t().Serie, "B");
    // The counter holds the last number used: 40 in series B makes the next ticket 41.
    EXPECT_EQ(c<QLabel>(QStringLiteral("lblNumero"))->text(), "41");
}

TEST_F(frmTactilTest, ArticuloDelPanel)
{
    // The family has the name stored in article D4, which is why the panel shows that article and
    // leaves the second button hidden.
    ejecuta({"INSERT INTO Familia (nombre) VALUES ('Despensa')"});
    abre();
    EXPECT_FALSE(c(QStringLiteral("cmdFamilia(1)"))->isEnabled());   // the chosen family
    EXPECT_EQ(c<QPushButton>(QStringLiteral("cmdFamilia(1)"))->text(), "Despensa");
    ASSERT_TRUE(c(QStringLiteral("cmdArticulo(1)"))->isVisible());
    EXPECT_FALSE(c(QStringLiteral("cmdArticulo(2)"))->isVisible());
    click(c(QStringLiteral("cmdArticulo(1)")));
    EXPECT_TRUE(focoEnVisor());
    EXPECT_EQ(fila(0), "D4|  Aceite|1|2.35||2.35");
}

TEST(frmAlertTest, SiNoIntroYEscape)
{
    struct Caso { platform::MsgButtons botones; std::function<void(QWidget*)> accion; platform::MsgResult esperado; };
    // Both helpers return an action to run later, so they capture their argument by value; a
    // reference would outlive the call.
    const auto pulsa = [](const char* nombre) { return [nombre](QWidget* d) { click(control(d, QString::fromLatin1(nombre))); }; };
    const auto tecla = [](int k) { return [k](QWidget* d) { key(d, k); }; };
    // Command7 is "No" when there is a choice and the accepting button when there is none. Escape
    // counts as "No", and Return as "Yes" or Ok depending on the buttons.
    const std::vector<Caso> casos {
        {platform::MsgButtons::YesNo, pulsa("cmdOk"), platform::MsgResult::Yes},
        {platform::MsgButtons::YesNo, pulsa("Command7"), platform::MsgResult::No},
        {platform::MsgButtons::YesNo, tecla(Qt::Key_Escape), platform::MsgResult::No},
        {platform::MsgButtons::YesNo, tecla(Qt::Key_Return), platform::MsgResult::Yes},
        {platform::MsgButtons::Ok, tecla(Qt::Key_Return), platform::MsgResult::Ok},
        {platform::MsgButtons::Ok, pulsa("Command7"), platform::MsgResult::Ok},
    };
    for (const Caso& caso : casos) {
        // Muestra returns once the alert is closed, so the checks and the answer are prepared
        // before calling it.
        ModalAction a([&](QWidget* d) {
            EXPECT_EQ(d->objectName(), "frmAlert");
            EXPECT_EQ(control<QLabel>(d, QStringLiteral("Label1"))->text(), "¿Desea eliminar el ticket actual?");
            EXPECT_EQ(control(d, QStringLiteral("cmdOk"))->isVisibleTo(d), caso.botones == platform::MsgButtons::YesNo);
            EXPECT_TRUE(control(d, QStringLiteral("Command7"))->isVisibleTo(d));
            caso.accion(d);
        });
        EXPECT_EQ(frmAlert::Muestra(QStringLiteral("¿Desea eliminar el ticket actual?"), caso.botones, nullptr), caso.esperado);
        EXPECT_TRUE(a.ran());
    }
}

TEST(frmAlertTest, AlertRespondeSeisOSiete)
{
    platform::MessageScript s;
    s.answer(platform::MsgResult::Yes).answer(platform::MsgResult::No);
    // Callers of Alert get a plain number instead of a MsgResult: 6 for yes and 7 for no.
    EXPECT_EQ(frmAlert::Alert(QStringLiteral("¿Uno?"), true), 6);
    EXPECT_EQ(frmAlert::Alert(QStringLiteral("¿Dos?"), true), 7);
}

// At 1024 x 768 the column heads show whole ("Prec. Unit.", not "rec. Unit.") and a 13-digit code
// keeps its first digit: each is drawn in a letter that fits its cell.
TEST_F(frmTactilTest, CabecerasYCodigosEnteros)
{
    ejecuta({"INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, ImpVenta) "
             "VALUES (21, '8412345678905', 'Aceite de oliva', 4.5, '10')"});
    abre();
    escanea(QStringLiteral("8412345678905"));
    ASSERT_EQ(celda(0), "8412345678905");
    // Measures the text in the letter really used for drawing and leaves 4 pixels spare inside the
    // label.
    const auto cabe = [](EtiquetaTactil* l) {
        return QFontMetrics(l->Letra_Ajustada()).horizontalAdvance(l->text()) <= l->contentsRect().width() - 4;
    };
    for (const char* cabecera : {"lblCodigo", "lblConcepto", "lblUds", "lblPrecio", "lblDto", "lblTotal"}) {
        auto* l = c<EtiquetaTactil>(QString::fromLatin1(cabecera));
        ASSERT_TRUE(l);
        EXPECT_TRUE(cabe(l)) << cabecera;
    }
    EXPECT_EQ(c<QLabel>(QStringLiteral("lblPrecio"))->text(), "Prec. Unit.");
    auto* codigo = c<EtiquetaTactil>(QStringLiteral("Grid(0)"));
    EXPECT_TRUE(cabe(codigo));
    // The label's own font stays as it was; a smaller fitted letter proves that the 13 digits fit
    // because they were reduced.
    EXPECT_LT(codigo->Letra_Ajustada().pointSizeF(), codigo->font().pointSizeF());
}

} // namespace
