// "Impresión de Recibos en Serie" over ranges of any width: the receipts stored are read in one
// query and printed three to a page, the numbers missing counted when many; a number the box
// cannot hold is refused; Cancel prints nothing.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "cash/Recibos.h"
#include "cash/windows/frmIRecSer.h"
#include "common/window_driver.h"
#include "documents/documentos_fixture.h"
#include "documents/impresion_serie_fixture.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"

using testing_support::click;
using testing_support::control;

namespace {

// Stores receipts 5, 6, 7, 9, 10 and 11 of 2026. The gap at 8 lies inside the usual ranges, so a
// run has both receipts to print and a number to report.
class frmIRecSerTest : public DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 5, 20), QTime(12, 0)));
        ano(2026);
        for (int n : {5, 6, 7, 9, 10, 11}) {
            Recibos::Recibo r;
            r.Numero = QString::number(n);
            r.Importe = QStringLiteral("10");
            r.Concepto = QStringLiteral("Reparación");
            r.Expedicion = QStringLiteral("15/05/2026");
            ASSERT_TRUE(Recibos::Graba_Recibo({}, r).ok);
        }
    }
    void TearDown() override
    {
        // The clock is shared by the whole program and would stay at this day for later tests.
        platform::Clock::reset();
        DocumentosTest::TearDown();
    }
    // This heading is printed once on each receipt, so counting it counts the receipts.
    static int recibos(const platform::PrintRecording& impresora)
    {
        return int(impresora.texts().count(QStringLiteral("C O N C E P T O")));
    }
};

TEST_F(frmIRecSerTest, RangosYNumerosQueNoCaben)
{
    platform::PrintRecording impresora;
    const QString noVale = QStringLiteral("«%1» no vale como número: ha de ser un número entero de 0 a 2.147.483.647.");
    // From 5 to 11 there are seven numbers and six receipts, which fill 6 / 3 = 2 pages. From 1 to
    // 999999999 the missing ones are 999999999 - 6 = 999999993. From 0 to 2147483647 there are
    // 2147483648 numbers, one more than an int holds, less 6. "1.000" is read as one thousand, so
    // 994 are missing.
    const struct {
        const char* desde;
        const char* hasta;
        int impresos;
        int paginas;
        QString aviso;
        const char* foco;   // the box refused; the window stays open
    } casos[] = {
        {"5", "11", 6, 2, "No hay recibos con los números 8 en el año 2026; se han impreso los demás.", nullptr},
        {"6", "10", 4, 2, "No hay recibos con los números 8 en el año 2026; se han impreso los demás.", nullptr},
        {"9", "11", 3, 1, QString(), nullptr},
        {"1", "999999999", 6, 2, "No existen 999.999.993 números entre 1 y 999.999.999.", nullptr},
        {"0", "2147483647", 6, 2, "No existen 2.147.483.642 números entre 0 y 2.147.483.647.", nullptr},
        {"1", "9999999999", 0, 0, noVale.arg(QStringLiteral("9999999999")), "Text2"},
        {"5 OR 1=1", "11", 0, 0, noVale.arg(QStringLiteral("5 OR 1=1")), "Text1"},
        {"1", "1.000", 6, 2, "No existen 994 números entre 1 y 1.000.", nullptr},
        {"1,5", "11", 0, 0, noVale.arg(QStringLiteral("1,5")), "Text1"},
        {"500", "1", 0, 0,
         QStringLiteral("El rango de 500 a 1 está al revés: el primer número ha de ser menor o igual que el último. No se ha "
                        "impreso nada."),
         "Text1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.desde) + " a " + c.hasta);
        impresora.printer().clearItems();
        // clearItems() empties the recorded items, but the count of finished documents runs on, so
        // each case looks at the difference.
        const int antes = impresora.printer().documentsEnded();
        frmIRecSer* w = frmIRecSer::Entrar();
        ASSERT_TRUE(w);
        // The window proposes the highest number stored as the end of the range.
        EXPECT_EQ(control<QLineEdit>(w, "Text2")->text(), "11");
        EXPECT_EQ(control<QLineEdit>(w, "Text3")->text(), "2026");
        control<QLineEdit>(w, "Text1")->setText(QString::fromUtf8(c.desde));
        control<QLineEdit>(w, "Text2")->setText(QString::fromUtf8(c.hasta));
        platform::MessageScript s;
        // An answer is queued only for the cases that expect a notice.
        if (!c.aviso.isEmpty())
            s.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "Command1"));
        EXPECT_EQ(s.texts(), c.aviso.isEmpty() ? QStringList() : QStringList {c.aviso});
        EXPECT_EQ(recibos(impresora), c.impresos);
        // All receipts of a run make one document, and a refused range makes none.
        EXPECT_EQ(impresora.printer().documentsEnded() - antes, c.impresos > 0 ? 1 : 0);
        // The highest page number seen is the page count; it stays 0 when nothing was printed.
        int paginas = 0;
        for (const auto& i : impresora.items())
            paginas = std::max(paginas, i.page);
        EXPECT_EQ(paginas, c.paginas);
        testing_support::flushDeletes();
        // After a run that printed, the window may already be deleted, so w is touched again only
        // where the range was refused.
        if (c.foco) {
            ASSERT_TRUE(w);
            EXPECT_EQ(w->focusWidget(), control<QLineEdit>(w, c.foco));
            // Removed so that the next case opens a new window with its proposed values.
            delete w;
            testing_support::flushDeletes();
        }
    }
}

// Cancel on the bar: the receipts of the run are one document, given up whole.
TEST_F(frmIRecSerTest, CancelarNoImprimeNada)
{
    platform::PrintRecording impresora;
    frmIRecSer* w = frmIRecSer::Entrar();
    ASSERT_TRUE(w);
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("1"));
    // The bar seen at two steps, then Cancel.
    int vistos = 0;
    // The condition turns true the second time it is asked, so the run is under way when Cancel is
    // pressed.
    serie_test::CancelaTanda cancela([&] { return ++vistos == 2; });
    platform::MessageScript s;
    s.answer(platform::MsgResult::Ok);
    click(control<QPushButton>(w, "Command1"));
    EXPECT_EQ(cancela.botones, QStringList {"Cancelar"});
    // The end of the range is the proposed 11, so 1 to 4 and 8 are missing; one notice reports
    // both the gaps and the cancelling.
    EXPECT_EQ(s.texts(), QStringList {"No hay recibos con los números 1, 2, 3, 4, 8 en el año 2026. Se canceló la impresión: no se ha impreso ningún recibo."});
    EXPECT_EQ(impresora.printer().documentsEnded(), 0);
    EXPECT_TRUE(impresora.items().empty());
    testing_support::flushDeletes();
}

} // namespace
