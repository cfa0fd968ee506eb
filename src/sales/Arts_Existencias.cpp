#include "sales/Arts_Existencias.h"

#include <optional>

#include "foundation/base_ventas.h"
#include "foundation/online.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Graba.h"
#include "masters/CArts.h"
#include "platform/clock.h"
#include "platform/query.h"

namespace Arts {

namespace {

// A stock change on the first article by code, else the first by reference, one statement for
// the lookup and the write; a partitioned article holds no stock. It gives the changed row's own
// code, whatever it was found by.
const char* const kVariaExistencias =
    "UPDATE Arts SET Existencias = COALESCE(Existencias, 0) + ?1, F_Stock = ?2 WHERE rowid = "
    "COALESCE((SELECT rowid FROM Arts WHERE CBarras = ?3 ORDER BY rowid LIMIT 1), "
    "(SELECT rowid FROM Arts WHERE Referencia = ?3 ORDER BY rowid LIMIT 1)) "
    "AND COALESCE(EsCompuesto, 0) <> 2 RETURNING COALESCE(CBarras, '')";
// The same in the second catalogue, which keeps no time stamp and no composites (?2 unused).
const char* const kVariaExistenciasExt =
    "UPDATE ArtsExt SET Existencias = COALESCE(Existencias, 0) + ?1 WHERE rowid = "
    "COALESCE((SELECT rowid FROM ArtsExt WHERE CBarras = ?3 ORDER BY rowid LIMIT 1), "
    "(SELECT rowid FROM ArtsExt WHERE Referencia = ?3 ORDER BY rowid LIMIT 1)) "
    "RETURNING COALESCE(CBarras, '')";

// What the stock changes of one save share, taken at the first change that needs it.
struct Comun {
    QString sello;                      // time of the change
    std::optional<bool> incrementos;    // whether change records are kept
};

// One stock change through the statement prepared from kVariaExistencias.
bool variaCon(platform::Query& q, const QString& codigo, double Variacion, Pendientes& despues, Comun& comun,
              Catalogo cat = Catalogo::Arts, bool* hallado = nullptr)
{
    if (Variacion_Nula(Variacion))
        return true;
    const double cantidad = Variacion;
    if (comun.sello.isEmpty())
        comun.sello = platform::Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    if (!q.bind({cantidad, comun.sello, codigo}))
        return false;
    QVariant cbarras;
    if (q.next())
        cbarras = q.value(0);
    else if (q.lastErrorKind() != platform::DbError::None)
        return false;
    q.reset();
    if (hallado)
        *hallado = cbarras.isValid();
    // Without change records there is nothing to keep per line.
    if (!cbarras.isValid() || cat != Catalogo::Arts)
        return true;
    if (!comun.incrementos)
        comun.incrementos = mdOnline::Incrementos_Activos();
    if (!*comun.incrementos)
        return true;
    despues.anade([cbarras = cbarras.toString(), cantidad] {
        mdOnline::Registra_Incremento_Online(Basico::kVentas, QStringLiteral("Arts"),
                                             mdOnline::Clave_Online(QStringLiteral("cbarras"), cbarras),
                                             QStringLiteral("Existencias"), Basico::Numero_SQL(cantidad));
    });
    return true;
}

} // namespace

bool Variacion_Nula(double Variacion)
{
    return std::abs(Variacion) <= 1e-05;
}

bool Varia_Existencias(platform::Database& db, const QString& codigo, double Variacion, Pendientes& despues,
                       Catalogo cat)
{
    if (Variacion_Nula(Variacion))
        return true;
    auto q = db.prepare(QString::fromLatin1(cat == Catalogo::Arts ? kVariaExistencias : kVariaExistenciasExt));
    Comun comun;
    return q && variaCon(*q, codigo, Variacion, despues, comun, cat);
}

void Varia_Existencias(const QString& codigo, double Variacion, Catalogo cat)
{
    if (Variacion_Nula(Variacion))
        return;
    auto db = Basico::abreVentas();
    if (!db)
        return;
    Pendientes despues;
    Unidad u(*db);
    if (u.ok() && Varia_Existencias(*db, codigo, Variacion, despues, cat) && u.commit())
        despues.registra();
}

bool Traspasa_Existencias(platform::Database& db, const QString& codigo, double Variacion, const QString& NForm,
                          qint64 Tienda)
{
    if (NForm != QLatin1String("TraspasoSal") && NForm != QLatin1String("TraspasoEnt"))
        return true;
    if (Variacion_Nula(Variacion))
        return true;
    if (CArts::DevuelveTipoCompuesto(db, codigo) == 2)
        return true;
    const double cantidad = -(Variacion);
    if (!db.execute(QStringLiteral("UPDATE Tiendas_Stock SET Existencias = COALESCE(Existencias, 0) + ? WHERE rowid = "
                                   "(SELECT rowid FROM Tiendas_Stock WHERE CBarras = ? AND codTienda = ? ORDER BY rowid "
                                   "LIMIT 1)"),
                    {cantidad, codigo, Tienda}))
        return false;
    if (db.rowsAffected() > 0)
        return true;
    return db.execute(QStringLiteral("INSERT INTO Tiendas_Stock (CBarras, codTienda, Existencias) VALUES (?, ?, ?)"),
                      {codigo, Tienda, cantidad});
}

void Traspasa_Existencias(const QString& codigo, double Variacion, const QString& NForm, qint64 Tienda)
{
    if ((NForm != QLatin1String("TraspasoSal") && NForm != QLatin1String("TraspasoEnt")) || Variacion_Nula(Variacion))
        return;
    auto db = Basico::abreVentas();
    if (!db)
        return;
    Unidad u(*db);
    if (u.ok() && Traspasa_Existencias(*db, codigo, Variacion, NForm, Tienda))
        u.commit();
}

void Variaciones::suma(const QString& codigo, double cantidad, std::optional<qint64> tienda, const Linea_Variacion* linea)
{
    for (auto it = m_porCodigo.constFind(codigo); it != m_porCodigo.cend() && it.key() == codigo; ++it) {
        auto& c = m_cambios[*it];
        if (c.tienda == tienda) {
            c.cantidad += cantidad;
            if (linea && (!c.linea || (linea->articulo && !c.linea->articulo)))
                c.linea = *linea;
            return;
        }
    }
    m_porCodigo.insert(codigo, m_cambios.size());
    m_cambios.push_back({codigo, tienda, cantidad, linea ? std::optional<Linea_Variacion>(*linea) : std::nullopt});
}

std::optional<bool> Hay_Articulo(platform::Database& db, const QString& codigo)
{
    const QVariant hay = db.scalar(QStringLiteral("SELECT 1 FROM Arts WHERE CBarras = ?1 OR Referencia = ?1 LIMIT 1"), {codigo});
    if (!hay.isValid())
        return db.lastErrorKind() == platform::DbError::None ? std::optional<bool>(false) : std::nullopt;
    return true;
}

namespace {

// Goods received: the units such a document brings in make an article missing from the file.
bool existenciasEntrada(const QString& NForm)
{
    return NForm == QLatin1String("TraspasoEnt") || NForm == QLatin1String("ACompra") || NForm == QLatin1String("Compras");
}

// The article goods received bring in, made from its line as the card makes one, with its units:
// a transfer's price is the article's sale price, a purchase's its cost (no sale price given).
bool existenciasAltaDeLinea(platform::Database& db, const QString& NForm, const QString& codigo, double unidades,
                            const Linea_Variacion& l, Pendientes& despues, QString* rechazo)
{
    Ficha ficha;
    ficha.codigo = codigo;
    ficha.concepto = l.concepto;
    ficha.actuales = Basico::Numero_SQL(unidades);
    // As typed in the card's boxes: a decimal comma.
    const auto caja = [](double x) { return QString::number(x, 'f', 4).replace(u'.', u','); };
    ficha.precios.ImpVenta = Basico::Numero_SQL(l.tasa);
    if (NForm == QLatin1String("TraspasoEnt")) {
        ficha.precios.Pon_Nivel(1, caja(l.precio), caja(l.precio * (1 + l.tasa / 100)));
    } else {
        ficha.precios.ImpCompra = ficha.precios.ImpVenta;
        ficha.precios.Cambia(Precios_Ficha::Caja::puc, caja(l.precio));
    }
    QString error;
    if (alta(db, ficha, despues, &error))
        return true;
    if (rechazo && !error.isEmpty())
        *rechazo = QStringLiteral("Línea %1: %2 No se ha guardado el documento.").arg(l.numero).arg(error);
    return false;
}

} // namespace

bool Variaciones::aplica(platform::Database& db, Pendientes& despues, const QString& NForm, QString* rechazo) const
{
    // One statement for all the changes of the save.
    std::unique_ptr<platform::Query> varia;
    Comun comun;
    const auto refusa = [&](const Cambio& c) {
        if (rechazo)
            *rechazo = kMsgArticuloInexistente.arg(c.linea->numero).arg(c.codigo);
        return false;
    };
    for (const auto& c : m_cambios) {
        if (Variacion_Nula(c.cantidad))
            continue;
        if (c.tienda) {
            // Never the other shop's side alone of a line of this save.
            if (c.linea) {
                const auto hay = Hay_Articulo(db, c.codigo);
                if (!hay)
                    return false;
                if (!*hay)
                    return refusa(c);
            }
            if (!Traspasa_Existencias(db, c.codigo, c.cantidad, NForm, *c.tienda))
                return false;
            continue;
        }
        if (!varia && !(varia = db.prepare(QString::fromLatin1(kVariaExistencias))))
            return false;
        bool hallado = false;
        if (!variaCon(*varia, c.codigo, c.cantidad, despues, comun, Catalogo::Arts, &hallado))
            return false;
        // Outside a transfer a line not taken as an article may name a code of no article (a free
        // line): no stock moves.
        const bool traspaso = NForm == QLatin1String("TraspasoSal") || NForm == QLatin1String("TraspasoEnt");
        if (hallado || !c.linea || !(traspaso || c.linea->articulo))
            continue;
        // No row changed: a partitioned article, or no article at all.
        const auto hay = Hay_Articulo(db, c.codigo);
        if (!hay)
            return false;
        if (*hay)
            continue;
        if (!existenciasEntrada(NForm) || c.cantidad < 0)
            return refusa(c);
        if (!existenciasAltaDeLinea(db, NForm, c.codigo, c.cantidad, *c.linea, despues, rechazo))
            return false;
    }
    return true;
}

} // namespace Arts
