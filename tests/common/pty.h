#pragma once
#include <QByteArray>
#include <QString>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace testing_support {

// Sets an environment variable for the life of a test.
class EnvOverride {
public:
    EnvOverride(const char* name, const QString& value) : m_name(name) { qputenv(name, value.toLocal8Bit()); }
    ~EnvOverride() { qunsetenv(m_name); }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* m_name;
};

// A pseudo-terminal standing for a serial port (`portVariable` names its slave end while it
// lives); the test keeps the master and one slave end.
class PseudoTerminal {
public:
    explicit PseudoTerminal(const char* portVariable)
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
        // Held open so that what the port writes stays readable after it closes.
        m_slave = ::open(m_slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        m_env.emplace(portVariable, m_slavePath);
    }
    ~PseudoTerminal()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return m_slave >= 0; }
    QString slavePath() const { return m_slavePath; }
    int slave() const { return m_slave; }

    // What reached the device, waiting up to `waitMs` for each further piece.
    QByteArray read(int waitMs = 150) { return readMaster(-1, waitMs); }
    // What reached the device once `count` bytes have come (fewer when nothing more comes
    // within `waitMs`).
    QByteArray read(qsizetype count, int waitMs) { return readMaster(count, waitMs); }
    // Sends bytes as the device would.
    void write(const QByteArray& bytes) { ASSERT_EQ(::write(m_master, bytes.constData(), bytes.size()), bytes.size()); }

private:
    QByteArray readMaster(qsizetype count, int waitMs)
    {
        QByteArray got;
        while (count < 0 || got.size() < count) {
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

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    std::optional<EnvOverride> m_env;
};

} // namespace testing_support
