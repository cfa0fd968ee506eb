// A key that raises a question at the desk, and at once a scan (the next code and its Enter, a
// few ms apart): the scan reaches the question once it shows and answers nothing. The question
// stays open and no window opens, until the test answers "No" with a click.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "dialogs/preguntas_recordadas.h"
#include "documents/editor_tienda_nueva.h"
#include "documents/windows/frmUniversal.h"
#include "platform/database.h"
#include "platform/windows/Grid.h"

using testing_support::click;
using testing_support::control;
using testing_support::giveKeyboard;
using testing_support::ModalAction;

namespace {

class PreguntaLectorTest : public EditorTiendaNuevaTest {
protected:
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
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        frmUniversal* editor = editor_ticket::Abre(QString::fromLatin1(c.tipo), true);
        ASSERT_TRUE(editor);
        const QStringList antes = clientes();
        auto* caja = control<QComboBox>(editor, QString::fromLatin1(c.caja));
        caja->setFocus();
        caja->setEditText(QString());
        testing_support::KeyClockForTest reloj;
        bool abierta = false;
        QString texto;
        QStringList otras;
        ModalAction accion([&](QWidget* d) { leeEscaneaYNo(d, editor, reloj, 2, texto, abierta, otras); });
        teclea(QString::fromLatin1(c.teclas));
        ASSERT_TRUE(accion.ran());
        EXPECT_EQ(texto, c.pregunta);
        EXPECT_TRUE(abierta) << "answered by the scan";
        EXPECT_EQ(otras, QStringList {QStringLiteral("frmYesNoMem")});
        testing_support::flushDeletes();
        EXPECT_EQ(otrasVentanas(editor), QStringList {});
        EXPECT_EQ(clientes(), antes);
        EXPECT_EQ(control<platform::Grid>(editor, "Grid")->rows() - 1, c.lineas);
        EXPECT_EQ(control<QComboBox>(editor, "cmbCodigo")->currentText(), "");
    }
}

// F6 on a desk ticket and at once a scan: the payment window opens and the scan types no amount
// into it; a key typed later goes in as ever.
TEST_F(PreguntaLectorTest, UnaLecturaTrasF6NoEscribeEnElCobro)
{
    frmUniversal* editor = editor_ticket::Abre(QStringLiteral("Ticket"), true);
    ASSERT_TRUE(editor);
    control(editor, "cmbCodigo")->setFocus();
    teclea(QStringLiteral("A1\n\n"));
    ASSERT_EQ(control<platform::Grid>(editor, "Grid")->rows(), 2);
    testing_support::KeyClockForTest reloj;
    QStringList importes, tarde;
    bool abierta = false;
    ModalAction cobro([&](QWidget* d) {
        giveKeyboard(d);
        testing_support::ScannerKeys(reloj, QStringLiteral("8412345678905"), 2).deliver();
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
    ASSERT_EQ(tarde.size(), 1);
    EXPECT_TRUE(tarde.front().contains(u'7')) << tarde.front().toStdString();
    testing_support::flushDeletes();
}

} // namespace
