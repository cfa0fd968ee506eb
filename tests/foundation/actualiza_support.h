#pragma once
#include <QDir>
#include <QSet>
#include <QVariant>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <ostream>

#include "common/fixtures.h"
#include "foundation/bases.h"
#include "foundation/db_files.h"
#include "foundation/esquema.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/messages.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

// Tables of a database and their columns (sorted, joined by commas).
using Disposicion = std::map<std::string, std::string>;

// Compares table by table, so that a failure names the table.
inline void comparaDisposicion(const Disposicion& actual, const Disposicion& esperada)
{
    for (const auto& [tabla, columnas] : esperada) {
        const auto a = actual.find(tabla);
        EXPECT_EQ(a == actual.end() ? std::string("(falta)") : a->second, columnas) << tabla;
    }
    for (const auto& [tabla, columnas] : actual)
        EXPECT_TRUE(esperada.count(tabla)) << "tabla de más: " << tabla;
}

// A data folder for the start-up upgrade: the shipped "Blanco.mdb" and "Ventas.mdb", a few
// articles, suppliers, customers and one counter, and the taxes of "asat.ini" (10 % and 0 %).
class ActualizaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "Ventas.mdb" as older versions shipped it: its base tables only.
        dbfiles::createWhole(m_carpeta.file(QStringLiteral("Blanco.mdb")), QString(), {});
        dbfiles::createWhole(m_carpeta.file(QStringLiteral("Ventas.mdb")), QString(), [](platform::Database& db) {
            return Esquema::Crea_Tablas(db, Esquema::Ventas_Base());
        });
        ejecuta({"INSERT INTO Arts (cint, CBarras, Concepto, PVPMon1, PVPMon2) VALUES (1, 'A1', 'Café', 0.7, 0.7)",
                 "INSERT INTO Arts (cint, CBarras, Concepto, PVPMon1, PVPMon2) VALUES (2, 'A2', 'Té', 2.3, 2.3)",
                 "INSERT INTO Arts (cint, CBarras, Concepto) VALUES (3, 'A3', 'Agua')",
                 "INSERT INTO Arts (cint, CBarras, Concepto, PVPMon1, PVPMon2) VALUES (4, 'A4', 'Pan', 10, 10)",
                 "INSERT INTO Proveedores (Proveedor) VALUES ('PROV SL')",
                 "INSERT INTO Proveedores (Proveedor) VALUES ('Otro')",
                 "INSERT INTO Proveedores (Proveedor) VALUES ('Tercero')",
                 "INSERT INTO Clientes (Codigo, Nombre) VALUES ('C1', 'ANA')",
                 "INSERT INTO Clientes (Codigo, Nombre) VALUES ('C2', 'O''Brien')",
                 "INSERT INTO Contadores (Nombre_Form, Contador) VALUES ('Fact', 5)"});
        testing_support::writeFile(m_carpeta.file("asat.ini"), "IVA\r\n10\r\nR. Eq.\r\n0\r\n0\r\n");
    }
    void TearDown() override { platform::Clock::reset(); }

    std::unique_ptr<platform::Database> abre(const QString& nombre = QStringLiteral("Ventas.mdb"))
    {
        return platform::Database::open(m_carpeta.file(nombre));
    }
    void ejecuta(const QStringList& sentencias, const QString& nombre = QStringLiteral("Ventas.mdb"))
    {
        auto db = abre(nombre);
        ASSERT_TRUE(db) << nombre.toStdString();
        for (const QString& s : sentencias)
            ASSERT_TRUE(db->execute(s)) << s.toStdString() << ": " << db->lastError().toStdString();
    }
    // Every row of a query, values joined by '|' (Null as "null", reals in their shortest form).
    QStringList filas(const QString& consulta, const QString& nombre = QStringLiteral("Ventas.mdb"))
    {
        auto db = abre(nombre);
        if (!db)
            return {QStringLiteral("sin base")};
        auto rs = db->openRecordset(consulta);
        if (!rs)
            return {QStringLiteral("sin consulta: ") + db->lastError()};
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            QStringList valores;
            for (const QString& campo : rs->fieldNames())
                valores << texto(rs->value(campo));
            out << valores.join(u'|');
        }
        return out;
    }
    static QString texto(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return QStringLiteral("null");
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    }
    // The record of money taken notes in each yearly file what any program writes to its sale
    // headers (its table and index, made by the record's upgrade): not the file's own layout.
    static bool esNotaDelRegistro(const QString& nombre)
    {
        return nombre.startsWith(QLatin1String("Cobros_Tocados"), Qt::CaseInsensitive);
    }
    // Tables and their columns (sorted), to compare with the layout data.
    Disposicion disposicion(const QString& nombre)
    {
        Disposicion out;
        auto db = abre(nombre);
        for (const QString& t : db->tables())
            if (!esNotaDelRegistro(t))
                out[t.toStdString()] = columnas(db->columns(t));
        return out;
    }
    static Disposicion esperada(const Esquema::Tablas& tablas)
    {
        Disposicion out;
        for (const Esquema::Tabla& t : tablas)
            out[t.nombre.toStdString()] = columnas(t.nombresColumnas());
        return out;
    }
    static std::string columnas(QStringList c)
    {
        c.sort(Qt::CaseInsensitive);
        return c.join(u',').toStdString();
    }
    // Everything in the folder: its entries, and every table of every database with its
    // definition and rows.
    QStringList volcado()
    {
        QDir dir(m_carpeta.path());
        QStringList out = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QString& f : dir.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
            out << f + u':';
            out << filas(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"), f);
            auto db = abre(f);
            QStringList tablas = db->tables();
            tablas.sort();
            for (const QString& t : tablas)
                out << t + u':' << filas(QStringLiteral("SELECT * FROM ") + t, f);
        }
        return out;
    }
    // The names of the indexes a database holds, in lower case.
    QSet<QString> indices(const QString& nombre)
    {
        QSet<QString> out;
        for (const QString& n : filas(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"), nombre))
            if (!esNotaDelRegistro(n))
                out.insert(n.toLower());
        return out;
    }
    static QSet<QString> nombres(const Esquema::Indices& lista)
    {
        QSet<QString> out;
        for (const Esquema::Indice& i : lista)
            out.insert(i.nombre().toLower());
        return out;
    }
    // A yearly database made with the given tables.
    void creaAno(int ano, const Esquema::Tablas& tablas)
    {
        auto db = platform::Database::create(m_carpeta.file(Basico::Nombre_Base_Ano(ano)));
        ASSERT_TRUE(db);
        ASSERT_TRUE(Esquema::Crea_Tablas(*db, tablas)) << db->lastError().toStdString();
    }
    void hoy(const QDate& dia) { platform::Clock::set(QDateTime(dia, QTime(9, 0))); }

    testing_support::TempDataFolder m_carpeta;
    platform::MessageScript m_mensajes;
};
