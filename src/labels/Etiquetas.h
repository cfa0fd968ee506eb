#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

#include "labels/ConfEts.h"
#include "masters/Arts_Unidad.h"

namespace platform {
class Database;
class Query;
}

// Article price labels: the loaded layout, the list, the walk over the sheets and the texts
// of a label. The window draws them on the printer.
namespace Etiquetas {

// A face's logo ("<f>logo.eti", "<f>logo_2.eti"), in millimetres.
struct Logotipo {
    QString Fichero;
    double Inicio_X = 0, Ancho = 0, Inicio_Y = 0, Alto = 0;
};

// A layout as a print job reads it, once: the sheet file, the logos and the values of its other
// files, the shop's name in place of the free-text placeholder.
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
    ConfEts::Valores Valores;
};
// The base name of the layout at `iPos` (from 0) of the list, names it for the readers
// (ConfEts::Inicializa_Ficheros) and reads its sheet and logo files. nullopt without that layout.
std::optional<Disposicion> LeeEtiqueta(int iPos);
Disposicion Lee_Disposicion(const QString& base);

// A row of the list: code, concept, number of labels as text; the units the caller listed (the
// stock, a line's quantity), which the window offers as one label per unit; the article file
// its prices come from.
struct Fila {
    QString Codigo, Concepto, Cantidad;
    QString Unidades = QStringLiteral("1");
    Arts::Catalogo Catalogo = Arts::Catalogo::Arts;
};
// The number of labels of a text: its leading number (a decimal comma read as the point),
// nearest whole, a half to the even one; 0 when negative or without a number.
int Cantidad(const QString& texto);
// The list from a search grid's texts (row 0 the heading; internal number in column 1, code or
// supplier reference in 2, concept in 3, the units in `ColUds`, "1" when -1): one label for each
// article, its code the article's own read by its number on `ventas` (column 2 when none is found
// or `ventas` is null). `texto(fila, col)` reads the grid.
std::vector<Fila> Filas_Busqueda(platform::Database* ventas, int filas, int ColUds,
                                 const std::function<QString(int, int)>& texto,
                                 Arts::Catalogo catalogo = Arts::Catalogo::Arts);
// The list from a purchase document's lines (rows 0 to filas - 2; code 1, concept 2, units 3),
// each code checked as an article code, else taken as a supplier reference; one label for each.
std::vector<Fila> Filas_Compras(platform::Database& ventas, int filas,
                                const std::function<QString(int, int)>& texto);

// A cell of the sheet: page from 1, column and row from 0.
struct Celda {
    int pagina, X, Y;
};
// Takes out of `filas` those whose label prints its code in Code 39 (the layout prints a barcode
// and the code is no EAN it prints as such, `ean` the layout's choice) when Code 39 cannot carry
// the code as it is (Arts::Fuera_De_Code39): its bars would read as another code. The message
// naming their articles, "" when none was taken out.
QString Aparta_Sin_Code39(std::vector<Fila>& filas, const Disposicion& d);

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
// The articles of a print job: its queries prepared once on the job's "Ventas.mdb" (which may be
// null: no article found then), one lookup for each label.
class Lector_Articulos {
public:
    explicit Lector_Articulos(platform::Database* ventas);
    ~Lector_Articulos();
    Articulo Lee(const QString& codigo, Arts::Catalogo catalogo = Arts::Catalogo::Arts);

private:
    platform::Database* m_ventas;
    std::unique_ptr<platform::Query> m_consulta[2];
};
// The article of that code in that article file on the caller's "Ventas.mdb" (the second
// catalogue has no unit of measure).
Articulo Lee_Articulo(platform::Database& ventas, const QString& codigo, Arts::Catalogo catalogo = Arts::Catalogo::Arts);
// "3.00 €": the ticket price, one space, the active currency's symbol; "" when not printed.
QString Texto_Precio(const Articulo& a);
// "PVP/kg: 6.00€": the price per unit of measure; "" when not printed (no unit, a measure of 0).
QString Texto_Precio_Unidad(const Articulo& a);
// The concept shortened from its end until `ancho(texto)` is less than `limite` ("" at worst).
QString Concepto_Ajustado(QString concepto, double limite, const std::function<double(const QString&)>& ancho);

} // namespace Etiquetas
