#include "pos/Tactil_Finaliza.h"

#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/FPago.h"
#include "masters/Series.h"
#include "masters/Ticket_Ajustes.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/ports.h"
#include "platform/query.h"
#include "pos/ConfTicket.h"

namespace cobroTactil {

namespace {

// Rounds to `decimales` decimals, halves away from zero as the amount reads in decimal.
qint64 cobroRedondea(double valor, int decimales)
{
    const double escala = std::pow(10.0, decimales);
    const double a = std::abs(valor) * escala;
    const double entero = std::floor(a);
    const double resto = a - entero;
    double r = std::abs(resto - 0.5) < 1e-7 * std::max(1.0, a) ? entero + 1 : std::round(a);
    if (r > 9e15)
        r = 0;
    const qint64 n = qint64(r);
    return valor < 0 ? -n : n;
}

} // namespace

Formas_Pago Carga_Formas_Pago(platform::Database& db)
{
    Formas_Pago f;
    int efectivo = 0;
    for (const QString& nombre : FPago::Formas_Pago(db).value_or(QStringList())) {
        f.Nombres.push_back(nombre);
        if (nombre.trimmed() == QLatin1String("EFECTIVO"))
            efectivo = int(f.Nombres.size());
    }
    f.Nombres.push_back(kFormaVale);
    for (size_t i = 0; i < f.Nombres.size(); ++i) {
        if (!FPago::Es_Banco_Caja(FPago::Devuelve_Banco(db, f.Nombres[i])))
            continue;
        const QString caja = f.Nombres[i];
        f.Nombres.erase(f.Nombres.begin() + qsizetype(i));
        f.Nombres.insert(f.Nombres.begin(), caja);
        const int movida = int(i) + 1;
        if (efectivo == movida)
            efectivo = 1;
        else if (efectivo != 0 && efectivo < movida)
            ++efectivo;
        break;
    }
    // Without an "EFECTIVO" row the notes go to row 1, the cash box's when there is one.
    f.Fila_Efectivo = efectivo > 0 ? efectivo : 1;
    return f;
}

Formas_Pago Carga_Formas_Pago()
{
    auto db = Basico::abreVentas();
    if (!db) {
        Formas_Pago f;
        f.Nombres.push_back(kFormaVale);
        return f;
    }
    return Carga_Formas_Pago(*db);
}

QString Texto_Inicial(const Pagos& pagos, const QString& Nombre_Forma)
{
    for (int k = 1; k <= 3; ++k)
        if (pagos.FPago(k) == Nombre_Forma) {
            const QString texto = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, pagos.IPago(k));
            return texto.isEmpty() ? Basico::Importe_SQL(pagos.IPago(k)) : texto;
        }
    return QString();
}

int Decimales_Totales()
{
    const QString cero = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, 0);
    if (cero.isEmpty())
        return 2;
    const qsizetype punto = cero.indexOf(u'.');
    if (punto < 0)
        return 0;
    return int(qMin<qsizetype>(2, cero.size() - punto - 1));
}

qint64 Centimos(const QString& texto, int decimales)
{
    const int d = qBound(0, decimales, 2);
    const qint64 n = cobroRedondea(platform::textValue(texto), d);
    qint64 factor = 1;
    for (int i = d; i < 2; ++i)
        factor *= 10;
    return n * factor;
}

QString Texto_Centimos(qint64 centimos)
{
    return Basico::Importe_SQL(double(centimos) / 100.0);
}

Cambio Calcula_Cambio(const std::vector<QString>& textos, const QString& total, int decimales)
{
    qint64 pagado = 0;
    for (const QString& t : textos)
        pagado += Centimos(t, decimales);
    const qint64 importeTotal = Centimos(total, decimales);
    Cambio c;
    c.Diferencia = pagado - importeTotal;
    if (c.Diferencia < 0) {
        c.Rotulo = QStringLiteral("Faltan:");
        c.Importe = Texto_Centimos(-c.Diferencia);
        c.Falta = true;
    } else {
        c.Rotulo = QStringLiteral("Cambio:");
        if (importeTotal >= 0)
            c.Importe = Texto_Centimos(c.Diferencia);
    }
    return c;
}

QString Suma_Efectivo(const QString& texto, qint64 centimos, int decimales)
{
    return Texto_Centimos(Centimos(texto, decimales) + centimos);
}

QString Pulsa_Numero(const QString& texto, int k)
{
    if (k >= 0 && k <= 9)
        return texto + QString::number(k);
    if (k == 10)
        return texto + u'.';
    if (k == 11)
        return QString();
    return texto;
}

Reparto Reparte_Pagos(const std::vector<QString>& nombres, const std::vector<QString>& textos, const QString& Metodo_Inicial,
                      int decimales)
{
    Reparto r;
    r.Metodo = Metodo_Inicial;
    int usados = 0;
    for (size_t i = 0; i < textos.size(); ++i) {
        const qint64 c = Centimos(textos[i], decimales);
        r.Entregado += c;
        if (c == 0)
            continue;
        if (++usados > 3) {
            r.error = kMsgMasDeTresPagos;
            continue;
        }
        const QString nombre = i < nombres.size() ? nombres[i] : QString();
        r.pagos.Pon(usados, nombre, double(c) / 100.0);
        r.Metodo = usados == 1 ? nombre : QStringLiteral("Mixto");
    }
    return r;
}

bool Limpia_Visor(const QString& Serie)
{
    const QString puerto = ConfTicket::Puerto_Visor(Serie).section(u'^', 0, 0).trimmed();
    if (puerto.isEmpty())
        return true;
    // Only a port: a bare name would be a file of the data folder, which this must never empty.
    if (!platform::isPortName(puerto))
        return false;
    platform::Port p;
    if (!p.open(puerto, platform::Port::Mode::Output))
        return false;
    if (puerto.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) && !p.setSerial(platform::SerialSettings()))
        return false;
    return p.write(QByteArrayLiteral("     \r\n     \r\n"));
}

Pasos Pasos_Defecto()
{
    Pasos p;
    p.Corta = [] { ConfTicket::Corta_Papel(QString()); };
    p.Cede = [] {};
    p.Abre_Cajon = [] { ConfTicket::Abre_Cajon(Series::Serie_Defecto(), true, true); };
    return p;
}

Fin Finaliza_Venta(Tactil::Ticket& t, const std::vector<QString>& nombres, const std::vector<QString>& textos,
                   const Opciones& o, const Pasos& pasos)
{
    Fin fin;
    const int decimales = Decimales_Totales();
    Reparto r = Reparte_Pagos(nombres, textos, t.FPago, decimales);
    if (!r.error.isEmpty()) {
        fin.error = r.error;
        return fin;
    }
    Tactil::Revisa_Numero(t);
    const double entregado = double(r.Entregado) / 100.0;
    t.Dependiente = o.Dependiente;
    Limpia_Visor(t.Serie);
    ::Ticket::Graba_Opciones_Impresion(o.Imprimir, o.Desglose, o.Copias);

    const Pagos antes = t.Cobro;
    const QString fpagoAntes = t.FPago;
    const int desgloseAntes = t.Desglose;
    r.pagos.Vale = t.Cobro.Vale;
    t.Cobro = r.pagos;
    t.Desglose = o.Desglose ? 1 : 0;
    t.FPago = r.Metodo;

    if (o.Imprimir && pasos.Imprime) {
        const double n = std::round(platform::textValue(o.Copias.trimmed()));
        for (int i = 0; i < n && i < 100; ++i) {
            pasos.Imprime(t, entregado, true);
            if (pasos.Corta)
                pasos.Corta();
            if (pasos.Cede)
                pasos.Cede();
        }
    }
    if (o.Regalo && pasos.Imprime) {
        pasos.Imprime(t, entregado, false);
        if (pasos.Corta)
            pasos.Corta();
    }

    const Tactil::Resultado g = Tactil::Graba_Ticket(t, t.FPago, t.Desglose);
    if (!g.ok) {
        t.Cobro = antes;
        t.FPago = fpagoAntes;
        t.Desglose = desgloseAntes;
        fin.error = g.error.isEmpty() ? Tactil::kMsgNoGrabado : g.error;
        return fin;
    }
    Tactil::Restaura(t);
    if (!o.Cajon_Abierto && pasos.Abre_Cajon)
        pasos.Abre_Cajon();
    ::Ticket::Graba_Apertura(o.Cajon);
    t.Cobro.Limpia();
    fin.ok = true;
    return fin;
}

} // namespace cobroTactil
