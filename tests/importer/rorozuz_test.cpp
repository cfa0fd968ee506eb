/*
 * Exercises the part of the importer that works without windows: reading the configuration and
 * menu files, keeping the lists of fields and columns, and checking names before a run. Text files
 * are written into the fixture's data folder and read back through the Rorozuz functions, or a
 * configuration is built in memory with the fixture's helpers. Most checks are tables of cases,
 * with SCOPED_TRACE naming the case that failed. Where a function speaks to the user, a
 * MessageScript stands in for the message boxes and has to be created before the call.
 */
#include "importer_fixture.h"

#include <QDir>

#include "platform/messages.h"

using Rorozuz::Campo_Importacion;

namespace {

// Joins the six members of each field into one string, so a single list comparison covers them all
// and a failure shows the whole field. The four numbers come out as Tipo, Sustituye, Clave and
// Requerido, the same order in which bloque takes them.
QStringList textos(const std::vector<Campo_Importacion>& campos)
{
    QStringList t;
    for (const Campo_Importacion& c : campos)
        t << QStringLiteral("%1/%2/%3/%4/%5/%6")
                 .arg(c.Nombre_Campo, c.Titulo)
                 .arg(c.Tipo)
                 .arg(c.Sustituye)
                 .arg(c.Clave)
                 .arg(c.Requerido);
    return t;
}

} // namespace

TEST_F(ImportacionTest, ConfigurationFileBlocksAndFixedLines)
{
    // Expected fields are written in the form textos gives. In the case of the numbers, "2.5"
    // gives 2 and "3.5" gives 4 because halves go to the even neighbour, "abc" gives 0 and "1e0"
    // gives 1. The caption keeps its spaces there; only the numbers are trimmed.
    const struct {
        const char* caso;
        QStringList lineas;
        QStringList campos;
        QStringList fijos;
    } casos[] = {
        {"the ending block takes six lines; every later line is a fixed line, empty ones too",
         bloque("Nombre", "Nombre", 1, 0, 1, 1) + fin() + QStringList {"Activo=1", "", "sin igual"},
         {"Nombre/Nombre/1/0/1/1"}, {"Activo=1", "", "sin igual"}},
        {"the end of the file after a block ends the list, no fixed lines",
         bloque("Codigo", "Código", 0, 0, 0, 0) + bloque("Stock", "Stock", 2, 1, 0, 0), {"Codigo/Código/0/0/0/0", "Stock/Stock/2/1/0/0"}, {}},
        {"a last block cut short is left out", bloque("Nombre", "Nombre", 1, 0, 1, 1) + QStringList {"Stock", "Stock", "2"},
         {"Nombre/Nombre/1/0/1/1"}, {}},
        {"numbers trimmed, leading number, halves to even, words 0",
         QStringList {"Precio", " Precio ", " 2.5 ", "3.5", "abc", "1e0"} + fin(), {"Precio/ Precio /2/4/0/1"}, {}},
        {"an ending block cut short by the end of the file", bloque("Nombre", "N", 1, 0, 0, 0) + QStringList {"", ""},
         {"Nombre/N/1/0/0/0"}, {}},
        {"an empty file", {}, {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case writes conf.txt anew, so nothing of the case before may show up in the lists.
        ASSERT_TRUE(platform::writeLines(datos(QStringLiteral("conf.txt")), c.lineas));
        const auto conf = Rorozuz::Lee_Configuracion(datos(QStringLiteral("conf.txt")));
        // An assertion that stops the test, because the optional is dereferenced right after.
        ASSERT_TRUE(conf.has_value());
        EXPECT_EQ(textos(conf->Campos), c.campos);
        EXPECT_EQ(conf->Fijos, c.fijos);
    }
    // A missing file gives no value at all, unlike the empty file above, which gives a
    // configuration with two empty lists.
    EXPECT_FALSE(Rorozuz::Lee_Configuracion(datos(QStringLiteral("no_existe.txt"))).has_value());
}

TEST_F(ImportacionTest, MenuFileEntriesAndButtonPlaces)
{
    // Has to come before the file is written: with no menu file there is no value to return.
    EXPECT_FALSE(Rorozuz::Lee_Menu().has_value());
    // An entry is four lines: caption, database, table and configuration file. These ten lines
    // make two entries, and the two left over are dropped.
    ASSERT_TRUE(platform::writeLines(Rorozuz::Fichero_Menu(), {" Piezas ", "Tienda.mdb", "Piezas", "conf.txt", "Clientes",
                                                               "Tienda.mdb", "Clientes", "clientes.txt", "Cortada", "x.mdb"}));
    const auto menu = Rorozuz::Lee_Menu();
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->size(), 2u);   // the third entry has two lines of four
    // The caption is kept as written, spaces included.
    EXPECT_EQ((*menu)[0].Titulo, QStringLiteral(" Piezas "));
    EXPECT_EQ((*menu)[1].Configuracion, QStringLiteral("clientes.txt"));
    // Each button lies 915 below the one before, 1035 - 120. The menu's height grows by the same
    // step: 420 with no entries and 420 + 2 * 915 = 2250 with two.
    EXPECT_EQ(Rorozuz::Top_Boton(1), 120);
    EXPECT_EQ(Rorozuz::Top_Boton(2), 1035);
    EXPECT_EQ(Rorozuz::Alto_Menu(2), 2250);
    EXPECT_EQ(Rorozuz::Alto_Menu(0), 420);
}

TEST_F(ImportacionTest, FieldAndColumnLists)
{
    // Codigo has type 0 and is the numbered field. The last number decides the mark: 1 and 3 give
    // the caption a "(*)", 0 and 2 do not. Alta carries the caption Nombre on purpose, to have the
    // same caption twice.
    const auto conf = configuracion(bloque("Codigo", "Código", 0, 0, 0, 0) + bloque("Nombre", "Nombre", 1, 0, 1, 1)
                                        + bloque("Stock", "Stock", 2, 1, 0, 3) + bloque("Alta", "Nombre", 1, 0, 0, 0)
                                        + bloque("Precio", "Precio", 2, 1, 0, 2),
                                    {});
    const QStringList campos = Rorozuz::Lista_Campos(conf);
    EXPECT_EQ(campos, (QStringList {"Nombre(*)", "Stock(*)", "Nombre", "Precio"}));   // no numbered field
    // The index counts from 1 over the whole configuration, numbered field included, so Nombre is
    // 2 although it comes first in the list above. The mark is ignored in the search, upper and
    // lower case are not, and -1 means not found.
    EXPECT_EQ(Rorozuz::Devuelve_Indice_Campo(conf, QStringLiteral("Nombre(*)")), 2);
    EXPECT_EQ(Rorozuz::Devuelve_Indice_Campo(conf, QStringLiteral("Nombre")), 2);   // same caption: the first
    EXPECT_EQ(Rorozuz::Devuelve_Indice_Campo(conf, QStringLiteral("nombre")), -1);
    EXPECT_EQ(Rorozuz::Lista_Columnas().first(), QStringLiteral("Col.1"));
    EXPECT_EQ(Rorozuz::Lista_Columnas().size(), 10);

    // The place where a column goes back into a sorted list, with -1 for the end. As text "Col.10"
    // comes before "Col.2", since "1" sorts before "2", hence place 0 in the first case.
    const struct {
        QStringList lista;
        const char* columna;
        int posicion;
    } columnas[] = {
        {{"Col.2", "Col.3"}, "Col.10", 0},   // compared as text
        {{"Col.1", "Col.10"}, "Col.3", -1},
        {{"Col.1", "Col.3"}, "Col.2", 1},
        {{}, "Col.4", -1},
    };
    for (const auto& c : columnas) {
        SCOPED_TRACE(c.columna);
        EXPECT_EQ(Rorozuz::Posicion_Columna(c.lista, QString::fromUtf8(c.columna)), c.posicion);
    }
    // Fields go back in the order of the configuration, not of their captions. Stock is number 3,
    // so it fits between Nombre (2) and Precio (5) at place 1; Precio itself comes after all those
    // listed and gets -1.
    const struct {
        QStringList lista;
        int numero;
        int posicion;
    } devueltos[] = {
        {{"Stock(*)", "Precio"}, 2, 0},   // the first field goes back to the top
        {{"Nombre(*)", "Precio"}, 3, 1},
        {{"Nombre(*)", "Stock(*)"}, 5, -1},
    };
    for (const auto& d : devueltos) {
        SCOPED_TRACE(d.numero);
        EXPECT_EQ(Rorozuz::Posicion_Campo(conf, d.lista, d.numero), d.posicion);
    }

    QStringList lista {"a", "b", "c"};
    Rorozuz::Quita_Elemento_Lista(lista, 1);
    EXPECT_EQ(lista, (QStringList {"a", "c"}));
    Rorozuz::Inserta_Elemento_Lista(lista, QStringLiteral("x"), 0);
    // Takes the -1 of the two place functions as "add at the end", so their result can be passed
    // on unchanged.
    Rorozuz::Inserta_Elemento_Lista(lista, QStringLiteral("z"), -1);
    EXPECT_EQ(lista, (QStringList {"x", "a", "c", "z"}));

    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    // The list holds the captions still unmatched. The check stops at the first one marked "(*)",
    // here Stock(*), so Nombre(*) gets no message of its own.
    EXPECT_FALSE(Rorozuz::Comprueba_Correspondencias({"Precio", "Stock(*)", "Nombre(*)"}));
    EXPECT_TRUE(Rorozuz::Comprueba_Correspondencias({"Precio"}));
    // Counted after both calls: the accepted list must not have added a message.
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Es preciso fijar la correspondencia de Stock(*)"));
    EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::Exclamation);
}

TEST_F(ImportacionTest, NamesAreCheckedBeforeAnythingRuns)
{
    ASSERT_TRUE(platform::writeLines(datos(QStringLiteral("conf.txt")), lineasEjemplo()));
    // Color is no field of Piezas, which makes this file readable but unfit for the table.
    ASSERT_TRUE(platform::writeLines(datos(QStringLiteral("falta.txt")),
                                     bloque("Nombre", "Nombre", 1, 0, 1, 1) + bloque("Color", "Color", 1, 0, 0, 0)));
    ASSERT_TRUE(QDir().mkdir(datos(QStringLiteral("carpeta.txt"))));
    // The unknown name sits in a fixed line this time. Its spaces are trimmed, as the message
    // expected below says "Baja".
    ASSERT_TRUE(platform::writeLines(datos(QStringLiteral("fijo.txt")),
                                     bloque("Nombre", "Nombre", 1, 0, 1, 1) + fin() + QStringList {" Baja = 1"}));
    // Each refused case has one thing wrong and the rest right, so the message can only come from
    // that check.
    const struct {
        const char* base;
        const char* tabla;
        const char* conf;
        const char* mensaje;   // nullptr: accepted
    } casos[] = {
        {"Tienda.mdb", "piezas", "conf.txt", nullptr},
        {"../Tienda.mdb", "Piezas", "conf.txt",
         "La base de datos \"../Tienda.mdb\" ha de ser un fichero de la carpeta de datos, sin carpeta."},
        {"C:\\Tienda.mdb", "Piezas", "conf.txt",
         "La base de datos \"C:\\Tienda.mdb\" ha de ser un fichero de la carpeta de datos, sin carpeta."},
        {"Tienda.mdb", "Piezas", "/etc/conf.txt",
         "El fichero de configuración \"/etc/conf.txt\" ha de ser un fichero de la carpeta de datos, sin carpeta."},
        {"Tienda.mdb", "Piezas", "nada.txt", "No existe el fichero de configuración nada.txt en la carpeta de datos."},
        {"Tienda.mdb", "Piezas", "carpeta.txt", "No se puede leer el fichero de configuración carpeta.txt."},
        {"Tienda.mdb", "Mesas", "conf.txt", "La tabla Mesas no existe en la base de datos Tienda.mdb."},
        {"Tienda.mdb", "Piezas", "falta.txt",
         "El campo Color no existe en la tabla Piezas de la base de datos Tienda.mdb. No se importará nada."},
        {"Tienda.mdb", "Piezas", "fijo.txt",
         "El campo Baja no existe en la tabla Piezas de la base de datos Tienda.mdb. No se importará nada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.base + std::string(" ") + c.conf);
        // A new script for each case, so that its texts are those of this call alone.
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        const auto destino = Rorozuz::Comprueba_Nombres(QString::fromUtf8(c.base), QString::fromUtf8(c.tabla),
                                                        QString::fromUtf8(c.conf));
        if (!c.mensaje) {
            ASSERT_TRUE(destino.has_value());
            // The first case asks for "piezas" and gets "Piezas" back: the name is found whatever
            // its case and returned as the database spells it.
            EXPECT_EQ(destino->Tabla, QStringLiteral("Piezas"));
            EXPECT_EQ(destino->Ruta_Base, datos(QStringLiteral("Tienda.mdb")));
            EXPECT_TRUE(mensajes.texts().isEmpty());
        } else {
            EXPECT_FALSE(destino.has_value());
            QStringList dichos {QString::fromUtf8(c.mensaje)};
            // A folder under the file's name is there but cannot be read: the reading names it first.
            if (QString::fromUtf8(c.conf) == QLatin1String("carpeta.txt"))
                dichos.prepend(QStringLiteral("El fichero %1 es una carpeta, no un fichero: se trata como un fichero dañado "
                                              "y no se lee. Bórrelo o sustitúyalo por el fichero correcto.")
                                   .arg(datos(QStringLiteral("carpeta.txt"))));
            EXPECT_EQ(mensajes.texts(), dichos);
        }
    }
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    EXPECT_FALSE(Rorozuz::Comprueba_Nombres(QStringLiteral("Otra.mdb"), QStringLiteral("Piezas"), QStringLiteral("conf.txt")));
    ASSERT_EQ(mensajes.texts().size(), 1);
    // Only the start is compared; what follows the colon is the reason the database could not be
    // opened.
    EXPECT_TRUE(mensajes.texts()[0].startsWith(QStringLiteral("No se puede abrir la base de datos Otra.mdb: ")));
}
