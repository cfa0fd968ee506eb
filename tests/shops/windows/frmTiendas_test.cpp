/*
 * Drives the window that edits the list of shops and the shops menu that leads to it and to the
 * transfers. In the shops window, entries, edits and deletions change only the list on screen; the
 * OK button saves it whole, and closing by the other button drops the changes. The menu calls
 * openers kept in one shared place, Aperturas, which the tests fill with functions that record
 * what would be opened. Messages are answered by a script that has to exist before the step that
 * shows them.
 */
#include "shops/windows/frmTiendas.h"
#include "shops/windows/frmMenuTiendas.h"
#include "common/window_driver.h"
#include "documents/windows/frmLoc.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "tiendas_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace testing_support;
using platform::MsgResult;

class frmTiendasTest : public TiendasTest {
protected:
    void TearDown() override
    {
        // The window is deleted before the base fixture is torn down, also when a test stops
        // early.
        if (ventana)
            delete ventana.data();
        flushDeletes();
        TiendasTest::TearDown();
    }
    void abre()
    {
        ventana = frmTiendas::Entrar();
        ASSERT_TRUE(ventana);
    }
    QLineEdit* codigo() { return control<QLineEdit>(ventana, "txtCodigo"); }
    QLineEdit* nombre() { return control<QLineEdit>(ventana, "txtNombre"); }
    QComboBox* actual() { return control<QComboBox>(ventana, "cmbTiendaAct"); }
    platform::Grid* rejilla() { return control<platform::Grid>(ventana, "Grid"); }
    QStringList lista()
    {
        QStringList r;
        // There is no heading row here: row 0 is the first shop.
        for (int i = 0; i < rejilla()->rows(); ++i)
            r << rejilla()->textMatrix(i, 1) + u'|' + rejilla()->textMatrix(i, 2);
        return r;
    }
    // Types a shop and enters it with Enter in the name box.
    void entra(const QString& c, const QString& n)
    {
        codigo()->setText(c);
        nombre()->setText(n);
        key(nombre(), Qt::Key_Return);
    }
    void pulsa(int fila, MsgResult respuesta)
    {
        platform::MessageScript mensajes;
        // The answer is set beforehand because Pulsa_Fila asks the question during the call. Yes
        // deletes the row; No loads it into the boxes for editing.
        mensajes.answer(respuesta);
        ventana->Pulsa_Fila(fila);
        ASSERT_EQ(mensajes.texts(), QStringList {"¿Desea eliminar la tienda seleccionada?"});
        EXPECT_EQ(mensajes.shown()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::Question);
    }

    QPointer<frmTiendas> ventana;
};

TEST_F(frmTiendasTest, CargaYProponeElSiguienteCodigo)
{
    tiendas({{5, "Sur", 0}, {1, "Centro", 0}, {2, "Norte", 1}});
    abre();
    EXPECT_EQ(ventana->windowTitle(), "Gestión de tiendas");
    EXPECT_EQ(lista(), (QStringList {"01|Centro", "02|Norte", "05|Sur"}));
    // The highest code plus one, 5 + 1, padded to two digits; the gaps at 3 and 4 are not filled.
    EXPECT_EQ(codigo()->text(), "06");
    EXPECT_EQ(nombre()->text(), "");
    EXPECT_EQ(actual()->currentText(), "Norte");
    EXPECT_EQ(rejilla()->cols(), 4);
    // Width 0 keeps the fourth column out of sight.
    EXPECT_EQ(rejilla()->colWidth(3), 0);
    EXPECT_EQ(control<QPushButton>(ventana, "Picture3")->toolTip(), "Introducir la línea");
}

TEST_F(frmTiendasTest, TablaVaciaProponeUnoYNoGrabaNada)
{
    abre();
    EXPECT_EQ(codigo()->text(), "01");
    // With no shops there is nothing to choose as this shop.
    EXPECT_EQ(actual()->currentIndex(), -1);
    // Typed but not entered: not saved.
    nombre()->setText("Centro");
    click(control<QPushButton>(ventana, "cmdOk"));
    flushDeletes();
    EXPECT_FALSE(ventana);
    EXPECT_EQ(tablaTiendas(), QStringList());
}

TEST_F(frmTiendasTest, EntradasRechazadasConSuAviso)
{
    tiendas({{3, "Norte", 0}});
    abre();
    struct Caso {
        const char* codigo;
        const char* nombre;
        QString aviso;
    } casos[] = {
        {"3", "Este", "El código introducido ya está en uso"},
        {"07", "NORTE", "El código introducido ya está en uso"},
        {"x", "Este", "El código introducido no es válido, ha de ser numérico"},
    };
    for (const Caso& c : casos) {
        // A new script for each case, so that `texts` holds only the notice of that case.
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        entra(QString::fromUtf8(c.codigo), QString::fromUtf8(c.nombre));
        EXPECT_EQ(mensajes.texts(), QStringList {c.aviso}) << c.codigo;
        EXPECT_EQ(mensajes.shown()[0].title, "Atención");
        EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::Exclamation);
    }
    // None of the three rejected entries reached the list.
    EXPECT_EQ(lista(), QStringList {"03|Norte"});
}

TEST_F(frmTiendasTest, EditaBorraYGraba)
{
    tiendas({{1, "Centro", 1}, {2, "Norte", 0}});
    abre();
    // Enter in the code box goes to the name box.
    codigo()->setFocus();
    key(codigo(), Qt::Key_Return);
    entra("09", "L'Hospitalet");
    EXPECT_EQ(lista(), (QStringList {"01|Centro", "02|Norte", "09|L'Hospitalet"}));
    // The next proposal follows the code just entered: 9 + 1, which needs no padding.
    EXPECT_EQ(codigo()->text(), "10");

    // No to the question: the row is edited; entered again with its own code and name, in place.
    pulsa(1, MsgResult::No);
    // The row being edited is left out of the check for codes and names in use; otherwise "02" and
    // "Norte" would clash with themselves.
    EXPECT_EQ(ventana->Fila_Editada(), 1);
    EXPECT_EQ(codigo()->text(), "02");
    entra("02", "Norte");
    EXPECT_EQ(lista(), (QStringList {"01|Centro", "02|Norte", "09|L'Hospitalet"}));

    // Deleting the highest code keeps the proposal.
    pulsa(2, MsgResult::Yes);
    EXPECT_EQ(lista(), (QStringList {"01|Centro", "02|Norte"}));
    // -1 means that no row is being edited, so the next entry adds a shop instead of replacing
    // one.
    EXPECT_EQ(ventana->Fila_Editada(), -1);
    entra("11", "Sur");
    EXPECT_EQ(codigo()->text(), "12");

    // Renaming this shop keeps it chosen under its new name.
    pulsa(0, MsgResult::No);
    entra("01", "Centro Viejo");
    // The mark is saved by exact name, so the box must follow the new name or no shop would be
    // marked.
    EXPECT_EQ(actual()->currentIndex(), 0);
    click(control<QPushButton>(ventana, "cmdOk"));
    EXPECT_EQ(tablaTiendas(), (QStringList {"1|Centro Viejo|1", "2|Norte|0", "11|Sur|0"}));
}

TEST_F(frmTiendasTest, EligeLaTiendaActual)
{
    tiendas({{1, "Centro", 1}, {2, "Norte", 0}});
    abre();
    actual()->setCurrentIndex(1);
    // Qt emits `activated` only when the user chooses, not on setCurrentIndex, so the test sends
    // it itself.
    emit actual()->activated(1);
    click(control<QPushButton>(ventana, "cmdOk"));
    EXPECT_EQ(tablaTiendas(), (QStringList {"1|Centro|0", "2|Norte|1"}));
}

TEST_F(frmTiendasTest, CerrarDescartaLosCambios)
{
    tiendas({{1, "Centro", 1}});
    abre();
    entra("02", "Norte");
    click(control<QPushButton>(ventana, "Command7"));
    flushDeletes();
    EXPECT_FALSE(ventana);
    // The second shop was in the window's list but never reached the table.
    EXPECT_EQ(tablaTiendas(), QStringList {"1|Centro|1"});
}

TEST_F(frmTiendasTest, UnFalloAlGrabarLoDiceYSigueAbierta)
{
    tiendas({{1, "Centro", 1}});
    abre();
    entra("02", "Norte");
    // Created after the window has read the list, so only the save fails. It aborts on the second
    // row, once "Centro" has been inserted again.
    ejecuta({"CREATE TRIGGER NoNorte BEFORE INSERT ON Tiendas WHEN NEW.Nombre = 'Norte' "
             "BEGIN SELECT RAISE(ABORT, 'no'); END"});
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    click(control<QPushButton>(ventana, "cmdOk"));
    flushDeletes();
    EXPECT_EQ(mensajes.texts(), QStringList {"No se han podido grabar las tiendas. La lista guardada queda como estaba."});
    // The window stays open with the unsaved shop still listed, while the table keeps its old
    // rows.
    ASSERT_TRUE(ventana);
    EXPECT_EQ(lista(), (QStringList {"01|Centro", "02|Norte"}));
    EXPECT_EQ(tablaTiendas(), QStringList {"1|Centro|1"});
}

TEST_F(frmTiendasTest, SinTablaNoSePuedeGrabar)
{
    ejecuta({"DROP TABLE Tiendas"});
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    // The script is already in place because the notice appears while the window opens.
    abre();
    EXPECT_EQ(mensajes.texts(), QStringList {"No se han podido leer las tiendas."});
    // With OK disabled, a list that could not be read is not saved as an empty one.
    EXPECT_FALSE(control<QPushButton>(ventana, "cmdOk")->isEnabled());
}

// The shops menu: the transfers through the openers installed.
class frmMenuTiendasTest : public TiendasTest {
protected:
    void TearDown() override
    {
        if (menu)
            delete menu.data();
        // Opening the shops window closes the menu and no member points to it, so it is looked for
        // among the top-level windows.
        if (frmTiendas* t = findChild())
            delete t;
        flushDeletes();
        // The openers are shared and those set in `abre` capture this fixture; left in place, they
        // would point to a destroyed object in the next test.
        frmMenuTiendas::Aperturas() = {};
        TiendasTest::TearDown();
    }
    static frmTiendas* findChild()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<frmTiendas*>(w))
                return t;
        return nullptr;
    }
    void abre()
    {
        // Set before Entrar, since a menu opened without openers has its transfer buttons
        // disabled.
        frmMenuTiendas::Aperturas().Nuevo = [this](const QString& tipo, int corrector, const QString& titulo) {
            abiertos << QStringLiteral("%1|%2|%3").arg(tipo).arg(corrector).arg(titulo);
        };
        frmMenuTiendas::Aperturas().Localiza = [this](const QString& tipo) { abiertos << tipo; };
        menu = frmMenuTiendas::Entrar();
        ASSERT_TRUE(menu);
    }
    QPushButton* boton(const char* texto)
    {
        for (QPushButton* b : menu->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(texto))
                return b;
        // Fails the test with the caption that was sought, as the null returned would not tell
        // which button is missing.
        ADD_FAILURE() << "no button " << texto;
        return nullptr;
    }

    QPointer<frmMenuTiendas> menu;
    QStringList abiertos;
};

TEST_F(frmMenuTiendasTest, TraspasosYBusquedas)
{
    abre();
    EXPECT_EQ(menu->windowTitle(), "Tiendas");
    // All cases share one menu, so the only one that closes it has to be the last. The number
    // recorded is the sign of the transfer: -1 for goods received, 1 for goods sent.
    struct Caso {
        const char* boton;
        const char* abre;
        bool cierra;
    } casos[] = {
        {"Recibir traspaso", "TraspasoEnt|-1|Traspasos-Entrada", false},
        {"Traspasos realizados", "TraspasoSal", false},
        {"Traspasos recibidos", "TraspasoEnt", false},
        {"Realizar traspaso", "TraspasoSal|1|Traspasos-Salida", true},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(menu);
        // Each case then compares only what its own click opened.
        abiertos.clear();
        click(boton(c.boton));
        flushDeletes();
        EXPECT_EQ(abiertos, QStringList {QString::fromUtf8(c.abre)}) << c.boton;
        EXPECT_EQ(bool(menu), !c.cierra) << c.boton;
    }
}

TEST_F(frmMenuTiendasTest, GestionDeTiendasCierraElMenu)
{
    tiendas({{1, "Centro", 1}});
    abre();
    click(boton("Gestión de tiendas"));
    flushDeletes();
    EXPECT_FALSE(menu);
    ASSERT_TRUE(findChild());
    // The window opened from the menu has read the saved shops.
    EXPECT_EQ(findChild()->Filas(), (std::vector<Tiendas::Tienda> {{"01", "Centro"}}));
}

TEST_F(frmMenuTiendasTest, SinAperturasLosTraspasosQuedanDesactivados)
{
    // Opened without `abre`, so no opener is installed; managing the shops needs none and stays
    // enabled.
    menu = frmMenuTiendas::Entrar();
    for (const char* b : {"Realizar traspaso", "Recibir traspaso", "Traspasos realizados", "Traspasos recibidos"})
        EXPECT_FALSE(boton(b)->isEnabled()) << b;
    EXPECT_TRUE(boton("Gestión de tiendas")->isEnabled());
}

// The search the shops menu opens through main()'s opener: its caption and the transfer's sign.
TEST_F(frmMenuTiendasTest, TraspasosRecibidosAbreSuBusqueda)
{
    abre();
    // Replaces the recording opener with the menu already open; the click uses the new one, so the
    // menu looks the opener up at that moment.
    frmMenuTiendas::Aperturas().Localiza = [](const QString& tipo) { frmLoc::Abre_Tipo(tipo); };
    click(boton("Traspasos recibidos"));
    frmLoc* busqueda = frmLoc::Instancia();
    ASSERT_TRUE(busqueda);
    EXPECT_EQ(busqueda->windowTitle(), "Localización de Traspasos Recibidos");
    EXPECT_EQ(busqueda->Nombre_Form(), "TraspasoEnt");
    // The same sign as for receiving a transfer from the menu.
    EXPECT_EQ(busqueda->Corrector(), -1);
    // The search is not held by the fixture, so the test closes it itself.
    busqueda->close();
    flushDeletes();
}
