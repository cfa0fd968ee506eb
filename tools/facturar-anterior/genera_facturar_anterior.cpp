// A shop worked by the program of the version before "Facturar a" kept the code of the customer it
// names: customers billed to others by name (one name two customers share, one name of a single
// customer, one no customer has) and delivery notes of theirs left owed, billed as their cards say,
// all through that version's own saves on a new shop's defaults. Built against a build of that
// version (see README.md): VENDARO_TIENDA_SALIDA names the folder its files are written to.
#include "dias_tienda_fixture.h"
#include "documents/Partes.h"

namespace {

class FacturarAnterior : public dias_tienda::DiasTiendaTest {
public:
    // A customer as its card saves it (names of others allowed, as the setting lets the card).
    static void cliente(const char* codigo, const char* nombre, const char* facturar = "")
    {
        Clientes::Cliente c;
        c.pon(QStringLiteral("Codigo"), QString::fromLatin1(codigo));
        c.pon(QStringLiteral("Nombre"), QString::fromUtf8(nombre));
        c.pon(QStringLiteral("FacturarA"), QString::fromUtf8(facturar));
        const auto fallo = Clientes::Graba_Cliente(c, QString(), true);
        ASSERT_FALSE(fallo) << fallo->mensaje.toStdString();
    }

    // A delivery note of the customer left owed, its party block as the editor fills it from the
    // customer's record.
    qint32 albaran(const char* codigo, const char* nombre)
    {
        auto d = documento("Alb", {{"R1", 1, 10, 21}});
        d.doc.Cliente = QString::fromUtf8(nombre);
        d.doc.CodCli = QString::fromLatin1(codigo);
        const auto datos = Partes::Lee_Cliente(*d.doc.Cliente, *d.doc.CodCli);
        EXPECT_TRUE(datos);
        if (datos)
            d.doc.FacturarA = datos->facturarA;
        const auto r = ventanaCobro(d, {{"Pendiente", 1210}});
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.Numero;
    }
};

TEST_F(FacturarAnterior, Genera)
{
    const QString salida = qEnvironmentVariable("VENDARO_TIENDA_SALIDA");
    ASSERT_FALSE(salida.isEmpty()) << "VENDARO_TIENDA_SALIDA";
    a(QDate(2025, 5, 14), 10);
    ASSERT_NO_FATAL_FAILURE(cliente("10", "Ana Ruiz"));
    ASSERT_NO_FATAL_FAILURE(cliente("11", "Ana Ruiz"));
    ASSERT_NO_FATAL_FAILURE(cliente("12", "Talleres Sur"));
    ASSERT_NO_FATAL_FAILURE(cliente("20", "Bar Ruiz", "Ana Ruiz"));
    ASSERT_NO_FATAL_FAILURE(cliente("21", "Bar Sol", "Talleres Sur"));
    ASSERT_NO_FATAL_FAILURE(cliente("22", "Bar Mar", "Nadie Conocido"));
    QStringList documentos;
    for (const auto& [codigo, nombre] : {std::pair {"20", "Bar Ruiz"}, std::pair {"21", "Bar Sol"}})
        documentos << QStringLiteral("%1 Alb %2 2025").arg(QLatin1String(codigo)).arg(albaran(codigo, nombre));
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
