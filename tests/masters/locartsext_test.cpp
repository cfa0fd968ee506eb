/*
 * Runs article searches and the delete by rowid against rows seeded in the article tables. A
 * search is built as a query by Consulta_Busqueda or Consulta_Exportacion, with the catalogue
 * argument choosing the table, and is then run by Recorre, which hands over one row at a time, or
 * by Ejecuta, which returns the rows together. The delete depends on the global
 * Basico::Perfil_Actual, so the fixture saves that profile, empties it and puts it back.
 */
#include "arts_fixture.h"
#include "masters/LocArts.h"

// The search logic over either article file, and the delete of one catalogue row guarded by the
// articles right.
class LocArtsCatalogoTest : public ArtsTest {
protected:
    void SetUp() override
    {
        ArtsTest::SetUp();
        m_perfil = Basico::Perfil_Actual;
        Basico::Perfil_Actual.clear();
        // The three rows share cint 7, so a read of the wrong table shows up in the concept. UNO
        // goes in before DOS, so the expected order DOS, UNO comes from sorting by Concepto and
        // not from insertion.
        ejecuta({"INSERT INTO ArtsExt (cint, cbarras, concepto) VALUES (7, 'E1', 'UNO')",
                 "INSERT INTO ArtsExt (cint, cbarras, concepto) VALUES (7, 'E2', 'DOS')",
                 "INSERT INTO Arts (cint, CBarras, Concepto) VALUES (7, 'A1', 'PRINCIPAL')"});
    }
    void TearDown() override
    {
        Basico::Perfil_Actual = m_perfil;
        ArtsTest::TearDown();
    }
    QString m_perfil;
};

TEST_F(LocArtsCatalogoTest, LeeElCatalogoPedido)
{
    for (const auto& [cat, conceptos] : {std::pair{Arts::Catalogo::Arts, QStringList{"PRINCIPAL"}},
                                         std::pair{Arts::Catalogo::ArtsExt, QStringList{"DOS", "UNO"}}}) {
        QStringList leidos;
        ASSERT_TRUE(LocArts::Recorre(LocArts::Consulta_Busqueda({}, false, false, "Concepto", cat),
                                     [&](QStringList& f) { leidos << f.value(2); }));
        EXPECT_EQ(leidos, conceptos);
        const LocArts::Resultado todo = LocArts::Ejecuta(LocArts::Consulta_Exportacion({}, "Concepto", cat));
        ASSERT_TRUE(todo.ok);
        EXPECT_EQ(todo.filas.size(), size_t(conceptos.size()));
    }
    std::vector<QStringList> filas;
    ASSERT_TRUE(LocArts::Recorre(LocArts::Consulta_Busqueda({}, false, false, "Concepto", Arts::Catalogo::ArtsExt),
                                 [&](QStringList& f) { filas.push_back(f); }));
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].mid(0, 3), (QStringList{"7", "E2", "DOS"}));
    EXPECT_EQ(filas[1].mid(0, 3), (QStringList{"7", "E1", "UNO"}));
    EXPECT_NE(filas[0].last(), filas[1].last()) << "each row keyed by its own rowid";
}

TEST_F(LocArtsCatalogoTest, BorraUnaFilaConElDerecho)
{
    const QStringList claves = filas("SELECT rowid FROM ArtsExt WHERE cbarras = 'E2'");
    ASSERT_EQ(claves.size(), 1);
    const qint64 clave = claves[0].toLongLong();

    // Only the fifth character is 0, and with this profile the delete returns false and both rows
    // stay.
    Basico::Perfil_Actual = QStringLiteral("11110111111");
    EXPECT_FALSE(LocArts::Borra_Catalogo(clave)) << "no articles right";
    EXPECT_EQ(filas("SELECT count(*) FROM ArtsExt"), QStringList{"2"});

    Basico::Perfil_Actual.clear();
    EXPECT_TRUE(LocArts::Borra_Catalogo(clave));
    EXPECT_EQ(filas("SELECT cbarras FROM ArtsExt"), QStringList{"E1"});
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"1"});
    EXPECT_FALSE(LocArts::Borra_Catalogo(clave)) << "that row is gone";
}
