#include <gtest/gtest.h>
#include <vector>

#include "informes_fixture.h"
#include "platform/clock.h"
#include "platform/query.h"

using Informes::Comprobacion;

namespace {

struct CasoFechas {
    Comprobacion tipo;
    const char* inicio;
    const char* fin;
    const char* mensaje;   // nullptr: the check passes
    const char* control;
};

} // namespace

// Each report window's date check: its messages, in its order, and the box that gets the focus.
TEST(Informes, DateChecksOfEachWindow)
{
    const CasoFechas casos[] = {
        {Comprobacion::Impuestos, "", "05/03/2026", "Han de rellenarse las dos fechas.", "txtFechaIni"},
        {Comprobacion::Impuestos, "05/03/2026", "", "Han de rellenarse las dos fechas.", "txtFechaIni"},
        {Comprobacion::Impuestos, "32/03/2026", "x", "La fecha de inicio no es válida.", "txtFechaIni"},
        {Comprobacion::Impuestos, "05/03/2026", "31/02/2026", "La fecha de fin no es válida.", "txtFechaFin"},
        {Comprobacion::Impuestos, "06/03/2026", "05/03/2026", nullptr, ""},
        {Comprobacion::Volumen, "", "05/03/2026", "La fecha inicial no es válida.", "txtFechaIni"},
        {Comprobacion::Volumen, "05/03/2026", "", "La fecha final no es válida.", "txtFechaFin"},
        {Comprobacion::Volumen, "06/03/2026", "05/03/2026", nullptr, ""},
        {Comprobacion::Descuentos, "x", "05/03/2026", "La fecha inicial no es válida.", ""},
        {Comprobacion::Descuentos, "05/03/2026", "31/02/2026", "La fecha final no es válida.", ""},
        {Comprobacion::Ventas, "x", "", "Se ha de introducir la fecha final.", "txtFechaFin"},
        {Comprobacion::Ventas, "", "05/03/2026", "Se ha de introducir la fecha inicial.", "txtFechaIni"},
        {Comprobacion::Ventas, "x", "05/03/2026", "La fecha inicial no es válida.", "txtFechaIni"},
        {Comprobacion::Ventas, "05/03/2026", "x", "La fecha final no es válida.", "txtFechaFin"},
        {Comprobacion::Ventas, "06/03/2026", "05/03/2026", "La fecha final es menor que la inicial.", "txtFechaFin"},
        {Comprobacion::Ventas, "05/03/2026", "05/03/2026", nullptr, ""},
        {Comprobacion::Horas, "", "05/03/2026", "Han de rellenarse todas las fechas.", "txtFechaIni"},
        {Comprobacion::Horas, "x", "05/03/2026", "Alguna de las fechas no es válida.", "txtFechaFin"},
        {Comprobacion::Horas, "05/03/2026", "31/02/2026", "Alguna de las fechas no es válida.", "txtFechaFin"},
        {Comprobacion::Horas, "06/03/2026", "05/03/2026", nullptr, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.inicio) + " " + c.fin + " " + std::to_string(int(c.tipo)));
        const auto fallo = Informes::Comprueba_Fechas(c.tipo, QString::fromUtf8(c.inicio), QString::fromUtf8(c.fin));
        if (!c.mensaje) {
            EXPECT_FALSE(fallo);
            continue;
        }
        ASSERT_TRUE(fallo);
        EXPECT_EQ(fallo->mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(fallo->control, QString::fromUtf8(c.control));
    }
}

TEST(Informes, HeadingsAndDefaultDates)
{
    platform::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    EXPECT_EQ(Informes::Cabecera(QStringLiteral("Informe de descuentos finales"), true),
              QStringLiteral("Vendaro - Informe de descuentos finales - 05/03/2024 - Pág. "));
    EXPECT_EQ(Informes::Cabecera(QStringLiteral("Estadísticas de Venta por horas"), false),
              QStringLiteral("Vendaro - Estadísticas de Venta por horas - Pág. "));
    EXPECT_EQ(Informes::Inicio_Mes(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(Informes::Hoy(), QStringLiteral("05/03/2024"));
    platform::Clock::set(QDateTime());
}

// Years without a file are skipped silently; a file that cannot be read is named.
TEST_F(InformesTest, YearsWithoutFileSkippedUnreadableNamed)
{
    ano(2024);
    testing_support::writeFile(m_carpeta.file("2025.mdb"), "esto no es una base de datos");
    auto db = base();
    QList<int> leidos, noLeidos;
    Informes::Recorre_Anos(*db, 2022, 2025, [&](int a) {
        leidos << a;
        return db->prepare(QStringLiteral("SELECT COUNT(*) FROM ano.GralTicket")) != nullptr;
    }, noLeidos);
    EXPECT_EQ(noLeidos, QList<int>({2025}));
    EXPECT_TRUE(leidos.contains(2024));
    EXPECT_FALSE(leidos.contains(2022));
    EXPECT_EQ(Informes::Aviso_No_Leidos(noLeidos),
              QStringLiteral("No se han podido leer los ficheros anuales: 2025.mdb. El informe no incluye sus datos."));
    EXPECT_EQ(Informes::Aviso_No_Leidos({}), QString());
    // Nothing stays attached.
    EXPECT_FALSE(db->prepare(QStringLiteral("SELECT COUNT(*) FROM ano.GralTicket")));
}

TEST(Informes, DateTextIsQDates)
{
    std::vector<QDate> fechas {QDate(), QDate(1, 1, 1), QDate(999, 12, 31), QDate(2026, 3, 5), QDate(2024, 2, 29),
                               QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-5, 6, 7)};
    for (QDate d(2025, 12, 25); d < QDate(2027, 1, 8); d = d.addDays(1))
        fechas.push_back(d);
    for (const QDate& d : fechas)
        EXPECT_EQ(Informes::Texto_Fecha(d), d.toString(QStringLiteral("dd/MM/yyyy"))) << d.toString(Qt::ISODate).toStdString();
}
