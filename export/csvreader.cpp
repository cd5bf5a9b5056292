#include "csvreader.h"

#include "data/localtimeoffsets.h"
#include "export/plainnumber.h"
#include "export/timetext.h"

#include <QDateTime>
#include <QFile>

#include <cstring>

namespace {

constexpr int chunkRows = 4096;
constexpr int timeColumn = 1;
constexpr int firstValueColumn = 2;
constexpr int humidityColumn = 3;
constexpr int valueColumns = 4;

const QString celsius(QChar(0x2103));
const QString fahrenheit(QChar(0x2109));
const QString relativeHumidity = QStringLiteral("%RH");

// Well-formed UTF-8 without NUL bytes; checked in place, as decoding the
// whole file would build a copy twice its size.
bool isUtf8Text(const char *p, const char *end)
{
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x01 && c < 0x80) {
            ++p;
            continue;
        }
        int follow;
        char32_t code;
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            code = c & 0x07;
        } else {
            return false; // NUL, a continuation byte first, or no UTF-8 lead byte
        }
        if (end - p <= follow)
            return false;
        for (int i = 1; i <= follow; ++i) {
            const unsigned char next = static_cast<unsigned char>(p[i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((follow == 2 && code < 0x800) || (follow == 3 && (code < 0x10000 || code > 0x10FFFF))
            || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += follow + 1;
    }
    return true;
}

// A field's bytes: in the file, or unquoted into the tokenizer's scratch.
struct FieldView
{
    const char *data;
    int size;
};

// Splits the bytes into rows of raw fields, one row at a time. Fields are
// views, so a million rows cost no allocation per field.
class Tokenizer
{
public:
    Tokenizer(const char *begin, const char *end, char separator)
        : pos(begin), end(end), separator(separator)
    {
    }

    bool atEnd() const { return pos >= end; }
    qint64 offset(const char *begin) const { return pos - begin; }

    // The fields of the next non-empty row, valid until the next call; false
    // when its quoting is broken.
    bool nextRow(QVector<FieldView> *fields)
    {
        fields->resize(0);
        scratch.resize(0);
        quoted.resize(0);
        while (pos < end && (*pos == '\n' || *pos == '\r'))
            ++pos;
        if (pos >= end)
            return true;
        for (;;) {
            if (*pos == '"') {
                const int from = scratch.size();
                if (!quotedField())
                    return false;
                quoted.append({fields->size(), from});
                fields->append(FieldView{nullptr, scratch.size() - from});
            } else {
                const char *start = pos;
                while (pos < end && *pos != separator && *pos != '\n' && *pos != '\r')
                    ++pos;
                fields->append(FieldView{start, int(pos - start)});
            }
            if (pos >= end || *pos != separator)
                break;
            ++pos;
        }
        // The scratch no longer grows: point the quoted fields into it.
        for (const QPair<int, int> &field : qAsConst(quoted))
            (*fields)[field.first].data = scratch.constData() + field.second;
        if (pos < end) {
            // A line end: CRLF, LF or CR.
            if (*pos == '\r' && pos + 1 < end && pos[1] == '\n')
                ++pos;
            ++pos;
        }
        return true;
    }

private:
    bool quotedField()
    {
        ++pos;
        for (;;) {
            const char *start = pos;
            while (pos < end && *pos != '"')
                ++pos;
            if (pos >= end)
                return false; // the quote is never closed
            scratch.append(start, int(pos - start));
            ++pos;
            if (pos < end && *pos == '"') {
                scratch.append('"');
                ++pos;
                continue;
            }
            // After the closing quote only a separator or a line end may follow.
            return pos >= end || *pos == separator || *pos == '\n' || *pos == '\r';
        }
    }

    const char *pos;
    const char *end;
    char separator;
    QByteArray scratch;
    // Field index and start in the scratch of each quoted field of the row.
    QVector<QPair<int, int>> quoted;
};

// The separator of the first row: ";" when it has more of them than ",".
char separatorOf(const char *begin, const char *end)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const char *p = begin; p < end; ++p) {
        if (*p == '"')
            quoted = !quoted;
        else if (!quoted && (*p == '\n' || *p == '\r'))
            break;
        else if (!quoted && *p == ',')
            ++commas;
        else if (!quoted && *p == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

FieldView trimmed(FieldView field)
{
    while (field.size > 0 && (*field.data == ' ' || *field.data == '\t')) {
        ++field.data;
        --field.size;
    }
    while (field.size > 0 && (field.data[field.size - 1] == ' ' || field.data[field.size - 1] == '\t'))
        --field.size;
    return field;
}

class CellMaker
{
public:
    CellMaker(const QVector<FieldView> &header, bool decimalComma)
        : decimalComma(decimalComma)
    {
        for (int v = 0; v < valueColumns; ++v) {
            const int column = firstValueColumn + v;
            const QString fallback = column == humidityColumn ? relativeHumidity : celsius;
            const FieldView title = header.value(column, FieldView{nullptr, 0});
            units[v] = CsvReader::unitOfTitle(QString::fromUtf8(title.data, title.size), fallback);
        }
    }

    QVariant cell(int column, FieldView field)
    {
        field = trimmed(field);
        if (field.size == 0)
            return QVariant();
        if (column == timeColumn) {
            QDate date;
            QTime time;
            if (TimeText::parse(field.data, field.size, &date, &time))
                return localTime.fromLocal(date, time);
            return QString::fromUtf8(field.data, field.size);
        }
        QByteArray commaFree;
        if (decimalComma && std::memchr(field.data, ',', size_t(field.size))) {
            commaFree = QByteArray(field.data, field.size).replace(',', '.');
            field = FieldView{commaFree.constData(), commaFree.size()};
        }
        const bool plainNumber = isPlainNumber(field.data, field.size);
        if (column == 0 && plainNumber && field.size < 10 && !std::memchr(field.data, '.', size_t(field.size)))
            return QByteArray::fromRawData(field.data, field.size).toInt();
        if (column >= firstValueColumn && column < firstValueColumn + valueColumns && plainNumber) {
            // "<number> <unit>" in one allocation.
            const QString &unit = units[column - firstValueColumn];
            QString text(field.size + 1 + unit.size(), Qt::Uninitialized);
            QChar *out = text.data();
            for (int i = 0; i < field.size; ++i)
                *out++ = QLatin1Char(field.data[i]);
            *out++ = QLatin1Char(' ');
            for (QChar c : unit)
                *out++ = c;
            return text;
        }
        return QString::fromUtf8(field.data, field.size);
    }

private:
    bool decimalComma;
    QString units[valueColumns];
    LocalTimeOffsets localTime;
};

} // namespace

namespace CsvReader {

QString unitOfTitle(const QString &title, const QString &fallback)
{
    const QString trimmed = title.trimmed();
    const QChar close = trimmed.isEmpty() ? QChar() : trimmed.back();
    const QChar open = close == QLatin1Char(')') ? QLatin1Char('(') : close == QLatin1Char(']') ? QLatin1Char('[') : QChar();
    const int from = open.isNull() ? -1 : trimmed.lastIndexOf(open);
    if (from < 0)
        return fallback;
    const QString unit = trimmed.mid(from + 1, trimmed.size() - from - 2).trimmed();
    if (unit == fahrenheit || unit.compare(QStringLiteral("\u00B0F"), Qt::CaseInsensitive) == 0
        || unit.compare(QStringLiteral("F"), Qt::CaseInsensitive) == 0)
        return fahrenheit;
    if (unit == celsius || unit.compare(QStringLiteral("\u00B0C"), Qt::CaseInsensitive) == 0
        || unit.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0)
        return celsius;
    if (unit.compare(relativeHumidity, Qt::CaseInsensitive) == 0 || unit == QLatin1String("%"))
        return relativeHumidity;
    return fallback;
}

CsvTable parseInChunks(const QByteArray &bytes, const ChunkSink &sink)
{
    CsvTable table;
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        begin += 3;
    if (!isUtf8Text(begin, end))
        return table;

    const char separator = separatorOf(begin, end);
    Tokenizer tokenizer(begin, end, separator);
    QVector<FieldView> fields;
    if (!tokenizer.nextRow(&fields) || fields.size() < 2)
        return table;
    table.ok = true;
    QVector<QVariant> header;
    for (const FieldView &field : fields) {
        const FieldView title = trimmed(field);
        header << QString::fromUtf8(title.data, title.size);
    }
    CellMaker maker(fields, separator == ';');

    // Small chunks stay in the processor's caches and reuse the same memory.
    QVector<QVector<QVariant>> chunk;
    chunk.reserve(chunkRows + 1);
    chunk << header;
    auto handOn = [&]() {
        const bool goOn = sink(chunk, tokenizer.offset(begin), end - begin);
        chunk.resize(1);
        return goOn;
    };
    while (!tokenizer.atEnd()) {
        if (!tokenizer.nextRow(&fields)) {
            table.malformed = true;
            break;
        }
        if (fields.isEmpty())
            break; // only line ends were left
        QVector<QVariant> row(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            row[c] = maker.cell(c, fields.at(c));
        chunk << row;
        if (chunk.size() > chunkRows && !handOn()) {
            table.cancelled = true;
            return table;
        }
    }
    // The last chunk, perhaps the header alone.
    if (!handOn())
        table.cancelled = true;
    return table;
}

CsvTable parse(const QByteArray &bytes)
{
    CsvTable whole;
    CsvTable table = parseInChunks(bytes, [&whole](const QVector<QVector<QVariant>> &chunk, qint64, qint64) {
        if (whole.rows.isEmpty())
            whole.rows << chunk.first();
        whole.rows.append(chunk.mid(1));
        return true;
    });
    table.rows = whole.rows;
    return table;
}

CsvTable readInChunks(const QString &path, const ChunkSink &sink)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return CsvTable();
    return parseInChunks(file.readAll(), sink);
}

}
