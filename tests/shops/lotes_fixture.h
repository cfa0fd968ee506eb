#pragma once
#include "tiendas_fixture.h"

#include "common/golden.h"

// Today is 15 May 2026; year files are made on demand at the current layout.
class LotesTest : public TiendasTest {
protected:
    // A year file (made when missing).
    void ano(int a)
    {
        const QString nombre = QStringLiteral("%1.mdb").arg(a);
        if (abre(nombre))
            return;
        auto db = platform::Database::create(m_carpeta.file(nombre));
        ASSERT_TRUE(db);
        ASSERT_TRUE(Esquema::Crea_Tablas(*db, Esquema::Ano_Actual())) << db->lastError().toStdString();
    }
    // A line of `tipo` in year `a`: number, series, code, quantity text and lot text.
    void linea(int a, const char* tipo, int numero, const char* serie, const char* codigo, const char* cantidad,
               const QVariant& lote)
    {
        ano(a);
        auto db = abre(QStringLiteral("%1.mdb").arg(a));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Det%1 (Numero, Serie, CBarras, Cantidad, NSerie) VALUES (?, ?, ?, ?, ?)")
                                    .arg(QLatin1String(tipo)),
                                {numero, QString::fromUtf8(serie), QString::fromUtf8(codigo), QString::fromUtf8(cantidad), lote}))
            << db->lastError().toStdString();
    }
    // A header of `tipo` in year `a`, passed on when `envio` is not empty.
    void cabecera(int a, const char* tipo, int numero, const char* serie, const QDate& fecha, const char* envio = "")
    {
        ano(a);
        auto db = abre(QStringLiteral("%1.mdb").arg(a));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Envio) VALUES (?, ?, ?, ?)")
                                    .arg(QLatin1String(tipo)),
                                {numero, QString::fromUtf8(serie), fecha, *envio ? QVariant(QString::fromUtf8(envio)) : QVariant()}))
            << db->lastError().toStdString();
    }

    testing_support::FixedClock m_reloj {QDateTime(QDate(2026, 5, 15), QTime(10, 0))};
};
