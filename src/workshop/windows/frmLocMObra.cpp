/*
 * Fills a grid with the labour rates found for the typed name and acts on the row the user picks.
 * The constructor lays out the window, connects the buttons and ends with a first search. Busca
 * rebuilds the grid from Obra::Busca_Tarifas, and each row carries the rate's ID. Opening and
 * deleting both go through ID_Seleccionado, so a search must have filled the grid and a row must
 * be current before either does anything. Imprime prints the grid as it stands, without searching
 * again.
 */
#include "workshop/windows/frmLocMObra.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "foundation/globales.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/impresion_listado.h"
#include "foundation/windows/campos_ventana.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "platform/windows/twips.h"
#include "workshop/Obra.h"
#include "workshop/windows/frmObra.h"

namespace {

// WA_DeleteOnClose destroys the window when it closes; the QPointer then turns null by itself, so
// no dangling pointer stays here.
QPointer<frmLocMObra> g_frmLocMObra;

} // namespace

frmLocMObra* frmLocMObra::Entrar(QMdiArea* area)
{
    return form_support::showSingle(g_frmLocMObra, area);
}

frmLocMObra::frmLocMObra(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmLocMObra"));
    setWindowTitle(QStringLiteral("Localización de Mano de Obra"));
    cmbNombre = new QComboBox(this);
    cmbNombre->setObjectName(QStringLiteral("cmbNombre"));
    cmbNombre->setEditable(true);
    // Without NoInsert, pressing Return would add the typed search text to the drop-down as if it
    // were a rate's name.
    cmbNombre->setInsertPolicy(QComboBox::NoInsert);
    auto* lblNombre = new QLabel(QStringLiteral("&Nombre:"), this);
    lblNombre->setBuddy(cmbNombre);
    auto boton = [this](const char* nombre, const char* texto, QStyle::StandardPixmap icono) {
        return Basico::botonImagen(this, QString::fromLatin1(nombre), QString::fromUtf8(texto), int(icono));
    };
    auto* Command1 = boton("Command1", "Buscar", QStyle::SP_FileDialogContentsView);
    auto* Command3 = boton("Command3", "Consultar", QStyle::SP_FileDialogDetailedView);
    auto* Command2 = boton("Command2", "Eliminar", QStyle::SP_TrashIcon);
    auto* Command6 = boton("Command6", "Imprimir", QStyle::SP_FileIcon);
    auto* Command5 = form_support::exitButton(this, QStringLiteral("Command5"));
    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));

    auto* principal = new QGridLayout(this);
    principal->addWidget(lblNombre, 0, 0);
    principal->addWidget(cmbNombre, 0, 1);
    principal->addWidget(Command1, 0, 2);
    principal->addWidget(Grid, 1, 0, 1, 3);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {Command3, Command2, Command6})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(Command5);
    principal->addLayout(botones, 2, 0, 1, 3);
    platform::resizeTwips(this, 8000, 6000);

    Basico::resaltaAlEnfocar(cmbNombre, false);
    // lineEdit() exists because the combo was made editable above; on a non-editable one it is
    // null and this connect would fail.
    connect(cmbNombre->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        Busca();
        cmbNombre->setFocus();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        Busca();
        cmbNombre->setFocus();
    });
    connect(Command3, &QPushButton::clicked, this, [this] { Abre_Seleccionada(); });
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { Abre_Seleccionada(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Elimina_Seleccionada(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Imprime(); });
    connect(Command5, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });

    Prepara_Grid();
    cmbNombre->addItems(Obra::Nombres_Tarifas());
    // Adding items to an empty combo makes the first one current and puts its name in the edit
    // field. Clearing the text makes the first search run with no name instead of that one.
    cmbNombre->setEditText(QString());
    Busca();
}

void frmLocMObra::Prepara_Grid()
{
    Grid->setCols(5);
    Grid->setFixedRows(1);
    Grid->setFixedCols(1);
    // The last column has width 0: it holds the ID as text without showing it.
    const int anchos[] = {300, 3900, 1500, 1500, 0};
    const char* titulos[] = {"", "Nombre", "PVP", "PVP + Imp.", ""};
    for (int c = 0; c < 5; ++c) {
        Grid->setColWidth(c, anchos[c]);
        Grid->setTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
    // Row 0 is the header, so leaving it current means that no rate is selected until the user
    // picks one.
    Grid->setRow(0);
}

void frmLocMObra::Busca()
{
    const auto filas = Obra::Busca_Tarifas(cmbNombre->currentText(), Basico::Moneda_Activa);
    // Cut to the header before the result is checked, so a failed read leaves an empty list and
    // not the rows of the former search.
    Grid->setRows(1);
    if (!filas) {
        platform::aviso(QStringLiteral("No se pudo leer la lista de mano de obra."));
        Prepara_Grid();
        return;
    }
    // The ID goes in twice: as the text of the hidden column and as the row's data, which is what
    // ID_Seleccionado reads.
    for (const Obra::Fila_Lista& f : *filas)
        Grid->addRow({QString(), f.Nombre, f.PVP.toString(), f.PVPIva.toString(), QString::number(f.ID)}, f.ID);
    Prepara_Grid();
}

qint32 frmLocMObra::ID_Seleccionado()
{
    const int fila = Grid->row();
    // With three rates rows() is 4 and rows 1 to 3 pass. In an empty list rows() is 1, so no row
    // does.
    if (fila < 1 || fila >= Grid->rows()) {
        platform::aviso(QStringLiteral("Ha de Seleccionar la Mano de Obra a Consultar."));
        cmbNombre->setFocus();
        return 0;
    }
    return qint32(Grid->rowData(fila));
}

void frmLocMObra::Abre_Seleccionada()
{
    const qint32 id = ID_Seleccionado();
    // On 0 the user has already been told to select a rate, so nothing more is said here.
    if (id != 0)
        frmObra::Entrar(id, Basico::areaPrincipal());
}

void frmLocMObra::Elimina_Seleccionada()
{
    const qint32 id = ID_Seleccionado();
    if (id == 0)
        return;
    if (platform::msgBox(QStringLiteral("¿ Está seguro de eliminar el registro seleccionado ?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Atención"))
        == platform::MsgResult::Yes) {
        const QString error = Obra::Elimina_Tarifa(id);
        if (!error.isEmpty())
            platform::aviso(error);
        // Searches again even after an error, so the list shows what the table holds now; this
        // also drops the selection.
        Busca();
    }
    cmbNombre->setFocus();
}

void frmLocMObra::Imprime()
{
    // Kept so that the same row can be made current again once the grid is printed.
    const int fila = Grid->row();
    int pagina = 1;
    const platform::PrintJobName trabajo(windowTitle());
    platform::beforePrint();
    platform::Printer& p = platform::printer();
    p.setScaleMode(platform::PrintScale::Twips);
    p.setFont({QStringLiteral("Courier New"), 10, true});
    // Ends in "Pág. " so that a page number can be appended: page 1 gives "... - Pág. 1".
    const QString titulo = QStringLiteral("Vendaro - ") + windowTitle() + QStringLiteral(" - ")
                           + platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - Pág. ");
    Basico::Imprime_Cabecera_Pagina(titulo + QString::number(pagina));
    if (!cmbNombre->currentText().isEmpty()) {
        const QString rotulo = QStringLiteral("Nombre: ");
        const double y = p.currentY();
        p.setFontBold(true);
        p.setCurrentX(1000);
        p.printInline(rotulo);
        // Measured while the font is still bold, as the label was printed. If it measures 900, the
        // name starts at 1000 + 900 = 1900, on the label's own line through the saved y.
        const double ancho = p.textWidth(rotulo);
        p.setFontBold(false);
        p.setCurrentX(1000 + ancho);
        p.setCurrentY(y);
        p.print(cmbNombre->currentText());
        p.print();
    } else {
        // Two line feeds, as many as the branch above uses, so the grid starts equally far down
        // with or without a name.
        p.print();
        p.print();
    }
    Basico::Imprime_Grid(pagina, *Grid, titulo);
    Grid->setRow(fila);
    // Selects from the last column back to column 1, which marks the whole row except the fixed
    // column.
    Grid->setCol(Grid->cols() - 1);
    Grid->setColSel(1);
    if (!p.endDoc())
        platform::aviso(QStringLiteral("No se pudo imprimir la lista en ") + p.deviceName() + u'.');
}
