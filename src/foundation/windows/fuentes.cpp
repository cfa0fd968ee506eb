/*
 * Runs the font dialog on a working copy and fills font lists. Elige_Fuente loads Fuente_Dialogo,
 * presets the controls by their object names, shows the dialog modally and returns the working
 * font or the one it was given.
 */
#include "foundation/windows/fuentes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

#include "foundation/windows/formularios.h"
#include "foundation/windows/frmFuente.h"
#include "platform/windows/fonts.h"

namespace Basico {

Registro_Fuente Elige_Fuente(const Registro_Fuente& Fuente, QWidget* parent)
{
    const Registro_Fuente original = Fuente;   // the caller may pass the working font itself
    Fuente_Dialogo = original;
    frmFuente dialogo(parent);
    Basico::Centra_Formulario(&dialogo);
    Selecciona_Fuente_En_Lista(dialogo.findChild<QComboBox*>(QStringLiteral("cmbTipo")), Fuente_Dialogo.Nombre);
    // The size as the user reads it: "10,5".
    QLocale espanol(QLocale::Spanish, QLocale::Spain);
    espanol.setNumberOptions(QLocale::OmitGroupSeparator);
    // Seven significant digits without trailing zeros: 12 shows as "12" and 10.5 as "10,5".
    const QString tamano = espanol.toString(double(Fuente_Dialogo.Tamano), 'g', 7);
    // The flags are copied before the controls are filled, so a change handler that rewrites
    // Fuente_Dialogo meanwhile cannot alter the values still to be shown.
    const bool negrita = Fuente_Dialogo.Negrita;
    const bool cursiva = Fuente_Dialogo.Cursiva;
    const bool subrayada = Fuente_Dialogo.Subrayada;
    dialogo.findChild<QLineEdit*>(QStringLiteral("txtTamano"))->setText(tamano);
    dialogo.findChild<QCheckBox*>(QStringLiteral("chNegrita"))->setChecked(negrita);
    dialogo.findChild<QCheckBox*>(QStringLiteral("chCursiva"))->setChecked(cursiva);
    dialogo.findChild<QCheckBox*>(QStringLiteral("chSubrayada"))->setChecked(subrayada);
    dialogo.Refresca_Fuente();
    dialogo.exec();
    // Fuente_Dialogo keeps the edits even after a cancel; the result alone goes back to the
    // original.
    return dialogo.boAceptado ? Fuente_Dialogo : original;
}

void Selecciona_Fuente_En_Lista(QComboBox* Lista, const QString& Texto)
{
    if (!Lista)
        return;
    for (int i = 0; i < Lista->count(); ++i) {
        if (Lista->itemText(i) == Texto)
            Lista->setCurrentIndex(i);
    }
}

void Agrega_Fuentes(QComboBox* Lista)
{
    if (Lista)
        Lista->addItems(platform::installedFontFamilies());
}

} // namespace Basico
