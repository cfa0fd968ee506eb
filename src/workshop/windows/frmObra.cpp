/*
 * Edits one labour rate, or a new one while ID_Actual is -1. Entrar sets ID_Actual and calls
 * Muestra, which loads the stored rate or falls back to Nuevo. Typing in a price box records it in
 * m_tecleada; when the box loses the focus, eventFilter hands it to Sincroniza, which rewrites the
 * prices that Obra::Calcula_Precios returns. Graba brings a box still being typed in up to date
 * before it reads them all, and a successful save or deletion ends in Nuevo, ready for another
 * rate.
 */
#include "workshop/windows/frmObra.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"
#include "platform/windows/twips.h"

namespace {

// Turns null when the window is destroyed, so Entrar and Abierta can test it at any time.
QPointer<frmObra> g_frmObra;

// A price per hour with all its digits (a shorter text would round what the card saves back).
QString obraPrecio(const std::optional<double>& v)
{
    // QString::number keeps 6 digits by default, which would turn 12.3456789 into 12.3457; 15
    // digits show it whole. A missing price gives an empty box.
    return v ? QString::number(*v, 'g', 15) : QString();
}

} // namespace

frmObra* frmObra::Entrar(qint32 ID, QMdiArea* area)
{
    // Deleted at once rather than closed: close() on a WA_DeleteOnClose window only schedules the
    // deletion, and the pointer would still hold the old window when showSingle runs.
    if (g_frmObra)
        delete g_frmObra.data();
    return form_support::showSingle(g_frmObra, area, [ID](frmObra* w) {
        // Must come before Muestra, which reads ID_Actual to decide what to load.
        w->ID_Actual = ID;
        w->Muestra();
    });
}

frmObra* frmObra::Abierta()
{
    return g_frmObra.data();
}

frmObra::frmObra(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmObra"));
    setWindowTitle(QStringLiteral("Mano de Obra"));
    auto caja = [this](const char* nombre) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nombre));
        return c;
    };
    txtNombre = caja("txtNombre");
    txtPVPMon1 = caja("txtPVPMon1");
    txtPVPMon1Iva = caja("txtPVPMon1Iva");
    txtPVPMon2 = caja("txtPVPMon2");
    txtPVPMon2Iva = caja("txtPVPMon2Iva");
    auto* lblNombre = new QLabel(QStringLiteral("&Nombre:"), this);
    lblNombre->setBuddy(txtNombre);
    // The "&" makes the first letter of the currency's name the shortcut that moves to its box.
    Label4 = new QLabel(QStringLiteral("&") + Basico::Nombre_Moneda1 + u':', this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setBuddy(txtPVPMon1);
    Label5 = new QLabel(QStringLiteral("&") + Basico::Nombre_Moneda2 + u':', this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setBuddy(txtPVPMon2);

    auto* importes = new QGroupBox(QStringLiteral("Importes:"), this);
    auto* rejilla = new QGridLayout(importes);
    rejilla->addWidget(new QLabel(QStringLiteral("B. Imponible:"), importes), 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("B.I.+Impuestos:"), importes), 0, 2);
    // The active currency's row goes on top.
    const bool segunda = Basico::Moneda_Activa != QLatin1String("1");
    // With Moneda_Activa "2", currency 1 goes to row 2 and currency 2 to row 1. Any value other
    // than "1" counts as the second currency.
    const int fila1 = segunda ? 2 : 1, fila2 = segunda ? 1 : 2;
    rejilla->addWidget(Label4, fila1, 0);
    rejilla->addWidget(txtPVPMon1, fila1, 1);
    rejilla->addWidget(txtPVPMon1Iva, fila1, 2);
    rejilla->addWidget(Label5, fila2, 0);
    rejilla->addWidget(txtPVPMon2, fila2, 1);
    rejilla->addWidget(txtPVPMon2Iva, fila2, 2);

    cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* Command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    Command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Eliminar"), int(QStyle::SP_TrashIcon));
    Command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Nuevo"), int(QStyle::SP_FileIcon));

    auto* principal = new QGridLayout(this);
    principal->addWidget(lblNombre, 0, 0);
    principal->addWidget(txtNombre, 0, 1);
    principal->addWidget(importes, 1, 0, 1, 2);
    auto* botones = new QHBoxLayout;
    botones->addWidget(Command1);
    botones->addWidget(Command6);
    botones->addStretch();
    botones->addWidget(Command7);
    botones->addWidget(cmdOk);
    principal->addLayout(botones, 2, 0, 1, 2);
    setTabOrder(txtNombre, txtPVPMon1);
    setTabOrder(txtPVPMon1, txtPVPMon1Iva);
    setTabOrder(txtPVPMon1Iva, txtPVPMon2);
    setTabOrder(txtPVPMon2, txtPVPMon2Iva);
    platform::resizeTwips(this, 5800, 3200);

    Basico::resaltaCampos(this, false, Basico::Campos::CajasDeTexto);
    // The filter is installed on the price boxes alone, so leaving the name box recalculates
    // nothing.
    for (QLineEdit* c : {txtPVPMon1, txtPVPMon1Iva, txtPVPMon2, txtPVPMon2Iva}) {
        c->installEventFilter(this);
        // textEdited fires for the user's typing but not for setText, so prices written by Muestra
        // or Sincroniza don't mark a box as typed in.
        connect(c, &QLineEdit::textEdited, this, [this, c] { m_tecleada = c; });
    }
    // Return in the name goes to the net price of the active currency, the top row; Return in
    // either net price box saves.
    connect(txtNombre, &QLineEdit::returnPressed, this, [this, segunda] { (segunda ? txtPVPMon2 : txtPVPMon1)->setFocus(); });
    for (QLineEdit* c : {txtPVPMon1, txtPVPMon2})
        connect(c, &QLineEdit::returnPressed, this, [this] { Graba(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Graba(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Elimina(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Nuevo(); });
    connect(Command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Graba(); });
    teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

bool frmObra::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        if (auto* c = qobject_cast<QLineEdit*>(watched))
            Sincroniza(c);
    // The event is passed on after the prices are worked out, so the box still handles losing the
    // focus itself.
    return QWidget::eventFilter(watched, event);
}

void frmObra::Sincroniza(QLineEdit* caja)
{
    // Cleared before the text is looked at, so the box no longer counts as being typed in even
    // when it holds no number.
    if (caja == m_tecleada)
        m_tecleada = nullptr;
    // An empty box gets past the check below and is worked out as 0; text such as "abc" returns
    // early and leaves the other prices as they were.
    const auto valor = Basico::Lee_Numero_Tecleado(caja->text());
    if (!valor && !caja->text().trimmed().isEmpty())
        return;   // no number: nothing to keep in step with
    // The last case takes whatever is not one of the first three boxes, so a caller must pass one
    // of the four price boxes.
    const Obra::Caja cual = caja == txtPVPMon1      ? Obra::Caja::PVP1
                            : caja == txtPVPMon1Iva ? Obra::Caja::PVP1Iva
                            : caja == txtPVPMon2    ? Obra::Caja::PVP2
                                                    : Obra::Caja::PVP2Iva;
    const QString uno = QStringLiteral("1"), dos = QStringLiteral("2");
    // The box left decides which price the others are derived from. Where a currency's number of
    // decimals can't be had, 2 is used.
    const Obra::Precios p =
        Obra::Calcula_Precios(cual, valor.value_or(0), Basico::Tasas_Impuestos[1], Basico::Tasas_Impuestos[2],
                              Basico::Cambio_Monedas, Monedas::Decimales_Articulo(uno).value_or(2),
                              Monedas::Decimales_Articulo(dos).value_or(2));
    // A price that the calculation leaves unset keeps its box's text.
    const auto escribe = [](QLineEdit* c, const std::optional<double>& v, const QString& moneda) {
        if (v)
            c->setText(Monedas::Formato_Moneda_Articulo(moneda, *v));
    };
    escribe(txtPVPMon1, p.PVP1, uno);
    escribe(txtPVPMon1Iva, p.PVP1Iva, uno);
    escribe(txtPVPMon2, p.PVP2, dos);
    escribe(txtPVPMon2Iva, p.PVP2Iva, dos);
}

void frmObra::Muestra()
{
    m_tecleada = nullptr;
    if (ID_Actual == -1) {
        Nuevo();
        return;
    }
    // Tells the two failures apart: the read worked but the rate is gone, or the read itself
    // failed.
    bool leido = false;
    const auto t = Obra::Lee_Tarifa(ID_Actual, &leido);
    if (!t) {
        platform::aviso(leido ? QStringLiteral("Dicha mano de obra ya no existe: se ha eliminado desde otro puesto.")
                              : QStringLiteral("No se pudo leer la mano de obra."));
        // Also puts ID_Actual back to -1, so a later save is not aimed at the rate that could not
        // be loaded.
        Nuevo();
        return;
    }
    txtNombre->setText(t->Nombre);
    // The stored prices are shown as they are, each in its own box, and not recalculated from one
    // another.
    txtPVPMon1->setText(obraPrecio(t->PVP1Hora));
    txtPVPMon1Iva->setText(obraPrecio(t->PVP1HoraIva));
    txtPVPMon2->setText(obraPrecio(t->PVP2Hora));
    txtPVPMon2Iva->setText(obraPrecio(t->PVP2HoraIva));
    // Eliminar is offered for a stored rate and Nuevo for a new one; the method Nuevo switches
    // them the other way round.
    Command6->hide();
    Command1->show();
}

void frmObra::Nuevo()
{
    for (QLineEdit* c : {txtNombre, txtPVPMon1, txtPVPMon1Iva, txtPVPMon2, txtPVPMon2Iva})
        c->clear();
    m_tecleada = nullptr;
    ID_Actual = -1;
    Command1->hide();
    Command6->show();
    txtNombre->setFocus();
}

bool frmObra::Graba()
{
    // The price box being typed in is left first, so its price is in step.
    if (m_tecleada)
        Sincroniza(m_tecleada);
    // Return and F6 leave the cursor in the price box. Moving it now, while the boxes are still
    // full, matters for the Nuevo at the end: a price box losing the focus after being cleared
    // would be taken as 0 and could fill the others again.
    txtNombre->setFocus();
    Obra::Tarifa t;
    t.ID = ID_Actual;
    t.Nombre = txtNombre->text();
    // Pairs each box with the field it fills, so one loop reads all four and can return the cursor
    // to the box that fails.
    const std::pair<QLineEdit*, std::optional<double>*> precios[] = {
        {txtPVPMon1, &t.PVP1Hora}, {txtPVPMon1Iva, &t.PVP1HoraIva}, {txtPVPMon2, &t.PVP2Hora}, {txtPVPMon2Iva, &t.PVP2HoraIva}};
    // Without a name the prices are not read, so no price message comes up first and
    // Graba_Tarifa's answer decides.
    if (!t.Nombre.isEmpty())
        for (const auto& [caja, valor] : precios) {
            // An empty price is saved as 0 and is not an error.
            if (caja->text().trimmed().isEmpty()) {
                *valor = 0;
                continue;
            }
            *valor = Basico::Numero_De_Caja(caja->text(), QStringLiteral("Precio"));
            if (!*valor) {
                caja->setFocus();
                return false;
            }
        }
    // The first try passes false, so a name already in use comes back as Nombre_Existe and the
    // user is asked; only a Yes repeats the save with true.
    Obra::Resultado_Grabar r = Obra::Graba_Tarifa(t, false);
    if (r.estado == Obra::Resultado_Grabar::Nombre_Existe) {
        if (platform::msgBox(QStringLiteral("Dicho Nombre ya existe, ¿ sobreescribir ?"), platform::MsgButtons::YesNo,
                             platform::MsgIcon::Exclamation, QStringLiteral("Atención"))
            != platform::MsgResult::Yes) {
            txtNombre->setFocus();
            return false;
        }
        r = Obra::Graba_Tarifa(t, true);
    }
    // Checks whichever try came last, so a failed overwrite is reported too. The boxes keep their
    // text for another attempt.
    if (r.estado != Obra::Resultado_Grabar::Grabado) {
        platform::aviso(r.mensaje);
        txtNombre->setFocus();
        return false;
    }
    Nuevo();
    return true;
}

void frmObra::Elimina()
{
    // A new rate has nothing stored to delete.
    if (ID_Actual == -1)
        return;
    if (platform::msgBox(QStringLiteral("¿ Está seguro de eliminar el presente registro ?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Atención"))
        != platform::MsgResult::Yes)
        return;
    const QString error = Obra::Elimina_Tarifa(ID_Actual);
    // An empty text means it was deleted. On an error the rate stays on show with its ID.
    if (!error.isEmpty()) {
        platform::aviso(error);
        return;
    }
    Nuevo();
}
