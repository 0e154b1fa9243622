#include "main/formData.h"

namespace mera {

formData::formData(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("formData"));
}

int runProgram()
{
    formData window;
    window.show();
    return qApp->exec();
}

} // namespace mera
