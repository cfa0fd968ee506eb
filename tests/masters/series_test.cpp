#include "masters/Series.h"
#include "platform/files.h"
#include "platform/messages.h"

#include <QDir>
#include "common/golden.h"
#include "ventas_fixture.h"

using namespace Series;

class SeriesTest : public VentasTest {
protected:
    void SetUp() override { crea({kSeries}); }
    QStringList series() { return filas(QStringLiteral("SELECT Serie, Defecto, Imprimir FROM Series")); }
    std::optional<QStringList> ficheroDefecto() { return platform::readLines(m_carpeta.file("Serie_Def.ini")); }
};

TEST_F(SeriesTest, SerieDefecto)
{
    EXPECT_EQ(Serie_Defecto(), "");
    ejecuta({"INSERT INTO Series VALUES ('A', 0, 1)", "INSERT INTO Series VALUES ('B', 1, 0)",
             "INSERT INTO Series VALUES ('C', 1, 0)"});
    EXPECT_EQ(Serie_Defecto(), "B");
    // The file wins over the table, read as it is.
    escribe("serie_def.INI", "A \r\n");
    EXPECT_EQ(Serie_Defecto(), "A ");
    escribe("serie_def.INI", "");
    EXPECT_EQ(Serie_Defecto(), "");
}

// A damaged "Serie_Def.ini" is told once by name and the table's default series stands in: its
// garbage never becomes a series, nor the name of a file.
TEST_F(SeriesTest, SerieDefectoDeUnFicheroDanado)
{
    ejecuta({"INSERT INTO Series VALUES ('A', 0, 1)", "INSERT INTO Series VALUES ('B', 1, 0)"});
    const QString aviso = QStringLiteral("El archivo Serie_Def.ini está dañado: no contiene un nombre de serie válido. "
                                         "Se usa la serie por defecto de la lista de series.");
    const QByteArray casos[] = {
        QByteArray("A\x01\x02\x7f\r\n"),
        QByteArray("\x1b[2J\x1b[31m\r\n"),
        QByteArray("../../etc\r\n"),
        QByteArray("a/b\r\n"),
        QByteArray("C:\\x\r\n"),
        QByteArray(31, 'S') + "\r\n",
        QByteArray("\t\r\n"),
    };
    for (const QByteArray& contenido : casos) {
        SCOPED_TRACE(contenido.toStdString());
        testing_support::writeFile(m_carpeta.file("Serie_Def.ini"), contenido);
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        EXPECT_EQ(Serie_Defecto(), "B");
        EXPECT_EQ(Serie_Defecto(), "B");   // told once
        EXPECT_EQ(script.texts(), QStringList {aviso});
        EXPECT_EQ(testing_support::readFile(m_carpeta.file("Serie_Def.ini")), contenido);
        EXPECT_EQ(QDir(m_carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Serie_Def.ini", "Ventas.mdb"}));
    }
    // A sound name of up to 30 characters is taken as it is.
    escribe("Serie_Def.ini", QByteArray(30, 'S') + "\r\n");
    EXPECT_EQ(Serie_Defecto(), QString(30, u'S'));
    escribe("Serie_Def.ini", platform::toCp1252(QStringLiteral("Tienda 2 ñ\r\n")));
    EXPECT_EQ(Serie_Defecto(), QStringLiteral("Tienda 2 ñ"));
}

TEST_F(SeriesTest, ImprimeSerie)
{
    ejecuta({"INSERT INTO Series VALUES ('A', 0, 1)", "INSERT INTO Series VALUES ('B', 1, 0)",
             "INSERT INTO Series VALUES ('C', 1, NULL)"});
    EXPECT_TRUE(Imprime_Serie("A"));
    EXPECT_FALSE(Imprime_Serie("B"));
    EXPECT_FALSE(Imprime_Serie("C"));
    EXPECT_FALSE(Imprime_Serie("Z"));
    ejecuta({"DROP TABLE Series"});
    EXPECT_TRUE(Imprime_Serie("A"));
}

TEST_F(SeriesTest, ListaOrdenadaYDefectoUnico)
{
    Lista lista({{"A", 1, 0}, {"C", 0, 0}});
    EXPECT_TRUE(lista.Introduce_Serie("B", false, true));
    EXPECT_TRUE(lista.Introduce_Serie("0", true, false));
    EXPECT_EQ(lista.entradas(), (std::vector<Series::Entrada>{{"0", 1, 0}, {"A", 0, 0}, {"B", 0, 1}, {"C", 0, 0}}));
    // Character-code order: capitals before small letters.
    EXPECT_TRUE(lista.Introduce_Serie("b", false, false));
    EXPECT_EQ(lista.entradas().back().Serie, "b");
}

TEST_F(SeriesTest, ListaDuplicadasYEdicion)
{
    Lista lista({{"A", 1, 0}, {"B", 0, 0}});
    EXPECT_FALSE(lista.Introduce_Serie("B", false, false));
    EXPECT_EQ(lista.entradas().size(), 2u);
    // The entry being edited keeps its own name.
    lista.Edita(1);
    EXPECT_TRUE(lista.Introduce_Serie("B", true, true));
    EXPECT_EQ(lista.entradas(), (std::vector<Series::Entrada>{{"A", 0, 0}, {"B", 1, 1}}));
    // Renamed: it moves to its place.
    lista.Edita(0);
    EXPECT_TRUE(lista.Introduce_Serie("Z", false, false));
    EXPECT_EQ(lista.entradas(), (std::vector<Series::Entrada>{{"B", 1, 1}, {"Z", 0, 0}}));
    // Edited into another entry's name: refused, nothing changes.
    lista.Edita(1);
    EXPECT_FALSE(lista.Introduce_Serie("B", false, false));
    EXPECT_EQ(lista.editada(), -1);
    lista.Quita_Serie(0);
    EXPECT_EQ(lista.entradas(), (std::vector<Series::Entrada>{{"Z", 0, 0}}));
}

TEST_F(SeriesTest, GrabaListaVacia)
{
    ejecuta({"INSERT INTO Series VALUES ('A', 1, 1)"});
    escribe("Serie_Def.ini", "A\r\n");
    EXPECT_TRUE(Graba_Series({}));
    EXPECT_EQ(series(), QStringList{"|1|1"});
    EXPECT_FALSE(ficheroDefecto());
    EXPECT_EQ(Serie_Defecto(), "");
}

TEST_F(SeriesTest, GrabaEscribeElFicheroDelDefecto)
{
    const testing_support::FixedClock reloj(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    activaOnline();
    EXPECT_TRUE(Graba_Series({{"A", 0, 1}, {"B'2", 1, 0}}));
    EXPECT_EQ(series(), (QStringList{"A|0|1", "B'2|1|0"}));
    EXPECT_EQ(ficheroDefecto(), QStringList{"B'2"});
    EXPECT_EQ(Serie_Defecto(), "B'2");
    EXPECT_EQ(registrosOnline(), (QStringList{"Series||[Delete]", "Series||[Values]", "Series||[Values]"}));
    EXPECT_EQ(testing_support::folderDump(m_carpeta.file("online/enviar")),
              testing_support::readFile(testing_support::testData("series_online.golden")));
}

// A list saved without a default drops the file, so that it never names a series the table
// has lost.
TEST_F(SeriesTest, GrabaSinDefectoBorraElFichero)
{
    escribe("Serie_Def.ini", "Vieja\r\n");
    platform::MessageScript script;
    EXPECT_TRUE(Graba_Series({{"A", 0, 1}}));
    EXPECT_FALSE(ficheroDefecto());
    EXPECT_EQ(Serie_Defecto(), "");
    EXPECT_TRUE(script.shown().empty());
}

// The table is saved even when the file cannot be written (here a folder takes its name): the
// folder is named as damaged and the failure is told.
TEST_F(SeriesTest, GrabaSinPoderEscribirElFicheroAvisa)
{
    ASSERT_TRUE(QDir(m_carpeta.path()).mkdir("Serie_Def.ini"));
    platform::MessageScript script;
    script.acceptNotices();
    EXPECT_TRUE(Graba_Series({{"A", 0, 1}, {"B", 1, 0}}));
    EXPECT_EQ(series(), (QStringList{"A|0|1", "B|1|0"}));
    // The folder is named as a damaged file, then the save is told it failed.
    ASSERT_GE(script.texts().size(), 2);
    EXPECT_TRUE(script.texts().first().contains("es una carpeta, no un fichero"));
    EXPECT_EQ(script.texts().last(), "Se han grabado las series, pero no se ha podido actualizar el fichero de "
                                     "la serie por defecto \"Serie_Def.ini\".");
    // The damaged file is not read.
    EXPECT_EQ(Serie_Defecto(), "");
}

TEST_F(SeriesTest, GrabaFallidaDejaLaTabla)
{
    ejecuta({"INSERT INTO Series VALUES ('A', 1, 1)", "DROP TABLE Series",
             "CREATE TABLE Series(Serie VARCHAR(30), Defecto INT)", "INSERT INTO Series VALUES ('A', 1)"});
    EXPECT_FALSE(Graba_Series({{"B", 1, 1}}));
    EXPECT_EQ(filas("SELECT * FROM Series"), QStringList{"A|1"});
    EXPECT_FALSE(ficheroDefecto());
}

TEST_F(SeriesTest, RellenaSeries)
{
    ejecuta({"INSERT INTO Series VALUES ('b', 1, 1)", "INSERT INTO Series VALUES (NULL, 0, 0)",
             "INSERT INTO Series VALUES ('A', 1, 0)"});
    const Lista_Combo combo = Rellena_Series();
    EXPECT_EQ(combo.series, (QStringList{"", "A", "b"}));
    EXPECT_EQ(combo.defecto, 2);
}

TEST_F(VentasTest, CreaTablaSeries)
{
    crea({kContadores, "INSERT INTO Contadores VALUES ('Fact', 3, NULL)"});
    auto db = abre();
    EXPECT_TRUE(Crea_Tabla_Series(*db));
    EXPECT_FALSE(Crea_Tabla_Series(*db));
    EXPECT_EQ(filas("SELECT * FROM Series"), QStringList{"|1|1"});
    EXPECT_EQ(filas("SELECT Serie FROM Contadores"), QStringList{""});
}
