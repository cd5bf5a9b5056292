#include "chart/seriespyramid.h"

#include <QtAlgorithms>

#include <algorithm>

namespace {

// The span of one block of values: a tight loop, as every value passes here.
ValueSpan blockSpan(const double *values)
{
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -minimum;
    bool hasNumber = false;
    for (int k = 0; k < SeriesPyramid::blockSize; ++k) {
        const double v = values[k];
        if (std::isnan(v))
            continue;
        hasNumber = true;
        minimum = v < minimum ? v : minimum;
        maximum = v > maximum ? v : maximum;
    }
    ValueSpan span;
    if (hasNumber) {
        span.minimum = minimum;
        span.maximum = maximum;
    }
    return span;
}

// The level of the largest block that `aligned` is a multiple of and that
// fits into `room` (> 0) values, or -1: from the bit counts, not by trying.
int largestLevel(int aligned, int room)
{
    const int alignedBits = aligned == 0 ? 31 : qCountTrailingZeroBits(quint32(aligned));
    const int roomBits = 31 - qCountLeadingZeroBits(quint32(room));
    return qMin(alignedBits, roomBits) / SeriesPyramid::blockBits - 1;
}

} // namespace

void SeriesPyramid::extend(const double *values, int count)
{
    // Many values at once (an item activated): room for all their blocks
    // at once, not by repeated doubling, and for a quarter as many again, so the
    // readings recorded next do not copy a level to grow it.
    if (count - m_count > blockSize * blockSize) {
        const int room = count + count / 4;
        for (int level = 0; (count >> (blockBits * (level + 1))) > 0; ++level) {
            if (int(m_levels.size()) == level)
                m_levels.emplace_back();
            m_levels[level].reserve(std::size_t(room >> (blockBits * (level + 1))));
        }
    }
    for (int end = (m_count / blockSize + 1) * blockSize; end <= count; end += blockSize) {
        // Block completed at level 0; it may complete one a level up, and so on.
        ValueSpan span = blockSpan(values + end - blockSize);
        for (int level = 0;; ++level) {
            if (int(m_levels.size()) == level)
                m_levels.emplace_back();
            std::vector<ValueSpan> &blocks = m_levels[level];
            blocks.push_back(span);
            if (blocks.size() % blockSize != 0)
                break;
            span = ValueSpan();
            for (auto it = blocks.end() - blockSize; it != blocks.end(); ++it)
                span.add(*it);
        }
    }
    m_count = std::max(m_count, count);
}

void SeriesPyramid::clear()
{
    m_levels.clear();
    m_levels.shrink_to_fit();
    m_count = 0;
}

std::size_t SeriesPyramid::bytes() const
{
    std::size_t total = sizeof(*this) + m_levels.capacity() * sizeof(m_levels.front());
    for (const auto &blocks : m_levels)
        total += blocks.capacity() * sizeof(ValueSpan);
    return total;
}

int SeriesPyramid::pieceLevel(int k, int b) const
{
    int level = qMin(largestLevel(k, b - k), int(m_levels.size()) - 1);
    // Only complete blocks are kept.
    while (level >= 0 && (k >> (blockBits * (level + 1))) >= int(m_levels[level].size()))
        --level;
    return level;
}

int SeriesPyramid::pieceLevelEndingAt(int e, int a) const
{
    int level = qMin(largestLevel(e, e - a), int(m_levels.size()) - 1);
    while (level >= 0 && (e >> (blockBits * (level + 1))) > int(m_levels[level].size()))
        --level;
    return level;
}

ValueSpan SeriesPyramid::span(const double *values, int a, int b) const
{
    ValueSpan span;
    forEachPiece(values, a, b, [&span](int, int, const ValueSpan &piece) { span.add(piece); });
    return span;
}

void SeriesPyramid::prefetchAround(const double *values, int k, int length) const
{
    if (k >= m_count)
        return;
    constexpr int cacheLine = 64;
    const auto fetch = [](const void *from, const void *to) {
        for (auto *p = static_cast<const char *>(from); p < static_cast<const char *>(to); p += cacheLine)
            __builtin_prefetch(p);
    };
    // A piece's lone values and each level's blocks lie within a block of
    // the next level up on either side of k.
    fetch(values + qMax(0, k - blockSize), values + qMin(m_count, k + blockSize));
    for (int level = 0; level < int(m_levels.size()) && blockLength(level) <= length; ++level) {
        const std::vector<ValueSpan> &blocks = m_levels[level];
        const int block = k >> (blockBits * (level + 1));
        fetch(blocks.data() + qMax(0, block - blockSize), blocks.data() + qMin(int(blocks.size()), block + blockSize));
    }
}
