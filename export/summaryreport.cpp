#include "summaryreport.h"

namespace SummaryReport {

namespace {

QStringList closingLines(const SummaryTable::Texts &texts)
{
    QStringList lines{QStringLiteral("%1: %2").arg(texts.mktCaption, texts.mkt)};
    if (!texts.note.isEmpty())
        lines << texts.note;
    return lines;
}

} // namespace

PdfClosingPage pdfPage(const SummaryTable::Texts &texts)
{
    PdfClosingPage page;
    page.title = QStringLiteral("Summary");
    for (int field = 0; field < texts.header.size(); ++field) {
        // The header's first caption names the quantities, which head the columns.
        QStringList row{field == 0 ? QString() : texts.header.at(field)};
        for (const QStringList &quantity : texts.rows)
            row << quantity.value(field);
        page.rows << row;
    }
    page.lines = closingLines(texts);
    return page;
}

XlsTextSheet xlsSheet(const SummaryTable::Texts &texts)
{
    XlsTextSheet sheet;
    sheet.name = QStringLiteral("Summary");
    sheet.rows << texts.header;
    sheet.rows += texts.rows;
    sheet.rows << QStringList();
    sheet.rows << QStringList{texts.mktCaption, texts.mkt};
    if (!texts.note.isEmpty())
        sheet.rows << QStringList{texts.note};
    return sheet;
}

} // namespace SummaryReport
