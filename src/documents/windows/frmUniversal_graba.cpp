// The desk editor's saving: the accept flow, the wait save, deleting and the save itself.
#include "documents/windows/frmUniversal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <utility>

#include "dialogs/Monedas.h"
#include "dialogs/windows/frmYesNoMem.h"
#include "documents/Lineas.h"
#include "documents/Traspaso.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/ajustes_venta.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "masters/Series.h"
#include "masters/Vendedores.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "dialogs/preguntas_recordadas.h"
#include "platform/windows/lazy_text_edit.h"

namespace {

// Turns what the editor holds into a Documento_Grabar, has it stored or deleted, and puts the
// window back to a new document. The accept and wait buttons both lead to Comprueba_Y_Acepta,
// which runs its checks and then hands over to a voucher or payment hook or calls Aceptar itself.
// ID_Actual in the shared editor state tells a new document (-1) from a stored one. The flags
// m_espera, m_imprimeAlGrabar and m_valeEmitido carry a choice from one step to the next, so they
// are cleared once used.
void frmUniversalGrabaAviso(const QString& texto, platform::MsgIcon icono)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, icono, QStringLiteral("Atención"));
}

// Hides a button while the flow it started runs.
class frmUniversalBotonOculto {
public:
    // The destructor shows the button again on whichever return ends the flow, so a failed check
    // cannot leave it hidden.
    explicit frmUniversalBotonOculto(QWidget* boton) : m_boton(boton) { m_boton->hide(); }
    ~frmUniversalBotonOculto() { m_boton->show(); }
private:
    // Not owned: the widget has to outlive this object, since the destructor calls show() on it.
    QWidget* m_boton;
};

} // namespace

// To be called once per window: a second call would connect the lambdas again, and one click would
// run the save twice.
void frmUniversal::Instala_Grabado()
{
    for (QPushButton* b : {cmdOk, cmdEspera, butEliminar})
        b->setEnabled(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        m_espera = false;
        frmUniversalBotonOculto oculto(cmdOk);
        Comprueba_Y_Acepta();
    });
    connect(cmdEspera, &QPushButton::clicked, this, [this] { Acepta_En_Espera(); });
    connect(butEliminar, &QPushButton::clicked, this, [this] { butEliminar_Click(); });
}

// Builds the request from the boxes as typed, the shared editor state and members such as
// m_articulos and m_totales. It changes nothing in the editor, so Aceptar can call it before it
// asks about the booking.
Universal::Documento_Grabar frmUniversal::Documento_Actual() const
{
    const Universal::Estado_Editor& e = Universal::Estado();
    Universal::Documento_Grabar d;
    Universal::Documento& doc = d.doc;
    doc.Nombre_Form = e.Nombre_Form;
    doc.Serie = Serie();
    doc.Numero = Universal::Entero(txtNumero->text());
    const QDate fecha = QDate::fromString(txtFecha->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    // An unreadable date leaves Fecha as a new Documento has it, instead of storing an invalid
    // QDate.
    if (fecha.isValid())
        doc.Fecha = fecha;
    doc.NivelPrec = e.NivelPrec;
    doc.CProv = txtCProv->text();
    doc.CodCli = txtCodCli->text();
    doc.Cliente = cmbClientes->currentText();
    doc.Calle = e.Calle;
    doc.Poblacion = e.Poblacion;
    doc.Provincia = e.Provincia;
    doc.CPostal = e.CPostal;
    doc.Tfno = e.Tfno;
    doc.DNI = e.DNI;
    doc.FacturarA = e.FacturarA;
    doc.CodFacturarA = e.CodFacturarA;
    doc.Vendedor = lblDependiente->currentText();
    doc.Observaciones = txtObservaciones->toPlainText();
    doc.Reparacion = e.Reparacion;
    doc.Averia = e.Descripcion;
    doc.Tipo = e.Tipo;
    doc.Marca = e.marca;
    doc.Modelo = e.Modelo;
    doc.NSerie = e.NSerie;
    doc.Tecnico = e.Tecnico;
    doc.Desglose = e.Desglose;
    if (e.ID_Actual == -1)
        doc.Hora = e.Hora;
    doc.FPago = e.FPago;
    doc.IPago = e.IPago;
    d.Vales = e.Vales;
    // Retorno_Vale fills this for the length of its own save.
    d.Vale_Emitido = m_valeEmitido;
    // The discount the totals take: none while its panel is hidden (a purchase).
    doc.ImpTDescAbs = Descuento_Abs();
    // isHidden() asks about the panel itself; isVisible() would also be false while the window is
    // not on screen, and the discount would be lost.
    doc.TDescAbs = Picture7->isHidden() ? QString() : cmbTDescuento->currentText();
    doc.Obra = e.Lineas_Obra;
    // The last grid row is the empty one, so it is left out: with 4 rows, rows 0 to 2 are copied,
    // and with 1 row none.
    for (int r = 0; r + 1 < Grid->rows(); ++r) {
        Universal::Linea l;
        for (int c = 0; c < 9; ++c)
            l[size_t(c)] = Grid->textMatrix(r, c);
        doc.Lineas.push_back(l);
    }
    d.Articulos = m_articulos;
    d.Nombre_Editor = e.Nombre;
    d.ID_Actual = e.ID_Actual;
    d.Sello_Leido = e.ID_Actual == -1 ? Universal::kSinSello : e.Sello_Leido;
    // The series on screen may have changed since loading, so a stored document is identified by
    // the one it was loaded with.
    d.Serie_Cargada = e.ID_Actual == -1 ? Serie() : m_serieCargada;
    d.Ano_Actual = e.Ano_Actual;
    d.Corrector = e.Corrector;
    d.Total = txtTotal->text();
    d.A_Pagar = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, m_totales.A_Pagar);
    d.Base = txtBase->text();
    // The rates as numbers: a box may still hold "5,2" as typed.
    const auto tasa = [](const QLineEdit* caja) {
        // A blank box goes on as blank and not as a zero.
        return caja->text().trimmed().isEmpty() ? caja->text() : Basico::Numero_SQL(Basico::Numero_Tecleado(caja->text()));
    };
    d.PorcIva = tasa(txtPorcIva);
    d.PorcRec = tasa(txtPorcRec);
    d.PorcRet = tasa(txtPorcRet);
    // The page prints the withholding's rate beside its heading, as for a stored document.
    if (!d.PorcRet.trimmed().isEmpty())
        doc.Retencion = d.PorcRet;
    d.Forma_Pago = txtFPago->currentText();
    // Cobro_Tomado makes the document collected even when the box is not ticked.
    d.Cobrado = chCobro->isChecked() || e.Cobro_Tomado;
    d.Cobro_Tomado = e.Cobro_Tomado;
    // Purchase prices are net: a purchase never carries the mark.
    d.Iva_Incluido = chIvaIncluido->isChecked() && !Universal::EsCompra(e.Nombre_Form);
    // -1 is the value Elige_Accion_Linea puts in these two to drop a rate fixed by hand.
    d.Iva_Fijado = m_ivaFijado;
    d.REq_Fijado = m_reqFijado;
    // Saving a stored document again sends no origins.
    if (e.ID_Actual == -1)
        d.Origenes = e.Origenes;
    return d;
}

// A delivery note to another shop of the synchroniser: its transfer file, when wanted.
void frmUniversal::Genera_Fichero_Traspaso(const Universal::Documento_Grabar& d, qint32 Numero)
{
    // No value means that this document and party call for no file, and then nothing is asked.
    // Numero is the one the save returned, which for a new document can differ from the one in d.
    if (const auto fichero = Universal::Fichero_Traspaso(d.doc.Nombre_Form, cmbClientes->currentText(), Numero)) {
        if (platform::msgBox(QStringLiteral("Desea traspasar los productos del presente albarán"), platform::MsgButtons::YesNo,
                             platform::MsgIcon::Question, QStringLiteral("Atención"))
            == platform::MsgResult::Yes) {
            Universal::Datos_Traspaso t;
            t.Tienda = cmbClientes->currentText();
            t.Numero = Numero;
            t.Serie = d.doc.Serie;
            t.Fecha = d.doc.Fecha.value_or(QDate());
            t.Base = d.Base;
            t.Iva = d.PorcIva;
            t.RecEq = d.PorcRec;
            t.Total = d.Total;
            t.Lineas = d.doc.Lineas;
            // The document is stored by now, so a failed write is told but undoes nothing, and
            // Aceptar still succeeds.
            if (!Universal::Escribe_Fichero_Traspaso(*fichero, t))
                frmUniversalGrabaAviso(QStringLiteral("El albarán se ha guardado, pero no se ha podido escribir el fichero de "
                                                      "traspaso ")
                                           + *fichero + u'.',
                                       platform::MsgIcon::Exclamation);
        }
    }
}

// Takes the snapshot, asks about the booking, saves, offers the transfer file, prints if asked for
// and resets the editor, in that order. False means that Graba_Documento refused: the user has
// been told and the window keeps its contents. On success `grabado`, when given, gets the result.
bool frmUniversal::Aceptar(Universal::Resultado_Documento* grabado)
{
    Universal::Documento_Grabar d = Documento_Actual();
    // The booking question comes before the save; its movement is written inside it.
    auto& ganchos = Universal::Ganchos_Grabado();
    // The hook may not be installed; the save then goes on without a booking.
    if (ganchos.Contabiliza && Universal::Pide_Contabilizacion(d, !cmdOrigen->isHidden()))
        d.Contabiliza = ganchos.Contabiliza(QStringLiteral("El importe de ") + d.A_Pagar
                                                + QStringLiteral(" desea contabilizarlo en: "),
                                            d.doc.Numero, d.doc.Nombre_Form, Universal::Valor(d.A_Pagar));
    // The wait cursor covers just the save and is taken off before a message can appear. Override
    // cursors stack, so the set needs its restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Universal::Resultado_Documento r = Universal::Graba_Documento(d);
    QApplication::restoreOverrideCursor();
    if (!r.ok) {
        // A print request left standing would print the next document saved, even one saved from
        // Cambia_A_Tactil.
        m_imprimeAlGrabar = false;
        frmUniversalGrabaAviso(r.error, platform::MsgIcon::Exclamation);
        return false;
    }
    if (grabado)
        *grabado = r;
    Genera_Fichero_Traspaso(d, r.Numero);
    Universal::Estado_Editor& e = Universal::Estado();
    // Read and cleared in one step, so that one request prints one document.
    if (std::exchange(m_imprimeAlGrabar, false)) {
        // The stored document, shown under its number, goes to the page printer.
        e.ID_Actual = r.Numero;
        e.Ano_Actual = r.Ano;
        Muestra();
        Imprime_Pagina();
    }
    // From here the window becomes a new document, printed or not. Origins left behind would go
    // into the next document's save.
    e.Origenes.clear();
    e.ID_Actual = -1;
    e.Ano_Actual = platform::Clock::today().year();
    e.Corrector = Universal::Corrector_Tipo(e.Nombre_Form);
    txtNumero->clear();
    Muestra();
    return true;
}

// The callback of the voucher window. The voucher travels in m_valeEmitido to Documento_Actual, so
// ticket and voucher go through the same save; nullopt tells the window that it failed.
std::optional<Vales::Vale_Grabado> frmUniversal::Retorno_Vale(const Vales::Vale_Nuevo& vale)
{
    m_valeEmitido = vale;
    Universal::Resultado_Documento r;
    const bool ok = Aceptar(&r);
    // Cleared on success and on failure, or the next document would carry this voucher too.
    m_valeEmitido.reset();
    return ok ? r.Vale : std::nullopt;
}

// A wait save passes the same checks as accept, but needs no permission to change a stored
// document, does not send a ticket to be paid and asks nothing about printing.
void frmUniversal::Acepta_En_Espera()
{
    frmUniversalBotonOculto oculto(cmdOk);
    m_espera = true;
    Comprueba_Y_Acepta();
}

// The pending line comes first because inserting it changes the rows and totals tested further
// down. A failed check returns with nothing stored.
void frmUniversal::Comprueba_Y_Acepta()
{
    // Kept in a local and cleared at once, so that an early return leaves no wait mark for a later
    // call.
    const bool espera = m_espera;
    m_espera = false;
    // A payment window closed without saving may have left the request of an earlier accept.
    m_imprimeAlGrabar = false;
    const Universal::Estado_Editor& e = Universal::Estado();
    Refresca_Numero();
    if (!Comprueba_Linea_Pendiente())
        return;
    const bool nuevo = e.ID_Actual == -1;
    if (!nuevo && !espera && !Vendedores::Tiene_Permiso(Basico::Perfil_Actual, 10)) {
        frmUniversalGrabaAviso(Universal::kMsgDocSinPermiso, platform::MsgIcon::Information);
        return;
    }
    // A lock stops a wait save as well, unlike the permission above.
    if (!nuevo && Universal::Documento_Bloqueado(e.Nombre_Form, e.ID_Actual, m_serieCargada, e.Ano_Actual)) {
        frmUniversalGrabaAviso(Universal::kMsgDocBloqueado, platform::MsgIcon::Exclamation);
        return;
    }
    // Labour alone is a document: a repair that used no article.
    if (Grid->rows() <= 1 && e.Lineas_Obra.empty()) {
        frmUniversalGrabaAviso(QStringLiteral("Se ha de introducir algún artículo."), platform::MsgIcon::Exclamation);
        return;
    }
    if (txtFecha->text().trimmed().isEmpty()) {
        frmUniversalGrabaAviso(QStringLiteral("La fecha es necesaria."), platform::MsgIcon::Exclamation);
        txtFecha->setFocus();
        return;
    }
    // A date in the right form but not in the calendar, such as 31/02/2024, is refused here too.
    if (!QDate::fromString(txtFecha->text().trimmed(), QStringLiteral("dd/MM/yyyy")).isValid()) {
        frmUniversalGrabaAviso(QStringLiteral("La fecha introducida no es correcta."), platform::MsgIcon::Exclamation);
        txtFecha->setFocus();
        return;
    }
    // Goes before the discount test and the snapshot, which take these boxes as numbers.
    if (!Totales_Legibles())
        return;
    if (const auto fuera = Universal::Descuento_Fuera_De_Lineas(m_totales.A_Pagar, Descuento_Abs())) {
        frmUniversalGrabaAviso(*fuera, platform::MsgIcon::Exclamation);
        txtDtoAbs->setFocus();
        return;
    }
    auto& ganchos = Universal::Ganchos_Grabado();
    const QString& tipo = e.Nombre_Form;
    // A ticket not put on wait ends inside this block: the voucher or payment window saves it, and
    // the Aceptar at the end is not reached.
    if (tipo == QLatin1String("Ticket") && !espera) {
        const double total = Universal::Valor(txtTotal->text());
        // A new ticket with a total of -12.50 asks for a voucher of 12.50. Without vouchers in use
        // or without the hook it goes on to the payment window.
        if (total < 0 && nuevo && Principal::Usa_Vales() && ganchos.Vale_Devolucion) {
            // The default customer names nobody, so the voucher gets a blank name.
            const QString cliente = Universal::Es_Cliente_Defecto(cmbClientes->currentText()) ? QString() : cmbClientes->currentText();
            txtFPago->setCurrentText(QStringLiteral("Vale"));
            // The voucher window may answer after this editor is gone. QPointer is null by then,
            // and the callback gives nullopt instead of calling into a deleted window.
            QPointer<frmUniversal> yo(this);
            ganchos.Vale_Devolucion(-total, cliente, [yo](const Vales::Vale_Nuevo& v) -> std::optional<Vales::Vale_Grabado> {
                return yo ? yo->Retorno_Vale(v) : std::nullopt;
            });
            return;
        }
        // Collected in the payment window, which saves the ticket.
        if (ganchos.Cobro)
            ganchos.Cobro();
        else
            frmUniversalGrabaAviso(QStringLiteral("El cobro de un ticket se hace desde la ventana de cobro, que no está "
                                                  "disponible. Use «Venta en espera» para guardarlo."),
                                   platform::MsgIcon::Information);
        return;
    }
    // A new sale document not printed yet is offered to the page printer; it prints once
    // stored, under the number it was stored with (the payment window's save included).
    m_imprimeAlGrabar = !Universal::EsCompra(tipo) && !e.boImpreso && nuevo && !espera
                        && frmYesNoMem::Pregunta(Preguntas_Recordadas::Imprimir_Al_Cerrar, QStringLiteral("Atención"), 1) == 1;
    if ((tipo == QLatin1String("Alb") || tipo == QLatin1String("Fact")) && ConfGral::Inicializa_Cierre(QStringLiteral("Cobro total"))) {
        if (ganchos.Cobro)
            ganchos.Cobro();
        else
            frmUniversalGrabaAviso(QStringLiteral("Con «Cobro total» activo, el documento se cobra desde la ventana de "
                                                  "cobro, que no está disponible."),
                                   platform::MsgIcon::Information);
        return;
    }
    // The result needs no handling: on failure Aceptar has told the user and left the window
    // filled.
    Aceptar();
}

// The rates and the total discount typed in the totals hold numbers (empty is none); the first
// that does not is told and gets the focus.
bool frmUniversal::Totales_Legibles()
{
    const std::pair<QLineEdit*, QString> cajas[] = {{txtPorcIva, QStringLiteral("I.V.A.")},
                                                    {txtPorcRec, QStringLiteral("Rec. Eq.")},
                                                    {txtPorcRet, QStringLiteral("Retención")},
                                                    {txtDtoAbs, QStringLiteral("Descuento")}};
    for (const auto& [caja, rotulo] : cajas) {
        const QString t = caja->text().trimmed();
        // A hidden box, or one in a hidden panel, is skipped: the user could neither see it nor
        // correct it.
        if (caja->isHidden() || caja->parentWidget()->isHidden() || t.isEmpty())
            continue;
        if (!Basico::Numero_De_Caja(t, rotulo)) {
            caja->setFocus();
            return false;
        }
    }
    return true;
}

// Checks rights and lock for a stored document, asks, deletes and closes the window. A new
// document skips the two checks but takes the same way from the question on.
void frmUniversal::butEliminar_Click()
{
    Universal::Estado_Editor& e = Universal::Estado();
    const bool nuevo = e.ID_Actual == -1;
    if (!nuevo && !Vendedores::Tiene_Permiso(Basico::Perfil_Actual, 10)) {
        frmUniversalGrabaAviso(Universal::kMsgDocSinPermiso, platform::MsgIcon::Information);
        return;
    }
    if (!nuevo && Universal::Documento_Bloqueado(e.Nombre_Form, e.ID_Actual, m_serieCargada, e.Ano_Actual)) {
        frmUniversalGrabaAviso(Universal::kMsgDocBloqueadoBorrar, platform::MsgIcon::Exclamation);
        return;
    }
    if (platform::msgBox(QStringLiteral("¿ Desea eliminar el documento actual ?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Atención"))
        != platform::MsgResult::Yes) {
        // After a No the focus goes where entry starts: the article code on a ticket, otherwise
        // the customer code, or the name when that box is hidden.
        if (e.Nombre_Form == QLatin1String("Ticket"))
            cmbCodigo->setFocus();
        else if (!txtCodCli->isHidden())
            txtCodCli->setFocus();
        else
            cmbClientes->setFocus();
        return;
    }
    const Universal::Resultado_Documento r =
        Universal::Borra_Documento(e.Nombre_Form, e.ID_Actual, m_serieCargada, e.Ano_Actual, e.Corrector, e.Sello_Leido);
    if (!r.ok) {
        frmUniversalGrabaAviso(r.error, platform::MsgIcon::Exclamation);
        return;
    }
    // The deleted number is dropped before Salir, so that nothing run on closing takes it for a
    // stored document.
    e.ID_Actual = -1;
    // Nothing is left to lose: the window closes without its question.
    e.boPreguntaCierre = false;
    Salir();
}
