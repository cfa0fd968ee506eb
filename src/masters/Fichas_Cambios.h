#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// What a card's save writes of a stored row: only the boxes its user changed, compared in the
// stored form with what the card showed, and none when another till changed one of those boxes
// since the card read it. Every card's save (articles, customers, suppliers, sellers, payment
// methods, series) goes through it.
namespace Fichas {

// %1: the box as the card names it, %2: what the other till stored there.
inline const QString kMsgCajaCambiada = QStringLiteral(
    "«%1» ha cambiado en otro puesto desde que abrió la ficha (ahora %2): no se ha guardado. Vuelva a abrirla.");

// Whether two stored values are the same: Null is an empty text or 0 (as an empty box or 0.00
// shows it), numbers are compared to a millionth, a text that reads as a number against a
// number by its value, other values as texts.
bool Mismo_Valor(const QVariant& a, const QVariant& b);

// A stored value as the refusal names it: «9.99», "vacía" for Null or an empty text.
QString Texto_Valor(const QVariant& v);

// The refusal of a box another till changed to `guardado`.
QString Mensaje_Cambiada(const QString& caja, const QVariant& guardado);

// %1: the record as the card names it ("El artículo R1"). A card that read a stored record
// another till deleted meanwhile refuses with it: nothing is brought back.
inline const QString kMsgFichaEliminada =
    QStringLiteral("%1 se ha eliminado desde que abrió su ficha: no se ha guardado.");

// The columns a save writes of one stored row.
class Escritura {
public:
    // A box of the card: written when `nuevo` differs from what the card showed (`mostrado`:
    // the stored value `leido` as the box shows it, rounded or trimmed; `leido` itself when
    // unset). Without a row read (a new row, or a caller that keeps none) it is always written.
    void Caja(const QString& columna, const QString& nombre, const QVariant& nuevo, const std::optional<QVariant>& leido,
              const std::optional<QVariant>& mostrado = std::nullopt);
    // A column written only along with some box (a change stamp, a copy of another column).
    void Con_Cambios(const QString& columna, const QVariant& nuevo);

    // The refusal of the first written box whose stored value now (`guardado`, by column) is
    // neither what the card read nor what it writes (its column in `columna`); nullopt when none is.
    std::optional<QString> Rechazo(const std::function<QVariant(const QString&)>& guardado,
                                   QString* columna = nullptr) const;

    // Rechazo, then the update of row `rowid` of `tabla` (columns written as [name]) with what
    // changed. False with `*rechazo` set when refused, false alone when the statement failed.
    bool Graba_Fila(platform::Database& db, const QString& tabla, qint64 rowid,
                    const std::function<QVariant(const QString&)>& guardado, std::optional<QString>* rechazo) const;

    // What is written: nothing when no box changed.
    bool Vacia() const { return m_cajas.empty(); }
    QStringList Columnas() const;
    QVariantList Valores() const;
    // "a = ?, b = ?" with each column as `cita` writes it.
    QString Asignaciones(const std::function<QString(const QString&)>& cita) const;

private:
    struct Escrita {
        QString columna;
        QString nombre;
        QVariant nuevo;
        std::optional<QVariant> leido;
    };
    std::vector<Escrita> m_cajas;
    std::vector<std::pair<QString, QVariant>> m_extra;
};

// A list editor's rows (payment methods, series): each known by its key, with its boxes' values
// in stored form.
struct Fila {
    QString clave;
    QVariantList valores;
};
// %1: the row's key.
inline const QString kMsgFilaEliminada = QStringLiteral(
    "«%1» se ha eliminado en otro puesto desde que abrió la ventana: no se ha guardado. Vuelva a abrirla.");

// What a list editor stores: the rows stored now (`guardadas`) with only what its user changed
// from `leidas` (as the editor read them) to `nuevas`: rows added (at the end), taken away or
// with a box changed. `cajas` names each value's box; a row's box is named by `nombre` ("%1"
// the box, "%2" the key: "<caja> de <clave>"), a row deleted meanwhile by `fila` ("%1" the key).
struct Mezcla {
    std::vector<Fila> filas;
    bool cambios = false;               // something to write
    std::optional<QString> rechazo;     // a row or box the user changed that another till changed
};
Mezcla Mezcla_Filas(const std::vector<Fila>& leidas, const std::vector<Fila>& nuevas, const std::vector<Fila>& guardadas,
                    const QStringList& cajas, const QString& nombre = QStringLiteral("%1 de %2"),
                    const QString& fila = QStringLiteral("%1"));

} // namespace Fichas
