#pragma once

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
