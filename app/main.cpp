#include "app/language.h"
#include "app/localtimezone.h"
#include "app/locations.h"
#include "app/openglskip.h"
#include "app/singleinstance.h"
#include "app/stopsignals.h"
#include "app/widget.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    StopSignals::defer();
    // Declared first so that the segment and the semaphore are released last.
    const SingleInstance instance(QStringLiteral("QelKey"), QStringLiteral("KX905"));
    if (!instance.isFirst())
        return 0;

    pinLocalTimeZone();
    OpenGlSkip openGlSkip;
    QApplication app(argc, argv);
    // The installed program is called hb752; its configuration folder is HB752 all the same.
    QCoreApplication::setApplicationName(QStringLiteral("HB752"));
    StopSignals stopSignals;
    QTranslator appTranslator;
    QTranslator qtTranslator;
    installTranslators(readLanguage(Locations::programOptionsPath()), Locations::programDataDir(), appTranslator,
                       qtTranslator);

    Widget window;
    window.openJournal(ItemJournal::defaultFolder());
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &app, &QApplication::closeAllWindows);
    window.show();
    openGlSkip.restore();
    return app.exec();
}
