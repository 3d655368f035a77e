#ifndef BLOCKHEIGHTS_H
#define BLOCKHEIGHTS_H

#include <QList>

// The heights of a document's blocks by block number, with their prefix sums
// in a Fenwick tree: the top of any block, the block at any height and a
// changed height each cost a logarithm of the number of blocks.
class BlockHeights
{
public:
    void assign(QList<qreal> values);
    void set(int index, qreal value);
    qreal at(int index) const { return values[index]; }
    // The sum of the heights of blocks 0 .. index - 1.
    qreal before(int index) const;
    qreal total() const { return before(size()); }
    // The block whose span holds y; y before the first block gives 0 and y
    // past the last block gives the last one.
    int indexAt(qreal y) const;
    int size() const { return int(values.size()); }
    // Replaces `count` heights from `first` on by `replacement`.
    void replace(int first, int count, const QList<qreal> &replacement);

private:
    void rebuild();

    QList<qreal> values;
    QList<qreal> tree; // 1-based
};

#endif
