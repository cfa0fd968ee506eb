#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStyle>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

// Small window helpers of the settings dialogs of this area.
namespace Dialogos {

// Places a window in the middle of its parent window, or of the screen without one.
void centra(QWidget* ventana);

// A text box that gets the focus selects its whole text and turns light yellow (255, 255, 128);
// it turns white again when it loses the focus.
void resaltaAlEnfocar(QLineEdit* campo);

// A picture button: text and a standard icon, never pressed by Enter (the windows handle keys).
QPushButton* botonImagen(QWidget* padre, const QString& nombre, const QString& texto,
                         QStyle::StandardPixmap icono);
inline QPushButton* botonAceptar(QWidget* padre, const QString& nombre)
{
    return botonImagen(padre, nombre, QStringLiteral("Aceptar (F6)"), QStyle::SP_DialogApplyButton);
}
inline QPushButton* botonSalir(QWidget* padre, const QString& nombre)
{
    return botonImagen(padre, nombre, QStringLiteral("Salir (Esc)"), QStyle::SP_DialogCancelButton);
}

// Keys released anywhere in a window: the window and every control it holds when this is made.
// The presses of those keys are kept from the controls, and a release acts only after its press
// was seen here (a key that closed a message box does not act again on the window below).
class TeclasAlSoltar : public QObject {
public:
    TeclasAlSoltar(QWidget* ventana, QList<int> teclas, std::function<void(int tecla)> alSoltar);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QList<int> m_teclas;
    std::function<void(int)> m_alSoltar;
    int m_pulsada = 0;
};

} // namespace Dialogos
