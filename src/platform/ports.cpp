#include "platform/ports.h"

#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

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

} // namespace

bool isPortName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^(LPT[1-3]|COM[1-6])$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

std::optional<QString> portDevicePath(const QString& name)
{
    if (!isPortName(name))
        return std::nullopt;
    const QString upper = name.toUpper();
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
    const int colon = name.indexOf(QLatin1Char(':'));
    if (colon > 0) {
        const QString port = name.left(colon);
        if (auto path = portDevicePath(port)) {
            if (auto serial = parseSerial(name.mid(colon + 1)))
                return {*path, serial};
        }
    }
    if (auto path = portDevicePath(name))
        return {*path, std::nullopt};
    return {name, std::nullopt};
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

    // Non-blocking while opening, so that a serial line without carrier does not hang the open.
    int flags = O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    if (mode == Mode::Output) {
        flags |= O_WRONLY;
        // A missing device must not become a plain file under /dev.
        if (!m_path.startsWith(QLatin1String("/dev/")))
            flags |= O_CREAT;
    } else {
        flags |= O_RDONLY;
    }
    const QByteArray path = m_path.toLocal8Bit();
    do {
        m_fd = ::open(path.constData(), flags, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        m_error = QStringLiteral("No se puede abrir el puerto %1 (%2): %3")
                      .arg(name, m_path, systemError());
        return false;
    }

    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    if (::isatty(m_fd)) {
        // Bytes pass unchanged: no echo, no line editing, no CR/LF translation.
        termios tio {};
        if (tcgetattr(m_fd, &tio) == 0) {
            cfmakeraw(&tio);
            tio.c_cflag |= CLOCAL | CREAD;
            tio.c_cc[VMIN] = 0;
            tio.c_cc[VTIME] = 0;
            tcsetattr(m_fd, TCSANOW, &tio);
        }
    } else if (mode == Mode::Output) {
        // A plain file opened for output starts empty, as a file opened for output does.
        struct stat st {};
        if (fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(m_fd, 0) != 0) {
            m_error = QStringLiteral("No se puede vaciar el fichero %1: %2").arg(m_path, systemError());
            close();
            return false;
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
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = QStringLiteral("No se puede escribir en %1: %2").arg(m_path, systemError());
            return false;
        }
        data += n;
        left -= n;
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
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
