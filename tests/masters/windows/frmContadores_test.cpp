/*
 * Drives the counters window through its own widgets and compares what it shows and saves with the
 * Contadores table. A test first calls abreVentana, which lays down the tables and series rows and
 * shows the window; it then types, presses keys or clicks, and reads the result back through
 * Contadores or filas. The window is held in a guarded pointer shared by the fixture, so a test
 * can tell that it has closed itself and TearDown can remove one that is still open.
 */
#include "masters/Contadores.h"
#include "masters/windows/frmContadores.h"
#include "common/window_driver.h"
#include "ventas_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace testing_support;

class frmContadoresTest : public VentasTest {
protected:
    // Each string is the value list of one Series row. The rows go in before the window is built,
    // so it finds them when it opens; an empty list leaves Series empty.
    void abreVentana(const QStringList& series)
    {
        QStringList sentencias = {kContadores, kSeries};
        for (const QString& s : series)
            sentencias << QStringLiteral("INSERT INTO Series VALUES (%1)").arg(s);
        crea(sentencias);
        ventana = new frmContadores;
        ventana->show();
    }
    void TearDown() override
    {
        // The pointer is already null when the test made the window close itself.
        if (ventana)
            delete ventana.data();
        flushDeletes();
    }
    QLineEdit* caja(const char* nombre) { return control<QLineEdit>(ventana, nombre); }
    // Closed here means destroyed: a window that was only hidden keeps the pointer set and gives
    // false.
    bool cerrada()
    {
        flushDeletes();
        return ventana.isNull();
    }
    QPointer<frmContadores> ventana;
};

TEST_F(frmContadoresTest, MuestraLosContadoresDeLaSeriePorDefecto)
{
    // B is the second row but has the 1 in its second column, and it is the one expected to be
    // selected.
    abreVentana({"'A', 0, 1", "'B', 1, 1"});
    EXPECT_TRUE(cerrada() == false);
    auto* combo = control<QComboBox>(ventana, "cmbSerie");
    EXPECT_FALSE(combo->isHidden());
    EXPECT_EQ(combo->currentText(), "B");
    EXPECT_EQ(caja("txtNumFact")->text(), "0");
    EXPECT_EQ(ventana->windowTitle(), "Contadores");
    EXPECT_EQ(control<QLabel>(ventana, "Label9")->text(),
              "Introduzca el número anterior al que desea que aparezca en el formulario.");
    // Showing adds the rows: by series, by the empty series, and by code alone.
    EXPECT_EQ(filas("SELECT * FROM Contadores WHERE Nombre_Form IN ('Fact', 'Recibos', 'Arts', 'Vales', 'Movs')"),
              (QStringList{"Fact|0|B", "Recibos|0|null", "Vales|0|null", "Movs|0|B", "Arts|0|"}));

    // The selection is still B, so moving to index 0 is a real change and loads the 41 just stored
    // for A.
    Contadores::Actualiza_Contador(41, "Fact", "A");
    combo->setCurrentIndex(0);
    EXPECT_EQ(caja("txtNumFact")->text(), "41");
}

TEST_F(frmContadoresTest, UnaSolaSerieOcultaLaLista)
{
    abreVentana({"'A', 0, 1"});
    EXPECT_TRUE(control<QComboBox>(ventana, "cmbSerie")->isHidden());
    EXPECT_TRUE(control<QLabel>(ventana, "Label8")->isHidden());
    // The box is expected to follow the counter of the empty series here, not that of A, whose
    // second column is 0.
    Contadores::Actualiza_Contador(7, "Fact", "");
    ventana->Muestra_Contadores();
    EXPECT_EQ(caja("txtNumFact")->text(), "7");
}

// What a box stores: its leading number rounded to the nearest whole, halves to even; a value
// beyond a 32-bit number leaves the counter as it was.
TEST_F(frmContadoresTest, GrabaLoTecleado)
{
    abreVentana({"'A', 1, 1", "'B', 0, 1"});
    // Reloading puts 33 in the box, so saving it untouched must leave 33.
    Contadores::Actualiza_Contador(33, "Pres", "A");
    ventana->Muestra_Contadores();
    // A null texto leaves the box alone, while "" empties it and stores 0. The pair 12.5 to 12 and
    // 13.5 to 14 rules out both truncation and rounding halves up. 2147483648 is one past the
    // largest 32-bit int, so that counter stays at 0.
    const struct {
        const char* caja;
        const char* texto;
        const char* codigo;
        const char* serie;
        int guardado;
    } casos[] = {
        {"txtNumFact", "12.5", "Fact", "A", 12},     {"txtNumAlb", "13.5", "Alb", "A", 14},
        {"txtNumTicket", "abc", "Ticket", "A", 0},   {"txtNumRecs", "-5", "Recibos", "", -5},
        {"txtNumArts", "99x", "Arts", "", 99},       {"txtNumMovs", "7.49", "Movs", "A", 7},
        {"txtNumVales", "", "Vales", "", 0},         {"txtNumPeds", "1e3", "Ped", "A", 1000},
        {"txtNumClis", "8", "Clientes", "", 8},      {"txtTraspasoS", "2147483648", "TraspasoSal", "A", 0},
        {"txtNumPres", nullptr, "Pres", "A", 33},
    };
    for (const auto& c : casos) {
        if (c.texto)
            caja(c.caja)->setText(c.texto);
    }
    control<QPushButton>(ventana, "cmdOk")->click();
    EXPECT_TRUE(cerrada());
    for (const auto& c : casos)
        EXPECT_EQ(Contadores::Devuelve_Ultimo(c.codigo, c.serie), c.guardado) << c.caja;
}

TEST_F(frmContadoresTest, EscCierraSinGrabar)
{
    abreVentana({});
    caja("txtNumFact")->setText("50");
    key(caja("txtNumFact"), Qt::Key_Escape);
    EXPECT_TRUE(cerrada());
    // With no series the counters are kept under the empty one; 0 shows that the typed 50 was
    // dropped.
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Fact", ""), 0);
}

TEST_F(frmContadoresTest, EnterPasaDeCajaEnCajaYGraba)
{
    abreVentana({});
    ventana->activateWindow();
    const char* cadena[] = {"txtNumPres", "txtNumRep", "txtNumAlb", "txtNumTicket", "txtNumFact",
                            "txtNumCompras", "txtNumRecs", "txtNumVales", "txtNumMovs"};
    // Stops one short of the end, because Enter in the last box saves and closes instead of moving
    // on.
    for (size_t i = 0; i + 1 < std::size(cadena); ++i) {
        // Focus is set anew on each pass, so one wrong jump does not upset the following checks.
        caja(cadena[i])->setFocus();
        key(caja(cadena[i]), Qt::Key_Return);
        EXPECT_EQ(ventana->focusWidget(), caja(cadena[i + 1])) << cadena[i];
    }
    caja("txtNumMovs")->setText("9");
    key(caja("txtNumMovs"), Qt::Key_Return);
    EXPECT_TRUE(cerrada());
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Movs", ""), 9);
}

TEST_F(frmContadoresTest, F6Graba)
{
    abreVentana({});
    caja("txtNumFact")->setText("3");
    key(caja("txtNumFact"), Qt::Key_F6);
    EXPECT_TRUE(cerrada());
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Fact", ""), 3);
}

// Coming back to the window reloads the counters, but never over a value being typed.
TEST_F(frmContadoresTest, ActivarNoPierdeLoTecleado)
{
    abreVentana({});
    QCoreApplication::processEvents();   // shown as the program's event loop shows it
    Contadores::Actualiza_Contador(5, "Fact", "");
    // Sent by hand, the event arrives at once and does not depend on the desktop really activating
    // the window.
    QEvent activa(QEvent::WindowActivate);
    QCoreApplication::sendEvent(ventana, &activa);
    EXPECT_EQ(caja("txtNumFact")->text(), "5");
    caja("txtNumAlb")->setFocus();
    // A key press counts as an edit by the user; setText would clear the box's modified mark.
    key(caja("txtNumAlb"), Qt::Key_4, "4");
    Contadores::Actualiza_Contador(6, "Fact", "");
    QCoreApplication::sendEvent(ventana, &activa);
    // The table now holds 6, yet this box stays at 5: a value typed in one box holds back the
    // reload of the others too.
    EXPECT_EQ(caja("txtNumFact")->text(), "5");
    EXPECT_EQ(caja("txtNumAlb")->text(), "4");
}
