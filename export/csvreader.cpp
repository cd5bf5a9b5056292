#include "csvreader.h"

#include "export/tablereadings.h"

#include <QCoreApplication>
#include <QFile>
#include <QtAlgorithms>

#include <cstring>
#include <vector>

namespace {

constexpr int progressRows = 4096;
// No table this program reads has a row near this long; a longer one is a
// broken or hostile file, and is not read into memory whole.
constexpr int maxRowBytes = 1 << 20;

// memchr looks at many bytes a step; a line is tens of bytes.
qint64 occurrences(const char *bytes, size_t size, char c)
{
    qint64 count = 0;
    const char *end = bytes + size;
    while (const void *found = std::memchr(bytes, c, size_t(end - bytes))) {
        ++count;
        bytes = static_cast<const char *>(found) + 1;
    }
    return count;
}

QString notText()
{
    return QCoreApplication::translate("CsvReader", "The file is no table: it holds bytes that are not UTF-8 text.");
}

// Well-formed UTF-8 without NUL bytes; checked in place, as decoding the
// whole file would build a copy twice its size.
bool isUtf8Text(const char *p, const char *end)
{
    while (p < end) {
        // Eight ASCII bytes without a NUL at once: nearly all of a table.
        if (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            const quint64 zeroByte = (word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL;
            if ((word & 0x8080808080808080ULL) == 0 && zeroByte == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x01 && c < 0x80) {
            ++p;
            continue;
        }
        int follow;
        char32_t code;
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            code = c & 0x07;
        } else {
            return false; // NUL, a continuation byte first, or no UTF-8 lead byte
        }
        if (end - p <= follow)
            return false;
        for (int i = 1; i <= follow; ++i) {
            const unsigned char next = static_cast<unsigned char>(p[i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((follow == 2 && code < 0x800) || (follow == 3 && (code < 0x10000 || code > 0x10FFFF))
            || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += follow + 1;
    }
    return true;
}

// Splits a block of the file into rows of cells, one row at a time. Cells
// are views into the block, or into the tokenizer's scratch for a quoted
// field, so a million rows cost no allocation per field. A row is complete
// only once its line end is in the block, or at the file's end.
class Tokenizer
{
public:
    enum Row { Complete, Broken, Incomplete };

    explicit Tokenizer(char separator) : separator(separator), row(8)
    {
        ends[static_cast<unsigned char>(separator)] = true;
        ends[static_cast<unsigned char>('\n')] = true;
        ends[static_cast<unsigned char>('\r')] = true;
    }

    void setBlock(const char *begin, const char *blockEnd, bool fileEnds)
    {
        pos = begin;
        end = blockEnd;
        last = fileEnds;
    }
    bool atEnd() const { return last && pos >= end; }
    const char *position() const { return pos; }

    // The cells of the row nextRow() read, valid until its next call.
    const TableCell *cells() const { return row.data(); }

    // Reads the next non-empty row into cells() and its cell count into
    // `count`, 0 when only line ends are left. Broken quoting gives Broken;
    // a row that runs past the block gives Incomplete and is read again
    // from its start with the next block.
    Row nextRow(int *count)
    {
        *count = 0;
        scratch.resize(0);
        quoted.resize(0);
        while (pos < end && (*pos == '\n' || *pos == '\r'))
            ++pos;
        if (pos >= end)
            return last ? Complete : Incomplete;
        const char *rowStart = pos;
        const Row read = cellsOfRow(count);
        if (read == Incomplete)
            pos = rowStart;
        return read;
    }

private:
    Row cellsOfRow(int *count)
    {
        int n = 0;
        for (;;) {
            if (n == int(row.size()))
                row.resize(row.size() * 2);
            if (pos < end && *pos == '"') {
                const int from = scratch.size();
                const Row field = quotedField();
                if (field != Complete)
                    return field;
                quoted.append({n, from});
                row[size_t(n++)] = TableCell::ofText(nullptr, scratch.size() - from);
            } else {
                const char *start = pos;
                pos = fieldEnd(pos);
                row[size_t(n++)] = TableCell::ofText(start, int(pos - start));
            }
            if (pos >= end || *pos != separator)
                break;
            ++pos;
        }
        // Without its line end the row may go on in the next block, even
        // within a field or between two quotes.
        if (pos >= end && !last)
            return Incomplete;
        // The scratch no longer grows: point the quoted fields into it.
        for (const QPair<int, int> &field : qAsConst(quoted))
            row[size_t(field.first)].text = scratch.constData() + field.second;
        if (pos < end) {
            // A line end: CRLF, LF or CR. An LF in the next block is skipped
            // there as an empty line.
            if (*pos == '\r' && pos + 1 < end && pos[1] == '\n')
                ++pos;
            ++pos;
        }
        *count = n;
        return Complete;
    }

    // Where the unquoted field at `from` ends. Eight bytes at a time where
    // the block has them: a table's fields are mostly shorter, so this finds
    // most ends at once, without a branch per byte.
    const char *fieldEnd(const char *from) const
    {
        constexpr quint64 ones = 0x0101010101010101ULL;
        constexpr quint64 highs = 0x8080808080808080ULL;
        if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            while (end - from >= 8) {
                quint64 word;
                std::memcpy(&word, from, sizeof word);
                // A zero byte wherever a byte equals one of the ends; the
                // lowest flag is exact, so the first end is found.
                const quint64 a = word ^ (ones * quint8(separator));
                const quint64 b = word ^ (ones * quint8('\n'));
                const quint64 c = word ^ (ones * quint8('\r'));
                const quint64 found = ((a - ones) & ~a) | ((b - ones) & ~b) | ((c - ones) & ~c);
                if (found & highs)
                    return from + (qCountTrailingZeroBits(found & highs) >> 3);
                from += 8;
            }
        }
        while (from < end && !ends[static_cast<unsigned char>(*from)])
            ++from;
        return from;
    }

    Row quotedField()
    {
        ++pos;
        for (;;) {
            const char *start = pos;
            while (pos < end && *pos != '"')
                ++pos;
            if (pos >= end)
                return last ? Broken : Incomplete; // the quote is not closed in the file
            scratch.append(start, int(pos - start));
            ++pos;
            if (pos < end && *pos == '"') {
                scratch.append('"');
                ++pos;
                continue;
            }
            // After the closing quote only a separator or a line end may follow.
            return pos >= end || *pos == separator || *pos == '\n' || *pos == '\r' ? Complete : Broken;
        }
    }

    const char *pos = nullptr;
    const char *end = nullptr;
    bool last = false;
    char separator;
    // The bytes that end an unquoted field.
    bool ends[256] = {};
    std::vector<TableCell> row;
    QByteArray scratch;
    // Cell index and start in the scratch of each quoted field of the row.
    QVector<QPair<int, int>> quoted;
};

// The separator of the first row that has one (a title line above the
// table has none): ";" when it has more of them than ",". False while no
// such row is complete in the bytes yet, unless the file ends there.
bool separatorOf(const char *begin, const char *end, bool fileEnds, char *separator)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const char *p = begin; p < end; ++p) {
        if (*p == '"') {
            quoted = !quoted;
        } else if (!quoted && (*p == '\n' || *p == '\r')) {
            if (commas + semicolons > 0)
                break;
        } else if (!quoted && *p == ',') {
            ++commas;
        } else if (!quoted && *p == ';') {
            ++semicolons;
        }
        if (p + 1 == end && !fileEnds)
            return false;
    }
    *separator = semicolons > commas ? ';' : ',';
    return true;
}

// The file in blocks of one buffer: the bytes not yet taken move to its
// front before the next block is read after them, and the buffer doubles
// when a single row fills it. Each block is checked to be UTF-8 text up to
// its last line end (a character never spans one), the rest at the end.
class Blocks
{
public:
    Blocks(QIODevice *device, int blockSize) : device(device), buffer(qMax(blockSize, 16), Qt::Uninitialized) {}

    const char *begin() const { return buffer.constData() + taken; }
    const char *end() const { return buffer.constData() + filled; }
    bool fileEnds() const { return last; }
    bool isText() const { return text; }
    // Bytes of the file before begin().
    qint64 offset() const { return before + taken; }
    void take(const char *upTo) { taken = int(upTo - buffer.constData()); }

    // False at the file's end.
    bool readMore()
    {
        if (last)
            return false;
        if (taken > 0) {
            std::memmove(buffer.data(), buffer.constData() + taken, size_t(filled - taken));
            filled -= taken;
            checked -= taken;
            before += taken;
            taken = 0;
        }
        if (filled == buffer.size())
            buffer.resize(buffer.size() * 2);
        const bool first = before == 0 && filled == 0;
        while (filled < buffer.size()) {
            const qint64 read = device->read(buffer.data() + filled, buffer.size() - filled);
            if (read <= 0) {
                last = true;
                break;
            }
            filled += int(read);
        }
        // The byte-order mark is no text of the table.
        if (first && filled >= 3 && std::memcmp(buffer.constData(), "\xEF\xBB\xBF", 3) == 0)
            taken = checked = 3;
        int checkTo = filled;
        if (!last) {
            while (checkTo > checked && buffer.at(checkTo - 1) != '\n' && buffer.at(checkTo - 1) != '\r')
                --checkTo;
        }
        text = text && isUtf8Text(buffer.constData() + checked, buffer.constData() + checkTo);
        checked = qMax(checked, checkTo);
        return true;
    }

private:
    QIODevice *device;
    QByteArray buffer;
    int taken = 0;
    int filled = 0;
    int checked = 0;
    qint64 before = 0;
    bool last = false;
    bool text = true;
};

} // namespace

namespace CsvReader {

qint64 rowsAtMost(QIODevice *device)
{
    const qint64 at = device->pos();
    if (device->isSequential() || !device->seek(0))
        return -1;
    // A file that keeps to CRLF or LF ends has a line feed per line end;
    // only one with none is counted again, by its CR ends.
    qint64 ends = 0;
    char lastByte = '\n';
    // In blocks that stay in the processor's cache between their copy and
    // their count.
    for (const char end : {'\n', '\r'}) {
        QByteArray block(1 << 17, Qt::Uninitialized);
        qint64 read;
        while ((read = device->read(block.data(), block.size())) > 0) {
            ends += occurrences(block.constData(), size_t(read), end);
            lastByte = block.at(int(read) - 1);
        }
        if (ends > 0 || !device->seek(0))
            break;
    }
    if (!device->seek(at))
        return -1;
    // The last line may end with the file; the header takes the first.
    const qint64 lines = ends + (lastByte == '\n' || lastByte == '\r' ? 0 : 1);
    return qMax<qint64>(0, lines - 1);
}

bool read(QIODevice *device, TableReadings *table, const Progress &progress, int blockSize)
{
    const qint64 total = device->size();
    Blocks blocks(device, blockSize);
    char separator = ',';
    do {
        if (!blocks.readMore())
            break;
        if (blocks.end() - blocks.begin() > maxRowBytes) {
            separatorOf(blocks.begin(), blocks.begin() + maxRowBytes, true, &separator);
            break;
        }
    } while (!separatorOf(blocks.begin(), blocks.end(), blocks.fileEnds(), &separator));
    if (!blocks.isText()) {
        table->refuse(notText());
        return true;
    }

    Tokenizer tokenizer(separator);
    qint64 row = 0;
    for (;;) {
        tokenizer.setBlock(blocks.begin(), blocks.end(), blocks.fileEnds());
        Tokenizer::Row read = Tokenizer::Complete;
        while (!tokenizer.atEnd()) {
            int count;
            read = tokenizer.nextRow(&count);
            if (read != Tokenizer::Complete || count == 0)
                break; // read on, broken, or only line ends were left
            ++row;
            if (!table->addRow(tokenizer.cells(), count, row))
                return true;
            blocks.take(tokenizer.position());
            if (row % progressRows == 0) {
                // Once the first rows have shown a table, room for as many
                // readings as the file has lines, counted, not taken from
                // anything it claims: one vector of readings, never grown
                // by copying, and no larger than the store's copy of it.
                // A device that cannot be read twice is estimated from the
                // bytes the first rows took.
                if (row == progressRows && blocks.offset() > 0) {
                    qint64 most = rowsAtMost(device);
                    if (most < 0)
                        most = total * row / blocks.offset() + 1;
                    table->reserve(size_t(qMin<qint64>(most, 1 << 26)));
                }
                if (progress && !progress(blocks.offset(), total))
                    return false;
            }
        }
        if (read == Tokenizer::Broken) {
            table->stopAt(QCoreApplication::translate("CsvReader", "Row %1 has a quote that is not closed "
                                                                    "where its field ends.").arg(row + 1));
            return true;
        }
        if (read == Tokenizer::Incomplete && blocks.end() - blocks.begin() > maxRowBytes) {
            table->stopAt(QCoreApplication::translate("CsvReader", "Row %1 is longer than %2 MB; no table "
                                                                    "this program writes has such rows.")
                              .arg(row + 1)
                              .arg(maxRowBytes >> 20));
            return true;
        }
        if (blocks.fileEnds() || !blocks.readMore())
            break;
        if (!blocks.isText()) {
            table->refuse(notText());
            return true;
        }
    }
    if (!blocks.isText())
        table->refuse(notText());
    return true;
}

bool readFile(const QString &path, TableReadings *table, const Progress &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        table->refuse(QCoreApplication::translate("CsvReader", "The file cannot be read: %1").arg(file.errorString()));
        return true;
    }
    return read(&file, table, progress);
}

}
