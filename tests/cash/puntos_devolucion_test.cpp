// Loyalty points of returns on a new shop giving 5 % of a ticket's total: a customer's return
// takes at most the points the card holds (it never goes below zero), and deleting the return,
// at the till or at the desk, gives back exactly what the return took; saving the return again
// at another total first (the desk's save) keeps that so. Every document made through the program's saves.
#include <gtest/gtest.h>

#include <cmath>

#include "dias_tienda_fixture.h"
#include "escritorio_fixture.h"
#include "masters/Fidelizacion.h"

namespace {

using dias_tienda::DiasTiendaTest;

enum class Donde { Caja, Escritorio };

struct Puntos_Devolucion {
    const char* nombre;
    qint64 venta;               // a ticket bought first, in cents (its 5 % the points it gives)
    Donde vende;
    qint64 devuelve;            // goods given back, in cents
    Donde devuelveEn;
    qint64 otra;                // the return saved again at the desk at this amount (0: not)
    Donde borra;
    qint64 trasDevolver, trasOtra, trasBorrar;   // the card's points, in hundredths
};

void PrintTo(const Puntos_Devolucion& p, std::ostream* os)
{
    *os << p.nombre;
}

class PuntosDevolucionTest : public DiasTiendaTest, public ::testing::WithParamInterface<Puntos_Devolucion> {
protected:
    void SetUp() override
    {
        DiasTiendaTest::SetUp();
        ASSERT_TRUE(Fidelizacion::Graba_Fidelizacion({QStringLiteral("5"), QStringLiteral("30"), false, true}));
    }

    qint64 puntos() const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
        return db ? std::llround(db->scalar(QStringLiteral("SELECT Fidelizacion FROM Clientes WHERE Codigo = '1'")).toDouble() * 100)
                  : -1;
    }

    // A ticket of one line of A1 at `centimos` (a return below zero), paid in cash.
    qint32 ticket(qint64 centimos, Donde donde)
    {
        const double uds = centimos < 0 ? -1 : 1;
        const double precio = double(std::llabs(centimos)) / 100;
        if (donde == Donde::Caja)
            return caja({{"A1", uds, precio}}, {{QStringLiteral("Efectivo"), centimos}});
        auto d = documento("Ticket", {{"A1", uds, precio, 21}});
        const auto r = ventanaCobro(d, {{QStringLiteral("Efectivo"), centimos}});
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.Numero;
    }
};

TEST_P(PuntosDevolucionTest, BorrarLaDevolucionDevuelveLoQueQuito)
{
    const Puntos_Devolucion& c = GetParam();
    a(QDate(2025, 5, 14), 10);
    ticket(c.venta, c.vende);
    const qint64 antes = puntos();
    ASSERT_EQ(antes, c.venta * 5 / 100);
    a(QDate(2025, 5, 14), 11);
    const qint32 n = ticket(-c.devuelve, c.devuelveEn);
    ASSERT_GT(n, 0);
    EXPECT_EQ(puntos(), c.trasDevolver) << "tras la devolución";
    if (c.otra) {
        a(QDate(2025, 5, 14), 12);
        Universal::Origen_Paso o = escritorio_test::enEditor("Ticket", n, QString());
        o.d.doc.Lineas.clear();
        lineaMas(o.d, "A1");
        o.d.doc.Lineas.back()[3] = QStringLiteral("-1");
        o.d.doc.Lineas.back()[4] = Basico::Importe_SQL(double(c.otra) / 100);
        o.d.doc.Lineas.back()[6] = Basico::Importe_SQL(-double(c.otra) / 100);
        escritorio_test::totales(o.d, false);
        ASSERT_EQ(std::llround(Universal::Valor(o.d.A_Pagar) * 100), -c.otra);
        ASSERT_TRUE(escritorio_test::graba(o.d).ok);
        EXPECT_EQ(puntos(), c.trasOtra) << "tras guardarla otra vez";
    }
    a(QDate(2025, 5, 14), 13);
    const auto r = borraTicket(n, 2025, c.borra == Donde::Caja);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(puntos(), c.trasBorrar) << "tras borrarla";
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, PuntosDevolucionTest,
    ::testing::Values(
        // 20.80 bought: 1.04 points; 41.60 given back would take 2.08: the card stops at 0 and
        // the deletion gives back the 1.04 taken.
        Puntos_Devolucion {"EscritorioBorradaEnEscritorio", 2080, Donde::Escritorio, 4160, Donde::Escritorio, 0, Donde::Escritorio, 0, 0, 104},
        Puntos_Devolucion {"CajaBorradaEnCaja", 2080, Donde::Caja, 4160, Donde::Caja, 0, Donde::Caja, 0, 0, 104},
        // 41.60 bought (2.08), 62.40 given back at the till (3.12): 2.08 back at the desk.
        Puntos_Devolucion {"CajaBorradaEnEscritorio", 4160, Donde::Caja, 6240, Donde::Caja, 0, Donde::Escritorio, 0, 0, 208},
        Puntos_Devolucion {"EscritorioBorradaEnCaja", 2080, Donde::Escritorio, 4160, Donde::Escritorio, 0, Donde::Caja, 0, 0, 104},
        // Saved again giving back more (62.40, 3.12 points): still only the 1.04 it took.
        Puntos_Devolucion {"GuardadaOtraVezConMas", 2080, Donde::Caja, 4160, Donde::Caja, 6240, Donde::Escritorio, 0, 0, 104},
        // Saved again giving back less (10.40, 0.52 points): 0.52 of the 1.04 taken comes back then,
        // the rest at the deletion.
        Puntos_Devolucion {"GuardadaOtraVezConMenos", 2080, Donde::Escritorio, 4160, Donde::Escritorio, 1040, Donde::Caja, 0, 52, 104},
        // 100.00 bought (5.00): a return of 41.60 takes its 2.08 whole, and its deletion gives them back.
        Puntos_Devolucion {"SinLlegarACero", 10000, Donde::Caja, 4160, Donde::Caja, 0, Donde::Escritorio, 292, 292, 500}),
    [](const ::testing::TestParamInfo<Puntos_Devolucion>& i) { return std::string(i.param.nombre); });

} // namespace
