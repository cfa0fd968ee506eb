/*
 * Edits one of the two customer label layouts in a modal dialog with a scaled preview. The
 * constructor builds a widget for each of the 17 lines of the layout file and keeps them in a list
 * in file order. That list is the only link between screen and file: the redraw and the save both
 * read it by position, so its order must match the line numbers used by EtiquetasClientes.
 */
#include "labels/windows/frmConfEtsClientes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "labels/ConfEts.h"
#include "labels/EtiquetasClientes.h"
#include "platform/windows/twips.h"

void frmConfEtsClientes::LeeEtiqueta1(QWidget* parent)
{
    frmConfEtsClientes ventana(1, parent);
    ventana.exec();
}

void frmConfEtsClientes::LeeEtiqueta2(QWidget* parent)
{
    frmConfEtsClientes ventana(2, parent);
    ventana.exec();
}

frmConfEtsClientes::frmConfEtsClientes(int tipo, QWidget* parent)
    : QDialog(parent)
    , m_tipo(tipo)
{
    setObjectName(QStringLiteral("frmConfEtsClientes"));
    setWindowTitle(QStringLiteral("Configuración de etiquetas de clientes %1").arg(tipo));
    using form_support::named;
    // Lines in file order: name, caption, frame.
    struct Campo_Clientes {
        const char* nombre;
        const char* titulo;
        int marco;
    };
    const Campo_Clientes campos[] = {
        {"filas", "&Nº filas:", 0}, {"columnas", "Nº c&olumnas:", 0}, {"sup_margen", "&Superior:", 0},
        {"lat_margen", "&Lateral:", 0}, {"ancho_etiqueta", "A&ncho de Etiqueta: (mm.)", 1},
        {"alto_etiqueta", "A&lto de Etiqueta: (mm.)", 1}, {"Check1", "Imprimir", 2},
        {"h_cbarras", "Inicio &Horizontal: (mm.)", 2}, {"v_cbarras", "Inicio &Vertical: (mm.)", 2},
        {"ancho_cbarras", "A&ncho C.Barras: (mm.)", 2}, {"alto_cbarras", "A&lto C.Barras: (mm.)", 2},
        {"Check2", "Imprimir", 3}, {"h_PVP", "Inicio &Horizontal: (mm.)", 3}, {"v_PVP", "Inicio &Vertical: (mm.)", 3},
        {"Check3", "Imprimir", 4}, {"h_concepto", "Inicio &Horizontal: (mm.)", 4},
        {"v_concepto", "Inicio &Vertical: (mm.)", 4}};
    const char* marcos[] = {"Configuración papel:", "Dimensiones de la Etiqueta:", "Dimensiones Código de Barras:",
                            "Posición PVP:", "Posición Concepto:"};
    auto* rejilla = new QGridLayout(this);
    QFormLayout* formas[5];
    for (int i = 0; i < 5; ++i) {
        auto* g = new QGroupBox(QString::fromUtf8(marcos[i]), this);
        formas[i] = new QFormLayout(g);
        // Three frames go in column 0 and two in column 1, which leaves row 2, column 1 for the
        // preview.
        rejilla->addWidget(g, i % 3, i / 3);
    }
    const QStringList valores = EtiquetasClientes::Carga_Configuracion(tipo);
    int linea = 0;
    for (const Campo_Clientes& c : campos) {
        QWidget* padre = formas[c.marco]->parentWidget();
        if (EtiquetasClientes::Es_Marca(linea + 1)) {
            auto* m = named<QCheckBox>(padre, QString::fromLatin1(c.nombre), QString::fromUtf8(c.titulo));
            // Set before the signal is connected: a redraw at this point would use preview widgets
            // that are only created further down.
            m->setChecked(valores.value(linea) == QStringLiteral("1"));
            formas[c.marco]->addRow(m);
            connect(m, &QCheckBox::toggled, this, [this] { Redibuja_Etiqueta(); });
            m_campos << m;
        } else {
            auto* t = named<QLineEdit>(padre, QString::fromLatin1(c.nombre), valores.value(linea));
            formas[c.marco]->addRow(QString::fromUtf8(c.titulo), t);
            // The first four lines, the rows, columns and margins of the sheet, do not change the
            // drawing of a single label.
            if (linea >= 4)
                connect(t, &QLineEdit::textChanged, this, [this] { Redibuja_Etiqueta(); });
            m_campos << t;
        }
        ++linea;
    }
    auto* marco = new QWidget(this);
    platform::resizeTwips(marco, 3735, 3015);
    marco->setMinimumSize(marco->size());
    Picture1 = named<QWidget>(marco, QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette blanco = Picture1->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(blanco);
    cbarras = named<QLabel>(Picture1, QStringLiteral("cbarras"));
    cbarras->setStyleSheet(QStringLiteral("background: black;"));
    PVP = named<QLabel>(Picture1, QStringLiteral("PVP"), QStringLiteral("Dirección:"));
    concepto = named<QLabel>(Picture1, QStringLiteral("concepto"), QStringLiteral("Cliente:"));
    rejilla->addWidget(marco, 2, 1);
    auto botones = form_support::acceptExitRow(this, QStringLiteral("Command1"), QStringLiteral("Command2"));
    rejilla->addLayout(botones.row, 3, 0, 1, 2);
    connect(botones.accept, &QPushButton::clicked, this, [this] { Graba_Configuracion(); });
    connect(botones.exit, &QPushButton::clicked, this, [this] { reject(); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Graba_Configuracion(); });
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
    Basico::resaltaCampos(this);
    // Loading the values triggered no redraw, so the first drawing is asked for here, once all the
    // widgets exist.
    Redibuja_Etiqueta();
    Basico::Centra_Formulario(this);
}

// Returns the 17 fields in file order, ticks as "1" or "0" and boxes as typed. A widget in the
// list that is not a QCheckBox is taken as a QLineEdit without a check, so no other kind may be
// added.
QStringList frmConfEtsClientes::Campos() const
{
    QStringList c;
    for (QWidget* w : m_campos) {
        if (auto* m = qobject_cast<QCheckBox*>(w))
            c << (m->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        else
            c << static_cast<QLineEdit*>(w)->text();
    }
    return c;
}

void frmConfEtsClientes::Redibuja_Etiqueta()
{
    const QStringList c = Campos();
    auto v = [&c](int linea) { return ConfEts::Valor_Linea(c.value(linea - 1)); };
    PVP->setVisible(c.value(11) == QStringLiteral("1"));
    concepto->setVisible(c.value(14) == QStringLiteral("1"));
    const double w = v(5), h = v(6);
    const double mayor = std::max(w, h);
    // With no positive width or height there is nothing to scale by, so the preview keeps its last
    // geometry.
    if (mayor <= 0)
        return;
    // The longer side sets both scales, one for each axis of the 3735 by 3015 area, so the label
    // cannot outgrow it. A label of 100 by 50 gives sx = 37.35 and sy = 30.15, and a drawing of
    // 3735 by 1507.5 twips.
    const double sx = 3735 / mayor, sy = 3015 / mayor;
    platform::setGeometryTwips(Picture1, 0, 0, w * sx, h * sy);
    platform::setGeometryTwips(cbarras, v(8) * sx, v(9) * sy, std::max(1.0, v(10) * sx), std::max(1.0, v(11) * sy));
    platform::moveTwips(PVP, v(13) * sx, v(14) * sy);
    platform::moveTwips(concepto, v(16) * sx, v(17) * sy);
}

// Closes the dialog only once the file is written; after a failed write it stays open with the
// user's entries.
void frmConfEtsClientes::Graba_Configuracion()
{
    if (EtiquetasClientes::Graba_Configuracion(m_tipo, Campos()))
        accept();
}
