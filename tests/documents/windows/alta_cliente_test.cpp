// No one is registered as a customer by no one's choice: the shop's default customer is never
// offered for registration, a registration question closed by its window answers "No", and keys
// typed before such a question shows (a scanner's digits and Enter) do not answer it.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "documents/editor_tienda_nueva.h"
#include "documents/windows/frmUniversal.h"
#include "platform/database.h"
#include "pos/ConfTicket.h"

using testing_support::click;
using testing_support::control;
using testing_support::giveKeyboard;
using testing_support::keyboardKey;
using testing_support::ModalAction;
using testing_support::typedAheadKey;

namespace {

// Every question window that shows is noted and put away: answered "No", or closed by its window.
class Preguntas {
public:
    explicit Preguntas(bool cierra)
    {
        QObject::connect(&m_reloj, &QTimer::timeout, [this, cierra] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d || d->objectName() != QLatin1String("frmYesNoMem") || !d->isVisible())
                return;
            m_vistas << control<QLabel>(d, QStringLiteral("Label1"))->text();
            if (cierra)
                d->close();
            else
                click(control(d, QStringLiteral("Command1")));
        });
        m_reloj.start(0);
    }
    const QStringList& vistas() const { return m_vistas; }

private:
    QTimer m_reloj;
    QStringList m_vistas;
};

class AltaClienteTest : public EditorTiendaNuevaTest {
protected:
    void SetUp() override
    {
        EditorTiendaNuevaTest::SetUp();
        // The default customer of a series, as main() gives it to the editor.
        Universal::Ganchos().Cliente_Defecto = [](const QString& serie) {
            return ConfTicket::Devuelve_Cliente_Defecto(serie).value_or(QString());
        };
        m_clientes = clientes();
    }
    void TearDown() override
    {
        EditorTiendaNuevaTest::TearDown();
        Universal::Ganchos() = Universal::Servicios();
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
    QStringList m_clientes;
};

TEST_F(AltaClienteTest, NadieSeDaDeAltaSinQuererlo)
{
    const struct {
        const char* caso;
        const char* tipo;
        const char* nombre;   // typed in "Datos del Cliente" (nullptr: the default customer kept), or in
                              // the editor's customer box then left (`editor`)
        bool editor;
        bool cierra;          // the question closed by its window
        QStringList preguntas;
    } casos[] = {
        {"Datos del Cliente, el cliente por defecto y F6", "Ticket", "VENTAS CONTADO", false, false, {}},
        {"Datos del Cliente de una factura, el cliente por defecto y F6", "Fact", "VENTAS CONTADO", false, false, {}},
        {"el cliente por defecto tecleado en una factura", "Fact", "VENTAS CONTADO", true, false, {}},
        {"otro cliente, la pregunta cerrada por su ventana", "Ticket", "Pedro Gil", false, true,
         {QStringLiteral("El cliente introducido no existe, ¿desea darlo de alta?")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        frmUniversal* editor = editor_ticket::Abre(QString::fromLatin1(c.tipo), true);
        ASSERT_TRUE(editor);
        Preguntas preguntas(c.cierra);
        if (c.editor) {
            auto* caja = control<QComboBox>(editor, "cmbClientes");
            caja->setFocus();
            caja->setEditText(QString::fromLatin1(c.nombre));
            keyboardKey(Qt::Key_Tab);
        } else {
            ModalAction datos([&](QWidget* d) {
                EXPECT_EQ(d->objectName(), "frmDatosClis");
                giveKeyboard(d);
                if (c.nombre) {
                    auto* caja = control<QComboBox>(d, QStringLiteral("cmbClientes"));
                    caja->setFocus();
                    caja->setEditText(QString::fromLatin1(c.nombre));
                }
                keyboardKey(Qt::Key_F6);
            });
            click(control(editor, "Command1"));
            ASSERT_TRUE(datos.ran());
        }
        testing_support::flushDeletes();
        EXPECT_EQ(preguntas.vistas(), c.preguntas);
        EXPECT_EQ(clientes(), m_clientes);
    }
}

// A name not on file typed in the customer box, then Tab, two digits and Enter typed at once (as
// a scanner types the next code): the question shows unanswered and the keys typed before it
// reach nothing.
TEST_F(AltaClienteTest, LasTeclasAnterioresALaPreguntaNoLaContestan)
{
    frmUniversal* editor = editor_ticket::Abre();
    ASSERT_TRUE(editor);
    auto* cliente = control<QComboBox>(editor, "cmbClientes");
    cliente->setFocus();
    cliente->setEditText(QString());
    teclea(QStringLiteral("Pedro"));
    // A registration the keys would open is noted and put away.
    QStringList datos;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&datos] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && d->objectName() == QLatin1String("frmDatosClis") && d->isVisible()) {
            datos << d->objectName();
            d->reject();
        }
    });
    vigia.start(0);
    QString pregunta;
    ModalAction accion([&](QWidget* d) {
        // What was typed before it showed has been delivered by now, or was dropped.
        QCoreApplication::processEvents();
        ASSERT_TRUE(d->isVisible()) << "answered by a key typed before it";
        pregunta = control<QLabel>(d, QStringLiteral("Label1"))->text();
        giveKeyboard(d);
        keyboardKey(Qt::Key_N, QStringLiteral("n"));
    });
    {
        testing_support::FocusAsShown enfoque;
        typedAheadKey(Qt::Key_Tab);
        typedAheadKey(Qt::Key_1, QStringLiteral("1"));
        typedAheadKey(Qt::Key_2, QStringLiteral("2"));
        typedAheadKey(Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(accion.ran());
    EXPECT_EQ(pregunta, "Dicho cliente no existe, ¿desea darlo de alta ahora?");
    EXPECT_TRUE(datos.isEmpty());
    EXPECT_EQ(clientes(), m_clientes);
    EXPECT_EQ(control<QComboBox>(editor, "cmbCodigo")->currentText(), "");
}

} // namespace
