/*
 * Fits text to the ticket's width and passes it to functions installed in one shared
 * Impresion_Ticket. A text goes from Imprime_Texto_Ticket through Ajusta_Al_Ticket, which breaks
 * long lines with Parte_En_Palabras, to the installed Imprime. Linea_Importe_Ticket uses the same
 * word breaking for captions with amounts. Until the functions are installed, calls return
 * defaults or fail with a message.
 */
#include "foundation/impresion_ticket.h"

#include <algorithm>

namespace Basico {

Impresion_Ticket& Impresora_Ticket()
{
    // Built at the first call; installing means assigning to the members of this one object.
    static Impresion_Ticket impresion;
    return impresion;
}

QString Nombre_Empresa_Ticket()
{
    const auto& i = Impresora_Ticket();
    return i.Nombre_Empresa ? i.Nombre_Empresa() : QString();
}

QString Datos_Empresa_Ticket()
{
    const auto& i = Impresora_Ticket();
    return i.Datos_Empresa ? i.Datos_Empresa() : QString();
}

int Caracteres_Ticket()
{
    const auto& i = Impresora_Ticket();
    return i.Caracteres ? i.Caracteres() : 40;
}

QStringList Parte_En_Palabras(const QString& Texto, const std::function<bool(const QString&)>& Cabe)
{
    QStringList lineas;
    QString actual;
    const auto cierra = [&] {
        if (!actual.isEmpty())
            lineas << actual;
        actual.clear();
    };
    // Each word with the blanks before it; the blanks go when the word starts a line.
    qsizetype i = 0;
    while (i < Texto.size()) {
        qsizetype j = i;
        while (j < Texto.size() && Texto.at(j) == u' ')
            ++j;
        const qsizetype inicio = j;
        while (j < Texto.size() && Texto.at(j) != u' ')
            ++j;
        const QString blancos = Texto.mid(i, inicio - i);
        const QString palabra = Texto.mid(inicio, j - inicio);
        i = j;
        // Only blanks are left. They stay if the whole run fits after a word; a text of nothing
        // but blanks gives an empty list.
        if (palabra.isEmpty()) {
            if (!actual.isEmpty() && Cabe(actual + blancos))
                actual += blancos;
            break;
        }
        // Only the first line keeps its leading blanks, so an indented text stays indented.
        if (actual.isEmpty() && lineas.isEmpty() && Cabe(blancos + palabra)) {
            actual = blancos + palabra;
            continue;
        }
        if (!actual.isEmpty() && Cabe(actual + blancos + palabra)) {
            actual += blancos + palabra;
            continue;
        }
        cierra();
        // A word longer than a line is cut where it stops fitting.
        for (const QChar c : palabra) {
            // The first character goes in without asking Cabe, so no piece is empty even when
            // nothing fits. "abcdefg" at 3 characters gives "abc", "def" and "g"; the next word
            // may still join "g".
            if (!actual.isEmpty() && !Cabe(actual + c))
                cierra();
            actual += c;
        }
    }
    cierra();
    return lineas;
}

QStringList Parte_En_Palabras(const QString& Texto, int Caracteres)
{
    return Parte_En_Palabras(Texto, [Caracteres](const QString& s) { return s.size() <= Caracteres; });
}

QString Linea_Importe_Ticket(const QString& Resena, const QString& Importe, int Ancho)
{
    // A negative count becomes zero, so an amount wider than the ticket gets no padding and runs
    // over.
    const auto blancos = [](qsizetype n) { return QString(std::max<qsizetype>(n, 0), u' '); };
    QString resena = Resena;
    while (resena.endsWith(u' '))
        resena.chop(1);
    if (resena.isEmpty())
        return blancos(Ancho - Importe.size()) + Importe;
    // A ticket of no width (a settings line left empty): one line as it comes.
    if (Ancho < 1)
        return resena + u' ' + Importe;
    // The caption wrapped to leave room for a blank and the amount after its last piece, unless
    // a word of it would have to be cut for that.
    const qsizetype estrecho = Ancho - 1 - Importe.size();
    // The longest word decides whether the narrow wrap can be done without cutting one.
    qsizetype palabra = 0;
    for (const QString& p : resena.split(u' ', Qt::SkipEmptyParts))
        palabra = std::max(palabra, p.size());
    if (estrecho >= 1 && palabra <= estrecho) {
        // For "Entrega a cuenta del pedido" and "12,50" at 20 characters, the narrow width is 14:
        // "Entrega a", "cuenta del", then "pedido", 9 blanks and the amount. The caption is not
        // empty here, so there is a last piece to take.
        QStringList lineas = Parte_En_Palabras(resena, int(estrecho));
        const QString ultima = lineas.takeLast();
        lineas << ultima + blancos(Ancho - ultima.size() - Importe.size()) + Importe;
        return lineas.join(QStringLiteral("\r\n"));
    }
    QStringList lineas = Parte_En_Palabras(resena, Ancho);
    lineas << blancos(Ancho - Importe.size()) + Importe;
    return lineas.join(QStringLiteral("\r\n"));
}

QString Ajusta_Al_Ticket(const QString& Cadena, int Caracteres)
{
    if (Caracteres < 1)
        return Cadena;
    const QString fin = QStringLiteral("\r\n");
    QStringList lineas = Cadena.split(fin);
    QStringList ajustadas;
    for (const QString& l : lineas) {
        if (l.size() <= Caracteres) {
            ajustadas << l;
            continue;
        }
        const QStringList partes = Parte_En_Palabras(l, Caracteres);
        // A long line of blanks yields no pieces; an empty line takes its place so that the line
        // count holds.
        if (partes.isEmpty())
            ajustadas << QString();
        else
            ajustadas << partes;
    }
    return ajustadas.join(fin);
}

bool Imprime_Texto_Ticket(const QString& Cadena, QString* error)
{
    const auto& i = Impresora_Ticket();
    // Calling an empty std::function throws, hence the test before use.
    if (!i.Imprime) {
        if (error)
            *error = QStringLiteral("La impresión de tickets no está disponible en este programa.");
        return false;
    }
    // Collected locally because the caller may pass no `error`, and a printout may fail without
    // giving a reason.
    QString motivo;
    if (i.Imprime(Ajusta_Al_Ticket(Cadena, Caracteres_Ticket()), &motivo))
        return true;
    if (error)
        *error = motivo.isEmpty() ? QStringLiteral("No se pudo imprimir en la impresora de tickets.") : motivo;
    return false;
}

bool Abre_Cajon_Ticket(QString* error)
{
    const auto& i = Impresora_Ticket();
    if (!i.Abre_Cajon) {
        if (error)
            *error = QStringLiteral("El cajón no está disponible en este programa.");
        return false;
    }
    // The pointer goes on as it came, so the installed function must accept null.
    return i.Abre_Cajon(error);
}

} // namespace Basico
