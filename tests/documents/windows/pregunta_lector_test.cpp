// A key that raises a question at the desk, and a scan behind it (the next code and its Enter, a
// few ms apart), made at once or 200-400 ms after the key and handled late by a busy program: the
// scan reaches the question once it shows and answers nothing, and is told. The question stays
// open and no window opens, until the test answers "No" with a click.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QWindow>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "dialogs/preguntas_recordadas.h"
#include "documents/Lineas.h"
#include "documents/Pasar.h"
#include "documents/editor_tienda_nueva.h"
#include "documents/windows/frmUniversal.h"
#include "platform/database.h"
#include "platform/windows/Grid.h"

using testing_support::click;
using testing_support::control;
using testing_support::giveKeyboard;
using testing_support::ModalAction;

namespace {

// When a scan's first key was made after the key that opened the window, and how late a busy
// program handles its keys: at once, and 5 ms to 3 s after with the program busy 300 ms.
const struct {
    qint64 tras, ocupado;
} kTiempos[] = {{2, 0},     {5, 300},   {50, 300},  {150, 300},  {200, 300},  {250, 300},
                {300, 300}, {400, 300}, {700, 300}, {1500, 300}, {3000, 300}};

class PreguntaLectorTest : public EditorTiendaNuevaTest {
protected:
    // The stored tickets: number and total.
    QStringList tickets() const
    {
        QStringList l;
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        auto q = db ? db->prepare(QStringLiteral("SELECT Numero, TotalMon1 FROM GralTicket ORDER BY Numero")) : nullptr;
        while (q && q->next())
            l << q->text(0) + QStringLiteral("|") + q->text(1);
        return l;
    }
    qint32 ultimoPresupuesto() const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        auto q = db ? db->prepare(QStringLiteral("SELECT MAX(Numero) FROM GralPres")) : nullptr;
        return q && q->next() ? q->text(0).toInt() : -1;
    }
    // A new desk ticket holding a line of "A1", its code box focused.
    frmUniversal* ticketConPan()
    {
        frmUniversal* editor = editor_ticket::Abre(QStringLiteral("Ticket"), true);
        if (!editor)
            return nullptr;
        control(editor, "cmbCodigo")->setFocus();
        teclea(QStringLiteral("A1\n\n"));
        EXPECT_EQ(control<platform::Grid>(editor, "Grid")->rows(), 2);
        return editor;
    }
    // On the payment window: 5 typed a second after it shows, and F6 a second later.
    static void pagaCinco(QWidget* d, testing_support::KeyClockForTest& reloj)
    {
        giveKeyboard(d);
        reloj.advance(1000);
        testing_support::keyboardKey(Qt::Key_5, QStringLiteral("5"));
        reloj.advance(1000);
        testing_support::keyboardKey(Qt::Key_F6);
    }
    QStringList clientes() const
    {
        QStringList l;
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
        auto q = db ? db->prepare(QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Codigo")) : nullptr;
        while (q && q->next())
            l << q->text(0);
        return l;
    }
};

TEST_F(PreguntaLectorTest, UnaLecturaTrasLaTeclaNoContestaLaPregunta)
{
    const struct {
        const char* caso;
        const char* tipo;
        const char* caja;        // the box typed in
        const char* teclas;      // typed there; the last key raises the question
        QString pregunta;
        int lineas;              // the lines the grid holds once it is put away
    } casos[] = {
        {"a customer not on file, then Tab", "Ticket", "cmbClientes", "Pedro\t",
         QStringLiteral("Dicho cliente no existe, ¿desea darlo de alta ahora?"), 0},
        {"a purchase price other than the card's", "Compras", "cmbCodigo", "A1\n2\n1,5\n\n\n",
         Preguntas_Recordadas::Cambio_Precio, 1},
    };
    for (const auto& c : casos)
        for (const auto& t : kTiempos)
            for (const char* lectura : {"10015", "8412345678905"}) {
                SCOPED_TRACE(c.caso);
                SCOPED_TRACE(t.tras);
                SCOPED_TRACE(lectura);
                frmUniversal* editor = editor_ticket::Abre(QString::fromLatin1(c.tipo), true);
                ASSERT_TRUE(editor);
                const QStringList antes = clientes();
                auto* caja = control<QComboBox>(editor, QString::fromLatin1(c.caja));
                caja->setFocus();
                caja->setEditText(QString());
                testing_support::KeyClockForTest reloj;
                testing_support::DropsToldForTest contados;
                bool abierta = false;
                QString texto;
                QStringList otras;
                ModalAction accion(
                    [&](QWidget* d) { leeEscaneaYNo(d, editor, reloj, t.tras, texto, abierta, otras, t.ocupado,
                                                    QString::fromLatin1(lectura)); });
                teclea(QString::fromLatin1(c.teclas));
                ASSERT_TRUE(accion.ran());
                EXPECT_EQ(texto, c.pregunta);
                EXPECT_TRUE(abierta) << "answered by the scan";
                EXPECT_EQ(contados.told(), 1) << "the scan dropped without a word";
                EXPECT_EQ(otras, QStringList {QStringLiteral("frmYesNoMem")});
                testing_support::flushDeletes();
                EXPECT_EQ(otrasVentanas(editor), QStringList {});
                EXPECT_EQ(clientes(), antes);
                EXPECT_EQ(control<platform::Grid>(editor, "Grid")->rows() - 1, c.lineas);
                EXPECT_EQ(control<QComboBox>(editor, "cmbCodigo")->currentText(), "");
            }
}

// F6 on a desk ticket and a scan behind it, made at once or 5 ms to 3 s after F6 and handled late
// by a busy program: the payment window opens, the scan types no amount, its Enter ends no sale,
// and it is told; a key typed later goes in as ever.
TEST_F(PreguntaLectorTest, UnaLecturaTrasF6NoEscribeEnElCobro)
{
    for (const auto& t : kTiempos) {
        SCOPED_TRACE(t.tras);
        frmUniversal* editor = ticketConPan();
        ASSERT_TRUE(editor);
        testing_support::KeyClockForTest reloj;
        testing_support::DropsToldForTest contados;
        QStringList importes, tarde;
        bool abierta = false;
        ModalAction cobro([&](QWidget* d) {
            giveKeyboard(d);
            testing_support::ScannerKeys(reloj, QStringLiteral("8412345678905"), t.tras, 3, t.ocupado).deliver();
            QCoreApplication::processEvents();
            abierta = d->isVisible();
            for (const QLineEdit* e : d->findChildren<QLineEdit*>())
                if (e->text().contains(QStringLiteral("841")))
                    importes << e->objectName() + QStringLiteral("=") + e->text();
            reloj.advance(1000);
            QWidget* foco = QApplication::focusWidget();
            testing_support::keyboardKey(Qt::Key_7, QStringLiteral("7"));
            if (auto* e = qobject_cast<QLineEdit*>(foco))
                tarde << e->text();
            reloj.advance(1000);
            testing_support::keyboardKey(Qt::Key_Escape);
        });
        control(editor, "cmbCodigo")->setFocus();
        testing_support::keyboardKey(Qt::Key_F6);
        ASSERT_TRUE(cobro.ran());
        EXPECT_TRUE(abierta) << "closed by the scan's Enter";
        EXPECT_EQ(importes, QStringList {});
        EXPECT_EQ(contados.told(), 1) << "the scan dropped without a word";
        ASSERT_EQ(tarde.size(), 1);
        EXPECT_TRUE(tarde.front().contains(u'7')) << tarde.front().toStdString();
        EXPECT_EQ(tickets(), QStringList {});
        testing_support::flushDeletes();
    }
}

// F6 on a desk ticket and a scan of 5 or 13 digits 5 ms to 3 s after it, each key handled 300 ms
// late, made once the payment window has the keyboard or before (made for the editor, found
// queued): the payment window stays open with nothing typed, nothing is stored, and the scan is
// told once.
TEST_F(PreguntaLectorTest, UnaLecturaTrasF6EnCualquierMomento)
{
    for (const char* lectura : {"10015", "8412345678905"})
        for (const qint64 tras : {5, 50, 150, 400, 700, 1500, 3000})
        for (const bool previa : {false, true}) {
            SCOPED_TRACE(lectura);
            SCOPED_TRACE(tras);
            SCOPED_TRACE(previa ? "before the window has the keyboard" : "once it has it");
            frmUniversal* editor = ticketConPan();
            ASSERT_TRUE(editor);
            testing_support::KeyClockForTest reloj;
            testing_support::DropsToldForTest contados;
            QStringList importes;
            bool abierta = false;
            ModalAction cobro([&](QWidget* d) {
                testing_support::ScannerKeys lector(reloj, QString::fromLatin1(lectura), tras, 3, 300);
                if (previa) {
                    lector.queue(editor->window()->windowHandle());
                    QCoreApplication::processEvents();
                    giveKeyboard(d);
                } else {
                    giveKeyboard(d);
                    lector.deliver();
                }
                QCoreApplication::processEvents();
                abierta = d->isVisible();
                for (const QLineEdit* e : d->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^txtEntregado"))))
                    importes << e->text();
                reloj.advance(1000);
                testing_support::keyboardKey(Qt::Key_Escape);
            });
            control(editor, "cmbCodigo")->setFocus();
            testing_support::keyboardKey(Qt::Key_F6);
            ASSERT_TRUE(cobro.ran());
            EXPECT_TRUE(abierta) << "closed by the scan's Enter";
            ASSERT_FALSE(importes.isEmpty());
            EXPECT_EQ(importes.join(u'|'), QString(importes.size() - 1, u'|')) << "typed as an amount";
            EXPECT_EQ(contados.told(), 1);
            EXPECT_EQ(tickets(), QStringList {});
            testing_support::flushDeletes();
        }
}

// "15" and Enter typed by the cashier 100-600 ms after F6, each key handled 300 ms late, once the
// payment window has the keyboard or before (made for the editor, found queued): the ticket of
// 2.42 is paid with 15.00 and 12.58 is the change shown; nothing told.
TEST_F(PreguntaLectorTest, ElImporteTecleadoTrasF6EsEntero)
{
    int vendidos = 0;
    for (const qint64 tras : {100, 200, 300, 450, 600})
    for (const bool previa : {false, true}) {
        SCOPED_TRACE(tras);
        SCOPED_TRACE(previa ? "before the window has the keyboard" : "once it has it");
        frmUniversal* editor = ticketConPan();
        ASSERT_TRUE(editor);
        testing_support::KeyClockForTest reloj;
        testing_support::DropsToldForTest contados;
        QString cambio;
        ModalAction cobro([&](QWidget* d) {
            QWindow* cola = previa ? editor->window()->windowHandle() : nullptr;
            if (!previa)
                giveKeyboard(d);
            qint64 cuando = reloj.now() + tras;
            for (const QChar c : QStringLiteral("15\r")) {
                const int tecla = c == u'\r' ? int(Qt::Key_Return) : Qt::Key_0 + c.digitValue();
                for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    const qint64 hecha = cuando + (tipo == QEvent::KeyRelease ? 80 : 0);
                    if (reloj.now() < hecha + 300)
                        reloj.advance(hecha + 300 - reloj.now());
                    if (cola)
                        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                            cola, ulong(hecha), tipo, tecla, Qt::NoModifier, QString(c));
                    else if (testing_support::keyboardWindow())
                        testing_support::keyboardEvent(tipo, tecla, QString(c), Qt::NoModifier, hecha);
                }
                cuando += 150;
            }
            QCoreApplication::processEvents();
            if (previa)
                giveKeyboard(d);
            cambio = control<QLabel>(d, "lblCambio")->text();
            if (d->isVisible()) {
                reloj.advance(1000);
                testing_support::keyboardKey(Qt::Key_Escape);   // the change handed over
            }
        });
        control(editor, "cmbCodigo")->setFocus();
        testing_support::keyboardKey(Qt::Key_F6);
        ASSERT_TRUE(cobro.ran());
        ++vendidos;
        EXPECT_EQ(cambio, "12.58");
        EXPECT_EQ(contados.told(), 0);
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        ASSERT_TRUE(db);
        auto q = db->prepare(QStringLiteral("SELECT Numero, TotalMon1, FPago1, IPago1 FROM GralTicket ORDER BY Numero DESC"));
        ASSERT_TRUE(q && q->next());
        EXPECT_EQ(QStringList({q->text(0), q->text(1), q->text(2), q->text(3)}).join(u'|'),
                  QStringLiteral("%1|2.42|Efectivo|15").arg(vendidos));
        testing_support::flushDeletes();
    }
}

// "Aceptar (F6)" with 5 handed over, and the next article scanned 150-800 ms later while the sale
// is being saved, each key handled 300 ms late: during the save, or the whole scan found queued
// by a busy program as the save ends. The payment rows take none of it, the window shows the
// change of what was handed over, and once it is closed the scan is the next sale's line, whole.
TEST_F(PreguntaLectorTest, UnaLecturaDuranteElGrabadoVaALaVentaSiguiente)
{
    int vendidos = 0;
    for (const bool cola : {false, true})
        for (const qint64 tras : {150, 400, 800}) {
            SCOPED_TRACE(cola ? "found queued" : "handled during the save");
            SCOPED_TRACE(tras);
            frmUniversal* editor = ticketConPan();
            ASSERT_TRUE(editor);
            testing_support::KeyClockForTest reloj;
            testing_support::DropsToldForTest contados;
            const Universal::Dispositivos_Lineas dispositivos = Universal::Dispositivos();
            int cajones = 0;
            Universal::Dispositivos().Abre_Cajon = [&](const QString&, bool, bool) {
                ++cajones;
                testing_support::ScannerKeys lector(reloj, QStringLiteral("A1"), tras, 3, 300);
                if (cola)
                    lector.queue();
                else
                    lector.deliver();
                return true;
            };
            QStringList filas;
            QString rotulo, cambio;
            ModalAction cobro([&](QWidget* d) {
                pagaCinco(d, reloj);
                for (const QLineEdit* e : d->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^txtEntregado"))))
                    filas << e->text();
                rotulo = control<QLabel>(d, "Label4")->text();
                cambio = control<QLabel>(d, "lblCambio")->text();
                if (d->isVisible()) {
                    reloj.advance(1000);
                    testing_support::keyboardKey(Qt::Key_Escape);   // the change handed over
                }
            });
            control(editor, "cmbCodigo")->setFocus();
            testing_support::keyboardKey(Qt::Key_F6);
            Universal::Dispositivos() = dispositivos;
            ASSERT_TRUE(cobro.ran());
            ++vendidos;
            EXPECT_EQ(cajones, 1);
            ASSERT_FALSE(filas.isEmpty());
            EXPECT_EQ(filas.front(), "5");
            EXPECT_EQ(rotulo, "Cambio:");
            EXPECT_EQ(cambio, "2.58");
            EXPECT_EQ(contados.told(), 0);
            EXPECT_EQ(tickets().size(), vendidos);
            EXPECT_EQ(tickets().value(vendidos - 1), QStringLiteral("%1|2.42").arg(vendidos));
            QCoreApplication::processEvents();
            testing_support::flushDeletes();
            EXPECT_EQ(control<QComboBox>(editor, "cmbCodigo")->currentText(), "A1");
            EXPECT_EQ(control<QLineEdit>(editor, "txtPrecio")->text(), "2.42");
        }
}

// The change of a sale shown, and the next article scanned (its code and Enter a few ms apart),
// made a moment to seconds after the change shows and handled late by a busy program (key by key,
// or the whole scan found queued), or begun while the sale was saved: the scan closes the change
// and reaches the next sale whole, once, with nothing told as dropped. A person's key closes the
// change and types nothing, nor does a second one typed before the program got to the first; a
// scan after it goes in whole.
TEST_F(PreguntaLectorTest, UnaLecturaConElCambioALaVistaVaEnteraALaVentaSiguiente)
{
    const struct {
        const char* caso;
        bool cola;            // the whole scan queued before the program gets to its first key
        int grabando;         // how many of the scan's presses and releases were made (and handled)
                              // while the sale was saved; the rest once the change shows
        int persona;          // a person's key on the change (0: none)
        const char* lectura;  // the scan that follows ("": none)
        qint64 tras, ocupado;
        const char* codigo;   // the next sale's code box then
        bool yendo = false;   // all but its first key made for the window as it goes, handled once it is gone
    } casos[] = {
        {"scan a moment after, handled at once", false, 0, 0, "A1", 2, 0, "A1"},
        {"scan a moment after, handled late", false, 0, 0, "A1", 2, 300, "A1"},
        {"scan 200 ms after, handled late", false, 0, 0, "A1", 200, 300, "A1"},
        {"scan 600 ms after, handled late", false, 0, 0, "A1", 600, 300, "A1"},
        {"scan 3 s after, handled late", false, 0, 0, "A1", 3000, 300, "A1"},
        {"scan a moment after, found whole by a busy program", true, 0, 0, "A1", 2, 300, "A1"},
        {"scan 600 ms after, found whole by a busy program", true, 0, 0, "A1", 600, 300, "A1"},
        {"scan begun during the save: its first press", false, 1, 0, "A1", 0, 300, "A1"},
        {"scan begun during the save: its first key", false, 2, 0, "A1", 0, 300, "A1"},
        {"scan begun during the save: its first key and the second's press", false, 3, 0, "A1", 0, 300, "A1"},
        {"scan begun during the save: its code", false, 4, 0, "A1", 0, 300, "A1"},
        {"scan begun during the save: all but Enter's release", false, 5, 0, "A1", 0, 300, "A1"},
        {"scan whose first key closes the change, the rest handled once it is gone", false, 0, 0, "A1", 0, 300, "A1",
         true},
        {"a person's digit", false, 0, Qt::Key_7, "", 0, 0, ""},
        {"a person's Enter", false, 0, Qt::Key_Return, "", 0, 0, ""},
        {"a person's digit, a scan 1 s later", false, 0, Qt::Key_7, "A1", 1000, 300, "A1"},
        {"a person's digit twice, found queued", true, 0, Qt::Key_7, "", 0, 300, ""},
        {"a person's Escape twice, found queued", true, 0, Qt::Key_Escape, "", 0, 300, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        frmUniversal* editor = ticketConPan();
        ASSERT_TRUE(editor);
        const QPointer<frmUniversal> vivo = editor;
        const QStringList antes = tickets();
        testing_support::KeyClockForTest reloj;
        testing_support::DropsToldForTest contados;
        const QString lectura = QString::fromLatin1(c.lectura);
        // Begun during the save: its first events, then the rest once the change shows, each 3 ms
        // after the one before and handled `ocupado` late.
        qint64 primera = 0;
        // (or made for `cola` and found queued)
        const auto eventos = [&](int desde, int hasta, qint64 ocupado, QWindow* cola = nullptr) {
            const QString teclas = lectura + QStringLiteral("\r");
            for (int i = desde; i < hasta && i < 2 * int(teclas.size()); ++i) {
                const QChar t = teclas.at(i / 2);
                const int k = t == u'\r' ? int(Qt::Key_Return) : int(t.unicode());
                const QEvent::Type tipo = i % 2 == 0 ? QEvent::KeyPress : QEvent::KeyRelease;
                const qint64 hecha = primera + 3 * i;
                if (reloj.now() < hecha + ocupado)
                    reloj.advance(hecha + ocupado - reloj.now());
                if (cola)
                    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                        cola, ulong(hecha), tipo, k, Qt::NoModifier, QString(t));
                else
                    testing_support::keyboardEvent(tipo, k, QString(t), Qt::NoModifier, hecha);
            }
        };
        const Universal::Dispositivos_Lineas dispositivos = Universal::Dispositivos();
        if (c.grabando)
            Universal::Dispositivos().Abre_Cajon = [&](const QString&, bool, bool) {
                primera = reloj.now() + 2;
                eventos(0, c.grabando, 0);
                return true;
            };
        QString cambio;
        bool mostrado = false, cerrado = false;
        ModalAction cobro([&](QWidget* d) {
            pagaCinco(d, reloj);
            cambio = control<QLabel>(d, "lblCambio")->text();
            mostrado = d->isVisible();
            const QString texto = c.persona == Qt::Key_7 ? QStringLiteral("7")
                : c.persona == Qt::Key_Return                  ? QStringLiteral("\r")
                                                               : QString();
            if (c.persona && c.cola) {
                // Twice, 150 ms apart, both typed before a busy program gets to the first.
                QWindow* ventana = d->windowHandle();
                for (const qint64 pulsada : {reloj.now() + 1000, reloj.now() + 1150})
                    for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
                        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                            ventana, ulong(pulsada + (tipo == QEvent::KeyRelease ? 80 : 0)), tipo, c.persona,
                            Qt::NoModifier, texto);
                reloj.advance(1150 + c.ocupado);
            } else if (c.persona) {
                reloj.advance(1000);
                testing_support::keyboardKey(c.persona, texto);
            }
            if (c.yendo) {
                // Its first key closes the change; the rest, made for the window as it went, is
                // found queued once it is gone.
                primera = reloj.now() + 1000;
                auto* testigo = new QObject(d);
                QWindow* ventana = d->windowHandle();
                QObject::connect(testigo, &QObject::destroyed, [&eventos, ventana] { eventos(2, 1 << 10, 0, ventana); });
                eventos(0, 2, c.ocupado);
            } else if (c.grabando) {
                eventos(c.grabando, 1 << 10, c.ocupado);
            }
            else if (c.cola && !lectura.isEmpty())
                testing_support::ScannerKeys(reloj, lectura, c.tras, 3, c.ocupado).queue();
            else if (!lectura.isEmpty() && !c.yendo)
                testing_support::ScannerKeys(reloj, lectura, c.tras, 3, c.ocupado).deliver();
            QCoreApplication::processEvents();
            cerrado = !d->isVisible();
        });
        control(editor, "cmbCodigo")->setFocus();
        testing_support::keyboardKey(Qt::Key_F6);
        Universal::Dispositivos() = dispositivos;
        ASSERT_TRUE(cobro.ran());
        EXPECT_TRUE(mostrado) << "the change not shown";
        EXPECT_EQ(cambio, "2.58");
        EXPECT_TRUE(cerrado) << "the change still shown";
        QCoreApplication::processEvents();
        testing_support::flushDeletes();
        EXPECT_EQ(contados.told(), 0);
        EXPECT_EQ(tickets(), antes + QStringList {QStringLiteral("%1|2.42").arg(antes.size() + 1)});
        ASSERT_TRUE(vivo && vivo->isVisible()) << "the editor closed";
        EXPECT_EQ(otrasVentanas(editor), QStringList {});
        EXPECT_EQ(control<platform::Grid>(editor, "Grid")->rows(), 1);
        const QString codigo = QString::fromLatin1(c.codigo);
        EXPECT_EQ(control<QComboBox>(editor, "cmbCodigo")->currentText(), codigo);
        EXPECT_EQ(control<QComboBox>(editor, "cmbConcepto")->currentText(), codigo.isEmpty() ? "" : "Pan");
        EXPECT_EQ(control<QLineEdit>(editor, "txtPrecio")->text(), codigo.isEmpty() ? "" : "2.42");
    }
}


// A budget passed into a ticket through "Pasar a", collected in the payment window, and the next
// article scanned while that sale is saved (its code and Enter a few ms apart), handled at once
// or found queued by a busy program once the window closed; or scanned to close the change shown;
// a person's digit typed during the save; nothing. Once the editor shows the ticket made and its
// message is put away, the scan is in its code box whole and once, the digit as the desk sale
// leaves it, and nothing went to the message or is told as dropped.
TEST_F(PreguntaLectorTest, UnaLecturaDuranteElGrabadoDePasarAVaAlEditor)
{
    const struct {
        const char* caso;
        const char* durante;   // typed during the save ("": nothing)
        bool cola;             // found queued once the window closed
        bool cambio;           // five handed over: the change shown, closed by the scan (or a digit)
        const char* codigo;    // the editor's code box then
    } casos[] = {
        {"scan during the save, handled at once", "A1", false, false, "A1"},
        {"scan during the save, found queued", "A1", true, false, "A1"},
        {"scan during the save, found queued, the change shown", "A1", true, true, "A1"},
        {"a person's digit during the save", "7", false, false, "7"},
        {"a person's digit closing the change", "", false, true, ""},
        {"nothing typed", "", false, false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        frmUniversal* editor = editor_ticket::Abre(QStringLiteral("Pres"), true);
        ASSERT_TRUE(editor);
        control<QComboBox>(editor, "cmbClientes")->setCurrentText(QStringLiteral("VENTAS CONTADO"));
        control(editor, "cmbCodigo")->setFocus();
        teclea(QStringLiteral("A1\n\n\n\n\n"));
        ASSERT_EQ(control<platform::Grid>(editor, "Grid")->rows(), 2);
        ModalAction imprimir([](QWidget* d) { click(control(d, QStringLiteral("Command1"))); });   // "No"
        click(control(editor, "cmdOk"));
        ASSERT_TRUE(imprimir.ran());
        testing_support::flushDeletes();
        const QStringList antes = tickets();
        editor = abre(QStringLiteral("Pres"), ultimoPresupuesto());
        ASSERT_TRUE(editor);
        ASSERT_EQ(Universal::Estado().Nombre_Form, "Pres");
        testing_support::KeyClockForTest reloj;
        testing_support::DropsToldForTest contados;
        const QString durante = QString::fromLatin1(c.durante);
        const Universal::Dispositivos_Lineas dispositivos = Universal::Dispositivos();
        Universal::Dispositivos().Abre_Cajon = [&](const QString&, bool, bool) {
            if (c.cambio && !durante.isEmpty()) {
                testing_support::ScannerKeys(reloj, durante, 2000).queue();
            } else if (durante.size() == 1) {
                reloj.advance(1000);
                testing_support::keyboardKey(Qt::Key_0 + durante.at(0).digitValue(), durante);
            } else if (c.cola) {
                testing_support::ScannerKeys(reloj, durante, 2000, 3, 300).queue();
            } else if (!durante.isEmpty()) {
                testing_support::ScannerKeys(reloj, durante, 2000).deliver();
            }
            return true;
        };
        bool cobrada = false, cerrada = false;
        const QStringList dicho = pasaA(editor, QStringLiteral("Ticket"), [&](QPushButton* ok) {
            ModalAction cobro([&](QWidget* d) {
                cobrada = d->objectName() == QLatin1String("frmTicket");
                if (!cobrada)
                    return;
                if (c.cambio) {
                    pagaCinco(d, reloj);
                    if (durante.isEmpty() && d->isVisible()) {
                        reloj.advance(1000);
                        testing_support::keyboardKey(Qt::Key_7, QStringLiteral("7"));
                    }
                } else {
                    giveKeyboard(d);
                    click(control(d, "cmdOk"));
                }
                QCoreApplication::processEvents();
                cerrada = !d->isVisible();
            });
            click(ok);
        });
        Universal::Dispositivos() = dispositivos;
        ASSERT_TRUE(cobrada) << dicho.join(u'\n').toStdString();
        EXPECT_TRUE(cerrada) << "the payment window still shown";
        EXPECT_EQ(dicho.join(u'\n').toStdString(), Universal::kMsgPasoHecho.toStdString());
        QCoreApplication::processEvents();
        testing_support::flushDeletes();
        EXPECT_EQ(contados.told(), 0);
        EXPECT_EQ(tickets(), antes + QStringList {QStringLiteral("%1|2.42").arg(antes.size() + 1)});
        frmUniversal* hecho = frmUniversal::Instancia();
        ASSERT_TRUE(hecho && hecho->isVisible()) << "no editor shown";
        EXPECT_EQ(Universal::Estado().Nombre_Form, "Ticket");
        EXPECT_EQ(otrasVentanas(hecho), QStringList {});
        const QString codigo = QString::fromLatin1(c.codigo);
        EXPECT_EQ(control<QComboBox>(hecho, "cmbCodigo")->currentText(), codigo);
        if (codigo == QLatin1String("A1"))
            EXPECT_EQ(control<QLineEdit>(hecho, "txtPrecio")->text(), "2.42");
    }
}

} // namespace
