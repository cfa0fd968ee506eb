/*
 * Prepares what a label print job needs, short of drawing. Lee_Disposicion turns a layout's files
 * into a Disposicion, and LeeEtiqueta finds its base name by position in the list. Rows from a
 * search or purchase grid become Fila records, which Aparta_Sin_Code39 filters against that layout
 * before printing. Recorrido gives the labels their page and cell, from a start that
 * Comprueba_Inicio has accepted. Lector_Articulos looks up prices with a statement kept per
 * catalogue, and the Texto_ functions turn its Articulo into printed text, empty where data is
 * lacking.
 */
#include "labels/Etiquetas.h"

#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "labels/Codigos_Barras.h"
#include "labels/ConfEts.h"
#include "masters/Arts_Code39.h"
#include "masters/Empresa.h"
#include "masters/Arts_Consultas.h"
#include "masters/Arts_Entrega.h"
#include "platform/database.h"
#include "platform/query.h"

namespace Etiquetas {

namespace {

// No file means no logo. A file that exists but is short still gives a Logotipo, with its missing
// measures at 0.
std::optional<Logotipo> leeLogotipo(const QString& fichero)
{
    if (!ConfEts::Existe(fichero))
        return std::nullopt;
    const QStringList l = ConfEts::Lineas(fichero);
    auto valor = [&l](int i) { return i < l.size() ? ConfEts::Valor_Linea(l.at(i)) : 0.0; };
    Logotipo logo;
    logo.Fichero = l.value(0).trimmed();
    logo.Inicio_X = valor(1);
    logo.Ancho = valor(2);
    logo.Inicio_Y = valor(3);
    logo.Alto = valor(4);
    return logo;
}

QString simboloEtiquetas()
{
    return Basico::Moneda_Activa == QStringLiteral("1") ? Basico::Simbolo_Moneda1 : Basico::Simbolo_Moneda2;
}

double redondeaEtiquetas(double importe)
{
    return Monedas::Redondea_Decimales(importe, 2);
}

} // namespace

// Also makes `base` the layout that the ConfEts getters read from then on, so reading another
// layout changes their answers.
Disposicion Lee_Disposicion(const QString& base)
{
    ConfEts::Inicializa_Ficheros(base);
    const ConfEts::Ficheros& f = ConfEts::Actuales();
    const QStringList l = ConfEts::Lineas(f.Fichero);
    // Lines are counted from 1 here, and a line past the end of the file reads as 0.
    auto v = [&l](int linea) { return linea <= l.size() ? ConfEts::Valor_Linea(l.at(linea - 1)) : 0.0; };
    auto marca = [&v](int linea) { return ConfEts::Entero(v(linea)) == 1; };
    Disposicion d;
    d.filas = ConfEts::Entero(v(1));
    d.columnas = ConfEts::Entero(v(2));
    d.sup_margen = v(3);
    d.lat_margen = v(4);
    d.ancho_etiqueta = ConfEts::Entero(v(5));
    d.alto_etiqueta = ConfEts::Entero(v(6));
    d.Check1 = marca(7);
    d.h_cbarras = v(8);
    d.v_cbarras = v(9);
    d.ancho_cbarras = v(10);
    d.alto_cbarras = v(11);
    d.Check2 = marca(12);
    d.h_PVP = v(13);
    d.v_PVP = v(14);
    d.Check3 = marca(15);
    d.h_concepto = v(16);
    d.v_concepto = v(17);
    // A file of 17 lines or fewer describes one face; the second face's fields then keep the
    // defaults of Disposicion.
    if (l.size() > 17) {
        d.Check8 = marca(18);
        d.h_cbarras2 = v(19);
        d.v_cbarras2 = v(20);
        d.ancho_cbarras2 = v(21);
        d.alto_cbarras2 = v(22);
        d.Check12 = marca(23);
        d.h_PVP2 = v(24);
        d.v_PVP2 = v(25);
        d.Check10 = marca(26);
        d.h_concepto2 = v(27);
        d.v_concepto2 = v(28);
    }
    d.Logo = leeLogotipo(f.FicheroLogo);
    d.Logo2 = leeLogotipo(f.FicheroLogo2);
    d.Valores = ConfEts::Lee_Valores(f);
    // The placeholder stands for the shop's name, read once for the job.
    for (ConfEts::Texto_Libre& t : d.Valores.Texto)
        if (t.Texto == ConfEts::Texto_Empresa)
            t.Texto = Empresa::Lee().Nombre;
    return d;
}

// `iPos` counts from 0 among the valid entries. Pairs held in No_Validas take no position, so it
// can differ from the pair's place in the file.
std::optional<Disposicion> LeeEtiqueta(int iPos)
{
    const ConfEts::Lista lista = ConfEts::Lee_Lista();
    if (iPos < 0 || iPos >= int(lista.Entradas.size()))
        return std::nullopt;
    return Lee_Disposicion(lista.Entradas.at(size_t(iPos)).Base);
}

// Halves go to the even number and negatives become 0: "2,5" gives 2, "3,5" gives 4 and "-3" gives
// 0.
int Cantidad(const QString& texto)
{
    return std::max(0, ConfEts::Entero(ConfEts::Valor_Linea(texto)));
}

// Grid row 0 is skipped. Without a database the code shown in column 2 is used as it stands, and a
// `ColUds` of -1 means one label per row.
std::vector<Fila> Filas_Busqueda(platform::Database* ventas, int filas, int ColUds,
                                 const std::function<QString(int, int)>& texto, Arts::Catalogo catalogo)
{
    std::vector<Fila> r;
    for (int i = 1; i < filas; ++i) {
        Arts::Articulo_Elegido a;
        bool numero = false;
        const qint32 cint = texto(i, 1).toInt(&numero);
        // Text that is not a whole 32-bit number becomes -1.
        a.cint = numero ? cint : -1;
        a.codigo = texto(i, 2);
        r.push_back({ventas ? Arts::Codigo_Elegido(*ventas, a, catalogo) : a.codigo, texto(i, 3), QStringLiteral("1"),
                     ColUds == -1 ? QStringLiteral("1") : texto(i, ColUds), catalogo});
    }
    return r;
}

// Starts at grid row 0 and leaves out the last one. A code that no article has is tried as a
// reference; if that finds nothing, the code stays as typed.
std::vector<Fila> Filas_Compras(platform::Database& ventas, int filas,
                                const std::function<QString(int, int)>& texto)
{
    std::vector<Fila> r;
    for (int i = 0; i <= filas - 2; ++i) {
        QString codigo = texto(i, 1);
        if (!Arts::Existe_Codigo(ventas, codigo)) {
            const QString segun = Arts::Devuelve_Codigo_Segun_Referencia(ventas, codigo);
            if (!segun.trimmed().isEmpty())
                codigo = segun;
        }
        r.push_back({codigo, texto(i, 2), QStringLiteral("1"), texto(i, 3)});
    }
    return r;
}

QString Aparta_Sin_Code39(std::vector<Fila>& filas, const Disposicion& d)
{
    // With no barcode to print, no code can be unfit. The second face counts only on a double
    // label.
    if (!d.Check1 && !(d.Valores.Doble && d.Check8))
        return {};
    QStringList nombrados;
    std::vector<Fila> quedan;
    quedan.reserve(filas.size());
    for (Fila& f : filas) {
        // A code that will print as EAN is exempt from the Code 39 check, which applies when the
        // layout turns EAN off or the code fails Comprueba_EAN.
        const QString fuera = (d.Valores.Ean && Comprueba_EAN(f.Codigo)) ? QString() : Arts::Fuera_De_Code39(f.Codigo);
        if (fuera.isEmpty()) {
            quedan.push_back(std::move(f));
            continue;
        }
        QStringList signos;
        for (const QChar c : fuera)
            signos << QStringLiteral("\"%1\"").arg(c);
        nombrados << QStringLiteral("%1 (código %2: %3)").arg(f.Concepto.trimmed(), f.Codigo, signos.join(QStringLiteral(", ")));
    }
    // The kept rows were moved out of `filas`, so they must be put back before any return, even
    // when no row was set aside.
    filas = std::move(quedan);
    if (nombrados.isEmpty())
        return {};
    // An article present on several rows is named once.
    nombrados.removeDuplicates();
    return QStringLiteral("No se imprimen las etiquetas de estos artículos: el código de barras Code 39 no admite "
                          "algún carácter de su código, y sus barras se leerían como otro código.\n\n")
        + nombrados.join(u'\n');
}

// Fills across, then down, then on to the next page; cells count from 0 and pages from 1. On a 2
// by 2 sheet starting at row 2, column 2, three labels take page 1 (column 1, row 1), then page 2
// (0, 0) and (1, 0). The wrap tests use equality, so the start must lie inside the grid.
std::vector<Celda> Recorrido(int total, int FilaIni, int ColumnaIni, int filas, int columnas)
{
    std::vector<Celda> r;
    if (filas < 1 || columnas < 1)
        return r;
    int pagina = 1, c = ColumnaIni - 1, f = FilaIni - 1;
    for (int i = 0; i < total; ++i) {
        r.push_back({pagina, c, f});
        if (++c == columnas) {
            c = 0;
            if (++f == filas) {
                f = 0;
                ++pagina;
            }
        }
    }
    return r;
}

// Returns the message for the user, or nullopt when the start is valid. The grid is checked first,
// so that the ranges quoted below are not empty.
std::optional<QString> Comprueba_Inicio(int FilaIni, int ColumnaIni, int filas, int columnas)
{
    if (filas < 1 || columnas < 1)
        return QStringLiteral("La configuración de etiquetas no tiene filas ni columnas.");
    if (FilaIni < 1 || FilaIni > filas)
        return QStringLiteral("La fila de inicio ha de estar entre 1 y %1.").arg(filas);
    if (ColumnaIni < 1 || ColumnaIni > columnas)
        return QStringLiteral("La columna de inicio ha de estar entre 1 y %1.").arg(columnas);
    return std::nullopt;
}

Lector_Articulos::Lector_Articulos(platform::Database* ventas)
    : m_ventas(ventas)
{
}

// Defined here because destroying the statements in `m_consulta` needs platform::Query to be a
// complete type.
Lector_Articulos::~Lector_Articulos() = default;

Articulo Lector_Articulos::Lee(const QString& codigo, Arts::Catalogo catalogo)
{
    Articulo a;
    if (!m_ventas)
        return a;
    const bool ext = catalogo == Arts::Catalogo::ArtsExt;
    std::unique_ptr<platform::Query>& q = m_consulta[ext ? 1 : 0];
    // Prepared on first use and then reused. The currency's columns are fixed at that moment, so a
    // reader kept across a currency change goes on reading the old ones. After a failed prepare
    // the next call tries again.
    if (!q) {
        // The second catalogue keeps no unit of measure.
        const QString n = Arts::Moneda();
        // The NULLs hold the places of the two measure columns, so Referencia is column 4 for both
        // catalogues.
        q = m_ventas->prepare(QStringLiteral("SELECT PVPTickets%1, PVPMon%1, %2, Referencia FROM %3 WHERE CBarras = ?")
                                  .arg(n, ext ? QStringLiteral("NULL, NULL") : QStringLiteral("UMedida, Medida"),
                                       Arts::Tabla(catalogo)));
        if (!q)
            return a;
    }
    if (!q->bind({codigo}) || !q->next())
        return a;
    a.encontrado = true;
    if (!q->isNull(0))
        a.PVP = q->number(0);
    a.Hay_Base = !q->isNull(1);
    a.UMedida = q->text(2);
    a.Medida = q->text(3);
    a.Referencia = q->text(4);
    q->reset();
    return a;
}

// Prepares a statement for each call; for many rows, keep one Lector_Articulos.
Articulo Lee_Articulo(platform::Database& ventas, const QString& codigo, Arts::Catalogo catalogo)
{
    return Lector_Articulos(&ventas).Lee(codigo, catalogo);
}

QString Texto_Precio(const Articulo& a)
{
    // `PVP` is tested for presence, not value, so a price of 0 is still printed.
    if (!a.encontrado || !a.Hay_Base || !a.PVP)
        return {};
    return Basico::Importe_SQL(redondeaEtiquetas(*a.PVP)) + u' ' + simboloEtiquetas();
}

// Divides the rounded price by the measure and rounds again: 1.50 with a Medida of "0,75" gives
// 2.00. A measure of 0 gives no text, which avoids the division.
QString Texto_Precio_Unidad(const Articulo& a)
{
    if (!a.encontrado || a.UMedida.isEmpty() || a.Medida.isEmpty())
        return {};
    const double m = ConfEts::Valor_Linea(a.Medida);
    if (m == 0)
        return {};
    const double p = redondeaEtiquetas(a.PVP.value_or(0));
    return QStringLiteral("PVP/") + a.UMedida + QStringLiteral(": ") + Basico::Importe_SQL(redondeaEtiquetas(p / m)) +
           simboloEtiquetas();
}

// Cuts characters from the end until the measured width is strictly below `limite`. At 10 per
// character and a limit of 35, "Mesas" becomes "Mes"; if not even one character fits, the result
// is empty.
QString Concepto_Ajustado(QString concepto, double limite, const std::function<double(const QString&)>& ancho)
{
    while (!concepto.isEmpty() && ancho(concepto) >= limite)
        concepto.chop(1);
    return concepto;
}

} // namespace Etiquetas
