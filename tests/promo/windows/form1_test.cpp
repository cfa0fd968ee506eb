/*
 * Checks a fixed-size window whose labels partly act as links: its layout, the pages its links
 * open, the message shown when a page cannot be opened, its place on the screen and its closing
 * button. Each test creates the temporary program folder before the form. In the link tests a
 * recorder stands in for the document opener, so a click ends as an address in a list and the test
 * decides whether the opening succeeds. The opener is shared by the whole process, which is why
 * the recorder puts it back when it goes out of scope.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "foundation/fabricante.h"
#include "foundation/windows/formularios.h"
#include "promo/windows/Form1.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>

using testing_support::click;
using testing_support::TempProgramFolder;

namespace {

// Records what is opened; `takes` tells whether a browser took it.
class OpenRecorder {
public:
    // `takes` is captured by value because the parameter ends with the constructor. `this` is
    // captured too, so the recorder must stay at its address for as long as the opener is
    // installed.
    explicit OpenRecorder(bool takes = true)
    {
        // The address is noted before the answer is given, so refused openings are listed as well.
        platform::setDocumentOpener([this, takes](const QUrl& url) {
            opened << url.toString();
            return takes;
        });
    }
    // An empty function replaces the lambda, which would otherwise keep pointing at a destroyed
    // recorder in the next test.
    ~OpenRecorder() { platform::setDocumentOpener({}); }
    QStringList opened;
};

} // namespace

TEST(Form1, ControlsAsLaidOut)
{
    TempProgramFolder folder;
    Form1 form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Software de gestión"));
    EXPECT_EQ(form.size(), QSize(497, 404));  // 7455 x 6060 twips
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(255, 255, 255));

    const QColor white(255, 255, 255), lightBlue(192, 192, 255), blue(0, 0, 255), yellow(255, 255, 128);
    // One row per label. Rectangles may overlap: Label2 (x 160 to 376, y 240 to 256) lies wholly
    // inside Label4 (x 24 to 440, y 208 to 264), so a change to either one can cover the link.
    const struct {
        const char* name;
        QRect place;  // pixels: twips / 15
        const char* text;
        bool bold;
        bool underline;
        bool centred;
        QColor back;
        QColor ink;
    } labels[] = {
        {"Label1", {8, 112, 481, 25}, "Software de gestión para su negocio:", true, false, true, lightBlue, Qt::black},
        {"Label3", {24, 144, 457, 17}, "- El software completo más sencillo de utilizar.", false, false, false, white, Qt::black},
        {"Label5", {24, 176, 457, 17}, "- Mantenimiento con asistencia remota y contacto telefónico.", false, false, false, white, Qt::black},
        {"Label4", {24, 208, 417, 57},
         "- Control de su negocio a través de internet. Avisos por e-mail. Traspasos entre tiendas y almacenes. "
         "Conexión entre tiendas y central.",
         false, false, false, white, Qt::black},
        {"Label2", {160, 240, 217, 17}, "Pulse aquí para más información.", false, true, false, white, blue},
        {"Label7", {24, 264, 457, 17}, "- Programación a medida.", false, false, false, white, Qt::black},
        {"Label6", {24, 296, 457, 17}, "Desarrollando software de gestión desde 1998.", true, false, false, white, Qt::black},
        {"Label8", {8, 320, 481, 33}, "Pulse aquí, para obtener todo ésto a un precio inmejorable.", true, true, true, yellow, blue},
    };
    for (const auto& l : labels) {
        // The checks below share their source lines between rows, so a failure needs the label's
        // name to be traced.
        SCOPED_TRACE(l.name);
        auto* label = form.findChild<QLabel*>(QString::fromLatin1(l.name));
        // Stops the test here, as the next checks go through the pointer.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), l.place);
        // The texts hold accented letters and are read as UTF-8, while the object names are plain
        // ASCII.
        EXPECT_EQ(label->text(), QString::fromUtf8(l.text));
        EXPECT_EQ(label->font().family(), QStringLiteral("Verdana"));
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 9.75);
        EXPECT_EQ(label->font().bold(), l.bold);
        EXPECT_EQ(label->font().underline(), l.underline);
        // Only the horizontal centring bit is compared; the vertical alignment is left open.
        EXPECT_EQ(bool(label->alignment() & Qt::AlignHCenter), l.centred);
        // A child label paints its Window colour only with this set, so without it the background
        // check below would pass on a colour nobody sees.
        EXPECT_TRUE(label->autoFillBackground());
        EXPECT_EQ(label->palette().color(QPalette::Window), l.back);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), l.ink);
    }
    EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("Label4"))->wordWrap());
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label8"))->frameShape(), QFrame::Box);

    auto* picture = form.findChild<QLabel*>(QStringLiteral("Picture1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), QRect(136, 8, 225, 97));
    // A label without its image would still have the right geometry, so the pixmap is checked by
    // itself.
    EXPECT_FALSE(picture->pixmap().isNull());

    auto* ok = form.findChild<QPushButton*>(QStringLiteral("CmdOk"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->geometry(), QRect(200, 360, 105, 33));
    EXPECT_EQ(ok->text(), QStringLiteral("Ok"));
    EXPECT_FALSE(ok->icon().isNull());
}

TEST(Form1, LinksOpenTheMakersPages)
{
    TempProgramFolder folder;
    OpenRecorder recorder;
    Form1 form;
    form.show();

    click(form.findChild<QLabel*>(QStringLiteral("Label2")));
    click(form.findChild<QLabel*>(QStringLiteral("Label8")));  // no product here: the home page
    // The later name in the product list is written first, so the expected page shows that list
    // order decides and not the order of creation.
    testing_support::writeFile(folder.file(QStringLiteral("VendaroM")));
    testing_support::writeFile(folder.file(QStringLiteral("Vendaro")));
    // The same form is clicked again after the files appear, so the folder must be searched at
    // each click and not once at construction.
    click(form.findChild<QLabel*>(QStringLiteral("Label8")));
    // Other labels are no links.
    click(form.findChild<QLabel*>(QStringLiteral("Label4")));

    // The whole list is compared, so order counts and a fourth entry from the plain label would
    // fail.
    EXPECT_EQ(recorder.opened, QStringList({
                                   QStringLiteral("https://www.example.com/redirecciones/conexion_remota.html"),
                                   QStringLiteral("https://www.example.com/index.html"),
                                   QStringLiteral("https://www.example.com/redirecciones/comprar_Vendaro.html"),
                               }));
}

// A link no browser takes says so on screen, naming the page; the window stays.
TEST(Form1, ALinkThatCannotOpenSaysSo)
{
    // Stays empty through all the cases, which is why Label8 leads to the home page.
    TempProgramFolder folder;
    const struct {
        const char* link;
        bool browser;
        const char* page;
    } cases[] = {
        {"Label2", true, "https://www.example.com/redirecciones/conexion_remota.html"},
        {"Label2", false, "https://www.example.com/redirecciones/conexion_remota.html"},
        {"Label8", true, "https://www.example.com/index.html"},
        {"Label8", false, "https://www.example.com/index.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.link) + (c.browser ? " with a browser" : " without a browser"));
        // A new recorder per case starts with an empty list. It is declared before the form and so
        // outlives it.
        OpenRecorder recorder(c.browser);
        platform::MessageScript messages;
        // An answer is prepared only where a message is expected.
        if (!c.browser)
            messages.answer(platform::MsgResult::Ok);
        Form1 form;
        form.show();
        click(form.findChild<QLabel*>(QString::fromLatin1(c.link)));
        // The page is asked for once in both cases; a refusal must not lead to a second try.
        EXPECT_EQ(recorder.opened, QStringList {QString::fromLatin1(c.page)});
        const QStringList told = c.browser ? QStringList()
                                           : QStringList {QStringLiteral("No se ha podido abrir la página %1. Compruebe que hay "
                                                                         "un navegador de internet instalado.")
                                                              .arg(QString::fromLatin1(c.page))};
        // With a browser the expected list is empty, so any message at all fails the case.
        EXPECT_EQ(messages.texts(), told);
        EXPECT_TRUE(form.isVisible());
    }
}

TEST(Form1, PlacedOnItsScreenAndClosedByOk)
{
    TempProgramFolder folder;
    Form1 form;
    // Loading places it on its own screen.
    const QRect screen = form.screen()->geometry();
    // The form has not been shown yet, so the position comes from its construction. The screen's
    // corner is added because positions count from the whole desktop. The formula assumes a screen
    // no smaller than the window.
    EXPECT_EQ(form.pos(), screen.topLeft() + QPoint((screen.width() - 497) / 2, (screen.height() - 404) / 3));
    // A small screen: top and left at its edge.
    Basico::Centra_En_Pantalla_Alto(&form, QRect(0, 0, 400, 300));
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    // A second screen to the right of the first.
    Basico::Centra_En_Pantalla_Alto(&form, QRect(1024, 0, 1024, 768));
    // Across, (1024 - 497) / 2 = 263, added to the screen's left edge at 1024; down, (768 - 404) /
    // 3 = 121, both with the fraction dropped.
    EXPECT_EQ(form.pos(), QPoint(1024 + 263, 121));

    form.show();
    // Without this, the last check would also pass for a window that had never appeared.
    ASSERT_TRUE(form.isVisible());
    form.findChild<QPushButton*>(QStringLiteral("CmdOk"))->click();
    EXPECT_FALSE(form.isVisible());
}
