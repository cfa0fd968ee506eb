#pragma once
#include <QString>
#include <optional>
#include <vector>

// General settings: "Conf_Gral.ini" (records of three lines: tab, item, value), the closing
// flags of "IniCierres.ini" and the server folder line of "Conf_Red.ini". Every getter reads
// its file again, so a change saved by one till reaches the others at their next call.
namespace ConfGral {

struct Elemento_Conf_Gral {
    int Num_Pestana = 0;    // tab number (0 to 255)
    int Num_Elemento = 0;   // item number within the tab
    QString Valor;
};

// The settings list in memory: rebuilt by every getter and by the window's load, written back
// by Graba_Conf_Gral.
std::vector<Elemento_Conf_Gral>& Elementos_Conf_Gral();

// Rebuilds the list from "Conf_Gral.ini" (the defaults when it is missing or unreadable).
void Lee_Conf_Gral();
// Writes the list to "Conf_Gral.ini"; false when the file could not be written (left as it was).
bool Graba_Conf_Gral();
// Index (from 1) of the last entry with that tab and item; 0 when there is none.
int Busca_Elemento(int Num_Pestana, int Num_Elemento);

// Getters of "Conf_Gral.ini".
bool Muestra_Saldos_Cierre();
bool Graba_Antes_Imprimir();
bool Auna_Lineas();
void Fuerza_Grabacion_Al_Imprimir();
QString Tipo_Codigo_Proveedor();
QString Tipo_Codigo_Cliente();
bool Usa_Codigo_Cliente();
bool Usa_Codigo_Proveedor();
bool Muestra_Descuento_En_Documento();
QString Devuelve_Resena_Descuento();
int Devuelve_N_Caja();
bool boRepite_Proveedores();
bool boRepite_Clientes();
bool boRepite_Conceptos_Articulos();
QString Formato_Codigo_Articulos();

// "IniCierres.ini": pairs of lines, a name and its flag.
inline constexpr auto Nombre_Cobro_Total = "Cobro total";
inline constexpr auto Nombre_Cierre_Albaranes = "Cierre albaranes";

struct Marca_Cierre {
    QString Nombre;
    bool Marcada = false;
};

// True when "IniCierres.ini" is missing, else the flag of the last pair whose name matches
// Banco (upper-cased, spaces trimmed); false when none does.
bool Inicializa_Cierre(const QString& Banco);
// The same on pairs already read by Lee_Cierres (nullopt: no file).
bool Inicializa_Cierre(const std::optional<std::vector<Marca_Cierre>>& Marcas, const QString& Banco);
// The pairs stored in "IniCierres.ini", in file order; nullopt when it is missing.
std::optional<std::vector<Marca_Cierre>> Lee_Cierres();
// Writes "IniCierres.ini": one pair per bank, then "Cobro total" and "Cierre albaranes".
bool Graba_Cierres(const std::vector<Marca_Cierre>& Bancos, bool Cobro_Total,
                   bool Cierre_Albaranes);

// "Conf_Red.ini" in the data folder: one line, the server folder.
bool Graba_Conf_Red(const QString& Ruta);

} // namespace ConfGral
