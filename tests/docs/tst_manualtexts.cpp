// The manual quotes the program's captions and messages; a caption renamed
// in a form or a message reworded in the code must not leave it behind.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

QString sourceDir()
{
    return qEnvironmentVariable("HB752_SOURCE_DIR");
}

// What the user reads: "&File" shows as "File", "&&" as "&".
QString shown(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

QString unescapeLiteral(const QString &literal)
{
    QString text;
    for (int i = 0; i < literal.size(); ++i) {
        if (literal.at(i) == QLatin1Char('\\') && i + 1 < literal.size()) {
            const QChar next = literal.at(++i);
            text.append(next == QLatin1Char('n') ? QLatin1Char('\n') : next);
        } else {
            text.append(literal.at(i));
        }
    }
    return text;
}

// Every caption of the forms and every string literal of the code, with
// adjacent literals joined as the compiler joins them, white space simplified.
QStringList programTexts()
{
    QSet<QString> texts;
    const QStringList folders = {QStringLiteral("app"), QStringLiteral("data"), QStringLiteral("device"),
                                 QStringLiteral("chart"), QStringLiteral("export")};
    const QString literal = QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\"");
    const QRegularExpression literalRun(QStringLiteral("(?:%1\\s*)+").arg(literal));
    const QRegularExpression oneLiteral(literal);
    for (const QString &folder : folders) {
        QDirIterator it(sourceDir() + QLatin1Char('/') + folder, {QStringLiteral("*.ui"), QStringLiteral("*.cpp"),
                                                                  QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            if (file.fileName().endsWith(QLatin1String(".ui"))) {
                QXmlStreamReader xml(&file);
                while (!xml.atEnd()) {
                    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("string"))
                        texts.insert(shown(xml.readElementText()).simplified());
                }
                continue;
            }
            const QString code = QString::fromUtf8(file.readAll());
            auto runs = literalRun.globalMatch(code);
            while (runs.hasNext()) {
                QString joined;
                auto parts = oneLiteral.globalMatch(runs.next().captured(0));
                while (parts.hasNext())
                    joined += unescapeLiteral(parts.next().captured(1));
                texts.insert(shown(joined).simplified());
            }
        }
    }
    return texts.values();
}

// A quoted text matches a program text exactly, with any text in place of its
// %1, %2 ... placeholders, or as its beginning when the manual ends it with "…".
bool quotedBy(const QString &quote, const QStringList &program)
{
    const QChar ellipsis(0x2026);
    if (quote.endsWith(ellipsis)) {
        const QString start = quote.chopped(1).trimmed();
        return std::any_of(program.cbegin(), program.cend(),
                           [&start](const QString &text) { return text.startsWith(start); });
    }
    if (program.contains(quote))
        return true;
    const QRegularExpression placeholder(QStringLiteral("\\s*%\\d+\\s*"));
    for (const QString &text : program) {
        if (!text.contains(placeholder))
            continue;
        QStringList pieces = text.split(placeholder);
        // "%1" or "%1 %2" alone would match any quote.
        if (pieces.join(QString()).size() < 10)
            continue;
        for (QString &piece : pieces)
            piece = QRegularExpression::escape(piece);
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(pieces.join(QStringLiteral(".*"))));
        if (pattern.match(quote).hasMatch())
            return true;
    }
    return false;
}

QString htmlText(QString html)
{
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QLatin1String("&lt;"), QLatin1String("<"));
    html.replace(QLatin1String("&gt;"), QLatin1String(">"));
    html.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return html.simplified();
}

} // namespace

class TestManualTexts : public QObject
{
    Q_OBJECT

private slots:
    void quotedTextsExistInTheProgram();
};

void TestManualTexts::quotedTextsExistInTheProgram()
{
    QFile manual(sourceDir() + QStringLiteral("/docs/manual/manual.html"));
    QVERIFY2(manual.open(QIODevice::ReadOnly), qPrintable(manual.fileName()));
    const QString html = QString::fromUtf8(manual.readAll());

    const QStringList program = programTexts();
    QVERIFY(!program.isEmpty());

    const QRegularExpression quoted(QStringLiteral("<span class=\"(ui|msg)\"[^>]*>(.*?)</span>"),
                                    QRegularExpression::DotMatchesEverythingOption);
    QStringList unknown;
    int checked = 0;
    auto matches = quoted.globalMatch(html);
    while (matches.hasNext()) {
        QString text = htmlText(matches.next().captured(2));
        // Messages stand in typographic quotes in the manual.
        if (text.startsWith(QChar(0x201C)) && text.endsWith(QChar(0x201D)))
            text = text.mid(1, text.size() - 2);
        ++checked;
        if (!quotedBy(text, program) && !unknown.contains(text))
            unknown.append(text);
    }
    QVERIFY(checked > 0);
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("not in the program: ") + unknown.join(QStringLiteral(" | "))));
}

QTEST_MAIN(TestManualTexts)
#include "tst_manualtexts.moc"
