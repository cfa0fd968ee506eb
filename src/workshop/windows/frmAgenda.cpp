/*
 * Shows the appointment book as a window of which at most one is open through Entrar, filled from
 * the queries of Agenda. Entrar builds or reuses the window and Prepara loads lists, saved
 * settings and pending scroll rows with drawing switched off. From then on a change of date or
 * seller, or a choice of customer, ends in Muestra, which redraws both the day grids and the week
 * grid, whichever are visible. Appointment numbers travel beside the drawn texts, in a hidden
 * column for the day and in Grid4 for the week, and Abre_Cita reads them back to decide between
 * opening an appointment and giving a new one. Two flags, boPuedeMostrar and boAtiendeListas, keep
 * the signals raised by the code's own changes from redrawing or clearing filters midway.
 */
#include "workshop/windows/frmAgenda.h"

#include <QApplication>
#include <cmath>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "dialogs/Calendar.h"
#include "dialogs/windows/frmCalendar.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/windows/frmClientes.h"
#include "masters/windows/frmLocClientes.h"
#include "masters/windows/frmLocVendedores.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/colors.h"
#include "workshop/Agenda.h"
#include "workshop/Agenda_Acciones.h"
#include "workshop/Agenda_Rejillas.h"
#include "workshop/windows/frmCitas.h"

namespace {

// The window deletes itself on closing, and the QPointer then turns null by itself. Entrar relies
// on that to know that it must build a new one.
QPointer<frmAgenda> g_frmAgenda;

// The smallest size the book takes, in twips.
constexpr int kAgendaAncho = 12675;
constexpr int kAgendaAlto = 6735;

// Gives no value when the text does not read as a date, which happens while the user is still
// typing. Callers must test the result before using it.
std::optional<QDate> agendaFecha(const QLineEdit* caja)
{
    return Calendar::Lee_Fecha(caja->text());
}

// A grid of the book: one fixed row and one fixed column, `filas` rows.
platform::Grid* agendaRejilla(QWidget* padre, const char* nombre, int columnas)
{
    // kFilas counts the heading row, so the drawn rows run from 1 to kFilas - 1. The grid starts
    // hidden: Cambia_Vista shows those of the current view, and Grid4 stays hidden for good.
    auto* g = new platform::Grid(padre);
    g->setObjectName(QString::fromLatin1(nombre));
    g->setRows(Agenda::kFilas);
    g->setCols(columnas);
    g->setFixedRows(1);
    g->setFixedCols(1);
    QFont letra(QStringLiteral("Verdana"));
    letra.setPointSizeF(9.75);
    g->setFont(letra);
    g->hide();
    return g;
}

// Copies a column of drawn cells into column `col` of a grid (texts, backgrounds) and the
// numbers into column `colID` of `ids`.
void agendaCopia(platform::Grid* g, int col, const Agenda::Columna& c, platform::Grid* ids, int colID)
{
    // Setting each cell moves the current cell; the rows shown stay where the user left them.
    const int fila = g->row(), columna = g->col(), arriba = g->topRow();
    // Drawing stays off during the loop, because each cell is made current before it is coloured
    // and the grid would otherwise follow those moves on screen.
    g->setRedraw(false);
    for (int f = 1; f < Agenda::kFilas; ++f) {
        const Agenda::Celda& celda = c[size_t(f)];
        g->setTextMatrix(f, col, celda.Texto);
        g->setRow(f);
        g->setCol(col);
        g->setCellBackColor(platform::vbColor(celda.Color));
        // The number goes to the same row as its text, which is what lets a click find it later. A
        // cell without an appointment has ID 0 and is written as empty text, since the readers
        // only accept numbers above 0.
        ids->setTextMatrix(f, colID, celda.ID ? QString::number(celda.ID) : QString());
    }
    g->setRow(fila);
    g->setCol(columna);
    g->setTopRow(arriba);
    g->setRedraw(true);
}

} // namespace

frmAgenda* frmAgenda::Entrar(QMdiArea* area)
{
    // Remembered before the pointer is filled, because the steps after Prepara must still know
    // whether the window has just been built.
    const bool nueva = !g_frmAgenda;
    if (nueva)
        g_frmAgenda = new frmAgenda;
    frmAgenda* w = g_frmAgenda;
    // Runs for an open book too, which goes back to today and to the saved settings. For a new one
    // it runs before the window is shown, so its grids are not yet visible and their first rows
    // wait in m_filas until showEvent.
    w->Prepara();
    if (nueva) {
        QMdiArea* donde = area ? area : Basico::areaPrincipal();
        form_support::showForm(w, donde);
        // At the top left of the inner area, as large as it is: never past it, whatever the
        // designed size, so that its buttons stay in sight on a small screen.
        QMdiSubWindow* marco = Basico::Subventana(w);
        if (marco && donde) {
            marco->setGeometry(QRect(QPoint(0, 0), donde->viewport()->size()));
            Basico::Sigue_Area(marco);
        }
    }
    form_support::bringToFront(w);
    return w;
}

frmAgenda* frmAgenda::Abierta()
{
    return g_frmAgenda;
}

void frmAgenda::Refresca()
{
    // Without an open book there is nothing to do: a new one reads its appointments when it is
    // prepared.
    if (g_frmAgenda)
        g_frmAgenda->Muestra();
}

// Builds the widgets and then connects them. Both flags are still false here, so nothing is drawn
// and no grid is visible until Prepara runs; a window made without Entrar stays blank.
frmAgenda::frmAgenda(QWidget* parent)
    : QWidget(parent)
{
    using form_support::named;
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmAgenda"));
    setWindowTitle(QStringLiteral("Agenda"));
    resize(platform::twipsToPixels(kAgendaAncho), platform::twipsToPixels(kAgendaAlto));
    auto* principal = new QVBoxLayout(this);

    // The band of filters and date, with the document panel at its right.
    auto* Picture2 = named<QWidget>(this, QStringLiteral("Picture2"));
    auto* banda = new QHBoxLayout(Picture2);
    banda->setContentsMargins(0, 0, 0, 0);
    auto* filtros = new QGridLayout;
    txtFecha = named<QLineEdit>(Picture2, QStringLiteral("txtFecha"));
    auto* lblFecha = named<QLabel>(Picture2, QStringLiteral("lblFecha"), QStringLiteral("&Fecha:"));
    lblFecha->setBuddy(txtFecha);
    auto* Picture5 = Basico::botonImagen(Picture2, QStringLiteral("Picture5"), QString(), int(QStyle::SP_ArrowUp));
    auto* Picture4 = Basico::botonImagen(Picture2, QStringLiteral("Picture4"), QString(), int(QStyle::SP_ArrowDown));
    auto* Picture6 = Basico::botonImagen(Picture2, QStringLiteral("Picture6"), QString(), int(QStyle::SP_FileDialogInfoView));
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    cmbVista = named<QComboBox>(Picture2, QStringLiteral("cmbVista"));
    cmbVista->addItems({QStringLiteral("Diaria"), QStringLiteral("Semanal")});
    auto* lblVista = named<QLabel>(Picture2, QStringLiteral("lblVista"), QStringLiteral("&Vista:"));
    lblVista->setBuddy(cmbVista);
    cmbTecnico = named<QComboBox>(Picture2, QStringLiteral("cmbTecnico"));
    cmbTecnico->setEditable(true);
    // Typed text acts as a filter without joining the list, so the entries remain those loaded by
    // Rellena_Tecnicos.
    cmbTecnico->setInsertPolicy(QComboBox::NoInsert);
    lblTecnico = named<QLabel>(Picture2, QStringLiteral("lblLabels(2)"), QStringLiteral("&Dependiente:"));
    lblTecnico->setBuddy(cmbTecnico);
    Command4 = Basico::botonImagen(Picture2, QStringLiteral("Command4"), QString(), int(QStyle::SP_FileDialogContentsView));
    Command4->setToolTip(QStringLiteral("Localizar doctores"));
    cmbCliente = named<QComboBox>(Picture2, QStringLiteral("cmbCliente"));
    cmbCliente->setEditable(true);
    cmbCliente->setInsertPolicy(QComboBox::NoInsert);
    auto* lblCliente = named<QLabel>(Picture2, QStringLiteral("lblLabels(0)"), QStringLiteral("&Cliente:"));
    lblCliente->setBuddy(cmbCliente);
    auto* Command3 = Basico::botonImagen(Picture2, QStringLiteral("Command3"), QString(), int(QStyle::SP_FileDialogContentsView));
    Command3->setToolTip(QStringLiteral("Localizar pacientes"));
    filtros->addWidget(lblFecha, 0, 0);
    filtros->addWidget(txtFecha, 0, 1);
    auto* flechas = new QHBoxLayout;
    for (QWidget* b : {static_cast<QWidget*>(Picture5), static_cast<QWidget*>(Picture4), static_cast<QWidget*>(Picture6)})
        flechas->addWidget(b);
    filtros->addLayout(flechas, 0, 2);
    filtros->addWidget(lblVista, 0, 3);
    filtros->addWidget(cmbVista, 0, 4);
    filtros->addWidget(lblTecnico, 1, 0);
    filtros->addWidget(cmbTecnico, 1, 1);
    filtros->addWidget(Command4, 1, 2);
    filtros->addWidget(lblCliente, 1, 3);
    filtros->addWidget(cmbCliente, 1, 4);
    filtros->addWidget(Command3, 1, 5);
    banda->addLayout(filtros, 1);
    auto* Picture8 = named<QWidget>(Picture2, QStringLiteral("Picture8"));
    auto* documentos = new QGridLayout(Picture8);
    cmbDocumento = named<QComboBox>(Picture8, QStringLiteral("cmbDocumento"));
    cmbDocumento->setEditable(true);
    cmbDocumento->setInsertPolicy(QComboBox::NoInsert);
    auto* lblDocumento = named<QLabel>(Picture8, QStringLiteral("lblDocumento"), QStringLiteral("&Documento:"));
    lblDocumento->setBuddy(cmbDocumento);
    auto* command6 = Basico::botonImagen(Picture8, QStringLiteral("command6"), QStringLiteral("Nuevo"), int(QStyle::SP_FileIcon));
    auto* command10 = Basico::botonImagen(Picture8, QStringLiteral("command10"), QStringLiteral("Localizar"),
                                          int(QStyle::SP_FileDialogContentsView));
    documentos->addWidget(lblDocumento, 0, 0);
    documentos->addWidget(cmbDocumento, 0, 1, 1, 2);
    documentos->addWidget(command6, 1, 1);
    documentos->addWidget(command10, 1, 2);
    banda->addWidget(Picture8);
    principal->addWidget(Picture2);

    // The grids: the day's two, the week's and its hidden twin of numbers.
    auto* rejillas = new QHBoxLayout;
    Grid1 = agendaRejilla(this, "Grid1", 3);
    Grid2 = agendaRejilla(this, "Grid2", 3);
    Grid3 = agendaRejilla(this, "Grid3", 8);
    // Grid4 is not put in the layout. It has the rows and columns of Grid3, so that one row and
    // column pair addresses a text in one and its appointment number in the other.
    Grid4 = agendaRejilla(this, "Grid4", 8);
    rejillas->addWidget(Grid1);
    rejillas->addWidget(Grid2);
    rejillas->addWidget(Grid3);
    principal->addLayout(rejillas, 1);
    // This label is never seen. It carries the font of Grid3 so that Mide can measure texts as the
    // week grid writes them.
    lblTruco = named<QLabel>(this, QStringLiteral("lblTruco"));
    lblTruco->setFont(Grid3->font());
    lblTruco->hide();

    // The lower panel and the bottom row.
    auto* Picture7 = named<QWidget>(this, QStringLiteral("Picture7"));
    auto* inferior = new QHBoxLayout(Picture7);
    auto* Picture3 = Basico::botonImagen(Picture7, QStringLiteral("Picture3"), QStringLiteral("Localizar clientes"),
                                         int(QStyle::SP_FileDialogContentsView));
    auto* Command9 = Basico::botonImagen(Picture7, QStringLiteral("Command9"), QStringLiteral("Alta de clientes"),
                                         int(QStyle::SP_FileDialogNewFolder));
    auto* Command1 = Basico::botonImagen(Picture7, QStringLiteral("Command1"), QStringLiteral("Consultar cita"),
                                         int(QStyle::SP_FileDialogDetailedView));
    auto* Command8 = Basico::botonImagen(Picture7, QStringLiteral("Command8"), QStringLiteral("Dar cita"),
                                         int(QStyle::SP_DialogApplyButton));
    auto* Label11 = named<QLabel>(Picture7, QStringLiteral("Label11"),
                                  QStringLiteral("¿ Tiene alguna sugerencia, duda o problema ? Pulse aquí para contactarnos."));
    // The long lines wrap: the book fits an area narrower than its texts.
    Label11->setWordWrap(true);
    for (QWidget* b : {static_cast<QWidget*>(Picture3), static_cast<QWidget*>(Command9), static_cast<QWidget*>(Command1),
                       static_cast<QWidget*>(Command8), static_cast<QWidget*>(Label11)})
        inferior->addWidget(b);
    principal->addWidget(Picture7);
    auto* abajo = new QHBoxLayout;
    auto* ayuda = new QVBoxLayout;
    for (auto [nombre, texto] : {std::pair {"Label1", "- Para DAR UNA CITA haga doble click sobre la franja de la agenda donde "
                                                      "desea asignarla, o pulse el botón 'Dar cita'."},
                                 std::pair {"Label3", "- Para CONSULTAR UNA CITA, modificarla o eliminarla, haga doble click "
                                                      "sobre la misma, o selecciónela y luego pulse el botón 'Consultar cita'."}}) {
        auto* linea = named<QLabel>(this, QString::fromLatin1(nombre), QString::fromUtf8(texto));
        linea->setWordWrap(true);
        ayuda->addWidget(linea);
    }
    chMostrar = named<QCheckBox>(this, QStringLiteral("chMostrar"), QStringLiteral("&Mostrar la agenda al iniciar el programa"));
    ayuda->addWidget(chMostrar);
    abajo->addLayout(ayuda, 1);
    auto* Picture1 = named<QWidget>(this, QStringLiteral("Picture1"));
    auto* salida = new QHBoxLayout(Picture1);
    auto* Command2 = Basico::botonImagen(Picture1, QStringLiteral("Command2"), QStringLiteral("Imprimir"), int(QStyle::SP_FileIcon));
    // Printing the book is not built.
    Command2->setEnabled(false);
    auto* Command7 = form_support::exitButton(Picture1, QStringLiteral("Command7"));
    salida->addWidget(Command2);
    salida->addWidget(Command7);
    abajo->addWidget(Picture1);
    principal->addLayout(abajo);

    // Fires on each keystroke and also when the code sets the text, so whoever changes the date
    // needs no separate call to draw, unless boPuedeMostrar is off.
    connect(txtFecha, &QLineEdit::textChanged, this, [this] { Muestra(); });
    // The up arrow goes forward in time and the down arrow back.
    connect(Picture5, &QPushButton::clicked, this, [this] { Mueve_Fecha(1); });
    connect(Picture4, &QPushButton::clicked, this, [this] { Mueve_Fecha(-1); });
    connect(Picture6, &QPushButton::clicked, this, [this] {
        txtFecha->setText(frmCalendar::Devuelve_Fecha(txtFecha->text()));
        // Choosing the date already in the box changes no text and raises no signal, so the redraw
        // is asked for here as well.
        Muestra();
    });
    connect(cmbVista, &QComboBox::currentIndexChanged, this, [this](int i) { Cambia_Vista(i); });
    // This signal comes only from a choice made by the user, not from changes made in code. That
    // is why the searches below call Elige_Tecnico and Elige_Cliente themselves.
    connect(cmbTecnico, &QComboBox::activated, this, [this] { Elige_Tecnico(); });
    // The seller filter follows the typing. The customer box has no such connection: a name typed
    // there counts from the next redraw, whatever causes it.
    connect(cmbTecnico, &QComboBox::editTextChanged, this, [this] { Muestra(); });
    connect(cmbCliente, &QComboBox::activated, this, [this] { Elige_Cliente(); });
    for (platform::Grid* g : {Grid1, Grid2, Grid3}) {
        // The buttons have no cell of their own, so they work on the last grid clicked. Until the
        // first click this pointer is null and its users must check it.
        connect(g, &QAbstractItemView::clicked, this, [this, g] { m_rejillaActual = g; });
        connect(g, &QAbstractItemView::doubleClicked, this, [this, g] { Doble_Click(g); });
    }
    connect(Command1, &QPushButton::clicked, this, [this] { Consultar_Cita(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Dar_Cita(); });
    connect(command6, &QPushButton::clicked, this,
            [this] { Agenda::Nuevo_Documento(cmbDocumento->currentText(), cmbCliente->currentText()); });
    connect(command10, &QPushButton::clicked, this,
            [this] { Agenda::Localiza_Documento(cmbDocumento->currentText(), cmbCliente->currentText()); });
    connect(Picture3, &QPushButton::clicked, this, [] {
        if (auto* w = frmLocClientes::Abre(0, QStringLiteral("Nombre"), {}, Basico::areaPrincipal()))
            w->setFocus();
    });
    connect(Command9, &QPushButton::clicked, this, [] { frmClientes::Entrar(QString(), Basico::areaPrincipal()); });
    // The small searches hand the chosen name back, as choosing it from the list does.
    connect(Command3, &QPushButton::clicked, this, [this] {
        // The search window can outlive the book, so the callback holds a QPointer and gives up
        // when the book has been closed meanwhile. A captured plain pointer would dangle.
        QPointer<frmAgenda> yo(this);
        frmLocClientes::Abre(12, QStringLiteral("Nombre"),
                             [yo](const QString&, const QString& nombre) {
                                 if (!yo)
                                     return;
                                 yo->cmbCliente->setEditText(nombre);
                                 yo->Elige_Cliente();
                             },
                             Basico::areaPrincipal());
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        QPointer<frmAgenda> yo(this);
        frmLocVendedores::Entrar(QStringLiteral("Nombre"), 3, Basico::areaPrincipal(),
                                 [yo](const QString&, const QString& nombre) {
                                     if (!yo)
                                         return;
                                     // Setting the text already redraws through editTextChanged,
                                     // still with the old customer filter. Elige_Tecnico then
                                     // clears the customer and draws the final result.
                                     yo->cmbTecnico->setEditText(nombre);
                                     yo->Elige_Tecnico();
                                 });
    });
    connect(Command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Basico::resaltaCampos(this);
}

frmAgenda::~frmAgenda() = default;

// Order matters here: defaults go first, then the saved settings over them, then the scroll rows,
// and the only drawing comes at the end. With the flags off, the signals raised by filling the
// boxes do nothing, so the appointments are not queried once per change.
void frmAgenda::Prepara()
{
    boPuedeMostrar = false;
    boAtiendeListas = false;
    cmbVista->setCurrentIndex(1);
    // Called by hand because a reopened book may already be at index 1, and then setCurrentIndex
    // raises no signal and the grids would not be switched.
    Cambia_Vista(1);
    Prepara_Rejillas();
    Rellena_Tecnicos();
    Rellena_Clientes();
    Rellena_Documentos();
    // Rellena_Tecnicos keeps whatever text the box had, so the seller of an earlier use is cleared
    // here. Index 0 is the blank entry that it puts first.
    cmbTecnico->setCurrentIndex(0);
    cmbTecnico->setEditText(QString());
    txtFecha->setText(platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    // A new shop's book opens only when asked: the box starts unticked until the user ticks it.
    chMostrar->setChecked(false);
    Aplica_Ajustes();
    Aplica_Filas();
    // Must be on before Muestra, which returns at once while it is off.
    boPuedeMostrar = true;
    Muestra();
    boAtiendeListas = true;
}

void frmAgenda::Prepara_Rejillas()
{
    Grid1->setColWidth(0, 1200);
    Grid1->setColWidth(1, 4200);
    // Column 2 holds the appointment numbers for Abre_Cita. Its width of 0 hides it from the user.
    Grid1->setColWidth(2, 0);
    Grid1->setColAlignment(1, Qt::AlignHCenter | Qt::AlignTop);
    Grid1->setTextMatrix(0, 1, QStringLiteral("Citas de la mañana"));
    Grid2->setColWidth(0, 1200);
    Grid2->setColWidth(1, 4200);
    Grid2->setColWidth(2, 0);
    Grid2->setColAlignment(1, Qt::AlignHCenter | Qt::AlignTop);
    Grid2->setTextMatrix(0, 1, QStringLiteral("Citas de la tarde"));
    for (int f = 1; f < Agenda::kFilas; ++f) {
        Grid1->setTextMatrix(f, 0, Agenda::Etiqueta_Dia(1, f));
        Grid2->setTextMatrix(f, 0, Agenda::Etiqueta_Dia(2, f));
    }
    // The week starts at its eight o'clock row, and 0 leaves a day grid where it is.
    // Franja_Inicial then picks the grid that suits the present time, counting from 1: a Rejilla
    // of 2 fills m_filas[1], the row of Grid2. Saved rows may replace these values in
    // Aplica_Ajustes.
    m_filas = {0, 0, Agenda::kFilaOchoSemana};
    if (const auto inicio = Agenda::Franja_Inicial(platform::Clock::now().time()))
        m_filas[size_t(inicio->Rejilla - 1)] = inicio->Fila;
    // The seven days share what is left after the margins and the hour column, all in twips. The
    // width never counts as less than the designed one: at that minimum it is 12675 - 480 = 12195,
    // and each day gets (12195 - 400 - 750) / 7, rounded to 1578.
    const int ancho = qMax(platform::pixelsToTwips(width()) - 480, kAgendaAncho - 480);
    Grid3->setColWidth(0, 750);
    Grid3->setColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 1; c <= 7; ++c)
        Grid3->setColWidth(c, int(std::lround((ancho - 400 - 750) / 7.0)));
    for (int f = 1; f < Agenda::kFilas; ++f)
        Grid3->setTextMatrix(f, 0, Agenda::Etiqueta_Semana(f));
    Grid3->setMergeCol(0, true);
}

// Reloads the names without losing the text in the box. Emptying and refilling it raises
// editTextChanged, so both flags are off meanwhile; otherwise the book would be redrawn with a
// filter that is half set.
void frmAgenda::Rellena_Tecnicos()
{
    const bool puede = boPuedeMostrar, atiende = boAtiendeListas;
    boPuedeMostrar = boAtiendeListas = false;
    const QString texto = cmbTecnico->currentText();
    cmbTecnico->clear();
    cmbTecnico->addItem(QString());
    // A failed read counts as an empty list, which leaves just the blank entry.
    cmbTecnico->addItems(Agenda::Nombres_Tecnicos().value_or(QStringList()));
    cmbTecnico->setEditText(texto);
    // The blank entry is always there, so more than one entry means at least one seller. Without
    // sellers the box, its label and its search button disappear together.
    const bool visible = cmbTecnico->count() > 1;
    for (QWidget* w : {static_cast<QWidget*>(cmbTecnico), static_cast<QWidget*>(lblTecnico), static_cast<QWidget*>(Command4)})
        w->setVisible(visible);
    // The earlier values come back, not true: Prepara calls this with both flags off and still has
    // steps to do before drawing.
    boPuedeMostrar = puede;
    boAtiendeListas = atiende;
}

// Works as Rellena_Tecnicos does, keeping the typed text and the state of the flags, but the box
// stays visible even when there are no customers.
void frmAgenda::Rellena_Clientes()
{
    const bool puede = boPuedeMostrar, atiende = boAtiendeListas;
    boPuedeMostrar = boAtiendeListas = false;
    const QString texto = cmbCliente->currentText();
    cmbCliente->clear();
    cmbCliente->addItem(QString());
    cmbCliente->addItems(Agenda::Nombres_Clientes().value_or(QStringList()));
    cmbCliente->setEditText(texto);
    boPuedeMostrar = puede;
    boAtiendeListas = atiende;
}

void frmAgenda::Rellena_Documentos()
{
    const auto lista = Agenda::Documentos_Agenda(Basico::Perfil_Actual);
    cmbDocumento->clear();
    cmbDocumento->addItems(lista.Entradas);
    cmbDocumento->setCurrentIndex(lista.Elegida);
    // A negative Elegida means that no entry is chosen, and the editable box must then be blank as
    // well.
    if (lista.Elegida < 0)
        cmbDocumento->setEditText(QString());
}

// Puts the saved settings over the defaults of Prepara, and leaves those defaults in place when
// there is nothing to read.
void frmAgenda::Aplica_Ajustes()
{
    const auto a = Agenda::Lee_Ajustes_Agenda();
    if (!a)
        return;
    cmbTecnico->setEditText(a->Tecnico);
    const int vista = cmbVista->findText(a->Vista);
    // A view name that is not in the list gives -1 and is ignored, so the weekly view set by
    // Prepara remains. A different view switches the grids through the signal of the box.
    if (vista >= 0)
        cmbVista->setCurrentIndex(vista);
    // Same order as m_filas: morning, afternoon, week. An empty setting keeps the row that
    // Prepara_Rejillas worked out.
    const QString* filas[] = {&a->Fila_Manana, &a->Fila_Tarde, &a->Fila_Semana};
    for (size_t i = 0; i < m_filas.size(); ++i)
        if (!filas[i]->isEmpty())
            m_filas[i] = int(platform::textValue(*filas[i]));
    chMostrar->setChecked(platform::textValue(a->Mostrar) == 1);
}

// A grid scrolls as asked only once it is on screen: each one's row waits for it to show.
void frmAgenda::Aplica_Filas()
{
    platform::Grid* const rejillas[] = {Grid1, Grid2, Grid3};
    for (size_t i = 0; i < m_filas.size(); ++i)
        if (m_filas[i] > 0 && rejillas[i]->isVisible()) {
            rejillas[i]->setTopRow(m_filas[i]);
            // Each row is used once. If it stayed, every change of view would scroll the grid back
            // and lose the place the user had reached.
            m_filas[i] = 0;
        }
}

void frmAgenda::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // After the base call, since the grids of the current view count as visible only once their
    // window is shown. This is where the rows left waiting by Prepara are applied to a new window.
    Aplica_Filas();
}

void frmAgenda::Cambia_Vista(int indice)
{
    Grid1->setVisible(indice == 0);
    Grid2->setVisible(indice == 0);
    Grid3->setVisible(indice != 0);
    // A grid that has just appeared may have a row waiting. For example, a book opened by week
    // holds the saved morning and afternoon rows until the user changes to the daily view.
    Aplica_Filas();
}

// Moves the date by one day in the daily view and by seven in the weekly one, so signo -1 by week
// adds -7 days. A date that cannot be read is left alone. Setting the text is what redraws the
// book.
void frmAgenda::Mueve_Fecha(int signo)
{
    const auto fecha = agendaFecha(txtFecha);
    if (!fecha)
        return;
    const int dias = cmbVista->currentIndex() == 0 ? 1 : 7;
    txtFecha->setText(fecha->addDays(signo * dias).toString(QStringLiteral("dd/MM/yyyy")));
}

// Choosing a seller drops the customer, and Elige_Cliente does the reverse, so a choice from
// either list shows everything for that one name. Typing in the boxes can still combine both
// filters.
void frmAgenda::Elige_Tecnico()
{
    if (!boAtiendeListas)
        return;
    // Off while the other box is changed, so that one choice cannot set off the other and wipe
    // both names.
    boAtiendeListas = false;
    cmbCliente->setCurrentIndex(0);
    cmbCliente->setEditText(QString());
    Muestra();
    boAtiendeListas = true;
}

void frmAgenda::Elige_Cliente()
{
    if (!boAtiendeListas)
        return;
    boAtiendeListas = false;
    cmbTecnico->setCurrentIndex(0);
    cmbTecnico->setEditText(QString());
    // Clearing the seller redraws only if there was one to clear. This call covers the case where
    // that box was already blank.
    Muestra();
    boAtiendeListas = true;
}

// The result is in twips, the unit of the grid's column widths, so that the two can be compared
// directly.
int frmAgenda::Mide(const QString& texto) const
{
    return platform::pixelsToTwips(lblTruco->fontMetrics().horizontalAdvance(texto));
}

void frmAgenda::Muestra()
{
    // Off while Prepara or a list refill is under way, while Doble_Click changes the date, and
    // during a drawing itself, which therefore cannot start a second one inside it.
    if (!boPuedeMostrar)
        return;
    boPuedeMostrar = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto fecha = agendaFecha(txtFecha);
    if (fecha)
        Rellena_Dia(*fecha);
    // Without a readable date the day grids keep their last contents, while the week is drawn from
    // an invalid date and comes out empty.
    Rellena_Semana(fecha.value_or(QDate()));
    QApplication::restoreOverrideCursor();
    boPuedeMostrar = true;
}

void frmAgenda::Rellena_Dia(const QDate& fecha)
{
    Agenda::Columna manana = Agenda::Columna_Vacia(), tarde = Agenda::Columna_Vacia();
    int color = 1;
    const auto citas = Agenda::Citas_Dia(fecha, cmbTecnico->currentText(), cmbCliente->currentText());
    // Both columns go to each call, which places the appointment by its hour and duration. A
    // failed query is treated as a day without appointments, so the grids are cleared instead of
    // keeping another date's contents.
    for (const Agenda::Cita_Agenda& c : citas.value_or(Agenda::Citas_Del_Dia()))
        Agenda::Dibuja_Cita_Dia(manana, tarde, c.Nombre, c.Hora, c.Duracion, c.ID, color);
    agendaCopia(Grid1, 1, manana, Grid1, 2);
    agendaCopia(Grid2, 1, tarde, Grid2, 2);
}

// Draws the seven days from Monday on into columns 1 to 7. With an invalid date the lists stay
// empty, the cells are cleared and the headings keep their previous text.
void frmAgenda::Rellena_Semana(const QDate& fecha)
{
    // agendaCopia puts back the current row that it finds, so after each drawing the current cell
    // of the week grid is in the heading row. Code that needs the user's cell must read it before
    // a redraw.
    Grid3->setRow(0);
    std::array<Agenda::Citas_Del_Dia, 7> semana;
    QDate lunes;
    if (fecha.isValid()) {
        lunes = Agenda::Lunes_De(fecha);
        semana = Agenda::Citas_Semana(lunes, cmbTecnico->currentText(), cmbCliente->currentText());
    }
    const auto mide = [this](const QString& t) { return Mide(t); };
    int color = 1;
    for (int i = 0; i < 7; ++i) {
        Agenda::Columna dia = Agenda::Columna_Vacia();
        for (const Agenda::Cita_Agenda& c : semana[size_t(i)])
            Agenda::Dibuja_Cita_Semana(dia, c.Nombre, c.Hora, c.Duracion, c.ID, color, Grid3->colWidth(i + 1), mide);
        if (lunes.isValid()) {
            // This text is more than a title: Doble_Click takes the column's date from what
            // follows its first hyphen.
            Grid3->setTextMatrix(0, i + 1, Agenda::Cabecera_Semana(lunes, i));
            Grid3->setColAlignment(i + 1, Qt::AlignLeft | Qt::AlignVCenter);
        }
        // Day i goes to the same column, i + 1, of both grids, which Abre_Cita counts on.
        agendaCopia(Grid3, i + 1, dia, Grid4, i + 1);
    }
}

void frmAgenda::Doble_Click(platform::Grid* rejilla)
{
    m_rejillaActual = rejilla;
    if (rejilla == Grid3) {
        // The column's date becomes the book's date without a refresh.
        const QString cabecera = Grid3->textMatrix(0, Grid3->col());
        const qsizetype guion = cabecera.indexOf(u'-');
        if (guion >= 0) {
            // A redraw at this point would move the current row of Grid3 to the heading, and
            // Abre_Cita would then look up the wrong cell. The date therefore changes silently.
            boPuedeMostrar = false;
            // Takes everything after the hyphen: with the hyphen at position 5, the text from
            // position 6 on.
            txtFecha->setText(cabecera.mid(guion + 1));
            boPuedeMostrar = true;
        }
    }
    Abre_Cita();
}

// Opens the appointment under the current cell of the last grid clicked, or starts a new one if
// the cell has no number. In the week grid the date box must already hold the date of the column,
// which is why the clicks come through Doble_Click.
void frmAgenda::Abre_Cita()
{
    platform::Grid* g = m_rejillaActual;
    if (!g)
        return;
    const auto fecha = agendaFecha(txtFecha);
    const int anoActual = platform::Clock::today().year();
    const bool refresca = true;
    if (g == Grid1 || g == Grid2) {
        const int id = int(platform::textValue(g->textMatrix(g->row(), 2)));
        if (id > 0) {
            // The year of the book's date goes along with the number, so without a readable date
            // no appointment is opened.
            if (fecha)
                frmCitas::Entrar(id, fecha->year(), refresca);
        } else {
            // For a free slot the row's own label serves as the hour, and the filters in use are
            // handed over as seller and customer.
            frmCitas::Entrar4(-1, anoActual, txtFecha->text(), cmbTecnico->currentText(), cmbCliente->currentText(),
                              g->textMatrix(g->row(), 0).trimmed(), refresca);
        }
        Muestra();
        return;
    }
    // The texts are in Grid3 and the numbers in Grid4, at the same row and column.
    const int id = int(platform::textValue(Grid4->textMatrix(g->row(), g->col())));
    if (id > 0) {
        if (fecha)
            frmCitas::Entrar(id, fecha->year(), refresca);
        Muestra();
    } else {
        frmCitas::Entrar4(-1, anoActual, txtFecha->text(), cmbTecnico->currentText(), cmbCliente->currentText(),
                          Agenda::Hora_Fila_Semana(g->row()), refresca);
    }
}

void frmAgenda::Consultar_Cita()
{
    platform::Grid* g = m_rejillaActual;
    // A free cell has no colour: nothing to consult.
    const QColor fondo = g ? g->cellBackColor() : QColor();
    if (!g || !fondo.isValid() || fondo == platform::vbColor(Agenda::kBlanco)) {
        platform::aviso(QStringLiteral("Seleccione previamente, pinchando sobre la agenda, la cita a consultar."));
        return;
    }
    // Goes through Doble_Click and not straight to Abre_Cita, so that in the week view the date of
    // the selected column is set first.
    Doble_Click(g);
}

void frmAgenda::Dar_Cita()
{
    // Without a valid date the year is the current one: the record saves by its own date.
    const auto fecha = agendaFecha(txtFecha);
    // The hour goes empty because this button does not look at the selected cell, unlike a double
    // click on a free slot.
    frmCitas::Entrar4(-1, fecha ? fecha->year() : platform::Clock::today().year(), txtFecha->text(),
                      cmbTecnico->currentText(), cmbCliente->currentText(), QString(), true);
    Muestra();
}

// Saves the filter, view, rows and tick box for the next Prepara. A failed write only warns: the
// window closes all the same, and is deleted by its WA_DeleteOnClose attribute.
void frmAgenda::closeEvent(QCloseEvent* event)
{
    // A row still waiting for its grid to show is its first row.
    const auto fila = [this](size_t i, platform::Grid* g) { return m_filas[i] > 0 ? m_filas[i] : g->topRow(); };
    if (!Agenda::Graba_Ajustes_Agenda(cmbTecnico->currentText(), cmbVista->currentText(), fila(0, Grid1),
                                      fila(1, Grid2), fila(2, Grid3), chMostrar->isChecked()))
        platform::aviso(QStringLiteral("No se pudo guardar la configuración de la agenda (") + Agenda::kFichero
                        + QStringLiteral("): ") + platform::lastWriteError());
    QWidget::closeEvent(event);
}
