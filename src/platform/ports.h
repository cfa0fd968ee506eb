#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Ports opened as files: the ticket printer, cash drawer, pole display and scale.
// A port name (LPT1-LPT3, COM1-COM6, any letter case, with or without a trailing colon as in
// "LPT1:") maps to a device path: COMn -> /dev/ttyS(n-1), LPTn -> /dev/lp(n-1). The environment
// variable VENDARO_PORT_<NAME> (VENDARO_PORT_COM1=/dev/ttyUSB0) points a port elsewhere: a USB
// printer, a serial adapter, a pseudo-terminal, a FIFO or a plain file.
namespace platform {

// True for LPT1-LPT3 and COM1-COM6 in any letter case, alone or with one trailing colon
// ("COM2:"); " LPT1", "COM7" or "COM1::" are not ports.
bool isPortName(const QString& name);

// The device path of a port name (after the environment override), or nullopt for any other name.
std::optional<QString> portDevicePath(const QString& name);

// Serial line settings as written after a port name: "COM1:9600,n,8,1".
struct SerialSettings {
    int baud = 9600;
    char parity = 'N';  // 'N', 'E' or 'O'
    int dataBits = 8;
    int stopBits = 1;
};

// What a port or file name given to Port::open means: "COM2:9600,n,8,1" (blanks allowed
// around the values) is the port COM2 with those serial settings; "LPT1" is the port LPT1;
// anything else (a file of the data folder such as a printer share name) is a path used as given.
struct PortTarget {
    QString path;                          // device path or file path
    std::optional<SerialSettings> serial;  // set when the name carried serial settings
};
PortTarget portTarget(const QString& name);

// One open port or file. Bytes go out exactly as given (no encoding, no line-end change):
// a terminal is put in raw mode when opened, and its line settings are set only when asked.
// Nothing waits without limit: opening never waits for the device, and a write fails when the
// device stops taking bytes for longer than writeTimeout().
// A port is held exclusively while open: a second opener (this program or another) is refused.
class Port {
public:
    // ReadWrite: one opening for a request and its answer (a scale), never created or emptied.
    enum class Mode { Output, Input, ReadWrite };

    // How long a write waits for the device to take more bytes, in milliseconds (5000 unless
    // set): the wait starts again whenever some bytes go out, so a slow printer that keeps
    // taking them finishes a long ticket.
    static int writeTimeout();
    static void setWriteTimeout(int milliseconds);

    Port() = default;
    ~Port();
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    // Opens a port name, a port name with serial settings, or a file path.
    // Output adds to the end of a plain file (created when missing); device paths under /dev
    // are never created. False with errorString() set when it cannot be opened or another
    // opener holds it.
    bool open(const QString& name, Mode mode);
    // Sets baud, parity, data and stop bits on an open terminal; a plain file or a printer
    // device ignores it and gives true.
    bool setSerial(const SerialSettings& settings);
    bool isOpen() const { return m_fd >= 0; }
    // Writes every byte; false when the device refuses them or stops taking them for longer
    // than writeTimeout() (errorString() says why; part of the bytes may have gone out).
    bool write(const QByteArray& bytes);
    // Waits up to timeoutMs for input and gives what is there (at most maxBytes), as soon as
    // some has arrived. Empty on time-out, at the end of a file or on an error.
    QByteArray read(int maxBytes, int timeoutMs);
    void close();
    QString errorString() const { return m_error; }

private:
    int m_fd = -1;
    bool m_exclusiveTty = false;
    QString m_path;
    QString m_label;   // "El puerto LPT1" or "El dispositivo <path>", for messages
    QString m_error;
};

} // namespace platform
