/*
 * Exercises the seller functions on small "Ventas.mdb" files: profile rights, password storage and
 * checking, the conversion of old passwords, and the numbering of seller codes. Functions such as
 * Maximo and Existe_Acceso_Vendedores are given no path, so a test first sets up a temporary data
 * folder and then fills it with creaVendedores. The conversion works on an open database instead,
 * and its effect is read back with passwords. The profile in force is the global
 * Basico::Perfil_Actual, which a test that sets it must clear again.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "foundation/globales.h"
#include "masters/Vendedores.h"
#include "platform/database.h"
#include "platform/messages.h"

using namespace Vendedores;

namespace {

// A "Ventas.mdb" with a Vendedores table holding the given rows (code, name, profile, password;
// a null QVariant is a Null column).
void creaVendedores(const testing_support::TempDataFolder& folder,
                    const std::vector<std::array<QVariant, 4>>& rows)
{
    // A failed ASSERT here leaves only this helper, not the test that called it.
    auto db = platform::Database::create(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral(
        "CREATE TABLE Vendedores (Codigo VARCHAR(10), Nombre VARCHAR(50), Perfil VARCHAR(30), Password VARCHAR(30))")));
    // An empty list leaves a table with no rows, which the tests use as the "no sellers yet" case.
    for (const auto& r : rows)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Vendedores VALUES (?, ?, ?, ?)"),
                                {r[0], r[1], r[2], r[3]}));
}

// Opens its own handle on the file, so it shows what was stored. Callers match the result by
// position with the rows they inserted; a Null password comes out as an empty text.
QStringList passwords(const testing_support::TempDataFolder& folder)
{
    auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
    QStringList out;
    auto rs = db->openRecordset(QStringLiteral("SELECT Password FROM Vendedores"));
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        out << rs->text(QStringLiteral("Password"));
    return out;
}

} // namespace

TEST(Vendedores, TienePermiso)
{
    // Positions count from 1: in "10100000000" position 2 is '0' and refuses, position 3 is '1'
    // and grants. Any character other than '1', such as the '2' or 'a' at position 8, refuses. A
    // profile shorter than the position grants ("101" at 11), and an empty one grants even at
    // position 0, while a filled profile refuses 0 and -1.
    const struct {
        const char* perfil;
        int pos;
        bool expected;
    } cases[] = {
        {"", 8, true},
        {"1", 8, true},
        {"11111111111", 8, true},
        {"10100000000", 2, false},
        {"10100000000", 3, true},
        {"10100002000", 8, false},
        {"1010000a000", 8, false},
        {"101", 11, true},
        {"", 0, true},
        {"11111111111", 0, false},
        {"11111111111", -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tiene_Permiso(QString::fromLatin1(c.perfil), c.pos), c.expected) << c.perfil << " " << c.pos;
}

TEST(Vendedores, ExisteAccesoVendedores)
{
    {
        // Each block has its own folder, so the rows of one case cannot reach the next.
        testing_support::TempDataFolder folder;
        creaVendedores(folder, {});
        EXPECT_FALSE(Existe_Acceso_Vendedores());
    }
    {
        testing_support::TempDataFolder folder;
        // QVariant() stores Null, while the QString() given to LUIS in the next case stores an
        // empty text. The two must be told apart, because an empty profile grants everything and a
        // Null one grants nothing here.
        creaVendedores(folder, {{QVariant(), QStringLiteral("ANA"), QVariant(), QVariant()}});
        EXPECT_FALSE(Existe_Acceso_Vendedores()) << "a Null profile does not count";
    }
    {
        testing_support::TempDataFolder folder;
        creaVendedores(folder, {{QVariant(), QStringLiteral("ANA"), QStringLiteral("10100000000"), QVariant()},
                                {QVariant(), QStringLiteral("LUIS"), QString(), QVariant()}});
        EXPECT_TRUE(Existe_Acceso_Vendedores()) << "an empty profile grants everything";
    }
    // Sellers that cannot be read keep the right withheld: no database, or no table.
    {
        testing_support::TempDataFolder folder;
        EXPECT_TRUE(Existe_Acceso_Vendedores());
        // The returned handle is dropped at once, which leaves a database that exists but has no
        // Vendedores table.
        ASSERT_TRUE(platform::Database::create(folder.file(QStringLiteral("Ventas.mdb"))));
        EXPECT_TRUE(Existe_Acceso_Vendedores());
    }
}

TEST(Vendedores, ComruebaDerechoRefusesWithMessage)
{
    platform::MessageScript script;
    // One answer is enough: of the three checks below, only the first shows a message.
    script.answer(platform::MsgResult::Ok);
    Basico::Perfil_Actual = Perfil_Restringido;
    EXPECT_FALSE(Comprueba_Derecho(Utilidades));
    EXPECT_TRUE(Comprueba_Derecho(Ventas));
    // An empty profile restricts nothing, so the right refused above is now granted. Clearing it
    // also keeps the restricted profile from leaking into later tests.
    Basico::Perfil_Actual.clear();
    EXPECT_TRUE(Comprueba_Derecho(Utilidades));
    // Must stop the test on a mismatch, since the next line indexes the first message. One message
    // for three calls also proves that granted rights stay silent.
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("No tiene permiso para realizar esta operación."));
}

TEST(Vendedores, PasswordsAreSaltedHashes)
{
    // The same text is hashed twice to show that the results differ, so a stored hash can't be
    // checked by hashing the entry again and comparing; Password_Valido has to do it.
    const QString a = Encripta_Password(QStringLiteral("clave1"));
    const QString b = Encripta_Password(QStringLiteral("clave1"));
    EXPECT_TRUE(Es_Hash(a));
    EXPECT_NE(a, b) << "salted";
    EXPECT_FALSE(a.contains(QStringLiteral("clave1")));
    EXPECT_TRUE(Password_Valido(a, QStringLiteral("clave1")));
    EXPECT_FALSE(Password_Valido(a, QStringLiteral("Clave1")));
    // No password is stored as an empty text, not as a hash of nothing, and only an empty entry
    // matches it.
    EXPECT_EQ(Encripta_Password(QString()), QString());
    EXPECT_TRUE(Password_Valido(QString(), QString()));
    EXPECT_FALSE(Password_Valido(QString(), QStringLiteral("x")));
}

TEST(Vendedores, OlderReversibleFormAcceptedOnceAndRehashed)
{
    testing_support::TempDataFolder folder;
    // Letters outside ASCII are used because they must survive the round trip too.
    const QString antigua = Encripta_ASCII(QStringLiteral("ñandú"));
    EXPECT_TRUE(antigua.startsWith(u'*'));
    EXPECT_EQ(Desencripta_ASCII(antigua), QStringLiteral("ñandú"));
    // 30 is the width of the Password column that creaVendedores declares.
    EXPECT_LE(Encripta_ASCII(QStringLiteral("123456")).size(), 30);
    EXPECT_EQ(Encripta_ASCII(QString()), QString());
    EXPECT_EQ(Desencripta_ASCII(QString()), QString());

    QString rehash;
    // The third argument receives a new hash only when the entry matches. After a wrong entry it
    // must stay empty, or a caller could store the hash of a wrong password.
    EXPECT_FALSE(Password_Valido(antigua, QStringLiteral("otra"), &rehash));
    EXPECT_TRUE(rehash.isEmpty());
    EXPECT_TRUE(Password_Valido(antigua, QStringLiteral("ñandú"), &rehash));
    EXPECT_TRUE(Es_Hash(rehash));
    EXPECT_TRUE(Password_Valido(rehash, QStringLiteral("ñandú")));
}

// The upgrade turns every password of the older reversible form into its hash; other values
// (none, a hash, something that is neither) stay as they were, and nobody is told anything.
TEST(Vendedores, OldPasswordsBecomeHashesForEverySeller)
{
    testing_support::TempDataFolder folder;
    const QString hash = Encripta_Password(QStringLiteral("x"));
    const QString antiguaAna = Encripta_ASCII(QStringLiteral("pañal"));
    const QString antiguaLuis = Encripta_ASCII(QStringLiteral("1234"));
    // The two old forms come first, followed by the values that must not change: a hash, a plain
    // text, a starred number that decodes to no character, and a Null.
    creaVendedores(folder, {{QStringLiteral("001"), QStringLiteral("ANA"), QString(), antiguaAna},
                            {QStringLiteral("002"), QStringLiteral("LUIS"), QString(), antiguaLuis},
                            {QStringLiteral("003"), QStringLiteral("EVA"), QString(), hash},
                            {QStringLiteral("004"), QStringLiteral("RAUL"), QString(), QStringLiteral("plana")},
                            {QStringLiteral("005"), QStringLiteral("SOL"), QString(), QStringLiteral("*99999")},
                            {QStringLiteral("006"), QStringLiteral("PEPE"), QString(), QVariant()}});
    // No answers are scripted; the object is there to record any message and must exist before the
    // conversion runs.
    platform::MessageScript script;
    auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(Convierte_Claves_Antiguas(*db));
    const QStringList pw = passwords(folder);
    ASSERT_EQ(pw.size(), 6);
    // Password_Valido accepts the old form as well, so the Es_Hash check that follows is what
    // proves the conversion.
    EXPECT_TRUE(Password_Valido(pw[0], QStringLiteral("pañal")));
    EXPECT_TRUE(Es_Hash(pw[0]));
    EXPECT_TRUE(Password_Valido(pw[1], QStringLiteral("1234")));
    // Exact equality matters: hashing again would bring a new salt and a different text.
    EXPECT_EQ(pw[2], hash);
    EXPECT_EQ(pw[3], QStringLiteral("plana"));
    EXPECT_EQ(pw[4], QStringLiteral("*99999"));
    EXPECT_EQ(pw[5], QString());
    // A second run changes nothing.
    ASSERT_TRUE(Convierte_Claves_Antiguas(*db));
    EXPECT_EQ(passwords(folder), pw);
    EXPECT_TRUE(script.shown().empty());
}

TEST(Vendedores, StoredValuesTheLoginCanCheck)
{
    // An old-form value needs a leading '*' followed by numbers that stand for characters. A lone
    // "*", the letter in "*12a" and the missing leading star in "1845*1860" each break that.
    const struct {
        QVariant valor;
        bool valida;
    } casos[] = {
        {QVariant(), true},
        {QString(), true},
        {Encripta_Password(QStringLiteral("a")), true},
        {Encripta_ASCII(QStringLiteral("abc")), true},
        {QStringLiteral("plana"), false},
        {QStringLiteral("*"), false},
        {QStringLiteral("*12a"), false},
        {QStringLiteral("*99999"), false},   // no character of the code page
        {QStringLiteral("1845*1860"), false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Clave_Guardada_Valida(c.valor), c.valida) << c.valor.toString().toStdString();
}

TEST(Vendedores, MaximoNumbersCodes)
{
    {
        testing_support::TempDataFolder folder;
        creaVendedores(folder, {});
        EXPECT_EQ(Maximo(true), QStringLiteral("001"));
    }
    {
        testing_support::TempDataFolder folder;
        creaVendedores(folder, {{QStringLiteral("001"), QStringLiteral("A"), QVariant(), QVariant()},
                                {QStringLiteral("007"), QStringLiteral("B"), QVariant(), QVariant()},
                                {QStringLiteral("12"), QStringLiteral("C"), QVariant(), QVariant()}});
        // The highest code is taken as a number and padded to three digits: 001, 007 and 12 give
        // 12 + 1 = "013", though "12" itself was stored with two.
        EXPECT_EQ(Maximo(false), QStringLiteral("013"));
    }
    // Rows B (Null) and D (empty) both lack a code. With true they are given 008 and 009,
    // following the highest code 007, and the next free one is "010"; with false the answer is
    // simply 007 + 1 = "008".
    for (const bool autonumerar : {true, false}) {
        testing_support::TempDataFolder folder;
        creaVendedores(folder, {{QStringLiteral("001"), QStringLiteral("A"), QVariant(), QVariant()},
                                {QVariant(), QStringLiteral("B"), QVariant(), QVariant()},
                                {QStringLiteral("007"), QStringLiteral("C"), QVariant(), QVariant()},
                                {QString(), QStringLiteral("D"), QVariant(), QVariant()}});
        EXPECT_EQ(Maximo(autonumerar), autonumerar ? QStringLiteral("010") : QStringLiteral("008"));
        if (autonumerar) {
            auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT Codigo FROM Vendedores WHERE Nombre='B'")).toString(), QStringLiteral("008"));
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT Codigo FROM Vendedores WHERE Nombre='D'")).toString(), QStringLiteral("009"));
        }
    }
}
