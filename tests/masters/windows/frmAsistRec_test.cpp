/*
 * Checks the assistant that offers to print the equivalence surcharge on layouts that hide it.
 * Each test writes layout files into a temporary data folder, calls Entrar for sales (true) or
 * purchases (false), and reads the result back through AsistRec and the files. A ModalAction
 * created before Entrar answers the window while that call is running.
 */
#include <cerrno>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "common/window_driver.h"
#include "masters/AsistRec.h"
#include "masters/asistrec_fixture.h"
#include "masters/windows/frmAsistRec.h"
#include "platform/messages.h"

using namespace testing_support;

namespace {

TEST(frmAsistRec, NadaQueOfrecerNoMuestraNada)
{
    TempDataFolder carpeta;
    // No layouts at all, then layouts that already show the surcharge: returns at once.
    frmAsistRec::Entrar(true);
    // In these layouts "0" means the surcharge is printed and "1" that it is hidden.
    escribeDiseno(carpeta, QStringLiteral("ConfImpFact.ini"), disenoConRecargo(QStringLiteral("0")));
    // No ModalAction is waiting, so a window opened here would have nothing to answer it.
    frmAsistRec::Entrar(true);
    // A sales layout hiding it does not concern the purchase side.
    escribeDiseno(carpeta, QStringLiteral("ConfImpAlb.ini"), disenoConRecargo(QStringLiteral("1")));
    frmAsistRec::Entrar(false);
    // Finding nothing to offer must not be remembered as an answer for purchases.
    EXPECT_FALSE(QFile::exists(carpeta.file(QStringLiteral("AsistRecC.ini"))));
}

TEST(frmAsistRec, SiMuestraElRecargoYNoVolverAPreguntarSeRecuerda)
{
    TempDataFolder carpeta;
    escribeDiseno(carpeta, QStringLiteral("ConfImpFact.ini"), disenoConRecargo(QStringLiteral("1")));
    escribeDiseno(carpeta, QStringLiteral("ConfImpPres.ini"), disenoConRecargo(QStringLiteral("1")));
    // No, without ticking: nothing changes and the question comes again.
    ModalAction no([](QWidget* v) {
        EXPECT_EQ(v->objectName(), "frmAsistRec");
        EXPECT_EQ(v->windowTitle(), "Asistente para la impresión del recargo de equivalencia");
        EXPECT_EQ(control<QLabel>(v, "Label2")->text(), "Facturas, Presupuestos.");
        EXPECT_TRUE(control<QLabel>(v, "Label1")->text().startsWith("Este cliente lleva recargo de equivalencia"));
        click(control<QPushButton>(v, "cmdNo"));
    });
    frmAsistRec::Entrar(true);
    EXPECT_TRUE(no.ran());
    // Both layouts still hide the surcharge, and no answer was stored, so the next Entrar asks
    // again.
    EXPECT_EQ(AsistRec::Sin_Recargo(true).size(), 2);
    EXPECT_FALSE(AsistRec::No_Preguntar(true));

    // Yes with "No volver a preguntar": both layouts show it and the answer is kept.
    ModalAction si([](QWidget* v) {
        control<QCheckBox>(v, "chNoPreguntar")->setChecked(true);
        click(control<QPushButton>(v, "cmdSi"));
    });
    frmAsistRec::Entrar(true);
    EXPECT_TRUE(si.ran());
    EXPECT_TRUE(AsistRec::Sin_Recargo(true).isEmpty());
    // The file must equal the whole "0" layout, so the change touches nothing but the surcharge
    // setting.
    EXPECT_EQ(platform::readLines(carpeta.file(QStringLiteral("ConfImpFact.ini"))), disenoConRecargo(QStringLiteral("0")));
    EXPECT_TRUE(AsistRec::No_Preguntar(true));
    // Remembered: a layout hiding it again is left alone, without a window.
    escribeDiseno(carpeta, QStringLiteral("ConfImpAlb.ini"), disenoConRecargo(QStringLiteral("1")));
    frmAsistRec::Entrar(true);
    EXPECT_EQ(AsistRec::Sin_Recargo(true).size(), 1);
}

TEST(frmAsistRec, CambioQueNoSeGrabaSeAvisa)
{
    TempDataFolder carpeta;
    escribeDiseno(carpeta, QStringLiteral("ConfImpPed.ini"), disenoConRecargo(QStringLiteral("1")));
    platform::MessageScript guion;
    // Two answers are queued because the layout change and the remembered answer fail separately,
    // each with its own message.
    guion.answer(platform::MsgResult::Ok);
    guion.answer(platform::MsgResult::Ok);
    ModalAction si([](QWidget* v) {
        EXPECT_TRUE(control<QLabel>(v, "Label1")->text().startsWith("Este proveedor lleva recargo de equivalencia"));
        EXPECT_EQ(control<QLabel>(v, "Label2")->text(), "Pedidos.");
        control<QCheckBox>(v, "chNoPreguntar")->setChecked(true);
        // Declared inside the action, so writes fail just during the click on Yes; the layout
        // written above is already on disk.
        platform::FailingWritesForTest lleno(ENOSPC);
        click(control<QPushButton>(v, "cmdSi"));
    });
    frmAsistRec::Entrar(false);
    EXPECT_TRUE(si.ran());
    EXPECT_EQ(guion.texts(), (QStringList{"No se pudo cambiar el formato de impresión de:\nPedidos: No hay espacio en el disco",
                                          "No se pudo guardar la respuesta en \"AsistRecC.ini\": No hay espacio en el disco"}));
    // After the failed writes the layout still counts as hiding the surcharge and the question is
    // still open.
    EXPECT_EQ(AsistRec::Sin_Recargo(false).size(), 1);
    EXPECT_FALSE(AsistRec::No_Preguntar(false));
}

} // namespace
