/*
 * Keeps the program password by handing "pass.int" to ClavesFichero, which checks and writes it.
 * What is added here is the older scrambled form: DeCodifica goes along with each check and undoes
 * Codifica while the shift stays the same.
 */
#include "shell/Password.h"

#include <algorithm>

#include "foundation/rutas.h"
#include "platform/files.h"

namespace Password {

namespace {

const QString kFichero = QStringLiteral("pass.int");

int desplazamiento()
{
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(QStringLiteral("Clave_Pass.ini")));
    if (linea) {
        const int d = int(platform::textValue(*linea));
        // 0 or 101 falls back to 3, like a missing file.
        if (d >= 1 && d <= 100)
            return d;
    }
    return 3;
}

QString desplaza(const QString& texto, int paso)
{
    QByteArray bytes = platform::toCp1252(texto);
    // The mask wraps within one byte: 254 + 3 gives 1, and 1 - 3 gives 254 again.
    for (char& c : bytes)
        c = char((static_cast<unsigned char>(c) + paso) & 0xFF);
    return platform::fromCp1252(bytes);
}

QString invertida(QString texto)
{
    std::reverse(texto.begin(), texto.end());
    return texto;
}

} // namespace

QString Codifica(const QString& texto)
{
    return invertida(desplaza(texto, desplazamiento()));
}

QString DeCodifica(const QString& texto)
{
    return desplaza(invertida(texto), -desplazamiento());
}

bool Existe_Password()
{
    return ClavesFichero::Existe(kFichero);
}

ClavesFichero::Estado Comprueba_Password(const QString& texto)
{
    return ClavesFichero::Comprueba(kFichero, texto, DeCodifica);
}

bool Graba_Password(const QString& texto)
{
    return ClavesFichero::Graba(kFichero, texto);
}

} // namespace Password
