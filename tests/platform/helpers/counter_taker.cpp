// Takes numbers from one counter row, as a till does: counter_taker <database> <count>.
// Prints "listo" once the database is open, then each number taken on its own line; each
// number is read and raised inside a write transaction.
#include <QString>
#include <cstdio>

#include "platform/database.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QString error;
    auto db = platform::Database::open(QString::fromLocal8Bit(argv[1]), &error);
    if (!db) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const int count = QString::fromLatin1(argv[2]).toInt();
    // Ready: the caller may hold the write lock until every taker has said so.
    std::printf("listo\n");
    std::fflush(stdout);
    for (int i = 0; i < count; ++i) {
        platform::Transaction tx(*db);
        const qint64 next = db->scalar("SELECT Valor FROM Contadores WHERE Tipo = ?", {"Ticket"}).toLongLong() + 1;
        if (!tx.ok() || !db->execute("UPDATE Contadores SET Valor = ? WHERE Tipo = ?", {next, "Ticket"})
            || !tx.commit()) {
            std::fprintf(stderr, "%s\n", qPrintable(db->lastError()));
            return 1;
        }
        std::printf("%lld\n", static_cast<long long>(next));
    }
    return 0;
}
