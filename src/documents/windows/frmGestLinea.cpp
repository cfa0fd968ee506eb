/*
 * Offers seven actions for a grid line and returns the chosen one. A click stores the button's
 * index in iAccion and accepts the dialog; Devuelve_Accion reads iAccion after exec returns.
 */
#include "documents/windows/frmGestLinea.h"

#include <QPushButton>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/windows/twips.h"

frmGestLinea::frmGestLinea(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGestLinea"));
    setWindowTitle(QStringLiteral("Gestión de líneas"));
    struct Boton {
        // The value in the Accion enum and also the slot in m_cmdAccion, so the three must agree.
        // Slot 0 stays null.
        int indice;
        int arriba;
        const char* texto;
    };
    static const Boton kBotones[] = {{2, 480, "Modificarla"},
                                     {1, 1440, "Borrarla"},
                                     {3, 2520, "Subirla"},
                                     {4, 3480, "Bajarla"},
                                     {5, 4560, "Insertar una línea por encima"},
                                     {6, 5520, "Insertar una línea por debajo"},
                                     {7, 6600, "Duplicarla"}};
    for (const Boton& b : kBotones) {
        auto* boton = form_support::named<QPushButton>(this, QStringLiteral("cmdAccion(%1)").arg(b.indice),
                                                       QString::fromUtf8(b.texto));
        platform::setGeometryTwips(boton, 120, b.arriba, 4335, 855);
        // Copied for the lambda, which runs long after the loop variable is gone.
        const int indice = b.indice;
        connect(boton, &QPushButton::clicked, this, [this, indice] {
            iAccion = indice;
            accept();
        });
        m_cmdAccion[b.indice] = boton;
    }
    platform::resizeTwips(this, 4575, 7700);
}

void frmGestLinea::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Borrarla starts with the focus, although Modificarla is created first.
    m_cmdAccion[Borrar]->setFocus();
}

frmGestLinea::Accion frmGestLinea::Devuelve_Accion(QWidget* parent, bool Primera, bool Ultima)
{
    frmGestLinea w(parent);
    w.m_cmdAccion[Subir]->setEnabled(!Primera);
    w.m_cmdAccion[Bajar]->setEnabled(!Ultima);
    Basico::Centra_Formulario(&w);
    w.exec();
    // Closing without a click leaves iAccion at -1, outside 1 to 7, so the result is Ninguna.
    return w.iAccion >= 1 && w.iAccion <= 7 ? Accion(w.iAccion) : Ninguna;
}
