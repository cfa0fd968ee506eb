#include "masters/Clientes_datos.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "foundation/sincronizacion.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Imagenes.h"
#include "masters/Arts_Unidad.h"
#include "masters/Contadores.h"
#include "masters/Fichas_Cambios.h"
#include "masters/LocArts.h"
#include "masters/Vendedores.h"
#include "platform/database.h"
#include "platform/files.h"

namespace Clientes {

namespace {

const QString kTablaClientes = QStringLiteral("Clientes");
const QString kFormClientes = QStringLiteral("frmClientes");
const QString kCarpetaFotosClientes = QStringLiteral("imagenes/clientes");

// Why the customers' picture folder may not be written into (a link leading out, a file...),
// as the user is told it; nullopt when it may.
std::optional<QString> clientesCarpetaFotosRechazada()
{
    QString donde;
    const auto motivo = platform::unwritableFolderReason(Basico::Ruta_Fichero(QStringLiteral("imagenes\\clientes")), &donde);
    if (!motivo)
        return std::nullopt;
    return QStringLiteral("La carpeta %1 %2: no se guardan fotos en ella. Bórrela o sustitúyala por una carpeta.")
        .arg(QDir::toNativeSeparators(donde), *motivo);
}

bool clientesCopiaFotos(const std::vector<std::pair<QString, QString>>& fotos)
{
    return std::any_of(fotos.begin(), fotos.end(), [](const auto& f) {
        return !QString(f.first).replace(u'\\', u'/').startsWith(kCarpetaFotosClientes + u'/', Qt::CaseInsensitive);
    });
}

Cliente clientesDeFila(const platform::Recordset& rs)
{
    Cliente c;
    for (const QString& campo : rs.fieldNames()) {
        const QVariant v = rs.value(campo);
        c.pon(campo, v.isValid() ? v : QVariant());
    }
    return c;
}

// Every column a save writes, as the layout names them.
QStringList clientesColumnasGrabadas()
{
    QStringList c = Columnas_Texto();
    c << QStringLiteral("Descuento") << QStringLiteral("Iva_Incluido") << QStringLiteral("REq")
      << QStringLiteral("Fidelizacion") << QStringLiteral("NivelPrec");
    return c;
}

bool clientesEsNumerica(const QString& columna)
{
    static const QStringList numericas = {QStringLiteral("Descuento"), QStringLiteral("Iva_Incluido"),
                                          QStringLiteral("REq"), QStringLiteral("Fidelizacion"),
                                          QStringLiteral("NivelPrec")};
    return numericas.contains(columna);
}

// The box of each column the card writes, as the refusal of a change made meanwhile names it.
QString clientesNombreCaja(const QString& columna)
{
    static const QHash<QString, QString> nombres = {
        {QStringLiteral("Codigo"), QStringLiteral("Código")},
        {QStringLiteral("Nombre"), QStringLiteral("Cliente")},
        {QStringLiteral("Dni"), QStringLiteral("NIF / CIF")},
        {QStringLiteral("Calle"), QStringLiteral("Dirección")},
        {QStringLiteral("CPostal"), QStringLiteral("C. Postal")},
        {QStringLiteral("Población"), QStringLiteral("Población")},
        {QStringLiteral("Provincia"), QStringLiteral("Provincia")},
        {QStringLiteral("Tfno1"), QStringLiteral("Tfno. 1")},
        {QStringLiteral("Tfno2"), QStringLiteral("Tfno. 2")},
        {QStringLiteral("Movil"), QStringLiteral("Móvil")},
        {QStringLiteral("Fax"), QStringLiteral("Fax")},
        {QStringLiteral("EMail"), QStringLiteral("E. Mail")},
        {QStringLiteral("Datos Bancarios"), QStringLiteral("Forma de Pago")},
        {QStringLiteral("CCC"), QStringLiteral("Cta. bancaria")},
        {QStringLiteral("Observaciones"), QStringLiteral("Observaciones")},
        {QStringLiteral("FNac"), QStringLiteral("F. nacimiento")},
        {QStringLiteral("FAlta"), QStringLiteral("Fecha alta")},
        {QStringLiteral("FacturarA"), QStringLiteral("Facturar a")},
        {QStringLiteral("Descuento"), QStringLiteral("Descuento (%)")},
        {QStringLiteral("Iva_Incluido"), QStringLiteral("Facturar con Iva incluido")},
        {QStringLiteral("REq"), QStringLiteral("Rec.equivalencia")},
        {QStringLiteral("Fidelizacion"), QStringLiteral("Puntos Fidelización")},
        {QStringLiteral("NivelPrec"), QStringLiteral("Nivel de precios")},
    };
    return nombres.value(columna, columna);
}

// What the card showed of a read value: texts may be shown trimmed.
QVariant clientesMostrado(const QString& columna, const QVariant& valor, const Cliente& leido)
{
    const QVariant antes = leido.valores.value(columna);
    if (clientesEsNumerica(columna) || antes.isNull())
        return antes;
    const QString recortado = antes.toString().trimmed();
    return valor.toString() == recortado ? QVariant(recortado) : antes;
}

QString clientesCita(const QString& columna)
{
    return QStringLiteral("[%1]").arg(columna);
}

QString clientesTextoSql(const QString& texto)
{
    return QStringLiteral("'") + QString(texto).replace(u'\'', QStringLiteral("''")) + QStringLiteral("'");
}

// The statement the synchroniser's note carries for a saved customer: values written as
// literals with their quotes doubled, numbers with a decimal point.
QString clientesSentenciaNota(const Cliente& cliente, const QString& anterior)
{
    QStringList columnas;
    QStringList valores;
    for (const QString& c : clientesColumnasGrabadas()) {
        columnas << clientesCita(c);
        valores << (clientesEsNumerica(c) ? Basico::Numero_SQL(cliente.numero(c))
                                          : clientesTextoSql(c == QStringLiteral("Codigo") ? cliente.texto(c).trimmed()
                                                                                          : cliente.texto(c)));
    }
    if (anterior.isEmpty())
        return QStringLiteral("INSERT INTO Clientes (%1) VALUES (%2)")
            .arg(columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
    QStringList sets;
    for (int i = 0; i < columnas.size(); ++i)
        sets << columnas[i] + QStringLiteral(" = ") + valores[i];
    return QStringLiteral("UPDATE Clientes SET %1 WHERE Codigo = %2").arg(sets.join(QStringLiteral(", ")), clientesTextoSql(anterior));
}

} // namespace

const QStringList& Columnas_Texto()
{
    static const QStringList columnas = {
        QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Dni"), QStringLiteral("Calle"),
        QStringLiteral("CPostal"), QStringLiteral("Población"), QStringLiteral("Provincia"),
        QStringLiteral("Tfno1"), QStringLiteral("Tfno2"), QStringLiteral("Movil"), QStringLiteral("Fax"),
        QStringLiteral("EMail"), QStringLiteral("Datos Bancarios"), QStringLiteral("CCC"),
        QStringLiteral("Observaciones"), QStringLiteral("FNac"), QStringLiteral("FAlta"),
        QStringLiteral("FacturarA")};
    return columnas;
}

const QStringList& Columnas_Busqueda()
{
    static const QStringList columnas = {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Dni"),
                                         QStringLiteral("Tfno1"), QStringLiteral("Movil"),
                                         QStringLiteral("Población")};
    return columnas;
}

std::optional<Cliente> Lee_Cliente(platform::Database& db, const QString& codigo)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Clientes WHERE Codigo = ?"), {codigo});
    if (!rs || rs->eof())
        return std::nullopt;
    return clientesDeFila(*rs);
}

std::optional<Cliente> Lee_Cliente(const QString& codigo)
{
    auto db = Basico::abreVentas();
    return db ? Lee_Cliente(*db, codigo) : std::nullopt;
}

std::vector<QStringList> Busca_Clientes(platform::Database& db, const Filtro& filtro)
{
    QStringList condiciones;
    QVariantList valores;
    auto parte = [&](const QString& texto, const QString& condicion, int veces) {
        if (texto.trimmed().isEmpty())
            return;
        condiciones << condicion;
        for (int i = 0; i < veces; ++i)
            valores << LocArts::Patron_Contiene(texto.trimmed());
    };
    parte(filtro.nombre, QStringLiteral("Nombre LIKE ? ESCAPE '\\'"), 1);
    parte(filtro.dni, QStringLiteral("Dni LIKE ? ESCAPE '\\'"), 1);
    parte(filtro.poblacion, QStringLiteral("[Población] LIKE ? ESCAPE '\\'"), 1);
    parte(filtro.telefono,
          QStringLiteral("(Tfno1 LIKE ? ESCAPE '\\' OR Tfno2 LIKE ? ESCAPE '\\' OR Movil LIKE ? ESCAPE '\\' "
                         "OR Fax LIKE ? ESCAPE '\\')"),
          4);
    if (!filtro.codigo.trimmed().isEmpty()) {
        condiciones << QStringLiteral("Codigo = ?");
        valores << filtro.codigo.trimmed();
    }
    QStringList citadas;
    for (const QString& c : Columnas_Busqueda())
        citadas << clientesCita(c);
    const QString orden = Columnas_Texto().contains(filtro.orden) ? filtro.orden : QStringLiteral("Nombre");
    QString sql = QStringLiteral("SELECT %1 FROM Clientes").arg(citadas.join(QStringLiteral(", ")));
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + clientesCita(orden);
    if (orden != QLatin1String("Nombre"))
        sql += QStringLiteral(", Nombre");
    std::vector<QStringList> filas;
    auto rs = db.openRecordset(sql, valores);
    if (!rs)
        return filas;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList fila;
        for (const QString& c : Columnas_Busqueda())
            fila << rs->text(c);
        filas.push_back(fila);
    }
    return filas;
}

std::vector<QStringList> Busca_Clientes(const Filtro& filtro)
{
    auto db = Basico::abreVentas();
    return db ? Busca_Clientes(*db, filtro) : std::vector<QStringList>{};
}

QStringList Nombres_Clientes()
{
    QStringList nombres;
    auto db = Basico::abreVentas();
    if (!db)
        return nombres;
    auto rs = db->openRecordset(QStringLiteral("SELECT DISTINCT Nombre FROM Clientes ORDER BY Nombre"));
    for (; rs && !rs->eof(); rs->moveNext())
        if (!rs->text(QStringLiteral("Nombre")).isEmpty())
            nombres << rs->text(QStringLiteral("Nombre"));
    return nombres;
}

QString Devuelve_Codigo_Cliente(platform::Database& db, const QString& Nombre_Cliente)
{
    const QVariant codigo =
        db.scalar(QStringLiteral("SELECT Codigo FROM Clientes WHERE Nombre = ? LIMIT 1"), {Nombre_Cliente});
    return codigo.isValid() ? codigo.toString() : QString();
}

QString Devuelve_Codigo_Cliente(const QString& Nombre_Cliente)
{
    auto db = Basico::abreVentas();
    return db ? Devuelve_Codigo_Cliente(*db, Nombre_Cliente) : QString();
}

QString Siguiente_Codigo()
{
    auto db = Basico::abreVentas();
    if (!db)
        return QStringLiteral("1");
    const double mas_alto = Basico::Codigo_Mas_Alto(*db, kTablaClientes, QStringLiteral("Codigo")).value_or(0);
    const double contador = Contadores::Devuelve_Ultimo(*db, kTablaClientes, QString());
    return QString::number(qint64(std::max(mas_alto, contador)) + 1);
}

std::optional<Fallo> Comprueba_Cliente(platform::Database& db, const Cliente& cliente, const QString& anterior,
                                       bool nombresRepetidos)
{
    const QString codigo = cliente.texto(QStringLiteral("Codigo")).trimmed();
    const QString nombre = cliente.texto(QStringLiteral("Nombre")).trimmed();
    if (codigo.isEmpty())
        return Fallo{QStringLiteral("No se puede dejar el código en blanco."), QStringLiteral("Codigo")};
    if (nombre.isEmpty())
        return Fallo{QStringLiteral("No se puede dejar el nombre en blanco."), QStringLiteral("Nombre")};
    // Another row with the same code: any row when new, a row with a different code when the
    // code was changed.
    const QVariant otros = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Codigo = ? AND Codigo <> ?"),
                                     {codigo, anterior});
    if (otros.toLongLong() > 0)
        return Fallo{QStringLiteral("Ya existe otro cliente con dicho código."), QStringLiteral("Codigo")};
    if (!nombresRepetidos) {
        const QVariant mismos = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Nombre = ? AND Codigo <> ?"),
            {nombre, anterior.isEmpty() ? codigo : anterior});
        if (mismos.toLongLong() > 0)
            return Fallo{QStringLiteral("Ya existe otro cliente con dicho nombre."), QStringLiteral("Nombre")};
    }
    return std::nullopt;
}

std::optional<Fallo> Graba_Cliente(const Cliente& cliente, const QString& anterior, bool nombresRepetidos,
                                   const std::vector<std::pair<QString, QString>>& fotos,
                                   const std::vector<std::pair<int, QString>>& personalizados,
                                   const std::optional<Cliente>& leido)
{
    const Fallo fallo_escritura{QStringLiteral("No se pudo grabar el cliente."), QString()};
    // Whatever window creates a customer, the right is checked here.
    if (anterior.isEmpty() && !Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::GestionClientes))
        return Fallo{QStringLiteral("No tiene permiso para realizar esta operación."), QString()};
    // Photos are never copied through a picture folder that leads elsewhere.
    if (clientesCopiaFotos(fotos))
        if (const auto rechazo = clientesCarpetaFotosRechazada())
            return Fallo{*rechazo, QString()};
    auto db = Basico::abreVentas();
    if (!db)
        return fallo_escritura;
    const QString codigo = cliente.texto(QStringLiteral("Codigo")).trimmed();
    {
        platform::Transaction t(*db);
        if (!t.ok())
            return fallo_escritura;
        // A customer deleted since the card read it is not brought back from its copy.
        if (!anterior.isEmpty() && leido) {
            const QVariant hay = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Codigo = ?"), {anterior});
            if (!hay.isValid())
                return fallo_escritura;
            if (hay.toInt() == 0)
                return Fallo{kMsgClienteEliminado.arg(leido->texto(QStringLiteral("Nombre"))), QString()};
        }
        if (auto f = Comprueba_Cliente(*db, cliente, anterior, nombresRepetidos))
            return f;
        const QStringList columnas = clientesColumnasGrabadas();
        QVariantList valores;
        QStringList citadas;
        for (const QString& c : columnas) {
            citadas << clientesCita(c);
            if (c == QStringLiteral("Codigo"))
                valores << codigo;
            else if (clientesEsNumerica(c))
                valores << (cliente.numero(c));
            else
                valores << cliente.texto(c);
        }
        bool ok;
        if (anterior.isEmpty()) {
            // A new customer's balance starts at 0, so every debt raises it.
            citadas << clientesCita(QStringLiteral("Saldo"));
            valores << 0.0;
            QStringList marcas;
            for (int i = 0; i < citadas.size(); ++i)
                marcas << QStringLiteral("?");
            ok = db->execute(QStringLiteral("INSERT INTO Clientes (%1) VALUES (%2)")
                                 .arg(citadas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                             valores);
            // The counter follows a typed numeric code that is higher.
            bool numerico = false;
            const double n = codigo.toDouble(&numerico);
            if (ok && numerico)
                if (const auto v = Basico::entero32(n))
                    ok = Contadores::Eleva_Contador(*db, *v, kTablaClientes, QString());
        } else {
            // Only what the card changed from what it read: another till's change to any other
            // column stays, and one to a column it changed refuses the save.
            Fichas::Escritura escritura;
            for (int i = 0; i < columnas.size(); ++i) {
                const QString& c = columnas[i];
                if (leido)
                    escritura.Caja(c, clientesNombreCaja(c), valores[i], leido->valores.value(c),
                                   clientesMostrado(c, valores[i], *leido));
                else
                    escritura.Caja(c, clientesNombreCaja(c), valores[i], std::nullopt);
            }
            if (leido && !escritura.Vacia()) {
                const auto ahora = Lee_Cliente(*db, anterior);
                if (!ahora)
                    return fallo_escritura;
                QString cambiada;
                if (const auto rechazo =
                        escritura.Rechazo([&ahora](const QString& c) { return ahora->valores.value(c); }, &cambiada))
                    return Fallo{*rechazo, cambiada};
            }
            // A customer another till deleted meanwhile is not silently lost.
            if (escritura.Vacia())
                ok = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Codigo = ?"), {anterior}).toInt() > 0;
            else
                ok = db->execute(QStringLiteral("UPDATE Clientes SET %1 WHERE Codigo = ?").arg(escritura.Asignaciones(clientesCita)),
                                 escritura.Valores() + QVariantList{anterior})
                     && db->rowsAffected() > 0;
            // The custom values and photos follow a changed code.
            if (ok && anterior != codigo) {
                ok = db->execute(QStringLiteral("UPDATE ConfClientes SET Cliente = ? WHERE Cliente = ?"), {codigo, anterior})
                     || !db->tableExists(QStringLiteral("ConfClientes"));
            }
        }
        QString fotoRechazada;
        ok = ok && Graba_Fotos(*db, codigo, fotos, &fotoRechazada);
        // A photo that cannot be kept refuses the whole save: the card stays as typed.
        if (!fotoRechazada.isEmpty())
            return Fallo{fotoRechazada + QStringLiteral(" El cliente no se ha guardado."), QString()};
        if (!anterior.isEmpty() && anterior != codigo)
            ok = ok && db->execute(QStringLiteral("DELETE FROM Imagenes WHERE Codigo = ? AND Formulario = ?"),
                                   {anterior, kFormClientes});
        ok = ok && Graba_Personalizados(*db, codigo, personalizados);
        if (!ok || !t.commit())
            return fallo_escritura;
    }
    db.reset();
    Basico::Anota_Sincronizacion(clientesSentenciaNota(cliente, anterior));
    if (!anterior.isEmpty() && anterior != codigo)
        mdOnline::Registra_Borrado_Online(Basico::kVentas, kTablaClientes, mdOnline::Clave_Online(QStringLiteral("Codigo"), anterior));
    mdOnline::Registra_Cambio_Online(Basico::kVentas, kTablaClientes, mdOnline::Clave_Online(QStringLiteral("Codigo"), codigo));
    return std::nullopt;
}

bool Borra_Cliente(const QString& codigo)
{
    auto db = Basico::abreVentas();
    if (!db)
        return false;
    {
        platform::Transaction t(*db);
        if (!t.ok() || !db->execute(QStringLiteral("DELETE FROM Clientes WHERE Codigo = ?"), {codigo}))
            return false;
        if (db->tableExists(QStringLiteral("ConfClientes"))
            && !db->execute(QStringLiteral("DELETE FROM ConfClientes WHERE Cliente = ?"), {codigo}))
            return false;
        if (!t.commit())
            return false;
    }
    db.reset();
    Basico::Anota_Sincronizacion(QStringLiteral("Delete from Clientes Where Codigo = %1").arg(clientesTextoSql(codigo)));
    Basico::Anota_Sincronizacion(QStringLiteral("Delete from ConfClientes Where Cliente = %1").arg(clientesTextoSql(codigo)));
    mdOnline::Registra_Borrado_Online(Basico::kVentas, kTablaClientes, mdOnline::Clave_Online(QStringLiteral("Codigo"), codigo));
    return true;
}

bool Aumenta_Saldo(platform::Database& db, const QString& nombre, double importe)
{
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    auto rs = db.openRecordset(QStringLiteral("SELECT Saldo FROM Clientes WHERE Nombre = ?"), {nombre});
    if (!rs)
        return false;
    const double anterior = rs->eof() ? 0.0 : Basico::real(*rs, QStringLiteral("Saldo"));
    // Kept in whole cents: 145.20 - 121.00 - 24.20 is 0, not -1e-14.
    const double nuevo = Monedas::Redondea_Decimales(anterior + importe, 2);
    return db.execute(QStringLiteral("UPDATE Clientes SET Saldo = ? WHERE Nombre = ?"), {nuevo, nombre})
           && t.commit();
}

void Registra_Saldo(const QString& nombre)
{
    mdOnline::Registra_Cambio_Online(Basico::kVentas, kTablaClientes, mdOnline::Clave_Online(QStringLiteral("Nombre"), nombre));
}

bool Mueve_Saldo(platform::Database& db, const QString& clienteAntes, double antes, const QString& cliente, double ahora,
                 Arts::Pendientes& despues)
{
    const auto mueve = [&](const QString& nombre, double importe) {
        if (nombre.isEmpty() || importe == 0)
            return true;
        if (!Aumenta_Saldo(db, nombre, importe))
            return false;
        despues.anade([nombre] { Registra_Saldo(nombre); });
        return true;
    };
    if (clienteAntes == cliente)
        return mueve(cliente, ahora - antes);
    return mueve(clienteAntes, -antes) && mueve(cliente, ahora);
}

bool Aumenta_Saldo(const QString& nombre, double importe)
{
    auto db = Basico::abreVentas();
    if (!db || !Aumenta_Saldo(*db, nombre, importe))
        return false;
    db.reset();
    Registra_Saldo(nombre);
    return true;
}

QString Ruta_Foto_Cliente(const QString& codigo, const QString& origen)
{
    QString base;
    for (QChar c : codigo)
        base += (c.isLetterOrNumber() || c == u'-' || c == u' ') ? c : QChar(u'_');
    base = base.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("_");
    const QString ext = QFileInfo(origen).suffix().toLower();
    return QStringLiteral("imagenes\\clientes\\") + base + (ext.isEmpty() ? QString() : QStringLiteral(".") + ext);
}

bool Es_Imagen(const QString& ruta)
{
    static const QStringList extensiones = {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                            QStringLiteral("png"), QStringLiteral("gif")};
    return extensiones.contains(QFileInfo(ruta).suffix().toLower());
}

std::vector<std::pair<QString, QString>> Lee_Fotos(const QString& codigo)
{
    std::vector<std::pair<QString, QString>> fotos;
    auto db = Basico::abreVentas();
    if (!db)
        return fotos;
    auto rs = db->openRecordset(QStringLiteral("SELECT Ruta, Anotacion FROM Imagenes WHERE Codigo = ? AND Formulario = ?"),
                                {codigo, kFormClientes});
    for (; rs && !rs->eof(); rs->moveNext())
        fotos.emplace_back(rs->text(QStringLiteral("Ruta")), rs->text(QStringLiteral("Anotacion")));
    return fotos;
}

bool Graba_Fotos(platform::Database& db, const QString& codigo, const std::vector<std::pair<QString, QString>>& fotos,
                 QString* error)
{
    if (!db.tableExists(QStringLiteral("Imagenes")))
        return fotos.empty();
    if (clientesCopiaFotos(fotos) && clientesCarpetaFotosRechazada())
        return false;
    if (!db.execute(QStringLiteral("DELETE FROM Imagenes WHERE Codigo = ? AND Formulario = ?"), {codigo, kFormClientes}))
        return false;
    int orden = 0;
    for (const auto& [ruta, anotacion] : fotos) {
        QString guardada = ruta;
        const QString normal = QString(ruta).replace(u'\\', u'/');
        if (!normal.startsWith(kCarpetaFotosClientes + u'/', Qt::CaseInsensitive)) {
            // Several photos of one customer keep apart: the second and later get their number.
            QString destino = Ruta_Foto_Cliente(codigo, ruta);
            if (orden > 0) {
                const int punto = destino.lastIndexOf(u'.');
                destino.insert(punto > destino.lastIndexOf(u'\\') ? punto : destino.size(),
                               QStringLiteral("_%1").arg(orden + 1));
            }
            const QString completo = Basico::Ruta_Fichero(destino);
            if (QFileInfo(ruta).isFile()) {
                const QString fallo =
                    Arts::Guarda_Imagen(ruta, QFileInfo(completo).absolutePath(), QFileInfo(completo).fileName());
                if (!fallo.isEmpty()) {
                    if (error)
                        *error = fallo;
                    return false;
                }
            }
            guardada = destino;
        }
        if (!db.execute(QStringLiteral("INSERT INTO Imagenes (Codigo, Formulario, Ruta, Anotacion) VALUES (?, ?, ?, ?)"),
                        {codigo, kFormClientes, guardada, anotacion}))
            return false;
        ++orden;
    }
    return true;
}

namespace {
std::unique_ptr<platform::Database> clientesAbreCPostal()
{
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("CPostal.mdb"));
    return platform::fileExists(ruta) ? platform::Database::open(ruta) : nullptr;
}
} // namespace

std::optional<std::pair<QString, QString>> Busca_CPostal(const QString& codigo)
{
    auto db = clientesAbreCPostal();
    if (!db)
        return std::nullopt;
    auto rs = db->openRecordset(QStringLiteral("SELECT [Población], Provincia FROM CPostal WHERE Codigo = ?"), {codigo.trimmed()});
    if (!rs || rs->eof())
        return std::nullopt;
    return std::make_pair(rs->text(QStringLiteral("Población")), rs->text(QStringLiteral("Provincia")));
}

bool Graba_CPostal(const QString& codigo, const QString& poblacion, const QString& provincia)
{
    if (codigo.trimmed().isEmpty())
        return false;
    auto db = clientesAbreCPostal();
    if (!db)
        return false;
    platform::Transaction t(*db);
    if (!t.ok() || !db->execute(QStringLiteral("UPDATE CPostal SET [Población] = ?, Provincia = ? WHERE Codigo = ?"),
                                {poblacion, provincia, codigo.trimmed()}))
        return false;
    if (db->rowsAffected() == 0
        && !db->execute(QStringLiteral("INSERT INTO CPostal (Codigo, [Población], Provincia) VALUES (?, ?, ?)"),
                        {codigo.trimmed(), poblacion, provincia}))
        return false;
    return t.commit();
}

std::vector<std::pair<int, QString>> Lee_Personalizados(const QString& codigo)
{
    std::vector<std::pair<int, QString>> valores;
    auto db = Basico::abreVentas();
    if (!db)
        return valores;
    auto rs = db->openRecordset(QStringLiteral("SELECT Indice, Valor FROM ConfClientes WHERE Cliente = ? ORDER BY Indice"),
                                {codigo});
    for (; rs && !rs->eof(); rs->moveNext())
        valores.emplace_back(int(rs->number(QStringLiteral("Indice"))), rs->text(QStringLiteral("Valor")));
    return valores;
}

bool Graba_Personalizados(platform::Database& db, const QString& codigo, const std::vector<std::pair<int, QString>>& valores)
{
    if (!db.tableExists(QStringLiteral("ConfClientes"))) {
        if (valores.empty())
            return true;
        if (!db.execute(QStringLiteral("CREATE TABLE ConfClientes(Cliente VARCHAR(50), Indice INT, Valor VARCHAR(50))")))
            return false;
    }
    if (!db.execute(QStringLiteral("DELETE FROM ConfClientes WHERE Cliente = ?"), {codigo}))
        return false;
    for (const auto& [indice, valor] : valores) {
        if (valor.isEmpty())
            continue;
        if (!db.execute(QStringLiteral("INSERT INTO ConfClientes (Cliente, Indice, Valor) VALUES (?, ?, ?)"),
                        {codigo, indice, valor}))
            return false;
    }
    return true;
}

} // namespace Clientes
