#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "platform/ports.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using platform::Port;
using testing_support::readFile;

namespace {

// Every byte value, control bytes and the high half included.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes + QByteArray("\x1B@\x1Bp\x00\x19\xFA\r\n", 9);
}

// Sets an environment variable for the life of a test.
class EnvOverride {
public:
    EnvOverride(const char* name, const QString& value) : m_name(name) { qputenv(name, value.toLocal8Bit()); }
    ~EnvOverride() { qunsetenv(m_name); }

private:
    const char* m_name;
};

// A pseudo-terminal standing for a serial port; the test keeps the master and one slave end.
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
    bool ok() const { return m_slave >= 0; }
    QString slavePath() const { return m_slavePath; }
    int slave() const { return m_slave; }

    QByteArray readMaster(qsizetype count)
    {
        QByteArray got;
        while (got.size() < count) {
            pollfd pfd {m_master, POLLIN, 0};
            if (::poll(&pfd, 1, 10000) <= 0)
                break;
            char buffer[512];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, n);
        }
        return got;
    }
    void writeMaster(const QByteArray& bytes) { ASSERT_EQ(::write(m_master, bytes.constData(), bytes.size()), bytes.size()); }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    std::optional<EnvOverride> m_env;
};

} // namespace

TEST(Ports, NamesMapToDevices)
{
    const struct {
        const char* name;
        const char* path;  // nullptr: not a port
    } cases[] = {
        {"COM1", "/dev/ttyS0"}, {"com6", "/dev/ttyS5"}, {"Com3", "/dev/ttyS2"},
        {"LPT1", "/dev/lp0"},   {"lpt3", "/dev/lp2"},   {"COM7", nullptr},
        {"LPT4", nullptr},      {"COM0", nullptr},      {" LPT1", nullptr},
        {"LPT1 ", nullptr},     {"PRN", nullptr},       {"COM1:", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = platform::portDevicePath(QString::fromLatin1(c.name));
        EXPECT_EQ(platform::isPortName(QString::fromLatin1(c.name)), c.path != nullptr);
        if (c.path)
            EXPECT_EQ(path.value_or(QString()), QString::fromLatin1(c.path));
        else
            EXPECT_FALSE(path.has_value());
    }

    EnvOverride env("VENDARO_PORT_COM2", QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(platform::portDevicePath(QStringLiteral("com2")).value_or(QString()), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(platform::portDevicePath(QStringLiteral("COM3")).value_or(QString()), QStringLiteral("/dev/ttyS2"));
}

TEST(Ports, TargetsWithSerialSettings)
{
    const struct {
        const char* name;
        const char* path;
        platform::SerialSettings serial;
    } cases[] = {
        {"COM2:9600,n,8,1", "/dev/ttyS1", {9600, 'N', 8, 1}},
        {"com4: 4800, E, 7, 2", "/dev/ttyS3", {4800, 'E', 7, 2}},
        {"COM1:19200,o,8,1", "/dev/ttyS0", {19200, 'O', 8, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = platform::portTarget(QString::fromLatin1(c.name));
        EXPECT_EQ(t.path, QString::fromLatin1(c.path));
        ASSERT_TRUE(t.serial.has_value());
        EXPECT_EQ(t.serial->baud, c.serial.baud);
        EXPECT_EQ(t.serial->parity, c.serial.parity);
        EXPECT_EQ(t.serial->dataBits, c.serial.dataBits);
        EXPECT_EQ(t.serial->stopBits, c.serial.stopBits);
    }

    // Anything else is a file name used as given.
    for (const char* name : {"ESDPRT001", "/datos/ticket.txt", "C:\\ticket.txt", "COM2:abc", "COM9:9600,n,8,1"}) {
        SCOPED_TRACE(name);
        const auto t = platform::portTarget(QString::fromLatin1(name));
        EXPECT_EQ(t.path, QString::fromLatin1(name));
        EXPECT_FALSE(t.serial.has_value());
    }
}

TEST(Ports, WritesExactBytesToAFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("impresora.bin"));
    EnvOverride env("VENDARO_PORT_LPT1", file);

    Port port;
    ASSERT_TRUE(port.open(QStringLiteral("lpt1"), Port::Mode::Output)) << port.errorString().toStdString();
    EXPECT_TRUE(port.write(allBytes()));
    EXPECT_TRUE(port.write(QByteArray("\x1Bi", 2)));
    port.close();
    EXPECT_EQ(readFile(file, "<unreadable>"), allBytes() + QByteArray("\x1Bi", 2));

    // Opening for output again starts the file afresh.
    ASSERT_TRUE(port.open(QStringLiteral("LPT1"), Port::Mode::Output));
    EXPECT_TRUE(port.write(QByteArray("\x00\xFF", 2)));
    port.close();
    EXPECT_EQ(readFile(file, "<unreadable>"), QByteArray("\x00\xFF", 2));

    // The same file read back through the port, then its end.
    ASSERT_TRUE(port.open(QStringLiteral("LPT1"), Port::Mode::Input));
    EXPECT_EQ(port.read(100, 1000), QByteArray("\x00\xFF", 2));
    EXPECT_TRUE(port.read(100, 0).isEmpty());
}

TEST(Ports, WritesExactBytesThroughATerminal)
{
    PseudoTerminal pty("VENDARO_PORT_COM1");
    ASSERT_TRUE(pty.ok());

    Port port;
    ASSERT_TRUE(port.open(QStringLiteral("COM1"), Port::Mode::Output)) << port.errorString().toStdString();
    ASSERT_TRUE(port.write(allBytes()));
    port.close();
    // No CR added before LF, nothing stripped or translated.
    EXPECT_EQ(pty.readMaster(allBytes().size()), allBytes());
}

TEST(Ports, SerialSettingsReachTheLine)
{
    PseudoTerminal pty("VENDARO_PORT_COM5");
    ASSERT_TRUE(pty.ok());

    // A pseudo-terminal keeps speed and stop bits; it forces 8 bits without parity itself.
    const struct {
        const char* name;
        speed_t speed;
        bool twoStops;
    } cases[] = {
        {"COM5:9600,n,8,1", B9600, false},
        {"COM5: 9600, n, 8, 1", B9600, false},
        {"COM5:4800,n,8,2", B4800, true},
        {"COM5:19200,n,8,1", B19200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Port port;
        ASSERT_TRUE(port.open(QString::fromLatin1(c.name), Port::Mode::Output)) << port.errorString().toStdString();
        termios tio {};
        ASSERT_EQ(tcgetattr(pty.slave(), &tio), 0);
        EXPECT_EQ(cfgetospeed(&tio), c.speed);
        EXPECT_EQ(cfgetispeed(&tio), c.speed);
        EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
        EXPECT_FALSE(tio.c_cflag & PARENB);
        EXPECT_EQ(bool(tio.c_cflag & CSTOPB), c.twoStops);
        EXPECT_FALSE(tio.c_oflag & OPOST);
    }

    Port port;
    ASSERT_TRUE(port.open(QStringLiteral("COM5"), Port::Mode::Output));
    EXPECT_FALSE(port.setSerial({12345, 'N', 8, 1}));
    EXPECT_FALSE(port.errorString().isEmpty());
}

TEST(Ports, ReadsTheScaleAnswer)
{
    PseudoTerminal pty("VENDARO_PORT_COM2");
    ASSERT_TRUE(pty.ok());

    Port port;
    ASSERT_TRUE(port.open(QStringLiteral("COM2:9600,n,8,1"), Port::Mode::Input)) << port.errorString().toStdString();
    // Nothing sent yet: the wait ends empty.
    EXPECT_TRUE(port.read(10, 20).isEmpty());

    const QByteArray answer("  0,750kg\r\x03", 11);
    pty.writeMaster(answer);
    QByteArray got;
    while (got.size() < answer.size()) {
        const QByteArray part = port.read(1, 10000);
        if (part.isEmpty())
            break;
        got += part;
    }
    EXPECT_EQ(got, answer);  // the CR arrives as CR, not as LF
}

TEST(Ports, OpenFailuresAreReported)
{
    QTemporaryDir dir;
    const struct {
        const char* env;
        QString target;
    } cases[] = {
        {"VENDARO_PORT_LPT2", QStringLiteral("/dev/vendaro_no_such_printer")},
        {"VENDARO_PORT_LPT3", dir.filePath(QStringLiteral("no_folder/ticket.txt"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        EnvOverride env(c.env, c.target);
        Port port;
        EXPECT_FALSE(port.open(QString::fromLatin1(c.env).right(4), Port::Mode::Output));
        EXPECT_TRUE(port.errorString().startsWith(QStringLiteral("No se puede abrir el puerto")))
            << port.errorString().toStdString();
        EXPECT_FALSE(port.write("x"));
        EXPECT_FALSE(QFile::exists(c.target));  // a missing device is never created
    }
}
