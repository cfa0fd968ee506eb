/*
 * Lists in a grid the repair entries kept for one serial number, in a window that exists at most
 * once through Entrar. Enter in the box, the search button and a call to Entrar with a serial all
 * lead to Localizar, which rebuilds the grid and then fills it from m_lector. Filling relies on
 * one blank row at the bottom: an entry is written into it and a fresh blank row is added below.
 */
#include "workshop/windows/frmHistorialAp.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/windows/Grid.h"
#include "platform/windows/twips.h"
#include "workshop/HistorialAp.h"

namespace {

// Turns null by itself when the window is destroyed, which WA_DeleteOnClose makes happen on
// closing, so no dangling pointer is left for the next Entrar.
QPointer<frmHistorialAp> g_frmHistorialAp;

} // namespace

frmHistorialAp* frmHistorialAp::Entrar(const QString& serie, QMdiArea* area)
{
    return form_support::showSingle(g_frmHistorialAp, area, [&serie](frmHistorialAp* w) {
        if (serie.isEmpty())
            return;
        w->txtSerie->setText(serie);
        w->Localizar();
    });
}

frmHistorialAp::frmHistorialAp(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmHistorialAp"));
    setWindowTitle(QStringLiteral("Historial de Aparatos"));
    txtSerie = new QLineEdit(this);
    txtSerie->setObjectName(QStringLiteral("txtSerie"));
    auto* lblSerie = new QLabel(QStringLiteral("&N. Serie:"), this);
    lblSerie->setBuddy(txtSerie);
    auto* Command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Buscar"),
                                         int(QStyle::SP_FileDialogContentsView));
    auto* Command2 = form_support::exitButton(this, QStringLiteral("Command2"));
    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    auto* principal = new QGridLayout(this);
    principal->addWidget(lblSerie, 0, 0);
    principal->addWidget(txtSerie, 0, 1);
    principal->addWidget(Command1, 0, 2);
    principal->addWidget(Command2, 0, 3);
    principal->addWidget(Grid, 1, 0, 1, 4);
    platform::resizeTwips(this, 9800, 5500);
    Basico::resaltaAlEnfocar(txtSerie, false);
    connect(txtSerie, &QLineEdit::returnPressed, this, [this] { Localizar(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Localizar(); });
    connect(Command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Prepara_Grid();
}

void frmHistorialAp::Prepara_Grid()
{
    Grid->clear();
    // Row 0 holds the titles and row 1 is the blank row where filling starts; column 0 is a fixed
    // margin.
    Grid->setRows(2);
    Grid->setCols(6);
    Grid->setFixedRows(1);
    Grid->setFixedCols(1);
    const int anchos[] = {300, 1300, 3150, 3150, 1000, 500};
    const char* titulos[] = {"", "Fecha", "Avería", "Reparación", "Núm.", ""};
    for (int c = 0; c < 6; ++c) {
        Grid->setColWidth(c, anchos[c]);
        Grid->setTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
    Grid->setRow(1);
    Grid->setCol(1);
    Grid->setColSel(5);
}

void frmHistorialAp::Localizar()
{
    Prepara_Grid();
    const std::vector<HistorialAp::Fila> filas = m_lector.Localizar(txtSerie->text());
    for (const HistorialAp::Fila& f : filas) {
        const int fila = Grid->rows() - 1;
        // The texts go into columns 1 to 5, past the margin; the label lands in column 5, which
        // has no title.
        Grid->setRowTexts(fila, {f.Fecha, f.Averia, f.Reparacion, f.Numero, f.Etiqueta}, 1);
        Grid->setRows(fila + 2);
    }
    // Selects the last entry, just above the blank row: three entries leave 5 rows, so row 3 is
    // chosen. With no entries the blank row 1 is selected.
    Grid->setRow(filas.empty() ? 1 : Grid->rows() - 2);
    Grid->setCol(1);
    Grid->setColSel(5);
}
