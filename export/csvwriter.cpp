#include "csvwriter.h"

#include "data/datamodel.h"
#include "data/localtimeoffsets.h"
#include "export/plainnumber.h"
#include "export/timetext.h"

#include <QSaveFile>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

#include <cstring>
#include <limits>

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

// Writes a number's decimal digits at `out`; returns the end.
char *writeInteger(char *out, int number)
{
    char digits[12];
    char *end = digits + sizeof digits;
    char *first = end;
    // Unsigned, so that the most negative number has a magnitude too.
    unsigned int magnitude = number < 0 ? 0u - unsigned(number) : unsigned(number);
    do {
        *--first = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (number < 0)
        *--first = '-';
    std::memcpy(out, first, size_t(end - first));
    return out + (end - first);
}

// The rows go into one buffer by pointer, written out whenever it is full.
class RowBuffer
{
public:
    explicit RowBuffer(QSaveFile *file) : file(file), bytes(flushBytes, Qt::Uninitialized), at(bytes.data()) {}

    // Room for `size` more bytes at position(); false when the file cannot
    // take the bytes written so far.
    bool room(int size)
    {
        if (bytes.data() + bytes.size() - at >= size)
            return true;
        if (!flush())
            return false;
        if (bytes.size() < size)
            bytes.resize(size);
        at = bytes.data();
        return true;
    }
    bool flush()
    {
        const qint64 size = at - bytes.constData();
        at = bytes.data();
        if (file->write(bytes.constData(), size) != size)
            return false;
#ifdef Q_OS_LINUX
        // The disk starts on the bytes while the next are made, so that less
        // is left for the sync of the commit, which makes the file durable.
        if (file->flush())
            ::sync_file_range(file->handle(), written, size, SYNC_FILE_RANGE_WRITE);
#endif
        written += size;
        return true;
    }
    // Copies `size` bytes; false when the file cannot take them.
    bool put(const char *data, int size)
    {
        if (!room(size))
            return false;
        std::memcpy(at, data, size_t(size));
        at += size;
        return true;
    }
    char *&position() { return at; }

private:
    QSaveFile *file;
    QByteArray bytes;
    char *at;
    qint64 written = 0;
};

// The local time texts of the rows: each day's date is written once.
class TimeTexts
{
public:
    // Writes the time text of the instant `msecs` at `out`; returns its end,
    // which is `out` for a time outside years of four digits.
    char *write(char *out, qint64 msecs)
    {
        QDate date;
        QTime time;
        localTime.toLocal(msecs, &date, &time);
        const qint64 julianDay = date.toJulianDay();
        if (julianDay != day) {
            day = julianDay;
            // Only years of four digits have the form; compared as days, for
            // the year itself would cost a calendar calculation per row.
            static const qint64 firstDay = QDate(1, 1, 1).toJulianDay();
            static const qint64 lastDay = QDate(9999, 12, 31).toJulianDay();
            inForm = julianDay >= firstDay && julianDay <= lastDay;
            if (inForm)
                TimeText::writeDate(dateText, date);
        }
        if (!inForm)
            return out;
        std::memcpy(out, dateText, TimeText::dateLength);
        TimeText::writeTimeOfDay(out + TimeText::dateLength, time.msecsSinceStartOfDay() / 1000);
        return out + TimeText::length;
    }

private:
    LocalTimeOffsets localTime;
    qint64 day = std::numeric_limits<qint64>::min();
    bool inForm = false;
    char dateText[TimeText::dateLength];
};

// The plug-in's value texts are plain decimals ("-18.5"), copied as they
// are; anything else that reads as a number is written trimmed, the rest is
// no number and left empty.
QByteArray valueField(const QString &text)
{
    if (isPlainNumber(text.utf16(), text.size()))
        return text.toLatin1();
    double number;
    return TableExport::isNumberText(text, &number) ? text.trimmed().toLatin1() : QByteArray();
}

} // namespace

namespace CsvWriter {

QByteArray header(const QAbstractItemModel &model)
{
    const QStringList titles = TableExport::columnTitles(model);
    QByteArray line;
    for (int c = 0; c < titles.size(); ++c) {
        if (c > 0)
            line.append(',');
        appendField(line, titles.at(c));
    }
    line.append("\r\n");
    return line;
}

TableExport::Result write(const QString &path, const ItemData &item, const DisplayUnit &unit,
                          TaskObserver &observer, QString *error)
{
    DataModel model(&unit);
    model.setItem(&item);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return TableExport::Result::WriteFailed;
    }
    TableExport::ValueCells<QByteArray> values(*model.displayUnit(), valueField);
    TimeTexts times;
    RowBuffer out(&file);
    // A row's number, its separator and its time.
    constexpr int rowStart = 11 + 1 + TimeText::length;
    const QByteArray titles = header(model);
    bool written = out.put(titles.constData(), titles.size());
    const int rows = model.rowCount();
    observer.beginStage(rows, 1.0);
    // A row's bytes; false when the file cannot take them.
    auto writeRow = [&](int r) {
        const Reading *reading = TableExport::readingAt(model, r);
        if (!reading)
            return out.put(",,,,,\r\n", 7);
        if (!out.room(rowStart))
            return false;
        char *&at = out.position();
        at = writeInteger(at, DataModel::rowNumber(*reading, r));
        *at++ = ',';
        if (reading->msecs != Reading::NoTime)
            at = times.write(at, reading->msecs);
        for (int q = 0; q < QuantityCount; ++q) {
            const QByteArray &text = values.of(*reading, q);
            if (!out.room(text.size() + 3))
                return false;
            *at++ = ',';
            std::memcpy(at, text.constData(), size_t(text.size()));
            at += text.size();
        }
        *at++ = '\r';
        *at++ = '\n';
        return true;
    };
    for (int r = 0; r < rows && written; ++r) {
        written = writeRow(r);
        if ((r + 1) % TableExport::progressEvery == 0 && !observer.advance(r + 1))
            return TableExport::Result::Cancelled; // the save file is discarded unwritten
    }
    if (!written || !out.flush() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return TableExport::Result::WriteFailed;
    }
    return TableExport::Result::Ok;
}

}
