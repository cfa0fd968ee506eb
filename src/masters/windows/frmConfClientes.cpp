/*
 * Edits the definitions of up to ten additional customer fields in a single reusable window. The
 * constructor creates all ten rows hidden and then loads the stored definitions into them. The
 * index of Combo1 is the number of fields, and it decides both how many rows are shown and how
 * many are saved, while the date box of each row governs its warning controls. Changes stay in the
 * widgets until cmdOk stores them and closes; the exit button and Escape close without storing.
 */
#include "masters/windows/frmConfClientes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/ConfClientes.h"
#include "platform/windows/twips.h"

namespace {
// QPointer turns null when the window is destroyed, which WA_DeleteOnClose does on closing, so the
// next Entrar creates a new one without any reset here.
QPointer<frmConfClientes> g_confClientes;
}

frmConfClientes* frmConfClientes::Entrar(QMdiArea* area)
{
    if (g_confClientes) {
        form_support::bringToFront(g_confClientes);
        return g_confClientes;
    }
    g_confClientes = new frmConfClientes;
    form_support::showForm(g_confClientes, area ? area : Basico::areaPrincipal());
    return g_confClientes;
}

frmConfClientes* frmConfClientes::Abierta()
{
    return g_confClientes;
}

frmConfClientes::frmConfClientes(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmConfClientes"));
    setWindowTitle(QStringLiteral("Configuración campos de clientes"));
    auto* r = new QGridLayout(this);
    auto* cabecera = new QHBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("Número de campos &adicionales:"), this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Entries run from 0 to 10 in order, so an index equals its number of fields; the rest of the
    // code uses the index directly as the count.
    for (int i = 0; i <= 10; ++i)
        Combo1->addItem(QString::number(i));
    label1->setBuddy(Combo1);
    cabecera->addWidget(label1);
    cabecera->addWidget(Combo1);
    cabecera->addStretch();
    r->addLayout(cabecera, 0, 0, 1, 10);
    Label3 = new QLabel(QStringLiteral("Nombre campo:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(QStringLiteral("Nombre campo:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    r->addWidget(Label3, 1, 0);
    r->addWidget(Label4, 1, 5);
    for (int k = 0; k < 10; ++k) {
        // Two blocks of five rows, each five columns wide: k = 3 lands in row 5, column 0, and k =
        // 7 in row 4, column 5.
        const int fila = 2 + k % 5;
        const int col = k < 5 ? 0 : 5;
        Text1[k] = new QLineEdit(this);
        Text1[k]->setObjectName(QStringLiteral("Text1(%1)").arg(k));
        Check1[k] = new QCheckBox(QStringLiteral("Fecha"), this);
        Check1[k]->setObjectName(QStringLiteral("Check1(%1)").arg(k));
        Check2[k] = new QCheckBox(QStringLiteral("Avisar"), this);
        Check2[k]->setObjectName(QStringLiteral("Check2(%1)").arg(k));
        Text2[k] = new QLineEdit(this);
        Text2[k]->setObjectName(QStringLiteral("Text2(%1)").arg(k));
        Text2[k]->setMaximumWidth(50);
        Label2[k] = new QLabel(QStringLiteral("días antes"), this);
        Label2[k]->setObjectName(QStringLiteral("Label2(%1)").arg(k));
        r->addWidget(Text1[k], fila, col);
        r->addWidget(Check1[k], fila, col + 1);
        r->addWidget(Check2[k], fila, col + 2);
        r->addWidget(Text2[k], fila, col + 3);
        r->addWidget(Label2[k], fila, col + 4);
        for (QWidget* w : std::initializer_list<QWidget*>{Text1[k], Check1[k], Check2[k], Text2[k], Label2[k]})
            w->setVisible(false);
        // clicked fires for the user's clicks but not for setChecked, so loading has to call
        // Regla_Fecha itself.
        connect(Check1[k], &QCheckBox::clicked, this, [this, k] { Regla_Fecha(k); });
        connect(Check2[k], &QCheckBox::clicked, this, [this, k] {
            if (!Check2[k]->isChecked())
                Text2[k]->setText(QStringLiteral("0"));
        });
    }
    Label4->setVisible(false);
    const auto pie = form_support::acceptExitRow(this, QStringLiteral("cmdOk"), QStringLiteral("Command7"));
    auto* cmdOk = pie.accept;
    auto* command7 = pie.exit;
    r->addLayout(pie.row, 7, 0, 1, 10);
    // activated fires only when the user chooses an entry; setCurrentIndex does not trigger it.
    connect(Combo1, &QComboBox::activated, this, [this](int n) { Numero_Campos(n); });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        Graba_Configuracion_Campos();
        form_support::closeForm(this);
    });
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Basico::resaltaCampos(this, false);
    // Loading comes last because it fills the rows and the combo created above.
    Lee_Configuracion_Campos();
}

frmConfClientes::~frmConfClientes() = default;

// Shows the warning controls of row k only while its date box is ticked, and puts the days back to
// 0 when it is not.
void frmConfClientes::Regla_Fecha(int k)
{
    const bool fecha = Check1[k]->isChecked();
    Check2[k]->setVisible(fecha);
    Text2[k]->setVisible(fecha);
    Label2[k]->setVisible(fecha);
    if (!fecha)
        Text2[k]->setText(QStringLiteral("0"));
}

void frmConfClientes::Lee_Configuracion_Campos()
{
    // Every record is read as its four lines, so an empty name shifts nothing after it; the rows
    // shown reach the last named one, each at its own position.
    const auto campos = ConfClientes::Lee_Campos();
    // n is the position after the last named field: with names at 0 and 3 it is 4, so rows 1 and 2
    // appear blank between them.
    int n = 0;
    for (int k = 0; k < 10; ++k)
        if (!campos[k].nombre.isEmpty())
            n = k + 1;
    for (int k = 0; k < n; ++k) {
        if (campos[k].nombre.isEmpty())
            continue;
        Text1[k]->setText(campos[k].nombre);
        Check1[k]->setChecked(campos[k].fecha);
        // Check1 is set first because Regla_Fecha reads it. Rows that are not dates need no call,
        // as their warning controls start hidden.
        if (campos[k].fecha)
            Regla_Fecha(k);
        Check2[k]->setChecked(campos[k].avisar);
        Text2[k]->setText(campos[k].dias);
    }
    Combo1->setCurrentIndex(n);
    // Called by hand, since setting the combo index above does not emit activated.
    Numero_Campos(n);
}

// Shows the first n rows and fits the window to them. Rows beyond n are hidden but not cleared, so
// a name typed there comes back if the number is raised again before closing.
void frmConfClientes::Numero_Campos(int n)
{
    for (int k = 0; k < 10; ++k) {
        if (k >= n) {
            for (QWidget* w : std::initializer_list<QWidget*>{Text1[k], Check1[k], Check2[k], Text2[k], Label2[k]})
                w->setVisible(false);
        } else {
            // The warn box, days box and label follow the date rule only.
            Text1[k]->setVisible(true);
            Check1[k]->setVisible(true);
        }
    }
    Label3->setVisible(n > 0);
    Label4->setVisible(n > 5);
    // The layout is recalculated before resizing, so that the new width is applied against the
    // rows now visible.
    layout()->activate();
    // The sixth field is the first in the right-hand block, so 5 fields keep the narrow width and
    // 6 take the wide one; the height is unchanged.
    platform::resizeTwips(this, n >= 6 ? 13170 : 6795, platform::geometryTwips(this).height());
    // With no fields the first box is hidden and cannot take the focus.
    if (n > 0)
        Text1[0]->setFocus();
}

void frmConfClientes::Graba_Configuracion_Campos()
{
    // Every shown row is written at its own position: a row left without a name is a record
    // with an empty name, and the fields after it keep their positions (and their stored values).
    std::vector<ConfClientes::Campo> campos;
    // Only rows below the chosen number are collected: with 3 chosen, rows 0 to 2 are written,
    // whatever the hidden rows still hold.
    for (int k = 0; k < Combo1->currentIndex(); ++k)
        campos.push_back({Text1[k]->text(), Check1[k]->isChecked(), Check2[k]->isChecked(), Text2[k]->text()});
    // Crea_Tabla receives nothing from this window, so the definitions are stored before it is
    // called.
    ConfClientes::Graba_Campos(campos);
    ConfClientes::Crea_Tabla();
}
