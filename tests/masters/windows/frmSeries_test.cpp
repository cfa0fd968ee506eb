/*
 * Checks the window that edits the invoicing series and the small dialog that asks for one. The
 * series window loads the Series table into a list, takes changes in memory and writes them when
 * it is accepted, so the tests compare lista() while it is open and the table once it has closed.
 * The dialog tests run on the plain VentasTest fixture and look at the text Devuelve_Serie
 * returns. Modal dialogs and message boxes need their answers prepared before they open.
 */
#include "masters/windows/frmFijaSerie.h"
#include "masters/windows/frmSeries.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "common/window_driver.h"
#include "ventas_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

using namespace testing_support;
using platform::MsgResult;

class frmSeriesTest : public VentasTest {
protected:
    // Each text is a full VALUES list in table order: series, default mark, print mark. The table
    // has to be filled before Entrar, because the window reads it on opening.
    void abreVentana(const QStringList& series)
    {
        QStringList sentencias = {kSeries};
        for (const QString& s : series)
            sentencias << QStringLiteral("INSERT INTO Series VALUES (%1)").arg(s);
        crea(sentencias);
        ventana = frmSeries::Entrar();
    }
    void TearDown() override
    {
        // Several tests close the window themselves; the pointer is null by then and there is
        // nothing left to delete.
        if (ventana)
            delete ventana.data();
        flushDeletes();
    }
    QStringList lista()
    {
        QStringList nombres;
        auto* l = control<QListWidget>(ventana, "lstSeries");
        for (int i = 0; i < l->count(); ++i)
            nombres << l->item(i)->text();
        return nombres;
    }
    // Enter in the series box is what puts the entry in the list, so the two marks must be set
    // before the key.
    void introduce(const QString& serie, bool defecto = false, bool imprimir = false)
    {
        control<QLineEdit>(ventana, "txtSerie")->setText(serie);
        control<QCheckBox>(ventana, "chDefecto")->setChecked(defecto);
        control<QCheckBox>(ventana, "chImprimir")->setChecked(imprimir);
        key(control<QLineEdit>(ventana, "txtSerie"), Qt::Key_Return);
    }
    // Raises the list's signal directly, with no mouse event, so the row need not be visible on
    // screen.
    void pulsaFila(int fila)
    {
        auto* l = control<QListWidget>(ventana, "lstSeries");
        emit l->itemClicked(l->item(fila));
    }
    // Flushes pending deletes first; without that a window that has just closed would still count
    // as open.
    bool cerrada()
    {
        flushDeletes();
        return ventana.isNull();
    }
    QPointer<frmSeries> ventana;
};

TEST_F(frmSeriesTest, IntroduceEnOrdenYGraba)
{
    // Stored as C, A, so the sorted list cannot come from the table's own order.
    abreVentana({"'C', 0, 0", "'A', 1, 1"});
    EXPECT_EQ(ventana->windowTitle(), "Series de facturación");
    EXPECT_EQ(lista(), (QStringList{"A", "C"}));
    // B takes over the default mark, and there is one default at a time: A goes from 1, 1 to 0, 1
    // in the saved table and keeps its print mark.
    introduce("B", true, true);
    EXPECT_EQ(lista(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(control<QLineEdit>(ventana, "txtSerie")->text(), "");
    control<QPushButton>(ventana, "Picture3")->click();   // an empty series, first in the list
    EXPECT_EQ(lista(), (QStringList{"", "A", "B", "C"}));
    key(control<QListWidget>(ventana, "lstSeries"), Qt::Key_F6);
    EXPECT_TRUE(cerrada());
    EXPECT_EQ(filas("SELECT * FROM Series"), (QStringList{"|0|0", "A|0|1", "B|1|1", "C|0|0"}));
    // Saving also writes the name of the default series to a file beside the table.
    EXPECT_EQ(platform::readLines(m_carpeta.file("Serie_Def.ini")), QStringList{"B"});
}

TEST_F(frmSeriesTest, DuplicadaAvisaYSeDescarta)
{
    abreVentana({"'A', 1, 1", "'B', 0, 0"});
    platform::MessageScript guion;
    guion.answer(platform::MsgResult::Ok);
    // Asks for the default mark as well: had the repeated entry been half applied, A would have
    // lost its own mark, which the last line checks.
    introduce("B", true);
    EXPECT_EQ(guion.texts(), QStringList{"Ya existe dicha serie."});
    EXPECT_EQ(guion.shown().at(0).title, "Atención");
    EXPECT_EQ(guion.shown().at(0).icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(control<QLineEdit>(ventana, "txtSerie")->text(), "");
    EXPECT_EQ(ventana->Lista().entradas().at(0).Defecto, 1);
}

TEST_F(frmSeriesTest, PulsarBorraOEdita)
{
    abreVentana({"'A', 1, 1", "'B', 0, 0"});
    platform::MessageScript guion;
    // One answer per click below: No loads the series into the boxes for editing, Yes removes it.
    guion.answer(MsgResult::No).answer(MsgResult::Yes);
    pulsaFila(0);
    EXPECT_EQ(guion.texts(), QStringList{"¿Desea borrar la serie seleccionada?"});
    EXPECT_EQ(control<QLineEdit>(ventana, "txtSerie")->text(), "A");
    EXPECT_TRUE(control<QCheckBox>(ventana, "chDefecto")->isChecked());
    // The entry being edited keeps its name.
    introduce("A", false, false);
    EXPECT_EQ(ventana->Lista().entradas().at(0), (Series::Entrada{"A", 0, 0}));
    pulsaFila(1);
    EXPECT_EQ(lista(), QStringList{"A"});
}

TEST_F(frmSeriesTest, EscCierraSinGrabar)
{
    abreVentana({"'A', 1, 1"});
    // B reaches the list in memory, so its absence from the table comes from Esc and not from a
    // failed entry.
    introduce("B");
    key(control<QLineEdit>(ventana, "txtSerie"), Qt::Key_Escape);
    EXPECT_TRUE(cerrada());
    EXPECT_EQ(filas("SELECT * FROM Series"), QStringList{"A|1|1"});
}

TEST_F(frmSeriesTest, GrabaFallidaAvisaYSigueAbierta)
{
    abreVentana({"'A', 1, 1"});
    introduce("B");
    // Done with the window already open: loading worked with the real table, and saving now meets
    // one with a single column, where the two marks do not fit.
    ejecuta({"DROP TABLE Series", "CREATE TABLE Series (Serie VARCHAR(30))"});
    platform::MessageScript guion;
    guion.answer(platform::MsgResult::Ok);
    control<QPushButton>(ventana, "cmdOk")->click();
    EXPECT_EQ(guion.texts(), QStringList{"No se han podido grabar las series."});
    EXPECT_FALSE(cerrada());
}

TEST_F(VentasTest, FijaSerieConUnaSolaNoPregunta)
{
    crea({kSeries, "INSERT INTO Series VALUES ('A', 1, 1)"});
    // With one series there is nothing to choose: no dialog is prepared for, and an empty text
    // comes back, the same as when the dialog is closed without choosing.
    EXPECT_EQ(frmFijaSerie::Devuelve_Serie(), "");
}

TEST_F(VentasTest, FijaSerieEnterDevuelveLaPorDefecto)
{
    crea({kSeries, "INSERT INTO Series VALUES ('A', 1, 1)", "INSERT INTO Series VALUES ('B', 0, 1)"});
    QString titulo;
    // Devuelve_Serie does not return until its dialog closes, so the action is created first.
    // Enter takes the preselected series, which is A, the one with the default mark.
    ModalAction accion1([&](QWidget* dialogo) {
        titulo = dialogo->windowTitle();
        key(control<QComboBox>(dialogo, "cmbSerie"), Qt::Key_Return);
    });
    EXPECT_EQ(frmFijaSerie::Devuelve_Serie(), "A");
    EXPECT_EQ(titulo, "Seleccione la serie");

    ModalAction accion2([](QWidget* dialogo) {
        // Index 1 is B, which is not the default, so the answer must come from the box.
        control<QComboBox>(dialogo, "cmbSerie")->setCurrentIndex(1);
        control<QPushButton>(dialogo, "cmdOk")->click();
    });
    EXPECT_EQ(frmFijaSerie::Devuelve_Serie(), "B");

    ModalAction accion3([](QWidget* dialogo) { dialogo->close(); });
    EXPECT_EQ(frmFijaSerie::Devuelve_Serie(), "");
}
