// Every built-in scalar function of the engine, called through the SQL console's run
// (SQL::Ejecuta_SQL, the bounds of the console and of "Auto.sql") on texts of 2 MB and 1 MB that
// make the comparing ones compare longest, in three orders: each statement ends, is refused by the
// function, or is stopped and named ("no ha terminado en ...", or "no terminaría en ..." when
// refused before it ran). There is no floor by hand: what is measured is the longest statement's
// wall time against the time bound (the shop's "Auto_Tiempo.ini", 5 s by default); processor time
// is printed beside it. Goal: 2 times the bound at most, for every statement.
// Those stopped are weighed before they run (the product of their two longest texts), so some that
// would end in milliseconds on two long texts (nullif, substr, the date and JSON functions) are
// stopped too, at once.
// Runs of 17 Dec 2026 (Release, pinned to core 4, the default size; load 9-10): 99 functions, 297
// statements, each run 162 ended, 114 stopped and named, 21 refused by the function, none told wrong;
// the longest statement 67 ms, 318 ms, 194 ms and 1,309 ms of wall time against the bound of 5,000 ms
// (0.01 to 0.26; its processor time 20-68 ms: the rest is the other processes on the core): within
// its goal in every run.
// Usage: bench_funciones_acotadas [bytes] [seconds]
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "foundation/SQL.h"
#include "platform/database.h"
#include "platform/excerpt.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "shop_data.h"

int main(int argc, char** argv)
{
    const int bytes = argc > 1 ? std::atoi(argv[1]) : 2000000;
    const QString segundos = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("5");
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    if (!platform::writeLines(dir.filePath(SQL::kFicheroTiempoAuto), {segundos}))
        shopdata::die(QStringLiteral("no se pudo escribir el límite de tiempo"));
    const int limiteMs = SQL::Limite_Auto_Ms();
    const QString base = QStringLiteral("Prueba.mdb");
    std::vector<std::pair<QString, int>> funciones;
    {
        auto db = platform::Database::create(dir.filePath(base));
        if (!db || !db->execute(QStringLiteral("CREATE TABLE T (A TEXT)")) || !db->execute(QStringLiteral("INSERT INTO T VALUES ('uno')")))
            shopdata::die(QStringLiteral("no se pudo crear la base"));
        auto rs = db->openRecordset(QStringLiteral("SELECT DISTINCT name, narg FROM pragma_function_list WHERE builtin "
                                                   "AND type = 's' AND narg <> 0 ORDER BY name, narg"));
        if (!rs)
            shopdata::die(db->lastError());
        for (; !rs->eof(); rs->moveNext())
            funciones.emplace_back(rs->text(QStringLiteral("name")), int(rs->value(QStringLiteral("narg")).toLongLong()));
    }
    // The long one, one a byte longer that is found nowhere in it, one whose 'a' comes last.
    const QString largo = QStringLiteral("printf('%.*c', %1, 'a')").arg(bytes);
    const QString casiIgual = QStringLiteral("(printf('%.*c', %1, 'a') || 'b')").arg(bytes / 2);
    const QString otroPrimero = QStringLiteral("(printf('%.*c', %1, 'b') || 'a')").arg(bytes / 2);
    const QString ordenes[][2] = {{largo, casiIgual}, {largo, otroPrimero}, {casiIgual, largo}};

    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    double masLenta = 0, cpuMasLenta = 0;
    QString cualMasLenta;
    QStringList nombresDetenidas;
    int terminadas = 0, detenidas = 0, rechazadas = 0, sinNombre = 0;
    for (const auto& [nombre, argumentos] : funciones) {
        const int n = argumentos < 0 ? 3 : std::min(argumentos, 3);
        for (const auto& orden : ordenes) {
            QStringList valores;
            for (int i = 0; i < n; ++i)
                valores << orden[std::min(i, 1)];
            const QString sentencia = QStringLiteral("UPDATE T SET A = typeof(%1(%2))").arg(nombre, valores.join(u','));
            mensajes.clear();
            QElapsedTimer reloj;
            reloj.start();
            const double cpu0 = shopdata::cpuMicros();
            const bool hecha = SQL::Ejecuta_SQL(sentencia, base, false);
            const double cpu = shopdata::cpuMicros() - cpu0;
            const double pared = double(reloj.nsecsElapsed()) / 1000.0;
            if (pared > masLenta) {
                masLenta = pared;
                cpuMasLenta = cpu;
                cualMasLenta = sentencia;
            }
            const QString texto = mensajes.texts().value(0);
            if (hecha)
                ++terminadas;
            else if (texto.contains(QStringLiteral(" no ha terminado en ")) || texto.contains(QStringLiteral(" no terminaría en "))) {
                ++detenidas;
                if (!nombresDetenidas.contains(nombre))
                    nombresDetenidas << nombre;
            }
            else if (!texto.isEmpty())
                ++rechazadas;
            if (mensajes.texts().size() != 1 || (hecha != texto.endsWith(QStringLiteral(" fue ejecutado con éxito.")))) {
                ++sinNombre;
                std::printf("not told as it ended: %s -> %s\n", qPrintable(platform::excerpt(sentencia)),
                            qPrintable(mensajes.texts().join(u'|')));
            }
        }
    }
    std::printf("%zu built-in functions, %d statements on texts of %d bytes, bound %d ms: %d ended, %d stopped and named, "
                "%d refused by the function, %d not told\n",
                funciones.size(), terminadas + detenidas + rechazadas, bytes, limiteMs, terminadas, detenidas, rechazadas,
                sinNombre);
    std::printf("stopped: %s\n", qPrintable(nombresDetenidas.join(u' ')));
    std::printf("the longest: %s (processor %.0f us)\n", qPrintable(platform::excerpt(cualMasLenta)), cpuMasLenta);
    shopdata::report("longest statement against the time bound (wall)", masLenta, limiteMs * 1000.0, 2.0);
    return sinNombre == 0 ? 0 : 1;
}
