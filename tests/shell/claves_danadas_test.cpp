#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/fixtures.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "shell/Password.h"

using testing_support::readFile;
using testing_support::TempDataFolder;
using testing_support::writeFile;
using Estado = ClavesFichero::Estado;

// A damaged "pass.int" is told by name instead of refusing every password as wrong; the safety
// copy of the last sound file (the till's own folder) is offered, and after Sí it is put back and
// the password checked against it. Nothing is ever accepted from the damaged file itself.
TEST(ClavesDanadas, DamagedProgramPasswordIsToldAndItsCopyOffered)
{
    QTemporaryDir caja;
    const QString localAntes = platform::localFolder();
    platform::setLocalFolder(caja.path());
    const QString dano = QStringLiteral("El archivo pass.int está dañado: no contiene un password válido.");
    const QByteArray casos[] = {
        "$argon2id$v=19$m=65536,t=2,p=1$cortado\r\n",
        "$argon2id$basura\x01\r\n",
        "\x05\x06\x07\r\n",   // the older form of control characters
    };
    for (const QByteArray& danado : casos) {
        SCOPED_TRACE(danado.toStdString());
        QFile::remove(caja.filePath(QStringLiteral("pass.int.copia")));
        TempDataFolder datos;
        const QString fichero = datos.file(QStringLiteral("pass.int"));
        // Without a copy.
        writeFile(fichero, danado);
        for (const char* tecleada : {"", "clave1", "x"}) {
            platform::MessageScript script;
            script.answer(platform::MsgResult::Ok);
            EXPECT_EQ(Password::Comprueba_Password(QString::fromLatin1(tecleada)), Estado::Danada);
            EXPECT_EQ(script.texts(), QStringList {dano + QStringLiteral(" No se puede comprobar el password.")});
        }
        EXPECT_EQ(readFile(fichero), danado);

        // A sound file checked once leaves its copy.
        ASSERT_TRUE(Password::Graba_Password(QStringLiteral("clave1")));
        const QByteArray sano = readFile(fichero);
        ASSERT_EQ(Password::Comprueba_Password(QStringLiteral("clave1")), Estado::Valida);
        writeFile(fichero, danado);
        {
            platform::MessageScript script;
            script.answer(platform::MsgResult::No);
            EXPECT_EQ(Password::Comprueba_Password(QStringLiteral("clave1")), Estado::Danada);
            ASSERT_EQ(script.texts().size(), 1);
            EXPECT_TRUE(script.texts()[0].startsWith(dano + QStringLiteral(" ¿Desea recuperar la copia de seguridad guardada el ")));
            EXPECT_EQ(readFile(fichero), danado);
        }
        {
            platform::MessageScript script;
            script.answer(platform::MsgResult::Yes);
            EXPECT_EQ(Password::Comprueba_Password(QStringLiteral("otra")), Estado::No_Valida);
            EXPECT_EQ(readFile(fichero), sano);
        }
        EXPECT_EQ(Password::Comprueba_Password(QStringLiteral("clave1")), Estado::Valida);
    }
    platform::setLocalFolder(localAntes);
}
