#include "xlsreader.h"

#include <QDateTime>
#include <QFile>

#include <freexl.h>

#include <cstring>

namespace {

QVariant cellValue(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return cell.value.int_value;
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
        return QDateTime(QDate::fromString(QLatin1String(cell.value.text_value), Qt::ISODate),
                         QTime(0, 0));
    case FREEXL_CELL_DATETIME: {
        // "YYYY-MM-DD HH:MM:SS", read by position: a large import has one
        // per row and QDateTime::fromString would dominate its cost.
        const char *t = cell.value.text_value;
        if (std::strlen(t) != 19)
            return QVariant();
        auto num = [t](int from, int count) {
            int v = 0;
            for (int i = from; i < from + count; ++i)
                v = v * 10 + (t[i] - '0');
            return v;
        };
        return QDateTime(QDate(num(0, 4), num(5, 2), num(8, 2)),
                         QTime(num(11, 2), num(14, 2), num(17, 2)));
    }
    case FREEXL_CELL_TIME:
        return QTime::fromString(QLatin1String(cell.value.text_value), Qt::ISODate);
    default:
        return QVariant();
    }
}

class Handle
{
public:
    ~Handle()
    {
        if (handle)
            freexl_close(handle);
    }
    const void *handle = nullptr;
};

} // namespace

namespace XlsReader {

XlsSheet readFirstSheet(const QString &path)
{
    XlsSheet sheet;
    if (!QFile::exists(path)) {
        sheet.error = QStringLiteral("The file does not exist.");
        return sheet;
    }
    Handle h;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &h.handle);
    if (opened != FREEXL_OK) {
        sheet.error = QStringLiteral("Not a readable Excel 97-2003 workbook (error %1).").arg(opened);
        return sheet;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(h.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0
        || freexl_select_active_worksheet(h.handle, 0) != FREEXL_OK) {
        sheet.error = QStringLiteral("The workbook has no worksheet.");
        return sheet;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(h.handle, &rows, &columns) != FREEXL_OK) {
        sheet.error = QStringLiteral("The worksheet cannot be read.");
        return sheet;
    }
    sheet.rows.reserve(int(rows));
    for (unsigned int r = 0; r < rows; ++r) {
        QVector<QVariant> row(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(h.handle, r, c, &cell) != FREEXL_OK) {
                sheet.rows.clear();
                sheet.error = QStringLiteral("A cell cannot be read.");
                return sheet;
            }
            row[c] = cellValue(cell);
        }
        sheet.rows.append(row);
    }
    sheet.ok = true;
    return sheet;
}

} // namespace XlsReader
