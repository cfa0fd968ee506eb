/*
 * Drives the window that groups a customer's pending notes or tickets into one invoice, on a shop
 * seeded with one customer and two delivery notes. Entrar opens the window, the party and document
 * type are set and Acota fills the upper grid; Command4 moves its rows to the lower one, and
 * Command1 builds the invoice in the editor. The tests then read the result through the editor's
 * controls, its lines and the shared Universal::Estado(). One more test opens the window in a
 * small working area and measures the grid columns.
 */
#include "editor_tienda_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>

#include "common/window_driver.h"
#include "documents/Graba_Documento.h"
#include "documents/windows/frmFactSer.h"
#include "foundation/valores_sql.h"
#include "documents/windows/frmUniversal.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

using testing_support::click;
using testing_support::control;

namespace {

// Each test starts with customer Ana and her notes 15-B and 16-B, so the row and line counts
// expected below depend on SetUp inserting exactly two.
class frmFactSerTest : public EditorTiendaTest {
protected:
    void SetUp() override
    {
        EditorTiendaTest::SetUp();
        frmUniversal::Instala();
        ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Ana')");
        // Envio is left out of the insert and stays NULL, which is how a note not yet invoiced is
        // counted at the end of the delivery note test.
        for (int n : {15, 16}) {
            ejecuta("2026.mdb",
                    "INSERT INTO GralAlb (Numero, Serie, Cliente, Fecha, TotalMon1, Iva_Incluido) VALUES (?, 'B', 'Ana', "
                    "'2026-05-03 00:00:00', 5, 0)",
                    {n});
            ejecuta("2026.mdb",
                    "INSERT INTO DetAlb (Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, Dto, TotalMon1, Tasa) "
                    "VALUES (?, 'B', '', 'Portes', '1', '5.00', '', '5.00', 21)",
                    {n});
        }
    }
    // The accept button answered Yes: the invoice built in the editor.
    static void construye(frmFactSer* w)
    {
        // The answers are queued before the click because the dialogs open inside it: Yes goes to
        // the warning, Ok to the closing notice, in that order.
        platform::MessageScript s;
        s.answer(platform::MsgResult::Yes).answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "Command1"));
        EXPECT_EQ(s.texts(), (QStringList {"Esta acción no tendrá vuelta atrás. ¿ Está Seguro ?",
                                           "Los datos ya han sido pasados. No se olvide de pulsar OK para guardar la factura."}));
    }
    void TearDown() override
    {
        // Building the invoice closes the window, so this deletes one left open by an assertion
        // that ended the test early.
        if (frmFactSer* f = frmFactSer::Abierta())
            delete f;
        EditorTiendaTest::TearDown();
    }
};

// Opened in a working area of a 1024 x 768 screen, both lists show every column, "Total"
// included, without scrolling sideways; for purchases too.
TEST_F(frmFactSerTest, ColumnasALaVistaAlAbrir)
{
    QMdiArea area;
    area.resize(1020, 640);
    area.show();
    for (int corrector : {1, -1}) {
        SCOPED_TRACE(corrector);
        frmFactSer* w = frmFactSer::Entrar(corrector, &area);
        ASSERT_TRUE(w);
        // Pending layout and resize events have to run first, or the widths would be measured
        // before the window has its final size.
        QCoreApplication::processEvents();
        for (const char* nombre : {"Grid1", "Grid2"}) {
            SCOPED_TRACE(nombre);
            auto* g = control<platform::Grid>(w, nombre);
            EXPECT_EQ(g->textMatrix(0, 5), "Total");
            // A scroll bar maximum of 0 means there is nothing to scroll to sideways.
            EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
            // The right edge of the "Total" column, in viewport coordinates, must fall within the
            // visible width.
            const int total = g->columnViewportPosition(5) + g->columnWidth(5);
            EXPECT_GT(g->columnWidth(5), 0);
            EXPECT_LE(total, g->viewport()->width());
        }
        delete w;
        testing_support::flushDeletes();
    }
}

// The party's pending notes moved down and built into an invoice in the editor, its sources
// waiting for its save; a single move without a row says so.
TEST_F(frmFactSerTest, AlbaranesAFacturaEnElEditor)
{
    frmFactSer* w = frmFactSer::Entrar(1);
    ASSERT_TRUE(w);
    auto* parte = control<QComboBox>(w, "cmbClientes");
    parte->setEditText(QStringLiteral("Ana"));
    // setEditText does not emit activated, the signal of a user's pick, so the list is filtered by
    // a direct call.
    w->Acota();
    auto* arriba = control<platform::Grid>(w, "Grid1");
    // Two notes give four rows: the header, one per note and a last row that holds none.
    ASSERT_EQ(arriba->rows(), 4);
    EXPECT_EQ(arriba->textMatrix(1, 1), "15-B");
    EXPECT_EQ(arriba->textMatrix(1, 2), "A");
    EXPECT_EQ(arriba->textMatrix(1, 6), "Ana");
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        auto* abajo = control<platform::Grid>(w, "Grid2");
        // The last row holds no note, so the single move has nothing to take and must answer with
        // the message.
        abajo->setRow(abajo->rows() - 1);
        click(control<QPushButton>(w, "Picture1"));
        EXPECT_EQ(s.texts(), QStringList {"Ha de seleccionar una línea a pasar."});
    }
    click(control<QPushButton>(w, "Command4"));
    EXPECT_EQ(control<platform::Grid>(w, "Grid2")->rows(), 4);
    // Only the header and the empty last row remain above once both notes have moved.
    EXPECT_EQ(arriba->rows(), 2);
    construye(w);
    testing_support::flushDeletes();
    EXPECT_FALSE(frmFactSer::Abierta());
    frmUniversal* e = frmUniversal::Instancia();
    ASSERT_TRUE(e);
    EXPECT_EQ(Universal::Estado().Nombre_Form, "Fact");
    EXPECT_EQ(Universal::Estado().Corrector, 0);
    EXPECT_EQ(control<QComboBox>(e, "cmbClientes")->currentText(), "Ana");
    const auto lineas = e->Lineas();
    // Each note brings a heading line with its number and date plus its own detail line, so 2 x 2
    // = 4; index 3 is the second note's detail.
    ASSERT_EQ(lineas.size(), 4u);
    EXPECT_EQ(lineas[0][2], "Albarán Nº: 15-B - Fecha: 03/05/2026");
    EXPECT_EQ(lineas[3][6], "5.00");
    ASSERT_EQ(Universal::Estado().Origenes.size(), 2u);
    EXPECT_EQ(e->Documento_Actual().Origenes.size(), 2u);
    // Nothing stamped until the invoice is saved.
    EXPECT_EQ(leeUno("2026.mdb", "SELECT count(*) FROM GralAlb WHERE Envio IS NULL"), "2");
}

// Tickets paid at the till: the invoice in the editor is collected with their payment, summed
// per method.
TEST_F(frmFactSerTest, TicketsAFacturaConSuPago)
{
    // Two tickets by the same method, 8 and 4.50, so that the invoice has to add them up under one
    // entry.
    for (const auto& [forma, importe] : std::vector<std::pair<QString, double>> {{"Tarjeta", 8}, {"Tarjeta", 4.5}}) {
        Universal::Documento_Grabar t;
        t.doc.Nombre_Form = QStringLiteral("Ticket");
        t.doc.Serie = QStringLiteral("B");
        t.doc.Fecha = QDate(2026, 5, 3);
        t.doc.Cliente = QStringLiteral("Ana");
        t.doc.Lineas.push_back({QString(), QString(), QStringLiteral("Portes"), QStringLiteral("1"), Basico::Importe_SQL(importe),
                                QString(), Basico::Importe_SQL(importe), QString(), QStringLiteral("21")});
        // FPago and IPago are parallel: the amount in each position belongs to the method in the
        // same one.
        t.doc.FPago = {forma, QString(), QString()};
        t.doc.IPago = {importe, 0, 0};
        t.Corrector = 1;
        t.Forma_Pago = forma;
        t.Cobrado = true;
        t.Total = Basico::Importe_SQL(importe);
        ASSERT_TRUE(Universal::Graba_Documento(t).ok);
    }
    frmFactSer* w = frmFactSer::Entrar(1);
    ASSERT_TRUE(w);
    control<QComboBox>(w, "cmbClientes")->setEditText(QStringLiteral("Ana"));
    control<QComboBox>(w, "cmbTipo")->setCurrentText(QStringLiteral("Tickets"));
    w->Acota();
    // Four rows again, now for the two tickets: the delivery notes from SetUp must not be listed
    // under this type.
    ASSERT_EQ(control<platform::Grid>(w, "Grid1")->rows(), 4);
    click(control<QPushButton>(w, "Command4"));
    construye(w);
    testing_support::flushDeletes();
    frmUniversal* e = frmUniversal::Instancia();
    ASSERT_TRUE(e);
    EXPECT_EQ(control<QComboBox>(e, "txtFPago")->currentText(), "Tarjeta");
    EXPECT_TRUE(control<QCheckBox>(e, "chCobro")->isChecked());
    const Universal::Documento_Grabar d = e->Documento_Actual();
    EXPECT_EQ(d.doc.FPago, (std::array<QString, 3> {"Tarjeta", "", ""}));
    // 8 + 4.5 = 12.5 in the first position, the others zero; these values are exact in binary, so
    // comparing doubles with == holds.
    EXPECT_EQ(d.doc.IPago, (std::array<double, 3> {12.5, 0, 0}));
    EXPECT_TRUE(d.Cobrado);
    EXPECT_EQ(d.Forma_Pago, "Tarjeta");
}

} // namespace
