// Tickets as the ticket printer reads them: the ESC/POS bytes written to a file port. The expected
// bytes are written out by hand from the printer's command set (ESC @ initialise, ESC t n
// character code table, 16 = WPC1252; ESC d n print and feed n lines; GS V m cut) and the
// Windows-1252 table (ñ F1, Ñ D1, Í CD, í ED, € 80).
#include <gtest/gtest.h>

#include "cash/CierreCont.h"
#include "common/fixtures.h"
#include "masters/Empresa.h"
#include "pos/ConfTicket.h"
#include "pos/Ticket_Tactil.h"
#include "pos/Universal.h"
#include "pos/Vale_Ticket.h"
#include "pos/ticket_fixture.h"
#include "pos/ticket_tactil_fixture.h"

using pos_test::TicketFolders;
using testing_support::EnvOverride;
using testing_support::readFile;

namespace {

// A bakery's settings for series "A": 24 characters, no margin, the printer on LPT1, the start,
// cut and drawer lines given.
QStringList confPanaderia(const QString& inicio, const QString& corte = ConfTicket::Sin_Corte,
                          const QString& cajon = ConfTicket::Cajon_En_Impresora)
{
    return {QStringLiteral("PANADERÍA MUÑOZ"), QStringLiteral("0"), QStringLiteral("Ticket:"), QStringLiteral("Fecha:"),
            QStringLiteral("Artículo"), QStringLiteral("Ud"), QStringLiteral("Importe"), QStringLiteral("TOTAL:"),
            QStringLiteral("Entregado:"), QStringLiteral("Cambio:"), QStringLiteral(" 0 "), QStringLiteral("1"),
            QStringLiteral("^Precios en €"), QStringLiteral(" 2 "), QStringLiteral("LPT1 (Paralelo)"), QStringLiteral(" 24 "),
            inicio, corte, ConfTicket::Sin_Apertura, QString(), cajon, QStringLiteral(" 0 "), QStringLiteral(" 1 ")};
}

class TicketEscPosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.lines(QStringLiteral("CarTicketA.ini"), {QStringLiteral(" 24 "), QStringLiteral(" 0 ")});
        f.lines(QStringLiteral("ConfImpTicketA.ini"), confPanaderia(QStringLiteral("chr(27) + chr(64) ; (Impresora estándar)")));
    }
    // What the port received since the last call.
    QByteArray recibido()
    {
        const QByteArray bytes = readFile(puerto);
        QFile::remove(puerto);
        return bytes;
    }
    TicketFolders f;
    const QString puerto = f.file(QStringLiteral("impresora.bin"));
    EnvOverride lpt1 {"VENDARO_PORT_LPT1", puerto};
};

// One piña at 9.95, paid with 10.00 in cash.
Tactil::Ticket ticketPina()
{
    Tactil::Ticket t = pos_test::cabeceraTactil();
    pos_test::lineaTactil(t, QStringLiteral("1"), QStringLiteral("Piña"), 1, 9.95, 0, 10, 9.95);
    t.Total_Texto = QStringLiteral("9.95");
    t.Cobro.Pon(1, QStringLiteral("Efectivo"), 10);
    t.Cobro.Cambio = 0.05;
    return t;
}

TEST_F(TicketEscPosTest, TillTicketWithEnyeAndEuroSelectsItsCodePage)
{
    Tactil::Ticket t = ticketPina();
    QString error;
    ASSERT_TRUE(Universal::Envia_Texto_Puerto(Tactil::Texto_Ticket_No_Grafico(t, 10, true), &error)) << error.toStdString();
    const QByteArray esperado("\x1b\x40"          // ESC @
                              "\x1b\x74\x10"      // ESC t 16
                              "\r\n\r\n"
                              "PANADER\xCD" "A MU\xD1" "OZ\r\n"
                              "Ticket: 27 A\r\n"
                              "Fecha: 12/12/2026; 09:15\r\n"
                              "\r\n\r\n\r\n"
                              "Art\xED" "culo     |Ud|Importe\r\n"
                              "Pi\xF1" "a           1    9.95\r\n"
                              "\r\n"
                              "TOTAL:              9.95\r\n"
                              "Entregado:\r\n"
                              "Efectivo           10.00\r\n"
                              "Cambio:             0.05\r\n"
                              "\r\n"
                              "Precios en \x80\r\n"
                              "\r\n");
    EXPECT_EQ(recibido().toHex(' '), esperado.toHex(' '));
}

// The same amount prints alike on a voucher, typed with a decimal comma, and on a sale.
TEST_F(TicketEscPosTest, VoucherPrintsItsAmountAsTheSaleTicket)
{
    Tactil::Ticket t = ticketPina();
    ASSERT_TRUE(Universal::Envia_Texto_Puerto(Tactil::Texto_Ticket_No_Grafico(t, 10, true)));
    const QByteArray venta = recibido();

    const Vales::Vale_Impreso v {QStringLiteral("7"), QStringLiteral("12/12/2026"), QStringLiteral("Muñoz"),
                                 QStringLiteral("9,95")};
    QString error;
    ASSERT_TRUE(ValeTicket::Imprime_Puerto(ValeTicket::Compone(v, QStringLiteral("A"), QStringLiteral("Ana"), QTime(10, 30)),
                                           QStringLiteral("A"), &error))
        << error.toStdString();
    const QByteArray vale = recibido();
    EXPECT_EQ(vale.toHex(' '), QByteArray("\x1b\x40\x1b\x74\x10"
                                          "PANADER\xCD" "A MU\xD1" "OZ\r\n"
                                          "\r\n"
                                          "Vale  7\r\n"
                                          "Fecha: 12/12/2026; 10:30\r\n"
                                          "\r\n"
                                          "Cliente: Mu\xF1" "oz\r\n"
                                          "Importe: 9.95\r\n"
                                          "\r\n"
                                          "Precios en \x80\r\n"
                                          "\r\n")
                                   .toHex(' '));
    EXPECT_TRUE(venta.contains("TOTAL:              9.95\r\n"));

    // A text that is no amount stays as shown.
    const Vales::Vale_Impreso raro {QStringLiteral("8"), QStringLiteral("12/12/2026"), QString(), QStringLiteral("n/d")};
    EXPECT_TRUE(ValeTicket::Compone(raro, QStringLiteral("A"), QStringLiteral("Ana"), QTime(10, 30))
                    .Texto.contains(QStringLiteral("\r\nImporte: n/d")));
}

// The start of every printout to the port: the shop's sequence as typed, then ESC t 16 unless the
// sequence selects a page itself; the earlier default (ESC CAN, no command) reads as ESC @.
TEST_F(TicketEscPosTest, StartSequencesAndTheCodePage)
{
    const struct {
        const char* inicio;
        QByteArray bytes;
    } casos[] = {
        {"chr(27) + chr(64) ; (Impresora estándar)", QByteArray("\x1b\x40\x1b\x74\x10")},
        {"chr(27) + chr(24) ; (Impresora estándar)", QByteArray("\x1b\x40\x1b\x74\x10")},
        {"chr(27) + chr(24) ; (mi impresora)", QByteArray("\x1b\x18\x1b\x74\x10")},
        {"chr(27) + chr(64) + chr(27) + chr(116) + chr(2)", QByteArray("\x1b\x40\x1b\x74\x02")},
        {"", QByteArray("\x1b\x74\x10")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicio);
        f.lines(QStringLiteral("ConfImpTicketA.ini"), confPanaderia(QString::fromUtf8(c.inicio)));
        QString texto = QStringLiteral("Año\r\n");
        QString destino = QStringLiteral("LPT1 (Paralelo)");
        ASSERT_TRUE(Universal::Imprime_LPT1(texto, destino, QStringLiteral("A")));
        EXPECT_EQ(recibido().toHex(' '), (c.bytes + "A\xF1o\r\n\r\n").toHex(' '));
    }

    // A new series' settings start with ESC @ and the page.
    QFile::remove(f.file(QStringLiteral("ConfImpTicketA.ini")));
    ASSERT_TRUE(ConfTicket::Crea_Ticket(ConfTicket::Fichero_Conf(QStringLiteral("A"))));
    QString texto = QStringLiteral("€");
    QString destino = QStringLiteral("LPT1");
    ASSERT_TRUE(Universal::Imprime_LPT1(texto, destino, QStringLiteral("A")));
    EXPECT_EQ(recibido().toHex(' '), QByteArray("\x1b\x40\x1b\x74\x10\x80\r\n").toHex(' '));
    EXPECT_EQ(ConfTicket::Carga_Configuracion_Ticket(QStringLiteral("A")).Impresora.Inicio, ConfTicket::Inicio_Defecto);
}

// The cut comes after the paper is fed past the cutter (ESC d 5), unless the cut feeds itself
// (GS V 66 n); a drawer on the printer takes it to the printer's port.
TEST_F(TicketEscPosTest, PaperIsFedPastTheCutterBeforeTheCut)
{
    const struct {
        const char* corte;
        QString cajon;
        QByteArray bytes;
    } casos[] = {
        {"chr(29) + chr(86) + chr(1) + chr(0); (Impresora estándar 2)", ConfTicket::Cajon_En_Impresora,
         QByteArray("\x1b\x64\x05\x1d\x56\x01\x00\r\n", 9)},
        {"chr(27) + chr(109); (Impresora estándar)", QStringLiteral("LPT1 (Paralelo 1)"),
         QByteArray("\x1b\x64\x05\x1b\x6d\r\n")},
        {"chr(29) + \"V\" + chr(66) + chr(0)", ConfTicket::Cajon_En_Impresora, QByteArray("\x1d\x56\x42\x00\r\n", 6)},
        {"Sin corte de papel", ConfTicket::Cajon_En_Impresora, QByteArray()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.corte);
        f.lines(QStringLiteral("ConfImpTicket.ini"),
                confPanaderia(QStringLiteral("chr(27) + chr(64)"), QString::fromUtf8(c.corte), c.cajon));
        QString error;
        EXPECT_TRUE(ConfTicket::Corta_Papel(QString(), &error)) << error.toStdString();
        EXPECT_EQ(recibido().toHex(' '), c.bytes.toHex(' '));
    }
}

// The shop's identity heads the ticket where the settings keep the placeholders of a new file;
// a company block the shop typed stays.
TEST_F(TicketEscPosTest, ShopIdentityReplacesThePlaceholders)
{
    ASSERT_TRUE(Empresa::Graba({QStringLiteral("Papelería Núñez"), QStringLiteral("B18123456"),
                                QStringLiteral("C/ Mesones, 4"), QStringLiteral("18001"), QStringLiteral("Granada"),
                                QStringLiteral("958 000 000")}));
    QFile::remove(f.file(QStringLiteral("ConfImpTicketA.ini")));
    ASSERT_TRUE(ConfTicket::Crea_Ticket(ConfTicket::Fichero_Conf(QStringLiteral("A"))));
    const QByteArray cabecera("\x1b\x40\x1b\x74\x10"
                              "\r\n\r\n"
                              "Papeler\xED" "a N\xFA\xF1" "ez\r\n"
                              "NIF: B18123456\r\n"
                              "C/ Mesones, 4\r\n"
                              "18001 Granada\r\n"
                              "Tel.: 958 000 000\r\n"
                              "N. Ticket:  27 A\r\n");
    Tactil::Ticket t = ticketPina();
    ASSERT_TRUE(Universal::Envia_Texto_Puerto(Tactil::Texto_Ticket_No_Grafico(t, 10, true)));
    const QByteArray ticket = recibido();
    EXPECT_EQ(ticket.left(cabecera.size()).toHex(' '), cabecera.toHex(' '));
    EXPECT_FALSE(ticket.contains("MI EMPRESA"));
    EXPECT_FALSE(ticket.contains("XXXXXXXX"));

    const Vales::Vale_Impreso v {QStringLiteral("7"), QStringLiteral("12/12/2026"), QString(), QStringLiteral("5")};
    EXPECT_TRUE(ValeTicket::Compone(v, QStringLiteral("A"), QString(), QTime(10, 30))
                    .Texto.startsWith(QStringLiteral("Papelería Núñez\r\n\r\nNIF: B18123456\r\nC/ Mesones, 4\r\n")));
    // The closings' and receipts' header.
    EXPECT_EQ(ConfTicket::Devuelve_Nombre_Empresa(), QStringLiteral("Papelería Núñez"));
    EXPECT_EQ(ConfTicket::Devuelve_Datos_Empresa(),
              QStringLiteral("NIF: B18123456\r\nC/ Mesones, 4\r\n18001 Granada\r\nTel.: 958 000 000\r\n"));

    // Typed by the shop: kept.
    f.lines(QStringLiteral("ConfImpTicketA.ini"), TicketFolders::conf(QStringLiteral(" 2 "), QStringLiteral("LPT1 (Paralelo)")));
    ASSERT_TRUE(Universal::Envia_Texto_Puerto(Tactil::Texto_Ticket_No_Grafico(t, 10, true)));
    EXPECT_TRUE(recibido().startsWith("\x1b\x40\x1b\x74\x10\r\n\r\nMODAS VENDARO, S.L.\r\nC.I.F.: B18000000\r\n"
                                      "C/ Recogidas, 12 - Grana\r\n"));
}

// The bytes' lines after the start (ESC @, ESC t 16), read as Windows-1252.
QStringList lineasImpresas(const QByteArray& bytes)
{
    EXPECT_TRUE(bytes.startsWith("\x1b\x40\x1b\x74\x10"));
    return QString::fromLatin1(bytes.mid(5)).split(QStringLiteral("\r\n"));
}

// A ticket of 25 characters, as a new shop's settings print: the closing per payment method
// keeps each caption and its amount within the width, a blank between them, a caption too long
// wrapped at its blanks.
TEST_F(TicketEscPosTest, ClosingPerMethodWithinA25CharacterTicket)
{
    f.lines(QStringLiteral("CarTicketA.ini"), {QStringLiteral(" 25 "), QStringLiteral(" 0 ")});
    CierreCont::Resultado r;
    r.ok = true;
    r.Fecha = QDate(2025, 5, 15);
    r.Hora_Cierre = QDateTime(r.Fecha, QTime(10, 0));
    r.Documentos = {{QStringLiteral("Ticket 11"), 333}, {QStringLiteral("Fact 4"), 500}};
    r.Total_Lista = 833;
    r.Tasas = {{21, 596, 126, 722}, {10, 101, 10, 111}};
    r.Total_Base = 697;
    r.Total_Impuestos = 136;
    r.Total = 833;
    QString texto = CierreCont::Texto_Cierre_Contable(
        r, {QStringLiteral("PANADERÍA MUÑOZ"), QString(), 25, QStringLiteral("15/05/2025"), QStringLiteral("Efectivo"),
            QStringLiteral("9"), QStringLiteral("IVA")});
    QString destino = QStringLiteral("LPT1 (Paralelo)");
    ASSERT_TRUE(Universal::Imprime_LPT1(texto, destino, QStringLiteral("A")));
    const QByteArray bytes = recibido();
    EXPECT_EQ(bytes.toHex(' '), QByteArray("\x1b\x40\x1b\x74\x10"
                                           "PANADER\xCD" "A MU\xD1" "OZ\r\n"
                                           "\r\n"
                                           "CIERRE DEL DIA\r\n"
                                           "15/05/2025; 10:00\r\n"
                                           "F. de pago: Efectivo\r\n"
                                           "N\xFA" "mero: 9\r\n"
                                           "\r\n"
                                           "\r\n"
                                           "RESUMEN TICKETS DEL DIA\r\n"
                                           "Ticket 11            3.33\r\n"
                                           "Fact 4               5.00\r\n"
                                           "\r\n"
                                           "Total menos\r\n"
                                           "retenciones:         8.33\r\n"
                                           "\r\n"
                                           "Total\r\n"
                                           "base+impuestos:      8.33\r\n"
                                           "\r\n"
                                           "Base al 21%:         5.96\r\n"
                                           "IVA al 21%:          1.26\r\n"
                                           "Importe al 21%:      7.22\r\n"
                                           "\r\n"
                                           "Base al 10%:         1.01\r\n"
                                           "IVA al 10%:          0.10\r\n"
                                           "Importe al 10%:      1.11\r\n"
                                           "\r\n"
                                           "\r\n")
                                    .toHex(' '));
    for (const QString& linea : lineasImpresas(bytes))
        EXPECT_LE(linea.size(), 25) << linea.toStdString();
}

// On a 25-character ticket a long customer name wraps at its blanks, on the desk ticket and on
// the voucher alike, and the payment's caption keeps a blank before its amount.
TEST_F(TicketEscPosTest, LongNamesWrapAtBlanksAndAmountsKeepTheirBlank)
{
    f.lines(QStringLiteral("CarTicketA.ini"), {QStringLiteral(" 25 "), QStringLiteral(" 0 ")});
    const QString nombre = QStringLiteral("Panadería y Confitería Hermanos Muñoz");
    Universal::Documento_Ticket d = pos_test::documentoTicket();
    d.Cliente = nombre;
    d.Cobro.IPago1 = 100;
    d.Cobro.Entregado = 100;
    d.Cobro.lblCambio = QStringLiteral("0");
    d.Lineas.resize(1);
    ASSERT_TRUE(Universal::Envia_Texto_Puerto(Universal::Texto_Ticket_No_Grafico(d, false, true)));
    const QByteArray ticket = recibido();
    EXPECT_TRUE(ticket.contains("\r\nPanader\xED" "a y Confiter\xED" "a\r\nHermanos Mu\xF1" "oz\r\n"))
        << ticket.toStdString();
    EXPECT_TRUE(ticket.contains("\r\nEfectivo\r\nEntregado:         100.00\r\n")) << ticket.toStdString();
    for (const QString& linea : lineasImpresas(ticket))
        EXPECT_LE(linea.size(), 25) << linea.toStdString();

    const Vales::Vale_Impreso v {QStringLiteral("7"), QStringLiteral("12/12/2026"), nombre, QStringLiteral("9,95")};
    ASSERT_TRUE(ValeTicket::Imprime_Puerto(ValeTicket::Compone(v, QStringLiteral("A"), QStringLiteral("Ana"), QTime(10, 30)),
                                           QStringLiteral("A")));
    const QByteArray vale = recibido();
    EXPECT_TRUE(vale.contains("\r\nCliente: Panader\xED" "a y\r\nConfiter\xED" "a Hermanos Mu\xF1" "oz\r\n")) << vale.toStdString();
}

} // namespace
