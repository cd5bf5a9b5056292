#pragma once

#include <QString>

// One column of the PDF table report: its title and its share of the width.
struct ReportColumn
{
    QString title;
    int weight = 0;
};
