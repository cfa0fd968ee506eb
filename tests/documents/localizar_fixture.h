/*
 * Gives the search tests a small, known set of invoices in two yearly files. SetUp writes them
 * through factura and linea, a test starts from base() and changes the filters it needs, and
 * claves turns the rows found into short keys to compare. The sums and orders the tests expect
 * rest on these rows, so changing one means changing them too.
 */
#pragma once
#include <QCryptographicHash>
#include <QFile>

#include "documentos_fixture.h"
#include "documents/Localizar.h"
#include "foundation/rutas.h"

// Two yearly files with two series; the range 15/11/2015 to 10/02/2016 lists four invoices.
class LocalizarTest : public DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        ano(2015);
        ano(2016);
        factura(2015, 1, "A", "2015-11-10", "Pepe", "C2", 10, 8, "1CONTADO", "Ana");
        // The one invoice with an amount in the second currency; the rest pass no value for
        // TotalMon2.
        factura(2015, 2, "A", "2015-11-20", "O'Brien", "C1", 121, 100, "1CONTADO", "Ana", 0.73);
        factura(2015, 1, "B", "2015-12-01", "Pepe", "C2", 60.5, 50, "0TARJETA 50%", "Luis");
        factura(2016, 3, "A", "2016-01-15", "Pepe", "C2", 242, 200, "0PENDIENTE", "Ana");
        factura(2016, 4, "A", "2016-02-20", "Pepe", "C2", 5, 4, "1CONTADO", "Ana");
        factura(2016, 2, "B", "2016-02-01", "María", "C3", 12.1, 10, "1TARJETA*", "Luis");
        linea(2015, 2, "A", "Tornillo 100% acero", "SN1");
        linea(2015, 1, "B", "Tuerca*", "");
        linea(2016, 3, "A", "Tuerca grande", "SN2");
        // Same number as invoice B2, another series: it does not make B2 match.
        linea(2016, 2, "A", "Arandela", "SN3");
    }
    // The year picks the file and the date is stored as given, so the two must agree. The DNI is
    // built from the number: invoice 2 gets DNI2.
    void factura(int a, qint32 numero, const char* serie, const char* fecha, const QString& cliente, const char* cod,
                 double total, double importe, const QString& pago, const char* vendedor, QVariant total2 = {})
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, CodCli, DNI, TotalMon1, TotalMon2, Importe, "
                               "Pago, Vendedor) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {numero, serie, QString::fromLatin1(fecha) + QStringLiteral(" 00:00:00"), cliente, cod,
                 QStringLiteral("DNI%1").arg(numero), total, total2, importe, pago, vendedor});
    }
    void linea(int a, qint32 numero, const char* serie, const QString& concepto, const char* nserie)
    {
        ejecuta(Basico::Nombre_Base_Ano(a), QStringLiteral("INSERT INTO DetFact (Numero, Serie, Concepto, NSerie) VALUES (?, ?, ?, ?)"),
                {numero, serie, concepto, nserie});
    }
    static Loc::Filtros base()
    {
        Loc::Filtros f;
        f.Nombre_Form = QStringLiteral("Fact");
        f.Inicio = QDate(2015, 11, 15);
        f.Fin = QDate(2016, 2, 10);
        return f;
    }
    // Keys read year:series:number in the order found; the number alone is not enough, as 2 is
    // used in 2015 series A and in 2016 series B.
    static QStringList claves(const Loc::Resultado& r)
    {
        QStringList l;
        for (const Loc::Fila& f : r.filas)
            l << QStringLiteral("%1:%2:%3").arg(f.Fecha.year()).arg(f.Serie).arg(f.Numero);
        return l;
    }
    // Hashes the whole file, so equal results before and after a search mean that its bytes did
    // not change.
    QByteArray huella(int a)
    {
        QFile f(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(a)));
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
    }
};
