/*
 * Drives the tax set-up assistant over a small test database: the tests tick rate boxes, look at
 * the list that picks the default rate, accept with F6 or the button, and then read back the
 * tables and REBU.ini. The fixture creates the tables before calling Carga, which loads the rates
 * into the window. Tests that start from other rates build their own window on the plain base
 * fixture. Message answers and modal actions are set up before the call that needs them, because
 * the window uses them while that call is still running.
 */
#include "masters/windows/frmAsistImpu.h"
#include "masters/windows/frmImpuestos.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "common/window_driver.h"
#include "ventas_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace testing_support;

// Starts from two stored rates, 21|0 and 18|4, both marked as default for sales and purchases. The
// second is there to show that a save leaves alone a rate that does not come from the boxes.
class frmAsistImpuTest : public VentasTest {
protected:
    void SetUp() override
    {
        crea({kTasas, kNombres, "INSERT INTO Tasas_Imp VALUES (21, 0, 1, 1)", "INSERT INTO Tasas_Imp VALUES (18, 4, 1, 1)"});
        v.Carga();
    }
    // The indexes used in these tests stand for fixed rates: 6 is 21 %, 5 is 10 %, 4 is 0 % and 2
    // is 4 %.
    QCheckBox* casilla(int i) { return control<QCheckBox>(&v, QStringLiteral("Check1(%1)").arg(i)); }
    QComboBox* combo() { return control<QComboBox>(&v, "Combo2"); }
    QStringList items()
    {
        QStringList t;
        for (int i = 0; i < combo()->count(); ++i)
            t << combo()->itemText(i);
        return t;
    }
    // Constructed with the fixture, so before SetUp has created the tables; the rates it shows
    // come from the later Carga call.
    frmAsistImpu v;
};

TEST_F(frmAsistImpuTest, AbreConLaTasaNormal)
{
    EXPECT_EQ(v.windowTitle(), "Asistente para la configuración de impuestos");
    EXPECT_TRUE(casilla(6)->isChecked());
    EXPECT_FALSE(casilla(5)->isChecked());
    // With a single rate ticked there is nothing to choose, so the list stays hidden.
    EXPECT_TRUE(combo()->isHidden());
    EXPECT_TRUE(control<QLabel>(&v, "Label3")->isHidden());
    EXPECT_EQ(control<QLineEdit>(&v, "txtImpuesto")->text(), "I.V.A.");
    EXPECT_FALSE(control<QCheckBox>(&v, "chREBU(0)")->isChecked());
}

TEST_F(frmAsistImpuTest, MarcarRellenaLaListaConservandoLaElegida)
{
    casilla(5)->setChecked(true);
    EXPECT_FALSE(combo()->isHidden());
    EXPECT_EQ(items(), (QStringList{"21 % (Normal)", "10 % (Reducido)"}));
    EXPECT_EQ(combo()->currentText(), "21 % (Normal)");
    // Unticking the chosen rate hands the default to the one left, and with one rate the list
    // hides again.
    casilla(6)->setChecked(false);
    EXPECT_EQ(combo()->currentText(), "10 % (Reducido)");
    EXPECT_TRUE(combo()->isHidden());
}

TEST_F(frmAsistImpuTest, TicksLeaveEveryBoxInItsPlace)
{
    v.show();
    // Lets the layout settle before the first measurement; otherwise the later ones could differ
    // for that reason alone.
    QCoreApplication::processEvents();
    auto sitios = [this] {
        std::vector<QRect> r;
        // Corners are mapped to window coordinates, so a box that moves because its container
        // moved is noticed too.
        for (auto* c : v.findChildren<QCheckBox*>())
            r.push_back(QRect(c->mapTo(&v, QPoint(0, 0)), c->size()));
        r.push_back(QRect(control<QWidget>(&v, "cmdOk")->mapTo(&v, QPoint(0, 0)), control<QWidget>(&v, "cmdOk")->size()));
        return r;
    };
    const auto antes = sitios();
    // The first tick shows the default's list, the second hides it again.
    for (const bool marca : {true, false}) {
        casilla(5)->setChecked(marca);
        QCoreApplication::processEvents();
        EXPECT_EQ(combo()->isHidden(), !marca);
        EXPECT_EQ(sitios(), antes) << marca;
    }
    v.hide();
}

// The table lists 0 % as "0 %", the ticked boxes as "0 % (Exento)": the default stays 0 %.
TEST_F(VentasTest, MarcarConservaElCeroElegidoDeLaTabla)
{
    crea({kTasas, kNombres, "INSERT INTO Tasas_Imp VALUES (4, 0, 0, 0)", "INSERT INTO Tasas_Imp VALUES (0, 0, 1, 1)"});
    frmAsistImpu v;
    v.Carga();
    auto* combo = control<QComboBox>(&v, "Combo2");
    EXPECT_EQ(combo->currentText(), "0 %");
    control<QCheckBox>(&v, "Check1(6)")->setChecked(true);
    EXPECT_EQ(combo->currentText(), "0 % (Exento)");
    key(control<QLineEdit>(&v, "txtImpuesto"), Qt::Key_F6);
    // The newly ticked 21 % gets a row without default marks, and the marks stay on 0 %.
    EXPECT_EQ(filas("SELECT * FROM Tasas_Imp ORDER BY Tasa1 DESC"), (QStringList{"21|0|0|0", "4|0|0|0", "0|0|1|1"}));
}

// A default no longer ticked gives way to the first of the list, the general rate.
TEST_F(VentasTest, SinLaElegidaLaPrimeraEsLaNormal)
{
    crea({kTasas, kNombres, "INSERT INTO Tasas_Imp VALUES (0, 0, 1, 1)"});
    frmAsistImpu v;
    v.Carga();
    // Ticked in rising order (4, 10, 21 %), yet the list is expected in falling order.
    for (int i : {2, 5, 6})
        control<QCheckBox>(&v, QStringLiteral("Check1(%1)").arg(i))->setChecked(true);
    // The 0 % default is unticked last, when the other three rates are already there to take its
    // place.
    control<QCheckBox>(&v, "Check1(4)")->setChecked(false);
    auto* combo = control<QComboBox>(&v, "Combo2");
    EXPECT_EQ(combo->currentText(), "21 % (Normal)");
    EXPECT_EQ(combo->itemText(1), "10 % (Reducido)");
    EXPECT_EQ(combo->itemText(2), "4 % (Superreducido)");
}

TEST_F(frmAsistImpuTest, AceptarGrabaLasTasas)
{
    casilla(5)->setChecked(true);
    casilla(4)->setChecked(true);
    combo()->setCurrentIndex(combo()->findText("0 % (Exento)"));
    control<QCheckBox>(&v, "chREBU(0)")->setChecked(true);
    key(control<QLineEdit>(&v, "txtImpuesto"), Qt::Key_F6);
    EXPECT_EQ(v.result(), QDialog::Accepted);
    // The default marks move from 21 to 0 %, 10 % is added without marks, and 18|4 keeps its own.
    EXPECT_EQ(filas("SELECT * FROM Tasas_Imp ORDER BY Tasa1 DESC"),
              (QStringList{"21|0|0|0", "18|4|1|1", "10|0|0|0", "0|0|1|1"}));
    EXPECT_EQ(filas("SELECT * FROM Nombres_Imp"), QStringList{"I.V.A.|1"});
    EXPECT_EQ(platform::readLines(m_carpeta.file("REBU.ini")), QStringList{"1"});
}

TEST_F(frmAsistImpuTest, ComprobacionesAntesDeGrabar)
{
    platform::MessageScript guion;
    guion.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
    control<QLineEdit>(&v, "txtImpuesto")->setText("  ");
    control<QPushButton>(&v, "cmdOk")->click();
    // A valid name lets the second click get past the name check and reach the one on the rates.
    control<QLineEdit>(&v, "txtImpuesto")->setText("IVA");
    casilla(6)->setChecked(false);
    control<QPushButton>(&v, "cmdOk")->click();
    EXPECT_EQ(guion.texts(), (QStringList{"El nombre del impuesto no se puede dejar en blanco.",
                                          "Se ha de seleccionar alguna tasa."}));
    EXPECT_NE(v.result(), QDialog::Accepted);
    EXPECT_EQ(filas("SELECT * FROM Tasas_Imp").size(), 2);
    EXPECT_FALSE(platform::fileExists(m_carpeta.file("REBU.ini")));
}

TEST_F(frmAsistImpuTest, CambioIvaAusenteAvisa)
{
    platform::MessageScript guion;
    guion.answer(platform::MsgResult::Ok);
    control<QPushButton>(&v, "Command2")->click();
    ASSERT_EQ(guion.texts().size(), 1);
    EXPECT_TRUE(guion.texts().at(0).contains("Cambio_Iva.exe"));
}

TEST_F(VentasTest, EntrarPreparaLasTablasYAbreElEditor)
{
    // Only the articles table exists, so Entrar has to make the tax tables itself.
    crea({"CREATE TABLE Arts (CBarras VARCHAR(30))"});
    ModalAction accion1([](QWidget* v) {
        // The rate list made by the set-up step (nothing loaded: 0 %) is shown.
        EXPECT_TRUE(control<QCheckBox>(v, "Check1(4)")->isChecked());
        control<QPushButton>(v, "Command1")->click();
    });
    frmAsistImpu::Entrar();
    EXPECT_EQ(filas("SELECT * FROM Nombres_Imp").size(), 2);
    QPointer<frmImpuestos> editor;
    // The editor is looked up among the open windows, then deleted so that it does not outlive the
    // test.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* e = qobject_cast<frmImpuestos*>(w))
            editor = e;
    }
    ASSERT_TRUE(editor);
    delete editor.data();
}
