/*
 * Lists the documents in which an article appears, as a sales history or, when Corrector_Historial
 * is negative, as a purchase history. Prepara stores that sign first and then sets the title, the
 * party list and the grid headings from it, so the window is not ready for use after the
 * constructor alone. The search button checks the article before Busca_Historial fills the grid.
 * The article and party searches run in other windows and hand their choice back later, so both
 * return paths check that this window still exists.
 */
#include "reports/windows/frmHistVentas.h"

#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>

#include "foundation/base_ventas.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Arts_Entrega.h"
#include "masters/windows/frmLocArts.h"
#include "masters/windows/frmLocClientes.h"
#include "masters/windows/frmLocProveedores.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "reports/HistVentas.h"

namespace {

// Turns null when the window is destroyed on closing; the article search relies on this to know
// whether anyone is left to receive its choice.
QPointer<frmHistVentas> g_frmHistVentas;

// The article search hands its choice to the open window, if it is still open.
class frmHistVentasDestino : public Arts::Destino_Articulo {
public:
    // Looks up the window at the moment of delivery, so a choice made after closing is dropped,
    // and one made after reopening goes to the new window. Only the concept of the article is
    // used.
    void Recibe_Articulo(const Arts::Articulo_Elegido& articulo, bool) override
    {
        if (!g_frmHistVentas)
            return;
        g_frmHistVentas->Pon_Concepto(articulo.concepto);
        form_support::bringToFront(g_frmHistVentas);
    }
};

// One static object, created on first use and alive until the program ends. The article search can
// therefore hold its address even after the history window has gone.
frmHistVentasDestino& g_frmHistVentasDestino()
{
    static frmHistVentasDestino destino;
    return destino;
}

// The missions under which the party searches hand their choice to this window.
constexpr int kHistVentasMisionCliente = 9;
constexpr int kHistVentasMisionProveedor = 4;

// Design sizes in twips. The grid width is also the least width Formatea_Grid_Historial works
// with.
constexpr int kHistVentasAncho = 7740;
constexpr int kHistVentasAnchoGrid = 7485;
constexpr int kHistVentasAlto = 6735;

} // namespace

frmHistVentas* frmHistVentas::Entrar(int Corrector_Entrada, QMdiArea* area)
{
    return form_support::showSingle(g_frmHistVentas, area,
                                    [Corrector_Entrada](frmHistVentas* w) { w->Prepara(Corrector_Entrada); });
}

frmHistVentas::frmHistVentas(QWidget* parent)
    : QWidget(parent)
    , m_fechas(this, Informes::Comprobacion::Volumen)
{
    setObjectName(QStringLiteral("frmHistVentas"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    const auto combo = [this](const char* nombre) {
        auto* c = named<QComboBox>(this, QString::fromLatin1(nombre));
        c->setEditable(true);
        // Text typed by the user is searched as it is, but not added to the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    cmbConcepto = combo("cmbConcepto");
    cmbCliente = combo("cmbCliente");
    cmbDocumento = named<QComboBox>(this, QStringLiteral("cmbDocumento"));
    cmbDocumento->addItems({QStringLiteral("Ticket"), QStringLiteral("Factura"), QStringLiteral("Albarán")});
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    const auto lupa = [this](const char* nombre, const QString& ayuda) {
        auto* b = form_support::named<QPushButton>(this, QString::fromLatin1(nombre), QStringLiteral("..."));
        if (!ayuda.isEmpty())
            b->setToolTip(ayuda);
        return b;
    };
    auto* command5 = lupa("Command5", QStringLiteral("Localizar Artículos"));
    auto* command1 = lupa("Command1", QString());

    auto* caja = new QGridLayout(this);
    // Builds one row of label, field and optional search button. The buddy makes the label's
    // access key move the focus to the field, which takes the width the button leaves.
    const auto fila = [&](int f, QLabel* etiqueta, QWidget* control, QPushButton* boton) {
        etiqueta->setBuddy(control);
        caja->addWidget(etiqueta, f, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(control, 1);
        if (boton)
            h->addWidget(boton);
        caja->addLayout(h, f, 1, 1, 3);
    };
    fila(0, named<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("&Artículo:")), cmbConcepto, command5);
    Label2 = named<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("&Cliente:"));
    fila(1, Label2, cmbCliente, command1);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Fecha Inicial:")), 2, 0);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaIni, m_fechas.Calendario_Inicio), 2, 1);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Fecha Final:")), 2, 2);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaFin, m_fechas.Calendario_Fin), 2, 3);
    auto* documento = named<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("&Documento:"));
    documento->setBuddy(cmbDocumento);
    caja->addWidget(documento, 3, 0);
    caja->addWidget(cmbDocumento, 3, 1);
    auto* command2 = Informes::Boton(this, QStringLiteral("Command2"), QStringLiteral("Estadística"));
    caja->addWidget(command2, 3, 3);
    caja->addWidget(Grid, 4, 0, 1, 4);
    // The grid row takes the extra height when the window grows.
    caja->setRowStretch(4, 1);
    auto* command26 = Informes::Boton(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"));
    auto* command3 = Informes::Boton(this, QStringLiteral("Command3"), QStringLiteral("Salir"));
    caja->addLayout(Informes::Fila_Botones({command26, command3}), 5, 0, 1, 4);
    resize(platform::twipsToPixels(kHistVentasAncho), platform::twipsToPixels(kHistVentasAlto));

    // The check belongs to the button: Busca_Historial itself does not test for an empty article.
    connect(command2, &QPushButton::clicked, this, [this] {
        if (Concepto_Valido())
            Busca_Historial();
    });
    connect(command26, &QPushButton::clicked, this, [this] { Imprime_Historial(); });
    connect(command3, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    connect(command5, &QPushButton::clicked, this, [this] { Localiza_Articulo(); });
    connect(command1, &QPushButton::clicked, this, [this] { Localiza_Parte(); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

// The sign is stored before the other calls because the title, party list and grid headings depend
// on it. For example, -1 gives purchases and suppliers, while 0 or 1 gives sales and clients.
void frmHistVentas::Prepara(int Corrector_Entrada)
{
    Corrector_Historial = Corrector_Entrada;
    setWindowTitle(Corrector_Historial < 0 ? QStringLiteral("Historial de compras") : QStringLiteral("Historial de artículos"));
    Carga_Conceptos();
    Carga_Clientes_Proveedores();
    Formatea_Grid_Historial();
    cmbDocumento->setCurrentIndex(0);
}

void frmHistVentas::Carga_Conceptos()
{
    cmbConcepto->clear();
    cmbConcepto->setEditText(QString());
    if (auto db = Basico::abreVentas())
        cmbConcepto->addItems(Informes::Lee_Lista(*db, QStringLiteral("SELECT DISTINCT Concepto FROM Arts ORDER BY Concepto")));
    // Adding items to an empty combo box selects the first. Left there, it would pass
    // Concepto_Valido and search for an article nobody chose.
    cmbConcepto->setEditText(QString());
}

void frmHistVentas::Carga_Clientes_Proveedores()
{
    const bool compras = Corrector_Historial < 0;
    Label2->setText(compras ? QStringLiteral("&Proveedor:") : QStringLiteral("&Cliente:"));
    cmbCliente->clear();
    cmbCliente->setEditText(QString());
    if (auto db = Basico::abreVentas())
        cmbCliente->addItems(Informes::Lee_Lista(
            *db, compras ? QStringLiteral("SELECT DISTINCT Proveedor FROM Proveedores ORDER BY Proveedor")
                         : QStringLiteral("SELECT DISTINCT Nombre FROM Clientes ORDER BY Nombre")));
    // Cleared again for the same reason as the article: the first name would otherwise appear as
    // chosen.
    cmbCliente->setEditText(QString());
}

void frmHistVentas::Formatea_Grid_Historial()
{
    // The party column takes what the grid has beyond its design width.
    const int ancho = std::max(platform::pixelsToTwips(Grid->width()), kHistVentasAnchoGrid);
    Informes::Prepara_Grid(*Grid,
                           {QString(), QStringLiteral("Fecha"), QStringLiteral("Número"),
                            Corrector_Historial < 0 ? QStringLiteral("Proveedor") : QStringLiteral("Cliente"),
                            QStringLiteral("PVP"), QString()},
                           {300, 1200, 1200, ancho - 4200, 1200, 0});
    Grid->setRow(0);
    // Column 5 has no width, so making it current keeps the current cell out of sight.
    Grid->setCol(5);
}

// Only an empty text is refused; an article that is not in the list is accepted. On refusal the
// focus goes to the field to be filled in.
bool frmHistVentas::Concepto_Valido()
{
    if (!cmbConcepto->currentText().isEmpty())
        return true;
    platform::msgBox(QStringLiteral("El concepto del artículo es necesario."), platform::MsgButtons::Ok,
                     platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
    cmbConcepto->setFocus();
    return false;
}

void frmHistVentas::Busca_Historial()
{
    const QString tipo = HistVentas::Tipo_Documento(cmbDocumento->currentText(), Corrector_Historial < 0);
    // The search receives two whole numbers worked out from the date texts, not the dates
    // themselves.
    const int desde = HistVentas::Ano_Inicial(m_fechas.txtFechaIni->text());
    const int hasta = HistVentas::Ano_Final(m_fechas.txtFechaFin->text());
    // Drops the earlier rows and keeps the headings, so if the database does not open the grid
    // stays empty instead of showing another article's history.
    Grid->setRows(1);
    HistVentas::Resultado r;
    if (auto db = Basico::abreVentas())
        r = HistVentas::Busca_Historial(*db, cmbConcepto->currentText(), tipo, desde, hasta);
    // The last, empty value fills the column without width.
    for (const HistVentas::Fila& f : r.filas)
        Grid->addRow({QString(), f.Fecha, f.Numero, f.Cliente, f.PVP, QString()});
    Grid->setCol(5);
    Informes::Avisa_No_Leidos(r.No_Leidos);
}

void frmHistVentas::Imprime_Historial()
{
    // The current row is noted before the grid is printed and put back afterwards, with the
    // current cell returned to the hidden column.
    const int fila = Grid->row();
    Informes::Trabajo_Informe trabajo(windowTitle(), {true, true, false});
    trabajo.Grid(*Grid);
    Grid->setRow(fila);
    Grid->setCol(5);
    trabajo.Termina();
}

// Only sets the text; the user still has to start the search.
void frmHistVentas::Pon_Concepto(const QString& Concepto)
{
    cmbConcepto->setEditText(Concepto);
}

void frmHistVentas::Localiza_Articulo()
{
    // Passes the static receiver and not this window, which may be closed before an article is
    // chosen.
    frmLocArts::Entrar(QStringLiteral("Concepto"), 2, &g_frmHistVentasDestino(), Basico::areaPrincipal());
}

void frmHistVentas::Localiza_Parte()
{
    // The callback can run after this window has been closed and deleted. The guarded pointer is
    // then null and the choice is ignored, where a plain captured pointer would dangle.
    QPointer<frmHistVentas> yo(this);
    const auto elegido = [yo](const QString&, const QString& nombre) {
        if (!yo)
            return;
        yo->cmbCliente->setEditText(nombre);
        form_support::bringToFront(yo);
    };
    // Uses the same sign that filled the party list, so the search offers the same kind of party;
    // both searches share one callback.
    if (Corrector_Historial < 0)
        frmLocProveedores::Entrar(QStringLiteral("Proveedor"), kHistVentasMisionProveedor, Basico::areaPrincipal(), elegido);
    else
        frmLocClientes::Abre(kHistVentasMisionCliente, QStringLiteral("Nombre"), elegido, Basico::areaPrincipal());
}
