#include "pos/Tactil_Finaliza.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "dialogs/Monedas.h"
#include "foundation/numero_tecleado.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/FPago.h"
#include "masters/Series.h"
#include "sales/Cobros_Registro.h"
#include "sales/Saldo_Cliente.h"
#include "sales/Ventas_Dia.h"
#include "sales/Ticket_Ajustes.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/ports.h"
#include "platform/query.h"
#include "pos/ConfTicket.h"

namespace cobroTactil {

QString Texto_Inicial(const Pagos& pagos, const QString& Nombre_Forma)
{
    for (int k = 1; k <= 3; ++k)
        if (pagos.FPago(k) == Nombre_Forma) {
            const QString texto = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, pagos.IPago(k));
            return texto.isEmpty() ? Basico::Importe_SQL(pagos.IPago(k)) : texto;
        }
    return QString();
}

Antes Tomado_Antes(const Tactil::Ticket& t, const std::vector<QString>& Nombres)
{
    Antes a;
    a.Tomado.assign(Nombres.size(), 0);
    a.Total = std::llround(Tactil::Total_Mostrado(t) * 100);
    a.Debido = a.Total;
    if (t.ID == -1)
        return a;
    auto ventas = Basico::abreVentas();
    if (!ventas)
        return a;
    const Cobros_Registro::Clave doc {t.Ano, QStringLiteral("Ticket"), t.ID, t.Serie};
    const auto tomado = Cobros_Registro::Tomado_Antes(*ventas, doc, {}, a.Total);
    if (!tomado)
        return a;
    qint64 suma = 0;
    for (const Ventas_Dia::Parte& p : *tomado)
        for (size_t i = 0; i < Nombres.size(); ++i)
            if (Nombres[i].trimmed().compare(p.Forma.trimmed(), Qt::CaseInsensitive) == 0) {
                a.Tomado[i] += p.Centimos;
                suma += p.Centimos;
                break;
            }
    // (one that took nothing yet, held or left owed, is asked whole on its stored rows)
    if (suma == 0)
        return a;
    a.Aparte = true;
    a.Debido = a.Total - suma;
    return a;
}

QString Total_Pedido(const Tactil::Ticket& t, const Antes& a)
{
    return a.Aparte ? Texto_Centimos(a.Debido) : t.Total_Texto;
}

QString Texto_Tomado(const Antes& a)
{
    qint64 antes = 0;
    for (const qint64 c : a.Tomado)
        antes += c;
    if (!a.Aparte || antes == 0)
        return QString();
    QString texto = QStringLiteral("Cobrado antes: %1 de %2").arg(Texto_Centimos(antes), Texto_Centimos(a.Total));
    if (a.Debido != 0)
        texto += (a.Debido > 0 ? QStringLiteral(". A cobrar: %1") : QStringLiteral(". A devolver: %1")).arg(Texto_Centimos(std::abs(a.Debido)));
    return texto;
}

QString Texto_Propuesto(const Tactil::Ticket& t, const QString& Nombre_Forma)
{
    if (t.ID != -1) {
        const std::vector<QString> nombres = Carga_Formas_Pago().Nombres;
        const Antes a = Tomado_Antes(t, nombres);
        if (a.Aparte) {
            qint64 pendiente = 0;
            for (int k = 1; k <= 3; ++k)
                if (t.Cobro.FPago(k).trimmed().compare(Ventas_Dia::kCuentaPendiente, Qt::CaseInsensitive) == 0)
                    pendiente += std::llround(t.Cobro.IPago(k) * 100);
            auto ventas = Basico::abreVentas();
            const bool debe = ventas && Clientes::Puede_Deber(*ventas, t.Cliente).value_or(false);
            const QString efectivo = ventas ? Ventas_Dia::Forma_Efectivo(*ventas) : QString();
            const std::vector<qint64> filas = Cobro::Propuestos_Guardado(nombres, a.Tomado, a.Debido, pendiente, debe, efectivo);
            for (size_t i = 0; i < nombres.size(); ++i)
                if (nombres[i] == Nombre_Forma)
                    return filas[i] == 0 ? QString() : Texto_Centimos(filas[i]);
            return QString();
        }
    }
    const QString guardado = Texto_Inicial(t.Cobro, Nombre_Forma);
    if (t.ID == -1 || Nombre_Forma != kFormaVale || t.FPago.trimmed() != kFormaVale || t.Cobro.Vale || t.Cobro.Vale_Emitido)
        return guardado;
    for (int k = 1; k <= 3; ++k)
        if (t.Cobro.IPago(k) != 0)
            return guardado;
    const qint64 total = std::llround(Tactil::Total_Mostrado(t) * 100);
    return total < 0 ? Texto_Centimos(total) : guardado;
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
    const Cobro::Reparto c = Cobro::Reparte(nombres, textos, Metodo_Inicial, decimales);
    Reparto r;
    r.Metodo = c.Metodo;
    r.Entregado = c.Entregado;
    for (int k = 1; k <= 3; ++k)
        r.pagos.Pon(k, c.FPago[size_t(k - 1)], c.IPago[size_t(k - 1)]);
    if (c.Usados > 3)
        r.error = kMsgMasDeTresPagos;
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
    // The default series read once for both steps of a sale (the sale's commit would have it read again).
    auto serie = std::make_shared<std::optional<QString>>();
    p.Abre_Cajon = [serie] {
        ConfTicket::Abre_Cajon(serie->has_value() ? **serie : Series::Serie_Defecto(), false, true);
        serie->reset();
    };
    p.Cajon_Registrado = [serie] {
        platform::Database* db = Tactil::Conexion_Venta(platform::Clock::today().year());
        *serie = db ? Series::Serie_Defecto(*db) : Series::Serie_Defecto();
        return ConfTicket::Cajon_Registrable(**serie, true);
    };
    return p;
}

Fin Finaliza_Venta(Tactil::Ticket& t, const std::vector<QString>& nombres, const std::vector<QString>& textos,
                   const Opciones& o, const Pasos& pasos)
{
    Fin fin;
    // The desk's rules: a sale's rows reach the total (what is left owed in "Pendiente"), a
    // return's give back exactly the amount (a positive row turned negative), all in range.
    Tactil::Muestra_Total(t);
    const int decimales = Decimales_Totales();
    fin.Textos = textos;
    // A stored ticket's rows hold what changes hands now; what it took or gave before joins them:
    // it is stored paid as a whole.
    const Antes a = o.Tomado.value_or(Antes {});
    const QString pedido = Total_Pedido(t, a);
    if (auto mensaje = Cobro::Importes_Correctos(nombres, fin.Textos, pedido, decimales)) {
        fin.error = *mensaje;
        return fin;
    }
    std::vector<QString> filas = fin.Textos;
    qint64 ahora = 0;
    for (size_t i = 0; i < filas.size(); ++i) {
        ahora += Centimos(filas[i], decimales);
        if (a.Aparte && i < a.Tomado.size() && a.Tomado[i] != 0)
            filas[i] = Texto_Centimos(Centimos(filas[i], decimales) + a.Tomado[i]);
    }
    Reparto r = Reparte_Pagos(nombres, filas, t.FPago, decimales);
    if (!r.error.isEmpty()) {
        fin.error = r.error;
        return fin;
    }
    // Nothing changes hands now, no row typed: the stored payment stays as it is stored (a credit
    // note stored under its method only is not written into a slot).
    if (a.Aparte && a.Debido == 0
        && std::all_of(fin.Textos.begin(), fin.Textos.end(), [decimales](const QString& x) { return Centimos(x, decimales) == 0; })) {
        r.pagos = t.Cobro;
        r.Metodo = t.FPago;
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
    // The change goes with the payments, so that every copy prints what was handed back (for a
    // return, the cash given back: what its rows paid out).
    Tactil::Muestra_Total(t);
    const Cambio cambio = Calcula_Cambio(fin.Textos, pedido, decimales);
    r.pagos.Cambio = ahora < 0 ? double(-ahora) / 100.0 : cambio.Falta ? 0 : double(cambio.Diferencia) / 100.0;
    t.Cobro = r.pagos;
    t.Desglose = o.Desglose ? 1 : 0;
    t.FPago = r.Metodo;

    const bool abreCajon = !o.Cajon_Abierto && pasos.Abre_Cajon;
    const bool registraCajon = abreCajon && pasos.Cajon_Registrado && pasos.Cajon_Registrado();
    const Tactil::Resultado g = Tactil::Graba_Ticket(t, t.FPago, t.Desglose, registraCajon);
    if (!g.ok) {
        t.Cobro = antes;
        t.FPago = fpagoAntes;
        t.Desglose = desgloseAntes;
        fin.error = g.error.isEmpty() ? Tactil::kMsgNoGrabado : g.error;
        return fin;
    }
    // A stored ticket paid again is stored with its whole payment; its paper, like a new sale's,
    // says what changed hands now: what was handed over by method and the change.
    double entregadoImpreso = entregado;
    if (a.Aparte) {
        const Reparto ahoraPagos = Reparte_Pagos(nombres, fin.Textos, r.Metodo, decimales);
        for (int k = 1; k <= 3; ++k)
            t.Cobro.Pon(k, ahoraPagos.pagos.FPago(k), ahoraPagos.pagos.IPago(k));
        entregadoImpreso = double(ahoraPagos.Entregado) / 100.0;
    }
    // Printed once stored: the paper carries the number the ticket was stored under.
    // A printer that fails once is not tried again for this sale: one message says what is left.
    QString errorImpresion;
    int copias = 0, impresas = 0;
    if (o.Imprimir && pasos.Imprime) {
        const double n = std::nearbyint(Basico::Numero_Tecleado(o.Copias));
        copias = n > 0 ? int(std::min(n, 100.0)) : 0;
        for (; impresas < copias; ++impresas) {
            if (!pasos.Imprime(t, entregadoImpreso, true, &errorImpresion))
                break;
            if (pasos.Corta)
                pasos.Corta();
            if (pasos.Cede)
                pasos.Cede();
        }
    }
    const bool regalo = o.Regalo && pasos.Imprime;
    bool regaloImpreso = false;
    if (regalo && impresas == copias) {
        regaloImpreso = pasos.Imprime(t, entregadoImpreso, false, &errorImpresion);
        if (regaloImpreso && pasos.Corta)
            pasos.Corta();
    }
    if (impresas < copias || (regalo && !regaloImpreso)) {
        QStringList faltan;
        const int quedan = copias - impresas;
        if (quedan > 0)
            faltan << (copias == 1        ? QStringLiteral("el ticket")
                       : quedan == copias ? QStringLiteral("las %1 copias del ticket").arg(copias)
                                          : QStringLiteral("%1 de las %2 copias del ticket").arg(quedan).arg(copias));
        if (regalo)
            faltan << QStringLiteral("el ticket regalo");
        platform::aviso(QStringLiteral("No se ha podido imprimir el ticket: %1\nQuedan sin imprimir %2. La venta está "
                                       "guardada.")
                            .arg(errorImpresion.isEmpty() ? QStringLiteral("la impresora no responde.") : errorImpresion,
                                 faltan.join(QStringLiteral(" y "))));
    }
    Tactil::Restaura(t);
    if (abreCajon)
        pasos.Abre_Cajon();
    ::Ticket::Graba_Apertura(o.Cajon);
    t.Cobro.Limpia();
    fin.ok = true;
    return fin;
}

} // namespace cobroTactil
