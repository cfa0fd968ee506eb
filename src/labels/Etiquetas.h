#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// Article price labels: the loaded layout, the list, the walk over the sheets and the texts
// of a label. The window draws them on the printer.
namespace Etiquetas {

// A face's logo ("<f>logo.eti", "<f>logo_2.eti"), in millimetres.
struct Logotipo {
    QString Fichero;
    double Inicio_X = 0, Ancho = 0, Inicio_Y = 0, Alto = 0;
};

// The sheet file and the logos of a layout, as a print reads them once.
struct Disposicion {
    int filas = 0, columnas = 0;
    double sup_margen = 0, lat_margen = 0;
    int ancho_etiqueta = 0, alto_etiqueta = 0;
    bool Check1 = false, Check2 = false, Check3 = false, Check8 = false, Check12 = false, Check10 = false;
    double h_cbarras = 0, v_cbarras = 0, ancho_cbarras = 0, alto_cbarras = 0;
    double h_PVP = 0, v_PVP = 0, h_concepto = 0, v_concepto = 0;
    double h_cbarras2 = 0, v_cbarras2 = 0, ancho_cbarras2 = 0, alto_cbarras2 = 0;
    double h_PVP2 = 0, v_PVP2 = 0, h_concepto2 = 0, v_concepto2 = 0;
    std::optional<Logotipo> Logo, Logo2;
};
// The base name of the layout at `iPos` (from 0) of the list, names it for the readers
// (ConfEts::Inicializa_Ficheros) and reads its sheet and logo files. nullopt without that layout.
std::optional<Disposicion> LeeEtiqueta(int iPos);
Disposicion Lee_Disposicion(const QString& base);

// A row of the list: code, concept, number of labels as text.
struct Fila {
    QString Codigo, Concepto, Cantidad;
};
// The number of labels of a text: its leading number (a decimal comma read as the point),
// nearest whole, a half to the even one; 0 when negative or without a number.
int Cantidad(const QString& texto);
// The list from a search grid's texts (row 0 the heading; code in column 2, concept in 3, the
// number of labels in `ColUds`, "1" when -1). `texto(fila, col)` reads the grid.
std::vector<Fila> Filas_Busqueda(int filas, int ColUds, const std::function<QString(int, int)>& texto);
// The list from a purchase document's lines (rows 0 to filas - 2; code 1, concept 2, units 3),
// each code checked as an article code, else taken as a supplier reference.
std::vector<Fila> Filas_Compras(platform::Database& ventas, int filas,
                                const std::function<QString(int, int)>& texto);

// A cell of the sheet: page from 1, column and row from 0.
struct Celda {
    int pagina, X, Y;
};
// The cells of `total` labels from row FilaIni and column ColumnaIni (from 1) of the first sheet,
// left to right, then top to bottom, a new sheet after the last cell.
std::vector<Celda> Recorrido(int total, int FilaIni, int ColumnaIni, int filas, int columnas);
// The message for a start outside the sheet, nullopt when it lies inside.
std::optional<QString> Comprueba_Inicio(int FilaIni, int ColumnaIni, int filas, int columnas);

// What a label prints of its article, in the active currency.
struct Articulo {
    bool encontrado = false;
    std::optional<double> PVP;      // ticket price (with taxes); nullopt when Null
    bool Hay_Base = false;          // the price without taxes is not Null
    QString UMedida, Medida;
    QString Referencia;
};
// The article of that code on the caller's "Ventas.mdb".
Articulo Lee_Articulo(platform::Database& ventas, const QString& codigo);
// "3.00 €": the ticket price, one space, the active currency's symbol; "" when not printed.
QString Texto_Precio(const Articulo& a);
// "PVP/kg: 6.00€": the price per unit of measure; "" when not printed (no unit, a measure of 0).
QString Texto_Precio_Unidad(const Articulo& a);
// The concept shortened from its end until `ancho(texto)` is less than `limite` ("" at worst).
QString Concepto_Ajustado(QString concepto, double limite, const std::function<double(const QString&)>& ancho);

} // namespace Etiquetas
