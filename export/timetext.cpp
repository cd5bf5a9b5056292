#include "timetext.h"

#include <QByteArray>
#include <QString>

#include <cstring>

namespace TimeText {

namespace {

template<typename Char>
bool parseChars(const Char *s, int size, QDate *date, QTime *time)
{
    if (size != length)
        return false;
    auto digits = [s](int from, int count, int *out) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return false;
            v = v * 10 + (s[i] - '0');
        }
        *out = v;
        return true;
    };
    if (s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return false;
    int y, mo, d, h, mi, se;
    if (!digits(0, 4, &y) || !digits(5, 2, &mo) || !digits(8, 2, &d) || !digits(11, 2, &h)
        || !digits(14, 2, &mi) || !digits(17, 2, &se))
        return false;
    const QDate parsedDate(y, mo, d);
    if (!parsedDate.isValid() || h > 23 || mi > 59 || se > 59)
        return false;
    *date = parsedDate;
    *time = QTime(h, mi, se);
    return true;
}

// The two digits of 0 to 99, looked up: a million rows notice the divisions.
const char *twoDigits(int value)
{
    static const char digits[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                 "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                 "8081828384858687888990919293949596979899";
    return digits + 2 * value;
}

} // namespace

bool parse(const QString &text, QDate *date, QTime *time)
{
    return parseChars(text.utf16(), text.size(), date, time);
}

void writeDate(char *out, const QDate &date)
{
    // One calendar calculation for the three parts, not one for each.
    int year, month, day;
    date.getDate(&year, &month, &day);
    for (int i = 3; i >= 0; --i, year /= 10)
        out[i] = char('0' + year % 10);
    out[4] = '-';
    std::memcpy(out + 5, twoDigits(month), 2);
    out[7] = '-';
    std::memcpy(out + 8, twoDigits(day), 2);
}

void writeTimeOfDay(char *out, int seconds)
{
    out[0] = ' ';
    std::memcpy(out + 1, twoDigits(seconds / 3600), 2);
    out[3] = ':';
    std::memcpy(out + 4, twoDigits(seconds / 60 % 60), 2);
    out[6] = ':';
    std::memcpy(out + 7, twoDigits(seconds % 60), 2);
}

}
