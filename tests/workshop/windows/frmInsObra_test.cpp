/*
 * Checks the arithmetic of the labour window's entry row and the set of lines the window hands
 * back. The first test fills the boxes of a fresh window, takes the focus from one of them and
 * reads the resulting price and total. The second keeps one window through a chain of steps, so
 * each expected row count and total rests on the steps before it.
 */
#include "workshop/taller_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "foundation/globales.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "workshop/windows/frmInsObra.h"

using testing_support::control;
using testing_support::focusEvent;

namespace {

class frmInsObraTest : public TallerTest {
protected:
    void SetUp() override
    {
        TallerTest::SetUp();
        // With this value the window takes its price from PVP1Hora: "chapa" below gives 30.00, not
        // 4990. The second rate has NULL prices, so a name that is found can still bring no price.
        Basico::Moneda_Activa = QStringLiteral("1");
        ejecuta({"INSERT INTO MObra (ID, Nombre, PVP1Hora, PVP2Hora) VALUES (1, 'Chapa', 30, 4990)",
                 "INSERT INTO MObra (ID, Nombre, PVP1Hora, PVP2Hora) VALUES (2, 'Sin precio', NULL, NULL)"});
    }
    static QString texto(QWidget* w, const char* caja) { return control<QLineEdit>(w, caja)->text(); }
};

} // namespace

// The entry row with two line decimals: the line total from hours, price and discount (typed
// numbers take a decimal comma), the price worked back from a typed total, a rate's price.
TEST_F(frmInsObraTest, FilaDeEntrada)
{
    struct Caso {
        const char* nombre;
        const char* horas;
        const char* precio;
        const char* dto;
        const char* total;
        const char* dejada;     // the box left
        const char* precioFinal;
        const char* totalFinal;
    };
    // 2 × 25 less 10 % is 45.00, and 54 / (3 × 0.9) gives back a price of 20.00. With a discount
    // of 100 or with 0 hours that divisor is zero, so the typed price stays. A rate without a
    // price leaves the 8 and still totals 16.00, while an unknown name leaves the total blank.
    const Caso casos[] = {
        {"", "2", "25", "10", "", "txtDto", "25", "45.00"},
        {"", "3", "", "10", "54", "txtTotal_Linea", "20.00", "54"},
        {"", "1,5", "10", "", "", "txtPrecio", "10", "15.00"},
        {"", "2", "7.00", "100", "30", "txtTotal_Linea", "7.00", "30"},
        {"", "0", "7.00", "", "30", "txtTotal_Linea", "7.00", "30"},
        {"chapa", "2", "", "", "", "cmbNombre", "30.00", "60.00"},
        {"Sin precio", "2", "8", "", "", "cmbNombre", "8", "16.00"},
        {"Otra cosa", "2", "8", "", "", "cmbNombre", "8", ""},
        {"O'Brien", "2", "8", "", "", "cmbNombre", "8", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.nombre << " " << c.horas << " h " << c.precio << " " << c.dto << " % " << c.total);
        frmInsObra w({});
        control<QComboBox>(&w, "cmbNombre")->setEditText(QString::fromUtf8(c.nombre));
        control<QLineEdit>(&w, "txtUds")->setText(QString::fromUtf8(c.horas));
        control<QLineEdit>(&w, "txtPrecio")->setText(QString::fromUtf8(c.precio));
        control<QLineEdit>(&w, "txtDto")->setText(QString::fromUtf8(c.dto));
        control<QLineEdit>(&w, "txtTotal_Linea")->setText(QString::fromUtf8(c.total));
        // setText moves no focus, so no box counts as left until this event; the box that gets it
        // decides whether price or total is worked out.
        focusEvent(control(&w, QString::fromLatin1(c.dejada)), QEvent::FocusOut);
        EXPECT_EQ(texto(&w, "txtPrecio"), QString::fromUtf8(c.precioFinal));
        EXPECT_EQ(texto(&w, "txtTotal_Linea"), QString::fromUtf8(c.totalFinal));
    }
}

// Lines added, one changed and one deleted through the grid's question; the grand total adds the
// rounded line totals; OK hands back the lines, close nothing.
TEST_F(frmInsObraTest, LineasYTotal)
{
    frmInsObra w({{QStringLiteral("Revisión"), 0, 0, 0, 0}});
    auto* grid = control<platform::Grid>(&w, "Grid");
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(0, 2), "");
    EXPECT_EQ(grid->textMatrix(0, 3), "0.00");
    for (int i = 0; i < 3; ++i) {
        control<QLineEdit>(&w, "txtPrecio")->setText("0.333");
        focusEvent(control<QLineEdit>(&w, "txtPrecio"), QEvent::FocusOut);
        testing_support::key(control<QLineEdit>(&w, "txtTotal_Linea"), Qt::Key_Return);
    }
    EXPECT_EQ(grid->rows(), 5);
    // Each 0.333 is rounded to 0.33 before adding; the unrounded sum, 0.999, would show as 1.00.
    EXPECT_EQ(texto(&w, "txtTotal"), "0.99");
    EXPECT_EQ(texto(&w, "txtUds"), "1");
    {
        // No: the line goes into the entry row and the next add replaces it.
        platform::MessageScript m;
        m.answer(platform::MsgResult::No);
        w.Linea_Pulsada(1);
        EXPECT_EQ(m.texts(), QStringList({"¿Desea Borrar la línea seleccionada?"}));
    }
    EXPECT_EQ(texto(&w, "txtTotal_Linea"), "0.33");
    control<QLineEdit>(&w, "txtUds")->setText("2");
    focusEvent(control<QLineEdit>(&w, "txtUds"), QEvent::FocusOut);
    control<QPushButton>(&w, "Picture3")->click();
    EXPECT_EQ(grid->rows(), 5);
    // 2 × 0.333 = 0.666 is rounded to 0.67, and 0.67 + 0.33 + 0.33 = 1.33.
    EXPECT_EQ(texto(&w, "txtTotal"), "1.33");
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Yes);
        w.Linea_Pulsada(0);
    }
    EXPECT_EQ(grid->rows(), 4);
    EXPECT_EQ(texto(&w, "txtTotal"), "1.33");
    w.Linea_Pulsada(3);   // the new-line row asks nothing
    const auto lineas = w.Lineas();
    ASSERT_EQ(lineas.size(), 3u);
    EXPECT_EQ(lineas[0].Horas, 2);
    EXPECT_DOUBLE_EQ(lineas[0].Total, 0.67);
    EXPECT_DOUBLE_EQ(lineas[1].Precio, 0.333);

    std::optional<std::vector<Universal::Linea_Obra>> devueltas;
    // Entrar returns only once its window is closed, so the action that closes it must be in place
    // before the call.
    testing_support::ModalAction cerrar([](QWidget* d) { control<QPushButton>(d, "Command7")->click(); });
    EXPECT_FALSE(frmInsObra::Entrar({{QStringLiteral("Chapa"), 1, 30, 0, 30}}));
    testing_support::ModalAction aceptar([](QWidget* d) { control<QPushButton>(d, "cmdOk")->click(); });
    devueltas = frmInsObra::Entrar({{QStringLiteral("Chapa"), 1.5, 30, 0, 45}});
    ASSERT_TRUE(devueltas);
    ASSERT_EQ(devueltas->size(), 1u);
    EXPECT_EQ(devueltas->at(0).Horas, 1.5);
    EXPECT_EQ(devueltas->at(0).Total, 45);
}
