#pragma once
#include "ventas_fixture.h"

#include <ostream>

#include "common/golden.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"

inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

// A data folder with "Ventas.mdb" and "NivelesP.mdb" at the current layout, and the currency
// settings with two decimals for article prices (currency 1 active).
class ArtsTest : public VentasTest {
protected:
    void SetUp() override
    {
        {
            auto db = platform::Database::create(m_carpeta.file(QStringLiteral("Ventas.mdb")));
            ASSERT_TRUE(db);
            ASSERT_TRUE(Esquema::Crea_Tablas(*db, Esquema::Ventas_Actual())) << db->lastError().toStdString();
        }
        {
            auto db = platform::Database::create(m_carpeta.file(QStringLiteral("NivelesP.mdb")));
            ASSERT_TRUE(db);
            ASSERT_TRUE(Esquema::Crea_Tablas(*db, Esquema::NivelesP()));
        }
        monedas(2);
        m_moneda = Basico::Moneda_Activa;
        Basico::Moneda_Activa = QStringLiteral("1");
    }
    void TearDown() override { Basico::Moneda_Activa = m_moneda; }

    // "money.jpg" with that many decimals for the article prices of both currencies.
    void monedas(int decimales)
    {
        const QByteArray d = QByteArray::number(decimales);
        escribe(QStringLiteral("money.jpg"),
                "Euro\r\nEuro\r\n 1 \r\n 1 \r\n" + d + "\r\n" + d + "\r\n2\r\n2\r\nE\r\nE\r\n");
    }
    // "NPrecios.ini": the number of levels and the default level.
    void niveles(int cuantos, int defecto = 1)
    {
        escribe(QStringLiteral("NPrecios.ini"), QByteArray::number(cuantos) + "\r\n" + QByteArray::number(defecto) + "\r\n");
    }
    // An article row with the columns given (names and values), in `tabla` ("ArtsExt" for the
    // second catalogue).
    void articulo(const QVariantMap& columnas, const QString& tabla = QStringLiteral("Arts"))
    {
        auto db = abre();
        ASSERT_TRUE(db);
        QStringList nombres, marcas;
        QVariantList valores;
        for (auto it = columnas.begin(); it != columnas.end(); ++it) {
            nombres << it.key();
            marcas << QStringLiteral("?");
            valores << it.value();
        }
        ASSERT_TRUE(db->execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, nombres.join(u','), marcas.join(u',')), valores))
            << db->lastError().toStdString();
    }

    QString m_moneda;
};
