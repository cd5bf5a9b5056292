#include "app/optionsfile.h"
#include "app/widget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSplitter>
#include <QTimer>
#include <QtTest>

// The window reads and writes options.xml beside the running program; this
// test's executable has a directory of its own for that.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layoutSavedAtCloseReturnsAtEveryShow();
    void unwritableFileWarnsAndClosesAnyway();

private:
    QString optionsPath;
};

namespace {

QSplitter *splitter(Widget &window, const char *name)
{
    return window.findChild<QSplitter *>(QLatin1String(name));
}

} // namespace

void TestSettingsFile::init()
{
    optionsPath = QCoreApplication::applicationDirPath() + QStringLiteral("/options.xml");
    QFile::remove(optionsPath);
    QDir(optionsPath).removeRecursively();
}

void TestSettingsFile::cleanup()
{
    init();
}

void TestSettingsFile::layoutSavedAtCloseReturnsAtEveryShow()
{
    Widget first;
    first.show();
    QCOMPARE(first.size(), QSize(1000, 600)); // no file: the initial size stays
    first.resize(1100, 700);
    const QSize size = first.size();
    QVERIFY(size != QSize(1000, 600));
    splitter(first, "splitter")->setSizes({300, 560});
    splitter(first, "splitter_2")->setSizes({320, 130});
    const QList<int> sizes = splitter(first, "splitter")->sizes();
    const QList<int> sizes2 = splitter(first, "splitter_2")->sizes();
    QVERIFY(first.close());

    OptionValues written;
    QVERIFY(OptionsFile::load(optionsPath, written));
    QCOMPARE(written.geometry, first.saveGeometry());
    QCOMPARE(written.state, first.saveState(0));
    QCOMPARE(written.splitterState, splitter(first, "splitter")->saveState());
    QCOMPARE(written.splitter2State, splitter(first, "splitter_2")->saveState());
    QCOMPARE(written.language, QStringLiteral("Default"));
    QCOMPARE(written.samplePoints, 1000);
    QCOMPARE(written.infinite, true);
    QCOMPARE(written.sampleRate, 500);
    QCOMPARE(written.skipRepeat, false);

    Widget second;
    second.show();
    QCOMPARE(second.size(), size);
    QCOMPARE(splitter(second, "splitter")->sizes(), sizes);
    QCOMPARE(splitter(second, "splitter_2")->sizes(), sizes2);

    // Moved again and shown anew (as when restored from minimised): the file wins.
    splitter(second, "splitter")->setSizes({500, 360});
    splitter(second, "splitter_2")->setSizes({150, 300});
    second.hide();
    second.show();
    QCOMPARE(splitter(second, "splitter")->sizes(), sizes);
    QCOMPARE(splitter(second, "splitter_2")->sizes(), sizes2);
}

void TestSettingsFile::unwritableFileWarnsAndClosesAnyway()
{
    // A directory in the file's place cannot be replaced, even by root.
    QVERIFY(QDir().mkpath(optionsPath));
    Widget window;
    window.show();

    QString title = QStringLiteral("(no box)");
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        icon = box->icon();
        box->accept();
    });
    QVERIFY(window.close());

    QCOMPARE(title, QString());
    QCOMPARE(text, QStringLiteral("Can not open file."));
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(icon, QMessageBox::Warning);
    QVERIFY(!window.isVisible());
    QVERIFY(QFileInfo(optionsPath).isDir());
}

QTEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
