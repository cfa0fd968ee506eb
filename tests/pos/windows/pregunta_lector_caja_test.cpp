// A touch that asks, and at once a scan (the cashier's habit, the scanner a few ms behind): the
// scan's keys reach the question once it shows, and none of them answers it. The ticket stays as
// it was and the question open, until the test answers "No" with a touch.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "platform/messages.h"
#include "platform/windows/qtmessages.h"
#include "pos/caja_nueva_ventana.h"
#include "pos/windows/frmAlert.h"
#include "pos/windows/frmLocCliTactil.h"
#include "pos/windows/frmLocTactil.h"

using testing_support::click;
using testing_support::control;
using testing_support::giveKeyboard;
using testing_support::ModalAction;

namespace {

class PreguntaLectorCajaTest : public CajaNuevaVentanaTest {
protected:
    void SetUp() override
    {
        CajaNuevaVentanaTest::SetUp();
        frmLocTactil::Instala();
        frmLocCliTactil::Instala();
        entraVendedor(QStringLiteral("Ana"));
        // Opened again, its finders' buttons (◀◀) offered.
        m_w = frmTactil::Entrar(-1, 2025, Series::Serie_Defecto());
        giveKeyboard(m_w);
        visor()->setFocus();
    }
    // What the till shows and what the day reads.
    QStringList estado() const
    {
        QStringList e {control<QLabel>(m_w, QStringLiteral("lblNumero"))->text(),
                       control<QLabel>(m_w, QStringLiteral("lblTotTotal"))->text(),
                       control<QLineEdit>(m_w, QStringLiteral("txtVisor"))->text()};
        e << lineas() << filas(QStringLiteral("SELECT Numero, TotalMon1, FPago1, IPago1 FROM GralTicket")) << dia()
          << existencias(QStringLiteral("8410001"));
        return e;
    }
    // What a touch on `boton` and a scan behind it leave: the window the touch opened, whether the
    // scan left it open, the runs of keys told dropped, and the payment rows' texts once the scan
    // is in; a deliberate "No" (or cancel) then, `tarde`: a key typed later by hand first.
    struct Toque {
        QString ventana;
        bool abierta = false;
        int contados = 0;
        QStringList filas;
        QStringList trasTecla;
    };
    Toque toqueYLectura(const char* boton, const char* no, const QString& lectura, qint64 tras, qint64 ocupado,
                        bool tarde = false)
    {
        Toque t;
        platform::QtMessages qt;
        platform::MessageBackend* previo = platform::messageBackend();
        platform::setMessageBackend(&qt);
        frmAlert::Instala();
        testing_support::KeyClockForTest reloj;
        testing_support::DropsToldForTest contados;
        auto filas = [](QWidget* d) {
            QStringList l;
            for (const QLineEdit* e : d->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^txtEntregado"))))
                l << e->text();
            return l;
        };
        ModalAction pregunta([&](QWidget* d) {
            t.ventana = d->objectName();
            giveKeyboard(d);
            testing_support::ScannerKeys(reloj, lectura, tras, 3, ocupado).deliver();
            QCoreApplication::processEvents();
            t.abierta = d->isVisible();
            if (!t.abierta)
                return;
            t.filas = filas(d);
            reloj.advance(3000);
            if (tarde) {
                testing_support::keyboardKey(Qt::Key_5, QStringLiteral("5"));
                t.trasTecla = filas(d);
                reloj.advance(3000);
            }
            click(control(d, QString::fromLatin1(no)));
        });
        click(control(m_w, QString::fromLatin1(boton)));
        platform::setTouchAlertShower({});
        platform::setMessageBackend(previo);
        EXPECT_TRUE(pregunta.ran());
        t.contados = contados.told();
        return t;
    }
    // A coffee added to the ticket in progress (the milk of the row before), paid with a 10 note.
    void cobraCafe()
    {
        escanea(QStringLiteral("8410001"));
        platform::MessageScript mensajes;
        ModalAction pago([](QWidget* d) {
            click(control<QPushButton>(d, QStringLiteral("pctBill(10)")));
            testing_support::key(control<QLineEdit>(d, QStringLiteral("txtEntregado(1)")), Qt::Key_Return);
        });
        click(control<QPushButton>(m_w, QStringLiteral("cmdOk")));
        ASSERT_TRUE(pago.ran());
        ASSERT_EQ(filas(QStringLiteral("SELECT Numero, TotalMon1 FROM GralTicket")), QStringList {"1|4.64"});
    }
};

TEST_F(PreguntaLectorCajaTest, UnaLecturaTrasElToqueNoContestaLaPregunta)
{
    const struct {
        const char* caso;
        std::function<void()> prepara;
        const char* boton;       // the till's button touched
        const char* ventana;     // the question, or the window, it shows
        const char* no;          // its "No" (or cancel)
        qint64 tras;             // ms from the question showing to the scan's first key
        const char* lectura = "8412345678905";
    } casos[] = {
        {"Imprimir on a new ticket", [this] { escanea(QStringLiteral("8410002")); }, "cmdImprimir", "frmYesNoMem",
         "Command1", 2},
        // (a short code: as an amount handed over it would be in range and end the sale)
        {"Cobrar on a new ticket", [] {}, "cmdOk", "frmcobroTactil", "Command7", 2, "10015"},
        {"Eliminar on a stored paid ticket",
         [this] {
             cobraCafe();
             click(control(m_w, QStringLiteral("cmdTicket(0)")));   // ◀◀: the paid ticket back
             ASSERT_EQ(control<QLabel>(m_w, QStringLiteral("lblNumero"))->text(), "1");
         },
         "butEliminar", "frmAlert", "Command7", 2},
        {"Eliminar, the scan a second later", [] {}, "butEliminar", "frmAlert", "Command7", 1000},
    };
    // The till's own questions, as the program shows them.
    platform::QtMessages qt;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.prepara();
        const QStringList antes = estado();
        platform::MessageBackend* previo = platform::messageBackend();
        platform::setMessageBackend(&qt);
        frmAlert::Instala();
        testing_support::KeyClockForTest reloj;
        bool abierta = false;
        QString nombre;
        ModalAction pregunta([&](QWidget* d) {
            nombre = d->objectName();
            giveKeyboard(d);
            testing_support::ScannerKeys(reloj, QString::fromLatin1(c.lectura), c.tras).deliver();
            QCoreApplication::processEvents();
            abierta = d->isVisible();
            if (abierta) {
                reloj.advance(3000);
                click(control(d, QString::fromLatin1(c.no)));
            }
        });
        click(control(m_w, QString::fromLatin1(c.boton)));
        platform::setTouchAlertShower({});
        platform::setMessageBackend(previo);
        ASSERT_TRUE(pregunta.ran());
        EXPECT_EQ(nombre, c.ventana);
        EXPECT_TRUE(abierta) << "answered by the scan";
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(frmTactil::Abierto(), m_w);
    }
}

// On a busy machine a scan made 200-400 ms after the touch is handled only once the program is free
// (300 ms later), well after its window showed: judged by when its keys were pressed, it answers
// nothing, types nothing, ends no sale, and is told. A key typed by hand later still goes in.
TEST_F(PreguntaLectorCajaTest, UnaLecturaTrasElToqueEnUnaCajaOcupada)
{
    const QString largo = QStringLiteral("8412345678905");
    const struct {
        const char* caso;
        std::function<void()> prepara;   // once, before the row's scans
        const char* boton;
        const char* ventana;
        const char* no;
        QString lectura;
        bool cobro = false;   // the payment window: its rows checked, a key typed later by hand
    } casos[] = {
        {"Imprimir on a new ticket", [this] { escanea(QStringLiteral("8410002")); }, "cmdImprimir", "frmYesNoMem",
         "Command1", largo},
        {"Cobrar, a code that fits as an amount", [] {}, "cmdOk", "frmcobroTactil", "Command7", QStringLiteral("10015"),
         true},
        {"Cobrar, a 13-digit code", [] {}, "cmdOk", "frmcobroTactil", "Command7", largo, true},
        {"another ticket over the one in progress", [] {}, "cmdTicket(0)", "msgBox", "cmdNo", largo},
        {"Eliminar on a stored paid ticket",
         [this] {
             cobraCafe();
             click(control(m_w, QStringLiteral("cmdTicket(0)")));
             ASSERT_EQ(control<QLabel>(m_w, QStringLiteral("lblNumero"))->text(), "1");
         },
         "butEliminar", "frmAlert", "Command7", largo},
    };
    const qint64 ocupado = 300;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.prepara();
        for (const qint64 tras : {200, 250, 300, 400}) {
            SCOPED_TRACE(tras);
            const QStringList antes = estado();
            const Toque t = toqueYLectura(c.boton, c.no, c.lectura, tras, ocupado, c.cobro);
            EXPECT_EQ(t.ventana, c.ventana);
            EXPECT_TRUE(t.abierta) << "answered by the scan";
            EXPECT_EQ(t.contados, 1) << "the scan dropped without a word";
            if (c.cobro) {
                ASSERT_FALSE(t.filas.isEmpty());
                EXPECT_EQ(t.filas.front(), "") << "typed as cash handed over";
                ASSERT_FALSE(t.trasTecla.isEmpty());
                EXPECT_EQ(t.trasTecla.front(), "5") << "a key typed by hand later";
            }
            EXPECT_EQ(estado(), antes);
            EXPECT_EQ(frmTactil::Abierto(), m_w);
        }
    }
}

// A touch on a line asks whether to delete it, and at once a scan: once the question is put away
// with "No", the ticket is as it was, the touched line is current and the only row marked, and
// the focus is in the entry box, empty, where the next scan goes.
TEST_F(PreguntaLectorCajaTest, TrasTocarUnaLineaSoloEllaQuedaMarcada)
{
    escanea(QStringLiteral("8410001"));
    escanea(QStringLiteral("8410002"));
    const struct {
        const char* caso;
        int linea;     // the line touched
        qint64 tras;   // ms from the question showing to the scan's first key
    } casos[] = {
        {"the first line, the scan at once", 1, 2},
        {"the last line, the scan at once", 2, 2},
        {"the first line, the scan a second later", 1, 1000},
    };
    const QColor marcada(255, 255, 192);
    platform::QtMessages qt;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QStringList antes = estado();
        platform::MessageBackend* previo = platform::messageBackend();
        platform::setMessageBackend(&qt);
        frmAlert::Instala();
        testing_support::KeyClockForTest reloj;
        bool abierta = false;
        QString texto;
        ModalAction pregunta([&](QWidget* d) {
            texto = control<QLabel>(d, QStringLiteral("Label1"))->text();
            giveKeyboard(d);
            testing_support::ScannerKeys(reloj, QStringLiteral("8412345678905"), c.tras).deliver();
            QCoreApplication::processEvents();
            abierta = d->isVisible();
            if (abierta) {
                reloj.advance(3000);
                click(control(d, QStringLiteral("Command7")));   // "No"
            }
        });
        click(control(m_w, QStringLiteral("Grid(%1)").arg((c.linea - 1) * 6 + 1)));
        platform::setTouchAlertShower({});
        platform::setMessageBackend(previo);
        ASSERT_TRUE(pregunta.ran());
        EXPECT_EQ(texto, "¿Desea eliminar la fila seleccionada?");
        EXPECT_TRUE(abierta) << "answered by the scan";
        giveKeyboard(m_w);
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(frmTactil::Ticket_Tactil().Linea_Actual, c.linea);
        EXPECT_EQ(QApplication::focusWidget(), visor());
        int filas = 0;
        for (; m_w->findChild<QWidget*>(QStringLiteral("Grid(%1)").arg(filas * 6)); ++filas)
            for (int k = 0; k < 6; ++k) {
                SCOPED_TRACE(QStringLiteral("row %1 cell %2").arg(filas).arg(k).toStdString());
                const QWidget* celda = control(m_w, QStringLiteral("Grid(%1)").arg(filas * 6 + k));
                EXPECT_EQ(celda->palette().color(QPalette::Window) == marcada, filas == c.linea - 1);
            }
        EXPECT_GT(filas, 2);
    }
}

} // namespace
