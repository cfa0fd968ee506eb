#include "database_fixture.h"

#include <functional>

using platform::Database;
using platform::Transaction;

namespace {

// A folder with "Ventas.mdb" holding one table of marks: each level of a unit of work writes
// its own mark, and a test reads which marks a fresh connection finds.
class NestedTransactionTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        m_db = createDb();
        ASSERT_TRUE(m_db);
        run(*m_db, {"CREATE TABLE Marcas (Nombre VARCHAR(20))"});
    }
    void mark(const QString& name)
    {
        ASSERT_TRUE(m_db->execute("INSERT INTO Marcas VALUES (?)", {name})) << m_db->lastError().toStdString();
    }
    // The marks a new connection reads, in order of writing.
    QStringList stored()
    {
        auto other = Database::open(file("Ventas.mdb"));
        QStringList names;
        auto rs = other->openRecordset("SELECT Nombre FROM Marcas ORDER BY rowid");
        for (; rs && !rs->eof(); rs->moveNext())
            names << rs->text("Nombre");
        return names;
    }
    std::unique_ptr<Database> m_db;
};

} // namespace

// Three levels: outer, middle and inner each write their mark and either commit or roll back.
// What a level commits is kept only when every level around it commits too.
TEST_F(NestedTransactionTest, InnerLevelsKeepOnlyWhatEveryOuterLevelCommits)
{
    struct Case {
        bool outer, middle, inner;
        QStringList kept;
    };
    const Case cases[] = {
        {true, true, true, {"outer", "middle", "inner"}},
        {true, true, false, {"outer", "middle"}},
        {true, false, true, {"outer"}},   // the middle's rollback undoes the inner's released work
        {true, false, false, {"outer"}},
        {false, true, true, {}},          // the outer's rollback undoes what the inner ones released
        {false, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outer << c.middle << c.inner);
        run(*m_db, {"DELETE FROM Marcas"});
        {
            Transaction outer(*m_db);
            ASSERT_TRUE(outer.ok());
            EXPECT_FALSE(outer.nested());
            mark("outer");
            {
                Transaction middle(*m_db);
                ASSERT_TRUE(middle.ok());
                EXPECT_TRUE(middle.nested());
                mark("middle");
                {
                    Transaction inner(*m_db, false);
                    ASSERT_TRUE(inner.ok());
                    EXPECT_EQ(m_db->transactionDepth(), 3);
                    mark("inner");
                    if (c.inner) {
                        ASSERT_TRUE(inner.commit()) << m_db->lastError().toStdString();
                    }
                }
                EXPECT_EQ(m_db->transactionDepth(), 2);
                EXPECT_TRUE(stored().isEmpty());   // nothing shows before the outermost commit
                if (c.middle) {
                    ASSERT_TRUE(middle.commit()) << m_db->lastError().toStdString();
                }
            }
            EXPECT_TRUE(m_db->inTransaction());
            if (c.outer) {
                ASSERT_TRUE(outer.commit()) << m_db->lastError().toStdString();
            }
        }
        EXPECT_FALSE(m_db->inTransaction());
        EXPECT_EQ(m_db->transactionDepth(), 0);
        EXPECT_EQ(stored(), c.kept);
    }
}

// After an inner rollback the outer level goes on writing and commits its work, and a new inner
// level may open again at the same depth.
TEST_F(NestedTransactionTest, OuterWorkGoesOnAfterAnInnerRollback)
{
    Transaction outer(*m_db);
    mark("a");
    for (const char* name : {"b", "c"}) {
        Transaction inner(*m_db);
        mark(name);
        if (QString(name) == "c")
            EXPECT_TRUE(inner.commit());
        else
            EXPECT_TRUE(inner.rollback());
        EXPECT_FALSE(inner.commit());   // ended once
    }
    mark("d");
    ASSERT_TRUE(outer.commit());
    EXPECT_FALSE(outer.commit());
    EXPECT_EQ(stored(), QStringList({"a", "c", "d"}));
}

// The plain calls nest the same way: beginWrite inside a transaction opens a savepoint, and
// commit and rollback end the innermost level. Without an open level both fail.
TEST_F(NestedTransactionTest, PlainCallsEndTheInnermostLevel)
{
    ASSERT_TRUE(m_db->beginWrite());
    mark("a");
    ASSERT_TRUE(m_db->begin());
    mark("b");
    ASSERT_TRUE(m_db->beginWrite());
    mark("c");
    EXPECT_EQ(m_db->transactionDepth(), 3);
    EXPECT_TRUE(m_db->rollback());   // c
    EXPECT_TRUE(m_db->commit());     // b, kept for the outermost
    EXPECT_EQ(m_db->transactionDepth(), 1);
    EXPECT_TRUE(m_db->commit());
    EXPECT_FALSE(m_db->commit());
    EXPECT_FALSE(m_db->rollback());
    EXPECT_EQ(stored(), QStringList({"a", "b"}));
}

// A procedure opens its own level whether or not its caller did: alone, its commit stores its
// work; inside the caller's unit of work, the caller's rollback undoes it.
TEST_F(NestedTransactionTest, AProcedureWorksAloneOrInsideItsCallersUnitOfWork)
{
    const auto procedure = [this](const QString& name) {
        Transaction t(*m_db);
        return t.ok() && m_db->execute("INSERT INTO Marcas VALUES (?)", {name}) && t.commit();
    };
    ASSERT_TRUE(procedure("sola"));
    {
        Transaction caller(*m_db);
        ASSERT_TRUE(procedure("dentro"));
        EXPECT_TRUE(m_db->inTransaction());
    }
    EXPECT_EQ(stored(), QStringList({"sola"}));

    // A procedure that fails leaves its caller the reason, not the rollback's success.
    run(*m_db, {"CREATE TABLE Limite (N LONG CHECK (N < 2))"});
    const auto failing = [this] {
        Transaction t(*m_db);
        return m_db->execute("INSERT INTO Limite VALUES (1)") && m_db->execute("INSERT INTO Limite VALUES (5)")
            && t.commit();
    };
    {
        Transaction caller(*m_db);
        EXPECT_FALSE(failing());
        EXPECT_TRUE(m_db->lastError().contains("no se cumple la condición N < 2")) << m_db->lastError().toStdString();
        EXPECT_EQ(m_db->scalar("SELECT count(*) FROM Limite").toInt(), 0);
        EXPECT_TRUE(caller.commit());
    }
}

// When the transaction is ended under the levels (as the engine does after some failures),
// no level reports its work stored, and the next unit of work starts afresh.
TEST_F(NestedTransactionTest, ALostTransactionIsNeverReportedStored)
{
    {
        Transaction outer(*m_db);
        mark("a");
        Transaction inner(*m_db);
        mark("b");
        ASSERT_TRUE(m_db->execute("ROLLBACK"));
        EXPECT_FALSE(inner.commit());
        EXPECT_FALSE(outer.commit());
        EXPECT_TRUE(m_db->lastError().contains("deshecho")) << m_db->lastError().toStdString();
    }
    EXPECT_EQ(m_db->transactionDepth(), 0);
    {
        Transaction again(*m_db);
        EXPECT_FALSE(again.nested());
        mark("c");
        EXPECT_TRUE(again.commit());
    }
    EXPECT_EQ(stored(), QStringList({"c"}));
}

// Savepoints span the attached files of the unit of work like the transaction does.
TEST_F(NestedTransactionTest, SavepointsSpanAttachedFiles)
{
    run(*createDb("2015.mdb"), {"CREATE TABLE DetTicket (Codigo LONG)"});
    ASSERT_TRUE(m_db->attach(file("2015.mdb"), "ano"));
    EXPECT_TRUE(m_db->tableExists("DetTicket"));   // reached by its plain name
    EXPECT_TRUE(m_db->tableExists("marcas"));
    EXPECT_FALSE(m_db->tableExists("Nada"));
    {
        Transaction outer(*m_db);
        mark("a");
        {
            Transaction inner(*m_db);
            run(*m_db, {"INSERT INTO DetTicket VALUES (1)"});
        }
        {
            Transaction inner(*m_db);
            run(*m_db, {"INSERT INTO ano.DetTicket VALUES (2)"});
            ASSERT_TRUE(inner.commit());
        }
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_TRUE(m_db->detach("ano"));
    EXPECT_FALSE(m_db->tableExists("DetTicket"));
    EXPECT_EQ(Database::open(file("2015.mdb"))->scalar("SELECT group_concat(Codigo) FROM DetTicket").toString(), "2");
    EXPECT_EQ(stored(), QStringList({"a"}));
}
