#pragma once
// What the record's save (Cobros_Registro.cpp), its upgrade (Cobros_Actualizacion.cpp) and the
// start's take of an older till's changes (Cobros_Toma.cpp) share, with the sources an older till's
// deletion freed given back (Cobros_Origenes.cpp). Only those four include it.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "dialogs/Monedas.h"
#include "dialogs/Monedas_Fichero.h"
#include "foundation/globales.h"
#include "platform/database.h"
#include "platform/query.h"
#include "sales/Cobros_Registro.h"

namespace Cobros_Registro {

inline const QString kCobrosDia = QStringLiteral("yyyyMMdd");
// The start's notice of the upgrade and the take, kept until shown (Avisos_Pendientes).
inline const QString kCobrosAviso = QStringLiteral("Cobros_Aviso.txt");
inline const QString kCobrosClave = QStringLiteral("Ano = ? AND Tipo = ? AND Numero = ? AND Serie = ?");

QVariantList cobrosClave(const Clave& c);
bool cobrosIgual(const Clave& a, const Clave& b);
QString cobrosTipo(const QString& tipo);
// A sale's type, or a quote or a repair order: a sale passed into one waits there for the
// document that sells it, holding no money of its own.
QString cobrosTitularTipo(const QString& tipo);
// The record's tables a file lacks (an older record gets the later ones).
bool cobrosCreaTablas(platform::Database& db);
// A payment part's place in the sums: method, bank, collected.
QString cobrosLugar(const Ventas_Dia::Parte& p);

// An amount in both currencies, in cents of each, as the documents store them.
struct CobrosDos {
    qint64 uno = 0, dos = 0;
    bool cero() const { return uno == 0 && dos == 0; }
    CobrosDos operator-(const CobrosDos& o) const { return {uno - o.uno, dos - o.dos}; }
    CobrosDos operator-() const { return {-uno, -dos}; }
    CobrosDos& operator+=(const CobrosDos& o)
    {
        uno += o.uno;
        dos += o.dos;
        return *this;
    }
};

// An amount of the active currency in both, each rounded to its own decimals at today's factor,
// as a save stores a document's two totals.
CobrosDos cobrosDos(qint64 centimos);

// What a sale recorded so far: its payable and its parts by place, in the order first met.
struct CobrosSuma {
    qint64 venta = 0;
    qint64 venta2 = 0;
    std::vector<std::pair<QString, Ventas_Dia::Parte>> partes;
    QHash<QString, qint64> dos;   // each part's amount in currency 2, by place
    CobrosDos deVenta() const { return {venta, venta2}; }
    CobrosDos de(const QString& lugar) const
    {
        for (const auto& [l, q] : partes)
            if (l == lugar)
                return {q.Centimos, dos.value(lugar)};
        return {};
    }
    Ventas_Dia::Parte& parte(const Ventas_Dia::Parte& p)
    {
        const QString lugar = cobrosLugar(p);
        for (auto& [l, q] : partes)
            if (l == lugar)
                return q;
        Ventas_Dia::Parte nueva = p;
        nueva.Centimos = 0;
        return partes.emplace_back(lugar, nueva).second;
    }
};

bool cobrosSuma(platform::Database& db, const Clave& c, CobrosSuma& s);
// The document and every one passed into it, at any depth; into `destinos`, the place in the
// group of the one each was passed into (-1 for the document).
std::optional<std::vector<Clave>> cobrosGrupo(platform::Database& db, const Clave& d, std::vector<int>* destinos = nullptr);
std::optional<CobrosSuma> cobrosSumaGrupo(platform::Database& db, const Clave& d);

class CobrosEscribe {
public:
    CobrosEscribe(platform::Database& db, const QDate& dia, const Clave& doc, const QString& cliente, const QString& hora)
        : m_dia(dia.toString(kCobrosDia)), m_doc(doc), m_cliente(cliente), m_hora(hora)
    {
        m_q = db.prepare(QStringLiteral("INSERT INTO Cobros (Fecha, Hora, Ano, Tipo, Numero, Serie, Cliente, Forma, Banco, Clase, "
                                        "Cobrado, Efectivo, Vale, Centimos, Centimos2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                        "?)"));
    }
    bool venta(const CobrosDos& c)
    {
        return c.cero()
               || (m_q && m_q->exec({m_dia, m_hora, m_doc.Ano, m_doc.Tipo, m_doc.Numero, m_doc.Serie, m_cliente, QString(),
                                      QString(), 0, 0, 0, 0, c.uno, c.dos}));
    }
    bool parte(const Ventas_Dia::Parte& p, const CobrosDos& c)
    {
        return c.cero()
               || (m_q && m_q->exec({m_dia, m_hora, m_doc.Ano, m_doc.Tipo, m_doc.Numero, m_doc.Serie, m_cliente, p.Forma, p.Banco, 1,
                                      p.Cobrado ? 1 : 0, p.Efectivo ? 1 : 0, p.Vale ? 1 : 0, c.uno, c.dos}));
    }

private:
    std::unique_ptr<platform::Query> m_q;
    QString m_dia;
    Clave m_doc;
    QString m_cliente;
    QString m_hora;
};

QString cobrosHora(const QString& hora);
// What reading a stored document's change out of the cash moves, by closing line, from how the
// days read it before the record (Cobros_Actualizacion.cpp): nullopt when read alike by method;
// `pagos` are its parts read now.
std::optional<QHash<QString, qint64>> cobrosCambioPrevio(const std::vector<Ventas_Dia::Parte>& pagos, qint64 cambio);
bool cobrosTiene(platform::Database& db, const Clave& c);
// Whether the record holds rows of the document or a sale passed into it (read the error after).
bool cobrosConocido(platform::Database& db, const Clave& c);
// Whether the yearly file under `alias` has the header table of `tipo`.
bool cobrosTieneCabeceras(platform::Database& db, const QString& alias, const QString& tipo);

// The shop's currencies as its own settings file holds them, whatever the caller loaded: the
// stored documents' days were read in its active one.
struct CobrosMonedas {
    bool segunda = false;
    double cambio = 0;
    bool leidas = false;   // the settings file read
    // An amount of the active currency in both at the file's factor (for what no document's
    // two totals tell).
    CobrosDos alCambio(qint64 centimos) const
    {
        if (centimos == 0)
            return {};
        const auto [uno, dos] = Monedas::Importes_Dos_Monedas(double(centimos) / 100.0, !segunda, cambio);
        return {segunda ? std::llround(uno * 100.0) : centimos, segunda ? centimos : std::llround(dos * 100.0)};
    }
};

CobrosMonedas cobrosMonedasTienda();

// The active currency the stored documents are read in, and its factor, while the guard lives.
class CobrosMonedaLeida {
public:
    explicit CobrosMonedaLeida(const CobrosMonedas& m)
        : m_antes(Basico::Moneda_Activa), m_cambioAntes(Basico::Cambio_Monedas)
    {
        Basico::Moneda_Activa = m.segunda ? QStringLiteral("2") : QStringLiteral("1");
        if (m.leidas)
            Basico::Cambio_Monedas = m.cambio;
    }
    ~CobrosMonedaLeida()
    {
        Basico::Moneda_Activa = m_antes;
        Basico::Cambio_Monedas = m_cambioAntes;
    }
    CobrosMonedaLeida(const CobrosMonedaLeida&) = delete;
    CobrosMonedaLeida& operator=(const CobrosMonedaLeida&) = delete;

private:
    QString m_antes;
    double m_cambioAntes = 0;
};

// The yearly file under `alias` made to note the sale documents any program writes (what is
// there already stays).
bool cobrosVigila(platform::Database& db, const QString& alias);

// A stored sale document as read to take it.
struct CobrosGuardado {
    Clave doc;
    QDate fecha;
    QString cliente, hora, pago, envio;
    QString codCli;          // the customer's code beside its name (cobrosGuardado only)
    std::vector<std::pair<QString, double>> huecos;
    double pagable = 0;      // of the active currency
    qint64 pagableUno = 0;   // of the first currency, as the record's column Centimos
};

// The stored document `doc` (of any yearly file), if it is there.
std::optional<CobrosGuardado> cobrosGuardado(platform::Database& db, const Clave& doc);
// Whether stored document `destino` holds the lines of `origen` (Universal::Lleva_Lineas_Origen),
// both in the yearly files attached.
bool cobrosLlevaOrigen(platform::Database& db, const Clave& origen, const Clave& destino);

// What the sales of `docs` (each with those passed into it) left owed, in cents of the active
// currency; nullopt when the record could not be read.
std::optional<qint64> cobrosDebidoDe(platform::Database& db, const std::vector<Clave>& docs);
// What the sales passed into `d` at any depth (`propio`: and `d`) that the record holds nothing of
// left owed: each one made of none and stored not collected (a delivery note the days left out)
// owes its payable.
std::optional<qint64> cobrosDebidoSinRegistro(platform::Database& db, const Clave& d, bool propio = false);
// Whether stored document `g` is a delivery note or an invoice a version before made of tickets
// and delivery notes (`origenes`, the sales passed into it) by its "Pasar a" or its grouping:
// stored collected or not with no slot but what they left owed (`debido`, as cobrosDebidoDe reads
// it), or with every slot empty (as the version before the record stored it). Its payment is
// theirs: what they took and left owed; what its payable adds follows its own payment.
bool cobrosNotaDeTickets(const CobrosGuardado& g, const std::vector<Clave>& origenes, qint64 debido);
// Whether stored document `g`, a delivery note or an invoice made of tickets and delivery notes,
// holds in its slots what theirs hold, method by method (as the version before stored a pass or a
// grouping of paid ones): its payment is theirs too.
bool cobrosCopiaHuecos(platform::Database& db, const CobrosGuardado& g, const std::vector<Clave>& origenes);
// Such a document with every slot empty gets what its sources left owed (`debido`) in a slot, as a
// pass here stores it, and, stored not collected, what they took by method before it (collected
// then, "Mixto" of more than one), so that what reads the stored document (the balance, the
// document made of it) reads their payment; false when it could not be written.
bool cobrosLlenaNotaDeTickets(platform::Database& db, const CobrosGuardado& g, const std::vector<Clave>& origenes, qint64 debido);

// What the customer's stored balance never held of stored document `g` (Clientes::kColumna_Fuera):
// its mark when it has one, else what the version before left out as it is stored
// (Clientes::Fuera_Del_Saldo). nullopt when unread.
std::optional<double> cobrosFuera(platform::Database& db, const CobrosGuardado& g);
// Stored document `g`, as a program that knows nothing of that mark left it, marked with what
// it left out of the stored balance (`siNoMarcado`: only when it has no mark yet).
bool cobrosMarcaFuera(platform::Database& db, const CobrosGuardado& g, bool siNoMarcado);
// The same for every sale document of the yearly file of `ano` that has no mark yet.
bool cobrosMarcaFueraAno(platform::Database& db, int ano);
// The version before freed, on deleting a document made of others, every source whose link (stored
// without a year) named that number in its year or the year before: the other year's document of
// the number then holds sources no link names. Each document of the years `anos` stored with
// stock sign 0 (a ticket, delivery note or invoice a pass or a grouping made) that no link names
// (`desconocidos`: and the record does not know) gets its sources back: of those of its customer
// that name none, of the types it is made of, dated on or before it, in its year or the year before,
// the one set whose lines are its lines as that version's pass (one source, its lines) or grouping
// (each source under its heading, in its order) copies them, linked as a save here links them
// (naming its year); none or more than one: left as stored. Into `devueltos`, those linked.
// False when it could not be read or written.
bool cobrosDevuelveOrigenes(platform::Database& db, const QList<int>& anos, bool desconocidos, std::vector<Clave>* devueltos = nullptr);

} // namespace Cobros_Registro
