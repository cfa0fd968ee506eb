/*
 * Connects the editor's repair-data and labour buttons to optional dialogs supplied as hooks. Each
 * dialog is given the current values from the shared editor state and returns a result that may be
 * empty, in which case nothing changes. Accepted values go back into that state, and then the
 * party or the labour label and totals are refreshed.
 */
#include "documents/windows/frmUniversal.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "dialogs/Monedas.h"
#include "foundation/globales.h"

namespace {

Universal::Estado_Editor& tallerEstado()
{
    return Universal::Estado();
}

} // namespace

void frmUniversal::Instala_Taller()
{
    // The hooks are tested once, here, so they must be set before this call for the buttons to be
    // enabled.
    Command6->setEnabled(bool(Universal::Ganchos().Datos_Averia));
    Command3->setEnabled(bool(Universal::Ganchos().Mano_Obra));
    connect(Command6, &QPushButton::clicked, this, [this] { Abre_Datos_Averia(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Abre_Mano_Obra(); });
}

void frmUniversal::Abre_Datos_Averia()
{
    const auto& dialogo = Universal::Ganchos().Datos_Averia;
    if (!dialogo)
        return;
    Universal::Estado_Editor& e = tallerEstado();
    // Initialised by position, so the order must match the struct's fields.
    const Universal::Datos_Reparacion actuales {e.NSerie, e.Tipo, e.marca, e.Modelo, e.Descripcion, e.Reparacion, e.Tecnico};
    const auto aceptada = dialogo(actuales, e.Lista_Vendedores);
    if (!aceptada)
        return;
    const Universal::Datos_Reparacion& d = aceptada->Datos;
    e.NSerie = d.NSerie;
    e.Tipo = d.Tipo;
    e.marca = d.marca;
    e.Modelo = d.Modelo;
    e.Descripcion = d.Descripcion;
    e.Reparacion = d.Reparacion;
    e.Tecnico = d.Tecnico;
    // The device's owner becomes the party, taken up as when the party box is left.
    if (!aceptada->Cliente.isEmpty() && aceptada->Cliente != cmbClientes->currentText()) {
        // Setting the text does not count as leaving the box, hence the explicit call after it.
        cmbClientes->setCurrentText(aceptada->Cliente);
        Fija_Datos_Cliente();
    }
}

void frmUniversal::Abre_Mano_Obra()
{
    const auto& ventana = Universal::Ganchos().Mano_Obra;
    if (!ventana)
        return;
    const auto lineas = ventana(tallerEstado().Lineas_Obra);
    if (!lineas)
        return;
    // Stored first, because the label's sum is read from the state.
    tallerEstado().Lineas_Obra = *lineas;
    Muestra_Mano_Obra();
    Actualiza_Final();
}

void frmUniversal::Muestra_Mano_Obra()
{
    double total = 0;
    for (const Universal::Linea_Obra& l : tallerEstado().Lineas_Obra)
        total += l.Total;
    const QString texto = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, total);
    // Tests the rounded total: with two decimals, 0.004 becomes 0 and the label stays blank.
    lblMObra->setText(Monedas::Redondea_Decimales(total, Monedas::Decimales_Final(Basico::Moneda_Activa).value_or(2)) == 0
                          ? QString()
                          : texto);
}
