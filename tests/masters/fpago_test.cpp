/*
 * Exercises the payment methods of "Ventas.mdb": looking up a method by bank and a bank by payment
 * text, reading and checking a line typed by the user, and rewriting the whole table. The method
 * table starts empty, so tests that need rows call siembra first. Several functions come in two
 * forms, one that takes the caller's connection and one that does without it, and both must answer
 * alike. Lookups turn a failed read into 0 or "", while the list readers return no value.
 */
#include "masters/FPago.h"
#include "fpago_fixture.h"

#include <QFile>

using FPago::Forma;


TEST_F(FPagoTest, NumeroDeFormasCuentaLasQueTienenNombre)
{
    EXPECT_EQ(FPago::NumFPago(), 0);
    siembra();
    // siembra inserts seven rows, but the one with a Null name is not counted.
    EXPECT_EQ(FPago::NumFPago(), 6);
    auto db = abre();
    EXPECT_EQ(FPago::NumFPago(*db), 6);
    ASSERT_TRUE(db->execute("DROP TABLE FPago"));
    EXPECT_EQ(FPago::NumFPago(*db), 0);
}

TEST_F(FPagoTest, FormaDeUnBanco)
{
    // Two methods share "Banco Norte", and "Tarjeta" was inserted before "Transferencia", so it is
    // the answer. The empty bank does not pick up "Sin banco", whose bank is Null.
    siembra();
    const struct {
        const char* banco;
        const char* forma;
    } casos[] = {
        {"Caja", "Efectivo"},             // the first in table order wins
        {"Banco Norte", "Tarjeta"},
        {"banco norte", "Tarjeta"},       // compared as the column compares
        {"Pendiente", "Pendiente"},
        {"Sin nombre", ""},               // a row without a name answers ""
        {"Vales", ""},
        {"", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.banco);
        EXPECT_EQ(FPago::Devuelve_FPago(QString::fromUtf8(c.banco)), QString::fromUtf8(c.forma));
    }
}

TEST_F(FPagoTest, BancoDeUnaFormaODeUnTextoDePago)
{
    siembra();
    // One leading digit is dropped as the flag and the rest is looked up; if that finds nothing,
    // one more character is dropped and the lookup repeated. "12Efectivo" becomes "2Efectivo",
    // which no row has, and then "Efectivo", which gives "Caja". sinMarca reports the text after
    // the first step only, hence "2Efectivo".
    const struct {
        const char* texto;
        const char* banco;
        const char* sinMarca;
    } casos[] = {
        {"Efectivo", "Caja", "Efectivo"},
        {"1Efectivo", "Caja", "Efectivo"},      // collected flag
        {"0Pendiente", "Pendiente", "Pendiente"},
        {" Efectivo", "Caja", " Efectivo"},     // one more character off in the second query
        {"*Efectivo", "Caja", "*Efectivo"},
        {"12Efectivo", "Caja", "2Efectivo"},    // one digit, then one character
        {"1Tarjeta", "Banco Norte", "Tarjeta"},
        {"1D'Ocasión", "Caja", "D'Ocasión"},    // an apostrophe is a plain character
        {"Vale Nº: 17", "Vales", "Vale Nº: 17"},
        {"1Vale Nº: 17", "Vales", "Vale Nº: 17"},
        {"un vale", "", "un vale"},             // "Vale" only as written
        {"1Sin banco", "", "Sin banco"},
        {"Bizum", "", "Bizum"},
        {"1", "", ""},
        {"", "", ""},
    };
    auto db = abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Starts as "x" so that the cases expecting "" prove that the call overwrites it.
        QString sinMarca = QStringLiteral("x");
        EXPECT_EQ(FPago::Devuelve_Banco(*db, QString::fromUtf8(c.texto), &sinMarca), QString::fromUtf8(c.banco));
        EXPECT_EQ(sinMarca, QString::fromUtf8(c.sinMarca));
        EXPECT_EQ(FPago::Devuelve_Banco(QString::fromUtf8(c.texto)), QString::fromUtf8(c.banco));
    }
}

// A method whose own name starts with a digit is not found under that name, only behind the
// collected flag of a document's payment text.
TEST_F(FPagoTest, UnNombreQueEmpiezaPorCifraSoloSeEncuentraTrasLaMarca)
{
    ejecuta({"INSERT INTO FPago VALUES ('3 plazos', 'Banco Norte', 0)"});
    // The 3 is taken for the flag, leaving " plazos" and then "plazos", and neither is a method.
    // With "13 plazos" only the 1 goes, and "3 plazos" is found at once.
    EXPECT_EQ(FPago::Devuelve_Banco(QStringLiteral("3 plazos")), "");
    EXPECT_EQ(FPago::Devuelve_Banco(QStringLiteral("13 plazos")), "Banco Norte");
}

TEST_F(FPagoTest, SinTablaLasConsultasDanVacio)
{
    ejecuta({"DROP TABLE FPago"});
    EXPECT_EQ(FPago::NumFPago(), 0);
    EXPECT_EQ(FPago::Devuelve_FPago(QStringLiteral("Caja")), "");
    EXPECT_EQ(FPago::Devuelve_Banco(QStringLiteral("1Efectivo")), "");
    // A voucher text is recognised by its wording, so it still answers "Vales" with no table to
    // query.
    EXPECT_EQ(FPago::Devuelve_Banco(QStringLiteral("1Vale Nº: 3")), "Vales");
    // No value, rather than an empty list, lets the caller tell a failed read from a table without
    // rows.
    EXPECT_FALSE(FPago::Lee_Formas_Pago());
    EXPECT_FALSE(FPago::Formas_Pago());
    ASSERT_TRUE(QFile::remove(m_carpeta.file("Ventas.mdb")));
    EXPECT_EQ(FPago::NumFPago(), 0);
    EXPECT_EQ(FPago::Devuelve_Banco(QStringLiteral("1Efectivo")), "");
    EXPECT_FALSE(FPago::Bancos());
}

TEST_F(FPagoTest, BancoDeCaja)
{
    // The whole name has to match "Caja" or "Contado" in any case; blanks are not trimmed, so "
    // Caja" is refused below.
    for (const char* b : {"Caja", "CAJA", "caja", "Contado", "CONTADO"})
        EXPECT_TRUE(FPago::Es_Banco_Caja(QString::fromLatin1(b))) << b;
    for (const char* b : {"", "Cajas", "Banco Norte", "Pendiente", " Caja"})
        EXPECT_FALSE(FPago::Es_Banco_Caja(QString::fromLatin1(b))) << b;
}

TEST_F(FPagoTest, LecturaEnOrdenDeTablaYBancosOrdenados)
{
    siembra();
    const auto formas = FPago::Lee_Formas_Pago();
    ASSERT_TRUE(formas);
    // All seven rows come back, the nameless one included, with Null texts read as "".
    // Graba_Formas_Pago replaces the whole table, so a row dropped here would be lost on the next
    // save.
    ASSERT_EQ(formas->size(), 7u);
    EXPECT_EQ((*formas)[0], (Forma{"Efectivo", "Caja", 0}));
    EXPECT_EQ((*formas)[2], (Forma{"Tarjeta", "Banco Norte", 1.5}));
    EXPECT_EQ((*formas)[5], (Forma{"", "Sin nombre", 0}));
    EXPECT_EQ((*formas)[6], (Forma{"Sin banco", "", 0}));
    // Bank names come sorted and without the Null one; the method names below keep table order
    // instead and also leave out the nameless row.
    EXPECT_EQ(FPago::Bancos(), (QStringList{"Banco Norte", "Caja", "Pendiente"}));
    EXPECT_EQ(FPago::Formas_Pago(), (QStringList{"Efectivo", "Pendiente", "Tarjeta", "Transferencia", "D'Ocasión", "Sin banco"}));
}

TEST_F(FPagoTest, ComisionEscritaYLeida)
{
    // A comma counts as the decimal point, so "1,234.5" is not a thousand: reading stops at the
    // second separator and gives 1.234, and the text is reported as not valid. Negative values and
    // values over 100 are accepted. Zero is shown as an empty cell.
    const struct {
        const char* texto;
        bool valida;
        double valor;
        const char* rejilla;
    } casos[] = {
        {"", true, 0, ""},       {"0", true, 0, ""},        {"2.5", true, 2.5, "2.5"}, {"2,5", true, 2.5, "2.5"},
        {"-3", true, -3, "-3"},  {" 4 ", true, 4, "4"},     {",5", true, 0.5, "0.5"},  {"150", true, 150, "150"},
        {"abc", false, 0, ""},   {"2.5.1", false, 2.5, "2.5"}, {"1,234.5", false, 1.234, "1.234"}, {"-", false, 0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromLatin1(c.texto);
        // An empty commission counts as acceptable here whatever Comision_Valida says of it; it
        // reads as 0.
        EXPECT_EQ(FPago::Comision_Valida(texto) || texto.isEmpty(), c.valida);
        // A refused text still yields a number, 2.5 for "2.5.1" and 0 for "abc", so the value
        // alone does not tell whether the text was valid.
        EXPECT_DOUBLE_EQ(FPago::Comision_De_Texto(texto), c.valor);
        EXPECT_EQ(FPago::Texto_Comision(FPago::Comision_De_Texto(texto)), QString::fromLatin1(c.rejilla));
    }
}

TEST_F(FPagoTest, ComprobacionDeLaLinea)
{
    const QStringList bancos{"Banco Norte", "Caja", "Pendiente"};
    const QStringList otros{"Efectivo", "Pendiente"};
    // Only the first failure is reported: a missing name comes before a missing bank, and that
    // before a bad commission; a repeated name comes before an unknown bank. Names are compared
    // ignoring case, so "EFECTIVO" repeats "Efectivo", but the bank must be written exactly as
    // listed, so "caja" is unknown.
    const struct {
        const char* nombre;
        const char* banco;
        const char* comision;
        const char* mensaje;   // "" accepted
        const char* foco;
    } casos[] = {
        {"", "Caja", "", "El nombre de la tarjeta de pago es obligatorio.", "txtNombre"},
        {"   ", "Caja", "", "El nombre de la tarjeta de pago es obligatorio.", "txtNombre"},
        {"", "", "x", "El nombre de la tarjeta de pago es obligatorio.", "txtNombre"},   // first failure only
        {"Tarjeta", "", "x", "El banco es obligatorio.", "cmbBanco"},
        {"Tarjeta", "Caja", "x", "La comisión introducida no es válida.", "txtComision"},
        {"EFECTIVO", "Caja", "", "Ya existe una forma de pago con dicho nombre.", "txtNombre"},
        {"pendiente", "nadie", "", "Ya existe una forma de pago con dicho nombre.", "txtNombre"},
        {"Tarjeta", "caja", "", "No existe ningún banco con dicho nombre.", "cmbBanco"},
        {"Tarjeta", "Vales", "2", "No existe ningún banco con dicho nombre.", "cmbBanco"},
        {"Tarjeta", "Banco Norte", "2,5", "", ""},
        {"Tarjeta", "Banco Norte", "-3", "", ""},
        {"Cheque O'Neill", "Caja", "", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + "/" + c.banco + "/" + c.comision);
        const auto fallo = FPago::Valida_Linea(QString::fromUtf8(c.nombre), QString::fromUtf8(c.banco),
                                               QString::fromUtf8(c.comision), otros, bancos);
        if (!*c.mensaje) {
            // The streamed message is evaluated only when the check fails, that is, when fallo
            // holds a value to dereference.
            EXPECT_FALSE(fallo) << fallo->mensaje.toStdString();
            continue;
        }
        ASSERT_TRUE(fallo);
        EXPECT_EQ(fallo->mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(fallo->control, QString::fromUtf8(c.foco));
    }
    // A row's own old name is not a duplicate when it is left out of `otros`.
    EXPECT_FALSE(FPago::Valida_Linea("Efectivo", "Caja", "", {"Pendiente"}, bancos));
    // The table's column holds 50 characters.
    EXPECT_FALSE(FPago::Valida_Linea(QString(50, u'x'), "Caja", "", otros, bancos));
    const auto largo = FPago::Valida_Linea(QString(51, u'x'), "Caja", "", otros, bancos);
    ASSERT_TRUE(largo);
    EXPECT_EQ(largo->mensaje, "El nombre de la forma de pago no puede tener más de 50 caracteres.");
    EXPECT_EQ(largo->control, "txtNombre");
}

TEST_F(FPagoTest, BloqueoYPosicionDeUnaFormaNueva)
{
    // The lock compares exactly, unlike Es_Banco_Caja, which ignores case.
    EXPECT_TRUE(FPago::Forma_Bloqueada("Caja"));
    for (const char* n : {"caja", "CAJA", "Efectivo", ""})
        EXPECT_FALSE(FPago::Forma_Bloqueada(QString::fromLatin1(n))) << n;

    // The position is that of the first row greater than the new name, compared by character code.
    // "Tarjeta" goes before "Transferencia", at 2; "Efectivo" goes after its equal, at 1; "cheque"
    // and "Ñ" go last, because lower case and accented letters have higher codes than "T".
    const QStringList filas{"Efectivo", "Pendiente", "Transferencia"};
    const struct {
        const char* nombre;
        int posicion;
    } casos[] = {{"Tarjeta", 2}, {"cheque", 3}, {"Abono", 0}, {"Efectivo", 1}, {"Ñ", 3}, {"Zeta", 3}};
    for (const auto& c : casos)
        EXPECT_EQ(FPago::Posicion_Insercion(filas, QString::fromUtf8(c.nombre)), c.posicion) << c.nombre;
    EXPECT_EQ(FPago::Posicion_Insercion({}, "Tarjeta"), 0);
}

TEST_F(FPagoTest, LaTablaSeReescribeEnteraConSusRegistros)
{
    siembra();
    activaOnline();
    const std::vector<Forma> formas{{"Efectivo", "Caja", 0}, {"O'Brien", "Banco Norte", 2.5}, {"Tarjeta", "Banco Norte", -3}};
    ASSERT_TRUE(FPago::Graba_Formas_Pago(formas));
    EXPECT_EQ(tabla(), (QStringList{"Efectivo|Caja|0", "O'Brien|Banco Norte|2.5", "Tarjeta|Banco Norte|-3"}));
    EXPECT_EQ(FPago::Lee_Formas_Pago(), formas);
    // One record clears the table and then one follows per row, in the order of the list. The
    // apostrophe is doubled in the record's condition, which is SQL text, while the table holds
    // the plain name.
    EXPECT_EQ(registrosOnline(), (QStringList{"FPago||[Delete]", "FPago|Nombre='Efectivo' AND Banco='Caja'|[Values]",
                                              "FPago|Nombre='O''Brien' AND Banco='Banco Norte'|[Values]",
                                              "FPago|Nombre='Tarjeta' AND Banco='Banco Norte'|[Values]"}));

    // An empty list empties the table (the next start seeds it again).
    ASSERT_TRUE(FPago::Graba_Formas_Pago({}));
    EXPECT_EQ(tabla(), QStringList{});
}

// A row the table refuses leaves every row as it was, and no change record is written.
TEST_F(FPagoTest, UnFalloDejaLaTablaComoEstaba)
{
    siembra();
    const QStringList antes = tabla();
    activaOnline();
    // The refused row is the second of three, so the old rows are already deleted and "Efectivo"
    // inserted when the failure comes; only undoing the whole save brings the table back.
    ejecuta({"CREATE TRIGGER sinBizum BEFORE INSERT ON FPago WHEN NEW.Nombre = 'Bizum' "
             "BEGIN SELECT RAISE(ABORT, 'no'); END"});
    EXPECT_FALSE(FPago::Graba_Formas_Pago({{"Efectivo", "Caja", 0}, {"Bizum", "Banco Norte", 0}, {"Tarjeta", "Caja", 0}}));
    EXPECT_EQ(tabla(), antes);
    EXPECT_EQ(registrosOnline(), QStringList{});

    // On the caller's connection it is one step of the caller's unit of work.
    auto db = abre();
    {
        platform::Transaction t(*db);
        EXPECT_TRUE(FPago::Graba_Formas_Pago(*db, {{"Tarjeta", "Caja", 1}}));
        // The new row is visible on the same connection before any commit, and the rollback below
        // still undoes it, so the save must not commit the caller's transaction itself.
        EXPECT_EQ(FPago::NumFPago(*db), 1);
        t.rollback();
    }
    EXPECT_EQ(tabla(), antes);
}
