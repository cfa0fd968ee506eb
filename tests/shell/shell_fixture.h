#pragma once
#include <gtest/gtest.h>
#include <vector>

#include "common/fixtures.h"
#include "foundation/globales.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "common/herramientas.h"
#include "shell/Acceso.h"

namespace shell_testing {

// A seller row: name, profile, password (an invalid QVariant is Null).
struct Vendedor {
    QVariant nombre;
    QVariant perfil;
    QVariant password;
};

// "Ventas.mdb" with Vendedores holding the rows and an empty Aperturas.
inline void creaVentas(const testing_support::TempDataFolder& folder, const std::vector<Vendedor>& vendedores)
{
    auto db = platform::Database::create(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral(
        "CREATE TABLE Vendedores (Codigo VARCHAR(10), Nombre VARCHAR(50), Perfil VARCHAR(30), Password VARCHAR(30))")));
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Aperturas (Login VARCHAR(100), Fecha VARCHAR(12), Tipo INT)")));
    for (const auto& v : vendedores)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Vendedores (Nombre, Perfil, Password) VALUES (?, ?, ?)"),
                                {v.nombre, v.perfil, v.password}));
}

// The rows of Aperturas as "Login|Fecha|Tipo", in table order.
inline QStringList aperturas(const testing_support::TempDataFolder& folder)
{
    QStringList filas;
    auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
    if (!db)
        return filas;
    auto rs = db->openRecordset(QStringLiteral("SELECT Login, Fecha, Tipo FROM Aperturas"));
    if (!rs)
        return filas;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        filas << rs->text(QStringLiteral("Login")) + u'|' + rs->text(QStringLiteral("Fecha")) + u'|'
                     + rs->text(QStringLiteral("Tipo"));
    return filas;
}

// The stored password of a seller.
inline QVariant passwordGuardada(const testing_support::TempDataFolder& folder, const QString& nombre)
{
    auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
    return db ? db->scalar(QStringLiteral("SELECT Password FROM Vendedores WHERE Nombre=?"), {nombre}) : QVariant();
}

// Records what the login asks of the main window, in order; the clock at 3 March 2016 09:05;
// the seller globals emptied. Everything is given back at the end.
class EnlacesPrueba {
public:
    EnlacesPrueba()
    {
        platform::Clock::set(QDateTime(QDate(2016, 3, 3), QTime(9, 5, 40)));
        Acceso::Reinicia_Programa();
        Basico::Vendedor_Actual = QStringLiteral("sin fijar");
        Basico::Perfil_Actual = QStringLiteral("sin fijar");
        auto& e = Acceso::Enlaces();
        m_previos = e;
        e.Conecta_Servidor = [this] { llamadas << QStringLiteral("Conecta_Servidor"); };
        e.Actualiza = [this] { llamadas << QStringLiteral("Actualiza"); };
        e.Muestra_Principal = [this] {
            llamadas << QStringLiteral("Muestra_Principal ") + Basico::Vendedor_Actual + u' ' + Basico::Perfil_Actual;
            return principalCarga;
        };
        e.Muestra_Opciones = [this] { llamadas << QStringLiteral("Muestra_Opciones"); };
        e.Termina = [this] { llamadas << QStringLiteral("Termina"); };
    }
    ~EnlacesPrueba()
    {
        Acceso::Enlaces() = m_previos;
        Acceso::Reinicia_Programa();
        platform::Clock::reset();
        Basico::Vendedor_Actual.clear();
        Basico::Perfil_Actual.clear();
    }
    QStringList llamadas;
    bool principalCarga = true;   // what the main window's load step answers

private:
    Acceso::Enlaces_Principal m_previos;
};

} // namespace shell_testing
