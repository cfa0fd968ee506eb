// The desk editor filled with a grouped invoice.
#include "documents/windows/frmUniversal.h"

#include <QCheckBox>
#include <QComboBox>

#include "platform/windows/Grid.h"

void frmUniversal::Pon_Factura_Agrupada(const QString& parte, const std::vector<Universal::Linea>& lineas, bool Iva_Incluido,
                                        const std::vector<Universal::Origen_Grabar>& origenes)
{
    cmbClientes->setEditText(parte);
    Fija_Datos_Cliente();
    Escribe_Filas(lineas);
    Grid->setRow(Grid->rows() - 1);
    chIvaIncluido->setChecked(Iva_Incluido);
    Universal::Estado().Origenes = origenes;
    Actualiza_Final();
}
