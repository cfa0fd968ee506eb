#include "foundation/windows/formularios.h"

#include <cmath>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace Basico {

QWidget* ventanaPrincipal()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("MDIPrinc") && qobject_cast<QMainWindow*>(w))
            return w;
    }
    return nullptr;
}

QMdiArea* areaPrincipal()
{
    QWidget* principal = ventanaPrincipal();
    return principal ? principal->findChild<QMdiArea*>() : nullptr;
}

void Centra_Formulario(QWidget* ventana)
{
    if (!ventana)
        return;
    // A window not sized by its code takes the size its layout asks for.
    ventana->ensurePolished();
    if (!ventana->testAttribute(Qt::WA_Resized) && ventana->layout())
        ventana->adjustSize();

    QMdiArea* area = areaPrincipal();
    auto* sub = qobject_cast<QMdiSubWindow*>(ventana->parentWidget());
    if (sub && sub->mdiArea()) {
        const QSize zona = sub->mdiArea()->viewport()->size();
        sub->move(qMax(0, (zona.width() - sub->width()) / 2), qMax(0, (zona.height() - sub->height()) / 2));
        return;
    }
    QRect zona;
    if (area)
        zona = QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    else if (QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen())
        zona = pantalla->availableGeometry();
    else
        return;
    const QSize tamano = ventana->size();
    ventana->move(zona.x() + qMax(0, (zona.width() - tamano.width()) / 2),
                  zona.y() + qMax(0, (zona.height() - tamano.height()) / 2));
}

QPushButton* botonImagen(QWidget* padre, const QString& nombre, const QString& texto, const QIcon& icono)
{
    auto* boton = new QPushButton(icono, texto, padre);
    boton->setObjectName(nombre);
    boton->setAutoDefault(false);
    boton->setDefault(false);
    return boton;
}

QPushButton* botonImagen(QWidget* padre, const QString& nombre, const QString& texto, int iconoEstandar)
{
    QPushButton* boton = botonImagen(padre, nombre, texto, QIcon());
    boton->setIcon(boton->style()->standardIcon(QStyle::StandardPixmap(iconoEstandar)));
    return boton;
}

QPoint Posicion_Centrada_Alto(const QSize& pantalla, const QSize& ventana)
{
    const int arriba = int(std::floor((pantalla.height() - ventana.height()) / 3.0));
    const int izquierda = int(std::floor((pantalla.width() - ventana.width()) / 2.0));
    return {std::max(izquierda, 0), std::max(arriba, 0)};
}

void Centra_En_Pantalla_Alto(QWidget* ventana)
{
    if (const QScreen* screen = ventana->screen())
        Centra_En_Pantalla_Alto(ventana, screen->geometry());
}

void Centra_En_Pantalla_Alto(QWidget* ventana, const QRect& pantalla)
{
    const QPoint sitio = Posicion_Centrada_Alto(pantalla.size(), ventana->frameGeometry().size());
    ventana->move(pantalla.topLeft() + sitio);
}

} // namespace Basico
