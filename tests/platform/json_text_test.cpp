/*
 * Compares the bytes JsonText writes with what QJsonDocument gives in compact form for the same
 * data. comparaValor does so for one value at a time; the number and text tests feed it fixed edge
 * cases first and then pseudo-random ones from a fixed seed, so that a failure repeats. The last
 * test compares one nested document.
 */
#include "platform/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// One value written both ways, alone and inside an object beside another key.
void comparaValor(const QJsonValue& v, const std::function<void(platform::JsonText&)>& escribe, const QString& que)
{
    platform::JsonText t;
    t.beginObject().key(QLatin1StringView("a"));
    escribe(t);
    // Writing the value twice in an array also compares the comma between elements: 1.5 gives
    // {"a":1.5,"b":[1.5,1.5]}.
    t.key(QLatin1StringView("b")).beginArray();
    escribe(t);
    escribe(t);
    t.endArray().endObject();
    // QJsonObject gives its keys back sorted, so a must be written before b above, as l before z
    // in the nested test.
    const QJsonObject o {{QStringLiteral("a"), v}, {QStringLiteral("b"), QJsonArray {v, v}}};
    // A failed ASSERT leaves only this function; the caller's loop goes on with its next value.
    ASSERT_EQ(t.bytes(), QJsonDocument(o).toJson(QJsonDocument::Compact)) << qPrintable(que);
}

} // namespace

TEST(JsonText, NumbersAsQtWritesThem)
{
    const double filas[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.1 + 0.2, 3.0, 1.5, -2.25, 21.0, 1234.56, 999999.99,
                            9007199254740992.0, 9007199254740994.0, -9007199254740992.0, 1e15, 1e16, 1e21, 1e300,
                            -1e-7, 5e-324, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), std::nan("")};
    for (const double d : filas)
        comparaValor(QJsonValue(d), [&](platform::JsonText& t) { t.value(d); }, QString::number(d, 'g', 17));

    // Amounts in cents and random doubles of every size.
    std::mt19937_64 azar(107);
    for (int k = 0; k < 20000; ++k) {
        double d;
        // The first kind runs from -1000000.00 to 999999.99, the second scales a whole number
        // below 2^53 by a power of two from -100 to 99, and the third takes any 64 bits, NaN and
        // the infinities included.
        if (k % 3 == 0)
            d = double(qint64(azar() % 200000000) - 100000000) / 100.0;
        else if (k % 3 == 1)
            d = std::ldexp(double(azar() % (1ull << 53)), int(azar() % 200) - 100) * (azar() % 2 ? 1 : -1);
        else
            d = std::bit_cast<double>(azar());
        comparaValor(QJsonValue(d), [&](platform::JsonText& t) { t.value(d); }, QString::number(d, 'g', 17));
    }
}

TEST(JsonText, TextsAsQtWritesThem)
{
    // The halves 0xd83d and 0xde00 on their own have no valid UTF-8 form, so what is compared
    // there is what Qt puts in their place.
    const QString filas[] = {QString(), QString(""), QStringLiteral("Contado"), QStringLiteral("Ñandú «ç» €"),
                             QStringLiteral("a\"b\\c/d"), QStringLiteral("línea\nnueva\ttab\r\b\f"),
                             QString(QChar(0x01)) + QChar(0x1f) + QChar(0x7f), QStringLiteral("😀 emoji"),
                             QString(QChar(0xd83d)) + u'x', QString(QChar(0xde00)), QStringLiteral("\u2028\u00a0")};
    for (const QString& s : filas)
        comparaValor(QJsonValue(s), [&](platform::JsonText& t) { t.value(s); }, s);

    std::mt19937 azar(9);
    static const char16_t letras[] = {u'a', u'Z', u'0', u' ', u'"', u'\\', u'/', 0x01, 0x0a, 0x1f, 0x7f, 0xe9, 0x20ac,
                                      0xd83d, 0xde00, 0xfffd, 0xffff};
    for (int k = 0; k < 5000; ++k) {
        QString s;
        // Lengths run from 0 to 7, and the two surrogate halves among the letters meet in the
        // right order, the wrong one or not at all.
        for (int i = int(azar() % 8); i > 0; --i)
            s += QChar(letras[azar() % std::size(letras)]);
        comparaValor(QJsonValue(s), [&](platform::JsonText& t) { t.value(s); }, s.toHtmlEscaped());
    }
}

TEST(JsonText, NestedObjectsBoolsAndNull)
{
    platform::JsonText t;
    t.beginObject()
        .key(QLatin1StringView("l"))
        .beginArray()
        .beginObject()
        .key(QLatin1StringView("n"))
        .null()
        .key(QLatin1StringView("s"))
        .value(true)
        .endObject()
        .beginObject()
        .endObject()
        .beginArray()
        .endArray()
        .endArray()
        .key(QLatin1StringView("z"))
        .value(false)
        .endObject();
    const QJsonObject o {{QStringLiteral("l"), QJsonArray {QJsonObject {{QStringLiteral("n"), QJsonValue()}, {QStringLiteral("s"), true}},
                                                           QJsonObject(), QJsonArray()}},
                         {QStringLiteral("z"), false}};
    EXPECT_EQ(t.bytes(), QJsonDocument(o).toJson(QJsonDocument::Compact));
}
