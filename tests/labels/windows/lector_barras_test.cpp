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
