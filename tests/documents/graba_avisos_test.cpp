#include "graba_fixture.h"

#include "shops/AvisosVar.h"

namespace {

using Universal::Documento_Grabar;

// Purchases of Q4, an article of lot and expiry date (kind 4), and Y3, one of expiry date (kind 3).
class GrabaAvisosTest : public GrabaDocumentoTest {
protected:
    void SetUp() override
    {
        GrabaDocumentoTest::SetUp();
        ejecuta({"INSERT INTO Arts (cint, CBarras, Concepto, Existencias, Especifica) VALUES (7, 'Q4', 'Queso', 0, 4)",
                 "INSERT INTO Arts (cint, CBarras, Concepto, Existencias, Especifica) VALUES (8, 'Y3', 'Yogur', 0, 3)"});
    }
    // A line of `uds` of `codigo` with that lot text and concept.
    static Universal::Linea linea(const char* codigo, double uds, const char* lote, const char* concepto = "Queso")
    {
        return {QString(), QString::fromUtf8(codigo), QString::fromUtf8(concepto), QString::number(uds), QStringLiteral("1.00"),
                QStringLiteral("0"), QString::number(uds, 'f', 2), QString::fromUtf8(lote), QStringLiteral("10")};
    }
    static Documento_Grabar compra(const char* tipo, std::vector<Universal::Linea> lineas)
    {
        Documento_Grabar d = documento(tipo, 0);
        d.doc.Lineas = std::move(lineas);
        d.Total = d.Base = QStringLiteral("1.00");
        return d;
    }
    QStringList avisos()
    {
        return filas(QStringLiteral("SELECT Documento, FRevision, Lote, Uds, IDProd FROM Avisa_Caducidades ORDER BY Documento, rowid"));
    }
    QStringList devoluciones()
    {
        return filas(QStringLiteral("SELECT Documento, Lote, Uds, IDProd FROM Avisa_Devoluciones ORDER BY rowid"));
    }
    // The lots list of the notices: lot and units of each row.
    static QStringList lista()
    {
        QStringList l;
        for (const AvisosVar::Aviso_Lote& a : AvisosVar::Avisos_Lotes(100000))
            l << a.Lote + u'|' + a.Unidades;
        return l;
    }
};

// A return of units of a lot takes them off that lot's notices, never beyond what these hold:
// no notice is ever below 0 (a purchase invoice whose only line of a lot was a return of 2
// stored a notice of -2). Saving the return again takes nothing more; deleting it gives them back.
TEST_F(GrabaAvisosTest, LasDevolucionesDescuentanDeSuLote)
{
    // 10 of lot L1 came with a purchase note; Q4 has 40 in stock.
    ejecuta({"UPDATE Arts SET Existencias = 30 WHERE CBarras = 'Q4'"});
    ASSERT_TRUE(graba(compra("ACompra", {linea("Q4", 10, "L1/10/05/2030")})).ok);
    const struct {
        const char* que;
        std::vector<Universal::Linea> lineas;
        QStringList devueltas;   // Documento|Lote|Uds|IDProd
        QStringList lista;       // the notices list
    } casos[] = {
        {"a return of 2 of L1", {linea("Q4", -2, "L1/10/05/2030")}, {"Compras12A|L1/10/05/2030|2|7"}, {"L1/10/05/2030|8"}},
        {"a return of 2 of a lot never noticed", {linea("Q4", -2, "L9/10/05/2030")}, {}, {"L1/10/05/2030|10"}},
        {"a return of more than the lot holds", {linea("Q4", -12, "L1/10/05/2030")}, {"Compras12A|L1/10/05/2030|10|7"}, {}},
        {"5 bought and 2 returned of L1 in one invoice",
         {linea("Q4", 5, "L1/10/05/2030"), linea("Q4", -2, "L1/10/05/2030")}, {}, {"L1/10/05/2030|10", "L1/10/05/2030|3"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Documento_Grabar f = compra("Compras", c.lineas);
        f.doc.Numero = 12;
        const auto r = graba(f);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(filas("SELECT COUNT(*) FROM Avisa_Caducidades WHERE Uds <= 0"), QStringList {"0"});
        EXPECT_EQ(devoluciones(), c.devueltas);
        EXPECT_EQ(lista(), c.lista);
        // Saved again unchanged: the same.
        cargado(f, r);
        ASSERT_TRUE(graba(f).ok);
        EXPECT_EQ(devoluciones(), c.devueltas);
        EXPECT_EQ(lista(), c.lista);
        // Deleted: the lot as bought.
        ASSERT_TRUE(Universal::Borra_Documento("Compras", 12, "A", 2025, -1).ok);
        EXPECT_EQ(devoluciones(), QStringList());
        EXPECT_EQ(lista(), QStringList {"L1/10/05/2030|10"});
    }
}

TEST_F(GrabaAvisosTest, AlbaranDeCompraGuardaRegrabaYBorra)
{
    Documento_Grabar d = compra("ACompra", {linea("Q4", 3, "A1/10/05/2026"), linea("A1", 2, "31/12/2026", "Pan"),
                                            linea("Q4", 4, "A9/10/05/2026", "")});
    auto r = graba(d);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Only the kind-4 line with a concept; A1 asks for no lot.
    EXPECT_EQ(avisos(), QStringList {"ACompra11A|20260510|A1/10/05/2026|3|7"});
    EXPECT_EQ(existencias("Q4"), "7");

    // Saved again with other lines: the notices are those of the present lines; the unit of A3
    // returned, a lot no notice holds, makes none.
    cargado(d, r);
    d.doc.Lineas = {linea("Q4", 5, "A2/20/06/2026"), linea("Y3", 6, "01/07/2026", "Yogur"), linea("Q4", -1, "A3/01/08/2026")};
    ASSERT_TRUE(graba(d).ok);
    EXPECT_EQ(avisos(), (QStringList {"ACompra11A|20260620|A2/20/06/2026|5|7", "ACompra11A|20260701|01/07/2026|6|8"}));
    EXPECT_EQ(devoluciones(), QStringList());

    // Deleting it takes its notices with it.
    ASSERT_TRUE(Universal::Borra_Documento("ACompra", 11, "A", 2025, -1).ok);
    EXPECT_EQ(avisos(), QStringList());
    EXPECT_EQ(existencias("Q4"), "0");
}

TEST_F(GrabaAvisosTest, FacturaDeCompraYVentasConLotes)
{
    Documento_Grabar f = compra("Compras", {linea("Q4", 3, "A1/10/05/2010"), linea("Q4", 5, "A2/20/06/2010")});
    auto r = graba(f);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(avisos(), (QStringList {"Compras11A|20100510|A1/10/05/2010|3|7", "Compras11A|20100620|A2/20/06/2010|5|7"}));
    cargado(f, r);
    f.doc.Lineas.pop_back();
    ASSERT_TRUE(graba(f).ok);
    EXPECT_EQ(avisos(), QStringList {"Compras11A|20100510|A1/10/05/2010|3|7"});

    // A sale with lot texts writes none, and its save and delete leave the purchase's.
    Documento_Grabar v = compra("Alb", {linea("Q4", 1, "A1/10/05/2010")});
    auto rv = graba(v);
    ASSERT_TRUE(rv.ok) << rv.error.toStdString();
    cargado(v, rv);
    ASSERT_TRUE(graba(v).ok);
    ASSERT_TRUE(Universal::Borra_Documento("Alb", rv.Numero, "A", 2025, 1).ok);
    EXPECT_EQ(avisos(), QStringList {"Compras11A|20100510|A1/10/05/2010|3|7"});
}

// A purchase moved to another series leaves no notices under its old key.
TEST_F(GrabaAvisosTest, OtraSerieCambiaLaClave)
{
    ejecuta({"INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 1)"});
    Documento_Grabar d = compra("ACompra", {linea("Q4", 3, "A1/10/05/2026")});
    auto r = graba(d);
    ASSERT_TRUE(r.ok);
    cargado(d, r);
    d.doc.Serie = QStringLiteral("B");
    d.doc.Numero = 0;
    r = graba(d);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(avisos(), QStringList {QStringLiteral("ACompra%1B|20260510|A1/10/05/2026|3|7").arg(r.Numero)});
}

// A save or delete that fails leaves the notices as they were.
TEST_F(GrabaAvisosTest, UnFalloDejaLosAvisos)
{
    Documento_Grabar d = compra("ACompra", {linea("Q4", 3, "A1/10/05/2026")});
    auto r = graba(d);
    ASSERT_TRUE(r.ok);
    cargado(d, r);
    const QStringList antes = avisos();
    ASSERT_EQ(antes.size(), 1);

    d.doc.Lineas = {linea("Q4", 5, "A2/20/06/2026")};
    ejecuta({"ALTER TABLE DetACompra RENAME COLUMN Tasa TO Otra"}, "2025.mdb");
    EXPECT_EQ(graba(d).error, Universal::kMsgDocNoGrabado);
    ejecuta({"ALTER TABLE DetACompra RENAME COLUMN Otra TO Tasa"}, "2025.mdb");
    EXPECT_EQ(avisos(), antes);

    // The notices table refusing the write fails the save too.
    ejecuta({"CREATE TRIGGER NoAvisos BEFORE INSERT ON Avisa_Caducidades BEGIN SELECT RAISE(ABORT, 'no'); END"});
    EXPECT_EQ(graba(d).error, Universal::kMsgDocNoGrabado);
    EXPECT_EQ(avisos(), antes);
    EXPECT_EQ(lineas("ACompra"), QStringList {"11|A|Q4|3"});
    ejecuta({"DROP TRIGGER NoAvisos"});

    ejecuta({"ALTER TABLE GralACompra RENAME TO GralX", "CREATE VIEW GralACompra AS SELECT * FROM GralX"}, "2025.mdb");
    EXPECT_EQ(Universal::Borra_Documento("ACompra", 11, "A", 2025, -1).error, Universal::kMsgDocNoBorrado);
    ejecuta({"DROP VIEW GralACompra", "ALTER TABLE GralX RENAME TO GralACompra"}, "2025.mdb");
    EXPECT_EQ(avisos(), antes);
}

// Files from before the notices keep saving.
TEST_F(GrabaAvisosTest, SinTablaDeAvisos)
{
    ejecuta({"DROP TABLE Avisa_Caducidades"});
    Documento_Grabar d = compra("ACompra", {linea("Q4", 3, "A1/10/05/2026")});
    auto r = graba(d);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(Universal::Borra_Documento("ACompra", r.Numero, "A", 2025, -1).ok);
}

// Number 1 of series "5A" and number 15 of series "A" share the key text, not their notices.
TEST_F(GrabaAvisosTest, NumeroYSerieSeparanLosAvisos)
{
    ejecuta({"INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('5A', 0, 1)"});
    Documento_Grabar a = compra("Compras", {linea("Q4", 3, "A1/10/05/2026")});
    a.doc.Numero = 15;
    Documento_Grabar b = compra("Compras", {linea("Q4", 4, "B1/20/06/2026")});
    b.doc.Numero = 1;
    b.doc.Serie = QStringLiteral("5A");
    auto ra = graba(a);
    auto rb = graba(b);
    ASSERT_TRUE(ra.ok && rb.ok) << ra.error.toStdString() << rb.error.toStdString();
    ASSERT_EQ(ra.Numero, 15);
    ASSERT_EQ(rb.Numero, 1);
    // Each save writes its rows again, after the other's.
    const auto ordenados = [this] {
        QStringList l = avisos();
        l.sort();
        return l;
    };
    const QStringList ambos {"Compras15A|20260510|A1/10/05/2026|3|7", "Compras15A|20260620|B1/20/06/2026|4|7"};
    EXPECT_EQ(ordenados(), ambos);
    cargado(a, ra);
    ASSERT_TRUE(graba(a).ok);
    EXPECT_EQ(ordenados(), ambos);
    cargado(b, rb);
    ASSERT_TRUE(graba(b).ok);
    EXPECT_EQ(ordenados(), ambos);
}

} // namespace
