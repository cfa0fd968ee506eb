// Printing in series: the boxes, the range over the numbers stored, the message of the missing
// ones and the run.
#include <gtest/gtest.h>

#include "foundation/serie_impresion.h"
#include "platform/messages.h"

namespace {

// A box's number: a whole number, its thousands by points as Spanish writes them; a fraction,
// or what a number box cannot hold, is refused with a message naming what was typed.
TEST(SerieImpresion, NumerosDeLasCajas)
{
    const struct {
        const char* texto;
        std::optional<qint32> numero;
    } casos[] = {
        {"", 0},
        {"  ", 0},
        {"7", 7},
        {"1.000", 1000},
        {" 1.000.000 ", 1000000},
        {"+12", 12},
        {"1,5", std::nullopt},
        {"2,0", std::nullopt},
        {"1.5", std::nullopt},
        {"1.0000", std::nullopt},
        {"1.000,5", std::nullopt},
        {".100", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
        {"-1", std::nullopt},
        {"abc", std::nullopt},
        {"1e5", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(Serie_Impresion::Lee_Numero(texto), c.numero);
        int mala = -1;
        platform::MessageScript s;
        if (!c.numero)
            s.answer(platform::MsgResult::Ok);
        const auto numeros = Serie_Impresion::Numeros_De_Cajas({QStringLiteral("1"), texto}, &mala);
        if (c.numero) {
            EXPECT_EQ(numeros, (QList<qint32> {1, *c.numero}));
            EXPECT_EQ(s.texts(), QStringList());
        } else {
            EXPECT_FALSE(numeros);
            EXPECT_EQ(mala, 1);
            EXPECT_EQ(s.texts(), QStringList {QStringLiteral("«%1» no vale como número: ha de ser un número entero de 0 a "
                                                             "2.147.483.647.")
                                                  .arg(texto.trimmed())});
        }
    }
}

// The range clipped to the numbers stored: those missing named when few, counted when many,
// whatever the width of the range.
TEST(SerieImpresion, RangoSobreLosNumerosGuardados)
{
    std::vector<qint32> quinientos;
    for (qint32 n = 1; n <= 500; ++n)
        if (n != 250)
            quinientos.push_back(n);
    const struct {
        qint32 desde, hasta;
        std::vector<qint32> guardados;
        size_t existen;
        qint64 faltan;
        const char* nombrados;
        const char* cuenta;
    } casos[] = {
        {3, 7, {7, 3, 4, 6, 4, 9, 1}, 4, 1, "5", ""},
        {1, 3, {3}, 1, 2, "1, 2", ""},
        {6, 4, {4, 5, 6}, 0, 0, "", ""},
        {1, 21, {}, 0, 21, "", "No existen 21 números entre 1 y 21."},
        {1, 520, quinientos, 499, 21, "", "No existen 21 números entre 1 y 520."},
        {1, 519, quinientos, 499, 20, "250, 501, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 514, 515, 516, 517, "
                                      "518, 519", ""},
        {1, 10000000, quinientos, 499, 9999501, "", "No existen 9.999.501 números entre 1 y 10.000.000."},
        {1, 100000000, quinientos, 499, 99999501, "", "No existen 99.999.501 números entre 1 y 100.000.000."},
        {0, 2147483647, quinientos, 499, 2147483149LL, "", "No existen 2.147.483.149 números entre 0 y 2.147.483.647."},
        {2147483647, 2147483647, {}, 0, 1, "2147483647", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.desde) + " a " + std::to_string(c.hasta));
        const Serie_Impresion::Rango r = Serie_Impresion::Rango_De(c.desde, c.hasta, c.guardados);
        EXPECT_EQ(r.Existen.size(), c.existen);
        EXPECT_TRUE(std::is_sorted(r.Existen.begin(), r.Existen.end()));
        EXPECT_EQ(r.Faltan, c.faltan);
        EXPECT_LE(r.Nombrados.size(), Serie_Impresion::Faltan_Nombrados);
        EXPECT_EQ(Serie_Impresion::Nombra_Faltan(r), QString::fromUtf8(c.nombrados));
        EXPECT_EQ(Serie_Impresion::Cuenta_Faltan(r), QString::fromUtf8(c.cuenta));
    }
}

// The run prints in order and stops where the progress says so; a failure is named.
TEST(SerieImpresion, LaTandaSeDetieneAlCancelar)
{
    const std::vector<qint32> numeros = {3, 4, 6, 7};
    const struct {
        int cancelaEn;   // the step that answers false; -1 never
        QList<qint32> impresos;
        bool cancelado;
    } casos[] = {
        {-1, {3, 4, 6, 7}, false},
        {0, {}, true},
        {2, {3, 4}, true},
        {4, {3, 4, 6, 7}, false},   // the end is told after the last one: nothing left to stop
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cancelaEn);
        QList<qint32> impresos;
        QList<int> pasos;
        const auto r = Serie_Impresion::Ejecuta(
            numeros,
            [&](int i, qint32 n) {
                EXPECT_EQ(numeros[size_t(i)], n);
                impresos << n;
                return n != 6;
            },
            [&](int hechos, int total) {
                EXPECT_EQ(total, 4);
                pasos << hechos;
                return hechos != c.cancelaEn;
            });
        EXPECT_EQ(impresos, c.impresos);
        EXPECT_EQ(r.Cancelado, c.cancelado);
        EXPECT_EQ(r.Fallidos, impresos.contains(6) ? QList<qint32> {6} : QList<qint32> {});
        EXPECT_EQ(r.Impresos, impresos.size() - r.Fallidos.size());
        EXPECT_EQ(Serie_Impresion::Texto_Cancelado(r, 4),
                  c.cancelado ? QStringLiteral("Se canceló la impresión: se imprimieron %1 de 4.").arg(r.Impresos) : QString());
    }
}

// A device that fails stops the run at that document: nothing more is tried, and the message
// names the failure and the documents left unprinted. A document that could not be read is
// passed over and the run goes on.
TEST(SerieImpresion, UnFalloDelDispositivoDetieneLaTanda)
{
    using Serie_Impresion::Paso;
    const std::vector<qint32> numeros = {3, 4, 6, 7};
    const struct {
        std::vector<Paso> pasos;   // what each document gives, in order
        int intentados;
        QList<qint32> fallidos;
        const char* mensaje;
    } casos[] = {
        {{Paso::Parada}, 1, {}, "No responde.\nSe detuvo la impresión: se imprimieron 0 de 4; no se han impreso los 4 del 3 al 7."},
        {{Paso::Impreso, Paso::Impreso, Paso::Parada}, 3, {},
         "No responde.\nSe detuvo la impresión: se imprimieron 2 de 4; no se han impreso los 2 del 6 al 7."},
        {{Paso::Impreso, Paso::Impreso, Paso::Impreso, Paso::Parada}, 4, {},
         "No responde.\nSe detuvo la impresión: se imprimieron 3 de 4; no se ha impreso el 7."},
        {{Paso::Fallido, Paso::Impreso, Paso::Parada}, 3, {3},
         "No responde.\nSe detuvo la impresión: se imprimieron 1 de 4; no se han impreso los 2 del 6 al 7."},
        {{Paso::Impreso, Paso::Fallido, Paso::Impreso, Paso::Impreso}, 4, {4}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        int intentados = 0;
        const auto r = Serie_Impresion::Ejecuta(
            numeros,
            [&](int i, qint32, QString* error) {
                ++intentados;
                *error = QStringLiteral("No responde");
                return c.pasos[size_t(i)];
            },
            {});
        EXPECT_EQ(intentados, c.intentados);
        EXPECT_EQ(r.Fallidos, c.fallidos);
        EXPECT_FALSE(r.Cancelado);
        EXPECT_EQ(Serie_Impresion::Texto_Detenido(r, 4), QString::fromUtf8(c.mensaje));
    }
    EXPECT_EQ(Serie_Impresion::Texto_Rango_Invertido(500, 1),
              "El rango de 500 a 1 está al revés: el primer número ha de ser menor o igual que el último. No se ha impreso nada.");
    EXPECT_EQ(Serie_Impresion::Texto_Rango_Invertido(1, 1), QString());
}

} // namespace
