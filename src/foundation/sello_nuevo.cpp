#include "foundation/sello_nuevo.h"

#include <QRandomGenerator>

namespace Universal {

qint64 Sello_Nuevo()
{
    qint64 s = 0;
    while (s == 0)
        s = qint64(QRandomGenerator::global()->generate64() >> 11);   // exact as a double too
    return s;
}

} // namespace Universal
