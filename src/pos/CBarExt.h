#pragma once
#include <QString>

// External barcodes (printed by scales and section ticket machines) and the scale on a port:
// settings file "OCBar.ini" of the data folder, nine lines.
namespace CBarExt {

struct Valores {
    int IniImp = 8;       // position (from 1) of the amount in the code
    int LongTotImp = 5;   // characters of the amount, decimals included
    int DecsImp = 2;      // decimals among them
    int IniCod = 4;       // position of the ticket or section code
    int LongCod = 4;      // its characters
    QString OConcepto = QStringLiteral("Varios nº:");
    int Activa = 0;       // 1: external barcodes in use
    QString SecIni = QStringLiteral("25");
    QString Puerto = QStringLiteral("Sin balanza");
    bool operator==(const Valores&) const = default;
};

inline const QString Sin_Balanza = QStringLiteral("Sin balanza");

// The values last read.
extern Valores Actuales;

// Reads "OCBar.ini" into Actuales (the defaults when it is missing; the file is not created).
Valores Inicializa_Valores_Otro_Codigo();
// Writes the nine lines. False when the file could not be written.
bool Graba_Valores(const Valores& v);

bool Activo_Otro_Codigo();
bool Es_Codigo_Externo(const QString& OCBarras);
double Devuelve_Importe(const QString& OCBarras);
QString Devuelve_Concepto(const QString& OCBarras);
// The scale's port name ("COM1"), "" without a scale.
QString Devuelve_Puerto();

// How long the scale is waited for, in milliseconds (3000 unless a test sets it).
int Espera_Balanza();
void Fija_Espera_Balanza(int milisegundos);

// The weight from the scale ("1.234"): the request "$" CR LF, then its answer up to CR or ETX.
// A scale that cannot be opened or does not answer in time gives "" after the message
// "No se ha podido leer la balanza.".
QString Lee_Balanza();

} // namespace CBarExt
