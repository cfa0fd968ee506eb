/*
 * Checks the JSON text a sales document is stored as. Random documents are written by
 * Texto_Documento, compared with the same document written by Qt's own JSON classes, and read back
 * with Documento_De_Texto to compare the fields.
 */
#include "sales/Ventas_Dia.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <random>

namespace {

// The text as a QJsonDocument writes it: the form the money record has always stored.
QString textoQt(const Ventas_Dia::Documento& d)
{
    QJsonArray lineas;
    // A line without a rate is written with a null "t", which keeps it apart from a rate of 0.
    for (const Ventas_Dia::Linea& l : d.Lineas)
        lineas.append(QJsonObject {{"c", l.Codigo}, {"q", l.Cantidad}, {"t", l.Tasa ? QJsonValue(*l.Tasa) : QJsonValue()}, {"i", l.Importe}});
    QJsonArray tasas;
    for (const Universal::Tasa_Totales& t : d.Totales.Tasas)
        tasas.append(QJsonObject {{"t", t.Tasa}, {"tr", t.Tasa_Recargo}, {"b", t.Base}, {"iva", t.Iva}, {"r", t.Recargo}, {"i", t.Importe}});
    // QJsonObject keeps its keys sorted, so the text begins with "base" whatever the order here,
    // and "horas" and "ret" fall in their sorted places although inserted last. Texto_Documento
    // has to follow that same order.
    QJsonObject o {{"pagar", double(d.A_Pagar)}, {"base", double(d.Base)}, {"cliente", d.Cliente},
                   {"vendedor", d.Vendedor}, {"hora", d.Hora}, {"fecha", d.Fecha.toString(Qt::ISODate)},
                   {"ivainc", d.Iva_Incluido}, {"obra", d.Con_Obra}, {"lineas", lineas}, {"tasas", tasas}};
    // (labour's hours and the withholding only where a document has them)
    if (d.Horas_Obra != 0)
        o.insert("horas", d.Horas_Obra);
    if (d.Totales.Retencion != 0)
        o.insert("ret", d.Totales.Retencion);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

// Generated documents: the text is the stored form to the byte, and reads back to the same figures.
TEST(TextoDocumento, SameTextAsBeforeAndReadsBack)
{
    // Quotes, a tab, a backslash and a character that takes two UTF-16 units: the texts where
    // escaping or encoding could differ.
    static const QString nombres[] = {QString(), "Contado", "José Ñúñez \"el Chico\"", "Línea\tcon\\barra", "😀"};
    // Quantities are texts and must come back as typed: "1.000" may not turn into 1.
    static const QString cantidades[] = {"1", "2,5", "-3", "", "1.000"};
    // Fixed seeds repeat the same documents on each run, so the seed and index in the failure
    // message find the case again. An added draw changes all the documents after it.
    for (const unsigned semilla : {1u, 2u, 107u}) {
        std::mt19937 azar(semilla);
        // Whole cents from -10000.00 to 10000.00: a draw of 1234567 gives 2345.67.
        const auto importe = [&] { return double(int(azar() % 2000001) - 1000000) / 100.0; };
        for (int k = 0; k < 300; ++k) {
            Ventas_Dia::Documento d;
            // In cents. The cast comes before the subtraction because the draw is unsigned and a
            // small one could wrap round instead of going negative.
            d.A_Pagar = qint64(azar() % 20000001) - 10000000;
            d.Base = qint64(azar() % 20000001) - 10000000;
            d.Cliente = nombres[azar() % std::size(nombres)];
            d.Vendedor = nombres[azar() % std::size(nombres)];
            d.Hora = azar() % 2 ? QStringLiteral("11:05") : QString();
            // Days stop at 28 so that the date is valid in every month.
            d.Fecha = azar() % 2 ? QDate(2026, 1 + int(azar() % 12), 1 + int(azar() % 28)) : QDate();
            d.Iva_Incluido = azar() % 2;
            d.Con_Obra = azar() % 2;
            if (d.Con_Obra && azar() % 2)
                d.Horas_Obra = std::array {1.0, 1.5, -2.25, 0.1}[azar() % 4];
            if (azar() % 3 == 0)
                d.Totales.Retencion = importe();
            for (int l = int(azar() % 12); l > 0; --l) {
                Ventas_Dia::Linea x {nombres[azar() % std::size(nombres)], cantidades[azar() % std::size(cantidades)], {}, importe()};
                if (azar() % 4)
                    x.Tasa = std::array {0.0, 4.0, 10.0, 21.0, 5.2}[azar() % 5];
                d.Lineas.push_back(x);
            }
            for (int t = int(azar() % 4); t > 0; --t)
                d.Totales.Tasas.push_back({21.0, azar() % 2 ? 5.2 : 0.0, importe(), importe(), importe(), importe()});

            const QString texto = Ventas_Dia::Texto_Documento(d);
            ASSERT_EQ(texto, textoQt(d)) << "semilla " << semilla << ", documento " << k;
            const auto leido = Ventas_Dia::Documento_De_Texto(texto);
            ASSERT_TRUE(leido);
            EXPECT_EQ(leido->A_Pagar, d.A_Pagar);
            EXPECT_EQ(leido->Cliente, d.Cliente);
            EXPECT_EQ(leido->Fecha, d.Fecha);
            // Has to stop here on a mismatch, since the loop below indexes both lists by the count
            // of the original.
            ASSERT_EQ(leido->Lineas.size(), d.Lineas.size());
            for (std::size_t i = 0; i < d.Lineas.size(); ++i) {
                EXPECT_EQ(leido->Lineas[i].Codigo, d.Lineas[i].Codigo);
                EXPECT_EQ(leido->Lineas[i].Cantidad, d.Lineas[i].Cantidad);
                EXPECT_EQ(leido->Lineas[i].Tasa, d.Lineas[i].Tasa);
                EXPECT_EQ(leido->Lineas[i].Importe, d.Lineas[i].Importe);
            }
            ASSERT_EQ(leido->Totales.Tasas.size(), d.Totales.Tasas.size());
            EXPECT_EQ(leido->Horas_Obra, d.Horas_Obra);
            // The withholding read back against the payable the text keeps.
            EXPECT_EQ(leido->Totales.Retencion, d.Totales.Retencion);
            if (d.Totales.Retencion != 0)
                EXPECT_EQ(leido->Totales.A_Pagar, double(d.A_Pagar) / 100);
        }
    }
}
