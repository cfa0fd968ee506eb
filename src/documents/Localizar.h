#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Database;
}
namespace Clientes {
struct Titulares_Deuda;
}

// The search of saved documents of one type over the yearly files (the window is frmLoc):
// filters in, rows and sums out. Reads only; every value bound, table names from the schema's
// document types.
namespace Loc {

// The filters as the window holds them, already read.
struct Filtros {
    QString Nombre_Form;                  // "Fact", "Alb", "Ticket"...
    QDate Inicio, Fin;                    // both days included
    std::optional<QString> Serie;         // unset: every series ("Todas")
    std::optional<qint64> NumIni, NumFin;
    bool Por_Base = false;                // amounts test Importe instead of the total
    std::optional<double> ImpIni, ImpFin;
    QString Moneda = QStringLiteral("1"); // "1": TotalMon1, else TotalMon2
    QString Cliente;                      // exact party name (letter case ignored)
    QString FPago;                        // payment method text contained in Pago, literally
    bool Pendientes = false;              // owed as the balance reads it (a type with no debts: Pago not "1...")
    QString CodCli;                       // party code; empty when not in use
    QString Vendedor;
    QString Concepto;                     // some line's concept contains it, literally
    QString NSerie;                       // some line carries that serial number
};

// A failed check of the typed filters: its message and the box that takes the focus.
struct Fallo_Filtro {
    QString mensaje;
    QString control;
};

// The filter boxes as typed.
struct Textos_Filtro {
    QString FechaIni, FechaFin, NumIni, NumFin, ImpIni, ImpFin;
};
// The checks of the search button in order: both dates given, both valid ("dd/mm/yyyy"),
// numbers whole, amounts numbers (a decimal comma or point).
std::optional<Fallo_Filtro> Comprueba_Filtros(const Textos_Filtro& t);
// A date typed "dd/mm/yyyy" (also d/m/yyyy); invalid when it is no date.
QDate Lee_Fecha(const QString& texto);
// A whole number typed (blanks around allowed); nothing when empty or not whole.
std::optional<qint64> Lee_Numero(const QString& texto);
// An amount typed with a decimal comma or point and an optional sign; nothing when empty or
// not a number.
std::optional<double> Lee_Importe(const QString& texto);

// One listed document.
struct Fila {
    qint32 Numero = 0;
    QString Serie;
    QDate Fecha;
    QString DNI, Cliente;
    std::optional<double> Total;   // active currency; nothing when stored Null
    double Base = 0;               // Importe (0 when Null)
    double Impuestos = 0;          // total - Importe (0 when Importe is Null)
    bool Sin_Pago = false;         // a ticket whose IPago1..3 are all 0
};

struct Resultado {
    std::vector<Fila> filas;       // newest year first; within a year by series, number descending
    double Total = 0;              // sum of the stored totals
    qint64 Base = 0, Impuestos = 0;   // sums of the two-decimal amounts, in cents
    bool Algun_Ano = false;        // some year of the range had its file
    bool Detenida = false;         // stopped before the end
    QStringList Ilegibles;         // files of the range that could not be read ("2015.mdb")
};

// Progress: the year being read (1 to the count of years) and the rows listed so far; the
// caller may set `*parar` from it to end the search, keeping what was found.
using Avance = std::function<void(int hecho, int total)>;

// The search over the yearly files from the end date's year down to the start date's. A year
// without its file is passed over; one whose file or statement fails is named in Ilegibles and
// passed over. An end before the start searches nothing.
Resultado Localizar(const Filtros& f, const Avance& avance = {}, const bool* parar = nullptr);
// One year (`Ano`) on the caller's connection to that year's file: its rows and sums added to
// `r`. Owed documents whose debt went on to another are left out: passed into one that holds
// debts, or through quotes and repair orders as `Titulares` reads them. False when the
// statement could not be run.
bool Localiza_Ano(platform::Database& ano, const Filtros& f, Resultado& r, const Avance& avance = {},
                  const bool* parar = nullptr, int Ano = 0, const Clientes::Titulares_Deuda* Titulares = nullptr);

// The statement of one year and its values, as run (for the benchmark and the tests).
struct Consulta {
    QString sql;
    QVariantList valores;
    bool vacia = false;   // a filter names a column the type does not have: nothing can match
};
Consulta Consulta_Ano(const Filtros& f);

// The pick lists of the window, from "Ventas.mdb" (empty when it cannot be read).
struct Listas {
    QStringList Clientes, Dependientes, Series, FPago;
};
Listas Carga_Listas(bool compra);

// The list as text for the ticket printer, `W` characters a line: the filters, an empty line,
// one line per row (number, date and amount: the total for tickets, the base otherwise).
struct Linea_Lista {
    QString Numero, Fecha, Importe;
};
QString Texto_Lista_Ticket(const QString& FechaIni, const QString& FechaFin, const QString& Cliente,
                           const std::vector<Linea_Lista>& filas, int W);

// "frmLoc.ini": the amount kind (0 total, 1 base, -1 none) and the search at opening.
struct Opciones {
    int Importe = 0;
    bool Localiza_Al_Abrir = true;
};
Opciones Lee_Opciones();
bool Graba_Opciones(const Opciones& o);

// Whether the logged-in seller may export the list (the listings right).
bool Puede_Exportar();

} // namespace Loc
