// A scanner told from a person by the rhythm of its keys at the till, on a busy machine (each key
// handled 300 ms after it was made, judged by its own stamp): a scan at any moment after the touch
// that opened a window types nothing, answers nothing and is told once; the cashier's "15" and
// Enter, however soon after "Cobrar", is the whole amount handed over; a scan made while a sale is
// saved is the next sale's first line, whole.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QWindow>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "platform/messages.h"
#include "platform/windows/qtmessages.h"
#include "pos/caja_nueva_ventana.h"
#include "pos/windows/frmAlert.h"

using testing_support::click;
using testing_support::control;
using testing_support::giveKeyboard;
using testing_support::ModalAction;

namespace {

const qint64 kOcupado = 300;

class LectorRitmoCajaTest : public CajaNuevaVentanaTest {
protected:
    void SetUp() override
    {
        CajaNuevaVentanaTest::SetUp();
        entraVendedor(QStringLiteral("Ana"));
        m_w = frmTactil::Entrar(-1, 2025, Series::Serie_Defecto());
        giveKeyboard(m_w);
        visor()->setFocus();
    }
    QStringList estado() const
    {
        QStringList e {control<QLabel>(m_w, QStringLiteral("lblNumero"))->text(),
                       control<QLabel>(m_w, QStringLiteral("lblTotTotal"))->text()};
        e << lineas() << filas(QStringLiteral("SELECT Numero, TotalMon1, FPago1, IPago1 FROM GralTicket")) << dia();
        return e;
    }
    static QStringList filasCobro(QWidget* d)
    {
        QStringList l;
        for (const QLineEdit* e : d->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^txtEntregado"))))
            l << e->text();
        return l;
    }
    // A person's keys, `tras` ms after now and 150 ms apart, each let go 80 ms after its press and
    // handled `kOcupado` ms after it was made, to the window with the keyboard then; or all made
    // for `cola` (the window that had the keyboard) and found queued by a busy program.
    static void persona(testing_support::KeyClockForTest& reloj, const QString& texto, qint64 tras,
                        QWindow* cola = nullptr)
    {
        qint64 cuando = reloj.now() + tras;
        for (const QChar c : texto) {
            const int tecla = c == u'\r' ? int(Qt::Key_Return) : Qt::Key_0 + c.digitValue();
            for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
                const qint64 hecha = cuando + (tipo == QEvent::KeyRelease ? 80 : 0);
                if (reloj.now() < hecha + kOcupado)
                    reloj.advance(hecha + kOcupado - reloj.now());
                if (cola)
                    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                        cola, ulong(hecha), tipo, tecla, Qt::NoModifier, QString(c));
                else if (testing_support::keyboardWindow())
                    testing_support::keyboardEvent(tipo, tecla, QString(c), Qt::NoModifier, hecha);
            }
            cuando += 150;
        }
    }
    // The till's window: the one that had the keyboard before a window over it took it.
    QWindow* ventanaCaja() const { return m_w->window()->windowHandle(); }
};

// A touch on "Cobrar", "Eliminar" or "Imprimir", and a scan of 5 or 13 digits from 5 ms to 3 s
// after it, made once the window has the keyboard or before (for the till, found queued): the
// window stays open with nothing typed, the scan is told once, and once the window is put away
// the till and the day are as they were.
TEST_F(LectorRitmoCajaTest, UnaLecturaNoTecleaNiContestaNada)
{
    escanea(QStringLiteral("8410002"));
    const struct {
        const char* caso;
        const char* boton;
        const char* ventana;
        const char* no;
        bool cobro;
    } casos[] = {
        {"Cobrar", "cmdOk", "frmcobroTactil", "Command7", true},
        {"Eliminar", "butEliminar", "frmAlert", "Command7", false},
        {"Imprimir", "cmdImprimir", "frmYesNoMem", "Command1", false},
    };
    platform::QtMessages qt;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char* lectura : {"10015", "8412345678905"}) {
            SCOPED_TRACE(lectura);
            for (const qint64 tras : {5, 50, 150, 400, 700, 1500, 3000})
            for (const bool previa : {false, true}) {
                SCOPED_TRACE(tras);
                SCOPED_TRACE(previa ? "before the window has the keyboard" : "once it has it");
                const QStringList antes = estado();
                platform::MessageBackend* previo = platform::messageBackend();
                platform::setMessageBackend(&qt);
                frmAlert::Instala();
                testing_support::KeyClockForTest reloj;
                testing_support::DropsToldForTest contados;
                QString ventana;
                bool abierta = false;
                QStringList filas;
                ModalAction pregunta([&](QWidget* d) {
                    ventana = d->objectName();
                    testing_support::ScannerKeys lector(reloj, QString::fromLatin1(lectura), tras, 3, kOcupado);
                    if (previa) {
                        lector.queue(ventanaCaja());
                        QCoreApplication::processEvents();
                        giveKeyboard(d);
                    } else {
                        giveKeyboard(d);
                        lector.deliver();
                    }
                    QCoreApplication::processEvents();
                    abierta = d->isVisible();
                    filas = filasCobro(d);
                    if (!abierta)
                        return;
                    reloj.advance(3000);
                    click(control(d, QString::fromLatin1(c.no)));
                });
                click(control(m_w, QString::fromLatin1(c.boton)));
                platform::setTouchAlertShower({});
                platform::setMessageBackend(previo);
                ASSERT_TRUE(pregunta.ran());
                EXPECT_EQ(ventana, c.ventana);
                EXPECT_TRUE(abierta) << "answered by the scan";
                EXPECT_EQ(contados.told(), 1);
                if (c.cobro) {
                    ASSERT_FALSE(filas.isEmpty());
                    EXPECT_EQ(filas.join(u'|'), QString(filas.size() - 1, u'|')) << "typed as an amount";
                }
                EXPECT_EQ(estado(), antes);
                EXPECT_EQ(frmTactil::Abierto(), m_w);
            }
        }
    }
}

// "15" and Enter typed by the cashier 100-600 ms after the touch on "Cobrar", on a busy machine,
// once the payment window has the keyboard or before (made for the till, found queued): the sale
// of 1.15 is paid with 15.00, 13.85 given back, as stored and printed; nothing told.
TEST_F(LectorRitmoCajaTest, ElImporteTecleadoEnseguidaEsEntero)
{
    for (const qint64 tras : {100, 200, 300, 450, 600})
    for (const bool antes : {false, true}) {
        SCOPED_TRACE(tras);
        SCOPED_TRACE(antes ? "before the window has the keyboard" : "once it has it");
        m_impresos.clear();
        escanea(QStringLiteral("8410002"));
        testing_support::KeyClockForTest reloj;
        testing_support::DropsToldForTest contados;
        bool cerrada = false;
        ModalAction pago([&](QWidget* d) {
            if (!antes)
                giveKeyboard(d);
            persona(reloj, QStringLiteral("15\r"), tras, antes ? ventanaCaja() : nullptr);
            QCoreApplication::processEvents();
            cerrada = !d->isVisible();
        });
        click(control(m_w, QStringLiteral("cmdOk")));
        ASSERT_TRUE(pago.ran());
        EXPECT_TRUE(cerrada) << "the sale not ended by its Enter";
        EXPECT_EQ(contados.told(), 0);
        EXPECT_EQ(filas(QStringLiteral("SELECT TotalMon1, FPago1, IPago1 FROM GralTicket ORDER BY Numero DESC LIMIT 1")),
                  QStringList {"1.15|Efectivo|15"});
        EXPECT_EQ(impreso({"Efectivo", "Devoluci"}), (QStringList {"Efectivo 15.00", "Devolución: 13.85"}));
        EXPECT_EQ(lineas(), QStringList {});
    }
}

// "Aceptar" with a 5 note, and the next article scanned 150-800 ms later while the sale is saved
// (its ticket printing), handled then or found queued once the window closed: the sale is paid
// with 5.00, and the next ticket's line is that article, whole; no line of another code or price.
// The next sale adds to it.
TEST_F(LectorRitmoCajaTest, UnaLecturaDuranteElGrabadoEsLaVentaSiguiente)
{
    int venta = 0;
    for (const bool cola : {false, true}) {
        for (const qint64 tras : {150, 400, 800}) {
            SCOPED_TRACE(cola ? "found queued" : "handled during the save");
            SCOPED_TRACE(tras);
            escanea(QStringLiteral("8410002"));
            testing_support::KeyClockForTest reloj;
            testing_support::DropsToldForTest contados;
            bool leida = false;
            frmcobroTactil::Fija_Impresion([&](Tactil::Ticket& t, double entregado, bool totales, QString*) {
                m_impresos << Tactil::Texto_Ticket_No_Grafico(t, entregado, totales).Texto;
                if (!std::exchange(leida, true)) {
                    testing_support::ScannerKeys lector(reloj, QStringLiteral("8410001"), tras, 3, kOcupado);
                    if (cola)
                        lector.queue();
                    else
                        lector.deliver();
                }
                return true;
            });
            ModalAction pago([&](QWidget* d) {
                giveKeyboard(d);
                click(control<QPushButton>(d, QStringLiteral("pctBill(5)")));
                click(control<QPushButton>(d, QStringLiteral("cmdOk")));
            });
            click(control(m_w, QStringLiteral("cmdOk")));
            ASSERT_TRUE(pago.ran());
            ASSERT_TRUE(leida);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            ++venta;
            EXPECT_EQ(contados.told(), 0);
            // (the sale after the first one held the article scanned during the save before it)
            EXPECT_EQ(filas(QStringLiteral("SELECT Numero, TotalMon1, FPago1, IPago1 FROM GralTicket "
                                           "ORDER BY Numero DESC LIMIT 1")),
                      QStringList {QStringLiteral("%1|%2|Efectivo|5").arg(venta).arg(venta == 1 ? "1.15" : "4.64")});
            EXPECT_EQ(lineas(), QStringList {"8410001 1 3.49"});
            EXPECT_EQ(visor()->text(), "");
        }
    }
}

} // namespace
