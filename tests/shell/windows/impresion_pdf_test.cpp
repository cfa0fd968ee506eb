/*
 * Prints four documents to PDF through the real windows and reads the files back to check names,
 * titles and contents. The destination is chosen once at the start; after that, each print is run
 * by the imprime helper, which answers the file dialog, notes the name proposed and queues the
 * answer to the closing message. Expected names, paths and messages are then built from one list
 * of titles, in the order of printing. Clock, printer, print hook and editor state are shared by
 * the whole process, so the test sets them first and puts back the clock, hook and printer.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include "principal_fixture.h"
#include "common/lector_pdf.h"
#include "common/window_driver.h"
#include "sales/Nombre_Impreso.h"
#include "documents/Universal.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/bases.h"
#include "masters/Arts_Graba.h"
#include "foundation/globales.h"
#include "platform/clock.h"
#include "platform/documents.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"
#include "reports/windows/frmDec347.h"
#include "reports/windows/frmInfImp.h"
#include "reports/windows/frmVolVentasClis.h"
#include "shell/Impresion.h"
#include "shell/windows/FijaImpresora.h"

using namespace Principal;
using namespace shell_testing;
using testing_support::click;
using testing_support::control;

// "Generar fichero PDF" chosen once: a stored invoice printed from the editor, then the VAT
// report (its listing and its breakdown), the 347 list and sales by customer, the last two
// printing on the current printer without choosing it. Each print asks for its file, proposed
// under its name, writes its own document there with that name as its title, and says so once.
TEST(ImpresionPdf, EachPrintWritesItsOwnFile)
{
    testing_support::TempDataFolder carpeta;
    // The fixed date falls in 2026, the year whose database is created next and whose invoice is
    // opened.
    platform::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    ASSERT_TRUE(Basico::Prepara_Instalacion());
    // Any result but a failure will do, so the test goes on as long as the call does not report
    // Fallida.
    ASSERT_NE(Basico::Crea_Base_Ano(2026), Basico::Resultado_Creacion::Fallida);
    Basico::Moneda_Activa = QStringLiteral("1");
    // The editor's state and its hooks are shared, so they start from fresh values and not from
    // what an earlier test left.
    Universal::Estado() = Universal::Estado_Editor();
    Universal::Ganchos() = Universal::Servicios();
    Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
    Lanzamientos lanzados;
    // The former hook is kept and put back after the last print.
    const auto previo = platform::setBeforePrintHook({});
    Instala_Fija_Impresora();
    const QString pdf = platform::Printer::pdfPrinterName();
    // The list offers the PDF printer alone, so the choice below does not depend on the printers
    // of the machine.
    Llena_Destinos({pdf}, QString());
    ASSERT_TRUE(Selecciona_Destino(Destino_Fichero_PDF));

    // The invoice of an article saved from its card, stored through the editor.
    Arts::Ficha ficha;
    ficha.codigo = QStringLiteral("T1");
    ficha.concepto = QStringLiteral("Tornillos");
    ficha.precios.Selecciona_Nivel(1);
    ficha.precios.Pon_Nivel(1, QStringLiteral("4.50"), QStringLiteral("5.45"));
    QString error;
    ASSERT_TRUE(Arts::alta(ficha, &error)) << error.toStdString();
    Universal::Apertura apertura;
    apertura.Nombre_Form = QStringLiteral("Fact");
    apertura.Ano = 2026;
    ASSERT_TRUE(frmUniversal::Abre(apertura));
    frmUniversal* editor = frmUniversal::Instancia();
    control<QComboBox>(editor, "cmbCodigo")->setEditText(QStringLiteral("T1"));
    control<QComboBox>(editor, "cmbConcepto")->setEditText(QStringLiteral("Tornillos"));
    control<QLineEdit>(editor, "txtUds")->setText(QStringLiteral("1"));
    control<QLineEdit>(editor, "txtPrecio")->setText(QStringLiteral("4.50"));
    ASSERT_TRUE(editor->Introduce_Linea());
    // Number and series are read before Aceptar, while the editor still shows this invoice. They
    // serve to reopen it and to work out its file name.
    const qint32 numero = Universal::Entero(control<QLineEdit>(editor, "txtNumero")->text());
    const QString serie = control<QComboBox>(editor, "cmbSerie")->currentText();
    ASSERT_TRUE(editor->Aceptar());
    // With the number filled in, the same Apertura opens the stored invoice instead of a new one.
    apertura.ID = numero;
    ASSERT_TRUE(frmUniversal::Abre(apertura));
    // Asked for again, because the earlier pointer may belong to an editor that no longer exists.
    editor = frmUniversal::Instancia();

    QStringList propuestos;
    platform::MessageScript script;
    const auto imprime = [&](const std::function<void()>& pulsa) {
        // Local to the helper, so each print has its own action for one dialog; it must exist
        // before pulsa(), which blocks on that dialog.
        testing_support::ModalAction elige([&](QWidget* w) {
            propuestos << control<QLineEdit>(w, "txtFile")->text();
            click(control(w, "Command1"));
        });
        script.answer(platform::MsgResult::Ok);
        pulsa();
        EXPECT_TRUE(elige.ran());
    };
    imprime([&] { click(control(editor, "Command26")); });
    // Lets Descarga close the editor without a question, for which the script has no answer.
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
    // QPointers, because these windows are closed and destroyed further down, and a plain pointer
    // would be left dangling.
    QPointer<frmInfImp> iva = frmInfImp::Entrar(nullptr);
    imprime([&] { click(control(iva, "Command3")); });
    QPointer<frmDec347> dec347 = frmDec347::Entrar(nullptr);
    imprime([&] { click(control(dec347, "Command26")); });
    QPointer<frmVolVentasClis> volumen = frmVolVentasClis::Entrar(nullptr);
    imprime([&] { click(control(volumen, "Command26")); });
    for (QWidget* w : {static_cast<QWidget*>(iva), static_cast<QWidget*>(dec347), static_cast<QWidget*>(volumen)})
        w->close();
    testing_support::flushDeletes();
    platform::setBeforePrintHook(previo);
    platform::setPrinter(nullptr);

    const QString factura = Universal::Nombre_Impreso(QStringLiteral("Fact"), serie, numero);
    const QStringList titulos = {factura, "Impuestos Repercutidos y Soportados", "Declaración de operaciones con terceros",
                                 "Estadísticas de volumen de ventas por cliente"};
    QStringList ficheros;
    for (const QString& t : titulos)
        ficheros << QDir(platform::documentsFolder()).filePath(t + QStringLiteral(".pdf"));
    ASSERT_EQ(propuestos.size(), 4);
    EXPECT_EQ(propuestos, QStringList({titulos[0] + ".pdf", titulos[1] + ".pdf", titulos[2] + ".pdf", titulos[3] + ".pdf"}));
    QStringList dichos;
    for (const QString& f : ficheros)
        dichos << QStringLiteral("El fichero PDF se ha guardado en %1").arg(f);
    // Comparing the whole list proves the order and that each file is announced once, with no
    // other message in between.
    EXPECT_EQ(script.texts(), dichos);
    // Each file holds its own document: its title in the metadata, its own heading, no other's.
    for (int i = 0; i < ficheros.size(); ++i) {
        SCOPED_TRACE(titulos[i].toStdString());
        const QString texto = testing_support::textoPdf(ficheros[i]);
        EXPECT_EQ(testing_support::tituloPdf(ficheros[i]), titulos[i]);
        // Starts at 1, so the invoice's name is not looked for in the text. For the invoice (i =
        // 0) the three headings must be absent; for i = 2 only titulos[2] may appear.
        for (int j = 1; j < titulos.size(); ++j)
            EXPECT_EQ(texto.contains(titulos[j]), i == j) << titulos[j].toStdString() << "\n" << texto.toStdString();
    }
    EXPECT_TRUE(testing_support::textoPdf(ficheros[0]).contains(QStringLiteral("Tornillos")));
    const QString informe = testing_support::textoPdf(ficheros[1]);
    EXPECT_TRUE(informe.contains(QStringLiteral("Desglose de Ivas"))) << "the breakdown goes into the report's file";
    // One file holds both parts, and the listing must come before the breakdown.
    EXPECT_LT(informe.indexOf(QStringLiteral("Impuestos Repercutidos y Soportados")), informe.indexOf(QStringLiteral("Desglose de Ivas")));
    // Saving a PDF must not also open it.
    EXPECT_TRUE(lanzados.documentos.isEmpty());
    for (const QString& f : ficheros)
        QFile::remove(f);
    platform::Clock::reset();
}
