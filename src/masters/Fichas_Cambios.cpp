/*
 * Decides what a save may write over rows that another till may have changed since they were read,
 * using three versions of each value: as read, as wanted and as stored now. For a single row, the
 * caller registers boxes in an Escritura, and Graba_Fila checks them against the stored values
 * before it updates. For a list, Mezcla_Filas merges the rows in memory and leaves the writing to
 * its caller. Both rest on Mismo_Valor, so a difference it ignores is neither written nor refused.
 * No transaction is opened here: a caller that needs check and write to be one unit must hold it.
 */
#include "masters/Fichas_Cambios.h"

#include <cmath>

#include "platform/database.h"

namespace Fichas {

namespace {

// Goes by the type held, not the content: the text "5" is no number here, though fichasNumero can
// still read it as 5.
bool fichasEsNumero(const QVariant& v)
{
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
}

// A numeric 0 is not empty; only Mismo_Valor makes it equal to Null, through fichasNumero.
bool fichasVacio(const QVariant& v)
{
    return v.isNull() || !v.isValid() || (!fichasEsNumero(v) && v.toString().isEmpty());
}

// A value as a number: a number, Null or empty as 0, a text that reads as one; else nullopt.
std::optional<double> fichasNumero(const QVariant& v)
{
    if (fichasVacio(v))
        return 0.0;
    if (fichasEsNumero(v))
        return v.toDouble();
    // The conversion accepts only a decimal point: " 2.5 " gives 2.5, while "2,5" gives nullopt
    // and is then compared as text.
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

} // namespace

bool Mismo_Valor(const QVariant& a, const QVariant& b)
{
    // One numeric side is enough: 2.5 equals "2.50" and Null equals 0. When the other side is
    // unreadable text, the comparison falls through to the text rules below.
    if (fichasEsNumero(a) || fichasEsNumero(b)) {
        const auto x = fichasNumero(a);
        const auto y = fichasNumero(b);
        if (x && y)
            return std::abs(*x - *y) < 1e-6;
    }
    // Between two non-numbers, Null equals "" but not the text "0", although both equal a numeric
    // 0. Equality therefore does not carry over from one pair to the next.
    if (fichasVacio(a) || fichasVacio(b))
        return fichasVacio(a) && fichasVacio(b);
    return a.toString() == b.toString();
}

QString Texto_Valor(const QVariant& v)
{
    if (fichasVacio(v))
        return QStringLiteral("vacía");
    // Fifteen significant digits hide binary rounding, so a stored 0.1 + 0.2 reads «0.3».
    return QStringLiteral("«%1»").arg(v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString());
}

QString Mensaje_Cambiada(const QString& caja, const QVariant& guardado)
{
    return kMsgCajaCambiada.arg(caja, Texto_Valor(guardado));
}

void Escritura::Caja(const QString& columna, const QString& nombre, const QVariant& nuevo,
                     const std::optional<QVariant>& leido, const std::optional<QVariant>& mostrado)
{
    // The shown value only decides whether the user changed the box: with 9.987 stored and 9.99
    // shown, leaving 9.99 writes nothing. The stored value is what is kept, because Rechazo must
    // compare it with the row unrounded.
    if (leido && Mismo_Valor(nuevo, mostrado ? *mostrado : *leido))
        return;
    m_cajas.push_back({columna, nombre, nuevo, leido});
}

void Escritura::Con_Cambios(const QString& columna, const QVariant& nuevo)
{
    m_extra.emplace_back(columna, nuevo);
}

std::optional<QString> Escritura::Rechazo(const std::function<QVariant(const QString&)>& guardado, QString* columna) const
{
    // With 10 read and 12 wanted, a stored 11 is refused, while a stored 12 passes because both
    // tills agree. Boxes registered without a read value have nothing to compare and are skipped.
    for (const Escrita& e : m_cajas) {
        if (!e.leido)
            continue;
        const QVariant ahora = guardado(e.columna);
        if (!Mismo_Valor(ahora, *e.leido) && !Mismo_Valor(ahora, e.nuevo)) {
            if (columna)
                *columna = e.columna;
            return Mensaje_Cambiada(e.nombre, ahora);
        }
    }
    return std::nullopt;
}

bool Escritura::Graba_Fila(platform::Database& db, const QString& tabla, qint64 rowid,
                           const std::function<QVariant(const QString&)>& guardado, std::optional<QString>* rechazo) const
{
    *rechazo = Rechazo(guardado);
    if (*rechazo)
        return false;
    // With no box changed it succeeds without a statement. The rowid is appended last because its
    // placeholder follows those of the assignments.
    return Vacia()
           || db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                             .arg(tabla, Asignaciones([](const QString& c) { return QStringLiteral("[%1]").arg(c); })),
                         Valores() + QVariantList{rowid});
}

// Must list columns in the same order as Valores, boxes first and extras after, since the
// placeholders of Asignaciones are matched to the values by position.
QStringList Escritura::Columnas() const
{
    QStringList c;
    for (const Escrita& e : m_cajas)
        c << e.columna;
    if (!m_cajas.empty())
        for (const auto& [columna, valor] : m_extra)
            c << columna;
    return c;
}

QVariantList Escritura::Valores() const
{
    QVariantList v;
    for (const Escrita& e : m_cajas)
        v << e.nuevo;
    if (!m_cajas.empty())
        for (const auto& [columna, valor] : m_extra)
            v << valor;
    return v;
}

QString Escritura::Asignaciones(const std::function<QString(const QString&)>& cita) const
{
    QStringList a;
    for (const QString& c : Columnas())
        a << cita(c) + QStringLiteral(" = ?");
    return a.join(QStringLiteral(", "));
}

namespace {

// The pointer goes into `filas` itself and is lost once that vector grows or shrinks.
const Fila* fichasBusca(const std::vector<Fila>& filas, const QString& clave)
{
    for (const Fila& f : filas)
        if (f.clave == clave)
            return &f;
    return nullptr;
}

bool fichasMismaFila(const Fila& a, const Fila& b)
{
    if (a.valores.size() != b.valores.size())
        return false;
    for (int i = 0; i < a.valores.size(); ++i)
        if (!Mismo_Valor(a.valores[i], b.valores[i]))
            return false;
    return true;
}



} // namespace

Mezcla Mezcla_Filas(const std::vector<Fila>& leidas, const std::vector<Fila>& nuevas, const std::vector<Fila>& guardadas,
                    const QStringList& cajas, const QString& nombre, const QString& fila)
{
    const auto fichasCajaDeFila = [&nombre](const QStringList& cajas, int i, const QString& clave) {
        return nombre.arg(cajas.value(i), clave);
    };
    Mezcla m;
    // Starting from the stored rows keeps, in their order, those another till added and those the
    // user left alone. Keys are never rewritten, so a key the user edits must also be among the
    // values.
    m.filas = guardadas;
    QStringList claves;
    for (const Fila& f : leidas)
        claves << f.clave;
    for (const Fila& f : nuevas)
        if (!claves.contains(f.clave))
            claves << f.clave;
    // Rows merged before the refusal stay in `filas`, so the caller must look at `rechazo` first.
    const auto rechaza = [&m](const QString& texto) {
        m.rechazo = texto;
        m.cambios = false;
        return m;
    };
    for (const QString& clave : claves) {
        const Fila* l = fichasBusca(leidas, clave);
        const Fila* n = fichasBusca(nuevas, clave);
        // Looked up afresh in the merged rows for each key, because earlier turns may have added
        // or erased rows.
        const Fila* g = fichasBusca(m.filas, clave);
        if (l && n && fichasMismaFila(*l, *n))
            continue;
        // A box of the stored row that is neither `antes` nor what the user wants.
        const auto cambiada = [&](const Fila& antes, const Fila& quiere) -> std::optional<QString> {
            for (int i = 0; i < g->valores.size(); ++i) {
                const QVariant a = antes.valores.value(i);
                // With 2 read and 3 wanted, a stored 4 is refused; had the user left the 2, the
                // stored 4 would simply stay. Passing the same row twice marks a deletion, where a
                // change to any box refuses, since deleting would discard it.
                if (!Mismo_Valor(g->valores[i], a) && !Mismo_Valor(g->valores[i], quiere.valores.value(i))
                    && (&antes == &quiere || !Mismo_Valor(quiere.valores.value(i), a)))
                    return Mensaje_Cambiada(fichasCajaDeFila(cajas, i, clave), g->valores[i]);
            }
            return std::nullopt;
        };
        if (!n) {
            // Taken away: unless another till changed it meanwhile.
            if (!g)
                continue;
            if (const auto r = cambiada(*l, *l))
                return rechaza(*r);
            m.filas.erase(m.filas.begin() + (g - m.filas.data()));
            m.cambios = true;
        } else if (!l) {
            // Added: another till may have added it too.
            if (g && fichasMismaFila(*g, *n))
                continue;
            if (g)
                for (int i = 0; i < g->valores.size(); ++i)
                    if (!Mismo_Valor(g->valores[i], n->valores.value(i)))
                        return rechaza(Mensaje_Cambiada(fichasCajaDeFila(cajas, i, clave), g->valores[i]));
            m.filas.push_back(*n);
            m.cambios = true;
        } else {
            if (!g)
                return rechaza(kMsgFilaEliminada.arg(fila.arg(clave)));
            if (const auto r = cambiada(*l, *n))
                return rechaza(*r);
            // `g` is read-only, so its position gives the writable row. Copying only the boxes the
            // user changed keeps another till's change to a different box of the same row.
            Fila& destino = m.filas[size_t(g - m.filas.data())];
            for (int i = 0; i < n->valores.size() && i < destino.valores.size(); ++i)
                if (!Mismo_Valor(n->valores[i], l->valores.value(i)))
                    destino.valores[i] = n->valores[i];
            m.cambios = true;
        }
    }
    return m;
}

} // namespace Fichas
