/*
 * Drives the supplier functions of Provs against a new Proveedores table, with message boxes
 * answered from a script. A Ficha carries one supplier through them: a test fills it, or Muestra
 * loads it by the name in Tipo_Envio, and then Graba_Proveedor inserts it or, with Estado set to
 * Modificar, updates the loaded row, while Borrar deletes it. Results also hang on shared state,
 * namely the profile, the supplier counter and the settings for codes and repeated names, so
 * set-up fixes the profile and the settings before each test.
 */
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "masters/Contadores.h"
#include "masters/Provs.h"
#include "masters/Vendedores.h"
#include "platform/messages.h"
#include "conf_proveedores.h"
#include "ventas_fixture.h"

using namespace Provs;

class ProvsTest : public VentasTest {
protected:
    void SetUp() override
    {
        Basico::Perfil_Actual.clear();
        crea({Esquema::Sentencia_Creacion(*Esquema::Busca(Esquema::Ventas_Actual(), QStringLiteral("Proveedores"))),
              kContadores});
        // Proposed codes are padded to three digits, so a counter at 40 proposes 041.
        codigosProveedor(true, 3);
        // With "1" in this setting a repeated supplier name is refused; with "0" it is accepted.
        ajustaConfGral({{3, 1, "1"}});
    }
    // `resto` names extra columns and `valores` holds one value for each, in the same order. The
    // SQL gets one more placeholder per value: "Cif" with {"B1"} gives (Codigo, Proveedor, Cif)
    // VALUES (?, ?, ?). A failed ASSERT leaves only this helper, and the calling test runs on.
    void proveedor(const QVariant& codigo, const QString& nombre, const QString& resto = QString(), const QVariantList& valores = {})
    {
        auto db = abre();
        ASSERT_TRUE(db);
        const QString sql = QStringLiteral("INSERT INTO Proveedores (Codigo, Proveedor%1) VALUES (?, ?%2)")
                                .arg(resto.isEmpty() ? QString() : QStringLiteral(", ") + resto,
                                     QString(QStringLiteral(", ?")).repeated(int(valores.size())));
        ASSERT_TRUE(db->execute(sql, QVariantList{codigo, nombre} + valores)) << db->lastError().toStdString();
    }
    // Estado keeps its default, with which Graba_Proveedor inserts a new row.
    static Ficha nueva(const QString& codigo, const QString& nombre)
    {
        Ficha f;
        f.Codigo = codigo;
        f.Campos[Campo::Proveedor] = nombre;
        return f;
    }
};

TEST_F(ProvsTest, BusquedasPorNombre)
{
    proveedor("007", "ACME", "Población, Provincia, Cif, REq", {"Soria", "Soria", "B123", 1});
    proveedor("008", "O'Brien", "Población, REq", {"Vigo", 0});
    // The lookup by name ignores case, so "acme" finds ACME.
    EXPECT_EQ(Devuelve_Cif("acme"), "B123");
    EXPECT_EQ(Devuelve_Codigo("ACME"), "007");
    EXPECT_EQ(Devuelve_Poblacion("ACME"), "Soria");
    EXPECT_EQ(Devuelve_Provincia("ACME"), "Soria");
    EXPECT_TRUE(Tiene_Recargo("ACME"));
    // A name with an apostrophe is found like any other (a bound value).
    EXPECT_EQ(Devuelve_Poblacion("O'Brien"), "Vigo");
    EXPECT_FALSE(Tiene_Recargo("O'Brien"));
    EXPECT_EQ(Devuelve_Cif("Nadie"), "");
    EXPECT_EQ(Devuelve_Codigo("Nadie"), "");
    // The master file is read from the data folder.
    ASSERT_TRUE(QFile::remove(m_carpeta.file("Ventas.mdb")));
    // With the file gone the lookups give the same empty text or 0 as when nothing matches, so a
    // caller cannot tell the two apart.
    EXPECT_EQ(Devuelve_Codigo("ACME"), "");
    EXPECT_EQ(Max_Codigo_Proveedor(), 0);
}

TEST_F(ProvsTest, MaximoYPropuesta)
{
    EXPECT_EQ(Max_Codigo_Proveedor(), 0);
    proveedor("A7", "a");
    proveedor("", "b");
    proveedor(QVariant(), "c");
    // A code that starts with a letter, an empty one and a null one all count as nothing, which
    // leaves the maximum at 0.
    EXPECT_EQ(Max_Codigo_Proveedor(), 0);
    proveedor("0012", "d");
    proveedor("12B", "e");
    // "0012" is compared as the number 12, and "12B" does not raise the result above it.
    EXPECT_EQ(Max_Codigo_Proveedor(), 12);

    // The next code is the counter plus one, padded to the width set here: 41 gives 42, shown as
    // 00042 with width 5 and as plain 42 with width 0.
    codigosProveedor(true, 5);
    Contadores::Actualiza_Contador(41, "Proveedores", "");
    EXPECT_EQ(Devuelve_Siguiente_Codigo(), "00042");
    EXPECT_EQ(Codigo_Propuesto(), "00042");
    codigosProveedor(true, 0);
    EXPECT_EQ(Devuelve_Siguiente_Codigo(), "42");
    // Codes not asked: the highest stored code plus one.
    codigosProveedor(false, 4);
    // The counter still stands at 41 but is not used here: the highest stored code is 12, so 13 is
    // proposed, padded to four digits.
    EXPECT_EQ(Codigo_Propuesto(), "0013");
}

TEST_F(ProvsTest, AltaRechazos)
{
    proveedor("A1", "ACME", "Cif", {"B1"});
    // Apart from the first, each case breaks a single rule, so its message shows which check
    // refused it. The first has both a blank code and a repeated name and expects only the message
    // about the code, which fixes the order of those two checks. "a1" against the stored "A1"
    // shows that codes are compared without regard to case.
    const struct {
        const char* caso;
        const char* codigo;
        const char* nombre;
        const char* cif;
        const char* ucPtas;
        const char* fecha;
        const char* mensaje;
        bool atencion;
    } casos[] = {
        {"codigo en blanco y repetido", "", "ACME", "", "", "", "No se puede dejar el código en blanco.", true},
        {"codigo en otra caja", "a1", "Otro", "", "", "", "Ya existe un proveedor con dicho código.", true},
        {"cif repetido", "2", "Otro", "B1", "", "", "Ya existe un proveedor con dicho Cif.", false},
        {"nombre repetido", "2", "ACME", "", "", "", "Ya existe un proveedor con dicho nombre.", false},
        {"sin nombre", "2", "", "", "", "", "Debe escribir algún nombre.", false},
        {"compra", "2", "Otro", "", "doce", "", "Alguna compra no es válida.", false},
        {"fecha", "2", "Otro", "", "", "31/02/2020", "Alguna fecha no es válida.", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        Ficha f = nueva(QString::fromUtf8(c.codigo), QString::fromUtf8(c.nombre));
        f.Campos[Campo::Cif] = QString::fromUtf8(c.cif);
        f.Campos[Campo::UCPtas] = QString::fromUtf8(c.ucPtas);
        f.Campos[Campo::UCFecha] = QString::fromUtf8(c.fecha);
        EXPECT_EQ(Graba_Proveedor(f), Grabacion::Rechazado);
        // One message per refusal: checking stops at the first rule broken. This must hold before
        // shown()[0] is read.
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(script.shown()[0].title, c.atencion ? "Atención" : platform::defaultTitle());
    }
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Proveedores"), QStringList{"1"});
}

TEST_F(ProvsTest, AltaEleveElContadorYProponeElSiguiente)
{
    activaOnline();
    Contadores::Actualiza_Contador(40, "Proveedores", "");
    platform::MessageScript script;
    Ficha f = nueva("007", "ACME");
    f.Campos[Campo::Poblacion] = "Soria";
    f.Recargo = true;
    ASSERT_EQ(Graba_Proveedor(f), Grabacion::Grabado);
    // The counter only rises: code 007 is below 40 and leaves it there, while 90 further down
    // lifts it to 90. After each insert the Ficha is emptied and given the next code, 041 and then
    // 091.
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Proveedores", ""), 40);
    EXPECT_EQ(f.Codigo, "041");
    EXPECT_EQ(f.Campos[Campo::Proveedor], "");
    EXPECT_FALSE(f.Recargo);

    f = nueva("90", "Otro");
    ASSERT_EQ(Graba_Proveedor(f), Grabacion::Grabado);
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Proveedores", ""), 90);
    EXPECT_EQ(f.Codigo, "091");
    // The code is stored as typed, "90" without padding. A text box left empty is stored as null,
    // but the surcharge and the two purchase amounts as 0.
    EXPECT_EQ(filas("SELECT Codigo, Proveedor, Población, REq, UCPtas, UCEuros FROM Proveedores"),
              (QStringList{"007|ACME|Soria|1|0|0", "90|Otro|null|0|0|0"}));
    EXPECT_EQ(registrosOnline().join(u'\n').toStdString(), (QStringList{"Proveedores|Codigo='007'|[Values]", "Proveedores|Codigo='90'|[Values]"}).join(u'\n').toStdString());

    // Repeated names allowed by the setting; a name differing in case is another name.
    ajustaConfGral({{3, 1, "0"}});
    f = nueva("95", "ACME");
    EXPECT_EQ(Graba_Proveedor(f), Grabacion::Grabado);
    ajustaConfGral({{3, 1, "1"}});
    // The check for repeated names respects case, unlike the lookup by name and the check on
    // codes.
    f = nueva("96", "Acme");
    EXPECT_EQ(Graba_Proveedor(f), Grabacion::Grabado);
}

TEST_F(ProvsTest, MuestraModificaYBorra)
{
    activaOnline();
    proveedor("001", "ACME", "Cif, UCFecha, REq", {"B1", "2024-03-05 00:00:00", 1});
    proveedor("002", "ACME", "Cif", {"B2"});
    proveedor("003", "Otro", "Cif", {"B3"});
    platform::MessageScript script;
    Ficha f;
    f.Tipo_Envio = "acme";
    // Two rows are called ACME, and the search for "acme" loads the one with code 001. The stored
    // date comes back as day/month/year.
    ASSERT_TRUE(Muestra(f));
    EXPECT_EQ(f.Codigo, "001");
    EXPECT_TRUE(f.Recargo);
    EXPECT_EQ(f.Campos[Campo::UCFecha], "05/03/2024");
    f.Estado = Modo::Modificar;
    // Another supplier's tax id is accepted on modify; an empty box clears the column; the code
    // is never rewritten.
    f.Campos[Campo::Cif] = "B3";
    f.Campos[Campo::UCFecha].clear();
    f.Campos[Campo::Proveedor] = "ACME Nueva";
    f.Codigo = "999";
    ASSERT_EQ(Graba_Proveedor(f), Grabacion::Grabado);
    // Row 002 has the same name and stays as it was, so the update reaches only the loaded row.
    // That row keeps code 001 although the Ficha said 999.
    EXPECT_EQ(filas("SELECT Codigo, Proveedor, Cif, UCFecha FROM Proveedores"),
              (QStringList{"001|ACME Nueva|B3|null", "002|ACME|B2|null", "003|Otro|B3|null"}));

    // A name no row carries empties the boxes and keeps code and surcharge.
    Ficha g;
    g.Codigo = "777";
    g.Campos[Campo::Calle] = "x";
    g.Tipo_Envio = "Nadie";
    EXPECT_FALSE(Muestra(g));
    EXPECT_EQ(g.Codigo, "777");
    EXPECT_EQ(g.Campos[Campo::Calle], "");

    // Deleting takes the right of the customers' management.
    Basico::Perfil_Actual = Vendedores::Perfil_Restringido;
    Ficha b;
    b.Tipo_Envio = "Otro";
    ASSERT_TRUE(Muestra(b));
    // One answer is queued for each of the two refused deletes.
    script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
    EXPECT_FALSE(Borrar(b));
    EXPECT_EQ(script.shown().back().text, "No tiene permiso para realizar esta operación.");
    EXPECT_FALSE(Borra_Por_Codigo("002"));
    EXPECT_EQ(script.texts().size(), 2);
    Basico::Perfil_Actual.clear();
    EXPECT_TRUE(Borrar(b));
    EXPECT_TRUE(Borra_Por_Codigo("002"));
    // A code no longer there deletes nothing, and is still recorded.
    EXPECT_TRUE(Borra_Por_Codigo("002"));
    EXPECT_EQ(filas("SELECT Codigo FROM Proveedores"), QStringList{"001"});
    // The refused deletes leave no record, and the update is recorded under the stored code 001.
    EXPECT_EQ(registrosOnline().join(u'\n').toStdString(),
              (QStringList{"Proveedores|Codigo='001'|[Values]", "Proveedores|Codigo='003'|[Delete]", "Proveedores|Codigo='002'|[Delete]",
                           "Proveedores|Codigo='002'|[Delete]"}).join(u'\n').toStdString());
}

// The update acts on the row it loaded: renamed or deleted by another till, nothing is
// overwritten and the failure is told.
TEST_F(ProvsTest, ModificarUnaFilaQueYaNoEsta)
{
    proveedor("001", "ACME");
    Ficha f;
    f.Tipo_Envio = "ACME";
    ASSERT_TRUE(Muestra(f));
    f.Estado = Modo::Modificar;
    // The new row has the same name under another code, so an update that searched by name would
    // write to it. Calle staying null on 002 shows that it does not.
    ejecuta({"DELETE FROM Proveedores", "INSERT INTO Proveedores (Codigo, Proveedor) VALUES ('002', 'ACME')"});
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    f.Campos[Campo::Calle] = "Mayor";
    EXPECT_EQ(Graba_Proveedor(f), Grabacion::Fallo);
    EXPECT_EQ(script.texts(), QStringList{"El proveedor ACME se ha eliminado desde que abrió su ficha: no se ha guardado."});
    // After a failure the Ficha keeps what was typed, whereas a successful insert empties it.
    EXPECT_EQ(f.Campos[Campo::Calle], "Mayor");
    EXPECT_EQ(filas("SELECT Codigo, Calle FROM Proveedores"), QStringList{"002|null"});
}
