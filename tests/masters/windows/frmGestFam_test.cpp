/*
 * Exercises the family manager together with the familia table and the folder that holds the
 * family pictures. Unlike a list that is accepted at the end, each save or deletion is written to
 * the table at once. A save takes the name in the box and, if Recibe_Ruta was given one, a picture
 * that is copied into the folder. The row keeps only the file name of that copy, built from the
 * family's name.
 */
#include "masters/windows/frmGestFam.h"
#include "arts_fixture.h"
#include "common/window_driver.h"
#include "platform/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

using namespace testing_support;
using platform::MsgResult;

class frmGestFamTest : public ArtsTest {
protected:
    void TearDown() override
    {
        if (ventana)
            delete ventana.data();
        flushDeletes();
        ArtsTest::TearDown();
    }
    void abre()
    {
        ventana = frmGestFam::Entrar();
        ASSERT_TRUE(ventana);
    }
    QLineEdit* nombre() { return control<QLineEdit>(ventana, "Text1"); }
    QListWidget* lista() { return control<QListWidget>(ventana, "List"); }
    // Adds a family when none is chosen in the list; with one chosen, the same button changes that
    // family instead.
    void anade(const QString& texto)
    {
        nombre()->setText(texto);
        click(control<QPushButton>(ventana, "Command1"));
    }
    // A small picture file of the data folder.
    QString foto(const QString& fichero)
    {
        // The picture is square, and the size expected for the drawing in the first test depends
        // on that.
        QImage imagen(4, 4, QImage::Format_RGB32);
        imagen.fill(Qt::red);
        const QString ruta = m_carpeta.file(fichero);
        EXPECT_TRUE(imagen.save(ruta, "PNG"));
        return ruta;
    }
    QString carpeta() { return m_carpeta.file("imagenes_familias"); }

    QPointer<frmGestFam> ventana;
};

TEST_F(frmGestFamTest, AnadeCambiaYBorra)
{
    abre();
    EXPECT_EQ(ventana->windowTitle(), "Gestión de Familias");
    EXPECT_EQ(lista()->count(), 0);
    anade("TORNILLERIA");
    EXPECT_EQ(entries(lista()), QStringList{"TORNILLERIA"});
    // Without a picture the stored file name is the family's name, a dot and no extension.
    EXPECT_EQ(filas("SELECT Nombre, Ruta FROM familia"), QStringList{"TORNILLERIA|TORNILLERIA."});
    EXPECT_EQ(nombre()->text(), "");

    const struct {
        const char* texto;
        const char* mensaje;
    } rechazos[] = {{"", "Ha de escribir el elemento a insertar."}, {"tornilleria", "Ya existe el elemento a insertar."}};
    // The second refusal shows that duplicates are found whatever their case.
    for (const auto& r : rechazos) {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        anade(QString::fromUtf8(r.texto));
        EXPECT_EQ(mensajes.texts(), QStringList{QString::fromUtf8(r.mensaje)});
        EXPECT_EQ(mensajes.shown()[0].title, "Atención");
    }

    // Choosing it and giving a picture and a new name: the copy follows the new name.
    lista()->setCurrentRow(0);
    EXPECT_EQ(nombre()->text(), "TORNILLERIA");
    ventana->Recibe_Ruta(foto("origen.png"));
    QLabel* dibujo = control<QLabel>(ventana, "Image1");
    EXPECT_EQ(control(ventana, "Picture2")->size(), QSize(337, 241));
    EXPECT_FALSE(dibujo->isHidden());
    // The frame is 337 by 241, so a 4 by 4 picture grows until its height is 241, and its width
    // becomes 241 too.
    EXPECT_EQ(dibujo->geometry(), QRect(0, 0, 241, 241)) << "fitted to the frame's height";
    EXPECT_FALSE(control(ventana, "Command12")->isHidden());
    nombre()->setText("TUERCAS");
    click(control<QPushButton>(ventana, "Command1"));
    // The file name takes the new family name and the extension of the picture received, here
    // origen.png.
    EXPECT_EQ(filas("SELECT Nombre, Ruta FROM familia"), QStringList{"TUERCAS|TUERCAS.png"});
    EXPECT_TRUE(dibujo->isHidden()) << "the editor is cleared after saving";
    EXPECT_TRUE(control(ventana, "Command12")->isHidden());
    EXPECT_TRUE(QFileInfo(carpeta() + "/TUERCAS.png").isFile());
    lista()->setCurrentRow(0);
    EXPECT_EQ(control<QLabel>(ventana, "lblRuta")->text(), QDir::cleanPath(carpeta() + "/TUERCAS.png"));

    // Deleting: nothing chosen, then No, then Yes; the picture stays.
    lista()->clearSelection();
    // Clearing the selection can leave a current row behind, so that is removed too and nothing at
    // all is chosen.
    lista()->setCurrentRow(-1);
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(control<QPushButton>(ventana, "butEliminar"));
        EXPECT_EQ(mensajes.texts(), QStringList{"Ha de seleccionar el elemento a eliminar."});
    }
    lista()->setCurrentRow(0);
    // The No round comes first: the second round can ask about TUERCAS again only if the first
    // left it in the list and still chosen.
    for (const MsgResult respuesta : {MsgResult::No, MsgResult::Yes}) {
        platform::MessageScript mensajes;
        mensajes.answer(respuesta);
        click(control<QPushButton>(ventana, "butEliminar"));
        EXPECT_EQ(mensajes.texts(), QStringList{"¿Está seguro de eliminar TUERCAS?"});
    }
    EXPECT_EQ(filas("SELECT count(*) FROM familia"), QStringList{"0"});
    EXPECT_EQ(lista()->count(), 0);
    EXPECT_TRUE(QFileInfo(carpeta() + "/TUERCAS.png").isFile());
}

// Whatever the family is called, its picture copy stays inside the families' folder.
TEST_F(frmGestFamTest, LaImagenQuedaEnSuCarpeta)
{
    abre();
    // Names with parent steps and both kinds of slash; used as they are in a path, they could lead
    // out of the folder.
    for (const char* n : {"../../fuera", "a/b\\c", ".."}) {
        SCOPED_TRACE(n);
        ventana->Recibe_Ruta(foto("origen.png"));
        anade(QString::fromUtf8(n));
        const QStringList f = filas(QStringLiteral("SELECT Ruta FROM familia WHERE Nombre = '%1'").arg(QString::fromUtf8(n).replace("'", "''")));
        // Stops the test here if the family was not saved, as the next line takes the first
        // element.
        ASSERT_EQ(f.size(), 1);
        const QFileInfo copia(carpeta() + u'/' + f[0]);
        EXPECT_TRUE(copia.isFile());
        EXPECT_EQ(copia.absolutePath(), QDir(carpeta()).absolutePath());
    }
    EXPECT_FALSE(QFileInfo(m_carpeta.file("fuera.png")).exists());
    // Three names must give three files, so no copy has replaced another. Hidden files are counted
    // because a file name could start with a dot.
    EXPECT_EQ(QDir(carpeta()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}
