/*
 * Edits the loyalty settings in one window: they are read into the widgets, changed there and
 * written back together. Entrar keeps a single window and reads the settings on each call, and
 * Regla_Fidelizacion shows or hides the widgets held in m_ajustes to follow chtrabajar. Only
 * Graba_Y_Sale, reached from cmdOk or F6, writes; Escape and Command7 close and leave the stored
 * settings alone.
 */
#include "masters/windows/frmFidelizacion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Fidelizacion.h"

namespace {
// Turns null by itself when the window is destroyed, which WA_DeleteOnClose brings about on
// closing; the next Entrar then builds a new one.
QPointer<frmFidelizacion> g_fidelizacion;
}

frmFidelizacion* frmFidelizacion::Entrar(QMdiArea* area)
{
    // Noted before the pointer is filled, because only a new window has to be shown. The reading
    // below runs in both cases and replaces whatever was typed in an open window.
    const bool nueva = !g_fidelizacion;
    if (nueva)
        g_fidelizacion = new frmFidelizacion;
    g_fidelizacion->Lee_Fidelizacion();
    if (nueva)
        form_support::showForm(g_fidelizacion, area ? area : Basico::areaPrincipal());
    form_support::bringToFront(g_fidelizacion);
    return g_fidelizacion;
}

frmFidelizacion* frmFidelizacion::Abierta()
{
    return g_fidelizacion;
}

frmFidelizacion::frmFidelizacion(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmFidelizacion"));
    setWindowTitle(QStringLiteral("Fidelización"));
    auto* r = new QGridLayout(this);
    chtrabajar = new QCheckBox(QStringLiteral("Trabajar con Fidelización"), this);
    chtrabajar->setObjectName(QStringLiteral("chtrabajar"));
    r->addWidget(chtrabajar, 0, 0, 1, 3);
    // Builds label, box and note at grid row i + 1, as row 0 holds chtrabajar: i = 1 lands in row
    // 2. The box is handed out through the reference to its member, and the three widgets are
    // returned so they can be hidden together.
    auto fila = [this, r](int i, const QString& texto, QLineEdit*& caja, const char* nombre, const QString& nota,
                          const char* nombreNota) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QStringLiteral("lblLabels(%1)").arg(i));
        caja = new QLineEdit(this);
        caja->setObjectName(QLatin1String(nombre));
        auto* n = new QLabel(nota, this);
        n->setObjectName(QLatin1String(nombreNota));
        r->addWidget(l, i + 1, 0);
        r->addWidget(caja, i + 1, 1);
        r->addWidget(n, i + 1, 2);
        return std::array<QWidget*, 3>{l, caja, n};
    };
    const auto descuento = fila(0, QStringLiteral("Descuento:"), txtdescuento, "txtdescuento",
                                QStringLiteral("% aplicado sobre el ticket a descontar en futuras compras."), "Label1");
    txtdescuento->setMaxLength(20);
    const auto caducidad = fila(1, QStringLiteral("Días caducidad:"), txtmescaducidad, "txtmescaducidad",
                                QStringLiteral("Días de validez del ticket descuento."), "Label2");
    // These three are not in m_ajustes, so they stay hidden whatever chtrabajar says; the text of
    // the box is still loaded, cleared and saved.
    for (QWidget* w : caducidad)
        w->setVisible(false);
    chimprimir = new QCheckBox(QStringLiteral("Imprimir puntos tras cada compra "), this);
    chimprimir->setObjectName(QStringLiteral("chimprimir"));
    r->addWidget(chimprimir, 3, 0, 1, 3);
    m_ajustes[0] = descuento[0];
    m_ajustes[1] = descuento[1];
    m_ajustes[2] = descuento[2];
    m_ajustes[3] = chimprimir;
    for (QWidget* w : m_ajustes)
        w->setVisible(false);
    auto* pie = new QHBoxLayout;
    auto* command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Limpiar"),
                                         int(QStyle::SP_DialogResetButton));
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    for (QPushButton* b : {command6, cmdOk, command7})
        pie->addWidget(b);
    r->addLayout(pie, 4, 0, 1, 3);
    connect(chtrabajar, &QCheckBox::toggled, this, [this] { Regla_Fidelizacion(); });
    connect(command6, &QPushButton::clicked, this, [this] {
        txtdescuento->clear();
        txtmescaducidad->clear();
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Graba_Y_Sale(); });
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_F6, [this] { Graba_Y_Sale(); });
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Basico::resaltaCampos(this, false);
}

frmFidelizacion::~frmFidelizacion() = default;

void frmFidelizacion::Regla_Fidelizacion()
{
    // Hiding does not empty the boxes: text typed before unticking chtrabajar is still there, and
    // is still what gets saved.
    for (QWidget* w : m_ajustes)
        w->setVisible(chtrabajar->isChecked());
}

void frmFidelizacion::Lee_Fidelizacion()
{
    const auto a = Fidelizacion::Lee_Fidelizacion();
    txtdescuento->setText(a.descuento);
    txtmescaducidad->setText(a.caducidad);
    chimprimir->setChecked(a.imprimir);
    chtrabajar->setChecked(a.activa);
    // toggled fires only when the tick changes, so the rule is applied by hand for a value equal
    // to the one already shown.
    Regla_Fidelizacion();
    if (!a.activa) {
        txtdescuento->clear();
        txtmescaducidad->clear();
        chimprimir->setChecked(false);
    }
}

void frmFidelizacion::Graba_Y_Sale()
{
    // The two flags sit side by side, printing first and active second; swapped, they would still
    // compile.
    Fidelizacion::Graba_Fidelizacion(
        {txtdescuento->text(), txtmescaducidad->text(), chimprimir->isChecked(), chtrabajar->isChecked()});
    form_support::closeForm(this);
}
