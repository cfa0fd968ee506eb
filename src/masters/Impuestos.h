#pragma once
#include <QString>
#include <vector>

namespace platform {
class Database;
}

// The tax rate list (table Tasas_Imp of "Ventas.mdb": Tasa1, Tasa2, PVentas, PCompras), the
// names of the two taxes (table Nombres_Imp: Nombre, Indice) and the equivalence-surcharge rule.
// A rate's position counts from 1 in the list ordered by Tasa1 descending.
// The forms that take a connection work on the caller's, which reaches "Ventas.mdb" as its
// main file or attached as "ventas"; the others open "Ventas.mdb" themselves.
namespace Impuestos {

// Tasa1 of the first row marked default in sales; 21 when there is none or it is unreadable.
double Devuelve_Tasa_Defecto();
double Devuelve_Tasa_Defecto(platform::Database& db);
// Tasa1 at position iIndex (1 or less: the first, highest rate); 16 past the end or unreadable.
double Devuelve_Tasa(int iIndex);
double Devuelve_Tasa(platform::Database& db, int iIndex);
// Position of rate T (the last match); else that of the default sales rate; else 1. The form
// without a connection tries a few times to open "Ventas.mdb" and tells when it cannot.
int Devuelve_Posicion_Tasa(double T);
int Devuelve_Posicion_Tasa(platform::Database& db, double T);
// Number of rates; 0 when the table cannot be read.
int Numero_Impuestos();
int Numero_Impuestos(platform::Database& db);
// The equivalence surcharge of a VAT rate: 4 -> 0.5, 7 or 8 -> 1, 10 -> 1.4, 16 or 18 -> 4,
// 21 -> 5.2, any other 0. Opens no database.
double Devuelve_Recargo_Segun_Iva(double Tasa);
// Name of tax 1; "I.V.A." when missing, blank or unreadable.
QString Devuelve_Nombre_Impuesto1();
QString Devuelve_Nombre_Impuesto1(platform::Database& db);

// Schema steps of the start-up upgrade, each run on the connection given (outside a
// transaction) or on the files it opens.
// Nombres_Imp and Tasas_Imp when missing, each made with its default rows (the loaded taxes of
// the default series), and ImpVenta, ImpCompra in Arts.
void Actualiza_Varios_Ivas();
void Actualiza_Varios_Ivas(platform::Database& db);
// Tasa SINGLE in the line tables of every yearly database from 1900 to the current year; the
// connection form on one yearly file (its main file).
void Actualiza_Documentos_Varios_Ivas();
void Actualiza_Documentos_Varios_Ivas(platform::Database& ano);

// One rate of the rates editor.
struct Tasa {
    double Tasa1 = 0;
    double Tasa2 = 0;
    double PVentas = 0;
    double PCompras = 0;
    bool operator==(const Tasa&) const = default;
};

// The rates editor's working list, in table order.
class Lista_Tasas {
public:
    explicit Lista_Tasas(std::vector<Tasa> tasas = {});
    const std::vector<Tasa>& tasas() const { return m_tasas; }
    int editada() const { return m_editada; }
    void Edita(int i);
    void Sin_Edicion() { m_editada = -1; }
    void Quita(int i);
    // Enters the typed pair into the entry being edited or as a new one; false (nothing
    // changed) when another entry holds the same pair. A ticked default mark is taken from
    // every other entry.
    bool Introduce(double Tasa1, double Tasa2, bool PVentas, bool PCompras);
    // The list's lines: "21", "21 + 5.2".
    QStringList Textos() const;

private:
    std::vector<Tasa> m_tasas;
    int m_editada = -1;
};

// The names of tax 1 and tax 2 ("" when missing) and the rate list, as the editor loads them.
struct Datos_Editor {
    QString Nombre1;
    QString Nombre2;
    std::vector<Tasa> Tasas;
};
Datos_Editor Lee_Editor();
Datos_Editor Lee_Editor(platform::Database& db);
// Rewrites both tables in one transaction: the two names and the list in order. False when
// nothing could be written (the tables are left as they were).
bool Graba_Editor(const QString& Nombre1, const QString& Nombre2, const std::vector<Tasa>& Tasas);
bool Graba_Editor(platform::Database& db, const QString& Nombre1, const QString& Nombre2,
                  const std::vector<Tasa>& Tasas);

} // namespace Impuestos
