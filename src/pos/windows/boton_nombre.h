#pragma once
#include <QFont>
#include <QPushButton>
#include <QSize>
#include <QString>

// The family and article buttons of the till: the whole name shows, broken only between words,
// in the button's font or a smaller one.
class BotonNombre : public QPushButton {
public:
    using QPushButton::QPushButton;

    // The largest font, from `base` down in half points to 5 points, in which every word of
    // `texto` fits the width and the lines wrapped between words fit the height of `area`;
    // the smallest when none does.
    static QFont Fuente_Que_Cabe(const QString& texto, const QFont& base, const QSize& area);
    // Where the name is drawn: below the picture when there is one.
    QRect Area_Texto() const;
    // The picture's height: from the icon's height down to a third of the button, the one that
    // leaves the whole name its largest font (of equal fonts, the largest picture).
    int Alto_Imagen() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRect contenido() const;
    mutable QString m_claveImagen;
    mutable int m_altoImagen = 0;
};
