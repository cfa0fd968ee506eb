/*
 * Feeds XML documents as raw bytes to a streaming parser and checks the events it reports, or the
 * error and bound it stops with. One helper turns a document into a source of small pieces, a
 * recording handler writes the events down, and recorrido() joins them with '|' into one string to
 * compare with a table. The last test uses a handler that calls back into the parser to pause or
 * stop it, or throws; its pointer to the parser has to be set between building the parser and the
 * first parse().
 */
#include <QStringEncoder>
#include <gtest/gtest.h>

#include "platform/xml_bytes.h"

namespace {

// The document given `trozo` bytes at a time.
platform::ByteXml::Source aTrozos(const QByteArray& documento, qsizetype trozo)
{
    // The lambda holds its own copy of the document, and `desde` keeps the position from one call
    // to the next, which is why it is mutable.
    return [documento, trozo, desde = qsizetype(0)](char* destino, qint64 max) mutable -> qint64 {
        // The smallest of the piece size, the room offered and the bytes left. With 10 bytes in
        // pieces of 7 the calls give 7, 3 and then 0, and the 0 tells the parser that the data has
        // ended.
        const qsizetype n = std::min<qsizetype>({trozo, qsizetype(max), documento.size() - desde});
        std::memcpy(destino, documento.constData() + desde, size_t(n));
        desde += n;
        return n;
    };
}

// What the reader gives, piece after piece: "<name a=value>", "</name>", "'text'" (the calls of a
// run between two tags joined), "fin", or "error" with the bound passed. It reads `trozo` bytes at
// a time, so that pieces straddle its reads.
class Recorrido : public platform::ByteXml::Handler {
public:
    void startElement(QByteArrayView name, const platform::ByteXml::Attributes& attributes) override
    {
        // The text before a tag must be written first, or the pieces would come out of document
        // order.
        closeText();
        QString pieza = QStringLiteral("<") + QString::fromUtf8(name);
        // Looks up two names, x before r whatever their order in the document; other attributes
        // leave no trace in the result. `hay` decides, not the value, so an empty value is not
        // taken for a missing attribute.
        for (const char* a : {"x", "r"})
            if (bool hay = false; attributes.value(a, &hay), hay)
                pieza += QStringLiteral(" %1=%2").arg(QLatin1String(a), QString::fromUtf8(attributes.value(a)));
        piezas << pieza + QLatin1Char('>');
    }
    void endElement(QByteArrayView name) override
    {
        closeText();
        piezas << QStringLiteral("</%1>").arg(QString::fromUtf8(name));
    }
    // Kept as bytes and decoded once the run is complete, so a character of several bytes split
    // between two calls would still decode.
    void characters(QByteArrayView text) override { texto += text; }
    void closeText()
    {
        // A run with no bytes adds no piece, so two tags in a row give just their two pieces.
        if (!texto.isEmpty())
            piezas << QStringLiteral("'%1'").arg(QString::fromUtf8(texto));
        texto.clear();
    }
    QStringList piezas;
    QByteArray texto;
};

// The source hands over at most 7 bytes per call whatever `trozo` asks for, so even a large read
// size meets short reads.
QString recorrido(const QByteArray& documento, qsizetype trozo)
{
    Recorrido r;
    platform::ByteXml xml(aTrozos(documento, 7), r, trozo);
    if (!xml.parse()) {
        // Indexed by the value of passed(), so the order must follow that enum, with 0 for an
        // error that broke no bound; a new bound needs its own entry here.
        const char* const cotas[] = {"", " largo", " etiqueta", " atributos", " niveles", " espacios"};
        EXPECT_TRUE(xml.hasError());
        // Text still pending is not written on an error, which is why a run that is too long gives
        // "<a>|error largo" without its letters.
        return (r.piezas << QStringLiteral("error") + QLatin1String(cotas[int(xml.passed())])).join(u'|');
    }
    EXPECT_TRUE(xml.ended());
    r.closeText();
    return (r.piezas << QStringLiteral("fin")).join(u'|');
}

// WriteBom puts the byte order mark first: in little endian, "<" becomes FF FE 3C 00.
QByteArray utf16(const QString& texto, QStringConverter::Encoding codificacion)
{
    QStringEncoder codifica(codificacion, QStringConverter::Flag::WriteBom);
    return codifica(texto);
}

} // namespace

// Well-formed documents read as written, whatever the size of each read; a document that breaks
// a rule of XML, or one of the reader's bounds, stops with an error.
TEST(ByteXml, ReadsWhatXmlAllowsAndRefusesTheRest)
{
    // 65 open tags and then 65 closing ones; the check at the end of the loop expects 64 starts
    // before the error.
    const QByteArray anidado = QByteArray("<a>").repeated(65) + QByteArray("</a>").repeated(65);
    QByteArray atributos = "<a";
    // Gives a0 to a128, all with different names, so the count is what fails and not a repeated
    // attribute.
    for (int i = 0; i < 129; ++i)
        atributos += " a" + QByteArray::number(i) + "=\"\"";
    atributos += "/>";
    QByteArray espacios = "<a";
    for (int i = 0; i < 65; ++i)
        espacios += " xmlns:p" + QByteArray::number(i) + "=\"u\"";
    espacios += "/>";
    // `leido` is null where the result is checked apart in the loop. The comment rows show how
    // sizes add up: 19 of 60,000 bytes make 1,140,000 and fail, as do 200,000 and 900,000 after
    // the same tag, while 600,000 on either side of a tag pass, since the tag starts a new count.
    const struct {
        const char* caso;
        QByteArray documento;
        const char* leido;
    } casos[] = {
        {"elements, attributes, an empty element", R"(<a x="1"><b r='A1'>hola</b><c x="2"/></a>)",
         "<a x=1>|<b r=A1>|'hola'|</b>|<c x=2>|</c>|</a>|fin"},
        {"entities and character references", "<a x=\"&lt;&#x41;\">&lt;&amp;&#65;&#x42;&quot;&apos;&gt;&#241;</a>",
         "<a x=<A>|'<&AB\"'>ñ'|</a>|fin"},
        {"line ends", "<a x=\"1\r\n2\">x\r\ny\rz</a>", "<a x=1 2>|'x\ny\nz'|</a>|fin"},
        {"a character data section", "<a><![CDATA[<b>&amp;\r\n]]></a>", "<a>|'<b>&amp;\n'|</a>|fin"},
        {"declaration, comments and instructions passed over",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c --><a><?pi x?>t<!-- <b> --></a>\n", "<a>|'t'|</a>|fin"},
        {"prefixes declared", R"(<p:a xmlns:p="u"><p:b p:x="1"/></p:a>)", "<a>|<b>|</b>|</a>|fin"},
        {"a byte order mark", "\xEF\xBB\xBF<a>é</a>", "<a>|'é'|</a>|fin"},
        {"UTF-16 with its mark", utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>ñ€</a>"),
                                       QStringConverter::Utf16LE),
         "<a>|'ñ€'|</a>|fin"},
        {"an encoding declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xF1</a>", "<a>|'ñ'|</a>|fin"},
        {"a single-byte encoding declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a x=\"\x80\">\xF1</a>",
         "<a x=€>|'ñ'|</a>|fin"},
        {"text around a comment and a section", "<a>x<!-- c -->y<![CDATA[&]]>z</a>", "<a>|'xy&z'|</a>|fin"},
        {"a default namespace and a prefixed attribute",
         R"(<a xmlns="u" xmlns:r="v"><b r:x="1" x="2"/></a>)", "<a>|<b x=2>|</b>|</a>|fin"},
        {"a prefix declared by an element already closed", R"(<a><p:b xmlns:p="u"/><p:c/></a>)", "<a>|<b>|</b>|error"},
        {"end tag of another element", "<a><b></a></b>", "<a>|<b>|error"},
        {"an element never closed", "<a><b></b>", "<a>|<b>|</b>|error"},
        {"two root elements", "<a/><b/>", "<a>|</a>|error"},
        {"text outside the root", "x<a/>", "error"},
        {"an unknown entity", "<a>&nbsp;</a>", "<a>|error"},
        {"a character reference XML does not allow", "<a>&#1;</a>", "<a>|error"},
        {"a document type declaration", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "error"},
        {"entities that expand", [] {
             QByteArray d = "<!DOCTYPE a [<!ENTITY l0 \"lol\">";
             // Each entity is ten references to the one before, so l9 would stand for 10^9 copies
             // of "lol". The expected result is a bare "error" with no "<a>", so the document is
             // refused before its root element is reported.
             for (int i = 1; i < 10; ++i)
                 d += "<!ENTITY l" + QByteArray::number(i) + " \"" + ("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
             return d + "]><a>&l9;</a>";
         }(), "error"},
        {"an external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/passwd\">]><a>&e;</a>", "error"},
        {"an external document type", "<!DOCTYPE a SYSTEM \"a.dtd\"><a/>", "error"},
        {"an attribute twice", R"(<a x="1" x="2"/>)", "error"},
        {"an unquoted attribute", "<a x=1/>", "error"},
        {"a '<' in an attribute", R"(<a x="<"/>)", "error"},
        {"bytes that are no UTF-8", "<a>\xC3(</a>", "<a>|error"},
        {"a control character", "<a>\x01</a>", "<a>|error"},
        {"a prefix never declared", "<p:a/>", "error"},
        {"an unknown encoding", "<?xml version=\"1.0\" encoding=\"NO-EXISTE\"?><a/>", "error"},
        {"nothing", "", "error"},
        {"65 levels", anidado, nullptr},
        {"129 attributes", atributos, "error atributos"},
        {"65 namespaces", espacios, "error espacios"},
        {"a text run over 1 MB", "<a>" + QByteArray(1100000, 'x') + "</a>", "<a>|error largo"},
        {"a comment over 1 MB", "<a><!--" + QByteArray(1100000, 'x') + "--></a>", "<a>|error etiqueta"},
        {"an instruction over 1 MB", "<a><?p " + QByteArray(1100000, 'x') + "?></a>", "<a>|error etiqueta"},
        {"comments over 1 MB between two tags", "<a>" + ("<!--" + QByteArray(60000, 'x') + "-->").repeated(19) + "</a>",
         "<a>|error etiqueta"},
        {"two comments over 1 MB after a tag",
         "<a><b/><!--" + QByteArray(200000, 'x') + "--><!--" + QByteArray(900000, 'x') + "--></a>", "<a>|<b>|</b>|error etiqueta"},
        {"comments under 1 MB on either side of a tag",
         "<a><!--" + QByteArray(600000, 'x') + "--><b/><!--" + QByteArray(600000, 'x') + "--></a>", "<a>|<b>|</b>|</a>|fin"},
        {"a section under 1 MB on either side of a comment",
         "<a><![CDATA[" + QByteArray(600000, 'x') + "]]><!--" + QByteArray(600000, 'x') + "--><b/></a>", nullptr},
    };
    for (const auto& c : casos) {
        // Both read sizes must give the same result. With 16 bytes, tags, references and
        // multi-byte characters fall across the edge of a read; with 1,048,576, most of the
        // documents fit in one.
        for (const qsizetype trozo : {qsizetype(1) << 20, qsizetype(16)}) {
            SCOPED_TRACE(std::string(c.caso) + ", read " + std::to_string(trozo) + " bytes at a time");
            const QString leido = recorrido(c.documento, trozo);
            // The order matters: a row with expected text is compared directly, the one starting
            // with a section gets its 600,000 letters built here, and what remains is the nesting
            // row.
            if (c.leido)
                EXPECT_EQ(leido, QString::fromUtf8(c.leido));
            else if (c.documento.startsWith("<a><![CDATA["))
                EXPECT_EQ(leido, QStringLiteral("<a>|'%1'|<b>|</b>|</a>|fin").arg(QString(600000, u'x')));
            else   // 64 levels open, then the bound
                EXPECT_TRUE(leido.endsWith(QStringLiteral("<a>|error niveles")) && leido.count(QStringLiteral("<a>")) == 64)
                    << leido.toStdString();
        }
    }
}

// A handler pauses the parse after an event and the next call goes on from there; one that stops
// it ends the parse with no error of the document; one that throws lets its exception out.
TEST(ByteXml, PausedStoppedOrThrownByItsHandler)
{
    struct Manejador : platform::ByteXml::Handler {
        void startElement(QByteArrayView name, const platform::ByteXml::Attributes&) override
        {
            // Noted before the name is acted on, so the element that pauses, stops or throws is in
            // the list as well.
            vistos << QString::fromUtf8(name);
            if (name == "p")
                xml->pause();
            else if (name == "s")
                xml->stop();
            else if (name == "t")
                throw std::bad_alloc();
        }
        void endElement(QByteArrayView) override {}
        void characters(QByteArrayView) override {}
        // Not owned. The parser takes the handler when it is built, so this can be set just after
        // that, and it must be set before parse() because the handler uses it unchecked.
        platform::ByteXml* xml = nullptr;
        QStringList vistos;
    };
    const QByteArray documento = "<a><p/><b/><p>x</p><c/></a>";
    for (const qsizetype trozo : {qsizetype(1) << 20, qsizetype(4096)}) {
        Manejador m;
        platform::ByteXml xml(aTrozos(documento, 3), m, trozo);
        m.xml = &xml;
        QStringList pausas;
        // A pause returns true with the document not ended, so the loop body runs once per pause.
        // The first call stops at "a,p", the second passes b and stops at "a,p,b,p", and the third
        // reads c and reaches the end.
        while (xml.parse() && !xml.ended())
            pausas << m.vistos.join(u',');
        EXPECT_TRUE(xml.ended());
        EXPECT_EQ(pausas, QStringList({QStringLiteral("a,p"), QStringLiteral("a,p,b,p")}));
        EXPECT_EQ(m.vistos.join(u','), QStringLiteral("a,p,b,p,c"));
    }
    {
        Manejador m;
        platform::ByteXml xml(aTrozos("<a><s/><b/></a>", 3), m);
        m.xml = &xml;
        EXPECT_FALSE(xml.parse());
        // A stop also makes parse() return false, so hasError() is what tells it from a bad
        // document. Calling parse() again does not resume, and b is not reported.
        EXPECT_FALSE(xml.hasError());
        EXPECT_FALSE(xml.parse());
        EXPECT_EQ(m.vistos.join(u','), QStringLiteral("a,s"));
    }
    {
        Manejador m;
        platform::ByteXml xml(aTrozos("<a><t/><b/></a>", 3), m);
        m.xml = &xml;
        EXPECT_THROW(xml.parse(), std::bad_alloc);
        // After the exception the parser stays finished: a new call returns false and b does not
        // reach the handler.
        EXPECT_FALSE(xml.parse());
        EXPECT_EQ(m.vistos.join(u','), QStringLiteral("a,t"));
    }
}
