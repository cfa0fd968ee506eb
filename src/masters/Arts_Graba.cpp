#include "masters/Arts_Graba.h"

#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/online.h"
#include "masters/Arts_Imagenes.h"
#include "masters/Contadores.h"
#include "masters/NivelPrec.h"
#include "platform/clock.h"

namespace Arts {

namespace {

const QString kArts = QStringLiteral("Arts");
const QString kContadorCInt = QStringLiteral("CInt_Arts");

// A name added to a one-column list table unless present.
bool introduceNombreArts(platform::Database& db, const QString& tabla, const QString& campo, const QString& M,
                         Pendientes& despues)
{
    const QVariant hay = db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(tabla, campo), {M});
    if (!hay.isValid())
        return false;
    if (hay.toLongLong() > 0)
        return true;
    if (!db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(tabla, campo), {M}))
        return false;
    despues.anade([tabla, campo, M] {
        mdOnline::Registra_Cambio_Online(Basico::kVentas, tabla, mdOnline::Clave_Online(campo, M, QStringLiteral(" = ")));
    });
    return true;
}

bool falloArts(platform::Database& db, QString* error)
{
    if (error)
        *error = QStringLiteral("No se ha podido guardar el artículo: %1").arg(db.lastError());
    return false;
}

// The counter value of a numeric code ("00042" is 42); nullopt for any other code.
std::optional<qint32> valorCodigoArts(const QString& codigo)
{
    bool ok = false;
    const double valor = codigo.trimmed().toDouble(&ok);
    return ok ? Basico::entero32(valor) : std::nullopt;
}

} // namespace

std::optional<qint32> AsignaCodInt(platform::Database& db)
{
    const QVariant maximo = db.scalar(QStringLiteral("SELECT max(cint) FROM Arts"));
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    // The highest number ever given, so that a deleted article's number is not given again.
    auto rs = db.openRecordset(QStringLiteral("SELECT rowid AS Fila, Contador FROM Contadores WHERE Nombre_Form = ? "
                                              "ORDER BY rowid LIMIT 1"),
                               {kContadorCInt});
    if (!rs)
        return std::nullopt;
    const QVariant fila = rs->eof() ? QVariant() : rs->value(QStringLiteral("Fila"));
    const double dado = rs->eof() ? 0 : rs->number(QStringLiteral("Contador"));
    auto siguiente = Basico::entero32(std::max(maximo.toDouble(), dado) + 1);
    if (!siguiente)
        return std::nullopt;
    if (Basico::Opciones_Generales[2] == 1) {
        auto sinNumero = db.openRecordset(QStringLiteral("SELECT rowid AS Fila FROM Arts WHERE cint IS NULL ORDER BY rowid"));
        if (!sinNumero)
            return std::nullopt;
        for (; !sinNumero->eof(); sinNumero->moveNext()) {
            if (!db.execute(QStringLiteral("UPDATE Arts SET cint = ? WHERE rowid = ?"),
                            {*siguiente, sinNumero->value(QStringLiteral("Fila"))}))
                return std::nullopt;
            ++*siguiente;
        }
    }
    const bool anotado = fila.isValid()
        ? db.execute(QStringLiteral("UPDATE Contadores SET Contador = ? WHERE rowid = ?"), {*siguiente, fila})
        : db.execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES (?, ?, '')"),
                     {kContadorCInt, *siguiente});
    return anotado ? siguiente : std::nullopt;
}

QString Codigo_Propuesto(const QString& mascara, qint32 contador)
{
    if (mascara.isEmpty())
        return QString();
    return QStringLiteral("%1").arg(qint64(contador) + 1, int(mascara.size()), 10, QLatin1Char('0'));
}

QString AsignaCodigo()
{
    const QString mascara = ConfGral::Formato_Codigo_Articulos();
    return mascara.isEmpty() ? QString() : Codigo_Propuesto(mascara, Contadores::Devuelve_Ultimo(kArts, QString()));
}

bool alta(platform::Database& db, Ficha& ficha, Pendientes& despues, QString* error)
{
    Pendientes propios;
    Unidad u(db);
    if (!u.ok())
        return falloArts(db, error);
    qint32 cint = ficha.CodInt_Actual;
    if (cint == -1) {
        const auto nuevo = AsignaCodInt(db);
        if (!nuevo)
            return falloArts(db, error);
        cint = *nuevo;
    }
    const QVariant fila = db.scalar(QStringLiteral("SELECT rowid FROM Arts WHERE cint = ? ORDER BY rowid LIMIT 1"), {cint});
    if (db.lastErrorKind() != platform::DbError::None)
        return falloArts(db, error);
    qint64 rowid = fila.toLongLong();
    if (!fila.isValid()) {
        if (!db.execute(QStringLiteral("INSERT INTO Arts (cint) VALUES (?)"), {cint}))
            return falloArts(db, error);
        rowid = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }

    Precios_Ficha& precios = ficha.precios;
    const auto decimales = Decimales_Precio();
    QStringList columnas;
    QVariantList valores;
    auto pon = [&](const char* columna, const QVariant& valor) {
        columnas << QLatin1String(columna) + QStringLiteral(" = ?");
        valores << valor;
    };
    auto ponTexto = [&](const char* columna, const QString& texto) {
        if (!texto.isEmpty())
            pon(columna, texto);
    };
    auto ponNumero = [&](const char* columna, const QString& texto) {
        if (texto.isEmpty())
            return;
        const double v = Importe_Caja(texto);
        pon(columna, v);
    };
    pon("CBarras", ficha.codigo);
    pon("Referencia", ficha.txtReferencia);
    pon("Ruta", Copia_Imagen(ficha.lblRuta, ficha.codigo));
    pon("Concepto", ficha.concepto);
    ponTexto("Marca", ficha.marca);
    ponTexto("Familia", ficha.familia);
    ponTexto("Proveedor", ficha.proveedor);
    ponTexto("Observaciones", ficha.observaciones);
    ponNumero("Existencias", ficha.actuales);
    ponNumero("E_Minimas", ficha.minimas);
    ponNumero("e_maximas", ficha.maximas);
    // The stored sale prices are those of level 1: the card shows them from here on.
    precios.Selecciona_Nivel(1);
    const QString pvp = precios.texto(Precios_Ficha::Caja::pvp);
    const QString pvpImp = precios.texto(Precios_Ficha::Caja::pvpImp);
    if (!pvp.isEmpty()) {
        const double base = Redondea_Precio(Importe_Caja(pvp), decimales);
        pon("PVPMon1", base);
        pon("PVPMon2", base);
    }
    // A card that knows one level only leaves the stored levels alone.
    if (NivelPrec::Devuelve_Nivel_Precios() > 1 && precios.Num_Niveles() > 1 && !Graba_Precios_Niveles(db, cint, precios))
        return falloArts(db, error);
    pon("NivelPrec", precios.Ultimo_Nivel_Con_Precio() > 1 ? 1 : 0);
    const double ticket = Importe_Caja(pvpImp);
    pon("PVPTickets1", ticket);
    pon("PVPTickets2", ticket);
    pon("Rebajar", ficha.chRebaja ? 1 : 0);
    const double compra = Redondea_Precio(Importe_Caja(precios.texto(Precios_Ficha::Caja::puc)), decimales);
    const double compraIva = Redondea_Precio(Importe_Caja(precios.texto(Precios_Ficha::Caja::pucimp)), decimales);
    pon("PUCMon1", compra);
    pon("PUCMon1Iva", compraIva);
    pon("PUCMon2", compra);
    pon("PUCMon2Iva", compraIva);
    pon("CAlmacen", ficha.control ? -1 : 0);
    pon("Especifica", ficha.cmbEspecifica);
    pon("ImpVenta", precios.ImpVenta);
    pon("ImpCompra", precios.ImpCompra);
    pon("Rebu", ficha.Check1 ? QStringLiteral("1") : QStringLiteral("0"));
    pon("UMedida", ficha.cmbUMedida);
    pon("Medida", ficha.txtPeso);
    const CArts::Compuesto& c = ficha.compuesto;
    const bool conComponentes = !c.Componentes.empty();
    pon("EsCompuesto", conComponentes ? c.TipoCompuesto : 0);
    pon("TipoPreciosC", c.TipoPrecio);
    pon("TipoConceptosC", c.TipoConcepto);
    pon("UdsOrigen", conComponentes ? c.UdsOrigen : 0.0);
    pon("F_Act", platform::Clock::now().toString(QStringLiteral("yyyyMMddHHmmss")));
    if (!db.execute(QStringLiteral("UPDATE Arts SET %1 WHERE rowid = ?").arg(columnas.join(QStringLiteral(", "))),
                    valores + QVariantList{rowid}))
        return falloArts(db, error);
    // The article's record goes first: the component records name it by its code.
    const QString codigo = ficha.codigo;
    propios.anade([codigo] {
        mdOnline::Registra_Cambio_Online(Basico::kVentas, kArts,
                                         mdOnline::Clave_Online(QStringLiteral("cbarras"), codigo, QStringLiteral(" = ")));
    });
    if (!CArts::Graba_Compuestos(db, cint, ficha.codigo, c, precios.texto(Precios_Ficha::Caja::puc), precios.ImpVenta,
                                 propios))
        return falloArts(db, error);
    if (!ficha.marca.isEmpty() && !IntroduceMarca(db, ficha.marca, propios))
        return falloArts(db, error);
    if (!ficha.familia.isEmpty() && !IntroduceFamilia(db, ficha.familia, propios))
        return falloArts(db, error);
    if (!ficha.proveedor.isEmpty() && !IntroduceProveedor(db, ficha.proveedor, propios))
        return falloArts(db, error);
    // The counter rises in the same unit of work as the article it numbers.
    if (const auto valor = valorCodigoArts(ficha.codigo); valor && !Contadores::Eleva_Contador(db, *valor, kArts, QString()))
        return falloArts(db, error);
    if (!u.commit())
        return falloArts(db, error);
    ficha.CodInt_Actual = cint;
    despues.anade([p = std::make_shared<Pendientes>(std::move(propios))] { p->registra(); });
    return true;
}

bool alta(Ficha& ficha, QString* error)
{
    // The level prices are written only where the shop has more than one level.
    auto db = abreArticulos(NivelPrec::Devuelve_Nivel_Precios() > 1 && ficha.precios.Num_Niveles() > 1);
    if (!db) {
        if (error)
            *error = QStringLiteral("No se ha podido abrir la base de datos de artículos.");
        return false;
    }
    Pendientes despues;
    if (!alta(*db, ficha, despues, error))
        return false;
    db.reset();
    despues.registra();
    return true;
}

bool Borrar(platform::Database& db, qint32 codigoPrivado, Pendientes& despues)
{
    // The row is found inside the write transaction, so that it is the one deleted.
    Unidad u(db);
    if (!u.ok())
        return false;
    auto rs = db.openRecordset(QStringLiteral("SELECT rowid AS Fila, CBarras FROM Arts WHERE cint = ? ORDER BY rowid LIMIT 1"),
                               {codigoPrivado});
    if (!rs)
        return false;
    if (rs->eof())
        return u.commit();
    const QString codigo = rs->text(QStringLiteral("CBarras"));
    if (!db.execute(QStringLiteral("DELETE FROM Arts WHERE rowid = ?"), {rs->value(QStringLiteral("Fila"))}))
        return false;
    Pendientes propios;
    // The article's own rows elsewhere go with it, unless another row still carries the number.
    const QVariant otras = db.scalar(QStringLiteral("SELECT count(*) FROM Arts WHERE cint = ?"), {codigoPrivado});
    if (!otras.isValid())
        return false;
    if (otras.toLongLong() == 0) {
        if (!CArts::Graba_Compuestos(db, codigoPrivado, codigo, CArts::Compuesto(), QString(), QString(), propios))
            return false;
        db.scalar(QStringLiteral("SELECT 1 FROM NivelesP LIMIT 0"));
        const bool conNiveles = db.lastErrorKind() == platform::DbError::None;
        if (conNiveles && !db.execute(QStringLiteral("DELETE FROM NivelesP WHERE CInt = ?"), {codigoPrivado}))
            return false;
    }
    propios.anade([codigo] {
        mdOnline::Registra_Borrado_Online(Basico::kVentas, kArts, mdOnline::Clave_Online(QStringLiteral("cbarras"), codigo));
    });
    if (!u.commit())
        return false;
    despues.anade([p = std::make_shared<Pendientes>(std::move(propios))] { p->registra(); });
    return true;
}

bool Borrar(qint32 codigoPrivado)
{
    auto db = abreArticulos();
    if (!db)
        return false;
    Pendientes despues;
    if (!Borrar(*db, codigoPrivado, despues))
        return false;
    db.reset();
    despues.registra();
    return true;
}

bool IntroduceMarca(platform::Database& db, const QString& M, Pendientes& despues)
{
    return introduceNombreArts(db, QStringLiteral("marca"), QStringLiteral("nombre"), M, despues);
}

bool IntroduceFamilia(platform::Database& db, const QString& M, Pendientes& despues)
{
    return introduceNombreArts(db, QStringLiteral("familia"), QStringLiteral("nombre"), M, despues);
}

bool IntroduceProveedor(platform::Database& db, const QString& M, Pendientes& despues)
{
    return introduceNombreArts(db, QStringLiteral("proveedores"), QStringLiteral("proveedor"), M, despues);
}

} // namespace Arts
