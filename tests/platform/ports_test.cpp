/*
 * Tests port names and Port without any hardware. A VENDARO_PORT_ variable points a port name at a
 * temporary file, a FIFO or a pseudo-terminal, and the test looks at the other end to see what
 * came through. The tests check that bytes pass unchanged, that serial settings reach the line,
 * that a write gives up when the device takes nothing, and that a port has one opener at a time.
 * Failures are judged by the return value and by errorString().
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/pty.h"
#include "platform/ports.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using platform::Port;
using testing_support::EnvOverride;
using testing_support::PseudoTerminal;
using testing_support::readFile;

namespace {

// Every byte value, control bytes and the high half included.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // The length of 9 is given because the sequence holds a zero byte, at which a plain C string
    // would end. The whole comes to 265 bytes.
    return bytes + QByteArray("\x1B@\x1Bp\x00\x19\xFA\r\n", 9);
}

// A FIFO standing for a device; the test holds the read end and reads only when it wants to.
class Fifo {
public:
    // The port name is pointed at the FIFO only once it exists; if mkfifo fails, openReader()
    // fails as well and the test stops there. The file name is fixed, so a folder can hold only
    // one Fifo.
    Fifo(const QTemporaryDir& dir, const char* portVariable)
        : m_path(dir.filePath(QStringLiteral("dispositivo.fifo")))
    {
        const QByteArray path = m_path.toLocal8Bit();
        if (::mkfifo(path.constData(), 0600) != 0)
            return;
        m_env.emplace(portVariable, m_path);
    }
    ~Fifo() { closeReader(); }
    bool openReader()
    {
        // O_NONBLOCK lets the reading end open at once although nobody writes yet. Without it this
        // call would wait for a writer that the same thread opens only later.
        m_reader = ::open(m_path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        return m_reader >= 0;
    }
    void closeReader()
    {
        if (m_reader >= 0)
            ::close(m_reader);
        // Back to -1 so that the destructor does not close the descriptor again after a test has
        // closed it; by then the number could belong to another file.
        m_reader = -1;
    }
    int reader() const { return m_reader; }

private:
    QString m_path;
    int m_reader = -1;
    // Empty until the constructor has made the FIFO.
    std::optional<EnvOverride> m_env;
};

// Sets how long a port write waits for the device, for the life of a test.
class WriteTimeoutOverride {
public:
    // The limit is static, shared by all ports of the program, so the earlier value is kept and
    // put back even when an ASSERT leaves the test early.
    explicit WriteTimeoutOverride(int milliseconds) : m_previous(Port::writeTimeout())
    {
        Port::setWriteTimeout(milliseconds);
    }
    ~WriteTimeoutOverride() { Port::setWriteTimeout(m_previous); }

private:
    int m_previous;
};

} // namespace

TEST(Ports, NamesMapToDevices)
{
    // Port numbers start at 1 and device numbers at 0: COM6 is ttyS5. COM goes up to 6 and LPT up
    // to 3. Case does not matter and one colon at the end is allowed, but a space is not.
    const struct {
        const char* name;
        const char* path;  // nullptr: not a port
    } cases[] = {
        {"COM1", "/dev/ttyS0"}, {"com6", "/dev/ttyS5"}, {"Com3", "/dev/ttyS2"},
        {"LPT1", "/dev/lp0"},   {"lpt3", "/dev/lp2"},   {"COM7", nullptr},
        {"LPT4", nullptr},      {"COM0", nullptr},      {" LPT1", nullptr},
        {"LPT1 ", nullptr},     {"PRN", nullptr},
        // A trailing colon, as Windows programs write port names.
        {"COM1:", "/dev/ttyS0"}, {"lpt2:", "/dev/lp1"},  {"COM7:", nullptr},
        {"COM1::", nullptr},     {"LPT1 :", nullptr},    {":LPT1", nullptr},
        {"LPT1:x", nullptr},     {":", nullptr},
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

    // The variable replaces the device of one port only: both spellings of COM2 find it, while
    // COM3 keeps its usual device.
    EnvOverride env("VENDARO_PORT_COM2", QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(platform::portDevicePath(QStringLiteral("com2")).value_or(QString()), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(platform::portDevicePath(QStringLiteral("COM2:")).value_or(QString()), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(platform::portDevicePath(QStringLiteral("COM3")).value_or(QString()), QStringLiteral("/dev/ttyS2"));
}

TEST(Ports, TargetsWithSerialSettings)
{
    // Blanks after the colon and the commas are passed over, and the parity letter comes back in
    // upper case.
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

    // A port without settings, and anything else: a file name used as given.
    const struct {
        const char* name;
        const char* path;
    } plain[] = {
        {"LPT1", "/dev/lp0"},
        {"LPT1:", "/dev/lp0"},
        {"com2:", "/dev/ttyS1"},
        {"ESDPRT001", "ESDPRT001"},
        {"/datos/ticket.txt", "/datos/ticket.txt"},
        {"C:\\ticket.txt", "C:\\ticket.txt"},
        {"COM2:abc", "COM2:abc"},
        {"COM2::9600,n,8,1", "COM2::9600,n,8,1"},
        {"COM9:9600,n,8,1", "COM9:9600,n,8,1"},
    };
    // What follows the colon must be valid settings and the port must exist, or the whole text is
    // a file name: COM2:abc stays as it is, and so does COM9:9600,n,8,1, because there is no COM9.
    for (const auto& c : plain) {
        SCOPED_TRACE(c.name);
        const auto t = platform::portTarget(QString::fromLatin1(c.name));
        EXPECT_EQ(t.path, QString::fromLatin1(c.path));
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

    // Opening for output again adds after what the earlier opening wrote (the drawer kick
    // after its ticket).
    ASSERT_TRUE(port.open(QStringLiteral("LPT1:"), Port::Mode::Output));
    // The length is needed here too, as the first byte is zero.
    EXPECT_TRUE(port.write(QByteArray("\x00\xFF", 2)));
    port.close();
    const QByteArray both = allBytes() + QByteArray("\x1Bi\x00\xFF", 4);
    EXPECT_EQ(readFile(file, "<unreadable>"), both);

    // The same file read back through the port, then its end.
    ASSERT_TRUE(port.open(QStringLiteral("LPT1"), Port::Mode::Input));
    // Asking for 1000 bytes returns the 269 that the file holds; the next read is at the end and
    // comes back empty without waiting.
    EXPECT_EQ(port.read(1000, 1000), both);
    EXPECT_TRUE(port.read(100, 0).isEmpty());
}

TEST(Ports, WritesExactBytesThroughATerminal)
{
    PseudoTerminal pty("VENDARO_PORT_COM1");
    ASSERT_TRUE(pty.ok());

    Port port;
    ASSERT_TRUE(port.open(QStringLiteral("COM1"), Port::Mode::Output)) << port.errorString().toStdString();
    ASSERT_TRUE(port.write(allBytes()));
    // The port is closed before the other end is read, so closing must not throw away bytes still
    // waiting in the terminal.
    port.close();
    // No CR added before LF, nothing stripped or translated.
    EXPECT_EQ(pty.read(allBytes().size(), 10000), allBytes());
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
        // Settings belong to the terminal, not to a descriptor, so the test sees through its own
        // descriptor what the port has set. The port must still be open at this point.
        ASSERT_EQ(tcgetattr(pty.slave(), &tio), 0);
        EXPECT_EQ(cfgetospeed(&tio), c.speed);
        EXPECT_EQ(cfgetispeed(&tio), c.speed);
        EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
        EXPECT_FALSE(tio.c_cflag & PARENB);
        EXPECT_EQ(bool(tio.c_cflag & CSTOPB), c.twoStops);
        // With output processing on, the terminal could send a CR before each LF and spoil binary
        // data.
        EXPECT_FALSE(tio.c_oflag & OPOST);
    }

    Port port;
    ASSERT_TRUE(port.open(QStringLiteral("COM5"), Port::Mode::Output));
    // A speed the line has no setting for is refused with an error text, even though the port is
    // open.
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
    pty.write(answer);
    QByteArray got;
    // The answer may arrive in pieces, so parts are joined until all 11 bytes are there. An empty
    // part means that the wait ran out, and the break keeps the loop from going on forever.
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
        // The last four characters of the variable are the port name: VENDARO_PORT_LPT2 gives
        // LPT2.
        EXPECT_FALSE(port.open(QString::fromLatin1(c.env).right(4), Port::Mode::Output));
        EXPECT_TRUE(port.errorString().startsWith(QStringLiteral("No se puede abrir el puerto")))
            << port.errorString().toStdString();
        // Writing to a port that did not open returns false.
        EXPECT_FALSE(port.write("x"));
        EXPECT_FALSE(QFile::exists(c.target));  // a missing device is never created
    }
}

TEST(Ports, AWriteTheDeviceDoesNotTakeFailsAfterTheLimit)
{
    const int limit = 300;
    WriteTimeoutOverride timeout(limit);
    QTemporaryDir dir;
    PseudoTerminal pty("VENDARO_PORT_COM3");   // nobody reads its other end
    Fifo fifo(dir, "VENDARO_PORT_LPT2");       // its reader never reads
    ASSERT_TRUE(pty.ok());
    ASSERT_TRUE(fifo.openReader());
    // 4 MiB, so the write fills the buffer and then has to wait.
    const QByteArray ticket(4 << 20, 'x');     // more than either end holds

    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"COM3", "El puerto COM3 no responde. Compruebe que el aparato está encendido y conectado."},
        {"com3:9600,n,8,1", "El puerto COM3 no responde. Compruebe que el aparato está encendido y conectado."},
        {"LPT2:", "El puerto LPT2 no responde. Compruebe que el aparato está encendido y conectado."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Port port;
        ASSERT_TRUE(port.open(QString::fromLatin1(c.name), Port::Mode::Output)) << port.errorString().toStdString();
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(port.write(ticket));   // part of it went out: still a failure
        const qint64 waited = clock.elapsed();
        // The message names the bare port, in upper case and without colon or settings:
        // com3:9600,n,8,1 is told as COM3.
        EXPECT_EQ(port.errorString(), QString::fromUtf8(c.message));
        // It must neither give up before the 300 ms nor go on to a longer limit.
        EXPECT_GE(waited, limit);
        EXPECT_LT(waited, 4000);   // the limit set, well short of the default
        port.close();
    }
}

TEST(Ports, ASlowDeviceThatKeepsTakingBytesFinishes)
{
    // Each pause is far inside the limit; the whole write takes longer than it.
    WriteTimeoutOverride timeout(1000);
    QTemporaryDir dir;
    Fifo fifo(dir, "VENDARO_PORT_LPT3");
    ASSERT_TRUE(fifo.openReader());
    QByteArray ticket;
    while (ticket.size() < (1 << 20))
        ticket += allBytes();

    Port port;
    ASSERT_TRUE(port.open(QStringLiteral("LPT3"), Port::Mode::Output)) << port.errorString().toStdString();
    QByteArray got;
    // Reads on a thread of its own, as write() blocks this one until the bytes are taken. got
    // belongs to that thread until join(), which is why it needs no lock.
    std::thread printer([&] {
        while (got.size() < ticket.size()) {
            pollfd pfd {fifo.reader(), POLLIN, 0};
            // If the port stops sending, the wait ends after ten seconds, so join() below cannot
            // hang.
            if (::poll(&pfd, 1, 10000) <= 0)
                break;
            char buffer[16384];
            const ssize_t n = ::read(fifo.reader(), buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, n);
            // The ticket has 1048605 bytes and a read takes at most 16384, so there are at least
            // 65 reads with 30 ms after each, close to two seconds. A limit counted over the whole
            // write, and not since the last progress, would fail here.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    });
    const bool written = port.write(ticket);
    printer.join();
    EXPECT_TRUE(written) << port.errorString().toStdString();
    // Compared outside EXPECT_EQ so that a failure prints two sizes and not a megabyte of bytes.
    EXPECT_TRUE(got == ticket) << got.size() << " of " << ticket.size() << " bytes";
}

TEST(Ports, AFifoWithoutReaderFailsWithoutHangingOrEndingTheProgram)
{
    QTemporaryDir dir;
    Fifo fifo(dir, "VENDARO_PORT_COM6");

    // Nobody reading: the open fails at once instead of waiting for a reader.
    Port port;
    // A plain open of a FIFO for writing waits until somebody reads it; this one has to return
    // with an error.
    EXPECT_FALSE(port.open(QStringLiteral("COM6"), Port::Mode::Output));
    EXPECT_TRUE(port.errorString().startsWith(QStringLiteral("No se puede abrir el puerto COM6")))
        << port.errorString().toStdString();

    // The reader goes away after the open: the write fails, and the program goes on.
    ASSERT_TRUE(fifo.openReader());
    ASSERT_TRUE(port.open(QStringLiteral("COM6"), Port::Mode::Output)) << port.errorString().toStdString();
    fifo.closeReader();
    // Writing to a pipe without a reader raises SIGPIPE, which ends a program by default. Reaching
    // the next line shows that the port turns it into an ordinary error.
    EXPECT_FALSE(port.write(QByteArray("\x1Bp\x00", 3)));
    EXPECT_TRUE(port.errorString().startsWith(QStringLiteral("No se puede escribir en"))) << port.errorString().toStdString();
}

TEST(Ports, APortHasOneOpenerAtATime)
{
    QTemporaryDir dir;
    PseudoTerminal pty("VENDARO_PORT_COM4");
    ASSERT_TRUE(pty.ok());
    const QString file = dir.filePath(QStringLiteral("ticket.prn"));
    EnvOverride env("VENDARO_PORT_LPT3", file);

    // The second opener uses other spellings and another mode, since it is the device that is
    // taken and not the name as typed.
    const struct {
        const char* first;
        const char* second;
        Port::Mode secondMode;
        const char* message;
        bool plainFile;
    } cases[] = {
        {"COM4", "COM4", Port::Mode::Output, "El puerto COM4 está ocupado por otro programa.", false},
        {"COM4:9600,n,8,1", "com4:", Port::Mode::Input, "El puerto COM4 está ocupado por otro programa.", false},
        {"LPT3", "LPT3:", Port::Mode::Output, "El puerto LPT3 está ocupado por otro programa.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Port first;
        ASSERT_TRUE(first.open(QString::fromLatin1(c.first), Port::Mode::Output)) << first.errorString().toStdString();
        ASSERT_TRUE(first.write("abc"));
        Port second;
        // Both ports live in this one process, so the refusal must also work between two objects
        // of the same program.
        EXPECT_FALSE(second.open(QString::fromLatin1(c.second), c.secondMode));
        EXPECT_EQ(second.errorString(), QString::fromUtf8(c.message));
        EXPECT_FALSE(second.isOpen());
        if (c.plainFile) {   // the refused open did not empty what the first opener wrote
            EXPECT_EQ(readFile(file, "<unreadable>"), QByteArray("abc"));
        }
        first.close();
        // The object that was refused can be used again, and it succeeds as soon as the first has
        // closed.
        EXPECT_TRUE(second.open(QString::fromLatin1(c.second), c.secondMode)) << second.errorString().toStdString();
    }
}

TEST(Ports, ATerminalIsInExclusiveModeWhileOpen)
{
    PseudoTerminal pty("VENDARO_PORT_COM1");
    ASSERT_TRUE(pty.ok());
    // TIOCGEXCL tells whether the terminal is in exclusive mode. That mode refuses new opens only,
    // so the descriptor the test already holds goes on working.
    auto exclusive = [&] {
        int state = -1;
        EXPECT_EQ(::ioctl(pty.slave(), TIOCGEXCL, &state), 0);
        return state != 0;
    };

    Port port;
    ASSERT_TRUE(port.open(QStringLiteral("COM1"), Port::Mode::Output)) << port.errorString().toStdString();
    EXPECT_TRUE(exclusive());
    if (::geteuid() != 0) {
        // Another program's open is refused too (the superuser passes by design).
        const int other = ::open(pty.slavePath().toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
        EXPECT_LT(other, 0);
        EXPECT_EQ(errno, EBUSY);
        if (other >= 0)
            ::close(other);
    }
    // Closing leaves the terminal open to others, though the test still holds it.
    port.close();
    // The mode belongs to the terminal, which stays alive through the test's descriptor, so
    // close() has to lift it; closing the port's own descriptor would not be enough.
    EXPECT_FALSE(exclusive());
}
