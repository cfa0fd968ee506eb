/*
 * Sends ticket text through Imprime_Printer_Windows by its two routes, the Windows printer and a
 * file in a special folder. The first call prints to a recording; once especiales.ini names a
 * folder, the second writes there instead.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "platform/windows/printer.h"
#include "pos/ConfTicket.h"
#include "pos/pos_fixture.h"
#include "pos/windows/impresion_texto.h"

using pos_test::PosFolders;
using testing_support::readFile;

namespace {

TEST(frmImpresionTexto, PrintsEachLineInTheTicketFontOrHandsItToTheSpecialFolder)
{
    PosFolders f;
    // The 2 on the second line is the margin: "AB" is printed as "  AB".
    testing_support::writeFile(f.file(QStringLiteral("CarTicket.ini")), " 30 \r\n 2 \r\n");
    platform::PrintRecording grabacion;
    const QString antes = grabacion.printer().deviceName();
    Universal::Imprime_Printer_Windows(QStringLiteral("AB\r\nCD\r\n"), QStringLiteral("NoExiste"), QString());
    // The text ends in a line break, so an empty last line is printed too, as the bare margin.
    EXPECT_EQ(grabacion.texts(), (QStringList {QStringLiteral("  AB"), QStringLiteral("  CD"), QStringLiteral("  ")}));
    EXPECT_EQ(grabacion.printer().documentsEnded(), 1);
    EXPECT_EQ(grabacion.printer().font().name, QStringLiteral("Courier New"));
    EXPECT_EQ(grabacion.printer().deviceName(), antes);

    f.lines(QStringLiteral("especiales.ini"), {QStringLiteral("salida")});
    grabacion.printer().clearItems();
    Universal::Imprime_Printer_Windows(QStringLiteral("XY"), QString(), QString());
    EXPECT_TRUE(grabacion.texts().isEmpty());
    // Still 1 from the first call: no new document was printed.
    EXPECT_EQ(grabacion.printer().documentsEnded(), 1);
    EXPECT_EQ(readFile(f.file(QStringLiteral("salida/ddhhmmss0.prn"))), QByteArray("  XY\r\n\r\n"));
}

} // namespace
