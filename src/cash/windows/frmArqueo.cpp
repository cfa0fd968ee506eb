/*
 * Shows a modal dialog for counting the cash in the till by pieces and comparing it with an
 * expected amount. Each bill or coin has a button and a count box, kept in m_cajas under the
 * piece's value in hundredths. The boxes can be typed into, raised by their piece's button or
 * changed by the keypad, which acts on m_actual, the box last focused or chosen. Whichever way a
 * text changes, textChanged leads to Calcula_Arqueo, which adds up all the boxes again and
 * rewrites the total and the difference.
 */
#include "cash/windows/frmArqueo.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "cash/Arqueo.h"
#include "cash/Cierre2.h"
#include "foundation/impresion_ticket.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"

// Blocks until the dialog is closed. The count is not handed back to the caller: it goes away with
// the local window.
void frmArqueo::Entrar(qint64 Total, QWidget* parent)
{
    frmArqueo w(Total, parent);
    w.exec();
}

frmArqueo::frmArqueo(qint64 Total, QWidget* parent)
    : QDialog(parent)
    , m_esperado(Total)
{
    setObjectName(QStringLiteral("frmArqueo"));
    setWindowTitle(QStringLiteral("Arqueo: billetes y monedas en caja"));
    auto* r = new QGridLayout(this);
    r->addWidget(new QLabel(QStringLiteral("Arqueo: billetes y monedas en caja"), this), 0, 0, 1, 6);
    // Bills are named and labelled in whole units, coins by their value in hundredths: a bill of
    // 500 gives "txtBill(5)" with the label 5, a coin of 50 gives "txtMon(50)" labelled through v
    // / 100.0. The key in m_cajas stays the undivided value in both cases.
    const auto columna = [&](const std::vector<int>& valores, const char* caja, const char* foto, int col, bool billete) {
        int fila = 1;
        for (int v : valores) {
            const int indice = billete ? v / 100 : v;
            auto* b = new QPushButton(billete ? QString::number(v / 100) : Basico::Importe_SQL(v / 100.0), this);
            b->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(foto)).arg(indice));
            auto* e = new QLineEdit(QStringLiteral("0"), this);
            e->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(caja)).arg(indice));
            e->installEventFilter(this);
            m_cajas[v] = e;
            r->addWidget(b, fila, col);
            r->addWidget(e, fila, col + 1);
            connect(e, &QLineEdit::textChanged, this, [this] { Calcula_Arqueo(); });
            connect(b, &QPushButton::clicked, this, [this, e] {
                m_actual = e;
                Suma(e, 1);
            });
            ++fila;
        }
    };
    columna(Arqueo::Billetes(), "txtBill", "pctBill", 0, true);
    columna(Arqueo::Monedas(), "txtMon", "pctMon", 2, false);
    auto* teclado = new QGridLayout;
    const struct {
        int indice;
        const char* texto;
        int fila, col;
    } teclas[] = {{7, "7", 0, 0}, {8, "8", 0, 1}, {9, "9", 0, 2}, {4, "4", 1, 0}, {5, "5", 1, 1}, {6, "6", 1, 2},
                  {1, "1", 2, 0}, {2, "2", 2, 1}, {3, "3", 2, 2}, {0, "0", 3, 0}, {11, "C", 3, 2}, {12, "+", 4, 0},
                  {13, "-", 4, 1}};
    for (const auto& t : teclas) {
        auto* b = new QPushButton(QString::fromLatin1(t.texto), this);
        b->setObjectName(QStringLiteral("cmdNumero(%1)").arg(t.indice));
        // Without focus of their own, the keys leave it in the count box, so pressing one does not
        // set off the FocusOut check halfway through a number.
        b->setFocusPolicy(Qt::NoFocus);
        teclado->addWidget(b, t.fila, t.col, 1, t.indice == 0 ? 2 : 1);
        connect(b, &QPushButton::clicked, this, [this, i = t.indice] { Tecla(i); });
    }
    r->addLayout(teclado, 1, 4, 8, 2);
    const auto total = [&](const char* texto, QLabel*& l, const char* nombre, int fila) {
        r->addWidget(new QLabel(QString::fromUtf8(texto), this), fila, 4);
        l = new QLabel(this);
        l->setObjectName(QLatin1String(nombre));
        r->addWidget(l, fila, 5);
    };
    total("Total en caja:", lblCaja, "lblCaja", 9);
    total("Debería haber:", lblTotal, "lblTotal", 10);
    total("Descuadre:", lblDescuadre, "lblDescuadre", 11);
    lblTotal->setText(Cierre2::Texto_Importe_Articulo(m_esperado) + u' ');
    auto* command10 = Basico::botonImagen(this, QStringLiteral("command10"), QStringLiteral("Abrir cajón"), int(QStyle::SP_DriveHDIcon));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    auto* pie = new QHBoxLayout;
    pie->addWidget(command10);
    pie->addStretch();
    pie->addWidget(command7);
    r->addLayout(pie, 12, 0, 1, 6);
    connect(command10, &QPushButton::clicked, this, [this] {
        QString error;
        // A failure that brings no text is passed over silently.
        if (!Basico::Abre_Cajon_Ticket(&error) && !error.isEmpty())
            platform::msgBox(error, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        if (m_actual)
            m_actual->setFocus();
    });
    connect(command7, &QPushButton::clicked, this, &QDialog::reject);
    // The keypad needs a target before any box is focused. A piece of value 100 must exist in one
    // of the two lists, since operator[] would otherwise add a null box that Calcula_Arqueo then
    // reads.
    m_actual = m_cajas[100];
    Calcula_Arqueo();
}

frmArqueo::~frmArqueo() = default;

// Follows the focus to keep m_actual current and checks a count only when its box is left, so
// half-typed text raises no message. Events are always passed on to QDialog.
bool frmArqueo::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    if (caja && evento->type() == QEvent::FocusIn)
        m_actual = caja;
    if (caja && evento->type() == QEvent::FocusOut) {
        const auto n = Arqueo::Cuenta(caja->text());
        if (!n) {
            // The box only knows its text, so the piece to name in the message is found by
            // searching the map for the widget. The bad text stays for the user to correct.
            for (const auto& [valor, c] : m_cajas)
                if (c == caja)
                    platform::aviso(Basico::Texto_Cantidad_No_Valida(Arqueo::Nombre_Pieza(valor), Arqueo::Cuenta_Maxima));
        } else if (*n == 0) {
            caja->setText(QStringLiteral("0"));
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Text that is no valid count is taken as 0, so adding 1 to it gives 1. The clamp keeps "-" on 0
// at 0 and "+" from passing Cuenta_Maxima.
void frmArqueo::Suma(QLineEdit* caja, double cuanto)
{
    const qint64 n = Arqueo::Cuenta(caja->text()).value_or(0) + qint64(cuanto);
    caja->setText(QString::number(std::clamp<qint64>(n, 0, Arqueo::Cuenta_Maxima)));
    caja->setFocus();
}

void frmArqueo::Tecla(int indice)
{
    if (!m_actual)
        return;
    if (indice <= 9) {
        // A zero is removed before the digit is appended, so 7 on "0" gives "7" and not "07".
        // Unreadable text yields -1 here and is kept, with the digit added after it.
        if (Arqueo::Cuenta(m_actual->text()).value_or(-1) == 0)
            m_actual->clear();
        m_actual->setText(m_actual->text() + QString::number(indice));
    } else if (indice == 11) {
        m_actual->setText(QStringLiteral("0"));
    } else {
        Suma(m_actual, indice == 12 ? 1 : -1);
    }
    m_actual->setFocus();
}

// Leaves at once while a calculation is running or before lblDescuadre, the last total label
// created, is there. Every exit after m_ocupado is set must reset it, or the totals would stop
// updating.
void frmArqueo::Calcula_Arqueo()
{
    if (m_ocupado || !lblDescuadre)
        return;
    m_ocupado = true;
    std::vector<Arqueo::Pieza> piezas;
    for (const auto& [valor, caja] : m_cajas)
        piezas.push_back({valor, caja->text()});
    const auto contado = Arqueo::Total_Arqueo(piezas);
    if (!contado) {   // a box holds no count: told when it is left
        lblCaja->clear();
        lblDescuadre->clear();
        m_ocupado = false;
        return;
    }
    const qint64 total = *contado;
    lblCaja->setText(Cierre2::Texto_Importe_Articulo(total) + u' ');
    // Negative means less cash than expected: 14850 counted against 15000 gives -150, in red. An
    // exact match or a surplus is shown in blue.
    const qint64 descuadre = total - m_esperado;
    lblDescuadre->setText(Cierre2::Texto_Importe_Articulo(descuadre) + u' ');
    lblDescuadre->setStyleSheet(descuadre < 0 ? QStringLiteral("color: rgb(255, 0, 0);") : QStringLiteral("color: rgb(0, 0, 255);"));
    m_ocupado = false;
}
