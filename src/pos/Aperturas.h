#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The drawer openings log ("Aperturas" of "Cajon.mdb") as the openings viewer lists it.
namespace Aperturas {

struct Apertura {
    QString Usuario;
    QString Fecha;   // "dd/mm/yyyy"
    QString Hora;    // "hh:mm:ss"
    bool operator==(const Apertura&) const = default;
};

struct Total {
    QString Dependiente;
    long Aperturas = 0;
    bool operator==(const Total&) const = default;
};

struct Resultado {
    std::vector<Apertura> filas;
    std::vector<Total> totales;   // one per seller of the list, in its order
};

// The sellers' names in ascending order ("Ventas.mdb"); empty when they cannot be read.
QStringList Carga_Dependientes(platform::Database& ventas);
QStringList Carga_Dependientes();

// The openings from the start of `inicio` to the end of `fin`, only those of `usuario` when it
// is not empty, and the count per seller of `dependientes` (names compared exactly). nullopt
// when the log cannot be read.
std::optional<Resultado> Busca_Aperturas(platform::Database& cajon, const QDate& inicio, const QDate& fin,
                                         const QString& usuario, const QStringList& dependientes);
std::optional<Resultado> Busca_Aperturas(const QDate& inicio, const QDate& fin, const QString& usuario,
                                         const QStringList& dependientes);

} // namespace Aperturas
