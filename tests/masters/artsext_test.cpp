/*
 * Runs the article logic on the second catalogue, ArtsExt, and checks that the main table Arts
 * stays as it was. The catalogue is chosen by the catalogo field of a card or by a Catalogo
 * argument, and without one the same functions work on Arts. Many tests therefore put an article
 * with the same code or number in both tables, so that a read or write in the wrong one shows up.
 * The catalogue has its own internal numbers and level rows, but shares the brand list and the
 * imagenes folder.
 */
#include "arts_fixture.h"

#include <QDirIterator>
#include <QProcess>

#include "common/child_process.h"
#include "foundation/ConfGral_ajustes.h"
#include "masters/Arts_Consultas.h"
#include "masters/Arts_Ficha.h"
#include "masters/Arts_Graba.h"
#include "masters/Arts_Impuestos.h"
#include "masters/Arts_Precios.h"
#include "sales/Arts_Existencias.h"

using Arts::Catalogo;

namespace {

Arts::Ficha fichaExt(const QString& codigo, const QString& concepto = QStringLiteral("Artículo"))
{
    Arts::Ficha f;
    // This field sends alta to ArtsExt. Without it the same card would be saved in Arts.
    f.catalogo = Catalogo::ArtsExt;
    f.codigo = codigo;
    f.concepto = concepto;
    return f;
}

} // namespace

// The second catalogue: the article logic on the table ArtsExt, never on Arts.
class ArtsExtTest : public ArtsTest {
protected:
    // A catalogue row with the columns given.
    void externo(const QVariantMap& columnas)
    {
        auto db = abre();
        ASSERT_TRUE(db);
        QStringList nombres, marcas;
        QVariantList valores;
        // Names and values are gathered in one loop, so each placeholder lines up with its column
        // whatever order the map gives. The values are bound, but the column names go into the
        // statement as text and must be real columns.
        for (auto it = columnas.begin(); it != columnas.end(); ++it) {
            nombres << it.key();
            marcas << QStringLiteral("?");
            valores << it.value();
        }
        ASSERT_TRUE(db->execute(
            QStringLiteral("INSERT INTO ArtsExt (%1) VALUES (%2)").arg(nombres.join(u','), marcas.join(u',')), valores))
            << db->lastError().toStdString();
    }
};

// The same code in both files: each lookup answers from the catalogue it is given.
TEST_F(ArtsExtTest, ConsultasLeenSuCatalogo)
{
    articulo({{"cint", 1}, {"CBarras", "A1"}, {"Concepto", "Principal"}, {"Proveedor", "P"}, {"Familia", "F"},
              {"Marca", "M"}, {"PUCMon1", 1}, {"PUCMon2", 2}, {"Rebajar", 0}, {"ImpVenta", "4"}});
    externo({{"cint", 1}, {"cbarras", "A1"}, {"Referencia", "R-1"}, {"concepto", "Externo"}, {"proveedor", ""},
             {"marca", "Zeta"}, {"PUCMon1", 6}, {"PUCMon2", 6.5}, {"Rebajar", 1}, {"ImpVenta", "10"},
             {"Especifica", 1}, {"Existencias", 3}});
    externo({{"cint", 2}, {"cbarras", "B2"}, {"Referencia", ""}, {"ImpVenta", "21 + 5.2"}});
    externo({{"cint", 3}, {"cbarras", "C3"}, {"ImpVenta", ""}});
    const Catalogo e = Catalogo::ArtsExt;
    struct Caso {
        const char* nombre;
        QString resultado;
        QString esperado;
    };
    // Codes and references match in any letter case. A Null or a missing article gives Varios,
    // while an empty supplier stays empty. The empty reference finds B2, whose reference is an
    // empty text, and not C3, whose reference is Null. The code with apostrophes is compared as
    // plain text, so it matches nothing.
    const Caso textos[] = {
        {"concepto", Arts::Devuelve_Concepto("a1", e), "Externo"},
        {"concepto del principal", Arts::Devuelve_Concepto("A1"), "Principal"},
        {"proveedor vacío", Arts::Devuelve_Proveedor("A1", e), ""},
        {"proveedor nulo", Arts::Devuelve_Proveedor("B2", e), "Varios"},
        {"familia nula", Arts::Devuelve_Familia("A1", e), "Varios"},
        {"marca", Arts::Devuelve_Marca("A1", e), "Zeta"},
        {"marca sin artículo", Arts::Devuelve_Marca("ZZ", e), "Varios"},
        {"referencia", Arts::Devuelve_Referencia("A1", e), "R-1"},
        {"código de referencia", Arts::Devuelve_Codigo_Segun_Referencia("r-1", e), "A1"},
        {"código de referencia vacía", Arts::Devuelve_Codigo_Segun_Referencia("", e), "B2"},
        {"según referencia en blanco", Arts::Devuelve_Segun_Referencia("  ", e), ""},
        {"código con apóstrofo", Arts::Devuelve_Concepto("A1' OR ''='", e), ""},
    };
    for (const Caso& c : textos)
        EXPECT_EQ(c.resultado, c.esperado) << c.nombre;
    EXPECT_TRUE(Arts::Existe_Codigo("C3", e));
    EXPECT_FALSE(Arts::Existe_Codigo("C3"));
    // The column works the other way round from the method's name: Rebajar 1 makes EsRebajable
    // false and 0 makes it true. An unknown article counts as reducible.
    EXPECT_FALSE(Arts::EsRebajable("A1", e));
    EXPECT_TRUE(Arts::EsRebajable("A1"));
    EXPECT_TRUE(Arts::EsRebajable("ZZ", e));
    EXPECT_TRUE(Arts::NecesitaEspecificar("A1", e));
    EXPECT_FALSE(Arts::NecesitaEspecificar("ZZ", e));
    // Devuelve_Coste reads PUCMon2 while Devuelve_Precio_Compra still gives PUCMon1. The latter
    // follows Moneda_Activa, which is set to 2 below and then put back to 1 because it is shared
    // state.
    EXPECT_DOUBLE_EQ(Arts::Devuelve_Coste("A1", e), 6.5);
    EXPECT_DOUBLE_EQ(Arts::Devuelve_Precio_Compra("A1", 0, e), 6);
    Basico::Moneda_Activa = QStringLiteral("2");
    EXPECT_DOUBLE_EQ(Arts::Devuelve_Precio_Compra("A1", 0, e), 6.5);
    Basico::Moneda_Activa = QStringLiteral("1");
    EXPECT_DOUBLE_EQ(Arts::Devuelve_Existencias_Por_CInt(1, e), 3);
}

// The catalogue's sale rate: one rate only; two rates, none or no article give the default.
TEST_F(ArtsExtTest, TasaDeVenta)
{
    ejecuta({"INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (21, 0, 1, 0)"});
    externo({{"cint", 1}, {"cbarras", "A1"}, {"Referencia", "R-1"}, {"ImpVenta", "10"}});
    externo({{"cint", 2}, {"cbarras", "B2"}, {"ImpVenta", "21 + 5.2"}});
    externo({{"cint", 3}, {"cbarras", "C3"}, {"ImpVenta", ""}});
    externo({{"cint", 4}, {"cbarras", "D4"}});
    articulo({{"cint", 2}, {"CBarras", "B2"}, {"ImpVenta", "4 + 0.5"}});
    // A1 is found by code and by its reference R-1. The others fall back to 21, the Tasa1 of the
    // row marked for sales.
    const struct {
        const char* codigo;
        double tasa;
    } casos[] = {{"A1", 10}, {"R-1", 10}, {"B2", 21}, {"C3", 21}, {"D4", 21}, {"ZZ", 21}, {"", 21}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Arts::Devuelve_Tasa(c.codigo, Catalogo::ArtsExt), c.tasa) << c.codigo;
    // The two catalogues treat a double rate differently: 4 + 0.5 gives 4 here, while 21 + 5.2 in
    // ArtsExt counts as no single rate and gives the default.
    EXPECT_DOUBLE_EQ(Arts::Devuelve_Tasa("B2"), 4) << "the main file reads the first rate";
}

// Save, edit and delete in the catalogue; the main file is never touched.
TEST_F(ArtsExtTest, AltaEdicionYBorrado)
{
    // Same code and number as the card saved below, so a write or delete aimed at the wrong table
    // would change this row.
    articulo({{"cint", 1}, {"CBarras", "A1"}, {"Concepto", "Principal"}});
    Arts::Ficha f = fichaExt("A1", "Tornillo");
    f.marca = QStringLiteral("Zeta");
    f.actuales = QStringLiteral("2,5");
    f.precios.Pon_Nivel(1, QStringLiteral("10"), QStringLiteral("12.10"));
    f.precios.Cambia(Arts::Precios_Ficha::Caja::puc, QStringLiteral("7,125"));
    QString error;
    ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    EXPECT_EQ(f.CodInt_Actual, 1);
    // Decimal commas are accepted: 2,5 is stored as 2.5, and 7,125 is rounded to 7.13 in both
    // purchase columns.
    EXPECT_EQ(filas("SELECT cint, cbarras, concepto, marca, Existencias, PVPMon1, PVPMon2, PVPTickets1, PUCMon1, PUCMon2, "
                    "CAlmacen FROM ArtsExt"),
              QStringList{"1|A1|Tornillo|Zeta|2.5|10|10|12.1|7.13|7.13|-1"});
    EXPECT_EQ(filas("SELECT nombre FROM marca"), QStringList{"Zeta"});

    f.concepto = QStringLiteral("Tornillo largo");
    // An emptied box keeps the stored value on an edit, so the row still says Zeta afterwards.
    f.marca.clear();
    ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    EXPECT_EQ(filas("SELECT cint, concepto, marca FROM ArtsExt"), QStringList{"1|Tornillo largo|Zeta"});

    ASSERT_TRUE(Arts::Borrar(1, Catalogo::ArtsExt));
    EXPECT_EQ(filas("SELECT count(*) FROM ArtsExt"), QStringList{"0"});
    EXPECT_EQ(filas("SELECT cint, CBarras, Concepto FROM Arts"), QStringList{"1|A1|Principal"});
    // The catalogue's numbers are its own: the next one follows its highest ever.
    Arts::Ficha g = fichaExt("B2");
    ASSERT_TRUE(Arts::alta(g));
    EXPECT_EQ(g.CodInt_Actual, 2);
}

// A code another article has, in any letter case, is refused by the check and by the save.
TEST_F(ArtsExtTest, CodigoRepetido)
{
    externo({{"cint", 4}, {"cbarras", "AB1"}, {"concepto", "Uno"}});
    articulo({{"cint", 9}, {"CBarras", "ZZ"}, {"Concepto", "Dos"}});
    struct Caso {
        const char* codigo;
        const char* concepto;
        qint32 cint;
        bool repite;
        const char* mensaje;
    };
    // The number decides whether a match is a repeat: AB1 with number 4 is the article itself,
    // while ab1 with -1 is a new one. Concepts are compared without letter case too, unless
    // repeated ones are allowed. ZZ and Dos exist only in the main table and are no obstacle here.
    const Caso casos[] = {
        {"ab1", "Otro", -1, false, "Ya existe un artículo con dicho código."},
        {"AB1", "Uno", 4, false, ""},
        {"", "Otro", -1, false, "El código es obligatorio."},
        {"C1", "", -1, false, "El concepto es obligatorio."},
        {"C1", "uno", -1, false, "Ya existe un artículo con dicho concepto."},
        {"C1", "uno", -1, true, ""},
        {"ZZ", "Dos", -1, false, ""},
    };
    for (const Caso& c : casos) {
        Arts::Datos_Valida d;
        d.catalogo = Catalogo::ArtsExt;
        d.codigo = QString::fromUtf8(c.codigo);
        d.concepto = QString::fromUtf8(c.concepto);
        d.CodInt_Actual = c.cint;
        d.Repite_Conceptos = c.repite;
        d.Mascara_Codigo = QStringLiteral("00000");
        EXPECT_EQ(Arts::Valida(d), QString::fromUtf8(c.mensaje)) << c.codigo << " " << c.concepto;
    }
    Arts::Ficha f = fichaExt("ab1");
    QString error;
    // The save makes the code check by itself, so a caller that never ran Valida, or another till
    // that took the code after the check, cannot store it twice.
    EXPECT_FALSE(Arts::alta(f, &error));
    EXPECT_EQ(error, "Ya existe un artículo con dicho código.");
    EXPECT_EQ(filas("SELECT cint, cbarras FROM ArtsExt"), QStringList{"4|AB1"});
}

// The proposed code follows the highest leading number of the codes that fit the mask.
TEST_F(ArtsExtTest, CodigoPropuesto)
{
    EXPECT_EQ(Arts::AsignaCodigo(Catalogo::ArtsExt), "00001");
    // The highest number that counts is 12, which gives 00013. The long barcode does not fit the
    // five digits of the mask; if it counted, every later proposal would follow it. A99 has no
    // leading number.
    for (const char* codigo : {"00007", "00012", "12AB", "8412345678905", "A99"})
        externo({{"cbarras", codigo}});
    // The main file's counter plays no part.
    ejecuta({"INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Arts', 41, '')"});
    EXPECT_EQ(Arts::AsignaCodigo(Catalogo::ArtsExt), "00013");
    EXPECT_EQ(Arts::AsignaCodigo(), "00042");
    ConfGral::Elementos_Conf_Gral() = {{1, 1, QStringLiteral("Libre")}, {1, 2, QStringLiteral("5")}};
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    EXPECT_EQ(Arts::AsignaCodigo(Catalogo::ArtsExt), "");
}

// Levels: the catalogue's own table; a main article of the same number keeps its levels.
TEST_F(ArtsExtTest, NivelesEnSuPropiaTabla)
{
    niveles(3);
    articulo({{"cint", 1}, {"CBarras", "P1"}});
    ejecuta({"INSERT INTO NivelesP (CInt, Nivel, PBase, PBaseImp) VALUES (1, 2, 5, 6.05)"}, "NivelesP.mdb");
    Arts::Ficha f = fichaExt("E1");
    f.precios = Arts::Precios_Ficha(3);
    f.precios.Pon_Nivel(1, QStringLiteral("10.00"), QStringLiteral("12.10"));
    f.precios.Pon_Nivel(2, QStringLiteral("9.125"), QStringLiteral("11.04"));
    f.precios.Pon_Nivel(3, QStringLiteral("0"), QStringLiteral("0.00"));
    QString error;
    ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    // The two articles must share the number 1, or the comparisons of the two level tables below
    // would prove nothing.
    ASSERT_EQ(f.CodInt_Actual, 1);
    // 9.125 is rounded to 9.13. Level 3 holds only zeros and gets no row, and level 1 stays in the
    // article's own row.
    EXPECT_EQ(filas("SELECT CInt, Nivel, PBase, PBaseImp FROM NivelesPExt", "NivelesP.mdb"),
              QStringList{"1|2|9.13|11.04"});
    EXPECT_EQ(filas("SELECT CInt, Nivel, PBase, PBaseImp FROM NivelesP", "NivelesP.mdb"), QStringList{"1|2|5|6.05"});
    EXPECT_EQ(filas("SELECT NivelPrec FROM ArtsExt"), QStringList{"1"});

    // Shown again, each catalogue reads its own rows.
    auto db = Arts::abreArticulos();
    ASSERT_TRUE(db);
    Arts::Precios_Ficha ext(3), principal(3);
    ASSERT_TRUE(Arts::Lee_Precios_Niveles(*db, 1, ext, Catalogo::ArtsExt));
    ASSERT_TRUE(Arts::Lee_Precios_Niveles(*db, 1, principal));
    EXPECT_EQ(ext.PBase_Nivel(2), "9.13");
    EXPECT_EQ(principal.PBase_Nivel(2), "5.00");
    db.reset();

    // Deleting the catalogue's article takes its levels only.
    ASSERT_TRUE(Arts::Borrar(1, Catalogo::ArtsExt));
    EXPECT_EQ(filas("SELECT count(*) FROM NivelesPExt", "NivelesP.mdb"), QStringList{"0"});
    EXPECT_EQ(filas("SELECT count(*) FROM NivelesP", "NivelesP.mdb"), QStringList{"1"});
}

// The picture is copied into "imagenes" under the internal number, whatever the code holds.
TEST_F(ArtsExtTest, ImagenBajoElNumeroInterno)
{
    ASSERT_TRUE(QDir(m_carpeta.path()).mkdir("origen"));
    testing_support::writeFile(m_carpeta.file("origen/foto.jpg"), "\xFF\xD8\xFF\xE0datos");
    const QByteArray money = testing_support::readFile(m_carpeta.file("money.jpg"));
    // Used as a file name, this code would lead out of imagenes to money.jpg, whose bytes are
    // compared after the save.
    Arts::Ficha f = fichaExt("..\\money");
    f.lblRuta = m_carpeta.file("origen/foto.jpg");
    ASSERT_TRUE(Arts::alta(f));
    const QString imagenes = QDir::cleanPath(m_carpeta.path() + "/imagenes");
    // The name is built from the catalogue and the internal number, with the extension of the
    // chosen file. The code takes no part in it, unlike in the main catalogue.
    EXPECT_EQ(filas("SELECT Ruta FROM ArtsExt"), QStringList{imagenes + "/ArtsExt_1.jpg"});
    EXPECT_EQ(testing_support::readFile(m_carpeta.file("money.jpg")), money);
    QStringList enImagenes;
    for (QDirIterator it(imagenes, QDir::Files); it.hasNext();)
        enImagenes << QFileInfo(it.next()).fileName();
    EXPECT_EQ(enImagenes, QStringList{"ArtsExt_1.jpg"});
}

// Saving and deleting in the catalogue need the articles right.
TEST_F(ArtsExtTest, DerechoDeArticulos)
{
    externo({{"cint", 3}, {"cbarras", "A1"}});
    const QString perfil = Basico::Perfil_Actual;
    // Only the fifth character is 0, so the refusals below come from that single right. The old
    // profile is put back before the rows are compared, since it is shared by the whole program.
    Basico::Perfil_Actual = QStringLiteral("11110111111");
    Arts::Ficha f = fichaExt("B2");
    QString error;
    EXPECT_FALSE(Arts::alta(f, &error));
    EXPECT_EQ(error, "No tiene permiso para realizar esta operación.");
    EXPECT_FALSE(Arts::Borrar(3, Catalogo::ArtsExt));
    Basico::Perfil_Actual = perfil;
    EXPECT_EQ(filas("SELECT cint, cbarras FROM ArtsExt"), QStringList{"3|A1"});
}

// The revision rounds the catalogue's four prices and leaves the main file's alone.
TEST_F(ArtsExtTest, RevisionDePrecios)
{
    monedas(0);
    externo({{"cint", 1}, {"PUCMon1", 12.6}, {"PUCMon2", 12.4}, {"PVPMon1", 0.4}, {"PVPMon2", 1.5}});
    articulo({{"cint", 1}, {"PUCMon1", 12.6}});
    // For this catalogue the call rounds the prices in ArtsExt itself, not level rows. With no
    // decimals 12.6 becomes 13, 12.4 becomes 12, 0.4 becomes 0 and 1.5 becomes 2.
    ASSERT_TRUE(Arts::Revisa_Precios_Niveles(Catalogo::ArtsExt));
    EXPECT_EQ(filas("SELECT PUCMon1, PUCMon2, PVPMon1, PVPMon2 FROM ArtsExt"), QStringList{"13|12|0|2"});
    EXPECT_EQ(filas("SELECT PUCMon1 FROM Arts"), QStringList{"12.6"});
}

// Two tills adding 100 catalogue articles each at the same time: 200 distinct internal numbers.
TEST_F(ArtsExtTest, DosCajasCreanArticulosDelCatalogo)
{
    auto db = abre();
    // The lock holds both children at their first save until the rollback below, so that they
    // start together and compete for the same numbers.
    ASSERT_TRUE(db->beginWrite());
    QProcess cajas[2];
    for (int i = 0; i < 2; ++i) {
        // The same disabled test serves both catalogues; the last two variables point it at
        // ArtsExt and lower its count from 200 to 100.
        testing_support::startChildTest(cajas[i], "ArtsProcesos.DISABLED_Creador",
                                        {{"VENDARO_ARTS_CARPETA", m_carpeta.path()},
                                         {"VENDARO_ARTS_PREFIJO", i ? "B" : "A"},
                                         {"VENDARO_ARTS_CATALOGO", "ArtsExt"},
                                         {"VENDARO_ARTS_CUANTOS", "100"}});
        ASSERT_TRUE(cajas[i].waitForStarted());
    }
    for (QProcess& caja : cajas)
        ASSERT_TRUE(testing_support::waitForLine(caja));
    ASSERT_TRUE(db->rollback());
    db.reset();
    for (QProcess& caja : cajas) {
        ASSERT_TRUE(caja.waitForFinished(300000));
        ASSERT_TRUE(testing_support::childPassed(caja));
    }
    // A lowest number of 1, a highest of 200 and 200 distinct values mean that no number was
    // repeated or skipped.
    EXPECT_EQ(filas("SELECT count(*), count(DISTINCT cint), min(cint), max(cint) FROM ArtsExt"),
              QStringList{"200|200|1|200"});
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"0"});
}

// A stock change in the catalogue: by code, else by reference; a Null stock counts as 0; the
// main file's article of the same code keeps its stock.
TEST_F(ArtsExtTest, VariaExistencias)
{
    externo({{"cint", 1}, {"cbarras", "A1"}, {"Referencia", "R-1"}, {"Existencias", 3}});
    externo({{"cint", 2}, {"cbarras", "B2"}});
    articulo({{"cint", 1}, {"CBarras", "A1"}, {"Existencias", 3}});
    Arts::Varia_Existencias("A1", 2, Catalogo::ArtsExt);
    // The reference leads to the same article as the call before, so its stock goes 3 + 2 - 0.5 =
    // 4.5.
    Arts::Varia_Existencias("R-1", -0.5, Catalogo::ArtsExt);
    Arts::Varia_Existencias("B2", 1, Catalogo::ArtsExt);
    // A code that is neither a code nor a reference in the catalogue changes no row and adds none.
    Arts::Varia_Existencias("ZZ", 1, Catalogo::ArtsExt);
    EXPECT_EQ(filas("SELECT cbarras, Existencias FROM ArtsExt ORDER BY cint"), (QStringList{"A1|4.5", "B2|1"}));
    EXPECT_EQ(filas("SELECT Existencias FROM Arts"), QStringList{"3"});
}
