/*
 * Opens eight report windows one after another and compares the order in which Tab visits their
 * named controls, then checks how two of them react to Enter. Both tests run over a table of cases
 * whose lambda opens the window, so covering one more window means adding a row. A window is
 * closed and its deferred deletion flushed before the next case starts, so no case sees the
 * controls or the focus of the one before.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "common/window_driver.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "reports/windows/frmBen.h"
#include "reports/windows/frmEst.h"
#include "reports/windows/frmEstArts.h"
#include "reports/windows/frmInfDescs.h"
#include "reports/windows/frmInfImp.h"
#include "reports/windows/frmInfVentas.h"
#include "reports/windows/frmRentVar.h"
#include "reports/windows/frmRentabilidad.h"
#include "reports/windows/ventanas_fixture.h"

using namespace testing_support;

using MarcoVentanasTest = VentanaInformeTest;

namespace {

// The named controls the Tab key visits, in its order.
QStringList ordenTabulador(QWidget* w)
{
    // The focus chain is a ring, so the walk begins after the window itself and ends on coming
    // back to it.
    QStringList nombres;
    // Tab is one bit of the focus policy, hence the mask rather than an equality. Names beginning
    // with qt_ belong to Qt's own inner widgets and would only add noise to the list.
    for (QWidget* c = w->nextInFocusChain(); c && c != w; c = c->nextInFocusChain())
        if ((c->focusPolicy() & Qt::TabFocus) && !c->objectName().isEmpty() && c->window() == w
            && !c->objectName().startsWith(QLatin1String("qt_")))
            nombres << c->objectName();
    return nombres;
}

} // namespace

// The windows built on the report frame keep their own order for the Tab key: the dates, the
// window's own boxes, the frame's grids and buttons.
TEST_F(MarcoVentanasTest, TabOrderOfTheFramedWindows)
{
    // The common QWidget return type lets windows of different classes share one table.
    struct Caso {
        std::function<QWidget*()> abre;
        const char* orden;
    };
    // The expected orders are written exactly as the names are joined below, with commas and no
    // spaces; adjacent literals form a single string.
    const Caso casos[] = {
        {[] { return frmEst::Entrar(nullptr, QString(), QStringLiteral("Fact"), QStringLiteral("Estadística de Facturas")); },
         "txtFechaIni,txtFechaFin,cmbClientes,cmbProveedor,chDesglose,optCantidad,optConcepto,Grid,Grid2,Command1,Command3,"
         "Command26,Command2"},
        {[] { return frmEstArts::Entrar(nullptr); },
         "txtFechaIni,txtFechaFin,cmbClientes,concepto,marca,familia,proveedor,cmbDependiente,cmbFormula,optCantidad,"
         "optConcepto,Grid,Grid2,Command1,Command8,Command26,Command2"},
        {[] {
             return frmRentVar::Entrar(nullptr, QStringLiteral("Clientes"), QStringLiteral("Informe de rentabilidad de clientes"),
                                       QStringLiteral("&Totalizar en VARIOS los clientes con compras inferiores a:"));
         },
         "txtFechaIni,txtFechaFin,Text1,cmbAgrupar,cmbOrden,Check1,Grid,Command1,Command8,Command3,Command2"},
        {[] { return frmRentabilidad::Entrar(nullptr, 1); },
         "txtFechaIni,txtFechaFin,Text1,cmbAgrupar,cmbOrden,Grid,Command1,Command4,Command3,Command2"},
        {[] { return frmInfDescs::Entrar(nullptr); },
         "txtFechaIni,txtFechaFin,cmbTDocumento,cmbTDescuento,Grid,Command1,Command26,Command6,Command3"},
        {[] { return frmInfVentas::Entrar(nullptr); },
         "txtFechaIni,txtFechaFin,chTickets,Grid,Command1,Command6,Command26,Command3"},
        {[] { return frmBen::Entrar(nullptr); },
         "txtFechaIni,txtFechaFin,cmbTipo,cmbSerie,Grid1,Grid2,Command1,Command8,Command3,Command2"},
        {[] { return frmInfImp::Entrar(nullptr); },
         "txtFechaIni,txtFechaFin,cmbCliente,cmbProveedor,cmbSerie,Grid1,Grid2,Command1,Command8,Command3,Command2"},
    };
    for (const Caso& c : casos) {
        QPointer<QWidget> w = c.abre();
        SCOPED_TRACE(w->objectName().toStdString());
        // Comparing one joined string makes a failure print both whole orders.
        EXPECT_EQ(ordenTabulador(w).join(u','), QString::fromLatin1(c.orden));
        w->close();
        flushDeletes();
    }
}

// Sales by day and discounts act on Enter pressed (not released): the frame's date check with
// its message first, the grid left as it was; on good dates the grid is computed again.
TEST_F(MarcoVentanasTest, EnterPressedChecksThenComputes)
{
    // The message is the one expected for this pair of dates, and foco names the control that must
    // hold the focus afterwards.
    struct Caso {
        std::function<QWidget*()> abre;
        const char *inicio, *fin, *mensaje, *foco;
    };
    // The first case has two real dates in the wrong order and moves the focus to the end date;
    // the second has a day that February lacks and leaves the focus on the grid.
    const Caso casos[] = {
        {[] { return frmInfVentas::Entrar(nullptr); }, "06/03/2026", "05/03/2026", "La fecha final es menor que la inicial.",
         "txtFechaFin"},
        {[] { return frmInfDescs::Entrar(nullptr); }, "06/03/2026", "31/02/2026", "La fecha final no es válida.", "Grid"},
    };
    for (const Caso& c : casos) {
        QPointer<QWidget> w = c.abre();
        SCOPED_TRACE(w->objectName().toStdString());
        auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
        ASSERT_EQ(grid->rows(), 1);
        // A marker row: the count goes from 1, the heading alone, to 2, and falls back only if the
        // window computes again.
        grid->addRow({QString(), QStringLiteral("mostrada")});
        auto* ini = control<QLineEdit>(w, QStringLiteral("txtFechaIni"));
        ini->setText(QString::fromLatin1(c.inicio));
        control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->setText(QString::fromLatin1(c.fin));
        // The focus starts away from the date boxes, so a move to one of them can be told from no
        // move.
        grid->setFocus();
        {
            platform::MessageScript script;
            script.answer(platform::MsgResult::Ok);
            // Only the press is sent here, so the message has to come before the key is released.
            keyEvent(grid, QEvent::KeyPress, Qt::Key_Return);
            EXPECT_EQ(script.texts(), QStringList {QString::fromUtf8(c.mensaje)});
        }
        EXPECT_EQ(w->focusWidget(), control(w, QString::fromLatin1(c.foco)));
        EXPECT_EQ(grid->rows(), 2);
        keyEvent(grid, QEvent::KeyRelease, Qt::Key_Return);
        control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->setText(QStringLiteral("10/03/2026"));
        keyEvent(ini, QEvent::KeyPress, Qt::Key_Return);
        // The day of the fixture's clock is a valid end for a start on 06/03/2026. With no sales
        // in the file the new computation leaves the heading only, so the marker row is gone.
        EXPECT_EQ(grid->rows(), 1);
        keyEvent(ini, QEvent::KeyPress, Qt::Key_Escape);
        flushDeletes();
        EXPECT_TRUE(w.isNull());
    }
}
