/*
 * Supplies what the report windows are built from: a pair of date fields with their checks, a
 * print job, helpers for labels, buttons, grids and keys, and three base windows. A base window
 * creates its widgets in steps, and a derived one calls those steps in order, handing in its own
 * calculation and printing as functions. Buttons and keys then lead to those functions, in some
 * windows through the date check. Trabajo_Informe carries a print job from its first heading to
 * Termina, holding the page number, the font and the orientation to restore.
 */
#include "reports/windows/marco_informe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "dialogs/windows/exporta_listado.h"
#include "dialogs/windows/frmCalendar.h"
#include "foundation/base_ventas.h"
#include "foundation/impuestos_serie.h"
#include "foundation/numero_tecleado.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/impresion_listado.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/query.h"
#include "platform/windows/Grid.h"

namespace Informes {

namespace {

// The printer of a report's job: the main window's choice first when the report takes it.
platform::Printer& impresoraInforme(bool elige)
{
    if (elige)
        platform::beforePrint();
    return platform::printer();
}

} // namespace

// The widgets belong to the window, but the click handlers capture this, so the object must stay
// at one address for as long as the window can receive clicks. That holds when it is a member of
// the window.
Fechas_Informe::Fechas_Informe(QWidget* ventana, Comprobacion tipo, const QString& Calendario_Fin_Nombre,
                               bool Fin_Desde_Inicio)
    : m_tipo(tipo)
{
    txtFechaIni = new QLineEdit(ventana);
    txtFechaIni->setObjectName(QStringLiteral("txtFechaIni"));
    txtFechaFin = new QLineEdit(ventana);
    txtFechaFin->setObjectName(QStringLiteral("txtFechaFin"));
    const auto calendario = [ventana](const QString& nombre) {
        auto* b = new QPushButton(QStringLiteral("..."), ventana);
        b->setObjectName(nombre);
        b->setToolTip(QStringLiteral("Insertar Fecha"));
        // Without focus of its own, the button leaves the cursor in the field being edited.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Calendario_Inicio = calendario(QStringLiteral("Picture6"));
    Calendario_Fin = calendario(Calendario_Fin_Nombre);
    QObject::connect(Calendario_Inicio, &QPushButton::clicked, ventana,
                     [this] { txtFechaIni->setText(frmCalendar::Devuelve_Fecha(txtFechaIni->text())); });
    // With Fin_Desde_Inicio the calendar for the end date opens on the start date instead of the
    // end date; the answer still goes to the end field.
    QObject::connect(Calendario_Fin, &QPushButton::clicked, ventana, [this, Fin_Desde_Inicio] {
        txtFechaFin->setText(frmCalendar::Devuelve_Fecha((Fin_Desde_Inicio ? txtFechaIni : txtFechaFin)->text()));
    });
}

void Fechas_Informe::Por_Defecto()
{
    txtFechaIni->setText(Inicio_Mes());
    txtFechaFin->setText(Hoy());
}

// Emptying both fields makes Corrige fill them: 1 January of the current year and today.
void Fechas_Informe::Este_Ano()
{
    txtFechaIni->clear();
    txtFechaFin->clear();
    Corrige();
}

// Replaces only a date that cannot be read and leaves a valid one as typed. In 2024 an unreadable
// start becomes 01/01/2024 and an unreadable end becomes today. It shows no message and does not
// compare the two dates, unlike Comprueba.
void Fechas_Informe::Corrige()
{
    if (!Inicio().isValid())
        txtFechaIni->setText(QStringLiteral("01/01/") + QString::number(platform::Clock::today().year()));
    if (!Fin().isValid())
        txtFechaFin->setText(Hoy());
}

bool Fechas_Informe::Comprueba()
{
    const auto fallo = Comprueba_Fechas(m_tipo, txtFechaIni->text(), txtFechaFin->text());
    if (!fallo)
        return true;
    platform::msgBox(fallo->mensaje, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                     QStringLiteral("Atención"));
    // The failure names its field by object name, so renaming the fields in the constructor would
    // stop the focus from moving. A name that matches neither leaves the focus where it is.
    if (fallo->control == txtFechaIni->objectName())
        txtFechaIni->setFocus();
    else if (fallo->control == txtFechaFin->objectName())
        txtFechaFin->setFocus();
    return false;
}

// Wraps an action so that it runs only when Comprueba accepts the dates at that moment. The result
// keeps its own copy of the action but points to this object, which must outlive it.
std::function<void()> Fechas_Informe::Comprobando(std::function<void()> accion)
{
    return [this, accion = std::move(accion)] {
        if (Comprueba())
            accion();
    };
}

bool Fechas_Informe::Validas() const
{
    return Inicio().isValid() && Fin().isValid();
}

QDate Fechas_Informe::Inicio() const
{
    return Lee_Fecha(txtFechaIni->text());
}

QDate Fechas_Informe::Fin() const
{
    return Lee_Fecha(txtFechaFin->text());
}

// Starts the job and prints the first heading. The orientation is read in the initialiser list,
// ahead of the change to landscape in the body, so that Termina can put it back.
Trabajo_Informe::Trabajo_Informe(const QString& Titulo, const Modo_Impresion& modo)
    : m_nombre(Titulo)
    , m_impresora(impresoraInforme(modo.Elige_Impresora))
    , m_orientacion(m_impresora.orientation())
    , m_horizontal(modo.Horizontal)
    , m_cabecera(Informes::Cabecera(Titulo, modo.Con_Fecha))
    , m_fuente(modo.Fuente)
{
    m_impresora.setScaleMode(platform::PrintScale::Twips);
    if (m_horizontal)
        m_impresora.setOrientation(platform::PrintOrientation::Landscape);
    m_impresora.setFont(modo.Fuente);
    // A first heading supplied by the caller is printed whole, with no page number added.
    // m_cabecera still serves the pages that Grid goes on to print.
    Basico::Imprime_Cabecera_Pagina(modo.Primera_Cabecera.isEmpty() ? m_cabecera + QString::number(m_pagina)
                                                                    : modo.Primera_Cabecera);
}

// Closes a job that its owner left without calling Termina, so the document ends and the
// orientation comes back even after an early return.
Trabajo_Informe::~Trabajo_Informe()
{
    if (!m_terminado)
        Termina();
}

// Prints a bold label and its plain value on one line, then leaves bold on for what follows.
void Trabajo_Informe::Filtro(const QString& Etiqueta, const QString& Valor)
{
    const double y = m_impresora.currentY();
    m_impresora.setFontBold(true);
    m_impresora.setCurrentX(1000);
    m_impresora.printInline(Etiqueta);
    // The label is measured while bold is still on, since plain text has another width. A label
    // 1500 wide puts the value at 2500.
    const double x = 1000 + m_impresora.textWidth(Etiqueta);
    m_impresora.setFontBold(false);
    m_impresora.setCurrentX(x);
    // Returns to the height saved before the label, so the value stays on the same line.
    m_impresora.setCurrentY(y);
    m_impresora.print(Valor);
    m_impresora.setFontBold(true);
}

// Places the value by the width of Ancho rather than of the label, so a caller can widen the gap
// or line up several values. With Fin_Linea false the line stays open and a second Dato can share
// it. Bold is off on return, unlike in Filtro.
void Trabajo_Informe::Dato(double x, const QString& Etiqueta, const QString& Ancho, const QString& Valor, bool Fin_Linea)
{
    const double y = m_impresora.currentY();
    m_impresora.setFontBold(true);
    m_impresora.setCurrentX(x);
    m_impresora.printInline(Etiqueta);
    m_impresora.setFontBold(false);
    m_impresora.setCurrentX(x + m_impresora.textWidth(Ancho));
    m_impresora.setCurrentY(y);
    if (Fin_Linea)
        m_impresora.print(Valor);
    else
        m_impresora.printInline(Valor);
}

void Trabajo_Informe::Seccion(const QString& Texto)
{
    m_impresora.setFontBold(true);
    m_impresora.setCurrentX(1000);
    m_impresora.print(Texto);
    m_impresora.print();
}

void Trabajo_Informe::Grid(platform::Grid& Grid)
{
    Basico::Imprime_Grid(m_pagina, Grid, m_cabecera);
}

// Ends the text 400 short of the right edge: with a page width of 16000 and a text of 3000 it
// starts at 12600. Bold goes on first so that the measured width is the printed one.
void Trabajo_Informe::Linea_Derecha(const QString& Texto)
{
    m_impresora.setFontBold(true);
    m_impresora.setCurrentX(m_impresora.scaleWidth() - 400 - m_impresora.textWidth(Texto));
    m_impresora.print(Texto);
}

void Trabajo_Informe::Cabecera_Pagina(const QString& Texto)
{
    Basico::Imprime_Cabecera_Pagina(Texto);
}

// Starts another part within the same document, with its pages counted from 1 again. Scale and
// font are set anew after the page change and before the heading, which the caller gives complete.
void Trabajo_Informe::Nueva_Parte(const QString& Primera_Cabecera)
{
    m_impresora.newPage();
    m_pagina = 1;
    m_impresora.setScaleMode(platform::PrintScale::Twips);
    m_impresora.setFont(m_fuente);
    Basico::Imprime_Cabecera_Pagina(Primera_Cabecera);
}

// The flag is set first so that the destructor does not end the job twice. The old orientation
// returns only after endDoc, once the document is finished, and the result is that of endDoc.
bool Trabajo_Informe::Termina()
{
    m_terminado = true;
    const bool ok = m_impresora.endDoc();
    if (m_horizontal)
        m_impresora.setOrientation(m_orientacion);
    return ok;
}

void Imprime_Fechas(Trabajo_Informe& trabajo, const Fechas_Informe& fechas, const QString& Inicio, const QString& Fin)
{
    if (!fechas.txtFechaIni->text().isEmpty())
        trabajo.Filtro(Inicio, fechas.txtFechaIni->text());
    if (!fechas.txtFechaFin->text().isEmpty())
        trabajo.Filtro(Fin, fechas.txtFechaFin->text());
    // The two blank lines are printed even when both dates are empty, so the grid keeps its
    // distance from the heading.
    trabajo.impresora().print();
    trabajo.impresora().print();
}

void Exporta_Tabla(platform::Grid& Grid)
{
    Listados::Exporta(Grid);
}

void Exporta_Tablas(platform::Grid& Grid1, platform::Grid& Grid2)
{
    Listados::Exporta_Tablas(Grid1, Grid2);
}

double Valor_Celda(const platform::Grid& Grid, int fila, int columna)
{
    return Valor_Texto(Grid.textMatrix(fila, columna));
}

QPushButton* Boton(QWidget* ventana, const QString& nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, ventana);
    b->setObjectName(nombre);
    return b;
}

// The buddy makes an & in the text work as a shortcut: Alt with that letter moves the focus to the
// control.
QLabel* Etiqueta_De(QWidget* ventana, const QString& nombre, const QString& texto, QWidget* control)
{
    auto* l = new QLabel(texto, ventana);
    l->setObjectName(nombre);
    l->setBuddy(control);
    return l;
}

QLabel* Etiqueta_Total(QWidget* ventana, const QString& nombre)
{
    auto* l = new QLabel(ventana);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Box);
    // A label does not paint its palette background by default; without this the white set below
    // would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    l->setMinimumWidth(90);
    return l;
}

// The layout has no parent yet; the caller must add it to another layout, which then owns it.
QHBoxLayout* Fila_Fecha(QLineEdit* fecha, QPushButton* calendario)
{
    auto* fila = new QHBoxLayout;
    fila->setSpacing(2);
    fila->addWidget(fecha);
    fila->addWidget(calendario);
    calendario->setFixedWidth(platform::twipsToPixels(300) + 6);
    return fila;
}

QHBoxLayout* Fila_Botones(std::initializer_list<QPushButton*> botones)
{
    auto* fila = new QHBoxLayout;
    // The stretch ahead of the buttons pushes them to the right edge.
    fila->addStretch();
    for (QPushButton* b : botones)
        fila->addWidget(b);
    return fila;
}

// Removes the data rows before setting the titles. A window that only needs new titles over filled
// rows calls Titulos_Grid instead.
void Prepara_Grid(platform::Grid& Grid, const QStringList& Titulos, const std::vector<int>& Anchos)
{
    Grid.setRows(1);
    Titulos_Grid(Grid, Titulos, Anchos);
}

void Titulos_Grid(platform::Grid& Grid, const QStringList& Titulos, const std::vector<int>& Anchos)
{
    Grid.setCols(int(Titulos.size()));
    Grid.setFixedRows(1);
    Grid.setFixedCols(1);
    for (int c = 0; c < Titulos.size(); ++c) {
        // Columns beyond the list of widths get 1200: five titles with three widths leave columns
        // 3 and 4 at 1200. Surplus widths are ignored.
        Grid.setColWidth(c, c < int(Anchos.size()) ? Anchos[std::size_t(c)] : 1200);
        Grid.setTextMatrix(0, c, Titulos.at(c));
    }
}

void Avisa_No_Leidos(const QList<int>& No_Leidos)
{
    if (!No_Leidos.isEmpty())
        platform::aviso(Aviso_No_Leidos(No_Leidos));
}

// Appends the series to the list, selects the default one and loads its taxes. The list is not
// emptied first, so a second call on the same box would repeat the entries.
void Rellena_Series(platform::Database& db, QComboBox* cmbSerie, QLabel* Etiqueta)
{
    int defecto = -1;
    Lee_Filas(db, QStringLiteral("SELECT Serie, Defecto FROM Series ORDER BY Serie"), {}, [&](const platform::Query& q) {
        cmbSerie->addItem(q.text(0));
        // Holds the position of the row just added: with A not default and B default it ends at 1.
        // If several are marked, the last one wins.
        if (q.integer(1) == 1)
            defecto = cmbSerie->count() - 1;
    });
    // Qt selects the first item added to an empty box, so with no default series the -1 clears
    // that choice.
    cmbSerie->setCurrentIndex(defecto);
    // With fewer than two series there is nothing to choose, so the box and its label are hidden;
    // the selected text is still used for the taxes.
    const bool varias = cmbSerie->count() >= 2;
    cmbSerie->setVisible(varias);
    Etiqueta->setVisible(varias);
    Basico::Carga_Impuestos_Serie(db, cmbSerie->currentText(), 1);
}

// Fills the four columns of one row. The labels take the parent of the date field, so both fields
// must belong to the window that owns the grid layout.
void Coloca_Fechas(QGridLayout* caja, int fila, const Fechas_Informe& fechas, const Rotulos_Fechas& rotulos)
{
    QWidget* ventana = fechas.txtFechaIni->parentWidget();
    caja->addWidget(Etiqueta_De(ventana, rotulos.Nombre_Inicio, rotulos.Inicio, fechas.txtFechaIni), fila, 0);
    caja->addLayout(Fila_Fecha(fechas.txtFechaIni, fechas.Calendario_Inicio), fila, 1);
    caja->addWidget(Etiqueta_De(ventana, rotulos.Nombre_Fin, rotulos.Fin, fechas.txtFechaFin), fila, 2);
    caja->addLayout(Fila_Fecha(fechas.txtFechaFin, fechas.Calendario_Fin), fila, 3);
}

// Creates and connects the three buttons but does not place them: the caller adds f.fila to its
// layout. The window is the context of the connections, so they end with it.
Fila_Salida Salida(QWidget* ventana, const Botones_Salida& nombres, std::function<void()> Exporta,
                   std::function<void()> Imprime)
{
    Fila_Salida f;
    f.Exportar = Boton(ventana, nombres.Exportar, QStringLiteral("Exportar"));
    f.Imprimir = Boton(ventana, nombres.Imprimir, QStringLiteral("Imprimir"));
    f.Salir = Boton(ventana, nombres.Salir, QStringLiteral("Salir"));
    f.fila = Fila_Botones({f.Exportar, f.Imprimir, f.Salir});
    QObject::connect(f.Exportar, &QPushButton::clicked, ventana, std::move(Exporta));
    QObject::connect(f.Imprimir, &QPushButton::clicked, ventana, std::move(Imprime));
    QObject::connect(f.Salir, &QPushButton::clicked, ventana, [ventana] { form_support::closeForm(ventana); });
    return f;
}

QHBoxLayout* Fila_Totales(QWidget* ventana, std::initializer_list<QLabel*> totales)
{
    auto* fila = new QHBoxLayout;
    fila->addWidget(form_support::named<QLabel>(ventana, QStringLiteral("Label1"), QStringLiteral("Totales:")));
    fila->addStretch();
    for (QLabel* l : totales)
        fila->addWidget(l);
    return fila;
}

// Al_Pulsar decides whether the actions run when a key goes down or when it comes up. An empty
// Calcula leaves both Enter keys unbound; Return is the main key and Enter the one on the numeric
// pad.
void Teclas_Informe(QWidget* ventana, int Cierre, std::function<void()> Calcula, bool Al_Pulsar)
{
    auto* teclas = new form_support::FormKeys(ventana);
    const auto tecla = [teclas, Al_Pulsar](int k, std::function<void()> accion) {
        if (Al_Pulsar)
            teclas->onPress(k, std::move(accion));
        else
            teclas->onRelease(k, std::move(accion));
    };
    tecla(Cierre, [ventana] { form_support::closeForm(ventana); });
    // Escape closes every report window, whatever other key its own close has.
    if (Cierre != Qt::Key_Escape)
        tecla(Qt::Key_Escape, [ventana] { form_support::closeForm(ventana); });
    if (Calcula) {
        tecla(Qt::Key_Return, Calcula);
        tecla(Qt::Key_Enter, Calcula);
    }
}

namespace {

const QColor kGrisFranjaEstadistica(224, 224, 224);

} // namespace

// Creates just the dates and the party list. A derived window has to call Crea_Resultados before
// Coloca_Resultados and Conecta, which use the widgets made there.
Marco_Estadistica::Marco_Estadistica(QWidget* parent)
    : QWidget(parent)
    , m_fechas(this, Comprobacion::Estadistica)
{
    cmbClientes = Lista(QStringLiteral("cmbClientes"));
}

QComboBox* Marco_Estadistica::Lista(const QString& nombre, bool editable)
{
    auto* c = form_support::named<QComboBox>(this, nombre);
    c->setEditable(editable);
    // Typed text can serve as a value without being added to the list when Enter is pressed.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

void Marco_Estadistica::Crea_Resultados()
{
    using form_support::named;
    Frame1 = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Ordenar por:"));
    // The two options share Frame1 as parent, which makes them exclude each other without touching
    // other radio buttons in the window.
    optCantidad = named<QRadioButton>(Frame1, QStringLiteral("optCantidad"), QStringLiteral("Cantidad"));
    optConcepto = named<QRadioButton>(Frame1, QStringLiteral("optConcepto"), QStringLiteral("Concepto"));
    optCantidad->setChecked(true);
    auto* orden = new QHBoxLayout(Frame1);
    orden->addWidget(optCantidad);
    orden->addWidget(optConcepto);
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    Grid2 = named<platform::Grid>(this, QStringLiteral("Grid2"));
    const auto total = [this](const char* nombre) { return Etiqueta_Total(this, QString::fromLatin1(nombre)); };
    lblUnidades = total("lblUnidades");
    lblMedia = total("lblMedia");
    Label11 = total("Label11");
    Label8 = total("Label8");
    lblTotal = total("lblTotal");
    Command1 = Boton(this, QStringLiteral("Command1"), QStringLiteral("Calcular"));
}

// Takes seven rows of the layout, from fila to fila + 6: starting at 3 it fills rows 3 to 9, so
// whatever the caller adds below must start at 10. The export button covers Grid alone, not Grid2.
void Marco_Estadistica::Coloca_Resultados(QGridLayout* caja, int fila, const QString& Titulo_Articulos,
                                          QHBoxLayout* totales, const QString& Exportar, std::function<void()> Imprime)
{
    using form_support::named;
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label4"), Titulo_Articulos), fila, 0, 1, 2);
    caja->addWidget(Grid, fila + 1, 0, 1, 4);
    caja->addLayout(totales, fila + 2, 0, 1, 4);
    const Fila_Salida salida = Salida(this, {Exportar, QStringLiteral("Command26"), QStringLiteral("Command2")},
                                      [this] { Exporta_Tabla(*Grid); }, std::move(Imprime));
    caja->addLayout(salida.fila, fila + 3, 0, 1, 4);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("Mano de Obra:")), fila + 4, 0, 1, 2);
    caja->addWidget(Grid2, fila + 5, 0, 1, 4);
    auto* obra = new QHBoxLayout;
    obra->addWidget(named<QLabel>(this, QStringLiteral("Label12"), QStringLiteral("Horas Trabajadas:")));
    obra->addWidget(Label11);
    obra->addWidget(named<QLabel>(this, QStringLiteral("Label10"), QStringLiteral("Total Mano Obra:")));
    obra->addWidget(Label8);
    obra->addStretch();
    obra->addWidget(named<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("T O T A L :")));
    obra->addWidget(lblTotal);
    caja->addLayout(obra, fila + 6, 0, 1, 4);
}

void Marco_Estadistica::Conecta(std::function<void()> Calcula, std::function<void()> Reordena)
{
    for (QWidget* campo : std::initializer_list<QWidget*> {cmbClientes, m_fechas.txtFechaIni, m_fechas.txtFechaFin})
        Basico::resaltaAlEnfocar(campo, false);
    const std::function<void()> calcula = m_fechas.Comprobando(std::move(Calcula));
    connect(Command1, &QPushButton::clicked, this, calcula);
    // Sorting again checks the dates silently, with no message as in calcula, and skips the work
    // if one cannot be read. The focus goes to the start date in both cases.
    const auto reordena = [this, Reordena = std::move(Reordena)] {
        if (m_fechas.Validas())
            Reordena();
        m_fechas.txtFechaIni->setFocus();
    };
    connect(optCantidad, &QRadioButton::clicked, this, reordena);
    connect(optConcepto, &QRadioButton::clicked, this, reordena);
    // Enter pressed moves on from the party and the start date; released, it checks and computes.
    Teclas_Informe(this, Qt::Key_Escape, calcula);
    // lineEdit() is null for a box that is not editable, so cmbClientes has to be created as an
    // editable one.
    form_support::enterMovesFocus(cmbClientes->lineEdit(), m_fechas.txtFechaIni);
    form_support::enterMovesFocus(m_fechas.txtFechaIni, m_fechas.txtFechaFin);
}

bool Marco_Estadistica::Por_Concepto() const
{
    return optConcepto->isChecked();
}

void Marco_Estadistica::Tras_Calculo(const QList<int>& No_Leidos)
{
    // The first calculation may run before the window is shown, when there is no visible field to
    // receive the focus.
    if (m_fechas.txtFechaIni->isVisible())
        m_fechas.txtFechaIni->setFocus();
    Avisa_No_Leidos(No_Leidos);
}

// Colours the data rows white and grey in turn, leaving out the heading row and column 0.
// m_colorFila flips between 1 and -1 and keeps its value between calls: from 1, three rows come
// out white, grey, white and the next call starts with grey.
void Marco_Estadistica::Franjas()
{
    for (int f = 1; f < Grid->rows(); ++f) {
        Grid->setRowBackColor(f, 1, Grid->cols() - 1, m_colorFila == 1 ? QColor(Qt::white) : kGrisFranjaEstadistica);
        m_colorFila = -m_colorFila;
    }
    // The current cell ends on the last cell coloured.
    if (Grid->rows() > 1) {
        Grid->setRow(Grid->rows() - 1);
        if (Grid->cols() > 1)
            Grid->setCol(Grid->cols() - 1);
    }
}

void Marco_Estadistica::Imprime_Cabecera(Trabajo_Informe& trabajo, const QString& Parte)
{
    platform::Printer& p = trabajo.impresora();
    p.print();
    const QString inicial = QStringLiteral("Fecha Inicial: ");
    const QString final_ = QStringLiteral("Fecha Final: ");
    // The line is left open so that the end date prints on it too, at 6000.
    trabajo.Dato(1000, inicial, inicial, m_fechas.txtFechaIni->text(), false);
    trabajo.Dato(6000, final_, final_, m_fechas.txtFechaFin->text(), true);
    p.print();
    // The added space in the width text keeps the name clear of its bold label; with no party
    // chosen the line is left out.
    if (!cmbClientes->currentText().isEmpty())
        trabajo.Dato(1000, Parte, Parte + u' ', cmbClientes->currentText(), true);
    p.print();
}

void Marco_Estadistica::Imprime_Articulos(Trabajo_Informe& trabajo, int fila)
{
    platform::Printer& p = trabajo.impresora();
    p.print();
    // Dato in the heading leaves bold off, so it is turned on again before the grid.
    p.setFontBold(true);
    trabajo.Grid(*Grid);
    // Leaves row fila selected from the last column back to column 1 once the grid is printed.
    Grid->setRow(fila);
    Grid->setCol(Grid->cols() - 1);
    Grid->setColSel(1);
    for (int i = 0; i < 4; ++i)
        p.print();
}

// Creates the threshold field and the two lists. Grid, Label1 and Label5 do not exist until Coloca
// has run, so a derived constructor must call it before anything uses Reinicia or the grid.
Marco_Rentabilidad::Marco_Rentabilidad(QWidget* parent, const QStringList& Ordenes)
    : QWidget(parent)
    , m_fechas(this, Comprobacion::Volumen)
{
    using form_support::named;
    Text1 = named<QLineEdit>(this, QStringLiteral("Text1"));
    cmbAgrupar = named<QComboBox>(this, QStringLiteral("cmbAgrupar"));
    cmbOrden = named<QComboBox>(this, QStringLiteral("cmbOrden"));
    cmbOrden->addItems(Ordenes);
}

// Lays out the whole window and connects the buttons and keys. Calcula is copied to the button and
// to the Enter keys, and runs without a date check, so it has to deal with bad dates itself, as
// the derived windows do through Corrige. The layout is returned so that a window can add controls
// of its own in the free cells of row 3.
QGridLayout* Marco_Rentabilidad::Coloca(const QString& Umbral, const QString& Unidad, const QString& Exportar, int Cierre,
                                        std::function<void()> Calcula)
{
    using form_support::named;
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    auto* caja = new QGridLayout(this);
    Coloca_Fechas(caja, 0, m_fechas);
    Label1 = Etiqueta_De(this, QStringLiteral("Label1"), Umbral, Text1);
    caja->addWidget(Label1, 1, 0, 1, 3);
    auto* umbral = new QHBoxLayout;
    umbral->addWidget(Text1);
    umbral->addWidget(named<QLabel>(this, QStringLiteral("Label4"), Unidad));
    caja->addLayout(umbral, 1, 3);
    Label5 = Etiqueta_De(this, QStringLiteral("Label5"), QStringLiteral("&Agrupar por:"), cmbAgrupar);
    caja->addWidget(Label5, 2, 0);
    caja->addWidget(cmbAgrupar, 2, 1);
    caja->addWidget(Etiqueta_De(this, QStringLiteral("Label6"), QStringLiteral("&Ordenar por:"), cmbOrden), 2, 2);
    caja->addWidget(cmbOrden, 2, 3);
    auto* command1 = Boton(this, QStringLiteral("Command1"), QStringLiteral("Calcular"));
    caja->addWidget(command1, 3, 1);
    caja->addWidget(Grid, 4, 0, 1, 4);
    const Fila_Salida salida = Salida(this, {Exportar, QStringLiteral("Command3"), QStringLiteral("Command2")},
                                      [this] { Exporta_Tabla(*Grid); }, [this] { Imprime_Informe(); });
    caja->addLayout(salida.fila, 5, 0, 1, 4);
    connect(command1, &QPushButton::clicked, this, Calcula);
    Teclas_Informe(this, Cierre, Calcula);
    return caja;
}

// Puts the window back to its starting state without calculating. The threshold in Text1 is left
// as typed.
void Marco_Rentabilidad::Reinicia(const QStringList& Agrupaciones, const QString& Orden)
{
    m_fechas.Este_Ano();
    Grid->setRows(1);
    cmbAgrupar->clear();
    cmbAgrupar->addItems(Agrupaciones);
    cmbAgrupar->setCurrentIndex(0);
    // On a list that is not editable this selects the matching entry and does nothing if there is
    // none, so Orden must be one of the orders given to the constructor.
    cmbOrden->setCurrentText(Orden);
}

// An empty or unreadable threshold counts as 0.
double Marco_Rentabilidad::Umbral() const
{
    return Basico::Lee_Numero_Tecleado(Text1->text()).value_or(0);
}

// Prints the rows now in the grid without calculating again.
void Marco_Rentabilidad::Imprime_Informe()
{
    Trabajo_Informe trabajo(windowTitle(), {false, true, true});
    Imprime_Fechas(trabajo, m_fechas, QStringLiteral("Fecha inicial: "), QStringLiteral("Fecha final: "));
    trabajo.Grid(*Grid);
    trabajo.Termina();
}

QString Celda_Unidades(double valor)
{
    return QString::number(valor, 'g', 15);
}

// Creates only the dates; Crea_Rejillas has to follow before Conecta, which uses Label4 and both
// grids.
Marco_Ventas_Compras::Marco_Ventas_Compras(QWidget* parent, const QString& Calendario_Fin)
    : QWidget(parent)
    , m_fechas(this, Comprobacion::Impuestos, Calendario_Fin)
{
}

Marco_Ventas_Compras::~Marco_Ventas_Compras()
{
    // The default series' taxes back for the rest of the program.
    Basico::Carga_Impuestos();
}

void Marco_Ventas_Compras::Crea_Rejillas()
{
    using form_support::named;
    cmbSerie = named<QComboBox>(this, QStringLiteral("cmbSerie"));
    Label8 = Etiqueta_De(this, QStringLiteral("Label8"), QStringLiteral("&Serie:"), cmbSerie);
    Label4 = named<QLabel>(this, QStringLiteral("Label4"),
                           QStringLiteral("Los números de ventas seguidos de F, proceden de Facturas, seguidos de T, "
                                          "de Tickets."));
    Grid1 = named<platform::Grid>(this, QStringLiteral("Grid1"));
    Grid2 = named<platform::Grid>(this, QStringLiteral("Grid2"));
    lblBaseFact = Etiqueta_Total(this, QStringLiteral("lblBaseFact"));
    lblBaseCompras = Etiqueta_Total(this, QStringLiteral("lblBaseCompras"));
}

// Returns the row of buttons unplaced, for the caller to add to its layout. Calcula goes to the
// keys as it is, so a check of the dates has to be part of the function passed in.
QHBoxLayout* Marco_Ventas_Compras::Conecta(std::initializer_list<QWidget*> campos, std::function<void()> Imprime,
                                           std::function<void()> Calcula)
{
    for (QWidget* campo : campos)
        Basico::resaltaAlEnfocar(campo, false);
    Label4->setVisible(Con_Ticket());
    const Fila_Salida salida = Salida(this, {QStringLiteral("Command8"), QStringLiteral("Command3"), QStringLiteral("Command2")},
                                      [this] { Exporta_Tablas(*Grid1, *Grid2); }, std::move(Imprime));
    Teclas_Informe(this, Qt::Key_Escape, std::move(Calcula));
    return salida.fila;
}

// Each callback runs straight after its grid, so what it prints lands below that grid. Both are
// called without a test, and an empty std::function would throw, so a caller with nothing to add
// must pass one that does nothing.
void Marco_Ventas_Compras::Imprime_Secciones(Trabajo_Informe& trabajo, const std::function<void()>& Tras_Ventas,
                                             const std::function<void()>& Tras_Compras)
{
    trabajo.Seccion(QStringLiteral("Facturas emitidas"));
    trabajo.Grid(*Grid1);
    Tras_Ventas();
    trabajo.impresora().print();
    trabajo.Seccion(QStringLiteral("Compras realizadas"));
    trabajo.Grid(*Grid2);
    Tras_Compras();
}

} // namespace Informes
