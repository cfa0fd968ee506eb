/*
 * Edits the list of shops in the grid and writes it back in one go. Carga reads the shops into the
 * grid, Introduce_Linea and Pulsa_Fila change its rows, and Graba hands the result of Filas to
 * Tiendas::Graba_Tiendas. m_filaEditada ties the boxes to the grid: -1 means a new row, another
 * value the row being changed. m_actual holds this till's shop by name, not by code or row, so a
 * rename has to update it. Changes stay in the window until Graba; leaving through Command7 drops
 * them.
 */
#include "shops/windows/frmTiendas.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

namespace {

QPointer<frmTiendas> g_frmTiendas;

// Widths in twips: the margin column, then the code and name columns under their boxes.
constexpr int kTiendasMargen = 300;
// Also the width of the box above the column: 800 / 15 = 53 pixels for the code, 3600 / 15 = 240
// for the name.
constexpr int kTiendasCodigo = 800;
constexpr int kTiendasNombre = 3600;

// Column 0 is the empty margin. Column 3 has width 0 and serves as a place to put the current cell
// out of sight.
enum ColumnaTiendas { ColTiendaCodigo = 1, ColTiendaNombre = 2, ColTiendaAparcada = 3 };

} // namespace

frmTiendas* frmTiendas::Entrar(QMdiArea* area)
{
    // Read before showSingle, which sets the pointer for a new window. A new window has already
    // loaded in its constructor, so just one that was open before is read again.
    const bool abierta = bool(g_frmTiendas);
    frmTiendas* ventana = form_support::showSingle(g_frmTiendas, area, [abierta](frmTiendas* w) {
        if (abierta)
            w->Carga();
    });
    ventana->txtCodigo->setFocus();
    return ventana;
}

frmTiendas::frmTiendas(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmTiendas"));
    setWindowTitle(QStringLiteral("Gestión de tiendas"));

    auto* rejilla = new QGridLayout(this);
    auto* cajas = new QHBoxLayout;
    cajas->setSpacing(0);
    cajas->addSpacing(kTiendasMargen / 15);
    // Stacks a label over its box and gives the box the width of the grid column below it. The
    // buddy makes the label's & shortcut move the focus to the box.
    const auto columna = [&](const QString& etiqueta, QLineEdit* caja, int ancho, int largo) {
        auto* v = new QVBoxLayout;
        auto* l = new QLabel(etiqueta, this);
        l->setBuddy(caja);
        caja->setFixedWidth(ancho / 15);
        caja->setMaxLength(largo);
        v->addWidget(l);
        v->addWidget(caja);
        cajas->addLayout(v);
    };
    txtCodigo = form_support::named<QLineEdit>(this, QStringLiteral("txtCodigo"));
    txtNombre = form_support::named<QLineEdit>(this, QStringLiteral("txtNombre"));
    columna(QStringLiteral("&Código:"), txtCodigo, kTiendasCodigo, 2);
    columna(QStringLiteral("&Nombre tienda:"), txtNombre, kTiendasNombre, 30);
    Picture3 = Basico::botonImagen(this, QStringLiteral("Picture3"), QString(), int(QStyle::SP_ArrowDown));
    Picture3->setToolTip(QStringLiteral("Introducir la línea"));
    cajas->addWidget(Picture3, 0, Qt::AlignBottom);
    cajas->addStretch();
    rejilla->addLayout(cajas, 0, 0);

    Grid = form_support::named<platform::Grid>(this, QStringLiteral("Grid"));
    Grid->setMinimumHeight(180);
    Grid->setFixedRows(0);
    Grid->setFixedCols(0);
    Grid->setCols(4);
    Grid->setRows(0);
    // The same widths as the boxes, so that each box stands over its column; the last one hides
    // the parking column.
    const int anchos[] = {kTiendasMargen, kTiendasCodigo, kTiendasNombre, 0};
    for (int c = 0; c < 4; ++c)
        Grid->setColWidth(c, anchos[c]);
    rejilla->addWidget(Grid, 1, 0);

    auto* actual = new QHBoxLayout;
    cmbTiendaAct = form_support::named<QComboBox>(this, QStringLiteral("cmbTiendaAct"));
    auto* lblActual = new QLabel(QStringLiteral("Esta tienda &es:"), this);
    lblActual->setBuddy(cmbTiendaAct);
    actual->addWidget(lblActual);
    actual->addWidget(cmbTiendaAct, 1);
    rejilla->addLayout(actual, 2, 0);

    auto fila = form_support::acceptExitRow(this, QStringLiteral("cmdOk"), QStringLiteral("Command7"));
    cmdOk = fila.accept;
    Command7 = fila.exit;
    rejilla->addLayout(fila.row, 3, 0);

    connect(Picture3, &QPushButton::clicked, this, &frmTiendas::Introduce_Linea);
    connect(cmdOk, &QPushButton::clicked, this, &frmTiendas::Graba);
    connect(Command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    connect(Grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { Pulsa_Fila(i.row()); });
    connect(txtCodigo, &QLineEdit::returnPressed, this, [this] { txtNombre->setFocus(); });
    connect(txtNombre, &QLineEdit::returnPressed, this, &frmTiendas::Introduce_Linea);
    // activated fires for a choice by the user and not for changes made by code, so Rellena_Combo
    // can clear and refill the combo without touching m_actual.
    connect(cmbTiendaAct, &QComboBox::activated, this, [this](int i) { m_actual = cmbTiendaAct->itemText(i); });
    // The user's apostrophes are kept: the names reach the table bound.
    for (QWidget* campo : {static_cast<QWidget*>(txtCodigo), static_cast<QWidget*>(txtNombre)})
        Basico::resaltaAlEnfocar(campo, false);

    // Comes after the widgets and connections are made, since it fills the grid, the combo and the
    // boxes.
    Carga();
    Basico::Centra_Formulario(this);
}

frmTiendas::~frmTiendas() = default;

// Clears the state of the previous read first, so a failed read leaves an empty list, no current
// shop and no m_leidas.
void frmTiendas::Carga()
{
    Grid->setRows(0);
    m_codigoMayor = 0;
    m_actual.clear();
    m_leidas.reset();
    const auto lista = Tiendas::Lee_Tiendas();
    // Without the list the table must not be rewritten from an empty one.
    cmdOk->setEnabled(bool(lista));
    if (!lista) {
        platform::aviso(Tiendas::kMsgNoLeidas);
    } else {
        for (const Tiendas::Tienda& t : lista->Tiendas)
            Grid->addRow({QString(), t.Codigo, t.Nombre, QString()});
        m_codigoMayor = lista->Codigo_Mayor;
        m_actual = lista->Actual;
        // Kept apart from the grid, which the user changes, so that Graba can pass both the list
        // as read and the list as edited.
        m_leidas = lista->Tiendas;
    }
    // Needs the grid and m_actual already set, as it builds the names from one and selects by the
    // other.
    Rellena_Combo();
    Nueva_Entrada();
}

std::vector<Tiendas::Tienda> frmTiendas::Filas() const
{
    std::vector<Tiendas::Tienda> filas;
    for (int r = 0; r < Grid->rows(); ++r)
        filas.push_back({Grid->textMatrix(r, ColTiendaCodigo), Grid->textMatrix(r, ColTiendaNombre)});
    return filas;
}

void frmTiendas::Rellena_Combo()
{
    cmbTiendaAct->clear();
    for (int r = 0; r < Grid->rows(); ++r)
        cmbTiendaAct->addItem(Grid->textMatrix(r, ColTiendaNombre));
    // Qt selects the first item added to an empty combo. Without this reset, the first shop would
    // look like this till's when no name matches m_actual.
    cmbTiendaAct->setCurrentIndex(-1);
    for (int i = 0; i < cmbTiendaAct->count(); ++i)
        if (cmbTiendaAct->itemText(i) == m_actual) {
            // The first row with the name wins if two are equal.
            cmbTiendaAct->setCurrentIndex(i);
            break;
        }
}

// Prepares the boxes for a new shop with the code after the highest one seen: with m_codigoMayor
// at 7, the text for 8 is proposed. Deleting a row does not lower m_codigoMayor, so a code freed
// in this session is not proposed again.
void frmTiendas::Nueva_Entrada()
{
    Pon_Codigo(Tiendas::Texto_Codigo(m_codigoMayor + 1));
    txtNombre->clear();
    m_filaEditada = -1;
}

// The limit is set before the text because QLineEdit cuts text to its maximum length. A code of
// three characters raises the limit to 3, and a later one of two brings it back to 2.
void frmTiendas::Pon_Codigo(const QString& codigo)
{
    // Two characters are typed; a longer stored or proposed code is shown whole.
    txtCodigo->setMaxLength(qMax(2, int(codigo.size())));
    txtCodigo->setText(codigo);
}

// Moves the current cell to the zero-width column, so none of the visible cells is the current
// one. An empty grid has no cell to move.
void frmTiendas::Aparca_Celda()
{
    if (Grid->rows() > 0)
        Grid->setCol(ColTiendaAparcada);
}

void frmTiendas::Introduce_Linea()
{
    // The edited row goes along with the list, so the check can tell the row being changed from
    // the others. On a warning the boxes and m_filaEditada stay as they are for another try.
    const QString aviso = Tiendas::Comprueba_Tienda(Filas(), m_filaEditada, txtCodigo->text(), txtNombre->text());
    if (!aviso.isEmpty()) {
        platform::aviso(aviso);
        return;
    }
    // -1 or a row no longer in the grid means a new shop: a blank row is appended and then filled
    // by the same lines that overwrite an edited one. The test for a rename has to come before
    // those lines, while the grid still holds the old name.
    int fila = m_filaEditada;
    if (fila < 0 || fila >= Grid->rows()) {
        fila = Grid->rows();
        Grid->addRow({QString(), QString(), QString(), QString()});
    } else if (!m_actual.isEmpty() && Grid->textMatrix(fila, ColTiendaNombre) == m_actual) {
        // This till's shop renamed stays this till's.
        m_actual = txtNombre->text();
    }
    Grid->setTextMatrix(fila, ColTiendaCodigo, txtCodigo->text());
    Grid->setTextMatrix(fila, ColTiendaNombre, txtNombre->text());
    // The value is used without a test, so this relies on Comprueba_Tienda having turned away
    // codes that have no number. Typing code 12 when the highest was 7 makes 13 the next proposal.
    m_codigoMayor = qMax(m_codigoMayor, *Tiendas::Valor_Codigo(txtCodigo->text()));
    Grid->setRow(fila);
    Aparca_Celda();
    Nueva_Entrada();
    // Runs after m_actual has followed a rename, so the new name is found and selected.
    Rellena_Combo();
}

void frmTiendas::Pulsa_Fila(int fila)
{
    if (fila < 0 || fila >= Grid->rows())
        return;
    Grid->setRow(fila);
    if (platform::msgBox(QStringLiteral("¿Desea eliminar la tienda seleccionada?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question)
        == platform::MsgResult::Yes) {
        Grid->removeItem(fila);
        // Removing a row moves those below it up by one, so a row number loaded earlier could now
        // mean another shop. With -1 the next entry is appended.
        m_filaEditada = -1;
    } else {
        // From here Introduce_Linea writes over this row, until Nueva_Entrada or a deletion sets
        // it back to -1.
        m_filaEditada = fila;
        Pon_Codigo(Grid->textMatrix(fila, ColTiendaCodigo));
        txtNombre->setText(Grid->textMatrix(fila, ColTiendaNombre));
    }
    Aparca_Celda();
    txtCodigo->setFocus();
}

void frmTiendas::Graba()
{
    // Graba can be called without the button, so the state Carga left after a failed read is
    // tested here too.
    if (!cmdOk->isEnabled())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString uso;
    // uso brings back a specific reason for a refusal; when it stays empty, the general message is
    // shown. The cursor is restored before either message appears.
    const bool hecho = Tiendas::Graba_Tiendas(m_leidas, Filas(), m_actual, &uso);
    QApplication::restoreOverrideCursor();
    if (!hecho) {
        platform::aviso(uso.isEmpty() ? Tiendas::kMsgNoGrabadas : uso);
        return;
    }
    form_support::closeForm(this);
}
