/*
 * Drives the Aperturas window through its named controls and checks what comes out: grid cells,
 * recorded print items, exported files and message texts. Entrar opens the window in each test,
 * and the close is followed by flushDeletes, because the window is destroyed by deferred deletion.
 * Exports and error paths run nested dialogs inside click, so the message script and the
 * NombresFichero answers have to be in place before the button is pressed. Expected lists and
 * totals rest on the openings supplied by the AperturasTest fixture for 15/03/2024.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

#include "common/fixtures.h"
#include "common/golden.h"
#include "common/window_driver.h"
#include "foundation/windows/exporta_grid.h"
#include "foundation/actualiza.h"
#include "foundation/windows/frmDir.h"
#include "platform/database.h"
#include "platform/documents.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "pos/Aperturas.h"
#include "pos/aperturas_fixture.h"
#include "pos/windows/frmAperturas.h"

using namespace testing_support;
using pos_test::AperturasTest;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

// Announced ahead of the path prompts whenever a list has to go out as text instead of as a
// workbook.
const QString kAperturasSinExcel = Basico::Aviso_Sin_Hoja_Calculo;
const QString kAperturasExito = QStringLiteral("La exportación concluyó con éxito.");

// Builds the prompt that precedes a file chooser; rutaTabla(2) ends in "TABLA 2", so the message
// order shows which list is being asked for.
QString rutaTabla(int n)
{
    return QStringLiteral("Indique a continuación la ruta donde se grabará la exportación de la TABLA %1").arg(n);
}

// Answers the file choosers one after another: a name to type, or nothing to cancel.
class NombresFichero {
public:
    // Takes one entry per chooser expected, in order of appearance, and arms the first answer at
    // once, so construct it before the click that starts the export.
    explicit NombresFichero(QList<std::optional<QString>> nombres)
        : m_nombres(std::move(nombres))
    {
        siguiente();
    }
    // Counts the choosers answered so far, cancelled ones included.
    int usados() const { return m_usados; }

private:
    // Arms a single answer for the next chooser. The callback calls back here once it has clicked,
    // which chains the answers until the list runs out; after that nothing is armed.
    void siguiente()
    {
        if (m_usados >= m_nombres.size())
            return;
        // The callback holds this object's address, so the object must stay where it was
        // constructed while an answer is armed.
        m_accion.emplace([this](QWidget* w) {
            // The index moves on before the click, so the next call to siguiente already looks at
            // the following entry.
            const std::optional<QString> nombre = m_nombres[m_usados++];
            // Compared as directories rather than as text, so a different spelling of the same
            // path, such as a trailing slash, does not fail the test.
            EXPECT_EQ(QDir(control<ListaCarpetas>(w, "Dir1")->path()), QDir(platform::documentsFolder()));
            if (nombre) {
                control<QLineEdit>(w, "txtFile")->setText(*nombre);
                click(control(w, "Command1"));
            } else {
                click(control(w, "Command2"));
            }
            siguiente();
        });
    }
    QList<std::optional<QString>> m_nombres;
    int m_usados = 0;
    std::optional<ModalAction> m_accion;
};

// Exact bytes of the first list in code page 1252. Each line opens with a comma because the grid's
// leading column is empty, and the last row has two commas in a row because that opening has no
// seller.
const QByteArray kAperturasTabla1 = platform::toCp1252(QStringLiteral(
    ",Dependiente,Fecha,Hora\r\n,ANA,15/03/2024,09:30:07\r\n,ana,15/03/2024,10:00:00\r\n"
    ",LUIS,15/03/2024,23:59:59\r\n,,15/03/2024,12:00:00\r\n"));
// Totals per seller for the same four openings: ANA and LUIS have one each, while "ana" in lower
// case and the opening without a seller get no row.
const QByteArray kAperturasTabla2 = platform::toCp1252(QStringLiteral(",Dependiente,Total\r\n,ANA,1\r\n,LUIS,1\r\n"));

TEST_F(AperturasTest, WindowListsTodayAndSearchesBySeller)
{
    // A QPointer turns null when the window is destroyed, which is how the end of the test proves
    // that Escape really got rid of it.
    QPointer<frmAperturas> w = frmAperturas::Entrar(nullptr);
    auto* grid1 = control<platform::Grid>(w, QStringLiteral("Grid1"));
    auto* grid2 = control<platform::Grid>(w, QStringLiteral("Grid2"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->text(), QStringLiteral("15/03/2024"));
    // One title row plus the four openings of the day.
    EXPECT_EQ(grid1->rows(), 5);
    EXPECT_EQ(grid1->textMatrix(1, 2), QStringLiteral("15/03/2024"));
    EXPECT_EQ(grid1->textMatrix(1, 3), QStringLiteral("09:30:07"));
    EXPECT_EQ(grid2->textMatrix(2, 1), QStringLiteral("LUIS"));
    EXPECT_EQ(grid2->textMatrix(2, 2), QStringLiteral("1"));
    EXPECT_TRUE(control(w, QStringLiteral("Command26"))->isEnabled());
    EXPECT_TRUE(control(w, QStringLiteral("Command8"))->isEnabled());

    // Widens the range to two days and narrows it to one seller: the title row plus two openings
    // gives 3 rows, and the total of 2 must agree.
    control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->setText(QStringLiteral("14/03/2024"));
    control<QComboBox>(w, QStringLiteral("cmbDependientes"))->setEditText(QStringLiteral("ANA"));
    click(control(w, QStringLiteral("Command1")));
    EXPECT_EQ(grid1->rows(), 3);
    EXPECT_EQ(grid2->textMatrix(1, 2), QStringLiteral("2"));
    // Repeating the search must rebuild the totals; if they were added to the previous ones, this
    // cell would read 4.
    click(control(w, QStringLiteral("Command1")));
    EXPECT_EQ(grid2->textMatrix(1, 2), QStringLiteral("2"));

    // February has no day 31, so the search must stop at the message and leave the earlier result
    // of 3 rows in the grid.
    control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->setText(QStringLiteral("31/02/2024"));
    {
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        click(control(w, QStringLiteral("Command1")));
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("La fecha final no es válida.")});
    }
    EXPECT_EQ(grid1->rows(), 3);
    key(control<QLineEdit>(w, QStringLiteral("txtFechaFin")), Qt::Key_Escape);
    // Closing merely schedules the deletion; without this the pointer would still be set at the
    // next check.
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

TEST_F(AperturasTest, PrintsBothListsUnderTheDatedHeading)
{
    QPointer<frmAperturas> w = frmAperturas::Entrar(nullptr);
    auto* grid1 = control<platform::Grid>(w, QStringLiteral("Grid1"));
    // Starts from column 2 so that the final check on column 4 shows the current column was moved
    // by printing.
    grid1->setCol(2);
    // Has to exist before the click, since it is what captures the printed items.
    platform::PrintRecording grabacion;
    click(control(w, QStringLiteral("Command26")));
    EXPECT_EQ(grabacion.printer().documentsEnded(), 1);

    // Collects the non-blank texts in print order. The opening at 12:00:00 therefore contributes
    // two entries instead of three, because its empty seller is dropped.
    QStringList textos;
    for (const platform::PrintedItem& i : grabacion.items())
        if (i.kind == platform::PrintedItem::Kind::Text && !i.text.trimmed().isEmpty()) {
            textos << i.text.trimmed();
            EXPECT_EQ(i.page, 1);
            EXPECT_EQ(i.font.name, QStringLiteral("Courier New"));
            EXPECT_EQ(i.font.size, 10);
        }
    // The heading, then each list's titles and its rows once; the hidden columns' titles are empty.
    const QStringList esperados = {
        QStringLiteral("Vendaro - Aperturas de Cajón - 15/03/2024 - Pág. 1"),
        "Dependiente", "Fecha", "Hora",
        "ANA", "15/03/2024", "09:30:07",
        "ana", "15/03/2024", "10:00:00",
        "LUIS", "15/03/2024", "23:59:59",
        "15/03/2024", "12:00:00",
        "Dependiente", "Total",
        "ANA", "1",
        "LUIS", "1"};
    // Comparing the whole sequence catches a repeated row, a missing one or a changed order, not
    // just wrong text.
    EXPECT_EQ(textos, esperados);
    EXPECT_EQ(grid1->col(), 4);
    w->close();
    flushDeletes();
}

TEST_F(AperturasTest, PrintThatCannotBeWrittenIsTold)
{
    QPointer<frmAperturas> w = frmAperturas::Entrar(nullptr);
    QTemporaryDir dir;
    // The temporary folder exists but its subfolders "no/hay" do not, so the PDF cannot be
    // created. The printer replaced here is kept to be put back afterwards.
    auto anterior = platform::setPrinter(platform::Printer::pdf(dir.filePath(QStringLiteral("no/hay/lista.pdf"))));
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(control(w, QStringLiteral("Command26")));
        EXPECT_EQ(mensajes.texts(), QStringList {QStringLiteral("No se pudo imprimir la lista de aperturas.")});
    }
    // The printer is shared state: left in place, the failing one would also serve whatever prints
    // next.
    platform::setPrinter(std::move(anterior));
    w->close();
    flushDeletes();
}

TEST_F(AperturasTest, WithoutAWorkbookProgramBothListsGoToTheNamedFiles)
{
    QPointer<frmAperturas> w = frmAperturas::Entrar(nullptr);
    // One export run: the name typed for the first list, or nullopt to cancel it, then the
    // messages in order and the files that must result.
    struct Caso {
        const char* nombre;
        std::optional<QString> tabla1;
        QStringList mensajes;
        QStringList ficheros;
    };
    const Caso casos[] = {
        {"both named", QStringLiteral("tabla1"),
         {kAperturasSinExcel, rutaTabla(1), kAperturasExito, rutaTabla(2), kAperturasExito},
         {"tabla1.csv", "tabla2.csv"}},
        // A cancelled first name writes nothing and still asks for the second.
        {"first cancelled", std::nullopt, {kAperturasSinExcel, rutaTabla(1), rutaTabla(2), kAperturasExito},
         {"tabla2.csv"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        platform::MessageScript mensajes;
        // Queues one Ok per expected message: five when both lists are named, four when the first
        // is cancelled and its success message disappears.
        for (qsizetype i = 0; i < caso.mensajes.size(); ++i)
            mensajes.answer(MsgResult::Ok);
        NombresFichero nombres({caso.tabla1, QStringLiteral("tabla2")});
        click(control(w, QStringLiteral("Command8")));
        // Both choosers must have appeared, even when the first was cancelled.
        EXPECT_EQ(nombres.usados(), 2);
        EXPECT_EQ(mensajes.texts(), caso.mensajes);
        // Stops the test if the count is wrong, because the next checks index the first two
        // messages directly.
        ASSERT_EQ(mensajes.shown().size(), size_t(caso.mensajes.size()));
        EXPECT_EQ(mensajes.shown()[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(mensajes.shown()[1].icon, MsgIcon::Information);
        EXPECT_EQ(mensajes.shown()[1].title, QStringLiteral("Atención"));
        const QDir datos(platform::documentsFolder());
        // The names were typed without an extension, so this also checks that ".csv" is added:
        // "tabla1" becomes "tabla1.csv".
        EXPECT_EQ(datos.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name), caso.ficheros);
        if (caso.tabla1) {
            EXPECT_EQ(readFile(datos.filePath(QStringLiteral("tabla1.csv"))), kAperturasTabla1);
        }
        EXPECT_EQ(readFile(datos.filePath(QStringLiteral("tabla2.csv"))), kAperturasTabla2);
        // Both cases share the same folder; a tabla1.csv left by the first would break the file
        // list of the second.
        for (const QString& f : caso.ficheros)
            QFile::remove(datos.filePath(f));
    }
    w->close();
    flushDeletes();
}

TEST_F(AperturasTest, WorkbooksOpenedOrTheSecondListAsText)
{
    QPointer<frmAperturas> w = frmAperturas::Entrar(nullptr);
    // The first round has the desktop accept both workbooks, the second has it refuse after the
    // first.
    for (const bool segundoAbierto : {true, false}) {
        SCOPED_TRACE(segundoAbierto);
        QStringList abiertos;
        // Records accepted workbooks only. With segundoAbierto false, the first call finds the
        // list empty and succeeds, and later calls return false without being recorded.
        platform::setDocumentOpener([&](const QUrl& url) {
            if (!abiertos.isEmpty() && !segundoAbierto)
                return false;
            abiertos << url.toLocalFile();
            return true;
        });
        platform::MessageScript mensajes;
        std::optional<NombresFichero> nombres;
        if (!segundoAbierto) {
            // Three messages are due: the notice, the path prompt for table 2 and the success
            // message.
            for (int i = 0; i < 3; ++i)
                mensajes.answer(MsgResult::Ok);
            // One name is enough, as the first list has already gone out as a workbook. It is
            // built in place because its callback keeps the object's address.
            nombres.emplace(QList<std::optional<QString>> {QStringLiteral("tabla2")});
        }
        click(control(w, QStringLiteral("Command8")));
        // The opener refers to locals of this round, so it is removed before they go out of scope.
        platform::setDocumentOpener({});
        for (const QString& f : abiertos) {
            EXPECT_TRUE(f.endsWith(QStringLiteral(".xlsx")));
            // The workbook must outlive the export, since the program that opens it still has to
            // read it; the test deletes it itself.
            EXPECT_TRUE(QFile::exists(f));
            QFile::remove(f);
        }
        const QDir datos(platform::documentsFolder());
        if (segundoAbierto) {
            EXPECT_EQ(abiertos.size(), 2);
            // With both workbooks accepted, the export finishes without a message or a CSV file.
            EXPECT_TRUE(mensajes.shown().empty());
            EXPECT_TRUE(datos.entryList({QStringLiteral("*.csv")}).isEmpty());
        } else {
            // The desktop took the first workbook only: the second list goes as text, not lost.
            EXPECT_EQ(abiertos.size(), 1);
            EXPECT_EQ(nombres->usados(), 1);
            EXPECT_EQ(mensajes.texts(), QStringList({kAperturasSinExcel, rutaTabla(2), kAperturasExito}));
            EXPECT_EQ(readFile(datos.filePath(QStringLiteral("tabla2.csv"))), kAperturasTabla2);
            QFile::remove(datos.filePath(QStringLiteral("tabla2.csv")));
        }
    }
    w->close();
    flushDeletes();
}

} // namespace
