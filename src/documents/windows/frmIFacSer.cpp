/*
 * Prints a run of invoices or tickets, from one number to another within a year. Entra keeps a
 * single window and sets its kind; Imprime_Serie checks the boxes, finds which numbers exist, has
 * the document editor closed and then prints each document through it. While the window is open
 * boAbierto answers true, except for the moment when the run needs the editor closed. The results
 * are gathered and told in one message, after which the window closes.
 */
#include "documents/windows/frmIFacSer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "documents/IFacSer.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Series.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"
#include "platform/windows/progress.h"

namespace {

// The window deletes itself on closing and the QPointer then turns null, so the next Entra builds
// a new one.
QPointer<frmIFacSer> g_frmIFacSer;
// False while the run itself closes the editor it found open.
bool g_iFacSerBloquea = true;

} // namespace

frmIFacSer* frmIFacSer::Abierta()
{
    return g_frmIFacSer;
}

bool frmIFacSer::boAbierto()
{
    // Both conditions count: during the run this answers false even though the window is still
    // open.
    return g_frmIFacSer && g_iFacSerBloquea;
}

frmIFacSer* frmIFacSer::Entra(bool Tipo, QMdiArea* area)
{
    const bool nueva = !g_frmIFacSer;
    if (nueva)
        g_frmIFacSer = new frmIFacSer;
    frmIFacSer* w = g_frmIFacSer;
    w->m_modo = Tipo ? 0 : 1;
    w->setWindowTitle(Tipo ? QStringLiteral("Impresión de tickets en serie") : QStringLiteral("Impresión de facturas en serie"));
    w->Label1->setText(Tipo ? QStringLiteral("Nª Tickets") : QStringLiteral("Nª Factura"));
    // Only a new window gets the current year and the last number. One already open changes its
    // kind and captions but keeps what was typed in its boxes.
    if (nueva) {
        const int ano = platform::Clock::today().year();
        w->Text3->setText(QString::number(ano));
        w->Text2->setText(QString::number(IFacSer::Ultimo_Numero(ano, Tipo)));
        w->Text1->clear();
        form_support::showForm(w, area ? area : Basico::areaPrincipal());
    } else {
        form_support::bringToFront(w);
    }
    return w;
}

frmIFacSer::frmIFacSer(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmIFacSer"));
    auto* r = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Nos. Facturas:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    const auto caja = [this](const char* nombre) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nombre));
        return c;
    };
    Text1 = caja("Text1");
    Text2 = caja("Text2");
    Text3 = caja("Text3");
    r->addWidget(Label1, 0, 0);
    r->addWidget(Text1, 0, 1);
    r->addWidget(new QLabel(QStringLiteral("a:"), this), 0, 2);
    r->addWidget(Text2, 0, 3);
    r->addWidget(new QLabel(QStringLiteral("año:"), this), 0, 4);
    r->addWidget(Text3, 0, 5);
    auto* pie = new QHBoxLayout;
    auto* Command1 = form_support::acceptButton(this, QStringLiteral("Command1"));
    auto* Command2 = form_support::exitButton(this, QStringLiteral("Command2"));
    pie->addWidget(Command1);
    pie->addWidget(Command2);
    r->addLayout(pie, 1, 0, 1, 6);
    connect(Command1, &QPushButton::clicked, this, [this] { Imprime_Serie(); });
    connect(Command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Basico::resaltaCampos(this);
}

frmIFacSer::~frmIFacSer() = default;

void frmIFacSer::Imprime_Serie()
{
    const bool tickets = m_modo == 0;
    int mala = 0;
    // On failure mala holds the position of the box at fault: 0 is Text1, 1 is Text2 and anything
    // else Text3, which gets the focus.
    const auto numeros = Serie_Impresion::Numeros_De_Cajas({Text1->text(), Text2->text(), Text3->text()}, &mala);
    if (!numeros) {
        (mala == 0 ? Text1 : mala == 1 ? Text2 : Text3)->setFocus();
        return;
    }
    const int ano = (*numeros)[2];
    // A text here means that the range is refused; the window stays open with the focus on the
    // first number.
    if (const QString invertido = Serie_Impresion::Texto_Rango_Invertido((*numeros)[0], (*numeros)[1]); !invertido.isEmpty()) {
        platform::aviso(invertido);
        Text1->setFocus();
        return;
    }
    const QString serie = Series::Serie_Defecto();
    const Serie_Impresion::Rango rango = IFacSer::Numeros((*numeros)[0], (*numeros)[1], ano, serie, tickets);
    // Nothing to print leaves the editor as it is.
    if (rango.Existen.empty()) {
        platform::aviso(IFacSer::Aviso(rango, {}));
        form_support::closeForm(this);
        return;
    }
    // The run opens each document in the editor itself: the editor open on another document is
    // closed first (its own question); kept open, nothing is printed.
    g_iFacSerBloquea = false;
    if (!frmUniversal::Descarga()) {
        // Set back before this early return too; otherwise boAbierto would go on answering false
        // while this window stays open.
        g_iFacSerBloquea = true;
        return;
    }
    // Declared outside the block because the message is built after the print run has ended.
    Serie_Impresion::Resultado hecho;
    {
        // The job name uses the first and last numbers found, not the ones typed: if 10 to 20 was
        // asked and only 12 to 18 exist, it reads "Facturas 12 a 18".
        platform::PrintRun tanda(QStringLiteral("%1 %2 a %3")
                                     .arg(tickets ? QStringLiteral("Tickets") : QStringLiteral("Facturas"))
                                     .arg(rango.Existen.front())
                                     .arg(rango.Existen.back()));
        // A ticket printer that fails stops the run: told once at the end.
        const auto imprime = [&](int, qint32 n, QString* error) {
            Universal::Apertura a;
            a.Nombre_Form = tickets ? QStringLiteral("Ticket") : QStringLiteral("Fact");
            a.ID = n;
            a.Ano = ano;
            // Invoices and tickets both open with sign 0 here, whereas the document search opens
            // them with 1.
            a.Corrector = 0;
            a.Serie = serie;
            a.Titulo = tickets ? QStringLiteral("Tickets") : QStringLiteral("Facturas");
            return frmUniversal::Imprime_En_Serie(a, error);
        };
        {
            // The inner block removes the progress bar before the print run is ended. Its callback
            // is what lets the user cancel between documents.
            platform::ProgressBar avance(tickets ? QStringLiteral("Imprimiendo tickets...") : QStringLiteral("Imprimiendo facturas..."),
                                         this, platform::ProgressBar::Cancel::Yes);
            hecho = Serie_Impresion::Ejecuta(rango.Existen, imprime, avance.cancellableCallback());
        }
        // The file of a PDF target, told once now.
        tanda.end();
    }
    g_iFacSerBloquea = true;
    // Covers both the numbers found and the outcome of the printing; an empty text means there is
    // nothing to tell.
    const QString aviso = IFacSer::Aviso(rango, hecho);
    if (!aviso.isEmpty())
        platform::aviso(aviso);
    form_support::closeForm(this);
}
