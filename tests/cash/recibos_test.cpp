/*
 * Checks receipts end to end against a fresh data folder: the text file with place and issuer, the
 * validation messages, numbering, re-saving, moving between years, deleting, grouping invoices and
 * searching. A receipt is stored in the file of its issue year, so the tests read that year's
 * Recibos table directly to see what a save really wrote. Most saves go through Graba_Recibo,
 * which takes the row or invoices the receipt comes from and returns the number finally given. One
 * test runs two child processes of a disabled test to make two saves compete for the same
 * invoices.
 */
#include "cash/Recibos.h"

#include <QProcess>
#include <QThread>

#include "common/child_process.h"
#include "foundation/globales.h"
#include "masters/Contadores.h"
#include "masters/clientes_fixture.h"
#include "platform/files.h"

namespace {

class RecibosTest : public ClientesTest {
protected:
    // The profile is global to the process. TearDown runs even when an ASSERT stops a test
    // halfway, so a restricted profile cannot leak into the next test.
    void TearDown() override { Basico::Perfil_Actual.clear(); }
    // Rows come in rowid order: a row changed in place keeps its position, so the lists also tell
    // an update from a delete and insert. A NULL column shows as "null", an empty text as nothing.
    QStringList recibos(int ano = 2025)
    {
        return filas("SELECT Numero, Localidad, Importe, Concepto, Cuenta, Pagador FROM Recibos ORDER BY rowid",
                     QStringLiteral("%1.mdb").arg(ano));
    }
    // The defaults make a receipt that passes validation. Place, payer, account and due date stay
    // empty, which a new row stores as NULL.
    static Recibos::Recibo recibo(const char* numero, const char* concepto = "Reparación", const char* expedicion = "15/05/2025",
                                  const char* importe = "10")
    {
        Recibos::Recibo r;
        r.Numero = QString::fromLatin1(numero);
        r.Concepto = QString::fromUtf8(concepto);
        r.Expedicion = QString::fromLatin1(expedicion);
        r.Importe = QString::fromLatin1(importe);
        return r;
    }
    // Five invoices that differ in what the pending list looks at: 12, 15 and 18 are Ana's with a
    // NULL Envio, 20 is Ana's with an empty text in Envio, and 21 is Luis's. Ana's bank details
    // are there for the grouping to copy into the receipt's account.
    void facturas()
    {
        ejecuta({"INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, TotalMon1, TotalMon2, Envio) "
                 "VALUES (12, 'A', 'Ana', '2025-03-01 00:00:00', 100, 0, NULL)",
                 "INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, TotalMon1, TotalMon2, Envio) "
                 "VALUES (15, 'A', 'Ana', '2025-03-02 00:00:00', 50.5, 0, NULL)",
                 "INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, TotalMon1, TotalMon2, Envio) "
                 "VALUES (18, 'A', 'Ana', '2025-03-03 00:00:00', 20.25, 0, NULL)",
                 "INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, TotalMon1, TotalMon2, Envio) "
                 "VALUES (20, 'A', 'Ana', '2025-03-04 00:00:00', 9, 0, '')",
                 "INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, TotalMon1, TotalMon2, Envio) "
                 "VALUES (21, 'A', 'Luis', '2025-03-04 00:00:00', 9, 0, NULL)"},
                "2025.mdb");
        ejecuta({"INSERT INTO Clientes (Codigo, Nombre, [Datos Bancarios]) VALUES ('9', 'Ana', 'ES12 3456')"});
    }
    static QStringList numeros(const std::vector<Recibos::Factura_Pendiente>& l)
    {
        QStringList n;
        for (const auto& f : l)
            n << QString::number(f.Numero);
        return n;
    }
};

TEST_F(RecibosTest, ConfiguracionExacta)
{
    const QString fichero = m_carpeta.file("ConfImpRec.ini");
    EXPECT_EQ(ConfRec::Graba_Configuracion("Madrid", QString::fromUtf8("Comercial Pérez\nCalle Mayor 5")), std::nullopt);
    // Compared byte by byte: the place is the first line, é is the single byte E9 and not UTF-8,
    // and each line, the last included, ends in CR LF.
    EXPECT_EQ(testing_support::readFile(fichero), QByteArray("Madrid\r\nComercial P\xE9rez\r\nCalle Mayor 5\r\n"));
    // An empty place is refused and the file keeps every byte.
    EXPECT_EQ(ConfRec::Graba_Configuracion("", "Otra"), QStringLiteral("Es necesaria la localidad."));
    EXPECT_EQ(testing_support::readFile(fichero), QByteArray("Madrid\r\nComercial P\xE9rez\r\nCalle Mayor 5\r\n"));
    auto c = ConfRec::Lee_Configuracion();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Localidad, "Madrid");
    EXPECT_EQ(c->Expedidor, (QStringList {QString::fromUtf8("Comercial Pérez"), "Calle Mayor 5"}));

    struct Caso {
        const char* localidad;
        const char* expedidor;
        const char* leida;
        QStringList lineas;
    };
    // What is read back can differ from what was typed, because a comma separates like a line end.
    // "Madrid, España" leaves Madrid as the place and España as the first issuer line, and "Calle
    // Sol, 3" becomes two lines. Blank lines before the issuer's first text are dropped, those
    // inside it stay.
    const Caso casos[] = {
        {"Madrid", "", "Madrid", {}},
        {"Madrid, España", "Uno", "Madrid", {QString::fromUtf8("España"), "Uno"}},
        {"Sevilla", "Calle Sol, 3", "Sevilla", {"Calle Sol", "3"}},
        {"Sevilla", "\n\nCalle Sol\n\nBajo", "Sevilla", {"Calle Sol", "", "Bajo"}},
    };
    for (const Caso& k : casos) {
        ASSERT_EQ(ConfRec::Graba_Configuracion(QString::fromUtf8(k.localidad), QString::fromUtf8(k.expedidor)), std::nullopt);
        c = ConfRec::Lee_Configuracion();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Localidad, QString::fromUtf8(k.leida));
        EXPECT_EQ(c->Expedidor, k.lineas) << k.expedidor;
    }
    // With no file the configuration is nullopt, while Localidad falls back to an empty text, so
    // its callers need no check.
    QFile::remove(fichero);
    EXPECT_EQ(ConfRec::Lee_Configuracion(), std::nullopt);
    EXPECT_EQ(ConfRec::Localidad(), QString());
}

TEST_F(RecibosTest, Validacion)
{
    struct Caso {
        Recibos::Recibo r;
        const char* mensaje;
    };
    Recibos::Recibo venceMal = recibo("1");
    venceMal.Vencimiento = "32/01/2025";
    Recibos::Recibo venceSinExpedir = recibo("1", "x", "");
    venceSinExpedir.Vencimiento = "01/06/2025";
    // An empty message means the receipt is accepted. The number is tried on both sides of the
    // 32-bit limit: 2147483647 passes, 2147483648 does not. "5 OR 1=1" is refused whole instead of
    // being read as 5. The amount is typed the Spanish way, so 999.999,99 is the highest one
    // allowed.
    const Caso casos[] = {
        {recibo("1", ""), "El Concepto es obligatorio."},
        {venceMal, "La Fecha de vencimiento no es válida."},
        {venceSinExpedir, "La fecha de expedición es obligatoria."},
        {recibo("1", "x", "30/02/2025"), "La Fecha de expedición no es válida."},
        {recibo("", "x"), "El número es obligatorio."},
        {recibo("5 OR 1=1", "x"), "El número no es válido: ha de ser un número entero de 0 a 2.147.483.647."},
        {recibo("2147483648", "x"), "El número no es válido: ha de ser un número entero de 0 a 2.147.483.647."},
        {recibo("1000000000", "x"), ""},
        {recibo("2147483647", "x"), ""},
        {recibo("5", "x", "15/05/2025", "doce"),
         "«Importe» no es un número válido. Escriba solo cifras, con coma decimal si hace falta (por ejemplo, 1,10)."},
        {recibo("5", "x", "15/05/2025", "999.999,99"), ""},
    };
    // One character over each limit: 256 against 255 for the payer, 51 against 50 for the place.
    Recibos::Recibo pagadorLargo = recibo("5");
    pagadorLargo.Pagador = QString(256, u'p');
    Recibos::Recibo localidadLarga = recibo("5");
    localidadLarga.Localidad = QString(51, u'l');
    const Caso fueraDeRango[] = {
        {recibo("5", "x", "15/05/2025", ""), "El importe ha de ser mayor que 0 y de 999.999,99 como mucho."},
        {recibo("5", "x", "15/05/2025", "0"), "El importe ha de ser mayor que 0 y de 999.999,99 como mucho."},
        {recibo("5", "x", "15/05/2025", "-5"), "El importe ha de ser mayor que 0 y de 999.999,99 como mucho."},
        {recibo("5", "x", "15/05/2025", "123456789012"), "El importe ha de ser mayor que 0 y de 999.999,99 como mucho."},
        {pagadorLargo, "El pagador admite como mucho 255 caracteres y tiene 256."},
        {localidadLarga, "La localidad admite como mucho 50 caracteres y tiene 51."},
    };
    for (const Caso& c : fueraDeRango)
        EXPECT_EQ(Recibos::Valida_Recibo(c.r).value_or(QString()), QString::fromUtf8(c.mensaje)) << c.r.Importe.toStdString();
    for (const Caso& c : casos)
        EXPECT_EQ(Recibos::Valida_Recibo(c.r).value_or(QString()), QString::fromUtf8(c.mensaje)) << c.r.Numero.toStdString();
    // A concept over 255 characters is refused whole, never cut.
    const auto r = Recibos::Graba_Recibo({}, recibo("5", QByteArray(256, 'x').constData()));
    EXPECT_EQ(r.error, Recibos::kMsgConceptoLargo);
    // The refusal comes before anything is written: the year's table is still empty.
    EXPECT_EQ(recibos(), QStringList());
}

// Counter 42, save 57: counter 57 and 58 proposed; 30 leaves the counter; a new receipt typed
// with a stored number takes the next free one. "12,50" is 12.5.
TEST_F(RecibosTest, Numeracion)
{
    Contadores::Actualiza_Contador(42, "Recibos", "");
    EXPECT_EQ(Recibos::Asigna_Numero(), 43);
    auto r = Recibos::Graba_Recibo({}, recibo("57", "a", "15/05/2025", "12,50"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Recibos", ""), 57);
    EXPECT_EQ(Recibos::Asigna_Numero(), 58);
    ASSERT_TRUE(Recibos::Graba_Recibo({}, recibo("30", "b")).ok);
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Recibos", ""), 57);
    // 57 is already stored and the counter stands at 57, so the receipt is saved as 58. The caller
    // has to go on with r.Numero, not with the number typed.
    r = Recibos::Graba_Recibo({}, recibo("57", "c"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.Numero, 58);
    EXPECT_EQ(recibos(), (QStringList {"57|null|12.5|a|null|null", "30|null|10|b|null|null", "58|null|10|c|null|null"}));
}

// A re-save changes the row it loaded (empty boxes keep their columns); a new issue year moves
// it; the delete takes the chosen row only.
TEST_F(RecibosTest, RegrabarMoverYBorrar)
{
    activaOnline();
    Recibos::Recibo a = recibo("7", "uno");
    a.Pagador = "Ana";
    a.Cuenta = "ES1";
    ASSERT_TRUE(Recibos::Graba_Recibo({}, a).ok);
    Recibos::Recibo b = recibo("7", "dos");
    b.Numero = "8";
    ASSERT_TRUE(Recibos::Graba_Recibo({}, b).ok);
    Recibos::Recibo cambio = recibo("8", "uno cambiado", "15/05/2025", "11");
    // The first two values name the stored row to change, number 7 of 2025; an empty origin, as in
    // the saves above, makes a new receipt. The typed 8 is taken, so the row becomes 9.
    const auto r = Recibos::Graba_Recibo({7, 2025, {}}, cambio);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.Numero, 9);   // 8 is another receipt's
    EXPECT_EQ(recibos(), (QStringList {"9|null|11|uno cambiado|ES1|Ana", "8|null|10|dos|null|null"}));
    const auto leido = Recibos::Lee_Recibo(2025, 9);
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->Expedicion, "15/05/2025");
    EXPECT_EQ(leido->Importe, "11.00");

    // Another issue year: moved in one unit of work.
    ASSERT_TRUE(Recibos::Graba_Recibo({9, 2025, {}}, recibo("9", "uno", "20/12/2024")).ok);
    // The row has left 2025 and stands in 2024 with the account and payer it had, although the
    // receipt typed for the move left both empty.
    EXPECT_EQ(recibos(), QStringList {"8|null|10|dos|null|null"});
    EXPECT_EQ(recibos(2024), QStringList {"9|null|10|uno|ES1|Ana"});

    // A second row numbered 8, put in directly because a save would have given it another number.
    // The delete at the end has to take the first 8 and leave this one.
    ejecuta({"INSERT INTO Recibos (Numero, Concepto) VALUES (8, 'copia')"}, "2025.mdb");
    // Under this profile both the delete and the re-save are refused, so both rows are still there
    // for the delete made once the profile is cleared.
    Basico::Perfil_Actual = "11111111100";
    EXPECT_EQ(Recibos::Eliminar(2025, 8).error, Recibos::kMsgSinPermiso);
    EXPECT_EQ(Recibos::Graba_Recibo({8, 2025, {}}, recibo("8")).error, Recibos::kMsgSinPermiso);
    Basico::Perfil_Actual.clear();
    EXPECT_TRUE(Recibos::Eliminar(2025, 8).ok);
    EXPECT_EQ(recibos(), QStringList {"8|null|null|copia|null|null"});
}

// Grouping: the pending invoices and the receipt they make, which marks none of them.
TEST_F(RecibosTest, AgruparFacturas)
{
    facturas();
    auto lista = Recibos::Facturas_Pendientes(2025, "Ana");
    ASSERT_TRUE(lista);
    // 20 is missing although it is Ana's: pending means a NULL Envio, and an empty text does not
    // count as one.
    EXPECT_EQ(numeros(*lista), (QStringList {"12", "15", "18"}));
    EXPECT_EQ(numeros(*Recibos::Facturas_Pendientes(2025, "")), (QStringList {"12", "15", "18", "21"}));
    // A year that gives nothing to read returns nullopt, a client without invoices an empty list;
    // callers must tell them apart. The quote in O'Brien must not break the query.
    EXPECT_EQ(Recibos::Facturas_Pendientes(2023, ""), std::nullopt);
    EXPECT_TRUE(Recibos::Facturas_Pendientes(2025, "O'Brien")->empty());

    auto previo = Recibos::Agrupa_Facturas(*lista, 2025, "30/06/2025");
    // 100 + 50.5 + 20.25 = 170.75. The payer is the invoices' client and the account comes from
    // that client's record.
    EXPECT_EQ(previo.recibo.Importe, "170.75");
    EXPECT_EQ(previo.recibo.Concepto, QString::fromUtf8("Facturas Nº: 12, 15, 18"));
    EXPECT_EQ(previo.recibo.Pagador, "Ana");
    EXPECT_EQ(previo.recibo.Cuenta, "ES12 3456");
    EXPECT_EQ(previo.recibo.Expedicion, "15/05/2025");
    EXPECT_EQ(Recibos::Agrupa_Facturas({}, 2025, "").recibo.Concepto, QString::fromUtf8("Facturas Nº: "));

    // The grouping hands over no origins, so the save below has no invoice to stamp: every Envio
    // stays as it was and the same invoices are still pending afterwards.
    EXPECT_TRUE(previo.Origenes.empty());
    previo.recibo.Numero = QString::number(Recibos::Asigna_Numero());
    const auto r = Recibos::Graba_Recibo({-1, 2025, previo.Origenes}, previo.recibo);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(filas("SELECT Numero, Envio FROM GralFact ORDER BY Numero", "2025.mdb"),
              (QStringList {"12|null", "15|null", "18|null", "20|", "21|null"}));
    EXPECT_EQ(numeros(*Recibos::Facturas_Pendientes(2025, "")), (QStringList {"12", "15", "18", "21"}));
}

// The grouped receipt's amount keeps every digit up to the money range's top.
TEST_F(RecibosTest, AgruparHastaElMaximo)
{
    // 500000 + 499999.99 is exactly the highest amount the validation accepts. A number turned to
    // text with Qt's default six digits would come out as 1e+06, and 123456.78 as 123457.
    std::vector<Recibos::Factura_Pendiente> lista(2);
    lista[0].Numero = 1;
    lista[0].Total = 500000;
    lista[1].Numero = 2;
    lista[1].Total = 499999.99;
    EXPECT_EQ(Recibos::Agrupa_Facturas(lista, 2025, "").recibo.Importe, "999999.99");
    lista.resize(1);
    lista[0].Total = 123456.78;
    EXPECT_EQ(Recibos::Agrupa_Facturas(lista, 2025, "").recibo.Importe, "123456.78");
}

// Two tills saving receipts over the same invoices: one stamps them, the other is told.
TEST_F(RecibosTest, DosProcesosAgrupando)
{
    // The handshake makes the race certain: each child reads the pending invoices, reports ready
    // and waits for the file "adelante". Without it one child could save before the other had
    // read, and the late one would find fewer than three invoices and fail its own check.
    facturas();
    QProcess hijos[2];
    for (QProcess& h : hijos)
        testing_support::startChildTest(h, "RecibosHijo.DISABLED_Agrupa", {{"RECIBOS_CARPETA", m_carpeta.path()}});
    // Both read the pending invoices before either saves.
    for (QProcess& h : hijos)
        ASSERT_TRUE(testing_support::waitForLine(h));
    testing_support::writeFile(m_carpeta.file("adelante"));
    QStringList salidas;
    for (QProcess& h : hijos) {
        ASSERT_TRUE(h.waitForFinished(60000));
        const QByteArray salida = h.readAllStandardOutput();
        EXPECT_TRUE(testing_support::childPassed(h, salida));
        salidas << (salida.contains("RESULTADO ok") ? "ok" : salida.contains("RESULTADO avisado") ? "avisado" : "otro");
    }
    // Either child may win, so the results are sorted before comparing.
    salidas.sort();
    EXPECT_EQ(salidas, (QStringList {"avisado", "ok"}));
    // The child that was refused left no receipt behind.
    EXPECT_EQ(recibos().size(), 1);
}

// Disabled so that a normal run skips it: it needs the folder its parent passes in the
// environment. Being a separate process without the fixture, it sets the data folder and the
// currency values itself.
TEST(RecibosHijo, DISABLED_Agrupa)
{
    platform::setDataFolder(qEnvironmentVariable("RECIBOS_CARPETA"));
    ASSERT_TRUE(Monedas::Establece_Valores());
    const auto lista = Recibos::Facturas_Pendientes(2025, "Ana");
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->size(), 3u);
    // The ready line goes to stderr and is flushed at once, as the parent waits for it; the result
    // goes to stdout, which the parent reads after the child ends.
    std::fputs("listo\n", stderr);
    std::fflush(stderr);
    while (!QFile::exists(platform::dataFolder() + "/adelante"))
        QThread::msleep(10);
    // The origins are added by hand, since the grouping leaves them empty. They make the save
    // stamp the invoices, which is what the two children compete for.
    auto previo = Recibos::Agrupa_Facturas(*lista, 2025, "");
    for (const auto& f : *lista)
        previo.Origenes.push_back(Recibos::Origen {QStringLiteral("Fact"), f.Numero, f.Serie, 2025});
    previo.recibo.Expedicion = "15/05/2025";
    // Both children type 1. A taken number alone would just move the second receipt to the next
    // free one, so the refusal expected here comes from the invoices.
    previo.recibo.Numero = "1";
    const auto r = Recibos::Graba_Recibo({-1, 2025, previo.Origenes}, previo.recibo);
    if (r.ok)
        std::printf("RESULTADO ok\n");
    else if (r.error.startsWith("El documento"))
        std::printf("RESULTADO avisado\n");
    else
        std::printf("RESULTADO %s\n", r.error.toUtf8().constData());
    std::fflush(stdout);
}

TEST_F(RecibosTest, Busqueda)
{
    ASSERT_TRUE(Recibos::Graba_Recibo({}, recibo("3", "a", "31/12/2024")).ok);
    Recibos::Recibo r = recibo("2", "b", "02/01/2025");
    r.Pagador = "O'Brien";
    ASSERT_TRUE(Recibos::Graba_Recibo({}, r).ok);
    r = recibo("1", "c", "31/05/2025");
    r.Pagador = "Ana";
    ASSERT_TRUE(Recibos::Graba_Recibo({}, r).ok);
    const auto claves = [](const Recibos::Lista_Recibos& l) {
        QStringList n;
        for (const auto& f : l.filas)
            n << QStringLiteral("%1/%2").arg(f.Numero).arg(f.Ano);
        return n;
    };
    // The receipt saved with no payer is listed, under an empty payer.
    const auto todos = Recibos::Busca_Recibos(QDate(2024, 12, 31), QDate(2025, 5, 31), "");
    // Both end dates are included, and the range spans two year files. Within 2025 the order is
    // neither that of saving nor of issue: 1 was saved last and issued latest, yet comes before 2.
    EXPECT_EQ(claves(todos), (QStringList {"3/2024", "1/2025", "2/2025"}));
    ASSERT_FALSE(todos.filas.empty());
    EXPECT_EQ(todos.filas[0].Pagador, "");
    // Ending on 30/05 leaves out receipt 1, issued the day after.
    EXPECT_EQ(claves(Recibos::Busca_Recibos(QDate(2024, 1, 1), QDate(2025, 5, 30), "O'Brien")), QStringList {"2/2025"});
    EXPECT_TRUE(Recibos::Busca_Recibos(QDate(2025, 6, 1), QDate(2025, 1, 1), "").filas.empty());
    // 2024's file is overwritten with text that is no database. The search still returns the other
    // years' receipts and names the file in No_Leidos; 2023, also in the range, is not reported.
    testing_support::writeFile(m_carpeta.file("2024.mdb"), "roto");
    const auto l = Recibos::Busca_Recibos(QDate(2023, 1, 1), QDate(2025, 12, 31), "");
    EXPECT_EQ(claves(l), (QStringList {"1/2025", "2/2025"}));
    EXPECT_EQ(l.No_Leidos, QStringList {"2024.mdb"});
}

} // namespace
