#pragma once
#include <QStringList>

#include "common/fixtures.h"
#include "platform/files.h"

// A print layout whose section 5 holds `recargo` as its ninth value, the other lines marked.
inline QStringList disenoConRecargo(const QString& recargo)
{
    QStringList l{QStringLiteral("[*1*]"), QStringLiteral("Empresa"), QStringLiteral("12.5@"), QStringLiteral("[*5*]")};
    for (int i = 1; i <= 8; ++i)
        l << QStringLiteral("v%1").arg(i);
    l << recargo << QStringLiteral("tras el recargo") << QStringLiteral("[*6*]") << QStringLiteral("1");
    return l;
}

// Writes a layout file of the data folder.
inline void escribeDiseno(const testing_support::TempDataFolder& carpeta, const QString& nombre, const QStringList& lineas)
{
    ASSERT_TRUE(platform::writeLines(carpeta.file(nombre), lineas));
}
