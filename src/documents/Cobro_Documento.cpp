#include "documents/Cobro_Documento.h"

#include <algorithm>
#include <cmath>

#include "foundation/base_ventas.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "sales/Cobros_Registro.h"
#include "sales/Saldo_Cliente.h"
#include "sales/Ticket_Ajustes.h"
#include "sales/Ventas_Dia.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace Universal {

double Devuelve_Importe_Guardado(platform::Database& ano, const QString& FPago, qint32 Numero, const QString& Serie,
                                 const QString& Tipo)
{
    const auto tabla = Tabla_Documento(QStringLiteral("Gral"), Tipo);
    if (!tabla)
        return 0;
    auto rs = ano.openRecordset(
        QStringLiteral("SELECT FPago1, IPago1, FPago2, IPago2, FPago3, IPago3 FROM %1 WHERE Numero = ? AND Serie = ?")
            .arg(*tabla),
        {Numero, Serie});
    if (!rs || rs->eof())
        return 0;
    for (int k = 1; k <= 3; ++k) {
        const QString f = QStringLiteral("FPago%1").arg(k);
        if (rs->isNull(f))
            continue;
        if (rs->text(f) == FPago)
            return rs->number(QStringLiteral("IPago%1").arg(k));
    }
    return 0;
}

double Devuelve_Importe_Guardado(const QString& FPago, qint32 Numero, const QString& Serie, int Ano, const QString& Tipo)
{
    auto db = Abre_Ano(Ano);
    return db ? Devuelve_Importe_Guardado(*db, FPago, Numero, Serie, Tipo) : 0;
}

namespace {

// The shop's cash method, which four rows may leave out of the slots (Cobro::Encaja_Huecos).
QString cobroEfectivo()
{
    auto ventas = Basico::abreVentas();
    return ventas ? Ventas_Dia::Forma_Efectivo(*ventas) : QString();
}

} // namespace

namespace {

qint64 cobroCentimos(double x)
{
    return Ventas_Dia::Centimos(x).value_or(0);
}

} // namespace

std::vector<double> Tomado_Antes(platform::Database& ventas, const std::vector<QString>& Nombres, const Documento_Cobro& doc)
{
    std::vector<double> filas(Nombres.size(), 0);
    if (!Cobros_Registro::Lleva_Ventas(doc.Nombre_Form))
        return filas;
    std::optional<Cobros_Registro::Clave> guardado;
    std::vector<Cobros_Registro::Clave> origenes;
    if (doc.Guardado) {
        guardado = Cobros_Registro::Clave {doc.Ano, doc.Nombre_Form, doc.Numero, doc.Serie};
    } else {
        for (const Origen_Grabar& o : doc.Origenes)
            if (o.Tipo.compare(doc.Nombre_Form, Qt::CaseInsensitive) != 0)
                origenes.push_back({o.Ano, o.Tipo, o.Numero, o.Serie});
        if (origenes.empty())
            return filas;
    }
    // (a stored document, whatever its sign, has all it took or gave shown apart; one not stored
    // yet that gives back states it whole)
    const auto total = Ventas_Dia::Centimos(Valor(doc.Total));
    if (!total || (!guardado && *total <= 0))
        return filas;
    const auto tomado = Cobros_Registro::Tomado_Antes(ventas, guardado, origenes, *total);
    if (!tomado)
        return filas;
    for (const Ventas_Dia::Parte& p : *tomado)
        if (const auto i = Cobro::Fila(Nombres, p.Forma))
            filas[*i] = double(cobroCentimos(filas[*i]) + p.Centimos) / 100;
    return filas;
}

std::vector<double> Tomado_Antes(const std::vector<QString>& Nombres, const Documento_Cobro& doc)
{
    auto ventas = Basico::abreVentas();
    if (!ventas)
        return std::vector<double>(Nombres.size(), 0);
    return Tomado_Antes(*ventas, Nombres, doc);
}

double Debido_Ahora(const Documento_Cobro& doc, const std::vector<double>& Tomado)
{
    qint64 tomado = 0;
    for (const double t : Tomado)
        tomado += cobroCentimos(t);
    return double(cobroCentimos(Valor(doc.Total)) - tomado) / 100;
}

namespace {

// The document's stored slots, one a method of `Nombres` (0 where it has none).
std::vector<double> cobroFilasGuardadas(const std::vector<QString>& Nombres, const Documento_Cobro& doc)
{
    std::vector<double> filas(Nombres.size(), 0);
    std::unique_ptr<platform::Database> ano;
    if (doc.Ano > 0 && Existe_Ano(doc.Ano))
        ano = Abre_Ano(doc.Ano);
    if (ano)
        for (size_t i = 0; i < Nombres.size(); ++i)
            filas[i] = Devuelve_Importe_Guardado(*ano, Nombres[i], doc.Numero, doc.Serie, doc.Nombre_Form);
    return filas;
}

// The rows asking the whole payable of a document: its stored slots, at least what the sales it
// holds took by method, the rest owed (or in cash); what goes back reads as the change.
std::vector<double> cobroPropuestosEnteros(platform::Database& ventas, const std::vector<QString>& Nombres,
                                           const Documento_Cobro& doc)
{
    std::vector<double> filas = cobroFilasGuardadas(Nombres, doc);
    // The sales it holds: its own with those passed into it, or the sources it is made from.
    std::vector<Cobros_Registro::Clave> llevadas;
    if (doc.Guardado)
        llevadas.push_back({doc.Ano, doc.Nombre_Form, doc.Numero, doc.Serie});
    for (const Origen_Grabar& o : doc.Origenes)
        if (o.Tipo.compare(doc.Nombre_Form, Qt::CaseInsensitive) != 0)
            llevadas.push_back({o.Ano, o.Tipo, o.Numero, o.Serie});
    if (llevadas.empty() || !Cobros_Registro::Lleva_Ventas(doc.Nombre_Form))
        return filas;
    const auto tomado = Cobros_Registro::Tomado(ventas, llevadas);
    const auto total = Ventas_Dia::Centimos(Valor(doc.Total));
    if (!tomado || !total || *total <= 0)
        return filas;
    const auto fila = [&Nombres](const QString& forma) { return Cobro::Fila(Nombres, forma); };
    const auto centimos = [](double x) { return Ventas_Dia::Centimos(x).value_or(0); };
    bool subidas = false;
    for (const Ventas_Dia::Parte& p : *tomado) {
        const auto i = fila(p.Forma);
        if (i && p.Centimos > 0 && centimos(filas[*i]) < p.Centimos) {
            filas[*i] = double(p.Centimos) / 100;
            subidas = true;
        }
    }
    // (a document not stored yet is made of its sources: its rows propose the whole payable)
    if (!subidas && doc.Origenes.empty())
        return filas;
    const auto pendiente = fila(Ventas_Dia::kCuentaPendiente);
    qint64 suma = 0;
    for (const double f : filas)
        suma += centimos(f);
    // Taken before and owed now are not both counted.
    if (suma > *total && pendiente) {
        const qint64 baja = std::min(suma - *total, centimos(filas[*pendiente]));
        filas[*pendiente] = double(centimos(filas[*pendiente]) - baja) / 100;
        suma -= baja;
    }
    if (suma >= *total)
        return filas;
    // What is owed now: on account for a customer of the file, else to take in cash.
    const bool debe = Clientes::Puede_Deber(ventas, doc.Cliente).value_or(false);
    std::optional<size_t> resto = debe ? pendiente : std::nullopt;
    if (!resto)
        resto = fila(Ventas_Dia::Forma_Efectivo(ventas));
    if (resto)
        filas[*resto] = double(centimos(filas[*resto]) + *total - suma) / 100;
    return filas;
}

} // namespace

namespace {

// What the sale of stored document `doc` leaves owed on account now, in cents: for a customer who
// may owe, as the record holds it (a document stored with its payment as its method alone has no
// slot of it); else its stored "Pendiente" slot.
qint64 cobroPendienteGuardado(platform::Database& ventas, const std::vector<QString>& Nombres, const Documento_Cobro& doc,
                              size_t pendiente)
{
    std::optional<std::vector<Cobros_Registro::Deuda>> deudas;
    if (Clientes::Puede_Deber(ventas, doc.Cliente).value_or(false))
        deudas = Cobros_Registro::Debido(ventas, {doc.Ano, doc.Nombre_Form, doc.Numero, doc.Serie});
    if (deudas) {
        qint64 debe = 0;
        for (const Cobros_Registro::Deuda& d : *deudas)
            debe += d.Centimos;
        return debe;
    }
    return cobroCentimos(cobroFilasGuardadas(Nombres, doc)[pendiente]);
}

// The rows of a stored document, whatever its sign, what it took or gave before shown apart
// (`antes`, by row): what changes hands now (`debido`), as Cobro::Propuestos_Guardado proposes it.
std::vector<double> cobroPropuestosGuardado(platform::Database& ventas, const std::vector<QString>& Nombres,
                                            const Documento_Cobro& doc, const std::vector<double>& antes, qint64 debido)
{
    std::vector<double> filas(Nombres.size(), 0);
    if (debido == 0)
        return filas;
    qint64 pendiente = 0;
    if (const auto i = Cobro::Fila(Nombres, Ventas_Dia::kCuentaPendiente))
        pendiente = cobroPendienteGuardado(ventas, Nombres, doc, *i);
    std::vector<qint64> tomado;
    for (const double a : antes)
        tomado.push_back(cobroCentimos(a));
    const bool debe = Clientes::Puede_Deber(ventas, doc.Cliente).value_or(false);
    const std::vector<qint64> c = Cobro::Propuestos_Guardado(Nombres, tomado, debido, pendiente, debe, Ventas_Dia::Forma_Efectivo(ventas));
    for (size_t i = 0; i < c.size(); ++i)
        filas[i] = double(c[i]) / 100;
    return filas;
}

} // namespace

std::vector<double> Importes_Propuestos(platform::Database& ventas, const std::vector<QString>& Nombres,
                                        const Documento_Cobro& doc)
{
    std::vector<double> filas = cobroFilasGuardadas(Nombres, doc);
    if (!Cobros_Registro::Lleva_Ventas(doc.Nombre_Form) || (!doc.Guardado && doc.Origenes.empty()))
        return filas;
    const auto total = Ventas_Dia::Centimos(Valor(doc.Total));
    if (!total)
        return filas;
    // What was taken or given before is shown apart: the rows hold what changes hands now. A stored
    // document the record follows is told so whatever its sign (a return, a credit note, one left
    // owed or part paid); one it does not know yet opens on its stored rows.
    const std::vector<double> antes = Tomado_Antes(ventas, Nombres, doc);
    if (doc.Guardado) {
        qint64 tomado = 0;
        for (const double t : antes)
            tomado += cobroCentimos(t);
        if (tomado != 0 || Cobros_Registro::Conocido(ventas, {doc.Ano, doc.Nombre_Form, doc.Numero, doc.Serie}))
            return cobroPropuestosGuardado(ventas, Nombres, doc, antes, *total - tomado);
    }
    if (*total < 0 || (*total == 0 && !doc.Guardado))
        return filas;
    if (doc.Guardado && *total == 0)
        return filas;
    qint64 tomado = 0;
    for (size_t i = 0; i < filas.size(); ++i) {
        const qint64 t = cobroCentimos(antes[i]);
        tomado += t;
        // (the change a source gave out of the cash is no slot of this one's)
        filas[i] = double(std::max<qint64>(0, cobroCentimos(filas[i]) - std::max<qint64>(t, 0))) / 100;
    }
    const qint64 debido = *total - tomado;
    // Nothing shown apart (the sales took nothing, or more than the payable now): the rows hold
    // the whole payable.
    if (tomado == 0)
        return cobroPropuestosEnteros(ventas, Nombres, doc);
    const auto pendiente = Cobro::Fila(Nombres, Ventas_Dia::kCuentaPendiente);
    qint64 suma = 0;
    for (const double f : filas)
        suma += cobroCentimos(f);
    if (suma > debido && pendiente) {
        const qint64 baja = std::min(suma - debido, cobroCentimos(filas[*pendiente]));
        filas[*pendiente] = double(cobroCentimos(filas[*pendiente]) - baja) / 100;
        suma -= baja;
    }
    if (suma >= debido)
        return filas;
    // What is owed now: on account for a customer of the file, else to take in cash.
    const bool debe = Clientes::Puede_Deber(ventas, doc.Cliente).value_or(false);
    std::optional<size_t> resto = debe ? pendiente : std::nullopt;
    if (!resto)
        resto = Cobro::Fila(Nombres, Ventas_Dia::Forma_Efectivo(ventas));
    if (resto)
        filas[*resto] = double(cobroCentimos(filas[*resto]) + debido - suma) / 100;
    return filas;
}

std::vector<double> Importes_Propuestos(const std::vector<QString>& Nombres, const Documento_Cobro& doc)
{
    auto ventas = Basico::abreVentas();
    if (!ventas)
        return std::vector<double>(Nombres.size(), 0);
    return Importes_Propuestos(*ventas, Nombres, doc);
}

std::optional<QString> Importes_Correctos(const std::vector<QString>& nombres, std::vector<QString>& textos,
                                          const QString& total, int decimales)
{
    if (auto mensaje = Cobro::Importes_Correctos(nombres, textos, total, decimales))
        return mensaje;
    int conTexto = 0;
    for (const QString& x : textos)
        if (!x.trimmed().isEmpty())
            ++conTexto;
    if (conTexto > 3) {
        const Cobro::Reparto r = Cobro::Reparte(nombres, textos, QString(), decimales, Cobro::Centimos(total, decimales), cobroEfectivo());
        if (!r.Cabe || r.Usados != conTexto)
            return kMsgCobroTresFormas;
    }
    return std::nullopt;
}

bool Finaliza_Cobro(const Cobro_Aceptado& aceptado, const Editor_Cobro& ed)
{
    const int decimales = Cobro::Decimales_Totales();
    // What the sales it holds took before joins their rows: the document is stored paid as a whole.
    Cobro_Aceptado c = aceptado;
    qint64 antes = 0;
    for (size_t i = 0; i < c.Tomado.size() && i < c.Textos.size(); ++i) {
        const qint64 t = cobroCentimos(c.Tomado[i]);
        if (t == 0)
            continue;
        antes += t;
        c.Textos[i] = Cobro::Texto_Centimos(Cobro::Centimos(c.Textos[i], decimales) + t);
    }
    if (antes != 0)
        c.lblTotal = Cobro::Texto_Centimos(Cobro::Centimos(c.lblTotal, decimales) + antes);
    const Cobro::Reparto r =
        Cobro::Reparte(c.Nombres, c.Textos, c.Metodo, decimales, Cobro::Centimos(c.lblTotal, decimales), cobroEfectivo());
    // A row past the third that does not fit as the document's method has no slot to be stored in
    // (a voucher's would be redeemed and booked nowhere): refused before anything is written.
    if (!r.Cabe) {
        platform::msgBox(kMsgCobroTresFormas, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        return false;
    }
    Estado_Editor& e = Estado();
    if (ed.Bienvenida)
        ed.Bienvenida();
    ::Ticket::Graba_Opciones_Impresion(c.Imprimir, c.Desglose, c.Copias);

    const auto fpagoAntes = e.FPago;
    const auto ipagoAntes = e.IPago;
    const int desgloseAntes = e.Desglose;
    const QString horaAntes = e.Hora;
    for (size_t k = 0; k < 3; ++k) {
        e.FPago[k] = r.FPago[k];
        e.IPago[k] = r.IPago[k];
    }
    e.Desglose = c.Desglose ? 1 : 0;
    e.Hora = platform::Clock::now().toString(QStringLiteral("hh:mm"));
    if (ed.Pon_Cobro)
        ed.Pon_Cobro(c.Dependiente, r.Metodo);
    const double entregado = double(r.Entregado) / 100.0;

    // The ticket is taken from the editor before the save leaves it on a new document.
    Documento_Ticket tk = ed.Ticket ? ed.Ticket() : Documento_Ticket();
    tk.Cobro.Visible = true;
    tk.Cobro.lblTotal = c.lblTotal;
    tk.Cobro.lblCambio = c.lblCambio;
    tk.Cobro.FPago1 = e.FPago[0];
    tk.Cobro.FPago2 = e.FPago[1];
    tk.Cobro.FPago3 = e.FPago[2];
    tk.Cobro.IPago1 = e.IPago[0];
    tk.Cobro.IPago2 = e.IPago[1];
    tk.Cobro.IPago3 = e.IPago[2];
    tk.Cobro.Entregado = entregado;
    // A return: what the customer was handed back is the change the ticket prints.
    if (r.Entregado < 0)
        tk.Cobro.lblCambio = Cobro::Texto_Centimos(-r.Entregado);

    // What the window took is the payment: the document is stored as collected.
    Resultado_Documento g;
    e.Cobro_Tomado = true;
    const bool grabado = ed.Aceptar && ed.Aceptar(&g);
    e.Cobro_Tomado = false;
    if (!grabado) {
        e.FPago = fpagoAntes;
        e.IPago = ipagoAntes;
        e.Desglose = desgloseAntes;
        e.Hora = horaAntes;
        return false;
    }
    tk.Numero = QString::number(g.Numero);
    if (c.Es_Ticket && ed.Imprime) {
        if (c.Imprimir) {
            const double n = std::nearbyint(Basico::Numero_Tecleado(c.Copias));
            for (int i = 0; i < n && i < 10; ++i)
                ed.Imprime(tk, true);
        }
        if (c.Regalo)
            ed.Imprime(tk, false);
    }
    e.boImpreso = false;
    if (c.Cajon == 0 && ed.Abre_Cajon)
        ed.Abre_Cajon(c.Serie);
    if (c.Cajon == 0 || c.Cajon == 1)
        ::Ticket::Graba_Apertura(c.Cajon == 1);
    return true;
}

void Cancela_Cobro()
{
    Estado().Vales.clear();
}

} // namespace Universal
