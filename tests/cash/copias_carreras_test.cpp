// Races of two and three processes on one data folder, each a window saving from the copy it read
// before the others saved: deletions, payments, corrections and receipts of an owed invoice;
// deletions at the till and the desk, payments, grown lines (through the payment window or
// printed), conversions and groupings of an owed ticket; edits of a payment on account and new
// ones; a voucher's window against its redemption at the till and at the desk; and the cards'
// saves (articles, one made without a price and its level prices, a composite one's lines, customers with their custom
// values and photo, suppliers, sellers, payment methods and series): the same box at two tills (one wins, the other is refused naming the box and what the
// first stored) and different boxes (both hold). Seeded rounds pick the operations; after each round every
// acknowledged save and deletion holds, every refusal has its message, and stock, the balance, the
// record of the day and the voucher follow a model in whole cents and units. A few rounds run in
// `make test`; a longer run (about a second a round):
//   VENDARO_COPIAS_RONDAS=200 build/bin/test_cash --gtest_filter='CopiasCarreras*'
// (VENDARO_COPIAS_SEMILLA=N picks the seed); a failure prints its seed and round.
#include "copias_fixture.h"

#include <QElapsedTimer>
#include <QFile>

#include <iostream>
#include <random>

#include "cash/Recibos.h"
#include "common/busy_file.h"
#include "documents/DatosClis.h"
#include "documents/Partes.h"
#include "documents/carrera_fixture.h"
#include "masters/Cliente_Elegido.h"
#include "masters/ConfClientes.h"
#include "masters/Fichas_Cambios.h"
#include "masters/Provs.h"
#include "masters/Series.h"
#include "masters/Vendedores.h"
#include "common/responde_ano.h"
#include "sales/Documento_Enviado.h"
#include "shops/Tiendas.h"

namespace {

using copias::CopiasTest;
using copias::Salida;

const char* const kCopiasCarpeta = "VENDARO_COPIAS_CARPETA";
const char* const kCopiasModo = "VENDARO_COPIAS_MODO";
const char* const kCopiasObjetos = "VENDARO_COPIAS_OBJETOS";

// What a round works on: the owed invoice and ticket, the payment on account, the voucher, and
// the round's number for the cards' values.
struct Objetos {
    qint32 factura = 0;
    qint32 ticket = 0;
    qint32 entrega = 0;
    Vales::Vale_Elegido vale;
    int ronda = 0;
    QString texto() const
    {
        return QStringLiteral("%1 %2 %3 %4 %5 %6").arg(factura).arg(ticket).arg(entrega).arg(vale.ID).arg(vale.Numero).arg(ronda);
    }
    static Objetos De(const QString& texto)
    {
        const QStringList p = texto.split(u' ');
        Objetos o;
        o.factura = p.value(0).toInt();
        o.ticket = p.value(1).toInt();
        o.entrega = p.value(2).toInt();
        o.vale = {p.value(3).toInt(), 2025, p.value(4).toInt(), 5.0};
        o.ronda = p.value(5).toInt();
        return o;
    }
};

std::vector<QString> copiasTextos(const std::vector<QString>& nombres, const std::map<QString, qint64>& importes)
{
    std::vector<QString> t;
    for (const QString& n : nombres)
        t.push_back(importes.count(n) ? Basico::Importe_SQL(double(importes.at(n)) / 100) : QString());
    return t;
}

// An operation of a window: reading its copy, then its save.
struct Operacion {
    std::function<bool()> lee;
    std::function<Salida()> guarda;
};

// The cards' records the rounds change: the article made with its card without a price, the
// supplier, the seller, two payment methods and a series, each made by its own save.
const QString kSinPrecio = QStringLiteral("R2");
const QString kProveedor = QStringLiteral("Tornillos Sur");
const QString kSerie = QStringLiteral("B");
const QString kCheque = QStringLiteral("Cheque");
const QString kGiro = QStringLiteral("Giro");
// The composite article: one R1 and one R2, made by its card.
const QString kCompuesto = QStringLiteral("R5");

// A change one card makes: the box as a refusal names it, the box it is (two changes of one box
// race for it), the value it stores in round n, and the value stored now; a change that takes a
// row away names it (the refusal of a change to that row made after it).
struct Cambio_Ficha {
    const char* modo;
    QString caja;
    const char* grupo;
    std::function<QVariant(int)> valor;
    std::function<QVariant()> guardado;
    QString quita = QString();
};

// The customer's photo as its card stored it.
const QString kFotoCliente = QStringLiteral("imagenes\\clientes\\1.jpg");

// A component line taken away, as the stored value reads.
const QString kSinLinea = QStringLiteral("(sin línea)");

QVariant copiasArticulo(const QString& codigo, const char* columna)
{
    const auto cint = Arts::Busca_Articulo(true, codigo);
    const auto fila = cint ? Arts::Lee_Articulo(*cint) : std::nullopt;
    return fila ? fila->value(QLatin1String(columna)) : QVariant(QStringLiteral("(sin artículo)"));
}

// The base price of a level of the article without a price, as stored.
QVariant copiasNivel(int nivel)
{
    const auto cint = Arts::Busca_Articulo(true, kSinPrecio);
    auto db = platform::Database::open(Basico::Ruta_Fichero(QStringLiteral("NivelesP.mdb")));
    if (!cint || !db)
        return QStringLiteral("(sin artículo)");
    return db->scalar(QStringLiteral("SELECT PBase FROM NivelesP WHERE CInt = ? AND Nivel = ? ORDER BY rowid DESC LIMIT 1"),
                      {*cint, nivel});
}

// The units of the composite article's line of `codigo`, as stored; kSinLinea without one.
QVariant copiasComponente(const QString& codigo)
{
    const auto cint = Arts::Busca_Articulo(true, kCompuesto);
    if (!cint)
        return QStringLiteral("(sin artículo)");
    for (const CArts::Componente& c : CArts::Carga_Compuestos(*cint))
        if (c.CBarras == codigo)
            return c.Uds;
    return kSinLinea;
}

QVariant copiasCelda(const QString& sql, const QVariantList& valores)
{
    auto db = Basico::abreVentas();
    return db ? db->scalar(sql, valores) : QVariant();
}

QVariant copiasComision(const QString& forma)
{
    for (const FPago::Forma& f : FPago::Lee_Formas_Pago().value_or(std::vector<FPago::Forma>()))
        if (f.Nombre == forma)
            return f.Comision;
    return QStringLiteral("(sin forma de pago)");
}

QString copiasNumero(const char* prefijo, int ronda)
{
    return QString::fromLatin1(prefijo) + QStringLiteral("%1").arg(ronda, 6, 10, QLatin1Char('0'));
}

const std::vector<Cambio_Ficha>& copiasFichas()
{
    const auto texto = [](const char* prefijo) { return [prefijo](int n) { return QVariant(copiasNumero(prefijo, n)); }; };
    const auto cliente = [](const char* columna) {
        return [columna] { return Clientes::Lee_Cliente(QStringLiteral("1"))->valores.value(QString::fromUtf8(columna)); };
    };
    const auto personal = [](int indice) {
        return [indice] {
            for (const auto& [i, v] : Clientes::Lee_Personalizados(QStringLiteral("1")))
                if (i == indice)
                    return QVariant(v);
            return QVariant();
        };
    };
    const auto proveedor = [](const char* columna) {
        return [columna] {
            return copiasCelda(QStringLiteral("SELECT [%1] FROM Proveedores WHERE Proveedor = ?").arg(QString::fromUtf8(columna)), {kProveedor});
        };
    };
    const auto vendedor = [](const char* columna) {
        return [columna] {
            return copiasCelda(QStringLiteral("SELECT [%1] FROM Vendedores WHERE Nombre = 'Luis'").arg(QString::fromUtf8(columna)), {});
        };
    };
    static const std::vector<Cambio_Ficha> fichas = {
        {"precio", QStringLiteral("Precio de venta (base)"), "R1 precio", [](int n) { return QVariant(10.5 + n); },
         [] { return copiasArticulo(copias::kArticulo, "pvpmon1"); }},
        {"precio2", QStringLiteral("Precio de venta (base)"), "R1 precio", [](int n) { return QVariant(1000.25 + n); },
         [] { return copiasArticulo(copias::kArticulo, "pvpmon1"); }},
        {"nombre", QStringLiteral("Concepto"), "R1 concepto", [](int n) { return QVariant(QStringLiteral("Arandela %1").arg(n)); },
         [] { return copiasArticulo(copias::kArticulo, "concepto"); }},
        {"precioSin", QStringLiteral("Precio de venta (base)"), "R2 precio", [](int n) { return QVariant(20.5 + n); },
         [] { return copiasArticulo(kSinPrecio, "pvpmon1"); }},
        {"precioSin2", QStringLiteral("Precio de venta (base)"), "R2 precio", [](int n) { return QVariant(2000.25 + n); },
         [] { return copiasArticulo(kSinPrecio, "pvpmon1"); }},
        {"nombreSin", QStringLiteral("Concepto"), "R2 concepto", [](int n) { return QVariant(QStringLiteral("Tuerca %1").arg(n)); },
         [] { return copiasArticulo(kSinPrecio, "concepto"); }},
        {"minimasSin", QStringLiteral("Mínimas"), "R2 mínimas", [](int n) { return QVariant(double(n + 3)); },
         [] { return copiasArticulo(kSinPrecio, "e_minimas"); }},
        // Its prices of levels 2 and 3 (a shop of three levels).
        {"nivel2", QStringLiteral("Precio de venta (base) del nivel 2"), "R2 nivel 2", [](int n) { return QVariant(5.5 + n); },
         [] { return copiasNivel(2); }},
        {"nivel2b", QStringLiteral("Precio de venta (base) del nivel 2"), "R2 nivel 2",
         [](int n) { return QVariant(500.25 + n); }, [] { return copiasNivel(2); }},
        {"nivel3", QStringLiteral("Precio de venta (base) del nivel 3"), "R2 nivel 3", [](int n) { return QVariant(7.5 + n); },
         [] { return copiasNivel(3); }},
        // The composite article's lines: R1's units at two tills, R2's units or the line taken
        // away, a line of R3 added, and its name.
        {"compUds", QStringLiteral("Uds/Cant del componente R1"), "R5 R1", [](int n) { return QVariant(double(n + 2)); },
         [] { return copiasComponente(QStringLiteral("R1")); }},
        {"compUds2", QStringLiteral("Uds/Cant del componente R1"), "R5 R1", [](int n) { return QVariant(double(n + 100)); },
         [] { return copiasComponente(QStringLiteral("R1")); }},
        {"compUdsB", QStringLiteral("Uds/Cant del componente R2"), "R5 R2", [](int n) { return QVariant(double(n + 3)); },
         [] { return copiasComponente(QStringLiteral("R2")); }},
        {"compQuita", QStringLiteral("Uds/Cant del componente R2"), "R5 R2", [](int) { return QVariant(kSinLinea); },
         [] { return copiasComponente(QStringLiteral("R2")); }, QStringLiteral("Componente R2")},
        {"compAnade", QStringLiteral("Uds/Cant del componente R3"), "R5 R3", [](int n) { return QVariant(double(n + 4)); },
         [] { return copiasComponente(QStringLiteral("R3")); }},
        {"compNombre", QStringLiteral("Concepto"), "R5 concepto", [](int n) { return QVariant(QStringLiteral("Juego %1").arg(n)); },
         [] { return copiasArticulo(kCompuesto, "concepto"); }},
        {"telefono", QStringLiteral("Tfno. 1"), "cliente Tfno1", texto("958"), cliente("Tfno1")},
        {"telefono2", QStringLiteral("Tfno. 1"), "cliente Tfno1", texto("699"), cliente("Tfno1")},
        {"poblacion", QStringLiteral("Población"), "cliente Población", texto("Pueblo "), cliente("Población")},
        // Its custom values and its photo's annotation.
        {"personal", QStringLiteral("Alergias"), "cliente Alergias", texto("Polen "), personal(0)},
        {"personal2", QStringLiteral("Alergias"), "cliente Alergias", texto("Gluten "), personal(0)},
        {"personalB", QStringLiteral("Talla"), "cliente Talla", texto("M"), personal(1)},
        {"fotoNota", QStringLiteral("Anotación de la foto ") + kFotoCliente, "cliente foto", texto("Fachada "),
         [] {
             const auto fotos = Clientes::Lee_Fotos(QStringLiteral("1"));
             return fotos.empty() ? QVariant(QStringLiteral("(sin foto)")) : QVariant(fotos.front().second);
         }},
        {"fotoNota2", QStringLiteral("Anotación de la foto ") + kFotoCliente, "cliente foto", texto("Portal "),
         [] {
             const auto fotos = Clientes::Lee_Fotos(QStringLiteral("1"));
             return fotos.empty() ? QVariant(QStringLiteral("(sin foto)")) : QVariant(fotos.front().second);
         }},
        {"provTelefono", QStringLiteral("Tfno. 1"), "proveedor Tfno1", texto("957"), proveedor("Tfno1")},
        {"provTelefono2", QStringLiteral("Tfno. 1"), "proveedor Tfno1", texto("655"), proveedor("Tfno1")},
        {"provPoblacion", QStringLiteral("Población"), "proveedor Población", texto("Villa "), proveedor("Población")},
        {"vendTelefono", QStringLiteral("Tfno. 1"), "vendedor Tfno1", texto("956"), vendedor("Tfno1")},
        {"vendTelefono2", QStringLiteral("Tfno. 1"), "vendedor Tfno1", texto("644"), vendedor("Tfno1")},
        {"vendPoblacion", QStringLiteral("Población"), "vendedor Población", texto("Aldea "), vendedor("Población")},
        {"comision", QStringLiteral("Comisión de ") + kCheque, "Cheque comisión", [](int n) { return QVariant(1 + n * 0.01); },
         [] { return copiasComision(kCheque); }},
        {"comision2", QStringLiteral("Comisión de ") + kCheque, "Cheque comisión", [](int n) { return QVariant(50 + n * 0.01); },
         [] { return copiasComision(kCheque); }},
        {"comisionGiro", QStringLiteral("Comisión de ") + kGiro, "Giro comisión", [](int n) { return QVariant(2 + n * 0.01); },
         [] { return copiasComision(kGiro); }},
        {"serieImprime", QStringLiteral("Imprimir serie de ") + kSerie, "serie B", [](int n) { return QVariant(n % 2); },
         [] {
             for (const Series::Entrada& e : Series::Lee_Series())
                 if (e.Serie == kSerie)
                     return QVariant(e.Imprimir);
             return QVariant(QStringLiteral("(sin serie)"));
         }},
    };
    return fichas;
}

const Cambio_Ficha* copiasFicha(const QString& modo)
{
    for (const Cambio_Ficha& f : copiasFichas())
        if (modo == QLatin1String(f.modo))
            return &f;
    return nullptr;
}

// What a save that shows its outcome in messages answered: saved, or the messages it showed.
Salida copiasConMensajes(const std::function<bool()>& guarda)
{
    platform::MessageScript script;
    script.acceptNotices();
    const bool ok = guarda();
    return {ok, script.texts().join(u'\n')};
}

// A card's operation: read as its window reads, saved as its window saves with its change made.
// "serieBorra" (the series window taking series B away) is the table's only.
Operacion copiasOperacionFicha(const QString& modo, int ronda)
{
    Operacion op;
    const Cambio_Ficha* cambio = copiasFicha(modo);
    const QVariant valor = cambio ? cambio->valor(ronda) : QVariant();
    const bool nivel = modo.startsWith(QLatin1String("nivel"));
    const bool compuesto = modo.startsWith(QLatin1String("comp"));
    if (modo.startsWith(QLatin1String("precio")) || modo.startsWith(QLatin1String("nombre")) || modo == QLatin1String("minimasSin")
        || nivel || compuesto) {
        auto ficha = std::make_shared<Arts::Ficha>();
        const QString codigo = compuesto                                          ? kCompuesto
                               : modo.contains(QLatin1String("Sin")) || nivel ? kSinPrecio
                                                                               : copias::kArticulo;
        op.lee = [=] {
            *ficha = copias::Ficha_Articulo(codigo);
            return ficha->CodInt_Actual > 0;
        };
        op.guarda = [=]() -> Salida {
            if (modo.startsWith(QLatin1String("precio")) || nivel) {
                const double p = valor.toDouble();
                ficha->precios.Pon_Nivel(nivel ? modo.mid(5, 1).toInt() : 1, Basico::Numero_SQL(p),
                                         Basico::Numero_SQL(Monedas::Redondea_Decimales(p * 1.21, 2)));
            } else if (modo.startsWith(QLatin1String("nombre")) || modo == QLatin1String("compNombre")) {
                ficha->concepto = valor.toString();
            } else if (compuesto) {
                // As the component editor leaves its lines.
                std::vector<CArts::Componente>& lineas = ficha->compuesto.Componentes;
                const QString linea = modo == QLatin1String("compUds") || modo == QLatin1String("compUds2") ? QStringLiteral("R1")
                                                                                                          : QStringLiteral("R2");
                if (modo == QLatin1String("compAnade"))
                    lineas.push_back({QStringLiteral("R3"), QStringLiteral("Tornillo"), valor.toDouble(), 0});
                for (auto l = lineas.begin(); l != lineas.end(); ++l)
                    if (l->CBarras == linea && modo != QLatin1String("compAnade")) {
                        if (modo == QLatin1String("compQuita"))
                            lineas.erase(l);
                        else
                            l->Uds = valor.toDouble();
                        break;
                    }
            } else {
                ficha->minimas = Basico::Numero_SQL(valor.toDouble());
            }
            QString error;
            const bool ok = Arts::alta(*ficha, &error);
            return {ok, error};
        };
    } else if (modo.startsWith(QLatin1String("telefono")) || modo == QLatin1String("poblacion")
               || modo.startsWith(QLatin1String("personal")) || modo.startsWith(QLatin1String("fotoNota"))) {
        // The customer's card: its boxes, photos and custom values as read, with its change.
        auto leido = std::make_shared<std::optional<Clientes::Cliente>>();
        op.lee = [=] {
            *leido = Clientes::Lee_Ficha(QStringLiteral("1"));
            return leido->has_value();
        };
        op.guarda = [=]() -> Salida {
            Clientes::Cliente c = **leido;
            auto fotos = *c.fotos;
            auto personalizados = *c.personalizados;
            if (modo.startsWith(QLatin1String("personal"))) {
                const int indice = modo == QLatin1String("personalB") ? 1 : 0;
                std::erase_if(personalizados, [indice](const auto& p) { return p.first == indice; });
                personalizados.emplace_back(indice, valor.toString());
            } else if (modo.startsWith(QLatin1String("fotoNota"))) {
                fotos.front().second = valor.toString();
            } else {
                c.pon(modo == QLatin1String("poblacion") ? QStringLiteral("Población") : QStringLiteral("Tfno1"), valor);
            }
            const auto fallo = Clientes::Graba_Cliente(c, QStringLiteral("1"), true, fotos, personalizados, *leido);
            return {!fallo, fallo ? fallo->mensaje : QString()};
        };
    } else if (modo.startsWith(QLatin1String("prov"))) {
        auto ficha = std::make_shared<Provs::Ficha>();
        op.lee = [=] {
            ficha->Tipo_Envio = kProveedor;
            ficha->Estado = Provs::Modo::Modificar;
            return Provs::Muestra(*ficha);
        };
        op.guarda = [=] {
            ficha->Campos[modo == QLatin1String("provPoblacion") ? Provs::Campo::Poblacion : Provs::Campo::Tfno1] = valor.toString();
            return copiasConMensajes([=] { return Provs::Graba_Proveedor(*ficha) == Provs::Grabacion::Grabado; });
        };
    } else if (modo.startsWith(QLatin1String("vend"))) {
        auto ficha = std::make_shared<Vendedores::Ficha>();
        op.lee = [=] {
            const QString codigo = copiasCelda(QStringLiteral("SELECT Codigo FROM Vendedores WHERE Nombre = 'Luis'"), {}).toString();
            ficha->Estado = Vendedores::Modo::Modificar;
            return Vendedores::Muestra(codigo, *ficha);
        };
        op.guarda = [=] {
            ficha->Campos[modo == QLatin1String("vendPoblacion") ? Vendedores::Campo::Poblacion : Vendedores::Campo::Tfno1] =
                valor.toString();
            return copiasConMensajes([=] { return Vendedores::Aceptar(*ficha); });
        };
    } else if (modo.startsWith(QLatin1String("comision"))) {
        auto leidas = std::make_shared<std::vector<FPago::Forma>>();
        op.lee = [=] {
            *leidas = FPago::Lee_Formas_Pago().value_or(std::vector<FPago::Forma>());
            return !leidas->empty();
        };
        op.guarda = [=]() -> Salida {
            std::vector<FPago::Forma> formas = *leidas;
            for (FPago::Forma& f : formas)
                if (f.Nombre == (modo == QLatin1String("comisionGiro") ? kGiro : kCheque))
                    f.Comision = valor.toDouble();
            QString rechazo;
            const bool ok = FPago::Graba_Formas_Pago(*leidas, formas, &rechazo);
            return {ok, rechazo};
        };
    } else {
        auto leidas = std::make_shared<std::vector<Series::Entrada>>();
        op.lee = [=] {
            *leidas = Series::Lee_Series();
            return !leidas->empty();
        };
        op.guarda = [=]() -> Salida {
            Series::Lista lista(*leidas);
            for (int i = 0; i < int(lista.entradas().size()); ++i) {
                const Series::Entrada e = lista.entradas()[size_t(i)];
                if (e.Serie != kSerie)
                    continue;
                if (modo == QLatin1String("serieBorra")) {
                    lista.Quita_Serie(i);
                } else {
                    lista.Edita(i);
                    lista.Introduce_Serie(e.Serie, e.Defecto == 1, valor.toInt() == 1);
                }
                break;
            }
            QString rechazo;
            const bool ok = Series::Graba_Series(*leidas, lista.entradas(), &rechazo);
            return {ok, rechazo};
        };
    }
    return op;
}

// The operations by name:
//  "borraF", "cobraF" (the payment window takes its 12.10 in cash), "corrigeF" (a remark),
//  "reciboF" (a receipt the converter makes of it): the desk on the invoice;  "borraT", "cobraT" (its 12.10 in cash), "lineaT" (one more R1 at 5.00, all
//  owed through its payment window), "imprimeT" (one more R1 at 5.00, printed without the payment
//  window): a till on the ticket;  "borraEscT", "pasaT" (into an invoice), "agrupaT" (grouped
//  into an invoice left owed): the desk on the ticket;  "entrega20", "entrega30": the payment on
//  account made that;  "entregaNueva": a new payment on account of 7.00;  "valeVentana": the
//  voucher window accepted unchanged;  "canjeaV": a till sells one R1 at 5.00 for the voucher;
//  "canjeaVE": the desk's payment window sells one R1 (6.05) for the voucher and 1.05 in cash;
//  and the cards' changes of copiasFichas().
// Customers chosen by their code before another till renames them: "renombra<code>" saves the
// card with the round's name (customer 1 a new one each round; 71 into the name of 72 and apart,
// by turns), "entrega<code>" a payment on account of the customer the window's list showed,
// "venta<code>" a till sale left owed by the customer the till chose.
const QString kAnaRuiz = QStringLiteral("Ana Ruiz");
QString copiasNombreRonda(const QString& codigo, int ronda)
{
    if (codigo == QLatin1String("71"))
        return ronda % 2 == 0 ? kAnaRuiz : QStringLiteral("Ana Ruiz Sol");
    return QStringLiteral("García R%1").arg(ronda);
}
// In cents: what each payment hands over, what each sale leaves owed.
qint64 copiasEntregaDe(const QString& codigo)
{
    return codigo == QLatin1String("72") ? 200 : 100;
}
const qint64 kVentaCodigo = 300;

Operacion copiasOperacionCodigo(const QString& modo, int ronda, const std::vector<QString>& nombres)
{
    Operacion op;
    if (modo.startsWith(QLatin1String("renombra"))) {
        // "renombra<code>": the round's name; "renombra<code>=<name>": that name.
        const qsizetype igual = modo.indexOf(u'=');
        const QString codigo = modo.mid(8, igual < 0 ? -1 : igual - 8);
        const QString nuevo = igual < 0 ? copiasNombreRonda(codigo, ronda) : modo.mid(igual + 1);
        auto leido = std::make_shared<std::optional<Clientes::Cliente>>();
        op.lee = [=] {
            *leido = Clientes::Lee_Ficha(codigo);
            return leido->has_value();
        };
        op.guarda = [=]() -> Salida {
            Clientes::Cliente c = **leido;
            c.pon(QStringLiteral("Nombre"), nuevo);
            const auto fallo = Clientes::Graba_Cliente(c, codigo, true, *c.fotos, *c.personalizados, *leido);
            return {!fallo, fallo ? fallo->mensaje : QString()};
        };
    } else if (modo.startsWith(QLatin1String("entrega"))) {
        const QString codigo = modo.mid(7);
        auto elegido = std::make_shared<Entregas::Cliente_Lista>();
        op.lee = [=] {
            for (const auto& c : Entregas::Clientes_Entrega())
                if (c.codigo == codigo)
                    *elegido = c;
            return !elegido->nombre.isEmpty();
        };
        op.guarda = [=]() -> Salida {
            const auto fallo = Entregas::Graba_Entrega({}, {elegido->nombre, platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")),
                                                            QStringLiteral("Efectivo"),
                                                            Basico::Numero_SQL(double(copiasEntregaDe(codigo)) / 100), codigo});
            return {!fallo, fallo.value_or(QString())};
        };
    } else if (modo.startsWith(QLatin1String("venta")) || modo.startsWith(QLatin1String("contado"))) {
        // "venta<code>" left owed, "contado<code>" paid in cash.
        const bool contado = modo.startsWith(QLatin1String("contado"));
        const QString codigo = modo.mid(contado ? 7 : 5);
        auto t = std::make_shared<Tactil::Ticket>();
        op.lee = [=] {
            const auto c = Clientes::Lee_Cliente(codigo);
            t->Filas_Visibles = 8;
            Tactil::Restaura(*t);
            t->Cliente = c ? c->texto(QStringLiteral("Nombre")) : QString();
            t->CodCli = codigo;
            copias::Linea_Caja(*t, copias::kArticulo, 1, double(kVentaCodigo) / 100);
            return c.has_value();
        };
        op.guarda = [=] {
            return copias::Cobra_En_Caja(*t, nombres, copiasTextos(nombres, {{contado ? "Efectivo" : "Pendiente", kVentaCodigo}}));
        };
    }
    return op;
}

Operacion copiasOperacion(const QString& modo, const Objetos& o, const std::vector<QString>& nombres)
{
    if (copiasFicha(modo) || modo == QLatin1String("serieBorra"))
        return copiasOperacionFicha(modo, o.ronda);
    Operacion op;
    if (modo.endsWith(u'F')) {
        auto copia = std::make_shared<Universal::Documento_Grabar>();
        auto recibo = std::make_shared<Recibos::Recibo_Previo>();
        op.lee = [=] {
            *copia = copias::Copia_Editor("Fact", o.factura);
            // The receipt window as the converter fills it from the invoice shown.
            if (modo == QLatin1String("reciboF")) {
                const auto pendientes = Recibos::Facturas_Pendientes(2025, copias::kCliente);
                if (!pendientes)
                    return false;
                std::vector<Recibos::Factura_Pendiente> suya;
                for (const auto& f : *pendientes)
                    if (f.Numero == o.factura)
                        suya.push_back(f);
                *recibo = Recibos::Agrupa_Facturas(suya, 2025, QString());
                recibo->recibo.Numero = QString::number(Recibos::Asigna_Numero());
                recibo->Origenes = {{QStringLiteral("Fact"), o.factura, QString(), 2025, copia->Sello_Leido}};
            }
            return copia->ID_Actual == o.factura;
        };
        op.guarda = [=]() -> Salida {
            if (modo == QLatin1String("reciboF")) {
                const auto r = Recibos::Graba_Recibo({-1, 2025, recibo->Origenes}, recibo->recibo);
                return {r.ok, r.error};
            }
            if (modo == QLatin1String("borraF")) {
                const auto r = Universal::Borra_Documento(QStringLiteral("Fact"), o.factura, QString(), 2025, 1, copia->Sello_Leido);
                return {r.ok, r.error};
            }
            if (modo == QLatin1String("cobraF"))
                return copias::Cobra_En_Ventana(*copia, nombres, copiasTextos(nombres, {{"Efectivo", 1210}}));
            Universal::Documento_Grabar d = *copia;
            d.doc.Observaciones = QStringLiteral("Corregida");
            escritorio_test::totales(d, false);
            const auto r = Universal::Graba_Documento(d);
            return {r.ok, r.error};
        };
        return op;
    }
    if (modo.endsWith(u'T')) {
        // What the till shows and what the desk's editor holds of the ticket.
        auto t = std::make_shared<Tactil::Ticket>();
        auto copia = std::make_shared<Universal::Documento_Grabar>();
        auto pendientes = std::make_shared<std::vector<FactSer::Pendiente>>();
        op.lee = [=] {
            *t = copias::Copia_Caja(o.ticket);
            *copia = copias::Copia_Editor("Ticket", o.ticket, 2025, t->Serie);
            if (modo == QLatin1String("agrupaT"))
                *pendientes = FactSer::Acota(2025, QStringLiteral("Ticket"), copias::kCliente).value_or(std::vector<FactSer::Pendiente>());
            return t->ID == o.ticket && copia->ID_Actual == o.ticket;
        };
        op.guarda = [=]() -> Salida {
            if (modo == QLatin1String("borraT")) {
                const auto r = Tactil::Elimina_Ticket(*t);
                return {r.ok, r.error};
            }
            if (modo == QLatin1String("cobraT")) {
                t->Cobro.Limpia();
                t->Cobro.Pon(1, QStringLiteral("Efectivo"), 12.10);
                const auto r = Tactil::Graba_Ticket(*t, QStringLiteral("Efectivo"), 0);
                return {r.ok, r.error};
            }
            if (modo == QLatin1String("imprimeT")) {
                copias::Linea_Caja(*t, copias::kArticulo, 1, 5);
                const auto r = Tactil::Graba_Para_Imprimir(*t);
                return {r.ok, r.error};
            }
            if (modo == QLatin1String("borraEscT")) {
                const auto r = Universal::Borra_Documento(QStringLiteral("Ticket"), o.ticket, t->Serie, 2025,
                                                          Universal::Corrector_Tipo(QStringLiteral("Ticket")), copia->Sello_Leido);
                return {r.ok, r.error};
            }
            if (modo == QLatin1String("pasaT")) {
                const auto r = Universal::Pasa_Documento({*copia, {}}, {QStringLiteral("Factura"), QString(), true});
                return {r.ok, r.error};
            }
            if (modo == QLatin1String("agrupaT")) {
                FactSer::Factura_Agrupada agrupada;
                for (const FactSer::Pendiente& p : *pendientes)
                    if (p.Numero == o.ticket && p.Serie == t->Serie && !FactSer::Pasa_Documento_A_Factura(2025, 1, p, true, agrupada))
                        return {false, QStringLiteral("no agrupado")};
                auto f = dias_tienda::DiasTiendaTest::documento("Fact", {});
                f.doc.Numero = qint32(Universal::Numero_Propuesto(QStringLiteral("Fact"), QString()));
                f.doc.Lineas = agrupada.Lineas;
                f.doc.Obra = agrupada.Obra;
                f.Iva_Incluido = agrupada.Iva_Incluido;
                f.Origenes = agrupada.Origenes;
                // (the grouping window's invoice holds its stock through its sources)
                f.Corrector = 0;
                return copias::Cobra_En_Ventana(f, nombres, copiasTextos(nombres, {{"Pendiente", 1210}}));
            }
            copias::Linea_Caja(*t, copias::kArticulo, 1, 5);
            return copias::Cobra_En_Caja(*t, nombres, copiasTextos(nombres, {{"Pendiente", 1710}}));
        };
        return op;
    }
    if (modo == QLatin1String("entregaNueva")) {
        op.lee = [] { return true; };
        op.guarda = []() -> Salida {
            const auto fallo = Entregas::Graba_Entrega({}, {copias::kCliente, QStringLiteral("15/05/2025"), QStringLiteral("Efectivo"),
                                                            QStringLiteral("7,00")});
            return {!fallo, fallo.value_or(QString())};
        };
        return op;
    }
    if (modo.startsWith(QLatin1String("entrega"))) {
        auto leida = std::make_shared<Entregas::Estado>();
        op.lee = [=] {
            const auto e = Entregas::Lee_Entrega(o.entrega, 2025);
            *leida = {o.entrega, 2025, e.value_or(Entregas::Entrega())};
            return e.has_value();
        };
        op.guarda = [=]() -> Salida {
            Entregas::Entrega e = leida->anterior;
            e.importe = modo.mid(7) + QStringLiteral(",00");
            const auto fallo = Entregas::Graba_Entrega(*leida, e);
            return {!fallo, fallo.value_or(QString())};
        };
        return op;
    }
    if (modo == QLatin1String("valeVentana")) {
        auto leido = std::make_shared<std::optional<Vales::Vale>>();
        op.lee = [=] {
            *leido = Vales::Lee_Vale(2025, o.vale.ID);
            return leido->has_value();
        };
        op.guarda = [=]() -> Salida {
            const Vales::Vale& v = **leido;
            const Vales::Cajas cajas {QString::number(v.Numero), QStringLiteral("15/05/2025"), v.Cliente, QStringLiteral("5,00"), QString()};
            const auto r = Vales::Graba_Vale(2025, v.ID, Vales::Desde_Cajas(cajas, std::nullopt), *leido);
            return {r.ok, r.error};
        };
        return op;
    }
    if (modo == QLatin1String("canjeaVE")) {
        auto d = std::make_shared<Universal::Documento_Grabar>();
        op.lee = [=] {
            *d = dias_tienda::DiasTiendaTest::documento("Fact", {{"R1", 1, 5, 21}});
            // (the number the editor proposes on opening)
            d->doc.Numero = qint32(Universal::Numero_Propuesto(QStringLiteral("Fact"), QString()));
            d->Vales = {o.vale};
            return true;
        };
        op.guarda = [=] { return copias::Cobra_En_Ventana(*d, nombres, copiasTextos(nombres, {{"Vale", 500}, {"Efectivo", 105}})); };
        return op;
    }
    if (modo == QLatin1String("canjeaV")) {
        auto t = std::make_shared<Tactil::Ticket>();
        op.lee = [=] {
            t->Filas_Visibles = 8;
            Tactil::Restaura(*t);
            t->Cliente = copias::kCliente;
            copias::Linea_Caja(*t, copias::kArticulo, 1, 5);
            return true;
        };
        op.guarda = [=] { return copias::Cobra_En_Caja(*t, nombres, copiasTextos(nombres, {{"Vale", 500}}), o.vale); };
        return op;
    }
    return op;
}

} // namespace

// Run by the races below in a process of its own: reads its copy, then, let go with the others,
// saves; it writes GRABADO or the message it was given.
// The child's side of a yearly file held by another till.
TEST(CopiasProcesos, DISABLED_RetieneFichero)
{
    testing_support::holdFileInChild();
}

TEST(CopiasProcesos, DISABLED_Opera)
{
    carrera::Hijo hijo(kCopiasCarpeta);
    if (!hijo.activo())
        GTEST_SKIP() << "only run by the races of older copies";
    ASSERT_TRUE(Monedas::Establece_Valores());
    Basico::Carga_Impuestos();
    Basico::Tasas_Impuestos = {0, 21, 5.2};
    const std::vector<QString> nombres = Cobro::Carga_Formas_Pago().Nombres;
    Operacion op = copiasOperacion(qEnvironmentVariable(kCopiasModo), Objetos::De(qEnvironmentVariable(kCopiasObjetos)), nombres);
    ASSERT_TRUE(op.lee());
    hijo.listo();
    const Salida s = op.guarda();

    hijo.cuenta(s.ok, s.error, "GRABADO");
}

namespace {

const QDate kCarrerasDia(2025, 5, 15);

class CopiasCarrerasTest : public CopiasTest {
public:
    // The cards' records, each made by its own save: an article made with its card without a
    // price, a supplier, a seller, two payment methods and a series.
    void SetUp() override
    {
        CopiasTest::SetUp();
        // Three price levels, the first the default.
        testing_support::writeFile(m_carpeta.file(QStringLiteral("NPrecios.ini")), "3\r\n1\r\n");
        ASSERT_NO_FATAL_FAILURE(sinPrecio());
        ASSERT_NO_FATAL_FAILURE(compuesto());
        // Two custom fields, and a photo of the customer, as their windows save them.
        ASSERT_TRUE(ConfClientes::Graba_Campos({{QStringLiteral("Alergias"), false, false, QString()},
                                                {QStringLiteral("Talla"), false, false, QString()}}));
        testing_support::writeFile(m_carpeta.file(QStringLiteral("cara.jpg")), "jpg1");
        {
            const auto leido = Clientes::Lee_Ficha(QStringLiteral("1"));
            ASSERT_TRUE(leido);
            const auto fallo = Clientes::Graba_Cliente(*leido, QStringLiteral("1"), true,
                                                       {{m_carpeta.file(QStringLiteral("cara.jpg")), QStringLiteral("Fachada")}}, {},
                                                       leido);
            ASSERT_FALSE(fallo) << fallo->mensaje.toStdString();
            ASSERT_EQ(Clientes::Lee_Fotos(QStringLiteral("1")).size(), 1u);
            ASSERT_EQ(Clientes::Lee_Fotos(QStringLiteral("1")).front().first, kFotoCliente);
        }
        Provs::Ficha proveedor;
        proveedor.Codigo = Provs::Codigo_Propuesto();
        proveedor.Campos[Provs::Campo::Proveedor] = kProveedor;
        ASSERT_EQ(Provs::Graba_Proveedor(proveedor), Provs::Grabacion::Grabado);
        Vendedores::Ficha vendedor;
        Vendedores::Nueva_Ficha(vendedor);
        vendedor.Campos[Vendedores::Campo::Nombre] = QStringLiteral("Luis");
        ASSERT_TRUE(Vendedores::Aceptar(vendedor));
        const std::vector<FPago::Forma> formas = *FPago::Lee_Formas_Pago();
        std::vector<FPago::Forma> mas = formas;
        for (const QString& forma : {kCheque, kGiro})
            mas.insert(mas.begin() + FPago::Posicion_Insercion([&mas] {
                           QStringList n;
                           for (const FPago::Forma& f : mas)
                               n << f.Nombre;
                           return n;
                       }(), forma),
                       {forma, QStringLiteral("Caja"), 0});
        QString rechazo;
        ASSERT_TRUE(FPago::Graba_Formas_Pago(formas, mas, &rechazo)) << rechazo.toStdString();
        Series::Lista series(Series::Lee_Series());
        ASSERT_TRUE(series.Introduce_Serie(kSerie, false, false));
        ASSERT_TRUE(Series::Graba_Series(Series::Lee_Series(), series.entradas(), &rechazo)) << rechazo.toStdString();
    }

    // An article made anew by its card (a stored one of its code deleted first).
    static void deNuevo(const Arts::Ficha& articulo)
    {
        if (const auto cint = Arts::Busca_Articulo(true, articulo.codigo)) {
            ASSERT_TRUE(Arts::Borrar(*cint));
        }
        Arts::Ficha ficha = articulo;
        QString error;
        ASSERT_TRUE(Arts::alta(ficha, &error)) << error.toStdString();
    }

    // The article without a price.
    static void sinPrecio()
    {
        Arts::Ficha articulo;
        articulo.codigo = kSinPrecio;
        articulo.concepto = QStringLiteral("Tuerca");
        ASSERT_NO_FATAL_FAILURE(deNuevo(articulo));
        ASSERT_TRUE(copiasArticulo(kSinPrecio, "pvpmon1").isNull());
    }

    // The composite article, with its lines R1 and R2.
    static void compuesto()
    {
        Arts::Ficha articulo;
        articulo.codigo = kCompuesto;
        articulo.concepto = QStringLiteral("Juego");
        articulo.compuesto.TipoCompuesto = 1;
        articulo.compuesto.Componentes = {{copias::kArticulo, QStringLiteral("Arandela"), 1, 0},
                                          {kSinPrecio, QStringLiteral("Tuerca"), 1, 0}};
        ASSERT_NO_FATAL_FAILURE(deNuevo(articulo));
    }

protected:
    // The round's documents, payment on account and voucher, made through the program's saves.
    Objetos prepara(int ronda)
    {
        a(kCarrerasDia, 10);
        // (its lines as made: a round may take one away)
        compuesto();
        Objetos o;
        o.ronda = ronda;
        o.factura = ventanaCobro(documento("Fact", {{"R1", 1, 10, 21}}), {{"Pendiente", 1210}}).Numero;
        o.ticket = caja({{"R1", 1, 12.10}}, {{"Pendiente", 1210}});
        EXPECT_EQ(Entregas::Graba_Entrega({}, {copias::kCliente, QStringLiteral("15/05/2025"), QStringLiteral("Efectivo"),
                                               QStringLiteral("10,00")}),
                  std::nullopt);
        o.entrega = copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), QStringLiteral("SELECT MAX(ID) FROM Entregas_Saldo")).toInt();
        o.vale = vale(500);
        // The receipts' counter as the receipt window's first opening adds it (a write the
        // windows' reads then need not make while the round holds the folder).
        Recibos::Asigna_Numero();
        return o;
    }
    qint64 saldoGuardado() const { return copias::Saldo_Y_Detalle().first; }

    // One round: the operations at once, then every check; false when one failed.
    bool ronda(int n, const std::vector<QString>& modos)
    {
        const Objetos o = prepara(n);
        const int existencias0 = existencias().toInt();
        const qint64 saldo0 = saldoGuardado();
        // Each card's box as the round found it.
        std::map<QString, QVariant> antes;
        for (const Cambio_Ficha& f : copiasFichas())
            antes[QString::fromUtf8(f.grupo)] = f.guardado();
        std::vector<QHash<QString, QString>> entornos;
        for (const QString& m : modos)
            entornos.push_back({{kCopiasCarpeta, m_carpeta.path()}, {kCopiasModo, m}, {kCopiasObjetos, o.texto()}});
        const auto salidas = carrera::Varios_A_La_Vez(m_carpeta.path(), "CopiasProcesos.DISABLED_Opera", entornos);
        if (salidas.size() != modos.size())
            return false;
        std::map<QString, int> ganadas;   // by operation
        const auto gana = [&](const char* m) { return ganadas[QString::fromLatin1(m)]; };
        const QString serieT = Lee_Serie_Ticket(o.ticket);
        // The invoice the ticket was passed or grouped into, when one was.
        std::optional<Universal::Documento_Nombrado> destinoT;
        if (auto db = Basico::abreVentas(); db && db->attach(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(2025)), QStringLiteral("ano")))
            destinoT = Universal::Venta_Pasada(*db, QStringLiteral("ano"), QStringLiteral("Ticket"), o.ticket, serieT, 2025);
        const QString entregaCambiada = QStringLiteral("La entrega de %1 ha cambiado desde que la abrió (").arg(copias::kCliente);
        for (std::size_t i = 0; i < salidas.size(); ++i) {
            const QString salida = QString::fromUtf8(salidas[i]);
            const QString& m = modos[i];
            if (salida.contains(QLatin1String("GRABADO"))) {
                ++ganadas[m];
                continue;
            }
            QStringList validos;
            if (m.endsWith(u'F'))
                validos << Universal::Mensaje_Eliminado(QStringLiteral("Fact"), o.factura, QString())
                        << Universal::Nombre_Documento(QStringLiteral("Fact"), o.factura, QString())
                               + QStringLiteral(" ya se ha eliminado desde que la abrió.")
                        << Universal::Mensaje_Cambiado(QStringLiteral("Fact"), o.factura, QString())
                        << Universal::Nombre_Documento(QStringLiteral("Fact"), o.factura, QString())
                               + QStringLiteral(" ya se ha cobrado desde que la abrió (Efectivo 12.10): no se ha vuelto a "
                                                "cobrar. Vuelva a abrirla.");
            else if (m.endsWith(u'T'))
                validos << Universal::Mensaje_Eliminado(QStringLiteral("Ticket"), o.ticket, serieT)
                        << Universal::Nombre_Documento(QStringLiteral("Ticket"), o.ticket, serieT)
                               + QStringLiteral(" ya se ha eliminado desde que lo abrió.")
                        << Universal::Mensaje_Cambiado(QStringLiteral("Ticket"), o.ticket, serieT)
                        << Universal::Nombre_Documento(QStringLiteral("Ticket"), o.ticket, serieT)
                               + QStringLiteral(" ya se ha cobrado desde que lo abrió (Efectivo 12.10): no se ha vuelto a "
                                                "cobrar. Vuelva a abrirlo.");
            if (m.endsWith(u'T') && destinoT)
                validos << Tactil::kMsgTicketRetenido.arg(destinoT->Texto_A()) << Universal::Mensaje_Venta_Pasada(*destinoT)
                        << Universal::kMsgDocOrigenPasado.arg(Universal::Nombre_Documento(QStringLiteral("Ticket"), o.ticket, serieT));
            else if (m == QLatin1String("canjeaVE"))
                validos << Universal::kMsgDocValeCanjeado.arg(o.vale.Numero);
            else if (m.startsWith(QLatin1String("entrega")))
                for (const char* importe : {"20.00", "30.00"})
                    validos << entregaCambiada + QStringLiteral("importe %1): no se ha guardado. Vuelva a abrirla.").arg(QLatin1String(importe));
            else if (m == QLatin1String("valeVentana"))
                validos << QStringLiteral("El vale %1 ha cambiado desde que lo abrió (canjeado el 15/05/2025): no se ha guardado. "
                                          "Vuelva a abrirlo.")
                               .arg(o.vale.Numero);
            else if (m == QLatin1String("canjeaV"))
                validos << Tactil::kMsgValeCanjeado.arg(o.vale.Numero);
            // A card's box: refused naming it and what the other card stored there.
            else if (const Cambio_Ficha* f = copiasFicha(m))
                for (const QString& otro : modos)
                    if (const Cambio_Ficha* g = copiasFicha(otro); g && g != f && qstrcmp(g->grupo, f->grupo) == 0)
                        validos << (g->quita.isEmpty() ? Fichas::Mensaje_Cambiada(f->caja, g->valor(n))
                                                       : Fichas::kMsgFilaEliminada.arg(g->quita));
            EXPECT_TRUE(std::any_of(validos.begin(), validos.end(), [&](const QString& v) { return salida.contains(v); }))
                << m.toStdString() << ": " << salida.toStdString();
        }
        // Of the saves from copies of one thing, the first goes through and the others are refused.
        const auto presentes = [&](std::initializer_list<const char*> grupo) {
            int n = 0;
            for (const char* g : grupo)
                n += int(std::count(modos.begin(), modos.end(), QString::fromLatin1(g)));
            return n;
        };
        const auto ganadasDe = [&](std::initializer_list<const char*> grupo) {
            int n = 0;
            for (const char* g : grupo)
                n += gana(g);
            return n;
        };
        for (const auto& grupo : {std::initializer_list<const char*> {"borraF", "cobraF", "corrigeF", "reciboF"},
                                  std::initializer_list<const char*> {"borraT", "cobraT", "lineaT", "imprimeT", "borraEscT", "pasaT",
                                                                      "agrupaT"},
                                  std::initializer_list<const char*> {"entrega20", "entrega30"},
                                  std::initializer_list<const char*> {"canjeaV", "canjeaVE"}})
            EXPECT_EQ(ganadasDe(grupo), std::min(presentes(grupo), 1)) << *grupo.begin();
        EXPECT_EQ(gana("entregaNueva"), presentes({"entregaNueva"}));

        // The invoice.
        const bool facturaBorrada = gana("borraF") > 0;
        EXPECT_EQ(guardados("Fact", o.factura), facturaBorrada ? 0 : 1);
        const bool facturaCobrada = gana("cobraF") > 0;
        // On a receipt: marked with it, its debt still owed.
        if (!facturaBorrada)
            EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT COALESCE(Envio, '') FROM GralFact WHERE Numero = ?",
                                      {o.factura})
                          .startsWith(QLatin1String("Rec")),
                      gana("reciboF") > 0);
        if (!facturaBorrada)
            EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT COALESCE(Observaciones, '') FROM GralFact WHERE Numero = ?",
                                      {o.factura}),
                      gana("corrigeF") ? "Corregida" : "");
        // The ticket.
        const bool ticketBorrado = gana("borraT") + gana("borraEscT") > 0;
        EXPECT_EQ(guardados("Ticket", o.ticket), ticketBorrado ? 0 : 1);
        const bool ticketCobrado = gana("cobraT") > 0;
        const bool ticketAmpliado = gana("lineaT") + gana("imprimeT") > 0;
        // Passed or grouped: an invoice holds its sale and its debt.
        const bool ticketPasado = gana("pasaT") + gana("agrupaT") > 0;
        EXPECT_EQ(destinoT.has_value(), ticketPasado);
        if (!ticketBorrado)
            EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2025),
                                      "SELECT ROUND(TotalMon1 * 100) FROM GralTicket WHERE Numero = ?", {o.ticket})
                          .toDouble(),
                      ticketAmpliado ? 1710 : 1210);
        // The payment on account.
        qint64 entrega = 1000;
        if (gana("entrega20"))
            entrega = 2000;
        if (gana("entrega30"))
            entrega = 3000;
        EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT ROUND(Importe * 100) FROM Entregas_Saldo WHERE ID = ?",
                                  {o.entrega})
                      .toDouble(),
                  double(entrega));
        // The voucher: redeemed once, by the sale that took it.
        const int canjes = gana("canjeaV") + gana("canjeaVE");
        EXPECT_EQ(Vales::Lee_Vale(2025, o.vale.ID).value_or(Vales::Vale()).FEfecto, canjes ? "20250515" : "");
        // Of the cards' changes of one box, one goes through; each box holds what its winner
        // stored, or what the round found.
        for (const auto& [grupo, valor0] : antes) {
            int cambios = 0;
            int ganadasGrupo = 0;
            const Cambio_Ficha* ganador = nullptr;
            const Cambio_Ficha* caja = nullptr;
            for (const Cambio_Ficha& f : copiasFichas()) {
                if (grupo != QString::fromUtf8(f.grupo))
                    continue;
                caja = &f;
                cambios += int(std::count(modos.begin(), modos.end(), QString::fromLatin1(f.modo)));
                ganadasGrupo += gana(f.modo);
                if (gana(f.modo))
                    ganador = &f;
            }
            EXPECT_EQ(ganadasGrupo, std::min(cambios, 1)) << grupo.toStdString();
            const QVariant esperado = ganador ? ganador->valor(n) : valor0;
            const QVariant guardado = caja->guardado();
            EXPECT_TRUE(Fichas::Mismo_Valor(guardado, esperado))
                << grupo.toStdString() << ": " << guardado.toString().toStdString() << " / " << esperado.toString().toStdString();
        }
        // Stock in units and balance in cents, as the model says.
        const int existencias1 =
            existencias0 + (facturaBorrada ? 1 : 0) + (ticketBorrado ? 1 : 0) - (ticketAmpliado ? 1 : 0) - canjes;
        EXPECT_EQ(existencias().toInt(), existencias1);
        const qint64 saldo1 = saldo0 - (facturaBorrada || facturaCobrada ? 1210 : 0) - (ticketBorrado || ticketCobrado ? 1210 : 0)
                              + (ticketAmpliado ? 500 : 0) + (1000 - entrega) - 700 * gana("entregaNueva");
        const auto [saldo, detalle] = copias::Saldo_Y_Detalle();
        EXPECT_EQ(saldo, saldo1);
        EXPECT_EQ(saldo, detalle);
        const auto [registro, guardados] = copias::Registro_De_Dias(kCarrerasDia, kCarrerasDia);
        EXPECT_EQ(registro, guardados);
        return !::testing::Test::HasFailure();
    }
    static QString Lee_Serie_Ticket(qint32 numero)
    {
        return copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT COALESCE(Serie, '') FROM GralTicket WHERE Numero = ?", {numero});
    }
};

// Two cards read before either saves, saved one after the other: the later one writes only what
// its user changed, and is refused, naming the box and what the first stored, when that box is
// one the first changed.
TEST_F(CopiasCarrerasTest, FichasGuardanSoloLoQueCambiaron)
{
    struct Caso {
        const char* primera;
        const char* segunda;
        // The refusal of the second: the box it names (with the first's value), or the row
        // deleted; none when it is saved too.
        const char* caja;
        const char* filaEliminada = nullptr;
    };
    const Caso casos[] = {
        // The article made without a price: the price set at one till, the name or minimums at the other.
        {"precioSin", "nombreSin", nullptr},
        {"precioSin", "minimasSin", nullptr},
        {"minimasSin", "precioSin", nullptr},
        {"precioSin", "precioSin2", "Precio de venta (base)"},
        {"precio", "nombre", nullptr},
        {"precio", "precio2", "Precio de venta (base)"},
        // The customer's phone at both tills.
        {"telefono2", "telefono", "Tfno. 1"},
        {"telefono", "poblacion", nullptr},
        {"provTelefono", "provTelefono2", "Tfno. 1"},
        {"provTelefono", "provPoblacion", nullptr},
        {"vendTelefono", "vendTelefono2", "Tfno. 1"},
        {"vendTelefono", "vendPoblacion", nullptr},
        {"comision", "comision2", "Comisión de Cheque"},
        {"comision", "comisionGiro", nullptr},
        {"serieImprime", "serieBorra", "Imprimir serie de B"},
        {"serieBorra", "serieImprime", nullptr, "B"},
        // The level prices of the article without a price: a level and the name, the same level
        // at both, a level left alone (never priced at the second) while the other sets another,
        // a level and level 1.
        {"nivel2", "nombreSin", nullptr},
        {"nombreSin", "nivel2", nullptr},
        {"nivel2", "nivel2b", "Precio de venta (base) del nivel 2"},
        {"nivel2", "nivel3", nullptr},
        {"nivel3", "nivel2", nullptr},
        {"nivel2", "precioSin", nullptr},
        {"precioSin", "nivel3", nullptr},
        // The composite article's lines: a card that left them alone, different lines, the same
        // line, a line added at one till and another taken away at the other, a line taken away
        // at one till and changed at the other.
        {"compUds", "compNombre", nullptr},
        {"compAnade", "compNombre", nullptr},
        {"compQuita", "compNombre", nullptr},
        {"compUds", "compUdsB", nullptr},
        {"compUds", "compUds2", "Uds/Cant del componente R1"},
        {"compAnade", "compQuita", nullptr},
        {"compQuita", "compAnade", nullptr},
        {"compQuita", "compUdsB", nullptr, "Componente R2"},
        {"compUdsB", "compQuita", "Uds/Cant del componente R2"},
        // The customer's custom values and its photo: a card that left them alone, another field, the
        // same field, the photo's annotation at both.
        {"personal", "telefono", nullptr},
        {"fotoNota", "telefono", nullptr},
        {"personal", "personalB", nullptr},
        {"personal", "personal2", "Alergias"},
        {"personal", "fotoNota", nullptr},
        {"fotoNota", "personal", nullptr},
        {"fotoNota", "fotoNota2", "Anotación de la foto imagenes\\clientes\\1.jpg"},
    };
    const std::vector<QString> nombres = this->nombres();
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.primera) + " / " + c.segunda);
        // Values of their own for each case (the series' printing mark turned on, then off).
        ASSERT_NO_FATAL_FAILURE(sinPrecio());
        ASSERT_NO_FATAL_FAILURE(compuesto());
        Objetos o;
        o.ronda = ++n;
        Operacion primera = copiasOperacion(QString::fromLatin1(c.primera), o, nombres);
        Operacion segunda = copiasOperacion(QString::fromLatin1(c.segunda), o, nombres);
        ASSERT_TRUE(primera.lee());
        ASSERT_TRUE(segunda.lee());
        const Cambio_Ficha* fa = copiasFicha(QString::fromLatin1(c.primera));
        const Cambio_Ficha* fb = copiasFicha(QString::fromLatin1(c.segunda));
        const QVariant antesB = fb ? fb->guardado() : QVariant();
        const Salida a = primera.guarda();
        EXPECT_TRUE(a.ok) << a.error.toStdString();
        const Salida b = segunda.guarda();
        const QString rechazo = c.filaEliminada ? Fichas::kMsgFilaEliminada.arg(QString::fromUtf8(c.filaEliminada))
                                : c.caja        ? Fichas::Mensaje_Cambiada(QString::fromUtf8(c.caja), fa->valor(o.ronda))
                                                : QString();
        EXPECT_EQ(b.ok, rechazo.isEmpty());
        EXPECT_EQ(b.error, rechazo);
        // What the first stored holds; the second's box holds its value when saved, else what it held.
        if (fa) {
            EXPECT_TRUE(Fichas::Mismo_Valor(fa->guardado(), fa->valor(o.ronda))) << fa->guardado().toString().toStdString();
        }
        if (fb && b.ok) {
            EXPECT_TRUE(Fichas::Mismo_Valor(fb->guardado(), fb->valor(o.ronda))) << fb->guardado().toString().toStdString();
        } else if (fb && fa && qstrcmp(fa->grupo, fb->grupo) != 0) {
            EXPECT_TRUE(Fichas::Mismo_Valor(fb->guardado(), antesB)) << fb->guardado().toString().toStdString();
        }
    }
}

// A partitioned article's card at two tills, each read before either saves: lines changed at
// each are merged while their weightings still make up the whole, else the later save is refused
// naming the other till's line; the parts' purchase prices follow the article's as stored.
TEST_F(CopiasCarrerasTest, ParticionadoEnDosPuestos)
{
    const QString kParticionado = QStringLiteral("R6");
    // The parts priced by it.
    for (const char* codigo : {"R7", "R8"}) {
        Arts::Ficha parte;
        parte.codigo = QString::fromLatin1(codigo);
        parte.concepto = QStringLiteral("Parte");
        QString error;
        ASSERT_TRUE(Arts::alta(parte, &error)) << error.toStdString();
    }
    using Lineas = std::vector<CArts::Componente>;
    const auto linea = [](const char* codigo, double peso) {
        return CArts::Componente{QString::fromLatin1(codigo), QStringLiteral("Parte"), 1, peso};
    };
    const auto pon = [](Lineas& lineas, const char* codigo, double peso) {
        for (CArts::Componente& c : lineas)
            if (c.CBarras == QLatin1String(codigo))
                c.Ponderacion = peso;
    };
    const auto quita = [](Lineas& lineas, const char* codigo) {
        std::erase_if(lineas, [codigo](const CArts::Componente& c) { return c.CBarras == QLatin1String(codigo); });
    };
    struct Caso {
        const char* nombre;
        std::function<void(Arts::Ficha&)> primera;
        std::function<void(Arts::Ficha&)> segunda;
        QString rechazo;   // of the second; none when it is saved
        std::vector<std::pair<const char*, double>> lineas;   // stored after, with their weightings
        double compraR7;
        double compraR8;
    };
    const Caso casos[] = {
        {"la misma línea quitada en los dos",
         [&](Arts::Ficha& f) {
             quita(f.compuesto.Componentes, "R8");
             pon(f.compuesto.Componentes, "R7", 100);
         },
         [&](Arts::Ficha& f) {
             quita(f.compuesto.Componentes, "R8");
             f.compuesto.Componentes.push_back(linea("R9", 40));
         },
         Fichas::Mensaje_Cambiada(QStringLiteral("%Valor del componente R7"), 100.0), {{"R7", 100}}, 10, 4},
        {"líneas distintas",
         [&](Arts::Ficha& f) {
             pon(f.compuesto.Componentes, "R7", 50);
             f.compuesto.Componentes.push_back(linea("R9", 10));
         },
         [&](Arts::Ficha& f) {
             pon(f.compuesto.Componentes, "R8", 30);
             f.compuesto.Componentes.push_back(linea("R10", 10));
         },
         QString(), {{"R7", 50}, {"R8", 30}, {"R9", 10}, {"R10", 10}}, 5, 3},
        {"el precio en uno, las líneas en el otro",
         [](Arts::Ficha& f) { f.precios.Cambia(Arts::Precios_Ficha::Caja::puc, QStringLiteral("20")); },
         [&](Arts::Ficha& f) {
             pon(f.compuesto.Componentes, "R7", 50);
             pon(f.compuesto.Componentes, "R8", 50);
         },
         QString(), {{"R7", 50}, {"R8", 50}}, 10, 10},
        {"las líneas en uno, el nombre en el otro",
         [&](Arts::Ficha& f) {
             pon(f.compuesto.Componentes, "R7", 70);
             pon(f.compuesto.Componentes, "R8", 30);
         },
         [](Arts::Ficha& f) { f.concepto = QStringLiteral("Jamón entero"); }, QString(), {{"R7", 70}, {"R8", 30}}, 7, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Made anew: one unit into 60% of R7 and 40% of R8, bought at 10.
        Arts::Ficha nuevo;
        nuevo.codigo = kParticionado;
        nuevo.concepto = QStringLiteral("Jamón");
        nuevo.precios.Cambia(Arts::Precios_Ficha::Caja::puc, QStringLiteral("10"));
        nuevo.compuesto.TipoCompuesto = 2;
        nuevo.compuesto.UdsOrigen = 1;
        nuevo.compuesto.Componentes = {linea("R7", 60), linea("R8", 40)};
        ASSERT_NO_FATAL_FAILURE(deNuevo(nuevo));
        QString error;
        Arts::Ficha a = copias::Ficha_Articulo(kParticionado);
        Arts::Ficha b = copias::Ficha_Articulo(kParticionado);
        ASSERT_EQ(a.compuesto.Componentes.size(), 2u);
        c.primera(a);
        ASSERT_TRUE(Arts::alta(a, &error)) << error.toStdString();
        c.segunda(b);
        error.clear();
        EXPECT_EQ(Arts::alta(b, &error), c.rechazo.isEmpty());
        EXPECT_EQ(error, c.rechazo);
        QStringList guardadas, esperadas;
        for (const CArts::Componente& l : CArts::Carga_Compuestos(*Arts::Busca_Articulo(true, kParticionado)))
            guardadas << QStringLiteral("%1 %2").arg(l.CBarras).arg(l.Ponderacion);
        for (const auto& [codigo, peso] : c.lineas)
            esperadas << QStringLiteral("%1 %2").arg(QLatin1String(codigo)).arg(peso);
        EXPECT_EQ(guardadas, esperadas);
        EXPECT_TRUE(Fichas::Mismo_Valor(copiasArticulo(QStringLiteral("R7"), "pucmon1"), c.compraR7))
            << copiasArticulo(QStringLiteral("R7"), "pucmon1").toString().toStdString();
        EXPECT_TRUE(Fichas::Mismo_Valor(copiasArticulo(QStringLiteral("R8"), "pucmon1"), c.compraR8))
            << copiasArticulo(QStringLiteral("R8"), "pucmon1").toString().toStdString();
    }
}

// The customer renamed on its card at one till while a window of another holds its invoice, its
// ticket, its payment on account or its voucher: that window's later save is refused naming what
// changed, and the new name stays on what it held.
TEST_F(CopiasCarrerasTest, RenombreConCopiasAbiertas)
{
    const QString nuevo = QStringLiteral("García López S.L.");
    const auto factura = [](const Objetos& o) { return Universal::Mensaje_Cambiado(QStringLiteral("Fact"), o.factura, QString()); };
    const auto ticket = [](const Objetos& o) {
        return Universal::Mensaje_Cambiado(QStringLiteral("Ticket"), o.ticket, Lee_Serie_Ticket(o.ticket));
    };
    const auto nombreFactura = [](const Objetos& o) {
        return copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT Cliente FROM GralFact WHERE Numero = ?", {o.factura});
    };
    const auto nombreTicket = [](const Objetos& o) {
        return copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT Cliente FROM GralTicket WHERE Numero = ?", {o.ticket});
    };
    struct Caso {
        const char* modo;
        std::function<QString(const Objetos&)> rechazo;
        std::function<QString(const Objetos&)> nombre;   // the name stored on what the window held
    };
    const Caso casos[] = {
        {"corrigeF", factura, nombreFactura},
        {"cobraF", factura, nombreFactura},
        {"borraF", factura, nombreFactura},
        {"cobraT", ticket, nombreTicket},
        {"lineaT", ticket, nombreTicket},
        {"imprimeT", ticket, nombreTicket},
        {"entrega20",
         [&](const Objetos&) {
             return QStringLiteral("La entrega de %1 ha cambiado desde que la abrió (cliente %2): no se ha guardado. Vuelva a abrirla.")
                 .arg(copias::kCliente, nuevo);
         },
         [](const Objetos& o) {
             return copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT Nombre FROM Entregas_Saldo WHERE ID = ?", {o.entrega});
         }},
        {"valeVentana",
         [&](const Objetos& o) {
             return QStringLiteral("El vale %1 ha cambiado desde que lo abrió (cliente %2): no se ha guardado. Vuelva a abrirlo.")
                 .arg(o.vale.Numero)
                 .arg(nuevo);
         },
         [](const Objetos& o) {
             return copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT Cliente FROM Vales WHERE ID = ?", {o.vale.ID});
         }},
    };
    const std::vector<QString> nombres = this->nombres();
    // The customer's card saved with a name.
    const auto renombra = [](const QString& nombre) {
        const auto leido = Clientes::Lee_Ficha(QStringLiteral("1"));
        ASSERT_TRUE(leido);
        Clientes::Cliente c = *leido;
        c.pon(QStringLiteral("Nombre"), nombre);
        const auto fallo = Clientes::Graba_Cliente(c, QStringLiteral("1"), true, *leido->fotos, *leido->personalizados, leido);
        ASSERT_FALSE(fallo) << fallo->mensaje.toStdString();
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        const Objetos o = prepara(++n);
        Operacion op = copiasOperacion(QString::fromLatin1(c.modo), o, nombres);
        ASSERT_TRUE(op.lee());
        ASSERT_NO_FATAL_FAILURE(renombra(nuevo));
        const Salida s = op.guarda();
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.error, c.rechazo(o));
        EXPECT_EQ(c.nombre(o), nuevo);
        // (the name the other cases work with)
        ASSERT_NO_FATAL_FAILURE(renombra(copias::kCliente));
    }
}

TEST_F(CopiasCarrerasTest, VentanasQueGuardanDesdeCopiasAnteriores)
{
    std::vector<QString> modosAzar = {"borraF",    "cobraF",   "corrigeF",  "reciboF", "borraT",    "cobraT",       "lineaT",
                                      "imprimeT",  "borraEscT", "pasaT",    "agrupaT",   "entrega20",    "entrega30",
                                      "entregaNueva", "valeVentana", "canjeaV", "canjeaVE"};
    for (const Cambio_Ficha& f : copiasFichas())
        modosAzar.push_back(QString::fromLatin1(f.modo));
    // (the suite's run always plays the same rounds; a longer run asked for picks its seed)
    const unsigned semilla = qEnvironmentVariableIsSet("VENDARO_COPIAS_SEMILLA") ? qEnvironmentVariable("VENDARO_COPIAS_SEMILLA").toUInt()
                             : qEnvironmentVariableIsSet("VENDARO_COPIAS_RONDAS") ? std::random_device {}()
                                                                                 : 1u;
    std::mt19937 azar(semilla);
    // The first rounds: what the measures found, then chosen at random.
    const std::vector<std::vector<QString>> fijas = {{"borraF", "cobraF"}, {"borraT", "cobraT", "lineaT"},
                                                     {"entrega20", "entrega30"}, {"valeVentana", "canjeaV", "canjeaVE"},
                                                     {"telefono", "poblacion", "borraF"}, {"precio", "nombre", "lineaT"},
                                                     {"pasaT", "borraEscT", "imprimeT"}, {"agrupaT", "cobraT", "entregaNueva"},
                                                     {"reciboF", "borraF", "corrigeF"}, {"telefono", "telefono2"},
                                                     {"precioSin", "nombreSin"}, {"minimasSin", "precioSin", "lineaT"},
                                                     {"precioSin", "precioSin2", "nombreSin"}, {"precio", "precio2", "nombre"},
                                                     {"provTelefono", "provTelefono2", "provPoblacion"},
                                                     {"vendTelefono", "vendTelefono2", "vendPoblacion"},
                                                     {"comision", "comision2", "comisionGiro"}, {"serieImprime", "telefono2", "cobraF"},
                                                     {"nivel2", "nivel2b", "nombreSin"}, {"nivel2", "nivel3", "precioSin"},
                                                     {"compUds", "compUds2", "compNombre"}, {"compQuita", "compUdsB", "compAnade"},
                                                     {"personal", "personal2", "telefono"}, {"fotoNota", "fotoNota2", "personalB"}};
    const int rondas = qEnvironmentVariableIsSet("VENDARO_COPIAS_RONDAS") ? qEnvironmentVariableIntValue("VENDARO_COPIAS_RONDAS")
                                                                          : int(fijas.size()) + 3;
    for (int n = 0; n < rondas; ++n) {
        std::vector<QString> modos;
        if (n < int(fijas.size())) {
            modos = fijas[n];
        } else {
            const int cuantos = 2 + int(azar() % 2);
            while (int(modos.size()) < cuantos) {
                const QString m = modosAzar[azar() % modosAzar.size()];
                // A card's change is made once a round.
                if (copiasFicha(m) && std::find(modos.begin(), modos.end(), m) != modos.end())
                    continue;
                modos.push_back(m);
            }
        }
        const QString lista = modos.size() == 2 ? modos[0] + u' ' + modos[1] : modos[0] + u' ' + modos[1] + u' ' + modos[2];
        SCOPED_TRACE(QStringLiteral("semilla %1 ronda %2: %3").arg(semilla).arg(n).arg(lista).toStdString());
        if (!ronda(n, modos)) {
            std::cerr << "VENDARO_COPIAS_SEMILLA=" << semilla << " VENDARO_COPIAS_RONDAS=" << (n + 1) << " repite el fallo (ronda " << n
                      << ": " << lista.toStdString() << ")\n";
            return;
        }
    }
}

// A card open at one till while another deletes its record: its save is refused naming the
// deletion, and the record is not brought back.
TEST_F(CopiasCarrerasTest, FichaDeUnRegistroBorradoEnOtroPuesto)
{
    ASSERT_TRUE(Tiendas::Graba_Tiendas({{QStringLiteral("01"), QStringLiteral("Centro")}, {QStringLiteral("02"), QStringLiteral("Sur")}},
                                       QStringLiteral("Centro")));
    const auto borraArticulo = [](const QString& codigo) {
        return [codigo] {
            const auto cint = Arts::Busca_Articulo(true, codigo);
            ASSERT_TRUE(cint);
            ASSERT_TRUE(Arts::Borrar(*cint));
        };
    };
    const auto hayArticulo = [](const QString& codigo) { return [codigo] { return Arts::Busca_Articulo(true, codigo).has_value(); }; };
    const auto cuenta = [](const char* sql, const QVariantList& valores = {}) {
        return [sql, valores] { return copiasCelda(QString::fromUtf8(sql), valores).toInt() > 0; };
    };
    // The shops' window with its change (`nombres` by code) over the list it read.
    struct Ventana_Tiendas {
        std::optional<Tiendas::Lista> leida;
        std::vector<Tiendas::Tienda> filas;
    };
    auto tiendas = std::make_shared<Ventana_Tiendas>();
    const auto leeTiendas = [tiendas](std::vector<Tiendas::Tienda> filas) {
        return [tiendas, filas] {
            tiendas->leida = Tiendas::Lee_Tiendas();
            tiendas->filas = filas;
            return tiendas->leida.has_value();
        };
    };
    const auto grabaTiendas = [tiendas]() -> Salida {
        QString aviso;
        const bool ok = Tiendas::Graba_Tiendas(tiendas->leida->Tiendas, tiendas->filas, QStringLiteral("Centro"), &aviso);
        return {ok, aviso};
    };
    struct Caso {
        const char* nombre;
        const char* modo;                       // a card of copiasFichas(), or none: `lee`/`guarda`
        std::function<bool()> lee;
        std::function<Salida()> guarda;
        std::function<void()> borra;            // at the other till, after the card read
        QString rechazo;                        // "" when saved
        std::function<bool()> esta;             // the deleted record stored now
    };
    const Caso casos[] = {
        {"artículo con precio", "precio", {}, {}, borraArticulo(copias::kArticulo),
         Fichas::kMsgFichaEliminada.arg(QStringLiteral("El artículo R1")), hayArticulo(copias::kArticulo)},
        {"artículo sin precio, sus mínimas", "minimasSin", {}, {}, borraArticulo(kSinPrecio),
         Fichas::kMsgFichaEliminada.arg(QStringLiteral("El artículo R2")), hayArticulo(kSinPrecio)},
        {"artículo compuesto, su nombre", "compNombre", {}, {}, borraArticulo(kCompuesto),
         Fichas::kMsgFichaEliminada.arg(QStringLiteral("El artículo R5")), hayArticulo(kCompuesto)},
        {"artículo, un nivel de precios", "nivel2", {}, {}, borraArticulo(kSinPrecio),
         Fichas::kMsgFichaEliminada.arg(QStringLiteral("El artículo R2")), hayArticulo(kSinPrecio)},
        {"cliente", "telefono", {}, {},
         [] {
             QString error;
             ASSERT_TRUE(Clientes::Borra_Cliente(QStringLiteral("1"), &error)) << error.toStdString();
         },
         Clientes::kMsgClienteEliminado.arg(copias::kCliente), [] { return Clientes::Lee_Cliente(QStringLiteral("1")).has_value(); }},
        {"cliente, un valor personalizado", "personal", {}, {},
         [] {
             QString error;
             ASSERT_TRUE(Clientes::Borra_Cliente(QStringLiteral("1"), &error)) << error.toStdString();
         },
         Clientes::kMsgClienteEliminado.arg(copias::kCliente),
         [] { return Clientes::Lee_Cliente(QStringLiteral("1")).has_value() || !Clientes::Lee_Personalizados(QStringLiteral("1")).empty(); }},
        {"proveedor", "provTelefono", {}, {},
         [] {
             const QString codigo = copiasCelda(QStringLiteral("SELECT Codigo FROM Proveedores WHERE Proveedor = ?"), {kProveedor}).toString();
             ASSERT_TRUE(Provs::Borra_Por_Codigo(codigo));
         },
         Fichas::kMsgFichaEliminada.arg(QStringLiteral("El proveedor ") + kProveedor),
         cuenta("SELECT COUNT(*) FROM Proveedores WHERE Proveedor = ?", {kProveedor})},
        {"dependiente", "vendTelefono", {}, {},
         [] {
             Vendedores::Ficha f;
             ASSERT_TRUE(Vendedores::Muestra(copiasCelda(QStringLiteral("SELECT Codigo FROM Vendedores WHERE Nombre = 'Luis'"), {}).toString(), f));
             ASSERT_TRUE(Vendedores::Borrar(f));
         },
         Fichas::kMsgFichaEliminada.arg(QStringLiteral("El dependiente Luis")), cuenta("SELECT COUNT(*) FROM Vendedores WHERE Nombre = 'Luis'")},
        {"forma de pago", "comision", {}, {},
         [] {
             const std::vector<FPago::Forma> formas = *FPago::Lee_Formas_Pago();
             std::vector<FPago::Forma> sin = formas;
             std::erase_if(sin, [](const FPago::Forma& f) { return f.Nombre == kCheque; });
             QString rechazo;
             ASSERT_TRUE(FPago::Graba_Formas_Pago(formas, sin, &rechazo)) << rechazo.toStdString();
         },
         Fichas::kMsgFilaEliminada.arg(kCheque), [] { return copiasComision(kCheque).typeId() != QMetaType::QString; }},
        {"serie", "serieImprime", {}, {},
         [] {
             Series::Lista lista(Series::Lee_Series());
             for (int i = 0; i < int(lista.entradas().size()); ++i)
                 if (lista.entradas()[size_t(i)].Serie == kSerie) {
                     lista.Quita_Serie(i);
                     break;
                 }
             QString rechazo;
             ASSERT_TRUE(Series::Graba_Series(Series::Lee_Series(), lista.entradas(), &rechazo)) << rechazo.toStdString();
         },
         Fichas::kMsgFilaEliminada.arg(kSerie),
         [] {
             for (const Series::Entrada& e : Series::Lee_Series())
                 if (e.Serie == kSerie)
                     return true;
             return false;
         }},
        // The shops' window: the shop renamed there, or another one (the removed one stays removed).
        {"tienda renombrada", nullptr, leeTiendas({{QStringLiteral("01"), QStringLiteral("Centro")}, {QStringLiteral("02"), QStringLiteral("Sur Playa")}}),
         grabaTiendas,
         [] {
             ASSERT_TRUE(Tiendas::Graba_Tiendas({{QStringLiteral("01"), QStringLiteral("Centro")}}, QStringLiteral("Centro")));
         },
         Fichas::kMsgFilaEliminada.arg(QStringLiteral("Tienda 02")),
         [] { return Tiendas::Lee_Tiendas()->Tiendas.size() > 1; }},
        {"otra tienda renombrada", nullptr,
         leeTiendas({{QStringLiteral("01"), QStringLiteral("Centro Mayor")}, {QStringLiteral("02"), QStringLiteral("Sur")}}), grabaTiendas,
         [] {
             ASSERT_TRUE(Tiendas::Graba_Tiendas({{QStringLiteral("01"), QStringLiteral("Centro")}}, QStringLiteral("Centro")));
         },
         QString(), [] { return Tiendas::Lee_Tiendas()->Tiendas.size() > 1; }},
    };
    const std::vector<QString> nombres = this->nombres();
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every record as made at the start.
        ASSERT_NO_FATAL_FAILURE(sinPrecio());
        ASSERT_NO_FATAL_FAILURE(compuesto());
        if (!Arts::Busca_Articulo(true, copias::kArticulo)) {
            Arts::Ficha f;
            f.codigo = copias::kArticulo;
            f.concepto = QStringLiteral("Arandela");
            QString error;
            ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
        }
        if (!Clientes::Lee_Cliente(QStringLiteral("1"))) {
            // (made anew as on a new shop: the note that its code was left forgotten first)
            copias::Lee_Uno(QStringLiteral("Ventas.mdb"), QStringLiteral("DELETE FROM Clientes_Bajas WHERE Codigo = '1'"));
            Clientes::Cliente cliente;
            cliente.pon(QStringLiteral("Codigo"), QStringLiteral("1"));
            cliente.pon(QStringLiteral("Nombre"), copias::kCliente);
            ASSERT_FALSE(Clientes::Graba_Cliente(cliente, QString(), true, {}, {{0, QStringLiteral("Polen")}}));
        }
        ASSERT_TRUE(Tiendas::Graba_Tiendas({{QStringLiteral("01"), QStringLiteral("Centro")}, {QStringLiteral("02"), QStringLiteral("Sur")}},
                                           QStringLiteral("Centro")));
        Objetos o;
        // (odd: the series' printing mark turned on, a change)
        o.ronda = 2 * ++n + 1;
        Operacion op = c.modo ? copiasOperacion(QString::fromLatin1(c.modo), o, nombres) : Operacion{c.lee, c.guarda};
        ASSERT_TRUE(op.lee());
        ASSERT_NO_FATAL_FAILURE(c.borra());
        const Salida s = op.guarda();
        EXPECT_EQ(s.ok, c.rechazo.isEmpty());
        EXPECT_EQ(s.error, c.rechazo);
        EXPECT_FALSE(c.esta()) << "brought back";
    }
}

// A customer as its card saves it, and its balance (cents) against what its own documents and
// payments say (the balance detail), by code.
Clientes::Cliente copiasNuevoCliente(const QString& codigo, const QString& nombre)
{
    Clientes::Cliente c;
    c.pon(QStringLiteral("Codigo"), codigo);
    c.pon(QStringLiteral("Nombre"), nombre);
    const auto fallo = Clientes::Graba_Cliente(c, QString());
    EXPECT_FALSE(fallo) << fallo->mensaje.toStdString();
    return c;
}

std::pair<qint64, qint64> copiasSaldo(const QString& codigo)
{
    const auto c = Clientes::Lee_Cliente(codigo);
    if (!c)
        return {-1, -1};
    const Clientes::Detalle_Saldo d = Clientes::Lee_Saldo(c->texto(QStringLiteral("Nombre")), codigo);
    return {std::llround(c->numero(QStringLiteral("Saldo")) * 100), d.completo ? std::llround(-d.total * 100) : -2};
}

// The customer's card, read before the other till saves: its rename, or another box.
Operacion copiasCambioCliente(const QString& codigo, const std::function<void(Clientes::Cliente&, std::vector<std::pair<int, QString>>&)>& cambia)
{
    auto leido = std::make_shared<std::optional<Clientes::Cliente>>();
    Operacion op;
    op.lee = [=] {
        *leido = Clientes::Lee_Ficha(codigo);
        return leido->has_value();
    };
    op.guarda = [=]() -> Salida {
        Clientes::Cliente c = **leido;
        auto personalizados = *c.personalizados;
        cambia(c, personalizados);
        const auto fallo = Clientes::Graba_Cliente(c, codigo, true, *c.fotos, personalizados, *leido);
        return {!fallo, fallo ? fallo->mensaje : QString()};
    };
    return op;
}

std::function<void(Clientes::Cliente&, std::vector<std::pair<int, QString>>&)> copiasPon(const char* columna, const QString& valor)
{
    return [columna, valor](Clientes::Cliente& c, std::vector<std::pair<int, QString>>&) { c.pon(QString::fromUtf8(columna), valor); };
}

// The customer renamed at one till while another saves another box of its card, or renames it
// too: read before either saves, then saved one after the other, or the other's save made as the
// rename's save begins (before its unit of work). Another box is kept with the new name; a second
// rename is refused naming the name the first stored; never a write failure.
TEST_F(CopiasCarrerasTest, RenombreContraOtraCajaDelCliente)
{
    const QString nuevo = QStringLiteral("García López S.L.");
    const QString otroNombre = QStringLiteral("Hermanos García");
    const auto renombra = copiasPon("Nombre", nuevo);
    const auto personal = [](Clientes::Cliente&, std::vector<std::pair<int, QString>>& p) {
        std::erase_if(p, [](const auto& v) { return v.first == 0; });
        p.emplace_back(0, QStringLiteral("Gluten"));
    };
    struct Caso {
        const char* nombre;
        std::function<void(Clientes::Cliente&, std::vector<std::pair<int, QString>>&)> primera;
        std::function<void(Clientes::Cliente&, std::vector<std::pair<int, QString>>&)> segunda;
        bool dentro;          // the second saved as the first's save begins
        QString rechazo;      // of the second (of the first when `dentro`)
        QString nombreFinal;
        QString tfno;
        QString alergias;
    };
    const Caso casos[] = {
        {"renombre, luego el teléfono", renombra, copiasPon("Tfno1", QStringLiteral("958111")), false, QString(), nuevo, "958111", "Polen"},
        {"teléfono, luego el renombre", copiasPon("Tfno1", QStringLiteral("958222")), renombra, false, QString(), nuevo, "958222", "Polen"},
        {"renombre, luego un valor personalizado", renombra, personal, false, QString(), nuevo, "", "Gluten"},
        {"teléfono al empezar el renombre", renombra, copiasPon("Tfno1", QStringLiteral("958333")), true, QString(), nuevo, "958333", "Polen"},
        {"valor personalizado al empezar el renombre", renombra, personal, true, QString(), nuevo, "", "Gluten"},
        {"renombre al empezar un cambio de teléfono", copiasPon("Tfno1", QStringLiteral("958444")), renombra, true, QString(), nuevo,
         "958444", "Polen"},
        {"dos renombres", renombra, copiasPon("Nombre", otroNombre), false, Fichas::Mensaje_Cambiada(QStringLiteral("Cliente"), nuevo), nuevo,
         "", "Polen"},
        {"renombre al empezar otro renombre", copiasPon("Nombre", otroNombre), renombra, true,
         Fichas::Mensaje_Cambiada(QStringLiteral("Cliente"), nuevo), nuevo, "", "Polen"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The customer as the case starts, with an owed invoice that carries its name.
        {
            Operacion inicio = copiasCambioCliente(QStringLiteral("1"), [&](Clientes::Cliente& cl, std::vector<std::pair<int, QString>>& p) {
                cl.pon(QStringLiteral("Nombre"), copias::kCliente);
                cl.pon(QStringLiteral("Tfno1"), QString());
                p = {{0, QStringLiteral("Polen")}};
            });
            ASSERT_TRUE(inicio.lee());
            const Salida s = inicio.guarda();
            ASSERT_TRUE(s.ok) << s.error.toStdString();
        }
        const qint32 factura = ventanaCobro(documento("Fact", {{"R1", 1, 10, 21}}), {{"Pendiente", 1210}}).Numero;
        Operacion primera = copiasCambioCliente(QStringLiteral("1"), c.primera);
        Operacion segunda = copiasCambioCliente(QStringLiteral("1"), c.segunda);
        ASSERT_TRUE(primera.lee());
        ASSERT_TRUE(segunda.lee());
        Salida a, b;
        if (c.dentro) {
            Clientes::Paso_Grabacion() = [&] {
                Clientes::Paso_Grabacion() = {};
                b = segunda.guarda();
            };
            a = primera.guarda();
            Clientes::Paso_Grabacion() = {};
            // (the second saved first: the first is the later save)
            std::swap(a, b);
        } else {
            a = primera.guarda();
            b = segunda.guarda();
        }
        EXPECT_TRUE(a.ok) << a.error.toStdString();
        EXPECT_EQ(b.ok, c.rechazo.isEmpty());
        EXPECT_EQ(b.error, c.rechazo);
        const auto guardado = Clientes::Lee_Ficha(QStringLiteral("1"));
        ASSERT_TRUE(guardado);
        EXPECT_EQ(guardado->texto(QStringLiteral("Nombre")), c.nombreFinal);
        EXPECT_EQ(guardado->texto(QStringLiteral("Tfno1")), c.tfno);
        EXPECT_EQ(guardado->personalizados->empty() ? QString() : guardado->personalizados->front().second, c.alergias);
        // The name stored is the one its invoice carries.
        EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT Cliente FROM GralFact WHERE Numero = ?", {factura}), c.nombreFinal);
        const auto [saldo, detalle] = copiasSaldo(QStringLiteral("1"));
        EXPECT_EQ(saldo, detalle);
        // (its debt settled for the next case)
        ASSERT_TRUE(pagaDespues("Fact", factura, 2025, {{"Efectivo", 1210}}).ok);
    }
}

// A rename meets a sale of the customer at another till: its first document of a yearly file
// (a new year's), its first document of its current one, a sale of a yearly file that holds its
// documents already; the other till's save made as the rename's save begins, before its unit of
// work. The sale carries the new name, and the balance, its detail and the debtors' reading by
// the new name hold it.
TEST_F(CopiasCarrerasTest, RenombreContraUnaVentaDelCliente)
{
    struct Caso {
        const char* nombre;
        QDate dia;
        bool conDocumentos;   // the yearly file holds documents of the customer before
    };
    const Caso casos[] = {
        {"primera venta de un año nuevo", QDate(2026, 1, 2), false},
        {"primera venta del año", kCarrerasDia, false},
        {"venta de un año con sus documentos", kCarrerasDia, true},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString nuevo = QStringLiteral("García López %1").arg(++n);
        const QString antes = Clientes::Lee_Cliente(QStringLiteral("1"))->texto(QStringLiteral("Nombre"));
        a(kCarrerasDia, 10);
        if (c.conDocumentos) {
            auto d = documento("Fact", {{"R1", 1, 10, 21}});
            d.doc.Cliente = antes;
            ASSERT_TRUE(ventanaCobro(d, {{"Pendiente", 1210}}).ok);
        }
        Operacion renombre = copiasCambioCliente(QStringLiteral("1"), copiasPon("Nombre", nuevo));
        ASSERT_TRUE(renombre.lee());
        a(c.dia, 11);
        qint32 ticket = 0;
        Clientes::Paso_Grabacion() = [&] {
            Clientes::Paso_Grabacion() = {};
            testing_support::RespondeAno ano;
            ticket = caja({{"R1", 1, 12.10}}, {{"Pendiente", 1210}}, std::nullopt, antes);
        };
        const Salida s = renombre.guarda();
        Clientes::Paso_Grabacion() = {};
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        ASSERT_GT(ticket, 0);
        EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(c.dia.year()), "SELECT Cliente FROM GralTicket WHERE Numero = ?", {ticket}), nuevo);
        const auto [saldo, detalle] = copiasSaldo(QStringLiteral("1"));
        EXPECT_EQ(saldo, detalle);
        EXPECT_EQ(saldo, (c.conDocumentos ? 2420 : 1210) + (n > 1 ? 1210 : 0) + (n > 2 ? 1210 : 0));
    }
}

// Two customers of one name, each owing and paying its own: a desk invoice of code 2, a till
// ticket of code 3 (each chosen by its code), a payment on account by the name (the first's),
// one of them renamed, both paid in full (2 through a ticket its payment on account covers); each
// balance is its own documents' at every step, and both can then be deleted.
TEST_F(CopiasCarrerasTest, DosClientesDeUnMismoNombre)
{
    Clientes::Instala_Lector_Deuda();
    const QString ana = QStringLiteral("Ana Ruiz");
    const QString anaMar = QStringLiteral("Ana Ruiz Mar");
    copiasNuevoCliente(QStringLiteral("2"), ana);
    copiasNuevoCliente(QStringLiteral("3"), ana);
    qint32 factura = 0;
    qint32 ticket = 0;
    // A till sale left owed by the customer chosen by its code.
    const auto vendeEnCaja = [this](const QString& nombre, const QString& codigo, double precio, const std::map<QString, qint64>& pagos) {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        t.Cliente = nombre;
        t.CodCli = codigo;
        copias::Linea_Caja(t, copias::kArticulo, 1, precio);
        const Salida s = copias::Cobra_En_Caja(t, this->nombres(), textos(pagos));
        EXPECT_TRUE(s.ok) << s.error.toStdString();
        return ultimo("Ticket");
    };
    struct Paso {
        const char* nombre;
        std::function<void()> hace;
        qint64 saldo2;
        qint64 saldo3;
    };
    const Paso pasos[] = {
        {"la factura de 2", [&] {
             auto d = documento("Fact", {{"R1", 1, 10, 0}});
             d.doc.Cliente = ana;
             d.doc.CodCli = QStringLiteral("2");
             factura = ventanaCobro(d, {{"Pendiente", 1000}}).Numero;
         }, 1000, 0},
        {"el ticket de 3", [&] { ticket = vendeEnCaja(ana, QStringLiteral("3"), 5, {{"Pendiente", 500}}); }, 1000, 500},
        {"una entrega a cuenta por el nombre", [&] {
             EXPECT_EQ(Entregas::Graba_Entrega({}, {ana, QStringLiteral("15/05/2025"), QStringLiteral("Efectivo"), QStringLiteral("2,00")}),
                       std::nullopt);
         }, 800, 500},
        {"3 renombrado", [&] {
             Operacion op = copiasCambioCliente(QStringLiteral("3"), copiasPon("Nombre", anaMar));
             ASSERT_TRUE(op.lee());
             const Salida s = op.guarda();
             ASSERT_TRUE(s.ok) << s.error.toStdString();
         }, 800, 500},
        {"la factura pagada", [&] { ASSERT_TRUE(pagaDespues("Fact", factura, 2025, {{"Efectivo", 1000}}).ok); }, -200, 500},
        {"un ticket de 2 por lo entregado", [&] { vendeEnCaja(ana, QStringLiteral("2"), 2, {{"Pendiente", 200}}); }, 0, 500},
        {"el ticket pagado", [&] {
             Tactil::Ticket t = copias::Copia_Caja(ticket);
             t.Cobro.Limpia();
             t.Cobro.Pon(1, QStringLiteral("Efectivo"), 5.00);
             const auto r = Tactil::Graba_Ticket(t, QStringLiteral("Efectivo"), 0);
             ASSERT_TRUE(r.ok) << r.error.toStdString();
         }, 0, 0},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        ASSERT_NO_FATAL_FAILURE(p.hace());
        const auto [saldo2, detalle2] = copiasSaldo(QStringLiteral("2"));
        const auto [saldo3, detalle3] = copiasSaldo(QStringLiteral("3"));
        EXPECT_EQ(saldo2, p.saldo2);
        EXPECT_EQ(detalle2, p.saldo2);
        EXPECT_EQ(saldo3, p.saldo3);
        EXPECT_EQ(detalle3, p.saldo3);
    }
    for (const char* codigo : {"2", "3"}) {
        QString error;
        EXPECT_TRUE(Clientes::Borra_Cliente(QString::fromLatin1(codigo), &error)) << codigo << ": " << error.toStdString();
    }
    Clientes::Lector_Deuda() = {};
}

// A customer's stored balance and its detail (cents) once the detail was opened: the detail
// writes nothing a save did not leave.
std::pair<qint64, qint64> copiasSaldoTrasDetalle(const QString& codigo)
{
    const auto antes = copiasSaldo(codigo);
    const auto c = Clientes::Lee_Cliente(codigo);
    if (c)
        Clientes::Calcula_Saldo(c->texto(QStringLiteral("Nombre")), codigo);
    const auto despues = copiasSaldo(codigo);
    EXPECT_EQ(despues.first, antes.first) << "el detalle de " << codigo.toStdString() << " cambió su saldo";
    return despues;
}

// A till sale one of two customers of a name left owed, made into an invoice of the other: the
// debt goes with the invoice, from the customer of the sale's code to the invoice's.
TEST_F(CopiasCarrerasTest, VentaPasadaAOtroClienteDelMismoNombre)
{
    const QString ana = QStringLiteral("Ana Ruiz");
    copiasNuevoCliente(QStringLiteral("50"), ana);
    copiasNuevoCliente(QStringLiteral("51"), ana);
    Tactil::Ticket t;
    t.Filas_Visibles = 8;
    Tactil::Restaura(t);
    Tactil::Fija_Cliente(t, ana, QStringLiteral("51"));
    copias::Linea_Caja(t, copias::kArticulo, 1, 5);
    const Salida s = copias::Cobra_En_Caja(t, nombres(), textos({{"Pendiente", 500}}));
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    auto d = Universal::Documento_Pasado(*Basico::abreVentas(), escritorio_test::enEditor("Ticket", ultimo("Ticket"), t.Serie),
                                         {QStringLiteral("Factura"), QString(), true});
    d.doc.CodCli = QStringLiteral("50");
    const auto r = escritorio_test::graba(d);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    for (const auto& [codigo, esperado] : {std::pair {"50", 500}, std::pair {"51", 0}}) {
        const auto [saldo, detalle] = copiasSaldoTrasDetalle(QString::fromLatin1(codigo));
        EXPECT_EQ(saldo, esperado) << codigo;
        EXPECT_EQ(detalle, esperado) << codigo;
    }
}


// "Facturar a" of the cards, as "code:name|code beside" in code order.
QString copiasFacturarA()
{
    return copias::Lee_Uno(QStringLiteral("Ventas.mdb"),
                           "SELECT COALESCE(group_concat(t, ' / '), '') FROM (SELECT Codigo || ':' || FacturarA || '|' || "
                           "COALESCE(CodFacturarA, '') AS t FROM Clientes WHERE COALESCE(FacturarA, '') <> '' ORDER BY Codigo)");
}

// Two customers of one name billed to by others: the card's "Facturar a" keeps the code chosen in
// the search beside the name (a name typed, the first's); a delivery note takes both from its
// customer's card as the party window offers them; the grouping window lists each note under the
// customer its code names; a note made into an invoice is made out to that customer, which takes
// its debt; a rename of either carries its own cards and notes by code and none of the other's.
// Each balance is its own documents' at every step.
TEST_F(CopiasCarrerasTest, FacturarADeDosClientesDeUnNombre)
{
    const QString ana = QStringLiteral("Ana Ruiz");
    copiasNuevoCliente(QStringLiteral("50"), ana);
    copiasNuevoCliente(QStringLiteral("51"), ana);
    copiasNuevoCliente(QStringLiteral("52"), QStringLiteral("Bar Ruiz"));
    copiasNuevoCliente(QStringLiteral("53"), QStringLiteral("Bar Sol"));
    qint32 nota52 = 0;
    qint32 nota53 = 0;
    qint32 factura = 0;
    // A card billed to `nombre`, with the code the search chose beside ("" typed).
    const auto facturaA = [](const char* codigo, const QString& nombre, const char* elegido) {
        Operacion op = copiasCambioCliente(QString::fromLatin1(codigo), [&](Clientes::Cliente& c, auto&) {
            c.pon(QStringLiteral("FacturarA"), nombre);
            c.pon(QStringLiteral("CodFacturarA"), QString::fromLatin1(elegido));
        });
        ASSERT_TRUE(op.lee());
        const Salida s = op.guarda();
        ASSERT_TRUE(s.ok) << s.error.toStdString();
    };
    // A delivery note of the customer owed 12.10, billed as the party window offers it.
    const auto nota = [this](const char* codigo, const QString& nombre) {
        auto d = documento("Alb", {{"R1", 1, 10, 21}});
        d.doc.Cliente = nombre;
        d.doc.CodCli = QString::fromLatin1(codigo);
        const Clientes::Facturar f = Partes::FacturarA(nombre, QString::fromLatin1(codigo));
        d.doc.FacturarA = f.nombre;
        d.doc.CodFacturarA = f.codigo;
        return ventanaCobro(d, {{"Pendiente", 1210}}).Numero;
    };
    const auto renombra = [](const char* codigo, const QString& nombre) {
        Operacion op = copiasCambioCliente(QString::fromLatin1(codigo), copiasPon("Nombre", nombre));
        ASSERT_TRUE(op.lee());
        const Salida s = op.guarda();
        ASSERT_TRUE(s.ok) << s.error.toStdString();
    };
    // The notes the grouping window lists for the name and the code chosen.
    const auto lista = [&](const char* codigo) {
        QStringList l;
        for (const FactSer::Pendiente& p : FactSer::Acota(2025, QStringLiteral("Alb"), ana, QString::fromLatin1(codigo)).value_or(
                 std::vector<FactSer::Pendiente>()))
            l << (p.Numero == nota52 ? QStringLiteral("52") : p.Numero == nota53 ? QStringLiteral("53") : p.Texto());
        return l.join(u' ');
    };
    const auto notas = [&] {
        return copias::Lee_Uno(Basico::Nombre_Base_Ano(2025),
                               "SELECT group_concat(FacturarA || '|' || COALESCE(CodFacturarA, ''), ' / ') FROM "
                               "(SELECT * FROM GralAlb WHERE Numero IN (?, ?) ORDER BY Numero)",
                               {nota52, nota53});
    };
    struct Paso {
        const char* nombre;
        std::function<void()> hace;
        const char* fichas;                  // copiasFacturarA()
        std::map<QString, qint64> saldos;    // by code, in cents
        std::function<void()> mira;          // more to check, when given
    };
    const Paso pasos[] = {
        {"52 facturado a 51 elegido, 53 al nombre tecleado",
         [&] {
             facturaA("52", ana, "51");
             facturaA("53", ana, "");
         },
         "52:Ana Ruiz|51 / 53:Ana Ruiz|50", {{"50", 0}, {"51", 0}, {"52", 0}, {"53", 0}}, {}},
        {"un albarán de cada uno",
         [&] {
             nota52 = nota("52", QStringLiteral("Bar Ruiz"));
             nota53 = nota("53", QStringLiteral("Bar Sol"));
         },
         "52:Ana Ruiz|51 / 53:Ana Ruiz|50", {{"50", 0}, {"51", 0}, {"52", 1210}, {"53", 1210}},
         [&] {
             EXPECT_EQ(notas(), "Ana Ruiz|51 / Ana Ruiz|50");
             EXPECT_EQ(lista("51"), "52");
             EXPECT_EQ(lista("50"), "53");
             EXPECT_EQ(lista(""), "53");
         }},
        {"el de 52 pasado a factura",
         [&] { factura = pasa("Alb", nota52, 2025, "Factura").Numero; },
         "52:Ana Ruiz|51 / 53:Ana Ruiz|50", {{"50", 0}, {"51", 1210}, {"52", 0}, {"53", 1210}},
         [&] {
             EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT Cliente || '|' || CodCli FROM GralFact WHERE Numero = ?",
                                       {factura}),
                       "Ana Ruiz|51");
             EXPECT_EQ(lista("51"), "");
             EXPECT_EQ(lista("50"), "53");
         }},
        {"51 renombrado", [&] { renombra("51", QStringLiteral("Ana Ruiz Mar")); },
         "52:Ana Ruiz Mar|51 / 53:Ana Ruiz|50", {{"50", 0}, {"51", 1210}, {"52", 0}, {"53", 1210}},
         [&] { EXPECT_EQ(notas(), "Ana Ruiz Mar|51 / Ana Ruiz|50"); }},
        {"50 renombrado", [&] { renombra("50", QStringLiteral("Ana Ruiz Sol")); },
         "52:Ana Ruiz Mar|51 / 53:Ana Ruiz Sol|50", {{"50", 0}, {"51", 1210}, {"52", 0}, {"53", 1210}},
         [&] { EXPECT_EQ(notas(), "Ana Ruiz Mar|51 / Ana Ruiz Sol|50"); }},
        {"el de 53 pasado a factura", [&] { pasa("Alb", nota53, 2025, "Factura"); },
         "52:Ana Ruiz Mar|51 / 53:Ana Ruiz Sol|50", {{"50", 1210}, {"51", 1210}, {"52", 0}, {"53", 0}}, {}},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        ASSERT_NO_FATAL_FAILURE(p.hace());
        EXPECT_EQ(copiasFacturarA(), QString::fromUtf8(p.fichas));
        for (const auto& [codigo, esperado] : p.saldos) {
            const auto [saldo, detalle] = copiasSaldoTrasDetalle(codigo);
            EXPECT_EQ(saldo, esperado) << codigo.toStdString();
            EXPECT_EQ(detalle, esperado) << codigo.toStdString();
        }
        if (p.mira)
            p.mira();
    }
}

// A till sale of the second of two customers of one name left owed, passed into a quote, the quote
// made into an invoice or a ticket of either: the debt goes with the sale's code to the document's
// customer, and back to the sale's when that document is deleted.
TEST_F(CopiasCarrerasTest, DeudaDeUnPresupuestoPorCodigo)
{
    struct Caso {
        const char* destino;
        bool otro;   // the document made from the quote is the first customer's, not the sale's
    };
    const Caso casos[] = {{"Factura", false}, {"Factura", true}, {"Ticket", false}, {"Ticket", true}};
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.destino) + (c.otro ? " del otro" : " del mismo"));
        // Two customers of a name of their own for each row.
        const QString nombre = QStringLiteral("Ana Ruiz %1").arg(++n);
        const QString primero = QString::number(60 + 2 * n);
        const QString segundo = QString::number(61 + 2 * n);
        copiasNuevoCliente(primero, nombre);
        copiasNuevoCliente(segundo, nombre);
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        Tactil::Fija_Cliente(t, nombre, segundo);
        copias::Linea_Caja(t, copias::kArticulo, 1, 5);
        const Salida s = copias::Cobra_En_Caja(t, nombres(), textos({{"Pendiente", 500}}));
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        const Universal::Resultado_Paso presupuesto = pasa("Ticket", ultimo("Ticket"), 2025, "Presupuesto");
        ASSERT_TRUE(presupuesto.ok);
        auto d = Universal::Documento_Pasado(*Basico::abreVentas(), escritorio_test::enEditor("Pres", presupuesto.Numero, QString()),
                                             {QString::fromLatin1(c.destino), QString(), true});
        d.doc.CodCli = c.otro ? primero : segundo;
        const auto r = escritorio_test::graba(d);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const auto saldos = [&](qint64 delPrimero, qint64 delSegundo, const char* cuando) {
            for (const auto& [codigo, esperado] : {std::pair {primero, delPrimero}, std::pair {segundo, delSegundo}}) {
                const auto [saldo, detalle] = copiasSaldoTrasDetalle(codigo);
                EXPECT_EQ(saldo, esperado) << cuando << codigo.toStdString();
                EXPECT_EQ(detalle, esperado) << cuando << codigo.toStdString();
            }
        };
        saldos(c.otro ? 500 : 0, c.otro ? 0 : 500, "");
        const QString tipo = QLatin1String(c.destino) == QLatin1String("Factura") ? QStringLiteral("Fact") : QStringLiteral("Ticket");
        const auto borrado = Universal::Borra_Documento(tipo, ultimo(tipo.toLatin1().constData()), QString(), 2025, -1);
        ASSERT_TRUE(borrado.ok) << borrado.error.toStdString();
        saldos(0, 500, "tras borrarlo, ");
    }
}

// What names a customer in the yearly file: its payments on account, vouchers and tickets, as
// "name|code" in row order.
QString copiasNombrados(const char* tabla, const char* columna, int ano = 2025)
{
    return copias::Lee_Uno(Basico::Nombre_Base_Ano(ano), QStringLiteral("SELECT COALESCE(group_concat(%2 || '|' || COALESCE(CodCli, ''), ' / '), '') "
                                                                         "FROM (SELECT * FROM %1 ORDER BY rowid)")
                                                             .arg(QLatin1String(tabla), QLatin1String(columna)));
}

// Two customers of one name paying on account, each by its code as the window lists it: a payment
// of the second never lowers the first; renamed apart, each keeps its payments, voucher and
// "Facturar a"; renamed into another customer's name and apart again, its payment stays its own.
// Each balance is its own documents' and payments' at every step, and opening the detail writes
// nothing new.
TEST_F(CopiasCarrerasTest, EntregasDeDosClientesDeUnNombre)
{
    const QString ana = QStringLiteral("Ana Ruiz");
    const QString anaSol = QStringLiteral("Ana Ruiz Sol");
    const QString luis = QStringLiteral("Luis Mar");
    const QString luisB = QStringLiteral("Luis Mar B");
    copiasNuevoCliente(QStringLiteral("50"), ana);
    copiasNuevoCliente(QStringLiteral("51"), ana);
    {
        // A card billed to "Ana Ruiz" (the first of the name).
        copiasNuevoCliente(QStringLiteral("52"), QStringLiteral("Bar Ruiz"));
        Operacion op = copiasCambioCliente(QStringLiteral("52"), copiasPon("FacturarA", ana));
        ASSERT_TRUE(op.lee());
        ASSERT_TRUE(op.guarda().ok);
    }
    copiasNuevoCliente(QStringLiteral("53"), luisB);
    copiasNuevoCliente(QStringLiteral("54"), luis);
    // A payment on account through the window's list: the customer of that code.
    const auto entrega = [](const QString& codigo, const char* importe) {
        const auto lista = Entregas::Clientes_Entrega();
        const auto it = std::find_if(lista.begin(), lista.end(), [&](const auto& c) { return c.codigo == codigo; });
        ASSERT_NE(it, lista.end());
        const auto fallo = Entregas::Graba_Entrega(
            {}, {it->nombre, QStringLiteral("15/05/2025"), QStringLiteral("Efectivo"), QString::fromLatin1(importe), it->codigo});
        EXPECT_EQ(fallo, std::nullopt) << fallo.value_or(QString()).toStdString();
    };
    const auto renombra = [](const char* codigo, const QString& nombre) {
        Operacion op = copiasCambioCliente(QString::fromLatin1(codigo), copiasPon("Nombre", nombre));
        ASSERT_TRUE(op.lee());
        const Salida s = op.guarda();
        ASSERT_TRUE(s.ok) << s.error.toStdString();
    };
    struct Paso {
        const char* nombre;
        std::function<void()> hace;
        std::map<QString, qint64> saldos;   // by code, in cents
    };
    const Paso pasos[] = {
        {"la factura de 50, el ticket de 51 y la de Luis Mar",
         [&] {
             for (const auto& [codigo, nombre, importe] : {std::tuple {"50", ana, 10.0}, std::tuple {"54", luis, 10.0}}) {
                 auto d = documento("Fact", {{"R1", 1, importe, 21}});
                 d.doc.Cliente = nombre;
                 d.doc.CodCli = QString::fromLatin1(codigo);
                 ASSERT_TRUE(ventanaCobro(d, {{"Pendiente", 1210}}).ok);
             }
             Tactil::Ticket t;
             t.Filas_Visibles = 8;
             Tactil::Restaura(t);
             t.Cliente = ana;
             t.CodCli = QStringLiteral("51");
             copias::Linea_Caja(t, copias::kArticulo, 1, 5);
             const Salida s = copias::Cobra_En_Caja(t, nombres(), textos({{"Pendiente", 500}}));
             ASSERT_TRUE(s.ok) << s.error.toStdString();
         },
         {{"50", 1210}, {"51", 500}, {"53", 0}, {"54", 1210}}},
        {"la lista los distingue por su código",
         [] {
             QStringList textos;
             for (const auto& c : Entregas::Clientes_Entrega())
                 if (c.nombre.startsWith(QLatin1String("Ana Ruiz")) || c.nombre == QLatin1String("Luis Mar"))
                     textos << c.texto;
             EXPECT_EQ(textos, (QStringList {"Ana Ruiz (50)", "Ana Ruiz (51)", "Luis Mar"}));
         },
         {{"50", 1210}, {"51", 500}, {"53", 0}, {"54", 1210}}},
        {"5,00 a cuenta de 51", [&] { entrega(QStringLiteral("51"), "5,00"); }, {{"50", 1210}, {"51", 0}, {"53", 0}, {"54", 1210}}},
        {"un vale de 3,00 para 50",
         [] {
             Vales::Vale_Nuevo v;
             v.Fecha = platform::Clock::today();
             v.Cliente = QStringLiteral("Ana Ruiz");
             v.CodCli = QStringLiteral("50");
             v.Importe = 3;
             const Vales::Resultado r = Vales::Graba_Vale(2025, -1, v);
             ASSERT_TRUE(r.ok) << r.error.toStdString();
         },
         {{"50", 1210}, {"51", 0}, {"53", 0}, {"54", 1210}}},
        {"50 renombrado", [&] { renombra("50", anaSol); }, {{"50", 1210}, {"51", 0}, {"53", 0}, {"54", 1210}}},
        {"4,00 a cuenta de Luis Mar B", [&] { entrega(QStringLiteral("53"), "4,00"); }, {{"50", 1210}, {"51", 0}, {"53", -400}, {"54", 1210}}},
        {"Luis Mar B renombrado Luis Mar", [&] { renombra("53", luis); }, {{"50", 1210}, {"51", 0}, {"53", -400}, {"54", 1210}}},
        {"y de nuevo aparte", [&] { renombra("53", luisB); }, {{"50", 1210}, {"51", 0}, {"53", -400}, {"54", 1210}}},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        ASSERT_NO_FATAL_FAILURE(p.hace());
        for (const auto& [codigo, esperado] : p.saldos) {
            const auto [saldo, detalle] = copiasSaldoTrasDetalle(codigo);
            EXPECT_EQ(saldo, esperado) << codigo.toStdString();
            EXPECT_EQ(detalle, esperado) << codigo.toStdString();
        }
    }
    // Each row kept its customer: the payments by code, the voucher and "Facturar a" renamed with 50.
    EXPECT_EQ(copiasNombrados("Entregas_Saldo", "Nombre"), "Ana Ruiz|51 / Luis Mar B|53");
    EXPECT_EQ(copiasNombrados("Vales", "Cliente"), "Ana Ruiz Sol|50");
    EXPECT_EQ(Clientes::Lee_Cliente(QStringLiteral("52"))->texto(QStringLiteral("FacturarA")), anaSol);
    // The record of money taken names each sale's and payment's customer as its own row does.
    EXPECT_EQ(copias::Lee_Uno(QStringLiteral("Ventas.mdb"),
                              "SELECT group_concat(t, ' / ') FROM (SELECT DISTINCT Tipo || '|' || Cliente AS t FROM Cobros "
                              "WHERE Cliente LIKE 'Ana Ruiz%' ORDER BY t)"),
              "Entrega|Ana Ruiz / Fact|Ana Ruiz Sol / Ticket|Ana Ruiz");
}

// A payment on account, a till sale, a till return's voucher and a desk invoice whose customer was
// chosen (by its code) before another till renamed or deleted it, also when its old name went to
// another customer meanwhile (or, deleted, another customer took its name), and a payment for a
// name no customer has: the renamed customer's is
// stored under its name now, with its code, and moves its balance (the other customer's stays
// nothing); the others are refused naming why, and nothing is stored or booked.
TEST_F(CopiasCarrerasTest, EntregaYVentaDeUnClienteCambiadoEntretanto)
{
    struct Caso {
        const char* nombre;
        const char* que;        // "entrega", "venta" (paid), "ventaPendiente", "vale" (a return's) at the till,
                                // "factura" owed and "facturaCobrada" at the desk, "valeVentana" in the
                                // vouchers window
        const char* otro;       // at the other till meanwhile: "renombra", "ocupa" (renamed, and its old name
                                // given to another customer), "borra", "sustituye" (deleted, and another
                                // customer made with its name), "recodifica" (a new code, and a new
                                // customer typed with its old one: refused), "cambiaCodigo" (a new code
                                // alone), "libera" (deleted, and a new customer typed with its code:
                                // refused), "liberaVacio" (so, with no rows at all), "renombraRepetido" (renamed, an older customer bearing its
                                // name), "renombraRehecho" (so, and one of its code and name deleted first:
                                // made anew with them, refused; "renombraRehechoEscritorio" by the desk's
                                // new customer);
                                // "" none (a name no customer has)
        QString mensaje;        // the refusal; "" saved
        qint64 saldo;           // the customer's balance after, in cents
        // The refusal naming the change: %1 the name chosen, %2 its code, %3 the new customer's
        // name, %4 the chosen customer's new code.
        QString cambio = {};
    };
    const QString kValeEliminado =
        QStringLiteral("El cliente «%1» se ha eliminado desde que lo eligió: no se ha guardado el vale. Elija otro cliente.");
    const char* const recodificado = "Desde que eligió a «%1», su código ha cambiado de %2 a %4: no se ha guardado ";
    const auto cambio = [](const char* inicio, const char* que) {
        return QString::fromUtf8(inicio) + QString::fromUtf8(que) + QStringLiteral(". Vuelva a elegir el cliente.");
    };
    const Caso casos[] = {
        {"entrega, renombrado", "entrega", "renombra", QString(), 1210 - 500},
        {"entrega, borrado", "entrega", "borra", Entregas::kMsgClienteEliminado.arg(QStringLiteral("Cliente E2")), 0},
        {"entrega a un nombre sin cliente", "entrega", "", Entregas::kMsgClienteDesconocido.arg(QStringLiteral("Nadie Conocido")), 0},
        {"venta cobrada, renombrado", "venta", "renombra", QString(), 1210},
        {"venta pendiente, renombrado", "ventaPendiente", "renombra", QString(), 1210 + 500},
        {"factura pendiente del escritorio, renombrado", "factura", "renombra", QString(), 1210 + 1210},
        {"venta pendiente, su nombre a otro cliente", "ventaPendiente", "ocupa", QString(), 1210 + 500},
        {"factura pendiente del escritorio, su nombre a otro cliente", "factura", "ocupa", QString(), 1210 + 1210},
        {"entrega, su nombre a otro cliente", "entrega", "ocupa", QString(), 1210 - 500},
        {"vale de una devolución, su nombre a otro cliente", "vale", "ocupa", QString(), 1210},
        {"venta pendiente, borrado", "ventaPendiente", "borra", Tactil::kMsgClienteEliminado.arg(QStringLiteral("Cliente E11")), 0},
        {"venta cobrada, borrado", "venta", "borra", Tactil::kMsgClienteEliminado.arg(QStringLiteral("Cliente E12")), 0},
        {"venta pendiente, borrado y su nombre a otro cliente", "ventaPendiente", "sustituye",
         Tactil::kMsgClienteEliminado.arg(QStringLiteral("Cliente E13")), 0},
        {"factura pendiente del escritorio, borrado y su nombre a otro cliente", "factura", "sustituye",
         Universal::kMsgDocClienteEliminado.arg(QStringLiteral("Cliente E14")), 0},
        {"vale de la ventana de vales, renombrado", "valeVentana", "renombra", QString(), 1210},
        {"entrega, su código a otro cliente", "entrega", "recodifica", QString(), 1210, cambio(recodificado, "la entrega")},
        {"venta pendiente, su código a otro cliente", "ventaPendiente", "recodifica", QString(), 1210, cambio(recodificado, "el ticket")},
        {"venta cobrada, su código a otro cliente", "venta", "recodifica", QString(), 1210, cambio(recodificado, "el ticket")},
        {"factura pendiente del escritorio, su código a otro cliente", "factura", "recodifica", QString(), 1210,
         cambio(recodificado, "el documento")},
        {"factura cobrada del escritorio, su código a otro cliente", "facturaCobrada", "recodifica", QString(), 1210,
         cambio(recodificado, "el documento")},
        {"vale de la ventana de vales, su código a otro cliente", "valeVentana", "recodifica", QString(), 1210,
         cambio(recodificado, "el vale")},
        {"entrega, borrado y su código a otro cliente", "entrega", "libera", Entregas::kMsgClienteEliminado.arg(QStringLiteral("Cliente E22")), 0},
        {"venta pendiente, borrado y su código a otro cliente", "ventaPendiente", "libera",
         Tactil::kMsgClienteEliminado.arg(QStringLiteral("Cliente E23")), 0},
        {"factura pendiente del escritorio, borrado y su código a otro cliente", "factura", "libera",
         Universal::kMsgDocClienteEliminado.arg(QStringLiteral("Cliente E24")), 0},
        {"vale de la ventana de vales, borrado y su código a otro cliente", "valeVentana", "libera",
         kValeEliminado.arg(QStringLiteral("Cliente E25")), 0},
        {"entrega, otro código", "entrega", "cambiaCodigo", QString(), 1210, cambio(recodificado, "la entrega")},
        {"venta cobrada, otro código", "venta", "cambiaCodigo", QString(), 1210, cambio(recodificado, "el ticket")},
        {"factura cobrada del escritorio, otro código", "facturaCobrada", "cambiaCodigo", QString(), 1210,
         cambio(recodificado, "el documento")},
        {"vale de la ventana de vales, otro código", "valeVentana", "cambiaCodigo", QString(), 1210,
         cambio(recodificado, "el vale")},
        {"entrega, sin filas, borrado y su código a otro cliente", "entrega", "liberaVacio",
         Entregas::kMsgClienteEliminado.arg(QStringLiteral("Cliente E30")), 0},
        {"venta cobrada, sin filas, borrado y su código a otro cliente", "venta", "liberaVacio",
         Tactil::kMsgClienteEliminado.arg(QStringLiteral("Cliente E31")), 0},
        {"venta pendiente, sin filas, borrado y su código a otro cliente", "ventaPendiente", "liberaVacio",
         Tactil::kMsgClienteEliminado.arg(QStringLiteral("Cliente E32")), 0},
        {"factura pendiente del escritorio, sin filas, borrado y su código a otro cliente", "factura", "liberaVacio",
         Universal::kMsgDocClienteEliminado.arg(QStringLiteral("Cliente E33")), 0},
        {"vale de la ventana de vales, sin filas, borrado y su código a otro cliente", "valeVentana", "liberaVacio",
         kValeEliminado.arg(QStringLiteral("Cliente E34")), 0},
        {"entrega, renombrado, otro cliente más antiguo de su nombre", "entrega", "renombraRepetido", QString(), 1210 - 500},
        {"venta cobrada, renombrado, otro cliente más antiguo de su nombre", "venta", "renombraRepetido", QString(), 1210},
        {"venta pendiente, renombrado, otro cliente más antiguo de su nombre", "ventaPendiente", "renombraRepetido", QString(),
         1210 + 500},
        {"factura pendiente del escritorio, renombrado, otro cliente más antiguo de su nombre", "factura", "renombraRepetido",
         QString(), 1210 + 1210},
        {"vale de la ventana de vales, renombrado, otro cliente más antiguo de su nombre", "valeVentana", "renombraRepetido",
         QString(), 1210},
        {"venta pendiente, rehacer con su nombre y código a uno borrado se rechaza", "ventaPendiente", "renombraRehecho",
         QString(), 1210 + 500},
        {"entrega, rehacer desde el escritorio con su nombre y código a uno borrado se rechaza", "entrega",
         "renombraRehechoEscritorio", QString(), 1210 - 500},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++n;
        const QString codigo = QStringLiteral("6%1").arg(n);
        const QString nombre = QStringLiteral("Cliente E%1").arg(n);
        const QString nuevo = nombre + QStringLiteral(" SL");
        const bool otro = *c.otro != 0;
        // (the code of a customer of its name made before it, or of one made meanwhile)
        const QString otroCodigo = QStringLiteral("8%1").arg(n);
        const bool repetido = QByteArray(c.otro).startsWith("renombraRe");
        if (repetido)
            copiasNuevoCliente(otroCodigo, nombre);
        if (otro)
            copiasNuevoCliente(codigo, nombre);
        if (QByteArray(c.otro).startsWith("renombraRehecho")) {
            ASSERT_TRUE(Clientes::Borra_Cliente(codigo));
            // (its code is never given again, to its name neither)
            const QString rechazo = Clientes::kMsgCodigoDejado.arg(codigo, nombre);
            if (qstrcmp(c.otro, "renombraRehecho") == 0) {
                Clientes::Cliente rehecho;
                rehecho.pon(QStringLiteral("Codigo"), codigo);
                rehecho.pon(QStringLiteral("Nombre"), nombre);
                const auto fallo = Clientes::Graba_Cliente(rehecho, QString());
                EXPECT_EQ(fallo ? fallo->mensaje : QString(), rechazo);
            } else {
                QString error;
                EXPECT_EQ(DatosClis::Alta_Cliente({codigo, nombre, {}, {}, {}, {}, {}, {}}, false, &error), std::nullopt);
                EXPECT_EQ(error, rechazo);
            }
            EXPECT_FALSE(Clientes::Lee_Cliente(codigo));
            continue;
        }
        const bool renombra = qstrcmp(c.otro, "renombra") == 0 || qstrcmp(c.otro, "ocupa") == 0 || repetido;
        const bool recodifica = qstrcmp(c.otro, "recodifica") == 0 || qstrcmp(c.otro, "cambiaCodigo") == 0;
        const bool libera = qstrcmp(c.otro, "libera") == 0;
        const bool liberaVacio = qstrcmp(c.otro, "liberaVacio") == 0;
        // (one renamed or given a new code owes an invoice; one deleted had one paid, or none)
        if (renombra || recodifica || libera) {
            auto d = documento("Fact", {{"R1", 1, 10, 21}});
            d.doc.Cliente = nombre;
            d.doc.CodCli = codigo;
            ASSERT_TRUE(ventanaCobro(d, {{libera ? "Efectivo" : "Pendiente", 1210}}).ok);
        }
        const QString elegido = otro ? nombre : QStringLiteral("Nadie Conocido");
        const QString codigoElegido = otro ? codigo : QString();
        // The other till, after this one chose the customer.
        if (renombra) {
            Operacion op = copiasCambioCliente(codigo, copiasPon("Nombre", nuevo));
            ASSERT_TRUE(op.lee());
            ASSERT_TRUE(op.guarda().ok);
            if (qstrcmp(c.otro, "ocupa") == 0)
                copiasNuevoCliente(otroCodigo, nombre);
        } else if (qstrcmp(c.otro, "borra") == 0 || qstrcmp(c.otro, "sustituye") == 0 || libera || liberaVacio) {
            ASSERT_TRUE(Clientes::Borra_Cliente(codigo));
            if (qstrcmp(c.otro, "sustituye") == 0)
                copiasNuevoCliente(otroCodigo, nombre);
        } else if (recodifica) {
            Operacion op = copiasCambioCliente(codigo, copiasPon("Codigo", otroCodigo));
            ASSERT_TRUE(op.lee());
            ASSERT_TRUE(op.guarda().ok);
        }
        // A new customer typed with the code meanwhile: refused naming whom it was.
        const QString recien = QStringLiteral("Pedro Gil %1").arg(n);
        if (qstrcmp(c.otro, "recodifica") == 0 || libera || liberaVacio) {
            Clientes::Cliente c;
            c.pon(QStringLiteral("Codigo"), codigo);
            c.pon(QStringLiteral("Nombre"), recien);
            const auto fallo = Clientes::Graba_Cliente(c, QString());
            EXPECT_EQ(fallo ? fallo->mensaje : QString(), Clientes::kMsgCodigoDejado.arg(codigo, nombre));
        }
        const QString mensaje =
            c.cambio.isEmpty() ? c.mensaje
                               : QString(c.cambio)
                                     .replace(QStringLiteral("%1"), nombre)
                                     .replace(QStringLiteral("%2"), codigo)
                                     .replace(QStringLiteral("%3"), recien)
                                     .replace(QStringLiteral("%4"), otroCodigo);
        const auto cuenta = [](const char* tabla) {
            return copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla)));
        };
        const char* const tablas[] = {"Entregas_Saldo", "Movimientos", "GralTicket", "Vales", "GralFact"};
        std::vector<QString> cuentas0;
        for (const char* t : tablas)
            cuentas0.push_back(cuenta(t));
        Salida s;
        if (qstrcmp(c.que, "factura") == 0 || qstrcmp(c.que, "facturaCobrada") == 0) {
            auto d = documento("Fact", {{"R1", 1, 10, 21}});
            d.doc.Cliente = elegido;
            d.doc.CodCli = codigoElegido;
            const auto r = ventanaCobro(d, {{qstrcmp(c.que, "factura") == 0 ? "Pendiente" : "Efectivo", 1210}}, std::nullopt,
                                        mensaje.isEmpty());
            s = {r.ok, r.error};
        } else if (qstrcmp(c.que, "valeVentana") == 0) {
            // (the window's customer as its list gave it, before the other till's change)
            Vales::Vale_Nuevo v = Vales::Desde_Cajas({QString(), QStringLiteral("15/05/2025"), elegido, QStringLiteral("5,00"), QString()},
                                                     std::nullopt);
            v = Vales::Vale_Del_Cliente(v, elegido, elegido, codigoElegido);
            const Vales::Resultado r = Vales::Graba_Vale(2025, -1, v);
            s = {r.ok, r.error};
        } else if (qstrcmp(c.que, "entrega") == 0) {
            const auto fallo = Entregas::Graba_Entrega(
                {}, {elegido, QStringLiteral("15/05/2025"), QStringLiteral("Efectivo"), QStringLiteral("5,00"), codigoElegido});
            s = {!fallo, fallo.value_or(QString())};
        } else {
            // (as the till's list gave it before the other till's change)
            Tactil::Ticket t;
            t.Filas_Visibles = 8;
            Tactil::Restaura(t);
            t.Cliente = elegido;
            t.CodCli = codigoElegido;
            const bool vale = qstrcmp(c.que, "vale") == 0;
            copias::Linea_Caja(t, copias::kArticulo, vale ? -1 : 1, 5);
            if (vale) {
                Vales::Vale_Nuevo v;
                v.Fecha = platform::Clock::today();
                v.Cliente = elegido;
                v.Importe = 5;
                t.Cobro.Limpia();
                t.Cobro.Vale_Emitido = v;
                const Tactil::Resultado r = Tactil::Graba_Ticket(t, QString(), 0);
                s = {r.ok, r.error};
            } else {
                s = copias::Cobra_En_Caja(t, nombres(), textos({{qstrcmp(c.que, "venta") == 0 ? "Efectivo" : "Pendiente", 500}}));
            }
        }
        EXPECT_EQ(s.ok, mensaje.isEmpty());
        EXPECT_EQ(s.error, mensaje);
        if (mensaje.isEmpty()) {
            const char* tabla = qstrcmp(c.que, "entrega") == 0                                     ? "Entregas_Saldo"
                                : qstrcmp(c.que, "factura") == 0                                   ? "GralFact"
                                : qstrcmp(c.que, "vale") == 0 || qstrcmp(c.que, "valeVentana") == 0 ? "Vales"
                                                                                                    : "GralTicket";
            EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2025),
                                      QStringLiteral("SELECT %1 || '|' || CodCli FROM %2 ORDER BY rowid DESC LIMIT 1")
                                          .arg(QLatin1String(qstrcmp(c.que, "entrega") == 0 ? "Nombre" : "Cliente"), QLatin1String(tabla))),
                      nuevo + u'|' + codigo);
        } else {
            for (std::size_t i = 0; i < std::size(tablas); ++i)
                EXPECT_EQ(cuenta(tablas[i]), cuentas0[i]) << tablas[i];
        }
        if (renombra || recodifica) {
            const auto [saldo, detalle] = copiasSaldoTrasDetalle(recodifica ? otroCodigo : codigo);
            EXPECT_EQ(saldo, c.saldo);
            EXPECT_EQ(detalle, c.saldo);
        }
        // The customer who took the old name or code meanwhile, or bore the name before, owes nothing of it.
        if (qstrcmp(c.otro, "ocupa") == 0 || qstrcmp(c.otro, "sustituye") == 0 || repetido) {
            const auto [saldo, detalle] = copiasSaldoTrasDetalle(otroCodigo);
            EXPECT_EQ(saldo, 0);
            EXPECT_EQ(detalle, 0);
        }
        if (qstrcmp(c.otro, "recodifica") == 0 || libera || liberaVacio)
            EXPECT_FALSE(Clientes::Lee_Cliente(codigo));
    }
}

// Seeded rounds of two tills: customer 1 renamed at one while payments on account and till sales
// at the other chose it by its code, and two customers of one name (71 renamed into the name of 72
// and apart, by turns) paying on account and buying owed at the till by code. Each other save
// reads before the renames do and saves at a chosen point: before them, as the rename's save begins (before its unit of work), or
// after. Whatever the point, every save is stored, each payment and sale under the name its
// customer bears now, none under a name no customer has, and each balance is its own sales and
// payments, what its detail reads, which writes nothing new. A longer run:
//   VENDARO_CODIGO_RONDAS=200 build/bin/test_cash --gtest_filter='CopiasCarreras*ClientesPorCodigoEnDosPuestos'
TEST_F(CopiasCarrerasTest, ClientesPorCodigoEnDosPuestos)
{
    a(kCarrerasDia, 10);
    copiasNuevoCliente(QStringLiteral("71"), QStringLiteral("Ana Ruiz Sol"));
    copiasNuevoCliente(QStringLiteral("72"), kAnaRuiz);
    const int rondas = qEnvironmentVariableIsSet("VENDARO_CODIGO_RONDAS") ? qEnvironmentVariableIntValue("VENDARO_CODIGO_RONDAS") : 6;
    const unsigned semilla = qEnvironmentVariableIsSet("VENDARO_CODIGO_RONDAS") ? std::random_device {}() : 5u;
    std::mt19937 azar(semilla);
    std::map<QString, qint64> debido {{QStringLiteral("1"), 0}, {QStringLiteral("71"), 0}, {QStringLiteral("72"), 0}};
    const char* const otros[] = {"entrega1", "venta1", "entrega71", "entrega72", "venta71", "venta72"};
    const char* const momentos[] = {"antes", "dentro", "despues"};
    for (int n = 0; n < rondas; ++n) {
        std::vector<std::pair<QString, QString>> hechos;   // (operation, moment)
        const int cuantos = 2 + int(azar() % 2);
        for (int i = 0; i < cuantos; ++i)
            hechos.emplace_back(QString::fromLatin1(otros[azar() % std::size(otros)]), QString::fromLatin1(momentos[azar() % 3]));
        QStringList lista;
        for (const auto& [op, momento] : hechos)
            lista << op + u'/' + momento;
        SCOPED_TRACE(QStringLiteral("semilla %1 ronda %2: %3").arg(semilla).arg(n).arg(lista.join(u' ')).toStdString());
        std::vector<Operacion> ops;
        for (const auto& [op, momento] : hechos) {
            ops.push_back(copiasOperacionCodigo(op, n, nombres()));
            ASSERT_TRUE(ops.back().lee());
        }
        const auto guarda = [&](const QString& momento) {
            for (std::size_t i = 0; i < hechos.size(); ++i) {
                if (hechos[i].second != momento)
                    continue;
                const Salida s = ops[i].guarda();
                EXPECT_TRUE(s.ok) << hechos[i].first.toStdString() << ": " << s.error.toStdString();
                const QString& m = hechos[i].first;
                if (s.ok && m.startsWith(QLatin1String("entrega")))
                    debido[m.mid(7)] -= copiasEntregaDe(m.mid(7));
                else if (s.ok)
                    debido[m.mid(5)] += kVentaCodigo;
            }
        };
        guarda(QStringLiteral("antes"));
        Operacion renombra1 = copiasOperacionCodigo(QStringLiteral("renombra1"), n, nombres());
        Operacion renombra71 = copiasOperacionCodigo(QStringLiteral("renombra71"), n, nombres());
        ASSERT_TRUE(renombra1.lee());
        ASSERT_TRUE(renombra71.lee());
        Clientes::Paso_Grabacion() = [&] {
            Clientes::Paso_Grabacion() = {};
            guarda(QStringLiteral("dentro"));
        };
        for (Operacion* r : {&renombra1, &renombra71}) {
            const Salida s = r->guarda();
            EXPECT_TRUE(s.ok) << s.error.toStdString();
        }
        Clientes::Paso_Grabacion() = {};
        guarda(QStringLiteral("despues"));
        for (const auto& [codigo, esperado] : debido) {
            EXPECT_EQ(Clientes::Lee_Cliente(codigo)->texto(QStringLiteral("Nombre")),
                      codigo == QLatin1String("72") ? kAnaRuiz : copiasNombreRonda(codigo, n));
            const auto [saldo, detalle] = copiasSaldoTrasDetalle(codigo);
            EXPECT_EQ(saldo, esperado) << codigo.toStdString();
            EXPECT_EQ(detalle, esperado) << codigo.toStdString();
        }
        // Every payment and sale under the name its customer bears now.
        auto db = platform::Database::open(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(2025)));
        ASSERT_TRUE(db && db->attach(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")), QStringLiteral("v")));
        for (const auto& [tabla, columna] : {std::pair {"Entregas_Saldo", "Nombre"}, std::pair {"GralTicket", "Cliente"}})
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 r WHERE NOT EXISTS (SELECT 1 FROM v.Clientes c "
                                                "WHERE c.Codigo = r.CodCli AND c.Nombre = r.%2)")
                                     .arg(QLatin1String(tabla), QLatin1String(columna)))
                          .toInt(),
                      0)
                << tabla;
        if (::testing::Test::HasFailure()) {
            std::cerr << "VENDARO_CODIGO_RONDAS=" << (n + 1) << " semilla " << semilla << "\n";
            return;
        }
    }
}

// The file change counter of a data file (bytes 24-27 of its header): it moves with every write
// that reaches the file.
quint32 copiasContadorCambios(const QString& fichero)
{
    QFile f(Basico::Ruta_Fichero(fichero));
    if (!f.open(QIODevice::ReadOnly) || !f.seek(24))
        return 0;
    const QByteArray b = f.read(4);
    return b.size() == 4 ? (quint32(quint8(b[0])) << 24 | quint32(quint8(b[1])) << 16 | quint32(quint8(b[2])) << 8 | quint8(b[3])) : 0;
}

} // namespace

// Run by the race below in a process of its own, as one till: the operations of
// VENDARO_COPIAS_MODO ("|" between them), on the day VENDARO_COPIAS_DIA when set, one after the
// other, each read as its window reads (a payment's or sale's read before the one ahead of it
// saves, as a till's list stays open) and saved; it writes "<operation>\t<ms the save
// took>\t<GRABADO or the message>\t<1 when its customer bore another name by then>" for each.
TEST(CopiasProcesos, DISABLED_Puesto)
{
    carrera::Hijo hijo(kCopiasCarpeta);
    if (!hijo.activo())
        GTEST_SKIP() << "only run by the race of two tills";
    ASSERT_TRUE(Monedas::Establece_Valores());
    Basico::Carga_Impuestos();
    Basico::Tasas_Impuestos = {0, 21, 5.2};
    const std::vector<QString> nombres = Cobro::Carga_Formas_Pago().Nombres;
    const QStringList modos = qEnvironmentVariable(kCopiasModo).split(u'|', Qt::SkipEmptyParts);
    const int ronda = qEnvironmentVariableIntValue(kCopiasObjetos);
    // (a till working on another day: VENDARO_COPIAS_DIA, yyyy-MM-dd)
    if (const QDate dia = QDate::fromString(qEnvironmentVariable("VENDARO_COPIAS_DIA"), Qt::ISODate); dia.isValid())
        platform::Clock::set(QDateTime(dia, QTime(10, 0)));
    hijo.listo();
    std::vector<Operacion> ops;
    std::vector<std::optional<bool>> leidas(std::size_t(modos.size()));
    // The customer's name when its window read it (a payment's or a sale's).
    std::vector<QString> nombresLeidos(std::size_t(modos.size()));
    const auto nombreDe = [&modos](qsizetype i) {
        const QString codigo = modos[i].mid(modos[i].indexOf(QRegularExpression(QStringLiteral("[0-9]"))));
        const auto c = Clientes::Lee_Cliente(codigo);
        return c ? c->texto(QStringLiteral("Nombre")) : QString();
    };
    const auto lee = [&](qsizetype i) {
        if (!modos[i].startsWith(QLatin1String("renombra")))
            nombresLeidos[i] = nombreDe(i);
        leidas[i] = ops[i].lee();
    };
    for (const QString& m : modos)
        ops.push_back(copiasOperacionCodigo(m, ronda, nombres));
    for (qsizetype i = 0; i < modos.size(); ++i) {
        if (!leidas[i])
            lee(i);
        // (a card reads after its own earlier save)
        if (i + 1 < modos.size() && !modos[i + 1].startsWith(QLatin1String("renombra")))
            lee(i + 1);
        QElapsedTimer reloj;
        reloj.start();
        const Salida s = *leidas[i] ? ops[i].guarda() : Salida {false, QStringLiteral("no leída")};
        const qint64 ms = reloj.elapsed();
        // (whether the customer bore another name by the end of its save)
        const bool cruzada = !nombresLeidos[i].isEmpty() && nombreDe(i) != nombresLeidos[i];
        std::printf("%s\t%lld\t%s\t%d\n", qPrintable(modos[i]), ms, qPrintable(s.ok ? QStringLiteral("GRABADO") : s.error), cruzada ? 1 : 0);
        std::fflush(stdout);
    }
}

namespace {

// Seeded rounds of real tills on one data folder: one pays on account and sells at the till,
// owed and paid, to customer 71 and to 72 ("Ana Ruiz"), each chosen by its code from what its
// window read, and a second does the same in the next year's file; another renames 71 at the same
// time, into a name of the round, into 72's name and apart, twice. Whatever the processes'
// interleaving, after every round every save is stored, each balance is what a model of the
// saves acknowledged says and what its detail reads, opening the detail writes nothing to the
// files, every payment and sale (and its row of the record of money taken) is under the name its
// customer bears now and of the customer of its code, none under another's. A few rounds run in
// `make test`; a longer run:
//   VENDARO_PROCESOS_RONDAS=300 build/bin/test_cash --gtest_filter='CopiasCarreras*ClientesPorCodigoEnDosProcesos'
// (VENDARO_PROCESOS_SEMILLA=N picks the seed, VENDARO_PROCESOS_CAJAS=1 leaves one till selling);
// a failure prints its seed and round. It prints the longest any save took.
TEST_F(CopiasCarrerasTest, ClientesPorCodigoEnDosProcesos)
{
    const QString anaSol = QStringLiteral("Ana Ruiz Sol");
    copiasNuevoCliente(QStringLiteral("71"), anaSol);
    copiasNuevoCliente(QStringLiteral("72"), kAnaRuiz);
    // The next year's file, as the till's first sale of it makes it.
    const QDate diaSiguiente(2026, 1, 2);
    a(diaSiguiente, 9);
    {
        testing_support::RespondeAno ano;
        caja({{"R1", 1, 1}}, {{"Efectivo", 100}});
    }
    a(kCarrerasDia, 10);
    const int anos[] = {2025, 2026};
    const bool largo = qEnvironmentVariableIsSet("VENDARO_PROCESOS_RONDAS");
    const int rondas = largo ? qEnvironmentVariableIntValue("VENDARO_PROCESOS_RONDAS") : 2;
    const int cajas = qEnvironmentVariableIsSet("VENDARO_PROCESOS_CAJAS") ? qEnvironmentVariableIntValue("VENDARO_PROCESOS_CAJAS") : 2;
    const unsigned semilla = qEnvironmentVariableIsSet("VENDARO_PROCESOS_SEMILLA") ? qEnvironmentVariable("VENDARO_PROCESOS_SEMILLA").toUInt()
                             : largo                                               ? std::random_device {}()
                                                                                   : 11u;
    std::mt19937 azar(semilla);
    const QStringList codigos {QStringLiteral("71"), QStringLiteral("72")};
    // The model, by code: cents owed, payments on account and their cents, sales.
    std::map<QString, qint64> debido, entregas, entregado, ventas;
    const char* const clases[] = {"entrega", "venta", "contado"};
    qint64 esperaMasLarga = 0;
    QString masLarga;
    int largas = 0;
    // Saves of a payment or sale whose customer bore another name by their end than when their
    // window read it: how often the rounds met the race (written out, never asserted).
    int grabaciones = 0, cruzadas = 0;
    for (int n = 0; n < rondas; ++n) {
        // Each till's operations (the first's in this year's file, the second's in the next),
        // then the renames.
        std::vector<QStringList> puestos;
        for (int c = 0; c < cajas; ++c) {
            QStringList caja;
            for (int i = 0; i < 8; ++i)
                caja << QString::fromLatin1(clases[azar() % std::size(clases)]) + codigos[int(azar() % 2)];
            puestos.push_back(caja);
        }
        puestos.push_back({QStringLiteral("renombra71=%1 %2").arg(anaSol).arg(n), QStringLiteral("renombra71=") + kAnaRuiz,
                           QStringLiteral("renombra71=") + anaSol, QStringLiteral("renombra71=") + kAnaRuiz,
                           QStringLiteral("renombra71=") + anaSol});
        QStringList lista;
        for (int c = 0; c < cajas; ++c)
            lista << puestos[std::size_t(c)].join(u' ');
        SCOPED_TRACE(QStringLiteral("semilla %1 ronda %2: %3").arg(semilla).arg(n).arg(lista.join(QStringLiteral(" / "))).toStdString());
        std::vector<QHash<QString, QString>> entornos;
        for (std::size_t p = 0; p < puestos.size(); ++p) {
            entornos.push_back({{kCopiasCarpeta, m_carpeta.path()}, {kCopiasModo, puestos[p].join(u'|')}, {kCopiasObjetos, QString::number(n)}});
            if (p % 2 == 1 && p + 1 < puestos.size())
                entornos.back().insert(QStringLiteral("VENDARO_COPIAS_DIA"), diaSiguiente.toString(Qt::ISODate));
        }
        const auto salidas = carrera::Varios_A_La_Vez(m_carpeta.path(), "CopiasProcesos.DISABLED_Puesto", entornos);
        ASSERT_EQ(salidas.size(), puestos.size());
        // Every save of every till stored, and acknowledged in the model.
        for (std::size_t p = 0; p < salidas.size(); ++p) {
            const QStringList lineas = QString::fromUtf8(salidas[p]).split(u'\n', Qt::SkipEmptyParts);
            QStringList hechas;
            for (const QString& linea : lineas) {
                const QStringList partes = linea.split(u'\t');
                if (partes.size() != 4)
                    continue;
                ++grabaciones;
                cruzadas += partes[3] == QLatin1String("1");
                const QString& m = partes[0];
                hechas << m;
                if (const qint64 ms = partes[1].toLongLong(); ms > esperaMasLarga) {
                    esperaMasLarga = ms;
                    masLarga = m;
                }
                largas += partes[1].toLongLong() > 5000;
                EXPECT_EQ(partes[2].toStdString(), "GRABADO") << m.toStdString();
                if (partes[2] != QLatin1String("GRABADO"))
                    continue;
                for (const QString& codigo : codigos) {
                    if (m == QLatin1String("entrega") + codigo) {
                        debido[codigo] -= copiasEntregaDe(codigo);
                        entregado[codigo] += copiasEntregaDe(codigo);
                        ++entregas[codigo];
                    } else if (m == QLatin1String("venta") + codigo) {
                        debido[codigo] += kVentaCodigo;
                        ++ventas[codigo];
                    } else if (m == QLatin1String("contado") + codigo) {
                        ++ventas[codigo];
                    }
                }
            }
            EXPECT_EQ(hechas, puestos[p]);
        }
        EXPECT_EQ(Clientes::Lee_Cliente(QStringLiteral("71"))->texto(QStringLiteral("Nombre")), anaSol);
        EXPECT_EQ(Clientes::Lee_Cliente(QStringLiteral("72"))->texto(QStringLiteral("Nombre")), kAnaRuiz);
        QStringList ficheros {QStringLiteral("Ventas.mdb")};
        for (int ano : anos)
            ficheros << Basico::Nombre_Base_Ano(ano);
        for (const QString& codigo : codigos) {
            std::vector<quint32> cambios0;
            for (const QString& f : ficheros)
                cambios0.push_back(copiasContadorCambios(f));
            const auto [saldo, detalle] = copiasSaldoTrasDetalle(codigo);
            EXPECT_EQ(saldo, debido[codigo]) << codigo.toStdString();
            EXPECT_EQ(detalle, debido[codigo]) << codigo.toStdString();
            for (qsizetype f = 0; f < ficheros.size(); ++f)
                EXPECT_EQ(copiasContadorCambios(ficheros[f]), cambios0[std::size_t(f)])
                    << "el detalle de " << codigo.toStdString() << " escribió en " << ficheros[f].toStdString();
        }
        // Each customer's payments and sales, in both yearly files, are those the model gave it;
        // none is under a name no customer of its code bears, nor in the record of money taken.
        std::map<QString, qint64> entregasLeidas, entregadoLeido, ventasLeidas;
        for (int ano : anos) {
            SCOPED_TRACE(ano);
            auto db = platform::Database::open(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano)));
            ASSERT_TRUE(db && db->attach(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")), QStringLiteral("v")));
            for (const QString& codigo : codigos) {
                entregasLeidas[codigo] += db->scalar(QStringLiteral("SELECT COUNT(*) FROM Entregas_Saldo WHERE CodCli = ?"), {codigo}).toLongLong();
                entregadoLeido[codigo] += db->scalar(QStringLiteral("SELECT CAST(COALESCE(ROUND(SUM(Importe) * 100), 0) AS INTEGER) "
                                                                    "FROM Entregas_Saldo WHERE CodCli = ?"),
                                                     {codigo})
                                              .toLongLong();
                ventasLeidas[codigo] += db->scalar(QStringLiteral("SELECT COUNT(*) FROM GralTicket WHERE CodCli = ?"), {codigo}).toLongLong();
            }
            for (const auto& [tabla, columna] : {std::pair {"Entregas_Saldo", "Nombre"}, std::pair {"GralTicket", "Cliente"}})
                EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 r WHERE COALESCE(r.%2, '') <> '' AND NOT EXISTS "
                                                    "(SELECT 1 FROM v.Clientes c WHERE c.Codigo = r.CodCli AND c.Nombre = r.%2)")
                                         .arg(QLatin1String(tabla), QLatin1String(columna)))
                              .toInt(),
                          0)
                    << tabla;
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM v.Cobros c WHERE c.Ano = ? AND ("
                                                "(c.Tipo = 'Entrega' AND NOT EXISTS (SELECT 1 FROM Entregas_Saldo e "
                                                "WHERE e.ID = c.Numero AND e.Nombre = c.Cliente)) OR "
                                                "(c.Tipo = 'Ticket' AND NOT EXISTS (SELECT 1 FROM GralTicket g WHERE g.Numero = c.Numero "
                                                "AND COALESCE(g.Serie, '') = c.Serie AND COALESCE(g.Cliente, '') = c.Cliente)))"),
                                 {ano})
                          .toInt(),
                      0);
        }
        for (const QString& codigo : codigos) {
            EXPECT_EQ(entregasLeidas[codigo], entregas[codigo]) << codigo.toStdString();
            EXPECT_EQ(entregadoLeido[codigo], entregado[codigo]) << codigo.toStdString();
            EXPECT_EQ(ventasLeidas[codigo], ventas[codigo]) << codigo.toStdString();
        }
        if (::testing::Test::HasFailure()) {
            std::cerr << "VENDARO_PROCESOS_SEMILLA=" << semilla << " VENDARO_PROCESOS_RONDAS=" << (n + 1) << " repite el fallo\n";
            return;
        }
    }
    std::printf("%d rondas, %d cajas (semilla %u): %d grabaciones, %d de un cliente renombrado entre su lectura y su fin; la más larga "
                "%lld ms (%s), %d de más de 5 s\n",
                rondas, cajas, semilla, grabaciones, cruzadas, esperaMasLarga, qPrintable(masLarga), largas);
    std::fflush(stdout);
}

// A balance the version before raised on every customer of a name: the detail of each lowers it
// to its own documents' when the others' documents account for the difference, and keeps one they
// cannot account for, naming it.
TEST_F(CopiasCarrerasTest, DetalleBajaUnSaldoCompartido)
{
    const QString ana = QStringLiteral("Ana Ruiz");
    copiasNuevoCliente(QStringLiteral("2"), ana);
    copiasNuevoCliente(QStringLiteral("3"), ana);
    auto d = documento("Fact", {{"R1", 1, 10, 0}});
    d.doc.Cliente = ana;
    d.doc.CodCli = QStringLiteral("2");
    ventanaCobro(d, {{"Pendiente", 1000}});
    d = documento("Fact", {{"R1", 1, 5, 0}});
    d.doc.Cliente = ana;
    d.doc.CodCli = QStringLiteral("3");
    ventanaCobro(d, {{"Pendiente", 500}});
    struct Caso {
        const char* codigo;
        double guardado;      // as the version before left it
        qint64 tras;
        bool grabado;
    };
    const Caso casos[] = {
        {"2", 15, 1000, true},
        {"3", 15, 500, true},
        {"3", 15.01, 1501, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(c.guardado));
        // (a stored balance no save of this version leaves)
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db->execute(QStringLiteral("UPDATE Clientes SET Saldo = ? WHERE Codigo = ?"), {c.guardado, QString::fromLatin1(c.codigo)}));
        db.reset();
        const Clientes::Detalle_Saldo r = Clientes::Calcula_Saldo(ana, QString::fromLatin1(c.codigo));
        EXPECT_EQ(r.grabado, c.grabado);
        EXPECT_EQ(r.diferencia.isEmpty(), c.grabado) << r.diferencia.toStdString();
        EXPECT_EQ(copiasSaldo(QString::fromLatin1(c.codigo)).first, c.tras);
    }
}

// A rename reaches what bills the customer: the card of another customer billed to it and its
// documents' "Facturar a", in every yearly file; the grouping window offers them under the new
// name.
TEST_F(CopiasCarrerasTest, RenombreLlegaAFacturarA)
{
    ASSERT_NO_FATAL_FAILURE(dias_tienda::Cliente_Factura_A_Otro());
    const QString nuevo = QStringLiteral("Talleres Sur SL");
    auto d = documento("Alb", {{"R1", 1, 10, 21}});
    d.doc.FacturarA = QStringLiteral("Talleres Sur");
    const qint32 albaran = ventanaCobro(d, {{"Pendiente", 1210}}).Numero;
    a(QDate(2026, 1, 2), 10);
    qint32 ticket = 0;
    {
        testing_support::RespondeAno ano;
        auto t = documento("Ticket", {{"R1", 1, 10, 21}});
        t.doc.Fecha = platform::Clock::today();
        t.doc.FacturarA = QStringLiteral("Talleres Sur");
        ticket = ventanaCobro(t, {{"Pendiente", 1000}}).Numero;
    }
    Operacion op = copiasCambioCliente(QStringLiteral("2"), copiasPon("Nombre", nuevo));
    ASSERT_TRUE(op.lee());
    const Salida s = op.guarda();
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    struct Caso {
        const char* donde;
        QString leido;
    };
    const Caso casos[] = {
        {"la ficha de García", Clientes::Lee_Cliente(QStringLiteral("1"))->texto(QStringLiteral("FacturarA"))},
        {"su albarán", copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT FacturarA FROM GralAlb WHERE Numero = ?", {albaran})},
        {"su ticket de 2026", copias::Lee_Uno(Basico::Nombre_Base_Ano(2026), "SELECT FacturarA FROM GralTicket WHERE Numero = ?", {ticket})},
        {"su propio nombre en ellos", copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT Cliente FROM GralAlb WHERE Numero = ?", {albaran})},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.leido, QString::fromUtf8(c.donde) == QLatin1String("su propio nombre en ellos") ? copias::kCliente : nuevo) << c.donde;
}

// Goods received of an article another till deleted while the document was typed make it again:
// a purchase line's price is its cost (its purchase price, no sale price it was never given).
TEST_F(CopiasCarrerasTest, CompraQueRehaceUnArticuloBorrado)
{
    struct Caso {
        const char* tipo;
        double uds;
    };
    const Caso casos[] = {{"ACompra", 2}, {"Compras", 3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Arts::Ficha q0;
        q0.codigo = QStringLiteral("Q0");
        q0.concepto = QStringLiteral("Bisagra");
        q0.precios.Pon_Nivel(1, QStringLiteral("9"), QStringLiteral("10.89"));
        ASSERT_NO_FATAL_FAILURE(deNuevo(q0));
        // (typed while the article was on file, deleted at another till before the save)
        auto d = documento(c.tipo, {{"Q0", c.uds, 4, 21}});
        d.Articulos.insert(q0.codigo);
        ASSERT_TRUE(Arts::Borrar(*Arts::Busca_Articulo(true, q0.codigo)));
        const auto r = escritorio_test::graba(d);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_TRUE(copiasArticulo(q0.codigo, "pvpmon1").isNull()) << copiasArticulo(q0.codigo, "pvpmon1").toString().toStdString();
        EXPECT_TRUE(Fichas::Mismo_Valor(copiasArticulo(q0.codigo, "pvptickets1"), 0.0));
        EXPECT_TRUE(Fichas::Mismo_Valor(copiasArticulo(q0.codigo, "pucmon1"), 4.0));
        EXPECT_TRUE(Fichas::Mismo_Valor(copiasArticulo(q0.codigo, "pucmon1iva"), 4.84));
        EXPECT_TRUE(Fichas::Mismo_Valor(copiasArticulo(q0.codigo, "existencias"), c.uds));
    }
}

// What two tills are told: the stock typed at two article cards (the other change was a card),
// and the deletion of a customer who owes, by the amount its balance and detail read (a payment
// on account counted).
TEST_F(CopiasCarrerasTest, MensajesDeDosPuestos)
{
    Clientes::Instala_Lector_Deuda();
    const auto F = [](double x) { return Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, x); };
    struct Caso {
        const char* nombre;
        std::function<Salida()> hace;
        QString mensaje;
    };
    const Caso casos[] = {
        {"existencias en dos fichas",
         [] {
             Arts::Ficha a = copias::Ficha_Articulo(copias::kArticulo);
             Arts::Ficha b = copias::Ficha_Articulo(copias::kArticulo);
             a.actuales = QStringLiteral("90");
             QString error;
             EXPECT_TRUE(Arts::alta(a, &error)) << error.toStdString();
             b.actuales = QStringLiteral("80");
             error.clear();
             const bool ok = Arts::alta(b, &error);
             return Salida {ok, error};
         },
         Arts::kMsgExistenciasCambiadas.arg(QStringLiteral("100"), QStringLiteral("90"))},
        {"borrar un cliente que debe, con una entrega a cuenta",
         [this] {
             ventanaCobro(documento("Fact", {{"R1", 100, 25.034, 0}}), {{"Pendiente", 250340}});
             EXPECT_EQ(Entregas::Graba_Entrega({}, {copias::kCliente, QStringLiteral("15/05/2025"), QStringLiteral("Efectivo"),
                                                     QStringLiteral("50,00")}),
                       std::nullopt);
             EXPECT_EQ(saldoGuardado(), 245340);
             QString error;
             const bool ok = Clientes::Borra_Cliente(QStringLiteral("1"), &error);
             return Salida {ok, error};
         },
         Clientes::kMsgClienteDebe.arg(copias::kCliente, F(2453.40))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Salida s = c.hace();
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.error, c.mensaje);
    }
    Clientes::Lector_Deuda() = {};
}

// Seeded rounds of a customer card saved at one till while another saves at a chosen point
// (before the card read, between its reading and its save, or as its save begins, before its
// unit of work): a rename against another box of the card, a sale left owed in either yearly
// file, a payment on account; the card's box against a rename. After every round the card's save
// holds, the other's too, every document of the customer carries its name, and its balance is
// what a model of its sales and payments says and what its detail reads. A few rounds run in
// `make test`; a longer run:
//   VENDARO_RENOMBRES_RONDAS=500 build/bin/test_cash --gtest_filter='CopiasCarreras*RenombresEntrelazados'
// (VENDARO_RENOMBRES_SEMILLA=N picks the seed); a failure prints its seed and round.
TEST_F(CopiasCarrerasTest, RenombresEntrelazados)
{
    // The new year's file, as the till's first sale of it makes it.
    a(QDate(2026, 1, 2), 9);
    {
        testing_support::RespondeAno ano;
        caja({{"R1", 1, 1}}, {{"Efectivo", 100}});
    }
    const unsigned semilla = qEnvironmentVariableIsSet("VENDARO_RENOMBRES_SEMILLA") ? qEnvironmentVariable("VENDARO_RENOMBRES_SEMILLA").toUInt()
                             : qEnvironmentVariableIsSet("VENDARO_RENOMBRES_RONDAS")  ? std::random_device {}()
                                                                                      : 7u;
    const int rondas = qEnvironmentVariableIsSet("VENDARO_RENOMBRES_RONDAS") ? qEnvironmentVariableIntValue("VENDARO_RENOMBRES_RONDAS") : 12;
    std::mt19937 azar(semilla);
    qint64 debido = 0;   // the model: cents the customer owes
    const char* const otros[] = {"renombre", "telefono", "venta2025", "venta2026", "entrega"};
    const char* const momentos[] = {"antes", "entre", "dentro"};
    for (int n = 0; n < rondas; ++n) {
        const QString nombre = Clientes::Lee_Cliente(QStringLiteral("1"))->texto(QStringLiteral("Nombre"));
        // The card: a rename, or its phone against another till's rename.
        const bool cardRenombra = azar() % 2 == 0;
        const char* otro = cardRenombra ? otros[1 + azar() % 4] : "renombre";
        const char* momento = momentos[azar() % 3];
        const QString nuevoCard = QStringLiteral("García %1").arg(n);
        const QString nuevoOtro = QStringLiteral("García López %1").arg(n);
        const QString tfno = copiasNumero("95", n);
        const QString lista = QStringLiteral("%1 / %2 %3")
                                  .arg(QString::fromLatin1(cardRenombra ? "renombre" : "telefono"), QString::fromLatin1(otro),
                                       QString::fromLatin1(momento));
        SCOPED_TRACE(QStringLiteral("semilla %1 ronda %2: %3").arg(semilla).arg(n).arg(lista).toStdString());
        Operacion card = copiasCambioCliente(QStringLiteral("1"), cardRenombra ? copiasPon("Nombre", nuevoCard) : copiasPon("Tfno1", tfno));
        // The other till's save: by the name it shows when it acts.
        Operacion deOtro = copiasCambioCliente(QStringLiteral("1"), qstrcmp(otro, "renombre") == 0 ? copiasPon("Nombre", nuevoOtro)
                                                                                                       : copiasPon("Tfno1", tfno));
        const bool otroEsFicha = qstrcmp(otro, "renombre") == 0 || qstrcmp(otro, "telefono") == 0;
        bool otroLeido = false;
        Salida salidaOtro {true, QString()};
        const auto hazOtro = [&] {
            if (otroEsFicha) {
                if (!otroLeido)
                    EXPECT_TRUE(deOtro.lee());
                salidaOtro = deOtro.guarda();
                return;
            }
            const QString ahora = Clientes::Lee_Cliente(QStringLiteral("1"))->texto(QStringLiteral("Nombre"));
            if (qstrcmp(otro, "entrega") == 0) {
                const auto fallo = Entregas::Graba_Entrega({}, {ahora, QStringLiteral("02/01/2026"), QStringLiteral("Efectivo"),
                                                                QStringLiteral("1,00")});
                salidaOtro = {!fallo, fallo.value_or(QString())};
                debido -= 100;
                return;
            }
            a(qstrcmp(otro, "venta2025") == 0 ? kCarrerasDia : QDate(2026, 1, 2), 12);
            caja({{"R1", 1, 3}}, {{"Pendiente", 300}}, std::nullopt, ahora);
            debido += 300;
        };
        if (qstrcmp(momento, "antes") == 0)
            hazOtro();
        // (a card of the other till reads as the round's card does, whenever it saves)
        if (otroEsFicha && qstrcmp(momento, "antes") != 0) {
            ASSERT_TRUE(deOtro.lee());
            otroLeido = true;
        }
        ASSERT_TRUE(card.lee());
        if (qstrcmp(momento, "entre") == 0)
            hazOtro();
        if (qstrcmp(momento, "dentro") == 0)
            Clientes::Paso_Grabacion() = [&] {
                Clientes::Paso_Grabacion() = {};
                hazOtro();
            };
        const Salida s = card.guarda();
        Clientes::Paso_Grabacion() = {};
        // Another box is always kept; of two renames, the first saved goes through and the later
        // one is refused naming the name stored.
        const bool otroPrimero = qstrcmp(momento, "antes") != 0;
        const bool dosRenombres = cardRenombra && qstrcmp(otro, "renombre") == 0;
        if (dosRenombres && otroPrimero) {
            EXPECT_FALSE(s.ok);
            EXPECT_EQ(s.error, Fichas::Mensaje_Cambiada(QStringLiteral("Cliente"), nuevoOtro));
        } else {
            EXPECT_TRUE(s.ok) << s.error.toStdString();
        }
        EXPECT_TRUE(salidaOtro.ok) << salidaOtro.error.toStdString();
        QString esperado = nombre;
        if (qstrcmp(otro, "renombre") == 0)
            esperado = nuevoOtro;
        if (cardRenombra && s.ok)
            esperado = nuevoCard;
        const auto guardado = Clientes::Lee_Cliente(QStringLiteral("1"));
        ASSERT_TRUE(guardado);
        EXPECT_EQ(guardado->texto(QStringLiteral("Nombre")), esperado);
        if (!cardRenombra || qstrcmp(otro, "telefono") == 0)
            EXPECT_EQ(guardado->texto(QStringLiteral("Tfno1")), tfno);
        for (int ano : {2025, 2026}) {
            const QString otrosNombres = copias::Lee_Uno(
                Basico::Nombre_Base_Ano(ano),
                "SELECT COUNT(*) FROM (SELECT Cliente FROM GralTicket WHERE CodCli = '1' UNION ALL SELECT Cliente FROM GralFact "
                "WHERE CodCli = '1') WHERE Cliente <> ?",
                {esperado});
            EXPECT_EQ(otrosNombres, "0") << ano;
        }
        const auto [saldo, detalle] = copiasSaldo(QStringLiteral("1"));
        EXPECT_EQ(saldo, debido);
        EXPECT_EQ(detalle, debido);
        if (::testing::Test::HasFailure()) {
            std::cerr << "VENDARO_RENOMBRES_SEMILLA=" << semilla << " VENDARO_RENOMBRES_RONDAS=" << (n + 1) << " repite el fallo (ronda "
                      << n << ": " << lista.toStdString() << ")\n";
            return;
        }
    }
}

// Lets the held file go before each answer, after noting whether "Ventas.mdb" was free to write
// (for the other till's sale to finish) while the question was shown.
class CopiasAnotaVentasYSuelta : public testing_support::ReleaseThenAnswer {
public:
    using ReleaseThenAnswer::ReleaseThenAnswer;
    platform::MsgAnswer show(const platform::ShownMessage& message) override
    {
        auto otra = platform::Database::open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        ventasLibre.append(otra && otra->beginWrite() && otra->rollback());
        return ReleaseThenAnswer::show(message);
    }
    QList<bool> ventasLibre;
};

// A rename while another till writes the yearly file that holds the customer's documents: the
// rename takes every file it writes when its unit of work begins, so it holds none while it waits
// ("Ventas.mdb" stays free for that till) and asks; "Sí" carries its documents once the file is
// free, "No" leaves everything as it was. Never a wait on a file while holding another.
TEST_F(CopiasCarrerasTest, RenombreConSuAnoOcupadoEnOtroPuesto)
{
    const qint32 factura = ventanaCobro(documento("Fact", {{"R1", 1, 10, 21}}), {{"Pendiente", 1210}}).Numero;
    const QString ano = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(2025));
    testing_support::ShortBusyWait espera(200);
    struct Caso {
        const char* nombre;
        platform::MsgResult respuesta;
        QString nuevo;
    };
    const Caso casos[] = {
        {"esperar", platform::MsgResult::Yes, QStringLiteral("García López e Hijos")},
        {"no esperar", platform::MsgResult::No, QStringLiteral("García López Hermanos")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString antes = Clientes::Lee_Cliente(QStringLiteral("1"))->texto(QStringLiteral("Nombre"));
        Operacion op = copiasCambioCliente(QStringLiteral("1"), copiasPon("Nombre", c.nuevo));
        ASSERT_TRUE(op.lee());
        testing_support::FileHeldByAnotherTill otro("CopiasProcesos.DISABLED_RetieneFichero", ano, QStringLiteral("escritura"));
        ASSERT_TRUE(otro.ready());
        CopiasAnotaVentasYSuelta guion(otro);
        guion.answer(c.respuesta);
        const Salida s = op.guarda();
        otro.release();
        const bool espera = c.respuesta == platform::MsgResult::Yes;
        EXPECT_EQ(s.ok, espera) << s.error.toStdString();
        EXPECT_EQ(guion.texts(), QStringList {QStringLiteral("La base de datos está ocupada por otro puesto. ¿Reintentar?")});
        EXPECT_EQ(guion.ventasLibre, QList<bool> {true});
        const QString nombre = espera ? c.nuevo : antes;
        EXPECT_EQ(Clientes::Lee_Cliente(QStringLiteral("1"))->texto(QStringLiteral("Nombre")), nombre);
        EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT Cliente FROM GralFact WHERE Numero = ?", {factura}), nombre);
    }
}

} // namespace
