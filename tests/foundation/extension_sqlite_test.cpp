#include <gtest/gtest.h>

#include <QProcess>

#include "common/fixtures.h"
#include "foundation/actualiza.h"
#include "foundation/bases.h"
#include "platform/database.h"

namespace {

struct SalidaShellSqlite {
    int codigo = -1;
    QString texto;    // what the shell printed
    QString errores;
};

// The SQL given to the sqlite3 shell on the file, with the program's extension loaded or not.
SalidaShellSqlite ejecutaShellSqlite(const QString& fichero, const QString& sql, bool conExtension)
{
    QStringList args;
    if (conExtension)
        args << QStringLiteral("-cmd") << QStringLiteral(".load %1/vendaro").arg(QCoreApplication::applicationDirPath());
    args << fichero;
    QProcess p;
    p.start(QStringLiteral("sqlite3"), args);
    SalidaShellSqlite s;
    if (!p.waitForStarted(10000)) {
        s.errores = QStringLiteral("no se pudo arrancar sqlite3 (scripts/setup.sh lo instala)");
        return s;
    }
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(30000);
    s.codigo = p.exitCode();
    s.texto = QString::fromUtf8(p.readAllStandardOutput());
    s.errores = QString::fromUtf8(p.readAllStandardError());
    return s;
}

} // namespace

// A fresh "Ventas.mdb" opens in the standard sqlite3 shell with the program's extension: a row is
// found by a text column in Spanish order, and rows are written through an indexed column, in a
// way the program then reads as its own. Without the extension the shell cannot read the table.
TEST(ExtensionSQLite, ElShellAbreVentasConLaExtension)
{
    testing_support::TempDataFolder carpeta;
    Basico::Prepara_Instalacion();
    Principal::Crea_Indices();
    const QString ventas = carpeta.file(QStringLiteral("Ventas.mdb"));
    {
        auto db = platform::Database::open(ventas);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Arts (cint, CBarras, Concepto, Existencias) VALUES "
                                               "(1, '8412345000017', 'Álbum de fotos', 5), (2, 'A2', 'Ñandú', 1)")));
    }

    const SalidaShellSqlite s = ejecutaShellSqlite(ventas, QStringLiteral(
        "SELECT cint FROM Arts WHERE Concepto = 'ALBUM DE FOTOS';\n"
        "SELECT cint FROM Arts WHERE Concepto LIKE 'ñan*';\n"
        "UPDATE Arts SET Existencias = Existencias - 2 WHERE CBarras = '8412345000017';\n"
        "INSERT INTO Arts (cint, CBarras, Concepto, Existencias) VALUES (3, 'b3', 'Cañón', 7);\n"
        "EXPLAIN QUERY PLAN SELECT * FROM Arts WHERE CBarras = 'B3';\n"), true);
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    const QStringList lineas = s.texto.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lineas.size(), 3) << s.texto.toStdString();
    EXPECT_EQ(lineas[0], QStringLiteral("1"));
    EXPECT_EQ(lineas[1], QStringLiteral("2"));
    EXPECT_TRUE(lineas.mid(2).join(u' ').contains(QStringLiteral("USING INDEX IX_Arts_CBarras"))) << s.texto.toStdString();

    auto db = platform::Database::open(ventas);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Existencias FROM Arts WHERE CBarras = ?"), {QStringLiteral("8412345000017")})
                  .toDouble(),
              3);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT cint FROM Arts WHERE CBarras = ?"), {QStringLiteral("B3")}).toInt(), 3);
    EXPECT_TRUE(db->checkIntegrity()) << db->lastError().toStdString();

    const SalidaShellSqlite sin = ejecutaShellSqlite(ventas, QStringLiteral("SELECT cint FROM Arts WHERE Concepto = 'x';\n"), false);
    EXPECT_NE(sin.codigo, 0);
    EXPECT_TRUE(sin.errores.contains(QStringLiteral("NOCASE_ES"))) << sin.errores.toStdString();
}
