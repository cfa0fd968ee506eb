#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

#include "documents/Graba_Documento.h"
#include "informes_fixture.h"
#include "masters/Clientes_datos.h"
#include "platform/clock.h"
#include "platform/kept_connection.h"
#include "reports/Dec347.h"

class Dec347Test : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        ano(2025);
        ano(2026);
        ventas("DELETE FROM Clientes");
        ventas("DELETE FROM Proveedores");
    }
    void factura(int a, const char* tabla, const char* cliente, double total, const char* fecha = nullptr)
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO %1 (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2) "
                               "VALUES (1, '', ?, ?, ?, ?)")
                    .arg(QString::fromLatin1(tabla)),
                {fecha ? QString::fromLatin1(fecha) : QStringLiteral("%1-05-10 00:00:00").arg(a), QString::fromUtf8(cliente),
                 total, total * 2});
    }
    QStringList lista(Dec347::Filtros f)
    {
        if (!f.Inicio.isValid()) {
            f.Inicio = QDate(2026, 1, 1);
            f.Fin = QDate(2026, 12, 31);
        }
        auto db = base();
        const Dec347::Resultado r = Dec347::Calcula_Lista(*db, f);
        QStringList l;
        for (const auto& fila : r.filas)
            l << QStringLiteral("%1|%2|%3|%4").arg(fila.Codigo, fila.Nombre, fila.Total).arg(fila.Ano);
        return l;
    }
};

// The amount limits, both inclusive, a 0 total never listed; a name with an apostrophe and a
// name shared by two customers (one row, the first one's code).
TEST_F(Dec347Test, LimitsAndNames)
{
    ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Justo'), ('2', 'Corto'), ('3', 'Bar O''Neill'), "
           "('4', 'Bar Sol'), ('5', 'Bar Sol'), ('6', 'Abono'), ('7', 'Cero'), ('8', 'Sin facturas'), ('9', '')");
    factura(2026, "GralFact", "Justo", 3006.00);
    factura(2026, "GralFact", "Corto", 3005.99);
    factura(2026, "GralFact", "Bar O'Neill", 2000);
    factura(2026, "GralFact", "Bar O'Neill", 1500);
    factura(2026, "GralFact", "Bar Sol", 4000);
    factura(2026, "GralFact", "Abono", -20);
    factura(2026, "GralFact", "Cero", 10);
    factura(2026, "GralFact", "Cero", -10);
    factura(2026, "GralAlb", "Corto", 100);   // delivery notes are not counted
    EXPECT_EQ(lista({}), QStringList({"3|Bar O'Neill|3500.00|2026", "4|Bar Sol|4000.00|2026", "2|Corto|3005.99|2026",
                                      "1|Justo|3006.00|2026"}));

    Dec347::Filtros f;
    f.Minimo = Dec347::Lee_Limite(QString());
    f.Maximo = Dec347::Lee_Limite(QStringLiteral("500"));
    EXPECT_EQ(lista(f), QStringList({"6|Abono|-20.00|2026"}));
}

TEST_F(Dec347Test, LimitTexts)
{
    const std::pair<const char*, double> casos[] = {{"3006", 3006}, {"", 0}, {"abc", 0}, {"3005,99", 3005.99},
                                                    {"-5", -5}};
    for (const auto& [texto, valor] : casos)
        EXPECT_DOUBLE_EQ(Dec347::Lee_Limite(QString::fromUtf8(texto)), valor) << texto;
}

// A partial year counts its own days; a range over two years gives one row per year, a party
// first met in the later year still in name order.
TEST_F(Dec347Test, DatesAndYears)
{
    ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Ana'), ('2', 'Ábalos')");
    factura(2026, "GralFact", "Ábalos", 3500);
    factura(2026, "GralFact", "Ana", 5000, "2026-06-30 00:00:00");
    factura(2026, "GralFact", "Ana", 4000, "2026-07-01 00:00:00");
    factura(2026, "GralFact", "Ana", 1, "2026-12-31 00:00:00");
    factura(2025, "GralFact", "Ana", 3100);
    Dec347::Filtros f;
    f.Inicio = QDate(2026, 7, 1);
    f.Fin = QDate(2026, 12, 31);
    EXPECT_EQ(lista(f), QStringList({"1|Ana|4001.00|2026"}));
    f.Inicio = QDate(2025, 1, 1);
    EXPECT_EQ(lista(f), QStringList({"2|Ábalos|3500.00|2026", "1|Ana|3100.00|2025", "1|Ana|9001.00|2026"}));
    f.Fin = QDate(2024, 12, 31);   // the end before the start: nothing
    EXPECT_TRUE(lista(f).isEmpty());
}

// A year file that tells apart names its customers' file takes as one: the sums of one party
// are added before the limits, whatever each name's sum.
TEST_F(Dec347Test, YearFileComparingNamesOtherwise)
{
    ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Ana'), ('2', 'Luis')");
    ejecuta(Basico::Nombre_Base_Ano(2026), QStringLiteral("DROP TABLE GralFact"));
    ejecuta(Basico::Nombre_Base_Ano(2026),
            QStringLiteral("CREATE TABLE GralFact (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2)"));
    factura(2026, "GralFact", "ana", 2000);
    factura(2026, "GralFact", "ANA", 2000);
    factura(2026, "GralFact", "Luis", 3000);
    factura(2026, "GralFact", "LUIS", 5);
    EXPECT_EQ(lista({}), QStringList({"1|Ana|4000.00|2026"}));
    Dec347::Filtros f;
    f.Minimo = 0;
    f.Maximo = 3005.5;
    EXPECT_EQ(lista(f), QStringList({"2|Luis|3005.00|2026"}));
}

// Purchases: supplier invoices, supplier codes, the second currency's column.
TEST_F(Dec347Test, PurchasesInTheSecondCurrency)
{
    ventas("INSERT INTO Proveedores (Codigo, Proveedor) VALUES ('P1', 'Mayorista')");
    ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Mayorista')");
    factura(2026, "GralCompras", "Mayorista", 2000);
    Basico::Moneda_Activa = QStringLiteral("2");
    Dec347::Filtros f;
    f.Compras = true;
    EXPECT_EQ(lista(f), QStringList({"P1|Mayorista|4000.00|2026"}));
    f.Compras = false;
    EXPECT_TRUE(lista(f).isEmpty());
}

// The default minimum takes every total above 3,005.06, to the cent; a typed minimum holds as
// typed. Customers and invoices made by their own saves.
TEST_F(Dec347Test, MinimoPorDefectoAlCentimo)
{
    Basico::Perfil_Actual = QStringLiteral("11111111111");
    const struct {
        const char* nombre;
        const char* total;
    } clientes[] = {{"Aceites Sur", "3005.06"}, {"Bodega Norte", "3005.07"}, {"Casa Vieja", "3005.99"}, {"Don Pan", "3006.00"}};
    int codigo = 0;
    for (const auto& c : clientes) {
        Clientes::Cliente cl;
        cl.pon(QStringLiteral("Codigo"), QString::number(++codigo));
        cl.pon(QStringLiteral("Nombre"), QString::fromUtf8(c.nombre));
        ASSERT_FALSE(Clientes::Graba_Cliente(cl, QString()));
        Universal::Documento_Grabar f;
        f.doc.Nombre_Form = QStringLiteral("Fact");
        f.doc.Numero = codigo;
        f.doc.Fecha = QDate(2026, 3, 2);
        f.doc.Cliente = QString::fromUtf8(c.nombre);
        f.doc.CodCli = QString::number(codigo);
        f.Corrector = Universal::Corrector_Tipo(f.doc.Nombre_Form);
        f.doc.Lineas.push_back({QString(), QString(), QStringLiteral("Servicio"), QStringLiteral("1"),
                                QString::fromLatin1(c.total), QStringLiteral("0"), QString::fromLatin1(c.total), QString(),
                                QStringLiteral("0")});
        f.Total = f.Base = QString::fromLatin1(c.total);
        f.Forma_Pago = QStringLiteral("Efectivo");
        f.Cobrado = true;
        const Universal::Resultado_Documento r = Universal::Graba_Documento(f);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
    EXPECT_EQ(lista({}), QStringList({"2|Bodega Norte|3005.07|2026", "3|Casa Vieja|3005.99|2026", "4|Don Pan|3006.00|2026"}));
    EXPECT_DOUBLE_EQ(Dec347::Lee_Limite(Dec347::kMinimo_Defecto), Dec347::Filtros().Minimo);

    const struct {
        const char* minimo;
        QStringList nombres;
    } tecleados[] = {{"3006", {"Don Pan"}}, {"3005,99", {"Casa Vieja", "Don Pan"}},
                     {"3005,06", {"Aceites Sur", "Bodega Norte", "Casa Vieja", "Don Pan"}}};
    for (const auto& t : tecleados) {
        Dec347::Filtros f;
        f.Minimo = Dec347::Lee_Limite(QString::fromLatin1(t.minimo));
        QStringList nombres;
        for (const QString& fila : lista(f))
            nombres << fila.section(u'|', 1, 1);
        EXPECT_EQ(nombres, t.nombres) << t.minimo;
    }
}

// The window computes the list again on the connection it keeps, the year files left attached
// between two lists: each list reads the files as they are then (an invoice added by another till,
// a year file created, a file put back from a copy), and the files stay free for the other tills
// meanwhile, also while the kept connection writes to its own file.
TEST_F(Dec347Test, KeptConnectionReadsTheFilesAsTheyAreNow)
{
    ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Ana'), ('2', 'Luis'), ('3', 'Marta')");
    factura(2026, "GralFact", "Ana", 4000);
    platform::KeptConnection conexion;
    const auto listaEn = [&](int desde, int hasta) {
        Dec347::Filtros f;
        f.Minimo = Dec347::Lee_Limite(Dec347::kMinimo_Defecto);
        f.Inicio = QDate(desde, 1, 1);
        f.Fin = QDate(hasta, 12, 31);
        platform::Database* db = conexion.get(m_carpeta.file("Ventas.mdb"));
        EXPECT_TRUE(db);
        QStringList l;
        if (!db)
            return l;
        const Dec347::Resultado r = Dec347::Calcula_Lista(*db, f);
        EXPECT_TRUE(r.No_Leidos.isEmpty());
        for (const auto& fila : r.filas)
            l << QStringLiteral("%1|%2|%3").arg(fila.Codigo, fila.Total).arg(fila.Ano);
        return l;
    };
    EXPECT_EQ(listaEn(2026, 2026), QStringList({"1|4000.00|2026"}));

    // Another till writes to the year file, which this connection keeps attached.
    {
        auto otro = platform::Database::open(m_carpeta.file(Basico::Nombre_Base_Ano(2026)));
        ASSERT_TRUE(otro);
        platform::Transaction t(*otro);
        ASSERT_TRUE(otro->execute("INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2) "
                                  "VALUES (2, '', '2026-06-01 00:00:00', 'Luis', 3500, 0)"));
        ASSERT_TRUE(t.commit()) << otro->lastError().toStdString();
    }
    EXPECT_EQ(listaEn(2026, 2026), QStringList({"1|4000.00|2026", "2|3500.00|2026"}));

    // The year after is created meanwhile.
    EXPECT_EQ(listaEn(2026, 2027), QStringList({"1|4000.00|2026", "2|3500.00|2026"}));
    ano(2027);
    factura(2027, "GralFact", "Marta", 5000);
    EXPECT_EQ(listaEn(2026, 2027), QStringList({"1|4000.00|2026", "2|3500.00|2026", "3|5000.00|2027"}));

    // The 2026 file replaced by another one (a copy put back), without Luis's invoice.
    EXPECT_EQ(listaEn(2026, 2026), QStringList({"1|4000.00|2026", "2|3500.00|2026"}));
    const QString ruta = m_carpeta.file(Basico::Nombre_Base_Ano(2026));
    const QString copia = m_carpeta.file(QStringLiteral("copia.mdb"));
    ASSERT_TRUE(QFile::copy(ruta, copia));
    {
        auto db = platform::Database::open(copia);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("DELETE FROM GralFact WHERE Cliente = 'Luis'"));
    }
    ASSERT_EQ(std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(ruta).constData()), 0);
    EXPECT_EQ(listaEn(2026, 2026), QStringList({"1|4000.00|2026"}));

    // A unit of work on the kept connection holds no other till back on the year file.
    platform::Database* db = conexion.get(m_carpeta.file("Ventas.mdb"));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->beginWrite());
    ASSERT_TRUE(db->execute("UPDATE Clientes SET Nombre = 'Ana' WHERE Codigo = '1'"));
    {
        auto otro = platform::Database::open(ruta);
        ASSERT_TRUE(otro);
        ASSERT_TRUE(otro->beginWrite()) << otro->lastError().toStdString();
        ASSERT_TRUE(otro->execute("DELETE FROM GralFact WHERE Cliente = 'Ana'"));
        ASSERT_TRUE(otro->commit()) << otro->lastError().toStdString();
    }
    ASSERT_TRUE(db->commit());
    EXPECT_EQ(listaEn(2026, 2026), QStringList());
}
