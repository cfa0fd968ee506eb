/*
 * Builds the shop that the touch-till tests sell from, and reads it back as text so that a test
 * can compare whole rows. A ticket starts in Restaura; each line is then put in Fila_Entrada,
 * stored by Graba_Fila_Linea and followed by Nueva_Linea_Entrada. After a save, the readers query
 * the shared tables or the year's own database. Several Basico globals are shared with the code
 * under test, so SetUp and TearDown must stay in step.
 */
#pragma once
#include <ostream>

#include "foundation/globales.h"
#include "masters/clientes_fixture.h"
#include "pos/Tactil.h"

// GoogleTest finds this overload by argument-dependent lookup, so it has to live in the global
// namespace beside QString; without it a failed comparison would not show plain text.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

// Puts each element on its own line, so that two lists of rows can be compared by eye. An empty
// list prints like a list holding one empty string.
inline void PrintTo(const QStringList& textos, std::ostream* os)
{
    *os << "{\n  \"" << textos.join(QStringLiteral("\",\n  \"")).toStdString() << "\"\n}";
}

// A till's ticket proposed under number 11, as both tills propose it: `lineas` lines of 1 x A1.
inline Tactil::Ticket ticketDeCaja(int lineas)
{
    Tactil::Ticket t;
    t.Serie = QStringLiteral("A");
    t.Ano = 2025;
    t.Numero_Ticket = 11;
    t.Fecha_Ticket = QStringLiteral("15/05/2025");
    t.Cliente = QStringLiteral("García López");
    for (int i = 0; i < lineas; ++i) {
        // The entry row holds code, concept, units, price, discount and amount in that order; the
        // discount stays empty when there is none.
        t.Fila_Entrada = {QStringLiteral("A1"), QStringLiteral(" Pan"), QStringLiteral("1"), QStringLiteral("2.50"),
                          QString(), QStringLiteral("2.50")};
        t.Tasa_Articulo = 21;
        // The line is taken from the entry row and Tasa_Articulo, so both must be filled before
        // this call.
        Tactil::Graba_Fila_Linea(t);
        Tactil::Nueva_Linea_Entrada(t);
    }
    t.Cobro.Pon(1, QStringLiteral("Pendiente"), 2.5 * lineas);
    return t;
}

// A shop for the touch till: the customers' data folder (15 May 2025, euros with two decimals,
// series A), "NivelesP.mdb", a few articles with stock and the ticket counter of series A at 10.
class TactilTest : public ClientesTest {
protected:
    void SetUp() override
    {
        // Read before ClientesTest::SetUp, so that a value set by the base class cannot become the
        // one restored later.
        m_monedaAntes = Basico::Moneda_Activa;
        m_cambioAntes = Basico::Cambio_Monedas;
        m_tasasAntes = Basico::Tasas_Impuestos;
        ClientesTest::SetUp();
        {
            auto db = platform::Database::create(m_carpeta.file(QStringLiteral("NivelesP.mdb")));
            ASSERT_TRUE(db);
            ASSERT_TRUE(Esquema::Crea_Tablas(*db, Esquema::NivelesP()));
        }
        // The stock checks count down from these figures: selling 2 of A1 and 1 of B2 leaves 48
        // and 19.
        ejecuta({"INSERT INTO Arts (cint, CBarras, Concepto, Existencias, CAlmacen, E_Minimas, Marca, PVPTickets1, "
                 "ImpVenta) VALUES (1, 'A1', 'Pan', 50, 1, 5, 'Horno', 2.5, '21')",
                 "INSERT INTO Arts (cint, CBarras, Concepto, Existencias, CAlmacen, PVPTickets1, ImpVenta) "
                 "VALUES (2, 'B2', 'Leche', 20, 0, 1.2, '10')",
                 "INSERT INTO Arts (cint, CBarras, Concepto, Existencias, CAlmacen, E_Minimas, PVPTickets1, ImpVenta) "
                 "VALUES (3, 'C3', 'Queso', 0, 1, 2, 8, '10')",
                 "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Ticket', 10, 'A')"});
        // The last two values are the ones a saved header shows as Iva and RecEq, 21 and 5.2.
        Basico::Tasas_Impuestos = {0, 21, 5.2};
    }
    void TearDown() override
    {
        Basico::Tasas_Impuestos = m_tasasAntes;
        Basico::Moneda_Activa = m_monedaAntes;
        Basico::Cambio_Monedas = m_cambioAntes;
        // Globals outlive the test object: a seller set by one test would otherwise turn up on the
        // tickets of the next.
        Basico::Perfil_Actual.clear();
        Basico::Vendedor_Actual.clear();
    }

    // A new ticket of series A as the till sets it up.
    Tactil::Ticket nuevo(int filas = 8)
    {
        Tactil::Ticket t;
        t.Serie = QStringLiteral("A");
        t.Filas_Visibles = filas;
        Tactil::Restaura(t);
        return t;
    }
    // A line written into the entry row and stored, as the till's keys do.
    static void linea(Tactil::Ticket& t, const char* codigo, const char* concepto, double uds, double precio,
                      double dto = 0, double tasa = 21)
    {
        const double total = uds * precio * (1 - dto * 0.01);
        // Units are written with six significant digits: 400000 stays whole, but 1000000 would
        // become 1e+06.
        t.Fila_Entrada = {QString::fromUtf8(codigo), QString::fromUtf8(concepto), QString::number(uds),
                          QString::number(precio, 'f', 2), dto == 0 ? QString() : QString::number(dto),
                          QString::number(total, 'f', 2)};
        t.Tasa_Articulo = tasa;
        Tactil::Graba_Fila_Linea(t);
        Tactil::Nueva_Linea_Entrada(t);
    }
    QString existencias(const char* codigo)
    {
        return filas(QStringLiteral("SELECT Existencias FROM Arts WHERE CBarras = '%1'").arg(QString::fromUtf8(codigo))).value(0);
    }
    QString contador(const char* serie = "A")
    {
        return filas(QStringLiteral("SELECT Contador FROM Contadores WHERE Nombre_Form = 'Ticket' AND Serie = '%1'")
                         .arg(QString::fromUtf8(serie)))
            .value(0);
    }
    // Each row comes back as one string, its columns joined by a bar and a Null written as null.
    QStringList cabeceras(int ano = 2025, const char* columnas = "Numero, Serie, Cliente, TotalMon1, Pago, FPago1, IPago1")
    {
        return filas(QStringLiteral("SELECT %1 FROM GralTicket ORDER BY Serie, Numero").arg(QString::fromUtf8(columnas)),
                     QStringLiteral("%1.mdb").arg(ano));
    }
    QStringList lineas(int ano = 2025, const char* columnas = "Numero, Serie, CBarras, Cantidad, PVPMon1, TotalMon1")
    {
        // Within a ticket, rowid keeps the lines in the order they were stored.
        return filas(QStringLiteral("SELECT %1 FROM DetTicket ORDER BY Serie, Numero, rowid").arg(QString::fromUtf8(columnas)),
                     QStringLiteral("%1.mdb").arg(ano));
    }
    QStringList movimientos(int ano = 2025)
    {
        return filas("SELECT Numero, Fecha, Concepto, Cantidad, Entrada, Banco, Serie FROM Movimientos ORDER BY Numero",
                     QStringLiteral("%1.mdb").arg(ano));
    }

    std::array<double, 3> m_tasasAntes {};
    QString m_monedaAntes;
    double m_cambioAntes = 0;
};
