/*
 * Drives the card of the second article catalogue as a user would, then checks both what its boxes
 * show and what the tables hold. The fixture prepares two tax rates and the code settings, and
 * each test opens the card through it, finds controls by object name, types or clicks, and reads
 * rows back with filas. Settings, price levels and stored rows that a test depends on are written
 * before the card opens. Several tests also put a row in the main file with the same internal
 * number, so that a read or write in the wrong table would show.
 */
#include "masters/windows/frmArtsExt.h"
#include "masters/windows/frmLocArtsExt.h"
#include "platform/windows/Grid.h"
#include "arts_fixture.h"
#include "common/window_driver.h"
#include "foundation/ConfGral_ajustes.h"
#include "platform/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace testing_support;
using platform::MsgResult;

// The second catalogue's card, offscreen, on a data folder with two tax rates.
class frmArtsExtTest : public ArtsTest {
protected:
    void SetUp() override
    {
        ArtsTest::SetUp();
        // The 21 row, with PVentas and PCompras at 1, is the rate a new card starts with: a base
        // price of 10 shows 12.10 with tax, and ImpVenta is stored as 21.
        ejecuta({"INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (21, 0, 1, 1)",
                 "INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (10, 0, 0, 0)"});
        codigos(false);
        // The profile is global state, so it is kept here for TearDown to put back. Cleared, it
        // lets the tests change stock and delete without a refusal for missing rights.
        m_perfil = Basico::Perfil_Actual;
        Basico::Perfil_Actual.clear();
    }
    void TearDown() override
    {
        // The pointer is null if the window has already been destroyed, so nothing is deleted
        // twice. The window and any pending deletes go before the base class tears down.
        if (ventana)
            delete ventana.data();
        flushDeletes();
        Basico::Perfil_Actual = m_perfil;
        ArtsTest::TearDown();
    }
    void codigos(bool automaticos)
    {
        // Key 2 is the length of automatic codes, five digits, which is why a proposed code reads
        // 00013.
        ConfGral::Elementos_Conf_Gral() = {{1, 1, automaticos ? QStringLiteral("Autonumérico") : QStringLiteral("Libre")},
                                           {1, 2, QStringLiteral("5")},
                                           {1, 3, QStringLiteral("1")}};
        ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    }
    void abre()
    {
        ventana = frmArtsExt::Entrar();
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with a
        // null window.
        ASSERT_TRUE(ventana);
    }
    void externo(const char* sql) { ejecuta({QString::fromUtf8(sql)}); }
    QLineEdit* caja(const char* nombre) { return control<QLineEdit>(ventana, nombre); }
    QComboBox* lista(const char* nombre) { return control<QComboBox>(ventana, nombre); }
    QPushButton* boton(const char* nombre) { return control<QPushButton>(ventana, nombre); }
    QString rotulo(const char* nombre) { return control<QLabel>(ventana, nombre)->text(); }
    void sale(QWidget* w)
    {
        // The event is sent straight to the widget, so the window need not be shown or active. The
        // event loop then runs once for work that the handlers have queued.
        focusEvent(w, QEvent::FocusOut);
        QCoreApplication::processEvents();
    }
    void teclea(const char* nombre, const QString& texto)
    {
        caja(nombre)->setText(texto);
        // setText alone does not emit textEdited, the signal Qt keeps for typing, so it is emitted
        // by hand for the card to work out the paired price.
        emit caja(nombre)->textEdited(texto);
    }
    bool cerrada()
    {
        // A window closed with a deferred delete still exists until the delete is run; without
        // this the pointer would look alive.
        flushDeletes();
        return ventana.isNull();
    }

    // Becomes null by itself when the window is destroyed, which is what cerrada and TearDown rely
    // on.
    QPointer<frmArtsExt> ventana;
    QString m_perfil;
};

// A new article, found again by its code, edited, then deleted from the search's opening: all
// in ArtsExt, the main file untouched; the card stays open throughout.
TEST_F(frmArtsExtTest, AltaEdicionYBorrado)
{
    ejecuta({"INSERT INTO Arts (cint, CBarras, Concepto) VALUES (1, 'D1', 'PRINCIPAL')"});
    abre();
    EXPECT_EQ(ventana->objectName(), "frmArtsExt");
    EXPECT_EQ(ventana->windowTitle(), "Artículos");
    caja("codigo")->setText("D1");
    caja("concepto")->setText("DESTORNILLADOR");
    caja("actuales")->setText("2.5");
    lista("marca")->setEditText("BAHCO");
    teclea("pvp", "10");
    EXPECT_EQ(caja("pvpImp")->text(), "12.10");
    control<QCheckBox>(ventana, "chEspecifica")->setChecked(true);
    click(boton("cmdOk"));
    EXPECT_FALSE(cerrada());
    EXPECT_EQ(caja("concepto")->text(), "");
    // Numbers are stored as plain values: 2.5 and 12.1 here, though the boxes show 2.50 and 12.10.
    EXPECT_EQ(filas("SELECT cint, cbarras, concepto, marca, Existencias, PVPMon1, PVPTickets1, Especifica, ImpVenta "
                    "FROM ArtsExt"),
              QStringList{"1|D1|DESTORNILLADOR|BAHCO|2.5|10|12.1|1|21"});
    EXPECT_EQ(filas("SELECT cint, CBarras, Concepto FROM Arts"), QStringList{"1|D1|PRINCIPAL"});

    // Leaving the code box with a stored code clears the card and shows that article.
    caja("concepto")->setText("A MEDIAS");
    // Setting the text does not search; the search starts when the box loses the focus on the next
    // line.
    caja("codigo")->setText("D1");
    sale(caja("codigo"));
    EXPECT_EQ(caja("concepto")->text(), "DESTORNILLADOR");
    EXPECT_EQ(caja("actuales")->text(), "2.50");
    EXPECT_TRUE(control<QCheckBox>(ventana, "chEspecifica")->isChecked());
    EXPECT_EQ(boton("cmdAdd")->text(), "&Modificar");
    caja("concepto")->setText("DESTORNILLADOR PLANO");
    click(boton("cmdOk"));
    EXPECT_EQ(filas("SELECT cint, concepto FROM ArtsExt"), QStringList{"1|DESTORNILLADOR PLANO"});
    EXPECT_EQ(boton("cmdAdd")->text(), "&Aceptar");

    // Opened as a stored article: the catalogue's open search lists again after a delete.
    QPointer<frmLocArtsExt> busqueda = frmLocArtsExt::Entrar(QStringLiteral("Concepto"));
    ASSERT_TRUE(busqueda);
    auto* rejilla = control<platform::Grid>(busqueda, "Grid");
    EXPECT_EQ(rejilla->textMatrix(1, 3), "DESTORNILLADOR PLANO");
    ventana = frmArtsExt::Entrar_Articulo(1, true);
    EXPECT_EQ(boton("Command2")->text(), "&Borrar");
    EXPECT_EQ(rotulo("codOculto"), "1");
    EXPECT_TRUE(boton("Command6")->isHidden());
    {
        // The answer must be queued before the click that raises the question. The block ends this
        // script before the next one starts.
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::No);
        click(boton("Command1"));
        EXPECT_EQ(mensajes.texts(), QStringList{"¿ Está seguro de borrar el presente artículo ?"});
    }
    EXPECT_EQ(filas("SELECT count(*) FROM ArtsExt"), QStringList{"1"});
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Yes);
        click(boton("Command1"));
    }
    EXPECT_FALSE(cerrada());
    // Row 0 is the heading, so fewer than two rows means an empty list. That test comes first so
    // that row 1 is read only when it exists.
    EXPECT_TRUE(rejilla->rows() < 2 || rejilla->textMatrix(1, 3) != "DESTORNILLADOR PLANO");
    delete busqueda.data();
    EXPECT_EQ(filas("SELECT count(*) FROM ArtsExt"), QStringList{"0"});
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"1"});
    EXPECT_EQ(boton("Command2")->text(), "&Restaurar");
    EXPECT_EQ(rotulo("codOculto"), "-1");
    EXPECT_FALSE(boton("Command6")->isHidden());
}

// A code stored in another letter case is refused, by the accept button and the access key.
TEST_F(frmArtsExtTest, CodigoRepetido)
{
    externo("INSERT INTO ArtsExt (cint, cbarras, concepto) VALUES (3, 'AB1', 'UNO')");
    abre();
    caja("codigo")->setText("ab1");
    caja("concepto")->setText("OTRO");
    for (const char* b : {"cmdOk", "cmdAdd"}) {
        // A new script on each pass gives each button its own answer and its own list of messages.
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(boton(b));
        EXPECT_EQ(mensajes.texts(), QStringList{"Ya existe un artículo con dicho código."}) << b;
    }
    EXPECT_EQ(caja("concepto")->text(), "OTRO") << "what was typed stays";
    EXPECT_EQ(filas("SELECT cint, cbarras, concepto FROM ArtsExt"), QStringList{"3|AB1|UNO"});
}

// Automatic codes: the highest leading number of the catalogue's codes that fit the mask.
TEST_F(frmArtsExtTest, CodigoPropuesto)
{
    codigos(true);
    // 00012 gives 12 and the next code is 00013. 12AB could add no more than 12, and the
    // thirteen-digit code does not fit five digits, or the proposal would follow it.
    for (const char* codigo : {"00007", "00012", "12AB", "8412345678905"})
        ejecuta({QStringLiteral("INSERT INTO ArtsExt (cbarras) VALUES ('%1')").arg(QLatin1String(codigo))});
    abre();
    EXPECT_EQ(caja("codigo")->text(), "00013");
}

// The catalogue card shows none of the main file's REBU flag, units, composites or lots.
TEST_F(frmArtsExtTest, SinLoPropioDelFicheroPrincipal)
{
    abre();
    // Children of a window that is not shown are never visible, so without this the checks below
    // would pass for nothing. The last expectation, on a box that must be visible, proves the
    // window is up.
    ventana->show();
    for (const char* nombre : {"Check1", "chRebaja"})
        EXPECT_FALSE(control<QCheckBox>(ventana, nombre)->isVisible()) << nombre;
    for (const char* nombre : {"cmbUMedida", "cmbEspecifica"})
        EXPECT_FALSE(lista(nombre)->isVisible()) << nombre;
    for (const char* nombre : {"Command5", "cmdLotes"})
        EXPECT_FALSE(boton(nombre)->isVisible()) << nombre;
    EXPECT_TRUE(control<QCheckBox>(ventana, "chEspecifica")->isVisible());
}

// Three levels, level 3 left at 0: level 2 only is stored, in the catalogue's table; a main
// article of the same internal number keeps its levels.
TEST_F(frmArtsExtTest, NivelesDePrecios)
{
    niveles(3);
    ejecuta({"INSERT INTO Arts (cint, CBarras) VALUES (1, 'P1')"});
    // These rows share internal number 1 with the article about to be created, but hold other
    // prices (5 and 4), so a mix-up between the two level tables would change the results.
    ejecuta({"INSERT INTO NivelesP (CInt, Nivel, PBase, PBaseImp) VALUES (1, 2, 5, 6.05)",
             "INSERT INTO NivelesP (CInt, Nivel, PBase, PBaseImp) VALUES (1, 3, 4, 4.84)"},
            "NivelesP.mdb");
    abre();
    caja("codigo")->setText("E1");
    caja("concepto")->setText("EXTERNO");
    QComboBox* nivel = lista("cmbNivelP");
    ASSERT_EQ(nivel->count(), 3);
    teclea("pvp", "10");
    sale(caja("pvp"));
    nivel->setCurrentIndex(1);
    // Level 2 has no price yet, so the box is empty instead of keeping the 10 of level 1.
    EXPECT_EQ(caja("pvp")->text(), "");
    teclea("pvp", "8");
    sale(caja("pvp"));
    nivel->setCurrentIndex(2);
    teclea("pvp", "0");
    sale(caja("pvp"));
    click(boton("cmdOk"));
    // Level 1 lives in the article's own row; only the higher levels go to the levels table, where
    // 8 is stored with its taxed pair, 8 × 1.21 = 9.68.
    EXPECT_EQ(filas("SELECT cint, PVPMon1, NivelPrec FROM ArtsExt"), QStringList{"1|10|1"});
    EXPECT_EQ(filas("SELECT CInt, Nivel, PBase, PBaseImp FROM NivelesPExt", "NivelesP.mdb"), QStringList{"1|2|8|9.68"});
    // The list is in parentheses because the macro would otherwise split its arguments at the
    // comma inside the braces.
    EXPECT_EQ(filas("SELECT CInt, Nivel, PBase FROM NivelesP ORDER BY Nivel", "NivelesP.mdb"),
              (QStringList{"1|2|5", "1|3|4"}));

    // Shown again: the catalogue's own levels.
    delete ventana.data();
    ventana = frmArtsExt::Entrar_Articulo(1);
    lista("cmbNivelP")->setCurrentIndex(1);
    EXPECT_EQ(caja("pvp")->text(), "8.00");
    lista("cmbNivelP")->setCurrentIndex(2);
    // Level 3 was left at 0 and has no row, so it comes back as an empty box, not as 0.00.
    EXPECT_EQ(caja("pvp")->text(), "");
}

// The price rule on this card: the sale price as a margin over the purchase price, and the
// other cases of the rule.
TEST_F(frmArtsExtTest, ActualizaPrecios)
{
    abre();
    ventana->show();
    // A widget has the focus only in the active window, so the hasFocus checks need this.
    QApplication::setActiveWindow(ventana);
    const struct {
        int corrector, opcion;
        double porcentaje;
        const char *puc, *pvp, *pucEsperado, *pvpEsperado, *foco;
    } casos[] = {
        {1, 0, 25, "8.00", "", "8.00", "10.00", "pvp"},
        {0, 5, 10, "10.00", "20.00", "11.00", "22.00", "pvp"},
        {-1, 1, 10, "10.00", "20.00", "11.00", "20.00", "puc"},
        {-1, 0, 10, "10.00", "20.00", "10.00", "20.00", ""},
        {2, 1, 10, "10.00", "20.00", "10.00", "20.00", ""},
        {1, 1, -100, "10.00", "20.00", "10.00", "0.00", "pvp"},
    };
    for (const auto& c : casos) {
        // The same card serves every case, so focus and both prices are set again first; otherwise
        // the result of one case would leak into the next.
        caja("codigo")->setFocus();
        teclea("puc", QString::fromUtf8(c.puc));
        teclea("pvp", QString::fromUtf8(c.pvp));
        ventana->ActualizaPrecios(c.corrector, c.opcion, c.porcentaje);
        EXPECT_EQ(caja("puc")->text(), c.pucEsperado) << c.corrector << "," << c.opcion;
        EXPECT_EQ(caja("pvp")->text(), c.pvpEsperado) << c.corrector << "," << c.opcion;
        // An empty name in the table means that no price changed, and then the focus must still be
        // in the code box.
        QWidget* foco = *c.foco ? static_cast<QWidget*>(caja(c.foco)) : caja("codigo");
        EXPECT_TRUE(foco->hasFocus()) << c.corrector << "," << c.opcion;
    }
}
