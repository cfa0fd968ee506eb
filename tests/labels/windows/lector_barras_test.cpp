#include "etiquetas_fixture.h"

#include "labels/Codigos_Barras.h"
#include "masters/Empresa.h"
#include "labels/windows/impresion_etiquetas.h"
#include "platform/windows/printer.h"

namespace {

// EAN-13 codes with every first digit, an EAN-8 code and a Code 39 code.
const QStringList kCodigosHoja = {
    QStringLiteral("0006381333935"), QStringLiteral("1006381333934"), QStringLiteral("2006381333933"),
    QStringLiteral("3006381333932"), QStringLiteral("4006381333931"), QStringLiteral("5006381333930"),
    QStringLiteral("6006381333939"), QStringLiteral("7006381333938"), QStringLiteral("8006381333937"),
    QStringLiteral("9006381333936"), QStringLiteral("8412345678905"), QStringLiteral("12345670"),
    QStringLiteral("ABC-123"),
};

// What the reader names each code: its symbology and its digits.
QString simbologia(const QString& codigo)
{
    if (!Etiquetas::Comprueba_EAN(codigo))
        return QStringLiteral("CODE-39:") + codigo;
    return (codigo.size() == 13 ? QStringLiteral("EAN-13:") : QStringLiteral("EAN-8:")) + codigo;
}

} // namespace

class LectorBarras : public EtiquetasTest {
protected:
    // Prints the list with the layout at `iPos` into a PDF of the test's folder.
    QString imprimePdf(const std::vector<Etiquetas::Fila>& filas, int iPos = 0)
    {
        const QString pdf = m_salida.filePath(QStringLiteral("hoja%1.pdf").arg(++m_pdfs));
        auto anterior = platform::setPrinter(platform::Printer::pdf(pdf));
        const bool impreso = Etiquetas::Imprimir(filas, iPos, 1, 1);
        platform::setPrinter(std::move(anterior));
        EXPECT_TRUE(impreso);
        return pdf;
    }
    QTemporaryDir m_salida;
    int m_pdfs = 0;
};

// A sheet of the shipped layout as the first list makes it: a barcode reader reads every code as
// its article's code, EAN codes as EAN, and the program's own reader of the modules agrees.
TEST_F(LectorBarras, UnLectorDeBarrasLeeCadaCodigoDeLaHoja)
{
    for (const QString& c : kCodigosHoja)
        alta(c, QStringLiteral("Artículo ") + c, QStringLiteral("1"), QStringLiteral("1.21"));

    const std::vector<QStringList> paginas = leeBarras(imprimePdf(una(kCodigosHoja)));
    ASSERT_EQ(paginas.size(), 1u);
    QStringList esperados;
    for (const QString& c : kCodigosHoja)
        esperados << simbologia(c);
    esperados.sort();
    EXPECT_EQ(paginas[0], esperados);

    // The program's reader of EAN modules reads what the outside reader read.
    for (const QString& leido : paginas[0]) {
        const QString codigo = leido.section(u':', 1);
        if (Etiquetas::Comprueba_EAN(codigo)) {
            EXPECT_EQ(Etiquetas::Lee_Modulos_EAN(Etiquetas::Modulos_EAN(codigo)), codigo) << leido.toStdString();
        }
    }
}

// The texts as a PDF reader reads them: the price, and the shop's name where the layout keeps the
// placeholder; a layout's own text prints as it is.
TEST_F(LectorBarras, NombreDeLaTiendaYPrecioEnElPdf)
{
    alta(QStringLiteral("8412345678905"), QStringLiteral("Bolígrafo azul"), QStringLiteral("0.54"), QStringLiteral("0.65"));
    Empresa::Datos tienda;
    tienda.Nombre = QStringLiteral("Papelería Luna");
    ASSERT_TRUE(Empresa::Graba(tienda));
    QString texto = leeTexto(imprimePdf(una({QStringLiteral("8412345678905")})));
    EXPECT_TRUE(texto.contains(QStringLiteral("Papelería Luna"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("0.65 €"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Artículo 8412345678905"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Nombre empresa"))) << texto.toStdString();

    // Saved in the designer with the placeholder as shown: still the shop's name.
    const ConfEts::Ficheros f = ConfEts::Nombres_Ficheros(QStringLiteral("1"));
    ConfEts::Campos campos = ConfEts::Carga_Etiqueta(f);
    EXPECT_EQ(campos.value(QStringLiteral("texto")), QStringLiteral("Nombre empresa"));
    ASSERT_TRUE(ConfEts::GrabaEtiqueta(f, campos));
    EXPECT_TRUE(leeTexto(imprimePdf(una({QStringLiteral("8412345678905")}))).contains(QStringLiteral("Papelería Luna")));

    campos.insert(QStringLiteral("texto"), QStringLiteral("Oferta de otoño"));
    ASSERT_TRUE(ConfEts::GrabaEtiqueta(f, campos));
    texto = leeTexto(imprimePdf(una({QStringLiteral("8412345678905")})));
    EXPECT_TRUE(texto.contains(QStringLiteral("Oferta de otoño"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Papelería Luna"))) << texto.toStdString();
}

// Codes a Code 39 symbol cannot carry as they are: their articles are named and their labels
// left out, never printed with bars that drop a character (and read as another article's
// code). Every label printed reads back as the text printed under its bars and as its code.
TEST_F(LectorBarras, CodigosQueCode39NoLlevaSeNombranYNoSeImprimen)
{
    const struct {
        const char* codigo;
        const char* concepto;
        const char* leido;   // what the reader reads; nullptr: left out, named with those signs
        const char* signos;
    } casos[] = {
        {"A_1", "Aceite de girasol", nullptr, "\"_\""},
        {"PIÑA-1", "Piña en almíbar", nullptr, "\"Ñ\""},
        {"ab#2", "Abrelatas", nullptr, "\"#\""},
        {"caña_#1", "Caña de pescar", nullptr, "\"ñ\", \"_\", \"#\""},
        {"A1", "Aceite de oliva", "CODE-39:A1", nullptr},
        {"AB2", "Abanico", "CODE-39:AB2", nullptr},
        {"ab-3", "Abrigo", "CODE-39:AB-3", nullptr},
        {"X 1.5/2+%$", "Tornillería", "CODE-39:X 1.5/2+%$", nullptr},
        {"8412345678905", "Bolígrafo", "EAN-13:8412345678905", nullptr},
        {"12345670", "Goma", "EAN-8:12345670", nullptr},
    };
    QStringList codigos, esperados, nombrados;
    for (const auto& c : casos) {
        const QString codigo = QString::fromUtf8(c.codigo);
        alta(codigo, QString::fromUtf8(c.concepto), QStringLiteral("5"), QStringLiteral("6.05"));
        codigos << codigo;
        if (c.leido)
            esperados << QString::fromUtf8(c.leido);
        else
            nombrados << QStringLiteral("Artículo %1 (código %1: %2)").arg(codigo, QString::fromUtf8(c.signos));
    }
    esperados.sort();
    platform::MessageScript mensajes;
    mensajes.answer(platform::MsgResult::Ok);
    const QString pdf = imprimePdf(una(codigos));
    ASSERT_EQ(mensajes.texts().size(), 1);
    EXPECT_EQ(mensajes.texts()[0],
              QStringLiteral("No se imprimen las etiquetas de estos artículos: el código de barras Code 39 no admite "
                             "algún carácter de su código, y sus barras se leerían como otro código.\n\n")
                  + nombrados.join(u'\n'));
    const std::vector<QStringList> paginas = leeBarras(pdf);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0], esperados);
    // Under each Code 39 symbol, the code the bars carry; no label of a code left out.
    const QString texto = leeTexto(pdf);
    for (const auto& c : casos) {
        const QString codigo = QString::fromUtf8(c.codigo);
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(texto.contains(QStringLiteral("Artículo ") + codigo), c.leido != nullptr);
        if (c.leido && QByteArray(c.leido).startsWith("CODE-39:"))
            EXPECT_TRUE(texto.contains(QString::fromUtf8(c.leido).mid(8))) << texto.toStdString();
    }

    // Only codes Code 39 cannot carry: nothing prints, and the job says so.
    mensajes.answer(platform::MsgResult::Ok);
    auto anterior = platform::setPrinter(platform::Printer::pdf(m_salida.filePath(QStringLiteral("nada.pdf"))));
    EXPECT_FALSE(Etiquetas::Imprimir(una({QStringLiteral("A_1")}), 0, 1, 1));
    platform::setPrinter(std::move(anterior));
    EXPECT_EQ(mensajes.texts().size(), 2);
    EXPECT_TRUE(mensajes.texts().value(1).endsWith(QStringLiteral("Artículo A_1 (código A_1: \"_\")")));
}

// The bars drawn for a code Code 39 cannot carry: none at all; a code it carries prints its bars.
TEST_F(LectorBarras, SinBarrasParaUnCodigoQueCode39NoLleva)
{
    const struct {
        const char* codigo;
        bool barras;
    } casos[] = {{"A_1", false}, {"PIÑA-1", false}, {"ab#2", false}, {"A1", true}, {"ab2", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        platform::PrintRecording r;
        r.printer().setScaleMode(platform::PrintScale::Millimeters);
        Etiquetas::Imprime_Barras(r.printer(), QString::fromUtf8(c.codigo), true, 10, 20, 40, 15);
        bool hay = false;
        for (const platform::PrintedItem& i : r.items())
            hay = hay || i.kind == platform::PrintedItem::Kind::FilledBox;
        EXPECT_EQ(hay, c.barras);
    }
}
