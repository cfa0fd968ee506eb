/*
 * Tries to save an article, a family and a customer with a new picture when the picture folder
 * cannot be used, either because it is a link leading out of the data folder or because it is
 * read-only. Each case builds a fresh data folder, spoils one picture folder, runs the save and
 * then looks at the message, the stored data and the files on disk. Picture and record go
 * together: a refused picture must also stop the record.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/fixtures.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "masters/Arts_Graba.h"
#include "masters/Arts_Imagenes.h"
#include "masters/Clientes_datos.h"
#include "masters/GestFam.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"

#include <cerrno>

using testing_support::TempDataFolder;

namespace {

// Only the PNG signature is real; plain text follows it. The saves accept this, as the last checks
// of the read-only test show. The length is given so that exactly those 8 bytes are taken.
const QByteArray kPng = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray("nueva");
const QByteArray kAjeno("fichero de otra carpeta");

// The articles stored (code and picture).
QStringList articulos()
{
    QStringList filas;
    auto db = platform::Database::open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    // If the database or the query fails to open, rs is null and the list comes back empty.
    auto rs = db ? db->openRecordset(QStringLiteral("SELECT CBarras, Ruta FROM Arts ORDER BY cint")) : nullptr;
    for (; rs && !rs->eof(); rs->moveNext())
        filas << rs->text(QStringLiteral("CBarras")) + u'|' + rs->text(QStringLiteral("Ruta"));
    return filas;
}

} // namespace

// A picture folder of the data folder that is a link leading out of it is never written
// through: the article, family and customer saves leave the outside file as it was, name the
// link and save nothing.
TEST(ImagenesFuera, APictureFolderLinkedOutIsNeverWrittenThrough)
{
    // In the last case the link is one level above the folder the picture goes into, so looking at
    // the final folder alone would not find it.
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
        // The outside file already has the name the save would use, so writing through the link
        // would replace its content.
        testing_support::writeFile(ajeno, kAjeno);
        const QString enlace = folder.file(QString::fromLatin1(c.carpeta));
        // Only the parent is created, because QFile::link does not replace an existing entry and
        // the link itself must not be there yet.
        QDir().mkpath(QFileInfo(enlace).absolutePath());
        ASSERT_TRUE(QFile::link(fuera.path(), enlace));
        testing_support::writeFile(folder.file(QStringLiteral("nueva.png")), kPng);
        const QString caso = QString::fromLatin1(c.caso);
        // The message has to name the link itself, which in the last case is "imagenes" and not
        // "imagenes/clientes".
        const QString nombrado = QStringLiteral("La carpeta %1 es un enlace que lleva fuera de la carpeta de datos")
                                     .arg(QDir::toNativeSeparators(enlace));
        if (caso == QLatin1String("article")) {
            Arts::Ficha ficha;
            ficha.codigo = QStringLiteral("A1");
            ficha.concepto = QStringLiteral("Pan");
            ficha.lblRuta = QStringLiteral("nueva.png");
            QString error;
            EXPECT_FALSE(Arts::alta(ficha, &error));
            EXPECT_TRUE(error.startsWith(nombrado)) << error.toStdString();
            EXPECT_TRUE(error.endsWith(QStringLiteral("El artículo no se ha guardado."))) << error.toStdString();
            EXPECT_EQ(articulos(), QStringList());
        } else if (caso == QLatin1String("family")) {
            const QString mensaje = GestFam::Graba_Familia(QString(), QStringLiteral("Frutas"), QStringLiteral("nueva.png"));
            EXPECT_TRUE(mensaje.startsWith(nombrado)) << mensaje.toStdString();
            EXPECT_TRUE(GestFam::Familias().isEmpty());
        } else {
            Clientes::Cliente cliente;
            cliente.pon(QStringLiteral("Codigo"), QStringLiteral("7"));
            cliente.pon(QStringLiteral("Nombre"), QStringLiteral("Ana"));
            // The customer's picture is passed as a full path, while the article and the family
            // give a name relative to the data folder.
            const auto fallo = Clientes::Graba_Cliente(cliente, QString(), true,
                                                       {{folder.file(QStringLiteral("nueva.png")), QString()}});
            ASSERT_TRUE(fallo);
            EXPECT_TRUE(fallo->mensaje.startsWith(nombrado)) << fallo->mensaje.toStdString();
        }
        EXPECT_EQ(testing_support::readFile(ajeno), kAjeno);
        // The listing does not go into subfolders, so the last case, whose file lies in
        // "clientes", expects 0 at the top and the others expect their one file. Hidden files are
        // included to catch temporary leftovers.
        EXPECT_EQ(QDir(fuera.path()).entryList(QDir::Files | QDir::Hidden).size(), caso == QLatin1String("customer, its parent folder") ? 0 : 1);
    }
}

// A picture folder that may not be written into (read-only) refuses the article, family and
// customer saves with a message naming the folder and the reason; nothing is stored, nothing is
// left in the folder, and the same card saves once the folder may be written again.
TEST(ImagenesFuera, AReadOnlyPictureFolderRefusesTheSaveAndSaysWhy)
{
    const struct {
        const char* caso;
        const char* carpeta;
        const char* guardado;   // the end of the refusal
    } casos[] = {
        {"article", "imagenes", "El artículo no se ha guardado."},
        {"family", "imagenes_familias", "La familia no se ha guardado."},
        {"customer", "imagenes/clientes", "El cliente no se ha guardado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempDataFolder folder;
        ASSERT_TRUE(Basico::Prepara_Instalacion());
        Basico::Perfil_Actual.clear();
        const QString caso = QString::fromLatin1(c.caso);
        // Cleaned so that the path reads the same as the one in the message compared below.
        const QString carpeta = QDir::cleanPath(folder.file(QString::fromLatin1(c.carpeta)));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        testing_support::writeFile(folder.file(QStringLiteral("nueva.png")), kPng);
        Arts::Ficha ficha;
        ficha.codigo = QStringLiteral("A1");
        ficha.concepto = QStringLiteral("Pan");
        ficha.lblRuta = QStringLiteral("nueva.png");
        Clientes::Cliente cliente;
        cliente.pon(QStringLiteral("Codigo"), QStringLiteral("7"));
        cliente.pon(QStringLiteral("Nombre"), QStringLiteral("Ana"));
        const std::vector<std::pair<QString, QString>> fotos {{folder.file(QStringLiteral("nueva.png")), QString()}};
        // The save's outcome: "" when saved, else the message.
        const auto guarda = [&]() -> QString {
            if (caso == QLatin1String("article")) {
                QString error;
                return Arts::alta(ficha, &error) ? QString() : error;
            }
            if (caso == QLatin1String("family"))
                return GestFam::Graba_Familia(QString(), QStringLiteral("Frutas"), QStringLiteral("nueva.png"));
            const auto fallo = Clientes::Graba_Cliente(cliente, QString(), true, fotos);
            return fallo ? fallo->mensaje : QString();
        };
        // The customer is counted by the stored photos of code 7. The cast is there because a
        // lambda without a declared return type needs the same type in all its returns.
        const auto guardados = [&] {
            if (caso == QLatin1String("article"))
                return articulos().size();
            if (caso == QLatin1String("family"))
                return GestFam::Familias().size();
            return qsizetype(Clientes::Lee_Fotos(QStringLiteral("7")).size());
        };
        {
            // Read-only for everyone; the seam fails the write as well where permissions do not
            // hold (a run as root).
            ASSERT_TRUE(QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                           | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                           | QFileDevice::ExeOther));
            platform::FailingWritesForTest soloLectura(EACCES);
            const QString mensaje = guarda();
            // Both texts are passed to a single arg call, so a percent sign in the folder's path
            // is not taken for a placeholder.
            EXPECT_EQ(mensaje, QStringLiteral("No se ha podido guardar la imagen en la carpeta %1: la carpeta no admite "
                                              "escritura (no hay permiso para escribir en ella). %2")
                                   .arg(QDir::toNativeSeparators(carpeta), QString::fromUtf8(c.guardado)));
            EXPECT_EQ(guardados(), 0);
            // Hidden files count too: a temporary file left by the failed write would show here.
            EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
        // The simulated failure ended with the block above; with the permission back as well,
        // nothing stops the retry.
        ASSERT_TRUE(QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        EXPECT_EQ(guarda(), QString());
        EXPECT_EQ(guardados(), 1);
        // The retry leaves one picture, so the refused attempt added no second copy.
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files).size(), 1);
    }
}
