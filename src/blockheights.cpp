#include "blockheights.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

BlockHeights::BlockHeights() = default;

void BlockHeights::clear()
{
    buckets.clear();
    count = 0;
    sum = 0;
    laidOutTotal = 0;
    sumTree.clear();
    countTree.clear();
    treesValid = 0;
}

std::uint32_t BlockHeights::pack(qreal height, bool laidOut)
{
    const qint64 whole = qBound<qint64>(0, qint64(std::ceil(height)), heightMask);
    return std::uint32_t(whole) | (laidOut ? laidOutBit : 0u);
}

void BlockHeights::append(qreal height)
{
    if (buckets.empty() || int(buckets.back().entries.size()) >= bucketSize) {
        buckets.emplace_back();
        buckets.back().entries.reserve(bucketSize);
    }
    const std::uint32_t value = pack(height, false);
    buckets.back().entries.push_back(value);
    adjust(int(buckets.size()) - 1, value & heightMask, 1);
}

void BlockHeights::assign(const QList<qreal> &values)
{
    clear();
    for (const qreal value : values)
        append(value);
}

void BlockHeights::rebuildTrees() const
{
    const int n = int(buckets.size());
    sumTree.assign(n + 1, 0);
    countTree.assign(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        sumTree[i] += buckets[i - 1].sum;
        countTree[i] += int(buckets[i - 1].entries.size());
        const int parent = i + (i & -i);
        if (parent <= n) {
            sumTree[parent] += sumTree[i];
            countTree[parent] += countTree[i];
        }
    }
    treesValid = n;
}

void BlockHeights::appendToTrees() const
{
    const int n = int(buckets.size());
    if (n - treesValid > n / 4 + 16) {
        rebuildTrees();
        return;
    }
    sumTree.resize(treesValid + 1);
    countTree.resize(treesValid + 1);
    // Each new node covers the buckets (j - lowbit(j), j]: the bucket itself
    // and what the tree already holds for the ones before it.
    while (treesValid < int(buckets.size())) {
        const int j = treesValid + 1;
        qint64 sums = buckets[j - 1].sum;
        int sizes = int(buckets[j - 1].entries.size());
        for (int i = j - 1; i > j - (j & -j); i -= i & -i) {
            sums += sumTree[i];
            sizes += countTree[i];
        }
        sumTree.push_back(sums);
        countTree.push_back(sizes);
        treesValid = j;
    }
}

void BlockHeights::adjust(int bucket, qint64 sumDelta, int countDelta)
{
    buckets[bucket].sum += sumDelta;
    sum += sumDelta;
    count += countDelta;
    for (int i = bucket + 1; i <= treesValid; i += i & -i) {
        sumTree[i] += sumDelta;
        countTree[i] += countDelta;
    }
}

int BlockHeights::bucketOf(int index, int *offset) const
{
    if (treesValid < int(buckets.size()))
        appendToTrees();
    // The number of leading buckets that end at or before `index`.
    int bucket = 0;
    int step = 1;
    const int n = int(buckets.size());
    while (step * 2 <= n)
        step *= 2;
    int rest = index;
    for (; step > 0; step /= 2) {
        if (bucket + step <= n && countTree[bucket + step] <= rest) {
            bucket += step;
            rest -= countTree[bucket];
        }
    }
    *offset = rest;
    return bucket;
}

std::uint32_t BlockHeights::entry(int index) const
{
    int offset = 0;
    const int bucket = bucketOf(index, &offset);
    return buckets[bucket].entries[offset];
}

void BlockHeights::store(int bucket, int offset, std::uint32_t value)
{
    Bucket &b = buckets[bucket];
    const std::uint32_t old = b.entries[offset];
    b.entries[offset] = value;
    const int laidOutDelta = int((value & laidOutBit) != 0) - int((old & laidOutBit) != 0);
    b.laidOut += laidOutDelta;
    laidOutTotal += laidOutDelta;
    const qint64 delta = qint64(value & heightMask) - qint64(old & heightMask);
    if (delta != 0)
        adjust(bucket, delta, 0);
}

void BlockHeights::set(int index, qreal height, bool laidOut)
{
    int offset = 0;
    const int bucket = bucketOf(index, &offset);
    store(bucket, offset, pack(height, laidOut));
}

void BlockHeights::setLaidOut(int index, bool laidOut)
{
    int offset = 0;
    const int bucket = bucketOf(index, &offset);
    const std::uint32_t old = buckets[bucket].entries[offset];
    store(bucket, offset, laidOut ? (old | laidOutBit) : (old & heightMask));
}

qreal BlockHeights::before(int index) const
{
    if (index <= 0)
        return 0;
    if (index >= count)
        return qreal(sum);
    int offset = 0;
    const int bucket = bucketOf(index, &offset);
    qint64 total = 0;
    for (int i = bucket; i > 0; i -= i & -i)
        total += sumTree[i];
    const std::vector<std::uint32_t> &entries = buckets[bucket].entries;
    for (int i = 0; i < offset; ++i)
        total += entries[i] & heightMask;
    return qreal(total);
}

int BlockHeights::indexAt(qreal y) const
{
    if (count == 0)
        return 0;
    if (treesValid < int(buckets.size()))
        appendToTrees();
    // The leading buckets whose heights together stay at or below y, then
    // the leading blocks of the next one.
    const int n = int(buckets.size());
    int bucket = 0;
    int index = 0;
    int step = 1;
    while (step * 2 <= n)
        step *= 2;
    qreal rest = y;
    for (; step > 0; step /= 2) {
        if (bucket + step <= n && qreal(sumTree[bucket + step]) <= rest) {
            bucket += step;
            rest -= qreal(sumTree[bucket]);
            index += countTree[bucket];
        }
    }
    if (bucket < n) {
        for (const std::uint32_t value : buckets[bucket].entries) {
            const qreal height = qreal(value & heightMask);
            if (height > rest)
                break;
            rest -= height;
            ++index;
        }
    }
    return std::min(index, count - 1);
}

void BlockHeights::replace(int first, int removed, const QList<qreal> &replacement)
{
    first = qBound(0, first, count);
    removed = qBound(0, removed, count - first);
    if (removed == int(replacement.size())) {
        int offset = 0;
        int bucket = bucketOf(first, &offset);
        for (const qreal height : replacement) {
            while (offset >= int(buckets[bucket].entries.size())) {
                ++bucket;
                offset = 0;
            }
            store(bucket, offset++, pack(height, false));
        }
        return;
    }
    if (first == count && removed == 0) {
        for (const qreal height : replacement)
            append(height);
        return;
    }

    int offset = 0;
    const int start = bucketOf(first, &offset);
    // What goes: the tail of the first bucket from `offset` on, whole buckets
    // after it, and the head of the one after those.
    int left = removed;
    {
        Bucket &b = buckets[start];
        const int take = std::min(left, int(b.entries.size()) - offset);
        qint64 heights = 0;
        int laidOut = 0;
        for (int i = offset; i < offset + take; ++i) {
            heights += b.entries[i] & heightMask;
            laidOut += (b.entries[i] & laidOutBit) ? 1 : 0;
        }
        b.entries.erase(b.entries.begin() + offset, b.entries.begin() + offset + take);
        b.laidOut -= laidOut;
        laidOutTotal -= laidOut;
        adjust(start, -heights, -take);
        left -= take;
    }
    int wholeEnd = start + 1;
    while (left > 0 && left >= int(buckets[wholeEnd].entries.size())) {
        const Bucket &b = buckets[wholeEnd];
        left -= int(b.entries.size());
        sum -= b.sum;
        count -= int(b.entries.size());
        laidOutTotal -= b.laidOut;
        ++wholeEnd;
    }
    if (wholeEnd > start + 1) {
        buckets.erase(buckets.begin() + start + 1, buckets.begin() + wholeEnd);
        truncateTrees(start + 1);
    }
    if (left > 0) {
        Bucket &b = buckets[start + 1];
        qint64 heights = 0;
        int laidOut = 0;
        for (int i = 0; i < left; ++i) {
            heights += b.entries[i] & heightMask;
            laidOut += (b.entries[i] & laidOutBit) ? 1 : 0;
        }
        b.entries.erase(b.entries.begin(), b.entries.begin() + left);
        b.laidOut -= laidOut;
        laidOutTotal -= laidOut;
        adjust(start + 1, -heights, -left);
    }

    // What comes, at `offset` in the first bucket.
    std::vector<std::uint32_t> values;
    values.reserve(replacement.size());
    qint64 added = 0;
    for (const qreal height : replacement) {
        values.push_back(pack(height, false));
        added += values.back();
    }
    Bucket &target = buckets[start];
    target.entries.insert(target.entries.begin() + offset, values.begin(), values.end());
    adjust(start, added, int(values.size()));
    rebalance(start);
}

void BlockHeights::truncateTrees(int valid)
{
    // A tree node covers only the buckets up to its own: the nodes before
    // the first changed bucket stay true.
    if (valid < treesValid) {
        treesValid = valid;
        sumTree.resize(valid + 1);
        countTree.resize(valid + 1);
    }
}

void BlockHeights::rebalance(int bucket)
{
    if (count == 0) {
        clear();
        return;
    }
    // A short bucket joins its neighbour.
    if (int(buckets[bucket].entries.size()) < bucketSize / 4 && buckets.size() > 1) {
        const int into = bucket + 1 < int(buckets.size()) ? bucket : bucket - 1;
        Bucket &a = buckets[into];
        Bucket &b = buckets[into + 1];
        a.entries.insert(a.entries.end(), b.entries.begin(), b.entries.end());
        a.sum += b.sum;
        a.laidOut += b.laidOut;
        buckets.erase(buckets.begin() + into + 1);
        truncateTrees(into);
        bucket = into;
    }
    // A long one is cut into buckets of the usual size.
    const int size = int(buckets[bucket].entries.size());
    if (size > 2 * bucketSize) {
        std::vector<Bucket> pieces;
        const std::vector<std::uint32_t> &entries = buckets[bucket].entries;
        for (int from = 0; from < size; from += bucketSize) {
            const int to = size - from < 2 * bucketSize ? size : from + bucketSize;
            Bucket piece;
            piece.entries.assign(entries.begin() + from, entries.begin() + to);
            for (const std::uint32_t value : piece.entries) {
                piece.sum += value & heightMask;
                piece.laidOut += (value & laidOutBit) ? 1 : 0;
            }
            pieces.push_back(std::move(piece));
            if (to == size)
                break;
        }
        buckets.erase(buckets.begin() + bucket);
        buckets.insert(buckets.begin() + bucket, std::make_move_iterator(pieces.begin()),
                       std::make_move_iterator(pieces.end()));
        truncateTrees(bucket);
    }
}

QList<int> BlockHeights::laidOutBlocks() const
{
    QList<int> numbers;
    numbers.reserve(laidOutTotal);
    int base = 0;
    for (const Bucket &bucket : buckets) {
        if (bucket.laidOut > 0) {
            for (int i = 0; i < int(bucket.entries.size()); ++i) {
                if (bucket.entries[i] & laidOutBit)
                    numbers.append(base + i);
            }
        }
        base += int(bucket.entries.size());
    }
    return numbers;
}
