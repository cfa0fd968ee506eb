#pragma once
#include <QWidget>

class QLabel;

// The picture viewer: one picture file scaled to the window, proportions kept.
class frmImagen : public QWidget {
    Q_OBJECT
public:
    explicit frmImagen(QWidget* parent = nullptr);

    // Shows the picture at `Ruta` (used as given) in the single viewer window and returns at
    // once; without such a file the window shows no picture.
    static frmImagen* Muestra_Imagen(const QString& Ruta);

    QLabel* Image1 = nullptr;
};

// Shows the picture file in `imagen` at its top-left corner, fitted to the box with its
// proportions; hides it when there is no such file; leaves it as it was when the file is no
// picture.
void muestraAjustada(QLabel* imagen, const QString& ruta, const QSize& caja);
