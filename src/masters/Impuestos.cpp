/*
 * Reads and writes the rate list and the two tax names, upgrades the tables that hold them, and
 * keeps the rate editor's list in memory. Most reading functions come in pairs: the form without a
 * connection opens the database and hands over to the form that takes one, or answers a fixed
 * fallback when it cannot open. The editor's data travels from Lee_Editor into a Lista_Tasas,
 * which changes only its own vector, and reaches the tables again through Graba_Editor. Positions
 * depend on one shared ORDER BY, so looking up a rate and looking up its position agree.
 */
#include "masters/Impuestos.h"

#include <QThread>

#include "foundation/actualizacion.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/conversiones.h"
#include "foundation/globales.h"
#include "foundation/impuestos_serie.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/query.h"

namespace Impuestos {

namespace {

// Shared by Devuelve_Tasa and Devuelve_Posicion_Tasa: a position got from one is valid in the
// other only while both walk the rows in this same order.
const QString kOrdenTasas = QStringLiteral("SELECT Tasa1 FROM Tasas_Imp ORDER BY Tasa1 DESC");

// Opens "Ventas.mdb", trying again a few times (another till may be replacing it); tells the
// user when it stays closed. A busy file is not tried again: the user was asked already.
std::unique_ptr<platform::Database> abreVentasReintentando()
{
    constexpr int kIntentos = 5;
    // With five attempts and a pause after each failed one but the last, the calling thread sleeps
    // at most 4 x 100 ms. The loop has no condition of its own because the break below ends it.
    for (int intento = 1;; ++intento) {
        platform::DbError tipo = platform::DbError::None;
        if (auto db = platform::Database::open(Basico::Ruta_Fichero(Basico::kVentas), nullptr, &tipo))
            return db;
        // A busy file leaves the loop at once, but still reaches the message below.
        if (intento == kIntentos || tipo == platform::DbError::Busy)
            break;
        QThread::msleep(100);
    }
    platform::aviso(QStringLiteral("No se ha podido abrir la base de datos \"Ventas.mdb\"."));
    return nullptr;
}

// Read through the connection's kept statement: the till asks at every sale.
double tasaDefecto(platform::Database& db)
{
    auto q = db.prepare(QStringLiteral("SELECT Tasa1 FROM Tasas_Imp WHERE PVentas=1"));
    // An unreadable table, no marked row and a marked row with a Null rate all end in the same 21.
    if (!q || !q->next() || q->isNull(0))
        return 21;
    return q->number(0);
}

} // namespace

double Devuelve_Tasa_Defecto()
{
    auto db = Basico::abreVentas();
    return db ? tasaDefecto(*db) : 21;
}

double Devuelve_Tasa_Defecto(platform::Database& db)
{
    return tasaDefecto(db);
}

double Devuelve_Tasa(int iIndex)
{
    auto db = Basico::abreVentas();
    return db ? Devuelve_Tasa(*db, iIndex) : 16;
}

double Devuelve_Tasa(platform::Database& db, int iIndex)
{
    auto rs = db.openRecordset(kOrdenTasas);
    if (!rs)
        return 16;
    // Moves iIndex - 1 times. With the rates 21, 10, 4, index 3 moves twice and answers 4; index 4
    // runs off the end and answers 16; index 0 or below does not move and answers 21.
    for (int i = 1; i < iIndex && !rs->eof(); ++i)
        rs->moveNext();
    if (rs->eof())
        return 16;
    return Basico::real(*rs, QStringLiteral("Tasa1"), 16);
}

int Devuelve_Posicion_Tasa(double T)
{
    auto db = abreVentasReintentando();
    return db ? Devuelve_Posicion_Tasa(*db, T) : 1;
}

// One pass looks for both T and the default rate, so the fallback needs no second query. With the
// rates 21, 10, 4 and default 21, T = 10 gives 2 and T = 7 gives 1, the default's position.
int Devuelve_Posicion_Tasa(platform::Database& db, double T)
{
    int hallada = -1;
    int posicionDefecto = -1;
    const double defecto = tasaDefecto(db);
    auto rs = db.openRecordset(kOrdenTasas);
    // The counter advances in the loop header, so a row skipped for a Null rate still takes up a
    // position, just as it does in Devuelve_Tasa.
    for (int n = 1; rs && !rs->eof(); rs->moveNext(), ++n) {
        if (rs->isNull(QStringLiteral("Tasa1")))
            continue;
        const double tasa = rs->number(QStringLiteral("Tasa1"));
        // No break here: with 21, 21, 10 a search for 21 ends with position 2. The comparison is
        // exact, without tolerance.
        if (tasa == T)
            hallada = n;
        if (tasa == defecto)
            posicionDefecto = n;
    }
    if (hallada != -1)
        return hallada;
    return posicionDefecto != -1 ? posicionDefecto : 1;
}

int Numero_Impuestos()
{
    auto db = Basico::abreVentas();
    return db ? Numero_Impuestos(*db) : 0;
}

int Numero_Impuestos(platform::Database& db)
{
    // COUNT(Tasa1) leaves out rows whose rate is Null.
    const QVariant n = db.scalar(QStringLiteral("SELECT COUNT(Tasa1) AS Numero FROM Tasas_Imp"));
    if (!n.isValid())
        return 0;
    return n.isNull() ? 1 : n.toInt();
}

// The rates are compared exactly, so a value between two listed ones, such as 20.5, gets 0 and not
// the nearest surcharge.
double Devuelve_Recargo_Segun_Iva(double Tasa)
{
    if (Tasa == 4.0)
        return 0.5;
    if (Tasa == 7.0 || Tasa == 8.0)
        return 1.0;
    if (Tasa == 10.0)
        return 1.4;
    if (Tasa == 16.0 || Tasa == 18.0)
        return 4.0;
    if (Tasa == 21.0)
        return 5.2;
    return 0.0;
}

QString Devuelve_Nombre_Impuesto1()
{
    auto db = Basico::abreVentas();
    return db ? Devuelve_Nombre_Impuesto1(*db) : QStringLiteral("I.V.A.");
}

QString Devuelve_Nombre_Impuesto1(platform::Database& db)
{
    const QString porDefecto = QStringLiteral("I.V.A.");
    auto rs = db.openRecordset(QStringLiteral("SELECT Nombre FROM Nombres_Imp WHERE Indice = 1"));
    if (!rs || rs->eof() || rs->isNull(QStringLiteral("Nombre")))
        return porDefecto;
    const QString nombre = rs->text(QStringLiteral("Nombre"));
    // Spaces are removed only for the blank test; a name with text in it is returned as stored.
    return Basico::Quita_Espacios(nombre).isEmpty() ? porDefecto : nombre;
}

void Actualiza_Varios_Ivas()
{
    if (auto db = Basico::abreVentas())
        Actualiza_Varios_Ivas(*db);
}

void Actualiza_Varios_Ivas(platform::Database& db)
{
    // The new tables take the default series' taxes: loaded first when nothing is loaded yet.
    if (Basico::Nombres_Impuestos[1].isEmpty() && Basico::Tasas_Impuestos[1] == 0)
        Basico::Carga_Impuestos(db);
    const Esquema::Tablas& ventas = Esquema::Ventas_Actual();
    // Each table is made with its rows in one step, so no till finds it empty.
    {
        platform::Transaction t(db);
        // The default rows go in only when creaTabla reports the table as made, so names the user
        // has already edited are not added to or overwritten.
        if (Basico::creaTabla(db, ventas, QStringLiteral("Nombres_Imp"))) {
            db.execute(QStringLiteral("INSERT INTO Nombres_Imp(Nombre, Indice) VALUES(?, 1)"),
                       {Basico::Nombres_Impuestos[1]});
            db.execute(QStringLiteral("INSERT INTO Nombres_Imp(Nombre, Indice) VALUES('R. Eq.', 2)"));
        }
        t.commit();
    }
    {
        // A second transaction, begun after the first has gone out of scope: the two tables are
        // made independently of each other.
        platform::Transaction t(db);
        if (Basico::creaTabla(db, ventas, QStringLiteral("Tasas_Imp")))
            Basico::Siembra_Tasas(db);
        t.commit();
    }
    Basico::anadeColumna(db, ventas, QStringLiteral("Arts"), QStringLiteral("ImpVenta"));
    Basico::anadeColumna(db, ventas, QStringLiteral("Arts"), QStringLiteral("ImpCompra"));
}

void Actualiza_Documentos_Varios_Ivas()
{
    for (int ano : Basico::Anos_Con_Base(1900, platform::Clock::today().year())) {
        // A year whose file does not open is passed over and the remaining years are still
        // upgraded.
        if (auto db = platform::Database::open(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano))))
            Actualiza_Documentos_Varios_Ivas(*db);
    }
}

void Actualiza_Documentos_Varios_Ivas(platform::Database& ano)
{
    static const char* const lineas[] = {"DetPres", "DetAlb", "DetFact", "DetPed",
                                         "DetACompra", "DetCompras", "DetTicket"};
    for (const char* tabla : lineas)
        Basico::anadeColumna(ano, Esquema::Ano_Actual(), QString::fromLatin1(tabla), QStringLiteral("Tasa"));
}

Lista_Tasas::Lista_Tasas(std::vector<Tasa> tasas)
    : m_tasas(std::move(tasas))
{
}

// An index outside the list means no entry is being edited, so the next Introduce appends.
void Lista_Tasas::Edita(int i)
{
    m_editada = i >= 0 && i < int(m_tasas.size()) ? i : -1;
}

void Lista_Tasas::Quita(int i)
{
    if (i >= 0 && i < int(m_tasas.size()))
        m_tasas.erase(m_tasas.begin() + i);
    // Reset even when nothing was removed: erasing shifts the later entries down, and a kept index
    // could point at another rate.
    m_editada = -1;
}

bool Lista_Tasas::Introduce(double Tasa1, double Tasa2, bool PVentas, bool PCompras)
{
    int igual = -1;
    for (int i = 0; i < int(m_tasas.size()); ++i) {
        if (m_tasas[i].Tasa1 == Tasa1 && m_tasas[i].Tasa2 == Tasa2)
            igual = i;
    }
    // Finding the pair in the edited entry itself is allowed; that is how its marks can be changed
    // while its rates stay the same.
    if (igual != -1 && igual != m_editada)
        return false;
    // A new rate gets an empty entry first, so adding and editing share the write below.
    if (m_editada < 0) {
        m_tasas.push_back({});
        m_editada = int(m_tasas.size()) - 1;
    }
    // An unticked mark clears nothing in the other entries, so the list can end up without a
    // default, for instance when the marked entry is saved unticked.
    for (Tasa& t : m_tasas) {
        if (PVentas)
            t.PVentas = 0;
        if (PCompras)
            t.PCompras = 0;
    }
    m_tasas[m_editada] = {Tasa1, Tasa2, PVentas ? 1.0 : 0.0, PCompras ? 1.0 : 0.0};
    m_editada = -1;
    return true;
}

QStringList Lista_Tasas::Textos() const
{
    QStringList textos;
    for (const Tasa& t : m_tasas) {
        QString texto = Basico::Numero_SQL(t.Tasa1);
        if (t.Tasa2 != 0)
            texto += QStringLiteral(" + ") + Basico::Numero_SQL(t.Tasa2);
        textos << texto;
    }
    return textos;
}

Datos_Editor Lee_Editor()
{
    auto db = Basico::abreVentas();
    return db ? Lee_Editor(*db) : Datos_Editor();
}

Datos_Editor Lee_Editor(platform::Database& db)
{
    Datos_Editor datos;
    auto nombres = db.openRecordset(QStringLiteral("SELECT * FROM Nombres_Imp"));
    // Rows with an index other than 1 or 2 are ignored; if an index is repeated, the last row read
    // wins.
    for (; nombres && !nombres->eof(); nombres->moveNext()) {
        const double indice = nombres->number(QStringLiteral("Indice"));
        if (indice == 1)
            datos.Nombre1 = nombres->text(QStringLiteral("Nombre"));
        else if (indice == 2)
            datos.Nombre2 = nombres->text(QStringLiteral("Nombre"));
    }
    // No ORDER BY, unlike the position lookups: the editor shows the rates as the table gives
    // them, not sorted by rate.
    auto tasas = db.openRecordset(QStringLiteral("SELECT * FROM Tasas_Imp"));
    for (; tasas && !tasas->eof(); tasas->moveNext()) {
        datos.Tasas.push_back({Basico::real(*tasas, QStringLiteral("Tasa1")),
                               Basico::real(*tasas, QStringLiteral("Tasa2")),
                               Basico::real(*tasas, QStringLiteral("PVentas")),
                               Basico::real(*tasas, QStringLiteral("PCompras"))});
    }
    return datos;
}

bool Graba_Editor(const QString& Nombre1, const QString& Nombre2, const std::vector<Tasa>& Tasas)
{
    auto db = Basico::abreVentas();
    return db && Graba_Editor(*db, Nombre1, Nombre2, Tasas);
}

// Deletes and inserts again instead of updating, which also drops rows the editor no longer holds.
// Each step runs only if `ok` is still true: if the second rate fails to insert, the later ones
// are not tried and commit is not reached.
bool Graba_Editor(platform::Database& db, const QString& Nombre1, const QString& Nombre2,
                  const std::vector<Tasa>& Tasas)
{
    platform::Transaction t(db);
    bool ok = t.ok() && db.execute(QStringLiteral("DELETE FROM Nombres_Imp"));
    const QString nombre = QStringLiteral("INSERT INTO Nombres_Imp (Nombre, Indice) VALUES (?, ?)");
    ok = ok && db.execute(nombre, {Nombre1, 1}) && db.execute(nombre, {Nombre2, 2});
    ok = ok && db.execute(QStringLiteral("DELETE FROM Tasas_Imp"));
    for (const Tasa& tasa : Tasas) {
        ok = ok && db.execute(QStringLiteral("INSERT INTO Tasas_Imp(Tasa1, Tasa2, PVentas, PCompras) VALUES (?, ?, ?, ?)"),
                              {tasa.Tasa1, tasa.Tasa2,
                               tasa.PVentas, tasa.PCompras});
    }
    return ok && t.commit();
}

} // namespace Impuestos
