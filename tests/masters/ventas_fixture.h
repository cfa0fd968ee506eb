#pragma once
#include <QVariant>
#include <gtest/gtest.h>

#include <QDir>

#include "common/fixtures.h"
#include "foundation/online.h"
#include "platform/files.h"
#include "platform/database.h"

// A test with its own data folder holding a "Ventas.mdb" with the tables it needs.
class VentasTest : public ::testing::Test {
protected:
    // The tables of this area as the shipped database and the upgrade leave them.
    static constexpr const char* kContadores = "CREATE TABLE Contadores (Nombre_Form VARCHAR(50), Contador LONG, Serie VARCHAR(30))";
    static constexpr const char* kSeries = "CREATE TABLE Series(Serie VARCHAR(30), Defecto INT, Imprimir INT)";
    static constexpr const char* kTasas = "CREATE TABLE Tasas_Imp(Tasa1 SINGLE, Tasa2 SINGLE, PVentas INT, PCompras INT)";
    static constexpr const char* kNombres = "CREATE TABLE Nombres_Imp(Nombre VARCHAR(30), Indice INT)";
    static constexpr const char* kImpuestos =
        "CREATE TABLE Impuestos(Serie VARCHAR(30), nomImp1 VARCHAR(50), Tipo1 SINGLE, nomImp2 VARCHAR(50), "
        "Tipo2 SINGLE, Retencion SINGLE, Tipo1C SINGLE, Tipo2C SINGLE, NombreRet VARCHAR(50))";

    // Creates "Ventas.mdb" (or another database of the folder) and runs statements on it.
    void crea(const QStringList& sentencias, const QString& nombre = QStringLiteral("Ventas.mdb"))
    {
        auto db = platform::Database::create(m_carpeta.file(nombre));
        ASSERT_TRUE(db);
        for (const QString& s : sentencias)
            ASSERT_TRUE(db->execute(s)) << s.toStdString() << ": " << db->lastError().toStdString();
    }
    // Runs statements on an existing database of the folder.
    void ejecuta(const QStringList& sentencias, const QString& nombre = QStringLiteral("Ventas.mdb"))
    {
        auto db = abre(nombre);
        ASSERT_TRUE(db);
        for (const QString& s : sentencias)
            ASSERT_TRUE(db->execute(s)) << s.toStdString() << ": " << db->lastError().toStdString();
    }
    std::unique_ptr<platform::Database> abre(const QString& nombre = QStringLiteral("Ventas.mdb"))
    {
        return platform::Database::open(m_carpeta.file(nombre));
    }
    // Every row of a query, each row's values joined by '|' (Null as "null", reals in their
    // shortest form).
    QStringList filas(const QString& consulta, const QString& nombre = QStringLiteral("Ventas.mdb"))
    {
        QStringList resultado;
        auto db = abre(nombre);
        if (!db)
            return {QStringLiteral("sin base")};
        auto rs = db->openRecordset(consulta);
        if (!rs)
            return {QStringLiteral("sin consulta")};
        for (; !rs->eof(); rs->moveNext()) {
            QStringList valores;
            for (const QString& campo : rs->fieldNames()) {
                const QVariant v = rs->value(campo);
                if (!v.isValid() || v.isNull())
                    valores << QStringLiteral("null");
                else if (v.typeId() == QMetaType::Double)
                    valores << QString::number(v.toDouble(), 'g', 15);
                else
                    valores << v.toString();
            }
            resultado << valores.join(u'|');
        }
        return resultado;
    }
    void escribe(const QString& nombre, const QByteArray& contenido)
    {
        testing_support::writeFile(m_carpeta.file(nombre), contenido);
    }

    // Switches the change files on (the sender program in the program folder, its outbox in the data folder).
    void activaOnline()
    {
        ASSERT_TRUE(QDir(m_carpeta.path()).mkpath(QStringLiteral("online/enviar")));
        testing_support::writeFile(m_programas.file(QStringLiteral("online.exe")));
    }
    // The change files written, in order: table, condition and kind of each ("Series||[Delete]").
    QStringList registrosOnline()
    {
        mdOnline::Procesa_Pendientes_Online(true);
        QStringList registros;
        const QDir enviar(m_carpeta.file(QStringLiteral("online/enviar")));
        for (const QString& nombre : enviar.entryList(QDir::Files, QDir::Name)) {
            const QStringList l = platform::readLines(enviar.filePath(nombre)).value_or(QStringList());
            registros << (l.size() >= 4 ? QStringList{l[1], l[2], l[3]}.join(u'|') : l.join(u' '));
        }
        return registros;
    }

    testing_support::TempDataFolder m_carpeta;
    testing_support::TempProgramFolder m_programas;
};
