#pragma once
// A new shop as the day tests start it: the first start with every proposal accepted, then the
// euro with two decimals, rates of 21 % and 5.2 %, a card booked to "Caja" (the only bank a first
// start makes for money taken) and one customer of code 1.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <tuple>
#include <vector>

#include "dialogs/Monedas.h"
#include "documents/Cobro_Documento.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/impuestos_serie.h"
#include "masters/Clientes_datos.h"
#include "masters/FPago.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "shell/Actualiza.h"
#include "shell/Bienv.h"

namespace tienda_nueva {

// The currency and the tax names and rates the process holds, put back when the test ends: all
// of them, so that the next test's first start loads its own shop's again and a test that loads
// none sees none.
class Globales {
public:
    Globales()
        : m_monedas(Basico::Nombre_Moneda1, Basico::Nombre_Moneda2, Basico::Moneda_Activa, Basico::Cambio_Monedas,
                    Basico::Simbolo_Moneda1, Basico::Simbolo_Moneda2)
        , m_tasas(Basico::Tasas_Impuestos)
        , m_nombres(Basico::Nombres_Impuestos)
        , m_retencion(Basico::Retencion_Impuestos)
    {
    }
    ~Globales()
    {
        std::tie(Basico::Nombre_Moneda1, Basico::Nombre_Moneda2, Basico::Moneda_Activa, Basico::Cambio_Monedas,
                 Basico::Simbolo_Moneda1, Basico::Simbolo_Moneda2) = m_monedas;
        Basico::Tasas_Impuestos = m_tasas;
        Basico::Nombres_Impuestos = m_nombres;
        Basico::Retencion_Impuestos = m_retencion;
    }
    Globales(const Globales&) = delete;
    Globales& operator=(const Globales&) = delete;

private:
    std::tuple<QString, QString, QString, double, QString, QString> m_monedas;
    std::array<double, 3> m_tasas;
    std::array<QString, 3> m_nombres;
    double m_retencion;
};

inline void primerArranque()
{
    Bienv::Prepara_Bases([] { return false; });
    Principal::Actualiza();
    Basico::Comprueba_Bases();
}

// On `dia` at 8:00; `nombres` gets the payment window's method names.
inline void prepara(const QDate& dia, const QString& cliente, std::vector<QString>& nombres)
{
    platform::Clock::set(QDateTime(dia, QTime(8, 0)));
    {
        platform::MessageScript script;
        primerArranque();
    }
    // The currency set in its window, then the start after the login.
    ASSERT_TRUE(Monedas::Graba_Ajustes({QStringLiteral("Euro"), QStringLiteral("EUR"), QStringLiteral("2"), QStringLiteral("2")}));
    ASSERT_TRUE(Monedas::Establece_Valores());
    Basico::Carga_Impuestos();
    Basico::Tasas_Impuestos = {0, 21, 5.2};
    auto formas = FPago::Lee_Formas_Pago();
    ASSERT_TRUE(formas);
    formas->push_back({QStringLiteral("Tarjeta"), QStringLiteral("Caja"), 0});
    ASSERT_TRUE(FPago::Graba_Formas_Pago(*formas));
    Clientes::Cliente c;
    c.pon(QStringLiteral("Codigo"), QStringLiteral("1"));
    c.pon(QStringLiteral("Nombre"), cliente);
    ASSERT_FALSE(Clientes::Graba_Cliente(c, QString()));
    nombres = Cobro::Carga_Formas_Pago().Nombres;
}

} // namespace tienda_nueva
