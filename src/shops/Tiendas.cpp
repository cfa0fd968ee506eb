#include "shops/Tiendas.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/actualizacion.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "masters/Fichas_Cambios.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/query.h"
#include "sales/Tienda_Traspaso.h"

namespace Tiendas {

void Actualiza_MultiTienda()
{
    using Basico::Actualizacion;
    {
        Actualizacion ventas(QStringLiteral("Ventas.mdb"));
        const Esquema::Tablas& v = Esquema::Ventas_Actual();
        ventas.crea(v, QStringLiteral("Tiendas"));
        ventas.crea(v, QStringLiteral("Tiendas_Stock"));
        ventas.R();
        ventas.escritura([&] {
            if (ventas.anade(v, QStringLiteral("Tiendas"), QStringLiteral("TiendaAct")))
                ventas.ejecuta(QStringLiteral("UPDATE Tiendas SET TiendaAct=0"));
        });
    }
    static const char* const tablas[] = {"GralTraspasoSal", "GralTraspasoEnt", "DetTraspasoSal",
                                         "DetTraspasoEnt", "ObraTraspasoSal", "ObraTraspasoEnt"};
    const int ano = platform::Clock::today().year();
    for (int a : Basico::Anos_Con_Base(ano - 20, ano + 20)) {
        Actualizacion base(Basico::Nombre_Base_Ano(a));
        for (const char* tabla : tablas)
            base.crea(Esquema::Ano_Actual(), QString::fromLatin1(tabla));
        Basico::Cede();
    }
}

int Numero_Tiendas(platform::Database& db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT COUNT(Codigo) AS numT FROM Tiendas"));
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

int Numero_Tiendas()
{
    auto db = Basico::abreVentas();
    return db ? Numero_Tiendas(*db) : 0;
}

QString Texto_Codigo(qint32 codigo)
{
    const QString cifras = QString::number(qAbs(qint64(codigo))).rightJustified(2, u'0');
    return codigo < 0 ? u'-' + cifras : cifras;
}

std::optional<qint32> Valor_Codigo(const QString& codigo)
{
    const auto v = Basico::Lee_Numero_Tecleado(codigo);
    // A fraction would be stored rounded and meet another shop's code.
    if (!v || *v != std::floor(*v) || qAbs(*v) > 2147483647.0)
        return std::nullopt;
    return qint32(*v);
}

std::optional<Lista> Lee_Tiendas(platform::Database& db)
{
    auto q = db.prepare(QStringLiteral("SELECT Codigo, Nombre, TiendaAct FROM Tiendas ORDER BY Codigo"));
    if (!q)
        return std::nullopt;
    Lista l;
    while (q->next()) {
        const qint32 codigo = qint32(q->value(0).toLongLong());
        if (codigo > l.Codigo_Mayor)
            l.Codigo_Mayor = codigo;
        const QString nombre = q->value(1).toString();
        l.Tiendas.push_back({Texto_Codigo(codigo), nombre});
        if (q->value(2).toInt() == 1)
            l.Actual = nombre;
    }
    if (q->lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return l;
}

std::optional<Lista> Lee_Tiendas()
{
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    return Lee_Tiendas(*db);
}

QString Comprueba_Tienda(const std::vector<Tienda>& filas, int editada, const QString& codigo, const QString& nombre)
{
    const auto valor = Valor_Codigo(codigo);
    if (!valor)
        return kMsgCodigoNoValido;
    for (int i = 0; i < int(filas.size()); ++i)
        if (i != editada && Valor_Codigo(filas[i].Codigo) == valor)
            return kMsgCodigoEnUso;
    const QString mayusculas = nombre.toUpper();
    for (int i = 0; i < int(filas.size()); ++i)
        if (i != editada && filas[i].Nombre.toUpper() == mayusculas)
            return kMsgCodigoEnUso;
    return QString();
}

namespace {

const char* const kTiendasCabecerasTraspaso[] = {"GralTraspasoSal", "GralTraspasoEnt"};
const QString kTiendasAliasAno = QStringLiteral("tiendas_ano");
// Yearly files a save joins to carry its transfers ("Ventas.mdb" takes the tenth place).
constexpr int kTiendasAnosUnidos = 9;

// What keeps a removed shop in use, by code: its stock rows and the transfers naming it per year.
struct TiendasUso {
    int articulos = 0;
    std::map<int, int> traspasos;   // year: how many
};

// In the yearly file attached as kTiendasAliasAno: transfers stored by name only get the code of
// the shop of that name, then those naming a code of `quitadas` are counted.
bool tiendasMiraAno(platform::Database& db, int ano, const std::map<qint64, QString>& guardadas,
                    std::map<qint64, TiendasUso>& quitadas)
{
    for (const char* cabecera : kTiendasCabecerasTraspaso) {
        const QString tabla = QString::fromLatin1(cabecera);
        const QVariant hay = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type = 'table' AND name = ?").arg(kTiendasAliasAno), {tabla});
        if (!hay.isValid())
            return false;
        if (hay.toInt() == 0)
            continue;
        {
            platform::Transaction t(db);
            if (!t.ok() || !Tienda_Traspaso::Asegura_Columna(db, kTiendasAliasAno, tabla))
                return false;
            for (const auto& [codigo, nombre] : guardadas)
                if (!db.execute(QStringLiteral("UPDATE %1.%2 SET %3 = ? WHERE %3 IS NULL AND Cliente = ?")
                                    .arg(kTiendasAliasAno, tabla, Tienda_Traspaso::kColumna),
                                {codigo, nombre}))
                    return false;
            if (!t.commit())
                return false;
        }
        for (auto& [codigo, uso] : quitadas) {
            const QVariant n = db.scalar(
                QStringLiteral("SELECT COUNT(*) FROM %1.%2 WHERE %3 = ?").arg(kTiendasAliasAno, tabla, Tienda_Traspaso::kColumna),
                {codigo});
            if (!n.isValid())
                return false;
            if (n.toInt() > 0)
                uso.traspasos[ano] += n.toInt();
        }
    }
    return true;
}

// The refusal of the removed shops in use; "" when none is.
QString tiendasTextoUso(const std::map<qint64, QString>& guardadas, const std::map<qint64, TiendasUso>& quitadas)
{
    QStringList lineas;
    for (const auto& [codigo, uso] : quitadas) {
        QStringList partes;
        if (uso.articulos > 0)
            partes << (uso.articulos == 1 ? QStringLiteral("tiene existencias de 1 artículo")
                                          : QStringLiteral("tiene existencias de %1 artículos").arg(uso.articulos));
        if (!uso.traspasos.empty()) {
            int total = 0;
            QStringList anos;
            for (const auto& [ano, n] : uso.traspasos) {
                total += n;
                anos << QStringLiteral("%1 de %2").arg(n).arg(ano);
            }
            partes << (total == 1 ? QStringLiteral("la nombra 1 traspaso (%1)").arg(anos.join(QStringLiteral(", ")))
                                  : QStringLiteral("la nombran %1 traspasos (%2)").arg(total).arg(anos.join(QStringLiteral(", "))));
        }
        if (!partes.isEmpty())
            lineas << kMsgTiendaEnUso.arg(guardadas.at(codigo), partes.join(QStringLiteral(" y ")));
    }
    return lineas.join(QStringLiteral("\r\n"));
}

// A shop's code as the list keys it ("05"); the text itself when it is no code.
QString tiendasClave(const QString& codigo)
{
    const auto valor = Valor_Codigo(codigo);
    return valor ? Texto_Codigo(*valor) : codigo;
}

std::vector<Fichas::Fila> tiendasFilas(const std::vector<Tienda>& tiendas)
{
    std::vector<Fichas::Fila> filas;
    for (const Tienda& t : tiendas)
        filas.push_back({tiendasClave(t.Codigo), {t.Nombre}});
    return filas;
}

// Whether the transfers of the yearly file attached as `alias` hold a shop of `nombres` (by code)
// under another name; nullopt when unreadable.
std::optional<bool> tiendasPorLlevar(platform::Database& db, const QString& alias, const std::map<qint64, QString>& nombres)
{
    for (const char* cabecera : kTiendasCabecerasTraspaso) {
        const QString tabla = QString::fromLatin1(cabecera);
        const auto columna = db.tableHasColumn(tabla, Tienda_Traspaso::kColumna, alias);
        if (!columna)
            return std::nullopt;
        if (!*columna)
            continue;
        for (const auto& [codigo, nombre] : nombres) {
            const QVariant hay = db.scalar(QStringLiteral("SELECT 1 FROM %1.%2 WHERE %3 = ? AND Cliente IS NOT ? LIMIT 1")
                                               .arg(alias, tabla, Tienda_Traspaso::kColumna),
                                           {codigo, nombre});
            if (db.lastErrorKind() != platform::DbError::None)
                return std::nullopt;
            if (hay.isValid())
                return true;
        }
    }
    return false;
}

// The transfers of the yearly file attached as `alias` take the name their shop has now (by
// code), for the shops of `renombradas`; those that bear it already are left alone.
bool tiendasLlevaNombres(platform::Database& db, const QString& alias, const std::map<qint64, QString>& renombradas)
{
    for (const char* cabecera : kTiendasCabecerasTraspaso) {
        const QString tabla = QString::fromLatin1(cabecera);
        const auto columna = db.tableHasColumn(tabla, Tienda_Traspaso::kColumna, alias);
        if (!columna)
            return false;
        if (!*columna)
            continue;
        for (const auto& [codigo, nombre] : renombradas)
            if (!db.execute(QStringLiteral("UPDATE %1.%2 SET Cliente = ? WHERE %3 = ? AND Cliente IS NOT ?")
                                .arg(alias, tabla, Tienda_Traspaso::kColumna),
                            {nombre, codigo, nombre}))
                return false;
    }
    return true;
}

// The list written and the transfers of the yearly files joined as `unidos` carried, in one unit
// of work.
bool tiendasGrabaUnidos(platform::Database& db, const std::optional<std::vector<Tienda>>& leidas, const std::vector<Tienda>& filas,
                        const QString& actual, QString* aviso, const std::map<qint64, QString>& guardadas,
                        std::map<qint64, TiendasUso>& quitadas, const std::vector<QString>& unidos);

} // namespace

std::function<void(int)>& Pausa_Grabacion()
{
    static std::function<void(int)> pausa;
    return pausa;
}

bool Graba_Tiendas(platform::Database& db, const std::vector<Tienda>& filas, const QString& actual, QString* aviso)
{
    return Graba_Tiendas(db, std::nullopt, filas, actual, aviso);
}

bool Graba_Tiendas(platform::Database& db, const std::optional<std::vector<Tienda>>& leidas, const std::vector<Tienda>& filas,
                   const QString& actual, QString* aviso)
{
    // The list stored, and the codes no row keeps.
    std::map<qint64, QString> guardadas;
    {
        auto q = db.prepare(QStringLiteral("SELECT Codigo, Nombre FROM Tiendas WHERE Codigo IS NOT NULL"));
        if (!q)
            return false;
        while (q->next())
            guardadas.emplace(q->value(0).toLongLong(), q->value(1).toString());
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
    }
    std::map<qint64, TiendasUso> quitadas;
    // (a window that read the list removes only shops it read)
    for (const auto& [codigo, nombre] : guardadas)
        if (std::none_of(filas.begin(), filas.end(), [c = codigo](const Tienda& f) { return Valor_Codigo(f.Codigo) == c; })
            && (!leidas
                || std::any_of(leidas->begin(), leidas->end(), [c = codigo](const Tienda& f) { return Valor_Codigo(f.Codigo) == c; })))
            quitadas[codigo];
    // The name each shop's transfers are to bear: the list's, else the stored one.
    std::map<qint64, QString> previstas = guardadas;
    for (const Tienda& f : filas)
        if (const auto codigo = Valor_Codigo(f.Codigo))
            previstas[*codigo] = f.Nombre;
    // The transfers of every yearly file, stored by name only, follow their shop by code; the
    // files whose transfers are to take another name join this connection, so that the list and
    // their names are written in one unit of work.
    std::vector<QString> unidos;
    const auto suelta = [&db, &unidos] {
        for (const QString& a : unidos)
            db.detach(a);
        unidos.clear();
    };
    const int hoy = platform::Clock::today().year();
    for (int ano : Basico::Anos_Con_Base(hoy - 100, hoy + 100)) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
        if (!db.attach(ruta, kTiendasAliasAno)) {
            suelta();
            return false;
        }
        const bool mirado = tiendasMiraAno(db, ano, guardadas, quitadas);
        const auto llevar = mirado ? tiendasPorLlevar(db, kTiendasAliasAno, previstas) : std::nullopt;
        if (!db.detach(kTiendasAliasAno) || !mirado || !llevar) {
            suelta();
            return false;
        }
        if (!*llevar)
            continue;
        if (int(unidos.size()) >= kTiendasAnosUnidos) {
            suelta();
            if (aviso)
                *aviso = kMsgTraspasosAnos.arg(kTiendasAnosUnidos);
            return false;
        }
        const QString alias = QStringLiteral("tiendas_%1").arg(ano);
        if (!db.attach(ruta, alias)) {
            suelta();
            return false;
        }
        unidos.push_back(alias);
    }
    const bool hecho = tiendasGrabaUnidos(db, leidas, filas, actual, aviso, guardadas, quitadas, unidos);
    suelta();
    return hecho;
}

namespace {

bool tiendasGrabaUnidos(platform::Database& db, const std::optional<std::vector<Tienda>>& leidas, const std::vector<Tienda>& filas,
                        const QString& actual, QString* aviso, const std::map<qint64, QString>& guardadas,
                        std::map<qint64, TiendasUso>& quitadas, const std::vector<QString>& unidos)
{
    std::vector<Tienda> escritas = filas;
    std::map<qint64, QString> renombradas;
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    // The list as stored now: a window that read it writes only what its user changed, and never
    // brings back a shop another till removed.
    std::optional<Lista> ahora = Lee_Tiendas(db);
    if (!ahora)
        return false;
    if (leidas) {
        const Fichas::Mezcla m = Fichas::Mezcla_Filas(tiendasFilas(*leidas), tiendasFilas(filas), tiendasFilas(ahora->Tiendas),
                                                      {QStringLiteral("Nombre")}, QStringLiteral("%1 de la tienda %2"),
                                                      QStringLiteral("Tienda %1"));
        if (m.rechazo) {
            if (aviso)
                *aviso = *m.rechazo;
            return false;
        }
        escritas.clear();
        for (const Fichas::Fila& f : m.filas)
            escritas.push_back({f.clave, f.valores.value(0).toString()});
    }
    // Every shop of the list: transfers an older version left under an old name are found by code
    // and carried too.
    for (const Tienda& f : escritas)
        if (const auto codigo = Valor_Codigo(f.Codigo))
            renombradas[*codigo] = f.Nombre;
    for (auto& [codigo, uso] : quitadas) {
        const QVariant n = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM Tiendas_Stock WHERE codTienda = ? AND abs(COALESCE(Existencias, 0)) > 0.00001"),
            {codigo});
        if (!n.isValid())
            return false;
        uso.articulos = n.toInt();
    }
    if (const QString uso = tiendasTextoUso(guardadas, quitadas); !uso.isEmpty()) {
        if (aviso)
            *aviso = uso;
        return false;
    }
    if (!db.execute(QStringLiteral("DELETE FROM Tiendas")))
        return false;
    auto ins = db.prepare(QStringLiteral("INSERT INTO Tiendas (Codigo, Nombre, TiendaAct) VALUES (?, ?, ?)"));
    if (!ins)
        return false;
    for (const Tienda& f : escritas) {
        const auto codigo = Valor_Codigo(f.Codigo);
        if (!codigo || !ins->exec({*codigo, f.Nombre, f.Nombre == actual ? 1 : 0}))
            return false;
    }
    ins.reset();
    int paso = 0;
    const auto pausa = [&paso] {
        if (Pausa_Grabacion())
            Pausa_Grabacion()(++paso);
    };
    pausa();
    // The transfers take the name their shop has now, in the same unit of work.
    for (const QString& a : unidos) {
        if (!tiendasLlevaNombres(db, a, renombradas)) {
            if (aviso)
                *aviso = kMsgTraspasosSinNombre;
            return false;
        }
        pausa();
    }
    return t.commit();
}

} // namespace

bool Graba_Tiendas(const std::vector<Tienda>& filas, const QString& actual, QString* aviso)
{
    auto db = Basico::abreVentas();
    return db && Graba_Tiendas(*db, filas, actual, aviso);
}

bool Graba_Tiendas(const std::optional<std::vector<Tienda>>& leidas, const std::vector<Tienda>& filas, const QString& actual,
                   QString* aviso)
{
    auto db = Basico::abreVentas();
    return db && Graba_Tiendas(*db, leidas, filas, actual, aviso);
}

} // namespace Tiendas
