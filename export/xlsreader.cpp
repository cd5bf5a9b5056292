#include "xlsreader.h"

#include <QDataStream>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

QVariant cellValue(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return cell.value.int_value;
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
        return QDateTime(QDate::fromString(QLatin1String(cell.value.text_value), Qt::ISODate),
                         QTime(0, 0));
    case FREEXL_CELL_DATETIME: {
        // "YYYY-MM-DD HH:MM:SS", read by position: a large import has one
        // per row and QDateTime::fromString would dominate its cost.
        const char *t = cell.value.text_value;
        if (std::strlen(t) != 19)
            return QVariant();
        auto num = [t](int from, int count) {
            int v = 0;
            for (int i = from; i < from + count; ++i)
                v = v * 10 + (t[i] - '0');
            return v;
        };
        return QDateTime(QDate(num(0, 4), num(5, 2), num(8, 2)),
                         QTime(num(11, 2), num(14, 2), num(17, 2)));
    }
    case FREEXL_CELL_TIME:
        return QTime::fromString(QLatin1String(cell.value.text_value), Qt::ISODate);
    default:
        return QVariant();
    }
}

class Handle
{
public:
    ~Handle()
    {
        if (handle)
            freexl_close(handle);
    }
    const void *handle = nullptr;
};

#ifdef Q_OS_UNIX
XlsSheet failure(const QString &error)
{
    XlsSheet sheet;
    sheet.error = error;
    return sheet;
}

// A large workbook takes libfreexl some seconds; a crafted one must not keep
// the user waiting for ever.
int deadlineMsFor(const QString &path)
{
    return 10000 + int(qMin<qint64>(QFileInfo(path).size() / 1024 * 3, 600000));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

[[noreturn]] void runChild(int fd, const QString &path)
{
    // A crash here must end this child quietly, not run handlers that the
    // parent installed (a test runner's, for one).
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        ::signal(sig, SIG_DFL);
    const XlsSheet sheet = XlsReader::readFirstSheetInProcess(path);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << sheet.ok << sheet.error << sheet.rows;
    // _exit: the child must not run the parent's exit handlers.
    ::_exit(writeAll(fd, bytes) ? 0 : 1);
}

XlsSheet readInChild(const QString &path)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return XlsReader::readFirstSheetInProcess(path);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return XlsReader::readFirstSheetInProcess(path);
    }
    if (child == 0) {
        ::close(fds[0]);
        runChild(fds[1], path);
    }
    ::close(fds[1]);

    QByteArray bytes;
    bool timedOut = false;
    QElapsedTimer clock;
    clock.start();
    const int deadline = deadlineMsFor(path);
    char buffer[65536];
    for (;;) {
        const qint64 left = deadline - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, int(n));
    }
    ::close(fds[0]);
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        return failure(QStringLiteral("Reading the workbook took too long."));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return failure(QStringLiteral("The workbook is damaged: the reader stopped on it."));

    XlsSheet sheet;
    QDataStream in(bytes);
    in >> sheet.ok >> sheet.error >> sheet.rows;
    if (in.status() != QDataStream::Ok)
        return failure(QStringLiteral("The workbook is damaged: the reader stopped on it."));
    return sheet;
}
#endif

} // namespace

namespace XlsReader {

XlsSheet readFirstSheet(const QString &path)
{
#ifdef Q_OS_UNIX
    return readInChild(path);
#else
    return readFirstSheetInProcess(path);
#endif
}


XlsSheet readFirstSheetInProcess(const QString &path)
{
    XlsSheet sheet;
    if (!QFile::exists(path)) {
        sheet.error = QStringLiteral("The file does not exist.");
        return sheet;
    }
    Handle h;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &h.handle);
    if (opened != FREEXL_OK) {
        sheet.error = QStringLiteral("Not a readable Excel 97-2003 workbook (error %1).").arg(opened);
        return sheet;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(h.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0
        || freexl_select_active_worksheet(h.handle, 0) != FREEXL_OK) {
        sheet.error = QStringLiteral("The workbook has no worksheet.");
        return sheet;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(h.handle, &rows, &columns) != FREEXL_OK) {
        sheet.error = QStringLiteral("The worksheet cannot be read.");
        return sheet;
    }
    sheet.rows.reserve(int(rows));
    for (unsigned int r = 0; r < rows; ++r) {
        QVector<QVariant> row(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(h.handle, r, c, &cell) != FREEXL_OK) {
                sheet.rows.clear();
                sheet.error = QStringLiteral("A cell cannot be read.");
                return sheet;
            }
            row[c] = cellValue(cell);
        }
        sheet.rows.append(row);
    }
    sheet.ok = true;
    return sheet;
}

} // namespace XlsReader
