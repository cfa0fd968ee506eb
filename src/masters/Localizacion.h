#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The searches of the supplier and seller windows over "Ventas.mdb": filters as bound values,
// the sort column picked from a fixed list.
namespace Localizacion {

struct Filtro {
    enum Tipo {
        Contiene,   // the text anywhere in the column, either case, taken literally
        Igual,      // the whole value
        Telefono,   // the whole value of Tfno1, Tfno2, Movil or Fax
    };
    QString columna;
    QString texto;   // an empty text adds nothing
    Tipo tipo = Contiene;
};

// `orden` when it is one of `permitidas`, else the first of them.
QString Orden_Valido(const QString& orden, const QStringList& permitidas);

// The rows of `tabla` (its `columnas` as texts, Null as "") that meet every filter given, sorted
// by the allowed column `orden`; nullopt when the file or the table cannot be read.
std::optional<std::vector<QStringList>> Busca(const QString& tabla, const QStringList& columnas,
                                              const std::vector<Filtro>& filtros, const QString& orden,
                                              const QStringList& permitidas);

// The values of a column of a table, sorted, Null skipped; with `distintos` each value once.
QStringList Valores(const QString& tabla, const QString& columna, bool distintos);

} // namespace Localizacion
