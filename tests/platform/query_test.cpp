#include "database_fixture.h"

#include "platform/query.h"

using platform::Database;
using platform::DbError;
using platform::Query;

namespace {

class QueryTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        m_db = createDb();
        ASSERT_TRUE(m_db);
        run(*m_db, {"CREATE TABLE Arts (cint LONG, CBarras VARCHAR(30), Concepto VARCHAR(100), PVP FLOAT)",
                    "CREATE UNIQUE INDEX IX_Arts_cint ON Arts (cint)"});
    }

    void fill(int rows)
    {
        auto q = m_db->prepare(QStringLiteral("INSERT INTO Arts (cint, CBarras, Concepto, PVP) VALUES (?, ?, ?, ?)"));
        ASSERT_TRUE(q) << m_db->lastError().toStdString();
        platform::Transaction t(*m_db);
        for (int i = 1; i <= rows; ++i) {
            ASSERT_TRUE(q->exec({i, QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Artículo %1").arg(i), i * 1.5}))
                << q->lastError().toStdString();
            ASSERT_EQ(q->rowsAffected(), 1);
        }
        ASSERT_TRUE(t.commit());
    }

    std::unique_ptr<Database> m_db;
};

} // namespace

// Many rows go in through one statement and come back forward-only, in order, with every value.
TEST_F(QueryTest, InsertsManyRowsAndReadsThemForwardOnly)
{
    fill(5000);
    auto q = m_db->prepare(QStringLiteral("SELECT cint, CBarras, Concepto, PVP FROM Arts ORDER BY cint"));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->columnCount(), 4);
    EXPECT_EQ(q->columnIndex(QStringLiteral("concepto")), 2);
    EXPECT_EQ(q->columnIndex(QStringLiteral("Falta")), -1);
    int n = 0;
    while (q->next()) {
        ++n;
        ASSERT_EQ(q->integer(0), n);
        ASSERT_EQ(q->text(1), QStringLiteral("C%1").arg(n, 5, 10, QLatin1Char('0')));
        ASSERT_EQ(q->value(QStringLiteral("Concepto")).toString(), QStringLiteral("Artículo %1").arg(n));
        ASSERT_DOUBLE_EQ(q->number(3), n * 1.5);
    }
    EXPECT_EQ(n, 5000);
    EXPECT_EQ(q->lastErrorKind(), DbError::None);
    // Read again from the start.
    q->reset();
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->integer(0), 1);
}

// The values of a row as the layer reads them, Null included.
TEST_F(QueryTest, ReadsEachKindOfValue)
{
    run(*m_db, {"INSERT INTO Arts (cint, CBarras, Concepto, PVP) VALUES (7, '12AB', NULL, 2.5)"});
    auto q = m_db->prepare(QStringLiteral("SELECT cint, CBarras, Concepto, PVP FROM Arts"));
    ASSERT_TRUE(q && q->next());
    const struct {
        int column;
        QVariant value;
        QString text;
        double number;
        bool isNull;
    } cases[] = {
        {0, QVariant(qint64(7)), "7", 7, false},
        {1, QVariant(QStringLiteral("12AB")), "12AB", 12, false},   // a text reads its leading number
        {2, QVariant(), "", 0, true},
        {3, QVariant(2.5), "2.5", 2.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(q->value(c.column), c.value);
        EXPECT_EQ(q->text(c.column), c.text);
        EXPECT_DOUBLE_EQ(q->number(c.column), c.number);
        EXPECT_EQ(q->isNull(c.column), c.isNull);
    }
    EXPECT_FALSE(q->value(9).isValid());
    EXPECT_FALSE(q->next());
}

// Bound again, the same statement finds other rows: by a text column in Spanish order (case and
// accents ignored), Jet's wildcards, and one value changed while the others stay.
TEST_F(QueryTest, BindsAgainWithoutPreparingAgain)
{
    fill(30);
    run(*m_db, {"INSERT INTO Arts (cint, CBarras, Concepto) VALUES (100, 'X1', 'Álbum de fotos')"});
    auto byText = m_db->prepare(QStringLiteral("SELECT cint FROM Arts WHERE Concepto = ?"));
    ASSERT_TRUE(byText);
    const struct {
        QString concepto;
        qint64 cint;   // 0: no row
    } cases[] = {{"Artículo 3", 3}, {"ARTICULO 12", 12}, {"álbum DE FOTOS", 100}, {"Artículo 31", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.concepto.toStdString());
        ASSERT_TRUE(byText->bind({c.concepto}));
        if (c.cint == 0) {
            EXPECT_FALSE(byText->next());
        } else {
            ASSERT_TRUE(byText->next());
            EXPECT_EQ(byText->integer(0), c.cint);
        }
    }

    auto like = m_db->prepare(QStringLiteral("SELECT count(*) FROM Arts WHERE CBarras LIKE ? AND cint > ?"));
    ASSERT_TRUE(like && like->bind({QStringLiteral("c0001*"), 0}) && like->next());
    EXPECT_EQ(like->integer(0), 10);   // C00010 to C00019
    ASSERT_TRUE(like->bindValue(1, 15) && like->next());
    EXPECT_EQ(like->integer(0), 4);
}

// A failure says why and leaves the statement usable; the connection's own error stays apart.
TEST_F(QueryTest, FailuresAreReportedAndTheQueryGoesOn)
{
    fill(2);
    EXPECT_FALSE(m_db->prepare(QStringLiteral("SELECT Falta FROM Arts")));
    EXPECT_FALSE(m_db->lastError().isEmpty());
    EXPECT_FALSE(m_db->prepare(QStringLiteral("SELECT 1; SELECT 2")));
    EXPECT_EQ(m_db->lastError(), QStringLiteral("Sólo se puede ejecutar una sentencia SQL cada vez."));

    auto ins = m_db->prepare(QStringLiteral("INSERT INTO Arts (cint, CBarras) VALUES (?, ?)"));
    ASSERT_TRUE(ins);
    EXPECT_FALSE(ins->bind({1}));
    EXPECT_EQ(ins->lastError(), QStringLiteral("La sentencia SQL espera 2 valores y se han dado 1."));
    EXPECT_FALSE(ins->bindValue(2, 1));
    EXPECT_FALSE(ins->exec({1, QStringLiteral("repetido")}));   // the unique index refuses it
    EXPECT_NE(ins->lastErrorKind(), DbError::None);
    EXPECT_FALSE(ins->lastError().isEmpty());
    EXPECT_TRUE(ins->exec({3, QStringLiteral("nuevo")})) << ins->lastError().toStdString();
    EXPECT_EQ(ins->lastErrorKind(), DbError::None);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT count(*) FROM Arts")).toInt(), 3);
}

// A query left half-read holds the file for reading; reset lets another connection write.
TEST_F(QueryTest, ResetLetsGoOfTheFile)
{
    fill(3);
    auto q = m_db->prepare(QStringLiteral("SELECT cint FROM Arts"));
    ASSERT_TRUE(q && q->next());
    q->reset();
    auto other = Database::open(file("Ventas.mdb"));
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->execute(QStringLiteral("INSERT INTO Arts (cint) VALUES (9)"))) << other->lastError().toStdString();
}

// Writes through a query belong to the transaction around them.
TEST_F(QueryTest, WritesRollBackWithTheirTransaction)
{
    auto ins = m_db->prepare(QStringLiteral("INSERT INTO Arts (cint) VALUES (?)"));
    ASSERT_TRUE(ins);
    {
        platform::Transaction t(*m_db);
        for (int i = 1; i <= 10; ++i)
            ASSERT_TRUE(ins->exec({i}));
    }
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT count(*) FROM Arts")).toInt(), 0);
}

// Statements are kept prepared between uses on a connection: the same text asked for again
// gives fresh values and no earlier ones, two at once stay apart, a name that went (table
// dropped, created in a transaction rolled back, file detached) fails when asked for as it did
// before, and a file attached again under the same name is the one read.
TEST_F(QueryTest, KeptStatementsFollowTheConnection)
{
    fill(3);
    const QString porCodigo = QStringLiteral("SELECT Concepto FROM Arts WHERE cint = ?");
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        auto a = m_db->prepare(porCodigo);
        auto b = m_db->prepare(porCodigo);
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(a->bind({1}) && b->bind({2}) && a->next() && b->next());
        EXPECT_EQ(a->text(0), QStringLiteral("Artículo 1"));
        EXPECT_EQ(b->text(0), QStringLiteral("Artículo 2"));
        EXPECT_EQ(m_db->scalar(porCodigo, {3}).toString(), QStringLiteral("Artículo 3"));
        EXPECT_FALSE(m_db->scalar(porCodigo, {7}).isValid());
    }
    EXPECT_EQ(m_db->scalar(porCodigo, {3}).toString(), QStringLiteral("Artículo 3"));
    auto sinValores = m_db->prepare(porCodigo);
    ASSERT_TRUE(sinValores);
    EXPECT_FALSE(sinValores->next());   // nothing of the last use stays bound

    const QString enNueva = QStringLiteral("SELECT count(*) FROM Nueva");
    ASSERT_TRUE(m_db->execute(QStringLiteral("CREATE TABLE Nueva (n LONG)")));
    EXPECT_EQ(m_db->scalar(enNueva).toInt(), 0);
    ASSERT_TRUE(m_db->execute(QStringLiteral("DROP TABLE Nueva")));
    EXPECT_FALSE(m_db->prepare(enNueva));
    {
        platform::Transaction t(*m_db);
        ASSERT_TRUE(m_db->execute(QStringLiteral("CREATE TABLE Nueva (n LONG)")));
        EXPECT_TRUE(m_db->prepare(enNueva));
    }
    EXPECT_FALSE(m_db->prepare(enNueva));

    auto uno = createDb(QStringLiteral("2025.mdb"));
    auto dos = createDb(QStringLiteral("2026.mdb"));
    ASSERT_TRUE(uno && dos);
    run(*uno, {"CREATE TABLE GralTicket (Numero LONG)", "INSERT INTO GralTicket VALUES (1)"});
    run(*dos, {"CREATE TABLE GralTicket (Numero LONG)", "INSERT INTO GralTicket VALUES (1)",
               "INSERT INTO GralTicket VALUES (2)"});
    uno.reset();
    dos.reset();
    const QString cuenta = QStringLiteral("SELECT count(*) FROM ano.GralTicket");
    ASSERT_TRUE(m_db->attach(file("2025.mdb"), QStringLiteral("ano")));
    EXPECT_EQ(m_db->scalar(cuenta).toInt(), 1);
    ASSERT_TRUE(m_db->detach(QStringLiteral("ano")));
    EXPECT_FALSE(m_db->prepare(cuenta));
    ASSERT_TRUE(m_db->attach(file("2026.mdb"), QStringLiteral("ano")));
    EXPECT_EQ(m_db->scalar(cuenta).toInt(), 2);
}
