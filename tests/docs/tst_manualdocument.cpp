#include "manualdocument.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

namespace {

// The page the manual is printed on.
void setUpPage(QPdfWriter &writer)
{
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 16, 20, 14), QPageLayout::Millimeter);
    writer.setResolution(300);
}

QTextTable *firstTable(QTextDocument &document)
{
    const auto frames = document.rootFrame()->childFrames();
    for (QTextFrame *frame : frames) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    }
    return nullptr;
}

QList<QTextImageFormat> imageFormats(const QTextDocument &document)
{
    QList<QTextImageFormat> formats;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                formats.append(it.fragment().charFormat().toImageFormat());
        }
    }
    return formats;
}

const QString chapters = QStringLiteral(
    "<p>Title page</p><h1>Not listed</h1><p>[[contents]]</p>"
    "<h1 style='page-break-before: always'>One</h1><p>text</p><h2>One point one</h2><h3>Too deep</h3>"
    "<h1 style='page-break-before: always'>Two</h1>"
    "<h1 style='page-break-before: always'>Three</h1>");

} // namespace

class TestManualDocument : public QObject
{
    Q_OBJECT

private slots:
    void contentsListsHeadingsWithTheirPages();
    void picturesFitTheTextColumn_data();
    void picturesFitTheTextColumn();
    void missingPictureIsReported();
    void printWritesEveryPage();
};

void TestManualDocument::contentsListsHeadingsWithTheirPages()
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    setUpPage(writer);
    ManualDocument document({});
    document.build(chapters, &writer, QStringLiteral("Test"));

    const QList<ManualDocument::Heading> headings = document.headings();
    QCOMPARE(headings.size(), 4);
    const QStringList titles = {QStringLiteral("One"), QStringLiteral("One point one"), QStringLiteral("Two"),
                                QStringLiteral("Three")};
    const QList<int> pages = {2, 2, 3, 4};
    for (int i = 0; i < headings.size(); ++i) {
        QCOMPARE(headings.at(i).title, titles.at(i));
        QCOMPARE(headings.at(i).page, pages.at(i));
    }
    QCOMPARE(document.pages(), 4);

    QTextTable *contents = firstTable(document);
    QVERIFY(contents);
    QCOMPARE(contents->rows(), 4);
    for (int row = 0; row < contents->rows(); ++row) {
        QCOMPARE(contents->cellAt(row, 0).firstCursorPosition().block().text(), titles.at(row));
        QCOMPARE(contents->cellAt(row, 1).firstCursorPosition().block().text(), QString::number(pages.at(row)));
    }
    QVERIFY(!document.toPlainText().contains(QStringLiteral("[[contents]]")));
}

void TestManualDocument::picturesFitTheTextColumn_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("widthAttribute");
    QTest::addColumn<bool>("fillsColumn");

    QTest::newRow("wide screenshot narrowed to the column") << QSize(3000, 600) << QString() << true;
    QTest::newRow("small dialog kept at its size") << QSize(200, 100) << QString() << false;
    QTest::newRow("width from the source kept when it fits") << QSize(1000, 500) << QStringLiteral("300") << false;
    QTest::newRow("width from the source too wide") << QSize(1000, 500) << QStringLiteral("5000") << true;
    QTest::newRow("very tall picture shortened") << QSize(300, 6000) << QString() << false;
}

void TestManualDocument::picturesFitTheTextColumn()
{
    QFETCH(QSize, picture);
    QFETCH(QString, widthAttribute);
    QFETCH(bool, fillsColumn);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(folder.filePath(QStringLiteral("shot.png"))));

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    setUpPage(writer);
    ManualDocument document({folder.path()});
    const QString width = widthAttribute.isEmpty() ? QString() : QStringLiteral(" width='%1'").arg(widthAttribute);
    document.build(QStringLiteral("<p><img src='shot.png'%1></p>").arg(width), &writer, QString());
    QVERIFY(document.missingImages().isEmpty());

    const QList<QTextImageFormat> formats = imageFormats(document);
    QCOMPARE(formats.size(), 1);
    const QTextImageFormat format = formats.first();
    // Source sizes are CSS pixels at 96 per inch.
    const qreal scale = writer.logicalDpiY() / 96.0;
    const qreal columnWidth = writer.width() / scale;
    const qreal pageHeight = document.pageSize().height() / scale;

    QVERIFY(format.width() <= columnWidth + 0.5);
    QVERIFY(format.height() < pageHeight);
    QVERIFY(qAbs(format.height() / format.width() - qreal(picture.height()) / picture.width()) < 0.01);
    if (fillsColumn)
        QVERIFY(qAbs(format.width() - columnWidth) < 0.5);
    else if (!widthAttribute.isEmpty())
        QCOMPARE(format.width(), widthAttribute.toDouble());
    else if (picture.width() < columnWidth && picture.height() < pageHeight)
        QCOMPARE(format.width(), qreal(picture.width()));
}

void TestManualDocument::missingPictureIsReported()
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    setUpPage(writer);
    ManualDocument document({QStringLiteral("/nonexistent")});
    document.build(QStringLiteral("<p><img src='gone.png'> and <img src='gone.png'></p>"), &writer, QString());

    QCOMPARE(document.missingImages(), QStringList{QStringLiteral("gone.png")});
    // The gap stays visible: a placeholder of its own size, not nothing.
    const QList<QTextImageFormat> formats = imageFormats(document);
    QCOMPARE(formats.size(), 2);
    QVERIFY(formats.first().width() > 100);
    QVERIFY(document.print());
}

void TestManualDocument::printWritesEveryPage()
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        setUpPage(writer);
        ManualDocument document({});
        document.build(chapters, &writer, QStringLiteral("Test"));
        QCOMPARE(document.pages(), 4);
        QVERIFY(document.print());
    }
    const QByteArray data = pdf.data();
    QVERIFY(data.startsWith("%PDF-"));
    // The page tree names the number of pages it holds.
    const int pageTree = data.indexOf("/Type /Pages");
    QVERIFY(pageTree >= 0);
    const int count = data.indexOf("/Count ", pageTree);
    QVERIFY(count >= 0);
    const int countEnd = data.indexOf('\n', count);
    QCOMPARE(data.mid(count + 7, countEnd - count - 7).trimmed().toInt(), 4);
}

QTEST_MAIN(TestManualDocument)
#include "tst_manualdocument.moc"
