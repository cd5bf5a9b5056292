#include "csvwriter.h"

#include "data/datamodel.h"
#include "export/plainnumber.h"
#include "export/timetext.h"
#include "export/xlswriter.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QSaveFile>

namespace {

constexpr int flushBytes = 1 << 20;

void appendField(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const bool quoted = utf8.contains(',') || utf8.contains('"') || utf8.contains('\r') || utf8.contains('\n');
    if (!quoted) {
        out.append(utf8);
        return;
    }
    out.append('"');
    for (char c : utf8) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

void appendNumber(QByteArray &out, const QVariant &cell)
{
    bool ok = false;
    const qlonglong number = cell.toLongLong(&ok);
    if (ok)
        out.append(QByteArray::number(number));
    else
        appendField(out, cell.toString());
}

void appendTime(QByteArray &out, const QVariant &cell)
{
    const QDateTime time = cell.toDateTime();
    const int year = time.date().year();
    if (time.isValid() && year >= 1 && year <= 9999)
        TimeText::append(out, time.date(), time.time());
}

// The plug-in's value texts are plain decimals ("-18.5"), copied as they
// are; anything else that reads as a number is written trimmed, the rest is
// no number and left empty.
void appendValue(QByteArray &out, const QVariant &cell)
{
    const QString text = cell.toString();
    const int size = text.size();
    const ushort *chars = text.utf16();
    if (isPlainNumber(chars, size)) {
        const int from = out.size();
        out.resize(from + size);
        char *to = out.data() + from;
        for (int i = 0; i < size; ++i)
            to[i] = char(chars[i]);
        return;
    }
    double number;
    if (TableExport::isNumberText(text, &number))
        out.append(text.trimmed().toLatin1());
}

} // namespace

namespace CsvWriter {

QByteArray header(const QAbstractItemModel &model)
{
    const QList<XlsColumn> columns = XlsWriter::readingColumns();
    const QStringList units = TableExport::columnUnits(model);
    QByteArray line;
    for (int c = 0; c < columns.size(); ++c) {
        if (c > 0)
            line.append(',');
        const QString unit = units.value(c);
        appendField(line, unit.isEmpty() ? columns.at(c).title
                                         : QStringLiteral("%1 (%2)").arg(columns.at(c).title, unit));
    }
    line.append("\r\n");
    return line;
}

TableExport::Result write(const QString &path, const QAbstractItemModel &model,
                          const TableExport::Progress &progress, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return TableExport::Result::WriteFailed;
    }
    QByteArray out = header(model);
    out.reserve(flushBytes + 4096);
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r) {
        appendNumber(out, model.index(r, DataModel::ColumnNo).data(DataModel::PlainRole));
        out.append(',');
        appendTime(out, model.index(r, DataModel::ColumnTime).data(DataModel::PlainRole));
        for (int c = DataModel::ColumnTemperature; c < DataModel::ColumnCount; ++c) {
            out.append(',');
            appendValue(out, model.index(r, c).data(DataModel::PlainRole));
        }
        out.append("\r\n", 2);
        if (out.size() >= flushBytes) {
            if (file.write(out) != out.size())
                break;
            out.resize(0);
        }
        if (progress && (r + 1) % TableExport::progressEvery == 0 && !progress(r + 1))
            return TableExport::Result::Cancelled; // the save file is discarded unwritten
    }
    if (file.write(out) != out.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return TableExport::Result::WriteFailed;
    }
    return TableExport::Result::Ok;
}

}
