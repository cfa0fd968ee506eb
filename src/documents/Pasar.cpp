#include "documents/Pasar.h"

#include "dialogs/Monedas.h"
#include "documents/Documento_Retenido.h"
#include "documents/Precios_Documento.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Consultas.h"
#include "masters/Arts_Impuestos.h"
#include "masters/Clientes_datos.h"
#include "masters/Impu.h"
#include "masters/Impuestos.h"
#include "masters/Vendedores.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "sales/Cobro_Reglas.h"
#include "sales/Cobros_Registro.h"
#include "sales/Marca_Recibo.h"
#include "sales/Saldo_Cliente.h"
#include "sales/Ventas_Dia.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Universal {

namespace {

struct PasarFila {
    const char* texto;
    const char* codigo;
    const char* titulo;
};

// Conversion targets, matched exactly.
const std::array<PasarFila, 14> kPasarDestinos {{
    {"Ticket", "Ticket", "Tickets"},
    {"Ticket de abono", "Ticket", "Tickets"},
    {"Presupuesto", "Pres", "Presupuestos"},
    {"Albarán", "Alb", "Albaranes"},
    {"Albarán de abono", "Alb", "Albaranes"},
    {"Parte de Reparación", "Reps", "Partes de Reparación"},
    {"Factura", "Fact", "Facturas"},
    {"Factura de abono", "Fact", "Facturas"},
    {"Pedido", "Ped", "Pedidos"},
    {"Albarán de compra", "ACompra", "Albaranes de compra"},
    {"Albarán de abono de compra", "ACompra", "Albaranes de compra"},
    {"Factura de compra", "Compras", "Facturas de compra"},
    {"Factura de abono de compra", "Compras", "Facturas de compra"},
    {"Recibo", "", ""},
}};

const std::array<PasarFila, 7> kPasarDuplicados {{
    {"Presupuesto", "Pres", "Presupuestos"},
    {"Albarán", "Alb", "Albaranes"},
    {"Factura", "Fact", "Facturas"},
    {"Ticket", "Ticket", "Tickets"},
    {"Pedido", "Ped", "Pedidos"},
    {"Albarán de Compra", "ACompra", "Albaranes de compra"},
    {"Factura de Compra", "Compras", "Facturas de compra"},
}};

template <size_t N>
std::optional<Destino_Paso> pasarBusca(const std::array<PasarFila, N>& tabla, const QString& texto)
{
    for (const PasarFila& f : tabla)
        if (texto == QString::fromUtf8(f.texto))
            return Destino_Paso {texto, QString::fromLatin1(f.codigo), QString::fromUtf8(f.titulo)};
    return std::nullopt;
}

bool pasarAbono(const QString& texto)
{
    return texto.contains(QLatin1String(" de abono"));
}

QString pasarFormatoTotal(double x)
{
    return Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, x);
}

// A price rewritten by a conversion, with the decimals the line amounts need.
QString pasarPrecio(double precio)
{
    return Monedas::Formato_Precio_Guardado(Basico::Moneda_Activa, precio);
}

QString pasarImporteLinea(double importe)
{
    return Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, importe);
}

// Each line's amount from its price, units and discount, as the editor writes it.
void pasarRecalculaLinea(Linea& l)
{
    l[6] = pasarImporteLinea(Importe_Linea(Valor(l[4]), Valor(l[3]), Valor(l[5])));
}

// A stored text of an amount or a quantity negated with every digit it has.
QString pasarNegado(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || Valor(t) == 0)
        return texto;
    if (t.startsWith(u'-'))
        return t.mid(1);
    return u'-' + (t.startsWith(u'+') ? t.mid(1) : t);
}

// What the totals take for the document: the editor's header under the type's own rules.
Cabecera_Totales pasarCabecera(const Documento_Grabar& d, Cabecera_Totales c)
{
    c.Ticket = d.doc.Nombre_Form == QLatin1String("Ticket");
    c.Iva_Incluido = !c.Ticket && !EsCompra(d.doc.Nombre_Form) && d.Iva_Incluido;
    c.Tasa_Documento = Valor(d.PorcIva);
    // A purchase takes no final discount: its editor neither shows nor takes one.
    if (EsCompra(d.doc.Nombre_Form))
        c.Descuento_Abs = 0;
    return c;
}

Totales pasarCalcula(const Documento_Grabar& d, const Cabecera_Totales& c)
{
    return Calcula_Totales(Datos_Documento(d.doc.Lineas, d.doc.Obra, pasarCabecera(d, c)));
}

// The totals of the document computed again from its lines.
void pasarTotales(Documento_Grabar& d, const Cabecera_Totales& c)
{
    const Totales t = pasarCalcula(d, c);
    d.Base = pasarFormatoTotal(t.Base);
    if (t.Porc_Iva)
        d.PorcIva = Basico::Numero_SQL(*t.Porc_Iva);
    d.PorcRec = t.Porc_Rec ? Basico::Numero_SQL(*t.Porc_Rec) : QString();
    d.Total = pasarFormatoTotal(t.Total);
    d.A_Pagar = pasarFormatoTotal(t.A_Pagar);
}

qint64 pasarCentimos(double x)
{
    return std::llround(x * 100);
}

// Payable and taxes equal to the cent.
bool pasarMismoImporte(const Totales& a, const Totales& b)
{
    return pasarCentimos(a.A_Pagar) == pasarCentimos(b.A_Pagar) && pasarCentimos(a.Base) == pasarCentimos(b.Base)
           && pasarCentimos(a.Iva) == pasarCentimos(b.Iva) && pasarCentimos(a.Recargo) == pasarCentimos(b.Recargo)
           && pasarCentimos(a.Retencion) == pasarCentimos(b.Retencion);
}

// The rate of the totals a line is charged at (fixed rate and surcharge as charged); -1 when
// the line carries no amount of any rate.
int pasarTasaLinea(const Totales& t, const Linea& l)
{
    if (t.Tasas.size() == 1)
        return 0;
    for (std::size_t i = 0; i < t.Tasas.size(); ++i)
        if (t.Tasas[i].Tasa == Valor(l[8]))
            return int(i);
    return -1;
}

// What a line's net price is multiplied by to include the taxes it was charged.
double pasarFactorLinea(const Totales& t, const Linea& l)
{
    const int i = pasarTasaLinea(t, l);
    const double tasa = i < 0 ? Valor(l[8]) : t.Tasas[std::size_t(i)].Tasa + t.Tasas[std::size_t(i)].Tasa_Recargo;
    return 1 + tasa / 100;
}

// The largest line of rate `i` of the totals takes `falta` cents on its amount, its price
// worked back from it.
void pasarCentimosALinea(std::vector<Linea>& lineas, const Totales& ahora, std::size_t i, qint64 falta)
{
    if (falta == 0)
        return;
    Linea* mayor = nullptr;
    for (Linea& l : lineas) {
        const double uds = Valor(l[3]) * (1 - Valor(l[5]) * 0.01);
        if (l[4].trimmed().isEmpty() || uds == 0 || pasarTasaLinea(ahora, l) != int(i))
            continue;
        if (!mayor || std::fabs(Valor(l[6])) > std::fabs(Valor((*mayor)[6])))
            mayor = &l;
    }
    if (!mayor)
        return;
    Linea& l = *mayor;
    const double importe = Valor(l[6]) + double(falta) / 100;
    l[4] = pasarPrecio(Precio_Desde_Total(importe, Valor(l[3]), Valor(l[5])));
    l[6] = pasarImporteLinea(importe);
}

// A document whose prices exclude the taxes turned into a ticket: each price takes the taxes
// its line was charged (a fixed rate and the surcharge included, the surcharge kept as the
// ticket's fixed surcharge); then in each rate the largest line takes the cents that leave the
// rate's amount as it was, so that the payable and the taxes stay to the cent.
void pasarATicket(Documento_Grabar& d, Cabecera_Totales& c, const Totales& antes, const Totales& antesSinDto)
{
    if (antes.Tasas.size() == 1 && antes.Tasas.front().Tasa_Recargo != 0) {
        c.REq_Fijado = antes.Tasas.front().Tasa_Recargo;
        d.REq_Fijado = c.REq_Fijado;
    }
    c.Recargo_Cliente = false;
    if (d.Iva_Incluido)
        return;   // its prices include them already
    std::vector<Linea>& lineas = d.doc.Lineas;
    for (Linea& l : lineas) {
        if (l[4].trimmed().isEmpty())
            continue;
        l[4] = pasarPrecio(Valor(l[4]) * pasarFactorLinea(antes, l));
        pasarRecalculaLinea(l);
    }
    Cabecera_Totales sinDto = c;
    sinDto.Descuento_Abs = 0;
    const Totales ahora = pasarCalcula(d, sinDto);
    if (ahora.Tasas.size() != antesSinDto.Tasas.size())
        return;
    for (std::size_t i = 0; i < ahora.Tasas.size(); ++i)
        pasarCentimosALinea(lineas, ahora, i, pasarCentimos(antesSinDto.Tasas[i].Importe) - pasarCentimos(ahora.Tasas[i].Importe));
}

// Each rate's base, tax and surcharge equal to the cent.
bool pasarMismasTasas(const Totales& a, const Totales& b)
{
    if (a.Tasas.size() != b.Tasas.size())
        return false;
    for (std::size_t i = 0; i < a.Tasas.size(); ++i)
        if (a.Tasas[i].Tasa != b.Tasas[i].Tasa || pasarCentimos(a.Tasas[i].Base) != pasarCentimos(b.Tasas[i].Base)
            || pasarCentimos(a.Tasas[i].Iva) != pasarCentimos(b.Tasas[i].Iva)
            || pasarCentimos(a.Tasas[i].Recargo) != pasarCentimos(b.Tasas[i].Recargo))
            return false;
    return true;
}

// Net prices keep each rate's base: the largest line of a rate whose net amounts round to
// another base takes the cents (its price with more decimals), as a ticket's prices do.
void pasarMismasBases(Documento_Grabar& neto, const Cabecera_Totales& c, const Totales& antes)
{
    const Totales ahora = pasarCalcula(neto, c);
    if (ahora.Tasas.size() != antes.Tasas.size())
        return;
    for (std::size_t i = 0; i < ahora.Tasas.size(); ++i)
        pasarCentimosALinea(neto.doc.Lineas, ahora, i, pasarCentimos(antes.Tasas[i].Base) - pasarCentimos(ahora.Tasas[i].Base));
}

bool pasarPermiso(const QString& Codigo)
{
    return Vendedores::Tiene_Permiso(Basico::Perfil_Actual, EsCompra(Codigo) ? 2 : 1);
}

// How the refusal names a source already passed on ("El ticket 1", "La factura 3-A").
std::pair<QString, bool> pasarNombreOrigen(const QString& tipo, qint32 numero, const QString& serie)
{
    struct Nombre {
        const char* tipo;
        const char* nombre;
        bool femenino;
    };
    static const Nombre nombres[] = {{"Ticket", "El ticket ", false},        {"Alb", "El albarán ", false},
                                     {"Pres", "El presupuesto ", false},     {"Reps", "El parte de reparación ", false},
                                     {"Fact", "La factura ", true},          {"Ped", "El pedido ", false},
                                     {"ACompra", "El albarán de compra ", false}, {"Compras", "La factura de compra ", true}};
    QString texto = QStringLiteral("El documento ");
    bool femenino = false;
    for (const Nombre& n : nombres)
        if (tipo == QLatin1String(n.tipo)) {
            texto = QString::fromUtf8(n.nombre);
            femenino = n.femenino;
        }
    texto += QString::number(numero);
    if (!serie.trimmed().isEmpty())
        texto += u'-' + serie;
    return {texto, femenino};
}

Resultado_Paso pasarFallo(const QString& mensaje)
{
    Resultado_Paso r;
    r.error = mensaje;
    return r;
}

} // namespace

QStringList Tipos_Pasar(const QString& Nombre_Form)
{
    // A receipt is made only of what the customer owes on: an invoice, a delivery note.
    if (Nombre_Form == QLatin1String("Pres"))
        return {QStringLiteral("Ticket"), QStringLiteral("Albarán"), QStringLiteral("Factura"), QStringLiteral("Pedido")};
    if (Nombre_Form == QLatin1String("Alb"))
        return {QStringLiteral("Ticket"), QStringLiteral("Presupuesto"), QStringLiteral("Factura"), QStringLiteral("Pedido"),
                QStringLiteral("Recibo"), QStringLiteral("Albarán de abono")};
    if (Nombre_Form == QLatin1String("Reps"))
        return {QStringLiteral("Factura"), QStringLiteral("Presupuesto")};
    if (Nombre_Form == QLatin1String("Ped"))
        return {QStringLiteral("Albarán de compra"), QStringLiteral("Factura de compra")};
    if (Nombre_Form == QLatin1String("ACompra"))
        return {QStringLiteral("Factura de compra"), QStringLiteral("Albarán de abono de compra")};
    if (Nombre_Form == QLatin1String("Fact"))
        return {QStringLiteral("Ticket"), QStringLiteral("Albarán"), QStringLiteral("Presupuesto"), QStringLiteral("Pedido"),
                QStringLiteral("Recibo"), QStringLiteral("Factura de abono")};
    if (Nombre_Form == QLatin1String("Ticket"))
        return {QStringLiteral("Presupuesto"), QStringLiteral("Albarán"), QStringLiteral("Factura"), QStringLiteral("Pedido"),
                QStringLiteral("Ticket de abono")};
    if (Nombre_Form == QLatin1String("Compras"))
        return {QStringLiteral("Factura de abono de compra")};
    return {};
}

QString Tipo_Pasar_Inicial(const QString& Nombre_Form)
{
    if (Nombre_Form == QLatin1String("Pres") || Nombre_Form == QLatin1String("Alb") || Nombre_Form == QLatin1String("Ticket"))
        return QStringLiteral("Factura");
    if (Nombre_Form == QLatin1String("Ped"))
        return QStringLiteral("Albarán de compra");
    if (Nombre_Form == QLatin1String("ACompra"))
        return QStringLiteral("Factura de compra");
    if (Nombre_Form == QLatin1String("Fact"))
        return QStringLiteral("Recibo");
    return QString();
}

QStringList Tipos_Duplicar(const QString& Nombre_Form)
{
    if (EsCompra(Nombre_Form))
        return {QStringLiteral("Pedido"), QStringLiteral("Albarán de Compra"), QStringLiteral("Factura de Compra")};
    return {QStringLiteral("Presupuesto"), QStringLiteral("Albarán"), QStringLiteral("Factura"), QStringLiteral("Ticket")};
}

QString Tipo_Duplicar_Inicial(const QString& Nombre_Form)
{
    for (const PasarFila& f : kPasarDuplicados)
        if (Nombre_Form == QLatin1String(f.codigo))
            return QString::fromUtf8(f.texto);
    return QString();
}

std::optional<Destino_Paso> Destino_Pasar(const QString& Texto)
{
    return pasarBusca(kPasarDestinos, Texto);
}

std::optional<Destino_Paso> Destino_Duplicar(const QString& Texto)
{
    return pasarBusca(kPasarDuplicados, Texto);
}

int Signo_Pasar(const QString& Texto, const QString& Origen)
{
    const auto d = Destino_Pasar(Texto);
    if (!d || d->Codigo.isEmpty() || pasarAbono(Texto))
        return Corrector_Tipo(Origen);
    // A sale made from another holds its stock through it (a quote or a repair order through
    // the sources they hold, if any): only what it adds moves.
    if (d->Codigo == QLatin1String("Ticket") || d->Codigo == QLatin1String("Alb") || d->Codigo == QLatin1String("Fact"))
        return 0;
    if (d->Codigo == QLatin1String("ACompra") || d->Codigo == QLatin1String("Compras"))
        return Origen == QLatin1String("Ped") ? -1 : 0;
    return 0;
}

int Signo_Duplicar(const QString& Codigo)
{
    if (Codigo == QLatin1String("Alb") || Codigo == QLatin1String("Fact") || Codigo == QLatin1String("Ticket"))
        return 1;
    if (Codigo == QLatin1String("ACompra") || Codigo == QLatin1String("Compras"))
        return -1;
    return 0;
}

void Cambia_Signo_Lineas(std::vector<Linea>& lineas)
{
    for (Linea& l : lineas) {
        l[3] = pasarNegado(l[3]);
        l[6] = pasarNegado(l[6]);
    }
}

void Cambia_Signo_Obra(std::vector<Linea_Obra>& obra)
{
    for (Linea_Obra& o : obra) {
        o.Horas = -o.Horas;
        o.Total = -o.Total;
    }
}

void Aplica_Precios_Compra(platform::Database& ventas, std::vector<Linea>& lineas)
{
    for (Linea& l : lineas) {
        const double precio = l[1].isEmpty() ? 0 : Arts::Devuelve_Precio_Compra(ventas, l[1], -1);
        l[4] = Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, precio);
        l[6] = Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, precio * Valor(l[3]));
    }
}

namespace {

bool pasarDesdeTicketConTasas(const QString& texto)
{
    return texto == QStringLiteral("Presupuesto") || texto == QStringLiteral("Albarán") || texto == QStringLiteral("Factura")
           || texto == QStringLiteral("Parte de Reparación");
}

// What sales took, summed by method in the order met; methods that add up to nothing left out.
std::vector<std::pair<QString, qint64>> pasarHuecosTomados(const std::vector<Ventas_Dia::Parte>& tomado)
{
    std::vector<std::pair<QString, qint64>> huecos;
    for (const Ventas_Dia::Parte& p : tomado) {
        const auto h = std::find_if(huecos.begin(), huecos.end(), [&p](const auto& x) { return x.first == p.Forma; });
        if (h != huecos.end())
            h->second += p.Centimos;
        else
            huecos.emplace_back(p.Forma, p.Centimos);
    }
    std::erase_if(huecos, [](const auto& h) { return h.second == 0; });
    return huecos;
}

bool pasarHuecosValidos(const std::vector<std::pair<QString, qint64>>& huecos)
{
    return std::none_of(huecos.begin(), huecos.end(), [](const auto& h) { return h.second < 0 || h.first.trimmed().isEmpty(); });
}

// `huecos` into the document's slots as the payment window stores its rows; the methods that do
// not fit set `rechazo`.
bool pasarEncajaHuecos(platform::Database& ventas, const std::vector<std::pair<QString, qint64>>& huecos, qint64 pagable,
                       Documento_Grabar& d, QString* rechazo)
{
    const auto h = Cobro::Encaja_Huecos(huecos, pagable, Ventas_Dia::Forma_Efectivo(ventas));
    if (!h) {
        if (rechazo)
            *rechazo = kMsgPasoFormasDeMas;
        return false;
    }
    d.doc.FPago = h->FPago;
    d.doc.IPago = h->IPago;
    d.Forma_Pago = h->Metodo;
    return true;
}

// A document made from a quote or a repair order whose sales left something owed, with nothing
// owed now (`pagable` at most what they took): its slots take what those sales took, by method,
// as the payment window stores its rows (a fourth method as the document's, Cobro::Encaja_Huecos);
// what they took beyond the payable goes back in cash, as change does. False, and the slots
// untouched, when they left nothing owed or took back more of a method than it took; the
// methods that do not fit set `rechazo`.
bool pasarSaldaDebido(platform::Database& ventas, const Cobros_Registro::Clave& clave, const std::vector<Ventas_Dia::Parte>& tomado,
                      qint64 pagable, Documento_Grabar& d, QString* rechazo)
{
    const auto debido = Cobros_Registro::Debido(ventas, clave);
    if (!debido || std::none_of(debido->begin(), debido->end(), [](const Cobros_Registro::Deuda& p) { return p.Centimos > 0; }))
        return false;
    const auto huecos = pasarHuecosTomados(tomado);
    if (!pasarHuecosValidos(huecos))
        return false;
    return pasarEncajaHuecos(ventas, huecos, pagable, d, rechazo);
}

// The slots of a ticket made from sales that took `tomado`, leaving `debido` owed of `pagable`.
bool pasarTicketDebido(platform::Database& ventas, const std::vector<Ventas_Dia::Parte>& tomado, qint64 debido, qint64 pagable,
                       Documento_Grabar& d, QString* rechazo)
{
    auto huecos = pasarHuecosTomados(tomado);
    // (nothing taken: stored owed as the desk stores a ticket, "0" and the owed slot)
    if (huecos.empty() || !pasarHuecosValidos(huecos))
        return false;
    huecos.emplace_back(Ventas_Dia::kCuentaPendiente, debido);
    return pasarEncajaHuecos(ventas, huecos, pagable, d, rechazo);
}

Documento_Grabar pasarDocumento(platform::Database& ventas, const Origen_Paso& o, const Eleccion_Paso& e, QString* rechazo)
{
    const QString origen = o.d.doc.Nombre_Form;
    const auto destino = Destino_Pasar(e.Destino);
    Documento_Grabar d = o.d;
    Documento& doc = d.doc;
    Cabecera_Totales cabecera = o.cabecera;
    const Totales antes = pasarCalcula(o.d, cabecera);
    if (destino && !destino->Codigo.isEmpty())
        doc.Nombre_Form = destino->Codigo;
    const QString texto = destino ? destino->Texto : QString();
    d.Corrector = Signo_Pasar(e.Destino, origen);

    const bool desdeTicket = origen == QLatin1String("Ticket");
    if (texto == QLatin1String("Ticket")) {
        if (!desdeTicket) {
            Cabecera_Totales sinDto = o.cabecera;
            sinDto.Descuento_Abs = 0;
            d.Iva_Incluido = pasarCabecera(o.d, o.cabecera).Iva_Incluido;
            pasarATicket(d, cabecera, antes, pasarCalcula(o.d, sinDto));
        }
    } else if (pasarAbono(texto)) {
        // The exact negative: lines, labour and the absolute discount; rates and withholding kept.
        Cambia_Signo_Lineas(doc.Lineas);
        Cambia_Signo_Obra(doc.Obra);
        if (doc.ImpTDescAbs && *doc.ImpTDescAbs != 0)
            doc.ImpTDescAbs = -*doc.ImpTDescAbs;
        if (cabecera.Descuento_Abs != 0)
            cabecera.Descuento_Abs = -cabecera.Descuento_Abs;
    } else if (desdeTicket && pasarDesdeTicketConTasas(texto)) {
        d.PorcRec = Basico::Numero_SQL(Impu::Devuelve_Tasa_Impuesto(ventas, o.d.doc.Serie, 2, 1));
        d.PorcIva = Basico::Numero_SQL(Impu::Devuelve_Tasa_Impuesto(ventas, o.d.doc.Serie, 1, 1));
        d.Iva_Incluido = true;
        // Net prices, each line without the rate it was charged, when they leave the payable and
        // each rate's base and taxes as they were; else the prices keep their VAT.
        if (!e.Iva_Incluido || texto == QStringLiteral("Parte de Reparación")) {
            Documento_Grabar neto = d;
            neto.Iva_Incluido = false;
            for (Linea& l : neto.doc.Lineas) {
                if (l[4].trimmed().isEmpty())
                    continue;
                l[4] = pasarPrecio(Valor(l[4]) / pasarFactorLinea(antes, l));
                pasarRecalculaLinea(l);
            }
            pasarMismasBases(neto, cabecera, antes);
            const Totales netos = pasarCalcula(neto, cabecera);
            if (pasarMismoImporte(netos, antes) && pasarMismasTasas(netos, antes))
                d = std::move(neto);
        }
    } else if (texto == QLatin1String("Pedido")) {
        Aplica_Precios_Compra(ventas, doc.Lineas);
    }
    // Purchase prices are net: a purchase never carries the VAT-included mark, nor a final discount.
    if (EsCompra(doc.Nombre_Form)) {
        d.Iva_Incluido = false;
        doc.ImpTDescAbs = 0;
        doc.TDescAbs.clear();
        cabecera.Descuento_Abs = 0;
    }
    if (texto == QLatin1String("Factura")) {
        // The customer's invoice-to party, by its code and the code its card keeps beside the name.
        if (const auto otro = Clientes::Facturar_A(ventas, doc.Cliente.value_or(QString()), doc.CodCli.value_or(QString()))) {
            doc.Cliente = otro->nombre;
            doc.CodCli = otro->codigo;
        }
        if (desdeTicket)
            d.Cobrado = true;
    }
    // A quote or a repair order takes no payment (the document made from it does): a sale passed
    // into it keeps what it took, held there until the document made from it sells it.
    if (Cobros_Registro::Lleva_Ventas(doc.Nombre_Form) && !Clientes::Lleva_Deuda(doc.Nombre_Form))
        d.Cobrado = false;
    // A new document of today in the chosen series. A collected sale passed into the document
    // that carries it in the day's takings keeps how it was paid (method and slots, change
    // included; what it left owing is on the balance already); any other is paid in cash,
    // without slots.
    doc.Numero = 0;
    doc.Serie = e.Serie;
    doc.Fecha = platform::Clock::today();
    doc.Hora.reset();
    doc.Envio.reset();
    const double pagableOrigen = !o.d.A_Pagar.isEmpty() ? Valor(o.d.A_Pagar) : !o.d.Total.isEmpty() ? Valor(o.d.Total) : antes.A_Pagar;
    const bool llevaPago = d.Cobrado && !pasarAbono(texto) && !d.Forma_Pago.trimmed().isEmpty()
                           && Ventas_Dia::Lleva(origen, doc.Nombre_Form);
    if (llevaPago) {
        d.Saldo_En_Origen = true;
    } else {
        // What the source left owed stays owed in a document that holds debts.
        const double debido = pasarAbono(texto) || !Clientes::Lleva_Deuda(doc.Nombre_Form)
                                  ? 0
                                  : Clientes::Importe_Debido(origen, (d.Cobrado ? QStringLiteral("1") : QStringLiteral("0")) + d.Forma_Pago,
                                                             doc.FPago, doc.IPago, pagableOrigen);
        doc.FPago = {};
        doc.IPago = {0, 0, 0};
        if (debido != 0) {
            doc.FPago[0] = QStringLiteral("Pendiente");
            doc.IPago[0] = debido;
        }
        d.Forma_Pago = QStringLiteral("Efectivo");
        // A ticket made from a collected sale that keeps it (an invoice): its slots say what was
        // handed over, what that sale took and what it left owed, as its payment window stores them.
        if (d.Cobrado && doc.Nombre_Form == QLatin1String("Ticket") && !pasarAbono(texto) && o.d.ID_Actual != -1
            && Clientes::Lleva_Deuda(origen)) {
            const auto tomado =
                Cobros_Registro::Tomado(ventas, {Cobros_Registro::Clave {o.d.Ano_Actual, origen, o.d.ID_Actual, o.d.Serie_Cargada}});
            auto huecos = pasarHuecosTomados(tomado.value_or(std::vector<Ventas_Dia::Parte>()));
            if (!tomado && rechazo)
                *rechazo = kMsgPasoNoHecho;
            if (!huecos.empty() && pasarHuecosValidos(huecos)) {
                if (const qint64 pendiente = Ventas_Dia::Centimos(debido).value_or(0); pendiente > 0)
                    huecos.emplace_back(Ventas_Dia::kCuentaPendiente, pendiente);
                pasarEncajaHuecos(ventas, huecos, Ventas_Dia::Centimos(pagableOrigen).value_or(0), d, rechazo);
            }
        }
    }
    // A quote or a repair order holding sales hands on what they left owed to the document that
    // holds debts.
    if (!pasarAbono(texto) && o.d.ID_Actual != -1 && Clientes::Lleva_Deuda(doc.Nombre_Form) && !Clientes::Lleva_Deuda(origen)
        && Cobros_Registro::Lleva_Ventas(origen)) {
        // All but what its sales took is owed (lines added on the way too, whatever mark a
        // version before left on it): that stays paid, and with nothing owed the new document is
        // collected.
        const Cobros_Registro::Clave clave {o.d.Ano_Actual, origen, o.d.ID_Actual, o.d.Serie_Cargada};
        const auto tomado = Cobros_Registro::Tomado(ventas, {clave});
        if (!tomado && rechazo)
            *rechazo = kMsgPasoNoHecho;
        qint64 debido = Ventas_Dia::Centimos(pagableOrigen).value_or(0);
        for (const Ventas_Dia::Parte& p : tomado.value_or(std::vector<Ventas_Dia::Parte>()))
            debido -= p.Centimos;
        doc.FPago = {};
        doc.IPago = {0, 0, 0};
        d.Cobrado = debido <= 0;
        if (debido <= 0)
            debido = 0;
        if (debido != 0) {
            doc.FPago = {QStringLiteral("Pendiente"), QString(), QString()};
            doc.IPago = {double(debido) / 100, 0, 0};
            // A ticket's slots say what was handed over: what its sources took, and what is new
            // left owed; stored as its payment window stores it.
            if (doc.Nombre_Form == QLatin1String("Ticket") && tomado
                && pasarTicketDebido(ventas, *tomado, debido, Ventas_Dia::Centimos(pagableOrigen).value_or(0), d, rechazo)) {
                d.Cobrado = true;
                d.Cobro_Tomado = true;
            }
        } else if (tomado && pasarSaldaDebido(ventas, clave, *tomado, Ventas_Dia::Centimos(pagableOrigen).value_or(0), d, rechazo)) {
            // What was lowered on the way comes off what they left owed: stored paid as they took
            // it, so the save books the debt settled, not money given back.
            d.Cobro_Tomado = true;
        }
    }
    // Collected as it is made, by what the payment window took.
    if (e.Pago && !pasarAbono(texto)) {
        doc.FPago = e.Pago->FPago;
        doc.IPago = e.Pago->IPago;
        d.Forma_Pago = e.Pago->Forma;
        d.Cobrado = true;
        d.Cobro_Tomado = true;
    }
    d.Vales.clear();
    d.Vale_Emitido.reset();
    d.Contabiliza.reset();
    d.ID_Actual = -1;
    d.Serie_Cargada = e.Serie;
    d.Ano_Actual = doc.Fecha->year();
    pasarTotales(d, cabecera);
    d.Origenes.clear();
    // A ticket splits its amounts by its rates alone (one fixed surcharge at most): one that
    // cannot hold its source's payable and taxes to the cent is not made.
    if (rechazo && texto == QLatin1String("Ticket") && !desdeTicket && !pasarMismoImporte(pasarCalcula(d, cabecera), antes))
        *rechazo = kMsgTicketSinImpuestos;
    return d;
}

} // namespace

Documento_Grabar Documento_Pasado(platform::Database& ventas, const Origen_Paso& o, const Eleccion_Paso& e,
                                  QString* rechazo)
{
    Documento_Grabar d = pasarDocumento(ventas, o, e, rechazo);
    // The source, found by the key it was loaded with. A document is passed on once: the save
    // refuses a source passed on meanwhile.
    if (o.d.ID_Actual != -1) {
        const QString& origen = o.d.doc.Nombre_Form;
        const auto [nombre, femenino] = pasarNombreOrigen(origen, o.d.ID_Actual, o.d.Serie_Cargada);
        d.Origenes.push_back(Origen_Grabar {origen, o.d.ID_Actual, o.d.Serie_Cargada, o.d.Ano_Actual, true, nombre, femenino});
    }
    return d;
}

namespace {

// The conversion made again inside the save's unit of work from the source as stored there: its
// lines, labour, party and payment (the editor's header and payable kept: the source is the one
// it read). Refused when the source changed since the editor read it.
std::optional<QString> pasarRehace(platform::Database& db, const Origen_Paso& o, const Eleccion_Paso& e, Documento_Grabar& d)
{
    const QString& tipo = o.d.doc.Nombre_Form;
    const QString esquema = Esquema_Del_Ano(db, o.d.Ano_Actual);
    if (esquema.isEmpty())
        return kMsgPasoNoHecho;
    const auto copia = Estado_Copia(db, esquema, tipo, o.d.ID_Actual, o.d.Serie_Cargada, o.d.Sello_Leido);
    if (!copia)
        return kMsgPasoNoHecho;
    if (*copia == Copia_Leida::Eliminada)
        return Mensaje_Eliminado(tipo, o.d.ID_Actual, o.d.Serie_Cargada);
    const auto g = Lee_Documento(db, tipo, o.d.ID_Actual, o.d.Serie_Cargada, Basico::Moneda_Activa, esquema);
    // One passed on meanwhile is refused as such by the save's link.
    if (*copia == Copia_Leida::Cambiada && !(g && Lee_Enlace(g->Envio.value_or(QString())).Pasado()))
        return Mensaje_Cambiado(tipo, o.d.ID_Actual, o.d.Serie_Cargada);
    if (!g)
        return kMsgPasoNoHecho;
    Origen_Paso fresco = o;
    Documento& doc = fresco.d.doc;
    doc.Lineas = g->Lineas;
    doc.Obra = g->Obra;
    doc.Cliente = g->Cliente;
    doc.CodCli = g->CodCli;
    doc.CProv = g->CProv;
    doc.Calle = g->Calle;
    doc.Poblacion = g->Poblacion;
    doc.Provincia = g->Provincia;
    doc.CPostal = g->CPostal;
    doc.Tfno = g->Tfno;
    doc.DNI = g->DNI;
    doc.FacturarA = g->FacturarA;
    doc.CodFacturarA = g->CodFacturarA;
    doc.FPago = g->FPago;
    doc.IPago = g->IPago;
    doc.Pago = g->Pago;
    fresco.d.Nombre_Editor = g->Cliente.value_or(QString());
    fresco.d.Cobrado = g->Cobrado();
    fresco.d.Forma_Pago = g->Forma_Pago();
    fresco.d.Cobro_Tomado = false;
    QString rechazo;
    d = Documento_Pasado(db, fresco, e, &rechazo);
    if (!rechazo.isEmpty())
        return rechazo;
    return std::nullopt;
}

} // namespace

Resultado_Paso Pasa_Documento(const Origen_Paso& o, const Eleccion_Paso& e)
{
    const auto destino = Destino_Pasar(e.Destino);
    if (destino && destino->Codigo.isEmpty())
        return pasarFallo(kMsgPasoNoHecho);   // a receipt is made by the receipt window
    const QString codigo = destino ? destino->Codigo : o.d.doc.Nombre_Form;
    if (!pasarPermiso(codigo))
        return pasarFallo(kMsgPasoSinPermiso);
    auto ventas = Basico::abreVentas();
    if (!ventas)
        return pasarFallo(kMsgPasoNoHecho);
    QString rechazo;
    Documento_Grabar d = Documento_Pasado(*ventas, o, e, &rechazo);
    if (!rechazo.isEmpty())
        return pasarFallo(rechazo);
    ventas.reset();
    // A stored source is passed on as it is stored when the save runs.
    if (o.d.ID_Actual != -1)
        d.Rehace = [o, e](platform::Database& db, Documento_Grabar& hecho) { return pasarRehace(db, o, e, hecho); };
    const Resultado_Documento g = Graba_Documento(d);
    if (!g.ok)
        return pasarFallo(g.error == kMsgDocNoGrabado ? kMsgPasoNoHecho : g.error);
    Resultado_Paso r;
    r.ok = true;
    r.Numero = g.Numero;
    r.Ano = g.Ano;
    if (!d.Origenes.empty())
        r.Envio = Escribe_Enlace(d.doc.Nombre_Form, g.Numero, d.doc.Serie, g.Ano);
    r.Abre.Nombre_Form = d.doc.Nombre_Form;
    r.Abre.ID = g.Numero;
    r.Abre.Ano = g.Ano;
    r.Abre.Serie = d.doc.Serie;
    r.Abre.Corrector = d.Corrector;
    r.Abre.Titulo = destino && !destino->Titulo.isEmpty() ? destino->Titulo : QString();
    r.Abre.Sin_Pregunta = true;
    return r;
}

Resultado_Paso Duplica_Documento(const Origen_Paso& o, const QString& Destino)
{
    const auto destino = Destino_Duplicar(Destino);
    Documento_Grabar d = o.d;
    if (destino) {
        d.doc.Nombre_Form = destino->Codigo;
        d.Corrector = Signo_Duplicar(destino->Codigo);
    } else {
        d.Corrector = Signo_Duplicar(d.doc.Nombre_Form);
    }
    if (!pasarPermiso(d.doc.Nombre_Form))
        return pasarFallo(kMsgPasoSinPermiso);
    if (EsCompra(d.doc.Nombre_Form)) {
        d.Iva_Incluido = false;
        d.doc.ImpTDescAbs = 0;
        d.doc.TDescAbs.clear();
    }
    d.doc.Numero = 0;
    d.doc.Envio.reset();
    d.doc.Hora.reset();
    d.ID_Actual = -1;
    d.Serie_Cargada = d.doc.Serie;
    d.Ano_Actual = d.doc.Fecha ? d.doc.Fecha->year() : 0;
    d.Vales.clear();
    d.Vale_Emitido.reset();
    d.Contabiliza.reset();
    d.Origenes.clear();
    pasarTotales(d, o.cabecera);
    const Resultado_Documento g = Graba_Documento(d);
    if (!g.ok)
        return pasarFallo(g.error == kMsgDocNoGrabado ? kMsgPasoNoDuplicado : g.error);
    Resultado_Paso r;
    r.ok = true;
    r.Numero = g.Numero;
    r.Ano = g.Ano;
    r.Abre.Nombre_Form = d.doc.Nombre_Form;
    r.Abre.ID = g.Numero;
    r.Abre.Ano = g.Ano;
    r.Abre.Serie = d.doc.Serie;
    r.Abre.Corrector = d.Corrector;
    r.Abre.Titulo = destino ? destino->Titulo : QString();
    r.Abre.Sin_Pregunta = true;
    return r;
}

std::optional<Documento_Cobro> Cobro_Para_Pasar(const Origen_Paso& o, const Eleccion_Paso& e)
{
    const auto destino = Destino_Pasar(e.Destino);
    if (!destino || destino->Codigo.isEmpty() || pasarAbono(e.Destino) || !Clientes::Lleva_Deuda(destino->Codigo))
        return std::nullopt;
    auto ventas = Basico::abreVentas();
    if (!ventas)
        return std::nullopt;
    Eleccion_Paso sinPago = e;
    sinPago.Pago.reset();
    QString rechazo;
    const Documento_Grabar d = Documento_Pasado(*ventas, o, sinPago, &rechazo);
    if (!rechazo.isEmpty())
        return std::nullopt;
    // (one naming no customer is refused by the save, which says to choose one)
    const QString cliente = d.doc.Cliente.value_or(QString());
    if (cliente.trimmed().isEmpty())
        return std::nullopt;
    const double T = pasarCalcula(d, o.cabecera).A_Pagar;
    const QString pago = (d.Cobrado ? QStringLiteral("1") : QStringLiteral("0")) + d.Forma_Pago;
    const double debido = Clientes::Importe_Debido(d.doc.Nombre_Form, pago, d.doc.FPago, d.doc.IPago, T);
    // A ticket is paid at the counter: its window opens whenever something is owed, and for a
    // customer who may owe proposes it on account.
    if (Ventas_Dia::Centimos(debido).value_or(0) <= 0
        || (d.doc.Nombre_Form != QLatin1String("Ticket") && Clientes::Puede_Deber(*ventas, cliente).value_or(true)))
        return std::nullopt;
    Documento_Cobro c;
    c.Total = pasarFormatoTotal(T);
    if (c.Total.isEmpty())
        c.Total = Basico::Importe_SQL(T);
    c.Serie = d.doc.Serie;
    c.Ano = d.Ano_Actual;
    c.Nombre_Form = d.doc.Nombre_Form;
    c.FPago = d.Forma_Pago;
    c.Dependiente = d.doc.Vendedor;
    c.Cliente = cliente;
    c.Origenes = d.Origenes;
    return c;
}

Documento_Ticket Ticket_Pasado(const Origen_Paso& o, const Eleccion_Paso& e)
{
    Documento_Ticket t;
    auto ventas = Basico::abreVentas();
    if (!ventas)
        return t;
    Eleccion_Paso sinPago = e;
    sinPago.Pago.reset();
    const Documento_Grabar d = Documento_Pasado(*ventas, o, sinPago);
    const Cabecera_Totales c = pasarCabecera(d, o.cabecera);
    const Totales totales = Calcula_Totales(Datos_Documento(d.doc.Lineas, d.doc.Obra, c));
    const Estado_Editor& est = Estado();
    t.Serie = d.doc.Serie;
    t.Nombre_Form = d.doc.Nombre_Form;
    t.Fecha = d.doc.Fecha ? d.doc.Fecha->toString(QStringLiteral("dd/MM/yyyy")) : QString();
    t.Hora = est.Hora;
    t.Desglose = est.Desglose;
    t.Cliente = d.doc.Cliente.value_or(QString());
    t.Dependiente = d.doc.Vendedor;
    t.txtFPago = d.Forma_Pago;
    for (const Linea& l : d.doc.Lineas)
        t.Lineas.push_back({l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8]});
    // A ticket's boxes with a final discount: the lines' total apart, the payable in the total.
    t.Descuento_Visible = c.Descuento_Abs != 0;
    const bool ticket = t.Nombre_Form == QLatin1String("Ticket");
    if (t.Descuento_Visible) {
        t.txtTotal = pasarFormatoTotal(ticket ? totales.A_Pagar : totales.Total);
        t.txtSubTotal = pasarFormatoTotal(ticket ? totales.Total : totales.A_Pagar);
        t.txtDtoAbs = pasarFormatoTotal(c.Descuento_Abs);
        t.cmbTDescuento = d.doc.TDescAbs;
    } else {
        t.txtTotal = pasarFormatoTotal(totales.Total);
    }
    t.Recargo_Cliente = c.Recargo_Cliente;
    t.Iva_Incluido = ticket || c.Iva_Incluido;
    t.Retencion = c.Retencion;
    t.Iva_Fijado = c.Iva_Fijado;
    t.REq_Fijado = c.REq_Fijado;
    t.Tasa_Documento = c.Tasa_Documento;
    t.Tasa_Defecto = c.Tasa_Defecto;
    for (const Linea_Obra& x : d.doc.Obra)
        t.Obra.push_back(x.Total);
    return t;
}

Recibo_Preparado Prepara_Recibo(const Origen_Paso& o)
{
    Recibo_Preparado p;
    const Documento& doc = o.d.doc;
    // The payable the document stores (after its final discount and withholding).
    p.Importe = o.d.A_Pagar.isEmpty() ? o.d.Total : o.d.A_Pagar;
    p.Expedicion = platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    p.Concepto = Concepto_Recibo(doc.Nombre_Form, doc.Numero);
    p.Pagador = doc.Cliente.value_or(QString());
    if (!p.Pagador.isEmpty()) {
        if (auto ventas = Basico::abreVentas()) {
            const QString codigo = doc.CodCli.value_or(QString()).trimmed();
            const QVariant v = codigo.isEmpty()
                                   ? ventas->scalar(QStringLiteral("SELECT [Datos Bancarios] FROM Clientes WHERE Nombre = ?"),
                                                    {p.Pagador})
                                   : ventas->scalar(QStringLiteral("SELECT [Datos Bancarios] FROM Clientes WHERE Codigo = ?"),
                                                    {codigo});
            if (v.isValid() && !v.isNull())
                p.Cuenta = v.toString();
        }
    }
    p.Tipo = doc.Nombre_Form;
    p.Numero = o.d.ID_Actual;
    p.Serie = o.d.Serie_Cargada;
    p.Ano = o.d.Ano_Actual;
    p.Sello = o.d.Sello_Leido;
    return p;
}

} // namespace Universal
