#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <sys/stat.h>

#include "common/child_process.h"
#include "common/fixtures.h"
#include "common/golden.h"
#include "foundation/bases.h"
#include "foundation/revision_bases.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "shell/Bienv.h"
#include "shell/Salida.h"

using testing_support::TempDataFolder;

namespace {

const char* const kDiarioCarpeta = "VENDARO_DIARIO_CARPETA";
const char* const kDiarioBase = "VENDARO_DIARIO_BASE";

// Answers every question with `si` and every notice with OK, keeping the texts in order.
class Respuestas : public platform::MessageBackend {
public:
    explicit Respuestas(bool si)
        : m_si(si), m_previa(platform::messageBackend())
    {
        platform::setMessageBackend(this);
    }
    ~Respuestas() override { platform::setMessageBackend(m_previa); }
    platform::MsgAnswer show(const platform::ShownMessage& m) override
    {
        textos << m.text;
        platform::MsgAnswer a;
        a.result = m.buttons == platform::MsgButtons::YesNo ? (m_si ? platform::MsgResult::Yes : platform::MsgResult::No)
                                                            : platform::MsgResult::Ok;
        return a;
    }
    QStringList textos;

private:
    bool m_si;
    platform::MessageBackend* m_previa;
};

// A write over the database `base` of `carpeta` cut by a killed process: the engine wrote into
// the file before the commit, so the journal left beside it is hot.
void cortaEscritura(const QString& carpeta, const QString& base)
{
    const QString ruta = QDir(carpeta).filePath(base);
    const qint64 antes = QFileInfo(ruta).size();
    QProcess hijo;
    testing_support::startChildTest(hijo, QStringLiteral("DiariosAjenos.DISABLED_EscrituraCortada"),
                                    {{QString::fromLatin1(kDiarioCarpeta), carpeta}, {QString::fromLatin1(kDiarioBase), base}});
    ASSERT_TRUE(testing_support::waitForLine(hijo));
    ::kill(pid_t(hijo.processId()), SIGKILL);
    ASSERT_TRUE(hijo.waitForFinished(30000));
    ASSERT_GT(QFileInfo(ruta + QStringLiteral("-journal")).size(), 0);
    ASSERT_GT(QFileInfo(ruta).size(), antes);
}

QStringList apartados(const QString& carpeta, const QString& base)
{
    return QDir(carpeta).entryList({base + QStringLiteral("-journal.apartado-*")}, QDir::Files | QDir::System);
}

bool sana(const QString& ruta)
{
    auto db = platform::Database::open(ruta);
    return db && db->checkIntegrity();
}

QStringList clientes(const QString& ruta)
{
    auto db = platform::Database::open(ruta);
    auto rs = db ? db->openRecordset(QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre")) : nullptr;
    QStringList nombres;
    for (; rs && !rs->eof(); rs->moveNext())
        nombres << rs->text(QStringLiteral("Nombre"));
    return nombres;
}

// A shop after a day: its files, one customer, the start's safety copies and the exit copy.
void preparaTienda(const TempDataFolder& folder)
{
    ASSERT_TRUE(Basico::Prepara_Instalacion());
    Basico::Comprueba_Bases();
    {
        auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'García')")));
    }
    Principal::Revisa_Bases();
    ASSERT_TRUE(Principal::Copia_Salida_Ventas());
}

const QString kAparte = QStringLiteral("El fichero %1 es el diario de otra base de datos %2");

} // namespace

// Run by the tests below in a process of its own: a large write left open until it is killed.
TEST(DiariosAjenos, DISABLED_EscrituraCortada)
{
    const QString carpeta = qEnvironmentVariable(kDiarioCarpeta);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the tests of foreign journals";
    platform::setDataFolder(carpeta);
    auto db = platform::Database::open(QDir(carpeta).filePath(qEnvironmentVariable(kDiarioBase)));
    ASSERT_TRUE(db);
    // A small cache makes the engine write pages into the file before the commit.
    db->setPageCacheKiB(16);
    ASSERT_TRUE(db->beginWrite());
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Relleno (Texto TEXT)")));
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Relleno (Texto) VALUES (?)"), {QString(2000, u'x')}));
    testing_support::tellReady();
    for (;;)
        QThread::sleep(1);
}

// A database the start puts in place (the exit copy brought back, a restore, a new file) never
// takes a journal left by another file under its name: whether "Ventas.mdb" or the year's file
// is lost or is no file, with a hot journal beside it, and whatever the answer to the restore, the
// database after the start is its copy byte for byte and sound, or missing and named; the
// journal is set aside and named; the exit copy is never made from a damaged file.
TEST(DiariosAjenos, ADatabasePutInPlaceNeverTakesAnotherFilesJournal)
{
    const struct {
        const char* base;
        bool especial;   // no file: a named pipe in its place; else missing
        bool si;         // the answer to the restore offered
    } casos[] = {
        {"Ventas.mdb", false, false}, {"Ventas.mdb", false, true}, {"Ventas.mdb", true, false},
        {"Ventas.mdb", true, true},   {"2026.mdb", false, false},  {"2026.mdb", false, true},
        {"2026.mdb", true, false},    {"2026.mdb", true, true},
    };
    for (const auto& c : casos) {
        const QString base = QString::fromLatin1(c.base);
        SCOPED_TRACE(QStringLiteral("%1 %2, answer %3")
                         .arg(base, c.especial ? QStringLiteral("a pipe") : QStringLiteral("missing"),
                              c.si ? QStringLiteral("Sí") : QStringLiteral("No"))
                         .toStdString());
        TempDataFolder folder;
        testing_support::FixedClock reloj {QDateTime(QDate(2026, 5, 15), QTime(10, 0))};
        preparaTienda(folder);
        const bool ventas = base == QLatin1String("Ventas.mdb");
        // A lost "Ventas.mdb" comes back from the exit copy without a question; otherwise from
        // its newest safety copy, when the user says so.
        const QString copia = ventas && !c.especial ? QStringLiteral("dll.spa") : Principal::Nombre_Copia(base, 1);
        const QByteArray bytesCopia = testing_support::readFile(folder.file(copia));
        const QByteArray dllAntes = testing_support::readFile(folder.file(QStringLiteral("dll.spa")));
        ASSERT_FALSE(bytesCopia.isEmpty());

        cortaEscritura(folder.path(), base);
        const QString ruta = folder.file(base);
        ASSERT_TRUE(QFile::remove(ruta));
        if (c.especial)
            ASSERT_EQ(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);

        Respuestas respuestas(c.si);
        const bool sigue = Bienv::Prepara_Bases([] { return false; });
        if (sigue) {
            Basico::Comprueba_Bases();
            Principal::Revisa_Bases();
        }
        const bool restaurada = (ventas && !c.especial) || c.si;
        // The journal was set aside and named, never applied.
        EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-journal")));
        const QStringList aparte = apartados(folder.path(), base);
        EXPECT_EQ(aparte.size(), 1);
        ASSERT_FALSE(respuestas.textos.isEmpty());
        EXPECT_TRUE(respuestas.textos.constFirst().startsWith(
            kAparte.arg(QDir::toNativeSeparators(ruta + QStringLiteral("-journal")), base)))
            << respuestas.textos.join(u'\n').toStdString();
        EXPECT_TRUE(respuestas.textos.constFirst().contains(
            QDir::toNativeSeparators(folder.file(aparte.value(0, QStringLiteral("-"))))));
        if (restaurada) {
            EXPECT_TRUE(sigue);
            EXPECT_EQ(testing_support::readFile(ruta), bytesCopia);
            EXPECT_TRUE(sana(ruta));
        } else if (!c.especial) {
            // Declined: missing, and named as missing, not damaged.
            EXPECT_FALSE(QFileInfo::exists(ruta));
            EXPECT_TRUE(respuestas.textos.join(u'\n').contains(QStringLiteral("No se encuentra la base de datos")))
                << respuestas.textos.join(u'\n').toStdString();
            EXPECT_FALSE(respuestas.textos.join(u'\n').contains(QStringLiteral("deteriorada")));
        } else {
            // Declined: the pipe stays, named; nothing was made in its place.
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(ruta).constData(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
            EXPECT_TRUE(respuestas.textos.join(u'\n').contains(QStringLiteral("es una tubería con nombre")));
        }
        if (sigue)
            Principal::Copia_Salida_Ventas();
        // The exit copy holds the master data as it was kept; a copy made again from a restored
        // file holds the same rows.
        if (ventas && c.especial && c.si) {
            EXPECT_EQ(clientes(folder.file(QStringLiteral("dll.spa"))), QStringList {QStringLiteral("García")});
        } else {
            EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("dll.spa"))), dllAntes);
        }
        EXPECT_TRUE(sana(folder.file(QStringLiteral("dll.spa"))));
    }
}
