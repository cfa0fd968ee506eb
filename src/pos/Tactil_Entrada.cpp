/*
 * Turns a touched article button into a ticket line and builds the details text of an article. The
 * work goes through t.Fila_Entrada, whose cells are code, concept, units, price, discount and
 * amount; Graba_Fila_Linea and Nueva_Linea_Entrada are then called in that order for each line.
 * Components follow the article as lines of their own. If the article file does not open, a button
 * still gives its line from the ticket's button arrays, without details, sale discount, price
 * level or components.
 */
#include "pos/Tactil.h"

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Consultas.h"
#include "masters/Arts_Unidad.h"
#include "masters/CArts.h"
#include "masters/Rebajas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "pos/ConfTicket.h"
#include "dialogs/preguntas_recordadas.h"

namespace Tactil {

namespace {

const QString kTactilPerfilRestringido = QStringLiteral("10100000000");

QString tactilFormatoArticulo(double x)
{
    return Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, x);
}

double tactilNumeroCelda(const QString& celda)
{
    return platform::textValue(celda.trimmed());
}

// The amount cell from the units, price and discount cells.
void tactilCalculaImporte(Fila& f)
{
    // The discount is a percentage: 3 units at 2.50 with 10 give 6.75.
    f[5] = tactilFormatoArticulo(tactilNumeroCelda(f[2]) * tactilNumeroCelda(f[3]) * (1 - tactilNumeroCelda(f[4]) * 0.01));
}

void tactilDetalles(platform::Database* db, Ticket& t, const QString& codigo)
{
    // Cleared first, so that an article not found leaves no text of the previous one.
    t.Detalles.clear();
    if (!db)
        return;
    auto rs = db->openRecordset(QStringLiteral("SELECT CBarras, Concepto, CAlmacen, Existencias, E_Minimas, Marca FROM Arts "
                                               "WHERE CBarras = ? LIMIT 1"),
                                {codigo});
    if (!rs || rs->eof())
        return;
    QString s = rs->text(QStringLiteral("CBarras"));
    if (!rs->isNull(QStringLiteral("Concepto")))
        s += u' ' + rs->text(QStringLiteral("Concepto"));
    bool rojo = false;
    if (rs->number(QStringLiteral("CAlmacen")) != 0) {
        const bool sinStock = rs->isNull(QStringLiteral("Existencias"));
        const double existencias = rs->number(QStringLiteral("Existencias"));
        // The restricted profile does not get the stock figure, but the red mark below still
        // applies to it.
        if (!sinStock && Basico::Perfil_Actual != kTactilPerfilRestringido)
            s += QStringLiteral(" - Existencias: ") + Basico::Numero_SQL(existencias);
        const bool bajoMinimo = !rs->isNull(QStringLiteral("E_Minimas")) && existencias < rs->number(QStringLiteral("E_Minimas"));
        // Red needs a known stock that is zero, negative or under the minimum: 3 with a minimum of
        // 5 is red, a null stock is not.
        rojo = !sinStock && (bajoMinimo || existencias <= 0);
    }
    if (!rs->isNull(QStringLiteral("Marca")))
        s += QStringLiteral(" - Marca: ") + rs->text(QStringLiteral("Marca"));
    t.Detalles = s;
    t.Detalles_Rojo = rojo;
}

void tactilComponentes(platform::Database* db, Ticket& t, const QString& codigo, double U)
{
    if (!db)
        return;
    const qint32 cint = Arts::Devuelve_Codigo_Interno(*db, codigo);
    if (cint == 0)
        return;
    // Component units are per unit of the article: a component with Uds 2 in a sale of 3 gives a
    // line of 6.
    for (const CArts::Componente& c : CArts::Carga_Compuestos(*db, cint))
        Introduce_Linea_Componente(t, c.CBarras, c.Concepto, double(c.Uds) * U);
}

// Marks an entry under way for as long as it lives.
class TactilEntradaEnCurso {
public:
    explicit TactilEntradaEnCurso(Ticket& t) : m_t(t) { m_t.Entrada_En_Curso = true; }
    ~TactilEntradaEnCurso() { m_t.Entrada_En_Curso = false; }
    // Not copyable, as the destructor of a copy would clear the flag while the entry is still
    // running.
    TactilEntradaEnCurso(const TactilEntradaEnCurso&) = delete;
    TactilEntradaEnCurso& operator=(const TactilEntradaEnCurso&) = delete;
private:
    Ticket& m_t;
};

} // namespace

// Replaces the price in the entry row and recalculates its amount, so the units cell must be
// filled before the call. The caller must also have checked that the table NivelesP exists. When
// no level price is found the row stays untouched.
void Aplica_Nivel_Precio(platform::Database& db, Ticket& t, const QString& codigo, int nivel, double d)
{
    const QVariant cint = db.scalar(QStringLiteral("SELECT cint FROM Arts WHERE CBarras = ? LIMIT 1"), {codigo});
    if (!cint.isValid())
        return;
    auto rs = db.openRecordset(QStringLiteral("SELECT PBaseImp FROM NivelesP WHERE CInt = ? AND Nivel = ? LIMIT 1"),
                               {cint, nivel});
    // A level row without its VAT-included price (an import whose price column was not matched)
    // leaves the article's own price: never a line at 0.00 by a missing value.
    if (!rs || rs->eof() || rs->isNull(QStringLiteral("PBaseImp")) || rs->text(QStringLiteral("PBaseImp")).trimmed().isEmpty())
        return;
    Fila& f = t.Fila_Entrada;
    f[3] = tactilFormatoArticulo(rs->number(QStringLiteral("PBaseImp")));
    if (d != 0)
        f[4] = Basico::Numero_SQL(d);
    tactilCalculaImporte(f);
}

void Aplica_Nivel_Precio(Ticket& t, const QString& codigo, int nivel, double d)
{
    auto db = Arts::abreArticulos();
    if (db && db->tableExists(QStringLiteral("NivelesP")))
        Aplica_Nivel_Precio(*db, t, codigo, nivel, d);
}

void Muestra_Detalles_Articulo(Ticket& t, const QString& codigo)
{
    // With no file the details are simply emptied.
    auto db = Arts::abreArticulos(false);
    tactilDetalles(db.get(), t, codigo);
}

void Introduce_Linea_Componente(Ticket& t, const QString& codigo, const QString& concepto, double u)
{
    // Price, discount and amount stay empty, because the article's own line carries the amount.
    t.Fila_Entrada = Fila {codigo, QStringLiteral("     ") + concepto, Basico::Numero_SQL(u), QString(), QString(), QString()};
    t.Articulo_Entrada = false;
    Graba_Fila_Linea(t);
    Nueva_Linea_Entrada(t);
}

void Introduce_Componentes(Ticket& t, const QString& codigo, double U)
{
    auto db = Arts::abreArticulos(false);
    tactilComponentes(db.get(), t, codigo, U);
}

bool Introduce_Articulo_Boton(Ticket& t, int a, const Pregunta& pregunta)
{
    // Buttons count from 1 and index the arrays directly, so button 12 needs arrays of at least 13
    // elements. A touch during another entry is refused here too.
    if (t.Entrada_En_Curso || a < 1 || a > t.Num_Articulos_Botones || size_t(a) >= t.Codigos_Botones.size()
        || size_t(a) >= t.Conceptos_Botones.size() || size_t(a) >= t.Precios_Botones.size()
        || size_t(a) >= t.Tasas_Botones.size())
        return false;
    // Declared after the test above, which would otherwise see its own flag. It holds until the
    // return, the question about components included.
    const TactilEntradaEnCurso enCurso(t);
    auto db = Arts::abreArticulos();
    const QString codigo = t.Codigos_Botones[a];
    const QString concepto = t.Conceptos_Botones[a];
    Fila& f = t.Fila_Entrada;
    f[0] = codigo;
    tactilDetalles(db.get(), t, codigo);
    f[1] = u' ' + concepto;
    // The display fits its own copy: the button keeps its whole concept.
    ConfTicket::Imprime_Visor(concepto, false);

    // A number typed before the touch is the units: 3 and then the button sells 3. It is cleared
    // at once so that it does not count for the next article.
    if (t.Visor.isEmpty()) {
        if (f[2].trimmed().isEmpty())
            f[2] = QStringLiteral("1");
    } else {
        f[2] = t.Visor;
        t.Visor.clear();
    }
    if (!t.Precio_Tecleado)
        f[3] = tactilFormatoArticulo(t.Precios_Botones[a]);
    const double rebaja = db ? Rebajas::Devuelve_Descuento_Rebaja(*db, codigo, -1) : 0;
    // The larger discount wins: a sale of 20 replaces a line discount of 5, but not one of 30.
    if (rebaja > t.Descuento_Lineas)
        t.Descuento_Lineas = rebaja;
    if (t.Descuento_Lineas != 0)
        f[4] = Basico::Numero_SQL(t.Descuento_Lineas);
    tactilCalculaImporte(f);
    // Comes after the discount is settled, since the level price is combined with that same
    // discount.
    if (t.Nivel_Precio_Ticket > 1 && db && db->tableExists(QStringLiteral("NivelesP")))
        Aplica_Nivel_Precio(*db, t, codigo, t.Nivel_Precio_Ticket, t.Descuento_Lineas);
    t.Tasa_Articulo = t.Tasas_Botones[a];
    // The buttons are the family's articles as read from the file.
    t.Articulo_Entrada = true;

    // Copied out before the save, because f refers to the live entry row, which the component
    // lines overwrite.
    const double A = tactilNumeroCelda(f[5]);
    const double U = tactilNumeroCelda(f[2]);
    // Shows the unit price after discount: 2 units at 5.00 with 10 percent show 4.50 each and 9.00
    // in all. Zero units give an empty text and avoid the division.
    ConfTicket::Imprime_Visor(U == 0 ? QString()
                                     : Basico::Numero_SQL(U) + QStringLiteral(" x ") + tactilFormatoArticulo(A / U)
                                           + QStringLiteral(" = ") + tactilFormatoArticulo(A),
                              true);

    Graba_Fila_Linea(t);
    Nueva_Linea_Entrada(t);
    // A typed price serves one entry only.
    t.Precio_Tecleado = false;

    // Asked once the article's line is in, so that the components come below it. Without a
    // callback no components are added.
    if (db && CArts::DevuelveTipoCompuesto(*db, codigo) == 1 && pregunta
        && pregunta(Preguntas_Recordadas::Mostrar_Componentes,
                    QStringLiteral("Atención"), 1)
               == 1)
        tactilComponentes(db.get(), t, codigo, U);
    // Left for last, so that it runs with the component lines already in the ticket.
    Agrupa_Lineas(t);
    return true;
}

} // namespace Tactil
