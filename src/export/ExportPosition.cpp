#include "export/ExportPosition.h"

#include <cmath>

namespace mera {

ExportPosition exportPosition(const QString& gridRef, bool blur)
{
    ExportPosition position;
    const QString ref = gridRef.trimmed().toUpper();
    const qsizetype digits = ref.size() - 2;
    if (ref.size() < 4 || digits % 2 != 0 || digits > 10 || !ref[0].isLetter() || !ref[1].isLetter())
        return position;
    for (qsizetype i = 2; i < ref.size(); ++i) {
        if (!ref[i].isDigit())
            return position;
    }
    const qsizetype half = digits / 2;
    position.valid = true;
    if (blur && half > 1) {
        position.gridRef = ref.left(3) + ref[2 + half];
        position.precisionMetres = 10000;
    } else {
        position.gridRef = ref;
        position.precisionMetres = int(std::pow(10, 5 - half));
    }
    position.uncertaintyMetres = std::round(position.precisionMetres * std::sqrt(0.5) * 10) / 10;
    return position;
}

} // namespace mera
