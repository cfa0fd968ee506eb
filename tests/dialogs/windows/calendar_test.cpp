/*
 * Tests the calendar at two levels: helpers that read day-first dates and lay out a month, and the
 * modal window that returns a date as dd/mm/yyyy text. The call that opens the window returns only
 * once it is closed, so each window test first creates a ModalAction whose function drives the
 * window from inside, finding controls by name. Label colours show which day and month are
 * selected. Tests that depend on today hold a HoyFijo while they run.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "dialogs/Calendar.h"
#include "dialogs/windows/frmCalendar.h"
#include "platform/clock.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;
using testing_support::ModalAction;

namespace {

// Fixes today at 20 January 2021 for one test.
struct HoyFijo {
    // The clock belongs to the whole process, so the destructor resets it even when a test ends
    // early.
    HoyFijo() { platform::Clock::set(QDateTime(QDate(2021, 1, 20), QTime(10, 0))); }
    ~HoyFijo() { platform::Clock::reset(); }
};

QLabel* celda(QWidget* w, int i)
{
    return control<QLabel>(w, QStringLiteral("lblDia(%1)").arg(i));
}

QColor fondo(QLabel* l)
{
    return l->palette().color(QPalette::Window);
}

QColor letra(QLabel* l)
{
    return l->palette().color(QPalette::WindowText);
}

// The cell showing a day, or 0.
int celdaDelDia(QWidget* w, int dia)
{
    // Searches by text, since the cell of a day moves with the weekday the month starts on. A
    // result of 0 names a label that exists but is hidden, so looking up a day the month lacks
    // does not reach a visible cell.
    for (int i = 1; i <= 42; ++i)
        if (celda(w, i)->text() == QString::number(dia))
            return i;
    return 0;
}

} // namespace

TEST(Calendar, LeeFechaReadsDayFirst)
{
    // Two-digit years fall in either century: 16 is 2016 and 95 is 1995. Both separators must be
    // the same, and nothing may follow the year. A four-digit year as early as 0050 is refused.
    const struct {
        const char* texto;
        QDate fecha;
    } casos[] = {
        {"5/3/2016", QDate(2016, 3, 5)},  {"05/03/2016", QDate(2016, 3, 5)}, {" 5-3-2016 ", QDate(2016, 3, 5)},
        {"5.3.16", QDate(2016, 3, 5)},    {"5/3/95", QDate(1995, 3, 5)},     {"29/02/2016", QDate(2016, 2, 29)},
        {"29/02/2015", QDate()},          {"31/04/2016", QDate()},           {"", QDate()},
        {"hoy", QDate()},                 {"5/3/2016x", QDate()},            {"5/3-2016", QDate()},
        {"5/3/0050", QDate()},
    };
    for (const auto& caso : casos) {
        const auto leida = Calendar::Lee_Fecha(caso.texto);
        EXPECT_EQ(leida.value_or(QDate()), caso.fecha) << caso.texto;
    }
}

TEST(Calendar, MonthGridStartsOnMonday)
{
    // May 2016 starts on a Sunday: six blank cells, day 31 in cell 37.
    const auto mayo = Calendar::Celdas_Mes(5, 2016);
    // The array counts from 0 and the window's cells from 1, so cell 37 is mayo[36].
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(mayo[i], 0);
    EXPECT_EQ(mayo[6], 1);
    EXPECT_EQ(mayo[36], 31);
    EXPECT_EQ(mayo[37], 0);

    const auto feb16 = Calendar::Celdas_Mes(2, 2016);
    EXPECT_EQ(*std::max_element(feb16.begin(), feb16.end()), 29);
    // February 2015: day 1 in column 7, the last day in cell 34.
    const auto feb15 = Calendar::Celdas_Mes(2, 2015);
    EXPECT_EQ(feb15[6], 1);
    EXPECT_EQ(feb15[33], 28);
    EXPECT_EQ(feb15[34], 0);

    EXPECT_EQ(Calendar::Texto_Fecha(5, 3, 2016), "05/03/2016");
    // A day beyond the end of the month is brought back to its last day, 31 to 29 in February
    // 2016.
    EXPECT_EQ(Calendar::Dia_Valido(31, 2, 2016), 29);
    EXPECT_EQ(Calendar::Dia_Valido(31, 1, 2016), 31);
}

TEST(frmCalendar, EmptyTextShowsTodayAndEscReturnsIt)
{
    HoyFijo hoy;
    ModalAction accion([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Calendario");
        EXPECT_EQ(control<QLabel>(w, "lblAno")->text(), "2021");
        EXPECT_EQ(fondo(control<QLabel>(w, "lblMes(1)")), QColor(255, 255, 0));
        EXPECT_EQ(fondo(control<QLabel>(w, "lblMes(2)")), QColor(224, 224, 224));
        EXPECT_EQ(fondo(celda(w, celdaDelDia(w, 20))), QColor(255, 255, 0));
        EXPECT_EQ(fondo(celda(w, celdaDelDia(w, 21))), Qt::white);
        key(w, Qt::Key_Escape);
    });
    EXPECT_EQ(frmCalendar::Devuelve_Fecha(""), "20/01/2021");
    // Without this, the checks inside the function would pass unnoticed if it had never been run.
    EXPECT_TRUE(accion.ran());
}

TEST(frmCalendar, CancelReturnsTheStartDateRewritten)
{
    for (const char* cierre : {"Command7", "Esc"}) {
        // Each pass shows its own window.
        ModalAction accion([cierre](QWidget* w) {
            EXPECT_EQ(control<QLabel>(w, "lblAno")->text(), "2016");
            EXPECT_EQ(fondo(control<QLabel>(w, "lblMes(3)")), QColor(255, 255, 0));
            // 1 March 2016 is a Tuesday: day 5 sits in cell 6.
            EXPECT_EQ(celda(w, 6)->text(), "5");
            EXPECT_EQ(fondo(celda(w, 6)), QColor(255, 255, 0));
            // Esc is sent to a label inside the window, not to the window itself, and must close
            // it all the same.
            if (QString(cierre) == "Esc")
                key(control(w, "lblAno"), Qt::Key_Escape);
            else
                click(control(w, "Command7"));
        });
        EXPECT_EQ(frmCalendar::Devuelve_Fecha("5/3/2016"), "05/03/2016") << cierre;
    }
}

TEST(frmCalendar, MayTwoThousandSixteenLayout)
{
    ModalAction accion([](QWidget* w) {
        for (int i = 1; i <= 6; ++i) {
            EXPECT_TRUE(celda(w, i)->text().isEmpty()) << i;
            EXPECT_EQ(fondo(celda(w, i)), Qt::white);
        }
        EXPECT_EQ(celda(w, 7)->text(), "1");
        EXPECT_EQ(letra(celda(w, 7)), QColor(255, 0, 0));   // a Sunday
        EXPECT_EQ(letra(celda(w, 8)), QColor(0, 0, 255));
        EXPECT_EQ(celda(w, 37)->text(), "31");
        EXPECT_TRUE(celda(w, 38)->text().isEmpty());
        EXPECT_FALSE(control(w, "lblDia(0)")->isVisible());
        EXPECT_EQ(control<QLabel>(w, "lblNombre(1)")->text(), "L");
        EXPECT_EQ(control<QLabel>(w, "lblNombre(7)")->text(), "D");
        EXPECT_EQ(control<QLabel>(w, "lblMes(12)")->text(), "Dic");
        // A blank cell changes nothing and keeps the window open.
        click(celda(w, 3));
        EXPECT_TRUE(w->isVisible());
        // Clicking a day accepts it and closes the window. With six blank cells in front, cell 12
        // is day 12 - 6 = 6.
        click(celda(w, 12));   // day 6
    });
    EXPECT_EQ(frmCalendar::Devuelve_Fecha("10/05/2016"), "06/05/2016");
}

TEST(frmCalendar, ArrowsAndMonthsMoveWithoutAccepting)
{
    ModalAction accion([](QWidget* w) {
        // The year goes from 2016 to 2017, then back twice to 2015, while month and day stay
        // selected. Only the click on day 14 ends the dialog.
        click(control(w, "pctFlecha(1)"));
        EXPECT_EQ(control<QLabel>(w, "lblAno")->text(), "2017");
        EXPECT_EQ(fondo(control<QLabel>(w, "lblMes(3)")), QColor(255, 255, 0));
        EXPECT_EQ(fondo(celda(w, celdaDelDia(w, 5))), QColor(255, 255, 0));
        EXPECT_TRUE(w->isVisible());
        click(control(w, "pctFlecha(0)"));
        click(control(w, "pctFlecha(0)"));
        click(control(w, "lblMes(7)"));
        click(celda(w, celdaDelDia(w, 14)));
    });
    EXPECT_EQ(frmCalendar::Devuelve_Fecha("5/3/2016"), "14/07/2015");
}

TEST(frmCalendar, HeldDayPastTheMonthEndIsItsLastDay)
{
    {
        ModalAction accion([](QWidget* w) {
            click(control(w, "lblMes(2)"));
            EXPECT_EQ(fondo(celda(w, celdaDelDia(w, 29))), QColor(255, 255, 0));
            key(w, Qt::Key_Escape);
        });
        // Esc returns the date as moved so far, not the one the window opened with: January 31
        // became February 29 when the month was clicked.
        EXPECT_EQ(frmCalendar::Devuelve_Fecha("31/1/2016"), "29/02/2016");
    }
    ModalAction vuelta([](QWidget* w) {
        click(control(w, "lblMes(2)"));
        click(control(w, "lblMes(3)"));   // back to a long month: the day held is 31 again
        click(control(w, "cmdOk"));
    });
    EXPECT_EQ(frmCalendar::Devuelve_Fecha("31/1/2016"), "31/03/2016");
}

TEST(frmCalendar, YearsStayInRange)
{
    ModalAction accion([](QWidget* w) {
        // The year is already the highest allowed, so the forward arrow must leave it alone.
        click(control(w, "pctFlecha(1)"));
        EXPECT_EQ(control<QLabel>(w, "lblAno")->text(), "9999");
        click(control(w, "cmdOk"));
    });
    EXPECT_EQ(frmCalendar::Devuelve_Fecha("1/1/9999"), "01/01/9999");
}

TEST(frmCalendar, HoyClosesWithToday)
{
    HoyFijo hoy;
    ModalAction accion([](QWidget* w) { click(control(w, "cmdHoy")); });
    EXPECT_EQ(frmCalendar::Devuelve_Fecha("5/3/2016"), "20/01/2021");
}

TEST(frmCalendar, FijaFechaWritesOnlyAnAcceptedDate)
{
    QLineEdit caja("5/3/2016");
    {
        // On cancel the box keeps its own text, "5/3/2016", although Devuelve_Fecha would return
        // it rewritten as "05/03/2016". Fija_Fecha must therefore tell a cancelled window from an
        // accepted date.
        ModalAction cancela([](QWidget* w) { key(w, Qt::Key_Escape); });
        frmCalendar::Fija_Fecha(&caja);
        EXPECT_EQ(caja.text(), "5/3/2016");
    }

    ModalAction elige([](QWidget* w) { click(celda(w, celdaDelDia(w, 9))); });
    frmCalendar::Fija_Fecha(&caja);
    EXPECT_EQ(caja.text(), "09/03/2016");
}
