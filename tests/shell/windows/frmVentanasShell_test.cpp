/*
 * Drives the shell's small windows with simulated keys and clicks, then checks their texts and
 * what they leave in the data folder; the last tests cover the desktop set-up: translations,
 * program icon and cached pictures. For the modal boxes a ModalAction is set up before Entrar,
 * because that call comes back after the box has closed, and whatever the test needs from the box
 * is copied out inside the action. The tips and notes windows stay open after Entrar, so their
 * tests press the controls directly and call flushDeletes once a window has closed. Translators
 * installed on qApp outlive a test and are taken out by hand.
 */
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QTranslator>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "foundation/fabricante.h"
#include "platform/messages.h"
#include "principal_fixture.h"
#include "shell/windows/escritorio.h"
#include "shell/windows/frmAcercaDe.h"
#include "shell/windows/frmCon.h"
#include "shell/Libreta.h"
#include "shell/windows/frmLibreta.h"
#include "shell/windows/frmLicencia.h"

using namespace testing_support;
using platform::MessageScript;

namespace {

// The key pressed and released on the control that has the focus (the window when none).
void teclaVentanaShell(QWidget* ventana, int tecla)
{
    // focusWidget() is null until some child has taken the focus, so a window must handle these
    // keys itself as well as through its controls.
    QWidget* destino = ventana->focusWidget() ? ventana->focusWidget() : ventana;
    // Return carries the text "\r", as a real key press does. The others, the keypad Enter
    // included, travel with empty text, so a window has to know them by their key code.
    key(destino, tecla, tecla == Qt::Key_Return ? QStringLiteral("\r") : QString());
}

} // namespace

TEST(frmAcercaDe, EnterF6EscapeAndThePictureCloseIt)
{
    TempDataFolder folder;
    const struct {
        const char* nombre;
        std::function<void(QWidget*)> cierra;
    } casos[] = {
        {"Enter", [](QWidget* w) { teclaVentanaShell(w, Qt::Key_Return); }},
        {"Intro del teclado numérico", [](QWidget* w) { teclaVentanaShell(w, Qt::Key_Enter); }},
        {"F6", [](QWidget* w) { teclaVentanaShell(w, Qt::Key_F6); }},
        {"cmdOk", [](QWidget* w) { click(control(w, QStringLiteral("cmdOk"))); }},
        {"Esc", [](QWidget* w) { teclaVentanaShell(w, Qt::Key_Escape); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString titulo;
        // Set up before Entrar, which blocks while the box is open. The title is copied before
        // c.cierra, since the widget may be gone afterwards.
        ModalAction modal([&](QWidget* w) {
            titulo = w->windowTitle();
            c.cierra(w);
        });
        frmAcercaDe::Entrar();
        // Tells a box that never opened apart from one that opened with another title.
        EXPECT_TRUE(modal.ran());
        EXPECT_EQ(titulo, QStringLiteral("Acerca de"));
    }
}

TEST(frmAcercaDe, TheLinkOpensTheMakersPageAndTheBoxStays)
{
    TempDataFolder folder;
    // Records what the window asks the system to open, so the address can be compared after the
    // box has closed.
    shell_testing::Lanzamientos lanzados;
    QStringList textos;
    bool abierta = false;
    ModalAction modal([&](QWidget* w) {
        // This order fixes the indices checked at the end: Label1 is textos[0], Label6 is
        // textos[3] and Label7 is textos[5].
        for (const char* nombre : {"Label1", "Label4", "Label3", "Label6", "Label2", "Label7"})
            textos << control<QLabel>(w, QString::fromLatin1(nombre))->text();
        // A hand over the link only.
        EXPECT_EQ(control(w, QStringLiteral("Label7"))->cursor().shape(), Qt::PointingHandCursor);
        for (const char* otro : {"Label1", "Label3", "Label4", "Label6", "cmdOk", "Picture1"})
            EXPECT_EQ(control(w, QString::fromLatin1(otro))->cursor().shape(), Qt::ArrowCursor) << otro;
        click(control(w, QStringLiteral("Label7")));
        // Read between the two clicks: after cmdOk the box is closed whatever the link did, so a
        // later reading would prove nothing.
        abierta = w->isVisible();
        click(control(w, QStringLiteral("cmdOk")));
    });
    frmAcercaDe::Entrar();
    EXPECT_TRUE(abierta);
    // An ASSERT, because the next line reads element 0 and an empty list would be read out of
    // range.
    ASSERT_EQ(lanzados.documentos.size(), 1);
    EXPECT_EQ(lanzados.documentos[0], QUrl(Basico::Direccion_Web()));
    ASSERT_EQ(textos.size(), 6);
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("Vendaro")));
    EXPECT_TRUE(textos[3].startsWith(QStringLiteral("Tfno.: ")));
    EXPECT_EQ(textos[5], Basico::Direccion_Web());
}

// Without a browser the link says so, naming the page; the box stays.
TEST(frmAcercaDe, ALinkNoBrowserOpensSaysSo)
{
    TempDataFolder folder;
    // Built with false, the recorder still notes the request (one document is expected below), but
    // the window is told that the opening failed.
    shell_testing::Lanzamientos lanzados(false);
    platform::MessageScript mensajes;
    // The answer has to be queued before the click, as the message appears while the link's click
    // is still being handled.
    mensajes.answer(platform::MsgResult::Ok);
    bool abierta = false;
    ModalAction modal([&](QWidget* w) {
        click(control(w, QStringLiteral("Label7")));
        abierta = w->isVisible();
        click(control(w, QStringLiteral("cmdOk")));
    });
    frmAcercaDe::Entrar();
    EXPECT_TRUE(abierta);
    EXPECT_EQ(lanzados.documentos.size(), 1);
    EXPECT_EQ(mensajes.texts(), QStringList {QStringLiteral("No se ha podido abrir la página %1. Compruebe que hay un "
                                                            "navegador de internet instalado.")
                                                 .arg(Basico::Direccion_Web())});
}

TEST(frmLicencia, ShowsTheAgreementAndClosesByItsKeysAndButtons)
{
    const struct {
        const char* nombre;
        std::function<void(QWidget*)> cierra;
    } casos[] = {
        {"F6", [](QWidget* w) { teclaVentanaShell(w, Qt::Key_F6); }},
        {"Enter", [](QWidget* w) { teclaVentanaShell(w, Qt::Key_Return); }},
        {"Esc", [](QWidget* w) { teclaVentanaShell(w, Qt::Key_Escape); }},
        {"cmdOk", [](QWidget* w) { click(control(w, QStringLiteral("cmdOk"))); }},
        {"Command7", [](QWidget* w) { click(control(w, QStringLiteral("Command7"))); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Created inside the loop, so each way of closing starts from a new folder with its own
        // copy of the agreement.
        TempDataFolder folder;
        // The comma matters: the window lists the file field by field, each after a line break.
        // "Primera, segunda" therefore becomes two lines without the comma or the space after it,
        // and the text begins with an empty line.
        writeFile(folder.file(QStringLiteral("Licencia.txt")), "Condiciones de uso\r\nPrimera, segunda\r\n");
        QString texto;
        Qt::WindowFlags banderas;
        ModalAction modal([&](QWidget* w) {
            texto = control<QPlainTextEdit>(w, QStringLiteral("Text1"))->toPlainText();
            // Copied while the window exists; the flags show that the title bar offers no close
            // button, which leaves the keys and buttons of the table.
            banderas = w->windowFlags();
            c.cierra(w);
        });
        frmLicencia::Entrar();
        EXPECT_TRUE(modal.ran());
        EXPECT_EQ(texto, QStringLiteral("\nCondiciones de uso\nPrimera\nsegunda"));
        EXPECT_FALSE(banderas.testFlag(Qt::WindowCloseButtonHint));
    }
}

TEST(frmLicencia, WithoutTheFileItOpensEmpty)
{
    TempDataFolder folder;
    testing_support::TempProgramFolder programa;   // nor one shipped with the programs
    // Starts as a text the window would not show, so an empty result proves that the box was
    // really read.
    QString texto = QStringLiteral("?");
    ModalAction modal([&](QWidget* w) {
        texto = control<QPlainTextEdit>(w, QStringLiteral("Text1"))->toPlainText();
        click(control(w, QStringLiteral("cmdOk")));
    });
    frmLicencia::Entrar();
    EXPECT_EQ(texto, QString());
}

namespace {

// "consejos.txt" with n tips "Título i", "Texto i".
void escribeConsejosPrueba(const TempDataFolder& folder, int n)
{
    // The file is Latin-1 with CRLF line ends. The comma inside the quoted text checks that the
    // reader splits at the quotes and not at every comma.
    QByteArray contenido;
    for (int i = 1; i <= n; ++i)
        contenido += QStringLiteral("\"Título %1\",\"Texto %1, con coma\"\r\n").arg(i).toLatin1();
    writeFile(folder.file(QStringLiteral("consejos.txt")), contenido);
}

QString tituloConsejoPrueba(QWidget* w)
{
    return control<QLabel>(w, QStringLiteral("Label1"))->text();
}

} // namespace

// The settings file holds three lines: "1" or "0" for the box (ticked is "0"), the number of the
// tip to show, and how many tips there are. Accept stores the number after the one on screen.
TEST(frmCon, NextStepsThroughTheTipsAndAcceptRemembersTheNextOne)
{
    TempDataFolder folder;
    escribeConsejosPrueba(folder, 12);
    writeFile(folder.file(QStringLiteral("confcon.txt")), "1\r\n 1 \r\n 12 \r\n");
    frmCon* ventana = frmCon::Entrar();
    ASSERT_TRUE(ventana);
    EXPECT_EQ(tituloConsejoPrueba(ventana), QString::fromLatin1("T\xEDtulo 1"));
    EXPECT_EQ(control<QLabel>(ventana, QStringLiteral("Label2"))->text(), QStringLiteral("Texto 1, con coma"));
    EXPECT_FALSE(control<QCheckBox>(ventana, QStringLiteral("Check1"))->isChecked());
    QStringList vistos;
    for (int i = 0; i < 12; ++i) {
        // Twelve presses from tip 1 pass through 2 to 12 and then wrap to 1, since the count in
        // the settings is 12.
        click(control(ventana, QStringLiteral("Label3")));
        // "Título " is seven characters, so mid(7) leaves the number alone: "Título 10" gives
        // "10".
        vistos << tituloConsejoPrueba(ventana).mid(7);
    }
    EXPECT_EQ(vistos, QStringList({"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "1"}));
    // The round above ended on tip 1, so four more presses reach tip 5 and Accept must store 6.
    for (int i = 0; i < 4; ++i)
        click(control(ventana, QStringLiteral("Label3")));
    EXPECT_EQ(tituloConsejoPrueba(ventana), QString::fromLatin1("T\xEDtulo 5"));
    click(control(ventana, QStringLiteral("Label4")));
    // Runs the pending deletion of the closed window, so ventana must not be used again until the
    // next Entrar assigns it.
    flushDeletes();
    EXPECT_EQ(readFile(folder.file(QStringLiteral("confcon.txt"))), QByteArray("1\r\n 6 \r\n 12 \r\n"));

    // The next opening shows tip 6; ticking the box stores "0".
    ventana = frmCon::Entrar();
    EXPECT_EQ(tituloConsejoPrueba(ventana), QString::fromLatin1("T\xEDtulo 6"));
    control<QCheckBox>(ventana, QStringLiteral("Check1"))->setChecked(true);
    click(control(ventana, QStringLiteral("Label4")));
    flushDeletes();
    EXPECT_EQ(readFile(folder.file(QStringLiteral("confcon.txt"))), QByteArray("0\r\n 7 \r\n 12 \r\n"));
}

// The count is what the settings say: a tips file shorter than it shows empty labels.
TEST(frmCon, MissingFilesGiveAnEmptyWindowThatStillWorks)
{
    TempDataFolder folder;
    // The settings claim three tips and the file below has two. Opening at 2 and pressing next
    // gives tip 3, which has no text; one more press wraps to 1.
    writeFile(folder.file(QStringLiteral("confcon.txt")), "1\r\n 2 \r\n 3 \r\n");
    escribeConsejosPrueba(folder, 2);
    frmCon* ventana = frmCon::Entrar();
    EXPECT_EQ(tituloConsejoPrueba(ventana), QString::fromLatin1("T\xEDtulo 2"));
    click(control(ventana, QStringLiteral("Label3")));
    EXPECT_EQ(tituloConsejoPrueba(ventana), QString());
    click(control(ventana, QStringLiteral("Label3")));
    EXPECT_EQ(tituloConsejoPrueba(ventana), QString::fromLatin1("T\xEDtulo 1"));
    click(control(ventana, QStringLiteral("Label4")));
    flushDeletes();

    // With neither file the window must still open, with no text and the box ticked, and the
    // button must not fail on the missing list. Accept then creates the settings file again.
    QFile::remove(folder.file(QStringLiteral("consejos.txt")));
    QFile::remove(folder.file(QStringLiteral("confcon.txt")));
    ventana = frmCon::Entrar();
    EXPECT_EQ(control<QLabel>(ventana, QStringLiteral("Label2"))->text(), QString());
    EXPECT_TRUE(control<QCheckBox>(ventana, QStringLiteral("Check1"))->isChecked());
    click(control(ventana, QStringLiteral("Label3")));
    click(control(ventana, QStringLiteral("Label4")));
    flushDeletes();
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("confcon.txt"))));
}

TEST(frmLibreta, NotesSurviveARestartExactlyAndEscapeKeepsTheFile)
{
    TempDataFolder folder;
    // Quotes, commas, an empty line and leading spaces are what a quoted, comma-separated text
    // file could lose or split, so the text must come back exactly.
    const QString notas = QStringLiteral("Llamar a \"Distribuciones\", mañana\n\n  pedir 3, 4 y 5 cajas \"grandes\"");
    frmLibreta* ventana = frmLibreta::Entrar();
    auto* texto = control<QPlainTextEdit>(ventana, QStringLiteral("Text1"));
    EXPECT_EQ(texto->toPlainText(), QString());
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Anotaciones"));
    texto->setPlainText(notas);
    teclaVentanaShell(ventana, Qt::Key_F6);
    flushDeletes();
    // The raw bytes are kept as the reference: both ways of leaving without saving, Esc and
    // Command2, must leave the file identical to them.
    const QByteArray guardado = readFile(folder.file(QStringLiteral("libreta.txt")));
    EXPECT_FALSE(guardado.isEmpty());

    // A new window, as at the next start, reads the same text; Esc after editing saves nothing.
    ventana = frmLibreta::Entrar();
    texto = control<QPlainTextEdit>(ventana, QStringLiteral("Text1"));
    EXPECT_EQ(texto->toPlainText(), notas);
    texto->setPlainText(QStringLiteral("otra cosa"));
    teclaVentanaShell(ventana, Qt::Key_Escape);
    flushDeletes();
    EXPECT_EQ(readFile(folder.file(QStringLiteral("libreta.txt"))), guardado);

    ventana = frmLibreta::Entrar();
    texto = control<QPlainTextEdit>(ventana, QStringLiteral("Text1"));
    EXPECT_EQ(texto->toPlainText(), notas);
    texto->setPlainText(QStringLiteral("otra cosa"));
    click(control(ventana, QStringLiteral("Command2")));
    flushDeletes();
    EXPECT_EQ(readFile(folder.file(QStringLiteral("libreta.txt"))), guardado);
}

// A save that fails is told, and the edits stay on screen.
TEST(frmLibreta, AFailedSaveKeepsTheWindowAndItsText)
{
    TempDataFolder folder;
    // A folder with the name of the notes file makes the write fail without touching any
    // permissions.
    QDir(folder.path()).mkdir(QStringLiteral("libreta.txt"));
    MessageScript script;
    // Two answers are queued in the order they are used: the warning on opening, then the failed
    // save.
    script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
    // Opening names the folder as a damaged file; it is not read.
    QPointer<frmLibreta> ventana = frmLibreta::Entrar();
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].contains(QStringLiteral("libreta.txt es una carpeta, no un fichero")))
        << script.texts()[0].toStdString();
    control<QPlainTextEdit>(ventana, QStringLiteral("Text1"))->setPlainText(QStringLiteral("no se pierde"));
    click(control(ventana, QStringLiteral("Command1")));
    flushDeletes();
    // ventana is a QPointer, so it turns null if the save wrongly closed the window and
    // flushDeletes destroyed it. The checks below need it alive.
    ASSERT_TRUE(ventana);
    EXPECT_TRUE(ventana->isVisible());
    // value(1) gives an empty string when no second message came, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(script.texts().value(1), QStringLiteral("No se pudieron guardar las anotaciones en libreta.txt."));
    EXPECT_EQ(control<QPlainTextEdit>(ventana, QStringLiteral("Text1"))->toPlainText(), QStringLiteral("no se pierde"));
    // The window is still open by design of this test, so it is destroyed here before the folder
    // and the script go.
    delete ventana;
}

// A note of one long line opens in pieces the box wraps (none longer than the pieces), and is
// saved back as it was; an Enter typed inside a piece breaks the line there alone.
TEST(frmLibreta, ALongLineOpensInPiecesAndSavesAsItWas)
{
    TempDataFolder folder;
    // Exactly one full piece, kLargoVista letters long, so whatever follows it on the same line
    // has to start a second piece.
    const QString mil = QString(Libreta::kLargoVista, u'a');
    const struct {
        const char* caso;
        QString notas;
        // A position in the document shown, where each break between pieces counts as one
        // character. In the last case kLargoVista + 1 + 2 passes the first piece, its break and
        // two letters, so "bbb" is saved as "bb\nb".
        int intro;          // the place where Enter is typed (-1: none)
        QString guardadas;  // what the save writes
    } casos[] = {
        {"una línea de 2 MB", QString(2 << 20, u'x'), -1, QString(2 << 20, u'x')},
        {"líneas cortas y una larga", QStringLiteral("uno\n") + mil + mil + QStringLiteral("b\ndos"), -1,
         QStringLiteral("uno\n") + mil + mil + QStringLiteral("b\ndos")},
        {"Intro dentro del primer trozo", mil + QStringLiteral("bbb") + mil, 500,
         mil.left(500) + u'\n' + mil.mid(500) + QStringLiteral("bbb") + mil},
        {"Intro dentro del segundo trozo", mil + QStringLiteral("bbb") + mil, Libreta::kLargoVista + 1 + 2,
         mil + QStringLiteral("bb\nb") + mil},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Stored through Libreta and not the window, so the line reaches the file whole before the
        // window cuts it for display.
        ASSERT_TRUE(Libreta::Graba_Notas(c.notas));
        frmLibreta* ventana = frmLibreta::Entrar();
        auto* texto = control<QPlainTextEdit>(ventana, QStringLiteral("Text1"));
        EXPECT_EQ(texto->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        int mayor = 0;
        // QTextBlock::length() counts the paragraph separator too, hence the minus one; a full
        // piece measures kLargoVista + 1.
        for (QTextBlock b = texto->document()->firstBlock(); b.isValid(); b = b.next())
            mayor = std::max(mayor, int(b.length()) - 1);
        EXPECT_LE(mayor, Libreta::kLargoVista);
        // The break typed here must be saved, while the breaks put in for display must not; the
        // window has to tell them apart.
        if (c.intro >= 0) {
            QTextCursor cursor(texto->document());
            cursor.setPosition(c.intro);
            texto->setTextCursor(cursor);
            key(texto, Qt::Key_Return, QStringLiteral("\r"));
        }
        click(control(ventana, QStringLiteral("Command1")));
        flushDeletes();
        // Compared as a bool, so a mismatch does not print strings of two million characters.
        EXPECT_TRUE(Libreta::Lee_Notas() == c.guardadas);
    }
}

// Qt's own texts speak Spanish, and every window carries the program's icon.
TEST(Escritorio, SpanishTranslationsAndTheProgramsIcon)
{
    // The icon belongs to the whole application, so it is kept here and put back before the test
    // ends.
    const QIcon anterior = QApplication::windowIcon();
    ASSERT_TRUE(Principal::Prepara_Escritorio(*qApp));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    ASSERT_FALSE(Principal::Icono_Vendaro().pixmap(32, 32).isNull());   // the picture is built in
    // QIcon and QPixmap offer no comparison of content, so both are drawn at one size and compared
    // as images.
    EXPECT_EQ(QApplication::windowIcon().pixmap(32, 32).toImage(), Principal::Icono_Vendaro().pixmap(32, 32).toImage());
    // The translators are found as children of qApp. findChildren returns its own list, so
    // deleting them does not upset the loop.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    QApplication::setWindowIcon(anterior);
    // Proves the clean-up: with the translators gone, Qt's own English text is back for later
    // tests.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// A second after the start comes to rest, or a window closes, the style's cached pictures are
// dropped (and what was freed given back).
TEST(Escritorio, CachedPicturesGoAtRest)
{
    ASSERT_TRUE(Principal::Prepara_Escritorio(*qApp));
    // Waits inside an event loop, because a plain sleep would keep the timers under test from
    // firing.
    const auto espera = [](int ms) {
        QEventLoop bucle;
        QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
        bucle.exec();
    };
    // Once this returns, the cache holds the picture and the caller has just its key, so finding
    // it later depends on the cache alone.
    const auto guarda = [] {
        QPixmap dibujo(40, 40);
        dibujo.fill(Qt::red);
        return QPixmapCache::insert(dibujo);
    };
    const auto sigue = [](const QPixmapCache::Key& clave) {
        QPixmap leido;
        return QPixmapCache::find(clave, &leido);
    };

    QPixmapCache::Key clave = guarda();
    Principal::Devuelve_Memoria_En_Reposo();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sigue(clave));   // not at once
    // The one-second delay plus a margin of 300 ms.
    espera(1300);
    EXPECT_FALSE(sigue(clave));

    clave = guarda();
    // Second trigger: a new picture is cached and closing any window must start the delay again.
    // The widget is deleted at once, so the clean-up cannot depend on it.
    auto* ventana = new QWidget;
    ventana->show();
    ventana->close();
    delete ventana;
    espera(1300);
    EXPECT_FALSE(sigue(clave));

    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// The icon keeps only the sizes shown; each picture is the one an icon of the file gives.
TEST(Escritorio, TheProgramsIconDrawsAsItsFile)
{
    const QIcon icono = Principal::Icono_Vendaro();
    // The reference: a plain QIcon on the same resource, against which every size and mode is
    // compared.
    const QIcon fichero(QStringLiteral(":/vendaro/vendaro.png"));
    EXPECT_FALSE(icono.isNull());
    EXPECT_EQ(icono.availableSizes(), fichero.availableSizes());
    EXPECT_EQ(icono.availableSizes(QIcon::Disabled), fichero.availableSizes(QIcon::Disabled));
    for (const QSize tamano : {QSize(16, 16), QSize(121, 57), QSize(64, 64), QSize(128, 128), QSize(256, 256),
                               QSize(300, 300)}) {
        for (const QIcon::Mode modo : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            SCOPED_TRACE(QStringLiteral("%1x%2 modo %3").arg(tamano.width()).arg(tamano.height()).arg(int(modo)).toStdString());
            EXPECT_EQ(icono.actualSize(tamano, modo), fichero.actualSize(tamano, modo));
            // The first call makes the picture and the second may return the kept one; both have
            // to match.
            for (int vez = 0; vez < 2; ++vez)   // made, then kept
                EXPECT_EQ(icono.pixmap(tamano, modo).toImage(), fichero.pixmap(tamano, modo).toImage());
            QImage dibujo(tamano, QImage::Format_ARGB32_Premultiplied);
            QImage esperado(tamano, QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined contents, so both start from the same white before the
            // icons are blended over it.
            dibujo.fill(Qt::white);
            esperado.fill(Qt::white);
            {
                // The inner block ends both painters before the images are compared.
                QPainter p(&dibujo);
                icono.paint(&p, QRect(QPoint(), tamano), Qt::AlignCenter, modo);
                QPainter q(&esperado);
                fichero.paint(&q, QRect(QPoint(), tamano), Qt::AlignCenter, modo);
            }
            EXPECT_EQ(dibujo, esperado);
        }
    }
}
