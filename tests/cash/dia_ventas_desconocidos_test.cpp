// A busy day saved through the program (more documents of a type than the day reader looks up by
// number, one of them numbered far beyond the others), then a ticket stored as another program
// stores it, which the record never saw: every reader of a day, a week and a year counts
// each saved document once and the other program's ticket as it is stored.
#include "dias_tienda_fixture.h"

#include "sales/Ventas_Dia.h"

namespace {

using dias_tienda::DiasTiendaTest;

const QDate kDesconocidosDia(2025, 5, 15);

// What the readers of [Desde, Hasta] say, in cents.
struct Sumas {
    qint64 Lee = 0, Dias = 0, Partes = 0, Clientes = 0, Beneficio = 0;
    bool operator==(const Sumas&) const = default;
};

void PrintTo(const Sumas& s, std::ostream* os)
{
    *os << "lee " << s.Lee << " dias " << s.Dias << " partes " << s.Partes << " clientes " << s.Clientes << " beneficio "
        << s.Beneficio;
}

struct Rango {
    const char* nombre;
    QDate Desde, Hasta;
};

void PrintTo(const Rango& r, std::ostream* os)
{
    *os << r.nombre;
}

class DiaVentasDesconocidosTest : public DiasTiendaTest, public ::testing::WithParamInterface<Rango> {
protected:
    Sumas suma(const Rango& r)
    {
        Sumas s;
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        if (!db)
            return s;
        const QDate fin = r.Hasta.addDays(1);
        const Ventas_Dia::Resultado leidos = Ventas_Dia::Lee(*db, r.Desde, fin, std::nullopt);
        EXPECT_TRUE(leidos.No_Leidos.isEmpty());
        s.Lee = leidos.Total();
        for (const Ventas_Dia::Dia_Sumado& d : Ventas_Dia::Suma_Dias(*db, r.Desde, fin, std::nullopt).Dias)
            s.Dias += d.Venta;
        // (the parts add up to the payables, taken or owed)
        for (const Ventas_Dia::Parte& p : Ventas_Dia::Suma_Partes(*db, r.Desde, fin, std::nullopt).Partes)
            s.Partes += p.Centimos;
        const auto centimos = [](const QString& t) { return Cierre2::Centimos(Basico::Numero_Tecleado(t)); };
        VolVentasClis::Filtros v;
        v.Inicio = r.Desde;
        v.Fin = r.Hasta;
        s.Clientes = centimos(VolVentasClis::Calcula_Volumen(*db, v).Total);
        Informes::Fija_Ticket(true);
        Beneficios::Filtros b;
        b.Inicio = r.Desde;
        b.Fin = r.Hasta;
        s.Beneficio = centimos(Beneficios::Calcula_Beneficios(*db, b).Total_Ventas);
        Informes::Fija_Ticket(false);
        return s;
    }
};

TEST_P(DiaVentasDesconocidosTest, CadaDocumentoUnaVezYElAjenoComoEstaGuardado)
{
    a(kDesconocidosDia, 10);
    // More tickets than a reading looks up by number.
    const qint32 primero = caja({{"A1", 1, 1}}, {{"Efectivo", 100}});
    for (int i = 1; i < 70; ++i)
        caja({{"A1", 1, 1}}, {{"Efectivo", 100}});
    // An invoice numbered far beyond the others.
    auto f = documento("Fact", {{"B2", 1, 10, 21}}, "Efectivo", true);
    f.doc.Numero = 2'000'000;
    ASSERT_EQ(escritorio_test::graba(f).Numero, 2'000'000);
    const qint64 guardado = 70 * 100 + 1210;
    const Sumas antes = suma(GetParam());
    EXPECT_EQ(antes, (Sumas {guardado, guardado, guardado, guardado, guardado}));

    // Another program stores a ticket of the day: the record never saw it (a till's ticket, its
    // rows of the record gone, as a program without the record leaves it).
    const qint32 otro = caja({{"A1", 1, 5}}, {{"Efectivo", 500}});
    {
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("DELETE FROM Cobros WHERE Tipo = 'Ticket' AND Numero = ?"), {otro}));
        ASSERT_GT(db->rowsAffected(), 0);
    }
    const qint64 ajeno = 500;
    EXPECT_EQ(suma(GetParam()), (Sumas {guardado + ajeno, guardado + ajeno, guardado + ajeno, guardado + ajeno, guardado + ajeno}));
}

INSTANTIATE_TEST_SUITE_P(Rangos, DiaVentasDesconocidosTest,
                         ::testing::Values(Rango {"UnDia", kDesconocidosDia, kDesconocidosDia},
                                           Rango {"UnaSemana", kDesconocidosDia.addDays(-3), kDesconocidosDia.addDays(3)},
                                           Rango {"UnAno", QDate(2025, 1, 1), QDate(2025, 12, 31)}),
                         [](const ::testing::TestParamInfo<Rango>& i) { return std::string(i.param.nombre); });

} // namespace
