/*
 * Checks a seller's name and password against the table Vendedores, makes an accepted seller the
 * current one and logs openings and closings in Aperturas. Comprueba_Acceso only gives a verdict
 * and a profile; Acepta_Vendedor then takes both name and profile into the Basico globals, and
 * Revisa_Permisos_Totales may widen that profile. Each function opens Ventas.mdb for itself, so no
 * connection is shared. The ending mark and the hooks of Enlaces last for the whole run.
 */
#include "shell/Acceso.h"

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/revision_bases.h"
#include "foundation/rutas.h"
#include "masters/Vendedores.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "shell/Salida.h"

namespace Acceso {

using Basico::abreVentas;

namespace {

bool g_terminado = false;

// The openings log alone does not make "Ventas.mdb" due for a new safety or exit copy.
void grabaEvento(const QString& login, int tipo)
{
    // Never into a file the start found damaged and the user did not have restored.
    if (Principal::Hallada_Deteriorada(Basico::kVentas))
        return;
    Principal::Escritura_Propia_Ventas([&] {
        auto db = abreVentas();
        return db
            && db->execute(QStringLiteral("INSERT INTO Aperturas(Login, Fecha, Tipo) VALUES(?, ?, ?)"),
                           {login, platform::Clock::now().toString(QStringLiteral("yyyyMMddHHmm")), tipo});
    });
}

// A single "0" anywhere withholds a right: "111" and "" count as full rights, "101" does not.
bool perfilTotal(const QString& perfil)
{
    return !perfil.contains(u'0');
}

} // namespace

Enlaces_Principal& Enlaces()
{
    // Built at the first call and shared from then on, so a hook assigned through the returned
    // reference stays set.
    static Enlaces_Principal enlaces;
    return enlaces;
}

void Termina_Programa()
{
    // Marked before the hook is called, so code run by the hook already sees the program as ended.
    g_terminado = true;
    if (Enlaces().Termina)
        Enlaces().Termina();
}

bool Programa_Terminado()
{
    return g_terminado;
}

void Reinicia_Programa()
{
    g_terminado = false;
}

void Graba_Apertura(const QString& Login)
{
    grabaEvento(Login, 1);
}

void Graba_Cierre(const QString& Login)
{
    grabaEvento(Login, 0);
}

Lista_Vendedores Carga_Vendedores()
{
    Lista_Vendedores lista;
    // Opened directly, not through abreVentas, so that the cause of a failure reaches motivo.
    auto db = platform::Database::open(Basico::Ruta_Fichero(Basico::kVentas), &lista.motivo);
    if (!db)
        return lista;
    auto rs = db->openRecordset(QStringLiteral("SELECT Nombre FROM Vendedores ORDER BY Nombre"));
    if (!rs)
        return lista;
    // Set before the rows are walked: an empty table gives leida true with no names, unlike a
    // table that could not be read.
    lista.leida = true;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        if (!rs->isNull(QStringLiteral("Nombre")))
            lista.nombres << rs->text(QStringLiteral("Nombre"));
    }
    return lista;
}

QString Mensaje_Vendedores_Ilegibles(const QString& motivo)
{
    return (motivo.isEmpty() ? QStringLiteral("No se puede leer la lista de dependientes (tabla Vendedores de Ventas.mdb).")
                             : motivo)
        + QStringLiteral("\r\n") + QStringLiteral("No es posible entrar en el programa.");
}

Comprobacion Comprueba_Acceso(const QString& Nombre, const QString& Password)
{
    // Starts as Ilegible, which is what the early returns after a failed open or query report.
    Comprobacion c;
    QVariant guardada;
    {
        // This block closes the recordset and the database before the password is checked; the
        // UPDATE below opens its own connection.
        auto db = abreVentas();
        if (!db)
            return c;
        auto rs = db->openRecordset(QStringLiteral("SELECT Password, Perfil FROM Vendedores WHERE Nombre=?"), {Nombre});
        if (!rs)
            return c;
        if (rs->eof()) {
            c.resultado = Resultado::Sin_Vendedor;
            return c;
        }
        guardada = rs->value(QStringLiteral("Password"));
        // Filled before the password is checked, so a refused result carries it too. Rely on it
        // only with Aceptado.
        c.perfil = rs->text(QStringLiteral("Perfil"));
    }
    // Only Null lets the seller in unchecked; an empty text that is stored goes on to the checks
    // below.
    if (guardada.isNull()) {
        c.resultado = Resultado::Aceptado;
        return c;
    }
    // A value that is no password the login knows shuts that seller out, never opens the door.
    if (!Vendedores::Clave_Guardada_Valida(guardada)) {
        c.resultado = Resultado::Clave_No_Valida;
        return c;
    }
    const QString valor = guardada.toString();
    QString rehash;
    if (!Vendedores::Password_Valido(valor, Password, &rehash)) {
        c.resultado = Resultado::Password_Erroneo;
        return c;
    }
    c.resultado = Resultado::Aceptado;
    // The WHERE repeats the value read above, so a password changed meanwhile is not overwritten.
    // A failed update is ignored: the login still succeeds and the old value stays stored.
    if (!rehash.isEmpty()) {
        if (auto db = abreVentas())
            db->execute(QStringLiteral("UPDATE Vendedores SET Password=? WHERE Nombre=? AND Password=?"),
                        {rehash, Nombre, valor});
    }
    return c;
}

void Acepta_Vendedor(const QString& Nombre, const QString& Perfil)
{
    Basico::Vendedor_Actual = Nombre;
    Graba_Apertura(Basico::Vendedor_Actual);
    // Must be set before the next call, which reads Perfil_Actual and may rewrite it.
    Basico::Perfil_Actual = Perfil;
    Revisa_Permisos_Totales();
}

void Revisa_Permisos_Totales()
{
    if (perfilTotal(Basico::Perfil_Actual))
        return;
    auto db = abreVentas();
    if (!db)
        return;
    auto rs = db->openRecordset(QStringLiteral("SELECT Perfil FROM Vendedores"));
    // Unread sellers give no rights.
    if (!rs)
        return;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        if (perfilTotal(rs->text(QStringLiteral("Perfil"))))
            return;
    }
    // The recordset goes before its database, and both are closed before the message, so
    // Ventas.mdb is not held open behind it.
    rs.reset();
    db.reset();
    // For example "1011" becomes "1111". Only the profile in memory changes; the seller's stored
    // row keeps its "0".
    Basico::Perfil_Actual.replace(u'0', u'1');
    platform::aviso(QStringLiteral("El técnico actual entró con perfil de administrador, al no existir ningún técnico con permisos totales.")
                    + QStringLiteral("\r\n") + QStringLiteral("Cree un técnico con permisos totales para que funcionen correctamente los perfiles."));
}

} // namespace Acceso
