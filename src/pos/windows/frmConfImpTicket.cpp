/*
 * Lets the user edit printer, cash drawer and display settings that belong to the caller. The
 * constructor builds the boxes and ends with Carga, which fills the lists and copies the caller's
 * values into them. From then on the boxes hold the edits, until Acepta_Impresora_Ticket checks
 * the line width and writes everything back through m_variables; Cierra_Impresora_Ticket leaves
 * the caller's object as it was. List choices are stored as whole texts, not as positions, so
 * loading finds them again by their wording.
 */
#include "pos/windows/frmConfImpTicket.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "pos/windows/ventanas_comun.h"

namespace {

QComboBox* comboImpTicket(QWidget* padre, const QString& nombre, bool editable)
{
    auto* c = form_support::named<QComboBox>(padre, nombre);
    c->setEditable(editable);
    return c;
}

QLabel* etiquetaImpTicket(QWidget* padre, const QString& texto, QWidget* control = nullptr)
{
    return VentanasPos::Etiqueta(padre, texto, control);
}

// Shows a text in a box: its entry when listed; typed text in an editable box; otherwise no choice.
void fijaTextoImpTicket(QComboBox* c, const QString& texto)
{
    // The comparison covers the whole text and its case, so an entry reworded in a list no longer
    // matches a setting saved under the old wording. An editable box still shows that setting as
    // typed text and keeps it on the next accept; a fixed list ends with nothing selected.
    const int i = c->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        c->setCurrentIndex(i);
    else if (c->isEditable())
        c->setEditText(texto);
    else
        c->setCurrentIndex(-1);
}

// Turns typed text into a whole number that fits 16 bits. std::rint rounds halves to the even
// neighbour in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4. The result is then held
// between -32768 and 32767: 40000 becomes 32767, where a bare qint16 cast would wrap it to -25536.
int enteroImpTicket(const QString& texto)
{
    const double v = std::rint(platform::textValue(texto.trimmed()));
    return int(qBound(-32768.0, v, 32767.0));
}

} // namespace

// Shared by the printer port box and, behind one extra entry, the drawer port box. The part in
// parentheses is stored too, because accepting takes currentText whole.
QStringList frmConfImpTicket::Puertos()
{
    return {QStringLiteral("LPT1 (Paralelo 1)"), QStringLiteral("LPT2 (Paralelo 2)"), QStringLiteral("LPT3 (Paralelo 3)"),
            QStringLiteral("COM1 (Serie 1)"),    QStringLiteral("COM2 (Serie 2)"),    QStringLiteral("COM3 (Serie 3)"),
            QStringLiteral("COM4 (Serie 4)"),    QStringLiteral("COM5 (Serie 5)"),    QStringLiteral("COM6 (Serie 6)"),
            QStringLiteral("ESDPRT001 (Epson 1)"), QStringLiteral("ESDPRT002 (Epson 2)"),
            QStringLiteral("ESDPRT003 (Epson 3)")};
}

QStringList frmConfImpTicket::Inicios()
{
    return {ConfTicket::Inicio_Defecto};
}

// After the first entry, each one is a sequence written out as text with a label behind the
// semicolon. Nothing here interprets it: the dialog stores the chosen line complete, label
// included, or whatever was typed in its place.
QStringList frmConfImpTicket::Cortes()
{
    return {ConfTicket::Sin_Corte,
            QStringLiteral("chr(27) + chr(109); (Impresora estándar)"),
            QStringLiteral("chr(29) + chr(86) + chr(1) + chr(0); (Impresora estándar 2)"),
            QStringLiteral("chr(27) + \"m\"; (Epson 1)"),
            QStringLiteral("chr(27) + \"n\"; (Epson 2)"),
            QStringLiteral("chr(27) + chr(105); (Epson 3)")};
}

// Labels alone do not identify an entry: the two Epson TM lines differ only in chr(0) or chr(1)
// after "p", so the full text has to be kept and compared.
QStringList frmConfImpTicket::Aperturas()
{
    return {ConfTicket::Sin_Apertura,
            QStringLiteral("chr(27) + chr(112) + chr(0) + chr(60) + chr(240); (generica)"),
            QStringLiteral("chr(27) + \"p\" + chr(0) + chr(25) + chr(250); (Epson TM)"),
            QStringLiteral("chr(27) + \"p\" + chr(1) + chr(25) + chr(250); (Epson TM)"),
            QStringLiteral("chr(27) + chr(112) + chr(0) + chr(50) + chr(250) + chr(255) + chr(255) + chr(255) + chr(255) + chr(0); (genérica 2)"),
            QStringLiteral("chr(27) + chr(112) + chr(0) + chr(50) + chr(0) + chr(0) + chr(0) + chr(0) + chr(0) + chr(0); (Epson standard)"),
            QStringLiteral("chr(27) + chr(112) + chr(1) + chr(50) + chr(0) + chr(0) + chr(0) + chr(0) + chr(0) + chr(0); (Epson standard 2)"),
            QStringLiteral("chr(27) + chr(112) + chr(0) + chr(60) + chr(240) + chr(0) + chr(0) + chr(0) + chr(0) + chr(0); (Samsung)"),
            QStringLiteral("chr(27) + chr(7); (IBM SureOne 1)"),
            QStringLiteral("chr(28); (IBM SureOne 2)"),
            QStringLiteral("chr(27) + chr(7) + chr(5) + chr(5) + chr(7); (OKI 1)"),
            QStringLiteral("chr(27) + chr(7) + chr(10) + chr(10) + chr(7); (OKI 2)")};
}

// Keeps a reference to the caller's settings, not a copy, so that object must outlive the dialog.
frmConfImpTicket::frmConfImpTicket(ConfTicket::Variables_Impresora& variables, QWidget* parent)
    : QDialog(parent)
    , m_variables(variables)
{
    setObjectName(QStringLiteral("frmConfImpTicket"));
    setWindowTitle(QStringLiteral("Configuración Impresora Ticket"));
    auto* caja = new QGridLayout(this);

    auto* frame1 = new QGroupBox(QStringLiteral("Configuracion impresora:"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g1 = new QGridLayout(frame1);
    // Both radio buttons have frame1 as parent, which makes Qt treat them as an exclusive pair:
    // checking one clears the other, so Acepta_Impresora_Ticket needs to test only Option1.
    Option1 = new QRadioButton(QStringLiteral("Impresora instalada en el sistema (CUPS):"), frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    cmbPrinter = comboImpTicket(frame1, QStringLiteral("cmbPrinter"), false);
    Option2 = new QRadioButton(
        QStringLiteral("Impresora no instalada en el sistema. Seleccione el puerto de conexión:"), frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    cmbPuerto = comboImpTicket(frame1, QStringLiteral("cmbPuerto"), true);
    txtCaracteres = form_support::named<QLineEdit>(frame1, QStringLiteral("txtCaracteres"));
    txtMargen = form_support::named<QLineEdit>(frame1, QStringLiteral("txtMargen"));
    txtLin = form_support::named<QLineEdit>(frame1, QStringLiteral("txtLin"));
    cmbInicio = comboImpTicket(frame1, QStringLiteral("cmbInicio"), true);
    cmbCorte = comboImpTicket(frame1, QStringLiteral("cmbCorte"), true);
    chGrafica = new QCheckBox(QStringLiteral("Impresora con funciones gráficas"), frame1);
    chGrafica->setObjectName(QStringLiteral("chGrafica"));
    // Each row ends with f++ in its last cell, so the counter moves on once per row; a new row
    // must keep that pattern or it lands on top of another.
    int f = 0;
    g1->addWidget(Option1, f, 0);
    g1->addWidget(cmbPrinter, f++, 1);
    g1->addWidget(Option2, f, 0);
    g1->addWidget(cmbPuerto, f++, 1);
    g1->addWidget(etiquetaImpTicket(frame1, QStringLiteral("Máximo de Caracteres por línea:")), f, 0);
    g1->addWidget(txtCaracteres, f++, 1);
    g1->addWidget(etiquetaImpTicket(frame1, QStringLiteral("Caracteres margen izquierdo:")), f, 0);
    g1->addWidget(txtMargen, f++, 1);
    g1->addWidget(etiquetaImpTicket(frame1, QStringLiteral("Líneas en blanco tras la impresión:")), f, 0);
    g1->addWidget(txtLin, f++, 1);
    g1->addWidget(etiquetaImpTicket(frame1, QStringLiteral("Inicialización de la impresora:")), f, 0);
    g1->addWidget(cmbInicio, f++, 1);
    g1->addWidget(etiquetaImpTicket(frame1, QStringLiteral("Corte de papel:")), f, 0);
    g1->addWidget(cmbCorte, f++, 1);
    g1->addWidget(chGrafica, f++, 0, 1, 2);

    auto* frame2 = new QGroupBox(QStringLiteral("Configuración cajón"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g2 = new QGridLayout(frame2);
    cmbPuertoCajon = comboImpTicket(frame2, QStringLiteral("cmbPuertoCajon"), true);
    cmbApertura = comboImpTicket(frame2, QStringLiteral("cmbApertura"), true);
    g2->addWidget(etiquetaImpTicket(frame2, QStringLiteral("&Cajón instalado en el puerto:"), cmbPuertoCajon), 0, 0);
    g2->addWidget(cmbPuertoCajon, 0, 1);
    g2->addWidget(etiquetaImpTicket(frame2, QStringLiteral("Apertura de cajón")), 1, 0);
    g2->addWidget(cmbApertura, 1, 1);

    auto* frame3 = new QGroupBox(QStringLiteral("Configuración visor"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto* g3 = new QGridLayout(frame3);
    cmbVisor = comboImpTicket(frame3, QStringLiteral("cmbVisor"), false);
    txtCarVisor = form_support::named<QLineEdit>(frame3, QStringLiteral("txtCarVisor"));
    g3->addWidget(etiquetaImpTicket(frame3, QStringLiteral("&Visor instalado en el puerto:"), cmbVisor), 0, 0);
    g3->addWidget(cmbVisor, 0, 1);
    g3->addWidget(etiquetaImpTicket(frame3, QStringLiteral("&Caracteres por línea:"), txtCarVisor), 1, 0);
    g3->addWidget(txtCarVisor, 1, 1);

    auto* nota = new QLabel(
        QStringLiteral("Consulte el manual de su impresora, cajón y visor para instalar todo correctamente. En caso "
                       "de duda, o de no lograr configurar correctamente todos los parámetros, llámenos o "
                       "contáctenos por e-mail."),
        this);
    nota->setWordWrap(true);
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    caja->addWidget(frame1, 0, 0, 1, 2);
    caja->addWidget(frame2, 1, 0, 1, 2);
    caja->addWidget(frame3, 2, 0, 1, 2);
    caja->addWidget(nota, 3, 0, 1, 2);
    caja->addWidget(cmdOk, 4, 0);
    caja->addWidget(command7, 4, 1);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Acepta_Impresora_Ticket(); });
    connect(command7, &QPushButton::clicked, this, [this] { Cierra_Impresora_Ticket(); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Acepta_Impresora_Ticket(); });
    teclas->onRelease(Qt::Key_Escape, [this] { Cierra_Impresora_Ticket(); });

    // Has to follow the creation of the boxes, since Carga uses their pointers without testing
    // them.
    Carga();
    Basico::Centra_Formulario(this);
}

// Fills the lists first and selects afterwards, because fijaTextoImpTicket can only pick entries
// that are already there. The three sequence boxes are filled without a clear, so this relies on
// the constructor's single call; a second one would list their entries twice.
void frmConfImpTicket::Carga()
{
    cmbPrinter->clear();
    cmbPrinter->addItems(ConfTicket::Impresoras_Instaladas());
    cmbPuerto->clear();
    cmbPuerto->addItems(Puertos());
    cmbVisor->clear();
    // A display hangs on a port of its own: printer queues are no ports here.
    cmbVisor->addItems({ConfTicket::Sin_Visor, QStringLiteral("LPT1 (Paralelo 1)"), QStringLiteral("LPT2 (Paralelo 2)"),
                        QStringLiteral("LPT3 (Paralelo 3)"), QStringLiteral("COM1 (Serie 1)"),
                        QStringLiteral("COM2 (Serie 2)"), QStringLiteral("COM3 (Serie 3)")});
    cmbPuertoCajon->clear();
    cmbPuertoCajon->addItems(QStringList {ConfTicket::Cajon_En_Impresora} + Puertos());
    cmbInicio->addItems(Inicios());
    cmbCorte->addItems(Cortes());
    cmbApertura->addItems(Aperturas());

    const ConfTicket::Variables_Impresora& v = m_variables;
    // Impresora holds a queue name or a port text depending on Opcion, so it goes to just one of
    // the two boxes. Only 1 means a queue; any other number is read as a port.
    if (v.Opcion == 1) {
        Option1->setChecked(true);
        fijaTextoImpTicket(cmbPrinter, v.Impresora);
    } else {
        Option2->setChecked(true);
        fijaTextoImpTicket(cmbPuerto, v.Impresora);
    }
    txtCaracteres->setText(QString::number(v.Caracteres));
    txtMargen->setText(QString::number(v.Margen));
    fijaTextoImpTicket(cmbInicio, v.Inicio);
    fijaTextoImpTicket(cmbCorte, v.Corte);
    fijaTextoImpTicket(cmbApertura, v.Apertura);
    // Visor joins the port and the characters per line with a caret. "COM1 (Serie 1)^20" has it at
    // index 14, so left(14) gives the port and mid(15) gives 20. Without a caret the whole text is
    // the port, and a missing, zero or negative width leaves the default of 20. Blank text selects
    // Sin_Visor.
    QString puerto = ConfTicket::Sin_Visor;
    QString ancho = QStringLiteral("20");
    if (!v.Visor.trimmed().isEmpty()) {
        const qsizetype p = v.Visor.indexOf(u'^');
        puerto = p >= 0 ? v.Visor.left(p) : v.Visor;
        if (p >= 0 && platform::textValue(v.Visor.mid(p + 1)) > 0)
            ancho = v.Visor.mid(p + 1);
    }
    fijaTextoImpTicket(cmbVisor, puerto);
    txtCarVisor->setText(ancho);
    fijaTextoImpTicket(cmbPuertoCajon, v.Puerto_Cajon);
    txtLin->setText(QString::number(v.Lineas_Finales));
    chGrafica->setChecked(v.Impresora_Grafica == 1);
}

void frmConfImpTicket::Acepta_Impresora_Ticket()
{
    // The check comes before the first assignment, so a refused width leaves the caller's settings
    // untouched and the dialog open with the focus in that box.
    if (txtCaracteres->text().isEmpty() || platform::textValue(txtCaracteres->text()) <= 0) {
        platform::aviso(QStringLiteral("Número de Caracteres no Válido"));
        txtCaracteres->setFocus();
        return;
    }
    ConfTicket::Variables_Impresora& v = m_variables;
    v.Caracteres = qint16(enteroImpTicket(txtCaracteres->text()));
    v.Margen = qint16(enteroImpTicket(txtMargen->text()));
    if (Option1->isChecked()) {
        v.Opcion = 1;
        v.Impresora = cmbPrinter->currentText();
    } else {
        v.Opcion = 2;
        v.Impresora = cmbPuerto->currentText();
    }
    v.Inicio = cmbInicio->currentText();
    v.Corte = cmbCorte->currentText();
    v.Apertura = cmbApertura->currentText();
    // Must keep the form that Carga splits at the first caret; the caret and width are added even
    // when Sin_Visor is chosen.
    v.Visor = cmbVisor->currentText() + u'^' + txtCarVisor->text();
    v.Puerto_Cajon = cmbPuertoCajon->currentText();
    v.Lineas_Finales = qint16(enteroImpTicket(txtLin->text()));
    v.Impresora_Grafica = chGrafica->isChecked() ? 1 : 0;
    accept();
}

// Needs no undo, because m_variables is written only in Acepta_Impresora_Ticket.
void frmConfImpTicket::Cierra_Impresora_Ticket()
{
    reject();
}
