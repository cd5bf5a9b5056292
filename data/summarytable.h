#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class ExcursionSummary;
class LimitHistory;

// The excursion summary of an item as texts, one definition for the
// Summary tab, the PDF report and the workbook's "Summary" sheet. The tab
// shows them translated; files carry the English texts.
namespace SummaryTable {

enum class Language { English, Translated };

struct Texts
{
    QStringList header;
    // One row per quantity: name, low and high limit, time below and above,
    // excursions, the longest with its start, the open excursion's start.
    QVector<QStringList> rows;
    QString mktCaption;
    QString mkt;
    // Said when the limits changed while the item was recorded.
    QString note;
};

// Values in the display unit `tempUnit` (0 ℃, 1 ℉); humidity in %RH.
Texts texts(const LimitHistory &limits, const ExcursionSummary &summary, int tempUnit, Language language);

// "h:mm:ss", hours running past 24.
QString durationText(qint64 msecs);

} // namespace SummaryTable
