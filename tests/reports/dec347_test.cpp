// The yearly list of operations with third parties on a new shop: customers and suppliers made by
// their cards, invoices, delivery notes and credit notes by the desk's own save and conversion.
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

#include "cash/escritorio_fixture.h"
#include "cash/tienda_nueva.h"
#include "common/fixtures.h"
#include "documents/Graba_Documento.h"
#include "documents/Pasar.h"
#include "foundation/base_ventas.h"
#include "foundation/ConfGral_ajustes.h"
#include "masters/Clientes_datos.h"
#include "masters/Provs.h"
#include "platform/clock.h"
#include "reports/Conexion_Informe.h"
#include "reports/Dec347.h"

class Dec347Test : public ::testing::Test {
protected:
    // A new shop started on 31 December 2026: its first start, its currency set in its window,
    // then the start after the login.
    void SetUp() override
    {
        m_moneda = Basico::Moneda_Activa;
        m_cambio = Basico::Cambio_Monedas;
        platform::Clock::set(QDateTime(QDate(2026, 12, 31), QTime(10, 0)));
        {
            platform::MessageScript script;
            tienda_nueva::primerArranque();
        }
        ASSERT_TRUE(Monedas::Graba_Ajustes({QStringLiteral("Euro"), QStringLiteral("EUR"), QStringLiteral("2"), QStringLiteral("2")}));
        ASSERT_TRUE(Monedas::Establece_Valores());
        Basico::Carga_Impuestos();
    }
    void TearDown() override
    {
        platform::Clock::reset();
        Basico::Moneda_Activa = m_moneda;
        Basico::Cambio_Monedas = m_cambio;
    }

    // Customers saved by the card, as new ones, each with its code.
    static void clientes(const std::vector<std::pair<const char*, const char*>>& lista)
    {
        for (const auto& [codigo, nombre] : lista) {
            Clientes::Cliente c;
            c.pon(QStringLiteral("Codigo"), QString::fromUtf8(codigo));
            c.pon(QStringLiteral("Nombre"), QString::fromUtf8(nombre));
            const auto fallo = Clientes::Graba_Cliente(c, QString(), ConfGral::boRepite_Clientes());
            ASSERT_FALSE(fallo) << fallo->mensaje.toStdString();
        }
    }
    // A sale of the desk (an invoice unless `tipo` says otherwise): one line of `total` with VAT
    // at 21 %, for the customer typed as `nombre` (the card's code with it), dated `fecha`,
    // saved as the editor's Aceptar saves it, not collected unless `cobrado`. The document as the
    // editor then holds it.
    static Universal::Documento_Grabar factura(const char* nombre, double total, QDate fecha = QDate(2026, 5, 10),
                                               const char* tipo = "Fact", bool cobrado = false)
    {
        auto d = escritorio_test::escritorio(tipo, "", {{"S1", 1, total, 21}}, "Efectivo", cobrado, true);
        d.doc.Numero = 0;
        d.doc.Fecha = fecha;
        d.doc.Hora = QStringLiteral("10:00");
        d.doc.Cliente = QString::fromUtf8(nombre);
        d.doc.CodCli = Clientes::Devuelve_Codigo_Cliente(QString::fromUtf8(nombre));
        const Universal::Resultado_Documento r = escritorio_test::graba(d);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return d;
    }
    // The invoice passed on today into a credit note, as "Pasar a" does.
    static void abona(const Universal::Documento_Grabar& factura)
    {
        const auto r = Universal::Pasa_Documento({factura, {}}, {QStringLiteral("Factura de abono"), QString(), true});
        EXPECT_TRUE(r.ok) << r.error.toStdString();
    }
    QStringList lista(Dec347::Filtros f)
    {
        if (!f.Inicio.isValid()) {
            f.Inicio = QDate(2026, 1, 1);
            f.Fin = QDate(2026, 12, 31);
        }
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        if (!db)
            return {};
        const Dec347::Resultado r = Dec347::Calcula_Lista(*db, f);
        EXPECT_TRUE(r.No_Leidos.isEmpty());
        QStringList l;
        for (const auto& fila : r.filas)
            l << QStringLiteral("%1|%2|%3|%4").arg(fila.Codigo, fila.Nombre, fila.Total).arg(fila.Ano);
        return l;
    }

    testing_support::TempDataFolder m_carpeta;
    QString m_moneda;
    double m_cambio = 0;
};

// The amount limits, both inclusive, a 0 total never listed; a name with an apostrophe and a
// name shared by two customers (one row, the first one's code); an invoice without a customer,
// a customer without invoices.
TEST_F(Dec347Test, LimitsAndNames)
{
    clientes({{"1", "Justo"}, {"2", "Corto"}, {"3", "Bar O'Neill"}, {"4", "Bar Sol"}, {"5", "Bar Sol"}, {"6", "Abono"},
              {"7", "Cero"}, {"8", "Sin facturas"}});
    factura("Justo", 3006.00);
    factura("Corto", 3005.99);
    factura("Bar O'Neill", 2000);
    factura("Bar O'Neill", 1500);
    factura("Bar Sol", 4000);
    abona(factura("Abono", 20, QDate(2025, 11, 20)));   // credited this year, invoiced the year before
    abona(factura("Cero", 10));
    factura("Corto", 100, QDate(2026, 5, 10), "Alb");   // delivery notes are not counted
    factura("", 5000, QDate(2026, 5, 10), "Fact", true);   // collected: a debt needs a customer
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
    clientes({{"1", "Ana"}, {"2", "Ábalos"}});
    factura("Ábalos", 3500);
    factura("Ana", 5000, QDate(2026, 6, 30));
    factura("Ana", 4000, QDate(2026, 7, 1));
    factura("Ana", 1, QDate(2026, 12, 31));
    factura("Ana", 3100, QDate(2025, 5, 10));
    Dec347::Filtros f;
    f.Inicio = QDate(2026, 7, 1);
    f.Fin = QDate(2026, 12, 31);
    EXPECT_EQ(lista(f), QStringList({"1|Ana|4001.00|2026"}));
    f.Inicio = QDate(2025, 1, 1);
    EXPECT_EQ(lista(f), QStringList({"2|Ábalos|3500.00|2026", "1|Ana|3100.00|2025", "1|Ana|9001.00|2026"}));
    f.Fin = QDate(2024, 12, 31);   // the end before the start: nothing
    EXPECT_TRUE(lista(f).isEmpty());
}

// A year file that tells apart names its customers' file takes as one (its invoices' table
// rebuilt without the file's comparison of names): the sums of one party are added before the
// limits, whatever each name's sum.
TEST_F(Dec347Test, YearFileComparingNamesOtherwise)
{
    clientes({{"1", "Ana"}, {"2", "Luis"}});
    factura("ana", 2000);
    factura("ANA", 2000);
    factura("Luis", 3000);
    factura("LUIS", 5);
    {
        auto db = platform::Database::open(m_carpeta.file(Basico::Nombre_Base_Ano(2026)));
        ASSERT_TRUE(db);
        for (const char* sql : {"CREATE TABLE Otra AS SELECT Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2 FROM GralFact",
                                "DROP TABLE GralFact", "ALTER TABLE Otra RENAME TO GralFact"})
            ASSERT_TRUE(db->execute(QString::fromLatin1(sql))) << sql << ": " << db->lastError().toStdString();
    }
    EXPECT_EQ(lista({}), QStringList({"1|Ana|4000.00|2026"}));
    Dec347::Filtros f;
    f.Minimo = 0;
    f.Maximo = 3005.5;
    EXPECT_EQ(lista(f), QStringList({"2|Luis|3005.00|2026"}));
}

// Purchases: supplier invoices and supplier codes. A shop that keeps two currencies (its
// currency file of the older program: pesetas without decimals, euros active) lists the active
// currency's column.
TEST_F(Dec347Test, PurchasesInTheSecondCurrency)
{
    testing_support::writeFile(m_carpeta.file("money.jpg"),
                               "Pesetas\r\nEuros\r\n 2 \r\n 166.386 \r\n0\r\n2\r\n0\r\n2\r\nPts\r\n\x80\r\n");
    ASSERT_TRUE(Monedas::Establece_Valores());
    Provs::Ficha p;
    p.Codigo = QStringLiteral("P1");
    p.Campos[Provs::Campo::Proveedor] = QStringLiteral("Mayorista");
    ASSERT_EQ(Provs::Graba_Proveedor(p), Provs::Grabacion::Grabado);
    clientes({{"1", "Mayorista"}});
    auto d = escritorio_test::escritorio("Compras", "", {{"S1", 1, 3000, 21}}, "Efectivo", false);
    d.doc.Numero = 0;
    d.doc.Fecha = QDate(2026, 5, 10);
    d.doc.Cliente = QStringLiteral("Mayorista");
    d.doc.CodCli.reset();
    d.doc.CProv = QStringLiteral("P1");
    ASSERT_TRUE(escritorio_test::graba(d).ok);
    Dec347::Filtros f;
    f.Compras = true;
    EXPECT_EQ(lista(f), QStringList({"P1|Mayorista|3630.00|2026"}));
    // The pesetas made active: the other column, 3630 x 166.386.
    testing_support::writeFile(m_carpeta.file("money.jpg"),
                               "Pesetas\r\nEuros\r\n 1 \r\n 166.386 \r\n0\r\n2\r\n0\r\n2\r\nPts\r\n\x80\r\n");
    ASSERT_TRUE(Monedas::Establece_Valores());
    EXPECT_EQ(lista(f), QStringList({"P1|Mayorista|603981|2026"}));
    f.Compras = false;
    EXPECT_TRUE(lista(f).isEmpty());
}

// The default minimum takes every total above 3,005.06, to the cent; a typed minimum holds as
// typed.
TEST_F(Dec347Test, MinimoPorDefectoAlCentimo)
{
    const struct {
        const char* codigo;
        const char* nombre;
        double total;
    } clientesTotales[] = {{"1", "Aceites Sur", 3005.06}, {"2", "Bodega Norte", 3005.07}, {"3", "Casa Vieja", 3005.99},
                           {"4", "Don Pan", 3006.00}};
    for (const auto& c : clientesTotales) {
        clientes({{c.codigo, c.nombre}});
        factura(c.nombre, c.total, QDate(2026, 3, 2));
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
// between two lists: each list reads the files as they are then (an invoice saved by another
// till, a year file created, a file put back from a copy), and the files stay free for the other
// tills meanwhile, also while the kept connection writes to its own file.
TEST_F(Dec347Test, KeptConnectionReadsTheFilesAsTheyAreNow)
{
    clientes({{"1", "Ana"}, {"2", "Luis"}, {"3", "Marta"}});
    factura("Ana", 4000);
    const auto listaEn = [&](int desde, int hasta) {
        Dec347::Filtros f;
        f.Minimo = Dec347::Lee_Limite(Dec347::kMinimo_Defecto);
        f.Inicio = QDate(desde, 1, 1);
        f.Fin = QDate(hasta, 12, 31);
        Informes::Conexion_Informe db(f.Inicio, f.Fin);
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

    // A copy of the 2026 file as it is now, put back later.
    const QString ruta = m_carpeta.file(Basico::Nombre_Base_Ano(2026));
    const QString copia = m_carpeta.file(QStringLiteral("copia.mdb"));
    ASSERT_TRUE(QFile::copy(ruta, copia));

    // Another till saves an invoice in the year file, which this connection keeps attached.
    factura("Luis", 3500, QDate(2026, 6, 1));
    EXPECT_EQ(listaEn(2026, 2026), QStringList({"1|4000.00|2026", "2|3500.00|2026"}));

    // The year after is created meanwhile: its first till accepts the new year's question.
    EXPECT_EQ(listaEn(2026, 2027), QStringList({"1|4000.00|2026", "2|3500.00|2026"}));
    platform::Clock::set(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Yes);
        ASSERT_TRUE(Basico::Atiende_Ano_Nuevo());
        EXPECT_EQ(s.texts(), QStringList {QStringLiteral("Se ha detectado el comienzo de un nuevo año. ¿Desea inicializar los "
                                                         "contadores a cero?")});
    }
    factura("Marta", 5000, QDate(2027, 1, 2));
    EXPECT_EQ(listaEn(2026, 2027), QStringList({"1|4000.00|2026", "2|3500.00|2026", "3|5000.00|2027"}));

    // The copy put back: the 2026 file without Luis's invoice.
    EXPECT_EQ(listaEn(2026, 2026), QStringList({"1|4000.00|2026", "2|3500.00|2026"}));
    ASSERT_EQ(std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(ruta).constData()), 0);
    EXPECT_EQ(listaEn(2026, 2026), QStringList({"1|4000.00|2026"}));

    // A unit of work on the kept connection holds no other till back on the year file (a
    // write of the year file alone: the program's own saves write "Ventas.mdb" too).
    {
        Informes::Conexion_Informe db(QDate(2026, 1, 1), QDate(2026, 12, 31));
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
    }
    EXPECT_EQ(listaEn(2026, 2026), QStringList());
}
