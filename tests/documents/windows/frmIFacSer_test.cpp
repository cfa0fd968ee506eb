// Printing tickets in series: the saved tickets of the default series from one number to
// another, byte for byte as the editor prints each one, on a file port.
#include "documentos_fixture.h"
#include "impresion_serie_fixture.h"

#include <QApplication>
#include <sys/stat.h>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "documents/Graba_Documento.h"
#include "documents/windows/frmIFacSer.h"
#include "documents/windows/frmUniversal.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"
#include "pos/ticket_fixture.h"
#include "pos/windows/ticket_escritorio.h"

using testing_support::click;
using testing_support::control;

namespace {

class frmIFacSerTest : public serie_test::SerieTest {
protected:
    void SetUp() override
    {
        SerieTest::SetUp();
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
    // The series window on a typed range, its print button pressed: the messages it showed.
    static QStringList imprimeRango(const char* desde, const char* hasta)
    {
        frmIFacSer* w = frmIFacSer::Entra(true);
        control<QLineEdit>(w, "Text1")->setText(QString::fromLatin1(desde));
        control<QLineEdit>(w, "Text2")->setText(QString::fromLatin1(hasta));
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "Command1"));
        return s.texts();
    }
    void TearDown() override
    {
        if (frmIFacSer* f = frmIFacSer::Abierta())
            delete f;
        SerieTest::TearDown();
        Universal::Fija_Imprimir_Ticket(m_antes);
        Universal::Fija_Espera_Corte(m_espera);
    }

    // The invoice lines printed, in order.
    static QStringList conceptos(const platform::PrintRecording& impresora)
    {
        QStringList c;
        for (const QString& t : impresora.texts())
            if (t.trimmed().startsWith(QLatin1String("Caja")))
                c << t.trimmed();
        return c;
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

// Tickets over ranges of any width: the same bytes on the port as the tickets stored, the
// numbers missing counted; a number the box cannot hold prints nothing.
TEST_F(frmIFacSerTest, TicketsEnRangosAnchos)
{
    const QString puerto = m_carpeta.file(QStringLiteral("lpt1.prn"));
    testing_support::EnvOverride lpt1("VENDARO_PORT_LPT1", puerto);
    const auto imprime = [&](const char* desde, const char* hasta) {
        QFile::remove(puerto);
        frmIFacSer* w = frmIFacSer::Entra(true);
        control<QLineEdit>(w, "Text1")->setText(QString::fromLatin1(desde));
        control<QLineEdit>(w, "Text2")->setText(QString::fromLatin1(hasta));
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "Command1"));
        testing_support::flushDeletes();
        if (frmIFacSer* abierta = frmIFacSer::Abierta())
            delete abierta;
        return std::pair {s.texts(), QFile::exists(puerto) ? testing_support::readFile(puerto) : QByteArray()};
    };
    const auto [primero, esperado] = imprime("3", "7");
    EXPECT_EQ(primero, QStringList {"No existen y no se han impreso: 5."});
    ASSERT_FALSE(esperado.isEmpty());
    const struct {
        const char* desde;
        const char* hasta;
        QString aviso;
        bool imprime;
    } casos[] = {
        {"1", "100000000", "No existen 99.999.996 números entre 1 y 100.000.000.", true},
        {"0", "2147483647", "No existen 2.147.483.644 números entre 0 y 2.147.483.647.", true},
        {"1", "99999999999", "«99999999999» no vale como número: ha de ser un número entero de 0 a 2.147.483.647.", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hasta);
        const auto [avisos, bytes] = imprime(c.desde, c.hasta);
        EXPECT_EQ(avisos, QStringList {c.aviso});
        EXPECT_EQ(bytes, c.imprime ? esperado : QByteArray());
    }
}

// Invoices in series on A4: each invoice of the default series in the range printed as the editor
// prints its page, one job each, in number order; numbers with no invoice in that series (5 is
// only in series B) are named at the end.
TEST_F(frmIFacSerTest, FacturasEnA4PorRango)
{
    cliente(QStringLiteral("Contado"));
    for (qint32 n : {3, 4, 6, 7})
        ASSERT_TRUE(serie_test::factura(n, QString()));
    ASSERT_TRUE(serie_test::factura(5, QStringLiteral("B")));

    platform::PrintRecording impresora;
    const struct {
        const char* desde;
        const char* hasta;
        QStringList impresas;   // the concepts printed, in order
        const char* aviso;
    } casos[] = {
        {"3", "7", {"Caja3", "Caja4", "Caja6", "Caja7"}, "No existen y no se han impreso: 5."},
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
        EXPECT_EQ(conceptos(impresora), c.impresas);
        testing_support::flushDeletes();
        EXPECT_FALSE(frmIFacSer::Abierta());
    }
}

// The boxes: whole numbers, their thousands by points; an empty box is 0; a fraction, what a box
// cannot hold, a text that is no number or a range the wrong way round is refused with a message
// and nothing is printed; a range of any width prints the invoices that exist and counts the
// numbers missing, without naming them.
TEST_F(frmIFacSerTest, RangosAnchosYNumerosQueNoCaben)
{
    cliente(QStringLiteral("Contado"));
    for (qint32 n : {3, 4, 6, 7})
        ASSERT_TRUE(serie_test::factura(n, QString()));
    platform::PrintRecording impresora;
    const QString noVale = QStringLiteral("«%1» no vale como número: ha de ser un número entero de 0 a 2.147.483.647.");
    const struct {
        const char* desde;
        const char* hasta;
        const char* ano;
        QStringList impresas;
        QString aviso;
        const char* foco;   // the box refused; the window stays open
    } casos[] = {
        {"1", "1.000", "2026", {"Caja3", "Caja4", "Caja6", "Caja7"}, "No existen 996 números entre 1 y 1.000.", nullptr},
        {"2,5", "3", "2026", {}, noVale.arg(QStringLiteral("2,5")), "Text1"},
        {"1", "1,5", "2026", {}, noVale.arg(QStringLiteral("1,5")), "Text2"},
        {"500", "1", "2026", {},
         "El rango de 500 a 1 está al revés: el primer número ha de ser menor o igual que el último. No se ha impreso nada.",
         "Text1"},
        {"", "3", "2026", {"Caja3"}, "No existen y no se han impreso: 0, 1, 2.", nullptr},
        {"1", "10000000", "2026", {"Caja3", "Caja4", "Caja6", "Caja7"}, "No existen 9.999.996 números entre 1 y 10.000.000.", nullptr},
        {"1", "100.000.000", "2026", {"Caja3", "Caja4", "Caja6", "Caja7"},
         "No existen 99.999.996 números entre 1 y 100.000.000.", nullptr},
        {"0", "2147483647", "2026", {"Caja3", "Caja4", "Caja6", "Caja7"},
         "No existen 2.147.483.644 números entre 0 y 2.147.483.647.", nullptr},
        {"8", "100000000", "2026", {}, "No existen 99.999.993 números entre 8 y 100.000.000.", nullptr},
        {"1", "99999999999", "2026", {}, noVale.arg(QStringLiteral("99999999999")), "Text2"},
        {"1", "2147483648", "2026", {}, noVale.arg(QStringLiteral("2147483648")), "Text2"},
        {"abc", "7", "2026", {}, noVale.arg(QStringLiteral("abc")), "Text1"},
        {"1", "7", "-2026", {}, noVale.arg(QStringLiteral("-2026")), "Text3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.desde) + " a " + c.hasta);
        impresora.printer().clearItems();
        frmIFacSer* w = frmIFacSer::Entra(false);
        ASSERT_TRUE(w);
        control<QLineEdit>(w, "Text1")->setText(QString::fromUtf8(c.desde));
        control<QLineEdit>(w, "Text2")->setText(QString::fromUtf8(c.hasta));
        control<QLineEdit>(w, "Text3")->setText(QString::fromUtf8(c.ano));
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "Command1"));
        EXPECT_EQ(s.texts(), QStringList {c.aviso});
        EXPECT_EQ(conceptos(impresora), c.impresas);
        testing_support::flushDeletes();
        if (c.foco) {
            ASSERT_EQ(frmIFacSer::Abierta(), w);
            EXPECT_EQ(w->focusWidget(), control<QLineEdit>(w, c.foco));
            delete w;
        } else {
            EXPECT_FALSE(frmIFacSer::Abierta());
        }
    }
}

// A run longer than a moment shows a bar with "Cancelar": pressed after two invoices, the run
// stops there and says so.
TEST_F(frmIFacSerTest, CancelarDetieneLaTanda)
{
    cliente(QStringLiteral("Contado"));
    for (qint32 n : {3, 4, 6, 7})
        ASSERT_TRUE(serie_test::factura(n, QString()));
    platform::PrintRecording impresora;
    frmIFacSer* w = frmIFacSer::Entra(false);
    ASSERT_TRUE(w);
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("1"));
    control<QLineEdit>(w, "Text2")->setText(QStringLiteral("7"));
    serie_test::CancelaTanda cancela([&] { return impresora.printer().documentsEnded() >= 2; });
    platform::MessageScript s;
    s.answer(platform::MsgResult::Ok);
    click(control<QPushButton>(w, "Command1"));
    EXPECT_EQ(cancela.botones, QStringList {"Cancelar"});
    EXPECT_EQ(s.texts(), QStringList {"No existen y no se han impreso: 1, 2, 5.\nSe canceló la impresión: se imprimieron 2 de 4."});
    EXPECT_EQ(conceptos(impresora), (QStringList {"Caja3", "Caja4"}));
    EXPECT_EQ(impresora.printer().documentsEnded(), 2);
}

// A ticket printer that does not answer (a port nobody reads) over 499 tickets: one message at
// the end naming the failure and what was not printed, never one per ticket.
TEST_F(frmIFacSerTest, UnaImpresoraQueNoRespondeDetieneLaTanda)
{
    for (qint32 n = 1; n <= 499; ++n) {
        if (n == 3 || n == 4 || n == 6 || n == 7)
            continue;
        Universal::Documento_Grabar d;
        d.doc.Nombre_Form = QStringLiteral("Ticket");
        d.doc.Numero = n;
        d.doc.Serie = QStringLiteral("");
        d.doc.Fecha = QDate(2026, 5, 10);
        d.doc.Lineas.push_back({QStringLiteral("1"), QString(), QStringLiteral("Pan"), QStringLiteral("1"), QStringLiteral("1.21"),
                                QString(), QStringLiteral("1.21"), QString(), QStringLiteral("21")});
        d.Total = QStringLiteral("1.21");
        d.Corrector = 1;
        d.Forma_Pago = QStringLiteral("Efectivo");
        d.Cobrado = true;
        ASSERT_TRUE(Universal::Graba_Documento(d).ok);
    }
    const QString puerto = m_carpeta.file(QStringLiteral("lpt1"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(puerto).constData(), 0600), 0);
    testing_support::EnvOverride lpt1("VENDARO_PORT_LPT1", puerto);
    const QString fallo = QStringLiteral("No se ha podido imprimir el ticket: No se puede abrir el puerto LPT1 (%1): ").arg(puerto);
    const struct {
        const char* desde;
        const char* hasta;
        QString antes;   // the message up to the port's failure, and its end
        const char* fin;
    } casos[] = {
        {"1", "99999999", QStringLiteral("No existen 99.999.500 números entre 1 y 99.999.999.\n") + fallo,
         ".\nSe detuvo la impresión: se imprimieron 0 de 499; no se han impreso los 499 del 1 al 499."},
        {"499", "499", fallo, ".\nSe detuvo la impresión: se imprimieron 0 de 1; no se ha impreso el 499."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.desde);
        const QStringList textos = imprimeRango(c.desde, c.hasta);
        ASSERT_EQ(textos.size(), 1);
        EXPECT_TRUE(textos[0].startsWith(c.antes)) << textos[0].toStdString();
        EXPECT_TRUE(textos[0].endsWith(QString::fromUtf8(c.fin))) << textos[0].toStdString();
        testing_support::flushDeletes();
        EXPECT_FALSE(frmIFacSer::Abierta());
    }
}

// A range the wrong way round, or one without a document, is told before anything is closed:
// the editor stays on the document it shows.
TEST_F(frmIFacSerTest, UnRangoSinNadaQueImprimirDejaElEditor)
{
    Universal::Apertura a;
    a.Nombre_Form = QStringLiteral("Ticket");
    a.ID = 6;
    a.Sin_Pregunta = true;
    ASSERT_TRUE(frmUniversal::Abre(a));
    const struct {
        const char* desde;
        const char* hasta;
        const char* aviso;
        bool sigue;   // the series window stays open
    } casos[] = {
        {"500", "1", "El rango de 500 a 1 está al revés: el primer número ha de ser menor o igual que el último. No se ha impreso nada.",
         true},
        {"8", "9", "No existen y no se han impreso: 8, 9.", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.desde);
        EXPECT_EQ(imprimeRango(c.desde, c.hasta), QStringList {QString::fromUtf8(c.aviso)});
        testing_support::flushDeletes();
        EXPECT_EQ(frmIFacSer::Abierta() != nullptr, c.sigue);
        if (frmIFacSer* f = frmIFacSer::Abierta())
            delete f;
        ASSERT_TRUE(frmUniversal::Instancia());
        EXPECT_EQ(Universal::Estado().ID_Actual, 6);
    }
}

} // namespace
