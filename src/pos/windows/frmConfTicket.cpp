/*
 * Edits the ticket texts, fonts and printer settings of one series. Opening the window loads them
 * into m_config and the fields; the font buttons and the printer dialog then change m_config
 * directly, while the typed fields are copied into it only on accepting. Acepta saves the whole of
 * m_config under the series, so leaving in another way drops both kinds of change. Mostrar tracks
 * the open window through a shared pointer and replaces it on the next call.
 */
#include "pos/windows/frmConfTicket.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/windows/form_support.h"
#include "foundation/windows/fuentes.h"
#include "platform/messages.h"
#include "pos/windows/frmConfImpTicket.h"
#include "pos/windows/frmLogoTicket.h"

namespace {

// Turns null by itself when the window is destroyed, so Mostrar does not try to close one that is
// already gone.
QPointer<frmConfTicket> g_confTicket;

// Stored texts end their lines with CR LF, while the text boxes work with LF alone: "A\r\nB"
// becomes "A\nB" for display, and deTextoConfTicket reverses it on accepting.
QString aTextoConfTicket(const QString& crlf)
{
    QString t = crlf;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Expects bare LF, as toPlainText returns it; a CR already in front of an LF would end up doubled.
QString deTextoConfTicket(const QString& texto)
{
    QString t = texto;
    return t.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

// Pairs a button's object name with the index used in m_config.Fuentes. The numbers jump from 6 to
// 9, and the quantity and amount rows that lie between them on screen carry no font button.
const std::vector<std::pair<const char*, int>>& frmConfTicket::Botones_Fuente()
{
    // Stored font files depend on this table: keep it as it is.
    static const std::vector<std::pair<const char*, int>> tabla = {
        {"Command2", 1}, {"Command3", 2}, {"Command4", 3}, {"Command5", 4}, {"Command6", 5}, {"Command8", 6},
        {"Command11", 9}, {"Command12", 10}, {"Command13", 11}, {"Command14", 12}, {"Command15", 13},
    };
    return tabla;
}

// A window still open, even for the same series, is closed and replaced; its unsaved edits go with
// it, because only Acepta saves.
frmConfTicket* frmConfTicket::Mostrar(QMdiArea* area, const QString& Serie)
{
    if (g_confTicket)
        form_support::closeForm(g_confTicket);
    g_confTicket = new frmConfTicket(Serie);
    form_support::showForm(g_confTicket, area);
    return g_confTicket;
}

frmConfTicket::frmConfTicket(const QString& Serie, QWidget* parent)
    : QWidget(parent)
    , m_serie(Serie)
{
    setObjectName(QStringLiteral("frmConfTicket"));
    setWindowTitle(QStringLiteral("Configuración Impresión de Tickets"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* caja = new QGridLayout(this);
    QHash<int, QPushButton*> botonesFuente;
    for (const auto& [nombre, elemento] : Botones_Fuente()) {
        auto* b = new QPushButton(QStringLiteral("F"), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(QStringLiteral("Tipo de letra"));
        // A plain copy, because C++17 does not let a lambda capture a structured binding.
        const int e = elemento;
        connect(b, &QPushButton::clicked, this, [this, e] { Elige_Fuente_Elemento(e); });
        botonesFuente.insert(e, b);
    }
    int fila = 0;
    // Adds a row with label, field and, unless elemento is 0, its font button, then moves fila on.
    // A nonzero elemento must appear in Botones_Fuente, or the lookup yields a null button. Check
    // boxes are placed outside this helper and advance fila themselves, so both ways share one
    // count.
    auto anade = [&](const char* texto, QWidget* campo, int elemento) {
        auto* etiqueta = new QLabel(QString::fromUtf8(texto), this);
        etiqueta->setBuddy(campo);
        caja->addWidget(etiqueta, fila, 0);
        caja->addWidget(campo, fila, 1);
        if (elemento)
            caja->addWidget(botonesFuente.value(elemento), fila, 2);
        ++fila;
    };
    auto linea = [this](const char* nombre) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(nombre));
        return t;
    };
    auto marca = [this](const char* nombre, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QString::fromLatin1(nombre));
        return c;
    };
    txtNombre = linea("txtNombre");
    txtDatos = new QPlainTextEdit(this);
    txtDatos->setObjectName(QStringLiteral("txtDatos"));
    txtCliente = linea("txtCliente");
    chImpCli = marca("chImpCli", "Imprimir datos del cliente");
    txtResNumero = linea("txtResNumero");
    txtResFecha = linea("txtResFecha");
    chImpHora = marca("chImpHora", "Imprimir hora");
    txtResDescripcion = linea("txtResDescripcion");
    txtResCantidad = linea("txtResCantidad");
    txtResImporte = linea("txtResImporte");
    txtResTotal = linea("txtResTotal");
    txtResEntregado = linea("txtResEntregado");
    txtResDevolucion = linea("txtResDevolucion");
    txtDependiente = linea("txtDependiente");
    txtMensaje = new QPlainTextEdit(this);
    txtMensaje->setObjectName(QStringLiteral("txtMensaje"));
    chMoneda2 = marca("chMoneda2", "Mostrar Total 2ª Moneda");

    anade("Nombre Empresa:", txtNombre, 1);
    anade("Datos Empresa:", txtDatos, 2);
    anade("&Cliente por defecto:", txtCliente, 3);
    caja->addWidget(chImpCli, fila++, 1);
    anade("Reseña Número:", txtResNumero, 4);
    anade("Reseña Fecha:", txtResFecha, 5);
    caja->addWidget(chImpHora, fila++, 1);
    anade("Reseña Concepto:", txtResDescripcion, 6);
    anade("Reseña Cantidad:", txtResCantidad, 0);
    anade("Reseña Importe:", txtResImporte, 0);
    anade("Reseña Total:", txtResTotal, 9);
    anade("Reseña Entregado:", txtResEntregado, 10);
    anade("Reseña Devolución:", txtResDevolucion, 11);
    anade("Reseña 'Le atendió':", txtDependiente, 12);
    anade("Mensaje Final:", txtMensaje, 13);
    caja->addWidget(chMoneda2, fila++, 1);

    auto* frame1 = new QGroupBox(QStringLiteral("Tipo de impresión de conceptos:"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* tipos = new QHBoxLayout(frame1);
    // The common parent makes the three buttons exclusive. Their index is the stored
    // Tipo_Concepto, while the captions count from 1, so "Tipo 1" is saved as 0.
    for (int i = 0; i < 3; ++i) {
        opTipo[i] = new QRadioButton(QStringLiteral("Tipo %1").arg(i + 1), frame1);
        opTipo[i]->setObjectName(QStringLiteral("opTipo(%1)").arg(i));
        tipos->addWidget(opTipo[i]);
    }
    caja->addWidget(frame1, fila++, 0, 1, 3);

    auto* botones = new QHBoxLayout;
    auto* command1 = new QPushButton(QStringLiteral("Configurar Impresora - Cajón - Visor"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    auto* command16 = new QPushButton(QStringLiteral("Logo"), this);
    command16->setObjectName(QStringLiteral("Command16"));
    command16->setToolTip(QStringLiteral("Logotipo del ticket"));
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    for (QWidget* w : {static_cast<QWidget*>(command1), static_cast<QWidget*>(command16),
                       static_cast<QWidget*>(cmdOk), static_cast<QWidget*>(command7)})
        botones->addWidget(w);
    caja->addLayout(botones, fila++, 0, 1, 3);

    connect(command1, &QPushButton::clicked, this, [this] { Configura_Impresora(); });
    connect(command16, &QPushButton::clicked, this, [this] { frmLogoTicket::Entrar(m_serie, 1, this); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Acepta(); });
    connect(command7, &QPushButton::clicked, this, [this] { Cierra_Configuracion(); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Acepta(); });
    teclas->onRelease(Qt::Key_Escape, [this] { Cierra_Configuracion(); });

    Carga_Configuracion_Ticket();
}

// Keeps the whole loaded configuration, so values that no control here edits go back unchanged on
// saving.
void frmConfTicket::Carga_Configuracion_Ticket()
{
    m_config = ConfTicket::Carga_Configuracion_Ticket(m_serie);
    const ConfTicket::Configuracion& c = m_config;
    txtNombre->setText(c.Nombre);
    txtDatos->setPlainText(aTextoConfTicket(c.Datos));
    // The position in this array is the position in Resenas: 0 is the number, 3 the quantity, 7
    // the last text. Acepta lists the boxes in the same order, and the two must change together.
    // value(i) gives an empty text when the stored list is short.
    QLineEdit* resenas[] = {txtResNumero, txtResFecha, txtResDescripcion, txtResCantidad,
                            txtResImporte, txtResTotal, txtResEntregado, txtResDevolucion};
    for (int i = 0; i < 8; ++i)
        resenas[i]->setText(c.Resenas.value(i));
    chMoneda2->setChecked(c.Moneda2);
    txtDependiente->setText(c.Dependiente);
    txtMensaje->setPlainText(aTextoConfTicket(c.Mensaje));
    chImpHora->setChecked(c.Imprimir_Hora);
    txtCliente->setText(c.Cliente);
    chImpCli->setChecked(c.Imprimir_Cliente);
    // Keeps a stored type inside the array: -1 selects the first button and 7 the last.
    opTipo[qBound(0, c.Tipo_Concepto, 2)]->setChecked(true);
}

// Stores whatever font the chooser returns, so the chooser starts from that one next time; it is
// saved only through Acepta.
void frmConfTicket::Elige_Fuente_Elemento(int elemento)
{
    m_config.Fuentes[elemento] = Basico::Elige_Fuente(m_config.Fuentes[elemento], this);
}

// The result of exec is not needed: the dialog holds m_config.Impresora by reference and writes to
// it only when accepted. Those changes still wait for this window's own Acepta.
void frmConfTicket::Configura_Impresora()
{
    frmConfImpTicket dialogo(m_config.Impresora, this);
    dialogo.exec();
}

void frmConfTicket::Acepta()
{
    ConfTicket::Acepta_Configuracion();
    ConfTicket::Configuracion& c = m_config;
    c.Nombre = txtNombre->text();
    c.Datos = deTextoConfTicket(txtDatos->toPlainText());
    const QLineEdit* resenas[] = {txtResNumero, txtResFecha, txtResDescripcion, txtResCantidad,
                                  txtResImporte, txtResTotal, txtResEntregado, txtResDevolucion};
    // Emptied first because the loop appends; otherwise the loaded texts would stay in front and
    // hide the new ones on the next load.
    c.Resenas.clear();
    for (const QLineEdit* r : resenas)
        c.Resenas << r->text();
    c.Moneda2 = chMoneda2->isChecked();
    c.Dependiente = txtDependiente->text();
    c.Mensaje = deTextoConfTicket(txtMensaje->toPlainText());
    c.Imprimir_Hora = chImpHora->isChecked();
    c.Cliente = txtCliente->text();
    c.Imprimir_Cliente = chImpCli->isChecked();
    c.Tipo_Concepto = 0;
    for (int i = 0; i < 3; ++i)
        if (opTipo[i]->isChecked())
            c.Tipo_Concepto = i;
    if (!ConfTicket::Graba_Configuracion_Ticket(m_serie, c))
        platform::aviso(QStringLiteral("No se han podido grabar todos los ficheros de configuración del ticket."));
    // Has to stay the last statement: WA_DeleteOnClose has the closed window deleted, so members
    // must not be used afterwards.
    Cierra_Configuracion();
}

void frmConfTicket::Cierra_Configuracion()
{
    form_support::closeForm(this);
}
