#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "platform/windows/desktopopener.h"

namespace {

// A desktop opener "xdg-open" of the test, alone on the PATH, running `cuerpo`; it leaves the
// file it was given in "abierto".
class AbridorEscritorio {
public:
    explicit AbridorEscritorio(const QByteArray& cuerpo)
        : m_path(qgetenv("PATH"))
    {
        const QString abridor = m_carpeta.filePath(QStringLiteral("xdg-open"));
        testing_support::writeFile(abridor, "#!/bin/sh\necho \"$1\" > \"" + QFile::encodeName(abierto()) + "\"\n" + cuerpo + "\n");
        QFile::setPermissions(abridor, QFile::permissions(abridor) | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_carpeta.path()) + ":/usr/bin:/bin");
    }
    ~AbridorEscritorio() { qputenv("PATH", m_path); }
    QString abierto() const { return m_carpeta.filePath(QStringLiteral("abierto")); }

private:
    QByteArray m_path;
    QTemporaryDir m_carpeta;
};

} // namespace

// A file or a page is taken only when the desktop's opener says a program took it: one that
// ends saying there is no program for it (xdg-open's codes 3 and 4: no viewer, no browser) or
// fails, has not opened it; one still running after a while is showing it.
TEST(DesktopOpener, FileOrPageOpenedOnlyWhenTheOpenerSaysSo)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("factura 1.pdf"));
    testing_support::writeFile(pdf, "%PDF-1.4\n");
    const struct {
        QUrl destino;
        QByteArray dado;   // what the opener is given
    } destinos[] = {
        {QUrl::fromLocalFile(pdf), QFile::encodeName(pdf)},
        {QUrl(QStringLiteral("https://www.example.com/redirecciones/conexion remota.html")),
         "https://www.example.com/redirecciones/conexion%20remota.html"},
    };
    const struct {
        const char* cuerpo;
        bool abierto;
    } casos[] = {
        {"exit 0", true},
        {"exit 3", false},
        {"exit 4", false},
        {"kill -9 $$", false},
        {"exec sleep 30", true},
    };
    for (const auto& d : destinos) {
        for (const auto& c : casos) {
            SCOPED_TRACE(d.dado.toStdString() + " " + c.cuerpo);
            AbridorEscritorio abridor(c.cuerpo);
            EXPECT_EQ(platform::openWithDesktop(d.destino), c.abierto);
            EXPECT_EQ(testing_support::readFile(abridor.abierto()).trimmed(), d.dado);
        }
    }
}
