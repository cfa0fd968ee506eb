#include "documents/Pasar.h"

#include "dialogs/Monedas.h"
#include "documents/Precios_Documento.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Consultas.h"
#include "masters/Arts_Impuestos.h"
#include "masters/Impu.h"
#include "masters/Impuestos.h"
#include "masters/Vendedores.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "sales/Cobro_Reglas.h"
#include "sales/Saldo_Cliente.h"
#include "sales/Ventas_Dia.h"

#include <array>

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

// Each line's amount from its price, units and discount, as the editor writes it.
void pasarRecalculaLinea(Linea& l)
{
    l[6] = Basico::Importe_SQL(Importe_Linea(Valor(l[4]), Valor(l[3]), Valor(l[5])));
}

// The totals of the document computed again from its lines.
void pasarTotales(Documento_Grabar& d, Cabecera_Totales c)
{
    c.Ticket = d.doc.Nombre_Form == QLatin1String("Ticket");
    c.Iva_Incluido = !c.Ticket && !EsCompra(d.doc.Nombre_Form) && d.Iva_Incluido;
    c.Tasa_Documento = Valor(d.PorcIva);
    const Totales t = Calcula_Totales(Datos_Documento(d.doc.Lineas, d.doc.Obra, c));
    d.Base = pasarFormatoTotal(t.Base);
    if (t.Porc_Iva)
        d.PorcIva = Basico::Numero_SQL(*t.Porc_Iva);
    d.PorcRec = t.Porc_Rec ? Basico::Numero_SQL(*t.Porc_Rec) : QString();
    d.Total = pasarFormatoTotal(t.Total);
    d.A_Pagar = pasarFormatoTotal(t.A_Pagar);
}

// The customer's invoice-to party, found by its code when known: name and code; nullopt when
// it has none.
std::optional<std::pair<QString, QString>> pasarFacturarA(platform::Database& ventas, const QString& codigo,
                                                          const QString& nombre)
{
    const QVariant v = codigo.trimmed().isEmpty()
                           ? ventas.scalar(QStringLiteral("SELECT FacturarA FROM Clientes WHERE Nombre = ?"), {nombre})
                           : ventas.scalar(QStringLiteral("SELECT FacturarA FROM Clientes WHERE Codigo = ?"), {codigo.trimmed()});
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty() || v.toString() == nombre)
        return std::nullopt;
    const QString otro = v.toString();
    const QVariant c = ventas.scalar(QStringLiteral("SELECT Codigo FROM Clientes WHERE Nombre = ?"), {otro});
    return std::make_pair(otro, c.isValid() && !c.isNull() ? c.toString() : QString());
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
    if (Nombre_Form == QLatin1String("Pres"))
        return {QStringLiteral("Ticket"), QStringLiteral("Albarán"), QStringLiteral("Factura"), QStringLiteral("Pedido"),
                QStringLiteral("Recibo")};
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
                QStringLiteral("Recibo"), QStringLiteral("Ticket de abono")};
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
    if (d->Codigo == QLatin1String("Ticket") || d->Codigo == QLatin1String("Alb") || d->Codigo == QLatin1String("Fact"))
        return Origen == QLatin1String("Pres") ? 1 : 0;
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
        l[3] = Basico::Numero_SQL(-Valor(l[3]));
        l[6] = Basico::Numero_SQL(-Valor(l[6]));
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

Documento_Grabar pasarDocumento(platform::Database& ventas, const Origen_Paso& o, const Eleccion_Paso& e)
{
    const QString origen = o.d.doc.Nombre_Form;
    const auto destino = Destino_Pasar(e.Destino);
    Documento_Grabar d = o.d;
    Documento& doc = d.doc;
    if (destino && !destino->Codigo.isEmpty())
        doc.Nombre_Form = destino->Codigo;
    const QString texto = destino ? destino->Texto : QString();
    d.Corrector = Signo_Pasar(e.Destino, origen);

    const bool desdeTicket = origen == QLatin1String("Ticket");
    if (texto == QLatin1String("Ticket")) {
        // Net prices: each line raised by its own rate, and its surcharge when the party pays it.
        if (!d.Iva_Incluido && origen != QLatin1String("Ticket")) {
            for (Linea& l : doc.Lineas) {
                if (l[4].trimmed().isEmpty())
                    continue;
                const double tasa = Valor(l[8]);
                const double recargo = o.cabecera.Recargo_Cliente ? Impuestos::Devuelve_Recargo_Segun_Iva(tasa) : 0;
                l[4] = Precio_En_Final(l[4], tasa + recargo);
                pasarRecalculaLinea(l);
            }
        }
    } else if (pasarAbono(texto)) {
        Cambia_Signo_Lineas(doc.Lineas);
    } else if (desdeTicket
               && (texto == QLatin1String("Presupuesto") || texto == QLatin1String("Albarán")
                   || texto == QLatin1String("Factura") || texto == QLatin1String("Parte de Reparación"))) {
        d.PorcRec = Basico::Numero_SQL(Impu::Devuelve_Tasa_Impuesto(ventas, o.d.doc.Serie, 2, 1));
        d.PorcIva = Basico::Numero_SQL(Impu::Devuelve_Tasa_Impuesto(ventas, o.d.doc.Serie, 1, 1));
        if (e.Iva_Incluido && texto != QLatin1String("Parte de Reparación")) {
            d.Iva_Incluido = true;
        } else {
            d.Iva_Incluido = false;
            for (Linea& l : doc.Lineas) {
                if (l[4].trimmed().isEmpty())
                    continue;
                l[4] = Precio_En_Base(l[4], Arts::Devuelve_Tasa(ventas, l[1]));
                pasarRecalculaLinea(l);
            }
        }
    } else if (texto == QLatin1String("Pedido")) {
        Aplica_Precios_Compra(ventas, doc.Lineas);
    }
    if (texto == QLatin1String("Factura")) {
        if (const auto otro = pasarFacturarA(ventas, doc.CodCli.value_or(QString()), doc.Cliente.value_or(QString()))) {
            doc.Cliente = otro->first;
            doc.CodCli = otro->second;
        }
        if (desdeTicket)
            d.Cobrado = true;
    }
    // A new document of today in the chosen series. A collected sale passed into the document
    // that carries it in the day's takings keeps how it was paid (method and slots, change
    // included; what it left owing is on the balance already); any other is paid in cash,
    // without slots.
    doc.Numero = 0;
    doc.Serie = e.Serie;
    doc.Fecha = platform::Clock::today();
    doc.Hora.reset();
    doc.Envio.reset();
    const bool llevaPago = d.Cobrado && !pasarAbono(texto) && !d.Forma_Pago.trimmed().isEmpty()
                           && Ventas_Dia::Lleva(origen, doc.Nombre_Form);
    if (llevaPago) {
        d.Saldo_En_Origen = true;
    } else {
        // What the source left owed stays owed in a document that holds debts.
        const double debido = pasarAbono(texto) || !Clientes::Lleva_Deuda(doc.Nombre_Form)
                                  ? 0
                                  : Clientes::Importe_Debido((d.Cobrado ? QStringLiteral("1") : QStringLiteral("0")) + d.Forma_Pago,
                                                             doc.FPago, doc.IPago, Valor(o.d.A_Pagar.isEmpty() ? o.d.Total : o.d.A_Pagar));
        doc.FPago = {};
        doc.IPago = {0, 0, 0};
        if (debido != 0) {
            doc.FPago[0] = QStringLiteral("Pendiente");
            doc.IPago[0] = debido;
        }
        d.Forma_Pago = QStringLiteral("Efectivo");
    }
    d.Vales.clear();
    d.Vale_Emitido.reset();
    d.Contabiliza.reset();
    d.ID_Actual = -1;
    d.Serie_Cargada = e.Serie;
    d.Ano_Actual = doc.Fecha->year();
    pasarTotales(d, o.cabecera);
    d.Origenes.clear();
    return d;
}

} // namespace

Documento_Grabar Documento_Pasado(platform::Database& ventas, const Origen_Paso& o, const Eleccion_Paso& e)
{
    Documento_Grabar d = pasarDocumento(ventas, o, e);
    // A payment carried over was charged for the source's payable: the new document asks the
    // same, so prices without VAT that would round it to another amount keep their VAT.
    if (d.Saldo_En_Origen && !d.Iva_Incluido && !EsCompra(d.doc.Nombre_Form)) {
        const int decimales = int(Monedas::Decimales_Final(Basico::Moneda_Activa).value_or(2));
        const QString antes = o.d.A_Pagar.isEmpty() ? o.d.Total : o.d.A_Pagar;
        if (Cobro::Centimos(d.A_Pagar, decimales) != Cobro::Centimos(antes, decimales)) {
            Eleccion_Paso con_iva = e;
            con_iva.Iva_Incluido = true;
            d = pasarDocumento(ventas, o, con_iva);
        }
    }
    // The source, found by the key it was loaded with. A document is passed on once: the save
    // refuses a source passed on meanwhile.
    if (o.d.ID_Actual != -1) {
        const QString& origen = o.d.doc.Nombre_Form;
        const auto [nombre, femenino] = pasarNombreOrigen(origen, o.d.ID_Actual, o.d.Serie_Cargada);
        d.Origenes.push_back(Origen_Grabar {origen, o.d.ID_Actual, o.d.Serie_Cargada, o.d.Ano_Actual, true, nombre, femenino});
    }
    return d;
}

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
    const Documento_Grabar d = Documento_Pasado(*ventas, o, e);
    ventas.reset();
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

Recibo_Preparado Prepara_Recibo(const Origen_Paso& o)
{
    Recibo_Preparado p;
    const Documento& doc = o.d.doc;
    p.Importe = o.d.Total;
    p.Expedicion = platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    const QString numero = QString::number(doc.Numero);
    if (doc.Nombre_Form == QLatin1String("Alb"))
        p.Concepto = QStringLiteral("Albarán Nº: ") + numero;
    else if (doc.Nombre_Form == QLatin1String("Fact"))
        p.Concepto = QStringLiteral("Factura Nº: ") + numero;
    else if (doc.Nombre_Form == QLatin1String("Reps"))
        p.Concepto = QStringLiteral("Parte de Reparación Nº: ") + numero;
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
    return p;
}

} // namespace Universal
