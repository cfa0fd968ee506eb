/*
 * Prepares what the line and price tests read. SetUp adds its files to the folder the base class
 * sets up, so the base call comes first, and articulo turns a short struct into one row of Arts,
 * with unset stock values stored as NULL.
 */
#pragma once
#include "documentos_fixture.h"

#include "foundation/esquema.h"

// The documents' data folder with the currency file (currency 1: two decimals; currency 2: none)
// and "NivelesP.mdb", and a way to add articles.
class LineasTest : public DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        testing_support::writeFile(m_carpeta.file("money.jpg"),
                                   "Euro\r\nPeseta\r\n 2 \r\n 166.386 \r\n2\r\n0\r\n2\r\n0\r\n\x80\r\nPts\r\n");
        auto db = platform::Database::create(m_carpeta.file(QStringLiteral("NivelesP.mdb")));
        ASSERT_TRUE(db);
        ASSERT_TRUE(Esquema::Crea_Tablas(*db, Esquema::NivelesP()));
    }
    struct Articulo {
        QString codigo;
        QString concepto;
        double pvp = 0, pvpTicket = 0, puc = 0;
        int cint = 0;
        QString impVenta = QStringLiteral("21");
        QVariant existencias;
        int calmacen = 1;
        QVariant minimas;
        QString referencia;
        int especifica = 0;
    };
    void articulo(const Articulo& a)
    {
        // Currency 2's prices are a hundred times currency 1's, not a conversion, so the result
        // shows which columns were read: a pvp of 10 comes back as 10.00 or as 1000.
        ventas("INSERT INTO Arts (CBarras, Concepto, PVPMon1, PVPTickets1, PUCMon1, PVPMon2, PVPTickets2, PUCMon2, cint, "
               "ImpVenta, Existencias, CAlmacen, E_Minimas, Referencia, Especifica) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {a.codigo, a.concepto, a.pvp, a.pvpTicket, a.puc, a.pvp * 100, a.pvpTicket * 100, a.puc * 100, a.cint,
                a.impVenta, a.existencias, a.calmacen, a.minimas, a.referencia, a.especifica});
    }
};
