/*
 * Exports a small grid and checks both outcomes: a workbook handed to the program that opens it,
 * or, when none takes it, a CSV file whose name the user gives in a modal chooser. The
 * MessageScript shows which notices appeared and in what order. The document opener is a global
 * hook that one test replaces and must put back.
 */
#include <QDir>
#include <QLineEdit>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "foundation/windows/exporta_grid.h"
#include "dialogs/windows/exporta_listado.h"
#include "foundation/windows/frmDir.h"
#include "platform/documents.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "platform/windows/Grid.h"

using platform::MsgResult;
using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;

namespace {

const QString kSinExcel = Basico::Aviso_Sin_Hoja_Calculo;

void llenaGridExporta(platform::Grid& grid)
{
    grid.setRows(3);
    grid.setCols(3);
    // A column of width 0 is hidden, and the export leaves it out: the expected CSV starts with
    // Código, not with an empty field.
    grid.setColWidth(0, 0);
    const QStringList textos = {"", "Código", "Total", "", "A1", "12,50", "", "A2", "3"};
    // The texts run row by row, three to a row: index 5, "12,50", goes to row 5 / 3 = 1 and column
    // 5 % 3 = 2.
    for (int i = 0; i < textos.size(); ++i)
        grid.setTextMatrix(i / 3, i % 3, textos[i]);
}

} // namespace

TEST(Exporta_Listado, WithoutASpreadsheetProgramWritesTheCsvTheUserNames)
{
    testing_support::TempDataFolder carpeta;
    platform::Grid grid;
    llenaGridExporta(grid);
    for (const bool avisa : {true, false}) {
        SCOPED_TRACE(avisa);
        platform::MessageScript mensajes;
        // Answers are used in order: first the notice about the missing spreadsheet program, shown
        // only when avisa is true, then the message of success.
        if (avisa)
            mensajes.answer(MsgResult::Ok);
        mensajes.answer(MsgResult::Ok);
        ModalAction nombre([](QWidget* w) {
            // Proposed in the user's documents, never among the databases.
            EXPECT_EQ(QDir(control<ListaCarpetas>(w, "Dir1")->path()), QDir(platform::documentsFolder()));
            control<QLineEdit>(w, "txtFile")->setText(QStringLiteral("ventas"));
            click(control(w, "Command1"));
        });
        Listados::Exporta(grid, avisa);
        EXPECT_TRUE(nombre.ran());
        QStringList esperados = {QStringLiteral("La exportación concluyó con éxito.")};
        if (avisa)
            esperados.prepend(kSinExcel);
        EXPECT_EQ(mensajes.texts(), esperados);
        if (avisa) {
            EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Atención"));
            EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::Exclamation);
        }
        const QString csv = QDir(platform::documentsFolder()).filePath(QStringLiteral("ventas.csv"));
        // The typed name "ventas" gained the extension .csv. "12,50" is quoted because it contains
        // the comma that separates fields, lines end in CRLF and the text is stored in code page
        // 1252.
        EXPECT_EQ(testing_support::readFile(csv),
                  platform::toCp1252(QStringLiteral("Código,Total\r\nA1,\"12,50\"\r\nA2,3\r\n")));
        EXPECT_FALSE(QFile::exists(carpeta.file("ventas.csv")));
        // Removed so the next round starts without it and the final check finds no CSV at all.
        QFile::remove(csv);
    }

    // A cancelled name writes nothing and says nothing more.
    platform::MessageScript mensajes;
    // Only the first notice gets an answer, since cancelling must not lead to a second message.
    mensajes.answer(MsgResult::Ok);
    ModalAction cancela([](QWidget* w) { click(control(w, "Command2")); });
    Listados::Exporta(grid);
    EXPECT_TRUE(cancela.ran());
    EXPECT_EQ(mensajes.texts(), QStringList({kSinExcel}));
    EXPECT_TRUE(QDir(platform::documentsFolder()).entryList({QStringLiteral("*.csv")}).isEmpty());
}

TEST(Exporta_Listado, OpensTheWorkbookWhenAProgramTakesIt)
{
    testing_support::TempDataFolder carpeta;
    platform::Grid grid;
    llenaGridExporta(grid);
    QStringList abiertos;
    // Returning true says that a program took the document, so neither the chooser nor a message
    // may appear.
    platform::setDocumentOpener([&abiertos](const QUrl& url) {
        abiertos << url.toLocalFile();
        return true;
    });
    platform::MessageScript mensajes;
    Listados::Exporta(grid);
    // Restored before the assertions, which may leave the test early, because the lambda refers to
    // a local list.
    platform::setDocumentOpener({});
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_TRUE(abiertos[0].endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(QFile::exists(abiertos[0]));
    // The export leaves the workbook on disk for the program that opened it, so the test deletes
    // it.
    QFile::remove(abiertos[0]);
    EXPECT_TRUE(mensajes.shown().empty());
}
