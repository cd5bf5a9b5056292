#include "app/optionsfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSharedMemory>
#include <QSystemSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// Starts copies of the real application. Each copy lives in a private
// directory (so its options.xml lands there) with the device plug-ins beside
// it. The instance guard's key files live in the temporary directory, so a
// private TMPDIR keeps these runs apart from any other copy on the machine.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoStartsAtOnce();
    void startAfterKilledInstance();
    void closeWritesOptions();
    void twoStopSignalsAtOnceKeepOptions();
    void laterStopSignalEndsStuckClose();
    void openGlIntegration_data();
    void openGlIntegration();
    void cleanupTestCase();

private:
    void start(QProcess &process, const QString &platform = QStringLiteral("offscreen"));
    bool guardTaken();
    void stopGracefully(QProcess &process);

    QTemporaryDir dir;
    QString program;
};

void TestStartup::initTestCase()
{
    QVERIFY(dir.isValid());
    const QString binDir = qEnvironmentVariable("HB752_BIN_DIR");
    QVERIFY2(!binDir.isEmpty(), "HB752_BIN_DIR is not set");
    program = dir.filePath(QStringLiteral("HB752"));
    QVERIFY(QFile::copy(binDir + QStringLiteral("/HB752"), program));

    QDir appDir(dir.path());
    QVERIFY(appDir.mkpath(QStringLiteral("Lib")));
    QVERIFY(appDir.mkpath(QStringLiteral("tmp")));
    const QDir pluginDir(binDir + QStringLiteral("/Lib"));
    for (const QString &name : pluginDir.entryList({QStringLiteral("*.so")}, QDir::Files))
        QVERIFY(QFile::copy(pluginDir.filePath(name), appDir.filePath(QStringLiteral("Lib/") + name)));

    // Read by this process's probes and inherited by every started copy.
    qputenv("TMPDIR", appDir.filePath(QStringLiteral("tmp")).toLocal8Bit());
    QVERIFY2(!guardTaken(), "another copy holds the guard");
}

void TestStartup::start(QProcess &process, const QString &platform)
{
    process.setProgram(program);
    process.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
}

// Only while a copy is attached: a probe of a dead copy's segment removes it.
// The probe holds the semaphore as the application does, so it never falls
// between a copy's creating and attaching its segment.
bool TestStartup::guardTaken()
{
    QSystemSemaphore semaphore(QStringLiteral("QelKey"), 1, QSystemSemaphore::Open);
    if (!semaphore.acquire())
        return false;
    QSharedMemory probe(QStringLiteral("KX905"));
    const bool taken = probe.attach();
    if (taken)
        probe.detach();
    semaphore.release();
    return taken;
}

// SIGTERM closes the window as the user would, so the copy ends normally.
void TestStartup::stopGracefully(QProcess &process)
{
    QCOMPARE(::kill(process.processId(), SIGTERM), 0);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

void TestStartup::twoStartsAtOnce()
{
    QProcess first;
    QProcess second;
    start(first);
    start(second);

    QTRY_VERIFY_WITH_TIMEOUT(first.state() == QProcess::NotRunning || second.state() == QProcess::NotRunning, 60000);
    QProcess &ended = first.state() == QProcess::NotRunning ? first : second;
    QProcess &running = &ended == &first ? second : first;
    QCOMPARE(ended.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ended.exitCode(), 0);

    // The other one holds the guard and stays up with its window.
    QVERIFY(!running.waitForFinished(3000));
    QVERIFY(guardTaken());
    stopGracefully(running);
    QVERIFY(!guardTaken());
}

void TestStartup::startAfterKilledInstance()
{
    QProcess killed;
    start(killed);
    QTRY_VERIFY_WITH_TIMEOUT(guardTaken(), 60000);
    killed.kill(); // SIGKILL: no clean-up, the segment stays behind
    QVERIFY(killed.waitForFinished(60000));
    QVERIFY(QFile::exists(QSharedMemory(QStringLiteral("KX905")).nativeKey()));

    QProcess next;
    start(next);
    QVERIFY(!next.waitForFinished(3000));
    QVERIFY(guardTaken());
    stopGracefully(next);
}

void TestStartup::closeWritesOptions()
{
    // Options from a previous run come back at show and go out again at close.
    const QString optionsPath = dir.filePath(QStringLiteral("options.xml"));
    OptionValues previous;
    previous.language = QStringLiteral("no-such-language");
    previous.samplePoints = 42;
    previous.infinite = false;
    previous.sampleRate = 250;
    previous.skipRepeat = true;
    QVERIFY(OptionsFile::save(optionsPath, previous));

    QProcess app;
    start(app);
    QTRY_VERIFY_WITH_TIMEOUT(guardTaken(), 60000);
    stopGracefully(app);

    QFile file(optionsPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    OptionValues written;
    QVERIFY(OptionsFile::load(optionsPath, written));
    QVERIFY2(!written.geometry.isEmpty(), content.constData());
    QVERIFY2(!written.state.isEmpty(), content.constData());
    QVERIFY2(!written.splitterState.isEmpty(), content.constData());
    QVERIFY2(!written.splitter2State.isEmpty(), content.constData());
    QCOMPARE(written.language, previous.language);
    QCOMPARE(written.samplePoints, previous.samplePoints);
    QCOMPARE(written.infinite, previous.infinite);
    QCOMPARE(written.sampleRate, previous.sampleRate);
    QCOMPARE(written.skipRepeat, previous.skipRepeat);
    // Complete: the written form ends with the closed root element.
    QVERIFY2(content.endsWith("</options>\n"), content.constData());
}

// `timeout` and service managers signal the process and then its group: a
// further signal milliseconds later must not cut the first one's close short.
// Signals sent back to back merge into one pending signal, so they keep coming
// for up to a second, well within the close's grace, until the copy has ended.
void TestStartup::twoStopSignalsAtOnceKeepOptions()
{
    const QString optionsPath = dir.filePath(QStringLiteral("options.xml"));
    QFile::remove(optionsPath);

    QProcess app;
    start(app);
    QTRY_VERIFY_WITH_TIMEOUT(guardTaken(), 60000);
    QElapsedTimer sending;
    sending.start();
    while (app.state() != QProcess::NotRunning && sending.elapsed() < 1000) {
        QCOMPARE(::kill(app.processId(), SIGTERM), 0);
        app.waitForFinished(1);
    }
    QVERIFY(app.waitForFinished(60000) || app.state() == QProcess::NotRunning);
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);

    QFile file(optionsPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll().endsWith("</options>\n"), "options not written whole");
}

// A close stuck in a message box ("Can not open file.": a folder stands in the
// options file's place) is ended by a stop signal that comes once the first
// one's close has had its time.
void TestStartup::laterStopSignalEndsStuckClose()
{
    const QString optionsPath = dir.filePath(QStringLiteral("options.xml"));
    QFile::remove(optionsPath);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("options.xml")));

    QProcess app;
    start(app);
    QTRY_VERIFY_WITH_TIMEOUT(guardTaken(), 60000);
    // Repeated until one ends it; those within the first one's grace are ignored.
    for (int attempt = 0; attempt < 120 && app.state() != QProcess::NotRunning; ++attempt) {
        ::kill(app.processId(), SIGTERM);
        app.waitForFinished(500);
    }
    QCOMPARE(app.state(), QProcess::NotRunning);
    QCOMPARE(app.exitStatus(), QProcess::CrashExit); // ended by the signal, not by a normal close
    QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("options.xml")));
    // The killed copy left its segment; the first probe finds and removes it.
    QVERIFY(guardTaken());
    QVERIFY(!guardTaken());
}

// On X11 the program paints without OpenGL, so it loads no OpenGL
// integration (half the time to its first window) unless the user asks for one.
// This test runs on a virtual X display.
void TestStartup::openGlIntegration_data()
{
    QTest::addColumn<QString>("asked"); // QT_XCB_GL_INTEGRATION, empty for unset
    QTest::addColumn<bool>("loaded");
    QTest::newRow("not asked: none loaded") << QString() << false;
    QTest::newRow("GLX asked: loaded") << QStringLiteral("xcb_glx") << true;
}

void TestStartup::openGlIntegration()
{
    QFETCH(QString, asked);
    QFETCH(bool, loaded);
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X display (ctest runs this test under xvfb-run)");
    const QByteArray previous = qgetenv("QT_XCB_GL_INTEGRATION");
    if (asked.isEmpty())
        qunsetenv("QT_XCB_GL_INTEGRATION");
    else
        qputenv("QT_XCB_GL_INTEGRATION", asked.toLatin1());
    QProcess app;
    start(app, QStringLiteral("xcb"));
    qputenv("QT_XCB_GL_INTEGRATION", previous);

    // The integration is chosen when the first window is made.
    auto windowShown = [] {
        QProcess query;
        query.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), QStringLiteral("HB752 v1.02 ")});
        return query.waitForFinished(10000) && query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(windowShown(), 60000);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(app.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QCOMPARE(mapped.contains("/xcbglintegrations/"), loaded);
    stopGracefully(app);
}

void TestStartup::cleanupTestCase()
{
    // After a failure a copy may have been killed: remove its segment while
    // its key file still exists, or it stays in the system for good.
    QVERIFY(!guardTaken());
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
