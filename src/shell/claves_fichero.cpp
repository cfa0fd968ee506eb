/*
 * Checks a typed password against the first line of a key file and stores new ones as a hash.
 * Comprueba first judges whether the line is sound, then compares; a match in the older form is
 * rewritten as a hash, and a valid file is mirrored to a copy in the local folder. When the line
 * is damaged, that copy is offered to the user, and the typed password still has to match the
 * restored line.
 */
#include "shell/claves_fichero.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include "foundation/rutas.h"
#include "masters/Vendedores.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace ClavesFichero {

bool Existe(const QString& nombre)
{
    return platform::fileExists(Basico::Ruta_Fichero(nombre));
}

namespace {

QString clavesCopia(const QString& nombre)
{
    return platform::localFolder() + u'/' + nombre + QStringLiteral(".copia");
}

// Whether a stored line is one the program could have written: a whole hash, or the older
// form of a password made of characters one types.
bool clavesLineaSana(const QString& linea, const std::function<QString(const QString&)>& antigua)
{
    static const QRegularExpression hash(QStringLiteral(
        "^\\$argon2(id|i|d)\\$v=\\d+\\$m=\\d+,t=\\d+,p=\\d+\\$[A-Za-z0-9+/]+\\$[A-Za-z0-9+/]+$"));
    // A line taken for a hash must fit the whole pattern, so one cut off before its last part
    // counts as damaged instead of as a wrong password.
    if (Vendedores::Es_Hash(linea))
        return hash.match(linea).hasMatch();
    const QString clave = antigua(linea);
    // With a shift of 3, a stored tab (9) decodes to 6, a control character, and the line is
    // refused.
    return std::none_of(clave.cbegin(), clave.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

Estado clavesComprueba(const QString& nombre, const QString& linea, const QString& tecleada,
                 const std::function<QString(const QString&)>& antigua)
{
    if (Vendedores::Es_Hash(linea))
        return Vendedores::Password_Valido(linea, tecleada) ? Estado::Valida : Estado::No_Valida;
    if (!Vendedores::Claves_Iguales(antigua(linea), tecleada))
        return Estado::No_Valida;
    // An empty password is not rewritten, because Graba would delete the file for it. The result
    // of Graba does not alter the answer: the password did match.
    if (!tecleada.isEmpty())
        Graba(nombre, tecleada);
    return Estado::Valida;
}

} // namespace

Estado Comprueba(const QString& nombre, const QString& tecleada,
                 const std::function<QString(const QString&)>& antigua)
{
    const QString ruta = Basico::Ruta_Fichero(nombre);
    const auto linea = platform::readFirstLine(ruta);
    if (!linea)
        return Estado::Ilegible;
    if (clavesLineaSana(*linea, antigua)) {
        const Estado estado = clavesComprueba(nombre, *linea, tecleada, antigua);
        if (estado == Estado::Valida) {
            // Read again because clavesComprueba may just have replaced the older form with a
            // hash; the copy then takes the hash. A missing copy also differs from the file and is
            // written.
            const auto guardada = platform::readLines(ruta);
            if (guardada && platform::readLines(clavesCopia(nombre)) != guardada) {
                QDir().mkpath(platform::localFolder());
                platform::writeLines(clavesCopia(nombre), *guardada);
            }
        }
        return estado;
    }
    const QString dano = QStringLiteral("El archivo %1 está dañado: no contiene un password válido.").arg(nombre);
    const auto copia = platform::readFirstLine(clavesCopia(nombre));
    // The copy has to pass the same test as the file, so a damaged one is never offered.
    if (!copia || !clavesLineaSana(*copia, antigua)) {
        platform::msgBox(dano + QStringLiteral(" No se puede comprobar el password."), platform::MsgButtons::Ok,
                         platform::MsgIcon::Critical, QStringLiteral("Atención"));
        return Estado::Danada;
    }
    const QString fecha = QFileInfo(clavesCopia(nombre)).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const auto respuesta =
        platform::msgBox(dano + QStringLiteral(" ¿Desea recuperar la copia de seguridad guardada el %1?").arg(fecha),
                         platform::MsgButtons::YesNo, platform::MsgIcon::Critical, QStringLiteral("Atención"));
    // Answering No, or a failed write, ends as Danada without comparing the typed password.
    if (respuesta != platform::MsgResult::Yes || !platform::writeLinesOrTell(ruta, {*copia}))
        return Estado::Danada;
    return clavesComprueba(nombre, *copia, tecleada, antigua);
}

bool Graba(const QString& nombre, const QString& password)
{
    const QString ruta = Basico::Ruta_Fichero(nombre);
    // A file that is already missing counts as removed.
    if (password.isEmpty())
        return !platform::fileExists(ruta) || QFile::remove(ruta);
    const QString hash = Vendedores::Encripta_Password(password);
    // Without a hash nothing is written, and the earlier file stays as it was.
    if (hash.isEmpty())
        return false;
    return platform::writeLines(ruta, {hash});
}

} // namespace ClavesFichero
