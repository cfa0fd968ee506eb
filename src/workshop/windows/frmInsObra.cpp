/*
 * Edits a copy of labour lines in a modal dialog and hands them back only when it is accepted. The
 * grid's texts are the sole store while it is open: the constructor turns the given lines into
 * texts, the entry row adds or replaces them, and Lineas parses them back. Leaving an entry box
 * recalculates the boxes that depend on it through eventFilter, and the grand total follows each
 * change to the grid. The grid's last row is kept blank for the next new line, and m_filaEditada
 * is -1 unless an existing line is being changed.
 */
#include "workshop/windows/frmInsObra.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/twips.h"
#include "workshop/InsObra.h"
#include "workshop/Obra.h"

namespace {

// Decimals used for hourly prices and line totals in the active currency; 2 when the currency
// gives no value. The grand total uses the currency's final decimals instead.
double insObraDecimalesArticulo()
{
    return Monedas::Decimales_Articulo(Basico::Moneda_Activa).value_or(2);
}

} // namespace

std::optional<std::vector<Universal::Linea_Obra>> frmInsObra::Entrar(const std::vector<Universal::Linea_Obra>& lineas,
                                                                     QWidget* parent)
{
    frmInsObra ventana(lineas, parent);
    // A cancelled dialog gives nullopt, which callers must tell apart from an accepted but empty
    // list, meaning that all lines were removed.
    if (ventana.exec() != QDialog::Accepted)
        return std::nullopt;
    return ventana.Lineas();
}

frmInsObra::frmInsObra(const std::vector<Universal::Linea_Obra>& lineas, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInsObra"));
    setWindowTitle(QStringLiteral("Insertar Mano de Obra"));
    cmbNombre = new QComboBox(this);
    cmbNombre->setObjectName(QStringLiteral("cmbNombre"));
    cmbNombre->setEditable(true);
    cmbNombre->setInsertPolicy(QComboBox::NoInsert);
    auto caja = [this](const char* nombre) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nombre));
        return c;
    };
    txtUds = caja("txtUds");
    txtPrecio = caja("txtPrecio");
    txtDto = caja("txtDto");
    txtTotal_Linea = caja("txtTotal_Linea");
    txtTotal = caja("txtTotal");
    auto* Picture3 = Basico::botonImagen(this, QStringLiteral("Picture3"), QString(), int(QStyle::SP_ArrowDown));
    Picture3->setToolTip(QStringLiteral("Introducir la línea"));
    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* Command7 = form_support::exitButton(this, QStringLiteral("Command7"));

    auto* principal = new QGridLayout(this);
    const std::pair<const char*, QWidget*> entrada[] = {{"&Nombre Mano de Obra", cmbNombre}, {"&Horas", txtUds},
                                                        {"&Prec. Hora", txtPrecio},          {"%Dto", txtDto},
                                                        {"&Total", txtTotal_Linea}};
    int c = 0;
    for (const auto& [rotulo, control] : entrada) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), this);
        l->setBuddy(control);
        principal->addWidget(l, 0, c);
        principal->addWidget(control, 1, c);
        ++c;
    }
    principal->setColumnStretch(0, 4);
    principal->addWidget(Picture3, 1, c);
    principal->addWidget(Grid, 2, 0, 1, c + 1);
    auto* lblTotal = new QLabel(QStringLiteral("                     &T O T A L"), this);
    lblTotal->setBuddy(txtTotal);
    auto* pie = new QHBoxLayout;
    pie->addWidget(lblTotal);
    pie->addWidget(txtTotal);
    pie->addStretch();
    pie->addWidget(cmdOk);
    pie->addWidget(Command7);
    principal->addLayout(pie, 3, 0, 1, c + 1);
    platform::resizeTwips(this, 8200, 5000);

    Basico::resaltaCampos(this, false);
    // These boxes trigger recalculation when they lose the focus. The grand total box is left out,
    // so typing in it changes nothing else.
    for (QWidget* w : {static_cast<QWidget*>(cmbNombre), static_cast<QWidget*>(txtUds), static_cast<QWidget*>(txtPrecio),
                       static_cast<QWidget*>(txtDto), static_cast<QWidget*>(txtTotal_Linea)})
        w->installEventFilter(this);
    // Mouse presses are delivered to the viewport of an item view rather than to the view itself,
    // so the filter has to sit there.
    Grid->viewport()->installEventFilter(this);
    // Enter only moves the focus on; the resulting FocusOut is what runs the calculation for the
    // box just left.
    const auto siguiente = [this](QLineEdit* desde, QWidget* hacia) {
        connect(desde, &QLineEdit::returnPressed, this, [hacia] { hacia->setFocus(); });
    };
    siguiente(cmbNombre->lineEdit(), txtUds);
    siguiente(txtUds, txtPrecio);
    siguiente(txtPrecio, txtDto);
    siguiente(txtDto, txtTotal_Linea);
    connect(txtTotal_Linea, &QLineEdit::returnPressed, this, [this] { Introduce_Linea(); });
    connect(Picture3, &QPushButton::clicked, this, [this] { Introduce_Linea(); });
    // Only a selection change that follows a mouse press counts as a click on a line. The flag is
    // cleared before Linea_Pulsada runs, so selection changes made by that method itself cannot
    // start it again.
    connect(Grid, &platform::Grid::selChange, this, [this] {
        const bool pulsado = m_pulsado;
        m_pulsado = false;
        if (pulsado)
            Linea_Pulsada(Grid->row());
    });
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command7, &QPushButton::clicked, this, &QDialog::reject);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { accept(); });
    teclas->onPress(Qt::Key_Escape, [this] { reject(); });

    Prepara_Grid();
    const QString moneda = Basico::Moneda_Activa;
    for (const Universal::Linea_Obra& l : lineas) {
        const InsObra::Textos t = InsObra::Textos_Linea(l, moneda);
        // The last row is the blank one: the line is written there and the grid grows by one,
        // which restores the blank row for the next line.
        const int fila = Grid->rows() - 1;
        Grid->setRowTexts(fila, {t[0], t[1], t[2], t[3], t[4]}, 1);
        Grid->setRows(fila + 2);
        Desplaza();
    }
    Basico::Centra_Formulario(this);
    // Enter belongs to the boxes, never to a default button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // The rates database stays open as long as the dialog, because Busca_Tarifa queries it at each
    // name entered. If it cannot be opened, the name list stays empty and prices have to be typed.
    m_ventas = Basico::abreVentas();
    if (m_ventas)
        for (const QString& nombre : Obra::Nombres_Tarifas(*m_ventas))
            if (!nombre.isEmpty())
                cmbNombre->addItem(nombre);
    // Adding items to an empty combo box makes the first one current and shows its text, so the
    // box is cleared after filling.
    cmbNombre->setEditText(QString());
    txtUds->setText(QStringLiteral("1"));
    Calcula_Total();
}

// Defined here because the header only forward-declares platform::Database, and the unique_ptr
// member needs the complete type to delete it.
frmInsObra::~frmInsObra() = default;

void frmInsObra::Prepara_Grid()
{
    Grid->setCols(6);
    // There is no title row, so the first labour line is row 0 and is as valid as the others.
    Grid->setFixedRows(0);
    Grid->setFixedCols(1);
    Grid->setRows(1);
    const int anchos[] = {300, 3770, 750, 1075, 575, 1200};
    for (int col = 0; col < 6; ++col)
        Grid->setColWidth(col, anchos[col]);
    Grid->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    Grid->setRow(0);
    Grid->setCol(1);
    Grid->setColSel(5);
}

bool frmInsObra::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the viewport handles the press, so the flag is already set when the
    // grid changes its selection.
    if (watched == Grid->viewport() && event->type() == QEvent::MouseButtonPress)
        m_pulsado = true;
    if (event->type() == QEvent::FocusOut) {
        // Focus passing to a child of the combo box, such as its line edit, does not count as
        // leaving it.
        if (watched == cmbNombre && !cmbNombre->isAncestorOf(focusWidget())) {
            Busca_Tarifa();
        } else if (watched == txtUds || watched == txtPrecio || watched == txtDto) {
            Calcula_Total_Linea();
        } else if (watched == txtTotal_Linea) {
            Calcula_Precio();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmInsObra::Busca_Tarifa()
{
    if (!m_ventas)
        return;
    bool encontrada = false;
    // A rate can be found and still have no price in the active currency: the price box then keeps
    // its text and the total is recalculated with it. An unknown name changes nothing, so free
    // descriptions can be entered.
    const auto precio = Obra::Precio_Hora(*m_ventas, cmbNombre->currentText(), Basico::Moneda_Activa, &encontrada);
    if (!encontrada)
        return;
    if (precio)
        txtPrecio->setText(Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, *precio));
    Calcula_Total_Linea();
}

void frmInsObra::Calcula_Total_Linea()
{
    const double total = InsObra::Total_Linea(Basico::Numero_Tecleado(txtUds->text()), Basico::Numero_Tecleado(txtPrecio->text()),
                                              Basico::Numero_Tecleado(txtDto->text()), insObraDecimalesArticulo());
    txtTotal_Linea->setText(Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, total));
}

void frmInsObra::Calcula_Precio()
{
    // The inverse of Calcula_Total_Linea: hours and discount stay as typed and the price gives way
    // to the total. When no price can be worked out, the price box is left alone.
    const auto precio = InsObra::Precio_Linea(Basico::Numero_Tecleado(txtTotal_Linea->text()),
                                              Basico::Numero_Tecleado(txtUds->text()), Basico::Numero_Tecleado(txtDto->text()),
                                              insObraDecimalesArticulo());
    if (precio)
        txtPrecio->setText(Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, *precio));
}

void frmInsObra::Desplaza()
{
    // Keeps the last four rows in view, the blank one included: with 7 rows the top row becomes 3,
    // leaving rows 3 to 6 visible.
    if (Grid->rows() > 4)
        Grid->setTopRow(Grid->rows() - 4);
    Grid->setRow(Grid->rows() - 1);
    Grid->setCol(1);
}

void frmInsObra::Introduce_Linea()
{
    // With two lines the grid has 3 rows, so a new line goes to row 2 and a blank row 3 is added.
    // An edited line is overwritten in place and the row count does not change.
    const int fila = m_filaEditada != -1 ? m_filaEditada : Grid->rows() - 1;
    Grid->setRowTexts(fila, {cmbNombre->currentText(), txtUds->text(), txtPrecio->text(), txtDto->text(),
                             txtTotal_Linea->text()},
                      1);
    if (m_filaEditada == -1)
        Grid->setRows(Grid->rows() + 1);
    Desplaza();
    cmbNombre->setEditText(QString());
    txtPrecio->clear();
    txtDto->clear();
    txtTotal_Linea->clear();
    txtUds->setText(QStringLiteral("1"));
    Calcula_Total();
    cmbNombre->setFocus();
    // Back to adding: without this the next line entered would overwrite the one just changed.
    m_filaEditada = -1;
}

void frmInsObra::Linea_Pulsada(int fila)
{
    // The last row is the blank one and holds no line, so clicking it asks nothing.
    if (fila < 0 || fila >= Grid->rows() - 1)
        return;
    const bool borra = platform::msgBox(QStringLiteral("¿Desea Borrar la línea seleccionada?"), platform::MsgButtons::YesNo,
                                        platform::MsgIcon::Exclamation, QStringLiteral("Atención"))
                       == platform::MsgResult::Yes;
    m_filaEditada = fila;
    if (borra) {
        Grid->removeItem(fila);
        // The rows below have moved up, so the old index would now point at another line; the next
        // entry must be added instead.
        m_filaEditada = -1;
        if (Grid->rows() > 4)
            Grid->setTopRow(Grid->rows() - 4);
        Grid->setCol(1);
        Calcula_Total();
        return;
    }
    // The answer was No: the line is copied into the entry row but also stays in the grid, still
    // counting in the total, until Introduce_Linea overwrites it.
    cmbNombre->setEditText(Grid->textMatrix(fila, 1));
    txtUds->setText(Grid->textMatrix(fila, 2));
    txtPrecio->setText(Grid->textMatrix(fila, 3));
    txtDto->setText(Grid->textMatrix(fila, 4));
    txtTotal_Linea->setText(Grid->textMatrix(fila, 5));
}

void frmInsObra::Calcula_Total()
{
    std::vector<double> totales;
    // Sums the totals as written in column 5 rather than hours times price, so a line total typed
    // by hand counts as shown.
    for (int fila = 0; fila < Grid->rows(); ++fila)
        totales.push_back(Basico::Numero_Tecleado(Grid->textMatrix(fila, 5)));
    const double total =
        InsObra::Total_Obra(totales, Monedas::Decimales_Final(Basico::Moneda_Activa).value_or(2));
    txtTotal->setText(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, total));
    // Leaves the current cell on the blank row, ready for a new line.
    Grid->setRow(Grid->rows() - 1);
    Grid->setCol(1);
}

std::vector<Universal::Linea_Obra> frmInsObra::Lineas() const
{
    std::vector<Universal::Linea_Obra> lineas;
    // Stops before the blank row, so a grid with no lines gives an empty vector and not one empty
    // line.
    for (int fila = 0; fila < Grid->rows() - 1; ++fila)
        lineas.push_back(InsObra::Linea_De_Textos({Grid->textMatrix(fila, 1), Grid->textMatrix(fila, 2),
                                                   Grid->textMatrix(fila, 3), Grid->textMatrix(fila, 4),
                                                   Grid->textMatrix(fila, 5)}));
    return lineas;
}
