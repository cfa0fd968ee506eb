#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

// Printing stored documents by number range (invoices, tickets, receipts): the boxes, the
// range clipped to the numbers that exist, the message of those that do not, and the run.
namespace Serie_Impresion {

// The highest number a box takes.
inline constexpr qint32 Numero_Maximo = 2147483647;

// A number box: empty is 0; a whole number, its thousands grouped by points or not ("1.000" is
// one thousand). nullopt for a fraction ("1,5"), a text that is no number or one outside 0 to
// Numero_Maximo.
std::optional<qint32> Lee_Numero(const QString& texto);
QString Texto_Numero_No_Valido(const QString& texto);
// The boxes' numbers in order; nullopt after that message for the first refused, whose
// position goes in *mala.
std::optional<QList<qint32>> Numeros_De_Cajas(const QStringList& textos, int* mala);

// Up to this many missing numbers are named one by one; more are counted.
inline constexpr int Faltan_Nombrados = 20;

// The range `Desde`..`Hasta` over the numbers stored in it.
struct Rango {
    qint32 Desde = 0;
    qint32 Hasta = 0;
    std::vector<qint32> Existen;   // ascending, once each
    qint64 Faltan = 0;             // the numbers of the range without a document
    QList<qint32> Nombrados;       // the first missing ones, when at most Faltan_Nombrados
};
// `existen`: the numbers stored within the range, in any order, repeats allowed.
Rango Rango_De(qint32 Desde, qint32 Hasta, std::vector<qint32> existen);

// The missing numbers named ("3, 7") when few, "" when none or too many to name.
QString Nombra_Faltan(const Rango& r);
// "No existen 9.999.501 números entre 1 y 10.000.000." when too many to name, else "".
QString Cuenta_Faltan(const Rango& r);

// "El rango de 500 a 1 está al revés: ..." for a first number above the last, else "".
QString Texto_Rango_Invertido(qint32 Desde, qint32 Hasta);

// What printing one document gave: printed; not printed, the run goes on (that document could not
// be read); or the device failed, which stops the run there.
enum class Paso { Impreso, Fallido, Parada };

// What a run did.
struct Resultado {
    int Impresos = 0;
    QList<qint32> Fallidos;   // the documents not printed while the run went on
    bool Cancelado = false;
    // Stopped at a device failure: why, and the documents left unprinted from that one on.
    bool Detenido = false;
    QString Error;
    int Sin_Imprimir = 0;
    qint32 Primero_Sin_Imprimir = 0;
    qint32 Ultimo_Sin_Imprimir = 0;
};
// Prints each of `numeros` in order through `imprime` (its index, number, and where a device
// failure is told). `avance` is told the documents done of the total before each one and at the
// end; when it answers false the run stops there.
Resultado Ejecuta(const std::vector<qint32>& numeros, const std::function<Paso(int, qint32, QString*)>& imprime,
                  const std::function<bool(int, int)>& avance);
// The same where `imprime` answers whether it printed (false: not printed, the run goes on).
Resultado Ejecuta(const std::vector<qint32>& numeros, const std::function<bool(int, qint32)>& imprime,
                  const std::function<bool(int, int)>& avance);
// "Se canceló la impresión: se imprimieron 2 de 500." for a cancelled run, else "".
QString Texto_Cancelado(const Resultado& r, int total);
// For a run stopped by its device: the failure and the documents not printed ("<failure>.\nSe
// detuvo la impresión: se imprimieron 2 de 499; no se han impreso los 497 del 3 al 499."), else "".
QString Texto_Detenido(const Resultado& r, int total);

} // namespace Serie_Impresion
