/*
 * Exercises the seller card: new sellers with password and rights, changes, currency conversion,
 * deletion, keyboard handling and the postal code lookup. The card has two states, new and
 * modifying, told apart by the caption of cmdAdd; Nuevo and Modificar open it in one or the other,
 * and both saving and deleting lead back to the new state with the next free code. Fields are
 * reached by number through caja(), and F6 saves. Saved passwords are tried out through Acceso,
 * the program's own login. Profile, options and exchange rate are globals, so they are set before
 * they matter.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "common/window_driver.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "masters/Vendedores.h"
#include "masters/windows/frmVendedores.h"
#include "platform/messages.h"
#include "shell/Acceso.h"
#include "ventas_fixture.h"

using namespace testing_support;

class frmVendedoresTest : public VentasTest {
protected:
    void SetUp() override
    {
        // Options and profile are globals that an earlier test may have changed.
        Basico::Opciones_Generales.fill(0);
        Basico::Perfil_Actual.clear();
        crea({Esquema::Sentencia_Creacion(*Esquema::Busca(Esquema::Ventas_Actual(), QStringLiteral("Vendedores")))});
        // The postal code table belongs to a second database file, so it is created apart from the
        // sellers.
        crea({Esquema::Sentencia_Creacion(*Esquema::Busca(Esquema::CPostal(), QStringLiteral("CPostal")))},
             QStringLiteral("CPostal.mdb"));
    }
    void TearDown() override
    {
        // The pointer in ficha may not be set if a test stopped early, so the open card is asked
        // for directly.
        if (auto* f = frmVendedores::Abierta())
            delete f;
        flushDeletes();
        Basico::Perfil_Actual.clear();
    }
    // Two ways to find a box: by field number for those that map to a column, by name for the
    // password boxes.
    QLineEdit* caja(int i) { return control<QLineEdit>(ficha, QStringLiteral("txtFields(%1)").arg(i)); }
    QLineEdit* caja(const char* nombre) { return control<QLineEdit>(ficha, QString::fromLatin1(nombre)); }
    QPushButton* boton(const char* nombre) { return control<QPushButton>(ficha, QString::fromLatin1(nombre)); }
    // Counted from 0, and box i stands for character i of the stored profile.
    QCheckBox* permiso(int i) { return control<QCheckBox>(ficha, QStringLiteral("chPermisos(%1)").arg(i)); }
    void guarda() { key(caja(Vendedores::Campo::Dni), Qt::Key_F6); }
    QPointer<frmVendedores> ficha;
};

TEST_F(frmVendedoresTest, AltaConPasswordYEntradaEnElPrograma)
{
    ficha = frmVendedores::Nuevo();
    EXPECT_EQ(ficha->windowTitle(), "Dependientes");
    // With an empty table the first code is 1, shown in three digits.
    EXPECT_EQ(caja(Vendedores::Campo::Codigo)->text(), "001");
    for (int i = 0; i < Vendedores::Num_Permisos; ++i)
        EXPECT_EQ(permiso(i)->checkState(), Qt::Checked) << i;
    EXPECT_EQ(caja("txtPassword")->text(), "");
    EXPECT_EQ(caja("txtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(control<QPushButton>(ficha, "cmdAdd")->text(), "&Aceptar");

    caja(Vendedores::Campo::Nombre)->setText("LUIS");
    caja(Vendedores::Campo::Calle)->setText("Mayor 1");
    caja("txtPassword")->setText("clave1");
    // The second of the eleven rights is taken away, so the second character of the profile saved
    // below is 0: 10111111111.
    permiso(1)->setCheckState(Qt::Unchecked);
    {
        // The repetition must match.
        platform::MessageScript script;
        // This script lives in its own block, so its message does not reach the second one, which
        // has to end with nothing shown.
        script.answer(platform::MsgResult::Ok);
        caja("txtRePassword")->setText("clave2");
        guarda();
        EXPECT_EQ(script.texts(), QStringList{"El password no coincide con su re-introducción."});
        EXPECT_EQ(caja(Vendedores::Campo::Nombre)->text(), "LUIS");
    }
    platform::MessageScript script;
    caja("txtRePassword")->setText("clave1");
    guarda();
    // One row, although F6 was pressed twice: the save with the wrong repetition wrote nothing.
    EXPECT_EQ(filas("SELECT Codigo, Nombre, Calle, Perfil FROM Vendedores"), QStringList{"001|LUIS|Mayor 1|10111111111"});
    // Saved: an empty card with the next code, every right ticked again, no password shown.
    EXPECT_EQ(caja(Vendedores::Campo::Codigo)->text(), "002");
    EXPECT_EQ(caja(Vendedores::Campo::Nombre)->text(), "");
    EXPECT_EQ(caja("txtPassword")->text(), "");
    EXPECT_EQ(permiso(1)->checkState(), Qt::Checked);
    // The password is stored as a hash and opens the program.
    const QString guardada = filas("SELECT Password FROM Vendedores").value(0);
    EXPECT_TRUE(Vendedores::Es_Hash(guardada));
    // Checked through the login and not by comparing hashes, with a wrong password as the
    // counterpart.
    EXPECT_EQ(Acceso::Comprueba_Acceso("LUIS", "clave1").resultado, Acceso::Resultado::Aceptado);
    EXPECT_EQ(Acceso::Comprueba_Acceso("LUIS", "clave2").resultado, Acceso::Resultado::Password_Erroneo);
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(frmVendedoresTest, ModificarSinVerNiPerderLaPassword)
{
    // The two amounts do not convert into each other exactly, and the profile has three characters
    // for eleven rights; both matter below.
    ejecuta({QStringLiteral("INSERT INTO Vendedores (Codigo, Nombre, Calle, Perfil, Password, UCPtas, UCEuros) "
                            "VALUES ('003', 'ANA', 'Sol', '101', '%1', 1000, 6.01)")
                 .arg(Vendedores::Encripta_Password("abc"))});
    Basico::Cambio_Monedas = 166.386;
    platform::MessageScript script;
    ficha = frmVendedores::Modificar("003");
    EXPECT_EQ(caja(Vendedores::Campo::Nombre)->text(), "ANA");
    // Name and code identify the seller, so neither can be edited on an existing one.
    EXPECT_FALSE(caja(Vendedores::Campo::Nombre)->isEnabled());
    EXPECT_FALSE(caja(Vendedores::Campo::Codigo)->isEnabled());
    EXPECT_EQ(control<QPushButton>(ficha, "cmdAdd")->text(), "&Modificar");
    EXPECT_TRUE(boton("Command6")->isHidden());
    EXPECT_FALSE(boton("Command3")->isHidden());
    // The stored password is never put back in the boxes.
    EXPECT_EQ(caja("txtPassword")->text(), "");
    EXPECT_EQ(caja("txtRePassword")->text(), "");
    // Showing converts no amount.
    EXPECT_EQ(caja(Vendedores::Campo::UCPtas)->text(), "1000");
    // Shown with a decimal comma, while the table gives it back with a point.
    EXPECT_EQ(caja(Vendedores::Campo::UCEuros)->text(), "6,01");
    // Profile 101: rights 1 and 3 to 11.
    EXPECT_EQ(permiso(0)->checkState(), Qt::Checked);
    EXPECT_EQ(permiso(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(permiso(2)->checkState(), Qt::Checked);

    caja(Vendedores::Campo::Calle)->setText("Luna");
    click(control<QPushButton>(ficha, "cmdOk"));
    EXPECT_EQ(filas("SELECT Codigo, Nombre, Calle, UCPtas, UCEuros FROM Vendedores"), QStringList{"003|ANA|Luna|1000|6.01"});
    // Both password boxes were empty at saving, which means no change: the old password still
    // opens the program.
    EXPECT_EQ(Acceso::Comprueba_Acceso("ANA", "abc").resultado, Acceso::Resultado::Aceptado);
    // Back in the new state.
    EXPECT_EQ(control<QPushButton>(ficha, "cmdAdd")->text(), "&Aceptar");
    EXPECT_TRUE(caja(Vendedores::Campo::Nombre)->isEnabled());
    // The stored code is 003, so the next proposal is 004 and not the first gap, 001.
    EXPECT_EQ(caja(Vendedores::Campo::Codigo)->text(), "004");
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(frmVendedoresTest, ConversionDeImportes)
{
    Basico::Cambio_Monedas = 166.386;
    ficha = frmVendedores::Nuevo();
    // Setting the text is enough to fill in the other currency: 1000 / 166.386 is 6.0101, shown as
    // 6,01.
    caja(Vendedores::Campo::UCPtas)->setText("1000");
    EXPECT_EQ(caja(Vendedores::Campo::UCEuros)->text(), "6,01");
    // A decimal point is accepted as well as a comma. Pesetas have no decimals and are cut, not
    // rounded: 999.98 gives 999.
    caja(Vendedores::Campo::DeudaEuros)->setText("6.01");
    EXPECT_EQ(caja(Vendedores::Campo::DeudaPtas)->text(), "999");
}

TEST_F(frmVendedoresTest, BorrarPideConfirmacionYDerecho)
{
    ejecuta({"INSERT INTO Vendedores (Codigo, Nombre) VALUES ('001', 'ANA')",
             "INSERT INTO Vendedores (Codigo, Nombre) VALUES ('002', 'LUIS')"});
    ficha = frmVendedores::Modificar("002");
    {
        platform::MessageScript script;
        // The answer No has to leave both sellers in place.
        script.answer(platform::MsgResult::No);
        click(boton("Command3"));
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, "¿ Está seguro de eliminar el presente dependiente ?");
        EXPECT_EQ(script.shown()[0].title, "Atención");
        EXPECT_EQ(filas("SELECT COUNT(*) FROM Vendedores"), QStringList{"2"});
    }
    {
        // Without the administration right the seller stays.
        Basico::Perfil_Actual = Vendedores::Perfil_Restringido;
        platform::MessageScript script;
        // Yes answers the question and Ok closes the refusal, since the right is checked after the
        // confirmation.
        script.answer(platform::MsgResult::Yes).answer(platform::MsgResult::Ok);
        click(boton("Command3"));
        EXPECT_EQ(script.texts().value(1), "No tiene permiso para realizar esta operación.");
        EXPECT_EQ(filas("SELECT COUNT(*) FROM Vendedores"), QStringList{"2"});
        // Restored before the last attempt, which is meant to succeed.
        Basico::Perfil_Actual.clear();
    }
    platform::MessageScript script;
    script.answer(platform::MsgResult::Yes);
    click(boton("Command3"));
    EXPECT_EQ(filas("SELECT Nombre FROM Vendedores"), QStringList{"ANA"});
    // Unlike the supplier card, this one stays open after deleting, blank and ready for a new
    // seller.
    EXPECT_EQ(control<QPushButton>(ficha, "cmdAdd")->text(), "&Aceptar");
    EXPECT_EQ(caja(Vendedores::Campo::Nombre)->text(), "");
    // 001 is the highest code left, so the code just freed is proposed again.
    EXPECT_EQ(caja(Vendedores::Campo::Codigo)->text(), "002");
    EXPECT_FALSE(boton("Command6")->isHidden());
}

TEST_F(frmVendedoresTest, CajasRestaurarYEsc)
{
    ficha = frmVendedores::Nuevo();
    QLineEdit* nombre = caja(Vendedores::Campo::Nombre);
    nombre->setFocus();
    key(nombre, Qt::Key_A, "a");
    // Both kinds of quote are dropped while typing in an ordinary box.
    key(nombre, Qt::Key_Apostrophe, "'");
    key(nombre, Qt::Key_QuoteDbl, "\"");
    EXPECT_EQ(nombre->text(), "a");
    // The password boxes take them.
    key(caja("txtPassword"), Qt::Key_Apostrophe, "'");
    EXPECT_EQ(caja("txtPassword")->text(), "'");
    // Enter moves along name, NIF, street, ... e-mail, notes.
    QApplication::setActiveWindow(ficha);
    // Samples of the Enter order, including the step from e-mail to the notes. The field numbers
    // do not follow that order, so the goals are given by object name.
    const struct {
        int desde;
        const char* hacia;
    } pasos[] = {{Vendedores::Campo::Nombre, "txtFields(1)"}, {Vendedores::Campo::Dni, "txtFields(3)"},
                 {Vendedores::Campo::Fax, "txtFields(11)"}, {Vendedores::Campo::EMail, "txtFields(12)"}};
    for (const auto& p : pasos) {
        // Focus is placed afresh for each step, so one wrong jump does not spoil the following
        // ones.
        caja(p.desde)->setFocus();
        key(caja(p.desde), Qt::Key_Return);
        // A missing focus widget becomes an empty name, which fails the comparison instead of
        // crashing the test.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), p.hacia) << p.desde;
    }
    caja(Vendedores::Campo::Calle)->setText("Mayor");
    click(boton("Command6"));
    EXPECT_EQ(nombre->text(), "");
    EXPECT_EQ(caja(Vendedores::Campo::Calle)->text(), "");
    // Blanking the card leaves the proposed code alone.
    EXPECT_EQ(caja(Vendedores::Campo::Codigo)->text(), "001");
    key(nombre, Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(ficha.isNull());
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Vendedores"), QStringList{"0"});
}

TEST_F(frmVendedoresTest, CodigoPostalAlSalirDeLaCaja)
{
    ejecuta({"INSERT INTO CPostal (Codigo, Población, Provincia) VALUES ('28001', 'Madrid', 'Madrid')"},
            QStringLiteral("CPostal.mdb"));
    ficha = frmVendedores::Nuevo();
    // A known code fills in the town, an unknown one of five digits empties it, and a code of four
    // digits is not looked up, so the town stays.
    const struct {
        const char* codigo;
        const char* poblacion;   // after leaving the box, from "Antes"
    } casos[] = {{"28001", "Madrid"}, {"28999", ""}, {"2800", "Antes"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Put back on each pass, so that a town from the case before cannot pass for an untouched
        // one.
        caja(Vendedores::Campo::Poblacion)->setText("Antes");
        caja(Vendedores::Campo::CPostal)->setText(QString::fromLatin1(c.codigo));
        // setText() does not raise editingFinished, so leaving the box is imitated by raising it
        // here.
        emit caja(Vendedores::Campo::CPostal)->editingFinished();
        EXPECT_EQ(caja(Vendedores::Campo::Poblacion)->text(), QString::fromUtf8(c.poblacion));
    }
}
