/*
 * Runs the creation, first start and change of year of the data files against a temporary folder
 * used as the data folder. Prepara_Instalacion puts down the first files, Crea_Base_Ano makes one
 * year's file with Blanco.mdb as its template, and Comprueba_Bases adds the current year's file
 * and the small ones, asking about the counters when a new year begins. The tests then open the
 * files and compare tables, columns and rows with what Esquema lists. Clock, data folder and
 * message backend are shared by the whole process, so a test sets them up before the calls that
 * read them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>
#include <utility>

#include "common/child_process.h"
#include "common/fixtures.h"
#include "foundation/bases.h"
#include "foundation/db_files.h"
#include "foundation/esquema.h"
#include "foundation/notas_ventas.h"
#include "foundation/revision_bases.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "shell/Actualiza.h"

using namespace Basico;
using testing_support::TempDataFolder;

namespace {

// Fixes the clock for one test.
struct FixedClock {
    // The clock belongs to the whole process, so without the reset in the destructor the next test
    // would still run on this day. Build it before any call that works out the current year.
    explicit FixedClock(const QDate& day) { platform::Clock::set(QDateTime(day, QTime(9, 30))); }
    ~FixedClock() { platform::Clock::reset(); }
};

// The caller owns the connection, which ends with the pointer. Some tests open the file in an
// inner block for that reason, so their own connection is gone before the program's code works on
// the same file.
std::unique_ptr<platform::Database> abre(const TempDataFolder& folder, const QString& nombre)
{
    return platform::Database::open(folder.file(nombre));
}

// Every table and column of a file, in the file's order.
// (without a yearly file's notes of what is written to its sale headers, checked apart)
std::map<QString, QStringList> disposicion(platform::Database& db)
{
    // The map sorts by table name, so the order of tables in the file has no effect on a
    // comparison. Each column list keeps its order, so a column in the wrong place does make the
    // comparison fail.
    std::map<QString, QStringList> out;
    for (const QString& t : db.tables())
        if (t != QLatin1String(Notas_Ventas::kTabla))
            out[t] = db.columns(t);
    return out;
}

// Gives a list of tables from Esquema the same shape as disposicion gives a file, so one equality
// check finds a missing table, an extra one, and a column that is absent, added or out of order.
std::map<QString, QStringList> esperada(const Esquema::Tablas& tablas)
{
    std::map<QString, QStringList> out;
    for (const Esquema::Tabla& t : tablas)
        out[t.nombre] = t.nombresColumnas();
    return out;
}

// Files whose names start with a dot: what a creation may leave behind.
QStringList ocultos(const TempDataFolder& folder)
{
    // QDir leaves out names with a leading dot on Unix unless Hidden is asked for. The filter then
    // drops the ordinary files, so an empty result means no such file is left.
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^\\.")));
}

} // namespace

TEST(Instalacion, PrimerArranqueEnCarpetaVacia)
{
    // Building the TempDataFolder is enough to make it the data folder: Prepara_Instalacion takes
    // no path and its files appear here.
    TempDataFolder folder;
    Prepara_Instalacion();

    // The comparison is with the full listing, hidden files included, so a leftover working file
    // fails the test just as a missing database would.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Blanco.mdb"), QStringLiteral("Ventas.mdb")}));
    auto blanco = abre(folder, QStringLiteral("Blanco.mdb"));
    ASSERT_TRUE(blanco);
    EXPECT_TRUE(blanco->tables().isEmpty());
    auto ventas = abre(folder, QStringLiteral("Ventas.mdb"));
    ASSERT_TRUE(ventas);
    // At the current layout with its indexes at once: the upgrade has nothing to add.
    EXPECT_EQ(disposicion(*ventas), esperada(Esquema::Ventas_Actual()));
    // Only the number of indexes is compared, through SQLite's own catalogue. Tables and columns
    // were already compared by name above.
    EXPECT_EQ(ventas->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'")).toInt(),
              Esquema::Indices_Ventas().size());

    // Sellers are listed and articles read at the first start.
    EXPECT_TRUE(ventas->openRecordset(QStringLiteral("SELECT Codigo, Nombre FROM Vendedores")));
    EXPECT_TRUE(ventas->openRecordset(QStringLiteral("SELECT cint, CBarras, Concepto, PVPMon1, PVPMon2 FROM Arts")));
}

TEST(Instalacion, NoSustituyeFicherosExistentes)
{
    TempDataFolder folder;
    Prepara_Instalacion();
    {
        // This row marks the file. If the second Prepara_Instalacion put a new Ventas.mdb in its
        // place, familia would be empty and the last check would fail. Blanco.mdb is removed in
        // between to show that each file is handled by itself: the missing one comes back and the
        // present one stays.
        auto ventas = abre(folder, QStringLiteral("Ventas.mdb"));
        ASSERT_TRUE(ventas->execute(QStringLiteral("INSERT INTO familia (Nombre) VALUES ('Tornillos')")));
    }
    QFile::remove(folder.file(QStringLiteral("Blanco.mdb")));
    Prepara_Instalacion();

    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Blanco.mdb"))));
    auto ventas = abre(folder, QStringLiteral("Ventas.mdb"));
    EXPECT_EQ(ventas->scalar(QStringLiteral("SELECT Nombre FROM familia")).toString(), QStringLiteral("Tornillos"));
}

// The whole first start on an empty folder, as the program runs it: the shipped files, the
// upgrade, the database check and the start-up check.
TEST(Instalacion, PrimerArranqueCompletoDejaLosFicherosEsperados)
{
    TempDataFolder folder;
    // Comprueba_Bases names the year's file after the clock, so this day is what makes 2031.mdb
    // appear in the list below.
    FixedClock reloj(QDate(2031, 5, 2));
    platform::MessageScript script;
    Prepara_Instalacion();
    Principal::Actualiza();
    Principal::Revisa_Bases_Inicio([] { return false; });
    Comprueba_Bases();

    // The list must follow the order QDir::Name gives, which compares character codes and so puts
    // capitals before small letters: CPostal.mdb comes before Cajon.001 because 'P' sorts before
    // 'a', and imagenes comes last. A new file has to be added at its sorted place.
    const QStringList esperados = {
        QStringLiteral(".revision_bases.ini"), QStringLiteral("2031.mdb"),     QStringLiteral("Aparatos.mdb"), QStringLiteral("Blanco.001"),
        QStringLiteral("Blanco.mdb"),   QStringLiteral("CPostal.mdb"),  QStringLiteral("Cajon.001"),
        QStringLiteral("Cajon.mdb"),    QStringLiteral("NivelesP.001"), QStringLiteral("NivelesP.mdb"),
        QStringLiteral("Ventas.001"),   QStringLiteral("Ventas.mdb"),   QStringLiteral("imagenes")};
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              esperados);
    // A first start must not ask or warn about anything. If it does, the texts of the messages are
    // printed with the failure.
    EXPECT_TRUE(script.shown().empty()) << script.texts().join(u'\n').toStdString();
    auto ano = abre(folder, QStringLiteral("2031.mdb"));
    ASSERT_TRUE(ano);
    // Made with its notes of what any program writes to its sale headers: their table, and an
    // insert, change and delete trigger on each of the three.
    EXPECT_TRUE(ano->tables().contains(QLatin1String(Notas_Ventas::kTabla)));
    EXPECT_EQ(disposicion(*ano), esperada(Esquema::Ano_Actual()));
    EXPECT_EQ(ano->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name IN ('GralTicket', "
                                         "'GralAlb', 'GralFact')"))
                  .toInt(),
              9);
}

// The year is padded with zeros to four digits, so 7 gives 0007.mdb and 999 gives 0999.mdb.
TEST(BaseAno, NombreDelFichero)
{
    EXPECT_EQ(Nombre_Base_Ano(2016), QStringLiteral("2016.mdb"));
    EXPECT_EQ(Nombre_Base_Ano(999), QStringLiteral("0999.mdb"));
    EXPECT_EQ(Nombre_Base_Ano(7), QStringLiteral("0007.mdb"));
}

TEST(BaseAno, CreaElFicheroConTodaLaDisposicionActual)
{
    TempDataFolder folder;
    Prepara_Instalacion();
    EXPECT_EQ(Crea_Base_Ano(999), Resultado_Creacion::Creada);

    auto db = abre(folder, QStringLiteral("0999.mdb"));
    ASSERT_TRUE(db);
    // The extra table is Notas_Ventas::kTabla, which disposicion skips. This count is therefore
    // what shows, in this test, that one table exists beyond those of Esquema::Ano_Actual.
    EXPECT_EQ(db->tables().size(), 38 + 1) << "and the notes of what is written to its sale headers";
    EXPECT_EQ(disposicion(*db), esperada(Esquema::Ano_Actual()));
    // Indexes whose names begin with Cobros_Tocados are kept out of the count because
    // Esquema::Indices_Ano is compared without them. An index of another name that is missing from
    // that list would make the two numbers differ.
    auto rs = db->openRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'Cobros_Tocados%'"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->recordCount(), Esquema::Indices_Ano().size());
    EXPECT_TRUE(ocultos(folder).isEmpty());
}

// Documents saved before the next start keep every column.
TEST(BaseAno, DocumentosGuardadosEnUnFicheroNuevo)
{
    TempDataFolder folder;
    Prepara_Instalacion();
    ASSERT_EQ(Crea_Base_Ano(2016), Resultado_Creacion::Creada);
    // Actualiza is not called between the creation and these inserts, so each column named here
    // must come from Crea_Base_Ano itself. SQLite refuses an insert that names an unknown column,
    // and the assertion stops the test there.
    auto db = abre(folder, QStringLiteral("2016.mdb"));
    ASSERT_TRUE(db->execute(QStringLiteral(
        "INSERT INTO GralReps (Numero, Serie, Tecnico, Vendedor, TDescAbs, ImpTDescAbs) VALUES (1, '', 'Ana', 'Luis', 'Cupón', 2.5)")));
    ASSERT_TRUE(db->execute(QStringLiteral(
        "INSERT INTO GralTraspasoEnt (Numero, Serie, Cliente) VALUES (3, '', 'Tienda 2')")));
    ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO DetFact (Numero, Cantidad, NSerie) VALUES (1, '007', 'L-12')")));
    ASSERT_TRUE(db->execute(QStringLiteral(
        "INSERT INTO Entregas_Saldo (ID, Nombre, Importe) VALUES (1, 'Pepe', 12.5)")));

    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM GralReps"));
    EXPECT_EQ(rs->text(QStringLiteral("Tecnico")), QStringLiteral("Ana"));
    EXPECT_EQ(rs->text(QStringLiteral("Vendedor")), QStringLiteral("Luis"));
    EXPECT_DOUBLE_EQ(rs->number(QStringLiteral("ImpTDescAbs")), 2.5);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Cliente FROM GralTraspasoEnt")).toString(), QStringLiteral("Tienda 2"));
    // Quantities are texts: "007" stays "007".
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Cantidad FROM DetFact")).toString(), QStringLiteral("007"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NSerie FROM DetFact")).toString(), QStringLiteral("L-12"));
    EXPECT_DOUBLE_EQ(db->scalar(QStringLiteral("SELECT Importe FROM Entregas_Saldo")).toDouble(), 12.5);
}

TEST(BaseAno, FicheroExistenteNoSeToca)
{
    TempDataFolder folder;
    Prepara_Instalacion();
    ASSERT_EQ(Crea_Base_Ano(2020), Resultado_Creacion::Creada);
    {
        // Invoice 5 is the mark that the file was left alone: it must still be there after two
        // more calls to Crea_Base_Ano for the same year.
        auto db = abre(folder, QStringLiteral("2020.mdb"));
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO GralFact (Numero, Serie) VALUES (5, '')")));
    }
    EXPECT_EQ(Crea_Base_Ano(2020), Resultado_Creacion::Existia);
    // Without the template the file is still there: nothing to make, nothing failed.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Blanco.mdb"))));
    EXPECT_EQ(Crea_Base_Ano(2020), Resultado_Creacion::Existia);
    auto db = abre(folder, QStringLiteral("2020.mdb"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Numero FROM GralFact")).toInt(), 5);
}

TEST(BaseAno, SinPlantillaNoSeHaceNada)
{
    TempDataFolder folder;
    Prepara_Instalacion();
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Blanco.mdb"))));

    // A failed creation must leave neither the year's file nor a hidden one. A year's file that is
    // already there is answered with Existia, so a half-made one could pass for a finished file
    // later.
    EXPECT_EQ(Crea_Base_Ano(2016), Resultado_Creacion::Fallida);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("2016.mdb"))));
    EXPECT_TRUE(ocultos(folder).isEmpty());

    // The next use of that year tries again.
    Prepara_Instalacion();
    EXPECT_EQ(Crea_Base_Ano(2016), Resultado_Creacion::Creada);
}

TEST(BaseAno, PlantillaDeteriorada)
{
    TempDataFolder folder;
    // The template exists this time but its 4096 bytes are no SQLite database, so looking only for
    // the file's presence would not be enough. The outcome has to be the same as with no template
    // at all.
    testing_support::writeFile(folder.file(QStringLiteral("Blanco.mdb")), QByteArray(4096, 'x'));

    EXPECT_EQ(Crea_Base_Ano(2016), Resultado_Creacion::Fallida);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("2016.mdb"))));
    EXPECT_TRUE(ocultos(folder).isEmpty());
}

// Run by BaseAno.DosProcesosCreanElMismoAno in child processes.
TEST(BaseAno, DISABLED_HijoCreaUnAno)
{
    // The DISABLED_ prefix keeps GoogleTest from running this in a normal run. If someone runs the
    // disabled tests by hand, the folder variable is missing and the test skips before it changes
    // the data folder.
    const QByteArray carpeta = qgetenv("VENDARO_HIJO_CARPETA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "solo en un proceso hijo";
    platform::setDataFolder(QString::fromLocal8Bit(carpeta));
    const auto r = Crea_Base_Ano(qEnvironmentVariableIntValue("VENDARO_HIJO_ANO"));
    const char* texto = r == Resultado_Creacion::Creada ? "CREADA" : r == Resultado_Creacion::Existia ? "EXISTIA" : "FALLIDA";
    // The parent process looks for this exact text among the rest of the child's output, so the
    // words here and in DosProcesosCreanElMismoAno must change together.
    std::printf("RESULTADO=%s\n", texto);
    std::fflush(stdout);
}

TEST(BaseAno, DosProcesosCreanElMismoAno)
{
    TempDataFolder folder;
    Prepara_Instalacion();

    std::vector<std::unique_ptr<QProcess>> hijos;
    // The four children are started in this loop and waited for in the next one, so they can
    // overlap. Waiting inside this loop would run them one after another and no two would ever
    // compete for the file.
    for (int i = 0; i < 4; ++i) {
        auto p = std::make_unique<QProcess>();
        testing_support::startChildTest(*p, QStringLiteral("BaseAno.DISABLED_HijoCreaUnAno"),
                                        {{QStringLiteral("VENDARO_HIJO_CARPETA"), folder.path()},
                                         {QStringLiteral("VENDARO_HIJO_ANO"), QStringLiteral("2031")}});
        hijos.push_back(std::move(p));
    }
    int creadas = 0;
    int existia = 0;
    for (auto& p : hijos) {
        // Each child gets up to two minutes. The assertion ends the test if one hangs, while a
        // child that ran and failed is reported by childPassed and the loop goes on.
        ASSERT_TRUE(p->waitForFinished(120000));
        const QByteArray escrito = p->readAllStandardOutput();
        EXPECT_TRUE(testing_support::childPassed(*p, escrito));
        const QString salida = QString::fromLocal8Bit(escrito);
        // contains gives true or false, which adds 1 or 0. A child that printed FALLIDA adds to
        // neither sum, so the totals of 1 and 3 also prove that none of the four failed.
        creadas += salida.contains(QLatin1String("RESULTADO=CREADA"));
        existia += salida.contains(QLatin1String("RESULTADO=EXISTIA"));
    }
    EXPECT_EQ(creadas, 1);
    EXPECT_EQ(existia, 3);

    auto db = abre(folder, QStringLiteral("2031.mdb"));
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->checkIntegrity());
    EXPECT_EQ(disposicion(*db), esperada(Esquema::Ano_Actual()));
    EXPECT_TRUE(ocultos(folder).isEmpty());
}

TEST(PrimerAno, TramoSinHuecos)
{
    // The search goes back from the current year and stops at the first gap. With 2013, 2015 and
    // 2016 in 2016 the answer is 2015, because 2014 is missing. With files up to 2016 but the
    // clock in 2017 it is 2017, and so it is the current year when there are no files.
    const struct {
        QList<int> ficheros;
        int hoy;
        int esperado;
    } casos[] = {
        {{2014, 2015, 2016}, 2016, 2014},
        {{2013, 2015, 2016}, 2016, 2015},
        {{2014, 2015, 2016}, 2017, 2017},
        {{}, 2016, 2016},
    };
    for (const auto& c : casos) {
        // Each case gets its own folder, or the files of one case would fill the gaps of the next.
        TempDataFolder folder;
        FixedClock reloj(QDate(c.hoy, 6, 1));
        for (int ano : c.ficheros)
            testing_support::writeFile(folder.file(Nombre_Base_Ano(ano)));
        EXPECT_EQ(Primer_Ano_Bases(), c.esperado) << c.hoy;
    }
}

namespace {

// "Ventas.mdb" with counters (name, series, value) and some codes in use.
void preparaContadores(const TempDataFolder& folder, const std::vector<std::tuple<QString, QString, int>>& filas)
{
    // Needs the clock fixed beforehand, since the year before is worked out from it: on 2 January
    // 2031 this makes 2030.mdb and leaves 2031.mdb to be made by the code under test. An ASSERT
    // that fails in here only leaves this function, and the calling test carries on.
    Prepara_Instalacion();
    // The shop ran the year before.
    ASSERT_EQ(Crea_Base_Ano(platform::Clock::today().year() - 1), Resultado_Creacion::Creada);
    auto db = abre(folder, QStringLiteral("Ventas.mdb"));
    // Only these counters (a new file holds those of movements and vouchers).
    ASSERT_TRUE(db->execute(QStringLiteral("DELETE FROM Contadores")));
    for (const auto& [nombre, serie, valor] : filas)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Serie, Contador) VALUES (?, ?, ?)"),
                                {nombre, serie, valor}));
    // These codes decide where the code counters restart. The tests expect Arts at 15, so 00015X
    // counts by its leading digits, ABC counts for nothing, and 12 and 7 are lower. The one
    // customer code, 0042, gives 42.
    for (const char* codigo : {"12", "00015X", "ABC", "7"})
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Arts (CBarras) VALUES (?)"), {QString::fromLatin1(codigo)}));
    ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Clientes (Codigo) VALUES ('0042')")));
}

// Reads the counters back under the key name/series. A counter without a series keeps the slash,
// so the ticket counter is found as "Ticket/" and series A of the invoices as "Fact/A".
std::map<QString, int> contadores(const TempDataFolder& folder)
{
    std::map<QString, int> out;
    auto db = abre(folder, QStringLiteral("Ventas.mdb"));
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Contadores"));
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        out[rs->text(QStringLiteral("Nombre_Form")) + u'/' + rs->text(QStringLiteral("Serie"))] =
            int(rs->number(QStringLiteral("Contador")));
    return out;
}

const QString kPreguntaAno =
    QStringLiteral("Se ha detectado el comienzo de un nuevo año. ¿Desea inicializar los contadores a cero?");
const QString kAvisoMasTarde = QStringLiteral("Podrá inicializar más tarde los contadores desde 'Configuración>Contadores'.");

} // namespace

TEST(CompruebaBases, NuevoAnoSiPoneLosContadoresACero)
{
    TempDataFolder folder;
    FixedClock reloj(QDate(2031, 1, 2));
    preparaContadores(folder, {{QStringLiteral("Fact"), QStringLiteral("A"), 120},
                               {QStringLiteral("Ticket"), QString(), 5000},
                               {QStringLiteral("Vales"), QString(), 8},
                               {QStringLiteral("Arts"), QString(), 15},
                               {QStringLiteral("Clientes"), QString(), 3},
                               {QStringLiteral("Proveedores"), QString(), 9}});
    platform::MessageScript script;
    script.answer(platform::MsgResult::Yes);
    Comprueba_Bases();

    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, kPreguntaAno);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(script.shown()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Question);

    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("2031.mdb"))));
    // Document counters fall to zero, as Ticket does from 5000. Clientes rises from 3 to 42
    // because code 0042 is in use, and Proveedores drops from 9 to 0 because no supplier has been
    // entered.
    const std::map<QString, int> esperado = {
        {QStringLiteral("Fact/A"), 0}, {QStringLiteral("Ticket/"), 0}, {QStringLiteral("Vales/"), 0},
        // Codes already given are not offered again: these start from the highest in use.
        {QStringLiteral("Arts/"), 15}, {QStringLiteral("Clientes/"), 42}, {QStringLiteral("Proveedores/"), 0}};
    EXPECT_EQ(contadores(folder), esperado);
}

namespace {

// Runs `accion` when the first message shows (another till working while the question waits),
// then answers from `script`.
class MientrasPregunta : public platform::MessageBackend {
public:
    // Takes the place of the script as message backend and hands it back in the destructor. It
    // holds a reference to the script, so it must be declared after it, which also makes it go
    // first at the end of the test.
    MientrasPregunta(platform::MessageScript& script, std::function<void()> accion)
        : m_script(script), m_accion(std::move(accion))
    {
        platform::setMessageBackend(this);
    }
    ~MientrasPregunta() override { platform::setMessageBackend(&m_script); }
    platform::MsgAnswer show(const platform::ShownMessage& m) override
    {
        // The action is taken out of the member before it runs, so it happens once even if it
        // shows a message itself. Later messages find it empty and go straight to the script.
        if (auto accion = std::exchange(m_accion, {}))
            accion();
        return m_script.show(m);
    }

private:
    platform::MessageScript& m_script;
    std::function<void()> m_accion;
};

} // namespace

// Numbers another till saved into the new year's file while the question was shown are not
// handed out again.
TEST(CompruebaBases, NuevoAnoNoRepiteLosNumerosYaGuardados)
{
    TempDataFolder folder;
    FixedClock reloj(QDate(2031, 1, 2));
    preparaContadores(folder, {{QStringLiteral("Fact"), QStringLiteral("A"), 120},
                               {QStringLiteral("Fact"), QStringLiteral("B"), 50},
                               {QStringLiteral("Ticket"), QString(), 5000},
                               {QStringLiteral("Vales"), QString(), 8},
                               {QStringLiteral("Movs"), QStringLiteral("A"), 30},
                               {QStringLiteral("CierreCont"), QString(), 6}});
    platform::MessageScript script;
    script.answer(platform::MsgResult::Yes);
    MientrasPregunta otraCaja(script, [&] {
        // The year's file must already exist with its tables when the question is shown, or these
        // inserts would fail. That is the moment in which another till can save documents.
        auto ano = abre(folder, QStringLiteral("2031.mdb"));
        ASSERT_TRUE(ano);
        for (const char* sql : {"INSERT INTO GralTicket (Numero, Serie) VALUES (5001, '')",
                                "INSERT INTO GralFact (Numero, Serie) VALUES (121, 'A')",
                                "INSERT INTO Vales (ID, Numero) VALUES (1, 9)",
                                "INSERT INTO Movimientos (ID, Numero, Serie) VALUES (1, 31, 'B')"})
            ASSERT_TRUE(ano->execute(QString::fromLatin1(sql))) << sql;
    });
    Comprueba_Bases();

    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, kPreguntaAno);
    // Each counter restarts from the highest number already saved in the new year: invoices of
    // series A from 121, series B from 0 because it has none. Movs/A goes to 31 although that
    // movement was saved under series B, so movements are counted across series. Arts and Clientes
    // had no row before and get one.
    const std::map<QString, int> esperado = {
        {QStringLiteral("Fact/A"), 121}, {QStringLiteral("Fact/B"), 0}, {QStringLiteral("Ticket/"), 5001},
        {QStringLiteral("Vales/"), 9}, {QStringLiteral("Movs/A"), 31}, {QStringLiteral("CierreCont/"), 0},
        {QStringLiteral("Arts/"), 15}, {QStringLiteral("Clientes/"), 42}};
    EXPECT_EQ(contadores(folder), esperado);
}

TEST(CompruebaBases, NuevoAnoNoDejaLosContadores)
{
    TempDataFolder folder;
    FixedClock reloj(QDate(2031, 1, 2));
    preparaContadores(folder, {{QStringLiteral("Fact"), QString(), 120}, {QStringLiteral("Alb"), QString(), 4}});
    platform::MessageScript script;
    // Answers are used in the order they are queued: No for the question, then Ok for the notice
    // that follows it.
    script.answer(platform::MsgResult::No).answer(platform::MsgResult::Ok);
    Comprueba_Bases();

    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].text, kAvisoMasTarde);
    EXPECT_EQ(script.shown()[1].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(script.shown()[1].icon, platform::MsgIcon::None);
    EXPECT_EQ(script.shown()[1].title, platform::defaultTitle());
    // Refusing leaves the table exactly as it was. No rows for Arts or Clientes appear either,
    // unlike after a Yes.
    const std::map<QString, int> esperado = {{QStringLiteral("Fact/"), 120}, {QStringLiteral("Alb/"), 4}};
    EXPECT_EQ(contadores(folder), esperado);
}

// A new shop's file lists the counters of movements and vouchers first, at zero: the tickets
// that ran after them still bring the question.
TEST(CompruebaBases, NuevoAnoPreguntaConLosContadoresDeUnaTiendaNueva)
{
    TempDataFolder folder;
    FixedClock reloj(QDate(2031, 1, 2));
    // Only Ticket, the last row, is a document counter above zero. Looking at just the first rows
    // would find zeros and miss the question.
    preparaContadores(folder, {{QStringLiteral("Movs"), QString(), 0},
                               {QStringLiteral("Vales"), QString(), 0},
                               {QStringLiteral("Clientes"), QString(), 1},
                               {QStringLiteral("Ticket"), QString(), 40}});
    platform::MessageScript script;
    script.answer(platform::MsgResult::Yes);
    Comprueba_Bases();
    EXPECT_EQ(script.texts(), QStringList {kPreguntaAno});
    EXPECT_EQ(contadores(folder).at(QStringLiteral("Ticket/")), 0);
}

TEST(CompruebaBases, SinPregunta)
{
    // Two separate reasons for silence. In the first case Fact and Alb are at zero and Clientes at
    // 7 does not count; in the second the counters have run, to 120 and 4, but 2031.mdb is already
    // there.
    const struct {
        const char* caso;
        int primerContador, albaranes;
        bool anoExiste;
    } casos[] = {
        // (the codes of customers, articles and suppliers are no document's counter)
        {"ningún contador de documentos ha corrido", 0, 0, false},
        {"fichero del año ya creado", 120, 4, true},
    };
    for (const auto& c : casos) {
        TempDataFolder folder;
        FixedClock reloj(QDate(2031, 1, 2));
        preparaContadores(folder, {{QStringLiteral("Fact"), QString(), c.primerContador},
                                   {QStringLiteral("Alb"), QString(), c.albaranes},
                                   {QStringLiteral("Clientes"), QString(), 7}});
        if (c.anoExiste) {
            // Made while no year came before it: it holds no question.
            ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("2030.mdb"))));
            ASSERT_EQ(Crea_Base_Ano(2031), Resultado_Creacion::Creada);
        }
        platform::MessageScript script;
        Comprueba_Bases();
        EXPECT_TRUE(script.shown().empty()) << c.caso;
        EXPECT_EQ(contadores(folder).at(QStringLiteral("Alb/")), c.albaranes) << c.caso;
    }
}

TEST(CompruebaBases, BasesPequenas)
{
    TempDataFolder folder;
    FixedClock reloj(QDate(2031, 5, 2));
    Prepara_Instalacion();
    platform::MessageScript script;
    Comprueba_Bases();

    for (const auto& [fichero, tablas] : {std::pair{QStringLiteral("CPostal.mdb"), Esquema::CPostal()},
                                          std::pair{QStringLiteral("Aparatos.mdb"), Esquema::Aparatos()}}) {
        auto db = abre(folder, fichero);
        ASSERT_TRUE(db) << fichero.toStdString();
        EXPECT_EQ(disposicion(*db), esperada(tablas));
    }
    {
        auto db = abre(folder, QStringLiteral("CPostal.mdb"));
        // No columns are named, so SQLite accepts this only if the table has exactly three, and
        // the values go in by position.
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO CPostal VALUES ('28001', 'Madrid', 'Madrid')")));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Población FROM CPostal WHERE Codigo = '28001'")).toString(),
                  QStringLiteral("Madrid"));
    }

    // Deleted by the user: made again, empty, at the next start.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("CPostal.mdb"))));
    Comprueba_Bases();
    auto db = abre(folder, QStringLiteral("CPostal.mdb"));
    ASSERT_TRUE(db);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CPostal")).toInt(), 0);
    EXPECT_TRUE(script.shown().empty());
}

// The new-year reset on the caller's connection: without the new year's file attached it fails
// and changes nothing; inside a unit of work the caller rolls back, nothing is left either.
TEST(CompruebaBases, InicializaContadoresSobreLaConexionDada)
{
    TempDataFolder folder;
    FixedClock reloj(QDate(2031, 1, 2));
    preparaContadores(folder, {{QStringLiteral("Fact"), QStringLiteral("A"), 120},
                               {QStringLiteral("Clientes"), QString(), 3}});
    ASSERT_EQ(Crea_Base_Ano(2031), Resultado_Creacion::Creada);
    // Kept to compare with after the failed call and after the rollback. It holds just Fact/A and
    // Clientes/, so a stray Arts row would also be noticed.
    const std::map<QString, int> antes = contadores(folder);

    auto db = abre(folder, QStringLiteral("Ventas.mdb"));
    EXPECT_FALSE(Inicializa_Contadores(*db));
    EXPECT_EQ(contadores(folder), antes);

    // The reset looks for the new year's file under the name ano on the connection it is given.
    // Attaching it is the caller's job.
    ASSERT_TRUE(db->attach(folder.file(QStringLiteral("2031.mdb")), QStringLiteral("ano")));
    {
        // The transaction is never committed, so it is undone at the end of the block. Inside it
        // the same connection already reads 0 for Fact, while afterwards contadores, on a
        // connection of its own, finds the old values.
        platform::Transaction unidad(*db);
        EXPECT_TRUE(Inicializa_Contadores(*db));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Contador FROM Contadores WHERE Nombre_Form = 'Fact'")).toInt(), 0);
    }
    EXPECT_EQ(contadores(folder), antes);

    EXPECT_TRUE(Inicializa_Contadores(*db));
    const std::map<QString, int> esperado = {
        {QStringLiteral("Fact/A"), 0}, {QStringLiteral("Clientes/"), 42}, {QStringLiteral("Arts/"), 15}};
    EXPECT_EQ(contadores(folder), esperado);
}

// A first start that cannot make its files tells why (not that the sellers cannot be read).
TEST(Instalacion, SinPoderCrearDiceElMotivo)
{
    TempDataFolder folder;
    testing_support::writeFile(folder.file(QStringLiteral("fichero")));
    // A path below an ordinary file can never become a folder, so creation fails here whatever
    // rights the user running the tests has.
    const QString debajoDeUnFichero = folder.file(QStringLiteral("fichero/datos"));
    // Known database errors become a reason in Spanish, while an unknown one such as "otro fallo"
    // comes back unchanged.
    const struct {
        QString carpeta;
        QString error;
        QString motivo;
    } casos[] = {
        {folder.path(), QStringLiteral("database or disk is full"), QStringLiteral("No hay espacio en el disco")},
        {folder.path(), QStringLiteral("otro fallo"), QStringLiteral("otro fallo")},
        {debajoDeUnFichero, QStringLiteral("unable to open database file"),
         QStringLiteral("La carpeta de datos no admite escritura")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(dbfiles::failureCause(c.carpeta, c.error), c.motivo) << c.error.toStdString();

    platform::setDataFolder(debajoDeUnFichero);
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    EXPECT_FALSE(Prepara_Instalacion());
    // The data folder is put back before the assertion below, which could otherwise leave the test
    // with the unusable path still set.
    platform::setDataFolder(folder.path());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].endsWith(QStringLiteral(": La carpeta de datos no admite escritura.")))
        << script.texts()[0].toStdString();
}
