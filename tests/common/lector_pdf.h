#pragma once
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A PDF read back by the outside readers of poppler-utils.
namespace testing_support {

inline QString salidaPoppler(const char* programa, const QStringList& argumentos)
{
    const QString ruta = QStandardPaths::findExecutable(QString::fromLatin1(programa));
    if (ruta.isEmpty()) {
        ADD_FAILURE() << programa << " is not installed (poppler-utils)";
        return QString();
    }
    QProcess lector;
    lector.start(ruta, argumentos);
    if (!lector.waitForFinished(60000) || lector.exitCode() != 0) {
        ADD_FAILURE() << programa << ": " << lector.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(lector.readAllStandardOutput());
}

// The text of every page (pdftotext).
inline QString textoPdf(const QString& pdf)
{
    return salidaPoppler("pdftotext", {pdf, QStringLiteral("-")});
}

// The document's title in its metadata (pdfinfo).
inline QString tituloPdf(const QString& pdf)
{
    for (const QString& linea : salidaPoppler("pdfinfo", {pdf}).split(u'\n'))
        if (linea.startsWith(QLatin1String("Title:")))
            return linea.mid(6).trimmed();
    return QString();
}

} // namespace testing_support
