#pragma once
#include <QDate>
#include <QString>

#include "platform/windows/printer.h"
#include "reports/Informes.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class Database;
class Grid;
}

// The frame every report window shares: its date boxes with their calendar buttons and check,
// its grid's export, and the print job with its heading, printer and orientation.
namespace Informes {

// The two date boxes (txtFechaIni, txtFechaFin) and their calendar buttons, made in `ventana`.
class Fechas_Informe {
public:
    // `Calendario_Fin` names the end date's button ("Picture1", "Picture2"); with
    // `Fin_Desde_Inicio` that calendar opens on the start date.
    Fechas_Informe(QWidget* ventana, Comprobacion tipo, const QString& Calendario_Fin = QStringLiteral("Picture1"),
                   bool Fin_Desde_Inicio = false);

    // The first of the current month and today.
    void Por_Defecto();
    // 1 January of this year and today, and a box that holds no date put back to its default.
    void Este_Ano();
    void Corrige();
    // The window's check: on a failure its message (exclamation, "Atención") and the focus.
    bool Comprueba();
    // `accion` run when the check passes (the compute buttons and keys).
    std::function<void()> Comprobando(std::function<void()> accion);
    // Both boxes hold a date.
    bool Validas() const;
    QDate Inicio() const;
    QDate Fin() const;

    QLineEdit* txtFechaIni = nullptr;
    QLineEdit* txtFechaFin = nullptr;
    QPushButton* Calendario_Inicio = nullptr;   // Picture6
    QPushButton* Calendario_Fin = nullptr;

private:
    Comprobacion m_tipo;
};

// How a report prints: on the main window's printer choice or the current printer, the heading
// with or without today's date, in landscape or as the printer is.
struct Modo_Impresion {
    bool Elige_Impresora = true;
    bool Con_Fecha = true;
    bool Horizontal = false;
    // The first page's heading in place of the caption's ("" for the caption's).
    QString Primera_Cabecera = QString();
    platform::PrintFont Fuente = {QStringLiteral("Courier New"), 10, true, false, false};
};

// One print job of a report, named after the report's title: printer, scale in twips, the font (by default "Courier New" bold 10
// points) and the first page's heading when made; the orientation in force before it back when it ends.
class Trabajo_Informe {
public:
    Trabajo_Informe(const QString& Titulo, const Modo_Impresion& modo);
    ~Trabajo_Informe();
    Trabajo_Informe(const Trabajo_Informe&) = delete;
    Trabajo_Informe& operator=(const Trabajo_Informe&) = delete;

    // The heading of further pages (without the page number).
    const QString& Cabecera() const { return m_cabecera; }
    // A filter line: the label in bold at 1000 twips, the value after it in normal weight.
    void Filtro(const QString& Etiqueta, const QString& Valor);
    // The label in bold at `x`, the value in normal weight `Ancho` measured in that weight after
    // it; the line ended with `Fin_Linea`.
    void Dato(double x, const QString& Etiqueta, const QString& Ancho, const QString& Valor, bool Fin_Linea);
    // A section's title in bold at 1000 twips, then an empty line.
    void Seccion(const QString& Texto);
    // The grid, its further pages headed by Cabecera() and their number.
    void Grid(platform::Grid& Grid);
    // A bold line ending 400 twips before the printable width.
    void Linea_Derecha(const QString& Texto);
    // Another heading on the current page (a second document of the same job uses it).
    void Cabecera_Pagina(const QString& Texto);
    // Another part of the job on a page of its own: page 1 again, the job's font, its first
    // heading `Primera_Cabecera`.
    void Nueva_Parte(const QString& Primera_Cabecera);
    // Ends the document; false when it could not be printed.
    bool Termina();
    platform::Printer& impresora() { return m_impresora; }
    int& pagina() { return m_pagina; }

private:
    platform::PrintJobName m_nombre;   // a PDF of the report is named and titled after it
    platform::Printer& m_impresora;
    platform::PrintOrientation m_orientacion;
    bool m_horizontal;
    QString m_cabecera;
    platform::PrintFont m_fuente;
    int m_pagina = 1;
    bool m_terminado = false;
};

// The date lines of a print that are not empty ("Fecha Inicio: " and "Fecha Fin: " unless told
// otherwise), then two empty lines.
void Imprime_Fechas(Trabajo_Informe& trabajo, const Fechas_Informe& fechas,
                    const QString& Inicio = QStringLiteral("Fecha Inicio: "), const QString& Fin = QStringLiteral("Fecha Fin: "));

// The export of one grid (Listados::Exporta) and of two: both to workbooks, else each to a
// comma-separated file named after its message "TABLA 1", "TABLA 2".
void Exporta_Tabla(platform::Grid& Grid);
void Exporta_Tablas(platform::Grid& Grid1, platform::Grid& Grid2);

// The amount texts of a grid cell back as numbers ("" is 0).
double Valor_Celda(const platform::Grid& Grid, int fila, int columna);

// Pieces of the report windows: a button with its caption, a totals label (white, bordered,
// right-aligned), a date box with its calendar button, a row of buttons at the right.
QPushButton* Boton(QWidget* ventana, const QString& nombre, const QString& texto);
QLabel* Etiqueta_Total(QWidget* ventana, const QString& nombre);
// A caption whose access key ("F&echa Final:") takes the focus to `control`.
QLabel* Etiqueta_De(QWidget* ventana, const QString& nombre, const QString& texto, QWidget* control);
QHBoxLayout* Fila_Fecha(QLineEdit* fecha, QPushButton* calendario);
QHBoxLayout* Fila_Botones(std::initializer_list<QPushButton*> botones);
// A grid with its fixed title row and column: titles and widths in twips, no other row.
void Prepara_Grid(platform::Grid& Grid, const QStringList& Titulos, const std::vector<int>& Anchos);
// The same titles and widths, the rows kept.
void Titulos_Grid(platform::Grid& Grid, const QStringList& Titulos, const std::vector<int>& Anchos);
// The series of "Ventas.mdb" by name into `cmbSerie`, the default one chosen; with fewer than two
// the list and its label are hidden. Loads the chosen series' sales taxes.
void Rellena_Series(platform::Database& db, QComboBox* cmbSerie, QLabel* Etiqueta);
// Tells the yearly files a computation could not read.
void Avisa_No_Leidos(const QList<int>& No_Leidos);

// The captions of a date row and their names; each caption's access key takes the focus to its box.
struct Rotulos_Fechas {
    QString Inicio = QStringLiteral("Fecha Inicial:");
    QString Fin = QStringLiteral("Fecha Final:");
    QString Nombre_Inicio = QStringLiteral("Label2");
    QString Nombre_Fin = QStringLiteral("Label3");
};
// The date row in columns 0 to 3 of `fila`: each caption, then its box with its calendar button.
void Coloca_Fechas(QGridLayout* caja, int fila, const Fechas_Informe& fechas, const Rotulos_Fechas& rotulos = {});

// The buttons that end a report window, by name: "Exportar", "Imprimir" and "Salir".
struct Botones_Salida {
    QString Exportar;
    QString Imprimir;
    QString Salir;
};
struct Fila_Salida {
    QPushButton* Exportar = nullptr;
    QPushButton* Imprimir = nullptr;
    QPushButton* Salir = nullptr;
    QHBoxLayout* fila = nullptr;   // not yet in a layout
};
// That row at the right, made in its order: export, print, and the window closed.
Fila_Salida Salida(QWidget* ventana, const Botones_Salida& nombres, std::function<void()> Exporta,
                   std::function<void()> Imprime);
// "Totales:" (Label1), then the totals at the right.
QHBoxLayout* Fila_Totales(QWidget* ventana, std::initializer_list<QLabel*> totales);
// The window's keys, made last: `Cierre` closes it, Return and Enter run `Calcula` when given;
// on release, or with `Al_Pulsar` on press.
void Teclas_Informe(QWidget* ventana, int Cierre, std::function<void()> Calcula = {}, bool Al_Pulsar = false);

// The statistics windows: the dates and the party box, the order by quantity or concept, the
// articles' and the labour's grids with their totals, the buttons and keys, and the print's head.
class Marco_Estadistica : public QWidget {
protected:
    // The dates and the party box; the window's own filters come next.
    explicit Marco_Estadistica(QWidget* parent);
    // A list that takes typing but adds nothing typed to itself, or a fixed one.
    QComboBox* Lista(const QString& nombre, bool editable = true);
    // After the window's own filters: the order box, both grids and their totals.
    void Crea_Resultados();
    // From `fila` down: the articles' caption, grid and `totales`, the buttons (the export one
    // named `Exportar`), the labour's caption, grid and totals.
    void Coloca_Resultados(QGridLayout* caja, int fila, const QString& Titulo_Articulos, QHBoxLayout* totales,
                           const QString& Exportar, std::function<void()> Imprime);
    // Last: the compute button and keys check the dates first; an order option re-sorts what was
    // computed while both dates hold one, else only the start date takes the focus; Enter pressed
    // moves from the party to the start date and on to the end date.
    void Conecta(std::function<void()> Calcula, std::function<void()> Reordena);
    bool Por_Concepto() const;
    // After a computation: the start date takes the focus when shown; the years not read are told.
    void Tras_Calculo(const QList<int>& No_Leidos);
    // The articles' rows striped white and grey, going on from the last stripe.
    void Franjas();
    // The print's head: the dates on one line, the party after its caption when one is chosen, a blank line.
    void Imprime_Cabecera(Trabajo_Informe& trabajo, const QString& Parte);
    // A blank line, the articles' grid (its cursor put back to `fila`), four blank lines.
    void Imprime_Articulos(Trabajo_Informe& trabajo, int fila);

    Fechas_Informe m_fechas;
    QComboBox* cmbClientes = nullptr;
    QRadioButton* optCantidad = nullptr;
    QRadioButton* optConcepto = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* Command1 = nullptr;
    platform::Grid* Grid = nullptr;
    platform::Grid* Grid2 = nullptr;
    QLabel* lblUnidades = nullptr;
    QLabel* lblMedia = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* lblTotal = nullptr;

private:
    int m_colorFila = 1;
};

// The profitability windows: the dates corrected to this year, the threshold, the grouping and
// order lists, the grid, the buttons and keys, and the page printed in landscape.
class Marco_Rentabilidad : public QWidget {
public:
    // The page in landscape on the current printer: the heading with today's date, the date lines
    // that are not empty, two empty lines and the grid; the orientation in force before is back after.
    void Imprime_Informe();

protected:
    // The dates, the threshold and the two lists; the window's own boxes come next.
    Marco_Rentabilidad(QWidget* parent, const QStringList& Ordenes);
    // After them: the grid, all laid out (the threshold's caption `Umbral` and its unit after the
    // box), the compute button and Return and Enter run `Calcula`, `Cierre` closes. The layout
    // is returned for the window's own boxes.
    QGridLayout* Coloca(const QString& Umbral, const QString& Unidad, const QString& Exportar, int Cierre,
                        std::function<void()> Calcula);
    // Starts again: this year, no rows, the groupings with the first chosen, the order `Orden`.
    void Reinicia(const QStringList& Agrupaciones, const QString& Orden);
    // The threshold typed (0 when none).
    double Umbral() const;

    Fechas_Informe m_fechas;
    QLineEdit* Text1 = nullptr;
    QComboBox* cmbAgrupar = nullptr;
    QComboBox* cmbOrden = nullptr;
    platform::Grid* Grid = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
};

// A number of units or a whole percentage as the profitability grids show it ("4", "1.5", "-3").
QString Celda_Unidades(double valor);

// The windows of a series' sales and purchases in two grids: the dates, the series list, the
// tickets' notice, the grids with their base totals, the buttons, the print's two sections, and
// the default series' taxes loaded back when the window goes.
class Marco_Ventas_Compras : public QWidget {
protected:
    // The dates (the end date's calendar named `Calendario_Fin`); the window's own lists come next.
    Marco_Ventas_Compras(QWidget* parent, const QString& Calendario_Fin);
    ~Marco_Ventas_Compras() override;
    // After them: the series list and its caption, the notice, both grids and their base totals.
    void Crea_Rejillas();
    // Last: `campos` highlighted on focus, the notice shown when tickets are in use, the buttons'
    // row (returned for the layout; both grids exported), Escape released closes and Return and
    // Enter released run `Calcula` when given.
    QHBoxLayout* Conecta(std::initializer_list<QWidget*> campos, std::function<void()> Imprime,
                         std::function<void()> Calcula = {});
    // "Facturas emitidas" with the sales grid and `Tras_Ventas`, a blank line, "Compras
    // realizadas" with the purchases grid and `Tras_Compras`.
    void Imprime_Secciones(Trabajo_Informe& trabajo, const std::function<void()>& Tras_Ventas,
                           const std::function<void()>& Tras_Compras);

    Fechas_Informe m_fechas;
    QComboBox* cmbSerie = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label4 = nullptr;
    platform::Grid* Grid1 = nullptr;
    platform::Grid* Grid2 = nullptr;
    QLabel* lblBaseFact = nullptr;
    QLabel* lblBaseCompras = nullptr;
};

} // namespace Informes
