#include "editor_tienda_fixture.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "documents/Peds.h"
#include "documents/windows/frmPeds.h"
#include "documents/windows/frmUniversal.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;

namespace {

class frmPedsTest : public EditorTiendaTest {
protected:
    void SetUp() override
    {
        EditorTiendaTest::SetUp();
        frmUniversal::Instala();
        ventas("INSERT INTO Proveedores (Codigo, Proveedor) VALUES ('7', 'Alfa')");
        ventas("INSERT INTO Arts (cint, CBarras, Concepto, Proveedor, Existencias, E_Minimas, E_Maximas, PUCMon1) VALUES "
               "(1, 'P1', 'Tornillo', 'Alfa', 2, 5, 10, 0.5), (2, 'P2', 'Tuerca', 'Alfa', 6, 5, 10, 0.2)");
    }
    void TearDown() override
    {
        if (frmPeds* f = frmPeds::Abierta())
            delete f;
        EditorTiendaTest::TearDown();
    }
};

// At start the window shows only while set to and some article is under its minimum.
TEST_F(frmPedsTest, AlInicio)
{
    frmPeds* w = frmPeds::Entrar(false);
    ASSERT_TRUE(w);
    EXPECT_TRUE(control<QCheckBox>(w, "Check1")->isChecked());
    EXPECT_EQ(control<platform::Grid>(w, "Grid1")->rows(), 2);
    delete w;
    ASSERT_TRUE(Peds::Graba_Muestra_Al_Inicio(false));
    EXPECT_FALSE(frmPeds::Entrar(false));
    // From the menu it shows, the box unticked.
    w = frmPeds::Entrar(true);
    ASSERT_TRUE(w);
    EXPECT_FALSE(control<QCheckBox>(w, "Check1")->isChecked());
}

// At start the articles are read before any window is made: one under its minimum opens the
// window on it (its button reads the list again), none makes no window, and an article table
// that cannot be read says so and makes none.
TEST_F(frmPedsTest, AlInicioLeeAntesDeAbrir)
{
    const struct {
        const char* caso;
        const char* cambio;    // run on "Ventas.mdb" first
        int filas;             // the window's rows; 0: no window
        QStringList mensajes;
    } casos[] = {
        {"bajo mínimos", "", 2, {}},
        {"nada bajo mínimos", "UPDATE Arts SET Existencias = 9", 0, {}},
        {"ilegible", "ALTER TABLE Arts RENAME COLUMN E_Minimas TO Minimas", 0,
         {QStringLiteral("No se pudieron leer los artículos de Ventas.mdb.")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (*c.cambio)
            ventas(c.cambio);
        platform::MessageScript s;
        s.acceptNotices();
        frmPeds* w = frmPeds::Entrar(false);
        EXPECT_EQ(s.texts(), c.mensajes);
        const auto ventanas = QApplication::allWidgets();
        const bool hecha = std::any_of(ventanas.begin(), ventanas.end(),
                                       [](QWidget* v) { return qobject_cast<frmPeds*>(v) != nullptr; });
        EXPECT_EQ(hecha, c.filas > 0);
        if (c.filas == 0) {
            EXPECT_FALSE(w);
            continue;
        }
        ASSERT_TRUE(w);
        auto* lista = control<platform::Grid>(w, "Grid1");
        EXPECT_EQ(lista->rows(), c.filas);
        EXPECT_EQ(lista->textMatrix(1, 1), "P1");
        EXPECT_EQ(control<QComboBox>(w, "cmbProv")->currentText(), "Todos");
        EXPECT_EQ(control<QComboBox>(w, "cmbProv")->count(), 2);
        lista->setRows(1);
        click(control<QPushButton>(w, "Command2"));
        EXPECT_EQ(lista->rows(), c.filas);
        delete w;
    }
}

// A quantity typed with a comma, the order refused for another supplier than the list's, then
// made for the list's supplier and shown in the editor.
TEST_F(frmPedsTest, CantidadYPedido)
{
    frmPeds* w = frmPeds::Entrar(true);
    ASSERT_TRUE(w);
    control<QComboBox>(w, "cmbTipo")->setCurrentIndex(1);
    control<QComboBox>(w, "cmbProv")->setEditText(QStringLiteral("Alfa"));
    click(control<QPushButton>(w, "Command2"));
    auto* lista = control<platform::Grid>(w, "Grid1");
    ASSERT_EQ(lista->rows(), 3);
    EXPECT_EQ(lista->textMatrix(1, 5), "8");
    lista->setRow(1);
    ModalAction cantidad([](QWidget* d) {
        auto* uds = control<QLineEdit>(d, "txtUds");
        EXPECT_EQ(uds->text(), "8");
        uds->setText(QStringLiteral("2,5"));
        click(control<QPushButton>(d, "cmdOk"));
    });
    frmEditPed::Entrar(*lista, w);
    EXPECT_TRUE(cantidad.ran());
    EXPECT_EQ(lista->textMatrix(1, 5), "2,5");
    {
        control<QComboBox>(w, "cmbProv")->setEditText(QStringLiteral("Beta"));
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "Command3"));
        EXPECT_EQ(s.texts(), QStringList {Peds::kMsgOtroProveedor});
    }
    control<QComboBox>(w, "cmbProv")->setEditText(QStringLiteral("Alfa"));
    platform::MessageScript s;
    s.answer(platform::MsgResult::Ok);
    click(control<QPushButton>(w, "Command3"));
    EXPECT_EQ(s.texts(), QStringList {Peds::kMsgGenerado});
    testing_support::flushDeletes();
    EXPECT_FALSE(frmPeds::Abierta());
    EXPECT_EQ(Universal::Estado().Nombre_Form, "Ped");
    EXPECT_EQ(Universal::Estado().ID_Actual, 1);
    EXPECT_EQ(leeUno("2026.mdb", "SELECT group_concat(CBarras || ':' || Cantidad) FROM DetPed"), "P1:2.5,P2:4");
}

// A proposal whose every line has no quantity (no maximum stock) saves no order and says so;
// the next order takes the first number.
TEST_F(frmPedsTest, PropuestaSinNadaQuePedir)
{
    ventas("INSERT INTO Proveedores (Codigo, Proveedor) VALUES ('8', 'Zeta')");
    ventas("INSERT INTO Arts (cint, CBarras, Concepto, Proveedor, Existencias, E_Minimas, E_Maximas, PUCMon1) VALUES "
           "(3, 'Z1', 'Arandela', 'Zeta', 1, 5, 0, 0.1), (4, 'Z2', 'Clavo', 'Zeta', 0, 3, 0, 0.1)");
    const struct {
        const char* proveedor;
        QStringList mensajes;
        const char* pedidos;    // the orders stored afterwards
    } casos[] = {
        {"Zeta", {Peds::kMsgNadaQuePedir.arg("Z1, Z2")}, ""},
        {"Alfa", {Peds::kMsgGenerado}, "1|Alfa"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.proveedor);
        frmPeds* w = frmPeds::Entrar(true);
        ASSERT_TRUE(w);
        control<QComboBox>(w, "cmbTipo")->setCurrentIndex(0);
        control<QComboBox>(w, "cmbProv")->setEditText(QString::fromUtf8(c.proveedor));
        click(control<QPushButton>(w, "Command2"));
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "Command3"));
        EXPECT_EQ(s.texts(), c.mensajes);
        EXPECT_EQ(leeUno("2026.mdb", "SELECT COALESCE(group_concat(Numero || '|' || Cliente), '') FROM GralPed"), c.pedidos);
        testing_support::flushDeletes();
        if (frmPeds* abierta = frmPeds::Abierta())
            delete abierta;
    }
}

} // namespace
