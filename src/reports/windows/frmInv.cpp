/*
 * Shows the stock list with its value in a window that is reused while it stays open. Opening it
 * stores the order and the choice about articles without positive stock, and a new window computes
 * at once. A computation turns the filter boxes into an Inventario::Filtros, lets Inventario read
 * and total the articles, and copies the resulting texts to the grid and labels. Computing adds to
 * the grid, so Prepara_Grid_Inventario has to empty it first. Printing works from what the grid
 * and labels already hold.
 */
#include "reports/windows/frmInv.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/base_ventas.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/completador.h"
#include "foundation/windows/form_support.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "reports/windows/marco_informe.h"

namespace {

// Turns null when the window is destroyed, which WA_DeleteOnClose brings about on closing, so the
// next Entrar builds a new one.
QPointer<frmInv> g_frmInv;

const QColor kGrisInventario(224, 224, 224);

} // namespace

frmInv* frmInv::Inventariar(QMdiArea* area, int Indice_Orden)
{
    const bool todos = platform::pregunta(
        QStringLiteral("¿ Desea inventariar también los artículos con existencias nulas o negativas ?"));
    return Entrar(area, Inventario::Orden(Indice_Orden), todos);
}

frmInv* frmInv::Entrar(QMdiArea* area, const QString& Orden, bool Todos)
{
    // Read before showSingle, because inside the callback there is a window in either case. An
    // open window only stores the new order and choice; its rows stay as they were until the user
    // computes again.
    const bool nueva = !g_frmInv;
    return form_support::showSingle(g_frmInv, area, [&](frmInv* w) {
        w->m_orden = Orden;
        w->m_todos = Todos;
        if (nueva)
            w->Calcula_Inventario();
    });
}

frmInv::frmInv(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmInv"));
    setWindowTitle(QStringLiteral("Inventario"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    // Free text is accepted as a filter, and NoInsert keeps what is typed from joining the list on
    // Enter.
    const auto filtro = [this](const char* nombre) {
        auto* c = named<QComboBox>(this, QString::fromLatin1(nombre));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        Basico::resaltaAlEnfocar(c, false);
        return c;
    };
    cmbConcepto = filtro("cmbConcepto");
    cmbCodigo = filtro("cmbCodigo");
    cmbMarca = filtro("cmbMarca");
    cmbFamilia = filtro("cmbFamilia");
    cmbProveedor = filtro("cmbProveedor");
    Basico::Completa_Conceptos_Articulos(cmbConcepto);
    Basico::Completa_Codigos_Articulos(cmbCodigo);
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    lblUnidades = Informes::Etiqueta_Total(this, QStringLiteral("lblUnidades"));
    lblTotal = Informes::Etiqueta_Total(this, QStringLiteral("lblTotal"));
    lblTotalIva = Informes::Etiqueta_Total(this, QStringLiteral("lblTotalIva"));
    lblTotPVP = Informes::Etiqueta_Total(this, QStringLiteral("lblTotPVP"));
    lblTotPVPIva = Informes::Etiqueta_Total(this, QStringLiteral("lblTotPVPIva"));

    auto* caja = new QGridLayout(this);
    // Places a caption and, in the next column, its box; the buddy link makes the caption's Alt
    // letter jump to the box. In row 0 the box spans three columns, so Concepto fills columns 1 to
    // 3, while Marca, captioned at row 1, column 2, has its box in column 3 alone.
    const auto etiqueta = [&](int i, const QString& texto, QComboBox* buddy, int fila, int columna) {
        auto* l = named<QLabel>(this, QStringLiteral("Label1(%1)").arg(i), texto);
        l->setBuddy(buddy);
        caja->addWidget(l, fila, columna);
        caja->addWidget(buddy, fila, columna + 1, 1, fila == 0 ? 3 : 1);
    };
    etiqueta(1, QStringLiteral("Co&ncepto:"), cmbConcepto, 0, 0);
    etiqueta(0, QStringLiteral("&Código:"), cmbCodigo, 1, 0);
    etiqueta(2, QStringLiteral("&Marca:"), cmbMarca, 1, 2);
    etiqueta(3, QStringLiteral("&Familia:"), cmbFamilia, 2, 0);
    etiqueta(4, QStringLiteral("Pro&veedor:"), cmbProveedor, 2, 2);
    auto* command3 = Informes::Boton(this, QStringLiteral("Command3"), QStringLiteral("Calcular"));
    caja->addWidget(command3, 3, 1, 1, 2, Qt::AlignHCenter);
    caja->addWidget(Grid, 4, 0, 1, 4);
    auto* totales = new QGridLayout;
    const auto total = [&](const char* nombre, const QString& texto, QLabel* valor, int fila, int columna) {
        totales->addWidget(named<QLabel>(this, QString::fromLatin1(nombre), texto), fila, columna, Qt::AlignRight);
        totales->addWidget(valor, fila, columna + 1);
    };
    total("Label2", QStringLiteral("Unidades:"), lblUnidades, 0, 0);
    total("Label4", QStringLiteral("Total PCoste:"), lblTotal, 0, 2);
    total("Label5", QStringLiteral("Total PCosteIva:"), lblTotalIva, 0, 4);
    total("Label7", QStringLiteral("Total PVP:"), lblTotPVP, 1, 2);
    total("Label9", QStringLiteral("Total PVPIva:"), lblTotPVPIva, 1, 4);
    caja->addLayout(totales, 5, 0, 1, 4, Qt::AlignRight);
    auto* command8 = Informes::Boton(this, QStringLiteral("Command8"), QStringLiteral("Exportar"));
    auto* command6 = Informes::Boton(this, QStringLiteral("Command6"), QStringLiteral("Imprimir"));
    auto* command5 = Informes::Boton(this, QStringLiteral("Command5"), QStringLiteral("Salir"));
    caja->addLayout(Informes::Fila_Botones({command8, command6, command5}), 6, 0, 1, 4);
    resize(platform::twipsToPixels(13665), platform::twipsToPixels(6630));
    setTabOrder(cmbConcepto, cmbCodigo);
    setTabOrder(cmbCodigo, cmbMarca);
    setTabOrder(cmbMarca, cmbFamilia);
    setTabOrder(cmbFamilia, cmbProveedor);
    setTabOrder(cmbProveedor, Grid);

    // Without a database these three lists stay empty, but the window still opens and the filters
    // can be typed.
    if (auto db = Basico::abreVentas()) {
        cmbMarca->addItems(Inventario::Marcas(*db));
        cmbFamilia->addItems(Inventario::Familias(*db));
        cmbProveedor->addItems(Inventario::Proveedores(*db));
    }
    // Adding items to an empty combo box selects the first one. Clearing the text after the lists
    // are loaded keeps the first brand, family or supplier from acting as a filter in the first
    // computation.
    for (QComboBox* c : {cmbConcepto, cmbCodigo, cmbMarca, cmbFamilia, cmbProveedor})
        c->setEditText(QString());
    Prepara_Grid_Inventario();

    // Enter walks the filters; in the last one it computes.
    const std::pair<QComboBox*, QComboBox*> cadena[] = {
        {cmbConcepto, cmbCodigo}, {cmbCodigo, cmbMarca}, {cmbMarca, cmbFamilia}, {cmbFamilia, cmbProveedor}};
    // The pointer is copied into each lambda because the table is local to the constructor and
    // gone when the signal fires.
    for (const auto& [de, a] : cadena)
        connect(de->lineEdit(), &QLineEdit::returnPressed, this, [siguiente = a] { siguiente->setFocus(); });
    connect(cmbProveedor->lineEdit(), &QLineEdit::returnPressed, this, [this] { Recalcula(cmbCodigo); });
    connect(command3, &QPushButton::clicked, this, [this] { Recalcula(cmbConcepto); });
    connect(command6, &QPushButton::clicked, this, [this] { Imprime_Inventario(); });
    connect(command8, &QPushButton::clicked, this, [this] { Informes::Exporta_Tabla(*Grid); });
    connect(command5, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

// Leaves the heading and one empty row, the state Calcula_Inventario expects. The 13 titles and 13
// widths match by position; column 0 is a narrow untitled margin.
void frmInv::Prepara_Grid_Inventario()
{
    Grid->clear();
    Informes::Prepara_Grid(*Grid,
                           {QString(), QStringLiteral("Código"), QStringLiteral("Concepto"), QStringLiteral("Existencias"),
                            QStringLiteral("I.V.A. %"), QStringLiteral("P. Coste"), QStringLiteral("Total"),
                            QStringLiteral("P.coste Iva"), QStringLiteral("Total con IVA"), QStringLiteral("PVP"),
                            QStringLiteral("Total"), QStringLiteral("PVPIva"), QStringLiteral("Total con IVA")},
                           {300, 1800, 3000, 1300, 1300, 1300, 1300, 1300, 1300, 1300, 1300, 1300, 1300});
    Grid->setRows(2);
}

void frmInv::Recalcula(QWidget* foco)
{
    // Calcula_Inventario adds below what is there, so without this reset a second run would list
    // the articles after the old ones.
    Prepara_Grid_Inventario();
    Calcula_Inventario();
    foco->setFocus();
}

void frmInv::Calcula_Inventario()
{
    Inventario::Filtros f;
    f.Concepto = cmbConcepto->currentText();
    f.Codigo = cmbCodigo->currentText();
    f.Marca = cmbMarca->currentText();
    f.Familia = cmbFamilia->currentText();
    f.Proveedor = cmbProveedor->currentText();
    f.Orden = m_orden;
    f.Todos = m_todos;
    Inventario::Resultado r;
    // Set first so that a database that cannot be opened ends in the same warning as a failed
    // read. After the warning the method goes on and shows the empty result.
    r.Leido = false;
    if (auto db = Basico::abreVentas())
        r = Inventario::Calcula_Inventario(*db, f);
    if (!r.Leido)
        platform::aviso(QStringLiteral("No se han podido leer los artículos: el inventario se muestra vacío."));
    // Painting is held back while the rows go in and has to be turned on again below.
    Grid->setRedraw(false);
    // The rows fill the last (empty) row and leave a new one after them.
    Grid->setRows(Grid->rows() - 1);
    // For 3 articles the grid goes from 2 rows to 1, grows to 4 and ends with 5, the last one
    // empty. Each entry needs its 12 cells in heading order, as the blank put in front fills
    // column 0.
    for (const QStringList& celdas : r.filas) {
        Grid->addRow(QStringList {QString()} + celdas);
        // Flipping the sign of m_sombra alternates white and grey from row to row; column 0 is not
        // shaded.
        Grid->setRowBackColor(Grid->rows() - 1, 1, 12, m_sombra == 1 ? QColor(Qt::white) : kGrisInventario);
        m_sombra = -m_sombra;
    }
    Grid->setRows(Grid->rows() + 1);
    Grid->setRedraw(true);
    lblUnidades->setText(r.Unidades);
    lblTotal->setText(r.Total);
    lblTotalIva->setText(r.Total_Iva);
    lblTotPVP->setText(r.Total_PVP);
    lblTotPVPIva->setText(r.Total_PVP_Iva);
    if (Grid->rows() >= 2) {
        Grid->setRow(1);
        Grid->setCol(5);
        Grid->setColSel(1);
    }
}

void frmInv::Imprime_Inventario()
{
    // Remembered so that the user's row can be set again once the grid is printed.
    const int fila = Grid->row();
    Informes::Trabajo_Informe trabajo(windowTitle(), {true, true, true});
    const std::pair<QString, QComboBox*> filtros[] = {
        {QStringLiteral("Concepto: "), cmbConcepto}, {QStringLiteral("Código: "), cmbCodigo},
        {QStringLiteral("Marca: "), cmbMarca},       {QStringLiteral("Familia: "), cmbFamilia},
        {QStringLiteral("Proveedor: "), cmbProveedor}};
    // Only filters with text are printed, so an unfiltered inventory has no filter lines.
    for (const auto& [etiqueta, caja] : filtros)
        if (!caja->currentText().isEmpty())
            trabajo.Filtro(etiqueta, caja->currentText());
    trabajo.impresora().print();
    trabajo.impresora().print();
    trabajo.Grid(*Grid);
    Grid->setRow(fila);
    Grid->setCol(Grid->cols() - 1);
    Grid->setColSel(1);
    trabajo.impresora().print();
    trabajo.Linea_Derecha(QStringLiteral("Unidades: ") + lblUnidades->text());
    trabajo.Linea_Derecha(QStringLiteral("        Total PCoste:    ") + lblTotal->text());
    trabajo.Linea_Derecha(QStringLiteral("     Total PCosteIva:     ") + lblTotalIva->text());
    trabajo.Linea_Derecha(QStringLiteral("     Total PVP:    ") + lblTotPVP->text());
    trabajo.Linea_Derecha(QStringLiteral("  Total PVPIva:    ") + lblTotPVPIva->text());
    trabajo.Termina();
}
