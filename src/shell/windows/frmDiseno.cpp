/*
 * Lets the user choose between two menu styles and keeps the choice in the static iDiseno, where 1
 * is the first option and other values are the second. muestraDiseno loads the stored style, shows
 * the window and returns how it was closed; acepta writes the choice back to iDiseno and to
 * storage. Elige_Diseno reports the style to use, while Cambia_Diseno compares it with the running
 * one and tells the user about a change.
 */
#include "shell/windows/frmDiseno.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"
#include "platform/windows/twips.h"
#include "shell/Diseno.h"
#include "shell/windows/imagenes_menu.h"

namespace {

QLabel* imagen(QWidget* padre, bool botones, int left, int top)
{
    auto* label = new QLabel(padre);
    platform::setGeometryTwips(label, left, top, 5955, 2820);
    // The picture is stretched to fill the fixed box whatever its own size, so its proportions can
    // change.
    label->setScaledContents(true);
    Principal::Pon_Imagen(label, botones ? QStringLiteral("diseno_botones") : QStringLiteral("diseno_clasico"),
                          botones ? QStringLiteral("Nuevo diseño de menús") : QStringLiteral("Diseño clásico"));
    return label;
}

} // namespace

frmDiseno::frmDiseno(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDiseno"));
    setWindowTitle(QStringLiteral("Tipo de menús"));
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(192, 192, 255); }"));
    QFont letra(QStringLiteral("Tahoma"), 9);
    letra.setBold(true);
    setFont(letra);
    platform::resizeTwips(this, 7530, 8340);
    setFixedSize(size());

    auto* banner = form_support::named<QLabel>(this, QStringLiteral("Label1"),
                                               QStringLiteral("SELECCIONE EL TIPO DE MENÚS QUE DESEA UTILIZAR:"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral("background-color: rgb(128, 128, 255); color: white;"));
    platform::setGeometryTwips(banner, 120, 120, 7300, 300);
    m_option0 = form_support::named<QRadioButton>(this, QStringLiteral("Option1(0)"), QStringLiteral("Nuevo diseño de menús:"));
    platform::setGeometryTwips(m_option0, 480, 720, 4335, 255);
    imagen(this, true, 960, 1080);
    m_option1 = form_support::named<QRadioButton>(this, QStringLiteral("Option1(1)"), QStringLiteral("Diseño clásico:"));
    platform::setGeometryTwips(m_option1, 480, 4200, 4335, 255);
    // Positions are fixed twips: the first picture ends at 1080 + 2820 = 3900, above the option at
    // 4200, and this one at 4560 + 2820 = 7380, above the rule at 7545.
    imagen(this, false, 960, 4560);
    auto* regla = new QFrame(this);
    regla->setFrameShape(QFrame::HLine);
    platform::setGeometryTwips(regla, 120, 7545, 7320, 30);
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    platform::setGeometryTwips(cmdOk, 4080, 7680, 1590, 510);
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    platform::setGeometryTwips(command7, 5745, 7680, 1590, 510);

    (iDiseno == 1 ? m_option0 : m_option1)->setChecked(true);
    connect(cmdOk, &QPushButton::clicked, this, &frmDiseno::acepta);
    connect(command7, &QPushButton::clicked, this, &QDialog::reject);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { acepta(); });
    teclas->onRelease(Qt::Key_Return, [this] { acepta(); });
    // Qt tells the keypad's Enter from the main Return key, so each needs its own entry.
    teclas->onRelease(Qt::Key_Enter, [this] { acepta(); });
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
}

// A file that cannot be written leaves the old choice for the next start; this start follows
// iDiseno.
void frmDiseno::acepta()
{
    // Only 1 or 0 leaves here: a stored 5 selects the second option when shown, and accepting it
    // stores 0.
    iDiseno = m_option0->isChecked() ? 1 : 0;
    Diseno::Graba_Diseno(iDiseno);
    // Ends exec with Accepted, the result that Cambia_Diseno tests.
    accept();
}

namespace {

int muestraDiseno()
{
    // Must come before the window is built, because the constructor selects the option from
    // iDiseno. Nothing stored counts as 1. The assignment stands even when the user then leaves
    // without accepting.
    frmDiseno::iDiseno = Diseno::Lee_Diseno().value_or(1);
    frmDiseno ventana(Basico::ventanaPrincipal());
    Basico::Centra_Formulario(&ventana);
    return ventana.exec();
}

} // namespace

bool frmDiseno::Elige_Diseno()
{
    // The way the window was closed does not matter here: without accepting, iDiseno holds the
    // stored style, or 1.
    muestraDiseno();
    return iDiseno == 1;
}

void frmDiseno::Cambia_Diseno(bool moderno, int anchoPantallaTwips)
{
    // The window must run first, since it sets the iDiseno compared on the right. With moderno
    // true, accepting 1 returns silently, while accepting 0 makes the comparison false and goes on
    // to the message.
    if (muestraDiseno() != QDialog::Accepted || (iDiseno == 1) == moderno)
        return;
    platform::msgBox(Diseno::Aviso_Cambio_Diseno(iDiseno == 1, anchoPantallaTwips), platform::MsgButtons::Ok,
                     platform::MsgIcon::Information, QStringLiteral("Atención"));
}
