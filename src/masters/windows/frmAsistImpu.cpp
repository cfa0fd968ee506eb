/*
 * Runs the tax assistant as a modal dialog: Entrar prepares the tables, Carga copies the stored
 * state into the boxes, and Acepta checks and saves what they hold. Each tick of a rate box
 * rebuilds the list of default rates from the boxes now ticked, while m_listo keeps that from
 * happening during loading. The rates editor is only asked for inside the dialog; Entrar opens it
 * once the modal loop has ended.
 */
#include "masters/windows/frmAsistImpu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/AsistImpu.h"
#include "masters/Impuestos.h"
#include "masters/windows/frmImpuestos.h"
#include "platform/messages.h"

void frmAsistImpu::Entrar(QMdiArea* area, QWidget* parent)
{
    frmAsistImpu ventana(parent);
    Impuestos::Actualiza_Varios_Ivas();
    QCoreApplication::processEvents();
    Basico::Centra_Formulario(&ventana);
    ventana.Carga();
    ventana.exec();
    // The flag is read after exec returns, when the dialog no longer blocks the other windows, so
    // the editor can be used at once.
    if (ventana.Pide_Editor()) {
        QCoreApplication::processEvents();
        frmImpuestos::Entrar(area);
    }
}

frmAsistImpu::frmAsistImpu(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAsistImpu"));
    setWindowTitle(QStringLiteral("Asistente para la configuración de impuestos"));
    Construye();
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Acepta(); });
    teclas->onRelease(Qt::Key_Return, [this] { Acepta(); });
}

frmAsistImpu::~frmAsistImpu() = default;

void frmAsistImpu::Construye()
{
    auto* rejilla = new QGridLayout(this);
    auto* label1 = new QLabel(QStringLiteral("Seleccione las distintas tasas impositivas con las que desea trabajar (en caso "
                                             "de duda, seleccione las menos posibles, más tarde podrá seleccionar más si las "
                                             "necesita)."),
                              this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    rejilla->addWidget(label1, 0, 0, 1, 2);
    int fila = 1;
    for (const AsistImpu::Preset& p : AsistImpu::Presets()) {
        auto* casilla = new QCheckBox(p.titulo, this);
        casilla->setObjectName(QStringLiteral("Check1(%1)").arg(p.indice));
        rejilla->addWidget(casilla, fila, 0);
        auto* recargo = new QLabel(AsistImpu::Texto_Recargo(p), this);
        recargo->setObjectName(QStringLiteral("lblRecargo(%1)").arg(p.indice));
        rejilla->addWidget(recargo, fila++, 1);
        // Keyed by the preset's own index, not by its row in the grid, because Lee_Estado,
        // Lista_Marcadas and Graba exchange these same indices.
        Check1[p.indice] = casilla;
        connect(casilla, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    }
    Label3 = new QLabel(QStringLiteral("Tasa predeterminada:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    // The default's row keeps its room while hidden, so that a tick never moves the boxes
    // under the pointer.
    for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Combo2)}) {
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
    }
    rejilla->addWidget(Label3, fila, 0);
    rejilla->addWidget(Combo2, fila++, 1);
    auto* label2 = new QLabel(QStringLiteral("Nombre impuesto:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    txtImpuesto = new QLineEdit(this);
    txtImpuesto->setObjectName(QStringLiteral("txtImpuesto"));
    rejilla->addWidget(label2, fila, 0);
    rejilla->addWidget(txtImpuesto, fila++, 1);
    chREBU = new QCheckBox(QStringLiteral("Trabajar con artículos sujetos a REBU"), this);
    chREBU->setObjectName(QStringLiteral("chREBU(0)"));
    rejilla->addWidget(chREBU, fila++, 0, 1, 2);

    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    cmdOk->setText(QString());
    auto* command1 = new QPushButton(QStringLiteral("Configurar otros tipos de tasas e impuestos"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    // A button in a QDialog is auto-default unless told otherwise, and Enter would then press it
    // when focused; here Enter is meant to accept.
    command1->setAutoDefault(false);
    auto* command2 = new QPushButton(QStringLiteral("Cambiar ivas ya establecidos (por ejemplo, pasar los artículos del "
                                                    "18% al 21%, del 8% al 10%, etc.)"),
                                     this);
    command2->setObjectName(QStringLiteral("Command2"));
    command2->setAutoDefault(false);
    rejilla->addWidget(cmdOk, fila++, 0, 1, 2);
    rejilla->addWidget(command1, fila++, 0, 1, 2);
    rejilla->addWidget(command2, fila++, 0, 1, 2);
    rejilla->setRowStretch(fila, 1);

    connect(cmdOk, &QPushButton::clicked, this, [this] { Acepta(); });
    connect(command1, &QPushButton::clicked, this, [this] {
        // Set before reject, which ends exec; Entrar looks at it straight afterwards. Nothing
        // ticked or typed so far is saved on this way out.
        m_pideEditor = true;
        reject();
    });
    connect(command2, &QPushButton::clicked, this, [this] {
        // The assistant closes only if the program started; otherwise it stays open with its
        // entries intact.
        if (AsistImpu::Arranca_Cambio_Iva())
            reject();
        else
            platform::aviso(QStringLiteral("No se encuentra el programa de cambio de IVA (\"Cambio_Iva.exe\") en la carpeta del programa."));
    });
}

void frmAsistImpu::Carga()
{
    // While false, Check1_Click returns at once, so the ticks set below don't rebuild Combo2
    // before its stored list is in place.
    m_listo = false;
    const AsistImpu::Estado e = AsistImpu::Lee_Estado();
    // Old ticks are cleared first, so a second call shows the stored state and not a mix of both.
    for (const auto& [indice, casilla] : Check1)
        casilla->setChecked(false);
    // The indices must belong to presets that have a box: operator[] on the map would create a
    // null entry for an unknown one.
    for (int indice : e.marcadas)
        Check1[indice]->setChecked(true);
    Combo2->clear();
    Combo2->addItems(e.lista);
    // A negative elegida means no stored default, and the first entry is taken instead; on an
    // empty list Qt leaves nothing selected.
    Combo2->setCurrentIndex(e.elegida >= 0 ? e.elegida : 0);
    Muestra_Combo();
    txtImpuesto->setText(e.nombre);
    chREBU->setChecked(e.rebu);
    m_listo = true;
}

void frmAsistImpu::Muestra_Combo()
{
    // With a single rate there is nothing to choose, so the row hides; an empty list, count 0,
    // still shows it.
    const bool una = Combo2->count() == 1;
    Combo2->setVisible(!una);
    Label3->setVisible(!una);
}

std::vector<int> frmAsistImpu::Marcadas() const
{
    std::vector<int> marcadas;
    // The map is walked by ascending key, so the result is in index order whatever order the boxes
    // were ticked in.
    for (const auto& [indice, casilla] : Check1) {
        if (casilla->isChecked())
            marcadas.push_back(indice);
    }
    return marcadas;
}

void frmAsistImpu::Check1_Click()
{
    if (!m_listo)
        return;
    // The default stays chosen by its rate: read from the table, 0 % is listed as "0 %", and
    // refilled from the boxes as "0 % (Exento)".
    const std::optional<double> elegida = AsistImpu::Tasa_Item(Combo2->currentText());
    Combo2->clear();
    Combo2->addItems(AsistImpu::Lista_Marcadas(Marcadas()));
    // Row 0 is the fallback. If 21 was the default and its box has just been unticked, no entry
    // matches, sitio stays 0 and the first remaining rate becomes the default. If another box was
    // ticked, 21 is found again even when its row has moved.
    int sitio = 0;
    for (int i = 0; elegida && i < Combo2->count(); ++i) {
        // The loop runs only when elegida holds a rate, so an item whose text yields none can't
        // match.
        if (AsistImpu::Tasa_Item(Combo2->itemText(i)) == elegida) {
            sitio = i;
            break;
        }
    }
    Combo2->setCurrentIndex(sitio);
    Muestra_Combo();
}

void frmAsistImpu::Acepta()
{
    const std::vector<int> marcadas = Marcadas();
    // An empty answer means the entries may be saved. For any other, the message is shown, the
    // focus goes to the tax name whichever check failed, and the dialog stays open.
    const QString aviso = AsistImpu::Comprueba(txtImpuesto->text(), marcadas);
    if (!aviso.isEmpty()) {
        platform::aviso(aviso);
        txtImpuesto->setFocus();
        return;
    }
    // Combo2 keeps its current entry while hidden, so a lone ticked rate is still passed as the
    // default.
    if (!AsistImpu::Graba(marcadas, AsistImpu::Tasa_Item(Combo2->currentText()), txtImpuesto->text(),
                          chREBU->isChecked())) {
        platform::aviso(QStringLiteral("No se han podido grabar los impuestos."));
        return;
    }
    accept();
}
