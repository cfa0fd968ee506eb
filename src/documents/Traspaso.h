#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "documents/Universal.h"

namespace platform {
class Database;
}

// The shop-to-shop transfer file: a delivery note made out to another shop of the remote-till
// synchroniser, written for that shop as elements, one a line, with the full article records.
namespace Universal {

// A delivery note as the file takes it: the texts of the editor's boxes and grid.
struct Datos_Traspaso {
    QString Tienda;            // the party: the receiving shop
    qint32 Numero = 0;         // the number saved
    QString Serie;
    QDate Fecha;
    QString Base, Iva, RecEq, Total;
    std::vector<Linea> Lineas;
};

// This shop's name: the first line, trimmed, of "sincroniza\nombre_local.ini" of the program
// folder ("" when missing).
QString Nombre_Tienda_Local();
// The position of a shop in "sincroniza\conf_sinc.ini" (after five header lines, records of three
// lines, the first the name; names matched trimmed, in capitals; the last one counts), -1 when
// none.
qint32 Posicion_Tienda_Sincro(const QString& Tienda);
// The file a delivery note to that shop goes into ("Traspasos/<this>_<that>_<number>.xml" of the
// program folder), or nothing when it is no delivery note, the synchroniser is not set up, either
// shop is unknown or both are the same.
std::optional<QString> Fichero_Traspaso(const QString& Nombre_Form, const QString& Tienda, qint32 Numero);
// The lines of the file; the articles are read on `ventas` ("Ventas.mdb" of the data folder).
QStringList Lineas_Traspaso(const Datos_Traspaso& d, const QString& Local, platform::Database& ventas);
// Writes the file (the folder made when missing); false when it could not be written.
bool Escribe_Fichero_Traspaso(const QString& Fichero, const Datos_Traspaso& d);

} // namespace Universal
