#include "reports/BenCoste.h"

#include <algorithm>
#include <cmath>

#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "masters/AsistImpu.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "reports/Informes.h"
#include "reports/Rentabilidad.h"
#include "sales/Ventas_Dia.h"

namespace BenCoste {

namespace {

const QString kFicheroFormula = QStringLiteral("frmBenCoste.ini");

// A line's cost with its tax, as a price is costed, rounded to the prices' decimals. Each
// article's price is read and rounded once, and with each rate's tax once.
class benCosteCosteo {
public:
    benCosteCosteo(const Informes::Formato_Importes& precio, Rentabilidad::Articulos_Leidos& arts, bool ConIva, bool Rebu)
        : m_precio(precio), m_arts(arts), m_conIva(ConIva), m_rebu(Rebu)
    {
    }

    double Linea(const QString& codigo, double cantidad, double tasa)
    {
        const std::size_t i = std::size_t(m_arts.Indice(codigo));
        if (i >= m_articulos.size())
            m_articulos.resize(i + 1);
        Articulo& a = m_articulos[i];
        if (!a.Leido)
            lee(a, codigo);
        if (!a.ConIva)
            return a.Precio * cantidad;
        for (const auto& [t, p] : a.Con_Tasa)
            if (t == tasa)
                return p * cantidad;
        const double p = m_precio.Redondea(a.Precio * (1 + tasa * 0.01));
        if (!std::isnan(tasa))
            a.Con_Tasa.emplace_back(tasa, p);
        return p * cantidad;
    }

private:
    struct Articulo {
        bool Leido = false;
        double Precio = 0;     // rounded
        bool ConIva = false;   // costed with the line's tax
        std::vector<std::pair<double, double>> Con_Tasa;   // rate, price with its tax
    };

    // A line without an article costs nothing.
    void lee(Articulo& a, const QString& codigo)
    {
        a.Leido = true;
        if (!codigo.isEmpty()) {
            a.Precio = m_precio.Redondea(m_arts.Precio_Compra(codigo));
            a.ConIva = m_conIva || (m_rebu && m_arts.Es_REBU(codigo));
        }
    }

    const Informes::Formato_Importes& m_precio;
    Rentabilidad::Articulos_Leidos& m_arts;
    const bool m_conIva, m_rebu;
    std::vector<Articulo> m_articulos;   // by the article's place in m_arts
};

// A line's stored quantity (Informes::Valor_Texto, without its copy when there is no comma).
double benCosteCantidad(const QString& cantidad)
{
    for (const QChar c : cantidad)
        if (c == u',')
            return Informes::Valor_Texto(cantidad);
    return platform::textValue(cantidad);
}

// The cost of a document's lines (the header's rate for a line without one); unset when its
// lines could not be read.
std::optional<double> benCosteDocumento(benCosteCosteo& costeo, const Ventas_Dia::Documento& d)
{
    if (!d.Lineas_Leidas)
        return std::nullopt;
    double coste = 0;
    for (const Ventas_Dia::Linea& l : d.Lineas)
        coste += costeo.Linea(l.Codigo, benCosteCantidad(l.Cantidad), l.Tasa.value_or(d.Iva));
    return coste;
}

} // namespace

QStringList Formulas()
{
    return {QStringLiteral("PVP Venta - PVP Compra"), QStringLiteral("Base Venta - Base Compra"),
            QStringLiteral("PVP Venta - Base Compra"), QStringLiteral("Base Venta - PVP Compra")};
}

Resultado Calcula_Beneficios_Coste(platform::Database& db, const Filtros& f)
{
    Resultado r;
    const Informes::Formato_Importes total(Basico::Moneda_Activa);
    const Informes::Formato_Importes precio(Basico::Moneda_Activa, false);
    Rentabilidad::Articulos_Leidos arts(db);
    const bool totales = f.Formula == 0 || f.Formula == 2;
    benCosteCosteo costeo(precio, arts, f.Formula == 0 || f.Formula == 3, AsistImpu::Trabaja_REBU());
    const bool conTicket = Informes::Con_Ticket();
    double ventas = 0, costes = 0;
    if (f.Inicio.isValid() && f.Fin.isValid()) {
        // Tickets and invoices, each sale once (a ticket passed on into an invoice counts through
        // the invoice): each year's tickets, then its invoices.
        Ventas_Dia::Opciones o;
        // Delivery notes too: a sale counts on the day it was made, under the document that holds
        // it now.
        o.Albaranes = true;
        o.Titular = true;
        o.Lineas = true;
        o.Totales = false;
        o.Pagos = o.Hora = o.Vendedor = false;
        Ventas_Dia::Resultado leidos = Ventas_Dia::Lee(db, f.Inicio, f.Fin.addDays(1), std::nullopt, o);
        r.No_Leidos = leidos.No_Leidos;
        std::vector<Ventas_Dia::Documento*> orden;
        orden.reserve(leidos.Documentos.size());
        // (a later payment is no sale of its day)
        for (Ventas_Dia::Documento& d : leidos.Documentos)
            if (!d.Solo_Cobro)
                orden.push_back(&d);
        const auto porAno = [](const Ventas_Dia::Documento* a, const Ventas_Dia::Documento* b) { return a->Ano < b->Ano; };
        if (!std::is_sorted(orden.begin(), orden.end(), porAno))
            std::stable_sort(orden.begin(), orden.end(), porAno);
        r.filas.reserve(orden.size());
        QDate fecha;
        QString textoFecha;
        for (Ventas_Dia::Documento* documento : orden) {
            Ventas_Dia::Documento& d = *documento;
            const bool esTicket = d.Tipo == QLatin1String("Ticket");
            Fila x;
            x.Numero = Informes::Texto_Numero(d.Numero, conTicket ? (esTicket ? "-T" : d.Tipo == QLatin1String("Alb") ? "-A" : "-F") : "");
            // (documents come by day: each day written once)
            if (d.Fecha != fecha || textoFecha.isNull()) {
                fecha = d.Fecha;
                textoFecha = Informes::Texto_Fecha(fecha);
            }
            x.Fecha = textoFecha;
            x.Cliente = std::move(d.Cliente);
            const double venta = double(totales ? d.A_Pagar : d.Base) / 100;
            x.Venta = total(venta);
            const double s = total.Redondea(venta);   // the number its text shows
            const auto coste = benCosteDocumento(costeo, d);
            if (!coste) {
                ++r.Sin_Coste;
                r.filas.push_back(std::move(x));
                continue;
            }
            const double k = *coste;
            ventas += s;
            costes += k;
            x.Coste = total(k);
            x.Beneficio = total(s - k);
            if (k != 0)
                x.Porc = total(std::fabs(s - k) / k * 100);
            r.filas.push_back(std::move(x));
        }
    }
    r.Base = total(total.Redondea(ventas));
    r.Coste = total(costes);
    r.Beneficio = total(ventas - costes);
    const double B = Informes::Valor_Texto(r.Base);
    const double P = Informes::Valor_Texto(r.Beneficio);
    double margen = 0;
    if (std::fabs(B) > 0.0001) {
        margen = P / B * 100;
        if (P < 0 && B < 0)
            margen = -margen;
    }
    r.Margen = total(margen);
    return r;
}

std::optional<int> Lee_Formula()
{
    const QString ruta = Basico::Ruta_Fichero(kFicheroFormula);
    if (!platform::fileExists(ruta))
        return 0;
    const auto lineas = platform::readLines(ruta);
    const double n = lineas && !lineas->isEmpty() ? platform::textValue(lineas->front().trimmed()) : 0;
    if (n < -1 || n > 3 || n != std::trunc(n))
        return std::nullopt;
    return int(n);
}

bool Graba_Formula(int Formula)
{
    return platform::writeLinesOrTell(Basico::Ruta_Fichero(kFicheroFormula), {platform::settingsNumber(Formula)});
}

} // namespace BenCoste
