#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The payment methods (table FPago of "Ventas.mdb": Nombre, Banco, Comision), the lookups the
// payment windows, the closings and the reports make on them, and the rules of their editor
// (frmFPago). The forms that take a connection work on the caller's, which reaches
// "Ventas.mdb" as its main file or attached as "ventas"; the others open the file themselves.
// Every value reaches the statements bound.
namespace FPago {

// One payment method: its name, the bank or cash box that receives its payments (a name of
// table Bancos; "Caja" is the cash box) and the bank's commission in percent.
struct Forma {
    QString Nombre;
    QString Banco;
    double Comision = 0;
    // The name an editor's row was read under ("" for a row it added): a row renamed is the
    // same row.
    QString Leida = {};
    bool operator==(const Forma&) const = default;
};

// --- Lookups -------------------------------------------------------------------------------

// The number of payment methods (rows with a name); 0 when the table cannot be read.
int NumFPago();
int NumFPago(platform::Database& db);

// The name of the first method (in table order) bound to `Banco`; "" when none, when that
// row has no name or when the table cannot be read.
QString Devuelve_FPago(const QString& Banco);
QString Devuelve_FPago(platform::Database& db, const QString& Banco);

// The bank of a payment method. `FPago` may be a document's payment text, the collected flag
// ("1" or "0") followed by the method's name: a leading digit is removed first; when no method
// has that name, one more leading character is removed and the table asked once more. A text
// naming no method but holding "Vale" (a voucher payment, "Vale Nº: 12") gives "Vales".
// "" for an empty text (nothing is read), when nothing is found or the table cannot be read.
// `sinMarca`, when given, receives the text with its leading digit removed.
QString Devuelve_Banco(const QString& FPago, QString* sinMarca = nullptr);
QString Devuelve_Banco(platform::Database& db, const QString& FPago, QString* sinMarca = nullptr);

// The payment method names the payment windows list: those not Null, in table order; nullopt
// when the table cannot be read.
std::optional<QStringList> Formas_Pago();
std::optional<QStringList> Formas_Pago(platform::Database& db);

// Whether a bank is the cash box the payment windows put first: "CAJA" or "CONTADO" in any
// letter case.
bool Es_Banco_Caja(const QString& Banco);

// --- The editor ----------------------------------------------------------------------------

constexpr int Largo_Nombre = 50;

// Every row of the table in the order written (a Null name or bank reads ""); nullopt when
// the table cannot be read.
std::optional<std::vector<Forma>> Lee_Formas_Pago();
std::optional<std::vector<Forma>> Lee_Formas_Pago(platform::Database& db);

// The bank names in alphabetical order, Null names left out; nullopt when they cannot be read.
std::optional<QStringList> Bancos();
std::optional<QStringList> Bancos(platform::Database& db);

// A commission as the editor's grid shows it: "" for 0, else its general form with a point
// ("2.5", "-3").
QString Texto_Comision(double Comision);
// The commission a box or grid cell holds: its leading number, a decimal comma read as a point
// ("2,5" is 2.5); "" is 0.
double Comision_De_Texto(const QString& Texto);
// Whether a typed commission is a number: an optional sign, digits and one decimal point or
// comma, blanks around allowed.
bool Comision_Valida(const QString& Texto);

// The editor's check of its entry boxes, first failure only: the Spanish warning and the box
// that takes the focus ("txtNombre", "cmbBanco", "txtComision").
struct Fallo {
    QString mensaje;
    QString control;
};
// `otros` are the names of the grid's other rows (the row being changed left out); `bancos`
// the bank list (compared exactly).
std::optional<Fallo> Valida_Linea(const QString& Nombre, const QString& Banco, const QString& Comision,
                                  const QStringList& otros, const QStringList& bancos);

// Whether a row may not be changed or deleted: the one named exactly "Caja".
bool Forma_Bloqueada(const QString& Nombre);

// Where a new name goes in the grid: before the first name that sorts after it (by character
// codes), else at the end.
int Posicion_Insercion(const QStringList& nombres, const QString& Nombre);

// Rewrites the table with `formas`, in their order, as one unit of work: every row or none.
// False (and nothing changed) when a step fails.
bool Graba_Formas_Pago(platform::Database& db, const std::vector<Forma>& formas);
// The same on its own connection to "Ventas.mdb", then the change records: the deletion of
// every row and one record per row written.
bool Graba_Formas_Pago(const std::vector<Forma>& formas);
// The editor's save: the table as stored now with only what the editor changed from `leidas`
// (the rows as it showed them) to `formas`, so another till's change to any other row stays.
// False with `*rechazo` (Fichas::kMsgCajaCambiada, Fichas::kMsgFilaEliminada) when another till
// changed or deleted a row the editor changed meanwhile, false with it empty when a step failed;
// nothing is changed either way. A row is known by the name it was read under (Leida): one
// renamed that another till deleted meanwhile is refused naming it, never brought back under its
// new name. Nothing changed writes nothing.
bool Graba_Formas_Pago(const std::vector<Forma>& leidas, const std::vector<Forma>& formas, QString* rechazo);

} // namespace FPago
