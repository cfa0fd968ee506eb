/*
 * Saves the path of the main window's background and keeps the answer that decides on the side
 * bar. The answer is held by YesNoMem under the question's text and title, so reading, storing and
 * forgetting it all go through the same two strings. Storing leaves an earlier answer alone, so a
 * change has to forget the old one first.
 */
#include "shell/Pantalla.h"

#include <QFile>

#include "dialogs/YesNoMem.h"
#include "foundation/rutas.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace Principal {

void Graba_Fondo(const QString& Ruta)
{
    const QString fichero = Basico::Ruta_Fichero(QStringLiteral("Fondo.ini"));
    if (Ruta.isEmpty()) {
        if (platform::fileExists(fichero))
            QFile::remove(fichero);
        return;
    }
    platform::writeLinesOrTell(fichero, {Ruta});
}

QString Pregunta_Barra_Lateral()
{
    return QStringLiteral("¿ Desea ver la barra lateral de botones grandes ?");
}

QString Titulo_Barra_Lateral()
{
    return QStringLiteral("Atención");
}

int Barra_Lateral_Recordada()
{
    return YesNoMem::Preguntado(Pregunta_Barra_Lateral(), Titulo_Barra_Lateral());
}

void Recuerda_Barra_Lateral(int Valor)
{
    // With 1 already remembered, a call with 2 changes nothing.
    if (Barra_Lateral_Recordada() == 0)
        YesNoMem::Graba_Respuesta(Pregunta_Barra_Lateral(), Titulo_Barra_Lateral(), Valor);
}

void Olvida_Barra_Lateral()
{
    YesNoMem::Elimina_Grabacion_Respuesta(Pregunta_Barra_Lateral(), Titulo_Barra_Lateral());
}

void Cierra_Barra_Lateral()
{
    // Has to come before Recuerda_Barra_Lateral: with a 1 still remembered, the 2 given below
    // would be ignored.
    Olvida_Barra_Lateral();
    platform::msgBox(QStringLiteral("Podrá restaurar más tarde la barra lateral de botones grandes desde "
                                    "Configuraciones > Barra lateral"),
                     platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
    Recuerda_Barra_Lateral(2);
}

void Avisa_Barra_En_Tira()
{
    platform::msgBox(QStringLiteral("Con el nuevo diseño de menús la barra lateral no se muestra: sus botones están "
                                    "en la tira de botones grandes. Para verla, elija el diseño clásico en "
                                    "Diseño de menús."),
                     platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
}

} // namespace Principal
