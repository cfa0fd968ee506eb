#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantList>

#include "common/fixtures.h"
#include "documents/Graba_Documento.h"
#include "documents/Pasar.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "masters/Clientes_datos.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "pos/Tactil.h"
#include "reports/Informes.h"

// A data folder as a new installation has it, both currencies with two decimals (exchange
// factor 166.386), the VAT rates 21, 10 and 4 (21 the default of sales), and the yearly files a
// test asks for. The ticket flag is on, as main() sets it.
class InformesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Basico::Prepara_Instalacion());
        testing_support::writeFile(m_carpeta.file("money.jpg"),
                                   "Euro\r\nPeseta\r\n 1 \r\n 166.386 \r\n2\r\n2\r\n2\r\n2\r\n\x80\r\nPts\r\n");
        Basico::Moneda_Activa = QStringLiteral("1");
        Basico::Cambio_Monedas = 166.386;
        Informes::Fija_Ticket(true);
        tasas({21, 10, 4});
    }
    void TearDown() override
    {
        Informes::Fija_Ticket(false);
        Basico::Moneda_Activa = QStringLiteral("1");
    }

    // The rate list, the first the default of sales and purchases.
    void tasas(const std::vector<double>& lista)
    {
        ventas("DELETE FROM Tasas_Imp");
        bool primera = true;
        for (double t : lista) {
            ventas("INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (?, 0, ?, ?)",
                   {t, primera ? 1 : 0, primera ? 1 : 0});
            primera = false;
        }
    }
    // A customer saved by its card under the next code (a sale left owed needs one).
    static void cliente(const char* nombre)
    {
        Clientes::Cliente c;
        c.pon(QStringLiteral("Codigo"), Clientes::Siguiente_Codigo());
        c.pon(QStringLiteral("Nombre"), QString::fromUtf8(nombre));
        const auto fallo = Clientes::Graba_Cliente(c, QString());
        ASSERT_FALSE(fallo) << fallo->mensaje.toStdString();
    }
    void ano(int a) { ASSERT_NE(Basico::Crea_Base_Ano(a), Basico::Resultado_Creacion::Fallida); }
    void ejecuta(const QString& base, const QString& sql, const QVariantList& params = {})
    {
        auto db = platform::Database::open(m_carpeta.file(base));
        ASSERT_TRUE(db) << base.toStdString();
        ASSERT_TRUE(db->execute(sql, params)) << sql.toStdString() << ": " << db->lastError().toStdString();
    }
    void ventas(const char* sql, const QVariantList& params = {})
    {
        ejecuta(QStringLiteral("Ventas.mdb"), QString::fromUtf8(sql), params);
    }
    void enAno(int a, const char* sql, const QVariantList& params = {})
    {
        ejecuta(Basico::Nombre_Base_Ano(a), QString::fromUtf8(sql), params);
    }
    // A sale saved as the desk saves it: one line of `total` at 21 % (VAT included for a ticket,
    // net for another type; `base` its base), dated `fecha` at 10:00, paid with `forma` (its one
    // slot holds the total) and collected unless `cobrado` is false. The document as the editor
    // holds it after the save.
    Universal::Documento_Grabar venta(const char* tipo, qint32 numero, const QDate& fecha, const char* cliente, double total,
                                      double base, const char* forma = "Efectivo", bool cobrado = true, const char* serie = "")
    {
        Universal::Documento_Grabar d;
        d.doc.Nombre_Form = QString::fromLatin1(tipo);
        d.doc.Serie = QString::fromLatin1(serie);
        d.doc.Numero = numero;
        d.doc.Fecha = fecha;
        d.doc.Hora = QStringLiteral("10:00");
        d.doc.Cliente = QString::fromUtf8(cliente);
        d.Corrector = Universal::Corrector_Tipo(d.doc.Nombre_Form);
        d.Iva_Incluido = d.doc.Nombre_Form == QLatin1String("Ticket");
        const QString importe = QString::number(d.Iva_Incluido ? total : base, 'f', 2);
        d.doc.Lineas.push_back({QString(), QString(), QStringLiteral("Venta"), QStringLiteral("1"), importe, QStringLiteral("0"),
                                importe, QString(), QStringLiteral("21")});
        d.Total = d.A_Pagar = QString::number(total, 'f', 2);
        d.Base = QString::number(base, 'f', 2);
        d.PorcIva = QStringLiteral("21");
        d.Forma_Pago = QString::fromUtf8(forma);
        d.Cobrado = cobrado;
        d.doc.FPago = {QString::fromUtf8(forma), QString(), QString()};
        d.doc.IPago = {total, 0, 0};
        const auto r = Universal::Graba_Documento(d);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        d.ID_Actual = r.Numero;
        d.doc.Numero = r.Numero;
        d.Serie_Cargada = d.doc.Serie;
        d.Ano_Actual = r.Ano;
        return d;
    }
    // The sale passed on as the converter does on `dia` (prices with VAT): the number made.
    qint32 pasa(const Universal::Documento_Grabar& d, const char* destino, const QDate& dia, const char* serie = "")
    {
        platform::Clock::set(QDateTime(dia, QTime(12, 0)));
        const auto r = Universal::Pasa_Documento({d, {}}, {QString::fromUtf8(destino), QString::fromLatin1(serie), true});
        platform::Clock::reset();
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.Numero;
    }

    // A ticket of `cliente` saved by the till on `dia` at 10:00, its lines (code, concept,
    // quantity, price with VAT, rate) typed in the entry row, paid in full with `forma`: its number.
    struct Linea_Caja {
        const char* codigo;
        const char* concepto;
        double uds, precio, tasa;
    };
    qint32 caja(const QDate& dia, const std::vector<Linea_Caja>& lineas, const char* forma = "Efectivo",
                const char* cliente = "")
    {
        platform::Clock::set(QDateTime(dia, QTime(10, 0)));
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        t.Cliente = QString::fromUtf8(cliente);
        double total = 0;
        for (const Linea_Caja& l : lineas) {
            const QString importe = QString::number(l.uds * l.precio, 'f', 2);
            t.Fila_Entrada = {QString::fromUtf8(l.codigo), QString::fromUtf8(l.concepto), QString::number(l.uds),
                              QString::number(l.precio, 'f', 2), QString(), importe};
            t.Tasa_Articulo = l.tasa;
            Tactil::Graba_Fila_Linea(t);
            Tactil::Nueva_Linea_Entrada(t);
            total += importe.toDouble();
        }
        t.Cobro.Pon(1, QString::fromUtf8(forma), total);
        const Tactil::Resultado r = Tactil::Graba_Ticket(t, QString::fromUtf8(forma), 0);
        platform::Clock::reset();
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.Numero;
    }

    // "Ventas.mdb", as the report windows open it for a computation.
    std::unique_ptr<platform::Database> base()
    {
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        return db;
    }

    testing_support::TempDataFolder m_carpeta;
};
