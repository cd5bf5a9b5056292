// Export and import at the sizes a logger produces: a full sheet of 65,535
// readings for the workbook, 10,000 rows for the PDF report.
#include "export/importrows.h"
#include "export/pdfreport.h"
#include "export/xlsreader.h"
#include "export/xlswriter.h"
#include "samplereadingmodel.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <freexl.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const QList<XlsColumn> sheetColumns = XlsWriter::readingColumns();

const QList<ReportColumn> reportColumns = PdfReport::readingColumns();

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString fullSheet()
{
    static const QString path = [] {
        const QString p = workDir().filePath(QStringLiteral("full.xls"));
        SampleReadingModel model(XlsWriter::maxDataRows);
        XlsWriter::write(p, sheetColumns, model);
        return p;
    }();
    return path;
}

void xlsExportFullSheet(benchmark::State &state)
{
    SampleReadingModel model(XlsWriter::maxDataRows);
    const QString path = workDir().filePath(QStringLiteral("export.xls"));
    for (auto _ : state) {
        if (XlsWriter::write(path, sheetColumns, model) != XlsWriter::Result::Ok)
            state.SkipWithError("write failed");
    }
}

void pdfReport10000Rows(benchmark::State &state)
{
    SampleReadingModel model(10000);
    const QString path = workDir().filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        if (!PdfReport::write(model, reportColumns, path))
            state.SkipWithError("write failed");
    }
}

// What libfreexl alone needs: open the workbook and fetch every cell.
bool freexlReadAll(const QByteArray &path)
{
    const void *handle = nullptr;
    if (freexl_open(path.constData(), &handle) != FREEXL_OK) {
        freexl_close(handle);
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_select_active_worksheet(handle, 0);
    freexl_worksheet_dimensions(handle, &rows, &columns);
    FreeXL_CellValue cell;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < columns; ++c)
            freexl_get_cell_value(handle, r, c, &cell);
    benchmark::DoNotOptimize(cell);
    freexl_close(handle);
    return true;
}

// In this process: from the second iteration on the library reuses a heap
// that is already mapped, which a single import never has.
void freexlAloneWarm(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(fullSheet());
    for (auto _ : state) {
        if (!freexlReadAll(path))
            state.SkipWithError("open failed");
    }
}

// In a fresh child process each time, as one import of a file meets it.
void freexlAloneCold(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(fullSheet());
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0)
            _exit(freexlReadAll(path) ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("read failed");
    }
}

// The import as the application runs it: library in a child process, cells
// back through the pipe, rows parsed into readings.
void importFullSheet(benchmark::State &state)
{
    const QString path = fullSheet();
    for (auto _ : state) {
        const XlsSheet sheet = XlsReader::readFirstSheet(path);
        const ImportedRows rows = parseImportedRows(sheet.rows);
        if (rows.readings.size() != XlsWriter::maxDataRows)
            state.SkipWithError("import incomplete");
    }
}

} // namespace

BENCHMARK(xlsExportFullSheet)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(pdfReport10000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(freexlAloneWarm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(freexlAloneCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(importFullSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
