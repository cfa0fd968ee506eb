/*
 * Finds which invoice or ticket numbers a year's file holds and words the outcome of printing
 * them. Ultimo_Numero and Numeros open the year through Universal::Abre_Ano, and a year that does
 * not open counts as one without numbers. The range made by Numeros is what Aviso reads
 * afterwards, beside the result of the run, to build one message.
 */
#include "documents/IFacSer.h"

#include <QStringList>

#include "documents/Universal.h"
#include "foundation/numero_tecleado.h"
#include "platform/database.h"
#include "platform/query.h"

namespace IFacSer {

qint32 Ultimo_Numero(int Ano, bool Tickets)
{
    auto db = Universal::Abre_Ano(Ano);
    if (!db)
        return 0;
    // MAX over an empty table still returns one row holding Null, hence the separate Null test
    // below.
    const QVariant v = db->scalar(Tickets ? QStringLiteral("SELECT MAX(Numero) FROM GralTicket")
                                          : QStringLiteral("SELECT MAX(Numero) FROM GralFact"));
    return v.isValid() && !v.isNull() ? qint32(v.toLongLong()) : 0;
}

Serie_Impresion::Rango Numeros(qint32 Desde, qint32 Hasta, int Ano, const QString& Serie, bool Tickets)
{
    // Stays empty when the range is reversed, the year does not open or the query fails; Rango_De
    // then gets no existing numbers in each of these cases.
    std::vector<qint32> hay;
    if (Desde <= Hasta) {
        if (auto db = Universal::Abre_Ano(Ano)) {
            auto q = db->prepare(Tickets ? QStringLiteral("SELECT DISTINCT Numero FROM GralTicket WHERE Numero BETWEEN ? AND ? AND Serie = ?")
                                         : QStringLiteral("SELECT DISTINCT Numero FROM GralFact WHERE Numero BETWEEN ? AND ? AND Serie = ?"));
            // The empty series is stored as an empty text.
            if (q && q->bind({Desde, Hasta, Serie.isNull() ? QStringLiteral("") : Serie}))
                while (q->next())
                    hay.push_back(qint32(q->integer(0)));
        }
    }
    return Serie_Impresion::Rango_De(Desde, Hasta, std::move(hay));
}

QString Aviso(const Serie_Impresion::Rango& r, const Serie_Impresion::Resultado& hecho)
{
    QStringList avisos;
    if (const QString faltan = Serie_Impresion::Nombra_Faltan(r); !faltan.isEmpty())
        avisos << QStringLiteral("No existen y no se han impreso: ") + faltan + u'.';
    if (const QString cuenta = Serie_Impresion::Cuenta_Faltan(r); !cuenta.isEmpty())
        avisos << cuenta;
    // Above Faltan_Nombrados failures the message gives just their count; up to that limit it
    // names each number.
    if (hecho.Fallidos.size() > Serie_Impresion::Faltan_Nombrados) {
        avisos << QStringLiteral("No se han podido imprimir %1 documentos.").arg(Basico::Con_Miles(hecho.Fallidos.size()));
    } else if (!hecho.Fallidos.isEmpty()) {
        QStringList fallidos;
        for (qint32 n : hecho.Fallidos)
            fallidos << QString::number(n);
        avisos << QStringLiteral("No se han podido imprimir: ") + fallidos.join(QStringLiteral(", ")) + u'.';
    }
    // The total passed is the count of documents that exist, not the width of the range: 1 to 10
    // with 7 found passes 7.
    if (const QString cancelado = Serie_Impresion::Texto_Cancelado(hecho, int(r.Existen.size())); !cancelado.isEmpty())
        avisos << cancelado;
    if (const QString detenido = Serie_Impresion::Texto_Detenido(hecho, int(r.Existen.size())); !detenido.isEmpty())
        avisos << detenido;
    return avisos.join(u'\n');
}

} // namespace IFacSer
