#include "cash/windows/impresion_recibo.h"

#include <algorithm>

#include "masters/clientes_fixture.h"
#include "platform/windows/printer.h"

namespace {

class ImpresionReciboTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        ejecuta({"INSERT INTO Clientes (Codigo, Nombre, Calle, Población, CPostal, Provincia) "
                 "VALUES ('7', 'Ana Ruiz', 'Calle Real 3', 'Alcorcón', '28921', 'Madrid')"});
        ASSERT_EQ(ConfRec::Graba_Configuracion("Madrid", QString::fromUtf8("Comercial Pérez\nCalle Mayor 5")), std::nullopt);
    }
    static Recibos::Recibo recibo(const char* numero, const char* pagador, const char* importe = "10")
    {
        Recibos::Recibo r;
        r.Numero = QString::fromLatin1(numero);
        r.Pagador = QString::fromUtf8(pagador);
        r.Importe = QString::fromLatin1(importe);
        r.Concepto = QStringLiteral("Reparación");
        r.Expedicion = QStringLiteral("15/05/2025");
        return r;
    }
    // The texts printed, without the blank the wrapped lines end with.
    static QStringList textos(platform::PrintRecording& impresion)
    {
        QStringList t;
        for (const QString& s : impresion.texts())
            t << s.trimmed();
        return t;
    }
};

// The payer's address comes from the customer; the issuer's from the settings; the amount with
// two decimals and a point.
TEST_F(ImpresionReciboTest, PagadorCliente)
{
    platform::PrintRecording impresion;
    ASSERT_TRUE(Recibos::Imprime_Recibo_Suelto(recibo("3", "Ana Ruiz", "1234,5")));
    const QStringList t = textos(impresion);
    for (const char* esperado : {"Número", "3", "Localidad de Expedición", "Importe", "1234.50", "Fecha de Expedición",
                                 "15/05/2025", "C O N C E P T O", "Reparación", "Cuenta", "Nombre y Domicilio del Pagador",
                                 "Ana Ruiz", "Calle Real 3", "Alcorcón - 28921 Madrid", "Nombre y Domicilio del Expedidor",
                                 "Comercial Pérez", "Calle Mayor 5"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(t.contains("Madrid"));   // the place of issue is not an issuer line
}

// A payer who is no customer prints as typed, without an address; a negative amount prints none.
TEST_F(ImpresionReciboTest, PagadorQueNoEsCliente)
{
    platform::PrintRecording impresion;
    ASSERT_TRUE(Recibos::Imprime_Recibo_Suelto(recibo("4", "Luis O'Brien", "-5")));
    const QStringList t = textos(impresion);
    EXPECT_TRUE(t.contains("Luis O'Brien"));
    EXPECT_FALSE(t.contains("-5.00"));
    const auto pos = std::find(t.begin(), t.end(), QStringLiteral("Luis O'Brien"));
    ASSERT_NE(pos, t.end());
    EXPECT_EQ(*(pos + 1), "Nombre y Domicilio del Expedidor");
}

// Receipts 5 to 11 with 8 missing: six receipts, three to a page, and 8 named.
TEST_F(ImpresionReciboTest, SerieConHueco)
{
    for (int n : {5, 6, 7, 9, 10, 11})
        ASSERT_TRUE(Recibos::Graba_Recibo({}, recibo(QByteArray::number(n).constData(), "Ana Ruiz")).ok);
    platform::PrintRecording impresion;
    const Recibos::Resultado_Serie r = Recibos::Imprime_Serie(5, 11, 2025);
    EXPECT_EQ(r.Impresos, 6);
    EXPECT_EQ(r.Rango.Nombrados, QList<qint32> {8});
    EXPECT_EQ(Recibos::Aviso_Serie(r, 2025), QStringLiteral("No hay recibos con los números 8 en el año 2025; se han impreso los demás."));
    int paginas = 0, cabeceras = 0;
    for (const auto& i : impresion.items()) {
        paginas = std::max(paginas, i.page);
        cabeceras += i.text == QStringLiteral("C O N C E P T O");
    }
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(cabeceras, 6);
    // A range with nothing stored prints nothing, and the message says nothing of the others.
    // (up to the 20 numbers named one by one)
    for (const auto& [desde, hasta] : {std::pair{8, 8}, std::pair{20, 25}, std::pair{12, 31}}) {
        QStringList numeros;
        for (int n = desde; n <= hasta; ++n)
            numeros << QString::number(n);
        SCOPED_TRACE(numeros.join(u' ').toStdString());
        platform::PrintRecording nada;
        const Recibos::Resultado_Serie vacio = Recibos::Imprime_Serie(desde, hasta, 2025);
        EXPECT_EQ(vacio.Impresos, 0);
        EXPECT_TRUE(nada.items().empty());
        EXPECT_EQ(Recibos::Aviso_Serie(vacio, 2025),
                  QStringLiteral("No hay recibos con los números %1 en el año 2025.").arg(numeros.join(QStringLiteral(", "))));
    }
}

} // namespace
