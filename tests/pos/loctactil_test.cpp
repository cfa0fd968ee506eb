/*
 * Checks the ticket search over the yearly files, with its sums, filters and permission, and then
 * the customer search. The ticket tests pass a filter structure to Localizar and compare the rows
 * in the short form of the fixture, while the customer tests compare names. The active currency
 * and the seller's profile are global values that the searches and permission checks read, so a
 * test sets them just before the call they affect.
 */
#include "loctactil_fixture.h"

#include "common/fixtures.h"
#include "pos/LocCliTactil.h"
#include "pos/LocTactil.h"

namespace {

TEST_F(LocTactilTest, BuscaDelAnoMasNuevoAlMasViejoConSumas)
{
    // Years run from newest to oldest, and numbers downwards within a year. Ticket 5 of 2022
    // belongs to series B and stays out.
    const LocTactil::Resultado r = LocTactil::Localizar(filtros());
    EXPECT_EQ(numeros(r), (QStringList {"2/2024", "1/2024", "4/2022*", "3/2022"}));
    // Sums are in whole cents: 5.50 + 10.00 + 24.20 + 12.10 gives 5180, the bases 4326, and the
    // difference, 854, is the tax.
    EXPECT_EQ(r.Total, 550 + 1000 + 2420 + 1210);
    EXPECT_EQ(r.Base, 500 + 826 + 2000 + 1000);
    EXPECT_EQ(r.Impuestos, r.Total - r.Base);
    EXPECT_EQ(*r.filas[3].Impuestos, 210);
    EXPECT_EQ(r.filas[3].Cliente, "Ana");

    // With currency "2" the total comes from TotalMon2: 0.5 + 1 + 4 + 2 is 750 cents. The value is
    // global, so it is put back afterwards.
    Basico::Moneda_Activa = QStringLiteral("2");
    EXPECT_EQ(LocTactil::Localizar(filtros()).Total, 50 + 100 + 400 + 200);
    Basico::Moneda_Activa = QStringLiteral("1");

    // Filters, each bound: number, customer, seller, concept (series matched, wildcards literal).
    const struct {
        const char* campo;
        const char* valor;
        // Concepts match in part and without regard to case: "leche" finds "LECHE ENTERA" and
        // "Leche desnatada". The series B line has number 1 as well, so a match by number alone
        // would wrongly add ticket 1 of series A.
        QStringList esperado;
    } casos[] = {
        {"Numero", "4", {"4/2022*"}},
        {"Cliente", "Bea", {"4/2022*"}},
        {"Cliente", "Ana' OR '1'='1", {}},
        {"Vendedor", "Luis", {"3/2022"}},
        {"Concepto", "leche", {"2/2024", "3/2022"}},
        {"Concepto", "50%", {"4/2022*"}},
        {"Concepto", "%", {"4/2022*"}},
        {"Concepto", "_", {}},
    };
    for (const auto& c : casos) {
        // A fresh copy for each case keeps the filter of one case out of the next.
        LocTactil::Filtros f = filtros();
        const QString v = QString::fromUtf8(c.valor);
        const QLatin1String campo(c.campo);
        // A name not compared here falls through to Concepto, so a case for a new filter needs its
        // own branch.
        if (campo == QLatin1String("Numero"))
            f.Numero = v;
        else if (campo == QLatin1String("Cliente"))
            f.Cliente = v;
        else if (campo == QLatin1String("Vendedor"))
            f.Vendedor = v;
        else
            f.Concepto = v;
        EXPECT_EQ(numeros(LocTactil::Localizar(f)), c.esperado) << c.campo << "=" << c.valor;
    }

    // No file in the range: nothing, and it says so; an end before the start lists nothing.
    LocTactil::Filtros f = filtros();
    f.Inicio = QDate(2023, 1, 1);
    f.Fin = QDate(2023, 12, 31);
    EXPECT_FALSE(LocTactil::Localizar(f).Algun_Ano);
    f.Inicio = QDate(2024, 2, 1);
    f.Fin = QDate(2024, 1, 1);
    EXPECT_TRUE(LocTactil::Localizar(f).filas.empty());
}

// A ticket an old file holds with amounts outside the money range is listed without them and
// adds nothing to the sums (never wrapped cents).
TEST_F(LocTactilTest, ImportesFueraDeRangoNoSuman)
{
    // The date lies inside the default range and the payments are 0, so the ticket must appear,
    // marked as unpaid.
    ejecuta({"INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Importe, IPago1, IPago2, IPago3) "
             "VALUES (5, 'A', '2024-01-11 00:00:00', 'Ana', 1e20, 1e20, 1e308, 0, 0, 0)"},
            "2024.mdb");
    const LocTactil::Resultado r = LocTactil::Localizar(filtros());
    // Ticket 5 of 11 January comes before ticket 2 of 12 January: within a year the rows follow
    // the number, not the date.
    EXPECT_EQ(numeros(r), (QStringList {"5/2024*", "2/2024", "1/2024", "4/2022*", "3/2022"}));
    EXPECT_EQ(r.Total, 550 + 1000 + 2420 + 1210);
    EXPECT_EQ(r.Base, 500 + 826 + 2000 + 1000);
    // The three amounts are empty rather than 0, which keeps them apart from a ticket that really
    // came to 0.00.
    EXPECT_FALSE(r.filas[0].Total);
    EXPECT_FALSE(r.filas[0].Base);
    EXPECT_FALSE(r.filas[0].Impuestos);
}

// Comprueba_Filtros returns the message and the name of a control, or nothing when the filters are
// accepted. The control goes with the message, not with the date at fault: an empty end date gives
// txtFechaIni, an impossible start date gives txtFechaFin.
TEST_F(LocTactilTest, LosFiltrosSeCompruebanEnOrden)
{
    const struct {
        const char *ini, *fin, *numero, *mensaje, *control;
    } casos[] = {
        {"01/01/2024", "", "", "Han de rellenarse todas las fechas.", "txtFechaIni"},
        {"31/02/2024", "01/03/2024", "", "Alguna de las fechas no es válida.", "txtFechaFin"},
        {"01/02/2024", "01/03/2024", "12a", "El número no es válido.", "txtNumero"},
        {"01/02/2024", "01/03/2024", "1,5", "El número no es válido.", "txtNumero"},
    };
    for (const auto& c : casos) {
        const auto f = LocTactil::Comprueba_Filtros(QString::fromUtf8(c.ini), QString::fromUtf8(c.fin), QString::fromUtf8(c.numero));
        // ASSERT and not EXPECT, because the lines below dereference f.
        ASSERT_TRUE(f) << c.mensaje;
        EXPECT_EQ(f->mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(f->control, QString::fromUtf8(c.control));
    }
    // An empty number means no filter, and dates without leading zeros or blanks around the number
    // are accepted.
    EXPECT_FALSE(LocTactil::Comprueba_Filtros("01/02/2024", "01/03/2024", ""));
    EXPECT_FALSE(LocTactil::Comprueba_Filtros("1/2/2024", "01/03/2024", " 12 "));
}

TEST_F(LocTactilTest, LaListaDelTicketSeMaquetaAlAncho)
{
    // The long name and the 18-character amount do not fit comfortably in 32 columns, so they
    // exercise the layout at its limits. The comparison is by bytes, so spaces and line ends
    // count.
    const QString texto = LocTactil::Texto_Lista_Ticket(
        QString(), "15/12/2022", "15/01/2024", "Un cliente de nombre muy largo que no cabe",
        {{"1234567", "10/01/2024", "10.00"}, {"123", "12/01/2024", "5.50"}, {"4", "28/12/2022", "123456789012345.00"}}, 32);
    EXPECT_EQ(texto.toUtf8(), testing_support::readFile(testing_support::testData(QStringLiteral("lista_ticket.txt"))));
    // Empty filters and an empty list print no line of their own: just the number remains, ended
    // by CR LF.
    EXPECT_EQ(LocTactil::Texto_Lista_Ticket("7", "", "", "", {}, 32), QStringLiteral("Número: 7\r\n"));
}

TEST_F(LocTactilTest, ListasDeFiltroYPermisoDeExportar)
{
    // The seller with a NULL name must not reach the list.
    ejecuta({"INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 1)", "INSERT INTO Vendedores (Nombre) VALUES ('Luis')",
             "INSERT INTO Vendedores (Nombre) VALUES (NULL)"});
    const LocTactil::Listas l = LocTactil::Carga_Listas();
    EXPECT_EQ(l.Series, (QStringList {"A", "B"}));
    EXPECT_EQ(l.Serie_Defecto, 0);
    EXPECT_EQ(l.Dependientes, QStringList {"Luis"});
    EXPECT_EQ(l.Clientes.size(), 3);
    // Exporting depends on the seventh character of the profile: "11111101111" has 0 there and is
    // refused. An empty profile, or "101", which is too short to have a seventh character, is
    // allowed.
    const struct {
        const char* perfil;
        bool puede;
    } casos[] = {{"", true}, {"10100000000", false}, {"11111101111", false}, {"11111111111", true}, {"101", true}};
    for (const auto& c : casos) {
        Basico::Perfil_Actual = QString::fromLatin1(c.perfil);
        EXPECT_EQ(LocTactil::Puede_Exportar(), c.puede) << c.perfil;
    }
}

// Derives straight from the base fixture, so these tests run without the yearly tickets prepared
// above.
class LocCliTactilTest : public TactilTest {};

TEST_F(LocCliTactilTest, FiltrosYOrdenes)
{
    // 958000999 is stored as a fax and 611222333 as a second phone, so the cases below show that
    // the telephone filter looks in those columns too.
    ejecuta({"UPDATE Clientes SET Calle = 'Calle ' || Codigo, Fax = '958000999' WHERE Codigo = '2'",
             "INSERT INTO Clientes (Codigo, Nombre, Tfno2, Población) VALUES ('7', 'Tienda 100% Sur', '611222333', 'Granada')"});
    const auto nombres = [](const std::vector<LocCliTactil::Fila>& filas) {
        QStringList l;
        for (const auto& f : filas)
            l << f[1];
        return l;
    };
    // The name matches in part: "ez" finds López and Pérez. Telephone and code must match whole:
    // "958111" does not find 958111222, nor "12" the code 120. Filters given together must both
    // hold, as with "Granada" and code "1".
    const struct {
        LocCliTactil::Filtros f;
        QStringList esperado;
    } casos[] = {
        {{}, {"García López", "Martín Ruiz", "Pérez Sanz", "Tienda 100% Sur"}},
        {{"ez", "", "", "", "", ""}, {"García López", "Pérez Sanz"}},
        {{"100%", "", "", "", "", ""}, {"Tienda 100% Sur"}},
        {{"0%", "", "", "", "", ""}, {"Tienda 100% Sur"}},
        {{"_", "", "", "", "", ""}, {}},
        {{"", "gran", "", "", "", ""}, {"García López", "Tienda 100% Sur"}},
        {{"", "", "málaga", "", "", ""}, {"Martín Ruiz"}},
        {{"", "", "", "958111222", "", ""}, {"García López"}},
        {{"", "", "", "600111222", "", ""}, {"García López"}},
        {{"", "", "", "611222333", "", ""}, {"Tienda 100% Sur"}},
        {{"", "", "", "958000999", "", ""}, {"Martín Ruiz"}},
        {{"", "", "", "958111", "", ""}, {}},
        {{"", "", "", "", "B18000000", ""}, {"Martín Ruiz"}},
        {{"", "", "", "", "", "120"}, {"Pérez Sanz"}},
        {{"", "", "", "", "", "12"}, {}},
        {{"", "", "Granada", "", "", "1"}, {"García López"}},
        {{"'", "", "", "", "", ""}, {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(nombres(LocCliTactil::Localizar(c.f, "Nombre")), c.esperado) << c.f.Nombre.toStdString() << c.f.Telefono.toStdString();

    // Codes sort as text, so Pérez Sanz, with 120, comes between codes 1 and 2.
    EXPECT_EQ(nombres(LocCliTactil::Localizar({}, "Código")),
              (QStringList {"García López", "Pérez Sanz", "Martín Ruiz", "Tienda 100% Sur"}));
    EXPECT_EQ(nombres(LocCliTactil::Localizar({}, "Dirección")).value(3), "Martín Ruiz");
    // Headings are translated to column names, and a text that is no heading gives Nombre, so an
    // SQL fragment does not come back as an order.
    EXPECT_EQ(LocCliTactil::Campo_Orden("Teléfono"), "Tfno1");
    EXPECT_EQ(LocCliTactil::Campo_Orden("Dni/Cif"), "DNI");
    EXPECT_EQ(LocCliTactil::Campo_Orden("Nombre; DROP TABLE Clientes"), "Nombre");
    EXPECT_EQ(LocCliTactil::Entradas_Orden(true).count("Código"), 2);
    EXPECT_EQ(LocCliTactil::Entradas_Orden(false).count("Código"), 1);
    const LocCliTactil::Fila f = LocCliTactil::Localizar({"Martín", "", "", "", "", ""}, "Nombre").at(0);
    EXPECT_EQ(f, (LocCliTactil::Fila {"2", "Martín Ruiz", "Calle 2", "Málaga", "952333444", "Málaga", "B18000000"}));

    const LocCliTactil::Listas l = LocCliTactil::Carga_Listas();
    EXPECT_EQ(l.Poblaciones, (QStringList {"Granada", "Málaga", "Motril"}));
    EXPECT_EQ(l.Codigos.size(), 4);
    // Creating customers depends on the sixth character of the profile, which is 0 here.
    Basico::Perfil_Actual = QStringLiteral("11111011111");
    EXPECT_FALSE(LocCliTactil::Puede_Crear_Clientes());
    Basico::Perfil_Actual = QStringLiteral("11111111111");
    EXPECT_TRUE(LocCliTactil::Puede_Crear_Clientes());
}

} // namespace
