#include "app/widget.h"
#include "messageboxcatcher.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Help > Manual hands the PDF to the desktop's launcher (xdg-open). On a
// machine without one, the user is told where the manual is instead of
// seeing nothing happen.
class TestManualAction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void manual_data();
    void manual();

private:
    QString startDir;
    QByteArray path;
};

void TestManualAction::initTestCase()
{
    startDir = QDir::currentPath();
    path = qgetenv("PATH");
}

void TestManualAction::cleanupTestCase()
{
    QDir::setCurrent(startDir);
    qputenv("PATH", path);
}

// In this order: the toolkit remembers a launcher once it has found one.
void TestManualAction::manual_data()
{
    QTest::addColumn<bool>("manualPresent");
    QTest::addColumn<bool>("launcherPresent");
    QTest::addColumn<bool>("messageExpected");

    QTest::newRow("no launcher: the message names the manual") << true << false << true;
    QTest::newRow("no manual: nothing") << false << false << false;
    QTest::newRow("launcher starts: no message") << true << true << false;
}

void TestManualAction::manual()
{
    QFETCH(bool, manualPresent);
    QFETCH(bool, launcherPresent);
    QFETCH(bool, messageExpected);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QDir dir(work.path());
    QVERIFY(dir.mkdir(QStringLiteral("bin")));
    if (launcherPresent) {
        QFile launcher(dir.filePath(QStringLiteral("bin/xdg-open")));
        QVERIFY(launcher.open(QIODevice::WriteOnly));
        launcher.write("#!/bin/sh\nexit 0\n");
        launcher.close();
        QVERIFY(launcher.setPermissions(launcher.permissions() | QFile::ExeOwner));
    }
    // Nothing else on the search path: no xdg-open and no browser to fall back to.
    qputenv("PATH", QFile::encodeName(dir.filePath(QStringLiteral("bin"))));
    const QString manual = dir.filePath(QStringLiteral("Software User Manual.pdf"));
    if (manualPresent) {
        QFile file(manual);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    // A build looks the manual up in the working directory.
    QVERIFY(QDir::setCurrent(work.path()));

    Widget window;
    auto *action = window.findChild<QAction *>(QStringLiteral("actionManual"));
    QVERIFY(action);
    MessageBoxCatcher catcher;
    action->trigger();

    QCOMPARE(catcher.seen(), messageExpected);
    if (messageExpected)
        QCOMPARE(catcher.text(),
                 QStringLiteral("No program was found to show the manual. It is here:\n") + QFileInfo(manual).absoluteFilePath());
}

QTEST_MAIN(TestManualAction)
#include "tst_manualaction.moc"
