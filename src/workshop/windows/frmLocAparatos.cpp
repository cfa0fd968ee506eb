/*
 * Searches the stored devices by customer, serial number, brand and model, and starts the actions
 * on the one selected. The filter boxes feed Lista, which fills the grid and attaches to each row
 * the device's rowid; changing and deleting identify the device by that key, not by its position.
 * Those actions and the history first ask Fila_Seleccionada for a usable row. New and existing
 * devices share one record window, obtained from Prepara_Ficha. As rows are filled, a blank one is
 * kept at the bottom.
 */
#include "workshop/windows/frmLocAparatos.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Arts_Listas.h"
#include "masters/Clientes_datos.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/twips.h"
#include "workshop/Aparatos.h"
#include "workshop/windows/frmAparato.h"
#include "workshop/windows/frmHistorialAp.h"

namespace {

// Becomes null when the window is destroyed on closing, which is how Abierta can answer nullptr
// without any bookkeeping.
QPointer<frmLocAparatos> g_frmLocAparatos;

const QColor kAparatosGris(224, 224, 224);

} // namespace

frmLocAparatos* frmLocAparatos::Abierta()
{
    return g_frmLocAparatos.data();
}

frmLocAparatos* frmLocAparatos::Entrar(const QString& cliente, QMdiArea* area)
{
    return form_support::showSingle(g_frmLocAparatos, area, [&cliente](frmLocAparatos* w) {
        if (cliente.isEmpty())
            return;
        // Only the customer box is replaced. If the window was already open, its other filters
        // stay and narrow the search too.
        w->cmbClientes->setEditText(cliente);
        w->Localizar();
    });
}

frmLocAparatos::frmLocAparatos(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmLocAparatos"));
    setWindowTitle(QStringLiteral("Localización y Gestión de Aparatos"));
    auto combo = [this](const char* nombre, const QStringList& lista) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(lista);
        // Adding the items made the first one current; without clearing the text it would act as a
        // filter nobody chose.
        c->setEditText(QString());
        return c;
    };
    cmbClientes = combo("cmbClientes", Clientes::Nombres_Clientes());
    txtMarca = combo("txtMarca", Arts::ActualizaMarcas());
    txtSerie = new QLineEdit(this);
    txtSerie->setObjectName(QStringLiteral("txtSerie"));
    txtModelo = new QLineEdit(this);
    txtModelo->setObjectName(QStringLiteral("txtModelo"));
    txtModelo->setMaxLength(50);

    auto* filtros = new QGridLayout;
    const std::pair<const char*, QWidget*> cajas[] = {
        {"&Cliente:", cmbClientes}, {"&N. Serie", txtSerie}, {"&Marca:", txtMarca}, {"M&odelo:", txtModelo}};
    int n = 0;
    for (const auto& [rotulo, caja] : cajas) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), this);
        l->setBuddy(caja);
        // Places two label and box pairs per row: the fourth pair, n = 3, goes to row 1 with its
        // label in column 2 and its box in column 3.
        filtros->addWidget(l, n / 2, (n % 2) * 2);
        filtros->addWidget(caja, n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    auto boton = [this](const char* nombre, const char* texto, QStyle::StandardPixmap icono) {
        return Basico::botonImagen(this, QString::fromLatin1(nombre), QString::fromUtf8(texto), int(icono));
    };
    auto* Command1 = boton("Command1", "Buscar", QStyle::SP_FileDialogContentsView);
    auto* Command4 = boton("Command4", "Dar de Alta", QStyle::SP_FileIcon);
    Command4->setToolTip(QStringLiteral("Dar de Alta"));
    auto* Command5 = boton("Command5", "Modificar", QStyle::SP_FileDialogDetailedView);
    auto* butEliminar = boton("butEliminar", "Eliminar", QStyle::SP_TrashIcon);
    auto* Command3 = boton("Command3", "Historial", QStyle::SP_FileDialogInfoView);
    auto* Command2 = form_support::exitButton(this, QStringLiteral("Command2"));
    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));

    auto* principal = new QGridLayout(this);
    principal->addLayout(filtros, 0, 0);
    principal->addWidget(Command1, 0, 1);
    principal->addWidget(Grid, 1, 0, 1, 2);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {Command4, Command5, butEliminar, Command3})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(Command2);
    principal->addLayout(botones, 2, 0, 1, 2);
    platform::resizeTwips(this, 9700, 6500);

    Basico::resaltaCampos(this, false);
    // Enter walks through customer, serial number, brand and model, and in the model box it starts
    // the search.
    const auto siguiente = [this](QLineEdit* desde, QWidget* hacia) {
        connect(desde, &QLineEdit::returnPressed, this, [hacia] { hacia->setFocus(); });
    };
    siguiente(cmbClientes->lineEdit(), txtSerie);
    siguiente(txtSerie, txtMarca);
    siguiente(txtMarca->lineEdit(), txtModelo);
    connect(txtModelo, &QLineEdit::returnPressed, this, [this] { Localizar(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Localizar(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Nuevo(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { Modifica(); });
    connect(butEliminar, &QPushButton::clicked, this, [this] { Elimina(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Historial(); });
    connect(Command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Prepara_Grid();
}

frmAparato* frmLocAparatos::Ficha() const
{
    // Null once the record window has been destroyed, since m_ficha is a QPointer.
    return m_ficha.data();
}

void frmLocAparatos::Prepara_Grid()
{
    Grid->clear();
    // Row 0 holds the titles and row 1 is the blank row that Lista fills first; column 0 is a
    // fixed margin.
    Grid->setRows(2);
    Grid->setCols(6);
    Grid->setFixedRows(1);
    Grid->setFixedCols(1);
    const int anchos[] = {300, 3000, 1450, 1450, 1450, 1450};
    const char* titulos[] = {"", "Cliente", "N. Serie", "Familia", "Marca", "Modelo"};
    for (int c = 0; c < 6; ++c) {
        Grid->setColWidth(c, anchos[c]);
        Grid->setTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
    Grid->setRow(1);
    Grid->setCol(1);
    Grid->setColSel(5);
}

void frmLocAparatos::Localizar()
{
    Lista(true);
}

void frmLocAparatos::Localizar_Silencioso()
{
    Lista(false);
}

void frmLocAparatos::Lista(bool conMensajes)
{
    const Aparatos::Filtros f {cmbClientes->currentText(), txtSerie->text(), txtMarca->currentText(), txtModelo->text()};
    // Returns before the grid is touched, so the rows of the previous search stay listed.
    if (f.Vacios()) {
        if (conMensajes)
            platform::aviso(QStringLiteral("Ha de fijarse algún dato para localizar."));
        return;
    }
    const auto lista = Aparatos::Localiza(f);
    Prepara_Grid();
    // A missing result means the store could not be read, unlike an empty list, which means no
    // device matched. The grid has already been cleared, so no stale rows remain to be acted on.
    if (!lista) {
        if (conMensajes)
            platform::aviso(QStringLiteral("No se pudo leer la base de datos de aparatos."));
        return;
    }
    for (const Aparatos::Aparato& a : *lista) {
        const int fila = Grid->rows() - 1;
        Grid->setRowTexts(fila, {a.Cliente, a.NSerie, a.Tipo, a.Marca, a.Modelo}, 1);
        // Ties the row to its device in the store. Fila_Seleccionada takes 0 as no device, so a
        // row needs this key before it can be changed or deleted.
        Grid->setRowData(fila, a.rowid);
        Grid->setRows(fila + 2);
        if (conMensajes) {
            // Colours alternate by flipping m_color between 1 and -1. It is not reset between
            // searches: after three rows painted white, grey, white, the next list starts with
            // grey.
            Grid->setRowBackColor(fila, 1, 5, m_color == 1 ? QColor(Qt::white) : kAparatosGris);
            m_color = -m_color;
        }
    }
    // Selects the last device listed, or the blank row 1 when there is none.
    Grid->setRow(lista->empty() ? 1 : Grid->rows() - 2);
    Grid->setCol(1);
    Grid->setColSel(5);
}

int frmLocAparatos::Fila_Seleccionada() const
{
    const int fila = Grid->row();
    // Rejects the title row, the blank last row and rows without a key. Row 0 is the titles, so 0
    // is free to mean that nothing is selected.
    return fila >= 1 && fila < Grid->rows() - 1 && Grid->rowData(fila) != 0 ? fila : 0;
}

frmAparato* frmLocAparatos::Prepara_Ficha()
{
    // The record window is created on first use and again if it has been destroyed meanwhile; as a
    // child of this window it goes away with it.
    if (!m_ficha)
        m_ficha = new frmAparato(this);
    // Has to run before the callers fill in the boxes, since both write their values over whatever
    // state it leaves.
    m_ficha->Restaura();
    return m_ficha;
}

void frmLocAparatos::Nuevo()
{
    frmAparato* ficha = Prepara_Ficha();
    ficha->cmbClientes->setEditText(cmbClientes->currentText());
    // An empty Fila marks a new device; Modifica sets it to the rowid of an existing one. It must
    // be cleared here because the window may have been used for a change before.
    ficha->Fila.reset();
    ficha->exec();
}

void frmLocAparatos::Modifica()
{
    const int fila = Fila_Seleccionada();
    if (!fila) {
        platform::aviso(QStringLiteral("Ha de seleccionarse el vehículo a modificar."));
        return;
    }
    frmAparato* ficha = Prepara_Ficha();
    ficha->cmbClientes->setEditText(Grid->textMatrix(fila, 1));
    ficha->txtNSerie->setText(Grid->textMatrix(fila, 2));
    ficha->txtTipo->setEditText(Grid->textMatrix(fila, 3));
    ficha->txtMarca->setEditText(Grid->textMatrix(fila, 4));
    ficha->txtModelo->setText(Grid->textMatrix(fila, 5));
    // The key is taken now, so a later search that rearranges the grid does not alter which device
    // the record window refers to.
    ficha->Fila = Grid->rowData(fila);
    // Unlike exec in Nuevo, show returns at once; raise brings the window forward when it was
    // already open behind another.
    ficha->show();
    ficha->raise();
}

void frmLocAparatos::Elimina()
{
    const int fila = Fila_Seleccionada();
    if (!fila) {
        platform::aviso(QStringLiteral("Ha de seleccionarse el vehículo a eliminar."));
        return;
    }
    if (platform::msgBox(QStringLiteral("¿ Está seguro de eliminar el vehículo seleccionado?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Atención"))
        != platform::MsgResult::Yes)
        return;
    const Aparatos::Resultado r = Aparatos::Elimina(Grid->rowData(fila));
    if (!r.ok)
        platform::aviso(r.mensaje);
    // Searches again after a failure as well, with the filters as they now stand, so that the list
    // reflects the store.
    Localizar();
}

void frmLocAparatos::Historial()
{
    const int fila = Fila_Seleccionada();
    // No selection and a device without a serial number both end as an empty text and get the same
    // warning, since the history can only be looked up by serial.
    const QString serie = fila ? Grid->textMatrix(fila, 2) : QString();
    if (serie.isEmpty()) {
        platform::aviso(QStringLiteral("Ha de seleccionar un vehículo con Matrícula."));
        return;
    }
    frmHistorialAp::Entrar(serie, Basico::areaPrincipal());
}
