#pragma once
#include <QRect>
#include <QtMath>

// Window positions and sizes are given in twips: 1440 to the inch, 15 to a pixel at 96 dpi.
namespace platform {

constexpr int kTwipsPerPixel = 15;
constexpr int kTwipsPerInch = 1440;

// Nearest whole pixel (halves away from zero).
inline int twipsToPixels(double twips)
{
    return qRound(twips / kTwipsPerPixel);
}

constexpr int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// Left, top, width and height in twips to a rectangle in pixels (each value rounded on its own).
inline QRect rectFromTwips(double left, double top, double width, double height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

inline QRect rectToTwips(const QRect& pixels)
{
    return QRect(pixelsToTwips(pixels.x()), pixelsToTwips(pixels.y()),
                 pixelsToTwips(pixels.width()), pixelsToTwips(pixels.height()));
}

} // namespace platform
