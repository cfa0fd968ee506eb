#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QCoreApplication>
#include <QLabel>
#include <map>

#include "cash/windows/frmRec.h"
#include "cash/windows/frmRecSer.h"
#include "common/window_driver.h"
#include "dialogs/YesNoMem.h"
#include "documents/carrera_fixture.h"
#include "masters/Contadores.h"
#include "masters/clientes_fixture.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

using namespace testing_support;

namespace {

const char* const kRecCarpeta = "VENDARO_REC_CARPETA";
const int kRecPorCaja = 30;
const QString kRecPregunta = QStringLiteral("El recibo no fue impreso, ¿ Desea Imprimirlo ahora ?");
const QString kRecGrabarAntes = QStringLiteral("No grabó el presente documento. ¿Desea grabarlo antes de imprimirlo?");

// The number and the concept a printed receipt shows: the text after the caption "Número", and
// the first text that starts with `prefijo`.
std::pair<QString, QString> recImpreso(const QStringList& textos, const QString& prefijo)
{
    const qsizetype k = textos.indexOf(QStringLiteral("Número"));
    QString concepto;
    for (const QString& t : textos)
        if (t.trimmed().startsWith(prefijo)) {
            concepto = t.trimmed();
            break;
        }
    return {k < 0 ? QString() : textos.value(k + 1).trimmed(), concepto};
}

} // namespace

// Run in two processes by the test below: a desk saving receipts one after another in the
// receipt window, each printed when accepted; what each print showed goes to the output.
TEST(frmRecProcesos, DISABLED_CajaGuardaRecibos)
{
    carrera::Hijo hijo(kRecCarpeta);
    if (!hijo.activo())
        GTEST_SKIP() << "only run by the test of two desks";
    ASSERT_TRUE(Monedas::Establece_Valores());
    platform::PrintRecording impresion;
    // The window reads the files: opened once the parent lets both desks go.
    carrera::Hijo::listo();
    frmRec* w = frmRec::Abre();
    for (int i = 0; i < kRecPorCaja; ++i) {
        const QString concepto = QStringLiteral("R%1-%2").arg(QCoreApplication::applicationPid()).arg(i);
        control<QLineEdit>(w, "txtImporte")->setText(QStringLiteral("10"));
        control<QPlainTextEdit>(w, "txtConcepto")->setPlainText(concepto);
        impresion.printer().clearItems();
        platform::MessageScript guion;
        guion.acceptNotices().answer(platform::MsgResult::Yes);
        click(control<QPushButton>(w, "cmdOk"));
        ASSERT_EQ(guion.texts().value(0), kRecPregunta);
        const auto [numero, impreso] = recImpreso(impresion.texts(), QStringLiteral("R"));
        ASSERT_EQ(impreso, concepto);
        std::printf("impreso %s %s\n", qPrintable(numero), qPrintable(impreso));
    }
    std::fflush(stdout);
    delete w;
    flushDeletes();
}

namespace {

class frmRecTest : public ClientesTest {
protected:
    void TearDown() override
    {
        for (QWidget* w : {static_cast<QWidget*>(frmRec::Abierta())})
            delete w;
        flushDeletes();
    }
    static frmRec* ventana() { return frmRec::Abierta(); }
    static QLineEdit* caja(const char* n) { return control<QLineEdit>(ventana(), n); }
    QStringList recibos()
    {
        return filas("SELECT Numero, Importe, Concepto, Pagador FROM Recibos ORDER BY rowid", "2025.mdb");
    }
};

// A new receipt: the counter's next number, today; accepting unprinted asks to print; the
// window then offers the next one. A failed check keeps everything and names the fault.
TEST_F(frmRecTest, NuevoReciboPreguntaPorLaImpresion)
{
    Contadores::Actualiza_Contador(42, "Recibos", "");
    frmRec::Abre();
    EXPECT_EQ(ventana()->windowTitle(), "Recibos");
    EXPECT_EQ(caja("txtNumero")->text(), "43");
    EXPECT_EQ(caja("txtExpedicion")->text(), "15/05/2025");
    caja("txtImporte")->setText("12,50");
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(ventana(), "cmdOk"));
        EXPECT_EQ(guion.texts(), QStringList {"El Concepto es obligatorio."});
    }
    EXPECT_EQ(caja("txtImporte")->text(), "12,50");
    control<QPlainTextEdit>(ventana(), "txtConcepto")->setPlainText("Factura 12");
    control<QComboBox>(ventana(), "cmbNombre")->setEditText(QString::fromUtf8("García López"));
    platform::PrintRecording impresion;
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Yes);
        click(control<QPushButton>(ventana(), "cmdOk"));
        EXPECT_EQ(guion.texts(), QStringList {QString::fromUtf8("El recibo no fue impreso, ¿ Desea Imprimirlo ahora ?")});
    }
    EXPECT_TRUE(impresion.texts().contains("12.50"));
    EXPECT_EQ(recibos(), QStringList {QString::fromUtf8("43|12.5|Factura 12|García López")});
    EXPECT_EQ(caja("txtNumero")->text(), "44");
    EXPECT_EQ(caja("txtImporte")->text(), "");
}

// The counter near its end: the number proposed is one the save takes (ten digits); at the highest
// number a receipt takes, the proposal past it is refused naming that bound, nothing stored.
TEST_F(frmRecTest, ElNumeroPropuestoSeGuardaHastaElFinDelContador)
{
    const struct {
        qint32 contador;
        const char* propuesto;
        const char* aviso;   // after the question to print; nullptr: stored
    } casos[] = {
        {999999999, "1000000000", nullptr},
        {2147483646, "2147483647", nullptr},
        {2147483647, "2147483648", "El número no es válido: ha de ser un número entero de 0 a 2.147.483.647."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.propuesto);
        Contadores::Actualiza_Contador(c.contador, "Recibos", "");
        frmRec::Abre();
        EXPECT_EQ(caja("txtNumero")->text(), QString::fromLatin1(c.propuesto));
        caja("txtImporte")->setText("10");
        control<QPlainTextEdit>(ventana(), "txtConcepto")->setPlainText(QString::fromLatin1(c.propuesto));
        platform::MessageScript guion;
        guion.answer(c.aviso ? platform::MsgResult::Ok : platform::MsgResult::No);
        click(control<QPushButton>(ventana(), "cmdOk"));
        EXPECT_EQ(guion.texts(), QStringList {c.aviso ? QString::fromUtf8(c.aviso) : kRecPregunta});
        EXPECT_EQ(recibos().filter(QString::fromLatin1(c.propuesto)),
                  c.aviso ? QStringList() : QStringList {QStringLiteral("%1|10|%1|null").arg(QString::fromLatin1(c.propuesto))});
        delete ventana();
        flushDeletes();
    }
}

// The number shown was taken meanwhile (another desk stored it): the receipt is stored under the
// next one free, the user is told, and the paper shows the number stored.
TEST_F(frmRecTest, NumeroTomadoMientrasTantoSeAvisaYSeImprimeElGuardado)
{
    Contadores::Actualiza_Contador(42, "Recibos", "");
    frmRec::Abre();
    ASSERT_EQ(caja("txtNumero")->text(), "43");
    Recibos::Recibo otro;
    otro.Numero = QStringLiteral("43");
    otro.Importe = QStringLiteral("5");
    otro.Expedicion = QStringLiteral("15/05/2025");
    otro.Concepto = QStringLiteral("Otra caja");
    ASSERT_TRUE(Recibos::Graba_Recibo(Recibos::Estado(), otro).ok);
    caja("txtImporte")->setText("12,50");
    control<QPlainTextEdit>(ventana(), "txtConcepto")->setPlainText("Factura 12");
    platform::PrintRecording impresion;
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Yes).answer(platform::MsgResult::Ok);
        click(control<QPushButton>(ventana(), "cmdOk"));
        EXPECT_EQ(guion.texts(), (QStringList {kRecPregunta, QStringLiteral("El número 43 lo ocupó otro recibo mientras tanto. "
                                                                            "Este recibo se ha guardado con el número 44.")}));
    }
    EXPECT_EQ(recImpreso(impresion.texts(), QStringLiteral("Factura")), std::make_pair(QString("44"), QString("Factura 12")));
    EXPECT_EQ(recibos(), (QStringList {"43|5|Otra caja|null", "44|12.5|Factura 12|null"}));
    EXPECT_EQ(caja("txtNumero")->text(), "45");
}

// The print button on a receipt never stored offers to store it first: "No" prints and stores
// nothing (a remembered "No" says why), "Sí" stores it and prints the number it was stored
// under, the window then showing it stored. A stored receipt prints as shown.
TEST_F(frmRecTest, ImprimirUnReciboNuevoLoGuardaAntes)
{
    Contadores::Actualiza_Contador(42, "Recibos", "");
    frmRec::Abre();
    caja("txtImporte")->setText("8");
    control<QPlainTextEdit>(ventana(), "txtConcepto")->setPlainText("Portes");
    auto* imprimir = control<QPushButton>(ventana(), "Command26");
    platform::PrintRecording impresion;
    const auto responde = [&](const char* boton) {
        ModalAction pregunta([boton](QWidget* d) {
            EXPECT_EQ(control<QLabel>(d, "Label1")->text(), kRecGrabarAntes);
            click(control<QPushButton>(d, boton));
        });
        click(imprimir);
        EXPECT_TRUE(pregunta.ran()) << boton;
    };
    responde("Command1");   // No
    EXPECT_EQ(impresion.printer().documentsEnded(), 0);
    EXPECT_EQ(recibos(), QStringList());

    // Another desk stores 43 meanwhile: "Sí" stores this one as 44, says so and prints 44.
    Recibos::Recibo otro;
    otro.Numero = QStringLiteral("43");
    otro.Importe = QStringLiteral("5");
    otro.Expedicion = QStringLiteral("15/05/2025");
    otro.Concepto = QStringLiteral("Otra caja");
    ASSERT_TRUE(Recibos::Graba_Recibo(Recibos::Estado(), otro).ok);
    {
        platform::MessageScript guion;
        guion.acceptNotices();
        responde("Command2");
        EXPECT_EQ(guion.texts(), QStringList {QStringLiteral("El número 43 lo ocupó otro recibo mientras tanto. "
                                                             "Este recibo se ha guardado con el número 44.")});
    }
    EXPECT_EQ(impresion.printer().documentsEnded(), 1);
    EXPECT_EQ(recImpreso(impresion.texts(), QStringLiteral("Portes")), std::make_pair(QString("44"), QString("Portes")));
    EXPECT_EQ(recibos(), (QStringList {"43|5|Otra caja|null", "44|8|Portes|null"}));
    EXPECT_EQ(ventana()->Estado().ID_Actual, 44);
    EXPECT_EQ(caja("txtNumero")->text(), "44");
    EXPECT_TRUE(control<QPushButton>(ventana(), "butEliminar")->isVisibleTo(ventana()));

    // Stored: printed as shown, nothing asked; accepting asks nothing either.
    impresion.printer().clearItems();
    click(imprimir);
    EXPECT_EQ(recImpreso(impresion.texts(), QStringLiteral("Portes")), std::make_pair(QString("44"), QString("Portes")));
    click(control<QPushButton>(ventana(), "cmdOk"));
    EXPECT_EQ(recibos(), (QStringList {"43|5|Otra caja|null", "44|8|Portes|null"}));

    // A new one with "No" remembered: told why, nothing printed or stored.
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(kRecGrabarAntes, QStringLiteral("Atención"), 2));
    caja("txtImporte")->setText("3");
    control<QPlainTextEdit>(ventana(), "txtConcepto")->setPlainText("Sobres");
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        click(imprimir);
        EXPECT_EQ(guion.texts(), QStringList {"El documento no está grabado. Grábelo antes de imprimirlo."});
    }
    EXPECT_EQ(impresion.printer().documentsEnded(), 2);
    EXPECT_EQ(recibos().size(), 2);
}

// Two desks saving receipts at once: every receipt printed shows the number it is stored
// under, and no number is on two receipts.
TEST_F(frmRecTest, DosCajasImprimenElNumeroGuardado)
{
    const std::vector<QByteArray> salidas = carrera::Dos_A_La_Vez(m_carpeta.path(), "frmRecProcesos.DISABLED_CajaGuardaRecibos",
                                                                   {{QString::fromLatin1(kRecCarpeta), m_carpeta.path()}});
    std::map<QString, QString> guardados;
    for (const QString& fila : filas("SELECT Numero, Concepto FROM Recibos", "2025.mdb"))
        guardados[fila.section(u'|', 0, 0)] = fila.section(u'|', 1);
    ASSERT_EQ(guardados.size(), size_t(2 * kRecPorCaja));
    std::map<QString, int> veces;
    int impresos = 0;
    for (const QByteArray& salida : salidas)
        for (const QByteArray& linea : salida.split('\n')) {
            if (!linea.startsWith("impreso "))
                continue;
            const QStringList partes = QString::fromUtf8(linea).split(u' ');
            ASSERT_EQ(partes.size(), 3) << linea.toStdString();
            ++impresos;
            ++veces[partes[1]];
            ASSERT_TRUE(guardados.count(partes[1])) << linea.toStdString();
            EXPECT_EQ(guardados.at(partes[1]), partes[2]) << "receipt " << partes[1].toStdString() << " printed with another";
        }
    EXPECT_EQ(impresos, 2 * kRecPorCaja);
    for (const auto& [numero, n] : veces)
        EXPECT_EQ(n, 1) << "number " << numero.toStdString() << " on " << n << " receipts";
}

// A save that fails keeps the window as it was, with the message.
TEST_F(frmRecTest, UnGuardadoFallidoConservaLaVentana)
{
    frmRec::Abre_Recibo(7, 2025);   // not stored: empty boxes under the proposed number
    Basico::Perfil_Actual = QStringLiteral("00000000000");
    EXPECT_EQ(caja("txtExpedicion")->text(), "");   // not stored: every box empty
    caja("txtExpedicion")->setText("15/05/2025");
    caja("txtImporte")->setText("10");
    control<QPlainTextEdit>(ventana(), "txtConcepto")->setPlainText("Algo");
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        key(ventana(), Qt::Key_F6);
        EXPECT_EQ(guion.texts(), QStringList {QString::fromUtf8("No tiene permiso para realizar esta operación.")});
    }
    Basico::Perfil_Actual.clear();
    EXPECT_EQ(control<QPlainTextEdit>(ventana(), "txtConcepto")->toPlainText(), "Algo");
    EXPECT_EQ(recibos(), QStringList());
}

// Grouping: the invoices moved down make one receipt in the receipt window, which marks none of
// them when it is saved.
TEST_F(frmRecTest, AgruparEnRecibo)
{
    ejecuta({"INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, TotalMon1, Envio) VALUES (12, 'A', 'Ana', '2025-03-01 00:00:00', 100, NULL)",
             "INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, TotalMon1, Envio) VALUES (15, 'A', 'Ana', '2025-03-02 00:00:00', 50.5, NULL)",
             "INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, TotalMon1, Envio) VALUES (18, 'A', 'Ana', '2025-03-03 00:00:00', 20.25, NULL)",
             "INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, TotalMon1, Envio) VALUES (20, 'A', 'Ana', '2025-03-04 00:00:00', 9, '')"},
            "2025.mdb");
    frmRecSer* g = frmRecSer::Entrar();
    auto* grid1 = control<platform::Grid>(g, "Grid1");
    EXPECT_EQ(grid1->rows(), 5);   // header, three invoices, the empty row
    click(control<QPushButton>(g, "Command4"));
    EXPECT_EQ(control<platform::Grid>(g, "Grid2")->rows(), 5);
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Yes);
        guion.answerText("30/06/2025");
        guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(g, "Command1"));
        EXPECT_EQ(guion.texts().value(2),
                  QStringLiteral("Los datos ya han sido pasados. No se olvide de pulsar OK para guardar el Recibo."));
    }
    flushDeletes();
    ASSERT_TRUE(ventana());
    EXPECT_EQ(caja("txtImporte")->text(), "170.75");
    EXPECT_EQ(control<QPlainTextEdit>(ventana(), "txtConcepto")->toPlainText(), QString::fromUtf8("Facturas Nº: 12, 15, 18"));
    EXPECT_EQ(caja("txtVencimiento")->text(), "30/06/2025");
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::No);
        key(ventana(), Qt::Key_F6);
    }
    EXPECT_EQ(filas("SELECT Numero, Envio FROM GralFact ORDER BY Numero", "2025.mdb"),
              (QStringList {"12|null", "15|null", "18|null", "20|"}));
}

} // namespace
