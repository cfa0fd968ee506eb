// A damaged "Ventas.mdb" or yearly file put back from the copy the start made: the documents
// saved after that copy (sales at the till and the desk, a purchase, a payment on account) are on
// one side only, and the restore question and the start name them; those saved before are not.
#include "copias_fixture.h"

#include "cash/Entregas.h"
#include "foundation/revision_bases.h"
#include "platform/messages.h"

namespace {

using copias::kCliente;

struct Restaurada {
    const char* base;        // the file damaged and restored
    const char* cabecera;    // the paragraph's first line
};

class RestauracionCopiaTest : public copias::CopiasTest, public ::testing::WithParamInterface<Restaurada> {};

TEST_P(RestauracionCopiaTest, NombraLosDocumentosPosterioresALaCopia)
{
    const Restaurada& p = GetParam();
    const QString base = QString::fromLatin1(p.base);
    // A ticket of the morning, then the start's check and copy.
    a(QDate(2025, 5, 14), 9);
    const qint32 antes = caja({{"R1", 1, 12.10}}, {{QStringLiteral("Efectivo"), 1210}});
    Principal::Revisa_Bases_Inicio([] { return false; });
    ASSERT_TRUE(QFile::exists(m_carpeta.file(Principal::Nombre_Copia(base, 1))));

    // The day goes on: a ticket of 5, an owed invoice, a purchase and a payment on account.
    a(QDate(2025, 5, 14), 11);
    const qint32 ticket = caja({{"R1", 5, 12.10}}, {{QStringLiteral("Efectivo"), 6050}});
    auto factura = documento("Fact", {{"R1", 2, 10, 21}}, "Efectivo", false);
    escritorio_test::graba(factura);
    auto compra = documento("ACompra", {{"R1", 24, 4, 21}});
    escritorio_test::graba(compra);
    const Entregas::Entrega e {kCliente, QStringLiteral("14/05/2025"), QStringLiteral("Efectivo"), QStringLiteral("30,00")};
    ASSERT_EQ(Entregas::Graba_Entrega({}, e), std::nullopt);
    const QString entrega =
        copias::Lee_Uno(QStringLiteral("2025.mdb"), QStringLiteral("SELECT MAX(ID) FROM Entregas_Saldo"));
    EXPECT_EQ(existencias(), "116");

    // Damaged; the next start offers the copy, Yes, and tells which documents to review.
    testing_support::writeFile(m_carpeta.file(base), QByteArray("esto no es una base de datos ").repeated(200));
    a(QDate(2025, 5, 15), 9);
    const QString documentos = QStringLiteral("%1\r\nFactura nº %2, año 2025\r\nTicket nº %3, año 2025\r\n"
                                              "Albarán de compra nº %4, año 2025\r\nEntrega a cuenta nº %5, año 2025")
                                   .arg(QString::fromUtf8(p.cabecera))
                                   .arg(factura.ID_Actual)
                                   .arg(ticket)
                                   .arg(compra.ID_Actual)
                                   .arg(entrega);
    const QString fecha = QFileInfo(m_carpeta.file(Principal::Nombre_Copia(base, 1))).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    platform::MessageScript guion;
    guion.answer(platform::MsgResult::Yes).answer(platform::MsgResult::Ok);
    Principal::Revisa_Bases_Inicio([] { return false; });
    EXPECT_EQ(guion.texts().join(u'|').toStdString(),
              (QStringList {QStringLiteral("Se ha detectado deteriorada la base de datos: %1. Dicha base de datos puede ser restaurada a "
                                           "una copia de la misma que se guarda con fecha: %2. Perderá algunos datos posteriores a "
                                           "dicha fecha. Si no se restaura el programa funcionará indebidamente. ¿ Desea restaurarla ?"
                                           "\r\n\r\n")
                                .arg(base, fecha)
                                + documentos,
                            QStringLiteral("Restaurada la base de datos %1. ").arg(base) + documentos})
                  .join(u'|')
                  .toStdString());
    // The morning's ticket, before the copy, is on both sides.
    EXPECT_FALSE(guion.texts().value(0).contains(QStringLiteral("Ticket nº %1,").arg(antes)));
    EXPECT_TRUE(Principal::Verifica_Base(base));
    // The next start finds both sound and asks nothing.
    platform::MessageScript nada;
    Principal::Revisa_Bases_Inicio([] { return false; });
    EXPECT_EQ(nada.texts(), QStringList());
}

const Restaurada kRestauradas[] = {
    {"Ventas.mdb", "Estos documentos, guardados después de la copia, siguen en los ficheros de cada año pero quedan sin sus efectos "
                   "(existencias, saldos, puntos, cobros y contadores) en Ventas.mdb; revíselos:"},
    {"2025.mdb", "Estos documentos, guardados después de la copia, no están en la copia de 2025.mdb aunque sus efectos (existencias, "
                 "saldos, puntos, cobros y contadores) siguen en Ventas.mdb; revíselos:"},
};

INSTANTIATE_TEST_SUITE_P(Restauracion, RestauracionCopiaTest, ::testing::ValuesIn(kRestauradas),
                         [](const ::testing::TestParamInfo<Restaurada>& i) { return i.index == 0 ? std::string("Ventas") : std::string("Ano"); });

} // namespace
