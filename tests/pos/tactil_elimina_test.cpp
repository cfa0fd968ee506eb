/*
 * Checks that deleting a ticket undoes what saving it did: stock, customer balance, header, lines
 * and labour rows. The tests save a ticket through Graba_Ticket, delete it through Elimina_Ticket
 * and read the database again. The ticket is passed by reference: a successful deletion leaves a
 * new one in its place, while a refused or failed one leaves it, and the stored data, as they
 * were.
 */
#include "tactil_fixture.h"

namespace {

using Tactil::Ticket;

class TactilEliminaTest : public TactilTest {
protected:
    // Ticket 20 of series A stored with 3 x A1 and a return of 1 x B2, and a labour line.
    Ticket guardado(const char* fpago = "Efectivo")
    {
        // The lines come to 3 x 2.5 - 1.2 + 0.5 x 2 = 7.3, the amount of the payment below.
        Ticket t = nuevo();
        t.Numero_Ticket = 20;
        t.Cliente = "García López";
        linea(t, "A1", " Pan", 3, 2.5);
        linea(t, "B2", " Leche", -1, 1.2, 0, 10);
        linea(t, "", " Nota", 0.5, 2);
        t.Cobro.Pon(1, QString::fromUtf8(fpago), 7.3);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(Tactil::Graba_Ticket(t, QString::fromUtf8(fpago), 0).ok);
        // The same number in two series shows whether the deletion matches the series as well.
        ejecuta({"INSERT INTO ObraTicket (Numero, Serie, Nombre, Horas) VALUES (20, 'A', 'Montaje', 1)",
                 "INSERT INTO ObraTicket (Numero, Serie, Nombre, Horas) VALUES (20, 'B', 'Otra serie', 1)"},
                "2025.mdb");
        return t;
    }
};

TEST_F(TactilEliminaTest, BorraElTicketYDevuelveSusEfectos)
{
    // Saved as "Pendiente", the 7.3 goes to the customer's balance, 120 + 7.3 = 127.3; deleting
    // must bring it back to 120.
    Ticket t = guardado("Pendiente");
    EXPECT_EQ(existencias("A1"), "47");
    EXPECT_EQ(existencias("B2"), "21");
    EXPECT_EQ(saldo("García López"), "127.3");
    // Switched on after saving, so the records compared below come from the deletion alone.
    activaOnline();
    const Tactil::Resultado r = Tactil::Elimina_Ticket(t);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(existencias("A1"), "50");
    EXPECT_EQ(existencias("B2"), "20");
    EXPECT_EQ(saldo("García López"), "120");
    EXPECT_EQ(cabeceras(), QStringList());
    EXPECT_EQ(lineas(), QStringList());
    EXPECT_EQ(filas("SELECT Numero, Serie FROM ObraTicket", "2025.mdb"), QStringList {"20|B"});
    EXPECT_EQ(registrosOnline(), (QStringList {"GralTicket|Numero = 20 AND Serie = 'A'|[Delete]", "Arts|cbarras='A1'|[+]",
                                               "Arts|cbarras='B2'|[+]", "Clientes|Nombre='García López'|[Values]"}));
    // A new ticket is shown.
    EXPECT_EQ(t.ID, -1);
    EXPECT_EQ(t.Num_Lineas, 0);
    // The number just freed is not handed out again: 21 follows 20.
    EXPECT_EQ(t.Numero_Ticket, 21);
}

TEST_F(TactilEliminaTest, MedioPaqueteVuelveAlStock)
{
    Ticket t = nuevo();
    linea(t, "A1", " Pan", 0.5, 2.5);
    ASSERT_TRUE(Tactil::Graba_Ticket(t, "Efectivo", 0).ok);
    EXPECT_EQ(existencias("A1"), "49.5");
    ASSERT_TRUE(Tactil::Elimina_Ticket(t).ok);
    EXPECT_EQ(existencias("A1"), "50");
}

TEST_F(TactilEliminaTest, SinElDerechoNoSeBorraNada)
{
    Ticket t = guardado();
    // This profile and the one used at the end differ in the tenth character alone, so that one
    // decides.
    Basico::Perfil_Actual = "11111111100";   // everything but right 10
    const Tactil::Resultado r = Tactil::Elimina_Ticket(t);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "No tiene permiso para variar o eliminar el presente documento.");
    EXPECT_EQ(t.ID, 20);
    EXPECT_EQ(t.Num_Lineas, 3);
    EXPECT_EQ(cabeceras(2025, "Numero"), QStringList {"20"});
    EXPECT_EQ(existencias("A1"), "47");

    // A ticket never saved needs no right: it only gives way to a new one.
    Ticket n = nuevo();
    linea(n, "A1", " Pan", 1, 2.5);
    ASSERT_TRUE(Tactil::Elimina_Ticket(n).ok);
    EXPECT_EQ(n.Num_Lineas, 0);
    EXPECT_EQ(cabeceras(2025, "Numero"), QStringList {"20"});

    Basico::Perfil_Actual = "11111111110";
    EXPECT_TRUE(Tactil::Elimina_Ticket(t).ok);
    EXPECT_EQ(cabeceras(2025, "Numero"), QStringList());
}

TEST_F(TactilEliminaTest, UnTicketNuncaGrabadoNoTocaElDeOtraCaja)
{
    // Another till stored ticket 11 meanwhile; this till's ticket 11 was never saved.
    Ticket otra = nuevo();
    // Both tickets are made before either is saved, so both propose 11. Deleting by number alone
    // would remove the other till's ticket and bring the stock back to 50 instead of 49.
    linea(otra, "A1", " Pan", 1, 2.5);
    Ticket t = nuevo();
    EXPECT_EQ(t.Numero_Ticket, 11);
    ASSERT_TRUE(Tactil::Graba_Ticket(otra, "Efectivo", 0).ok);
    ASSERT_TRUE(Tactil::Elimina_Ticket(t).ok);
    EXPECT_EQ(cabeceras(2025, "Numero"), QStringList {"11"});
    EXPECT_EQ(existencias("A1"), "49");
}

TEST_F(TactilEliminaTest, UnBorradoQueFallaNoDejaNada)
{
    Ticket t = guardado("Pendiente");
    // The trigger comes after the save, which also updates the balance and would fail too. Its
    // failure must undo the work in both databases: ticket rows in 2025.mdb, stock and balance in
    // the main one.
    ejecuta({"CREATE TRIGGER sin_saldo BEFORE UPDATE ON Clientes BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"});
    const Tactil::Resultado r = Tactil::Elimina_Ticket(t);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, Tactil::kMsgNoEliminado);
    EXPECT_EQ(t.ID, 20);
    EXPECT_EQ(cabeceras(2025, "Numero"), QStringList {"20"});
    EXPECT_EQ(lineas(2025, "CBarras"), (QStringList {"A1", "B2", "null"}));
    EXPECT_EQ(filas("SELECT Numero, Serie FROM ObraTicket ORDER BY Serie", "2025.mdb"), (QStringList {"20|A", "20|B"}));
    EXPECT_EQ(existencias("A1"), "47");
    EXPECT_EQ(saldo("García López"), "127.3");
}

} // namespace
