#include "foundation/windows/campos_ventana.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include "foundation/campos.h"

namespace Basico {

namespace {

void pintaFondo(QWidget* campo, const QColor& color)
{
    QPalette paleta = campo->palette();
    paleta.setColor(QPalette::Base, color);
    campo->setPalette(paleta);
}

void seleccionaTodo(QWidget* campo)
{
    if (auto* linea = qobject_cast<QLineEdit*>(campo))
        linea->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(campo); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* giro = qobject_cast<QAbstractSpinBox*>(campo))
        giro->selectAll();
    else if (auto* texto = qobject_cast<QPlainTextEdit*>(campo))
        texto->selectAll();
    else if (auto* rico = qobject_cast<QTextEdit*>(campo))
        rico->selectAll();
}

// Focus in and out of an armed field. Focus moves caused by a popup or by another window
// becoming active leave a highlighted field as it is, until the focus comes back to its window:
// in another field of it (moved there while a question was in front) the field turns white. The
// field that has the focus when its window first shows is highlighted.
class VigilanteFoco : public QObject {
public:
    VigilanteFoco(QWidget* campo, bool limpia)
        : QObject(campo)
        , m_limpia(limpia)
    {
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::FocusIn && evento->type() != QEvent::FocusOut)
            return false;
        const bool entra = evento->type() == QEvent::FocusIn;
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        auto* campo = static_cast<QWidget*>(objeto);
        if ((razon == Qt::PopupFocusReason || razon == Qt::ActiveWindowFocusReason) && (!entra || m_resaltado)) {
            if (!entra)
                esperaVuelta(campo);
            return false;
        }
        QObject::disconnect(m_vuelta);
        m_resaltado = entra;
        if (entra) {
            Resalta_Campo(campo);
            // A click places the cursor after the focus arrives: select again afterwards.
            if (razon == Qt::MouseFocusReason)
                QTimer::singleShot(0, campo, [c = QPointer<QWidget>(campo)] {
                    if (c)
                        seleccionaTodo(c);
                });
        } else {
            apaga(campo);
        }
        return false;
    }

private:
    void apaga(QWidget* campo)
    {
        if (m_limpia)
            Normaliza_Campo(campo);
        else
            pintaFondo(campo, Color_Normal);
    }

    // The focus left for a popup or another window: the field stays highlighted until the focus
    // comes back to its window, and turns white if it comes back elsewhere.
    void esperaVuelta(QWidget* campo)
    {
        QObject::disconnect(m_vuelta);
        m_vuelta = QObject::connect(qApp, &QApplication::focusChanged, this, [this, campo](QWidget*, QWidget* ahora) {
            if (!ahora || ahora->window() != campo->window())
                return;
            QObject::disconnect(m_vuelta);
            if (ahora == campo || campo->isAncestorOf(ahora))
                return;
            m_resaltado = false;
            apaga(campo);
        });
    }

    bool m_limpia;
    bool m_resaltado = false;
    QMetaObject::Connection m_vuelta;
};

} // namespace

void Resalta_Campo(QWidget* campo)
{
    if (!campo)
        return;
    seleccionaTodo(campo);
    pintaFondo(campo, Color_Resaltado);
}

void Normaliza_Campo(QWidget* campo)
{
    if (!campo)
        return;
    if (auto* linea = qobject_cast<QLineEdit*>(campo)) {
        const QString limpio = Texto_Normalizado(linea->text());
        if (limpio != linea->text())
            linea->setText(limpio);
    } else if (auto* combo = qobject_cast<QComboBox*>(campo); combo && combo->isEditable()) {
        const QString limpio = Texto_Normalizado(combo->currentText());
        if (limpio != combo->currentText())
            combo->setEditText(limpio);
    } else if (auto* texto = qobject_cast<QPlainTextEdit*>(campo)) {
        const QString limpio = Texto_Normalizado(texto->toPlainText());
        if (limpio != texto->toPlainText())
            texto->setPlainText(limpio);
    } else if (auto* rico = qobject_cast<QTextEdit*>(campo)) {
        const QString limpio = Texto_Normalizado(rico->toPlainText());
        if (limpio != rico->toPlainText())
            rico->setPlainText(limpio);
    }
    pintaFondo(campo, Color_Normal);
}

void resaltaAlEnfocar(QWidget* campo, bool limpiaComillas)
{
    if (campo)
        campo->installEventFilter(new VigilanteFoco(campo, limpiaComillas));
}

void resaltaCampos(QWidget* ventana, bool limpiaComillas, Campos cuales)
{
    if (!ventana)
        return;
    for (QWidget* hijo : ventana->findChildren<QWidget*>()) {
        // The line edit inside a combo or spin box is reached through its owner.
        if (qobject_cast<QLineEdit*>(hijo)
            && (qobject_cast<QComboBox*>(hijo->parentWidget()) || qobject_cast<QAbstractSpinBox*>(hijo->parentWidget())))
            continue;
        const bool caja = qobject_cast<QLineEdit*>(hijo) || qobject_cast<QPlainTextEdit*>(hijo) || qobject_cast<QTextEdit*>(hijo);
        const bool otro = qobject_cast<QComboBox*>(hijo) || qobject_cast<QAbstractSpinBox*>(hijo);
        if (caja || (otro && cuales == Campos::Todos))
            resaltaAlEnfocar(hijo, limpiaComillas);
    }
}

} // namespace Basico
