#include "tabletime.h"

#include <QByteArray>

#include <cmath>
#include <cstring>

namespace TableTime {

namespace {

constexpr qint64 msecsPerDay = 86400000;
// Days from 1899-12-30, the spreadsheets' day 0, to 1970-01-01.
constexpr double serialOfEpoch = 25569;
// 9999-12-31 23:59:59.999 and 0001-01-01 as milliseconds since the epoch.
constexpr qint64 latest = 253402300799999LL;
constexpr qint64 earliest = -62135596800000LL;

bool leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool validDate(int year, int month, int day)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    return day <= days[month - 1] + (month == 2 && leap(year) ? 1 : 0);
}

// Days since 1970-01-01 of a proleptic Gregorian date.
qint64 daysOf(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

class Scanner
{
public:
    Scanner(const char *text, int size) : p(text), end(text + size) {}

    bool atEnd() const { return p == end; }
    char peek() const { return p < end ? *p : '\0'; }
    bool take(char c)
    {
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
    // One to `most` digits; their count in `count`.
    bool number(int most, int *value, int *count = nullptr)
    {
        int n = 0;
        int v = 0;
        while (p < end && n < most && *p >= '0' && *p <= '9') {
            v = v * 10 + (*p - '0');
            ++p;
            ++n;
        }
        if (count)
            *count = n;
        *value = v;
        return n > 0;
    }
    void skipSpaces()
    {
        while (p < end && *p == ' ')
            ++p;
    }
    // Fractional seconds to the millisecond; the digits past it are dropped.
    int fraction()
    {
        int msecs = 0;
        int scale = 100;
        while (p < end && *p >= '0' && *p <= '9') {
            msecs += (*p - '0') * scale;
            scale /= 10;
            ++p;
        }
        return msecs;
    }

private:
    const char *p;
    const char *end;
};

bool isNumberText(const char *text, int size)
{
    int at = size > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digits = false;
    for (; at < size; ++at) {
        if (text[at] >= '0' && text[at] <= '9')
            digits = true;
        else if (text[at] != '.')
            return false;
    }
    return digits;
}

// The number of `count` digits at `text`, or -1.
int digitsAt(const char *text, int count)
{
    int number = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned digit = unsigned(text[i] - '0');
        if (digit > 9)
            return -1;
        number = number * 10 + int(digit);
    }
    return number;
}

// This program's own form, "yyyy-MM-dd hh:mm:ss", read by position: the
// time of nearly every row of a large table, and the rows of a day read
// their date once. False for any other text.
bool ownForm(const char *text, int size, DayMemo *days, Value *value)
{
    if (size != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return false;
    const int hour = digitsAt(text + 11, 2), minute = digitsAt(text + 14, 2), second = digitsAt(text + 17, 2);
    if (hour < 0 || minute < 0 || second < 0)
        return false;
    qint64 day;
    if (days && days->day != DayMemo::none && std::memcmp(text, days->text, sizeof days->text) == 0) {
        day = days->day;
    } else {
        const int year = digitsAt(text, 4), month = digitsAt(text + 5, 2), dayOfMonth = digitsAt(text + 8, 2);
        if (year < 0 || month < 0 || dayOfMonth < 0)
            return false;
        if (!validDate(year, month, dayOfMonth)) {
            *value = Value{Value::Impossible, 0};
            return true;
        }
        day = daysOf(year, month, dayOfMonth);
        if (days) {
            std::memcpy(days->text, text, sizeof days->text);
            days->day = day;
        }
    }
    if (hour > 23 || minute > 59 || second > 59) {
        *value = Value{Value::Impossible, 0};
        return true;
    }
    *value = Value{Value::Wall, day * msecsPerDay + ((hour * 60 + minute) * 60 + second) * 1000};
    return true;
}

Value instant(double msecs)
{
    if (!(msecs >= double(earliest) && msecs <= double(latest)))
        return Value{Value::Impossible, 0};
    return Value{Value::Instant, qint64(std::llround(msecs))};
}

} // namespace

Value ofSerial(double serial)
{
    // Day 1 is 1900-01-01; the serials before it are times of day only.
    if (!(serial >= 1 && serial < 2958466))
        return Value{Value::Unreadable, 0};
    return Value{Value::Wall, qint64(std::llround((serial - serialOfEpoch) * double(msecsPerDay)))};
}

Value ofNumber(double number, TimeNumbers numbers)
{
    if (numbers == TimeNumbers::EpochSeconds)
        return instant(number * 1000);
    if (numbers == TimeNumbers::EpochMillis)
        return instant(number);
    if (number == std::floor(number)) {
        if (number >= 1e9 && number < 1e10)
            return instant(number * 1000);
        if (number >= 1e12 && number < 1e13)
            return instant(number);
    }
    return ofSerial(number);
}

Value ofText(const char *text, int size, TimeNumbers numbers, DayMemo *days)
{
    Value own;
    if (ownForm(text, size, days, &own))
        return own;
    while (size > 0 && (*text == ' ' || *text == '\t')) {
        ++text;
        --size;
    }
    while (size > 0 && (text[size - 1] == ' ' || text[size - 1] == '\t'))
        --size;
    if (isNumberText(text, size))
        return ofNumber(QByteArray::fromRawData(text, size).toDouble(), numbers);

    Scanner s(text, size);
    const Value unreadable{Value::Unreadable, 0};
    int a, b, c, aDigits, cDigits;
    if (!s.number(4, &a, &aDigits))
        return unreadable;
    const char separator = s.peek();
    if (separator != '-' && separator != '/' && separator != '.')
        return unreadable;
    s.take(separator);
    if (!s.number(2, &b) || !s.take(separator) || !s.number(4, &c, &cDigits))
        return unreadable;
    int year, month, day;
    bool dayMonth = false;
    if (aDigits == 4) {
        year = a;
        month = b;
        day = c;
        if (cDigits > 2)
            return unreadable;
    } else if (cDigits == 4 && aDigits <= 2) {
        year = c;
        if (separator == '.') {
            day = a;
            month = b;
        } else {
            // "01/02/2025" and "01-02-2025": day first or month first.
            dayMonth = true;
            day = a;
            month = b;
        }
    } else {
        return unreadable;
    }

    int hour = 0, minute = 0, second = 0, msecs = 0;
    if (!s.atEnd()) {
        if (!s.take('T')) {
            if (s.peek() != ' ')
                return unreadable;
            s.skipSpaces();
        }
        if (!s.number(2, &hour) || !s.take(':') || !s.number(2, &minute))
            return unreadable;
        if (s.take(':')) {
            if (!s.number(2, &second))
                return unreadable;
            if (s.take('.') || s.take(','))
                msecs = s.fraction();
        }
    }
    // The offset: "Z", "+02:00", "+0200", "+02".
    bool zoned = false;
    int offsetMinutes = 0;
    s.skipSpaces();
    if (s.take('Z')) {
        zoned = true;
    } else if (s.peek() == '+' || s.peek() == '-') {
        const int sign = s.take('-') ? -1 : (s.take('+'), 1);
        int hours, minutes = 0, digits;
        if (!s.number(4, &hours, &digits))
            return unreadable;
        if (digits == 4) {
            minutes = hours % 100;
            hours /= 100;
        } else if (digits == 2) {
            if (s.take(':') && !s.number(2, &minutes))
                return unreadable;
        } else {
            return unreadable;
        }
        if (hours > 23 || minutes > 59)
            return Value{Value::Impossible, 0};
        zoned = true;
        offsetMinutes = sign * (hours * 60 + minutes);
    }
    if (!s.atEnd() || (dayMonth && zoned))
        return unreadable;
    if (hour > 23 || minute > 59 || second > 59)
        return Value{Value::Impossible, 0};
    const qint64 timeOfDay = ((hour * 60 + minute) * 60 + second) * 1000 + msecs;
    if (dayMonth) {
        if (year < 1 || day < 1 || month < 1 || (day > 12 && month > 12))
            return Value{Value::Impossible, 0};
        return Value{Value::DayMonth, ((qint64(year) * 100 + day) * 100 + month) * msecsPerDay + timeOfDay};
    }
    if (!validDate(year, month, day))
        return Value{Value::Impossible, 0};
    const qint64 wall = daysOf(year, month, day) * msecsPerDay + timeOfDay;
    if (!zoned)
        return Value{Value::Wall, wall};
    return Value{Value::Instant, wall - qint64(offsetMinutes) * 60000};
}

namespace {

struct DayMonth
{
    int year, first, second;
    qint64 timeOfDay;
};

DayMonth unpack(qint64 packed)
{
    const qint64 days = packed / msecsPerDay;
    return DayMonth{int(days / 10000), int(days / 100 % 100), int(days % 100), packed % msecsPerDay};
}

} // namespace

bool dayFirstOnly(qint64 packed)
{
    return unpack(packed).first > 12;
}

bool dayFirstImpossible(qint64 packed)
{
    return unpack(packed).second > 12;
}

Value resolveDayMonth(qint64 packed, bool dayFirst)
{
    const DayMonth d = unpack(packed);
    const int day = dayFirst ? d.first : d.second;
    const int month = dayFirst ? d.second : d.first;
    if (!validDate(d.year, month, day))
        return Value{Value::Impossible, 0};
    return Value{Value::Wall, daysOf(d.year, month, day) * msecsPerDay + d.timeOfDay};
}

}
