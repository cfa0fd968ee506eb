#pragma once
// A new shop's till on its first day (14 May 2025, the first start's defaults, the euro with two
// decimals, the card's "Tarjeta" booked to "Caja", one customer), its articles saved as the
// article card saves them (no supplier reference), and what a day reads of its money.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "cash/dias_tienda_fixture.h"
#include "common/dia_leido.h"
#include "common/fixtures.h"
#include "foundation/globales.h"
#include "masters/Arts_Graba.h"
#include "masters/Series.h"
#include "platform/clock.h"
#include "platform/database.h"

class CajaTiendaNueva : public dias_tienda::DiasTiendaTest {
protected:
    inline static const QString& kCliente = dias_tienda::kCliente;

    void TearDown() override
    {
        Basico::Perfil_Actual.clear();
        Basico::Vendedor_Actual.clear();
        DiasTiendaTest::TearDown();
    }

    // An article saved by the card: its code, name, family and ticket price with 21 % VAT.
    static void articulo(const QString& codigo, const QString& concepto, const QString& pvp,
                         const QString& familia = QString())
    {
        Arts::Ficha ficha;
        ficha.codigo = codigo;
        ficha.concepto = concepto;
        ficha.familia = familia;
        ficha.actuales = QStringLiteral("10");
        ficha.precios.Selecciona_Nivel(1);
        ficha.precios.Pon_Nivel(1, QString::number(pvp.toDouble() / 1.21, 'f', 4), pvp);
        QString error;
        ASSERT_TRUE(Arts::alta(ficha, &error)) << error.toStdString();
    }

    // Rows of a table in a database of the data folder, columns joined by "|".
    QStringList filas(const QString& sql, const QString& base = QStringLiteral("2025.mdb")) const
    {
        QStringList r;
        auto db = platform::Database::open(m_carpeta.file(base));
        if (!db)
            return {QStringLiteral("sin ") + base};
        auto rs = db->openRecordset(sql);
        if (!rs)
            return {QStringLiteral("error")};
        while (!rs->eof()) {
            QStringList f;
            for (const QString& n : rs->fieldNames()) {
                const QVariant v = rs->value(n);
                f << (v.isNull() ? QStringLiteral("null")
                                 : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString());
            }
            r << f.join(u'|');
            rs->moveNext();
        }
        return r;
    }
    QString existencias(const QString& codigo) const
    {
        return filas(QStringLiteral("SELECT Existencias FROM Arts WHERE CBarras = '%1'").arg(codigo),
                     QStringLiteral("Ventas.mdb"))
            .value(0);
    }
    // What today reads of its money: "Ticket 1: 698 | Caja 698".
    static QStringList dia() { return testing_support::Dia_Leido(platform::Clock::today()); }
};
