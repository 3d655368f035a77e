#ifndef BLOCKHEIGHTS_H
#define BLOCKHEIGHTS_H

#include <QList>

#include <cstdint>
#include <vector>

// The heights of a document's blocks by block number, and which of them the
// layout has laid out. Heights are whole pixels, as the layout's lines stand
// at whole pixels. A block costs four bytes, and nothing where a run of blocks
// has one height and none is laid out (a text's many lines of one line each).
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

    std::vector<Bucket> buckets;
    int count = 0;
    qint64 sum = 0;
    int laidOutTotal = 0;

    // Fenwick trees (1-based) over the buckets' sums and sizes, true for
    // the first `treesValid` buckets and extended to the rest when asked.
    mutable std::vector<qint64> sumTree;
    mutable std::vector<int> countTree;
    mutable int treesValid = 0;
};

#endif
