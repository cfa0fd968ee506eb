#pragma once
#include <QString>
#include <optional>

// Ticket logo files "LogoTicket<serie>.ini" (path, horizontal start, width, height; in the
// data folder) and the label logo files named by the label designer (path, horizontal start,
// width, vertical start, height).
namespace LogoTicket {

QString Fichero_Logo(const QString& Serie);

struct Logotipo {
    QString Ruta;
    QString IniX, Ancho, IniY, Alto;   // as the boxes show them
    bool operator==(const Logotipo&) const = default;
};

// Reads the file of a mode (1: ticket series, 2: label logo file); numbers rewritten with a
// point. nullopt when the file does not exist or the mode is neither.
std::optional<Logotipo> Carga_Logotipo(const QString& Serie_O_Fichero, int Modo);
// Writes the file of the mode: 4 lines in mode 1, 5 in mode 2; each number as the leading
// number of its box with a point ("2,5" is 2, "" is 0). False when not written.
bool Graba_Logotipo(const QString& Serie_O_Fichero, int Modo, const Logotipo& logo);

QString Ruta_Logotipo(const QString& Serie);
float Inicio_Logotipo(const QString& Serie);
float Ancho_Logotipo(const QString& Serie);
float Alto_Logotipo(const QString& Serie);

} // namespace LogoTicket
