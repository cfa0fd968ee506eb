/*
 * Edits the list of payment methods in a grid, with a row of entry boxes above it. Loading puts
 * the stored methods in the grid and keeps a copy in m_leidas; each grid row carries the place of
 * its original in that copy. Clicking a row offers to delete it or, if declined, brings it into
 * the boxes, and Introduce_Forma_Pago() puts the boxes back as a row. All this happens in memory:
 * only Graba_Formas_Pago() stores, by passing the copy and the present rows together.
 */
#include "masters/windows/frmFPago.h"

#include <QApplication>
#include <QComboBox>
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
#include "masters/Vendedores.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

namespace {

QPointer<frmFPago> g_frmFPago;

// Widths in twips of the grid's columns; the entry boxes stand over columns 1 to 3.
constexpr int kFPagoMargen = 250;
// At 15 twips to the pixel this gives 180 pixels. The same constants size the boxes and the
// columns, which keeps them in line.
constexpr int kFPagoNombre = 2700;
constexpr int kFPagoBanco = 2700;
constexpr int kFPagoComision = 1300;

// Column 0 is the left margin. ColAparcada has width 0: the current cell is parked there so that
// no visible cell looks selected.
enum ColumnaFPago { ColNombre = 1, ColBanco = 2, ColComision = 3, ColAparcada = 4 };

} // namespace

// Returns null when the user lacks the right, so the caller must allow for that.
frmFPago* frmFPago::Entrar(QMdiArea* area)
{
    if (!Vendedores::Comprueba_Derecho(Vendedores::MovimientosBancos))
        return nullptr;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Noted before showSingle(), which fills the pointer. A new window has already loaded its
    // lists in the constructor; one that was open is read again here, and rows changed but not
    // saved are lost.
    const bool abierta = bool(g_frmFPago);
    frmFPago* ventana = form_support::showSingle(g_frmFPago, area, [abierta](frmFPago* w) {
        if (abierta) {
            w->Carga_Formas_Pago();
            w->Carga_Bancos();
            // The rows have just been replaced, so an old row number would point at some other
            // method.
            w->m_filaEditada = -1;
        }
    });
    QApplication::restoreOverrideCursor();
    return ventana;
}

frmFPago::frmFPago(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmFPago"));
    setWindowTitle(QStringLiteral("Formas de pago"));

    auto* rejilla = new QGridLayout(this);
    auto* cajas = new QHBoxLayout;
    cajas->setSpacing(0);
    cajas->addSpacing(kFPagoMargen / 15);
    // Puts the label over its box and gives the box the width of its column, turned from twips to
    // pixels. The division drops the remainder: 1300 / 15 gives 86.
    const auto columna = [&](const QString& etiqueta, QWidget* caja, int ancho) {
        auto* v = new QVBoxLayout;
        auto* l = new QLabel(etiqueta, this);
        l->setBuddy(caja);
        caja->setFixedWidth(ancho / 15);
        v->addWidget(l);
        v->addWidget(caja);
        cajas->addLayout(v);
    };
    txtNombre = form_support::named<QLineEdit>(this, QStringLiteral("txtNombre"));
    cmbBanco = form_support::named<QComboBox>(this, QStringLiteral("cmbBanco"));
    // Editable so that a bank can be typed, but NoInsert keeps typed text out of the list.
    // Introduce_Forma_Pago() depends on that, as it takes the list for the known banks.
    cmbBanco->setEditable(true);
    cmbBanco->setInsertPolicy(QComboBox::NoInsert);
    txtComision = form_support::named<QLineEdit>(this, QStringLiteral("txtComision"));
    columna(QStringLiteral("&Nombre:"), txtNombre, kFPagoNombre);
    columna(QStringLiteral("&Banco:"), cmbBanco, kFPagoBanco);
    columna(QStringLiteral("&Comisión(%):"), txtComision, kFPagoComision);
    Picture3 = Basico::botonImagen(this, QStringLiteral("Picture3"), QString(), int(QStyle::SP_ArrowDown));
    Picture3->setToolTip(QStringLiteral("Introducir la línea"));
    cajas->addWidget(Picture3, 0, Qt::AlignBottom);
    cajas->addStretch();
    rejilla->addLayout(cajas, 0, 0);

    Grid = form_support::named<platform::Grid>(this, QStringLiteral("Grid"));
    Grid->setMinimumHeight(200);
    rejilla->addWidget(Grid, 1, 0);

    auto fila = form_support::acceptExitRow(this, QStringLiteral("cmdOk"), QStringLiteral("Command7"));
    cmdOk = fila.accept;
    Command7 = fila.exit;
    rejilla->addLayout(fila.row, 2, 0);

    connect(Picture3, &QPushButton::clicked, this, &frmFPago::Introduce_Forma_Pago);
    connect(cmdOk, &QPushButton::clicked, this, &frmFPago::Graba_Formas_Pago);
    connect(Command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    connect(Grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { Pulsa_Fila(i.row()); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_F6, [this] { Graba_Formas_Pago(); });
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    m_teclas->onRelease(Qt::Key_Return, [this] { Tecla_Intro(); });
    for (QWidget* campo : {static_cast<QWidget*>(txtNombre), static_cast<QWidget*>(cmbBanco), static_cast<QWidget*>(txtComision)})
        Basico::resaltaAlEnfocar(campo, false);

    // The grid needs its five columns before the rows are loaded into it.
    Dimensiona_Grid();
    Carga_Formas_Pago();
    Carga_Bancos();
    m_filaEditada = -1;
    Basico::Centra_Formulario(this);
}

frmFPago::~frmFPago() = default;

void frmFPago::Dimensiona_Grid()
{
    Grid->setFixedRows(0);
    Grid->setFixedCols(0);
    Grid->setCols(5);
    Grid->setRows(0);
    // One width per column, in the order of ColumnaFPago with the margin in front.
    const int anchos[] = {kFPagoMargen, kFPagoNombre, kFPagoBanco, kFPagoComision, 0};
    for (int c = 0; c < 5; ++c)
        Grid->setColWidth(c, anchos[c]);
}

void frmFPago::Carga_Formas_Pago()
{
    Grid->setRows(0);
    const auto formas = FPago::Lee_Formas_Pago();
    // Without the list the table must not be rewritten from an empty grid.
    cmdOk->setEnabled(bool(formas));
    if (!formas) {
        platform::aviso(QStringLiteral("No se han podido leer las formas de pago."));
        return;
    }
    // Each row keeps which read row it is (its place in m_leidas, from 1): renamed, it is that one.
    m_leidas.clear();
    for (const FPago::Forma& f : *formas) {
        Grid->addRow({QString(), f.Nombre, f.Banco, FPago::Texto_Comision(f.Comision), QString()});
        // Counted from 1 because 0 marks a row that was not read but entered here. The third
        // method read carries 3 and sits in m_leidas[2].
        Grid->setRowData(Grid->rows() - 1, qint64(m_leidas.size()) + 1);
        // The commission goes to text and back, as Formas() will do from the grid. An untouched
        // row then compares equal to its original, even if the text shows fewer decimals than were
        // stored.
        m_leidas.push_back({f.Nombre, f.Banco, FPago::Comision_De_Texto(FPago::Texto_Comision(f.Comision)), f.Nombre});
    }
    Aparca_Celda();
}

void frmFPago::Carga_Bancos()
{
    // Clearing the list would also empty the edit box, so the text being typed is put aside and
    // restored. If the banks cannot be read the list is left empty.
    const QString texto = cmbBanco->currentText();
    cmbBanco->clear();
    cmbBanco->addItems(FPago::Bancos().value_or(QStringList()));
    cmbBanco->setEditText(texto);
}

void frmFPago::Aparca_Celda()
{
    if (Grid->rows() > 0)
        Grid->setCol(ColAparcada);
}

// Builds the list to store from the grid's texts. The last member is the name the method was read
// under, which lets a renamed row be matched with its original; it is empty for a new row.
std::vector<FPago::Forma> frmFPago::Formas() const
{
    std::vector<FPago::Forma> formas;
    for (int r = 0; r < Grid->rows(); ++r) {
        const qint64 leida = Grid->rowData(r);
        formas.push_back({Grid->textMatrix(r, ColNombre), Grid->textMatrix(r, ColBanco),
                          FPago::Comision_De_Texto(Grid->textMatrix(r, ColComision)),
                          leida > 0 && leida <= qint64(m_leidas.size()) ? m_leidas[size_t(leida - 1)].Nombre : QString()});
    }
    return formas;
}

void frmFPago::Pulsa_Fila(int fila)
{
    if (fila < 0 || fila >= Grid->rows())
        return;
    Grid->setRow(fila);
    Aparca_Celda();
    // A locked method ends here, before the question, so it can neither be deleted nor reach the
    // boxes.
    if (FPago::Forma_Bloqueada(Grid->textMatrix(fila, ColNombre))) {
        platform::aviso(QStringLiteral("La forma seleccionada no puede ser modificada ni eliminada."));
        return;
    }
    // Yes deletes the row from the grid; no means it is to be changed, and its texts go to the
    // boxes. The row stays in the grid until the change is entered.
    if (platform::pregunta(QStringLiteral("¿ Desea eliminar la forma de pago seleccionada ?"))) {
        Elimina_Fila(fila);
        // A change pending on another row follows its row; one on this row ends.
        if (m_filaEditada == fila)
            m_filaEditada = -1;
        else if (m_filaEditada > fila)
            --m_filaEditada;
    } else {
        m_filaEditada = fila;
        txtNombre->setText(Grid->textMatrix(fila, ColNombre));
        cmbBanco->setEditText(Grid->textMatrix(fila, ColBanco));
        txtComision->setText(Grid->textMatrix(fila, ColComision));
    }
    txtNombre->setFocus();
    Aparca_Celda();
}

void frmFPago::Elimina_Fila(int fila)
{
    Grid->removeItem(fila);
}

void frmFPago::Inserta_Fila(int fila, const FPago::Forma& forma)
{
    Grid->addItem(QString(), fila);
    Grid->setRowTexts(fila, {QString(), forma.Nombre, forma.Banco, FPago::Texto_Comision(forma.Comision), QString()});
}

// Enters the boxes as a new row or, with m_filaEditada set, as the replacement of that row. If the
// check fails, neither the grid nor the pending edit changes.
void frmFPago::Introduce_Forma_Pago()
{
    QStringList otros;
    for (int r = 0; r < Grid->rows(); ++r) {
        // The row being changed is left out, or keeping its own name would count as a duplicate.
        // With -1 no row is skipped.
        if (r != m_filaEditada)
            otros << Grid->textMatrix(r, ColNombre);
    }
    QStringList bancos;
    for (int i = 0; i < cmbBanco->count(); ++i)
        bancos << cmbBanco->itemText(i);
    const FPago::Forma forma{txtNombre->text(), cmbBanco->currentText(), FPago::Comision_De_Texto(txtComision->text())};
    if (const auto fallo = FPago::Valida_Linea(forma.Nombre, forma.Banco, txtComision->text(), otros, bancos)) {
        platform::aviso(fallo->mensaje);
        // The check names the box at fault by its object name, and the focus goes there.
        if (auto* caja = findChild<QWidget*>(fallo->control))
            caja->setFocus();
        return;
    }
    // (an edited row moves to its place by name and stays the row it was read as)
    qint64 leida = 0;
    if (m_filaEditada >= 0 && m_filaEditada < Grid->rows()) {
        // Must be read before the row is removed, since the mark goes with it. Without it a
        // renamed method would be stored as a new one.
        leida = Grid->rowData(m_filaEditada);
        Elimina_Fila(m_filaEditada);
    }
    // Collected after the removal, so the position found is valid for the shortened grid. Counted
    // earlier, it could come out one row too far down.
    QStringList nombres;
    for (int r = 0; r < Grid->rows(); ++r)
        nombres << Grid->textMatrix(r, ColNombre);
    const int donde = FPago::Posicion_Insercion(nombres, forma.Nombre);
    Inserta_Fila(donde, forma);
    Grid->setRowData(donde, leida);
    Limpia_Campos();
    Aparca_Celda();
    m_filaEditada = -1;
}

void frmFPago::Limpia_Campos()
{
    txtNombre->clear();
    cmbBanco->setEditText(QString());
    txtComision->clear();
    txtNombre->setFocus();
}

// Enter goes from name to bank to commission, and there it enters the line.
void frmFPago::Tecla_Intro()
{
    QWidget* foco = focusWidget();
    if (foco == txtNombre)
        cmbBanco->setFocus();
    else if (foco == cmbBanco || (foco && foco->parent() == cmbBanco))
        txtComision->setFocus();
    else if (foco == txtComision)
        Introduce_Forma_Pago();
}

void frmFPago::Graba_Formas_Pago()
{
    // F6 arrives here without passing through the button, so its state is tested too: it is
    // disabled when the list could not be read. The right is checked again at the moment of
    // saving.
    if (!cmdOk->isEnabled() || !Vendedores::Comprueba_Derecho(Vendedores::MovimientosBancos))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString rechazo;
    const bool hecho = FPago::Graba_Formas_Pago(m_leidas, Formas(), &rechazo);
    // Restored before any message, so that the message box does not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!hecho) {
        // A reason given by the service is shown as it comes; the general text stands in when
        // there is none. The window stays open with its rows, so the user can correct them and
        // save again.
        platform::aviso(rechazo.isEmpty()
                            ? QStringLiteral("No se han podido grabar las formas de pago. La tabla queda como estaba.")
                            : rechazo);
        return;
    }
    form_support::closeForm(this);
}
