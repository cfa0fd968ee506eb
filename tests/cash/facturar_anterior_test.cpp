// A shop the version before worked on a new shop's defaults (tools/facturar-anterior makes it):
// customers billed to others by name ("Bar Ruiz" to "Ana Ruiz", a name two customers share; "Bar
// Sol" to "Talleres Sur", a name of one; "Bar Mar" to a name of none) and a delivery note of "Bar
// Ruiz" and of "Bar Sol" left owed, billed as their cards said. Started as the login starts it.
#include "dias_tienda_fixture.h"
#include "saldo_con_detalle.h"

#include "documents/Partes.h"
#include "foundation/rutas.h"

namespace {

class FacturarAnteriorTest : public dias_tienda::DiasTiendaTest {
public:
    // The kept shop copied into the data folder, then its first start by this version.
    void SetUp() override
    {
        const QString base = testing_support::testData(QStringLiteral("facturar_anterior"));
        copiaTiendaGuardada(base);
        ASSERT_FALSE(HasFatalFailure());
        QFile lista(base + QStringLiteral("/documentos.txt"));
        ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
        // "customer type number year"
        for (const QString& l : QString::fromUtf8(lista.readAll()).split(u'\n', Qt::SkipEmptyParts))
            m_albaranes[l.section(u' ', 0, 0)] = qint32(l.section(u' ', 2, 2).toInt());
        ASSERT_EQ(m_albaranes.size(), 2u);
        EXPECT_EQ(arrancaComoLogin(QDateTime(QDate(2025, 5, 15), QTime(9, 0))), QString());
    }

    // "code:FacturarA|CodFacturarA" of the cards billed to another, in code order.
    static QString fichas()
    {
        auto db = Basico::abreVentas();
        return db ? db->scalar(QStringLiteral("SELECT group_concat(t, ' / ') FROM (SELECT Codigo || ':' || FacturarA || '|' || "
                                              "COALESCE(CodFacturarA, '') AS t FROM Clientes WHERE COALESCE(FacturarA, '') <> '' "
                                              "ORDER BY Codigo)"))
                        .toString()
                  : QStringLiteral("(sin Ventas.mdb)");
    }

    // The same of a stored document's header: its customer's, and the invoice-to's beside.
    static QString cabecera(const char* tipo, qint32 numero)
    {
        auto db = platform::Database::open(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(2025)));
        return db ? db->scalar(QStringLiteral("SELECT Cliente || '|' || COALESCE(CodCli, '') || ' > ' || COALESCE(FacturarA, '') || "
                                              "'|' || COALESCE(CodFacturarA, '') FROM Gral%1 WHERE Numero = ?")
                                   .arg(QLatin1String(tipo)),
                               {numero})
                        .toString()
                  : QStringLiteral("(sin año)");
    }


    // The notes the grouping window lists for "Ana Ruiz" and the code chosen, by their customer.
    QString lista(const char* codigo) const
    {
        QStringList l;
        for (const FactSer::Pendiente& p : FactSer::Acota(2025, QStringLiteral("Alb"), QStringLiteral("Ana Ruiz"),
                                                          QString::fromLatin1(codigo))
                                               .value_or(std::vector<FactSer::Pendiente>()))
            l << p.Cliente;
        return l.join(u' ');
    }

    std::map<QString, qint32> m_albaranes;   // by the code of its customer
};

// The start gives "Facturar a" the code of the one customer bearing its name; a name two
// customers share, or none, keeps its code empty and its name, and reads as before (the first
// customer of the name). Then the notes are invoiced to the customer their code names, which
// takes their debt; a rename carries the cards and notes of the code; a card billed to the second
// of the name by its code has its next note invoiced to that one.
TEST_F(FacturarAnteriorTest, ElArranqueGuardaElCodigoDeUnNombreDeUnSoloCliente)
{
    const qint32 ruiz = m_albaranes.at(QStringLiteral("20"));
    const qint32 sol = m_albaranes.at(QStringLiteral("21"));
    struct Paso {
        const char* nombre;
        std::function<void()> hace;
        const char* fichas;
        std::map<QString, qint64> saldos;   // by code, in cents
        std::function<void()> mira;
    };
    qint32 facturaSol = 0;
    qint32 facturaRuiz = 0;
    qint32 otraRuiz = 0;
    const Paso pasos[] = {
        {"tras el arranque", [] {}, "20:Ana Ruiz| / 21:Talleres Sur|12 / 22:Nadie Conocido|",
         {{"10", 0}, {"11", 0}, {"12", 0}, {"20", 1210}, {"21", 1210}},
         [&] {
             EXPECT_EQ(cabecera("Alb", ruiz), "Bar Ruiz|20 > Ana Ruiz|");
             EXPECT_EQ(cabecera("Alb", sol), "Bar Sol|21 > Talleres Sur|12");
             // (a name two customers share reads as the first's, as before)
             EXPECT_EQ(lista("10"), "Bar Ruiz");
             EXPECT_EQ(lista("11"), "");
             EXPECT_EQ(Partes::FacturarA(QStringLiteral("Bar Ruiz"), QStringLiteral("20")).codigo, "10");
         }},
        {"el albarán de Bar Sol pasado a factura", [&] { facturaSol = pasa("Alb", sol, 2025, "Factura").Numero; },
         "20:Ana Ruiz| / 21:Talleres Sur|12 / 22:Nadie Conocido|", {{"10", 0}, {"11", 0}, {"12", 1210}, {"20", 1210}, {"21", 0}},
         [&] { EXPECT_EQ(cabecera("Fact", facturaSol).section(u' ', 0, 0), "Talleres"); }},
        {"Talleres Sur renombrado",
         [] {
             auto leido = Clientes::Lee_Ficha(QStringLiteral("12"));
             ASSERT_TRUE(leido);
             Clientes::Cliente c = *leido;
             c.pon(QStringLiteral("Nombre"), QStringLiteral("Talleres Sur SL"));
             const auto fallo = Clientes::Graba_Cliente(c, QStringLiteral("12"), true, *c.fotos, *c.personalizados, leido);
             ASSERT_FALSE(fallo) << fallo->mensaje.toStdString();
         },
         "20:Ana Ruiz| / 21:Talleres Sur SL|12 / 22:Nadie Conocido|", {{"10", 0}, {"11", 0}, {"12", 1210}, {"20", 1210}, {"21", 0}},
         [&] {
             EXPECT_EQ(cabecera("Alb", sol), "Bar Sol|21 > Talleres Sur SL|12");
             EXPECT_EQ(cabecera("Fact", facturaSol), "Talleres Sur SL|12 > |");
         }},
        {"el de Bar Ruiz pasado a factura: la primera de su nombre", [&] { facturaRuiz = pasa("Alb", ruiz, 2025, "Factura").Numero; },
         "20:Ana Ruiz| / 21:Talleres Sur SL|12 / 22:Nadie Conocido|",
         {{"10", 1210}, {"11", 0}, {"12", 1210}, {"20", 0}, {"21", 0}},
         [&] { EXPECT_EQ(cabecera("Fact", facturaRuiz).section(u' ', 0, 0), "Ana"); }},
        {"Bar Ruiz facturado a la segunda elegida, y otro albarán suyo pasado a factura",
         [&] {
             auto leido = Clientes::Lee_Ficha(QStringLiteral("20"));
             ASSERT_TRUE(leido);
             Clientes::Cliente c = *leido;
             c.pon(QStringLiteral("CodFacturarA"), QStringLiteral("11"));
             const auto fallo = Clientes::Graba_Cliente(c, QStringLiteral("20"), true, *c.fotos, *c.personalizados, leido);
             ASSERT_FALSE(fallo) << fallo->mensaje.toStdString();
             auto d = documento("Alb", {{"R1", 1, 10, 21}});
             d.doc.Cliente = QStringLiteral("Bar Ruiz");
             d.doc.CodCli = QStringLiteral("20");
             const Clientes::Facturar f = Partes::FacturarA(QStringLiteral("Bar Ruiz"), QStringLiteral("20"));
             d.doc.FacturarA = f.nombre;
             d.doc.CodFacturarA = f.codigo;
             otraRuiz = ventanaCobro(d, {{"Pendiente", 1210}}).Numero;
             EXPECT_EQ(lista("11"), "Bar Ruiz");
             pasa("Alb", otraRuiz, 2025, "Factura");
         },
         "20:Ana Ruiz|11 / 21:Talleres Sur SL|12 / 22:Nadie Conocido|",
         {{"10", 1210}, {"11", 1210}, {"12", 1210}, {"20", 0}, {"21", 0}},
         [&] { EXPECT_EQ(cabecera("Alb", otraRuiz), "Bar Ruiz|20 > Ana Ruiz|11"); }},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        ASSERT_NO_FATAL_FAILURE(p.hace());
        EXPECT_EQ(fichas(), QString::fromUtf8(p.fichas));
        for (const auto& [codigo, esperado] : p.saldos) {
            const auto [guardado, detalle] = saldoConDetalle(codigo);
            EXPECT_EQ(guardado, esperado) << codigo.toStdString();
            EXPECT_EQ(detalle, esperado) << codigo.toStdString();
        }
        if (p.mira)
            p.mira();
    }
}

} // namespace
