#include "documentos_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/window_driver.h"
#include "documents/Graba_Documento.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/modo_tactil.h"
#include "masters/Avisos_Fichas.h"
#include "masters/Provs.h"
#include "masters/windows/frmClientes.h"
#include "masters/windows/frmProvs.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

using testing_support::click;
using testing_support::control;

namespace {

const QString kCerrarEditor = QStringLiteral("¿Está seguro de cerrar esta ventana?");

struct Tactil_Pedido {
    qint32 numero = 0;
    int ano = 0;
    QString serie;
};

class frmUniversalEnlacesTest : public DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 5, 10), QTime(12, 30)));
        ano(2025);
        ano(2026);
        Universal::Ganchos() = Universal::Servicios();
        Basico::Vendedor_Actual.clear();
        frmUniversal::Instala();
    }
    void TearDown() override
    {
        if (auto* f = frmClientes::Abierta())
            delete f;
        if (auto* f = frmProvs::Abierta())
            delete f;
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Ganchos() = Universal::Servicios();
        platform::Clock::reset();
        DocumentosTest::TearDown();
    }
    frmUniversal* abreDoc(const QString& tipo, qint32 id = -1, int a = 0)
    {
        Universal::Apertura ap;
        ap.Nombre_Form = tipo;
        ap.ID = id;
        ap.Ano = a;
        EXPECT_TRUE(frmUniversal::Abre(ap));
        return frmUniversal::Instancia();
    }
    // The till's opener, recording what it was asked for.
    void instalaTactil()
    {
        Universal::Ganchos().Abre_Tactil = [this](qint32 n, int a, const QString& s) { m_pedidos.push_back({n, a, s}); };
    }
    QString modoGuardado() { return QString::fromLatin1(testing_support::readFile(m_carpeta.file("Modo_Tactil.ini")).trimmed()); }

    std::vector<Tactil_Pedido> m_pedidos;
};

// Without the till "Modo táctil" waits disabled; with it, a new ticket goes to the till on its
// number, year and series, the editor closes and the touch mode is stored.
TEST_F(frmUniversalEnlacesTest, ModoTactilAbreLaCajaEnLaSerieDelDocumento)
{
    frmUniversal* w = abreDoc("Ticket");
    ASSERT_TRUE(w);
    EXPECT_FALSE(control<QPushButton>(w, "Command14")->isEnabled());

    instalaTactil();
    QPointer<frmUniversal> editor = abreDoc("Ticket");
    ASSERT_TRUE(editor);
    auto* boton = control<QPushButton>(editor, "Command14");
    EXPECT_TRUE(boton->isEnabled());
    const QString numero = control<QLineEdit>(editor, "txtNumero")->text();
    const QString serie = control<QComboBox>(editor, "cmbSerie")->currentText();
    click(boton);
    testing_support::flushDeletes();
    ASSERT_EQ(m_pedidos.size(), 1u);
    EXPECT_EQ(QString::number(m_pedidos[0].numero), numero);
    EXPECT_EQ(m_pedidos[0].ano, 2026);
    EXPECT_EQ(m_pedidos[0].serie, serie);
    EXPECT_TRUE(editor.isNull());
    EXPECT_FALSE(frmUniversal::Instancia());
    EXPECT_EQ(modoGuardado(), "1");
}

// A saved ticket of last year with a line and no total: "No" to the close question keeps the
// editor and the mode; "Sí" hands over its number, the year of its date and its series.
TEST_F(frmUniversalEnlacesTest, NoAlCierreCancelaElCambio)
{
    ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 1)");
    const QString f = Basico::Nombre_Base_Ano(2025);
    ejecuta(f, "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1) "
               "VALUES (8, 'B', '2025-12-30 00:00:00', 'Ana', 0)");
    ejecuta(f, "INSERT INTO DetTicket (Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, Dto, TotalMon1, Tasa) "
               "VALUES (8, 'B', 'R1', 'Regalo', '1', '0', '0', '0', 21)");
    instalaTactil();
    Universal::Apertura ap;
    ap.Nombre_Form = QStringLiteral("Ticket");
    ap.ID = 8;
    ap.Ano = 2025;
    ap.Serie = QStringLiteral("B");
    ASSERT_TRUE(frmUniversal::Abre(ap));
    QPointer<frmUniversal> editor = frmUniversal::Instancia();
    ASSERT_TRUE(editor);
    ASSERT_EQ(control<QLineEdit>(editor, "txtNumero")->text(), "8");
    // Changed on screen since it was shown: closing it asks.
    control<QComboBox>(editor, "cmbClientes")->setEditText(QStringLiteral("Luis"));
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::No);
        click(control<QPushButton>(editor, "Command14"));
        EXPECT_EQ(s.texts(), QStringList{kCerrarEditor});
    }
    testing_support::flushDeletes();
    EXPECT_TRUE(m_pedidos.empty());
    EXPECT_FALSE(editor.isNull());
    EXPECT_FALSE(QFileInfo::exists(m_carpeta.file("Modo_Tactil.ini")));
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Yes);
        click(control<QPushButton>(editor, "Command14"));
        EXPECT_EQ(s.texts(), QStringList{kCerrarEditor});
    }
    testing_support::flushDeletes();
    ASSERT_EQ(m_pedidos.size(), 1u);
    EXPECT_EQ(m_pedidos[0].numero, 8);
    EXPECT_EQ(m_pedidos[0].ano, 2025);
    EXPECT_EQ(m_pedidos[0].serie, "B");
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(modoGuardado(), "1");
}

// A document with a total is saved before the switch and the till opens on the number shown;
// a save that fails keeps the editor, the document and the working mode.
TEST_F(frmUniversalEnlacesTest, ConTotalSeGrabaAntesDeCambiar)
{
    ventas("INSERT INTO Arts (cint, CBarras, Concepto, Existencias) VALUES (1, 'A1', 'Pan', 20)");
    instalaTactil();
    QPointer<frmUniversal> editor = abreDoc("Ticket");
    ASSERT_TRUE(editor);
    auto* g = control<platform::Grid>(editor, "Grid");
    g->setRows(2);
    g->setRowTexts(0, {"1", "A1", "Pan", "3", "2", "", "6", "", "21"});
    control<QLineEdit>(editor, "txtTotal")->setText("6");
    control<QLineEdit>(editor, "txtFecha")->setText("31/02/2026");
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(editor, "Command14"));
        EXPECT_EQ(s.texts(), QStringList{Universal::kMsgDocNoGrabado});
    }
    testing_support::flushDeletes();
    EXPECT_TRUE(m_pedidos.empty());
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(g->rows(), 2);
    EXPECT_FALSE(QFileInfo::exists(m_carpeta.file("Modo_Tactil.ini")));

    control<QLineEdit>(editor, "txtFecha")->setText("10/05/2026");
    const QString numero = control<QLineEdit>(editor, "txtNumero")->text();
    // Saved, the editor holds an empty document: it closes without its question.
    click(control<QPushButton>(editor, "Command14"));
    testing_support::flushDeletes();
    EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT Numero FROM GralTicket"), numero);
    EXPECT_EQ(leeUno("Ventas.mdb", "SELECT Existencias FROM Arts WHERE CBarras = 'A1'"), "17");
    ASSERT_EQ(m_pedidos.size(), 1u);
    EXPECT_EQ(QString::number(m_pedidos[0].numero), numero);
    EXPECT_EQ(m_pedidos[0].ano, 2026);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(modoGuardado(), "1");
}

// A customer saved in its card reaches the open invoice's party list, a supplier the open
// order's; with no editor open the save goes on as usual.
TEST_F(frmUniversalEnlacesTest, LasFichasRefrescanLaListaDePartes)
{
    // The list is read when it opens, after the card's save too.
    const auto despliega = [](QComboBox* c) {
        c->showPopup();
        c->hidePopup();
    };
    frmUniversal* w = abreDoc("Fact");
    ASSERT_TRUE(w);
    auto* partes = control<QComboBox>(w, "cmbClientes");
    EXPECT_EQ(partes->count(), 0) << "no party is read before the list opens";
    partes->setCurrentText("Escrito");
    despliega(partes);
    EXPECT_EQ(partes->findText("Nueva Tienda"), -1);
    frmClientes::Entrar("");
    ASSERT_TRUE(frmClientes::Abierta());
    control<QLineEdit>(frmClientes::Abierta(), "txtNombre")->setText("Nueva Tienda");
    click(control<QPushButton>(frmClientes::Abierta(), "cmdOk"));
    EXPECT_EQ(leeUno("Ventas.mdb", "SELECT COUNT(*) FROM Clientes WHERE Nombre = 'Nueva Tienda'"), "1");
    despliega(partes);
    EXPECT_GE(partes->findText("Nueva Tienda"), 0);
    EXPECT_EQ(partes->currentText(), "Escrito");
    delete frmClientes::Abierta();

    w = abreDoc("Ped");
    ASSERT_TRUE(w);
    partes = control<QComboBox>(w, "cmbClientes");
    EXPECT_EQ(partes->findText("Suministros Sur"), -1);
    frmProvs* ficha = frmProvs::Nuevo();
    ASSERT_TRUE(ficha);
    control<QLineEdit>(ficha, QStringLiteral("txtFields(%1)").arg(int(Provs::Campo::Proveedor)))->setText("Suministros Sur");
    click(control<QPushButton>(ficha, "cmdOk"));
    EXPECT_EQ(leeUno("Ventas.mdb", "SELECT COUNT(*) FROM Proveedores WHERE Proveedor = 'Suministros Sur'"), "1");
    despliega(partes);
    EXPECT_GE(partes->findText("Suministros Sur"), 0);

    // Closed editor: the step has nothing to refresh.
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
    testing_support::flushDeletes();
    EXPECT_NO_FATAL_FAILURE(Provs::Avisa_Grabacion());
    EXPECT_NO_FATAL_FAILURE(Clientes::Avisa_Grabacion());
}

// "Márgenes" waits disabled until the margins window is installed; then it hands over the
// editor's grid (its lines and the empty entry row) and the document's type.
TEST_F(frmUniversalEnlacesTest, MargenesRecibeLasLineasYElTipo)
{
    const QString f = Basico::Nombre_Base_Ano(2026);
    ejecuta(f, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, TotalMon1) VALUES (3, '', '2026-05-02 00:00:00', 'Ana', 30)");
    ejecuta(f, "INSERT INTO DetFact (Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, Dto, TotalMon1, Tasa) "
               "VALUES (3, '', 'A1', 'Alfa', '2', '15', '0', '30', 21)");
    frmUniversal* w = abreDoc("Fact", 3, 2026);
    ASSERT_TRUE(w);
    EXPECT_FALSE(control<QPushButton>(w, "Command13")->isEnabled());
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
    testing_support::flushDeletes();

    QStringList recibido;
    Universal::Ganchos().Margenes = [&recibido](const platform::Grid& lineas, const QString& tipo, bool ivaIncluido, bool recargo) {
        recibido << tipo << QString::number(lineas.rows());
        for (int c : {1, 2, 3, 6, 8})
            recibido << lineas.textMatrix(0, c);
        recibido << QString::number(ivaIncluido) << QString::number(recargo);
    };
    w = abreDoc("Fact", 3, 2026);
    ASSERT_TRUE(w);
    auto* boton = control<QPushButton>(w, "Command13");
    EXPECT_TRUE(boton->isEnabled());
    boton->click();
    ASSERT_EQ(recibido.size(), 9);
    EXPECT_EQ(recibido.at(0), QStringLiteral("Fact"));
    EXPECT_EQ(recibido.at(1), QStringLiteral("2"));
    EXPECT_EQ(recibido.at(2), QStringLiteral("A1"));
    EXPECT_EQ(recibido.at(3), QStringLiteral("Alfa"));
    EXPECT_EQ(recibido.at(4), QStringLiteral("2"));
    EXPECT_EQ(recibido.at(5).toDouble(), 30.0);
    EXPECT_EQ(recibido.at(6).toDouble(), 21.0);
    EXPECT_EQ(recibido.mid(7), QStringList({"0", "0"}));
    // Prices with their taxes: the margins take them net.
    recibido.clear();
    control<QCheckBox>(w, "chIvaIncluido")->setChecked(true);
    boton->click();
    ASSERT_EQ(recibido.size(), 9);
    EXPECT_EQ(recibido.at(7), QStringLiteral("1"));
}

} // namespace
