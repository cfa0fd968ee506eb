// Invoices printed in series on a new shop's default target, the preview on the PDF printer, and
// on "Generar fichero PDF": the run is one file, one page an invoice, opened or told once at its
// end, read back with pdftotext.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/lector_pdf.h"
#include "common/window_driver.h"
#include "documents/Graba_Documento.h"
#include "documents/impresion_serie_fixture.h"
#include "documents/windows/frmIFacSer.h"
#include "documents/windows/frmUniversal.h"
#include "masters/Series.h"
#include "platform/documents.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"
#include "principal_fixture.h"
#include "shell/Impresion.h"
#include "shell/windows/FijaImpresora.h"

using testing_support::click;
using testing_support::control;

namespace {

// Each test starts with twelve invoices in the default series and a target list that holds one
// installed printer, the PDF one.
class ImpresionSeriePdfTest : public serie_test::SerieTest {
protected:
    void SetUp() override
    {
        SerieTest::SetUp();
        cliente(QStringLiteral("Contado"));
        m_serie = Series::Serie_Defecto();
        // Invoices 1 and 12 lie just outside the range 2 to 11 that is printed, so a limit that is
        // off by one brings in a foreign page.
        for (qint32 n = 1; n <= kFacturas; ++n)
            ASSERT_TRUE(serie_test::factura(n, m_serie));
        // Setting an empty hook hands back the one in force. It has to be saved before
        // Instala_Fija_Impresora puts its own in place, so that TearDown can restore it.
        m_hook = platform::setBeforePrintHook({});
        Principal::Instala_Fija_Impresora();
        Principal::Llena_Destinos({platform::Printer::pdfPrinterName()}, QString());
    }
    void TearDown() override
    {
        SerieTest::TearDown();
        // The hook and the current printer outlive the test object. Left as they are, a later test
        // would print through this one's target.
        platform::setBeforePrintHook(m_hook);
        platform::setPrinter(nullptr);
    }

    static constexpr int kFacturas = 12;
    QString m_serie;
    std::function<void()> m_hook;
};

TEST_F(ImpresionSeriePdfTest, UnFicheroPorTanda)
{
    const QString guardado = QDir(platform::documentsFolder()).filePath(QStringLiteral("Facturas 2 a 11.pdf"));
    // A saved file and its notice go together: the preview saves when nothing can open it, while
    // the PDF file target saves and tells even though a viewer is there.
    const struct {
        const char* destino;
        bool visor;          // a program opens PDF files
        bool eligeFichero;   // the file is asked once, up front
        QString aviso;       // the one message of the file
    } casos[] = {
        {"Vista Previa", true, false, QString()},
        {"Vista Previa", false, false,
         QStringLiteral("No hay ningún programa para ver ficheros PDF.\r\nEl documento se ha guardado en %1").arg(guardado)},
        {"Generar fichero PDF", true, true, QStringLiteral("El fichero PDF se ha guardado en %1").arg(guardado)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.destino) + (c.visor ? " con visor" : " sin visor"));
        ASSERT_TRUE(Principal::Selecciona_Destino(QString::fromUtf8(c.destino)));
        shell_testing::Lanzamientos lanzados(c.visor);
        frmIFacSer* w = frmIFacSer::Entra(false);
        ASSERT_TRUE(w);
        control<QLineEdit>(w, "Text1")->setText(QStringLiteral("2"));
        control<QLineEdit>(w, "Text2")->setText(QStringLiteral("11"));
        QStringList propuestos;
        // Notes the proposed name and accepts it. When no chooser opens the list stays empty, and
        // ten invoices that asked one by one would leave ten names.
        testing_support::ModalAction elige([&](QWidget* d) {
            propuestos << control<QLineEdit>(d, "txtFile")->text();
            click(control(d, "Command1"));
        });
        platform::MessageScript s;
        if (!c.aviso.isEmpty())
            s.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "Command1"));
        EXPECT_EQ(s.texts(), c.aviso.isEmpty() ? QStringList() : QStringList {c.aviso});
        EXPECT_EQ(propuestos, c.eligeFichero ? QStringList {"Facturas 2 a 11.pdf"} : QStringList());
        // The preview is offered to the viewer once; without one it is kept where the message says.
        QString fichero = guardado;
        if (!c.eligeFichero) {
            ASSERT_EQ(lanzados.documentos.size(), 1);
            // With a viewer the file is still the one handed over, so its path comes from the
            // launch. Without one it has already moved to guardado.
            if (c.visor)
                fichero = lanzados.documentos[0].toLocalFile();
        } else {
            EXPECT_TRUE(lanzados.documentos.isEmpty());
        }
        ASSERT_TRUE(QFile::exists(fichero)) << fichero.toStdString();
        EXPECT_EQ(testing_support::tituloPdf(fichero), "Facturas 2 a 11");
        // One page an invoice, in number order.
        QStringList paginas = testing_support::textoPdf(fichero).split(u'\f');
        // pdftotext ends each page with a form feed, so ten pages split into eleven pieces. The
        // blank last piece is dropped before counting.
        if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
            paginas.removeLast();
        ASSERT_EQ(paginas.size(), 10);
        for (int i = 0; i < paginas.size(); ++i) {
            SCOPED_TRACE(i);
            const qint32 n = i + 2;
            const auto concepto = [&](qint32 k) { return QStringLiteral("Caja%1%2").arg(m_serie).arg(k); };
            // Whole lines are compared because the text for invoice 1 is also the beginning of the
            // text for 10, 11 and 12.
            const QStringList lineas = paginas[i].split(u'\n');
            EXPECT_TRUE(lineas.contains(QStringLiteral("Número: %1").arg(n))) << paginas[i].toStdString();
            EXPECT_TRUE(lineas.contains(concepto(n))) << paginas[i].toStdString();
            for (qint32 otra = 1; otra <= kFacturas; ++otra)
                if (otra != n)
                    EXPECT_FALSE(lineas.contains(concepto(otra)));
        }
        // The second and third cases write the same name. A file left behind would make the
        // chooser propose a numbered one.
        QFile::remove(fichero);
        testing_support::flushDeletes();
    }
}

} // namespace
