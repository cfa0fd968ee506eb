#include "masters/ImpVen.h"

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "masters/Arts_Impuestos.h"
#include "masters/Arts_Precios.h"
#include "masters/Vendedores.h"
#include "platform/database.h"
#include "platform/query.h"
#include "platform/spreadsheet.h"

namespace ImpVen {

namespace {

constexpr double kMinimo = 0.00001;

// The taxes of a sale tax entry ("21", "21 + 5.2") added up; nullopt for anything else.
std::optional<double> tasaEntrada(const QString& entrada)
{
    double suma = 0;
    for (const QString& parte : entrada.split(u'+')) {
        const std::optional<double> t = Basico::Lee_Numero_Tecleado(parte);
        if (!t)
            return std::nullopt;
        suma += *t;
    }
    return suma;
}

QVariant nombre(const QString& texto)
{
    return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto);
}

QString columnaLetra(int columna)
{
    return QString(QChar(u'A' + columna - 1));
}

} // namespace

int Cuenta_Filas(const platform::SheetCells& hoja)
{
    int filas = 0;
    while (!hoja.text(filas + 1, 1).trimmed().isEmpty())
        ++filas;
    return filas;
}

QString Celda_Ilegible(const platform::SheetCells& hoja, int filas)
{
    for (int fila = 1; fila <= filas; ++fila)
        for (int columna = 1; columna <= 3; ++columna)
            if (hoja.isError(fila, columna))
                return QStringLiteral("La celda %1%2 del libro no tiene un valor sino un error (%3). Corríjala en el libro "
                                      "y vuelva a importar: no se ha importado ningún artículo.")
                    .arg(columnaLetra(columna))
                    .arg(fila)
                    .arg(hoja.text(fila, columna));
    return QString();
}

Resultado Incorpora_Articulos(platform::Database& db, const platform::SheetCells& hoja, const Opciones& o,
                              const std::function<void(int, int)>& progreso)
{
    Resultado r;
    if (!Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::GestionArticulos)) {
        r.Error = QStringLiteral("No tiene permiso para realizar esta operación.");
        return r;
    }
    const int filas = Cuenta_Filas(hoja);
    r.Error = Celda_Ilegible(hoja, filas);
    if (!r.Error.isEmpty())
        return r;

    const std::optional<int> decimales = Arts::Decimales_Precio();
    const double tasas = Basico::Tasas_Impuestos[1] + Basico::Tasas_Impuestos[2];
    const QString entradaSerie = Arts::Texto_Entrada(Basico::Tasas_Impuestos[1], Basico::Tasas_Impuestos[2]);
    auto fallo = [&](const QString& donde) {
        r.Error = QStringLiteral("No se ha importado ningún artículo: %1 (%2).").arg(donde, db.lastError());
        return r;
    };

    platform::Transaction t(db);
    if (!t.ok())
        return fallo(QStringLiteral("no se pudo empezar la escritura en la base de datos"));
    // The next internal number is taken inside the write, so two tills never share one.
    qint64 siguiente = db.scalar(QStringLiteral("SELECT COALESCE(MAX(cint), 0) FROM Arts")).toLongLong();
    if (db.lastErrorKind() != platform::DbError::None)
        return fallo(QStringLiteral("no se pudo leer la tabla de artículos"));

    // Columns every row writes, then those the options add; new articles also get their taxes.
    QStringList columnas{QStringLiteral("Concepto"),   QStringLiteral("PUCMon1"), QStringLiteral("PUCMon2"),
                         QStringLiteral("PUCMon1Iva"), QStringLiteral("PUCMon2Iva"), QStringLiteral("CAlmacen"),
                         QStringLiteral("Marca"),      QStringLiteral("Familia"), QStringLiteral("Proveedor")};
    if (o.Mantiene_Precios)
        columnas << QStringLiteral("PVPMon1") << QStringLiteral("PVPMon2") << QStringLiteral("PVPTickets1")
                 << QStringLiteral("PVPTickets2");
    const std::pair<const char*, double> existencias[] = {
        {"Existencias", o.Existencias}, {"E_Minimas", o.Minimas}, {"E_Maximas", o.Maximas}};
    for (const auto& [columna, valor] : existencias)
        if (valor > kMinimo)
            columnas << QString::fromLatin1(columna);
    QStringList asignaciones;
    for (const QString& c : columnas)
        asignaciones << c + QStringLiteral(" = ?");
    QStringList marcas(columnas.size() + 4, QStringLiteral("?"));
    auto busca = db.prepare(QStringLiteral("SELECT rowid, ImpVenta FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1"));
    auto actualiza = db.prepare(QStringLiteral("UPDATE Arts SET %1 WHERE rowid = ?").arg(asignaciones.join(QStringLiteral(", "))));
    auto anade = db.prepare(QStringLiteral("INSERT INTO Arts (%1, CInt, CBarras, ImpVenta, ImpCompra) VALUES (%2)")
                                .arg(columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))));
    if (!busca || !actualiza || !anade)
        return fallo(QStringLiteral("la tabla de artículos no admite la importación"));

    for (int fila = 1; fila <= filas; ++fila) {
        const QString codigo = hoja.text(fila, 1);
        const double coste = Basico::Numero_Tecleado(hoja.text(fila, 3));
        if (!busca->bind({codigo}))
            return fallo(QStringLiteral("no se pudo buscar el artículo %1").arg(codigo));
        const bool existe = busca->next();
        const qint64 rowid = existe ? busca->integer(0) : 0;
        const QString entrada = existe ? busca->text(1) : entradaSerie;
        busca->reset();
        if (busca->lastErrorKind() != platform::DbError::None)
            return fallo(QStringLiteral("no se pudo buscar el artículo %1").arg(codigo));

        const double conIva = Monedas::Redondea_Decimales(coste * (tasas * 0.01 + 1), 2);
        QVariantList valores{hoja.text(fila, 2), coste, coste, conIva, conIva, -1,
                             nombre(o.Marca), nombre(o.Familia), nombre(o.Proveedor)};
        if (o.Mantiene_Precios) {
            const double venta = Arts::Redondea_Precio(coste * (1 + o.Margen * 0.01), decimales);
            // The till sells at the ticket price: it follows the sale price at the article's taxes.
            const double ticket = Arts::Redondea_Precio(venta * (tasaEntrada(entrada).value_or(tasas) * 0.01 + 1), decimales);
            valores << venta << venta << ticket << ticket;
        }
        for (const auto& [columna, valor] : existencias)
            if (valor > kMinimo)
                valores << valor;
        bool ok;
        if (existe) {
            ok = actualiza->exec(valores << rowid);
        } else {
            ++siguiente;
            ok = anade->exec(valores << siguiente << codigo << entradaSerie << entradaSerie);
        }
        if (!ok)
            return fallo(QStringLiteral("no se pudo guardar el artículo de la fila %1").arg(fila));
        if (progreso)
            progreso(fila, filas);
    }
    if (!t.commit())
        return fallo(QStringLiteral("no se pudo terminar la escritura en la base de datos"));
    r.Ok = true;
    r.Filas = filas;
    r.Error.clear();
    return r;
}

Resultado Incorpora_Articulos(const QString& ruta, const Opciones& opciones, const std::function<void(int, int)>& progreso)
{
    Resultado r;
    QString error;
    const std::optional<platform::SheetCells> hoja = platform::readFirstSheet(ruta, &error);
    if (!hoja) {
        r.Error = error + QStringLiteral(" No se ha importado ningún artículo.");
        return r;
    }
    auto db = Basico::abreVentas();
    if (!db) {
        r.Error = QStringLiteral("No se ha importado ningún artículo: no se pudo abrir la base de datos de artículos.");
        return r;
    }
    return Incorpora_Articulos(*db, *hoja, opciones, progreso);
}

} // namespace ImpVen
