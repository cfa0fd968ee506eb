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

#include <QElapsedTimer>
#include <QAnyStringView>
#include <QHash>
#include <algorithm>
#include <deque>
#include <optional>
#include <cmath>
#include <new>
#include <unordered_map>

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

constexpr int kRechazosListados = 1000;
constexpr int kRechazosEnMensaje = 20;

QString impVenNumero(double n)
{
    QString t = QString::number(n, 'g', 15);
    t.replace(u'.', u',');
    return t.replace(u'e', u'E');
}

// Whether the cell holds a formula without the value it gave: no value, not an empty cell.
bool sinValor(const platform::SheetRowCells& fila, int columna)
{
    return std::find(fila.formulas.begin(), fila.formulas.end(), columna) != fila.formulas.end();
}

const QString kSinValor = QStringLiteral("tiene una fórmula sin su valor: el libro se guardó sin calcularla (ábralo en "
                                         "su programa de hojas de cálculo y guárdelo de nuevo)");

// One article row read from the sheet, with what its cells refuse.
struct FilaArticulo {
    int fila = 0;
    QString codigo;
    QString concepto;
    double coste = 0;
    double venta = 0;    // with a margin: the sale price
    double ticket = 0;   // and the ticket price at the series' taxes
    QStringList rechazos;
};

FilaArticulo leeFilaArticulo(const platform::SheetRowCells& fila, const Opciones& o, std::optional<int> decimales,
                             double tasas)
{
    FilaArticulo a;
    a.fila = fila.row;
    auto rechaza = [&](int columna, const QString& motivo) {
        a.rechazos << QStringLiteral("La celda %1%2 del libro %3").arg(QChar(u'A' + columna - 1)).arg(fila.row).arg(motivo);
    };
    auto texto = [&](int columna, int largo, QString& destino) {
        destino = fila.text(columna);
        if (sinValor(fila, columna))
            rechaza(columna, kSinValor);
        else if (fila.isError(columna))
            rechaza(columna, QStringLiteral("no tiene un valor sino un error (%1)").arg(destino));
        else if (destino.size() > largo)
            rechaza(columna, QStringLiteral("tiene un texto de %1 caracteres y caben %2").arg(destino.size()).arg(largo));
    };
    texto(1, Largo_Codigo, a.codigo);
    texto(2, Largo_Descripcion, a.concepto);

    const QVariant coste = fila.cell(3);
    const platform::SheetCell* celdaCoste = fila.find(3);
    std::optional<double> valor;
    if (sinValor(fila, 3))
        rechaza(3, kSinValor);
    else if (fila.isError(3))
        rechaza(3, QStringLiteral("no tiene un valor sino un error (%1)").arg(fila.text(3)));
    else if (fila.isBoolean(3))
        rechaza(3, QStringLiteral("no tiene un número sino un valor lógico (%1)")
                       .arg(coste.toDouble() != 0 ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO")));
    else if (celdaCoste && celdaCoste->date)
        rechaza(3, QStringLiteral("no tiene un número sino una %1 (%2)")
                       .arg(fila.text(3).contains(u'/') ? QStringLiteral("fecha") : QStringLiteral("hora"), fila.text(3)));
    else if (coste.isNull() || (coste.typeId() != QMetaType::Double && fila.text(3).trimmed().isEmpty()))
        rechaza(3, QStringLiteral("está vacía y ha de tener el coste"));
    else if (coste.typeId() == QMetaType::Double && std::isfinite(coste.toDouble()))
        valor = coste.toDouble();
    else if (coste.typeId() == QMetaType::Double)   // held in memory: a workbook's reads as text
        rechaza(3, QStringLiteral("no tiene un número sino «%1»").arg(fila.text(3)));
    else if (!(valor = Basico::Lee_Numero_Tecleado(coste.toString())))
        rechaza(3, QStringLiteral("no tiene un número sino el texto «%1»").arg(coste.toString().left(40)));
    if (!valor)
        return a;
    if (*valor < 0) {
        rechaza(3, QStringLiteral("tiene un coste negativo (%1)").arg(impVenNumero(*valor)));
    } else if (!Basico::Importe_Valido(*valor, true)) {
        rechaza(3, QStringLiteral("tiene un coste de más de 999.999,99 (%1)").arg(impVenNumero(*valor)));
    } else if (o.Mantiene_Precios) {
        a.venta = Arts::Redondea_Precio(*valor * (1 + o.Margen * 0.01), decimales);
        a.ticket = Arts::Redondea_Precio(a.venta * (tasas * 0.01 + 1), decimales);
        if (!Basico::Importe_Valido(a.venta, true) || !Basico::Importe_Valido(a.ticket, true))
            rechaza(3, QStringLiteral("da un precio de venta de %1, fuera de 0 a 999.999,99")
                           .arg(impVenNumero(Basico::Importe_Valido(a.venta, true) ? a.ticket : a.venta)));
    }
    a.coste = *valor;
    return a;
}

// What a run stopped part-way keeps: the first rows, written in whole commits.
QString guardadas(int filas)
{
    return filas == 1 ? QStringLiteral("Queda importado el artículo de la fila 1; los siguientes no se han importado.")
                      : QStringLiteral("Quedan importados los artículos de las filas 1 a %1; los siguientes no se han "
                                       "importado.")
                            .arg(filas);
}

// The message of a sheet whose cells refuse: the first of them, and how many more.
QString mensajeRechazos(const Resultado& r)
{
    if (r.Celdas_Rechazadas == 1)
        return r.Rechazos.first()
            + QStringLiteral(". Corríjala en el libro y vuelva a importar: no se ha importado ningún artículo.");
    QString m = QStringLiteral("Hay %1 celdas del libro que no se pueden importar. Corríjalas en el libro y vuelva a "
                               "importar: no se ha importado ningún artículo.")
                    .arg(r.Celdas_Rechazadas);
    for (const QString& linea : r.Rechazos.mid(0, kRechazosEnMensaje))
        m += u'\n' + linea + u'.';
    if (r.Celdas_Rechazadas > kRechazosEnMensaje)
        m += QStringLiteral("\n(y %1 más)").arg(r.Celdas_Rechazadas - kRechazosEnMensaje);
    return m;
}

// The article rows of a sheet one at a time: from row 1, each row after the other, up to the
// first whose code is blank.
class FilasArticulos {
public:
    explicit FilasArticulos(platform::SheetRows& hoja) : m_hoja(hoja) {}
    // The next one; false after the last, or when the sheet could not be read (its error()).
    bool siguiente(platform::SheetRowCells& fila)
    {
        if (m_fin || !m_hoja.next(fila) || fila.row != m_esperada
            || (fila.text(1).trimmed().isEmpty() && !sinValor(fila, 1))) {
            m_fin = true;
            return false;
        }
        ++m_esperada;
        return true;
    }
    bool terminadas() const { return m_fin; }

private:
    platform::SheetRows& m_hoja;
    int m_esperada = 1;
    bool m_fin = false;
};


// Whether the stored field already holds what binding `valor` would store: both null, the same
// text byte for byte, or the same number.
bool yaGuardado(const platform::Query& q, int columna, const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return q.isNull(columna);
    if (valor.typeId() == QMetaType::QString)
        return q.isText(columna) && QAnyStringView::equal(QUtf8StringView(q.utf8(columna)), valor.toString());
    return q.isNumber(columna) && q.number(columna) == valor.toDouble();
}

} // namespace

Resultado Incorpora_Articulos(platform::Database& db, platform::SheetRows& hoja, const Opciones& o,
                              const Avance& progreso)
{
    Resultado r;
    if (!Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::GestionArticulos)) {
        r.Error = QStringLiteral("No tiene permiso para realizar esta operación.");
        return r;
    }
    const std::optional<int> decimales = Arts::Decimales_Precio();
    const double tasas = Basico::Tasas_Impuestos[1] + Basico::Tasas_Impuestos[2];
    const QString entradaSerie = Arts::Texto_Entrada(Basico::Tasas_Impuestos[1], Basico::Tasas_Impuestos[2]);
    auto noLeido = [&]() {
        r.Error = hoja.error()
            + (r.Filas > 0 ? QStringLiteral(" ") + guardadas(r.Filas) : QStringLiteral(" No se ha importado ningún artículo."));
        return r;
    };

    auto fallo = [&](const QString& donde) {
        const QString causa = db.lastError().trimmed();
        const QString motivo = causa.isEmpty() ? donde : QStringLiteral("%1 (%2)").arg(donde, causa);
        r.Error = r.Filas > 0 ? QStringLiteral("No se han importado todos los artículos: %1. %2").arg(motivo, guardadas(r.Filas))
                              : QStringLiteral("No se ha importado ningún artículo: %1.").arg(motivo);
        return r;
    };

    int filas = 0;
    int totalDado = 0;   // the total the progress was last given
    Fase fase = Fase::Comprobando;
    auto avanza = [&](int total) {
        if (progreso) {
            totalDado = total;
            progreso(filas, total, fase);
        }
    };

    // First every row is checked, nothing written: a cell that cannot be stored imports
    // nothing (the rest are only checked, to list them).
    platform::SheetRowCells fila;
    for (FilasArticulos comprobacion(hoja); comprobacion.siguiente(fila);) {
        const FilaArticulo a = leeFilaArticulo(fila, o, decimales, tasas);
        ++filas;
        r.Celdas_Rechazadas += int(a.rechazos.size());
        for (const QString& linea : a.rechazos)
            if (r.Rechazos.size() < kRechazosListados)
                r.Rechazos << linea;
        avanza(std::max(filas, hoja.rowsHint()));
    }
    if (!hoja.error().isEmpty())
        return noLeido();
    // The rows after the last one read (blank or past a blank code) were only counted in the
    // total the sheet declares: the progress ends at the rows there were.
    if (filas > 0 && totalDado != filas)
        avanza(filas);
    if (r.Celdas_Rechazadas > 0) {
        r.Error = mensajeRechazos(r);
        return r;
    }
    if (filas == 0) {
        r.Ok = true;
        return r;
    }
    const int comprobadas = filas;
    if (!hoja.restart())
        return noLeido();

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
    QStringList marcas(columnas.size() + 4, QStringLiteral("?"));
    // A stored article is read with its columns: only those the sheet changes are written.
    constexpr int kLeidasAntes = 2;   // rowid, ImpVenta
    auto busca = db.prepare(QStringLiteral("SELECT rowid, ImpVenta, %1 FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1")
                                .arg(columnas.join(QStringLiteral(", "))));
    auto anade = db.prepare(QStringLiteral("INSERT INTO Arts (%1, CInt, CBarras, ImpVenta, ImpCompra) VALUES (%2)")
                                .arg(columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))));
    if (!busca || !anade)
        return fallo(QStringLiteral("la tabla de artículos no admite la importación"));
    // The update of each set of changed columns met (bit i: columnas[i]), prepared once.
    std::unordered_map<quint32, std::unique_ptr<platform::Query>> actualizaciones;
    auto actualizacion = [&](quint32 cambiadas) -> platform::Query* {
        auto& q = actualizaciones[cambiadas];
        if (!q) {
            QStringList asignaciones;
            for (int c = 0; c < columnas.size(); ++c)
                if (cambiadas & (1u << c))
                    asignaciones << columnas[c] + QStringLiteral(" = ?");
            q = db.prepare(QStringLiteral("UPDATE Arts SET %1 WHERE rowid = ?").arg(asignaciones.join(QStringLiteral(", "))));
        }
        return q.get();
    };

    // Then the rows are written in short commits (Database::bulkCommitDue: at once when a till
    // waits); after each the tills that waited take the file first (Database::letWaitersIn).
    // A commit's first rows are read and checked before it takes the file, so that a till that
    // waited meanwhile waits for its writes alone.
    fase = Fase::Escribiendo;
    filas = 0;
    const platform::BulkWriteCache cache(db);
    std::optional<platform::Transaction> tanda;
    QElapsedTimer relojTanda;
    qint64 siguiente = 0;
    const QVariant marca = nombre(o.Marca), familia = nombre(o.Familia), proveedor = nombre(o.Proveedor);
    // The taxes of each sale tax entry met, read once (rows of stored and new articles take turns).
    QHash<QString, double> tasasLeidas{{entradaSerie, tasaEntrada(entradaSerie).value_or(tasas)}};
    QVariantList valores, cambios;
    auto falla = [&](const QString& donde) {
        tanda.reset();
        return fallo(donde);
    };
    // One row into the open commit: false when it could not be written (r.Error tells).
    auto escribe = [&](const FilaArticulo& a) {
        if (!busca->bindValue(0, a.codigo)) {
            falla(QStringLiteral("no se pudo buscar el artículo %1").arg(a.codigo));
            return false;
        }
        const bool existe = busca->next();
        const qint64 rowid = existe ? busca->integer(0) : 0;
        const QString entrada = existe ? busca->text(1) : entradaSerie;
        if (busca->lastErrorKind() != platform::DbError::None) {
            busca->reset();
            falla(QStringLiteral("no se pudo buscar el artículo %1").arg(a.codigo));
            return false;
        }

        const double conIva = Monedas::Redondea_Decimales(a.coste * (tasas * 0.01 + 1), 2);
        valores.clear();
        valores << a.concepto << a.coste << a.coste << conIva << conIva << -1 << marca << familia << proveedor;
        if (o.Mantiene_Precios) {
            const double venta = a.venta;
            // The till sells at the ticket price: it follows the sale price at the article's taxes.
            auto leida = tasasLeidas.constFind(entrada);
            if (leida == tasasLeidas.cend()) {
                if (tasasLeidas.size() > 64)
                    tasasLeidas.clear();
                leida = tasasLeidas.insert(entrada, tasaEntrada(entrada).value_or(tasas));
            }
            const double tasaLeida = *leida;
            const double ticket = tasaLeida == tasas ? a.ticket
                                                     : Arts::Redondea_Precio(venta * (tasaLeida * 0.01 + 1), decimales);
            if (!Basico::Importe_Valido(ticket, true)) {
                busca->reset();
                falla(QStringLiteral("el artículo %1 daría un precio de venta de %2").arg(a.codigo, impVenNumero(ticket)));
                return false;
            }
            valores << venta << venta << ticket << ticket;
        }
        for (const auto& [columna, valor] : existencias)
            if (valor > kMinimo)
                valores << valor;
        bool ok = true;
        if (existe) {
            quint32 cambiadas = 0;
            cambios.clear();
            for (int c = 0; c < valores.size(); ++c)
                if (!yaGuardado(*busca, kLeidasAntes + c, valores[c])) {
                    cambiadas |= 1u << c;
                    cambios << valores[c];
                }
            busca->reset();
            if (cambiadas) {
                platform::Query* q = actualizacion(cambiadas);
                ok = q && q->exec(cambios << rowid);
            }
        } else {
            busca->reset();
            ++siguiente;
            ok = anade->exec(valores << siguiente << a.codigo << entradaSerie << entradaSerie);
        }
        if (!ok)
            falla(QStringLiteral("no se pudo guardar el artículo de la fila %1").arg(a.fila));
        return ok;
    };

    FilasArticulos lectura(hoja);
    std::deque<FilaArticulo> listas;
    // Whether the open commit ends now: a till waits, or its time is up (never before its first rows).
    auto vence = [&] {
        return filas - r.Filas >= platform::Database::kBulkCommitRows
               && platform::Database::bulkCommitDue(relojTanda.elapsed());
    };
    auto cierraTanda = [&] {
        if (!tanda->commit())
            return false;
        tanda.reset();
        r.Filas = filas;
        return true;
    };
    for (;;) {
        // The next rows are read and checked: with the file free, or inside the open commit while
        // no till waits for it.
        bool vencida = false;
        while (int(listas.size()) < kFilasAdelantadas && !(tanda && (vencida = vence())) && lectura.siguiente(fila)) {
            listas.push_back(leeFilaArticulo(fila, o, decimales, tasas));
            if (!listas.back().rechazos.isEmpty())   // checked before: the workbook changed since
                return falla(QStringLiteral("el libro ha cambiado mientras se importaba (%1)")
                                 .arg(listas.back().rechazos.first()));
        }
        if (!hoja.error().isEmpty()) {
            tanda.reset();
            return noLeido();
        }
        if (vencida) {   // the tills take the file; then the next rows are read with it free
            if (!cierraTanda())
                return falla(QStringLiteral("no se pudo terminar la escritura en la base de datos"));
            continue;
        }
        if (listas.empty())
            break;
        if (!tanda) {
            if (relojTanda.isValid())
                platform::Database::letWaitersIn();
            tanda.emplace(db);
            relojTanda.start();   // the time the file is held, not the wait for it
            if (!tanda->ok())
                return falla(QStringLiteral("no se pudo empezar la escritura en la base de datos"));
            // The next internal number is taken inside each write, so two tills never share one.
            siguiente = db.scalar(QStringLiteral("SELECT COALESCE(MAX(cint), 0) FROM Arts")).toLongLong();
            if (db.lastErrorKind() != platform::DbError::None)
                return falla(QStringLiteral("no se pudo leer la tabla de artículos"));
        }
        while (!listas.empty()) {
            if (!escribe(listas.front()))
                return r;
            listas.pop_front();
            ++filas;
            // A commit ends before its last row is told. One whose rows read ahead ran out reads
            // the next ones inside it once it has its first rows, else ends there.
            const bool cierra = vence()
                                || (listas.empty() && !lectura.terminadas()
                                    && filas - r.Filas < platform::Database::kBulkCommitRows);
            if (cierra && !cierraTanda())
                return falla(QStringLiteral("no se pudo terminar la escritura en la base de datos"));
            avanza(std::max(filas, comprobadas));
            if (cierra)
                break;
        }
    }
    if (filas != comprobadas)
        return falla(QStringLiteral("el libro ha cambiado mientras se importaba"));
    if (tanda && !tanda->commit())
        return falla(QStringLiteral("no se pudo terminar la escritura en la base de datos"));
    r.Ok = true;
    r.Filas = filas;
    r.Error.clear();
    return r;
}

Resultado Incorpora_Articulos(platform::Database& db, const platform::SheetCells& hoja, const Opciones& opciones,
                              const Avance& progreso)
{
    const auto filas = hoja.rows();
    return Incorpora_Articulos(db, *filas, opciones, progreso);
}

Resultado Incorpora_Articulos(const QString& ruta, const Opciones& opciones, const Avance& progreso)
{
    Resultado r;
    try {
        platform::SheetReader hoja(ruta, 3);
        if (!hoja.ok()) {
            r.Error = hoja.error() + QStringLiteral(" No se ha importado ningún artículo.");
            return r;
        }
        auto db = Basico::abreVentas();
        if (!db) {
            r.Error = QStringLiteral("No se ha importado ningún artículo: no se pudo abrir la base de datos de artículos.");
            return r;
        }
        return Incorpora_Articulos(*db, hoja, opciones, progreso);
    } catch (const std::bad_alloc&) {   // the write is undone with its transaction
        r.Error = QStringLiteral("No hay memoria suficiente para importar el libro: no se ha importado ningún artículo.");
        return r;
    }
}

} // namespace ImpVen
