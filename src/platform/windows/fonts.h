#pragma once
#include <QStringList>

namespace platform {

// The font families installed, sorted, each once.
QStringList installedFontFamilies();

} // namespace platform
