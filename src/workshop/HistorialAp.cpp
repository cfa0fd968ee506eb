/*
 * Collects the header rows that carry a serial number from the yearly files, newest year first.
 * Lector::Localizar walks back from the current year, reuses or opens each file's connection in
 * m_anos, and has Localizar_Ano append that year's rows to one result vector. historialLee reads
 * columns by position, so it depends on the column order that historialConsulta writes. The free
 * Localizar makes the same walk with a Lector that lives for that call alone.
 */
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
    // Table and label come from the fixed list above, as SQL cannot bind a table name. The
    // numbered ?1 lets the four joined SELECTs share one bound serial number.
    return QStringLiteral("SELECT Fecha, Averia, Reparacion, Numero, '%2' AS Etiqueta FROM %1 WHERE NSerie = ?1")
        .arg(QString::fromLatin1(tabla), QString::fromLatin1(etiqueta));
}

// A day as "dd/MM/yyyy", written digit by digit (a history lists many).
QString historialDia(const QDate& d)
{
    char16_t t[10] = {u'0', u'0', u'/', u'0', u'0', u'/', u'0', u'0', u'0', u'0'};
    // Fills from the right: pon(3, 2, 7) puts '7' at position 4 and '0' at position 3.
    const auto pon = [&t](int at, int width, int n) {
        for (int i = at + width - 1; i >= at; --i, n /= 10)
            t[i] = char16_t(u'0' + n % 10);
    };
    // Years of other widths go through Qt, because pon would cut 12024 to 2024.
    if (d.year() < 0 || d.year() > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    pon(0, 2, d.day());
    pon(3, 2, d.month());
    pon(6, 4, d.year());
    return QString(reinterpret_cast<const QChar*>(t), 10);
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
            const QDate d = platform::dayFromDb(fecha);
            // A stored value that does not read as a date is shown as its own text instead of
            // being lost.
            f.Fecha = d.isValid() ? historialDia(d) : fecha.toString();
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
    static const QString todas = [] {
        QStringList partes;
        for (const auto& t : kHistorialTablas)
            partes << historialConsulta(t.first, t.second);
        return partes.join(QStringLiteral(" UNION ALL "));
    }();
    // Rows of the joined statement are gathered apart and added to filas only once it has run.
    std::vector<Fila> leidas;
    if (historialLee(ano, todas, NSerie, leidas)) {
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
// Defined here, where Ano_Abierto is complete: the unique_ptr values in the map need the full type
// to delete it.
Lector::~Lector() = default;

std::vector<Fila> Lector::Localizar(const QString& NSerie)
{
    std::vector<Fila> filas;
    // The loop ends only at a file that is missing or does not open. Starting in 2024 with files
    // for 2024, 2023 and 2021, it never reaches 2021.
    for (int ano = platform::Clock::today().year();; --ano) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
        const auto marca = platform::fileMark(ruta);
        if (!marca)
            break;
        std::unique_ptr<Ano_Abierto>& abierto = m_anos[ano];
        // The same file (written meanwhile or not) keeps its connection.
        if (!abierto || abierto->ruta != ruta || abierto->marca.device != marca->device
            || abierto->marca.inode != marca->inode) {
            // The old connection is released before the new open. If that open fails the entry
            // stays null, so the next search tries again.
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
