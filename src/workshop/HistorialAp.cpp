#include "workshop/HistorialAp.h"

#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/file_mark.h"
#include "platform/query.h"

namespace HistorialAp {

namespace {

const std::pair<const char*, const char*> kHistorialTablas[] = {
    {"GralFact", "Fact"}, {"GralAlb", "Alb"}, {"GralReps", "Rep"}, {"GralPres", "Pres"}};

QString historialConsulta(const char* tabla, const char* etiqueta)
{
    return QStringLiteral("SELECT Fecha, Averia, Reparacion, Numero, '%2' AS Etiqueta FROM %1 WHERE NSerie = ?1")
        .arg(QString::fromLatin1(tabla), QString::fromLatin1(etiqueta));
}

// The rows of a statement; false when it cannot run.
bool historialLee(platform::Database& ano, const QString& sql, const QString& NSerie, std::vector<Fila>& filas)
{
    auto q = ano.prepare(sql);
    if (!q || !q->bind({NSerie}))
        return false;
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
        f.Etiqueta = q->text(4);
        filas.push_back(f);
    }
    return true;
}

} // namespace

void Localizar_Ano(platform::Database& ano, const QString& NSerie, std::vector<Fila>& filas)
{
    // One statement for the four tables, in their order; a file lacking one of them is read
    // table by table.
    QStringList partes;
    for (const auto& t : kHistorialTablas)
        partes << historialConsulta(t.first, t.second);
    std::vector<Fila> leidas;
    if (historialLee(ano, partes.join(QStringLiteral(" UNION ALL ")), NSerie, leidas)) {
        filas.insert(filas.end(), leidas.begin(), leidas.end());
        return;
    }
    for (const auto& t : kHistorialTablas)
        historialLee(ano, historialConsulta(t.first, t.second), NSerie, filas);
}

struct Lector::Ano_Abierto {
    QString ruta;
    platform::FileMark marca;
    std::unique_ptr<platform::Database> db;
};

Lector::Lector() = default;
Lector::~Lector() = default;

std::vector<Fila> Lector::Localizar(const QString& NSerie)
{
    std::vector<Fila> filas;
    for (int ano = platform::Clock::today().year();; --ano) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
        const auto marca = platform::fileMark(ruta);
        if (!marca)
            break;
        std::unique_ptr<Ano_Abierto>& abierto = m_anos[ano];
        // The same file (written meanwhile or not) keeps its connection.
        if (!abierto || abierto->ruta != ruta || abierto->marca.device != marca->device
            || abierto->marca.inode != marca->inode) {
            abierto.reset();
            auto db = platform::Database::open(ruta);
            if (!db)
                break;
            abierto.reset(new Ano_Abierto {ruta, *marca, std::move(db)});
        }
        Localizar_Ano(*abierto->db, NSerie, filas);
    }
    return filas;
}

std::vector<Fila> Localizar(const QString& NSerie)
{
    return Lector().Localizar(NSerie);
}

} // namespace HistorialAp
