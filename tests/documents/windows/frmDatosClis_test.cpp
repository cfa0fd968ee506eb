#include "documentos_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "common/window_driver.h"
#include "dialogs/YesNoMem.h"
#include "documents/windows/frmDatosClis.h"
#include "documents/windows/frmTicket.h"
#include "documents/windows/frmUniversal.h"
#include "masters/Contadores.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "ticket_debido.h"

using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;

namespace {

QString caja(QWidget* w, const char* nombre)
{
    if (auto* c = w->findChild<QComboBox*>(QString::fromLatin1(nombre)))
        return c->currentText();
    return control<QLineEdit>(w, QString::fromLatin1(nombre))->text();
}

} // namespace

class frmDatosClisTest : public DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 5, 10), QTime(12, 30)));
        ano(2026);
        ventas("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, Dni, Tfno1, FacturarA) "
               "VALUES ('0005', 'Bar O''Neill', 'Mayor 1', 'Soria', 'B1', '975', 'Empresa SA')");
        ventas("INSERT INTO Clientes (Codigo, Nombre, Calle) VALUES ('0006', 'Empresa SA', 'Otra')");
        Universal::Apertura a;
        a.Nombre_Form = QStringLiteral("Fact");
        ASSERT_TRUE(frmUniversal::Abre(a));
        m_editor = frmUniversal::Instancia();
    }
    void TearDown() override
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        platform::Clock::reset();
        DocumentosTest::TearDown();
    }
    // The party data button with `accion` run on the dialog.
    void datos(const QString& nombre, std::function<void(QWidget*)> accion)
    {
        control<QComboBox>(m_editor, "cmbClientes")->setCurrentText(nombre);
        ModalAction a(std::move(accion));
        click(control(m_editor, "Command1"));
        EXPECT_TRUE(a.ran());
    }
    frmUniversal* m_editor = nullptr;
};

// An existing customer: the dialog shows its data and the invoice-to choice; what is changed
// reaches the document, never the customer's record; "él mismo" gives an empty invoice-to.
TEST_F(frmDatosClisTest, ClienteExistente)
{
    datos("Bar O'Neill", [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Datos del Cliente");
        EXPECT_EQ(caja(d, "cmbClientes"), "Bar O'Neill");
        EXPECT_EQ(caja(d, "txtCalle"), "Mayor 1");
        EXPECT_EQ(caja(d, "txtNif"), "B1");
        EXPECT_EQ(caja(d, "txtTfno"), "975");
        auto* f = control<QComboBox>(d, "cmbFacturarA");
        EXPECT_FALSE(f->isHidden());
        EXPECT_EQ(f->count(), 2);
        EXPECT_EQ(f->currentText(), "Empresa SA");
        control<QLineEdit>(d, "txtCalle")->setText("Nueva 3");
        f->setCurrentIndex(0);
        click(control(d, "cmdOk"));
    });
    EXPECT_EQ(Universal::Estado().Calle, "Nueva 3");
    EXPECT_EQ(Universal::Estado().Nombre, "Bar O'Neill");
    EXPECT_EQ(Universal::Estado().FacturarA, "");
    EXPECT_EQ(leeUno("Ventas.mdb", "SELECT Calle FROM Clientes WHERE Codigo = '0005'"), "Mayor 1");
    // Opened again: the data edited for this document, not the record's.
    datos("Bar O'Neill", [](QWidget* d) {
        EXPECT_EQ(caja(d, "txtCalle"), "Nueva 3");
        click(control(d, "Command7"));
    });
}

// An empty party: "él mismo" and empty boxes, the invoice-to list hidden; Esc brings nothing back.
TEST_F(frmDatosClisTest, ParteVaciaYEscape)
{
    datos("", [](QWidget* d) {
        EXPECT_EQ(caja(d, "cmbClientes"), "");
        EXPECT_EQ(caja(d, "txtCalle"), "");
        EXPECT_TRUE(control(d, "cmbFacturarA")->isHidden());
        EXPECT_EQ(caja(d, "cmbFacturarA"), "él mismo");
        control<QComboBox>(d, "cmbClientes")->setCurrentText("Otro");
        testing_support::key(control(d, "txtCalle"), Qt::Key_Escape);
    });
    EXPECT_EQ(Universal::Estado().Nombre, "");
    EXPECT_EQ(caja(m_editor, "cmbClientes"), "");
}

// A name missing from Clientes: leaving the name box proposes the next code; OK asks, yes
// creates the customer and raises the counter, no creates nothing but the data reach the document.
TEST_F(frmDatosClisTest, AltaConPreguntaYSinDerecho)
{
    Contadores::Actualiza_Contador(6, "Clientes", "");
    std::unique_ptr<ModalAction> pregunta;
    datos("Nuevo", [&](QWidget* d) {
        testing_support::focusEvent(control<QComboBox>(d, "cmbClientes")->lineEdit(), QEvent::FocusOut);
        EXPECT_EQ(platform::textValue(caja(d, "txtCodCli")), 7);
        control<QLineEdit>(d, "txtTfno")->setText("600");
        pregunta = std::make_unique<ModalAction>([](QWidget* p) {
            EXPECT_EQ(control<QLabel>(p, "Label1")->text(), "El cliente introducido no existe, ¿desea darlo de alta?");
            click(control(p, "Command1"));
        });
        click(control(d, "cmdOk"));
    });
    EXPECT_TRUE(pregunta->ran());
    EXPECT_EQ(leeUno("Ventas.mdb", "SELECT Count(*) FROM Clientes"), "2");
    EXPECT_EQ(Universal::Estado().Nombre, "Nuevo");
    EXPECT_EQ(Universal::Estado().Tfno, "600");

    datos("Nuevo2", [&](QWidget* d) {
        pregunta = std::make_unique<ModalAction>([](QWidget* p) { click(control(p, "Command2")); });
        click(control(d, "cmdOk"));
    });
    EXPECT_EQ(leeUno("Ventas.mdb", "SELECT Count(*) FROM Clientes WHERE Nombre = 'Nuevo2'"), "1");
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Clientes", ""), 7);
    EXPECT_EQ(platform::textValue(caja(m_editor, "txtCodCli")), 7);

    // Without the customers right: told, nothing created, the data still reach the document.
    Basico::Perfil_Actual = QStringLiteral("11111011111");
    {
        platform::MessageScript m;
        m.acceptNotices();
        datos("Nuevo3", [](QWidget* d) { click(control(d, "cmdOk")); });
        EXPECT_EQ(m.texts(), QStringList({"No tiene permiso para dar de alta clientes."}));
    }
    EXPECT_EQ(leeUno("Ventas.mdb", "SELECT Count(*) FROM Clientes WHERE Nombre = 'Nuevo3'"), "0");
    EXPECT_EQ(Universal::Estado().Nombre, "Nuevo3");
}

// The restore button empties name and address, keeps phone and code; Enter goes down the boxes
// and accepts from the phone.
TEST_F(frmDatosClisTest, RestaurarYEnter)
{
    datos("Bar O'Neill", [](QWidget* d) {
        click(control(d, "Command6"));
        EXPECT_EQ(caja(d, "cmbClientes"), "");
        EXPECT_EQ(caja(d, "txtCalle"), "");
        EXPECT_EQ(caja(d, "txtNif"), "");
        EXPECT_EQ(caja(d, "txtTfno"), "975");
        control<QComboBox>(d, "cmbClientes")->setCurrentText("Bar O'Neill");
        testing_support::key(control(d, "txtTfno"), Qt::Key_Return);
    });
    EXPECT_EQ(Universal::Estado().Calle, "");
    EXPECT_EQ(Universal::Estado().Tfno, "975");
}

// The document of one customer given another in the dialog, picked from the list or typed and
// accepted without leaving the name box: the document takes that one's code and data, and saved
// left owed, the debt is that one's.
struct DatosClisOtroCliente {
    const char* nombre;
    bool deLaLista;
};

void PrintTo(const DatosClisOtroCliente& c, std::ostream* os)
{
    *os << c.nombre;
}

class frmDatosClisOtroTest : public frmDatosClisTest, public ::testing::WithParamInterface<DatosClisOtroCliente> {};

TEST_P(frmDatosClisOtroTest, LlevaElCodigoYLosDatosDelElegido)
{
    datos("Bar O'Neill", [](QWidget* d) { testing_support::key(control(d, "txtTfno"), Qt::Key_Return); });
    ASSERT_EQ(caja(m_editor, "txtCodCli"), "0005");
    datos("Bar O'Neill", [](QWidget* d) {
        auto* c = control<QComboBox>(d, "cmbClientes");
        if (GetParam().deLaLista) {
            const int i = c->findText("Empresa SA");
            ASSERT_GE(i, 0);
            c->setCurrentIndex(i);
            emit c->activated(i);
        } else {
            c->setCurrentText("Empresa SA");
        }
        click(control(d, "cmdOk"));
    });
    EXPECT_EQ(caja(m_editor, "txtCodCli"), "0006");
    EXPECT_EQ(Universal::Estado().Nombre, "Empresa SA");
    EXPECT_EQ(Universal::Estado().Calle, "Otra");
    EXPECT_EQ(Universal::Estado().DNI, "");

    // Saved through the payment window, all of it left "Pendiente": stored with that code, owed
    // by that one.
    Universal::Ganchos() = Universal::Servicios();
    Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
    ticket_debido::Graba(m_editor);
    Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
    EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT CodCli || '|' || Cliente FROM GralFact"), "0006|Empresa SA");
    EXPECT_EQ(leeUno("Ventas.mdb", "SELECT ROUND(COALESCE(Saldo, 0) * 100) FROM Clientes WHERE Codigo = '0006'").toDouble(), 450);
    EXPECT_EQ(leeUno("Ventas.mdb", "SELECT ROUND(COALESCE(Saldo, 0) * 100) FROM Clientes WHERE Codigo = '0005'").toDouble(), 0);
}

INSTANTIATE_TEST_SUITE_P(frmDatosClis, frmDatosClisOtroTest,
                         ::testing::Values(DatosClisOtroCliente {"ElegidoDeLaLista", true},
                                           DatosClisOtroCliente {"EscritoSinSalir", false}),
                         [](const ::testing::TestParamInfo<DatosClisOtroCliente>& i) { return std::string(i.param.nombre); });
