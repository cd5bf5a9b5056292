// Takes the manual's screenshots of the real main window on the offscreen
// platform. Usage: hb752-screenshots <output folder>
//
// The window finds its device plug-ins in <this program's folder>/Lib and
// writes options.xml beside this program, so it runs from a folder of its
// own and leaves build/bin alone.
#include "app/widget.h"
#include "screenshotsession.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPluginLoader>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// A hung session must not hang the build: what was saved so far stays.
constexpr int watchdogSeconds = 90;

// The same plug-in instance the window loaded; its control surface stands in
// for the person at the instrument.
QObject *findVirtualLogger()
{
    const QDir lib(QCoreApplication::applicationDirPath() + QStringLiteral("/Lib"));
    const auto entries = lib.entryInfoList(QDir::Files);
    for (const QFileInfo &entry : entries) {
        QPluginLoader loader(entry.absoluteFilePath());
        QObject *instance = loader.instance();
        if (instance && instance->metaObject()->indexOfMethod("injectReading(double,double)") >= 0)
            return instance;
    }
    return nullptr;
}

// The window's diagnostic lines and the offscreen platform's notes (features
// it lacks, no runtime directory) would only bury the build's own messages.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("This plugin does not support"))
        || message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietMessages);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The offscreen platform picks a 12-point font; on an X11 desktop without a
    // theme the application gets this one, so the pictures match what users see.
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: hb752-screenshots <output folder>\n");
        return 2;
    }

    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(watchdogSeconds));
        std::fprintf(stderr, "hb752-screenshots: warning: stopped after %d s; some pictures are missing\n",
                     watchdogSeconds);
        std::fflush(stderr);
        std::_Exit(0);
    }).detach();

    QDir output(app.arguments().at(1));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "hb752-screenshots: cannot create %s\n", qPrintable(output.path()));
        return 1;
    }
    // Stale pictures would hide a step that no longer works.
    for (const QString &old : output.entryList({QStringLiteral("*.png")}, QDir::Files))
        output.remove(old);
    // Each run starts like a first start: default options, default layout.
    QFile::remove(QCoreApplication::applicationDirPath() + QStringLiteral("/options.xml"));

    Widget window;
    ScreenshotSession session(&window, findVirtualLogger(), output);
    session.run();
    window.close();

    const auto problems = session.problems();
    for (const QString &problem : problems)
        std::fprintf(stderr, "hb752-screenshots: warning: %s\n", qPrintable(problem));
    const int saved = output.entryList({QStringLiteral("*.png")}, QDir::Files).size();
    std::printf("hb752-screenshots: %d pictures in %s\n", saved, qPrintable(output.path()));
    return 0;
}
