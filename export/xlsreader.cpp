#include "xlsreader.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <freexl.h>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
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
        return QDateTime(QDate::fromString(QLatin1String(cell.value.text_value), Qt::ISODate), QTime(0, 0));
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
        return QDateTime(QDate(num(0, 4), num(5, 2), num(8, 2)), QTime(num(11, 2), num(14, 2), num(17, 2)));
    }
    case FREEXL_CELL_TIME:
        return QTime::fromString(QLatin1String(cell.value.text_value), Qt::ISODate);
    default:
        return QVariant();
    }
}

bool isText(unsigned char type)
{
    return type == FREEXL_CELL_TEXT || type == FREEXL_CELL_SST_TEXT || type == FREEXL_CELL_DATE
        || type == FREEXL_CELL_DATETIME || type == FREEXL_CELL_TIME;
}

// An Excel 97-2003 sheet holds at most 65536 rows of 256 columns; a file
// that reports more is damaged, whatever the product of the two.
constexpr quint32 maxSheetRows = 65536;
constexpr quint32 maxSheetColumns = 256;

// The used range of the first worksheet of a workbook opened with libfreexl:
// the smallest block holding every cell that is not empty, so that blank
// rows above the table and blank columns before it are left out.
class OpenedSheet
{
public:
    ~OpenedSheet()
    {
        if (handle)
            freexl_close(handle);
    }

    bool open(const QString &path)
    {
        if (!QFile::exists(path)) {
            error = QStringLiteral("The file does not exist.");
            return false;
        }
        const int opened = freexl_open(QFile::encodeName(path).constData(), &handle);
        if (opened != FREEXL_OK) {
            error = QStringLiteral("Not a readable Excel 97-2003 workbook (error %1).").arg(opened);
            return false;
        }
        unsigned int sheets = 0;
        if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0
            || freexl_select_active_worksheet(handle, 0) != FREEXL_OK) {
            error = QStringLiteral("The workbook has no worksheet.");
            return false;
        }
        unsigned int sheetRows = 0;
        unsigned short sheetColumns = 0;
        if (freexl_worksheet_dimensions(handle, &sheetRows, &sheetColumns) != FREEXL_OK) {
            error = QStringLiteral("The worksheet cannot be read.");
            return false;
        }
        if (sheetRows > maxSheetRows || sheetColumns > maxSheetColumns) {
            error = QStringLiteral("The workbook is damaged: its sheet claims %1 rows of %2 columns.")
                        .arg(sheetRows)
                        .arg(sheetColumns);
            return false;
        }
        return findUsedRange(sheetRows, sheetColumns);
    }

    // A cell of the used range, counted from its top left corner.
    bool cell(unsigned int row, unsigned short column, FreeXL_CellValue *value)
    {
        if (freexl_get_cell_value(handle, top + row, static_cast<unsigned short>(left + column), value)
            == FREEXL_OK)
            return true;
        error = QStringLiteral("A cell cannot be read.");
        return false;
    }

    const void *handle = nullptr;
    unsigned int rows = 0;      // of the used range
    unsigned short columns = 0; // of the used range
    QString error;

private:
    bool findUsedRange(unsigned int sheetRows, unsigned short sheetColumns)
    {
        unsigned int firstRow = sheetRows, lastRow = 0;
        unsigned short firstColumn = sheetColumns, lastColumn = 0;
        for (unsigned int r = 0; r < sheetRows; ++r) {
            for (unsigned short c = 0; c < sheetColumns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK) {
                    error = QStringLiteral("A cell cannot be read.");
                    return false;
                }
                if (value.type == FREEXL_CELL_NULL)
                    continue;
                firstRow = qMin(firstRow, r);
                lastRow = r;
                firstColumn = qMin(firstColumn, c);
                lastColumn = qMax(lastColumn, c);
            }
        }
        if (firstRow == sheetRows)
            return true; // nothing but empty cells: an empty range
        top = firstRow;
        left = firstColumn;
        rows = lastRow - firstRow + 1;
        columns = static_cast<unsigned short>(lastColumn - firstColumn + 1);
        return true;
    }

    unsigned int top = 0;
    unsigned short left = 0;
};

// The fallback where no child process can be started.
XlsSheet readInProcess(const QString &path)
{
    XlsSheet result;
    OpenedSheet sheet;
    if (!sheet.open(path)) {
        result.error = sheet.error;
        return result;
    }
    result.rows.reserve(int(sheet.rows));
    for (unsigned int r = 0; r < sheet.rows; ++r) {
        QVector<QVariant> row(sheet.columns);
        for (unsigned short c = 0; c < sheet.columns; ++c) {
            FreeXL_CellValue cell;
            if (!sheet.cell(r, c, &cell)) {
                result.rows.clear();
                result.error = sheet.error;
                return result;
            }
            row[c] = cellValue(cell);
        }
        result.rows.append(row);
    }
    result.ok = true;
    return result;
}

#ifdef Q_OS_UNIX
XlsSheet failure(const QString &error)
{
    XlsSheet sheet;
    sheet.error = error;
    return sheet;
}

// The child's answer: a status byte, then either the error text or the
// sheet's size and its cells row by row, each as libfreexl's type code and
// value. Compact, so that passing a full sheet costs little next to reading it.
class Encoder
{
public:
    QByteArray bytes;

    template<typename T>
    void put(const T &v)
    {
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
    }
    void putText(const char *text)
    {
        const quint32 size = quint32(std::strlen(text)) + 1; // keeps the terminating zero
        put(size);
        bytes.append(text, int(size));
    }
};

class Decoder
{
public:
    explicit Decoder(const QByteArray &bytes) : data(bytes.constData()), end(bytes.constData() + bytes.size()) {}

    template<typename T>
    bool get(T *v)
    {
        if (end - data < qint64(sizeof *v))
            return false;
        std::memcpy(v, data, sizeof *v);
        data += sizeof *v;
        return true;
    }
    const char *getText()
    {
        quint32 size = 0;
        if (!get(&size) || size == 0 || end - data < qint64(size) || data[size - 1] != '\0')
            return nullptr;
        const char *text = data;
        data += size;
        return text;
    }

private:
    const char *data;
    const char *end;
};

QByteArray encodeSheet(const QString &path)
{
    Encoder out;
    OpenedSheet sheet;
    if (!sheet.open(path)) {
        out.put(quint8(0));
        out.putText(sheet.error.toUtf8().constData());
        return out.bytes;
    }
    out.put(quint8(1));
    out.put(quint32(sheet.rows));
    out.put(quint16(sheet.columns));
    out.bytes.reserve(int(qMin<quint64>(quint64(sheet.rows) * sheet.columns * 12, 64u << 20)));
    for (unsigned int r = 0; r < sheet.rows; ++r) {
        for (unsigned short c = 0; c < sheet.columns; ++c) {
            FreeXL_CellValue cell;
            if (!sheet.cell(r, c, &cell)) {
                Encoder failed;
                failed.put(quint8(0));
                failed.putText(sheet.error.toUtf8().constData());
                return failed.bytes;
            }
            out.put(quint8(cell.type - FREEXL_CELL_NULL));
            if (cell.type == FREEXL_CELL_INT)
                out.put(qint32(cell.value.int_value));
            else if (cell.type == FREEXL_CELL_DOUBLE)
                out.put(cell.value.double_value);
            else if (isText(cell.type))
                out.putText(cell.value.text_value);
        }
    }
    return out.bytes;
}

XlsSheet decodeSheet(const QByteArray &bytes)
{
    const QString damaged = QStringLiteral("The workbook is damaged: the reader stopped on it.");
    Decoder in(bytes);
    quint8 status = 0;
    if (!in.get(&status))
        return failure(damaged);
    if (status == 0) {
        const char *error = in.getText();
        return failure(error ? QString::fromUtf8(error) : damaged);
    }
    quint32 rows = 0;
    quint16 columns = 0;
    // The counts come from a process that a damaged file may have derailed:
    // each must fit a sheet, and every cell takes at least one byte.
    if (!in.get(&rows) || !in.get(&columns) || rows > maxSheetRows || columns > maxSheetColumns
        || (rows == 0) != (columns == 0) || qint64(rows) * columns > bytes.size())
        return failure(damaged);

    XlsSheet sheet;
    sheet.rows.reserve(int(rows));
    for (quint32 r = 0; r < rows; ++r) {
        QVector<QVariant> row(columns);
        for (quint16 c = 0; c < columns; ++c) {
            quint8 code = 0;
            if (!in.get(&code))
                return failure(damaged);
            FreeXL_CellValue cell;
            cell.type = static_cast<unsigned char>(code + FREEXL_CELL_NULL);
            bool ok = true;
            if (cell.type == FREEXL_CELL_INT) {
                qint32 v = 0;
                ok = in.get(&v);
                cell.value.int_value = v;
            } else if (cell.type == FREEXL_CELL_DOUBLE) {
                ok = in.get(&cell.value.double_value);
            } else if (isText(cell.type)) {
                cell.value.text_value = in.getText();
                ok = cell.value.text_value != nullptr;
            }
            if (!ok)
                return failure(damaged);
            row[c] = cellValue(cell);
        }
        sheet.rows.append(row);
    }
    sheet.ok = true;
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
        if (n < 0 && errno == EINTR)
            continue;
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
    const bool written = writeAll(fd, encodeSheet(path));
    // _exit: the child must not run the parent's exit handlers.
    ::_exit(written ? 0 : 1);
}

// The bytes the child has read so far: libfreexl reads the file once, at an
// even pace, while it opens it. 0 where /proc tells nothing.
qint64 bytesReadBy(pid_t child)
{
    QFile io(QStringLiteral("/proc/%1/io").arg(child));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = io.readAll();
    const QByteArray key("rchar: ");
    const int at = text.indexOf(key);
    if (at < 0)
        return 0;
    const int end = text.indexOf('\n', at);
    return text.mid(at + key.size(), end < 0 ? -1 : end - at - key.size()).toLongLong();
}
#endif

constexpr int progressIntervalMs = 100;

} // namespace

XlsSheetReader::XlsSheetReader(QObject *parent) : QObject(parent)
{
    ticker.setInterval(progressIntervalMs);
    deadline.setSingleShot(true);
#ifdef Q_OS_UNIX
    connect(&ticker, &QTimer::timeout, this,
            [this] { emit progress(qMin(bytesReadBy(pid_t(child)), fileSize), fileSize); });
    connect(&deadline, &QTimer::timeout, this, [this] {
        stopChild();
        finish(failure(QStringLiteral("Reading the workbook took too long.")));
    });
#endif
}

XlsSheetReader::~XlsSheetReader()
{
    cancel();
}

void XlsSheetReader::start(const QString &path)
{
    cancel();
    running = true;
    result = XlsSheet();
    fileSize = QFileInfo(path).size();
#ifdef Q_OS_UNIX
    int fds[2];
    if (::pipe(fds) == 0) {
        const pid_t forked = ::fork();
        if (forked == 0) {
            ::close(fds[0]);
            runChild(fds[1], path);
        }
        ::close(fds[1]);
        if (forked > 0) {
            child = forked;
            pipeFd = fds[0];
            ::fcntl(pipeFd, F_SETFL, ::fcntl(pipeFd, F_GETFL) | O_NONBLOCK);
            notifier = new QSocketNotifier(pipeFd, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, &XlsSheetReader::readFromChild);
            received.clear();
            ticker.start();
            deadline.start(deadlineMsFor(path));
            return;
        }
        ::close(fds[0]);
    }
#endif
    // No child process to be had: the library runs here.
    const XlsSheet sheet = readInProcess(path);
    QTimer::singleShot(0, this, [this, sheet] { finish(sheet); });
}

void XlsSheetReader::cancel()
{
    stopChild();
    running = false;
}

void XlsSheetReader::finish(const XlsSheet &sheet)
{
    if (!running)
        return;
    running = false;
    result = sheet;
    emit finished();
}

#ifdef Q_OS_UNIX
void XlsSheetReader::readFromChild()
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(pipeFd, buffer, sizeof buffer);
        if (n > 0) {
            received.append(buffer, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        break; // the end of the answer, or a pipe that failed
    }
    // Still delivering this signal, the notifier goes once it is done.
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
    ::close(pipeFd);
    pipeFd = -1;
    reapChild();
}

void XlsSheetReader::reapChild()
{
    if (child <= 0)
        return;
    int status = 0;
    const pid_t done = ::waitpid(pid_t(child), &status, WNOHANG);
    if (done == 0) {
        // The pipe closes as the child exits; it is gone a moment later.
        QTimer::singleShot(1, this, &XlsSheetReader::reapChild);
        return;
    }
    child = 0;
    ticker.stop();
    deadline.stop();
    const QByteArray bytes = std::move(received);
    received.clear();
    if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        finish(failure(QStringLiteral("The workbook is damaged: the reader stopped on it.")));
    else
        finish(decodeSheet(bytes));
}

void XlsSheetReader::stopChild()
{
    ticker.stop();
    deadline.stop();
    delete notifier;
    notifier = nullptr;
    if (pipeFd >= 0)
        ::close(pipeFd);
    pipeFd = -1;
    received.clear();
    if (child <= 0)
        return;
    ::kill(pid_t(child), SIGKILL);
    // A killed child is gone at once; waiting for it leaves no zombie.
    while (::waitpid(pid_t(child), nullptr, 0) < 0 && errno == EINTR) {
    }
    child = 0;
}
#else
void XlsSheetReader::readFromChild() {}
void XlsSheetReader::reapChild() {}
void XlsSheetReader::stopChild() {}
#endif

namespace XlsReader {

XlsSheet readFirstSheet(const QString &path)
{
    XlsSheetReader reader;
    QEventLoop loop;
    QObject::connect(&reader, &XlsSheetReader::finished, &loop, &QEventLoop::quit);
    reader.start(path);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return reader.sheet();
}

} // namespace XlsReader
