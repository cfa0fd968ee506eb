/*
 * Runs a modal dialog that turns the editor's current document into one of another type, or
 * duplicates it, and then opens the result. The constructor fills the type and series lists, and
 * the two radio buttons swap which type list is shown. Confirma_Paso makes the checks and hands
 * over to Pasa_Documento or Duplica_Documento, which leave the new document in m_abre and its
 * message in m_aviso. Entrar reads both after the dialog has closed, so an empty m_abre means
 * there is nothing to open. Payments held in the shared editor state are emptied on each way out
 * of Pasa_Documento.
 */
#include "documents/windows/frmPasar.h"
#include "documents/windows/frmTicket.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QApplication>

#include "documents/Pasar.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/key_presses.h"
#include "platform/windows/twips.h"

namespace {
const QString kPasarFicheroIva = QStringLiteral("PasaIvaInc.ini");
const QString kPasarCambiosSinGrabar = QStringLiteral("El documento tiene cambios sin grabar. Grábelo antes de pasarlo.");
const QString kPasarNoOfrecido =
    QStringLiteral("«%1» no se ofrece para este documento: tiene un recibo, y con él sólo se pasa a los tipos de la lista.");
}

// Builds the controls first and loads the lists last, because the loaders write into the combos
// and Carga_Series also moves the buttons and shrinks the dialog.
frmPasar::frmPasar(frmUniversal& editor, QWidget* parent)
    : QDialog(parent)
    , m_editor(editor)
{
    using form_support::named;
    setObjectName(QStringLiteral("frmPasar"));
    setWindowTitle(QStringLiteral("Pasar a"));
    Option1 = named<QRadioButton>(this, QStringLiteral("Option1"), QStringLiteral("Pasar a:"));
    platform::setGeometryTwips(Option1, 240, 60, 1095, 255);
    Option2 = named<QRadioButton>(this, QStringLiteral("Option2"), QStringLiteral("Duplicar en:"));
    platform::setGeometryTwips(Option2, 1680, 60, 1455, 255);
    cmbPasar = named<QComboBox>(this, QStringLiteral("cmbPasar"));
    cmbPasar->setEditable(true);
    platform::setGeometryTwips(cmbPasar, 120, 360, 3255, 360);
    chIva = named<QCheckBox>(this, QStringLiteral("chIva"), QStringLiteral("Pasar con Iva Incluido"));
    platform::setGeometryTwips(chIva, 840, 840, 2535, 255);
    // Hidden and unchecked unless the document is a Ticket, so for other types Pasa_Documento
    // passes false for it.
    chIva->hide();
    Label1 = named<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Serie:"));
    platform::setGeometryTwips(Label1, 120, 1200, 2895, 255);
    cmbSerie = named<QComboBox>(this, QStringLiteral("cmbSerie"));
    cmbSerie->setEditable(true);
    platform::setGeometryTwips(cmbSerie, 120, 1440, 3255, 360);
    Command7 = Basico::botonImagen(this, QStringLiteral("Command7"), QStringLiteral("Cancelar"), int(QStyle::SP_DialogCancelButton));
    platform::setGeometryTwips(Command7, 120, 1920, 1590, 510);
    cmdOk = Basico::botonImagen(this, QStringLiteral("cmdOk"), QStringLiteral("Aceptar"), int(QStyle::SP_DialogOkButton));
    platform::setGeometryTwips(cmdOk, 1800, 1920, 1590, 510);
    // Without this QDialog could press a button by itself on Enter, while here Enter is handled in
    // eventFilter.
    for (QPushButton* b : {Command7, cmdOk})
        b->setAutoDefault(false);
    platform::resizeTwips(this, 3480, 2520);
    Option1->setChecked(true);

    // The clicked signal comes from the user and not from the setChecked above, which is why the
    // first list is loaded by hand further down.
    connect(Option1, &QRadioButton::clicked, this, [this] { Carga_Tipos_Pasar(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Carga_Tipos_Duplicar(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Confirma_Paso(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Salir(); });
    platform::watchKeyPresses();
    installEventFilter(this);
    // The filter reaches the children that exist at this moment, so a control added to the dialog
    // has to be created before this loop to get the same Esc, F6 and Enter handling.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Form_Load.
    Carga_Tipos_Pasar();
    Carga_Series();
    if (Universal::Estado().Nombre_Form == QLatin1String("Ticket"))
        Lee_Pasa_Iva_Incluido();    // The type list has the keys: arrows choose, Enter accepts.
    cmbPasar->setFocus();
}

// Blocks in exec until the dialog closes. The dialog lives on the stack and is gone when the
// queued lambda runs, so the lambda holds its own copies of document and message and takes over
// the typed keys. Its context is qApp, as the old editor may no longer exist by then.
void frmPasar::Entrar(frmUniversal& editor)
{
    frmPasar w(editor, nullptr);
    w.setWindowModality(Qt::ApplicationModal);
    Basico::Centra_Formulario(&w);
    w.exec();
    // The saved document is shown once the editor's own click has ended: opening it unloads
    // the editor.
    if (w.m_abre)
        QTimer::singleShot(0, qApp, [a = *w.m_abre, aviso = w.m_aviso, teclas = std::move(w.m_teclas)]() mutable {
            Universal::Abre(a);
            if (aviso == Universal::kMsgDuplicado)
                platform::msgBox(aviso, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
            else
                platform::msgBox(aviso, platform::MsgButtons::Ok, platform::MsgIcon::Information);
            // What was typed for the next sale as its payment was saved goes to the editor shown
            // now, once the message is put away.
            if (teclas.empty())
                return;
            // The editor is asked for anew, since Abre has replaced the one that was passed to
            // Entrar. With no editor open the keys can't be delivered, and the user is told so.
            if (frmUniversal* ed = frmUniversal::Instancia())
                platform::passKeysOn(nullptr, ed, std::move(teclas));
            else
                platform::tellDroppedKeys();
        });
}

// Presses of Esc and Enter are swallowed so that QDialog doesn't act on them, and the action
// follows on the release. A release that belongs to another window's press does nothing here but
// is swallowed too.
bool frmPasar::eventFilter(QObject* watched, QEvent* event)
{
    // The dialog sees the keys first: Esc cancels, F6 and Enter accept.
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter)
            return true;
    }
    // On the release of a press of its own: not of one that closed a message over it.
    if (event->type() == QEvent::KeyRelease) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        const int k = tecla->key();
        const bool propia = platform::ownKeyRelease(tecla, this);
        if (k == Qt::Key_Escape) {
            if (propia)
                Salir();
            return true;
        }
        if (k == Qt::Key_F6 || k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (propia)
                Confirma_Paso();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The list stands on the proposed type, so that the arrows move from it.
void frmPasar::Propone(const QString& tipo)
{
    // For a type not in the list findText gives -1, which clears the selection and the text. The
    // text is therefore set afterwards, so the proposal still shows.
    cmbPasar->setCurrentIndex(cmbPasar->findText(tipo));
    cmbPasar->setEditText(tipo);
}

// Fills the list for passing on. An ID of -1 is a document not yet saved: it has no stored link to
// read, so envio stays empty, as it does when the stored document can't be read.
void frmPasar::Carga_Tipos_Pasar()
{
    const Universal::Estado_Editor& e = Universal::Estado();
    const QString tipo = e.Nombre_Form;
    // A stored document is offered what its link lets it be passed into.
    std::optional<QString> envio;
    if (e.ID_Actual != -1)
        if (const auto d = Universal::Lee_Documento(tipo, e.ID_Actual, m_editor.Documento_Actual().Serie_Cargada, e.Ano_Actual,
                                                    Basico::Moneda_Activa))
            envio = d->Envio;
    const QStringList tipos = Universal::Tipos_Pasar_Enlace(tipo, envio);
    cmbPasar->clear();
    cmbPasar->addItems(tipos);
    const QString inicial = Universal::Tipo_Pasar_Inicial(tipo);
    // The usual initial type is proposed if it is offered or if the list is empty, otherwise the
    // first one offered. With a list of just Recibo and another initial type, Recibo is proposed.
    Propone(tipos.contains(inicial) || tipos.isEmpty() ? inicial : tipos.first());
}

void frmPasar::Carga_Tipos_Duplicar()
{
    const QString tipo = Universal::Estado().Nombre_Form;
    cmbPasar->clear();
    cmbPasar->addItems(Universal::Tipos_Duplicar(tipo));
    Propone(Universal::Tipo_Duplicar_Inicial(tipo));
}

void frmPasar::Carga_Series()
{
    cmbSerie->clear();
    if (auto db = Basico::abreVentas())
        if (auto rs = db->openRecordset(QStringLiteral("SELECT Serie FROM Series ORDER BY Serie")))
            for (; !rs->eof(); rs->moveNext())
                if (!rs->isNull(QStringLiteral("Serie")))
                    cmbSerie->addItem(rs->text(QStringLiteral("Serie")));
    // Adding the first item to an empty combo selects it. The selection is undone so that no
    // series counts as chosen until the user picks or types one; an empty text is what
    // Pasa_Documento then passes.
    cmbSerie->setCurrentIndex(-1);
    cmbSerie->setEditText(QString());
    // With no series or a single one there is nothing to choose, also when the database couldn't
    // be opened. The buttons move up from 1920 to the label's 1200 twips, and the height becomes
    // 1200 + 510 + 600 = 2310 instead of 2520, give or take pixel rounding.
    if (cmbSerie->count() < 2) {
        Label1->hide();
        cmbSerie->hide();
        const QRect l = platform::geometryTwips(Label1);
        platform::moveTwips(cmdOk, platform::geometryTwips(cmdOk).x(), l.y());
        platform::moveTwips(Command7, platform::geometryTwips(Command7).x(), l.y());
        const QRect c = platform::geometryTwips(Command7);
        platform::resizeTwips(this, 3480, c.y() + c.height() + 600);
    }
}

// The box starts ticked when the file is absent, unreadable or has no lines. Otherwise its first
// line decides: 1 ticks it, another number doesn't.
void frmPasar::Lee_Pasa_Iva_Incluido()
{
    QString valor = QStringLiteral("1");
    const QString ruta = Basico::Ruta_Fichero(kPasarFicheroIva);
    if (platform::fileExists(ruta))
        if (const auto lineas = platform::readLines(ruta); lineas && !lineas->isEmpty())
            valor = lineas->first();
    chIva->setChecked(platform::textValue(valor.trimmed()) == 1);
    chIva->show();
}

void frmPasar::Graba_Pasa_Iva_Incluido()
{
    platform::writeLinesOrTell(Basico::Ruta_Fichero(kPasarFicheroIva),
                               {chIva->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
}

// The checks run in order, and each refusal returns with the dialog still open so the choice can
// be corrected. The tax box of a Ticket is stored before the later questions, so it is remembered
// even if the user then answers No. Unsaved changes on a stored document stop passing but not
// duplicating.
void frmPasar::Confirma_Paso()
{
    if (cmbPasar->currentText().isEmpty()) {
        platform::msgBox(QStringLiteral("Ha de seleccionar el tipo de documento."));
        return;
    }
    if (Universal::Estado().Nombre_Form == QLatin1String("Ticket"))
        Graba_Pasa_Iva_Incluido();
    if (Universal::Estado().ID_Actual == -1
        && platform::msgBox(QStringLiteral("¿ Está seguro de pasar o duplicar el documento sin haberlo guardado ?"),
                            platform::MsgButtons::YesNo, platform::MsgIcon::Exclamation, QStringLiteral("Atención"))
               != platform::MsgResult::Yes)
        return;
    // A stored document is passed on as it is stored: what was changed on screen is saved first.
    if (Option1->isChecked() && Universal::Estado().ID_Actual != -1 && m_editor.Cambiado_Desde_Grabado()) {
        platform::msgBox(kPasarCambiosSinGrabar, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                         QStringLiteral("Atención"));
        return;
    }
    // A type the list left out for this document is not taken typed either.
    if (Option1->isChecked() && cmbPasar->findText(cmbPasar->currentText()) < 0
        && Universal::Tipos_Pasar(Universal::Estado().Nombre_Form).contains(cmbPasar->currentText())) {
        // Reached when the text is missing from the loaded list but is among the types generally
        // allowed for this document, which means its link ruled the type out.
        platform::msgBox(kPasarNoOfrecido.arg(cmbPasar->currentText()), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                         QStringLiteral("Atención"));
        return;
    }
    if (Option1->isChecked())
        Pasa_Documento();
    else
        Duplica_Documento();
}

// Takes one of three ways: a receipt through the Recibo hook, a document collected in the payment
// window, or a plain pass. Receipts leave m_abre empty, so no document opens after them.
void frmPasar::Pasa_Documento()
{
    const Universal::Origen_Paso o {m_editor.Documento_Actual(), m_editor.Cabecera_Actual()};
    if (cmbPasar->currentText() == QLatin1String("Recibo")) {
        // The hook may be unset, and calling it then would throw, so the user gets a message
        // instead.
        if (!Universal::Ganchos().Recibo) {
            platform::msgBox(Universal::kMsgSinRecibos, platform::MsgButtons::Ok, platform::MsgIcon::Information);
        } else {
            Universal::Ganchos().Recibo(Universal::Prepara_Recibo(o));
            platform::msgBox(Universal::kMsgReciboPreparado, platform::MsgButtons::Ok, platform::MsgIcon::Information);
        }
        Universal::Vacia_Pagos();
        accept();
        return;
    }
    const Universal::Eleccion_Paso e {cmbPasar->currentText(), cmbSerie->currentText(), chIva->isChecked(), std::nullopt};
    Universal::Resultado_Paso r;
    if (const auto cobro = Universal::Cobro_Para_Pasar(o, e)) {
        // Owed by nobody on file: the document made is collected through the payment window.
        QString forma;
        Universal::Editor_Cobro ed;
        // Printed, the drawer opened and the display greeted as any sale the window takes.
        frmTicket::Pasos_Venta(ed);
        // The payment form chosen in the window is kept in forma, which Ticket and Aceptar read
        // later. The lambdas refer to locals of this method, so ed must not be kept beyond the
        // call to Entrar below.
        ed.Pon_Cobro = [&forma](const QString&, const QString& f) { forma = f; };
        ed.Ticket = [&o, &e, &forma] {
            Universal::Documento_Ticket t = Universal::Ticket_Pasado(o, e);
            t.txtFPago = forma;
            return t;
        };
        // The document is made here, from inside the payment window, with the payment amounts as
        // they stand in the shared state; emptying them earlier would lose them. On failure it
        // returns false after telling the error, and r carries the result out to the code below.
        ed.Aceptar = [&](Universal::Resultado_Documento* g) {
            Universal::Eleccion_Paso pagada = e;
            pagada.Pago = Universal::Pago_Paso {Universal::Estado().FPago, Universal::Estado().IPago, forma};
            r = Universal::Pasa_Documento(o, pagada);
            if (!r.ok) {
                platform::msgBox(r.error, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
                return false;
            }
            g->ok = true;
            g->Numero = r.Numero;
            g->Ano = r.Ano;
            return true;
        };
        // Giving up the payment empties the amounts but doesn't accept, so the dialog stays open
        // for another choice. Keys typed meanwhile gather in m_teclas for Entrar to pass on.
        if (!frmTicket::Entrar(*cobro, ed, this, &m_teclas)) {
            Universal::Vacia_Pagos();
            return;
        }
    } else {
        r = Universal::Pasa_Documento(o, e);
    }
    if (!r.ok) {
        // A failed pass closes the dialog as well, but with m_abre empty, so the editor stays as
        // it was.
        platform::msgBox(r.error, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
    } else {
        m_abre = r.Abre;
        m_aviso = Universal::kMsgPasoHecho;
    }
    Universal::Vacia_Pagos();
    accept();
}

// Uses the chosen type alone: series, tax box and payments play no part. The dialog closes on
// failure too, after the error is shown.
void frmPasar::Duplica_Documento()
{
    const Universal::Origen_Paso o {m_editor.Documento_Actual(), m_editor.Cabecera_Actual()};
    const Universal::Resultado_Paso r = Universal::Duplica_Documento(o, cmbPasar->currentText());
    if (!r.ok) {
        platform::msgBox(r.error, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
    } else {
        m_abre = r.Abre;
        m_aviso = Universal::kMsgDuplicado;
    }
    accept();
}

// Leaves m_abre unset, so Entrar returns without opening anything.
void frmPasar::Salir()
{
    reject();
}
