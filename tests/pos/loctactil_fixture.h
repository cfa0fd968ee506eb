/*
 * Builds a ticket archive spread over yearly database files, so that a search can be checked
 * across year ends and over a year without a file. SetUp runs the base set-up first and then
 * shapes the years; filtros() gives the range and series the tests start from, and numeros()
 * shortens a result to strings that are easy to compare.
 */
#pragma once
#include <QFile>

#include "pos/LocTactil.h"
#include "tactil_fixture.h"

// Tickets of series A in the yearly files of 2022 and 2024 (2023 has none; 2025 removed): in
// 2022 numbers 3 (paid, LECHE ENTERA) and 4 (unpaid, "Dto 50% pan"), one of series B; in 2024
// numbers 1 (a Null payment), 2 (Leche desnatada) and 9 (March), and a line "leche" of series B.
class LocTactilTest : public TactilTest {
protected:
    void SetUp() override
    {
        TactilTest::SetUp();
        QFile::remove(m_carpeta.file(QStringLiteral("2025.mdb")));
        // The 2022 file has to be created before rows go in; 2024.mdb is filled below without that
        // step, so it depends on the base set-up.
        creaAno(2022);
        // 2022 and 2024 only: 2023 has no file.
        ejecuta({"INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Importe, IPago1, IPago2, IPago3, Vendedor) "
                 "VALUES (3, 'A', '2022-12-20 00:00:00', 'Ana', 12.1, 2, 10, 12.1, 0, 0, 'Luis')",
                 "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Importe, IPago1, IPago2, IPago3, Vendedor) "
                 "VALUES (4, 'A', '2022-12-28 00:00:00', 'Bea', 24.2, 4, 20, 0, 0, 0, 'Eva')",
                 "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Importe, IPago1, IPago2, IPago3) "
                 "VALUES (5, 'B', '2022-12-28 00:00:00', 'Otra', 1, 1, 1, 1, 0, 0)",
                 "INSERT INTO DetTicket (Numero, Serie, Concepto) VALUES (3, 'A', 'LECHE ENTERA')",
                 "INSERT INTO DetTicket (Numero, Serie, Concepto) VALUES (4, 'A', 'Dto 50% pan')"},
                "2022.mdb");
        // The NULL payment of ticket 1 must not count as unpaid, unlike the three zeros of ticket
        // 4 in 2022.
        ejecuta({"INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Importe, IPago1, IPago2, IPago3) "
                 "VALUES (1, 'A', '2024-01-10 00:00:00', 'Ana', 10, 1, 8.26, NULL, 0, 0)",
                 "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Importe, IPago1, IPago2, IPago3) "
                 "VALUES (2, 'A', '2024-01-12 00:00:00', 'Ana', 5.5, 0.5, 5, 5.5, 0, 0)",
                 "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Importe, IPago1, IPago2, IPago3) "
                 "VALUES (9, 'A', '2024-03-01 00:00:00', 'Ana', 1, 1, 1, 1, 0, 0)",
                 "INSERT INTO DetTicket (Numero, Serie, Concepto) VALUES (2, 'A', 'Leche desnatada')",
                 "INSERT INTO DetTicket (Numero, Serie, Concepto) VALUES (1, 'B', 'leche de otra serie')"},
                "2024.mdb");
    }
    // The range crosses two year ends and leaves out ticket 9 of March 2024 by its date.
    LocTactil::Filtros filtros()
    {
        LocTactil::Filtros f;
        f.Serie = QStringLiteral("A");
        f.Inicio = QDate(2022, 12, 15);
        f.Fin = QDate(2024, 1, 15);
        return f;
    }
    // Ticket 4 of 2022, unpaid, becomes "4/2022*". The order of the rows is kept, so a comparison
    // checks it too.
    static QStringList numeros(const LocTactil::Resultado& r)
    {
        QStringList l;
        for (const auto& f : r.filas)
            l << QStringLiteral("%1/%2%3").arg(f.Numero).arg(f.Fecha.year()).arg(f.Sin_Pago ? QStringLiteral("*") : QString());
        return l;
    }
};

