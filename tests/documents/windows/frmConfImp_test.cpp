/*
 * Drives the designer of print layouts from its menu commands and directly, and checks what
 * reaches the screen, the files and the printer. An edit goes from its box to the layout in memory
 * and to the preview at once, but to the layout file only when it is saved. The designer opened
 * from the menu is a single window reached through Instancia(), and it is destroyed by a deferred
 * delete, so the tests flush deletes before they check that it is gone. The font and colour
 * dialogs are tested beside it, since printing takes its letter from the file that the font dialog
 * writes.
 */
#include "documentos_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <cerrno>

#include "common/window_driver.h"
#include "documents/ConfImp.h"
#include "documents/windows/frmColores.h"
#include "documents/windows/frmConfImp.h"
#include "documents/windows/frmFuentes.h"
#include "documents/windows/impresion_a4.h"
#include "documents/windows/fuentes_impresion.h"
#include "foundation/ajustes_venta.h"
#include "foundation/numero_tecleado.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"
#include "shell/windows/MDIPrinc.h"

using testing_support::control;

namespace {

class frmConfImpTest : public DocumentosTest {
protected:
    // The model layout must exist before a designer opens; a fatal failure here makes the test
    // body be skipped.
    void SetUp() override
    {
        DocumentosTest::SetUp();
        ASSERT_TRUE(ConfImp::Asegura_Modelo());
    }
    void TearDown() override
    {
        // A test may leave the designer open or have closed it already; deleting a null pointer
        // does nothing, so both cases end here.
        delete frmConfImp::Instancia();
        testing_support::flushDeletes();
        // The font files are written to the local folder with the prefix "tl"; left there, the
        // faces of one test would be read by the next.
        QDir d(platform::localFolder());
        for (const QString& f : d.entryList({QStringLiteral("tl*")}, QDir::Files))
            d.remove(f);
        DocumentosTest::TearDown();
    }
    // Raw bytes, so the comparisons also cover the line endings.
    QByteArray lee(const char* n) { return testing_support::readFile(m_carpeta.file(QString::fromLatin1(n))); }
};

} // namespace

// From its menu: F6 writes the layout and its ".pre", Esc writes nothing, the preview is in
// centimetres of the printed page.
TEST_F(frmConfImpTest, DesdeSuMenuGrabaYSale)
{
    MDIPrinc w;
    ASSERT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuConfImpAlb")));
    frmConfImp* f = frmConfImp::Instancia();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Configurar Impresiones Albaranes");
    EXPECT_EQ(f->Fichero, "ConfImpAlb.ini");
    // Every field has its named control.
    for (const ConfImp::Campo& c : ConfImp::Campos())
        if (c.Control != QLatin1String("optMostrarMObra"))
            EXPECT_TRUE(f->findChild<QWidget*>(c.Control)) << c.Control.toStdString();
    // optMostrarMObra is one field with two controls, so it is skipped above and looked up here by
    // its indexed names.
    for (const char* n : {"optMostrarMObra(0)", "optMostrarMObra(1)", "Label2(5)", "Picture2(5)", "Command2",
                          "Command3", "Command5", "Command6", "Label10", "Picture13", "Picture1"})
        EXPECT_TRUE(f->findChild<QWidget*>(QString::fromLatin1(n))) << n;
    // Taken before any edit, to prove byte by byte that Esc leaves the file alone.
    const QByteArray inicial = lee("ConfImpAlb.ini");
    // The preview: the table box at its place in centimetres.
    auto* tabla = control<QLabel>(f, "Picture6");
    // Centimetres times the scale give pixels; the margin of 1 allows for rounding to a whole
    // pixel.
    EXPECT_NEAR(tabla->x(), 1 * f->Escala_X(), 1);
    EXPECT_NEAR(tabla->width(), 18.2 * f->Escala_X(), 1);
    EXPECT_NEAR(tabla->y(), 8.5 * f->Escala_Y(), 1);
    // Esc after an edit: nothing written.
    control<QLineEdit>(f, "txtLinIniX")->setText("2,5");
    // The comma typed is stored as a point, and the table in the preview moves at once, with no
    // key to confirm.
    EXPECT_EQ(f->Disposicion().Valor(55), "2.5");
    EXPECT_NEAR(tabla->x(), 2.5 * f->Escala_X(), 1);
    testing_support::key(control(f, "txtLinIniX"), Qt::Key_Escape);
    testing_support::flushDeletes();
    EXPECT_FALSE(frmConfImp::Instancia());
    EXPECT_EQ(lee("ConfImpAlb.ini"), inicial);
    EXPECT_FALSE(platform::fileExists(m_carpeta.file("ConfImpAlb.pre")));
    // F6: the layout with the edit and the prices flag.
    ASSERT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuConfImpAlb")));
    // The earlier pointer belongs to a window already deleted, so the new one must be asked for.
    f = frmConfImp::Instancia();
    control<QLineEdit>(f, "txtLinIniX")->setText("3");
    testing_support::click(control<QCheckBox>(f, "chPrecios"));
    testing_support::key(control(f, "txtLinIniX"), Qt::Key_F6);
    testing_support::flushDeletes();
    EXPECT_FALSE(frmConfImp::Instancia());
    auto d = ConfImp::Lee_Disposicion("ConfImpAlb.ini");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Valor(55), "3");
    // The prices flag goes to its own file, not into the layout.
    EXPECT_EQ(lee("ConfImpAlb.pre"), "1\r\n");
}

// A save that fails and a restore that cannot find its source both leave the designer open; only a
// restore that works closes it.
TEST_F(frmConfImpTest, GrabarFallidoYRestaurar)
{
    MDIPrinc w;
    ASSERT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuConfImpPres")));
    frmConfImp* f = frmConfImp::Instancia();
    ASSERT_TRUE(f);
    {
        // Writes fail with "disk full" while this object lives, so the failure ends with the
        // block.
        platform::FailingWritesForTest lleno(ENOSPC);
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        EXPECT_FALSE(f->Graba_Y_Sale());
        ASSERT_EQ(mensajes.texts().size(), 1);
        EXPECT_EQ(mensajes.texts().front(), "No se pudo guardar la configuración de impresión \"ConfImpPres.ini\": "
                                                + platform::writeErrorText(ENOSPC));
    }
    EXPECT_TRUE(frmConfImp::Instancia());
    // No "ConfImp.ini" beside the program: told, the designer stays open.
    testing_support::TempProgramFolder programa;
    {
        platform::MessageScript mensajes;
        // Yes answers the question and the notice after it is accepted, which makes two texts in
        // that order.
        mensajes.answer(platform::MsgResult::Yes).acceptNotices();
        f->Restaura_Configuracion_Inicial();
        ASSERT_EQ(mensajes.texts().size(), 2);
        EXPECT_EQ(mensajes.texts()[0], "¿Desea restaurar las configuraciones de impresiones iniciales de este "
                                       "documento?\r\n(Se perderán las configuraciones actuales)");
        EXPECT_EQ(mensajes.texts()[1], "No se encuentra la configuración inicial \"ConfImp.ini\" en la carpeta del "
                                       "programa. La configuración no ha cambiado.");
    }
    EXPECT_TRUE(frmConfImp::Instancia());
    // Two lines are enough, though no full layout: the restore is checked as an exact copy of this
    // file.
    testing_support::writeFile(programa.file("ConfImp.ini"), "[*1*]\r\ninicial\r\n");
    {
        platform::MessageScript mensajes;
        mensajes.answer(platform::MsgResult::Yes).acceptNotices();
        f->Restaura_Configuracion_Inicial();
        EXPECT_EQ(mensajes.texts().back(), "Se restauraron las configuraciones iniciales de este documento.");
    }
    testing_support::flushDeletes();
    EXPECT_FALSE(frmConfImp::Instancia());
    EXPECT_EQ(lee("ConfImpPres.ini"), "[*1*]\r\ninicial\r\n");
}

// Opening the invoice layout first asks about the ticket printer; No leads to this designer and
// leaves the ticket option off. The path helpers are checked here too.
TEST_F(frmConfImpTest, FacturasPreguntanLaImpresora)
{
    MDIPrinc w;
    platform::MessageScript mensajes;
    mensajes.answer(platform::MsgResult::No);
    ASSERT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuConfImpFact")));
    EXPECT_EQ(mensajes.texts(), QStringList{"¿Desea imprimir la factura mediante la impresora de tickets?"});
    ASSERT_TRUE(frmConfImp::Instancia());
    EXPECT_EQ(frmConfImp::Instancia()->windowTitle(), "Configurar Impresiones Facturas");
    EXPECT_FALSE(Principal::Imprime_Factura_Por_Ticket());
    // Both separators are accepted and the cut is at the last one, which belongs to neither part:
    // "C:\\a.bmp" gives "C:" and "a.bmp". With no separator, or with one at the end, the name
    // comes back empty.
    EXPECT_EQ(frmConfImp::SoloArchivo("C:\\Logos\\a.bmp"), "a.bmp");
    EXPECT_EQ(frmConfImp::SoloDirectorio("C:\\Logos\\a.bmp"), "C:\\Logos");
    EXPECT_EQ(frmConfImp::SoloDirectorio("C:\\a.bmp"), "C:");
    EXPECT_EQ(frmConfImp::SoloArchivo("/home/a/b.jpg"), "b.jpg");
    EXPECT_EQ(frmConfImp::SoloArchivo("b.jpg"), "");
    EXPECT_EQ(frmConfImp::SoloArchivo("C:\\x\\"), "");
}

// The face being typed counts at F6; "10,5" is 10.5 written with a point.
TEST_F(frmConfImpTest, FuentesTomanLoTecleado)
{
    {
        frmFuentes f("ConfImpFact.ini");
        EXPECT_EQ(f.lstElementos->count(), 53);
        f.lstElementos->setCurrentRow(2);
        // The form is never shown, so isHidden() is used: isVisible() would be false for both
        // rows.
        EXPECT_TRUE(f.Frame1->isHidden());
        f.lstElementos->setCurrentRow(0);
        EXPECT_FALSE(f.Frame1->isHidden());
        f.cmbTipo->setEditText("Courier New");
        f.txtTamano->setText("10,5");
        f.Frame1->show();
        // The key arrives with the text still in the box and no loss of focus, so accepting has to
        // read the boxes itself.
        testing_support::key(f.cmbTipo, Qt::Key_F6);
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    const auto e = Fuentes::Lee_Fichero_Fuentes("tlConfImpFact.ini");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->front().Valor.Fuente.Nombre, "Courier New");
    // 10.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(e->front().Valor.Fuente.Tamano, 10.5f);
    const auto lineas = platform::readLines(QDir(platform::localFolder()).filePath("tlConfImpFact.ini"));
    EXPECT_EQ(lineas->at(2), "10.5");
    // A size that is no number stays open with its message; the colour from the picker.
    frmFuentes g("ConfImpFact.ini");
    const auto previo = frmFuentes::Fija_Selector_Color([](QWidget*) { return qint64(255); });
    testing_support::click(g.Command1);
    frmFuentes::Fija_Selector_Color(previo);
    // Red is the lowest byte of the colour number, so 255 is pure red, kept as decimal text.
    EXPECT_EQ(g.Elementos().front().Valor.Color, "255");
    g.txtTamano->setText("grande");
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    g.Acepta();
    EXPECT_EQ(mensajes.texts(), QStringList{Basico::Texto_No_Numero("Tamaño")});
    EXPECT_NE(g.result(), QDialog::Accepted);
}

// The printer's letter comes from the element's face, size and colour, first from the defaults and
// then from a font file written here.
TEST_F(frmConfImpTest, LetraDeImpresionYPaleta)
{
    platform::PrintRecording grabacion;
    Fuentes::Fija_Letra_Impresion("Datos documento", "Nombre", "Fact", "");
    EXPECT_EQ(grabacion.printer().font().name, "Arial Black");
    EXPECT_EQ(grabacion.printer().font().size, 18);
    EXPECT_EQ(grabacion.printer().foreColor(), QColor(0, 0, 255));
    std::vector<Fuentes::Elemento> e = Fuentes::Fuentes_Defecto();
    // A size of 5000 in the file does not reach the printer, which ends at 8. The colour beside
    // it, in hexadecimal text, still counts: C0 is 192 in each component.
    e[0].Valor.Fuente.Tamano = 5000;
    e[0].Valor.Color = "&HC0C0C0";
    ASSERT_TRUE(Fuentes::Graba_Fuentes("tlConfImpFact.ini", e));
    Fuentes::Fija_Letra_Impresion("", "Datos empresa", "Fact", "");
    EXPECT_EQ(grabacion.printer().font().size, 8);
    EXPECT_EQ(grabacion.printer().foreColor(), QColor(192, 192, 192));
    // The swatch palette: a gap is the ground's grey, a swatch its colour.
    const QImage b = frmColores::Basicos();
    EXPECT_EQ(b.size(), QSize(196, 127));
    EXPECT_EQ(b.pixelColor(1, 1), QColor(192, 192, 192));
    // The point is (15, 31), inside a red swatch.
    EXPECT_EQ(b.pixelColor(5 + 10, 3 + 20 + 8), QColor(255, 0, 0));
    frmColores c;
    // The gap can be picked like a swatch: the point gives its grey, 192 in each byte, 12632256 in
    // all.
    c.Elige(control<QLabel>(&c, "pctBasicos"), QPoint(2, 2));
    EXPECT_EQ(c.Color_Elegido, 192 + 256 * 192 + 65536 * 192);
    EXPECT_EQ(frmColores::Complejos().size(), QSize(175, 187));
}

// Print mode: the cover panel hides the panels; editing mode hides it.
TEST_F(frmConfImpTest, ModoImpresionConCubierta)
{
    frmConfImp f;
    // File and mode are set before Carga, which acts on them; calling it again on the same form
    // switches the mode.
    f.Fichero = "ConfImpFact.ini";
    f.Forma = 1;
    f.Carga();
    EXPECT_FALSE(control(&f, "Picture13")->isHidden());
    EXPECT_EQ(control<QLabel>(&f, "Label30")->text(), "Imprimiendo, espere por favor ...");
    f.Forma = 0;
    f.Carga();
    EXPECT_TRUE(control(&f, "Picture13")->isHidden());
    // Filling the controls draws nothing; a redraw while drawing is off does nothing.
    f.Dibujo_Activo = false;
    control<QLineEdit>(&f, "txtLinIniX")->setText("7");
    // The layout does not take the text either: field 55 keeps the model's 1 instead of 7, unlike
    // an edit made while drawing is on.
    EXPECT_EQ(f.Disposicion().Valor(55), "1");
}

// The logo chosen in the picture chooser: its path is line 1 and the preview shows it.
TEST_F(frmConfImpTest, LogoElegido)
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    // A real image file, since the preview has to load it from its path.
    ASSERT_TRUE(img.save(m_carpeta.file("logo.png")));
    frmConfImp f;
    f.Fichero = "ConfImpFact.ini";
    f.Carga();
    f.Recibe_Ruta(m_carpeta.file("logo.png"));
    EXPECT_EQ(f.Disposicion().Valor(1), m_carpeta.file("logo.png"));
    EXPECT_EQ(control<QLabel>(&f, "lblRuta")->text(), m_carpeta.file("logo.png"));
    testing_support::click(control<QCheckBox>(&f, "chLogo"));
    // The click turns the logo flag off, yet the picture stays loaded in the preview.
    EXPECT_EQ(f.Disposicion().Valor(2), "0");
    EXPECT_FALSE(control<QLabel>(&f, "Image1")->pixmap().isNull());
}

// Printing while the designer holds unsaved edits of the same layout prints the saved layout
// and leaves the edits in the designer.
TEST_F(frmConfImpTest, ImprimirConElDisenadorAbierto)
{
    platform::PrintRecording grabacion;
    grabacion.printer().setScaleMode(platform::PrintScale::Centimeters);
    MDIPrinc w;
    ASSERT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuConfImpAlb")));
    frmConfImp* f = frmConfImp::Instancia();
    ASSERT_TRUE(f);
    // These edits live only in the open designer; nothing saves them before the printing.
    control<QLineEdit>(f, "txtTitulo")->setText("EDITADO");
    control<QLineEdit>(f, "txtLinIniX")->setText("2,5");
    Universal::Datos_Impresion d;
    d.Doc.Nombre_Form = QStringLiteral("Alb");
    d.Doc.Lineas = {{"1", QString(), QStringLiteral("Pan"), "1", "1.00", QString(), "1.00", QString(), "21"}};
    Universal::Imprimir(d);
    EXPECT_EQ(grabacion.printer().documentsEnded(), 1);
    EXPECT_FALSE(grabacion.texts().contains("EDITADO"));
    // The table where the saved layout has it (1 cm), not where the edit moved it.
    const double twipsCm = 1440 / 2.54;
    bool enUno = false;
    for (const auto& i : grabacion.items()) {
        if (i.kind != platform::PrintedItem::Kind::Box)
            continue;
        // A box may be given from either corner, so its left edge is the smaller x. One box at 1
        // cm is enough, but no box may be at 2.5 cm, about 1417 twips.
        enUno = enUno || std::abs(std::min(i.x, i.x2) - 1 * twipsCm) < 1;
        EXPECT_GT(std::abs(std::min(i.x, i.x2) - 2.5 * twipsCm), 1);
    }
    EXPECT_TRUE(enUno);
    // The same window as before: printing neither closed nor replaced it.
    EXPECT_EQ(frmConfImp::Instancia(), f);
    EXPECT_EQ(control<QLineEdit>(f, "txtTitulo")->text(), "EDITADO");
    EXPECT_EQ(f->Disposicion().Valor(55), "2.5");
}
