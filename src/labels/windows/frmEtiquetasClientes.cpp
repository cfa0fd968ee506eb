/*
 * Runs the window that prints customer labels. Entrar and Entrar_Compras copy names and quantities
 * out of another grid, and Carga puts them in this window's grid, which then holds the working
 * list. A click on a row either removes it or brings it up for a new quantity, and Imprimir reads
 * the grid back and sends it out with label type 1 or 2. Fila_Seleccionada links the click to the
 * later quantity entry and is -1 when no row is being edited.
 */
#include "labels/windows/frmEtiquetasClientes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/numero_tecleado.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "labels/ConfEts.h"
#include "labels/Etiquetas.h"
#include "labels/EtiquetasClientes.h"
#include "labels/windows/frmConfEtsClientes.h"
#include "masters/windows/frmLocClientes.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

namespace {

// Cleared by QPointer when the window is destroyed on close, so Instancia never returns a dangling
// pointer.
QPointer<frmEtiquetasClientes> g_frmEtiquetasClientes;

frmEtiquetasClientes* abreEtiquetasClientes(const std::vector<EtiquetasClientes::Fila>& filas)
{
    // The label configurations are prepared before the window exists, as its buttons can open or
    // print with either type at once.
    EtiquetasClientes::Prepara_Configuraciones();
    return form_support::showSingle(g_frmEtiquetasClientes, Basico::areaPrincipal(),
                                    [&filas](frmEtiquetasClientes* w) { w->Carga(filas); });
}

} // namespace

// Starts at row 1 to skip the heading, and each customer gets one label: a grid of 4 rows gives 3
// customers with quantity 1.
frmEtiquetasClientes* frmEtiquetasClientes::Entrar(platform::Grid& oGrid)
{
    std::vector<EtiquetasClientes::Fila> filas;
    for (int i = 1; i < oGrid.rows(); ++i)
        filas.push_back({oGrid.textMatrix(i, 2), QStringLiteral("1")});
    return abreEtiquetasClientes(filas);
}

// Here row 0 is already data, and it is the last row that stays out: a grid of 4 rows gives rows 0
// to 2. Writing the test as i + 1 < rows gives an empty list for 0 or 1 rows. Quantities are
// copied as text, without a check.
frmEtiquetasClientes* frmEtiquetasClientes::Entrar_Compras(platform::Grid& oGrid)
{
    std::vector<EtiquetasClientes::Fila> filas;
    for (int i = 0; i + 1 < oGrid.rows(); ++i)
        filas.push_back({oGrid.textMatrix(i, 1), oGrid.textMatrix(i, 2)});
    return abreEtiquetasClientes(filas);
}

frmEtiquetasClientes* frmEtiquetasClientes::Instancia()
{
    return g_frmEtiquetasClientes;
}

// The search calls this with its own grid; the window pointer Entrar returns is not needed there.
void frmEtiquetasClientes::Instala()
{
    frmLocClientes::Etiquetas() = [](platform::Grid& grid) { Entrar(grid); };
}

frmEtiquetasClientes::frmEtiquetasClientes(QWidget* parent)
    : QWidget(parent)
{
    // Lets showSingle make a new window after a close, since the global pointer is null by then.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmEtiquetasClientes"));
    setWindowTitle(QStringLiteral("Impresión de etiquetas"));
    using form_support::named;
    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(named<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Cliente:")), 0, 0);
    rejilla->addWidget(named<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Cantidad a imprimir:")), 0, 1);
    txtConcepto = named<QLabel>(this, QStringLiteral("txtConcepto"));
    txtCantidad = named<QLineEdit>(this, QStringLiteral("txtCantidad"));
    auto* picture2 = named<QPushButton>(this, QStringLiteral("Picture2"), QStringLiteral("↵"));
    picture2->setToolTip(QStringLiteral("Introducir la línea"));
    rejilla->addWidget(txtConcepto, 1, 0);
    rejilla->addWidget(txtCantidad, 1, 1);
    rejilla->addWidget(picture2, 1, 2);
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    rejilla->addWidget(Grid, 2, 0, 1, 3);

    auto* f1 = new QHBoxLayout;
    f1->addWidget(named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Cantidad a imprimir por cada etiqueta:")));
    txtDefecto = named<QLineEdit>(this, QStringLiteral("txtDefecto"), QStringLiteral("1"));
    f1->addWidget(txtDefecto);
    auto* command4 = named<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("&Asignar"));
    f1->addWidget(command4);
    rejilla->addLayout(f1, 3, 0, 1, 3);

    auto* f2 = new QHBoxLayout;
    f2->addWidget(named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Fila inicio impresión:")));
    txtXIni = named<QLineEdit>(this, QStringLiteral("txtXIni"), QStringLiteral("1"));
    f2->addWidget(txtXIni);
    f2->addWidget(named<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("Columna inicio impresión:")));
    txtYIni = named<QLineEdit>(this, QStringLiteral("txtYIni"), QStringLiteral("1"));
    f2->addWidget(txtYIni);
    rejilla->addLayout(f2, 4, 0, 1, 3);

    auto* f3 = new QHBoxLayout;
    auto* command1 = named<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Configurar tipo Etiquetas 1"));
    auto* command2 = named<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Configurar tipo Etiquetas 2"));
    Option2_0 = named<QRadioButton>(this, QStringLiteral("Option2(0)"), QStringLiteral("&Impresión según tipo 1"));
    auto* option2_1 = named<QRadioButton>(this, QStringLiteral("Option2(1)"), QStringLiteral("Impresión según tipo 2"));
    // One type is chosen from the start, so Imprimir needs no case for none. The other button
    // needs no member: whenever this one is off, type 2 is meant.
    Option2_0->setChecked(true);
    auto* tipos = new QVBoxLayout;
    tipos->addWidget(command1);
    tipos->addWidget(command2);
    tipos->addWidget(Option2_0);
    tipos->addWidget(option2_1);
    f3->addLayout(tipos);
    // Shown as the shop knows it; no label carries an attention line.
    auto* frame1 = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("&A la atención de:"));
    auto* atencion = new QVBoxLayout(frame1);
    // These widgets have frame1 as parent, not the window. Qt makes radio buttons exclusive among
    // siblings, so this pair and the type pair above keep separate choices.
    txtAtencion = named<QLineEdit>(frame1, QStringLiteral("txtAtencion"));
    auto* op0 = named<QRadioButton>(frame1, QStringLiteral("opAtencion(0)"), QStringLiteral("En &todas las etiquetas"));
    auto* op1 = named<QRadioButton>(frame1, QStringLiteral("opAtencion(1)"),
                                    QStringLiteral("&Sólo en las que no tengan persona de contacto"));
    op0->setChecked(true);
    atencion->addWidget(txtAtencion);
    atencion->addWidget(op0);
    atencion->addWidget(op1);
    // Disabling the group box disables the field and both buttons inside it.
    frame1->setEnabled(false);
    f3->addWidget(frame1);
    rejilla->addLayout(f3, 5, 0, 1, 3);

    auto* f4 = new QHBoxLayout;
    auto* command26 = Basico::botonImagen(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"),
                                          QStyle::SP_FileIcon);
    auto* command3 = form_support::exitButton(this, QStringLiteral("Command3"));
    f4->addStretch();
    f4->addWidget(command26);
    f4->addWidget(command3);
    rejilla->addLayout(f4, 6, 0, 1, 3);

    // Columns: 0 a blank margin, 1 the name, 2 the labels to print, 3 of zero width. They are set
    // just once, as Pon_Filas changes nothing but the rows.
    Grid->setCols(4);
    Grid->setFixedRows(0);
    Grid->setRows(0);
    Grid->setColWidth(0, 360);
    Grid->setColWidth(1, 4200);
    Grid->setColWidth(2, 1500);
    Grid->setColWidth(3, 0);
    Basico::resaltaCampos(this);
    connect(Grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { Clic_Fila(i.row()); });
    connect(picture2, &QPushButton::clicked, this, [this] { Asigna_Cantidad(); });
    connect(txtCantidad, &QLineEdit::returnPressed, this, [this] { Asigna_Cantidad(); });
    connect(command4, &QPushButton::clicked, this, [this] { Asigna_Cantidad_Todas(); });
    // The two configuration buttons match the two print types: Command1 edits what type 1 prints
    // with, Command2 type 2.
    connect(command1, &QPushButton::clicked, this, [this] { frmConfEtsClientes::LeeEtiqueta1(this); });
    connect(command2, &QPushButton::clicked, this, [this] { frmConfEtsClientes::LeeEtiqueta2(this); });
    // The start row and column are read when the button is pressed, with the same ConfEts
    // conversion the article labels use.
    connect(command26, &QPushButton::clicked, this, [this] {
        Imprimir(ConfEts::Entero(ConfEts::Valor_Linea(txtXIni->text())),
                 ConfEts::Entero(ConfEts::Valor_Linea(txtYIni->text())));
    });
    connect(command3, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

// An open window is reused for a new list, so the row being edited and its fields are dropped
// first. The type, the default quantity and the start position stay as the user left them.
void frmEtiquetasClientes::Carga(const std::vector<EtiquetasClientes::Fila>& filas)
{
    Fila_Seleccionada = -1;
    txtConcepto->clear();
    txtCantidad->clear();
    Pon_Filas(filas);
}

// Fills the grid anew from the list, for loading and after a deletion. With redraw off, the rows
// appear in one go at the end.
void frmEtiquetasClientes::Pon_Filas(const std::vector<EtiquetasClientes::Fila>& filas)
{
    Grid->setRedraw(false);
    Grid->setRows(int(filas.size()));
    for (int i = 0; i < int(filas.size()); ++i) {
        Grid->setRowTexts(i, {QString(), filas[size_t(i)].Nombre, filas[size_t(i)].Cantidad});
        // Colours follow the position, even rows white and odd rows pale blue, across columns 1 to
        // 3.
        Grid->setRowBackColor(i, 1, 3, i % 2 == 0 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xC0, 0xC0, 0xFF));
    }
    // The current cell ends on the last cell coloured.
    if (!filas.empty()) {
        Grid->setRow(int(filas.size()) - 1);
        Grid->setCol(3);
    }
    Grid->setRedraw(true);
}

// The grid is the one place where the list lives, so this returns the quantities as last edited,
// in the order shown.
std::vector<EtiquetasClientes::Fila> frmEtiquetasClientes::Lista() const
{
    std::vector<EtiquetasClientes::Fila> filas;
    for (int i = 0; i < Grid->rows(); ++i)
        filas.push_back({Grid->textMatrix(i, 1), Grid->textMatrix(i, 2)});
    return filas;
}

// The question is put as not printing the label, so Yes deletes the row and No goes on to edit its
// quantity.
void frmEtiquetasClientes::Clic_Fila(int fila)
{
    if (fila < 0 || fila >= Grid->rows())
        return;
    Fila_Seleccionada = fila;
    if (platform::pregunta(QStringLiteral("¿Desea no imprimir la etiqueta seleccionada?"))) {
        // Works on a copy and refills the grid from it, which keeps the stripes alternating. The
        // range test above is what makes the erase valid.
        auto filas = Lista();
        filas.erase(filas.begin() + fila);
        Pon_Filas(filas);
        // The deleted index now belongs to the next customer, or to none if it was the last row.
        Fila_Seleccionada = -1;
        return;
    }
    txtConcepto->setText(Grid->textMatrix(fila, 1));
    txtCantidad->setText(Grid->textMatrix(fila, 2));
    txtCantidad->setFocus();
}

// Second half of the edit begun in Clic_Fila, reached from the button or from Enter; without a
// selected row it does nothing.
void frmEtiquetasClientes::Asigna_Cantidad()
{
    if (Fila_Seleccionada < 0)
        return;
    // On a bad number the selection is kept, so the same row can be tried again.
    if (!Basico::Lee_Numero_Tecleado(txtCantidad->text())) {
        platform::aviso(QStringLiteral("La cantidad introducida no es válida."));
        txtCantidad->setFocus();
        return;
    }
    // Etiquetas::Cantidad turns the typed text into the whole number that is stored, so the cell
    // may differ from what was typed.
    Grid->setTextMatrix(Fila_Seleccionada, 2, QString::number(Etiquetas::Cantidad(txtCantidad->text())));
    txtCantidad->clear();
    txtConcepto->clear();
    Fila_Seleccionada = -1;
}

// Sets one quantity for the whole list, replacing those typed by row. It is worked out once,
// before the loop, and a bad number leaves the grid as it was.
void frmEtiquetasClientes::Asigna_Cantidad_Todas()
{
    if (!Basico::Lee_Numero_Tecleado(txtDefecto->text())) {
        platform::aviso(QStringLiteral("La cantidad introducida no es válida."));
        txtDefecto->setFocus();
        return;
    }
    const QString n = QString::number(Etiquetas::Cantidad(txtDefecto->text()));
    for (int i = 0; i < Grid->rows(); ++i)
        Grid->setTextMatrix(i, 2, n);
}

// Takes the list as it stands in the grid; a quantity still in the edit field and not yet entered
// doesn't count.
void frmEtiquetasClientes::Imprimir(int FilaIni, int ColumnaIni)
{
    EtiquetasClientes::Imprimir(Lista(), Option2_0->isChecked() ? 1 : 2, FilaIni, ColumnaIni);
}
