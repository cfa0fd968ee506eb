// A receipt asks for payment of a delivery note; it does not pass the note on: the note stays
// invoiceable by "Pasar a" and by the grouping, shows its receipt, and the invoice made from it
// takes the receipt's mark along. Every path through the program's own saves on a new shop.
#include "dias_tienda_fixture.h"

#include "cash/Recibos.h"
#include "documents/FactSer.h"
#include "foundation/rutas.h"
#include "sales/Marca_Recibo.h"

namespace {

using dias_tienda::DiasTiendaTest;

const QDate kReciboDia(2025, 5, 14);

enum class Factura_Via {
    Ninguna,
    Pasar,     // "Pasar a" → "Factura"
    Agrupar,   // "Agrupar albaranes en factura"
};

struct Caso_Recibo {
    const char* nombre;
    Factura_Via via;
    bool borraRecibo;   // the receipt deleted after (or, with no invoice, instead of) the invoice
    bool sinAno = false;   // the note's mark in the form stored before the year was written ("Rec3")
    bool renumera = false;   // the note re-saved under another number before it is invoiced
};

void PrintTo(const Caso_Recibo& c, std::ostream* os)
{
    *os << c.nombre;
}

QString envio(const char* tipo, qint32 numero)
{
    auto db = platform::Database::open(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(2025)));
    if (!db)
        return QStringLiteral("?");
    const QVariant v = db->scalar(QStringLiteral("SELECT Envio FROM Gral%1 WHERE Numero = ?").arg(QLatin1String(tipo)), {numero});
    return v.isNull() ? QString() : v.toString();
}

// Listed by the grouping.
bool pendiente(qint32 albaran)
{
    const auto lista = FactSer::Acota(2025, QStringLiteral("Alb"), dias_tienda::kCliente);
    EXPECT_TRUE(lista);
    for (const FactSer::Pendiente& p : lista.value_or(std::vector<FactSer::Pendiente>()))
        if (p.Numero == albaran)
            return true;
    return false;
}

// The payment window's rows of a grouping left all owed.
void pendienteTodo(std::map<QString, qint64>& pagos, qint64 falta)
{
    pagos[QStringLiteral("Pendiente")] = falta;
}

// A receipt of the notes saved through the receipt's save on 14/05/2025: its mark ("" when refused).
QString reciboDe(const std::vector<qint32>& albaranes, const QString& concepto)
{
    std::vector<Recibos::Origen> origenes;
    for (const qint32 n : albaranes)
        origenes.push_back({QStringLiteral("Alb"), n, QString(), 2025});
    Recibos::Recibo r;
    r.Numero = QString::number(Recibos::Asigna_Numero());
    r.Importe = QStringLiteral("12.10");
    r.Expedicion = QStringLiteral("14/05/2025");
    r.Concepto = concepto;
    const auto g = Recibos::Graba_Recibo({-1, 2025, origenes}, r);
    return g.ok ? Universal::Escribe_Enlace(QStringLiteral("Rec"), g.Numero, QString(), 2025) : QString();
}

class ReciboAlbaranTest : public DiasTiendaTest, public ::testing::WithParamInterface<Caso_Recibo> {
};

TEST_P(ReciboAlbaranTest, ElAlbaranSigueFacturable)
{
    const Caso_Recibo& c = GetParam();
    a(kReciboDia, 10);
    auto nota = documento("Alb", {{"A1", 1, 10.00, 21}});
    const auto g = escritorio_test::graba(nota);
    ASSERT_TRUE(g.ok) << g.error.toStdString();
    qint32 albaran = g.Numero;

    Recibos::Recibo r;
    r.Numero = QString::number(Recibos::Asigna_Numero());
    r.Importe = QStringLiteral("12.10");
    r.Expedicion = QStringLiteral("14/05/2025");
    r.Concepto = QStringLiteral("Albarán Nº: ") + QString::number(albaran);
    const auto recibo = Recibos::Graba_Recibo({-1, 2025, {{QStringLiteral("Alb"), albaran, QString(), 2025}}}, r);
    ASSERT_TRUE(recibo.ok) << recibo.error.toStdString();
    const QString marca = Universal::Escribe_Enlace(QStringLiteral("Rec"), recibo.Numero, QString(), 2025);
    EXPECT_EQ(envio("Alb", albaran), marca);
    if (c.sinAno) {
        auto db = platform::Database::open(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(2025)));
        ASSERT_TRUE(db && db->execute(QStringLiteral("UPDATE GralAlb SET Envio = ? WHERE Numero = ?"),
                                      {QStringLiteral("Rec%1").arg(recibo.Numero), albaran}));
    }

    if (c.renumera) {
        Universal::Origen_Paso o = escritorio_test::enEditor("Alb", albaran, QString(), 2025);
        o.d.doc.Numero = albaran + 10;
        const auto otro = escritorio_test::graba(o.d);
        ASSERT_TRUE(otro.ok) << otro.error.toStdString();
        ASSERT_EQ(otro.Numero, albaran + 10);
        albaran = otro.Numero;
        EXPECT_EQ(envio("Alb", albaran), marca);
    }

    // The note shows its receipt and still offers "Pasar a"; the grouping lists it.
    const Universal::Enlace_Destino muestra = Universal::Decodifica_Envio(envio("Alb", albaran), QStringLiteral("Alb"));
    EXPECT_TRUE(muestra.paso.startsWith(QStringLiteral("Con Recibo Nº:")));
    EXPECT_TRUE(muestra.pasable);
    EXPECT_TRUE(pendiente(albaran));
    // A second receipt of it is refused.
    const auto otro = Recibos::Graba_Recibo({-1, 2025, {{QStringLiteral("Alb"), albaran, QString(), 2025}}}, r);
    EXPECT_FALSE(otro.ok);

    qint32 factura = 0;
    a(kReciboDia.addDays(1), 10);
    if (c.via == Factura_Via::Pasar) {
        factura = pasa("Alb", albaran, 2025, "Factura").Numero;
    } else if (c.via == Factura_Via::Agrupar) {
        const auto f = agrupa("Alb", {albaran}, 2025, {{QStringLiteral("Pendiente"), 1210}});
        ASSERT_TRUE(f.ok) << f.error.toStdString();
        factura = f.Numero;
    }
    if (c.via != Factura_Via::Ninguna) {
        ASSERT_NE(factura, 0);
        EXPECT_TRUE(Universal::Lee_Enlace(envio("Alb", albaran)).Nombra(QStringLiteral("Fact"), factura, QString(), QString(), 2025));
        EXPECT_FALSE(pendiente(albaran));
        // The invoice carries the receipt's mark and shows it.
        EXPECT_EQ(envio("Fact", factura), marca);
        EXPECT_TRUE(Universal::Decodifica_Envio(envio("Fact", factura), QStringLiteral("Fact")).paso.startsWith(QStringLiteral("Con Recibo Nº:")));
    }

    if (c.borraRecibo) {
        const auto b = Recibos::Eliminar(2025, recibo.Numero);
        ASSERT_TRUE(b.ok) << b.error.toStdString();
        if (c.via == Factura_Via::Ninguna) {
            EXPECT_EQ(envio("Alb", albaran), QString());
            EXPECT_TRUE(pendiente(albaran));
        } else {
            EXPECT_EQ(envio("Fact", factura), QString());
            EXPECT_TRUE(Universal::Lee_Enlace(envio("Alb", albaran)).Nombra(QStringLiteral("Fact"), factura, QString(), QString(), 2025));
        }
    }
}

const Caso_Recibo kCasosRecibo[] = {
    {"SinFacturar", Factura_Via::Ninguna, false},
    {"ReciboBorradoSinFacturar", Factura_Via::Ninguna, true},
    {"PasadoAFactura", Factura_Via::Pasar, false},
    {"PasadoAFacturaYReciboBorrado", Factura_Via::Pasar, true},
    {"AgrupadoEnFactura", Factura_Via::Agrupar, false},
    {"AgrupadoEnFacturaYReciboBorrado", Factura_Via::Agrupar, true},
    {"MarcaSinAnoPasadaAFacturaYReciboBorrado", Factura_Via::Pasar, true, true},
    {"MarcaSinAnoAgrupadaEnFactura", Factura_Via::Agrupar, false, true},
    {"RenumeradoPasadoAFacturaYReciboBorrado", Factura_Via::Pasar, true, false, true},
};

INSTANTIATE_TEST_SUITE_P(Recibos, ReciboAlbaranTest, ::testing::ValuesIn(kCasosRecibo),
                         [](const ::testing::TestParamInfo<Caso_Recibo>& i) { return std::string(i.param.nombre); });

// Two delivery notes (or one) with receipts, invoiced together and the invoice deleted: an
// invoice carries one receipt's mark, and its deletion hands the mark back to the notes it came
// from, told by the receipt's concept.
struct Caso_Marcas {
    const char* nombre;
    std::vector<int> recibos;   // by note: the receipt it has (1, 2; 0 none; the same number: one receipt of both)
    Factura_Via via;
    const char* concepto = nullptr;   // the receipt 1's concept as typed (else as proposed)
    bool agrupacionRechazada = false;
    bool borradoRechazado = false;
    bool reciboDeFactura = false;   // receipt 1 made of the invoice itself ("Factura Nº: ...")
};

void PrintTo(const Caso_Marcas& c, std::ostream* os)
{
    *os << c.nombre;
}

class ReciboAlbaranesTest : public DiasTiendaTest, public ::testing::WithParamInterface<Caso_Marcas> {};

TEST_P(ReciboAlbaranesTest, LaMarcaVuelveASuAlbaran)
{
    const Caso_Marcas& c = GetParam();
    a(kReciboDia, 10);
    std::vector<qint32> albaranes;
    for (std::size_t i = 0; i < c.recibos.size(); ++i) {
        auto nota = documento("Alb", {{"A1", 1, 10.00 + double(i), 21}});
        const auto g = escritorio_test::graba(nota);
        ASSERT_TRUE(g.ok) << g.error.toStdString();
        albaranes.push_back(g.Numero);
    }
    // Each receipt made of its notes, with the concept "Pasar a" proposes (several: their list).
    std::map<int, QString> marcas;   // by receipt of the table
    for (const int k : {1, 2}) {
        std::vector<qint32> suyos;
        QStringList numeros;
        for (std::size_t i = 0; i < albaranes.size(); ++i)
            if (c.recibos[i] == k) {
                suyos.push_back(albaranes[i]);
                numeros << QString::number(albaranes[i]);
            }
        if (suyos.empty())
            continue;
        QString concepto = suyos.size() == 1 ? Universal::Concepto_Recibo(QStringLiteral("Alb"), suyos.front())
                                             : QStringLiteral("Albaranes Nº: ") + numeros.join(QStringLiteral(", "));
        if (k == 1 && c.concepto)
            concepto = QString::fromUtf8(c.concepto);
        marcas[k] = reciboDe(suyos, concepto);
        ASSERT_FALSE(marcas[k].isEmpty());
    }
    const auto marcaDe = [&](std::size_t i) { return c.recibos[i] ? marcas[c.recibos[i]] : QString(); };

    a(kReciboDia.addDays(1), 10);
    Universal::Resultado_Documento f;
    if (c.via == Factura_Via::Pasar) {
        ASSERT_EQ(albaranes.size(), 1u);
        const auto p = pasa("Alb", albaranes.front(), 2025, "Factura");
        f.ok = p.ok;
        f.Numero = p.Numero;
    } else {
        f = agrupa("Alb", albaranes, 2025, {}, true, pendienteTodo, 0, !c.agrupacionRechazada);
    }
    if (c.agrupacionRechazada) {
        // Refused naming each note and its receipt; the notes stay pending, each with its mark.
        ASSERT_FALSE(f.ok);
        for (std::size_t i = 0; i < albaranes.size(); ++i) {
            EXPECT_TRUE(f.error.contains(QStringLiteral("el albarán nº %1 del año 2025 (%2)")
                                             .arg(albaranes[i])
                                             .arg(Universal::Texto_Recibo(marcaDe(i)))))
                << f.error.toStdString();
            EXPECT_EQ(envio("Alb", albaranes[i]), marcaDe(i));
            EXPECT_TRUE(pendiente(albaranes[i]));
        }
        // Each is invoiced apart, with its own receipt's mark.
        for (std::size_t i = 0; i < albaranes.size(); ++i) {
            const auto sola = agrupa("Alb", {albaranes[i]}, 2025, {}, true, pendienteTodo);
            ASSERT_TRUE(sola.ok) << sola.error.toStdString();
            EXPECT_EQ(envio("Fact", sola.Numero), marcaDe(i));
        }
        return;
    }
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    if (c.reciboDeFactura) {
        Recibos::Recibo r;
        r.Numero = QString::number(Recibos::Asigna_Numero());
        r.Importe = QStringLiteral("12.10");
        r.Expedicion = QStringLiteral("15/05/2025");
        r.Concepto = Universal::Concepto_Recibo(QStringLiteral("Fact"), f.Numero);
        const auto g = Recibos::Graba_Recibo({-1, 2025, {{QStringLiteral("Fact"), f.Numero, QString(), 2025}}}, r);
        ASSERT_TRUE(g.ok) << g.error.toStdString();
        marcas[1] = Universal::Escribe_Enlace(QStringLiteral("Rec"), g.Numero, QString(), 2025);
    }
    EXPECT_EQ(envio("Fact", f.Numero), marcas[1]);

    const auto b = Universal::Borra_Documento(QStringLiteral("Fact"), f.Numero, QString(), 2025, 1);
    if (c.borradoRechazado) {
        ASSERT_FALSE(b.ok);
        EXPECT_EQ(b.error, Universal::kMsgDocReciboDeCual.arg(QStringLiteral("la factura nº %1 del año 2025").arg(f.Numero),
                                                             Universal::Texto_Recibo(marcas[1]),
                                                             QStringLiteral("el albarán nº %1 del año 2025, el albarán nº %2 del año 2025")
                                                                 .arg(albaranes[0])
                                                                 .arg(albaranes[1])));
        EXPECT_EQ(envio("Fact", f.Numero), marcas[1]);
        // With the receipt deleted first, the invoice goes and its notes come back with no mark.
        ASSERT_TRUE(Recibos::Eliminar(2025, Universal::Lee_Enlace(marcas[1]).Numero.value_or(0)).ok);
        const auto otra = Universal::Borra_Documento(QStringLiteral("Fact"), f.Numero, QString(), 2025, 1);
        ASSERT_TRUE(otra.ok) << otra.error.toStdString();
        for (const qint32 n : albaranes) {
            EXPECT_EQ(envio("Alb", n), QString());
            EXPECT_TRUE(pendiente(n));
        }
        return;
    }
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    // Each note has back the mark it had, and is pending again.
    for (std::size_t i = 0; i < albaranes.size(); ++i) {
        EXPECT_EQ(envio("Alb", albaranes[i]), marcaDe(i)) << "albarán " << albaranes[i];
        EXPECT_TRUE(pendiente(albaranes[i]));
    }
    // A marked note takes no second receipt, one without a mark does; deleting the receipts
    // clears the marks given back.
    for (std::size_t i = 0; i < albaranes.size(); ++i) {
        Recibos::Recibo r;
        r.Numero = QString::number(Recibos::Asigna_Numero());
        r.Importe = QStringLiteral("12.10");
        r.Expedicion = QStringLiteral("16/05/2025");
        r.Concepto = Universal::Concepto_Recibo(QStringLiteral("Alb"), albaranes[i]);
        const auto otro = Recibos::Graba_Recibo({-1, 2025, {{QStringLiteral("Alb"), albaranes[i], QString(), 2025}}}, r);
        EXPECT_EQ(otro.ok, c.recibos[i] == 0) << otro.error.toStdString();
    }
    for (const auto& [k, marca] : marcas) {
        ASSERT_TRUE(Recibos::Eliminar(2025, Universal::Lee_Enlace(marca).Numero.value_or(0)).ok);
        for (std::size_t i = 0; i < albaranes.size(); ++i)
            if (c.recibos[i] == k)
                EXPECT_EQ(envio("Alb", albaranes[i]), QString());
    }
}

const Caso_Marcas kCasosMarcas[] = {
    {"RecibosDistintosSeFacturanAparte", {1, 2}, Factura_Via::Agrupar, nullptr, true},
    {"PasadoAFacturaYBorrada", {1}, Factura_Via::Pasar},
    {"AgrupadoSoloYBorrada", {1}, Factura_Via::Agrupar},
    {"UnoConReciboYOtroSinYBorrada", {0, 1}, Factura_Via::Agrupar},
    {"UnReciboDeLosDosYBorrada", {1, 1}, Factura_Via::Agrupar},
    {"ConceptoQueNoLoDiceYBorrada", {1, 0}, Factura_Via::Agrupar, "Reparación de la caldera", false, true},
    // The invoice's own receipt stays with it: the note it came from comes back with no mark.
    {"ReciboDeLaFacturaYBorrada", {0}, Factura_Via::Pasar, nullptr, false, false, true},
};

INSTANTIATE_TEST_SUITE_P(Recibos, ReciboAlbaranesTest, ::testing::ValuesIn(kCasosMarcas),
                         [](const ::testing::TestParamInfo<Caso_Marcas>& i) { return std::string(i.param.nombre); });


// A note with a receipt is offered only what takes the receipt's mark over: no second receipt, and
// no quote, ticket or purchase order, whose save refuses it naming the receipt; the note keeps
// its mark and stays invoiceable.
class ReciboDestinoTest : public DiasTiendaTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReciboDestinoTest, SoloSeOfreceLoQueLoGuarda)
{
    const QString destino = QString::fromUtf8(GetParam());
    a(kReciboDia, 10);
    auto nota = documento("Alb", {{"A1", 1, 10.00, 21}});
    const auto g = escritorio_test::graba(nota);
    ASSERT_TRUE(g.ok) << g.error.toStdString();
    const std::vector<qint32> albaran {g.Numero};
    const QString marca = reciboDe(albaran, Universal::Concepto_Recibo(QStringLiteral("Alb"), g.Numero));
    ASSERT_FALSE(marca.isEmpty());
    ASSERT_TRUE(Universal::Tipos_Pasar(QStringLiteral("Alb")).contains(destino));
    const QStringList ofrecidos = Universal::Tipos_Pasar_Enlace(QStringLiteral("Alb"), envio("Alb", g.Numero));
    EXPECT_FALSE(ofrecidos.contains(destino)) << ofrecidos.join(u',').toStdString();
    EXPECT_TRUE(ofrecidos.contains(QStringLiteral("Factura")));
    EXPECT_TRUE(Universal::Tipos_Pasar_Enlace(QStringLiteral("Alb"), std::nullopt).contains(destino));

    a(kReciboDia.addDays(1), 10);
    if (destino == QLatin1String("Recibo")) {
        EXPECT_EQ(reciboDe(albaran, QStringLiteral("Otro")), QString());
    } else {
        const auto paso = Universal::Pasa_Documento(escritorio_test::enEditor("Alb", g.Numero, QString(), 2025), {destino, QString(), true});
        EXPECT_FALSE(paso.ok);
        EXPECT_EQ(paso.error,
                  Universal::kMsgDocReciboSinDestino.arg(QStringLiteral("El albarán nº %1 del año 2025").arg(g.Numero), Universal::Texto_Recibo(marca)));
    }
    EXPECT_EQ(envio("Alb", g.Numero), marca);
    EXPECT_TRUE(pendiente(g.Numero));
}

INSTANTIATE_TEST_SUITE_P(Recibos, ReciboDestinoTest, ::testing::Values("Recibo", "Presupuesto", "Ticket", "Pedido"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

} // namespace
