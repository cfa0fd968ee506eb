/*
 * Exercises the customer functions against small databases made for the test: search, checks
 * before saving, save and delete, photos, balances and the list of debtors. The tests call a
 * Clientes function, then compare what it returns and, where it writes, what SQL reads back from
 * Ventas.mdb. Expected values build on the fixture's customers: 1 García López with a balance of
 * 120, 2 Martín Ruiz with 0, and 120 Pérez Sanz with a Null one. The balance detail tests first
 * put documents and payments into yearly files, which Calcula_Saldo adds up and carries back to
 * the customer's stored balance.
 */
#include <QDir>
#include <QFile>

#include "masters/Clientes_datos.h"
#include "masters/Clientes_saldo.h"
#include "sales/Saldo_Cliente.h"
#include "masters/clientes_fixture.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace {

using ClientesDatos = ClientesTest;

// Filled fields are combined with "and": "ar" alone finds 1 and 2, and adding the phone part "600"
// leaves 1. An empty field sets no condition, so the empty filter lists all the customers of the
// fixture.
TEST_F(ClientesDatos, BuscaPorNombreCodigoNifYTelefono)
{
    struct Caso {
        Clientes::Filtro filtro;
        QStringList codigos;
    };
    // Takes name, code, tax number and phone in that order. The list order is left at its default,
    // which the expected lists show to be by name.
    auto f = [](QString nombre, QString codigo, QString dni, QString tfno) {
        Clientes::Filtro r;
        r.nombre = nombre;
        r.codigo = codigo;
        r.dni = dni;
        r.telefono = tfno;
        return r;
    };
    const Caso casos[] = {
        {f("", "", "", ""), {"1", "2", "120"}},
        {f("ar", "", "", ""), {"1", "2"}},               // any part, accents and case ignored
        {f("MARTIN", "", "", ""), {"2"}},
        {f("", "12", "", ""), {}},                         // the code is exact
        {f("", "120", "", ""), {"120"}},
        {f("", "", "b18", ""), {"2"}},
        {f("", "", "", "111"), {"1", "120"}},              // landline or mobile
        {f("", "", "", "333444"), {"2"}},
        {f("%", "", "", ""), {}},                          // a typed wildcard is a plain character
        {f("ar", "", "", "600"), {"1"}},
    };
    for (const Caso& c : casos) {
        QStringList codigos;
        // Column 0 of a found row is the code. The lists are compared unsorted, so a change in the
        // order of the result fails here too.
        for (const QStringList& fila : Clientes::Busca_Clientes(c.filtro))
            codigos << fila[0];
        EXPECT_EQ(codigos, c.codigos) << c.filtro.nombre.toStdString() << "/" << c.filtro.codigo.toStdString() << "/"
                                      << c.filtro.dni.toStdString() << "/" << c.filtro.telefono.toStdString();
    }
}

// The list orders of the menus; ties by name; an order outside the card's columns is by name.
TEST_F(ClientesDatos, BuscaEnElOrdenPedido)
{
    // The third order is not a column name. It must give the same list as "Nombre", and the text
    // must not reach the database as part of a statement.
    const struct {
        const char* orden;
        QStringList codigos;
    } casos[] = {
        {"Nombre", {"1", "2", "120"}},
        {"Provincia", {"1", "120", "2"}},
        {"Nombre; DROP TABLE Clientes", {"1", "2", "120"}},
    };
    for (const auto& c : casos) {
        Clientes::Filtro f;
        f.orden = QString::fromUtf8(c.orden);
        QStringList codigos;
        for (const QStringList& fila : Clientes::Busca_Clientes(f))
            codigos << fila[0];
        EXPECT_EQ(codigos, c.codigos) << c.orden;
    }
}

TEST_F(ClientesDatos, ComprobacionesAntesDeGrabar)
{
    auto db = abre();
    ASSERT_TRUE(db);
    struct Caso {
        QString codigo, nombre, anterior;
        bool repetidos;
        QString mensaje;
    };
    // A row holds the code and name to save, the code the customer had before (empty for a new
    // one) and whether repeated names are allowed. That last flag lets a second "Martín Ruiz"
    // through but has no effect on codes: "2" is refused with the flag set.
    const Caso casos[] = {
        {"", "Nuevo", "", true, "No se puede dejar el código en blanco."},
        {"7", " ", "", true, "No se puede dejar el nombre en blanco."},
        {"2", "Nuevo", "", true, "Ya existe otro cliente con dicho código."},
        {"2", "García López", "1", true, "Ya existe otro cliente con dicho código."},
        {"1", "García López", "1", false, ""},             // itself is no other
        {"7", "Martín Ruiz", "", false, "Ya existe otro cliente con dicho nombre."},
        {"7", "Martín Ruiz", "", true, ""},
    };
    for (const Caso& c : casos) {
        Clientes::Cliente cl;
        cl.pon("Codigo", c.codigo);
        cl.pon("Nombre", c.nombre);
        const auto fallo = Clientes::Comprueba_Cliente(*db, cl, c.anterior, c.repetidos);
        // No failure becomes a null QString, which compares equal to the empty message of the
        // accepted rows.
        EXPECT_EQ(fallo ? fallo->mensaje : QString(), c.mensaje) << c.codigo.toStdString();
    }
}

// Follows one customer through creation, change of code and deletion; the steps depend on each
// other. Graba_Cliente returns a failure, so ASSERT_FALSE means it was saved, while Borra_Cliente
// returns true when it succeeds.
TEST_F(ClientesDatos, CreaCambiaYBorraConSusFicherosDeCambios)
{
    activaOnline();
    // The highest code in the fixture is 120, so 121 is proposed. Asking does not use the number
    // up; it is the save below that leaves the counter at 121 and makes 122 the next proposal.
    EXPECT_EQ(Clientes::Siguiente_Codigo(), "121");
    Clientes::Cliente c;
    c.pon("Codigo", "121");
    c.pon("Nombre", "O'Brien");
    c.pon("Tfno1", "958000000");
    c.pon("Descuento", 5.5);
    ASSERT_FALSE(Clientes::Graba_Cliente(c, "", true, {}, {{0, "azul"}, {3, "20250101"}}));
    EXPECT_EQ(filas("SELECT Codigo, Nombre, Tfno1, Descuento FROM Clientes WHERE Codigo = '121'"),
              QStringList{"121|O'Brien|958000000|5.5"});
    EXPECT_EQ(filas("SELECT Indice, Valor FROM ConfClientes WHERE Cliente = '121' ORDER BY Indice"),
              (QStringList{"0|azul", "3|20250101"}));
    EXPECT_EQ(filas("SELECT Contador FROM Contadores WHERE Nombre_Form = 'Clientes'"), QStringList{"121"});
    EXPECT_EQ(Clientes::Siguiente_Codigo(), "122");

    c.pon("Codigo", "121B");
    c.pon("Nombre", "O'Brien Díaz");
    // The second argument is the code the row is stored under, so 121 becomes 121B in place
    // instead of a second customer appearing. The settings are replaced as a whole: index 0 turns
    // to "verde" and index 3, not passed this time, is gone.
    ASSERT_FALSE(Clientes::Graba_Cliente(c, "121", true, {}, {{0, "verde"}}));
    EXPECT_EQ(filas("SELECT Codigo, Nombre FROM Clientes WHERE Nombre LIKE 'O*'"), QStringList{"121B|O'Brien Díaz"});
    EXPECT_EQ(filas("SELECT Cliente, Indice, Valor FROM ConfClientes"), QStringList{"121B|0|verde"});

    // A change to a customer that is gone meanwhile is refused, not lost in silence.
    Clientes::Cliente otro;
    otro.pon("Codigo", "555");
    otro.pon("Nombre", "Nadie");
    const auto perdido = Clientes::Graba_Cliente(otro, "555");
    ASSERT_TRUE(perdido);
    EXPECT_EQ(perdido->mensaje, "No se pudo grabar el cliente.");

    ASSERT_TRUE(Clientes::Borra_Cliente("121B"));
    EXPECT_TRUE(filas("SELECT Codigo FROM Clientes WHERE Codigo = '121B'").isEmpty());
    EXPECT_TRUE(filas("SELECT * FROM ConfClientes").isEmpty());
    // A change of code is recorded as a delete of 121 followed by the values of 121B, so a
    // receiver keyed by code does not keep both. The refused save of 555 leaves no record.
    EXPECT_EQ(registrosOnline(), (QStringList{"Clientes|Codigo='121'|[Values]", "Clientes|Codigo='121'|[Delete]",
                                              "Clientes|Codigo='121B'|[Values]", "Clientes|Codigo='121B'|[Delete]"}));
}

TEST_F(ClientesDatos, AumentaSaldoPorNombre)
{
    struct Caso {
        const char* nombre;
        double importe;
        const char* saldo;
    };
    // The rows run in order on one database and build on each other: 120 - 50 = 70, then 70 + 0.25
    // = 70.25. For a name without a customer the call still returns true, so the result does not
    // tell whether a row was changed.
    const Caso casos[] = {
        {"García López", -50, "70"},
        {"García López", 0.25, "70.25"},
        {"Pérez Sanz", 10, "10"},          // a Null balance counts 0
        {"Nadie", 10, ""},                 // no row: nothing written
    };
    for (const Caso& c : casos) {
        EXPECT_TRUE(Clientes::Aumenta_Saldo(QString::fromUtf8(c.nombre), c.importe));
        EXPECT_EQ(saldo(QString::fromUtf8(c.nombre)), QString::fromLatin1(c.saldo)) << c.nombre;
    }
}

TEST_F(ClientesDatos, FotoDelCodigoQuedaEnSuCarpeta)
{
    struct Caso {
        const char* codigo;
        const char* origen;
        const char* ruta;
    };
    // The stored path uses backslashes and takes its name from the code, not from the source file;
    // the extension is kept in lower case. Dots and slashes in the code turn into underscores:
    // "../../etc/passwd" has six characters before "etc" and gives six underscores. An empty code
    // gives "_", so the file still has a name.
    const Caso casos[] = {
        {"15", "/tmp/x/foto.JPG", "imagenes\\clientes\\15.jpg"},
        {"../../etc/passwd", "a.bmp", "imagenes\\clientes\\______etc_passwd.bmp"},
        {"..\\x", "b.png", "imagenes\\clientes\\___x.png"},
        {"", "c.jpeg", "imagenes\\clientes\\_.jpeg"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Clientes::Ruta_Foto_Cliente(QString::fromUtf8(c.codigo), QString::fromUtf8(c.origen)),
                  QString::fromUtf8(c.ruta));
    for (const char* nombre : {"a.jpg", "b.JPEG", "c.bmp", "d.png"})
        EXPECT_TRUE(Clientes::Es_Imagen(QString::fromLatin1(nombre))) << nombre;
    // The last extension decides, so "d.jpg.desktop" is no image, and neither is a name without an
    // extension.
    for (const char* nombre : {"a.exe", "b.sh", "c", "d.jpg.desktop"})
        EXPECT_FALSE(Clientes::Es_Imagen(QString::fromLatin1(nombre))) << nombre;
}

TEST_F(ClientesDatos, GrabaFotosCopiandoLasDeFuera)
{
    testing_support::TempDataFolder fuera;
    testing_support::writeFile(fuera.file("cara.jpg"), "jpg1");
    testing_support::writeFile(fuera.file("perfil.bmp"), "bmp2");
    // Stored photo paths are relative to the data folder, so it must point at the fixture's folder
    // before the save copies anything.
    platform::setDataFolder(m_carpeta.path());
    Clientes::Cliente c;
    c.pon("Codigo", "1");
    c.pon("Nombre", "García López");
    ASSERT_FALSE(Clientes::Graba_Cliente(c, "1", true,
                                         {{fuera.file("cara.jpg"), "Anotación de imagen 1"},
                                          {fuera.file("perfil.bmp"), "Anotación de imagen 2"}}));
    // The first photo is named after the code alone and the second gets "_2", which keeps them
    // apart even with equal extensions. The extension comes from the source file.
    EXPECT_EQ(filas("SELECT Codigo, Formulario, Ruta, Anotacion FROM Imagenes"),
              (QStringList{"1|frmClientes|imagenes\\clientes\\1.jpg|Anotación de imagen 1",
                           "1|frmClientes|imagenes\\clientes\\1_2.bmp|Anotación de imagen 2"}));
    EXPECT_EQ(testing_support::readFile(m_carpeta.file("imagenes/clientes/1.jpg")), "jpg1");
    EXPECT_EQ(testing_support::readFile(m_carpeta.file("imagenes/clientes/1_2.bmp")), "bmp2");
    // Saved again as they are stored: kept, not copied.
    ASSERT_FALSE(Clientes::Graba_Cliente(c, "1", true, Clientes::Lee_Fotos("1")));
    // Still two rows: a save replaces the customer's photo rows and does not add to them.
    EXPECT_EQ(filas("SELECT Ruta FROM Imagenes").size(), 2);
}

// Balance detail over the yearly files.
class DetalleSaldo : public ClientesTest {
protected:
    // Adds a document to the table of that year's file. The total goes in both currencies, the
    // second at 166.386. A null envio is stored as NULL and "" as an empty text, two cases the
    // detail must treat alike.
    void documento(int ano, const char* tabla, int numero, const char* fecha, double total, const char* pago,
                   const char* envio, const char* cliente = "García López")
    {
        ejecuta({QStringLiteral("INSERT INTO %1 (Numero, Fecha, Cliente, TotalMon1, TotalMon2, Pago, Envio) "
                                "VALUES (%2, '%3 00:00:00', '%4', %5, %6, '%7', %8)")
                     .arg(QString::fromLatin1(tabla))
                     .arg(numero)
                     .arg(QString::fromLatin1(fecha), QString::fromUtf8(cliente))
                     .arg(total)
                     .arg(total * 166.386)
                     .arg(QString::fromLatin1(pago),
                          envio ? QStringLiteral("'%1'").arg(QString::fromLatin1(envio)) : QStringLiteral("NULL"))},
                QStringLiteral("%1.mdb").arg(ano));
    }
    // Adds a payment on account. Its date is written as eight digits, unlike the documents' dashed
    // date with a time; the detail shows both as day/month/year.
    void entrega(int ano, int id, const char* fecha, const char* fpago, double importe, const char* nombre = "García López")
    {
        ejecuta({QStringLiteral("INSERT INTO Entregas_Saldo (ID, Nombre, Fecha, FPago, Importe) VALUES (%1, '%2', '%3', '%4', %5)")
                     .arg(id)
                     .arg(QString::fromUtf8(nombre), QString::fromLatin1(fecha), QString::fromLatin1(fpago))
                     .arg(importe)},
                QStringLiteral("%1.mdb").arg(ano));
    }
    // Flattens the detail to one text per line so that a whole list can be compared at once. The
    // last part tells documents ("rojo") from payments ("normal").
    static QStringList lineas(const Clientes::Detalle_Saldo& d)
    {
        QStringList r;
        for (const auto& l : d.lineas)
            r << QStringList{l.fecha, l.concepto, l.importe, l.documento ? "rojo" : "normal"}.join(u'|');
        return r;
    }
};

TEST_F(DetalleSaldo, RehaceElSaldoDeUnAnoDePrueba)
{
    documento(2025, "GralTicket", 7, "2025-03-02", 100, "Pendiente", nullptr);
    documento(2025, "GralFact", 3, "2025-04-01", 50, "1Pendiente", "");
    documento(2025, "GralAlb", 4, "2025-02-01", 25, "0Pendiente", "Fact3");    // passed on: not listed
    documento(2025, "GralAlb", 5, "2025-02-03", 10, "Pendiente", "R");          // listed
    documento(2025, "GralAlb", 6, "2025-02-04", -5, "Pendiente", nullptr);      // a return raises it
    documento(2025, "GralTicket", 8, "2025-03-03", 70, "Contado", nullptr);     // paid
    documento(2025, "GralPres", 9, "2025-03-03", 70, "Pendiente", nullptr);     // not a sale
    documento(2025, "GralTicket", 10, "2025-03-04", 70, "Pendiente", nullptr, "Martín Ruiz");
    documento(2024, "GralTicket", 1, "2024-12-30", 12.5, "Pendiente", nullptr);
    entrega(2025, 1, "20250410", "Efectivo", 30);
    entrega(2024, 1, "20241231", "Tarjeta", 2.5);

    // The list runs from the older year to the newer. Within a year come tickets, GralAlb,
    // GralFact and then payments, so 02/03/2025 stands before 03/02/2025: it is not sorted by date
    // across tables.
    const auto d = Clientes::Calcula_Saldo("García López");
    EXPECT_EQ(lineas(d), (QStringList{
                             "30/12/2024|Ticket  nº: 1|-12.50|rojo",
                             "31/12/2024|Entrega en Tarjeta|2.50|normal",
                             "02/03/2025|Ticket  nº: 7|-100.00|rojo",
                             "03/02/2025|Alb  nº: 5|-10.00|rojo",
                             "04/02/2025|Alb  nº: 6|5.00|rojo",
                             "01/04/2025|Fact  nº: 3|-50.00|rojo",
                             "10/04/2025|Entrega en Efectivo|30.00|normal",
                         }));
    // -12.50 + 2.50 - 100 - 10 + 5 - 50 + 30 = -135.00. The detail shows debts as negative, while
    // the customer's stored balance has the opposite sign, 135 for money owed.
    EXPECT_EQ(d.total_texto, "-135.00");
    EXPECT_TRUE(d.completo);
    EXPECT_TRUE(d.grabado);
    EXPECT_EQ(saldo("García López"), "135");
    EXPECT_EQ(saldo("Martín Ruiz"), "0");
}

TEST_F(DetalleSaldo, PagosDeMasDanSaldoNegativoYSinNadaCero)
{
    // The balances as the saves left them (the detail never lowers one it cannot account for).
    ejecuta({"UPDATE Clientes SET Saldo = -24.74 WHERE Nombre = 'Martín Ruiz'", "UPDATE Clientes SET Saldo = 0 WHERE Nombre = 'García López'"});
    entrega(2025, 1, "20250410", "Efectivo", 40, "Martín Ruiz");
    documento(2025, "GralTicket", 1, "2025-03-02", 15.255, "Pendiente", nullptr, "Martín Ruiz");
    // Adding the raw amounts would give 40 - 15.255 = 24.745. Rounding each line first makes the
    // total agree with the lines shown, and the customer, now in credit, keeps a negative stored
    // balance.
    auto d = Clientes::Calcula_Saldo("Martín Ruiz");
    EXPECT_EQ(d.total_texto, "24.74");   // each amount enters as shown: -15.26 + 40
    EXPECT_EQ(saldo("Martín Ruiz"), "-24.74");
    d = Clientes::Calcula_Saldo("García López");
    EXPECT_TRUE(d.lineas.empty());
    EXPECT_EQ(d.total_texto, "0.00");
    EXPECT_EQ(saldo("García López"), "0");
}

TEST_F(DetalleSaldo, UsaLaColumnaDeLaMonedaActiva)
{
    escribe(QStringLiteral("money.jpg"), "Euro\r\nPeseta\r\n 2 \r\n 166.386 \r\n2\r\n0\r\n2\r\n0\r\nEUR\r\nPts\r\n");
    // The currency settings are loaded from the file just written, so this call has to come before
    // the calculation.
    ASSERT_TRUE(Monedas::Establece_Valores());
    documento(2025, "GralTicket", 7, "2025-03-02", 100, "Pendiente", nullptr);
    const auto d = Clientes::Calcula_Saldo("García López");
    ASSERT_EQ(d.lineas.size(), 1u);
    // 100 * 166.386 = 16638.6, read from TotalMon2 and shown with no decimals as 16639. The stored
    // balance is that rounded figure too.
    EXPECT_EQ(d.lineas[0].importe, "-16639");
    EXPECT_EQ(saldo("García López"), "16639");
}

// Every year file there is: a year without one (2023 missing, or a new year whose file is not made
// yet) is skipped, never the end of the run, and the balance read whole is written.
TEST_F(DetalleSaldo, UnAnoSinFicheroNoCortaLaSerie)
{
    // Starts from 0 instead of the fixture's 120, so the 109 read back below comes from this
    // calculation.
    ejecuta({"UPDATE Clientes SET Saldo = 0 WHERE Nombre = 'García López'"});
    creaAno(2022);
    documento(2022, "GralTicket", 1, "2022-01-01", 99, "Pendiente", nullptr);
    documento(2024, "GralTicket", 1, "2024-01-01", 10, "Pendiente", nullptr);
    // 99 from 2022 and 10 from 2024 make 109 on both dates. In the second round the current year,
    // 2026, has no file, and the total must stay the same.
    for (const QDate& hoy : {QDate(2025, 6, 1), QDate(2026, 1, 2)}) {
        platform::Clock::set(QDateTime(hoy, QTime(9, 0)));
        const auto d = Clientes::Calcula_Saldo("García López");
        EXPECT_EQ(d.total_texto, "-109.00") << hoy.year();
        EXPECT_TRUE(d.completo && d.grabado);
        EXPECT_EQ(saldo("García López"), "109");
    }
    // The clock is shared by the whole process; left set, later tests would run on the 2026 date.
    platform::Clock::reset();
}

TEST_F(DetalleSaldo, UnaLecturaFallidaNoEscribeElSaldo)
{
    documento(2024, "GralTicket", 1, "2024-01-01", 10, "Pendiente", nullptr);
    // A file that exists but cannot be read differs from a missing one. The 10 of 2024 is still
    // readable, but a partial sum must not replace the stored 120, so both flags come back false.
    testing_support::writeFile(m_carpeta.file("2025.mdb"), "no es una base de datos");
    const auto d = Clientes::Calcula_Saldo("García López");
    EXPECT_FALSE(d.completo);
    EXPECT_FALSE(d.grabado);
    EXPECT_EQ(saldo("García López"), "120");
}

TEST_F(ClientesDatos, ListaDeDeudores)
{
    // Balances on both sides of zero, some smaller than a cent. A balance of exactly 0 is left out
    // of the list, and so is the fixture's Null one, while 0.004 stays in although it is shown as
    // 0.00.
    ejecuta({"UPDATE Clientes SET Saldo = -25.5 WHERE Codigo = '1'", "UPDATE Clientes SET Saldo = 40 WHERE Codigo = '2'",
             "INSERT INTO Clientes (Codigo, Nombre, Población, Provincia, Saldo) VALUES ('12', 'Ana Arco', 'Granada', 'Jaén', -0.001)",
             "INSERT INTO Clientes (Codigo, Nombre, Población, Provincia, Saldo) VALUES ('13', 'Luis Mar', 'Baza', 'Granada', 0.004)",
             "INSERT INTO Clientes (Codigo, Nombre, Saldo) VALUES ('14', 'Cero', 0)",
             "INSERT INTO Clientes (Codigo, Nombre, Saldo) VALUES ('15', 'Doce', 12.345)",
             "INSERT INTO Clientes (Codigo, Nombre, Saldo) VALUES ('16', 'Menos doce', -12.345)"});
    struct Caso {
        Clientes::Filtro_Deudores filtro;
        QStringList filas;
    };
    auto f = [](QString n, QString c, QString p, QString pr) { return Clientes::Filtro_Deudores{n, c, p, pr}; };
    // The shown figure is the balance with its sign turned, rounded up to the cent: -0.001 gives
    // 0.01, 12.345 gives -12.34 and -12.345 gives 12.35. The filter takes name, code, town and
    // province; blanks count as empty, the code is exact and the others match a part.
    const Caso casos[] = {
        {f("", "", "", ""), {"1|García López|25.50", "2|Martín Ruiz|-40.00", "12|Ana Arco|0.01", "13|Luis Mar|0.00",
                             "15|Doce|-12.34", "16|Menos doce|12.35"}},
        {f("ar", "", "", ""), {"1|García López|25.50", "2|Martín Ruiz|-40.00", "12|Ana Arco|0.01", "13|Luis Mar|0.00"}},
        {f("  ", " ", " ", ""), {"1|García López|25.50", "2|Martín Ruiz|-40.00", "12|Ana Arco|0.01", "13|Luis Mar|0.00",
                                 "15|Doce|-12.34", "16|Menos doce|12.35"}},
        {f("", "1", "", ""), {"1|García López|25.50"}},
        {f("", "", "gran", "gran"), {"1|García López|25.50"}},
        {f("", "", "", "granada"), {"1|García López|25.50", "13|Luis Mar|0.00"}},
        {f("x'", "", "", ""), {}},
    };
    for (const Caso& c : casos) {
        QStringList r;
        for (const auto& d : Clientes::Localiza_Deudores(c.filtro))
            r << d.codigo + u'|' + d.nombre + u'|' + Clientes::Texto_Deudor(d.saldo);
        // Both lists are sorted because the order of the debtors is not under test.
        r.sort();
        QStringList esperado = c.filas;
        esperado.sort();
        EXPECT_EQ(r, esperado) << c.filtro.nombre.toStdString();
    }
    // Repeated values come once, in order, without the customers that have no province. A balance
    // is not a column this lookup answers for, so it gives an empty list and no error.
    EXPECT_EQ(Clientes::Valores_Clientes("Provincia"), (QStringList{"Granada", "Jaén", "Málaga"}));
    EXPECT_TRUE(Clientes::Valores_Clientes("Saldo").isEmpty());
}

} // namespace
