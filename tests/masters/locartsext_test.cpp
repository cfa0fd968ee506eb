#include "arts_fixture.h"
#include "masters/LocArts.h"

// The search logic over the second catalogue: the table named from the fixed pair only, and the
// delete of one row guarded by the articles right.
class LocArtsCatalogoTest : public ArtsTest {
protected:
    void SetUp() override
    {
        ArtsTest::SetUp();
        m_perfil = Basico::Perfil_Actual;
        Basico::Perfil_Actual.clear();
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

TEST_F(LocArtsCatalogoTest, TablaDeLaPareja)
{
    const struct {
        const char* pedida;
        const char* tabla;
    } casos[] = {{"ArtsExt", "ArtsExt"}, {"artsext", "ArtsExt"}, {"Arts", "Arts"}, {"", "Arts"},
                 {"ArtsExt; DROP TABLE Arts", "Arts"}, {"Clientes", "Arts"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedida);
        EXPECT_EQ(LocArts::Tabla_Articulos(QString::fromUtf8(c.pedida)), c.tabla);
        EXPECT_TRUE(LocArts::Consulta_Busqueda({}, false, false, "Concepto", QString::fromUtf8(c.pedida))
                        .sql.contains(QStringLiteral(" FROM %1 ").arg(QLatin1String(c.tabla))));
    }
    std::vector<QStringList> filas;
    ASSERT_TRUE(LocArts::Recorre(LocArts::Consulta_Busqueda({}, false, false, "Concepto", "ArtsExt"),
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

    Basico::Perfil_Actual = QStringLiteral("11110111111");
    EXPECT_FALSE(LocArts::Borra_Catalogo(clave)) << "no articles right";
    EXPECT_EQ(filas("SELECT count(*) FROM ArtsExt"), QStringList{"2"});

    Basico::Perfil_Actual.clear();
    EXPECT_TRUE(LocArts::Borra_Catalogo(clave));
    EXPECT_EQ(filas("SELECT cbarras FROM ArtsExt"), QStringList{"E1"});
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"1"});
    EXPECT_FALSE(LocArts::Borra_Catalogo(clave)) << "that row is gone";
}
