/*
 * Supplies the captions, password boxes, row layout and pointer reset of small windows, with Qt
 * parents owning the widgets it creates.
 */
#include "shell/windows/ventanas_acceso.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace Ventanas {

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
    // Passing the window installs the grid as its layout. Qt refuses a second layout on the same
    // widget, so this is called once per window.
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
    auto* filaBotones = new QHBoxLayout;
    if (izquierda)
        filaBotones->addWidget(izquierda);
    filaBotones->addStretch();
    for (QWidget* b : botones)
        filaBotones->addWidget(b);
    // `fila` now equals the number of rows, so after three rows (0 to 2) the buttons go in row 3,
    // across both columns.
    rejilla->addLayout(filaBotones, fila, 0, 1, 2);
}

void restauraPuntero()
{
    // Qt keeps override pointers on a stack, so one restore would leave the hourglass if it had
    // been set twice.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace Ventanas
