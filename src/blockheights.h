#ifndef BLOCKHEIGHTS_H
#define BLOCKHEIGHTS_H

#include <QList>

#include <cstdint>
#include <set>
#include <vector>

// The heights of a document's blocks by block number, which of them the
// layout has laid out, and how wide the widest lines of those are. Heights
// are whole pixels, as the layout's lines stand at whole pixels. A block
// costs four bytes, and nothing where a run of blocks has one height and none
// is laid out (a text's many lines of one line each); a bucket that holds
// laid-out blocks keeps a width for each of its blocks besides.
//
// The blocks are kept in buckets of about a thousand, each with its height
// sum and its number of laid-out blocks, and the buckets' sums and sizes in
// Fenwick trees: the top of a block, the block at a height and a changed
// height cost a logarithm of the number of buckets. Replacing k blocks by m
// touches the buckets they are in, splitting and merging them as they grow
// and shrink, so an edit costs in proportion to its own size however large
// the document is; only a change in the number of buckets in the middle
// rebuilds the trees, which is one step per bucket and happens once every
// few hundred blocks inserted there.
class BlockHeights
{
public:
    BlockHeights();

    // Starts again with no blocks; append() then adds them in order.
    void clear();
    void append(qreal height);
    void assign(const QList<qreal> &values);

    int size() const { return count; }
    qreal at(int index) const { return qreal(entry(index) & heightMask); }
    bool isLaidOut(int index) const { return (entry(index) & laidOutBit) != 0; }
    void set(int index, qreal height, bool laidOut);
    void setLaidOut(int index, bool laidOut);
    // The sum of the heights of blocks 0 .. index - 1.
    qreal before(int index) const;
    qreal total() const { return qreal(sum); }
    // The block whose span holds y; y before the first block gives 0 and y
    // past the last block gives the last one.
    int indexAt(qreal y) const;
    // Replaces `removed` blocks from `first` on by blocks of the given
    // heights, none of them laid out.
    void replace(int first, int removed, const QList<qreal> &replacement);

    // Lets the buckets of blocks first .. last that have come to one height
    // again, none laid out, give up their entries.
    void compactRange(int first, int last);

    // How wide the widest line of a laid-out block is; a block that is no
    // longer laid out, or goes, takes its width with it.
    void setWidth(int index, qreal width);
    // The widest line of all laid-out blocks, or 0: a logarithm of their
    // number to keep, also when the widest goes.
    qreal widest() const { return widths.empty() ? 0 : *widths.rbegin(); }

    int laidOutCount() const { return laidOutTotal; }
    // The numbers of the laid-out blocks, in order: a step per bucket and
    // one per laid-out block.
    QList<int> laidOutBlocks() const;

    // Buckets grow to twice this before they split, and merge below a
    // quarter of it.
    static constexpr int bucketSize = 1024;

private:
    static constexpr std::uint32_t laidOutBit = 0x80000000u;
    static constexpr std::uint32_t heightMask = 0x7fffffffu;

    // A bucket whose blocks all have one height and none is laid out keeps
    // only that height (`uniform`), and no entries.
    struct Bucket
    {
        std::vector<std::uint32_t> entries;
        int count = 0;
        std::uint32_t uniform = 0;
        qint64 sum = 0;
        int laidOut = 0;
        // The widths of the blocks' widest lines, 0 for those not laid out:
        // none, or one for each entry, only in a bucket with laid-out blocks.
        std::vector<qreal> widths;
    };

    static std::uint32_t pack(qreal height, bool laidOut);
    // The bucket that holds block `index`, and the index within it.
    int bucketOf(int index, int *offset) const;
    std::uint32_t entry(int index) const;
    void store(int bucket, int offset, std::uint32_t value);
    void adjust(int bucket, qint64 sumDelta, int countDelta);
    void rebuildTrees() const;
    void appendToTrees() const;
    // Keeps the trees' nodes for the first `valid` buckets only.
    void truncateTrees(int valid);
    // Splits an overlong bucket and merges a short one with a neighbour.
    void rebalance(int bucket);
    // Gives a bucket of one height its entries, and takes them back.
    void materialize(int bucket);
    void compact(int bucket);
    // Forgets the widths of blocks from .. to - 1 of a bucket, and sets
    // them to 0.
    void dropWidths(Bucket &bucket, int from, int to);

    std::vector<Bucket> buckets;
    int count = 0;
    qint64 sum = 0;
    int laidOutTotal = 0;
    // The widths of every laid-out block wider than nothing.
    std::multiset<qreal> widths;

    // Fenwick trees (1-based) over the buckets' sums and sizes, true for
    // the first `treesValid` buckets and extended to the rest when asked.
    mutable std::vector<qint64> sumTree;
    mutable std::vector<int> countTree;
    mutable int treesValid = 0;
};

#endif
