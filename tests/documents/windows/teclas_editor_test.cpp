// A key that closes a window over the desk editor acts in that window alone: each key pressed
// and released as the keyboard gives them, the editor below stays as it was.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "cash/dias_tienda_fixture.h"
#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "documents/editor_ticket.h"
#include "documents/windows/frmTicket.h"
#include "documents/Pasar.h"
#include "documents/windows/frmUniversal.h"
#include "masters/Arts_Graba.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "masters/windows/frmArts.h"
#include "masters/windows/frmLocArts.h"
#include "masters/windows/frmLocClientes.h"
#include "masters/windows/frmLocProveedores.h"
#include "platform/windows/Grid.h"

using testing_support::click;
using testing_support::control;
using testing_support::giveKeyboard;
using testing_support::keyboardEvent;
using testing_support::keyboardKey;
using testing_support::ModalAction;

namespace {

QStringList lineas(platform::Grid* g)
{
    QStringList out;
    for (int r = 0; r < g->rows(); ++r) {
        QStringList celdas;
        for (int c = 0; c < g->cols(); ++c)
            celdas << g->textMatrix(r, c);
        out << celdas.join(u'|');
    }
    return out;
}

// A window over the editor and a key that closes it.
struct Tecla_Encima {
    const char* nombre;
    const char* ventana;   // "datos": "Datos del Cliente"; "concepto": "Concepto Largo"; "cobro": the payment
                           // window; "fecha": the calendar; "descuento": the total discount; "imprimir": the
                           // question before printing (Ctrl+I); "linea": what to do with a line (a press on it);
                           // "pasar": passing the stored ticket on (Ctrl+P)
    int tecla;
    const char* foco;      // the box of that window the key is typed in (nullptr: where its focus is)
    bool conLinea;         // the ticket holds a line
};

void PrintTo(const Tecla_Encima& t, std::ostream* os)
{
    *os << t.nombre;
}

class TeclasEditorTest : public dias_tienda::DiasTiendaTest, public ::testing::WithParamInterface<Tecla_Encima> {
protected:
    void SetUp() override
    {
        DiasTiendaTest::SetUp();
        a(QDate(2025, 5, 14), 10);
        editor_ticket::Prepara();
        auto cobro = Universal::Ganchos_Grabado().Cobro;
        // The payment window counted; outside the rows that close it, it never opens.
        Universal::Ganchos_Grabado().Cobro = [this, cobro] {
            ++m_cobros;
            if (m_ventanaCobro)
                cobro();
        };
        m_editor = editor_ticket::Abre();
        ASSERT_TRUE(m_editor);
    }
    void TearDown() override
    {
        editor_ticket::Cierra();
        DiasTiendaTest::TearDown();
    }
    // A line of the article, entered as the entry row takes it.
    void linea()
    {
        editor_ticket::Codigo(m_editor, QStringLiteral("A1"));
        click(control(m_editor, "Picture3"));
        ASSERT_EQ(control<platform::Grid>(m_editor, "Grid")->rows(), 2);
    }
    // The ticket with its line paid in the payment window (5 handed over), then shown again.
    void guardado(const QString& numero = QStringLiteral("1"))
    {
        linea();
        m_ventanaCobro = true;
        ModalAction cobro([](QWidget* d) {
            giveKeyboard(d);
            keyboardKey(Qt::Key_5, QStringLiteral("5"));
            keyboardKey(Qt::Key_F6);
            keyboardKey(Qt::Key_Escape);   // the change shown
            EXPECT_FALSE(d->isVisible());
        });
        control(m_editor, "cmbCodigo")->setFocus();
        keyboardKey(Qt::Key_F6);
        ASSERT_TRUE(cobro.ran());
        m_ventanaCobro = false;
        m_cobros = 0;
        giveKeyboard(m_editor);
        auto* caja = control<QLineEdit>(m_editor, "txtNumero");
        caja->setFocus();
        caja->selectAll();
        for (const QChar c : numero)
            keyboardKey(Qt::Key_0 + c.digitValue(), QString(c));
        keyboardKey(Qt::Key_Return);
        ASSERT_EQ(Universal::Estado().ID_Actual, numero.toInt());
        ASSERT_EQ(control<platform::Grid>(m_editor, "Grid")->rows(), 2);
    }

    frmUniversal* m_editor = nullptr;
    int m_cobros = 0;
    bool m_ventanaCobro = false;
};

TEST_P(TeclasEditorTest, LaTeclaQueCierraLaVentanaDeEncimaNoActuaEnElEditor)
{
    const Tecla_Encima& p = GetParam();
    const QByteArray ventana(p.ventana);
    if (ventana == "pasar")
        guardado();
    else if (p.conLinea)
        linea();
    auto* grid = control<platform::Grid>(m_editor, "Grid");
    auto* concepto = control<QComboBox>(m_editor, "cmbConcepto");
    const QString cincuenta(50, u'c');
    if (ventana == "concepto")
        concepto->setEditText(cincuenta);
    const QStringList antes = lineas(grid);
    const QString cliente = control<QComboBox>(m_editor, "cmbClientes")->currentText();
    const QString numero = control<QLineEdit>(m_editor, "txtNumero")->text();
    const QString fecha = control<QLineEdit>(m_editor, "txtFecha")->text();

    QByteArray abierta;
    ModalAction accion([&](QWidget* d) {
        abierta = d->objectName().toLatin1();
        giveKeyboard(d);
        if (p.foco)
            control(d, QString::fromLatin1(p.foco))->setFocus();
        keyboardKey(p.tecla);
        EXPECT_FALSE(d->isVisible()) << d->objectName().toStdString();
    });
    if (ventana == "datos") {
        click(control(m_editor, "Command1"));
    } else if (ventana == "fecha") {
        click(control(m_editor, "Picture6"));
    } else if (ventana == "descuento") {
        click(control(m_editor, "Command15"));
    } else if (ventana == "linea") {
        const QPointF punto = QRectF(grid->cellRect(0, 1)).center();
        QMouseEvent pulsa(QEvent::MouseButtonPress, punto, grid->viewport()->mapToGlobal(punto), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &pulsa);
        QMouseEvent suelta(QEvent::MouseButtonRelease, punto, grid->viewport()->mapToGlobal(punto), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &suelta);
    } else if (ventana == "imprimir" || ventana == "pasar") {
        control(m_editor, "cmbCodigo")->setFocus();
        keyboardEvent(QEvent::KeyPress, Qt::Key_Control, QString(), Qt::ControlModifier);
        keyboardKey(ventana == "pasar" ? Qt::Key_P : Qt::Key_I, QString(), Qt::ControlModifier);
        keyboardEvent(QEvent::KeyRelease, Qt::Key_Control);
    } else if (ventana == "concepto") {
        concepto->lineEdit()->setFocus();
        concepto->lineEdit()->end(false);
        keyboardKey(Qt::Key_C, QStringLiteral("c"));   // the 51st character
    } else {
        m_ventanaCobro = true;
        control(m_editor, "cmbCodigo")->setFocus();
        keyboardKey(Qt::Key_F6);
    }
    ASSERT_TRUE(accion.ran());
    testing_support::flushDeletes();
    const QByteArray esperada = ventana == "datos"       ? "frmDatosClis"
                                : ventana == "concepto"  ? "frmLCon"
                                : ventana == "fecha"     ? "frmCalendar"
                                : ventana == "descuento" ? "frmInput"
                                : ventana == "imprimir"  ? "frmYesNoMem"
                                : ventana == "linea"     ? "frmGestLinea"
                                : ventana == "pasar"     ? "frmPasar"
                                                         : "frmTicket";
    EXPECT_EQ(abierta, esperada);

    // The editor as it was: no payment window, no message (none is scripted), open, the same
    // ticket with its lines.
    EXPECT_EQ(m_cobros, ventana == "cobro" ? 1 : 0);
    EXPECT_EQ(frmUniversal::Instancia(), m_editor);
    EXPECT_TRUE(m_editor->isVisible());
    EXPECT_EQ(lineas(grid), antes);
    EXPECT_EQ(control<QComboBox>(m_editor, "cmbClientes")->currentText(), cliente);
    EXPECT_EQ(control<QLineEdit>(m_editor, "txtNumero")->text(), numero);
    EXPECT_EQ(control<QLineEdit>(m_editor, "txtFecha")->text(), fecha);
    if (ventana == "concepto") {
        EXPECT_EQ(concepto->currentText().left(50), cincuenta);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ventanas, TeclasEditorTest,
    ::testing::Values(Tecla_Encima {"DatosF6SinLinea", "datos", Qt::Key_F6, nullptr, false},
                      Tecla_Encima {"DatosF6ConLinea", "datos", Qt::Key_F6, nullptr, true},
                      Tecla_Encima {"DatosEscConLinea", "datos", Qt::Key_Escape, nullptr, true},
                      Tecla_Encima {"DatosEscSinLinea", "datos", Qt::Key_Escape, nullptr, false},
                      Tecla_Encima {"DatosEnterEnElTelefono", "datos", Qt::Key_Return, "txtTfno", true},
                      Tecla_Encima {"ConceptoF6", "concepto", Qt::Key_F6, nullptr, true},
                      Tecla_Encima {"ConceptoEnter", "concepto", Qt::Key_Return, "Text1", true},
                      Tecla_Encima {"ConceptoEsc", "concepto", Qt::Key_Escape, nullptr, false},
                      Tecla_Encima {"CobroEsc", "cobro", Qt::Key_Escape, nullptr, true},
                      Tecla_Encima {"FechaEsc", "fecha", Qt::Key_Escape, nullptr, true},
                      Tecla_Encima {"DescuentoEsc", "descuento", Qt::Key_Escape, "Text1", true},
                      Tecla_Encima {"ImprimirNo", "imprimir", Qt::Key_N, nullptr, true},
                      Tecla_Encima {"LineaEsc", "linea", Qt::Key_Escape, nullptr, true},
                      Tecla_Encima {"PasarEsc", "pasar", Qt::Key_Escape, nullptr, true},
                      Tecla_Encima {"PasarEscEnElIva", "pasar", Qt::Key_Escape, "chIva", true}),
    [](const ::testing::TestParamInfo<Tecla_Encima>& i) { return std::string(i.param.nombre); });

// A finder the editor opens beside it (the articles' by Ctrl+L, the customers' by its button, a
// purchase's suppliers' by the same button), Enter searching there first or not: Escape closes
// it on its press, and its release does nothing in the editor.
TEST_F(TeclasEditorTest, LaTeclaQueCierraUnBuscadorNoActuaEnElEditor)
{
    enum Buscador { Articulos, Clientes, Proveedores };
    const struct {
        const char* nombre;
        Buscador buscador;
        bool busca;   // Enter first: the search run, then Escape
    } casos[] = {{"artículos, Ctrl+L", Articulos, false},
                 {"artículos, Enter y Esc", Articulos, true},
                 {"clientes, su botón", Clientes, false},
                 {"clientes, Enter y Esc", Clientes, true},
                 {"proveedores, en un pedido", Proveedores, false},
                 {"proveedores, Enter y Esc", Proveedores, true}};
    linea();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.buscador == Proveedores && Universal::Estado().Nombre_Form != QLatin1String("Ped")) {
            m_editor = editor_ticket::Abre(QStringLiteral("Ped"), true);
            ASSERT_TRUE(m_editor);
        }
        auto* grid = control<platform::Grid>(m_editor, "Grid");
        const QStringList antes = lineas(grid);
        const QString parte = control<QComboBox>(m_editor, "cmbClientes")->currentText();
        giveKeyboard(m_editor);
        if (c.buscador == Articulos) {
            control(m_editor, "cmbCodigo")->setFocus();
            keyboardEvent(QEvent::KeyPress, Qt::Key_Control, QString(), Qt::ControlModifier);
            keyboardKey(Qt::Key_L, QString(), Qt::ControlModifier);
            keyboardEvent(QEvent::KeyRelease, Qt::Key_Control);
        } else {
            click(control(m_editor, "Command4"));
        }
        QPointer<QWidget> buscador;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()
                && (c.buscador == Articulos  ? qobject_cast<frmLocArts*>(w) != nullptr
                    : c.buscador == Clientes ? qobject_cast<frmLocClientes*>(w) != nullptr
                                             : qobject_cast<frmLocProveedores*>(w) != nullptr))
                buscador = w;
        ASSERT_TRUE(buscador);
        giveKeyboard(buscador);
        if (c.busca) {
            keyboardKey(Qt::Key_Return);
            ASSERT_TRUE(buscador && buscador->isVisible());
        }
        keyboardKey(Qt::Key_Escape);
        testing_support::flushDeletes();
        EXPECT_TRUE(!buscador || !buscador->isVisible());
        EXPECT_EQ(frmUniversal::Instancia(), m_editor);
        EXPECT_TRUE(m_editor->isVisible());
        EXPECT_EQ(lineas(grid), antes);
        EXPECT_EQ(control<QComboBox>(m_editor, "cmbClientes")->currentText(), parte);
        EXPECT_EQ(m_cobros, 0);
    }
}

// The article card offered for a code not on file (Sí to its question): Escape or F6 closes it
// on its release, and that key does nothing in the editor below.
TEST_F(TeclasEditorTest, LaTeclaQueCierraLaFichaDeUnArticuloNuevoNoActuaEnElEditor)
{
    const struct {
        const char* nombre;
        int tecla;
        const char* guardado;   // the article stored by the card's F6
    } casos[] = {{"Esc", Qt::Key_Escape, ""}, {"F6 la guarda", Qt::Key_F6, "B7|Bollo"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        giveKeyboard(m_editor);
        auto* codigo = control<QComboBox>(m_editor, "cmbCodigo");
        codigo->setFocus();
        testing_support::focusEvent(codigo, QEvent::FocusIn);
        codigo->setEditText(QStringLiteral("B7"));
        testing_support::focusEvent(codigo, QEvent::FocusOut);
        ModalAction pregunta([](QWidget* d) {
            giveKeyboard(d);
            keyboardKey(Qt::Key_S, QStringLiteral("s"));
        });
        click(control(m_editor, "Picture3"));
        ASSERT_TRUE(pregunta.ran());
        QPointer<frmArts> ficha = frmArts::Instancia();
        ASSERT_TRUE(ficha);
        ASSERT_TRUE(ficha->isVisible());
        EXPECT_EQ(control<QLineEdit>(ficha, "codigo")->text(), "B7");
        control<QLineEdit>(ficha, "concepto")->setText(QStringLiteral("Bollo"));
        auto* grid = control<platform::Grid>(m_editor, "Grid");
        const QStringList antes = lineas(grid);
        giveKeyboard(ficha);
        keyboardKey(c.tecla);
        testing_support::flushDeletes();
        EXPECT_TRUE(!ficha || !ficha->isVisible());
        EXPECT_EQ(frmUniversal::Instancia(), m_editor);
        EXPECT_TRUE(m_editor->isVisible());
        EXPECT_EQ(grid->rows(), int(antes.size()));
        if (!*c.guardado) {
            EXPECT_EQ(lineas(grid), antes);
        }
        EXPECT_EQ(m_cobros, 0);
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        auto rs = db->openRecordset(QStringLiteral("SELECT CBarras || '|' || Concepto AS f FROM Arts WHERE CBarras = 'B7'"));
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->eof() ? QString() : rs->text(QStringLiteral("f")), QString::fromLatin1(c.guardado));
    }
}

// The invoices stored in the year of the fixture.
int facturas2025()
{
    auto db = platform::Database::open(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(2025)));
    return db ? db->scalar(QStringLiteral("SELECT COUNT(*) FROM GralFact")).toInt() : -1;
}

// The pass-on window over a stored ticket accepted by a key (its type proposed, "Factura"): the
// ticket passes once and the invoice is shown; that key neither charges nor closes the editor.
TEST_F(TeclasEditorTest, LaTeclaQuePasaElTicketNoActuaEnElEditor)
{
    const struct {
        const char* nombre;
        int tecla;
    } casos[] = {{"F6", Qt::Key_F6}, {"Enter", Qt::Key_Return}};
    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (Universal::Estado().Nombre_Form != QLatin1String("Ticket")) {
            m_editor = editor_ticket::Abre(QStringLiteral("Ticket"), true);
            ASSERT_TRUE(m_editor);
        }
        ASSERT_NO_FATAL_FAILURE(guardado(QString::number(++numero)));
        const int facturas = facturas2025();
        giveKeyboard(m_editor);
        QByteArray abierta;
        ModalAction pasar([&](QWidget* d) {
            abierta = d->objectName().toLatin1();
            giveKeyboard(d);
            keyboardKey(c.tecla);
            EXPECT_FALSE(d->isVisible());
        });
        platform::MessageScript mensajes;
        mensajes.answer(platform::MsgResult::Ok);
        control(m_editor, "cmbCodigo")->setFocus();
        keyboardEvent(QEvent::KeyPress, Qt::Key_Control, QString(), Qt::ControlModifier);
        keyboardKey(Qt::Key_P, QString(), Qt::ControlModifier);
        keyboardEvent(QEvent::KeyRelease, Qt::Key_Control);
        ASSERT_TRUE(pasar.ran());
        QCoreApplication::processEvents();
        testing_support::flushDeletes();
        EXPECT_EQ(abierta, "frmPasar");
        EXPECT_EQ(mensajes.texts(), QStringList {Universal::kMsgPasoHecho});
        EXPECT_EQ(facturas2025(), facturas + 1);
        EXPECT_EQ(Universal::Estado().Nombre_Form, "Fact");
        EXPECT_EQ(Universal::Estado().ID_Actual, facturas + 1);
        ASSERT_TRUE(frmUniversal::Instancia());
        EXPECT_TRUE(frmUniversal::Instancia()->isVisible());
        EXPECT_EQ(m_cobros, 0);
    }
}

// The mixed payment window over the payment window: Escape closes it alone, the payment window
// stays with its figures, and its own Escape then closes it over the editor as it was.
TEST_F(TeclasEditorTest, LaTeclaQueCierraElPagoMixtoNoActuaEnElCobro)
{
    linea();
    const QStringList antes = lineas(control<platform::Grid>(m_editor, "Grid"));
    m_ventanaCobro = true;
    QByteArray mixta;
    bool cobroAbierto = false;
    QStringList cifras, cifrasDespues;
    ModalAction cobro([&](QWidget* d) {
        giveKeyboard(d);
        cifras = {control<QLabel>(d, "lblTotal")->text(), control<QLabel>(d, "lblCambio")->text()};
        ModalAction pagoMixto([&](QWidget* m) {
            mixta = m->objectName().toLatin1();
            giveKeyboard(m);
            keyboardKey(Qt::Key_Escape);
            EXPECT_FALSE(m->isVisible());
        });
        click(control(d, "Command1"));
        EXPECT_TRUE(pagoMixto.ran());
        testing_support::flushDeletes();
        cobroAbierto = d->isVisible();
        cifrasDespues = {control<QLabel>(d, "lblTotal")->text(), control<QLabel>(d, "lblCambio")->text()};
        giveKeyboard(d);
        keyboardKey(Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    control(m_editor, "cmbCodigo")->setFocus();
    keyboardKey(Qt::Key_F6);
    ASSERT_TRUE(cobro.ran());
    testing_support::flushDeletes();
    EXPECT_EQ(mixta, "frmFPagoM");
    EXPECT_TRUE(cobroAbierto);
    EXPECT_EQ(cifrasDespues, cifras);
    EXPECT_EQ(m_cobros, 1);
    EXPECT_EQ(frmUniversal::Instancia(), m_editor);
    EXPECT_TRUE(m_editor->isVisible());
    EXPECT_EQ(lineas(control<platform::Grid>(m_editor, "Grid")), antes);
}

// The long concept box opens once at the 51st character: the text changed and accepted there
// goes into the concept box without opening it again, and the next keys are typed there.
TEST_F(TeclasEditorTest, ElConceptoLargoSeAbreUnaVez)
{
    const struct {
        const char* nombre;
        const char* anadido;   // typed at the end of the long box's text
        bool boton;            // accepted with "Aceptar" (else F6)
    } casos[] = {{"cambiado, Aceptar", " largo", true}, {"cambiado, F6", " largo", false}, {"sin cambiar", "", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto* concepto = control<QComboBox>(m_editor, "cmbConcepto");
        concepto->setEditText(QString(50, u'c'));
        concepto->lineEdit()->setFocus();
        concepto->lineEdit()->end(false);
        int abiertas = 0;
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d || d->objectName() != QLatin1String("frmLCon") || !d->isVisible())
                return;
            if (++abiertas > 1) {
                static_cast<QDialog*>(d)->reject();
                return;
            }
            reloj.stop();
            giveKeyboard(d);
            auto* texto = control<QPlainTextEdit>(d, "Text1");
            texto->moveCursor(QTextCursor::End);
            texto->insertPlainText(QString::fromLatin1(c.anadido));
            if (c.boton)
                click(control(d, "cmdOk"));
            else
                keyboardKey(Qt::Key_F6);
            reloj.start(10);
        });
        reloj.start(0);
        keyboardKey(Qt::Key_C, QStringLiteral("c"));
        EXPECT_EQ(abiertas, 1);
        const QString esperado = QString(51, u'c') + QString::fromLatin1(c.anadido);
        EXPECT_EQ(concepto->currentText(), esperado);
        // The next key is the editor's: Enter leaves the concept for the units.
        giveKeyboard(m_editor);
        keyboardKey(Qt::Key_Return);
        reloj.stop();
        EXPECT_EQ(abiertas, 1);
        EXPECT_EQ(concepto->currentText(), esperado);
        EXPECT_EQ(QApplication::focusWidget(), control(m_editor, "txtUds"));
        concepto->setEditText(QString());
    }
}

} // namespace
