#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// A compact JSON text written piece by piece, the same bytes QJsonDocument::toJson(Compact)
// writes for the same object, without building one. The caller writes each object's keys in
// the order QJsonObject keeps them (sorted).
class JsonText {
public:
    JsonText& beginObject() { return open('{'); }
    JsonText& endObject() { return close('}'); }
    JsonText& beginArray() { return open('['); }
    JsonText& endArray() { return close(']'); }
    JsonText& key(QLatin1StringView name);
    JsonText& value(const QString& text);
    JsonText& value(double number);
    JsonText& value(bool yes);
    JsonText& value(const char*) = delete;   // would be taken as a bool
    JsonText& null();
    QByteArray bytes() const { return m_text; }

private:
    JsonText& open(char mark);
    JsonText& close(char mark);
    void separate();
    QByteArray m_text;
    bool m_first = true;   // nothing written yet in the open object or array
};

} // namespace platform
