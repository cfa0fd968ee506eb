#include "cash/tienda_nueva.h"

#include "common/fixtures.h"
#include "documents/Graba_Documento.h"
#include "foundation/base_ventas.h"
#include "masters/Arts_Graba.h"
#include "masters/Series.h"
#include "platform/database.h"
#include "platform/query.h"
#include "shops/AvisosVar.h"

namespace {

// A shop whose expiry notices were stored by the earlier version (without a year, or also
// without the number and series), upgraded, then into a new year whose counters start again.
// The columns the earlier version's table lacked.
struct DisposicionAvisos {
    const char* nombre;
    std::vector<const char*> columnas;
};

class AvisosAnosTest : public ::testing::TestWithParam<DisposicionAvisos> {
protected:
    void SetUp() override
    {
        m_perfil = Basico::Perfil_Actual;
        platform::Clock::set(QDateTime(QDate(2026, 6, 10), QTime(9, 0)));
        {
            platform::MessageScript s;
            tienda_nueva::primerArranque();
        }
        Basico::Perfil_Actual.clear();
        Arts::Ficha f;
        f.codigo = QStringLiteral("Q4");
        f.concepto = QStringLiteral("Queso");
        f.cmbEspecifica = 4;
        QString error;
        ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    }
    void TearDown() override
    {
        platform::Clock::reset();
        Basico::Perfil_Actual = m_perfil;
    }

    // A purchase note of today with `uds` of Q4 of that lot; `numero` -1: a new one, else the
    // note of that number dated `fecha` saved again.
    Universal::Resultado_Documento nota(double uds, const char* lote, qint32 numero = -1, QDate fecha = QDate())
    {
        Universal::Documento_Grabar d;
        d.doc.Nombre_Form = QStringLiteral("ACompra");
        d.doc.Serie = Series::Serie_Defecto();
        d.doc.Numero = numero > 0 ? numero : 0;
        d.doc.Fecha = fecha.isValid() ? fecha : platform::Clock::today();
        d.doc.Cliente = QStringLiteral("Quesos Sur");
        d.doc.Vendedor = QStringLiteral("Ana");
        d.doc.Lineas.push_back({QStringLiteral("1"), QStringLiteral("Q4"), QStringLiteral("Queso"), QString::number(uds),
                                QStringLiteral("1.00"), QString(), QString::number(uds, 'f', 2), QString::fromLatin1(lote),
                                QStringLiteral("21")});
        d.Total = d.Base = d.doc.Lineas[0][6];
        d.Corrector = Universal::Corrector_Tipo(d.doc.Nombre_Form);
        d.ID_Actual = numero;
        d.Serie_Cargada = d.doc.Serie;
        d.Ano_Actual = numero > 0 ? d.doc.Fecha->year() : 0;
        return Universal::Graba_Documento(d);
    }
    QStringList avisos(const char* columnas = "Documento, Lote, Uds, Numero, Serie, Ano")
    {
        QStringList filas;
        auto db = Basico::abreVentas();
        auto q = db ? db->prepare(QStringLiteral("SELECT %1 FROM Avisa_Caducidades ORDER BY rowid").arg(QLatin1String(columnas)))
                    : nullptr;
        if (!q || !q->bind({}))
            return {QStringLiteral("?")};
        while (q->next()) {
            QStringList f;
            for (int i = 0; i < q->columnCount(); ++i)
                f << (q->isNull(i) ? QStringLiteral("NULL") : q->value(i).toString());
            filas << f.join(u'|');
        }
        return filas;
    }
    bool ejecuta(const QString& sql)
    {
        auto db = Basico::abreVentas();
        return db && db->execute(sql);
    }
    void actualiza()
    {
        platform::MessageScript s;
        Principal::Actualiza();
    }

    testing_support::TempDataFolder m_carpeta;
    QString m_perfil;
};

// Note 1 of 2026 (50 units in stock) stored its notice without a year; after the upgrade it
// names 2026, and note 1 of 2027 leaves it. A notice whose note is found nowhere takes year 0 and
// no note's save deletes it.
TEST_P(AvisosAnosTest, LaActualizacionDaSuAnoALosAvisos)
{
    const bool sinNumero = GetParam().columnas.size() > 1;
    const auto n1 = nota(50, "L1/31/12/2027");
    ASSERT_TRUE(n1.ok) << n1.error.toStdString();
    ASSERT_EQ(n1.Numero, 1);
    for (const char* columna : GetParam().columnas)
        ASSERT_TRUE(ejecuta(QStringLiteral("ALTER TABLE Avisa_Caducidades DROP COLUMN %1").arg(QLatin1String(columna))));
    // Note 2, deleted by the earlier version, left its notice behind.
    ASSERT_TRUE(ejecuta(!sinNumero ? QStringLiteral("INSERT INTO Avisa_Caducidades (FRevision, Lote, Uds, IDProd, Documento, Numero, "
                                                    "Serie) SELECT '20271231', 'L9/31/12/2027', 5, IDProd, 'ACompra2', 2, '' "
                                                    "FROM Avisa_Caducidades")
                                   : QStringLiteral("INSERT INTO Avisa_Caducidades (FRevision, Lote, Uds, IDProd, Documento) "
                                                    "SELECT '20271231', 'L9/31/12/2027', 5, IDProd, 'ACompra2' FROM Avisa_Caducidades")));

    actualiza();
    const QStringList actualizados {"ACompra1|L1/31/12/2027|50|1||2026",
                                    sinNumero ? "ACompra2|L9/31/12/2027|5|NULL|NULL|0" : "ACompra2|L9/31/12/2027|5|2||0"};
    EXPECT_EQ(avisos(), actualizados);
    // Once: a later start changes nothing.
    actualiza();
    EXPECT_EQ(avisos(), actualizados);

    // The new year: counters back to zero, the first purchase note is number 1 again.
    platform::Clock::set(QDateTime(QDate(2027, 1, 4), QTime(9, 0)));
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Yes);
        ASSERT_TRUE(Basico::Atiende_Ano_Nuevo());
    }
    for (const auto& [uds, lote, numero] : {std::tuple {10.0, "L2/30/06/2027", 1}, std::tuple {3.0, "L3/30/06/2027", 2}}) {
        const auto r = nota(uds, lote);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.Numero, numero);
        EXPECT_EQ(r.Ano, 2027);
    }
    EXPECT_EQ(avisos("Documento, Lote, Uds, Ano"),
              (QStringList {"ACompra1|L1/31/12/2027|50|2026", "ACompra2|L9/31/12/2027|5|0", "ACompra1|L2/30/06/2027|10|2027",
                            "ACompra2|L3/30/06/2027|3|2027"}));
    // Note 1 of 2026 saved again replaces its own notice only.
    const auto r = nota(40, "L1/31/12/2027", 1, QDate(2026, 6, 10));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(avisos("Lote, Uds, Ano"), (QStringList {"L9/31/12/2027|5|0", "L2/30/06/2027|10|2027", "L3/30/06/2027|3|2027",
                                                      "L1/31/12/2027|40|2026"}));
}

INSTANTIATE_TEST_SUITE_P(Disposiciones, AvisosAnosTest,
                         ::testing::Values(DisposicionAvisos {"SinAno", {"Ano"}}, DisposicionAvisos {"SinNumeroSerieNiAno", {"Numero", "Serie", "Ano"}}),
                         [](const ::testing::TestParamInfo<DisposicionAvisos>& i) { return std::string(i.param.nombre); });

} // namespace
