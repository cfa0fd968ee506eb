#pragma once
#include <QDialog>

// The popup of a group of the large-button menu: one row per item of the submenu list; a click
// on a row picks its code, closing the window (or Esc, on the release of its own press) picks
// nothing. Other keys do nothing.
class frmSubM : public QDialog {
    Q_OBJECT
public:
    // The popup's title, kept between showings; set before the list is started.
    static QString& Encabezado();
    // Shows the list as it stands, modally; returns when the window has closed.
    static void Muestra();

    explicit frmSubM(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

namespace mdDiseno {
// Shows the popup and gives the code picked, or -1 when it was closed without a pick.
int Muestra_Submenu();
} // namespace mdDiseno
