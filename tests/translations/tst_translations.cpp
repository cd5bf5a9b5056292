// A text added to a form or wrapped in tr() shows in English to Chinese users
// until someone translates it; lupdate over today's sources finds it here.
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// One entry of a .ts file, flattened for lookup and comparison. The type is the attribute of the
// translation element: it is empty for a completed entry and otherwise holds a word such as
// "unfinished".
struct Message {
    QString context;
    QString source;
    QString comment;
    QString translation;
    QString type;
    bool numerus = false;
    // Kept apart from the text because readTs() joins the plural forms: "%n points" followed by an
    // empty form still joins to a non-empty string.
    bool hasEmptyForm = false;

    // Context, source and comment together identify a message, since the same source text may be
    // translated differently elsewhere. The separator cannot occur in XML text, so "ab" + "c" and
    // "a" + "bc" give different keys.
    QString key() const { return context + QLatin1Char('\x01') + source + QLatin1Char('\x01') + comment; }
    // Text alone is not enough: an entry still marked "unfinished" fails even when a translation
    // has been typed in.
    bool finished() const { return type.isEmpty() && !translation.isEmpty() && !hasEmptyForm; }
};

QString sourceDir()
{
    return qEnvironmentVariable("HB752_SOURCE_DIR");
}

QString binDir()
{
    return qEnvironmentVariable("HB752_BIN_DIR");
}

QString translationFile(const QString &language)
{
    return sourceDir() + QStringLiteral("/translations/") + language + QStringLiteral(".ts");
}

// Messages of a .ts file by key; an empty map with *error set when it cannot be read.
QMap<QString, Message> readTs(const QString &path, QString *error)
{
    // Callers hand in an empty *error and test it before using the map: it is written only on
    // failure, and a malformed file still returns the messages read before the fault.
    QMap<QString, Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1").arg(path);
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    // The scan looks at start elements only and relies on the order inside a .ts file: the context
    // name comes before its messages, and source and comment come before translation.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("context")) {
            context.clear();
        } else if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starting afresh keeps a message without a comment from inheriting the previous
            // one's, which would change its key.
            message = Message();
            message.context = context;
            message.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // By default readElementText() raises an error on child elements, so the numerusform
            // children of a plural message are read one by one. The loop ends at the closing
            // translation tag.
            if (!message.numerus) {
                message.translation = xml.readElementText();
            } else {
                while (xml.readNextStartElement()) {
                    const QString form = xml.readElementText();
                    message.hasEmptyForm |= form.isEmpty();
                    message.translation += form;
                }
            }
            // The translation element completes the message, so it is stored here. A later message
            // with the same key replaces the earlier one.
            messages.insert(message.key(), message);
        }
    }
    if (xml.hasError())
        *error = QStringLiteral("%1: %2 at line %3").arg(path, xml.errorString()).arg(xml.lineNumber());
    return messages;
}

// What lupdate finds in the sources now, in a fresh .ts file.
QMap<QString, Message> currentSourceTexts(QString *error)
{
    // The folder and the file in it are deleted on return, after readTs() has copied the messages
    // out.
    QTemporaryDir dir;
    const QString ts = dir.filePath(QStringLiteral("current.ts"));
    QProcess lupdate;
    // The folder names passed below are relative, so they resolve against the source tree and not
    // the folder the test was started from.
    lupdate.setWorkingDirectory(sourceDir());
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(HB752_LUPDATE),
                  {QStringLiteral("-I"), sourceDir(), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-no-obsolete"), QStringLiteral("app"), QStringLiteral("data"),
                   QStringLiteral("device"), QStringLiteral("chart"), QStringLiteral("export"), QStringLiteral("-ts"),
                   ts});
    // A false result covers both a program that did not start and one still running after 120000
    // ms, two minutes. The exit status and code are looked at only once the process has ended.
    if (!lupdate.waitForFinished(120000) || lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode() != 0) {
        *error = QStringLiteral("lupdate failed: %1\n%2").arg(lupdate.errorString(),
                                                                 QString::fromLocal8Bit(lupdate.readAll()));
        return {};
    }
    return readTs(ts, error);
}

// Line breaks are shown as \n to keep each text on one report line. The two-argument arg() fills
// both places in one pass, so a marker such as %1 inside a source text survives.
QString describe(const Message &message)
{
    QString text = message.source;
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QStringLiteral("  %1: \"%2\"").arg(message.context, text);
}

} // namespace

// Checks the chain link by link: the first test compares the source texts with the .ts files, the
// second compares the .ts files with the compiled .qm files. Qt Test runs a slot once for each row
// its _data slot adds.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void everySourceTextTranslated_data();
    void everySourceTextTranslated();
    void compiledTranslationsMatch_data();
    void compiledTranslationsMatch();
    void toolkitChineseLoads();
};

void TestTranslations::everySourceTextTranslated_data()
{
    QTest::addColumn<QString>("language");
    // The string is the base name of the files: "zh-CN" leads to zh-CN.ts in the first test and
    // zh-CN.qm in the second.
    QTest::newRow("Chinese") << QStringLiteral("zh-CN");
    QTest::newRow("English") << QStringLiteral("en-US");
}

void TestTranslations::everySourceTextTranslated()
{
    QFETCH(QString, language);
    QString error;
    const QMap<QString, Message> current = currentSourceTexts(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A wrong working directory or source folder would find nothing and pass.
    QVERIFY2(current.size() > 50, qPrintable(QStringLiteral("lupdate found only %1 texts").arg(current.size())));

    const QMap<QString, Message> translated = readTs(translationFile(language), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Gaps are collected instead of stopping at the first, so one run lists all the texts to
    // translate.
    QStringList untranslated;
    for (const Message &message : current) {
        const auto found = translated.constFind(message.key());
        if (found == translated.cend())
            untranslated << describe(message) + QStringLiteral(" (absent)");
        else if (!found->finished())
            untranslated << describe(*found)
                    + QStringLiteral(" (%1)").arg(found->type.isEmpty() ? QStringLiteral("empty") : found->type);
    }
    // The joined list goes in last: source texts may contain markers like %1, which a later arg()
    // call would fill in.
    QVERIFY2(untranslated.isEmpty(),
             qPrintable(QStringLiteral("%1.ts lacks %2 translation(s); run lupdate and translate:\n%3")
                            .arg(language)
                            .arg(untranslated.size())
                            .arg(untranslated.join(QLatin1Char('\n')))));
}

void TestTranslations::compiledTranslationsMatch_data()
{
    everySourceTextTranslated_data();
}

// The program reads the compiled files in its own folder, not the .ts files.
void TestTranslations::compiledTranslationsMatch()
{
    QFETCH(QString, language);
    QString error;
    const QMap<QString, Message> translated = readTs(translationFile(language), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QTranslator translator;
    const QString qm = binDir() + QLatin1Char('/') + language + QStringLiteral(".qm");
    QVERIFY2(translator.load(qm), qPrintable(qm));
    QStringList stale;
    for (const Message &message : translated) {
        // A plural message shows one of its forms, picked by the count.
        if (!message.finished() || message.numerus)
            continue;
        // The temporary byte arrays live until the end of this statement, so the pointers stay
        // valid during the call. A text absent from the .qm file comes back as a null string,
        // which differs from the non-empty translation and is reported.
        const QString shown = translator.translate(message.context.toUtf8().constData(),
                                                   message.source.toUtf8().constData(),
                                                   message.comment.isEmpty() ? nullptr
                                                                             : message.comment.toUtf8().constData());
        if (shown != message.translation)
            stale << describe(message) + QStringLiteral(" shows \"%1\"").arg(shown);
    }
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("%1 is out of date:\n%2").arg(qm, stale.join(QLatin1Char('\n')))));
}

// Qt's catalogue is an index of other files; alone it does not load.
void TestTranslations::toolkitChineseLoads()
{
    QTranslator translator;
    const QString qm = binDir() + QStringLiteral("/translations/qt_zh_CN.qm");
    QVERIFY2(translator.load(qm), qPrintable(qm));
    // Looking up one standard button text shows that the catalogue has usable entries, which a
    // successful load() alone does not.
    QCOMPARE(translator.translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
}

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
