/*
 * Opens the CBarExt settings window, changes some of its fields, saves with F6 and compares
 * OCBar.ini byte for byte. The CBarExt functions are then queried to show that the saved values
 * reach their readers.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "pos/CBarExt.h"
#include "pos/pos_fixture.h"
#include "pos/windows/frmCBarExt.h"

using namespace testing_support;
using pos_test::PosFolders;

namespace {

TEST(frmCBarExt, ShowsTheDefaultsAndSavesNineLines)
{
    PosFolders f;
    QPointer<frmCBarExt> w = frmCBarExt::Entrar(nullptr);
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtIniImp"))->text(), QStringLiteral("8"));
    EXPECT_EQ(control<QComboBox>(w, QStringLiteral("cmbPuerto"))->currentText(), QStringLiteral("Sin balanza"));
    control<QLineEdit>(w, QStringLiteral("txtIniImp"))->setText(QStringLiteral("7"));
    // Not a number on purpose: the second line of the file must come out as 0.
    control<QLineEdit>(w, QStringLiteral("txtTotImp"))->setText(QStringLiteral("x"));
    control<QLineEdit>(w, QStringLiteral("txtSecIni"))->setText(QStringLiteral("21"));
    click(control<QCheckBox>(w, QStringLiteral("chActiva")));
    auto* puerto = control<QComboBox>(w, QStringLiteral("cmbPuerto"));
    puerto->setCurrentIndex(puerto->findText(QStringLiteral("COM2 (Serie 2)")));
    // F6 saves and closes the window in one step.
    key(control<QLineEdit>(w, QStringLiteral("txtIniImp")), Qt::Key_F6);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    // The port is stored with its full label, whereas Devuelve_Puerto returns just "COM2".
    EXPECT_EQ(readFile(f.file(QStringLiteral("OCBar.ini"))),
              QByteArray("7\r\n0\r\n2\r\n4\r\n4\r\nVarios n\xba:\r\n1\r\n21\r\nCOM2 (Serie 2)\r\n"));
    EXPECT_TRUE(CBarExt::Activo_Otro_Codigo());
    EXPECT_EQ(CBarExt::Devuelve_Puerto(), QStringLiteral("COM2"));
}

} // namespace
