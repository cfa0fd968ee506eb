/*
 * Lets the user choose a font in a dialog that edits the shared record Fuente_Dialogo directly. A
 * change in a control is copied into the record and the sample text is redrawn from it, so the
 * sample shows the record and not the controls. Accepting reads all the controls once more and
 * sets boAceptado. Cancelling does not restore the record, so a caller has to look at the outcome
 * before using it.
 */
#include "foundation/windows/frmFuente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "foundation/numero_tecleado.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/fuentes.h"

using Basico::Fuente_Dialogo;

frmFuente::frmFuente(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFuente"));
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(420, 250);

    auto* label1 = new QLabel(QStringLiteral("&Tipo de Fuente:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(10, 12, 110, 22);
    cmbTipo = new QComboBox(this);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    cmbTipo->setGeometry(125, 12, 285, 24);
    label1->setBuddy(cmbTipo);

    auto* label2 = new QLabel(QStringLiteral("T&amaño:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(10, 44, 110, 22);
    // The starting size is put in before the signals are connected, so it does not reach the
    // record until it is edited or the dialog is accepted.
    txtTamano = new QLineEdit(QStringLiteral("10"), this);
    txtTamano->setObjectName(QStringLiteral("txtTamano"));
    txtTamano->setGeometry(125, 44, 60, 22);
    label2->setBuddy(txtTamano);

    chNegrita = new QCheckBox(QStringLiteral("&Negrita"), this);
    chNegrita->setObjectName(QStringLiteral("chNegrita"));
    chNegrita->setGeometry(10, 76, 120, 22);
    chCursiva = new QCheckBox(QStringLiteral("&Cursiva"), this);
    chCursiva->setObjectName(QStringLiteral("chCursiva"));
    chCursiva->setGeometry(140, 76, 120, 22);
    chSubrayada = new QCheckBox(QStringLiteral("&Subrayada"), this);
    chSubrayada->setObjectName(QStringLiteral("chSubrayada"));
    chSubrayada->setGeometry(270, 76, 120, 22);

    auto* color = new QPushButton(QStringLiteral("Color"), this);
    color->setObjectName(QStringLiteral("Command1"));
    // Push buttons in a dialog react to Enter by default; this one is taken out of that.
    color->setAutoDefault(false);
    color->setGeometry(10, 106, 80, 26);
    lblColor = new QLabel(this);
    lblColor->setObjectName(QStringLiteral("lblColor"));
    lblColor->setGeometry(100, 108, 40, 22);
    lblColor->setAutoFillBackground(true);
    lblColor->setFrameShape(QFrame::Box);
    connect(color, &QPushButton::clicked, this, [this] {
        QPalette paleta = lblColor->palette();
        paleta.setColor(QPalette::Window, Qt::black);
        lblColor->setPalette(paleta);
    });

    lblMuestra = new QLabel(QStringLiteral("AaBbCcDdEeFfGgHhIiJjKkLlMm"), this);
    lblMuestra->setObjectName(QStringLiteral("lblMuestra"));
    lblMuestra->setGeometry(10, 140, 400, 50);
    lblMuestra->setFrameShape(QFrame::StyledPanel);

    auto* aceptar = form_support::acceptButton(this, QStringLiteral("cmdAceptar"));
    aceptar->setGeometry(10, 204, 110, 34);
    connect(aceptar, &QPushButton::clicked, this, [this] { Acepta_Fuente(); });
    auto* cancelar = form_support::exitButton(this, QStringLiteral("cmdCancelar"));
    cancelar->setGeometry(300, 204, 110, 34);
    connect(cancelar, &QPushButton::clicked, this, [this] { Cancela_Fuente(); });

    // Load: the installed fonts, sorted.
    boAceptado = false;
    Basico::Agrega_Fuentes(cmbTipo);
    Ordena_Fuentes();
    // Leaves no font chosen, so Lee_Nombre keeps the name in the record until the user picks one.
    cmbTipo->setCurrentIndex(-1);

    // The signals are connected only after the list is filled and sorted. Earlier, the entry that
    // the combo selects by itself while being filled would overwrite the name in the record.
    connect(cmbTipo, &QComboBox::currentIndexChanged, this, [this] { Lee_Nombre(); Refresca_Fuente(); });
    connect(txtTamano, &QLineEdit::textChanged, this, [this] { Lee_Tamano(); Refresca_Fuente(); });
    connect(chNegrita, &QCheckBox::toggled, this, [this](bool si) { Fuente_Dialogo.Negrita = si; Refresca_Fuente(); });
    connect(chCursiva, &QCheckBox::toggled, this, [this](bool si) { Fuente_Dialogo.Cursiva = si; Refresca_Fuente(); });
    connect(chSubrayada, &QCheckBox::toggled, this, [this](bool si) { Fuente_Dialogo.Subrayada = si; Refresca_Fuente(); });

    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Acepta_Fuente(); });
    teclas->onRelease(Qt::Key_Escape, [this] { Cancela_Fuente(); });
    Basico::resaltaCampos(this, false, Basico::Campos::CajasDeTexto);
}

void frmFuente::Ordena_Fuentes()
{
    // Ascending by character codes (upper case before lower case); duplicates are kept.
    QStringList nombres;
    for (int i = 0; i < cmbTipo->count(); ++i)
        nombres << cmbTipo->itemText(i);
    std::stable_sort(nombres.begin(), nombres.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    // Only the texts are put back, so icons or data attached to the entries would be lost here.
    cmbTipo->clear();
    cmbTipo->addItems(nombres);
}

void frmFuente::Refresca_Fuente()
{
    QFont fuente(Fuente_Dialogo.Nombre);
    // Qt rejects a point size of zero or less. With such a value in the record, for instance
    // halfway through typing, the sample uses the default size.
    if (Fuente_Dialogo.Tamano > 0)
        fuente.setPointSizeF(Fuente_Dialogo.Tamano);
    fuente.setUnderline(Fuente_Dialogo.Subrayada);
    fuente.setBold(Fuente_Dialogo.Negrita);
    fuente.setItalic(Fuente_Dialogo.Cursiva);
    lblMuestra->setFont(fuente);
}

void frmFuente::Lee_Nombre()
{
    // With no entry chosen (a face that is not installed) the working name is kept.
    if (cmbTipo->currentIndex() >= 0)
        Fuente_Dialogo.Nombre = cmbTipo->currentText();
}

void frmFuente::Lee_Tamano()
{
    // Runs on each change of the text, so the record also goes through the half-typed values:
    // typing 12 stores 1 and then 12.
    Fuente_Dialogo.Tamano = float(Basico::Numero_Tecleado(txtTamano->text()));
}

// Reads every control again because the signals report changes only: a size left at its initial 10
// would otherwise not get into the record. With no font chosen, the name stays as it was.
void frmFuente::Acepta_Fuente()
{
    Lee_Nombre();
    Lee_Tamano();
    Fuente_Dialogo.Negrita = chNegrita->isChecked();
    Fuente_Dialogo.Cursiva = chCursiva->isChecked();
    Fuente_Dialogo.Subrayada = chSubrayada->isChecked();
    // Set before accept(), so that code running when the dialog finishes already sees it.
    boAceptado = true;
    accept();
}

// boAceptado stays false, which marks the values left in the record as not confirmed.
void frmFuente::Cancela_Fuente()
{
    reject();
}
