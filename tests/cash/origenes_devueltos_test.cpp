// Shops the version before the record of money taken worked by seeded operations
// (tools/secuencias-anterior), up to its deletion of a document whose number the other year's
// grouping or pass holds too: that deletion freed the other year's sources as well (their links
// carry no year). Started as the login starts them, the document no link names gets its sources
// back when one set of them holds its lines, and only then; a second start changes nothing; left as
// stored, it moved none of its lines itself. This version's save of it moves only what it moves
// itself, and its deletion frees exactly its sources and gives back only that. The same done by
// an older till after this version upgraded the shop (tools/guardados-anterior, "toma_borrada")
// is taken at the next start the same way.
#include "copias_fixture.h"
#include "dias_tienda_fixture.h"
#include "saldo_con_detalle.h"

#include "reports/MovArt.h"
#include "sales/Documento_Enviado.h"

namespace {

struct Documento {
    const char* tipo;
    int ano;
    qint32 numero;
    QString clave() const { return QStringLiteral("%1/%2/%3").arg(QLatin1String(tipo)).arg(ano).arg(numero); }
};

struct FilaDevueltos {
    const char* nombre;
    const char* tienda;
    QDate arranque;
    Documento hecho;                 // made of others, named by no link
    std::vector<Documento> fuentes;  // its sources, free since that deletion
    std::vector<Documento> copias;   // stored again before the start under the next number, as they are
    bool devuelto;                   // given its sources back
};

void PrintTo(const FilaDevueltos& f, std::ostream* os)
{
    *os << f.nombre;
}

const FilaDevueltos kFilas[] = {
    // tickets 9 and 56 of 2025 grouped into invoice 2 of 2025; invoice 2 of 2026 (a ticket of
    // 2025 passed into it) deleted on 03/01/2026
    {"agrupacion_borrada_otro_ano", "borra-1", QDate(2026, 1, 4), {"Fact", 2025, 2}, {{"Ticket", 2025, 9}, {"Ticket", 2025, 56}}, {}, true},
    // ticket 21 of 2025 passed into invoice 1 of 2026; invoice 1 of 2025 (tickets 3 and 1 of 2025
    // grouped into it) deleted on 03/01/2026: tickets 3 and 1 stay free
    {"paso_borrado_otro_ano", "borra-14", QDate(2026, 1, 4), {"Fact", 2026, 1}, {{"Ticket", 2025, 21}}, {}, true},
    // the same with another ticket of the customer holding the same lines: not told apart
    {"paso_de_lineas_repetidas", "borra-14", QDate(2026, 1, 4), {"Fact", 2026, 1}, {{"Ticket", 2025, 21}}, {{"Ticket", 2025, 21}}, false},
};

class OrigenesDevueltosTest : public dias_tienda::DiasTiendaTest, public ::testing::WithParamInterface<FilaDevueltos> {
public:
    void SetUp() override {}

    std::unique_ptr<platform::Database> ano(int a) const
    {
        return platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(a)));
    }

    // Every stored link of the sale documents of both years, by document.
    std::map<QString, QString> enlaces() const
    {
        std::map<QString, QString> m;
        for (const int a : {2025, 2026}) {
            auto db = ano(a);
            EXPECT_TRUE(db);
            if (!db)
                return m;
            for (const char* tipo : {"Pres", "Alb", "Reps", "Fact", "Ticket"}) {
                if (!db->tableExists(QStringLiteral("Gral") + QLatin1String(tipo)))
                    continue;
                auto q = db->prepare(QStringLiteral("SELECT Numero, COALESCE(Envio, '') FROM Gral%1").arg(QLatin1String(tipo)));
                EXPECT_TRUE(q && q->bind({}));
                while (q && q->next())
                    m[Documento {tipo, a, qint32(q->integer(0))}.clave()] = q->text(1);
            }
        }
        return m;
    }

    // The document `d` stored again, as it is, under the next number of its type and year.
    void copia(const Documento& d)
    {
        auto db = ano(d.ano);
        ASSERT_TRUE(db);
        const qint64 nuevo = db->scalar(QStringLiteral("SELECT MAX(Numero) + 1 FROM Gral%1").arg(QLatin1String(d.tipo))).toLongLong();
        for (const char* tabla : {"Gral", "Det"}) {
            const QString t = QLatin1String(tabla) + QLatin1String(d.tipo);
            QStringList columnas;
            auto q = db->prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
            ASSERT_TRUE(q && q->bind({t}));
            while (q->next())
                if (q->text(0) != QLatin1String("Numero"))
                    columnas << q->text(0);
            q.reset();
            const QString lista = u'"' + columnas.join(QStringLiteral("\", \"")) + u'"';
            ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO %1 (Numero, %2) SELECT ?, %2 FROM %1 WHERE Numero = ? ORDER BY rowid").arg(t, lista),
                                    {nuevo, d.numero}));
        }
    }

    static std::map<QString, qint64> existencias()
    {
        std::map<QString, qint64> m;
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        for (const char* codigo : {"S1", "S2"})
            m[QLatin1String(codigo)] =
                std::llround(db->scalar(QStringLiteral("SELECT Existencias FROM Arts WHERE CBarras = ?"), {QLatin1String(codigo)}).toDouble() * 1000);
        return m;
    }

    // The units of S1 and S2 the article movements list on invoice `d` as moved by it.
    static qint64 listadas(const Documento& d)
    {
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        qint64 n = 0;
        for (const char* codigo : {"S1", "S2"}) {
            const MovArt::Resultado r = MovArt::Calcula_Movimientos(*db, QLatin1String(codigo), QDate(2025, 1, 1), QDate(2026, 12, 31));
            EXPECT_TRUE(r.No_Leidos.isEmpty());
            for (const MovArt::Movimiento& m : r.Salidas)
                if (m.Documento == QLatin1String("Factura") && m.Numero == d.numero && m.Fecha.year() == d.ano)
                    n += std::llround(m.Unidades * 1000);
        }
        return n;
    }

    // What the record holds: its rows and links, in order.
    static QStringList registro()
    {
        QStringList filas;
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        for (const char* sql : {"SELECT * FROM Cobros ORDER BY rowid", "SELECT * FROM Cobros_Pasos ORDER BY rowid"}) {
            auto q = db->prepare(QString::fromLatin1(sql));
            EXPECT_TRUE(q && q->bind({}));
            while (q && q->next()) {
                QStringList c;
                for (int k = 0; k < q->columnCount(); ++k)
                    c << q->value(k).toString();
                filas << c.join(u'|');
            }
        }
        return filas;
    }
};

TEST_P(OrigenesDevueltosTest, ElDocumentoSinFuentesLasRecobraUnaVez)
{
    const FilaDevueltos& f = GetParam();
    copiaTiendaGuardada(testing_support::testData(QStringLiteral("secuencias_anterior/") + QLatin1String(f.tienda)));
    ASSERT_FALSE(HasFatalFailure());
    for (const Documento& d : f.copias) {
        copia(d);
        ASSERT_FALSE(HasFatalFailure());
    }
    const std::map<QString, QString> guardados = enlaces();
    for (const Documento& o : f.fuentes)
        ASSERT_EQ(guardados.at(o.clave()), QString()) << o.clave().toStdString();

    arrancaComoLogin(QDateTime(f.arranque, QTime(9, 0)));
    ASSERT_FALSE(HasFailure());
    std::map<QString, QString> esperados = guardados;
    if (f.devuelto)
        for (const Documento& o : f.fuentes)
            esperados[o.clave()] = Universal::Escribe_Enlace(QLatin1String(f.hecho.tipo), f.hecho.numero, QString(), f.hecho.ano);
    const std::map<QString, QString> arrancados = enlaces();
    EXPECT_EQ(arrancados, esperados);

    // Started again: nothing more to give back, nothing read otherwise.
    const QStringList leido = registro();
    const auto stock = existencias();
    // (the days the generator works)
    const QDate dias[] = {QDate(2025, 12, 15), QDate(2025, 12, 16), QDate(2025, 12, 22), QDate(2025, 12, 29),
                          QDate(2025, 12, 30), QDate(2026, 1, 2),   QDate(2026, 1, 3)};
    std::map<QDate, dias_tienda::Cifras> cifras;
    for (const QDate& d : dias)
        cifras[d] = lee(d);
    arrancaComoLogin(QDateTime(f.arranque, QTime(11, 0)));
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(enlaces(), arrancados);
    EXPECT_EQ(registro(), leido);
    EXPECT_EQ(existencias(), stock);
    for (const QDate& d : dias)
        EXPECT_EQ(lee(d), cifras[d]) << d.toString(Qt::ISODate).toStdString();
    // (its sources moved its lines, or, named by none, nothing did: it lists none)
    ASSERT_STREQ(f.hecho.tipo, "Fact");
    EXPECT_EQ(listadas(f.hecho), 0);

    // Saved again in its window with a unit more on its first line of a code: that unit moves at
    // its type's sign when it holds its stock through its sources; named by none, its lines stay
    // at the sign 0 stored with them and nothing moves.
    QString codigo;
    {
        Universal::Documento_Grabar d = copias::Copia_Editor(f.hecho.tipo, f.hecho.numero, f.hecho.ano);
        const auto linea = std::find_if(d.doc.Lineas.begin(), d.doc.Lineas.end(), [](const auto& l) { return !l[1].isEmpty(); });
        ASSERT_NE(linea, d.doc.Lineas.end());
        codigo = (*linea)[1];
        const double uds = Universal::Valor((*linea)[3]);
        (*linea)[6] = Basico::Importe_SQL(Universal::Valor((*linea)[6]) * (uds + 1) / uds);
        (*linea)[3] = Basico::Numero_SQL(uds + 1);
        escritorio_test::totales(d, false);
        platform::MessageScript s;
        const auto g = escritorio_test::graba(d);
        ASSERT_TRUE(g.ok) << g.error.toStdString();
    }
    std::map<QString, qint64> regrabado = stock;
    if (f.devuelto)
        regrabado[codigo] -= 1000;
    EXPECT_EQ(existencias(), regrabado);
    EXPECT_EQ(listadas(f.hecho), f.devuelto ? 1000 : 0);

    // Deleted here: its sources are free again, the others as they were, and what it moved itself
    // comes back, no more (its sources hold their stock).
    Universal::Resultado_Documento r;
    {
        platform::MessageScript s;
        r = Universal::Borra_Documento(QLatin1String(f.hecho.tipo), f.hecho.numero, QString(), f.hecho.ano, -1);
    }
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    esperados = arrancados;
    esperados.erase(f.hecho.clave());
    for (const Documento& o : f.fuentes)
        esperados[o.clave()] = QString();
    EXPECT_EQ(enlaces(), esperados);
    EXPECT_EQ(existencias(), stock);
}

INSTANTIATE_TEST_SUITE_P(Tiendas, OrigenesDevueltosTest, ::testing::ValuesIn(kFilas),
                         [](const ::testing::TestParamInfo<FilaDevueltos>& i) { return std::string(i.param.nombre); });

// Tickets of 22/12/2025 of García López: 12.10 in cash and 24.20 by card grouped into invoice 1,
// 24.20 with 5.00 in cash and 19.20 owed; the shop upgraded here on 30/12; then the older till
// passed the owed ticket into invoice 1 of 2026 and deleted invoice 1 of 2025 on 02/01/2026. The
// start takes invoice 1 of 2026 as made of that ticket: the ticket keeps its sale and what it
// owes, the invoice adds none; started again nothing changes; deleted here, the ticket is free.
TEST_F(OrigenesDevueltosTest, LaCajaAnteriorTrasActualizarSeTomaIgual)
{
    copiaTiendaGuardada(testing_support::testData(QStringLiteral("guardados_anterior/toma_borrada")));
    ASSERT_FALSE(HasFatalFailure());
    const Documento efectivo {"Ticket", 2025, 1}, tarjeta {"Ticket", 2025, 2}, debido {"Ticket", 2025, 3}, hecho {"Fact", 2026, 1};
    const QDate k2212(2025, 12, 22), k3012(2025, 12, 30), k0201(2026, 1, 2), hoy(2026, 1, 5);
    const auto comprueba = [&](bool enlazado) {
        const auto e = enlaces();
        EXPECT_EQ(e.at(efectivo.clave()), QString());
        EXPECT_EQ(e.at(tarjeta.clave()), QString());
        EXPECT_EQ(e.at(debido.clave()), enlazado ? Universal::Escribe_Enlace(QStringLiteral("Fact"), 1, QString(), 2026) : QString());
        EXPECT_EQ(lee(k2212), (dias_tienda::Dia {.Venta = 6050, .Efectivo = 1710, .Tarjeta = 2420, .Pendiente = 1920}.Cifras_Esperadas()));
        for (const QDate& d : {k3012, k0201, hoy})
            EXPECT_EQ(lee(d), dias_tienda::Cifras {}) << d.toString(Qt::ISODate).toStdString();
        // (the VAT report declares a ticket an invoice holds in that invoice)
        EXPECT_EQ(declarado(QDate(2025, 12, 1), QDate(2025, 12, 31)), enlazado ? 1210 + 2420 : 6050);
        EXPECT_EQ(declarado(QDate(2026, 1, 1), QDate(2026, 1, 31)), enlazado ? 2420 : 0);
        EXPECT_EQ(saldoConDetalle(QStringLiteral("1")).second, 1920);
        EXPECT_EQ(existencias(), (std::map<QString, qint64> {{QStringLiteral("S1"), 497000}, {QStringLiteral("S2"), 498000}}));
    };
    const QString aviso = arrancaComoLogin(QDateTime(hoy, QTime(9, 0)));
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(aviso.contains(Universal::Documento_Nombrado {QStringLiteral("Fact"), 1, QString(), 2026}.Texto())) << aviso.toStdString();
    comprueba(true);
    const QStringList leido = registro();
    arrancaComoLogin(QDateTime(hoy, QTime(11, 0)));
    ASSERT_FALSE(HasFailure());
    comprueba(true);
    EXPECT_EQ(registro(), leido);

    Universal::Resultado_Documento r;
    {
        platform::MessageScript s;
        r = Universal::Borra_Documento(QStringLiteral("Fact"), hecho.numero, QString(), hecho.ano, -1);
    }
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    comprueba(false);
}

} // namespace
