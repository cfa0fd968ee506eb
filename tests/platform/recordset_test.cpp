/*
 * Exercises a cursor over query rows: reading fields, moving, searching, adding, editing and
 * removing. SetUp builds a four-row table before each test; a test opens cursors on it through
 * m_db and, where stored data matters, checks it with a separate query instead of trusting the
 * cursor that made the change. A write goes in a fixed order: addNew or edit, then setValue, then
 * update, and moving away before update discards the pending values.
 */
#include "database_fixture.h"

using platform::Database;
using platform::Recordset;

class RecordsetTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        m_db = createDb();
        // A fatal failure in SetUp keeps the test body from running, so the tests use m_db without
        // checking it again.
        ASSERT_TRUE(m_db);
        // The rows carry the edge cases: accents and mixed case for text matching, and a zero
        // beside a NULL in Saldo.
        run(*m_db, {"CREATE TABLE Clientes (Codigo LONG, Nombre VARCHAR(50), Saldo SINGLE)",
                    "INSERT INTO Clientes VALUES (1, 'JOSÉ GARCÍA', 10.5), (2, 'María López', 0), "
                    "(3, 'Muñoz', NULL), (4, 'jose pérez', 3)"});
    }

    // The caller owns the cursor and must check it for null. ASSERT macros return void and cannot
    // be used in a function with a result, so a failed open is only recorded here.
    std::unique_ptr<Recordset> clientes()
    {
        auto rs = m_db->openRecordset("SELECT * FROM Clientes ORDER BY Codigo");
        EXPECT_TRUE(rs) << m_db->lastError().toStdString();
        return rs;
    }

    // Runs a new query, so the list shows what is stored and not what an open cursor holds. The
    // query must give a field called Codigo; if it fails to open, the list is empty.
    QList<int> codes(const QString& sql = "SELECT Codigo FROM Clientes ORDER BY Codigo")
    {
        QList<int> out;
        auto rs = m_db->openRecordset(sql);
        for (; rs && !rs->eof(); rs->moveNext())
            out << int(rs->number("Codigo"));
        return out;
    }

    std::unique_ptr<Database> m_db;
};

TEST_F(RecordsetTest, ReadsFieldsByNameAndMoves)
{
    auto rs = clientes();
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(rs->fieldNames(), QStringList({"Codigo", "Nombre", "Saldo"}));
    EXPECT_TRUE(rs->editable());
    EXPECT_FALSE(rs->bof());
    // The query gives Nombre and Codigo, so these spellings show that field lookup ignores case.
    EXPECT_EQ(rs->text("NOMBRE"), "JOSÉ GARCÍA");
    EXPECT_EQ((*rs)["codigo"], QVariant(qint64(1)));
    EXPECT_TRUE(rs->hasField("saldo"));
    EXPECT_FALSE(rs->hasField("Telefono"));
    // An unknown field gives an invalid value, not a failure.
    EXPECT_FALSE(rs->value("Telefono").isValid());

    rs->moveLast();
    EXPECT_EQ(rs->number("Codigo"), 4);
    // Back from row 4 to row 3, whose Saldo is NULL. Its text is empty and its number is 0, so
    // only isNull tells it from the real zero of row 2.
    rs->movePrevious();
    EXPECT_TRUE(rs->isNull("Saldo"));
    EXPECT_EQ(rs->text("Saldo"), "");
    EXPECT_EQ(rs->number("Saldo"), 0);
    rs->moveNext();
    // The first move reaches row 4, the second goes past it, where there is no current row to
    // read.
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_FALSE(rs->value("Codigo").isValid());
    rs->moveFirst();
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    rs->moveNext();
    EXPECT_EQ(rs->number("Codigo"), 1);

    // A query without rows still gives a cursor, with both ends true at once. A null pointer means
    // the statement failed or was not a query.
    auto empty = m_db->openRecordset("SELECT * FROM Clientes WHERE Codigo > ?", {100});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->eof() && empty->bof());
    EXPECT_EQ(empty->recordCount(), 0);

    EXPECT_FALSE(m_db->openRecordset("SELECT * FROM Nadie"));
    EXPECT_FALSE(m_db->lastError().isEmpty());
    EXPECT_FALSE(m_db->openRecordset("DELETE FROM Clientes"));
    EXPECT_EQ(codes().size(), 4);
}

TEST_F(RecordsetTest, FindsByCriterion)
{
    auto rs = clientes();
    ASSERT_TRUE(rs);
    // The asterisk matches the rest of the text, with case and accents ignored, so rows 1 and 4
    // qualify. findNext starts after the current row.
    EXPECT_TRUE(rs->findFirst("Nombre LIKE ?", {"jos*"}));
    EXPECT_EQ(rs->number("Codigo"), 1);
    EXPECT_TRUE(rs->findNext("Nombre LIKE ?", {"jos*"}));
    EXPECT_EQ(rs->number("Codigo"), 4);
    EXPECT_FALSE(rs->findNext("Nombre LIKE ?", {"jos*"}));
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(rs->number("Codigo"), 4); // stays

    // Fields compare as their columns: Spanish text, a typed number against a whole column.
    EXPECT_TRUE(rs->findFirst("Nombre = 'jose garcia'"));
    EXPECT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->number("Codigo"), 1);
    EXPECT_TRUE(rs->findFirst("Codigo = ?", {"3"}));
    EXPECT_EQ(rs->text("Nombre"), "Muñoz");
    // Saldo is 10.5 in row 1 and 3 in row 4, both above 1; row 2 has 0, and the NULL of row 3
    // satisfies no comparison.
    EXPECT_TRUE(rs->findFirst("Saldo > ? AND UCase(Left(Nombre, 1)) = ?", {1, "J"}));
    EXPECT_EQ(rs->number("Codigo"), 1);
    EXPECT_TRUE(rs->findNext("Saldo > ? AND UCase(Left(Nombre, 1)) = ?", {1, "J"}));
    EXPECT_EQ(rs->number("Codigo"), 4);
    EXPECT_TRUE(rs->findFirst("Saldo IS NULL"));
    EXPECT_EQ(rs->number("Codigo"), 3);

    // A malformed criterion also reports no match, but leaves an error text, and the cursor stays
    // on row 3.
    EXPECT_FALSE(rs->findFirst("Nombre = = 1"));
    EXPECT_TRUE(rs->noMatch());
    EXPECT_FALSE(rs->lastError().isEmpty());
    EXPECT_EQ(rs->number("Codigo"), 3);

    // Computed fields and joins are found too.
    auto joined = m_db->openRecordset(
        "SELECT a.Codigo, b.Nombre AS Otro, a.Saldo * 2 AS Doble FROM Clientes a, Clientes b "
        "WHERE b.Codigo = a.Codigo + 1 ORDER BY a.Codigo");
    // The join pairs 1 with 2, 2 with 3 and 3 with 4, so Doble is 21, 0 and NULL.
    ASSERT_TRUE(joined);
    EXPECT_FALSE(joined->editable());
    EXPECT_TRUE(joined->findFirst("Otro = 'MARIA LOPEZ'"));
    EXPECT_EQ(joined->number("Codigo"), 1);
    EXPECT_TRUE(joined->findFirst("Doble = 0"));
    EXPECT_EQ(joined->number("Codigo"), 2);
}

TEST_F(RecordsetTest, AddsEditsAndDeletesRows)
{
    auto rs = clientes();
    ASSERT_TRUE(rs);
    rs->moveNext();
    rs->edit();
    rs->setValue("saldo", 20);
    rs->setValue("Nombre", "O'Brien \"el\"");
    EXPECT_EQ(rs->number("Saldo"), 20); // the edited value is read back before update
    ASSERT_TRUE(rs->update()) << rs->lastError().toStdString();
    EXPECT_EQ(rs->value("Saldo"), QVariant(20.0)); // reread as stored
    EXPECT_EQ(m_db->scalar("SELECT Nombre FROM Clientes WHERE Codigo = 2").toString(), "O'Brien \"el\"");

    rs->addNew();
    rs->setValue("Codigo", 5);
    rs->setValue("Nombre", "Ñandú");
    ASSERT_TRUE(rs->update()) << rs->lastError().toStdString();
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_EQ(rs->number("Codigo"), 2); // the current row stays
    EXPECT_TRUE(rs->findFirst("Nombre = ?", {"ñandu"}));
    EXPECT_EQ(rs->number("Codigo"), 5);
    EXPECT_TRUE(rs->isNull("Saldo"));
    EXPECT_EQ(codes(), QList<int>({1, 2, 3, 4, 5}));

    // Moving away drops a pending edit; update without addNew/edit fails.
    rs->edit();
    rs->setValue("Saldo", 99);
    rs->moveFirst();
    EXPECT_FALSE(rs->update());
    rs->setValue("Saldo", 99);
    EXPECT_FALSE(rs->lastError().isEmpty());
    EXPECT_EQ(m_db->scalar("SELECT count(*) FROM Clientes WHERE Saldo = 99").toInt(), 0);

    // Removing while walking: the row after a removed one is not skipped.
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        if (rs->number("Codigo") == 2 || rs->number("Codigo") == 3) {
            ASSERT_TRUE(rs->remove()) << rs->lastError().toStdString();
        }
    }
    EXPECT_EQ(codes(), QList<int>({1, 4, 5}));
    EXPECT_EQ(rs->recordCount(), 3);
    rs->moveFirst();
    ASSERT_TRUE(rs->remove());
    EXPECT_FALSE(rs->value("Codigo").isValid()); // no current row
    // With row 1 removed, the search goes on from the gap it left and stops at 4.
    EXPECT_TRUE(rs->findNext("Codigo > 0"));
    EXPECT_EQ(rs->number("Codigo"), 4);
    EXPECT_FALSE(rs->findNext("Codigo = 1"));
}

TEST_F(RecordsetTest, OnlyPlainTableQueriesAreEditable)
{
    for (const char* sql :
         {"SELECT Codigo, Saldo * 2 AS Doble FROM Clientes", "SELECT DISTINCT Nombre FROM Clientes",
          "SELECT Nombre, count(*) AS N FROM Clientes GROUP BY Nombre",
          "SELECT a.Nombre FROM Clientes a, Clientes b WHERE a.Codigo = b.Codigo",
          "SELECT Codigo FROM Clientes UNION SELECT 9"}) {
        auto rs = m_db->openRecordset(sql);
        ASSERT_TRUE(rs) << sql << m_db->lastError().toStdString();
        EXPECT_FALSE(rs->editable()) << sql;
        rs->addNew();
        rs->setValue("Nombre", "x");
        EXPECT_FALSE(rs->update()) << sql;
        EXPECT_FALSE(rs->remove()) << sql;
    }
    EXPECT_EQ(codes().size(), 4);

    // Column positions in ORDER BY keep their meaning; a field under another name writes its column.
    auto rs = m_db->openRecordset("SELECT Nombre AS Cliente, Codigo FROM Clientes c ORDER BY 2 DESC");
    ASSERT_TRUE(rs && rs->editable());
    EXPECT_EQ(rs->number("Codigo"), 4);
    rs->edit();
    rs->setValue("Cliente", "Pepe");
    ASSERT_TRUE(rs->update()) << rs->lastError().toStdString();
    EXPECT_EQ(m_db->scalar("SELECT Nombre FROM Clientes WHERE Codigo = 4").toString(), "Pepe");
}

TEST_F(RecordsetTest, EditOfARowRemovedElsewhereFails)
{
    auto rs = clientes();
    ASSERT_TRUE(rs);
    // The cursor was opened before this deletion and still stands on row 1, so the update must
    // notice that its row is gone, and must not insert it again.
    ASSERT_TRUE(m_db->execute("DELETE FROM Clientes WHERE Codigo = 1"));
    rs->edit();
    rs->setValue("Saldo", 1);
    EXPECT_FALSE(rs->update());
    EXPECT_TRUE(rs->lastError().contains("ya no existe")) << rs->lastError().toStdString();
    EXPECT_EQ(codes(), QList<int>({2, 3, 4}));
}
