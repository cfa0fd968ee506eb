// Worked documents entered in the desk editor, saved, and passed into every destination the
// "Pasar a" window offers, box ticked and unticked: the destination opened in the editor shows
// the payable and the taxes of its source (a credit note their exact negative), and the VAT
// report over the destinations reads the same.
#include "../lineas_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "dialogs/Monedas.h"
#include "documents/Pasar.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/numero_tecleado.h"
#include "platform/files.h"
#include "reports/InfImp.h"
#include "reports/Informes.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;

namespace {

struct Linea_Caso {
    const char* uds;
    const char* precio;
    const char* tasa;
    const char* dto = "";
};

struct Caso {
    const char* nombre;
    const char* tipo;
    const char* monedas;   // the currency file's values, as documentos_resueltos_test writes them
    std::vector<Linea_Caso> lineas;
    // Worked by hand: base, VAT, surcharge, withholding, payable.
    QStringList cifras;
    bool recargo = false;
    bool ivaIncluido = false;
    const char* retencion = "";
    const char* descuento = "";
    const char* recargoTecleado = "";
    const char* ivaTecleado = "";
    std::vector<Universal::Linea_Obra> obra = {};
    // A ticket would split it otherwise (81.26 + 8.12 + 4.23): refused as a ticket.
    bool sinTicket = false;
};

constexpr const char* kEuros = "Peseta\r\nEuro\r\n 2 \r\n0\r\n2\r\n0\r\n2";
constexpr const char* kEurosTres = "Peseta\r\nEuro\r\n 2 \r\n0\r\n3\r\n0\r\n2";
constexpr const char* kMoneda1 = "Euro\r\nPeseta\r\n 1 \r\n2\r\n0\r\n2\r\n0";

std::vector<Caso> pasarCasos()
{
    Caso factura {"factura", "Fact", kEuros, {{"3", "12.40", "21"}, {"2", "4.35", "10"}},
                  {"45.90", "8.68", "", "0.00", "54.58"}};
    Caso retencion {"factura con retención", "Fact", kEuros, {{"3", "12.40", "21"}, {"2", "4.35", "10"}},
                    {"45.90", "8.68", "", "6.89", "47.69"}};
    retencion.retencion = "15";
    Caso recargo {"recargo en un tipo", "Fact", kEuros, {{"1", "80.00", "21"}}, {"80.00", "16.80", "4.16", "0.00", "100.96"}};
    recargo.recargo = true;
    Caso recargoTecleado {"recargo tecleado", "Fact", kEuros, {{"1", "81.25", "10"}}, {"81.25", "8.13", "4.23", "0.00", "93.61"}};
    recargoTecleado.recargo = true;
    recargoTecleado.recargoTecleado = "5,2";
    recargoTecleado.sinTicket = true;
    Caso ivaFijado {"iva tecleado", "Fact", kEuros, {{"2", "40.00", "21"}}, {"80.00", "8.00", "", "0.00", "88.00"}};
    ivaFijado.ivaTecleado = "10";
    Caso incluido {"iva incluido", "Fact", kEuros, {{"1", "100.00", "21"}, {"2", "5.50", "10"}},
                   {"92.64", "18.36", "", "0.00", "111.00"}};
    incluido.ivaIncluido = true;
    Caso descuento {"descuento de 10.00", "Fact", kEuros, {{"1", "200.00", "21"}, {"1", "30.00", "10"}},
                    {"221.64", "43.36", "", "0.00", "265.00"}};
    descuento.descuento = "10.00";
    // 90.00 at 21 % and 9.99 at 4 %, less 15 % withheld and 0.50 off: the discount's 0.46 and 0.04
    // come off each rate's base and VAT.
    Caso dtoLinea {"descuento de línea y retención", "Fact", kEuros, {{"4", "25.00", "21", "10"}, {"1", "9.99", "4"}},
                   {"99.57", "19.22", "", "14.94", "103.85"}};
    dtoLinea.retencion = "15";
    dtoLinea.descuento = "0.50";
    Caso obra {"mano de obra", "Fact", kEuros, {}, {"90.35", "18.97", "", "0.00", "109.32"}};
    obra.obra = {{QStringLiteral("Cambio de aceite"), 2, 45.175, 0, 90.35}};
    Caso mixta {"artículos y mano de obra", "Fact", kEuros, {{"2", "12.50", "21"}}, {"55.00", "11.55", "", "0.00", "66.55"}};
    mixta.obra = {{QStringLiteral("Montaje"), 1, 30, 0, 30}};
    Caso maximo {"el máximo", "Fact", kMoneda1, {{"1", "826446.27", "21"}}, {"826446.27", "173553.72", "", "0.00", "999999.99"}};
    Caso ticket {"ticket", "Ticket", kEuros, {{"1", "2.35", "10"}, {"1", "7.90", "21"}}, {"8.67", "1.58", "", "0.00", "10.25"}};
    Caso diez {"ticket de 10.00", "Ticket", kEuros, {{"1", "10.00", "21"}}, {"8.26", "1.74", "", "0.00", "10.00"}};
    Caso tres {"tres decimales", "Ticket", kEurosTres, {{"35.24", "1.589", "21"}, {"1", "1.995", "10"}},
               {"48.10", "9.90", "", "0.00", "58.00"}};
    // 11.97 at 10 % and 21.78 at 21 %, 0.20 off: 0.07 and 0.13 of it.
    Caso ticketDto {"ticket con descuento", "Ticket", kEuros, {{"3", "4.20", "10", "5"}, {"1", "21.78", "21"}},
                    {"28.71", "4.84", "", "0.00", "33.55"}};
    ticketDto.descuento = "0.20";
    return {factura, retencion, recargo, recargoTecleado, ivaFijado, incluido, descuento, dtoLinea, obra, mixta, maximo,
            ticket, diez, tres, ticketDto};
}

// The customer of the worked sales (a sale not collected is owed by a customer of the file).
const QString kPasarCliente = QStringLiteral("Comercial Norte");

class PasarResueltosTest : public LineasTest {
protected:
    void SetUp() override
    {
        LineasTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 5, 10), QTime(12, 30)));
        ano(2026);
        Universal::Ganchos() = Universal::Servicios();
        Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
        articulo({"A1", "Pan", 10, 12.1, 6, 7, "21", {}, 1, {}, {}, 0});
        ventas("DELETE FROM Tasas_Imp");
        for (const char* t : {"21, 5.2", "10, 1.4", "4, 0.5", "0, 0"})
            ventas(QStringLiteral("INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (%1, 1, 1)")
                       .arg(QString::fromLatin1(t)));
        ventas("INSERT INTO TDescAbs (Nombre) VALUES ('Pronto pago')");
        cliente(QStringLiteral("Droguería Luz"), {{QStringLiteral("REq"), 1}});
        cliente(kPasarCliente);
        testing_support::writeFile(m_carpeta.file("Serie_Def.ini"), "");
        Informes::Fija_Ticket(true);
        Universal::Ganchos().Mano_Obra = [this](const std::vector<Universal::Linea_Obra>&) { return m_obra; };
    }
    void TearDown() override
    {
        Informes::Fija_Ticket(false);
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
        Universal::Ganchos() = Universal::Servicios();
        Basico::Moneda_Activa = QStringLiteral("1");
        platform::Clock::reset();
        LineasTest::TearDown();
    }
    void monedas(const char* valores)
    {
        const QStringList m = QString::fromLatin1(valores).split(QStringLiteral("\r\n"));
        ASSERT_TRUE(platform::writeLines(m_carpeta.file("money.jpg"),
                                         m.mid(0, 3) + QStringList {QStringLiteral(" 166.386 ")} + m.mid(3)
                                             + QStringList {QStringLiteral("A"), QStringLiteral("B")}));
        Basico::Moneda_Activa = m.at(2).trimmed();
        Basico::Cambio_Monedas = 166.386;
    }
    frmUniversal* abreEditor(const QString& tipo, qint32 numero = -1, int ano = 0, const QString& serie = QString())
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Apertura ap;
        ap.Nombre_Form = tipo;
        ap.ID = numero;
        ap.Ano = ano;
        if (numero != -1)
            ap.Serie = serie;
        EXPECT_TRUE(frmUniversal::Abre(ap));
        return frmUniversal::Instancia();
    }
    static QString texto(frmUniversal* w, const char* nombre) { return control<QLineEdit>(w, nombre)->text(); }
    static void teclea(QLineEdit* caja, const QString& texto)
    {
        caja->selectAll();
        for (QChar c : texto) {
            const Qt::Key k = c == u'.' ? Qt::Key_Period : c == u',' ? Qt::Key_Comma : Qt::Key(Qt::Key_0 + c.digitValue());
            key(caja, k, QString(c));
        }
    }
    // Base, VAT, surcharge, withholding and payable as the editor shows them.
    static QStringList cifras(frmUniversal* w)
    {
        const bool ticket = Universal::Estado().Nombre_Form == QLatin1String("Ticket");
        const QString subtotal = texto(w, "txtSubTotal");
        return {texto(w, "txtBase"), texto(w, "txtImpIva"), texto(w, "txtImpRec"), texto(w, "txtImpRet"),
                ticket || subtotal.isEmpty() ? texto(w, "txtTotal") : subtotal};
    }
    // The worked document entered in a new editor, not saved.
    frmUniversal* entra(const Caso& c)
    {
        frmUniversal* w = abreEditor(QString::fromLatin1(c.tipo));
        if (!w)
            return nullptr;
        if (!Universal::EsCompra(QString::fromLatin1(c.tipo))) {
            control<QComboBox>(w, "cmbClientes")->setCurrentText(c.recargo ? QStringLiteral("Droguería Luz") : kPasarCliente);
            w->Establece_Comunes_Clientes();
        }
        control<QCheckBox>(w, "chIvaIncluido")->setChecked(c.ivaIncluido);
        for (const Linea_Caso& l : c.lineas) {
            auto* codigo = control<QComboBox>(w, "cmbCodigo");
            testing_support::focusEvent(codigo, QEvent::FocusIn);
            codigo->setEditText(QStringLiteral("A1"));
            testing_support::focusEvent(codigo, QEvent::FocusOut);
            control<QLineEdit>(w, "txtUds")->setText(QString::fromLatin1(l.uds));
            control<QLineEdit>(w, "txtPrecio")->setText(QString::fromLatin1(l.precio));
            control<QLineEdit>(w, "txtDto")->setText(QString::fromLatin1(l.dto));
            control<QComboBox>(w, "cmbTasa")->setCurrentText(QString::fromLatin1(l.tasa));
            click(control(w, "Picture3"));
        }
        if (!c.obra.empty()) {
            m_obra = c.obra;
            click(control<QPushButton>(w, "Command3"));
        }
        if (*c.retencion)
            teclea(control<QLineEdit>(w, "txtPorcRet"), QString::fromLatin1(c.retencion));
        if (*c.descuento) {
            control<QComboBox>(w, "cmbTDescuento")->setCurrentText(QStringLiteral("Pronto pago"));
            control<QLineEdit>(w, "txtDtoAbs")->setText(QString::fromLatin1(c.descuento));
        }
        if (*c.recargoTecleado)
            teclea(control<QLineEdit>(w, "txtPorcRec"), QString::fromLatin1(c.recargoTecleado));
        if (*c.ivaTecleado)
            teclea(control<QLineEdit>(w, "txtPorcIva"), QString::fromLatin1(c.ivaTecleado));
        return w;
    }
    // The document saved anew through the program's save, then loaded in the editor as the
    // "Pasar a" window takes it (`cargado`: the same contents loaded before, under its new number).
    Universal::Origen_Paso guardado(const Universal::Documento_Grabar& d, const Universal::Origen_Paso* cargado = nullptr)
    {
        const Universal::Resultado_Documento r = Universal::Graba_Documento(d);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        if (cargado) {
            Universal::Origen_Paso o = *cargado;
            o.d.doc.Numero = o.d.ID_Actual = r.Numero;
            o.d.Sello_Leido = r.Sello;
            return o;
        }
        frmUniversal* w = abreEditor(d.doc.Nombre_Form, r.Numero, r.Ano, d.doc.Serie);
        return {w->Documento_Actual(), w->Cabecera_Actual()};
    }
    // Base, VAT and surcharge of the VAT report's row of a document of today.
    QStringList informe(const QString& tipo, qint32 numero)
    {
        auto db = abre(QStringLiteral("Ventas.mdb"));
        if (!db)
            return {QStringLiteral("sin base")};
        InfImp::Filtros f;
        f.Inicio = f.Fin = platform::Clock::today();
        const InfImp::Resultado r = InfImp::Calcula_Informe(*db, f);
        const QString clave = QString::number(numero) + (tipo == QLatin1String("Ticket") ? u'T' : u'F');
        const auto& filas = tipo == QLatin1String("Compras") ? r.Compras : r.Ventas;
        const QString buscado = tipo == QLatin1String("Compras") ? QString::number(numero) : clave;
        for (const QStringList& fila : filas)
            if (fila.value(1) == buscado)
                return {fila.value(5), fila.value(6), fila.value(7)};
        return {QStringLiteral("no está")};
    }
    std::vector<Universal::Linea_Obra> m_obra;   // what the labour window hands back
    static qint64 centimos(const QString& t) { return std::llround(Basico::Numero_Tecleado(t) * 100); }
    // Figures compared in cents (an empty box is 0), negated for a credit note.
    static std::vector<qint64> enCentimos(const QStringList& l, int signo = 1)
    {
        std::vector<qint64> c;
        for (const QString& t : l)
            c.push_back(signo * centimos(t));
        return c;
    }
};

// Every worked document into every destination of its type's list (and a typed "Parte de
// Reparación" from a ticket), "Pasar con Iva Incluido" ticked and unticked.
TEST_F(PasarResueltosTest, CadaDestinoConservaImporteEImpuestos)
{
    for (const Caso& c : pasarCasos()) {
        SCOPED_TRACE(c.nombre);
        monedas(c.monedas);
        frmUniversal* w = entra(c);
        ASSERT_TRUE(w);
        ASSERT_EQ(cifras(w).join(u'|'), c.cifras.join(u'|'));
        const Universal::Documento_Grabar d = w->Documento_Actual();
        QStringList destinos = Universal::Tipos_Pasar(QString::fromLatin1(c.tipo));
        destinos.removeAll(QStringLiteral("Recibo"));
        if (QLatin1String(c.tipo) == QLatin1String("Ticket"))
            destinos << QStringLiteral("Parte de Reparación");
        const std::vector<qint64> origen = enCentimos(c.cifras);
        std::optional<Universal::Origen_Paso> cargado;
        for (const QString& destino : destinos)
            for (const bool iva : {true, false}) {
                SCOPED_TRACE(destino.toStdString() + (iva ? " con IVA" : " sin IVA"));
                const Universal::Origen_Paso o = guardado(d, cargado ? &*cargado : nullptr);
                if (!cargado)
                    cargado = o;
                const QString tickets = leeUno(QStringLiteral("2026.mdb"), QStringLiteral("SELECT count(*) FROM GralTicket"));
                const auto r = Universal::Pasa_Documento(o, {destino, d.doc.Serie, iva});
                if (c.sinTicket && destino == QLatin1String("Ticket")) {
                    EXPECT_EQ(r.error, Universal::kMsgTicketSinImpuestos);
                    EXPECT_EQ(leeUno(QStringLiteral("2026.mdb"), QStringLiteral("SELECT count(*) FROM GralTicket")), tickets);
                    continue;
                }
                ASSERT_TRUE(r.ok) << r.error.toStdString();
                const bool abono = destino.contains(QStringLiteral(" de abono"));
                if (destino == QLatin1String("Pedido")) {
                    // Repriced at the purchase price: 6.00 net each, never VAT-included.
                    EXPECT_EQ(leeUno(QStringLiteral("2026.mdb"),
                                     QStringLiteral("SELECT Iva_Incluido FROM GralPed WHERE Numero = ?"), {r.Numero}),
                              "0");
                    continue;
                }
                frmUniversal* v = abreEditor(r.Abre.Nombre_Form, r.Abre.ID, r.Abre.Ano, r.Abre.Serie.value_or(QString()));
                ASSERT_TRUE(v);
                EXPECT_EQ(enCentimos(cifras(v)), enCentimos(c.cifras, abono ? -1 : 1)) << cifras(v).join(u'|').toStdString();
                // A ticket made from an invoice holds the invoice's sale, which the invoice declares.
                if (r.Abre.Nombre_Form == QLatin1String("Ticket") && QLatin1String(c.tipo) == QLatin1String("Fact")) {
                    EXPECT_EQ(informe(r.Abre.Nombre_Form, r.Numero), QStringList {QStringLiteral("no está")});
                } else if (r.Abre.Nombre_Form == QLatin1String("Fact") || r.Abre.Nombre_Form == QLatin1String("Ticket")) {
                    const std::vector<qint64> esperado {(abono ? -1 : 1) * origen[0], (abono ? -1 : 1) * origen[1],
                                                        (abono ? -1 : 1) * origen[2]};
                    EXPECT_EQ(enCentimos(informe(r.Abre.Nombre_Form, r.Numero)), esperado)
                        << informe(r.Abre.Nombre_Form, r.Numero).join(u'|').toStdString();
                }
            }
    }
}


// Surcharge on two rates cannot live in a ticket (it carries one fixed surcharge at most): the
// ticket is refused, nothing saved, and the invoice goes into a delivery note whole.
TEST_F(PasarResueltosTest, RecargoEnDosTiposNoPasaATicket)
{
    monedas(kEuros);
    Caso c {"cliente con recargo", "Fact", kEuros, {{"1", "80.00", "21"}, {"5", "3.10", "4"}},
            {"95.50", "17.42", "4.24", "0.00", "117.16"}};
    c.recargo = true;
    frmUniversal* w = entra(c);
    ASSERT_TRUE(w);
    ASSERT_EQ(cifras(w).join(u'|'), c.cifras.join(u'|'));
    const Universal::Origen_Paso o = guardado(w->Documento_Actual());
    auto r = Universal::Pasa_Documento(o, {QStringLiteral("Ticket"), QString(), true});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, Universal::kMsgTicketSinImpuestos);
    EXPECT_EQ(leeUno(QStringLiteral("2026.mdb"), QStringLiteral("SELECT count(*) FROM GralTicket")), "0");
    EXPECT_EQ(leeUno(QStringLiteral("2026.mdb"), QStringLiteral("SELECT count(*) FROM GralFact WHERE Envio IS NOT NULL")), "0");
    r = Universal::Pasa_Documento(o, {QStringLiteral("Albarán"), QString(), true});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    frmUniversal* v = abreEditor(r.Abre.Nombre_Form, r.Abre.ID, r.Abre.Ano, QString());
    ASSERT_TRUE(v);
    EXPECT_EQ(cifras(v).join(u'|'), c.cifras.join(u'|'));
}

// A delivery note priced with VAT included, passed into an order and on into a purchase
// invoice: neither carries the mark, and the VAT report's purchase row is the purchase price
// with its VAT (31.00 and 6.51, not 25.62 and 5.38); a purchase invoice an earlier version
// stored with the mark reads the same, and the purchase editor never saves it.
TEST_F(PasarResueltosTest, LasComprasNoLlevanIvaIncluido)
{
    monedas(kMoneda1);
    ventas("UPDATE Arts SET PUCMon1 = 31 WHERE CBarras = 'A1'");
    Caso nota {"albarán con iva incluido", "Alb", kMoneda1, {{"1", "37.51", "21"}}, {"31.00", "6.51", "", "0.00", "37.51"}};
    nota.ivaIncluido = true;
    frmUniversal* w = entra(nota);
    ASSERT_TRUE(w);
    ASSERT_EQ(cifras(w).join(u'|'), nota.cifras.join(u'|'));
    auto r = Universal::Pasa_Documento(guardado(w->Documento_Actual()), {QStringLiteral("Pedido"), QString(), true});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    frmUniversal* pedido = abreEditor(QStringLiteral("Ped"), r.Numero, r.Ano, QString());
    ASSERT_TRUE(pedido);
    r = Universal::Pasa_Documento({pedido->Documento_Actual(), pedido->Cabecera_Actual()},
                                  {QStringLiteral("Factura de compra"), QString(), true});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(leeUno(QStringLiteral("2026.mdb"), QStringLiteral("SELECT group_concat(Iva_Incluido) FROM GralPed")), "0");
    EXPECT_EQ(leeUno(QStringLiteral("2026.mdb"), QStringLiteral("SELECT group_concat(Iva_Incluido) FROM GralCompras")), "0");
    const std::vector<qint64> compra {3100, 651};
    auto fila = informe(QStringLiteral("Compras"), r.Numero);
    EXPECT_EQ(enCentimos(fila.mid(0, 2)), compra) << fila.join(u'|').toStdString();
    ejecuta(QStringLiteral("2026.mdb"), QStringLiteral("UPDATE GralCompras SET Iva_Incluido = 1"));
    fila = informe(QStringLiteral("Compras"), r.Numero);
    EXPECT_EQ(enCentimos(fila.mid(0, 2)), compra) << fila.join(u'|').toStdString();

    frmUniversal* f = abreEditor(QStringLiteral("Compras"));
    ASSERT_TRUE(f);
    control<QCheckBox>(f, "chIvaIncluido")->setChecked(true);
    EXPECT_FALSE(f->Documento_Actual().Iva_Incluido);
}

} // namespace

namespace {

// A sale with a final discount passed into an order and on into a purchase invoice: neither
// takes the discount (a purchase's editor neither shows nor takes one), each stores what its
// editor shows (10.00 + 0.40 at the purchase price) and the VAT report declares that; a purchase
// invoice an earlier version stored with the discount reads the same.
TEST_F(PasarResueltosTest, LasComprasNoLlevanElDescuentoFinal)
{
    monedas(kMoneda1);
    ventas("UPDATE Arts SET PUCMon1 = 10 WHERE CBarras = 'A1'");
    Caso factura {"factura", "Fact", kMoneda1, {{"1", "19.99", "4"}}, {"19.23", "0.77", "", "0.00", "20.00"}};
    factura.descuento = "0,79";
    Caso ticket {"ticket", "Ticket", kMoneda1, {{"1", "20.79", "4"}}, {"19.23", "0.77", "", "0.00", "20.00"}};
    ticket.descuento = "0,79";
    const QStringList compra {"10.00", "0.40", "", "0.00", "10.40"};
    for (const Caso& c : {factura, ticket}) {
        SCOPED_TRACE(c.nombre);
        frmUniversal* w = entra(c);
        ASSERT_TRUE(w);
        ASSERT_EQ(cifras(w).join(u'|'), c.cifras.join(u'|'));
        auto r = Universal::Pasa_Documento(guardado(w->Documento_Actual()), {QStringLiteral("Pedido"), QString(), true});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const auto guardados = [this](const char* tabla, qint32 numero) {
            return leeUno(QStringLiteral("2026.mdb"),
                          QStringLiteral("SELECT TotalMon1 || '|' || COALESCE(ImpTDescAbs, 0) FROM Gral%1 WHERE Numero = ?")
                              .arg(QLatin1String(tabla)),
                          {numero});
        };
        EXPECT_EQ(guardados("Ped", r.Numero), "10.4|0.0");
        frmUniversal* pedido = abreEditor(QStringLiteral("Ped"), r.Numero, r.Ano, QString());
        ASSERT_TRUE(pedido);
        EXPECT_EQ(cifras(pedido).join(u'|'), compra.join(u'|'));
        EXPECT_EQ(pedido->Documento_Actual().doc.ImpTDescAbs.value_or(0), 0.0);
        r = Universal::Pasa_Documento({pedido->Documento_Actual(), pedido->Cabecera_Actual()},
                                      {QStringLiteral("Factura de compra"), QString(), true});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(guardados("Compras", r.Numero), "10.4|0.0");
        const std::vector<qint64> declarado {1000, 40};
        auto fila = informe(QStringLiteral("Compras"), r.Numero);
        EXPECT_EQ(enCentimos(fila.mid(0, 2)), declarado) << fila.join(u'|').toStdString();
        // As an earlier version stored it: the discount hidden in it.
        ejecuta(QStringLiteral("2026.mdb"),
                QStringLiteral("UPDATE GralCompras SET ImpTDescAbs = 0.79, TDescAbs = 'Pronto pago' WHERE Numero = ?"), {r.Numero});
        fila = informe(QStringLiteral("Compras"), r.Numero);
        EXPECT_EQ(enCentimos(fila.mid(0, 2)), declarado) << fila.join(u'|').toStdString();
        frmUniversal* f = abreEditor(QStringLiteral("Compras"), r.Numero, r.Ano, QString());
        ASSERT_TRUE(f);
        EXPECT_EQ(cifras(f).join(u'|'), compra.join(u'|'));
        EXPECT_EQ(f->Documento_Actual().doc.ImpTDescAbs.value_or(0), 0.0);
    }
}

} // namespace
