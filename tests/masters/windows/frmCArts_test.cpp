/*
 * Exercises the components window of the article card, for composite articles (prices summed from
 * the components) and partitioned ones (the card's purchase price shared out by weight). The
 * fixture stores two articles, A and B, installs the window as the card's components dialog and
 * opens a card. Tests open the window with the card's button, type lines into the entry row and
 * accept or cancel; the result is then read from the card's boxes, from its Compuesto data or from
 * the database once the card itself is saved.
 */
#include "masters/windows/frmCArts.h"
#include "arts_fixture.h"
#include "common/window_driver.h"
#include "foundation/ConfGral_ajustes.h"
#include "busqueda_referencias.h"
#include "masters/windows/frmArts.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace testing_support;
using platform::MsgResult;

// Owns the card and the components window through QPointers, which turn null when a window deletes
// itself, so the clean-up can tell what is still left to delete.
class frmCArtsTest : public ArtsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the statements below need its database.
        ArtsTest::SetUp();
        ejecuta({"INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (21, 0, 1, 1)"});
        ConfGral::Elementos_Conf_Gral() = {{1, 1, QStringLiteral("Libre")}, {1, 2, QStringLiteral("5")}, {1, 3, QStringLiteral("1")}};
        ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
        // The profile is a global, so its value is kept here, emptied for the test and put back in
        // TearDown.
        m_perfil = Basico::Perfil_Actual;
        Basico::Perfil_Actual.clear();
        // A costs 6 and sells at 10, B costs 2 and sells at 4; the totals expected below are
        // worked out from these. Only A has a reference.
        articulo({{"cint", 10}, {"CBarras", "A"}, {"Referencia", "REF-A"}, {"Concepto", "Bisagra"}, {"PVPMon1", 10},
                  {"PUCMon1", 6}});
        articulo({{"cint", 11}, {"CBarras", "B"}, {"Concepto", "Tornillo"}, {"PVPMon1", 4}, {"PUCMon1", 2}});
        // Installed before any test presses the card's components button, which reaches this
        // window through that hook.
        frmCArts::Instala();
        ficha = frmArts::Entrar();
        ASSERT_TRUE(ficha);
    }
    void TearDown() override
    {
        // The components window goes before the card it was opened from.
        if (ventana)
            delete ventana.data();
        if (ficha)
            delete ficha.data();
        flushDeletes();
        // Removes the hook that Instala set, so that later tests start without it.
        frmArts::Dialogos_Ficha().Compuestos = nullptr;
        Basico::Perfil_Actual = m_perfil;
        ArtsTest::TearDown();
    }
    void abre()
    {
        // Opened through the card's own button, so the window receives the components the card
        // already holds.
        click(control<QPushButton>(ficha, "Command5"));
        ventana = frmCArts::Instancia();
        ASSERT_TRUE(ventana);
    }
    QLineEdit* caja(const char* nombre) { return control<QLineEdit>(ventana, nombre); }
    QComboBox* lista(const char* nombre) { return control<QComboBox>(ventana, nombre); }
    QString rotulo(const char* nombre) { return control<QLabel>(ventana, nombre)->text(); }
    platform::Grid* rejilla() { return control<platform::Grid>(ventana, "Grid"); }
    QString fichaCaja(const char* nombre) { return control<QLineEdit>(ficha, nombre)->text(); }
    // A line typed into the entry row and entered with Return, as the user does.
    void linea(const QString& codigo, const QString& uds, const QString& valor = QString())
    {
        // Text set from code brings no focus change, so the FocusOut is sent by hand to make the
        // window look the article up and fill in its concept.
        lista("cmbCodigo")->setEditText(codigo);
        focusEvent(lista("cmbCodigo"), QEvent::FocusOut);
        caja("txtUds")->setText(uds);
        // Return is pressed in the last box of the row, which is the weight box for a partitioned
        // article and the units box otherwise.
        if (caja("txtValor")->isVisible() || !valor.isEmpty()) {
            caja("txtValor")->setText(valor);
            key(caja("txtValor"), Qt::Key_Return);
        } else {
            key(caja("txtUds"), Qt::Key_Return);
        }
    }
    QStringList filasRejilla()
    {
        QStringList out;
        // Starts at row 0, because this grid has no heading row; column 0 is left out of the text.
        for (int f = 0; f < rejilla()->rows(); ++f)
            out << QStringList{rejilla()->textMatrix(f, 1), rejilla()->textMatrix(f, 2), rejilla()->textMatrix(f, 3),
                               rejilla()->textMatrix(f, 4)}
                       .join(u'|');
        return out;
    }
    bool cerrada()
    {
        // The window is deleted through a deferred delete, so pending ones are run before the
        // pointer is looked at.
        flushDeletes();
        return ventana.isNull();
    }

    QPointer<frmArts> ficha;
    QPointer<frmCArts> ventana;
    QString m_perfil;
};

// A composite article: lines by code or reference (the concept filled in), units with a decimal
// comma, prices from the components, handed to the card on accept.
TEST_F(frmCArtsTest, CompuestoDaSusPreciosALaFicha)
{
    abre();
    EXPECT_EQ(ventana->windowTitle(), "Componentes de artículo");
    EXPECT_TRUE(control<QRadioButton>(ventana, "Option1")->isChecked());
    EXPECT_TRUE(caja("txtValor")->isHidden());
    EXPECT_TRUE(caja("txtOrig")->isHidden());
    EXPECT_EQ(caja("txtOrig")->text(), "1");
    EXPECT_EQ(rotulo("Label3"), "0.00");
    EXPECT_EQ(lista("cmbCodigo")->count(), 2);

    linea("REF-A", "2");
    linea("B", "1,5");
    // The line keeps the text typed, REF-A, rather than the article's code, and "1,5" is shown as
    // 1.5.
    EXPECT_EQ(filasRejilla(), (QStringList{"REF-A|Bisagra|2|0", "B|Tornillo|1.5|0"}));
    // Cost: 2 x 6 + 1.5 x 2 = 15. The sale price below: 2 x 10 + 1.5 x 4 = 26.
    EXPECT_EQ(rotulo("Label3"), "15.00");
    EXPECT_EQ(rotulo("Label5"), "26.00");
    EXPECT_EQ(caja("txtUds")->text(), "1") << "the entry row is cleared";

    lista("cmbPrecios")->setCurrentIndex(1);
    key(ventana, Qt::Key_F6);
    keyEvent(ventana, QEvent::KeyRelease, Qt::Key_F6);
    EXPECT_TRUE(cerrada());
    EXPECT_EQ(fichaCaja("puc"), "15.00");
    EXPECT_EQ(fichaCaja("pvp"), "26.00");
    // The card adds its 21 % rate to the price received: 26 x 1.21 = 31.46.
    EXPECT_EQ(fichaCaja("pvpImp"), "31.46");
    const CArts::Compuesto& c = ficha->Compuesto();
    EXPECT_EQ(c.TipoCompuesto, 1);
    EXPECT_EQ(c.TipoPrecio, 1);
    ASSERT_EQ(c.Componentes.size(), 2u);
    EXPECT_EQ(c.Componentes[1].Uds, 1.5);
}

// A component chosen in the article search with the supplier references shown: the line takes
// the chosen article's own code, even when its reference is another article's code.
TEST_F(frmCArtsTest, ComponenteElegidoConLaReferenciaALaVista)
{
    // C1's reference is the code of another article, D1, so looking the line up by reference would
    // take the wrong one.
    altaConReferencia("C1", "Candado", "D1");
    altaConReferencia("D1", "Dado", "");
    altaConReferencia("E1", "Escarpia", "R-77");
    abre();
    const struct {
        const char* concepto;
        const char* codigo;
    } casos[] = {{"Candado", "C1"}, {"Dado", "D1"}, {"Escarpia", "E1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.concepto);
        click(control<QPushButton>(ventana, "Command5"));
        eligeConReferencias(c.concepto);
        EXPECT_EQ(lista("cmbCodigo")->currentText(), QString::fromUtf8(c.codigo));
        EXPECT_EQ(lista("cmbConcepto")->currentText(), QString::fromUtf8(c.concepto));
    }
}

// "Imprimir sólo el precio del artículo" leaves the card's prices; Esc changes nothing.
TEST_F(frmCArtsTest, SinPreciosYCerrarSinAceptar)
{
    control<QLineEdit>(ficha, "puc")->setText("3");
    // QLineEdit emits textEdited for typing but not for setText, so the signal is sent by hand to
    // make the card treat the price as entered by the user.
    emit control<QLineEdit>(ficha, "puc")->textEdited("3");
    abre();
    linea("A", "1");
    lista("cmbPrecios")->setCurrentIndex(2);
    click(control<QPushButton>(ventana, "cmdOk"));
    EXPECT_TRUE(cerrada());
    // Component A costs 6, yet the typed 3 stays, because the third price option hands over no
    // prices.
    EXPECT_EQ(fichaCaja("puc"), "3");
    EXPECT_EQ(ficha->Compuesto().Componentes.size(), 1u);

    abre();
    EXPECT_EQ(filasRejilla(), QStringList{"A|Bisagra|1|0"}) << "the card's components shown again";
    EXPECT_EQ(lista("cmbPrecios")->currentIndex(), 2);
    linea("B", "4");
    key(ventana, Qt::Key_Escape);
    keyEvent(ventana, QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_TRUE(cerrada());
    // Still one component: the line for B was in the window's grid but never reached the card.
    EXPECT_EQ(ficha->Compuesto().Componentes.size(), 1u);
}

// A click on a row: Yes deletes it, No takes it into the entry row, which then replaces it.
TEST_F(frmCArtsTest, EditarYBorrarLineas)
{
    abre();
    linea("A", "1");
    linea("B", "2");
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::No);
        // The row handler is called directly with the grid's row number, in place of a mouse
        // click.
        ventana->Pulsa_Fila(0);
        EXPECT_EQ(mensajes.texts(), QStringList{"¿Desea eliminar la línea seleccionada?"});
        EXPECT_EQ(mensajes.shown()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::Question);
    }
    EXPECT_EQ(lista("cmbCodigo")->currentText(), "A");
    EXPECT_EQ(caja("txtUds")->text(), "1");
    caja("txtUds")->setText("3");
    // The row taken into the entry boxes is replaced in its own place, so A stays first instead of
    // being added after B.
    key(caja("txtUds"), Qt::Key_Return);
    EXPECT_EQ(filasRejilla(), (QStringList{"A|Bisagra|3|0", "B|Tornillo|2|0"}));
    // With A at 3 units: 3 x 10 + 2 x 4 = 38.
    EXPECT_EQ(rotulo("Label5"), "38.00");
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Yes);
        ventana->Pulsa_Fila(0);
    }
    EXPECT_EQ(filasRejilla(), QStringList{"B|Tornillo|2|0"});
    EXPECT_EQ(rotulo("Label5"), "8.00");
    ventana->Pulsa_Fila(5);   // no row there: nothing asked
}

// The checks of a partitioned article, each refusal keeping the window as it was.
TEST_F(frmCArtsTest, ComprobacionesDelParticionado)
{
    // The first case adds up to 99. The second adds up to 100, so only its source units can be
    // refused. The third mixes decimal commas and points and gives exactly 100. The accepted case
    // comes last because it changes the card, which the check after the loop relies on.
    const struct {
        const char* origen;
        std::vector<const char*> pesos;
        const char* mensaje;
    } casos[] = {
        {"1", {"33", "33", "33"}, "La suma de los valores de las ponderaciones no es el 100%"},
        {"0.05", {"60", "40"}, "Las unidades del producto origen no son válidas."},
        {"1", {"33,33", "33.33", "33,34"}, nullptr},
    };
    for (const auto& c : casos) {
        abre();
        click(control<QRadioButton>(ventana, "Option2"));
        EXPECT_FALSE(caja("txtValor")->isHidden());
        EXPECT_FALSE(caja("txtOrig")->isHidden());
        EXPECT_TRUE(control<QLabel>(ventana, "Label3")->isHidden());
        caja("txtOrig")->setText(QString::fromLatin1(c.origen));
        // Article A is repeated on purpose: one component may appear on several lines.
        for (const char* p : c.pesos)
            linea(QStringLiteral("A"), QStringLiteral("1"), QString::fromLatin1(p));
        platform::MessageScript mensajes;
        // An answer is queued only when a refusal is expected.
        if (c.mensaje)
            mensajes.answer(MsgResult::Ok);
        click(control<QPushButton>(ventana, "cmdOk"));
        if (c.mensaje) {
            EXPECT_EQ(mensajes.texts(), QStringList{QString::fromUtf8(c.mensaje)});
            EXPECT_EQ(mensajes.shown()[0].title, "Atención");
            EXPECT_FALSE(cerrada());
            // A refused window stays open, so it is deleted here for the next case to start from
            // the card again.
            delete ventana.data();
            flushDeletes();
        } else {
            EXPECT_TRUE(cerrada());
            EXPECT_EQ(ficha->Compuesto().TipoCompuesto, 2);
        }
    }
    // The same source units are no refusal for a composite article.
    abre();
    EXPECT_TRUE(control<QRadioButton>(ventana, "Option2")->isChecked()) << "the card's kind";
    click(control<QRadioButton>(ventana, "Option1"));
    caja("txtOrig")->setText("0.05");
    click(control<QPushButton>(ventana, "cmdOk"));
    EXPECT_TRUE(cerrada());
}

// Weights 60/40 on a card priced 40 at 21 %: saved, the parts get their purchase prices.
TEST_F(frmCArtsTest, ParticionadoGuardadoConLaFicha)
{
    control<QLineEdit>(ficha, "codigo")->setText("T");
    control<QLineEdit>(ficha, "concepto")->setText("JAMÓN ENTERO");
    control<QLineEdit>(ficha, "puc")->setText("40");
    emit control<QLineEdit>(ficha, "puc")->textEdited("40");
    abre();
    click(control<QRadioButton>(ventana, "Option2"));
    caja("txtOrig")->setText("4");
    linea("A", "1", "60");
    linea("B", "1", "40");
    click(control<QPushButton>(ventana, "cmdOk"));
    ASSERT_TRUE(cerrada());
    EXPECT_EQ(fichaCaja("puc"), "40") << "a partitioned article keeps the card's prices";
    click(control<QPushButton>(ficha, "cmdOk"));
    // A gets 60 % of 40 = 24, with tax 24 x 1.21 = 29.04; B gets 40 % = 16, with tax 19.36. Both
    // price columns of each part receive the same value.
    EXPECT_EQ(filas("SELECT CBarras, PUCMon1, PUCMon2, PUCMon1Iva, PUCMon2Iva FROM Arts WHERE CBarras IN ('A', 'B') "
                    "ORDER BY CBarras"),
              (QStringList{"A|24|24|29.04|29.04", "B|16|16|19.36|19.36"}));
    // Kind 2 is the partitioned article, stored with the 4 source units typed in the window.
    EXPECT_EQ(filas("SELECT EsCompuesto, UdsOrigen FROM Arts WHERE CBarras = 'T'"), QStringList{"2|4"});
    // Ordered by rowid to check that the lines are stored in the order they were typed.
    EXPECT_EQ(filas("SELECT CBarras, Uds, Ponderacion FROM CArts ORDER BY rowid"), (QStringList{"A|1|60", "B|1|40"}));
}
