/*
 * Exercises vouchers from the typed boxes to payment: text is checked, turned into a voucher,
 * stored in the file of its year, then edited, deleted, searched or picked to pay. The fixture
 * helpers cajas, graba and vales carry a test from typed text to the rows read back as joined
 * strings. The current profile and the voucher picker are global state, so whoever sets them must
 * clear them again. One test launches two child processes that run the disabled ValesHijo case on
 * the same data folder.
 */
#include "sales/Vales.h"

#include <QProcess>
#include <QSet>

#include "common/child_process.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "masters/Contadores.h"
#include "masters/clientes_fixture.h"
#include "platform/messages.h"
#include "sales/Vales_Canje.h"

namespace {

const char* const kNoNumero = "«Importe» no es un número válido. Escriba solo cifras, con coma decimal si hace falta "
                              "(por ejemplo, 1,10).";
const char* const kFueraDeRango = "«Importe» ha de ser mayor que 0 y de 999.999,99 como mucho.";

class ValesTest : public ClientesTest {
protected:
    // The profile outlives a test; left at a restricted value it would make later saves fail with
    // kMsgSinPermiso.
    void TearDown() override { Basico::Perfil_Actual.clear(); }
    QStringList vales(int ano = 2025)
    {
        // Ordered by ID so that expected lists compare position by position. A row reads like
        // "1|1|20250515|Ana|5|", with nothing after the last bar while FEfecto is empty.
        return filas("SELECT ID, Numero, Fecha, Cliente, Importe, FEfecto FROM Vales ORDER BY ID", QStringLiteral("%1.mdb").arg(ano));
    }
    // Only the client goes through fromUtf8, because names such as "García" carry accents; the
    // other boxes must stay plain ASCII.
    static Vales::Cajas cajas(const char* numero, const char* fecha, const char* cliente, const char* importe,
                              const char* fefecto = "")
    {
        return {QString::fromLatin1(numero), QString::fromLatin1(fecha), QString::fromUtf8(cliente), QString::fromLatin1(importe),
                QString::fromLatin1(fefecto)};
    }
    // An id of -1 stores a new voucher, while the ID of a stored row edits it. The next number is
    // asked for again at each call, so it follows what the previous save left in the counter.
    Vales::Resultado graba(const Vales::Cajas& c, qint32 id = -1, int ano = 2025)
    {
        return Vales::Graba_Vale(ano, id, Vales::Desde_Cajas(c, Vales::Devuelve_Numero_Nuevo()));
    }
};

TEST_F(ValesTest, Validacion)
{
    struct Caso {
        Vales::Cajas c;
        const char* mensaje;
        const char* control;
    };
    // The number must fit a signed 32-bit integer: 2147483648 is one too many, while 1000000000,
    // with as many digits, passes, so value counts and not length. Blanks around " 7 " are
    // tolerated, and so is a last box that holds no date. An empty amount gets the range message,
    // as a zero does, whereas "1e308" is refused as no number. An empty mensaje means the boxes
    // are accepted.
    const Caso casos[] = {
        {cajas("", "15/05/2025", "Ana", "5"), "Es necesario el número del vale.", "cmbCliente"},
        {cajas("5 OR 1=1", "15/05/2025", "Ana", "5"), "No es válido el número del vale: ha de ser un número entero de 0 a 2.147.483.647.", "cmbCliente"},
        {cajas("-3", "15/05/2025", "Ana", "5"), "No es válido el número del vale: ha de ser un número entero de 0 a 2.147.483.647.", "cmbCliente"},
        {cajas("2,5", "15/05/2025", "Ana", "5"), "No es válido el número del vale: ha de ser un número entero de 0 a 2.147.483.647.", "cmbCliente"},
        {cajas("2147483648", "15/05/2025", "Ana", "5"), "No es válido el número del vale: ha de ser un número entero de 0 a 2.147.483.647.", "cmbCliente"},
        {cajas("1000000000", "15/05/2025", "Ana", "5"), "", ""},
        {cajas("7", "31/02/2025", "Ana", "5"), "No es válida la fecha introducida.", "txtFecha"},
        {cajas("7", "", "Ana", "5"), "No es válida la fecha introducida.", "txtFecha"},
        {cajas("7", "15/05/2025", "Ana", "doce"), kNoNumero, "txtImporte"},
        {cajas(" 7 ", "15/05/2025", "Ana", "12,50", "no es fecha"), "", ""},
        {cajas("7", "15/05/2025", "", "999.999,99"), "", ""},
        // A voucher of nothing, less than nothing or beyond the money range pays nothing.
        {cajas("7", "15/05/2025", "", ""), kFueraDeRango, "txtImporte"},
        {cajas("7", "15/05/2025", "Ana", "0"), kFueraDeRango, "txtImporte"},
        {cajas("7", "15/05/2025", "Ana", "0,001"), kFueraDeRango, "txtImporte"},
        {cajas("7", "15/05/2025", "Ana", "-4"), kFueraDeRango, "txtImporte"},
        {cajas("7", "15/05/2025", "Ana", "-20,00"), kFueraDeRango, "txtImporte"},
        {cajas("7", "15/05/2025", "Ana", "999999999999"), kFueraDeRango, "txtImporte"},
        {cajas("7", "15/05/2025", "Ana", "99999999999999999999"), kFueraDeRango, "txtImporte"},
        {cajas("7", "15/05/2025", "Ana", "1e308"), kNoNumero, "txtImporte"},
        {cajas("7", "15/05/2025", "Ana", "NaN"), kNoNumero, "txtImporte"},
    };
    for (const Caso& c : casos) {
        // The result is empty when the boxes pass, so both fields fall back to "" and one pair of
        // comparisons serves accepted and refused rows.
        const auto f = Vales::Valida_Vale(c.c);
        EXPECT_EQ(f ? f->mensaje : QString(), QString::fromUtf8(c.mensaje)) << c.c.Numero.toStdString();
        EXPECT_EQ(f ? f->control : QString(), QString::fromLatin1(c.control));
    }
}

// The first voucher takes ID 1 and number 1; the amount takes a decimal comma; a number typed
// by hand raises the counter, an edit of a lower one leaves it.
TEST_F(ValesTest, EmisionYNumeracion)
{
    // The online log has to be on before the save, or registrosOnline would have nothing to show.
    activaOnline();
    EXPECT_EQ(Vales::Devuelve_Numero_Nuevo(), 1);
    auto r = graba(cajas("1", "15/05/2025", "García López", "12,50"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.vale.ID, 1);
    EXPECT_EQ(r.vale.Numero, 1);
    EXPECT_EQ(vales(), QStringList {"1|1|20250515|García López|12.5|"});
    EXPECT_EQ(registrosOnline(), QStringList {"Vales|ID=1 And Numero=1|[Values]"});

    // "3.333" is read with a decimal point and stored to the cent as 3.33, not as three thousand.
    // The typed 15 takes the counter straight to 15.
    r = graba(cajas("15", "16/05/2025", "", "3.333"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Vales", ""), 15);
    // Saving with id 1 rewrites that row in place: its number goes from 1 to 3, which is below 15,
    // so the counter stays.
    r = graba(cajas("3", "15/05/2025", "García López", "12,50", "20/05/2025"), 1);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Vales", ""), 15);
    EXPECT_EQ(vales(), (QStringList {"1|3|20250515|García López|12.5|20250520", "2|15|20250516||3.33|"}));
    // A stored ID that is gone is stored as a new one.
    r = graba(cajas("16", "16/05/2025", "", "1"), 9);
    ASSERT_TRUE(r.ok);
    // IDs 1 and 2 are taken, so the voucher gets 3 and the requested 9 is not used.
    EXPECT_EQ(r.vale.ID, 3);
}

TEST_F(ValesTest, DerechosYBorrado)
{
    ASSERT_TRUE(graba(cajas("1", "15/05/2025", "Ana", "5")).ok);
    // The leading 1 is enough to issue a voucher but not to edit or delete one; with zeros
    // throughout, issuing is refused too.
    Basico::Perfil_Actual = QStringLiteral("10000000000");
    auto r = graba(cajas("1", "15/05/2025", "Ana", "9"), 1);
    EXPECT_EQ(r.error, Vales::kMsgSinPermiso);
    EXPECT_EQ(Vales::Elimina_Vale(2025, 1).error, Vales::kMsgSinPermiso);
    EXPECT_TRUE(graba(cajas("2", "15/05/2025", "Ana", "5")).ok);
    Basico::Perfil_Actual = QStringLiteral("00000000000");
    EXPECT_EQ(graba(cajas("3", "15/05/2025", "Ana", "5")).error, Vales::kMsgSinPermiso);
    // Refused calls must leave no trace: voucher 1 keeps its 5, not 9, and there is no third row.
    EXPECT_EQ(vales(), (QStringList {"1|1|20250515|Ana|5|", "2|2|20250515|Ana|5|"}));

    Basico::Perfil_Actual.clear();
    // Switched on only now, so the log holds the deletion alone and none of the earlier saves.
    activaOnline();
    EXPECT_TRUE(Vales::Elimina_Vale(2025, 1).ok);
    EXPECT_EQ(vales(), QStringList {"2|2|20250515|Ana|5|"});
    EXPECT_EQ(registrosOnline(), QStringList {"Vales|ID=1 And Numero=1|[Delete]"});
    EXPECT_EQ(Vales::Lee_Vale(2025, 1), std::nullopt);
    EXPECT_EQ(Vales::Localiza_Vale(2025, 2), std::optional<qint32>(2));
}

// Issued inside the caller's unit of work: its rollback takes the row and the number back.
TEST_F(ValesTest, EnLaUnidadDelLlamador)
{
    auto db = Basico::abreVentas();
    // The year file is attached to the sales connection so that a single transaction covers both
    // the voucher row and the counter.
    ASSERT_TRUE(db && db->attach(m_carpeta.file("2025.mdb"), "anomov"));
    Vales::Vale_Nuevo v;
    v.Fecha = QDate(2025, 5, 15);
    v.Importe = 4;
    {
        // It is not committed: leaving the braces destroys t and rolls back, which must happen
        // before the checks below read the rows and the counter.
        platform::Transaction t(*db);
        const auto g = Vales::Emite_Vale(*db, "anomov", 2025, v);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->Numero, 1);
    }
    EXPECT_EQ(vales(), QStringList());
    EXPECT_EQ(Contadores::Devuelve_Ultimo(*db, "Vales", ""), 0);
    EXPECT_FALSE(Vales::Emite_Vale(*db, "anomov; --", 2025, v));
}

TEST_F(ValesTest, Busqueda)
{
    // Voucher 3 holds NULL in FEfecto, and 1 and 4 an empty string; the pending filter has to
    // treat both forms alike. Only voucher 2 has a date there.
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (1, 1, '20250501', 'García López', 10, '')",
             "INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (2, 2, '20250510', 'Martín Ruiz', 5.5, '20250512')",
             "INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (3, 3, '20250510', 'O''Brien 50%', 2.25, NULL)",
             "INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (4, 4, '20250601', 'García López', 1, '')"},
            "2025.mdb");
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (1, 9, '20241220', 'García López', 7, '')"}, "2024.mdb");
    // IDs repeat between year files (both hold an ID 1), so rows are named by number and year.
    const auto numeros = [](const Vales::Lista& l) {
        QStringList n;
        for (const auto& f : l.filas)
            n << QStringLiteral("%1/%2").arg(f.vale.Numero).arg(f.Ano);
        return n;
    };
    Vales::Filtro f;
    f.Desde = QDate(2024, 12, 1);
    f.Hasta = QDate(2025, 5, 31);
    auto l = Vales::Busca_Vales(f);
    // Years come in ascending order and, within 2025, the latest date first: 2 and 3 of 10 May go
    // before 1 of 1 May. Voucher 4, of June, is out of range, which leaves 7 + 5.5 + 2.25 + 10 =
    // 24.75.
    EXPECT_EQ(numeros(l), (QStringList {"9/2024", "2/2025", "3/2025", "1/2025"}));
    EXPECT_DOUBLE_EQ(l.Total, 24.75);
    f.Solo_Pendientes = true;
    EXPECT_EQ(numeros(Vales::Busca_Vales(f)), (QStringList {"9/2024", "3/2025", "1/2025"}));
    f.Solo_Pendientes = false;
    // An end date without its start date does not filter, so the four rows remain; once both are
    // set, only voucher 2, with 12 May in FEfecto, is left.
    f.Hasta_Rec = QDate(2025, 12, 31);
    EXPECT_EQ(numeros(Vales::Busca_Vales(f)).size(), 4);
    f.Desde_Rec = QDate(2025, 5, 1);
    EXPECT_EQ(numeros(Vales::Busca_Vales(f)), QStringList {"2/2025"});
    f = {};
    f.Desde = QDate(2025, 1, 1);
    f.Hasta = QDate(2025, 12, 31);
    f.Cliente = QStringLiteral("'Brien 50%");
    EXPECT_EQ(numeros(Vales::Busca_Vales(f)), QStringList {"3/2025"});
    // Every character the pattern reader takes as a wildcard is found as typed.
    for (const char* literal : {"50_", "50*", "O?Brien", "[O]", "\\"}) {
        // If "_" stood for any character, "50_" would find "O'Brien 50%".
        f.Cliente = QString::fromUtf8(literal);
        EXPECT_EQ(numeros(Vales::Busca_Vales(f)), QStringList()) << literal;
    }
    f.Cliente = QStringLiteral("Garc");
    EXPECT_EQ(numeros(Vales::Busca_Vales(f)), (QStringList {"4/2025", "1/2025"}));
    // A later start than end lists nothing; a file that cannot be read is skipped and named.
    f = {};
    f.Desde = QDate(2025, 6, 1);
    f.Hasta = QDate(2025, 5, 1);
    EXPECT_TRUE(Vales::Busca_Vales(f).filas.empty());
    // Plain text replaces the 2024 file so that reading it fails, and the search must still go on
    // to 2025. The range starts in 2023, for which this test writes no file, and that year is not
    // reported as unread.
    testing_support::writeFile(m_carpeta.file("2024.mdb"), "esto no es una base");
    f.Desde = QDate(2023, 1, 1);
    f.Hasta = QDate(2025, 5, 2);
    l = Vales::Busca_Vales(f);
    EXPECT_EQ(numeros(l), QStringList {"1/2025"});
    EXPECT_EQ(l.No_Leidos, QStringList {"2024.mdb"});
}

// Two tills issuing at the same moment never share an ID or a number.
TEST_F(ValesTest, DosProcesosEmitiendo)
{
    // Has to equal the loop count in EmiteCien, since the row total is checked against it.
    constexpr int kCada = 100;
    QProcess hijos[2];
    for (QProcess& h : hijos)
        testing_support::startChildTest(h, "ValesHijo.DISABLED_EmiteCien", {{"VALES_CARPETA", m_carpeta.path()}});
    // Both children are started before the first wait, so that their saves can overlap.
    for (QProcess& h : hijos) {
        ASSERT_TRUE(h.waitForFinished(120000));
        EXPECT_TRUE(testing_support::childPassed(h));
    }
    const QStringList filas2025 = filas("SELECT ID, Numero FROM Vales", "2025.mdb");
    ASSERT_EQ(filas2025.size(), 2 * kCada);
    // Sets drop repeats, so 200 entries in each prove that the 200 rows share neither an ID nor a
    // number.
    QSet<QString> ids, numeros;
    for (const QString& f : filas2025) {
        ids << f.section(u'|', 0, 0);
        numeros << f.section(u'|', 1, 1);
    }
    EXPECT_EQ(ids.size(), 2 * kCada);
    EXPECT_EQ(numeros.size(), 2 * kCada);
}

// Body of the child process. The DISABLED_ prefix keeps it out of ordinary runs, where
// VALES_CARPETA would not be set. No fixture prepares anything here, so the data folder and the
// currency values are set by hand.
TEST(ValesHijo, DISABLED_EmiteCien)
{
    platform::setDataFolder(qEnvironmentVariable("VALES_CARPETA"));
    // The other till's writes may keep the file longer than the usual wait on a loaded machine.
    platform::Database::setBusyTimeout(60000);
    ASSERT_TRUE(Monedas::Establece_Valores());
    for (int i = 0; i < 100; ++i) {
        Vales::Vale_Nuevo v;
        v.Fecha = QDate(2025, 5, 15);
        v.Importe = 1;
        const auto r = Vales::Graba_Vale(2025, -1, v);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
}

// A voucher an old file holds with an amount of nothing, less than nothing or beyond the money
// range is refused when picked to pay: it never pays a sale, nor counts as cash taken.
TEST_F(ValesTest, ValeAntiguoFueraDeRangoNoSeCanjea)
{
    // Inserted with SQL because Valida_Vale refuses the first three amounts; the fourth row is the
    // valid one that must still be picked.
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (1, 1, '20250515', 'Ana', -20, '')",
             "INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (2, 2, '20250515', 'Ana', 1e20, '')",
             "INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (3, 3, '20250515', 'Ana', 0, '')",
             "INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (4, 4, '20250515', 'Ana', 9.95, '')"},
            "2025.mdb");
    const struct {
        qint32 id;
        const char* mensaje;
    } casos[] = {
        {1, "El vale 1 tiene un importe no válido (-20.00) y no se puede canjear."},
        {2, "El vale 2 tiene un importe no válido (100000000000000000000.00) y no se puede canjear."},
        {3, "El vale 3 tiene un importe no válido (0.00) y no se puede canjear."},
        {4, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        // The picker replaces the user's choice and holds c by reference, so it must not outlive
        // its turn of the loop: the next turn installs another, and the last one is removed after
        // the loop.
        Vales::Instala_Selector_Vale([&c]() -> std::optional<Vales::Vale_Elegido> {
            const auto v = Vales::Lee_Vale(2025, c.id);
            return Vales::Vale_Elegido {v->ID, 2025, v->Numero, v->Importe};
        });
        platform::MessageScript guion;
        guion.acceptNotices();
        const auto elegido = Vales::Elige_Vale();
        // A first character of 0 means an empty expected message, which is the case where a
        // voucher must come back.
        EXPECT_EQ(elegido.has_value(), *c.mensaje == 0);
        EXPECT_EQ(guion.texts().join(""), QString::fromUtf8(c.mensaje));
    }
    Vales::Instala_Selector_Vale(nullptr);
}

} // namespace
