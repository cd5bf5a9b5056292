#pragma once

#include <QByteArray>

// A plain decimal number: an optional sign, digits, at most one point. This
// is what the plug-in's value texts and a CSV value field hold; it is
// recognised without a number conversion, which a million rows notice.
template<typename Char>
bool isPlainNumber(const Char *text, int size)
{
    int at = size > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; at < size; ++at) {
        if (text[at] >= '0' && text[at] <= '9')
            digits = true;
        else if (text[at] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

// A plain number of at most 15 significant digits and 22 decimals is an
// exact integer over an exact power of ten, and one division of the two
// rounds correctly, as Qt's conversion does: the same double, far sooner,
// checked and converted in one pass. False for anything else, which the
// caller reads the slow way.
inline bool quickPlainNumber(const char *text, int size, double *value)
{
    static const double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (size <= 0)
        return false;
    const bool negative = *text == '-';
    int at = *text == '-' || *text == '+' ? 1 : 0;
    qint64 mantissa = 0;
    int significant = 0;
    int decimals = 0;
    bool point = false;
    bool digits = false;
    for (; at < size; ++at) {
        const unsigned digit = unsigned(text[at] - '0');
        if (digit > 9) {
            if (text[at] != '.' || point)
                return false;
            point = true;
            continue;
        }
        digits = true;
        mantissa = mantissa * 10 + digit;
        if (mantissa != 0)
            ++significant;
        if (point)
            ++decimals;
        if (significant > 15 || decimals > 22)
            return false;
    }
    if (!digits)
        return false;
    const double magnitude = decimals > 0 ? double(mantissa) / powersOfTen[decimals] : double(mantissa);
    *value = negative ? -magnitude : magnitude;
    return true;
}

// The value of a plain number (isPlainNumber()), as Qt's conversion gives it.
inline double plainNumberValue(const char *text, int size)
{
    double value;
    return quickPlainNumber(text, size, &value) ? value : QByteArray(text, size).toDouble();
}
