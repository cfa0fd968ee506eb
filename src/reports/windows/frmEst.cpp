/*
 * Shows statistics of articles and labour for one document type, by party, supplier and dates,
 * with an optional breakdown of buyers under each article. Entrar stores the document type in the
 * window before anything is loaded, because the captions, the party list and the query depend on
 * it. Construye_Estadistica keeps the result in m_estadistica and builds lists of positions into
 * it; Llena_Rejillas draws the grids through those lists. Changing the order therefore needs
 * Reordena and no new reading of the statistics.
 */
#include "reports/windows/frmEst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/windows/form_support.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/windows/Grid.h"
#include "sales/Documento_Enviado.h"

namespace {

QPointer<frmEst> g_frmEst;

} // namespace

frmEst* frmEst::Entrar(QMdiArea* area, const QString& Tipo_Envio, const QString& Nombre_Form, const QString& Titulo)
{
    // Read before showSingle, which is given the same pointer and sets it for a new window; inside
    // the callback the two cases could no longer be told apart.
    const bool abierta = bool(g_frmEst);
    return form_support::showSingle(g_frmEst, area, [&](frmEst* w) {
        // Compared before the members are overwritten. An open window asked for the same type gets
        // its title set and keeps its filters and figures.
        const bool otro = w->Tipo_Envio != Tipo_Envio || w->Nombre_Form != Nombre_Form;
        w->Tipo_Envio = Tipo_Envio;
        w->Nombre_Form = Nombre_Form;
        w->setWindowTitle(Titulo);
        if (!abierta) {
            w->Carga();
        } else if (otro) {
            // Another type: its parties and captions, and its figures on the dates shown.
            w->Carga_Tipo();
            w->Construye_Estadistica();
        }
    });
}

frmEst::frmEst(QWidget* parent)
    : Informes::Marco_Estadistica(parent)
{
    setObjectName(QStringLiteral("frmEst"));
    setWindowTitle(QStringLiteral("Estadísticas de Salidas por Facturas"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    cmbProveedor = Lista(QStringLiteral("cmbProveedor"));
    chDesglose = named<QCheckBox>(this, QStringLiteral("chDesglose"), QStringLiteral("Desglosar datos de vendedores"));
    Crea_Resultados();

    auto* caja = new QGridLayout(this);
    // Label3 is kept as a member because Carga_Tipo changes its caption with the document type and
    // Imprimir heads the party with it.
    Label3 = Informes::Etiqueta_De(this, QStringLiteral("Label3"), QStringLiteral("Cliente:"), cmbClientes);
    caja->addWidget(Label3, 0, 0);
    caja->addWidget(cmbClientes, 0, 1, 1, 3);
    caja->addWidget(Informes::Etiqueta_De(this, QStringLiteral("Label13"), QStringLiteral("Proveedor:"), cmbProveedor), 1, 0);
    caja->addWidget(cmbProveedor, 1, 1, 1, 3);
    Informes::Coloca_Fechas(caja, 2, m_fechas,
                            {QStringLiteral("Fecha &Inicial"), QStringLiteral("F&echa Final:  "), QStringLiteral("Label1"),
                             QStringLiteral("Label2")});
    caja->addWidget(chDesglose, 3, 0, 1, 2);
    caja->addWidget(Frame1, 3, 2, 1, 2);
    caja->addWidget(Command1, 4, 1, 1, 2);
    auto* totales = new QHBoxLayout;
    Label7 = named<QLabel>(this, QStringLiteral("Label7"), QStringLiteral("Unidades Vendidas:"));
    totales->addWidget(Label7);
    totales->addWidget(lblUnidades);
    totales->addStretch();
    totales->addWidget(named<QLabel>(this, QStringLiteral("Label9"), QStringLiteral("Total Artículos:")));
    totales->addWidget(lblMedia);
    Coloca_Resultados(caja, 5, QStringLiteral("Artículos y Material:"), totales, QStringLiteral("Command3"),
                      [this] { Imprimir(); });
    // Shares spare height between two rows of the results block begun at row 5: of 400 extra
    // pixels, row 6 gets 300 for every 100 of row 10.
    caja->setRowStretch(6, 3);
    caja->setRowStretch(10, 1);
    resize(platform::twipsToPixels(7575), platform::twipsToPixels(9000));
    Prepara_Rejillas();
    // The first action reads the database anew, the second just puts the result already held in
    // another order.
    Conecta([this] { Construye_Estadistica(); }, [this] { Reordena(); });
}

// Runs once for each new window. The suppliers do not depend on the document type, so they are
// loaded here and not in Carga_Tipo, which runs again at each change of type.
void frmEst::Carga()
{
    if (auto db = Basico::abreVentas())
        cmbProveedor->addItems(Est::Carga_Proveedores(*db));
    // Filling an empty combo box selects its first entry. Clearing the text keeps that supplier
    // from becoming a filter nobody chose, since the calculation reads the text of the box.
    cmbProveedor->setEditText(QString());
    m_fechas.Por_Defecto();
    Carga_Tipo();
    Construye_Estadistica();
}

void frmEst::Carga_Tipo()
{
    Label3->setText(Nombre_Form == QLatin1String("Compras") ? QStringLiteral("&Proveedor:") : QStringLiteral("&Cliente:"));
    // The parties of the previous type must go first, as addItems appends. The text is cleared
    // again after filling, for the same reason as with the suppliers.
    cmbClientes->clear();
    if (auto db = Basico::abreVentas())
        cmbClientes->addItems(Est::Carga_Terceros(*db, Nombre_Form));
    cmbClientes->setEditText(QString());
    const bool compra = Universal::EsCompra(Nombre_Form);
    Label7->setText(compra ? QStringLiteral("Unidades Compradas: ") : QStringLiteral("Unidades Vendidas:"));
    chDesglose->setText(compra ? QStringLiteral("Desglosar datos de compradores") : QStringLiteral("Desglosar datos de vendedores"));
}

// Called from the constructor and again at each refill: Llena_Rejillas relies on it to start both
// grids without old rows.
void frmEst::Prepara_Rejillas()
{
    Informes::Prepara_Grid(*Grid, {QString(), QStringLiteral("Cantidad"), QStringLiteral("Concepto"), QStringLiteral("Base Imponible")},
                           {300, 1000, 4200, 1500});
    Informes::Prepara_Grid(*Grid2, {QString(), QStringLiteral("Horas"), QStringLiteral("Concepto"), QStringLiteral("Base Imponible")},
                           {300, 1000, 4200, 1500});
}

void frmEst::Construye_Estadistica()
{
    Est::Filtros f;
    f.Nombre_Form = Nombre_Form;
    f.Tipo_Envio = Tipo_Envio;
    f.Cliente = cmbClientes->currentText();
    f.Proveedor = cmbProveedor->currentText();
    f.Inicio = m_fechas.Inicio();
    f.Fin = m_fechas.Fin();
    // Emptied before reading, so that if the database does not open the window shows an empty
    // statistic and not the figures of earlier filters.
    m_estadistica = {};
    if (auto db = Basico::abreVentas())
        m_estadistica = Est::Construye_Estadistica(*db, f);
    const bool porConcepto = Por_Concepto();
    // The order lists hold positions in the vectors of m_estadistica, not copies. They must be
    // rebuilt whenever it is replaced, before Llena_Rejillas uses them as indexes.
    m_ordenArticulos = porConcepto ? Est::Ordena_Por_Concepto(m_estadistica.Articulos())
                                   : Est::Ordena_Por_Cantidad(m_estadistica.Articulos());
    m_ordenObra = porConcepto ? Est::Ordena_Obra_Por_Nombre(m_estadistica.Obra())
                              : Est::Ordena_Obra_Por_Horas(m_estadistica.Obra());
    const Est::Totales t = Est::Muestra_Totales(m_estadistica);
    lblUnidades->setText(t.Unidades);
    lblTotal->setText(t.Total);
    // lblMedia is the figure that stands beside the caption "Total Artículos:", on screen and in
    // print.
    lblMedia->setText(t.Media);
    Label11->setText(t.Horas);
    Label8->setText(t.Mano_Obra);
    Llena_Rejillas();
    Tras_Calculo(m_estadistica.No_Leidos);
}

// Rebuilds the article order from the result in memory. The labour grid is redrawn in the order
// set by the last calculation.
void frmEst::Reordena()
{
    m_ordenArticulos = Por_Concepto() ? Est::Ordena_Por_Concepto(m_estadistica.Articulos())
                                      : Est::Ordena_Por_Cantidad(m_estadistica.Articulos());
    Llena_Rejillas();
}

void frmEst::Llena_Rejillas()
{
    const Informes::Formato_Importes importe(Basico::Moneda_Activa, false);
    const bool desglose = chDesglose->isChecked();
    std::vector<std::vector<Est::Comprador>> compradores;
    QList<int> noLeidos;
    if (desglose) {
        // The concepts are passed in display order, and the answer is read back by display
        // position. If m_ordenArticulos is 2, 0, 1, then compradores[0] belongs to article 2, the
        // one numbered 1 in the grid.
        QStringList conceptos;
        for (int i : m_ordenArticulos)
            conceptos << m_estadistica.Articulos()[std::size_t(i)].Concepto;
        if (auto db = Basico::abreVentas())
            compradores = Est::Desglosa_Compradores(*db, Nombre_Form, conceptos, m_fechas.Inicio(), m_fechas.Fin(), noLeidos);
    }
    // Holds back repainting while the rows are added and formatted cell by cell; it must be turned
    // on again after the striping.
    Grid->setRedraw(false);
    Prepara_Rejillas();
    int p = 0;
    for (int i : m_ordenArticulos) {
        const Est::Linea_Articulo& a = m_estadistica.Articulos()[std::size_t(i)];
        Grid->addRow({QString::number(p + 1), Est::Texto_Unidades(a.Unidades), a.Concepto, importe(Est::Importe(a))});
        if (desglose) {
            // Bold applies to the current cell, so the position is moved across the article's row.
            // This has to happen before its buyers are added, while that row is still the last
            // one.
            Grid->setRow(Grid->rows() - 1);
            for (int c = 0; c < Grid->cols(); ++c) {
                Grid->setCol(c);
                Grid->setCellFontBold(true);
            }
            // The list is empty when the database did not open; the articles are then shown
            // without buyers.
            if (std::size_t(p) < compradores.size())
                for (const Est::Comprador& c : compradores[std::size_t(p)]) {
                    // Buyer rows reuse the article columns: the customer goes under the concept
                    // and the DNI under the amount. They have no number, so the numbering counts
                    // articles alone.
                    Grid->addRow({QString(), c.Cantidad, c.Cliente, c.DNI});
                    if (c.Con_Direccion)
                        Grid->addRow({QString(), QString(), c.Calle, c.Poblacion});
                }
        }
        ++p;
    }
    // Striping waits until the article and buyer rows are all in place.
    Franjas();
    Grid->setRedraw(true);
    p = 0;
    for (int i : m_ordenObra) {
        const Est::Linea_Obra& o = m_estadistica.Obra()[std::size_t(i)];
        Grid2->addRow({QString::number(++p), Est::Texto_Unidades(o.Horas), o.Nombre, importe(o.Total)});
    }
    Informes::Avisa_No_Leidos(noLeidos);
}

void frmEst::Imprimir()
{
    // The current row is taken before printing begins and handed to Imprime_Articulos.
    const int fila = Grid->row();
    Informes::Trabajo_Informe trabajo(windowTitle(), {true, false, false});
    // The party headed by the kind its box names.
    Imprime_Cabecera(trabajo, Label3->text().remove(u'&'));
    Imprime_Articulos(trabajo, fila);
    platform::Printer& p = trabajo.impresora();
    p.setFontBold(true);
    // Three texts share this printed line. The height is noted once and restored before the second
    // and third, so each starts at the same level.
    const double y = p.currentY();
    const QString total = QStringLiteral("Total: ") + lblTotal->text();
    // Sets the total flush right, 400 units from the edge: with a page 11000 wide and a text of
    // 1500 it starts at 9100 and ends at 10600. Bold is switched on earlier because it changes the
    // measured width.
    p.setCurrentX(p.scaleWidth() - 400 - p.textWidth(total));
    p.printInline(total);
    p.setCurrentY(y);
    p.setCurrentX(400);
    p.printInline(Label7->text() + lblUnidades->text());
    p.setCurrentY(y);
    p.setCurrentX(4500);
    // The last text uses print and not printInline, which ends the shared line.
    p.print(QStringLiteral("Total Artículos: ") + lblMedia->text());
    trabajo.Termina();
}
