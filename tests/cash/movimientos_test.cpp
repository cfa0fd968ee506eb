#include <QFile>

#include "foundation/actualiza.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "masters/clientes_fixture.h"
#include "platform/messages.h"
#include "sales/Movimientos.h"

namespace {

using Movimientos::Movimiento;

// Today is 15 May 2025; yearly files 2024 and 2025. The stored opening balances of "Caja" and
// "Banco Sur" on a few days of both years start at 0 (no movement yet).
class MovimientosTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        m_perfil = Basico::Perfil_Actual;
        Basico::Perfil_Actual.clear();
        for (const char* banco : {"Caja", "Banco Sur"}) {
            for (const char* f : {"20241201", "20241221", "20241231"})
                ejecuta({QStringLiteral("INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES ('%1', 0, '%2')").arg(f, banco)},
                        "2024.mdb");
            for (const char* f : {"20250101", "20250201", "20250202", "20250311", "20250501"})
                ejecuta({QStringLiteral("INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES ('%1', 0, '%2')").arg(f, banco)},
                        "2025.mdb");
        }
    }
    void TearDown() override { Basico::Perfil_Actual = m_perfil; }

    // Every stored balance against a fresh roll of the movements from 1 January of the first year,
    // in cents: "yyyymmdd bank stored/rolled" for each row that differs.
    QStringList desvios()
    {
        QStringList malos;
        for (int ano : {2024, 2025}) {
            const QString fichero = QStringLiteral("%1.mdb").arg(ano);
            for (const QString& fila : filas("SELECT Fecha, Banco, CAST(round(Saldo * 100) AS INTEGER) FROM Saldo", fichero)) {
                const QStringList c = fila.split(u'|');
                qint64 rodado = 0;
                for (const char* otro : {"2024.mdb", "2025.mdb"})
                    rodado += filas(QStringLiteral("SELECT COALESCE(SUM(CASE Entrada WHEN 0 THEN 1 ELSE -1 END "
                                                   "* CAST(round(Cantidad * 100) AS INTEGER)), 0) FROM Movimientos "
                                                   "WHERE Banco = '%1' AND Fecha < '%2'")
                                        .arg(c[1], c[0]),
                                    QString::fromLatin1(otro))
                                  .value(0)
                                  .toLongLong();
                if (c[2].toLongLong() != rodado)
                    malos << QStringLiteral("%1 %2 %3/%4").arg(c[0], c[1], c[2]).arg(rodado);
            }
        }
        return malos;
    }
    // The movement the window shows, as read back from the file of its year.
    std::optional<Movimiento> lee(int ano, qint32 id)
    {
        auto db = abre();
        if (!db || !db->attach(m_carpeta.file(QStringLiteral("%1.mdb").arg(ano)), "ano"))
            return std::nullopt;
        return Movimientos::Lee(*db, "ano", id);
    }
    std::optional<qint32> introduce(qint32 num, const char* fecha, const char* banco, double importe, bool entrada)
    {
        auto db = abre();
        if (!db || !db->attach(m_carpeta.file(QStringLiteral("%1.mdb").arg(QString::fromLatin1(fecha).left(4))), "ano"))
            return std::nullopt;
        return Movimientos::Introduce_Movimiento(*db, "ano", num, QString::fromLatin1(fecha), QString::fromUtf8(banco),
                                                 QStringLiteral("Ingreso"), importe, entrada);
    }

    QString m_perfil;
};

// A table of edits through the window and through Introduce_Movimiento: after each one every
// stored balance equals a fresh roll from 1 January.
TEST_F(MovimientosTest, LosSaldosNoSeDesvian)
{
    Movimiento m {-1, 7, "A", QDate(2024, 12, 20), "Caja", "Ingreso en caja", 100, 0};
    int ano = 0;
    qint32 numIntroducido = 0;
    struct Paso {
        const char* que;
        std::function<bool()> haz;
    };
    const std::vector<Paso> pasos = {
        {"nuevo en la ventana", [&] {
             const auto r = Movimientos::Graba_Movimiento(m, 0);
             m.ID = r.ID;
             ano = r.Ano;
             return r.ok && r.ID == 1 && r.Ano == 2024;
         }},
        {"Introduce_Movimiento nuevo", [&] {
             const auto n = introduce(-1, "20250201", "Caja", 30.004, false);
             numIntroducido = n.value_or(0);
             return n.has_value();
         }},
        {"importe", [&] { m.Cantidad = 150.25; return Movimientos::Graba_Movimiento(m, ano).ok; }},
        {"un céntimo", [&] { m.Cantidad = 150.26; return Movimientos::Graba_Movimiento(m, ano).ok; }},
        {"sentido", [&] { m.Entrada = 1; return Movimientos::Graba_Movimiento(m, ano).ok; }},
        {"banco", [&] { m.Banco = "Banco Sur"; return Movimientos::Graba_Movimiento(m, ano).ok; }},
        {"fecha al año siguiente", [&] {
             m.Fecha = QDate(2025, 3, 10);
             const auto r = Movimientos::Graba_Movimiento(m, ano);
             m.ID = r.ID;
             ano = r.Ano;
             return r.ok && r.Ano == 2025 && !lee(2024, 1);
         }},
        {"fecha de vuelta", [&] {
             m.Fecha = QDate(2024, 12, 31);
             const auto r = Movimientos::Graba_Movimiento(m, ano);
             m.ID = r.ID;
             ano = r.Ano;
             return r.ok && r.Ano == 2024;
         }},
        {"Introduce_Movimiento cambia", [&] {
             return introduce(numIntroducido, "20250202", "Banco Sur", 45.5, true) == numIntroducido;
         }},
        {"borrado", [&] { return Movimientos::Borra_Movimiento(ano, m.ID).ok && !lee(ano, m.ID); }},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        ASSERT_TRUE(p.haz());
        EXPECT_EQ(desvios(), QStringList());
    }
    // The movement Introduce_Movimiento changed kept its series and its single row.
    EXPECT_EQ(filas("SELECT Numero, Fecha, Cantidad, Entrada, Banco, Serie FROM Movimientos", "2025.mdb"),
              QStringList {QStringLiteral("%1|20250202|45.5|0|Banco Sur|A").arg(numIntroducido)});
}

TEST_F(MovimientosTest, IdentificadoresYDerechos)
{
    // IDs run on in the file of the date; the window's stored movement is addressed by its ID.
    Movimiento a {-1, 1, "A", QDate(2025, 5, 2), "Caja", "Uno", 10, 0};
    Movimiento b {-1, 2, "A", QDate(2025, 5, 3), "Caja", "Dos", 20, 0};
    ASSERT_EQ(Movimientos::Graba_Movimiento(a, 0).ID, 1);
    ASSERT_EQ(Movimientos::Graba_Movimiento(b, 0).ID, 2);
    // The counter follows a typed number higher than it.
    EXPECT_EQ(Movimientos::Siguiente_Numero("A"), 3);

    // Without right 10 a stored movement is not changed; without right 4 nothing is saved.
    b.ID = 2;
    b.Cantidad = 99;
    {
        Basico::Perfil_Actual = QStringLiteral("11110000000");
        platform::MessageScript guion;
        guion.acceptNotices();
        EXPECT_FALSE(Movimientos::Graba_Movimiento(b, 2025).ok);
        Basico::Perfil_Actual = QStringLiteral("11100000000");
        EXPECT_FALSE(Movimientos::Borra_Movimiento(2025, 2).ok);
        EXPECT_EQ(guion.texts(), QStringList(2, QStringLiteral("No tiene permiso para realizar esta operación.")));
    }
    Basico::Perfil_Actual.clear();
    EXPECT_EQ(lee(2025, 2)->Cantidad, 20);

    // A movement another till deleted meanwhile is told, and nothing is written.
    ejecuta({"DELETE FROM Movimientos WHERE ID = 2"}, "2025.mdb");
    const auto r = Movimientos::Graba_Movimiento(b, 2025);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, QStringLiteral("El movimiento ya no existe: otro puesto lo ha eliminado o cambiado. No se ha grabado nada."));
    EXPECT_EQ(filas("SELECT ID FROM Movimientos", "2025.mdb"), QStringList {"1"});
}

// The upgrade gives repeated IDs new ones and leaves the others; the unique index then holds.
TEST_F(MovimientosTest, ActualizacionRenumeraRepetidos)
{
    ejecuta({"INSERT INTO Movimientos (ID, Numero, Fecha, Cantidad, Entrada, Banco) VALUES (4, 1, '20250102', 1, 0, 'Caja')",
             "INSERT INTO Movimientos (ID, Numero, Fecha, Cantidad, Entrada, Banco) VALUES (4, 2, '20250101', 2, 0, 'Caja')",
             "INSERT INTO Movimientos (ID, Numero, Fecha, Cantidad, Entrada, Banco) VALUES (9, 3, '20250103', 3, 0, 'Caja')",
             "INSERT INTO Movimientos (ID, Numero, Fecha, Cantidad, Entrada, Banco) VALUES (4, 4, '20250104', 4, 0, 'Caja')"},
            "2025.mdb");
    auto db = abre("2025.mdb");
    ASSERT_TRUE(db);
    ASSERT_TRUE(Principal::Renumera_ID_Movimientos(*db));
    ASSERT_TRUE(Esquema::Crea_Indices(*db, Esquema::Indices_Ano()));
    db.reset();
    EXPECT_EQ(filas("SELECT Numero, ID FROM Movimientos ORDER BY Numero", "2025.mdb"),
              (QStringList {"1|10", "2|4", "3|9", "4|11"}));
    EXPECT_FALSE(abre("2025.mdb")->execute("INSERT INTO Movimientos (ID) VALUES (9)"));
}

// The upgrade marks, once, the invoice collections among the movements of a file without the
// column; letters in another case are another concept.
TEST_F(MovimientosTest, ActualizacionMarcaLosCobrosDeFacturas)
{
    ASSERT_TRUE(QFile::remove(m_carpeta.file("2025.mdb")));
    crea({"CREATE TABLE Movimientos (ID LONG, Numero LONG, Fecha VARCHAR(8), Concepto VARCHAR(255), Cantidad SINGLE, "
          "Entrada INT, Banco VARCHAR(50), Serie VARCHAR(30))",
          "INSERT INTO Movimientos (ID, Concepto) VALUES (1, 'Cobro de factura nº 3')",
          "INSERT INTO Movimientos (ID, Concepto) VALUES (2, 'cobro de factura nº 4')",
          "INSERT INTO Movimientos (ID, Concepto) VALUES (3, NULL)"},
         "2025.mdb");
    auto db = abre("2025.mdb");
    Principal::Actualiza_Base_Anual(*db, "A");
    db.reset();
    EXPECT_EQ(filas("SELECT ID, Descuenta FROM Movimientos ORDER BY ID", "2025.mdb"), (QStringList {"1|1", "2|0", "3|0"}));
    // A second pass leaves the marks.
    ejecuta({"UPDATE Movimientos SET Descuenta = 5 WHERE ID = 2"}, "2025.mdb");
    db = abre("2025.mdb");
    Principal::Actualiza_Base_Anual(*db, "A");
    db.reset();
    EXPECT_EQ(filas("SELECT Descuenta FROM Movimientos WHERE ID = 2", "2025.mdb"), QStringList {"5"});
}

} // namespace

// A concept longer than its column, a bank name too, or an amount outside the money range is
// refused with its reason and nothing is stored.
TEST_F(MovimientosTest, TextosEImportesFueraDeSuCampo)
{
    const struct {
        Movimiento m;
        const char* mensaje;
    } casos[] = {
        {{-1, 1, "A", QDate(2025, 1, 2), "Caja", QString(10240, u'c'), 10, 0}, "El concepto admite como mucho 255 caracteres y tiene 10240."},
        {{-1, 1, "A", QDate(2025, 1, 2), QString(51, u'b'), "x", 10, 0}, "El banco admite como mucho 50 caracteres y tiene 51."},
        {{-1, 1, "A", QDate(2025, 1, 2), "Caja", "x", 1e12, 0}, "«Importe» ha de estar entre -999.999,99 y 999.999,99."},
        {{-1, 1, "A", QDate(2025, 1, 2), "Caja", "x", 1e308, 1}, "«Importe» ha de estar entre -999.999,99 y 999.999,99."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        const auto r = Movimientos::Graba_Movimiento(c.m, 0);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
    }
}
