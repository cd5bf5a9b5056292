#pragma once

#include <cmath>
#include <limits>
#include <vector>

// Minimum and maximum of the numbers among some values; NaN is no number.
struct ValueSpan
{
    double minimum = std::numeric_limits<double>::quiet_NaN();
    double maximum = std::numeric_limits<double>::quiet_NaN();

    bool hasNumber() const { return !std::isnan(minimum); }
    void add(double value)
    {
        if (std::isnan(value))
            return;
        if (!(value >= minimum)) // also when still empty
            minimum = value;
        if (!(value <= maximum))
            maximum = value;
    }
    void add(const ValueSpan &other)
    {
        if (other.hasNumber()) {
            add(other.minimum);
            add(other.maximum);
        }
    }
};

// A summary of a growing series for questions over an index range that a
// pass over every value would answer too slowly for a long series: level L
// holds the span of each complete block of 16^(L + 1) values. Only complete
// blocks are kept, so an append costs O(1) amortised and a question over
// [a, b) visits at most 2 * 15 pieces per level. The values themselves stay
// with the owner and are handed in with every call.
class SeriesPyramid
{
public:
    static constexpr int blockBits = 4;
    static constexpr int blockSize = 1 << blockBits;

    // Takes in values[count() .. count - 1].
    void extend(const double *values, int count);
    void clear();
    int count() const { return m_count; }
    std::size_t bytes() const;

    ValueSpan span(const double *values, int a, int b) const;

    // The first (last) index k in [a, b) whose value is a number for which
    // valueMatches(v) holds, or -1. blockHolds(span) must be exact: true
    // for a span with a number iff some number it covers matches.
    template <typename BlockHolds, typename ValueMatches>
    int findFirst(const double *values, int a, int b, BlockHolds blockHolds,
                  ValueMatches valueMatches) const;
    template <typename BlockHolds, typename ValueMatches>
    int findLast(const double *values, int a, int b, BlockHolds blockHolds,
                 ValueMatches valueMatches) const;

    // Hands [a, b) over as its pieces, in order: visit(begin, level, span)
    // for each largest block of `level` that fits, and level -1 for a lone
    // value (its span: the value). Several questions about one range walk
    // these once instead of each walking the pyramid again.
    template <typename Visit>
    void forEachPiece(const double *values, int a, int b, Visit visit) const;

    // Index of the first (last) match inside block `block` of `level`, known
    // to hold one (level -1: the value at `block`, which must match).
    template <typename BlockHolds, typename ValueMatches>
    int firstInside(const double *values, int level, int block, BlockHolds &blockHolds,
                    ValueMatches &valueMatches) const;
    template <typename BlockHolds, typename ValueMatches>
    int lastInside(const double *values, int level, int block, BlockHolds &blockHolds,
                   ValueMatches &valueMatches) const;

    static int blockLength(int level) { return 1 << (blockBits * (level + 1)); }

    // Asks the processor to fetch what the pieces of ranges of about
    // `length` values that start or end near index k read, ahead of the
    // questions: the values and, on each level whose blocks fit such a range,
    // the blocks next to k. Long series answer from memory, not cache.
    void prefetchAround(const double *values, int k, int length) const;

private:
    // Level of the largest block starting at k and ending by b, or -1.
    int pieceLevel(int k, int b) const;
    int pieceLevelEndingAt(int e, int a) const;

    std::vector<std::vector<ValueSpan>> m_levels;
    int m_count = 0;
};

template <typename Visit>
void SeriesPyramid::forEachPiece(const double *values, int a, int b, Visit visit) const
{
    for (int k = a; k < b;) {
        const int level = pieceLevel(k, b);
        if (level < 0) {
            const double value = values[k];
            visit(k, -1, ValueSpan{value, value});
            ++k;
            continue;
        }
        visit(k, level, m_levels[level][k >> (blockBits * (level + 1))]);
        k += blockLength(level);
    }
}

template <typename BlockHolds, typename ValueMatches>
int SeriesPyramid::firstInside(const double *values, int level, int block,
                               BlockHolds &blockHolds, ValueMatches &valueMatches) const
{
    if (level < 0)
        return block;
    for (; level > 0; --level) {
        int child = block * blockSize;
        while (!(m_levels[level - 1][child].hasNumber() && blockHolds(m_levels[level - 1][child])))
            ++child;
        block = child;
    }
    for (int k = block * blockSize;; ++k) {
        if (!std::isnan(values[k]) && valueMatches(values[k]))
            return k;
    }
}

template <typename BlockHolds, typename ValueMatches>
int SeriesPyramid::lastInside(const double *values, int level, int block,
                              BlockHolds &blockHolds, ValueMatches &valueMatches) const
{
    if (level < 0)
        return block;
    for (; level > 0; --level) {
        int child = block * blockSize + blockSize - 1;
        while (!(m_levels[level - 1][child].hasNumber() && blockHolds(m_levels[level - 1][child])))
            --child;
        block = child;
    }
    for (int k = block * blockSize + blockSize - 1;; --k) {
        if (!std::isnan(values[k]) && valueMatches(values[k]))
            return k;
    }
}

template <typename BlockHolds, typename ValueMatches>
int SeriesPyramid::findFirst(const double *values, int a, int b, BlockHolds blockHolds,
                             ValueMatches valueMatches) const
{
    for (int k = a; k < b;) {
        const int level = pieceLevel(k, b);
        if (level < 0) {
            if (!std::isnan(values[k]) && valueMatches(values[k]))
                return k;
            ++k;
            continue;
        }
        const int block = k >> (blockBits * (level + 1));
        const ValueSpan &span = m_levels[level][block];
        if (span.hasNumber() && blockHolds(span))
            return firstInside(values, level, block, blockHolds, valueMatches);
        k += blockLength(level);
    }
    return -1;
}

template <typename BlockHolds, typename ValueMatches>
int SeriesPyramid::findLast(const double *values, int a, int b, BlockHolds blockHolds,
                            ValueMatches valueMatches) const
{
    for (int e = b; e > a;) {
        const int level = pieceLevelEndingAt(e, a);
        if (level < 0) {
            --e;
            if (!std::isnan(values[e]) && valueMatches(values[e]))
                return e;
            continue;
        }
        const int block = (e >> (blockBits * (level + 1))) - 1;
        const ValueSpan &span = m_levels[level][block];
        if (span.hasNumber() && blockHolds(span))
            return lastInside(values, level, block, blockHolds, valueMatches);
        e -= blockLength(level);
    }
    return -1;
}
