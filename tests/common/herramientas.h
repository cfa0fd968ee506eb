#pragma once
#include <QFile>
#include <QTemporaryDir>

#include "common/fixtures.h"
#include "foundation/programas.h"

namespace testing_support {

// The helper programs' folders for one test: PATH holds only a "system" folder of the test,
// and the program's own folder is another; both are given back at the end.
class CarpetasHerramientas {
public:
    CarpetasHerramientas()
        : m_path(qgetenv("PATH"))
    {
        Basico::Fija_Carpeta_Herramientas(m_programa.path());
        qputenv("PATH", m_sistema.path().toLocal8Bit());
    }
    ~CarpetasHerramientas()
    {
        qputenv("PATH", m_path);
        Basico::Fija_Carpeta_Herramientas(QString());
    }
    QString carpetaPrograma() const { return m_programa.path(); }
    QString programa(const QString& nombre) const { return m_programa.filePath(nombre); }
    QString sistema(const QString& nombre) const { return m_sistema.filePath(nombre); }
    // A program file (executable unless told otherwise) at that path.
    static void instala(const QString& ruta, bool ejecutable = true)
    {
        writeFile(ruta, "#!/bin/sh\n");
        if (ejecutable)
            QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::ExeOwner);
    }

private:
    QByteArray m_path;
    QTemporaryDir m_programa;
    QTemporaryDir m_sistema;
};

} // namespace testing_support
