/*
 * Runs the document editor together with the labour and repair windows, from opening a document to
 * the rows it leaves in the databases. The editor reaches those windows through a table of hooks,
 * which the fixture fills before a document is opened. Labour lines go to the labour window and
 * come back as a total in the editor, while repair data can set the customer and end up in the
 * document and in the device records. A save stores the document in the year's database and the
 * device in Aparatos.mdb, then shows a new document, so anything needed from the old one must be
 * read first.
 */
#include "documents/lineas_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "dialogs/YesNoMem.h"
#include "documents/windows/frmUniversal.h"
#include "platform/messages.h"
#include "workshop/windows/frmAveria.h"
#include "workshop/windows/frmInsObra.h"

using testing_support::click;
using testing_support::control;

namespace {

// Holds what the tests share: a fixed date, one article, one tax rate, one customer, one labour
// rate and one stored device that belongs to that customer.
class TallerEditorTest : public LineasTest {
protected:
    void SetUp() override
    {
        LineasTest::SetUp();
        // Date and year have to agree: uno() reads the documents back from 2026.mdb.
        platform::Clock::set(QDateTime(QDate(2026, 5, 10), QTime(12, 30)));
        ano(2026);
        // Both hook tables are global. Starting from empty ones keeps a payment hook installed by
        // one test from reaching the next.
        Universal::Ganchos() = Universal::Servicios();
        Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
        // As main() installs them.
        Universal::Ganchos().Datos_Averia = [](const Universal::Datos_Reparacion& d, const QStringList& t) {
            return frmAveria::Entrar(d, t);
        };
        Universal::Ganchos().Mano_Obra = [](const std::vector<Universal::Linea_Obra>& l) { return frmInsObra::Entrar(l); };
        articulo({"A1", "Pieza", 100, 121, 60, 1, "21", {}, 1, {}, {}, 0});
        // The table is emptied first so that the 21 % row is the only rate there is.
        ventas("DELETE FROM Tasas_Imp");
        ventas("INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (21, 5.2, 1, 1)");
        ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('7', 'Talleres Ruiz')");
        ventas("INSERT INTO MObra (ID, Nombre, PVP1Hora, PVP2Hora) VALUES (1, 'Mecánica', 25, 4160)");
        // The device database has to exist before the insert below can use it.
        ASSERT_NE(Basico::Crea_Aparatos(), Basico::Resultado_Creacion::Fallida);
        ejecuta(QStringLiteral("Aparatos.mdb"), "INSERT INTO Aparatos (Cliente, NSerie, Marca) VALUES ('Talleres Ruiz', '1234-BCD', 'Seat')");
    }
    void TearDown() override
    {
        // The flag is cleared before the unload, which has to go through without the closing
        // question: a failed test may leave an unsaved document behind.
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        // The hooks go once the editor is gone, and the base fixture is taken down last, in the
        // reverse order of SetUp.
        Universal::Ganchos() = Universal::Servicios();
        platform::Clock::reset();
        LineasTest::TearDown();
    }
    // Reads a single value from the year's database, where the documents are stored.
    QString uno(const QString& sql) { return leeUno(QStringLiteral("2026.mdb"), sql); }
};

} // namespace

// A repair order: a line of 100.00 at 21 % without tax and 2 hours of labour at 25 with 10 %
// off (45.00): base 145.00, VAT 30.45, total 175.45. The repair data name a stored device, whose
// owner becomes the party; the save keeps the repair columns, the labour row and the device.
TEST_F(TallerEditorTest, OrdenDeReparacion)
{
    Universal::Apertura ap;
    ap.Nombre_Form = QStringLiteral("Reps");
    ASSERT_TRUE(frmUniversal::Abre(ap));
    frmUniversal* w = frmUniversal::Instancia();
    ASSERT_TRUE(w);
    EXPECT_TRUE(control<QPushButton>(w, "Command3")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "Command6")->isHidden());
    // Prices are then taken as being without tax, so the 100 typed below goes whole into the base.
    control<QCheckBox>(w, "chIvaIncluido")->setChecked(false);
    auto* codigo = control<QComboBox>(w, "cmbCodigo");
    // The code box is entered, filled and left as a user would do it. Units, price and rate are
    // set only afterwards, so they are the values that the line is added with.
    testing_support::focusEvent(codigo, QEvent::FocusIn);
    codigo->setEditText(QStringLiteral("A1"));
    testing_support::focusEvent(codigo, QEvent::FocusOut);
    control<QLineEdit>(w, "txtUds")->setText("1");
    control<QLineEdit>(w, "txtPrecio")->setText("100");
    control<QComboBox>(w, "cmbTasa")->setCurrentText("21");
    click(control(w, "Picture3"));

    // Waits for the labour window that the click on Command3 opens. Leaving the name box brings
    // the rate's price of 25; leaving the discount box then gives 2 × 25 × 0.9 = 45.00.
    testing_support::ModalAction obra([](QWidget* d) {
        control<QComboBox>(d, "cmbNombre")->setEditText(QStringLiteral("Mecánica"));
        testing_support::focusEvent(control<QComboBox>(d, "cmbNombre"), QEvent::FocusOut);
        control<QLineEdit>(d, "txtUds")->setText("2");
        control<QLineEdit>(d, "txtDto")->setText("10");
        testing_support::focusEvent(control<QLineEdit>(d, "txtDto"), QEvent::FocusOut);
        EXPECT_EQ(control<QLineEdit>(d, "txtTotal_Linea")->text(), "45.00");
        click(control<QPushButton>(d, "Picture3"));
        click(control<QPushButton>(d, "cmdOk"));
    });
    click(control<QPushButton>(w, "Command3"));
    // Without this check a window that never opened would go unnoticed, since the expectations
    // inside the action would simply not run.
    ASSERT_TRUE(obra.ran());
    EXPECT_EQ(control<QLabel>(w, "lblMObra")->text(), "45.00");
    EXPECT_EQ(control<QLineEdit>(w, "txtBase")->text(), "145.00");
    EXPECT_EQ(control<QLineEdit>(w, "txtImpIva")->text(), "30.45");
    EXPECT_EQ(control<QLineEdit>(w, "txtTotal")->text(), "175.45");

    testing_support::ModalAction averia([](QWidget* d) {
        // The stored device is 1234-BCD, so it must be found without regard to case. The make is
        // not typed here: the "Seat" read back after the save comes from the device record.
        control<QLineEdit>(d, "txtNSerie")->setText("1234-bcd");
        control<QLineEdit>(d, "txtModelo")->setText("Ibiza");
        control<QPlainTextEdit>(d, "txtDescripcion")->setPlainText("Ruido al frenar");
        control<QPlainTextEdit>(d, "txtReparacion")->setPlainText("Pastillas");
        click(control<QPushButton>(d, "cmdOk"));
    });
    click(control<QPushButton>(w, "Command6"));
    ASSERT_TRUE(averia.ran());
    EXPECT_EQ(control<QComboBox>(w, "cmbClientes")->currentText(), "Talleres Ruiz");

    Universal::Resultado_Documento r;
    // The number is taken from the result, because the editor has moved on to a new document by
    // the time the call returns.
    ASSERT_TRUE(w->Aceptar(&r));
    const QString n = QString::number(r.Numero);
    // In SQL a NULL joined to a string makes the whole result NULL, so the two columns expected to
    // be empty are tested with IS NULL and show as 1.
    EXPECT_EQ(uno("SELECT NSerie || '|' || Marca || '|' || Modelo || '|' || Averia || '|' || Reparacion || '|' || "
                  "Cliente || '|' || (Tipo IS NULL) || '|' || (Tecnico IS NULL) FROM GralReps WHERE Numero = " + n),
              "1234-bcd|Seat|Ibiza|Ruido al frenar|Pastillas|Talleres Ruiz|1|1");
    EXPECT_EQ(uno("SELECT Nombre || '|' || Horas || '|' || Precio || '|' || Dto || '|' || Total FROM ObraReps WHERE Numero = " + n),
              "Mecánica|2.0|25.0|10.0|45.0");
    // The count of 1 shows that the stored device was updated, not added a second time; the model
    // it lacked has been filled in.
    EXPECT_EQ(leeUno(QStringLiteral("Aparatos.mdb"),
                     "SELECT COUNT(*) || '|' || Cliente || '|' || Marca || '|' || Modelo FROM Aparatos"),
              "1|Talleres Ruiz|Seat|Ibiza");
    // The new document shown after the save has no labour.
    EXPECT_EQ(control<QLabel>(w, "lblMObra")->text(), "");
    EXPECT_TRUE(Universal::Estado().Lineas_Obra.empty());
}

namespace {

// The offer to print a new document before it is stored, answered No for good in the saves.
const QString kNoImpreso = QStringLiteral("No se han impreso los datos. ¿Desea imprimirlos ahora?");

// A delivery note is collected in the payment window ("Cobro total"), which ends in the editor's
// save: here the save runs at once.
void cobroQueGraba()
{
    // The editor is looked up when the hook runs, not when it is installed, so the hook can be set
    // before a document is open.
    Universal::Ganchos_Grabado().Cobro = [] { frmUniversal::Instancia()->Aceptar(); };
}

// Two hours of "Mecánica" added in the labour window.
void dosHorasDeObra(frmUniversal* w)
{
    // The action must exist before the click that opens the window. No discount is typed, so the
    // line is 2 × 25 = 50.00.
    testing_support::ModalAction obra([](QWidget* d) {
        control<QComboBox>(d, "cmbNombre")->setEditText(QStringLiteral("Mecánica"));
        testing_support::focusEvent(control<QComboBox>(d, "cmbNombre"), QEvent::FocusOut);
        control<QLineEdit>(d, "txtUds")->setText("2");
        testing_support::focusEvent(control<QLineEdit>(d, "txtUds"), QEvent::FocusOut);
        click(control<QPushButton>(d, "Picture3"));
        click(control<QPushButton>(d, "cmdOk"));
    });
    click(control<QPushButton>(w, "Command3"));
    // In a helper a failed ASSERT leaves only the helper; the test that called it goes on.
    ASSERT_TRUE(obra.ran());
}

} // namespace

// A delivery note and a repair order with labour only are documents: accepted and stored with
// their labour row; with neither lines nor labour the save still asks for an article.
TEST_F(TallerEditorTest, SoloManoDeObra)
{
    // The answer is stored under the question's exact text and title. Were either to differ, the
    // question would come up during the saves, where the scripts hold no answer for it.
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(kNoImpreso, QStringLiteral("Atención"), 2));
    cobroQueGraba();
    // The name is also the ending of the tables read below: "Alb" leads to DetAlb, ObraAlb and
    // GralAlb.
    for (const char* tipo : {"Alb", "Reps"}) {
        SCOPED_TRACE(tipo);
        Universal::Apertura ap;
        ap.Nombre_Form = QString::fromLatin1(tipo);
        ASSERT_TRUE(frmUniversal::Abre(ap));
        frmUniversal* w = frmUniversal::Instancia();
        ASSERT_TRUE(w);
        control<QComboBox>(w, "cmbClientes")->setCurrentText(QStringLiteral("Talleres Ruiz"));
        {
            // There is a customer but neither line nor labour yet, so the save stops with a
            // message and the same document goes on.
            platform::MessageScript m;
            m.answer(platform::MsgResult::Ok);
            click(control<QPushButton>(w, "cmdOk"));
            EXPECT_EQ(m.texts(), QStringList{"Se ha de introducir algún artículo."});
        }
        dosHorasDeObra(w);
        EXPECT_EQ(control<QLabel>(w, "lblMObra")->text(), "50.00");
        // Read before the save, because afterwards the box belongs to the next document.
        const QString numero = control<QLineEdit>(w, "txtNumero")->text();
        {
            platform::MessageScript m;   // nothing is told
            click(control<QPushButton>(w, "cmdOk"));
        }
        // No article rows are expected: the labour row and the general row make up the document.
        EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Det%1 WHERE Numero = %2").arg(QLatin1String(tipo), numero)), "0");
        EXPECT_EQ(uno(QStringLiteral("SELECT Nombre || '|' || Horas || '|' || Total FROM Obra%1 WHERE Numero = %2")
                          .arg(QLatin1String(tipo), numero)),
                  "Mecánica|2.0|50.0");
        EXPECT_EQ(uno(QStringLiteral("SELECT Cliente FROM Gral%1 WHERE Numero = %2").arg(QLatin1String(tipo), numero)),
                  "Talleres Ruiz");
        // The next one, labour only and not saved, is not closed unasked.
        dosHorasDeObra(w);
        {
            platform::MessageScript m;
            m.answer(platform::MsgResult::No);
            w->close();
            EXPECT_EQ(m.texts(), QStringList{"¿Está seguro de cerrar esta ventana?"});
        }
        // The answer No must leave the same window open. The flag is then cleared and the editor
        // unloaded, so that the next type starts with a window of its own.
        ASSERT_EQ(frmUniversal::Instancia(), w);
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
    }
}

// Repair data typed before the customer is chosen are kept: the customer typed in the party box
// afterwards, a line, and the save stores both.
TEST_F(TallerEditorTest, DatosDeAveriaAntesDelCliente)
{
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(kNoImpreso, QStringLiteral("Atención"), 2));
    cobroQueGraba();
    Universal::Apertura ap;
    ap.Nombre_Form = QStringLiteral("Alb");
    ASSERT_TRUE(frmUniversal::Abre(ap));
    frmUniversal* w = frmUniversal::Instancia();
    ASSERT_TRUE(w);
    // SN-77 is not among the stored devices, so there is no owner to take as the customer, and the
    // party box is still blank after the window closes.
    testing_support::ModalAction averia([](QWidget* d) {
        control<QLineEdit>(d, "txtNSerie")->setText("SN-77");
        control<QComboBox>(d, "txtMarca")->setEditText("Bosch");
        control<QPlainTextEdit>(d, "txtDescripcion")->setPlainText("No enciende");
        control<QPlainTextEdit>(d, "txtReparacion")->setPlainText("Fuente nueva");
        control<QComboBox>(d, "cmbTecnico")->setEditText("Pepe");
        click(control<QPushButton>(d, "cmdOk"));
    });
    click(control<QPushButton>(w, "Command6"));
    ASSERT_TRUE(averia.ran());
    EXPECT_EQ(control<QComboBox>(w, "cmbClientes")->currentText(), "");

    auto* cliente = control<QComboBox>(w, "cmbClientes");
    // The focus events go to the combo's inner line edit, the widget that has the focus while a
    // customer is being typed.
    testing_support::focusEvent(cliente->lineEdit(), QEvent::FocusIn);
    cliente->setEditText(QStringLiteral("Talleres Ruiz"));
    testing_support::focusEvent(cliente->lineEdit(), QEvent::FocusOut);
    auto* codigo = control<QComboBox>(w, "cmbCodigo");
    testing_support::focusEvent(codigo, QEvent::FocusIn);
    codigo->setEditText(QStringLiteral("A1"));
    testing_support::focusEvent(codigo, QEvent::FocusOut);
    // Only the code was typed: leaving the code box has to supply enough for the line to be added.
    click(control(w, "Picture3"));
    const QString numero = control<QLineEdit>(w, "txtNumero")->text();
    {
        platform::MessageScript m;   // nothing is told
        click(control<QPushButton>(w, "cmdOk"));
    }
    // Choosing the customer afterwards must not clear what the repair window returned, so all five
    // typed values are read back next to the customer.
    EXPECT_EQ(uno("SELECT Cliente || '|' || NSerie || '|' || Marca || '|' || Averia || '|' || Reparacion || '|' || "
                  "Tecnico FROM GralAlb WHERE Numero = " + numero),
              "Talleres Ruiz|SN-77|Bosch|No enciende|Fuente nueva|Pepe");
    // The device is new and is stored under the customer who was chosen after its data had been
    // typed.
    EXPECT_EQ(leeUno(QStringLiteral("Aparatos.mdb"), "SELECT Cliente || '|' || Marca FROM Aparatos WHERE NSerie = 'SN-77'"),
              "Talleres Ruiz|Bosch");
}
