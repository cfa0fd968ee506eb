// The desk editor filled with a grouped invoice.
#include "documents/windows/frmUniversal.h"

#include <QCheckBox>
#include <QComboBox>

#include "platform/windows/Grid.h"

void frmUniversal::Pon_Factura_Agrupada(const QString& parte, const FactSer::Factura_Agrupada& f, const QString& codigo)
{
    cmbClientes->setEditText(parte);
    // (a code that bears the name stays through the party's lookup: the one picked, no search)
    txtCodCli->setText(codigo);
    Fija_Datos_Cliente(!codigo.isEmpty());
    Anota_Articulos(f.Lineas);
    Escribe_Filas(f.Lineas);
    Grid->setRow(Grid->rows() - 1);
    chIvaIncluido->setChecked(f.Iva_Incluido);
    Universal::Estado_Editor& e = Universal::Estado();
    e.Origenes = f.Origenes;
    e.Lineas_Obra = f.Obra;
    Muestra_Mano_Obra();
    // Tickets paid at the till: the invoice is collected as they were.
    if (f.Pago) {
        Universal::Vacia_Pagos();
        e.FPago = f.Pago->FPago;
        e.IPago = f.Pago->IPago;
        txtFPago->setCurrentText(f.Pago->Forma);
        chCobro->setChecked(true);
    }
    Actualiza_Final();
}
