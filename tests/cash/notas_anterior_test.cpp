// Shops the version before the record of money taken worked on a new shop's defaults
// (tools/notas-anterior makes them), started as the login starts them: owed tickets it passed into
// delivery notes ("moneda1" and "moneda2", then started here; "toma1" and "toma2", started here
// once before it passed them), and tickets of 2025 it passed into a note and an invoice of 2026
// whose numbers 2025 also holds.
#include "dias_tienda_fixture.h"
#include "saldo_con_detalle.h"

#include "reports/MovArt.h"

namespace {

struct Tienda {
    const char* nombre;
    QDateTime arranque;
    // Each day the notes' tickets were sold or passed on, as this version's own saves leave it.
    std::vector<std::pair<QDate, dias_tienda::Dia>> dias;
};

const Tienda kTiendas[] = {
    {"moneda1", QDateTime(QDate(2026, 1, 5), QTime(9, 0)),
     {{QDate(2025, 12, 15), {.Venta = 10285, .Efectivo = 5840, .Pendiente = 4445}}, {QDate(2026, 1, 2), {}}}},
    {"moneda2", QDateTime(QDate(2026, 1, 5), QTime(9, 0)),
     {{QDate(2025, 12, 15), {.Venta = 10285, .Efectivo = 5840, .Pendiente = 4445}}, {QDate(2026, 1, 2), {}}}},
    {"toma1", QDateTime(QDate(2026, 1, 5), QTime(12, 0)),
     {{QDate(2026, 1, 2), {.Venta = 3025, .Efectivo = 1000, .Pendiente = 2025}}, {QDate(2026, 1, 5), {.Venta = 2420, .Pendiente = 2420}}}},
    {"toma2", QDateTime(QDate(2026, 1, 5), QTime(12, 0)),
     {{QDate(2026, 1, 2), {.Venta = 3025, .Efectivo = 1000, .Pendiente = 2025}}, {QDate(2026, 1, 5), {.Venta = 2420, .Pendiente = 2420}}}},
};

class NotasAnteriorTest : public dias_tienda::DiasTiendaTest, public ::testing::WithParamInterface<Tienda> {
public:
    // The kept shop copied into the data folder, then its start by this version.
    void SetUp() override
    {
        const QString base = testing_support::testData(QStringLiteral("notas_anterior/") + QLatin1String(GetParam().nombre));
        copiaTiendaNombrada(base, m_documentos);
        arrancaComoLogin(GetParam().arranque);
        ASSERT_FALSE(HasFailure());
        a(GetParam().arranque.date(), 13);
    }

    const Universal::Documento_Nombrado& doc(const char* nombre) const
    {
        static const Universal::Documento_Nombrado ninguno;
        const auto it = m_documentos.find(QString::fromLatin1(nombre));
        EXPECT_NE(it, m_documentos.end()) << nombre;
        return it == m_documentos.end() ? ninguno : it->second;
    }

    // A stored header's link (Envio), "" when none.
    std::string enlace(const Universal::Documento_Nombrado& d) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(d.Ano)));
        return db ? db->scalar(QStringLiteral("SELECT COALESCE(Envio, '') FROM Gral%1 WHERE Numero = ?").arg(d.Tipo), {d.Numero}).toString().toStdString()
                  : "(sin año)";
    }

    double existencias(const char* codigo) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
        return db ? db->scalar(QStringLiteral("SELECT Existencias FROM Arts WHERE CBarras = ?"), {QString::fromLatin1(codigo)}).toDouble()
                  : -1;
    }

    // The article's movements of December and January, each "type number dd/MM/yyyy units",
    // joined by " / ".
    std::string movimientos(const char* codigo) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
        EXPECT_TRUE(db);
        if (!db)
            return "(sin Ventas.mdb)";
        const MovArt::Resultado r =
            MovArt::Calcula_Movimientos(*db, QString::fromLatin1(codigo), QDate(2025, 12, 1), QDate(2026, 1, 31));
        EXPECT_TRUE(r.No_Leidos.isEmpty());
        QStringList l;
        for (const MovArt::Movimiento& m : r.Salidas)
            l << QStringLiteral("%1 %2 %3 %4").arg(m.Documento).arg(m.Numero).arg(m.Fecha.toString(QStringLiteral("dd/MM/yyyy"))).arg(m.Unidades);
        for (const MovArt::Movimiento& m : r.Entradas)
            l << QStringLiteral("entrada %1 %2 %3 %4").arg(m.Documento).arg(m.Numero).arg(m.Fecha.toString(QStringLiteral("dd/MM/yyyy"))).arg(m.Unidades);
        return l.join(QStringLiteral(" / ")).toStdString();
    }

    std::map<QString, Universal::Documento_Nombrado> m_documentos;
};

// The notes the version before made of a ticket of 30.25 (10.00 in cash, 20.25 owed, García
// López) and of one of 24.20 wholly owed (Martín Ruiz), stored collected in cash with empty
// slots: the days they were sold and passed on read as this version's own passes leave them
// (the cash count, the closing by bank and by method, the reports), each customer's balance
// detail holds its debt as the stored balance does, and an invoice made here of each note owes
// it.
TEST_P(NotasAnteriorTest, LasNotasDeTicketsDebidosDebenLoQueDejaronDeber)
{
    for (const auto& [dia, esperado] : GetParam().dias)
        EXPECT_EQ(lee(dia), esperado.Cifras_Esperadas()) << dia.toString(Qt::ISODate).toStdString();
    struct Fila {
        const char* albaran;
        const char* codigo;
        qint64 debe;
    };
    const Fila filas[] = {{"albaran_parte_debido", "1", 2025}, {"albaran_debido", "2", 2420}};
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.albaran);
        EXPECT_EQ(saldoConDetalle(QString::fromLatin1(f.codigo)), std::make_pair(f.debe, f.debe));
        const Universal::Documento_Nombrado& d = doc(f.albaran);
        const auto factura = pasa("Alb", qint32(d.Numero), d.Ano, "Factura");
        ASSERT_TRUE(factura.ok);
        auto ano = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(factura.Ano)));
        ASSERT_TRUE(ano);
        EXPECT_EQ(debido(*ano, "Fact", factura.Numero), f.debe);
        EXPECT_EQ(saldoConDetalle(QString::fromLatin1(f.codigo)), std::make_pair(f.debe, f.debe));
    }
    // (the days as they were)
    for (const auto& [dia, esperado] : GetParam().dias)
        EXPECT_EQ(lee(dia), esperado.Cifras_Esperadas()) << dia.toString(Qt::ISODate).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tiendas, NotasAnteriorTest, ::testing::ValuesIn(kTiendas),
                         [](const ::testing::TestParamInfo<Tienda>& i) { return std::string(i.param.nombre); });

// The shops of tickets of 15/12/2025 passed on 02/01/2026 into note 1 and invoice 1 of 2026, while
// note 1 (of an owed ticket) and invoice 1 (a desk sale) of 2025 are dated 15/12 too.
class NotasAnteriorAnoTest : public NotasAnteriorTest {};

// Each ticket's unit left the stock once, on the ticket: the article movements list it alone
// (neither the document of 2026 nor the one of 2025 of its number); deleting the document of 2026
// here leaves the stock as it is and the ticket no longer passed on, and the document of 2025
// keeps its own ticket.
TEST_P(NotasAnteriorAnoTest, ElTicketDelAnoPasadoVaAlDocumentoQueLoLleva)
{
    struct Fila {
        const char* articulo;
        const char* ticket;
        const char* destino;
        const char* delMismoNumero;   // of 2025
        const char* suTicket;         // the ticket passed into that one ("" none)
    };
    const Fila filas[] = {{"S1", "ticket_a_albaran_nuevo", "albaran_nuevo", "albaran_parte_debido", "ticket_parte_debido"},
                          {"S2", "ticket_a_factura_nueva", "factura_nueva", "factura_de_caja", ""}};
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.destino);
        const Universal::Documento_Nombrado& ticket = doc(f.ticket);
        const Universal::Documento_Nombrado& destino = doc(f.destino);
        ASSERT_EQ(destino.Numero, doc(f.delMismoNumero).Numero);
        const std::string vendido = QStringLiteral("Ticket %1 15/12/2025 1").arg(ticket.Numero).toStdString();
        EXPECT_EQ(existencias(f.articulo), 499);
        EXPECT_EQ(movimientos(f.articulo), vendido);
        EXPECT_NE(enlace(ticket), "");
        const auto borrado = Universal::Borra_Documento(destino.Tipo, qint32(destino.Numero), QString(), destino.Ano, -1);
        ASSERT_TRUE(borrado.ok) << borrado.error.toStdString();
        EXPECT_EQ(existencias(f.articulo), 499);
        EXPECT_EQ(enlace(ticket), "");
        EXPECT_EQ(movimientos(f.articulo), vendido);
        if (*f.suTicket)
            EXPECT_NE(enlace(doc(f.suTicket)), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Tiendas, NotasAnteriorAnoTest, ::testing::ValuesIn(kTiendas, kTiendas + 2),
                         [](const ::testing::TestParamInfo<Tienda>& i) { return std::string(i.param.nombre); });

} // namespace
