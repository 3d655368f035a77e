/*
 * Keeps the height of a long run of blocks so that the distance above a block and the block at a
 * distance are both found without walking the whole run. Blocks sit in buckets, and a bucket whose
 * packed values are all equal holds that one value instead of a list. Two binary indexed trees
 * over the buckets carry heights and block counts; treesValid says how many leading buckets they
 * cover. Edits update the buckets and correct or cut off the trees, and the next lookup, though
 * const, extends them again.
 */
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
    widths.clear();
    sumTree.clear();
    countTree.clear();
    treesValid = 0;
}

// Rounds up to a whole unit and clamps to what heightMask can hold, leaving the flag bit free:
// 17.2 laid out becomes 18 with laidOutBit set. Whole numbers keep the running sums exact however
// many edits are made.
std::uint32_t BlockHeights::pack(qreal height, bool laidOut)
{
    const qint64 whole = qBound<qint64>(0, qint64(std::ceil(height)), heightMask);
    return std::uint32_t(whole) | (laidOut ? laidOutBit : 0u);
}

// New blocks count as not laid out. While the last bucket is uniform and the value matches, only
// its count grows; 18, 18, 18 and then 20 turns it into the list 18, 18, 18, 20.
void BlockHeights::append(qreal height)
{
    const std::uint32_t value = pack(height, false);
    if (buckets.empty() || buckets.back().count >= bucketSize)
        buckets.emplace_back();
    Bucket &last = buckets.back();
    if (last.entries.empty() && (last.count == 0 || last.uniform == value)) {
        // Blocks of one height, the usual run of a text's lines, take no
        // room of their own.
        last.uniform = value;
        ++last.count;
    } else {
        materialize(int(buckets.size()) - 1);
        last.entries.push_back(value);
        if (!last.widths.empty())
            last.widths.push_back(0);
        ++last.count;
    }
    // The bucket's own count was raised above because adjust changes its sum but not its count.
    adjust(int(buckets.size()) - 1, value & heightMask, 1);
}

void BlockHeights::assign(const QList<qreal> &values)
{
    clear();
    for (const qreal value : values)
        append(value);
}

// Builds both trees in one pass by handing each finished node's total to its parent. Nodes are
// numbered from 1 and slot 0 stays unused; with four buckets, node 1 feeds 2, and nodes 2 and 3
// feed 4.
void BlockHeights::rebuildTrees() const
{
    const int n = int(buckets.size());
    sumTree.assign(n + 1, 0);
    countTree.assign(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        sumTree[i] += buckets[i - 1].sum;
        countTree[i] += buckets[i - 1].count;
        const int parent = i + (i & -i);
        if (parent <= n) {
            sumTree[parent] += sumTree[i];
            countTree[parent] += countTree[i];
        }
    }
    treesValid = n;
}

// Covers the buckets added or cut off since the last lookup. With 100 buckets, up to 41 missing
// ones are added one at a time, and from 42 on a full rebuild is done.
void BlockHeights::appendToTrees() const
{
    const int n = int(buckets.size());
    if (n - treesValid > n / 4 + 16) {
        rebuildTrees();
        return;
    }
    // Makes slot 0 exist when the trees are empty, so that the first push_back lands at node 1.
    sumTree.resize(treesValid + 1);
    countTree.resize(treesValid + 1);
    // Each new node covers the buckets (j - lowbit(j), j]: the bucket itself
    // and what the tree already holds for the ones before it.
    while (treesValid < int(buckets.size())) {
        const int j = treesValid + 1;
        qint64 sums = buckets[j - 1].sum;
        int sizes = buckets[j - 1].count;
        // For j = 6 the node covers buckets 5 and 6, so only node 5 is added; for j = 8 nodes 7, 6
        // and 4 are added.
        for (int i = j - 1; i > j - (j & -j); i -= i & -i) {
            sums += sumTree[i];
            sizes += countTree[i];
        }
        sumTree.push_back(sums);
        countTree.push_back(sizes);
        treesValid = j;
    }
}

// Applies a change in one bucket to its sum, the overall totals and the tree nodes that cover it.
// A bucket beyond treesValid touches no node, since its sum and count are read when the trees
// reach it.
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

// Walks down the count tree in halving steps. With buckets of 100, 100 and 60 blocks, index 130
// fails step 2 (200 > 130), passes step 1 and gives bucket 1, offset 30. An index equal to count
// gives the number of buckets, which is no valid bucket, so callers that go on to read one must
// pass a smaller index.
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
    const Bucket &b = buckets[bucket];
    return b.entries.empty() ? b.uniform : b.entries[offset];
}

void BlockHeights::store(int bucket, int offset, std::uint32_t value)
{
    Bucket &b = buckets[bucket];
    if (b.entries.empty()) {
        // In a uniform bucket an equal value changes nothing, so the list is not built.
        if (value == b.uniform)
            return;
        materialize(bucket);
    }
    const std::uint32_t old = b.entries[offset];
    b.entries[offset] = value;
    // A block that is not laid out keeps no width, so clearing the flag also takes its width out
    // of the shared collection.
    if (!(value & laidOutBit))
        dropWidths(b, offset, offset + 1);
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

// Forgets the widths at offsets from up to but not including to, where 0 means none. Run it before
// erasing from bucket.widths, as the values there are needed to find their counterparts in the
// shared collection.
void BlockHeights::dropWidths(Bucket &bucket, int from, int to)
{
    if (bucket.widths.empty())
        return;
    for (int i = from; i < to; ++i) {
        if (bucket.widths[i] > 0) {
            const auto it = widths.find(bucket.widths[i]);
            if (it != widths.end())
                widths.erase(it);
            bucket.widths[i] = 0;
        }
    }
}

// Takes effect only on a block already marked as laid out, so set or setLaidOut has to come first.
// A width of zero or less just removes the old one.
void BlockHeights::setWidth(int index, qreal width)
{
    int offset = 0;
    const int bucket = bucketOf(index, &offset);
    Bucket &b = buckets[bucket];
    materialize(bucket);
    if (!(b.entries[offset] & laidOutBit))
        return;
    // The list is either empty or as long as the bucket's count; edits to the entries have to keep
    // the two in step.
    if (b.widths.empty())
        b.widths.assign(b.count, 0);
    dropWidths(b, offset, offset + 1);
    if (width > 0) {
        widths.insert(width);
        b.widths[offset] = width;
    }
}

// Changes the flag and keeps the height; clearing it drops the width through store.
void BlockHeights::setLaidOut(int index, bool laidOut)
{
    int offset = 0;
    const int bucket = bucketOf(index, &offset);
    const std::uint32_t old = entry(index);
    store(bucket, offset, laidOut ? (old | laidOutBit) : (old & heightMask));
}

// Adds up whole buckets from the tree, then the blocks ahead of index inside its own bucket. In a
// uniform bucket of height 18, offset 30 adds 540 with no loop. Out-of-range indexes give 0 or the
// full height.
qreal BlockHeights::before(int index) const
{
    if (index <= 0)
        return 0;
    if (index >= count)
        return qreal(sum);
    int offset = 0;
    // This call also brings sumTree up to date, so it must come before the loop that reads it.
    const int bucket = bucketOf(index, &offset);
    qint64 total = 0;
    for (int i = bucket; i > 0; i -= i & -i)
        total += sumTree[i];
    const Bucket &b = buckets[bucket];
    if (b.entries.empty()) {
        total += qint64(offset) * (b.uniform & heightMask);
    } else {
        for (int i = 0; i < offset; ++i)
            total += b.entries[i] & heightMask;
    }
    return qreal(total);
}

// A position on the edge between two blocks belongs to the later one: with heights of 18, y = 36
// gives block 2. Negative positions give block 0, positions past the end the last block, and an
// empty run 0.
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
    if (bucket < n && buckets[bucket].entries.empty()) {
        const qreal height = qreal(buckets[bucket].uniform & heightMask);
        // Blocks of height 0 take no space, so the whole bucket is passed, which also avoids
        // dividing by zero.
        const int fit =
            height > 0 ? int(std::floor(qMax<qreal>(0, rest) / height)) : buckets[bucket].count;
        index += std::min(fit, buckets[bucket].count);
    } else if (bucket < n) {
        for (const std::uint32_t value : buckets[bucket].entries) {
            const qreal height = qreal(value & heightMask);
            if (height > rest)
                break;
            rest -= height;
            ++index;
        }
    }
    // When y is at or past the total height, every block has been passed and index equals count.
    return std::min(index, count - 1);
}

// Replaces removed blocks from first on with new ones that are not laid out. Equal numbers are
// overwritten in place, additions at the end are appended, and the rest cuts and inserts inside
// buckets.
void BlockHeights::replace(int first, int removed, const QList<qreal> &replacement)
{
    first = qBound(0, first, count);
    removed = qBound(0, removed, count - first);
    if (removed == int(replacement.size())) {
        int offset = 0;
        int bucket = bucketOf(first, &offset);
        for (const qreal height : replacement) {
            // Counts don't change in this branch, so moving on to the next bucket needs no new
            // lookup.
            while (offset >= buckets[bucket].count) {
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
    // Entries are erased and inserted by position below, which needs the full list.
    materialize(start);
    {
        Bucket &b = buckets[start];
        // With buckets of 100, removing 250 blocks from offset 90 takes 10 here, two whole buckets
        // next, and 40 from the head of the following one.
        const int take = std::min(left, b.count - offset);
        qint64 heights = 0;
        int laidOut = 0;
        for (int i = offset; i < offset + take; ++i) {
            heights += b.entries[i] & heightMask;
            laidOut += (b.entries[i] & laidOutBit) ? 1 : 0;
        }
        dropWidths(b, offset, offset + take);
        if (!b.widths.empty())
            b.widths.erase(b.widths.begin() + offset, b.widths.begin() + offset + take);
        b.entries.erase(b.entries.begin() + offset, b.entries.begin() + offset + take);
        b.count -= take;
        b.laidOut -= laidOut;
        laidOutTotal -= laidOut;
        adjust(start, -heights, -take);
        left -= take;
    }
    int wholeEnd = start + 1;
    // The removal was clamped to the blocks that exist, so a bucket remains while left is above 0.
    while (left > 0 && left >= buckets[wholeEnd].count) {
        Bucket &b = buckets[wholeEnd];
        dropWidths(b, 0, int(b.widths.size()));
        left -= b.count;
        // The totals are lowered directly because these buckets' tree nodes are cut off below.
        sum -= b.sum;
        count -= b.count;
        laidOutTotal -= b.laidOut;
        ++wholeEnd;
    }
    if (wholeEnd > start + 1) {
        buckets.erase(buckets.begin() + start + 1, buckets.begin() + wholeEnd);
        truncateTrees(start + 1);
    }
    if (left > 0) {
        // After the erase the partly removed bucket sits right behind start, and at least one of
        // its blocks remains.
        materialize(start + 1);
        Bucket &b = buckets[start + 1];
        qint64 heights = 0;
        int laidOut = 0;
        for (int i = 0; i < left; ++i) {
            heights += b.entries[i] & heightMask;
            laidOut += (b.entries[i] & laidOutBit) ? 1 : 0;
        }
        dropWidths(b, 0, left);
        if (!b.widths.empty())
            b.widths.erase(b.widths.begin(), b.widths.begin() + left);
        b.entries.erase(b.entries.begin(), b.entries.begin() + left);
        b.count -= left;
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
    if (!target.widths.empty())
        target.widths.insert(target.widths.begin() + offset, values.size(), 0);
    target.count += int(values.size());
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

// Keeps buckets near the usual size after a cut or an insertion. Blocks only move between buckets
// here, so the overall totals and the shared widths stay as they are.
void BlockHeights::rebalance(int bucket)
{
    if (count == 0) {
        clear();
        return;
    }
    // A short bucket joins its neighbour.
    if (buckets[bucket].count < bucketSize / 4 && buckets.size() > 1) {
        // The pair is named by its left member, so the last bucket joins the one before it.
        const int into = bucket + 1 < int(buckets.size()) ? bucket : bucket - 1;
        materialize(into);
        materialize(into + 1);
        Bucket &a = buckets[into];
        Bucket &b = buckets[into + 1];
        if (!a.widths.empty() || !b.widths.empty()) {
            // Padded with zeros to the counts before merging, so that widths still line up with
            // entries.
            a.widths.resize(a.count, 0);
            b.widths.resize(b.count, 0);
            a.widths.insert(a.widths.end(), b.widths.begin(), b.widths.end());
        }
        a.entries.insert(a.entries.end(), b.entries.begin(), b.entries.end());
        a.count += b.count;
        a.sum += b.sum;
        a.laidOut += b.laidOut;
        buckets.erase(buckets.begin() + into + 1);
        truncateTrees(into);
        bucket = into;
    }
    // A long one is cut into buckets of the usual size.
    const int size = buckets[bucket].count;
    if (size <= 2 * bucketSize) {
        compact(bucket);
    } else {
        materialize(bucket);
        std::vector<Bucket> pieces;
        const std::vector<std::uint32_t> &entries = buckets[bucket].entries;
        const std::vector<qreal> &widthsOf = buckets[bucket].widths;
        for (int from = 0; from < size; from += bucketSize) {
            // The last piece takes the remainder, so no short one is left: with a size of 100, 250
            // blocks become 100 and 150.
            const int to = size - from < 2 * bucketSize ? size : from + bucketSize;
            Bucket piece;
            piece.entries.assign(entries.begin() + from, entries.begin() + to);
            if (!widthsOf.empty())
                piece.widths.assign(widthsOf.begin() + from, widthsOf.begin() + to);
            piece.count = to - from;
            for (const std::uint32_t value : piece.entries) {
                piece.sum += value & heightMask;
                piece.laidOut += (value & laidOutBit) ? 1 : 0;
            }
            pieces.push_back(std::move(piece));
            if (to == size)
                break;
        }
        // The pieces had to be copied first, as entries and widthsOf refer into the bucket erased
        // here.
        buckets.erase(buckets.begin() + bucket);
        const int added = int(pieces.size());
        buckets.insert(buckets.begin() + bucket, std::make_move_iterator(pieces.begin()),
                       std::make_move_iterator(pieces.end()));
        truncateTrees(bucket);
        for (int i = bucket; i < bucket + added; ++i)
            compact(i);
    }
}

// Returns block numbers in ascending order. Buckets without a laid-out block are skipped by their
// count, and the others have a full list because compact leaves them alone.
QList<int> BlockHeights::laidOutBlocks() const
{
    QList<int> numbers;
    numbers.reserve(laidOutTotal);
    int base = 0;
    for (const Bucket &bucket : buckets) {
        if (bucket.laidOut > 0) {
            for (int i = 0; i < bucket.count; ++i) {
                if (bucket.entries[i] & laidOutBit)
                    numbers.append(base + i);
            }
        }
        base += bucket.count;
    }
    return numbers;
}

// Writes a uniform bucket out as a list, the form needed before a single entry is changed. An
// empty list on a non-empty bucket is what marks it as uniform.
void BlockHeights::materialize(int bucket)
{
    Bucket &b = buckets[bucket];
    if (b.entries.empty() && b.count > 0)
        b.entries.assign(b.count, b.uniform);
}

// Turns a list of equal values back into one value. Having no laid-out block means no widths are
// recorded, so that list can go without touching the shared collection.
void BlockHeights::compact(int bucket)
{
    Bucket &b = buckets[bucket];
    if (b.entries.empty() || b.laidOut > 0)
        return;
    const std::uint32_t first = b.entries.front();
    if (std::all_of(b.entries.begin(), b.entries.end(),
                    [first](std::uint32_t value) { return value == first; })) {
        b.uniform = first;
        // Assigning a new vector gives the memory back, which clear() would not do.
        b.entries = std::vector<std::uint32_t>();
        b.widths = std::vector<qreal>();
    }
}

// Both ends are block numbers, last included, clamped to the run. Sums and counts stay the same,
// so the trees remain valid.
void BlockHeights::compactRange(int first, int last)
{
    if (count == 0 || first > last)
        return;
    int offset = 0;
    const int from = bucketOf(qBound(0, first, count - 1), &offset);
    const int to = bucketOf(qBound(0, last, count - 1), &offset);
    for (int bucket = from; bucket <= to; ++bucket)
        compact(bucket);
}
