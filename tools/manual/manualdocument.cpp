/*
 * Lays HTML out on a paged device and paints it page by page with a footer. The order in build()
 * matters: the contents table and the picture sizes move the text, so heading positions are read
 * only after both are settled and the page size is set. The device, the footer height and the
 * table position are kept in members for the later steps and for print(). build() therefore has to
 * run before print(), and the device must stay alive until printing ends.
 */
#include "manualdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QUrl>

namespace {

const QString contentsMarker = QStringLiteral("[[contents]]");

// Sizes in the source are CSS pixels; the layout scales them to the device.
qreal cssScale(const QPaintDevice *device)
{
    // There are 96 CSS pixels to the inch, so a 300 dpi device gives 3.125 units per pixel.
    return device->logicalDpiY() / 96.0;
}

QFont footerFont(const QFont &base, QPaintDevice *device)
{
    // Binding the font to the device makes its point size follow the device's resolution. build()
    // measures with this font and print() draws with it, so the reserved height fits the text.
    QFont font(base, device);
    font.setPointSizeF(8);
    return font;
}

} // namespace

ManualDocument::ManualDocument(const QStringList &imageFolders, QObject *parent)
    : QTextDocument(parent), m_folders(imageFolders)
{
}

QVariant ManualDocument::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return QTextDocument::loadResource(type, name);

    const QString fileName = name.toString();
    // The first folder with a decodable picture wins. A file that exists but cannot be read as an
    // image does not end the search.
    for (const QString &folder : qAsConst(m_folders)) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo(path).isFile())
            continue;
        const QImage image(path);
        if (!image.isNull())
            return image;
    }
    // The same name can be requested repeatedly, by fitImages() and by the layout, but is listed
    // once.
    if (!m_missingImages.contains(fileName))
        m_missingImages.append(fileName);
    return placeholder(fileName);
}

// A visible gap keeps a missing picture from passing unnoticed in the PDF.
QImage ManualDocument::placeholder(const QString &name) const
{
    QImage image(480, 90, QImage::Format_RGB32);
    image.fill(QColor(0xee, 0xee, 0xee));
    QPainter painter(&image);
    painter.setPen(QColor(0x88, 0x88, 0x88));
    // The outline is drawn one pixel past the rectangle's width and height, so without the
    // adjustment the right edge would fall on x = 480, outside the image.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.drawText(image.rect(), Qt::AlignCenter, tr("Picture not available: %1").arg(name));
    return image;
}

void ManualDocument::build(const QString &html, QPagedPaintDevice *device, const QString &footerTitle)
{
    // Clearing the results of an earlier run lets the same document be built again.
    m_device = device;
    m_footerTitle = footerTitle;
    m_missingImages.clear();
    m_headings.clear();
    m_contentsTablePosition = -1;

    // The layout takes its resolution from this device, so it is set before anything is measured.
    // The margin is zero because the device's page margins already surround the body.
    documentLayout()->setPaintDevice(device);
    setDocumentMargin(0);
    setHtml(html);
    insertContents();

    const QFontMetricsF footerMetrics(footerFont(defaultFont(), device), device);
    // Three footer lines are taken off each page: print() leaves one as a gap above the rule and
    // puts the text in the other two.
    m_footerHeight = 3 * footerMetrics.height();
    const QSizeF body(device->width(), device->height() - m_footerHeight);
    const qreal scale = cssScale(device);
    // fitImages() works in CSS pixels, so device units are divided by the scale: a body 2008 units
    // wide at 300 dpi allows about 642 pixels.
    fitImages(body.width() / scale, 0.85 * body.height() / scale);
    setPageSize(body);

    collectHeadings();
    fillContentsPages();
}

// Replaces the marker paragraph by a two-column table of the headings that
// follow it; the page column is filled once the layout is known.
void ManualDocument::insertContents()
{
    QTextBlock marker;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        if (block.text().trimmed() == contentsMarker) {
            marker = block;
            break;
        }
    }
    // Without a marker the table position stays -1, which makes fillContentsPages() return at
    // once.
    if (!marker.isValid())
        return;

    QList<Heading> entries;
    for (QTextBlock block = marker.next(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 1 || level == 2)
            entries.append({level, block.text().trimmed(), 0});
    }

    QTextCursor cursor(marker);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // Only the text is removed; the empty paragraph stays as the place for the table. With no
    // headings to list, the marker still disappears from the output.
    cursor.removeSelectedText();
    if (entries.isEmpty())
        return;

    QTextTableFormat tableFormat;
    tableFormat.setBorder(0);
    tableFormat.setCellPadding(2);
    tableFormat.setCellSpacing(0);
    tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tableFormat.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 90),
                                           QTextLength(QTextLength::PercentageLength, 10)});
    QTextTable *table = cursor.insertTable(entries.size(), 2, tableFormat);
    // This position stays valid through fitImages(), which changes formats but not the length of
    // the text.
    m_contentsTablePosition = table->firstPosition();

    for (int row = 0; row < entries.size(); ++row) {
        const Heading &entry = entries.at(row);
        QTextCharFormat textFormat;
        textFormat.setFontWeight(entry.level == 1 ? QFont::Bold : QFont::Normal);
        QTextBlockFormat titleFormat;
        titleFormat.setLeftMargin(entry.level == 1 ? 0 : 18);
        titleFormat.setTopMargin(entry.level == 1 ? 6 : 0);
        QTextCursor title = table->cellAt(row, 0).firstCursorPosition();
        // Replacing the whole block format leaves the cell without a heading level, so
        // collectHeadings() does not mistake table rows for headings.
        title.setBlockFormat(titleFormat);
        title.insertText(entry.title, textFormat);

        QTextBlockFormat pageFormat;
        pageFormat.setAlignment(Qt::AlignRight);
        pageFormat.setTopMargin(titleFormat.topMargin());
        QTextCursor page = table->cellAt(row, 1).firstCursorPosition();
        page.setBlockFormat(pageFormat);
        // The zero holds the place and carries the row's weight, which the number inserted later
        // takes over.
        page.insertText(QStringLiteral("0"), textFormat);
    }
}

// Screenshots come at screen size; narrow them to the text column (and
// shorten very tall ones) keeping their proportions.
void ManualDocument::fitImages(qreal maxWidth, qreal maxHeight)
{
    struct Change
    {
        int position;
        int length;
        QTextImageFormat format;
    };
    // Changes are gathered first and applied afterwards, because setting a format can split or
    // merge the fragments being iterated.
    QList<Change> changes;

    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            // This goes through loadResource(), so a missing picture arrives as its placeholder
            // and is fitted like the others.
            const QImage image = resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
            if (image.isNull())
                continue;
            const qreal ratio = qreal(image.height()) / image.width();
            qreal width = format.hasProperty(QTextFormat::ImageWidth) ? format.width() : image.width();
            width = qMin(width, maxWidth);
            // With a limit of 642 by 800, a 1280 x 800 picture has ratio 0.625 and becomes 642 x
            // 401. A 600 x 1800 one has ratio 3, would be 1800 high, and is narrowed to about 267
            // x 800. Smaller pictures are not enlarged.
            if (width * ratio > maxHeight)
                width = maxHeight / ratio;
            format.setWidth(width);
            format.setHeight(width * ratio);
            changes.append({fragment.position(), fragment.length(), format});
        }
    }

    for (const Change &change : qAsConst(changes)) {
        QTextCursor cursor(this);
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
}

void ManualDocument::collectHeadings()
{
    const qreal pageHeight = pageSize().height();
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        // Levels and starting point must match insertContents(), since fillContentsPages() pairs
        // headings with table rows by index. With no table the position is -1 and no heading is
        // skipped for coming too early.
        if (level < 1 || level > 2 || block.position() < m_contentsTablePosition)
            continue;
        const qreal top = documentLayout()->blockBoundingRect(block).top();
        // The layout stacks the pages in one tall coordinate space. With pages 3000 high, a top of
        // 6450 gives 2.15, cut to 2, so page 3.
        m_headings.append({level, block.text().trimmed(), int(top / pageHeight) + 1});
    }
}

// The page numbers only change text inside fixed-width cells, so the layout
// they were taken from stays valid.
void ManualDocument::fillContentsPages()
{
    if (m_contentsTablePosition < 0)
        return;
    QTextCursor at(this);
    at.setPosition(m_contentsTablePosition);
    QTextTable *table = at.currentTable();
    if (!table)
        return;
    for (int row = 0; row < table->rows() && row < m_headings.size(); ++row) {
        const QTextTableCell cell = table->cellAt(row, 1);
        QTextCursor cursor = cell.firstCursorPosition();
        // Selecting the cell's content makes insertText() replace the zero instead of adding to
        // it.
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        cursor.insertText(QString::number(m_headings.at(row).page));
    }
}

bool ManualDocument::print()
{
    if (!m_device)
        return false;
    QPainter painter;
    if (!painter.begin(m_device))
        return false;

    const QSizeF body = pageSize();
    const QFont font = footerFont(defaultFont(), m_device);
    const QFontMetricsF footerMetrics(font, m_device);
    const int count = pageCount();
    for (int page = 0; page < count; ++page) {
        // begin() already opened the first page, so a new one is requested only from the second
        // on.
        if (page > 0 && !m_device->newPage())
            return false;

        const QRectF area(0, page * body.height(), body.width(), body.height());
        painter.save();
        // Shifting up by the page's top brings its slice to the device's origin. The clip is set
        // after the shift and so uses document coordinates. restore() undoes both; otherwise the
        // footer, which lies below the body, would be clipped away.
        painter.translate(0, -area.top());
        painter.setClipRect(area);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = area;
        documentLayout()->draw(&painter, context);
        painter.restore();

        // The title page carries no footer.
        if (page == 0)
            continue;
        const qreal ruleY = body.height() + footerMetrics.height();
        painter.setFont(font);
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
        painter.drawLine(QPointF(0, ruleY), QPointF(body.width(), ruleY));
        const QRectF textArea(0, ruleY, body.width(), m_footerHeight - footerMetrics.height());
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, m_footerTitle);
        painter.drawText(textArea, Qt::AlignRight | Qt::AlignVCenter,
                         tr("Page %1 of %2").arg(page + 1).arg(count));
    }
    // Finishing the output can fail too, so the result of end() is passed on.
    return painter.end();
}
