#include "documentos_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "dialogs/YesNoMem.h"
#include "documents/Graba_Documento.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/ConfGral_ajustes.h"
#include "platform/windows/printer.h"
#include "foundation/ajustes_venta.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

using testing_support::click;
using testing_support::control;
using testing_support::keyEvent;

namespace {

const QString kGrabarAntes = QStringLiteral("No grabó el presente documento. ¿Desea grabarlo antes de imprimirlo?");

// The tickets the editor sent to the printer.
struct Ticket_Impreso {
    Universal::Documento_Ticket doc;
    bool totales = false;
};

const QString kTicketCliente = QStringLiteral("Bar Centro");

class frmUniversalTicketTest : public DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 5, 10), QTime(12, 30)));
        ano(2025);
        ano(2026);
        Universal::Ganchos() = Universal::Servicios();
        Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
        ventas("INSERT INTO Arts (cint, CBarras, Concepto, Existencias) VALUES (1, 'A1', 'Pan', 20)");
        cliente(kTicketCliente);
        m_antes = Universal::Fija_Imprimir_Ticket([this](const Universal::Documento_Ticket& d, bool totales, QString*) {
            m_impresos.push_back({d, totales});
            return m_imprime;
        });
    }
    void TearDown() override
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Fija_Imprimir_Ticket(m_antes);
        Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
        Universal::Ganchos() = Universal::Servicios();
        platform::Clock::reset();
        DocumentosTest::TearDown();
    }
    frmUniversal* abreDoc(const QString& tipo, qint32 id = -1, int a = 2026)
    {
        Universal::Estado().boPreguntaCierre = false;
        Universal::Apertura ap;
        ap.Nombre_Form = tipo;
        ap.ID = id;
        ap.Ano = a;
        EXPECT_TRUE(frmUniversal::Abre(ap));
        frmUniversal* w = frmUniversal::Instancia();
        // A new invoice or delivery note, saved not collected, is owed by a customer of the file.
        if (w && id == -1 && (tipo == QLatin1String("Fact") || tipo == QLatin1String("Alb"))) {
            control<QComboBox>(w, "cmbClientes")->setCurrentText(kTicketCliente);
            w->Fija_Datos_Cliente();
        }
        return w;
    }
    // One line of `uds` units of A1 at 2.00 in the grid.
    static void linea(frmUniversal* w, const char* uds, const char* total = "6")
    {
        auto* g = control<platform::Grid>(w, "Grid");
        g->setRows(2);
        g->setRowTexts(0, {"1", "A1", "Pan", QString::fromLatin1(uds), "2", "", QString::fromLatin1(total), "", "21"});
        control<QLineEdit>(w, "txtTotal")->setText(QString::fromLatin1(total));
    }
    static void ctrlI(frmUniversal* w)
    {
        keyEvent(w, QEvent::KeyPress, Qt::Key_Control);
        keyEvent(w, QEvent::KeyPress, Qt::Key_I, "i");
        keyEvent(w, QEvent::KeyRelease, Qt::Key_I, "i");
        keyEvent(w, QEvent::KeyRelease, Qt::Key_Control);
    }
    QString cuenta(const char* tipo, int a = 2026)
    {
        return leeUno(Basico::Nombre_Base_Ano(a), QStringLiteral("SELECT COUNT(*) FROM Gral%1").arg(QLatin1String(tipo)));
    }
    QString existencias() { return leeUno("Ventas.mdb", "SELECT Existencias FROM Arts WHERE CBarras = 'A1'"); }

    std::vector<Ticket_Impreso> m_impresos;
    bool m_imprime = true;
    Universal::Impresion_Ticket m_antes;
};

// What the printers read comes from the boxes and the model: header, party, seller, payment
// method, lines, totals, the discount panel, the party's surcharge and whether the prices
// include the taxes.
TEST_F(frmUniversalTicketTest, ElDocumentoDelTicketSaleDelEditor)
{
    ventas("INSERT INTO Clientes (Codigo, Nombre, REq, Iva_Incluido) VALUES ('0003', 'Bar Sur', 1, 0)");
    ventas("INSERT INTO Vendedores (Nombre) VALUES ('Ana')");
    frmUniversal* w = abreDoc("Fact");
    ASSERT_TRUE(w);
    control<QComboBox>(w, "cmbClientes")->setCurrentText("Bar Sur");
    w->Fija_Datos_Cliente();
    control<QComboBox>(w, "lblDependiente")->setCurrentText("Ana");
    control<QComboBox>(w, "txtFPago")->setCurrentText("Transferencia");
    auto* g = control<platform::Grid>(w, "Grid");
    g->setRows(3);
    g->setRowTexts(0, {"1", "A1", "Pan", "3", "2", "", "6", "", "21"});
    g->setRowTexts(1, {"2", "", "Porte", "1", "4.5", "10", "4.05", "L-1", "10"});
    control<QLineEdit>(w, "txtTotal")->setText("10.05");
    control<QLineEdit>(w, "txtDtoAbs")->setText("1.00");
    control<QLineEdit>(w, "txtSubTotal")->setText("9.05");
    control<QComboBox>(w, "cmbTDescuento")->setCurrentText("Pronto pago");
    control(w, "Picture7")->show();

    Universal::Documento_Ticket d = w->Documento_Para_Ticket();
    EXPECT_EQ(d.Nombre_Form, "Fact");
    EXPECT_EQ(d.Serie, control<QComboBox>(w, "cmbSerie")->currentText());
    EXPECT_EQ(d.Numero, control<QLineEdit>(w, "txtNumero")->text());
    EXPECT_EQ(d.Fecha, "10/05/2026");
    EXPECT_EQ(d.Hora, "12:30");
    EXPECT_EQ(d.Desglose, Universal::Estado().Desglose);
    EXPECT_EQ(d.Cliente, "Bar Sur");
    EXPECT_EQ(d.Dependiente, "Ana");
    EXPECT_EQ(d.txtFPago, "Transferencia");
    ASSERT_EQ(d.Lineas.size(), 2u);
    const Universal::Linea_Documento_Ticket& l = d.Lineas[1];
    EXPECT_EQ(QStringList({l.Codigo, l.Concepto, l.Cantidad, l.Precio, l.Descuento, l.Importe, l.NSerie, l.Tasa}),
              QStringList({"", "Porte", "1", "4.5", "10", "4.05", "L-1", "10"}));
    EXPECT_EQ(QStringList({d.txtTotal, d.txtDtoAbs, d.txtSubTotal, d.cmbTDescuento}),
              QStringList({control<QLineEdit>(w, "txtTotal")->text(), control<QLineEdit>(w, "txtDtoAbs")->text(),
                           control<QLineEdit>(w, "txtSubTotal")->text(), "Pronto pago"}));
    EXPECT_TRUE(d.Descuento_Visible);
    EXPECT_EQ(d.Recargo_Cliente, w->Recargo_Cliente());
    EXPECT_FALSE(d.Iva_Incluido);
    EXPECT_FALSE(d.Cobro.Visible);
    EXPECT_EQ(d.Cobro.Entregado, 0);

    control<QCheckBox>(w, "chIvaIncluido")->setChecked(true);
    EXPECT_TRUE(w->Documento_Para_Ticket().Iva_Incluido);

    // A ticket's prices always include the taxes; a purchase's never count as included.
    w = abreDoc("Ticket");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->Documento_Para_Ticket().Iva_Incluido);
    w = abreDoc("Compras");
    ASSERT_TRUE(w);
    control<QCheckBox>(w, "chIvaIncluido")->setChecked(true);
    EXPECT_FALSE(w->Documento_Para_Ticket().Iva_Incluido);
}

// The party's surcharge reaches the ticket when the editor charges it.
TEST_F(frmUniversalTicketTest, ElRecargoDelClienteLlegaAlTicket)
{
    ventas("INSERT INTO Clientes (Codigo, Nombre, REq) VALUES ('0004', 'Droguería Luz', 1)");
    frmUniversal* w = abreDoc("Fact");
    ASSERT_TRUE(w);
    control<QLineEdit>(w, "txtPorcRec")->show();
    control<QComboBox>(w, "cmbClientes")->setCurrentText("Droguería Luz");
    w->Establece_Comunes_Clientes();
    ASSERT_TRUE(w->Recargo_Cliente());
    EXPECT_TRUE(w->Documento_Para_Ticket().Recargo_Cliente);
    control<QComboBox>(w, "cmbClientes")->setCurrentText("Otro");
    w->Establece_Comunes_Clientes();
    EXPECT_FALSE(w->Documento_Para_Ticket().Recargo_Cliente);
}

// Ctrl+I prints a stored ticket as it stands, saving nothing; a failed print is told and leaves
// the document unprinted. A stored invoice prints on the page printer, as it stands.
TEST_F(frmUniversalTicketTest, ControlIImprimeElTicketSinGrabar)
{
    frmUniversal* w = abreDoc("Ticket");
    ASSERT_TRUE(w);
    linea(w, "3");
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(kGrabarAntes, QStringLiteral("Atención"), 1));
    ctrlI(w);   // new: stored, then printed
    ASSERT_EQ(m_impresos.size(), 1u);
    ASSERT_EQ(cuenta("Ticket"), "1");
    const QString numero = control<QLineEdit>(w, "txtNumero")->text();
    EXPECT_EQ(m_impresos[0].doc.Numero, numero);
    ctrlI(w);
    ASSERT_EQ(m_impresos.size(), 2u);
    EXPECT_TRUE(m_impresos[1].totales);
    EXPECT_EQ(m_impresos[1].doc.Numero, numero);
    ASSERT_EQ(m_impresos[1].doc.Lineas.size(), 1u);
    EXPECT_EQ(m_impresos[1].doc.Lineas[0].Cantidad, "3");
    EXPECT_EQ(m_impresos[1].doc.Cobro.Entregado, 0);
    EXPECT_TRUE(Universal::Estado().boImpreso);
    EXPECT_EQ(cuenta("Ticket"), "1");
    EXPECT_EQ(existencias(), "17");

    Universal::Estado().boImpreso = false;
    m_imprime = false;
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        ctrlI(w);
        EXPECT_EQ(s.texts(), QStringList{"El ticket no se ha podido imprimir."});
    }
    EXPECT_EQ(m_impresos.size(), 3u);
    EXPECT_FALSE(Universal::Estado().boImpreso);

    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    linea(w, "3");
    ASSERT_TRUE(w->Aceptar());
    const QString factura = leeUno(Basico::Nombre_Base_Ano(2026), "SELECT Numero FROM GralFact");
    w = abreDoc("Fact", factura.toInt());
    ASSERT_TRUE(w);
    Universal::Estado().boImpreso = false;
    platform::PrintRecording pagina;
    ctrlI(w);
    EXPECT_EQ(m_impresos.size(), 3u);
    EXPECT_EQ(pagina.printer().documentsEnded(), 1);
    EXPECT_TRUE(pagina.texts().contains(factura));
    EXPECT_TRUE(Universal::Estado().boImpreso);
    EXPECT_EQ(cuenta("Fact"), "1");
}

// A document never stored is printed only once stored, by the button or Ctrl+I, on the ticket
// or the page printer: "No" prints and stores nothing (a remembered "No" says why); "Sí" stores
// it and prints the number it was stored under, so the next one stored never repeats it.
TEST_F(frmUniversalTicketTest, UnDocumentoNuevoSoloSeImprimeGrabado)
{
    const struct {
        const char* tipo;
        bool ctrl;
        bool ticket;   // printed on the ticket printer, else on the page
    } casos[] = {{"Fact", false, false}, {"Fact", true, false}, {"Ticket", false, true}, {"Ticket", true, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.ctrl ? " Ctrl+I" : " button"));
        YesNoMem::Elimina_Grabacion_Respuesta(kGrabarAntes, QStringLiteral("Atención"));
        m_impresos.clear();
        frmUniversal* w = abreDoc(QString::fromLatin1(c.tipo));
        ASSERT_TRUE(w);
        linea(w, "1", "2");
        const QString cuentaAntes = cuenta(c.tipo);
        platform::PrintRecording pagina;
        const auto imprime = [&] {
            if (c.ctrl)
                ctrlI(w);
            else
                click(control<QPushButton>(w, "Command26"));
        };
        const auto impresos = [&] { return c.ticket ? int(m_impresos.size()) : pagina.printer().documentsEnded(); };
        {
            testing_support::ModalAction pregunta([](QWidget* d) {
                EXPECT_EQ(control<QLabel>(d, "Label1")->text(), kGrabarAntes);
                click(control<QPushButton>(d, "Command1"));   // No
            });
            imprime();
            EXPECT_TRUE(pregunta.ran());
        }
        EXPECT_EQ(impresos(), 0);
        EXPECT_EQ(cuenta(c.tipo), cuentaAntes);
        EXPECT_EQ(Universal::Estado().ID_Actual, -1);
        EXPECT_FALSE(Universal::Estado().boImpreso);

        ASSERT_TRUE(YesNoMem::Graba_Respuesta(kGrabarAntes, QStringLiteral("Atención"), 2));
        {
            platform::MessageScript s;
            s.answer(platform::MsgResult::Ok);
            imprime();
            EXPECT_EQ(s.texts(), QStringList {"El documento no está grabado. Grábelo antes de imprimirlo."});
        }
        EXPECT_EQ(impresos(), 0);
        EXPECT_EQ(cuenta(c.tipo), cuentaAntes);

        YesNoMem::Elimina_Grabacion_Respuesta(kGrabarAntes, QStringLiteral("Atención"));
        {
            testing_support::ModalAction pregunta([](QWidget* d) { click(control<QPushButton>(d, "Command2")); });   // Sí
            imprime();
            EXPECT_TRUE(pregunta.ran());
        }
        EXPECT_EQ(cuenta(c.tipo).toInt(), cuentaAntes.toInt() + 1);
        const QString numero = leeUno(Basico::Nombre_Base_Ano(2026),
                                      QStringLiteral("SELECT MAX(Numero) FROM Gral%1").arg(QLatin1String(c.tipo)));
        ASSERT_EQ(impresos(), 1);
        if (c.ticket)
            EXPECT_EQ(m_impresos[0].doc.Numero, numero);
        else
            EXPECT_TRUE(pagina.texts().contains(numero)) << pagina.texts().join(u'|').toStdString();
        EXPECT_EQ(Universal::Estado().ID_Actual, numero.toInt());
    }
}

// The page printout of a document as it stands carries the payment method chosen in the editor.
TEST_F(frmUniversalTicketTest, LaPaginaLlevaLaFormaDePagoElegida)
{
    frmUniversal* w = abreDoc("Fact");
    ASSERT_TRUE(w);
    linea(w, "3");
    auto* pago = control<QComboBox>(w, "txtFPago");
    pago->setCurrentText(QStringLiteral("Transferencia"));
    platform::PrintRecording pagina;
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(kGrabarAntes, QStringLiteral("Atención"), 1));
    ctrlI(w);   // stored, then printed as stored
    EXPECT_EQ(pagina.printer().documentsEnded(), 1);
    EXPECT_TRUE(pagina.texts().join(u'|').contains(QStringLiteral("Transferencia"))) << pagina.texts().join(u'|').toStdString();
}

// "Imprimir" on a ticket offers to save first: "Sí" stores it and prints the stored ticket
// (the editor shows it again), "No" prints nothing. The forced save asks nothing.
TEST_F(frmUniversalTicketTest, ImprimirOfreceGrabarAntes)
{
    frmUniversal* w = abreDoc("Ticket");
    ASSERT_TRUE(w);
    auto* imprimir = control<QPushButton>(w, "Command26");
    ASSERT_TRUE(imprimir->isEnabled());
    linea(w, "3");
    const qint32 numero = Universal::Entero(control<QLineEdit>(w, "txtNumero")->text());
    {
        testing_support::ModalAction responde([](QWidget* d) {
            ASSERT_TRUE(d);
            EXPECT_EQ(d->objectName(), "frmYesNoMem");
            EXPECT_EQ(d->windowTitle(), "Atención");
            click(control<QPushButton>(d, "Command1"));   // No
        });
        click(imprimir);
        EXPECT_TRUE(responde.ran());
    }
    EXPECT_TRUE(m_impresos.empty()) << "a number is printed only once stored";
    EXPECT_EQ(cuenta("Ticket"), "0");
    EXPECT_EQ(Universal::Estado().ID_Actual, -1);
    EXPECT_FALSE(Universal::Estado().boImpreso);

    // A remembered "Sí": saved, shown again under its number, printed.
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(kGrabarAntes, QStringLiteral("Atención"), 1));
    click(imprimir);
    EXPECT_EQ(cuenta("Ticket"), "1");
    EXPECT_EQ(existencias(), "17");
    EXPECT_EQ(Universal::Estado().ID_Actual, numero);
    EXPECT_EQ(control<QLineEdit>(w, "txtNumero")->text(), QString::number(numero));
    ASSERT_EQ(m_impresos.size(), 1u);
    EXPECT_EQ(m_impresos[0].doc.Numero, QString::number(numero));
    ASSERT_EQ(m_impresos[0].doc.Lineas.size(), 1u);
    EXPECT_TRUE(Universal::Estado().boImpreso);

    // The stored ticket printed again is printed as stored, asking nothing: the stock stays.
    click(imprimir);
    EXPECT_EQ(cuenta("Ticket"), "1");
    EXPECT_EQ(existencias(), "17");
    EXPECT_EQ(m_impresos.size(), 2u);

    // The forced save asks nothing, even with "No" remembered.
    YesNoMem::Elimina_Grabacion_Respuesta(kGrabarAntes, QStringLiteral("Atención"));
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(kGrabarAntes, QStringLiteral("Atención"), 2));
    ConfGral::Fuerza_Grabacion_Al_Imprimir();
    ASSERT_TRUE(ConfGral::Graba_Antes_Imprimir());
    w = abreDoc("Ticket");
    ASSERT_TRUE(w);
    linea(w, "1", "2");
    click(control<QPushButton>(w, "Command26"));
    EXPECT_EQ(cuenta("Ticket"), "2");
    EXPECT_EQ(existencias(), "16");
    EXPECT_EQ(m_impresos.size(), 3u);
}

// A stored invoice changed on screen is offered to be saved before it prints (button or
// Ctrl+I): "No" prints
// nothing, so no paper shows figures its file does not hold; "Sí" stores the change and prints
// it. Shown as stored it prints asking nothing; with "No" remembered the user is told why
// nothing printed.
TEST_F(frmUniversalTicketTest, FacturaGrabadaConCambiosOfreceGrabarOImprimeNada)
{
    ventas("INSERT INTO Arts (cint, CBarras, Concepto, Existencias) VALUES (2, 'S1', 'Sal', 20), (3, 'C1', 'Aceite', 20)");
    frmUniversal* w = abreDoc("Fact");
    ASSERT_TRUE(w);
    const auto entra = [&w](const char* codigo, const char* concepto, const char* precio) {
        control<QComboBox>(w, "cmbCodigo")->setEditText(QString::fromLatin1(codigo));
        control<QComboBox>(w, "cmbConcepto")->setEditText(QString::fromLatin1(concepto));
        control<QLineEdit>(w, "txtUds")->setText("1");
        control<QLineEdit>(w, "txtPrecio")->setText(QString::fromLatin1(precio));
        ASSERT_TRUE(w->Introduce_Linea());
    };
    entra("A1", "Pan", "4.50");
    const qint32 numero = Universal::Entero(control<QLineEdit>(w, "txtNumero")->text());
    ASSERT_TRUE(w->Aceptar());
    const auto lineas = [&] {
        return leeUno(Basico::Nombre_Base_Ano(2026), "SELECT COUNT(*) FROM DetFact WHERE Numero = ?", {numero});
    };
    ASSERT_EQ(lineas(), "1");
    w = abreDoc("Fact", numero);
    ASSERT_TRUE(w);
    auto* imprimir = control<QPushButton>(w, "Command26");
    platform::PrintRecording pagina;
    click(imprimir);   // as stored: no question
    EXPECT_EQ(pagina.printer().documentsEnded(), 1);

    entra("S1", "Sal", "1.20");
    const auto responde = [&](const char* boton) {
        testing_support::ModalAction pregunta([boton](QWidget* d) {
            EXPECT_EQ(d->objectName(), "frmYesNoMem");
            EXPECT_EQ(control<QLabel>(d, "Label1")->text(), kGrabarAntes);
            click(control<QPushButton>(d, boton));
        });
        click(imprimir);
        EXPECT_TRUE(pregunta.ran()) << boton;
    };
    responde("Command1");   // No
    EXPECT_EQ(pagina.printer().documentsEnded(), 1);
    {   // Ctrl+I asks the same; "No" prints nothing either.
        testing_support::ModalAction pregunta([](QWidget* d) { click(control<QPushButton>(d, "Command1")); });
        ctrlI(w);
        EXPECT_TRUE(pregunta.ran());
    }
    EXPECT_EQ(pagina.printer().documentsEnded(), 1);
    EXPECT_EQ(lineas(), "1");
    EXPECT_EQ(control<platform::Grid>(w, "Grid")->rows(), 3) << "the change stays on screen";

    responde("Command2");   // Sí
    EXPECT_EQ(lineas(), "2");
    EXPECT_EQ(Universal::Estado().ID_Actual, numero);
    EXPECT_EQ(pagina.printer().documentsEnded(), 2);
    EXPECT_TRUE(pagina.texts().join(u'|').contains("Sal")) << pagina.texts().join(u'|').toStdString();
    click(imprimir);   // shown again as stored
    EXPECT_EQ(pagina.printer().documentsEnded(), 3);

    ASSERT_TRUE(YesNoMem::Graba_Respuesta(kGrabarAntes, QStringLiteral("Atención"), 2));
    entra("C1", "Aceite", "3");
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
        click(imprimir);
        ctrlI(w);
        EXPECT_EQ(s.texts(), QStringList(2, "El documento tiene cambios sin grabar. Grábelo antes de imprimirlo."));
    }
    EXPECT_EQ(pagina.printer().documentsEnded(), 3);
    EXPECT_EQ(lineas(), "2");
}

// A new ticket dated in another year is printed as stored there, not as the empty document
// the save leaves; a save that fails prints nothing; a print that fails after the save says
// the document is stored.
TEST_F(frmUniversalTicketTest, ImprimirTrasGrabarEnOtroAnoYFallos)
{
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(kGrabarAntes, QStringLiteral("Atención"), 1));
    frmUniversal* w = abreDoc("Ticket");
    ASSERT_TRUE(w);
    linea(w, "2", "4");
    control<QLineEdit>(w, "txtFecha")->setText("30/12/2025");
    click(control<QPushButton>(w, "Command26"));
    EXPECT_EQ(cuenta("Ticket", 2025), "1");
    ASSERT_EQ(m_impresos.size(), 1u);
    EXPECT_EQ(m_impresos[0].doc.Fecha, "30/12/2025");
    ASSERT_EQ(m_impresos[0].doc.Lineas.size(), 1u);
    EXPECT_EQ(Universal::Estado().Ano_Actual, 2025);
    EXPECT_NE(Universal::Estado().ID_Actual, -1);

    w = abreDoc("Ticket");
    ASSERT_TRUE(w);
    linea(w, "2", "4");
    control<QLineEdit>(w, "txtFecha")->setText("31/02/2026");
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "Command26"));
        EXPECT_EQ(s.texts(), QStringList{Universal::kMsgDocNoGrabado});
    }
    EXPECT_EQ(m_impresos.size(), 1u);
    EXPECT_EQ(control<platform::Grid>(w, "Grid")->rows(), 2);

    control<QLineEdit>(w, "txtFecha")->setText("10/05/2026");
    m_imprime = false;
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "Command26"));
        EXPECT_EQ(s.texts(), QStringList{"El documento se ha guardado, pero el ticket no se ha podido imprimir."});
    }
    EXPECT_EQ(cuenta("Ticket"), "1");
    EXPECT_EQ(m_impresos.size(), 2u);
}

// An invoice prints on the ticket printer only while invoices go there; otherwise, as every
// other type, on the page printer.
TEST_F(frmUniversalTicketTest, FacturaPorTicketSegunElAjuste)
{
    platform::PrintRecording pagina;
    frmUniversal* w = abreDoc("Fact");
    ASSERT_TRUE(w);
    EXPECT_TRUE(control<QPushButton>(w, "Command26")->isEnabled());
    for (const char* tipo : {"Alb", "Pres", "Compras"}) {
        w = abreDoc(QString::fromLatin1(tipo));
        ASSERT_TRUE(w);
        EXPECT_TRUE(control<QPushButton>(w, "Command26")->isEnabled()) << tipo;
    }

    Principal::Graba_Imprime_Factura_Tickets(1);
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(kGrabarAntes, QStringLiteral("Atención"), 1));
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    auto* imprimir = control<QPushButton>(w, "Command26");
    ASSERT_TRUE(imprimir->isEnabled());
    linea(w, "1", "2");
    click(imprimir);
    ASSERT_EQ(m_impresos.size(), 1u);
    EXPECT_EQ(m_impresos[0].doc.Nombre_Form, "Fact");
    EXPECT_TRUE(m_impresos[0].totales);
    EXPECT_EQ(cuenta("Fact"), "1");
    EXPECT_EQ(pagina.printer().documentsEnded(), 0);
    // Ctrl+I on an invoice is the page printer's.
    ctrlI(w);
    EXPECT_EQ(m_impresos.size(), 1u);
    EXPECT_EQ(pagina.printer().documentsEnded(), 1);

    // The setting turned off meanwhile: the page printer.
    Principal::Graba_Imprime_Factura_Tickets(0);
    click(imprimir);
    EXPECT_EQ(m_impresos.size(), 1u);
    EXPECT_EQ(pagina.printer().documentsEnded(), 2);
    EXPECT_TRUE(imprimir->isEnabled());
}

} // namespace
