#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The labour rates: table MObra of "Ventas.mdb", a named price per hour in both currencies,
// each without and with taxes. Connection forms: "Ventas.mdb" on the caller's connection.
namespace Obra {

struct Tarifa {
    qint32 ID = -1;   // -1: a rate not stored yet
    QString Nombre;
    std::optional<double> PVP1Hora, PVP1HoraIva, PVP2Hora, PVP2HoraIva;   // nullopt: Null
};

// The rate of that identifier; nullopt when there is none or it cannot be read (`leido` false
// then tells a failed read from a missing rate).
std::optional<Tarifa> Lee_Tarifa(platform::Database& ventas, qint32 ID, bool* leido = nullptr);
std::optional<Tarifa> Lee_Tarifa(qint32 ID, bool* leido = nullptr);

// The four price boxes, and the one the user left.
enum class Caja { PVP1, PVP1Iva, PVP2, PVP2Iva };
struct Precios {
    std::optional<double> PVP1, PVP1Iva, PVP2, PVP2Iva;   // nullopt: the box is not rewritten
};
// The other three prices from the one left (`valor`), through r = 1 + (t1 + t2) x 0.01 and the
// exchange factor `k` (0: only the other box of the same currency). A price of the other
// currency derives from the rewritten price without taxes as its box shows it (`Decimales1`,
// `Decimales2`: article decimals of each currency). Results are rounded to their currency's
// article decimals.
Precios Calcula_Precios(Caja dejada, double valor, double t1, double t2, double k, double Decimales1,
                        double Decimales2);

// Saving: an empty name is refused; a name another rate has (letter case aside) is rewritten
// only when `sobreescribir`; a new rate takes the highest ID plus one. The name test, the new
// ID and the write are one write transaction.
struct Resultado_Grabar {
    enum Estado { Grabado, Nombre_Vacio, Nombre_Existe, Desaparecida, Fallo } estado = Fallo;
    qint32 ID = -1;     // the ID written (Grabado), or the one holding the name (Nombre_Existe)
    QString mensaje;    // for Nombre_Vacio, Desaparecida and Fallo
};
Resultado_Grabar Graba_Tarifa(platform::Database& ventas, const Tarifa& tarifa, bool sobreescribir);
Resultado_Grabar Graba_Tarifa(const Tarifa& tarifa, bool sobreescribir);

// Deletes the rate of that ID; "" when done (or when it was already gone), else the message.
QString Elimina_Tarifa(platform::Database& ventas, qint32 ID);
QString Elimina_Tarifa(qint32 ID);

// The rate list: rates whose name holds `texto` anywhere (letter case aside; "" all), in name
// order, with the prices of currency `Moneda` ("1", else 2) as stored.
struct Fila_Lista {
    QString Nombre;
    QVariant PVP, PVPIva;
    qint32 ID = 0;
};
std::optional<std::vector<Fila_Lista>> Busca_Tarifas(platform::Database& ventas, const QString& texto,
                                                     const QString& Moneda);
std::optional<std::vector<Fila_Lista>> Busca_Tarifas(const QString& texto, const QString& Moneda);
// Every rate name not Null, in name order.
QStringList Nombres_Tarifas(platform::Database& ventas);
QStringList Nombres_Tarifas();
// The price per hour without taxes of currency `Moneda` of the first rate so named (letter case
// aside); nullopt when no rate has the name (`encontrada` false) or its price is Null.
std::optional<double> Precio_Hora(platform::Database& ventas, const QString& Nombre, const QString& Moneda,
                                  bool* encontrada = nullptr);

} // namespace Obra
