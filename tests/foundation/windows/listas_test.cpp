/*
 * Checks the helpers that select, remove and fill entries, running each on a QListWidget and a
 * QComboBox so that both overloads must agree. The two entradas overloads flatten a control into a
 * QStringList, so contents and order are compared in one step. The fill test reads its rows from a
 * temporary database.
 */
#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "foundation/windows/listas.h"
#include "platform/database.h"

namespace {

QStringList entradas(QListWidget& l)
{
    QStringList t;
    for (int i = 0; i < l.count(); ++i)
        t << l.item(i)->text();
    return t;
}

QStringList entradas(QComboBox& c)
{
    QStringList t;
    for (int i = 0; i < c.count(); ++i)
        t << c.itemText(i);
    return t;
}

} // namespace

TEST(Listas, SeleccionaTheFirstExactEntry)
{
    QListWidget lista;
    lista.addItems({"ABC", "x", "abc", "abc"});
    QComboBox combo;
    combo.addItems({"ABC", "x", "abc", "abc"});
    // Both start on row 1, so ending on 2 proves the call moved them: "ABC" at 0 differs in case,
    // and 3 is the later duplicate.
    combo.setCurrentIndex(1);
    lista.setCurrentRow(1);

    Basico::Selecciona_En_Lista(&lista, "abc");
    Basico::Selecciona_En_Lista(&combo, "abc");
    EXPECT_EQ(lista.currentRow(), 2);
    EXPECT_EQ(combo.currentIndex(), 2);

    // Case counts: "Abc" is no entry, the selection stays.
    Basico::Selecciona_En_Lista(&lista, "Abc");
    Basico::Selecciona_En_Lista(&combo, "Abc");
    EXPECT_EQ(lista.currentRow(), 2);
    EXPECT_EQ(combo.currentIndex(), 2);
}

TEST(Listas, QuitaRemovesOnlyAnExistingIndex)
{
    const struct {
        int indice;
        // Index 3 equals the count, one past the last entry, and -1 is Qt's "no current row"; both
        // must leave the three entries intact.
        QStringList quedan;
    } casos[] = {{1, {"A", "C"}}, {0, {"B", "C"}}, {3, {"A", "B", "C"}}, {-1, {"A", "B", "C"}}};
    for (const auto& caso : casos) {
        QListWidget lista;
        lista.addItems({"A", "B", "C"});
        QComboBox combo;
        combo.addItems({"A", "B", "C"});
        Basico::Quita_De_Lista(&lista, caso.indice);
        Basico::Quita_De_Lista(&combo, caso.indice);
        EXPECT_EQ(entradas(lista), caso.quedan) << caso.indice;
        EXPECT_EQ(entradas(combo), caso.quedan) << caso.indice;
    }
}

TEST(Listas, LlenaSkipsEmptyAndNullValues)
{
    testing_support::TempDataFolder carpeta;
    auto db = platform::Database::create(carpeta.file("Prueba.mdb"));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute("CREATE TABLE T(Id INT, Nombre VARCHAR(50))"));
    ASSERT_TRUE(db->execute("INSERT INTO T VALUES (1, 'x'), (2, ''), (3, NULL), (4, 'y')"));

    QListWidget lista;
    // An earlier entry that must be gone after the fill, which replaces instead of appending.
    lista.addItems({"viejo"});
    auto filas = db->openRecordset("SELECT Nombre FROM T ORDER BY Id");
    ASSERT_TRUE(filas);
    // Starts the cursor on 'y'; getting "x" as well shows that the fill goes back to the first row
    // itself.
    filas->moveLast();
    Basico::Llena_Lista(*filas, &lista, "Nombre");
    EXPECT_EQ(entradas(lista), QStringList({"x", "y"}));
    EXPECT_TRUE(filas->eof());

    QComboBox combo;
    auto otras = db->openRecordset("SELECT Nombre FROM T ORDER BY Id");
    Basico::Llena_Lista(*otras, &combo, "Nombre");
    EXPECT_EQ(entradas(combo), QStringList({"x", "y"}));

    // An empty recordset empties the control.
    auto ninguna = db->openRecordset("SELECT Nombre FROM T WHERE Id > 10");
    // The list still holds "x" and "y" here, so a count of 0 shows that clearing doesn't depend on
    // having rows.
    Basico::Llena_Lista(*ninguna, &lista, "Nombre");
    EXPECT_EQ(lista.count(), 0);
}
