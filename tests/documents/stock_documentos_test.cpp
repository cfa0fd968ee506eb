#include "stock_fixture.h"

#include <functional>

#include "dialogs/Calendar.h"
#include "foundation/numero_tecleado.h"
#include "masters/Arts_Ficha.h"
#include "platform/messages.h"
#include "pos/Tactil.h"
#include "sales/Avisos_Caducidad.h"

namespace {

using Universal::Documento_Grabar;

class StockDocumentosTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        for (const char* a : {"A1", "A2", "A3"})
            articulo(a, 100);
    }
    std::map<QString, double> stock()
    {
        return {{"A1", existencias("A1")}, {"A2", existencias("A2")}, {"A3", existencias("A3")}};
    }
    static std::map<QString, double> mas(std::map<QString, double> base, const std::map<QString, double>& cambio)
    {
        for (const auto& [codigo, x] : cambio)
            base[codigo] += x;
        return base;
    }
};

// A document made by a conversion moves, when corrected, the difference of its lines at its
// type's sign; deleted, it leaves what its source holds.
TEST_F(StockDocumentosTest, ConversionCorregidaMueveLaDiferencia)
{
    struct Caso {
        const char* nombre;
        const char* origen;
        std::vector<L> lineas;
        const char* destino;
        std::vector<L> corregidas;
        std::map<QString, double> trasCorregir;   // against the stock before the source
        std::map<QString, double> trasBorrar;
    } casos[] = {
        {"albarán de compra a factura", "ACompra", {{"A1", 24}}, "Factura de compra", {{"A1", 30}, {"A3", 6}},
         {{"A1", 30}, {"A3", 6}}, {{"A1", 24}}},
        {"albarán a factura", "Alb", {{"A1", 5}}, "Factura", {{"A1", 5}, {"A1", 3}}, {{"A1", -8}}, {{"A1", -5}}},
        {"ticket a factura", "Ticket", {{"A1", 2}}, "Factura", {{"A1", 1}, {"A2", 1}}, {{"A1", -1}, {"A2", -1}},
         {{"A1", -2}}},
        {"presupuesto a albarán", "Pres", {{"A1", 3}}, "Albarán", {{"A1", 4}}, {{"A1", -4}}, {}},
        {"pedido a albarán de compra", "Ped", {{"A2", 7}}, "Albarán de compra", {{"A2", 9}}, {{"A2", 9}}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto antes = stock();
        const Documento_Grabar origen = guarda(QString::fromLatin1(c.origen), c.lineas);
        Documento_Grabar destino = pasa(origen, c.destino);
        pon(destino, c.corregidas);
        const auto r = Universal::Graba_Documento(destino);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(stock(), mas(antes, c.trasCorregir));
        // Saved again as it is: nothing moves.
        ASSERT_TRUE(Universal::Graba_Documento(destino).ok);
        EXPECT_EQ(stock(), mas(antes, c.trasCorregir));
        const auto b = Universal::Borra_Documento(destino.doc.Nombre_Form, destino.ID_Actual, destino.Serie_Cargada,
                                                  destino.Ano_Actual, destino.Corrector);
        ASSERT_TRUE(b.ok) << b.error.toStdString();
        EXPECT_EQ(stock(), mas(antes, c.trasBorrar));
        const auto o = Universal::Borra_Documento(origen.doc.Nombre_Form, origen.ID_Actual, origen.Serie_Cargada,
                                                  origen.Ano_Actual, origen.Corrector);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(stock(), antes);
    }
}

// A repair order moves no stock (its opener saves it with sign 0): the invoice made from it
// takes the parts out, and gives them back when deleted.
TEST_F(StockDocumentosTest, ParteDeReparacionAFactura)
{
    const auto antes = stock();
    Documento_Grabar parte = documento("Reps", {{"A1", 2}});
    parte.Corrector = 0;
    const auto r = Universal::Graba_Documento(parte);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    cargado(parte, r);
    EXPECT_EQ(stock(), antes);
    const Documento_Grabar factura = pasa(parte, "Factura");
    EXPECT_EQ(stock(), mas(antes, {{"A1", -2}}));
    ASSERT_TRUE(Universal::Borra_Documento("Fact", factura.ID_Actual, "A", 2026, factura.Corrector).ok);
    EXPECT_EQ(stock(), antes);
}

// A grouped invoice corrected before its first save, and after it.
TEST_F(StockDocumentosTest, AgrupacionCorregidaMueveLaDiferencia)
{
    guarda("ACompra", {{"A1", 10}});
    guarda("ACompra", {{"A1", 5}, {"A2", 4}});
    const auto antes = stock();
    const auto pendientes = FactSer::Acota(2026, QStringLiteral("ACompra"), QStringLiteral("Proveedor Uno"));
    ASSERT_TRUE(pendientes);
    FactSer::Factura_Agrupada f;
    for (const auto& p : *pendientes)
        ASSERT_TRUE(FactSer::Pasa_Documento_A_Factura(2026, -1, p, false, f));
    Documento_Grabar d = documento(QStringLiteral("Compras"), {});
    d.Corrector = 0;
    d.doc.Lineas = f.Lineas;
    d.Origenes = f.Origenes;
    // Two more of A2 typed before the first save.
    d.doc.Lineas.push_back(linea({"A2", 2}));
    auto r = Universal::Graba_Documento(d);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(stock(), mas(antes, {{"A2", 2}}));
    cargado(d, r);
    d.Origenes.clear();
    d.doc.Lineas.push_back(linea({"A3", 1}));
    ASSERT_TRUE(Universal::Graba_Documento(d).ok);
    EXPECT_EQ(stock(), mas(antes, {{"A2", 2}, {"A3", 1}}));
    ASSERT_TRUE(Universal::Borra_Documento("Compras", d.ID_Actual, "A", 2026, 0).ok);
    EXPECT_EQ(stock(), antes);
}

// A sale passed into a purchase order is given back by every path that undoes the order's link:
// the order moved to another series takes the link along, deleted it frees the sale, which can
// then be passed again; the order passed on and that one deleted frees the order.
TEST_F(StockDocumentosTest, PedidoHechoDeUnaVentaDevuelveLaVenta)
{
    struct Caso {
        const char* tipo;
        const char* mensaje;   // the second conversion refused
    } casos[] = {
        {"Pres", "El presupuesto %1-A ya ha sido pasado a otro documento. No se ha guardado el documento."},
        {"Alb", "El albarán %1-A ya ha sido pasado a otro documento. No se ha guardado el documento."},
        {"Fact", "La factura %1-A ya ha sido pasada a otro documento. No se ha guardado el documento."},
        {"Ticket", "El ticket %1-A ya ha sido pasado a otro documento. No se ha guardado el documento."},
    };
    const auto envio = [this](const Documento_Grabar& d) {
        return leeUno(QStringLiteral("2026.mdb"),
                      QStringLiteral("SELECT COALESCE(Envio, 'NULL') FROM Gral%1 WHERE Numero = ? AND Serie = ?")
                          .arg(d.doc.Nombre_Form),
                      {d.ID_Actual, d.Serie_Cargada});
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        const Documento_Grabar venta = guarda(QString::fromLatin1(c.tipo), {{"A1", 2}});
        const auto antes = stock();
        Documento_Grabar pedido = pasa(venta, "Pedido");
        EXPECT_EQ(envio(venta), Universal::Escribe_Enlace("Ped", pedido.ID_Actual, "A", 2026));
        const auto origen = Universal::Busca_Documento_Origen("Ped", pedido.ID_Actual, "A", 2026);
        ASSERT_TRUE(origen);
        EXPECT_EQ(origen->Texto(), QStringLiteral("%1.%2").arg(QString::fromLatin1(c.tipo)).arg(venta.ID_Actual));
        auto r = Universal::Pasa_Documento({venta, {}}, {QStringLiteral("Pedido"), QStringLiteral("A"), false});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QString::fromUtf8(c.mensaje).arg(venta.ID_Actual));

        // Moved to series B: the sale's link names it there.
        pedido.doc.Serie = QStringLiteral("B");
        const auto movido = Universal::Graba_Documento(pedido);
        ASSERT_TRUE(movido.ok) << movido.error.toStdString();
        cargado(pedido, movido);
        EXPECT_EQ(envio(venta), Universal::Escribe_Enlace("Ped", pedido.ID_Actual, "B", 2026));

        // Deleted: the sale is free and passes again.
        ASSERT_TRUE(Universal::Borra_Documento("Ped", pedido.ID_Actual, "B", 2026, pedido.Corrector).ok);
        EXPECT_EQ(envio(venta), "NULL");
        EXPECT_FALSE(Universal::Busca_Documento_Origen("Ped", pedido.ID_Actual, "B", 2026));
        const Documento_Grabar otra = pasa(venta, "Pedido");
        EXPECT_EQ(envio(venta), Universal::Escribe_Enlace("Ped", otra.ID_Actual, "A", 2026));

        // Passed on into a purchase note, which is deleted: the order comes back, then the sale.
        const Documento_Grabar nota = pasa(otra, "Albarán de compra");
        EXPECT_EQ(envio(otra), Universal::Escribe_Enlace("ACompra", nota.ID_Actual, "A", 2026));
        ASSERT_TRUE(Universal::Borra_Documento("ACompra", nota.ID_Actual, "A", 2026, nota.Corrector).ok);
        EXPECT_EQ(envio(otra), "NULL");
        ASSERT_TRUE(Universal::Borra_Documento("Ped", otra.ID_Actual, "A", 2026, otra.Corrector).ok);
        EXPECT_EQ(envio(venta), "NULL");
        EXPECT_EQ(stock(), antes);
    }
}

// A ticket made at the desk from another (its credit note) is not deleted at the till, which
// would not free its source: the desk deletes it and frees the source.
TEST_F(StockDocumentosTest, TicketHechoDeOtroSeBorraEnDocumentos)
{
    const Documento_Grabar origen = guarda("Ticket", {{"A1", 5}});
    const Documento_Grabar abono = pasa(origen, "Ticket de abono");
    const auto antes = stock();
    Tactil::Ticket t;
    t.ID = t.Numero_Ticket = abono.ID_Actual;
    t.Serie = abono.Serie_Cargada;
    t.Ano = 2026;
    const Tactil::Resultado r = Tactil::Elimina_Ticket(t);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("Este ticket se hizo con el ticket nº %1 de la serie A del año 2026: elimínelo desde "
                                      "Documentos (Tickets), que deja libre ese documento. No se ha borrado nada.")
                           .arg(origen.ID_Actual));
    EXPECT_EQ(stock(), antes);
    const auto enlace = [this](const Documento_Grabar& d) {
        return leeUno(QStringLiteral("2026.mdb"),
                      QStringLiteral("SELECT COALESCE(Envio, 'NULL') FROM GralTicket WHERE Numero = ?"), {d.ID_Actual});
    };
    EXPECT_EQ(enlace(origen), Universal::Escribe_Enlace("Ticket", abono.ID_Actual, abono.Serie_Cargada, 2026));
    ASSERT_TRUE(Universal::Borra_Documento("Ticket", abono.ID_Actual, abono.Serie_Cargada, 2026, abono.Corrector).ok);
    EXPECT_EQ(enlace(origen), "NULL");
    EXPECT_EQ(stock(), mas(antes, {{"A1", -5}}));
}

// Every conversion's target finds its sources among the types it is made from: whatever a
// conversion links, deleting the target gives back.
TEST(StockEnlaces, CadaConversionDevuelveSuOrigen)
{
    for (const Universal::Tipo_Documento& t : Universal::Tipos())
        for (const QString& texto : Universal::Tipos_Pasar(t.codigo)) {
            const auto destino = Universal::Destino_Pasar(texto);
            ASSERT_TRUE(destino) << texto.toStdString();
            if (destino->Codigo.isEmpty())
                continue;   // a receipt's mark goes with the receipt
            EXPECT_TRUE(Universal::Tipos_Origen(destino->Codigo).contains(t.codigo))
                << t.codigo.toStdString() << " -> " << texto.toStdString();
        }
}

// A note whose lines an invoice holds is neither changed nor deleted while the invoice exists.
TEST_F(StockDocumentosTest, NotaPasadaRetenidaPorLaFactura)
{
    const Documento_Grabar nota = guarda("ACompra", {{"A1", 30}, {"A2", 40}});
    const Documento_Grabar factura = pasa(nota, "Factura de compra");
    const Documento_Grabar venta = guarda("Alb", {{"A3", 2}});
    pasa(venta, "Factura");
    const auto antes = stock();
    struct Caso {
        const char* nombre;
        Documento_Grabar doc;
        std::vector<L> cambio;   // empty: deleted
        QString mensaje;
    } casos[] = {
        {"borrar la nota de compra", nota, {},
         "Este documento está pasado a la factura de compra nº 1 (serie A) de 2026, que tiene sus líneas: no se puede "
         "eliminar mientras esa factura de compra exista. No se ha borrado nada."},
        {"cambiar la nota de compra", nota, {{"A1", 20}, {"A2", 40}},
         "Este documento está pasado a la factura de compra nº 1 (serie A) de 2026, que tiene sus líneas: no se puede "
         "modificar mientras esa factura de compra exista. No se ha guardado el documento."},
        {"cambiar el albarán", venta, {{"A3", 5}},
         "Este documento está pasado a la factura nº 1 (serie A) de 2026, que tiene sus líneas: no se puede modificar "
         "mientras esa factura exista. No se ha guardado el documento."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Universal::Resultado_Documento r;
        if (c.cambio.empty()) {
            r = Universal::Borra_Documento(c.doc.doc.Nombre_Form, c.doc.ID_Actual, c.doc.Serie_Cargada, c.doc.Ano_Actual,
                                           c.doc.Corrector);
        } else {
            Documento_Grabar d = c.doc;
            pon(d, c.cambio);
            r = Universal::Graba_Documento(d);
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.mensaje);
        EXPECT_EQ(stock(), antes);
    }
    // Saved again with the same lines it may be.
    ASSERT_TRUE(Universal::Graba_Documento(nota).ok);
    EXPECT_EQ(stock(), antes);
    // The invoice deleted, the note is free again and holds its units.
    ASSERT_TRUE(Universal::Borra_Documento("Compras", factura.ID_Actual, "A", 2026, factura.Corrector).ok);
    EXPECT_EQ(stock(), antes);
    ASSERT_TRUE(Universal::Borra_Documento("ACompra", nota.ID_Actual, "A", 2026, nota.Corrector).ok);
    EXPECT_EQ(stock(), mas(antes, {{"A1", -30}, {"A2", -40}}));
}

// Units typed at the desk are bounded as at the till; nothing of a refused document is saved.
TEST_F(StockDocumentosTest, UnidadesAcotadas)
{
    struct Caso {
        const char* texto;           // as typed
        std::optional<double> leido;
        const char* linea;           // as the line keeps it
        bool guarda;
    } casos[] = {
        {"8412345678901", std::nullopt, "8412345678901", false}, {"1e20", std::nullopt, "1e20", false},
        {"1000000", std::nullopt, "1000000", false},             {"-1.000.000", std::nullopt, "-1000000", false},
        {"999.999,99", 999999.99, "999999.99", true},            {"-3,5", -3.5, "-3.5", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Basico::Lee_Unidades_Tecleadas(QString::fromLatin1(c.texto)), c.leido);
        const auto antes = stock();
        Documento_Grabar d = documento("Compras", {{"A1", 0}});
        d.doc.Lineas[0][3] = QString::fromLatin1(c.linea);
        d.doc.Lineas[0][4] = QStringLiteral("0");
        d.doc.Lineas[0][6] = QStringLiteral("0");
        d.Total = d.Base = QStringLiteral("0");
        const auto r = Universal::Graba_Documento(d);
        EXPECT_EQ(r.ok, c.guarda);
        if (!c.guarda) {
            EXPECT_EQ(r.error, "Las unidades de alguna línea pasan de 999.999,99. No se ha guardado el documento.");
            EXPECT_EQ(stock(), antes);
            EXPECT_EQ(leeUno("2026.mdb", "SELECT COUNT(*) FROM GralCompras WHERE Numero = ?", {r.Numero}), "0");
        }
    }
    EXPECT_EQ(Basico::Texto_Unidades_No_Validas(" 8412345678901 "),
              "La cantidad \"8412345678901\" no es válida: escriba un número de hasta 999.999,99 unidades.");
}

// A transfer goes only to a known shop.
TEST_F(StockDocumentosTest, TraspasoSoloATiendaConocida)
{
    struct Caso {
        const char* tienda;
        QString mensaje;   // "" saved
    } casos[] = {
        {"Centro", ""},
        {"Norte", "«Norte» no es ninguna tienda: elija la tienda del traspaso en la lista. No se ha guardado el documento."},
        {"", "«» no es ninguna tienda: elija la tienda del traspaso en la lista. No se ha guardado el documento."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tienda);
        const double a1 = existencias("A1"), centro = enTienda("A1");
        Documento_Grabar d = documento("TraspasoSal", {{"A1", 4}}, QDate(2026, 12, 14), QString::fromUtf8(c.tienda));
        d.doc.Cliente = QString::fromUtf8(c.tienda);
        const auto r = Universal::Graba_Documento(d);
        EXPECT_EQ(r.error, c.mensaje);
        const bool guardado = c.mensaje.isEmpty();
        EXPECT_EQ(r.ok, guardado);
        EXPECT_EQ(existencias("A1"), a1 - (guardado ? 4 : 0));
        EXPECT_EQ(enTienda("A1"), centro + (guardado ? 4 : 0));
    }
}

// The article card writes back only the stock the user changed.
TEST_F(StockDocumentosTest, FichaGuardaLoQueSeCambio)
{
    struct Caso {
        const char* nombre;
        const char* perfil;       // "" every right; else the seller's
        const char* tecleadas;    // the stock box when Aceptar is pressed
        bool compraEntretanto;    // a purchase invoice of 12 saved while the card is open
        QString mensaje;          // "" saved
        double queda;
    } casos[] = {
        {"sin tocar, con una compra entretanto", "", "24", true, "", 36},
        {"cambiadas sin otra grabación", "", "30", false, "", 30},
        {"cambiadas tras otra grabación", "", "30", true,
         "Las existencias de este artículo han cambiado de 24 a 36 mientras la ficha estaba abierta (otro puesto ha "
         "guardado su ficha o un documento que lo mueve). No se ha guardado el artículo: la ficha muestra ahora 36; escriba de nuevo las existencias "
         "si desea cambiarlas y vuelva a aceptar.",
         36},
        {"vendedor sin permiso de existencias cambia el precio", "11111111110", "24", true, "", 36},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Basico::Perfil_Actual.clear();
        ventas("UPDATE Arts SET Existencias = 24 WHERE CBarras = 'A1'");
        // The card loads the article.
        const qint32 cint = *Arts::Busca_Articulo(true, QStringLiteral("A1"));
        const auto fila = *Arts::Lee_Articulo(cint);
        Arts::Ficha f;
        f.CodInt_Actual = cint;
        f.codigo = QStringLiteral("A1");
        f.concepto = fila.value("concepto").toString();
        f.actuales = QString::fromLatin1(c.tecleadas);
        f.actualesMostradas = fila.value("existencias").toDouble();
        f.precios.Cambia(Arts::Precios_Ficha::Caja::pvp, QStringLiteral("3.50"));
        f.precios.Sale(Arts::Precios_Ficha::Caja::pvp);
        if (c.compraEntretanto)
            guarda("Compras", {{"A1", 12}});
        Basico::Perfil_Actual = QString::fromLatin1(c.perfil);
        Arts::Datos_Valida v;
        v.codigo = f.codigo;
        v.concepto = f.concepto;
        v.actuales = f.actuales;
        v.actualesMostradas = f.actualesMostradas;
        v.CodInt_Actual = cint;
        v.perfil = Basico::Perfil_Actual;
        ASSERT_EQ(Arts::Valida(v), "");
        QString error;
        std::optional<double> guardadas;
        EXPECT_EQ(Arts::alta(f, &error, &guardadas), c.mensaje.isEmpty());
        EXPECT_EQ(error, c.mensaje);
        EXPECT_EQ(existencias("A1"), c.queda);
        if (c.mensaje.isEmpty()) {
            EXPECT_EQ(leeUno("Ventas.mdb", "SELECT PVPMon1 FROM Arts WHERE CBarras = 'A1'"), "3.5");
        } else {
            EXPECT_EQ(guardadas, 36);
            // Typed again over the stock the card now shows, it is saved.
            f.actualesMostradas = guardadas;
            ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
            EXPECT_EQ(existencias("A1"), 30);
        }
    }
    // Without the right, a changed stock is still refused.
    Basico::Perfil_Actual = QStringLiteral("11111111110");
    Arts::Datos_Valida v;
    v.codigo = QStringLiteral("A1");
    v.concepto = QStringLiteral("Artículo A1");
    v.actuales = QStringLiteral("50");
    v.actualesMostradas = existencias("A1");
    v.CodInt_Actual = *Arts::Busca_Articulo(true, QStringLiteral("A1"));
    v.perfil = Basico::Perfil_Actual;
    EXPECT_EQ(Arts::Valida(v), "No tiene permisos para variar las existencias actuales de este articulo");
}

// Expiry notices: keyed by year, type, number and series; one per lot and stock; two-digit
// years near today; lot texts within their column.
TEST_F(StockDocumentosTest, AvisosDeCaducidad)
{
    articulo("Y1", 0, 3);
    const Documento_Grabar nota = guarda("ACompra", {{"Y1", 50, "30/12/30"}});
    EXPECT_EQ(avisos(), QStringList {"30/12/30|50|ACompra1A|2026|20301230"});
    // Passed into an invoice: still one notice for the lot.
    Documento_Grabar factura = pasa(nota, "Factura de compra");
    EXPECT_EQ(avisos(), QStringList {"30/12/30|50|ACompra1A|2026|20301230"});
    // Corrected with 5 more of the lot, the invoice notices those 5.
    factura.doc.Lineas.push_back(linea({"Y1", 5, "30/12/30"}));
    ASSERT_TRUE(Universal::Graba_Documento(factura).ok);
    EXPECT_EQ(avisos(), (QStringList {"30/12/30|50|ACompra1A|2026|20301230", "30/12/30|5|Compras1A|2026|20301230"}));
    // The first note of the next year, numbered 1 too, leaves the first one's notice.
    platform::Clock::set(QDateTime(QDate(2027, 1, 5), QTime(10, 0)));
    ano(2027);
    Documento_Grabar primera = documento("ACompra", {{"Y1", 10, "31/01/27"}}, QDate(2027, 1, 5));
    primera.doc.Numero = 1;
    {
        // The new year's question, answered keeping the counters: the typed number stays.
        platform::MessageScript s;
        s.answer(platform::MsgResult::No).acceptNotices();
        ASSERT_EQ(Universal::Graba_Documento(primera).Numero, 1);
    }
    EXPECT_EQ(avisos(), (QStringList {"30/12/30|50|ACompra1A|2026|20301230", "30/12/30|5|Compras1A|2026|20301230",
                                      "31/01/27|10|ACompra1A|2027|20270131"}));
    // The list shares the stock out among the notices.
    using Fila = AvisosVar::Aviso_Lote;
    const qint32 y1 = *Arts::Busca_Articulo(true, QStringLiteral("Y1"));
    const QString producto = QStringLiteral("Y1-Artículo Y1");
    EXPECT_EQ(AvisosVar::Avisos_Lotes(5000),
              (std::vector<Fila> {{y1, "30/12/30", producto, "Albarán de compra: 1A", "50"},
                                  {y1, "30/12/30", producto, "Factura de compra: 1A", "5"},
                                  {y1, "31/01/27", producto, "Albarán de compra: 1A", "10"}}));
    guarda("Alb", {{"Y1", 58}}, QDate(2027, 1, 5));
    EXPECT_EQ(AvisosVar::Avisos_Lotes(5000), (std::vector<Fila> {{y1, "30/12/30", producto, "Albarán de compra: 1A", "7"}}));
    // A lot text longer than its column is refused.
    const QString largo(82, u'L');
    Documento_Grabar d = documento("ACompra", {{"Y1", 1}}, QDate(2027, 1, 5));
    d.doc.Lineas[0][7] = largo;
    const auto r = Universal::Graba_Documento(d);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "El lote o número de serie de alguna línea pasa de 50 caracteres. No se ha guardado el documento.");
    // Two-digit years as the date boxes read them: in 2027, from 1948 to 2047.
    struct Fecha {
        int tipo;
        const char* lote;
        QDate fecha;
    } fechas[] = {{3, "30/12/30", QDate(2030, 12, 30)}, {4, "L7/30/12/30", QDate(2030, 12, 30)},
                  {3, "31/12/47", QDate(2047, 12, 31)}, {3, "01/01/48", QDate(1948, 1, 1)},
                  {3, "01/01/76", QDate(1976, 1, 1)},   {3, "31/12/2010", QDate(2010, 12, 31)}};
    for (const Fecha& f : fechas) {
        EXPECT_EQ(Lotes::Fecha_Caducidad(f.tipo, QString::fromLatin1(f.lote)), f.fecha) << f.lote;
        EXPECT_EQ(Calendar::Lee_Fecha(QString::fromLatin1(f.lote).section(u'/', f.tipo == 4 ? 1 : 0)), f.fecha) << f.lote;
    }
}

// Returns to the supplier and purchase credit notes take their units off their lot: the lots
// list and the notices name what is left of each lot, as the stock holds it.
TEST_F(StockDocumentosTest, LotesTrasDevolucionesYAbonos)
{
    const char* const l1 = "31/12/27";
    const char* const l2 = "30/06/28";
    using Filas = std::vector<Lotes::Fila_Stock>;
    struct Caso {
        const char* nombre;
        const char* codigo;
        std::function<void(const char*)> hace;   // after a purchase invoice of 20 of l1
        double stock;
        Filas lotes;
        Filas avisos;
    } casos[] = {
        {"factura de abono de compra", "Y1",
         [&](const char* c) { pasa(guarda("Compras", {{c, 10, l2}}), "Factura de abono de compra"); }, 20,
         {{l1, "20"}}, {{l1, "20"}}},
        {"albarán de abono de compra", "Y2",
         [&](const char* c) { pasa(guarda("ACompra", {{c, 10, l2}}), "Albarán de abono de compra"); }, 20,
         {{l1, "20"}}, {{l1, "20"}}},
        {"devolución en un albarán de compra", "Y3",
         [&](const char* c) {
             guarda("ACompra", {{c, 10, l2}});
             guarda("ACompra", {{c, -4, l2}});
         },
         26, {{l2, "6"}, {l1, "20"}}, {{l2, "6"}, {l1, "20"}}},
        {"abono corregido a parte del lote", "Y4",
         [&](const char* c) {
             Documento_Grabar abono = pasa(guarda("Compras", {{c, 10, l2}}), "Factura de abono de compra");
             pon(abono, {{c, -4, l2}});
             ASSERT_TRUE(Universal::Graba_Documento(abono).ok);
         },
         26, {{l2, "6"}, {l1, "20"}}, {{l2, "6"}, {l1, "20"}}},
        {"albarán facturado con menos del lote", "Y5",
         [&](const char* c) {
             Documento_Grabar factura = pasa(guarda("ACompra", {{c, 10, l2}}), "Factura de compra");
             pon(factura, {{c, 6, l2}});
             ASSERT_TRUE(Universal::Graba_Documento(factura).ok);
         },
         26, {{l2, "6"}, {l1, "20"}}, {{l2, "6"}, {l1, "20"}}},
        {"abono borrado", "Y6",
         [&](const char* c) {
             const Documento_Grabar abono = pasa(guarda("Compras", {{c, 10, l2}}), "Factura de abono de compra");
             ASSERT_TRUE(Universal::Borra_Documento("Compras", abono.ID_Actual, "A", 2026, abono.Corrector).ok);
         },
         30, {{l2, "10"}, {l1, "20"}}, {{l2, "10"}, {l1, "20"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        articulo(c.codigo, 0, 3);
        guarda("Compras", {{c.codigo, 20, l1}});
        c.hace(c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        EXPECT_EQ(existencias(codigo), c.stock);
        EXPECT_EQ(Lotes::Unidades_En_Stock(codigo, existencias(codigo)), c.lotes);
        Filas avisos;
        for (const AvisosVar::Aviso_Lote& a : AvisosVar::Avisos_Lotes(5000))
            if (a.Producto.startsWith(codigo + u'-'))
                avisos.push_back({a.Lote, a.Unidades});
        EXPECT_EQ(avisos, c.avisos);
    }
}

} // namespace
