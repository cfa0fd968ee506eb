#pragma once
#include "masters/arts_fixture.h"

// A data folder with "Ventas.mdb" at the current layout and a few helpers for the shops.
class TiendasTest : public ArtsTest {
protected:
    // Shops as (code, name, mark) rows, in that order.
    void tiendas(const QList<std::tuple<int, QString, int>>& filas)
    {
        auto db = abre();
        ASSERT_TRUE(db);
        for (const auto& [codigo, nombre, actual] : filas)
            ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Tiendas (Codigo, Nombre, TiendaAct) VALUES (?, ?, ?)"),
                                    {codigo, nombre, actual}));
    }
    QStringList tablaTiendas() { return filas(QStringLiteral("SELECT Codigo, Nombre, TiendaAct FROM Tiendas ORDER BY rowid")); }
};
