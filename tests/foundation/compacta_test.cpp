/*
 * Runs Basico::Compacta_Base on real files in a temporary data folder. A test builds CPostal.mdb
 * with preparaBase, compacts it, then reads the codes back through codigos and compares them with
 * kDiez, so a lost or extra row shows at once. A MessageScript records the messages shown and
 * supplies their answers. FalloInyectado makes one chosen step of the compaction fail, which lets
 * the last test stop the work at each listed step and then repeat it without the failure.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "common/fixtures.h"
#include "foundation/compacta.h"
#include "platform/database.h"
#include "platform/messages.h"

using testing_support::TempDataFolder;

namespace {

// "CPostal.mdb" with many rows, most of them deleted again, so that compaction has room to gain.
void preparaBase(const TempDataFolder& folder)
{
    // The handle is a local of this function, so it goes out of scope before a test compacts the
    // file.
    auto db = platform::Database::create(folder.file(QStringLiteral("CPostal.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE CPostal (Codigo VARCHAR(15), Población VARCHAR(50))")));
    // One transaction around the 3000 inserts commits them together instead of one at a time.
    ASSERT_TRUE(db->beginWrite());
    // Codes are padded to five digits, 7 becoming "00007", so that text order is also number
    // order; the DELETE below and the ORDER BY in codigos depend on it. The 200 characters in each
    // row give the file its bulk.
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO CPostal VALUES (?, ?)"),
                                {QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QString(200, u'x')}));
    ASSERT_TRUE(db->commit());
    // Leaves "00000" to "00009" and removes the other 2990 rows. The space they took is what the
    // size check expects compaction to give back.
    ASSERT_TRUE(db->execute(QStringLiteral("DELETE FROM CPostal WHERE Codigo > '00009'")));
}

// A file that does not open or a table that cannot be read yields a marker text, not an empty
// list, so a failed comparison tells these cases from a table without rows.
QStringList codigos(const QString& ruta)
{
    auto db = platform::Database::open(ruta);
    if (!db)
        return {QStringLiteral("<no abre>")};
    QStringList out;
    auto rs = db->openRecordset(QStringLiteral("SELECT Codigo FROM CPostal ORDER BY Codigo"));
    if (!rs)
        return {QStringLiteral("<no lee>")};
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        out << rs->text(QStringLiteral("Codigo"));
    return out;
}

// The ten codes that the DELETE in preparaBase spares, in the order codigos returns them.
const QStringList kDiez = {QStringLiteral("00000"), QStringLiteral("00001"), QStringLiteral("00002"),
                           QStringLiteral("00003"), QStringLiteral("00004"), QStringLiteral("00005"),
                           QStringLiteral("00006"), QStringLiteral("00007"), QStringLiteral("00008"),
                           QStringLiteral("00009")};

// The failure lasts as long as the object: the destructor installs an empty function again. The
// step is captured by value because the stored function is called after the constructor has
// returned.
struct FalloInyectado {
    explicit FalloInyectado(compaction::Step paso)
    {
        compaction::setFailure([paso](compaction::Step s) { return s == paso; });
    }
    ~FalloInyectado() { compaction::setFailure({}); }
};

} // namespace

TEST(CompactaBase, CompactaSinPerderDatos)
{
    TempDataFolder folder;
    preparaBase(folder);
    // Measured after the deletion and before compaction, so the later comparison counts only what
    // compaction itself gains.
    const qint64 antes = QFileInfo(folder.file(QStringLiteral("CPostal.mdb"))).size();
    // No answer is queued, since a successful compaction must show nothing even with true as
    // second argument.
    platform::MessageScript script;

    EXPECT_TRUE(Basico::Compacta_Base(QStringLiteral("CPostal.mdb"), true));
    EXPECT_EQ(codigos(folder.file(QStringLiteral("CPostal.mdb"))), kDiez);
    EXPECT_LT(QFileInfo(folder.file(QStringLiteral("CPostal.mdb"))).size(), antes);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Puente.mdb"))));
    EXPECT_TRUE(script.shown().empty());
}

TEST(CompactaBase, QuitaUnPuenteQueQuedo)
{
    TempDataFolder folder;
    preparaBase(folder);
    // The leftover is plain text and no database, so the ten codes can only come back if it is
    // discarded and not reused.
    testing_support::writeFile(folder.file(QStringLiteral("Puente.mdb")), "restos de una compactación anterior");
    EXPECT_TRUE(Basico::Compacta_Base(QStringLiteral("CPostal.mdb"), true));
    EXPECT_EQ(codigos(folder.file(QStringLiteral("CPostal.mdb"))), kDiez);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Puente.mdb"))));
}

TEST(CompactaBase, BaseQueNoExiste)
{
    TempDataFolder folder;
    {
        // The inner block ends this script before the silent call below gets a script of its own.
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
        EXPECT_FALSE(Basico::Compacta_Base(QStringLiteral("Aparatos.mdb"), true));
        ASSERT_EQ(script.shown().size(), 2u);
        // The wording of the first message is left free; only that of the second is fixed.
        EXPECT_FALSE(script.shown()[0].text.isEmpty());
        EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(script.shown()[1].text, QStringLiteral("No se compactó correctamente la base de datos Aparatos.mdb"));
        EXPECT_EQ(script.shown()[1].icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(script.shown()[1].buttons, platform::MsgButtons::Ok);
    }
    platform::MessageScript script;
    // With false the result is still a failure, but no message may appear.
    EXPECT_FALSE(Basico::Compacta_Base(QStringLiteral("Aparatos.mdb"), false));
    EXPECT_TRUE(script.shown().empty());
    // Neither call may create the missing database as a side effect.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Aparatos.mdb"))));
}

// Stopped between any two steps, the database keeps every row; the next compaction succeeds.
TEST(CompactaBase, InterrumpidaEnCualquierPasoNoPierdeNada)
{
    using compaction::Step;
    for (Step paso : {Step::RemoveScratch, Step::Compact, Step::CheckCopy, Step::PutBack, Step::RemoveScratchAfter}) {
        // A new folder for each step keeps the remains of one interruption out of the next.
        TempDataFolder folder;
        preparaBase(folder);
        platform::MessageScript script;
        // Two answers cover the two messages of the interrupted run; the later repeat is expected
        // to succeed.
        script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
        {
            // The block ends the injected failure before the repeat below, which would otherwise
            // stop at the same step.
            FalloInyectado fallo(paso);
            EXPECT_FALSE(Basico::Compacta_Base(QStringLiteral("CPostal.mdb"), true)) << int(paso);
        }
        ASSERT_EQ(script.shown().size(), 2u) << int(paso);
        EXPECT_EQ(script.shown()[1].text, QStringLiteral("No se compactó correctamente la base de datos CPostal.mdb"))
            << int(paso);
        EXPECT_EQ(codigos(folder.file(QStringLiteral("CPostal.mdb"))), kDiez) << int(paso);
        // Whether the scratch file remains depends on the step that failed, so both outcomes are
        // accepted, but one that remains must hold all ten rows.
        if (QFile::exists(folder.file(QStringLiteral("Puente.mdb")))) {
            EXPECT_EQ(codigos(folder.file(QStringLiteral("Puente.mdb"))), kDiez) << int(paso);
        }

        // Starts from whatever the interrupted run left behind, a scratch file included, and must
        // remove that too.
        EXPECT_TRUE(Basico::Compacta_Base(QStringLiteral("CPostal.mdb"), true)) << int(paso);
        EXPECT_EQ(codigos(folder.file(QStringLiteral("CPostal.mdb"))), kDiez) << int(paso);
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Puente.mdb")))) << int(paso);
    }
}
