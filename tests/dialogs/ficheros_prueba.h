#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// Settings files of a test's data folder, byte for byte.
namespace testing_support {

inline void escribeBytes(const QString& ruta, const QByteArray& bytes)
{
    QFile fichero(ruta);
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fichero.write(bytes);
}

// The file's bytes; "<sin fichero>" when it does not exist.
inline QByteArray leeBytes(const QString& ruta)
{
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly))
        return "<sin fichero>";
    return fichero.readAll();
}

} // namespace testing_support
