// The desk editor's entry row typed as a cashier types it, each key pressed and released through
// the event queue: every box selects what it shows when it gets the focus, so what is typed
// replaces it (a code, Enter, "5", Enter sells 5, not 15).
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QWindow>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "documents/editor_tienda_nueva.h"
#include "documents/windows/frmUniversal.h"
#include "platform/windows/Grid.h"

using testing_support::control;

namespace {

// A left click of the mouse at the middle of a widget, through the window system as a real one
// comes (it gives the focus as the widget's policy says); the events it brings run after it.
void mouseClick(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    QWindow* window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr) << "the widget's window is not shown";
    const QPointF local = QPointF(widget->mapTo(widget->window(), widget->rect().center()));
    const QPointF global = QPointF(widget->mapToGlobal(widget->rect().center()));
    testing_support::windowMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    testing_support::windowMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    QCoreApplication::processEvents();
}

// What is typed: characters as keys, '\n' Enter, '\t' Tab; a click on the price box '#', on the
// units box '@', on the concept box '^'.
struct Entrada_Tecleada {
    const char* nombre;
    const char* tipo;
    const char* teclas;
    double unidades;
    double precio;   // below 0: the article's own, not checked
};

void PrintTo(const Entrada_Tecleada& e, std::ostream* os)
{
    *os << e.nombre;
}

class EntradaTeclasTest : public EditorTiendaNuevaTest, public ::testing::WithParamInterface<Entrada_Tecleada> {};

TEST_P(EntradaTeclasTest, LoTecleadoSustituyeLoQueLaCajaMuestra)
{
    const Entrada_Tecleada& p = GetParam();
    frmUniversal* editor = editor_ticket::Abre(QString::fromLatin1(p.tipo));
    ASSERT_TRUE(editor);
    control(editor, "cmbCodigo")->setFocus();
    const QHash<QChar, const char*> clics {{u'#', "txtPrecio"}, {u'@', "txtUds"}, {u'^', "cmbConcepto"}};
    QString trozo;
    for (const QChar c : QString::fromLatin1(p.teclas)) {
        if (!clics.contains(c)) {
            trozo += c;
            continue;
        }
        teclea(trozo);
        trozo.clear();
        mouseClick(control(editor, QString::fromLatin1(clics.value(c))));
    }
    teclea(trozo);
    auto* grid = control<platform::Grid>(editor, "Grid");
    ASSERT_EQ(grid->rows(), 2) << "one line entered";
    EXPECT_EQ(grid->textMatrix(0, 1), "A1");
    EXPECT_DOUBLE_EQ(Universal::Valor(grid->textMatrix(0, 3)), p.unidades);
    if (p.precio >= 0)
        EXPECT_DOUBLE_EQ(Universal::Valor(grid->textMatrix(0, 4)), p.precio);
    // The entry row is ready for the next line.
    EXPECT_EQ(control<QLineEdit>(editor, "txtUds")->text(), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, EntradaTeclasTest,
    ::testing::Values(Entrada_Tecleada {"TicketUnidades", "Ticket", "A1\n5\n", 5, -1},
                      Entrada_Tecleada {"TicketUnidadesYPrecio", "Ticket", "A1\n2\t3\t\t\n", 2, 3},
                      Entrada_Tecleada {"PresupuestoUnidadesYPrecio", "Pres", "A1\n2\n3\n\n\n", 2, 3},
                      Entrada_Tecleada {"PresupuestoDescuentoYTotal", "Pres", "A1\n4\n\n10\n9\n", 4, 2.5},
                      Entrada_Tecleada {"FacturaUnidadesYPrecioConComa", "Fact", "A1\n12\n1,5\n\n\n", 12, 1.5},
                      Entrada_Tecleada {"FacturaClicEnElPrecio", "Fact", "A1\n#4\n\n\n", 1, 4},
                      // The click that closes the list of codes or concepts typed also reaches the box.
                      Entrada_Tecleada {"TicketCodigoConSuListaYClicEnUnidades", "Ticket", "A1@5\n", 5, -1},
                      Entrada_Tecleada {"FacturaCodigoConSuListaYClicEnUnidades", "Fact", "A1@5\n\n\n\n", 5, -1},
                      Entrada_Tecleada {"TicketConceptoConSuListaYClicEnUnidades", "Ticket", "^Pan@5\n", 5, -1},
                      Entrada_Tecleada {"FacturaConceptoConSuListaYClicEnUnidades", "Fact", "^Pan@5\n\n\n\n", 5, -1},
                      Entrada_Tecleada {"CompraCodigoConSuListaYClicEnUnidades", "Compras", "A1@5\n\n\n\n", 5, -1},
                      Entrada_Tecleada {"CompraConceptoConSuListaYClicEnUnidades", "Compras", "^Pan@5\n\n\n\n", 5, -1}),
    [](const ::testing::TestParamInfo<Entrada_Tecleada>& i) { return std::string(i.param.nombre); });

} // namespace
