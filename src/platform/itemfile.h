#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Item files: text read item by item, as the system's settings files are read.
// An item ends at a comma or a line end; an item in double quotes may hold commas and line ends
// and loses its quotes (no escape for an inner quote: the item ends at the next quote);
// blanks before and after an unquoted item are dropped.
namespace platform {

class ItemReader {
public:
    explicit ItemReader(const QString& text);
    // Reads the whole file (Windows-1252); nullopt when it cannot be read.
    static std::optional<ItemReader> fromFile(const QString& path);

    bool atEnd() const;
    // The next item; "" past the end (check atEnd first where it matters).
    QString next();
    // The next item read as a number (its leading number; 0 when none).
    double nextNumber();
    // Every remaining item.
    QStringList rest();

private:
    QString m_text;
    int m_pos = 0;
};

// Splits a whole text into its items.
QStringList readItems(const QString& text);

// A text written for item reading: in double quotes.
QString quotedItem(const QString& text);

} // namespace platform
