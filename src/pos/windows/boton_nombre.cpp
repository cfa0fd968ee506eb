#include "pos/windows/boton_nombre.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int kFlagsNombre = Qt::AlignCenter | Qt::TextWordWrap;

bool nombreCabe(const QString& texto, const QFont& fuente, const QSize& area)
{
    const QFontMetrics m(fuente);
    const QStringList palabras = texto.split(u' ', Qt::SkipEmptyParts);
    for (const QString& p : palabras)
        if (m.horizontalAdvance(p) > area.width())
            return false;
    const QRect r = m.boundingRect(QRect(QPoint(0, 0), area), kFlagsNombre, texto);
    return r.width() <= area.width() && r.height() <= area.height();
}

} // namespace

QFont BotonNombre::Fuente_Que_Cabe(const QString& texto, const QFont& base, const QSize& area)
{
    QFont f = base;
    double puntos = base.pointSizeF() > 0 ? base.pointSizeF() : 9;
    for (; puntos > 5; puntos -= 0.5) {
        f.setPointSizeF(puntos);
        if (nombreCabe(texto, f, area))
            return f;
    }
    f.setPointSizeF(5);
    return f;
}

QRect BotonNombre::Area_Texto() const
{
    QStyleOptionButton o;
    initStyleOption(&o);
    QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &o, this).adjusted(2, 2, -2, -2);
    if (!icon().isNull())
        r.setTop(qMin(r.bottom(), r.top() + iconSize().height() + 2));
    return r;
}

void BotonNombre::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton o;
    initStyleOption(&o);
    const QString texto = o.text;
    o.text.clear();
    o.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, o);
    if (!icon().isNull()) {
        const QRect contenido = style()->subElementRect(QStyle::SE_PushButtonContents, &o, this);
        const QSize lado = iconSize().boundedTo(contenido.size());
        const QRect sitio(QPoint(contenido.center().x() - lado.width() / 2, contenido.top() + 2), lado);
        icon().paint(&p, sitio, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    if (texto.isEmpty())
        return;
    const QRect area = Area_Texto();
    p.setFont(Fuente_Que_Cabe(texto, font(), area.size()));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(area, kFlagsNombre, texto);
}
