#include "pos/Vale_Ticket.h"

#include <functional>

#include "foundation/impresion_ticket.h"
#include "foundation/numero_tecleado.h"
#include "platform/files.h"
#include "pos/ConfTicket.h"
#include "pos/Ticket_Texto.h"
#include "pos/Universal.h"

namespace ValeTicket {

namespace {

// The caption, the date and the time on one line: as they come when the ticket is wide enough,
// else the caption's blanks closed up and then the time without seconds; broken at blanks only
// when even that does not fit.
QString lineaFecha(const QString& resena, const QString& fecha, const QTime& hora, int ancho,
                   const std::function<QString(const QString&)>& parte)
{
    const QString entera = resena + u' ' + fecha + QStringLiteral("; ") + hora.toString(QStringLiteral("hh:mm:ss"));
    const QString prefijo = resena.trimmed().isEmpty() ? QString() : resena.trimmed() + u' ';
    for (const QString& linea : {entera, prefijo + fecha + QStringLiteral("; ") + hora.toString(QStringLiteral("hh:mm:ss")),
                                 prefijo + fecha + QStringLiteral("; ") + hora.toString(QStringLiteral("hh:mm"))})
        if (linea.size() <= ancho)
            return linea;
    return parte(entera);
}

} // namespace

Texto_Vale Compone(const Vales::Vale_Impreso& v, const QString& Serie, const QString& Vendedor, const QTime& hora)
{
    const QString fin = QStringLiteral("\r\n");
    const ConfTicket::Conf_Ticket c = Universal::Lee_Conf_Impresion(Serie);
    const int ancho = qMax(0, int(ConfTicket::Devuelve_Caracteres_Ticket(Serie)));
    const auto corta = [ancho](const QString& s) { return s.left(ancho); };
    // A line longer than the ticket goes on the next lines, broken at blanks.
    const auto parte = [ancho, &fin](const QString& s) {
        return s.size() <= ancho ? s : Basico::Parte_En_Palabras(s, qMax(1, ancho)).join(fin);
    };
    Texto_Vale t;
    QString& x = t.Texto;
    x = corta(c.Nombre_Empresa) + fin;
    QStringList datos;
    for (const QString& d : c.Datos_Empresa)
        datos << corta(d);
    const QString bloque = datos.join(fin);
    if (!bloque.isEmpty())
        x += fin + bloque + fin;
    x += fin + parte(corta(QStringLiteral("Vale ")) + u' ' + v.Numero);
    x += fin + lineaFecha(corta(c.Resenas.value(1)), v.Fecha, hora, ancho, parte);
    // The customer's name wrapped at blanks, never cut.
    x += fin + fin + parte(QStringLiteral("Cliente: ") + v.Cliente);
    // The amount as every other ticket prints it; a text that is no number, or no currency to
    // format it, leaves it as shown.
    const auto importe = Basico::Lee_Numero_Tecleado(v.Importe);
    const QString impreso = importe ? Universal::Importe_Final(*importe) : QString();
    x += fin + parte(QStringLiteral("Importe: ") + (impreso.isEmpty() ? v.Importe : impreso));
    if (!c.Pie.isEmpty()) {
        const QString pie = c.Pie.join(fin);
        const QString resena = ConfTicket::Devuelve_Resena_Dependiente(pie);
        if (!resena.trimmed().isEmpty())
            x += fin + fin + parte(resena + u' ' + Vendedor);
        QStringList mensaje;
        for (const QString& linea : ConfTicket::Devuelve_Mensaje(pie).split(fin))
            mensaje << parte(linea);
        x += fin + fin + mensaje.join(fin);
    }
    t.Impresora_Sistema = platform::textValue(c.Opcion.value_or(QString())) == 1;
    t.Destino = c.Impresora.value_or(QString());
    t.Finales = qMax(0, Universal::Entero_Conf(c.Lineas_Finales));
    return t;
}

bool Imprime_Puerto(const Texto_Vale& t, const QString& Serie, QString* error)
{
    QString texto = t.Texto;
    for (int i = 0; i < t.Finales; ++i)
        texto += QStringLiteral("\r\n");
    texto += QStringLiteral("\r\n");
    QString puerto = t.Destino;
    return Universal::Imprime_LPT1(texto, puerto, Serie, error);
}

} // namespace ValeTicket
