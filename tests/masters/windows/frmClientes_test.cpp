/*
 * Covers the full customer card from opening to the stored row: creating, changing and deleting,
 * the checks with their messages, custom fields, loyalty points, discount and price levels,
 * photos, postal codes and the windows opened from the card. The card and the customer search are
 * reached through their Abierta functions, so tests ask for the open card each time instead of
 * keeping a pointer. A test prepares settings files, tables and scripted answers first, opens the
 * card with Entrar, types and saves, and then compares database rows. Windows still open are
 * deleted, and deferred deletes run, before the next round.
 */
#include <QComboBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "common/window_driver.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/globales.h"
#include "masters/ConfClientes.h"
#include "masters/AsistRec.h"
#include "masters/Fidelizacion.h"
#include "masters/asistrec_fixture.h"
#include "masters/clientes_fixture.h"
#include "masters/windows/frmClientes.h"
#include "masters/windows/frmConfClientes.h"
#include "masters/windows/frmLocClientes.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "platform/windows/Grid.h"

using namespace testing_support;

namespace {

// Sets the option for typed customer codes and an empty profile before each test, and removes the
// card and the search afterwards if they are still open.
class frmClientesTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        // The settings are loaded first, so that saving them again changes this one element and
        // keeps the rest.
        ConfGral::Lee_Conf_Gral();
        for (auto& e : ConfGral::Elementos_Conf_Gral())
            if (e.Num_Pestana == 2 && e.Num_Elemento == 2)
                e.Valor = QStringLiteral("1");   // customer codes typed on the card
        ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
        Basico::Perfil_Actual.clear();
    }
    void TearDown() override
    {
        // Some tests end with the card closed by its own save and others with it open, hence the
        // check before deleting.
        if (frmClientes::Abierta())
            delete frmClientes::Abierta();
        if (frmLocClientes::Abierta())
            delete frmLocClientes::Abierta();
        flushDeletes();
        Basico::Perfil_Actual.clear();
    }
    // Gives null when no card is open. It is asked anew at each use, because a save or a delete
    // may close the card.
    static frmClientes* ficha() { return frmClientes::Abierta(); }
    static QLineEdit* caja(const char* nombre) { return control<QLineEdit>(ficha(), nombre); }
    static void escribe(const char* nombre, const QString& texto) { caja(nombre)->setText(texto); }
    static QStringList codigosDe(frmLocClientes* b)
    {
        auto* grid = control<platform::Grid>(b, "Grid");
        QStringList r;
        // Row 0 of the search grid is the heading, so customers start at row 1; column 1 holds the
        // code.
        for (int f = 1; f < grid->rows(); ++f)
            r << grid->textMatrix(f, 1);
        return r;
    }
};

TEST_F(frmClientesTest, CreaBuscaCambiaYBorraDesdeLaFicha)
{
    frmClientes::Entrar("");
    ASSERT_TRUE(ficha());
    EXPECT_EQ(ficha()->windowTitle(), "Clientes");
    // A new card comes with the next free code already in its box.
    EXPECT_EQ(caja("txtCodigo")->text(), "121");
    // The delete button makes no sense before the customer is stored. isVisibleTo ignores whether
    // the card itself is on screen and looks only at what is hidden inside it.
    EXPECT_FALSE(control<QPushButton>(ficha(), "Command3")->isVisibleTo(ficha()));
    escribe("txtNombre", "Nueva Tienda SL");
    escribe("txtNif", "B99887766");
    escribe("txtTfno1", "958765432");
    escribe("txtPoblacion", "Loja");
    escribe("txtFAlta(0)", "02/01/2025");
    control<QPlainTextEdit>(ficha(), "txtObservaciones")->setPlainText("Buen cliente");
    click(control<QPushButton>(ficha(), "cmdOk"));
    // A new customer leaves the card open, blank, for the next.
    EXPECT_EQ(caja("txtNombre")->text(), "");
    EXPECT_EQ(caja("txtCodigo")->text(), "122");
    // The date typed as 02/01/2025, day first, is stored as 20250102.
    EXPECT_EQ(filas("SELECT Codigo, Nombre, Dni, Tfno1, Población, FAlta, Observaciones FROM Clientes WHERE Codigo = '121'"),
              QStringList{"121|Nueva Tienda SL|B99887766|958765432|Loja|20250102|Buen cliente"});

    // Found by name, code, tax id and phone.
    frmLocClientes* busca = frmLocClientes::Abre(0);
    struct Caso {
        const char* caja;
        const char* texto;
        QStringList codigos;
    };
    // The texts are fragments, found anywhere in the field and in any case: "tienda" in "Nueva
    // Tienda SL", "765" in 958765432. The last case finds a customer of the fixture, to show that
    // the results change with the text.
    const Caso casos[] = {
        {"cmbNombre", "tienda", {"121"}},
        {"txtCodigo", "121", {"121"}},
        {"txtNif", "99887", {"121"}},
        {"txtTelefono", "765", {"121"}},
        {"txtTelefono", "600111", {"1"}},
    };
    for (const Caso& c : casos) {
        // Boxes are emptied before each case, so that one criterion at a time is tested.
        busca->Pon_Nombre(QString());
        for (const char* n : {"txtCodigo", "txtNif", "txtTelefono"})
            control<QLineEdit>(busca, n)->clear();
        if (QString::fromLatin1(c.caja) == "cmbNombre")
            busca->Pon_Nombre(QString::fromUtf8(c.texto));
        else
            control<QLineEdit>(busca, c.caja)->setText(QString::fromUtf8(c.texto));
        click(control<QPushButton>(busca, "Command1"));
        EXPECT_EQ(codigosDe(busca), c.codigos) << c.caja;
    }
    // Consulting a row opens its card on it.
    control<QLineEdit>(busca, "txtTelefono")->clear();
    control<QComboBox>(busca, "cmbNombre")->setEditText("tienda");
    click(control<QPushButton>(busca, "Command1"));
    control<platform::Grid>(busca, "Grid")->setRow(1);
    EXPECT_FALSE(control<QPushButton>(busca, "Command4")->isVisibleTo(busca));
    click(control<QPushButton>(busca, "cmdConsultar"));
    EXPECT_EQ(caja("txtNombre")->text(), "Nueva Tienda SL");
    EXPECT_EQ(caja("txtFAlta(0)")->text(), "02/01/2025");
    EXPECT_TRUE(control<QPushButton>(ficha(), "Command3")->isVisibleTo(ficha()));

    // Changed: the card closes and the open search shows the new name.
    escribe("txtNombre", "Nueva Tienda Loja SL");
    escribe("txtMovil", "611222333");
    key(caja("txtNombre"), Qt::Key_F6);
    // The card closes with a deferred delete, so Abierta is only checked after it has run.
    flushDeletes();
    EXPECT_FALSE(ficha());
    EXPECT_EQ(filas("SELECT Nombre, Movil FROM Clientes WHERE Codigo = '121'"), QStringList{"Nueva Tienda Loja SL|611222333"});
    // The search button is not pressed again here: saving the card refreshed the open search,
    // whose text "tienda" still matches the new name.
    EXPECT_EQ(codigosDe(busca), QStringList{"121"});

    // Deleted after the question; No first keeps it.
    frmClientes::Entrar("121");
    {
        platform::MessageScript guion;
        // Answers are used in order, one per question: the first click gets No and the second Yes.
        guion.answer(platform::MsgResult::No).answer(platform::MsgResult::Yes);
        click(control<QPushButton>(ficha(), "Command3"));
        EXPECT_EQ(filas("SELECT COUNT(*) FROM Clientes WHERE Codigo = '121'"), QStringList{"1"});
        click(control<QPushButton>(ficha(), "Command3"));
        EXPECT_EQ(guion.texts(), (QStringList{"¿ Está seguro de eliminar el presente cliente ?",
                                              "¿ Está seguro de eliminar el presente cliente ?"}));
    }
    flushDeletes();
    EXPECT_FALSE(ficha());
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Clientes WHERE Codigo = '121'"), QStringList{"0"});
    // The open search drops the deleted customer by itself too.
    EXPECT_TRUE(codigosDe(busca).isEmpty());
}

TEST_F(frmClientesTest, ComprobacionesConSusMensajes)
{
    frmClientes::Entrar("");
    struct Caso {
        const char* codigo;
        const char* nombre;
        const char* mensaje;
        const char* foco;
    };
    // Each case breaks one rule and keeps the other values valid, so the message shows which check
    // acted. Code 2 belongs to a stored customer.
    const Caso casos[] = {
        {"", "Uno", "No se puede dejar el código en blanco.", "txtCodigo"},
        {"50", "", "No se puede dejar el nombre en blanco.", "txtNombre"},
        {"2", "Uno", "Ya existe otro cliente con dicho código.", "txtCodigo"},
    };
    for (const Caso& c : casos) {
        // The same card serves all the cases, since a refused save leaves it open.
        escribe("txtCodigo", QString::fromUtf8(c.codigo));
        escribe("txtNombre", QString::fromUtf8(c.nombre));
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(ficha(), "cmdOk"));
        // Asserted, because reading the first message of an empty list would end the whole run.
        ASSERT_EQ(guion.shown().size(), 1u);
        EXPECT_EQ(guion.shown()[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(guion.shown()[0].title, "Atención");
        // OK must be usable again after a refusal, or the user could not correct the field and
        // retry.
        EXPECT_TRUE(control<QPushButton>(ficha(), "cmdOk")->isEnabled());
    }
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Clientes"), QStringList{"3"});
}

TEST_F(frmClientesTest, SinElDerechoDeClientesNoSeCrea)
{
    Basico::Perfil_Actual = QStringLiteral("11111011111");
    frmClientes::Entrar("");
    // The card can be opened and filled in without the right; the refusal comes on saving.
    escribe("txtNombre", "Intruso");
    platform::MessageScript guion;
    guion.answer(platform::MsgResult::Ok);
    click(control<QPushButton>(ficha(), "cmdOk"));
    EXPECT_EQ(guion.texts(), QStringList{"No tiene permiso para realizar esta operación."});
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Clientes WHERE Nombre = 'Intruso'"), QStringList{"0"});
}

// The points box holds a balance from 0: a negative one is refused with its message.
TEST_F(frmClientesTest, PuntosDeFidelizacionDesdeCero)
{
    // The loyalty scheme is set up before the card opens, as the points box belongs to it.
    ASSERT_TRUE(Fidelizacion::Graba_Fidelizacion({"5", "30", true, true}));
    // The starting balance of 4 differs from the accepted values, so a refused save that wrote
    // something would show.
    ejecuta({"UPDATE Clientes SET Fidelizacion = 4 WHERE Codigo = '1'"});
    const struct {
        const char* texto;
        const char* guardado;   // nullptr: refused
    } casos[] = {{"-3", nullptr}, {"1000000", nullptr}, {"2,5", "2.5"}, {"0", "0"}};
    // -3 is below the range and 1000000 just above it; "2,5" is stored as 2.5, and 0 is a valid
    // balance.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        frmClientes::Entrar("1");
        escribe("txtFidelizacion", QString::fromLatin1(c.texto));
        platform::MessageScript guion;
        if (!c.guardado)
            guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(ficha(), "cmdOk"));
        if (c.guardado) {
            EXPECT_TRUE(guion.texts().isEmpty());
            EXPECT_EQ(filas("SELECT Fidelizacion FROM Clientes WHERE Codigo = '1'"), QStringList{c.guardado});
        } else {
            EXPECT_EQ(guion.texts(), QStringList{"«Puntos Fidelización» ha de estar entre 0 y 999.999,99."});
            EXPECT_EQ(filas("SELECT Fidelizacion FROM Clientes WHERE Codigo = '1'"), QStringList{"4"});
        }
        if (frmClientes::Abierta())
            delete frmClientes::Abierta();
        flushDeletes();
    }
}

TEST_F(frmClientesTest, CamposPersonalizadosYFidelizacion)
{
    // The first name has a comma in it, to check that the settings keep it as part of the name.
    // The second field is a date.
    ASSERT_TRUE(ConfClientes::Graba_Campos({{"Color, preferido", false, false, ""}, {"Cumpleaños", true, true, "3"}}));
    ASSERT_TRUE(ConfClientes::Crea_Tabla());
    ASSERT_TRUE(Fidelizacion::Graba_Fidelizacion({"2,5", "30", true, true}));
    frmClientes::Entrar("1");
    click(control<QPushButton>(ficha(), "lblPestana(1)"));
    EXPECT_TRUE(control<QLineEdit>(ficha(), "txtFidelizacion")->isVisibleTo(ficha()));
    EXPECT_TRUE(control<QPushButton>(ficha(), "lblPestana(2)")->isVisibleTo(ficha()));
    EXPECT_EQ(control<QLabel>(ficha(), "Label4(0)")->text(), "Color, preferido:");
    EXPECT_EQ(control<QLabel>(ficha(), "Label4(1)")->text(), "Cumpleaños:");
    // Two fields are defined, so the third position has no box on the card.
    EXPECT_FALSE(control<QLineEdit>(ficha(), "txtPersonalizable(2)")->isVisibleTo(ficha()));
    click(control<QPushButton>(ficha(), "lblPestana(2)"));
    // This button belongs to date fields, so the plain text field at position 0 has none.
    EXPECT_FALSE(control<QPushButton>(ficha(), "Picture5(0)")->isVisibleTo(ficha()));
    EXPECT_TRUE(control<QPushButton>(ficha(), "Picture5(1)")->isVisibleTo(ficha()));
    escribe("txtPersonalizable(0)", "rojo 'vivo'");
    // Well formed but not a real date, as February has no 31st.
    escribe("txtPersonalizable(1)", "31/02/2025");
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(ficha(), "cmdOk"));
        EXPECT_EQ(guion.texts(), QStringList{"El campo Cumpleaños no es una fecha válida."});
    }
    // One bad field stops the whole save: the valid text of the first field is not written either.
    EXPECT_TRUE(filas("SELECT * FROM ConfClientes").isEmpty());
    escribe("txtPersonalizable(1)", "07/03/2025");
    click(control<QPushButton>(ficha(), "cmdOk"));
    // Single quotes in a custom value are stored as backquotes, and the date as year, month and
    // day.
    EXPECT_EQ(filas("SELECT Cliente, Indice, Valor FROM ConfClientes ORDER BY Indice"),
              (QStringList{"1|0|rojo `vivo`", "1|1|20250307"}));
    frmClientes::Entrar("1");
    EXPECT_EQ(caja("txtPersonalizable(1)")->text(), "07/03/2025");
}

// A field's name emptied in the settings window, after values were stored at every position:
// that position is left empty (no box on the card, its values kept), every other field keeps
// its position, name, kind and values, and the card shows and saves them where they are.
TEST_F(frmClientesTest, CampoVaciadoConservaLasPosiciones)
{
    const QStringList nombres{"Color", "Cumple", "Talla", "Zona"};
    const QStringList valores{"Rojo", "25/12/2026", "L", "Norte"};
    const QStringList guardados{"1|0|Rojo", "1|1|20261225", "1|2|L", "1|3|Norte"};
    // Empties the first field, the date field and the last one in turn; the last is special
    // because no later field holds its position.
    for (int vaciado : {0, 1, 3}) {
        SCOPED_TRACE(vaciado);
        // Values left by the previous round would mix with the ones typed in this one. The table
        // does not exist before the first round.
        if (abre()->tableExists("ConfClientes"))
            ASSERT_TRUE(abre()->execute("DELETE FROM ConfClientes"));
        // The four fields as the settings window saves them, "Cumple" a date.
        frmConfClientes* conf = frmConfClientes::Entrar();
        auto* combo = control<QComboBox>(conf, "Combo1");
        combo->setCurrentIndex(4);
        // setCurrentIndex does not emit activated, the signal of a choice made by the user, so the
        // four rows are asked for directly.
        conf->Numero_Campos(4);
        for (int k = 0; k < 4; ++k)
            control<QLineEdit>(conf, QStringLiteral("Text1(%1)").arg(k))->setText(nombres[k]);
        // A click toggles the box, and from the second round on the saved settings already have it
        // ticked.
        if (!control<QCheckBox>(conf, "Check1(1)")->isChecked())
            click(control<QCheckBox>(conf, "Check1(1)"));
        click(control<QPushButton>(conf, "cmdOk"));
        flushDeletes();
        // Ana's values typed on her card.
        frmClientes::Entrar("1");
        for (int k = 0; k < 4; ++k)
            escribe(QStringLiteral("txtPersonalizable(%1)").arg(k).toLatin1().constData(), valores[k]);
        click(control<QPushButton>(ficha(), "cmdOk"));
        ASSERT_EQ(filas("SELECT Cliente, Indice, Valor FROM ConfClientes ORDER BY Indice"), guardados);
        if (ficha())
            delete ficha();
        flushDeletes();

        // One name emptied and saved.
        conf = frmConfClientes::Entrar();
        control<QLineEdit>(conf, QStringLiteral("Text1(%1)").arg(vaciado))->clear();
        click(control<QPushButton>(conf, "cmdOk"));
        flushDeletes();
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            // The emptied position stays in the list with an empty name; removing it would shift
            // the later fields onto values that are not theirs.
            EXPECT_EQ(ConfClientes::Lee_Campos()[size_t(k)].nombre, k == vaciado ? QString() : nombres[k]);
            // (an emptied date field keeps its kind: its stored dates read right if it is named again)
            EXPECT_EQ(ConfClientes::EsCampoFecha(k), k == 1);
        }
        // The count is of named fields, so it is 3 whichever position was emptied.
        EXPECT_EQ(ConfClientes::NumCamposPersonalizables(), 3);
        // Opened again: each row at its position, the emptied one empty.
        conf = frmConfClientes::Entrar();
        // The number of rows goes up to the last named field: with position 3 emptied it drops to
        // 3, while emptying 0 or 1 leaves 4, since later fields still need their places.
        EXPECT_EQ(control<QComboBox>(conf, "Combo1")->currentText(), vaciado == 3 ? "3" : "4");
        // With the last position emptied its row is no longer offered, so it is not read.
        for (int k = 0; k < 4; ++k)
            if (k != vaciado || vaciado != 3)
                EXPECT_EQ(control<QLineEdit>(conf, QStringLiteral("Text1(%1)").arg(k))->text(), k == vaciado ? QString() : nombres[k]);
        // Closed without saving; this opening was just to read the rows.
        delete conf;
        flushDeletes();

        // The card: no box at the emptied position, the others with their values.
        frmClientes::Entrar("1");
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const QString n = QString::number(k);
            // isHidden looks at the box's own state, so it does not matter which tab is in front.
            EXPECT_EQ(caja(("txtPersonalizable(" + n + ")").toLatin1().constData())->isHidden(), k == vaciado);
            if (k == vaciado)
                continue;
            EXPECT_EQ(control<QLabel>(ficha(), "Label4(" + n + ")")->text(), nombres[k] + ':');
            EXPECT_EQ(caja(("txtPersonalizable(" + n + ")").toLatin1().constData())->text(), valores[k]);
        }
        // Saved with another field changed: no message, the emptied position's value kept.
        const int otro = vaciado == 0 ? 2 : 0;
        escribe(("txtPersonalizable(" + QString::number(otro) + ")").toLatin1().constData(), "Verde");
        {
            platform::MessageScript guion;
            click(control<QPushButton>(ficha(), "cmdOk"));
            EXPECT_EQ(guion.texts(), QStringList());
        }
        // One row changes and the rest must match exactly, including the row of the emptied
        // position, which has no box to be saved from. With position 0 emptied, the changed row is
        // "1|2|Verde".
        QStringList esperados = guardados;
        esperados[otro] = QStringLiteral("1|%1|Verde").arg(otro);
        EXPECT_EQ(filas("SELECT Cliente, Indice, Valor FROM ConfClientes ORDER BY Indice"), esperados);
        if (ficha())
            delete ficha();
        flushDeletes();
    }
}

// The card open while another till gives the first custom field "azul": the card's save keeps
// it, and a custom value changed at both is refused naming its field.
TEST_F(frmClientesTest, CamposPersonalizadosCambiadosEnOtroPuesto)
{
    ASSERT_TRUE(ConfClientes::Graba_Campos({{"Color", false, false, ""}, {"Talla", false, false, ""}}));
    ASSERT_TRUE(ConfClientes::Crea_Tabla());
    // The card changes an unrelated field, then another custom field, then the very field the
    // other till changed; only the last is a conflict.
    struct Caso {
        const char* caja;   // the box the card changes
        const char* texto;
        QStringList mensajes;
        QStringList guardados;
    } casos[] = {
        {"txtTfno1", "958000000", {}, {"1|0|azul"}},
        {"txtPersonalizable(1)", "L", {}, {"1|0|azul", "1|1|L"}},
        {"txtPersonalizable(0)",
         "verde",
         {"«Color» ha cambiado en otro puesto desde que abrió la ficha (ahora «azul»): no se ha guardado. Vuelva a abrirla."},
         {"1|0|azul"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja);
        // (no custom values to start with)
        ASSERT_FALSE(Clientes::Graba_Cliente(*Clientes::Lee_Cliente("1"), "1"));
        // The card is opened before the other till's save below, so it holds values read when
        // "azul" was not there yet.
        frmClientes::Entrar("1");
        ASSERT_TRUE(ficha());
        const auto leido = Clientes::Lee_Ficha("1");
        ASSERT_TRUE(leido);
        // Plays the other till: it saves from its own fresh reading, with "azul" at position 0.
        // Graba_Cliente gives back something only when the save is refused, hence ASSERT_FALSE for
        // success.
        ASSERT_FALSE(Clientes::Graba_Cliente(*leido, "1", true, *leido->fotos, {{0, "azul"}}, leido));
        escribe(c.caja, QString::fromUtf8(c.texto));
        platform::MessageScript guion;
        for (int i = 0; i < c.mensajes.size(); ++i)
            guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(ficha(), "cmdOk"));
        EXPECT_EQ(guion.texts(), c.mensajes);
        // On a conflict the other till's "azul" stays and "verde" is not written.
        EXPECT_EQ(filas("SELECT Cliente, Indice, Valor FROM ConfClientes ORDER BY Indice"), c.guardados);
        if (ficha())
            delete ficha();
        flushDeletes();
    }
}

// The card's fields count whichever tab shows: saving a stored customer from the first tab
// keeps the custom values of the third, and a new customer saved from the second tab keeps the
// code typed on the first.
TEST_F(frmClientesTest, CamposDeOtraPestanaSeGuardan)
{
    ASSERT_TRUE(ConfClientes::Graba_Campos({{"Color", false, false, ""}, {"Cumpleaños", true, true, "3"}}));
    ASSERT_TRUE(ConfClientes::Crea_Tabla());
    frmClientes::Entrar("1");
    click(control<QPushButton>(ficha(), "lblPestana(2)"));
    escribe("txtPersonalizable(0)", "rojo");
    escribe("txtPersonalizable(1)", "07/03/2025");
    click(control<QPushButton>(ficha(), "cmdOk"));
    flushDeletes();
    const QStringList guardados{"1|0|rojo", "1|1|20250307"};
    // Asserted, since the second save below is compared with these same rows.
    ASSERT_EQ(filas("SELECT Cliente, Indice, Valor FROM ConfClientes ORDER BY Indice"), guardados);

    frmClientes::Entrar("1");
    // The tab is not changed here, so the custom boxes are filled from the database but never
    // shown before the save.
    escribe("txtMovil", "611000111");
    click(control<QPushButton>(ficha(), "cmdOk"));
    flushDeletes();
    EXPECT_EQ(filas("SELECT Movil FROM Clientes WHERE Codigo = '1'"), QStringList{"611000111"});
    EXPECT_EQ(filas("SELECT Cliente, Indice, Valor FROM ConfClientes ORDER BY Indice"), guardados);

    frmClientes::Entrar("");
    escribe("txtCodigo", "700");
    escribe("txtNombre", "Ferretería Alhama");
    // The save is made with the code's tab hidden. A card that skipped hidden boxes would lose the
    // typed 700 and use a proposed code.
    click(control<QPushButton>(ficha(), "lblPestana(1)"));
    click(control<QPushButton>(ficha(), "cmdOk"));
    EXPECT_EQ(filas("SELECT Codigo FROM Clientes WHERE Nombre = 'Ferretería Alhama'"), QStringList{"700"});
}

// The discount box reads a decimal comma; text that is no number, or a percentage outside 0-100
// (150 % gave a sale below zero), is refused with its message.
TEST_F(frmClientesTest, DescuentoTecleado)
{
    const QString noNumero = QStringLiteral("«Descuento» no es un número válido. Escriba solo cifras, con coma decimal si "
                                            "hace falta (por ejemplo, 1,10).");
    const QString rango = QStringLiteral("«Descuento» ha de ser un porcentaje de 0 a 100.");
    // "1.234,56" is read as a number, 1234.56, and so is refused for its range and not as text. An
    // empty box counts as 0, and 100 is still accepted.
    const struct {
        const char* texto;
        const char* guardado;   // nullptr: refused with `mensaje`, nothing stored
        const QString mensaje;
    } casos[] = {{"2,5", "2.5", {}},          {"1.10", "1.1", {}},         {"100", "100", {}},
                 {"abc", nullptr, noNumero}, {"", "0", {}},               {"150", nullptr, rango},
                 {"1.234,56", nullptr, rango}, {"-5", nullptr, rango}, {"100,5", nullptr, rango}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Reset to 7 for each case, a value none of them stores, so that an unwanted write or a
        // missing one is seen.
        ejecuta({"UPDATE Clientes SET Descuento = 7 WHERE Codigo = '1'"});
        frmClientes::Entrar("1");
        escribe("txtDto", QString::fromUtf8(c.texto));
        platform::MessageScript guion;
        if (!c.guardado)
            guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(ficha(), "cmdOk"));
        if (c.guardado) {
            EXPECT_TRUE(guion.texts().isEmpty());
            EXPECT_EQ(filas("SELECT Descuento FROM Clientes WHERE Codigo = '1'"), QStringList{c.guardado});
        } else {
            EXPECT_EQ(guion.texts(), QStringList{c.mensaje});
            EXPECT_EQ(filas("SELECT Descuento FROM Clientes WHERE Codigo = '1'"), QStringList{"7"});
        }
        if (frmClientes::Abierta())
            delete frmClientes::Abierta();
        flushDeletes();
    }
}

TEST_F(frmClientesTest, FotosPaginadas)
{
    frmClientes::Entrar("1");
    // The paths point to no file: paging and notes have to work without the pictures.
    for (int i = 1; i <= 4; ++i)
        ficha()->Gestiona_Foto(QStringLiteral("/no/esta/%1.jpg").arg(i));
    // A page shows three photos, and adding one moves the view to the end, so after four it shows
    // 2 to 4.
    EXPECT_EQ(control<QLabel>(ficha(), "Label2(0)")->text(), "2 a 4 de 4 imágenes.");
    click(control<QPushButton>(ficha(), "lblPestana(1)"));
    // At the end of the list only the arrow that goes back is offered.
    EXPECT_TRUE(control<QPushButton>(ficha(), "cmdFlecha(0)")->isVisibleTo(ficha()));
    EXPECT_FALSE(control<QPushButton>(ficha(), "cmdFlecha(1)")->isVisibleTo(ficha()));
    // Boxes are numbered within the page: box 2 on a page starting at photo 2 is photo 4.
    EXPECT_EQ(caja("txtAnotacion(2)")->text(), "Anotación de imagen 4");
    // The arrow moves one photo, not a whole page: from 2-4 to 1-3.
    click(control<QPushButton>(ficha(), "cmdFlecha(0)"));
    EXPECT_EQ(control<QLabel>(ficha(), "Label2(0)")->text(), "1 a 3 de 4 imágenes.");
    // Position 0 of the page now holds photo 1, so that is the one removed.
    ficha()->Selecciona_Foto(0);
    ficha()->Quita_Foto();
    EXPECT_EQ(control<QLabel>(ficha(), "Label2(0)")->text(), "1 a 3 de 3 imágenes.");
    // The remaining photos move up, and each keeps its own note: the first box now shows the note
    // of photo 2.
    EXPECT_EQ(caja("txtAnotacion(0)")->text(), "Anotación de imagen 2");
}

} // namespace

namespace {

TEST_F(frmClientesTest, CodigoPostalOrdenDeEnterYNotaDeSincronizacion)
{
    {
        // The block closes this connection before the card uses the same file. Loja is stored with
        // a Null province.
        auto db = platform::Database::create(m_carpeta.file("CPostal.mdb"));
        ASSERT_TRUE(db);
        ASSERT_TRUE(Esquema::Crea_Tablas(*db, Esquema::CPostal()));
        ASSERT_TRUE(db->execute("INSERT INTO CPostal VALUES ('18300', 'Loja', NULL)"));
    }
    ASSERT_TRUE(QDir(m_programas.path()).mkpath("sincroniza"));
    // An empty ConfSinc in the programs folder is enough to have changes noted for
    // synchronisation; the note itself is written in the data folder.
    writeFile(m_programas.file("sincroniza/ConfSinc"));
    frmClientes::Entrar("");
    // Both boxes start filled, so it can be seen which one the postal code replaces.
    escribe("txtPoblacion", "Otra");
    escribe("txtProvincia", "Granada");
    escribe("txtCPostal", "18300");
    // setText does not emit editingFinished, which is what starts the postal code search.
    emit caja("txtCPostal")->editingFinished();
    EXPECT_EQ(caja("txtPoblacion")->text(), "Loja");
    EXPECT_EQ(caja("txtProvincia")->text(), "Granada");   // a Null province changes nothing

    // Enter moves along the boxes.
    const char* const orden[] = {"txtCodigo", "txtNombre", "txtNif", "txtCalle", "txtCPostal", "txtPoblacion"};
    for (size_t i = 0; i + 1 < std::size(orden); ++i) {
        // focusWidget gives the child last given focus inside the card, so the check works even if
        // the window is not active on the desktop.
        caja(orden[i])->setFocus();
        emit caja(orden[i])->returnPressed();
        EXPECT_EQ(ficha()->focusWidget(), caja(orden[i + 1])) << orden[i];
    }

    escribe("txtNombre", "D'Alba");
    escribe("txtCPostal", "18999");
    escribe("txtPoblacion", "Nueva");
    click(control<QPushButton>(ficha(), "cmdOk"));
    // An unknown postal code is added with the town and province on the card, while the known one
    // keeps its Null province.
    EXPECT_EQ(filas("SELECT Codigo, Población, Provincia FROM CPostal ORDER BY Codigo", "CPostal.mdb"),
              (QStringList{"18300|Loja|null", "18999|Nueva|Granada"}));
    const QStringList nota = platform::readLines(m_carpeta.file("sincroniza/sincroniza.ini")).value_or(QStringList());
    // The note has three lines: database, date and the statement to repeat.
    ASSERT_EQ(nota.size(), 3);
    EXPECT_EQ(nota[0], "ventas.mdb");
    EXPECT_EQ(nota[1], "20250515");
    EXPECT_TRUE(nota[2].startsWith("INSERT INTO Clientes ([Codigo], [Nombre]")) << nota[2].toStdString();
    // The quote in D'Alba is doubled, so the noted statement can be run again as SQL.
    EXPECT_TRUE(nota[2].contains("VALUES ('121', 'D''Alba'")) << nota[2].toStdString();
}

TEST_F(frmClientesTest, AparatosDelClientePorSuNombre)
{
    QStringList pedidos;
    // The hook records the names it is called with. It refers to a local list, so it is cleared at
    // the end.
    frmClientes::Fija_Aparatos([&pedidos](const QString& nombre) { pedidos << nombre; });
    frmClientes::Entrar("");
    auto* boton = control<QPushButton>(ficha(), "Command2");
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        click(boton);
        // The list of names is not touched by this click: without a name the card asks for a
        // customer instead of calling the hook.
        EXPECT_EQ(guion.texts(), QStringList{"Ha de seleccionar un cliente."});
    }
    escribe("txtNombre", "García López");
    click(boton);
    EXPECT_EQ(pedidos, QStringList{"García López"});
    frmClientes::Fija_Aparatos({});
}

} // namespace

namespace {

TEST_F(frmClientesTest, SoloSeAbrenFotosQueSonImagenes)
{
    QStringList abiertos;
    // Replaces the system's way of opening documents with one that only records file names, so no
    // outside program starts during the test.
    platform::setDocumentOpener([&abiertos](const QUrl& url) {
        abiertos << QFileInfo(url.toLocalFile()).fileName();
        return true;
    });
    ASSERT_TRUE(QDir(m_carpeta.path()).mkpath("imagenes/clientes"));
    writeFile(m_carpeta.file("imagenes/clientes/1.jpg"), "jpg");
    writeFile(m_carpeta.file("guion.sh"), "echo");
    // Three rows for the three outcomes: an image that exists, an existing file that is no image,
    // and an image that is missing. The first path is stored with backslashes and has to be found
    // on disk all the same.
    ejecuta({"INSERT INTO Imagenes (Codigo, Formulario, Ruta, Anotacion) VALUES ('1', 'frmClientes', "
             "'imagenes\\clientes\\1.jpg', 'a')",
             "INSERT INTO Imagenes (Codigo, Formulario, Ruta, Anotacion) VALUES ('1', 'frmClientes', 'guion.sh', 'b')",
             "INSERT INTO Imagenes (Codigo, Formulario, Ruta, Anotacion) VALUES ('1', 'frmClientes', 'falta.jpg', 'c')"});
    frmClientes::Entrar("1");
    for (int slot = 0; slot < 3; ++slot)
        ficha()->Abre_Foto(slot);
    // Put back before the checks, as the recorder refers to a local list.
    platform::setDocumentOpener({});
    EXPECT_EQ(abiertos, QStringList{"1.jpg"});
}

} // namespace

namespace {

TEST_F(frmClientesTest, LimpiezaDelCodigoYComaDeLosPuntos)
{
    ASSERT_TRUE(Fidelizacion::Graba_Fidelizacion({"5", "", false, true}));
    frmClientes::Entrar("");
    escribe("txtCodigo", "A%B_C'");
    emit caja("txtCodigo")->editingFinished();
    // The wildcards of SQL's LIKE, % and _, are removed from the code when the box is left; the
    // apostrophe stays.
    EXPECT_EQ(caja("txtCodigo")->text(), "ABC'");
    auto* puntos = caja("txtFidelizacion");
    puntos->clear();
    // Sent as key presses, because the change of comma into point happens while typing and setText
    // would not go through it.
    key(puntos, Qt::Key_1, "1");
    key(puntos, Qt::Key_Comma, ",");
    key(puntos, Qt::Key_5, "5");
    EXPECT_EQ(puntos->text(), "1.5");
}

} // namespace

namespace {

TEST_F(frmClientesTest, NivelesDePrecios)
{
    struct Caso {
        const char* fichero;   // nullptr: no file
        const char* etiqueta;
        int niveles;
    };
    // The number is read from the file's first line with its spaces and line end ignored. No file
    // and a 1 mean the same: a single level, and the card offers the discount instead.
    const Caso casos[] = {{nullptr, "&Descuento (%):", 1}, {" 1 \r\n", "&Descuento (%):", 1}, {" 3 \r\n", "Nivel de precios:", 3}};
    for (const Caso& c : casos) {
        // The file of the previous case has to go, or the case without a file would read it.
        QFile::remove(m_carpeta.file("NPrecios.ini"));
        if (c.fichero)
            writeFile(m_carpeta.file("NPrecios.ini"), c.fichero);
        frmClientes::Entrar("1");
        EXPECT_EQ(control<QLabel>(ficha(), "Label1")->text(), QString::fromUtf8(c.etiqueta));
        EXPECT_EQ(control<QComboBox>(ficha(), "cmbNivelP")->count(), c.niveles);
        // Discount and price levels take the same place on the card, so the discount box shows
        // only with one level.
        EXPECT_EQ(caja("txtDto")->isVisibleTo(ficha()), c.niveles == 1);
        delete ficha();
        flushDeletes();
    }
    writeFile(m_carpeta.file("NPrecios.ini"), " 3 \r\n");
    frmClientes::Entrar("1");
    control<QComboBox>(ficha(), "cmbNivelP")->setCurrentIndex(2);
    click(control<QPushButton>(ficha(), "cmdOk"));
    // Levels count from 1 and list positions from 0: index 2 is stored as level 3.
    EXPECT_EQ(filas("SELECT NivelPrec FROM Clientes WHERE Codigo = '1'"), QStringList{"3"});
    frmClientes::Entrar("1");
    EXPECT_EQ(control<QComboBox>(ficha(), "cmbNivelP")->currentText(), "3");
    delete ficha();
    flushDeletes();

    // A first line beyond the bounds used elsewhere gives at most 1000 levels.
    writeFile(m_carpeta.file("NPrecios.ini"), "10000000\r\n");
    frmClientes::Entrar("1");
    EXPECT_EQ(control<QComboBox>(ficha(), "cmbNivelP")->count(), 1000);
    // The stored level is within the shortened list, so it is still the one selected.
    EXPECT_EQ(control<QComboBox>(ficha(), "cmbNivelP")->currentText(), "3");
    delete ficha();
    flushDeletes();
}

// A stored level the list cannot show (the levels reduced to one) is said on the card and kept
// by a save of another field; choosing a level in the list replaces it.
TEST_F(frmClientesTest, NivelGuardadoQueLaListaNoMuestraSeConserva)
{
    writeFile(m_carpeta.file("NPrecios.ini"), " 3 \r\n");
    frmClientes::Entrar("1");
    control<QComboBox>(ficha(), "cmbNivelP")->setCurrentIndex(1);
    click(control<QPushButton>(ficha(), "cmdOk"));
    EXPECT_EQ(filas("SELECT NivelPrec FROM Clientes WHERE Codigo = '1'"), QStringList{"2"});
    if (frmClientes::Abierta())
        delete frmClientes::Abierta();
    flushDeletes();

    // A missing file and a file with 1 must behave alike. The cast gives both elements one type,
    // which the loop's list needs.
    for (const char* fichero : {static_cast<const char*>(nullptr), " 1 \r\n"}) {
        SCOPED_TRACE(fichero ? fichero : "sin fichero");
        QFile::remove(m_carpeta.file("NPrecios.ini"));
        if (fichero)
            writeFile(m_carpeta.file("NPrecios.ini"), fichero);
        frmClientes::Entrar("1");
        auto* aviso = control<QLabel>(ficha(), "lblNivelP");
        EXPECT_TRUE(aviso->isVisibleTo(ficha()));
        // The card says which level is stored, so the user knows of a value the one-level list
        // cannot show.
        EXPECT_EQ(aviso->text(), "Nivel de precios guardado: 2 (hay 1 configurados); se conserva.");
        escribe("txtTfno1", "958000111");
        click(control<QPushButton>(ficha(), "cmdOk"));
        // The phone changes and the level stays 2, although the list had only level 1 to offer.
        EXPECT_EQ(filas("SELECT NivelPrec, Tfno1 FROM Clientes WHERE Codigo = '1'"), QStringList{"2|958000111"});
        if (frmClientes::Abierta())
            delete frmClientes::Abierta();
        flushDeletes();
    }

    // Two levels now: the stored 2 is in the list again, and a level chosen is what is saved.
    writeFile(m_carpeta.file("NPrecios.ini"), " 2 \r\n");
    frmClientes::Entrar("1");
    EXPECT_FALSE(control<QLabel>(ficha(), "lblNivelP")->isVisibleTo(ficha()));
    EXPECT_EQ(control<QComboBox>(ficha(), "cmbNivelP")->currentText(), "2");
    control<QComboBox>(ficha(), "cmbNivelP")->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is sent by hand to make this count as
    // the user's own choice.
    emit control<QComboBox>(ficha(), "cmbNivelP")->activated(0);
    click(control<QPushButton>(ficha(), "cmdOk"));
    EXPECT_EQ(filas("SELECT NivelPrec FROM Clientes WHERE Codigo = '1'"), QStringList{"1"});
}

} // namespace

namespace {

TEST_F(frmClientesTest, FacturarAPorLaBusquedaConDobleClick)
{
    frmClientes::Entrar("1");
    click(control<QPushButton>(ficha(), "Command4"));
    frmLocClientes* busca = frmLocClientes::Abierta();
    ASSERT_TRUE(busca);
    // Mission 7 is the search opened to pick the customer to invoice; a double click then returns
    // the choice to the card instead of opening another one.
    EXPECT_EQ(busca->iMision, 7);
    EXPECT_FALSE(control<QLabel>(busca, "Label2")->isVisibleTo(busca));
    busca->Pon_Nombre("Pérez");
    busca->Localizar();
    auto* grid = control<platform::Grid>(busca, "Grid");
    // Two rows are the heading and one match.
    ASSERT_EQ(grid->rows(), 2);
    grid->setRow(1);
    emit grid->doubleClicked(grid->model()->index(1, 2));
    flushDeletes();
    // Choosing a customer closes the search, which is gone once the deferred deletes have run.
    EXPECT_FALSE(frmLocClientes::Abierta());
    EXPECT_EQ(caja("txtFacturarA(0)")->text(), "Pérez Sanz");
}

// Of two customers of one name, "Facturar a" keeps the code of the one chosen in the search; a
// name typed over it is no longer that choice (a name of one customer takes its code).
TEST_F(frmClientesTest, FacturarAGuardaElCodigoElegido)
{
    // Gives customer 120 a namesake, so the name alone no longer tells which of the two was meant.
    Clientes::Cliente otro;
    otro.pon(QStringLiteral("Codigo"), QStringLiteral("121"));
    otro.pon(QStringLiteral("Nombre"), QStringLiteral("Pérez Sanz"));
    ASSERT_FALSE(Clientes::Graba_Cliente(otro, QString(), true));
    struct Caso {
        const char* como;
        const char* codigo;   // the row chosen in the search, or nullptr: the name typed
        const char* nombre;
        const char* guardado;
    };
    // Both namesakes are chosen in turn, since a save that searched by name could give the right
    // code for one of them by chance.
    const Caso casos[] = {
        {"la segunda elegida", "121", "Pérez Sanz", "121"},
        {"la primera elegida", "120", "Pérez Sanz", "120"},
        {"otro nombre tecleado", nullptr, "Martín Ruiz", "2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        frmClientes::Entrar("1");
        if (c.codigo) {
            click(control<QPushButton>(ficha(), "Command4"));
            frmLocClientes* busca = frmLocClientes::Abierta();
            ASSERT_TRUE(busca);
            busca->Pon_Nombre(QString::fromUtf8(c.nombre));
            busca->Localizar();
            // indexOf gives -1 for a missing code, which becomes 0 and fails the assertion below;
            // otherwise adding 1 skips the heading row.
            const int fila = int(codigosDe(busca).indexOf(QString::fromLatin1(c.codigo))) + 1;
            ASSERT_GT(fila, 0);
            auto* grid = control<platform::Grid>(busca, "Grid");
            grid->setRow(fila);
            emit grid->doubleClicked(grid->model()->index(fila, 2));
            flushDeletes();
        } else {
            // With the text selected, the first key replaces it. Typing key by key also makes the
            // box report an edit, which setText would not.
            caja("txtFacturarA(0)")->selectAll();
            for (const QChar ch : QString::fromUtf8(c.nombre))
                key(caja("txtFacturarA(0)"), 0, QString(ch));
        }
        EXPECT_EQ(caja("txtFacturarA(0)")->text(), QString::fromUtf8(c.nombre));
        click(control<QPushButton>(ficha(), "cmdOk"));
        // Name and code are joined into one value, so both are checked as a pair.
        EXPECT_EQ(filas("SELECT FacturarA || '|' || CodFacturarA FROM Clientes WHERE Codigo = '1'"),
                  QStringList {QString::fromUtf8(c.nombre) + u'|' + QString::fromLatin1(c.guardado)});
        if (frmClientes::Abierta())
            delete frmClientes::Abierta();
        flushDeletes();
    }
}

TEST_F(frmClientesTest, RecargoAbreElAsistenteDeImpresionDeVentas)
{
    escribeDiseno(m_carpeta, QStringLiteral("ConfImpFact.ini"), disenoConRecargo(QStringLiteral("1")));
    // A purchase layout hides the surcharge as well, to show that the customer card offers only
    // the sales ones.
    escribeDiseno(m_carpeta, QStringLiteral("ConfImpCompras.ini"), disenoConRecargo(QStringLiteral("1")));
    frmClientes::Entrar(QString());
    auto* recargo = control<QCheckBox>(ficha(), "chRecargo");
    {
        // Created before the click, since the assistant runs inside it and the click returns only
        // when the window has been closed.
        ModalAction asistente([](QWidget* v) {
            EXPECT_EQ(v->objectName(), "frmAsistRec");
            EXPECT_EQ(control<QLabel>(v, "Label2")->text(), "Facturas.");
            click(control<QPushButton>(v, "cmdNo"));
        });
        recargo->click();
        EXPECT_TRUE(asistente.ran());
    }
    // Unticked: nothing.
    recargo->click();
    EXPECT_FALSE(recargo->isChecked());

    // A customer shown with the surcharge ticks the box, which opens the assistant too.
    ejecuta({"UPDATE Clientes SET REq = 1 WHERE Codigo = '1'"});
    {
        ModalAction asistente([](QWidget* v) { click(control<QPushButton>(v, "cmdSi")); });
        frmClientes::Entrar(QStringLiteral("1"));
        EXPECT_TRUE(asistente.ran());
    }
    // The pointer comes from the card opened at the start: Entrar loaded customer 1 into that same
    // card.
    EXPECT_TRUE(recargo->isChecked());
    EXPECT_TRUE(AsistRec::Sin_Recargo(true).isEmpty());
    // Yes changed the sales layout, while the purchase one still hides the surcharge.
    EXPECT_EQ(AsistRec::Sin_Recargo(false).size(), 1);
}

} // namespace
