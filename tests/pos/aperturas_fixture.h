/*
 * Fills a data folder with drawer openings in Cajon.mdb and sellers in Ventas.mdb before each test
 * body runs, and turns a search result into lines of text that a test can compare whole. The clock
 * is held at 18:00 on 15 March 2024, the day most openings fall on.
 */
#pragma once
#include <QDateTime>

#include "common/fixtures.h"
#include "common/golden.h"
#include "foundation/actualiza.h"
#include "platform/database.h"
#include "pos/Aperturas.h"
#include "pos/pos_fixture.h"

namespace pos_test {

// A drawer log and two sellers.
class AperturasTest : public ::testing::Test {
protected:
    AperturasTest()
    {
        Principal::Crea_Cajon();
        auto cajon = platform::Database::open(f.file(QStringLiteral("Cajon.mdb")));
        // Fecha is text of 14 digits, year down to second. The first row is one second before 15
        // March begins and the last is the first second of the 16th, so a search of the 15th that
        // slips at either edge returns a row too many.
        for (const auto& [usuario, fecha] : {std::pair {"ANA", "20240314235959"}, std::pair {"ANA", "20240315093007"},
                                             std::pair {"ana", "20240315100000"}, std::pair {"LUIS", "20240315235959"},
                                             std::pair {"", "20240315120000"}, std::pair {"LUIS", "20240316000000"}})
            cajon->execute(QStringLiteral("INSERT INTO Aperturas (Usuario, Fecha) VALUES (?, ?)"),
                           {QString::fromLatin1(usuario), QString::fromLatin1(fecha)});
        auto ventas = platform::Database::create(f.file(QStringLiteral("Ventas.mdb")));
        ventas->execute(QStringLiteral("CREATE TABLE Vendedores (Nombre VARCHAR(50))"));
        for (const char* n : {"LUIS", "ANA"})
            ventas->execute(QStringLiteral("INSERT INTO Vendedores (Nombre) VALUES (?)"), {QString::fromLatin1(n)});
    }
    QStringList filas(const Aperturas::Resultado& r)
    {
        QStringList l;
        for (const auto& a : r.filas)
            l << a.Usuario + u'|' + a.Fecha + u'|' + a.Hora;
        return l;
    }
    PosFolders f;
    testing_support::FixedClock reloj {QDateTime(QDate(2024, 3, 15), QTime(18, 0))};
};

} // namespace pos_test
