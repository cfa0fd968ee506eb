/*
 * Prints a run of stored receipts from a window with three boxes: first number, last number and
 * year. Entrar opens the window, or raises the one already open. The print button calls Imprime,
 * which turns the boxes into numbers, refuses an inverted range, prints under a progress bar that
 * can be cancelled, and then closes the window.
 */
#include "cash/windows/frmIRecSer.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "cash/Recibos.h"
#include "cash/windows/impresion_recibo.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/progress.h"

namespace {

// The window deletes itself on closing; QPointer then goes back to null, so the next Entrar builds
// a new one instead of using a dead pointer.
QPointer<frmIRecSer> g_frmIRecSer;

} // namespace

frmIRecSer* frmIRecSer::Entrar(QMdiArea* area)
{
    if (g_frmIRecSer) {
        form_support::bringToFront(g_frmIRecSer);
        return g_frmIRecSer;
    }
    g_frmIRecSer = new frmIRecSer;
    form_support::showForm(g_frmIRecSer, area ? area : Basico::areaPrincipal());
    return g_frmIRecSer;
}

frmIRecSer::frmIRecSer(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmIRecSer"));
    setWindowTitle(QStringLiteral("Impresión de Recibos en Serie"));
    auto* r = new QGridLayout(this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    r->addWidget(new QLabel(QStringLiteral("Nos. Recibos:"), this), 0, 0);
    r->addWidget(Text1, 0, 1);
    r->addWidget(new QLabel(QStringLiteral("a:"), this), 0, 2);
    r->addWidget(Text2, 0, 3);
    r->addWidget(new QLabel(QStringLiteral("año:"), this), 1, 2);
    r->addWidget(Text3, 1, 3);
    auto* Command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QString(), int(QStyle::SP_FileIcon));
    Command1->setToolTip(QStringLiteral("Imprimir"));
    auto* command2 = form_support::exitButton(this, QStringLiteral("command2"));
    r->addWidget(Command1, 2, 1);
    r->addWidget(command2, 2, 3);
    // The year starts as today's and the last number comes from that same year. The first number
    // stays blank for the user to fill in.
    const int ano = platform::Clock::today().year();
    Text3->setText(QString::number(ano));
    Text2->setText(QString::number(Recibos::Ultimo_Numero(ano)));
    connect(Command1, &QPushButton::clicked, this, [this] { Imprime(); });
    connect(command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Basico::resaltaCampos(this);
}

frmIRecSer::~frmIRecSer() = default;

void frmIRecSer::Imprime()
{
    // Index of the box that failed to read: 0 is Text1, 1 is Text2, anything else Text3. The texts
    // must be passed in this same order, or the focus lands on the wrong box.
    int mala = 0;
    const auto numeros = Serie_Impresion::Numeros_De_Cajas({Text1->text(), Text2->text(), Text3->text()}, &mala);
    if (!numeros) {
        (mala == 0 ? Text1 : mala == 1 ? Text2 : Text3)->setFocus();
        return;
    }
    if (const QString invertido = Serie_Impresion::Texto_Rango_Invertido((*numeros)[0], (*numeros)[1]); !invertido.isEmpty()) {
        platform::aviso(invertido);
        Text1->setFocus();
        return;
    }
    // Declared outside the block so that the result outlives the progress bar, which is destroyed
    // at the closing brace, before a message is shown.
    Recibos::Resultado_Serie r;
    {
        platform::ProgressBar avance(QStringLiteral("Imprimiendo recibos..."), this, platform::ProgressBar::Cancel::Yes);
        r = Recibos::Imprime_Serie((*numeros)[0], (*numeros)[1], (*numeros)[2], avance.cancellableCallback());
    }
    // An empty text means there is nothing to tell. The window closes in either case; the earlier
    // returns keep it open so the boxes can be corrected.
    const QString aviso = Recibos::Aviso_Serie(r, (*numeros)[2]);
    if (!aviso.isEmpty())
        platform::aviso(aviso);
    form_support::closeForm(this);
}
