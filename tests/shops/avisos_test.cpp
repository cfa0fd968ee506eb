/*
 * Checks how expiry notices are chosen, worded and removed, for lots of articles and for customer
 * fields. Each test seeds tables and ini files through the fixture, then compares the rows
 * returned by AvisosVar with exact lists, so order matters as well as content. Reading also
 * writes: asking for the notices deletes those of articles without stock, which is why some tests
 * look at the table afterwards. The dates assume that today is 15 May 2026.
 */
#include "avisos_fixture.h"

#include "shops/AvisosVar.h"

namespace {

using AvisosVar::Aviso_Cliente;
using AvisosVar::Aviso_Lote;

TEST_F(AvisosTest, AjustesDeCaducidades)
{
    // Missing: 30 days, shown at start.
    EXPECT_EQ(AvisosVar::Devuelve_Dias(), 30);
    EXPECT_TRUE(AvisosVar::Avisa());
    ASSERT_TRUE(AvisosVar::Graba_Ajustes({}));
    EXPECT_EQ(testing_support::readFile(m_carpeta.file("Caducidades.ini")), QByteArray("30\r\n1\r\n"));
    // An existing but empty file gives 0 days and no warning, unlike a missing one, which gives 30
    // and true. The days may have spaces around them and a decimal comma, and are rounded, so
    // "10,6" gives 11; text gives 0, and a flag of 2 counts as off.
    struct Caso {
        const char* contenido;
        int dias;
        bool avisa;
    } casos[] = {
        {" 60 \r\n0\r\n", 60, false},
        {"10,6\r\n 1 \r\n", 11, true},
        {"no\r\n2\r\n", 0, false},
        {"", 0, false},
    };
    for (const Caso& c : casos) {
        escribe("Caducidades.ini", c.contenido);
        EXPECT_EQ(AvisosVar::Devuelve_Dias(), c.dias) << c.contenido;
        EXPECT_EQ(AvisosVar::Avisa(), c.avisa) << c.contenido;
    }
}

TEST_F(AvisosTest, LotesFrenteAlStock)
{
    articulo(1, "A7", "Yogur", 7);
    articulo(2, "B3", "Queso", 3);
    articulo(3, "C0", "Miel", 0);
    aviso(1, "20260520", "L1/20/05/2026", 5, "Compras2B");
    aviso(2, "20260501", "Q1/01/05/2026", 5, "ACompra15A");
    aviso(1, "20261201", "L2/01/12/2026", 5, "ACompra3");
    aviso(3, "20260101", "M1/01/01/2026", 2, "Compras9");
    aviso(3, "20270101", "M2/01/01/2027", 2, "Compras9");
    // Not due within 30 days.
    aviso(2, "20300101", "Q9/01/01/2030", 1, "Otro");
    // The stock is shared out among an article's notices: 7 of yogurt are 5 + 2, 3 of cheese 1 + 2.
    const auto filas = AvisosVar::Avisos_Lotes(30);
    // Stock goes to the latest expiry first, as the oldest units are taken to be sold: L2 keeps
    // its 5 of the 7 yogurts and L1 gets the 2 left, though its notice says 5. One due notice
    // brings in the article's others, so L2 and Q9 appear despite their far dates. "Otro" matches
    // no known document kind and shows an empty text.
    EXPECT_EQ(filas, (std::vector<Aviso_Lote> {
                         {1, "L2/01/12/2026", "A7-Yogur", "Albarán de compra: 3", "5"},
                         {1, "L1/20/05/2026", "A7-Yogur", "Factura de compra: 2B", "2"},
                         {2, "Q9/01/01/2030", "B3-Queso", "", "1"},
                         {2, "Q1/01/05/2026", "B3-Queso", "Albarán de compra: 15A", "2"},
                     }));
    // The notices of the article out of stock are gone, all of them.
    EXPECT_EQ(filas.size(), 4u);
    EXPECT_EQ(avisos(), (QStringList {"1|L1/20/05/2026", "2|Q1/01/05/2026", "1|L2/01/12/2026", "2|Q9/01/01/2030"}));
    // Fewer days ahead: only what is due by then, expired ones included.
    EXPECT_EQ(AvisosVar::Avisos_Lotes(-20), std::vector<Aviso_Lote>());
    // Three days ahead reaches 18 May: Q1 expired on the 1st, so both cheese rows come back, while
    // yogurt, first due on the 20th, stays out.
    const auto pronto = AvisosVar::Avisos_Lotes(3);
    ASSERT_EQ(pronto.size(), 2u);
    EXPECT_EQ(pronto[0].Producto, "B3-Queso");
}

TEST_F(AvisosTest, NumeroYSerieNoCambianElDocumentoMostrado)
{
    articulo(2, "B3", "Queso", 3);
    ejecuta({"INSERT INTO Avisa_Caducidades (FRevision, Lote, Uds, IDProd, Documento, Numero, Serie) "
             "VALUES ('20260501', 'Q1', 5, 2, 'ACompra15A', 15, 'A')"});
    // The notice holds 5 units but only 3 are in stock, so 3 is shown.
    EXPECT_EQ(AvisosVar::Avisos_Lotes(30), (std::vector<Aviso_Lote> {{2, "Q1", "B3-Queso", "Albarán de compra: 15A", "3"}}));
}

TEST_F(AvisosTest, ClientesConCamposVencidos)
{
    ejecuta({"INSERT INTO Clientes (Codigo, Nombre) VALUES ('7', 'García López')"});
    // Zero days switches a field off, so even the past value of Revisión is not listed. Nota is
    // not a date field: its value is shown as stored, yet its 400 days still cover both values
    // below.
    campos({{"Cumpleaños", true, "15"}, {"Revisión", true, "0"}, {"Nota", false, "400"}});
    valor("7", 0, "20260101");    // past: always listed
    valor("7", 0, "20260525");    // within 15 days
    valor("7", 0, "20260601");    // beyond
    valor("7", 1, "20260101");    // field without days
    valor("7", 2, "20261231");
    valor("99", 2, "20270101");   // no such customer: empty name
    EXPECT_EQ(AvisosVar::Avisos_Clientes(),
              (std::vector<Aviso_Cliente> {{"7", "García López", "Cumpleaños: 01/01/2026"},
                                           {"7", "García López", "Cumpleaños: 25/05/2026"},
                                           {"7", "García López", "Nota: 20261231"},
                                           {"99", "", "Nota: 20270101"}}));
}

TEST_F(AvisosTest, DiezCamposConNombre)
{
    QList<std::tuple<QString, bool, QString>> diez;
    for (int i = 0; i < 10; ++i) {
        diez.append({QStringLiteral("Campo%1").arg(i), true, QStringLiteral("5")});
        valor("1", i, "20260516");
    }
    campos(diez);
    const auto filas = AvisosVar::Avisos_Clientes();
    ASSERT_EQ(filas.size(), 10u);
    EXPECT_EQ(filas.back().Aviso, "Campo9: 16/05/2026");
    EXPECT_TRUE(AvisosVar::Hay_Avisos());
}

TEST_F(AvisosTest, UnCampoSinNombreSeSalta)
{
    // The value at index 0 is long past, so only the empty name keeps it out of the list.
    campos({{"", true, "15"}, {"Cita", true, "15"}});
    valor("1", 0, "20260101");
    valor("1", 1, "20260101");
    EXPECT_EQ(AvisosVar::Avisos_Clientes(), (std::vector<Aviso_Cliente> {{"1", "", "Cita: 01/01/2026"}}));
}

TEST_F(AvisosTest, HayAvisosBorraLosDeArticulosSinStock)
{
    EXPECT_FALSE(AvisosVar::Hay_Avisos());
    articulo(3, "C0", "Miel", 0);
    aviso(3, "20260101", "M1", 2, "Compras9");
    aviso(3, "20270101", "M2", 2, "Compras9");
    // The overdue notice does not count because its article has no stock, and the call deletes
    // both rows, including the one for 2027.
    EXPECT_FALSE(AvisosVar::Hay_Avisos());
    EXPECT_EQ(avisos(), QStringList());
    articulo(1, "A7", "Yogur", 7);
    escribe("Caducidades.ini", "60\r\n1\r\n");
    aviso(1, "20260629", "L1", 5, "Compras2");   // due in 45 days
    EXPECT_TRUE(AvisosVar::Hay_Avisos());
    escribe("Caducidades.ini", "30\r\n1\r\n");
    EXPECT_FALSE(AvisosVar::Hay_Avisos());
    // Missing tables: nothing, no failure.
    ejecuta({"DROP TABLE Avisa_Caducidades"});
    EXPECT_FALSE(AvisosVar::Hay_Avisos());
    EXPECT_EQ(AvisosVar::Avisos_Lotes(30), std::vector<Aviso_Lote>());
}

} // namespace
