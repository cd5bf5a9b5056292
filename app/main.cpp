#include "app/language.h"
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

    QApplication app(argc, argv);
    StopSignals stopSignals;
    QTranslator appTranslator;
    QTranslator qtTranslator;
    installTranslators(readLanguage(QCoreApplication::applicationDirPath() + QStringLiteral("/options.xml")),
                       appTranslator, qtTranslator);

    Widget window;
    window.openJournal(ItemJournal::defaultFolder());
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &app, &QApplication::closeAllWindows);
    window.show();
    return app.exec();
}
