#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/fixtures.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "masters/Arts_Imagenes.h"
#include "masters/Clientes_datos.h"
#include "masters/GestFam.h"
#include "platform/messages.h"

using testing_support::TempDataFolder;

namespace {

const QByteArray kPng = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray("nueva");
const QByteArray kAjeno("fichero de otra carpeta");

} // namespace

// A picture folder of the data folder that is a link leading out of it is never written
// through: the article, family and customer saves leave the outside file as it was, and the
// family and customer saves name the link.
TEST(ImagenesFuera, APictureFolderLinkedOutIsNeverWrittenThrough)
{
    const struct {
        const char* caso;
        const char* carpeta;   // the link, in the data folder
        const char* fichero;   // the name the save would write, in the outside folder
    } casos[] = {
        {"article", "imagenes", "A1.png"},
        {"family", "imagenes_familias", "Frutas.png"},
        {"customer", "imagenes/clientes", "7.png"},
        {"customer, its parent folder", "imagenes", "clientes/7.png"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempDataFolder folder;
        QTemporaryDir fuera;
        ASSERT_TRUE(Basico::Prepara_Instalacion());
        Basico::Perfil_Actual.clear();
        const QString ajeno = fuera.filePath(QString::fromLatin1(c.fichero));
        QDir().mkpath(QFileInfo(ajeno).absolutePath());
        testing_support::writeFile(ajeno, kAjeno);
        const QString enlace = folder.file(QString::fromLatin1(c.carpeta));
        QDir().mkpath(QFileInfo(enlace).absolutePath());
        ASSERT_TRUE(QFile::link(fuera.path(), enlace));
        testing_support::writeFile(folder.file(QStringLiteral("nueva.png")), kPng);
        const QString caso = QString::fromLatin1(c.caso);
        const QString nombrado = QStringLiteral("La carpeta %1 es un enlace que lleva fuera de la carpeta de datos")
                                     .arg(QDir::toNativeSeparators(enlace));
        if (caso == QLatin1String("article")) {
            EXPECT_EQ(Arts::Copia_Imagen(QStringLiteral("nueva.png"), QStringLiteral("A1")), QString());
        } else if (caso == QLatin1String("family")) {
            const QString mensaje = GestFam::Graba_Familia(QString(), QStringLiteral("Frutas"), QStringLiteral("nueva.png"));
            EXPECT_TRUE(mensaje.startsWith(nombrado)) << mensaje.toStdString();
            EXPECT_TRUE(GestFam::Familias().isEmpty());
        } else {
            Clientes::Cliente cliente;
            cliente.pon(QStringLiteral("Codigo"), QStringLiteral("7"));
            cliente.pon(QStringLiteral("Nombre"), QStringLiteral("Ana"));
            const auto fallo = Clientes::Graba_Cliente(cliente, QString(), true,
                                                       {{folder.file(QStringLiteral("nueva.png")), QString()}});
            ASSERT_TRUE(fallo);
            EXPECT_TRUE(fallo->mensaje.startsWith(nombrado)) << fallo->mensaje.toStdString();
        }
        EXPECT_EQ(testing_support::readFile(ajeno), kAjeno);
        EXPECT_EQ(QDir(fuera.path()).entryList(QDir::Files | QDir::Hidden).size(), caso == QLatin1String("customer, its parent folder") ? 0 : 1);
    }
}
