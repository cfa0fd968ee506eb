#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The list being printed (Imprime_Listado, foundation/windows/impresion_listado.h) and the
// measures of list and grid printing. Column k of a list is element k - 1 of these vectors.
namespace Basico {

// A row of a printed list: its cells by column, and its height in text lines (1 at least).
struct Fila_Listado {
    QStringList Celdas;
    int Lineas = 1;
};

// The list's columns: titles and widths in twips. A list prints the columns both vectors hold.
extern QStringList Titulos_Columnas_Listado;
extern std::vector<double> Anchos_Columnas_Listado;
// The rows of the page being printed.
extern std::vector<Fila_Listado> Filas_Listado;
// The search filters of the list ("Nombre: " and its value), printed above it by the
// column-choice dialogs; the search windows fill them before they open one.
extern QStringList Titulos_Parametros_Listado;
extern QStringList Valores_Parametros_Listado;

// The number of columns of the list.
int Num_Columnas_Listado();
// Empties the list's columns and rows (the filters stay).
void Vacia_Listado();

// Whether a cell reads as a number, printed right-aligned: an optional sign, digits with
// thousands points or a decimal point, an optional decimal comma ("12", "-3", "12.5",
// "1.234,56", "12,50", ",5").
bool Es_Numerico(const QString& Texto);

// A block of consecutive columns printed across one sheet, [Primera, Ultima] counted from 0.
// A part with Ultima < Primera holds no column (a list without columns). A column wider than
// the usable width stands alone in its part, clipped to that width (Recortada).
struct Parte_Listado {
    int Primera = 0;
    int Ultima = -1;
    bool Recortada = false;
};
// The parts of a list whose column widths are `Anchos` on a usable width `Ancho`: each part
// holds as many columns as fit (their sum no more than the width). Always one part at least.
std::vector<Parte_Listado> Partes_Listado(const std::vector<double>& Anchos, double Ancho);

// The letter of a part, from 1: "A" to "Z", then "AA", "AB"...
QString Letra_Parte(int Parte);

// Scale of a printed grid: the visible widths `Anchos` (hidden columns 0) spread over the
// usable width; 1 when they add up to nothing.
double Escala_Grid(const std::vector<double>& Anchos, double Ancho);

// The page heading of the column-choice dialogs: "Vendaro - " title " - " today's date
// "dd/mm/yyyy" " - Pág. " page number.
QString Titulo_Pagina_Listado(const QString& Cabecera, int Pagina);

} // namespace Basico
