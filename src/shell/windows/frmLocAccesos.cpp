/*
 * Searches the record of program openings and closings by shop assistant and date range, and lists
 * the matches in a grid. Entrar prepares the single window with today's date in both boxes and
 * runs a first search at once. Busca_Accesos checks the dates, asks the LocAccesos functions for
 * the rows and refills the grid; it always works from what the boxes hold at that moment. The
 * column table drives both the headings and the window's minimum width.
 */
#include "shell/windows/frmLocAccesos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include "dialogs/Calendar.h"
#include "dialogs/windows/frmCalendar.h"
#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/windows/Grid.h"
#include "shell/Acceso.h"
#include "shell/LocAccesos.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"

namespace {

struct Columna {
    const char* titulo;
    int ancho;   // twips
};
// The order is the grid's column order, and Busca_Accesos writes to columns 1 to 4 by number.
// Prepara_Grid reads six entries, so a column added or removed here needs changes in both.
const Columna kColumnas[] = {{"", 300}, {"Dependiente", 2500}, {"Evento", 1200}, {"Fecha", 1300}, {"Hora", 1000}, {"", 0}};

QPushButton* botonImagen(QWidget* padre, const QString& nombre, const QString& texto, QStyle::StandardPixmap imagen,
                         const QString& ayuda)
{
    QPushButton* b = Basico::botonImagen(padre, nombre, texto, imagen);
    b->setToolTip(ayuda);
    return b;
}

} // namespace

frmLocAccesos* frmLocAccesos::Entrar(QMdiArea* area)
{
    static QPointer<frmLocAccesos> ventana;
    // The search comes last because it reads the boxes filled just before it. Both dates are
    // today, so the first list covers one day.
    return form_support::showSingle(ventana, area, [](frmLocAccesos* v) {
        v->Prepara_Grid();
        v->Carga_Dependientes();
        const QString hoy = platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
        v->txtFechaIni->setText(hoy);
        v->txtFechaFin->setText(hoy);
        v->Busca_Accesos();
    });
}

frmLocAccesos::frmLocAccesos(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmLocAccesos"));
    setWindowTitle(QStringLiteral("Aperturas y cierres del programa"));

    Label5 = new QLabel(QStringLiteral("Dependiente:"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    cmbDependientes = new QComboBox(this);
    cmbDependientes->setObjectName(QStringLiteral("cmbDependientes"));
    cmbDependientes->setEditable(true);
    // Text typed by hand can be searched for, but pressing Enter does not add it to the list of
    // names.
    cmbDependientes->setInsertPolicy(QComboBox::NoInsert);
    Label2 = new QLabel(QStringLiteral("Fecha Inicial:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtFechaIni = new QLineEdit(this);
    txtFechaIni->setObjectName(QStringLiteral("txtFechaIni"));
    Picture6 = botonImagen(this, QStringLiteral("Picture6"), QString(), QStyle::SP_FileDialogDetailedView,
                           QStringLiteral("Insertar Fecha"));
    Label3 = new QLabel(QStringLiteral("Fecha Final:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtFechaFin = new QLineEdit(this);
    txtFechaFin->setObjectName(QStringLiteral("txtFechaFin"));
    Picture1 = botonImagen(this, QStringLiteral("Picture1"), QString(), QStyle::SP_FileDialogDetailedView,
                           QStringLiteral("Insertar Fecha"));
    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Command1 = botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Buscar"), QStyle::SP_FileDialogContentsView,
                           QStringLiteral("F6"));
    Command3 = form_support::exitButton(this, QStringLiteral("Command3"));

    auto* filtros = new QGridLayout;
    filtros->addWidget(Label5, 0, 0);
    filtros->addWidget(cmbDependientes, 0, 1, 1, 2);
    filtros->addWidget(Label2, 1, 0);
    filtros->addWidget(txtFechaIni, 1, 1);
    filtros->addWidget(Picture6, 1, 2);
    filtros->addWidget(Label3, 2, 0);
    filtros->addWidget(txtFechaFin, 2, 1);
    filtros->addWidget(Picture1, 2, 2);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Command1);
    botones->addWidget(Command3);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(filtros);
    columna->addWidget(Grid, 1);
    columna->addLayout(botones);
    resize(480, 420);

    connect(Command1, &QPushButton::clicked, this, &frmLocAccesos::Busca_Accesos);
    connect(Command3, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    // Each calendar button passes its own date box, so one method serves both.
    connect(Picture6, &QPushButton::clicked, this, [this] { Inserta_Fecha(txtFechaIni); });
    connect(Picture1, &QPushButton::clicked, this, [this] { Inserta_Fecha(txtFechaFin); });
    auto* teclas = new form_support::FormKeys(this);
    for (const int tecla : {int(Qt::Key_Return), int(Qt::Key_F6)})
        teclas->onRelease(tecla, [this] { Busca_Accesos(); });
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Basico::resaltaCampos(this, false, Basico::Campos::CajasDeTexto);
    Prepara_Grid();
    // Every column in sight beside the scroll bar of a day of many rows: the grid, and with it
    // the window and its frame in the main window, never narrower.
    int columnas = 0;
    // The widths add up to 6300 twips, which is 420 pixels at 15 twips to the pixel. Each column
    // is converted separately, so any rounding is done per column.
    for (const Columna& c : kColumnas)
        columnas += platform::twipsToPixels(c.ancho);
    // Applies the style first, so that the frame width and scroll bar size read next are the final
    // ones.
    Grid->ensurePolished();
    // Columns, a frame on both sides and the vertical bar: with 420 pixels of columns, a frame of
    // 1 and a bar of 17, the minimum is 420 + 2 + 17 = 439.
    Grid->setMinimumWidth(columnas + 2 * Grid->frameWidth()
                          + Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid->verticalScrollBar()));
}

void frmLocAccesos::Prepara_Grid()
{
    // One row is the heading row alone, so calling this again also drops any results listed.
    Grid->setRows(1);
    Grid->setCols(6);
    for (int c = 0; c < 6; ++c) {
        Grid->setColWidth(c, kColumnas[c].ancho);
        Grid->setTextMatrix(0, c, QString::fromUtf8(kColumnas[c].titulo));
    }
}

void frmLocAccesos::Carga_Dependientes()
{
    cmbDependientes->clear();
    cmbDependientes->addItems(Acceso::Carga_Vendedores().nombres);
    // Filling an empty combo box selects its first entry. Index -1 and the cleared text undo that,
    // so the search starts with no name given.
    cmbDependientes->setCurrentIndex(-1);
    cmbDependientes->clearEditText();
}

void frmLocAccesos::Busca_Accesos()
{
    // A date that fails the check puts the cursor in its box and returns before the grid is
    // touched, so the earlier results stay listed.
    switch (LocAccesos::Valida_Fechas(txtFechaIni->text(), txtFechaFin->text())) {
    case LocAccesos::Fallo_Fecha::Inicial:
        txtFechaIni->setFocus();
        return;
    case LocAccesos::Fallo_Fecha::Final:
        txtFechaFin->setFocus();
        return;
    case LocAccesos::Fallo_Fecha::Ninguno:
        break;
    }
    // Lee_Fecha's results are dereferenced without a test, relying on the check above having
    // passed for both texts. That check must stay ahead of this call.
    const auto filas = LocAccesos::Busca_Accesos(*Calendar::Lee_Fecha(txtFechaIni->text()),
                                                 *Calendar::Lee_Fecha(txtFechaFin->text()),
                                                 cmbDependientes->currentText());
    // Redrawing is off while the cells are filled, and no path returns before it is turned on
    // again.
    Grid->setRedraw(false);
    // Cutting back to the heading row first discards the old results. Three matches then give 4
    // rows, with data in rows 1 to 3; no matches leave the heading alone.
    Grid->setRows(1);
    Grid->setRows(1 + int(filas.size()));
    int r = 1;
    for (const auto& f : filas) {
        Grid->setTextMatrix(r, 1, f.Dependiente);
        Grid->setTextMatrix(r, 2, f.Evento);
        Grid->setTextMatrix(r, 3, f.Fecha);
        Grid->setTextMatrix(r, 4, f.Hora);
        ++r;
    }
    Grid->setRedraw(true);
    // Moves the current column to the last one, which has no width, so the current cell is not on
    // a visible column.
    Grid->setCol(5);
}

void frmLocAccesos::Inserta_Fecha(QLineEdit* caja)
{
    // The box's present text goes to the calendar, and what comes back replaces it. The list is
    // not searched again until the user asks.
    caja->setText(frmCalendar::Devuelve_Fecha(caja->text()));
}
