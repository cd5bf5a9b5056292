#pragma once

#include "data/summarytable.h"
#include "export/pdfreport.h"
#include "export/xlswriter.h"

// The excursion summary as the reports carry it: the PDF report's closing
// page and the workbook's "Summary" sheet, from the English texts.
namespace SummaryReport {

// Quantities across, the summary's fields down, so that the dates fit a
// portrait page.
PdfClosingPage pdfPage(const SummaryTable::Texts &texts);
// The table as the Summary tab shows it, then the MKT and the note.
XlsTextSheet xlsSheet(const SummaryTable::Texts &texts);

}
