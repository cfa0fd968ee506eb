#include "platform/ports.h"
#include "platform/system_errors.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

int portWriteTimeoutMs = 5000;

QString systemError()
{
    return systemErrorText(errno);
}

// Holds SIGPIPE back while a write runs, so that a FIFO whose reader went away fails the write
// (EPIPE) instead of ending the program.
class PortSigpipeHold {
public:
    PortSigpipeHold()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        m_wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
        m_held = pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous) == 0;
    }
    ~PortSigpipeHold()
    {
        if (m_held)
            pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    // Takes back the SIGPIPE this write raised, before the mask is restored.
    void discardRaised()
    {
        if (!m_held || m_wasPending)
            return;
        const timespec now {0, 0};
        while (sigtimedwait(&m_pipe, nullptr, &now) < 0 && errno == EINTR) {
        }
    }

private:
    sigset_t m_pipe;
    sigset_t m_previous;
    bool m_wasPending = false;
    bool m_held = false;
};

speed_t speedOf(int baud)
{
    switch (baud) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

// "9600,n,8,1" with optional blanks; nullopt when it is not a serial setting.
std::optional<SerialSettings> parseSerial(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d+)\\s*,\\s*([neoNEO])\\s*,\\s*([5-8])\\s*,\\s*([12])\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    SerialSettings s;
    s.baud = m.captured(1).toInt();
    s.parity = m.captured(2).toUpper().at(0).toLatin1();
    s.dataBits = m.captured(3).toInt();
    s.stopBits = m.captured(4).toInt();
    return s;
}

// The bare port name ("COM2") of a port name or a port name with serial settings; empty for
// anything else.
QString portNameOf(const QString& name)
{
    if (isPortName(name))
        return name.toUpper().remove(QLatin1Char(':'));
    const int colon = name.indexOf(QLatin1Char(':'));
    if (colon > 0 && isPortName(name.left(colon)) && parseSerial(name.mid(colon + 1)))
        return name.left(colon).toUpper();
    return {};
}

} // namespace

bool isPortName(const QString& name)
{
    // LPT1-LPT3 or COM1-COM6 in any letter case, then ':' at most (and, as a pattern's end
    // allows, one final line break). Asked for every path of the data folder: no pattern engine.
    QStringView n(name);
    if (n.endsWith(u'\n'))
        n.chop(1);
    if (n.endsWith(u':'))
        n.chop(1);
    if (n.size() != 4)
        return false;
    const char16_t cifra = n.at(3).unicode();
    const QStringView raiz = n.first(3);
    if (raiz.compare(u"LPT", Qt::CaseInsensitive) == 0)
        return cifra >= u'1' && cifra <= u'3';
    if (raiz.compare(u"COM", Qt::CaseInsensitive) == 0)
        return cifra >= u'1' && cifra <= u'6';
    return false;
}

std::optional<QString> portDevicePath(const QString& name)
{
    if (!isPortName(name))
        return std::nullopt;
    const QString upper = name.toUpper().remove(QLatin1Char(':'));
    const QByteArray override = qgetenv("VENDARO_PORT_" + upper.toLatin1());
    if (!override.isEmpty())
        return QString::fromLocal8Bit(override);
    const int index = upper.right(1).toInt() - 1;
    if (upper.startsWith(QLatin1String("COM")))
        return QStringLiteral("/dev/ttyS%1").arg(index);
    return QStringLiteral("/dev/lp%1").arg(index);
}

PortTarget portTarget(const QString& name)
{
    if (auto path = portDevicePath(name))
        return {*path, std::nullopt};
    const int colon = name.indexOf(QLatin1Char(':'));
    if (colon > 0) {
        if (auto path = portDevicePath(name.left(colon))) {
            if (auto serial = parseSerial(name.mid(colon + 1)))
                return {*path, serial};
        }
    }
    return {name, std::nullopt};
}

int Port::writeTimeout()
{
    return portWriteTimeoutMs;
}

void Port::setWriteTimeout(int milliseconds)
{
    portWriteTimeoutMs = qMax(0, milliseconds);
}

Port::~Port()
{
    close();
}

bool Port::open(const QString& name, Mode mode)
{
    close();
    m_error.clear();
    const PortTarget target = portTarget(name);
    m_path = target.path;
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("No se ha indicado ningún puerto.");
        return false;
    }
    const QString portName = portNameOf(name);
    m_label = portName.isEmpty() ? QStringLiteral("El dispositivo %1").arg(m_path)
                                 : QStringLiteral("El puerto %1").arg(portName);
    const QString busy = QStringLiteral("%1 está ocupado por otro programa.");

    // Non-blocking for good: a serial line without carrier does not hang the open, and a
    // device that stops taking bytes does not hang a write.
    int flags = O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    if (mode == Mode::Output) {
        flags |= O_WRONLY;
        // A missing device must not become a plain file under /dev. A plain file named as a
        // port keeps what earlier openings wrote (a drawer kick after its ticket).
        if (!m_path.startsWith(QLatin1String("/dev/")))
            flags |= O_CREAT | O_APPEND;
    } else if (mode == Mode::ReadWrite) {
        flags |= O_RDWR;
    } else {
        flags |= O_RDONLY;
    }
    const QByteArray path = m_path.toLocal8Bit();
    do {
        m_fd = ::open(path.constData(), flags, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        if (errno == EBUSY)
            m_error = busy.arg(m_label);
        else
            m_error = QStringLiteral("No se puede abrir el puerto %1 (%2): %3. Compruebe que el aparato "
                                     "está conectado y encendido.")
                          .arg(name, m_path, systemError());
        return false;
    }

    struct stat st {};
    const bool plainFile = fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
    if (plainFile && portName.isEmpty())
        m_label = QStringLiteral("El fichero %1").arg(m_path);
    // One opener at a time: a lock for every opener of this program, and on a terminal the
    // exclusive mode that refuses any other program's open as well.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        m_error = busy.arg(m_label);
        close();
        return false;
    }
    if (::isatty(m_fd)) {
        m_exclusiveTty = ::ioctl(m_fd, TIOCEXCL) == 0;
        // Bytes pass unchanged: no echo, no line editing, no CR/LF translation.
        termios tio {};
        if (tcgetattr(m_fd, &tio) == 0) {
            cfmakeraw(&tio);
            tio.c_cflag |= CLOCAL | CREAD;
            tio.c_cc[VMIN] = 0;
            tio.c_cc[VTIME] = 0;
            tcsetattr(m_fd, TCSANOW, &tio);
        }
    }

    if (target.serial && !setSerial(*target.serial)) {
        close();
        return false;
    }
    return true;
}

bool Port::setSerial(const SerialSettings& settings)
{
    if (m_fd < 0) {
        m_error = QStringLiteral("El puerto no está abierto.");
        return false;
    }
    if (!::isatty(m_fd))
        return true;
    const speed_t speed = speedOf(settings.baud);
    if (speed == B0 || settings.dataBits < 5 || settings.dataBits > 8) {
        m_error = QStringLiteral("Configuración de puerto serie no válida (%1 baudios, %2 bits).")
                      .arg(settings.baud)
                      .arg(settings.dataBits);
        return false;
    }
    termios tio {};
    if (tcgetattr(m_fd, &tio) != 0) {
        m_error = QStringLiteral("No se puede leer la configuración de %1: %2").arg(m_path, systemError());
        return false;
    }
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    tio.c_cflag |= sizes[settings.dataBits - 5];
    if (settings.parity == 'E')
        tio.c_cflag |= PARENB;
    else if (settings.parity == 'O')
        tio.c_cflag |= PARENB | PARODD;
    if (settings.stopBits == 2)
        tio.c_cflag |= CSTOPB;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        m_error = QStringLiteral("No se puede configurar el puerto %1: %2").arg(m_path, systemError());
        return false;
    }
    return true;
}

bool Port::write(const QByteArray& bytes)
{
    if (m_fd < 0) {
        m_error = QStringLiteral("El puerto no está abierto.");
        return false;
    }
    PortSigpipeHold sigpipe;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    QDeadlineTimer deadline(portWriteTimeoutMs);
    bool refusedWhenReady = false;
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(left));
        if (n > 0) {
            data += n;
            left -= n;
            deadline.setRemainingTime(portWriteTimeoutMs);
            refusedWhenReady = false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            const int failure = errno;
            m_error = QStringLiteral("No se puede escribir en %1: %2. Compruebe que el aparato está "
                                     "conectado y encendido.")
                          .arg(m_path, systemError());
            if (failure == EPIPE)
                sigpipe.discardRaised();
            return false;
        }
        if (deadline.hasExpired()) {
            // What is still queued would only hold up the close: it goes.
            if (::isatty(m_fd))
                tcflush(m_fd, TCOFLUSH);
            m_error = QStringLiteral("%1 no responde. Compruebe que el aparato está encendido y conectado.")
                          .arg(m_label);
            return false;
        }
        // A device that reports itself always ready (a parallel port) would spin here.
        if (refusedWhenReady)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pollfd pfd {m_fd, POLLOUT, 0};
        const int ready = ::poll(&pfd, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        refusedWhenReady = ready > 0;
    }
    return true;
}

QByteArray Port::read(int maxBytes, int timeoutMs)
{
    if (m_fd < 0 || maxBytes <= 0)
        return {};
    pollfd pfd {m_fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&pfd, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0 || !(pfd.revents & POLLIN))
        return {};
    QByteArray buffer(maxBytes, Qt::Uninitialized);
    ssize_t n;
    do {
        n = ::read(m_fd, buffer.data(), size_t(maxBytes));
    } while (n < 0 && errno == EINTR);
    if (n <= 0)
        return {};
    buffer.truncate(n);
    return buffer;
}

void Port::close()
{
    if (m_fd >= 0) {
        // The exclusive mode would outlive this close while another end keeps the terminal open.
        if (m_exclusiveTty)
            ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
    }
    m_fd = -1;
    m_exclusiveTty = false;
}

} // namespace platform
