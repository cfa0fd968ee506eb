/*
 * Shows a picture in one reusable window and supplies muestraAjustada, the scaling routine for a
 * label in a box. Muestra_Imagen creates the viewer when g_visor is null, otherwise it loads the
 * new picture into the open window.
 */
#include "dialogs/windows/frmImagen.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

#include "dialogs/Imagen.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"

namespace {
// The viewer deletes itself on close (WA_DeleteOnClose); QPointer then turns null, so the next
// call makes a new window instead of using a dead pointer.
QPointer<frmImagen> g_visor;
}

frmImagen::frmImagen(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmImagen"));
    setWindowTitle(QStringLiteral("Imagen"));
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);
    setAutoFillBackground(true);
    resize(389, 291);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->move(0, 0);
    Image1->hide();
}

void muestraAjustada(QLabel* imagen, const QString& ruta, const QSize& caja)
{
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) {
        imagen->hide();
        return;
    }
    const QPixmap dibujo(ruta);
    if (dibujo.isNull())
        return;
    imagen->setPixmap(dibujo);
    // The label takes the fitted size and its scaled contents stretch the pixmap to match.
    imagen->resize(Imagen::Tamano_Ajustado(caja, dibujo.size()));
    imagen->show();
}

frmImagen* frmImagen::Muestra_Imagen(const QString& Ruta)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!g_visor)
        g_visor = new frmImagen(Basico::ventanaPrincipal());
    Basico::Centra_Formulario(g_visor);
    // Fitted to the inner area, so that no edge falls under the window's border.
    muestraAjustada(g_visor->Image1, Ruta, g_visor->size());
    form_support::bringToFront(g_visor);
    QApplication::restoreOverrideCursor();
    return g_visor;
}
