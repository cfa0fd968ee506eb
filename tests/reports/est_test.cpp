#include <gtest/gtest.h>

#include "cash/escritorio_fixture.h"
#include "informes_fixture.h"
#include "reports/Est.h"

namespace {

// A document line: code, quantity, concept, total 1, total 2 (Null where the QVariant is).
struct Linea {
    QVariant codigo, cantidad, concepto;
    const char* total1 = "0";
    const char* total2 = "0";
};

QVariant t(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

class EstTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        ano(2024);
    }
    void doc(int a, const char* tipo, int numero, const char* serie, const QVariant& fecha, const QVariant& cliente,
             const QVariant& envio, const std::vector<Linea>& lineas)
    {
        const QString tt = QString::fromLatin1(tipo);
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, Envio) VALUES (?, ?, ?, ?, ?)").arg(tt),
                {numero, t(serie), fecha, cliente, envio});
        for (const Linea& l : lineas)
            ejecuta(Basico::Nombre_Base_Ano(a),
                    QStringLiteral("INSERT INTO Det%1 (Numero, Serie, CBarras, Cantidad, Concepto, TotalMon1, TotalMon2) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)")
                        .arg(tt),
                    {numero, t(serie), l.codigo, l.cantidad, l.concepto, t(l.total1), t(l.total2)});
    }
    // A delivery note of 2024 with one line of concept `concepto`.
    void albaran(int numero, const char* fecha, const QVariant& envio, const char* concepto, const char* cliente = "Ana")
    {
        doc(2024, "Alb", numero, "", t(fecha), t(cliente), envio, {{t(concepto), t("1"), t(concepto), "1", "1"}});
    }
    void obra(int a, const char* tipo, int numero, const char* serie, const char* nombre, double horas, double total)
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO Obra%1 (Numero, Serie, Nombre, Horas, Total) VALUES (?, ?, ?, ?, ?)")
                    .arg(QString::fromLatin1(tipo)),
                {numero, t(serie), t(nombre), horas, total});
    }
    Est::Estadistica construye(const char* tipo, const char* envio = "", const char* cliente = "",
                               const char* proveedor = "", QDate inicio = QDate(2024, 3, 1), QDate fin = QDate(2024, 3, 31))
    {
        Est::Filtros f;
        f.Nombre_Form = QString::fromLatin1(tipo);
        f.Tipo_Envio = QString::fromLatin1(envio);
        f.Cliente = QString::fromUtf8(cliente);
        f.Proveedor = QString::fromUtf8(proveedor);
        f.Inicio = inicio;
        f.Fin = fin;
        auto db = base();
        return Est::Construye_Estadistica(*db, f);
    }
    static QStringList filas(const Est::Estadistica& e)
    {
        QStringList l;
        for (const auto& a : e.Articulos())
            l << QStringList({a.CBarras, QString::number(a.Unidades, 'g', 7), a.Concepto, QString::number(a.Total1, 'f', 2),
                              QString::number(a.Total2, 'f', 2)})
                     .join(u'|');
        return l;
    }
};

// An article is its code: the first line's concept, the units and both amounts summed; a first
// line without units starts nothing, a later one adds its amounts; lines without a code share one
// entry; labour by name the same way.
TEST_F(EstTest, AccumulatesByCodeAndLabourName)
{
    Est::Estadistica e;
    struct Caso {
        const char *codigo, *cantidad, *concepto, *t1, *t2;
    };
    const Caso casos[] = {
        {"T1", "2", "Tornillo", "2.00", "332.77"},
        {"T1", "3", "Tornillo largo", "3,10", "515.80"},
        {"M", "0", "Martillo", "9", "9"},
        {"H", "0,5", "Hilo", "1.005", "0"},
        {"H", "0", "Hilo", "1", "0"},
        {"", "1", "Portes", "4", "4"},
        {"", "1", "Envío", "6", "6"},
        {"X", "abc", "Nada", "1", "1"},
    };
    for (const Caso& c : casos)
        e.Acumula_Linea(QString::fromUtf8(c.codigo), QString::fromUtf8(c.cantidad), QString::fromUtf8(c.concepto),
                        QString::fromUtf8(c.t1), QString::fromUtf8(c.t2));
    EXPECT_EQ(filas(e), QStringList({"T1|5|Tornillo|5.10|848.57", "H|0.5|Hilo|2.01|0.00", "|2|Portes|10.00|10.00"}));

    e.Acumula_Mano_Obra(QStringLiteral("0"), QStringLiteral("Pintura"), QStringLiteral("5"));
    e.Acumula_Mano_Obra(QStringLiteral("1,5"), QStringLiteral("Montaje"), QStringLiteral("20"));
    e.Acumula_Mano_Obra(QStringLiteral("0"), QStringLiteral("Montaje"), QStringLiteral("10"));
    e.Acumula_Mano_Obra(QStringLiteral("1"), QStringLiteral("montaje"), QStringLiteral("1"));
    ASSERT_EQ(e.Obra().size(), 2u);
    EXPECT_EQ(e.Obra()[0].Nombre, QStringLiteral("Montaje"));
    EXPECT_EQ(e.Obra()[0].Horas, 1.5);
    EXPECT_EQ(e.Obra()[0].Total, 30);
    EXPECT_EQ(e.Obra()[1].Nombre, QStringLiteral("montaje"));
}

// Bases under "Base Imponible", saved as the editor saves them: a ticket's and a VAT-included
// invoice's taken out at each line's rate (with the surcharge the invoice charged), a net one's
// as stored.
TEST_F(EstTest, BasesOfEveryKindOfDocument)
{
    ano(2025);
    cliente("García López");
    struct Caso {
        const char* tipo;
        bool incluido, recargo;
        std::vector<escritorio_test::Linea> lineas;
    };
    const Caso casos[] = {
        {"Fact", true, false, {{"A1", 2, 12.10, 21}, {"B2", 1, 11.00, 10}}},
        {"Fact", true, true, {{"C3", 1, 12.62, 21}}},
        {"Fact", false, true, {{"D4", 3, 2.00, 21}}},
        {"Ticket", true, false, {{"E5", 2, 0.55, 10}}},
    };
    for (const Caso& c : casos) {
        auto d = escritorio_test::escritorio(c.tipo, "", c.lineas, "Efectivo", true, c.incluido, c.recargo);
        escritorio_test::graba(d);
    }
    const auto bases = [this](const char* tipo) {
        QStringList l;
        const Est::Estadistica e = construye(tipo, "", "", "", QDate(2025, 5, 1), QDate(2025, 5, 31));
        for (const auto& a : e.Articulos())
            l << a.CBarras + u'|' + QString::number(a.Total1, 'f', 2);
        return l;
    };
    EXPECT_EQ(bases("Fact"), QStringList({"A1|20.00", "B2|10.00", "C3|10.00", "D4|6.00"}));
    EXPECT_EQ(bases("Ticket"), QStringList({"E5|1.00"}));
}

// "Albaranes sin Facturar" leaves out the notes carried into an invoice (any letter case), and counts
// those not carried on or carried elsewhere; without the filter all count.
TEST_F(EstTest, PendingNotesLeaveOutInvoiced)
{
    cliente("García López");
    // Saved at the desk, one passed into an invoice by the converter.
    const auto nota = [](const char* codigo, const char* concepto) {
        auto d = escritorio_test::escritorio("Alb", "", {{codigo, 1, 1, 21}}, "Efectivo", true);
        d.doc.Fecha = QDate(2024, 3, 5);
        d.doc.Lineas[0][2] = QString::fromUtf8(concepto);
        escritorio_test::graba(d);
        return d;
    };
    pasa(nota("F1", "Facturado"), "Factura", QDate(2024, 3, 6));
    nota("S3", "Sin envío");
    // As stored before: a link in small letters, an empty one, one to a receipt.
    albaran(12, "2024-03-05 00:00:00", t("fact3"), "Facturado minúscula");
    albaran(14, "2024-03-05 00:00:00", t(""), "Envío vacío");
    albaran(15, "2024-03-05 00:00:00", t("Rec5"), "A recibo");
    QStringList pendientes, todos;
    const auto sinFacturar = construye("Alb", "F");
    for (const auto& a : sinFacturar.Articulos())
        pendientes << a.Concepto;
    const auto todas = construye("Alb");
    for (const auto& a : todas.Articulos())
        todos << a.Concepto;
    EXPECT_EQ(pendientes, QStringList({"Sin envío", "Envío vacío", "A recibo"}));
    EXPECT_EQ(todos.size(), 5);
}

// What a build reads: the range's days both included (a document without date too), each
// document only its own series' lines and labour, a whole party name (an apostrophe in it found),
// a line without concept under "?", one without quantity skipped, a type no table has nothing.
TEST_F(EstTest, BuildReadsTheRangeSeriesAndParty)
{
    doc(2024, "Fact", 1, "A", t("2024-03-01 00:00:00"), t("Bar O'Neill"), QVariant(),
        {{t("C1"), t("1"), t("Uno"), "10", "1664"}, {t("C9"), t("2"), QVariant(), "1", "1"}, {t("C8"), QVariant(), t("Vacía"), "1", "1"}});
    doc(2024, "Fact", 1, "B", t("2024-03-31 23:59:00"), t("Bar Sol"), QVariant(), {{t("C2"), t("1"), t("Dos"), "20", "3328"}});
    doc(2024, "Fact", 2, "A", t("2024-04-01 00:00:00"), t("Bar Sol"), QVariant(), {{t("C3"), t("1"), t("Abril"), "1", "1"}});
    doc(2024, "Fact", 3, "A", t("2024-02-29 00:00:00"), t("Bar Sol"), QVariant(), {{t("C3"), t("1"), t("Febrero"), "1", "1"}});
    doc(2024, "Fact", 4, "A", QVariant(), t("Bar Sol"), QVariant(), {{t("C4"), t("1"), t("Sin fecha"), "1", "1"}});
    obra(2024, "Fact", 1, "A", "Montaje", 2, 30);
    obra(2024, "Fact", 1, "B", "Pintura", 1, 5);
    obra(2024, "Fact", 2, "A", "Abril", 1, 5);

    const auto todo = construye("Fact");
    EXPECT_EQ(filas(todo), QStringList({"C1|1|Uno|10.00|1664.00", "?|2|?|1.00|1.00", "C2|1|Dos|20.00|3328.00",
                                        "C4|1|Sin fecha|1.00|1.00"}));
    ASSERT_EQ(todo.Obra().size(), 2u);
    EXPECT_EQ(todo.Obra()[1].Nombre, QStringLiteral("Pintura"));

    const auto oneill = construye("Fact", "", "bar o'neill");
    EXPECT_EQ(filas(oneill), QStringList({"C1|1|Uno|10.00|1664.00", "?|2|?|1.00|1.00"}));
    EXPECT_EQ(oneill.Obra().size(), 1u);
    EXPECT_TRUE(construye("Fact", "", "Bar").Articulos().empty());
    EXPECT_TRUE(construye("Gral; DROP").Articulos().empty());
    EXPECT_EQ(filas(construye("Fact", "", "", "", QDate(2024, 3, 31), QDate(2024, 3, 1))),
              QStringList({"C4|1|Sin fecha|1.00|1.00"}));
}

// A range across the new year reads both files; a year without its file is passed over.
TEST_F(EstTest, RangeAcrossYears)
{
    ano(2023);
    caja(QDate(2023, 12, 30), {{"A", "Alfa", 1, 1, 0}});
    caja(QDate(2024, 1, 2), {{"A", "Alfa nueva", 2, 0.5, 0}});
    const auto e = construye("Ticket", "", "", "", QDate(2022, 12, 1), QDate(2024, 1, 31));
    EXPECT_EQ(filas(e), QStringList({"A|3|Alfa|2.00|0.02"}));
    EXPECT_TRUE(e.No_Leidos.isEmpty());
}

// The supplier filter holds its text within the article's supplier, any letter case; labour
// counts whatever it keeps out.
TEST_F(EstTest, SupplierFilter)
{
    ventas("DELETE FROM Arts");
    ventas("INSERT INTO Arts (CBarras, Concepto, Proveedor) VALUES ('HG', 'a', 'Hermanos García'), ('GS', 'b', 'GARCIA SL'), "
           "('GA', 'c', 'Gar'), ('NU', 'd', NULL), ('O''1', 'e', 'Garcés')");
    struct Caso {
        const char *codigo, *filtro;
        bool pasa;
    };
    const Caso casos[] = {
        {"HG", "garc", true}, {"GS", "garc", true}, {"GA", "garc", false}, {"NU", "garc", false},
        {"ZZ", "garc", false}, {"ZZ", "", true}, {"NU", "", true}, {"O'1", "GARC", true},
    };
    auto db = base();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + "|" + c.filtro);
        EXPECT_EQ(Est::Es_Del_Proveedor(*db, QString::fromUtf8(c.codigo), QString::fromUtf8(c.filtro)), c.pasa);
    }

    doc(2024, "Fact", 1, "", t("2024-03-05 00:00:00"), t("Ana"), QVariant(),
        {{t("HG"), t("1"), t("a"), "1", "1"}, {t("GA"), t("1"), t("c"), "1", "1"}, {t("GS"), t("1"), t("b"), "1", "1"},
         {t("HG"), t("1"), t("a"), "1", "1"}});
    obra(2024, "Fact", 1, "", "Montaje", 1, 30);
    const auto e = construye("Fact", "", "", "garc");
    EXPECT_EQ(filas(e), QStringList({"HG|2|a|2.00|2.00", "GS|1|b|1.00|1.00"}));
    EXPECT_EQ(e.Obra().size(), 1u);
    const auto nadie = construye("Fact", "", "", "Nadie");
    EXPECT_TRUE(nadie.Articulos().empty());
    const auto tot = Est::Muestra_Totales(nadie);
    EXPECT_EQ(tot.Unidades, QStringLiteral("0"));
    EXPECT_EQ(tot.Media, QString());
    EXPECT_EQ(tot.Total, QStringLiteral("30.00"));
}

// Greatest first, equal keys the later entry first; concepts by character codes.
TEST_F(EstTest, Orders)
{
    Est::Estadistica e;
    const char* conceptos[] = {"Arandela", "Zapato", "azada"};
    const char* cantidades[] = {"5", "3", "3"};
    for (int i = 0; i < 3; ++i)
        e.Acumula_Linea(QString::number(i), QString::fromLatin1(cantidades[i]), QString::fromLatin1(conceptos[i]),
                        QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(Est::Ordena_Por_Cantidad(e.Articulos()), std::vector<int>({0, 2, 1}));
    EXPECT_EQ(Est::Ordena_Por_Concepto(e.Articulos()), std::vector<int>({2, 1, 0}));
    for (const char* n : {"b", "a", "B"})
        e.Acumula_Mano_Obra(QStringLiteral("2"), QString::fromLatin1(n), QStringLiteral("1"));
    EXPECT_EQ(Est::Ordena_Obra_Por_Horas(e.Obra()), std::vector<int>({2, 1, 0}));
    EXPECT_EQ(Est::Ordena_Obra_Por_Nombre(e.Obra()), std::vector<int>({0, 1, 2}));
}

// The labels: units with a point and in the grid with a comma, the articles in the active
// currency, labour added unchanged; hours and labour empty without hours.
TEST_F(EstTest, Totals)
{
    Est::Estadistica e;
    e.Acumula_Linea(QStringLiteral("A"), QStringLiteral("12,5"), QStringLiteral("Alfa"), QStringLiteral("10"),
                    QStringLiteral("1663.86"));
    auto tot = Est::Muestra_Totales(e);
    EXPECT_EQ(tot.Unidades, QStringLiteral("12.5"));
    EXPECT_EQ(Est::Texto_Unidades(12.5), QStringLiteral("12,5"));
    EXPECT_EQ(tot.Media, QStringLiteral("10.00"));
    EXPECT_EQ(tot.Horas, QString());
    EXPECT_EQ(tot.Mano_Obra, QString());
    e.Acumula_Mano_Obra(QStringLiteral("2"), QStringLiteral("Montaje"), QStringLiteral("30"));
    Basico::Moneda_Activa = QStringLiteral("2");
    tot = Est::Muestra_Totales(e);
    EXPECT_EQ(tot.Media, QStringLiteral("1663.86"));
    EXPECT_EQ(tot.Total, QStringLiteral("1693.86"));
    EXPECT_EQ(tot.Horas, QStringLiteral("2"));
    EXPECT_EQ(tot.Mano_Obra, QStringLiteral("30.00"));
}

// The buyers of a concept: each line of a document in the range, its quantity as stored, "?"
// without a party, the address row only with a street; the year's lines in their order across
// two files; an apostrophe in the concept found.
TEST_F(EstTest, BuyersOfAConcept)
{
    ano(2023);
    const auto cab = [&](int a, int numero, const char* fecha, const QVariant& cliente, const QVariant& dni,
                         const QVariant& calle, const QVariant& poblacion) {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, DNI, Calle, [Población]) "
                               "VALUES (?, '', ?, ?, ?, ?, ?)"),
                {numero, t(fecha), cliente, dni, calle, poblacion});
    };
    const auto lin = [&](int a, int numero, const char* cantidad, const char* concepto) {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO DetFact (Numero, Serie, Cantidad, Concepto) VALUES (?, '', ?, ?)"),
                {numero, t(cantidad), t(concepto)});
    };
    cab(2023, 1, "2023-12-31 00:00:00", t("Ana"), t("1A"), QVariant(), QVariant());
    lin(2023, 1, "1", "Café O'Brien");
    cab(2024, 1, "2024-01-02 00:00:00", QVariant(), QVariant(), t("Mayor 1"), QVariant());
    cab(2024, 2, "2024-01-03 00:00:00", t("Eva"), t("2B"), t("Sol 2"), t("Vigo"));
    cab(2024, 3, "2024-02-01 00:00:00", t("Fuera"), t(""), QVariant(), QVariant());
    lin(2024, 2, "0,5", "Café O'Brien");
    lin(2024, 1, "2", "Café O'Brien");
    lin(2024, 2, "3", "Café O'Brien");
    lin(2024, 3, "4", "Café O'Brien");
    lin(2024, 9, "5", "Café O'Brien");
    lin(2024, 2, "6", "Té");

    auto db = base();
    QList<int> noLeidos;
    const auto r = Est::Desglosa_Compradores(*db, QStringLiteral("Fact"), {QStringLiteral("Café O'Brien"), QStringLiteral("Nada")},
                                             QDate(2023, 12, 1), QDate(2024, 1, 31), noLeidos);
    ASSERT_EQ(r.size(), 2u);
    QStringList l;
    for (const Est::Comprador& c : r[0])
        l << QStringList({c.Cantidad, c.Cliente, c.DNI, c.Con_Direccion ? c.Calle + u'/' + c.Poblacion : QStringLiteral("-")})
                 .join(u'|');
    EXPECT_EQ(l, QStringList({"1|Ana|1A|-", "0,5|Eva|2B|Sol 2/Vigo", "2|?||Mayor 1/", "3|Eva|2B|Sol 2/Vigo"}));
    EXPECT_TRUE(r[1].empty());
    EXPECT_TRUE(noLeidos.isEmpty());
    EXPECT_TRUE(Est::Desglosa_Compradores(*db, QStringLiteral("Fact"), {QStringLiteral("Té")}, QDate(2024, 2, 1),
                                          QDate(2024, 1, 1), noLeidos)[0]
                    .empty());
}

// The party list: suppliers for purchases, customers otherwise, in name order, no Null.
TEST_F(EstTest, PartyLists)
{
    ventas("DELETE FROM Clientes");
    ventas("DELETE FROM Proveedores");
    ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Zoe'), ('2', NULL), ('3', 'Ana'), ('4', 'Ana')");
    ventas("INSERT INTO Proveedores (Codigo, Proveedor) VALUES ('1', 'Prov B'), ('2', 'Prov A')");
    auto db = base();
    EXPECT_EQ(Est::Carga_Terceros(*db, QStringLiteral("Fact")), QStringList({"Ana", "Ana", "Zoe"}));
    EXPECT_EQ(Est::Carga_Terceros(*db, QStringLiteral("Compras")), QStringList({"Prov A", "Prov B"}));
    EXPECT_EQ(Est::Carga_Proveedores(*db), QStringList({"Prov A", "Prov B"}));
}
