/*
 * Checks how a plain-text print script is turned into pages, by comparing what a recording printer
 * captures with the expected positions, colours, texts and amounts. Each test writes
 * ConfImpFact.ame into a temporary data folder, builds a document with its totals already
 * calculated, and passes both to Guion::Imprime_Guion. The fixture's helpers then read the
 * recorded items back by page. The script has to be on disk before the call, and the totals have
 * to be calculated after the lines are added, because both are only read from then on.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "common/fixtures.h"
#include "documents/Lineas.h"
#include "documents/windows/impresion_guion.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"

namespace {

Universal::Linea guionLinea(int n, const QString& concepto, const QString& uds, const QString& precio,
                            const QString& tasa)
{
    const double importe = uds.toDouble() * precio.toDouble();
    return {QString::number(n), QStringLiteral("C%1").arg(n), concepto, uds, precio, QString(),
            QString::number(importe, 'f', 2), QString(), tasa};
}

// A document of `n` article lines of one unit at 1 and `obra` labour lines.
Guion::Datos_Guion guionDatos(int n, int obra = 0)
{
    Guion::Datos_Guion d;
    d.Doc.Nombre_Form = QStringLiteral("Fact");
    d.Doc.Numero = 7;
    d.Doc.Serie = QStringLiteral("B");
    d.Doc.Fecha = QDate(2026, 3, 5);
    d.Doc.Cliente = QStringLiteral("Ana");
    d.Nombre = QStringLiteral("Ana");
    for (int i = 1; i <= n; ++i)
        d.Doc.Lineas.push_back(guionLinea(i, QStringLiteral("Articulo %1").arg(i), "1", "1", "21"));
    for (int i = 1; i <= obra; ++i)
        d.Doc.Obra.push_back({QStringLiteral("Mano %1").arg(i), 2, 10, 0, 20});
    Universal::Cabecera_Totales c;
    // Calculated once both lists are full; a test that later changes a price or a rate must
    // calculate the totals again.
    d.Totales = Universal::Calcula_Totales(Universal::Datos_Documento(d.Doc.Lineas, d.Doc.Obra, c));
    return d;
}

class GuionImpresion : public ::testing::Test {
protected:
    testing_support::TempDataFolder m_datos;
    platform::PrintRecording m_grabacion;

    // Euros with two decimals.
    void SetUp() override
    {
        // Plain text despite its extension, one value per CRLF line; byte 0x80 is the euro sign in
        // Windows-1252.
        testing_support::writeFile(m_datos.file("money.jpg"),
                                   "Euro\r\nEuro\r\n 1 \r\n 1 \r\n 3 \r\n 3 \r\n 2 \r\n 2 \r\n\x80\r\n\x80\r\n");
    }

    // A script as a text editor of the system writes it (Windows-1252).
    void guion(const QByteArray& texto)
    {
        // Test literals are UTF-8, where the "á" of "Página" takes two bytes; the conversion
        // leaves the single byte a Windows-1252 file holds.
        testing_support::writeFile(m_datos.file("ConfImpFact.ame"), platform::toCp1252(QString::fromUtf8(texto)));
    }
    // Highest page number that holds an item, so 0 when nothing was printed; a blank page at the
    // end is not counted.
    int paginas() const
    {
        int p = 0;
        for (const auto& i : m_grabacion.items())
            p = std::max(p, i.page);
        return p;
    }
    // Texts of one page in the order they were printed, leaving out shapes and blank texts.
    QStringList textosPagina(int pagina) const
    {
        QStringList r;
        for (const auto& i : m_grabacion.items())
            if (i.page == pagina && i.kind == platform::PrintedItem::Kind::Text && !i.text.trimmed().isEmpty())
                r << i.text;
        return r;
    }
};

} // namespace

TEST_F(GuionImpresion, LineasYColores)
{
    // LINE reads its colour as hexadecimal with red in the low byte (FF red, FF00 green, FF0000
    // blue), while TEXTO reads it as decimal: 255 is red and FF falls back to black. The quotes
    // keep the comma inside "Hola, mundo".
    guion("LINE 1,1,3,2,FF,B\r\nLINE 1,1,3,2,FF00,bf\r\nLINE 1,1,3,2,0,L,3\r\nLINE 1,1,3,2,FF0000\r\n"
          "TEXTO \"Hola, mundo\",1,2,Arial,12,1,0,255\r\nTEXTO Dec,1,3,Arial,10,0,0,FF\r\n"
          "linea 1,1,2000,2\r\nTEXTO Lejos,1001,1\r\nTEXTO Enorme,1,4,Arial,9999999999999999999999\r\n");
    auto d = guionDatos(1);
    ASSERT_TRUE(Guion::Imprime_Guion("ConfImpFact.ame", d));
    const auto& it = m_grabacion.items();
    // Nine commands leave seven items: the line reaching to 2000 and the text at 1001 are dropped.
    // The indexes below rely on this count.
    ASSERT_EQ(it.size(), 7u);
    using K = platform::PrintedItem::Kind;
    EXPECT_EQ(it[0].kind, K::Box);
    EXPECT_EQ(it[0].color, QColor(255, 0, 0));
    EXPECT_EQ(it[1].kind, K::FilledBox);
    EXPECT_EQ(it[1].color, QColor(0, 255, 0));
    EXPECT_EQ(it[2].kind, K::Line);
    EXPECT_EQ(it[2].width, 3);
    EXPECT_EQ(it[3].kind, K::Line);
    EXPECT_EQ(it[3].width, 1);
    EXPECT_EQ(it[3].color, QColor(0, 0, 255));
    // 1 cm is 1440 / 2.54 = 566.93 twips; the tolerance lets a position rounded to 567 pass.
    EXPECT_NEAR(it[0].x, 1440 / 2.54, 0.5);
    EXPECT_EQ(it[4].text, "Hola, mundo");
    EXPECT_EQ(it[4].color, QColor(255, 0, 0));
    EXPECT_TRUE(it[4].font.bold);
    EXPECT_EQ(it[4].font.size, 12);
    EXPECT_EQ(it[5].text, "Dec");
    EXPECT_EQ(it[5].color, QColor(0, 0, 0));
    // A size of 22 nines is not applied; positions beyond 1000 cm skip their command.
    EXPECT_EQ(it[6].text, "Enorme");
    EXPECT_EQ(it[6].font.size, 10);
    EXPECT_EQ(m_grabacion.printer().documentsEnded(), 1);
}

TEST_F(GuionImpresion, TablaPorPaginasYPapel)
{
    // Lines 1 cm apart in a 3.5 cm area: three lines a page.
    guion("IMPRIME_PAGINA 15,1,Página,Arial,10,0,0,0\r\nTEXTO_SI_FINAL Fin,1,20,Arial,10,0,0,0\r\n"
          "IMPRIME_MATERIAL 3,1,5,1.5,1,2,2,8,3,2,Arial,10,0,0\r\nTEXTO_SI_FINAL Ultima,1,21,Arial,10,0,0,0\r\n"
          "IMPRIME_IVA -1,10,22,3,Arial,10,0,0,0\r\n");
    auto d = guionDatos(5, 2);
    // Element 2 is the concept. All articles now share it, so the check below tells them apart by
    // their codes, C1 to C5.
    for (auto& l : d.Doc.Lineas)
        l[2] = QStringLiteral("Descripción de la línea");
    // The printer is handed over in centimetres, so the checks also cover a caller that has set a
    // scale of its own.
    m_grabacion.printer().setScaleMode(platform::PrintScale::Centimeters);
    ASSERT_TRUE(Guion::Imprime_Guion("ConfImpFact.ame", d));
    ASSERT_GE(paginas(), 2);
    // Every line once, labour included, and the page numbers.
    QStringList todos;
    for (int p = 1; p <= paginas(); ++p) {
        EXPECT_TRUE(textosPagina(p).contains(QStringLiteral("Página %1").arg(p))) << p;
        todos << textosPagina(p);
    }
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(todos.count(QStringLiteral("C%1").arg(i)), 1) << i;
    EXPECT_EQ(todos.filter("Mano").size(), 2);
    EXPECT_FALSE(textosPagina(1).contains("Ultima"));
    EXPECT_TRUE(textosPagina(paginas()).contains("Ultima"));
    EXPECT_FALSE(todos.contains("Fin"));   // before the table: never on the last page
    EXPECT_EQ(m_grabacion.printer().documentsEnded(), 1);
}

TEST_F(GuionImpresion, CambioDePapelUnTrabajoPorPagina)
{
    guion("IMPRIME_PAGINA 15,1,Página,Arial,10,0,0,0\r\nIMPRIME_MATERIAL 1,1,5,0.9,2,8,Arial,10,0,0\r\n");
    // With this file beside the script each page ends as its own print job; in the table test all
    // the pages share one.
    testing_support::writeFile(m_datos.file("ConfImpFact.np"), "2\r\n");
    auto d = guionDatos(3);
    // How many lines fit a 2.5 cm area depends on the font: find a count that needs 3 pages.
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    ASSERT_TRUE(Guion::Imprime_Guion("ConfImpFact.ame", d));
    const int trabajos = m_grabacion.printer().documentsEnded();
    EXPECT_EQ(trabajos, 3);
    // The notice comes between pages and not after the last: three jobs, two notices.
    ASSERT_EQ(mensajes.texts().size(), trabajos - 1);
    for (const QString& t : mensajes.texts())
        EXPECT_EQ(t, "Existe más de una página. Ajuste el papel para continuar.");
}

TEST_F(GuionImpresion, ImportesDelResultadoDeTotales)
{
    guion("IMPRIME_MATERIAL 0,1,5,20\r\nIMPRIME_IVA -1,10,22,3,Arial,10,0,0,0\r\nIMPRIME_IVA 10,10,23,3\r\n"
          "IMPRIME_BASE 21,1,10,24,3\r\nIMPRIME_BASE -1,0,10,25,3\r\nIMPRIME_TOTAL 10,26,3\r\n");
    Guion::Datos_Guion d;
    d.Doc.Nombre_Form = QStringLiteral("Fact");
    // VAT is rounded per rate before it is added: 1.02 at 21 % gives 0.2142, so 0.21, and 0.44 at
    // 10 % gives 0.044, so 0.04. Together 0.25, where rounding the raw sum 0.2582 would give 0.26.
    // The total is 1.46 + 0.25 = 1.71.
    d.Doc.Lineas = {guionLinea(1, "a", "1", "1.02", "21"), guionLinea(2, "b", "1", "0.44", "10")};
    d.Totales = Universal::Calcula_Totales(Universal::Datos_Documento(d.Doc.Lineas, {}, {}));
    ASSERT_TRUE(Guion::Imprime_Guion("ConfImpFact.ame", d));
    const QStringList t = textosPagina(1);
    EXPECT_TRUE(t.contains("0,25")) << t.join("|").toStdString();
    EXPECT_FALSE(t.contains("0,26"));
    EXPECT_TRUE(t.contains("0,04"));
    EXPECT_TRUE(t.contains("1,02"));
    EXPECT_TRUE(t.contains("1,46"));
    EXPECT_TRUE(t.contains("1,71"));
}

TEST_F(GuionImpresion, GuionInservibleNoImprime)
{
    // The length of 14 is given because the text holds a zero byte, where a plain C string would
    // end.
    testing_support::writeFile(m_datos.file("ConfImpFact.ame"), QByteArray("TEXTO a\0,1,1\r\n", 14));
    auto d = guionDatos(1);
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    EXPECT_FALSE(Guion::Imprime_Guion("ConfImpFact.ame", d));
    EXPECT_EQ(mensajes.texts(), QStringList{"No se puede imprimir con el guion \"ConfImpFact.ame\": el fichero no es de texto."});
    EXPECT_TRUE(m_grabacion.items().empty());
}

TEST_F(GuionImpresion, GuionesExtremosYAlAzar)
{
    auto d = guionDatos(4, 1);
    // Four articles and one labour line; keep it in step with the call above, as the page limit
    // depends on it.
    const int lineas = 5;
    // Items are cleared first so that the pages counted belong to this script alone. The limit of
    // six pages catches a table that starts new pages without getting through its lines.
    auto prueba = [&](const QByteArray& texto) {
        m_grabacion.printer().clearItems();
        guion(texto);
        ASSERT_TRUE(Guion::Imprime_Guion("ConfImpFact.ame", d));
        EXPECT_LE(paginas(), lineas + 1) << texto.left(200).toStdString();
    };
    prueba("TEXTO " + QByteArray(1000 * 1000, 'x') + ",1,1\r\n");
    prueba("TEXTO " + QByteArray(10000, ',') + "\r\n");
    prueba("IMPRIME_MATERIAL 2000000000,1,1,1,2,3\r\n");
    prueba("IMPRIME_MATERIAL 2,1,1,0,1,2,2,3\r\n");
    prueba("IMPRIME_MATERIAL 2,1,1,-5,1,2,2,3\r\nIMPRIME_MATERIAL 1,1,1,0.01,2,1\r\n");
    prueba("TEXTO a,1,1,Arial,9999999999999999999999,1,1,9999999999999999999999\r\n");
    // The fixed seed repeats the same scripts on every run; changing either list or the order of
    // the draws changes them all.
    QRandomGenerator azar(35);
    const QList<QByteArray> claves = {"LINE", "TEXTO", "TEXTO_NO_FINAL", "TEXTO_SI_FINAL", "TEXTO_BASE", "TEXTO_IVA",
                                      "TEXTO_REQ", "IMPRIME_CLIENTE", "IMPRIME_NUMERO", "IMPRIME_FECHA",
                                      "IMPRIME_MES_LITERAL", "IMPRIME_OBSERVACIONES", "IMPRIME_PAGINA",
                                      "IMPRIME_MATERIAL", "IMPRIME_BASE", "IMPRIME_DTO_TOTAL", "IMPRIME_IVA",
                                      "IMPRIME_REQ", "IMPRIME_TOTAL", "XX"};
    const QList<QByteArray> piezas = {"0", "1", "-1", "2.5", "FF", "\"", ",", "Arial", "B", "BF", "1e9", "-3000",
                                      "99999999999", "", " ", "Página", "0.001"};
    d.Nombre.clear();   // IMPRIME_CLIENTE reads the party table
    for (int n = 0; n < 2000; ++n) {
        QByteArray s;
        // One to six commands, each with 0 to 13 arguments; every argument is followed by a comma,
        // so a list that is not empty ends in an empty one.
        const int filas = 1 + int(azar.bounded(6));
        for (int f = 0; f < filas; ++f) {
            s += claves[int(azar.bounded(claves.size()))] + ' ';
            const int args = int(azar.bounded(14));
            for (int a = 0; a < args; ++a)
                s += piezas[int(azar.bounded(piezas.size()))] + ',';
            s += "\r\n";
        }
        // Shows the failing script in the test output, the only way to know which of the 2000 it
        // was.
        SCOPED_TRACE(s.toStdString());
        prueba(s);
        // A failed ASSERT inside the lambda leaves only the lambda, so the loop has to stop
        // itself.
        if (HasFatalFailure())
            return;
    }
}
