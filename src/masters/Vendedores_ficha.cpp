// Record operations of the seller card: show, save, delete and the postcode lookup.
#include "masters/Vendedores.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "dialogs/Calendar.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "masters/Fichas_Cambios.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace Vendedores {

namespace {

const QString kTabla = QStringLiteral("Vendedores");
const QString kNoEncontrado = QStringLiteral("No se encuentra el dependiente.");
const QString kNoGrabado = QStringLiteral("No se pudo guardar el dependiente.");
const QString kNoBorrado = QStringLiteral("No se pudo borrar el dependiente.");

constexpr int kImportes[] = {Campo::UCPtas, Campo::UCEuros, Campo::DeudaPtas, Campo::DeudaEuros};
constexpr int kFechas[] = {Campo::UCFecha, Campo::DeudaFecha};

bool tieneCaja(int i)
{
    return i != Campo::Observaciones && i != Campo::Dto;
}

// Column i of Vendedores, in the order the card binds its boxes.
const Esquema::Columna& columna(int i)
{
    static const Esquema::Tabla* tabla = Esquema::Busca(Esquema::Ventas_Base(), kTabla);
    return tabla->columnas.at(i);
}

bool esImporte(int i)
{
    return std::find(std::begin(kImportes), std::end(kImportes), i) != std::end(kImportes);
}

bool esFecha(int i)
{
    return std::find(std::begin(kFechas), std::end(kFechas), i) != std::end(kFechas);
}

QString nombreSql(const QString& nombre)
{
    return nombre.contains(u' ') ? u'[' + nombre + u']' : nombre;
}

// A number as typed: sign, digits with one decimal comma or point, optional exponent.
bool numeroValido(const QString& texto)
{
    static const QRegularExpression forma(
        QStringLiteral(R"(^\s*[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?\s*$)"));
    return forma.match(texto).hasMatch();
}

bool fechaValida(const QString& texto)
{
    return texto.isEmpty() || Calendar::Lee_Fecha(texto).has_value();
}

bool codigoPostal(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral(R"(^\d{5}$)"));
    return forma.match(texto).hasMatch();
}

// A stored value as the card's box shows it.
QString textoCampo(const platform::Recordset& rs, int i)
{
    const QString nombre = columna(i).nombre;
    if (!rs.hasField(nombre) || rs.isNull(nombre))
        return QString();
    const QVariant v = rs.value(nombre);
    if (esFecha(i)) {
        const QDateTime f = platform::dateFromDb(v);
        return f.isValid() ? f.date().toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
    }
    if (esImporte(i) && v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    return v.toString();
}

// A box's text as the value its column takes: amounts as numbers, dates as dates (Null when
// empty), anything else as the text.
QVariant valorCampo(const QString& texto, int i)
{
    if (esImporte(i))
        return Basico::Numero_Tecleado(texto.trimmed());
    if (esFecha(i)) {
        if (texto.isEmpty())
            return QVariant();
        // (a stored date that reads as none stays its text)
        const auto fecha = Calendar::Lee_Fecha(texto);
        return fecha ? QVariant(*fecha) : QVariant(texto);
    }
    return texto;
}

QVariant valorCampo(const Ficha& ficha, int i)
{
    return valorCampo(ficha.Campos[size_t(i)], i);
}

// The name of box i on the card ("" for the columns without a box).
QString nombreCaja(int i)
{
    static const std::array<const char*, Num_Campos> nombres = {
        "Código", "NIF / CIF", "Nombre", "Calle", "C. Postal", "Población", "Provincia", "Tfno. 1", "Tfno. 2", "Móvil", "Fax",
        "E. Mail", "Observaciones", "", "", "Ptas.", "Euros", "Fecha", "Ptas.", "Euros", "Fecha",
    };
    return QString::fromUtf8(nombres[size_t(i)]);
}

// The update of a card read by Muestra: only what changed since, unless another till changed
// it too (`*cambiada`). False when the row is gone (`*perdido`) or a statement failed.
bool actualizaLeido(platform::Database& db, const Ficha& ficha, const std::optional<QString>& password, bool* perdido,
                    std::optional<QString>* cambiada)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Vendedores WHERE rowid = ? AND Codigo = ?"),
                               {ficha.Fila, ficha.Codigo_Cargado});
    if (!rs)
        return false;
    *perdido = rs->eof();
    if (*perdido)
        return false;
    Fichas::Escritura escritura;
    QHash<QString, QVariant> ahora;
    for (int i = 0; i < Num_Campos; ++i) {
        if (!tieneCaja(i))
            continue;
        const QString c = columna(i).nombre;
        escritura.Caja(c, nombreCaja(i), valorCampo(ficha, i), valorCampo((*ficha.Leidos)[size_t(i)], i));
        ahora.insert(c, valorCampo(textoCampo(*rs, i), i));
    }
    escritura.Caja(QStringLiteral("Perfil"), QStringLiteral("Permisos"), Devuelve_Perfil(ficha.Permisos),
                   Devuelve_Perfil(ficha.Permisos_Leidos));
    ahora.insert(QStringLiteral("Perfil"),
                 Devuelve_Perfil(Muestra_Permisos(rs->text(QStringLiteral("Perfil")), ficha.Permisos_Leidos)));
    // A password typed or taken away is written as it is.
    if (password)
        escritura.Caja(QStringLiteral("Password"), QStringLiteral("Password acceso"), *password, std::nullopt);
    rs.reset();
    return escritura.Graba_Fila(db, kTabla, ficha.Fila, [&ahora](const QString& c) { return ahora.value(c); }, cambiada);
}

// The first reason the card cannot be saved, or "" when it can. `filas` reads the rowid
// (Fila), Codigo and Nombre of every seller.
QString motivoRechazo(const Ficha& ficha, platform::Recordset& filas)
{
    const QString& codigo = ficha.Campos[Campo::Codigo];
    const QString& nombre = ficha.Campos[Campo::Nombre];
    const bool nuevo = ficha.Estado == Modo::Nuevo;
    const bool compruebaNombre = nuevo && !nombre.isEmpty() && !ConfGral::boRepite_Clientes();
    const double valorCodigo = platform::textValue(codigo);

    bool codigoTomado = false;
    bool nombreTomado = false;
    for (filas.moveFirst(); !filas.eof(); filas.moveNext()) {
        if (compruebaNombre && filas.text(QStringLiteral("Nombre")) == nombre)
            nombreTomado = true;
        if (codigo.isEmpty())
            continue;
        if (!nuevo && filas.value(QStringLiteral("Fila")).toLongLong() == ficha.Fila)
            continue;
        // A seller without code holds no code to collide with.
        const QString otro = filas.text(QStringLiteral("Codigo"));
        if (!otro.isEmpty() && platform::textValue(otro) == valorCodigo)
            codigoTomado = true;
    }

    bool importes = true;
    for (int i : kImportes)
        importes = importes && numeroValido(ficha.Campos[size_t(i)]);
    bool fechas = true;
    for (int i : kFechas)
        fechas = fechas && fechaValida(ficha.Campos[size_t(i)]);

    if (codigoTomado)
        return QStringLiteral("Ya existe un dependiente con dicho codigo.");
    if (nombreTomado)
        return QStringLiteral("Ya existe un dependiente con dicho nombre.");
    if (codigo.isEmpty())
        return QStringLiteral("Debe escribir algún código.");
    if (nombre.isEmpty())
        return QStringLiteral("Debe escribir algún nombre.");
    if (!importes)
        return QStringLiteral("Alguna compra o deuda no es válida.");
    if (!fechas)
        return QStringLiteral("Alguna fecha no es válida.");
    if (ficha.Password != ficha.RePassword)
        return QStringLiteral("El password no coincide con su re-introducción.");
    return QString();
}

// Inserts or updates the seller inside the caller's transaction. `password` is the value to
// store, or nullopt to keep the stored one. False when the row is gone (`*perdido`) or the
// statement failed.
bool escribe(platform::Database& db, const Ficha& ficha, const std::optional<QString>& password,
             bool* perdido, std::optional<QString>* cambiada)
{
    if (ficha.Estado == Modo::Modificar && ficha.Leidos)
        return actualizaLeido(db, ficha, password, perdido, cambiada);
    QStringList columnas;
    QVariantList valores;
    for (int i = 0; i < Num_Campos; ++i) {
        if (!tieneCaja(i))
            continue;
        columnas << nombreSql(columna(i).nombre);
        valores << valorCampo(ficha, i);
    }
    columnas << QStringLiteral("Perfil");
    valores << Devuelve_Perfil(ficha.Permisos);
    if (password) {
        columnas << QStringLiteral("Password");
        valores << *password;
    }

    if (ficha.Estado == Modo::Nuevo) {
        const QString sql = QStringLiteral("INSERT INTO Vendedores (%1) VALUES (%2)")
                                .arg(columnas.join(QStringLiteral(", ")),
                                     QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        return db.execute(sql, valores);
    }
    const QString sql = QStringLiteral("UPDATE Vendedores SET %1 = ? WHERE rowid = ? AND Codigo = ?")
                            .arg(columnas.join(QStringLiteral(" = ?, ")));
    if (!db.execute(sql, valores + QVariantList{ficha.Fila, ficha.Codigo_Cargado}))
        return false;
    *perdido = db.rowsAffected() == 0;
    return !*perdido;
}

enum class Resultado { Grabado, Rechazado, Perdido, Fallo };

// Validates the card and writes the seller, both in one write transaction, so that two tills
// cannot take the same code or name. The refusal in `*motivo`, the code stored in `*codigo`.
Resultado grabaVendedor(platform::Database& db, const Ficha& ficha,
                        const std::optional<QString>& password, QString* motivo, QString* codigo)
{
    platform::Transaction tx(db);
    if (!tx.ok())
        return Resultado::Fallo;
    auto filas = db.openRecordset(QStringLiteral("SELECT rowid AS Fila, Codigo, Nombre FROM Vendedores"));
    if (!filas)
        return Resultado::Fallo;
    *motivo = motivoRechazo(ficha, *filas);
    if (!motivo->isEmpty())
        return Resultado::Rechazado;
    Ficha grabada = ficha;
    if (grabada.Estado == Modo::Nuevo)
        grabada.Campos[Campo::Codigo] = grabada.Campos[Campo::Codigo].rightJustified(3, u'0');
    else if (grabada.Fila == 0)
        return Resultado::Perdido;
    *codigo = grabada.Campos[Campo::Codigo];
    bool perdido = false;
    std::optional<QString> cambiada;
    if (!escribe(db, grabada, password, &perdido, &cambiada)) {
        if (cambiada) {
            *motivo = *cambiada;
            return Resultado::Rechazado;
        }
        return perdido ? Resultado::Perdido : Resultado::Fallo;
    }
    return tx.commit() ? Resultado::Grabado : Resultado::Fallo;
}

// The first seller whose code is exactly `codigo`, with its rowid as Fila and the columns
// `campos`; positioned at eof when there is none, nullptr when the table cannot be read.
std::unique_ptr<platform::Recordset> buscaCodigo(platform::Database& db, const QString& codigo,
                                                 const QString& campos)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT rowid AS Fila, %1 FROM Vendedores WHERE Codigo = ? ORDER BY rowid").arg(campos),
                               {codigo});
    // Texts compare without case in the database: the code must match exactly.
    while (rs && !rs->eof() && rs->text(QStringLiteral("Codigo")) != codigo)
        rs->moveNext();
    return rs;
}

const QString kCPostal = QStringLiteral("CPostal.mdb");

std::unique_ptr<platform::Database> abreCPostal()
{
    return platform::Database::open(Basico::Ruta_Fichero(kCPostal));
}

// Whether the card has a postcode to teach: five digits with a town or a province.
bool postalQueAprender(const Ficha& ficha)
{
    return codigoPostal(ficha.Campos[Campo::CPostal])
        && (!ficha.Campos[Campo::Poblacion].isEmpty() || !ficha.Campos[Campo::Provincia].isEmpty());
}

} // namespace

Marcas Todas_Marcadas()
{
    Marcas m;
    m.fill(Marcado);
    return m;
}

Marcas Muestra_Permisos(const QString& perfil, const Marcas& actuales)
{
    Marcas m = actuales;
    for (int i = 0; i < Num_Permisos; ++i) {
        if (i >= perfil.size()) {
            m[size_t(i)] = Marcado;
            continue;
        }
        const QChar c = perfil.at(i);
        if (c == u'0' || c == u'1' || c == u'2')
            m[size_t(i)] = Marca(c.unicode() - u'0');
        else if (c < u'3' || c > u'9')
            m[size_t(i)] = Desmarcado;
    }
    return m;
}

QString Devuelve_Perfil(const Marcas& permisos)
{
    QString perfil;
    for (const Marca m : permisos)
        perfil += QChar(u'0' + int(m));
    return perfil;
}

void Nueva_Ficha(Ficha& ficha)
{
    for (QString& campo : ficha.Campos)
        campo.clear();
    ficha.Password.clear();
    ficha.RePassword.clear();
    ficha.Tiene_Password = false;
    ficha.Quitar_Password = false;
    ficha.Estado = Modo::Nuevo;
    ficha.Fila = 0;
    ficha.Codigo_Cargado.clear();
    ficha.Leidos.reset();
    ficha.Campos[Campo::Codigo] = Maximo(Basico::Opciones_Generales[3] == 1);
}

bool Muestra(const QString& LitCod, Ficha& ficha)
{
    auto db = Basico::abreVentas();
    if (!db)
        return false;
    auto rs = buscaCodigo(*db, LitCod, QStringLiteral("*"));
    if (!rs)
        return false;
    if (rs->eof()) {
        platform::aviso(kNoEncontrado);
        return false;
    }
    for (int i = 0; i < Num_Campos; ++i)
        if (tieneCaja(i))
            ficha.Campos[size_t(i)] = textoCampo(*rs, i);
    ficha.Permisos = Muestra_Permisos(rs->text(QStringLiteral("Perfil")), ficha.Permisos);
    ficha.Password.clear();
    ficha.RePassword.clear();
    ficha.Tiene_Password = !rs->text(QStringLiteral("Password")).isEmpty();
    ficha.Quitar_Password = false;
    ficha.Fila = rs->value(QStringLiteral("Fila")).toLongLong();
    ficha.Codigo_Cargado = rs->text(QStringLiteral("Codigo"));
    ficha.Leidos = ficha.Campos;
    ficha.Permisos_Leidos = ficha.Permisos;
    return true;
}

bool Aceptar(Ficha& ficha)
{
    for (int i : kImportes)
        if (ficha.Campos[size_t(i)].isEmpty())
            ficha.Campos[size_t(i)] = QStringLiteral("0");

    // What to store as password (nullopt keeps the stored one). Hashed before the write lock
    // is taken: hashing is slow on purpose.
    std::optional<QString> password;
    if (!ficha.Password.isEmpty()) {
        if (ficha.Password == ficha.RePassword) {
            password = Encripta_Password(ficha.Password);
            if (password->isEmpty()) {
                platform::aviso(kNoGrabado);
                return false;
            }
        }
    } else if (ficha.Estado == Modo::Nuevo || ficha.Quitar_Password) {
        password = QString();
    }

    QString motivo;
    QString codigo;
    Resultado r = Resultado::Fallo;
    if (auto db = Basico::abreVentas()) {
        // One unit of work: the seller and the postcode it teaches.
        const bool conPostal = postalQueAprender(ficha) && db->attach(Basico::Ruta_Fichero(kCPostal), QStringLiteral("cpostal"));
        platform::Transaction tx(*db);
        if (tx.ok())
            r = grabaVendedor(*db, ficha, password, &motivo, &codigo);
        if (r == Resultado::Grabado) {
            if (conPostal)
                Graba_Codigo_Postal(*db, ficha);   // a postcode not learnt keeps the seller
            if (!tx.commit())
                r = Resultado::Fallo;
        }
    }
    switch (r) {
    case Resultado::Rechazado:
        platform::msgBox(motivo);
        return false;
    case Resultado::Perdido:
        // A card that read the seller names its deletion by another till.
        if (ficha.Leidos && ficha.Fila != 0)
            platform::aviso(Fichas::kMsgFichaEliminada.arg(QStringLiteral("El dependiente %1").arg((*ficha.Leidos)[size_t(Campo::Nombre)])));
        else
            platform::aviso(kNoEncontrado);
        return false;
    case Resultado::Fallo:
        platform::aviso(kNoGrabado);
        return false;
    case Resultado::Grabado:
        break;
    }

    // Peers find a saved seller's row by its name, a deleted one's by its code.
    mdOnline::Registra_Cambio_Online(Basico::kVentas, kTabla, {QStringLiteral("Nombre"), ficha.Campos[Campo::Nombre]});
    if (ficha.Estado == Modo::Nuevo)
        ficha.Permisos = Todas_Marcadas();
    Nueva_Ficha(ficha);
    return true;
}

bool Borrar(Ficha& ficha)
{
    if (!Comprueba_Derecho(Administrar))
        return false;
    auto db = Basico::abreVentas();
    if (!db) {
        platform::aviso(kNoBorrado);
        return false;
    }
    qint64 fila = ficha.Fila;
    QString codigo = ficha.Codigo_Cargado;
    if (fila == 0) {
        codigo = ficha.Campos[Campo::Codigo];
        auto rs = buscaCodigo(*db, codigo, QStringLiteral("Codigo"));
        if (!rs) {
            platform::aviso(kNoBorrado);
            return false;
        }
        if (!rs->eof())
            fila = rs->value(QStringLiteral("Fila")).toLongLong();
    }
    if (fila != 0 && !db->execute(QStringLiteral("DELETE FROM Vendedores WHERE rowid = ? AND Codigo = ?"), {fila, codigo})) {
        platform::aviso(kNoBorrado);
        return false;
    }
    if (fila == 0 || db->rowsAffected() == 0) {
        platform::aviso(kNoEncontrado);
        return false;
    }
    db.reset();
    mdOnline::Registra_Borrado_Online(Basico::kVentas, kTabla, {QStringLiteral("Codigo"), codigo});
    Nueva_Ficha(ficha);
    return true;
}

void Localiza_Codigo(Ficha& ficha)
{
    if (!codigoPostal(ficha.Campos[Campo::CPostal]))
        return;
    if (auto db = abreCPostal())
        Localiza_Codigo(*db, ficha);
}

void Localiza_Codigo(platform::Database& db, Ficha& ficha)
{
    const QString codigo = ficha.Campos[Campo::CPostal];
    if (!codigoPostal(codigo))
        return;
    auto rs = db.openRecordset(QStringLiteral("SELECT Población, Provincia FROM CPostal WHERE Codigo = ?"), {codigo});
    if (!rs)
        return;
    if (rs->eof()) {
        ficha.Campos[Campo::Poblacion].clear();
        ficha.Campos[Campo::Provincia].clear();
        return;
    }
    if (!rs->isNull(QStringLiteral("Población")))
        ficha.Campos[Campo::Poblacion] = rs->text(QStringLiteral("Población"));
    if (!rs->isNull(QStringLiteral("Provincia")))
        ficha.Campos[Campo::Provincia] = rs->text(QStringLiteral("Provincia"));
}

bool Graba_Codigo_Postal(const Ficha& ficha)
{
    if (!postalQueAprender(ficha))
        return true;
    auto db = abreCPostal();
    return db && Graba_Codigo_Postal(*db, ficha);
}

bool Graba_Codigo_Postal(platform::Database& db, const Ficha& ficha)
{
    if (!postalQueAprender(ficha))
        return true;
    const QString codigo = ficha.Campos[Campo::CPostal];
    const QString& poblacion = ficha.Campos[Campo::Poblacion];
    const QString& provincia = ficha.Campos[Campo::Provincia];
    platform::Transaction tx(db);
    auto rs = tx.ok() ? db.openRecordset(QStringLiteral("SELECT Codigo, Población, Provincia FROM CPostal WHERE Codigo = ?"), {codigo})
                      : nullptr;
    if (!rs)
        return false;
    if (rs->eof()) {
        rs->addNew();
        rs->setValue(QStringLiteral("Codigo"), codigo);
    } else {
        rs->edit();
    }
    if (!poblacion.isEmpty())
        rs->setValue(QStringLiteral("Población"), poblacion);
    if (!provincia.isEmpty())
        rs->setValue(QStringLiteral("Provincia"), provincia);
    return rs->update() && tx.commit();
}

} // namespace Vendedores
