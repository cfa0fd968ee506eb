#pragma once
#include <QDialog>
#include <QImage>

class QLabel;

// The colour picker: two palettes (48 swatches, a hue-by-saturation field); releasing the mouse
// over a palette chooses the colour of the pixel under it and closes the window.
class frmColores : public QDialog {
    Q_OBJECT
public:
    explicit frmColores(QWidget* parent = nullptr);

    // Shows the picker modally; the colour chosen (red in the lowest byte), -1 for none.
    static qint64 Devuelve_Color(QWidget* parent = nullptr);

    // The palettes as drawn.
    static QImage Basicos();
    static QImage Complejos();

    // The colour at a point of a palette (-1 outside it); what a release there chooses.
    void Elige(QLabel* paleta, const QPoint& punto);
    qint64 Color_Elegido = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_basicos;
    QLabel* m_complejos;
};
