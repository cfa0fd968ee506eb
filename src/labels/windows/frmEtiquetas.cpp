/*
 * Builds and runs the window where price labels are counted and sent to print. Entrar and
 * Entrar_Compras turn the rows of another grid into Etiquetas::Fila values and hand them to Carga,
 * in the window already open or in a new one. From then on the window's own grid is the store:
 * edits write into its cells, and Lista reads them back for deleting and printing. The layout
 * combo keeps the order of the layouts ConfEts reads, because its index is what printing passes
 * on.
 */
#include "labels/windows/frmEtiquetas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "foundation/base_ventas.h"
#include "foundation/numero_tecleado.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "labels/ConfEts.h"
#include "labels/windows/frmListaEtis.h"
#include "labels/windows/impresion_etiquetas.h"
#include "masters/windows/frmLocArts.h"
#include "masters/windows/frmLocArtsExt.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

namespace {

// The window deletes itself on close and QPointer then turns null on its own, so Instancia gives
// nullptr without any clean-up here.
QPointer<frmEtiquetas> g_frmEtiquetas;

const QString kCantidadNoValida = QStringLiteral("La cantidad introducida no es válida.");

// The returned function keeps a reference to the grid, so it must not outlive it. Here it is
// passed straight into the Etiquetas calls and not stored.
std::function<QString(int, int)> textosEtiquetas(platform::Grid& g)
{
    return [&g](int f, int c) { return g.textMatrix(f, c); };
}

// The lambda holds filas by reference, so it has to run before this function returns.
frmEtiquetas* abreEtiquetas(const std::vector<Etiquetas::Fila>& filas)
{
    return form_support::showSingle(g_frmEtiquetas, Basico::areaPrincipal(),
                                    [&filas](frmEtiquetas* w) { w->Carga(filas); });
}

} // namespace

// Reading the rows is left to Etiquetas::Filas_Busqueda, which sees the grid just as a row count
// and a text function.
frmEtiquetas* frmEtiquetas::Entrar(platform::Grid& oGrid, int ColUds, Arts::Catalogo catalogo)
{
    // The list is declared outside the inner block so that the database handle is let go before
    // the window opens, while the rows live on.
    std::vector<Etiquetas::Fila> filas;
    {
        auto ventas = Basico::abreVentas();
        filas = Etiquetas::Filas_Busqueda(ventas.get(), oGrid.rows(), ColUds, textosEtiquetas(oGrid), catalogo);
    }
    return abreEtiquetas(filas);
}

frmEtiquetas* frmEtiquetas::Entrar_Compras(platform::Grid& oGrid)
{
    std::vector<Etiquetas::Fila> filas;
    // Without a database the codes can't be looked up, so the lines are taken as they stand with
    // one label each. The loop stops before the entry row: a grid of 5 rows gives rows 0 to 3, and
    // one of 0 or 1 rows gives none.
    if (auto ventas = Basico::abreVentas())
        filas = Etiquetas::Filas_Compras(*ventas, oGrid.rows(), textosEtiquetas(oGrid));
    else
        for (int i = 0; i <= oGrid.rows() - 2; ++i)
            filas.push_back({oGrid.textMatrix(i, 1), oGrid.textMatrix(i, 2), QStringLiteral("1"), oGrid.textMatrix(i, 3)});
    return abreEtiquetas(filas);
}

frmEtiquetas* frmEtiquetas::Instancia()
{
    return g_frmEtiquetas;
}

void frmEtiquetas::Instala()
{
    // The two searches differ in the catalogue alone: this one relies on the default of Entrar,
    // the next names ArtsExt.
    frmLocArts::Dialogos_Busqueda().Etiquetas = [](platform::Grid& grid, int ColUds) { Entrar(grid, ColUds); };
    frmLocArtsExt::Dialogos_Busqueda().Etiquetas = [](platform::Grid& grid, int ColUds) {
        Entrar(grid, ColUds, Arts::Catalogo::ArtsExt);
    };
}

frmEtiquetas::frmEtiquetas(QWidget* parent)
    : QWidget(parent)
{
    // Closing destroys the window, and with it the list and the typed quantities; the next Entrar
    // starts from a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmEtiquetas"));
    setWindowTitle(QStringLiteral("Impresión de etiquetas"));
    using form_support::named;
    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(named<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Código:")), 0, 0);
    rejilla->addWidget(named<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Concepto:")), 0, 1);
    rejilla->addWidget(named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Cantidad a imprimir:")), 0, 2);
    txtCodigo = named<QLabel>(this, QStringLiteral("txtCodigo"));
    txtConcepto = named<QLabel>(this, QStringLiteral("txtConcepto"));
    txtCantidad = named<QLineEdit>(this, QStringLiteral("txtCantidad"));
    auto* picture2 = named<QPushButton>(this, QStringLiteral("Picture2"), QStringLiteral("↵"));
    picture2->setToolTip(QStringLiteral("Introducir la línea"));
    rejilla->addWidget(txtCodigo, 1, 0);
    rejilla->addWidget(txtConcepto, 1, 1);
    rejilla->addWidget(txtCantidad, 1, 2);
    rejilla->addWidget(picture2, 1, 3);
    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    rejilla->addWidget(Grid, 2, 0, 1, 4);

    auto* fila1 = new QHBoxLayout;
    fila1->addWidget(named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Cantidad a imprimir por cada etiqueta:")));
    txtDefecto = named<QLineEdit>(this, QStringLiteral("txtDefecto"), QStringLiteral("1"));
    fila1->addWidget(txtDefecto);
    auto* command4 = named<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("&Asignar"));
    fila1->addWidget(command4);
    auto* cmdUnidades = named<QPushButton>(this, QStringLiteral("cmdUnidades"), QStringLiteral("Una por &unidad"));
    cmdUnidades->setToolTip(QStringLiteral("Una etiqueta por cada unidad en existencias o de la línea"));
    fila1->addWidget(cmdUnidades);
    rejilla->addLayout(fila1, 3, 0, 1, 4);

    auto* fila2 = new QHBoxLayout;
    auto* lLista = named<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("&Imprimir según configuración:"));
    cmbLista = named<QComboBox>(this, QStringLiteral("cmbLista"));
    lLista->setBuddy(cmbLista);
    fila2->addWidget(lLista);
    fila2->addWidget(cmbLista, 1);
    auto* command1 = named<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Configurar Etiquetas"));
    fila2->addWidget(command1);
    rejilla->addLayout(fila2, 4, 0, 1, 4);

    auto* fila3 = new QHBoxLayout;
    fila3->addWidget(named<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("Fila inicio impresión:")));
    txtXIni = named<QLineEdit>(this, QStringLiteral("txtXIni"), QStringLiteral("1"));
    fila3->addWidget(txtXIni);
    fila3->addWidget(named<QLabel>(this, QStringLiteral("Label7"), QStringLiteral("Columna inicio impresión:")));
    txtYIni = named<QLineEdit>(this, QStringLiteral("txtYIni"), QStringLiteral("1"));
    fila3->addWidget(txtYIni);
    auto* command26 = Basico::botonImagen(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"),
                                          QStyle::SP_FileIcon);
    auto* command3 = form_support::exitButton(this, QStringLiteral("command3"));
    fila3->addStretch();
    fila3->addWidget(command26);
    fila3->addWidget(command3);
    rejilla->addLayout(fila3, 5, 0, 1, 4);

    // Needs the Grid created above; it gives the columns their shape before any list arrives.
    Prepara_Grid();
    Basico::resaltaCampos(this);
    connect(Grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { Clic_Fila(i.row()); });
    connect(picture2, &QPushButton::clicked, this, [this] { Introduce_Cantidad(); });
    // Enter in the quantity field does the same as the button beside it, so a row can be finished
    // from the keyboard.
    connect(txtCantidad, &QLineEdit::returnPressed, this, [this] { Introduce_Cantidad(); });
    connect(command4, &QPushButton::clicked, this, [this] { Asigna_Cantidad(); });
    connect(cmdUnidades, &QPushButton::clicked, this, [this] { Una_Por_Unidad(); });
    connect(command1, &QPushButton::clicked, this, [this] { frmListaEtis::Entrar(this); });
    connect(command26, &QPushButton::clicked, this, [this] { Imprime_Pulsado(); });
    connect(command3, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

frmEtiquetas::~frmEtiquetas() = default;

// Empties the grid and sets its columns: 0 a narrow blank margin, 1 code, 2 concept, 3 labels to
// print, 4 units. Column 4 has width 0, so the units travel with the row unseen until
// Una_Por_Unidad needs them. Other methods use these numbers directly, so moving a column means
// changing them all.
void frmEtiquetas::Prepara_Grid()
{
    Grid->setRedraw(false);
    Grid->setCols(5);
    Grid->setFixedRows(0);
    Grid->setRows(0);
    Grid->setColWidth(0, 360);
    Grid->setColWidth(1, 1800);
    Grid->setColWidth(2, 4200);
    Grid->setColWidth(3, 1500);
    Grid->setColWidth(4, 0);
    Grid->setRedraw(true);
}

// Also runs on a window already in use, so it drops what belonged to the old list. The default
// quantity and the start row and column keep what the user typed.
void frmEtiquetas::Carga(const std::vector<Etiquetas::Fila>& filas)
{
    // An index into the old list could point at another article, or past the end, in the new one.
    Fila_Seleccionada = -1;
    // Every row of a list comes from one article file.
    m_catalogo = filas.empty() ? Arts::Catalogo::Arts : filas.front().Catalogo;
    txtCantidad->clear();
    txtCodigo->clear();
    txtConcepto->clear();
    Pon_Filas(filas);
    Carga_Lista_Etiquetas();
}

// Rebuilds the grid from scratch, both for a new list and after a deletion. Redraw is turned off
// again because Prepara_Grid leaves it on.
void frmEtiquetas::Pon_Filas(const std::vector<Etiquetas::Fila>& filas)
{
    Prepara_Grid();
    Grid->setRedraw(false);
    Grid->setRows(int(filas.size()));
    for (int i = 0; i < int(filas.size()); ++i) {
        const Etiquetas::Fila& f = filas[size_t(i)];
        Grid->setRowTexts(i, {QString(), f.Codigo, f.Concepto, f.Cantidad, f.Unidades});
        // Stripes go by position: rows 0, 2, 4 are white and rows 1, 3, 5 grey.
        Grid->setRowBackColor(i, 1, 4, i % 2 == 0 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xE0, 0xE0, 0xE0));
    }
    if (!filas.empty())
        Grid->setRow(int(filas.size()) - 1);   // the current cell ends on the last row
    Grid->setRedraw(true);
    Termina_Cambio();
}

// Rebuilds the rows from the cells, so quantities changed since loading are included. The
// catalogue has no column; it is added back from m_catalogo, which Carga must have set for this
// list.
std::vector<Etiquetas::Fila> frmEtiquetas::Lista() const
{
    std::vector<Etiquetas::Fila> filas;
    for (int i = 0; i < Grid->rows(); ++i)
        filas.push_back({Grid->textMatrix(i, 1), Grid->textMatrix(i, 2), Grid->textMatrix(i, 3), Grid->textMatrix(i, 4),
                         m_catalogo});
    return filas;
}

// Parks the current cell in the zero-width column once an edit is done.
void frmEtiquetas::Termina_Cambio()
{
    Grid->setCol(4);
}

// Primera_Lista runs before the reading. Entries that are not valid get a notice each and stay out
// of the combo, so combo index 2 is lista.Entradas[2]. With no entries the index is -1, which
// Imprime_Pulsado takes as nothing to print with.
void frmEtiquetas::Carga_Lista_Etiquetas()
{
    ConfEts::Primera_Lista();
    const ConfEts::Lista lista = ConfEts::Lee_Lista();
    for (const ConfEts::Entrada& e : lista.No_Validas)
        platform::aviso(ConfEts::Aviso_No_Valida(e));
    cmbLista->clear();
    for (const ConfEts::Entrada& e : lista.Entradas)
        cmbLista->addItem(e.Nombre);
    cmbLista->setCurrentIndex(cmbLista->count() > 0 ? 0 : -1);
}

void frmEtiquetas::Anade_Configuracion(const QString& nombre)
{
    cmbLista->addItem(nombre);
    // A layout added to an empty choice becomes the chosen one; otherwise the user's choice stays.
    if (cmbLista->currentIndex() < 0)
        cmbLista->setCurrentIndex(0);
}

// The position is the one in the list of layouts before the deletion. Those after it move up by
// one, as they do in that list.
void frmEtiquetas::Quita_Configuracion(int posicion)
{
    if (posicion >= 0 && posicion < cmbLista->count())
        cmbLista->removeItem(posicion);
}

// Yes to the question removes the row, while No loads it into the fields above the grid for
// Introduce_Cantidad to finish.
void frmEtiquetas::Clic_Fila(int fila)
{
    if (fila < 0 || fila >= Grid->rows())
        return;
    Fila_Seleccionada = fila;
    if (platform::pregunta(QStringLiteral("¿Desea no imprimir la etiqueta seleccionada?"))) {
        Elimina_Fila(fila);
        return;
    }
    txtCodigo->setText(Grid->textMatrix(fila, 1));
    txtConcepto->setText(Grid->textMatrix(fila, 2));
    txtCantidad->setText(Grid->textMatrix(fila, 3));
    txtCantidad->setFocus();
}

// Goes through Lista and Pon_Filas instead of removing one grid row, so the stripes are worked out
// again: after deleting row 1, the old row 2 becomes row 1 and turns grey. The row must exist;
// Clic_Fila has checked it.
void frmEtiquetas::Elimina_Fila(int fila)
{
    std::vector<Etiquetas::Fila> filas = Lista();
    filas.erase(filas.begin() + fila);
    Pon_Filas(filas);
    Fila_Seleccionada = -1;
}

void frmEtiquetas::Introduce_Cantidad()
{
    if (Fila_Seleccionada < 0)
        return;
    // A text that is no number leaves the row selected and the cell untouched, so the user can
    // correct it and press Enter again.
    if (!Basico::Lee_Numero_Tecleado(txtCantidad->text())) {
        platform::aviso(kCantidadNoValida);
        txtCantidad->setFocus();
        return;
    }
    Grid->setTextMatrix(Fila_Seleccionada, 3, QString::number(Etiquetas::Cantidad(txtCantidad->text())));
    txtCantidad->clear();
    txtCodigo->clear();
    txtConcepto->clear();
    // With the row released, another Enter does nothing until a row is clicked.
    Fila_Seleccionada = -1;
    Termina_Cambio();
}

// Overwrites the quantity of every row, including those typed one by one. The check comes first,
// so a bad number changes none of them.
void frmEtiquetas::Asigna_Cantidad()
{
    if (!Basico::Lee_Numero_Tecleado(txtDefecto->text())) {
        platform::aviso(kCantidadNoValida);
        txtDefecto->setFocus();
        return;
    }
    const QString n = QString::number(Etiquetas::Cantidad(txtDefecto->text()));
    for (int i = 0; i < Grid->rows(); ++i)
        Grid->setTextMatrix(i, 3, n);
    Termina_Cambio();
}

// Takes the units from column 4, which the quantity edits don't touch, so it still works after
// Asigna_Cantidad has replaced column 3.
void frmEtiquetas::Una_Por_Unidad()
{
    for (int i = 0; i < Grid->rows(); ++i)
        Grid->setTextMatrix(i, 3, QString::number(Etiquetas::Cantidad(Grid->textMatrix(i, 4))));
    Termina_Cambio();
}

void frmEtiquetas::Imprime_Pulsado()
{
    if (cmbLista->currentIndex() < 0)
        return;
    Imprimir(ConfEts::Entero(ConfEts::Valor_Linea(txtXIni->text())),
             ConfEts::Entero(ConfEts::Valor_Linea(txtYIni->text())));
}

// The combo index goes out as the layout's position. Imprime_Pulsado makes sure one is chosen; a
// direct caller has to do so itself.
void frmEtiquetas::Imprimir(int FilaIni, int ColumnaIni)
{
    Etiquetas::Imprimir(Lista(), cmbLista->currentIndex(), FilaIni, ColumnaIni);
}
