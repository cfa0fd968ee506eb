// Leaving the program with a sale in progress: once "¿Realmente desea salir de la aplicación?" is
// answered "Sí", each window holding lines asks its own question; "No" in any keeps the program
// running and the lines in place, "Sí" in all ends it.
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "documents/editor_ticket.h"
#include "documents/windows/frmUniversal.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "pos/caja_nueva_ventana.h"
#include "principal_fixture.h"
#include "shell/Acceso.h"
#include "shell/Salida.h"
#include "shell/windows/MDIPrinc.h"
#include "platform/windows/qtmessages.h"
#include "pos/windows/frmAlert.h"
#include "arranque_fixture.h"
#include <QLabel>

using platform::MsgResult;
using testing_support::click;
using testing_support::control;
using testing_support::keyboardKey;

namespace {

const QString kCerrarVentana = QStringLiteral("¿Está seguro de cerrar esta ventana?");

class SalirConVentanasTest : public CajaNuevaVentanaTest {
protected:
    void SetUp() override
    {
        CajaNuevaVentanaTest::SetUp();
        editor_ticket::Prepara();
        m_termina = Acceso::Enlaces().Termina;
        Acceso::Enlaces().Termina = [this] { m_terminado = true; };
        m_principal = new MDIPrinc;
        m_principal->show();
    }
    void TearDown() override
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        delete m_principal.data();
        Acceso::Enlaces().Termina = m_termina;
        Acceso::Reinicia_Programa();
        CajaNuevaVentanaTest::TearDown();
    }
    // Letters, digits, commas and Enter typed key by key in the window with the keyboard.
    static void teclea(const QString& texto)
    {
        for (const QChar c : texto) {
            if (c == u'\n')
                keyboardKey(Qt::Key_Return);
            else if (c == u',')
                keyboardKey(Qt::Key_Comma, QString(c));
            else if (c.isDigit())
                keyboardKey(Qt::Key_0 + c.digitValue(), QString(c));
            else
                keyboardKey(Qt::Key_A + (c.toUpper().unicode() - u'A'), QString(c));
        }
    }
    // A new document of `tipo` in the desk editor, lines typed in its entry row (a purchase
    // price other than the card's asks whether to show the card: "No").
    frmUniversal* documento(const char* tipo, const QString& teclas)
    {
        frmUniversal* editor = editor_ticket::Abre(QString::fromLatin1(tipo), true);
        if (!editor)
            return nullptr;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [] {
            QWidget* d = QApplication::activeModalWidget();
            if (d && d->objectName() == QLatin1String("frmYesNoMem") && d->isVisible())
                click(control(d, QStringLiteral("Command1")));
        });
        vigia.start(0);
        control(editor, QStringLiteral("cmbCodigo"))->setFocus();
        teclea(teclas);
        return editor;
    }
    // The lines of the till and of the desk editor.
    static QStringList lineasAbiertas()
    {
        QStringList l = lineas();
        if (frmUniversal* editor = frmUniversal::Instancia()) {
            auto* grid = control<platform::Grid>(editor, QStringLiteral("Grid"));
            for (int fila = 0; fila < grid->rows() - 1; ++fila)
                l << QStringLiteral("%1 %2").arg(grid->textMatrix(fila, 1), grid->textMatrix(fila, 3));
        }
        return l;
    }

    // (an empty program folder: the end of the program starts no companion program)
    testing_support::TempProgramFolder m_programas;
    QPointer<MDIPrinc> m_principal;
    bool m_terminado = false;
    std::function<void()> m_termina;
};

TEST_F(SalirConVentanasTest, CadaVentanaPreguntaAntesDeSalir)
{
    const struct {
        const char* caso;
        bool caja;               // a coffee scanned at the till
        const char* tipo;        // a desk document of that type (nullptr: none)
        const char* teclas;      // typed in its entry row
        std::vector<MsgResult> respuestas;   // after "Sí" to leaving the program
        QStringList preguntas;   // after the program's own
        bool sale;
        bool aspa = false;       // the main window's close box instead of "Salir"
    } casos[] = {
        {"the till with a line", true, nullptr, "", {MsgResult::No}, {kCerrarVentana}, false},
        {"the till with a line, the close box", true, nullptr, "", {MsgResult::No}, {kCerrarVentana}, false, true},
        {"a purchase invoice with two lines, the close box", false, "Compras", "A1\n2\n2\n\n\nA1\n1\n2\n\n\n",
         {MsgResult::No}, {kCerrarVentana}, false, true},
        {"a desk ticket with a line", false, "Ticket", "A1\n\n", {MsgResult::No}, {kCerrarVentana}, false},
        {"a purchase invoice with two lines", false, "Compras", "A1\n2\n2\n\n\nA1\n1\n2\n\n\n", {MsgResult::No},
         {kCerrarVentana}, false},
        {"the till and a desk ticket, Sí to the editor only", true, "Ticket", "A1\n\n", {MsgResult::Yes, MsgResult::No},
         {kCerrarVentana, kCerrarVentana}, false},
        {"the till and a desk ticket, Sí to both", true, "Ticket", "A1\n\n", {MsgResult::Yes, MsgResult::Yes},
         {kCerrarVentana, kCerrarVentana}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(m_principal);
        testing_support::giveKeyboard(m_w);
        visor()->setFocus();
        if (c.caja)
            escanea(QStringLiteral("8410001"));
        if (c.tipo) {
            ASSERT_TRUE(documento(c.tipo, QString::fromLatin1(c.teclas)));
        }
        const QStringList antes = lineasAbiertas();
        ASSERT_FALSE(antes.isEmpty());
        {
            platform::MessageScript mensajes;
            mensajes.answer(MsgResult::Yes);
            for (MsgResult r : c.respuestas)
                mensajes.answer(r);
            if (c.aspa)
                m_principal->close();
            else
                m_principal->opcion(QStringLiteral("mnuSalir"))->trigger();
            testing_support::flushDeletes();
            EXPECT_EQ(mensajes.texts(), QStringList {Principal::Pregunta_Salir} + c.preguntas);
        }
        EXPECT_EQ(m_terminado, c.sale);
        EXPECT_EQ(m_principal->isVisible(), !c.sale);
        if (c.sale) {
            EXPECT_FALSE(frmTactil::Abierto() && frmTactil::Abierto()->isVisible());
            EXPECT_FALSE(frmUniversal::Instancia());
            break;
        }
        // What answered "No" keeps its lines; the till keeps its ticket whatever the editor did.
        const QStringList despues = lineasAbiertas();
        if (c.respuestas.back() == MsgResult::No && c.respuestas.size() == 1)
            EXPECT_EQ(despues, antes);
        else
            EXPECT_EQ(despues, lineas());
        EXPECT_EQ(lineas(), c.caja ? QStringList {QStringLiteral("8410001 1 3.49")} : QStringList {});
        // The next row starts from an empty till and no editor.
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        click(control<QPushButton>(m_w, QStringLiteral("butRestaurar")));
        testing_support::flushDeletes();
    }
}

// Leaving the program from the main window, the till behind it with a line: the till's question
// shows in front of the till, naming it, and "No" keeps the till and the program.
TEST_F(SalirConVentanasTest, LaPreguntaDeLaCajaSaleDelanteDeLaCajaYLaNombra)
{
    escanea(QStringLiteral("8410001"));
    const QStringList antes = lineas();
    testing_support::giveKeyboard(m_principal);
    ASSERT_EQ(QApplication::activeWindow(), m_principal.data());
    platform::QtMessages qt;
    platform::MessageBackend* previo = platform::messageBackend();
    platform::setMessageBackend(&qt);
    frmAlert::Instala();
    QWidget* duena = nullptr;
    QString titulo, texto;
    bool centrada = false;
    {
        shell_testing::VentanasModalesArranque respuestas({
            [](QWidget* d) { click(control(d, QStringLiteral("cmdSi"))); },
            [&](QWidget* d) {
                duena = d->parentWidget() ? d->parentWidget()->window() : nullptr;
                auto* rotulo = control<QLabel>(d, QStringLiteral("lblTitulo"));
                titulo = rotulo->isVisible() ? rotulo->text() : QString();
                texto = control<QLabel>(d, QStringLiteral("Label1"))->text();
                centrada = m_w->frameGeometry().contains(d->frameGeometry().center());
                click(control(d, QStringLiteral("Command7")));   // "No"
            },
        });
        m_principal->opcion(QStringLiteral("mnuSalir"))->trigger();
        testing_support::flushDeletes();
    }
    platform::setTouchAlertShower({});
    platform::setMessageBackend(previo);
    EXPECT_EQ(duena, m_w);
    EXPECT_EQ(titulo, m_w->windowTitle());
    EXPECT_EQ(texto, kCerrarVentana);
    EXPECT_TRUE(centrada);
    EXPECT_FALSE(m_terminado);
    EXPECT_TRUE(m_principal->isVisible());
    EXPECT_TRUE(frmTactil::Abierto() && frmTactil::Abierto()->isVisible());
    EXPECT_EQ(lineas(), antes);
}

} // namespace
