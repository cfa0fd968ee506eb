#include <QRandomGenerator>

#include <map>

#include "cash/Cierre2.h"
#include "documents/Graba_Documento.h"
#include "documents/Pasar.h"
#include "escritorio_fixture.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/clientes_fixture.h"
#include "masters/FPago.h"
#include "platform/clock.h"
#include "pos/Tactil.h"
#include "sales/Saldos_Cierre.h"

namespace {

// Today is 15 May 2025. Banks "Caja", "Banco Sur", "Pendiente" and "Vales"; "IniCierres.ini"
// marks no bank (opening balances are rolled) and has "Cobro total" on.
class CierreTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        m_moneda = Basico::Moneda_Activa;
        Basico::Moneda_Activa = QStringLiteral("1");
        ejecuta({"INSERT INTO Bancos (Nombre) VALUES ('Caja')", "INSERT INTO Bancos (Nombre) VALUES ('Banco Sur')",
                 "INSERT INTO Bancos (Nombre) VALUES ('Pendiente')", "INSERT INTO Bancos (Nombre) VALUES ('Vales')",
                 "INSERT INTO FPago (Nombre, Banco) VALUES ('Pendiente', 'Pendiente')",
                 "INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 1)"});
        marcas(true);
    }
    void TearDown() override { Basico::Moneda_Activa = m_moneda; }

    void marcas(bool cobroTotal)
    {
        escribe("IniCierres.ini", QByteArray("Caja\r\n0\r\nBanco Sur\r\n0\r\nPendiente\r\n0\r\nVales\r\n0\r\nCobro total\r\n")
                                      + (cobroTotal ? "1" : "0") + "\r\nCierre albaranes\r\n0\r\n");
    }

    // A sale document: header and one line per (code, amount) at 21 %, prices with taxes.
    void documento(const char* tipo, int numero, const char* serie, const QDate& dia, const char* pago, double total,
                   const std::vector<std::pair<const char*, double>>& lineas = {}, const QString& splits = QString(),
                   const char* envio = nullptr)
    {
        const QString t = QString::fromLatin1(tipo);
        QString columnas = QStringLiteral("Numero, Serie, Fecha, Pago, TotalMon1, TotalMon2, Iva_Incluido, Envio");
        QString valores = QStringLiteral("%1, '%2', '%3 10:00:00', %4, %5, %5, 1, %6")
                              .arg(numero)
                              .arg(QString::fromLatin1(serie), dia.toString("yyyy-MM-dd"),
                                   pago ? QStringLiteral("'%1'").arg(QString::fromUtf8(pago)) : QStringLiteral("NULL"))
                              .arg(total)
                              .arg(envio ? QStringLiteral("'%1'").arg(QString::fromLatin1(envio)) : QStringLiteral("NULL"));
        if (!splits.isEmpty()) {
            columnas += QStringLiteral(", FPago1, IPago1, FPago2, IPago2");
            valores += u',' + splits;
        }
        QStringList sentencias {QStringLiteral("INSERT INTO Gral%1 (%2) VALUES (%3)").arg(t, columnas, valores)};
        for (const auto& [codigo, importe] : lineas)
            sentencias << QStringLiteral("INSERT INTO Det%1 (Numero, Serie, CBarras, Cantidad, Tasa, TotalMon1, TotalMon2) "
                                         "VALUES (%2, '%3', '%4', '1', 21, '%5', '%5')")
                              .arg(t)
                              .arg(numero)
                              .arg(QString::fromLatin1(serie), QString::fromLatin1(codigo))
                              .arg(importe);
        ejecuta(sentencias, QStringLiteral("%1.mdb").arg(dia.year()));
    }
    void movimiento(const QDate& dia, const char* banco, double cantidad, int entrada, const char* serie = "A")
    {
        ejecuta({QStringLiteral("INSERT INTO Movimientos (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco, Serie) "
                                "VALUES (%1, %1, '%2', 'Mov', %3, %4, '%5', '%6')")
                     .arg(++m_mov)
                     .arg(dia.toString("yyyyMMdd"))
                     .arg(cantidad)
                     .arg(entrada)
                     .arg(QString::fromLatin1(banco), QString::fromLatin1(serie))},
                QStringLiteral("%1.mdb").arg(dia.year()));
    }
    static const Cierre2::Saldo_Banco* banco(const Cierre2::Resultado& r, const char* nombre)
    {
        for (const auto& b : r.Bancos)
            if (b.Banco == QLatin1String(nombre))
                return &b;
        return nullptr;
    }
    // Every day's opening is the previous one plus its "Total día", for each bank.
    void compruebaCadena(const QDate& desde, int dias)
    {
        std::vector<Cierre2::Resultado> r;
        for (int i = 0; i <= dias; ++i) {
            r.push_back(Cierre2::Cierre(desde.addDays(i), std::nullopt));
            ASSERT_TRUE(r.back().ok) << r.back().mensaje.toStdString();
        }
        for (int i = 0; i < dias; ++i)
            for (const char* b : {"Caja", "Banco Sur", "Pendiente", "Vales"}) {
                SCOPED_TRACE(desde.addDays(i).toString().toStdString() + " " + b);
                EXPECT_EQ(banco(r[i + 1], b)->Inicio, banco(r[i], b)->Inicio + banco(r[i], b)->Dia);
            }
    }

    // Ten days from `d1`: tickets by cash, split by card and pending, split by voucher and
    // cash (series B), an invoice by card, a delivery note by cash, a cash movement in or out
    // and a bank movement of series B.
    void diezDias(const QDate& d1)
    {
        for (int i = 0; i < 10; ++i) {
            const QDate d = d1.addDays(i);
            documento("Ticket", 10 + i, "A", d, "1Efectivo", 12.35 + i);
            documento("Ticket", 30 + i, "A", d, "1Mixto", 50, {}, "'Tarjeta', 30.1, 'PENDIENTE', 19.9");
            documento("Ticket", 50 + i, "B", d, "1Mixto", 20, {}, "'Vale Nº: 4', 5, 'Efectivo', 15");
            documento("Fact", 10 + i, "A", d, "1Tarjeta", 100.01);
            documento("Alb", 10 + i, "A", d, "1Efectivo", 7.77);
            movimiento(d, "Caja", 3.33 * (i + 1), i % 2);
            movimiento(d, "Banco Sur", 1.01, 0, "B");
        }
    }
    // Every stored opening balance equals a fresh roll from 1 January.
    void compruebaGuardados()
    {
        const QStringList guardados = filas("SELECT Fecha, Banco, Saldo FROM Saldo ORDER BY Fecha, Banco", "2025.mdb");
        ASSERT_FALSE(guardados.isEmpty());
        auto db = abre();
        for (const QString& g : guardados) {
            const QStringList c = g.split(u'|');
            const QDate dia = QDate::fromString(c[0], "yyyyMMdd");
            EXPECT_EQ(Cierre2::Centimos(c[2].toDouble()), Cierre2::Suma_Movimientos(*db, QDate(2025, 1, 1), dia, c[1])) << g.toStdString();
        }
    }

    QString m_moneda;
    int m_mov = 0;
};

TEST_F(CierreTest, DiezDiasEncadenados)
{
    const QDate d1(2025, 5, 1);
    diezDias(d1);
    // A collected ticket passed into an invoice of a later day stays on its own day; the invoice,
    // made from it alone, is left out.
    documento("Ticket", 99, "A", d1.addDays(4), "1Efectivo", 40, {}, QString(), "Fact19");
    // In reverse order too: stored balances of later days come first.
    const auto ultimo = Cierre2::Cierre(d1.addDays(10), std::nullopt);
    ASSERT_TRUE(ultimo.ok);
    compruebaCadena(d1, 10);
    // 10 days: tickets 12.35..21.35 (168.50) and 40.00, voucher tickets' cash 150, delivery notes
    // 77.70, movements +3.33*(1+3+5+7+9) -3.33*(2+4+6+8+10); nine invoices by card.
    EXPECT_EQ(banco(ultimo, "Caja")->Inicio, 16850 + 4000 + 15000 + 7770 + 333 * 25 - 333 * 30);
    EXPECT_EQ(banco(ultimo, "Banco Sur")->Inicio, 10 * (3010 + 101) + 9 * 10001);
    EXPECT_EQ(banco(ultimo, "Pendiente")->Inicio, 10 * 1990);
    EXPECT_EQ(banco(ultimo, "Vales")->Inicio, 10 * 500);
    compruebaGuardados();
}

// The same shop with the till's article A1 at 2.50 and the ticket and invoice counters of
// series A, so that documents go through the till's and the desk's saves.
class CierreGrabacionesTest : public CierreTest {
protected:
    void SetUp() override
    {
        CierreTest::SetUp();
        m_tasas = Basico::Tasas_Impuestos;
        {
            auto db = platform::Database::create(m_carpeta.file(QStringLiteral("NivelesP.mdb")));
            ASSERT_TRUE(db);
            ASSERT_TRUE(Esquema::Crea_Tablas(*db, Esquema::NivelesP()));
        }
        ejecuta({"INSERT INTO Arts (cint, CBarras, Concepto, Existencias, PVPTickets1, ImpVenta) "
                 "VALUES (1, 'A1', 'Pan', 500, 2.5, '21')",
                 "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Ticket', 100, 'A')",
                 "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Fact', 100, 'A')"});
        Basico::Tasas_Impuestos = {0, 21, 5.2};
    }
    void TearDown() override
    {
        Basico::Tasas_Impuestos = m_tasas;
        CierreTest::TearDown();
    }
    // The stored ticket as the till loads it.
    static Tactil::Ticket cargaTicket(qint32 numero)
    {
        Tactil::Ticket t;
        t.Serie = QStringLiteral("A");
        t.Ano = 2025;
        t.Numero_Ticket = numero;
        t.Filas_Visibles = 8;
        EXPECT_TRUE(Tactil::Muestra_Ticket(t));
        return t;
    }
    // A touch ticket of 3 May of García López: three A1 at 2.50, all paid with `forma`.
    static Tactil::Resultado ticketDia3(const QString& forma)
    {
        Tactil::Ticket t;
        t.Serie = QStringLiteral("A");
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        t.Fecha_Ticket = QStringLiteral("03/05/2025");
        t.Cliente = QStringLiteral("García López");
        t.Fila_Entrada = {QStringLiteral("A1"), QStringLiteral("Pan"), QStringLiteral("3"), QStringLiteral("2.50"), QString(),
                          QStringLiteral("7.50")};
        t.Tasa_Articulo = 21;
        Tactil::Graba_Fila_Linea(t);
        Tactil::Nueva_Linea_Entrada(t);
        t.Cobro.Pon(1, forma, 7.5);
        return Tactil::Graba_Ticket(t, forma, 0);
    }
    // Opening balance of each bank on each day from `d1` to `d1` + 10.
    std::map<std::pair<int, std::string>, qint64> aperturas(const QDate& d1)
    {
        std::map<std::pair<int, std::string>, qint64> a;
        for (int i = 0; i <= 10; ++i) {
            const auto r = Cierre2::Cierre(d1.addDays(i), std::nullopt);
            EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
            for (const auto& b : r.Bancos)
                a[{i, b.Banco.toStdString()}] = b.Inicio;
        }
        return a;
    }

    std::array<double, 3> m_tasas {};
};

// A touch ticket (cash) and a collected invoice (card) of day 3 given the date of day 5 by their
// own saves: their sale and money go to day 5, as documents dated there would, so the openings of
// days 4 and 5 lose them and every other opening keeps its own; the chain and the stored balances
// hold.
TEST_F(CierreGrabacionesTest, TicketYFacturaRefechadosNoMuevenSuDinero)
{
    const QDate d1(2025, 5, 1);
    diezDias(d1);
    const Tactil::Resultado rt = ticketDia3(QStringLiteral("Efectivo"));
    ASSERT_TRUE(rt.ok) << rt.error.toStdString();

    Universal::Documento_Grabar f;
    f.doc.Nombre_Form = QStringLiteral("Fact");
    f.doc.Serie = QStringLiteral("A");
    f.doc.Numero = 101;
    f.doc.Fecha = d1.addDays(2);
    f.doc.Cliente = QStringLiteral("García López");
    f.doc.CodCli = QStringLiteral("1");
    f.Corrector = Universal::Corrector_Tipo(f.doc.Nombre_Form);
    f.doc.Lineas.push_back({QString(), QStringLiteral("A1"), QStringLiteral("Pan"), QStringLiteral("4"), QStringLiteral("2.50"),
                            QStringLiteral("0"), QStringLiteral("10.00"), QString(), QStringLiteral("21")});
    f.Total = f.Base = QStringLiteral("10.00");
    f.Forma_Pago = QStringLiteral("Tarjeta");
    f.Cobrado = true;
    const Universal::Resultado_Documento rf = Universal::Graba_Documento(f);
    ASSERT_TRUE(rf.ok) << rf.error.toStdString();
    EXPECT_EQ(filas("SELECT Pago, TotalMon1 FROM GralFact WHERE Numero = 101", "2025.mdb"), QStringList {"1Tarjeta|10"});

    const auto antes = aperturas(d1);
    compruebaCadena(d1, 10);

    Tactil::Ticket movido = cargaTicket(rt.Numero);
    ASSERT_EQ(movido.Fecha_Ticket, "03/05/2025");
    movido.Fecha_Ticket = QStringLiteral("05/05/2025");
    ASSERT_TRUE(Tactil::Graba_Ticket(movido, QStringLiteral("Efectivo"), 0).ok);
    f.ID_Actual = rf.Numero;
    f.doc.Numero = rf.Numero;
    f.Serie_Cargada = f.doc.Serie;
    f.Ano_Actual = rf.Ano;
    f.doc.Fecha = d1.addDays(4);
    ASSERT_TRUE(Universal::Graba_Documento(f).ok);
    EXPECT_EQ(filas("SELECT count(*) FROM GralTicket WHERE Fecha >= '2025-05-05' AND Fecha < '2025-05-06'", "2025.mdb"),
              QStringList {"4"});

    const auto despues = aperturas(d1);
    compruebaCadena(d1, 10);
    compruebaGuardados();
    auto esperadas = antes;
    {
        auto db = abre();
        const std::string efectivo = FPago::Devuelve_Banco(*db, QStringLiteral("Efectivo")).toStdString();
        const std::string tarjeta = FPago::Devuelve_Banco(*db, QStringLiteral("Tarjeta")).toStdString();
        for (int dia : {3, 4}) {
            esperadas[{dia, efectivo}] -= 750;
            esperadas[{dia, tarjeta}] -= 1000;
        }
    }
    for (const auto& [clave, inicio] : esperadas) {
        const auto& [dia, b] = clave;
        EXPECT_EQ(despues.at(clave), inicio) << "día " << dia + 1 << " " << b;
    }
}

// A touch ticket of day 3 left owed, passed into an invoice today: the sale and its debt stay on
// day 3, every opening keeps its own.
TEST_F(CierreGrabacionesTest, PendientePasadoHoySigueEnSuDia)
{
    const QDate d1(2025, 5, 1);
    diezDias(d1);
    const Tactil::Resultado rt = ticketDia3(QStringLiteral("Pendiente"));
    ASSERT_TRUE(rt.ok) << rt.error.toStdString();

    const auto antes = aperturas(d1);
    compruebaGuardados();
    const auto paso = Universal::Pasa_Documento(escritorio_test::enEditor("Ticket", rt.Numero, QStringLiteral("A")),
                                                {QStringLiteral("Factura"), QStringLiteral("A"), true});
    ASSERT_TRUE(paso.ok) << paso.error.toStdString();

    const auto despues = aperturas(d1);
    compruebaCadena(d1, 10);
    compruebaGuardados();
    for (const auto& [clave, inicio] : antes) {
        const auto& [dia, b] = clave;
        EXPECT_EQ(despues.at(clave), inicio) << "día " << dia + 1 << " " << b;
    }
}

// A document counts for the bank of the method after its state digit when its payment was taken:
// a ticket whatever the digit (the desk stores its tickets with "0", their "Cobrado" box is not
// offered), another document with "1" or with slots holding what was handed over; else its
// money is owed ("Pendiente"). The day's figure and the roll of the next opening agree on each.
TEST_F(CierreTest, MetodoTrasElDigitoDeEstado)
{
    const struct {
        const char* tipo;
        const char* pago;
        const char* splits;
        std::map<std::string, qint64> bancos;
    } casos[] = {
        {"Ticket", "1Efectivo", nullptr, {{"Caja", 1000}}},
        {"Ticket", "0Efectivo", nullptr, {{"Caja", 1000}}},
        {"Ticket", "Efectivo", nullptr, {{"Caja", 1000}}},
        {"Ticket", "0Pendiente", nullptr, {{"Pendiente", 1000}}},
        {"Fact", "0Tarjeta", nullptr, {{"Pendiente", 1000}}},
        {"Fact", "0Tarjeta", "'Tarjeta', 10, NULL, 0", {{"Banco Sur", 1000}}},
        {"Fact", "1Tarjeta", nullptr, {{"Banco Sur", 1000}}},
        {"Ticket", "1", nullptr, {}},
        {"Ticket", nullptr, "'Tarjeta', 6, 'Efectivo', 4", {{"Banco Sur", 600}, {"Caja", 400}}},
        {"Ticket", "1Mixto", "'Vale Nº: 9', 2.5, 'PENDIENTE', 7.5", {{"Vales", 250}, {"Pendiente", 750}}},
    };
    const QDate d1(2025, 5, 1);
    int i = 0;
    for (const auto& c : casos)
        documento(c.tipo, 1 + i, "A", d1.addDays(i), c.pago, 10, {}, c.splits ? QString::fromUtf8(c.splits) : QString()), ++i;
    i = 0;
    for (const auto& c : casos) {
        const auto r = Cierre2::Cierre(d1.addDays(i++), std::nullopt);
        ASSERT_TRUE(r.ok);
        for (const auto& b : r.Bancos) {
            const auto e = c.bancos.find(b.Banco.toStdString());
            EXPECT_EQ(b.Dia, e == c.bancos.end() ? 0 : e->second) << c.tipo << " " << (c.pago ? c.pago : "(nulo)") << " " << b.Banco.toStdString();
        }
    }
    compruebaCadena(d1, i);
}

TEST_F(CierreTest, DosSeries)
{
    using escritorio_test::escritorio;
    using escritorio_test::graba;
    const QDate hoy(2025, 5, 15);
    ejecuta({"INSERT INTO Impuestos (Serie, nomImp1, Tipo1, nomImp2, Tipo2) VALUES ('A', 'IVA', 21, 'R.E.', 5.2)"});
    // Ticket of A passed into an invoice of A the same day (its link names the series): its
    // articles and its money once, through the ticket the sale was made in.
    auto t1 = escritorio("Ticket", "A", {{"111", 1, 10, 21}}, "Efectivo", true);
    t1.doc.Numero = 1;
    graba(t1);
    const auto factura = Universal::Pasa_Documento({t1, {}}, {QStringLiteral("Factura"), QStringLiteral("A"), true});
    ASSERT_TRUE(factura.ok) << factura.error.toStdString();
    EXPECT_EQ(factura.Envio, QStringLiteral("Fact-%1-/2025/A").arg(factura.Numero));
    // Ticket of A passed into a quote: still counts.
    auto t2 = escritorio("Ticket", "A", {{"222", 1, 4, 21}}, "Efectivo", true);
    t2.doc.Numero = 2;
    graba(t2);
    ASSERT_TRUE(Universal::Pasa_Documento({t2, {}}, {QStringLiteral("Presupuesto"), QStringLiteral("A"), true}).ok);
    // Ticket 3 of B today; ticket 3 of A is of another day and adds nothing.
    auto t3 = escritorio("Ticket", "B", {{"333", 1, 6, 21}}, "Efectivo", true);
    t3.doc.Numero = 3;
    graba(t3);
    auto ayer = escritorio("Ticket", "A", {{"333", 1, 1000, 21}}, "Efectivo", true);
    ayer.doc.Numero = 3;
    ayer.doc.Fecha = hoy.addDays(-1);
    graba(ayer);
    const auto r = Cierre2::Cierre(hoy, std::nullopt);
    ASSERT_TRUE(r.ok);
    QStringList articulos;
    for (const auto& a : r.Articulos)
        articulos << QStringLiteral("%1 %2 %3").arg(a.Codigo).arg(a.Cantidad).arg(a.Centimos);
    EXPECT_EQ(articulos, (QStringList {"111 1 1000", "222 1 400", "333 1 600"}));
    EXPECT_EQ(r.Total_Ventas, 2000);
    // The cash: ticket 1 (the invoice it went into adds nothing), ticket 2, ticket 3 of B.
    EXPECT_EQ(banco(r, "Caja")->Dia, 1000 + 400 + 600);
    // Series B alone: its ticket, openings 0; the articles of its documents alone.
    const auto b = Cierre2::Cierre(hoy, QStringLiteral("B"));
    EXPECT_EQ(banco(b, "Caja")->Dia, 600);
    EXPECT_EQ(banco(b, "Caja")->Inicio, 0);
    EXPECT_EQ(b.Total_Ventas, 600);
    ASSERT_EQ(b.Articulos.size(), 1u);
    EXPECT_EQ(b.Articulos[0].Codigo, "333");
    EXPECT_EQ(b.Articulos[0].Centimos, 600);
}

TEST_F(CierreTest, SumasEnCentimosEnteros)
{
    const QDate hoy(2025, 5, 15);
    auto* rnd = QRandomGenerator::global();
    {
        auto db = abre("2025.mdb");
        platform::Transaction t(*db);
        for (int n = 1; n <= 2000; ++n) {
            const double importe = double(rnd->bounded(1, 10000)) / 100.0;
            const QString codigo = QString::number(rnd->bounded(1, 200));
            ASSERT_TRUE(db->execute("INSERT INTO GralTicket (Numero, Serie, Fecha, Pago, TotalMon1, TotalMon2) "
                                    "VALUES (?, 'A', '2025-05-15 09:00:00', '1Efectivo', ?, ?)",
                                    {n, importe, importe}));
            ASSERT_TRUE(db->execute("INSERT INTO DetTicket (Numero, Serie, CBarras, Cantidad, Tasa, TotalMon1) "
                                    "VALUES (?, 'A', ?, '1', 21, ?)",
                                    {n, codigo, QString::number(importe, 'f', 2)}));
        }
        for (int n = 1; n <= 300; ++n)
            ASSERT_TRUE(db->execute("INSERT INTO Movimientos (ID, Numero, Fecha, Cantidad, Entrada, Banco, Serie) "
                                    "VALUES (?, ?, '20250515', ?, ?, 'Caja', 'A')",
                                    {n, n, double(rnd->bounded(1, 10000)) / 100.0, n % 2}));
        ASSERT_TRUE(t.commit());
    }
    const auto r = Cierre2::Cierre(hoy, std::nullopt);
    ASSERT_TRUE(r.ok);
    const qint64 lineas = filas("SELECT SUM(CAST(round(TotalMon1 * 100) AS INTEGER)) FROM DetTicket", "2025.mdb")[0].toLongLong();
    const qint64 tickets = filas("SELECT SUM(CAST(round(TotalMon1 * 100) AS INTEGER)) FROM GralTicket", "2025.mdb")[0].toLongLong();
    const qint64 movs = filas("SELECT SUM((1 - 2 * Entrada) * CAST(round(Cantidad * 100) AS INTEGER)) FROM Movimientos",
                              "2025.mdb")[0]
                            .toLongLong();
    EXPECT_EQ(r.Total_Ventas, lineas);
    EXPECT_EQ(Cierre2::Texto_Importe_Articulo(r.Total_Ventas), Basico::Importe_SQL(double(lineas) / 100));
    EXPECT_EQ(banco(r, "Caja")->Dia, tickets + movs);
    EXPECT_EQ(r.Total_Saldos, tickets + movs);
    EXPECT_EQ(r.Total_Movimientos, movs);
}

// Movements an old file holds outside the money range are not added (two of 1e20 would overflow
// the total): the file is named as not read, the rest of the day stands.
TEST_F(CierreTest, MovimientosAntiguosFueraDeRango)
{
    ejecuta({"INSERT INTO Movimientos (ID, Numero, Fecha, Cantidad, Entrada, Banco, Serie) VALUES (1, 1, '20250515', 1e20, 0, 'Caja', 'A')",
             "INSERT INTO Movimientos (ID, Numero, Fecha, Cantidad, Entrada, Banco, Serie) VALUES (2, 2, '20250515', 1e20, 0, 'Caja', 'A')",
             "INSERT INTO Movimientos (ID, Numero, Fecha, Cantidad, Entrada, Banco, Serie) VALUES (3, 3, '20250515', 12.5, 0, 'Caja', 'A')"},
            "2025.mdb");
    const auto r = Cierre2::Cierre(QDate(2025, 5, 15), std::nullopt);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.Total_Movimientos, 1250);
    EXPECT_EQ(r.No_Leidos, QList<int> {2025});
    EXPECT_EQ(Cierre2::Aviso_No_Leidos(r.No_Leidos), "No se han podido leer los datos de 2025.mdb: sus importes no están en el cierre.");
}

// A document an old file holds with an amount outside the money range is left out of each figure
// that reads it, never wrapped into the day's: a payable or a payment slot out of range leaves
// it out of the sales and of the cash, a line or a line's rate out of the sales only (its money
// is read from its header). The file is named as not read, the rest of the day stands.
TEST_F(CierreTest, DocumentosAntiguosFueraDeRango)
{
    ejecuta({"INSERT INTO GralTicket (Numero, Serie, Fecha, Pago, TotalMon1, TotalMon2) "
             "VALUES (1, 'A', '2025-05-15 09:00:00', '1Efectivo', 12.5, 12.5)",
             "INSERT INTO DetTicket (Numero, Serie, CBarras, Cantidad, Tasa, TotalMon1) VALUES (1, 'A', 'P1', '1', 21, '12.50')"},
            "2025.mdb");
    const struct {
        const char* hostil;
        qint64 caja;
    } casos[] = {
        {"UPDATE GralTicket SET TotalMon1 = 1e20, TotalMon2 = 1e20 WHERE Numero = 2", 1250},
        {"UPDATE GralTicket SET FPago1 = 'Efectivo', IPago1 = 1e308 WHERE Numero = 2", 1250},
        {"UPDATE GralTicket SET FPago1 = 'Efectivo', IPago1 = -99999999999999999999 WHERE Numero = 2", 1250},
        {"UPDATE DetTicket SET TotalMon1 = '1e308' WHERE Numero = 2", 1550},
        {"UPDATE DetTicket SET TotalMon1 = 99999999999999999999 WHERE Numero = 2", 1550},
        {"UPDATE DetTicket SET Tasa = 1e308 WHERE Numero = 2", 1550},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hostil);
        ejecuta({"DELETE FROM GralTicket WHERE Numero = 2", "DELETE FROM DetTicket WHERE Numero = 2",
                 "INSERT INTO GralTicket (Numero, Serie, Fecha, Pago, TotalMon1, TotalMon2) "
                 "VALUES (2, 'A', '2025-05-15 10:00:00', '1Efectivo', 3, 3)",
                 "INSERT INTO DetTicket (Numero, Serie, CBarras, Cantidad, Tasa, TotalMon1) VALUES (2, 'A', 'P2', '1', 21, '3')",
                 c.hostil},
                "2025.mdb");
        const auto r = Cierre2::Cierre(QDate(2025, 5, 15), std::nullopt);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.Total_Ventas, 1250);
        EXPECT_EQ(banco(r, "Caja")->Dia, c.caja);
        EXPECT_EQ(r.No_Leidos, QList<int> {2025});
    }
}

TEST_F(CierreTest, NumeroDelDia)
{
    ejecuta({"INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('CierreCont', 41, '')"});
    EXPECT_EQ(Cierre2::Cierre(QDate(2025, 5, 15), std::nullopt).Numero_Cierre, "42");
    EXPECT_EQ(Cierre2::Cierre(QDate(2025, 5, 15), QStringLiteral("B")).Numero_Cierre, "42");
    EXPECT_EQ(Cierre2::Cierre(QDate(2025, 5, 14), std::nullopt).Numero_Cierre, "?");
    EXPECT_EQ(Cierre2::Numero_Cierre(QDate(2025, 5, 16)), "");
    EXPECT_EQ(filas("SELECT Fecha, NumCierre FROM NumCierres", "2025.mdb"), QStringList {"20250515|42"});
    EXPECT_EQ(filas("SELECT Contador FROM Contadores WHERE Nombre_Form = 'CierreCont'"), QStringList {"42"});
}

TEST_F(CierreTest, TextosDeApoyo)
{
    EXPECT_EQ(Cierre2::Estira_Segunda_Cadena("Total ventas:", "12.50", 24), "Total ventas:      12.50");
    EXPECT_EQ(Cierre2::Estira_Segunda_Cadena("", "1.00", 10), "      1.00");
    EXPECT_EQ(Cierre2::Estira_Segunda_Cadena("Un texto largo", "123456789", 10), "Un texto largo123456789");
    EXPECT_TRUE(Cierre2::Sin_Envio("Fact", "Ticket3"));
    EXPECT_FALSE(Cierre2::Sin_Envio("Ticket", "fact3"));
    EXPECT_TRUE(Cierre2::Sin_Envio("Ticket", "Alb7"));
    EXPECT_FALSE(Cierre2::Sin_Envio("Alb", "Ticket5"));
    EXPECT_FALSE(Cierre2::Sin_Envio("Pres", ""));
}

} // namespace
