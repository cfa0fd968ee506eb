/*
 * Drives the payment window frmTicket by typing amounts, pressing keys and clicking its buttons,
 * then checks the shared editor state, the displays, the drawer and what was printed or stored.
 * Many tests build the window directly on a prepared sale and a set of editor callbacks that only
 * record or refuse, so the window's own rules show without a real save. Others open the real
 * editor frmUniversal, press its OK and act on the payment window from a ModalAction while that
 * click is still running, then read the year's database. Devices, hooks, clock and editor state
 * are global, so they are set before a window is built and put back afterwards.
 */
#include "documentos_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "dialogs/YesNoMem.h"
#include "documents/Lineas.h"
#include "documents/windows/frmTicket.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/rutas.h"
#include "masters/Clientes_datos.h"
#include "sales/Ticket_Ajustes.h"
#include "sales/Vales_Canje.h"
#include "platform/windows/Grid.h"
#include "platform/geometry.h"
#include "platform/messages.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;

namespace {

// The sale in m_doc is a ticket of 10.00, number 40, series A, payment "Efectivo"; tests alter it
// before building the window. The remaining members record what the window asked of its editor,
// and they last for the whole test, so a test that builds several windows either clears them or
// expects running totals.
class frmTicketTest : public DocumentosTest {
protected:
    void SetUp() override
    {
        // The base comes first: the database helpers used below work on what it prepares.
        DocumentosTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 5, 10), QTime(12, 30)));
        ano(2026);
        // The forms are inserted with the card ahead of cash, so a window that lists cash first
        // has ordered them itself. The rows the tests address by index are then 0 cash, 1 card, 2
        // pending and 3 the voucher, which has no record here.
        ventas("DELETE FROM FPago");
        for (const char* fila : {"('Tarjeta', 'Banco Uno', 0)", "('Efectivo', 'Caja', 0)", "('Pendiente', 'Pendiente', 0)"})
            ventas(QStringLiteral("INSERT INTO FPago (Nombre, Banco, Comision) VALUES %1").arg(QLatin1String(fila)));
        Universal::Dispositivos() = Universal::Dispositivos_Lineas();
        // Both kinds of display text go to one list in the order they arrive, marked "> " when the
        // flag is true and "< " when it is false. The lambda holds this fixture, which is why
        // TearDown replaces the devices.
        Universal::Dispositivos().Imprime_Visor = [this](const QString& t, bool derecha) {
            m_visor << (derecha ? QStringLiteral("> ") : QStringLiteral("< ")) + t;
            return true;
        };
        Basico::boImprimir = true;
        Basico::boDesglosa = false;
        m_doc.Total = QStringLiteral("10.00");
        m_doc.Numero = 40;
        m_doc.Serie = QStringLiteral("A");
        m_doc.Ano = 2026;
        m_doc.Nombre_Form = QStringLiteral("Ticket");
        m_doc.FPago = QStringLiteral("Efectivo");
    }
    void TearDown() override
    {
        // The display hook points into this fixture and must be gone before the fixture is
        // destroyed; otherwise a later window would write to a dead object.
        Universal::Dispositivos() = Universal::Dispositivos_Lineas();
        testing_support::flushDeletes();
        platform::Clock::reset();
        DocumentosTest::TearDown();
    }
    // Builds the callbacks the window uses in place of a real editor. They capture the fixture, so
    // the window must not outlive it. The switches m_graba and m_durante are read when a save
    // happens, not here, and can be changed after the window exists.
    Universal::Editor_Cobro editor()
    {
        Universal::Editor_Cobro ed;
        ed.Pon_Cobro = [this](const QString&, const QString& f) { m_fpago = f; };
        // The number before saving is 40, while the save below reports 41. The two differ on
        // purpose, so a printed 41 proves that the ticket carries the number given by the save.
        ed.Ticket = [] {
            Universal::Documento_Ticket t;
            t.Numero = QStringLiteral("40");
            return t;
        };
        // Counts attempts, not successes: the counter rises before the save is refused or granted.
        // A second entry while the first is still running would therefore show as one more.
        ed.Aceptar = [this](Universal::Resultado_Documento* r) {
            ++m_guardados;
            // Runs in the middle of the save, the moment at which keys and clicks can reach a
            // window that is already busy.
            if (m_durante)
                m_durante();
            // A refused save shows its own message and leaves the result untouched. A test that
            // clears m_graba needs a MessageScript with an answer ready before it accepts.
            if (!m_graba) {
                platform::msgBox(Universal::kMsgDocNoGrabado, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                                 QStringLiteral("Atención"));
                return false;
            }
            r->ok = true;
            r->Numero = 41;
            return true;
        };
        ed.Imprime = [this](const Universal::Documento_Ticket& t, bool totales) {
            m_impresos.push_back(t);
            m_totales.push_back(totales);
            return true;
        };
        ed.Abre_Cajon = [this](const QString&) { ++m_cajones; };
        return ed;
    }
    // Rows are found by object name, which carries the index, so the number is the row's place in
    // the window and not a place in the FPago slots of the editor state.
    static QLineEdit* fila(frmTicket& w, int i) { return control<QLineEdit>(&w, QStringLiteral("txtEntregado(%1)").arg(i)); }
    static QString texto(frmTicket& w, const char* nombre) { return control<QLabel>(&w, nombre)->text(); }

    Universal::Documento_Cobro m_doc;
    QStringList m_visor;
    QString m_fpago;
    int m_guardados = 0;
    int m_cajones = 0;
    bool m_graba = true;
    std::function<void()> m_durante;
    std::vector<Universal::Documento_Ticket> m_impresos;
    std::vector<bool> m_totales;
};

TEST_F(frmTicketTest, AlAbrirElVisorMuestraElTotal)
{
    // The series display also writes a mark into m_visor. Its own list gives the text it received,
    // and the mark gives its place among the lines of the default display.
    QStringList serie;
    Universal::Dispositivos().Imprime_Visor_Serie = [this, &serie](const QString& s, const QString& t) {
        serie << s + u'|' + t;
        m_visor << QStringLiteral("serie");
        return true;
    };
    m_doc.Total = QStringLiteral("12.50");
    frmTicket w(m_doc, editor());
    // The size is asserted first because the comparison takes the first three entries; further
    // ones may follow and are not looked at.
    ASSERT_GE(m_visor.size(), 3);
    // The default display first, then the series' own one.
    EXPECT_EQ(m_visor.mid(0, 3), (QStringList {"> T O T A L : 12.50", "<   ", "serie"}));
    EXPECT_EQ(serie, (QStringList {"A|TOTAL: 12.50"}));
}

TEST_F(frmTicketTest, TicketEnEfectivoConCambio)
{
    frmTicket w(m_doc, editor());
    // Cash first, the voucher row last.
    EXPECT_EQ(w.Nombres(), (std::vector<QString> {"Efectivo", "Tarjeta", "Pendiente", "Vale"}));
    EXPECT_EQ(control<QLabel>(&w, "Label3(0)")->text(), "Efectivo :");
    // Nothing has been handed over yet, so the whole 10.00 is missing and the figure has a red
    // background.
    EXPECT_EQ(texto(w, "Label4"), "Faltan:");
    EXPECT_EQ(texto(w, "lblCambio"), "10.00");
    EXPECT_EQ(control<QLabel>(&w, "lblCambio")->palette().color(QPalette::Window), QColor(255, 0, 0));
    // Rows 800 twips apart.
    EXPECT_EQ(fila(w, 1)->y() - fila(w, 0)->y(), platform::twipsToPixels(800));

    // At exactly the total nothing is missing any more: 10 - 10 = 0.00, and the label already
    // changes from "Faltan:" to "Cambio:".
    fila(w, 0)->setText("10");
    EXPECT_EQ(texto(w, "Label4"), "Cambio:");
    EXPECT_EQ(texto(w, "lblCambio"), "0.00");
    // Drops what the opening and the first amount wrote, so the next comparison covers only the
    // lines sent for 20: the total of 10.00 and the change, 20 - 10 = 10.00.
    m_visor.clear();
    fila(w, 0)->setText("20");
    EXPECT_EQ(texto(w, "lblCambio"), "10.00");
    EXPECT_EQ(control<QLabel>(&w, "lblCambio")->palette().color(QPalette::Window), QColor(128, 128, 255));
    EXPECT_EQ(m_visor, (QStringList {"<      T O T A L : 10.00\r\n     A DEVOLVER: 10.00\r\n", "> T O T A L : 10.00",
                                     "> A DEVOLVER: 10.00"}));

    // The second entry of the list means two copies, which is why two tickets are expected below
    // while the drawer opens just once.
    control<QComboBox>(&w, "cmbCopias")->setCurrentIndex(1);
    click(control<QPushButton>(&w, "cmdOk"));
    EXPECT_TRUE(w.Aceptado());
    EXPECT_EQ(m_guardados, 1);
    EXPECT_EQ(Universal::Estado().FPago[0], "Efectivo");
    // The amount kept is the 20 handed over, not the 10 due; the change is kept separately in the
    // printed ticket.
    EXPECT_FLOAT_EQ(Universal::Estado().IPago[0], 20);
    EXPECT_TRUE(Universal::Estado().FPago[1].isEmpty());
    EXPECT_EQ(m_fpago, "Efectivo");
    ASSERT_EQ(m_impresos.size(), 2u);
    EXPECT_EQ(m_impresos[0].Numero, "41");
    EXPECT_EQ(m_impresos[0].Cobro.lblCambio, "10.00");
    EXPECT_FLOAT_EQ(m_impresos[0].Cobro.Entregado, 20);
    EXPECT_EQ(m_cajones, 1);
}

// Saved with change to hand back, the window stays showing the change: nothing in it acts any
// more, and a key of its own (Escape, Enter, a letter) or its button closes it as accepted,
// never as cancelled; with no change it closes at once.
TEST_F(frmTicketTest, ElCambioSigueHastaQueElCajeroLoCierra)
{
    const struct {
        const char* entregado;
        const char* cierre;   // nullptr: closes with the accept
    } casos[] = {{"20", "Esc"}, {"20", "Enter"}, {"20", "A"}, {"20", "Command7"}, {"10", nullptr}};
    // Each case builds its own window over the same fixture, so the saves add up: five cases give
    // the five expected at the end. A closing key that accepted again would make it more.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.entregado) + " " + (c.cierre ? c.cierre : "-"));
        frmTicket w(m_doc, editor());
        w.show();
        fila(w, 0)->setText(QString::fromLatin1(c.entregado));
        click(control<QPushButton>(&w, "cmdOk"));
        EXPECT_TRUE(w.Aceptado());
        // With 10 for 10 there is no change to show. The window has hidden itself within the
        // click, and no key is sent to it.
        if (!c.cierre) {
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(w.result(), QDialog::Accepted);
            continue;
        }
        ASSERT_TRUE(w.isVisible());
        EXPECT_TRUE(w.Muestra_Cambio());
        EXPECT_EQ(texto(w, "lblCambio"), "10.00");
        // The amounts are locked once saved; a figure altered now would no longer agree with the
        // stored sale or with the change on screen.
        EXPECT_TRUE(fila(w, 0)->isReadOnly());
        // A key whose press another window had (the Enter that closed a message) does nothing.
        testing_support::keyEvent(control<QPushButton>(&w, "Command7"), QEvent::KeyRelease, Qt::Key_Return);
        ASSERT_TRUE(w.isVisible());
        const QByteArray cierre(c.cierre);
        // The accept can leave no widget with the focus; the key then goes to the window itself.
        QWidget* foco = w.focusWidget() ? w.focusWidget() : &w;
        if (cierre == "Esc")
            key(foco, Qt::Key_Escape);
        else if (cierre == "Enter")
            key(foco, Qt::Key_Return, QStringLiteral("\r"));
        else if (cierre == "A")
            key(foco, Qt::Key_A, QStringLiteral("a"));
        else
            click(control<QPushButton>(&w, "Command7"));
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(m_guardados, 5);
}

TEST_F(frmTicketTest, DosFormasGuardanMixto)
{
    // 4 in cash and 6 by card make up the 10.00 exactly. The state keeps one slot for each form
    // used, in row order, with the third empty, while the document's single payment form becomes
    // "Mixto".
    frmTicket w(m_doc, editor());
    fila(w, 0)->setText("4");
    fila(w, 1)->setText("6");
    key(&w, Qt::Key_F6);
    ASSERT_TRUE(w.Aceptado());
    const Universal::Estado_Editor& e = Universal::Estado();
    EXPECT_EQ(e.FPago[0], "Efectivo");
    EXPECT_EQ(e.FPago[1], "Tarjeta");
    EXPECT_FLOAT_EQ(e.IPago[1], 6);
    EXPECT_TRUE(e.FPago[2].isEmpty());
    EXPECT_EQ(m_fpago, "Mixto");
}

TEST_F(frmTicketTest, GrabacionFallidaNoImprimeYLaVentanaSigue)
{
    m_graba = false;
    frmTicket w(m_doc, editor());
    // The gift ticket is ticked as well, so the empty print list covers it along with the normal
    // copies.
    control<QCheckBox>(&w, "chTiketRegalo")->setChecked(true);
    fila(w, 0)->setText("10");
    platform::MessageScript m;
    m.answer(platform::MsgResult::Ok);
    click(control<QPushButton>(&w, "cmdOk"));
    EXPECT_EQ(m.texts(), QStringList {Universal::kMsgDocNoGrabado});
    EXPECT_FALSE(w.Aceptado());
    EXPECT_TRUE(m_impresos.empty());
    EXPECT_EQ(m_cajones, 0);
    // The button must be back after a refusal, since the cashier needs it to try again.
    EXPECT_FALSE(control<QPushButton>(&w, "cmdOk")->isHidden());
}

TEST_F(frmTicketTest, DobleF6GrabaUnaVezYElIntroDelAvisoNoAcepta)
{
    frmTicket w(m_doc, editor());
    // One cent under the 10.00 due, the smallest shortfall: F6 must be refused before the editor
    // is asked to save.
    fila(w, 0)->setText("9.99");
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Ok);
        key(&w, Qt::Key_F6);
        EXPECT_EQ(m.texts(), QStringList {Universal::kMsgCobroBajo});
        // The Enter that closed the message does not accept.
        testing_support::keyEvent(fila(w, 0), QEvent::KeyRelease, Qt::Key_Return);
        EXPECT_EQ(m_guardados, 0);
    }
    fila(w, 0)->setText("10");
    // While the first save is running, F6, Enter and the button are all tried again. If the window
    // did not ignore them, each would enter the save callback once more, which would in turn run
    // this function again. The counts of one save and one ticket show that none got through.
    m_durante = [&w] {
        key(&w, Qt::Key_F6);
        key(fila(w, 0), Qt::Key_Return);
        click(control<QPushButton>(&w, "cmdOk"));
    };
    key(fila(w, 0), Qt::Key_F6);
    EXPECT_TRUE(w.Aceptado());
    EXPECT_EQ(m_guardados, 1);
    EXPECT_EQ(m_impresos.size(), 1u);
}

// Esc closes only what is open innermost: the release of an Esc whose press closed a message or
// a list over the payment window leaves the window open; its own Esc cancels it.
TEST_F(frmTicketTest, ElEscQueCierraUnAvisoOUnaListaNoCierraLaVentana)
{
    frmTicket w(m_doc, editor());
    w.show();
    QCoreApplication::processEvents();
    QLineEdit* efectivo = fila(w, 0);
    efectivo->setText("9.99");
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Ok);
        key(efectivo, Qt::Key_F6);
        EXPECT_EQ(m.texts(), QStringList {Universal::kMsgCobroBajo});
    }
    // The message took the press; the release comes to the row with the focus.
    testing_support::keyEvent(efectivo, QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());

    // The copies list open: Esc closes the list alone.
    auto* copias = control<QComboBox>(&w, "cmbCopias");
    // The focus is placed on the box before its list opens, so that it is the box that gets the
    // release of Esc once the list is gone.
    copias->setFocus();
    copias->showPopup();
    QCoreApplication::processEvents();
    QWidget* lista = QApplication::activePopupWidget();
    ASSERT_NE(lista, nullptr);
    // Press and release are sent apart and to different widgets: the open list takes the press and
    // closes, then the box beneath receives the release. A window that closed on any release of
    // Esc would fail here.
    testing_support::keyEvent(lista->focusWidget() ? lista->focusWidget() : lista, QEvent::KeyPress, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    testing_support::keyEvent(copias, QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(m_guardados, 0);

    key(efectivo, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Aceptado());
    EXPECT_EQ(m_guardados, 0);
}

TEST_F(frmTicketTest, ImportesGuardadosPorNumeroYSerieYFacturaSinOpciones)
{
    // Two invoices share the number 40 and differ in series. Were the series ignored, the 99 by
    // card of series B could turn up in row 1, which is expected empty.
    ejecuta(Basico::Nombre_Base_Ano(2026),
            "INSERT INTO GralFact (Numero, Serie, FPago1, IPago1, FPago2, IPago2) VALUES (40, 'B', 'Tarjeta', 99, NULL, 0)");
    ejecuta(Basico::Nombre_Base_Ano(2026),
            "INSERT INTO GralFact (Numero, Serie, FPago1, IPago1, FPago2, IPago2) VALUES (40, 'A', 'Efectivo', 20, 'Vale', 5)");
    m_doc.Nombre_Form = QStringLiteral("Fact");
    m_doc.Total = QStringLiteral("25.00");
    frmTicket w(m_doc, editor());
    EXPECT_EQ(Universal::Valor(fila(w, 0)->text()), 20);
    EXPECT_TRUE(fila(w, 1)->text().isEmpty());
    EXPECT_EQ(Universal::Valor(fila(w, 3)->text()), 5);
    // The stored 20 in cash and 5 by voucher cover the total of 25.00, so the window opens with
    // nothing missing and can be accepted as it stands.
    EXPECT_EQ(texto(w, "lblCambio"), "0.00");
    // The window is never shown in this test, so isVisible would be false for everything.
    // isVisibleTo tells whether the option itself was hidden.
    for (const char* opcion : {"chimprimir", "cmbCopias", "Label6", "chDesglose", "chTiketRegalo"})
        EXPECT_FALSE(control<QWidget>(&w, opcion)->isVisibleTo(&w)) << opcion;
    click(control<QPushButton>(&w, "cmdOk"));
    EXPECT_TRUE(w.Aceptado());
    EXPECT_TRUE(m_impresos.empty());
}

TEST_F(frmTicketTest, ElEditorCobraUnTicketYLoImprimeConElNumeroGrabado)
{
    ventas("INSERT INTO Arts (cint, CBarras, Concepto, Existencias) VALUES (1, 'A1', 'Pan', 20)");
    // The hooks are global and may hold what an earlier test put there. They are renewed before
    // Instala connects the payment window to the editor.
    Universal::Ganchos() = Universal::Servicios();
    Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
    frmTicket::Instala();
    std::vector<Universal::Documento_Ticket> impresos;
    // The printing function is replaced for the whole process and the previous one is returned. It
    // has to be put back before this test ends, because the replacement writes to a local list.
    const Universal::Impresion_Ticket antes = Universal::Fija_Imprimir_Ticket(
        [&impresos](const Universal::Documento_Ticket& d, bool, QString*) {
            impresos.push_back(d);
            return true;
        });
    Universal::Apertura ap;
    ap.Nombre_Form = QStringLiteral("Ticket");
    ap.Ano = 2026;
    ASSERT_TRUE(frmUniversal::Abre(ap));
    frmUniversal* w = frmUniversal::Instancia();
    ASSERT_TRUE(w);
    auto* g = control<platform::Grid>(w, "Grid");
    g->setRows(2);
    // Three units at 2 give a line of 6, the same figure written in the total box below; the
    // grid's second row stays empty.
    g->setRowTexts(0, {"1", "A1", "Pan", "3", "2", "", "6", "", "21"});
    control<QLineEdit>(w, "txtTotal")->setText("6");
    bool cobrado = false;
    // This has to be in place before the editor's OK is clicked: that click does not return until
    // the payment window closes, so its steps can only run from here. The window is looked up
    // among the visible top-level widgets by its type.
    testing_support::ModalAction ventana_cobro([&cobrado](QWidget*) {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<frmTicket*>(v); t && t->isVisible()) {
                fila(*t, 0)->setText("10");
                click(control<QPushButton>(t, "cmdOk"));
                // Saved: the change of 4 stays shown until the cashier closes it.
                EXPECT_TRUE(t->isVisible());
                EXPECT_TRUE(t->Muestra_Cambio());
                // With 10 for 6 the window stays open on its change, so it must be closed
                // explicitly or the editor's click would go on waiting.
                click(control<QPushButton>(t, "Command7"));
                cobrado = true;
            }
    });
    click(control<QPushButton>(w, "cmdOk"));
    EXPECT_TRUE(cobrado);
    // The number is given by the real save, so it is read back from the database and compared with
    // the printed ticket instead of being written into the test.
    const QString guardado = leeUno(Basico::Nombre_Base_Ano(2026), "SELECT Numero || '|' || FPago1 || '|' || IPago1 FROM GralTicket");
    EXPECT_EQ(guardado.section('|', 1, 1), "Efectivo");
    EXPECT_EQ(Universal::Valor(guardado.section('|', 2, 2)), 10);    // handed over, the total being 6
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(impresos[0].Numero, guardado.section('|', 0, 0));
    EXPECT_EQ(impresos[0].Lineas.size(), 1u);
    EXPECT_EQ(impresos[0].Cobro.lblCambio, "4.00");
    // The line that was sold has left the grid: after a successful save the editor is ready for
    // the next ticket.
    EXPECT_EQ(control<platform::Grid>(w, "Grid")->rows(), 1);

    Universal::Fija_Imprimir_Ticket(antes);
    Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
}

// A new shop ("Cobro total" on, no closing settings file): an invoice whose payment the window
// takes is stored as collected, its "Cobrado" box unticked, and the booking question is not
// asked, the payment saying where the money went.
TEST_F(frmTicketTest, LaFacturaCobradaEnLaVentanaQuedaCobrada)
{
    // The test depends on the settings of a new shop; with a closing settings file present it
    // would be checking something else.
    ASSERT_FALSE(platform::fileExists(Basico::Ruta_Fichero(QStringLiteral("IniCierres.ini"))));
    ventas("INSERT INTO Arts (cint, CBarras, Concepto, Existencias) VALUES (1, 'A1', 'Pan', 20)");
    // The answer to this question is stored in advance, as nothing in the test is there to answer
    // it on screen.
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(QStringLiteral("No se han impreso los datos. ¿Desea imprimirlos ahora?"),
                                          QStringLiteral("Atención"), 2));
    Universal::Ganchos() = Universal::Servicios();
    Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
    frmTicket::Instala();
    int preguntas = 0;
    // Stands in for the booking question and counts how often it is reached. It returns no
    // booking, and the test expects it never to be called.
    Universal::Ganchos_Grabado().Contabiliza = [&preguntas](const QString&, qint32, const QString&, double) {
        ++preguntas;
        return std::optional<Universal::Contabilizacion>();
    };
    Universal::Apertura ap;
    ap.Nombre_Form = QStringLiteral("Fact");
    ap.Ano = 2026;
    ASSERT_TRUE(frmUniversal::Abre(ap));
    frmUniversal* w = frmUniversal::Instancia();
    ASSERT_TRUE(w);
    EXPECT_FALSE(control<QCheckBox>(w, "chCobro")->isChecked());
    auto* g = control<platform::Grid>(w, "Grid");
    g->setRows(2);
    g->setRowTexts(0, {"1", "A1", "Pan", "1", "4.50", "", "4.50", "", "21"});
    control<QCheckBox>(w, "chIvaIncluido")->setChecked(true);
    control<QLineEdit>(w, "txtTotal")->setText("4.50");
    bool cobrado = false;
    testing_support::ModalAction ventana_cobro([&cobrado](QWidget*) {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<frmTicket*>(v); t && t->isVisible()) {
                // The exact amount leaves no change, so the window closes by itself and no closing
                // click is needed, unlike with the ticket above.
                fila(*t, 0)->setText("4.50");
                click(control<QPushButton>(t, "cmdOk"));
                cobrado = true;
            }
    });
    click(control<QPushButton>(w, "cmdOk"));
    EXPECT_TRUE(cobrado);
    EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT Pago || '|' || FPago1 || '|' || IPago1 FROM GralFact"),
              "1Efectivo|Efectivo|4.5");
    EXPECT_EQ(preguntas, 0);
    // The mark that the window took the payment lives in the shared editor state. It must be down
    // after the save, or it would still be set for the next document.
    EXPECT_FALSE(Universal::Estado().Cobro_Tomado);

    Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
}

// The window of a desk document with a final discount (typed with a comma) and a withholding
// asks the payable the save stores, not the total box before the discount, and takes it.
struct Caso_Descuento_Final {
    const char* nombre;
    const char* tipo;
    const char* descuento;
    const char* retencion;
    const char* pide;   // what the window asks and the save stores
};

class frmTicketDescuentoTest : public frmTicketTest, public ::testing::WithParamInterface<Caso_Descuento_Final> {};

TEST_P(frmTicketDescuentoTest, PideLoQueSeGraba)
{
    const Caso_Descuento_Final& c = GetParam();
    ventas("INSERT INTO Arts (cint, CBarras, Concepto, Existencias) VALUES (1, 'A1', 'Pan', 20)");
    ventas("INSERT INTO TDescAbs (Nombre) VALUES ('Promo')");
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(QStringLiteral("No se han impreso los datos. ¿Desea imprimirlos ahora?"),
                                          QStringLiteral("Atención"), 2));
    Universal::Ganchos() = Universal::Servicios();
    Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
    frmTicket::Instala();
    // Returns no booking at once, so that the save can go on without asking; these cases are about
    // the amount alone.
    Universal::Ganchos_Grabado().Contabiliza = [](const QString&, qint32, const QString&, double) {
        return std::optional<Universal::Contabilizacion>();
    };
    Universal::Apertura ap;
    ap.Nombre_Form = QString::fromLatin1(c.tipo);
    ap.Ano = 2026;
    ASSERT_TRUE(frmUniversal::Abre(ap));
    frmUniversal* w = frmUniversal::Instancia();
    ASSERT_TRUE(w);
    auto* g = control<platform::Grid>(w, "Grid");
    g->setRows(2);
    // One unit at 10 with 21 per cent VAT comes to 12.10, the figure from which the final
    // discounts of the cases are taken.
    g->setRowTexts(0, {"1", "A1", "Pan", "1", "10", "", "10", "", "21"});
    control<QLineEdit>(w, "txtPorcRet")->setText(QString::fromLatin1(c.retencion));
    control<QLineEdit>(w, "txtDtoAbs")->setText(QString::fromLatin1(c.descuento));
    // Read before the save, while the box still belongs to this document. It is compared later to
    // make sure the case really distinguishes the box from the payable.
    const QString antes = control<QLineEdit>(w, "txtTotal")->text();
    QString pedido;
    bool cobrado = false;
    testing_support::ModalAction ventana_cobro([&](QWidget*) {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<frmTicket*>(v); t && t->isVisible()) {
                // The figure asked is copied out here because the window is gone by the time the
                // editor's click returns.
                pedido = texto(*t, "lblTotal");
                fila(*t, 0)->setText(QString::fromLatin1(c.pide));
                click(control<QPushButton>(t, "cmdOk"));
                cobrado = true;
            }
    });
    click(control<QPushButton>(w, "cmdOk"));
    EXPECT_TRUE(cobrado);
    // (the total box shows the figure before the discount)
    EXPECT_NE(Universal::Valor(antes), Universal::Valor(QString::fromLatin1(c.pide)));
    EXPECT_EQ(Universal::Valor(pedido), Universal::Valor(QString::fromLatin1(c.pide)));
    const QString tabla = QStringLiteral("Gral") + QString::fromLatin1(c.tipo);
    // Amounts are compared as whole cents, rounded on both sides, so 8.76 is 876 in each and the
    // inexact storage of decimals cannot make them differ.
    EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026), QStringLiteral("SELECT Pago || '|' || FPago1 || '|' || CAST(ROUND(IPago1 * 100) AS INTEGER) "
                                                                    "FROM %1").arg(tabla)),
              QStringLiteral("1Efectivo|Efectivo|%1").arg(std::llround(Universal::Valor(QString::fromLatin1(c.pide)) * 100)));

    Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
}

// From 12.10, a discount of 2.10 leaves 10.00 and one of 2.65 leaves 9.45. In the third case the
// 10.00 holds a base of about 8.26; 15 per cent of it is 1.24, and 10.00 - 1.24 = 8.76. The first
// text of each case becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Documentos, frmTicketDescuentoTest,
                         ::testing::Values(Caso_Descuento_Final {"Factura", "Fact", "2,10", "", "10.00"},
                                           Caso_Descuento_Final {"Albaran", "Alb", "2,65", "", "9.45"},
                                           Caso_Descuento_Final {"FacturaConRetencion", "Fact", "2,10", "15", "8.76"}),
                         [](const ::testing::TestParamInfo<Caso_Descuento_Final>& i) { return std::string(i.param.nombre); });

TEST_F(frmTicketTest, CajonAlMostrarseSoloConElDerechoYUnaVezPorVenta)
{
    ASSERT_TRUE(Ticket::Graba_Apertura(true));
    int abiertos = 0;
    // This is the device itself, reached when the window opens. The drawer callback of the editor,
    // counted in m_cajones, is the other route, used by the sale, and the two are counted apart to
    // tell which one acted.
    Universal::Dispositivos().Abre_Cajon = [&abiertos](const QString& serie, bool, bool) {
        EXPECT_EQ(serie, "A");
        ++abiertos;
        return true;
    };
    struct Caso {
        const char* perfil;
        int esperados;
    };
    // The two profiles differ only in their second and third characters: the first gives no
    // opening, the second gives one. The box is ticked in both, so the profile alone decides.
    for (const Caso& c : {Caso {"11000000000", 0}, Caso {"10100000000", 1}}) {
        SCOPED_TRACE(c.perfil);
        abiertos = 0;
        m_cajones = 0;
        Basico::Perfil_Actual = QString::fromLatin1(c.perfil);
        frmTicket w(m_doc, editor());
        EXPECT_TRUE(control<QCheckBox>(&w, "chCajon")->isChecked());
        // The count is checked straight after construction, before any amount is typed, so the
        // opening cannot come from the sale.
        EXPECT_EQ(abiertos, c.esperados);
        fila(w, 0)->setText("10");
        click(control<QPushButton>(&w, "cmdOk"));
        ASSERT_TRUE(w.Aceptado());
        // Ticked: the sale opens no second time.
        EXPECT_EQ(m_cajones, 0);
    }
    // Cancelled with the box cleared: no opening and the option is not written.
    ASSERT_TRUE(Ticket::Graba_Apertura(false));
    frmTicket w(m_doc, editor());
    key(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.Aceptado());
    EXPECT_EQ(m_cajones, 0);
    // Unlike the drawer counters, this one is not reset in the loop: two sales were accepted
    // there, and the cancelled window adds none.
    EXPECT_EQ(m_guardados, 2);
}

TEST_F(frmTicketTest, ValeElegidoSeCanjeaConLaVentaOSeOlvidaAlCancelar)
{
    int pedidos = 0;
    // Replaces the selection window with a fixed voucher: ID 7, year 2026, number 12, amount 5. It
    // counts the requests, which shows whether a key opened the choice or was merely typed into
    // the row.
    Vales::Instala_Selector_Vale([&pedidos]() -> std::optional<Vales::Vale_Elegido> {
        ++pedidos;
        return Vales::Vale_Elegido {7, 2026, 12, 5};
    });
    {
        frmTicket w(m_doc, editor());
        QLineEdit* vale = fila(w, 3);
        key(vale, Qt::Key_5, "5");
        EXPECT_EQ(pedidos, 1);
        EXPECT_EQ(Universal::Valor(vale->text()), 5);
        EXPECT_EQ(control<QComboBox>(&w, "cmbPago")->currentText(), QString::fromUtf8("Vale Nº: 12"));
        // A second choice replaces the first.
        key(vale, Qt::Key_Space, " ");
        EXPECT_EQ(pedidos, 2);
        ASSERT_EQ(Universal::Estado().Vales.size(), 1u);
        // Cancelling must also empty the chosen vouchers, which are kept in the shared editor
        // state; left there, the voucher would be carried into the next sale.
        key(&w, Qt::Key_Escape);
        EXPECT_TRUE(Universal::Estado().Vales.empty());
    }
    frmTicket w(m_doc, editor());
    EXPECT_TRUE(Universal::Estado().Vales.empty());
    key(fila(w, 3), Qt::Key_5, "5");
    // 5 by voucher and 5 in cash complete the 10.00. The voucher is row 3 of the window but slot 1
    // of the state, as the empty rows between take no slot.
    fila(w, 0)->setText("5");
    click(control<QPushButton>(&w, "cmdOk"));
    ASSERT_TRUE(w.Aceptado());
    EXPECT_EQ(Universal::Estado().FPago[1], "Vale");
    ASSERT_EQ(Universal::Estado().Vales.size(), 1u);
    EXPECT_EQ(Universal::Estado().Vales[0].ID, 7);
    EXPECT_EQ(m_fpago, "Mixto");
    // The selector is global and refers to a counter local to this test, so it is removed before
    // the counter disappears.
    Vales::Instala_Selector_Vale({});
}

TEST_F(frmTicketTest, FlechasMuevenLasFilasPorAlturasDelVisor)
{
    // Nine more forms on top of the three and the voucher row make 13 rows, more than the visible
    // area holds, so the arrows are needed.
    for (int n = 1; n <= 9; ++n)
        ventas(QStringLiteral("INSERT INTO FPago (Nombre, Banco, Comision) VALUES ('Tarjeta %1', 'Banco Uno', 0)").arg(n));
    frmTicket w(m_doc, editor());
    auto* arriba = control<QPushButton>(&w, "cmdFlecha(0)");
    auto* abajo = control<QPushButton>(&w, "cmdFlecha(1)");
    QWidget* visor = control<QWidget>(&w, "Picture1");
    QWidget* panel = control<QWidget>(&w, "Picture2");
    EXPECT_FALSE(arriba->isVisibleTo(&w));
    ASSERT_TRUE(abajo->isVisibleTo(&w));
    EXPECT_GE(visor->height(), platform::twipsToPixels(3 * 800) - 1);
    click(abajo);
    EXPECT_TRUE(arriba->isVisibleTo(&w));
    // One click moves the panel up by the full height of the visible area; a pixel of tolerance
    // covers the conversion from twips.
    EXPECT_NEAR(panel->y(), -visor->height(), 1);
    // Relies on the arrow hiding itself once the last row is in view; an arrow that stayed visible
    // at the end would keep this loop running.
    while (abajo->isVisibleTo(&w))
        click(abajo);
    click(arriba);
    EXPECT_TRUE(abajo->isVisibleTo(&w));
    while (arriba->isVisibleTo(&w))
        click(arriba);
    // The return to the top must be exact. An offset left over from a shorter last step would cut
    // the first row.
    EXPECT_EQ(panel->y(), 0);
}

// A stored copies count with a half ("2.5") rounds to the even number: the box shows 2 and
// the ticket prints twice.
TEST_F(frmTicketTest, CopiasConMitadImprimenLasDelPar)
{
    // Both values are needed: 2.5 to 2 rules out rounding halves up, and 3.5 to 4 rules out
    // rounding them down or cutting the decimals.
    for (const auto& [guardadas, copias] : {std::pair{"2.5", 2}, std::pair{"3.5", 4}}) {
        SCOPED_TRACE(guardadas);
        ASSERT_TRUE(Ticket::Graba_Opciones_Impresion(true, false, QString::fromLatin1(guardadas)));
        m_impresos.clear();
        frmTicket w(m_doc, editor());
        EXPECT_EQ(control<QComboBox>(&w, "cmbCopias")->currentText(), QString::number(copias));
        fila(w, 0)->setText("10");
        click(control<QPushButton>(&w, "cmdOk"));
        ASSERT_TRUE(w.Aceptado());
        EXPECT_EQ(m_impresos.size(), size_t(copias));
    }
}

} // namespace

namespace {

// An owed invoice reopened in the editor and deleted by another till before the payment window
// takes its payment: the save is refused naming the deletion, the invoice is not stored again,
// and the payment window keeps what was typed until it is cancelled, the editor its lines.
TEST_F(frmTicketTest, ElCobroDeUnaFacturaBorradaEntretantoSeRehusa)
{
    ventas("INSERT INTO Arts (cint, CBarras, Concepto, Existencias) VALUES (1, 'A1', 'Pan', 20)");
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(QStringLiteral("No se han impreso los datos. ¿Desea imprimirlos ahora?"),
                                          QStringLiteral("Atención"), 2));
    Universal::Ganchos() = Universal::Servicios();
    Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
    frmTicket::Instala();
    Universal::Ganchos_Grabado().Contabiliza = [](const QString&, qint32, const QString&, double) {
        return std::optional<Universal::Contabilizacion>();
    };
    // The invoice as the desk stored it, all of it owed by a customer of the file.
    {
        Clientes::Cliente c;
        c.pon(QStringLiteral("Codigo"), QStringLiteral("1"));
        c.pon(QStringLiteral("Nombre"), QStringLiteral("Bar Sol"));
        // Success is the empty result here, hence ASSERT_FALSE. The customer has to be on file
        // before the invoice, which is stored as owed by that customer.
        ASSERT_FALSE(Clientes::Graba_Cliente(c, QString()));
        Universal::Documento_Grabar d;
        d.doc.Nombre_Form = QStringLiteral("Fact");
        d.doc.Cliente = QStringLiteral("Bar Sol");
        d.doc.CodCli = QStringLiteral("1");
        d.doc.Fecha = QDate(2026, 5, 10);
        d.doc.Lineas.push_back({QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("Pan"), QStringLiteral("1"),
                                QStringLiteral("4.50"), QString(), QStringLiteral("4.50"), QString(), QStringLiteral("21")});
        d.Total = QStringLiteral("4.50");
        d.Base = d.Total;
        d.Corrector = Universal::Corrector_Tipo(d.doc.Nombre_Form);
        d.Forma_Pago = QStringLiteral("Pendiente");
        d.doc.FPago = {QStringLiteral("Pendiente"), QString(), QString()};
        d.doc.IPago = {4.5, 0, 0};
        const auto r = Universal::Graba_Documento(d);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
    const qint32 numero = leeUno(Basico::Nombre_Base_Ano(2026), "SELECT Numero FROM GralFact").toInt();
    Universal::Apertura ap;
    ap.Nombre_Form = QStringLiteral("Fact");
    ap.ID = numero;
    ap.Ano = 2026;
    ASSERT_TRUE(frmUniversal::Abre(ap));
    frmUniversal* w = frmUniversal::Instancia();
    ASSERT_TRUE(w);
    // Makes sure the editor holds the invoice before it is deleted; otherwise the refusal would be
    // tested on an empty document.
    ASSERT_EQ(control<platform::Grid>(w, "Grid")->textMatrix(0, 1), QStringLiteral("A1"));

    // Another till deletes it from the copy it read.
    {
        // The deletion passes on the Sello of a copy read just now, as another till would, without
        // touching the copy held by the open editor.
        const auto otro = Universal::Lee_Documento(QStringLiteral("Fact"), numero, QString(), 2026, Basico::Moneda_Activa);
        ASSERT_TRUE(otro);
        const auto r = Universal::Borra_Documento(QStringLiteral("Fact"), numero, QString(), 2026, 1, otro->Sello);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    platform::MessageScript m;
    m.answer(platform::MsgResult::Ok);
    QString tecleado, pedido;
    bool sigueAbierta = false;
    testing_support::ModalAction ventana_cobro([&](QWidget*) {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<frmTicket*>(v); t && t->isVisible()) {
                // (what the window asks, handed over in cash)
                pedido = texto(*t, "lblTotal");
                fila(*t, 0)->setText(pedido);
                click(control<QPushButton>(t, "cmdOk"));
                // Both values are taken right after the refused save and before the cancel below,
                // which closes the window and would hide whether it had stayed open with its
                // amount.
                sigueAbierta = t->isVisible() && !t->Aceptado();
                tecleado = fila(*t, 0)->text();
                click(control<QPushButton>(t, "Command7"));
            }
    });
    click(control<QPushButton>(w, "cmdOk"));
    EXPECT_EQ(m.texts(), QStringList {Universal::Mensaje_Eliminado(QStringLiteral("Fact"), numero, QString())});
    EXPECT_TRUE(m.texts().value(0).startsWith(QStringLiteral("La factura %1 se ha eliminado desde que la abrió").arg(numero)));
    EXPECT_TRUE(sigueAbierta);
    EXPECT_FALSE(pedido.isEmpty());
    EXPECT_EQ(tecleado, pedido);
    EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT COUNT(*) FROM GralFact"), QStringLiteral("0"));
    // Stock ends at the 20 it started with, so the refused save took no unit for a sale that was
    // not stored.
    EXPECT_EQ(leeUno("Ventas.mdb", "SELECT Existencias FROM Arts WHERE CBarras = 'A1'"), QStringLiteral("20"));
    EXPECT_EQ(control<platform::Grid>(w, "Grid")->textMatrix(0, 1), QStringLiteral("A1"));

    Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
}

} // namespace

// A sale being saved can no longer be cancelled: meanwhile the button says it closes, and an Esc
// typed then closes the window once the sale is saved (the change was shown as it was typed).
// A save refused leaves the window to cancel, as before.
TEST_F(frmTicketTest, ElEscDuranteLaGrabacionCierraTrasGrabar)
{
    // The total is 10.00 throughout, so 20 leaves change and 10 does not. The last column is the
    // button's text once the save has ended; it is null where the window closes and there is no
    // text to check.
    const struct {
        const char* nombre;
        bool graba;
        const char* entregado;
        bool esc;   // Esc typed while saving
        bool abierta;
        const char* boton;
    } casos[] = {
        {"con cambio y Esc", true, "20", true, false, nullptr},
        {"sin cambio y Esc", true, "10", true, false, nullptr},
        {"con cambio sin Esc", true, "20", false, true, "Cerrar (Esc)"},
        {"rehusada con Esc", false, "20", true, true, "Cancelar (Esc)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        m_graba = c.graba;
        frmTicket w(m_doc, editor());
        w.show();
        // The keys below go to whatever has the keyboard, not to a named widget, so the window
        // must be active and the row focused first.
        testing_support::giveKeyboard(&w);
        fila(w, 0)->setText(QString::fromLatin1(c.entregado));
        fila(w, 0)->setFocus();
        QString durante;
        // Takes the button's text during the save and, where the case says so, types Esc at that
        // moment, before the save is granted or refused.
        m_durante = [&] {
            durante = control<QPushButton>(&w, "Command7")->text();
            if (c.esc)
                testing_support::keyboardKey(Qt::Key_Escape);
        };
        platform::MessageScript m;
        if (!c.graba)
            m.answer(platform::MsgResult::Ok);
        testing_support::keyboardKey(Qt::Key_F6);
        // The function refers to variables of this pass of the loop, so it is dropped before they
        // go out of scope.
        m_durante = nullptr;
        EXPECT_EQ(durante, "Cerrar (Esc)");
        EXPECT_EQ(w.isVisible(), c.abierta);
        // Acceptance follows the save alone. An Esc typed meanwhile may close the window, but it
        // must not turn a stored sale into a cancelled one.
        EXPECT_EQ(w.Aceptado(), c.graba);
        if (c.boton) {
            EXPECT_EQ(control<QPushButton>(&w, "Command7")->text(), c.boton);
        }
        if (!c.graba) {
            EXPECT_EQ(m.texts(), QStringList {Universal::kMsgDocNoGrabado});
        }
    }
}
