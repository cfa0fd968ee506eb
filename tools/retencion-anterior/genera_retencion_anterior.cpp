// Built in a checkout of the version whose record of money taken kept no withholding in the text
// of a deleted document (tools/retencion-anterior/genera.sh): a new shop where three invoices
// withholding 15 % are paid in cash through the payment window on 14/05/2025 and two of them
// are deleted at the desk on 15/05/2025, by that version's own saves. VENDARO_TIENDA_SALIDA names
// the folder its files ("datos") and the documents worked ("documentos.txt") are written to.
#include "dias_tienda_fixture.h"

#include <QDir>
#include <QFile>

namespace {

using dias_tienda::DiasTiendaTest;

TEST_F(DiasTiendaTest, RetencionBorrada)
{
    const QString salida = qEnvironmentVariable("VENDARO_TIENDA_SALIDA");
    ASSERT_FALSE(salida.isEmpty()) << "VENDARO_TIENDA_SALIDA";
    const struct {
        const char* nombre;
        double precio, tasa;
        const char* descuento;
        bool borrada;
    } facturas[] = {
        {"retenida", 100.00, 21, "", true},
        {"retenida_con_descuento", 100.00, 21, "12,10", true},
        {"retenida_al_10", 12.50, 10, "", false},
    };
    QStringList documentos;
    std::vector<qint32> borrar;
    a(QDate(2025, 5, 14), 10);
    for (const auto& f : facturas) {
        auto d = documento("Fact", {{"A1", 1, f.precio, f.tasa}});
        if (*f.descuento) {
            d.doc.ImpTDescAbs = Basico::Numero_Tecleado(QString::fromLatin1(f.descuento));
            d.doc.TDescAbs = QStringLiteral("Promo");
        }
        d.doc.Retencion = QStringLiteral("15");
        escritorio_test::totales(d, false);
        // (the editor saves what its withholding box holds)
        d.PorcRet = *d.doc.Retencion;
        const auto g = ventanaCobro(d, {{QStringLiteral("Efectivo"), std::llround(Universal::Valor(d.A_Pagar) * 100)}});
        ASSERT_TRUE(g.ok) << g.error.toStdString();
        documentos << QStringLiteral("%1 Fact %2 2025").arg(QString::fromLatin1(f.nombre)).arg(g.Numero);
        if (f.borrada)
            borrar.push_back(g.Numero);
    }
    a(QDate(2025, 5, 15), 10);
    for (const qint32 n : borrar)
        ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), n, QString(), 2025, -1).ok);

    const QString datos = QDir(salida).filePath(QStringLiteral("datos"));
    ASSERT_TRUE(QDir().mkpath(datos));
    // Only the files the program wrote (no journal: every save has committed).
    for (const QString& f : QDir(m_carpeta.path()).entryList(QDir::Files)) {
        if (f.endsWith(QLatin1String("-journal")) || f.endsWith(QLatin1String("-wal")) || f.endsWith(QLatin1String("-shm")))
            continue;
        QFile::remove(QDir(datos).filePath(f));
        ASSERT_TRUE(QFile::copy(m_carpeta.file(f), QDir(datos).filePath(f))) << f.toStdString();
    }
    QFile lista(QDir(salida).filePath(QStringLiteral("documentos.txt")));
    ASSERT_TRUE(lista.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lista.write((documentos.join(u'\n') + u'\n').toUtf8());
}

} // namespace
