#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

// The touch ticket finder without its window: the checks of its filters, the search over the
// yearly files from the newest year down, its filter lists and the ticket-printer list.
namespace LocTactil {

// The filters as the window holds them.
struct Filtros {
    QString Nombre_Form = QStringLiteral("Ticket");   // document type: Gral<type>, Det<type>
    QString Serie;
    QString Numero;     // a whole number, or empty
    QString Cliente;
    QString Vendedor;
    QString Concepto;   // some line's concept contains it, taken literally
    QDate Inicio, Fin;
};

// A failed check: its message and the box that takes the focus.
struct Fallo_Filtro {
    QString mensaje;
    QString control;   // "txtFechaIni", "txtFechaFin" or "txtNumero"
};
// The checks before a search, in order: both dates given, both dates valid, the number a whole
// number when given.
std::optional<Fallo_Filtro> Comprueba_Filtros(const QString& FechaIni, const QString& FechaFin, const QString& Numero);
// A date typed as "dd/mm/yyyy" (also d/m/yyyy); invalid when it is no date.
QDate Lee_Fecha(const QString& texto);

// One listed document.
struct Fila {
    qint32 Numero = 0;
    QDate Fecha;
    QString Cliente;
    std::optional<qint64> Total;   // cents, active currency; nothing when stored Null or out of range
    std::optional<qint64> Base;    // cents: Importe
    std::optional<qint64> Impuestos;
    bool Sin_Pago = false;         // IPago1, IPago2 and IPago3 all 0 (Null is not 0)
};

struct Resultado {
    std::vector<Fila> filas;   // newest year first, highest number first within a year
    qint64 Total = 0, Base = 0, Impuestos = 0;   // cents
    bool Algun_Ano = false;    // some year of the range had its file
};

// The search: each year from the end date's down to the start date's whose file exists; a year
// whose file or statement fails is skipped. Values bound; the concept is matched literally.
Resultado Localizar(const Filtros& f);

// The filter lists of "Ventas.mdb".
struct Listas {
    QStringList Clientes, Dependientes, Series;
    int Serie_Defecto = -1;   // index in Series of the last with Defecto 1, -1 when none
};
Listas Carga_Listas();

// The list as text for the ticket printer, `W` characters per line. `filas` are the grid's
// cells: number, date "dd/mm/yyyy", total text.
struct Linea_Lista {
    QString Numero, Fecha, Total;
};
QString Texto_Lista_Ticket(const QString& Numero, const QString& FechaIni, const QString& FechaFin,
                           const QString& Cliente, const std::vector<Linea_Lista>& filas, int W);
// Sends that text to the default series' ticket printer through the text writers: its port
// (Universal::Imprime_LPT1) when it prints on a port; otherwise `impresora` is called with the
// text, the printer name and the series (the windows library's writer). False with `error`.
bool Imprime_Texto_Lista(const QString& texto, const std::function<void(const QString&, const QString&, const QString&)>& impresora,
                         QString* error = nullptr);

// Whether the logged-in seller may export the list (the listings right).
bool Puede_Exportar();
inline const QString kMsgSinPermisoExportar = QStringLiteral("No tiene permisos para realizar esta opción.");

} // namespace LocTactil
