/*
 * Follows a customer's payment on account from the typed fields to the printed proof. A save is
 * checked by its traces: the Entregas_Saldo row, the customer's balance, the cash movement and,
 * where switched on, the online change records. A default Estado makes a new deposit; one with id,
 * year and earlier entry stands for a stored deposit, whose next save moves balance and cash by
 * the difference. The figures rest on the fixture's data: García López owes 120 and today is 15
 * May 2025. Ticket printer and active currency are global, so tests that change them put them
 * back.
 */
#include "cash/Entregas.h"
#include "masters/Clientes_datos.h"
#include "masters/FPago.h"
#include "foundation/impresion_ticket.h"
#include "foundation/numero_tecleado.h"
#include "masters/clientes_fixture.h"

namespace {

// Expected when the text cannot be read as a number. The comparison is exact, so a change of
// wording in the program has to be repeated here.
const char* const kNoNumero = "«Importe» no es un número válido. Escriba solo cifras, con coma decimal si hace falta "
                              "(por ejemplo, 1,10).";
// Expected when the text reads as a number that lies outside the limits: 999.999,99 still passes,
// 1000000 does not.
const char* const kFueraDeRango = "«Importe» ha de ser mayor que 0 y de 999.999,99 como mucho.";
// The answer of Valida_Entrega to 0,001, the same as for an empty or zero amount. Graba_Entrega
// refuses that same text with the range message instead, as ImporteTecleado shows.
const char* const kNoValido = "El importe introducido no es válido.";

class EntregasTest : public ClientesTest {
protected:
    // Just the customer is decoded as UTF-8, so accents are possible there and not in the other
    // three. The fifth field of Entrega keeps its default here; the last test fills it with the
    // customer's code.
    static Entregas::Entrega entrega(const char* cliente, const char* fecha, const char* fpago, const char* importe)
    {
        return {QString::fromUtf8(cliente), QString::fromLatin1(fecha), QString::fromLatin1(fpago), QString::fromLatin1(importe)};
    }
    QStringList movimientos(int ano = 2025)
    {
        // The year picks the file, 2025 giving 2025.mdb. Sorting by Numero lets a test take the
        // second movement as value(1), and the column order is that of the expected
        // "1|20250510|..." texts.
        return filas("SELECT Numero, Fecha, Concepto, Cantidad, Entrada, Banco, Serie FROM Movimientos ORDER BY Numero",
                     QStringLiteral("%1.mdb").arg(ano));
    }
    QStringList entregas(int ano = 2025)
    {
        // CodCli is left out of the row, so a test that cares about the customer's code has to
        // query it itself.
        return filas("SELECT ID, Nombre, Fecha, FPago, Importe FROM Entregas_Saldo ORDER BY ID", QStringLiteral("%1.mdb").arg(ano));
    }
};

// Calls the check alone, without saving. Besides the message, the name of the control at fault
// matters, as it tells which box the refusal belongs to.
TEST_F(EntregasTest, Validacion)
{
    struct Caso {
        Entregas::Entrega e;
        const char* mensaje;
        // An accepted entry has "" both here and in the message.
        const char* control;
    };
    // Each refused case spoils a single field, so the order in which the fields are checked is not
    // fixed by this table. 31/02/2024 is well formed but no calendar day, and 1e308 and NaN are
    // refused as text although a floating-point parser would take them.
    const Caso casos[] = {
        {entrega("García López", "10/05/2025", "Efectivo", "0"), "El importe introducido no es válido.", "txtImporte"},
        {entrega("García López", "10/05/2025", "Efectivo", ""), "El importe introducido no es válido.", "txtImporte"},
        {entrega("García López", "10/05/2025", "Efectivo", "abc"), kNoNumero, "txtImporte"},
        {entrega("García López", "10/05/2025", "Efectivo", "12abc"), kNoNumero, "txtImporte"},
        {entrega("García López", "10/05/2025", "Efectivo", "0,00"), "El importe introducido no es válido.", "txtImporte"},
        {entrega("", "10/05/2025", "Efectivo", "5"), "El cliente introducido no es válido.", "cmbClientes"},
        {entrega("García López", "", "Efectivo", "5"), "La fecha introducida no es válida.", "txtFecha"},
        {entrega("García López", "10/05/2025", "", "5"), "La forma de pago introducida no es válida.", "cmbFPago"},
        {entrega("García López", "31/02/2024", "Efectivo", "5"), "La fecha introducida no es válida.", "txtFecha"},
        {entrega("García López", "10/05/2025", "Efectivo", "7,5"), "", ""},
        {entrega("García López", "10/05/2025", "Efectivo", "999.999,99"), "", ""},
        // A deposit of nothing or less, or beyond the money range, means nothing.
        {entrega("García López", "10/05/2025", "Efectivo", "-5"), kFueraDeRango, "txtImporte"},
        {entrega("García López", "10/05/2025", "Efectivo", "-4"), kFueraDeRango, "txtImporte"},
        {entrega("García López", "10/05/2025", "Efectivo", "-1.000.000.000"), kFueraDeRango, "txtImporte"},
        {entrega("García López", "10/05/2025", "Efectivo", "1000000"), kFueraDeRango, "txtImporte"},
        {entrega("García López", "10/05/2025", "Efectivo", "999999999999"), kFueraDeRango, "txtImporte"},
        {entrega("García López", "10/05/2025", "Efectivo", "99999999999999999999"), kFueraDeRango, "txtImporte"},
        {entrega("García López", "10/05/2025", "Efectivo", "0,001"), kNoValido, "txtImporte"},
        {entrega("García López", "10/05/2025", "Efectivo", "1e308"), kNoNumero, "txtImporte"},
        {entrega("García López", "10/05/2025", "Efectivo", "NaN"), kNoNumero, "txtImporte"},
    };
    for (const Caso& c : casos) {
        const auto f = Entregas::Valida_Entrega(c.e);
        // No result means accepted; turning it into an empty string lets good and bad cases share
        // one comparison.
        EXPECT_EQ(f ? f->mensaje : QString(), QString::fromUtf8(c.mensaje)) << c.e.importe.toStdString();
        EXPECT_EQ(f ? f->control : QString(), QString::fromLatin1(c.control));
    }
}

// Amounts as typed: a decimal comma or point, thousands grouped by points; text that is no
// number is refused with the one message and nothing is written.
TEST_F(EntregasTest, ImporteTecleado)
{
    struct Caso {
        const char* importe;
        // Empty both for text that is no number (12abc) and for a number out of range (-4); the
        // message tells the two apart.
        std::optional<double> valor;
        const char* guardado;   // the stored row, "" when refused
    };
    const Caso casos[] = {
        {"12,50", 12.5, "1|García López|20250510|Efectivo|12.5"},
        {"12.50", 12.5, "1|García López|20250510|Efectivo|12.5"},
        {"1.234,56", 1234.56, "1|García López|20250510|Efectivo|1234.56"},
        {" 7,5 ", 7.5, "1|García López|20250510|Efectivo|7.5"},
        {"12abc", std::nullopt, ""},
        {"abc", std::nullopt, ""},
        {"12.25x", std::nullopt, ""},
        {"-4", std::nullopt, ""},
        {"0,001", std::nullopt, ""},
        {"999999999999", std::nullopt, ""},
        {"99999999999999999999", std::nullopt, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.importe);
        // With both tables emptied the next deposit gets ID 1 again, which the expected rows count
        // on, and a refused case cannot pass or fail because of rows left by the one before.
        ejecuta({"DELETE FROM Entregas_Saldo", "DELETE FROM Movimientos"}, "2025.mdb");
        EXPECT_EQ(Entregas::Valor_Importe(QString::fromLatin1(c.importe)), c.valor);
        const auto fallo = Entregas::Graba_Entrega({}, entrega("García López", "10/05/2025", "Efectivo", c.importe));
        // Picks the refusal to expect: "-4" reads as a number, so the range message is due;
        // "12abc" does not, so the other one is.
        const bool numero = Basico::Lee_Numero_Tecleado(QString::fromLatin1(c.importe)).has_value();
        EXPECT_EQ(fallo.value_or(QString()), c.valor ? QString() : QString::fromUtf8(numero ? kFueraDeRango : kNoNumero));
        EXPECT_EQ(entregas().join(""), QString::fromUtf8(c.guardado));
        EXPECT_EQ(movimientos().size(), c.valor ? 1 : 0);
    }
}

TEST_F(EntregasTest, UnaEntregaMueveSaldoYCajaPorSuImporte)
{
    // Switched on before the save, as the records compared below are those of saves made from here
    // on.
    activaOnline();
    Entregas::Estado nuevo;
    ASSERT_FALSE(Entregas::Graba_Entrega(nuevo, entrega("García López", "10/05/2025", "Tarjeta", "50")));
    EXPECT_EQ(entregas(), QStringList{"1|García López|20250510|Tarjeta|50"});
    // 120 owed less the 50 paid.
    EXPECT_EQ(saldo("García López"), "70");
    // A card payment is booked to Banco Sur, while the cash payments of the other tests go to
    // Caja.
    EXPECT_EQ(movimientos(), QStringList{"1|20250510|Entrega de 50.00 EUR realizada por García López|50|0|Banco Sur|A"});
    EXPECT_EQ(registrosOnline(), (QStringList{"Entregas_Saldo|ID=1|[Values]", "Clientes|Nombre='García López'|[Values]",
                                              "Movimientos|Numero=1|[Values]"}));

    // Opened again (today, the 15th) and raised to 80: the further 30 in both places, the money on
    // the day it is taken.
    Entregas::Estado guardado{1, 2025, *Entregas::Lee_Entrega(1, 2025)};
    // The entry is read back in the form's shape, two decimals and a date with slashes, whereas
    // the row itself holds 50 and 20250510.
    EXPECT_EQ(guardado.anterior.importe, "50.00");
    EXPECT_EQ(guardado.anterior.fecha, "10/05/2025");
    ASSERT_FALSE(Entregas::Graba_Entrega(guardado, entrega("García López", "10/05/2025", "Tarjeta", "80")));
    EXPECT_EQ(entregas(), QStringList{"1|García López|20250510|Tarjeta|80"});
    // 80 less the earlier 50 is 30, and 70 less 30 leaves 40. The movement's text still names the
    // full 80; its amount is the 30.
    EXPECT_EQ(saldo("García López"), "40");
    EXPECT_EQ(movimientos().value(1), "2|20250515|Entrega de 80.00 EUR realizada por García López|30|0|Banco Sur|A");

    // Lowered to 60: the balance rises by 20 and the cash loses 20.
    guardado.anterior = *Entregas::Lee_Entrega(1, 2025);
    // The state was reloaded first, so its earlier amount is 80: 60 less 80 gives the -20 booked,
    // and the balance goes from 40 to 60.
    ASSERT_FALSE(Entregas::Graba_Entrega(guardado, entrega("García López", "10/05/2025", "Tarjeta", "60")));
    EXPECT_EQ(saldo("García López"), "60");
    EXPECT_EQ(movimientos().value(2), "3|20250515|Entrega de 60.00 EUR realizada por García López|-20|0|Banco Sur|A");
}

TEST_F(EntregasTest, CambiarElClienteDevuelveLoAnteriorAlPrimero)
{
    ASSERT_FALSE(Entregas::Graba_Entrega({}, entrega("García López", "10/05/2025", "Efectivo", "50")));
    Entregas::Estado guardado{1, 2025, *Entregas::Lee_Entrega(1, 2025)};
    ASSERT_FALSE(Entregas::Graba_Entrega(guardado, entrega("Martín Ruiz", "10/05/2025", "Efectivo", "50")));
    // García López gets the 50 back, 70 to 120, and Martín Ruiz, who owed nothing, ends 50 in
    // credit.
    EXPECT_EQ(saldo("García López"), "120");
    EXPECT_EQ(saldo("Martín Ruiz"), "-50");
    EXPECT_EQ(entregas(), QStringList{"1|Martín Ruiz|20250510|Efectivo|50"});
    // The money came in once: the second save books no difference.
    EXPECT_EQ(movimientos().value(1), "2|20250515|Entrega de 50.00 EUR realizada por Martín Ruiz|0|0|Caja|A");
}

// The deposit row stays in the current year's file whatever its date, while the cash movement goes
// to the file of the date's year.
TEST_F(EntregasTest, FechaDeOtroAnoYSegundaEntrega)
{
    ASSERT_FALSE(Entregas::Graba_Entrega({}, entrega("García López", "30/12/2024", "Efectivo", "10")));
    // The comma is decimal even with three digits after it: 12,345 is rounded to 12.35, and row,
    // movement, text and balance carry the rounded figure.
    ASSERT_FALSE(Entregas::Graba_Entrega({}, entrega("Pérez Sanz", "01/05/2025", "Efectivo", "12,345")));
    EXPECT_EQ(entregas(), (QStringList{"1|García López|20241230|Efectivo|10", "2|Pérez Sanz|20250501|Efectivo|12.35"}));
    EXPECT_TRUE(entregas(2024).isEmpty());
    EXPECT_EQ(movimientos(2024), QStringList{"1|20241230|Entrega de 10.00 EUR realizada por García López|10|0|Caja|A"});
    // Number 2 although it is the first movement in this file: the numbering runs on across the
    // years' files.
    EXPECT_EQ(movimientos(2025), QStringList{"2|20250501|Entrega de 12.35 EUR realizada por Pérez Sanz|12.35|0|Caja|A"});
    EXPECT_EQ(saldo("García López"), "110");
    EXPECT_EQ(saldo("Pérez Sanz"), "-12.35");
}

TEST_F(EntregasTest, UnFalloNoCambiaNada)
{
    // Without online records switched on, finding none after the failure would prove nothing.
    activaOnline();
    // The movements table of the date's year is gone: nothing of the save stays.
    ejecuta({"DROP TABLE Movimientos"}, "2025.mdb");
    const auto fallo = Entregas::Graba_Entrega({}, entrega("García López", "10/05/2025", "Efectivo", "50"));
    ASSERT_TRUE(fallo);
    EXPECT_EQ(*fallo, "No se pudo grabar la entrega. No se ha cambiado nada.");
    EXPECT_TRUE(entregas().isEmpty());
    EXPECT_EQ(saldo("García López"), "120");
    // The movement counter must not advance either. The default "0" lets a counter row that does
    // not exist count as not advanced.
    EXPECT_EQ(filas("SELECT Contador FROM Contadores WHERE Nombre_Form = 'Movs'").value(0, "0"), "0");
    EXPECT_TRUE(registrosOnline().isEmpty());
    // A date whose year has no file.
    EXPECT_TRUE(Entregas::Graba_Entrega({}, entrega("García López", "10/05/2019", "Efectivo", "50")));
    EXPECT_EQ(saldo("García López"), "120");
}

TEST_F(EntregasTest, EntradaSinFilaEsNueva)
{
    // An unknown ID gives an empty result, not an error, and so does the year 1990 below.
    EXPECT_FALSE(Entregas::Lee_Entrega(9, 2025));
    EXPECT_FALSE(Entregas::Lee_Entrega(1, 1990));
    EXPECT_EQ(FPago::Formas_Pago(), (QStringList{"Efectivo", "Tarjeta"}));
}

TEST_F(EntregasTest, TextoDelJustificante)
{
    // The address block may or may not end in a line break: one is added where it is missing and
    // none is doubled. An empty block leaves no line of its own, and an amount that is no number
    // prints as 0.00.
    const struct {
        const char* datos;
        const char* importe;
        const char* texto;
    } casos[] = {
        {"C/ Mayor 1\r\nGranada\r\n", "50", "Tienda Sol\r\nC/ Mayor 1\r\nGranada\r\n\r\nEntrega de 50.00 EUR\r\nrealizada por García López\r\n"},
        {"C.I.F.: B1", "7,5", "Tienda Sol\r\nC.I.F.: B1\r\n\r\nEntrega de 7.50 EUR\r\nrealizada por García López\r\n"},
        {"", "abc", "Tienda Sol\r\n\r\nEntrega de 0.00 EUR\r\nrealizada por García López\r\n"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Entregas::Texto_Justificante(QStringLiteral("Tienda Sol"), QString::fromLatin1(c.datos),
                                               QString::fromLatin1(c.importe), QStringLiteral("García López")),
                  QString::fromUtf8(c.texto))
            << c.datos;

    // The symbol is that of currency 1 even while currency 2 is the active one.
    const QString activa = Basico::Moneda_Activa;
    // A global setting, put back below so that later tests format with the currency they expect.
    Basico::Moneda_Activa = QStringLiteral("2");
    EXPECT_TRUE(Entregas::Texto_Justificante(QString(), QString(), QStringLiteral("5"), QStringLiteral("X"))
                    .contains(QStringLiteral(" EUR\r\n")));
    Basico::Moneda_Activa = activa;
}

TEST_F(EntregasTest, JustificanteEnLaImpresoraDeTickets)
{
    // The printer is a global set of callbacks. Those installed below capture locals of this test
    // by reference, so they must not stay in place after it ends.
    const Basico::Impresion_Ticket antes = Basico::Impresora_Ticket();
    // Not installed: the printout fails and says why.
    Basico::Impresora_Ticket() = {};
    QString error;
    const Entregas::Entrega cincuenta = entrega("García López", "10/05/2025", "Efectivo", "50");
    EXPECT_FALSE(Entregas::Imprime_Justificante({}, cincuenta, &error));
    EXPECT_EQ(error, "La impresión de tickets no está disponible en este programa.");

    // Installed: the heading of the ticket settings, then the payment.
    QStringList impresos;
    // Captured by reference: setting it later makes the printer already installed fail.
    bool falla = false;
    // The callbacks go in order: shop name, heading lines, printing and, in the next test, the
    // width in characters. With no width given, the 26 characters of "realizada por García López"
    // stay on one line.
    Basico::Impresora_Ticket() = {[] { return QStringLiteral("Tienda Sol"); },
                                  [] { return QStringLiteral("Granada\r\n"); },
                                  [&](const QString& texto, QString* e) {
                                      impresos << texto;
                                      if (falla && e)
                                          *e = QStringLiteral("El puerto LPT1 no responde.");
                                      return !falla;
                                  }};
    EXPECT_TRUE(Entregas::Imprime_Justificante({}, cincuenta, &error));
    // Nothing has been saved, yet the balance printed is the one the deposit will leave: 120 less
    // 50.
    EXPECT_EQ(impresos, QStringList{"Tienda Sol\r\nGranada\r\n\r\nFecha: 10/05/2025\r\nEntrega de 50.00 EUR\r\n"
                                    "realizada por García López\r\nSaldo pendiente: 70.00 EUR\r\n"});
    falla = true;
    EXPECT_FALSE(Entregas::Imprime_Justificante({}, cincuenta, &error));
    // The printer's own reason reaches the caller unchanged.
    EXPECT_EQ(error, "El puerto LPT1 no responde.");
    Basico::Impresora_Ticket() = antes;
}

// On a ticket of 25 characters the proof keeps to the width, broken at blanks, with its date and
// the balance the customer still owes: an entry on account of 50 of the 120 owed leaves 70, and
// the same stored entry printed again still leaves 70.
TEST_F(EntregasTest, JustificanteAlAnchoDelTicketConFechaYSaldo)
{
    ejecuta({"INSERT INTO Clientes (Codigo, Nombre, Saldo) VALUES ('7', 'Talleres Martínez S.L.', 120)"});
    const Basico::Impresion_Ticket antes = Basico::Impresora_Ticket();
    QStringList impresos;
    Basico::Impresora_Ticket() = {[] { return QStringLiteral("Ferretería Núñez"); },
                                  [] { return QStringLiteral("C/ de la Constitución, 12 bajo\r\n"); },
                                  [&](const QString& texto, QString*) {
                                      impresos << texto;
                                      return true;
                                  },
                                  [] { return 25; }};
    const Entregas::Entrega e = entrega("Talleres Martínez S.L.", "10/05/2025", "Efectivo", "50");
    // "C/ de la Constitución, 12" is exactly 25 characters and stays whole. "Saldo pendiente:
    // 70.00 EUR" would be 26, so EUR drops to the next line.
    const QString esperado = "Ferretería Núñez\r\nC/ de la Constitución, 12\r\nbajo\r\n\r\nFecha: 10/05/2025\r\n"
                             "Entrega de 50.00 EUR\r\nrealizada por Talleres\r\nMartínez S.L.\r\n"
                             "Saldo pendiente: 70.00\r\nEUR\r\n";
    QString error;
    // Printed before saving, with a default state: the 50 is still to be taken off the 120.
    ASSERT_TRUE(Entregas::Imprime_Justificante({}, e, &error)) << error.toStdString();
    ASSERT_TRUE(Entregas::Graba_Entrega({}, e).has_value() == false);
    EXPECT_EQ(saldo("Talleres Martínez S.L."), "70");
    const auto guardada = Entregas::Lee_Entrega(1, 2025);
    ASSERT_TRUE(guardada);
    // Now the balance is already 70 and the state's earlier entry equals the one printed, so there
    // is no difference left to take off.
    ASSERT_TRUE(Entregas::Imprime_Justificante({1, 2025, *guardada}, *guardada, &error)) << error.toStdString();
    ASSERT_EQ(impresos.size(), 2);
    for (const QString& impreso : impresos) {
        EXPECT_EQ(impreso, esperado);
        for (const QString& linea : impreso.split(QStringLiteral("\r\n")))
            EXPECT_LE(linea.size(), 25) << linea.toStdString();
    }
    Basico::Impresora_Ticket() = antes;
}

// A deposit an old file holds outside the money range is not changed from the window: the
// balance and the cash are never moved by a wrapped difference.
TEST_F(EntregasTest, EntregaAntiguaFueraDeRangoNoSeCambia)
{
    // Written straight into the table, since a save would refuse such an amount.
    ejecuta({"INSERT INTO Entregas_Saldo (ID, Nombre, Fecha, FPago, Importe) VALUES (1, 'García López', '20250510', 'Efectivo', 1e20)"},
            "2025.mdb");
    Entregas::Estado guardado{1, 2025, *Entregas::Lee_Entrega(1, 2025)};
    // The new amount of 50 is valid by itself; the refusal is due to the stored one, from which
    // the difference would be taken.
    const auto fallo = Entregas::Graba_Entrega(guardado, entrega("García López", "10/05/2025", "Efectivo", "50"));
    ASSERT_TRUE(fallo);
    // The start and the end of the message are checked; the text between the brackets is left
    // open.
    EXPECT_TRUE(fallo->startsWith("La entrega guardada tiene un importe no válido (")) << fallo->toStdString();
    EXPECT_TRUE(fallo->endsWith("). No se ha cambiado nada."));
    EXPECT_EQ(saldo("García López"), "120");
    EXPECT_EQ(movimientos(), QStringList());
}

} // namespace

// A card read before another till renamed its customer, then saved with a new code alone: the
// payment's change record names the row by the name it bears as written (the other till's), so a
// copy that applies it finds the row.
TEST_F(EntregasTest, NuevoCodigoTrasUnRenombreEnviaSusFilasConSuNombre)
{
    // The fifth value is the customer's code, which ties the deposit to card 1 and is what the
    // change of code must carry along.
    ASSERT_FALSE(Entregas::Graba_Entrega({}, {QStringLiteral("García López"), QStringLiteral("10/05/2025"), QStringLiteral("Efectivo"),
                                              QStringLiteral("15,10"), QStringLiteral("1")}));
    // This reading still has the old name and is handed to the last save as the state the edit
    // started from.
    const auto leida = Clientes::Lee_Ficha(QStringLiteral("1"));
    ASSERT_TRUE(leida);
    {
        const auto otraLeida = Clientes::Lee_Ficha(QStringLiteral("1"));
        ASSERT_TRUE(otraLeida);
        auto otra = *otraLeida;
        otra.pon(QStringLiteral("Nombre"), QStringLiteral("García López SL"));
        ASSERT_FALSE(Clientes::Graba_Cliente(otra, QStringLiteral("1"), true, *otra.fotos, *otra.personalizados, otraLeida));
    }
    // Switched on after the deposit and the rename, so the records compared below come from the
    // change of code alone.
    activaOnline();
    Clientes::Cliente c = *leida;
    c.pon(QStringLiteral("Codigo"), QStringLiteral("1B"));
    // The second argument is the code the card is stored under, 1, while the card itself now says
    // 1B. Its name is still the old one, but it equals the one first read, so the other till's
    // rename stands.
    ASSERT_FALSE(Clientes::Graba_Cliente(c, QStringLiteral("1"), true, *c.fotos, *c.personalizados, leida));
    EXPECT_EQ(filas("SELECT Nombre || '|' || CodCli FROM Entregas_Saldo", "2025.mdb").join(u' ').toStdString(), "García López SL|1B");
    // The order counts too: the old code is deleted, the card is sent under 1B, and then its
    // deposits under the new name.
    EXPECT_EQ(registrosOnline().join(u' ').toStdString(),
              "Clientes|Codigo='1'|[Delete] Clientes|Codigo='1B'|[Values] Entregas_Saldo|Nombre='García López SL'|[Values]");
}
