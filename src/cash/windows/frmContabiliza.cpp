/*
 * Asks in a modal dialog which bank and concept a collection is booked with, and hands the answer
 * back without writing any movement. The static Contabiliza builds the dialog, has Prepara fill
 * it, runs it and returns m_eleccion. That member is set only in Graba_Movimiento_Cobro, so
 * leaving by the exit button or Escape returns nothing.
 */
#include "cash/windows/frmContabiliza.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "cash/Contabiliza.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"

std::optional<frmContabiliza::Eleccion> frmContabiliza::Contabiliza(const QString& texto, qint32 Numero,
                                                                    const QString& NFormC, QWidget* parent)
{
    // The dialog lives on the stack: exec blocks until it is accepted or rejected, and the result
    // is copied out before it is destroyed.
    frmContabiliza dialogo(parent);
    dialogo.Prepara(texto, Numero, NFormC);
    Basico::Centra_Formulario(&dialogo);
    dialogo.exec();
    return dialogo.Resultado();
}

frmContabiliza::frmContabiliza(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmContabiliza"));
    setWindowTitle(QStringLiteral("Contabiliza movimiento"));
    auto* caja = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("&Concepto:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    txtConcepto = new QLineEdit(this);
    txtConcepto->setObjectName(QStringLiteral("txtConcepto"));
    label2->setBuddy(txtConcepto);
    cmbBanco = new QComboBox(this);
    cmbBanco->setObjectName(QStringLiteral("cmbBanco"));
    cmbBanco->setEditable(true);
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(label2), static_cast<QWidget*>(txtConcepto),
                       static_cast<QWidget*>(cmbBanco), static_cast<QWidget*>(cmdOk), static_cast<QWidget*>(command7)})
        caja->addWidget(w);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Graba_Movimiento_Cobro(); });
    connect(command7, &QPushButton::clicked, this, [this] { reject(); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Graba_Movimiento_Cobro(); });
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
}

frmContabiliza::~frmContabiliza() = default;

void frmContabiliza::Prepara(const QString& texto, qint32 Numero, const QString& NFormC)
{
    Label1->setText(texto);
    // Carga_Bancos receives the address of this index to preselect a bank; 0, the first entry,
    // stands if it is left untouched. The list has to be loaded before the index is applied.
    int caja = 0;
    cmbBanco->clear();
    cmbBanco->addItems(Contabiliza::Carga_Bancos(&caja));
    cmbBanco->setCurrentIndex(caja);
    // An empty concept leaves txtConcepto as it was, which in a new dialog is blank.
    const QString concepto = Contabiliza::Concepto_Cobro(NFormC, Numero);
    if (!concepto.isEmpty())
        txtConcepto->setText(concepto);
}

void frmContabiliza::Graba_Movimiento_Cobro()
{
    // The combo is editable, so a typed bank counts as much as a listed one. Choosing
    // kNoContabilizar still accepts the dialog but leaves m_eleccion empty, so the caller sees the
    // same result as for a cancelled one.
    const QString banco = cmbBanco->currentText();
    if (banco != Contabiliza::kNoContabilizar)
        m_eleccion = Eleccion {banco, txtConcepto->text()};
    accept();
}
