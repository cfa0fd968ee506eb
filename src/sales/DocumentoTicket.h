#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// A desk document as its till ticket prints it: what the document editor shows (header, party,
// lines as the grid's texts, totals and the document discount) and what its payment window
// holds while the document is paid. The editor fills it; the ticket printers read it.
namespace Universal {

// One document line: the texts of the editor's grid columns 1 to 8, numbers with a point.
struct Linea_Documento_Ticket {
    QString Codigo;       // 1: article code
    QString Concepto;     // 2
    QString Cantidad;     // 3: units
    QString Precio;       // 4: unit price of the active currency
    QString Descuento;    // 5: discount %
    QString Importe;      // 6: line amount after its discount
    QString NSerie;       // 7: serial or lot number
    QString Tasa;         // 8: tax rate %
};

// The payment window of the desk editor, as it stands when the ticket prints.
struct Cobro_Documento_Ticket {
    bool Visible = false;     // the window is shown (the document is being paid)
    QString lblTotal;         // total to pay, as shown
    QString lblCambio;        // change to give back, as shown
    QString FPago1, FPago2, FPago3;       // payment method names
    double IPago1 = 0, IPago2 = 0, IPago3 = 0;   // amounts paid with each (0: not used)
    double Entregado = 0;      // amount handed over; above 0 prints the payments and the change
};

struct Documento_Ticket {
    QString Serie;
    QString Nombre_Form;      // document type code: "Ticket", "Fact"...
    QString Numero;
    QString Fecha;            // as shown ("dd/mm/yyyy")
    QString Hora;             // "hh:mm"
    int Desglose = 0;         // 1: print the tax breakdown
    QString Cliente;          // party name
    QString Dependiente;      // seller name
    QString txtFPago;         // payment method of the document
    std::vector<Linea_Documento_Ticket> Lineas;
    // Totals as shown. While the discount panel is visible a "Ticket" holds the total of its
    // lines in txtSubTotal and the total after the discount in txtTotal; every other type holds
    // the total of the lines in txtTotal and the total after the discount in txtSubTotal.
    QString txtTotal;
    QString txtSubTotal;
    QString txtDtoAbs;        // document discount amount
    QString cmbTDescuento;    // name of the discount type
    bool Descuento_Visible = false;   // the document discount panel is shown
    bool Recargo_Cliente = false;     // the party carries the equivalence surcharge
    bool Iva_Incluido = true;         // line prices and amounts include the taxes (net: false)
    // The rest of what the editor's totals take: the withholding in percent, the rates fixed by
    // hand (-1 when none), the rate box's and the default rate (labour's) and the labour totals.
    double Retencion = 0;
    double Iva_Fijado = -1;
    double REq_Fijado = -1;
    double Tasa_Documento = 21;
    double Tasa_Defecto = 21;
    std::vector<double> Obra;
    Cobro_Documento_Ticket Cobro;

    // The texts of the total of the lines and of the total after the document discount, by the
    // rule above (both the same text while the panel is hidden).
    QString Total_Lineas() const;
    QString Total_Con_Descuento() const;
};

// Prints the document as a till ticket on the ticket printer of its series (graphic or text by
// the series' settings), waits and cuts the paper. `Imprime_Totales` false prints the gift
// ticket (no prices, amounts, totals, payments or change). Runs the printer the program
// installed with Fija_Imprimir_Ticket; false when none is installed or the ticket could not be
// sent. A failure of the printer is told to the user, or put in `error` when one is given.
using Impresion_Ticket = std::function<bool(const Documento_Ticket&, bool Imprime_Totales, QString* error)>;
Impresion_Ticket Fija_Imprimir_Ticket(Impresion_Ticket impresion);
bool Imprimir_Ticket(const Documento_Ticket& Documento, bool Imprime_Totales, QString* error = nullptr);

} // namespace Universal
