#pragma once
#include <QString>

namespace Basico {

// A typed text without the two quote characters: every apostrophe becomes an acute accent
// and every double quote two grave accents.
QString Texto_Normalizado(const QString& texto);

} // namespace Basico
