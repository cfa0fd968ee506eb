/*
 * Looks up phone numbers of customers and suppliers from a name, a number or both, and lists the
 * matches in a grid. The constructor builds the form and sets up the empty grid; after that each
 * search goes through Localiza_Telefonos, which reads both boxes, asks Telefonos:: for the matches
 * and refills the grid. The Localizar button and the release of Enter both lead there.
 */
#include "masters/windows/frmTelefonos.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Telefonos.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

namespace {

// Becomes null when the window closes, since closing deletes it.
QPointer<frmTelefonos> g_telefonos;

} // namespace

frmTelefonos* frmTelefonos::Mostrar(QMdiArea* area)
{
    return form_support::showSingle(g_telefonos, area);
}

frmTelefonos::frmTelefonos(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmTelefonos"));
    setWindowTitle(QStringLiteral("Listín Telefónico"));

    auto* rejilla = new QGridLayout(this);
    auto* explicacion = new QLabel(
        QStringLiteral("     Mediante este formulario puede localizar el nombre de algún cliente o proveedor introduciendo "
                       "cualquiera de sus teléfonos o fax, e igualmente, localizar los teléfonos y fax del algún cliente "
                       "o proveedor introduciendo su nombre."),
        this);
    explicacion->setObjectName(QStringLiteral("Label1"));
    explicacion->setWordWrap(true);
    explicacion->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
    rejilla->addWidget(explicacion, 0, 0, 1, 2);

    auto* lblNombre = new QLabel(QStringLiteral("&Nombre:"), this);
    txtNombre = new QLineEdit(this);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    lblNombre->setBuddy(txtNombre);
    auto* lblTelefono = new QLabel(QStringLiteral("&Teléfono:"), this);
    txtTelefono = new QLineEdit(this);
    txtTelefono->setObjectName(QStringLiteral("txtTelefono"));
    lblTelefono->setBuddy(txtTelefono);
    rejilla->addWidget(lblNombre, 1, 0);
    rejilla->addWidget(txtNombre, 1, 1);
    rejilla->addWidget(lblTelefono, 2, 0);
    rejilla->addWidget(txtTelefono, 2, 1);

    auto* command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Localizar"), int(QStyle::SP_FileDialogContentsView));
    rejilla->addWidget(command1, 3, 0, 1, 2, Qt::AlignHCenter);
    connect(command1, &QPushButton::clicked, this, [this] { Localiza_Telefonos(); });

    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    rejilla->addWidget(Grid, 4, 0, 1, 2);
    rejilla->setRowStretch(4, 1);

    auto* command5 = form_support::exitButton(this, QStringLiteral("Command5"));
    rejilla->addWidget(command5, 5, 1, Qt::AlignRight);
    connect(command5, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });

    // Needs the Grid created above; it gives the form its headings before the first search.
    Limpia_Rejilla();
    Basico::resaltaCampos(this, false);
    m_teclas = new form_support::FormKeys(this);
    // Enter in the name moves to the number; on its release, anywhere, the search runs.
    m_teclas->onRelease(Qt::Key_Return, [this] { Localiza_Telefonos(); });
    m_teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    txtNombre->setFocus();
}

// Leaves a grid with the heading row alone, so that addRow puts the first match in row 1. Column 0
// is a narrow fixed margin, and column 3, which takes the type of number, has no heading.
void frmTelefonos::Limpia_Rejilla()
{
    Grid->clear();
    Grid->setCols(4);
    Grid->setRows(1);
    Grid->setFixedRows(1);
    Grid->setFixedCols(1);
    const int anchos[] = {300, 3300, 2000, 700};
    for (int c = 0; c < 4; ++c)
        Grid->setColWidth(c, anchos[c]);
    Grid->setTextMatrix(0, 1, QStringLiteral("Nombre"));
    Grid->setTextMatrix(0, 2, QStringLiteral("Teléfono"));
}

// Without a result object there was nothing to search by: the user is told so and the grid keeps
// its earlier matches. A search that finds nothing does return a result, an empty one, and leaves
// only the headings.
void frmTelefonos::Localiza_Telefonos()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto numeros = Telefonos::Localiza_Telefonos(txtNombre->text(), txtTelefono->text());
    // Restored before the message box can open; otherwise the wait cursor would stay over it until
    // the user answered.
    QApplication::restoreOverrideCursor();
    if (!numeros) {
        platform::aviso(QStringLiteral("Ha de introducir algún dato antes de localizar."));
    } else {
        Limpia_Rejilla();
        // The empty first value fills the fixed margin column, which moves the name to column 1,
        // under its heading.
        for (const Telefonos::Numero& n : *numeros)
            Grid->addRow({QString(), n.Nombre, n.Telefono, n.Tipo});
        // The cell cursor goes to the last match. With no match only heading row 0 exists, and it
        // must not become the current row. With three matches rows() is 4 and row 3 is chosen.
        if (Grid->rows() > 1) {
            Grid->setRow(Grid->rows() - 1);
            Grid->setCol(3);
        }
    }
    // Back to the name after either outcome, ready for the next search.
    txtNombre->setFocus();
}
