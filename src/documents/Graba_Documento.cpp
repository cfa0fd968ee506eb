#include "documents/Graba_Documento.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <map>

#include "documents/Documento_Retenido.h"
#include "documents/Lineas.h"

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/conexion_guardada.h"
#include "foundation/descuento_tecleado.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "sales/Arts_Existencias.h"
#include "sales/Cobro_Reglas.h"
#include "sales/Cobros_Registro.h"
#include "sales/Marca_Recibo.h"
#include "sales/Ventas_Dia.h"
#include "masters/Arts_Unidad.h"
#include "sales/Avisos_Caducidad.h"
#include "foundation/esquema.h"
#include "masters/Cliente_Elegido.h"
#include "masters/Clientes_datos.h"
#include "masters/Contadores.h"
#include "masters/FPago.h"
#include "sales/Fidelizacion_Puntos.h"
#include "sales/Movimientos.h"
#include "sales/Saldo_Cliente.h"
#include "sales/Saldos_Cierre.h"
#include "sales/Tienda_Traspaso.h"
#include "masters/Vendedores.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/query.h"

namespace Universal {

namespace {

const QString kGrabaEsquemaAno = QStringLiteral("ano");
const QString kGrabaEsquemaOrigen = QStringLiteral("anoorig");
const QString kGrabaEsquemaHoy = QStringLiteral("anomov");
const QString kGrabaEsquemaVale = QStringLiteral("anovale");
const QString kGrabaColumnaSigno = QStringLiteral("Corrector");
// The part of the pending amount on the balance through the sale it was passed from.
const QString kGrabaColumnaSaldoOrigen = QStringLiteral("SaldoOrigen");
// The loyalty points the document gave its customer (Null: stored before the column).
const QString kGrabaColumnaPuntos = QStringLiteral("Puntos");
// The change stamp every save writes (sales/Sello_Documento.h).
const QString kGrabaColumnaSello = QStringLiteral("Sello");
// "Ventas.mdb" is the save's main file.
const QString kGrabaEsquemaVentas = QStringLiteral("main");

Resultado_Documento grabaFallo(const QString& mensaje)
{
    Resultado_Documento r;
    r.error = mensaje;
    return r;
}

double grabaRedondea(double x)
{
    return Monedas::Redondea_Decimales(x, Monedas::Decimales_Final(Basico::Moneda_Activa).value_or(2));
}

QVariant grabaTextoONulo(const QString& texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// The header, lines and labour tables of a type in an attached file.
struct GrabaTablas {
    QString gral, det, obra;
    bool ok = false;
};

GrabaTablas grabaTablas(const QString& esquema, const QString& NForm)
{
    GrabaTablas t;
    const auto g = Tabla_Documento(QStringLiteral("Gral"), NForm);
    const auto d = Tabla_Documento(QStringLiteral("Det"), NForm);
    const auto o = Tabla_Documento(QStringLiteral("Obra"), NForm);
    if (!g || !d || !o)
        return t;
    t.gral = esquema + u'.' + *g;
    t.det = esquema + u'.' + *d;
    t.obra = esquema + u'.' + *o;
    t.ok = true;
    return t;
}

// The header columns the save keeps beside the stored ones (the stock sign the lines were
// saved with, the pending part carried from a source), added to older files.
bool grabaAseguraColumnas(platform::Database& db, const QString& esquema, const QString& NForm)
{
    const auto g = Tabla_Documento(QStringLiteral("Gral"), NForm);
    if (!g)
        return false;
    for (const auto& [columna, clase] : {std::pair {kGrabaColumnaSigno, QStringLiteral("INT")},
                                         std::pair {kGrabaColumnaSaldoOrigen, QStringLiteral("DOUBLE")},
                                         std::pair {Clientes::kColumna_Fuera, QStringLiteral("DOUBLE")},
                                         std::pair {kGrabaColumnaPuntos, QStringLiteral("DOUBLE")},
                                         std::pair {kGrabaColumnaSello, QStringLiteral("LONG")}}) {
        const auto hay = db.tableHasColumn(*g, columna, esquema);
        if (!hay)
            return false;
        if (!*hay
            && !db.execute(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3 %4").arg(esquema, *g, columna, clase)))
            return false;
    }
    return !EsTraspaso(NForm) || Tienda_Traspaso::Asegura_Columna(db, esquema, *g);
}

// The document as stored before this save or deletion.
struct GrabaGuardado {
    bool existe = false;
    QString cliente, codCli;
    std::optional<qint64> codTienda;   // a transfer's shop, when stored by code
    std::optional<int> signo;
    std::optional<QDate> fecha;
    double total = 0;
    std::array<QString, 3> fpago;
    std::array<bool, 3> fpagoNulo {true, true, true};
    std::array<double, 3> ipago {0, 0, 0};
    double saldoOrigen = 0;
    double fuera = 0;   // what the stored balance never held of its debt (Clientes::kColumna_Fuera)
    bool fueraNulo = true;   // (no mark stored)
    std::optional<double> puntos;
    QString pago, envio;   // the stored payment text and link
    QString tipo;
    // What it leaves owed (its own and what its sources carry).
    double debido() const
    {
        return Clientes::Lleva_Deuda(tipo) ? Clientes::Importe_Debido(tipo, pago, fpago, ipago, total) : 0;
    }
    // What the stored balance holds of it itself.
    double saldoPropio() const { return Clientes::Lleva_Deuda(tipo) ? grabaRedondea(debido() - saldoOrigen - fuera) : 0; }
    // Passed on into another document, which holds its debt now.
    bool pasado() const { return Clientes::Deuda_Pasada(tipo, envio); }
};

std::optional<GrabaGuardado> grabaLeeGuardado(platform::Database& db, const GrabaTablas& t, qint32 n, const QString& s)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE Numero = ? AND Serie = ?").arg(t.gral), {n, s});
    if (!rs)
        return std::nullopt;
    GrabaGuardado g;
    if (rs->eof())
        return g;
    g.existe = true;
    g.tipo = t.gral.section(u'.', -1).mid(4);
    g.cliente = rs->text(QStringLiteral("Cliente"));
    g.codCli = rs->text(QStringLiteral("CodCli"));
    if (rs->hasField(Tienda_Traspaso::kColumna) && !rs->isNull(Tienda_Traspaso::kColumna))
        g.codTienda = qint64(rs->number(Tienda_Traspaso::kColumna));
    if (rs->hasField(kGrabaColumnaSigno) && !rs->isNull(kGrabaColumnaSigno))
        g.signo = int(rs->number(kGrabaColumnaSigno));
    if (!rs->isNull(QStringLiteral("Fecha"))) {
        const QDateTime f = platform::dateFromDb(rs->text(QStringLiteral("Fecha")));
        if (f.isValid())
            g.fecha = f.date();
    }
    g.total = rs->number(Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("TotalMon2") : QStringLiteral("TotalMon1"));
    for (int k = 0; k < 3; ++k) {
        const QString f = QStringLiteral("FPago%1").arg(k + 1);
        g.fpagoNulo[k] = rs->isNull(f);
        g.fpago[k] = rs->text(f);
        g.ipago[k] = rs->number(QStringLiteral("IPago%1").arg(k + 1));
    }
    if (rs->hasField(kGrabaColumnaSaldoOrigen) && !rs->isNull(kGrabaColumnaSaldoOrigen))
        g.saldoOrigen = rs->number(kGrabaColumnaSaldoOrigen);
    if (rs->hasField(Clientes::kColumna_Fuera) && !rs->isNull(Clientes::kColumna_Fuera)) {
        g.fuera = rs->number(Clientes::kColumna_Fuera);
        g.fueraNulo = false;
    }
    if (rs->hasField(kGrabaColumnaPuntos) && !rs->isNull(kGrabaColumnaPuntos))
        g.puntos = rs->number(kGrabaColumnaPuntos);
    g.pago = rs->text(QStringLiteral("Pago"));
    if (rs->hasField(QStringLiteral("Envio")))
        g.envio = rs->text(QStringLiteral("Envio"));
    return g;
}

QString grabaMensajeCambiado(const GrabaGuardado& g, const Documento_Grabar& d);

// Adds back the stored lines with the sign they were saved with (and the other shop's side of
// a transfer, to the shop of code `tienda`).
bool grabaDevuelveLineas(platform::Database& db, const GrabaTablas& t, const QString& NForm, qint32 n, const QString& s,
                         int signo, std::optional<qint64> tienda, Arts::Variaciones& v)
{
    auto q = db.prepare(QStringLiteral("SELECT CBarras, Cantidad FROM %1 WHERE Numero = ? AND Serie = ?").arg(t.det));
    if (!q || !q->bind({n, s}))
        return false;
    while (q->next()) {
        if (q->isNull(0) || q->text(0).isEmpty() || q->isNull(1))
            continue;
        const double x = signo * platform::textValue(q->text(1).trimmed());
        v.suma(q->text(0), x);
        if (tienda)
            v.suma(q->text(0), x, tienda);
    }
    return q->lastErrorKind() == platform::DbError::None && q->lastError().isEmpty();
}

// The shop a stored transfer gives back to, whatever its name now (one stored by name only: the
// shop of that name). nullopt with `fallo` empty when unreadable.
std::optional<qint64> grabaTiendaGuardada(platform::Database& db, const GrabaGuardado& g, const QString& cola, QString& fallo)
{
    const auto h = Tienda_Traspaso::Busca(db, g.codTienda, g.cliente);
    if (h.leida && !h.codigo)
        fallo = kMsgDocTiendaTraspasoPerdida.arg(g.cliente, cola);
    return h.codigo;
}

bool grabaTienePuntos(const QString& NForm);

// The loyalty points a ticket of that total gives now (0 unless loyalty is on).
double grabaPuntosDe(const QString& NForm, double total)
{
    return grabaTienePuntos(NForm) ? Fidelizacion::Puntos_Ticket(total) : 0;
}

// The points a stored document gave: as stored; a ticket stored before they were kept, at
// today's settings.
double grabaPuntosGuardados(const QString& NForm, const GrabaGuardado& g)
{
    return g.puntos ? *g.puntos : grabaPuntosDe(NForm, g.total);
}

// Adds points to (or takes them from) a customer code; the balance never goes below zero.
bool grabaPuntos(platform::Database& db, const QString& codigo, double puntos, Arts::Pendientes& despues)
{
    return Fidelizacion::Suma_Puntos(db, codigo, puntos, despues);
}

bool grabaTienePuntos(const QString& NForm)
{
    return NForm == QLatin1String("Ticket") && Fidelizacion::Fidelizacion_Activa();
}

// Deletes a stored document's rows (the caller has undone their effects).
bool grabaBorraFilas(platform::Database& db, const GrabaTablas& t, qint32 n, const QString& s)
{
    const QVariantList clave {n, s};
    return db.execute(QStringLiteral("DELETE FROM %1 WHERE Numero = ? AND Serie = ?").arg(t.det), clave)
           && db.execute(QStringLiteral("DELETE FROM %1 WHERE Numero = ? AND Serie = ?").arg(t.obra), clave)
           && db.execute(QStringLiteral("DELETE FROM %1 WHERE Numero = ? AND Serie = ?").arg(t.gral), clave);
}

void grabaRegistraBorrado(Arts::Pendientes& despues, const QString& base, const QString& NForm, qint32 n, const QString& s)
{
    despues.anade([base, NForm, n, s] {
        const auto clave = mdOnline::Clave_Online(QStringLiteral("Numero"), n).y(QStringLiteral("Serie"), s);
        mdOnline::Registra_Borrado_Online(base, QStringLiteral("Det") + NForm, clave);
        mdOnline::Registra_Borrado_Online(base, QStringLiteral("Gral") + NForm, clave);
    });
}

// The repair device record.
bool grabaAparato(platform::Database& db, const Documento& doc)
{
    if (doc.NSerie.isEmpty())
        return true;
    const QVariant hay =
        db.scalar(QStringLiteral("SELECT rowid FROM aparatos.Aparatos WHERE NSerie = ? ORDER BY rowid LIMIT 1"), {doc.NSerie});
    if (!hay.isValid()) {
        if (db.lastErrorKind() != platform::DbError::None)
            return false;
        if (!db.execute(QStringLiteral("INSERT INTO aparatos.Aparatos (NSerie) VALUES (?)"), {doc.NSerie}))
            return false;
    }
    const QVariant fila = hay.isValid() ? hay : db.scalar(QStringLiteral("SELECT last_insert_rowid()"));
    const QString cliente = doc.Cliente.value_or(QString());
    const std::array<std::pair<const char*, QString>, 4> campos {
        {{"Tipo", doc.Tipo}, {"Marca", doc.Marca}, {"Modelo", doc.Modelo}, {"Cliente", cliente}}};
    for (const auto& c : campos)
        if (!c.second.isEmpty()
            && !db.execute(QStringLiteral("UPDATE aparatos.Aparatos SET %1 = ? WHERE rowid = ?").arg(QString::fromLatin1(c.first)),
                           {c.second, fila}))
            return false;
    return true;
}

// The party's data from its record, over the editor's where the record has them.
void grabaDatosParte(platform::Database& db, Documento& doc, const QString& Nombre_Editor)
{
    const QString nombre = doc.Cliente.value_or(QString());
    if (nombre.isEmpty() || EsTraspaso(doc.Nombre_Form) || Nombre_Editor == nombre)
        return;
    const bool compra = EsCompra(doc.Nombre_Form);
    const QString codigo = doc.CodCli.value_or(QString());
    const QString tabla = compra ? QStringLiteral("Proveedores") : QStringLiteral("Clientes");
    const QString campoNombre = compra ? QStringLiteral("Proveedor") : QStringLiteral("Nombre");
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabla, campoNombre);
    QVariantList params {nombre};
    if (!codigo.isEmpty()) {
        sql += QStringLiteral(" AND Codigo = ?");
        params << codigo;
    }
    auto rs = db.openRecordset(sql, params);
    if (!rs || rs->eof())
        return;
    const auto toma = [&](const char* campo, QString& destino) {
        const QString c = QString::fromUtf8(campo);
        if (rs->hasField(c) && !rs->isNull(c))
            destino = rs->text(c);
    };
    toma("Calle", doc.Calle);
    toma("Población", doc.Poblacion);
    toma("Provincia", doc.Provincia);
    toma("CPostal", doc.CPostal);
    toma("Tfno1", doc.Tfno);
    if (compra) {
        toma("cif", doc.DNI);
    } else {
        toma("DNI", doc.DNI);
        // (the code beside goes with the name: an older record without one leaves it to the name)
        if (rs->hasField(QStringLiteral("FacturarA")) && !rs->isNull(QStringLiteral("FacturarA"))) {
            doc.CodFacturarA.clear();
            toma("CodFacturarA", doc.CodFacturarA);
        }
        toma("FacturarA", doc.FacturarA);
    }
}

// The desk's connection for its saves, kept from one save to the next while it reaches the same
// files (another data folder, year or voucher's year, or a file replaced, and it is opened
// again), as the till's is. A save that joined more files, or ended otherwise, lets it go.
Basico::Conexion_Guardada& grabaConexion()
{
    thread_local Basico::Conexion_Guardada c;
    return c;
}

// The connection one save takes, given back when it ends.
struct GrabaUso : Basico::Uso_Conexion {
    GrabaUso()
        : Basico::Uso_Conexion(grabaConexion())
    {
    }
};

// The save's connection: "Ventas.mdb" with the year of the document's date as "ano" (made when
// missing), a stored document's former year, today's, a voucher's of another year, and
// "Aparatos.mdb" when there is one.
bool grabaAbre(GrabaUso& uso, int ano, int anoOrigen, const std::vector<Vales::Vale_Elegido>& vales, bool* faltaOrigen)
{
    const int hoy = platform::Clock::today().year();
    // The yearly file of the document's date, made when missing.
    const auto existeAno = [](int a) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(a));
        if (!platform::fileExists(ruta))
            Basico::Crea_Base_Ano(a);
        return platform::fileExists(ruta);
    };
    if (!existeAno(ano))
        return false;
    Basico::Conexion_Guardada::Ficheros ficheros {{kGrabaEsquemaAno, Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano))}};
    if (anoOrigen > 0 && anoOrigen != ano) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(anoOrigen));
        if (!platform::fileExists(ruta)) {
            if (faltaOrigen)
                *faltaOrigen = true;
        } else {
            ficheros.emplace_back(kGrabaEsquemaOrigen, ruta);
        }
    }
    const bool conOrigen = anoOrigen > 0 && anoOrigen != ano && !(faltaOrigen && *faltaOrigen);
    if (hoy != ano && !(conOrigen && hoy == anoOrigen)) {
        if (!existeAno(hoy))
            return false;
        ficheros.emplace_back(kGrabaEsquemaHoy, Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(hoy)));
    }
    std::optional<int> otro;
    for (const auto& v : vales) {
        if (v.Ano == ano || v.Ano == hoy || (conOrigen && v.Ano == anoOrigen))
            continue;
        if (otro && *otro != v.Ano)
            return false;   // one more year than the save can join
        otro = v.Ano;
    }
    if (otro) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(*otro));
        if (!platform::fileExists(ruta))
            return false;
        ficheros.emplace_back(kGrabaEsquemaVale, ruta);
    }
    const QString aparatos = Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb"));
    if (platform::fileExists(aparatos))
        ficheros.emplace_back(QStringLiteral("aparatos"), aparatos);
    return uso.toma(&ficheros) != nullptr;
}

bool grabaAdjuntada(platform::Database& db, const QString& esquema)
{
    return db.isAttached(esquema);
}

// The alias under which the save reaches a year's file.
QString grabaEsquemaDe(platform::Database& db, int year, int anoDoc, int anoOrigen)
{
    if (year == anoDoc)
        return kGrabaEsquemaAno;
    if (year == anoOrigen && grabaAdjuntada(db, kGrabaEsquemaOrigen))
        return kGrabaEsquemaOrigen;
    if (year == platform::Clock::today().year())
        return kGrabaEsquemaHoy;
    return kGrabaEsquemaVale;
}

// The columns a table has (documents of some types lack a few header columns).
QStringList grabaColumnas(platform::Database& db, const QString& esquema, const QString& tabla)
{
    return db.tableColumns(tabla, esquema).value_or(QStringList());
}

bool grabaHayAparatos(platform::Database& db)
{
    return db.isAttached(QStringLiteral("aparatos"));
}

// The years the sources of a document of year `ano` may be in: its own and the three before.
// The alias of a source's year: one the save already joined, else "org<year>".
QString grabaEsquemaOrigenDe(platform::Database& db, int year, int anoDoc, int anoOrigen)
{
    if (year == anoDoc)
        return kGrabaEsquemaAno;
    if (year == anoOrigen && grabaAdjuntada(db, kGrabaEsquemaOrigen))
        return kGrabaEsquemaOrigen;
    if (year == platform::Clock::today().year() && grabaAdjuntada(db, kGrabaEsquemaHoy))
        return kGrabaEsquemaHoy;
    return QStringLiteral("org%1").arg(year);
}

// The receipt's mark the sources of a new document hand on to it, into `marca` (written with its
// year; "" when none): nullopt, else the message when they cannot (marks of different receipts,
// or a mark for a type that carries none) or a source could not be read.
std::optional<QString> grabaReciboOrigenes(platform::Database& db, const Documento_Grabar& d, int ano, QString& marca)
{
    std::vector<std::pair<Documento_Nombrado, QString>> marcados;
    for (const Origen_Grabar& o : d.Origenes) {
        const auto g = Tabla_Documento(QStringLiteral("Gral"), o.Tipo);
        const QString esquema = grabaEsquemaOrigenDe(db, o.Ano, ano, d.Ano_Actual);
        if (!g || !grabaAdjuntada(db, esquema))
            continue;
        const QVariant envio =
            db.scalar(QStringLiteral("SELECT Envio FROM %1.%2 WHERE Numero = ? AND COALESCE(Serie, '') = ?").arg(esquema, *g),
                      {o.Numero, o.Serie});
        if (db.lastErrorKind() != platform::DbError::None)
            return kMsgDocNoGrabado;
        if (const auto suya = Marca_Recibo(envio.isNull() ? std::nullopt : std::optional(envio.toString()), o.Ano))
            marcados.emplace_back(Documento_Nombrado {o.Tipo, o.Numero, o.Serie, o.Ano}, *suya);
    }
    if (marcados.empty())
        return std::nullopt;
    const QString& primera = marcados.front().second;
    if (std::any_of(marcados.begin(), marcados.end(), [&primera](const auto& m) { return m.second != primera; })) {
        QStringList nombres;
        for (const auto& [origen, suya] : marcados)
            nombres << origen.Texto() + QStringLiteral(" (") + Texto_Recibo(suya) + u')';
        return kMsgDocRecibosDistintos.arg(nombres.join(QStringLiteral(", ")));
    }
    if (!Lleva_Recibo(d.doc.Nombre_Form)) {
        QString origen = marcados.front().first.Texto();
        origen[0] = origen[0].toUpper();
        return kMsgDocReciboSinDestino.arg(origen, Texto_Recibo(primera));
    }
    marca = primera;
    return std::nullopt;
}

// The links of the sources: nullopt when written, else the message.
std::optional<QString> grabaEnlazaOrigenes(platform::Database& db, const Documento_Grabar& d, qint32 n, int ano,
                                           Arts::Pendientes& despues,
                                           std::vector<Lineas_Origen>& enlazados)
{
    // A receipt's mark on its sources passes to the document made from them.
    QString recibo;
    if (const auto fallo = grabaReciboOrigenes(db, d, ano, recibo))
        return fallo;
    for (const Origen_Grabar& o : d.Origenes) {
        const auto g = Tabla_Documento(QStringLiteral("Gral"), o.Tipo);
        const QString esquema = grabaEsquemaOrigenDe(db, o.Ano, ano, d.Ano_Actual);
        if (!g || !grabaAdjuntada(db, esquema)) {
            if (o.Solo_Pendiente)
                return kMsgDocNoGrabado;
            continue;
        }
        const QString envio = Escribe_Enlace(d.doc.Nombre_Form, n, d.doc.Serie, ano);
        // Its day: a sale owed there moves to the new document's, so its stored balances go.
        const QDateTime fecha = platform::dateFromDb(
            db.scalar(QStringLiteral("SELECT Fecha FROM %1.%2 WHERE Numero = ? AND COALESCE(Serie, '') = ?").arg(esquema, *g),
                      {o.Numero, o.Serie}));
        QString sql = QStringLiteral("UPDATE %1.%2 SET Envio = ? WHERE Numero = ? AND COALESCE(Serie, '') = ?").arg(esquema, *g);
        if (o.Solo_Pendiente)
            sql += QStringLiteral(" AND ") + Sql_No_Pasado(QStringLiteral("Envio"));
        if (!db.execute(sql, {envio, o.Numero, o.Serie}))
            return kMsgDocNoGrabado;
        const QVariant cambiadas = db.scalar(QStringLiteral("SELECT changes()"));
        if (!cambiadas.isValid())
            return kMsgDocNoGrabado;
        if (cambiadas.toInt() == 0) {
            // A source the window read and another till deleted meanwhile is named as such.
            if (o.Sello != kSinSello) {
                const auto copia = Estado_Copia(db, esquema, o.Tipo, o.Numero, o.Serie, o.Sello);
                if (!copia)
                    return kMsgDocNoGrabado;
                if (*copia == Copia_Leida::Eliminada)
                    return Mensaje_Eliminado(o.Tipo, o.Numero, o.Serie);
            }
            if (o.Solo_Pendiente)
                return (o.Femenino ? kMsgDocOrigenPasada : kMsgDocOrigenPasado).arg(o.Descripcion);
            continue;
        }
        // A source read by the window is still what it read (a source passed on meanwhile is told above).
        const auto copia = Estado_Copia(db, esquema, o.Tipo, o.Numero, o.Serie, o.Sello);
        if (!copia)
            return kMsgDocNoGrabado;
        if (*copia != Copia_Leida::Vigente)
            return Mensaje_Copia(*copia, o.Tipo, o.Numero, o.Serie);
        if (!Sella(db, esquema, o.Tipo, o.Numero, o.Serie))
            return kMsgDocNoGrabado;
        if (fecha.isValid() && !Cierres::Depura_Documento(db, o.Tipo, fecha.date(), std::nullopt))
            return kMsgDocNoGrabado;
        // (a quote or a repair order hands on the lines its own sources hold)
        auto lineas = Lineas_Que_Lleva(db, Esquemas_Anos(db, Anos_Origenes(o.Ano)), esquema, o.Tipo, o.Numero, o.Serie, o.Ano);
        if (!lineas)
            return kMsgDocNoGrabado;
        for (Lineas_Origen& l : *lineas)
            enlazados.push_back(std::move(l));
        despues.anade([base = Basico::Nombre_Base_Ano(o.Ano), tabla = *g, o] {
            mdOnline::Registra_Cambio_Online(base, tabla,
                                             mdOnline::Clave_Online(QStringLiteral("Numero"), o.Numero)
                                                 .y(QStringLiteral("Serie"), o.Serie));
        });
    }
    const auto propia = Tabla_Documento(QStringLiteral("Gral"), d.doc.Nombre_Form);
    if (!recibo.isEmpty() && propia
        && !db.execute(QStringLiteral("UPDATE %1.%2 SET Envio = ? WHERE Numero = ? AND COALESCE(Serie, '') = ? "
                                      "AND (Envio IS NULL OR Envio = '')")
                           .arg(kGrabaEsquemaAno, *propia),
                       {recibo, n, d.doc.Serie}))
        return kMsgDocNoGrabado;
    return std::nullopt;
}


// A sale saved collected without the payment window's rows names a method of the list for what
// it takes, unless its payment is stored so already. A ticket is left as it is: the till's held
// ticket is stored collected with no method. nullopt when it may be saved, else the message.
std::optional<QString> grabaFormaCobrada(platform::Database& db, const QString& NForm, bool cobrado, const QString& formaPago,
                                         const Documento& doc, double T, const QString* pagoGuardado)
{
    if (!cobrado || !Cobros_Registro::Es_Venta(NForm) || NForm == QLatin1String("Ticket") || Ventas_Dia::Centimos(T).value_or(0) == 0)
        return std::nullopt;
    if (pagoGuardado && *pagoGuardado == QStringLiteral("1") + formaPago)
        return std::nullopt;
    for (const double importe : doc.IPago)
        if (importe != 0)
            return std::nullopt;
    const QString forma = formaPago.trimmed();
    if (forma.isEmpty())
        return kMsgDocCobradoSinForma;
    // (a shop without a list of methods, or one that cannot be read, names none to refuse)
    const auto formas = FPago::Formas_Pago(db);
    if (!formas || formas->isEmpty() || forma.compare(Ventas_Dia::kCuentaPendiente, Qt::CaseInsensitive) == 0
        || forma == Cobro::kFormaVale)
        return std::nullopt;
    if (std::none_of(formas->begin(), formas->end(), [&forma](const QString& f) { return f.trimmed() == forma; }))
        return kMsgDocFormaNoListada.arg(forma);
    return std::nullopt;
}

// Adds `c` cents to `forma`'s part, a new part after the others when it has none yet.
void grabaSumaParte(std::vector<std::pair<QString, qint64>>& partes, const QString& forma, qint64 c)
{
    for (auto& [f, x] : partes)
        if (f == forma) {
            x += c;
            return;
        }
    partes.emplace_back(forma, c);
}

// The shop's cash method, "Efectivo" when it has none.
QString grabaFormaEfectivo(platform::Database& db)
{
    const QString forma = Ventas_Dia::Forma_Efectivo(db);
    return forma.isEmpty() ? QStringLiteral("Efectivo") : forma;
}

// What the sources of a new document leave owed on the balance through themselves: their owed
// parts as stored, while they are still pending. nullopt when one could not be read.
// A new document made from sales whose payment the window states: what the sources took stays
// taken. The rows are the slots and what they leave short of the payable under the document's
// method (Cobro::Encaja_Huecos). Rows that would give back money a source took (less of a method
// than it took) are stated again as what the sources took, what the rows add beyond it, and the
// rest owed. False when that does not fit the slots.
bool grabaRespetaTomado(platform::Database& db, const Documento_Grabar& d, Documento& doc, double T, QString& formaPago)
{
    std::vector<Cobros_Registro::Clave> origenes;
    for (const Origen_Grabar& o : d.Origenes)
        if (o.Tipo.compare(d.doc.Nombre_Form, Qt::CaseInsensitive) != 0)
            origenes.push_back({o.Ano, o.Tipo, o.Numero, o.Serie});
    const auto tomado = Cobros_Registro::Tomado(db, origenes);
    if (!tomado || tomado->empty())
        return bool(tomado);
    const auto centimos = [](double x) { return Ventas_Dia::Centimos(x).value_or(0); };
    std::map<QString, qint64> filas;   // the window's rows by method
    std::vector<QString> orden;
    for (int k = 0; k < 3; ++k) {
        const QString forma = doc.FPago[k].trimmed();
        if (forma.isEmpty() || doc.IPago[k] == 0)
            continue;
        if (!filas.count(forma))
            orden.push_back(forma);
        filas[forma] += centimos(doc.IPago[k]);
    }
    const auto esPendiente = [](const QString& f) { return f.compare(Ventas_Dia::kCuentaPendiente, Qt::CaseInsensitive) == 0; };
    qint64 enHuecos = 0;
    for (const auto& [forma, c] : filas)
        enHuecos += c;
    if (const QString metodo = formaPago.trimmed();
        !orden.empty() && enHuecos < centimos(T) && !metodo.isEmpty() && !esPendiente(metodo) && metodo != Cobro::kFormaVale) {
        if (!filas.count(metodo))
            orden.push_back(metodo);
        filas[metodo] += centimos(T) - enHuecos;
    }
    bool devuelve = false;
    qint64 yaTomado = 0;
    for (const Ventas_Dia::Parte& p : *tomado) {
        yaTomado += p.Centimos;
        if (p.Centimos > 0 && filas[p.Forma] < p.Centimos)
            devuelve = true;
    }
    if (!devuelve)
        return true;
    // What the sources took, what the rows take beyond it, the rest owed.
    std::vector<std::pair<QString, qint64>> nuevas;
    const auto pon = [&nuevas](const QString& forma, qint64 c) {
        if (c != 0)
            grabaSumaParte(nuevas, forma, c);
    };
    for (const Ventas_Dia::Parte& p : *tomado)
        pon(p.Forma, p.Centimos);
    qint64 resto = centimos(T) - yaTomado;
    for (const QString& forma : orden) {
        if (esPendiente(forma))
            continue;
        qint64 antes = 0;
        for (const Ventas_Dia::Parte& p : *tomado)
            if (p.Forma == forma)
                antes += p.Centimos;
        const qint64 mas = std::min(std::max<qint64>(0, filas[forma] - antes), std::max<qint64>(0, resto));
        pon(forma, mas);
        resto -= mas;
    }
    if (resto > 0)
        pon(Ventas_Dia::kCuentaPendiente, resto);
    const auto huecos = Cobro::Encaja_Huecos(nuevas, centimos(T), Ventas_Dia::Forma_Efectivo(db));
    if (!huecos)
        return false;
    doc.FPago = huecos->FPago;
    doc.IPago = huecos->IPago;
    // Money was taken: the header names a method that took it (the one left out of the slots).
    if (nuevas.size() > 3)
        formaPago = huecos->Metodo;
    else if (esPendiente(formaPago.trimmed()))
        formaPago = nuevas.front().first;
    return true;
}

// A new document made from sales saved as the editor opens it, not collected and with no payment
// rows (a grouping whose payment its slots cannot hold): it owes all but what its sales took
// (Cobros_Registro::Tomado), collected when nothing is owed, as one made from a quote holding
// them. Collected, its slots hold what they took when they fit (Cobro::Encaja_Huecos): what they
// left owed is owed no more, and what they took beyond its payable is given back in cash, as
// change; `declarado` tells the save it states its payment so. False when the record could not be
// read.
bool grabaDebeLoNoTomado(platform::Database& db, const Documento_Grabar& d, Documento& doc, double T, QString& formaPago,
                         bool& cobrado, bool& declarado)
{
    const QString& NForm = d.doc.Nombre_Form;
    if (cobrado || d.Cobro_Tomado || !Cobros_Registro::Es_Venta(NForm) || !Clientes::Lleva_Deuda(NForm)
        || std::any_of(doc.IPago.begin(), doc.IPago.end(), [](double x) { return x != 0; }))
        return true;
    std::vector<Cobros_Registro::Clave> origenes;
    for (const Origen_Grabar& o : d.Origenes)
        if (o.Tipo.compare(NForm, Qt::CaseInsensitive) != 0 && Cobros_Registro::Lleva_Ventas(o.Tipo))
            origenes.push_back({o.Ano, o.Tipo, o.Numero, o.Serie});
    if (origenes.empty())
        return true;
    const auto tomado = Cobros_Registro::Tomado(db, origenes);
    if (!tomado)
        return false;
    qint64 suma = 0;
    for (const Ventas_Dia::Parte& p : *tomado)
        suma += p.Centimos;
    if (suma <= 0)
        return true;
    const qint64 total = Ventas_Dia::Centimos(T).value_or(0);
    const qint64 debe = total - suma;
    if (debe > 0) {
        doc.FPago = {Ventas_Dia::kCuentaPendiente, QString(), QString()};
        doc.IPago = {double(debe) / 100, 0, 0};
        return true;
    }
    cobrado = true;
    std::vector<std::pair<QString, qint64>> partes;
    for (const Ventas_Dia::Parte& p : *tomado)
        grabaSumaParte(partes, p.Forma, p.Centimos);
    std::erase_if(partes, [](const auto& x) { return x.second == 0; });
    const QString efectivo = Ventas_Dia::Forma_Efectivo(db);
    // (by more methods than the slots hold: collected under the cash method, the sales' parts as they are)
    if (const auto huecos = Cobro::Encaja_Huecos(partes, total, efectivo)) {
        doc.FPago = huecos->FPago;
        doc.IPago = huecos->IPago;
        formaPago = huecos->Metodo;
        declarado = true;
    }
    if (formaPago.trimmed().isEmpty() || formaPago.trimmed().compare(Ventas_Dia::kCuentaPendiente, Qt::CaseInsensitive) == 0)
        formaPago = efectivo.isEmpty() ? QStringLiteral("Efectivo") : efectivo;
    return true;
}

// A new credit note of a sale (a source of its own type, made without a payment of its own):
// what the sale still leaves owed is cancelled on account (its customer's debt drops by that
// part), the rest given back in cash, whatever the source said of its payment. False when the
// record could not be read.
bool grabaPagoAbono(platform::Database& db, const Documento_Grabar& d, Documento& doc, double T, QString& formaPago, bool& cobrado)
{
    const QString& NForm = d.doc.Nombre_Form;
    if (!Clientes::Lleva_Deuda(NForm) || std::any_of(doc.FPago.begin(), doc.FPago.end(), [](const QString& f) { return !f.trimmed().isEmpty(); }))
        return true;
    const auto total = Ventas_Dia::Centimos(T);
    // (without the record its payment stays as the conversion made it)
    if (!total || *total == 0 || !Cobros_Registro::Hay_Registro(db))
        return true;
    qint64 debido = 0;
    bool abono = false;
    for (const Origen_Grabar& o : d.Origenes) {
        if (o.Tipo.compare(NForm, Qt::CaseInsensitive) != 0)
            continue;
        abono = true;
        const auto partes = Cobros_Registro::Debido(db, {o.Ano, o.Tipo, o.Numero, o.Serie});
        if (!partes)
            return false;
        for (const Cobros_Registro::Deuda& p : *partes)
            debido += p.Centimos;
    }
    if (!abono)
        return true;
    // (owed of the other sign: a credit note gives back at most what its sale left owed)
    const qint64 cuenta = *total < 0 ? -std::clamp<qint64>(debido, 0, -*total) : std::clamp<qint64>(-debido, 0, *total);
    const qint64 efectivo = *total - cuenta;
    // Nothing left owed: as the conversion made it. All of it on account as the header says
    // already (not collected, a document that is no ticket): the same.
    if (cuenta == 0 || (efectivo == 0 && !cobrado && NForm != QLatin1String("Ticket")))
        return true;
    formaPago = efectivo != 0 ? grabaFormaEfectivo(db) : Ventas_Dia::kCuentaPendiente;
    cobrado = efectivo != 0;
    doc.FPago = {};
    doc.IPago = {0, 0, 0};
    int k = 0;
    if (efectivo != 0) {
        doc.FPago[k] = formaPago;
        doc.IPago[k++] = double(efectivo) / 100;
    }
    if (cuenta != 0) {
        doc.FPago[k] = Ventas_Dia::kCuentaPendiente;
        doc.IPago[k] = double(cuenta) / 100;
    }
    return true;
}

// A document's three payment slots, as the record of money taken reads them.
std::vector<std::pair<QString, double>> grabaHuecos(const std::array<QString, 3>& fpago, const std::array<double, 3>& ipago)
{
    std::vector<std::pair<QString, double>> huecos;
    for (int k = 0; k < 3; ++k)
        huecos.emplace_back(fpago[k], ipago[k]);
    return huecos;
}

// The payment parts of a payment text and slots at the payable `T`, merged by method, bank and kind
// (owed parts as one) and sorted: two payments that take the same part by part read equal.
std::vector<Ventas_Dia::Parte> grabaPartesPago(platform::Database& db, const QString& NForm, const QString& pago,
                                               const std::array<QString, 3>& fpago, const std::array<double, 3>& ipago, double T)
{
    const std::vector<std::pair<QString, double>> huecos = grabaHuecos(fpago, ipago);
    const auto clave = [](const Ventas_Dia::Parte& p) { return std::tuple(p.Forma.trimmed().toLower(), p.Banco, p.Cobrado, p.Efectivo, p.Vale); };
    std::vector<Ventas_Dia::Parte> partes;
    for (Ventas_Dia::Parte p : Cobros_Registro::Pagos(db, NForm, pago, huecos, T)) {
        // (what is left owed is owed whatever method the payment names)
        if (!p.Cobrado) {
            p.Forma = Ventas_Dia::kCuentaPendiente;
            p.Banco.clear();
            p.Efectivo = p.Vale = false;
        }
        const auto igual = std::find_if(partes.begin(), partes.end(), [&](const Ventas_Dia::Parte& x) { return clave(x) == clave(p); });
        if (igual == partes.end())
            partes.push_back(p);
        else
            igual->Centimos += p.Centimos;
    }
    std::erase_if(partes, [](const Ventas_Dia::Parte& p) { return p.Centimos == 0; });
    std::sort(partes.begin(), partes.end(), [&](const Ventas_Dia::Parte& a, const Ventas_Dia::Parte& b) {
        return std::tuple_cat(clave(a), std::tuple(a.Centimos)) < std::tuple_cat(clave(b), std::tuple(b.Centimos));
    });
    return partes;
}

// The part a change of a payable goes to when the save takes no payment: the document's own
// method when its payment says taken, else owed. A voucher taken cannot take more, but the one a
// return issued (`valeEmitido`) follows the return: its part takes the change.
std::optional<Ventas_Dia::Parte> grabaParteDiferencia(const QString& NForm, const QString& pago,
                                                      const std::vector<std::pair<QString, double>>& huecos,
                                                      const std::vector<Ventas_Dia::Parte>& partes, bool valeEmitido)
{
    const bool tomados = std::any_of(huecos.begin(), huecos.end(), [](const auto& h) {
        return h.second != 0 && !h.first.trimmed().isEmpty()
               && h.first.trimmed().compare(Ventas_Dia::kCuentaPendiente, Qt::CaseInsensitive) != 0;
    });
    if (!Ventas_Dia::Cobrado(NForm, pago, tomados))
        return std::nullopt;
    for (const Ventas_Dia::Parte& p : partes)
        if (p.Cobrado && (!p.Vale || valeEmitido))
            return p;
    return std::nullopt;
}

// A part of a source's debt owed by another customer than the document's: its name and code.
struct GrabaAjeno {
    QString cliente;
    QString codigo;
    double importe;
    double fuera = 0;   // of it, what that customer's stored balance never held
};

// Whether a debt of `cliente` (`codigo` its document's code) is another customer's than the one
// of `clienteDoc` and `codigoDoc`: another name, or another code of the same name.
bool grabaOtroCliente(const QString& cliente, const QString& codigo, const QString& clienteDoc, const QString& codigoDoc)
{
    return cliente != clienteDoc || (!codigo.trimmed().isEmpty() && !codigoDoc.trimmed().isEmpty() && codigo.trimmed() != codigoDoc.trimmed());
}

// What the sources of a new document left owed, and (into `ajenos`) each part owed by a customer
// other than the document's (another name, or another code of the same name), which the
// document's customer takes on.
std::optional<double> grabaDebidoOrigenes(platform::Database& db, const Documento_Grabar& d, int ano,
                                          std::vector<GrabaAjeno>* ajenos = nullptr, double* fuera = nullptr)
{
    const QString total = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("TotalMon2") : QStringLiteral("TotalMon1");
    double debido = 0;
    for (const Origen_Grabar& o : d.Origenes) {
        // A credit note leaves its source's debt where it is.
        if (o.Tipo.compare(d.doc.Nombre_Form, Qt::CaseInsensitive) == 0)
            continue;
        // A quote owes nothing itself: it hands on what the sales passed into it left owed, and
        // what the stored balance never held of that.
        if (!Clientes::Lleva_Deuda(o.Tipo)) {
            if (!Cobros_Registro::Lleva_Ventas(o.Tipo))
                continue;
            const auto partes = Cobros_Registro::Debido(db, {o.Ano, o.Tipo, o.Numero, o.Serie});
            if (!partes)
                return std::nullopt;
            for (const Cobros_Registro::Deuda& p : *partes) {
                const double suyo = double(p.Centimos) / 100;
                debido += suyo;
                if (fuera)
                    *fuera += p.Fuera;
                if (ajenos && grabaOtroCliente(p.Cliente, p.Codigo, d.doc.Cliente.value_or(QString()), d.doc.CodCli.value_or(QString())))
                    ajenos->push_back({p.Cliente, p.Codigo, suyo, p.Fuera});
            }
            continue;
        }
        const auto g = Tabla_Documento(QStringLiteral("Gral"), o.Tipo);
        const QString esquema = grabaEsquemaOrigenDe(db, o.Ano, ano, d.Ano_Actual);
        if (!g || !grabaAdjuntada(db, esquema))
            continue;
        const QStringList columnas = grabaColumnas(db, esquema, *g);
        const bool conCodigo = columnas.contains(QStringLiteral("CodCli"), Qt::CaseInsensitive);
        const bool conFuera = columnas.contains(Clientes::kColumna_Fuera, Qt::CaseInsensitive);
        auto q = db.prepare(QStringLiteral("SELECT Pago, FPago1, IPago1, FPago2, IPago2, FPago3, IPago3, %1, Cliente, %5, %6 FROM %2.%3 "
                                           "WHERE Numero = ? AND COALESCE(Serie, '') = ? AND %4")
                                .arg(total, esquema, *g, Sql_No_Pasado(QStringLiteral("Envio")),
                                     conCodigo ? QStringLiteral("COALESCE(CodCli, '')") : QStringLiteral("''"),
                                     conFuera ? QStringLiteral("COALESCE(%1, 0)").arg(Clientes::kColumna_Fuera) : QStringLiteral("0")));
        if (!q || !q->bind({o.Numero, o.Serie}))
            return std::nullopt;
        if (q->next()) {
            std::array<QString, 3> fpago;
            std::array<double, 3> ipago {0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                fpago[k] = q->text(1 + 2 * k);
                ipago[k] = q->number(2 + 2 * k);
            }
            const double suyo = Clientes::Importe_Debido(o.Tipo, q->text(0), fpago, ipago, q->number(7));
            debido += suyo;
            const double suyoFuera = Clientes::Fuera_Tras(q->number(10), suyo);
            if (fuera)
                *fuera += suyoFuera;
            const QString codigo = q->text(9);
            if (ajenos && suyo != 0 && grabaOtroCliente(q->text(8), codigo, d.doc.Cliente.value_or(QString()), d.doc.CodCli.value_or(QString())))
                ajenos->push_back({q->text(8), codigo, suyo, suyoFuera});
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return std::nullopt;
    }
    if (fuera)
        *fuera = grabaRedondea(*fuera);
    return grabaRedondea(debido);
}

// The sources whose link names document `n` of series `s` of type `NForm` of year `anoDoc`, in
// the year files joined under `esquemas` (alias and year): linked to `Nuevo` instead when the
// document moved, else given back as they were (link cleared, their days' stored opening
// balances gone; listed in `devueltos`).
struct GrabaDevuelto {
    Documento_Nombrado doc;
    QString esquema;
};

bool grabaDevuelveOrigenes(platform::Database& db, const std::vector<std::pair<QString, int>>& esquemas, const QString& NForm,
                           qint32 n, const QString& s, int anoDoc, Arts::Pendientes& despues, const QVariant& Nuevo = QVariant(),
                           const std::optional<QString>& clienteDoc = std::nullopt,
                           std::vector<GrabaDevuelto>* devueltos = nullptr, const QString& codigoDoc = QString())
{
    const QString total = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("TotalMon2") : QStringLiteral("TotalMon1");
    const auto [filtro, valores] = Sql_Puede_Nombrar(QStringLiteral("Envio"), NForm, n);
    for (const auto& [esquema, ano] : esquemas) {
        for (const QString& tipo : Tipos_Origen(NForm)) {
            const auto g = Tabla_Documento(QStringLiteral("Gral"), tipo);
            if (!g || grabaColumnas(db, esquema, *g).isEmpty())
                continue;
            struct Fuente {
                qint32 numero;
                QString serie, envio;
                std::optional<QDate> fecha;
                QString cliente;
                double debido = 0;
                QString codigo;
                double fuera = 0;   // of it, what the stored balance never held
            };
            std::vector<Fuente> fuentes;
            const QStringList columnas = grabaColumnas(db, esquema, *g);
            const bool conCodigo = columnas.contains(QStringLiteral("CodCli"), Qt::CaseInsensitive);
            const bool conFuera = columnas.contains(Clientes::kColumna_Fuera, Qt::CaseInsensitive);
            auto q = db.prepare(QStringLiteral("SELECT Numero, Serie, Envio, Fecha, Cliente, Pago, FPago1, IPago1, FPago2, IPago2, "
                                               "FPago3, IPago3, %4, %5, %6 FROM %1.%2 WHERE %3")
                                    .arg(esquema, *g, filtro, total,
                                         conCodigo ? QStringLiteral("COALESCE(CodCli, '')") : QStringLiteral("''"),
                                         conFuera ? QStringLiteral("COALESCE(%1, 0)").arg(Clientes::kColumna_Fuera)
                                                  : QStringLiteral("0")));
            if (!q || !q->bind(valores))
                return false;
            std::vector<QVariant> fechas;
            while (q->next()) {
                const QString serie = q->isNull(1) ? QString() : q->text(1);
                if (!Lee_Enlace(q->text(2)).Nombra(NForm, n, s, serie, anoDoc))
                    continue;
                const QDateTime f = platform::dateFromDb(q->value(3));
                std::array<QString, 3> fpago;
                std::array<double, 3> ipago {0, 0, 0};
                for (int k = 0; k < 3; ++k) {
                    fpago[k] = q->text(6 + 2 * k);
                    ipago[k] = q->number(7 + 2 * k);
                }
                const double debido = Clientes::Importe_Debido(tipo, q->text(5), fpago, ipago, q->number(12));
                fuentes.push_back({qint32(q->integer(0)), serie, q->text(2), f.isValid() ? std::optional(f.date()) : std::nullopt,
                                   q->text(4), debido, q->text(13).trimmed(), Clientes::Fuera_Tras(q->number(14), debido)});
                fechas.push_back(q->value(3));
            }
            if (q->lastErrorKind() != platform::DbError::None)
                return false;
            q.reset();
            // A link without a year names the document of its own year first, then of the next
            // (a document being moved is no longer where such a link would find it).
            for (std::size_t i = fuentes.size(); Nuevo.isNull() && i-- > 0;)
                if (!Nombra_En_Ano(db, fuentes[i].envio, NForm, n, s, fuentes[i].serie, anoDoc, ano, fechas[i], esquema, tipo,
                                   fuentes[i].numero))
                    fuentes.erase(fuentes.begin() + std::ptrdiff_t(i));
            for (const Fuente& f : fuentes) {
                if (!db.execute(QStringLiteral("UPDATE %1.%2 SET Envio = ? WHERE Numero = ? AND COALESCE(Serie, '') = ? "
                                               "AND Envio = ?")
                                    .arg(esquema, *g),
                                {Nuevo, f.numero, f.serie, f.envio})
                    || !Sella(db, esquema, tipo, f.numero, f.serie)
                    || (Nuevo.isNull() && !Cierres::Depura_Documento(db, tipo, f.fecha, std::nullopt)))
                    return false;
                if (devueltos && Nuevo.isNull())
                    devueltos->push_back({Documento_Nombrado {tipo, f.numero, f.serie, ano}, esquema});
                // A source of another customer's (billed to this one) takes its debt back; a quote
                // gives back to each the debt of the sales passed into it.
                if (clienteDoc && Nuevo.isNull() && Clientes::Deuda_Pasada(tipo, f.envio)) {
                    std::vector<GrabaAjeno> suyas;
                    if (Clientes::Lleva_Deuda(tipo)) {
                        suyas.push_back({f.cliente, f.codigo, f.debido, f.fuera});
                    } else if (Cobros_Registro::Lleva_Ventas(tipo)) {
                        const auto partes = Cobros_Registro::Debido(db, {ano, tipo, f.numero, f.serie});
                        if (!partes)
                            return false;
                        for (const Cobros_Registro::Deuda& p : *partes)
                            suyas.push_back({p.Cliente, p.Codigo, double(p.Centimos) / 100, p.Fuera});
                    }
                    for (const GrabaAjeno& s : suyas)
                        if (s.importe != 0 && grabaOtroCliente(s.cliente, s.codigo, *clienteDoc, codigoDoc)
                            && !Clientes::Mueve_Saldo(db, *clienteDoc, s.importe, s.cliente, s.importe - s.fuera, despues, codigoDoc,
                                                      s.codigo))
                            return false;
                }
                despues.anade([base = Basico::Nombre_Base_Ano(ano), tabla = *g, f] {
                    mdOnline::Registra_Cambio_Online(base, tabla,
                                                     mdOnline::Clave_Online(QStringLiteral("Numero"), f.numero)
                                                         .y(QStringLiteral("Serie"), f.serie));
                });
            }
        }
    }
    return true;
}

// A deleted document that carried a receipt's mark gives it back to the sources it took it from:
// those given back that carry receipts and that the receipt's concept names (Numeros_Concepto),
// or the only one when the concept names none of them; a grouping joins the marks of one
// receipt only. A receipt whose concept names the deleted document and none of them was made of
// it: its mark goes with it. nullopt when done, else the message: refused when of several the
// concept names none, or a number two of them have.
std::optional<QString> grabaDevuelveRecibo(platform::Database& db, const std::optional<QString>& envio, const Documento_Nombrado& borrado,
                                           const std::vector<GrabaDevuelto>& devueltos)
{
    const auto marca = Marca_Recibo(envio, borrado.Ano);
    if (!marca)
        return std::nullopt;
    std::vector<const GrabaDevuelto*> candidatos;
    for (const GrabaDevuelto& d : devueltos)
        if (Lleva_Recibo(d.doc.Tipo))
            candidatos.push_back(&d);
    if (candidatos.empty())
        return std::nullopt;
    const auto concepto = Concepto_Marcado(db, *marca);
    const auto nombra = [&concepto](const Documento_Nombrado& d) {
        return concepto && Numeros_Concepto(*concepto, d.Tipo).contains(d.Numero);
    };
    std::vector<const GrabaDevuelto*> elegidos;
    bool dudoso = false;
    for (const GrabaDevuelto* c : candidatos)
        if (nombra(c->doc)) {
            dudoso = dudoso || std::any_of(elegidos.begin(), elegidos.end(), [c](const GrabaDevuelto* e) {
                return e->doc.Tipo == c->doc.Tipo && e->doc.Numero == c->doc.Numero;
            });
            elegidos.push_back(c);
        }
    if (elegidos.empty()) {
        if (nombra(borrado))
            return std::nullopt;
        if (candidatos.size() == 1)
            elegidos = candidatos;
    }
    if (dudoso || elegidos.empty()) {
        QStringList nombres;
        for (const GrabaDevuelto* c : candidatos)
            nombres << c->doc.Texto();
        return kMsgDocReciboDeCual.arg(borrado.Texto(), Texto_Recibo(*marca), nombres.join(QStringLiteral(", ")));
    }
    for (const GrabaDevuelto* e : elegidos) {
        const auto g = Tabla_Documento(QStringLiteral("Gral"), e->doc.Tipo);
        if (!g
            || !db.execute(QStringLiteral("UPDATE %1.%2 SET Envio = ? WHERE Numero = ? AND COALESCE(Serie, '') = ? AND Envio IS NULL")
                               .arg(e->esquema, *g),
                           {*marca, e->doc.Numero, e->doc.Serie})
            || !Sella(db, e->esquema, e->doc.Tipo, qint32(e->doc.Numero), e->doc.Serie))
            return kMsgDocNoBorrado;
    }
    return std::nullopt;
}

// Units per article and lot.
using GrabaPorLote = std::map<std::pair<QString, QString>, double>;

void grabaSumaLote(GrabaPorLote& m, const QString& codigo, const QString& lote, double cantidad)
{
    m[{codigo, lote}] += cantidad;
}

bool grabaMismasLineas(const GrabaPorLote& a, const GrabaPorLote& b)
{
    const auto cubre = [](const GrabaPorLote& x, const GrabaPorLote& y) {
        for (const auto& [clave, cantidad] : x) {
            const auto i = y.find(clave);
            if (!Arts::Variacion_Nula(cantidad - (i == y.end() ? 0 : i->second)))
                return false;
        }
        return true;
    };
    return cubre(a, b) && cubre(b, a);
}

// Whether the sources a new document links hold stock lines it takes on (a quote or a repair
// order hands on those of its own sources). nullopt when they could not be read.
std::optional<bool> grabaOrigenesLlevanLineas(platform::Database& db, const Documento_Grabar& d, int ano)
{
    for (const Origen_Grabar& o : d.Origenes) {
        const QString esquema = grabaEsquemaOrigenDe(db, o.Ano, ano, d.Ano_Actual);
        if (!Tabla_Documento(QStringLiteral("Gral"), o.Tipo) || !grabaAdjuntada(db, esquema))
            continue;
        const auto lineas = Lineas_Que_Lleva(db, Esquemas_Anos(db, Anos_Origenes(o.Ano)), esquema, o.Tipo, o.Numero, o.Serie, o.Ano);
        if (!lineas)
            return std::nullopt;
        // A source that moves stock itself (a ticket, a note, an invoice) holds the sale, stock or not.
        for (const Lineas_Origen& l : *lineas)
            if (l.signo != 0)
                return true;
    }
    return false;
}

// What a sale's lines hold: units (in ten-thousandths) and amount (in cents) per code, lot,
// price, discount and rate (labour apart: no code, a lot of its own); the same sale however its
// lines are split or ordered.
using GrabaClaveVenta = std::tuple<QString, QString, qint64, qint64, qint64>;
using GrabaFilasVenta = std::map<GrabaClaveVenta, std::pair<qint64, qint64>>;

qint64 grabaDiezmilesimas(double x)
{
    return qint64(std::llround(x * 10000));
}

GrabaFilasVenta grabaFilasVenta(const Documento& doc)
{
    GrabaFilasVenta filas;
    const auto suma = [&filas](const GrabaClaveVenta& clave, double unidades, double importe) {
        auto& [u, c] = filas[clave];
        u += grabaDiezmilesimas(unidades);
        c += Ventas_Dia::Centimos(importe).value_or(0);
    };
    for (const Linea& l : doc.Lineas)
        suma({l[1], l[7], grabaDiezmilesimas(Valor(l[4])), grabaDiezmilesimas(Valor(l[5])), grabaDiezmilesimas(Valor(l[8]))},
             Valor(l[3]), Valor(l[6]));
    for (const Linea_Obra& o : doc.Obra)
        suma({QString(), QStringLiteral("\x1fobra"), grabaDiezmilesimas(o.Precio), grabaDiezmilesimas(o.Dto), 0}, o.Horas, o.Total);
    // (a line of text alone holds nothing; a price or discount typed on a line without units is a
    // change of its lines all the same)
    std::erase_if(filas, [](const auto& f) {
        return f.second.first == 0 && f.second.second == 0 && std::get<2>(f.first) == 0 && std::get<3>(f.first) == 0;
    });
    return filas;
}

// Whether a save keeps the stored lines and labour. nullopt when they could not be read.
std::optional<bool> grabaMismasLineasVenta(platform::Database& db, const QString& esquema, const Documento_Grabar& d,
                                           const Documento& doc)
{
    const auto guardado = Lee_Documento(db, doc.Nombre_Form, d.ID_Actual, d.Serie_Cargada, Basico::Moneda_Activa, esquema);
    if (!guardado || !guardado->Obra_Leida)
        return std::nullopt;
    return grabaFilasVenta(*guardado) == grabaFilasVenta(doc);
}

// Whether a save keeps the stored sale as it is: its lines and labour, its payable `T` and its
// payment (`pago` and the slots). nullopt when the stored document could not be read.
std::optional<bool> grabaMismaVenta(platform::Database& db, const QString& esquema, const Documento_Grabar& d,
                                    const Documento& doc, const GrabaGuardado& g, const QString& pago, double T)
{
    // (a payable of nothing takes no payment, whatever its mark)
    const bool conImporte = Ventas_Dia::Centimos(T).value_or(0) != 0;
    if (Ventas_Dia::Centimos(T) != Ventas_Dia::Centimos(g.total) || (conImporte && pago != g.pago))
        return false;
    for (int k = 0; k < 3; ++k) {
        const bool hueco = Ventas_Dia::Centimos(g.ipago[k]).value_or(0) != 0 || Ventas_Dia::Centimos(doc.IPago[k]).value_or(0) != 0;
        if (hueco && (g.fpago[k].compare(doc.FPago[k], Qt::CaseInsensitive) != 0
                      || Ventas_Dia::Centimos(g.ipago[k]) != Ventas_Dia::Centimos(doc.IPago[k])))
            return false;
    }
    return grabaMismasLineasVenta(db, esquema, d, doc);
}

// Whether a save only takes (part of) what the stored sale left owed: its lines, labour and
// payable kept, less owed than before and every method's part it took kept. nullopt when the
// stored lines could not be read.
std::optional<bool> grabaSoloCobraDebido(platform::Database& db, const QString& esquema, const Documento_Grabar& d,
                                         const Documento& doc, const GrabaGuardado& g, const QString& pago, double T)
{
    if (!Clientes::Lleva_Deuda(g.tipo) || Ventas_Dia::Centimos(T) != Ventas_Dia::Centimos(g.total))
        return false;
    const auto antes = Ventas_Dia::Centimos(Clientes::Importe_Debido(g.tipo, g.pago, g.fpago, g.ipago, g.total));
    const auto ahora = Ventas_Dia::Centimos(Clientes::Importe_Debido(g.tipo, pago, doc.FPago, doc.IPago, T));
    if (!antes || !ahora || *ahora < 0 || *ahora >= *antes)
        return false;
    // What each method took, owed parts apart.
    const auto partes = [](const std::array<QString, 3>& fpago, const std::array<double, 3>& ipago) {
        std::map<QString, qint64> m;
        for (int k = 0; k < 3; ++k) {
            const QString forma = fpago[k].trimmed().toLower();
            if (!forma.isEmpty() && forma.compare(QLatin1String("pendiente")) != 0)
                m[forma] += Ventas_Dia::Centimos(ipago[k]).value_or(0);
        }
        return m;
    };
    const auto nuevas = partes(doc.FPago, doc.IPago);
    for (const auto& [forma, centimos] : partes(g.fpago, g.ipago))
        if (centimos > 0 && (nuevas.count(forma) == 0 || nuevas.at(forma) < centimos))
            return false;
    return grabaMismasLineasVenta(db, esquema, d, doc);
}

// Whether the debt a source left has been handed on by `titular`, the document holding its sale:
// one that holds debts, or a quote or a repair order passed on into one at any depth (as the
// balance and "Pendientes de pago" read it). nullopt when a link could not be read.
std::optional<bool> grabaDeudaEntregada(platform::Database& db, Documento_Nombrado titular)
{
    for (int paso = 0; paso < 64; ++paso) {
        if (Clientes::Lleva_Deuda(titular.Tipo))
            return true;
        const QString esquema = Esquema_Del_Ano(db, titular.Ano);
        const auto gral = Tabla_Documento(QStringLiteral("Gral"), titular.Tipo);
        if (esquema.isEmpty() || !gral || titular.Numero > std::numeric_limits<qint32>::max())
            return std::nullopt;
        const QVariant envio =
            db.scalar(QStringLiteral("SELECT Envio FROM %1.%2 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1").arg(esquema, *gral),
                      {titular.Numero, titular.Serie});
        if (db.lastErrorKind() != platform::DbError::None)
            return std::nullopt;
        if (Clientes::Deuda_Pasada(titular.Tipo, envio.isNull() ? QString() : envio.toString()))
            return true;
        const auto siguiente = Venta_Pasada(db, esquema, titular.Tipo, qint32(titular.Numero), titular.Serie, titular.Ano);
        if (!siguiente)
            return false;
        titular = *siguiente;
    }
    // (a chain that loops hands on nothing it can be sure of)
    return true;
}

// Why a save made from a copy read before is refused: a payment taken meanwhile of a document
// the payment window collects, else a change.
QString grabaMensajeCambiado(const GrabaGuardado& g, const Documento_Grabar& d)
{
    const bool cobra = d.Cobro_Tomado;
    const bool cobradoYa = g.pago.startsWith(u'1') && Ventas_Dia::Centimos(grabaRedondea(g.debido())) == 0;
    if (cobra && cobradoYa)
        return Mensaje_Ya_Cobrado(d.doc.Nombre_Form, d.ID_Actual, d.Serie_Cargada, g.pago, g.fpago, g.ipago, g.total);
    return Mensaje_Cambiado(d.doc.Nombre_Form, d.ID_Actual, d.Serie_Cargada);
}

} // namespace

Servicios_Grabado& Ganchos_Grabado()
{
    static Servicios_Grabado servicios;
    return servicios;
}

std::function<void(int)>& Pausa_Grabacion()
{
    static std::function<void(int)> pausa;
    return pausa;
}

double Importe_Pendiente(const std::array<QString, 3>& FPago, const std::array<double, 3>& IPago)
{
    double pendiente = 0;
    for (int k = 0; k < 3; ++k)
        if (FPago[k].trimmed().compare(QLatin1String("PENDIENTE"), Qt::CaseInsensitive) == 0)
            pendiente += IPago[k];
    return pendiente;
}

int Cuenta_Lineas_Guardadas(platform::Database& db, const QString& esquema, const QString& NForm, qint32 Numero,
                            const QString& Serie)
{
    const GrabaTablas t = grabaTablas(esquema, NForm);
    if (!t.ok)
        return 0;
    return db.scalar(QStringLiteral("SELECT COUNT(Numero) FROM %1 WHERE Numero = ? AND Serie = ?").arg(t.det), {Numero, Serie})
        .toInt();
}

bool Documento_Bloqueado(platform::Database& db, const QString& esquema, const QString& NForm, qint32 ID,
                         const QString& Serie)
{
    const GrabaTablas t = grabaTablas(esquema, NForm);
    if (!t.ok)
        return true;
    auto rs = db.openRecordset(QStringLiteral("SELECT Bloqueo FROM %1 WHERE Numero = ? AND Serie = ?").arg(t.gral), {ID, Serie});
    if (!rs)
        return true;
    if (rs->eof() || rs->isNull(QStringLiteral("Bloqueo")))
        return false;
    return rs->number(QStringLiteral("Bloqueo")) != 0;
}

bool Documento_Bloqueado(const QString& NForm, qint32 ID, const QString& Serie, int Ano)
{
    if (ID == -1)
        return false;
    if (!Existe_Ano(Ano))
        return false;
    auto db = Abre_Ano(Ano);
    if (!db)
        return true;
    return Documento_Bloqueado(*db, QStringLiteral("main"), NForm, ID, Serie);
}

bool Documento_Cobrado(const QString& NForm, qint32 ID, const QString& Serie, int Ano)
{
    if (NForm != QLatin1String("Fact") && NForm != QLatin1String("Alb"))
        return true;
    if (ID == -1)
        return false;
    auto db = Abre_Ano(Ano);
    if (!db)
        return false;
    const QVariant pago =
        db->scalar(QStringLiteral("SELECT Pago FROM Gral%1 WHERE Numero = ? AND Serie = ?").arg(NForm), {ID, Serie});
    return pago.isValid() && !pago.isNull() && platform::textValue(pago.toString().left(1)) != 0;
}

bool Pide_Contabilizacion(const Documento_Grabar& d, bool Hay_Origen)
{
    // Tickets grouped into it were collected at the till already.
    const bool deTickets = std::any_of(d.Origenes.begin(), d.Origenes.end(),
                                       [](const Origen_Grabar& o) { return o.Tipo == QLatin1String("Ticket"); });
    return d.Cobrado && !d.Cobro_Tomado && !Hay_Origen && !deTickets
           && !Documento_Cobrado(d.doc.Nombre_Form, d.ID_Actual, d.Serie_Cargada, d.Ano_Actual);
}

Resultado_Documento Graba_Documento(platform::Database& db, const Documento_Grabar& d, Arts::Pendientes& despues)
{
    // The settings stay as read for the whole save: the money formats are asked at every line.
    const platform::SettingsHold ajustes;
    Documento doc = d.doc;
    const QString NForm = doc.Nombre_Form;
    const QString s = doc.Serie;
    const QDate hoy = platform::Clock::today();
    const int ano = doc.Fecha ? doc.Fecha->year() : 0;
    const QString base = Basico::Nombre_Base_Ano(ano);
    const GrabaTablas t = grabaTablas(kGrabaEsquemaAno, NForm);
    if (!t.ok || !doc.Fecha || !doc.Fecha->isValid())
        return grabaFallo(kMsgDocNoGrabado);
    std::vector<double> importes {Valor(d.Total), Valor(d.A_Pagar), Valor(d.Base)};
    importes.insert(importes.end(), doc.IPago.begin(), doc.IPago.end());
    for (const Linea& l : doc.Lineas)
        importes.push_back(Valor(l[6]));
    for (const Linea_Obra& o : doc.Obra)
        importes.push_back(o.Total);
    if (!Ventas_Dia::Importes_En_Rango(importes))
        return grabaFallo(Ventas_Dia::kMsgImporteFueraDeRango);
    // Whatever made the lines (the editor, a conversion, a grouping, an import), only what the
    // editor's boxes take is stored.
    for (const Linea& l : doc.Lineas) {
        if (!Basico::Unidades_Validas(Valor(l[3])))
            return grabaFallo(kMsgDocUnidades);
        if (!Basico::Importe_Valido(Valor(l[4]), false))
            return grabaFallo(kMsgDocPrecio);
        if (!Basico::Descuento_Valido(Valor(l[5])))
            return grabaFallo(kMsgDocDescuento);
        if (l[7].size() > kLongitudLote)
            return grabaFallo(kMsgDocLoteLargo);
    }
    for (const Linea_Obra& o : doc.Obra) {
        if (!Basico::Unidades_Validas(o.Horas))
            return grabaFallo(kMsgDocUnidades);
        if (!Basico::Importe_Valido(o.Precio, false))
            return grabaFallo(kMsgDocPrecio);
        if (!Basico::Descuento_Valido(o.Dto))
            return grabaFallo(kMsgDocDescuento);
    }
    if (const auto fuera = Descuento_Fuera_De_Lineas(Valor(d.A_Pagar.isEmpty() ? d.Total : d.A_Pagar), doc.ImpTDescAbs.value_or(0)))
        return grabaFallo(*fuera);
    const bool nuevo = d.ID_Actual == -1;
    const QString esquemaOrigen = (nuevo || d.Ano_Actual == ano || d.Ano_Actual <= 0) ? kGrabaEsquemaAno : kGrabaEsquemaOrigen;
    const bool hayOrigen = !nuevo && grabaAdjuntada(db, esquemaOrigen);
    const GrabaTablas to = grabaTablas(esquemaOrigen, NForm);

    platform::Transaction tx(db);
    if (!tx.ok())
        return grabaFallo(kMsgDocNoGrabado);

    // Marking saved sources as passed on changes them: right 10.
    if (!d.Origenes.empty() && !Vendedores::Tiene_Permiso(Basico::Perfil_Actual, 10))
        return grabaFallo(kMsgDocSinPermisoOrigen);
    // A stored document is changed only with the right, and only while nobody holds it.
    if (!nuevo) {
        if (!Vendedores::Tiene_Permiso(Basico::Perfil_Actual, 10))
            return grabaFallo(kMsgDocSinPermiso);
        if (hayOrigen && Documento_Bloqueado(db, esquemaOrigen, NForm, d.ID_Actual, d.Serie_Cargada))
            return grabaFallo(kMsgDocBloqueado);
    }
    if (!grabaAseguraColumnas(db, kGrabaEsquemaAno, NForm) || (hayOrigen && !grabaAseguraColumnas(db, esquemaOrigen, NForm)))
        return grabaFallo(kMsgDocNoGrabado);

    std::optional<GrabaGuardado> guardado = GrabaGuardado();
    if (hayOrigen) {
        guardado = grabaLeeGuardado(db, to, d.ID_Actual, d.Serie_Cargada);
        if (!guardado)
            return grabaFallo(kMsgDocNoGrabado);
    }
    const bool existe = guardado->existe;
    // A transfer's units go to a shop of the list, kept by its code: the stored one's shop while
    // the window keeps its name (renamed since or not), else the shop of the name chosen.
    std::optional<qint64> tiendaGuardada, tienda;
    if (EsTraspaso(NForm)) {
        QString fallo;
        if (existe && !(tiendaGuardada = grabaTiendaGuardada(db, *guardado, kMsgDocNoGuardadoCola, fallo)))
            return grabaFallo(fallo.isEmpty() ? kMsgDocNoGrabado : fallo);
        const QString nombre = doc.Cliente.value_or(QString());
        if (existe && nombre == guardado->cliente) {
            tienda = tiendaGuardada;
        } else {
            const auto h = Tienda_Traspaso::Busca(db, std::nullopt, nombre);
            if (!h.leida)
                return grabaFallo(kMsgDocNoGrabado);
            if (!h.codigo)
                return grabaFallo(kMsgDocTiendaDesconocida.arg(nombre));
            tienda = h.codigo;
        }
    }
    // The stored document is still the one the window read: not changed, paid or deleted meanwhile.
    if (!nuevo && d.Sello_Leido != kSinSello) {
        if (!existe)
            return grabaFallo(Mensaje_Eliminado(NForm, d.ID_Actual, d.Serie_Cargada));
        const auto vigente = Sello_Vigente(db, esquemaOrigen, NForm, d.ID_Actual, d.Serie_Cargada, d.Sello_Leido);
        if (!vigente)
            return grabaFallo(kMsgDocNoGrabado);
        if (!*vigente)
            return grabaFallo(grabaMensajeCambiado(*guardado, d));
    }
    // A repair order taken as paid would book money on no day: its invoice takes the payment.
    if (NForm == QLatin1String("Reps") && d.Cobrado && !(existe && guardado->pago.startsWith(u'1')))
        return grabaFallo(kMsgDocParteCobrado);
    // Documents the record of money taken does not know yet keep what their own days read.
    if (Cobros_Registro::Lleva_Ventas(NForm)) {
        if (existe && !Cobros_Registro::Siembra(db, {d.Ano_Actual, NForm, d.ID_Actual, d.Serie_Cargada}))
            return grabaFallo(kMsgDocNoGrabado);
        for (const Origen_Grabar& o : d.Origenes)
            if (!Cobros_Registro::Siembra(db, {o.Ano, o.Tipo, o.Numero, o.Serie}))
                return grabaFallo(kMsgDocNoGrabado);
        // (as the take left it: what the stored balance holds of it)
        if (existe && !(guardado = grabaLeeGuardado(db, to, d.ID_Actual, d.Serie_Cargada)))
            return grabaFallo(kMsgDocNoGrabado);
    }
    // A sale an invoice holds is never invoiced again (a credit note, of the same type, is no
    // invoice of it).
    if (NForm == QLatin1String("Fact"))
        for (const Origen_Grabar& o : d.Origenes)
            if (o.Tipo != NForm)
                if (const auto f = Cobros_Registro::Factura_Llevada(db, {o.Ano, o.Tipo, o.Numero, o.Serie}))
                    return grabaFallo(kMsgDocYaFacturado.arg(Documento_Nombrado {o.Tipo, o.Numero, o.Serie, o.Ano}.Texto(),
                                                             Documento_Nombrado {f->Tipo, f->Numero, f->Serie, f->Ano}.Texto()));

    // The number: a re-save in place keeps its row; anything else takes the first free number.
    qint32 n = doc.Numero;
    const bool enSitio = existe && esquemaOrigen == kGrabaEsquemaAno && d.Serie_Cargada == s && n == d.ID_Actual;
    if (!enSitio) {
        if (n < 1)
            n = Contadores::Devuelve_Ultimo(db, NForm, s) + 1;
        for (;;) {
            const QVariant hay =
                db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE Numero = ? AND Serie = ? LIMIT 1").arg(t.gral), {n, s});
            if (!hay.isValid()) {
                if (db.lastErrorKind() != platform::DbError::None)
                    return grabaFallo(kMsgDocNoGrabado);
                break;
            }
            ++n;
        }
    }

    // Stock: the stored lines come back with the sign they were saved with, the present ones go
    // out with the sign in force; a re-saved row keeps the sign it was saved with.
    // A document that holds its stock through its sources (sign 0, made by a conversion or a
    // grouping) moves the difference of its lines at its type's sign, and the lines of the
    // sources it takes on come off.
    Arts::Variaciones variaciones;
    const int signoGuardado = guardado->signo.value_or(Corrector_Tipo(NForm));
    int signo = existe && guardado->signo ? *guardado->signo : d.Corrector;
    // A new document of sign 0 whose sources hold no stock (a quote of lines of its own, nothing
    // linked) moves all its lines itself: it is stored with its type's sign, which a till of the
    // previous version reads when it deletes or changes it.
    if (!existe && Retiene_Por_Origenes(NForm, signo)) {
        const std::optional<bool> llevan = grabaOrigenesLlevanLineas(db, d, ano);
        if (!llevan)
            return grabaFallo(kMsgDocNoGrabado);
        if (!*llevan)
            signo = Corrector_Tipo(NForm);
    }
    bool porOrigenes = Retiene_Por_Origenes(NForm, signo);
    // A stored one its sources no longer name (freed by a deletion of the other year's document
    // of its number) moved none of its lines itself: they stay at sign 0, as stored.
    if (existe && porOrigenes && d.Origenes.empty()) {
        const int anoCargado = d.Ano_Actual > 0 ? d.Ano_Actual : ano;
        const auto origenes = Lineas_De_Origenes(db, Esquemas_Anos(db, Anos_Origenes(anoCargado)), NForm, d.ID_Actual,
                                                 d.Serie_Cargada, anoCargado);
        if (!origenes)
            return grabaFallo(kMsgDocNoGrabado);
        porOrigenes = !origenes->empty();
    }
    const int signoLineas = porOrigenes ? Corrector_Tipo(NForm) : signo;
    const bool conAvisos = NForm == QLatin1String("ACompra") || NForm == QLatin1String("Compras");
    // A source whose lines another document holds stays as it is while that one exists.
    GrabaPorLote lotesGuardados, lotesOrigenes;
    if (existe) {
        const int anoCargado = d.Ano_Actual > 0 ? d.Ano_Actual : ano;
        if (const auto r = Destino_Que_Retiene(db, esquemaOrigen, NForm, d.ID_Actual, d.Serie_Cargada, anoCargado)) {
            const auto guardadas = Lee_Lineas_Stock(db, esquemaOrigen, NForm, d.ID_Actual, d.Serie_Cargada);
            if (!guardadas)
                return grabaFallo(kMsgDocNoGrabado);
            GrabaPorLote nuevas;
            for (const Linea_Stock& l : *guardadas)
                grabaSumaLote(lotesGuardados, l.codigo, l.lote, l.cantidad);
            for (const Linea& l : doc.Lineas)
                if (!l[1].isEmpty() && Valor(l[3]) != 0)
                    grabaSumaLote(nuevas, l[1], l[7], Valor(l[3]));
            if (!enSitio || !grabaMismasLineas(lotesGuardados, nuevas))
                return grabaFallo(Texto_Retenido(*r, false));
        }
        // A source whose sale another document holds (passed into it, or into a quote or a repair
        // order that holds it still) keeps its lines, payable and payment while that one exists.
        if (const auto titular = Venta_Pasada(db, esquemaOrigen, NForm, d.ID_Actual, d.Serie_Cargada, anoCargado)) {
            const QString pagoNuevo = (d.Cobrado ? QStringLiteral("1") : QStringLiteral("0")) + d.Forma_Pago;
            const auto misma = grabaMismaVenta(db, esquemaOrigen, d, doc, *guardado, pagoNuevo,
                                               Valor(d.A_Pagar.isEmpty() ? d.Total : d.A_Pagar));
            if (!misma)
                return grabaFallo(kMsgDocNoGrabado);
            // What it left owed while no document made from its holder took the debt on is
            // still its own: its window takes it.
            if (!*misma) {
                const auto cobra = grabaSoloCobraDebido(db, esquemaOrigen, d, doc, *guardado, pagoNuevo,
                                                        Valor(d.A_Pagar.isEmpty() ? d.Total : d.A_Pagar));
                if (!cobra)
                    return grabaFallo(kMsgDocNoGrabado);
                const auto entregada = *cobra ? grabaDeudaEntregada(db, *titular) : std::optional<bool>(true);
                if (!entregada)
                    return grabaFallo(kMsgDocNoGrabado);
                if (*entregada)
                    return grabaFallo(Mensaje_Venta_Retenida(*titular));
            }
        }
        // The lots its sources brought keep their own notices.
        if (porOrigenes && conAvisos) {
            const auto origenes = Lineas_De_Origenes(db, Esquemas_Anos(db, Anos_Origenes(anoCargado)), NForm,
                                                     d.ID_Actual, d.Serie_Cargada, anoCargado);
            if (!origenes)
                return grabaFallo(kMsgDocNoGrabado);
            for (const Lineas_Origen& o : *origenes)
                for (const Linea_Stock& l : o.lineas)
                    grabaSumaLote(lotesOrigenes, l.codigo, l.lote, l.cantidad);
        }
    }
    if (existe) {
        if (!grabaDevuelveLineas(db, to, NForm, d.ID_Actual, d.Serie_Cargada, porOrigenes ? signoLineas : signoGuardado,
                                 tiendaGuardada, variaciones))
            return grabaFallo(kMsgDocNoGrabado);
        if (!enSitio) {
            if (!grabaBorraFilas(db, to, d.ID_Actual, d.Serie_Cargada))
                return grabaFallo(kMsgDocNoGrabado);
            grabaRegistraBorrado(despues, Basico::Nombre_Base_Ano(d.Ano_Actual), NForm, d.ID_Actual, d.Serie_Cargada);
        }
    }

    // A customer chosen by its code is stored under the name it bears now (renamed at another till
    // meanwhile, the document follows it; its code given to another customer or free, refused);
    // the name alone only without a code.
    const QString clienteMostrado = doc.Cliente.value_or(QString());
    bool porCodigo = false;
    bool sinFicha = false;   // its code's customer, deleted since it was chosen
    if (const QString codigo = doc.CodCli.value_or(QString()).trimmed();
        !codigo.isEmpty() && !EsCompra(doc.Nombre_Form) && !EsTraspaso(doc.Nombre_Form) && !clienteMostrado.isEmpty()) {
        const auto elegido = Clientes::Cliente_Elegido(db, codigo, clienteMostrado, {kGrabaEsquemaAno});
        if (!elegido)
            return grabaFallo(kMsgDocNoGrabado);
        const bool guardadoAsi = existe && guardado->codCli.trimmed() == codigo && guardado->cliente == clienteMostrado;
        if (elegido->estado == Clientes::Elegido::Mismo || elegido->estado == Clientes::Elegido::Renombrado) {
            if (!elegido->nombre.isEmpty()) {
                doc.Cliente = elegido->nombre;
                porCodigo = true;
            }
        } else if (guardadoAsi) {
            // (a stored document keeps the customer it was stored for)
            sinFicha = true;
        } else if (elegido->estado == Clientes::Elegido::Eliminado) {
            // (a new document, paid or not, as at the till)
            return grabaFallo(kMsgDocClienteEliminado.arg(clienteMostrado));
        } else {
            // (its code now another customer's or free: paid or not, as at the till)
            return grabaFallo(Clientes::Texto_Elegido(*elegido, codigo, clienteMostrado, QStringLiteral("el documento")));
        }
    }
    grabaDatosParte(db, doc, d.Nombre_Editor);

    const QString esquemaHoy = grabaEsquemaDe(db, hoy.year(), ano, d.Ano_Actual);
    std::vector<qint32> movimientos;
    // The booking chosen for a collected invoice or delivery note.
    if (d.Contabiliza && d.Contabiliza->Banco != QLatin1String("NO CONTABILIZAR") && !d.Contabiliza->Banco.isEmpty()) {
        const auto mov = Movimientos::Introduce_Movimiento(db, esquemaHoy, -1, hoy.toString(QStringLiteral("yyyyMMdd")),
                                                           d.Contabiliza->Banco, d.Contabiliza->Concepto,
                                                           d.Contabiliza->Importe, true);
        if (!mov)
            return grabaFallo(kMsgDocNoGrabado);
        movimientos.push_back(*mov);
    }

    // Balance: the owed part as stored comes off the customer the stored row named. What the
    // sources of a new document left owed stays on the balance through them: the document adds
    // what it owes beyond that (less when it takes what they left owed). A document passed on
    // into another keeps what it holds there.
    const double T = Valor(d.A_Pagar.isEmpty() ? d.Total : d.A_Pagar);
    QString formaPago = d.Forma_Pago;
    if (!existe && d.Cobro_Tomado && !d.Origenes.empty() && Cobros_Registro::Es_Venta(NForm)
        && !grabaRespetaTomado(db, d, doc, T, formaPago))
        return grabaFallo(kMsgDocCobroOrigenes);
    bool cobrado = d.Cobrado;
    // A return given as a voucher saved again on the voucher's method (held, or its payment
    // window's rows only under "Vale", no voucher taken): it stays refunded by its voucher, as one
    // issued now is stored (an older desk stored it held, "0Vale"), and its voucher follows its
    // payable while nobody redeemed it.
    bool devueltaConVale = false;
    bool soloVale = d.Vales.empty();
    for (size_t k = 0; k < 3; ++k)
        soloVale = soloVale && (doc.IPago[k] == 0 || doc.FPago[k].trimmed() == Cobro::kFormaVale);
    if (existe && !d.Vale_Emitido && NForm == QLatin1String("Ticket") && soloVale
        && (formaPago.trimmed() == Cobro::kFormaVale || std::any_of(doc.IPago.begin(), doc.IPago.end(), [](double x) { return x != 0; }))
        && Ventas_Dia::Nombre_Forma(guardado->pago) == Cobro::kFormaVale
        && std::all_of(guardado->ipago.begin(), guardado->ipago.end(), [](double x) { return x == 0; })) {
        const auto emitio = Vales::Emitio_Vale(db, Escribe_Enlace(NForm, d.ID_Actual, d.Serie_Cargada, d.Ano_Actual));
        if (!emitio)
            return grabaFallo(kMsgDocNoGrabado);
        devueltaConVale = *emitio;
    }
    // The voucher the stored return issued set to `importe`, while nobody redeemed it.
    std::optional<Vales::Emitidos_Ajustados> valesSeguidos;
    const auto sigueVale = [&](double importe) -> std::optional<QString> {
        Vales::Anos_Vales anos;
        for (const int y : {d.Ano_Actual, hoy.year()}) {
            const QString esquema = grabaEsquemaDe(db, y, ano, d.Ano_Actual);
            if (grabaAdjuntada(db, esquema) && std::none_of(anos.begin(), anos.end(), [y](const auto& x) { return x.second == y; }))
                anos.emplace_back(esquema, y);
        }
        valesSeguidos = Vales::Ajusta_Emitidos(db, Vales::Anos_De_Vales(db, anos, d.Ano_Actual),
                                               Escribe_Enlace(NForm, d.ID_Actual, d.Serie_Cargada, d.Ano_Actual), importe);
        if (!valesSeguidos->ok)
            return kMsgDocNoGrabado;
        if (valesSeguidos->Canjeado)
            return Vales::kMsgValeEmitidoCanjeadoImporte.arg(*valesSeguidos->Canjeado);
        return std::nullopt;
    };
    if (devueltaConVale && Ventas_Dia::Centimos(T) != Ventas_Dia::Centimos(guardado->total)) {
        if (Ventas_Dia::Centimos(T).value_or(0) >= 0)
            return grabaFallo(Vales::kMsgValeEmitidoSinDevolucion);
        if (const auto fallo = sigueVale(-T))
            return grabaFallo(*fallo);
    }
    // A return refunded partly by the voucher it issued and partly otherwise, saved again through
    // a payment whose voucher part is another: its voucher follows that part (what the rest
    // changes goes by its own methods), while nobody redeemed it.
    if (existe && !d.Vale_Emitido && !devueltaConVale && d.Vales.empty() && NForm == QLatin1String("Ticket")) {
        const auto parteVale = [&](const QString& p, const std::array<QString, 3>& f, const std::array<double, 3>& i, double t) {
            return Cobros_Registro::Parte_Vale(db, NForm, p, grabaHuecos(f, i), t);
        };
        const qint64 valeAntes = parteVale(guardado->pago, guardado->fpago, guardado->ipago, guardado->total);
        const qint64 valeAhora = parteVale((cobrado ? QStringLiteral("1") : QStringLiteral("0")) + formaPago, doc.FPago, doc.IPago, T);
        if (valeAntes < 0 && valeAhora != valeAntes) {
            const auto emitio = Vales::Emitio_Vale(db, Escribe_Enlace(NForm, d.ID_Actual, d.Serie_Cargada, d.Ano_Actual));
            if (!emitio)
                return grabaFallo(kMsgDocNoGrabado);
            if (*emitio) {
                if (valeAhora > 0)
                    return grabaFallo(Vales::kMsgValeEmitidoSinDevolucion);
                if (const auto fallo = sigueVale(double(-valeAhora) / 100))
                    return grabaFallo(*fallo);
            }
        }
    }
    // A return refunded by the voucher it issues is taken under the voucher's method, no slot
    // holding an amount, as the till stores its own.
    if (d.Vale_Emitido || devueltaConVale) {
        formaPago = Cobro::Forma_Con_Vale_Emitido(true, formaPago);
        cobrado = true;
        doc.FPago = {};
        doc.IPago = {0, 0, 0};
    }
    if (!existe && !grabaPagoAbono(db, d, doc, T, formaPago, cobrado))
        return grabaFallo(kMsgDocNoGrabado);
    bool pagoDeclarado = false;
    if (!existe && !d.Origenes.empty() && !grabaDebeLoNoTomado(db, d, doc, T, formaPago, cobrado, pagoDeclarado))
        return grabaFallo(kMsgDocNoGrabado);
    // A stored document saved again for the same payable through a payment that takes what its
    // stored one took, part by part, keeps its stored payment: nothing new is stored (a credit note
    // stored under its method only is not written into a slot, one left owed is not marked collected).
    if (existe && d.Cobro_Tomado && !d.Vale_Emitido && !devueltaConVale && d.Vales.empty()
        && Ventas_Dia::Centimos(T) == Ventas_Dia::Centimos(guardado->total)) {
        const QString nuevo = (cobrado ? QStringLiteral("1") : QStringLiteral("0")) + formaPago;
        const auto mismas = [](const std::vector<Ventas_Dia::Parte>& a, const std::vector<Ventas_Dia::Parte>& b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Ventas_Dia::Parte& x, const Ventas_Dia::Parte& y) {
                return x.Forma.trimmed().compare(y.Forma.trimmed(), Qt::CaseInsensitive) == 0 && x.Banco == y.Banco
                       && x.Cobrado == y.Cobrado && x.Efectivo == y.Efectivo && x.Vale == y.Vale && x.Centimos == y.Centimos;
            });
        };
        const bool otro = nuevo != guardado->pago || doc.FPago != guardado->fpago || doc.IPago != guardado->ipago;
        if (otro && !guardado->pago.isEmpty()
            && mismas(grabaPartesPago(db, NForm, nuevo, doc.FPago, doc.IPago, T),
                      grabaPartesPago(db, NForm, guardado->pago, guardado->fpago, guardado->ipago, T))) {
            cobrado = guardado->pago.startsWith(u'1');
            formaPago = guardado->pago.mid(1);
            doc.FPago = guardado->fpago;
            doc.IPago = guardado->ipago;
        }
    }
    const QString pago = (cobrado ? QStringLiteral("1") : QStringLiteral("0")) + formaPago;
    if (const auto fallo = grabaFormaCobrada(db, NForm, cobrado, formaPago, doc, T, existe ? &guardado->pago : nullptr))
        return grabaFallo(*fallo);
    const QString cliente = doc.Cliente.value_or(QString());
    // (only the documents the balance reads debts from owe)
    const double pendiente = Clientes::Lleva_Deuda(NForm) ? Clientes::Importe_Debido(NForm, pago, doc.FPago, doc.IPago, T) : 0;
    // What a document leaves owed (through the payment window, its method "Pendiente", or saved
    // not collected) is owed by a customer of the file.
    if (!existe || cliente != guardado->cliente
        || Ventas_Dia::Centimos(pendiente) != Ventas_Dia::Centimos(grabaRedondea(guardado->debido()))) {
        // (no other customer of its name takes on what the deleted one would owe)
        if (sinFicha && Ventas_Dia::Centimos(pendiente).value_or(0) != 0)
            return grabaFallo(kMsgDocClienteEliminado.arg(cliente));
        const auto rechazo = Clientes::Rechazo_Deuda(db, cliente, pendiente);
        if (!rechazo)
            return grabaFallo(kMsgDocNoGrabado);
        if (!rechazo->isEmpty())
            return grabaFallo(*rechazo);
    }
    double saldoOrigen = existe ? guardado->saldoOrigen : 0;
    // What the stored balance never held of it stays out while owed, by the same customer.
    double fuera = existe ? guardado->fuera : 0;
    if (!existe && !d.Origenes.empty() && Clientes::Lleva_Deuda(NForm)) {
        std::vector<GrabaAjeno> ajenos;
        double fueraOrigenes = 0;
        const auto debido = grabaDebidoOrigenes(db, d, ano, &ajenos, &fueraOrigenes);
        if (!debido)
            return grabaFallo(kMsgDocNoGrabado);
        // (what the stored balance holds through them, and what it never held of theirs)
        saldoOrigen = grabaRedondea(*debido - fueraOrigenes);
        fuera = fueraOrigenes;
        // Billed to another customer ("Facturar a"): the debt goes with the document, from the
        // customer of the source's code.
        for (const GrabaAjeno& otro : ajenos)
            if (!Clientes::Mueve_Saldo(db, otro.cliente, otro.importe - otro.fuera, cliente, otro.importe, despues, otro.codigo,
                                       doc.CodCli.value_or(QString())))
                return grabaFallo(kMsgDocNoGrabado);
        // (taken on whole by this customer)
        for (const GrabaAjeno& otro : ajenos) {
            saldoOrigen = grabaRedondea(saldoOrigen + otro.fuera);
            fuera = grabaRedondea(fuera - otro.fuera);
        }
    } else if (existe && !guardado->pasado()) {
        const bool mismoDeudor = !grabaOtroCliente(guardado->cliente, guardado->codCli, cliente, doc.CodCli.value_or(QString()));
        fuera = mismoDeudor ? Clientes::Fuera_Tras(fuera, pendiente) : 0;
    }
    const double antes = existe ? guardado->saldoPropio() : 0;
    if (!Clientes::Mueve_Saldo(db, existe ? guardado->cliente : QString(), antes, cliente,
                               existe && guardado->pasado() ? antes : grabaRedondea(pendiente - saldoOrigen - fuera), despues,
                               existe ? guardado->codCli : QString(), doc.CodCli.value_or(QString())))
        return grabaFallo(kMsgDocNoGrabado);

    // The header. "Facturar a" keeps the code of the customer it names beside the name.
    QString codFacturar;
    if (Esquema::Tipos_Facturables().contains(NForm) && !doc.FacturarA.trimmed().isEmpty()) {
        const auto c = Clientes::Codigo_Nombrado(db, doc.FacturarA, doc.CodFacturarA);
        if (!c)
            return grabaFallo(kMsgDocNoGrabado);
        codFacturar = *c;
    }
    // The same purchase saved again keeps the points it was given; a customer no longer on file
    // under its code is given none (no other card takes them).
    const QString codigoPuntos = sinFicha ? QString() : doc.CodCli.value_or(QString());
    // (and the stored document's come back from the customer it was stored for, while on file)
    QString codigoGuardado = existe ? guardado->codCli : QString();
    if (existe && !EsCompra(doc.Nombre_Form) && !EsTraspaso(doc.Nombre_Form)) {
        const auto c = Clientes::Codigo_Guardado(db, guardado->codCli, guardado->cliente, {kGrabaEsquemaAno});
        if (!c)
            return grabaFallo(kMsgDocNoGrabado);
        codigoGuardado = *c;
    }
    const double dados = codigoPuntos.isEmpty() ? 0
        : existe && Fidelizacion::Misma_Compra(codigoGuardado, guardado->total, codigoPuntos, T)
            ? grabaPuntosGuardados(NForm, *guardado)
            : grabaPuntosDe(NForm, T);
    // What the stored document gave is taken back as it gave them, then what this one gives now:
    // its header keeps what the card moved.
    const auto puntos = Fidelizacion::Mueve_Puntos(db, existe, codigoGuardado,
                                                   existe ? grabaPuntosGuardados(NForm, *guardado) : 0, codigoPuntos, dados, despues);
    if (!puntos)
        return grabaFallo(kMsgDocNoGrabado);
    const bool moneda1 = Basico::Moneda_Activa == QLatin1String("1");
    const auto [total1, total2] = Monedas::Importes_Dos_Monedas(T, moneda1);
    const QString hora = doc.Hora && !doc.Hora->isEmpty() ? *doc.Hora : platform::Clock::now().toString(QStringLiteral("hh:mm"));
    QStringList columnas {QStringLiteral("Fecha"), QStringLiteral("Bloqueo"), QStringLiteral("NivelPrec"), QStringLiteral("CProv"),
                          QStringLiteral("CodCli"), QStringLiteral("Cliente"), QStringLiteral("Calle"), QStringLiteral("Población"),
                          QStringLiteral("Provincia"), QStringLiteral("CPostal"), QStringLiteral("Tfno"), QStringLiteral("DNI"),
                          QStringLiteral("FacturarA"), QStringLiteral("CodFacturarA"), QStringLiteral("Vendedor"),
                          QStringLiteral("TotalMon1"),
                          QStringLiteral("TotalMon2"), QStringLiteral("Iva"), QStringLiteral("IvaFijado"), QStringLiteral("RecEq"),
                          QStringLiteral("REqFijado"), QStringLiteral("Retencion"), QStringLiteral("Importe"),
                          QStringLiteral("ImpTDescAbs"), QStringLiteral("TDescAbs"), QStringLiteral("Pago"),
                          QStringLiteral("Observaciones"), QStringLiteral("Reparacion"), QStringLiteral("Averia"),
                          QStringLiteral("Tipo"), QStringLiteral("Marca"), QStringLiteral("Modelo"), QStringLiteral("NSerie"),
                          QStringLiteral("Tecnico"), QStringLiteral("Desglose"), QStringLiteral("FPago1"), QStringLiteral("FPago2"),
                          QStringLiteral("FPago3"), QStringLiteral("IPago1"), QStringLiteral("IPago2"), QStringLiteral("IPago3"),
                          QStringLiteral("Iva_Incluido"), kGrabaColumnaSigno, kGrabaColumnaSaldoOrigen, kGrabaColumnaPuntos,
                          kGrabaColumnaSello, Tienda_Traspaso::kColumna, Clientes::kColumna_Fuera};
    const qint64 sello = Sello_Nuevo();
    QVariantList valores {platform::dateToDb(QDateTime(*doc.Fecha, QTime(0, 0))),
                          0,
                          doc.NivelPrec.value_or(1),
                          doc.CProv.value_or(QString()),
                          doc.CodCli.value_or(QString()),
                          cliente,
                          grabaTextoONulo(doc.Calle),
                          grabaTextoONulo(doc.Poblacion),
                          grabaTextoONulo(doc.Provincia),
                          grabaTextoONulo(doc.CPostal),
                          grabaTextoONulo(doc.Tfno),
                          grabaTextoONulo(doc.DNI),
                          grabaTextoONulo(doc.FacturarA),
                          grabaTextoONulo(codFacturar),
                          doc.Vendedor,
                          total1,
                          total2,
                          Valor(d.PorcIva),
                          d.Iva_Fijado,
                          Valor(d.PorcRec),
                          d.REq_Fijado,
                          Valor(d.PorcRet),
                          Valor(d.Base),
                          doc.ImpTDescAbs.value_or(0),
                          doc.TDescAbs,
                          pago,
                          grabaTextoONulo(doc.Observaciones),
                          grabaTextoONulo(doc.Reparacion),
                          grabaTextoONulo(doc.Averia),
                          grabaTextoONulo(doc.Tipo),
                          grabaTextoONulo(doc.Marca),
                          grabaTextoONulo(doc.Modelo),
                          grabaTextoONulo(doc.NSerie),
                          grabaTextoONulo(doc.Tecnico),
                          doc.Desglose.value_or(0),
                          doc.FPago[0],
                          doc.FPago[1],
                          doc.FPago[2],
                          (doc.IPago[0]),
                          (doc.IPago[1]),
                          (doc.IPago[2]),
                          d.Iva_Incluido && !EsCompra(NForm) ? 1 : 0,
                          signo,
                          saldoOrigen,
                          *puntos,
                          sello,
                          tienda ? QVariant(*tienda) : QVariant(),
                          // (none stored and none now: kept as stored, a save that changes nothing writes nothing new)
                          Clientes::Lleva_Deuda(NForm) && (fuera != 0 || !existe || !guardado->fueraNulo) ? QVariant(fuera) : QVariant()};
    // Only the columns the type's table has.
    {
        const QStringList tiene = grabaColumnas(db, kGrabaEsquemaAno, *Tabla_Documento(QStringLiteral("Gral"), NForm));
        for (int i = columnas.size() - 1; i >= 0; --i)
            if (!tiene.contains(columnas.at(i), Qt::CaseInsensitive)) {
                columnas.removeAt(i);
                valores.removeAt(i);
            }
    }
    bool ok;
    if (enSitio) {
        ok = db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Numero = ? AND Serie = ?")
                            .arg(t.gral, columnas.join(QStringLiteral(" = ?, "))),
                        valores + QVariantList {n, s});
    } else {
        columnas << QStringLiteral("Hora") << QStringLiteral("Numero") << QStringLiteral("Serie");
        valores << hora << n << s;
        QStringList marcas;
        for (int i = 0; i < columnas.size(); ++i)
            marcas << QStringLiteral("?");
        ok = db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(t.gral, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                        valores);
        // Moved to another number or year: its receipt's mark goes along.
        if (const auto marca = existe ? Marca_Recibo(guardado->envio, d.Ano_Actual) : std::nullopt; ok && marca)
            ok = db.execute(QStringLiteral("UPDATE %1 SET Envio = ? WHERE Numero = ? AND Serie = ?").arg(t.gral), {*marca, n, s});
    }
    if (!ok)
        return grabaFallo(kMsgDocNoGrabado);

    // The record of what the sale took: its payment when the save states it (a new document of
    // its own, the payment window, a payment changed), else only what its payable changed.
    if (Cobros_Registro::Lleva_Ventas(NForm)) {
        if (existe && !enSitio && !Cobros_Registro::Mueve(db, {d.Ano_Actual, NForm, d.ID_Actual, d.Serie_Cargada}, {ano, NForm, n, s}))
            return grabaFallo(kMsgDocNoGrabado);
        bool cambiaPago = existe && guardado->pago != pago && !devueltaConVale;
        for (int k = 0; existe && k < 3; ++k)
            cambiaPago = cambiaPago || guardado->fpago[k].compare(doc.FPago[k], Qt::CaseInsensitive) != 0
                         || Ventas_Dia::Centimos(guardado->ipago[k]) != Ventas_Dia::Centimos(doc.IPago[k]);
        const std::vector<std::pair<QString, double>> huecos = grabaHuecos(doc.FPago, doc.IPago);
        Cobros_Registro::Venta v;
        v.Doc = {ano, NForm, n, s};
        v.Fecha = *doc.Fecha;
        v.Hora = hora;
        v.Cliente = cliente;
        v.Centimos = Ventas_Dia::Centimos(T).value_or(0);
        // A held ticket took nothing: recorded as the till records its own.
        const bool conImporte = std::any_of(huecos.begin(), huecos.end(),
                                            [](const auto& h) { return Ventas_Dia::Centimos(h.second).value_or(0) != 0; });
        v.Pagos = Cobros_Registro::Pagos(db, NForm, Ventas_Dia::En_Espera(NForm, pago, conImporte) ? QStringLiteral("1") : pago,
                                         huecos, T);
        // A document made from sales (passed on, grouped, through a quote) states none of its own
        // payment; what its payable changes is taken as its payment says it was paid.
        const bool deVentas = std::any_of(d.Origenes.begin(), d.Origenes.end(),
                                          [](const Origen_Grabar& o) { return Cobros_Registro::Lleva_Ventas(o.Tipo); });
        v.Cobro = (!existe && !deVentas) || d.Cobro_Tomado || cambiaPago || pagoDeclarado;
        v.Diferencia = grabaParteDiferencia(NForm, pago, huecos, v.Pagos, devueltaConVale);
        if (existe)
            v.Fecha_Antes = guardado->fecha;
        for (const Origen_Grabar& o : d.Origenes)
            v.Origenes.push_back({o.Ano, o.Tipo, o.Numero, o.Serie});
        if (!Cobros_Registro::Registra(db, v))
            return grabaFallo(kMsgDocNoGrabado);
    }

    if (grabaHayAparatos(db) && !grabaAparato(db, doc))
        return grabaFallo(kMsgDocNoGrabado);
    // A sale the bank sums count changes the cash of its days: the stored opening balances
    // from the earlier of its stored and new dates go.
    if (!Cierres::Depura_Documento(db, NForm, existe ? guardado->fecha : std::nullopt, doc.Fecha))
        return grabaFallo(kMsgDocNoGrabado);

    // Expiry notices: the document's earlier ones go; a purchase writes those of its lines.
    const auto claveAvisos = Lotes::Clave_Avisos(NForm, n, s, ano);
    if ((existe && !Lotes::Borra_Avisos_Caducidad(db, kGrabaEsquemaVentas,
                                                  Lotes::Clave_Avisos(NForm, d.ID_Actual, d.Serie_Cargada,
                                                                      d.Ano_Actual > 0 ? d.Ano_Actual : ano)))
        || !Lotes::Borra_Avisos_Caducidad(db, kGrabaEsquemaVentas, claveAvisos))
        return grabaFallo(kMsgDocNoGrabado);
    // Its notices: one per article and lot it brings itself.
    GrabaPorLote avisos;
    std::vector<std::pair<QString, QString>> ordenAvisos;

    // Labour lines, then lines: one write each, checked by count.
    const QVariantList clave {n, s};
    if (!db.execute(QStringLiteral("DELETE FROM %1 WHERE Numero = ? AND Serie = ?").arg(t.obra), clave)
        || !db.execute(QStringLiteral("DELETE FROM %1 WHERE Numero = ? AND Serie = ?").arg(t.det), clave))
        return grabaFallo(kMsgDocNoGrabado);
    for (const Linea_Obra& o : doc.Obra)
        if (!db.execute(QStringLiteral("INSERT INTO %1 (Numero, Nombre, Horas, Precio, Dto, Total, Serie) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)")
                            .arg(t.obra),
                        {n, grabaTextoONulo(o.Nombre), o.Horas, o.Precio,
                         o.Dto, o.Total, s}))
            return grabaFallo(kMsgDocNoGrabado);
    // Transfers keep no serial text in their lines.
    const bool conNSerie = grabaColumnas(db, kGrabaEsquemaAno, *Tabla_Documento(QStringLiteral("Det"), NForm))
                               .contains(QStringLiteral("NSerie"), Qt::CaseInsensitive);
    auto linea = db.prepare(conNSerie ? QStringLiteral("INSERT INTO %1 (CBarras, Concepto, Cantidad, PVPMon1, PVPMon2, Dto, "
                                                       "TotalMon1, TotalMon2, Tasa, Numero, Serie, NSerie) "
                                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                                    .arg(t.det)
                                      : QStringLiteral("INSERT INTO %1 (CBarras, Concepto, Cantidad, PVPMon1, PVPMon2, Dto, "
                                                       "TotalMon1, TotalMon2, Tasa, Numero, Serie) "
                                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                                    .arg(t.det));
    if (!linea)
        return grabaFallo(kMsgDocNoGrabado);
    const auto F = [](double x) { return Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, x); };
    const double cambio = Basico::Cambio_Monedas;
    const auto par = [&](const QString& texto) -> std::pair<QString, QString> {
        const double v = Valor(texto);
        if (moneda1)
            return {texto, cambio != 0 ? F(v / cambio) : QString()};
        return {F(v * cambio), texto};
    };
    int escritas = 0;
    for (const Linea& l : doc.Lineas) {
        const auto pvp = par(l[4]);
        const auto tot = par(l[6]);
        QVariantList valoresLinea {grabaTextoONulo(l[1]), grabaTextoONulo(l[2]), grabaTextoONulo(l[3]), pvp.first, pvp.second,
                                   l[5], tot.first, tot.second, Valor(l[8]), n, s};
        if (conNSerie)
            valoresLinea << l[7];
        if (!linea->exec(valoresLinea))
            return grabaFallo(kMsgDocNoGrabado);
        ++escritas;
        const double cantidad = Valor(l[3]);
        if (cantidad != 0 && !l[1].isEmpty()) {
            const double tasa = Valor(l[8]);
            const Arts::Linea_Variacion origen {escritas, l[2],
                                                d.Iva_Incluido && !EsCompra(NForm) ? Valor(l[4]) / (1 + tasa / 100) : Valor(l[4]),
                                                tasa, d.Articulos.contains(l[1])};
            variaciones.suma(l[1], -signoLineas * cantidad, std::nullopt, &origen);
            if (tienda)
                variaciones.suma(l[1], -signo * cantidad, tienda, &origen);
        }
        if (conAvisos && !l[1].isEmpty() && !l[2].isEmpty() && !l[7].isEmpty()) {
            if (!avisos.count({l[1], l[7]}))
                ordenAvisos.emplace_back(l[1], l[7]);
            grabaSumaLote(avisos, l[1], l[7], cantidad);
        }
        if (Pausa_Grabacion())
            Pausa_Grabacion()(escritas);
    }
    linea.reset();
    if (Cuenta_Lineas_Guardadas(db, kGrabaEsquemaAno, NForm, n, s) != escritas)
        return grabaFallo(kMsgDocNoGrabado);
    // What the lines changed of a sale followed line by line; a new one's as written, not read back
    // (the columns it did not bind are Null).
    std::optional<Ventas_Dia::Documento> escrito;
    if (Cobros_Registro::Lleva_Ventas(NForm) && !existe) {
        const auto ligado = [&columnas, &valores](const QString& c) {
            const qsizetype i = columnas.indexOf(c);
            return i < 0 ? QVariant() : valores.at(i);
        };
        const bool segunda = Basico::Moneda_Activa == QLatin1String("2");
        Ventas_Dia::Escrito e;
        e.Cabecera.Tipo = NForm;
        e.Cabecera.Iva_Incluido = ligado(QStringLiteral("Iva_Incluido")).toInt() == 1;
        e.Cabecera.Tasa_Documento = ligado(QStringLiteral("Iva")).toDouble();
        e.Cabecera.RecEq = ligado(QStringLiteral("RecEq")).toDouble();
        for (auto [columna, tasa] : {std::pair(QStringLiteral("IvaFijado"), &e.Cabecera.Iva_Fijado),
                                     std::pair(QStringLiteral("REqFijado"), &e.Cabecera.REq_Fijado)}) {
            const QVariant v = ligado(columna);
            *tasa = v.isNull() ? -1 : v.toDouble();
        }
        e.Cabecera.Descuento_Abs = ligado(QStringLiteral("ImpTDescAbs")).toDouble();
        e.Cabecera.Retencion = ligado(QStringLiteral("Retencion")).toDouble();
        e.A_Pagar = ligado(segunda ? QStringLiteral("TotalMon2") : QStringLiteral("TotalMon1")).toDouble();
        e.Base = ligado(QStringLiteral("Importe")).toDouble();
        e.Lineas.reserve(doc.Lineas.size());
        for (const Linea& l : doc.Lineas) {
            const auto tot = par(l[6]);
            e.Lineas.push_back({l[1], l[3], Valor(l[8]), segunda ? tot.second : tot.first});
        }
        for (const Linea_Obra& o : doc.Obra) {
            e.Obra.push_back(o.Total);
            e.Horas_Obra += Ventas_Dia::Tasa_Guardada(o.Horas);
        }
        escrito = Ventas_Dia::Lee_Escrito(db, e);
    }
    // (a credit note: made from a source of its own type)
    std::optional<Cobros_Registro::Clave> abonoDe;
    for (const Origen_Grabar& o : d.Origenes)
        if (!existe && o.Tipo.compare(NForm, Qt::CaseInsensitive) == 0)
            abonoDe = Cobros_Registro::Clave {o.Ano, o.Tipo, o.Numero, o.Serie};
    if (Cobros_Registro::Lleva_Ventas(NForm)
        && !Cobros_Registro::Registra_Lineas(db, {ano, NForm, n, s}, existe ? std::optional<QDate>(guardado->fecha) : std::nullopt,
                                             *doc.Fecha, escrito, abonoDe))
        return grabaFallo(kMsgDocNoGrabado);

    // Counters run by year: a document of an earlier year leaves this year's alone.
    if (ano == hoy.year() && !Contadores::Eleva_Contador(db, n, NForm, s))
        return grabaFallo(kMsgDocNoGrabado);

    // Vouchers taken in the payment, only while nobody redeemed them.
    for (const auto& vale : d.Vales) {
        const QString esquema = grabaEsquemaDe(db, vale.Ano, ano, d.Ano_Actual);
        const auto canjeado = Vales::Canjea_Vale(db, esquema, vale, hoy, Escribe_Enlace(NForm, n, s, ano));
        if (!canjeado)
            return grabaFallo(kMsgDocNoGrabado);
        if (!*canjeado)
            return grabaFallo(kMsgDocValeCanjeado.arg(vale.Numero));
    }
    // The voucher for the returned goods, issued with the document.
    std::optional<Vales::Vale_Grabado> emitido;
    if (d.Vale_Emitido) {
        const Vales::Vale_Nuevo vale = porCodigo ? Vales::Vale_Del_Cliente(*d.Vale_Emitido, clienteMostrado, doc.Cliente.value_or(QString()),
                                                                          doc.CodCli.value_or(QString()).trimmed())
                                                 : *d.Vale_Emitido;
        emitido = Vales::Emite_Vale(db, grabaEsquemaDe(db, hoy.year(), ano, d.Ano_Actual), hoy.year(), vale);
        if (!emitido || !Vales::Anota_Emision(db, emitido->Ano, emitido->ID, Escribe_Enlace(NForm, n, s, ano)))
            return grabaFallo(kMsgDocNoGrabado);
    }

    std::vector<Lineas_Origen> enlazados;
    if (const auto fallo = grabaEnlazaOrigenes(db, d, n, ano, despues, enlazados))
        return grabaFallo(*fallo);
    if (porOrigenes)
        for (const Lineas_Origen& o : enlazados)
            for (const Linea_Stock& l : o.lineas) {
                variaciones.suma(l.codigo, o.signo * l.cantidad);
                grabaSumaLote(lotesOrigenes, l.codigo, l.lote, l.cantidad);
            }
    if (QString rechazo; !variaciones.aplica(db, despues, NForm, &rechazo))
        return grabaFallo(rechazo.isEmpty() ? kMsgDocNoGrabado : rechazo);
    // A lot its sources brought and it no longer carries is its own share too (a return undone).
    if (porOrigenes && conAvisos)
        for (const auto& [clave, cantidad] : lotesOrigenes)
            if (!clave.second.isEmpty() && !avisos.count(clave)) {
                avisos[clave] = 0;
                ordenAvisos.push_back(clave);
            }
    for (const auto& clave : ordenAvisos) {
        const auto i = lotesOrigenes.find(clave);
        const double propias = avisos[clave] - (porOrigenes && i != lotesOrigenes.end() ? i->second : 0);
        if (!Lotes::Introduce_Aviso_Caducidad(db, kGrabaEsquemaVentas, clave.first, clave.second, propias, claveAvisos))
            return grabaFallo(kMsgDocNoGrabado);
    }
    // Moved to another number, series or year: its sources' links follow it.
    if (existe && !enSitio) {
        std::vector<std::pair<QString, int>> esquemas;
        for (const int y : Anos_Origenes(d.Ano_Actual)) {
            const QString esquema = grabaEsquemaOrigenDe(db, y, ano, d.Ano_Actual);
            if (grabaAdjuntada(db, esquema)
                && std::none_of(esquemas.begin(), esquemas.end(), [&](const auto& e) { return e.first == esquema; }))
                esquemas.emplace_back(esquema, y);
        }
        if (!grabaDevuelveOrigenes(db, esquemas, NForm, d.ID_Actual, d.Serie_Cargada, d.Ano_Actual, despues,
                                   Escribe_Enlace(NForm, n, s, ano)))
            return grabaFallo(kMsgDocNoGrabado);
    }

    if (!tx.commit())
        return grabaFallo(kMsgDocNoGrabado);
    if (emitido)
        despues.anade([v = *emitido] { Vales::Registra_Vale(v); });
    if (valesSeguidos)
        for (size_t i = 0; i < valesSeguidos->Cambiados.size(); ++i)
            despues.anade([v = Vales::Vale_Grabado {valesSeguidos->Cambiados[i].first, valesSeguidos->Cambiados[i].second,
                                                    valesSeguidos->Anos[i]}] { Vales::Registra_Vale(v); });

    const auto claveOnline = mdOnline::Clave_Online(QStringLiteral("Numero"), n).y(QStringLiteral("Serie"), s);
    despues.anade([base, NForm, claveOnline] {
        mdOnline::Registra_Cambio_Online(base, QStringLiteral("Gral") + NForm, claveOnline);
        mdOnline::Registra_Borrado_Online(base, QStringLiteral("Det") + NForm, claveOnline);
        mdOnline::Registra_Cambio_Online(base, QStringLiteral("Det") + NForm, claveOnline, QStringLiteral("+"));
    });
    if (!movimientos.empty()) {
        const QString baseHoy = Basico::Nombre_Base_Ano(hoy.year());
        despues.anade([baseHoy, movimientos] {
            for (qint32 m : movimientos)
                mdOnline::Registra_Cambio_Online(baseHoy, QStringLiteral("Movimientos"),
                                                 mdOnline::Clave_Online(QStringLiteral("Numero"), m));
        });
    }
    Resultado_Documento r;
    r.ok = true;
    r.Numero = n;
    r.Ano = ano;
    r.Vale = emitido;
    r.Sello = sello;
    return r;
}

Resultado_Documento Graba_Documento(const Documento_Grabar& pedido)
{
    if (!pedido.doc.Fecha || !pedido.doc.Fecha->isValid() || !Tabla_Documento(QStringLiteral("Gral"), pedido.doc.Nombre_Form))
        return grabaFallo(kMsgDocNoGrabado);
    // The settings files are looked at once for the save, not at every amount it formats.
    const platform::SettingsHold ajustes;
    // No number of a new year before the shop's question about it is settled (asked here by the
    // first till that meets the year); a new document numbered before then takes its number again.
    QString anoPendiente;
    bool recien = false;
    if (!Basico::Atiende_Ano_Nuevo(&anoPendiente, &recien))
        return grabaFallo(anoPendiente);
    std::optional<Documento_Grabar> renumerado;
    if (recien && pedido.ID_Actual == -1 && pedido.doc.Fecha->year() == platform::Clock::today().year()) {
        renumerado = pedido;
        renumerado->doc.Numero = 0;
    }
    const Documento_Grabar& d = renumerado ? *renumerado : pedido;
    bool faltaOrigen = false;
    GrabaUso uso;
    if (!grabaAbre(uso, d.doc.Fecha->year(), d.ID_Actual == -1 ? 0 : d.Ano_Actual, d.Vales, &faltaOrigen))
        return grabaFallo(kMsgDocNoGrabado);
    platform::Database* const db = uso.db();
    // A stored document that moves takes its sources' links along: their years are joined.
    const bool mueve = d.ID_Actual != -1
                       && (d.doc.Numero != d.ID_Actual || d.doc.Serie != d.Serie_Cargada || d.doc.Fecha->year() != d.Ano_Actual);
    if (mueve)
        for (const int y : Anos_Origenes(d.Ano_Actual)) {
            const QString esquema = grabaEsquemaOrigenDe(*db, y, d.doc.Fecha->year(), d.Ano_Actual);
            const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(y));
            if (!grabaAdjuntada(*db, esquema) && platform::fileExists(ruta) && !db->attach(ruta, esquema))
                return grabaFallo(kMsgDocNoGrabado);
        }
    // The years of the sources the save has not joined yet.
    for (const Origen_Grabar& o : d.Origenes) {
        const QString esquema = grabaEsquemaOrigenDe(*db, o.Ano, d.doc.Fecha->year(), d.ID_Actual == -1 ? 0 : d.Ano_Actual);
        if (grabaAdjuntada(*db, esquema))
            continue;
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(o.Ano));
        if (!platform::fileExists(ruta)) {
            if (o.Solo_Pendiente)
                return grabaFallo(kMsgDocNoGrabado);
            continue;
        }
        if (!db->attach(ruta, esquema))
            return grabaFallo(kMsgDocNoGrabado);
    }
    // A quote or a repair order hands on the lines of its own sources: their years too.
    for (const Origen_Grabar& o : d.Origenes)
        if ((o.Tipo == QLatin1String("Pres") || o.Tipo == QLatin1String("Reps"))
            && !Adjunta_Anos(*db, Anos_Origenes(o.Ano), QStringLiteral("org")))
            return grabaFallo(kMsgDocNoGrabado);
    // A stored document: the years of the documents it may have been passed into (a source
    // another holds is not changed), and of one that may hold its stock through its sources the
    // years of those (their lines, their lots).
    if (d.ID_Actual != -1) {
        const int cargado = d.Ano_Actual > 0 ? d.Ano_Actual : d.doc.Fecha->year();
        if (!Adjunta_Anos(*db, {cargado, cargado + 1, cargado + 2, cargado + 3}, QStringLiteral("dst"))
            || (Retiene_Por_Origenes(d.doc.Nombre_Form, 0) && !Adjunta_Anos(*db, Anos_Origenes(cargado), QStringLiteral("org"))))
            return grabaFallo(kMsgDocNoGrabado);
    }
    Arts::Pendientes despues;
    Resultado_Documento r;
    if (d.Rehace) {
        // Made again from what is stored, inside the save's unit of work.
        platform::Transaction tx(*db);
        if (!tx.ok())
            return grabaFallo(kMsgDocNoGrabado);
        // What another program wrote of its sources is taken first, as the start takes it: the
        // document is made again from them as they then read.
        if (Cobros_Registro::Lleva_Ventas(d.doc.Nombre_Form))
            for (const Origen_Grabar& o : d.Origenes)
                if (!Cobros_Registro::Siembra(*db, {o.Ano, o.Tipo, o.Numero, o.Serie}))
                    return grabaFallo(kMsgDocNoGrabado);
        Documento_Grabar hecho = d;
        hecho.Rehace = nullptr;
        if (const auto rechazo = d.Rehace(*db, hecho))
            return grabaFallo(*rechazo);
        r = Graba_Documento(*db, hecho, despues);
        if (r.ok && !tx.commit())
            r = grabaFallo(kMsgDocNoGrabado);
    } else {
        r = Graba_Documento(*db, d, despues);
    }
    uso.bien = r.ok;
    if (r.ok)
        despues.registra();
    return r;
}

Resultado_Documento Borra_Documento(const QString& Nombre_Form, qint32 ID, const QString& Serie, int Ano, int Corrector,
                                    qint64 Sello_Leido)
{
    Resultado_Documento r;
    if (ID == -1) {
        r.ok = true;
        return r;
    }
    if (!Vendedores::Tiene_Permiso(Basico::Perfil_Actual, 10))
        return grabaFallo(kMsgDocSinPermiso);
    const GrabaTablas t = grabaTablas(kGrabaEsquemaAno, Nombre_Form);
    if (!t.ok || !Existe_Ano(Ano))
        return grabaFallo(kMsgDocNoBorrado);
    auto db = Basico::abreVentas();
    if (!db || !db->attach(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(Ano)), kGrabaEsquemaAno))
        return grabaFallo(kMsgDocNoBorrado);
    // The years its sources may be in.
    std::vector<std::pair<QString, int>> esquemas {{kGrabaEsquemaAno, Ano}};
    for (const int y : Anos_Origenes(Ano)) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(y));
        if (y == Ano || !platform::fileExists(ruta))
            continue;
        esquemas.emplace_back(QStringLiteral("org%1").arg(y), y);
        if (!db->attach(ruta, esquemas.back().first))
            return grabaFallo(kMsgDocNoBorrado);
    }
    // The years of the document it may have been passed into.
    if (!Adjunta_Anos(*db, {Ano + 1, Ano + 2, Ano + 3}, QStringLiteral("dst")))
        return grabaFallo(kMsgDocNoBorrado);
    Arts::Pendientes despues;
    {
        platform::Transaction tx(*db);
        if (!tx.ok())
            return grabaFallo(kMsgDocNoBorrado);
        if (Documento_Bloqueado(*db, kGrabaEsquemaAno, Nombre_Form, ID, Serie))
            return grabaFallo(kMsgDocBloqueadoBorrar);
        auto guardado = grabaLeeGuardado(*db, t, ID, Serie);
        if (!guardado)
            return grabaFallo(kMsgDocNoBorrado);
        // Deleted by another till since the window read it: nothing more to delete.
        if (!guardado->existe)
            return grabaFallo(Nombre_Documento(Nombre_Form, ID, Serie)
                              + (Nombre_Femenino(Nombre_Form) ? QStringLiteral(" ya se ha eliminado desde que la abrió.")
                                                              : QStringLiteral(" ya se ha eliminado desde que lo abrió.")));
        // Only the document the window read.
        if (guardado->existe && Sello_Leido != kSinSello) {
            const auto vigente = Sello_Vigente(*db, kGrabaEsquemaAno, Nombre_Form, ID, Serie, Sello_Leido);
            if (!vigente)
                return grabaFallo(kMsgDocNoBorrado);
            if (!*vigente)
                return grabaFallo(Mensaje_Cambiado(Nombre_Form, ID, Serie));
        }
        // Its sale lives on in the document it was passed into: that one goes first.
        if (guardado->existe)
            if (const auto destino = Venta_Pasada(*db, kGrabaEsquemaAno, Nombre_Form, ID, Serie, Ano))
                return grabaFallo(Mensaje_Venta_Pasada(*destino));
        if (guardado->existe) {
            if (const auto r = Destino_Que_Retiene(*db, kGrabaEsquemaAno, Nombre_Form, ID, Serie, Ano))
                return grabaFallo(Texto_Retenido(*r, true));
            // (as the take left it: what the stored balance holds of it)
            if (!Cobros_Registro::Siembra(*db, {Ano, Nombre_Form, ID, Serie}) || !(guardado = grabaLeeGuardado(*db, t, ID, Serie)))
                return grabaFallo(kMsgDocNoBorrado);
            // A return given as a voucher takes its voucher along, while nobody redeemed it.
            const Vales::Anos_Vales anosVales = Vales::Anos_De_Vales(*db, esquemas, Ano);
            const Vales::Emitidos_Anulados vales = Vales::Anula_Emitidos(*db, anosVales, Escribe_Enlace(Nombre_Form, ID, Serie, Ano));
            if (!vales.ok)
                return grabaFallo(kMsgDocNoBorrado);
            if (vales.Canjeado)
                return grabaFallo(Vales::kMsgValeEmitidoCanjeado.arg(*vales.Canjeado));
            // Held through its sources: its own share is its lines less theirs.
            const int signo = guardado->signo.value_or(Corrector);
            bool porOrigenes = Retiene_Por_Origenes(Nombre_Form, signo);
            Arts::Variaciones variaciones;
            std::vector<GrabaDevuelto> devueltos;
            // A transfer gives its units back to its shop, whatever its name now.
            std::optional<qint64> tienda;
            if (EsTraspaso(Nombre_Form)) {
                QString fallo;
                if (!(tienda = grabaTiendaGuardada(*db, *guardado, kMsgDocNoEliminadoCola, fallo)))
                    return grabaFallo(fallo.isEmpty() ? kMsgDocNoBorrado : fallo);
            }
            if (porOrigenes) {
                const auto origenes = Lineas_De_Origenes(*db, esquemas, Nombre_Form, ID, Serie, Ano);
                if (!origenes)
                    return grabaFallo(kMsgDocNoBorrado);
                for (const Lineas_Origen& o : *origenes)
                    for (const Linea_Stock& l : o.lineas)
                        variaciones.suma(l.codigo, -o.signo * l.cantidad);
                // (named by none, it moved none of its lines itself: nothing comes back)
                porOrigenes = !origenes->empty();
            }
            // Its points come back from the customer it was stored for, while on file under its code.
            std::optional<QString> codigoPuntos = QString();
            if (grabaPuntosGuardados(Nombre_Form, *guardado) != 0)
                codigoPuntos = Clientes::Codigo_Guardado(*db, guardado->codCli, guardado->cliente, {kGrabaEsquemaAno});
            if (!codigoPuntos)
                return grabaFallo(kMsgDocNoBorrado);
            if (!grabaDevuelveLineas(*db, t, Nombre_Form, ID, Serie, porOrigenes ? Corrector_Tipo(Nombre_Form) : signo,
                                     tienda, variaciones)
                || !variaciones.aplica(*db, despues, Nombre_Form)
                || !Clientes::Mueve_Saldo(*db, guardado->cliente, guardado->saldoPropio(), guardado->cliente, 0, despues,
                                          guardado->codCli, guardado->codCli)
                || !Cobros_Registro::Borra(*db, {Ano, Nombre_Form, ID, Serie})
                || !Vales::Libera_Vales(*db, anosVales, Escribe_Enlace(Nombre_Form, ID, Serie, Ano))
                || !grabaDevuelveOrigenes(*db, esquemas, Nombre_Form, ID, Serie, Ano, despues, QVariant(), guardado->cliente,
                                          &devueltos, guardado->codCli)
                || !grabaPuntos(*db, *codigoPuntos, -grabaPuntosGuardados(Nombre_Form, *guardado), despues)
                || !Lotes::Borra_Avisos_Caducidad(*db, kGrabaEsquemaVentas, Lotes::Clave_Avisos(Nombre_Form, ID, Serie, Ano))
                || !Cierres::Depura_Documento(*db, Nombre_Form, guardado->fecha, std::nullopt)
                || !grabaBorraFilas(*db, t, ID, Serie))
                return grabaFallo(kMsgDocNoBorrado);
            if (const auto fallo = grabaDevuelveRecibo(*db, guardado->envio, {Nombre_Form, ID, Serie, Ano}, devueltos))
                return grabaFallo(*fallo);
            grabaRegistraBorrado(despues, Basico::Nombre_Base_Ano(Ano), Nombre_Form, ID, Serie);
        }
        if (!tx.commit())
            return grabaFallo(kMsgDocNoBorrado);
    }
    db.reset();
    despues.registra();
    r.ok = true;
    r.Numero = ID;
    r.Ano = Ano;
    return r;
}

} // namespace Universal
