/*
 * Checks how print layouts hide or show the equivalence surcharge, and how the user's answer about
 * it is remembered. The ninth value of section [*5*] decides: 1 hides the surcharge, and other or
 * absent values show it. Sin_Recargo lists the documents whose layout hides it, Muestra_Recargo
 * rewrites those layouts through the same kind of change that Escribe_Recargo_Equivalencia makes
 * to one file, and both take true for sales and false for purchases. Each test has its own
 * temporary data folder, in which bare file names are looked up.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "asistrec_fixture.h"
#include "masters/AsistRec.h"

namespace {

TEST(AsistRec, LineaDelRecargoEnUnDiseno)
{
    testing_support::TempDataFolder carpeta;
    QStringList sinNoveno = disenoConRecargo(QStringLiteral("1"));
    sinNoveno = sinNoveno.mid(0, 12);   // the marker and eight values only
    QStringList marcaConBlancos = disenoConRecargo(QStringLiteral("1"));
    // Index 3 is the [*5*] marker, which must still be recognised with blanks around it.
    marcaConBlancos[3] = QStringLiteral(" [*5*] ");
    // The field muestra is true when the surcharge is printed, so the layouts holding 1 expect
    // false.
    const struct {
        const char* nombre;
        QStringList lineas;
        bool muestra;
    } casos[] = {
        {"uno.ini", disenoConRecargo(QStringLiteral("1")), false},
        {"blancos.ini", disenoConRecargo(QStringLiteral(" 1 ")), false},
        {"cero.ini", disenoConRecargo(QStringLiteral("0")), true},
        {"vacio.ini", disenoConRecargo(QString()), true},
        {"palabra.ini", disenoConRecargo(QStringLiteral("si")), true},
        {"corto.ini", sinNoveno, true},
        {"sinmarca.ini", {QStringLiteral("[*1*]"), QStringLiteral("1")}, true},
        {"marca.ini", marcaConBlancos, false},
    };
    for (const auto& c : casos) {
        escribeDiseno(carpeta, QString::fromLatin1(c.nombre), c.lineas);
        EXPECT_EQ(ConfImp::Imprime_Recargo_Equivalencia(QString::fromLatin1(c.nombre)), c.muestra) << c.nombre;
    }
    // A missing layout counts as showing the surcharge.
    EXPECT_TRUE(ConfImp::Imprime_Recargo_Equivalencia(QStringLiteral("NoExiste.ini")));

    // Shown afterwards; every other line as it was.
    EXPECT_TRUE(ConfImp::Escribe_Recargo_Equivalencia(QStringLiteral("uno.ini")));
    EXPECT_TRUE(ConfImp::Imprime_Recargo_Equivalencia(QStringLiteral("uno.ini")));
    // Comparing the whole file proves that the ninth value went from 1 to 0 and that no line was
    // added, lost or moved.
    EXPECT_EQ(platform::readLines(carpeta.file(QStringLiteral("uno.ini"))), disenoConRecargo(QStringLiteral("0")));
    // Without section 5 there is nothing to change: the call succeeds and the file stays as it
    // was.
    EXPECT_TRUE(ConfImp::Escribe_Recargo_Equivalencia(QStringLiteral("sinmarca.ini")));
    EXPECT_EQ(platform::readLines(carpeta.file(QStringLiteral("sinmarca.ini"))),
              (QStringList{QStringLiteral("[*1*]"), QStringLiteral("1")}));

    // A missing file is not made; a full disk leaves the file as it was.
    QString error;
    EXPECT_FALSE(ConfImp::Escribe_Recargo_Equivalencia(QStringLiteral("NoExiste.ini"), &error));
    EXPECT_EQ(error, QStringLiteral("No se pudo leer el fichero \"NoExiste.ini\"."));
    EXPECT_FALSE(QFile::exists(carpeta.file(QStringLiteral("NoExiste.ini"))));
    {
        // Writes fail only while this object lives, so the braces keep the simulated full disk
        // away from the later checks.
        platform::FailingWritesForTest lleno(ENOSPC);
        EXPECT_FALSE(ConfImp::Escribe_Recargo_Equivalencia(QStringLiteral("blancos.ini"), &error));
    }
    EXPECT_EQ(error, QStringLiteral("No hay espacio en el disco"));
    // Still hidden, so the failed write did not damage or empty the layout.
    EXPECT_FALSE(ConfImp::Imprime_Recargo_Equivalencia(QStringLiteral("blancos.ini")));
}

TEST(AsistRec, DocumentosDeVentasYDeCompras)
{
    testing_support::TempDataFolder carpeta;
    // Four layouts hide the surcharge and ConfImpAlb.ini already shows it, so that one must appear
    // in neither list.
    escribeDiseno(carpeta, QStringLiteral("ConfImpFact.ini"), disenoConRecargo(QStringLiteral("1")));
    escribeDiseno(carpeta, QStringLiteral("ConfImpAlb.ini"), disenoConRecargo(QStringLiteral("0")));
    escribeDiseno(carpeta, QStringLiteral("ConfImpPres.ini"), disenoConRecargo(QStringLiteral("1")));
    escribeDiseno(carpeta, QStringLiteral("ConfImpPed.ini"), disenoConRecargo(QStringLiteral("1")));
    escribeDiseno(carpeta, QStringLiteral("ConfImpCompras.ini"), disenoConRecargo(QStringLiteral("1")));
    // Reduces the documents to their titles, keeping the order in which Sin_Recargo returns them.
    const auto titulos = [](const QList<AsistRec::Documento>& docs) {
        QStringList t;
        for (const auto& d : docs)
            t << d.titulo;
        return t;
    };
    EXPECT_EQ(titulos(AsistRec::Sin_Recargo(true)), (QStringList{QStringLiteral("Facturas"), QStringLiteral("Presupuestos")}));
    EXPECT_EQ(titulos(AsistRec::Sin_Recargo(false)),
              (QStringList{QStringLiteral("Facturas de compra"), QStringLiteral("Pedidos")}));

    // Showing it on the sales side leaves the purchase layouts alone.
    EXPECT_TRUE(AsistRec::Muestra_Recargo(true).isEmpty());
    EXPECT_TRUE(AsistRec::Sin_Recargo(true).isEmpty());
    EXPECT_EQ(AsistRec::Sin_Recargo(false).size(), 2);
    {
        platform::FailingWritesForTest lleno(ENOSPC);
        // Each failure is given as the title followed by the reason. Both documents are listed, so
        // the first failure does not stop the second attempt.
        EXPECT_EQ(AsistRec::Muestra_Recargo(false),
                  (QStringList{QStringLiteral("Facturas de compra: No hay espacio en el disco"),
                               QStringLiteral("Pedidos: No hay espacio en el disco")}));
    }
    // Both layouts are still hidden after the failed writes and can be tried again.
    EXPECT_EQ(AsistRec::Sin_Recargo(false).size(), 2);
}

TEST(AsistRec, RespuestaRecordadaPorLado)
{
    testing_support::TempDataFolder carpeta;
    // With no file for a side, the question is still to be asked.
    EXPECT_FALSE(AsistRec::No_Preguntar(true));
    EXPECT_FALSE(AsistRec::No_Preguntar(false));
    ASSERT_TRUE(AsistRec::Graba_No_Preguntar(true));
    EXPECT_TRUE(AsistRec::No_Preguntar(true));
    EXPECT_FALSE(AsistRec::No_Preguntar(false));
    // The exact bytes matter here: the value has a blank on each side and ends with CR LF. Sales
    // use AsistRecV.ini and purchases AsistRecC.ini.
    EXPECT_EQ(testing_support::readFile(carpeta.file(QStringLiteral("AsistRecV.ini"))), QByteArray(" 1 \r\n"));
    testing_support::writeFile(carpeta.file(QStringLiteral("AsistRecC.ini")), " 0 \r\n");
    // A file that exists but holds 0 does not silence the question.
    EXPECT_FALSE(AsistRec::No_Preguntar(false));
}

} // namespace
