#pragma once
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/messages.h"
#include "platform/processes.h"

namespace testing_support {

// A workbook's first sheet as Python's openpyxl (Debian's python3-openpyxl) reads it.
struct CeldaOpenpyxl {
    QString tipo;      // "texto", "numero", "fecha" (a date or a date with its time) or "otro"
    QString valor;     // texts as they are, numbers as Python writes them, dates in ISO form
    QString formato;   // the cell's number format
};
struct LibroOpenpyxl {
    QString error;   // empty when it was read
    std::map<std::pair<int, int>, CeldaOpenpyxl> celdas;   // (row, column), both from 1
    std::map<QString, double> anchos;                    // column letter: width set
    const CeldaOpenpyxl* celda(int fila, int columna) const
    {
        const auto it = celdas.find({fila, columna});
        return it == celdas.end() ? nullptr : &it->second;
    }
    // The column whose row-1 cell is `titulo` (0 when none).
    int columna(const QString& titulo) const
    {
        for (const auto& [pos, c] : celdas)
            if (pos.first == 1 && c.valor == titulo)
                return pos.second;
        return 0;
    }
};

inline LibroOpenpyxl leeConOpenpyxl(const QString& ruta)
{
    static const char* const programa = R"(
import datetime, json, sys
from openpyxl import load_workbook
hoja = load_workbook(sys.argv[1]).worksheets[0]
celdas = []
for fila in hoja.iter_rows():
    for c in fila:
        v = c.value
        if v is None:
            continue
        if isinstance(v, (datetime.datetime, datetime.date)):
            tipo, v = 'fecha', v.isoformat()
        elif isinstance(v, bool):
            tipo, v = 'otro', str(v)
        elif isinstance(v, (int, float)):
            tipo, v = 'numero', repr(v)
        elif isinstance(v, str):
            tipo = 'texto'
        else:
            tipo, v = 'otro', str(v)
        celdas.append({'fila': c.row, 'columna': c.column, 'tipo': tipo, 'valor': v, 'formato': c.number_format})
anchos = {k: d.width for k, d in hoja.column_dimensions.items() if d.width}
print(json.dumps({'celdas': celdas, 'anchos': anchos}))
)";
    LibroOpenpyxl libro;
    QProcess p;
    // Debian's own interpreter, which python3-openpyxl goes with (another python3 may come first
    // on PATH).
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(programa), ruta});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        libro.error = QStringLiteral("python3/openpyxl: ") + QString::fromUtf8(p.readAllStandardError());
        return libro;
    }
    const QJsonObject raiz = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const QJsonValue& v : raiz.value(QStringLiteral("celdas")).toArray()) {
        const QJsonObject o = v.toObject();
        libro.celdas[{o.value(QStringLiteral("fila")).toInt(), o.value(QStringLiteral("columna")).toInt()}] = {
            o.value(QStringLiteral("tipo")).toString(), o.value(QStringLiteral("valor")).toString(),
            o.value(QStringLiteral("formato")).toString()};
    }
    const QJsonObject anchos = raiz.value(QStringLiteral("anchos")).toObject();
    for (auto it = anchos.begin(); it != anchos.end(); ++it)
        libro.anchos[it.key()] = it.value().toDouble();
    return libro;
}

// Workbooks written by openpyxl, an outside writer, in one run: each path with its rows, each
// row's cells as JSON values, a text "=..." a formula (written without its value, as openpyxl
// writes them), "fecha:yyyy-mm-dd" a date cell, true and false truth values, null an empty cell.
// Empty when written, else why not.
inline QString escribeConOpenpyxl(const std::vector<std::pair<QString, QJsonArray>>& libros)
{
    static const char* const programa = R"(
import datetime, json, sys
from openpyxl import Workbook
for ruta, filas in json.loads(sys.argv[1]):
    libro = Workbook()
    hoja = libro.active
    for f, fila in enumerate(filas, start=1):
        for c, v in enumerate(fila, start=1):
            if isinstance(v, str) and v.startswith('fecha:'):
                v = datetime.date.fromisoformat(v[6:])
            elif isinstance(v, str) and v.startswith('hora:'):
                v = datetime.time.fromisoformat(v[5:])
            if v is not None:
                hoja.cell(row=f, column=c, value=v)
    libro.save(ruta)
)";
    QJsonArray todos;
    for (const auto& [ruta, filas] : libros)
        todos.append(QJsonArray {ruta, filas});
    QProcess p;
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(programa),
                     QString::fromUtf8(QJsonDocument(todos).toJson(QJsonDocument::Compact))});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("python3/openpyxl: ") + QString::fromUtf8(p.readAllStandardError());
    return QString();
}

// The workbook an export hands to the desktop's program, caught and read with openpyxl (the
// file removed afterwards); `error` says when no single workbook was handed over. No message
// may be shown.
inline LibroOpenpyxl libroExportado(const std::function<void()>& exporta)
{
    QStringList abiertos;
    platform::setDocumentOpener([&abiertos](const QUrl& url) {
        abiertos << url.toLocalFile();
        return true;
    });
    QStringList dichos;
    {
        platform::MessageScript mensajes;
        exporta();
        dichos = mensajes.texts();
    }
    platform::setDocumentOpener({});
    if (!dichos.isEmpty() || abiertos.size() != 1) {
        LibroOpenpyxl libro;
        libro.error = QStringLiteral("workbooks opened: %1; messages: %2").arg(abiertos.size()).arg(dichos.join(u'|'));
        for (const QString& a : abiertos)
            QFile::remove(a);
        return libro;
    }
    LibroOpenpyxl libro = leeConOpenpyxl(abiertos[0]);
    QFile::remove(abiertos[0]);
    return libro;
}

} // namespace testing_support
