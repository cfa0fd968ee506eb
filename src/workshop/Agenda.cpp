/*
 * Reads and writes the appointment book: its settings file, the table Cita in the yearly databases
 * and the name lists from the sales database. Appointments are stored by year, so a read first
 * picks the file from the date and then runs the query on that connection. Both the day and the
 * week view go through the Citas_Dia that takes a connection. They differ on failure: the day
 * repairs the tables and tries again, the week leaves the day empty.
 */
#include "workshop/Agenda.h"

#include "foundation/actualizacion.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"

#include <map>

namespace Agenda {

void Actualiza_Agenda()
{
    const int actual = platform::Clock::today().year();
    for (int a : Basico::Anos_Con_Base(Basico::Primer_Ano_Bases(), actual)) {
        // One update object per year, gone before the next year's is made.
        Basico::Actualizacion base(Basico::Nombre_Base_Ano(a));
        base.crea(Esquema::Ano_Actual(), QStringLiteral("Cita"));
        Basico::Cede();
    }
}

std::optional<Ajustes_Agenda> Lee_Ajustes_Agenda()
{
    const QString ruta = Basico::Ruta_Fichero(kFichero);
    if (!platform::fileExists(ruta))
        return std::nullopt;
    // A file that exists but cannot be read counts as having no lines: the result is six empty
    // texts, not nullopt.
    const QStringList lineas = platform::readLines(ruta).value_or(QStringList());
    QString anterior;
    std::array<QString, 6> valores;
    // anterior carries the last line read into the missing ones: with the two lines "Ana" and "1",
    // the other four values are "1" as well, Mostrar included.
    for (int i = 0; i < 6; ++i) {
        if (i < lineas.size())
            anterior = lineas[i].trimmed();
        valores[size_t(i)] = anterior;
    }
    return Ajustes_Agenda {valores[0], valores[1], valores[2], valores[3], valores[4], valores[5]};
}

bool Graba_Ajustes_Agenda(const QString& Tecnico, const QString& Vista, int Fila_Manana, int Fila_Tarde,
                          int Fila_Semana, bool Mostrar)
{
    // The order of the lines is the format: Lee_Ajustes_Agenda assigns them by position.
    return platform::writeLines(Basico::Ruta_Fichero(kFichero),
                                {Tecnico, Vista, platform::settingsNumber(Fila_Manana),
                                 platform::settingsNumber(Fila_Tarde), platform::settingsNumber(Fila_Semana),
                                 platform::settingsNumber(Mostrar ? 1 : 0)});
}

bool Inicia_Agenda()
{
    const auto ajustes = Lee_Ajustes_Agenda();
    return ajustes && platform::textValue(ajustes->Mostrar) == 1;
}

std::optional<Citas_Del_Dia> Citas_Dia(platform::Database& ano, const QDate& Fecha, const QString& Tecnico,
                                       const QString& Cliente)
{
    // Each condition added to the text appends its value in the same step, which keeps the values
    // in the order of the question marks.
    QString sql = QStringLiteral("SELECT ID, Nombre, Hora, Duracion FROM Cita WHERE Fecha = ?");
    QVariantList valores {Fecha.toString(QStringLiteral("yyyyMMdd"))};
    if (!Tecnico.isEmpty()) {
        sql += QStringLiteral(" AND Tecnico = ?");
        valores << Tecnico;
    }
    if (!Cliente.isEmpty()) {
        sql += QStringLiteral(" AND Nombre = ?");
        valores << Cliente;
    }
    // Sorted as a number: as text, "900" would come after "1000". Equal hours keep the order of
    // rowid.
    sql += QStringLiteral(" ORDER BY Int(Hora), rowid");
    auto rs = ano.openRecordset(sql, valores);
    if (!rs)
        return std::nullopt;
    Citas_Del_Dia citas;
    for (; !rs->eof(); rs->moveNext())
        citas.push_back({qint32(rs->number(QStringLiteral("ID"))), rs->text(QStringLiteral("Nombre")),
                         rs->text(QStringLiteral("Hora")), qint32(rs->number(QStringLiteral("Duracion")))});
    return citas;
}

namespace {

// A null result covers both a missing file and one that cannot be opened; the existence test comes
// first, so a missing year is not passed to open().
std::unique_ptr<platform::Database> agendaAbreAno(int ano)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
    return platform::fileExists(ruta) ? platform::Database::open(ruta) : nullptr;
}

} // namespace

std::optional<Citas_Del_Dia> Citas_Dia(const QDate& Fecha, const QString& Tecnico, const QString& Cliente)
{
    auto db = agendaAbreAno(Fecha.year());
    // No database for the year means a day without appointments, not an error.
    if (!db)
        return Citas_Del_Dia();
    if (auto citas = Citas_Dia(*db, Fecha, Tecnico, Cliente))
        return citas;
    // The connection is released before Actualiza_Agenda works on the yearly files, this one among
    // them, and opened anew for the second read.
    db.reset();
    Actualiza_Agenda();
    db = agendaAbreAno(Fecha.year());
    return db ? Citas_Dia(*db, Fecha, Tecnico, Cliente) : std::nullopt;
}

std::array<Citas_Del_Dia, 7> Citas_Semana(const QDate& Lunes, const QString& Tecnico, const QString& Cliente)
{
    std::array<Citas_Del_Dia, 7> semana;
    // One connection per year, shared by the days of that year. The week of Monday 29 December
    // 2025 takes three days from the 2025 file and four from the 2026 one.
    std::map<int, std::unique_ptr<platform::Database>> bases;
    for (int i = 0; i < 7; ++i) {
        const QDate dia = Lunes.addDays(i);
        auto& db = bases[dia.year()];
        if (!db)
            db = agendaAbreAno(dia.year());
        if (db)
            semana[size_t(i)] = Citas_Dia(*db, dia, Tecnico, Cliente).value_or(Citas_Del_Dia());
    }
    return semana;
}

namespace {

std::optional<QStringList> agendaNombres(const QString& sql)
{
    // No connection and a failed query both end in nullopt, while an empty table gives an empty
    // list.
    auto db = Basico::abreVentas();
    return db ? db->texts(sql) : std::nullopt;
}

} // namespace

std::optional<QStringList> Nombres_Tecnicos()
{
    return agendaNombres(QStringLiteral("SELECT DISTINCT Nombre FROM Vendedores ORDER BY Nombre"));
}

std::optional<QStringList> Nombres_Clientes()
{
    return agendaNombres(QStringLiteral("SELECT DISTINCT Nombre FROM Clientes ORDER BY Nombre"));
}

} // namespace Agenda
