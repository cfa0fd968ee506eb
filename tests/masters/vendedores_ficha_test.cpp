/*
 * Tests of the seller card against real temporary databases: a Ficha is filled in, passed to
 * Aceptar, Borrar, Muestra or Localiza_Codigo, and then the stored rows, the card itself and the
 * messages shown are compared with what is expected. The fixture builds "Ventas.mdb" and
 * "CPostal.mdb" afresh and offers helpers to store sellers and to load cards. Aceptar inserts or
 * updates according to the card's Estado, so a loaded card has to be put in the modify state
 * before it is saved. A MessageScript is set up before the call it watches, with an answer queued
 * for each message expected.
 */
#include <QDir>

#include "foundation/ConfGral_ajustes.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "masters/Vendedores.h"
#include "platform/messages.h"
#include "common/golden.h"
#include "ventas_fixture.h"

using namespace Vendedores;

namespace {

// Shared by the delete and the lookup checks, since Borrar and Muestra tell a missing seller with
// the same words.
const QString kNoEncontrado = QStringLiteral("No se encuentra el dependiente.");

// Gives the creation statement from the application's own schema, so the test tables have the
// columns that the card code reads and writes. The name must be one the schema holds, because the
// result of the search is dereferenced at once.
QString creacion(const Esquema::Tablas& tablas, const char* nombre)
{
    return Esquema::Sentencia_Creacion(*Esquema::Busca(tablas, QString::fromLatin1(nombre)));
}

} // namespace

// Fixture for the card tests. The seller table starts empty, and the postcode table sits in a file
// of its own, which lets a test damage or remove it without touching the sellers.
class VendedoresFicha : public VentasTest {
protected:
    void SetUp() override
    {
        // The general options are global to the process, so values left by an earlier test would
        // otherwise carry over into this one.
        Basico::Opciones_Generales.fill(0);
        crea({creacion(Esquema::Ventas_Actual(), "Vendedores")});
        crea({creacion(Esquema::CPostal(), "CPostal")}, QStringLiteral("CPostal.mdb"));
    }
    // A stored seller: code, name and the rest of the columns as given.
    void vendedor(const QVariant& codigo, const QString& nombre, const QString& resto = QString(),
                  const QVariantList& valores = {})
    {
        auto db = abre();
        ASSERT_TRUE(db);
        // resto must name as many columns as valores has values, for one placeholder is added per
        // value. With resto "Calle" and one value the text becomes "INSERT INTO Vendedores
        // (Codigo, Nombre, Calle) VALUES (?, ?, ?)"; with neither, only the code and the name
        // remain.
        const QString sql = QStringLiteral("INSERT INTO Vendedores (Codigo, Nombre%1) VALUES (?, ?%2)")
                                .arg(resto.isEmpty() ? QString() : QStringLiteral(", ") + resto,
                                     QString(QStringLiteral(", ?")).repeated(int(valores.size())));
        ASSERT_TRUE(db->execute(sql, QVariantList{codigo, nombre} + valores)) << db->lastError().toStdString();
    }
    // Allows or forbids repeated names in the general settings.
    void repiteNombres(bool repite)
    {
        // The settings are read first so that the save writes them back with just this one
        // changed.
        ConfGral::Lee_Conf_Gral();
        for (auto& e : ConfGral::Elementos_Conf_Gral())
            if (e.Num_Pestana == 2 && e.Num_Elemento == 1)
                e.Valor = repite ? QStringLiteral("0") : QStringLiteral("1");
        ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    }
    // A new card with the given code and name.
    static Ficha nueva(const QString& codigo, const QString& nombre)
    {
        // Estado is left at its default, which Aceptar treats as a new seller.
        Ficha f;
        f.Campos[Campo::Codigo] = codigo;
        f.Campos[Campo::Nombre] = nombre;
        return f;
    }
    // The card of a stored seller, in the modify state.
    Ficha cargada(const QString& codigo)
    {
        Ficha f;
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns a card.
        EXPECT_TRUE(Muestra(codigo, f));
        f.Estado = Modo::Modificar;
        return f;
    }
    QString password(const QString& codigo)
    {
        // Reads the column directly because the card never shows it. As text, a Null and an empty
        // string compare alike, so a test for "no password" accepts either.
        auto db = abre();
        return db->scalar(QStringLiteral("SELECT Password FROM Vendedores WHERE Codigo = ?"), {codigo}).toString();
    }
    // Row order is insertion order here, which lets a test take last() as the seller just saved.
    QStringList vendedores() { return filas(QStringLiteral("SELECT Codigo, Nombre, Calle FROM Vendedores ORDER BY rowid")); }
    // The text of every change file written, in order.
    QStringList ficherosOnline()
    {
        // Pending changes have to be processed before the folder is listed, or the files looked
        // for may not be there yet.
        mdOnline::Procesa_Pendientes_Online(true);
        QStringList textos;
        const QDir enviar(m_carpeta.file(QStringLiteral("online/enviar")));
        // Sorting by name is what puts the texts in writing order. A file that cannot be read adds
        // an empty text instead of being skipped, so the number of texts still equals the number
        // of files.
        for (const QString& nombre : enviar.entryList(QDir::Files, QDir::Name))
            textos << platform::readLines(enviar.filePath(nombre)).value_or(QStringList()).join(u'\n');
        return textos;
    }
};

TEST_F(VendedoresFicha, NewSellerCodeAndNameChecks)
{
    // Codes are compared as numbers: "01" clashes with the stored "001". They are stored padded to
    // three digits, so "5" becomes "005" while "1234" stays as it is. Names are compared with
    // their capitals, so "ana" does not clash with "ANA". When both boxes are empty the code is
    // the one complained of, which fixes the order of the checks.
    const struct {
        const char* codigo;
        const char* nombre;
        bool repite;
        const char* mensaje;   // "" when saved
        const char* guardado;  // the stored code when saved
    } casos[] = {
        {"1", "LUIS", false, "Ya existe un dependiente con dicho codigo.", ""},
        {"01", "ANA", false, "Ya existe un dependiente con dicho codigo.", ""},
        {"5", "LUIS", false, "", "005"},
        {"1234", "LUIS", false, "", "1234"},
        {"5", "ANA", false, "Ya existe un dependiente con dicho nombre.", ""},
        {"5", "ANA", true, "", "005"},
        {"5", "ana", false, "", "005"},
        {"", "", false, "Debe escribir algún código.", ""},
        {"", "LUIS", false, "Debe escribir algún código.", ""},
        {"5", "", false, "Debe escribir algún nombre.", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + "/" + c.nombre);
        // Each case starts again from the single seller 001 ANA. That is why one row afterwards
        // means the save was refused, and why the last row is the new seller when it was accepted.
        ejecuta({"DELETE FROM Vendedores"});
        vendedor(QStringLiteral("001"), QStringLiteral("ANA"));
        repiteNombres(c.repite);
        platform::MessageScript script;
        if (*c.mensaje)
            script.answer(platform::MsgResult::Ok);
        Ficha f = nueva(QString::fromUtf8(c.codigo), QString::fromUtf8(c.nombre));
        const bool grabado = Aceptar(f);
        if (*c.mensaje) {
            EXPECT_FALSE(grabado);
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown()[0].text, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::None);
            EXPECT_EQ(script.shown()[0].title, platform::defaultTitle());
            EXPECT_EQ(vendedores().size(), 1);
            EXPECT_EQ(f.Campos[Campo::Nombre], QString::fromUtf8(c.nombre)) << "a refused card keeps its data";
        } else {
            EXPECT_TRUE(grabado);
            EXPECT_TRUE(script.shown().empty()) << script.texts().join(u'|').toStdString();
            // The closing bar is followed by an empty street: filas writes a Null as "null", so
            // this also shows that an empty box is stored as empty text.
            EXPECT_EQ(vendedores().last(), QString::fromUtf8(c.guardado) + u'|' + QString::fromUtf8(c.nombre) + u'|');
        }
    }
}

TEST_F(VendedoresFicha, SaveLeavesCardNewWithNextCode)
{
    vendedor(QStringLiteral("001"), QStringLiteral("ANA"));
    platform::MessageScript script;
    Ficha f = nueva(QStringLiteral("7"), QStringLiteral("LUIS"));
    f.Campos[Campo::Calle] = QStringLiteral("Mayor 1");
    f.Permisos = Muestra_Permisos(Perfil_Restringido);
    ASSERT_TRUE(Aceptar(f));
    EXPECT_EQ(filas("SELECT Codigo, Calle, Perfil, Password FROM Vendedores WHERE Nombre='LUIS'"),
              QStringList{"007|Mayor 1|10100000000|"});
    // The next code is one above the highest stored, not the first one free: with 001 and 007 in
    // the table it is 008, although 002 is unused.
    EXPECT_EQ(f.Campos[Campo::Codigo], QStringLiteral("008"));
    EXPECT_TRUE(f.Campos[Campo::Nombre].isEmpty());
    EXPECT_TRUE(f.Campos[Campo::Calle].isEmpty());
    EXPECT_EQ(f.Permisos, Todas_Marcadas());
    EXPECT_EQ(f.Estado, Modo::Nuevo);

    // Every box comes back as saved.
    Ficha g = nueva(QStringLiteral("8"), QStringLiteral("EVA"));
    // Each box gets a text with its own index, so two columns swapped in the save or in the load
    // would show up as a difference. Dni is left empty and is still compared below.
    for (int i = Campo::Dni + 1; i <= Campo::Datos_Bancarios; ++i)
        if (i != Campo::Nombre && i != Campo::CPostal)
            g.Campos[size_t(i)] = QStringLiteral("dato %1").arg(i);
    // A line break inside a value must survive the round trip unchanged.
    g.Campos[Campo::Datos_Bancarios] = QStringLiteral("línea 1\r\nlínea 2");
    // The copy has to be taken before saving, because a successful Aceptar empties the card and g
    // could no longer serve as the reference.
    const Ficha escrita = g;
    ASSERT_TRUE(Aceptar(g));
    ASSERT_TRUE(Muestra(QStringLiteral("008"), g));
    for (int i = Campo::Dni; i <= Campo::Datos_Bancarios; ++i)
        EXPECT_EQ(g.Campos[size_t(i)], escrita.Campos[size_t(i)]) << i;
}

TEST_F(VendedoresFicha, SellerWithoutCodeDoesNotBlockCodes)
{
    // One seller has a Null code and the other an empty one. Neither may count as a numeric match
    // for the new code 1, nor make the check for repeated codes fail.
    vendedor(QVariant(), QStringLiteral("SIN CODIGO"));
    vendedor(QString(), QStringLiteral("CODIGO VACIO"));
    platform::MessageScript script;
    Ficha f = nueva(QStringLiteral("1"), QStringLiteral("LUIS"));
    EXPECT_TRUE(Aceptar(f));
    EXPECT_TRUE(script.shown().empty()) << script.texts().join(u'|').toStdString();
}

TEST_F(VendedoresFicha, ModifyUpdatesTheSellerShown)
{
    // Two sellers share the name ANA, so an update that looked the seller up by name would change
    // the wrong row or both. Saving 002 before 001 makes such a mix-up visible in the streets.
    repiteNombres(true);
    vendedor(QStringLiteral("001"), QStringLiteral("ANA"), "Calle", {"Sol 1"});
    vendedor(QStringLiteral("002"), QStringLiteral("ANA"), "Calle", {"Luna 2"});
    vendedor(QStringLiteral("003"), QStringLiteral("LUIS"), "Calle, Observaciones, Dto", {"Mar 3", "nota", 5});
    platform::MessageScript script;
    for (const char* codigo : {"002", "001", "003"}) {
        Ficha f = cargada(QString::fromLatin1(codigo));
        f.Campos[Campo::Calle] = f.Campos[Campo::Calle] + QStringLiteral(" bis");
        EXPECT_TRUE(Aceptar(f)) << codigo;
        EXPECT_EQ(f.Estado, Modo::Nuevo);
        // A saved modification also leaves the card ready for a new seller; the highest code is
        // 003, so 004 is offered.
        EXPECT_EQ(f.Campos[Campo::Codigo], QStringLiteral("004"));
    }
    EXPECT_TRUE(script.shown().empty()) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(vendedores(), QStringList({"001|ANA|Sol 1 bis", "002|ANA|Luna 2 bis", "003|LUIS|Mar 3 bis"}));
    EXPECT_EQ(filas("SELECT Observaciones, Dto FROM Vendedores WHERE Codigo='003'"), QStringList{"nota|5"})
        << "columns without a box keep their values";

    // Another seller's code (numerically) is refused on modify too.
    Ficha f = cargada(QStringLiteral("002"));
    // The stored code is "003" and the typed one "3", so a plain text comparison would let the
    // clash through.
    f.Campos[Campo::Codigo] = QStringLiteral("3");
    script.answer(platform::MsgResult::Ok);
    EXPECT_FALSE(Aceptar(f));
    EXPECT_EQ(script.texts(), QStringList{"Ya existe un dependiente con dicho codigo."});
}

TEST_F(VendedoresFicha, ModifyOfRemovedSellerWritesNothing)
{
    vendedor(QStringLiteral("001"), QStringLiteral("ANA"), "Calle", {"Sol 1"});
    vendedor(QStringLiteral("002"), QStringLiteral("LUIS"), "Calle", {"Luna 2"});
    // Change files are switched on before the refused save; otherwise finding none at the end
    // would prove nothing.
    activaOnline();
    platform::MessageScript script;
    // One answer for each of the three messages below: the refused save, the refused delete and
    // the failed lookup. The calls to clear() between them let each check see only its own text.
    script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
    Ficha f = cargada(QStringLiteral("002"));
    // Another till deletes the seller; a new one may even take its row number.
    ejecuta({"DELETE FROM Vendedores WHERE Codigo='002'",
             "INSERT INTO Vendedores (Codigo, Nombre, Calle) VALUES ('009', 'LUIS', 'Otra')"});
    f.Campos[Campo::Calle] = QStringLiteral("Cambiada");
    EXPECT_FALSE(Aceptar(f));
    EXPECT_EQ(script.texts(), QStringList{"El dependiente LUIS se ha eliminado desde que abrió su ficha: no se ha guardado."});
    // The seller 009 bears the same name as the one deleted and may sit in the same row, yet it
    // must stay untouched. The update therefore cannot rely on the name or on the row number
    // alone.
    EXPECT_EQ(vendedores(), QStringList({"001|ANA|Sol 1", "009|LUIS|Otra"}));
    EXPECT_EQ(f.Campos[Campo::Calle], QStringLiteral("Cambiada")) << "the card keeps what was typed";
    EXPECT_EQ(f.Estado, Modo::Modificar);
    EXPECT_TRUE(ficherosOnline().isEmpty());

    script.clear();
    EXPECT_FALSE(Borrar(f));
    EXPECT_EQ(script.texts(), QStringList{kNoEncontrado});
    EXPECT_EQ(vendedores().size(), 2);

    Ficha g;
    script.clear();
    EXPECT_FALSE(Muestra(QStringLiteral("2"), g)) << "1 does not find 001";
    EXPECT_EQ(script.texts(), QStringList{kNoEncontrado});
}

TEST_F(VendedoresFicha, AmountsAndDates)
{
    // An amount may be negative and may have a comma or a point as its decimal sign. Dates must
    // exist in the calendar, so 30/02/2024 is refused although each of its parts is within range.
    const struct {
        int campo;
        const char* texto;
        const char* mensaje;
    } casos[] = {
        {Campo::UCPtas, "12a", "Alguna compra o deuda no es válida."},
        {Campo::DeudaEuros, "abc", "Alguna compra o deuda no es válida."},
        {Campo::UCFecha, "32/01/2024", "Alguna fecha no es válida."},
        {Campo::DeudaFecha, "30/02/2024", "Alguna fecha no es válida."},
        {Campo::UCEuros, "6,01", ""},
        {Campo::DeudaPtas, "-3.5", ""},
        {Campo::UCFecha, "5/3/2024", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        ejecuta({"DELETE FROM Vendedores"});
        platform::MessageScript script;
        if (*c.mensaje)
            script.answer(platform::MsgResult::Ok);
        Ficha f = nueva(QStringLiteral("1"), QStringLiteral("ANA"));
        f.Campos[size_t(c.campo)] = QString::fromUtf8(c.texto);
        EXPECT_EQ(Aceptar(f), !*c.mensaje);
        EXPECT_EQ(script.texts().join(u'|'), QString::fromUtf8(c.mensaje));
        if (*c.mensaje) {
            // The box that caused the refusal keeps its text for correction: after "12a" UCPtas
            // still reads "12a", while in the other refused cases it was empty and now reads "0".
            EXPECT_EQ(f.Campos[Campo::UCPtas], c.campo == Campo::UCPtas ? QString::fromUtf8(c.texto) : QStringLiteral("0"))
                << "empty amounts show 0 after a refused save";
        }
    }
    // Reads the row left by the last case, since each case deletes the one before. The date case
    // must therefore stay last in the table. The empty amounts are stored as 0 and the empty date
    // as Null.
    EXPECT_EQ(filas("SELECT UCPtas, UCEuros, DeudaPtas, DeudaEuros, UCFecha, DeudaFecha FROM Vendedores"),
              QStringList{"0|0|0|0|2024-03-05 00:00:00|null"});

    Ficha f;
    ASSERT_TRUE(Muestra(QStringLiteral("001"), f));
    EXPECT_EQ(f.Campos[Campo::UCFecha], QStringLiteral("05/03/2024"));
    EXPECT_EQ(f.Campos[Campo::DeudaFecha], QString());
    EXPECT_EQ(f.Campos[Campo::UCPtas], QStringLiteral("0"));

    // The value goes in by SQL, past the card, and is then shown and saved again without being
    // edited. It must appear as "6,01" and return as 6.01; misreading the decimal comma would
    // change the amount on a save that touched nothing.
    ejecuta({"UPDATE Vendedores SET UCEuros = 6.01"});
    ASSERT_TRUE(Muestra(QStringLiteral("001"), f));
    EXPECT_EQ(f.Campos[Campo::UCEuros], QStringLiteral("6,01"));
    f.Estado = Modo::Modificar;
    ASSERT_TRUE(Aceptar(f));
    EXPECT_EQ(filas("SELECT UCEuros, UCFecha FROM Vendedores"), QStringList{"6.01|2024-03-05 00:00:00"});
}

// A date box with a two-digit year reads it as every date box does: in 2026, "30" is 2030 and
// "47" is 1947.
TEST_F(VendedoresFicha, FechaConAnoDeDosCifras)
{
    // Keeps the current year at 2026 for the whole test, as the century chosen for a two-digit
    // year depends on it.
    const testing_support::FixedClock reloj(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    // The years 46 and 47 lie on either side of the change of century: 2046 is still taken as to
    // come, while 47 falls back to 1947. The cases also cover the three separators, slash, point
    // and dash.
    const struct {
        const char* texto;
        const char* guardada;
        const char* mostrada;
    } casos[] = {
        {"30/12/30", "2030-12-30 00:00:00", "30/12/2030"},
        {"5.3.46", "2046-03-05 00:00:00", "05/03/2046"},
        {"5-3-47", "1947-03-05 00:00:00", "05/03/1947"},
        {"1/1/76", "1976-01-01 00:00:00", "01/01/1976"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        ejecuta({"DELETE FROM Vendedores"});
        Ficha f = nueva(QStringLiteral("1"), QStringLiteral("ANA"));
        f.Campos[Campo::UCFecha] = QString::fromLatin1(c.texto);
        ASSERT_TRUE(Aceptar(f));
        EXPECT_EQ(filas("SELECT UCFecha FROM Vendedores"), QStringList {QString::fromLatin1(c.guardada)});
        Ficha leida;
        ASSERT_TRUE(Muestra(QStringLiteral("001"), leida));
        EXPECT_EQ(leida.Campos[Campo::UCFecha], QString::fromLatin1(c.mostrada));
    }
}

TEST_F(VendedoresFicha, ProfileAndCheckBoxes)
{
    using M = Marca;
    // Starting from all grayed shows which boxes the profile really sets, since a box left alone
    // would come out as 2.
    const Marcas grises = {M::Atenuado, M::Atenuado, M::Atenuado, M::Atenuado, M::Atenuado, M::Atenuado,
                           M::Atenuado, M::Atenuado, M::Atenuado, M::Atenuado, M::Atenuado};
    // Places the profile does not reach come out ticked, and characters beyond the eleventh are
    // dropped. In "0125x" the 0 unticks, the 1 ticks, the 2 and the 5 come out as 2, the x comes
    // out as 0, and the six places missing come out as 1.
    const struct {
        const char* perfil;
        const char* mostrado;   // Devuelve_Perfil of the boxes, starting from all grayed
    } casos[] = {
        {"", "11111111111"},
        {"101", "10111111111"},
        {"10100000000", "10100000000"},
        {"0125x", "01220111111"},
        {"11111111111111", "11111111111"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Devuelve_Perfil(Muestra_Permisos(QString::fromLatin1(c.perfil), grises)), QString::fromLatin1(c.mostrado))
            << c.perfil;

    vendedor(QStringLiteral("001"), QStringLiteral("ANA"), "Perfil", {"101"});
    vendedor(QStringLiteral("002"), QStringLiteral("LUIS"), "Perfil", {QVariant()});
    Ficha f;
    // The boxes are unticked beforehand so that a tick found afterwards can only come from
    // Muestra. The profile "101" has its 0 in second place, hence the exception at index 1 below.
    f.Permisos.fill(M::Desmarcado);
    ASSERT_TRUE(Muestra(QStringLiteral("001"), f));
    for (int i = 0; i < Num_Permisos; ++i)
        EXPECT_EQ(f.Permisos[size_t(i)], i == 1 ? M::Desmarcado : M::Marcado) << "right " << i + 1;
    f.Permisos.fill(M::Desmarcado);
    ASSERT_TRUE(Muestra(QStringLiteral("002"), f));
    EXPECT_EQ(f.Permisos, Todas_Marcadas()) << "a Null profile grants everything";

    // Saving writes the eleven characters, grayed boxes as 2; the boxes keep the saved profile.
    f.Estado = Modo::Modificar;
    // Index 3 becomes the fourth character, 2, and index 10 the last one, 0, which gives
    // "11121111110".
    f.Permisos[3] = M::Atenuado;
    f.Permisos[10] = M::Desmarcado;
    ASSERT_TRUE(Aceptar(f));
    EXPECT_EQ(filas("SELECT Perfil FROM Vendedores WHERE Codigo='002'"), QStringList{"11121111110"});
    // Unlike the save of a new seller, which ticks all the boxes again, the save of a modified one
    // leaves them as they were.
    EXPECT_EQ(Devuelve_Perfil(f.Permisos), QStringLiteral("11121111110"));
}

TEST_F(VendedoresFicha, PostcodesLearntAndLookedUp)
{
    platform::MessageScript script;
    Ficha f = nueva(QStringLiteral("1"), QStringLiteral("ANA"));
    f.Campos[Campo::CPostal] = QStringLiteral("28001");
    f.Campos[Campo::Poblacion] = QStringLiteral("Madrid");
    ASSERT_TRUE(Aceptar(f));
    // Saving the seller also adds its postcode to the other file. The province box was empty and
    // is stored as Null, which the lookup below depends on.
    EXPECT_EQ(filas("SELECT Codigo, Población, Provincia FROM CPostal", "CPostal.mdb"), QStringList{"28001|Madrid|null"});

    // A known code fills the town; the province, Null, keeps the box.
    const struct {
        // Each card starts with town T and province P. An unknown code of five digits empties both
        // boxes, whereas a text that is not five digits leaves them as they are.
        const char* codigo;
        const char* poblacion;
        const char* provincia;
    } casos[] = {
        {"28001", "Madrid", "P"},
        {"99999", "", ""},
        {"2800", "T", "P"},
        {"2800a", "T", "P"},
    };
    for (const auto& c : casos) {
        Ficha g;
        g.Campos[Campo::CPostal] = QString::fromLatin1(c.codigo);
        g.Campos[Campo::Poblacion] = QStringLiteral("T");
        g.Campos[Campo::Provincia] = QStringLiteral("P");
        Localiza_Codigo(g);
        EXPECT_EQ(g.Campos[Campo::Poblacion], QString::fromLatin1(c.poblacion)) << c.codigo;
        EXPECT_EQ(g.Campos[Campo::Provincia], QString::fromLatin1(c.provincia)) << c.codigo;
    }

    // Learning again: an empty box keeps the stored value; a four-digit code is not learnt.
    Ficha g = nueva(QStringLiteral("2"), QStringLiteral("LUIS"));
    g.Campos[Campo::CPostal] = QStringLiteral("28001");
    // The town box is empty this time and the province is typed, so the stored row must keep its
    // town and gain the province that was Null.
    g.Campos[Campo::Provincia] = QStringLiteral("Madrid");
    ASSERT_TRUE(Aceptar(g));
    g = nueva(QStringLiteral("3"), QStringLiteral("EVA"));
    g.Campos[Campo::CPostal] = QStringLiteral("2800");
    g.Campos[Campo::Poblacion] = QStringLiteral("Otra");
    ASSERT_TRUE(Aceptar(g));
    EXPECT_EQ(filas("SELECT Codigo, Población, Provincia FROM CPostal", "CPostal.mdb"), QStringList{"28001|Madrid|Madrid"});
    EXPECT_TRUE(script.shown().empty());
}

// The seller and its postcode are saved in one unit of work, but a postcode that cannot be
// learnt (no postcode file, or one without its table) keeps the seller, silently.
TEST_F(VendedoresFicha, PostcodeNotLearntKeepsTheSeller)
{
    platform::MessageScript script;
    // The order matters: the first statement needs the file to be there, and the second case then
    // removes that same file.
    const struct {
        const char* caso;
        const char* sentencia;   // run on "CPostal.mdb"; null: the file goes
    } casos[] = {{"sin tabla", "DROP TABLE CPostal"}, {"sin fichero", nullptr}};
    int codigo = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.sentencia)
            ejecuta({c.sentencia}, QStringLiteral("CPostal.mdb"));
        else
            ASSERT_TRUE(QFile::remove(m_carpeta.file(QStringLiteral("CPostal.mdb"))));
        // Sellers pile up over the cases, so each one takes its own code and name to avoid the
        // checks for repeated ones. Code 1 is looked up as "001".
        ++codigo;
        Ficha f = nueva(QString::number(codigo), QStringLiteral("ANA%1").arg(codigo));
        f.Campos[Campo::CPostal] = QStringLiteral("28001");
        f.Campos[Campo::Poblacion] = QStringLiteral("Madrid");
        ASSERT_TRUE(Aceptar(f));
        EXPECT_EQ(filas(QStringLiteral("SELECT Nombre, CPostal FROM Vendedores WHERE Codigo = '%1'").arg(codigo, 3, 10, QLatin1Char('0'))),
                  QStringList{QStringLiteral("ANA%1|28001").arg(codigo)});
    }
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(VendedoresFicha, PasswordKeptChangedOrCleared)
{
    platform::MessageScript script;
    Ficha f = nueva(QStringLiteral("1"), QStringLiteral("ANA"));
    f.Password = f.RePassword = QStringLiteral("clave");
    ASSERT_TRUE(Aceptar(f));
    // The typed password must not linger in the card once it has been saved.
    EXPECT_TRUE(f.Password.isEmpty() && f.RePassword.isEmpty());
    const QString hash = password(QStringLiteral("001"));
    EXPECT_TRUE(Es_Hash(hash));
    EXPECT_TRUE(Password_Valido(hash, QStringLiteral("clave")));

    // Shown: never loaded back, only whether there is one.
    Ficha g = cargada(QStringLiteral("001"));
    EXPECT_TRUE(g.Tiene_Password);
    EXPECT_TRUE(g.Password.isEmpty() && g.RePassword.isEmpty());

    // Empty boxes keep it.
    g.Campos[Campo::Calle] = QStringLiteral("Sol");
    ASSERT_TRUE(Aceptar(g));
    // The stored text has to be identical, not merely valid for "clave": an empty box must leave
    // the column alone.
    EXPECT_EQ(password(QStringLiteral("001")), hash);

    // A mismatch is refused and changes nothing.
    g = cargada(QStringLiteral("001"));
    g.Password = QStringLiteral("nueva");
    // The two boxes differ only in a capital letter, so the comparison has to be exact.
    g.RePassword = QStringLiteral("Nueva");
    script.answer(platform::MsgResult::Ok);
    EXPECT_FALSE(Aceptar(g));
    EXPECT_EQ(script.texts(), QStringList{"El password no coincide con su re-introducción."});
    EXPECT_EQ(password(QStringLiteral("001")), hash);

    // A typed one replaces it.
    g.RePassword = QStringLiteral("nueva");
    // Only the second box was typed again: the refused card kept the first one and its modify
    // state, so this save still updates seller 001.
    ASSERT_TRUE(Aceptar(g));
    const QString nuevo = password(QStringLiteral("001"));
    EXPECT_TRUE(Password_Valido(nuevo, QStringLiteral("nueva")));
    EXPECT_FALSE(Password_Valido(nuevo, QStringLiteral("clave")));

    // The explicit flag clears it.
    g = cargada(QStringLiteral("001"));
    // Since empty boxes mean "keep it", removing a password needs a flag of its own.
    g.Quitar_Password = true;
    ASSERT_TRUE(Aceptar(g));
    EXPECT_EQ(password(QStringLiteral("001")), QString());
    g = cargada(QStringLiteral("001"));
    EXPECT_FALSE(g.Tiene_Password);
}

TEST_F(VendedoresFicha, ChangeFilesCarryNoPassword)
{
    activaOnline();
    platform::MessageScript script;
    Ficha f = nueva(QStringLiteral("5"), QStringLiteral("O'Neil"));
    f.Password = f.RePassword = QStringLiteral("clave");
    ASSERT_TRUE(Aceptar(f));
    Ficha g = cargada(QStringLiteral("005"));
    ASSERT_TRUE(Borrar(g));
    EXPECT_EQ(g.Estado, Modo::Nuevo);
    // With the last seller deleted, the codes offered start again at 001.
    EXPECT_EQ(g.Campos[Campo::Codigo], QStringLiteral("001"));
    EXPECT_TRUE(vendedores().isEmpty());

    const QStringList textos = ficherosOnline();
    ASSERT_EQ(textos.size(), 2);
    const QStringList valores = textos[0].split(u'\n');
    // The condition is SQL, so the apostrophe is doubled there, while the value listed further
    // down keeps it single. A new seller is identified by name and the deletion by code.
    EXPECT_EQ(valores.mid(0, 4), QStringList({"Ventas.mdb", "Vendedores", "Nombre='O''Neil'", "[Values]"}));
    EXPECT_TRUE(valores.contains(QStringLiteral("O'Neil")));
    EXPECT_TRUE(valores.contains(QStringLiteral("Perfil")));
    EXPECT_FALSE(valores.contains(QStringLiteral("Password")));
    // Looks for the start of a hash as well as for the column name, so that a hash written under
    // another heading would be caught too.
    EXPECT_FALSE(textos[0].contains(QStringLiteral("$argon2")));
    EXPECT_EQ(textos[1].split(u'\n'), QStringList({"Ventas.mdb", "Vendedores", "Codigo='005'", "[Delete]"}));
    EXPECT_TRUE(script.shown().empty());
}

// The records of a new seller, of a change to it and of its deletion, byte for byte.
TEST_F(VendedoresFicha, ChangeRecordsAreByteExact)
{
    // With the clock stopped, whatever the files take from the time comes out the same on each run
    // and can be compared with the stored copy.
    const testing_support::FixedClock reloj(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    activaOnline();
    platform::MessageScript script;
    Ficha f = nueva(QStringLiteral("5"), QStringLiteral("O'Neil Peña"));
    f.Campos[Campo::Calle] = QStringLiteral("Mayor 1");
    ASSERT_TRUE(Aceptar(f));
    // The card is loaded again before each step, because the save before it left that card empty
    // and in the new state.
    Ficha g = cargada(QStringLiteral("005"));
    g.Campos[Campo::Calle] = QStringLiteral("Mayor 2");
    ASSERT_TRUE(Aceptar(g));
    Ficha h = cargada(QStringLiteral("005"));
    ASSERT_TRUE(Borrar(h));
    mdOnline::Procesa_Pendientes_Online(true);
    EXPECT_EQ(testing_support::folderDump(m_carpeta.file("online/enviar")),
              testing_support::readFile(testing_support::testData("vendedores_online.golden")));
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(VendedoresFicha, FailedWriteIsReportedAndCardKept)
{
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
    // A database without the profile and password columns refuses the insert.
    ejecuta({"DROP TABLE Vendedores",
             "CREATE TABLE Vendedores (Codigo VARCHAR(10), Dni VARCHAR(25), Nombre VARCHAR(100))"});
    Ficha f = nueva(QStringLiteral("1"), QStringLiteral("ANA"));
    // The same card is used for both failures, so the first must leave it complete for the second
    // to reach the write and not stop at an empty name.
    EXPECT_FALSE(Aceptar(f));
    EXPECT_EQ(f.Campos[Campo::Nombre], QStringLiteral("ANA"));
    EXPECT_TRUE(filas("SELECT Codigo FROM Vendedores").isEmpty());

    // No database at all.
    ASSERT_TRUE(QFile::remove(m_carpeta.file(QStringLiteral("Ventas.mdb"))));
    EXPECT_FALSE(Aceptar(f));
    EXPECT_EQ(f.Campos[Campo::Nombre], QStringLiteral("ANA"));
    EXPECT_EQ(script.texts(), QStringList({"No se pudo guardar el dependiente.", "No se pudo guardar el dependiente."}));
}
