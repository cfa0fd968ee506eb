/*
 * Drives two register windows, the one of operations with third parties and the police one, from
 * their opening defaults to the printed page. Both tests insert their documents first, because the
 * windows compute as they open, and then change the boxes and compute again. A wrong date must
 * give one message and leave the list as it was. The expected default dates hang on the fixture's
 * clock, set at 10/03/2026. A last test looks up the menu entries of both.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "reports/windows/frmDec347.h"
#include "reports/windows/frmInfPol.h"
#include "reports/windows/ventanas_fixture.h"
#include "shell/windows/ComandosPrincipal.h"

using namespace testing_support;

using RegistrosVentanaTest = VentanaInformeTest;

// Opened with this year's defaults and computed; the type changes the party column on Localizar;
// a date that is none is told and the list kept.
TEST_F(RegistrosVentanaTest, ThirdPartiesWindow)
{
    // Two customers share a name. The invoice carries only the name, and must give one row with
    // the first code and its total counted once.
    ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('4', 'Bar Sol'), ('5', 'Bar Sol'), ('6', 'Poco')");
    ventas("INSERT INTO Proveedores (Codigo, Proveedor) VALUES ('P1', 'Mayorista')");
    // The amounts lie on either side of the default minimum of 3005,07: 3006 is listed and
    // 3005.06, one cent short, is not.
    enAno(2026, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, TotalMon1) VALUES "
                "(1, '', '2026-02-01 00:00:00', 'Bar Sol', 3006), (2, '', '2026-02-01 00:00:00', 'Poco', 3005.06)");
    enAno(2026, "INSERT INTO GralCompras (Numero, Serie, Fecha, Cliente, TotalMon1) VALUES "
                "(1, '', '2026-02-01 00:00:00', 'Mayorista', 100)");
    QPointer<frmDec347> w = frmDec347::Entrar(nullptr);
    // The box shows a decimal comma while the grid shows a point. The empty maximum sets no upper
    // limit, as 3006.00 is listed.
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtImpMin"))->text(), QStringLiteral("3005,07"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtImpMax"))->text(), QString());
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->text(), QStringLiteral("01/01/2026"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->text(), QStringLiteral("31/12/2026"));
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(fila(grid, 0), QStringList({"Código", "Cliente", "Total"}));
    EXPECT_EQ(fila(grid, 1), QStringList({"4", "Bar Sol", "3006.00"}));

    control<QComboBox>(w, QStringLiteral("cmbTipo"))->setCurrentIndex(1);
    // The supplier's 100 would stay under the default minimum, so it is lowered along with the
    // change of type.
    control<QLineEdit>(w, QStringLiteral("txtImpMin"))->setText(QStringLiteral("50"));
    EXPECT_EQ(grid->textMatrix(0, 2), QStringLiteral("Cliente"));   // not until Localizar
    click(control(w, QStringLiteral("Picture2")));
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(fila(grid, 0), QStringList({"Código", "Proveedor", "Total"}));
    EXPECT_EQ(fila(grid, 1), QStringList({"P1", "Mayorista", "100.00"}));

    control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->setText(QStringLiteral("31/02/2026"));
    {
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        click(control(w, QStringLiteral("Picture2")));
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("La fecha inicial no es válida.")});
    }
    // The refused date leaves the heading and the supplier's row, and these are what the print
    // below takes.
    EXPECT_EQ(grid->rows(), 2);

    platform::PrintRecording grabacion;
    click(control(w, QStringLiteral("Command26")));
    const QStringList t = textos(grabacion);
    EXPECT_EQ(t.value(0), QStringLiteral("Vendaro - Declaración de operaciones con terceros - 10/03/2026 - Pág. 1"));
    EXPECT_TRUE(t.contains(QStringLiteral("Mayorista")));
    key(control<QLineEdit>(w, QStringLiteral("txtImpMax")), Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

// Opened on the last eight days with the kept shop code; Enter checks the dates and builds,
// storing the code typed; the print is in landscape, 8 points, with the boxes' dates.
TEST_F(RegistrosVentanaTest, PoliceRegisterWindow)
{
    // The fixture makes the file of 2026 only; the second search needs that of 2024 as well.
    ano(2024);
    // Written before opening, since the window reads the code as it opens.
    writeFile(m_carpeta.file("CodTPol.ini"), "T1\r\n");
    // Dated on the first of the eight days, 03/03 to 10/03 with both ends counted, so it also
    // checks that the start date is included.
    enAno(2026, "INSERT INTO GralCompras (Numero, Serie, Fecha, Cliente, DNI) VALUES (7, '', '2026-03-03 00:00:00', 'Ana', '1Z')");
    // The line holds 100 with a rate of 21, and the register shows 121.00; the 10 of the 2024 line
    // becomes 12.10 in the same way.
    enAno(2026, "INSERT INTO DetCompras (Numero, Serie, CBarras, Concepto, Tasa, TotalMon1) VALUES (7, '', 'X', 'Reloj', 21, '100')");
    enAno(2024, "INSERT INTO GralCompras (Numero, Serie, Fecha, Cliente) VALUES (2, '', '2024-03-08 00:00:00', 'Luis')");
    enAno(2024, "INSERT INTO DetCompras (Numero, Serie, CBarras, Concepto, Tasa, TotalMon1) VALUES (2, '', 'X', 'Anillo', 21, '10')");
    QPointer<frmInfPol> w = frmInfPol::Entrar(nullptr);
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->text(), QStringLiteral("03/03/2026"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->text(), QStringLiteral("10/03/2026"));
    auto* codigo = control<QLineEdit>(w, QStringLiteral("txtCodTienda"));
    EXPECT_EQ(codigo->text(), QStringLiteral("T1"));
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    ASSERT_EQ(grid->cols(), 13);
    EXPECT_EQ(grid->colWidth(0), 0);
    ASSERT_EQ(grid->rows(), 2);
    // The code comes from the file, and the last column is the purchase's own date. Details that
    // the purchase lacks stay empty.
    EXPECT_EQ(fila(grid, 1), QStringList({"T1", "7", "10/03/2026", "Ana", "1Z", "", "", "", "Varios", "Reloj", "121.00",
                                          "03/03/2026"}));

    auto* ini = control<QLineEdit>(w, QStringLiteral("txtFechaIni"));
    // A bad date and a new code are set together, to show that the check comes before the code is
    // stored.
    ini->setText(QStringLiteral("31/02/2024"));
    codigo->setText(QStringLiteral("T2"));
    {
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        key(codigo, Qt::Key_Return);
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("La fecha inicial no es válida.")});
    }
    EXPECT_EQ(w->focusWidget(), ini);
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(readFile(m_carpeta.file("CodTPol.ini")), QByteArray("T1\r\n"));   // nothing built

    ini->setText(QStringLiteral("01/03/2024"));
    // The purchase of 2024 falls on this very day, so the end date is included too.
    control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->setText(QStringLiteral("08/03/2024"));
    key(codigo, Qt::Key_Return);
    EXPECT_EQ(readFile(m_carpeta.file("CodTPol.ini")), QByteArray("T2\r\n"));
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(1, 4), QStringLiteral("Luis"));
    EXPECT_EQ(grid->textMatrix(1, 11), QStringLiteral("12.10"));

    platform::PrintRecording grabacion;
    click(control(w, QStringLiteral("Command26")));
    EXPECT_EQ(grabacion.printer().orientation(), platform::PrintOrientation::Portrait);   // put back
    // The heading carries the dates of the boxes, not the clock's day as the other register does.
    const QString cabecera = QStringLiteral("Vendaro - Informe policial - 01/03/2024 a 08/03/2024 - Pág. 1");
    // Tells whether the heading was found; without it the loop could match nothing and the test
    // would still pass.
    bool vista = false;
    for (const auto& i : grabacion.items()) {
        if (i.text.trimmed() != cabecera)
            continue;
        vista = true;
        EXPECT_GT(i.x2, 15000);   // landscape
        EXPECT_EQ(i.font.name, QStringLiteral("Courier New"));
        EXPECT_EQ(i.font.size, 8);
        EXPECT_TRUE(i.font.bold);
    }
    EXPECT_TRUE(vista);
    EXPECT_TRUE(textos(grabacion).contains(QStringLiteral("Anillo")));
    key(ini, Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

// Only the presence of the entries among the main window's commands is checked; no window is
// opened, so no fixture is needed.
TEST(MenusRegistros, EntriesWired)
{
    for (const char* entrada : {"mnu347", "mnuInfPol"})
        EXPECT_TRUE(Principal::Comandos_Principal().contains(QString::fromLatin1(entrada))) << entrada;
}
