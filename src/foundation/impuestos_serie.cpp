#include "foundation/impuestos_serie.h"

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/itemfile.h"

namespace Basico {

namespace {

void cargaDefecto()
{
    const Impuestos_Defecto d = Lee_Asat();
    Nombres_Impuestos[1] = d.Nombre1;
    Tasas_Impuestos[1] = d.Tasa1;
    Nombres_Impuestos[2] = d.Nombre2;
    Tasas_Impuestos[2] = d.Tasa2;
    Retencion_Impuestos = d.Retencion;
}

// Names and withholding of a series' tax row, and its rates from the given columns (each
// falling back to the next one named, then to the given default).
void cargaFila(const platform::Recordset& rs, const QStringList& tasa1, const QStringList& tasa2)
{
    const auto primera = [&rs](const QStringList& campos, double siNulo) {
        for (const QString& c : campos) {
            if (rs.hasField(c) && !rs.isNull(c))
                return rs.number(c);
        }
        return siNulo;
    };
    Nombres_Impuestos[1] = rs.isNull(QStringLiteral("nomImp1")) ? QStringLiteral("IVA")
                                                                 : rs.text(QStringLiteral("nomImp1"));
    Tasas_Impuestos[1] = primera(tasa1, 16);
    Nombres_Impuestos[2] = rs.text(QStringLiteral("nomImp2"));
    Tasas_Impuestos[2] = primera(tasa2, 0);
    Retencion_Impuestos = real(rs, QStringLiteral("Retencion"), 0);
}

// Loads the tax row of a series with its rates from the given columns, or the defaults of
// "asat.ini" when the series has no row. True when the row was loaded; false also when the
// table cannot be read (the globals keep their values).
bool cargaSerie(platform::Database& db, const QString& serie, const QStringList& tasa1, const QStringList& tasa2)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Impuestos WHERE Serie = ?"), {serie});
    if (!rs)
        return false;
    if (rs->eof()) {
        cargaDefecto();
        return false;
    }
    cargaFila(*rs, tasa1, tasa2);
    return true;
}

} // namespace

Impuestos_Defecto Lee_Asat()
{
    Impuestos_Defecto d;
    // The shop's own defaults when its data folder holds them, else those shipped with the
    // programs.
    const QString nombre = QStringLiteral("asat.ini");
    QString fichero = Ruta_Fichero(nombre);
    if (!platform::fileExists(fichero))
        fichero = platform::programFile(nombre);
    auto lector = platform::ItemReader::fromFile(fichero);
    if (!lector)
        return d;
    d.Nombre1 = lector->next();
    d.Tasa1 = lector->nextNumber();
    d.Nombre2 = lector->next();
    d.Tasa2 = lector->nextNumber();
    d.Retencion = lector->nextNumber();
    return d;
}

bool Siembra_Tasas(platform::Database& db)
{
    const QString fila = QStringLiteral("INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (?, 0, ?, ?)");
    bool ok = db.execute(fila, {Tasas_Impuestos[1], 1, 1});
    for (double tasa : kTasas_Tienda_Nueva) {
        if (tasa != Tasas_Impuestos[1])
            ok = ok && db.execute(fila, {tasa, 0, 0});
    }
    return ok;
}

void Carga_Impuestos()
{
    if (auto db = abreVentas())
        Carga_Impuestos(*db);
}

void Carga_Impuestos(platform::Database& db)
{
    QString serie;
    if (auto rs = db.openRecordset(QStringLiteral("SELECT Serie FROM Series WHERE Defecto = 1"))) {
        if (!rs->eof())
            serie = rs->text(QStringLiteral("Serie"));
    }
    cargaSerie(db, serie, {QStringLiteral("Tipo1")}, {QStringLiteral("Tipo2")});
}

void Carga_Impuestos_Serie(const QString& Serie, int Signo)
{
    if (auto db = abreVentas())
        Carga_Impuestos_Serie(*db, Serie, Signo);
}

void Carga_Impuestos_Serie(platform::Database& db, const QString& Serie, int Signo)
{
    const bool conFila = Signo == 1
        ? cargaSerie(db, Serie, {QStringLiteral("Tipo1")}, {QStringLiteral("Tipo2")})
        : cargaSerie(db, Serie, {QStringLiteral("Tipo1C"), QStringLiteral("Tipo1")},
                     {QStringLiteral("Tipo2C"), QStringLiteral("Tipo2")});
    if (!conFila)
        return;
    auto tasas = db.openRecordset(QStringLiteral("SELECT Tasa1, Tasa2 FROM Tasas_Imp WHERE PVentas=1"));
    if (tasas && !tasas->eof()) {
        Tasas_Impuestos[1] = real(*tasas, QStringLiteral("Tasa1"), Tasas_Impuestos[1]);
        Tasas_Impuestos[2] = real(*tasas, QStringLiteral("Tasa2"), Tasas_Impuestos[2]);
    }
}

} // namespace Basico
