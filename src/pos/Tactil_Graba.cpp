#include "pos/Tactil.h"

#include <QFileInfo>
#include <QHash>
#include <memory>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "sales/Anos_Adjuntos.h"
#include "sales/Arts_Existencias.h"
#include "sales/Cobro_Reglas.h"
#include "sales/Cobros_Registro.h"
#include "sales/Sello_Documento.h"
#include "sales/Documento_Enviado.h"
#include "sales/Fidelizacion_Puntos.h"
#include "sales/Ventas_Dia.h"
#include "masters/Arts_Unidad.h"
#include "masters/Cliente_Elegido.h"
#include "masters/Clientes_datos.h"
#include "masters/Contadores.h"
#include "sales/Movimientos.h"
#include "sales/Saldo_Cliente.h"
#include "sales/Saldos_Cierre.h"
#include "masters/Vendedores.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/query.h"
#include "pos/ConfTicket.h"

namespace Tactil {

namespace {

const QString kTactilPendiente = QStringLiteral("Pendiente");

// What a ticket leaves owing: the whole total when its method is "Pendiente"; for "Mixto", and for
// a held ticket (no method) that keeps the rows of an earlier payment, its payment rows named
// "Pendiente" in any letter case, as the balance's detail reads them (Clientes::Importe_Debido).
double tactilPendiente(const QString& FPago, double total, const cobroTactil::Pagos& pagos)
{
    if (FPago == kTactilPendiente)
        return total;
    if (FPago == QLatin1String("Mixto") || FPago.isEmpty()) {
        double pendiente = 0;
        for (int k = 1; k <= 3; ++k)
            if (pagos.FPago(k).trimmed().compare(kTactilPendiente, Qt::CaseInsensitive) == 0)
                pendiente += pagos.IPago(k);
        return pendiente;
    }
    return 0;
}

// A ticket all owed ("Pendiente") saved again without the payment window (a line added or taken
// off, then printed or held) still owes its whole total: its "Pendiente" rows become one of the
// new payable. Rows of another method, or none, are left as they are.
void tactilPendienteEntero(const QString& FPago, double total, cobroTactil::Pagos& pagos)
{
    const auto pendiente = [](const QString& forma) { return forma.trimmed().compare(kTactilPendiente, Qt::CaseInsensitive) == 0; };
    if (FPago != kTactilPendiente)
        return;
    int primera = 0;
    double suma = 0;
    for (int k = 1; k <= 3; ++k) {
        if (pagos.IPago(k) == 0 || pagos.FPago(k).trimmed().isEmpty())
            continue;
        if (!pendiente(pagos.FPago(k)))
            return;
        if (primera == 0)
            primera = k;
        suma += pagos.IPago(k);
    }
    if (primera == 0 || Ventas_Dia::Centimos(suma) == Ventas_Dia::Centimos(total))
        return;
    const QString forma = pagos.FPago(primera);
    for (int k = 1; k <= 3; ++k)
        pagos.Pon(k, QString(), 0);
    pagos.Pon(1, forma, total);
}

// Adds back the stored lines of a ticket (code not empty, quantity not Null) into `v`.
bool tactilDevuelveLineas(platform::Database& db, qint32 n, const QString& s, Arts::Variaciones& v)
{
    auto q = db.prepare(QStringLiteral("SELECT CBarras, Cantidad FROM ano.DetTicket WHERE Numero = ? AND Serie = ?"));
    if (!q || !q->bind({n, s}))
        return false;
    while (q->next())
        if (!q->isNull(0) && !q->text(0).isEmpty() && !q->isNull(1))
            v.suma(q->text(0), platform::textValue(q->text(1).trimmed()));
    return q->lastErrorKind() == platform::DbError::None && q->lastError().isEmpty();
}

// The ticket as it was stored before this save or deletion.
struct TactilGuardado {
    bool existe = false;
    QString cliente;
    QString codCli;
    std::optional<double> puntos;   // the loyalty points it gave, when kept
    double pendiente = 0;
    double fuera = 0;   // what the stored balance never held of it (Clientes::kColumna_Fuera)
    cobroTactil::Pagos pagos;
    std::array<bool, 4> pagoNulo {true, true, true, true};
    std::optional<QDate> fecha;
    // Passed on into a document that holds its sale and its debt now.
    bool pasado = false;
    QString pago;   // the stored payment text
    double total = 0;
};

std::optional<TactilGuardado> tactilLeeGuardado(platform::Database& db, qint32 n, const QString& s)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT Cliente, CodCli, Puntos, Pago, TotalMon1, TotalMon2, FPago1, IPago1, FPago2, "
                                              "IPago2, FPago3, IPago3, Fecha, Envio FROM ano.GralTicket WHERE Numero = ? AND Serie = ?"),
                               {n, s});
    if (!rs)
        return std::nullopt;
    TactilGuardado g;
    if (rs->eof())
        return g;
    g.existe = true;
    g.cliente = rs->text(QStringLiteral("Cliente"));
    g.codCli = rs->text(QStringLiteral("CodCli"));
    if (!rs->isNull(Fidelizacion::kColumnaPuntos))
        g.puntos = rs->number(Fidelizacion::kColumnaPuntos);
    g.pasado = Clientes::Deuda_Pasada(QStringLiteral("Ticket"), rs->text(QStringLiteral("Envio")));
    if (!rs->isNull(QStringLiteral("Fecha")))
        g.fecha = platform::dateFromDb(rs->value(QStringLiteral("Fecha"))).date();
    for (int k = 1; k <= 3; ++k) {
        const QString f = QStringLiteral("FPago%1").arg(k);
        g.pagoNulo[k] = rs->isNull(f);
        g.pagos.Pon(k, rs->text(f), rs->number(QStringLiteral("IPago%1").arg(k)));
    }
    const double total = rs->number(Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("TotalMon2")
                                                                                 : QStringLiteral("TotalMon1"));
    g.pendiente = tactilPendiente(rs->text(QStringLiteral("Pago")).mid(1), total, g.pagos);
    g.pago = rs->text(QStringLiteral("Pago"));
    g.total = total;
    rs.reset();
    const auto fuera = Clientes::Lee_Fuera(db, QStringLiteral("ano"), QStringLiteral("GralTicket"), n, s);
    if (!fuera)
        return std::nullopt;
    g.fuera = *fuera;
    return g;
}

// The stored ticket as tactilLeeGuardado reads it, its file given the points column first.
std::optional<TactilGuardado> tactilLeeGuardadoPuntos(platform::Database& db, qint32 n, const QString& s)
{
    if (!Fidelizacion::Asegura_Columna_Puntos(db, QStringLiteral("ano"), QStringLiteral("GralTicket")))
        return std::nullopt;
    return tactilLeeGuardado(db, n, s);
}

QDate tactilFecha(const Ticket& t)
{
    return QDate::fromString(t.Fecha_Ticket.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QVariant tactilTextoONulo(const QString& texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// Opens "Ventas.mdb" with the ticket's year attached as "ano" and, when today's year differs,
// today's file as "anomov" (each made when missing).
std::unique_ptr<platform::Database> tactilAbre(int ano, bool conHoy)
{
    const int hoy = platform::Clock::today().year();
    Basico::Crea_Base_Ano(ano);
    auto db = Basico::abreVentas();
    if (!db || !db->attach(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano)), QStringLiteral("ano")))
        return nullptr;
    if (conHoy && hoy != ano) {
        Basico::Crea_Base_Ano(hoy);
        if (!db->attach(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(hoy)), QStringLiteral("anomov")))
            return nullptr;
    }
    return db;
}

// The till's connection for its sales, kept from one sale to the next while it reaches the same
// files (another data folder or year, or a file replaced, and it is opened again): the schema
// is read once and the engine's cache stays warm. It holds no lock between sales.
class TactilConexionVenta {
public:
    // "Ventas.mdb" with the ticket's year as "ano", today's as "anomov" when it differs and, when
    // asked, "Cajon.mdb" as "cajon" (cajonUnido says whether it joined).
    platform::Database* toma(int ano, bool cajon, bool& cajonUnido)
    {
        const int hoy = platform::Clock::today().year();
        Basico::Crea_Base_Ano(ano);
        if (hoy != ano)
            Basico::Crea_Base_Ano(hoy);
        const QString ventas = Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb"));
        const QString fichAno = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
        const QString fichHoy = hoy != ano ? Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(hoy)) : QString();
        if (!m_db || m_db->inTransaction() || m_ficheros.value(QStringLiteral("main")) != marca(ventas)
            || m_ficheros.value(QStringLiteral("ano")) != marca(fichAno)
            || m_ficheros.value(QStringLiteral("anomov")) != marca(fichHoy)) {
            suelta();
            m_db = platform::Database::open(ventas);
            if (!m_db || !m_db->attach(fichAno, QStringLiteral("ano"))
                || (!fichHoy.isEmpty() && !m_db->attach(fichHoy, QStringLiteral("anomov")))) {
                suelta();
                return nullptr;
            }
            m_ficheros = {{QStringLiteral("main"), marca(ventas)},
                          {QStringLiteral("ano"), marca(fichAno)},
                          {QStringLiteral("anomov"), marca(fichHoy)}};
        }
        const QString fichCajon = Basico::Ruta_Fichero(QStringLiteral("Cajon.mdb"));
        if (m_ficheros.contains(QStringLiteral("cajon")) && m_ficheros.value(QStringLiteral("cajon")) != marca(fichCajon)) {
            m_ficheros.remove(QStringLiteral("cajon"));
            if (!m_db->detach(QStringLiteral("cajon"))) {
                suelta();
                return toma(ano, cajon, cajonUnido);
            }
        }
        if (cajon && !m_ficheros.contains(QStringLiteral("cajon")) && ConfTicket::Adjunta_Cajon_Venta(*m_db))
            m_ficheros.insert(QStringLiteral("cajon"), marca(fichCajon));
        cajonUnido = cajon && m_ficheros.contains(QStringLiteral("cajon"));
        return m_db.get();
    }
    void suelta()
    {
        m_db.reset();
        m_ficheros.clear();
    }

private:
    // The file a path reaches now (device and node), empty when none.
    static QString marca(const QString& ruta)
    {
        if (ruta.isEmpty())
            return QString();
        const auto m = platform::fileMark(platform::resolveCase(ruta));
        return m ? QStringLiteral("%1:%2").arg(m->device).arg(m->inode) : QStringLiteral("-");
    }
    std::unique_ptr<platform::Database> m_db;
    QHash<QString, QString> m_ficheros;   // alias to the file it was attached from
};

TactilConexionVenta& tactilConexionVenta()
{
    static TactilConexionVenta c;
    return c;
}

} // namespace

double Debido_Ticket(const QString& FPago, double total, const cobroTactil::Pagos& pagos)
{
    return tactilPendiente(FPago, total, pagos);
}

platform::Database* Conexion_Venta(int Ano)
{
    bool unido = false;
    return tactilConexionVenta().toma(Ano, false, unido);
}

namespace {

Resultado tactilFallo(const QString& mensaje, qint32 numero = -1)
{
    Resultado r;
    r.error = mensaje;
    r.Numero = numero;
    return r;
}

} // namespace

Resultado Graba_Ticket(platform::Database& db, Ticket& t, const QString& FPago, int Desglose, Arts::Pendientes& despues)
{
    const QString s = t.Serie;
    const QDate hoy = platform::Clock::today();
    const QString base = Basico::Nombre_Base_Ano(t.Ano);
    platform::Transaction tx(db);
    if (!tx.ok())
        return tactilFallo(kMsgNoGrabado);

    // A new ticket takes the first number of its series not stored, seen under the write lock.
    qint32 n = t.Numero_Ticket;
    if (t.ID == -1) {
        if (n < 1)
            n = Contadores::Devuelve_Ultimo(db, QStringLiteral("Ticket"), s) + 1;
        for (;;) {
            const QVariant hay = db.scalar(QStringLiteral("SELECT 1 FROM ano.GralTicket WHERE Numero = ? AND Serie = ? LIMIT 1"),
                                           {n, s});
            if (!hay.isValid()) {
                if (db.lastErrorKind() != platform::DbError::None)
                    return tactilFallo(kMsgNoGrabado);
                break;
            }
            ++n;
        }
    }
    // A new ticket's number was just seen free under the write lock: nothing stored to read.
    if (!Fidelizacion::Asegura_Columna_Puntos(db, QStringLiteral("ano"), QStringLiteral("GralTicket")))
        return tactilFallo(kMsgNoGrabado);
    auto guardado = t.ID == -1 ? std::optional<TactilGuardado>(TactilGuardado()) : tactilLeeGuardado(db, n, s);
    if (!guardado)
        return tactilFallo(kMsgNoGrabado);
    // A ticket shown from its stored row and deleted meanwhile is not stored again.
    if (t.ID != -1 && !guardado->existe && t.Sello_Leido != Universal::kSinSello)
        return tactilFallo(Universal::Mensaje_Eliminado(QStringLiteral("Ticket"), n, s));
    if (guardado->existe) {
        // A ticket another document holds (passed on, grouped) stays as that one took it.
        if (const auto destino = Universal::Venta_Pasada(db, QStringLiteral("ano"), QStringLiteral("Ticket"), n, s, t.Ano))
            return tactilFallo(kMsgTicketRetenido.arg(destino->Texto_A()));
        // The stored ticket is still the one the till shows.
        const auto vigente = Universal::Sello_Vigente(db, QStringLiteral("ano"), QStringLiteral("Ticket"), n, s, t.Sello_Leido);
        if (!vigente)
            return tactilFallo(kMsgNoGrabado);
        if (!*vigente) {
            // It owed something when shown (short payments or a pending part) and owes nothing now.
            const bool debia = t.Pendiente_Pago || Ventas_Dia::Centimos(t.Debido_Leido).value_or(0) != 0;
            const bool cobradoYa = !FPago.isEmpty() && debia && Ventas_Dia::Centimos(guardado->pendiente) == 0;
            return tactilFallo(cobradoYa ? Universal::Mensaje_Ya_Cobrado(QStringLiteral("Ticket"), n, s, guardado->pago,
                                                                         {guardado->pagos.FPago(1), guardado->pagos.FPago(2),
                                                                          guardado->pagos.FPago(3)},
                                                                         {guardado->pagos.IPago(1), guardado->pagos.IPago(2),
                                                                          guardado->pagos.IPago(3)},
                                                                         guardado->total)
                                         : Universal::Mensaje_Cambiado(QStringLiteral("Ticket"), n, s));
        }
    }
    // A ticket the record of money taken does not know yet keeps what its own day read.
    // (as the take left it: what the stored balance holds of it)
    if (guardado->existe
        && (!Cobros_Registro::Siembra(db, {t.Ano, QStringLiteral("Ticket"), n, s}) || !(guardado = tactilLeeGuardado(db, n, s))))
        return tactilFallo(kMsgNoGrabado);

    Muestra_Total(t);
    const Universal::Totales totales = Desglose_Tactil(t);
    const double V = totales.A_Pagar;
    const bool moneda1 = Basico::Moneda_Activa != QLatin1String("2");
    const auto [total1, total2] = Monedas::Importes_Dos_Monedas(V, moneda1);
    std::vector<double> importes {V, t.Cobro.IPago1, t.Cobro.IPago2, t.Cobro.IPago3};
    importes.insert(importes.end(), t.Totales_Lineas.begin(), t.Totales_Lineas.end());
    if (!Ventas_Dia::Importes_En_Rango(importes))
        return tactilFallo(Ventas_Dia::kMsgImporteFueraDeRango);

    // The customer's code and data, or none for a name no customer has: the customer of the code
    // chosen, under the name it bears now (renamed at another till meanwhile, the sale follows it);
    // a ticket without a code (stored by an older version) the first customer of its name. A
    // customer chosen by code and deleted meanwhile, or whose code is now another's or free, is
    // refused, the ticket as stored kept.
    QVariantList datosCliente {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    QString codCli;
    bool sinFicha = false;   // its stored customer, deleted since
    const QString clienteMostrado = t.Cliente;
    if (!t.Cliente.isEmpty() && !t.CodCli.isEmpty()) {
        const auto elegido = Clientes::Cliente_Elegido(db, t.CodCli, t.Cliente, {QStringLiteral("ano")});
        if (!elegido)
            return tactilFallo(kMsgNoGrabado);
        if (elegido->estado != Clientes::Elegido::Mismo && elegido->estado != Clientes::Elegido::Renombrado) {
            if (!(guardado->existe && guardado->codCli == t.CodCli))
                return tactilFallo(elegido->estado == Clientes::Elegido::Eliminado
                                       ? kMsgClienteEliminado.arg(t.Cliente)
                                       : Clientes::Texto_Elegido(*elegido, t.CodCli, t.Cliente, QStringLiteral("el ticket")));
            codCli = t.CodCli;
            sinFicha = true;
        }
    }
    // The stored ticket's points come back from the customer it was stored for, while on file
    // under its code: never from another card.
    QString codigoGuardado;
    if (guardado->existe) {
        const auto c = Clientes::Codigo_Guardado(db, guardado->codCli, guardado->cliente, {QStringLiteral("ano")});
        if (!c)
            return tactilFallo(kMsgNoGrabado);
        codigoGuardado = *c;
    }
    if (!t.Cliente.isEmpty() && !sinFicha) {
        const QString columnas = QStringLiteral("Dni, Calle, Población, Provincia, CPostal, Tfno1, Codigo, Nombre");
        auto cli = t.CodCli.isEmpty()
            ? db.openRecordset(QStringLiteral("SELECT %1 FROM Clientes WHERE Nombre = ? ORDER BY rowid LIMIT 1").arg(columnas), {t.Cliente})
            : db.openRecordset(QStringLiteral("SELECT %1 FROM Clientes WHERE Codigo = ? ORDER BY rowid LIMIT 1").arg(columnas), {t.CodCli});
        if (!cli)
            return tactilFallo(kMsgNoGrabado);
        if (!cli->eof()) {
            for (int i = 0; i < 6; ++i)
                datosCliente[i] = cli->value(cli->fieldNames().at(i));
            codCli = cli->text(QStringLiteral("Codigo"));
            if (!t.CodCli.isEmpty())
                t.Cliente = cli->text(QStringLiteral("Nombre"));
        } else if (!t.CodCli.isEmpty()) {
            if (!(guardado->existe && guardado->codCli == t.CodCli))
                return tactilFallo(kMsgClienteEliminado.arg(t.Cliente));
            codCli = t.CodCli;
            sinFicha = true;
        }
    }

    // A return given as a voucher is refunded by that voucher.
    QString forma = ::Cobro::Forma_Con_Vale_Emitido(t.Cobro.Vale_Emitido.has_value(), FPago);
    // Saved again with its payment under the voucher alone (as its payment window offers it), a
    // stored one stays refunded by its voucher, which follows its payable while nobody redeemed it.
    std::optional<Vales::Emitidos_Ajustados> valesSeguidos;
    bool devueltaConVale = false;
    // The voucher it issued set to `importe` while nobody redeemed it: the message when not.
    const auto sigueVale = [&](const QString& enlace, double importe) -> std::optional<QString> {
        Vales::Anos_Vales anos {{QStringLiteral("ano"), t.Ano}};
        if (hoy.year() != t.Ano && db.isAttached(QStringLiteral("anomov")))
            anos.emplace_back(QStringLiteral("anomov"), hoy.year());
        valesSeguidos = Vales::Ajusta_Emitidos(db, Vales::Anos_De_Vales(db, anos, t.Ano), enlace, importe);
        if (!valesSeguidos->ok)
            return kMsgNoGrabado;
        if (valesSeguidos->Canjeado)
            return Vales::kMsgValeEmitidoCanjeadoImporte.arg(*valesSeguidos->Canjeado);
        return std::nullopt;
    };
    if (guardado->existe && !t.Cobro.Vale && !t.Cobro.Vale_Emitido
        && Ventas_Dia::Nombre_Forma(guardado->pago) == ::Cobro::kFormaVale) {
        bool soloVale = true, conImporte = false, guardadoSinHuecos = true;
        for (int k = 1; k <= 3; ++k) {
            soloVale = soloVale && (t.Cobro.IPago(k) == 0 || t.Cobro.FPago(k).trimmed() == ::Cobro::kFormaVale);
            conImporte = conImporte || t.Cobro.IPago(k) != 0;
            guardadoSinHuecos = guardadoSinHuecos && guardado->pagos.IPago(k) == 0;
        }
        const QString enlace = Universal::Escribe_Enlace(QStringLiteral("Ticket"), n, s, t.Ano);
        if (soloVale && guardadoSinHuecos && (forma.trimmed() == ::Cobro::kFormaVale || conImporte)) {
            const auto emitio = Vales::Emitio_Vale(db, enlace);
            if (!emitio)
                return tactilFallo(kMsgNoGrabado);
            if (*emitio) {
                devueltaConVale = true;
                forma = ::Cobro::kFormaVale;
                for (int k = 1; k <= 3; ++k)
                    t.Cobro.Pon(k, QString(), 0);
                if (Ventas_Dia::Centimos(V) != Ventas_Dia::Centimos(guardado->total)) {
                    if (Ventas_Dia::Centimos(V).value_or(0) >= 0)
                        return tactilFallo(Vales::kMsgValeEmitidoSinDevolucion);
                    if (const auto fallo = sigueVale(enlace, -V))
                        return tactilFallo(*fallo);
                }
            }
        }
    }
    // Refunded partly by the voucher it issued and partly otherwise, saved again through a payment
    // whose voucher part is another: its voucher follows that part (what the rest changes goes by
    // its own methods), while nobody redeemed it.
    if (guardado->existe && !devueltaConVale && !t.Cobro.Vale && !t.Cobro.Vale_Emitido) {
        std::vector<std::pair<QString, double>> antes, ahora;
        for (int k = 1; k <= 3; ++k) {
            antes.emplace_back(guardado->pagos.FPago(k), guardado->pagos.IPago(k));
            ahora.emplace_back(t.Cobro.FPago(k), t.Cobro.IPago(k));
        }
        const QString ticket = QStringLiteral("Ticket");
        const qint64 valeAntes = Cobros_Registro::Parte_Vale(db, ticket, guardado->pago, antes, guardado->total);
        const qint64 valeAhora = Cobros_Registro::Parte_Vale(db, ticket, QStringLiteral("1") + forma, ahora, V);
        if (valeAntes < 0 && valeAhora != valeAntes) {
            const QString enlace = Universal::Escribe_Enlace(ticket, n, s, t.Ano);
            const auto emitio = Vales::Emitio_Vale(db, enlace);
            if (!emitio)
                return tactilFallo(kMsgNoGrabado);
            if (*emitio) {
                if (valeAhora > 0)
                    return tactilFallo(Vales::kMsgValeEmitidoSinDevolucion);
                if (const auto fallo = sigueVale(enlace, double(-valeAhora) / 100))
                    return tactilFallo(*fallo);
            }
        }
    }
    tactilPendienteEntero(forma, V, t.Cobro);
    // Balance: what is owed now against what was owed as stored; a ticket passed on leaves it to
    // the document that holds its debt.
    const double pendiente = tactilPendiente(forma, V, t.Cobro);
    // What is left owed is owed by a customer of the file.
    if (!guardado->existe || t.Cliente != guardado->cliente
        || Ventas_Dia::Centimos(pendiente) != Ventas_Dia::Centimos(guardado->pendiente)) {
        // (no other customer of its name takes on what the deleted one would owe)
        if (sinFicha && Ventas_Dia::Centimos(pendiente).value_or(0) != 0)
            return tactilFallo(kMsgClienteEliminado.arg(t.Cliente));
        const auto rechazo = Clientes::Rechazo_Deuda(db, t.Cliente, pendiente);
        if (!rechazo)
            return tactilFallo(kMsgNoGrabado);
        if (!rechazo->isEmpty())
            return tactilFallo(*rechazo);
    }
    // What the stored balance never held of it stays out while owed, by the same customer.
    const bool mismoDeudor = guardado->existe && t.Cliente == guardado->cliente
                             && (codCli.trimmed().isEmpty() || guardado->codCli.trimmed().isEmpty()
                                 || codCli.trimmed() == guardado->codCli.trimmed());
    const double fuera = guardado->existe && guardado->pasado ? guardado->fuera
                         : mismoDeudor                         ? Clientes::Fuera_Tras(guardado->fuera, pendiente)
                                                               : 0;
    if (!(guardado->existe && guardado->pasado)
        && !Clientes::Mueve_Saldo(db, guardado->existe ? guardado->cliente : QString(),
                                  guardado->existe ? guardado->pendiente - guardado->fuera : 0, t.Cliente, pendiente - fuera, despues,
                                  guardado->existe ? guardado->codCli : QString(), codCli))
        return tactilFallo(kMsgNoGrabado);

    const QDate fecha = tactilFecha(t);

    // Loyalty points: the same purchase saved again keeps those it was given. What the stored
    // ticket gave is taken back as it gave it, then what this one gives: its header keeps what
    // the card moved.
    // (a customer no longer on file under its code is given none: no other card takes them)
    const QString codigoPuntos = sinFicha ? QString() : codCli;
    const double dados = codigoPuntos.isEmpty() ? 0
        : guardado->existe && Fidelizacion::Misma_Compra(codigoGuardado, guardado->total, codigoPuntos, V)
            ? Fidelizacion::Puntos_Guardados(guardado->puntos, guardado->total)
            : Fidelizacion::Puntos_Ticket(V);
    const auto movidos = Fidelizacion::Mueve_Puntos(db, guardado->existe, codigoGuardado,
                                                    guardado->existe ? Fidelizacion::Puntos_Guardados(guardado->puntos, guardado->total) : 0,
                                                    codigoPuntos, dados, despues);
    if (!movidos)
        return tactilFallo(kMsgNoGrabado);
    const double puntos = *movidos;

    const double importe = totales.Base;
    QVariantList valores {platform::dateToDb(QDateTime(fecha.isValid() ? fecha : hoy, QTime(0, 0))), t.Cliente,
                          tactilTextoONulo(codCli), t.Nivel_Precio_Ticket};
    valores += datosCliente;
    valores += QVariantList {t.Dependiente,
                             total1,
                             total2,
                             t.Tasa_Documento,
                             (Basico::Tasas_Impuestos[2]),
                             importe,
                             QStringLiteral("1") + forma,
                             Desglose};
    for (int k = 1; k <= 3; ++k)
        valores += QVariantList {t.Cobro.FPago(k), t.Cobro.IPago(k)};
    valores << (codCli.isEmpty() ? QVariant() : QVariant(puntos));
    const QString columnas = QStringLiteral("Fecha, Cliente, CodCli, NivelPrec, DNI, Calle, Población, Provincia, CPostal, Tfno, "
                                            "Vendedor, TotalMon1, TotalMon2, Iva, RecEq, Importe, Pago, Desglose, "
                                            "FPago1, IPago1, FPago2, IPago2, FPago3, IPago3, Puntos");
    // A new ticket is stored at the time of its save, which its print then shows.
    const QString hora = t.Hora_Ticket.isEmpty() ? platform::Clock::now().toString(QStringLiteral("hh:mm")) : t.Hora_Ticket;
    bool ok;
    if (guardado->existe) {
        QString sets = columnas;
        sets.replace(QStringLiteral(", "), QStringLiteral(" = ?, "));
        ok = db.execute(QStringLiteral("UPDATE ano.GralTicket SET %1 = ? WHERE Numero = ? AND Serie = ?").arg(sets),
                        valores + QVariantList {n, s});
    } else {
        const QVariantList todos = valores + QVariantList {hora, n, s};
        ok = db.execute(QStringLiteral("INSERT INTO ano.GralTicket (%1, Hora, Numero, Serie) VALUES (%2)")
                            .arg(columnas, QStringList(todos.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                        todos);
    }
    if (ok && guardado->existe && fuera != guardado->fuera)
        ok = db.execute(QStringLiteral("UPDATE ano.GralTicket SET %1 = ? WHERE Numero = ? AND Serie = ?").arg(Clientes::kColumna_Fuera),
                        {fuera, n, s});
    if (!ok)
        return tactilFallo(kMsgNoGrabado);
    const auto sello = Universal::Sella(db, QStringLiteral("ano"), QStringLiteral("Ticket"), n, s);
    if (!sello)
        return tactilFallo(kMsgNoGrabado);
    // What the sale took (a later payment of an earlier ticket on today's day).
    {
        std::vector<std::pair<QString, double>> huecos;
        for (int k = 1; k <= 3; ++k)
            huecos.emplace_back(t.Cobro.FPago(k), t.Cobro.IPago(k));
        Cobros_Registro::Venta v;
        v.Doc = {t.Ano, QStringLiteral("Ticket"), n, s};
        v.Fecha = fecha.isValid() ? fecha : hoy;
        if (guardado->existe)
            v.Fecha_Antes = guardado->fecha;
        v.Hora = t.Hora_Ticket;
        v.Cliente = t.Cliente;
        v.Centimos = Ventas_Dia::Centimos(V).value_or(0);
        v.Pagos = Cobros_Registro::Pagos(db, QStringLiteral("Ticket"), QStringLiteral("1") + forma, huecos, V);
        if (!Cobros_Registro::Registra(db, v))
            return tactilFallo(kMsgNoGrabado);
    }
    const mdOnline::Clave_Online clave = mdOnline::Clave_Online(QStringLiteral("Numero"), n).y(QStringLiteral("Serie"), s);
    despues.anade([base, clave] {
        mdOnline::Registra_Cambio_Online(base, QStringLiteral("GralTicket"), clave);
        mdOnline::Registra_Borrado_Online(base, QStringLiteral("DetTicket"), clave);
    });

    // Lines: the stored ones give their goods back, the present ones take theirs; only the
    // difference reaches the stock.
    Arts::Variaciones variaciones;
    if (!tactilDevuelveLineas(db, n, s, variaciones)
        || !db.execute(QStringLiteral("DELETE FROM ano.DetTicket WHERE Numero = ? AND Serie = ?"), {n, s}))
        return tactilFallo(kMsgNoGrabado);
    auto linea = db.prepare(QStringLiteral("INSERT INTO ano.DetTicket (CBarras, Concepto, Cantidad, PVPMon1, PVPMon2, Dto, "
                                           "TotalMon1, TotalMon2, Tasa, Numero, Serie) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!linea)
        return tactilFallo(kMsgNoGrabado);
    const auto F = [](double x) { return Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, x); };
    // A price keeps the decimals it was read with (a desk's conversion works them back from the
    // line amount), so that saving it again changes nothing of the sale.
    const auto P = [](double x) { return Monedas::Formato_Precio_Guardado(Basico::Moneda_Activa, x); };
    const double cambio = Basico::Cambio_Monedas;
    for (int i = 1; i <= t.Num_Lineas; ++i) {
        const QString cantidad = Basico::Numero_SQL(t.Unidades_Lineas[i]);
        const double precio = t.Precios_Lineas[i];
        const double total = t.Totales_Lineas[i];
        QVariant pvp1, pvp2, tot1, tot2;
        if (moneda1) {
            pvp1 = P(precio);
            tot1 = F(total);
            pvp2 = cambio != 0 ? F(precio / cambio) : QString();
            tot2 = cambio != 0 ? F(total / cambio) : QString();
        } else {
            pvp2 = P(precio);
            tot2 = F(total);
            pvp1 = cambio != 0 ? F(precio * cambio) : QString();
            tot1 = cambio != 0 ? F(total * cambio) : QString();
        }
        const QString& codigo = t.Codigos_Lineas[i];
        if (!linea->exec({tactilTextoONulo(codigo), tactilTextoONulo(t.Conceptos_Lineas[i]), cantidad, pvp1, pvp2,
                          Basico::Numero_SQL(t.Descuentos_Lineas[i]), tot1, tot2, t.Tasas_Lineas[i],
                          n, s}))
            return tactilFallo(kMsgNoGrabado);
        if (!codigo.isEmpty()) {
            const double tasa = t.Tasas_Lineas[i];
            const Arts::Linea_Variacion origen {i, t.Conceptos_Lineas[i].trimmed(), precio / (1 + tasa / 100), tasa,
                                                t.Articulos_Lineas[i]};
            variaciones.suma(codigo, -platform::textValue(cantidad), std::nullopt, &origen);
        }
    }
    linea.reset();
    // A new ticket's lines are followed as written, not read back.
    std::optional<Ventas_Dia::Documento> escrito;
    if (!guardado->existe) {
        Ventas_Dia::Escrito e;
        e.Cabecera.Tipo = QStringLiteral("Ticket");
        e.Cabecera.Tasa_Documento = Basico::Tasas_Impuestos[1];
        e.A_Pagar = moneda1 ? total1 : total2;
        e.Base = importe;
        e.Lineas.reserve(std::size_t(std::max(t.Num_Lineas, 0)));
        for (int i = 1; i <= t.Num_Lineas; ++i)
            e.Lineas.push_back({t.Codigos_Lineas[i], Basico::Numero_SQL(t.Unidades_Lineas[i]), t.Tasas_Lineas[i], F(t.Totales_Lineas[i])});
        escrito = Ventas_Dia::Lee_Escrito(db, e);
    }
    if (QString rechazo; !variaciones.aplica(db, despues, QString(), &rechazo))
        return tactilFallo(rechazo.isEmpty() ? kMsgNoGrabado : rechazo);
    if (!Cobros_Registro::Registra_Lineas(db, {t.Ano, QStringLiteral("Ticket"), n, s},
                                          guardado->existe ? std::optional<QDate>(guardado->fecha) : std::nullopt,
                                          fecha.isValid() ? fecha : hoy, escrito))
        return tactilFallo(kMsgNoGrabado);
    despues.anade([base, clave] { mdOnline::Registra_Cambio_Online(base, QStringLiteral("DetTicket"), clave, QStringLiteral("+")); });

    // The counter runs by year: a ticket of an earlier year leaves this year's alone.
    if (t.Ano == hoy.year() && !Contadores::Eleva_Contador(db, n, QStringLiteral("Ticket"), s))
        return tactilFallo(kMsgNoGrabado);
    // A voucher taken in the payment is redeemed with the sale, only while nobody redeemed it.
    if (t.Cobro.Vale) {
        const int anoVale = t.Cobro.Vale->Ano;
        const QString esquema = anoVale == t.Ano          ? QStringLiteral("ano")
                                : anoVale == hoy.year()   ? QStringLiteral("anomov")
                                                          : QStringLiteral("anovale");
        const auto canjeado = Vales::Canjea_Vale(db, esquema, *t.Cobro.Vale, hoy, Universal::Escribe_Enlace(QStringLiteral("Ticket"), n, s, t.Ano));
        if (!canjeado)
            return tactilFallo(kMsgNoGrabado);
        if (!*canjeado)
            return tactilFallo(kMsgValeCanjeado.arg(t.Cobro.Vale->Numero));
    }
    // The voucher for the returned goods, issued with the sale.
    std::optional<Vales::Vale_Grabado> emitido;
    if (t.Cobro.Vale_Emitido) {
        const Vales::Vale_Nuevo vale = !codCli.isEmpty() && !sinFicha
            ? Vales::Vale_Del_Cliente(*t.Cobro.Vale_Emitido, clienteMostrado, t.Cliente, codCli)
            : *t.Cobro.Vale_Emitido;
        emitido = Vales::Emite_Vale(db, t.Ano == hoy.year() ? QStringLiteral("ano") : QStringLiteral("anomov"), hoy.year(), vale);
        if (!emitido || !Vales::Anota_Emision(db, emitido->Ano, emitido->ID, Universal::Escribe_Enlace(QStringLiteral("Ticket"), n, s, t.Ano)))
            return tactilFallo(kMsgNoGrabado);
    }
    // The cash of its days changes: the stored opening balances from the earlier one go.
    if (!Cierres::Depura_Documento(db, QStringLiteral("Ticket"), guardado->fecha,
                                   fecha.isValid() ? fecha : hoy))
        return tactilFallo(kMsgNoGrabado);
    if (!tx.commit())
        return tactilFallo(kMsgNoGrabado);
    if (emitido)
        despues.anade([v = *emitido] { Vales::Registra_Vale(v); });
    if (valesSeguidos)
        for (size_t i = 0; i < valesSeguidos->Cambiados.size(); ++i)
            despues.anade([v = Vales::Vale_Grabado {valesSeguidos->Cambiados[i].first, valesSeguidos->Cambiados[i].second,
                                                    valesSeguidos->Anos[i]}] { Vales::Registra_Vale(v); });
    t.Numero_Ticket = n;
    if (!guardado->existe)
        t.Hora_Ticket = hora;
    t.ID = n;
    t.CodCli = codCli;
    t.Huella_Grabada = Huella(t);
    t.Sello_Leido = *sello;
    t.Debido_Leido = pendiente;
    Resultado r;
    r.ok = true;
    r.Numero = n;
    r.Vale = emitido;
    return r;
}

namespace {

// The save on the kept connection; `apertura` gets the drawer's log row written with it.
Resultado tactilGrabaVenta(Ticket& t, const QString& FPago, int Desglose, bool Registra_Cajon, Arts::Pendientes& despues,
                           std::optional<QString>& apertura, bool& cajonUnido)
{
    // No number of a new year before its question is settled; one shown before it goes.
    QString anoPendiente;
    bool recien = false;
    if (!Basico::Atiende_Ano_Nuevo(&anoPendiente, &recien))
        return tactilFallo(anoPendiente);
    if (recien && t.ID == -1 && t.Ano == platform::Clock::today().year())
        t.Numero_Ticket = -1;
    TactilConexionVenta& conexion = tactilConexionVenta();
    platform::Database* const db = conexion.toma(t.Ano, Registra_Cajon, cajonUnido);
    if (!db)
        return tactilFallo(kMsgNoGrabado);
    // After the sale the connection is kept as it was taken; any other way out lets it go.
    struct Suelta {
        TactilConexionVenta& c;
        bool conservar = false;
        bool vale = false;
        ~Suelta()
        {
            if (!conservar || vale)
                c.suelta();
        }
    } suelta {conexion};
    // A voucher of a year neither the ticket's nor today's: its file attached as "anovale".
    if (t.Cobro.Vale) {
        const int anoVale = t.Cobro.Vale->Ano;
        if (anoVale != t.Ano && anoVale != platform::Clock::today().year()) {
            const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(anoVale));
            if (!platform::fileExists(ruta) || !db->attach(ruta, QStringLiteral("anovale")))
                return tactilFallo(kMsgNoGrabado);
            suelta.vale = true;
        }
    }
    // The work goes on a copy: a failed save leaves the till's ticket as it was.
    Ticket copia = t;
    Resultado r;
    {
        platform::Transaction tx(*db);
        if (!tx.ok())
            return tactilFallo(kMsgNoGrabado);
        r = Graba_Ticket(*db, copia, FPago, Desglose, despues);
        if (!r.ok)
            return r;
        // The drawer's log row never stops the sale.
        if (cajonUnido) {
            platform::Transaction registro(*db);
            apertura = ConfTicket::Registra_Apertura_Venta(*db, Basico::Vendedor_Actual);
            if (!apertura || !registro.commit())
                apertura.reset();
        }
        if (!tx.commit())
            return tactilFallo(kMsgNoGrabado);
    }
    suelta.conservar = true;
    t = std::move(copia);
    return r;
}

} // namespace

Resultado Graba_Ticket(Ticket& t, const QString& FPago, int Desglose, bool Registra_Cajon)
{
    if (t.Ano <= 0)
        t.Ano = platform::Clock::today().year();
    Arts::Pendientes despues;
    std::optional<QString> apertura;
    bool cajonUnido = false;
    Resultado r = tactilGrabaVenta(t, FPago, Desglose, Registra_Cajon, despues, apertura, cajonUnido);
    // A drawer log that stops the sale (a damaged "Cajon.mdb") is left out of it.
    if (!r.ok && cajonUnido) {
        despues = Arts::Pendientes();
        apertura.reset();
        r = tactilGrabaVenta(t, FPago, Desglose, false, despues, apertura, cajonUnido);
    }
    if (!r.ok)
        return r;
    despues.registra();
    if (apertura)
        ConfTicket::Registra_Cambio_Apertura(Basico::Vendedor_Actual, *apertura);
    else if (Registra_Cajon)
        ConfTicket::Registra_Apertura(Basico::Vendedor_Actual);
    return r;
}

Resultado Deja_En_Espera(Ticket& t)
{
    if (t.Num_Lineas < 1)
        return tactilFallo(kMsgSinArticulos, t.Numero_Ticket);
    Resultado r = Graba_Ticket(t, QString(), 0);
    if (r.ok)
        Restaura(t);
    return r;
}

Resultado Elimina_Ticket(Ticket& t)
{
    if (t.ID == -1) {
        Restaura(t);
        Resultado r;
        r.ok = true;
        return r;
    }
    const qint32 n = t.Numero_Ticket;
    const QString s = t.Serie;
    if (!Vendedores::Tiene_Permiso(Basico::Perfil_Actual, 10))
        return tactilFallo(kMsgSinPermiso, n);
    auto db = tactilAbre(t.Ano, false);
    // (and the later years: a voucher it redeemed or issued may be of one of them)
    if (!db || !Universal::Adjunta_Anos(*db, {t.Ano + 1, t.Ano + 2, t.Ano + 3}, QStringLiteral("dst")))
        return tactilFallo(kMsgNoEliminado, n);
    Arts::Pendientes despues;
    {
        platform::Transaction tx(*db);
        if (!tx.ok())
            return tactilFallo(kMsgNoEliminado, n);
        auto guardado = tactilLeeGuardadoPuntos(*db, n, s);
        Arts::Variaciones variaciones;
        if (!guardado || !tactilDevuelveLineas(*db, n, s, variaciones))
            return tactilFallo(kMsgNoEliminado, n);
        // Deleted by another till since it was shown: nothing more to delete, and not this one's.
        if (!guardado->existe)
            return tactilFallo(Universal::Nombre_Documento(QStringLiteral("Ticket"), n, s) + QStringLiteral(" ya se ha eliminado desde que lo abrió."), n);
        // Only the ticket the till shows.
        if (guardado->existe) {
            const auto vigente =
                Universal::Sello_Vigente(*db, QStringLiteral("ano"), QStringLiteral("Ticket"), n, s, t.Sello_Leido);
            if (!vigente)
                return tactilFallo(kMsgNoEliminado, n);
            if (!*vigente)
                return tactilFallo(Universal::Mensaje_Cambiado(QStringLiteral("Ticket"), n, s), n);
        }
        // Its sale lives on in the document it was passed into: that one goes first.
        if (guardado->existe)
            if (const auto destino = Universal::Venta_Pasada(*db, QStringLiteral("ano"), QStringLiteral("Ticket"), n, s, t.Ano))
                return tactilFallo(Universal::Mensaje_Venta_Pasada(*destino), n);
        // Made from other documents: only the desk's deletion frees them and its own share of stock.
        if (guardado->existe)
            if (const auto o = Universal::Busca_Documento_Origen(QStringLiteral("Ticket"), n, s, t.Ano))
                return tactilFallo(
                    kMsgTicketConOrigen.arg(Universal::Documento_Nombrado {o->Nombre_Form, o->Numero, o->Serie, o->Ano}.Texto()),
                    n);
        // (as the take left it: what the stored balance holds of it)
        if (guardado->existe
            && (!Cobros_Registro::Siembra(*db, {t.Ano, QStringLiteral("Ticket"), n, s}) || !(guardado = tactilLeeGuardado(*db, n, s))))
            return tactilFallo(kMsgNoEliminado, n);
        // Its points come back from the customer it was stored for, while on file under its code.
        const auto codigoPuntos = Clientes::Codigo_Guardado(*db, guardado->codCli, guardado->cliente, {QStringLiteral("ano")});
        if (!codigoPuntos)
            return tactilFallo(kMsgNoEliminado, n);
        const QVariantList clave {n, s};
        const QString enlace = Universal::Escribe_Enlace(QStringLiteral("Ticket"), n, s, t.Ano);
        const Vales::Anos_Vales anosVales = Vales::Anos_De_Vales(*db, {{QStringLiteral("ano"), t.Ano}}, t.Ano);
        // A return given as a voucher takes its voucher along, while nobody redeemed it.
        const Vales::Emitidos_Anulados vales = Vales::Anula_Emitidos(*db, anosVales, enlace);
        if (!vales.ok)
            return tactilFallo(kMsgNoEliminado, n);
        if (vales.Canjeado)
            return tactilFallo(Vales::kMsgValeEmitidoCanjeado.arg(*vales.Canjeado), n);
        // (the record first: it keeps what the ticket held for the days it was counted on)
        if (!Cobros_Registro::Borra(*db, {t.Ano, QStringLiteral("Ticket"), n, s})
            || !Vales::Libera_Vales(*db, anosVales, enlace)
            || !db->execute(QStringLiteral("DELETE FROM ano.DetTicket WHERE Numero = ? AND Serie = ?"), clave)
            || !db->execute(QStringLiteral("DELETE FROM ano.ObraTicket WHERE Numero = ? AND Serie = ?"), clave)
            || !db->execute(QStringLiteral("DELETE FROM ano.GralTicket WHERE Numero = ? AND Serie = ?"), clave))
            return tactilFallo(kMsgNoEliminado, n);
        const QString base = Basico::Nombre_Base_Ano(t.Ano);
        despues.anade([base, n, s] {
            mdOnline::Registra_Borrado_Online(base, QStringLiteral("GralTicket"),
                                              mdOnline::Clave_Online(QStringLiteral("Numero"), n, QStringLiteral(" = "))
                                                  .y(QStringLiteral("Serie"), s, QStringLiteral(" = "))
                                                  .enlace(QStringLiteral(" AND ")));
        });
        if (!variaciones.aplica(*db, despues)
            || !Cierres::Depura_Documento(*db, QStringLiteral("Ticket"), guardado->fecha, std::nullopt)
            || (guardado->existe
                && !Clientes::Mueve_Saldo(*db, guardado->cliente, guardado->pendiente - guardado->fuera, guardado->cliente, 0, despues,
                                         guardado->codCli, guardado->codCli))
            || !Fidelizacion::Suma_Puntos(*db, *codigoPuntos, -Fidelizacion::Puntos_Guardados(guardado->puntos, guardado->total),
                                          despues)
            || !tx.commit())
            return tactilFallo(kMsgNoEliminado, n);
    }
    db.reset();
    despues.registra();
    Restaura(t);
    Resultado r;
    r.ok = true;
    r.Numero = n;
    return r;
}

} // namespace Tactil
