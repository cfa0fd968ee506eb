/*
 * Edits the list of tax rates, with its default marks for sales and purchases, and the two tax
 * names. The constructor builds the widgets, reads the stored data and fills m_lista, the working
 * list from which the visible one is redrawn. Introduce_Tasa puts the typed rates into m_lista,
 * and lstTasas_Click takes a rate out of it or brings it back to the boxes. Graba hands the names
 * and the whole list over in one call and closes the window when that succeeds; Escape and the
 * exit button close without calling it.
 */
#include "masters/windows/frmImpuestos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "masters/windows/ventanas_series.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace {

// The window is deleted on close and a QPointer then turns null by itself, so a later Entrar finds
// either a live window or null.
QPointer<frmImpuestos> g_frmImpuestos;

} // namespace

frmImpuestos* frmImpuestos::Entrar(QMdiArea* area)
{
    frmImpuestos* ventana = form_support::showSingle(g_frmImpuestos, area);
    ventana->activateWindow();
    return ventana;
}

frmImpuestos::frmImpuestos(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmImpuestos"));
    setWindowTitle(QStringLiteral("Impuestos"));
    // The widgets have to exist first: the lines below write straight into the boxes and the list.
    Construye();

    const Impuestos::Datos_Editor datos = Impuestos::Lee_Editor();
    txtNombre[1]->setText(datos.Nombre1);
    txtNombre[2]->setText(datos.Nombre2);
    m_lista = Impuestos::Lista_Tasas(datos.Tasas);
    Rellena_Lista();

    // Enter saves, as F6; in a rate box it enters the typed rate first.
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Return, [this] {
        // Graba stores m_lista and does not look at the rate boxes, so a rate still being typed
        // has to enter the list before the save.
        if (focusWidget() == txtTasa[1] || focusWidget() == txtTasa[2])
            Introduce_Tasa();
        Graba();
    });
    teclas->onRelease(Qt::Key_F6, [this] { Graba(); });
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Basico::resaltaCampos(this, false, Basico::Campos::CajasDeTexto);
}

frmImpuestos::~frmImpuestos() = default;

void frmImpuestos::Construye()
{
    auto* rejilla = new QGridLayout(this);
    // Slot 0 is a filler, here and in txtNombre and txtTasa, whose element 0 stays null: loops
    // over these arrays run from 1 to 2.
    const char* const nombres[] = {"", "&Nombre Impuesto:", "&Nombre Impuesto 2:"};
    const char* const tasas[] = {"", "Tasa impuesto:", "Tasa impuesto &2:"};
    for (int i = 1; i <= 2; ++i) {
        auto* etiqueta = new QLabel(QString::fromUtf8(nombres[i]), this);
        etiqueta->setObjectName(QStringLiteral("lblNombre(%1)").arg(i));
        txtNombre[i] = new QLineEdit(this);
        txtNombre[i]->setObjectName(QStringLiteral("txtNombre(%1)").arg(i));
        txtNombre[i]->setMaxLength(30);
        etiqueta->setBuddy(txtNombre[i]);
        rejilla->addWidget(etiqueta, i - 1, 0);
        rejilla->addWidget(txtNombre[i], i - 1, 1, 1, 2);
    }
    for (int i = 1; i <= 2; ++i) {
        auto* etiqueta = new QLabel(QString::fromUtf8(tasas[i]), this);
        etiqueta->setObjectName(QStringLiteral("lblTasa(%1)").arg(i));
        txtTasa[i] = new QLineEdit(this);
        txtTasa[i]->setObjectName(QStringLiteral("txtTasa(%1)").arg(i));
        etiqueta->setBuddy(txtTasa[i]);
        rejilla->addWidget(etiqueta, i + 1, 0);
        // The rate boxes take one column where the names take two, which leaves column 2 free. The
        // second box falls in row 3 (i + 1 with i = 2), and the arrow button goes beside it.
        rejilla->addWidget(txtTasa[i], i + 1, 1);
    }
    auto* pctIntroduce = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this);
    pctIntroduce->setObjectName(QStringLiteral("pctIntroduce"));
    pctIntroduce->setToolTip(QStringLiteral("Introducir tasa"));
    pctIntroduce->setAutoDefault(false);
    rejilla->addWidget(pctIntroduce, 3, 2);
    chPVentas = new QCheckBox(QStringLiteral("Predeterminada"), this);
    chPVentas->setObjectName(QStringLiteral("chPVentas"));
    chPCompras = new QCheckBox(QStringLiteral("Predeterminado en compras"), this);
    chPCompras->setObjectName(QStringLiteral("chPCompras"));
    rejilla->addWidget(chPVentas, 4, 0, 1, 3);
    rejilla->addWidget(chPCompras, 5, 0, 1, 3);
    lstTasas = new QListWidget(this);
    lstTasas->setObjectName(QStringLiteral("lstTasas"));
    rejilla->addWidget(lstTasas, 6, 0, 1, 3);
    auto* label9 = new QLabel(QStringLiteral("Impuesto 1: 1er. tipo de tasa (p.ej.: IVA)\n"
                                             "Impuesto 2: 2º tipo de tasa (p.ej.: Rec. Eq., déjese en blanco si no se utiliza)"),
                              this);
    label9->setObjectName(QStringLiteral("Label9"));
    label9->setWordWrap(true);
    rejilla->addWidget(label9, 7, 0, 1, 3);
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    rejilla->addWidget(cmdOk, 8, 0);
    rejilla->addWidget(command7, 8, 2);

    connect(pctIntroduce, &QPushButton::clicked, this, [this] { Introduce_Tasa(); });
    connect(lstTasas, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstTasas_Click(lstTasas->row(item)); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Graba(); });
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
}

// Redraws the visible list from m_lista. Clicks use the row number as an index into m_lista, so
// this has to run after a change to it, or a click would reach another rate.
void frmImpuestos::Rellena_Lista()
{
    lstTasas->clear();
    lstTasas->addItems(m_lista.Textos());
}

void frmImpuestos::Limpia_Entrada()
{
    txtTasa[1]->clear();
    txtTasa[2]->clear();
    chPVentas->setChecked(false);
    chPCompras->setChecked(false);
    txtTasa[1]->setFocus();
}

// Checks both boxes before touching m_lista, so a text that is no number leaves the list as it was
// and the focus on the box at fault. An empty box passes the check, which lets a rate be entered
// without a second tax.
void frmImpuestos::Introduce_Tasa()
{
    for (int i : {1, 2})
        if (!txtTasa[i]->text().trimmed().isEmpty() && !Basico::Lee_Numero_Tecleado(txtTasa[i]->text())) {
            Basico::Avisa_No_Numero(i == 1 ? QStringLiteral("Tasa impuesto") : QStringLiteral("Tasa impuesto 2"));
            txtTasa[i]->setFocus();
            return;
        }
    const double tasa1 = double(Basico::Numero_Tecleado(txtTasa[1]->text()));
    const double tasa2 = double(Basico::Numero_Tecleado(txtTasa[2]->text()));
    // The boxes are emptied only when the rate is accepted; after a refusal they keep what was
    // typed, ready to be corrected.
    if (m_lista.Introduce(tasa1, tasa2, chPVentas->isChecked(), chPCompras->isChecked()))
        Limpia_Entrada();
    else
        platform::aviso(QStringLiteral("Ya existe dicha tasa."));
    Rellena_Lista();
}

// Asks whether to delete the clicked rate; a "no" means edit it, and its values go back to the
// boxes and marks for Introduce_Tasa to take in again.
void frmImpuestos::lstTasas_Click(int fila)
{
    if (fila < 0 || fila >= int(m_lista.tasas().size()))
        return;
    if (platform::pregunta(QStringLiteral("¿Desea eliminar la tasa seleccionada?"))) {
        m_lista.Quita(fila);
        Limpia_Entrada();
        Rellena_Lista();
        // The row number counts for the list as it was before the removal, so it must not be used
        // again below.
        return;
    }
    m_lista.Edita(fila);
    const Impuestos::Tasa& t = m_lista.tasas()[fila];
    txtTasa[1]->setText(Basico::Numero_SQL(t.Tasa1));
    txtTasa[2]->setText(Basico::Numero_SQL(t.Tasa2));
    chPVentas->setChecked(t.PVentas != 0);
    chPCompras->setChecked(t.PCompras != 0);
}

void frmImpuestos::Graba()
{
    // On failure the window stays open with m_lista and the names untouched, so the save can be
    // tried again.
    if (!Impuestos::Graba_Editor(txtNombre[1]->text(), txtNombre[2]->text(), m_lista.tasas())) {
        platform::aviso(QStringLiteral("No se han podido grabar los impuestos."));
        return;
    }
    form_support::closeForm(this);
}
