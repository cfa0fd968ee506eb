#pragma once
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "sales/Anos_Adjuntos.h"
#include "sales/Stock_Origenes.h"

namespace platform {
class Database;
}

// While a document that holds its stock through its sources (sales/Stock_Origenes.h) exists, a
// source it holds cannot be changed or deleted. The forms here work on the save's connection, on
// the year files it has attached.
namespace Universal {

// The document a stored source was passed into, when that document holds its lines.
struct Destino_Retenedor {
    QString Tipo;
    qint32 Numero = 0;
    QString Serie;
    int Ano = 0;
};
// Looks for the document the stored source (its header in the file under `esquema`, of year
// `ano`) was passed into, in the year files of `ano` to `ano` + 3 that `db` has attached.
// nullopt when it was not passed on, or its destination is gone or does not hold its lines.
std::optional<Destino_Retenedor> Destino_Que_Retiene(platform::Database& db, const QString& esquema, const QString& NForm,
                                                     qint32 n, const QString& s, int ano);
// The refusal: "... No se ha guardado el documento." or, when deleting, "... No se ha borrado nada."
QString Texto_Retenido(const Destino_Retenedor& d, bool borrar);

} // namespace Universal
