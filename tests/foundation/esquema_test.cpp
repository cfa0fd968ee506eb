/*
 * Checks the table layouts and index lists that the Esquema functions return, and the SQL
 * statements built from them. No database is opened: the tests look up tables and columns in
 * memory and compare them with values written out here. The early tests pin single lists and
 * positions; the last two check rules across files, that table names are not shared and that
 * indexes refer to existing columns. The helper tipo serves most of these lookups.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include "foundation/esquema.h"

using namespace Esquema;

namespace {

// A missing table and a missing column give different markers, both starting with '<'. Tests that
// expect a column to be absent compare with "<sin columna>", which also proves that the table
// exists; the index test looks only at the first character.
QString tipo(const Tablas& tablas, const QString& tabla, const QString& columna)
{
    const Tabla* t = Busca(tablas, tabla);
    if (!t)
        return QStringLiteral("<sin tabla>");
    const Columna* c = t->columna(columna);
    return c ? c->tipo : QStringLiteral("<sin columna>");
}

} // namespace

// Written by hand from the documented lists, so that the data itself is checked.
TEST(Esquema, ListasDeDocumentos)
{
    // Fatal on a mismatch, since the positions read below must exist; with 39 entries the last one
    // is 38.
    ASSERT_EQ(Lista_Cabecera().size(), 39);
    // Name and type are compared together, so a change in either one fails.
    EXPECT_EQ(Lista_Cabecera().at(0), (Columna{QStringLiteral("Numero"), QStringLiteral("LONG")}));
    EXPECT_EQ(Lista_Cabecera().at(4), (Columna{QStringLiteral("CProv"), QStringLiteral("VARCHAR(50)")}));
    EXPECT_EQ(Lista_Cabecera().at(22), (Columna{QStringLiteral("Población"), QStringLiteral("VARCHAR(50)")}));
    EXPECT_EQ(Lista_Cabecera().at(28), (Columna{QStringLiteral("Serie"), QStringLiteral("VARCHAR(30)")}));
    EXPECT_EQ(Lista_Cabecera().at(36), (Columna{QStringLiteral("Bloqueo"), QStringLiteral("INT")}));
    EXPECT_EQ(Lista_Cabecera().at(38), (Columna{QStringLiteral("Tecnico"), QStringLiteral("VARCHAR(100)")}));

    // Position 10 is the last of the 11 entries, so a column appended to the list is noticed here.
    ASSERT_EQ(Lista_Lineas().size(), 11);
    EXPECT_EQ(Lista_Lineas().at(3), (Columna{QStringLiteral("Cantidad"), QStringLiteral("VARCHAR(15)")}));
    EXPECT_EQ(Lista_Lineas().at(10), (Columna{QStringLiteral("Tasa"), QStringLiteral("SINGLE")}));

    ASSERT_EQ(Lista_Obra().size(), 7);
    EXPECT_EQ(Lista_Obra().at(6), (Columna{QStringLiteral("Serie"), QStringLiteral("VARCHAR(30)")}));
}

TEST(Esquema, ListaDeCreacionDelAno)
{
    const Tablas& t = Ano_Creacion();
    // The chosen positions run from the first table to the last, 37, so inserting, removing or
    // moving a table shifts at least one of them.
    ASSERT_EQ(t.size(), 38);
    EXPECT_EQ(t.at(0).nombre, QStringLiteral("GralFact"));
    EXPECT_EQ(t.at(9).nombre, QStringLiteral("GralTraspasoEnt"));
    EXPECT_EQ(t.at(16).nombre, QStringLiteral("DetACompra"));
    EXPECT_EQ(t.at(17).nombre, QStringLiteral("DetPed"));
    EXPECT_EQ(t.at(26).nombre, QStringLiteral("ObraPed"));
    EXPECT_EQ(t.at(30).nombre, QStringLiteral("Recibos"));
    EXPECT_EQ(t.at(37).nombre, QStringLiteral("Cita"));
    EXPECT_EQ(Busca(t, QStringLiteral("Cita"))->columnas.size(), 23);
    EXPECT_EQ(tipo(t, QStringLiteral("Entregas_Saldo"), QStringLiteral("Importe")), QStringLiteral("SINGLE"));
    EXPECT_EQ(tipo(t, QStringLiteral("Entregas_Saldo"), QStringLiteral("Nombre")), QStringLiteral("VARCHAR(50)"));
    EXPECT_EQ(tipo(t, QStringLiteral("Movimientos"), QStringLiteral("Serie")), QStringLiteral("VARCHAR(30)"));
    EXPECT_EQ(tipo(t, QStringLiteral("Recibos"), QStringLiteral("Vencimiento")), QStringLiteral("DATE"));
    EXPECT_EQ(tipo(t, QStringLiteral("Cita"), QStringLiteral("Hora")), QStringLiteral("VARCHAR(4)"));
}

TEST(Esquema, DisposicionActualDelAno)
{
    // The same number of tables as in the creation list, but the tables themselves have gained
    // columns.
    const Tablas& t = Ano_Actual();
    ASSERT_EQ(t.size(), 38);
    // The counts show what is added to the common lists. GralFact has 47 columns against 39 in
    // Lista_Cabecera, while the transfer headers have 40, one more than the list. DetFact has 12
    // against 11 in Lista_Lineas, and the transfer lines stay at 11.
    const struct {
        const char* tabla;
        int columnas;
    } casos[] = {
        {"GralFact", 47},  {"GralTicket", 47}, {"GralACompra", 46},     {"GralReps", 45},
        {"GralTraspasoSal", 40}, {"GralTraspasoEnt", 40}, {"DetFact", 12}, {"DetReps", 12},
        {"DetTraspasoSal", 11}, {"DetTraspasoEnt", 11}, {"ObraFact", 7},   {"ObraTraspasoEnt", 7},
        {"Recibos", 8},    {"Cita", 23},
    };
    for (const auto& c : casos) {
        const Tabla* tabla = Busca(t, QString::fromLatin1(c.tabla));
        // Stops the test before a null pointer is used on the next line.
        ASSERT_TRUE(tabla) << c.tabla;
        EXPECT_EQ(tabla->columnas.size(), c.columnas) << c.tabla;
    }
    EXPECT_EQ(tipo(t, QStringLiteral("GralFact"), QStringLiteral("Vendedor")), QStringLiteral("VARCHAR(100)"));
    EXPECT_EQ(tipo(t, QStringLiteral("GralPed"), QStringLiteral("ImpTDescAbs")), QStringLiteral("FLOAT"));
    EXPECT_EQ(tipo(t, QStringLiteral("GralCompras"), QStringLiteral("REqFijado")), QStringLiteral("SINGLE"));
    // Absence is as much a part of the layout as presence: repairs and transfers do not receive
    // every column that the sale and purchase headers get.
    EXPECT_EQ(tipo(t, QStringLiteral("GralReps"), QStringLiteral("IvaFijado")), QStringLiteral("<sin columna>"));
    EXPECT_EQ(tipo(t, QStringLiteral("GralTraspasoSal"), QStringLiteral("Vendedor")), QStringLiteral("<sin columna>"));
    EXPECT_EQ(tipo(t, QStringLiteral("DetAlb"), QStringLiteral("NSerie")), QStringLiteral("VARCHAR(50)"));
    // Agrees with the counts above, where transfer lines have one column fewer than invoice lines.
    EXPECT_EQ(tipo(t, QStringLiteral("DetTraspasoEnt"), QStringLiteral("NSerie")), QStringLiteral("<sin columna>"));
    // The code beside "Facturar a" in the sale headers alone.
    EXPECT_EQ(tipo(t, QStringLiteral("GralPres"), QStringLiteral("CodFacturarA")), QStringLiteral("VARCHAR(50)"));
    // Purchases are the counterpart of the check above: the column must not spread to every
    // header.
    EXPECT_EQ(tipo(t, QStringLiteral("GralCompras"), QStringLiteral("CodFacturarA")), QStringLiteral("<sin columna>"));
    // Every header keeps the change stamp its saves write.
    for (const QString& tipoDoc : Tipos_Documento())
        EXPECT_EQ(tipo(t, QStringLiteral("Gral") + tipoDoc, QStringLiteral("Sello")), QStringLiteral("LONG")) << tipoDoc.toStdString();
    // The added columns come after the header list.
    EXPECT_EQ(Busca(t, QStringLiteral("GralAlb"))->columnas.at(39).nombre, QStringLiteral("Vendedor"));
}

TEST(Esquema, DisposicionDeVentas)
{
    // Ventas_Base is the starting layout and Ventas_Actual, further down, the one after all
    // additions. Checking both keeps a column from being listed as original when it is added
    // later.
    const Tablas& base = Ventas_Base();
    const QSet<QString> enviadas = {QStringLiteral("Arts"), QStringLiteral("Clientes"), QStringLiteral("Proveedores"),
                                    QStringLiteral("Vendedores"), QStringLiteral("Contadores"), QStringLiteral("familia"),
                                    QStringLiteral("marca"), QStringLiteral("MObra")};
    // Compared as sets, so the order of the tables does not matter here, but an extra or missing
    // one does.
    QSet<QString> nombres;
    for (const Tabla& t : base)
        nombres.insert(t.nombre);
    EXPECT_EQ(nombres, enviadas);
    // Columns that no upgrade adds are there from the start; the added ones are not.
    EXPECT_EQ(tipo(base, QStringLiteral("Arts"), QStringLiteral("cint")), QStringLiteral("LONG"));
    EXPECT_EQ(tipo(base, QStringLiteral("Arts"), QStringLiteral("CAlmacen")), QStringLiteral("LONG"));
    EXPECT_EQ(tipo(base, QStringLiteral("Arts"), QStringLiteral("PUCMon2Iva")), QStringLiteral("FLOAT"));
    EXPECT_EQ(tipo(base, QStringLiteral("Arts"), QStringLiteral("Rebu")), QStringLiteral("<sin columna>"));
    EXPECT_EQ(tipo(base, QStringLiteral("Proveedores"), QStringLiteral("Codigo")), QStringLiteral("<sin columna>"));
    EXPECT_EQ(tipo(base, QStringLiteral("Contadores"), QStringLiteral("Serie")), QStringLiteral("<sin columna>"));
    EXPECT_EQ(tipo(base, QStringLiteral("Contadores"), QStringLiteral("Contador")), QStringLiteral("LONG"));
    // The seller card reads its boxes by field position.
    const QStringList vendedores = Busca(base, QStringLiteral("Vendedores"))->nombresColumnas();
    // Because fields are read by number, a column inserted in the middle would move every later
    // one; the first, the last and two between are pinned for that reason.
    ASSERT_EQ(vendedores.size(), 21);
    EXPECT_EQ(vendedores.at(0), QStringLiteral("Codigo"));
    EXPECT_EQ(vendedores.at(2), QStringLiteral("Nombre"));
    EXPECT_EQ(vendedores.at(12), QStringLiteral("Datos Bancarios"));
    EXPECT_EQ(vendedores.at(20), QStringLiteral("DeudaFecha"));

    // The columns looked up from here on include ones in tables that the starting layout does not
    // have, such as ArtsExt, Impuestos and Tiendas.
    const Tablas& actual = Ventas_Actual();
    EXPECT_EQ(Busca(actual, QStringLiteral("Arts"))->columnas.size(), 16 + 21);
    EXPECT_EQ(tipo(actual, QStringLiteral("Arts"), QStringLiteral("Stock_PS")), QStringLiteral("FLOAT"));
    EXPECT_EQ(tipo(actual, QStringLiteral("Clientes"), QStringLiteral("FacturarA")), QStringLiteral("VARCHAR(100)"));
    EXPECT_EQ(tipo(actual, QStringLiteral("Vendedores"), QStringLiteral("Password")), QStringLiteral("VARCHAR(30)"));
    EXPECT_EQ(tipo(actual, QStringLiteral("familia"), QStringLiteral("Ruta")), QStringLiteral("VARCHAR(100)"));
    EXPECT_EQ(Busca(actual, QStringLiteral("ArtsExt"))->columnas.size(), 28);
    EXPECT_EQ(tipo(actual, QStringLiteral("Impuestos"), QStringLiteral("Tipo2C")), QStringLiteral("SINGLE"));
    EXPECT_EQ(tipo(actual, QStringLiteral("Tiendas"), QStringLiteral("TiendaAct")), QStringLiteral("INT"));
    EXPECT_EQ(tipo(actual, QStringLiteral("Avisa_Caducidades"), QStringLiteral("Documento")),
              QStringLiteral("VARCHAR(50)"));
    // The current layout must hold the starting tables plus those of Ventas_Creadas and nothing
    // else, so a table entered in only one place upsets the sum.
    EXPECT_EQ(actual.size(), base.size() + Ventas_Creadas().size());
}

TEST(Esquema, Sentencias)
{
    // The whole statement is compared, so the order of the columns and the spacing count too.
    EXPECT_EQ(Sentencia_Creacion(Aparatos().at(0)),
              QStringLiteral("Create Table Aparatos (NSerie VARCHAR(50), Marca VARCHAR(50), Modelo VARCHAR(50), "
                             "Tipo VARCHAR(50), Cliente VARCHAR(150))"));
    // The name contains a space and must be bracketed, or SQL would read it as two words.
    EXPECT_EQ(Sentencia_Anade(QStringLiteral("Proveedores"), {QStringLiteral("Datos Bancarios"), QStringLiteral("MEMO")}),
              QStringLiteral("ALTER TABLE Proveedores ADD COLUMN [Datos Bancarios] MEMO"));
}

// A unit of work reaches the tables of its attached files by their plain names: no two files
// that may share a connection hold a table of the same name, but Aperturas (the openings log of
// "Ventas.mdb" and of "Cajon.mdb"), which is named with its file's alias.
TEST(Esquema, LosFicherosNoCompartenNombresDeTabla)
{
    // The names on the left are only labels for the result; "<año>.mdb" stands for the yearly file
    // and is never opened.
    const std::pair<const char*, const Esquema::Tablas*> ficheros[] = {
        {"Ventas.mdb", &Esquema::Ventas_Actual()}, {"<año>.mdb", &Esquema::Ano_Actual()},
        {"Cajon.mdb", &Esquema::Cajon()},          {"NivelesP.mdb", &Esquema::NivelesP()},
        {"CPostal.mdb", &Esquema::CPostal()},      {"Aparatos.mdb", &Esquema::Aparatos()},
    };
    // Maps each table name, in lower case, to the labels of the files that hold it.
    QHash<QString, QStringList> duenos;
    for (const auto& [fichero, tablas] : ficheros) {
        // A set for each file, so a name is counted once per file, and in lower case because
        // SQLite does not distinguish case in table names.
        QSet<QString> propias;
        for (const Esquema::Tabla& t : *tablas)
            propias.insert(t.nombre.toLower());
        for (const QString& t : propias)
            duenos[t] << QString::fromUtf8(fichero);
    }
    QStringList compartidas;
    // A QHash has no fixed order, which does not matter while a single shared name is expected.
    // Within an entry the labels follow the order of ficheros.
    for (auto it = duenos.begin(); it != duenos.end(); ++it)
        if (it.value().size() > 1)
            compartidas << it.key() + u':' + it.value().join(u',');
    // "aperturas" is found in Ventas.mdb and then in Cajon.mdb, which gives this one text. Any
    // other shared name adds an entry and fails the comparison.
    EXPECT_EQ(compartidas, QStringList{"aperturas:Ventas.mdb,Cajon.mdb"});
}

// Every index stands on a table and columns of its file's layout, under a name of its own.
TEST(Esquema, IndicesSobreLaDisposicion)
{
    // Each index list is paired with the current layout of its own file, so indexes on columns
    // added later are valid as well.
    const struct {
        const char* fichero;
        const Indices& indices;
        const Tablas& tablas;
    } casos[] = {
        {"ano", Indices_Ano(), Ano_Actual()},         {"Ventas", Indices_Ventas(), Ventas_Actual()},
        {"Cajon", Indices_Cajon(), Cajon()},          {"NivelesP", Indices_NivelesP(), NivelesP()},
        {"CPostal", Indices_CPostal(), CPostal()},    {"Aparatos", Indices_Aparatos(), Aparatos()},
    };
    for (const auto& c : casos) {
        // Adds the file label to every failure inside this pass of the loop.
        SCOPED_TRACE(c.fichero);
        // An empty list would let the loop below pass without checking anything.
        EXPECT_FALSE(c.indices.isEmpty());
        // Starts empty for each file: names must be unique within one file, ignoring case, but may
        // repeat in another.
        QSet<QString> vistos;
        for (const Indice& i : c.indices) {
            EXPECT_FALSE(vistos.contains(i.nombre().toLower())) << i.nombre().toStdString();
            vistos.insert(i.nombre().toLower());
            // Either marker of tipo starts with '<', so this one check catches both a wrong table
            // and a wrong column.
            for (const QString& col : i.columnas)
                EXPECT_NE(tipo(c.tablas, i.tabla, col).front(), u'<') << i.nombre().toStdString();
        }
    }
    // The index name is made from the table and its column. IF NOT EXISTS allows the statement to
    // be run again on a file that already has the index.
    EXPECT_EQ(Sentencia_Indice(Indices_Ventas().at(0)),
              QStringLiteral("CREATE INDEX IF NOT EXISTS IX_Arts_CBarras ON Arts (CBarras)"));
    // Headers, lines and labour of every document type by number and series.
    for (const QString& tipo : Tipos_Documento())
        for (const QString& prefijo : {QStringLiteral("Gral"), QStringLiteral("Det"), QStringLiteral("Obra")})
            EXPECT_TRUE(std::any_of(Indices_Ano().begin(), Indices_Ano().end(), [&](const Indice& i) {
                // The whole column list must match in this order: an index on Serie and then
                // Numero, or one with a further column, does not count.
                return i.tabla == prefijo + tipo && i.columnas == QStringList{"Numero", "Serie"};
            })) << (prefijo + tipo).toStdString();
}
