// The lower panel of the document editor, the header places that follow the type and the grid
// between them, in twips against the window's inner size.
#include "../lineas_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/globales.h"
#include "platform/windows/Grid.h"
#include "platform/windows/twips.h"

using testing_support::control;

// Positions are kept in whole pixels of 15 twips.
#define EXPECT_TW(a, b) EXPECT_NEAR(double(a), double(b), 15)

namespace {

QRect tw(QWidget* w)
{
    return platform::geometryTwips(w);
}

} // namespace

class frmUniversalPanelTest : public LineasTest {
protected:
    void SetUp() override
    {
        LineasTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 5, 10), QTime(12, 30)));
        ano(2026);
        Universal::Ganchos() = Universal::Servicios();
        Universal::Dispositivos() = Universal::Dispositivos_Lineas();
        ventas("DELETE FROM TDescAbs");
    }
    void TearDown() override
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Ganchos() = Universal::Servicios();
        Universal::Dispositivos() = Universal::Dispositivos_Lineas();
        Basico::Vendedor_Actual.clear();
        platform::Clock::reset();
        LineasTest::TearDown();
    }
    // Opens a document of the type at an inner size of ancho × alto twips.
    frmUniversal* abreDoc(const QString& tipo, int ancho = 12000, int alto = 7500)
    {
        Universal::Apertura ap;
        ap.Nombre_Form = tipo;
        EXPECT_TRUE(frmUniversal::Abre(ap));
        w = frmUniversal::Instancia();
        if (w)
            w->resize(ancho / 15, alto / 15);
        return w;
    }
    QWidget* c(const char* nombre) { return control(w, nombre); }
    int arriba(const char* nombre) { return tw(c(nombre)).y(); }
    int izquierda(const char* nombre) { return tw(c(nombre)).x(); }
    frmUniversal* w = nullptr;
};

// An invoice: the buttons on one row under the remarks, the panel on the bottom edge with its
// right edge on the grid's, the link buttons one under the other over the remarks' top.
TEST_F(frmUniversalPanelTest, FacturaSinDescuento)
{
    ASSERT_TRUE(abreDoc("Fact"));
    const QRect p2 = tw(c("Picture2"));
    EXPECT_TW(p2.height(), 3175);
    EXPECT_TW(p2.y(), 7500 - 3175);
    const QRect rejilla = tw(c("Grid"));
    EXPECT_TW(rejilla.x(), 60);
    EXPECT_TW(rejilla.y(), 1720);
    EXPECT_TW(rejilla.width(), 12000 - 180);
    EXPECT_TW(rejilla.y() + rejilla.height(), p2.y());
    EXPECT_TW(p2.x() + p2.width(), rejilla.x() + rejilla.width());
    for (const char* b : {"Command7", "cmdOk", "Command26", "Command9", "butEliminar", "Command2", "butRestaurar"})
        EXPECT_TW(arriba(b), 2605) << b;
    EXPECT_TW(arriba("Label5"), 1300);
    EXPECT_TW(tw(c("txtObservaciones")).y(), 1300);
    EXPECT_TW(tw(c("txtObservaciones")).height(), 750);
    EXPECT_TW(arriba("Label6"), 2140);
    EXPECT_TW(arriba("txtFPago"), 2140);
    EXPECT_TW(arriba("chCobro"), 2170);
    EXPECT_TRUE(c("cmdEspera")->isHidden());
    EXPECT_TRUE(c("Picture7")->isHidden());
    EXPECT_FALSE(c("txtObservaciones")->isHidden());

    const QRect paso = tw(c("lblPaso"));
    EXPECT_EQ(paso.x(), izquierda("butEliminar"));
    EXPECT_TW(paso.y(), 1300);
    EXPECT_EQ(tw(c("cmdDestino")), paso);
    EXPECT_EQ(tw(c("cmdOrigen")), paso.translated(0, paso.height()));

    // Margins and total discount stacked in the bottom left corner.
    const QRect d15 = tw(c("Command15"));
    EXPECT_TW(d15.x(), 150);
    EXPECT_TW(d15.y(), 7500 - d15.height() - 100);
    EXPECT_TW(izquierda("Command13"), 150);
    EXPECT_TW(arriba("Command13"), d15.y() - tw(c("Command13")).height());
    EXPECT_EQ(control<QLabel>(w, "Label23")->text(), "Total \r\nunidades");

    // Resizing lays out the same way against the new size.
    w->resize(13500 / 15, 9000 / 15);
    EXPECT_TW(tw(c("Picture2")).height(), 3175);
    EXPECT_TW(arriba("Picture2"), 9000 - 3175);
    EXPECT_TW(arriba("Command7"), 2605);
}

// A ticket: the buttons raised to the remarks' row and the panel shrunk by as much, the same
// after every later arrangement; the step label at the hidden "Pasar a ..." button's place.
TEST_F(frmUniversalPanelTest, TicketSubeLosBotones)
{
    ASSERT_TRUE(abreDoc("Ticket"));
    for (int i = 0; i < 3; ++i) {
        w->resize(w->width() + 20, w->height() + 20);
        const QRect p2 = tw(c("Picture2"));
        EXPECT_TW(p2.height(), 3175 - (2605 - 1300));
        EXPECT_TW(p2.y() + p2.height(), w->height() * 15);
        for (const char* b : {"Command7", "cmdOk", "Command26", "Command9", "Command2", "butRestaurar", "cmdEspera"})
            EXPECT_TW(arriba(b), 1300) << b;
        EXPECT_FALSE(c("cmdEspera")->isHidden());
        EXPECT_TRUE(c("Command2")->isHidden());
        EXPECT_TRUE(c("txtObservaciones")->isHidden());
        EXPECT_EQ(tw(c("lblPaso")).topLeft(), tw(c("Command2")).topLeft());
        EXPECT_EQ(tw(c("cmdDestino")).topLeft(), tw(c("Command2")).topLeft());
    }
    // The payment method in the row, left of the enlarged total, its caption right above it.
    const QRect total = tw(c("txtTotal"));
    const QRect pago = tw(c("txtFPago"));
    EXPECT_TW(pago.x() + pago.width() + 150, total.x());
    EXPECT_TW(pago.y(), total.y());
    EXPECT_EQ(izquierda("Label6"), pago.x());
    EXPECT_TW(arriba("Label6") + tw(c("Label6")).height(), pago.y());
    EXPECT_FALSE(c("Label24")->isHidden());
}

// The discount panel: in an invoice the totals panel grows by its height and the panel lies in
// the band under the totals row, payable last; in a ticket it stands on top of the totals panel.
TEST_F(frmUniversalPanelTest, PanelDeDescuentoSegunTipo)
{
    ventas("INSERT INTO TDescAbs (Nombre) VALUES ('Vale')");
    ASSERT_TRUE(abreDoc("Fact"));
    ASSERT_FALSE(c("Picture7")->isHidden());
    QRect p2 = tw(c("Picture2"));
    QRect p7 = tw(c("Picture7"));
    EXPECT_TW(p2.height(), 3175 + 855);
    EXPECT_TW(p2.y(), 7500 - p2.height());
    EXPECT_TW(arriba("Command7"), 2605 + 855);
    EXPECT_TW(tw(c("txtObservaciones")).y(), 1300 + 855);
    EXPECT_TW(p7.y(), p2.y() + tw(c("txtTotal")).y() + tw(c("txtTotal")).height() + 20);
    EXPECT_TW(p7.x() + p7.width(), p2.x() + p2.width());
    EXPECT_EQ(control<QLabel>(w, "Label25")->text(), "TOTAL A PAGAR:");
    EXPECT_TW(arriba("Label25"), 400);
    EXPECT_TW(arriba("txtDtoAbs"), 0);
    EXPECT_TW(tw(c("Grid")).y() + tw(c("Grid")).height(), p2.y());
    // Repeating the arrangement adds the panel's height only once.
    w->resize(w->width() + 1, w->height());
    EXPECT_TW(tw(c("Picture2")).height(), 3175 + 855);
    EXPECT_TW(arriba("Command7"), 2605 + 855);

    frmUniversal::Descarga();
    testing_support::flushDeletes();
    ASSERT_TRUE(abreDoc("Ticket"));
    p2 = tw(c("Picture2"));
    p7 = tw(c("Picture7"));
    EXPECT_TW(p2.height(), 1870);
    EXPECT_TW(p7.y(), p2.y() - p7.height());
    EXPECT_TW(tw(c("Grid")).y() + tw(c("Grid")).height(), p7.y());
    EXPECT_EQ(control<QLabel>(w, "Label25")->text(), "&Subtotal:");
}

// The margins button follows the seller's right "Listados y estadísticas", never on purchases;
// a transfer hides the total-discount button too.
TEST_F(frmUniversalPanelTest, MargenesSegunPermisoYTipo)
{
    const struct {
        const char* tipo;
        const char* perfil;
        bool margenes;
        bool descuento;
    } casos[] = {
        {"Fact", "", true, true},
        {"Fact", "1111110111", false, true},
        {"Alb", "1111111111", true, true},
        {"Compras", "", false, true},
        {"TraspasoSal", "", false, false},
    };
    for (const auto& k : casos) {
        Basico::Perfil_Actual = QString::fromLatin1(k.perfil);
        ASSERT_TRUE(abreDoc(QString::fromLatin1(k.tipo))) << k.tipo;
        EXPECT_EQ(!c("Command13")->isHidden(), k.margenes) << k.tipo << " " << k.perfil;
        EXPECT_EQ(!c("Command15")->isHidden(), k.descuento) << k.tipo;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
    }
}

// The seller box beside the calendar button: the touch-mode button between them on a ticket; at
// most 4000 wide and 300 from the right edge; over the supplier's number box on a wide purchase.
TEST_F(frmUniversalPanelTest, CajaDelDependiente)
{
    ASSERT_TRUE(abreDoc("Ticket", 11025));
    const int cal = izquierda("Picture6");
    const int calAncho = tw(c("Picture6")).width();
    EXPECT_TW(izquierda("Command14"), cal + calAncho * 3 / 2);
    EXPECT_FALSE(c("Command14")->isHidden());
    const int dep = izquierda("Command14") + tw(c("Command14")).width() + 100;
    EXPECT_TW(izquierda("lblDependiente"), dep);
    EXPECT_TW(tw(c("lblDependiente")).width(), 11025 - dep - 300);
    EXPECT_TW(izquierda("Label27"), dep);
    frmUniversal::Descarga();
    testing_support::flushDeletes();

    // Room of exactly 4000: the box is 4000 wide, 4300 from the right edge.
    const int ancho = 6000 + 2 * 300 + 4300;
    ASSERT_TRUE(abreDoc("Fact", ancho));
    EXPECT_TRUE(c("Command14")->isHidden());
    EXPECT_TW(tw(c("lblDependiente")).width(), 4000);
    EXPECT_TW(izquierda("lblDependiente"), ancho - 4300);
    EXPECT_TW(izquierda("Label27"), ancho - 4300);
    EXPECT_FALSE(c("chIvaIncluido")->isHidden());
    EXPECT_TW(izquierda("chIvaIncluido"), izquierda("Command4") + tw(c("Command4")).width() + 100);
    frmUniversal::Descarga();
    testing_support::flushDeletes();

    ASSERT_TRUE(abreDoc("Compras", 15000));
    EXPECT_TW(izquierda("lblDependiente"), izquierda("txtCProv"));
    EXPECT_TW(tw(c("lblDependiente")).width(), 4000);
    EXPECT_TW(tw(c("txtCProv")).width(), 4000);
    EXPECT_TW(izquierda("Label27"), izquierda("lblCProv"));
    EXPECT_TRUE(c("chIvaIncluido")->isHidden());
}

// Party codes in use: the code box shown and the name box between it and the search button.
TEST_F(frmUniversalPanelTest, CodigoDeClienteEstrechaElNombre)
{
    ConfGral::Lee_Conf_Gral();
    const int i = ConfGral::Busca_Elemento(2, 2);
    ASSERT_GE(i, 1);
    ConfGral::Elementos_Conf_Gral()[size_t(i - 1)].Valor = QStringLiteral("1");
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    ASSERT_TRUE(ConfGral::Usa_Codigo_Cliente());
    ASSERT_TRUE(abreDoc("Fact"));
    EXPECT_FALSE(c("txtCodCli")->isHidden());
    const QRect cod = tw(c("txtCodCli"));
    const QRect nombre = tw(c("cmbClientes"));
    EXPECT_TW(nombre.x(), cod.x() + cod.width());
    EXPECT_TW(nombre.x() + nombre.width(), izquierda("Command4"));
}

// The rate column of the entry row carries the name of tax 1 and starts on the default rate.
TEST_F(frmUniversalPanelTest, ColumnaDeTasaConElNombreDelImpuesto)
{
    ventas("DELETE FROM Nombres_Imp");
    ventas("INSERT INTO Nombres_Imp (Indice, Nombre) VALUES (1, 'IGIC')");
    ASSERT_TRUE(abreDoc("Fact"));
    EXPECT_EQ(control<QLabel>(w, "Label24")->text(), "IGIC");
    frmUniversal::Descarga();
    testing_support::flushDeletes();
    ventas("DELETE FROM Nombres_Imp");
    ASSERT_TRUE(abreDoc("Fact"));
    EXPECT_EQ(control<QLabel>(w, "Label24")->text(), "I.V.A.");
}

// An article asking for batch and expiry opens the serial row and moves the grid under it;
// entering the line closes the row and gives the grid its room back.
TEST_F(frmUniversalPanelTest, FilaDeLoteBajaLaRejilla)
{
    Articulo a{"L4", "Yogur", 2, 2.2, 1, 0, QStringLiteral("10")};
    a.especifica = 4;
    articulo(a);
    ASSERT_TRUE(abreDoc("Compras"));
    const int finPanel = arriba("Picture2");
    EXPECT_TW(arriba("Grid"), 1720);
    auto* caja = control<QComboBox>(w, "cmbCodigo");
    testing_support::focusEvent(caja, QEvent::FocusIn);
    caja->setEditText(QStringLiteral("L4"));
    testing_support::focusEvent(caja, QEvent::FocusOut);
    EXPECT_FALSE(c("txtSerie")->isHidden());
    EXPECT_EQ(control<QLabel>(w, "lblSerie")->text(), QString::fromUtf8("&Lote/F. Caducidad:"));
    EXPECT_TW(arriba("Grid"), 2080);
    EXPECT_TW(arriba("Grid") + tw(c("Grid")).height(), finPanel);
    // A resize keeps the grid under the open row.
    w->resize(w->width() + 10, w->height());
    EXPECT_TW(arriba("Grid"), 2080);
    control<QLineEdit>(w, "txtSerie")->setText(QStringLiteral("L1/20261231"));
    testing_support::click(c("Picture3"));
    EXPECT_TRUE(c("txtSerie")->isHidden());
    EXPECT_TW(arriba("Grid"), 1720);
    EXPECT_TW(arriba("Grid") + tw(c("Grid")).height(), finPanel);
}

// The entry row spans the grid: each box after the one before it, the concept box taking what
// is left; with one tax rate the rate column is hidden and the row closes up.
TEST_F(frmUniversalPanelTest, FilaDeEntradaSegunTasas)
{
    ventas("DELETE FROM Tasas_Imp");
    for (const char* t : {"21", "10"})
        ventas(QStringLiteral("INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (%1, 0, 1, 1)")
                   .arg(QString::fromLatin1(t)));
    ASSERT_TRUE(abreDoc("Fact", 12000));
    auto fin = [this](const char* n) { return izquierda(n) + tw(c(n)).width(); };
    auto ancho = [this](const char* n) { return tw(c(n)).width(); };
    EXPECT_FALSE(c("cmbTasa")->isHidden());
    EXPECT_FALSE(c("Label24")->isHidden());
    const int anchoGrid = 12000 - 180;
    EXPECT_TW(tw(c("Grid")).width(), anchoGrid);
    // The discount box holds "100.00" whole: never narrower than it was drawn.
    EXPECT_GE(ancho("txtDto"), 495);
    EXPECT_TW(ancho("cmbConcepto"), anchoGrid - (2055 + 375 + 615 + 1050 + ancho("txtDto") + 645 + 1215 + 255 + 375) - 300);
    EXPECT_EQ(izquierda("Command5"), fin("cmbConcepto"));
    EXPECT_EQ(fin("lblExists"), fin("Command5"));
    EXPECT_EQ(izquierda("txtUds"), fin("Command5"));
    EXPECT_EQ(izquierda("txtPrecio"), fin("txtUds"));
    EXPECT_EQ(izquierda("Command8"), fin("txtPrecio"));
    EXPECT_EQ(izquierda("txtDto"), fin("Command8"));
    EXPECT_EQ(izquierda("Label11"), izquierda("txtDto"));
    EXPECT_EQ(izquierda("txtTotal_Linea"), fin("txtDto"));
    EXPECT_EQ(izquierda("cmbTasa"), fin("txtTotal_Linea"));
    EXPECT_EQ(izquierda("Label24"), izquierda("cmbTasa"));
    EXPECT_EQ(izquierda("Picture3"), fin("cmbTasa"));
    EXPECT_EQ(ancho("txtSerie"), ancho("cmbConcepto") + ancho("Command5"));
    EXPECT_EQ(control<platform::Grid>(w, "Grid")->colWidth(2), ancho("cmbConcepto") + ancho("Command5"));
    frmUniversal::Descarga();
    testing_support::flushDeletes();

    ventas("DELETE FROM Tasas_Imp WHERE Tasa1 = 10");
    ASSERT_TRUE(abreDoc("Fact", 12000));
    EXPECT_TRUE(c("cmbTasa")->isHidden());
    EXPECT_TRUE(c("Label24")->isHidden());
    EXPECT_TW(ancho("cmbConcepto"), anchoGrid - (2055 + 375 + 615 + 1050 + ancho("txtDto") + 1215 + 255 + 375) - 150);
    EXPECT_EQ(izquierda("Picture3"), fin("txtTotal_Linea"));
    EXPECT_EQ(izquierda("Command12"), fin("Label12"));
    EXPECT_EQ(control<platform::Grid>(w, "Grid")->colWidth(8), 0);
}

// The enlarged total belongs to the ticket: the same window showing another type gets the normal
// total, and back on the ticket it is enlarged again, once.
TEST_F(frmUniversalPanelTest, TotalAgrandadoSoloEnElTicket)
{
    ASSERT_TRUE(abreDoc("Ticket"));
    auto* total = control<QLineEdit>(w, "txtTotal");
    EXPECT_TW(tw(total).width(), 3500);
    Universal::Estado().Nombre_Form = QStringLiteral("Fact");
    w->resize(w->width() + 10, w->height());
    EXPECT_TW(tw(total).width(), 1500);
    EXPECT_DOUBLE_EQ(total->font().pointSizeF(), 12);
    EXPECT_EQ(control<QLabel>(w, "Label22")->text(), "T O T A L");
    EXPECT_TRUE(c("cmdEspera")->isHidden());
    Universal::Estado().Nombre_Form = QStringLiteral("Ticket");
    for (int i = 0; i < 2; ++i) {
        w->resize(w->width() + 10, w->height());
        EXPECT_TW(tw(total).width(), 3500);
        EXPECT_DOUBLE_EQ(total->font().pointSizeF(), 30);
    }
}
