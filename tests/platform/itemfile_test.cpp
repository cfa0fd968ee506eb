/*
 * Checks that text splits into items at commas and line ends, with quotes keeping both inside an
 * item, and that a reader hands items out one at a time.
 */
#include <gtest/gtest.h>

#include "platform/itemfile.h"

using platform::readItems;

TEST(ItemFile, SplitsAtCommasAndLineEnds)
{
    const struct {
        const char* text;
        QStringList items;
    } cases[] = {
        {"a,b\r\nc", {"a", "b", "c"}},
        {" 1 \r\n 2 \r\nvalor", {"1", "2", "valor"}},
        {"\"uno, dos\",tres", {"uno, dos", "tres"}},
        {"\"línea\r\notra\"\r\nfin", {"línea\r\notra", "fin"}},
        {"a\nb", {"a", "b"}},
        {"  x  ,  y", {"x", "y"}},
        {"a,,b", {"a", "", "b"}},
        {"\"sin cierre", {"sin cierre"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readItems(QString::fromUtf8(c.text)), c.items) << c.text;
}

TEST(ItemFile, NumbersAndEnd)
{
    // The line end after -1.5 opens no further item, so atEnd() is already true.
    platform::ItemReader reader(QStringLiteral(" 2 \r\n-1.5 \r\n"));
    EXPECT_EQ(reader.nextNumber(), 2);
    EXPECT_EQ(reader.nextNumber(), -1.5);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.next(), QString());
}
