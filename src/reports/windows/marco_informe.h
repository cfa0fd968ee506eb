#pragma once
#include <QDate>
#include <QString>

#include "platform/windows/printer.h"
#include "reports/Informes.h"

#include <QStringList>
#include <initializer_list>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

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

// One print job of a report: printer, scale in twips, the font (by default "Courier New" bold 10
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
    // A section's title in bold at 1000 twips, then an empty line.
    void Seccion(const QString& Texto);
    // The grid, its further pages headed by Cabecera() and their number.
    void Grid(platform::Grid& Grid);
    // A bold line ending 400 twips before the printable width.
    void Linea_Derecha(const QString& Texto);
    // Another heading on the current page (a second document of the same job uses it).
    void Cabecera_Pagina(const QString& Texto);
    // Ends the document; false when it could not be printed.
    bool Termina();
    platform::Printer& impresora() { return m_impresora; }
    int& pagina() { return m_pagina; }

private:
    platform::Printer& m_impresora;
    platform::PrintOrientation m_orientacion;
    bool m_horizontal;
    QString m_cabecera;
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

} // namespace Informes
