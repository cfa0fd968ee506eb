#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Catches the lines the program writes to its log (qWarning, qInfo...) while it lives, instead
// of letting them reach the standard error.
namespace testing_support {

class LogCapture {
public:
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handler)) { current() = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return m_lines; }

private:
    static LogCapture*& current()
    {
        static LogCapture* c = nullptr;
        return c;
    }
    static void handler(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (current())
            current()->m_lines << text;
    }

    QtMessageHandler m_previous;
    QStringList m_lines;
};

} // namespace testing_support
