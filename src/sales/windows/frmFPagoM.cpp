/*
 * Splits one total over several payment methods in a modal dialog. The rows live twice, in m_filas
 * for the sums and the result and in Grid for display, so both must grow together. Each inserted
 * row goes through Introduce_Pago, which ends in Calcula_Restante to refresh the paid and
 * remaining labels. Accepting reads the remaining amount back from its label, so that refresh has
 * to come first. Redeemed vouchers are also collected in m_vales and handed to Devuelve_Pagos with
 * the rows.
 */
#include "sales/windows/frmFPagoM.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "foundation/numero_tecleado.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/FPago.h"
#include "platform/messages.h"
#include "sales/Vales_Canje.h"
#include "platform/windows/Grid.h"

namespace {

// Grid takes these widths as they are, while the input boxes above it divide them by 15: 2700
// gives 180 pixels and 1500 gives 100.
constexpr int kFPagoMMetodo = 2700;
constexpr int kFPagoMImporte = 1500;
const QString kFPagoMVale = QStringLiteral("Vale");

} // namespace

// Blocks until the dialog closes, then returns its result however it was closed. In this code
// m_resultado is assigned only when Acepta_Pago_Mixto succeeds; Escape and the exit button just
// reject.
std::optional<FPagoM::Resultado> frmFPagoM::Entrar(double Total, const FPagoM::Pagos& pagos, QWidget* parent)
{
    frmFPagoM ventana(Total, pagos, parent ? parent : Basico::ventanaPrincipal());
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
    return ventana.Resultado();
}

frmFPagoM::frmFPagoM(double Total, const FPagoM::Pagos& pagos, QWidget* parent)
    : QDialog(parent)
    , m_total(Total)
{
    setObjectName(QStringLiteral("frmFPagoM"));
    setWindowTitle(QStringLiteral("Pago mixto"));
    auto* r = new QGridLayout(this);
    cmbPago = form_support::named<QComboBox>(this, QStringLiteral("cmbPago"));
    cmbPago->setEditable(true);
    // Without this, pressing Enter in the editable box would add the typed text to the list of
    // methods.
    cmbPago->setInsertPolicy(QComboBox::NoInsert);
    cmbPago->setFixedWidth(kFPagoMMetodo / 15);
    txtImporte = form_support::named<QLineEdit>(this, QStringLiteral("txtImporte"));
    txtImporte->setFixedWidth(kFPagoMImporte / 15);
    Picture3 = Basico::botonImagen(this, QStringLiteral("Picture3"), QString(), int(QStyle::SP_ArrowDown));
    Picture3->setToolTip(QStringLiteral("Introducir la línea"));
    auto* l1 = new QLabel(QStringLiteral("&Forma de pago:"), this);
    l1->setBuddy(cmbPago);
    auto* l2 = new QLabel(QStringLiteral("&Importe:"), this);
    l2->setBuddy(txtImporte);
    r->addWidget(l1, 0, 0);
    r->addWidget(l2, 0, 1);
    r->addWidget(cmbPago, 1, 0);
    r->addWidget(txtImporte, 1, 1);
    r->addWidget(Picture3, 1, 2);

    Grid = form_support::named<platform::Grid>(this, QStringLiteral("Grid"));
    Grid->setFixedRows(0);
    Grid->setFixedCols(0);
    Grid->setCols(3);
    Grid->setRows(0);
    Grid->setColWidth(0, kFPagoMMetodo);
    Grid->setColWidth(1, kFPagoMImporte);
    // The third column has no width; it exists so that Aparca_Celda can put the current cell where
    // it does not show.
    Grid->setColWidth(2, 0);
    Grid->setMinimumHeight(100);
    r->addWidget(Grid, 2, 0, 1, 3);

    const auto etiqueta = [this, r](const QString& texto, const QString& nombre, int fila) {
        r->addWidget(new QLabel(texto, this), fila, 0, Qt::AlignRight);
        auto* l = form_support::named<QLabel>(this, nombre);
        r->addWidget(l, fila, 1);
        return l;
    };
    lblTotal = etiqueta(QStringLiteral("Total:"), QStringLiteral("lblTotal"), 3);
    lblEntregado = etiqueta(QStringLiteral("Entregado:"), QStringLiteral("lblEntregado"), 4);
    lblRestante = etiqueta(QStringLiteral("Restante:"), QStringLiteral("lblRestante"), 5);

    auto botones = form_support::acceptExitRow(this, QStringLiteral("cmdOk"), QStringLiteral("Command7"));
    cmdOk = botones.accept;
    Command7 = botones.exit;
    r->addLayout(botones.row, 6, 0, 1, 3);

    connect(Picture3, &QPushButton::clicked, this, &frmFPagoM::Introduce_Pago);
    connect(cmdOk, &QPushButton::clicked, this, &frmFPagoM::Acepta_Pago_Mixto);
    connect(Command7, &QPushButton::clicked, this, &QDialog::reject);
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_F6, [this] { Acepta_Pago_Mixto(); });
    m_teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
    m_teclas->onRelease(Qt::Key_Return, [this] { Tecla_Intro(); });
    Basico::resaltaAlEnfocar(cmbPago, false);
    Basico::resaltaAlEnfocar(txtImporte, false);

    Rellena_Formas_Pago_Mixto();
    // The total's label must be filled before Calcula_Restante runs, because the remainder is
    // worked out from its text and not from m_total.
    lblTotal->setText(FPagoM::Texto_Importe(m_total));
    m_filas = FPagoM::Filas_Iniciales(pagos);
    for (const FPagoM::Fila& f : m_filas)
        Grid->addRow({f.FPago, f.Importe, QString()});
    Calcula_Restante();
}

frmFPagoM::~frmFPagoM() = default;

void frmFPagoM::Rellena_Formas_Pago_Mixto()
{
    cmbPago->clear();
    const auto formas = FPago::Formas_Pago();
    if (!formas)
        platform::aviso(QStringLiteral("No se han podido leer las formas de pago."));
    else
        cmbPago->addItems(*formas);
    // The voucher entry is offered only when there is a selector to pick one with. It is added
    // even if reading the methods failed.
    if (Vales::Hay_Selector_Vale())
        cmbPago->addItem(kFPagoMVale);
    // Qt selects the first item added to an empty combo box, so the text is cleared to make the
    // user choose a method.
    cmbPago->setEditText(QString());
}

void frmFPagoM::Aparca_Celda()
{
    if (Grid->rows() > 0)
        Grid->setCol(2);
}

void frmFPagoM::Calcula_Restante()
{
    const double entregado = FPagoM::Entregado(m_filas);
    lblEntregado->setText(FPagoM::Texto_Importe(entregado));
    // A total of 50 with 30 paid leaves 20; with 60 paid it leaves -10, which Acepta_Pago_Mixto
    // lets through since it stops only above zero.
    lblRestante->setText(FPagoM::Texto_Importe(FPagoM::Importe_De_Texto(lblTotal->text()) - entregado));
    Aparca_Celda();
}

// False only for typed text that is not a number, after warning and returning the focus to it. An
// empty amount passes, and so does any text beside "Vale", because the voucher's own amount will
// replace it.
bool frmFPagoM::Importe_Leido()
{
    if (cmbPago->currentText() == kFPagoMVale || txtImporte->text().trimmed().isEmpty()
        || Basico::Lee_Numero_Tecleado(txtImporte->text()))
        return true;
    Basico::Avisa_No_Numero(QStringLiteral("Importe"));
    txtImporte->setFocus();
    return false;
}

// Returns true only once the row is in; on false nothing was added and the focus is on the box to
// correct. Valida_Pago gets the current row count as well as the method, and gives a message when
// it refuses.
bool frmFPagoM::Introduce_Pago()
{
    if (const auto aviso = FPagoM::Valida_Pago(cmbPago->currentText(), int(m_filas.size()))) {
        platform::aviso(*aviso);
        cmbPago->setFocus();
        return false;
    }
    if (!Importe_Leido())
        return false;
    std::optional<FPagoM::Vale> vale;
    if (cmbPago->currentText() == kFPagoMVale) {
        // A voucher row needs the voucher it redeems.
        if (Vales::Hay_Selector_Vale()) {
            if (const auto elegido = Vales::Elige_Vale())
                vale = FPagoM::Vale{QStringLiteral("Vale Nº: %1").arg(elegido->Numero), static_cast<double>(elegido->Importe),
                                    elegido->Numero, elegido->Ano, elegido->ID};
        } else
            platform::aviso(QStringLiteral("No se ha elegido ningún vale."));
        if (!vale) {
            cmbPago->setFocus();
            return false;
        }
        // Writing the voucher's text and amount into the input boxes lets the code below build its
        // row just like any other.
        cmbPago->setEditText(vale->Texto);
        txtImporte->setText(FPagoM::Texto_Importe(vale->Importe));
        m_vales.push_back(*vale);
    }
    const FPagoM::Fila fila{cmbPago->currentText(), FPagoM::Texto_Importe(FPagoM::Importe_De_Texto(txtImporte->text()))};
    m_filas.push_back(fila);
    Grid->addRow({fila.FPago, fila.Importe, QString()});
    cmbPago->setEditText(QString());
    txtImporte->clear();
    cmbPago->setFocus();
    Calcula_Restante();
    return true;
}

void frmFPagoM::Acepta_Pago_Mixto()
{
    if (!Importe_Leido())
        return;
    // Answering no goes on without the typed line. Answering yes inserts it, which also updates
    // the remainder tested next; if the insertion fails, the dialog stays open.
    if (FPagoM::Importe_De_Texto(txtImporte->text()) != 0
        && platform::pregunta(QStringLiteral("Una línea no fue insertada. ¿Desea insertarla ahora?")) && !Introduce_Pago())
        return;
    if (FPagoM::Importe_De_Texto(lblRestante->text()) > 0) {
        platform::aviso(QStringLiteral("No se ha entregado todo el importe."));
        return;
    }
    m_resultado = FPagoM::Devuelve_Pagos(m_filas, FPagoM::Importe_De_Texto(lblTotal->text()), m_vales);
    accept();
}

void frmFPagoM::Tecla_Intro()
{
    QWidget* foco = focusWidget();
    // An editable combo box gives the focus to its inner line edit, hence the check on the parent.
    // Enter with a method moves on to the amount, Enter there inserts the row and returns to the
    // method, and Enter on an empty method accepts the payment.
    if (foco == cmbPago || (foco && foco->parent() == cmbPago)) {
        if (cmbPago->currentText().isEmpty())
            Acepta_Pago_Mixto();
        else
            txtImporte->setFocus();
    } else if (foco == txtImporte) {
        Introduce_Pago();
    }
}
