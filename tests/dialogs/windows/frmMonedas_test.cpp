/*
 * Drives the currency window against a money.jpg in a temporary data folder and checks what it
 * loads, saves and refuses. The window reads the file while it is being constructed, so the tests
 * write the file first and build the window afterwards. Fields are then set and the window is
 * accepted, cancelled or sent events, and the file is compared byte by byte. A MessageScript
 * created before the window holds the answers to message boxes and records their texts, so an
 * unexpected message shows up as well as a missing one.
 */
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "dialogs/windows/frmMonedas.h"
#include "platform/messages.h"

using testing_support::control;
using testing_support::focusEvent;
using testing_support::key;
using testing_support::keyEvent;
using testing_support::readFile;
using testing_support::TempDataFolder;
using testing_support::writeFile;

namespace {

// Ten lines ending in CRLF, in pairs: two names, two numbers, two pairs of decimals and two
// symbols. The byte \x80 is the euro sign in Windows-1252, which is why this is a QByteArray and
// is never compared as UTF-8 text.
const QByteArray kFichero = "Peseta\r\nEuro\r\n 1 \r\n 166.386 \r\n0\r\n2\r\n1\r\n3\r\nPts\r\n\x80\r\n";

} // namespace

TEST(frmMonedas, LoadStepShowsLinesOneFiveSevenAndNine)
{
    TempDataFolder datos;
    writeFile(datos.file("money.jpg"), kFichero);
    frmMonedas ventana;
    EXPECT_EQ(ventana.windowTitle(), "Monedas");
    EXPECT_EQ(control<QLineEdit>(&ventana, "txtNombre")->text(), "Peseta");
    EXPECT_EQ(control<QLineEdit>(&ventana, "txtDecMon2")->text(), "0");
    EXPECT_EQ(control<QLineEdit>(&ventana, "txtDecFin2")->text(), "1");
    EXPECT_EQ(control<QLineEdit>(&ventana, "txtSimbolo")->text(), "Pts");
    EXPECT_EQ(control<QGroupBox>(&ventana, "Frame1")->title(), "Moneda");
    EXPECT_EQ(control<QGroupBox>(&ventana, "Frame2")->title(), "Decimales");
    EXPECT_EQ(control<QLabel>(&ventana, "Label4")->text(), QString::fromUtf8("decimales en artículos"));
    EXPECT_EQ(control<QLabel>(&ventana, "Label5")->text(), "decimales en totales de la factura");
    EXPECT_EQ(control<QLabel>(&ventana, "Label12")->text(), "AYUDA PARA FIJAR LOS DECIMALES.");
    EXPECT_EQ(control<QLabel>(&ventana, "Label11")->text(),
              QString::fromUtf8("Decimales en artículos: número de decimales con los que desea trabajar por línea "
                                "de Factura o Documento.Decimales en totales de Factura: número de decimales con "
                                "los que desea trabajar en los totales finales de la Factura o Documento."));

    // An eight-value file has no symbol line.
    writeFile(datos.file("money.jpg"), "Peseta\r\nEuro\r\n 1 \r\n 166.386 \r\n0\r\n2\r\n1\r\n3\r\n");
    // A second window is needed because the first keeps what it read at construction. The missing
    // ninth line must give an empty symbol without disturbing the name.
    frmMonedas antigua;
    EXPECT_EQ(control<QLineEdit>(&antigua, "txtSimbolo")->text(), "");
    EXPECT_EQ(control<QLineEdit>(&antigua, "txtNombre")->text(), "Peseta");
}

TEST(frmMonedas, AcceptSavesOneCurrencyCancelSavesNothing)
{
    const struct {
        const char* como;
        bool graba;
    } casos[] = {
        {"Command1", true}, {"F6", true},  {"Enter", true},    {"Intro", true},
        {"Command2", false}, {"Esc", false}, {"soloSoltar", false},
    };
    // The folder, the file and the window are new in each round, so a save made by one case can't
    // pass for the result of the next.
    for (const auto& caso : casos) {
        TempDataFolder datos;
        writeFile(datos.file("money.jpg"), kFichero);
        platform::MessageScript mensajes;
        frmMonedas ventana;
        ventana.show();
        // The comma makes the saved name need double quotes, while the symbol is written bare.
        // Name, symbol and decimals are all changed, so a cancel that saved anything would alter
        // the file.
        control<QLineEdit>(&ventana, "txtNombre")->setText(QString::fromUtf8("Euro, €"));
        control<QLineEdit>(&ventana, "txtSimbolo")->setText(QString::fromUtf8("€"));
        control<QLineEdit>(&ventana, "txtDecMon2")->setText("3");
        QLineEdit* fin = control<QLineEdit>(&ventana, "txtDecFin2");
        fin->setText("2");

        const QString como = caso.como;
        if (como == "F6")
            key(fin, Qt::Key_F6);
        else if (como == "Enter")
            key(fin, Qt::Key_Return);
        else if (como == "Intro")
            key(&ventana, Qt::Key_Enter);
        else if (como == "Esc")
            key(fin, Qt::Key_Escape);
        else if (como == "soloSoltar")
            keyEvent(fin, QEvent::KeyRelease, Qt::Key_Return);  // its press closed a message box
        else
            control<QPushButton>(&ventana, caso.como)->click();

        // An accepted window writes its single currency into both halves of each pair: 3 and 3 for
        // articles, 2 and 2 for totals. Lines three and four become 2 and 1, replacing the 1 and
        // 166.386 that were loaded.
        EXPECT_EQ(readFile(datos.file("money.jpg"), "<sin fichero>"),
                  caso.graba ? QByteArray("\"Euro, \x80\"\r\n\"Euro, \x80\"\r\n 2 \r\n 1 \r\n3\r\n3\r\n2\r\n2\r\n\x80\r\n\x80\r\n")
                             : kFichero)
            << caso.como;
        // Only the lone key release leaves the window open. Its result still reads Rejected,
        // because that is the value 0 a QDialog holds until it is accepted.
        EXPECT_EQ(ventana.isVisible(), como == "soloSoltar") << caso.como;
        EXPECT_EQ(ventana.result(), caso.graba ? QDialog::Accepted : QDialog::Rejected) << caso.como;
        EXPECT_TRUE(mensajes.texts().isEmpty());
    }
}

TEST(frmMonedas, ValueTheFileCannotKeepIsToldAndNothingIsSaved)
{
    TempDataFolder datos;
    writeFile(datos.file("money.jpg"), kFichero);
    platform::MessageScript mensajes;
    // Two answers are queued, one for each refusal this test provokes.
    mensajes.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
    frmMonedas ventana;
    ventana.show();
    // QApplication::focusWidget() reports a widget only in the active window, so the focus check
    // below depends on this call.
    QApplication::setActiveWindow(&ventana);
    control<QLineEdit>(&ventana, "txtDecFin2")->setText("2,5");
    control<QPushButton>(&ventana, "Command1")->click();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QString::fromUtf8("Los decimales han de ser un número entero, 0 o mayor."));
    EXPECT_EQ(mensajes.shown()[0].title, QString::fromUtf8("Atención"));
    EXPECT_TRUE(ventana.isVisible());
    // After the message the cursor is back in the box with the refused value, and the window stays
    // open for a correction.
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(&ventana, "txtDecFin2"));
    EXPECT_EQ(readFile(datos.file("money.jpg"), "<sin fichero>"), kFichero);

    // The decimals are made valid again, so that the quote in the symbol is the only thing left to
    // refuse. The recorded messages accumulate, hence a size of 2 and index 1 below.
    control<QLineEdit>(&ventana, "txtDecFin2")->setText("2");
    control<QLineEdit>(&ventana, "txtSimbolo")->setText("\"");
    key(&ventana, Qt::Key_F6);
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(mensajes.shown()[1].text,
              QString::fromUtf8("El nombre y el símbolo de la moneda no pueden llevar comillas dobles (\")."));
    EXPECT_EQ(readFile(datos.file("money.jpg"), "<sin fichero>"), kFichero);
}

TEST(frmMonedas, FileThatCannotBeWrittenIsTold)
{
    TempDataFolder datos;
    // A folder where the file should be: it can be neither replaced nor written.
    ASSERT_TRUE(QDir(datos.path()).mkdir("money.jpg"));
    platform::MessageScript mensajes;
    mensajes.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
    frmMonedas ventana;
    ventana.show();
    // With no readable file to load from, both decimals are filled in with valid numbers.
    // Otherwise the check on the values could stop the accept before it reaches the write.
    control<QLineEdit>(&ventana, "txtDecMon2")->setText("2");
    control<QLineEdit>(&ventana, "txtDecFin2")->setText("2");
    control<QPushButton>(&ventana, "Command1")->click();
    // The folder is named as a damaged file once, then the save that could not be made.
    ASSERT_EQ(mensajes.texts().size(), 2);
    EXPECT_TRUE(mensajes.texts()[0].contains(QStringLiteral("money.jpg es una carpeta, no un fichero")))
        << mensajes.texts()[0].toStdString();
    EXPECT_EQ(mensajes.texts()[1],
              QString::fromUtf8("No se ha podido grabar la configuración de las monedas (\"money.jpg\")."));
    EXPECT_TRUE(ventana.isVisible());
}

TEST(frmMonedas, BoxWithTheFocusIsLightYellowAndSelected)
{
    TempDataFolder datos;
    writeFile(datos.file("money.jpg"), kFichero);
    frmMonedas ventana;
    QLineEdit* nombre = control<QLineEdit>(&ventana, "txtNombre");
    EXPECT_EQ(nombre->palette().color(QPalette::Base), QColor(255, 255, 255));
    // The event is sent straight to the box, so the window need not be shown or active.
    focusEvent(nombre, QEvent::FocusIn);
    // Runs whatever the focus event left queued before the colour and the selection are read.
    QApplication::processEvents();
    EXPECT_EQ(nombre->palette().color(QPalette::Base), QColor(255, 255, 128));
    EXPECT_EQ(nombre->selectedText(), "Peseta");
    focusEvent(nombre, QEvent::FocusOut);
    EXPECT_EQ(nombre->palette().color(QPalette::Base), QColor(255, 255, 255));
}
