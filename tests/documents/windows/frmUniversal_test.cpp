#include "editor_tienda_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include "common/window_driver.h"
#include "documents/ConfImp.h"
#include "documents/windows/frmUniversal.h"
#include "masters/windows/frmLocClientes.h"
#include "foundation/globales.h"
#include "masters/Contadores.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/twips.h"

using testing_support::click;
using testing_support::control;
using testing_support::keyEvent;

namespace {

QString texto(QWidget* w, const char* nombre)
{
    const QString n = QString::fromLatin1(nombre);
    if (auto* e = w->findChild<QLineEdit*>(n))
        return e->text();
    if (auto* c = w->findChild<QComboBox*>(n))
        return c->currentText();
    if (auto* l = w->findChild<QLabel*>(n))
        return l->text();
    if (auto* b = w->findChild<QAbstractButton*>(n))
        return b->text();
    ADD_FAILURE() << "no control " << nombre;
    return {};
}

bool oculto(QWidget* w, const char* nombre)
{
    QWidget* c = control(w, QString::fromLatin1(nombre));
    return !c || c->isHidden();
}

QStringList fila(platform::Grid* g, int r)
{
    QStringList out;
    for (int c = 0; c < 9; ++c)
        out << g->textMatrix(r, c);
    return out;
}

} // namespace

class frmUniversalTest : public EditorTiendaTest {
protected:
    void SetUp() override
    {
        EditorTiendaTest::SetUp();
        Basico::Vendedor_Actual.clear();
    }
    frmUniversal* abreDoc(const QString& tipo, qint32 id = -1, int a = 0, std::optional<QString> serie = {})
    {
        Universal::Apertura ap;
        ap.Nombre_Form = tipo;
        ap.ID = id;
        ap.Ano = a;
        ap.Serie = serie;
        EXPECT_TRUE(frmUniversal::Abre(ap));
        return frmUniversal::Instancia();
    }
    void factura57()
    {
        const QString f = Basico::Nombre_Base_Ano(2026);
        ejecuta(f, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, CodCli, Pago, Iva, RecEq, Retencion, FPago1, "
                   "IPago1, IvaFijado, REqFijado, ImpTDescAbs, Observaciones, Vendedor, Iva_Incluido, TotalMon1) "
                   "VALUES (57, '', '2026-03-05 00:00:00', 'Bar O''Neill', '0007', '1Tarjeta', 21, 0, 0, "
                   "'Tarjeta', 30, -1, -1, 0, 'Nota', 'Ana', 1, 30)");
        for (int i = 1; i <= 3; ++i)
            ejecuta(f, "INSERT INTO DetFact (Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, Dto, TotalMon1, Tasa) "
                       "VALUES (57, '', ?, ?, '1', '10', '0', '10', 21)",
                    {QStringLiteral("C%1").arg(i), QStringLiteral("Linea %1").arg(i)});
    }
};

// The per-type set-up, for the ten types and a code outside the table.
TEST_F(frmUniversalTest, PreparacionPorTipo)
{
    testing_support::writeFile(m_carpeta.file("ConfImpAlb.ini"), "[*1*]\r\nalbaran\r\n");
    testing_support::writeFile(m_carpeta.file("ConfImpFact.ini"), "[*1*]\r\nfactura\r\n");
    struct Caso {
        const char* tipo;
        const char* etiqueta;
        bool compra, traspaso;
        const char* titulo;
    };
    const Caso casos[] = {
        {"Ticket", "C&liente:", false, false, "Tickets o Facturas Simplificadas"},
        {"Fact", "C&liente:", false, false, "Facturas"},
        {"Alb", "C&liente:", false, false, "Albaranes"},
        {"Pres", "C&liente:", false, false, "Presupuestos"},
        {"Reps", "C&liente:", false, false, ""},
        {"Ped", "&Proveedor:", true, false, "Pedidos"},
        {"ACompra", "&Proveedor:", true, false, "Albaranes de Compra"},
        {"Compras", "&Proveedor:", true, false, "Facturas de compra"},
        {"TraspasoSal", "Tienda:", false, true, "Traspasos-Salida"},
        {"TraspasoEnt", "Tienda:", false, true, "Traspasos-Entrada"},
        {"Peds", "&Proveedor:", true, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        frmUniversal* w = abreDoc(QString::fromLatin1(c.tipo));
        ASSERT_TRUE(w);
        EXPECT_EQ(texto(w, "Label3"), QString::fromUtf8(c.etiqueta));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(oculto(w, "Command1"), c.compra || c.traspaso);
        EXPECT_EQ(oculto(w, "Command4"), c.traspaso);
        EXPECT_EQ(oculto(w, "txtCProv"), !c.compra);
        EXPECT_EQ(oculto(w, "lblCProv"), !c.compra);
        // Repair data and labour: invoices, delivery notes, quotes and repair orders.
        const bool taller = !c.compra && !c.traspaso && QLatin1String(c.tipo) != QLatin1String("Ticket");
        EXPECT_EQ(oculto(w, "Command6"), !taller);
        EXPECT_EQ(oculto(w, "Command3"), !taller);
        EXPECT_EQ(oculto(w, "lblMObra"), !taller);
        EXPECT_EQ(oculto(w, "Command14"), QLatin1String(c.tipo) != QLatin1String("Ticket"));
        if (c.compra) {
            EXPECT_EQ(control<QToolButton>(w, "Command4")->toolTip(), "Localización de Proveedores");
        }
        const int arribaLista = platform::geometryTwips(control(w, "lblDependiente")).y();
        const QRect etiqueta = platform::geometryTwips(control(w, "Label27"));
        EXPECT_NEAR(arribaLista, c.compra || c.traspaso ? 60 : etiqueta.y() + etiqueta.height() + 50, 15);
        EXPECT_EQ(texto(w, "Label4"), c.compra ? "&Código/Referencia" : "&Código");
        if (c.traspaso) {
            EXPECT_EQ(ConfImp::Linea_Conf_Impresion(1), "albaran");
        }
        if (QLatin1String(c.tipo) == QLatin1String("Fact")) {
            EXPECT_EQ(ConfImp::Linea_Conf_Impresion(1), "factura");
        }
        // Buttons of later work: present and disabled; saving, printing and passing on work.
        for (const char* b : {"Command9", "Command13", "Command14"})
            EXPECT_FALSE(control(w, QString::fromLatin1(b))->isEnabled()) << b;
        EXPECT_TRUE(control(w, "Command26")->isEnabled());
        EXPECT_TRUE(control(w, "Command2")->isEnabled());
        for (const char* b : {"cmdOk", "cmdEspera", "butEliminar"})
            EXPECT_TRUE(control(w, QString::fromLatin1(b))->isEnabled()) << b;
    }
}

// A saved invoice: header, payment, three lines with their colours, the empty last row.
TEST_F(frmUniversalTest, MuestraUnaFacturaGuardada)
{
    ventas("DELETE FROM Tasas_Imp");
    factura57();
    ventas("INSERT INTO Clientes (Codigo, Nombre, [Datos Bancarios]) VALUES ('0007', 'Bar O''Neill', 'Giro')");
    ventas("INSERT INTO Vendedores (Nombre) VALUES ('Ana')");
    frmUniversal* w = abreDoc("Fact", 57, 2026);
    ASSERT_TRUE(w);
    EXPECT_EQ(texto(w, "txtNumero"), "57");
    EXPECT_EQ(texto(w, "txtFecha"), "05/03/2026");
    EXPECT_EQ(texto(w, "cmbClientes"), "Bar O'Neill");
    EXPECT_EQ(texto(w, "txtFPago"), "Tarjeta");
    EXPECT_TRUE(control<QCheckBox>(w, "chCobro")->isChecked());
    EXPECT_EQ(texto(w, "txtPorcIva"), "21");
    // The totals show the surcharge the invoice was stored with: none.
    EXPECT_EQ(texto(w, "txtPorcRec"), "");
    EXPECT_EQ(texto(w, "txtDtoAbs"), "");
    EXPECT_EQ(texto(w, "lblDependiente"), "Ana");
    EXPECT_EQ(control<QTextEdit>(w, "txtObservaciones")->toPlainText(), "Nota");
    EXPECT_TRUE(control<QCheckBox>(w, "chIvaIncluido")->isChecked());
    EXPECT_EQ(Universal::Estado().FPago[0], "Tarjeta");
    EXPECT_EQ(Universal::Estado().IPago[0], 30);
    EXPECT_EQ(w->Iva_Fijado(), -1);
    EXPECT_TRUE(Universal::Estado().boImpreso);
    EXPECT_FALSE(oculto(w, "butEliminar"));
    EXPECT_TRUE(oculto(w, "butRestaurar"));
    auto* g = control<platform::Grid>(w, "Grid");
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(fila(g, 0).join('|'), "1|C1|Linea 1|1|10||10||21");
    EXPECT_EQ(fila(g, 2).join('|'), "3|C3|Linea 3|1|10||10||21");
    EXPECT_EQ(fila(g, 3).join(""), "");
    EXPECT_EQ(g->row(), 3);
    for (int r = 0; r < 3; ++r) {
        g->setRow(r);
        g->setCol(8);
        EXPECT_EQ(g->cellForeColor(), QColor(128, 128, 128));
        g->setCol(1);
        EXPECT_EQ(g->cellBackColor(), r % 2 ? QColor(224, 224, 224) : QColor(Qt::white)) << r;
    }
    // Paid the payable of its lines (three of 10.00, VAT included): nothing pending.
    EXPECT_FALSE(w->Pendiente_Cobro());
}

// A stored ticket keeps its price level and time; a level 0 loads as level 1, a level not
// stored is the default one, and a ticket stored without a time shows the present time.
TEST_F(frmUniversalTest, TicketGuardadoNivelYHora)
{
    struct Caso {
        qint32 numero;
        QVariant nivel, hora;
        int nivelLeido;
        const char* horaLeida;
    };
    const Caso casos[] = {
        {1, 0, QStringLiteral("10:15"), 1, "10:15"},
        {2, 3, QVariant(), 3, "12:30"},
        {3, QVariant(), QStringLiteral(""), 1, "12:30"},
        {4, 2, QStringLiteral("09:05"), 2, "09:05"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        ejecuta(Basico::Nombre_Base_Ano(2026),
                "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1, NivelPrec, Hora) "
                "VALUES (?, '', '2026-03-05 00:00:00', 'Ana', 0, ?, ?)",
                {c.numero, c.nivel, c.hora});
        frmUniversal* w = abreDoc("Ticket", c.numero, 2026, QString());
        ASSERT_TRUE(w);
        ASSERT_EQ(texto(w, "txtNumero"), QString::number(c.numero));
        EXPECT_EQ(Universal::Estado().NivelPrec, c.nivelLeido);
        EXPECT_EQ(Universal::Estado().Hora, QString::fromLatin1(c.horaLeida));
    }
}

// The link display for a table of Envio values, on a delivery note and on an invoice. A note with
// a receipt still offers "Pasar a".
TEST_F(frmUniversalTest, EnlaceDestinoPorEnvio)
{
    struct Caso {
        const char* tipo;
        QVariant envio;
        bool paso;
        const char* destino;   // nullptr: hidden
        bool pasar = false;    // "Pasar a" shown with the link
    };
    const Caso casos[] = {
        {"Alb", "Pres8", true, "Pasado a Pres.8"},  {"Fact", "Pres8", true, "Pasado a Pres.8"},
        {"Alb", "Fact57A", true, "Pasado a Fact.57A"}, {"Fact", "Fact57A", true, "Pasado a Fact.57A"},
        {"Alb", "rep3", true, nullptr},           {"Fact", "rep3", true, "Pasado a Rec.3"},
        {"Alb", "Rec5", true, nullptr, true},     {"Fact", "Rec5", true, "Pasado a Rec.5"},
        {"Alb", "0", false, nullptr},             {"Fact", QVariant(), false, nullptr},
    };
    const QString f = Basico::Nombre_Base_Ano(2026);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.envio.toString().toStdString());
        ejecuta(f, QStringLiteral("DELETE FROM Gral%1").arg(c.tipo));
        ejecuta(f, QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Envio) VALUES (3, '', ?)").arg(c.tipo), {c.envio});
        frmUniversal* w = abreDoc(QString::fromLatin1(c.tipo), 3, 2026);
        ASSERT_TRUE(w);
        EXPECT_EQ(!oculto(w, "lblPaso"), c.paso);
        EXPECT_EQ(!oculto(w, "cmdDestino"), c.destino != nullptr);
        if (c.destino) {
            EXPECT_EQ(texto(w, "cmdDestino"), QString::fromUtf8(c.destino));
        }
        EXPECT_EQ(oculto(w, "Command2"), c.paso && !c.pasar);
        if (c.paso) {
            EXPECT_EQ(oculto(w, "chCobro"), QLatin1String(c.tipo) != QLatin1String("Fact"));
        }
    }
}

// New ticket and new invoice.
TEST_F(frmUniversalTest, NuevoTicketYNuevaFactura)
{
    ventas("DELETE FROM FPago");
    ventas("INSERT INTO FPago (Nombre) VALUES ('Tarjeta')");
    Universal::Ganchos().Cliente_Defecto = [](const QString&) { return QStringLiteral("VENTAS CONTADO"); };
    Contadores::Actualiza_Contador(7, "Ticket", "");
    frmUniversal* w = abreDoc("Ticket");
    ASSERT_TRUE(w);
    EXPECT_EQ(texto(w, "txtNumero"), "8");
    EXPECT_EQ(texto(w, "txtFecha"), "10/05/2026");
    EXPECT_EQ(texto(w, "cmbClientes"), "VENTAS CONTADO");
    EXPECT_EQ(texto(w, "txtFPago"), "Efectivo");
    auto* fp = control<QComboBox>(w, "txtFPago");
    EXPECT_EQ(fp->itemText(fp->count() - 2), "Vale");
    EXPECT_EQ(fp->itemText(fp->count() - 1), "Mixta");
    EXPECT_FALSE(oculto(w, "cmdEspera"));
    EXPECT_TRUE(oculto(w, "Command2"));
    EXPECT_TRUE(oculto(w, "chCobro"));
    EXPECT_FALSE(oculto(w, "butRestaurar"));
    EXPECT_TRUE(oculto(w, "butEliminar"));
    EXPECT_EQ(Universal::Estado().Hora, "12:30");
    EXPECT_FALSE(Universal::Estado().boImpreso);

    ventas("UPDATE Tasas_Imp SET Tasa1 = 21 WHERE PVentas = 1");
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    EXPECT_EQ(texto(w, "txtNumero"), "1");
    EXPECT_EQ(texto(w, "cmbClientes"), "");
    EXPECT_EQ(texto(w, "txtFPago"), "");
    fp = control<QComboBox>(w, "txtFPago");
    EXPECT_EQ(fp->findText("Vale"), -1);
    EXPECT_TRUE(oculto(w, "cmdEspera"));
    EXPECT_FALSE(oculto(w, "chCobro"));
    // A new document is taxed at the default sales rate (labour alone is not left at 0 %).
    EXPECT_EQ(texto(w, "txtPorcIva"), "21");
    EXPECT_FALSE(w->Pendiente_Cobro());
}

// A document the converter filled keeps its lines and party; it gets the next number.
TEST_F(frmUniversalTest, DocumentoDelConversorConservaSusLineas)
{
    Contadores::Actualiza_Contador(4, "Alb", "");
    frmUniversal* w = abreDoc("Alb");
    ASSERT_TRUE(w);
    auto* g = control<platform::Grid>(w, "Grid");
    g->setRows(3);
    g->setRowTexts(0, {"1", "A", "Uno", "1", "5", "", "5", "", "21"});
    g->setRowTexts(1, {"2", "B", "Dos", "2", "5", "", "10", "", "21"});
    control<QComboBox>(w, "cmbClientes")->setCurrentText("Luis");
    control<QLineEdit>(w, "txtTotal")->setText("15");
    Universal::Estado().ID_Actual = -2;
    w->Muestra();
    EXPECT_EQ(g->rows(), 3);
    EXPECT_EQ(g->textMatrix(1, 2), "Dos");
    EXPECT_EQ(texto(w, "cmbClientes"), "Luis");
    EXPECT_EQ(texto(w, "txtNumero"), "5");
    EXPECT_EQ(Universal::Estado().ID_Actual, -1);
    EXPECT_TRUE(w->Pendiente_Cobro());
}

// The party: the discount question's three cases, the VAT-included mark, no offer for an
// unknown supplier.
TEST_F(frmUniversalTest, ParteDescuentoIvaIncluidoYProveedorDesconocido)
{
    ventas("INSERT INTO Clientes (Codigo, Nombre, Descuento, Iva_Incluido) VALUES ('1', 'Con cinco', 5, 1)");
    ventas("INSERT INTO Clientes (Codigo, Nombre, Descuento) VALUES ('2', 'Con cero', 0)");
    ventas("INSERT INTO Clientes (Codigo, Nombre, Descuento) VALUES ('3', 'Sin descuento', NULL)");
    frmUniversal* w = abreDoc("Alb");
    ASSERT_TRUE(w);
    auto* g = control<platform::Grid>(w, "Grid");
    g->setRows(2);
    g->setRowTexts(0, {"1", "A", "Uno", "1", "5", "", "5", "", "21"});
    auto* cliente = control<QComboBox>(w, "cmbClientes");
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Yes);
        cliente->setCurrentText("Con cinco");
        w->Fija_Datos_Cliente();
        ASSERT_EQ(m.texts().size(), 1);
        EXPECT_EQ(m.texts().at(0), "El presente cliente tiene asignado un descuento del: 5%.\r\n"
                                   "¿Desea asignar este descuento a toda la venta?");
    }
    EXPECT_EQ(w->Descuento_Cliente(), 5);
    EXPECT_EQ(texto(w, "txtDto"), "5");
    EXPECT_EQ(g->textMatrix(0, 5), "5");
    EXPECT_TRUE(control<QCheckBox>(w, "chIvaIncluido")->isChecked());
    // The same customer again: no question.
    w->Fija_Datos_Cliente();
    // A discount of 0: no question, the lines lose theirs.
    cliente->setCurrentText("Con cero");
    w->Fija_Datos_Cliente();
    EXPECT_EQ(w->Descuento_Cliente(), 0);
    EXPECT_EQ(texto(w, "txtDto"), "");
    EXPECT_EQ(g->textMatrix(0, 5), "");
    EXPECT_FALSE(control<QCheckBox>(w, "chIvaIncluido")->isChecked());
    // Null: the lines keep what they have.
    g->setTextMatrix(0, 5, "3");
    cliente->setCurrentText("Sin descuento");
    w->Fija_Datos_Cliente();
    EXPECT_EQ(w->Descuento_Cliente(), 0);
    EXPECT_EQ(g->textMatrix(0, 5), "3");
    // No on the question: nothing changes.
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::No);
        cliente->setCurrentText("Con cinco");
        w->Fija_Datos_Cliente();
        EXPECT_EQ(m.texts().size(), 1);
    }
    EXPECT_EQ(w->Descuento_Cliente(), 0);
    EXPECT_EQ(g->textMatrix(0, 5), "3");

    // A supplier missing from Proveedores: no offer, the code stays; a known one brings its
    // payment method from Proveedores.
    ventas("INSERT INTO Proveedores (Proveedor, Codigo, [Datos Bancarios]) VALUES ('Hierros', 'P9', 'Giro')");
    g->setRows(1);
    w = abreDoc("ACompra");
    ASSERT_TRUE(w);
    control<QLineEdit>(w, "txtCodCli")->setText("P1");
    control<QComboBox>(w, "cmbClientes")->setCurrentText("Nadie");
    w->Fija_Datos_Cliente();
    EXPECT_EQ(texto(w, "txtCodCli"), "P1");
    control<QComboBox>(w, "cmbClientes")->setCurrentText("Hierros");
    w->Fija_Datos_Cliente();
    EXPECT_EQ(texto(w, "txtCodCli"), "P9");
    EXPECT_EQ(texto(w, "txtFPago"), "Giro");
}

// A customer missing from Clientes on an invoice: the offer, and yes creates it through the
// data dialog without a second question; on a ticket the default customer gets no offer.
TEST_F(frmUniversalTest, OfertaDeAltaDeCliente)
{
    using testing_support::ModalAction;
    Universal::Ganchos().Cliente_Defecto = [](const QString&) { return QStringLiteral("VENTAS CONTADO"); };
    frmUniversal* w = abreDoc("Ticket");
    ASSERT_TRUE(w);
    w->Fija_Datos_Cliente();
    w = abreDoc("Fact");
    ASSERT_TRUE(w);
    control<QComboBox>(w, "cmbClientes")->setCurrentText("Nuevo O'Hara");
    {
        ModalAction no([](QWidget* d) {
            EXPECT_EQ(texto(d, "Label1"), "Dicho cliente no existe, ¿desea darlo de alta ahora?");
            click(control(d, "Command1"));
        });
        w->Fija_Datos_Cliente();
        EXPECT_TRUE(no.ran());
    }
    EXPECT_EQ(leeUno("Ventas.mdb", "SELECT Count(*) FROM Clientes"), "0");
    std::unique_ptr<ModalAction> datos;
    ModalAction si([&](QWidget* d) {
        datos = std::make_unique<ModalAction>([](QWidget* dialogo) {
            EXPECT_EQ(dialogo->objectName(), "frmDatosClis");
            EXPECT_EQ(texto(dialogo, "cmbClientes"), "Nuevo O'Hara");
            control<QLineEdit>(dialogo, "txtCalle")->setText("Mayor 2");
            click(control(dialogo, "cmdOk"));
        });
        click(control(d, "Command2"));
    });
    w->Fija_Datos_Cliente();
    ASSERT_TRUE(datos && datos->ran());
    const QString codigo = leeUno("Ventas.mdb", "SELECT Codigo FROM Clientes WHERE Nombre = 'Nuevo O''Hara'");
    EXPECT_EQ(platform::textValue(codigo), 1) << codigo.toStdString();
    EXPECT_EQ(leeUno("Ventas.mdb", "SELECT Calle FROM Clientes"), "Mayor 2");
    EXPECT_EQ(texto(w, "txtCodCli"), codigo);
    EXPECT_EQ(Universal::Estado().Nombre, "Nuevo O'Hara");
    EXPECT_EQ(Universal::Estado().Calle, "Mayor 2");
}

// A series chosen before the first display only moves the selection; after it, it renumbers.
TEST_F(frmUniversalTest, CambioDeSerieTrasLaPrimeraPresentacion)
{
    ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 1)");
    Contadores::Actualiza_Contador(20, "Fact", "B");
    Contadores::Actualiza_Contador(3, "Fact", "");
    ejecuta(Basico::Nombre_Base_Ano(2026), "INSERT INTO GralFact (Numero, Serie, Cliente) VALUES (2, 'B', 'En B')");
    frmUniversal* w = abreDoc("Fact", 2, 2026, QStringLiteral("B"));
    ASSERT_TRUE(w);
    EXPECT_EQ(texto(w, "cmbSerie"), "B");
    EXPECT_EQ(texto(w, "cmbClientes"), "En B");
    EXPECT_EQ(Universal::Estado().ID_Actual, 2);
    w->Impon_Serie("");
    EXPECT_EQ(texto(w, "txtNumero"), "4");
    EXPECT_EQ(Universal::Estado().ID_Actual, -1);
    EXPECT_EQ(texto(w, "cmbClientes"), "");
    w->Impon_Serie("X");
    EXPECT_EQ(texto(w, "cmbSerie"), "");
}

// Previous from number 1 into a year file holding two series; next; a source in the year
// before opens there with its own stock sign.
TEST_F(frmUniversalTest, NavegacionYOrigenDelAnoAnterior)
{
    ano(2025);
    ejecuta(Basico::Nombre_Base_Ano(2025), "INSERT INTO GralAlb (Numero, Serie, Cliente) VALUES (3, '', 'Tres')");
    ejecuta(Basico::Nombre_Base_Ano(2025), "INSERT INTO GralAlb (Numero, Serie, Cliente) VALUES (9, 'B', 'Nueve B')");
    ejecuta(Basico::Nombre_Base_Ano(2026), "INSERT INTO GralAlb (Numero, Serie, Cliente) VALUES (1, '', 'Uno')");
    frmUniversal* w = abreDoc("Alb", 1, 2026);
    ASSERT_TRUE(w);
    EXPECT_EQ(texto(w, "cmbClientes"), "Uno");
    click(control(w, "Picture4"));
    EXPECT_EQ(texto(w, "txtNumero"), "9");
    EXPECT_EQ(Universal::Estado().Ano_Actual, 2025);
    // The editor's series holds no 9 in 2025: a new document numbered by the counter.
    EXPECT_EQ(Universal::Estado().ID_Actual, -1);
    control<QLineEdit>(w, "txtNumero")->setText("2");
    click(control(w, "Picture5"));
    EXPECT_EQ(texto(w, "cmbClientes"), "Tres");
    EXPECT_EQ(Universal::Estado().ID_Actual, 3);
    // Previous at 1 with no year before 2025: stays on 1.
    ejecuta(Basico::Nombre_Base_Ano(2025), "INSERT INTO GralAlb (Numero, Serie, Cliente) VALUES (1, '', 'Uno 25')");
    control<QLineEdit>(w, "txtNumero")->setText("2");
    click(control(w, "Picture4"));
    EXPECT_EQ(texto(w, "cmbClientes"), "Uno 25");
    click(control(w, "Picture4"));
    EXPECT_EQ(texto(w, "txtNumero"), "1");
    EXPECT_EQ(Universal::Estado().Ano_Actual, 2025);
    EXPECT_EQ(texto(w, "cmbClientes"), "Uno 25");

    // An invoice of 2026 made from delivery note 3 of 2025.
    ejecuta(Basico::Nombre_Base_Ano(2025), "UPDATE GralAlb SET Envio = 'Fact40' WHERE Numero = 3 AND Serie = ''");
    ejecuta(Basico::Nombre_Base_Ano(2026), "INSERT INTO GralFact (Numero, Serie, Cliente) VALUES (40, '', 'Factura')");
    w = abreDoc("Fact", 40, 2026);
    ASSERT_TRUE(w);
    EXPECT_EQ(texto(w, "cmdOrigen"), "Origen: Alb.3");
    EXPECT_FALSE(oculto(w, "cmdOrigen"));
    click(control(w, "cmdOrigen"));
    EXPECT_EQ(Universal::Estado().Nombre_Form, "Alb");
    EXPECT_EQ(Universal::Estado().Ano_Actual, 2025);
    EXPECT_EQ(Universal::Estado().Corrector, 1);
    EXPECT_EQ(w->windowTitle(), "Albaranes");
    EXPECT_EQ(texto(w, "cmbClientes"), "Tres");
    EXPECT_EQ(texto(w, "cmdDestino"), "Pasado a Fact.40");
}

// Keys: Ctrl+R shows the document again, only while Ctrl is down; Esc closes with the question.
TEST_F(frmUniversalTest, TeclasYPreguntaDeCierre)
{
    frmUniversal* w = abreDoc("Fact");
    ASSERT_TRUE(w);
    auto* g = control<platform::Grid>(w, "Grid");
    QWidget* foco = control(w, "txtNumero");
    g->setRows(2);
    g->setRowTexts(0, {"1", "A", "Uno", "1", "5", "", "5", "", "21"});
    // Ctrl down, Ctrl up, R up: nothing.
    keyEvent(foco, QEvent::KeyPress, Qt::Key_Control);
    keyEvent(foco, QEvent::KeyRelease, Qt::Key_Control);
    keyEvent(foco, QEvent::KeyPress, Qt::Key_R, "r");
    keyEvent(foco, QEvent::KeyRelease, Qt::Key_R, "r");
    EXPECT_EQ(g->rows(), 2);
    // The release of an Esc pressed over another window: nothing. Esc with a line: the
    // question on its release; No keeps the window open.
    keyEvent(foco, QEvent::KeyRelease, Qt::Key_Escape);
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::No);
        keyEvent(foco, QEvent::KeyPress, Qt::Key_Escape);
        EXPECT_TRUE(m.texts().isEmpty());
        keyEvent(foco, QEvent::KeyRelease, Qt::Key_Escape);
        ASSERT_EQ(m.texts().size(), 1);
        EXPECT_EQ(m.texts().at(0), "¿Está seguro de cerrar esta ventana?");
        EXPECT_EQ(m.shown().at(0).title, "Facturas");
    }
    EXPECT_EQ(frmUniversal::Instancia(), w);
    // Ctrl down, R down, R up: shown afresh, the lines go without a question.
    keyEvent(foco, QEvent::KeyPress, Qt::Key_Control);
    keyEvent(foco, QEvent::KeyPress, Qt::Key_R, "r");
    keyEvent(foco, QEvent::KeyRelease, Qt::Key_R, "r");
    EXPECT_EQ(g->rows(), 1);
    keyEvent(foco, QEvent::KeyRelease, Qt::Key_Control);
    // Without lines: closes without asking.
    keyEvent(foco, QEvent::KeyPress, Qt::Key_Escape);
    keyEvent(foco, QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_EQ(frmUniversal::Instancia(), nullptr);
    testing_support::flushDeletes();

    // An opener that skips the question closes an editor with lines.
    w = abreDoc("Fact");
    g = control<platform::Grid>(w, "Grid");
    g->setRows(2);
    Universal::Apertura a;
    a.Nombre_Form = QStringLiteral("Alb");
    a.Sin_Pregunta = true;
    EXPECT_TRUE(frmUniversal::Abre(a));
    EXPECT_EQ(frmUniversal::Instancia()->windowTitle(), "Albaranes");
    EXPECT_TRUE(Universal::Estado().boPreguntaCierre);
    // The serial printing window open: the editor stays.
    Universal::Ganchos().Impresion_En_Serie_Abierta = [] { return true; };
    EXPECT_FALSE(frmUniversal::Descarga());
    Universal::Ganchos().Impresion_En_Serie_Abierta = {};
}

// The remembered size: read with its limits at load, written at unload.
TEST_F(frmUniversalTest, DimensionesRecordadas)
{
    const QRect area(QPoint(0, 0), QGuiApplication::primaryScreen()->availableSize() * 15);
    testing_support::writeFile(m_carpeta.file("DimFact.ini"), " 150 \r\n 210 \r\n");
    frmUniversal* w = abreDoc("Fact");
    ASSERT_TRUE(w);
    EXPECT_EQ(platform::geometryTwips(w).width(), area.width());
    EXPECT_EQ(platform::geometryTwips(w).height(), 210);
    testing_support::writeFile(m_carpeta.file("DimAlb.ini"), "9000\r\n99999999\r\n");
    w = abreDoc("Alb");
    EXPECT_EQ(platform::geometryTwips(w).width(), 9000);
    EXPECT_EQ(platform::geometryTwips(w).height(), area.height());
    platform::resizeTwips(w, 7995, 6000);
    ASSERT_TRUE(frmUniversal::Descarga());
    EXPECT_EQ(testing_support::readFile(m_carpeta.file("DimAlb.ini")), " 7995 \r\n 6000 \r\n");
    testing_support::flushDeletes();
    w = abreDoc("Pres");
    EXPECT_EQ(platform::geometryTwips(w).width(), area.width());
    EXPECT_EQ(platform::geometryTwips(w).height(), area.height());
}

// Leaving the number box: a changed number shows that document (or a new one); an unchanged one
// keeps the document on screen with its lines.
TEST_F(frmUniversalTest, SalirDelNumero)
{
    ejecuta(Basico::Nombre_Base_Ano(2026), "INSERT INTO GralFact (Numero, Serie, Cliente) VALUES (4, '', 'Cuatro')");
    frmUniversal* w = abreDoc("Fact");
    ASSERT_TRUE(w);
    auto* numero = control<QLineEdit>(w, "txtNumero");
    auto* g = control<platform::Grid>(w, "Grid");
    g->setRows(2);
    g->setRowTexts(0, {"1", "A", "Uno", "1", "5", "", "5", "", "21"});
    testing_support::focusEvent(numero, QEvent::FocusIn);
    testing_support::focusEvent(numero, QEvent::FocusOut);
    EXPECT_EQ(g->rows(), 2);
    // Another number asks before the lines go: No keeps them and the number.
    testing_support::focusEvent(numero, QEvent::FocusIn);
    const QString antes = numero->text();
    numero->setText("4");
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::No);
        testing_support::focusEvent(numero, QEvent::FocusOut);
        EXPECT_EQ(m.texts(), QStringList{"Las líneas del documento en pantalla se perderán. ¿Desea continuar?"});
    }
    EXPECT_EQ(g->rows(), 2);
    EXPECT_EQ(numero->text(), antes);
    testing_support::focusEvent(numero, QEvent::FocusIn);
    numero->setText("4");
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Yes);
        testing_support::focusEvent(numero, QEvent::FocusOut);
    }
    EXPECT_EQ(Universal::Estado().ID_Actual, 4);
    EXPECT_EQ(texto(w, "cmbClientes"), "Cuatro");
    EXPECT_EQ(g->rows(), 1);
    testing_support::focusEvent(numero, QEvent::FocusIn);
    numero->setText("9");
    testing_support::focusEvent(numero, QEvent::FocusOut);
    EXPECT_EQ(Universal::Estado().ID_Actual, -1);
    EXPECT_EQ(texto(w, "txtNumero"), "9");
    EXPECT_EQ(texto(w, "cmbClientes"), "");
}

// Enter in the number box shows that document as leaving the box does, on a ticket and an
// invoice; the focus goes on to the party (a ticket's to the code).
TEST_F(frmUniversalTest, EnterEnElNumero)
{
    for (const char* tipo : {"Ticket", "Fact"}) {
        SCOPED_TRACE(tipo);
        ejecuta(Basico::Nombre_Base_Ano(2026),
                QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Cliente) VALUES (5, '', 'Cinco')").arg(QLatin1String(tipo)));
        frmUniversal* w = abreDoc(QString::fromLatin1(tipo));
        ASSERT_TRUE(w);
        auto* numero = control<QLineEdit>(w, "txtNumero");
        testing_support::focusEvent(numero, QEvent::FocusIn);
        numero->setText("5");
        testing_support::key(numero, Qt::Key_Return, "\r");
        EXPECT_EQ(Universal::Estado().ID_Actual, 5);
        EXPECT_EQ(texto(w, "cmbClientes"), "Cinco");
        EXPECT_EQ(texto(w, "txtNumero"), "5");
    }
}

// The total discount: a valid percentage goes to every line; a bad one is told; blank does nothing.
TEST_F(frmUniversalTest, DescuentoTotal)
{
    using testing_support::ModalAction;
    frmUniversal* w = abreDoc("Fact");
    ASSERT_TRUE(w);
    auto* g = control<platform::Grid>(w, "Grid");
    g->setRows(3);
    g->setRowTexts(0, {"1", "A", "Uno", "1", "5", "", "5", "", "21"});
    g->setRowTexts(1, {"2", "B", "Dos", "1", "5", "", "5", "", "21"});
    auto responde = [](const QString& t) {
        return std::make_unique<ModalAction>([t](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), "Descuento total");
            control<QLineEdit>(d, "Text1")->setText(t);
            click(control(d, "cmdOk"));
        });
    };
    auto a = responde("50");
    click(control(w, "Command15"));
    EXPECT_EQ(g->textMatrix(0, 5), "50");
    EXPECT_EQ(g->textMatrix(1, 5), "50");
    EXPECT_EQ(g->textMatrix(2, 5), "");
    a = responde("");
    click(control(w, "Command15"));
    EXPECT_EQ(g->textMatrix(1, 5), "50");
    {
        platform::MessageScript m;
        m.acceptNotices();
        a = responde("100");
        click(control(w, "Command15"));
        EXPECT_EQ(m.texts(), QStringList({"Descuento no válido."}));
    }
    EXPECT_EQ(g->textMatrix(1, 5), "50");
    a = responde("12,5");
    click(control(w, "Command15"));
    EXPECT_EQ(g->textMatrix(1, 5), "12.5");
}

// The party search: a customer chosen there fills the party block with its data and defaults.
TEST_F(frmUniversalTest, ClienteElegidoEnLaBusqueda)
{
    ventas("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, [Datos Bancarios], NivelPrec) "
           "VALUES ('0005', 'Bar O''Neill', 'Mayor 1', 'Soria', 'Giro', 2)");
    frmUniversal* w = abreDoc("Alb");
    ASSERT_TRUE(w);
    click(control(w, "Command4"));
    frmLocClientes* busqueda = frmLocClientes::Abierta();
    ASSERT_TRUE(busqueda);
    EXPECT_EQ(busqueda->iMision, 1);
    ASSERT_TRUE(bool(busqueda->Elegido));
    busqueda->Elegido("0005", "Bar O'Neill");
    EXPECT_EQ(texto(w, "txtCodCli"), "0005");
    EXPECT_EQ(texto(w, "cmbClientes"), "Bar O'Neill");
    EXPECT_EQ(texto(w, "txtFPago"), "Giro");
    EXPECT_EQ(Universal::Estado().Nombre, "Bar O'Neill");
    EXPECT_EQ(Universal::Estado().Calle, "Mayor 1");
    EXPECT_EQ(Universal::Estado().Poblacion, "Soria");
    EXPECT_EQ(Universal::Estado().NivelPrec, 2);
    busqueda->close();
    testing_support::flushDeletes();
}

// The code box follows the customer chosen: one of two customers of a name, chosen in the search,
// keeps its code when the name is confirmed; another name takes that customer's code; a name no
// customer has (not registered) and an empty box keep none.
TEST_F(frmUniversalTest, CodigoSigueAlClienteElegido)
{
    using testing_support::ModalAction;
    ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('50', 'Ana Ruiz'), ('51', 'Ana Ruiz'), ('60', 'Luis Mar')");
    frmUniversal* w = abreDoc("Fact");
    ASSERT_TRUE(w);
    click(control(w, "Command4"));
    frmLocClientes* busqueda = frmLocClientes::Abierta();
    ASSERT_TRUE(busqueda && bool(busqueda->Elegido));
    busqueda->Elegido("51", "Ana Ruiz");
    busqueda->close();
    struct Paso {
        const char* nombre;
        const char* codigo;
    };
    const Paso pasos[] = {{"Ana Ruiz", "51"}, {"Luis Mar", "60"}, {"Nadie Conocido", ""}, {"Luis Mar", "60"}, {"", ""}};
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        control<QComboBox>(w, "cmbClientes")->setCurrentText(QString::fromUtf8(p.nombre));
        {
            // (a name no customer has: not registered)
            ModalAction no([](QWidget* d) { click(control(d, "Command1")); });
            w->Fija_Datos_Cliente();
        }
        // (the search a repeated name may open)
        if (frmLocClientes* otra = frmLocClientes::Abierta())
            otra->close();
        EXPECT_EQ(texto(w, "txtCodCli"), QString::fromUtf8(p.codigo));
    }
    testing_support::flushDeletes();
}
