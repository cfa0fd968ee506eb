#include "shops/Lotes.h"

#include <map>

#include "foundation/actualizacion.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Avisos_Caducidad.h"
#include "sales/Documento_Enviado.h"

namespace Lotes {

namespace {

constexpr double kLotesResto = 0.00001;

// The article's lines of a type in an open year file, highest number first; nullptr when the
// table cannot be read.
std::unique_ptr<platform::Query> lotesLineas(platform::Database& ano, const char* tipo, const QString& codigo,
                                             bool primera)
{
    auto q = ano.prepare(QStringLiteral("SELECT NSerie, Cantidad, Numero, Serie FROM Det%1 WHERE CBarras = ? "
                                        "ORDER BY Numero DESC%2")
                             .arg(QLatin1String(tipo), primera ? QStringLiteral(" LIMIT 1") : QString()));
    if (!q || !q->bind({codigo}))
        return nullptr;
    return q;
}

std::unique_ptr<platform::Database> lotesAbreAno(int ano)
{
    return platform::Database::open(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano)));
}

// A notice stored without its year, and the document it is found to belong to.
struct LotesAvisoSinAno {
    qint64 fila = 0;
    QString tipo;
    // The documents its key may name: (number, series); one when the row kept them apart.
    std::vector<std::pair<qint64, QString>> claves;
    QString codigo, lote;
    // What was found: the year, the key, and whether a line of its article and lot was there.
    int ano = 0;
    std::pair<qint64, QString> clave;
    bool conLinea = false;
};

// The (number, series) pairs a key text without separators may name after its type:
// "15A" is 15 of "A" or 1 of "5A".
std::vector<std::pair<qint64, QString>> lotesClavesDelTexto(const QString& resto)
{
    std::vector<std::pair<qint64, QString>> claves;
    for (qsizetype i = 1; i <= resto.size() && i <= 10 && resto.at(i - 1).isDigit(); ++i) {
        bool ok = false;
        const qint64 n = resto.left(i).toLongLong(&ok);
        if (ok)
            claves.emplace_back(n, resto.mid(i));
    }
    return claves;
}

// The notices stored before the year was kept: each takes the year (and number and series) of
// the purchase it names, the latest year holding a line of its article and lot, else the
// latest holding the document; a notice whose document is found nowhere takes 0, a year no
// document has. Years are read before the write; each row is written only while still without
// a year, so another till upgrading at once writes nothing twice.
void lotesAnosDeAvisos(Basico::Actualizacion& ventas)
{
    platform::Database* db = ventas.db();
    if (!db)
        return;
    std::vector<LotesAvisoSinAno> avisos;
    {
        auto q = db->prepare(QStringLiteral("SELECT a.rowid, a.Documento, a.Numero, a.Serie, a.Lote, "
                                            "(SELECT CBarras FROM Arts WHERE cint = a.IDProd ORDER BY rowid LIMIT 1) "
                                            "FROM Avisa_Caducidades a WHERE a.Ano IS NULL ORDER BY a.rowid"));
        if (!q || !q->bind({})) {
            ventas.falla();
            return;
        }
        while (q->next()) {
            LotesAvisoSinAno a;
            a.fila = q->value(0).toLongLong();
            const QString documento = q->value(1).toString();
            for (const char* tipo : {"ACompra", "Compras"})
                if (documento.startsWith(QLatin1String(tipo)))
                    a.tipo = QLatin1String(tipo);
            if (q->isNull(2))
                a.claves = lotesClavesDelTexto(documento.mid(a.tipo.size()));
            else
                a.claves.emplace_back(q->value(2).toLongLong(), q->isNull(3) ? QString() : q->text(3));
            a.lote = q->isNull(4) ? QString() : q->text(4);
            a.codigo = q->isNull(5) ? QString() : q->text(5);
            avisos.push_back(std::move(a));
        }
    }
    if (avisos.empty())
        return;
    for (const int y : Basico::Anos_Con_Base(1, 9999)) {
        Basico::Cede();
        auto ano = lotesAbreAno(y);
        if (!ano)
            continue;
        for (const char* tipo : {"ACompra", "Compras"}) {
            auto cabecera = ano->prepare(QStringLiteral("SELECT 1 FROM Gral%1 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1")
                                             .arg(QLatin1String(tipo)));
            auto linea = ano->prepare(QStringLiteral("SELECT 1 FROM Det%1 WHERE Numero = ? AND COALESCE(Serie, '') = ? "
                                                     "AND CBarras = ? AND NSerie = ? LIMIT 1")
                                          .arg(QLatin1String(tipo)));
            if (!cabecera || !linea)
                continue;
            for (LotesAvisoSinAno& a : avisos) {
                if (a.tipo != QLatin1String(tipo))
                    continue;
                for (const auto& clave : a.claves) {
                    if (!cabecera->bind({clave.first, clave.second}) || !cabecera->next())
                        continue;
                    const bool conLinea = linea->bind({clave.first, clave.second, a.codigo, a.lote}) && linea->next();
                    // Years come in increasing order: a later one of the same standing wins.
                    if (conLinea || !a.conLinea) {
                        a.ano = y;
                        a.clave = clave;
                        a.conLinea = conLinea;
                    }
                }
            }
        }
    }
    ventas.escritura([&] {
        for (const LotesAvisoSinAno& a : avisos) {
            const bool ok = a.ano > 0 ? ventas.ejecuta(QStringLiteral("UPDATE Avisa_Caducidades SET Numero = ?, Serie = ?, Ano = ? "
                                                                      "WHERE rowid = ? AND Ano IS NULL"),
                                                       {a.clave.first, a.clave.second, a.ano, a.fila})
                                      : ventas.ejecuta(QStringLiteral("UPDATE Avisa_Caducidades SET Ano = 0 "
                                                                      "WHERE rowid = ? AND Ano IS NULL"),
                                                       {a.fila});
            if (!ok)
                return;
        }
    });
}

} // namespace

void Actualiza_Avisos_Caducidad()
{
    Basico::Actualizacion ventas(QStringLiteral("Ventas.mdb"));
    const Esquema::Tablas& v = Esquema::Ventas_Actual();
    ventas.crea(v, QStringLiteral("Avisa_Caducidades"));
    // The document's number, series and year apart from its key text.
    ventas.anade(v, QStringLiteral("Avisa_Caducidades"), QStringLiteral("Numero"));
    ventas.anade(v, QStringLiteral("Avisa_Caducidades"), QStringLiteral("Serie"));
    ventas.anade(v, QStringLiteral("Avisa_Caducidades"), QStringLiteral("Ano"));
    ventas.R();
    lotesAnosDeAvisos(ventas);
    // A notice is never below 0: what returns took off a lot is kept apart (rows below 0 an
    // earlier version wrote move there, under their document).
    ventas.crea(v, QStringLiteral("Avisa_Devoluciones"));
    ventas.R();
    platform::Database* db = ventas.db();
    const QVariant negativas =
        db ? db->scalar(QStringLiteral("SELECT COUNT(*) FROM Avisa_Caducidades WHERE Uds < 0")) : QVariant();
    if (negativas.isValid() && negativas.toLongLong() > 0)
        ventas.escritura([&] {
            if (ventas.ejecuta(QStringLiteral("INSERT INTO Avisa_Devoluciones (Lote, Uds, IDProd, Documento, Numero, Serie, Ano) "
                                              "SELECT Lote, -Uds, IDProd, Documento, Numero, Serie, Ano FROM Avisa_Caducidades "
                                              "WHERE Uds < 0 ORDER BY rowid")))
                ventas.ejecuta(QStringLiteral("DELETE FROM Avisa_Caducidades WHERE Uds < 0"));
        });
}

int Devuelve_Tipo_Lote(const QString& codigo)
{
    auto db = Basico::abreVentas();
    return db ? Devuelve_Tipo_Lote(*db, QStringLiteral("main"), codigo) : 0;
}

QString Titulo_Lote(int tipo)
{
    switch (tipo) {
    case 1:
        return QStringLiteral("N.Serie");
    case 2:
        return QStringLiteral("Lote");
    case 3:
        return QStringLiteral("F.Caduc.");
    case 4:
        return QStringLiteral("Lote/F.Caduc.");
    default:
        return QString();
    }
}

std::vector<Fila_Stock> Unidades_En_Stock(const QString& codigo, double Uds)
{
    struct Compra {
        QString lote, cantidad;
        double valor = 0;
    };
    // Every purchase line of the article, newest first as the rows are made.
    std::vector<Compra> compras;
    const QList<int> anos = Basico::Anos_Con_Base(1, platform::Clock::today().year());
    if (Uds > kLotesResto)
        for (auto a = anos.rbegin(); a != anos.rend(); ++a) {
            auto db = lotesAbreAno(*a);
            if (!db)
                continue;
            for (const char* tipo : {"ACompra", "Compras"}) {
                auto q = lotesLineas(*db, tipo, codigo, false);
                if (!q)
                    continue;
                const bool albaran = qstrcmp(tipo, "ACompra") == 0;
                while (q->next()) {
                    // A note passed into an invoice: the invoice carries the same units.
                    if (albaran) {
                        const QVariant envio =
                            db->scalar(QStringLiteral("SELECT Envio FROM GralACompra WHERE Numero = ? AND Serie = ?"),
                                       {q->value(2), q->value(3)});
                        if (envio.isValid() && !envio.isNull()
                            && Universal::Lee_Enlace(envio.toString()).Pasado_A({QStringLiteral("Compras")}))
                            continue;
                    }
                    const QString cantidad = q->value(1).toString();
                    compras.push_back({q->value(0).toString(), cantidad, platform::textValue(cantidad)});
                }
            }
        }
    // Units returned (lines below 0: credit notes, returns to the supplier) come off the lines
    // of their lot, newest first.
    std::map<QString, double> devueltas;
    for (const Compra& c : compras)
        if (c.valor < 0)
            devueltas[c.lote] -= c.valor;
    std::vector<Fila_Stock> filas;
    double resto = Uds;
    for (Compra c : compras) {
        if (resto <= kLotesResto)
            break;
        if (!(c.valor > 0))
            continue;
        double& devuelto = devueltas[c.lote];
        if (devuelto > kLotesResto) {
            const double quitadas = std::min(c.valor, devuelto);
            devuelto -= quitadas;
            c.valor -= quitadas;
            c.cantidad = Basico::Numero_SQL(c.valor);
            if (c.valor <= kLotesResto)
                continue;
        }
        if (c.valor >= resto) {
            filas.push_back({c.lote, Basico::Numero_SQL(resto)});
            resto = 0;
        } else {
            filas.push_back({c.lote, c.cantidad});
            resto -= c.valor;
        }
    }
    if (resto >= kLotesResto)
        filas.push_back({QStringLiteral("?"), Basico::Numero_SQL(resto)});
    return filas;
}

std::vector<Fila_Venta> Historial_Ventas(const QString& codigo, int Desde, int Hasta)
{
    static const struct {
        const char* tipo;
        const char* palabra;
    } tipos[] = {{"Ticket", "Ticket "}, {"Alb", "Alb. "}, {"Fact", "Fact. "}};
    std::vector<Fila_Venta> filas;
    for (int a = Hasta; a >= Desde; --a) {
        if (!platform::fileExists(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(a))))
            continue;
        auto db = lotesAbreAno(a);
        if (!db)
            continue;
        for (const auto& t : tipos) {
            auto q = lotesLineas(*db, t.tipo, codigo, true);
            if (!q || !q->next())
                continue;
            const QString tipo = QLatin1String(t.tipo);
            const qint32 numero = qint32(q->value(2).toLongLong());
            const QString serie = q->value(3).toString();
            if (Universal::Enviado(*db, numero, serie, tipo))
                continue;
            const QDate fecha = Universal::Devuelve_Fecha(*db, tipo, numero, serie);
            filas.push_back({q->value(0).toString(),
                             QLatin1String(t.palabra) + u' ' + QString::number(numero) + u' ' + serie + QStringLiteral(" / ")
                                 + u' ' + fecha.toString(QStringLiteral("dd/MM/yyyy")),
                             q->value(1).toString()});
        }
    }
    return filas;
}

} // namespace Lotes
