#pragma once
#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "foundation/globales.h"
#include "platform/database.h"
#include "platform/processes.h"

namespace shell_testing {

inline const QString kSinPermiso = QStringLiteral("No tiene permiso para realizar esta operación.");

// A profile holding every right but `n`.
inline QString sinDerecho(int n)
{
    QString p(11, u'1');
    p[n - 1] = u'0';
    return p;
}

// A "Ventas.mdb" in the test's data folder with the given sellers' profiles and final-discount
// types. `tablaDescuentos` false leaves TDescAbs out.
inline void creaVentasPerfiles(const testing_support::TempDataFolder& folder, const QStringList& perfiles,
                       const QStringList& descuentos = {}, bool tablaDescuentos = true)
{
    auto db = platform::Database::create(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Vendedores (Nombre VARCHAR(50), Perfil VARCHAR(30))")));
    for (const QString& perfil : perfiles)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Vendedores VALUES ('V', ?)"), {perfil}));
    if (!tablaDescuentos)
        return;
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE TDescAbs (Nombre VARCHAR(50))")));
    for (const QString& d : descuentos)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO TDescAbs VALUES (?)"), {d}));
}

// The logged-in seller's profile for one test.
class Perfil {
public:
    explicit Perfil(const QString& perfil) { Basico::Perfil_Actual = perfil; }
    ~Perfil() { Basico::Perfil_Actual.clear(); }
};

// Records the programs started (with their arguments and the folder each works in) and the documents
// opened, instead of starting or opening them.
class Lanzamientos {
public:
    explicit Lanzamientos(bool abre = true)
    {
        platform::setProgramStarter([this](const QString& program, const QStringList& arguments, const QString& folder) {
            programas << program;
            argumentos << arguments;
            carpetas << folder;
            return true;
        });
        platform::setDocumentOpener([this, abre](const QUrl& url) {
            documentos << url;
            return abre;
        });
    }
    ~Lanzamientos()
    {
        platform::setProgramStarter({});
        platform::setDocumentOpener({});
    }
    QStringList programas;
    QList<QStringList> argumentos;
    QStringList carpetas;
    QList<QUrl> documentos;
};

} // namespace shell_testing
