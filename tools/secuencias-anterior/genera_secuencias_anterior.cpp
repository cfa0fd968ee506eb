// A shop worked by the program of the version before the record of money taken (commit fb61f2d)
// by seeded operations over what its windows offer, each through that version's own saves on a
// new shop's defaults: till sales paid every way (cash, card, both, with change, owed in whole or
// in part, with a voucher), desk invoices and delivery notes collected or owed, returns at the
// desk given as vouchers, "Pasar a" (a ticket into a quote, a repair order, a delivery note or an
// invoice; a delivery note into an invoice), groupings of tickets or notes into an invoice,
// deletions, re-dating, payments on account, across a year's end with the counters restarted.
// It writes the shop (datos/) and operaciones.txt: one operation a line, what the operator did
// (date and time, kind, customer, lines with units and prices in cents, what was handed over by
// method, the documents a pass or grouping took and the one it made), never a figure the program
// worked out. Built against a build of that version (see README.md); the arguments are the seed
// and the number of operations, VENDARO_TIENDA_SALIDA the folder written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>
#include <random>
#include <tuple>

#include "common/fixtures.h"
#include "dialogs/Monedas.h"
#include "documents/FactSer.h"
#include "documents/Graba_Documento.h"
#include "documents/Pasar.h"
#include "documents/Universal.h"
#include "escritorio_fixture.h"
#include "cash/Cierre.h"
#include "cash/Cierre2.h"
#include "cash/Entregas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/base_ventas.h"
#include "foundation/impuestos_serie.h"
#include "foundation/rutas.h"
#include "masters/Arts_Graba.h"
#include "masters/Clientes_datos.h"
#include "masters/FPago.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "pos/Tactil.h"
#include "pos/Tactil_Finaliza.h"
#include "sales/Cobro_Reglas.h"
#include "sales/Vales.h"
#include "shell/Actualiza.h"
#include "shell/Bienv.h"
#include "shell/CajaDia.h"

namespace {

const QString kClientes[] = {QStringLiteral("García López"), QStringLiteral("Martín Ruiz")};

// The days worked: a fortnight before the year's end, its last days and the new year's first.
const QDate kDias[] = {QDate(2025, 12, 15), QDate(2025, 12, 16), QDate(2025, 12, 22), QDate(2025, 12, 29),
                       QDate(2025, 12, 30), QDate(2026, 1, 2),   QDate(2026, 1, 3)};

QString euros(qint64 c)
{
    return Basico::Importe_SQL(double(c) / 100);
}

// A document as the generator keeps it to choose the next operation (no money of it).
struct Doc {
    QString tipo;
    qint32 numero = 0;
    int ano = 0;
    QDate fecha;
    int cliente = 0;
    bool pasado = false;      // passed on or grouped into another
    bool borrado = false;
    bool hecho = false;       // made from others (a pass or a grouping)
    bool devolucion = false;  // a return given as a voucher
    bool conVale = false;     // a sale that took a voucher
    qint64 total = 0;         // > 0 for a sale
    QString clave() const { return QStringLiteral("%1/%2/%3").arg(tipo).arg(ano).arg(numero); }
};

struct Vale {
    Vales::Vale_Grabado v;
    qint64 importe = 0;
};

class Secuencia {
public:
    explicit Secuencia(unsigned semilla) : m_azar(semilla) {}

    int azar(int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(m_azar); }
    static void a(const QDate& dia, int hora = 12, int minuto = 0) { platform::Clock::set(QDateTime(dia, QTime(hora, minuto))); }

    void apunta(const QString& linea) { m_log << linea; }
    QString hora() const { return platform::Clock::now().toString(QStringLiteral("yyyy-MM-ddThh:mm")); }

    // A new shop: the first start with every proposal accepted, currency 2 active, the card's
    // method booked to "Caja", two customers and articles S1 and S2 of 500 units each.
    void prepara(const QDate& dia)
    {
        a(dia, 8);
        {
            platform::MessageScript script;
            Bienv::Prepara_Bases([] { return false; });
            Principal::Actualiza();
            Basico::Comprueba_Bases();
        }
        ASSERT_TRUE(Monedas::Graba_Ajustes({QStringLiteral("Euro"), QStringLiteral("EUR"), QStringLiteral("2"), QStringLiteral("2")}));
        ASSERT_TRUE(Monedas::Establece_Valores());
        Basico::Carga_Impuestos();
        auto formas = FPago::Lee_Formas_Pago();
        ASSERT_TRUE(formas);
        formas->push_back({QStringLiteral("Tarjeta"), QStringLiteral("Caja"), 0});
        ASSERT_TRUE(FPago::Graba_Formas_Pago(*formas));
        int codigo = 1;
        for (const QString& nombre : kClientes) {
            Clientes::Cliente c;
            c.pon(QStringLiteral("Codigo"), QString::number(codigo++));
            c.pon(QStringLiteral("Nombre"), nombre);
            ASSERT_FALSE(Clientes::Graba_Cliente(c, QString()));
        }
        for (const char* articulo : {"S1", "S2"}) {
            Arts::Ficha f;
            f.codigo = QString::fromLatin1(articulo);
            f.concepto = QStringLiteral("Artículo ") + f.codigo;
            f.actuales = QStringLiteral("500");
            f.precios.Selecciona_Nivel(1);
            f.precios.Pon_Nivel(1, QStringLiteral("10"), QStringLiteral("12.10"));
            QString error;
            ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
        }
        m_nombres = Cobro::Carga_Formas_Pago().Nombres;
    }

    std::vector<QString> textos(const std::map<QString, qint64>& importes) const
    {
        std::vector<QString> t;
        for (const QString& n : m_nombres)
            t.push_back(importes.count(n) ? euros(importes.at(n)) : QString());
        return t;
    }

    qint32 ultimo(const QString& tipo) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(platform::Clock::today().year())));
        return db ? qint32(db->scalar(QStringLiteral("SELECT Numero FROM Gral%1 ORDER BY rowid DESC LIMIT 1").arg(tipo)).toLongLong()) : 0;
    }

    static QString lineasTexto(const std::vector<std::tuple<QString, int, qint64>>& lineas)
    {
        QStringList t;
        for (const auto& [codigo, uds, precio] : lineas)
            t << QStringLiteral("%1*%2@%3").arg(codigo).arg(uds).arg(precio);
        return t.join(u';');
    }
    static QString pagosTexto(const std::map<QString, qint64>& pagos)
    {
        QStringList t;
        for (const auto& [forma, c] : pagos)
            t << QStringLiteral("%1:%2").arg(forma).arg(c);
        return t.join(u';');
    }

    // Prices with tax of a whole number of euros' base, as a shop's price list holds them.
    qint64 precioConIva() { return 121 * azar(1, 30) * 5 / 5; }

    // A sale at the till: one or two lines, paid every way the payment window takes.
    void caja()
    {
        std::vector<std::tuple<QString, int, qint64>> lineas;
        const int n = azar(1, 2);
        qint64 total = 0;
        for (int k = 0; k < n; ++k) {
            const QString codigo = QString::fromLatin1(std::array {"S1", "S2", "A1"}[size_t(azar(0, 2))]);
            const int uds = azar(1, 3);
            const qint64 precio = precioConIva();
            lineas.emplace_back(codigo, uds, precio);
            total += uds * precio;
        }
        const int cliente = azar(0, 1);
        std::map<QString, qint64> pagos;
        std::optional<Vale> vale;
        const int modo = azar(0, m_vales.empty() ? 7 : 8);
        const qint64 parte = total * azar(1, 9) / 10;
        switch (modo) {
        case 0: pagos["Efectivo"] = total; break;
        case 1: pagos["Efectivo"] = (total / 500 + 1) * 500; break;   // change given back
        case 2: pagos["Tarjeta"] = total; break;
        case 3: pagos["Efectivo"] = parte; pagos["Tarjeta"] = total - parte; break;
        case 4: pagos["Pendiente"] = total; break;
        case 5: pagos["Efectivo"] = parte; pagos["Pendiente"] = total - parte; break;
        case 6: pagos["Tarjeta"] = parte; pagos["Pendiente"] = total - parte; break;
        case 7: pagos["Efectivo"] = parte; pagos["Pendiente"] = (total - parte) / 2; pagos["Tarjeta"] = total - parte - (total - parte) / 2; break;
        default: {
            const size_t k = size_t(azar(0, int(m_vales.size()) - 1));
            vale = m_vales[k];
            m_vales.erase(m_vales.begin() + qsizetype(k));
            pagos["Vale"] = vale->importe;
            if (vale->importe < total)
                pagos[azar(0, 1) ? "Efectivo" : "Tarjeta"] = total - vale->importe;
        }
        }
        std::erase_if(pagos, [](const auto& x) { return x.second == 0; });
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        t.Cliente = kClientes[cliente];
        for (const auto& [codigo, uds, precio] : lineas) {
            t.Fila_Entrada = {codigo, codigo, QString::number(uds), euros(precio), QString(), euros(uds * precio)};
            t.Tasa_Articulo = 21;
            Tactil::Graba_Fila_Linea(t);
            Tactil::Nueva_Linea_Entrada(t);
        }
        if (vale)
            t.Cobro.Vale = Vales::Vale_Elegido {vale->v.ID, vale->v.Ano, vale->v.Numero, double(vale->importe) / 100};
        cobroTactil::Opciones o;
        o.Imprimir = false;
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, m_nombres, textos(pagos), o, cobroTactil::Pasos());
        ASSERT_TRUE(fin.ok) << fin.error.toStdString();
        Doc d {QStringLiteral("Ticket"), ultimo(QStringLiteral("Ticket")), platform::Clock::today().year(), platform::Clock::today(), cliente};
        d.total = total;
        d.conVale = bool(vale);
        m_docs.push_back(d);
        apunta(QStringLiteral("caja %1 %2 cliente=%3 lineas=%4 entrega=%5%6")
                   .arg(hora(), d.clave())
                   .arg(cliente + 1)
                   .arg(lineasTexto(lineas), pagosTexto(pagos),
                        vale ? QStringLiteral(" vale=%1/%2").arg(vale->v.Ano).arg(vale->v.Numero) : QString()));
    }

    Universal::Documento_Grabar escritorio(const char* tipo, const char* codigo, double uds, double precio, const char* forma,
                                           bool cobrado, int cliente)
    {
        const bool ticket = QLatin1String(tipo) == QLatin1String("Ticket");
        auto d = escritorio_test::escritorio(tipo, "", {{codigo, uds, precio, 21}}, forma, cobrado, ticket);
        d.doc.Fecha = platform::Clock::today();
        d.doc.Hora = platform::Clock::now().toString(QStringLiteral("hh:mm"));
        d.doc.Cliente = kClientes[cliente];
        d.doc.CodCli = QString::number(cliente + 1);
        Universal::Estado() = {};
        return d;
    }

    // A desk invoice or delivery note of one line at a net price of whole euros and 21 %, saved
    // collected in cash or by card, or left owed.
    void documento()
    {
        const char* tipo = azar(0, 1) ? "Fact" : "Alb";
        const char* codigo = std::array {"S1", "S2", "C3"}[size_t(azar(0, 2))];
        const int uds = azar(1, 2);
        const qint64 neto = 100 * azar(2, 60);
        const char* forma = std::array {"Efectivo", "Tarjeta", "Pendiente", "Pendiente"}[size_t(azar(0, 3))];
        const bool cobrado = QLatin1String(forma) != QLatin1String("Pendiente");
        const int cliente = azar(0, 1);
        auto d = escritorio(tipo, codigo, uds, double(neto) / 100, forma, cobrado, cliente);
        const auto r = escritorio_test::graba(d);
        ASSERT_TRUE(r.ok);
        Doc x {QString::fromLatin1(tipo), r.Numero, r.Ano ? r.Ano : platform::Clock::today().year(), platform::Clock::today(), cliente};
        x.total = uds * neto * 121 / 100;
        m_docs.push_back(x);
        apunta(QStringLiteral("escritorio %1 %2 cliente=%3 lineas=%4*%5@%6 neto forma=%7")
                   .arg(hora(), x.clave())
                   .arg(cliente + 1)
                   .arg(QLatin1String(codigo))
                   .arg(uds)
                   .arg(neto)
                   .arg(QLatin1String(forma)));
    }

    // A return of one unit at the desk given as a voucher, as the editor hands it to its save.
    void devolucion()
    {
        const char* codigo = azar(0, 1) ? "S1" : "A1";
        const qint64 precio = precioConIva();
        const int cliente = azar(0, 1);
        auto d = escritorio("Ticket", codigo, -1, double(precio) / 100, "Vale", false, cliente);
        Vales::Vale_Nuevo v;
        v.Fecha = platform::Clock::today();
        v.Cliente = kClientes[cliente];
        v.Importe = double(precio) / 100;
        d.Vale_Emitido = v;
        const auto r = Universal::Graba_Documento(d);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_TRUE(r.Vale);
        Doc x {QStringLiteral("Ticket"), r.Numero, platform::Clock::today().year(), platform::Clock::today(), cliente};
        x.devolucion = true;
        m_docs.push_back(x);
        m_vales.push_back({*r.Vale, precio});
        apunta(QStringLiteral("devolucion %1 %2 cliente=%3 lineas=%4*-1@%5 vale=%6/%7")
                   .arg(hora(), x.clave())
                   .arg(cliente + 1)
                   .arg(QLatin1String(codigo))
                   .arg(precio)
                   .arg(r.Vale->Ano)
                   .arg(r.Vale->Numero));
    }

    std::vector<size_t> libres(const std::function<bool(const Doc&)>& vale) const
    {
        std::vector<size_t> v;
        for (size_t i = 0; i < m_docs.size(); ++i)
            if (!m_docs[i].borrado && !m_docs[i].pasado && vale(m_docs[i]))
                v.push_back(i);
        return v;
    }

    static const char* tipoDestino(const QString& destino)
    {
        if (destino == QStringLiteral("Factura"))
            return "Fact";
        if (destino == QStringLiteral("Albarán"))
            return "Alb";
        if (destino == QStringLiteral("Presupuesto"))
            return "Pres";
        if (destino == QStringLiteral("Parte de Reparación"))
            return "Reps";
        ADD_FAILURE() << "destino " << destino.toStdString();
        return "";
    }

    // "Pasar a" from the desk editor: a ticket into a quote, a repair order, a delivery note or
    // an invoice; a delivery note into an invoice (the editor's "IVA incluido" box ticked for a
    // ticket, whose prices hold their VAT).
    void pasa()
    {
        const auto v = libres([](const Doc& d) {
            return d.total > 0 && !d.devolucion && (d.tipo == QLatin1String("Ticket") || d.tipo == QLatin1String("Alb"));
        });
        if (v.empty())
            return caja();
        Doc& o = m_docs[v[size_t(azar(0, int(v.size()) - 1))]];
        const bool ticket = o.tipo == QLatin1String("Ticket");
        const QString destino = ticket ? QString::fromUtf8(std::array {"Presupuesto", "Parte de Reparación", "Albarán", "Factura",
                                                                       "Factura"}[size_t(azar(0, 4))])
                                       : QStringLiteral("Factura");
        Universal::Origen_Paso p = escritorio_test::enEditor(o.tipo.toLatin1().constData(), o.numero, QString(), o.ano);
        if (ticket)
            p.d.Iva_Incluido = true;
        const auto r = Universal::Pasa_Documento(p, {destino, QString(), true});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        Doc x {QString::fromLatin1(tipoDestino(destino)), r.Numero, r.Ano, platform::Clock::today(), o.cliente};
        x.hecho = true;
        x.total = o.total;
        o.pasado = true;
        m_enlaces[o.clave()] = x.clave();
        apunta(QStringLiteral("pasa %1 %2 -> %3").arg(hora(), o.clave(), x.clave()));
        m_docs.push_back(x);
    }

    // The grouping window's invoice of two of a customer's pending tickets or delivery notes of
    // this year, opened in the desk editor and saved as it offers it.
    void agrupa()
    {
        const int ano = platform::Clock::today().year();
        const QString tipo = azar(0, 1) ? QStringLiteral("Ticket") : QStringLiteral("Alb");
        const int cliente = azar(0, 1);
        auto v = libres([&](const Doc& d) {
            return d.tipo == tipo && d.ano == ano && d.cliente == cliente && d.total > 0 && !d.devolucion;
        });
        if (v.size() < 2)
            return caja();
        std::shuffle(v.begin(), v.end(), m_azar);
        v.resize(2);
        const auto lista = FactSer::Acota(ano, tipo, kClientes[cliente]);
        ASSERT_TRUE(lista);
        std::vector<FactSer::Pendiente> abajo;
        for (const FactSer::Pendiente& p : *lista)
            for (size_t i : v)
                if (p.Numero == m_docs[i].numero)
                    abajo.push_back(p);
        if (abajo.size() != 2)
            return caja();
        FactSer::Factura_Agrupada f;
        const auto junta = [&](bool conIva) {
            f = {};
            for (const FactSer::Pendiente& p : abajo)
                EXPECT_TRUE(FactSer::Pasa_Documento_A_Factura(ano, 1, p, conIva, f));
        };
        // ("Facturar Iva Incluido", shown for tickets alone, ticked; net prices that round the
        // tickets' payment away keep their VAT)
        const bool conIva = tipo == QLatin1String("Ticket");
        junta(conIva);
        if (!conIva && !FactSer::Pago_Cuadra(f))
            junta(true);
        // (the window opens the editor with no stock sign: the tickets and notes moved it)
        auto d = escritorio("Fact", "C3", 0, 0, "Pendiente", false, cliente);
        d.Corrector = 0;
        d.doc.Lineas = f.Lineas;
        d.Iva_Incluido = f.Iva_Incluido;
        d.Origenes = f.Origenes;
        if (f.Pago) {
            d.Forma_Pago = f.Pago->Forma;
            d.Cobrado = true;
            d.doc.FPago = f.Pago->FPago;
            d.doc.IPago = f.Pago->IPago;
        }
        escritorio_test::totales(d, false);
        const auto r = escritorio_test::graba(d);
        ASSERT_TRUE(r.ok);
        Doc x {QStringLiteral("Fact"), r.Numero, ano, platform::Clock::today(), cliente};
        x.hecho = true;
        QStringList fuentes;
        for (size_t i : v) {
            x.total += m_docs[i].total;
            m_docs[i].pasado = true;
            m_enlaces[m_docs[i].clave()] = x.clave();
            fuentes << m_docs[i].clave();
        }
        m_docs.push_back(x);
        apunta(QStringLiteral("agrupa %1 %2 -> %3").arg(hora(), fuentes.join(u','), x.clave()));
    }

    // A document deleted at the desk: one passed on to none, that neither gave nor took a voucher
    // (the sources of one made from others are free again).
    void borra()
    {
        const auto v = libres([](const Doc& d) { return !d.devolucion && !d.conVale; });
        if (v.empty())
            return caja();
        Doc& d = m_docs[v[size_t(azar(0, int(v.size()) - 1))]];
        const auto r = Universal::Borra_Documento(d.tipo, d.numero, QString(), d.ano, Universal::Corrector_Tipo(d.tipo));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        d.borrado = true;
        // (a source is free again when its stored link went with it)
        for (Doc& o : m_docs)
            if (!o.borrado && o.pasado && m_enlaces.count(o.clave()) && m_enlaces.at(o.clave()) == d.clave()) {
                m_enlaces.erase(o.clave());
                o.pasado = !enlace(o).isEmpty();
            }
        apunta(QStringLiteral("borra %1 %2").arg(hora(), d.clave()));
    }

    // The stored link of `o` ("" none).
    QString enlace(const Doc& o) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(o.ano)));
        return db ? db->scalar(QStringLiteral("SELECT COALESCE(Envio, '') FROM Gral%1 WHERE Numero = ?").arg(o.tipo), {o.numero}).toString()
                  : QStringLiteral("?");
    }

    // A ticket, desk invoice or delivery note given another day of its year at the desk: one made
    // from none and passed on to none, that neither gave nor took a voucher.
    void refecha()
    {
        const QDate hoy = platform::Clock::today();
        const auto v = libres([hoy](const Doc& d) {
            return !d.hecho && !d.devolucion && !d.conVale && d.ano == hoy.year() && d.tipo != QLatin1String("Pres")
                   && d.tipo != QLatin1String("Reps");
        });
        if (v.empty())
            return documento();
        Doc& d = m_docs[v[size_t(azar(0, int(v.size()) - 1))]];
        std::vector<QDate> dias;
        for (const QDate& x : kDias)
            if (x.year() == d.ano && x <= hoy && x != d.fecha)
                dias.push_back(x);
        if (dias.empty())
            return documento();
        const QDate nueva = dias[size_t(azar(0, int(dias.size()) - 1))];
        const QString antes = d.clave();
        Universal::Origen_Paso o = escritorio_test::enEditor(d.tipo.toLatin1().constData(), d.numero, QString(), d.ano);
        o.d.doc.Fecha = nueva;
        escritorio_test::totales(o.d, false);
        const auto r = escritorio_test::graba(o.d);
        ASSERT_TRUE(r.ok);
        d.numero = r.Numero;
        d.fecha = nueva;
        apunta(QStringLiteral("refecha %1 %2 %3 -> %4").arg(hora(), antes, nueva.toString(Qt::ISODate), d.clave()));
    }

    // A payment on account of a customer, in cash or by card.
    void entrega()
    {
        const int cliente = azar(0, 1);
        const char* forma = azar(0, 1) ? "Efectivo" : "Tarjeta";
        const qint64 importe = 100 * azar(1, 30) + 5 * azar(0, 19);
        const Entregas::Entrega e {kClientes[cliente], platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")),
                                   QString::fromLatin1(forma), euros(importe)};
        if (Entregas::Valida_Entrega(e))
            return caja();
        const auto fallo = Entregas::Graba_Entrega({}, e);
        ASSERT_FALSE(fallo) << fallo.value_or(QString()).toStdString();
        apunta(QStringLiteral("entrega %1 cliente=%2 forma=%3 importe=%4").arg(hora()).arg(cliente + 1).arg(QLatin1String(forma)).arg(importe));
    }

    void abre(const QDate& dia)
    {
        a(dia, 8);
        m_dias.push_back(dia);
        apunta(QStringLiteral("dia %1").arg(dia.toString(Qt::ISODate)));
        platform::MessageScript s;
        // (the new year's first start asks to put the counters back to zero, when the first
        // counter has counted: yes)
        bool nuevo = false;
        if (dia == QDate(2026, 1, 2)) {
            auto db = Basico::abreVentas();
            nuevo = db && db->scalar(QStringLiteral("SELECT Contador FROM Contadores ORDER BY rowid LIMIT 1")).toDouble() != 0;
        }
        if (nuevo)
            s.answer(platform::MsgResult::Yes);
        Basico::Comprueba_Bases();
        Principal::Abre_Caja_Dia();
        if (nuevo) {
            EXPECT_EQ(s.pending(), 0);
            apunta(QStringLiteral("contadores %1").arg(dia.year()));
        }
    }

    void cierra(const QDate& dia)
    {
        a(dia, 21);
        const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt);
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        const Cierre::Calculo c = Cierre::Calcula_Cierre(dia);
        ASSERT_TRUE(c.ok) << c.mensaje.toStdString();
        ASSERT_EQ(Cierre::Graba_Cierre_Caja(dia, c.Total_Cierre), QString());
        apunta(QStringLiteral("cierra %1").arg(dia.toString(Qt::ISODate)));
    }

    // `operaciones` spread over the days; only the kinds in `tipos` (the others a till sale
    // instead); the work stops after `hasta` of them (its day closed).
    void trabaja(int operaciones, const QStringList& tipos, int hasta)
    {
        const int porDia = std::max(1, (operaciones + int(std::size(kDias)) - 1) / int(std::size(kDias)));
        const std::pair<int, const char*> reparto[] = {{32, "caja"},     {44, "documento"}, {58, "pasa"},    {68, "agrupa"},
                                                       {75, "borra"},    {80, "refecha"},   {88, "entrega"}, {100, "devolucion"}};
        int hechas = 0;
        for (const QDate& dia : kDias) {
            if (hechas >= hasta)
                break;
            abre(dia);
            for (int k = 0; k < porDia && hechas < operaciones && hechas < hasta; ++k, ++hechas) {
                a(dia, 9 + k / 6, (k % 6) * 10);
                const int que = azar(0, 99);
                QString tipo;
                for (const auto& [limite, nombre] : reparto)
                    if (tipo.isEmpty() && que < limite)
                        tipo = QString::fromLatin1(nombre);
                if (!tipos.contains(tipo))
                    tipo = QStringLiteral("caja");
                if (tipo == QLatin1String("caja"))
                    caja();
                else if (tipo == QLatin1String("documento"))
                    documento();
                else if (tipo == QLatin1String("pasa"))
                    pasa();
                else if (tipo == QLatin1String("agrupa"))
                    agrupa();
                else if (tipo == QLatin1String("borra"))
                    borra();
                else if (tipo == QLatin1String("refecha"))
                    refecha();
                else if (tipo == QLatin1String("entrega"))
                    entrega();
                else
                    devolucion();
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            cierra(dia);
        }
    }

    // What that version's own closing read of each day worked (lecturas_anterior.txt: ventas,
    // then each line's day column by bank), for the long run to show beside a day read otherwise.
    QStringList lecturas() const
    {
        QStringList l;
        for (const QDate& dia : m_dias) {
            const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt);
            QString t = QStringLiteral("%1 ventas %2").arg(dia.toString(Qt::ISODate)).arg(r.Total_Ventas);
            for (const Cierre2::Saldo_Banco& b : r.Bancos)
                if (b.Dia != 0)
                    t += QStringLiteral(" %1:%2").arg(b.Banco).arg(b.Dia);
            l << (r.ok ? t : dia.toString(Qt::ISODate) + QStringLiteral(" sin leer"));
        }
        return l;
    }

    void guarda(const QString& salida)
    {
        const QString destino = QDir(salida).filePath(QStringLiteral("datos"));
        ASSERT_TRUE(QDir().mkpath(destino));
        QFile log(QDir(salida).filePath(QStringLiteral("operaciones.txt")));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
        log.write((m_log.join(u'\n') + u'\n').toUtf8());
        for (const QString& f : QDir(m_carpeta.path()).entryList(QDir::Files)) {
            if (f.endsWith(QLatin1String("-journal")) || f.endsWith(QLatin1String("-wal")) || f.endsWith(QLatin1String("-shm")))
                continue;
            ASSERT_TRUE(QFile::copy(m_carpeta.file(f), QDir(destino).filePath(f))) << f.toStdString();
        }
        // (read after the copy: the closing may store its openings)
        QFile f(QDir(salida).filePath(QStringLiteral("lecturas_anterior.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((lecturas().join(u'\n') + u'\n').toUtf8());
    }

    // A shop a later version has started (`entrada`: its datos/ and operaciones.txt) worked on by
    // this version's till alone, as a till not yet upgraded goes on with it: the program started
    // as its login starts it, then till sales over the `dias` days after the log's last one (each
    // opened and closed as above), `operaciones` of them in all; with `documentos`, a third of
    // them desk invoices and delivery notes made on that machine. The log goes on after the one read.
    void continua(const QString& entrada, int operaciones, int dias, bool documentos)
    {
        const QDir datos(entrada + QStringLiteral("/datos"));
        const QStringList ficheros = datos.entryList(QDir::Files);
        ASSERT_FALSE(ficheros.isEmpty()) << entrada.toStdString();
        for (const QString& f : ficheros) {
            ASSERT_TRUE(QFile::copy(datos.filePath(f), m_carpeta.file(f))) << f.toStdString();
            QFile(m_carpeta.file(f)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QFile log(entrada + QStringLiteral("/operaciones.txt"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        m_log = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QDate ultimo;
        for (const QString& l : m_log)
            if (l.startsWith(QLatin1String("dia ")))
                ultimo = QDate::fromString(l.mid(4), Qt::ISODate);
        ASSERT_TRUE(ultimo.isValid());
        a(ultimo.addDays(1), 8);
        {
            platform::MessageScript script;
            Principal::Actualiza();
            Basico::Comprueba_Bases();
        }
        ASSERT_TRUE(Monedas::Establece_Valores());
        Basico::Carga_Impuestos();
        m_nombres = Cobro::Carga_Formas_Pago().Nombres;
        // (the vouchers still to spend, as the till's list offers them)
        Vales::Filtro f;
        f.Desde = QDate(2000, 1, 1);
        f.Hasta = ultimo;
        f.Solo_Pendientes = true;
        const Vales::Lista vales = Vales::Busca_Vales(f);
        ASSERT_TRUE(vales.No_Leidos.isEmpty());
        for (const Vales::Fila& v : vales.filas)
            m_vales.push_back({{v.vale.ID, v.vale.Numero, v.Ano}, std::llround(v.vale.Importe * 100)});
        int hechas = 0;
        for (int k = 1; k <= dias; ++k) {
            const QDate dia = ultimo.addDays(k);
            abre(dia);
            const int hoy = k == dias ? operaciones - hechas : operaciones / dias;
            for (int j = 0; j < hoy; ++j, ++hechas) {
                a(dia, 9 + j / 6, (j % 6) * 10);
                if (documentos && azar(0, 2) == 0)
                    documento();
                else
                    caja();
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            cierra(dia);
        }
    }

    std::mt19937 m_azar;
    testing_support::TempDataFolder m_carpeta;
    std::vector<QString> m_nombres;
    std::vector<Doc> m_docs;
    std::vector<Vale> m_vales;
    std::vector<QDate> m_dias;
    std::map<QString, QString> m_enlaces;   // a source and the document it was passed into
    QStringList m_log;
};

TEST(SecuenciasAnterior, Genera)
{
    const QString salida = qEnvironmentVariable("VENDARO_TIENDA_SALIDA");
    ASSERT_FALSE(salida.isEmpty()) << "VENDARO_TIENDA_SALIDA";
    const unsigned semilla = qEnvironmentVariable("VENDARO_SEMILLA").toUInt();
    const int operaciones = qEnvironmentVariable("VENDARO_OPERACIONES", QStringLiteral("50")).toInt();
    const QStringList tipos =
        qEnvironmentVariable("VENDARO_TIPOS", QStringLiteral("caja,documento,pasa,agrupa,borra,refecha,entrega,devolucion")).split(u',');
    const int hasta = qEnvironmentVariable("VENDARO_HASTA", QString::number(operaciones)).toInt();
    Secuencia s(semilla);
    if (const QString entrada = qEnvironmentVariable("VENDARO_TIENDA_ENTRADA"); !entrada.isEmpty()) {
        s.continua(entrada, operaciones, 1 + int(semilla % 2), qEnvironmentVariable("VENDARO_CAJA_TIPOS").split(u',').contains(QStringLiteral("documento")));
        ASSERT_FALSE(::testing::Test::HasFailure()) << "semilla " << semilla;
        s.guarda(salida);
        platform::Clock::reset();
        return;
    }
    s.prepara(kDias[0]);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    s.trabaja(operaciones, tipos, hasta);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "semilla " << semilla;
    s.guarda(salida);
    platform::Clock::reset();
}

} // namespace
