#include "workshop/HistorialAp.h"

#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"

namespace HistorialAp {

void Localizar_Ano(platform::Database& ano, const QString& NSerie, std::vector<Fila>& filas)
{
    static const std::pair<const char*, const char*> kTablas[] = {
        {"GralFact", "Fact"}, {"GralAlb", "Alb"}, {"GralReps", "Rep"}, {"GralPres", "Pres"}};
    for (const auto& t : kTablas) {
        auto q = ano.prepare(QStringLiteral("SELECT Fecha, Averia, Reparacion, Numero FROM %1 WHERE NSerie = ?")
                                 .arg(QString::fromLatin1(t.first)));
        if (!q || !q->bind({NSerie}))
            continue;
        while (q->next()) {
            Fila f;
            const QVariant fecha = q->value(0);
            if (fecha.isValid() && !fecha.isNull()) {
                const QDateTime d = platform::dateFromDb(fecha);
                f.Fecha = d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : fecha.toString();
            }
            f.Averia = q->text(1);
            f.Reparacion = q->text(2);
            f.Numero = q->text(3);
            f.Etiqueta = QString::fromLatin1(t.second);
            filas.push_back(f);
        }
    }
}

std::vector<Fila> Localizar(const QString& NSerie)
{
    std::vector<Fila> filas;
    for (int ano = platform::Clock::today().year();; --ano) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
        if (!platform::fileExists(ruta))
            break;
        auto db = platform::Database::open(ruta);
        if (!db)
            break;
        Localizar_Ano(*db, NSerie, filas);
    }
    return filas;
}

} // namespace HistorialAp
