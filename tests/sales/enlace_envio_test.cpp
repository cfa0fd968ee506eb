#include "masters/clientes_fixture.h"

#include "foundation/esquema.h"
#include "platform/database.h"
#include "platform/query.h"
#include "sales/Documento_Enviado.h"

namespace {

using Universal::Lee_Enlace;

TEST(EnlaceEnvio, EscritoYLeido)
{
    EXPECT_EQ(Universal::Escribe_Enlace("Fact", 5, "A", 2027), "Fact-5-/2027/A");
    EXPECT_EQ(Universal::Escribe_Enlace("Alb", 12, "", 2026), "Alb-12-/2026/");
    EXPECT_EQ(Universal::Escribe_Enlace("Rec", 3, "", 2027), "Rec-3-/2027/");
    // A year unknown: the form without it.
    EXPECT_EQ(Universal::Escribe_Enlace("Fact", 5, "A", 0), "Fact5A");
    struct Caso {
        const char* envio;
        const char* tipo;
        qint64 numero;   // -1: no number
        const char* serie;
        const char* texto;
        int ano = 0;     // 0: none
    };
    const Caso casos[] = {
        {"Fact5A", "Fact", 5, "A", "5A"},
        {"Fact5", "Fact", 5, "", "5"},
        {"fact57", "fact", 57, "", "57"},
        {"Alb12B-2", "Alb", 12, "B-2", "12B-2"},
        {"Rec7", "Rec", 7, "", "7"},
        {"Compras9", "Compras", 9, "", "9"},
        {"R", "R", -1, "", ""},
        {"Fact", "Fact", -1, "", ""},
        {"0", "", -1, "", "0"},
        {"", "", -1, "", ""},
        {" Fact5", "", -1, "", "5"},
        {"F-5", "F", -1, "", "5"},
        // A series that begins with a digit: the number between marks.
        {"Fact-1-2025", "Fact", 1, "2025", "1-2025"},
        {"Fact-12-0", "Fact", 12, "0", "12-0"},
        {"Fact-1", "Fact", -1, "", "1"},
        {"Fact--2025", "Fact", -1, "", "2025"},
        {"Fact-1x-2", "Fact", -1, "", "1x-2"},
        // Stored before the marks: read as they always were.
        {"Fact12025", "Fact", 12025, "", "12025"},
        {"Fact1-5", "Fact", 1, "-5", "1-5"},
        // With the destination's year between its marks.
        {"Fact-5-/2027/A", "Fact", 5, "A", "5A", 2027},
        {"Fact-5-/2027/", "Fact", 5, "", "5", 2027},
        {"Fact-1-/2027/2025", "Fact", 1, "2025", "1-2025", 2027},
        {"Rec-3-/2026/", "Rec", 3, "", "3", 2026},
        // A year mark not closed, or holding no year: the rest is the series.
        {"Fact-5-/2027", "Fact", 5, "/2027", "5-/2027"},
        {"Fact-5-//A", "Fact", 5, "//A", "5-//A"},
        {"Fact-5-/20271/A", "Fact", 5, "/20271/A", "5-/20271/A"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.envio);
        const Universal::Enlace e = Lee_Enlace(QString::fromUtf8(c.envio));
        EXPECT_EQ(e.Tipo, QString::fromUtf8(c.tipo));
        EXPECT_EQ(e.Numero.value_or(-1), c.numero);
        EXPECT_EQ(e.Serie, QString::fromUtf8(c.serie));
        EXPECT_EQ(e.Texto_Numero, QString::fromUtf8(c.texto));
        EXPECT_EQ(e.Pasado(), c.numero >= 0);
        EXPECT_EQ(e.Ano.value_or(0), c.ano);
    }
    // Every series name reads back as written, with its year or without.
    for (const char* serie : {"", "A", "2025", "0", "1A", "-5", "-1-2", "A-1", " 7", "B 2", "9-", "/", "/2026/", "-/1/"})
        for (const qint64 numero : {1, 12, 2025})
            for (const int ano : {0, 2026, 2027}) {
                const QString envio = Universal::Escribe_Enlace("Fact", numero, QString::fromUtf8(serie), ano);
                SCOPED_TRACE(envio.toStdString());
                const Universal::Enlace e = Lee_Enlace(envio);
                EXPECT_EQ(e.Tipo, "Fact");
                EXPECT_EQ(e.Numero.value_or(-1), numero);
                EXPECT_EQ(e.Serie, QString::fromUtf8(serie));
                EXPECT_EQ(e.Ano.value_or(0), ano);
                EXPECT_TRUE(e.Nombra("Fact", numero, QString::fromUtf8(serie), "X", 2027) == (ano != 2026));
            }
    EXPECT_EQ(Universal::Escribe_Enlace("Fact", 1, "2025", 0), "Fact-1-2025");
    EXPECT_EQ(Universal::Escribe_Enlace("Fact", 1, "-5", 0), "Fact1-5");
    EXPECT_TRUE(Lee_Enlace("fact5").Pasado_A({"Fact"}));
    EXPECT_FALSE(Lee_Enlace("Fact").Pasado_A({"Fact"}));
    EXPECT_FALSE(Lee_Enlace("Alb5").Pasado_A({"Fact"}));
    EXPECT_TRUE(Lee_Enlace("Ticket5").Pasado_A({"Fact", "Ticket"}));
    EXPECT_FALSE(Universal::Enlace_Visible(std::nullopt));
    EXPECT_FALSE(Universal::Enlace_Visible(QStringLiteral("  ")));
    EXPECT_FALSE(Universal::Enlace_Visible(QStringLiteral("0")));
    EXPECT_TRUE(Universal::Enlace_Visible(QStringLiteral("R")));
}

TEST(EnlaceEnvio, DocumentoNombrado)
{
    // With a series: that series only, whatever the source's.
    EXPECT_TRUE(Lee_Enlace("Fact5A").Nombra("Fact", 5, "A", "", 2027));
    EXPECT_TRUE(Lee_Enlace("Fact5A").Nombra("fact", 5, "a", "B", 2027));
    EXPECT_FALSE(Lee_Enlace("Fact5A").Nombra("Fact", 5, "", "", 2027));
    EXPECT_FALSE(Lee_Enlace("Fact5A").Nombra("Fact", 55, "A", "", 2027));
    EXPECT_FALSE(Lee_Enlace("Fact55").Nombra("Fact", 5, "5", "", 2027));
    EXPECT_FALSE(Lee_Enlace("Alb5A").Nombra("Fact", 5, "A", "", 2027));
    // Without: the unnamed series, or the source's own (a link stored without the series).
    EXPECT_TRUE(Lee_Enlace("Fact5").Nombra("Fact", 5, "", "B", 2027));
    EXPECT_TRUE(Lee_Enlace("Fact5").Nombra("Fact", 5, "B", "B", 2027));
    EXPECT_FALSE(Lee_Enlace("Fact5").Nombra("Fact", 5, "C", "B", 2027));
    // One written with its year names its series too: "" is the unnamed one, never the
    // source's (a delivery note of series B passed into invoice 2 of the unnamed series is not
    // given back by deleting invoice 2 of series B).
    EXPECT_TRUE(Lee_Enlace("Fact-2-/2027/").Nombra("Fact", 2, "", "B", 2027));
    EXPECT_FALSE(Lee_Enlace("Fact-2-/2027/").Nombra("Fact", 2, "B", "B", 2027));
    // With a year: that year only; stored without one: any year, as always read.
    EXPECT_TRUE(Lee_Enlace("Fact-2-/2027/").Nombra("Fact", 2, "", "", 2027));
    EXPECT_FALSE(Lee_Enlace("Fact-2-/2027/").Nombra("Fact", 2, "", "", 2026));
    EXPECT_TRUE(Lee_Enlace("Fact2").Nombra("Fact", 2, "", "", 2026));
    EXPECT_EQ(Lee_Enlace("Fact-2-/2027/").Anos(2026), QList<int> {2027});
    EXPECT_EQ(Lee_Enlace("Fact2").Anos(2026), (QList<int> {2026, 2027}));
    EXPECT_TRUE(Lee_Enlace("Fact-2-/2027/").Pasado_A_Documento());
    EXPECT_TRUE(Lee_Enlace("ticket7").Pasado_A_Documento());
    EXPECT_FALSE(Lee_Enlace("Rec-1-/2027/").Pasado_A_Documento());
    EXPECT_FALSE(Lee_Enlace("Rec1").Pasado_A_Documento());
    EXPECT_FALSE(Lee_Enlace("Fact").Pasado_A_Documento());
}

// The year a link names, read on a source of 2025 dated 31/12/2025: a row per case of where the
// document of its number lies (the date it holds in each year; none: not there) and which of them
// hold the source's lines.
struct AnoDestinoCaso {
    const char* nombre;
    const char* envio;
    std::optional<QDate> en2025, en2026;
    int ano;
    QList<int> llevan = {};
};

TEST(EnlaceEnvio, AnoDestinoPropioPrimeroLuegoElSiguiente)
{
    const QDate origen(2025, 12, 31);
    const std::vector<AnoDestinoCaso> casos {
        {"ConAnoElSuyo", "Fact-1-/2027/", QDate(2025, 12, 31), QDate(2026, 1, 2), 2027},
        {"DelMismoAnoHechoDespues", "Fact1", QDate(2025, 12, 31), QDate(2026, 1, 2), 2025},
        {"DelMismoAnoHechoAntesElSiguiente", "Fact1", QDate(2025, 1, 10), QDate(2026, 1, 2), 2026},
        {"SoloElSiguiente", "Fact1", std::nullopt, QDate(2026, 1, 2), 2026},
        {"HechoAntesYNoHaySiguiente", "Fact1", QDate(2025, 1, 10), std::nullopt, 2025},
        {"SinFechaElPropio", "Fact1", QDate(), QDate(2026, 1, 2), 2025},
        {"NingunoElPropio", "Fact1", std::nullopt, std::nullopt, 2025},
        // Counters restarted: both made on or after the source.
        {"AmbosHechosDespuesElQueLoLleva", "Fact1", QDate(2025, 12, 31), QDate(2026, 1, 2), 2026, {2026}},
        {"AmbosHechosDespuesLoLlevaElPropio", "Fact1", QDate(2025, 12, 31), QDate(2026, 1, 2), 2025, {2025}},
        {"AmbosLoLlevanElPropio", "Fact1", QDate(2025, 12, 31), QDate(2026, 1, 2), 2025, {2025, 2026}},
        {"UnoSinFechaElQueLoLleva", "Fact1", QDate(), QDate(2026, 1, 2), 2026, {2026}},
        {"HechoAntesNoLoLlevaAunqueLoDiga", "Fact1", QDate(2025, 1, 10), QDate(2026, 1, 2), 2026, {2025}},
        {"ConAnoNoSeMira", "Fact-1-/2025/", QDate(2025, 12, 31), QDate(2026, 1, 2), 2025, {2026}},
    };
    for (const AnoDestinoCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<int> mirados;
        const auto fecha = [&](int a) -> std::optional<QDate> {
            mirados << a;
            return a == 2025 ? c.en2025 : a == 2026 ? c.en2026 : std::nullopt;
        };
        const auto lleva = [&c](int a) { return c.llevan.contains(a); };
        EXPECT_EQ(Lee_Enlace(c.envio).Ano_Destino(2025, origen, fecha, lleva), c.ano);
        // (none holding it reads as when nothing tells)
        if (c.llevan.isEmpty())
            EXPECT_EQ(Lee_Enlace(c.envio).Ano_Destino(2025, origen, fecha), c.ano);
        // Never the year before.
        EXPECT_FALSE(mirados.contains(2024));
    }
}

// The SQL forms answer as the text rule does, on every kind of stored value (a receipt's mark
// passes nothing on).
class EnlaceEnvioSql : public ClientesTest {};

TEST_F(EnlaceEnvioSql, IgualQueElTexto)
{
    const QStringList valores {"Fact5A", "fact5", "Fact", "F", "R", "Rec3", "Alb12", "Ticket4B", "0", "", " Fact5", "FCompra2",
                               "Factura9", "5Fact", "Compras7", "Fact-1-2025", "Ticket-3-0", "Fact-1", "Fact--2", "F-5",
                               "Fact-1x-2", "Fact1-5", "-1-2", "Fact-5-/2027/A", "Rec-3-/2026/", "Fact-5-/2027",
                               "Fact-5-//A", "Ticket-1-/2027/2025", "rec7", "Reps4"};
    auto db = abre("2025.mdb");
    ASSERT_TRUE(db->execute("CREATE TEMP TABLE Enlaces (Envio TEXT)"));
    for (const QString& v : valores)
        ASSERT_TRUE(db->execute("INSERT INTO Enlaces (Envio) VALUES (?)", {v}));
    ASSERT_TRUE(db->execute("INSERT INTO Enlaces (Envio) VALUES (NULL)"));
    const QString sql = QStringLiteral("SELECT Envio, %1, %2, %3 FROM Enlaces ORDER BY rowid")
                            .arg(Universal::Sql_Pasado("Envio"), Universal::Sql_No_Pasado("Envio"),
                                 Universal::Sql_No_Pasado_A("Envio", {"Fact", "Ticket"}));
    auto q = db->prepare(sql);
    ASSERT_TRUE(q && q->bind({}));
    int n = 0;
    while (q->next()) {
        const QString v = q->text(0);
        SCOPED_TRACE(v.toStdString());
        const Universal::Enlace e = Lee_Enlace(v);
        if (!q->isNull(0))
            EXPECT_EQ(q->integer(1) == 1, e.Pasado());
        EXPECT_EQ(q->integer(2) == 1, !e.Pasado() || e.Recibo());
        EXPECT_EQ(q->integer(3) == 1, !e.Pasado_A({"Fact", "Ticket"}));
        ++n;
    }
    EXPECT_EQ(n, valores.size() + 1);
}

// The read of the passed-on headers walks the link's index, not the whole year, and still hands
// them over in stored order.
TEST_F(EnlaceEnvioSql, PasadosPorSuIndiceEnOrden)
{
    auto db = abre("2025.mdb");
    ASSERT_TRUE(Esquema::Crea_Indices(*db, Esquema::Indices_Ano())) << db->lastError().toStdString();
    for (const char* tipo : {"Ticket", "Alb", "Fact"}) {
        auto q = db->prepare(QStringLiteral("EXPLAIN QUERY PLAN ")
                             + Universal::Sql_Enlaces_Pasados(QStringLiteral("main"), QString::fromLatin1(tipo)));
        ASSERT_TRUE(q && q->bind({})) << db->lastError().toStdString();
        QString plan;
        while (q->next())
            plan += q->text(3) + QStringLiteral(" | ");
        EXPECT_TRUE(plan.contains(QStringLiteral("IX_Gral%1_Envio").arg(QString::fromLatin1(tipo)))) << tipo << ": "
                                                                                                  << plan.toStdString();
    }
    // Stored in this order: the later link to the same invoice loses to the earlier one.
    const struct {
        int numero;
        const char* envio;
    } tickets[] = {{7, "Fact2"}, {3, nullptr}, {9, "Fact1"}, {1, "Fact2"}, {4, "0"}, {5, "Fact-1-/2027/"}, {6, "Fact-3-/2027/"}};
    for (const auto& t : tickets)
        ASSERT_TRUE(db->execute("INSERT INTO GralTicket (Numero, Serie, Envio) VALUES (?, '', ?)",
                                {t.numero, t.envio ? QVariant(QString::fromLatin1(t.envio)) : QVariant()}));
    Universal::Origenes_Enlace origenes;
    ASSERT_TRUE(origenes.Lee(*db, QStringLiteral("main"), {QStringLiteral("Ticket")}));
    ASSERT_TRUE(origenes.Origen(QStringLiteral("Fact"), 2, QString(), 2026));
    EXPECT_EQ(origenes.Origen(QStringLiteral("Fact"), 2, QString(), 2026)->Numero, 7);
    // A link that names the year wins over one stored without it; another year's never names it.
    EXPECT_EQ(origenes.Origen(QStringLiteral("Fact"), 1, QString(), 2026)->Numero, 9);
    EXPECT_EQ(origenes.Origen(QStringLiteral("Fact"), 1, QString(), 2027)->Numero, 5);
    EXPECT_EQ(origenes.Origen(QStringLiteral("Fact"), 3, QString(), 2027)->Numero, 6);
    EXPECT_FALSE(origenes.Origen(QStringLiteral("Fact"), 3, QString(), 2026));
    EXPECT_FALSE(origenes.Origen(QStringLiteral("Fact"), 0, QString(), 2026));
}

} // namespace
