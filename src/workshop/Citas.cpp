/*
 * Reads, checks, saves and deletes appointments kept in one database per year, so an ID means
 * something only together with its year. Limpia_Cita or Muestra supplies a Cita made of display
 * texts, Valida_Cita checks it and asks about overlaps, and Graba_Cita stores it in the year of
 * its date, moving the row when that year has changed. Saving and deleting commit and close the
 * connection first, and only then register the change with mdOnline. The last two functions look
 * up customers in the sales database.
 */
#include "workshop/Citas.h"

#include "dialogs/Calendar.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/conversiones.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace Citas {

namespace {

const QString kCitasTabla = QStringLiteral("Cita");

// Looks for the file before opening it. The callers take nullptr, whether the file is missing or
// does not open, as a year with nothing to read.
std::unique_ptr<platform::Database> citasAbreAno(int ano)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
    return platform::fileExists(ruta) ? platform::Database::open(ruta) : nullptr;
}

// "hhmm" as minutes from midnight.
qint32 citasMinutos(const QString& hhmm)
{
    // "0930" gives 9 * 60 + 30 = 570.
    return qint32(platform::textValue(hhmm.left(2))) * 60 + qint32(platform::textValue(hhmm.mid(2, 2)));
}

QString citasHora(qint32 minutos)
{
    // Wraps times outside the day: 1500 gives "01:00" and -30 gives "23:30". The added 1440 is
    // needed because % keeps the minus sign in C++.
    minutos = ((minutos % 1440) + 1440) % 1440;
    return QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QChar(u'0')).arg(minutos % 60, 2, 10, QChar(u'0'));
}

// The key a replicated copy is found by.
mdOnline::Clave_Online citasClave(const QString& nombre, const QString& tecnico, const QString& fecha, const QString& hora)
{
    // The ID is not part of the key, so a change of name, technician, date or time makes a
    // different key. Date and time have to be given as they are stored, "yyyyMMdd" and the text
    // from Valida_Hora, not as displayed.
    mdOnline::Clave_Online clave(QStringLiteral("Nombre"), nombre);
    clave.y(QStringLiteral("Tecnico"), tecnico).y(QStringLiteral("Fecha"), fecha).y(QStringLiteral("Hora"), hora);
    clave.enlace(QStringLiteral(" AND "));
    return clave;
}

Resultado citasFallo(const QString& mensaje)
{
    Resultado r;
    r.error = mensaje;
    return r;
}

// The first row of that ID in the table of `esquema`: its rowid and its key.
struct citasFila {
    qint64 rowid = 0;
    QString Nombre, Tecnico, Fecha, Hora;
};
// nullopt with *fallo untouched means there is no such row; *fallo turns true only when the query
// fails, so the caller has to start it at false. A schema name cannot be bound, hence arg(): only
// the fixed names "ano", "anoorig" and "main" are passed. If an ID is repeated, the lowest rowid
// is taken.
std::optional<citasFila> citasBuscaFila(platform::Database& db, const QString& esquema, qint32 id, bool* fallo)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT rowid AS fila, Nombre, Tecnico, Fecha, Hora FROM %1.Cita "
                                              "WHERE ID = ? ORDER BY rowid LIMIT 1")
                                   .arg(esquema),
                               {id});
    if (!rs) {
        *fallo = true;
        return std::nullopt;
    }
    if (rs->eof())
        return std::nullopt;
    return citasFila {qint64(rs->number(QStringLiteral("fila"))), rs->text(QStringLiteral("Nombre")),
                      rs->text(QStringLiteral("Tecnico")), rs->text(QStringLiteral("Fecha")),
                      rs->text(QStringLiteral("Hora"))};
}

bool citasAdjunta(platform::Database& db, const QString& esquema)
{
    // SQLite lists the main database and every attached one here under its schema name.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name = ?"), {esquema}).toLongLong() > 0;
}

} // namespace

Cita Limpia_Cita()
{
    const QDateTime ahora = platform::Clock::now();
    Cita c;
    c.Fecha = ahora.date().toString(QStringLiteral("dd/MM/yyyy"));
    // The start is the current hour cut to the full hour: at 09:47 it is "09:00".
    c.Hora = QStringLiteral("%1:00").arg(ahora.time().hour(), 2, 10, QChar(u'0'));
    c.Duracion = QStringLiteral("1h");
    return c;
}

Lectura Muestra(qint32 ID, int Ano)
{
    Lectura l;
    l.cita = Limpia_Cita();
    // With ID -1, or a year without a database, the blank appointment comes back with `estado` at
    // its default.
    if (ID == -1)
        return l;
    auto db = citasAbreAno(Ano);
    if (!db)
        return l;
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Cita WHERE ID = ? ORDER BY rowid LIMIT 1"), {ID});
    // A failed query is reported just like a missing row, and the blank appointment stays in
    // `cita`.
    if (!rs || rs->eof()) {
        l.estado = Lectura::No_Encontrada;
        return l;
    }
    l.estado = Lectura::Leida;
    Cita& c = l.cita;
    c.Tecnico = rs->text(QStringLiteral("Tecnico"));
    c.Nombre = rs->text(QStringLiteral("Nombre"));
    c.Telefono = rs->text(QStringLiteral("Telefono"));
    c.Motivo = rs->text(QStringLiteral("Motivo"));
    // A Null date keeps today's date from Limpia_Cita. Null time and duration get their own
    // defaults, "12:00" and "1h".
    if (!rs->isNull(QStringLiteral("Fecha")))
        c.Fecha = Basico::Fecha_Texto(rs->text(QStringLiteral("Fecha")));
    c.Hora = rs->isNull(QStringLiteral("Hora")) ? QStringLiteral("12:00") : Basico::Hora_Texto(rs->text(QStringLiteral("Hora")));
    c.Duracion = rs->isNull(QStringLiteral("Duracion")) ? QStringLiteral("1h")
                                                        : Texto_Duracion(qint32(rs->number(QStringLiteral("Duracion"))));
    c.Cif = rs->text(QStringLiteral("Cif"));
    c.Direccion = rs->text(QStringLiteral("Direccion"));
    c.Poblacion = rs->text(QStringLiteral("Poblacion"));
    c.Provincia = rs->text(QStringLiteral("Provincia"));
    c.CPostal = rs->text(QStringLiteral("CPostal"));
    return l;
}

Validacion Valida_Cita(const Cita& c, qint32 ID, int Ano)
{
    // Stops at the first problem, with one message and the field to return to. The date has to
    // parse before the overlap test, which would otherwise find nothing.
    Validacion v;
    if (c.Nombre.isEmpty()) {
        platform::aviso(QStringLiteral("No se ha especificado el cliente."));
        v.foco = Foco::Cliente;
        return v;
    }
    if (c.Fecha.isEmpty()) {
        platform::aviso(QStringLiteral("No se ha indicado la fecha."));
        v.foco = Foco::Fecha;
        return v;
    }
    if (!Calendar::Lee_Fecha(c.Fecha)) {
        platform::aviso(QStringLiteral("La fecha no es válida."));
        v.foco = Foco::Fecha;
        return v;
    }
    // When the user declines an overlap, `ok` is false but no field is named in `foco`.
    v.ok = !Comprueba_Solapamiento(c, ID, Ano);
    return v;
}

// Returns true only when the user answers no to an overlap; overlaps the user accepts count as
// none.
bool Comprueba_Solapamiento(const Cita& c, qint32 ID, int Ano)
{
    const auto fecha = Calendar::Lee_Fecha(c.Fecha);
    if (!fecha)
        return false;
    const qint32 S = citasMinutos(Basico::Valida_Hora(c.Hora));
    const qint32 E = S + Minutos_Duracion(c.Duracion);
    // Minutes are counted from the new appointment's midnight: one that runs past midnight meets
    // the next days' appointments, and the day before's may run into this one.
    const QDate desde = fecha->addDays(-1);
    // E is the first minute after the end, so E - 1 is the last one used. 23:00 for 60 minutes
    // gives 1439 / 1440 = 0 and stays within the day; 90 minutes give 1469 / 1440 = 1 and include
    // the next day.
    const QDate hasta = fecha->addDays(std::max<qint32>(0, (E - 1) / 1440));
    struct Otra {
        QString nombre, fecha;
        qint32 s, e;
    };
    std::vector<Otra> otras;
    // The days can fall in two databases: an appointment on 1 January also needs 31 December of
    // the year before.
    for (int ano = desde.year(); ano <= hasta.year(); ++ano) {
        auto db = citasAbreAno(ano);
        if (!db)
            continue;
        // Only the same technician's appointments compete. A Null technician is matched as an
        // empty one.
        QString sql = QStringLiteral("SELECT Fecha, Hora, Duracion, Nombre FROM Cita WHERE COALESCE(Tecnico, '') = ? "
                                     "AND Fecha >= ? AND Fecha <= ?");
        QVariantList valores {c.Tecnico, desde.toString(QStringLiteral("yyyyMMdd")), hasta.toString(QStringLiteral("yyyyMMdd"))};
        // Leaves out the appointment being edited, but only in its own year, as another year may
        // use the same ID for something else. Without COALESCE, rows with a Null ID would drop out
        // of the comparison.
        if (ID != -1 && Ano == ano) {
            sql += QStringLiteral(" AND COALESCE(ID, 0) <> ?");
            valores << ID;
        }
        auto rs = db->openRecordset(sql + QStringLiteral(" ORDER BY Fecha, rowid"), valores);
        if (!rs)
            continue;
        for (; !rs->eof(); rs->moveNext()) {
            const QDate dia = QDate::fromString(rs->text(QStringLiteral("Fecha")).left(8), QStringLiteral("yyyyMMdd"));
            if (!dia.isValid())
                continue;
            // Yesterday at 23:30 for 60 minutes becomes -1440 + 1410 = -30 to 30, and so meets an
            // appointment that starts today at 00:00.
            const qint32 s = qint32(fecha->daysTo(dia)) * 1440 + citasMinutos(rs->text(QStringLiteral("Hora")));
            otras.push_back({rs->text(QStringLiteral("Nombre")), dia == *fecha ? c.Fecha : dia.toString(QStringLiteral("dd/MM/yyyy")), s,
                             s + qint32(rs->number(QStringLiteral("Duracion")))});
        }
    }
    // The questions come after the reading loop, so no year's database stays open while the user
    // thinks.
    for (const auto& o : otras) {
        // Appointments that only touch do not overlap: with 10:00 to 11:00 and 11:00 to 12:00, 660
        // < 660 is false.
        if (!(S < o.e && o.s < E))
            continue;
        const QString texto = QStringLiteral("La cita a dar de alta se solapa con otra cita dada a: ") + o.nombre
            + QStringLiteral(" el ") + o.fecha + QStringLiteral(" en el horario ") + citasHora(o.s) + QStringLiteral(" a ")
            + citasHora(o.e) + QStringLiteral("\n¿Desea no obstante darla de alta?");
        if (!platform::pregunta(texto))
            return true;
    }
    return false;
}

// Expects the year of the new date attached to `db` as "ano" and, for a move between years, the
// old one as "anoorig". Returns the new ID and year, plus the earlier key if a stored row was
// replaced, so that the caller can register both.
Resultado Graba_Cita(platform::Database& db, qint32 ID, int Ano, const Cita& c)
{
    const auto fecha = Calendar::Lee_Fecha(c.Fecha);
    if (!fecha)
        return citasFallo(kMsgNoGrabada);
    const int ano = fecha->year();
    // The order is shared by the UPDATE and both INSERTs, which put the ID in front; a new column
    // has to be added in the same place in all of them.
    const QVariantList valores {c.Nombre,
                                c.Tecnico,
                                c.Telefono,
                                c.Motivo,
                                fecha->toString(QStringLiteral("yyyyMMdd")),
                                Basico::Valida_Hora(c.Hora),
                                Minutos_Duracion(c.Duracion),
                                c.Cif,
                                c.Direccion,
                                c.Poblacion,
                                c.Provincia,
                                c.CPostal};
    platform::Transaction t(db);
    if (!t.ok())
        return citasFallo(kMsgNoGrabada);
    Resultado r;
    r.Ano = ano;
    bool fallo = false;
    // Same year: the row is rewritten in place and keeps its ID. If it has disappeared meanwhile,
    // control falls through and the appointment is inserted under a new number.
    if (ID != -1 && Ano == ano) {
        if (const auto fila = citasBuscaFila(db, QStringLiteral("ano"), ID, &fallo)) {
            QVariantList v = valores;
            v << fila->rowid;
            if (!db.execute(QStringLiteral("UPDATE ano.Cita SET Nombre = ?, Tecnico = ?, Telefono = ?, Motivo = ?, "
                                           "Fecha = ?, Hora = ?, Duracion = ?, Cif = ?, Direccion = ?, Poblacion = ?, "
                                           "Provincia = ?, CPostal = ? WHERE rowid = ?"),
                            v)
                || !t.commit())
                return citasFallo(kMsgNoGrabada);
            r.ok = true;
            r.ID = ID;
            // This is the key as it was before the update, since any of its four fields may just
            // have changed.
            r.Anterior = Clave_Cita {fila->Nombre, fila->Tecnico, fila->Fecha, fila->Hora};
            r.Ano_Anterior = ano;
            return r;
        }
    }
    // A failed lookup must not pass for a missing row, or the appointment would be inserted a
    // second time.
    if (fallo)
        return citasFallo(kMsgNoGrabada);
    // A new number in the write: no other till takes it.
    const QVariant maximo = db.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM ano.Cita"));
    // COALESCE gives 0 for an empty table, so an invalid value can only mean that the query
    // failed.
    if (!maximo.isValid())
        return citasFallo(kMsgNoGrabada);
    // With 41 as the highest ID the new one is 42; in an empty table it is 1.
    r.ID = qint32(maximo.toLongLong() + 1);
    QVariantList v {r.ID};
    v << valores;
    std::optional<citasFila> movida;
    // Without the old year attached, a query on "anoorig" would fail and stop the save; instead
    // the appointment is inserted as a new one.
    if (ID != -1 && Ano != ano && citasAdjunta(db, QStringLiteral("anoorig"))) {
        movida = citasBuscaFila(db, QStringLiteral("anoorig"), ID, &fallo);
        if (fallo)
            return citasFallo(kMsgNoGrabada);
    }
    if (movida) {
        // Moved from its old year: the columns the window does not show go with it.
        v << movida->rowid;
        // The 13 bound values fill the columns up to CPostal, the old row supplies the ten from
        // NSerie to Nota, and the last value is its rowid. The old row is deleted only after
        // exactly one copy has been inserted.
        if (!db.execute(QStringLiteral("INSERT INTO ano.Cita (ID, Nombre, Tecnico, Telefono, Motivo, Fecha, Hora, "
                                       "Duracion, Cif, Direccion, Poblacion, Provincia, CPostal, NSerie, Tipo, Marca, "
                                       "Modelo, Chasis, Color, Descripcion, Reparacion, EMail, Nota) "
                                       "SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NSerie, Tipo, Marca, Modelo, "
                                       "Chasis, Color, Descripcion, Reparacion, EMail, Nota FROM anoorig.Cita "
                                       "WHERE rowid = ?"),
                        v)
            || db.rowsAffected() != 1
            || !db.execute(QStringLiteral("DELETE FROM anoorig.Cita WHERE rowid = ?"), {movida->rowid}))
            return citasFallo(kMsgNoGrabada);
        r.Anterior = Clave_Cita {movida->Nombre, movida->Tecnico, movida->Fecha, movida->Hora};
        r.Ano_Anterior = Ano;
    } else if (!db.execute(QStringLiteral("INSERT INTO ano.Cita (ID, Nombre, Tecnico, Telefono, Motivo, Fecha, Hora, "
                                          "Duracion, Cif, Direccion, Poblacion, Provincia, CPostal) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           v)) {
        return citasFallo(kMsgNoGrabada);
    }
    // One commit covers both the copy and the deletion, so every failure return above leaves the
    // move uncommitted.
    if (!t.commit())
        return citasFallo(kMsgNoGrabada);
    r.ok = true;
    return r;
}

Resultado Graba_Cita(qint32 ID, int Ano, const Cita& c)
{
    const auto fecha = Calendar::Lee_Fecha(c.Fecha);
    if (!fecha)
        return citasFallo(kMsgNoGrabada);
    const int ano = fecha->year();
    // The first appointment of a year creates that year's database.
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
    if (!platform::fileExists(ruta))
        Basico::Crea_Base_Ano(ano);
    auto db = Basico::abreVentas();
    // The file is tested again because the result of the creation above is not read.
    if (!db || !platform::fileExists(ruta) || !db->attach(ruta, QStringLiteral("ano")))
        return citasFallo(kMsgNoGrabada);
    if (ID != -1 && Ano != ano) {
        const QString orig = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(Ano));
        // An old year whose file is missing is no error; one that exists but cannot be attached
        // stops the save, since the old row would stay behind as a duplicate.
        if (platform::fileExists(orig) && !db->attach(orig, QStringLiteral("anoorig")))
            return citasFallo(kMsgNoGrabada);
    }
    Resultado r = Graba_Cita(*db, ID, Ano, c);
    db.reset();
    if (!r.ok)
        return r;
    // The old key is registered as deleted before the new one as changed. When the key is the same
    // in both, the change is thus the last entry.
    if (r.Anterior)
        mdOnline::Registra_Borrado_Online(Basico::Nombre_Base_Ano(r.Ano_Anterior), kCitasTabla,
                                          citasClave(r.Anterior->Nombre, r.Anterior->Tecnico, r.Anterior->Fecha,
                                                     r.Anterior->Hora));
    mdOnline::Registra_Cambio_Online(Basico::Nombre_Base_Ano(ano), kCitasTabla,
                                     citasClave(c.Nombre, c.Tecnico, fecha->toString(QStringLiteral("yyyyMMdd")),
                                                Basico::Valida_Hora(c.Hora)));
    return r;
}

Resultado Borra_Cita(qint32 ID, int Ano)
{
    Resultado r;
    r.ID = ID;
    r.Ano = Ano;
    // An appointment never saved, or a year without a database, leaves nothing to delete and
    // counts as done.
    auto db = ID == -1 ? nullptr : citasAbreAno(Ano);
    if (!db) {
        r.ok = true;
        return r;
    }
    // Declared outside the block because its key is needed after the commit. The block itself ends
    // the transaction before db.reset() destroys the connection it works on.
    std::optional<citasFila> fila;
    {
        platform::Transaction t(*db);
        if (!t.ok())
            return citasFallo(kMsgNoBorrada);
        bool fallo = false;
        fila = citasBuscaFila(*db, QStringLiteral("main"), ID, &fallo);
        // A row already gone is not a failure: the empty transaction commits, and nothing is
        // registered further down.
        if (fallo || (fila && !db->execute(QStringLiteral("DELETE FROM Cita WHERE rowid = ?"), {fila->rowid}))
            || !t.commit())
            return citasFallo(kMsgNoBorrada);
    }
    db.reset();
    if (fila)
        mdOnline::Registra_Borrado_Online(Basico::Nombre_Base_Ano(Ano), kCitasTabla,
                                          citasClave(fila->Nombre, fila->Tecnico, fila->Fecha, fila->Hora));
    r.ok = true;
    return r;
}

// The name must match in full; if several customers share it, the first stored one is used. A
// database that does not open looks the same as an unknown name.
std::optional<Datos_Cliente> Busca_Cliente_Nombre(const QString& Nombre)
{
    auto db = Basico::abreVentas();
    auto rs = db ? db->openRecordset(QStringLiteral("SELECT Calle, Población, Provincia, CPostal, Dni, Tfno1 FROM Clientes "
                                                    "WHERE Nombre = ? ORDER BY rowid LIMIT 1"),
                                     {Nombre})
                 : nullptr;
    if (!rs || rs->eof())
        return std::nullopt;
    // The values go by position, so their order has to follow the fields of Datos_Cliente.
    return Datos_Cliente {rs->text(QStringLiteral("Calle")), rs->text(QStringLiteral("Población")),
                          rs->text(QStringLiteral("Provincia")), rs->text(QStringLiteral("CPostal")),
                          rs->text(QStringLiteral("Dni")), rs->text(QStringLiteral("Tfno1"))};
}

std::optional<QString> Busca_Cliente_Telefono(const QString& Telefono)
{
    // An empty number would match customers whose phone is stored as an empty text.
    if (Telefono.isEmpty())
        return std::nullopt;
    auto db = Basico::abreVentas();
    auto rs = db ? db->openRecordset(QStringLiteral("SELECT Nombre FROM Clientes WHERE Tfno1 = ? OR Tfno2 = ? "
                                                    "ORDER BY rowid LIMIT 1"),
                                     {Telefono, Telefono})
                 : nullptr;
    // Either phone column may match; with several customers on one number, the first stored one
    // wins.
    if (!rs || rs->eof())
        return std::nullopt;
    return rs->text(QStringLiteral("Nombre"));
}

} // namespace Citas
