#pragma once
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace platform {
class Database;
}

// The repair history of a serial number: the invoices, delivery notes, repair orders and
// quotes whose header carries it, year by year from the current one back while the yearly
// files follow one another.
namespace HistorialAp {

struct Fila {
    QString Fecha;        // "dd/mm/yyyy", "" when Null
    QString Averia;
    QString Reparacion;
    QString Numero;
    QString Etiqueta;     // "Fact", "Alb", "Rep", "Pres"
};

// One yearly file on the caller's connection (the file as main, or attached as "ano"): the
// four header tables in order, rows as stored. A table that cannot be read adds nothing.
void Localizar_Ano(platform::Database& ano, const QString& NSerie, std::vector<Fila>& filas);
// Today's year and the years before it, while each yearly file exists; a file that cannot be
// opened ends the walk there.
std::vector<Fila> Localizar(const QString& NSerie);

// The same search keeping its yearly connections between searches (the history window keeps
// one): a file is opened again when it is another file (restored, replaced) or gone.
class Lector {
public:
    Lector();
    ~Lector();
    std::vector<Fila> Localizar(const QString& NSerie);

private:
    struct Ano_Abierto;
    std::map<int, std::unique_ptr<Ano_Abierto>> m_anos;
};

} // namespace HistorialAp
