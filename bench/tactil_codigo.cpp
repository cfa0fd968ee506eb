// A code scanned in the touch till window on a "Ventas.mdb" of 100,000 articles made by the
// program's creation code, the currency set in its window as a new shop's and a ticket price on
// every article, measured as the window takes it:
//  - the window's call (Tactil::Introduce_Codigo on the statements the window keeps, with the
//    settings held as the window holds them while open) against the same scan by hand, each case
//    its own: raw indexed lookups prepared once on a kept connection, by bar code and, when that
//    misses, by supplier reference, the price written out (goal: 2x);
//  - keys to painted: the code typed in the window's txtVisor, Return, until the window has
//    painted what changed (its pending events sent, as the event loop would), against a plain Qt
//    window doing the raw lookup and showing by hand what the till shows after a scan (goal: 1.5x
//    in every round): a line box, the list's cells and the total in the till's places, letters and
//    colours; the scanned line's six cells filled, the list scrolled to keep the entry row in view,
//    the entry row highlighted, a code's or an amount's letter made smaller until it fits its cell
//    (found once when its text changes), the total, the arrow shown once the list scrolls. Both
//    windows open together, 9 rounds of the same codes on each side, each side's processor time,
//    the side that goes first alternating; the median, the spread and the rounds within the goal.
// Each side is timed on a connection already in use (one untimed pass first), as the till keeps
// its connection, statements and settings for as long as it is open.
// Callgrind of 495 scans a side (2,000 articles): the till 1,649 million instructions, the plain
// window 1,644 million (1.00); both paint about 72 labels a scan and measure about 75 texts for
// their letter. The unknown code reads below 1: the till asks for code or reference in one
// statement where the floor makes two lookups.
// Runs of 17 Dec 2026 (Release, main's build, pinned to core 5, the other helpers' builds and tests
// on the other cores, load 4.3 for two runs and 3.7-3.8 for two; the default size): keys to painted
// median 1.12 (1.03-1.65), 1.07 (0.79-1.59), 1.13 (1.10-1.69), 1.14 (1.08-1.15): within 1.5 in 33 of
// 36 rounds. The window's calls: by bar code 1.39, 1.36, 1.44, 1.30; by supplier reference 1.01,
// 1.07, 0.94, 0.99; unknown code 0.72, 0.70, 0.71, 0.74: within 2 in every run. Each of the three
// rounds over 1.5 is one side's processor time moving for that round alone, the same scans on
// each side every round: the till's 69.4 ms against 39.7-45.9 ms in that run's rounds but the next
// (1.65); the plain window's 39.0 ms against 46.1-68.2 ms (1.59), and 42.3 ms against 58.8-64.7
// ms with the till's 71.6 ms within its 65.6-74.0 (1.69). The goal of every round is not held at
// this load; the work of the two sides is equal (above).
// Usage: bench_tactil_codigo [scans] [articles]
#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <vector>

#include "dialogs/Monedas.h"
#include "dialogs/YesNoMem.h"
#include "masters/Arts_Unidad.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "pos/Tactil.h"
#include "pos/windows/frmTactil.h"
#include "shop_data.h"

namespace {

void pressReturn(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &release);
}

// A new ticket once this many lines are on it, as a shop's tickets are short.
constexpr int kLinesPerTicket = 20;
// Untimed scans before each side is timed.
constexpr int kWarmScans = 1000;
// Rounds of keys to painted, each side's scans of a round timed together.
constexpr int kPaintedRounds = 9;

// The window's pending events (layout, paint of what changed) sent, as the event loop would.
void paintPending()
{
    QCoreApplication::sendPostedEvents();
}

// A cell of the plain window: a text wider than the cell is drawn in a smaller letter that fits,
// found once when the text is set.
class CeldaAjustada : public QLabel {
public:
    using QLabel::QLabel;
    bool ajusta = false;
    void ponTexto(const QString& texto)
    {
        if (texto == text())
            return;
        letra = font();
        const int disponible = contentsRect().width() - 4;
        while (ajusta && letra.pointSizeF() > 5 && QFontMetrics(letra).horizontalAdvance(texto) > disponible)
            letra.setPointSizeF(letra.pointSizeF() - 0.25);
        setText(texto);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (letra == font()) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        drawFrame(&p);
        p.setFont(letra);
        p.setPen(palette().color(foregroundRole()));
        p.drawText(contentsRect().adjusted(2, 0, -2, 0), int(alignment()), text());
    }

private:
    QFont letra;
};

struct RawArticle {
    QString concepto;
    double precio = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int scans = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int articles = argc > 2 ? std::atoi(argv[2]) : 100000;
    shopdata::PrintedMessages avisos;

    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    const QString path = dir.filePath(QStringLiteral("Ventas.mdb"));
    shopdata::makeVentas(path, articles);
    // The currency set in its window, as a new shop's, then read as the start after the login does.
    if (!Monedas::Graba_Ajustes({QStringLiteral("Euro"), QStringLiteral("EUR"), QStringLiteral("2"), QStringLiteral("2")})
        || !Monedas::Establece_Valores())
        shopdata::die(QStringLiteral("no se pudo fijar la moneda"));
    const auto index = [&](int i) { return int((qint64(i) * 7919) % articles); };
    QElapsedTimer timer;

    // Floor 1: indexed lookups in raw SQLite, prepared once on a kept connection.
    long found = 0;
    sqlite3* raw = shopdata::rawOpen(path);
    // A ticket price on every article, the same in both currencies, as a shop's are: each scan changes the
    // line's price and the total.
    shopdata::rawExec(raw, "UPDATE Arts SET PVPTickets1 = ROUND(PVPMon1 * 1.21, 2), PVPTickets2 = ROUND(PVPMon1 * 1.21, 2)");
    sqlite3_stmt* st = shopdata::rawPrepare(raw, "SELECT CBarras, Concepto, PVPTickets1, ImpVenta FROM Arts WHERE CBarras = ?");
    const auto rawArticle = [&](const QString& code) {
        RawArticle a;
        shopdata::rawBindText(st, 1, code.toUtf8());
        if (sqlite3_step(st) == SQLITE_ROW) {
            a.concepto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            a.precio = sqlite3_column_double(st, 2);
        }
        sqlite3_reset(st);
        return a;
    };
    // What the till looks for when a code is no bar code: the first article of that supplier
    // reference. By hand: the bar code missed, then the reference, the price written out as the
    // line shows it.
    sqlite3_stmt* porRef = shopdata::rawPrepare(
        raw, "SELECT CBarras, Concepto, PVPTickets1, ImpVenta FROM Arts WHERE Referencia = ? ORDER BY rowid LIMIT 1");
    const auto rawScan = [&](const QString& code) {
        QString linea;
        for (sqlite3_stmt* q : {st, porRef}) {
            shopdata::rawBindText(q, 1, code.toUtf8());
            if (sqlite3_step(q) == SQLITE_ROW)
                linea = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 1))) + u' '
                    + QString::number(sqlite3_column_double(q, 2), 'f', 2);
            sqlite3_reset(q);
            if (!linea.isEmpty())
                break;
        }
        return linea;
    };
    for (int i = 0; i < kWarmScans; ++i)
        found += rawScan(shopdata::barcode(index(scans + i))).size() > 0;
    const auto floorOf = [&](const std::function<QString(int)>& code) {
        timer.start();
        for (int i = 0; i < scans; ++i)
            found += rawScan(code(i)).size() > 0;
        return double(timer.nsecsElapsed()) / scans / 1000.0;
    };

    // The window's call on the statements it keeps.
    {
        const platform::SettingsHold ajustes;
        auto db = Arts::abreArticulos();
        if (!db)
            shopdata::die(QStringLiteral("no se pudo abrir Ventas.mdb"));
        Tactil::Consultas_Codigo consultas(*db);
        {
            Tactil::Ticket t;
            for (int i = 0; i < kWarmScans; ++i) {
                if (t.Num_Lineas >= kLinesPerTicket)
                    t = Tactil::Ticket {};
                t.Visor = shopdata::barcode(index(scans + i));
                Tactil::Introduce_Codigo(consultas, t);
            }
        }
        const struct {
            const char* what;
            std::function<QString(int)> code;
        } casos[] = {
            {"window's call: scan by bar code", [&](int i) { return shopdata::barcode(index(i)); }},
            {"window's call: scan by supplier reference", [&](int i) { return QStringLiteral("R%1").arg(index(i)); }},
            {"window's call: unknown code (miscellaneous line)", [&](int i) { return QStringLiteral("X%1").arg(i); }},
        };
        for (const auto& c : casos) {
            const double floorLookup = floorOf(c.code);
            Tactil::Ticket t;
            t.Filas_Visibles = 8;
            timer.restart();
            for (int i = 0; i < scans; ++i) {
                if (t.Num_Lineas >= kLinesPerTicket) {
                    t = Tactil::Ticket {};
                    t.Filas_Visibles = 8;
                }
                t.Visor = c.code(i);
                Tactil::Introduce_Codigo(consultas, t);
                found += t.Num_Lineas;
            }
            shopdata::report(c.what, double(timer.nsecsElapsed()) / scans / 1000.0, floorLookup, 2);
        }
    }

    // The till window itself.
    YesNoMem::Graba_Respuesta(
        QStringLiteral("¿Desea que la pantalla táctil oculte la barra de tareas ocupando toda la pantalla?"),
        QStringLiteral("Atención"), 1);
    frmTactil::Fija_Pantalla(QSize(1024 * 15, 768 * 15));
    frmTactil* w = frmTactil::Entrar(-1, QDate::currentDate().year(), QString());
    if (!w)
        shopdata::die(QStringLiteral("the till window did not open"));
    QCoreApplication::processEvents();
    auto* visor = w->findChild<QLineEdit*>(QStringLiteral("txtVisor"));
    auto* totalTill = w->findChild<QLabel*>(QStringLiteral("lblTotTotal"));
    std::vector<QLabel*> tillCells;
    while (auto* c = w->findChild<QLabel*>(QStringLiteral("Grid(%1)").arg(tillCells.size())))
        tillCells.push_back(c);
    if (!visor || !totalTill || tillCells.empty() || tillCells.size() % 6)
        shopdata::die(QStringLiteral("the till window has no txtVisor, lblTotTotal or line list"));
    const auto scanInTill = [&](int i) {
        Tactil::Ticket& t = frmTactil::Ticket_Tactil();
        if (t.Num_Lineas >= kLinesPerTicket) {
            const int rows = t.Filas_Visibles;
            t = Tactil::Ticket {};
            t.Filas_Visibles = rows;
        }
        visor->setText(shopdata::barcode(index(i)));
        pressReturn(visor);
        paintPending();
    };

    // Floor 2: a plain window, in the till's places, letters and colours, doing the raw lookup and
    // showing by hand what the till shows after a scan.
    const int paintedScans = std::max(1, scans / 4);
    const int linesShown = frmTactil::Ticket_Tactil().Filas_Visibles;
    QWidget plain;
    plain.resize(w->size());
    const auto placeLike = [&](QWidget* c, const QWidget* like) {
        c->setGeometry(QRect(like->mapTo(w, QPoint(0, 0)), like->size()));
        c->setFont(like->font());
    };
    const auto colours = [](QWidget* c, QColor text, QColor back) {
        QPalette p = c->palette();
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::Base, back);
        c->setPalette(p);
        c->setAutoFillBackground(true);
    };
    auto* box = new QLineEdit(&plain);
    placeLike(box, visor);
    colours(box, Qt::blue, QColor(255, 255, 192));
    auto* total = new QLabel(&plain);
    placeLike(total, totalTill);
    total->setAlignment(totalTill->alignment());
    colours(total, Qt::white, QColor(128, 128, 255));
    auto* flechaTill = w->findChild<QPushButton*>(QStringLiteral("cmdFlecha(0)"));
    if (!flechaTill)
        shopdata::die(QStringLiteral("the till window has no cmdFlecha(0)"));
    auto* arriba = new QPushButton(&plain);
    placeLike(arriba, flechaTill);
    arriba->setIcon(flechaTill->icon());
    arriba->hide();
    std::vector<CeldaAjustada*> cells;
    for (size_t k = 0; k < tillCells.size(); ++k) {
        auto* c = new CeldaAjustada(&plain);
        placeLike(c, tillCells[k]);
        c->setFrameShape(QFrame::Box);
        c->setAlignment(tillCells[k]->alignment());
        c->ajusta = k % 6 != 1;
        colours(c, QColor(64, 64, 64), Qt::white);
        cells.push_back(c);
    }
    struct LineaPlana {
        QString textos[6];
    };
    std::vector<LineaPlana> lineas;
    double suma = 0;
    // As the till shows an amount: none for 0.
    const auto importe = [](double x) { return x == 0 ? QString() : QString::number(x, 'f', 2); };
    QObject::connect(box, &QLineEdit::returnPressed, &plain, [&] {
        if (int(lineas.size()) >= kLinesPerTicket) {
            lineas.clear();
            suma = 0;
        }
        const RawArticle a = rawArticle(box->text());
        suma += a.precio;
        lineas.push_back({{box->text(), QStringLiteral("  ") + a.concepto, QStringLiteral("1"), importe(a.precio), QString(), importe(a.precio)}});
        // The entry row after the last line, scrolled into view and highlighted.
        const int n = int(lineas.size());
        const int actual = n + 1;
        const int primera = n < linesShown ? 1 : actual - linesShown + 1;
        static const QString entrada[6] = {{}, {}, QStringLiteral("1"), {}, {}, {}};
        static const QString vacia[6];
        for (size_t r = 0; r * 6 < cells.size(); ++r) {
            const int L = primera + int(r);
            const QString* textos = L <= n ? lineas[size_t(L - 1)].textos : L == actual ? entrada : vacia;
            for (size_t k = 0; k < 6; ++k) {
                CeldaAjustada* c = cells[r * 6 + k];
                c->ponTexto(textos[k]);
                const QColor fondo = L == actual ? QColor(255, 255, 192) : QColor(Qt::white);
                if (c->palette().color(QPalette::Window) != fondo) {
                    QPalette p = c->palette();
                    p.setColor(QPalette::Window, fondo);
                    c->setPalette(p);
                }
            }
        }
        arriba->setVisible(primera > 1);
        total->setText(importe(suma));
        box->clear();
    });
    plain.show();
    QCoreApplication::processEvents();
    const auto scanInPlain = [&](int i) {
        box->setText(shopdata::barcode(index(i)));
        pressReturn(box);
        paintPending();
    };

    for (int i = 0; i < kWarmScans; ++i) {
        scanInPlain(scans + i);
        scanInTill(scans + i);
    }
    // Rounds of the same codes on each side, in processor time, alternating which goes first.
    const int perRound = std::max(1, paintedScans / kPaintedRounds);
    int tillNext = 0, plainNext = 0;
    shopdata::Rounds painted("keys to painted in the till window", 1.5);
    painted.alternate(
        kPaintedRounds,
        [&] {
            for (int i = 0; i < perRound; ++i)
                scanInTill(tillNext++);
        },
        [&] {
            for (int i = 0; i < perRound; ++i)
                scanInPlain(plainNext++);
        });
    painted.summary();
    delete w;
    sqlite3_finalize(porRef);
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return found > 0 ? 0 : 1;
}
