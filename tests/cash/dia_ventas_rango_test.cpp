// The day reader over a long range (the yearly file read through) gives each document exactly as
// the reads of its own days do (the date index).
#include "caja_dia_fixture.h"
#include "escritorio_fixture.h"

#include <algorithm>
#include <map>
#include <set>

#include "documents/Graba_Documento.h"
#include "documents/Pasar.h"
#include "platform/database.h"
#include "sales/Saldos_Cierre.h"
#include "sales/Ventas_Dia.h"

namespace {

using escritorio_test::escritorio;
using escritorio_test::graba;
using escritorio_test::totales;

// Every field of a document read, as one text.
QString rangoDescribe(const Ventas_Dia::Documento& d)
{
    QStringList s {d.Tipo, QString::number(d.Numero), d.Serie, d.Fecha.toString(Qt::ISODate), d.Hora, d.Cliente, d.Pago,
                   QString::number(d.A_Pagar), QString::number(d.Cobrado), QString::number(d.Cambio), QString::number(d.Ano),
                   d.Vendedor, QString::number(d.Base), QString::number(d.Iva, 'g', 17), QString::number(d.Llevado),
                   QString::number(d.Lineas_Leidas), QString::number(d.Totales.A_Pagar, 'g', 17)};
    for (const Ventas_Dia::Parte& p : d.Pagos)
        s << p.Forma + u'/' + p.Banco + u'/' + QString::number(p.Centimos) + u'/' + QString::number(p.Efectivo);
    for (const Universal::Tasa_Totales& t : d.Totales.Tasas)
        s << QStringLiteral("%1/%2/%3/%4/%5").arg(t.Tasa).arg(t.Tasa_Recargo).arg(t.Base).arg(t.Iva).arg(t.Recargo);
    for (const Ventas_Dia::Linea& l : d.Lineas)
        s << l.Codigo + u'/' + l.Cantidad + u'/' + (l.Tasa ? QString::number(*l.Tasa) : QStringLiteral("-"));
    return s.join(u'|');
}

class DiaVentasRangoTest : public CajaDiaTest {
protected:
    void caja(const QDate& dia, const char* hora, const std::vector<std::tuple<const char*, double, double, double>>& lineas,
              const std::vector<QString>& textos)
    {
        platform::Clock::set(QDateTime(dia, QTime::fromString(QString::fromLatin1(hora), QStringLiteral("hh:mm"))));
        venta(lineas, textos);
    }
    // An invoice of the desk saved on `dia`.
    void factura(const QDate& dia, const char* forma, const std::vector<escritorio_test::Linea>& lineas)
    {
        auto d = escritorio("Fact", "", lineas, forma, true);
        d.doc.Fecha = dia;
        totales(d, false);
        graba(d);
    }
};

TEST_F(DiaVentasRangoTest, UnAnoSeLeeComoSusDias)
{
    const std::vector<QDate> dias {QDate(2025, 1, 2), QDate(2025, 5, 15), QDate(2025, 5, 16), QDate(2025, 12, 31)};
    // Till tickets: cash with change, by card, a return.
    caja(dias[0], "09:05", {{"A1", 2, 2.5, 21}, {"B2", 1, 1.2, 10}}, {"10.00", "", "", ""});
    caja(dias[1], "09:40", {{"C3", 1, 8, 10}}, {"", "8.00", "", ""});
    caja(dias[3], "18:30", {{"A1", -1, 2.5, 21}}, {"-2.50", "", "", ""});
    // A ticket of the desk passed into an invoice of series A.
    auto ticket = escritorio("Ticket", "", {{"B2", 2, 1.2, 10}}, "Efectivo", true);
    ticket.doc.Numero = 100;
    ticket.doc.Fecha = dias[2];
    graba(ticket);
    const auto paso = Universal::Pasa_Documento({ticket, {}}, {QStringLiteral("Factura"), QStringLiteral("A"), true});
    ASSERT_TRUE(paso.ok) << paso.error.toStdString();
    // Invoices: pending, prices with VAT, an absolute discount, a surcharge, labour.
    struct Factura {
        const char* forma;
        bool cobrado, ivaIncluido, recargo;
        double descuento;
        std::vector<Universal::Linea_Obra> obra;
        QDate dia;
    };
    Universal::Linea_Obra mano;
    mano.Nombre = QStringLiteral("Montaje");
    mano.Horas = 2;
    mano.Precio = 15;
    mano.Total = 30;
    for (const Factura& f : std::vector<Factura> {{"Pendiente", false, false, false, 0, {}, dias[1]},
                                                  {"Efectivo", true, true, false, 0, {}, dias[2]},
                                                  {"Tarjeta", true, false, false, 10, {}, dias[3]},
                                                  {"Efectivo", true, false, true, 0, {}, dias[0]},
                                                  {"Efectivo", true, false, false, 0, {mano}, dias[1]}}) {
        auto d = escritorio("Fact", "", {{"A1", 1, 100, 21}, {"B2", 2, 5.5, 10}}, f.forma, f.cobrado, f.ivaIncluido, f.recargo,
                            f.descuento, f.obra);
        d.doc.Fecha = f.dia;
        totales(d, f.recargo);
        graba(d);
    }

    auto db = abre();
    Ventas_Dia::Opciones todo;
    todo.Lineas = true;
    todo.Llevados = true;
    Ventas_Dia::Opciones cabeceras;
    cabeceras.Totales = false;
    for (const Ventas_Dia::Opciones& o : {Ventas_Dia::Opciones {}, todo, cabeceras}) {
        for (const std::optional<QString>& serie : {std::optional<QString>(), std::optional<QString>(QString()),
                                                    std::optional<QString>(QStringLiteral("A"))}) {
            // Each type in stored order over the year; the days give the same documents.
            std::map<QString, std::vector<QString>> porTipo;
            for (const QDate& dia : dias)
                for (const Ventas_Dia::Documento& d : Ventas_Dia::Lee(*db, dia, dia.addDays(1), serie, o).Documentos)
                    porTipo[d.Tipo].push_back(rangoDescribe(d));
            const Ventas_Dia::Resultado ano = Ventas_Dia::Lee(*db, QDate(2025, 1, 1), QDate(2026, 1, 1), serie, o);
            EXPECT_TRUE(ano.No_Leidos.isEmpty());
            // Handed over one at a time: the same documents in the same order, none kept.
            Ventas_Dia::Opciones cada = o;
            std::vector<QString> entregados, enLista;
            cada.Cada = [&entregados](const Ventas_Dia::Documento& d) { entregados.push_back(rangoDescribe(d)); };
            EXPECT_TRUE(Ventas_Dia::Lee(*db, QDate(2025, 1, 1), QDate(2026, 1, 1), serie, cada).Documentos.empty());
            for (const Ventas_Dia::Documento& d : ano.Documentos)
                enLista.push_back(rangoDescribe(d));
            EXPECT_EQ(entregados, enLista);
            std::map<QString, std::vector<QString>> leidos;
            std::vector<QString> tipos;
            for (const Ventas_Dia::Documento& d : ano.Documentos) {
                if (tipos.empty() || tipos.back() != d.Tipo)
                    tipos.push_back(d.Tipo);
                leidos[d.Tipo].push_back(rangoDescribe(d));
            }
            for (auto& [tipo, v] : porTipo)
                std::sort(v.begin(), v.end());
            auto ordenados = leidos;
            for (auto& [tipo, v] : ordenados)
                std::sort(v.begin(), v.end());
            EXPECT_EQ(ordenados, porTipo);
            // By type (tickets, then invoices), each type once.
            EXPECT_TRUE(std::is_sorted(tipos.begin(), tipos.end(), [](const QString& a, const QString& b) {
                return a == QLatin1String("Ticket") && b == QLatin1String("Fact");
            }));
            EXPECT_EQ(std::set<QString>(tipos.begin(), tipos.end()).size(), tipos.size());
        }
    }
    // The whole year holds every sale once: 3 till tickets and the desk's, 5 invoices (the one a
    // ticket was passed into holds that ticket's sale and adds none of its own).
    EXPECT_EQ(Ventas_Dia::Lee(*db, QDate(2025, 1, 1), QDate(2026, 1, 1), std::nullopt, todo).Documentos.size(), 9u);
}

// An invoice stored by another program under a number that is no whole number (7.5): the year
// read through gives it its lines as its day does.
TEST_F(DiaVentasRangoTest, NumeroNoEnteroConservaSusLineas)
{
    const QDate dia(2025, 5, 15);
    for (const char* forma : {"Efectivo", "Tarjeta"})
        factura(dia, forma, {{"A1", 1, 100, 21}, {"B2", 2, 5.5, 10}});
    auto db = abre();
    const auto alias = Cierres::Alias_Ano(*db, 2025);
    ASSERT_TRUE(alias && !alias->isEmpty());
    for (const char* tabla : {"GralFact", "DetFact"})
        ASSERT_TRUE(db->execute(QStringLiteral("UPDATE %1.%2 SET Numero = 7.5 WHERE Numero = 1").arg(*alias, QLatin1String(tabla))));
    Ventas_Dia::Opciones o;
    o.Lineas = true;
    std::vector<QString> delDia, delAno;
    for (const Ventas_Dia::Documento& d : Ventas_Dia::Lee(*db, dia, dia.addDays(1), std::nullopt, o).Documentos)
        delDia.push_back(rangoDescribe(d));
    for (const Ventas_Dia::Documento& d : Ventas_Dia::Lee(*db, QDate(2025, 1, 1), QDate(2026, 1, 1), std::nullopt, o).Documentos)
        delAno.push_back(rangoDescribe(d));
    EXPECT_EQ(delAno, delDia);
    // (read as 7: its lines are those stored under 7.5)
    const auto siete = std::find_if(delAno.begin(), delAno.end(), [](const QString& d) { return d.startsWith(QStringLiteral("Fact|7|")); });
    ASSERT_NE(siete, delAno.end());
    EXPECT_TRUE(siete->endsWith(QStringLiteral("|A1/1/21|B2/2/10"))) << siete->toStdString();
}

// Headers another program stored in the yearly file with a date of another year, or not as a
// text: the year read through leaves them out as the read of their day does (as the file
// compares dates), and takes the one of its day.
TEST_F(DiaVentasRangoTest, FechasDeOtroProgramaComoEnElDia)
{
    const QDate dia(2025, 5, 15);
    factura(dia, "Efectivo", {{"A1", 1, 100, 21}});
    auto db = abre();
    const auto alias = Cierres::Alias_Ano(*db, 2025);
    ASSERT_TRUE(alias && !alias->isEmpty());
    struct Caso {
        qint64 numero;
        QVariant fecha;
    };
    for (const Caso& c : std::vector<Caso> {{50, QStringLiteral("2024-12-31 10:00:00")},
                                            {51, QStringLiteral("2026-01-01 00:00:00")},
                                            {52, QByteArray("2025-05-15 09:00:00")},
                                            {53, QVariant()},
                                            {54, QStringLiteral("2025-05-15 12:00:00")}}) {
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO %1.GralFact SELECT * FROM %1.GralFact WHERE Numero = 1").arg(*alias)));
        ASSERT_TRUE(db->execute(QStringLiteral("UPDATE %1.GralFact SET Numero = ?, Fecha = ? WHERE rowid = last_insert_rowid()").arg(*alias),
                                {c.numero, c.fecha}));
    }
    const auto facturas = [&db](const QDate& desde, const QDate& hasta) {
        std::set<qint64> numeros;
        for (const Ventas_Dia::Documento& x : Ventas_Dia::Lee(*db, desde, hasta, std::nullopt).Documentos)
            if (x.Tipo == QLatin1String("Fact"))
                numeros.insert(x.Numero);
        return numeros;
    };
    EXPECT_EQ(facturas(QDate(2025, 1, 1), QDate(2026, 1, 1)), (std::set<qint64> {1, 54}));
    EXPECT_EQ(facturas(dia, dia.addDays(1)), (std::set<qint64> {1, 54}));
}

} // namespace
