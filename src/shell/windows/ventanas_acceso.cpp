#include "shell/windows/ventanas_acceso.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace Ventanas {

FiltroTeclas::FiltroTeclas(QWidget* ventana, Manejador pulsar, Manejador soltar)
    : QObject(ventana)
    , m_pulsar(std::move(pulsar))
    , m_soltar(std::move(soltar))
{
    ventana->installEventFilter(this);
    for (QWidget* control : ventana->findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool FiltroTeclas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && m_pulsar)
        return m_pulsar(objeto, static_cast<QKeyEvent*>(evento));
    if (evento->type() == QEvent::KeyRelease && m_soltar)
        return m_soltar(objeto, static_cast<QKeyEvent*>(evento));
    return QObject::eventFilter(objeto, evento);
}

bool esIntro(const QKeyEvent* evento)
{
    return evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
}

void teclasAlSoltar(QWidget* ventana, std::function<void()> acepta, std::function<void()> sale)
{
    const auto propia = [](QObject*, const QKeyEvent* t) {
        return esIntro(t) || t->key() == Qt::Key_F6 || t->key() == Qt::Key_Escape;
    };
    new FiltroTeclas(ventana, propia, [=](QObject* control, QKeyEvent* tecla) {
        if (!propia(control, tecla))
            return false;
        if (tecla->key() == Qt::Key_Escape)
            sale();
        else
            acepta();
        return true;
    });
}

void restauraPuntero()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QPushButton* boton(QWidget* padre, const QString& nombre, const QString& texto, QStyle::StandardPixmap imagen)
{
    auto* b = new QPushButton(padre->style()->standardIcon(imagen), texto, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLabel* etiqueta(QWidget* padre, const QString& nombre, const QString& texto, QWidget* control)
{
    auto* e = new QLabel(texto, padre);
    e->setObjectName(nombre);
    if (control)
        e->setBuddy(control);
    return e;
}

QLineEdit* cajaPassword(QWidget* padre, const QString& nombre)
{
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(nombre);
    caja->setEchoMode(QLineEdit::Password);
    return caja;
}

void disponeFilas(QWidget* ventana, const std::vector<std::pair<QWidget*, QWidget*>>& filas,
                  std::initializer_list<QWidget*> botones, QWidget* izquierda)
{
    auto* rejilla = new QGridLayout(ventana);
    int fila = 0;
    for (const auto& [titulo, control] : filas) {
        if (control) {
            rejilla->addWidget(titulo, fila, 0, Qt::AlignTop);
            rejilla->addWidget(control, fila, 1);
        } else {
            rejilla->addWidget(titulo, fila, 0, 1, 2);
        }
        ++fila;
    }
    auto* fila_botones = new QHBoxLayout;
    if (izquierda)
        fila_botones->addWidget(izquierda);
    fila_botones->addStretch();
    for (QWidget* b : botones)
        fila_botones->addWidget(b);
    rejilla->addLayout(fila_botones, fila, 0, 1, 2);
}

} // namespace Ventanas
