/*
 * Fills and runs one window with two warning lists, expiring lots above and customers below.
 * Entrar decides whether it is worth showing and has Carga read the settings into m_ajustes, build
 * both grids and leave Dispone to hide what the mode or an empty list makes needless. From then on
 * m_ajustes is the shared state: the days box and the tick write to it, the lots list is queried
 * from it, and closing stores it. Column 1 of both grids has zero width and holds the key by which
 * a row opens its card.
 */
#include "shops/windows/frmAvisosVar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/impresion_listado.h"
#include "masters/windows/frmArts.h"
#include "masters/windows/frmClientes.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

namespace {

// Goes back to null by itself when the window is destroyed on closing, so it can't be left
// pointing at a deleted window.
QPointer<frmAvisosVar> g_frmAvisosVar;

// Width the columns of both grids are shared out from, in twips; at 15 to the pixel, 9600 gives a
// minimum of 640 pixels.
constexpr int kAvisosAncho = 9600;

} // namespace

frmAvisosVar* frmAvisosVar::Entrar(int iTipoEnt, QMdiArea* area)
{
    // Mode 0 with the start-up setting off falls to the second half, which is false for 0, so
    // Hay_Avisos is not even asked. Modes 1 and 2 show the window even with empty lists; any other
    // mode shows nothing.
    const bool muestra = (iTipoEnt == 0 && AvisosVar::Avisa()) ? AvisosVar::Hay_Avisos() : (iTipoEnt == 1 || iTipoEnt == 2);
    if (!muestra)
        return nullptr;
    // Override cursors stack, so each set needs its restore: a return added between the two would
    // leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmAvisosVar* ventana = form_support::showSingle(g_frmAvisosVar, area, [iTipoEnt](frmAvisosVar* w) { w->Carga(iTipoEnt); });
    QApplication::restoreOverrideCursor();
    return ventana;
}

frmAvisosVar::frmAvisosVar(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmAvisosVar"));
    setWindowTitle(QStringLiteral("Avisos"));
    auto* v = new QVBoxLayout(this);
    lblLotes = new QLabel(QStringLiteral("Avisos de lotes y caducidad de productos"), this);
    lblLotes->setObjectName(QStringLiteral("lblLotes"));
    v->addWidget(lblLotes);
    auto* dias = new QHBoxLayout;
    lblDias = new QLabel(QStringLiteral("Mostrar los productos que caducan antes de"), this);
    txtDias = form_support::named<QLineEdit>(this, QStringLiteral("txtDias"));
    txtDias->setFixedWidth(600 / 15);
    lblDias2 = new QLabel(QStringLiteral("días"), this);
    Command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QString(), int(QStyle::SP_BrowserReload));
    Command1->setToolTip(QStringLiteral("Actualizar"));
    dias->addWidget(lblDias);
    dias->addWidget(txtDias);
    dias->addWidget(lblDias2);
    dias->addWidget(Command1);
    dias->addStretch();
    v->addLayout(dias);
    Grid = form_support::named<platform::Grid>(this, QStringLiteral("Grid"));
    Grid->setMinimumSize(kAvisosAncho / 15, 150);
    v->addWidget(Grid, 1);
    lblClientes = new QLabel(QStringLiteral("Avisos de clientes"), this);
    lblClientes->setObjectName(QStringLiteral("lblClientes"));
    v->addWidget(lblClientes);
    Grid2 = form_support::named<platform::Grid>(this, QStringLiteral("Grid2"));
    Grid2->setMinimumSize(kAvisosAncho / 15, 120);
    v->addWidget(Grid2, 1);
    lblPista = new QLabel(QStringLiteral("(Para acceder a la ficha, haga doble click sobre el registro correspondiente)"), this);
    v->addWidget(lblPista);
    auto* pie = new QHBoxLayout;
    chAviso = form_support::named<QCheckBox>(this, QStringLiteral("chAviso"), QStringLiteral("Mostrar avisos al iniciar el programa"));
    pie->addWidget(chAviso);
    pie->addStretch();
    command26 = Basico::botonImagen(this, QStringLiteral("command26"), QString(), int(QStyle::SP_FileDialogDetailedView));
    command26->setToolTip(QStringLiteral("Imprimir"));
    Command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    pie->addWidget(command26);
    pie->addWidget(Command7);
    v->addLayout(pie);

    Basico::resaltaAlEnfocar(txtDias, false);
    // Setting the text from code does not emit editingFinished, so Carga can fill the box without
    // coming through here.
    connect(txtDias, &QLineEdit::editingFinished, this, [this] { m_ajustes.Dias = txtDias->text(); });
    connect(chAviso, &QCheckBox::toggled, this, [this](bool marcado) { m_ajustes.Aviso = marcado ? 1 : 0; });
    connect(Command1, &QPushButton::clicked, this, &frmAvisosVar::Refresca);
    connect(command26, &QPushButton::clicked, this, &frmAvisosVar::Imprime);
    connect(Command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { Abre_Articulo(i.row()); });
    connect(Grid2, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { Abre_Cliente(i.row()); });
}

frmAvisosVar::~frmAvisosVar() = default;

// The order matters: the lots query takes its days from m_ajustes, and Dispone counts the rows of
// grids already built.
void frmAvisosVar::Carga(int modo)
{
    m_modo = modo;
    m_ajustes = AvisosVar::Lee_Ajustes();
    txtDias->setText(m_ajustes.Dias);
    {
        // setChecked would emit toggled, whose handler writes 0 or 1 into m_ajustes.Aviso.
        // Blocked, the setting stays as it was read until the user touches the tick.
        const QSignalBlocker quieto(chAviso);
        chAviso->setChecked(m_ajustes.Aviso == 1);
    }
    Construye_Lotes();
    Construye_Clientes();
    Dispone();
}

// Starts again from the header row, so it can be called any number of times. The days come from
// m_ajustes, not from the box: a caller must copy the text there first.
void frmAvisosVar::Construye_Lotes()
{
    Grid->clear();
    Grid->setCols(6);
    Grid->setRows(1);
    Grid->setFixedRows(1);
    Grid->setFixedCols(1);
    // 3100 is the fixed columns (300 + 1500 + 1000) plus 300 left free. The two text columns get
    // (9600 - 3100) / 2 = 3250 each, and the row adds up to 9300.
    const int mitad = (kAvisosAncho - 3100) / 2;
    const int anchos[] = {300, 0, 1500, mitad, mitad, 1000};
    for (int c = 0; c < 6; ++c)
        Grid->setColWidth(c, anchos[c]);
    Grid->setColAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    Grid->setRowTexts(0, {QString(), QString(), QStringLiteral("Lote/Caduc."), QStringLiteral("Producto"),
                          QStringLiteral("Doc. Entrada"), QStringLiteral("Cant.")});
    for (const AvisosVar::Aviso_Lote& a : AvisosVar::Avisos_Lotes(AvisosVar::Dias_De_Texto(m_ajustes.Dias)))
        Grid->addRow({QString(), QString::number(a.IDProd), a.Lote, a.Producto, a.Documento, a.Unidades}, a.IDProd);
    // One row means the header alone, with nothing to select. Otherwise the last lot is selected
    // from column 1 to 5.
    if (Grid->rows() > 1) {
        Grid->setRow(Grid->rows() - 1);
        Grid->setCol(1);
        Grid->setColSel(5);
    }
}

// The days setting plays no part in this list, which is why Refresca leaves it alone. Each text
// column gets (9600 - 600) / 2 = 4500, so with the 300 margin the row takes 9300, as in the lots
// grid.
void frmAvisosVar::Construye_Clientes()
{
    Grid2->clear();
    Grid2->setCols(4);
    Grid2->setRows(1);
    Grid2->setFixedRows(1);
    Grid2->setFixedCols(1);
    const int mitad = (kAvisosAncho - 600) / 2;
    const int anchos[] = {300, 0, mitad, mitad};
    for (int c = 0; c < 4; ++c)
        Grid2->setColWidth(c, anchos[c]);
    Grid2->setRowTexts(0, {QString(), QString(), QStringLiteral("Cliente"), QStringLiteral("Aviso")});
    for (const AvisosVar::Aviso_Cliente& a : AvisosVar::Avisos_Clientes())
        Grid2->addRow({QString(), a.Codigo, a.Nombre, a.Aviso});
}

// At most one branch runs. Modes 1 and 2 go by the mode whatever the lists hold; otherwise a grid
// with only its header counts as empty, and the lots are looked at first. With no lots only their
// grid goes: the days box and its button stay, so another number of days can still be typed.
void frmAvisosVar::Dispone()
{
    // Only hides: nothing hidden shows again while the window is open.
    const auto ocultaLotes = [this] {
        // The casts give the list a single element type; a braced list of different pointer types
        // would not compile here.
        for (QWidget* w : {static_cast<QWidget*>(lblLotes), static_cast<QWidget*>(lblDias), static_cast<QWidget*>(lblDias2),
                           static_cast<QWidget*>(txtDias), static_cast<QWidget*>(Command1), static_cast<QWidget*>(Grid)})
            w->hide();
    };
    const auto ocultaClientes = [this] {
        lblClientes->hide();
        Grid2->hide();
    };
    if (m_modo == 1) {
        ocultaClientes();
    } else if (m_modo == 2) {
        ocultaLotes();
    } else if (Grid->rows() <= 1) {
        Grid->hide();
    } else if (Grid2->rows() <= 1) {
        ocultaClientes();
    }
}

void frmAvisosVar::Refresca()
{
    m_ajustes.Dias = txtDias->text();
    Construye_Lotes();
    Dispone();
}

void frmAvisosVar::Imprime()
{
    // Kept to put the selection back once both grids have been printed.
    const int fila = Grid->row();
    // Ends at "Pág. " so that a page number can be added: the first heading appends the 1 that
    // `pagina` starts with, while the grids get the title without a number.
    const QString titulo = QStringLiteral("Vendaro - ") + windowTitle() + QStringLiteral(" - ")
                           + platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - Pág. ");
    const platform::PrintJobName trabajo(windowTitle());
    platform::beforePrint();
    auto& p = platform::printer();
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontBold(true);
    p.setFontSize(10);
    int pagina = 1;
    Basico::Imprime_Cabecera_Pagina(titulo + u'1');
    Basico::Imprime_Grid(pagina, *Grid, titulo);
    Basico::Imprime_Grid(pagina, *Grid2, titulo);
    // `fila` may be no row at all, so it is checked before going back; the columns are selected
    // again either way.
    if (fila >= 0 && fila < Grid->rows())
        Grid->setRow(fila);
    Grid->setCol(1);
    Grid->setColSel(5);
    if (!p.endDoc())
        platform::aviso(QStringLiteral("No se han podido imprimir los avisos."));
}

// Row 0 is the header, so a double click there opens nothing. The article is found by the number
// Construye_Lotes wrote in hidden column 1, not by the visible text; a change of column order
// there must be followed here.
void frmAvisosVar::Abre_Articulo(int fila)
{
    if (fila < 1 || fila >= Grid->rows())
        return;
    if (frmArts* ficha = frmArts::Entrar_Articulo(qint32(Grid->textMatrix(fila, 1).toLongLong()), false,
                                                  Basico::areaPrincipal()))
        ficha->setFocus();
    // Marks the row again after the card has been asked for, whether or not one came back.
    Grid->setRow(fila);
    Grid->setCol(1);
    Grid->setColSel(5);
}

// Works like Abre_Articulo, but the key in column 1 is the customer's code and is passed on as
// text, without turning it into a number.
void frmAvisosVar::Abre_Cliente(int fila)
{
    if (fila < 1 || fila >= Grid2->rows())
        return;
    if (frmClientes* ficha = frmClientes::Entrar(Grid2->textMatrix(fila, 1), Basico::areaPrincipal()))
        ficha->setFocus();
    Grid2->setRow(fila);
    Grid2->setCol(1);
    Grid2->setColSel(3);
}

void frmAvisosVar::closeEvent(QCloseEvent* e)
{
    // The window can be closed with the cursor still in the days box, before editingFinished has
    // fired; copying the text here keeps that last edit.
    m_ajustes.Dias = txtDias->text();
    // A failed write only warns: the event still goes on to the base class and the window closes.
    if (!AvisosVar::Graba_Ajustes(m_ajustes))
        platform::aviso(QStringLiteral("No se han podido guardar los ajustes de los avisos: ") + platform::lastWriteError());
    QWidget::closeEvent(e);
}
