/*
 * Helpers for dialog windows: centring, text boxes that light up on focus, picture buttons and
 * keys that act on release. The last two of the focus and key behaviours work through event
 * filters, installed on the widgets and owned by them, so callers need not keep or delete
 * anything. The focus filter lets events through, while the key filter swallows the keys it
 * watches.
 */
#include "dialogs/windows/utiles_ventana.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace Dialogos {

namespace {

void colorFondo(QLineEdit* campo, const QColor& color)
{
    QPalette paleta = campo->palette();
    paleta.setColor(QPalette::Base, color);
    campo->setPalette(paleta);
}

class Resaltado : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        auto* campo = qobject_cast<QLineEdit*>(objeto);
        if (!campo)
            return false;
        if (evento->type() == QEvent::FocusIn) {
            colorFondo(campo, QColor(255, 255, 128));
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, campo, &QLineEdit::selectAll);
        } else if (evento->type() == QEvent::FocusOut) {
            colorFondo(campo, Qt::white);
        }
        // The text box must still handle its own focus events, so they are never swallowed.
        return false;
    }
};

} // namespace

void centra(QWidget* ventana)
{
    // Sized first, because the centring below uses the window's final size.
    ventana->adjustSize();
    QRect zona;
    if (QWidget* padre = ventana->parentWidget())
        zona = padre->window()->frameGeometry();
    else if (QScreen* pantalla = ventana->screen())
        zona = pantalla->availableGeometry();
    // Without a parent or a screen the area stays invalid and the window is not moved.
    if (zona.isValid())
        ventana->move(zona.center() - ventana->rect().center());
}

void resaltaAlEnfocar(QLineEdit* campo)
{
    colorFondo(campo, Qt::white);
    campo->installEventFilter(new Resaltado(campo));
}

QPushButton* botonImagen(QWidget* padre, const QString& nombre, const QString& texto,
                         QStyle::StandardPixmap icono)
{
    auto* boton = new QPushButton(padre->style()->standardIcon(icono), texto, padre);
    boton->setObjectName(nombre);
    boton->setAutoDefault(false);
    boton->setDefault(false);
    return boton;
}

TeclasAlSoltar::TeclasAlSoltar(QWidget* ventana, QList<int> teclas, std::function<void(int)> alSoltar)
    : QObject(ventana)
    , m_teclas(std::move(teclas))
    , m_alSoltar(std::move(alSoltar))
{
    ventana->installEventFilter(this);
    // The search covers nested controls too; a control added later is not watched.
    for (QWidget* control : ventana->findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool TeclasAlSoltar::eventFilter(QObject* /*objeto*/, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::KeyRelease)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (!m_teclas.contains(tecla->key()))
        return false;
    // Repeats of a held key are swallowed, so holding it acts once, on the final release.
    if (tecla->isAutoRepeat())
        return true;
    if (evento->type() == QEvent::KeyPress) {
        // One key is remembered at a time: press F6, then Esc, and releasing F6 does nothing while
        // releasing Esc acts.
        m_pulsada = tecla->key();
    } else if (m_pulsada == tecla->key()) {
        // Cleared before the call, so that an action that opens another window leaves no key
        // pending here.
        m_pulsada = 0;
        m_alSoltar(tecla->key());
    }
    return true;
}

} // namespace Dialogos
