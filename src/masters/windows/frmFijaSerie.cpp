/*
 * Asks for one series in a modal dialog and hands back its name. Devuelve_Serie fills the list
 * first and runs the dialog only when there is a real choice; Acepta, reached from the button, F6
 * or Return, is the one place that sets the result.
 */
#include "masters/windows/frmFijaSerie.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/windows/ventanas_series.h"

QString frmFijaSerie::Devuelve_Serie(QWidget* parent)
{
    frmFijaSerie dialogo(parent);
    // The count decides before anything is shown: with 0 or 1 series the caller gets an empty
    // string, the same answer as a dialog closed without accepting.
    if (dialogo.Rellena_Series() <= 1)
        return QString();
    Basico::Centra_Formulario(&dialogo);
    dialogo.exec();
    return dialogo.Serie_Elegida();
}

frmFijaSerie::frmFijaSerie(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFijaSerie"));
    setWindowTitle(QStringLiteral("Seleccione la serie"));
    auto* caja = new QVBoxLayout(this);
    auto* label1 = new QLabel(QStringLiteral("Seleccione la serie correspondiente:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    cmbSerie = new QComboBox(this);
    cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    caja->addWidget(label1);
    caja->addWidget(cmbSerie);
    caja->addWidget(cmdOk);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Acepta(); });

    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Acepta(); });
    teclas->onRelease(Qt::Key_Return, [this] { Acepta(); });
}

frmFijaSerie::~frmFijaSerie() = default;

int frmFijaSerie::Rellena_Series()
{
    return masters::Rellena_Combo_Series(cmbSerie);
}

void frmFijaSerie::Acepta()
{
    // Copied before accept() ends exec(), since Devuelve_Serie reads m_serie right after it; any
    // other way of closing leaves it empty.
    m_serie = cmbSerie->currentText();
    accept();
}
