#include "compoundfile.h"

#include <QtEndian>

namespace {

constexpr int sectorSize = 512;
constexpr int fatEntriesPerSector = sectorSize / 4;
constexpr int headerDifatEntries = 109;
constexpr int difatEntriesPerSector = fatEntriesPerSector - 1; // last one links on
constexpr int miniStreamCutoff = 4096;

constexpr quint32 freeSect = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 fatSect = 0xFFFFFFFD;
constexpr quint32 difSect = 0xFFFFFFFC;
constexpr quint32 noStream = 0xFFFFFFFF;

int sectorsFor(qint64 bytes, int perSector)
{
    return int((bytes + perSector - 1) / perSector);
}

void put16(QByteArray &buffer, int offset, quint16 value)
{
    qToLittleEndian(value, buffer.data() + offset);
}

void put32(QByteArray &buffer, int offset, quint32 value)
{
    qToLittleEndian(value, buffer.data() + offset);
}

// One 128-byte directory entry.
void putDirectoryEntry(QByteArray &sector, int index, const QString &name, quint8 type,
                       quint32 child, quint32 start, quint32 size)
{
    const int base = index * 128;
    const int chars = qMin(name.size(), 31);
    for (int i = 0; i < chars; ++i)
        put16(sector, base + 2 * i, name.at(i).unicode());
    put16(sector, base + 64, quint16(name.isEmpty() ? 0 : (chars + 1) * 2));
    sector[base + 66] = char(type);
    sector[base + 67] = 1; // black: a lone node is a valid red-black tree
    put32(sector, base + 68, noStream);
    put32(sector, base + 72, noStream);
    put32(sector, base + 76, child);
    put32(sector, base + 116, start);
    put32(sector, base + 120, size);
}

} // namespace

namespace CompoundFile {

QByteArray wrapStream(const QString &streamName, const QByteArray &stream)
{
    QByteArray payload = stream;
    if (payload.size() < miniStreamCutoff)
        payload.append(QByteArray(miniStreamCutoff - payload.size(), '\0'));
    const int streamSectors = sectorsFor(payload.size(), sectorSize);
    const int directorySectors = 1;

    // The FAT must also describe its own sectors and the DIFAT sectors, so
    // grow both until they cover everything.
    int fatSectors = 0;
    int difatSectors = 0;
    for (;;) {
        const int total = streamSectors + directorySectors + fatSectors + difatSectors;
        const int neededFat = sectorsFor(total, fatEntriesPerSector);
        const int neededDifat = neededFat > headerDifatEntries
            ? sectorsFor(neededFat - headerDifatEntries, difatEntriesPerSector) : 0;
        if (neededFat == fatSectors && neededDifat == difatSectors)
            break;
        fatSectors = neededFat;
        difatSectors = neededDifat;
    }

    // Sector order: FAT, DIFAT, directory, stream.
    const quint32 firstFat = 0;
    const quint32 firstDifat = firstFat + quint32(fatSectors);
    const quint32 directoryStart = firstDifat + quint32(difatSectors);
    const quint32 streamStart = directoryStart + quint32(directorySectors);
    const int totalSectors = int(streamStart) + streamSectors;

    QByteArray file(sectorSize * (1 + totalSectors), '\0');
    auto sectorOffset = [](quint32 sector) { return sectorSize * (1 + int(sector)); };

    // Header.
    static const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    file.replace(0, 8, reinterpret_cast<const char *>(signature), 8);
    put16(file, 24, 0x003E);
    put16(file, 26, 0x0003);
    put16(file, 28, 0xFFFE);
    put16(file, 30, 9); // 512-byte sectors
    put16(file, 32, 6); // 64-byte mini sectors
    put32(file, 44, quint32(fatSectors));
    put32(file, 48, directoryStart);
    put32(file, 56, miniStreamCutoff);
    put32(file, 60, endOfChain);
    put32(file, 64, 0);
    put32(file, 68, difatSectors ? firstDifat : endOfChain);
    put32(file, 72, quint32(difatSectors));
    for (int i = 0; i < headerDifatEntries; ++i)
        put32(file, 76 + 4 * i, i < fatSectors ? firstFat + quint32(i) : freeSect);

    // DIFAT sectors: the FAT sector numbers beyond the first 109, chained.
    for (int d = 0; d < difatSectors; ++d) {
        const int base = sectorOffset(firstDifat + quint32(d));
        for (int i = 0; i < difatEntriesPerSector; ++i) {
            const int fatIndex = headerDifatEntries + d * difatEntriesPerSector + i;
            put32(file, base + 4 * i, fatIndex < fatSectors ? firstFat + quint32(fatIndex) : freeSect);
        }
        put32(file, base + 4 * difatEntriesPerSector,
              d + 1 < difatSectors ? firstDifat + quint32(d) + 1 : endOfChain);
    }

    // FAT.
    const int fatBase = sectorOffset(firstFat);
    for (int s = 0; s < fatSectors * fatEntriesPerSector; ++s) {
        quint32 entry = freeSect;
        if (s < fatSectors)
            entry = fatSect;
        else if (s < int(directoryStart))
            entry = difSect;
        else if (s == int(directoryStart))
            entry = endOfChain;
        else if (s < totalSectors)
            entry = s + 1 < totalSectors ? quint32(s) + 1 : endOfChain;
        put32(file, fatBase + 4 * s, entry);
    }

    // Directory: the root storage with the one stream as its child.
    QByteArray directory(sectorSize, '\0');
    putDirectoryEntry(directory, 0, QStringLiteral("Root Entry"), 5, 1, endOfChain, 0);
    putDirectoryEntry(directory, 1, streamName, 2, noStream, streamStart, quint32(payload.size()));
    putDirectoryEntry(directory, 2, QString(), 0, noStream, 0, 0);
    putDirectoryEntry(directory, 3, QString(), 0, noStream, 0, 0);
    file.replace(sectorOffset(directoryStart), sectorSize, directory);

    file.replace(sectorOffset(streamStart), payload.size(), payload);
    return file;
}

} // namespace CompoundFile
