#include "taller_fixture.h"

#include "common/child_process.h"
#include "workshop/Aparatos.h"

namespace {

Aparatos::Aparato aparato(const char* cliente, const char* serie, const char* tipo = "", const char* marca = "",
                          const char* modelo = "")
{
    return {0, QString::fromUtf8(cliente), QString::fromUtf8(serie), QString::fromUtf8(tipo), QString::fromUtf8(marca),
            QString::fromUtf8(modelo)};
}

class AparatosTest : public TallerTest {
protected:
    void SetUp() override
    {
        TallerTest::SetUp();
        ejecuta({"INSERT INTO Aparatos (Cliente, NSerie, Tipo, Marca, Modelo) VALUES ('Ana', 'X1', 'Lavadora', 'Bosch', 'Serie 4')",
                 "INSERT INTO Aparatos (Cliente, NSerie, Tipo, Marca, Modelo) VALUES ('Ana', NULL, 'Nevera', NULL, NULL)"},
                QStringLiteral("Aparatos.mdb"));
    }
    // The rows a search lists, as "owner|serial|type|brand|model".
    QStringList lista(const Aparatos::Filtros& f)
    {
        QStringList l;
        const auto encontrados = Aparatos::Localiza(f);
        for (const Aparatos::Aparato& a : encontrados.value())
            l << QStringList {a.Cliente, a.NSerie, a.Tipo, a.Marca, a.Modelo}.join(u'|');
        return l;
    }
};

} // namespace

// Registering: the messages of a device without data or owner, and the duplicate test over the
// filled fields and the owner, letter case aside.
TEST_F(AparatosTest, AltaConPruebaDeDuplicado)
{
    struct Caso {
        Aparatos::Aparato nuevo;
        const char* mensaje;   // "" when it is registered
    };
    const Caso casos[] = {
        {aparato("Ana", ""), "Hay que rellenar algún campo."},
        {aparato("", ""), "Hay que rellenar algún campo."},
        {aparato("", "Z9"), "El campo del cliente es obligatorio."},
        {aparato("Ana", "", "Lavadora"), "Ya está dado de alta dicho aparato."},
        {aparato("ana", "x1"), "Ya está dado de alta dicho aparato."},
        {aparato("Ana", "", "", "BOSCH", "serie 4"), "Ya está dado de alta dicho aparato."},
        {aparato("Luis", "X1"), ""},
        {aparato("Ana", "X1", "Secadora"), ""},
        {aparato("Ana", " "), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringList({c.nuevo.Cliente, c.nuevo.NSerie, c.nuevo.Tipo, c.nuevo.Marca, c.nuevo.Modelo})
                         .join(u'|').toStdString());
        const Aparatos::Resultado r = Aparatos::Da_De_Alta(c.nuevo);
        EXPECT_EQ(r.ok, *c.mensaje == 0);
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
    }
    EXPECT_EQ(aparatos(), QStringList({"Ana|X1|Lavadora|Bosch|Serie 4", "Ana|null|Nevera|null|null", "Luis|X1|null|null|null",
                                       "Ana|X1|Secadora|null|null", "Ana| |null|null|null"}));
}

// Filters: owner, brand and model begin with the text, the serial is matched whole; an
// apostrophe and wildcard characters are plain text. Change and delete act on the row alone.
TEST_F(AparatosTest, FiltrosCambioYBorradoPorFila)
{
    ejecuta({"INSERT INTO Aparatos (Cliente, NSerie, Marca) VALUES ('Anabel', 'X10', 'Bosch')",
             "INSERT INTO Aparatos (Cliente, NSerie, Marca) VALUES ('ANA MARÍA', 'x1', 'Balay')",
             "INSERT INTO Aparatos (Cliente, NSerie, Marca, Modelo) VALUES ('O''Brien', 'IR-1', 'Ford', 'Fiesta')",
             "INSERT INTO Aparatos (Cliente, NSerie, Marca) VALUES ('Ana%', 'P1', 'Seat')"},
            QStringLiteral("Aparatos.mdb"));
    EXPECT_EQ(lista({"Ana", "", "", ""}).size(), 5);
    EXPECT_EQ(lista({"", "X1", "", ""}), QStringList({"Ana|X1|Lavadora|Bosch|Serie 4", "ANA MARÍA|x1||Balay|"}));
    EXPECT_EQ(lista({"ana", "", "bo", ""}), QStringList({"Ana|X1|Lavadora|Bosch|Serie 4", "Anabel|X10||Bosch|"}));
    EXPECT_EQ(lista({"Ana%", "", "", ""}), QStringList({"Ana%|P1||Seat|"}));
    EXPECT_EQ(lista({"O'Brien", "", "", "Fi"}), QStringList({"O'Brien|IR-1||Ford|Fiesta"}));

    const qint64 fila = Aparatos::Localiza({"O'Brien", "", "", ""}).value().at(0).rowid;
    EXPECT_TRUE(Aparatos::Modifica(fila, aparato("O'Brien", "IR-2", "Coche", "Ford", "")).ok);
    EXPECT_EQ(lista({"O'Brien", "", "", ""}), QStringList({"O'Brien|IR-2|Coche|Ford|"}));
    EXPECT_EQ(Aparatos::Modifica(fila, aparato("", "IR-2")).mensaje, "El campo del cliente es obligatorio.");
    EXPECT_EQ(Aparatos::Modifica(fila, aparato("O'Brien", "")).mensaje,
              "Es preciso rellenar alguna característica del aparato.");
    EXPECT_TRUE(Aparatos::Elimina(fila).ok);
    EXPECT_EQ(lista({"O'Brien", "", "", ""}), QStringList());
    const Aparatos::Resultado r = Aparatos::Modifica(fila, aparato("O'Brien", "IR-2"));
    EXPECT_EQ(r.mensaje, "El aparato ya no existe: se ha eliminado desde otro puesto.");
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Aparatos", QStringLiteral("Aparatos.mdb")), QStringList({"5"}));

    // The customer's device with an empty model is deleted alone, not the one that has a model.
    const auto deAna = Aparatos::Localiza({"Ana", "", "", ""}).value();
    ASSERT_EQ(deAna.at(1).Tipo, "Nevera");
    EXPECT_TRUE(Aparatos::Elimina(deAna.at(1).rowid).ok);
    EXPECT_EQ(lista({"Ana", "", "", ""}).value(0), "Ana|X1|Lavadora|Bosch|Serie 4");
}

// The serial lookup finds exactly one device, or none.
TEST_F(AparatosTest, BuscaPorSerie)
{
    ejecuta({"INSERT INTO Aparatos (Cliente, NSerie) VALUES ('Luis', 'D2')", "INSERT INTO Aparatos (Cliente, NSerie) VALUES ('Eva', 'D2')"},
            QStringLiteral("Aparatos.mdb"));
    const auto x1 = Aparatos::Busca_Por_Serie(QStringLiteral("x1"));
    ASSERT_TRUE(x1);
    EXPECT_EQ(x1->Cliente, "Ana");
    EXPECT_EQ(x1->Modelo, "Serie 4");
    EXPECT_FALSE(Aparatos::Busca_Por_Serie(QStringLiteral("D2")));
    EXPECT_FALSE(Aparatos::Busca_Por_Serie(QStringLiteral("X")));
    EXPECT_FALSE(Aparatos::Busca_Por_Serie(QStringLiteral("X1 ")));
    EXPECT_FALSE(Aparatos::Busca_Por_Serie(QStringLiteral("O'Brien")));
}

// Run by the test below in a process of its own: registers one device once both are ready.
TEST(AparatosProcesos, DISABLED_Alta)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_APARATOS_CARPETA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by DosPuestosDanDeAltaElMismo";
    platform::setDataFolder(carpeta);
    platform::Database::setBusyTimeout(120000);
    auto db = Aparatos::Abre();
    ASSERT_TRUE(db);
    // Both hold the write lock in turn: the first writes, the second finds the row.
    const Aparatos::Resultado r = Aparatos::Da_De_Alta(*db, aparato("Eva", "Q7", "Horno"));
    std::fprintf(stdout, "resultado=%s\n", r.ok ? "alta" : r.mensaje.toUtf8().constData());
}

// Two tills registering the same device at once: one row, the other told it exists.
TEST_F(AparatosTest, DosPuestosDanDeAltaElMismo)
{
    QProcess a, b;
    for (QProcess* p : {&a, &b})
        testing_support::startChildTest(*p, "AparatosProcesos.DISABLED_Alta", {{"VENDARO_APARATOS_CARPETA", m_carpeta.path()}});
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    const QByteArray sa = a.readAllStandardOutput(), sb = b.readAllStandardOutput();
    EXPECT_TRUE(testing_support::childPassed(a, sa));
    EXPECT_TRUE(testing_support::childPassed(b, sb));
    const QStringList dichos {QString::fromUtf8(sa), QString::fromUtf8(sb)};
    EXPECT_EQ(dichos.filter(QStringLiteral("resultado=alta")).size(), 1) << sa.toStdString() << sb.toStdString();
    EXPECT_EQ(dichos.filter(QStringLiteral("resultado=Ya está dado de alta dicho aparato.")).size(), 1);
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Aparatos WHERE NSerie = 'Q7'", QStringLiteral("Aparatos.mdb")), QStringList({"1"}));
}
