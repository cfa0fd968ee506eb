#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// A compact JSON text written piece by piece, the same bytes QJsonDocument::toJson(Compact)
// writes for the same object, without building one. The caller writes each object's keys in
// the order QJsonObject keeps them (sorted).
class JsonText {
public:
    JsonText& beginObject();
    JsonText& endObject();
    JsonText& beginArray();
    JsonText& endArray();
    JsonText& key(QLatin1StringView name);
    JsonText& value(const QString& text);
    JsonText& value(double number);
    JsonText& value(bool yes);
    JsonText& null();
    QByteArray bytes() const { return m_text; }

private:
    void separate();
    QByteArray m_text;
    bool m_first = true;   // nothing written yet in the open object or array
};

} // namespace platform
