#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/fixtures.h"
#include "foundation/bases.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "shell/Bienv.h"

using testing_support::TempDataFolder;

namespace {

const QString kAvisoDll = QStringLiteral(
    "No se encuentra la base de datos Ventas.mdb.\r\nSe recuperará de la copia guardada a la salida del programa (dll.spa).");
// A missing file is offered as missing, not damaged.
const QString kOferta = QStringLiteral(
    "No se encuentra la base de datos: Ventas.mdb. Dicha base de datos puede ser restaurada");
const QString kFin = QStringLiteral(
    "No se ha podido recuperar la base de datos Ventas.mdb de ninguna de sus copias (se han probado: %1). "
    "El programa se cerrará.");
const QString kIndebido = QStringLiteral("El programa puede funcionar indebidamente.");

const QByteArray kBasura = QByteArray("no es una base ").repeated(300);

// A sound master database whose one seller is `vendedor`, as the file's bytes.
QByteArray ventasSana(const QString& vendedor)
{
    TempDataFolder aparte;
    EXPECT_TRUE(Basico::Prepara_Instalacion());
    {
        auto db = platform::Database::open(aparte.file(QStringLiteral("Ventas.mdb")));
        EXPECT_TRUE(db->execute(QStringLiteral("DELETE FROM Vendedores")));
        EXPECT_TRUE(db->execute(QStringLiteral("INSERT INTO Vendedores (Nombre) VALUES (?)"), {vendedor}));
    }
    return testing_support::readFile(aparte.file(QStringLiteral("Ventas.mdb")));
}

QString vendedorDe(const QString& ruta)
{
    auto db = platform::Database::open(ruta);
    return db ? db->scalar(QStringLiteral("SELECT Nombre FROM Vendedores")).toString() : QStringLiteral("sin base");
}

} // namespace

// "Ventas.mdb" missing: a source that cannot be used (the exit copy, a safety copy) is passed
// over and the next one offered; the start ends, naming what it tried, only when none can be used,
// and never leaves an empty master database in place of the lost one.
TEST(RecuperaVentas, FailingSourcesArePassedOverForTheNext)
{
    const QByteArray sana1 = ventasSana(QStringLiteral("UNO"));
    const QByteArray sana2 = ventasSana(QStringLiteral("DOS"));
    struct Mensaje {
        QString inicio;
        platform::MsgResult respuesta;
    };
    const auto Ok = platform::MsgResult::Ok;
    const auto Si = platform::MsgResult::Yes;
    const auto No = platform::MsgResult::No;
    const QString dllFallida = QStringLiteral("No se pudo recuperar Ventas.mdb de la copia dll.spa.");
    const struct {
        const char* caso;
        QByteArray dll, copia1, copia2;   // empty: no such file
        std::vector<Mensaje> mensajes;
        bool sigue;
        const char* vendedor;   // of the "Ventas.mdb" afterwards (nullptr: none)
    } casos[] = {
        {"dll.spa damaged, Ventas.001 sound", kBasura, sana1, {},
         {{kAvisoDll, Ok}, {dllFallida, Ok}, {kOferta, Si}}, true, "UNO"},
        {"dll.spa and Ventas.001 damaged, Ventas.002 sound", kBasura, kBasura, sana2,
         {{kAvisoDll, Ok}, {dllFallida, Ok}, {kOferta, Si}}, true, "DOS"},
        {"no dll.spa, Ventas.001 damaged, Ventas.002 sound", {}, kBasura, sana2, {{kOferta, Si}}, true, "DOS"},
        {"dll.spa sound", sana2, sana1, {}, {{kAvisoDll, Ok}}, true, "DOS"},
        {"every source damaged", kBasura, kBasura, kBasura,
         {{kAvisoDll, Ok}, {dllFallida, Ok}, {kFin.arg(QStringLiteral("dll.spa, Ventas.001, Ventas.002")), Ok}}, false, nullptr},
        {"dll.spa damaged, no copies", kBasura, {}, {},
         {{kAvisoDll, Ok}, {dllFallida, Ok}, {kFin.arg(QStringLiteral("dll.spa")), Ok}}, false, nullptr},
        {"dll.spa damaged, the sound copy refused", kBasura, sana1, {},
         {{kAvisoDll, Ok}, {dllFallida, Ok}, {kOferta, No}, {kIndebido, Ok}, {kFin.arg(QStringLiteral("dll.spa")), Ok}}, false,
         nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempDataFolder folder;
        const struct {
            const char* nombre;
            const QByteArray& contenido;
        } ficheros[] = {{"dll.spa", c.dll}, {"Ventas.001", c.copia1}, {"Ventas.002", c.copia2}};
        for (const auto& f : ficheros)
            if (!f.contenido.isEmpty())
                testing_support::writeFile(folder.file(QString::fromLatin1(f.nombre)), f.contenido);
        platform::MessageScript script;
        for (const Mensaje& m : c.mensajes)
            script.answer(m.respuesta);
        EXPECT_EQ(Bienv::Prepara_Bases([] { return false; }), c.sigue);
        const auto mostrados = script.texts();
        ASSERT_EQ(size_t(mostrados.size()), c.mensajes.size());
        for (size_t i = 0; i < c.mensajes.size(); ++i)
            EXPECT_TRUE(mostrados[qsizetype(i)].startsWith(c.mensajes[i].inicio)) << mostrados[qsizetype(i)].toStdString();
        const QString ventas = folder.file(QStringLiteral("Ventas.mdb"));
        if (c.vendedor) {
            EXPECT_EQ(vendedorDe(ventas), QString::fromLatin1(c.vendedor));
        } else {
            EXPECT_FALSE(QFile::exists(ventas));
            // Nothing was touched: each source stays as it was, and no other database was made.
            for (const auto& f : ficheros)
                EXPECT_EQ(testing_support::readFile(folder.file(QString::fromLatin1(f.nombre))), f.contenido) << f.nombre;
            EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.mdb")}, QDir::Files).isEmpty());
        }
        // The exit copy is kept whatever happened.
        EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("dll.spa"))), c.dll);
    }
}
