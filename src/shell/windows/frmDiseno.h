#pragma once
#include <QDialog>

class QRadioButton;

// "Tipo de menús": the choice between the large-button menu and the classic menu bar, stored
// in "conf_diseno.ini" on Aceptar (F6 or Enter); Salir (Esc) and the close box store nothing.
class frmDiseno : public QDialog {
    Q_OBJECT
public:
    explicit frmDiseno(QWidget* parent = nullptr);

    // The style shown and stored: 1 the large-button menu, any other value the classic menu.
    // It outlives the window.
    static inline int iDiseno = 0;

    // Shows the window modally on the stored style (1 when none is stored); true when the style
    // is then 1. Leaving without accepting changes neither the file nor iDiseno.
    static bool Elige_Diseno();
    // The menu entry: the same window; a style accepted that differs from the running one
    // (`moderno`) says when it takes effect.
    static void Cambia_Diseno(bool moderno, int anchoPantallaTwips);

private:
    void acepta();

    QRadioButton* m_option0 = nullptr;
    QRadioButton* m_option1 = nullptr;
};
