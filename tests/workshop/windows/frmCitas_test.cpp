#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "platform/messages.h"
#include "workshop/agenda_fixture.h"
#include "workshop/windows/frmCitas.h"

using namespace testing_support;

namespace {

class frmCitasTest : public AgendaTest {
protected:
    void TearDown() override
    {
        delete frmCitas::Abierta();
        flushDeletes();
    }
    static frmCitas* ventana() { return frmCitas::Abierta(); }
    static QComboBox* lista(const char* n) { return control<QComboBox>(ventana(), n); }
    static QLineEdit* caja(const char* n) { return control<QLineEdit>(ventana(), n); }
    // Chooses an entry of a pick list as the user does.
    static void elige(const char* n, const char* texto)
    {
        QComboBox* c = lista(n);
        const int i = c->findText(QString::fromUtf8(texto));
        ASSERT_GE(i, 0) << texto;
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
};

} // namespace

// A new appointment from a slot: the book's date, seller and customer, the slot's start and an
// end one hour later; the delete button hidden. From the book's new button the start is the
// current whole hour.
TEST_F(frmCitasTest, NuevaDesdeLaAgenda)
{
    frmCitas::Entrar4(-1, 2026, QStringLiteral("05/03/2026"), QStringLiteral("Luis"), QStringLiteral("Ana"),
                      QStringLiteral("10:35"), true);
    EXPECT_EQ(ventana()->windowTitle(), QStringLiteral("Gestión de Citas"));
    EXPECT_EQ(caja("txtFecha")->text(), QStringLiteral("05/03/2026"));
    EXPECT_EQ(lista("cmbTecnico")->currentText(), QStringLiteral("Luis"));
    EXPECT_EQ(lista("cmbClientesB")->currentText(), QStringLiteral("Ana"));
    EXPECT_EQ(lista("cmbClientes")->currentText(), QStringLiteral("Ana"));
    EXPECT_EQ(lista("cmbHoraIni")->currentText(), QStringLiteral("10:35"));
    EXPECT_EQ(lista("cmbDuracion")->currentText(), QStringLiteral("1h"));
    EXPECT_EQ(lista("cmbHoraFin")->currentText(), QStringLiteral("11:35"));
    EXPECT_FALSE(control<QPushButton>(ventana(), "Command2")->isVisibleTo(ventana()));
    frmCitas::Entrar4(-1, 2026, QStringLiteral("05/03/2026"), QString(), QString(), QString(), true);
    EXPECT_EQ(lista("cmbHoraIni")->currentText(), QStringLiteral("09:00"));
    EXPECT_EQ(lista("cmbHoraFin")->currentText(), QStringLiteral("10:00"));
    EXPECT_EQ(lista("cmbClientes")->count(), 3);
}

// The linked hours: an end before the start moves the start; a later one sets the duration; an
// end past midnight keeps the box as it was.
TEST_F(frmCitasTest, HorasEnlazadas)
{
    frmCitas::Entrar4(-1, 2026, QStringLiteral("05/03/2026"), QString(), QString(), QStringLiteral("10:00"), true);
    elige("cmbHoraFin", "09:00");
    EXPECT_EQ(lista("cmbHoraIni")->currentText(), QStringLiteral("08:00"));
    elige("cmbHoraFin", "11:30");
    EXPECT_EQ(lista("cmbDuracion")->currentText(), QStringLiteral("3h y 30 mins"));
    elige("cmbHoraIni", "23:00");
    EXPECT_EQ(lista("cmbHoraFin")->currentText(), QStringLiteral("11:30"));
}

// Saving over Ana's appointment: No keeps the window and saves nothing, Yes saves and closes.
TEST_F(frmCitasTest, SolapadaNoGuardaNada)
{
    cita(2026, 1, "Ana", "Luis", "20260305", "1000", 60);
    frmCitas::Entrar4(-1, 2026, QStringLiteral("05/03/2026"), QStringLiteral("Luis"), QStringLiteral("Pepe"),
                      QStringLiteral("10:30"), false);
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::No);
        click(control<QPushButton>(ventana(), "cmdOk"));
        EXPECT_EQ(guion.texts().size(), 1);
    }
    EXPECT_TRUE(ventana());
    EXPECT_EQ(citas(2026).size(), 1);
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Yes);
        key(caja("txtMotivo"), Qt::Key_F6);
    }
    flushDeletes();
    EXPECT_FALSE(ventana());
    EXPECT_EQ(citas(2026), (QStringList {"1|Ana|Luis|20260305|1000|60", "2|Pepe|Luis|20260305|1030|60"}));
}

// No customer: the message, the basic page in front and the name box focused; nothing saved.
TEST_F(frmCitasTest, SinClienteNoGuarda)
{
    frmCitas::Entrar(-1, 2026, false);
    ventana()->show();
    elige("cmbHoraIni", "10:00");
    lista("cmbClientes")->setFocus();
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(ventana(), "cmdOk"));
        EXPECT_EQ(guion.texts(), QStringList {"No se ha especificado el cliente."});
    }
    EXPECT_TRUE(control<QWidget>(ventana(), "pctFrame(0)")->isVisible());
    EXPECT_TRUE(citas(2026).isEmpty());
}

// Leaving a name box fills the customer's data; leaving a telephone box finds the customer by
// its second telephone too; a name of nobody empties them.
TEST_F(frmCitasTest, BuscaClientePorNombreYTelefono)
{
    ejecuta({"UPDATE Clientes SET Calle = 'Real 3', CPostal = '18001', Tfno2 = '958999' WHERE Codigo = '1'"});
    frmCitas::Entrar(-1, 2026, false);
    QComboBox* nombre = lista("cmbClientesB");
    focusEvent(nombre->lineEdit(), QEvent::FocusIn);
    nombre->setEditText(QStringLiteral("García López"));
    focusEvent(nombre->lineEdit(), QEvent::FocusOut);
    EXPECT_EQ(caja("txtCalle")->text(), QStringLiteral("Real 3"));
    EXPECT_EQ(caja("txtNif")->text(), QStringLiteral("12345678Z"));
    EXPECT_EQ(caja("txtTelefonoB")->text(), QStringLiteral("958111222"));
    focusEvent(nombre->lineEdit(), QEvent::FocusIn);
    nombre->setEditText(QStringLiteral("Nadie"));
    focusEvent(nombre->lineEdit(), QEvent::FocusOut);
    EXPECT_EQ(caja("txtCalle")->text(), QString());
    EXPECT_EQ(caja("txtTfno")->text(), QString());
    caja("txtTelefonoB")->setText(QStringLiteral("958999"));
    focusEvent(caja("txtTelefonoB"), QEvent::FocusOut);
    EXPECT_EQ(lista("cmbClientes")->currentText(), QStringLiteral("García López"));
    EXPECT_EQ(nombre->currentText(), QStringLiteral("García López"));
}

// A stored appointment: its values, the delete button; deleting with No keeps it and closes.
// A number not found opens a new one with the delete button shown.
TEST_F(frmCitasTest, MuestraYElimina)
{
    cita(2026, 3, "Ana", "Luis", "20260305", "1615", 7);
    frmCitas::Entrar(3, 2026, false);
    EXPECT_EQ(lista("cmbHoraIni")->currentText(), QStringLiteral("16:15"));
    EXPECT_EQ(lista("cmbDuracion")->currentText(), QStringLiteral("1h"));
    EXPECT_EQ(lista("cmbHoraFin")->currentText(), QStringLiteral("17:15"));
    EXPECT_TRUE(control<QPushButton>(ventana(), "Command2")->isVisibleTo(ventana()));
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::No);
        click(control<QPushButton>(ventana(), "Command2"));
        EXPECT_EQ(guion.texts(), QStringList {"¿Está seguro de eliminar la cita con Ana?"});
    }
    flushDeletes();
    EXPECT_FALSE(ventana());
    EXPECT_EQ(citas(2026).size(), 1);
    frmCitas::Entrar(3, 2026, false);
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Yes);
        click(control<QPushButton>(ventana(), "Command2"));
    }
    flushDeletes();
    EXPECT_TRUE(citas(2026).isEmpty());
    frmCitas::Entrar(9, 2026, false);
    EXPECT_EQ(ventana()->ID_Cita(), -1);
    EXPECT_TRUE(control<QPushButton>(ventana(), "Command2")->isVisibleTo(ventana()));
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(ventana(), "Command2"));
        EXPECT_EQ(guion.texts(), QStringList {"Ha de seleccionar el elemento a eliminar."});
    }
}
