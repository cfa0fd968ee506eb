/*
 * Finds a client by name, code, town, province, phone or tax id and hands the choice back to the
 * caller. Entrar runs the window modally and returns name and code, or nothing when it is left
 * without a choice. Localizar reads the filter boxes and rebuilds the grid; Elige_Cliente takes
 * the result from the grid's current row, and Nuevo_Cliente can supply one without a search.
 * Instala registers Entrar as a hook, so callers of the hook need not know this class.
 */
#include "pos/windows/frmLocCliTactil.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/ConfGral_ajustes.h"
#include "foundation/programas.h"
#include "foundation/windows/formularios.h"
#include "masters/Vendedores.h"
#include "masters/windows/frmClientesModal.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/twips.h"
#include "pos/LocCliTactil.h"
#include "pos/LocTactil.h"
#include "pos/Tactil_Ganchos.h"
#include "pos/windows/ventanas_comun.h"

std::optional<std::pair<QString, QString>> frmLocCliTactil::Entrar(QWidget* parent)
{
    frmLocCliTactil w(parent);
    w.exec();
    // The stored choice decides here, not the result of exec, so leaving without one gives the
    // caller nullopt.
    if (!w.Elegido())
        return std::nullopt;
    return std::pair {*w.Elegido(), w.Codigo_Elegido()};
}

void frmLocCliTactil::Instala()
{
    // The parent is looked up on each call, not when the hook is installed, so the search opens
    // over the window that is active at that moment.
    Tactil::Ganchos().Abre_Buscador_Clientes = [] { return frmLocCliTactil::Entrar(QApplication::activeWindow()); };
}

frmLocCliTactil::frmLocCliTactil(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLocCliTactil"));
    setWindowTitle(QStringLiteral("Localizar Clientes"));
    setModal(true);
    auto* caja = new QGridLayout(this);
    cmbCliente = VentanasPos::Lista(this, "cmbCliente");
    cmbCodigo = VentanasPos::Lista(this, "cmbCodigo");
    cmbPoblacion = VentanasPos::Lista(this, "cmbPoblacion");
    cmbProvincia = VentanasPos::Lista(this, "cmbProvincia");
    cmbOrden = VentanasPos::Lista(this, "cmbOrden", false);
    txtTelefono = VentanasPos::Caja_Texto(this, "txtTelefono");
    txtCif = VentanasPos::Caja_Texto(this, "txtCif");
    auto* Command5 = VentanasPos::Boton(this, "Command5", "Nuevo");
    auto* Command1 = VentanasPos::Boton(this, "Command1", "Buscar");
    caja->addWidget(VentanasPos::Etiqueta(this, QStringLiteral("&Cliente:"), cmbCodigo), 0, 0);
    caja->addWidget(cmbCodigo, 0, 1);
    caja->addWidget(cmbCliente, 0, 2, 1, 3);
    caja->addWidget(new QLabel(QStringLiteral("Población:"), this), 1, 0);
    caja->addWidget(cmbPoblacion, 1, 1, 1, 2);
    caja->addWidget(VentanasPos::Etiqueta(this, QStringLiteral("P&rovincia:"), cmbProvincia), 1, 3);
    caja->addWidget(cmbProvincia, 1, 4);
    caja->addWidget(VentanasPos::Etiqueta(this, QStringLiteral("&Teléfono:"), txtTelefono), 2, 0);
    caja->addWidget(txtTelefono, 2, 1, 1, 2);
    caja->addWidget(VentanasPos::Etiqueta(this, QStringLiteral("&Ordenar por:"), cmbOrden), 2, 3);
    caja->addWidget(cmbOrden, 2, 4);
    caja->addWidget(VentanasPos::Etiqueta(this, QStringLiteral("&DNI/CIF:"), txtCif), 3, 0);
    caja->addWidget(txtCif, 3, 1, 1, 2);
    caja->addWidget(Command5, 3, 3);
    caja->addWidget(Command1, 3, 4);
    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    caja->addWidget(Grid, 4, 0, 1, 5);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    auto* Command6 = VentanasPos::Boton(this, "Command6", "Teclado");
    auto* Command8 = VentanasPos::Boton(this, "Command8", "Exportar");
    auto* Command4 = VentanasPos::Boton(this, "Command4", "Elegir");
    auto* Command3 = VentanasPos::Boton(this, "Command3", "Salir");
    for (QPushButton* b : {Command6, Command8, Command4, Command3})
        abajo->addWidget(b);
    caja->addLayout(abajo, 5, 0, 1, 5);
    // 12420 by 6480 twips is 8.625 by 4.5 inches, at 1440 twips to the inch.
    platform::resizeTwips(this, 12420, 6480);

    connect(Command1, &QPushButton::clicked, this, [this] { Busca_Clientes(); });
    connect(Command3, &QPushButton::clicked, this, [this] { reject(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Elige_Cliente(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Nuevo_Cliente(); });
    connect(Command6, &QPushButton::clicked, this, [] { Basico::Abre_Teclado(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Exporta_Clientes(); });
    connect(Grid, &QAbstractItemView::clicked, this, [this] { Elige_Cliente(); });

    // Opening: grid, lists, order, first search.
    iColor = 1;
    // Must be set before the grid is prepared and the first search runs, since both depend on
    // m_codigos.
    m_codigos = ConfGral::Usa_Codigo_Cliente();
    Prepara_Rejilla_Clientes();
    cmbCodigo->setVisible(m_codigos);
    const LocCliTactil::Listas l = LocCliTactil::Carga_Listas();
    cmbCliente->addItems(l.Nombres);
    cmbPoblacion->addItems(l.Poblaciones);
    cmbProvincia->addItems(l.Provincias);
    cmbCodigo->addItems(l.Codigos);
    // Adding entries to an empty box selects the first one; left there, it would act as a filter
    // in the first search.
    for (QComboBox* c : {cmbCliente, cmbCodigo, cmbPoblacion, cmbProvincia})
        c->setEditText(QString());
    cmbOrden->addItems(LocCliTactil::Entradas_Orden(m_codigos));
    // An Orden that is not in the list gives -1, which qMax turns into the first entry.
    cmbOrden->setCurrentIndex(qMax(0, cmbOrden->findText(Orden.isEmpty() ? QStringLiteral("Nombre") : Orden)));
    Basico::Centra_Formulario(this);
    // Key presses go to the focused widget, so the filter must sit on the children as well as on
    // the dialog. findChildren sees only what exists by now; a control created later would miss
    // the keys handled in eventFilter.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    Localizar();
}

void frmLocCliTactil::Prepara_Rejilla_Clientes()
{
    VentanasPos::Prepara_Rejilla(*Grid, 1, 8);
    // Both layouts add up to 12000: without codes, the 1000 of column 1 is split into 500 more
    // each for name and address. The column is only narrowed to 0, not removed, so Elige_Cliente
    // can still read the code from it.
    const int anchos[] = {300, m_codigos ? 1000 : 0, m_codigos ? 2800 : 3300, m_codigos ? 2700 : 3200, 1900, 1800, 0, 1500};
    for (int c = 0; c < 8; ++c)
        Grid->setColWidth(c, anchos[c]);
    Grid->setTextMatrix(0, 1, QStringLiteral("Código"));
}

void frmLocCliTactil::Localizar()
{
    LocCliTactil::Filtros f;
    f.Nombre = cmbCliente->currentText();
    f.Poblacion = cmbPoblacion->currentText();
    f.Provincia = cmbProvincia->currentText();
    f.Telefono = txtTelefono->text();
    f.Cif = txtCif->text();
    f.Codigo = m_codigos ? cmbCodigo->currentText() : QString();
    const std::vector<LocCliTactil::Fila> filas = LocCliTactil::Localizar(f, cmbOrden->currentText());
    Grid->setRedraw(false);
    Grid->setRows(1);
    // The leading empty text fills column 0, so fila[0], the code, lands in column 1 and fila[6],
    // the tax id, in column 7.
    for (const LocCliTactil::Fila& fila : filas)
        Grid->addRow({QString(), fila[0], fila[1], fila[2], fila[3], fila[4], fila[5], fila[6]});
    // Row colours for the first 201 rows, carrying on from the previous search.
    for (int r = 1; r < Grid->rows() && r <= 201; ++r) {
        Grid->setRow(r);
        for (int c = 1; c < Grid->cols(); ++c) {
            Grid->setCol(c);
            Grid->setCellBackColor(iColor == 1 ? QColor(255, 255, 255) : QColor(224, 224, 224));
        }
        // Flips once per row: three rows starting from 1 come out white, grey, white and leave -1,
        // so the next search begins with grey.
        iColor = -iColor;
    }
    const char* titulos[] = {"Nombre", "Dirección", "Población", "Teléfono", "Provincia", "CIF/NIF"};
    // The headings are formatted through the current row and column. Row 0 stays current
    // afterwards, so Elige_Cliente does nothing until the user picks a row.
    Grid->setRow(0);
    for (int c = 2; c <= 7; ++c) {
        Grid->setTextMatrix(0, c, QString::fromUtf8(titulos[c - 2]));
        Grid->setCol(c);
        Grid->setCellFontBold(true);
        Grid->setCellFontSize(9);
    }
    Grid->setRow(0);
    Grid->setRedraw(true);
}

void frmLocCliTactil::Busca_Clientes()
{
    Localizar();
    // A single row is just the heading, so nothing matched. The empty row added here gets columns
    // 1 to 5 selected, and Elige_Cliente ignores it because its name is empty.
    if (Grid->rows() == 1) {
        Grid->setRows(2);
        Grid->setRow(1);
        Grid->setCol(1);
        Grid->setColSel(5);
    }
}

void frmLocCliTactil::Elige_Cliente()
{
    const int fila = Grid->row();
    if (fila < 1)
        return;
    const QString nombre = Grid->textMatrix(fila, 2);
    if (nombre.isEmpty())
        return;
    m_elegido = nombre;
    m_codigo = Grid->textMatrix(fila, 1);
    accept();
}

// Only the name comes back from frmClientesModal, so m_codigo is left as it was. Without a new
// client the search stays open, with the focus on the name box.
void frmLocCliTactil::Nuevo_Cliente()
{
    if (!Vendedores::Comprueba_Derecho(Vendedores::GestionClientes))
        return;
    QString nombre;
    if (frmClientesModal::Entrar(QString(), &nombre, this) && !nombre.isEmpty()) {
        m_elegido = nombre;
        accept();
        return;
    }
    cmbCliente->setFocus();
}

void frmLocCliTactil::Exporta_Clientes()
{
    VentanasPos::Exporta_Grid(*Grid);
}

// Returning true stops the key here, so it neither reaches the focused widget nor climbs to the
// dialog, where the same filter would handle it a second time.
bool frmLocCliTactil::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_F6:
            Elige_Cliente();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter searches once; in the tax id box it moves to the name.
            if (watched == txtCif)
                cmbCliente->setFocus();
            else
                Busca_Clientes();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
