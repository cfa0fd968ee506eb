/*
 * Runs an import from end to end against a temporary folder and reads back what it left in the
 * table. A test builds configuration lines, ties them to sheet columns, hands the result to the
 * importer with its rows, and then compares the table as joined text. The helpers share no open
 * connection: they meet through files in the one folder, and the database is opened again by its
 * path in each helper that needs it.
 */
#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

#include "common/fixtures.h"
#include "importer/Importacion.h"
#include "importer/Rorozuz.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "platform/spreadsheet.h"

// A data folder with "Tienda.mdb" holding the table Piezas, the configuration files the tests
// write and the workbooks they import.
class ImportacionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto db = platform::Database::create(m_datos.file(QStringLiteral("Tienda.mdb")));
        ASSERT_TRUE(db);
        // The CHECK on Precio makes the database itself refuse a negative price, which gives tests
        // a failure that comes from the insert and not from reading the sheet.
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Piezas (Codigo LONG, Nombre VARCHAR(50), Stock FLOAT, "
                                               "Activo INT, Alta VARCHAR(20), Precio FLOAT CHECK (Precio >= 0))")));
    }

    QString datos(const QString& nombre) const { return m_datos.file(nombre); }

    void ejecuta(const QString& sql, const QVariantList& valores = {})
    {
        auto db = platform::Database::open(datos(QStringLiteral("Tienda.mdb")));
        ASSERT_TRUE(db && db->execute(sql, valores)) << (db ? db->lastError().toStdString() : "");
    }

    // The rows of a query, each as its values joined by '|'.
    QStringList filas(const QString& sql)
    {
        auto db = platform::Database::open(datos(QStringLiteral("Tienda.mdb")));
        QStringList resultado;
        auto q = db->prepare(sql);
        while (q && q->next()) {
            QStringList valores;
            for (int c = 0; c < q->columnCount(); ++c)
                valores << (q->isNull(c) ? QStringLiteral("NULL") : q->text(c));
            resultado << valores.join(QLatin1Char('|'));
        }
        return resultado;
    }
    QStringList piezas() { return filas(QStringLiteral("SELECT Codigo, Nombre, Stock, Activo FROM Piezas ORDER BY rowid")); }

    // One field of the configuration file is six lines in this order, numbers written as text;
    // Lee_Configuracion reads them by position, so the order matters.
    static QStringList bloque(const char* campo, const char* titulo, int tipo, int sustituye, int clave, int requerido)
    {
        return {QString::fromUtf8(campo), QString::fromUtf8(titulo), QString::number(tipo), QString::number(sustituye),
                QString::number(clave), QString::number(requerido)};
    }
    // Six empty lines, as many as a bloque, close the list of fields; in lineasEjemplo the fixed
    // "Activo=1" comes after them.
    static QStringList fin() { return QStringList(6, QString()); }

    // Codigo numbered, Nombre the key text that must be filled, Stock a replacing number, and
    // "Activo=1"; Nombre from column 1, Stock from column 2.
    static QStringList lineasEjemplo()
    {
        return bloque("Codigo", "Código", 0, 0, 0, 0) + bloque("Nombre", "Nombre", 1, 0, 1, 1)
            + bloque("Stock", "Stock", 2, 1, 0, 0) + fin() + QStringList {QStringLiteral("Activo=1")};
    }

    // Goes through a real file, so the reader is exercised too. The pair {2, 1} becomes "2" and
    // "Col.1": field number first, then sheet column.
    Rorozuz::Configuracion configuracion(const QStringList& lineas, const std::vector<std::pair<int, int>>& columnas)
    {
        const QString ruta = datos(QStringLiteral("conf.txt"));
        EXPECT_TRUE(platform::writeLines(ruta, lineas));
        auto conf = Rorozuz::Lee_Configuracion(ruta);
        EXPECT_TRUE(conf.has_value());
        std::vector<std::pair<QString, QString>> correspondencias;
        for (const auto& [campo, columna] : columnas)
            correspondencias.emplace_back(QString::number(campo), QStringLiteral("Col.%1").arg(columna));
        Rorozuz::Prepara_Importacion(*conf, correspondencias);
        return *conf;
    }

    QString libro(const std::vector<platform::SheetRow>& filas, const QString& nombre = QStringLiteral("libro.xlsx"))
    {
        const QString ruta = datos(nombre);
        QString error;
        EXPECT_TRUE(platform::writeWorkbook(ruta, {QString(), filas, {}}, &error)) << error.toStdString();
        return ruta;
    }

    // The sheet goes to the default libro.xlsx, so the importer reads a saved workbook and not
    // rows in memory.
    Rorozuz::Resultado_Importacion importa(const Rorozuz::Configuracion& conf, const std::vector<platform::SheetRow>& hoja,
                                           const QString& tabla = QStringLiteral("Piezas"))
    {
        return Rorozuz::Importa_Datos(libro(hoja), datos(QStringLiteral("Tienda.mdb")), tabla, conf);
    }

    testing_support::TempDataFolder m_datos;
};
