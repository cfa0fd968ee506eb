/*
 * Decides what a seller may do from a profile string, stores and checks seller passwords, and
 * hands out seller codes. Rights checks go through Tiene_Permiso, where a missing position grants
 * the right. A stored password is empty, a libsodium hash or a text of the older form.
 * Password_Valido handles all three, and Convierte_Claves_Antiguas replaces the older ones with
 * hashes; both depend on claveAntigua giving the constant those texts were written with.
 */
#include "masters/Vendedores.h"

#include <sodium.h>

#include <QRegularExpression>
#include <optional>
#include <vector>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace Vendedores {

using Basico::abreVentas;

namespace {

// The constant of the older reversible form; a setting, "Clave_Antigua.ini", when present.
int claveAntigua()
{
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(QStringLiteral("Clave_Antigua.ini")));
    if (linea) {
        // Only 256 to 9999 is taken from the file; other values fall back to the built-in
        // constant. Above 255, the constant minus a byte is never negative, so each written piece
        // is digits only, as codigosAntiguos expects.
        const int k = int(platform::textValue(*linea));
        if (k > 255 && k <= 9999)
            return k;
    }
    return 1957;
}

// The pieces of the older reversible form ("*1845*1860..."), each a code of 0 to 255; nullopt
// when the text is not of that form.
std::optional<QByteArray> codigosAntiguos(const QString& stored)
{
    static const QRegularExpression forma(QStringLiteral("^(\\*\\d{1,5})+$"));
    if (!forma.match(stored).hasMatch())
        return std::nullopt;
    const int k = claveAntigua();
    QByteArray bytes;
    for (const QString& pieza : stored.mid(1).split(u'*')) {
        // With the constant 1957, piece 1892 gives 65 and is kept; piece 1600 gives 357, which is
        // no byte, and the whole text is refused.
        const int codigo = k - pieza.toInt();
        if (codigo < 0 || codigo > 255)
            return std::nullopt;
        bytes.append(char(codigo));
    }
    return bytes;
}

bool esFormaAntigua(const QString& stored)
{
    return codigosAntiguos(stored).has_value();
}

} // namespace

// The length test comes first, so an empty profile grants even a position below 1. With "101",
// right 2 is refused for its "0", right 3 is granted, and right 4 is granted because the profile
// ends before it.
bool Tiene_Permiso(const QString& perfil, int iPos)
{
    if (perfil.isEmpty() || perfil.size() < iPos)
        return true;
    if (iPos < 1)
        return false;
    return perfil.at(iPos - 1) == u'1';
}

bool Existe_Acceso_Vendedores()
{
    // Sellers that cannot be read count as holding the right, so that it stays withheld.
    auto db = abreVentas();
    return !db || Existe_Acceso_Vendedores(*db);
}

bool Existe_Acceso_Vendedores(platform::Database& db)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT Perfil FROM Vendedores"));
    if (!rs)
        return true;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        // A Null profile is skipped, but a stored empty text goes through Tiene_Permiso and counts
        // as holding the right.
        if (!rs->isNull(QStringLiteral("Perfil")) && Tiene_Permiso(rs->text(QStringLiteral("Perfil")), Administrar))
            return true;
    }
    return false;
}

bool Comprueba_Derecho(int n)
{
    if (Tiene_Permiso(Basico::Perfil_Actual, n))
        return true;
    platform::aviso(QStringLiteral("No tiene permiso para realizar esta operación."));
    return false;
}

// An empty result means "no password" only when `plain` is empty; for other text it means the
// hashing failed, so callers must test it before storing.
QString Encripta_Password(const QString& plain)
{
    if (plain.isEmpty())
        return QString();
    if (sodium_init() < 0)
        return QString();
    const QByteArray bytes = plain.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // Each call draws a new salt, so hashing one password twice gives different texts; check with
    // Password_Valido, not by equality.
    if (crypto_pwhash_str(hash, bytes.constData(), quint64(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(hash);
}

bool Es_Hash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool Password_Valido(const QString& stored, const QString& typed, QString* rehash)
{
    // Cleared first, so a non-empty `*rehash` on return belongs to this check. It stays empty when
    // hashing fails after a match, and the password is still accepted.
    if (rehash)
        rehash->clear();
    if (stored.isEmpty())
        return typed.isEmpty();
    if (Es_Hash(stored)) {
        if (sodium_init() < 0)
            return false;
        const QByteArray hash = stored.toLatin1();
        const QByteArray bytes = typed.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), quint64(bytes.size())) == 0;
    }
    if (esFormaAntigua(stored)) {
        const bool igual = Claves_Iguales(Encripta_ASCII(typed), stored);
        if (igual && rehash)
            *rehash = Encripta_Password(typed);
        return igual;
    }
    return false;
}

bool Claves_Iguales(const QString& a, const QString& b)
{
    if (sodium_init() < 0)
        return false;
    // Digests of equal size, so that neither the lengths nor the first difference show.
    unsigned char da[crypto_generichash_BYTES];
    unsigned char db[crypto_generichash_BYTES];
    const QByteArray ba = a.toUtf8();
    const QByteArray bb = b.toUtf8();
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(ba.constData()), size_t(ba.size()), nullptr, 0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char*>(bb.constData()), size_t(bb.size()), nullptr, 0);
    return sodium_memcmp(da, db, sizeof da) == 0;
}

QString Encripta_ASCII(const QString& cadena)
{
    const int k = claveAntigua();
    const QByteArray bytes = platform::toCp1252(cadena);
    QString result;
    // The unsigned cast matters where char is signed: with the constant 1957, byte 233 must give
    // 1724, not a number above the constant.
    for (const char c : bytes)
        result += u'*' + QString::number(k - int(static_cast<unsigned char>(c)));
    return result;
}

// More lenient than codigosAntiguos: a piece that is no number or falls outside 0 to 255 is
// dropped and the rest is still decoded.
QString Desencripta_ASCII(const QString& cadena)
{
    const int k = claveAntigua();
    QByteArray bytes;
    const QStringList piezas = cadena.mid(1).split(u'*');
    if (!cadena.contains(u'*'))
        return QString();
    for (const QString& pieza : piezas) {
        bool ok = false;
        const int valor = pieza.toInt(&ok);
        const int codigo = k - valor;
        if (ok && codigo >= 0 && codigo <= 255)
            bytes.append(char(codigo));
    }
    return platform::fromCp1252(bytes);
}

bool Es_Forma_Antigua(const QString& stored)
{
    return esFormaAntigua(stored);
}

bool Clave_Guardada_Valida(const QVariant& stored)
{
    const QString valor = stored.toString();
    return stored.isNull() || valor.isEmpty() || Es_Hash(valor) || esFormaAntigua(valor);
}

// Collects the older values, hashes them, then writes them in one transaction. A failed hash
// returns before any write, a failed update before the commit.
bool Convierte_Claves_Antiguas(platform::Database& db)
{
    struct Antigua {
        qint64 fila;
        QString guardada;
        QString hash;
    };
    std::vector<Antigua> antiguas;
    {
        auto rs = db.openRecordset(QStringLiteral("SELECT rowid AS Fila, Password FROM Vendedores"));
        if (!rs)
            return false;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const QString pw = rs->text(QStringLiteral("Password"));
            if (esFormaAntigua(pw))
                antiguas.push_back({rs->value(QStringLiteral("Fila")).toLongLong(), pw, QString()});
        }
    }
    if (antiguas.empty())
        return true;
    // Hashed before the write lock is taken: hashing is slow on purpose.
    for (Antigua& a : antiguas) {
        const auto bytes = codigosAntiguos(a.guardada);
        // Decoded from CP1252, then hashed as UTF-8 by Encripta_Password, the encoding
        // Password_Valido uses for the typed text.
        a.hash = Encripta_Password(platform::fromCp1252(*bytes));
        if (a.hash.isEmpty())
            return false;
    }
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    // A row changed meanwhile by another till keeps its new value.
    for (const Antigua& a : antiguas)
        if (!db.execute(QStringLiteral("UPDATE Vendedores SET Password = ? WHERE rowid = ? AND Password = ?"),
                        {a.hash, a.fila, a.guardada}))
            return false;
    return t.commit();
}

QString Mensaje_Clave_No_Valida(const QString& nombre)
{
    return QStringLiteral("La clave guardada del dependiente \"%1\" no es válida. No podrá entrar hasta que se le "
                          "asigne una nueva en su ficha.")
        .arg(nombre);
}

QString Maximo(bool autonumerar)
{
    auto db = abreVentas();
    return db ? Maximo(*db, autonumerar) : QStringLiteral("001");
}

// Counts on from the highest code and fills no gaps: with "001", "012" and one empty code,
// `autonumerar` stores "013" and returns "014"; without it the result is "013". An unreadable or
// empty table gives "001".
QString Maximo(platform::Database& db, bool autonumerar)
{
    int maximo = 0;
    platform::Transaction tx(db);
    auto rs = db.openRecordset(QStringLiteral("SELECT Codigo FROM Vendedores"));
    if (rs) {
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const QString codigo = rs->text(QStringLiteral("Codigo"));
            if (codigo.isEmpty())
                continue;
            const double valor = platform::textValue(codigo);
            if (valor <= 32767 && valor > maximo)
                maximo = int(valor);
        }
        if (autonumerar) {
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                if (!rs->text(QStringLiteral("Codigo")).isEmpty())
                    continue;
                ++maximo;
                rs->edit();
                rs->setValue(QStringLiteral("Codigo"), QStringLiteral("%1").arg(maximo, 3, 10, QLatin1Char('0')));
                rs->update();
            }
        }
    }
    rs.reset();
    tx.commit();
    return QStringLiteral("%1").arg(maximo + 1, 3, 10, QLatin1Char('0'));
}

// A short or empty profile is not restricted, since Tiene_Permiso grants missing positions: "101"
// ends before right 4 and gives false, while Perfil_Restringido gives true. The drawer right is
// skipped, as it may be held either way.
bool Vendedor_Restringido(const QString& perfil)
{
    for (int n = Compras; n <= ModificarStock; ++n)
        if (n != AbrirCajon && Tiene_Permiso(perfil, n))
            return false;
    return true;
}

} // namespace Vendedores
