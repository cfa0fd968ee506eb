/*
 * Drives a window that searches stored tickets between two dates, lists them in a grid with their
 * totals, returns the chosen one and prints the list. The helper busca fills in the dates and
 * presses the search button, while filasGrid and totales turn what is shown into text that can be
 * compared. Currency and profile are global settings in Basico, so a test sets them before the
 * click that depends on them. Choosing a ticket uses the grid's current row, which must be set
 * after a search.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "pos/ConfTicket.h"
#include "pos/loctactil_fixture.h"
#include "pos/windows/frmLocTactil.h"

using testing_support::click;
using testing_support::control;

namespace {

class frmLocTactilTest : public LocTactilTest {
protected:
    // Both dates are written on each call, so a date that a test has cleared comes back. Other
    // filters stay as they are. The default range runs from the end of 2022 into 2024 and so
    // crosses two changes of year.
    void busca(frmLocTactil& w, const char* ini = "15/12/2022", const char* fin = "15/01/2024")
    {
        control<QLineEdit>(&w, "txtFechaIni")->setText(QString::fromLatin1(ini));
        control<QLineEdit>(&w, "txtFechaFin")->setText(QString::fromLatin1(fin));
        click(control<QPushButton>(&w, "Command1"));
    }
    // One text per row below the heading: number, date, amount, background and text colour.
    // Reading colours moves the current cell, so the last row is current afterwards.
    static QStringList filasGrid(platform::Grid* g)
    {
        QStringList l;
        for (int r = 1; r < g->rows(); ++r) {
            g->setRow(r);
            g->setCol(1);
            l << QStringLiteral("%1|%2|%3|%4|%5").arg(g->textMatrix(r, 1), g->textMatrix(r, 2), g->textMatrix(r, 6),
                                                     g->cellBackColor().name(), g->cellForeColor().name());
        }
        return l;
    }
    QString totales(frmLocTactil& w)
    {
        return control<QLabel>(&w, "lblTotBase")->text() + u'|' + control<QLabel>(&w, "lblTotImp")->text() + u'|'
            + control<QLabel>(&w, "lblTotal")->text();
    }
};

TEST_F(frmLocTactilTest, BuscaOrdenaColoreaYSuma)
{
    frmLocTactil w;
    auto* grid = control<platform::Grid>(&w, "Grid");
    EXPECT_EQ(control<QLineEdit>(&w, "txtFechaIni")->text(), "15/04/2025");
    EXPECT_EQ(grid->rows(), 2);   // no file for 2025: the heading and an empty row
    busca(w);
    const QStringList g = filasGrid(grid);
    // Four tickets and a closing empty row, which is left out of the comparison and checked on its
    // own below.
    ASSERT_EQ(g.size(), 5);
    // The newest date comes first, across the years, whatever the ticket number.
    EXPECT_EQ(g.mid(0, 4), (QStringList {"2|12/01/2024|5.50|#ffffff|#0000ff", "1|10/01/2024|10.00|#e0e0e0|#0000ff",
                                         "4|28/12/2022|24.20|#ffffff|#ff0000", "3|20/12/2022|12.10|#e0e0e0|#0000ff"}));
    EXPECT_TRUE(grid->textMatrix(5, 1).isEmpty());
    EXPECT_EQ(grid->colWidth(4), 0);
    // Column 4 has no width but still holds its text. For ticket 3, 10.00 here and 2.10 in column
    // 5 add up to the 12.10 of column 6.
    EXPECT_EQ(grid->textMatrix(4, 4), "10.00");
    EXPECT_EQ(grid->textMatrix(4, 5), "2.10");
    // 5.50 + 10.00 + 24.20 + 12.10 = 51.80, which is also 43.26 + 8.54.
    EXPECT_EQ(totales(w), "43.26|8.54|51.80");

    Basico::Moneda_Activa = QStringLiteral("2");
    busca(w);
    EXPECT_EQ(control<QLabel>(&w, "lblTotal")->text(), "7.50");
    // The setting is global, so it is put back before the next search.
    Basico::Moneda_Activa = QStringLiteral("1");

    // A "%" in the concept is found literally.
    control<QComboBox>(&w, "cmbConcepto")->setEditText(QStringLiteral("%"));
    busca(w);
    // Heading, one ticket and the closing empty row. Taken as a wildcard, "%" would have let all
    // four tickets through.
    EXPECT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->textMatrix(1, 1), "4");
}

TEST_F(frmLocTactilTest, LosFiltrosMalosAvisanYElTicketSeDevuelveConLaSerieDelBuscador)
{
    ejecuta({"INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 1)"});
    frmLocTactil w;
    platform::MessageScript guion;
    guion.acceptNotices();
    control<QLineEdit>(&w, "txtNumero")->setText(QStringLiteral("12a"));
    busca(w);
    // The number is emptied so that the next search gets past that check and stops at the missing
    // date.
    control<QLineEdit>(&w, "txtNumero")->clear();
    control<QLineEdit>(&w, "txtFechaFin")->clear();
    testing_support::key(control<QLineEdit>(&w, "txtNumero"), Qt::Key_Return);
    // A tap on the empty row warns.
    auto* grid = control<platform::Grid>(&w, "Grid");
    // No search has succeeded yet, so row 1 is the empty row of the new window.
    grid->setRow(1);
    click(control<QPushButton>(&w, "Command2"));
    EXPECT_EQ(guion.texts(), (QStringList {"El número no es válido.", "Han de rellenarse todas las fechas.",
                                           "Ha de seleccionar una factura para mostrar"}));
    EXPECT_FALSE(w.Elegido());

    busca(w);
    control<QComboBox>(&w, "cmbSerie")->setCurrentIndex(1);   // changed after the search
    // Row 3 holds ticket 4 of 2022. The year comes from the row, but the series comes from the box
    // as it stands at the click.
    grid->setRow(3);
    click(control<QPushButton>(&w, "Command2"));
    ASSERT_TRUE(w.Elegido());
    EXPECT_EQ(w.Elegido()->Numero, 4);
    EXPECT_EQ(w.Elegido()->Ano, 2022);
    EXPECT_EQ(w.Elegido()->Serie, "B");
}

TEST_F(frmLocTactilTest, ExportarPideElDerechoDeListados)
{
    frmLocTactil w;
    // Just the first and third positions are 1, and the export is refused.
    Basico::Perfil_Actual = QStringLiteral("10100000000");
    platform::MessageScript guion;
    guion.acceptNotices();
    click(control<QPushButton>(&w, "Command4"));
    EXPECT_EQ(guion.texts(), QStringList {"No tiene permisos para realizar esta opción."});
}

TEST_F(frmLocTactilTest, LaListaVaAlPuertoDelTicket)
{
    ConfTicket::Configuracion c = ConfTicket::Carga_Configuracion_Ticket(QStringLiteral("A"));
    c.Impresora.Opcion = 2;
    c.Impresora.Impresora = QStringLiteral("LPT1 (Paralelo)");
    // The amount is right-aligned to fill this width: "2    | 12/01/2024 |" takes 19 characters
    // and the amount the other 13, 32 in all.
    c.Impresora.Caracteres = 32;
    c.Impresora.Margen = 0;
    c.Impresora.Inicio = QString();
    ASSERT_TRUE(ConfTicket::Graba_Configuracion_Ticket(QStringLiteral("A"), c));
    const QString salida = m_carpeta.file(QStringLiteral("lpt1.out"));
    // Output for LPT1 goes to the file named in this variable. It is set before printing and
    // removed afterwards, so that later tests don't inherit it.
    qputenv("VENDARO_PORT_LPT1", salida.toLocal8Bit());
    frmLocTactil w;
    busca(w);
    click(control<QPushButton>(&w, "Command5"));
    qunsetenv("VENDARO_PORT_LPT1");
    QFile f(salida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray impreso = f.readAll();
    // Just the end of the output is compared, so whatever is printed above the dates doesn't
    // matter. The tickets keep the order of the grid.
    EXPECT_TRUE(impreso.endsWith("\r\nFecha Inicio: 15/12/2022\r\nFecha Fin: 15/01/2024\r\n\r\n"
                                 "2    | 12/01/2024 |         5.50\r\n1    | 10/01/2024 |        10.00\r\n"
                                 "4    | 28/12/2022 |        24.20\r\n3    | 20/12/2022 |        12.10\r\n"))
        << impreso.toStdString();
}

} // namespace
