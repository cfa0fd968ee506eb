#include "documents/IFacSer.h"

#include <QSet>
#include <cmath>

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
    const QVariant v = db->scalar(Tickets ? QStringLiteral("SELECT MAX(Numero) FROM GralTicket")
                                          : QStringLiteral("SELECT MAX(Numero) FROM GralFact"));
    return v.isValid() && !v.isNull() ? qint32(v.toLongLong()) : 0;
}

Numeros_Serie Numeros(qint32 Desde, qint32 Hasta, int Ano, const QString& Serie, bool Tickets)
{
    Numeros_Serie r;
    QSet<qint32> hay;
    if (auto db = Universal::Abre_Ano(Ano)) {
        auto q = db->prepare(Tickets ? QStringLiteral("SELECT DISTINCT Numero FROM GralTicket WHERE Numero BETWEEN ? AND ? AND Serie = ?")
                                     : QStringLiteral("SELECT DISTINCT Numero FROM GralFact WHERE Numero BETWEEN ? AND ? AND Serie = ?"));
        // The empty series is stored as an empty text.
        if (q && q->bind({Desde, Hasta, Serie.isNull() ? QStringLiteral("") : Serie}))
            while (q->next())
                hay.insert(qint32(q->integer(0)));
    }
    for (qint32 n = Desde; n <= Hasta && n >= Desde; ++n)
        (hay.contains(n) ? r.Existen : r.Faltan).append(n);
    return r;
}

qint32 Entero_Par(const QString& texto)
{
    return qint32(std::nearbyint(Basico::Numero_Tecleado(texto)));
}

} // namespace IFacSer
