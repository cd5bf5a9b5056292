#include "csvreader.h"

#include "export/timetext.h"

#include <QDateTime>
#include <QFile>
#include <QTextCodec>

namespace {

constexpr int progressEveryRows = 4096;
constexpr int timeColumn = 1;
constexpr int firstValueColumn = 2;
constexpr int humidityColumn = 3;
constexpr int valueColumns = 4;

const QString celsius(QChar(0x2103));
const QString fahrenheit(QChar(0x2109));
const QString relativeHumidity = QStringLiteral("%RH");

bool isUtf8Text(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return false;
    QTextCodec::ConverterState state;
    QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// Splits the bytes into rows of raw fields, one row at a time.
class Tokenizer
{
public:
    Tokenizer(const char *begin, const char *end, char separator)
        : pos(begin), end(end), separator(separator)
    {
    }

    bool atEnd() const { return pos >= end; }
    qint64 offset(const char *begin) const { return pos - begin; }

    // The fields of the next non-empty row; false when its quoting is broken.
    bool nextRow(QVector<QByteArray> *fields)
    {
        fields->resize(0);
        while (pos < end && (*pos == '\n' || *pos == '\r'))
            ++pos;
        if (pos >= end)
            return true;
        for (;;) {
            QByteArray field;
            if (*pos == '"') {
                if (!quotedField(&field))
                    return false;
            } else {
                const char *start = pos;
                while (pos < end && *pos != separator && *pos != '\n' && *pos != '\r')
                    ++pos;
                field = QByteArray(start, int(pos - start));
            }
            fields->append(field);
            if (pos >= end)
                return true;
            if (*pos == separator) {
                ++pos;
                continue;
            }
            // A line end: CRLF, LF or CR.
            if (*pos == '\r' && pos + 1 < end && pos[1] == '\n')
                ++pos;
            ++pos;
            return true;
        }
    }

private:
    bool quotedField(QByteArray *field)
    {
        ++pos;
        for (;;) {
            const char *start = pos;
            while (pos < end && *pos != '"')
                ++pos;
            if (pos >= end)
                return false; // the quote is never closed
            field->append(start, int(pos - start));
            ++pos;
            if (pos < end && *pos == '"') {
                field->append('"');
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

class CellMaker
{
public:
    CellMaker(const QVector<QByteArray> &header, bool decimalComma)
        : decimalComma(decimalComma)
    {
        for (int v = 0; v < valueColumns; ++v) {
            const int column = firstValueColumn + v;
            const QString fallback = column == humidityColumn ? relativeHumidity : celsius;
            units[v] = CsvReader::unitOfTitle(QString::fromUtf8(header.value(column)), fallback);
        }
    }

    QVariant cell(int column, QByteArray field) const
    {
        field = field.trimmed();
        if (field.isEmpty())
            return QVariant();
        if (column == timeColumn) {
            const QString text = QString::fromUtf8(field);
            QDate date;
            QTime time;
            if (TimeText::parse(text, &date, &time))
                return QDateTime(date, time);
            return text;
        }
        if (decimalComma)
            field.replace(',', '.');
        if (column >= firstValueColumn && column < firstValueColumn + valueColumns) {
            bool number = false;
            field.toDouble(&number);
            if (number)
                return QString::fromUtf8(field) + QLatin1Char(' ') + units[column - firstValueColumn];
        }
        return QString::fromUtf8(field);
    }

private:
    bool decimalComma;
    QString units[valueColumns];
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

CsvTable parse(const QByteArray &bytes, const Progress &progress)
{
    CsvTable table;
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        begin += 3;
    if (!isUtf8Text(bytes))
        return table;

    const char separator = separatorOf(begin, end);
    Tokenizer tokenizer(begin, end, separator);
    QVector<QByteArray> fields;
    if (!tokenizer.nextRow(&fields) || fields.size() < 2)
        return table;
    table.ok = true;
    QVector<QVariant> header;
    for (const QByteArray &field : fields)
        header << QString::fromUtf8(field.trimmed());
    table.rows << header;
    const CellMaker maker(fields, separator == ';');

    table.rows.reserve(int(qMin<qint64>(bytes.size() / 32 + 2, 1 << 24)));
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
        table.rows << row;
        if (progress && table.rows.size() % progressEveryRows == 0
            && !progress(tokenizer.offset(begin), end - begin)) {
            table.cancelled = true;
            break;
        }
    }
    return table;
}

CsvTable read(const QString &path, const Progress &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return CsvTable();
    return parse(file.readAll(), progress);
}

}
