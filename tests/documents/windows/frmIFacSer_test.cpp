// Printing tickets in series: the saved tickets of the default series from one number to
// another, byte for byte as the editor prints each one, on a file port.
#include "documentos_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "documents/Graba_Documento.h"
#include "documents/IFacSer.h"
#include "documents/windows/frmIFacSer.h"
#include "documents/windows/frmUniversal.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"
#include "pos/ticket_fixture.h"
#include "pos/windows/ticket_escritorio.h"

using testing_support::click;
using testing_support::control;

namespace {

class frmIFacSerTest : public DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 5, 10), QTime(12, 30)));
        ano(2026);
        Universal::Ganchos() = Universal::Servicios();
        Universal::Ganchos().Impresion_En_Serie_Abierta = [] { return frmIFacSer::boAbierto(); };
        frmUniversal::Instala();
        testing_support::writeFile(m_carpeta.file("Serie_Def.ini"), "");
        ASSERT_TRUE(platform::writeLines(m_carpeta.file("ConfImpTicket.ini"),
                                         pos_test::TicketFolders::conf(QStringLiteral(" 2 "), QStringLiteral("LPT1"))));
        ASSERT_TRUE(platform::writeLines(m_carpeta.file("CarTicket.ini"), {QStringLiteral(" 32 "), QStringLiteral(" 2 ")}));
        m_espera = Universal::Fija_Espera_Corte(0);
        m_antes = Universal::Fija_Imprimir_Ticket({});
        Universal::Instala_Imprimir_Ticket();
        for (qint32 n : {3, 4, 6, 7}) {
            Universal::Documento_Grabar d;
            d.doc.Nombre_Form = QStringLiteral("Ticket");
            d.doc.Numero = n;
            d.doc.Serie = QStringLiteral("");
            d.doc.Fecha = QDate(2026, 5, 10);
            d.doc.Hora = QStringLiteral("10:0%1").arg(n);
            d.doc.Lineas.push_back({QStringLiteral("1"), QString(), QStringLiteral("Artículo %1").arg(n), QString::number(n),
                                    QStringLiteral("1.21"), QString(), QString::number(n * 1.21, 'f', 2), QString(),
                                    QStringLiteral("21")});
            d.Total = QString::number(n * 1.21, 'f', 2);
            d.Corrector = 1;
            d.Forma_Pago = QStringLiteral("Efectivo");
            d.Cobrado = true;
            ASSERT_TRUE(Universal::Graba_Documento(d).ok);
        }
    }
    void TearDown() override
    {
        if (frmIFacSer* f = frmIFacSer::Abierta())
            delete f;
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Fija_Imprimir_Ticket(m_antes);
        Universal::Fija_Espera_Corte(m_espera);
        Universal::Ganchos() = Universal::Servicios();
        platform::Clock::reset();
        DocumentosTest::TearDown();
    }

    int m_espera = 0;
    Universal::Impresion_Ticket m_antes;
};

TEST_F(frmIFacSerTest, TicketsDelTresAlSieteSinElCinco)
{
    const QString puerto = m_carpeta.file(QStringLiteral("lpt1.prn"));
    testing_support::EnvOverride lpt1("VENDARO_PORT_LPT1", puerto);
    // Each ticket as the editor prints it when shown.
    for (qint32 n : {3, 4, 6, 7}) {
        Universal::Apertura a;
        a.Nombre_Form = QStringLiteral("Ticket");
        a.ID = n;
        a.Sin_Pregunta = true;
        ASSERT_TRUE(frmUniversal::Abre(a));
        ASSERT_TRUE(Universal::Imprimir_Ticket(frmUniversal::Instancia()->Documento_Para_Ticket(), true));
    }
    const QByteArray esperado = testing_support::readFile(puerto);
    ASSERT_FALSE(esperado.isEmpty());
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
    testing_support::flushDeletes();
    QFile::remove(puerto);

    frmIFacSer* w = frmIFacSer::Entra(true);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Impresión de tickets en serie");
    EXPECT_EQ(control<QLineEdit>(w, "Text2")->text(), "7");
    EXPECT_EQ(control<QLineEdit>(w, "Text3")->text(), "2026");
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("3"));
    platform::MessageScript s;
    s.answer(platform::MsgResult::Ok);
    click(control<QPushButton>(w, "Command1"));
    EXPECT_EQ(s.texts(), QStringList {"No existen y no se han impreso: 5."});
    EXPECT_EQ(testing_support::readFile(puerto), esperado);
    testing_support::flushDeletes();
    EXPECT_FALSE(frmIFacSer::Abierta());
    // The editor stays on the last ticket.
    EXPECT_EQ(Universal::Estado().ID_Actual, 7);
}

// Invoices in series on A4: each invoice of the default series in the range printed as the editor
// prints its page, one job each, in number order; numbers with no invoice in that series (5 is
// only in series B) are named at the end.
TEST_F(frmIFacSerTest, FacturasEnA4PorRango)
{
    cliente(QStringLiteral("Contado"));
    const auto factura = [](qint32 n, const QString& serie) {
        Universal::Documento_Grabar d;
        d.doc.Nombre_Form = QStringLiteral("Fact");
        d.doc.Numero = n;
        d.doc.Serie = serie;
        d.doc.Fecha = QDate(2026, 5, 10);
        d.doc.Cliente = QStringLiteral("Contado");
        d.doc.Lineas.push_back({QStringLiteral("1"), QString(), QStringLiteral("Caja%1%2").arg(serie).arg(n), QStringLiteral("1"),
                                QStringLiteral("10.00"), QString(), QStringLiteral("10.00"), QString(), QStringLiteral("21")});
        d.Total = QStringLiteral("12.10");
        d.Corrector = 0;
        d.Forma_Pago = QStringLiteral("Efectivo");
        return Universal::Graba_Documento(d).ok;
    };
    for (qint32 n : {3, 4, 6, 7})
        ASSERT_TRUE(factura(n, QString()));
    ASSERT_TRUE(factura(5, QStringLiteral("B")));

    platform::PrintRecording impresora;
    const struct {
        const char* desde;
        const char* hasta;
        QStringList impresas;   // the concepts printed, in order
        const char* aviso;
    } casos[] = {
        {"3", "7", {"Caja3", "Caja4", "Caja6", "Caja7"}, "No existen y no se han impreso: 5."},
        {"6", "4", {}, nullptr},
        {"4", "6", {"Caja4", "Caja6"}, "No existen y no se han impreso: 5."},
        {"6", "7", {"Caja6", "Caja7"}, nullptr},
        {"1", "3", {"Caja3"}, "No existen y no se han impreso: 1, 2."},
    };
    bool primera = true;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.desde) + " a " + c.hasta);
        impresora.printer().clearItems();
        const int antes = impresora.printer().documentsEnded();
        frmIFacSer* w = frmIFacSer::Entra(false);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), "Impresión de facturas en serie");
        if (primera) {
            EXPECT_EQ(control<QLineEdit>(w, "Text2")->text(), "7");   // the highest of every series
            primera = false;
        }
        control<QLineEdit>(w, "Text1")->setText(QString::fromLatin1(c.desde));
        control<QLineEdit>(w, "Text2")->setText(QString::fromLatin1(c.hasta));
        platform::MessageScript s;
        if (c.aviso)
            s.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "Command1"));
        EXPECT_EQ(s.texts(), c.aviso ? QStringList {QString::fromUtf8(c.aviso)} : QStringList {});
        EXPECT_EQ(impresora.printer().documentsEnded() - antes, c.impresas.size());
        QStringList conceptos;
        for (const QString& t : impresora.texts())
            if (t.trimmed().startsWith(QLatin1String("Caja")))
                conceptos << t.trimmed();
        EXPECT_EQ(conceptos, c.impresas);
        testing_support::flushDeletes();
        EXPECT_FALSE(frmIFacSer::Abierta());
    }
}

// The boxes: a half goes to the even number, a text without a number is 0.
TEST(IFacSerNumeros, EnterosAlPar)
{
    EXPECT_EQ(IFacSer::Entero_Par("2,5"), 2);
    EXPECT_EQ(IFacSer::Entero_Par("3,5"), 4);
    EXPECT_EQ(IFacSer::Entero_Par(""), 0);
    EXPECT_EQ(IFacSer::Entero_Par("abc"), 0);
}

} // namespace
