#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>

class QDialog;
class QProgressBar;
class QWidget;

namespace platform {

// The progress bar of long work that the logic reports through a callback: `done` of `total`
// steps (a total of 0 when the end is not known). The busy pointer shows from the first step;
// the bar's window shows once the work has lasted a moment (quick work shows none) and both go
// when `done` reaches `total` or the object ends. The window has no button and takes no input;
// it is painted between steps without handing user input to the program.
//
// A bar made cancellable has a "Cancelar" button (objectName "cmdCancelar"; Escape too): its
// window takes clicks and keys between steps, the program's other windows none, and the step
// that follows a press answers false.
class ProgressBar {
public:
    enum class Cancel { No, Yes };
    explicit ProgressBar(const QString& text, QWidget* parent = nullptr, Cancel cancel = Cancel::No);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void step(int done, int total);
    // step() told while the work holds a write transaction open: the window already showing is
    // painted at once and no event is handled (nothing else runs meanwhile); the end closes it.
    void paint(int done, int total);
    // step() as the callback the logic takes.
    std::function<void(int, int)> callback();
    // step() that answers whether the work goes on (false once Cancel was pressed).
    std::function<bool(int, int)> cancellableCallback();
    bool cancelled() const { return m_cancelled; }
    // The bar while its window shows (nullptr otherwise).
    QProgressBar* bar() const;

    // How long work runs before the window shows (tests set 0).
    static void setShowDelay(int milliseconds);
    static int showDelay();

private:
    bool begin(int done, int total);
    void finish();
    QString m_text;
    QPointer<QWidget> m_parent;
    bool m_cancellable = false;
    bool m_cancelled = false;
    QElapsedTimer m_started;
    bool m_running = false;
    QPointer<QDialog> m_window;
    QPointer<QProgressBar> m_bar;
};

} // namespace platform
