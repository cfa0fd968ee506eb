#include "masters/Clientes_datos.h"
#include "masters/Cliente_Elegido.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <map>
#include <tuple>

#include "dialogs/Monedas.h"
#include "foundation/actualizacion.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "foundation/sello_nuevo.h"
#include "foundation/sincronizacion.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Imagenes.h"
#include "masters/Arts_Unidad.h"
#include "masters/ConfClientes.h"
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
// The code of the customer "Facturar a" names, beside its name.
const QString kColumnaCodFacturar = QStringLiteral("CodFacturarA");
// The codes customers left, each with the name it bore there and the code it took ("" deleted).
// An entry stands until a card bears that name at that code again.
const QString kTablaBajas = QStringLiteral("Clientes_Bajas");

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
      << QStringLiteral("Fidelizacion") << QStringLiteral("NivelPrec") << kColumnaCodFacturar;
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
        {kColumnaCodFacturar, QStringLiteral("Facturar a")},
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
        // (the name alone: a shop of the version before has no column for the code)
        if (c == kColumnaCodFacturar)
            continue;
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

// The columns of a yearly file that name a customer: its sale documents, payments on account and
// vouchers, and the documents billed to it ("Facturar a"); each with the column of its code
// beside (used where the file has it).
struct ClientesNombrado {
    const char* tabla;
    const char* columna;
    const char* codigo;
};
constexpr ClientesNombrado kClientesNombrados[] = {
    {"GralFact", "Cliente", "CodCli"},           {"GralAlb", "Cliente", "CodCli"},
    {"GralTicket", "Cliente", "CodCli"},         {"GralPres", "Cliente", "CodCli"},
    {"GralReps", "Cliente", "CodCli"},           {"GralFact", "FacturarA", "CodFacturarA"},
    {"GralAlb", "FacturarA", "CodFacturarA"},    {"GralTicket", "FacturarA", "CodFacturarA"},
    {"GralPres", "FacturarA", "CodFacturarA"},   {"GralReps", "FacturarA", "CodFacturarA"},
    {"Entregas_Saldo", "Nombre", "CodCli"},      {"Vales", "Cliente", "CodCli"}};
// Yearly files a rename carries in one unit of work ("Ventas.mdb" takes the tenth place).
constexpr int kClientesAnosRenombre = 9;

// The yearly files holding a row named `nombre`; nullopt when one could not be read.
std::optional<std::vector<int>> clientesAnosNombrados(const QString& nombre)
{
    std::vector<int> anos;
    for (int ano : Basico::Anos_Con_Base(1, 9999)) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
        if (!QFileInfo::exists(ruta))
            continue;
        auto db = platform::Database::open(ruta);
        if (!db)
            return std::nullopt;
        for (const ClientesNombrado& n : kClientesNombrados) {
            const QString tabla = QString::fromLatin1(n.tabla);
            if (!db->tableExists(tabla) || !db->columnExists(tabla, QString::fromLatin1(n.columna)))
                continue;
            const QVariant hay = db->scalar(
                QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(tabla, clientesCita(QString::fromLatin1(n.columna))), {nombre});
            if (db->lastErrorKind() != platform::DbError::None)
                return std::nullopt;
            if (hay.isValid()) {
                anos.push_back(ano);
                break;
            }
        }
    }
    return anos;
}

// The yearly files a rename of `antes` into `ahora` carries: those holding the old name (how many
// in `viejos`), then those holding only the new one when its rows without a code change hands
// (`cede`). nullopt when one could not be read.
using ClientesAnosDe = std::function<std::optional<std::vector<int>>(const QString&)>;
std::optional<std::vector<int>> clientesAnosRenombre(const QString& antes, const QString& ahora, bool cede, int* viejos = nullptr,
                                                     const ClientesAnosDe& anosDe = clientesAnosNombrados)
{
    auto anos = anosDe(antes);
    if (anos && viejos)
        *viejos = int(anos->size());
    if (!anos || !cede)
        return anos;
    const auto nuevos = anosDe(ahora);
    if (!nuevos)
        return std::nullopt;
    for (int ano : *nuevos)
        if (std::find(anos->begin(), anos->end(), ano) == anos->end())
            anos->push_back(ano);
    return anos;
}

// Why a rename of `antes` into `ahora` (the same name: a new code alone) cannot be carried in one
// unit of work: more yearly files (clientesAnosRenombre) than it joins; nullopt when it can,
// `error` when a file could not be read.
std::optional<Fallo> clientesRenombreExcede(const QString& antes, const QString& ahora, bool cede, const Fallo& error,
                                            const ClientesAnosDe& anosDe)
{
    int viejos = 0;
    const auto anos = clientesAnosRenombre(antes, ahora, cede, &viejos, anosDe);
    if (!anos)
        return error;
    if (viejos > kClientesAnosRenombre && antes == ahora)
        return Fallo{kMsgRecodificaAnos.arg(antes).arg(viejos), QStringLiteral("Codigo")};
    if (viejos > kClientesAnosRenombre)
        return Fallo{kMsgRenombreAnos.arg(antes).arg(viejos), QStringLiteral("Nombre")};
    if (int(anos->size()) > kClientesAnosRenombre)
        return Fallo{kMsgRenombreAnosNombres.arg(antes, ahora).arg(anos->size()), QStringLiteral("Nombre")};
    return std::nullopt;
}

// A renamed customer's rows take its new name and code (`codigo` the code they were stored
// under, `nuevo` the one it bears now): in each attached yearly file (`alias`, its year)
// the rows of its code, and, when the rows of the old name without a code were its own (it was
// the first customer of that name before the rename, `propio`), those rows too, which take its
// code so that no other customer of the new name reads them, and the documents billed to the old
// name, with the cards that bill it; the record of money taken by the code its rows' sales carry.
bool clientesLlevaNombre(platform::Database& db, const std::vector<std::pair<QString, int>>& alias, const QString& antes,
                         const QString& ahora, const QString& codigo, const QString& nuevo, bool propio,
                         std::vector<std::tuple<int, QString, QString, QString>>& tocadas)
{
    const auto tieneColumna = [&db](const QString& a, const QString& tabla, const QString& columna) -> std::optional<bool> {
        const QVariant n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?, ?) WHERE name = ? COLLATE NOCASE"),
                                     {tabla, a, columna});
        if (!n.isValid())
            return std::nullopt;
        return n.toInt() > 0;
    };
    for (const auto& [a, ano] : alias) {
        for (const ClientesNombrado& n : kClientesNombrados) {
            const QString tabla = QString::fromLatin1(n.tabla);
            const QString columna = clientesCita(QString::fromLatin1(n.columna));
            const QString columnaCodigo = QString::fromLatin1(n.codigo);
            const auto existe = tieneColumna(a, tabla, QString::fromLatin1(n.columna));
            const auto conCodigo = tieneColumna(a, tabla, columnaCodigo);
            if (!existe || !conCodigo)
                return false;
            if (!*existe || (!*conCodigo && !propio))
                continue;
            // A document gets a new change stamp: a copy open elsewhere is not saved over the new name.
            QString sello;
            if (tabla.startsWith(QLatin1String("Gral"))) {
                const auto conSello = tieneColumna(a, tabla, QStringLiteral("Sello"));
                if (!conSello)
                    return false;
                if (*conSello)
                    sello = QStringLiteral(", Sello = ?");
            }
            QString sql = QStringLiteral("UPDATE %1.%2 SET %3 = ?%4").arg(a, tabla, columna, sello);
            QVariantList valores {ahora};
            if (!sello.isEmpty())
                valores << Universal::Sello_Nuevo();
            if (*conCodigo) {
                sql += QStringLiteral(", %1 = ?").arg(columnaCodigo);
                valores << nuevo;
            }
            sql += QStringLiteral(" WHERE %1 = ?").arg(columna);
            valores << antes;
            if (*conCodigo) {
                sql += (propio ? QStringLiteral(" AND (COALESCE(%1, '') = '' OR %1 = ?)") : QStringLiteral(" AND %1 = ?")).arg(columnaCodigo);
                valores << codigo;
            }
            if (!db.execute(sql, valores))
                return false;
            if (db.rowsAffected() > 0)
                tocadas.emplace_back(ano, tabla, QString::fromLatin1(n.columna), ahora);
        }
    }
    // The record of money taken: the rows of the sales and payments on account that carry its
    // code now (its own, those just given it included), never another customer's of the old name.
    if (db.tableExists(QStringLiteral("Cobros"))) {
        for (const auto& [a, ano] : alias) {
            for (const char* t : {"GralFact", "GralAlb", "GralTicket", "GralPres", "GralReps", "Entregas_Saldo"}) {
                const QString tabla = QString::fromLatin1(t);
                const auto conCodigo = tieneColumna(a, tabla, QStringLiteral("CodCli"));
                if (!conCodigo)
                    return false;
                if (!*conCodigo)
                    continue;
                const bool entrega = tabla == QLatin1String("Entregas_Saldo");
                const QString mismo = entrega ? QStringLiteral("g.ID = Cobros.Numero AND Cobros.Serie = ''")
                                              : QStringLiteral("g.Numero = Cobros.Numero AND COALESCE(g.Serie, '') = Cobros.Serie");
                if (!db.execute(QStringLiteral("UPDATE main.Cobros SET Cliente = ? WHERE Cliente = ? AND Ano = ? AND Tipo = ? AND "
                                               "EXISTS (SELECT 1 FROM %1.%2 g WHERE %3 AND g.CodCli = ?)")
                                    .arg(a, tabla, mismo),
                                {ahora, antes, ano, entrega ? QStringLiteral("Entrega") : tabla.mid(4), nuevo}))
                    return false;
            }
        }
    }
    // The cards billed to it: by the code beside the name (its new one: the save carried it), and
    // those of the old name without one when they were its own.
    const auto conCodigo = db.tableHasColumn(kTablaClientes, kColumnaCodFacturar, QStringLiteral("main"));
    if (!conCodigo)
        return false;
    if (!*conCodigo)
        return !propio || db.execute(QStringLiteral("UPDATE main.Clientes SET FacturarA = ? WHERE FacturarA = ?"), {ahora, antes});
    return db.execute(QStringLiteral("UPDATE main.Clientes SET FacturarA = ?, CodFacturarA = ? WHERE FacturarA = ? AND (CodFacturarA = ?%1)")
                          .arg(propio ? QStringLiteral(" OR COALESCE(CodFacturarA, '') = ''") : QString()),
                      {ahora, nuevo, antes, nuevo});
}

// The code of the customer that reads the rows of `nombre` without a code now (the first of that
// name) when the customer at `fila` would come before it by bearing that name; empty when none
// would change hands; nullopt when it could not be read.
std::optional<QString> clientesDuenoQueCede(platform::Database& db, const QString& nombre, qint64 fila)
{
    const auto primera = Fila_Deudor(db, nombre, QString());
    if (!primera)
        return std::nullopt;
    if (*primera == 0 || fila <= 0 || fila >= *primera)
        return QString();
    const QVariant codigo = db.scalar(QStringLiteral("SELECT Codigo FROM Clientes WHERE rowid = ?"), {*primera});
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return codigo.toString().trimmed();
}

// The rows of `nombre` without a code, in each attached yearly file, take `codigo` (the customer
// that reads them now, as the first of that name), and so do the cards billed to that name without
// one: a rename that puts another customer first keeps them where they were read.
bool clientesFijaDueno(platform::Database& db, const std::vector<std::pair<QString, int>>& alias, const QString& nombre,
                       const QString& codigo, std::vector<std::tuple<int, QString, QString, QString>>& tocadas)
{
    for (const auto& [a, ano] : alias) {
        for (const ClientesNombrado& n : kClientesNombrados) {
            const QString tabla = QString::fromLatin1(n.tabla);
            const QString columnaCodigo = QString::fromLatin1(n.codigo);
            const auto columnas = db.tableColumns(tabla, a);
            if (!columnas)
                return false;
            const auto tiene = [&columnas](const QString& c) { return columnas->contains(c, Qt::CaseInsensitive); };
            if (!tiene(QString::fromLatin1(n.columna)) || !tiene(columnaCodigo))
                continue;
            QString sello;
            QVariantList valores {codigo};
            if (tabla.startsWith(QLatin1String("Gral")) && tiene(QStringLiteral("Sello"))) {
                sello = QStringLiteral(", Sello = ?");
                valores << Universal::Sello_Nuevo();
            }
            valores << nombre;
            if (!db.execute(QStringLiteral("UPDATE %1.%2 SET %3 = ?%4 WHERE %5 = ? AND COALESCE(%3, '') = ''")
                                .arg(a, tabla, columnaCodigo, sello, clientesCita(QString::fromLatin1(n.columna))),
                            valores))
                return false;
            if (db.rowsAffected() > 0)
                tocadas.emplace_back(ano, tabla, QString::fromLatin1(n.columna), nombre);
        }
    }
    const auto conCodigo = db.tableHasColumn(kTablaClientes, kColumnaCodFacturar, QStringLiteral("main"));
    if (!conCodigo)
        return false;
    return !*conCodigo
           || db.execute(QStringLiteral("UPDATE main.Clientes SET CodFacturarA = ? WHERE FacturarA = ? AND COALESCE(CodFacturarA, '') = ''"),
                         {codigo, nombre});
}

// Whether the file holds the table of codes customers left; nullopt when it cannot be read.
std::optional<bool> clientesHayBajas(platform::Database& db)
{
    return db.tableHasColumn(kTablaBajas, QStringLiteral("Codigo_Nuevo"), QStringLiteral("main"));
}

// `codigo` left by the customer bearing `nombre` there, for `nuevo` ("" deleted), noted in the
// caller's unit of work; what had led to `codigo` leads on to `nuevo` (back at its own code: the
// same customer, forgotten).
bool clientesAnotaBaja(platform::Database& db, const QString& codigo, const QString& nombre, const QString& nuevo)
{
    const auto hay = clientesHayBajas(db);
    if (!hay || (!*hay && !Basico::creaTabla(db, Esquema::Ventas_Actual(), kTablaBajas)))
        return false;
    return db.execute(QStringLiteral("UPDATE main.Clientes_Bajas SET Codigo_Nuevo = ? WHERE Codigo_Nuevo = ?"), {nuevo, codigo})
           && db.execute(QStringLiteral("DELETE FROM main.Clientes_Bajas WHERE Codigo = Codigo_Nuevo"))
           && db.execute(QStringLiteral("DELETE FROM main.Clientes_Bajas WHERE Codigo = ? AND Nombre = ?"), {codigo, nombre})
           && db.execute(QStringLiteral("INSERT INTO main.Clientes_Bajas (Codigo, Nombre, Codigo_Nuevo) VALUES (?, ?, ?)"),
                         {codigo, nombre, nuevo});
}

} // namespace

bool Ocupa_Codigo(platform::Database& db, const QString& codigo)
{
    const auto hay = clientesHayBajas(db);
    if (!hay)
        return false;
    return !*hay
           || db.execute(QStringLiteral("DELETE FROM main.Clientes_Bajas WHERE Codigo = ? AND "
                                        "Nombre IN (SELECT Nombre FROM main.Clientes WHERE Codigo = ?)"),
                         {codigo.trimmed(), codigo.trimmed()});
}

std::optional<QString> Codigo_Dejado(platform::Database& db, const QString& codigo, const QString& propio, const QString& nombre)
{
    const auto hay = clientesHayBajas(db);
    if (!hay)
        return std::nullopt;
    const QString suyo = codigo.trimmed();
    if (!*hay || suyo.isEmpty())
        return QString();
    // (a code this card left itself, its chain leading to it, is its own again)
    const QString desde = propio.trimmed();
    if (!desde.isEmpty() && desde != suyo) {
        const QVariant propia = db.scalar(QStringLiteral("SELECT 1 FROM main.Clientes_Bajas WHERE Codigo = ? AND Codigo_Nuevo = ? LIMIT 1"),
                                          {suyo, desde});
        if (db.lastErrorKind() != platform::DbError::None)
            return std::nullopt;
        if (propia.isValid())
            return QString();
    }
    const QVariant quien = nombre.isEmpty()
        ? db.scalar(QStringLiteral("SELECT Nombre FROM main.Clientes_Bajas WHERE Codigo = ? ORDER BY rowid DESC LIMIT 1"), {suyo})
        : db.scalar(QStringLiteral("SELECT Nombre FROM main.Clientes_Bajas WHERE Codigo = ? AND Nombre = ? ORDER BY rowid DESC LIMIT 1"),
                    {suyo, nombre});
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return quien.isValid() ? quien.toString() : QString();
}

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

namespace {

// The photo rows and custom values of a customer on `db`: none without their table, nullopt when
// they could not be read.
std::optional<std::vector<std::pair<QString, QString>>> clientesFotos(platform::Database& db, const QString& codigo)
{
    std::vector<std::pair<QString, QString>> fotos;
    if (!db.tableExists(QStringLiteral("Imagenes")))
        return fotos;
    auto rs = db.openRecordset(QStringLiteral("SELECT Ruta, Anotacion FROM Imagenes WHERE Codigo = ? AND Formulario = ?"),
                               {codigo, kFormClientes});
    if (!rs)
        return std::nullopt;
    for (; !rs->eof(); rs->moveNext())
        fotos.emplace_back(rs->text(QStringLiteral("Ruta")), rs->text(QStringLiteral("Anotacion")));
    return fotos;
}

std::optional<std::vector<std::pair<int, QString>>> clientesPersonalizados(platform::Database& db, const QString& codigo)
{
    std::vector<std::pair<int, QString>> valores;
    if (!db.tableExists(QStringLiteral("ConfClientes")))
        return valores;
    auto rs = db.openRecordset(QStringLiteral("SELECT Indice, Valor FROM ConfClientes WHERE Cliente = ? ORDER BY Indice"),
                               {codigo});
    if (!rs)
        return std::nullopt;
    for (; !rs->eof(); rs->moveNext())
        valores.emplace_back(int(rs->number(QStringLiteral("Indice"))), rs->text(QStringLiteral("Valor")));
    return valores;
}

// The photos as rows keyed by file (a repeated file numbered from its second row), the
// annotation their value.
std::vector<Fichas::Fila> clientesFilasFotos(const std::vector<std::pair<QString, QString>>& fotos)
{
    std::vector<Fichas::Fila> filas;
    QHash<QString, int> vistas;
    for (const auto& [ruta, anotacion] : fotos) {
        const int n = ++vistas[ruta];
        filas.push_back({n == 1 ? ruta : QStringLiteral("%1 (%2)").arg(ruta).arg(n), {ruta, anotacion}});
    }
    return filas;
}

// The custom values as one row per field, keyed by the field's name (`nombres`, by index); an
// empty value is an empty row.
std::vector<Fichas::Fila> clientesFilasPersonalizados(const std::vector<std::pair<int, QString>>& valores,
                                                      const std::map<int, QString>& nombres)
{
    std::vector<Fichas::Fila> filas;
    for (const auto& [indice, nombre] : nombres) {
        QString valor;
        for (const auto& [i, v] : valores)
            if (i == indice)
                valor = v;
        filas.push_back({nombre, {valor}});
    }
    return filas;
}

} // namespace

std::optional<Cliente> Lee_Ficha(const QString& codigo)
{
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    auto c = Lee_Cliente(*db, codigo);
    if (!c)
        return std::nullopt;
    c->fotos = clientesFotos(*db, codigo).value_or(std::vector<std::pair<QString, QString>>());
    c->personalizados = clientesPersonalizados(*db, codigo).value_or(std::vector<std::pair<int, QString>>());
    return c;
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
    qint64 n = qint64(std::max(mas_alto, contador)) + 1;
    // (past the codes customers left)
    for (auto dejado = Codigo_Dejado(*db, QString::number(n)); dejado && !dejado->isEmpty(); dejado = Codigo_Dejado(*db, QString::number(n)))
        ++n;
    return QString::number(n);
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
    // A code another customer left is never this card's; nor is a name that left the card's code.
    std::optional<QString> dejado;
    if (codigo != anterior.trimmed()) {
        dejado = Codigo_Dejado(db, codigo, anterior);
    } else {
        const QVariant antes = db.scalar(QStringLiteral("SELECT Nombre FROM Clientes WHERE Codigo = ? LIMIT 1"), {anterior});
        if (db.lastErrorKind() != platform::DbError::None)
            return Fallo{QStringLiteral("No se pudo grabar el cliente."), QString()};
        dejado = antes.isValid() && antes.toString() != cliente.texto(QStringLiteral("Nombre"))
            ? Codigo_Dejado(db, codigo, anterior, cliente.texto(QStringLiteral("Nombre")))
            : std::optional<QString>(QString());
    }
    if (!dejado)
        return Fallo{QStringLiteral("No se pudo grabar el cliente."), QString()};
    if (!dejado->isEmpty())
        return Fallo{kMsgCodigoDejado.arg(codigo, *dejado), QStringLiteral("Codigo")};
    if (!nombresRepetidos) {
        const QVariant mismos = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Nombre = ? AND Codigo <> ?"),
            {nombre, anterior.isEmpty() ? codigo : anterior});
        if (mismos.toLongLong() > 0)
            return Fallo{QStringLiteral("Ya existe otro cliente con dicho nombre."), QStringLiteral("Nombre")};
    }
    return std::nullopt;
}

namespace {

// What a card that read `leidas` stores of `nuevas` over `guardadas` (nullopt: they could not be
// read), as rows (`filas`, and back by `de`) merged by the cards' rule: `escritas` unset when its
// user changed none. False when refused (`rechazo`) or unread.
template <typename T>
bool clientesMezcla(const std::optional<std::vector<T>>& guardadas, const std::vector<T>& leidas, const std::vector<T>& nuevas,
                    const std::function<std::vector<Fichas::Fila>(const std::vector<T>&)>& filas,
                    const std::function<T(const Fichas::Fila&)>& de, const QStringList& cajas, const QString& nombre,
                    const QString& fila, std::optional<std::vector<T>>& escritas, std::optional<QString>& rechazo)
{
    if (!guardadas)
        return false;
    const Fichas::Mezcla m = Fichas::Mezcla_Filas(filas(leidas), filas(nuevas), filas(*guardadas), cajas, nombre, fila);
    if ((rechazo = m.rechazo))
        return false;
    escritas.reset();
    if (m.cambios) {
        escritas.emplace();
        for (const Fichas::Fila& f : m.filas)
            escritas->push_back(de(f));
    }
    return true;
}

// The photos under `codigo`: each by its file, its annotation the box.
bool clientesMezclaFotos(platform::Database& db, const QString& codigo, const std::vector<std::pair<QString, QString>>& leidas,
                         const std::vector<std::pair<QString, QString>>& nuevas,
                         std::optional<std::vector<std::pair<QString, QString>>>& escritas, std::optional<QString>& rechazo)
{
    return clientesMezcla<std::pair<QString, QString>>(
        clientesFotos(db, codigo), leidas, nuevas, clientesFilasFotos,
        [](const Fichas::Fila& f) { return std::pair(f.valores.value(0).toString(), f.valores.value(1).toString()); },
        {QStringLiteral("Foto"), QStringLiteral("Anotación")}, kCajaFoto, QStringLiteral("Foto %1"), escritas, rechazo);
}

// The custom values under `codigo`, each field named as the settings name it.
bool clientesMezclaPersonalizados(platform::Database& db, const QString& codigo, const std::vector<std::pair<int, QString>>& leidos,
                                  const std::vector<std::pair<int, QString>>& nuevos,
                                  std::optional<std::vector<std::pair<int, QString>>>& escritos, std::optional<QString>& rechazo)
{
    const auto guardados = clientesPersonalizados(db, codigo);
    // Every field of the settings, and any index stored, each under a name of its own.
    std::map<int, QString> nombres;
    const std::vector<ConfClientes::Campo> campos = ConfClientes::Lee_Campos();
    QStringList usados;
    const auto nombra = [&](int indice) {
        if (nombres.count(indice))
            return;
        QString nombre = indice >= 0 && indice < int(campos.size()) ? campos[size_t(indice)].nombre.trimmed() : QString();
        if (nombre.isEmpty() || usados.contains(nombre))
            nombre = QStringLiteral("Campo personalizado %1").arg(indice + 1);
        usados << nombre;
        nombres[indice] = nombre;
    };
    for (int i = 0; i < int(campos.size()); ++i)
        nombra(i);
    for (const auto* lista : {&leidos, &nuevos})
        for (const auto& [indice, valor] : *lista)
            nombra(indice);
    for (const auto& [indice, valor] : guardados.value_or(std::vector<std::pair<int, QString>>()))
        nombra(indice);
    const auto indice = [&nombres](const QString& nombre) {
        for (const auto& [i, n] : nombres)
            if (n == nombre)
                return i;
        return -1;
    };
    return clientesMezcla<std::pair<int, QString>>(
        guardados, leidos, nuevos, [&nombres](const auto& valores) { return clientesFilasPersonalizados(valores, nombres); },
        [&indice](const Fichas::Fila& f) { return std::pair(indice(f.clave), f.valores.value(0).toString()); }, {QString()},
        QStringLiteral("%1%2"), QStringLiteral("%1"), escritos, rechazo);
}

} // namespace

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
    const QString codigo = cliente.texto(QStringLiteral("Codigo")).trimmed();
    const QString nombre = cliente.texto(QStringLiteral("Nombre"));
    // (a copy: the step may unset itself)
    if (const std::function<void()> paso = Paso_Grabacion())
        paso();
    // (each table's rows touched, by the name they bear as written)
    std::vector<std::tuple<int, QString, QString, QString>> tocadas;
    std::optional<Cliente> grabado;
    // One attempt of the unit of work on `db`, with the yearly files `unidos` joined; `otraVez`
    // when the name changed before it began and other files must be joined.
    const auto unidad = [&](platform::Database* db, const std::vector<int>& unidos, bool& otraVez) -> std::optional<Fallo> {
        // The yearly files holding a name, read once in this unit of work (its joined files hold
        // still, and nothing it writes changes which of them hold a name).
        std::map<QString, std::optional<std::vector<int>>> anosLeidos;
        const ClientesAnosDe anosDe = [&anosLeidos](const QString& n) {
            auto it = anosLeidos.find(n);
            if (it == anosLeidos.end())
                it = anosLeidos.emplace(n, clientesAnosNombrados(n)).first;
            return it->second;
        };
        platform::Transaction t(*db);
        if (!t.ok())
            return fallo_escritura;
        // A customer deleted since the card read it is not brought back from its copy.
        if (!anterior.isEmpty() && leido) {
            const QVariant hay = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Codigo = ?"), {anterior});
            if (!hay.isValid())
                return fallo_escritura;
            if (hay.toInt() == 0) {
                // (another till gave it a new code: told as such)
                const QString leidoNombre = leido->texto(QStringLiteral("Nombre"));
                const auto elegido = Cliente_Elegido(*db, anterior, leidoNombre, {});
                if (!elegido)
                    return fallo_escritura;
                if (elegido->estado == Elegido::Recodificado)
                    return Fallo{kMsgClienteRecodificado.arg(leidoNombre, anterior.trimmed(), elegido->codigo), QString()};
                return Fallo{kMsgClienteEliminado.arg(leidoNombre), QString()};
            }
        }
        if (auto f = Comprueba_Cliente(*db, cliente, anterior, nombresRepetidos))
            return f;
        // The name stored now, inside the unit of work: a rename carries it from there.
        QString nombreAntes;
        qint64 fila = 0;
        if (!anterior.isEmpty()) {
            auto rs = db->openRecordset(QStringLiteral("SELECT rowid AS Fila, Nombre FROM Clientes WHERE Codigo = ? ORDER BY rowid LIMIT 1"),
                                        {anterior});
            if (!rs)
                return fallo_escritura;
            if (!rs->eof()) {
                nombreAntes = rs->text(QStringLiteral("Nombre"));
                fila = rs->value(QStringLiteral("Fila")).toLongLong();
            }
        }
        // Whether the rows of the old name without a code are its own (it is the first customer
        // of that name), decided before the new name is written.
        bool propio = false;
        if (!nombreAntes.isEmpty() && nombreAntes != nombre) {
            const auto primera = Fila_Deudor(*db, nombreAntes, QString());
            if (!primera)
                return fallo_escritura;
            propio = *primera == fila;
        }
        // Whether the rows of the new name without a code, read now as another customer's (the
        // first of that name), would read as this one's once it bears the name: they take that
        // customer's code first.
        QString duenoNuevo;
        if (!nombreAntes.isEmpty() && nombreAntes != nombre) {
            const auto d = clientesDuenoQueCede(*db, nombre, fila);
            if (!d)
                return fallo_escritura;
            duenoNuevo = *d;
        }
        // "Facturar a" names the customer of the code chosen while it bears the name, else the
        // first of that name; as read, it stays as stored.
        QString codFacturar = cliente.texto(kColumnaCodFacturar).trimmed();
        const QString facturar = cliente.texto(QStringLiteral("FacturarA"));
        if (!leido || facturar != leido->texto(QStringLiteral("FacturarA"))
            || codFacturar != leido->texto(kColumnaCodFacturar).trimmed()) {
            const auto c = Codigo_Nombrado(*db, facturar.trimmed().isEmpty() ? QString() : facturar, codFacturar);
            if (!c)
                return fallo_escritura;
            codFacturar = *c;
        }
        const QStringList columnas = clientesColumnasGrabadas();
        QVariantList valores;
        QStringList citadas;
        for (const QString& c : columnas) {
            citadas << clientesCita(c);
            if (c == QStringLiteral("Codigo"))
                valores << codigo;
            else if (c == kColumnaCodFacturar)
                valores << codFacturar;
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
            // A rename or new code its unit of work cannot carry is refused before anything is written.
            const bool renombra = nombreAntes != nombre && escritura.Columnas().contains(QStringLiteral("Nombre"));
            if (!nombreAntes.isEmpty() && (renombra || (anterior != codigo && escritura.Columnas().contains(QStringLiteral("Codigo")))))
                if (auto f = clientesRenombreExcede(nombreAntes, renombra ? nombre : nombreAntes, renombra && !duenoNuevo.isEmpty(),
                                                    fallo_escritura, anosDe))
                    return f;
            // A customer another till deleted meanwhile is not silently lost.
            if (escritura.Vacia())
                ok = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Codigo = ?"), {anterior}).toInt() > 0;
            else
                ok = db->execute(QStringLiteral("UPDATE Clientes SET %1 WHERE Codigo = ?").arg(escritura.Asignaciones(clientesCita)),
                                 escritura.Valores() + QVariantList{anterior})
                     && db->rowsAffected() > 0;
            // The custom values and photos follow a changed code, and so do the cards billed to it.
            if (ok && anterior != codigo) {
                ok = db->execute(QStringLiteral("UPDATE ConfClientes SET Cliente = ? WHERE Cliente = ?"), {codigo, anterior})
                     || !db->tableExists(QStringLiteral("ConfClientes"));
                ok = ok && (!db->tableHasColumn(kTablaClientes, kColumnaCodFacturar).value_or(false)
                            || db->execute(QStringLiteral("UPDATE Clientes SET CodFacturarA = ? WHERE CodFacturarA = ?"),
                                           {codigo, anterior}));
                // (a card given the old code later is another customer)
                ok = ok && clientesAnotaBaja(*db, anterior.trimmed(), nombreAntes, codigo);
            }
        }
        // A card that bears a name at a code from now on is the one a later choice of them means.
        if (ok && (anterior.isEmpty() || anterior != codigo || nombreAntes != nombre))
            ok = Ocupa_Codigo(*db, codigo);
        // The yearly files `anos` under their aliases, each joined before this unit of work began;
        // nullopt (and `otraVez`: chosen again) when one was not.
        const auto unidosDe = [&](const std::vector<int>& anos) -> std::optional<std::vector<std::pair<QString, int>>> {
            std::vector<std::pair<QString, int>> alias;
            for (int ano : anos) {
                if (std::find(unidos.begin(), unidos.end(), ano) == unidos.end()) {
                    otraVez = true;
                    return std::nullopt;
                }
                alias.emplace_back(QStringLiteral("ren%1").arg(ano), ano);
            }
            return alias;
        };
        if (ok && !duenoNuevo.isEmpty()) {
            const auto anos = anosDe(nombre);
            if (!anos)
                return fallo_escritura;
            const auto anosNombre = unidosDe(*anos);
            if (!anosNombre)
                return fallo_escritura;
            ok = clientesFijaDueno(*db, *anosNombre, nombre, duenoNuevo, tocadas);
        }
        // Its documents, payments and record rows follow a name or code this save wrote: the yearly
        // files holding the old name, as they are now (every sale writes "Ventas.mdb" in its unit
        // of work, so none is half stored), each joined before this unit of work began.
        if (ok && !nombreAntes.isEmpty() && (nombreAntes != nombre || anterior != codigo)) {
            // (the name as written: the card's, or the stored one another till's rename left)
            const QVariant escrito = db->scalar(QStringLiteral("SELECT Nombre FROM Clientes WHERE Codigo = ? LIMIT 1"), {codigo});
            ok = db->lastErrorKind() == platform::DbError::None;
            const bool renombrado = escrito.isValid() && escrito.toString() == nombre && nombre != nombreAntes;
            if (ok && (renombrado || (escrito.isValid() && anterior != codigo))) {
                const auto anos = anosDe(nombreAntes);
                if (!anos)
                    return fallo_escritura;
                const auto anosNombre = unidosDe(*anos);
                if (!anosNombre)
                    return fallo_escritura;
                ok = clientesLlevaNombre(*db, *anosNombre, nombreAntes, renombrado ? nombre : nombreAntes, anterior, codigo,
                                         propio && renombrado, tocadas);
            }
        }
        // The photos and custom values: of a card that read them, only what its user changed.
        std::optional<std::vector<std::pair<QString, QString>>> fotosEscritas = fotos;
        std::optional<std::vector<std::pair<int, QString>>> personalizadosEscritos = personalizados;
        if (ok && leido && !anterior.isEmpty()) {
            std::optional<QString> rechazo;
            if (leido->fotos && !(ok = clientesMezclaFotos(*db, anterior, *leido->fotos, fotos, fotosEscritas, rechazo)))
                return rechazo ? Fallo{*rechazo, QString()} : fallo_escritura;
            // (a new code: its stored photos move to it all the same)
            if (!fotosEscritas && anterior != codigo)
                fotosEscritas = clientesFotos(*db, anterior);
            if (leido->personalizados
                && !(ok = clientesMezclaPersonalizados(*db, codigo, *leido->personalizados, personalizados,
                                                       personalizadosEscritos, rechazo)))
                return rechazo ? Fallo{*rechazo, QString()} : fallo_escritura;
        }
        QString fotoRechazada;
        ok = ok && (!fotosEscritas || Graba_Fotos(*db, codigo, *fotosEscritas, &fotoRechazada));
        // A photo that cannot be kept refuses the whole save: the card stays as typed.
        if (!fotoRechazada.isEmpty())
            return Fallo{fotoRechazada + QStringLiteral(" El cliente no se ha guardado."), QString()};
        if (!anterior.isEmpty() && anterior != codigo)
            ok = ok && db->execute(QStringLiteral("DELETE FROM Imagenes WHERE Codigo = ? AND Formulario = ?"),
                                   {anterior, kFormClientes});
        ok = ok && (!personalizadosEscritos || Graba_Personalizados(*db, codigo, *personalizadosEscritos));
        // (the synchroniser's note carries the row as stored, other tills' boxes included)
        if (ok)
            grabado = Lee_Cliente(*db, codigo);
        if (!ok || !grabado || !t.commit())
            return fallo_escritura;
        return std::nullopt;
    };
    // The yearly files a rename or a new code writes join the connection before its unit of work begins, so
    // that its write transaction takes them with "Ventas.mdb" at once and in the order a sale
    // takes them: a file joined inside it would be read first and written later, waiting on a
    // till that writes it while holding back that till's commit. They are chosen by the name
    // stored before the unit of work and checked again inside it.
    std::unique_ptr<platform::Database> db;
    for (int intento = 1;; ++intento) {
        db = Basico::abreVentas();
        if (!db)
            return fallo_escritura;
        std::vector<int> unidos;
        if (!anterior.isEmpty()) {
            auto rs = db->openRecordset(QStringLiteral("SELECT rowid AS Fila, Nombre FROM Clientes WHERE Codigo = ? ORDER BY rowid LIMIT 1"),
                                        {anterior});
            if (!rs)
                return fallo_escritura;
            const QString previsto = rs->eof() ? QString() : rs->text(QStringLiteral("Nombre"));
            const qint64 fila = rs->eof() ? 0 : rs->value(QStringLiteral("Fila")).toLongLong();
            rs.reset();
            if (!previsto.isEmpty() && (previsto != nombre || anterior != codigo)) {
                // (and those of the new name whose rows without a code it would read)
                const auto cede = previsto != nombre ? clientesDuenoQueCede(*db, nombre, fila) : std::optional<QString>(QString());
                if (!cede)
                    return fallo_escritura;
                const auto anos = clientesAnosRenombre(previsto, nombre, !cede->isEmpty());
                if (!anos)
                    return fallo_escritura;
                // (more than one unit of work holds: refused inside when this save renames)
                for (int ano : int(anos->size()) > kClientesAnosRenombre ? std::vector<int>() : *anos) {
                    if (!db->attach(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano)), QStringLiteral("ren%1").arg(ano)))
                        return fallo_escritura;
                    unidos.push_back(ano);
                }
            }
        }
        tocadas.clear();
        grabado.reset();
        bool otraVez = false;
        if (auto f = unidad(db.get(), unidos, otraVez)) {
            // (a name changed twice meanwhile is not chased further)
            if (otraVez && intento < 3)
                continue;
            return f;
        }
        break;
    }
    db.reset();
    Basico::Anota_Sincronizacion(clientesSentenciaNota(*grabado, anterior));
    if (!anterior.isEmpty() && anterior != codigo)
        mdOnline::Registra_Borrado_Online(Basico::kVentas, kTablaClientes, mdOnline::Clave_Online(QStringLiteral("Codigo"), anterior));
    mdOnline::Registra_Cambio_Online(Basico::kVentas, kTablaClientes, mdOnline::Clave_Online(QStringLiteral("Codigo"), codigo));
    for (const auto& [ano, tabla, columna, escrito] : tocadas)
        mdOnline::Registra_Cambio_Online(Basico::Nombre_Base_Ano(ano), tabla, mdOnline::Clave_Online(columna, escrito));
    return std::nullopt;
}

std::function<std::optional<double>(const QString& nombre, const QString& codigo)>& Lector_Deuda()
{
    static std::function<std::optional<double>(const QString&, const QString&)> lector;
    return lector;
}

std::function<void()>& Paso_Grabacion()
{
    static std::function<void()> paso;
    return paso;
}

std::optional<std::vector<Fila_Cliente>> Lee_Clientes_Nombre(platform::Database& db, const QString& nombre)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT rowid AS Fila, Codigo FROM Clientes WHERE Nombre = ? ORDER BY rowid"), {nombre});
    if (!rs)
        return std::nullopt;
    std::vector<Fila_Cliente> clientes;
    for (; !rs->eof(); rs->moveNext())
        clientes.push_back({rs->value(QStringLiteral("Fila")).toLongLong(), rs->text(QStringLiteral("Codigo")).trimmed()});
    return clientes;
}

qint64 Dueno_Fila(const std::vector<Fila_Cliente>& clientes, const QString& codigo)
{
    const QString suyo = codigo.trimmed();
    if (suyo.isEmpty())
        return clientes.empty() ? 0 : clientes.front().fila;
    for (const Fila_Cliente& c : clientes)
        if (c.codigo == suyo)
            return c.fila;
    return 0;
}

std::optional<qint64> Fila_Deudor(platform::Database& db, const QString& nombre, const QString& codigo)
{
    const auto clientes = Lee_Clientes_Nombre(db, nombre);
    if (!clientes)
        return std::nullopt;
    return Dueno_Fila(*clientes, codigo);
}

std::optional<Elegido> Cliente_Elegido(platform::Database& db, const QString& codigo, const QString& nombre,
                                       const QStringList& esquemas)
{
    const QString suyo = codigo.trimmed();
    // (the name compared as the file compares names: "LUIS" is "Luis")
    auto rs = db.openRecordset(QStringLiteral("SELECT rowid AS Fila, Nombre, (Nombre = ?) AS Igual FROM main.Clientes "
                                              "WHERE Codigo = ? ORDER BY rowid LIMIT 1"),
                               {nombre, suyo});
    if (!rs)
        return std::nullopt;
    const bool tiene = !rs->eof();
    const QString actual = tiene ? rs->text(QStringLiteral("Nombre")) : QString();
    const qint64 fila = tiene ? rs->value(QStringLiteral("Fila")).toLongLong() : 0;
    const bool igual = tiene && rs->value(QStringLiteral("Igual")).toInt() == 1;
    rs.reset();
    if (igual)
        return Elegido{Elegido::Mismo, actual, QString()};
    // The code left by a customer bearing the name shown: the code's holder, if any, is another
    // customer (a rename keeps the code, so the holder since the choice is the one chosen).
    const auto conBajas = clientesHayBajas(db);
    if (!conBajas)
        return std::nullopt;
    if (*conBajas) {
        rs = db.openRecordset(QStringLiteral("SELECT b.Codigo_Nuevo AS Nuevo, EXISTS (SELECT 1 FROM main.Clientes c "
                                             "WHERE c.Codigo = b.Codigo_Nuevo) AS Hay FROM main.Clientes_Bajas b "
                                             "WHERE b.Codigo = ? AND b.Nombre = ? ORDER BY b.rowid DESC LIMIT 1"),
                              {suyo, nombre});
        if (!rs)
            return std::nullopt;
        if (!rs->eof()) {
            // (its new code, while a card holds it)
            const QString nuevo = rs->value(QStringLiteral("Hay")).toInt() == 1 ? rs->text(QStringLiteral("Nuevo")).trimmed() : QString();
            if (tiene)
                return Elegido{Elegido::Ocupado, actual, nuevo};
            return nuevo.isEmpty() ? Elegido{Elegido::Eliminado, QString(), QString()} : Elegido{Elegido::Recodificado, nombre, nuevo};
        }
        rs.reset();
    }
    // The first customer bearing the name shown under another code.
    rs = db.openRecordset(QStringLiteral("SELECT rowid AS Fila, Codigo FROM main.Clientes WHERE Nombre = ? AND Codigo <> ? "
                                         "ORDER BY rowid LIMIT 1"),
                          {nombre, suyo});
    if (!rs)
        return std::nullopt;
    const bool otro = !rs->eof();
    const qint64 filaOtro = otro ? rs->value(QStringLiteral("Fila")).toLongLong() : 0;
    const QString codigoOtro = otro ? rs->text(QStringLiteral("Codigo")).trimmed() : QString();
    rs.reset();
    // Whether rows of a name and code are left in the yearly files: a rename or new code carries them.
    const auto quedan = [&](const QString& n, const QString& c) -> std::optional<bool> {
        for (const QString& a : esquemas) {
            for (const ClientesNombrado& t : kClientesNombrados) {
                const QString columna = QString::fromLatin1(t.columna);
                if (columna == QLatin1String("FacturarA"))
                    continue;
                const QString tabla = QString::fromLatin1(t.tabla);
                const auto conCodigo = db.tableHasColumn(tabla, QString::fromLatin1(t.codigo), a);
                if (!conCodigo)
                    return std::nullopt;
                if (!*conCodigo || !db.tableHasColumn(tabla, columna, a).value_or(false))
                    continue;
                const QVariant hay = db.scalar(QStringLiteral("SELECT 1 FROM %1.%2 WHERE %3 = ? AND %4 = ? LIMIT 1")
                                                   .arg(a, tabla, clientesCita(columna), QString::fromLatin1(t.codigo)),
                                               {n, c});
                if (db.lastErrorKind() != platform::DbError::None)
                    return std::nullopt;
                if (hay.isValid())
                    return true;
            }
        }
        return false;
    };
    const auto dejadas = quedan(nombre, suyo);
    if (!dejadas)
        return std::nullopt;
    if (tiene) {
        // (rows left under the name and code: the code went to another customer)
        if (*dejadas)
            return Elegido{Elegido::Ocupado, actual, otro && filaOtro < fila ? codigoOtro : QString()};
        return Elegido{Elegido::Renombrado, actual, QString()};
    }
    if (otro && !*dejadas) {
        const auto llevadas = quedan(nombre, codigoOtro);
        if (!llevadas)
            return std::nullopt;
        if (*llevadas)
            return Elegido{Elegido::Recodificado, nombre, codigoOtro};
    }
    return Elegido{Elegido::Eliminado, QString(), QString()};
}

QString Texto_Elegido(const Elegido& e, const QString& codigo, const QString& nombre, const QString& que)
{
    const QString fin = QStringLiteral(": no se ha guardado %1. Vuelva a elegir el cliente.").arg(que);
    if (e.estado == Elegido::Ocupado && !e.codigo.isEmpty())
        return QStringLiteral("Desde que eligió a «%1», su código %2 es de «%3» y «%1» tiene el código %4")
                   .arg(nombre, codigo.trimmed(), e.nombre, e.codigo)
               + fin;
    if (e.estado == Elegido::Ocupado)
        return QStringLiteral("Desde que eligió a «%1», se ha eliminado y su código %2 es de «%3»")
                   .arg(nombre, codigo.trimmed(), e.nombre)
               + fin;
    if (e.estado == Elegido::Recodificado)
        return QStringLiteral("Desde que eligió a «%1», su código ha cambiado de %2 a %3").arg(nombre, codigo.trimmed(), e.codigo) + fin;
    return QString();
}

std::optional<QString> Codigo_Guardado(platform::Database& db, const QString& codigo, const QString& nombre,
                                       const QStringList& esquemas)
{
    if (codigo.trimmed().isEmpty())
        return QString();
    const auto elegido = Cliente_Elegido(db, codigo, nombre, esquemas);
    if (!elegido)
        return std::nullopt;
    return elegido->estado == Elegido::Mismo || elegido->estado == Elegido::Renombrado ? codigo : QString();
}

std::optional<QString> Codigo_Nombrado(platform::Database& db, const QString& nombre, const QString& codigo)
{
    if (nombre.isEmpty())
        return QString();
    const QVariant c = db.scalar(QStringLiteral("SELECT Codigo FROM Clientes WHERE Nombre = ? ORDER BY (Codigo = ?) DESC, rowid LIMIT 1"),
                                 {nombre, codigo.trimmed()});
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return c.isValid() && !c.isNull() ? c.toString().trimmed() : QString();
}

std::optional<Facturar> Facturar_A(platform::Database& db, const QString& nombre, const QString& codigo)
{
    // (the one of its code while it bears the name, else the first of the name)
    const auto clientes = Lee_Clientes_Nombre(db, nombre);
    if (!clientes || clientes->empty())
        return std::nullopt;
    qint64 fila = Dueno_Fila(*clientes, codigo);
    if (fila == 0)
        fila = clientes->front().fila;
    const bool conCodigo = db.tableHasColumn(kTablaClientes, QStringLiteral("CodFacturarA")).value_or(false);
    auto rs = db.openRecordset(QStringLiteral("SELECT Codigo, FacturarA, %1 AS CodFacturarA FROM Clientes WHERE rowid = ?")
                                   .arg(conCodigo ? QStringLiteral("CodFacturarA") : QStringLiteral("''")),
                               {fila});
    if (!rs || rs->eof())
        return std::nullopt;
    const QString propio = rs->text(QStringLiteral("Codigo")).trimmed();
    Facturar f {rs->text(QStringLiteral("FacturarA")), rs->text(QStringLiteral("CodFacturarA")).trimmed()};
    if (f.nombre.trimmed().isEmpty())
        return std::nullopt;
    // (its own name with no code beside: itself, as before codes were stored)
    if (f.codigo.isEmpty() && f.nombre == nombre)
        return std::nullopt;
    const auto c = Codigo_Nombrado(db, f.nombre, f.codigo);
    if (!c)
        return std::nullopt;
    f.codigo = *c;
    if (!f.codigo.isEmpty() && f.codigo == propio)
        return std::nullopt;
    return f;
}

bool Borra_Cliente(const QString& codigo, QString* error)
{
    const auto falla = [error](const QString& mensaje) {
        if (error)
            *error = mensaje;
        return false;
    };
    const auto F = [](double x) { return Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, x); };
    const auto leido = Lee_Cliente(codigo);
    if (!leido)
        return falla(kMsgClienteNoBorrado);
    const QString nombre = leido->texto(QStringLiteral("Nombre"));
    // What its documents leave owed, read before the write: the yearly files are not this unit's.
    if (const auto& lector = Lector_Deuda()) {
        const auto debido = lector(nombre, codigo);
        if (!debido)
            return falla(kMsgDeudaNoLeida.arg(nombre));
        if (Monedas::Redondea_Decimales(*debido, 2) > 0)
            return falla(kMsgClienteDebe.arg(nombre, F(*debido)));
    }
    auto db = Basico::abreVentas();
    if (!db)
        return falla(kMsgClienteNoBorrado);
    {
        platform::Transaction t(*db);
        if (!t.ok())
            return falla(kMsgClienteNoBorrado);
        // The balance as stored now: every save moves it inside its own unit of work.
        auto rs = db->openRecordset(QStringLiteral("SELECT Nombre, Saldo FROM Clientes WHERE Codigo = ?"), {codigo});
        if (!rs || rs->eof())
            return falla(kMsgClienteNoBorrado);
        const double saldo = Monedas::Redondea_Decimales(Basico::real(*rs, QStringLiteral("Saldo")), 2);
        const QString actual = rs->text(QStringLiteral("Nombre"));
        rs.reset();
        if (saldo > 0)
            return falla(kMsgClienteDebe.arg(actual, F(saldo)));
        if (saldo < 0)
            return falla(kMsgClienteAFavor.arg(actual, F(-saldo)));
        if (!db->execute(QStringLiteral("DELETE FROM Clientes WHERE Codigo = ?"), {codigo})
            || !clientesAnotaBaja(*db, codigo.trimmed(), actual, QString()))
            return falla(kMsgClienteNoBorrado);
        if (db->tableExists(QStringLiteral("ConfClientes"))
            && !db->execute(QStringLiteral("DELETE FROM ConfClientes WHERE Cliente = ?"), {codigo}))
            return falla(kMsgClienteNoBorrado);
        if (!t.commit())
            return falla(kMsgClienteNoBorrado);
    }
    db.reset();
    Basico::Anota_Sincronizacion(QStringLiteral("Delete from Clientes Where Codigo = %1").arg(clientesTextoSql(codigo)));
    Basico::Anota_Sincronizacion(QStringLiteral("Delete from ConfClientes Where Cliente = %1").arg(clientesTextoSql(codigo)));
    mdOnline::Registra_Borrado_Online(Basico::kVentas, kTablaClientes, mdOnline::Clave_Online(QStringLiteral("Codigo"), codigo));
    return true;
}

bool Aumenta_Saldo(platform::Database& db, const QString& nombre, double importe, const QString& codigo)
{
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    const auto fila = Fila_Deudor(db, nombre, codigo);
    if (!fila)
        return false;
    if (*fila == 0)
        return t.commit();
    const QVariant saldo = db.scalar(QStringLiteral("SELECT Saldo FROM Clientes WHERE rowid = ?"), {*fila});
    if (db.lastErrorKind() != platform::DbError::None)
        return false;
    // Kept in whole cents: 145.20 - 121.00 - 24.20 is 0, not -1e-14.
    const double nuevo = Monedas::Redondea_Decimales(saldo.toDouble() + importe, 2);
    return db.execute(QStringLiteral("UPDATE Clientes SET Saldo = ? WHERE rowid = ?"), {nuevo, *fila}) && t.commit();
}

void Registra_Saldo(const QString& nombre)
{
    mdOnline::Registra_Cambio_Online(Basico::kVentas, kTablaClientes, mdOnline::Clave_Online(QStringLiteral("Nombre"), nombre));
}

bool Mueve_Saldo(platform::Database& db, const QString& clienteAntes, double antes, const QString& cliente, double ahora,
                 Arts::Pendientes& despues, const QString& codigoAntes, const QString& codigo)
{
    const auto mueve = [&](const QString& nombre, const QString& suyo, double importe) {
        if (nombre.isEmpty() || importe == 0)
            return true;
        if (!Aumenta_Saldo(db, nombre, importe, suyo))
            return false;
        despues.anade([nombre] { Registra_Saldo(nombre); });
        return true;
    };
    if (clienteAntes == cliente && codigoAntes == codigo)
        return mueve(cliente, codigo, ahora - antes);
    return mueve(clienteAntes, codigoAntes, -antes) && mueve(cliente, codigo, ahora);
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
    auto db = Basico::abreVentas();
    if (!db)
        return {};
    return clientesFotos(*db, codigo).value_or(std::vector<std::pair<QString, QString>>());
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
    auto db = Basico::abreVentas();
    if (!db)
        return {};
    return clientesPersonalizados(*db, codigo).value_or(std::vector<std::pair<int, QString>>());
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
