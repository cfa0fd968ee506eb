// A shop worked by the program of the version before a desk return given as a voucher was stored
// under the voucher's method: on 14/05/2025 four returns at the desk, each given as a voucher as
// the editor hands it to its save (its method box on "Vale", the voucher the voucher window
// issued), and a till sale paying with the second one's voucher, the rest in cash; all through
// that version's own saves on a new shop's defaults. Built against a build of that version (see
// README.md): VENDARO_TIENDA_SALIDA names the folder its files are written to.
#include "dias_tienda_fixture.h"

namespace {

class DevolucionValeAnterior : public dias_tienda::DiasTiendaTest {
public:
    // A return of one unit of A1 at `centimos` (with VAT) given as a voucher at the desk.
    Universal::Resultado_Documento devolucion(qint64 centimos)
    {
        auto d = documento("Ticket", {{"A1", -1, double(centimos) / 100, 21}}, "Vale", false);
        Vales::Vale_Nuevo v;
        v.Fecha = platform::Clock::today();
        v.Cliente = dias_tienda::kCliente;
        v.Importe = double(centimos) / 100;
        d.Vale_Emitido = v;
        const auto r = Universal::Graba_Documento(d);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_TRUE(r.Vale);
        return r;
    }
};

TEST_F(DevolucionValeAnterior, Genera)
{
    const QString salida = qEnvironmentVariable("VENDARO_TIENDA_SALIDA");
    ASSERT_FALSE(salida.isEmpty()) << "VENDARO_TIENDA_SALIDA";
    a(QDate(2025, 5, 14), 10);
    QStringList documentos;
    const struct {
        const char* nombre;
        qint64 centimos;
    } devoluciones[] = {{"sola", 605}, {"canjeada", 363}, {"a_borrar", 242}, {"a_refechar", 484}};
    std::optional<Vales::Vale_Elegido> canjeable;
    for (const auto& x : devoluciones) {
        const auto r = devolucion(x.centimos);
        ASSERT_TRUE(r.ok && r.Vale);
        documentos << QStringLiteral("%1 Ticket %2 2025 vale %3").arg(QLatin1String(x.nombre)).arg(r.Numero).arg(r.Vale->Numero);
        if (x.centimos == 363)
            canjeable = Vales::Vale_Elegido {r.Vale->ID, r.Vale->Ano, r.Vale->Numero, double(x.centimos) / 100};
    }
    a(QDate(2025, 5, 14), 11);
    const qint32 venta = caja({{"B2", 1, 10.00}}, {{QStringLiteral("Vale"), 363}, {QStringLiteral("Efectivo"), 637}}, canjeable);
    documentos << QStringLiteral("venta Ticket %1 2025").arg(venta);
    ASSERT_FALSE(HasFailure());
    const QString destino = QDir(salida).filePath(QStringLiteral("datos"));
    ASSERT_TRUE(QDir().mkpath(destino));
    // Only the files the program wrote (no journal: every save has committed).
    for (const QString& f : QDir(m_carpeta.path()).entryList(QDir::Files)) {
        if (f.endsWith(QLatin1String("-journal")) || f.endsWith(QLatin1String("-wal")) || f.endsWith(QLatin1String("-shm")))
            continue;
        QFile::remove(QDir(destino).filePath(f));
        ASSERT_TRUE(QFile::copy(m_carpeta.file(f), QDir(destino).filePath(f))) << f.toStdString();
    }
    QFile lista(QDir(salida).filePath(QStringLiteral("documentos.txt")));
    ASSERT_TRUE(lista.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lista.write((documentos.join(u'\n') + u'\n').toUtf8());
}

} // namespace
