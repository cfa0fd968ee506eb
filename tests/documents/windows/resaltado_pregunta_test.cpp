// A line whose last Enter raises a question, and at once a scan (its digits and Enter a few ms
// apart, reaching the question once it shows): the scan answers nothing and lands nowhere. Once
// the question is put away with a click on "No", the line is in the grid, the focus is back in
// the code box and that box is the only one of the entry row highlighted.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "dialogs/preguntas_recordadas.h"
#include "documents/editor_tienda_nueva.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/windows/campos_ventana.h"
#include "platform/windows/Grid.h"

using testing_support::click;
using testing_support::control;
using testing_support::giveKeyboard;
using testing_support::ModalAction;

namespace {

using ResaltadoTrasPreguntaTest = EditorTiendaNuevaTest;

TEST_F(ResaltadoTrasPreguntaTest, TrasLaPreguntaSoloLaCajaDelCodigoQuedaResaltada)
{
    const struct {
        const char* caso;
        const char* tipo;
        const char* teclas;      // typed in the entry row from the code box; the last Enter asks
        QString pregunta;
        qint64 tras;             // ms from the question showing to the scan's first key
    } casos[] = {
        {"desk ticket, an article not on file", "Ticket", "Z9\n\n2\n3\n\n\n", Preguntas_Recordadas::Alta_Articulo, 2},
        {"desk ticket, the scan a second later", "Ticket", "Z9\n\n2\n3\n\n\n", Preguntas_Recordadas::Alta_Articulo,
         1000},
        // (no price: a price would then ask whether to show the card of its cost)
        {"purchase invoice, an article not on file", "Compras", "Z9\n\n2\n\n\n\n", Preguntas_Recordadas::Alta_Articulo,
         2},
        {"purchase invoice, a price other than the card's", "Compras", "A1\n2\n1,5\n\n\n",
         Preguntas_Recordadas::Cambio_Precio, 2},
    };
    const char* const cajas[] = {"cmbCodigo", "cmbConcepto", "txtUds", "txtPrecio", "txtDto", "txtTotal_Linea"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        frmUniversal* editor = editor_ticket::Abre(QString::fromLatin1(c.tipo), true);
        ASSERT_TRUE(editor);
        auto* codigo = control<QComboBox>(editor, QStringLiteral("cmbCodigo"));
        codigo->setFocus();
        testing_support::KeyClockForTest reloj;
        bool abierta = false;
        QString texto;
        QStringList otras;
        ModalAction accion([&](QWidget* d) { leeEscaneaYNo(d, editor, reloj, c.tras, texto, abierta, otras); });
        teclea(QString::fromLatin1(c.teclas));
        ASSERT_TRUE(accion.ran());
        EXPECT_EQ(texto, c.pregunta);
        EXPECT_TRUE(abierta) << "answered by the scan";
        EXPECT_EQ(otras, QStringList {QStringLiteral("frmYesNoMem")});
        testing_support::flushDeletes();
        giveKeyboard(editor);
        EXPECT_EQ(otrasVentanas(editor), QStringList {}) << "no card opened";
        EXPECT_EQ(control<platform::Grid>(editor, "Grid")->rows() - 1, 1) << "the line entered";
        EXPECT_EQ(codigo->currentText(), "") << "the scan's digits landed in the code box";
        QWidget* foco = QApplication::focusWidget();
        EXPECT_TRUE(foco == codigo || codigo->isAncestorOf(foco)) << (foco ? foco->objectName().toStdString() : "none");
        for (const char* nombre : cajas) {
            SCOPED_TRACE(nombre);
            QWidget* caja = control(editor, QString::fromLatin1(nombre));
            EXPECT_EQ(caja->palette().color(QPalette::Base) == Basico::Color_Resaltado, caja == codigo);
        }
        editor_ticket::Cierra();
    }
}

} // namespace
