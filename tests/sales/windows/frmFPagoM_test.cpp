/*
 * Drives the mixed payment window as a user would: it fills the method and amount boxes, adds
 * rows, accepts or cancels, and then reads the grid, the labels and the result. A test normally
 * calls abre, then anade for the rows and acepta to finish; only an accepted payment leaves a
 * result. Message boxes are answered by a MessageScript that must exist before the action that
 * raises them. The voucher picker is global and is installed before the window opens, because it
 * decides whether "Vale" is offered.
 */
#include "sales/windows/frmFPagoM.h"
#include "sales/Vales_Canje.h"
#include "common/window_driver.h"
#include "foundation/globales.h"
#include "masters/fpago_fixture.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace testing_support;
using platform::MsgResult;

class frmFPagoMTest : public FPagoTest {
protected:
    void SetUp() override
    {
        // The base fixture must be ready before the data is seeded; the currency and its file are
        // then in place before abre builds a window.
        FPagoTest::SetUp();
        siembra();
        Basico::Moneda_Activa = QStringLiteral("1");
        escribe("money.jpg", "Euro\r\nEuro\r\n 1 \r\n 1 \r\n 3 \r\n 3 \r\n 2 \r\n 2 \r\n\x80\r\n\x80\r\n");
    }
    void TearDown() override
    {
        // The window goes first, while the base fixture's data still exists. Removing the picker
        // keeps "Vale" out of the next test's list.
        ventana.reset();
        Vales::Instala_Selector_Vale(nullptr);
        FPagoTest::TearDown();
    }
    void abre(double total, const FPagoM::Pagos& pagos = {})
    {
        // Assigning destroys the previous window, so a loop that calls abre again starts with an
        // empty grid. The window is shown without blocking, which lets the test go on driving it.
        ventana = std::make_unique<frmFPagoM>(total, pagos);
        ventana->show();
    }
    QComboBox* pago() { return control<QComboBox>(ventana.get(), "cmbPago"); }
    QLineEdit* importe() { return control<QLineEdit>(ventana.get(), "txtImporte"); }
    QString etiqueta(const char* nombre) { return control<QLabel>(ventana.get(), nombre)->text(); }
    QStringList filasRejilla()
    {
        auto* g = control<platform::Grid>(ventana.get(), "Grid");
        QStringList r;
        for (int i = 0; i < g->rows(); ++i)
            r << g->textMatrix(i, 0) + u'|' + g->textMatrix(i, 1);
        return r;
    }
    // Sets the text directly, so a method that is not in the list can be tried too. Picture3 is
    // the button that adds the row; after a refusal the boxes keep what was typed.
    void anade(const QString& metodo, const QString& cantidad)
    {
        pago()->setEditText(metodo);
        importe()->setText(cantidad);
        click(control<QPushButton>(ventana.get(), "Picture3"));
    }
    void acepta() { click(control<QPushButton>(ventana.get(), "cmdOk")); }

    std::unique_ptr<frmFPagoM> ventana;
};

TEST_F(frmFPagoMTest, DosFormasQueCubrenElTotal)
{
    abre(100);
    EXPECT_EQ(ventana->windowTitle(), "Pago mixto");
    QStringList lista;
    for (int i = 0; i < pago()->count(); ++i)
        lista << pago()->itemText(i);
    EXPECT_EQ(lista, (QStringList{"Efectivo", "Pendiente", "Tarjeta", "Transferencia", "D'Ocasión", "Sin banco"}))
        << "no \"Vale\" without the voucher picker";
    EXPECT_EQ(etiqueta("lblTotal"), "100.00");
    EXPECT_EQ(etiqueta("lblRestante"), "100.00");

    // Enter moves from the method to the amount, and adds the row.
    pago()->setFocus();
    pago()->setEditText("Efectivo");
    key(pago()->lineEdit(), Qt::Key_Return);
    // Asks the window for its own focus widget, which works even when the window is not the active
    // one on the desktop.
    EXPECT_EQ(ventana->focusWidget(), importe());
    importe()->setText("60");
    key(importe(), Qt::Key_Return);
    anade("Tarjeta", "39,5");
    // A repeated method keeps a row of its own instead of being summed: 60 + 39.5 + 0.5 makes the
    // 100 exactly.
    anade("Tarjeta", ".5");
    EXPECT_EQ(filasRejilla(), (QStringList{"Efectivo|60.00", "Tarjeta|39.50", "Tarjeta|0.50"}));
    EXPECT_EQ(etiqueta("lblEntregado"), "100.00");
    EXPECT_EQ(etiqueta("lblRestante"), "0.00");
    acepta();
    ASSERT_TRUE(ventana->Resultado());
    const auto& r = *ventana->Resultado();
    EXPECT_EQ(r.pagos.FPago, (std::array<QString, 3>{"Efectivo", "Tarjeta", "Tarjeta"}));
    EXPECT_EQ(r.pagos.IPago, (std::array<double, 3>{60, 39.5, 0.5}));
    // The change is text with three decimals, unlike the labels, which show two.
    EXPECT_EQ(r.Cambio, "0.000");
    EXPECT_FALSE(ventana->isVisible());
}

TEST_F(frmFPagoMTest, MasDeLoDebidoDaCambioYMenosSeRechaza)
{
    abre(100);
    anade("Efectivo", "50");
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        // F6 accepts, as the button does. Only 50 of the 100 is covered, so the window must stay
        // open without a result.
        key(pago(), Qt::Key_F6);
        EXPECT_EQ(mensajes.texts(), QStringList{"No se ha entregado todo el importe."});
    }
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_FALSE(ventana->Resultado());
    // 50 + 70 is 120, so the remainder shows -20.00 and the same amount, with its sign turned,
    // becomes the change.
    anade("Efectivo", "70");
    EXPECT_EQ(etiqueta("lblRestante"), "-20.00");
    acepta();
    ASSERT_TRUE(ventana->Resultado());
    EXPECT_EQ(ventana->Resultado()->Cambio, "20.000");
}

TEST_F(frmFPagoMTest, CadaRechazoDeUnaFila)
{
    abre(100);
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        anade("", "10");
        EXPECT_EQ(mensajes.texts(), QStringList{"Es preciso introducir la forma de pago."});
    }
    anade("Efectivo", "10");
    anade("Efectivo", "");     // the same method again, and an empty amount, are accepted
    anade("Tarjeta", "-5");
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        // The limit counts rows, not distinct methods: two of Efectivo and one of Tarjeta already
        // make three, so a fourth row is refused.
        anade("Transferencia", "10");
        EXPECT_EQ(mensajes.texts(), QStringList{"No se permiten más de tres formas de pago diferentes."});
    }
    EXPECT_EQ(filasRejilla(), (QStringList{"Efectivo|10.00", "Efectivo|0.00", "Tarjeta|-5.00"}));
    // The negative row raises what is owed: 100 - (10 + 0 - 5) = 95.
    EXPECT_EQ(etiqueta("lblRestante"), "95.00");
}

// Amounts with a decimal comma or thousands points count as they read; an amount that is no
// number is refused with its message and adds no row.
TEST_F(frmFPagoMTest, ImportesTecleados)
{
    // A point counts as thousands when a decimal comma follows, as in "1.234,56", and as the
    // decimal mark in "1.10".
    const struct {
        const char* texto;
        const char* fila;   // nullptr: refused
    } casos[] = {{"1,10", "Efectivo|1.10"}, {"1.10", "Efectivo|1.10"}, {"1.234,56", "Efectivo|1234.56"},
                 {"abc", nullptr},          {"", "Efectivo|0.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        abre(2000);
        platform::MessageScript mensajes;
        // An answer is queued only where a message is expected, so accepted amounts run with an
        // empty script.
        if (!c.fila)
            mensajes.answer(MsgResult::Ok);
        anade("Efectivo", QString::fromUtf8(c.texto));
        if (c.fila) {
            EXPECT_EQ(filasRejilla(), QStringList{QString::fromUtf8(c.fila)});
        } else {
            EXPECT_EQ(mensajes.texts(), QStringList{"«Importe» no es un número válido. Escriba solo cifras, con coma "
                                                    "decimal si hace falta (por ejemplo, 1,10)."});
            EXPECT_TRUE(filasRejilla().isEmpty());
            EXPECT_EQ(importe()->text(), "abc");
        }
    }
}

TEST_F(frmFPagoMTest, LosPagosDeEntradaYUnaLineaSinInsertar)
{
    FPagoM::Pagos p;
    p.FPago = {"Efectivo", "", "Tarjeta"};
    // The gap in the middle slot gives no blank row; the two amounts leave 20 - 15 = 5 to pay.
    p.IPago = {10, 0, 5};
    abre(20, p);
    EXPECT_EQ(filasRejilla(), (QStringList{"Efectivo|10.00", "Tarjeta|5.00"}));
    EXPECT_EQ(etiqueta("lblRestante"), "5.00");
    // An amount typed but not added is offered first; Enter on the empty method box accepts.
    pago()->setFocus();
    pago()->setEditText("Transferencia");
    importe()->setText("5");
    pago()->setEditText("");
    {
        platform::MessageScript mensajes;
        // The answers are used in order: No leaves the row out, and accepting then goes on to the
        // total, which is still 5 short.
        mensajes.answer(MsgResult::No).answer(MsgResult::Ok);
        key(pago()->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(mensajes.texts(),
                  (QStringList{"Una línea no fue insertada. ¿Desea insertarla ahora?", "No se ha entregado todo el importe."}));
    }
    // The amount box still holds 5 after the No, so restoring the method completes the row again.
    // Yes then adds it, the total reaches 20 and the same acceptance goes through.
    pago()->setEditText("Transferencia");
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Yes);
        acepta();
        EXPECT_EQ(mensajes.texts(), QStringList{"Una línea no fue insertada. ¿Desea insertarla ahora?"});
    }
    ASSERT_TRUE(ventana->Resultado());
    // Rows are packed without gaps, so Tarjeta moves from the third slot it came in to the second.
    EXPECT_EQ(ventana->Resultado()->pagos.FPago, (std::array<QString, 3>{"Efectivo", "Tarjeta", "Transferencia"}));
}

// A payment already covered and a row left in the boxes that cannot go in (an amount that is no
// number, a fourth method): accepting stops with its message and keeps the boxes as typed.
TEST_F(frmFPagoMTest, UnaLineaSinInsertarQueNoEntraNoSePierde)
{
    const struct {
        const char* metodo;
        const char* importe;
        // Whether the offer to insert comes first. An unreadable amount is refused before that
        // question; the row limit shows only after answering Yes.
        bool pregunta;
        const char* mensaje;
    } casos[] = {
        {"Transferencia", "abc", false,
         "«Importe» no es un número válido. Escriba solo cifras, con coma decimal si hace falta (por ejemplo, 1,10)."},
        {"Transferencia", "5x", false,
         "«Importe» no es un número válido. Escriba solo cifras, con coma decimal si hace falta (por ejemplo, 1,10)."},
        {"Sin banco", "5", true, "No se permiten más de tres formas de pago diferentes."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.importe);
        FPagoM::Pagos p;
        p.FPago = {"Efectivo", "Tarjeta", "Pendiente"};
        // 15 + 3 + 2 covers the 20 and fills the three rows, so the leftover boxes are the only
        // thing that can stop acceptance.
        p.IPago = {15, 3, 2};
        abre(20, p);
        pago()->setEditText(QString::fromUtf8(c.metodo));
        importe()->setText(QString::fromUtf8(c.importe));
        platform::MessageScript mensajes;
        if (c.pregunta)
            mensajes.answer(MsgResult::Yes);
        mensajes.answer(MsgResult::Ok);
        acepta();
        QStringList esperados;
        if (c.pregunta)
            esperados << "Una línea no fue insertada. ¿Desea insertarla ahora?";
        esperados << QString::fromUtf8(c.mensaje);
        EXPECT_EQ(mensajes.texts(), esperados);
        EXPECT_FALSE(ventana->Resultado());
        EXPECT_EQ(importe()->text(), QString::fromUtf8(c.importe));
    }
}

TEST_F(frmFPagoMTest, UnTotalCeroSeAceptaVacio)
{
    FPagoM::Pagos p;
    p.FPago = {"Efectivo", "Tarjeta", "X"};
    // Methods that arrive without an amount are dropped, so the grid starts empty. With nothing
    // owed that is enough to accept, and the result equals a default Pagos, without the names
    // passed in.
    abre(0, p);
    EXPECT_EQ(filasRejilla(), QStringList{});
    acepta();
    ASSERT_TRUE(ventana->Resultado());
    EXPECT_EQ(ventana->Resultado()->pagos, FPagoM::Pagos{});
}

TEST_F(frmFPagoMTest, ElValeSePagaConElValeElegido)
{
    // One entry is used up per call of the picker: the first click gets no voucher, the second
    // gets one. The picker must not be called more often than there are entries.
    std::vector<bool> elegir{false, true};
    Vales::Instala_Selector_Vale([&elegir]() -> std::optional<Vales::Vale_Elegido> {
        const bool elige = elegir.front();
        elegir.erase(elegir.begin());
        if (!elige)
            return std::nullopt;
        return Vales::Vale_Elegido{5, 2026, 7, 30};
    });
    abre(100);
    EXPECT_EQ(pago()->itemText(pago()->count() - 1), "Vale");
    // The typed 99 does not count: once a voucher is chosen, the row takes its amount, 30, and its
    // number goes into the method text.
    anade("Vale", "99");
    EXPECT_EQ(filasRejilla(), QStringList{}) << "no voucher chosen, no row";
    EXPECT_EQ(pago()->currentText(), "Vale");
    EXPECT_EQ(importe()->text(), "99");
    // Clicks without retyping, which works because the boxes were kept when no voucher was chosen.
    click(control<QPushButton>(ventana.get(), "Picture3"));
    EXPECT_EQ(filasRejilla(), QStringList{"Vale Nº: 7|30.00"});
    anade("Efectivo", "70");
    acepta();
    ASSERT_TRUE(ventana->Resultado());
    EXPECT_EQ(ventana->Resultado()->pagos.FPago[0], "Vale Nº: 7");
    // The voucher travels with the result by row text, amount, number, year and ID, whereas the
    // picker gives ID, year, number and amount.
    EXPECT_EQ(ventana->Resultado()->Vales, (std::vector<FPagoM::Vale>{{"Vale Nº: 7", 30, 7, 2026, 5}}));
}

TEST_F(frmFPagoMTest, SinSelectorUnValeEscritoNoSeAnade)
{
    abre(10);
    platform::MessageScript mensajes;
    mensajes.answer(MsgResult::Ok);
    // Without a picker, "Vale" must not pass as an ordinary typed method, since no voucher would
    // back the row.
    anade("Vale", "10");
    EXPECT_EQ(mensajes.texts(), QStringList{"No se ha elegido ningún vale."});
    EXPECT_EQ(filasRejilla(), QStringList{});
}

TEST_F(frmFPagoMTest, EntrarDevuelveElRepartoYCancelarNada)
{
    FPagoM::Pagos p;
    p.FPago[0] = QStringLiteral("Efectivo");
    p.IPago[0] = 10;
    {
        // Entrar blocks until the dialog closes, so the action has to be set up beforehand; ran()
        // then proves that the dialog really opened.
        ModalAction accion([](QWidget* d) {
            control<QLineEdit>(d, "txtImporte")->setText("0");
            control<QComboBox>(d, "cmbPago")->setEditText("Tarjeta");
            click(control<QPushButton>(d, "Picture3"));
            key(control<QComboBox>(d, "cmbPago"), Qt::Key_Escape);
        });
        EXPECT_FALSE(frmFPagoM::Entrar(10, p));
        EXPECT_TRUE(accion.ran());
    }
    {
        ModalAction accion([](QWidget* d) { key(control<QComboBox>(d, "cmbPago"), Qt::Key_F6); });
        const auto r = frmFPagoM::Entrar(8, p);
        ASSERT_TRUE(r);
        // The payments still equal p, so the Tarjeta row added before Escape in the first dialog
        // went nowhere. The 10 against a total of 8 gives the change of 2.
        EXPECT_EQ(r->pagos, p);
        EXPECT_EQ(r->Cambio, "2.000");
    }
}

// Without the table the dialog says so and still takes typed methods.
TEST_F(frmFPagoMTest, SinTablaSeEscribeLaForma)
{
    ejecuta({"DROP TABLE FPago"});
    {
        // Created before abre because the message appears while the window is being opened.
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        abre(5);
        EXPECT_EQ(mensajes.texts(), QStringList{"No se han podido leer las formas de pago."});
    }
    EXPECT_EQ(pago()->count(), 0);
    anade("Efectivo", "5");
    acepta();
    ASSERT_TRUE(ventana->Resultado());
}
