/*
 * Seeds a shop database for tests that save documents, and reads back what a save left there. A
 * test builds a document with documento, saves it with graba and compares stock, counter, headers,
 * lines and movements as text. To save the same document again, it passes the first result to
 * cargado, which marks the document as already stored. Headers, lines and movements are read from
 * the file of a year, stock and counters from the default database of filas.
 */
#pragma once
#include <QFile>
#include <ostream>

#include "documents/Graba_Documento.h"
#include "masters/clientes_fixture.h"

// GoogleTest picks this overload to print a list in a failed assertion, one quoted row per line.
// An empty list prints one pair of quotes, just like a list holding one empty string.
inline void PrintTo(const QStringList& textos, std::ostream* os)
{
    *os << "{\n  \"" << textos.join(QStringLiteral("\",\n  \"")).toStdString() << "\"\n}";
}

// A shop on 15 May 2025 with articles A1 (stock 20) and B2 (stock 1000), the shop "Centro" for
// transfers and the invoice counter of series A at 10.
class GrabaDocumentoTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        ejecuta({"INSERT INTO Arts (cint, CBarras, Concepto, Existencias, PVPTickets1, ImpVenta) "
                 "VALUES (1, 'A1', 'Pan', 20, 2.5, '21')",
                 "INSERT INTO Arts (cint, CBarras, Concepto, Existencias, PVPTickets1, ImpVenta) "
                 "VALUES (2, 'B2', 'Leche', 1000, 1.2, '10')",
                 "INSERT INTO Tiendas (Codigo, Nombre, TiendaAct) VALUES (2, 'Centro', 0)",
                 "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Fact', 10, 'A')"});
        Basico::Perfil_Actual.clear();
    }
    void TearDown() override
    {
        // The hook outlives the fixture, so one left set would also run in the saves of later
        // tests.
        Universal::Pausa_Grabacion() = nullptr;
        Basico::Perfil_Actual.clear();
    }

    // A document of `tipo`, series A, dated `fecha`, for García López, with a line of `uds` of A1.
    static Universal::Documento_Grabar documento(const char* tipo, double uds, QDate fecha = QDate(2025, 5, 15),
                                                 qint32 numero = 11)
    {
        Universal::Documento_Grabar d;
        d.doc.Nombre_Form = QString::fromLatin1(tipo);
        d.doc.Serie = QStringLiteral("A");
        d.doc.Numero = numero;
        d.doc.Fecha = fecha;
        d.doc.Cliente = QStringLiteral("García López");
        d.doc.CodCli = QStringLiteral("1");
        d.doc.Vendedor = QStringLiteral("Ana");
        // Derived from the type, so Nombre_Form has to be set before this call.
        d.Corrector = Universal::Corrector_Tipo(d.doc.Nombre_Form);
        d.Forma_Pago = QStringLiteral("Efectivo");
        pon(d, uds);
        return d;
    }
    // The lines: `uds` of A1 at 2.50.
    static void pon(Universal::Documento_Grabar& d, double uds)
    {
        // Clearing first lets a test call pon again to change the quantity of a document. Zero
        // units leave no lines and a total of "0.00"; 3 units give one line of "7.50".
        d.doc.Lineas.clear();
        if (uds != 0)
            d.doc.Lineas.push_back({QString(), QStringLiteral("A1"), QStringLiteral("Pan"), QString::number(uds),
                                    QStringLiteral("2.50"), QStringLiteral("0"), QString::number(uds * 2.5, 'f', 2),
                                    QString(), QStringLiteral("21")});
        d.Total = QString::number(uds * 2.5, 'f', 2);
        d.Base = d.Total;
    }
    // The same document as the editor holds it after its save.
    static void cargado(Universal::Documento_Grabar& d, const Universal::Resultado_Documento& r)
    {
        // The number comes from the result because the save may assign another than the one asked
        // for.
        d.ID_Actual = r.Numero;
        d.doc.Numero = r.Numero;
        d.Serie_Cargada = d.doc.Serie;
        d.Ano_Actual = r.Ano;
    }
    Universal::Resultado_Documento graba(const Universal::Documento_Grabar& d)
    {
        return Universal::Graba_Documento(d);
    }
    QString existencias(const char* codigo)
    {
        // With no matching row, value(0) gives an empty string, so the comparison fails instead of
        // the access.
        return filas(QStringLiteral("SELECT Existencias FROM Arts WHERE CBarras = '%1'").arg(QString::fromLatin1(codigo))).value(0);
    }
    QStringList cabeceras(const char* tipo, const char* columnas = "Numero, Serie", int ano = 2025)
    {
        return filas(QStringLiteral("SELECT %1 FROM Gral%2 ORDER BY Numero, Serie")
                         .arg(QString::fromLatin1(columnas), QString::fromLatin1(tipo)),
                     QStringLiteral("%1.mdb").arg(ano));
    }
    QStringList lineas(const char* tipo, int ano = 2025)
    {
        // rowid fixes the order of lines that share a number.
        return filas(QStringLiteral("SELECT Numero, Serie, CBarras, Cantidad FROM Det%1 ORDER BY Numero, rowid")
                         .arg(QString::fromLatin1(tipo)),
                     QStringLiteral("%1.mdb").arg(ano));
    }
    QString contador(const char* tipo = "Fact", const char* serie = "A")
    {
        return filas(QStringLiteral("SELECT Contador FROM Contadores WHERE Nombre_Form = '%1' AND Serie = '%2'")
                         .arg(QString::fromLatin1(tipo), QString::fromLatin1(serie)))
            .value(0);
    }
    QStringList movimientos(int ano = 2025)
    {
        return filas("SELECT Numero, Fecha, Concepto, Cantidad, Entrada, Banco, Serie FROM Movimientos ORDER BY Numero",
                     QStringLiteral("%1.mdb").arg(ano));
    }
};
