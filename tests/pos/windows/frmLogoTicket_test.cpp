/*
 * Checks that a logo settings window stores its fields as lines of text on F6, shows them again
 * when it is built anew, and leaves the stored text alone on Escape. The mode decides the file
 * name, the number of lines and whether the vertical position can be seen.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "pos/LogoTicket.h"
#include "pos/pos_fixture.h"
#include "pos/windows/frmLogoTicket.h"

using namespace testing_support;
using pos_test::PosFolders;

namespace {

TEST(frmLogoTicket, ModeOneWritesFourLinesAndModeTwoFive)
{
    PosFolders f;
    const struct {
        int modo;
        const char* fichero;
        const char* escrito;
        bool verticalVisible;
    } casos[] = {
        {1, "A", "/img/logo.jpg\r\n2.5\r\n2\r\n0\r\n", false},
        {2, "etiquetalogo.eti", "/img/logo.jpg\r\n2.5\r\n2\r\n7\r\n0\r\n", true},
    };
    for (const auto& c : casos) {
        frmLogoTicket w(QString::fromLatin1(c.fichero), c.modo);
        w.show();
        EXPECT_EQ(control<QLineEdit>(&w, QStringLiteral("txtIniY"))->isVisible(), c.verticalVisible);
        w.Fija_Ruta(QStringLiteral("/img/logo.jpg"));
        control<QLineEdit>(&w, QStringLiteral("txtIniX"))->setText(QStringLiteral("2.5"));
        control<QLineEdit>(&w, QStringLiteral("txtAncho"))->setText(QStringLiteral("2,5"));
        // Filled in both modes, though in mode 1 the box is hidden and its 7 must not reach the
        // file.
        control<QLineEdit>(&w, QStringLiteral("txtIniY"))->setText(QStringLiteral("7"));
        control<QLineEdit>(&w, QStringLiteral("txtAlto"))->setText(QStringLiteral("x"));
        key(control<QLineEdit>(&w, QStringLiteral("txtAlto")), Qt::Key_F6);
        const QString nombre = c.modo == 1 ? QStringLiteral("LogoTicketA.ini") : QString::fromLatin1(c.fichero);
        EXPECT_EQ(readFile(f.file(nombre)), QByteArray(c.escrito)) << c.modo;

        frmLogoTicket otra(QString::fromLatin1(c.fichero), c.modo);
        EXPECT_EQ(control<QLabel>(&otra, QStringLiteral("lblRuta"))->text(), QStringLiteral("/img/logo.jpg"));
        EXPECT_EQ(control<QLineEdit>(&otra, QStringLiteral("txtIniX"))->text(), QStringLiteral("2.5"));
        control<QLineEdit>(&otra, QStringLiteral("txtIniX"))->setText(QStringLiteral("9"));
        key(control<QLineEdit>(&otra, QStringLiteral("txtIniX")), Qt::Key_Escape);
        // The 9 typed before Escape must not appear.
        EXPECT_EQ(readFile(f.file(nombre)), QByteArray(c.escrito)) << c.modo;
    }
}

} // namespace
