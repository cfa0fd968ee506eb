#pragma once
#include <QtGlobal>

namespace Universal {

// A new change stamp of a stored document (positive, never 0, below 2^53: exact as a double).
qint64 Sello_Nuevo();

} // namespace Universal
