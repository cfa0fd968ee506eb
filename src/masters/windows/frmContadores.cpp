/*
 * Fills one window with the counters of a series and writes them back. The table kCajas drives the
 * layout: Construye() makes a label and a box per entry and files the box in m_cajas under its
 * counter code, which is how the other methods find it. The constructor builds the boxes first,
 * then fills the series combo, then reads the values. From there a change of series or a return to
 * the window reads again, while F6, the accept button or Enter in the movements box saves and
 * closes.
 */
#include "masters/windows/frmContadores.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ConfGral_ajustes.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "masters/Contadores.h"
#include "masters/windows/ventanas_series.h"

namespace {

// The one open window. The pointer goes back to null by itself when the window is destroyed on
// closing.
QPointer<frmContadores> g_frmContadores;

// Each counter: its code, box, label and frame ("" outside the frames).
struct Caja_Contador {
    // Key of the box in m_cajas and the name the counter service is asked with. The two order
    // lists below must use the same spelling, because looking up an unknown code in m_cajas would
    // insert a null box.
    const char* codigo;
    const char* caja;
    const char* etiqueta;
    const char* nombreEtiqueta;
    // Frame title, shown as it is. It also picks the column: a title that starts with "Documentos"
    // goes to the left, another one to the right.
    const char* marco;
};

// The entries are laid out in this order within their frame, and a frame is created when its first
// entry comes up. A new counter needs an entry here and its code in both order lists, or it would
// have a box that is neither filled nor saved.
const Caja_Contador kCajas[] = {
    {"Ticket", "txtNumTicket", "&Tickets:", "Label1", "Documentos de venta"},
    {"Fact", "txtNumFact", "&Facturas:", "Label2", "Documentos de venta"},
    {"Alb", "txtNumAlb", "&Albaranes:", "Label3", "Documentos de venta"},
    {"Pres", "txtNumPres", "&Presupuestos:", "Label4", "Documentos de venta"},
    {"Vales", "txtNumVales", "&Vales:", "Label5", "Documentos de venta"},
    {"Recibos", "txtNumRecs", "&Recibos:", "Label6", "Documentos de venta"},
    {"Reps", "txtNumRep", "&Reparaciones:", "Label7", ""},
    {"Ped", "txtNumPeds", "&Pedidos:", "Label10", "Documentos de compra"},
    {"ACompra", "txtNumACompra", "&Albaranes:", "Label11", "Documentos de compra"},
    {"Compras", "txtNumCompras", "&Facturas:", "Label12", "Documentos de compra"},
    {"Arts", "txtNumArts", "&Artículos:", "Label13", "Otros:"},
    {"Clientes", "txtNumClis", "&Clientes:", "Label15", "Otros:"},
    {"Proveedores", "txtNumProvs", "&Proveedores:", "Label16", "Otros:"},
    {"Movs", "txtNumMovs", "&Movimientos:", "Label14", "Otros:"},
    {"CierreCont", "txtCierreCont", "C&ierre:", "Label17", "Otros:"},
    {"TraspasoSal", "txtTraspasoS", "De &salida:", "Label18", "Traspasos"},
    {"TraspasoEnt", "txtTraspasoE", "De &entrada:", "Label19", "Traspasos"},
};

// Order of showing and of saving.
const char* const kOrdenMuestra[] = {"Fact", "Alb", "Reps", "Pres", "Compras", "Recibos", "Ticket", "Vales", "Movs",
                                     "Ped", "ACompra", "Arts", "Clientes", "Proveedores", "CierreCont",
                                     "TraspasoSal", "TraspasoEnt"};
// Holds the same seventeen codes as kOrdenMuestra; only the place of "Ticket" differs.
const char* const kOrdenGraba[] = {"Fact", "Ticket", "Alb", "Reps", "Pres", "Compras", "Recibos", "Vales", "Movs",
                                   "Ped", "ACompra", "Arts", "Clientes", "Proveedores", "CierreCont",
                                   "TraspasoSal", "TraspasoEnt"};

} // namespace

frmContadores* frmContadores::Mostrar(QMdiArea* area)
{
    return form_support::showSingle(g_frmContadores, area);
}

frmContadores::frmContadores(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmContadores"));
    setWindowTitle(QStringLiteral("Contadores"));
    Construye();

    // Hiding leaves the box in m_cajas, so it is still filled when showing and still read when
    // saving. The labels are looked up by object name, which is why Construye() must have run
    // before.
    if (!ConfGral::Usa_Codigo_Cliente()) {
        findChild<QLabel*>(QStringLiteral("Label15"))->hide();
        m_cajas["Clientes"]->hide();
    }
    if (!ConfGral::Usa_Codigo_Proveedor()) {
        findChild<QLabel*>(QStringLiteral("Label16"))->hide();
        m_cajas["Proveedores"]->hide();
    }
    // The combo needs its series before the first reading, since the counters are asked for with
    // its current text.
    Rellena_Series();
    Muestra_Contadores();

    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_F6, [this] { Graba_Contadores(); });
    m_teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Basico::resaltaCampos(this, false, Basico::Campos::CajasDeTexto);
}

frmContadores::~frmContadores() = default;

void frmContadores::Construye()
{
    auto* rejilla = new QGridLayout(this);
    m_series = masters::Crea_Combo_Series(this, rejilla);
    cmbSerie = m_series.cmbSerie;
    // The combo also reports a change while it is being filled; m_cargando keeps those from
    // reading counters for a half-filled list.
    connect(cmbSerie, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_cargando)
            Muestra_Contadores();
    });

    // Two columns, so that the window stays well within a 1024 x 768 screen: the documents on the
    // left, the rest on the right, the counters outside the frames below them.
    auto* columnas = new QHBoxLayout;
    QVBoxLayout* columna[] = {new QVBoxLayout, new QVBoxLayout};
    for (QVBoxLayout* c : columna)
        columnas->addLayout(c, 1);
    rejilla->addLayout(columnas, 1, 0, 1, 2);
    std::map<QString, QGridLayout*> marcos;
    // Takes the counters with an empty frame title. It is added to the right column only after the
    // loop, so it ends up under the frames there.
    QGridLayout* sueltas = new QGridLayout;
    // Row 0 is left to the series combo and row 1 holds the columns, so the note takes row 2 and
    // the buttons row 3.
    int filaMarco = 2;
    for (const Caja_Contador& c : kCajas) {
        const QString marco = QString::fromUtf8(c.marco);
        QGridLayout* destino = sueltas;
        if (!marco.isEmpty()) {
            // The first counter of a frame creates it; later ones with the same title join its
            // layout. "Alb" finds the frame that "Ticket" made, for instance.
            if (!marcos.count(marco)) {
                auto* grupo = new QGroupBox(marco, this);
                marcos[marco] = new QGridLayout(grupo);
                columna[marco.startsWith(QLatin1String("Documentos")) ? 0 : 1]->addWidget(grupo);
            }
            destino = marcos[marco];
        }
        auto* etiqueta = new QLabel(QString::fromUtf8(c.etiqueta), this);
        etiqueta->setObjectName(QLatin1String(c.nombreEtiqueta));
        auto* caja = new QLineEdit(this);
        caja->setObjectName(QLatin1String(c.caja));
        etiqueta->setBuddy(caja);
        // Read before the label is added, so that label and box share one new row.
        const int fila = destino->rowCount();
        destino->addWidget(etiqueta, fila, 0);
        destino->addWidget(caja, fila, 1);
        m_cajas[QLatin1String(c.codigo)] = caja;
        connect(caja, &QLineEdit::returnPressed, this, [this, caja] { Enter_En(caja); });
    }
    columna[1]->addLayout(sueltas);
    // The stretch at the foot takes up the spare height, so the shorter column keeps its frames at
    // the top.
    for (QVBoxLayout* c : columna)
        c->addStretch(1);

    auto* label9 = new QLabel(QStringLiteral("Introduzca el número anterior al que desea que aparezca en el formulario."), this);
    label9->setObjectName(QStringLiteral("Label9"));
    label9->setWordWrap(true);
    rejilla->addWidget(label9, filaMarco++, 0, 1, 2);

    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    rejilla->addWidget(cmdOk, filaMarco, 0);
    rejilla->addWidget(command7, filaMarco, 1);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Graba_Contadores(); });
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
}

void frmContadores::Rellena_Series()
{
    // Holds back the combo's change handler during the filling; whoever calls this must then show
    // the counters.
    m_cargando = true;
    masters::Rellena_Combo_Series(cmbSerie);
    m_cargando = false;
    masters::Oculta_Si_Una(m_series);
}

// Five counters are common to all series and are asked for with an empty one. With series "B"
// chosen, "Fact" goes with "B" and "Arts" with an empty text. Reading and saving both pass through
// here, so a counter is written under the series it was read from.
QString frmContadores::Serie_De(const QString& codigo, const QString& serie)
{
    static const QStringList sinSerie = {"Recibos", "Arts", "Clientes", "Proveedores", "CierreCont"};
    return sinSerie.contains(codigo) ? QString() : serie;
}

// Asks for all the counters in one call and matches the answers by position: valores[i] belongs to
// pedidos[i]. Whatever was typed in the boxes is replaced, and setText() clears their modified
// mark, which event() relies on to tell typed values from read ones.
void frmContadores::Muestra_Contadores()
{
    const QString serie = cmbSerie->currentText();
    std::vector<std::pair<QString, QString>> pedidos;
    for (const char* c : kOrdenMuestra) {
        const QString codigo = QLatin1String(c);
        pedidos.emplace_back(codigo, Serie_De(codigo, serie));
    }
    const std::vector<qint32> valores = Contadores::Devuelve_Ultimos(pedidos);
    for (size_t i = 0; i < pedidos.size(); ++i)
        m_cajas[pedidos[i].first]->setText(QString::number(valores[i]));
}

void frmContadores::Graba_Contadores()
{
    // One unit of work: every counter typed is stored, or none.
    const QString serie = cmbSerie->currentText();
    std::vector<Contadores::Valor_Contador> valores;
    for (const char* c : kOrdenGraba) {
        const QString codigo = QLatin1String(c);
        // A box whose text yields no value is left out of the list, so its counter is not part of
        // the update.
        if (const auto valor = Contadores::Valor_Tecleado(m_cajas[codigo]->text()))
            valores.push_back({codigo, Serie_De(codigo, serie), *valor});
    }
    Contadores::Actualiza_Contadores(valores);
    form_support::closeForm(this);
}

// Moves the focus along a fixed chain that does not follow the layout: "Pres", "Reps", "Alb",
// "Ticket", "Fact", "Compras", "Recibos", "Vales", "Movs". Enter in a box outside the chain, such
// as "Arts", does nothing.
void frmContadores::Enter_En(QLineEdit* caja)
{
    const auto siguiente = [this](const char* codigo) { return m_cajas[QLatin1String(codigo)]; };
    // Takes the first box unless it is hidden, then the second. isVisibleTo() looks at the box's
    // own state within the window, so the answer holds even while the window itself is not on
    // screen.
    const auto visibleO = [&](const char* uno, const char* otro) {
        return siguiente(uno)->isVisibleTo(this) ? siguiente(uno) : siguiente(otro);
    };
    const std::pair<const char*, std::function<QLineEdit*()>> cadena[] = {
        {"Pres", [&] { return visibleO("Reps", "Alb"); }},
        {"Reps", [&] { return siguiente("Alb"); }},
        {"Alb", [&] { return visibleO("Ticket", "Fact"); }},
        {"Ticket", [&] { return siguiente("Fact"); }},
        {"Fact", [&] { return siguiente("Compras"); }},
        {"Compras", [&] { return siguiente("Recibos"); }},
        {"Recibos", [&] { return siguiente("Vales"); }},
        {"Vales", [&] { return siguiente("Movs"); }},
    };
    // End of the chain: Enter here saves everything and closes the window.
    if (caja == siguiente("Movs")) {
        Graba_Contadores();
        return;
    }
    for (const auto& [codigo, destino] : cadena) {
        if (caja == siguiente(codigo)) {
            destino()->setFocus();
            return;
        }
    }
}

bool frmContadores::event(QEvent* e)
{
    // Coming back to the window shows the stored counters again, unless a box holds a value
    // typed and not yet saved.
    if (e->type() == QEvent::WindowActivate) {
        // isModified() turns true only through typing, not through setText(), so one edited box is
        // enough to keep all of them as they are.
        bool tecleado = false;
        for (const auto& [codigo, caja] : m_cajas)
            tecleado = tecleado || caja->isModified();
        if (!tecleado)
            Muestra_Contadores();
    }
    return QWidget::event(e);
}
