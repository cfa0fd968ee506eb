// The A4 page as a PDF reader finds it: documents saved and read back through the program's own
// paths, printed with the shipped layouts on the PDF printer, every word's box read with
// `pdftotext -bbox`.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/fixtures.h"
#include "dialogs/ConfSep.h"
#include "dialogs/Monedas.h"
#include "dialogs/YesNoMem.h"
#include "dialogs/preguntas_recordadas.h"
#include "documents/ConfImp.h"
#include "documents/Graba_Documento.h"
#include "documents/Lineas.h"
#include "documents/windows/impresion_a4.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/Clientes_datos.h"
#include "masters/Empresa.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"

namespace {

// Positions are in points with the origin at the page's top left, so y grows downwards and y1 is
// the bottom of the word. The page number starts at 1, because leePdfConCajas counts a page before
// it reads its words.
struct PalabraPdf {
    QString texto;
    int pagina = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The words stay in the order pdftotext gives them, over all pages in one list. The width and
// height are those of the last page read, which is enough while a document's pages share one size.
struct LecturaPdf {
    double ancho = 0, alto = 0;
    std::vector<PalabraPdf> palabras;
    int paginas = 0;

    // Compares whole words. pdftotext splits a text at its blanks, so a text with a blank in it,
    // such as "Albarán de compra", counts 0 and must be looked up by one of its words.
    int cuenta(const QString& t) const
    {
        return int(std::count_if(palabras.begin(), palabras.end(), [&](const PalabraPdf& p) { return p.texto == t; }));
    }
    // Gives the first match in reading order, or null when there is none. The pointer goes into
    // `palabras`, so it must not outlive this reading.
    const PalabraPdf* busca(const QString& t) const
    {
        for (const PalabraPdf& p : palabras)
            if (p.texto == t)
                return &p;
        return nullptr;
    }
    // The words on the same line as `w`, right of it, in order.
    QStringList tras(const PalabraPdf& w) const
    {
        // Two words share a line when they are on the same page and their tops differ by less than
        // 2 points, which allows for small differences between fonts. The sort by x0 is needed
        // because the list's own order need not run from left to right along a printed row.
        std::vector<const PalabraPdf*> r;
        for (const PalabraPdf& p : palabras)
            if (p.pagina == w.pagina && std::abs(p.y0 - w.y0) < 2 && p.x0 > w.x0)
                r.push_back(&p);
        std::sort(r.begin(), r.end(), [](auto* a, auto* b) { return a->x0 < b->x0; });
        QStringList t;
        for (auto* p : r)
            t << p->texto;
        return t;
    }
};

LecturaPdf leePdfConCajas(const QString& pdf)
{
    // Without the tool the reading comes back with no pages and no words, and a check that loops
    // over the words would then pass with nothing looked at. SetUp asserts the tool first for that
    // reason.
    QProcess proceso;
    proceso.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                  {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // -1 waits with no time limit, so the output read next is complete however long the document
    // is.
    proceso.waitForFinished(-1);
    const QString html = QString::fromUtf8(proceso.readAllStandardOutput());
    LecturaPdf r;
    static const QRegularExpression pagina(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression palabra(QStringLiteral(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    // The walk relies on each page's tag coming before its words: the tag raises the count, and
    // the words that follow take that count as their page.
    for (const QString& linea : html.split(u'\n')) {
        if (const auto m = pagina.match(linea); m.hasMatch()) {
            r.ancho = m.captured(1).toDouble();
            r.alto = m.captured(2).toDouble();
            ++r.paginas;
        } else if (const auto w = palabra.match(linea); w.hasMatch()) {
            QString t = w.captured(5);
            // The ampersand goes last. The text "&amp;lt;" stands for a literal "&lt;"; with the
            // ampersand replaced first it would turn into "<".
            t.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            r.palabras.push_back({t, r.paginas, w.captured(1).toDouble(), w.captured(2).toDouble(),
                                  w.captured(3).toDouble(), w.captured(4).toDouble()});
        }
    }
    return r;
}

QString importePdf(double v)
{
    // The amount as the page shows it, in two steps: the currency format gives a text with a
    // decimal point, and the numeric format turns it into the printed form with a comma, such as
    // "1.71" into "1,71".
    return ConfSep::Formateo_Numerico(Monedas::Formato_Moneda_Final(QStringLiteral("1"), v));
}

class PaginaA4 : public ::testing::Test {
protected:
    // The members are built in this order before SetUp runs and destroyed in reverse, so the data
    // folder is there for as long as the others.
    testing_support::TempDataFolder m_datos;
    QTemporaryDir m_salida;
    platform::MessageScript m_mensajes;
    // The exchange sets currency 1 while the fixture is constructed and keeps the old value.
    // TearDown puts it back, and googletest runs TearDown even when SetUp has stopped at a failed
    // assertion, so the global does not leak into other tests.
    QString m_monedaAntes = std::exchange(Basico::Moneda_Activa, QStringLiteral("1"));

    void SetUp() override
    {
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
        // A text in spite of its extension: ten lines ended by CR LF, the two currency names
        // first.
        testing_support::writeFile(m_datos.file("money.jpg"),
                                   "Euro\r\nEuro\r\n 1 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n\x80\r\n\x80\r\n");
        ASSERT_TRUE(Basico::Prepara_Instalacion());
        // The year has to agree with the date that guardado puts on each document, 5 March 2026.
        ASSERT_NE(Basico::Crea_Base_Ano(2026), Basico::Resultado_Creacion::Fallida);
        ASSERT_TRUE(ConfImp::Asegura_Modelo());
        // The invoices' customer, saved by its card (an invoice not collected is owed by one).
        Clientes::Cliente c;
        // The name must stay equal to the one factura puts in doc.Cliente. Graba_Cliente reports a
        // problem through its result, so a false result is the good one.
        c.pon(QStringLiteral("Codigo"), QStringLiteral("1"));
        c.pon(QStringLiteral("Nombre"), QStringLiteral("Ferretería López"));
        c.pon(QStringLiteral("Calle"), QStringLiteral("Calle Mayor 1"));
        ASSERT_FALSE(Clientes::Graba_Cliente(c, QString()));
    }
    void TearDown() override { Basico::Moneda_Activa = m_monedaAntes; }

    // The document saved by the program, read back from its yearly file, with its totals.
    Universal::Datos_Impresion guardado(Universal::Documento_Grabar g)
    {
        g.doc.Fecha = QDate(2026, 3, 5);
        g.Corrector = Universal::Corrector_Tipo(g.doc.Nombre_Form);
        // The totals are worked out twice with this header: first from the document as built, for
        // the amounts stored with it, and then from the document as read back, for the amounts
        // printed. A value lost on the way to the file and back therefore shows on the page.
        Universal::Cabecera_Totales c;
        c.Descuento_Abs = g.doc.ImpTDescAbs.value_or(0);
        const Universal::Totales t = Universal::Calcula_Totales(Universal::Datos_Documento(g.doc.Lineas, g.doc.Obra, c));
        g.Total = Basico::Numero_SQL(t.Total);
        g.A_Pagar = Basico::Numero_SQL(t.A_Pagar);
        g.Base = Basico::Numero_SQL(t.Base);
        g.PorcIva = QStringLiteral("21");
        const Universal::Resultado_Documento r = Universal::Graba_Documento(g);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        // Read by the number and year the save returned, since factura sets neither.
        const auto leido =
            Universal::Lee_Documento(g.doc.Nombre_Form, r.Numero, g.doc.Serie, r.Ano, QStringLiteral("1"));
        EXPECT_TRUE(leido);
        Universal::Datos_Impresion d;
        // A fatal assertion cannot be used in a function that returns a value. The empty result is
        // caught by the caller instead; the first test, for one, asserts the numbers of article
        // and labour lines before it prints.
        if (!leido)
            return d;
        d.Doc = *leido;
        // The discount comes from the document read back this time, not from the one handed in.
        c.Descuento_Abs = d.Doc.ImpTDescAbs.value_or(0);
        d.Totales_Doc = Universal::Calcula_Totales(Universal::Datos_Documento(d.Doc.Lineas, d.Doc.Obra, c));
        return d;
    }
    LecturaPdf imprime(const Universal::Datos_Impresion& d, const QString& nombre)
    {
        const QString pdf = m_salida.filePath(nombre + QStringLiteral(".pdf"));
        // setPrinter hands back the printer it replaces. That one is put in its place again before
        // the file is read, so the PDF printer is current for this one document. Each call needs a
        // `nombre` of its own, or it would write over an earlier PDF.
        auto previa = platform::setPrinter(platform::Printer::pdf(pdf));
        Universal::Imprimir(d);
        platform::setPrinter(std::move(previa));
        EXPECT_TRUE(QFile::exists(pdf)) << nombre.toStdString();
        return leePdfConCajas(pdf);
    }
};

Universal::Documento_Grabar factura(int lineas, const QStringList& tasas)
{
    Universal::Documento_Grabar g;
    g.doc.Nombre_Form = QStringLiteral("Fact");
    g.doc.Cliente = QStringLiteral("Ferretería López");
    g.doc.Calle = QStringLiteral("Calle Mayor 1");
    g.Forma_Pago = QStringLiteral("Transferencia");
    for (int i = 1; i <= lineas; ++i) {
        const QString precio = Basico::Numero_SQL(1 + i % 7);
        g.doc.Lineas.push_back({QString::number(i), QStringLiteral("84100000%1").arg(i, 5, 10, QLatin1Char('0')),
                                QStringLiteral("Tornillo%1 de acero inoxidable").arg(i), "1", precio, QString(), precio,
                                QString(), tasas[(i - 1) % tasas.size()]});
    }
    return g;
}

} // namespace

// Each case goes the whole way: built, saved, read back, printed and read as words with their
// boxes. The cases differ in what can push text off the page or repeat a total: the number of
// lines, labour without articles, several rates with a discount.
TEST_F(PaginaA4, CadaPalabraDentroDeLaPaginaYCadaTotalUnaVez)
{
    struct Caso {
        const char* nombre;
        int lineas;
        int manos;
        QStringList tasas;
        double descuento;
    };
    // In the last case the six lines cost 2 to 7, which makes 7.00 at 21 %, 9.00 at 10 % and 11.00
    // at 4 %. With tax that is 8.47 + 9.90 + 11.44 = 29.81, before the 5.00 off.
    const Caso casos[] = {
        {"una", 1, 0, {"21"}, 0},
        {"treinta", 30, 0, {"21"}, 0},
        {"setenta", 70, 0, {"21"}, 0},
        {"mano_de_obra", 0, 3, {"21"}, 0},
        {"tres_tasas", 6, 0, {"21", "10", "4"}, 5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Universal::Documento_Grabar g = factura(c.lineas, c.tasas);
        // A labour line is its name, 1.5 hours at 20, no discount, and the amount 30.
        for (int i = 1; i <= c.manos; ++i)
            g.doc.Obra.push_back({QStringLiteral("Revisión%1").arg(i), 1.5, 20, 0, 30});
        if (c.descuento != 0) {
            g.doc.ImpTDescAbs = c.descuento;
            g.doc.TDescAbs = QStringLiteral("Pronto pago");
        }
        const Universal::Datos_Impresion d = guardado(g);
        // These two also stop the test when guardado could not read the document back and returned
        // an empty one.
        ASSERT_EQ(int(d.Doc.Lineas.size()), c.lineas);
        ASSERT_EQ(int(d.Doc.Obra.size()), c.manos);
        const LecturaPdf pdf = imprime(d, QString::fromUtf8(c.nombre));
        ASSERT_GT(pdf.paginas, 0);
        // A4 is 210 x 297 mm, which is 595.3 x 841.9 points of 1/72 inch.
        EXPECT_NEAR(pdf.ancho, 595.3, 1);
        EXPECT_NEAR(pdf.alto, 841.9, 1);
        // Every word on the page, clear of its edges.
        const double margen = 8;
        for (const PalabraPdf& p : pdf.palabras)
            EXPECT_TRUE(p.x0 >= margen && p.y0 >= margen && p.x1 <= pdf.ancho - margen && p.y1 <= pdf.alto - margen)
                << p.texto.toStdString() << " página " << p.pagina << " en " << p.x0 << "," << p.y0 << " - " << p.x1
                << "," << p.y1;
        // The type's title, the payment method, the totals once.
        EXPECT_EQ(pdf.cuenta(QStringLiteral("Factura")), pdf.paginas);
        // The caption "Forma de pago:" arrives as three words. The first is looked up and the rest
        // read along its line, and `mid` leaves out whatever else stands further right on it.
        const PalabraPdf* pago = pdf.busca(QStringLiteral("Forma"));
        ASSERT_TRUE(pago);
        EXPECT_EQ(pdf.tras(*pago).mid(0, 3), QStringList({"de", "pago:", "Transferencia"}));
        const Universal::Totales& t = d.Totales_Doc;
        ASSERT_GT(t.Total, 0);
        // Without a discount the total and the payable are the same amount. For one line of 2.00
        // at 21 % it is 2,42, and a second copy of it on the page would make the count 2.
        if (c.descuento == 0)
            EXPECT_EQ(pdf.cuenta(importePdf(t.Total)), 1) << importePdf(t.Total).toStdString();
        if (c.descuento != 0) {
            ASSERT_EQ(t.Tasas.size(), 3u);
            // The totals row's "Total" and the amount to pay both read the payable; the total
            // before the discount is printed nowhere.
            EXPECT_EQ(pdf.cuenta(importePdf(t.Total)), 0) << importePdf(t.Total).toStdString();
            EXPECT_EQ(pdf.cuenta(importePdf(t.A_Pagar)), 2) << importePdf(t.A_Pagar).toStdString();
            // The discount row: below every rate's row, its amounts with a decimal comma.
            const PalabraPdf* descuento = pdf.busca(QStringLiteral("Descuento"));
            ASSERT_TRUE(descuento);
            const QStringList fila = pdf.tras(*descuento);
            EXPECT_TRUE(fila.contains(importePdf(c.descuento))) << fila.join(u' ').toStdString();
            EXPECT_TRUE(fila.contains(importePdf(t.A_Pagar))) << fila.join(u' ').toStdString();
            // The bases are those of the computed totals, one for each rate. As y grows downwards,
            // a row lies above the discount row when its bottom is less than the top of
            // "Descuento".
            for (const Universal::Tasa_Totales& tasa : t.Tasas) {
                const PalabraPdf* base = pdf.busca(importePdf(tasa.Base));
                ASSERT_TRUE(base) << tasa.Tasa;
                EXPECT_LT(base->y1, descuento->y0) << tasa.Tasa;
            }
        }
        // A 13-digit code stays in its column, left of its concept.
        for (const PalabraPdf& p : pdf.palabras)
            if (p.texto.startsWith(QStringLiteral("Tornillo"))) {
                // The code that belongs to a concept is found by page and height, not by its
                // digits. Its right edge must end before the concept begins, or the two columns
                // would run into each other.
                const auto codigo = std::find_if(pdf.palabras.begin(), pdf.palabras.end(), [&](const PalabraPdf& k) {
                    return k.pagina == p.pagina && std::abs(k.y0 - p.y0) < 2 && k.texto.startsWith(QStringLiteral("841"));
                });
                ASSERT_NE(codigo, pdf.palabras.end()) << p.texto.toStdString();
                EXPECT_LT(codigo->x1, p.x0) << p.texto.toStdString();
            }
    }
    // No case may raise a message. A notice that the layout was replaced by the initial one, for
    // instance, would fail here even if the page looked right.
    EXPECT_TRUE(m_mensajes.shown().empty());
}

namespace {

// The images a PDF holds, as `pdfimages -list` lists them.
int imagenesPdf(const QString& pdf)
{
    // If the tool does not start, the output is empty and the count is 0. The logo cases that
    // expect one picture then fail, so its absence does not pass unnoticed.
    QProcess proceso;
    proceso.start(QStandardPaths::findExecutable(QStringLiteral("pdfimages")), {QStringLiteral("-list"), pdf});
    proceso.waitForFinished(-1);
    const QStringList lineas = QString::fromUtf8(proceso.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // One picture gives three lines, so 3 - 2 = 1. Empty output would give -2, which is raised to
    // 0.
    return std::max(0, int(lineas.size()) - 2);   // after the two heading lines
}

// The shipped layout of invoices with fixed line `Linea` set to `Valor`, saved by the program.
void disposicionConLinea(int Linea, const QString& Valor)
{
    // Starts from the model each time, so a line changed by an earlier case does not stay. A
    // failed assertion here ends this function alone; the test that called it goes on.
    ConfImp::Disposicion d = ConfImp::Disposicion_Modelo(QStringLiteral("ConfImpFact.ini"));
    ASSERT_TRUE(d.Fija(Linea, Valor));
    ASSERT_TRUE(ConfImp::Graba_Configuraciones_Impresion(QStringLiteral("ConfImpFact.ini"), d, false));
}

} // namespace

// A layout that cannot be read or leaves the page is named, and the initial layout prints.
TEST_F(PaginaA4, DisposicionDanadaSeNombraYSeImprimeConElModelo)
{
    // One saved document serves all the cases, so the layout is the one thing that changes between
    // the pages.
    const Universal::Datos_Impresion d = guardado(factura(2, {"21"}));
    struct Caso {
        const char* nombre;
        QByteArray fichero;   // raw contents, or empty with a line set through the save
        int linea;
        const char* valor;
    };
    const Caso casos[] = {
        {"binario", QByteArray("\x00\x01\x02PK\x03\x04\xff\xfe[*1*]\r\n\x00\x00\x07", 20), 0, nullptr},
        {"vacio", QByteArray(""), 0, nullptr},
        {"tres_lineas", QByteArray("[*1*]\r\n\r\n1\r\n"), 0, nullptr},
        {"enorme", QByteArray(), 56, "99999999999"},
        {"negativo", QByteArray(), 55, "-5"},
        {"tabla_fuera", QByteArray(), 57, "25"},
        {"titulo_fuera", QByteArray(), 12, "40@12"},
        {"cajas_mas_anchas", QByteArray(), 71, "30"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.valor)
            disposicionConLinea(c.linea, QString::fromUtf8(c.valor));
        else
            testing_support::writeFile(m_datos.file("ConfImpFact.ini"), c.fichero);
        // The messages are cleared for each case, so the count of one below means one notice for
        // this print, however many parts of the page use the layout.
        m_mensajes.clear();
        m_mensajes.acceptNotices();
        const LecturaPdf pdf = imprime(d, QString::fromUtf8(c.nombre));
        ASSERT_EQ(m_mensajes.shown().size(), 1u);
        const QString aviso = m_mensajes.texts().value(0);
        EXPECT_TRUE(aviso.contains(QStringLiteral("\"ConfImpFact.ini\""))) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("configuración inicial"))) << aviso.toStdString();
        // The notice alone is not enough: the page must also come out whole, with its title and
        // its total, although the layout on disk cannot be used.
        EXPECT_EQ(pdf.paginas, 1);
        EXPECT_EQ(pdf.cuenta(QStringLiteral("Factura")), 1);
        EXPECT_EQ(pdf.cuenta(importePdf(d.Totales_Doc.Total)), 1);
        for (const PalabraPdf& p : pdf.palabras)
            EXPECT_TRUE(p.x0 >= 0 && p.y0 >= 0 && p.x1 <= pdf.ancho && p.y1 <= pdf.alto) << p.texto.toStdString();
    }
    // The layout itself is left for the user to mend.
    EXPECT_EQ(ConfImp::Lee_Disposicion(QStringLiteral("ConfImpFact.ini"))->Valor(71), QStringLiteral("30"));
}

// A layout file made for a type, restored, or copied for a series carries the type's title.
TEST_F(PaginaA4, CadaTipoLlevaSuTitulo)
{
    const std::pair<const char*, const char*> tipos[] = {
        {"Fact", "Factura"}, {"Alb", "Albarán"}, {"Pres", "Presupuesto"}, {"Reps", "Parte de trabajo"},
        {"Ped", "Pedido"}, {"ACompra", "Albarán de compra"}, {"Compras", "Factura de compra"},
        {"Ticket", "Factura simplificada"}, {"TraspasoSal", "Traspaso de salida"},
        {"TraspasoEnt", "Traspaso de entrada"},
    };
    // Purchases print the article codes, not the supplier's references.
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(Preguntas_Recordadas::Referencias_Proveedor, QStringLiteral("Atención"), 2));
    for (const auto& [tipo, titulo] : tipos) {
        SCOPED_TRACE(tipo);
        const QString fichero = QStringLiteral("ConfImp%1.ini").arg(QString::fromUtf8(tipo));
        const auto d = ConfImp::Lee_Disposicion(fichero);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Valor(11), QString::fromUtf8(titulo));
        EXPECT_EQ(ConfImp::Lee_Disposicion(ConfImp::Nombre_Serie(fichero, QStringLiteral("B")))->Valor(11),
                  QString::fromUtf8(titulo));
        // The title prints inside the page in the shipped font.
        Universal::Documento_Grabar g = factura(1, {"21"});
        // The document is neither saved nor read back here. It is built in memory with its totals,
        // so the type's name decides the layout without a stored document of that type.
        g.doc.Nombre_Form = QString::fromUtf8(tipo);
        Universal::Datos_Impresion datos;
        datos.Doc = g.doc;
        datos.Totales_Doc = Universal::Calcula_Totales(
            Universal::Datos_Documento(g.doc.Lineas, g.doc.Obra, Universal::Cabecera_Totales()));
        const LecturaPdf pdf = imprime(datos, fichero);
        // The first word stands for the whole title, since the PDF is read word by word: "Albarán
        // de compra" is looked up as "Albarán".
        const QString primera = QString::fromUtf8(titulo).section(u' ', 0, 0);
        const PalabraPdf* w = pdf.busca(primera);
        ASSERT_TRUE(w);
        for (const PalabraPdf& p : pdf.palabras)
            EXPECT_TRUE(p.x0 >= 8 && p.y0 >= 8 && p.x1 <= pdf.ancho - 8 && p.y1 <= pdf.alto - 8) << p.texto.toStdString();
    }
    // The restore of the initial layout keeps the title.
    ConfImp::Disposicion d = *ConfImp::Lee_Disposicion(QStringLiteral("ConfImpAlb.ini"));
    // The title is emptied and saved first, so that finding it again after the restore shows that
    // the restore wrote it.
    ASSERT_TRUE(d.Fija(11, QString()));
    ASSERT_TRUE(ConfImp::Graba_Configuraciones_Impresion(QStringLiteral("ConfImpAlb.ini"), d, false));
    // The restore needs an initial layout in the program folder, so a temporary one is set up and
    // the layout built into the program is copied there before the call.
    testing_support::TempProgramFolder programa;
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/vendaro/ConfImp.ini"), programa.file("ConfImp.ini")));
    QString error;
    ASSERT_TRUE(ConfImp::Restaura_Configuracion_Inicial(QStringLiteral("ConfImpAlb.ini"), &error)) << error.toStdString();
    EXPECT_EQ(ConfImp::Lee_Disposicion(QStringLiteral("ConfImpAlb.ini"))->Valor(11), QStringLiteral("Albarán"));
}

// The logo is read from the data folder, or from where the user picked it; another path is
// named and not read.
TEST_F(PaginaA4, LogotipoDentroDeLaCarpetaOElegido)
{
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(m_datos.file("logo.png")));
    // The same picture is saved outside the data folder, so a case without a logo cannot be put
    // down to a bad image file.
    const QString fuera = m_salida.filePath(QStringLiteral("fuera.png"));
    ASSERT_TRUE(imagen.save(fuera));
    // The link lies in the data folder but leads out of it: its name alone looks like a local
    // file, and it has to be refused like the plain outside path.
    ASSERT_TRUE(QFile::link(fuera, m_datos.file("enlace.png")));
    const Universal::Datos_Impresion d = guardado(factura(1, {"21"}));
    struct Caso {
        QString ruta;
        bool elegida;
        bool imagen;
        bool aviso;
    };
    // The second and last cases have the same path, refused at first and accepted once it has been
    // picked. The picked one has to come last, because the choice is remembered from then on.
    const Caso casos[] = {
        {QStringLiteral("logo.png"), false, true, false},
        {fuera, false, false, true},
        {QStringLiteral("../") + QFileInfo(m_salida.path()).fileName() + QStringLiteral("/fuera.png"), false, false, true},
        {QStringLiteral("..\\fuera.png"), false, false, true},
        {QStringLiteral("enlace.png"), false, false, true},
        {fuera, true, true, false},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        if (c.elegida)
            ConfImp::Recuerda_Logotipo(c.ruta);
        ConfImp::Disposicion disp = ConfImp::Disposicion_Modelo(QStringLiteral("ConfImpFact.ini"));
        ASSERT_TRUE(disp.Fija(1, c.ruta));
        ASSERT_TRUE(disp.Fija(2, QStringLiteral("0")));
        ASSERT_TRUE(ConfImp::Graba_Configuraciones_Impresion(QStringLiteral("ConfImpFact.ini"), disp, false));
        m_mensajes.clear();
        m_mensajes.acceptNotices();
        // The counter gives each PDF its own name; the pictures are then counted in that file.
        const QString nombre = QStringLiteral("logo%1").arg(++n);
        imprime(d, nombre);
        EXPECT_EQ(imagenesPdf(m_salida.filePath(nombre + QStringLiteral(".pdf"))), c.imagen ? 1 : 0);
        // Exactly one notice for a refused path and none for an accepted one. The notice must
        // quote the path as it was written in the layout.
        ASSERT_EQ(m_mensajes.shown().size(), c.aviso ? 1u : 0u) << m_mensajes.texts().join(u'|').toStdString();
        if (c.aviso)
            EXPECT_TRUE(m_mensajes.texts().value(0).contains(c.ruta)) << m_mensajes.texts().value(0).toStdString();
    }
}

// The shop's identity prints where the shipped layouts hold their placeholder text; a layout
// with a company text of its own keeps it.
TEST_F(PaginaA4, IdentidadDeLaTiendaEnLugarDelTextoDeMuestra)
{
    Empresa::Datos empresa;
    empresa.Nombre = QStringLiteral("Droguería Soto");
    empresa.NIF = QStringLiteral("B12345678");
    empresa.Direccion = QStringLiteral("Calle Real 3");
    empresa.CP = QStringLiteral("42001");
    empresa.Poblacion = QStringLiteral("Soria");
    empresa.Telefono = QStringLiteral("975000000");
    ASSERT_TRUE(Empresa::Graba(empresa));
    for (const char* tipo : {"Fact", "Alb"}) {
        SCOPED_TRACE(tipo);
        Universal::Documento_Grabar g = factura(2, {"21"});
        g.doc.Nombre_Form = QString::fromUtf8(tipo);
        const LecturaPdf pdf = imprime(guardado(g), QString::fromUtf8(tipo));
        // "Calle" is left out of the list on purpose: the customer's street begins with it too, so
        // it would be found more than once.
        for (const char* w : {"Droguería", "Soto", "B12345678", "Real", "42001", "Soria", "975000000"})
            EXPECT_EQ(pdf.cuenta(QString::fromUtf8(w)), 1) << w;
        // The placeholder text contains this word, so a count of 0 shows that the identity took
        // its place and was not printed beside it.
        EXPECT_EQ(pdf.cuenta(QStringLiteral("empresa")), 0);
        for (const PalabraPdf& p : pdf.palabras)
            EXPECT_TRUE(p.x0 >= 8 && p.y0 >= 8 && p.x1 <= pdf.ancho - 8 && p.y1 <= pdf.alto - 8) << p.texto.toStdString();
    }
    // A layout's own company text stays.
    ConfImp::Disposicion propia = ConfImp::Con_Textos(*ConfImp::Lee_Disposicion(QStringLiteral("ConfImpFact.ini")),
                                                       QStringLiteral("Soto e Hijos S.L.\nPlaza Mayor 1"), QString());
    ASSERT_TRUE(ConfImp::Graba_Configuraciones_Impresion(QStringLiteral("ConfImpFact.ini"), propia, false));
    // The shop's identity is still stored at this point. The missing tax number shows that the
    // layout's own text is used in its place, not in addition to it.
    const LecturaPdf pdf = imprime(guardado(factura(1, {"21"})), QStringLiteral("propia"));
    EXPECT_EQ(pdf.cuenta(QStringLiteral("Hijos")), 1);
    EXPECT_EQ(pdf.cuenta(QStringLiteral("B12345678")), 0);
}
