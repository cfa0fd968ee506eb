/*
 * Runs the main window against a temporary data folder and checks the picture behind its MDI area
 * and the hiding of its side bar. Commands go in through Ejecuta_Comando by menu name, or a
 * picture goes straight to frmLogo::Muestra. A window that opens modally is answered by a
 * ModalAction, which has to exist before the command runs. Results are read back from the area's
 * brush, from Fondo.ini and from pregs.ini.
 */
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "dialogs/windows/listas_ficheros.h"
#include "principal_fixture.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/colors.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/frmLogo.h"

using namespace shell_testing;
using testing_support::click;
using testing_support::control;
using testing_support::key;
using testing_support::ModalAction;

namespace {

const QColor kRojo(255, 0, 0);
const QColor kAzul(0, 0, 255);

// A data folder with a picture of 40 x 30 pixels: left half red, right half blue.
struct ConFondo : testing_support::TempDataFolder {
    ConFondo()
    {
        // BMP keeps pixels without loss, so the tests can compare colours exactly once the picture
        // has been saved and loaded again.
        QImage imagen(40, 30, QImage::Format_RGB32);
        imagen.fill(kAzul);
        // The painter is a temporary that ends with this statement, so the painting is finished
        // before the image is saved.
        QPainter(&imagen).fillRect(0, 0, 20, 30, kRojo);
        EXPECT_TRUE(imagen.save(file(QStringLiteral("fondo.bmp")), "BMP"));
    }
    QString imagen() const { return QDir::cleanPath(file(QStringLiteral("fondo.bmp"))); }
};

// A brush without a texture gives a null image, so the size checks in the tests also fail when no
// picture was set.
QImage fondo(const MDIPrinc& w)
{
    return w.mdiArea()->background().textureImage();
}

// The file chooser picks "fondo.bmp"; `antes` runs before it is accepted.
std::function<void(QWidget*)> eligeFondo(std::function<void()> antes = {})
{
    // `antes` is captured by value because the returned function runs after eligeFondo has ended.
    // The default is an empty function, and calling that would throw, hence the test before the
    // call.
    return [antes](QWidget* d) {
        EXPECT_TRUE(control<FileListBox>(d, QStringLiteral("File1"))->setFileName(QStringLiteral("fondo.bmp")));
        if (antes)
            antes();
        click(control(d, QStringLiteral("cmdOk")));
    };
}

QStringList pregs(const testing_support::TempDataFolder& folder)
{
    return platform::readLines(folder.file(QStringLiteral("pregs.ini"))).value_or(QStringList());
}

const QString kPreguntaBarra = QStringLiteral("¿ Desea ver la barra lateral de botones grandes ?");

} // namespace

TEST(FondoPantalla, ChosenPictureIsRecordedAndStretchedOverTheWholeArea)
{
    ConFondo folder;
    MDIPrinc w;
    w.show();
    ModalAction accion(eligeFondo());
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuPantalla")));
    // readLines gives an optional, so a missing Fondo.ini compares unequal instead of passing for
    // an empty list.
    EXPECT_EQ(platform::readLines(folder.file(QStringLiteral("Fondo.ini"))), QStringList{folder.imagen()});

    const QImage imagen = fondo(w);
    const QSize area = w.mdiArea()->viewport()->size();
    ASSERT_EQ(imagen.size(), area);
    // The picture is 4:3. In an area of 800 x 600 both products are 2400, and a scaling that kept
    // the proportion would look just like a stretch, so the corner checks would prove nothing.
    ASSERT_NE(area.width() * 3, area.height() * 4) << "an area of another proportion";
    const int x = area.width() - 1, y = area.height() - 1;
    EXPECT_EQ(imagen.pixel(0, 0), kRojo.rgb());
    EXPECT_EQ(imagen.pixel(0, y), kRojo.rgb());
    // The samples at a quarter and three quarters of the width keep away from the middle, where
    // scaling may blend red and blue. With a width of 801 they fall on columns 200 and 600.
    EXPECT_EQ(imagen.pixel(x / 4, y / 2), kRojo.rgb());
    EXPECT_EQ(imagen.pixel(x * 3 / 4, y / 2), kAzul.rgb());
    EXPECT_EQ(imagen.pixel(x, 0), kAzul.rgb());
    EXPECT_EQ(imagen.pixel(x, y), kAzul.rgb());

    // Nothing chosen: no background at the next start, the present one stays.
    ModalAction cancela([](QWidget* d) { key(d, Qt::Key_Escape); });
    w.Ejecuta_Comando(QStringLiteral("mnuPantalla"));
    EXPECT_FALSE(platform::fileExists(folder.file(QStringLiteral("Fondo.ini"))));
    EXPECT_EQ(fondo(w), imagen);
}

TEST(FondoPantalla, PictureGoneBeforeAcceptingIsRecordedButNotShown)
{
    ConFondo folder;
    MDIPrinc w;
    w.show();
    const QBrush antes = w.mdiArea()->background();
    // The file goes after it has been selected and before cmdOk is clicked, so the chooser still
    // accepts the name but there is nothing left to load.
    ModalAction accion(eligeFondo([&folder] { QFile::remove(folder.imagen()); }));
    w.Ejecuta_Comando(QStringLiteral("mnuPantalla"));
    EXPECT_EQ(platform::readLines(folder.file(QStringLiteral("Fondo.ini"))), QStringList{folder.imagen()});
    EXPECT_EQ(w.mdiArea()->background(), antes);
}

TEST(FondoPantalla, BareNamesAreReadFromTheDataFolderAndMissingPicturesGiveAPlainBackground)
{
    ConFondo folder;
    // With the current folder elsewhere, a bare name can only be found if it is looked up in the
    // data folder.
    testing_support::CurrentFolder otra(QDir::tempPath());
    const QColor plano = platform::vbColor(0x8000000F);
    // `esquina` is the expected top left colour. The picture on disk has a lower-case name, so the
    // upper-case row needs a lookup that ignores case.
    const struct {
        QString ruta;
        QColor esquina;
    } casos[] = {
        {QStringLiteral("fondo.bmp"), kRojo},
        {QStringLiteral("FONDO.BMP"), kRojo},
        {folder.imagen(), kRojo},
        {QStringLiteral("falta.bmp"), plano},
        {QString(), plano},
    };
    platform::MessageScript script;
    for (const auto& c : casos) {
        // A new window for each case keeps the background of the previous one from passing for the
        // result.
        MDIPrinc w;
        w.show();
        frmLogo::Muestra(w, c.ruta);
        const QImage imagen = fondo(w);
        EXPECT_EQ(imagen.size(), w.mdiArea()->viewport()->size()) << c.ruta.toStdString();
        EXPECT_EQ(imagen.pixel(0, 0), c.esquina.rgb()) << c.ruta.toStdString();
        // The right corner follows from the left one: red on the left means the picture was drawn
        // and the right is blue, while a plain background has one colour at both ends.
        EXPECT_EQ(imagen.pixel(imagen.width() - 1, 0), (c.esquina == kRojo ? kAzul : plano).rgb());
    }
    EXPECT_TRUE(script.shown().empty());
}

TEST(BarraLateral, ClosePictureHidesTheBarUntilTheMenuEntryAsksAgain)
{
    testing_support::TempDataFolder folder;
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    MDIPrinc w;
    QWidget* barra = w.control(QStringLiteral("Picture2"));
    {
        Perfil perfil(QStringLiteral("00000000000"));
        click(w.control(QStringLiteral("Picture3")));
    }
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Podrá restaurar más tarde la barra lateral de botones grandes "
                                                     "desde Configuraciones > Barra lateral"));
    EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
    EXPECT_TRUE(barra->isHidden());
    EXPECT_EQ(pregs(folder), QStringList({kPreguntaBarra, QStringLiteral("Atención"), QStringLiteral("2")}));

    // The menu entry forgets the No and asks again; the answer is remembered once.
    const struct {
        // `boton` is the button clicked, `marcada` the state of Check1 and `valor` the answer
        // expected in pregs.ini, where "2" goes with a hidden bar. The bar starts hidden and every
        // row flips it, so a command that did nothing would fail. The first row leaves the box
        // clear and still expects its answer to be stored.
        const char* boton;
        bool marcada;
        const char* valor;
    } respuestas[] = {{"Command2", false, "1"}, {"Command1", true, "2"}, {"Command2", true, "1"}};
    for (const auto& r : respuestas) {
        ModalAction accion([&r](QWidget* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("frmYesNoMem"));
            EXPECT_EQ(control<QLabel>(d, QStringLiteral("Label1"))->text(), kPreguntaBarra);
            control<QCheckBox>(d, QStringLiteral("Check1"))->setChecked(r.marcada);
            click(control(d, QString::fromLatin1(r.boton)));
        });
        EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuBarLateral")));
        // Without this check the expectations inside the callback could be skipped unnoticed if
        // the window did not open.
        EXPECT_TRUE(accion.ran());
        EXPECT_EQ(barra->isHidden(), r.valor == QLatin1String("2")) << r.boton;
        // Comparing the whole file shows that the new answer takes the place of the old one: a
        // second entry would give more than three lines.
        EXPECT_EQ(pregs(folder), QStringList({kPreguntaBarra, QStringLiteral("Atención"), QString::fromLatin1(r.valor)}));
    }
}
