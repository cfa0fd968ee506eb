#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Database;
}

// A receipt's mark in a document's Envio ("Rec-4-/2025/": Escribe_Enlace of "Rec", the receipt's
// number and year). The receipt's save writes it on an invoice, a delivery note or a repair order;
// a document made from a marked one takes it over; renumbering or deleting the receipt finds it on
// those types only. A receipt's concept names the documents it was made of ("Albarán Nº: 5").
namespace Universal {

// The types whose documents carry a receipt's mark: "Fact", "Alb", "Reps".
const QStringList& Tipos_Con_Recibo();
bool Lleva_Recibo(const QString& Tipo);

// The receipt's mark a link holds, written with its year (a mark stored without it names the
// receipt of `Ano`, the year of the document it is on); nullopt when the link is no receipt's mark.
std::optional<QString> Marca_Recibo(const std::optional<QString>& Envio, int Ano);
// "el recibo nº 4 de 2025" for a mark (Marca_Recibo's form).
QString Texto_Recibo(const QString& Marca);

// The concept a receipt made of document `Numero` of `Tipo` proposes ("Albarán Nº: 5"); "" for a
// type that carries no receipt.
QString Concepto_Recibo(const QString& Tipo, qint64 Numero);
// The numbers of documents of `Tipo` a concept names: after the words Concepto_Recibo writes, or
// their plural ("Albaranes Nº: 3, 5"), the pieces between commas that are whole numbers.
QList<qint64> Numeros_Concepto(const QString& Concepto, const QString& Tipo);
// The concept of the receipt a mark names, in its year's file as `db` reaches it (any alias);
// nullopt when that file is not attached or holds no such receipt.
std::optional<QString> Concepto_Marcado(platform::Database& db, const QString& Marca);

} // namespace Universal
