/*
 * Compares the balance recorded for a bank with the real one typed by the user and turns the
 * difference into a prefilled movement. Balances are kept in cents, in a vector parallel to the
 * entries of the bank box, so the box's index picks the balance. A change of bank or of text
 * recomputes m_desfase, which the accept button then uses. The movement is only prepared here, in
 * the movement window that opens once this dialog has closed.
 */
#include "cash/windows/frmRegulariza.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "cash/windows/frmMovimientos.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/windows/form_support.h"
#include "masters/FPago.h"
#include "platform/clock.h"
#include "platform/messages.h"

void frmRegulariza::Entrar(const std::vector<Cierre2::Saldo_Banco>& Saldos, QWidget* parent)
{
    frmRegulariza w(Saldos, parent);
    w.exec();
}

frmRegulariza::frmRegulariza(const std::vector<Cierre2::Saldo_Banco>& Saldos, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRegulariza"));
    setWindowTitle(QStringLiteral("Movimiento de regularización"));
    auto* r = new QGridLayout(this);
    cmbBanco = new QComboBox(this);
    cmbBanco->setObjectName(QStringLiteral("cmbBanco"));
    lblSaldoReg = new QLabel(this);
    lblSaldoReg->setObjectName(QStringLiteral("lblSaldoReg"));
    txtReferencia = new QLineEdit(this);
    txtReferencia->setObjectName(QStringLiteral("txtReferencia"));
    lblDesfase = new QLabel(this);
    lblDesfase->setObjectName(QStringLiteral("lblDesfase"));
    const std::pair<const char*, QWidget*> filas[] = {{"&Caja/Bancos:", cmbBanco},
                                                      {"Saldo registrado:", lblSaldoReg},
                                                      {"&Saldo real:", txtReferencia},
                                                      {"Desfase:", lblDesfase}};
    int f = 0;
    // The buddy gives the & letter of each text its target; f ends on the first free row, used
    // below.
    for (const auto& [texto, w] : filas) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        l->setBuddy(w);
        r->addWidget(l, f, 0);
        r->addWidget(w, f++, 1);
    }
    auto* label6 = new QLabel(QStringLiteral("- Saldo registrado: el que indica Vendaro.\r\n"
                                             "- Saldo real: el que realmente existe en la caja o banco.\r\n"
                                             "- Desfase: La diferencia de ambos saldos. La calcula Vendaro."),
                              this);
    label6->setObjectName(QStringLiteral("Label6"));
    r->addWidget(label6, f++, 0, 1, 2);
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    pie->addWidget(cmdOk);
    pie->addWidget(command7);
    r->addLayout(pie, f, 0, 1, 2);

    // The banks, each with the closing balance the closing shows for it (0 without a row).
    int caja = -1;
    // If the banks cannot be read the list is taken as empty and the box stays without entries.
    // Names match trimmed and in capitals, so " caja " finds "CAJA"; if a bank came twice in
    // Saldos, the last balance would win.
    for (const QString& b : FPago::Bancos().value_or(QStringList {})) {
        qint64 saldo = 0;
        for (const auto& s : Saldos)
            if (s.Banco.trimmed().toUpper() == b.trimmed().toUpper())
                saldo = s.Cierre;
        cmbBanco->addItem(b);
        // Added even when it is 0: skipping a bank would shift the balances of those after it.
        m_saldos.push_back(saldo);
        if (b.trimmed().toUpper() == QLatin1String("CAJA"))
            caja = cmbBanco->count() - 1;
    }
    // Without a bank called CAJA this is -1: nothing selected and no recorded balance shown.
    cmbBanco->setCurrentIndex(caja);
    // Called by hand because the signal is connected only afterwards.
    Muestra_Saldo_Registrado();
    connect(cmbBanco, &QComboBox::currentIndexChanged, this, [this] { Muestra_Saldo_Registrado(); });
    connect(txtReferencia, &QLineEdit::textChanged, this, [this] { Calcula_Desfase(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Genera_Regularizacion(); });
    connect(command7, &QPushButton::clicked, this, &QDialog::reject);
}

frmRegulariza::~frmRegulariza() = default;

// Calcula_Desfase is called explicitly because clearing a box that is already empty emits no
// textChanged, and the difference would stay that of the previous bank.
void frmRegulariza::Muestra_Saldo_Registrado()
{
    const int i = cmbBanco->currentIndex();
    lblSaldoReg->setText(i < 0 ? QString() : Cierre2::Texto_Importe_Articulo(m_saldos[size_t(i)]));
    txtReferencia->clear();
    Calcula_Desfase();
}

// Recorded minus real, in cents: 100,00 recorded and 80,00 typed give 10000 - 8000 = 2000, shown
// as a positive difference. An empty box counts as a real balance of 0, so the whole recorded
// balance is the difference.
void frmRegulariza::Calcula_Desfase()
{
    const int i = cmbBanco->currentIndex();
    const qint64 registrado = i < 0 ? 0 : m_saldos[size_t(i)];
    // Only an amount in the money range counts: anything else shows no difference until it is.
    const QString texto = txtReferencia->text();
    const auto real = texto.trimmed().isEmpty() ? std::optional<double>(0) : Basico::Lee_Importe_Tecleado(texto, false);
    // Rounding matters: 19.99 * 100 falls just under 1999 in floating point and truncating would
    // lose a cent. For an unreadable amount the recorded balance is subtracted from itself, which
    // leaves 0.
    m_desfase = registrado - (real ? std::llround(*real * 100) : registrado);
    lblDesfase->setText(real ? Cierre2::Texto_Importe_Articulo(m_desfase) : QString());
}

// Both checks come before accept, so a rejected amount leaves the dialog open with the cursor in
// the real balance.
void frmRegulariza::Genera_Regularizacion()
{
    // An empty box skips the check, since it stands for 0.
    if (!txtReferencia->text().trimmed().isEmpty()
        && !Basico::Importe_De_Caja(txtReferencia->text(), QStringLiteral("Saldo real"), false)) {
        txtReferencia->setFocus();
        return;
    }
    const QString banco = cmbBanco->currentText();
    const qint64 desfase = m_desfase;
    // The movement window takes amounts up to 999.999,99: a larger difference is not put there.
    if (!Basico::Importe_Valido(double(std::llabs(desfase)) / 100.0, true)) {
        platform::aviso(QStringLiteral("La diferencia (%1) es mayor que el importe que admite un movimiento (999.999,99): "
                                       "regularice el saldo en varios movimientos.")
                            .arg(Cierre2::Texto_Importe_Articulo(desfase)));
        txtReferencia->setFocus();
        return;
    }
    // Hides this modal dialog first, as it would otherwise block input to the movement window. The
    // object itself lives on until exec returns, after this method ends.
    accept();
    frmMovimientos* m = frmMovimientos::Entrar(-1, platform::Clock::today().year());
    m->cmbBanco->setEditText(banco);
    // The amount goes without its sign, which the option chosen below carries instead.
    m->txtImporte->setText(Cierre2::Texto_Importe_Articulo(std::llabs(desfase)));
    const QDateTime ahora = platform::Clock::now();
    m->txtConcepto->setText(QStringLiteral("Regularización realizada por ") + Basico::Vendedor_Actual + QStringLiteral(" el día ")
                            + ahora.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a las ")
                            + ahora.toString(QStringLiteral("hh:mm")) + QStringLiteral(" horas."));
    // Recorded 100,00 against real 80,00 gives 2000 and option 1; recorded 80,00 against real
    // 100,00 gives -2000 and option 0. No difference also takes option 1.
    m->Option1[desfase >= 0 ? 1 : 0]->setChecked(true);
    m->setFocus();
}
