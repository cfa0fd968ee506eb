#include "masters/Arts_Graba.h"

#include <cmath>
#include <limits>

#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/online.h"
#include "masters/Arts_Ficha.h"
#include "masters/Arts_Imagenes.h"
#include "masters/Contadores.h"
#include "masters/NivelPrec.h"
#include "masters/Vendedores.h"
#include "platform/clock.h"

namespace Arts {

namespace {

const QString kArts = QStringLiteral("Arts");

// The counter row of the highest internal number ever given in a catalogue.
QString contadorCIntArts(Catalogo cat)
{
    return QStringLiteral("CInt_") + Tabla(cat);
}

// The second catalogue's changes are the articles right's.
bool permisoCatalogoArts(Catalogo cat)
{
    return cat == Catalogo::Arts || Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::GestionArticulos);
}

const QString kSinPermisoArts = QStringLiteral("No tiene permiso para realizar esta operación.");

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

std::optional<qint32> AsignaCodInt(platform::Database& db, Catalogo cat)
{
    const QString tabla = Tabla(cat);
    const QString kContadorCInt = contadorCIntArts(cat);
    const QVariant maximo = db.scalar(QStringLiteral("SELECT max(cint) FROM %1").arg(tabla));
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
        auto sinNumero = db.openRecordset(QStringLiteral("SELECT rowid AS Fila FROM %1 WHERE cint IS NULL ORDER BY rowid").arg(tabla));
        if (!sinNumero)
            return std::nullopt;
        for (; !sinNumero->eof(); sinNumero->moveNext()) {
            if (!db.execute(QStringLiteral("UPDATE %1 SET cint = ? WHERE rowid = ?").arg(tabla),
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

namespace {

// The highest leading number of the codes no longer than the mask (halves to even); 0 for none.
qint32 mayorCodigoArts(Catalogo cat, const QString& mascara)
{
    auto db = Basico::abreVentas();
    if (!db)
        return 0;
    auto rs = db->openRecordset(
        QStringLiteral("SELECT cbarras FROM %1 WHERE cbarras IS NOT NULL AND length(cbarras) <= ?").arg(Tabla(cat)),
        {int(mascara.size())});
    qint32 mayor = 0;
    for (; rs && !rs->eof(); rs->moveNext()) {
        const double valor = std::nearbyint(Basico::Numero_Tecleado(rs->text(QStringLiteral("cbarras"))));
        if (valor > mayor && valor <= std::numeric_limits<qint32>::max() - 1)
            mayor = qint32(valor);
    }
    return mayor;
}

} // namespace

namespace {

// Whether a value the card writes is the one it read: numbers to a billionth, anything else as
// text (Null as an empty text).
bool artsMismoValor(const QVariant& nuevo, const QVariant& leido)
{
    const auto numerico = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Bool:
            return true;
        default:
            return false;
        }
    };
    if (leido.isNull())
        return !numerico(nuevo) && nuevo.toString().isEmpty();
    if (numerico(nuevo) && numerico(leido))
        return std::abs(nuevo.toDouble() - leido.toDouble()) < 1e-9;
    return nuevo.toString() == leido.toString();
}

} // namespace

QString AsignaCodigo(Catalogo cat)
{
    const QString mascara = ConfGral::Formato_Codigo_Articulos();
    if (mascara.isEmpty())
        return QString();
    return Codigo_Propuesto(mascara, cat == Catalogo::Arts ? Contadores::Devuelve_Ultimo(kArts, QString())
                                                           : mayorCodigoArts(cat, mascara));
}

bool alta(platform::Database& db, Ficha& ficha, Pendientes& despues, QString* error,
          std::optional<double>* existenciasGuardadas)
{
    const Catalogo cat = ficha.catalogo;
    const QString tabla = Tabla(cat);
    const bool principal = cat == Catalogo::Arts;
    if (!permisoCatalogoArts(cat)) {
        if (error)
            *error = kSinPermisoArts;
        return false;
    }
    Pendientes propios;
    Unidad u(db);
    if (!u.ok())
        return falloArts(db, error);
    qint32 cint = ficha.CodInt_Actual;
    if (cint == -1) {
        const auto nuevo = AsignaCodInt(db, cat);
        if (!nuevo)
            return falloArts(db, error);
        cint = *nuevo;
    }
    // Another till may have saved the code since the card was checked.
    const QVariant repetido = db.scalar(
        QStringLiteral("SELECT count(*) FROM %1 WHERE cbarras = ? AND (cint IS NULL OR cint <> ?)").arg(tabla),
        {ficha.codigo, cint});
    if (!repetido.isValid())
        return falloArts(db, error);
    if (repetido.toLongLong() > 0) {
        if (error)
            *error = QStringLiteral("Ya existe un artículo con dicho código.");
        return false;
    }
    const QVariant fila =
        db.scalar(QStringLiteral("SELECT rowid FROM %1 WHERE cint = ? ORDER BY rowid LIMIT 1").arg(tabla), {cint});
    if (db.lastErrorKind() != platform::DbError::None)
        return falloArts(db, error);
    qint64 rowid = fila.toLongLong();
    if (!fila.isValid()) {
        if (!db.execute(QStringLiteral("INSERT INTO %1 (cint) VALUES (?)").arg(tabla), {cint}))
            return falloArts(db, error);
        rowid = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }

    Precios_Ficha& precios = ficha.precios;
    const auto decimales = Decimales_Precio();
    QStringList columnas;
    QVariantList valores;
    // A stored article keeps what another till changed in a column the card left as it read it.
    const QVariantMap* leida = fila.isValid() && ficha.leida ? &*ficha.leida : nullptr;
    auto pon = [&](const char* columna, const QVariant& valor) {
        if (leida && artsMismoValor(valor, leida->value(QString::fromLatin1(columna).toLower())))
            return;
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
    // The catalogue's pictures are named by its internal numbers, apart from the main file's codes.
    // A picture that cannot be kept refuses the whole save: the card stays as typed.
    QString imagenRechazada;
    const QString ruta =
        Copia_Imagen(ficha.lblRuta, principal ? ficha.codigo : QStringLiteral("%1_%2").arg(tabla).arg(cint), &imagenRechazada);
    if (!imagenRechazada.isEmpty()) {
        if (error)
            *error = imagenRechazada + QStringLiteral(" El artículo no se ha guardado.");
        return false;
    }
    pon("Ruta", ruta);
    pon("Concepto", ficha.concepto);
    ponTexto("Marca", ficha.marca);
    ponTexto("Familia", ficha.familia);
    ponTexto("Proveedor", ficha.proveedor);
    ponTexto("Observaciones", ficha.observaciones);
    // The stock as the card showed it is not written back: documents saved meanwhile moved it.
    if (!ficha.actuales.isEmpty()) {
        const double tecleadas = Importe_Caja(ficha.actuales);
        const auto& mostradas = ficha.actualesMostradas;
        if (!fila.isValid() || !mostradas) {
            pon("Existencias", tecleadas);
        } else if (!Mismas_Existencias(tecleadas, Importe_Caja(Texto_Existencias(*mostradas)))) {
            const QVariant v = db.scalar(QStringLiteral("SELECT Existencias FROM %1 WHERE rowid = ?").arg(tabla), {rowid});
            if (db.lastErrorKind() != platform::DbError::None)
                return falloArts(db, error);
            const double guardadas = v.isNull() ? 0 : v.toDouble();
            if (!Mismas_Existencias(guardadas, *mostradas)) {
                if (error)
                    *error = kMsgExistenciasCambiadas.arg(Texto_Existencias(*mostradas), Texto_Existencias(guardadas));
                if (existenciasGuardadas)
                    *existenciasGuardadas = guardadas;
                return false;
            }
            pon("Existencias", tecleadas);
        }
    }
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
    if (NivelPrec::Devuelve_Nivel_Precios() > 1 && precios.Num_Niveles() > 1
        && !Graba_Precios_Niveles(db, cint, precios, cat))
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
    const CArts::Compuesto& c = ficha.compuesto;
    if (principal) {
        pon("Rebu", ficha.Check1 ? QStringLiteral("1") : QStringLiteral("0"));
        pon("UMedida", ficha.cmbUMedida);
        pon("Medida", ficha.txtPeso);
        const bool conComponentes = !c.Componentes.empty();
        pon("EsCompuesto", conComponentes ? c.TipoCompuesto : 0);
        pon("TipoPreciosC", c.TipoPrecio);
        pon("TipoConceptosC", c.TipoConcepto);
        pon("UdsOrigen", conComponentes ? c.UdsOrigen : 0.0);
        pon("F_Act", platform::Clock::now().toString(QStringLiteral("yyyyMMddHHmmss")));
    }
    if (!columnas.isEmpty()
        && !db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(tabla, columnas.join(QStringLiteral(", "))),
                       valores + QVariantList{rowid}))
        return falloArts(db, error);
    if (principal) {
        // The article's record goes first: the component records name it by its code.
        const QString codigo = ficha.codigo;
        propios.anade([codigo] {
            mdOnline::Registra_Cambio_Online(Basico::kVentas, kArts,
                                             mdOnline::Clave_Online(QStringLiteral("cbarras"), codigo, QStringLiteral(" = ")));
        });
        if (!CArts::Graba_Compuestos(db, cint, ficha.codigo, c, precios.texto(Precios_Ficha::Caja::puc),
                                     precios.ImpVenta, propios))
            return falloArts(db, error);
    }
    if (!ficha.marca.isEmpty() && !IntroduceMarca(db, ficha.marca, propios))
        return falloArts(db, error);
    if (!ficha.familia.isEmpty() && !IntroduceFamilia(db, ficha.familia, propios))
        return falloArts(db, error);
    if (!ficha.proveedor.isEmpty() && !IntroduceProveedor(db, ficha.proveedor, propios))
        return falloArts(db, error);
    // The counter rises in the same unit of work as the article it numbers.
    if (const auto valor = valorCodigoArts(ficha.codigo);
        principal && valor && !Contadores::Eleva_Contador(db, *valor, kArts, QString()))
        return falloArts(db, error);
    if (!u.commit())
        return falloArts(db, error);
    ficha.CodInt_Actual = cint;
    despues.anade([p = std::make_shared<Pendientes>(std::move(propios))] { p->registra(); });
    return true;
}

bool alta(Ficha& ficha, QString* error, std::optional<double>* existenciasGuardadas)
{
    // The level prices are written only where the shop has more than one level.
    auto db = abreArticulos(NivelPrec::Devuelve_Nivel_Precios() > 1 && ficha.precios.Num_Niveles() > 1);
    if (!db) {
        if (error)
            *error = QStringLiteral("No se ha podido abrir la base de datos de artículos.");
        return false;
    }
    Pendientes despues;
    if (!alta(*db, ficha, despues, error, existenciasGuardadas))
        return false;
    db.reset();
    despues.registra();
    return true;
}

bool Borrar(platform::Database& db, qint32 codigoPrivado, Pendientes& despues, Catalogo cat)
{
    if (!permisoCatalogoArts(cat))
        return false;
    const QString tabla = Tabla(cat);
    const bool principal = cat == Catalogo::Arts;
    // The row is found inside the write transaction, so that it is the one deleted.
    Unidad u(db);
    if (!u.ok())
        return false;
    auto rs = db.openRecordset(
        QStringLiteral("SELECT rowid AS Fila, CBarras FROM %1 WHERE cint = ? ORDER BY rowid LIMIT 1").arg(tabla),
        {codigoPrivado});
    if (!rs)
        return false;
    if (rs->eof())
        return u.commit();
    const QString codigo = rs->text(QStringLiteral("CBarras"));
    if (!db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(tabla), {rs->value(QStringLiteral("Fila"))}))
        return false;
    Pendientes propios;
    // The article's own rows elsewhere go with it, unless another row still carries the number.
    const QVariant otras = db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE cint = ?").arg(tabla), {codigoPrivado});
    if (!otras.isValid())
        return false;
    if (otras.toLongLong() == 0) {
        if (principal
            && !CArts::Graba_Compuestos(db, codigoPrivado, codigo, CArts::Compuesto(), QString(), QString(), propios))
            return false;
        const QString niveles = Tabla_Niveles(cat);
        db.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(niveles));
        const bool conNiveles = db.lastErrorKind() == platform::DbError::None;
        if (conNiveles && !db.execute(QStringLiteral("DELETE FROM %1 WHERE CInt = ?").arg(niveles), {codigoPrivado}))
            return false;
    }
    if (principal)
        propios.anade([codigo] {
            mdOnline::Registra_Borrado_Online(Basico::kVentas, kArts,
                                              mdOnline::Clave_Online(QStringLiteral("cbarras"), codigo));
        });
    if (!u.commit())
        return false;
    despues.anade([p = std::make_shared<Pendientes>(std::move(propios))] { p->registra(); });
    return true;
}

bool Borrar(qint32 codigoPrivado, Catalogo cat)
{
    auto db = abreArticulos();
    if (!db)
        return false;
    Pendientes despues;
    if (!Borrar(*db, codigoPrivado, despues, cat))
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
