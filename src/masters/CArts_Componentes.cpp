#include "foundation/base_ventas.h"
#include "foundation/online.h"
#include "masters/Arts_Precios.h"
#include "masters/Arts_Unidad.h"
#include "masters/CArts.h"

namespace CArts {

namespace {

mdOnline::Clave_Online claveComponentes(const QString& cbarras)
{
    return mdOnline::Clave_Online().y_busca(QStringLiteral("cint"), QStringLiteral("Arts"), QStringLiteral("CInt"),
                                            mdOnline::Clave_Online(QStringLiteral("CBarras"), cbarras), QStringLiteral(" = "));
}

} // namespace

int DevuelveTipoCompuesto(platform::Database& db, const QString& codigo)
{
    for (const char* campo : {"cbarras", "Referencia"}) {
        // COALESCE tells a Null kind (0) from a missing row.
        const QVariant tipo =
            db.scalar(QStringLiteral("SELECT COALESCE(EsCompuesto, 0) FROM Arts WHERE %1 = ? ORDER BY rowid LIMIT 1")
                          .arg(QLatin1String(campo)),
                      {codigo});
        if (tipo.isValid())
            return int(tipo.toDouble());
        if (db.lastErrorKind() != platform::DbError::None)
            return 0;
    }
    return 0;
}

int DevuelveTipoCompuesto(const QString& codigo)
{
    auto db = Basico::abreVentas();
    return db ? DevuelveTipoCompuesto(*db, codigo) : 0;
}

std::vector<Componente> Carga_Compuestos(platform::Database& db, qint32 CodInt)
{
    std::vector<Componente> componentes;
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM CArts WHERE cint = ? ORDER BY rowid"), {CodInt});
    for (; rs && !rs->eof(); rs->moveNext())
        componentes.push_back({rs->text(QStringLiteral("CBarras")), rs->text(QStringLiteral("Concepto")),
                               Basico::real(*rs, QStringLiteral("Uds")), Basico::real(*rs, QStringLiteral("Ponderacion"))});
    return componentes;
}

std::vector<Componente> Carga_Compuestos(qint32 CodInt)
{
    auto db = Basico::abreVentas();
    return db ? Carga_Compuestos(*db, CodInt) : std::vector<Componente>();
}

bool Graba_Compuestos(platform::Database& db, qint32 CodInt, const QString& cbarras, const Compuesto& compuesto,
                      const QString& puc, const QString& ImpVenta, Arts::Pendientes& despues)
{
    if (!db.execute(QStringLiteral("DELETE FROM CArts WHERE cint = ?"), {CodInt}))
        return false;
    despues.anade([cbarras] {
        mdOnline::Registra_Borrado_Online(Basico::kVentas, QStringLiteral("CArts"), claveComponentes(cbarras));
    });
    for (const Componente& c : compuesto.Componentes)
        if (!db.execute(QStringLiteral("INSERT INTO CArts (cint, CBarras, Concepto, Uds, Ponderacion) VALUES (?, ?, ?, ?, ?)"),
                        {CodInt, c.CBarras, c.Concepto, c.Uds, c.Ponderacion}))
            return false;
    // One values record names every row of the article.
    if (!compuesto.Componentes.empty())
        despues.anade([cbarras] {
            mdOnline::Registra_Cambio_Online(Basico::kVentas, QStringLiteral("CArts"), claveComponentes(cbarras));
        });
    if (compuesto.TipoCompuesto != 2)
        return true;
    const double precio = Arts::Importe_Caja(puc);
    const double tasa = Arts::Importe_Caja(ImpVenta);
    for (const Componente& c : compuesto.Componentes) {
        const double compra = Arts::Redondea_Precio(c.Ponderacion * precio / 100);
        const double conIva = Arts::Redondea_Precio(compra * (tasa * 0.01 + 1));
        if (!db.execute(QStringLiteral("UPDATE Arts SET PUCMon1 = ?, PUCMon1Iva = ?, PUCMon2 = ?, PUCMon2Iva = ? WHERE rowid = "
                                       "(SELECT rowid FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1)"),
                        {compra, conIva, compra, conIva, c.CBarras}))
            return false;
        if (db.rowsAffected() > 0) {
            const QString parte = c.CBarras;
            despues.anade([parte] {
                mdOnline::Registra_Cambio_Online(Basico::kVentas, QStringLiteral("Arts"),
                                                 mdOnline::Clave_Online(QStringLiteral("CBarras"), parte, QStringLiteral(" = ")));
            });
        }
    }
    return true;
}

} // namespace CArts
