/*
 * Drives the document search window through its own controls and checks what it lists, totals,
 * opens in the editor and prints. SetUp fixes the clock and removes the stored options, so each
 * test starts from the same day and the same defaults. Most tests then open the window with abre,
 * which switches off the search at opening, run one with busca and read the grid back with numeros
 * and totales. The search, the editor and the ticket printer are reached through global hooks that
 * tests replace with lambdas, and TearDown empties them again.
 */
#include "localizar_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "common/window_driver.h"
#include "documents/windows/frmLoc.h"
#include "foundation/windows/formularios.h"
#include "foundation/impresion_ticket.h"
#include "foundation/modo_tactil.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "platform/windows/twips.h"
#include "shell/windows/ComandosPrincipal.h"
#include "shell/windows/MDIPrinc.h"

using testing_support::click;
using testing_support::control;

namespace {

class frmLocTest : public LocalizarTest {
protected:
    void SetUp() override
    {
        LocalizarTest::SetUp();
        // The default start date (10/01/2016, a month back) and the date in the printed heading
        // both follow from this day.
        platform::Clock::set(QDateTime(QDate(2016, 2, 10), QTime(12, 0)));
        // With no options file the window searches as soon as it is shown, which the first test
        // relies on.
        QFile::remove(Basico::Ruta_Fichero(QStringLiteral("frmLoc.ini")));
    }
    void TearDown() override
    {
        // Some tests have already closed their window, so there may be none left. The deferred
        // delete is flushed while the clock and the hooks are still in place.
        if (frmLoc::Instancia())
            frmLoc::Instancia()->close();
        testing_support::flushDeletes();
        // The hooks can hold lambdas that captured a test's local variables, which are gone once
        // its body returns. They must be emptied before another test can reach them.
        frmLoc::Fija_Espera_Busqueda({});
        Universal::Abridor() = {};
        Basico::Impresora_Ticket() = {};
        platform::Clock::reset();
        LocalizarTest::TearDown();
    }
    // A window shown with no search at opening.
    frmLoc* abre(const char* tipo = "Fact")
    {
        // Stored before the window opens, because the second value decides whether it searches on
        // being shown.
        Loc::Graba_Opciones({0, false});
        frmLoc* w = frmLoc::Abre_Tipo(QString::fromLatin1(tipo));
        // A search at opening only runs once events are processed, so this lets anything pending
        // finish before the caller touches the window.
        QApplication::processEvents();
        return w;
    }
    // The default range crosses a year's end, so both the 2015 and the 2016 data are searched.
    // Command1 also stops a search in progress, so call this only when none is running. Callers
    // read the grid straight after it, since the search has ended when the click returns.
    void busca(frmLoc* w, const char* ini = "15/11/2015", const char* fin = "10/02/2016")
    {
        control<QLineEdit>(w, "txtFechaIni")->setText(QString::fromLatin1(ini));
        control<QLineEdit>(w, "txtFechaFin")->setText(QString::fromLatin1(fin));
        click(control<QPushButton>(w, "Command1"));
    }
    // Gives one "year:series:number" per row, as in "2016:A:3", the year being the last four
    // characters of the date. Row 0 holds the headings and is skipped. The grid ends in an empty
    // row, so each result closes with "::" and an empty list is just that.
    static QStringList numeros(frmLoc* w)
    {
        auto* g = control<platform::Grid>(w, "Grid");
        QStringList l;
        for (int r = 1; r < g->rows(); ++r)
            l << g->textMatrix(r, 3).right(4) + u':' + g->textMatrix(r, 2) + u':' + g->textMatrix(r, 1);
        return l;
    }
    // Joins base, tax and total as "210.00|44.10|254.10", so one comparison covers the three
    // labels.
    static QString totales(frmLoc* w)
    {
        return control<QLabel>(w, "lblTotBase")->text() + u'|' + control<QLabel>(w, "lblTotImp")->text() + u'|'
            + control<QLabel>(w, "lblTotal")->text();
    }
};

TEST_F(frmLocTest, AbreBuscaAlMostrarseYGuardaLasOpciones)
{
    frmLoc* w = frmLoc::Abre_Tipo(QStringLiteral("Fact"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Localización de Facturas");
    EXPECT_EQ(w->Corrector(), 1);
    EXPECT_EQ(control<QLineEdit>(w, "txtFechaIni")->text(), "10/01/2016");
    EXPECT_EQ(control<QLabel>(w, "Label5")->text(), "Cliente: ");
    EXPECT_TRUE(control<QCheckBox>(w, "chCobro")->isVisibleTo(w));
    EXPECT_EQ(control<QComboBox>(w, "cmbSerie")->currentText(), "Todas");
    QApplication::processEvents();   // no "frmLoc.ini": the last month is searched at once
    // Only the two invoices of the last month appear; those of 2015 need the wider range that
    // busca types.
    EXPECT_EQ(numeros(w), (QStringList {"2016:A:3", "2016:B:2", "::"}));
    EXPECT_EQ(totales(w), "210.00|44.10|254.10");
    auto* g = control<platform::Grid>(w, "Grid");
    // The cell colour is read at the current row and column, so both are set first. Rows alternate
    // between white and grey.
    g->setRow(1);
    g->setCol(1);
    EXPECT_EQ(g->cellBackColor(), QColor(255, 255, 255));
    g->setRow(2);
    EXPECT_EQ(g->cellBackColor(), QColor(224, 224, 224));
    EXPECT_EQ(g->textMatrix(0, 5), "Cliente");
    w->close();
    testing_support::flushDeletes();
    // SetUp removed this file, so the window itself wrote these lines. The second is "1" here,
    // where abre stores false to prevent the opening search.
    EXPECT_EQ(platform::readLines(Basico::Ruta_Fichero(QStringLiteral("frmLoc.ini"))).value_or(QStringList()),
              (QStringList {"0", "1"}));
}

TEST_F(frmLocTest, CadaTipoSuParteYSusColumnas)
{
    frmLoc* w = abre("ACompra");
    EXPECT_EQ(w->windowTitle(), "Localización de albaranes de compra");
    EXPECT_EQ(w->Corrector(), -1);
    EXPECT_EQ(control<QLabel>(w, "Label5")->text(), "Proveedor: ");
    // isVisibleTo asks whether the control would show if the window did, so the answer doesn't
    // depend on the window being on screen.
    EXPECT_FALSE(control<QCheckBox>(w, "chCobro")->isVisibleTo(w));
    EXPECT_EQ(control<platform::Grid>(w, "Grid")->textMatrix(0, 5), "Proveedor");
    EXPECT_EQ(numeros(w), QStringList {"::"});   // nothing searched at opening
    w = abre("Ticket");
    auto* g = control<platform::Grid>(w, "Grid");
    // For tickets two columns shrink to width 0 and the base label is hidden, leaving only the
    // total.
    EXPECT_EQ(g->colWidth(6), 0);
    EXPECT_EQ(g->colWidth(7), 0);
    EXPECT_FALSE(control<QLabel>(w, "lblTotBase")->isVisibleTo(w));
    EXPECT_FALSE(control<QLabel>(w, "Label9")->isVisibleTo(w));
    EXPECT_TRUE(control<QLabel>(w, "lblTotal")->isVisibleTo(w));
    // An unknown type gives no window instead of an empty one.
    EXPECT_EQ(frmLoc::Abre_Tipo(QStringLiteral("Otro")), nullptr);
}

TEST_F(frmLocTest, OcupaElAltoDelAreaPrincipalYNueveDecimosDelAncho)
{
    Loc::Graba_Opciones({0, false});
    QMainWindow principal;
    principal.setObjectName(QStringLiteral("MDIPrinc"));
    auto* area = new QMdiArea;
    // Without a frame or scroll bars the viewport is exactly the fixed size, which is asserted
    // below before any geometry is compared.
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    principal.setCentralWidget(area);
    principal.show();
    // Inner area widths in pixels, and the search window's frame expected in twips.
    const struct {
        // At 15 twips a pixel, 800 pixels are 12000 twips and nine tenths of that is 10800. For
        // 1500 pixels nine tenths would be 20250, so the limit of 14000 applies.
        int ancho, alto;
        int esperado;
    } casos[] = {
        {1500, 700, 14000},   // 22500 twips across: capped
        {800, 600, 10800},    // 12000 twips across: nine tenths
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ancho);
        area->setFixedSize(c.ancho, c.alto);
        QApplication::processEvents();
        ASSERT_EQ(area->viewport()->size(), QSize(c.ancho, c.alto));
        frmLoc* w = frmLoc::Abre_Tipo(QStringLiteral("Alb"));
        ASSERT_TRUE(w);
        QApplication::processEvents();
        auto* sub = Basico::Subventana(w);
        ASSERT_TRUE(sub);
        const QRect g = platform::geometryTwips(sub);
        // 14000 twips are 933.33 pixels, so the expected value makes the same trip to pixels and
        // back as the real width.
        EXPECT_EQ(g.width(), platform::pixelsToTwips(platform::twipsToPixels(c.esperado)));   // whole pixels
        EXPECT_EQ(g.height(), platform::pixelsToTwips(c.alto));
        EXPECT_EQ(g.y(), 0);
        // Centred with integer division: a 933 pixel window in 1500 starts at 283.
        EXPECT_EQ(sub->x(), (c.ancho - sub->width()) / 2);
        w->close();
        testing_support::flushDeletes();
    }
}

TEST_F(frmLocTest, FiltrosDeLaVentanaYAvisos)
{
    frmLoc* w = abre();
    platform::MessageScript guion;
    guion.acceptNotices();
    // Number and amount are both wrong, yet only the number is reported: the first bad box ends
    // the check.
    control<QLineEdit>(w, "txtNumIni")->setText(QStringLiteral("12a"));
    control<QLineEdit>(w, "txtImpIni")->setText(QStringLiteral("x"));
    busca(w);
    EXPECT_EQ(guion.texts(), QStringList {"El número inicial no es válido."});
    guion.clear();
    control<QLineEdit>(w, "txtNumIni")->clear();
    // The amount box still holds "x", but the missing date is what gets told.
    busca(w, "15/11/2015", "");
    EXPECT_EQ(guion.texts(), QStringList {"Han de rellenarse todas las fechas."});
    guion.clear();
    // A decimal comma is accepted in the amount.
    control<QLineEdit>(w, "txtImpIni")->setText(QStringLiteral("100,5"));
    control<QComboBox>(w, "cmbConcepto")->setEditText(QStringLiteral("tuerca"));
    busca(w);
    EXPECT_TRUE(guion.texts().isEmpty());
    EXPECT_EQ(numeros(w), (QStringList {"2016:A:3", "::"}));
    // Filters add up, so the earlier ones are cleared before trying the client alone.
    control<QLineEdit>(w, "txtImpIni")->clear();
    control<QComboBox>(w, "cmbConcepto")->setEditText(QString());
    // The apostrophe would end a quoted SQL string, so this name shows that the filter carries it
    // through whole.
    control<QComboBox>(w, "cmbClientes")->setEditText(QStringLiteral("O'Brien"));
    busca(w);
    EXPECT_EQ(numeros(w), (QStringList {"2015:A:2", "::"}));
    EXPECT_EQ(totales(w), "100.00|21.00|121.00");
}

TEST_F(frmLocTest, AbreElDocumentoElegidoEnElEditor)
{
    std::vector<Universal::Apertura> abiertos;
    // Records each request instead of opening an editor; returning true reports it as opened.
    Universal::Abridor() = [&abiertos](const Universal::Apertura& a) {
        abiertos.push_back(a);
        return true;
    };
    frmLoc* w = abre();
    platform::MessageScript guion;
    guion.acceptNotices();
    auto* g = control<platform::Grid>(w, "Grid");
    // Before any search row 1 is the empty closing row, so there is no document to open.
    g->setRow(1);
    click(control<QPushButton>(w, "Command2"));   // nothing listed yet
    EXPECT_EQ(guion.texts(), QStringList {"Ha de seleccionar una factura para mostrar"});
    EXPECT_TRUE(abiertos.empty());
    busca(w);
    g->setRow(3);   // 2015:A:2, found from a search that ends in 2016
    click(control<QPushButton>(w, "Command2"));
    ASSERT_EQ(abiertos.size(), 1u);
    const Universal::Apertura& a = abiertos[0];
    EXPECT_EQ(a.Nombre_Form, "Fact");
    EXPECT_EQ(a.ID, 2);
    EXPECT_EQ(a.Ano, 2015);
    EXPECT_EQ(a.Serie.value_or(QString()), "A");
    // 9 is no type's sign, so a Corrector left unset fails here instead of passing for 1.
    EXPECT_EQ(a.Corrector.value_or(9), 1);
    EXPECT_EQ(a.Titulo, "Facturas");
    EXPECT_FALSE(a.Sin_Pregunta);   // an editor with unsaved lines asks before it closes
}

TEST_F(frmLocTest, ExportarPideElPermisoDeListados)
{
    frmLoc* w = abre();
    platform::MessageScript guion;
    guion.acceptNotices();
    // Changed after the window is open: the permission is checked when the button is pressed.
    Basico::Perfil_Actual = QStringLiteral("10100000000");
    click(control<QPushButton>(w, "Command6"));
    EXPECT_EQ(guion.texts(), QStringList {"No tiene permisos para realizar esta opción."});
}

TEST_F(frmLocTest, DetenerYCerrarDuranteLaBusqueda)
{
    frmLoc* w = abre();
    // The search button pressed while the search runs stops it, keeping the rows found.
    frmLoc::Fija_Espera_Busqueda([w] { click(w->findChild<QPushButton*>(QStringLiteral("Command1"))); });
    busca(w);
    // The stop came after the first invoice, and the totals cover only the row kept.
    EXPECT_EQ(numeros(w), (QStringList {"2016:A:3", "::"}));
    EXPECT_EQ(totales(w), "200.00|42.00|242.00");
    EXPECT_FALSE(w->Localizando());
    // A call while a search runs changes nothing.
    int llamadas = 0;
    frmLoc::Fija_Espera_Busqueda([w, &llamadas] {
        // Only the first call tries a second search. If that search did start, it would call this
        // hook again, and the count keeps it from nesting without end.
        if (++llamadas == 1)
            w->Localizar();
    });
    busca(w);
    // The four invoices in the range and the empty closing row: the search went on to its end.
    EXPECT_EQ(numeros(w).size(), 5);
    // Closing the window stops the search; it closes once the search has returned.
    QPointer<frmLoc> ventana(w);
    // The close arrives from inside the search, with busca's click still under way, so the window
    // has to outlive that call. The QPointer turns null once it is really deleted.
    frmLoc::Fija_Espera_Busqueda([w] { w->close(); });
    busca(w);
    testing_support::flushDeletes();
    EXPECT_FALSE(ventana);
    EXPECT_EQ(frmLoc::Instancia(), nullptr);
}

TEST_F(frmLocTest, UnAnoIlegibleSeNombraTrasLaBusqueda)
{
    // Plain text in place of the 2015 database makes that year unreadable, while the range still
    // asks for it. The rows of 2016 must be listed all the same.
    ASSERT_TRUE(platform::writeLines(Basico::Ruta_Fichero(QStringLiteral("2015.mdb")), {QStringLiteral("basura")}));
    frmLoc* w = abre();
    platform::MessageScript guion;
    guion.acceptNotices();
    busca(w);
    EXPECT_EQ(guion.texts(), QStringList {"No se han podido leer los documentos de: 2015.mdb. La búsqueda no los incluye."});
    EXPECT_EQ(numeros(w), (QStringList {"2016:A:3", "2016:B:2", "::"}));
}

TEST_F(frmLocTest, ListaEnLaImpresoraDeTickets)
{
    QString impreso;
    // The list is laid out to this width in characters.
    Basico::Impresora_Ticket().Caracteres = [] { return 40; };
    Basico::Impresora_Ticket().Imprime = [&impreso](const QString& texto, QString*) {
        impreso = texto;
        return true;
    };
    frmLoc* w = abre();
    busca(w);
    click(control<QPushButton>(w, "Command5"));
    const QStringList l = impreso.split(QStringLiteral("\r\n"));
    ASSERT_EQ(l.size(), 9);
    EXPECT_EQ(l[1], "Fecha Inicio: 15/11/2015");
    // The number and date columns take 19 characters and the amount is padded to 21, which fills
    // the 40.
    EXPECT_EQ(l[4], QStringLiteral("3    | 15/01/2016 |") + QStringLiteral("200.00").rightJustified(21, u' '));   // the base
    // Without the ticket printing the reason is told.
    Basico::Impresora_Ticket() = {};
    platform::MessageScript guion;
    guion.acceptNotices();
    click(control<QPushButton>(w, "Command5"));
    EXPECT_EQ(guion.texts(), QStringList {"La impresión de tickets no está disponible en este programa."});
}

// The page list: heading, filters, the grid and the totals at the right (three lines for
// invoices, 400 twips from the edge; only the total for tickets, 800 twips from it).
TEST_F(frmLocTest, ListaEnPaginaConFiltrosYTotales)
{
    // Picks out the closing totals by the space or colon after "Total"; a bare "Total" isn't
    // taken.
    const auto finales = [](const platform::PrintRecording& rec) {
        QStringList l;
        for (const platform::PrintedItem& i : rec.items())
            if (i.kind == platform::PrintedItem::Kind::Text && (i.text.startsWith(QStringLiteral("Total ")) || i.text.startsWith(QStringLiteral("Total:"))))
                l << i.text;
        return l;
    };
    frmLoc* w = abre();
    busca(w);
    {
        // Kept in its own block so this recording ends before the ticket one begins.
        platform::PrintRecording rec;
        click(control<QPushButton>(w, "Command26"));
        EXPECT_TRUE(rec.texts().contains(QStringLiteral("Vendaro - Localización de Facturas - 10/02/2016 - Pág. 1")));
        EXPECT_TRUE(rec.texts().contains(QStringLiteral("15/11/2015")));
        EXPECT_TRUE(rec.texts().contains(QStringLiteral("O'Brien "))) << rec.texts().join(u'|').toStdString();
        // Tax is 21% of the base: 360.00 gives 75.60, and together 435.60.
        EXPECT_EQ(finales(rec), (QStringList {"Total Base: 360.00", "Total Impuestos: 75.60", "Total: 435.60"}));
        const platform::PrintedItem& ultimo = rec.items().back();
        // The last item printed is the total, so its right edge shows the margin; 2 twips are
        // allowed for rounding.
        EXPECT_NEAR(ultimo.x2, rec.printer().scaleWidth() - 400, 2);
    }
    // A ticket inside the range with its three payments at 0, so it counts as unpaid. The list
    // must add up its TotalMon1, 24.20, not its Importe of 20.
    ejecuta(Basico::Nombre_Base_Ano(2016),
            QStringLiteral("INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1, Importe, IPago1, IPago2, IPago3) "
                           "VALUES (7, 'A', '2016-02-01 00:00:00', 'Contado', 24.2, 20, 0, 0, 0)"));
    w = abre("Ticket");
    busca(w);
    auto* g = control<platform::Grid>(w, "Grid");
    g->setRow(1);
    g->setCol(1);
    EXPECT_EQ(g->cellForeColor(), QColor(255, 0, 0));   // unpaid: red, and red when selected
    EXPECT_EQ(g->foreColorSel(), QColor(255, 0, 0));
    platform::PrintRecording rec;
    click(control<QPushButton>(w, "Command26"));
    EXPECT_EQ(finales(rec), QStringList {"Total: 24.20"});
    EXPECT_NEAR(rec.items().back().x2, rec.printer().scaleWidth() - 800, 2);
}

// The editor gets each type's stock sign from the search; a quote none.
TEST_F(frmLocTest, LaBusquedaDaAlEditorElSignoDeSuTipo)
{
    // Orders carry 0 like quotes, and both purchase types carry -1.
    const std::pair<const char*, int> casos[] = {{"Fact", 1}, {"Alb", 1}, {"Pres", 0}, {"Ped", 0},
                                                 {"Ticket", 1}, {"Compras", -1}, {"ACompra", -1}};
    for (const auto& [tipo, signo] : casos) {
        frmLoc* w = frmLoc::Abre_Tipo(QString::fromLatin1(tipo));
        ASSERT_TRUE(w) << tipo;
        EXPECT_EQ(w->Corrector(), signo) << tipo;
        testing_support::flushDeletes();
    }
}

TEST_F(frmLocTest, LasEntradasDelMenuAbrenLaBusqueda)
{
    Loc::Graba_Opciones({0, false});
    ASSERT_TRUE(Basico::Graba_Modo_Tactil(false));   // classic mode: tickets in the desk search
    MDIPrinc m;
    const struct {
        const char* entrada;
        const char* titulo;
        const char* tipo;
    } casos[] = {
        {"mnuLocFact", "Localización de Facturas", "Fact"},
        {"pctMenuP(5)", "Localización de Albaranes", "Alb"},
        {"mnuLocPres", "Localización de Presupuestos", "Pres"},
        {"mnuLocPeds", "Localización de pedidos", "Ped"},
        {"mnuLocCompras", "Localización de Facturas de Compra", "Compras"},
        {"mnuLocAlbCompra", "Localización de albaranes de compra", "ACompra"},
        {"mnuLocTickets", "Localización de Tickets", "Ticket"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_TRUE(Principal::Comando_Disponible(QString::fromLatin1(c.entrada)));
        EXPECT_TRUE(m.Ejecuta_Comando(QString::fromLatin1(c.entrada)));
        // Each entry opens its search while the previous one may still be waiting to be deleted,
        // so that is cleared before looking at the current window.
        testing_support::flushDeletes();
        ASSERT_TRUE(frmLoc::Instancia());
        EXPECT_EQ(frmLoc::Instancia()->windowTitle(), QString::fromUtf8(c.titulo));
        // The title is only text; the type is what tells the window which documents to search.
        EXPECT_EQ(frmLoc::Instancia()->Nombre_Form(), QString::fromLatin1(c.tipo));
    }
}

} // namespace
