// The import tool into the program's article tables: costs and prices are never below 0, as in
// the article import, and codes are held to their column.
#include "masters/arts_fixture.h"

#include "importer/Importacion.h"
#include "importer/Rorozuz.h"
#include "platform/messages.h"
#include "platform/spreadsheet.h"

class ImportacionArticulosTest : public ArtsTest {
protected:
    // The code (key, required) from column 1, the cost from column 2 and the sale price from
    // column 3, both replacing what is stored (`sustituye` 1) or added to it (0).
    Rorozuz::Configuracion configuracion(int sustituye)
    {
        const auto bloque = [](const char* campo, const char* titulo, int tipo, int sustituye, int clave, int requerido) {
            return QStringList {QString::fromUtf8(campo), QString::fromUtf8(titulo), QString::number(tipo),
                                QString::number(sustituye), QString::number(clave), QString::number(requerido)};
        };
        const QString ruta = m_carpeta.file(QStringLiteral("conf_articulos.txt"));
        EXPECT_TRUE(platform::writeLines(ruta, bloque("CBarras", "Código", 1, 0, 1, 1) + bloque("PUCMon1", "Coste", 2, sustituye, 0, 0)
                                                   + bloque("PVPMon1", "Precio", 2, sustituye, 0, 0)));
        auto conf = Rorozuz::Lee_Configuracion(ruta);
        EXPECT_TRUE(conf.has_value());
        Rorozuz::Prepara_Importacion(*conf, {{QStringLiteral("1"), QStringLiteral("Col.1")},
                                             {QStringLiteral("2"), QStringLiteral("Col.2")},
                                             {QStringLiteral("3"), QStringLiteral("Col.3")}});
        return *conf;
    }
    Rorozuz::Resultado_Importacion importa(const Rorozuz::Configuracion& conf, const std::vector<platform::SheetRow>& hoja,
                                           const QString& tabla)
    {
        const QString libro = m_carpeta.file(QStringLiteral("articulos.xlsx"));
        EXPECT_TRUE(platform::writeWorkbook(libro, {QString(), hoja, {}}));
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        return Rorozuz::Importa_Datos(libro, m_carpeta.file(QStringLiteral("Ventas.mdb")), tabla, conf);
    }
};

TEST_F(ImportacionArticulosTest, CostsAndPricesNeverBelowZero)
{
    for (const QString tabla : {QStringLiteral("Arts"), QStringLiteral("ArtsExt")}) {
        SCOPED_TRACE(tabla.toStdString());
        const QString resumen = QStringLiteral("SELECT CBarras, PUCMon1, PVPMon1 FROM %1 ORDER BY rowid").arg(tabla);
        const auto sustituye = configuracion(1);

        // A negative cell imports nothing.
        auto r = importa(sustituye, {{QStringLiteral("A"), 12.5, 16.25}, {QStringLiteral("B"), -12.5, 3},
                                     {QStringLiteral("C"), 1, -16.25}, {QString(31, u'c'), 1, 2}},
                         tabla);
        EXPECT_FALSE(r.Hecha);
        EXPECT_EQ(r.Errores, (QStringList {
                                 "El registro 2 no fue importado: la celda de la columna 2 (campo Coste) tiene un coste "
                                 "negativo (-12,5).",
                                 "El registro 3 no fue importado: la celda de la columna 3 (campo Precio) tiene un precio "
                                 "negativo (-16,25).",
                                 "El registro 4 no fue importado: la celda de la columna 1 (campo Código) tiene un texto de "
                                 "31 caracteres y el campo admite 30.",
                             }));
        EXPECT_EQ(filas(resumen), QStringList());
        r = importa(sustituye, {{QStringLiteral("A"), 12.5, 16.25}, {QStringLiteral("B"), 0, 0}}, tabla);
        EXPECT_TRUE(r.Hecha);
        EXPECT_EQ(filas(resumen), (QStringList {"A|12.5|16.25", "B|0|0"}));

        // Added to what is stored: a row that would leave a price below 0 is left out alone.
        const auto suma = configuracion(0);
        r = importa(suma, {{QStringLiteral("A"), -2, -20}, {QStringLiteral("B"), 1, 2}}, tabla);
        EXPECT_TRUE(r.Hecha);
        EXPECT_EQ(r.Errores, QStringList {"El registro 1 no fue importado: el precio (campo Precio) quedaría en -3,75, fuera "
                                          "de 0 a 999.999,99"});
        EXPECT_EQ(filas(resumen), (QStringList {"A|12.5|16.25", "B|1|2"}));
        r = importa(suma, {{QStringLiteral("A"), -2, -1}}, tabla);
        EXPECT_TRUE(r.Hecha);
        EXPECT_TRUE(r.Errores.isEmpty()) << r.Errores.join(u'\n').toStdString();
        EXPECT_EQ(filas(resumen), (QStringList {"A|10.5|15.25", "B|1|2"}));
    }
}
