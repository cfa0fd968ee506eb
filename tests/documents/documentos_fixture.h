#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantList>
#include <utility>
#include <vector>

#include "common/fixtures.h"
#include "documents/Universal.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "masters/Clientes_datos.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"

// A data folder with "Ventas.mdb" as a new installation has it and the yearly files a test asks
// for; the editor's state starts afresh.
class DocumentosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Basico::Prepara_Instalacion());
        Universal::Estado() = Universal::Estado_Editor();
        Basico::Perfil_Actual.clear();
        Basico::Moneda_Activa = QStringLiteral("1");
    }
    void TearDown() override { Basico::Perfil_Actual.clear(); }

    void ano(int a) { ASSERT_NE(Basico::Crea_Base_Ano(a), Basico::Resultado_Creacion::Fallida); }
    std::unique_ptr<platform::Database> abre(const QString& nombre)
    {
        return platform::Database::open(m_carpeta.file(nombre));
    }
    void ejecuta(const QString& base, const QString& sql, const QVariantList& params = {})
    {
        auto db = abre(base);
        ASSERT_TRUE(db) << base.toStdString();
        ASSERT_TRUE(db->execute(sql, params)) << sql.toStdString() << ": " << db->lastError().toStdString();
    }
    void ventas(const QString& sql, const QVariantList& params = {}) { ejecuta(QStringLiteral("Ventas.mdb"), sql, params); }
    // A header row of a yearly file.
    void cabecera(int a, const QString& tipo, qint32 numero, const QString& serie, const QString& envio = QString())
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Envio) VALUES (?, ?, ?)").arg(tipo),
                {numero, serie, envio.isNull() ? QVariant() : QVariant(envio)});
    }
    // A customer saved by its card under the next code, with those other values (a sale left
    // owed needs one).
    static void cliente(const QString& nombre, const std::vector<std::pair<QString, QVariant>>& valores = {})
    {
        Clientes::Cliente c;
        c.pon(QStringLiteral("Codigo"), Clientes::Siguiente_Codigo());
        c.pon(QStringLiteral("Nombre"), nombre);
        for (const auto& [columna, valor] : valores)
            c.pon(columna, valor);
        const auto fallo = Clientes::Graba_Cliente(c, QString());
        ASSERT_FALSE(fallo) << fallo->mensaje.toStdString();
    }
    QString leeUno(const QString& base, const QString& sql, const QVariantList& params = {})
    {
        auto db = abre(base);
        if (!db)
            return QStringLiteral("sin base");
        const QVariant v = db->scalar(sql, params);
        return v.isValid() ? v.toString() : QStringLiteral("null");
    }

    testing_support::TempDataFolder m_carpeta;
};
