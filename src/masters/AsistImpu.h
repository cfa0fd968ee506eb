#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The tax set-up assistant: the Spanish preset rates of the rate list (Tasas_Imp), the name of
// tax 1 (Nombres_Imp) and the second-hand scheme flag "REBU.ini".
namespace AsistImpu {

// A preset rate: its check box index, caption, rate and the item it gives in the default list
// when read from the table.
struct Preset {
    int indice;
    QString titulo;
    double tasa;
    QString itemTabla;
};
// In box order, the order the rate lists show: 21, 10, 4, 5, 0 (indices 6, 5, 2, 3, 4).
const std::vector<Preset>& Presets();

// True when the first value of "REBU.ini" is "1".
bool Trabaja_REBU();

// What the window shows from the data.
struct Estado {
    std::vector<int> marcadas;   // box indices ticked, in table order (repeats possible)
    QStringList lista;           // items of the default list, in table order
    int elegida = -1;            // position in the list of the sales default (last one), -1 none
    QString nombre;              // name of tax 1 ("I.V.A." when missing)
    bool rebu = false;
};
Estado Lee_Estado();

// The equivalence surcharge that goes with a preset rate, shown beside its box ("R.E. 5.2 %"),
// empty for none.
QString Texto_Recargo(const Preset& p);

// The default list refilled from the ticked boxes (captions in box order).
QStringList Lista_Marcadas(const std::vector<int>& marcadas);

// The default rate of an item of the default list; nullopt for any other text.
std::optional<double> Tasa_Item(const QString& item);

// The message that refuses an accept, or "" when it may go on.
QString Comprueba(const QString& nombre, const std::vector<int>& marcadas);

// Writes "REBU.ini" (a failure is told in a message and the rest goes on), then in one
// transaction replaces the rows of the five preset rates with
// those ticked (the default one marked in sales and purchases) and the name of tax 1. Rows of
// other rates stay. False when the tables could not be written (they are left as they were).
bool Graba(const std::vector<int>& marcadas, std::optional<double> defecto, const QString& nombre, bool rebu);

// Starts the VAT-change program "Cambio_Iva.exe" of the program folder; false when missing.
bool Arranca_Cambio_Iva();

} // namespace AsistImpu
