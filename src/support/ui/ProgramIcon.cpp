#include "support/ui/ProgramIcon.h"

namespace mera {

QIcon ProgramIcon()
{
    return QIcon(QStringLiteral(":/icons/mera-recorder.svg"));
}

} // namespace mera
