/*
 * Lists the lines that make up one customer's balance, with the total below, in a single reusable
 * window. Entrar stores the customer, sets up the grid and runs Calcula_Saldo, which takes its
 * figures from Clientes::Calcula_Saldo and reports what could not be read or did not agree.
 * Calling Entrar again points the open window at another customer.
 */
#include "cash/windows/frmDetSaldo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "sales/Saldo_Cliente.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

namespace {
QPointer<frmDetSaldo> g_detSaldo;
}

frmDetSaldo* frmDetSaldo::Entrar(const QString& Cliente_Entrada, QMdiArea* area, const QString& Codigo)
{
    // Noted before the window is created, because afterwards the pointer is set and could no
    // longer tell whether showForm is still due.
    const bool nueva = !g_detSaldo;
    if (nueva)
        g_detSaldo = new frmDetSaldo;
    // Name and code must be in place before Calcula_Saldo, which reads them from the members.
    g_detSaldo->m_nombre = Cliente_Entrada;
    g_detSaldo->m_codigo = Codigo;
    g_detSaldo->setWindowTitle(QStringLiteral("Detalles de saldo"));
    g_detSaldo->Prepara_Rejilla();
    g_detSaldo->Calcula_Saldo();
    if (nueva)
        form_support::showForm(g_detSaldo, area ? area : Basico::areaPrincipal());
    form_support::bringToFront(g_detSaldo);
    return g_detSaldo;
}

frmDetSaldo* frmDetSaldo::Abierta()
{
    return g_detSaldo;
}

frmDetSaldo::frmDetSaldo(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmDetSaldo"));
    setWindowTitle(QStringLiteral("Detalles de saldo"));
    auto* v = new QVBoxLayout(this);
    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumWidth(500);
    v->addWidget(Grid);
    auto* pie = new QHBoxLayout;
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    pie->addWidget(Label1);
    pie->addStretch();
    pie->addWidget(command7);
    v->addLayout(pie);
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

frmDetSaldo::~frmDetSaldo() = default;

void frmDetSaldo::Prepara_Rejilla()
{
    Grid->setCols(5);
    Grid->setRows(1);
    Grid->setRow(0);
    // Column 3 takes the width the others leave, with the pixel width scaled by 15: a grid of 500
    // gives 7500 - 3000 = 4500, and one under 280 stays at the floor of 1200. Column 1 has no
    // width and its cells are left blank.
    const int anchos[] = {300, 0, 1200, std::max(1200, Grid->width() * 15 - 3000), 1200};
    for (int c = 0; c < 5; ++c)
        Grid->setColWidth(c, anchos[c]);
    Grid->setColAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
}

void frmDetSaldo::Calcula_Saldo()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Drops the lines of the previous calculation, since addRow only appends.
    Grid->setRows(1);
    const auto d = Clientes::Calcula_Saldo(m_nombre, m_codigo);
    for (const auto& l : d.lineas) {
        Grid->addRow({QString(), QString(), l.fecha, l.concepto, l.importe});
        if (l.documento) {
            // setCellForeColor takes no position, so the row just added and the amount column are
            // made current first.
            Grid->setRow(Grid->rows() - 1);
            Grid->setCol(4);
            Grid->setCellForeColor(QColor(255, 0, 0));
        }
    }
    Grid->setRow(0);
    Label1->setText(d.total_texto);
    // The sign is read from the total's text: below zero is red, zero and above is blue.
    Label1->setStyleSheet(platform::textValue(d.total_texto) < 0 ? QStringLiteral("color: rgb(255, 0, 0);")
                                                                 : QStringLiteral("color: rgb(0, 0, 255);"));
    // Undoes the one setOverrideCursor above, and does so before the notices so that they do not
    // appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    // Unread documents are reported first; a difference is told only when everything could be
    // read.
    if (!d.completo)
        platform::aviso(QStringLiteral("No se pudieron leer todos los documentos del cliente (%1): su saldo no se ha cambiado.")
                            .arg(d.no_leidos.join(QStringLiteral(", "))));
    else if (!d.diferencia.isEmpty())
        platform::aviso(d.diferencia);
}
