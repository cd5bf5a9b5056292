#include "app/openglskip.h"

namespace {
const char *const variable = "QT_XCB_GL_INTEGRATION";
}

OpenGlSkip::OpenGlSkip()
{
    if (qEnvironmentVariableIsSet(variable))
        return;
    set = qputenv(variable, QByteArrayLiteral("none"));
}

void OpenGlSkip::restore()
{
    if (set)
        qunsetenv(variable);
    set = false;
}
