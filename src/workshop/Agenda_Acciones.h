#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The book's actions for the customer it shows: new documents, receipts and their searches.
// The windows they open belong to other areas: main() installs them in Ganchos().
namespace Agenda {

struct Ganchos_Agenda {
    // A new document in the desk editor: type code, stock sign and caption; the customer goes
    // into its party box when not empty.
    std::function<void(const QString& Nombre_Form, int Corrector, const QString& Titulo, const QString& Cliente)>
        Nuevo_Documento;
    // The document search of a type, with the stock sign and caption a found document opens
    // with and the window's caption; the customer filter, searched at once when not empty.
    std::function<void(const QString& Nombre_Form, int Corrector, const QString& Futuro_Caption, const QString& Caption,
                       const QString& Cliente)>
        Localiza_Documentos;
    // The touch till's ticket finder (current year, default series).
    std::function<void()> Localiza_Tickets_Tactil;
    // A new receipt with the customer in its payer list; the receipt search.
    std::function<void(const QString& Cliente)> Nuevo_Recibo;
    std::function<void()> Localiza_Recibos;
};
Ganchos_Agenda& Ganchos();

// The document list by the profile's rights: the five sales entries (right 1), the separator
// (both), the three purchase entries (right 2); `Elegida` the entry chosen (-1: none).
struct Lista_Documentos {
    QStringList Entradas;
    int Elegida = -1;
};
Lista_Documentos Documentos_Agenda(const QString& Perfil);

// The stock sign of a type code of the list: 0 for quotes and orders, -1 for purchase delivery
// notes and invoices, 1 otherwise.
int Corrector_Documento(const QString& Codigo);

// Nuevo and Localizar of the list's text for the book's customer (may be empty). A text that
// stands for no type is told ("Seleccione el documento a crear." / "... a localizar.").
void Nuevo_Documento(const QString& Texto, const QString& Cliente);
void Localiza_Documento(const QString& Texto, const QString& Cliente);

} // namespace Agenda
