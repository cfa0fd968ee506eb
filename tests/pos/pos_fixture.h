#pragma once
#include <QDir>
#include <QTemporaryDir>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <unistd.h>

#include "common/fixtures.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "pos/ConfTicket.h"

namespace pos_test {

// A data folder with the default series "" and a till folder as the till's own folder (where the
// per-till settings files go while "Abre_En_Local.ini" holds 1).
class PosFolders {
public:
    PosFolders()
    {
        testing_support::writeFile(data.file(QStringLiteral("Serie_Def.ini")));
        QDir().mkpath(tillPath());
        m_localAntes = platform::localFolder();
        platform::setLocalFolder(tillPath());
        ConfTicket::Fija_Lista_Impresoras({});
    }
    ~PosFolders()
    {
        Basico::Vendedor_Actual.clear();
        Basico::Perfil_Actual.clear();
        ConfTicket::Fija_Lista_Impresoras({});
        platform::setLocalFolder(m_localAntes);
    }
    QString file(const QString& name) const { return data.file(name); }
    QString tillPath() const { return m_till.path(); }
    QString tillFile(const QString& name) const { return m_till.filePath(name); }
    // Writes a settings file of the data folder as the system writes them (CP1252, CR LF).
    void lines(const QString& name, const QStringList& content) const
    {
        ASSERT_TRUE(platform::writeLines(file(name), content));
    }
    testing_support::TempDataFolder data;

private:
    QTemporaryDir m_till;
    QString m_localAntes;
};

// A settings file of a series as the settings window writes it; the device lines given.
inline QStringList confLines(const QString& opcion, const QString& impresora, const QString& inicio,
                             const QString& corte, const QString& apertura, const QString& visor,
                             const std::optional<QString>& puertoCajon = std::nullopt)
{
    QStringList l {QStringLiteral("EMPRESA"), QStringLiteral("1"), QStringLiteral("C.I.F.: B1"),
                   QStringLiteral("N: "), QStringLiteral("F: "), QStringLiteral("Desc"), QStringLiteral("Cant"),
                   QStringLiteral("Imp"), QStringLiteral("TOTAL: "), QStringLiteral("Ent:"), QStringLiteral("Dev:"),
                   QStringLiteral(" 1 "), QStringLiteral("1"), QStringLiteral("^GRACIAS"), opcion, impresora,
                   QStringLiteral(" 30 "), inicio, corte, apertura, visor};
    if (puertoCajon)
        l << *puertoCajon << QStringLiteral(" 0 ") << QStringLiteral(" 1 ");
    return l;
}

// Sets an environment variable for the life of a test.
class EnvOverride {
public:
    EnvOverride(const char* name, const QString& value) : m_name(name) { qputenv(name, value.toLocal8Bit()); }
    ~EnvOverride() { qunsetenv(m_name); }

private:
    const char* m_name;
};

// A pseudo-terminal standing for a serial port; the test keeps the master and a slave end.
class PseudoTerminal {
public:
    explicit PseudoTerminal(const char* portVariable)
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        const QString slavePath = QString::fromLocal8Bit(ptsname(m_master));
        // Held open so that what the port writes stays readable after it closes.
        m_slave = ::open(slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        m_env.emplace(portVariable, slavePath);
    }
    ~PseudoTerminal()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    bool ok() const { return m_slave >= 0; }
    // What reached the device, waiting up to `waitMs` for each further piece.
    QByteArray read(int waitMs = 150)
    {
        QByteArray got;
        for (;;) {
            pollfd pfd {m_master, POLLIN, 0};
            if (::poll(&pfd, 1, waitMs) <= 0)
                break;
            char buffer[512];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, n);
        }
        return got;
    }
    void write(const QByteArray& bytes) { ASSERT_EQ(::write(m_master, bytes.constData(), bytes.size()), bytes.size()); }

private:
    int m_master = -1;
    int m_slave = -1;
    std::optional<EnvOverride> m_env;
};

} // namespace pos_test
