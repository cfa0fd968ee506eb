/*
 * Checks the ticket settings window for a series, and the printer dialog it opens, against the
 * files and values they leave behind. The window works on its own configuration, which the dialog
 * edits and which reaches the series files when the window is saved. The dialog takes a
 * Variables_Impresora by reference and writes to it on acceptance. Each test gets its own
 * PosFolders, so the files listed come from that test alone.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "platform/messages.h"
#include "pos/ConfTicket.h"
#include "pos/pos_fixture.h"
#include "pos/windows/frmConfImpTicket.h"
#include "pos/windows/frmConfTicket.h"

using namespace testing_support;
using pos_test::PosFolders;

namespace {

// The series letter goes before the extension, as in ConfImpTicketA.ini. The names are in
// alphabetical order because the folder listing they are compared with is sorted by name.
const QStringList kFicherosSerieA = {QStringLiteral("CarTicketA.ini"), QStringLiteral("Cliente_DefA.ini"),
                                     QStringLiteral("ConfConcA.ini"), QStringLiteral("ConfImpTicketA.ini"),
                                     QStringLiteral("Fuentes_TicketA.ini")};

// Leaves out the default series file and the template without a letter, so that what remains are
// the files belonging to a series.
QStringList ficheros(const PosFolders& f)
{
    QStringList l = QDir(f.data.path()).entryList(QDir::Files, QDir::Name);
    l.removeAll(QStringLiteral("Serie_Def.ini"));
    l.removeAll(QStringLiteral("ConfImpTicket.ini"));
    return l;
}

TEST(frmConfTicket, NewSeriesCopiesTheTemplateAndF6WritesAllFiles)
{
    PosFolders f;
    // The template must be written before the window is constructed, because the constructor
    // copies it for the new series.
    f.lines(QStringLiteral("ConfImpTicket.ini"),
            pos_test::confLines(QStringLiteral(" 2 "), QStringLiteral("COM2 (Serie 2)"), QStringLiteral("chr(27)"),
                                ConfTicket::Sin_Corte, ConfTicket::Sin_Apertura, QString()));
    QPointer<frmConfTicket> w = new frmConfTicket(QStringLiteral("A"));
    // Nothing has been saved yet, so this equality shows that opening the window is what creates
    // the series file.
    EXPECT_EQ(readFile(f.file(QStringLiteral("ConfImpTicketA.ini"))), readFile(f.file(QStringLiteral("ConfImpTicket.ini"))));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtNombre"))->text(), QStringLiteral("EMPRESA"));
    EXPECT_EQ(control<QPlainTextEdit>(w, QStringLiteral("txtDatos"))->toPlainText(), QStringLiteral("C.I.F.: B1"));
    EXPECT_EQ(control<QPlainTextEdit>(w, QStringLiteral("txtMensaje"))->toPlainText(), QStringLiteral("GRACIAS"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtCliente"))->text(), QStringLiteral("VENTAS CONTADO"));
    EXPECT_TRUE(control<QCheckBox>(w, QStringLiteral("chImpHora"))->isChecked());
    EXPECT_TRUE(control<QRadioButton>(w, QStringLiteral("opTipo(0)"))->isChecked());
    EXPECT_EQ(w->Configuracion().Impresora.Puerto_Cajon, ConfTicket::Cajon_En_Impresora);

    control<QLineEdit>(w, QStringLiteral("txtResTotal"))->setText(QStringLiteral("SUMA: "));
    control<QPlainTextEdit>(w, QStringLiteral("txtDatos"))->setPlainText(QString());
    click(control<QRadioButton>(w, QStringLiteral("opTipo(2)")));
    {
        platform::MessageScript script;
        // Saves from whichever field has the focus; the key is sent to txtNombre although other
        // controls were edited.
        key(control<QLineEdit>(w, QStringLiteral("txtNombre")), Qt::Key_F6);
    }
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    // The full set is written, including files whose settings were not touched here.
    EXPECT_EQ(ficheros(f), kFicherosSerieA);
    const auto l = platform::readLines(f.file(QStringLiteral("ConfImpTicketA.ini")));
    // The checks below dereference the result, so an unreadable file has to end the test here.
    ASSERT_TRUE(l);
    // With txtDatos emptied, index 1 holds 0. The message kept its one line, so index 11 holds 1
    // and index 12 its text behind a "^".
    EXPECT_EQ(l->at(1), QStringLiteral("0"));
    EXPECT_EQ(l->at(7), QStringLiteral("SUMA: "));
    EXPECT_EQ(l->at(11), QStringLiteral("1"));
    EXPECT_EQ(l->at(12), QStringLiteral("^GRACIAS"));
    EXPECT_EQ(l->size(), 23);
    // Compared as raw bytes, so the blanks around the number count.
    EXPECT_EQ(readFile(f.file(QStringLiteral("ConfConcA.ini"))), QByteArray(" 2 \r\n"));
}

TEST(frmConfTicket, EscWritesNothingAndTheFontButtonsKeepTheirElements)
{
    PosFolders f;
    QPointer<frmConfTicket> w = new frmConfTicket(QStringLiteral("A"));
    // Taken after construction, which may already have created files; Escape must add none to
    // them.
    const QStringList antes = ficheros(f);
    control<QLineEdit>(w, QStringLiteral("txtResTotal"))->setText(QStringLiteral("SUMA: "));
    key(control<QLineEdit>(w, QStringLiteral("txtNombre")), Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(ficheros(f), antes);
    // F6 does write this file, so its absence beforehand means that an unwanted save would show up
    // in the comparison above.
    EXPECT_FALSE(antes.contains(QStringLiteral("Fuentes_TicketA.ini")));

    // Pairs each font button with its element number. The numbers do not follow the button names
    // and jump from 6 to 9, so a reordered or shifted entry would change the font of the wrong
    // element.
    const std::vector<std::pair<const char*, int>> tabla = {
        {"Command2", 1}, {"Command3", 2}, {"Command4", 3}, {"Command5", 4}, {"Command6", 5}, {"Command8", 6},
        {"Command11", 9}, {"Command12", 10}, {"Command13", 11}, {"Command14", 12}, {"Command15", 13}};
    EXPECT_EQ(frmConfTicket::Botones_Fuente(), tabla);
}

TEST(frmConfTicket, PrinterDialogEditsTheWindowsCopyOnly)
{
    PosFolders f;
    QPointer<frmConfTicket> w = new frmConfTicket(QStringLiteral("A"));
    // Clears the shared settings so that the later comparison with a default value reveals any
    // write to them by the dialog.
    ConfTicket::Variables = {};
    // Armed before the click, because the dialog is modal and the click does not return until it
    // closes.
    ModalAction accion([](QWidget* d) {
        auto* puerto = control<QComboBox>(d, QStringLiteral("cmbPuertoCajon"));
        puerto->setCurrentIndex(puerto->findText(QStringLiteral("COM1 (Serie 1)")));
        control<QLineEdit>(d, QStringLiteral("txtCarVisor"))->setText(QStringLiteral("16"));
        click(control(d, QStringLiteral("cmdOk")));
    });
    click(control(w, QStringLiteral("Command1")));
    EXPECT_TRUE(accion.ran());
    EXPECT_EQ(w->Configuracion().Impresora.Puerto_Cajon, QStringLiteral("COM1 (Serie 1)"));
    // Display name and character count travel in one string joined by "^": "Sin Visor" and 16.
    EXPECT_EQ(w->Configuracion().Impresora.Visor, QStringLiteral("Sin Visor^16"));
    // The dialog's changes must stay in the window's copy until the window itself is saved.
    EXPECT_EQ(ConfTicket::Variables, ConfTicket::Variables_Impresora {});
    // A ticket printed meanwhile does not change what the window saves.
    ConfTicket::Imprime_Hora(QStringLiteral("A"));
    {
        platform::MessageScript script;
        click(control(w, QStringLiteral("cmdOk")));
    }
    flushDeletes();
    // The saved label "COM1 (Serie 1)" is cut to the bare port name, and the 16 after the "^"
    // comes back as a number.
    EXPECT_EQ(ConfTicket::Devuelve_Puerto_Cajon(QStringLiteral("A")), QStringLiteral("COM1"));
    EXPECT_EQ(ConfTicket::Caracteres_Visor(QStringLiteral("A")), 16);
}

TEST(frmConfImpTicket, LoadsAndGivesBackTheSameValues)
{
    PosFolders f;
    ConfTicket::Variables_Impresora v;
    v.Opcion = 2;
    v.Impresora = QStringLiteral("COM2 (Serie 2)");
    v.Caracteres = 40;
    v.Margen = 2;
    v.Inicio = ConfTicket::Inicio_Defecto;
    v.Corte = QStringLiteral("chr(27) + chr(109); (Impresora estándar)");
    v.Apertura = QStringLiteral("chr(99); (propia)");
    // Left empty to exercise the defaults: the dialog shows Sin_Visor with 20 characters.
    v.Visor = QString();
    v.Puerto_Cajon = ConfTicket::Cajon_En_Impresora;
    v.Lineas_Finales = 3;
    v.Impresora_Grafica = 1;
    // The dialog writes to this copy, while v stays untouched as the expected value.
    ConfTicket::Variables_Impresora copia = v;
    frmConfImpTicket d(copia);
    EXPECT_TRUE(control<QRadioButton>(&d, QStringLiteral("Option2"))->isChecked());
    EXPECT_EQ(control<QComboBox>(&d, QStringLiteral("cmbPuerto"))->currentText(), QStringLiteral("COM2 (Serie 2)"));
    EXPECT_EQ(control<QComboBox>(&d, QStringLiteral("cmbVisor"))->currentText(), ConfTicket::Sin_Visor);
    EXPECT_EQ(control<QLineEdit>(&d, QStringLiteral("txtCarVisor"))->text(), QStringLiteral("20"));
    EXPECT_EQ(control<QComboBox>(&d, QStringLiteral("cmbApertura"))->currentText(), v.Apertura);
    EXPECT_EQ(control<QComboBox>(&d, QStringLiteral("cmbVisor"))->count(), 7);
    click(control(&d, QStringLiteral("cmdOk")));
    // The one field that differs afterwards: the empty display setting comes back with its
    // defaults spelled out.
    v.Visor = QStringLiteral("Sin Visor^20");
    EXPECT_EQ(copia, v);
}

TEST(frmConfImpTicket, RefusesAnInvalidCharacterCount)
{
    PosFolders f;
    // Zero, empty, non-numeric and negative counts must all be refused with the same message.
    for (const char* texto : {"0", "", "abc", "-3"}) {
        ConfTicket::Variables_Impresora v;
        v.Caracteres = 30;
        const ConfTicket::Variables_Impresora antes = v;
        frmConfImpTicket d(v);
        // Shown explicitly so that isVisible can later prove that the refusal kept the dialog
        // open.
        d.show();
        control<QLineEdit>(&d, QStringLiteral("txtCaracteres"))->setText(QString::fromLatin1(texto));
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        key(control<QLineEdit>(&d, QStringLiteral("txtMargen")), Qt::Key_F6);
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("Número de Caracteres no Válido")}) << texto;
        EXPECT_TRUE(d.isVisible()) << texto;
        // A refused dialog must not have stored any field, not even the valid ones.
        EXPECT_EQ(v, antes) << texto;
    }
}

} // namespace
