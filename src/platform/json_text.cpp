#include "platform/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <cmath>

namespace platform {

void JsonText::separate()
{
    if (!m_first)
        m_text += ',';
    m_first = false;
}

JsonText& JsonText::open(char mark)
{
    separate();
    m_text += mark;
    m_first = true;
    return *this;
}

JsonText& JsonText::close(char mark)
{
    m_text += mark;
    m_first = false;
    return *this;
}

JsonText& JsonText::key(QLatin1StringView name)
{
    separate();
    m_text += '"';
    m_text += QByteArrayView(name.data(), name.size());
    m_text += "\":";
    m_first = true;   // the value follows with no comma
    return *this;
}

JsonText& JsonText::value(const QString& text)
{
    separate();
    // Printable text and whole characters go as they are; anything to escape (quotes, control
    // characters, a lone half of a pair) as Qt's own writer writes it.
    bool simple = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == u'"' || u == u'\\' || c.isSurrogate()) {
            simple = false;
            break;
        }
    }
    if (simple) {
        m_text += '"';
        m_text += text.toUtf8();
        m_text += '"';
    } else {
        const QByteArray uno = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
        m_text += QByteArrayView(uno).sliced(1, uno.size() - 2);
    }
    return *this;
}

JsonText& JsonText::value(double number)
{
    separate();
    // A whole number up to 2^53 is kept as an integer by QJsonValue; other numbers go in their
    // shortest form; what is not finite is null.
    if (!std::isfinite(number))
        m_text += "null";
    else if (number == std::trunc(number) && std::fabs(number) <= 9007199254740992.0)
        m_text += QByteArray::number(qint64(number));
    else
        m_text += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    return *this;
}

JsonText& JsonText::value(bool yes)
{
    separate();
    m_text += yes ? "true" : "false";
    return *this;
}

JsonText& JsonText::null()
{
    separate();
    m_text += "null";
    return *this;
}

} // namespace platform
