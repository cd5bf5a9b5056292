#pragma once

#include <QDate>
#include <QTime>

class QByteArray;
class QString;

// The "yyyy-MM-dd hh:mm:ss" time text of the tables, read and written by
// hand: QDateTime's format parser and formatter cost more than the rest of a
// large export or import.
namespace TimeText {

constexpr int length = 19;

// False unless `text` is exactly a valid time in that form.
bool parse(const QString &text, QDate *date, QTime *time);

// Writes the "yyyy-MM-dd" that begins the text of a valid date whose year
// has four digits: `dateLength` characters, without a terminating NUL.
constexpr int dateLength = 10;
void writeDate(char *out, const QDate &date);
// Writes the " hh:mm:ss" that ends the text, of a time of day in seconds:
// `length - dateLength` characters.
void writeTimeOfDay(char *out, int seconds);

}
