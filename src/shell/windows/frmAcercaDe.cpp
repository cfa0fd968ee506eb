/*
 * Builds the modal about box: product name, contact lines and a link label that opens the maker's
 * web page. Entrar creates the dialog on the stack, centres it and runs it until accept() or
 * reject() ends it. The constructor registers the dialog as event filter of the link label, so a
 * click on it arrives in eventFilter rather than through a signal. The address shown and the page
 * opened both come from Pagina_Web, which keeps them the same.
 */
#include "shell/windows/frmAcercaDe.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "foundation/fabricante.h"
#include "foundation/rutas.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/files.h"
#include "shell/windows/escritorio.h"

namespace {

QLabel* etiquetaAcercaDe(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    // Plain text keeps Qt from guessing at markup, so a text holding "<" or "&lt;" is shown as
    // written.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The hand over the link: "Mano.ico" of the data folder, else the desktop's pointing hand.
QCursor cursorManoAcercaDe()
{
    const QString mano = Basico::Ruta_Fichero(QStringLiteral("Mano.ico"));
    const QPixmap icono(mano);
    // A file that exists but does not decode leaves a null pixmap, so both tests must pass before
    // the custom cursor is used. Its hot spot is the top left corner.
    if (platform::fileExists(mano) && !icono.isNull())
        return QCursor(icono, 0, 0);
    return QCursor(Qt::PointingHandCursor);
}

} // namespace

frmAcercaDe::frmAcercaDe(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAcercaDe"));
    setWindowTitle(QStringLiteral("Acerca de"));

    auto* picture1 = new QLabel(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setPixmap(Principal::Icono_Vendaro().pixmap(64, 64));
    auto* picture2 = new QLabel(this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setPixmap(Principal::Icono_Vendaro().pixmap(32, 32));

    auto* label1 = etiquetaAcercaDe(this, QStringLiteral("Label1"), QStringLiteral("Vendaro 1.0"));
    QFont grande = label1->font();
    // The title grows relative to the inherited font: a 9 point default gives 15 points.
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    label1->setFont(grande);
    auto* label4 = etiquetaAcercaDe(this, QStringLiteral("Label4"),
                                    QStringLiteral("Gestión comercial y punto de venta para el pequeño comercio"));
    auto* label3 = etiquetaAcercaDe(this, QStringLiteral("Label3"),
                                    QStringLiteral("Adaptamos y configuramos el programa a las necesidades de su negocio."));
    auto* label6 = etiquetaAcercaDe(this, QStringLiteral("Label6"), QStringLiteral("Tfno.: 900 000 000"));
    auto* label2 = etiquetaAcercaDe(this, QStringLiteral("Label2"), QStringLiteral("soporte@vendaro.example"));
    auto* label7 = etiquetaAcercaDe(this, QStringLiteral("Label7"), Pagina_Web());
    QFont enlace = label7->font();
    enlace.setUnderline(true);
    label7->setFont(enlace);
    label7->setStyleSheet(QStringLiteral("color: #0000FF;"));
    label7->setCursor(cursorManoAcercaDe());
    // A QLabel has no clicked signal, so its mouse events are caught here.
    label7->installEventFilter(this);

    auto* cmdOk = new QToolButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setText(QStringLiteral("OK"));
    cmdOk->setAutoRaise(true);
    connect(cmdOk, &QToolButton::clicked, this, &QDialog::accept);

    auto* rejilla = new QGridLayout(this);
    // The icon spans rows 0 to 2, beside the title and the two lines under it.
    rejilla->addWidget(picture1, 0, 0, 3, 1, Qt::AlignTop);
    rejilla->addWidget(label1, 0, 1);
    rejilla->addWidget(label4, 1, 1);
    rejilla->addWidget(label3, 2, 1);
    rejilla->addWidget(label6, 3, 1);
    rejilla->addWidget(label2, 4, 1);
    rejilla->addWidget(label7, 5, 1);
    rejilla->addWidget(picture2, 6, 0);
    rejilla->addWidget(cmdOk, 6, 1, Qt::AlignRight);
    // The layout fixes the dialog at its size hint, so the user cannot resize it and longer texts
    // enlarge it.
    rejilla->setSizeConstraint(QLayout::SetFixedSize);

    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_Return, [this] { accept(); });
    teclas->onPress(Qt::Key_Enter, [this] { accept(); });
    teclas->onRelease(Qt::Key_F6, [this] { accept(); });
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
}

bool frmAcercaDe::eventFilter(QObject* objeto, QEvent* evento)
{
    // The label is recognised by its object name, so renaming "Label7" in the constructor would
    // silently disable the link.
    if (objeto->objectName() == QLatin1String("Label7") && evento->type() == QEvent::MouseButtonRelease) {
        Basico::Abre_Pagina(Pagina_Web());
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

QString frmAcercaDe::Pagina_Web()
{
    return Basico::Direccion_Web();
}

void frmAcercaDe::Entrar(QWidget* parent)
{
    // Without a caller's window the main window becomes the parent.
    frmAcercaDe ventana(parent ? parent : Basico::ventanaPrincipal());
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
}
