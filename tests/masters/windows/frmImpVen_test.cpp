/*
 * Tests the window that imports articles from a spreadsheet into the Arts table. The fixture seeds
 * a family, a brand and one article, writes a workbook with two articles and opens the window.
 * Each test then fills the boxes, starts the import with Enter or the button, and checks the
 * messages before looking at the table. Tax rates and profile are global, so they are saved before
 * being changed and put back at the end.
 */
#include "masters/windows/frmImpVen.h"
#include "arts_fixture.h"
#include "common/window_driver.h"
#include "dialogs/windows/frmRuta2.h"
#include "foundation/numero_tecleado.h"
#include "platform/messages.h"
#include "platform/spreadsheet.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace testing_support;
using platform::MsgResult;

class frmImpVenTest : public ArtsTest {
protected:
    void SetUp() override
    {
        ArtsTest::SetUp();
        m_tasas = Basico::Tasas_Impuestos;
        // The expected costs with tax rest on the last two rates: 21 and 5.2 add up to 26.2%.
        Basico::Tasas_Impuestos = {0, 21, 5.2};
        m_perfil = Basico::Perfil_Actual;
        Basico::Perfil_Actual.clear();
        ejecuta({"INSERT INTO familia (Nombre) VALUES ('Ferretería')", "INSERT INTO marca (Nombre) VALUES ('BAHCO')"});
        // Number 41 is taken here, so the imported articles are expected as 42 and 43.
        articulo({{"cint", 41}, {"CBarras", "Z9"}});
        m_libro = m_carpeta.file(QStringLiteral("arts.xlsx"));
        // The second cost is a text cell with a decimal comma, not a number, and must still come
        // in as 12.5.
        ASSERT_TRUE(platform::writeWorkbook(
            m_libro, {QString(), {{QStringLiteral("A1"), QStringLiteral("Tornillo"), 10}, {QStringLiteral("A2"), QStringLiteral("Tuerca"), QStringLiteral("12,5")}}}));
        ventana = frmImpVen::Mostrar();
        ASSERT_TRUE(ventana);
    }
    void TearDown() override
    {
        if (ventana)
            delete ventana.data();
        flushDeletes();
        Basico::Tasas_Impuestos = m_tasas;
        Basico::Perfil_Actual = m_perfil;
        ArtsTest::TearDown();
    }
    QLineEdit* caja(const char* nombre) { return control<QLineEdit>(ventana, nombre); }
    QComboBox* lista(const char* nombre) { return control<QComboBox>(ventana, nombre); }
    bool cerrada()
    {
        // The window is deleted later, not while it closes, so pending deletions are carried out
        // before the pointer is read.
        flushDeletes();
        return ventana.isNull();
    }
    // Enter released in a box starts the import.
    void intro(QWidget* w)
    {
        key(w, Qt::Key_Return);
        keyEvent(w, QEvent::KeyRelease, Qt::Key_Return);
    }

    QPointer<frmImpVen> ventana;
    QString m_libro;
    std::array<double, 3> m_tasas{};
    QString m_perfil;
};

TEST_F(frmImpVenTest, ImportaConLosValoresPorDefecto)
{
    EXPECT_EQ(ventana->windowTitle(), "Importación de Artículos desde fichero");
    EXPECT_EQ(lista("cmbFamilia")->count(), 1);
    EXPECT_EQ(lista("cmbFamilia")->currentText(), "") << "the combos open empty";
    EXPECT_TRUE(control<QLabel>(ventana, "Label8")->isHidden());
    caja("Text1")->setText(m_libro);
    caja("Text2")->setText("30");
    caja("txtExistencias")->setText("5");
    lista("cmbMarca")->setEditText("BAHCO");
    platform::MessageScript mensajes;
    mensajes.answer(MsgResult::Ok);
    intro(caja("txtExistencias"));
    EXPECT_EQ(mensajes.texts(), QStringList{"La importación fue realizada con éxito"});
    EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(mensajes.shown()[0].title, "Atención");
    EXPECT_TRUE(cerrada());
    // Cost 10 gives 10 x 1.262 = 12.62 with tax and 10 x 1.30 = 13 for sale; cost 12.5 gives
    // 15.775, rounded to 15.78, and 16.25. The default stock and brand go only to the new
    // articles, and article 41 stays as it was.
    EXPECT_EQ(filas("SELECT CInt, CBarras, PUCMon1, PUCMon2, PUCMon1Iva, PVPMon1, Existencias, Marca FROM Arts ORDER BY CInt"),
              (QStringList{"41|Z9|null|null|null|null|null|null", "42|A1|10|10|12.62|13|5|BAHCO",
                           "43|A2|12.5|12.5|15.78|16.25|5|BAHCO"}));
}

// No margin asks; No imports without sale prices.
TEST_F(frmImpVenTest, SinMargenPregunta)
{
    caja("Text1")->setText(m_libro);
    platform::MessageScript mensajes;
    // No answers the margin question and Ok closes the notice at the end.
    mensajes.answer(MsgResult::No).answer(MsgResult::Ok);
    click(control<QPushButton>(ventana, "cmdOk"));
    ASSERT_EQ(mensajes.texts().size(), 2);
    EXPECT_EQ(mensajes.texts()[0], "¿Desea mantener un margen de venta del 0% sobre el costo?\r\nSi elige no, se importarán "
                                   "los artículos sin atribuirles precio de venta.");
    EXPECT_EQ(mensajes.shown()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::None);
    EXPECT_EQ(filas("SELECT CBarras, PVPMon1 FROM Arts WHERE CInt > 41 ORDER BY CInt"), (QStringList{"A1|null", "A2|null"}));
}

// Bad boxes and paths are told; the window stays with what was typed and nothing is written.
TEST_F(frmImpVenTest, ErroresNoImportanNada)
{
    caja("Text1")->setText(m_libro);
    caja("Text2")->setText("treinta");
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(control<QPushButton>(ventana, "cmdOk"));
        EXPECT_EQ(mensajes.texts(), QStringList{Basico::Texto_No_Numero(QStringLiteral("Margen precios por defecto"))});
    }
    EXPECT_FALSE(cerrada());
    EXPECT_EQ(caja("Text2")->text(), "treinta");

    // An empty or missing path, then the chooser (closed here without a choice).
    for (const char* ruta : {"", "no_existe.xlsx"}) {
        // The margin box still says "treinta" during these rounds, yet only the path is complained
        // about, so the path is checked before the margin.
        caja("Text1")->setText(QString::fromLatin1(ruta));
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        bool elegida = false;
        // The chooser blocks the click until it is closed, so this action must be in place first.
        // It notes whether the window is the expected chooser and then rejects it.
        ModalAction cierra([&](QWidget* w) {
            elegida = qobject_cast<frmRuta2*>(w) != nullptr;
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        });
        click(control<QPushButton>(ventana, "cmdOk"));
        // Looks at the first character: an empty path has only its terminator, which counts as
        // false and selects the second text.
        EXPECT_EQ(mensajes.texts(), QStringList{*ruta ? "No se encontró el archivo a importar"
                                                       : "Ha de seleccionar el archivo a importar"});
        EXPECT_TRUE(elegida);
        // Closing the chooser without a choice must leave the path box as it was.
        EXPECT_EQ(caja("Text1")->text(), QString::fromLatin1(ruta));
    }

    // The file exists and has the right extension, so it passes the path check and fails only when
    // read as a workbook.
    escribe(QStringLiteral("roto.xlsx"), "no es un libro");
    caja("Text1")->setText(QStringLiteral("roto.xlsx"));   // a bare name is a file of the data folder
    // A valid margin avoids both the number error and the margin question, so the only message
    // left is the one about the file.
    caja("Text2")->setText("30");
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(control<QPushButton>(ventana, "cmdOk"));
        ASSERT_EQ(mensajes.texts().size(), 1);
        EXPECT_TRUE(mensajes.texts()[0].endsWith("No se ha importado ningún artículo.")) << mensajes.texts()[0].toStdString();
    }
    EXPECT_FALSE(cerrada());
    // Just the article seeded by the fixture: none of the failed attempts added a row.
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"1"});
}
