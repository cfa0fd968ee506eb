/*
 * Reads and writes the notes as one quoted item, and cuts long lines into pieces for display.
 * Graba_Notas and Lee_Notas must mirror each other: quotes doubled by one are halved by the other,
 * and CR LF in the file is '\n' in memory. Vista_Notas and Une_Vista are a second pair, working on
 * the text in memory alone. A change to one half of a pair needs the matching change in the other.
 */
#include "shell/Libreta.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include "foundation/rutas.h"
#include "platform/files.h"

namespace Libreta {

namespace {

const QByteArray kMarcaUtf8Libreta("\xEF\xBB\xBF");

QString ficheroLibreta()
{
    return Basico::Ruta_Fichero(QStringLiteral("libreta.txt"));
}

} // namespace

QString Lee_Notas()
{
    const auto leidos = platform::readWholeFile(ficheroLibreta());
    if (!leidos)
        return {};
    const QByteArray& bytes = *leidos;
    // Text saved in the code page begins with a quote, so it cannot be taken for the UTF-8 mark.
    const QString todo = bytes.startsWith(kMarcaUtf8Libreta) ? QString::fromUtf8(bytes.mid(kMarcaUtf8Libreta.size()))
                                                       : platform::fromCp1252(bytes);
    int i = 0;
    while (i < todo.size() && (todo[i] == u' ' || todo[i] == u'\t'))
        ++i;
    QString texto;
    // A missing closing quote is tolerated: the text then runs to the end of the file.
    if (i < todo.size() && todo[i] == u'"') {
        // Up to the quote that closes the item; a doubled quote is one quote of the text.
        for (++i; i < todo.size(); ++i) {
            if (todo[i] == u'"') {
                if (i + 1 < todo.size() && todo[i + 1] == u'"') {
                    texto += u'"';
                    ++i;
                    continue;
                }
                break;
            }
            texto += todo[i];
        }
    } else {
        // An unquoted item ends at a comma or a line end.
        const int fin = todo.indexOf(QRegularExpression(QStringLiteral("[,\r\n]")), i);
        texto = todo.mid(i, fin < 0 ? -1 : fin - i).trimmed();
    }
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return texto;
}

bool Graba_Notas(const QString& texto)
{
    QString item = texto;
    // Everything is brought to '\n' first; otherwise a CR LF already in the text would become CR
    // CR LF.
    item.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    item.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    item.replace(QLatin1String("\""), QLatin1String("\"\""));
    item = u'"' + item + QStringLiteral("\"\r\n");
    QByteArray bytes = platform::toCp1252(item);
    // Converting back shows whether the code page lost a character; if so, the item is saved as
    // UTF-8 instead.
    if (platform::fromCp1252(bytes) != item)
        bytes = kMarcaUtf8Libreta + item.toUtf8();
    QSaveFile f(platform::resolveCase(ficheroLibreta()));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The result needs no test here: QSaveFile remembers a failed write, and commit() then returns
    // false and leaves the old file in place.
    f.write(bytes);
    return f.commit();
}

std::vector<Linea_Vista> Vista_Notas(const QString& texto)
{
    std::vector<Linea_Vista> lineas;
    qsizetype desde = 0;
    for (;;) {
        qsizetype fin = texto.indexOf(u'\n', desde);
        if (fin < 0)
            fin = texto.size();
        // A line of 2500 characters gives pieces of 1000, 1000 and 500, the last unmarked; one of
        // exactly 1000 stays whole.
        while (fin - desde > kLargoVista) {
            qsizetype corte = desde + kLargoVista;
            // Cutting after the first half of a surrogate pair would split one character, so the
            // piece ends one unit earlier.
            if (texto.at(corte - 1).isHighSurrogate())
                --corte;
            lineas.push_back({texto.mid(desde, corte - desde), true});
            desde = corte;
        }
        // Also adds an empty line for an empty text or after a final '\n', which lets Une_Vista
        // restore that line break.
        lineas.push_back({texto.mid(desde, fin - desde), false});
        if (fin >= texto.size())
            return lineas;
        desde = fin + 1;
    }
}

QString Une_Vista(const std::vector<Linea_Vista>& lineas)
{
    QString texto;
    for (size_t i = 0; i < lineas.size(); ++i) {
        texto += lineas[i].texto;
        if (!lineas[i].sigue && i + 1 < lineas.size())
            texto += u'\n';
    }
    return texto;
}

} // namespace Libreta
