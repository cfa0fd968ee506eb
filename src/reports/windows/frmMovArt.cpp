/*
 * Lists the sales and purchases of one article between two dates in two grids, each with its own
 * totals. Entrar prepares a single window with default dates, a fresh article list and empty
 * grids; nothing is computed until the user asks. The concept text identifies the article: it is
 * typed, picked from the list or written by the article search through a destination object.
 * Calcula_Movimientos passes it with the dates to MovArt and fills both sides. Index 0 means sales
 * and 1 purchases in the label arrays, and printing reads grids and labels as they stand.
 */
#include "reports/windows/frmMovArt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/base_ventas.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Arts_Entrega.h"
#include "masters/windows/frmLocArts.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "reports/MovArt.h"

namespace {

// Turns null when the window is destroyed, so a choice that arrives from the article search after
// closing can be detected and dropped.
QPointer<frmMovArt> g_frmMovArt;

// The article search hands its choice to the open window, if it is still open.
class frmMovArtDestino : public Arts::Destino_Articulo {
public:
    void Recibe_Articulo(const Arts::Articulo_Elegido& articulo, bool) override
    {
        if (!g_frmMovArt)
            return;
        g_frmMovArt->Pon_Concepto(articulo.concepto);
        form_support::bringToFront(g_frmMovArt);
    }
};

frmMovArtDestino& g_frmMovArtDestino()
{
    // Built on first use and kept until the program ends, so the pointer given to the article
    // search stays valid after this window closes.
    static frmMovArtDestino destino;
    return destino;
}

// The window's design size in twips.
constexpr int kMovArtAncho = 11925;
constexpr int kMovArtAlto = 6870;

// The party column: the grid's width less the other columns, at least 2750 twips once the grid
// is wide enough.
int movArtAnchoCliente(int anchoGrid)
{
    return anchoGrid - 8400 > 2750 ? anchoGrid - 9400 : 2750;
}

} // namespace

frmMovArt* frmMovArt::Abierta()
{
    return g_frmMovArt;
}

frmMovArt* frmMovArt::Entrar(QMdiArea* area)
{
    // A window already open is reset too: dates, list and rows start over, but the typed concept
    // survives, since Carga_Articulos puts it back.
    return form_support::showSingle(g_frmMovArt, area, [](frmMovArt* w) {
        w->m_fechas.Por_Defecto();
        w->Carga_Articulos();
        w->Grid->setRows(1);
        w->Grid2->setRows(1);
        w->Formatea_Grids();
    });
}

frmMovArt::frmMovArt(QWidget* parent)
    : QWidget(parent)
    , m_fechas(this, Informes::Comprobacion::Volumen)
{
    setObjectName(QStringLiteral("frmMovArt"));
    setWindowTitle(QStringLiteral("Movimientos de artículos"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    cmbConcepto = named<QComboBox>(this, QStringLiteral("cmbConcepto"));
    cmbConcepto->setEditable(true);
    cmbConcepto->setInsertPolicy(QComboBox::NoInsert);
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    Grid2 = named<platform::Grid>(this, QStringLiteral("Grid2"));
    for (int i = 0; i < 2; ++i) {
        const QString n = QStringLiteral("(%1)").arg(i);
        lblTCantidad[i] = Informes::Etiqueta_Total(this, QStringLiteral("lblTCantidad") + n);
        lblTBase[i] = Informes::Etiqueta_Total(this, QStringLiteral("lblTBase") + n);
        lblTIva[i] = Informes::Etiqueta_Total(this, QStringLiteral("lblTIva") + n);
        lblTImporte[i] = Informes::Etiqueta_Total(this, QStringLiteral("lblTImporte") + n);
    }

    auto* todo = new QVBoxLayout(this);
    auto* arriba = new QGridLayout;
    arriba->addWidget(named<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Fecha Inicial:")), 0, 0);
    arriba->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaIni, m_fechas.Calendario_Inicio), 0, 1);
    arriba->addWidget(named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Fecha Final:")), 0, 2);
    arriba->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaFin, m_fechas.Calendario_Fin), 0, 3);
    auto* concepto = named<QLabel>(this, QStringLiteral("Label1(1)"), QStringLiteral("Co&ncepto:"));
    concepto->setBuddy(cmbConcepto);
    arriba->addWidget(concepto, 1, 0);
    auto* filaConcepto = new QHBoxLayout;
    filaConcepto->addWidget(cmbConcepto, 1);
    auto* command5 = named<QPushButton>(this, QStringLiteral("Command5"), QStringLiteral("..."));
    command5->setToolTip(QStringLiteral("Localizar Artículos"));
    filaConcepto->addWidget(command5);
    arriba->addLayout(filaConcepto, 1, 1, 1, 3);
    auto* command1 = Informes::Boton(this, QStringLiteral("Command1"), QStringLiteral("Calcular"));
    arriba->addWidget(command1, 2, 1, 1, 2, Qt::AlignCenter);
    todo->addLayout(arriba);

    // Stacks the caption, grid and totals of one side. Both grids get stretch 1, so they share the
    // spare height equally, and the stretch before the labels pushes them to the right. The label
    // arrays must be filled before this runs.
    const auto lado = [&](int i, const QString& nombre, const QString& titulo, platform::Grid* grid) {
        auto* etiqueta = named<QLabel>(this, nombre, titulo);
        etiqueta->setBuddy(grid);
        todo->addWidget(etiqueta);
        todo->addWidget(grid, 1);
        auto* totales = new QHBoxLayout;
        totales->addStretch(1);
        for (QLabel* l : {lblTCantidad[i], lblTBase[i], lblTIva[i], lblTImporte[i]})
            totales->addWidget(l);
        todo->addLayout(totales);
    };
    lado(0, QStringLiteral("Label1(0)"), QStringLiteral("&Salidas:"), Grid);
    lado(1, QStringLiteral("Label1(2)"), QStringLiteral("&Entradas:"), Grid2);
    auto* command6 = Informes::Boton(this, QStringLiteral("Command6"), QStringLiteral("Imprimir"));
    auto* command2 = Informes::Boton(this, QStringLiteral("Command2"), QStringLiteral("Salir"));
    todo->addLayout(Informes::Fila_Botones({command6, command2}));
    resize(platform::twipsToPixels(kMovArtAncho), platform::twipsToPixels(kMovArtAlto));

    connect(command1, &QPushButton::clicked, this, [this] { Calcula_Movimientos(); });
    connect(command5, &QPushButton::clicked, this, [this] { Localiza_Articulo(); });
    connect(command6, &QPushButton::clicked, this, [this] { Imprime_Movimientos(); });
    connect(command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    // Return and the keypad's Enter are separate keys in Qt, so both are bound.
    teclas->onRelease(Qt::Key_Return, [this] { Calcula_Movimientos(); });
    teclas->onRelease(Qt::Key_Enter, [this] { Calcula_Movimientos(); });
}

void frmMovArt::Carga_Articulos()
{
    // clear() also wipes the typed text, and adding items to the emptied box selects the first.
    // Saving and restoring the text keeps the user's article, and leaves the box blank in a new
    // window instead of on the first concept.
    const QString texto = cmbConcepto->currentText();
    cmbConcepto->clear();
    if (auto db = Basico::abreVentas())
        cmbConcepto->addItems(Informes::Lee_Lista(*db, QStringLiteral("SELECT Concepto FROM Arts ORDER BY Concepto")));
    cmbConcepto->setEditText(texto);
}

// Sets titles and widths by position for the 10 columns of both grids. It runs again after each
// computation so that the party column follows the grid's current width; the other widths are
// fixed. The cursor is then parked in the heading of column 9, whose width is 0, so it is out of
// sight.
void frmMovArt::Formatea_Grids()
{
    for (platform::Grid* g : {Grid, Grid2}) {
        const int ancho = platform::pixelsToTwips(g->width());
        Informes::Titulos_Grid(*g,
                               {QString(), QStringLiteral("Documento:"), QStringLiteral("Número:"),
                                QStringLiteral("Fecha:"),
                                g == Grid ? QStringLiteral("Cliente:") : QStringLiteral("Proveedor:"),
                                QStringLiteral("Uds."), QStringLiteral("Base:"), QStringLiteral("Iva:"),
                                QStringLiteral("Importe:"), QString()},
                               {300, 1200, 1200, 1800, movArtAnchoCliente(ancho), 1300, 1000, 1000, 1300, 0});
        g->setRow(0);
        g->setCol(9);
    }
}

void frmMovArt::Pon_Concepto(const QString& Concepto)
{
    cmbConcepto->setEditText(Concepto);
}

void frmMovArt::Localiza_Articulo()
{
    // The choice comes back through the destination object, which only writes the concept; the
    // user still has to compute.
    frmLocArts::Entrar(QStringLiteral("Concepto"), 3, &g_frmMovArtDestino(), Basico::areaPrincipal());
}

void frmMovArt::Calcula_Movimientos()
{
    const QString concepto = cmbConcepto->currentText();
    // Stops before the dates or grids are touched, so the previous result stays on screen.
    if (concepto.isEmpty()) {
        platform::msgBox(QStringLiteral("Se ha de seleccionar un artículo."), platform::MsgButtons::Ok,
                         platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        cmbConcepto->setFocus();
        return;
    }
    // An invalid date is replaced in its box, the start by Inicio_Mes and the end by Hoy, so the
    // search and the printed heading use the dates the user sees.
    if (!m_fechas.Inicio().isValid())
        m_fechas.txtFechaIni->setText(Informes::Inicio_Mes());
    if (!m_fechas.Fin().isValid())
        m_fechas.txtFechaFin->setText(Informes::Hoy());
    MovArt::Resultado r;
    if (auto db = Basico::abreVentas())
        r = MovArt::Calcula_Movimientos(*db, concepto, m_fechas.Inicio(), m_fechas.Fin());
    // Cuts the grid to its heading and adds ten cells per movement, blank at both ends to match
    // the margin and the zero-width column. Cliente goes to the party column on both sides; for
    // purchases that column is titled Proveedor.
    const auto llena = [](platform::Grid* g, const std::vector<MovArt::Movimiento>& filas) {
        g->setRows(1);
        for (const MovArt::Movimiento& m : filas)
            g->addRow({QString(), m.Documento, QString::number(m.Numero), Informes::Texto_Fecha(m.Fecha), m.Cliente,
                       m.Cantidad, m.Base, m.Iva, m.Importe, QString()});
    };
    llena(Grid, r.Salidas);
    llena(Grid2, r.Entradas);
    for (int i = 0; i < 2; ++i) {
        const MovArt::Totales& t = i == 0 ? r.Total_Salidas : r.Total_Entradas;
        lblTCantidad[i]->setText(t.Cantidad);
        lblTBase[i]->setText(t.Base);
        lblTIva[i]->setText(t.Iva);
        lblTImporte[i]->setText(t.Importe);
    }
    Formatea_Grids();
    Informes::Avisa_No_Leidos(r.No_Leidos);
}

void frmMovArt::Imprime_Totales(Informes::Trabajo_Informe& trabajo, int lado)
{
    platform::Printer& p = trabajo.impresora();
    p.setFontBold(true);
    const double y = p.currentY();
    const double ancho = p.scaleWidth();
    const QString importes = QStringLiteral("Total importes: ") + lblTImporte[lado]->text();
    // Positions are absolute, so the table need not run from left to right. With a page 11000 wide
    // and an amount text of 2000, the four texts start at 300, 8700, 2750 and 5500. Bold is
    // already on, so the amount is measured in the font it is printed in.
    const std::pair<double, QString> textos[] = {
        {300, QStringLiteral("Total unidades: ") + lblTCantidad[lado]->text()},
        {ancho - p.textWidth(importes) - 300, importes},
        {ancho / 4, QStringLiteral("Total bases: ") + lblTBase[lado]->text()},
        {ancho / 2, QStringLiteral("Total Ivas: ") + lblTIva[lado]->text()},
    };
    for (const auto& [x, texto] : textos) {
        p.setCurrentX(x);
        p.setCurrentY(y);
        // The loop binds by reference, so this address test recognises the fourth entry, the only
        // one that ends the line. Adding or removing an entry means changing the index here.
        if (&texto == &textos[3].second)
            p.print(texto);
        else
            p.printInline(texto);
    }
}

void frmMovArt::Imprime_Movimientos()
{
    Informes::Trabajo_Informe trabajo(windowTitle(), {true, false, false});
    platform::Printer& p = trabajo.impresora();
    p.print();
    // Prints a bold label and its value in normal type right after it, then turns bold on again.
    // The label is measured while bold is still on, because its width depends on the font: at x
    // 1000, with a label 1400 wide, the value starts at 2400.
    const auto par = [&p](double x, const QString& etiqueta, const QString& valor, double y) {
        p.setFontBold(true);
        p.setCurrentX(x);
        p.setCurrentY(y);
        p.printInline(etiqueta);
        const double despues = x + p.textWidth(etiqueta);
        p.setFontBold(false);
        p.setCurrentX(despues);
        p.setCurrentY(y);
        p.print(valor);
        p.setFontBold(true);
    };
    // Read once for both dates: par ends its line, so a fresh currentY would put Fecha Final lower
    // than Fecha Inicial.
    const double y = p.currentY();
    par(1000, QStringLiteral("Fecha Inicial: "), m_fechas.txtFechaIni->text(), y);
    par(6000, QStringLiteral("Fecha Final: "), m_fechas.txtFechaFin->text(), y);
    p.print();
    if (!cmbConcepto->currentText().isEmpty())
        par(1000, QStringLiteral("Concepto: "), cmbConcepto->currentText(), p.currentY());
    p.print();
    p.print();
    trabajo.Grid(*Grid);
    p.print();
    Imprime_Totales(trabajo, 0);
    p.print();
    p.print();
    trabajo.Grid(*Grid2);
    p.print();
    Imprime_Totales(trabajo, 1);
    trabajo.Termina();
}
