#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/colors.h"
#include "workshop/agenda_fixture.h"
#include "workshop/windows/frmAgenda.h"
#include "workshop/windows/frmCitas.h"
#include "masters/windows/frmLocClientes.h"
#include "masters/windows/frmLocVendedores.h"

using namespace testing_support;

namespace {

class frmAgendaTest : public AgendaTest {
protected:
    void TearDown() override
    {
        delete frmCitas::Abierta();
        delete frmAgenda::Abierta();
        flushDeletes();
    }
    static frmAgenda* ventana() { return frmAgenda::Abierta(); }
    static platform::Grid* rejilla(const char* n) { return control<platform::Grid>(ventana(), n); }
    static QLineEdit* fecha() { return control<QLineEdit>(ventana(), "txtFecha"); }
    // The background of a cell as a colour number (white when none was given).
    static int fondo(platform::Grid* g, int fila, int col)
    {
        g->setRow(fila);
        g->setCol(col);
        const QColor c = g->cellBackColor();
        return c.isValid() ? c.blue() * 65536 + c.green() * 256 + c.red() : 0xFFFFFF;
    }
    // Closes the book as the user does.
    static void cierra()
    {
        ventana()->close();
        flushDeletes();
    }
};

} // namespace

// The week of 03/01/2007 from Monday 1 to Sunday 7; the down arrow goes back a week.
TEST_F(frmAgendaTest, SemanaPorFecha)
{
    frmAgenda::Entrar();
    EXPECT_EQ(ventana()->windowTitle(), QStringLiteral("Agenda"));
    EXPECT_EQ(control<QComboBox>(ventana(), "cmbVista")->currentText(), QStringLiteral("Semanal"));
    fecha()->setText(QStringLiteral("03/01/2007"));
    EXPECT_EQ(rejilla("Grid3")->textMatrix(0, 1), QStringLiteral("Lun-01/01/2007"));
    EXPECT_EQ(rejilla("Grid3")->textMatrix(0, 7), QStringLiteral("Dom-07/01/2007"));
    click(control<QPushButton>(ventana(), "Picture4"));
    EXPECT_EQ(fecha()->text(), QStringLiteral("27/12/2006"));
    EXPECT_EQ(rejilla("Grid3")->textMatrix(0, 1), QStringLiteral("Lun-25/12/2006"));
    EXPECT_FALSE(control<QPushButton>(ventana(), "Command2")->isEnabled());
}

// An appointment of 60 minutes at 09:30: four coloured week rows in its day's column with its
// number behind them, twelve in the morning grid with the name in the first.
TEST_F(frmAgendaTest, DibujaUnaCita)
{
    cita(2026, 4, "Fernández", "Luis", "20260305", "0930", 60);
    frmAgenda::Entrar();
    platform::Grid* semana = rejilla("Grid3");
    platform::Grid* numeros = rejilla("Grid4");
    EXPECT_EQ(semana->textMatrix(0, 4), QStringLiteral("Jue-05/03/2026"));
    for (int f = 38; f <= 43; ++f) {
        const bool dentro = f >= 39 && f <= 42;
        EXPECT_EQ(fondo(semana, f, 4), dentro ? 0xFFC0C0 : 0xFFFFFF) << f;
        EXPECT_EQ(numeros->textMatrix(f, 4), dentro ? QStringLiteral("4") : QString()) << f;
    }
    EXPECT_TRUE(semana->textMatrix(39, 4).startsWith(QStringLiteral("F")));
    control<QComboBox>(ventana(), "cmbVista")->setCurrentIndex(0);
    platform::Grid* manana = rejilla("Grid1");
    EXPECT_TRUE(manana->isVisibleTo(ventana()));
    EXPECT_FALSE(semana->isVisibleTo(ventana()));
    int coloreadas = 0;
    for (int f = 1; f < 97; ++f)
        coloreadas += fondo(manana, f, 1) != 0xFFFFFF;
    EXPECT_EQ(coloreadas, 12);
    EXPECT_EQ(manana->textMatrix(43, 0), QStringLiteral("09:30 "));
    EXPECT_EQ(manana->textMatrix(43, 1), QStringLiteral("Fernández"));
    EXPECT_EQ(manana->textMatrix(43, 2), QStringLiteral("4"));
    EXPECT_EQ(manana->textMatrix(44, 1), QString());
    // The seller filter: another seller's book is empty.
    control<QComboBox>(ventana(), "cmbTecnico")->setEditText(QStringLiteral("Marta"));
    EXPECT_EQ(manana->textMatrix(43, 1), QString());
    EXPECT_EQ(numeros->textMatrix(39, 4), QString());
}

// The week's hour labels: each spans its four quarter rows.
TEST_F(frmAgendaTest, EtiquetasDeHoraUnidas)
{
    frmAgenda::Entrar();
    QApplication::processEvents();
    platform::Grid* semana = rejilla("Grid3");
    EXPECT_EQ(semana->textMatrix(33, 0), QStringLiteral("8:00"));
    EXPECT_EQ(semana->rowSpan(33, 0), 4);
    EXPECT_EQ(semana->rowSpan(1, 0), 4);
    EXPECT_EQ(semana->rowSpan(0, 1), 1);
}

// Closing writes the six values; reopening restores them all, the seller with a comma included.
TEST_F(frmAgendaTest, AjustesAlCerrarYAlAbrir)
{
    ejecuta({"INSERT INTO Vendedores (Nombre) VALUES ('García, Juan')"});
    frmAgenda::Entrar();
    // A new shop's book waits to be asked for: the box starts unticked.
    EXPECT_FALSE(control<QCheckBox>(ventana(), "chMostrar")->isChecked());
    control<QCheckBox>(ventana(), "chMostrar")->setChecked(true);
    control<QComboBox>(ventana(), "cmbTecnico")->setEditText(QStringLiteral("García, Juan"));
    control<QComboBox>(ventana(), "cmbVista")->setCurrentIndex(0);
    QApplication::processEvents();
    rejilla("Grid1")->setTopRow(12);
    rejilla("Grid2")->setTopRow(20);
    rejilla("Grid3")->setTopRow(33);
    cierra();
    EXPECT_EQ(readFile(m_carpeta.file(QStringLiteral("frmAgenda.ini"))),
              QByteArray("Garc\xED" "a, Juan\r\nDiaria\r\n 12 \r\n 20 \r\n 33 \r\n 1 \r\n"));
    frmAgenda::Entrar();
    QApplication::processEvents();
    EXPECT_EQ(control<QComboBox>(ventana(), "cmbTecnico")->currentText(), QStringLiteral("García, Juan"));
    EXPECT_EQ(control<QComboBox>(ventana(), "cmbVista")->currentText(), QStringLiteral("Diaria"));
    EXPECT_EQ(rejilla("Grid1")->topRow(), 12);
    EXPECT_EQ(rejilla("Grid2")->topRow(), 20);
    EXPECT_TRUE(control<QCheckBox>(ventana(), "chMostrar")->isChecked());
    control<QCheckBox>(ventana(), "chMostrar")->setChecked(false);
    cierra();
    // The week grid, never shown, keeps its row.
    EXPECT_EQ(readFile(m_carpeta.file(QStringLiteral("frmAgenda.ini"))),
              QByteArray("Garc\xED" "a, Juan\r\nDiaria\r\n 12 \r\n 20 \r\n 33 \r\n 0 \r\n"));
    frmAgenda::Entrar();
    control<QComboBox>(ventana(), "cmbVista")->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(rejilla("Grid3")->topRow(), 33);
    EXPECT_FALSE(control<QCheckBox>(ventana(), "chMostrar")->isChecked());
}

// Choosing a customer puts the seller back on all, and the other way round.
TEST_F(frmAgendaTest, FiltrosExcluyentes)
{
    frmAgenda::Entrar();
    auto* tecnico = control<QComboBox>(ventana(), "cmbTecnico");
    auto* cliente = control<QComboBox>(ventana(), "cmbCliente");
    EXPECT_TRUE(tecnico->isVisibleTo(ventana()));
    tecnico->setCurrentIndex(tecnico->findText(QStringLiteral("Luis")));
    emit tecnico->activated(tecnico->currentIndex());
    cliente->setCurrentIndex(cliente->findText(QStringLiteral("Martín Ruiz")));
    emit cliente->activated(cliente->currentIndex());
    EXPECT_EQ(tecnico->currentText(), QString());
    EXPECT_EQ(cliente->currentText(), QStringLiteral("Martín Ruiz"));
    tecnico->setCurrentIndex(tecnico->findText(QStringLiteral("Marta")));
    emit tecnico->activated(tecnico->currentIndex());
    EXPECT_EQ(cliente->currentText(), QString());
}

// Without sellers the seller list, its label and its search are hidden.
TEST_F(frmAgendaTest, SinVendedoresOcultaLaLista)
{
    ejecuta({"DELETE FROM Vendedores"});
    frmAgenda::Entrar();
    EXPECT_FALSE(control<QComboBox>(ventana(), "cmbTecnico")->isVisibleTo(ventana()));
    EXPECT_FALSE(control<QLabel>(ventana(), "lblLabels(2)")->isVisibleTo(ventana()));
    EXPECT_FALSE(control<QPushButton>(ventana(), "Command4")->isVisibleTo(ventana()));
}

// A double click on a free week cell of 09:45 on the Thursday: that date and a new appointment
// at 09:45; Consultar cita on a free cell tells to choose one.
TEST_F(frmAgendaTest, DobleClickEnLaSemana)
{
    frmAgenda::Entrar();
    fecha()->setText(QStringLiteral("02/03/2026"));
    platform::Grid* semana = rejilla("Grid3");
    semana->setRow(40);
    semana->setCol(4);
    emit semana->clicked(semana->model()->index(40, 4));
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(ventana(), "Command1"));
        EXPECT_EQ(guion.texts(), QStringList {"Seleccione previamente, pinchando sobre la agenda, la cita a consultar."});
    }
    emit semana->doubleClicked(semana->model()->index(40, 4));
    EXPECT_EQ(fecha()->text(), QStringLiteral("05/03/2026"));
    frmCitas* citas = frmCitas::Abierta();
    ASSERT_TRUE(citas);
    EXPECT_EQ(control<QComboBox>(citas, "cmbHoraIni")->currentText(), QStringLiteral("09:45"));
    EXPECT_EQ(control<QComboBox>(citas, "cmbHoraFin")->currentText(), QStringLiteral("10:45"));
    EXPECT_EQ(control<QLineEdit>(citas, "txtFecha")->text(), QStringLiteral("05/03/2026"));
    EXPECT_EQ(citas->ID_Cita(), -1);
}

// A double click on a stored appointment opens it; saving it redraws the book.
TEST_F(frmAgendaTest, AbreCitaYRefresca)
{
    cita(2026, 4, "Ana", "Luis", "20260305", "0930", 60);
    frmAgenda::Entrar();
    control<QComboBox>(ventana(), "cmbVista")->setCurrentIndex(0);
    platform::Grid* manana = rejilla("Grid1");
    manana->setRow(45);
    manana->setCol(1);
    emit manana->doubleClicked(manana->model()->index(45, 1));
    frmCitas* citas = frmCitas::Abierta();
    ASSERT_TRUE(citas);
    EXPECT_EQ(citas->ID_Cita(), 4);
    EXPECT_EQ(control<QComboBox>(citas, "cmbClientesB")->currentText(), QStringLiteral("Ana"));
    auto* inicio = control<QComboBox>(citas, "cmbHoraIni");
    inicio->setCurrentIndex(inicio->findText(QStringLiteral("10:00")));
    emit inicio->activated(inicio->currentIndex());
    click(control<QPushButton>(citas, "cmdOk"));
    flushDeletes();
    EXPECT_FALSE(frmCitas::Abierta());
    EXPECT_EQ(manana->textMatrix(43, 1), QString());
    EXPECT_EQ(manana->textMatrix(49, 1), QStringLiteral("Ana"));
}

// A booking refreshes the book where the user was looking: neither the day nor the week grid
// jumps to the last hour.
TEST_F(frmAgendaTest, RefrescarNoMueveLasFilasVisibles)
{
    cita(2026, 4, "Ana", "Luis", "20260305", "0930", 60);
    FixedClock manana {QDateTime(QDate(2026, 3, 5), QTime(9, 0))};
    frmAgenda::Entrar();
    const struct {
        int vista;
        const char* nombre;
    } casos[] = {{1, "Grid3"}, {0, "Grid1"}, {0, "Grid2"}};
    for (const auto& [vista, nombre] : casos) {
        control<QComboBox>(ventana(), "cmbVista")->setCurrentIndex(vista);
        QApplication::processEvents();
        {
            platform::Grid* g = rejilla(nombre);
            g->setTopRow(10);
            const int arriba = g->topRow();
            frmAgenda::Refresca();
            QApplication::processEvents();
            EXPECT_EQ(g->topRow(), arriba) << nombre;
        }
    }
}

// Without settings the day grids start at the first slot not earlier than now and the week at
// 08:00; the box to show the book at start is ticked.
TEST_F(frmAgendaTest, FilasInicialesPorLaHora)
{
    FixedClock tarde {QDateTime(QDate(2026, 3, 5), QTime(15, 12))};
    frmAgenda::Entrar();
    control<QComboBox>(ventana(), "cmbVista")->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(rejilla("Grid2")->textMatrix(rejilla("Grid2")->topRow(), 0), QStringLiteral("15:15 "));
    EXPECT_EQ(rejilla("Grid1")->topRow(), 1);
    EXPECT_EQ(rejilla("Grid3")->topRow(), 33);
    EXPECT_FALSE(control<QCheckBox>(ventana(), "chMostrar")->isChecked());
}

// The two small searches hand the chosen name back into the book's lists, as choosing it there
// does: a customer puts the seller back on all, a seller the customer.
TEST_F(frmAgendaTest, BusquedasDevuelvenElNombre)
{
    frmAgenda::Entrar();
    auto* tecnico = control<QComboBox>(ventana(), "cmbTecnico");
    auto* cliente = control<QComboBox>(ventana(), "cmbCliente");
    tecnico->setEditText(QStringLiteral("Luis"));
    click(control<QPushButton>(ventana(), "Command3"));
    frmLocClientes* clientes = frmLocClientes::Abierta();
    ASSERT_TRUE(clientes);
    EXPECT_EQ(clientes->iMision, 12);
    ASSERT_TRUE(clientes->Elegido);
    clientes->Elegido(QStringLiteral("2"), QStringLiteral("Martín Ruiz"));
    EXPECT_EQ(cliente->currentText(), QStringLiteral("Martín Ruiz"));
    EXPECT_EQ(tecnico->currentText(), QString());
    click(control<QPushButton>(ventana(), "Command4"));
    frmLocVendedores* vendedores = frmLocVendedores::Abierta();
    ASSERT_TRUE(vendedores);
    ASSERT_TRUE(vendedores->Devolucion);
    vendedores->Devolucion(QStringLiteral("2"), QStringLiteral("Marta"));
    EXPECT_EQ(tecnico->currentText(), QStringLiteral("Marta"));
    EXPECT_EQ(cliente->currentText(), QString());
    delete clientes;
    delete vendedores;
}
