// The desk editor's printing: the document as the ticket printers read it, the print button
// with its offer to save first, Ctrl+I, and the page printer's printout.
#include "documents/windows/frmUniversal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/Monedas.h"
#include "dialogs/windows/frmYesNoMem.h"
#include "documents/windows/impresion_a4.h"
#include "foundation/ajustes_venta.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

void frmUniversal::Instala_Impresion()
{
    connect(Command26, &QPushButton::clicked, this, [this] { Imprimir_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] {
        if (Universal::Ganchos().Etiquetas_Compras)
            Universal::Ganchos().Etiquetas_Compras(*Grid);
    });
    connect(Command13, &QPushButton::clicked, this, [this] {
        if (Universal::Ganchos().Margenes)
            Universal::Ganchos().Margenes(*Grid, Universal::Estado().Nombre_Form,
                                          !Universal::EsCompra(Universal::Estado().Nombre_Form) && chIvaIncluido->isChecked(),
                                          m_recargoCliente);
    });
}

Universal::Documento_Ticket frmUniversal::Documento_Para_Ticket() const
{
    const Universal::Estado_Editor& e = Universal::Estado();
    const bool ticket = e.Nombre_Form == QLatin1String("Ticket");
    Universal::Documento_Ticket d;
    d.Serie = Serie();
    d.Nombre_Form = e.Nombre_Form;
    d.Numero = txtNumero->text();
    d.Fecha = txtFecha->text();
    d.Hora = e.Hora;
    d.Desglose = e.Desglose;
    d.Cliente = cmbClientes->currentText();
    d.Dependiente = lblDependiente->currentText();
    d.txtFPago = txtFPago->currentText();
    for (int r = 0; r + 1 < Grid->rows(); ++r)
        d.Lineas.push_back({Grid->textMatrix(r, 1), Grid->textMatrix(r, 2), Grid->textMatrix(r, 3), Grid->textMatrix(r, 4),
                            Grid->textMatrix(r, 5), Grid->textMatrix(r, 6), Grid->textMatrix(r, 7), Grid->textMatrix(r, 8)});
    d.txtTotal = txtTotal->text();
    d.txtSubTotal = txtSubTotal->text();
    // (a return's discount as it comes off what it gives back)
    d.txtDtoAbs = Descuento_Abs() == Basico::Numero_Tecleado(txtDtoAbs->text())
                      ? txtDtoAbs->text()
                      : Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, Descuento_Abs());
    d.cmbTDescuento = cmbTDescuento->currentText();
    d.Descuento_Visible = !Picture7->isHidden();
    d.Recargo_Cliente = m_recargoCliente;
    // As the totals take the prices: a ticket's include the taxes; a sale's when its box says so.
    d.Iva_Incluido = ticket || (!Universal::EsCompra(e.Nombre_Form) && chIvaIncluido->isChecked());
    const Universal::Cabecera_Totales c = Cabecera_Actual();
    d.Retencion = c.Retencion;
    d.Iva_Fijado = c.Iva_Fijado;
    d.REq_Fijado = c.REq_Fijado;
    d.Tasa_Documento = c.Tasa_Documento;
    d.Tasa_Defecto = c.Tasa_Defecto;
    for (const Universal::Linea_Obra& o : e.Lineas_Obra)
        d.Obra.push_back(o.Total);
    return d;
}

// Tickets, and invoices while they go to the ticket printer; the other documents print on the
// page printer.
bool frmUniversal::Imprime_Por_Ticket() const
{
    const QString& tipo = Universal::Estado().Nombre_Form;
    return tipo == QLatin1String("Ticket") || (tipo == QLatin1String("Fact") && Principal::Imprime_Factura_Por_Ticket());
}

void frmUniversal::Habilita_Impresion()
{
    Command26->setEnabled(true);
}

void frmUniversal::Imprime_Pagina()
{
    const Universal::Documento_Grabar g = Documento_Actual();
    Universal::Datos_Impresion d;
    d.Doc = g.doc;
    // The payment method as the save stores it: the collected mark, then the method.
    d.Doc.Pago = (g.Cobrado ? QStringLiteral("1") : QStringLiteral("0")) + g.Forma_Pago;
    d.Nombre = g.Nombre_Editor;
    d.Totales_Doc = m_totales;
    d.Moneda = Basico::Moneda_Activa;
    Universal::Imprimir(std::move(d));
}

bool frmUniversal::Imprime_Ticket_Documento(bool grabado)
{
    if (Universal::Imprimir_Ticket(Documento_Para_Ticket(), true))
        return true;
    platform::msgBox(grabado ? QStringLiteral("El documento se ha guardado, pero el ticket no se ha podido imprimir.")
                             : QStringLiteral("El ticket no se ha podido imprimir."),
                     platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
    return false;
}

frmUniversal::Huella frmUniversal::Huella_Actual() const
{
    const Universal::Documento_Grabar d = Documento_Actual();
    return {d.doc,
            {d.Total, d.A_Pagar, d.Base, d.PorcIva, d.PorcRec, d.PorcRet, d.Forma_Pago, QString::number(d.Cobrado),
             QString::number(d.Iva_Incluido), QString::number(d.Iva_Fijado), QString::number(d.REq_Fijado)}};
}

void frmUniversal::Toma_Huella_Grabada()
{
    if (Universal::Estado().ID_Actual == -1)
        m_huellaGrabada.reset();
    else
        m_huellaGrabada = Huella_Actual();
}

bool frmUniversal::Cambiado_Desde_Grabado() const
{
    return Universal::Estado().ID_Actual != -1 && (!m_huellaGrabada || *m_huellaGrabada != Huella_Actual());
}

void frmUniversal::Imprimir_Click()
{
    Universal::Estado_Editor& e = Universal::Estado();
    Refresca_Numero();
    // A document never stored, and a stored one changed since it was shown, are offered to be
    // saved first; left unsaved, neither is printed: no paper shows a number or figures its
    // file does not hold. One shown from the file as it is (a conversion's included) prints as it is.
    const frmYesNoMem::Antes_Imprimir antes =
        frmYesNoMem::Grabar_Antes_Imprimir(e.ID_Actual == -1, Cambiado_Desde_Grabado(), e.ID_Actual == -1);
    if (antes == frmYesNoMem::Antes_Imprimir::Nada)
        return;
    const bool graba = antes == frmYesNoMem::Antes_Imprimir::Grabar;
    if (graba) {
        // The save leaves a new document on screen: the one stored comes back, under the number
        // and year it was stored with, to be printed.
        Universal::Resultado_Documento r;
        if (!Aceptar(&r))
            return;
        e.ID_Actual = r.Numero;
        e.Ano_Actual = r.Ano;
        Muestra();
    }
    if (!Imprime_Por_Ticket()) {
        Imprime_Pagina();
        e.boImpreso = true;
    } else if (Imprime_Ticket_Documento(graba)) {
        e.boImpreso = true;
    }
}

void frmUniversal::Imprime_Sin_Grabar()
{
    // Ctrl+I: a stored ticket as it stands; the other documents go to the page printer. A
    // document never stored, or stored and changed since shown, is offered to be saved as the
    // print button does.
    if (Universal::Estado().ID_Actual == -1 || Cambiado_Desde_Grabado()) {
        Imprimir_Click();
        return;
    }
    Universal::Estado_Editor& e = Universal::Estado();
    if (e.Nombre_Form != QLatin1String("Ticket")) {
        Imprime_Pagina();
        e.boImpreso = true;
        return;
    }
    if (Imprime_Ticket_Documento(false))
        e.boImpreso = true;
}
