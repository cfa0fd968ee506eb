/*
 * Drives the voucher window and the picker of unredeemed vouchers as a user would, then checks the
 * rows left in Vales, the messages shown and the value Entrar returns. Entrar blocks until its
 * window closes, so a ModalAction is armed first to work the window from inside, and ran()
 * afterwards proves that it did. Message boxes are answered by a MessageScript that must exist
 * before the key or click that raises them. Without a save callback the window stores the voucher
 * itself; given a Graba_Con_Vale, it hands the voucher over and writes no row.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cash/windows/frmRecVales.h"
#include "cash/windows/frmVales.h"
#include "common/window_driver.h"
#include "masters/Contadores.h"
#include "masters/clientes_fixture.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "sales/Vales_Impresion.h"

using namespace testing_support;

namespace {

class frmValesTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        // Stands in for the printer: it records the number in m_pasos and reports success, so a
        // test can check that printing came after storing.
        Vales::Instala_Impresion_Vale([this](const Vales::Vale_Impreso& v, QString*) {
            m_pasos << QStringLiteral("imprime ") + v.Numero;
            return true;
        });
    }
    // The hook captures this fixture, so it must be removed before the fixture is destroyed, or a
    // later print would call into a dead object.
    void TearDown() override { Vales::Instala_Impresion_Vale({}); }
    // One text per voucher, its fields joined by bars, from the file of that year; no vouchers
    // gives an empty list. A voucher not redeemed ends in a bar, as FEfecto is empty.
    QStringList vales(int ano = 2025)
    {
        return filas("SELECT ID, Numero, Fecha, Cliente, Importe, FEfecto FROM Vales ORDER BY ID", QStringLiteral("%1.mdb").arg(ano));
    }
    static QLineEdit* caja(QWidget* w, const char* n) { return control<QLineEdit>(w, n); }
    static QComboBox* combo(QWidget* w) { return control<QComboBox>(w, "cmbCliente"); }
    QStringList m_pasos;
};

// The first voucher: ID 1, number 1, "12,50" stored as 12.5; the window then proposes number 2.
// Enter in the amount of a new voucher moves on and stores nothing; F6 stores it once.
TEST_F(frmValesTest, PrimerValeConComaDecimalYUnIntro)
{
    ModalAction accion([this](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Vales");
        EXPECT_EQ(caja(d, "txtNumero")->text(), "1");
        EXPECT_EQ(caja(d, "txtFecha")->text(), "15/05/2025");
        EXPECT_FALSE(caja(d, "txtFechaDev")->isVisible());
        combo(d)->setEditText(QString::fromUtf8("García López"));
        caja(d, "txtImporte")->setText("12,50");
        caja(d, "txtImporte")->setFocus();
        key(caja(d, "txtImporte"), Qt::Key_Return);
        // Read while the window is still open, so a row written by Enter would show here before F6
        // adds the real one.
        EXPECT_EQ(vales(), QStringList());
        EXPECT_FALSE(caja(d, "txtImporte")->hasFocus());
        EXPECT_EQ(caja(d, "txtImporte")->text(), "12,50");
        key(d, Qt::Key_F6);
        // F6 leaves the window open for the next voucher: the number moves on and the amount is
        // emptied.
        EXPECT_EQ(caja(d, "txtNumero")->text(), "2");
        EXPECT_EQ(caja(d, "txtImporte")->text(), "");
        click(control<QPushButton>(d, "Command7"));
    });
    // True because a voucher was stored, even though the window was left through Command7.
    EXPECT_TRUE(frmVales::Entrar(-1, 2025, 0, QString(), 1));
    EXPECT_TRUE(accion.ran());
    EXPECT_EQ(vales(), QStringList {QString::fromUtf8("1|1|20250515|García López|12.5|")});
}

// The counter near its end: the number proposed is one the save takes (ten digits); at the highest
// number a voucher takes, the proposal past it is refused naming that bound, nothing stored.
TEST_F(frmValesTest, ElNumeroPropuestoSeGuardaHastaElFinDelContador)
{
    // The window proposes the counter plus one. From 2147483647 that is 2147483648, one more than
    // a qint32 holds, so the proposal is kept as text here.
    const struct {
        qint32 contador;
        const char* propuesto;
        const char* aviso;   // nullptr: stored
    } casos[] = {
        {999999999, "1000000000", nullptr},
        {2147483647, "2147483648", "No es válido el número del vale: ha de ser un número entero de 0 a 2.147.483.647."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.propuesto);
        Contadores::Actualiza_Contador(c.contador, "Vales", "");
        ModalAction accion([&c](QWidget* d) {
            EXPECT_EQ(caja(d, "txtNumero")->text(), QString::fromLatin1(c.propuesto));
            caja(d, "txtImporte")->setText("5");
            // With no message expected no answer is queued, and texts() must then come back empty.
            platform::MessageScript guion;
            if (c.aviso)
                guion.answer(platform::MsgResult::Ok);
            key(d, Qt::Key_F6);
            EXPECT_EQ(guion.texts(), c.aviso ? QStringList {QString::fromUtf8(c.aviso)} : QStringList());
            click(control<QPushButton>(d, "Command7"));
        });
        EXPECT_EQ(frmVales::Entrar(-1, 2025, 0, QString(), 1), c.aviso == nullptr);
        EXPECT_TRUE(accion.ran());
        // The bars make the number match as a whole field. Only this case's number is counted,
        // because the row stored by the first case is still there in the second.
        EXPECT_EQ(vales().filter(QStringLiteral("|%1|").arg(QString::fromLatin1(c.propuesto))).size(), c.aviso ? 0 : 1);
    }
}

// A voucher issued on a return: Enter in its amount does not save the sale.
TEST_F(frmValesTest, IntroEnElImporteNoGuardaLaVenta)
{
    int llamadas = 0;
    // This save would succeed, so an Enter that accepted the window would show up as a call and as
    // a true result from Entrar.
    const Vales::Graba_Con_Vale graba = [&](const Vales::Vale_Nuevo&) -> std::optional<Vales::Vale_Grabado> {
        ++llamadas;
        return Vales::Vale_Grabado {1, 1, 2025};
    };
    ModalAction accion([&llamadas](QWidget* d) {
        caja(d, "txtImporte")->setFocus();
        key(caja(d, "txtImporte"), Qt::Key_Return);
        EXPECT_EQ(llamadas, 0);
        EXPECT_TRUE(d->isVisible());
        click(control<QPushButton>(d, "Command7"));
    });
    EXPECT_FALSE(frmVales::Entrar(-1, 2025, 7.25, "Ana", 2, graba));
    EXPECT_TRUE(accion.ran());
    EXPECT_EQ(llamadas, 0);
}

// A number that is no whole number, or an amount of nothing, less than nothing or beyond the
// money range: refused with its message, nothing stored.
TEST_F(frmValesTest, NumeroOImporteNoValidoNoGuardaNada)
{
    const char* const noNumero = "«Importe» no es un número válido. Escriba solo cifras, con coma decimal si hace falta "
                                 "(por ejemplo, 1,10).";
    const char* const fuera = "«Importe» ha de ser mayor que 0 y de 999.999,99 como mucho.";
    // Amounts that read as a number fail on the range, including an empty one, 0,001 and twenty
    // nines; 1e308 and NaN are refused as text that is no number. The first two rows have a good
    // amount, so only the voucher number can be at fault.
    const struct {
        const char* numero;
        const char* importe;
        const char* mensaje;
    } casos[] = {
        {"5 OR 1=1", "5", "No es válido el número del vale: ha de ser un número entero de 0 a 2.147.483.647."},
        {"2,5", "5", "No es válido el número del vale: ha de ser un número entero de 0 a 2.147.483.647."},
        {"5", "", fuera},
        {"5", "0", fuera},
        {"5", "0,001", fuera},
        {"5", "-4", fuera},
        {"5", "-20,00", fuera},
        {"5", "999999999999", fuera},
        {"5", "99999999999999999999", fuera},
        {"5", "1e308", noNumero},
        {"5", "NaN", noNumero},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.importe);
        ModalAction accion([&c](QWidget* d) {
            caja(d, "txtNumero")->setText(QString::fromLatin1(c.numero));
            caja(d, "txtImporte")->setText(QString::fromLatin1(c.importe));
            platform::MessageScript guion;
            guion.answer(platform::MsgResult::Ok);
            key(d, Qt::Key_F6);
            EXPECT_EQ(guion.texts(), QStringList {QString::fromUtf8(c.mensaje)});
            click(control<QPushButton>(d, "Command7"));
        });
        EXPECT_FALSE(frmVales::Entrar(-1, 2025, 0, QString(), 1));
        EXPECT_TRUE(accion.ran());
        EXPECT_EQ(vales(), QStringList());
    }
}

// Settling a sale: the voucher goes to the sale's save; a failed save hands nothing back and the
// window stays; Aceptar with printing stores first, then prints the number stored.
TEST_F(frmValesTest, DevolucionPorElGuardadoDeLaVenta)
{
    int llamadas = 0;
    // Returning nullopt is how the sale's save reports failure; the count shows that F6 did reach
    // it, and just once.
    const Vales::Graba_Con_Vale falla = [&](const Vales::Vale_Nuevo&) -> std::optional<Vales::Vale_Grabado> {
        ++llamadas;
        return std::nullopt;
    };
    ModalAction primera([](QWidget* d) {
        // The amount handed to Entrar is shown with a point, while typed amounts in these tests
        // use a comma.
        EXPECT_EQ(caja(d, "txtImporte")->text(), "7.25");
        EXPECT_EQ(combo(d)->currentText(), "Ana");
        key(d, Qt::Key_F6);
        EXPECT_TRUE(d->isVisible());
        click(control<QPushButton>(d, "Command7"));
    });
    EXPECT_FALSE(frmVales::Entrar(-1, 2025, 7.25, "Ana", 2, falla));
    EXPECT_EQ(llamadas, 1);

    Vales::Vale_Nuevo recibido;
    const Vales::Graba_Con_Vale graba = [&](const Vales::Vale_Nuevo& v) -> std::optional<Vales::Vale_Grabado> {
        m_pasos << QStringLiteral("graba");
        recibido = v;
        // ID and number differ on purpose: "imprime 40" below can only come from the number the
        // save returned, not from the ID or the window's proposal.
        return Vales::Vale_Grabado {4, 40, 2025};
    };
    ModalAction segunda([](QWidget* d) {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Yes);
        // Accepting closes the window by itself, so Command7 is not needed here.
        click(control<QPushButton>(d, "cmdOk"));
        EXPECT_EQ(guion.texts(), QStringList {QString::fromUtf8("¿Desea imprimir el vale?")});
    });
    EXPECT_TRUE(frmVales::Entrar(-1, 2025, 7.25, "Ana", 2, graba));
    EXPECT_EQ(m_pasos, (QStringList {"graba", "imprime 40"}));
    EXPECT_EQ(recibido.Importe, 7.25);
    EXPECT_EQ(recibido.Cliente, "Ana");
    EXPECT_FALSE(recibido.Numero);   // the proposal: taken by the save
    // The callback stored nothing in the file, so an empty table shows that the window did not
    // write the voucher on its own as well.
    EXPECT_EQ(vales(), QStringList());
}

// The picker lists the vouchers not redeemed and hands back the year of the file each row came
// from, whatever its date; closed without a choice it hands back nothing.
TEST_F(frmValesTest, ElSelectorDevuelveElAnoDelFichero)
{
    // Voucher 1 is dated 2024 but lives in the 2025 file, so a year taken from its date would be
    // wrong. Voucher 2 has a redemption date and must not be listed.
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (1, 10, '20241230', 'Ana', 12.5, '')",
             "INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (2, 11, '20250102', 'Ana', 3, '20250110')"},
            "2025.mdb");
    // The 2024 file has an ID 1 too, so an ID without its year is ambiguous. Its date, 1 December,
    // falls before the range searched.
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (1, 99, '20241201', 'Otro', 50, '')"}, "2024.mdb");
    ModalAction accion([](QWidget* d) {
        // The range crosses the year end so that it takes in voucher 1's date of 30 December 2024.
        caja(d, "txtFechaIni")->setText("29/12/2024");
        caja(d, "txtFechaFin")->setText("15/05/2025");
        click(control<QPushButton>(d, "Command1"));
        EXPECT_EQ(control<QLabel>(d, "lblUnidades")->text(), "1");
        EXPECT_EQ(control<QLabel>(d, "lblTotal")->text(), "12.50");
        key(d, Qt::Key_F6);
    });
    const auto elegido = frmRecVales::Entrar();
    ASSERT_TRUE(elegido);
    EXPECT_EQ(elegido->ID, 1);
    EXPECT_EQ(elegido->Ano, 2025);
    EXPECT_EQ(elegido->Numero, 10);
    EXPECT_EQ(elegido->Importe, 12.5);

    ModalAction cancela([](QWidget* d) { key(d, Qt::Key_Escape); });
    EXPECT_FALSE(frmRecVales::Entrar());
}

// A voucher changed at another till while its window showed it: its deletion is refused as a
// deletion, and the voucher stays as the other till left it.
TEST_F(frmValesTest, BorradoRechazadoDiceQueNoSeHaEliminado)
{
    // What the other till stores, and the words the refusal must use for it. A null canje leaves
    // the voucher not redeemed.
    struct Caso {
        const char* caso;
        QDate canje;
        double importe;
        const char* cambio;
    };
    const Caso casos[] = {
        {"canjeado en caja", QDate(2025, 5, 15), 12.5, "canjeado el 15/05/2025"},
        {"importe cambiado", QDate(), 20, "importe 20.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const Vales::Resultado v = Vales::Graba_Vale(2025, -1, {QDate(2025, 5, 14), QString::fromUtf8("García López"), 12.5, {}, {}});
        ASSERT_TRUE(v.ok) << v.error.toStdString();
        // Filled inside the action and compared after Entrar returns, when the window and its
        // script are gone.
        QStringList textos;
        ModalAction accion([&](QWidget* d) {
            // Another till changes it meanwhile.
            const auto leido = Vales::Lee_Vale(2025, v.vale.ID);
            ASSERT_TRUE(leido);
            // Saved through the data functions, past the open window, which still holds the
            // voucher as first read: 12.5 and not redeemed.
            const auto otra = Vales::Graba_Vale(2025, v.vale.ID,
                                                {QDate(2025, 5, 14), QString::fromUtf8("García López"), c.importe, v.vale.Numero, c.canje},
                                                leido);
            ASSERT_TRUE(otra.ok) << otra.error.toStdString();
            platform::MessageScript guion;
            // Yes confirms the deletion; Ok closes the refusal that follows it.
            guion.answer(platform::MsgResult::Yes).answer(platform::MsgResult::Ok);
            click(control<QPushButton>(d, "Command2"));
            textos = guion.texts();
            click(control<QPushButton>(d, "Command7"));
        });
        frmVales::Entrar(v.vale.ID, 2025, 0, QString(), 1);
        EXPECT_TRUE(accion.ran());
        EXPECT_EQ(textos, (QStringList {QString::fromUtf8("¿Está seguro de eliminar el presente vale?"),
                                        QString::fromUtf8("El vale %1 ha cambiado desde que lo abrió (%2): no se ha eliminado. "
                                                          "Vuelva a abrirlo.")
                                            .arg(v.vale.Numero)
                                            .arg(QString::fromUtf8(c.cambio))}));
        const auto guardado = Vales::Lee_Vale(2025, v.vale.ID);
        ASSERT_TRUE(guardado);
        EXPECT_EQ(guardado->Importe, c.importe);
    }
}

} // namespace
