#include "masters/actualiza_ventas.h"

#include <QDir>
#include <cmath>
#include <optional>

#include "foundation/actualizacion.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "foundation/impuestos_serie.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "masters/Contadores.h"
#include "masters/Impu.h"
#include "masters/Impuestos.h"
#include "masters/NivelPrec.h"
#include "masters/Provs.h"
#include "masters/Series.h"
#include "masters/Vendedores.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"

namespace Principal {

using Basico::Actualizacion;

namespace {

const QString kVentas = QStringLiteral("Ventas.mdb");
const QString kCaja = QStringLiteral("Caja");
const QString kPendiente = QStringLiteral("Pendiente");

const Esquema::Tablas& ventas()
{
    return Esquema::Ventas_Actual();
}

// A decimal number: mantisa × 10^exponente.
struct Decimal {
    __int128 mantisa = 0;
    int exponente = 0;
};

// The decimal a number text reads as: sign, digits, a point, an exponent ("1.21", "0.7",
// "1e-05", "1.5E+20").
std::optional<Decimal> leeDecimal(const QString& texto)
{
    Decimal d;
    qsizetype i = 0;
    const bool negativo = texto.startsWith(u'-');
    if (negativo || texto.startsWith(u'+'))
        ++i;
    bool punto = false;
    int cifras = 0;
    for (; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u'.' && !punto) {
            punto = true;
        } else if (c >= u'0' && c <= u'9') {
            if (cifras < 18) {
                d.mantisa = d.mantisa * 10 + c.digitValue();
                if (d.mantisa != 0)
                    ++cifras;
                if (punto)
                    --d.exponente;
            } else if (!punto) {
                ++d.exponente;
            }
        } else {
            break;
        }
    }
    if (i < texto.size()) {
        if (texto.at(i) != u'e' && texto.at(i) != u'E')
            return std::nullopt;
        bool ok = false;
        const int e = texto.mid(i + 1).toInt(&ok);
        if (!ok)
            return std::nullopt;
        d.exponente += e;
    }
    if (negativo)
        d.mantisa = -d.mantisa;
    return d;
}

__int128 potencia10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The whole number at or below a / b (b > 0).
__int128 divideAbajo(__int128 a, __int128 b)
{
    const __int128 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Step 8's follow-up: both ticket prices of every article from its net prices and the taxes
// of the default series.
void rellenaPreciosTicket(Actualizacion& v)
{
    const double factor = (Basico::Tasas_Impuestos[1] + Basico::Tasas_Impuestos[2]) * 0.01 + 1;
    // Every article read forward-only and written through one statement: the prices read are
    // not the columns written.
    auto lee = v.db() ? v.db()->prepare(QStringLiteral("SELECT rowid, PVPMon1, PVPMon2 FROM Arts")) : nullptr;
    auto graba = v.db() ? v.db()->prepare(QStringLiteral("UPDATE Arts SET PVPTickets1 = ?, PVPTickets2 = ? WHERE rowid = ?"))
                        : nullptr;
    if (!lee || !graba) {
        v.falla();
        return;
    }
    while (lee->next())
        if (!graba->exec({Precio_Ticket(lee->value(1), factor), Precio_Ticket(lee->value(2), factor), lee->value(0)}))
            v.falla();
    if (lee->lastErrorKind() != platform::DbError::None)
        v.falla();
}

// When no row answers the query (and it could be read), the seed row goes in. Test and insert
// run in one write transaction, so two tills starting together add it once.
void siembra(Actualizacion& v, const QString& consulta, const QString& insercion)
{
    v.escritura([&] {
        auto rs = v.db() ? v.db()->openRecordset(consulta) : nullptr;
        if (rs && rs->eof())
            v.ejecuta(insercion);
    });
}

// The folder of the article pictures, in the data folder.
void creaCarpetaImagenes()
{
    const QString carpeta = Basico::Quita_Barras_Dobles(platform::dataFolder() + QStringLiteral("/imagenes"));
    if (!platform::folderExists(carpeta))
        QDir().mkpath(carpeta);
}

} // namespace

QVariant Precio_Ticket(const QVariant& Neto, double Factor)
{
    if (!Neto.isValid() || Neto.isNull())
        return QVariant();
    const double neto = Neto.toDouble();
    if (!std::isfinite(neto))
        return QVariant();
    const auto n = leeDecimal(QString::number(neto, 'g', 15));
    const auto f = leeDecimal(Basico::Numero_SQL(Factor));
    const int k = n && f ? n->exponente + f->exponente + 2 : 0;
    if (!n || !f || k > 15)
        return std::floor(neto * double(Factor) * 100) / 100;
    const __int128 producto = n->mantisa * f->mantisa;
    __int128 centimos;
    if (k >= 0)
        centimos = producto * potencia10(k);
    else if (k < -36)
        centimos = producto < 0 ? -1 : 0;
    else
        centimos = divideAbajo(producto, potencia10(-k));
    return double(centimos) / 100;
}

namespace {

void actualizaVentas(Actualizacion& v)
{
    platform::Database* db = v.db();
    const QString arts = QStringLiteral("Arts");
    const QString clientes = QStringLiteral("Clientes");
    const QString proveedores = QStringLiteral("Proveedores");

    // 1
    v.R();
    v.anade(ventas(), arts, QStringLiteral("Rebu"));
    // 2: the unnamed default series, and every counter into it.
    v.R();
    v.escritura([&] {
        if (!db || !Series::Crea_Tabla_Series(*db))
            v.falla();
    });
    // 3
    if (!db || !Contadores::Anade_Columna_Serie(*db))
        v.falla();
    // 4
    if (db)
        Impu::Crea_Tabla_Impuestos(*db);
    // 5
    v.anade(ventas(), arts, QStringLiteral("e_maximas"));
    v.anade(ventas(), arts, QStringLiteral("Ruta"));
    v.anade(ventas(), QStringLiteral("familia"), QStringLiteral("Ruta"));
    // 6
    creaCarpetaImagenes();
    // 7
    v.anade(ventas(), arts, QStringLiteral("Referencia"));
    v.anade(ventas(), arts, QStringLiteral("Especifica"));
    // 8: the ticket prices, filled when both columns are new. The default series' taxes are
    // loaded beforehand only when the columns are missing.
    v.R();
    if (db && db->tableExists(arts)
        && (!db->columnExists(arts, QStringLiteral("PVPTickets1")) || !db->columnExists(arts, QStringLiteral("PVPTickets2"))))
        Basico::Carga_Impuestos(*db);
    v.escritura([&] {
        v.anade(ventas(), arts, QStringLiteral("PVPTickets1"));
        v.anade(ventas(), arts, QStringLiteral("PVPTickets2"));
        if (v.limpio())
            rellenaPreciosTicket(v);
    });
    // 9
    Basico::Cede();
    // 10: the suppliers stored before codes existed get codes.
    v.R();
    v.escritura([&] {
        if (v.anade(ventas(), proveedores, QStringLiteral("Codigo")) && v.limpio())
            Provs::AutoNumera(*db);
    });
    // 11
    v.anade(ventas(), QStringLiteral("Vendedores"), QStringLiteral("Perfil"));
    v.anade(ventas(), QStringLiteral("Vendedores"), QStringLiteral("Password"));
    // Every password kept in the older reversible form becomes its hash now, not at each
    // seller's next login.
    if (v.db())
        Vendedores::Convierte_Claves_Antiguas(*v.db());
    // 12
    v.R();
    v.escritura([&] {
        if (v.crea(ventas(), QStringLiteral("Bancos")) && v.limpio())
            v.ejecuta(QStringLiteral("INSERT INTO Bancos (Nombre) VALUES ('Caja')"));
    });
    // 13
    v.crea(ventas(), QStringLiteral("FPago"));
    v.anade(ventas(), QStringLiteral("FPago"), QStringLiteral("Banco"));
    v.anade(ventas(), QStringLiteral("FPago"), QStringLiteral("Comision"));
    // 17, before the seeds: a payment method without a bank takes the cash box, none is deleted.
    // One named "Pendiente" takes the bank of that name, so that the seed below finds it: left on
    // the cash box it would stand first among two "Pendiente" and book pending payments as cash.
    v.escritura([&] {
        v.ejecuta(QStringLiteral("UPDATE FPago SET Banco = CASE WHEN Nombre = ? THEN ? ELSE ? END WHERE Banco IS NULL"),
                  {kPendiente, kPendiente, kCaja});
    });
    // 14 to 16: the seed rows, each when missing.
    siembra(v, QStringLiteral("SELECT * FROM FPago"),
            QStringLiteral("INSERT INTO FPago (Nombre, Banco, Comision) VALUES('Efectivo', 'Caja', 0.00)"));
    siembra(v, QStringLiteral("SELECT Nombre FROM Bancos WHERE Nombre='Pendiente'"),
            QStringLiteral("INSERT INTO Bancos (Nombre) VALUES ('Pendiente')"));
    siembra(v, QStringLiteral("SELECT * FROM FPago WHERE Nombre='Pendiente' AND Banco='Pendiente'"),
            QStringLiteral("INSERT INTO FPago (Nombre, Banco, Comision) VALUES('Pendiente', 'Pendiente', 0.00)"));
    // 18, 19
    v.escritura([&] {
        if (db)
            Contadores::Asegura_Movs_Vales(*db);
    });
    // 20
    v.anade(ventas(), arts, QStringLiteral("Rebajar"));
    v.anade(ventas(), clientes, QStringLiteral("Descuento"));
    v.anade(ventas(), clientes, QStringLiteral("Iva_Incluido"));
    // 21
    v.R();
    v.escritura([&] {
        if (v.anade(ventas(), clientes, QStringLiteral("Saldo")))
            v.ejecuta(QStringLiteral("UPDATE Clientes SET Saldo = 0.0"));
    });
    // 22
    NivelPrec::Actualiza_Nivel_Precios();
    if (db)
        Impuestos::Actualiza_Varios_Ivas(*db);
    Impuestos::Actualiza_Documentos_Varios_Ivas();
    // 23, 24
    for (const QString& tabla : {clientes, proveedores}) {
        v.R();
        v.escritura([&] {
            if (v.anade(ventas(), tabla, QStringLiteral("REq")))
                v.ejecuta(QStringLiteral("UPDATE %1 SET REq = 0").arg(tabla));
        });
    }
    // 25
    v.crea(ventas(), QStringLiteral("Aperturas"));
    Basico::Cede();
    v.crea(ventas(), QStringLiteral("ArtsExt"));
    Basico::Cede();
    // 26: the movements counter into the default series (the call leaves the flag clear).
    const QString serie = db ? Series::Serie_Defecto(*db) : Series::Serie_Defecto();
    v.R();
    if (db)
        Contadores::Serie_Movimientos(*db, serie);
    // 27
    v.escritura([&] {
        v.anade(ventas(), clientes, QStringLiteral("CCC"));
        v.anade(ventas(), clientes, QStringLiteral("Fidelizacion"));
        if (v.limpio())
            v.ejecuta(QStringLiteral("UPDATE Clientes SET Fidelizacion = 0"));
        else
            v.ejecuta(QStringLiteral("UPDATE Clientes SET Fidelizacion = 0 WHERE Fidelizacion IS NULL"));
    });
}

} // namespace

void Actualiza_Ventas()
{
    Actualizacion v(kVentas);
    actualizaVentas(v);
}

void Actualiza_Ventas(platform::Database& ventas)
{
    Actualizacion v(ventas);
    actualizaVentas(v);
}

void Crea_Tabla_Imagenes()
{
    Actualizacion v(kVentas);
    v.crea(ventas(), QStringLiteral("Imagenes"));
}

void Crea_Tabla_Imagenes(platform::Database& db)
{
    Actualizacion v(db);
    v.crea(ventas(), QStringLiteral("Imagenes"));
}

} // namespace Principal
