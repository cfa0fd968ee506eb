/*
 * Shows one tip at a time and keeps the reader's place between openings. The constructor loads the
 * stored settings into two namespace variables and paints the current tip. Two underlined labels
 * serve as buttons through eventFilter: one steps on, the other steps on, stores the settings and
 * closes. Closing the window in another way stores nothing, so the next opening goes back to the
 * stored tip when the settings can be read.
 */
#include "shell/windows/frmCon.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>

#include "foundation/rutas.h"
#include "foundation/windows/form_support.h"
#include "platform/files.h"
#include "platform/windows/twips.h"
#include "shell/Consejos.h"

namespace {

// Tip number and count outlive the window, as they did with the window object.
int g_consejoActual = 0;
int g_totalConsejos = 0;

// Becomes null by itself when the window is destroyed, which WA_DeleteOnClose brings about on
// closing.
QPointer<frmCon> g_ventanaConsejos;

QLabel* etiquetaBotonConsejos(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    const QString mano = Basico::Ruta_Fichero(QStringLiteral("Mano.ico"));
    const QPixmap icono(mano);
    // Both tests matter: a file can exist and still not load as a picture. In either case the
    // system's pointing hand is used instead.
    l->setCursor(platform::fileExists(mano) && !icono.isNull() ? QCursor(icono, 0, 0) : QCursor(Qt::PointingHandCursor));
    return l;
}

} // namespace

frmCon::frmCon(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCon"));
    setWindowTitle(QStringLiteral("Consejos"));
    setAttribute(Qt::WA_DeleteOnClose);
    platform::resizeTwips(this, 4845, 2655);

    auto* picture1 = new QWidget(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    // The selector names this one object, so the colour rule is not applied to the labels inside
    // it.
    picture1->setStyleSheet(QStringLiteral("#Picture1 { background-color: #FFFFC0; }"));
    picture1->setAttribute(Qt::WA_StyledBackground);
    auto* bombilla = new QLabel(picture1);
    bombilla->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    bombilla->setObjectName(QStringLiteral("Image1"));
    m_label1 = new QLabel(picture1);
    m_label1->setObjectName(QStringLiteral("Label1"));
    // Plain text keeps angle brackets in a tip as characters; the default format could take them
    // for markup.
    m_label1->setTextFormat(Qt::PlainText);
    QFont negrita = m_label1->font();
    negrita.setBold(true);
    m_label1->setFont(negrita);
    m_label2 = new QLabel(picture1);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setTextFormat(Qt::PlainText);
    m_label2->setWordWrap(true);
    m_label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* panel = new QGridLayout(picture1);
    panel->addWidget(bombilla, 0, 0, Qt::AlignTop);
    panel->addWidget(m_label1, 0, 1);
    panel->addWidget(m_label2, 1, 1);
    panel->setRowStretch(1, 1);
    panel->setColumnStretch(1, 1);

    m_check1 = new QCheckBox(QStringLiteral("No mostrar consejos al iniciar."), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_label4 = etiquetaBotonConsejos(this, QStringLiteral("Label4"), QStringLiteral("Aceptar"));
    m_label3 = etiquetaBotonConsejos(this, QStringLiteral("Label3"), QStringLiteral("Siguiente"));
    // QLabel has no clicked signal, so the window watches the mouse events of both labels.
    m_label3->installEventFilter(this);
    m_label4->installEventFilter(this);

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(picture1, 0, 0, 1, 3);
    rejilla->addWidget(m_check1, 1, 0);
    rejilla->addWidget(m_label4, 1, 1);
    rejilla->addWidget(m_label3, 1, 2);
    rejilla->setRowStretch(0, 1);

    const auto ajustes = Consejos::Lee_Ajustes();
    // With no settings to read, both variables keep their earlier values, 0 and 0 in a fresh run.
    if (ajustes) {
        g_consejoActual = ajustes->consejo;
        g_totalConsejos = ajustes->total;
    }
    // The box has the opposite sense of the stored flag: 1 leaves it clear, while another value or
    // missing settings tick it.
    m_check1->setChecked(!ajustes || ajustes->mostrar != 1);
    muestraConsejo();
}

frmCon* frmCon::Entrar(QMdiArea* area)
{
    return form_support::showSingle(g_ventanaConsejos, area);
}

void frmCon::muestraConsejo()
{
    // A tip that cannot be read blanks both labels, so the previous tip's text does not linger.
    const auto consejo = Consejos::Lee_Consejo(g_consejoActual);
    m_label1->setText(consejo ? consejo->titulo : QString());
    m_label2->setText(consejo ? consejo->texto : QString());
}

void frmCon::Siguiente()
{
    g_consejoActual = Consejos::Siguiente(g_consejoActual, g_totalConsejos);
    muestraConsejo();
}

void frmCon::Aceptar()
{
    // Steps before storing, so the next opening begins with the tip after the one on screen.
    g_consejoActual = Consejos::Siguiente(g_consejoActual, g_totalConsejos);
    // The first argument means "show at start", hence the negation of the tick.
    Consejos::Graba_Ajustes(!m_check1->isChecked(), g_consejoActual, g_totalConsejos);
    form_support::closeForm(this);
}

bool frmCon::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (objeto == m_label3) {
            Siguiente();
            return true;
        }
        if (objeto == m_label4) {
            Aceptar();
            return true;
        }
    }
    // Other events, and releases on other objects, go on to the base class.
    return QWidget::eventFilter(objeto, evento);
}
