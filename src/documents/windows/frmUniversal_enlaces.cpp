#include <QComboBox>
#include <QDate>
#include <QLineEdit>

#include "documents/windows/frmUniversal.h"
#include "foundation/modo_tactil.h"
#include "masters/Avisos_Fichas.h"
#include "platform/files.h"
#include "platform/messages.h"

// --- The cards' saves --------------------------------------------------------------------------

void frmUniversal::Registra_Avisos_Fichas()
{
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    // A customer or supplier saved in its card reaches the party list of the open editor.
    const auto refresca = [] {
        if (frmUniversal* w = Instancia())
            w->Rellena_Clientes();
    };
    Clientes::Al_Grabar().push_back(refresca);
    Provs::Al_Grabar().push_back(refresca);
}

// --- Switch to the touch till ----------------------------------------------------------------

void frmUniversal::Cambia_A_Tactil()
{
    const auto tactil = Universal::Ganchos().Abre_Tactil;
    if (!tactil)
        return;
    const Universal::Estado_Editor& e = Universal::Estado();
    const qint32 numero = Universal::Entero(txtNumero->text());
    const QDate fecha = QDate::fromString(txtFecha->text(), QStringLiteral("dd/MM/yyyy"));
    const int ano = fecha.isValid() ? fecha.year() : e.Ano_Actual;
    const QString serie = Serie();
    // A document with a total is saved first; when it cannot be, it stays here (the user was told).
    if (Universal::Valor(txtTotal->text()) != 0 && !Aceptar())
        return;
    // The close question: "No" keeps the editor and leaves the working mode as it was.
    if (!Descarga())
        return;
    if (!Basico::Graba_Modo_Tactil(true))
        platform::aviso(platform::lastWriteError().isEmpty() ? QStringLiteral("No se pudo guardar el modo de trabajo.")
                                                             : platform::lastWriteError());
    tactil(numero, ano, serie);
}
