#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "dialogs/windows/frmCor.h"
#include "documents/ConfImp.h"
#include "documents/documentos_fixture.h"
#include "documents/windows/frmConfImp.h"
#include "masters/Vendedores.h"
#include "platform/messages.h"
#include "principal_fixture.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/mdDiseno.h"

using namespace shell_testing;
using platform::MsgResult;
using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;

namespace {

const QString kPreguntaFactura = QStringLiteral("¿Desea imprimir la factura mediante la impresora de tickets?");

// Codes of the settings, security and utility items and the menu entry each runs.
const std::pair<int, const char*> kEntradas[] = {
    {3100, "mnuConfImpTickets"}, {3101, "mnuConfImpFact"}, {3102, "mnuConfImpPres"}, {3103, "mnuConfImpAlb"},
    {3104, "mnuConfImpRecs"},    {3105, "mnuConfImpCom"},  {3106, "mnuConfImpPeds"}, {3107, "mnuConfImpACompra"},
    {3010, "mnuPantalla"},       {3011, "mnuConfIni"},     {3012, "mnuConfCur"},     {3013, "mnuPregsAlerts"},
    {3014, "mnuBarLateral"},     {3015, "mnuDisMen"},      {3020, "mnuConfNivPrecs"}, {3021, "mnuDescuento"},
    {3022, "mnuDescAbs"},        {3023, "mnuConfDef"},     {3024, "mnuPregsAlerts"}, {3200, "mnuCopSeg"},
    {3201, "mnuRestaura"},       {3202, "mnuCompacta"},    {3203, "mnuProgSQL"},     {3204, "mnuEjecIni"},
    {4101, "mnuFideliza"},
};
// Codes with an action of their own: the two print-settings popups and two customer extras.
const int kPropias[] = {3001, 3002, 3025, 4100};
// Codes whose entry runs nothing yet: the price levels have no window described (so the code
// stays unavailable); the menu style, questions and run-at-start windows are being built.
const struct {
    int codigo;
    bool permanente;
} kSinVentana[] = {{3020, true}, {3013, false}, {3015, false}, {3024, false}, {3204, false}};

QWidget* ventanaHija(const MDIPrinc& w, const QString& nombre)
{
    for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == nombre)
            return sub->widget();
    return nullptr;
}

class mdDisenoAjustes : public DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        ASSERT_TRUE(ConfImp::Asegura_Modelo());
    }
    void TearDown() override
    {
        delete frmConfImp::Instancia();
        testing_support::flushDeletes();
        DocumentosTest::TearDown();
    }
    void series(std::initializer_list<const char*> nombres)
    {
        ventas(QStringLiteral("DELETE FROM Series"));
        bool primera = true;
        for (const char* s : nombres) {
            ventas(QStringLiteral("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES (?, ?, 1)"),
                   {QString::fromLatin1(s), primera ? 1 : 0});
            primera = false;
        }
    }
};

} // namespace

// Every code of these groups runs its entry's command, or one of its own; the gaps do nothing.
TEST(mdDisenoCodigos, SettingsCodesRunTheEntryTheyStandFor)
{
    QSet<int> conocidos;
    for (const auto& [codigo, entrada] : kEntradas) {
        EXPECT_EQ(mdDiseno::Entrada_Codigo(codigo), QString::fromLatin1(entrada)) << codigo;
        conocidos.insert(codigo);
    }
    for (int codigo : kPropias) {
        ASSERT_TRUE(mdDiseno::Codigos().contains(codigo)) << codigo;
        EXPECT_TRUE(mdDiseno::Entrada_Codigo(codigo).isEmpty()) << codigo;
        EXPECT_TRUE(mdDiseno::Opcion_Disponible(codigo)) << codigo;
        conocidos.insert(codigo);
    }
    for (const auto& c : kSinVentana)
        if (c.permanente)
            EXPECT_FALSE(mdDiseno::Opcion_Disponible(c.codigo)) << c.codigo;
    for (auto it = mdDiseno::Codigos().begin(); it != mdDiseno::Codigos().end(); ++it)
        if (it.key() > 3000)
            EXPECT_TRUE(conocidos.contains(it.key())) << it.key();
    for (int nada : {3003, 3009, 3016, 3019, 3026, 3099, 3108, 3199, 3205, 4099, 4102, 32767})
        EXPECT_FALSE(mdDiseno::Codigos().contains(nada)) << nada;
}

// The codes that open a window inside the main window, with what they set on it.
TEST_F(mdDisenoAjustes, CodesOpenTheirWindows)
{
    const struct {
        int codigo;
        const char* ventana;
        const char* titulo;
        const char* fichero;   // the layout file, for the layout designer
    } casos[] = {
        {3100, "frmConfTicket", "Configuración Impresión de Tickets", nullptr},
        {3103, "frmConfImp", "Configurar Impresiones Albaranes", "ConfImpAlb.ini"},
        {3104, "frmConfRec", "Configuración de Recibos.", nullptr},
        {3105, "frmConfImp", "Configurar Impresiones Compras", "ConfImpCompras.ini"},
        {3106, "frmConfImp", "Configurar Impresiones Pedidos", "ConfImpPed.ini"},
        {3107, "frmConfImp", "Configurar impresiones de albaranes de compra", "ConfImpACompra.ini"},
        {3022, "frmCor", "Tipos de descuentos totales", nullptr},
        {3025, "frmConfClientes", "Configuración campos de clientes", nullptr},
        {1017, "frmAvisosVar", "Avisos", nullptr},
        {4100, "frmAvisosVar", "Avisos", nullptr},
        {4101, "frmFidelizacion", "Fidelización", nullptr},
    };
    series({"A"});
    MDIPrinc w;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        platform::MessageScript script;   // nothing is asked or told
        mdDiseno::Ejecuta_Opcion(w, c.codigo);
        QWidget* ventana = ventanaHija(w, QString::fromLatin1(c.ventana));
        ASSERT_TRUE(ventana);
        EXPECT_EQ(ventana->windowTitle(), QString::fromUtf8(c.titulo));
        if (c.fichero)
            EXPECT_EQ(static_cast<frmConfImp*>(ventana)->Fichero, QString::fromLatin1(c.fichero));
        if (c.codigo == 3022)
            EXPECT_EQ(static_cast<frmCor*>(ventana)->Nom_Field, QStringLiteral("TDescAbs"));
        if (c.codigo == 4100) {
            // The customers' notices only.
            EXPECT_TRUE(control(ventana, "Grid")->isHidden());
            EXPECT_FALSE(control(ventana, "Grid2")->isHidden());
        }
        if (c.codigo == 1017) {
            // On demand, with nothing to remind: the lots' notices only.
            EXPECT_FALSE(control(ventana, "Grid")->isHidden());
            EXPECT_TRUE(control(ventana, "Grid2")->isHidden());
        }
        delete ventana;
        testing_support::flushDeletes();
    }
}

// Invoices: No (the default) prints them on A4 and opens their layout; Yes on the ticket
// printer and opens the ticket settings.
TEST_F(mdDisenoAjustes, InvoiceLayoutAsksThePrinterFirst)
{
    series({"A"});
    MDIPrinc w;
    {
        platform::MessageScript script;
        script.answer(MsgResult::No);
        mdDiseno::Ejecuta_Opcion(w, 3101);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, kPreguntaFactura);
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::None);
        EXPECT_EQ(script.shown()[0].defaultButton, 1);
    }
    EXPECT_EQ(testing_support::readFile(m_carpeta.file(QStringLiteral("SalidaFact.ini"))), QByteArray(" 0 \r\n"));
    ASSERT_TRUE(frmConfImp::Instancia());
    EXPECT_EQ(frmConfImp::Instancia()->Fichero, QStringLiteral("ConfImpFact.ini"));
    EXPECT_EQ(frmConfImp::Instancia()->windowTitle(), QStringLiteral("Configurar Impresiones Facturas"));
    EXPECT_FALSE(ventanaHija(w, QStringLiteral("frmConfTicket")));
    delete frmConfImp::Instancia();
    testing_support::flushDeletes();

    platform::MessageScript script;
    script.answer(MsgResult::Yes);
    mdDiseno::Ejecuta_Opcion(w, 3101);
    EXPECT_EQ(testing_support::readFile(m_carpeta.file(QStringLiteral("SalidaFact.ini"))), QByteArray(" 1 \r\n"));
    EXPECT_TRUE(ventanaHija(w, QStringLiteral("frmConfTicket")));
    EXPECT_FALSE(frmConfImp::Instancia());
}

// With two series the layout is the chosen series' own, copied from the common one the first
// time; with one series it is the common one.
TEST_F(mdDisenoAjustes, QuoteLayoutOfTheChosenSeries)
{
    const QByteArray comun = testing_support::readFile(m_carpeta.file(QStringLiteral("ModeloConfImp.ini")));
    ASSERT_FALSE(comun.isEmpty());
    testing_support::writeFile(m_carpeta.file(QStringLiteral("ConfImpPres.ini")), comun);
    series({"A", "B"});
    MDIPrinc w;
    QString titulo;
    ModalAction elige([&titulo](QWidget* d) {
        titulo = d->windowTitle();
        control<QComboBox>(d, "cmbSerie")->setCurrentIndex(1);
        click(control<QPushButton>(d, "cmdOk"));
    });
    mdDiseno::Ejecuta_Opcion(w, 3102);
    EXPECT_EQ(titulo, QStringLiteral("Seleccione la serie"));
    ASSERT_TRUE(frmConfImp::Instancia());
    EXPECT_EQ(frmConfImp::Instancia()->Fichero, QStringLiteral("ConfImpPresB.ini"));
    EXPECT_EQ(frmConfImp::Instancia()->windowTitle(), QStringLiteral("Configurar Impresiones Presupuestos"));
    EXPECT_EQ(testing_support::readFile(m_carpeta.file(QStringLiteral("ConfImpPresB.ini"))), comun);
    delete frmConfImp::Instancia();
    testing_support::flushDeletes();

    series({"A"});
    mdDiseno::Ejecuta_Opcion(w, 3102);
    ASSERT_TRUE(frmConfImp::Instancia());
    EXPECT_EQ(frmConfImp::Instancia()->Fichero, QStringLiteral("ConfImpPres.ini"));
}

// The print-settings groups nest: 68 offers sales and purchases, each its documents.
TEST_F(mdDisenoAjustes, PrintSettingsPopupsLeadToTheLayouts)
{
    series({"A"});
    MDIPrinc w;
    QStringList vistos;
    std::vector<std::unique_ptr<ModalAction>> acciones;
    const QStringList pasos = {QStringLiteral("lblMenu(2)"), QStringLiteral("lblMenu(2)")};
    int paso = 0;
    std::function<void(QWidget*)> elige = [&](QWidget* d) {
        QStringList filas;
        for (int i = 1; auto* l = d->findChild<QLabel*>(QStringLiteral("lblMenu(%1)").arg(i)); ++i)
            filas << l->text();
        vistos << d->windowTitle() + u':' + filas.join(u'|');
        if (paso + 1 < pasos.size())
            acciones.push_back(std::make_unique<ModalAction>(elige));
        click(control(d, pasos[paso++]));
    };
    acciones.push_back(std::make_unique<ModalAction>(elige));
    mdDiseno::Ejecuta_Opcion(w, 68);
    EXPECT_EQ(vistos, QStringList({"Configuración de Impresiones:De ventas|De compras",
                                   "Conf. Impresiones Compras:Facturas de compra|Pedidos|Albaranes de compra"}));
    ASSERT_TRUE(frmConfImp::Instancia());
    EXPECT_EQ(frmConfImp::Instancia()->Fichero, QStringLiteral("ConfImpPed.ini"));

    // The sales popup lists its five.
    vistos.clear();
    ModalAction cierra([&](QWidget* d) {
        QStringList filas;
        for (int i = 1; auto* l = d->findChild<QLabel*>(QStringLiteral("lblMenu(%1)").arg(i)); ++i)
            filas << l->text();
        vistos << d->windowTitle() + u':' + filas.join(u'|');
        d->close();
    });
    mdDiseno::Ejecuta_Opcion(w, 3001);
    EXPECT_EQ(vistos, QStringList({"Conf. Impresiones Ventas:Tickets o Fact. Simp.|Facturas|Presupuestos|Albaranes|Recibos"}));
}

// A seller without the right of the entry a code runs, or of the tab of a code of its own, is
// told and nothing opens; the SQL console, the copies and the compaction keep theirs.
TEST_F(mdDisenoAjustes, CodesKeepTheRightsOfTheirEntries)
{
    ventas(QStringLiteral("INSERT INTO Vendedores (Codigo, Nombre, Perfil) VALUES ('1', 'Jefa', '11111111111')"));
    Basico::Perfil_Actual = QStringLiteral("10100000000");
    MDIPrinc w;
    for (int codigo : {3203, 3200, 3201, 3202, 3025, 4100, 3001, 3022, 3101}) {
        platform::MessageScript script;
        script.answer(MsgResult::Ok);
        mdDiseno::Ejecuta_Opcion(w, codigo);
        EXPECT_EQ(script.texts(), QStringList{kSinPermiso}) << codigo;
        EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty()) << codigo;
    }
}
