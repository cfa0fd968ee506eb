/*
 * Edits the settings for reading external bar codes and the port of the connected scale. The
 * constructor loads them from CBarExt::Inicializa_Valores_Otro_Codigo into the controls, and Graba
 * collects the controls into a new CBarExt::Valores and stores it. Nothing is written before
 * Graba, so leaving with Command7 or Esc drops the changes.
 */
#include "pos/windows/frmCBarExt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <cmath>

#include "foundation/windows/form_support.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "pos/CBarExt.h"

namespace {

QPointer<frmCBarExt> g_cbarExt;

// Rounds to the nearest whole number, a half going to the even one (2.5 gives 2, 3.5 gives 4), and
// limits it to a million either way so that the cast to int cannot overflow. Negative values pass
// through.
int numeroCBarExt(const QLineEdit* caja)
{
    return int(qBound(-1e6, std::rint(platform::textValue(caja->text().trimmed())), 1e6));
}

} // namespace

// No start routine is passed: the values are read in the constructor alone, and since closing
// destroys the window, the next opening reads them afresh.
frmCBarExt* frmCBarExt::Entrar(QMdiArea* area)
{
    return form_support::showSingle(g_cbarExt, area);
}

frmCBarExt::frmCBarExt(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCBarExt"));
    setWindowTitle(QStringLiteral("Códigos de barras externos"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* caja = new QGridLayout(this);
    auto* frame1 = new QGroupBox(QStringLiteral("Códigos de barras externos"), this);
    auto* g1 = new QGridLayout(frame1);
    // Shared by reference with `campo`, which moves it on one row per field: seven fields take
    // rows 0 to 6, the check box row 7 and the note row 8. A field added in between shifts the
    // rest by itself.
    int fila = 0;
    auto campo = [&](const char* nombre, const char* texto) {
        auto* t = new QLineEdit(frame1);
        t->setObjectName(QString::fromLatin1(nombre));
        auto* etiqueta = new QLabel(QString::fromUtf8(texto), frame1);
        // Lets the letter after & in the caption, pressed with Alt, put the focus in the field.
        etiqueta->setBuddy(t);
        g1->addWidget(etiqueta, fila, 0);
        g1->addWidget(t, fila++, 1);
        return t;
    };
    txtIniImp = campo("txtIniImp", "&Posición inicio importe:");
    txtTotImp = campo("txtTotImp", "&Longitud total importe:");
    txtDecsImp = campo("txtDecsImp", "&Decimales importe:");
    txtIniCod = campo("txtIniCod", "Posición &inicio código ticket:");
    txtLongCod = campo("txtLongCod", "L&ongitud código ticket:");
    txtConcepto = campo("txtConcepto", "&Concepto a mostrar:");
    txtSecIni = campo("txtSecIni", "&Secuencia inicio:");
    chActiva = new QCheckBox(QStringLiteral("&Activar uso de códigos de barras externos"), frame1);
    chActiva->setObjectName(QStringLiteral("chActiva"));
    g1->addWidget(chActiva, fila++, 0, 1, 2);
    auto* nota1 = new QLabel(QStringLiteral("Se entienden por códigos de barras externos, los generados por pesas, "
                                            "básculas, u otras máquinas expendedoras de tickets de secciones como "
                                            "charcutería, frutería, etc."),
                             frame1);
    nota1->setWordWrap(true);
    g1->addWidget(nota1, fila++, 0, 1, 2);

    auto* frame2 = new QGroupBox(QStringLiteral("Balanza conectada al ordenador"), this);
    auto* g2 = new QGridLayout(frame2);
    cmbPuerto = new QComboBox(frame2);
    cmbPuerto->setObjectName(QStringLiteral("cmbPuerto"));
    auto* lblPuerto = new QLabel(QStringLiteral("&Puerto de conexión:"), frame2);
    lblPuerto->setBuddy(cmbPuerto);
    g2->addWidget(lblPuerto, 0, 0);
    g2->addWidget(cmbPuerto, 0, 1);
    auto* nota2 = new QLabel(QStringLiteral("Para capturar la lectura de la balanza será preciso situarse en el campo "
                                            "Uds. del formulario de ventas y pulsar las teclas Ctrl+B"),
                             frame2);
    nota2->setWordWrap(true);
    g2->addWidget(nota2, 1, 0, 1, 2);

    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    caja->addWidget(frame1, 0, 0, 1, 2);
    caja->addWidget(frame2, 1, 0, 1, 2);
    caja->addWidget(cmdOk, 2, 0);
    caja->addWidget(command7, 2, 1);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Graba(); });
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Graba(); });
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });

    const CBarExt::Valores v = CBarExt::Inicializa_Valores_Otro_Codigo();
    txtIniImp->setText(QString::number(v.IniImp));
    txtTotImp->setText(QString::number(v.LongTotImp));
    txtDecsImp->setText(QString::number(v.DecsImp));
    txtIniCod->setText(QString::number(v.IniCod));
    txtLongCod->setText(QString::number(v.LongCod));
    txtConcepto->setText(v.OConcepto);
    txtSecIni->setText(v.SecIni);
    // Just the value 1 ticks the box; another value shows as unticked and is saved as 0.
    chActiva->setChecked(v.Activa == 1);
    // Graba stores the chosen caption itself, so these texts are also the stored values: rewording
    // one would leave settings saved with the old wording without a match.
    cmbPuerto->addItems({CBarExt::Sin_Balanza, QStringLiteral("LPT1 (Paralelo 1)"), QStringLiteral("LPT2 (Paralelo 2)"),
                         QStringLiteral("LPT3 (Paralelo 3)"), QStringLiteral("COM1 (Serie 1)"),
                         QStringLiteral("COM2 (Serie 2)"), QStringLiteral("COM3 (Serie 3)"),
                         QStringLiteral("COM4 (Serie 4)"), QStringLiteral("COM5 (Serie 5)"),
                         QStringLiteral("COM6 (Serie 6)")});
    // findText gives -1 for a port that is not in the list; qMax turns that into entry 0,
    // Sin_Balanza, which the next save then writes.
    cmbPuerto->setCurrentIndex(qMax(0, cmbPuerto->findText(v.Puerto)));
}

// The two texts are passed on as typed, blanks included, unlike the numbers, which numeroCBarExt
// trims.
void frmCBarExt::Graba()
{
    CBarExt::Valores v;
    v.IniImp = numeroCBarExt(txtIniImp);
    v.LongTotImp = numeroCBarExt(txtTotImp);
    v.DecsImp = numeroCBarExt(txtDecsImp);
    v.IniCod = numeroCBarExt(txtIniCod);
    v.LongCod = numeroCBarExt(txtLongCod);
    v.OConcepto = txtConcepto->text();
    v.Activa = chActiva->isChecked() ? 1 : 0;
    v.SecIni = txtSecIni->text();
    v.Puerto = cmbPuerto->currentText();
    if (!CBarExt::Graba_Valores(v)) {
        // The window stays open after a failure, so what was typed is kept for another try.
        platform::aviso(QStringLiteral("No se ha podido grabar el fichero \"OCBar.ini\"."));
        return;
    }
    form_support::closeForm(this);
}
