/*
 * Tests the window that edits the thousands and decimal separators kept in ConfSep.ini, one per
 * line in that order. The checks of the values shown go through Entrar, which blocks, so entraY
 * prepares an action that must close the window. The saving tests build and show the window
 * themselves, so they can still look at it after accepting or cancelling.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "dialogs/windows/frmConfSep.h"
#include "platform/messages.h"

using testing_support::key;
using testing_support::readFile;
using testing_support::TempDataFolder;
using testing_support::writeFile;

namespace {

// Entrar with an action run on the modal window once it shows; the window must close.
void entraY(std::function<void(QWidget*)> accion)
{
    // Set up before Entrar, which does not return until the action closes the window.
    testing_support::ModalAction modal(std::move(accion));
    frmConfSep::Entrar();
    EXPECT_TRUE(modal.ran());
}

} // namespace

TEST(frmConfSep, ShowsTheSeparatorsOrTheDefaults)
{
    // An empty fichero means that no file is written, and the window shows the defaults '.' and
    // ','. In the last case the thousands separator is a space, so lines must not be trimmed when
    // read.
    const struct {
        QByteArray fichero;
        const char* miles;
        const char* decimal;
    } casos[] = {
        {"", ".", ","},  // no file
        {"'\r\n.\r\n", "'", "."},
        {" \r\n,\r\n", " ", ","},
    };
    for (const auto& caso : casos) {
        TempDataFolder datos;
        if (!caso.fichero.isEmpty())
            writeFile(datos.file("ConfSep.ini"), caso.fichero);
        entraY([&caso](QWidget* ventana) {
            EXPECT_EQ(ventana->windowTitle(), QString::fromUtf8("Configuración formato de monedas"));
            EXPECT_EQ(ventana->findChild<QLineEdit*>("txtMil")->text(), caso.miles);
            EXPECT_EQ(ventana->findChild<QLineEdit*>("txtDec")->text(), caso.decimal);
            EXPECT_EQ(ventana->findChild<QLabel*>("Label1")->text(), QString::fromUtf8("&Símbolo separación miles:"));
            EXPECT_EQ(ventana->findChild<QLabel*>("Label2")->text(),
                      QString::fromUtf8("&Símbolo separación decimal:"));
            key(ventana, Qt::Key_Escape);
        });
    }
}

TEST(frmConfSep, AcceptWritesBothLinesCancelWritesNothing)
{
    // Enter is neither accept nor cancel here: it writes nothing and leaves the window open.
    const struct {
        const char* como;
        bool graba;
    } casos[] = {{"cmdOk", true}, {"F6", true}, {"Command7", false}, {"Esc", false}, {"Enter", false}};
    for (const auto& caso : casos) {
        // A new folder for each case, so a file saved by one cannot be taken for the next one's.
        TempDataFolder datos;
        platform::MessageScript mensajes;
        frmConfSep ventana;
        ventana.show();
        auto* mil = ventana.findChild<QLineEdit*>("txtMil");
        // A space again, to check that it is written whole.
        mil->setText(" ");
        ventana.findChild<QLineEdit*>("txtDec")->setText(".");
        const QString como = caso.como;
        if (como == "F6")
            key(mil, Qt::Key_F6);
        else if (como == "Esc")
            key(mil, Qt::Key_Escape);
        else if (como == "Enter")
            key(mil, Qt::Key_Return);
        else
            ventana.findChild<QPushButton*>(como)->click();
        // The second argument is what readFile gives back when the file is missing, so "not
        // written" differs from "written empty".
        EXPECT_EQ(readFile(datos.file("ConfSep.ini"), "<sin fichero>"), caso.graba ? QByteArray(" \r\n.\r\n") : "<sin fichero>")
            << caso.como;
        EXPECT_EQ(ventana.isVisible(), como == "Enter") << caso.como;
        EXPECT_TRUE(mensajes.texts().isEmpty());
    }
}

TEST(frmConfSep, FileThatCannotBeWrittenIsTold)
{
    TempDataFolder datos;
    // A folder with the file's name makes the save fail without touching permissions.
    ASSERT_TRUE(QDir(datos.path()).mkdir("ConfSep.ini"));
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    frmConfSep ventana;
    ventana.show();
    ventana.findChild<QPushButton*>("cmdOk")->click();
    // The folder is named as a damaged file, then the save is told it failed.
    ASSERT_EQ(mensajes.texts().size(), 2);
    EXPECT_TRUE(mensajes.texts()[0].contains("es una carpeta, no un fichero"));
    EXPECT_EQ(mensajes.texts()[1],
              QString::fromUtf8("No se ha podido grabar la configuración de los separadores (\"ConfSep.ini\")."));
    // After a failed save the window stays open, so the values typed are not lost.
    EXPECT_TRUE(ventana.isVisible());
}
