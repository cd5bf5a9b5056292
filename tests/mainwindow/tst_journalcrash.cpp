#include "data/itemjournal.h"
#include "readingline.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// Kills the window with SIGKILL at random moments while it records or
// downloads, many times, and checks the journal each time: every reading
// printed more than a second before the kill is there, identical and in
// order, and nothing that was not recorded.
class TestJournalCrash : public QObject
{
    Q_OBJECT

private slots:
    void killLosesOnlyTheLastSecond_data();
    void killLosesOnlyTheLastSecond();
};

void TestJournalCrash::killLosesOnlyTheLastSecond_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("itemType");
    QTest::addColumn<int>("kills");
    QTest::newRow("recording at the fastest rate") << "record" << 1 << 10;
    QTest::newRow("downloading the logger's memory") << "download" << 3 << 6;
}

void TestJournalCrash::killLosesOnlyTheLastSecond()
{
    QFETCH(QString, mode);
    QFETCH(int, itemType);
    QFETCH(int, kills);
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("seed %u", seed);
    const QString driver = QCoreApplication::applicationDirPath() + QStringLiteral("/journalcrashdriver");
    const QByteArray prefix = QByteArray::number(itemType) + ' ';

    qint64 keptInAll = 0;
    for (int run = 0; run < kills; ++run) {
        QTemporaryDir data;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HB752_DATA_DIR"), data.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);

        QList<QByteArray> printed;
        QList<qint64> arrivedAt;
        QElapsedTimer clock;
        QByteArray partial;
        const auto readLines = [&] {
            partial += process.readAllStandardOutput();
            int end;
            while ((end = partial.indexOf('\n')) >= 0) {
                const QByteArray line = partial.left(end + 1);
                partial.remove(0, end + 1);
                if (line.startsWith(prefix)) {
                    printed.append(line);
                    arrivedAt.append(clock.elapsed());
                }
            }
        };
        connect(&process, &QProcess::readyReadStandardOutput, this, readLines);
        clock.start();
        process.start(driver, {mode});
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(!printed.isEmpty() || process.state() != QProcess::Running, 20000);
        QVERIFY2(process.state() == QProcess::Running, "the driver ended before recording");

        QTest::qWait(int(random.bounded(200, 2000)));
        const qint64 killedAt = clock.elapsed();
        ::kill(pid_t(process.processId()), SIGKILL);
        QVERIFY(process.waitForFinished(10000));
        readLines();
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);

        const ItemJournal::Contents journal =
            ItemJournal::restore(QDir(data.path()).filePath(ItemJournal::fileName()));
        QVERIFY(!journal.damaged);
        QList<QByteArray> kept;
        for (const ItemJournal::Item &item : journal.items) {
            if (item.type == itemType) {
                for (const Reading &reading : journal.readings.value(item.id))
                    kept.append(readingLine(item.type, reading));
            }
        }
        const int due = int(std::count_if(arrivedAt.cbegin(), arrivedAt.cend(),
                                           [killedAt](qint64 t) { return t < killedAt - 1000; }));
        QVERIFY2(kept.size() >= due, qPrintable(QStringLiteral("run %1: %2 kept, %3 due").arg(run).arg(kept.size()).arg(due)));
        QVERIFY2(kept.size() <= printed.size(), qPrintable(QStringLiteral("run %1: %2 kept, %3 recorded").arg(run).arg(kept.size()).arg(printed.size())));
        for (int i = 0; i < kept.size(); ++i)
            QVERIFY2(kept.at(i) == printed.at(i), qPrintable(QStringLiteral("run %1, reading %2: %3 kept, %4 recorded")
                                                              .arg(run).arg(i).arg(QString::fromLatin1(kept.at(i)), QString::fromLatin1(printed.at(i)))));
        qInfo("run %d: killed after %lld ms, %d recorded, %d due, %d kept", run, killedAt, int(printed.size()), due,
              int(kept.size()));
        keptInAll += kept.size();
    }
    // The kills must have met readings, or the test proved nothing.
    QVERIFY(keptInAll > 0);
}

QTEST_GUILESS_MAIN(TestJournalCrash)
#include "tst_journalcrash.moc"
