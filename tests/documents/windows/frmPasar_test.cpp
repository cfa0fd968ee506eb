#include "editor_tienda_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "cash/Recibos.h"
#include "common/window_driver.h"
#include "documents/Graba_Documento.h"
#include "documents/Pasar.h"
#include "documents/windows/frmUniversal.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"

using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;

namespace {

class frmPasarTest : public EditorTiendaTest {
protected:
    void SetUp() override
    {
        EditorTiendaTest::SetUp();
        cliente(QStringLiteral("Ana"));
        frmUniversal::Instala();
    }
    // A saved document of `tipo` number 7 with one line, opened in the editor.
    frmUniversal* abreGuardado(const QString& tipo, const QString& cliente = QStringLiteral("Ana"))
    {
        Universal::Documento_Grabar d;
        d.doc.Nombre_Form = tipo;
        d.doc.Numero = 7;
        d.doc.Fecha = QDate(2026, 5, 10);
        d.doc.Cliente = cliente;
        d.doc.Lineas.push_back({QStringLiteral("1"), QString(), QStringLiteral("Reparación"), QStringLiteral("1"),
                                QStringLiteral("10.00"), QString(), QStringLiteral("10.00"), QString(), QStringLiteral("21")});
        d.Total = QStringLiteral("12.10");
        d.Corrector = Universal::Corrector_Tipo(tipo);
        const auto r = Universal::Graba_Documento(d);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        Universal::Apertura a;
        a.Nombre_Form = tipo;
        a.ID = r.Numero;
        a.Sin_Pregunta = true;
        EXPECT_TRUE(frmUniversal::Abre(a));
        return frmUniversal::Instancia();
    }
    static QStringList elementos(QComboBox* c)
    {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }
};

// The lists by type, the duplication list and back, the VAT box of tickets, the empty target.
TEST_F(frmPasarTest, ListasYComprobaciones)
{
    frmUniversal* w = abreGuardado(QStringLiteral("Ped"));
    ASSERT_TRUE(w);
    ModalAction pedido([](QWidget* d) {
        auto* lista = control<QComboBox>(d, "cmbPasar");
        EXPECT_EQ(lista->currentText(), "Albarán de compra");
        click(control<QRadioButton>(d, "Option2"));
        EXPECT_EQ(elementos(lista), (QStringList {"Pedido", "Albarán de Compra", "Factura de Compra"}));
        EXPECT_EQ(lista->currentText(), "Pedido");
        click(control<QRadioButton>(d, "Option1"));
        EXPECT_EQ(elementos(lista), (QStringList {"Albarán de compra", "Factura de compra"}));
        EXPECT_TRUE(control<QCheckBox>(d, "chIva")->isHidden());
        // One series only: no series box.
        EXPECT_TRUE(control(d, "cmbSerie")->isHidden());
        click(control<QPushButton>(d, "Command7"));
    });
    click(control<QPushButton>(w, "Command2"));
    EXPECT_TRUE(pedido.ran());

    w = abreGuardado(QStringLiteral("Ticket"));
    ModalAction ticket([](QWidget* d) {
        EXPECT_FALSE(control<QCheckBox>(d, "chIva")->isHidden());
        EXPECT_TRUE(control<QCheckBox>(d, "chIva")->isChecked());
        auto* lista = control<QComboBox>(d, "cmbPasar");
        lista->setEditText(QString());
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(d, "cmdOk"));
        EXPECT_EQ(s.texts(), QStringList {"Ha de seleccionar el tipo de documento."});
        EXPECT_TRUE(d->isVisible());
        click(control<QPushButton>(d, "Command7"));
    });
    click(control<QPushButton>(w, "Command2"));
    EXPECT_TRUE(ticket.ran());
    // The box's state was not stored: OK was refused before.
    EXPECT_FALSE(platform::fileExists(m_carpeta.file("PasaIvaInc.ini")));
}

// A delivery note passed into its invoice: saved, linked, then shown with the message.
TEST_F(frmPasarTest, AlbaranAFacturaSeGuardaYSeMuestra)
{
    frmUniversal* w = abreGuardado(QStringLiteral("Alb"));
    ASSERT_TRUE(w);
    ModalAction paso([](QWidget* d) {
        EXPECT_EQ(control<QComboBox>(d, "cmbPasar")->currentText(), "Factura");
        click(control<QPushButton>(d, "cmdOk"));
    });
    platform::MessageScript s;
    s.answer(platform::MsgResult::Ok);
    click(control<QPushButton>(w, "Command2"));
    EXPECT_TRUE(paso.ran());
    QApplication::processEvents();
    testing_support::flushDeletes();
    EXPECT_EQ(s.texts(), QStringList {Universal::kMsgPasoHecho});
    EXPECT_EQ(Universal::Estado().Nombre_Form, "Fact");
    EXPECT_EQ(Universal::Estado().ID_Actual, 1);
    EXPECT_EQ(leeUno("2026.mdb", "SELECT Envio FROM GralAlb WHERE Numero = 7"), "Fact-1-/2026/");
    EXPECT_EQ(leeUno("2026.mdb", "SELECT Corrector FROM GralFact WHERE Numero = 1"), "0");

    // The invoice shown is stored: printing asks nothing (no question window) and prints it.
    platform::PrintRecording pagina;
    ModalAction pregunta([](QWidget* d) { click(control<QPushButton>(d, "Command1")); });
    click(control<QPushButton>(frmUniversal::Instancia(), "Command26"));
    EXPECT_FALSE(pregunta.ran());
    EXPECT_EQ(pagina.printer().documentsEnded(), 1);
    EXPECT_EQ(leeUno("2026.mdb", "SELECT COUNT(*) FROM GralFact"), "1");
}

// A stored note changed on screen and not saved is not passed on: what is passed is what is
// stored, so the seller is told to save first; the dialog stays and nothing is made.
TEST_F(frmPasarTest, ConCambiosSinGrabarNoSePasa)
{
    frmUniversal* w = abreGuardado(QStringLiteral("Alb"));
    ASSERT_TRUE(w);
    auto* observaciones = control<QTextEdit>(w, "txtObservaciones");
    observaciones->setFocus();
    testing_support::key(observaciones, 0, QStringLiteral("X"));
    ASSERT_EQ(observaciones->toPlainText(), QStringLiteral("X"));
    ModalAction paso([](QWidget* d) {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(d, "cmdOk"));
        EXPECT_EQ(s.texts(), QStringList {"El documento tiene cambios sin grabar. Grábelo antes de pasarlo."});
        EXPECT_TRUE(d->isVisible());
        click(control<QPushButton>(d, "Command7"));
    });
    click(control<QPushButton>(w, "Command2"));
    EXPECT_TRUE(paso.ran());
    EXPECT_EQ(leeUno("2026.mdb", "SELECT COUNT(*) FROM GralFact"), "0");
    EXPECT_EQ(leeUno("2026.mdb", "SELECT COALESCE(Envio, '') FROM GralAlb WHERE Numero = 7"), "");
    EXPECT_EQ(observaciones->toPlainText(), QStringLiteral("X"));
}

// A repair order of the cash customer (no card in the customer file) passed into its invoice:
// nobody may owe it, so the payment window takes the money as the invoice is made, its rows
// offering the whole payable in cash; accepted as offered, the invoice is stored collected.
TEST_F(frmPasarTest, ParteDeContadoSeCobraAlFacturar)
{
    frmUniversal* w = abreGuardado(QStringLiteral("Reps"), QStringLiteral("VENTAS CONTADO"));
    ASSERT_TRUE(w);
    QStringList ofrecidas;
    ModalAction paso([&ofrecidas](QWidget* d) {
        control<QComboBox>(d, "cmbPasar")->setCurrentText(QStringLiteral("Factura"));
        ModalAction cobro([&ofrecidas](QWidget* t) {
            EXPECT_EQ(t->objectName(), "frmTicket");
            for (QLineEdit* e : t->findChildren<QLineEdit*>())
                if (e->objectName().startsWith(QLatin1String("txtEntregado")) && !e->text().isEmpty())
                    ofrecidas << e->text();
            click(control<QPushButton>(t, "cmdOk"));
        });
        click(control<QPushButton>(d, "cmdOk"));
        EXPECT_TRUE(cobro.ran());
    });
    platform::MessageScript s;
    s.answer(platform::MsgResult::Ok);
    click(control<QPushButton>(w, "Command2"));
    EXPECT_TRUE(paso.ran());
    QApplication::processEvents();
    testing_support::flushDeletes();
    EXPECT_EQ(ofrecidas, QStringList {"12.10"});
    EXPECT_EQ(s.texts(), QStringList {Universal::kMsgPasoHecho});
    EXPECT_EQ(leeUno("2026.mdb", "SELECT Envio FROM GralReps WHERE Numero = 7"), "Fact-1-/2026/");
    EXPECT_EQ(leeUno("2026.mdb", "SELECT Pago || '|' || FPago1 || '|' || IPago1 FROM GralFact WHERE Numero = 1"),
              "1Efectivo|Efectivo|12.1");
}

// A note with a receipt is offered only what takes the receipt's mark over; "Recibo" typed in
// is not taken either, and nothing is made.
TEST_F(frmPasarTest, AlbaranConReciboNoOfreceOtro)
{
    ASSERT_TRUE(abreGuardado(QStringLiteral("Alb")));
    Recibos::Recibo r;
    r.Numero = QStringLiteral("1");
    r.Importe = QStringLiteral("12.10");
    r.Expedicion = QStringLiteral("10/05/2026");
    r.Concepto = QStringLiteral("Albarán Nº: 7");
    const auto recibo = Recibos::Graba_Recibo({-1, 2026, {{QStringLiteral("Alb"), 7, QString(), 2026}}}, r);
    ASSERT_TRUE(recibo.ok) << recibo.error.toStdString();
    Universal::Apertura a;
    a.Nombre_Form = QStringLiteral("Alb");
    a.ID = 7;
    a.Sin_Pregunta = true;
    ASSERT_TRUE(frmUniversal::Abre(a));
    frmUniversal* w = frmUniversal::Instancia();
    ModalAction paso([](QWidget* d) {
        auto* lista = control<QComboBox>(d, "cmbPasar");
        EXPECT_EQ(elementos(lista), (QStringList {"Factura", "Albarán de abono"}));
        EXPECT_EQ(lista->currentText(), "Factura");
        lista->setEditText(QStringLiteral("Recibo"));
        click(control<QPushButton>(d, "cmdOk"));
        click(control<QPushButton>(d, "Command7"));
    });
    std::vector<Universal::Recibo_Preparado> recibos;
    Universal::Ganchos().Recibo = [&recibos](const Universal::Recibo_Preparado& p) { recibos.push_back(p); };
    platform::MessageScript s;
    s.answer(platform::MsgResult::Ok);
    click(control<QPushButton>(w, "Command2"));
    EXPECT_TRUE(paso.ran());
    ASSERT_EQ(s.texts().size(), 1);
    EXPECT_TRUE(s.texts().front().startsWith(QStringLiteral("«Recibo» no se ofrece"))) << s.texts().front().toStdString();
    Universal::Ganchos().Recibo = {};
    EXPECT_TRUE(recibos.empty());
    EXPECT_EQ(leeUno("2026.mdb", "SELECT Envio FROM GralAlb WHERE Numero = 7"), "Rec-1-/2026/");
}

// "Recibo" hands the receipt to the receipt window; without one it says so and changes nothing.
TEST_F(frmPasarTest, ReciboPorElGancho)
{
    frmUniversal* w = abreGuardado(QStringLiteral("Fact"));
    ASSERT_TRUE(w);
    {
        ModalAction recibo([](QWidget* d) { click(control<QPushButton>(d, "cmdOk")); });
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "Command2"));
        EXPECT_EQ(s.texts(), QStringList {Universal::kMsgSinRecibos});
    }
    std::vector<Universal::Recibo_Preparado> recibos;
    Universal::Ganchos().Recibo = [&recibos](const Universal::Recibo_Preparado& r) { recibos.push_back(r); };
    ModalAction recibo([](QWidget* d) { click(control<QPushButton>(d, "cmdOk")); });
    platform::MessageScript s;
    s.answer(platform::MsgResult::Ok);
    click(control<QPushButton>(w, "Command2"));
    EXPECT_EQ(s.texts(), QStringList {Universal::kMsgReciboPreparado});
    ASSERT_EQ(recibos.size(), 1u);
    EXPECT_EQ(recibos[0].Concepto, "Factura Nº: 7");
    EXPECT_EQ(recibos[0].Pagador, "Ana");
    EXPECT_EQ(recibos[0].Tipo, "Fact");
    EXPECT_EQ(recibos[0].Numero, 7);
    EXPECT_EQ(recibos[0].Expedicion, "10/05/2026");
    EXPECT_EQ(leeUno("2026.mdb", "SELECT COALESCE(Envio, 'NULL') FROM GralFact WHERE Numero = 7"), "NULL");
}

} // namespace
