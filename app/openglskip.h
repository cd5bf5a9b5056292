#pragma once

#include <QByteArray>

// HB752 draws with QPainter only, yet on X11 the toolkit loads an OpenGL
// integration (GLX and the driver behind it) for the first window, which is
// about half of the time to that window. Unless the user chose one with
// QT_XCB_GL_INTEGRATION, this object asks for none from its construction
// (before the application object) until restore() (after the first window
// exists), so programs started later, such as the PDF viewer, inherit the
// environment as it was.
class OpenGlSkip
{
public:
    OpenGlSkip();
    void restore();

private:
    bool set = false;
};
