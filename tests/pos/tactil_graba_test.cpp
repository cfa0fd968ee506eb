/*
 * Checks what saving a touch-till ticket does to the shop: its header and line rows, the stock,
 * the counter of its series, the customer's balance, the figures of the day and the online log. A
 * test fills a Ticket, saves it with Graba_Ticket or Deja_En_Espera, and compares the rows read
 * back. The Ticket object carries state between saves: its ID is -1 until it is stored and its
 * number afterwards, and saving the same object again replaces its rows and applies only the
 * differences. A save that fails must leave both the database and the object as they were.
 */
#include "tactil_fixture.h"

#include <QFile>

#include "foundation/rutas.h"
#include "platform/messages.h"
#include "masters/Contadores.h"
#include "sales/Ventas_Dia.h"
#include "common/dia_leido.h"

namespace {

using Tactil::Ticket;

// Lets a test start either from a ticket typed on the till or from rows planted with SQL and
// loaded through Muestra_Ticket.
class TactilGrabaTest : public TactilTest {
protected:
    // A ticket of two articles: 2 x A1 at 2.50 and 1 x B2 at 1.20.
    Ticket dosLineas(const char* cliente = "García López")
    {
        Ticket t = nuevo();
        t.Cliente = QString::fromUtf8(cliente);
        t.Dependiente = QStringLiteral("Ana");
        linea(t, "A1", " Pan", 2, 2.5, 0, 21);
        linea(t, "B2", " Leche", 1, 1.2, 0, 10);
        return t;
    }
    static void paga(Ticket& t, const char* metodo, double importe)
    {
        // Cleared first, because a ticket may be paid more than once in a test and slots above 1
        // would keep the methods of an earlier mixed payment.
        t.Cobro.Limpia();
        t.Cobro.Pon(1, QString::fromUtf8(metodo), importe);
    }
    // A ticket stored as another till would have left it.
    void guardado(int ano, int numero, const char* serie, const char* fecha, const char* cliente, const char* pago,
                  double total, const char* fpago1, double ipago1)
    {
        // Plants the header alone: the counter, the stock and the balance do not move, so a test
        // that depends on them or on lines has to write those itself.
        ejecuta({QStringLiteral("INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, Pago, TotalMon1, FPago1, IPago1, Hora) "
                                "VALUES (%1, '%2', '%3', '%4', '%5', %6, '%7', %8, '09:00')")
                     .arg(numero)
                     .arg(QString::fromUtf8(serie), QString::fromUtf8(fecha), QString::fromUtf8(cliente),
                          QString::fromUtf8(pago))
                     .arg(total)
                     .arg(QString::fromUtf8(fpago1))
                     .arg(ipago1)},
                QStringLiteral("%1.mdb").arg(ano));
    }
    Ticket carga(int ano, int numero, const char* serie = "A")
    {
        Ticket t;
        t.Serie = QString::fromUtf8(serie);
        t.Ano = ano;
        t.Numero_Ticket = numero;
        t.Filas_Visibles = 8;
        // EXPECT and not ASSERT, since an ASSERT can only leave a function that returns void. A
        // number that is not stored would give a new ticket here, not the one asked for.
        EXPECT_TRUE(Tactil::Muestra_Ticket(t));
        return t;
    }
};

TEST_F(TactilGrabaTest, UnTicketNuevoSeGuardaConTodosSusEfectos)
{
    // Switched on before the save, so that the log checked at the end holds the changes of this
    // save.
    activaOnline();
    Ticket t = dosLineas();
    EXPECT_EQ(t.Numero_Ticket, 11);
    EXPECT_EQ(t.Fecha_Ticket, "15/05/2025");
    EXPECT_EQ(t.Total_Texto, "6.20");
    paga(t, "Efectivo", 10);
    const Tactil::Resultado r = Tactil::Graba_Ticket(t, "Efectivo", 1);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.Numero, 11);
    EXPECT_EQ(t.ID, 11);
    const QStringList c1 = cabeceras(2025, "Numero, Serie, Fecha, Cliente, NivelPrec, DNI, Población, Provincia, Tfno, Vendedor, "
                              "TotalMon1, TotalMon2, Iva, RecEq, Importe, Pago, Desglose, Hora, FPago1, IPago1, FPago2, IPago2");
    // Importe adds the bases of the two rates: 5.00 / 1.21 = 4.13 and 1.20 / 1.10 = 1.09, together
    // 5.22. IPago1 keeps the 10 handed over, not the 6.20 due, and Desglose is the 1 passed to
    // Graba_Ticket.
    EXPECT_EQ(c1, QStringList {"11|A|2025-05-15 00:00:00|García López|1|12345678Z|Granada|Granada|958111222|Ana|6.2|0|21|"
                           "5.2|5.22|1Efectivo|1|10:00|Efectivo|10||0"});
    // Lines keep their prices and amounts as formatted text, 2.50 and not 2.5, unlike the numeric
    // totals of the header.
    EXPECT_EQ(lineas(2025, "Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, PVPMon2, Dto, TotalMon1, TotalMon2, Tasa"),
              (QStringList {"11|A|A1| Pan|2|2.50|0.02|0|5.00|0.03|21", "11|A|B2| Leche|1|1.20|0.01|0|1.20|0.01|10"}));
    EXPECT_EQ(existencias("A1"), "48");
    EXPECT_EQ(existencias("B2"), "19");
    EXPECT_EQ(contador(), "11");
    // Paid in cash, so the balance stays at its starting 120.
    EXPECT_EQ(saldo("García López"), "120");
    EXPECT_EQ(movimientos(), QStringList());
    // The order counts too: header values, removal of the ticket's lines, one stock change per
    // article, then the lines again. The removal is logged even on a first save, when there are no
    // earlier lines.
    EXPECT_EQ(registrosOnline(),
              (QStringList {"GralTicket|Numero=11 And Serie='A'|[Values]", "DetTicket|Numero=11 And Serie='A'|[Delete]",
                            "Arts|cbarras='A1'|[+]", "Arts|cbarras='B2'|[+]",
                            "DetTicket|Numero=11 And Serie='A'|[+Values]", "DetTicket|Numero=11 And Serie='A'|[+Values]"}));
}

TEST_F(TactilGrabaTest, GrabarOtraVezMueveSoloLaDiferencia)
{
    Ticket t = dosLineas();
    ASSERT_TRUE(Tactil::Graba_Ticket(t, "Efectivo", 0).ok);
    // Saved again unchanged: the stock stays, the ticket keeps its number and gets no copy.
    ASSERT_TRUE(Tactil::Graba_Ticket(t, "Efectivo", 0).ok);
    EXPECT_EQ(existencias("A1"), "48");
    EXPECT_EQ(existencias("B2"), "19");
    EXPECT_EQ(cabeceras(2025, "Numero"), QStringList {"11"});

    activaOnline();
    t.Linea_Actual = 1;
    t.Fila_Entrada = Tactil::Textos_Linea(t, 1);
    t.Fila_Entrada[1] = t.Conceptos_Lineas[1];
    t.Fila_Entrada[2] = "5";
    t.Fila_Entrada[5] = "12.50";
    Tactil::Graba_Fila_Linea(t);
    ASSERT_TRUE(Tactil::Graba_Ticket(t, "Efectivo", 0).ok);
    // Only the difference leaves the shelf: 5 - 2 = 3 more units, so 48 becomes 45. B2 did not
    // change, and the log below must hold no stock entry for it.
    EXPECT_EQ(existencias("A1"), "45");
    EXPECT_EQ(existencias("B2"), "19");
    EXPECT_EQ(lineas(2025, "CBarras, Cantidad, TotalMon1"), (QStringList {"A1|5|12.50", "B2|1|1.20"}));
    EXPECT_EQ(cabeceras(2025, "Numero, TotalMon1, Hora"), QStringList {"11|13.7|10:00"});
    const QStringList registros = registrosOnline();
    EXPECT_TRUE(registros.contains("Arts|cbarras='A1'|[+]"));
    EXPECT_FALSE(registros.contains("Arts|cbarras='B2'|[+]"));

    // A line removed gives its goods back; a line without code stores Nulls and moves nothing.
    t.Linea_Actual = 2;
    // Removes the line that Linea_Actual points at, here the one of B2, whose unit takes the stock
    // from 19 back to 20.
    Tactil::Elimina_Linea(t);
    Tactil::Nueva_Linea_Entrada(t);
    linea(t, "", "", 1, 0);
    ASSERT_TRUE(Tactil::Graba_Ticket(t, "Efectivo", 0).ok);
    EXPECT_EQ(existencias("B2"), "20");
    EXPECT_EQ(lineas(2025, "CBarras, Concepto, Cantidad, PVPMon1"), (QStringList {"A1| Pan|5|2.50", "null|null|1|0.00"}));
}

// A ticket past 999.999,99 (its total or a line) is refused with its message: nothing stored,
// the stock untouched, the ticket still on screen.
TEST_F(TactilGrabaTest, UnImporteFueraDelMaximoNoSeGuarda)
{
    Ticket t = dosLineas();
    // 400000 x 2.50 = 1000000.00, so this line is over the maximum by itself and the total is as
    // well.
    linea(t, "A1", " Pan", 400000, 2.5, 0, 21);
    const Tactil::Resultado r = Tactil::Graba_Ticket(t, "Efectivo", 0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, Ventas_Dia::kMsgImporteFueraDeRango);
    EXPECT_EQ(cabeceras(2025, "Numero"), QStringList());
    EXPECT_EQ(existencias("A1"), "50");
    EXPECT_EQ(t.Num_Lineas, 3);
    EXPECT_EQ(t.ID, -1);
}

TEST_F(TactilGrabaTest, ElContadorSoloSube)
{
    // The counter is ahead of the number typed below. Saving ticket 40 must not pull it back from
    // 55, or numbers up to 55 would be proposed again.
    ejecuta({"UPDATE Contadores SET Contador = 55 WHERE Nombre_Form = 'Ticket' AND Serie = 'A'"});
    Ticket t = nuevo();
    t.Numero_Ticket = 40;
    linea(t, "A1", " Pan", 1, 2.5);
    ASSERT_TRUE(Tactil::Graba_Ticket(t, "Efectivo", 0).ok);
    EXPECT_EQ(contador(), "55");
    Ticket u = nuevo();
    EXPECT_EQ(u.Numero_Ticket, 56);
    linea(u, "A1", " Pan", 1, 2.5);
    ASSERT_TRUE(Tactil::Graba_Ticket(u, "Efectivo", 0).ok);
    EXPECT_EQ(contador(), "56");

    // A ticket without lines stores its header and raises the counter.
    Ticket v = nuevo();
    // Graba_Ticket accepts a ticket without lines, while Deja_En_Espera refuses one. With no
    // method given, Pago holds just the 1.
    ASSERT_TRUE(Tactil::Graba_Ticket(v, "", 0).ok);
    EXPECT_EQ(contador(), "57");
    EXPECT_EQ(cabeceras(2025, "Numero, TotalMon1, Pago"), (QStringList {"40|2.5|1Efectivo", "56|2.5|1Efectivo", "57|0|1"}));
}

TEST_F(TactilGrabaTest, UnNumeroNuevoSeRevisaDentroDeLaGrabacion)
{
    // Another till stored 15 and 16 of series A, and 15 of series B.
    guardado(2025, 15, "A", "2025-05-15 00:00:00", "X", "1Efectivo", 1, "Efectivo", 1);
    guardado(2025, 16, "A", "2025-05-15 00:00:00", "X", "1Efectivo", 1, "Efectivo", 1);
    // A number is taken only within its own series: 17 of B does not stop 17 of A, so the search
    // from 15 passes over 15 and 16 and ends at 17.
    guardado(2025, 17, "B", "2025-05-15 00:00:00", "X", "1Efectivo", 1, "Efectivo", 1);
    Ticket t = nuevo();
    t.Numero_Ticket = 15;
    Tactil::Revisa_Numero(t);
    EXPECT_EQ(t.Numero_Ticket, 17);

    // The check runs again under the save's lock: a number taken meanwhile is passed over.
    guardado(2025, 17, "A", "2025-05-15 00:00:00", "X", "1Efectivo", 1, "Efectivo", 1);
    linea(t, "A1", " Pan", 1, 2.5);
    const Tactil::Resultado r = Tactil::Graba_Ticket(t, "Efectivo", 0);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.Numero, 18);
    EXPECT_EQ(t.Numero_Ticket, 18);
    EXPECT_EQ(cabeceras(2025, "Numero, Serie, Cliente"),
              (QStringList {"15|A|X", "16|A|X", "17|A|X", "18|A|VENTAS CONTADO", "17|B|X"}));
    // The counter follows the number really stored, going from 10 straight to 18.
    EXPECT_EQ(contador(), "18");

    // A stored ticket keeps its number.
    Ticket s = carga(2025, 16);
    EXPECT_EQ(s.ID, 16);
    // The ticket's own row has number 16. If that counted as taken, each save of a loaded ticket
    // would move it to another number.
    Tactil::Revisa_Numero(s);
    EXPECT_EQ(s.Numero_Ticket, 16);
}

TEST_F(TactilGrabaTest, SeriesDistintasConElMismoNumero)
{
    // Both counters stand at 6, so both series propose 7 and their rows differ only in the series.
    ejecuta({"INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Ticket', 6, 'B')",
             "UPDATE Contadores SET Contador = 6 WHERE Nombre_Form = 'Ticket' AND Serie = 'A'"});
    Ticket a = nuevo();
    linea(a, "A1", " Pan", 1, 2.5);
    ASSERT_TRUE(Tactil::Graba_Ticket(a, "Efectivo", 0).ok);
    Ticket b = nuevo();
    b.Serie = "B";
    // Serie is assigned first; the call then takes the number from the counter of the new series,
    // 6 + 1 = 7.
    Tactil::Cambia_Serie(b, true);
    EXPECT_EQ(b.Numero_Ticket, 7);
    linea(b, "B2", " Leche", 3, 1.2);
    ASSERT_TRUE(Tactil::Graba_Ticket(b, "Tarjeta", 0).ok);
    // The second save removes and rewrites the lines of 7 B. If the removal looked at the number
    // alone, the line of 7 A would be lost as well.
    ASSERT_TRUE(Tactil::Graba_Ticket(b, "Tarjeta", 0).ok);
    EXPECT_EQ(cabeceras(2025, "Numero, Serie, Pago"), (QStringList {"7|A|1Efectivo", "7|B|1Tarjeta"}));
    EXPECT_EQ(lineas(2025, "Numero, Serie, CBarras, Cantidad"), (QStringList {"7|A|A1|1", "7|B|B2|3"}));
    EXPECT_EQ(contador("B"), "7");
}

TEST_F(TactilGrabaTest, DatosDelCliente)
{
    Ticket t = dosLineas("Martín Ruiz");
    ASSERT_TRUE(Tactil::Graba_Ticket(t, "Efectivo", 0).ok);
    EXPECT_EQ(cabeceras(2025, "Cliente, DNI, Calle, Población, Provincia, CPostal, Tfno"),
              QStringList {"Martín Ruiz|B18000000|null|Málaga|Málaga|null|952333444"});
    // A name no customer has, chosen as the till does, clears the six columns (nothing of the
    // earlier customer stays).
    Tactil::Fija_Cliente(t, QStringLiteral("O'Brien"), QString());
    ASSERT_TRUE(Tactil::Graba_Ticket(t, "Efectivo", 0).ok);
    EXPECT_EQ(cabeceras(2025, "Cliente, DNI, Calle, Población, Provincia, CPostal, Tfno"),
              QStringList {"O'Brien|null|null|null|null|null|null"});
}

TEST_F(TactilGrabaTest, PendienteMueveElSaldoPorLaDiferencia)
{
    // One save of the ticket: the method given to Graba_Ticket, the payments entered, and the
    // balance expected right after it.
    struct Paso {
        const char* fpago;
        std::vector<std::pair<const char*, double>> pagos;
        const char* saldo;
    };
    // Every case starts from a balance of 120 and sells 4 x 4.60 = 18.40. As the single method,
    // only the exact spelling Pendiente is owed; inside Mixto, PENDIENTE counts too. A later save
    // moves the balance by the change in what is owed: going from 8.40 to 3.40 takes 128.4 to
    // 123.4.
    const struct {
        const char* caso;
        std::vector<Paso> pasos;
    } casos[] = {
        {"pendiente y luego efectivo", {{"Pendiente", {{"Pendiente", 18.4}}, "138.4"}, {"Efectivo", {{"Efectivo", 18.4}}, "120"}}},
        {"pendiente dos veces", {{"Pendiente", {{"Pendiente", 18.4}}, "138.4"}, {"Pendiente", {{"Pendiente", 18.4}}, "138.4"}}},
        {"otras letras no", {{"PENDIENTE", {{"PENDIENTE", 18.4}}, "120"}}},
        {"mixto con pendiente", {{"Mixto", {{"Efectivo", 10}, {"PENDIENTE", 8.4}}, "128.4"},
                                  {"Mixto", {{"Efectivo", 15}, {"Pendiente", 3.4}}, "123.4"},
                                  {"Efectivo", {{"Efectivo", 18.4}}, "120"}}},
        {"mixto sin pendiente", {{"Mixto", {{"Efectivo", 10}, {"Tarjeta", 8.4}}, "120"}}},
        {"retenido", {{"", {}, "120"}}},
    };
    for (const auto& c : casos) {
        // The cases share one database, so the balance left by the previous case is put back
        // first.
        ejecuta({"UPDATE Clientes SET Saldo = 120 WHERE Nombre = 'García López'"});
        Ticket t = nuevo();
        t.Cliente = "García López";
        linea(t, "A1", " Pan", 4, 4.6);
        for (const Paso& p : c.pasos) {
            t.Cobro.Limpia();
            // Payment slots count from 1, hence the increment before use.
            int k = 0;
            for (const auto& [metodo, importe] : p.pagos)
                t.Cobro.Pon(++k, QString::fromUtf8(metodo), importe);
            ASSERT_TRUE(Tactil::Graba_Ticket(t, QString::fromUtf8(p.fpago), 0).ok) << c.caso;
            EXPECT_EQ(saldo("García López"), p.saldo) << c.caso << " " << p.fpago;
        }
        EXPECT_EQ(movimientos(), QStringList()) << c.caso;
    }
    // The cases take numbers 11, 12 and so on, so row 1 is the ticket saved twice as Pendiente.
    EXPECT_EQ(cabeceras(2025, "Pago").value(1), "1Pendiente");
}

TEST_F(TactilGrabaTest, CambiarDeClienteLlevaElPendiente)
{
    Ticket t = dosLineas();
    paga(t, "Pendiente", 6.2);
    ASSERT_TRUE(Tactil::Graba_Ticket(t, "Pendiente", 0).ok);
    EXPECT_EQ(saldo("García López"), "126.2");
    // (chosen as the till chooses: the code of the earlier customer goes)
    Tactil::Fija_Cliente(t, QStringLiteral("Martín Ruiz"));
    ASSERT_TRUE(Tactil::Graba_Ticket(t, "Pendiente", 0).ok);
    // The debt moves as a whole: 126.2 - 6.2 = 120 for the earlier customer, and the 6.2 now
    // stands with the new one.
    EXPECT_EQ(saldo("García López"), "120");
    EXPECT_EQ(saldo("Martín Ruiz"), "6.2");
}

TEST_F(TactilGrabaTest, CobroDeUnTicketDeOtroDia)
{
    activaOnline();
    // Yesterday's ticket left pending with 12.50, paid today by card.
    guardado(2025, 30, "A", "2025-05-14 00:00:00", "García López", "1Pendiente", 12.5, "Pendiente", 12.5);
    // The five units are already on the stored ticket, so paying it finds no difference and the
    // stock stays at 50.
    ejecuta({"INSERT INTO DetTicket (Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, TotalMon1, Tasa) "
             "VALUES (30, 'A', 'A1', ' Pan', '5', '2.50', '12.50', 21)"},
            "2025.mdb");
    // The planted header did not touch the balance, so the 12.50 owed is added by hand: 120 +
    // 12.5.
    ejecuta({"UPDATE Clientes SET Saldo = 132.5 WHERE Nombre = 'García López'"});
    Ticket t = carga(2025, 30);
    EXPECT_EQ(t.Fecha_Ticket, "14/05/2025");
    EXPECT_EQ(t.Cobro.FPago1, "Pendiente");
    paga(t, "Tarjeta", 12.5);
    ASSERT_TRUE(Tactil::Graba_Ticket(t, "Tarjeta", 0).ok);
    EXPECT_EQ(saldo("García López"), "120");
    // The sale stays on its day, owed; the money lands today in the bank the method feeds.
    EXPECT_EQ(testing_support::Dia_Leido(QDate(2025, 5, 14)), QStringList {"Ticket 30: 1250 | Pendiente 1250"});
    // The figures are in cents. The day of payment shows no sale, the 12.50 received in the bank,
    // and -1250 that cancels the 1250 left pending the day before.
    EXPECT_EQ(testing_support::Dia_Leido(QDate(2025, 5, 15)),
              QStringList {"Ticket 30: 0 | Banco Sur 1250 | Pendiente -1250"});
    EXPECT_EQ(movimientos(), QStringList());
    EXPECT_EQ(existencias("A1"), "50");
    // The payment changes the method and amount but not the hour: 09:00 is still that of the sale.
    EXPECT_EQ(cabeceras(2025, "Numero, Hora, FPago1, IPago1"), QStringList {"30|09:00|Tarjeta|12.5"});

    // Saved again with the same method: nothing more taken.
    ASSERT_TRUE(Tactil::Graba_Ticket(t, "Tarjeta", 0).ok);
    EXPECT_EQ(testing_support::Dia_Leido(QDate(2025, 5, 15)),
              QStringList {"Ticket 30: 0 | Banco Sur 1250 | Pendiente -1250"});
    EXPECT_EQ(testing_support::Dia_Leido(QDate(2025, 5, 14)), QStringList {"Ticket 30: 1250 | Pendiente 1250"});
}

TEST_F(TactilGrabaTest, SinMovimientoElMismoDiaNiEnUnTicketNuevo)
{
    // Two payments that add no entry to Movimientos: a pending ticket of today settled today, and
    // a new ticket dated yesterday that is already paid when first stored.
    guardado(2025, 31, "A", "2025-05-15 00:00:00", "García López", "1Pendiente", 2.5, "Pendiente", 2.5);
    Ticket hoy = carga(2025, 31);
    linea(hoy, "A1", " Pan", 1, 2.5);
    paga(hoy, "Efectivo", 2.5);
    ASSERT_TRUE(Tactil::Graba_Ticket(hoy, "Efectivo", 0).ok);

    Ticket ayer = nuevo();
    // Set after nuevo, which dates the ticket with the current day.
    ayer.Fecha_Ticket = "14/05/2025";
    linea(ayer, "A1", " Pan", 1, 2.5);
    paga(ayer, "Efectivo", 2.5);
    ASSERT_TRUE(Tactil::Graba_Ticket(ayer, "Efectivo", 0).ok);
    EXPECT_EQ(movimientos(), QStringList());
}

TEST_F(TactilGrabaTest, UnTicketDelAnoPasadoCobradoHoyApuntaEnElAnoActual)
{
    // A Pago of just 1, with no method, is how a ticket on hold is stored; it loads with
    // Pendiente_Pago set and FPago empty.
    guardado(2024, 90, "A", "2024-12-30 00:00:00", "Martín Ruiz", "1", 13.5, "", 0);
    ejecuta({"INSERT INTO DetTicket (Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, TotalMon1, Tasa) "
             "VALUES (90, 'A', 'C3', ' Queso', '1', '13.50', '13.50', 10)"},
            "2024.mdb");
    Ticket t = carga(2024, 90);
    EXPECT_TRUE(t.Pendiente_Pago);
    EXPECT_EQ(t.FPago, "");
    t.Cobro.Pon(1, "Efectivo", 13.5);
    ASSERT_TRUE(Tactil::Graba_Ticket(t, "Efectivo", 0).ok);
    // The money lands today, in this year; the sale stays on its day of last year.
    const QStringList hoy = testing_support::Dia_Leido(QDate(2025, 5, 15));
    // Asserted before hoy[0] is read, as indexing an empty list would stop the whole run.
    ASSERT_EQ(hoy.size(), 1);
    EXPECT_TRUE(hoy[0].startsWith("Ticket 90: 0 | Caja 1350 | ")) << hoy[0].toStdString();
    const QStringList suyo = testing_support::Dia_Leido(QDate(2024, 12, 30));
    ASSERT_EQ(suyo.size(), 1);
    EXPECT_TRUE(suyo[0].startsWith("Ticket 90: 1350 | ")) << suyo[0].toStdString();
    EXPECT_EQ(movimientos(2025), QStringList());
    EXPECT_EQ(movimientos(2024), QStringList());
    // The ticket keeps its own year, so the save goes to the 2024 file and 2025 gets no header.
    EXPECT_EQ(cabeceras(2024, "Numero, Pago, TotalMon1"), QStringList {"90|1Efectivo|13.5"});
    EXPECT_EQ(lineas(2024, "Numero, CBarras"), QStringList {"90|C3"});
    EXPECT_EQ(cabeceras(2025), QStringList());
    EXPECT_EQ(contador(), "10");   // this year's numbering goes on from its own tickets
}

TEST_F(TactilGrabaTest, SegundaMoneda)
{
    // Each ticket is 2 x 3 in the active currency. From currency 1 the other amount is divided by
    // the rate, 6 / 2 = 3; from currency 2 it is multiplied, 6 x 2 = 12. With a rate of 0 the
    // other currency stores 0 in the header and empty text in the lines.
    const struct {
        const char* moneda;
        double cambio;
        const char* cabecera;
        QStringList detalle;
    } casos[] = {
        {"1", 2, "6|3", {"3.00|1.50|6.00|3.00"}},
        {"1", 0, "6|0", {"3.00||6.00|"}},
        {"2", 2, "12|6", {"6|3|12|6"}},   // the article format of currency 2: no decimals
        {"2", 0, "0|6", {"|3||6"}},
    };
    int ano = 0;
    for (const auto& c : casos) {
        // The readers return the whole table, so the ticket of the previous case has to go first.
        ejecuta({"DELETE FROM GralTicket", "DELETE FROM DetTicket"}, "2025.mdb");
        Basico::Moneda_Activa = QString::fromLatin1(c.moneda);
        Basico::Cambio_Monedas = c.cambio;
        Ticket t = nuevo();
        linea(t, "A1", " Pan", 2, 3);
        ASSERT_TRUE(Tactil::Graba_Ticket(t, "Efectivo", 0).ok);
        EXPECT_EQ(cabeceras(2025, "TotalMon1, TotalMon2"), QStringList {c.cabecera}) << c.moneda << " " << c.cambio;
        EXPECT_EQ(lineas(2025, "PVPMon1, PVPMon2, TotalMon1, TotalMon2"), c.detalle) << c.moneda << " " << c.cambio;
        ++ano;
    }
}

TEST_F(TactilGrabaTest, UnaGrabacionQueFallaNoDejaNada)
{
    Ticket antes = dosLineas();
    paga(antes, "Pendiente", 6.2);
    ASSERT_TRUE(Tactil::Graba_Ticket(antes, "Pendiente", 0).ok);
    EXPECT_EQ(saldo("García López"), "126.2");
    // The stock refuses to move: the save fails after its header and lines.
    ejecuta({"CREATE TRIGGER sin_stock BEFORE UPDATE ON Arts BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"});
    // All the columns are kept, so that a change in any one of them shows in the comparisons
    // below.
    const QStringList cab = cabeceras(2025, "*");
    const QStringList det = lineas(2025, "*");

    Ticket t = nuevo();
    t.Cliente = "García López";
    linea(t, "A1", " Pan", 3, 2.5);
    paga(t, "Pendiente", 7.5);
    // Copied before the save, to check that a failed one does not leave another number on the
    // ticket.
    const Ticket copia = t;
    const Tactil::Resultado r = Tactil::Graba_Ticket(t, "Pendiente", 0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, Tactil::kMsgNoGrabado);
    // Still -1: had the failed save set an ID, the next attempt would treat the ticket as stored.
    EXPECT_EQ(t.ID, -1);
    EXPECT_EQ(t.Numero_Ticket, copia.Numero_Ticket);
    EXPECT_EQ(t.Num_Lineas, 1);
    EXPECT_EQ(cabeceras(2025, "*"), cab);
    EXPECT_EQ(lineas(2025, "*"), det);
    // The 48 comes from the first ticket alone, 50 - 2; the three units of the failed one were not
    // taken.
    EXPECT_EQ(existencias("A1"), "48");
    EXPECT_EQ(saldo("García López"), "126.2");

    // The stored ticket changed and saved again fails the same way and keeps its old state.
    linea(antes, "A1", " Pan", 5, 2.5);
    // 6.20 + 5 x 2.50 = 18.70. The change from Pendiente to cash would bring the balance down to
    // 120, so the 126.2 expected below shows that this step was undone too.
    paga(antes, "Efectivo", 18.7);
    EXPECT_FALSE(Tactil::Graba_Ticket(antes, "Efectivo", 0).ok);
    EXPECT_EQ(cabeceras(2025, "*"), cab);
    EXPECT_EQ(lineas(2025, "*"), det);
    EXPECT_EQ(existencias("A1"), "48");
    EXPECT_EQ(saldo("García López"), "126.2");

    // A hold that fails keeps the ticket on the till.
    const Tactil::Resultado espera = Tactil::Deja_En_Espera(t);
    EXPECT_FALSE(espera.ok);
    EXPECT_EQ(t.Num_Lineas, 1);
    EXPECT_EQ(t.Cliente, "García López");
}

TEST_F(TactilGrabaTest, DejarEnEsperaYRecuperar)
{
    Ticket vacio = nuevo();
    const Tactil::Resultado nada = Tactil::Deja_En_Espera(vacio);
    EXPECT_FALSE(nada.ok);
    EXPECT_EQ(nada.error, "Se ha de introducir algún artículo.");
    EXPECT_EQ(cabeceras(), QStringList());

    Ticket t = dosLineas();
    // Kept apart because a successful hold turns t into the next ticket, and its number is needed
    // to load the held one.
    const qint32 numero = t.Numero_Ticket;
    const Tactil::Resultado r = Tactil::Deja_En_Espera(t);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.Numero, numero);
    // A held ticket stores its total but no method and a payment of 0.
    EXPECT_EQ(cabeceras(2025, "Numero, Pago, FPago1, IPago1, TotalMon1"), QStringList {"11|1||0|6.2"});
    // A new ticket is shown, with the next number.
    EXPECT_EQ(t.ID, -1);
    EXPECT_EQ(t.Num_Lineas, 0);
    EXPECT_EQ(t.Numero_Ticket, 12);
    EXPECT_EQ(t.Cliente, "VENTAS CONTADO");

    Ticket e = carga(2025, numero);
    EXPECT_EQ(e.ID, numero);
    EXPECT_TRUE(e.Pendiente_Pago);
    EXPECT_EQ(e.Num_Lineas, 2);
    EXPECT_EQ(e.Cliente, "García López");
    EXPECT_EQ(e.Dependiente, "Ana");
    EXPECT_EQ(e.Total_Texto, "6.20");
    // Lines count from 1, so index 2 is the second one; the leading space of the concept survives
    // the round trip.
    EXPECT_EQ(e.Conceptos_Lineas[2], " Leche");
    EXPECT_DOUBLE_EQ(e.Tasas_Lineas[2], 10);
    // With two lines loaded, the entry row waits at the third, ready to add another.
    EXPECT_EQ(e.Linea_Actual, 3);
    paga(e, "Efectivo", 6.2);
    ASSERT_TRUE(Tactil::Graba_Ticket(e, "Efectivo", 0).ok);
    EXPECT_EQ(cabeceras(2025, "Numero, Pago, FPago1, IPago1"), QStringList {"11|1Efectivo|Efectivo|6.2"});
    // The two units are taken once over the hold and the payment together: 50 - 2 = 48, not 46.
    EXPECT_EQ(existencias("A1"), "48");
    EXPECT_FALSE(carga(2025, numero).Pendiente_Pago);
}

TEST_F(TactilGrabaTest, UnTicketNuevo)
{
    // Written before nuevo, which picks them up. The price level expected is the 2 of the second
    // line, read without its spaces and line ending.
    testing_support::writeFile(m_carpeta.file("NPrecios.ini"), " 3 \r\n 2 \r\n");
    testing_support::writeFile(m_carpeta.file("Descuento.ini"), "5\r\n");
    ASSERT_TRUE(platform::writeLines(m_carpeta.file("Cliente_DefA.ini"), {"Pérez Sanz"}));
    Basico::Vendedor_Actual = "Luis";
    Ticket t = nuevo();
    EXPECT_EQ(t.Ano, 2025);
    EXPECT_EQ(t.ID, -1);
    EXPECT_EQ(t.Numero_Ticket, 11);
    EXPECT_EQ(t.Cliente, "Pérez Sanz");
    EXPECT_EQ(t.Dependiente, "Luis");
    EXPECT_EQ(t.Nivel_Precio_Ticket, 2);
    EXPECT_EQ(t.Descuento_Lineas, 5);
    EXPECT_EQ(t.FPago, "Efectivo");
    EXPECT_EQ(t.Num_Lineas, 0);
    // A number not stored sets up a new ticket under that number.
    t.Numero_Ticket = 99;
    // The year asked for is dropped as well: a new ticket belongs to the current year, so 2024
    // comes back as 2025 while the 99 stays.
    t.Ano = 2024;
    Tactil::Muestra_Ticket(t);
    EXPECT_EQ(t.Numero_Ticket, 99);
    EXPECT_EQ(t.Ano, 2025);
    EXPECT_EQ(t.ID, -1);
}

TEST_F(TactilGrabaTest, UnAnoNuevoCreaSuBase)
{
    ASSERT_TRUE(platform::Database::create(m_carpeta.file("Blanco.mdb")));
    // Holds the clock at 2 January 2026 until the test ends, so the setup, the save and its date
    // all see the new year.
    testing_support::FixedClock enero {QDateTime(QDate(2026, 1, 2), QTime(9, 0))};
    // The till that meets the new year asks its question (kept counters here).
    platform::MessageScript script;
    // Queued before nuevo, because setting up the ticket is what brings the question. Answering No
    // leaves the counter at 10, which is why the first ticket of 2026 is 11.
    script.answer(platform::MsgResult::No).answer(platform::MsgResult::Ok);
    Ticket t = nuevo();
    EXPECT_EQ(t.Ano, 2026);
    EXPECT_TRUE(QFile::exists(m_carpeta.file("2026.mdb")));
    EXPECT_EQ(script.texts().value(0),
              QStringLiteral("Se ha detectado el comienzo de un nuevo año. ¿Desea inicializar los contadores a cero?"));
    linea(t, "A1", " Pan", 1, 2.5);
    ASSERT_TRUE(Tactil::Graba_Ticket(t, "Efectivo", 0).ok);
    EXPECT_EQ(cabeceras(2026, "Numero, Fecha"), QStringList {"11|2026-01-02 00:00:00"});
}

} // namespace
