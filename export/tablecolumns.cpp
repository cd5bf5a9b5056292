#include "tablecolumns.h"

#include "export/plainnumber.h"

#include <QByteArray>

#include <cmath>
#include <cstring>

namespace {

struct Name
{
    const char *text; // lower case, without spaces, underscores, dots or hyphens
    TableRole role;
};

const Name names[] = {
    {"no", TableRole::Number},
    {"nr", TableRole::Number},
    {"number", TableRole::Number},
    {"#", TableRole::Number},
    {"序号", TableRole::Number},
    {"编号", TableRole::Number},
    {"time", TableRole::Time},
    {"timestamp", TableRole::Time},
    {"datetime", TableRole::Time},
    {"date", TableRole::Time},
    {"sampletime", TableRole::Time},
    {"localtime", TableRole::Time},
    {"epoch", TableRole::Time},
    {"unixtime", TableRole::Time},
    {"时间", TableRole::Time},
    {"日期时间", TableRole::Time},
    {"日期", TableRole::Time},
    {"temperature", TableRole::Temperature},
    {"temp", TableRole::Temperature},
    {"t", TableRole::Temperature},
    {"温度", TableRole::Temperature},
    {"humidity", TableRole::Humidity},
    {"relativehumidity", TableRole::Humidity},
    {"humi", TableRole::Humidity},
    {"hum", TableRole::Humidity},
    {"rh", TableRole::Humidity},
    {"湿度", TableRole::Humidity},
    {"相对湿度", TableRole::Humidity},
    {"dewpoint", TableRole::DewPoint},
    {"dewpointtemperature", TableRole::DewPoint},
    {"dp", TableRole::DewPoint},
    {"td", TableRole::DewPoint},
    {"露点", TableRole::DewPoint},
    {"露点温度", TableRole::DewPoint},
    {"wetbulb", TableRole::WetBulb},
    {"wetbulbtemperature", TableRole::WetBulb},
    {"wb", TableRole::WetBulb},
    {"湿球", TableRole::WetBulb},
    {"湿球温度", TableRole::WetBulb},
};

// Epoch names and the milliseconds they say; any other time name reads
// numbers by their size.
const struct
{
    const char *text;
    TimeNumbers numbers;
} epochNames[] = {
    {"epoch", TimeNumbers::EpochSeconds},     {"unixtime", TimeNumbers::EpochSeconds},
    {"epochs", TimeNumbers::EpochSeconds},    {"epochms", TimeNumbers::EpochMillis},
    {"unixtimems", TimeNumbers::EpochMillis}, {"timestampms", TimeNumbers::EpochMillis},
    {"unixms", TimeNumbers::EpochMillis},     {"epochmillis", TimeNumbers::EpochMillis},
};

const struct
{
    const char *text; // lower case
    ColumnTitle::Unit unit;
} unitNames[] = {
    {"\u2103", ColumnTitle::Celsius},      {"\u00b0c", ColumnTitle::Celsius},    {"degc", ColumnTitle::Celsius},
    {"celsius", ColumnTitle::Celsius},     {"c", ColumnTitle::Celsius},          {"\u2109", ColumnTitle::Fahrenheit},
    {"\u00b0f", ColumnTitle::Fahrenheit},  {"degf", ColumnTitle::Fahrenheit},    {"fahrenheit", ColumnTitle::Fahrenheit},
    {"f", ColumnTitle::Fahrenheit},        {"%rh", ColumnTitle::RelativeHumidity}, {"%", ColumnTitle::RelativeHumidity},
};

QString squeezed(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace() && c != QLatin1Char('_') && c != QLatin1Char('.') && c != QLatin1Char('-'))
            out.append(c.toLower());
    }
    return out;
}

TableRole roleOf(const QString &squeezedName)
{
    for (const Name &name : names) {
        if (squeezedName == QString::fromUtf8(name.text))
            return name.role;
    }
    return TableRole::None;
}

ColumnTitle::Unit unitOf(const QString &text)
{
    const QString unit = text.trimmed().toLower().remove(QLatin1Char(' '));
    for (const auto &name : unitNames) {
        if (unit == QString::fromUtf8(name.text))
            return name.unit;
    }
    return ColumnTitle::Unknown;
}

bool isTemperature(TableRole role)
{
    return role == TableRole::Temperature || role == TableRole::DewPoint || role == TableRole::WetBulb;
}

// Whether a value column's unit fits what it holds.
bool fits(TableRole role, ColumnTitle::Unit unit)
{
    if (isTemperature(role))
        return unit == ColumnTitle::Celsius || unit == ColumnTitle::Fahrenheit;
    return role != TableRole::Humidity || unit == ColumnTitle::RelativeHumidity;
}

// The title's last brackets, if it ends with one: what is before and inside.
bool splitBrackets(const QString &title, QString *name, QString *inside)
{
    static const QString closing = QStringLiteral(")]\uFF09");
    static const QString opening = QStringLiteral("([\uFF08");
    if (title.isEmpty())
        return false;
    const int kind = closing.indexOf(title.back());
    if (kind < 0)
        return false;
    const int from = title.lastIndexOf(opening.at(kind));
    if (from < 0)
        return false;
    *name = title.left(from);
    *inside = title.mid(from + 1, title.size() - from - 2);
    return true;
}

} // namespace

ColumnTitle readColumnTitle(const QString &text)
{
    ColumnTitle title;
    const QString trimmed = text.trimmed();
    QString name;
    QString inside;
    if (splitBrackets(trimmed, &name, &inside)) {
        title.role = roleOf(squeezed(name));
        if (title.role == TableRole::Time) {
            // "Time (UTC)", "Time (s)", "Time (ms)": only the epoch units count.
            const QString unit = squeezed(inside);
            if (unit == QLatin1String("s") || unit == QLatin1String("sec"))
                title.timeNumbers = TimeNumbers::EpochSeconds;
            else if (unit == QLatin1String("ms"))
                title.timeNumbers = TimeNumbers::EpochMillis;
            return title;
        }
        if (title.role != TableRole::None && title.role != TableRole::Number) {
            title.unit = unitOf(inside);
            title.unitText = inside.trimmed();
            if (!fits(title.role, title.unit))
                title.unit = ColumnTitle::Unknown;
        }
        return title;
    }
    const QString whole = squeezed(trimmed);
    title.role = roleOf(whole);
    if (title.role == TableRole::Time) {
        for (const auto &epoch : epochNames) {
            if (whole == QLatin1String(epoch.text))
                title.timeNumbers = epoch.numbers;
        }
        return title;
    }
    if (title.role != TableRole::None)
        return title;
    for (const auto &epoch : epochNames) {
        if (whole == QLatin1String(epoch.text)) {
            title.role = TableRole::Time;
            title.timeNumbers = epoch.numbers;
            return title;
        }
    }
    // A unit after the name: "Temperature ℃", "temp_c", "RH%".
    const QString lower = trimmed.toLower();
    for (const auto &unit : unitNames) {
        const QString spelling = QString::fromUtf8(unit.text);
        if (!lower.endsWith(spelling) || lower.size() == spelling.size())
            continue;
        const QString before = trimmed.left(trimmed.size() - spelling.size());
        // A bare letter only after a separator, so "Rh" is not "R" in Celsius.
        const bool letter = spelling.size() == 1 && spelling.at(0).isLetter();
        if (letter && !QStringLiteral(" _/-").contains(before.back()))
            continue;
        const TableRole role = roleOf(squeezed(before));
        if (role != TableRole::None && role != TableRole::Number && role != TableRole::Time && fits(role, unit.unit)) {
            title.role = role;
            title.unit = unit.unit;
            title.unitText = trimmed.right(spelling.size());
            return title;
        }
    }
    return title;
}

CellNumber readOtherCellNumber(const char *text, int size)
{
    CellNumber result;
    while (size > 0 && (*text == ' ' || *text == '\t')) {
        ++text;
        --size;
    }
    while (size > 0 && (text[size - 1] == ' ' || text[size - 1] == '\t'))
        --size;
    if (size == 0) {
        result.kind = CellNumber::NoValue;
        return result;
    }
    if (size < 64 && quickPlainNumber(text, size, &result.number)) {
        result.kind = CellNumber::Value;
        return result;
    }
    if (size < 64 && isPlainNumber(text, size)) {
        result.kind = CellNumber::Value;
        result.number = plainNumberValue(text, size);
        return result;
    }
    // Words that stand for no value.
    static const char *const none[] = {"nan", "-", "--", "n/a", "na", "null", "none", "#n/a"};
    if (size <= 5) {
        const QByteArray word = QByteArray(text, size).toLower();
        for (const char *n : none) {
            if (word == n) {
                result.kind = CellNumber::NoValue;
                return result;
            }
        }
    }
    // The unit at the end, if any.
    static const struct
    {
        const char *text;
        ImportUnit unit;
    } units[] = {
        {"\u2103", ImportUnit::Celsius},    {"\u00b0C", ImportUnit::Celsius},    {"C", ImportUnit::Celsius},
        {"\u2109", ImportUnit::Fahrenheit}, {"\u00b0F", ImportUnit::Fahrenheit}, {"F", ImportUnit::Fahrenheit},
        {"%RH", ImportUnit::RelativeHumidity}, {"%", ImportUnit::RelativeHumidity},
    };
    for (const auto &unit : units) {
        const int length = int(std::strlen(unit.text));
        if (size > length && std::memcmp(text + size - length, unit.text, size_t(length)) == 0) {
            result.unit = unit.unit;
            size -= length;
            while (size > 0 && text[size - 1] == ' ')
                --size;
            break;
        }
    }
    // A number: sign, digits, one decimal separator, an exponent; nothing more.
    char number[64];
    int length = 0;
    int at = 0;
    if (at < size && (text[at] == '-' || text[at] == '+'))
        number[length++] = text[at++];
    bool digits = false;
    bool separator = false;
    for (; at < size && length < 60; ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            digits = true;
            number[length++] = c;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
            number[length++] = '.';
        } else {
            break;
        }
    }
    if (digits && at < size && (text[at] == 'e' || text[at] == 'E') && length < 60) {
        number[length++] = 'e';
        ++at;
        if (at < size && (text[at] == '-' || text[at] == '+'))
            number[length++] = text[at++];
        bool exponent = false;
        for (; at < size && length < 62 && text[at] >= '0' && text[at] <= '9'; ++at) {
            number[length++] = text[at];
            exponent = true;
        }
        digits = exponent;
    }
    if (!digits || at != size) {
        result = CellNumber();
        return result;
    }
    number[length] = 0;
    // The C library's conversion follows the user's locale; Qt's does not.
    result.number = QByteArray::fromRawData(number, length).toDouble();
    result.kind = std::isfinite(result.number) ? CellNumber::Value : CellNumber::NotANumber;
    return result;
}
