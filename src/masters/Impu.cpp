#include "masters/Impu.h"

#include "foundation/base_ventas.h"
#include "foundation/impuestos_serie.h"

namespace Impu {

namespace {

const QString kImpuestos = QStringLiteral("Impuestos");

// The row of a series with the given columns; made from "asat.ini" first when missing. nullptr
// when the table cannot be read; an empty recordset when the row could not be made.
std::unique_ptr<platform::Recordset> filaSerie(const QString& columnas, const QString& serie)
{
    const QString consulta = QStringLiteral("SELECT %1 FROM Impuestos WHERE Serie = ?").arg(columnas);
    auto db = Basico::abreVentas();
    if (!db)
        return nullptr;
    auto rs = db->openRecordset(consulta, {serie});
    if (rs && rs->eof() && Crea_Impuestos_Serie(serie))
        rs = db->openRecordset(consulta, {serie});
    return rs;
}

QString indice(int index)
{
    return QString::number(index);
}

} // namespace

float Devuelve_Tasa_Impuesto(const QString& Serie, int index, int iCorrector)
{
    const QString venta = QStringLiteral("Tipo") + indice(index);
    const QString compra = venta + u'C';
    auto rs = filaSerie(venta + QStringLiteral(", ") + compra, Serie);
    if (!rs || rs->eof())
        return 0;
    if (iCorrector == 1 || rs->isNull(compra))
        return Basico::real(*rs, venta);
    return Basico::real(*rs, compra);
}

QString Devuelve_Nombre_Impuesto(const QString& Serie, int index)
{
    const QString campo = QStringLiteral("nomImp") + indice(index);
    auto rs = filaSerie(campo, Serie);
    if (!rs || rs->eof())
        return QString();
    return rs->text(campo);
}

float Devuelve_Retencion(const QString& Serie)
{
    auto rs = filaSerie(QStringLiteral("Retencion"), Serie);
    if (!rs || rs->eof())
        return 0;
    return Basico::real(*rs, QStringLiteral("Retencion"));
}

QString Devuelve_Nombre_Retencion(const QString& Serie)
{
    auto db = Basico::abreVentas();
    if (!db)
        return QString();
    auto rs = db->openRecordset(QStringLiteral("SELECT NombreRet FROM Impuestos WHERE Serie = ?"), {Serie});
    if (!rs || rs->eof())
        return QString();
    return rs->text(QStringLiteral("NombreRet"));
}

bool Crea_Impuestos_Serie(const QString& Serie)
{
    const Basico::Impuestos_Defecto d = Basico::Lee_Asat();
    auto db = Basico::abreVentas();
    if (!db)
        return false;
    // Looked for again inside the write: another till may have made it meanwhile.
    platform::Transaction t(*db);
    auto rs = db->openRecordset(QStringLiteral("SELECT Serie FROM Impuestos WHERE Serie = ?"), {Serie});
    if (!t.ok() || !rs)
        return false;
    if (!rs->eof())
        return true;
    const double tasa1 = Basico::sencillo(d.Tasa1);
    const double tasa2 = Basico::sencillo(d.Tasa2);
    return db->execute(QStringLiteral("INSERT INTO Impuestos(nomImp1, Tipo1, Tipo1C, nomImp2, Tipo2, Tipo2C, Retencion, Serie) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {d.Nombre1, tasa1, tasa1, d.Nombre2, tasa2, tasa2, Basico::sencillo(d.Retencion), Serie})
        && t.commit();
}

void Actualiza_Dto_Final()
{
    if (auto db = Basico::abreVentas())
        Basico::anadeColumna(*db, Esquema::Ventas_Actual(), kImpuestos, QStringLiteral("NombreRet"));
}

void Crea_Tabla_Impuestos(platform::Database& db)
{
    const Esquema::Tablas& ventas = Esquema::Ventas_Actual();
    Basico::creaTabla(db, ventas, kImpuestos);
    for (const char* columna : {"Tipo1C", "Tipo2C", "NombreRet"})
        Basico::anadeColumna(db, ventas, kImpuestos, QString::fromLatin1(columna));
}

std::vector<Entrada> Lee_Impuestos()
{
    std::vector<Entrada> entradas;
    auto db = Basico::abreVentas();
    if (!db)
        return entradas;
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Impuestos"));
    for (; rs && !rs->eof(); rs->moveNext()) {
        Entrada e;
        e.Serie = rs->text(QStringLiteral("Serie"));
        e.nomImp1 = rs->text(QStringLiteral("nomImp1"));
        e.Tipo1 = Basico::real(*rs, QStringLiteral("Tipo1"));
        e.Tipo1C = Basico::real(*rs, QStringLiteral("Tipo1C"), e.Tipo1);
        e.nomImp2 = rs->text(QStringLiteral("nomImp2"));
        e.Tipo2 = Basico::real(*rs, QStringLiteral("Tipo2"));
        e.Tipo2C = Basico::real(*rs, QStringLiteral("Tipo2C"), e.Tipo2);
        e.Retencion = Basico::real(*rs, QStringLiteral("Retencion"));
        if (rs->hasField(QStringLiteral("NombreRet")))
            e.NombreRet = rs->text(QStringLiteral("NombreRet"));
        entradas.push_back(e);
    }
    return entradas;
}

Entrada Entrada_Serie(const QString& Serie)
{
    Entrada e;
    e.Serie = Serie;
    auto rs = filaSerie(QStringLiteral("nomImp1, Tipo1, nomImp2, Tipo2, Retencion"), Serie);
    if (!rs || rs->eof())
        return e;
    e.nomImp1 = rs->text(QStringLiteral("nomImp1"));
    e.nomImp2 = rs->text(QStringLiteral("nomImp2"));
    e.Tipo1 = e.Tipo1C = Basico::real(*rs, QStringLiteral("Tipo1"));
    e.Tipo2 = e.Tipo2C = Basico::real(*rs, QStringLiteral("Tipo2"));
    e.Retencion = Basico::real(*rs, QStringLiteral("Retencion"));
    return e;
}

bool Graba_Impuestos(const std::vector<Entrada>& entradas)
{
    auto db = Basico::abreVentas();
    if (!db)
        return false;
    Basico::anadeColumna(*db, Esquema::Ventas_Actual(), kImpuestos, QStringLiteral("NombreRet"));
    platform::Transaction t(*db);
    bool ok = t.ok() && db->execute(QStringLiteral("DELETE FROM Impuestos"));
    for (const Entrada& e : entradas) {
        ok = ok && db->execute(QStringLiteral("INSERT INTO Impuestos(Serie, nomImp1, Tipo1, Tipo1C, nomImp2, Tipo2, Tipo2C, "
                                              "NombreRet, Retencion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               {e.Serie, e.nomImp1, Basico::sencillo(e.Tipo1), Basico::sencillo(e.Tipo1C), e.nomImp2,
                                Basico::sencillo(e.Tipo2), Basico::sencillo(e.Tipo2C), e.NombreRet,
                                Basico::sencillo(e.Retencion)});
    }
    if (!ok || !t.commit())
        return false;
    db.reset();
    Basico::Carga_Impuestos();
    return true;
}

} // namespace Impu
