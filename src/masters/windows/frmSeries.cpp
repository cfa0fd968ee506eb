/*
 * Edits the list of invoice series: entries are added, changed or removed, with a default mark and
 * a print mark on each. The edits go to the in-memory m_lista, and after each addition or removal
 * the list widget is rebuilt from it, so a widget row is also the index of its entry. Nothing is
 * stored until Graba_Series hands over the list as first read together with the edited one.
 * Leaving by Escape or by the exit button drops the edits.
 */
#include "masters/windows/frmSeries.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "masters/windows/ventanas_series.h"
#include "platform/messages.h"

namespace {

// The window deletes itself on closing, and the QPointer then becomes null by itself, so a closed
// window is never reached through it.
QPointer<frmSeries> g_frmSeries;

} // namespace

frmSeries* frmSeries::Entrar(QMdiArea* area)
{
    return form_support::showSingle(g_frmSeries, area);
}

// m_leidas is copied from m_lista, which works because m_lista is declared first in the class and
// members are initialised in that order. The copy has to be taken before the first edit, as the
// save compares against it.
frmSeries::frmSeries(QWidget* parent)
    : QWidget(parent)
    , m_lista(Series::Lee_Series())
    , m_leidas(m_lista.entradas())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmSeries"));
    setWindowTitle(QStringLiteral("Series de facturación"));
    Construye();
    Rellena_Lista();

    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_F6, [this] { Graba_Series(); });
    m_teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Basico::resaltaCampos(this, false, Basico::Campos::CajasDeTexto);
}

frmSeries::~frmSeries() = default;

void frmSeries::Construye()
{
    auto* rejilla = new QGridLayout(this);
    auto* label1 = new QLabel(QStringLiteral("Serie:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    txtSerie = new QLineEdit(this);
    txtSerie->setObjectName(QStringLiteral("txtSerie"));
    txtSerie->setMaxLength(30);
    auto* picture3 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this);
    picture3->setObjectName(QStringLiteral("Picture3"));
    picture3->setToolTip(QStringLiteral("Introducir la línea"));
    picture3->setAutoDefault(false);
    chDefecto = new QCheckBox(QStringLiteral("Serie por defecto"), this);
    chDefecto->setObjectName(QStringLiteral("chDefecto"));
    chImprimir = new QCheckBox(QStringLiteral("Imprimir serie tras el número del documento"), this);
    chImprimir->setObjectName(QStringLiteral("chImprimir"));
    lstSeries = new QListWidget(this);
    lstSeries->setObjectName(QStringLiteral("lstSeries"));
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));

    rejilla->addWidget(label1, 0, 0);
    rejilla->addWidget(txtSerie, 0, 1);
    rejilla->addWidget(picture3, 0, 2);
    rejilla->addWidget(chDefecto, 1, 0, 1, 3);
    rejilla->addWidget(chImprimir, 2, 0, 1, 3);
    rejilla->addWidget(lstSeries, 3, 0, 1, 3);
    rejilla->addWidget(cmdOk, 4, 0);
    rejilla->addWidget(command7, 4, 2);

    connect(txtSerie, &QLineEdit::returnPressed, this, [this] { Introduce_Serie(); });
    connect(picture3, &QPushButton::clicked, this, [this] { Introduce_Serie(); });
    connect(lstSeries, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstSeries_Click(lstSeries->row(item)); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Graba_Series(); });
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
}

// Also empties the input boxes and calls Sin_Edicion, so that a row picked earlier does not stay
// picked when the rows may have shifted.
void frmSeries::Rellena_Lista()
{
    txtSerie->clear();
    chDefecto->setChecked(false);
    chImprimir->setChecked(false);
    m_lista.Sin_Edicion();
    lstSeries->clear();
    for (const Series::Entrada& e : m_lista.entradas())
        lstSeries->addItem(e.Serie);
}

// A click offers deletion first. Yes removes the entry from memory only; no loads it into the
// boxes for editing.
void frmSeries::lstSeries_Click(int fila)
{
    if (fila < 0 || fila >= int(m_lista.entradas().size()))
        return;
    if (platform::pregunta(QStringLiteral("¿Desea borrar la serie seleccionada?"))) {
        m_lista.Quita_Serie(fila);
        Rellena_Lista();
        return;
    }
    // Introduce_Serie passes on no row number, so the entry being edited is remembered inside
    // m_lista.
    m_lista.Edita(fila);
    const Series::Entrada& e = m_lista.entradas()[fila];
    txtSerie->setText(e.Serie);
    chDefecto->setChecked(e.Defecto == 1);
    chImprimir->setChecked(e.Imprimir == 1);
}

// Serves the Enter key in the box and the arrow button. The rebuild runs after a refusal too, so
// the rejected text and marks are cleared and have to be typed again.
void frmSeries::Introduce_Serie()
{
    if (!m_lista.Introduce_Serie(txtSerie->text(), chDefecto->isChecked(), chImprimir->isChecked()))
        platform::aviso(QStringLiteral("Ya existe dicha serie."));
    Rellena_Lista();
}

void frmSeries::Graba_Series()
{
    QString rechazo;
    // On failure the window stays open with its edits. An empty rechazo means that no specific
    // reason was given, and the general message is shown instead.
    if (!Series::Graba_Series(m_leidas, m_lista.entradas(), &rechazo)) {
        platform::aviso(rechazo.isEmpty() ? QStringLiteral("No se han podido grabar las series.") : rechazo);
        return;
    }
    form_support::closeForm(this);
}
