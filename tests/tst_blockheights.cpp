// The block index against plain lists: the top of every block, the block at
// every height, which blocks are laid out and the widest of their lines,
// after assigning, setting and replacing heights, also across many buckets.

#include "blockheights.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {

struct Plain
{
    QList<qreal> values;
    QList<bool> laidOut;
    QList<qreal> widths; // of the laid-out blocks' widest lines, or 0

    void replace(int first, int count, const QList<qreal> &replacement)
    {
        values.remove(first, count);
        laidOut.remove(first, count);
        widths.remove(first, count);
        for (int i = 0; i < replacement.size(); ++i) {
            values.insert(first + i, replacement[i]);
            laidOut.insert(first + i, false);
            widths.insert(first + i, 0);
        }
    }
};

QString mismatch(const BlockHeights &heights, const QList<qreal> &values)
{
    if (heights.size() != values.size())
        return QStringLiteral("size %1, expected %2").arg(heights.size()).arg(values.size());
    qreal sum = 0;
    for (int i = 0; i <= values.size(); ++i) {
        if (heights.before(i) != sum)
            return QStringLiteral("before(%1) is %2, expected %3")
                .arg(i)
                .arg(heights.before(i))
                .arg(sum);
        if (i < values.size()) {
            if (heights.at(i) != values[i])
                return QStringLiteral("at(%1) differs").arg(i);
            sum += values[i];
        }
    }
    if (heights.total() != sum)
        return QStringLiteral("total is %1, expected %2").arg(heights.total()).arg(sum);
    // Around every boundary between blocks, and outside them all, in order:
    // one walk along the plain list answers them all.
    QList<qreal> probes = {-3, sum + 5};
    qreal boundary = 0;
    for (const qreal value : values) {
        probes << boundary - 0.5 << boundary << boundary + 0.5;
        boundary += value;
    }
    std::sort(probes.begin(), probes.end());
    int block = 0;
    qreal end = values.isEmpty() ? 0 : values[0];
    for (const qreal y : probes) {
        while (block + 1 < values.size() && y >= end)
            end += values[++block];
        if (heights.indexAt(y) != block) {
            return QStringLiteral("indexAt(%1) is %2, expected %3")
                .arg(y)
                .arg(heights.indexAt(y))
                .arg(block);
        }
    }
    return QString();
}

QString mismatch(const BlockHeights &heights, const Plain &plain)
{
    const QString sums = mismatch(heights, plain.values);
    if (!sums.isEmpty())
        return sums;
    QList<int> expected;
    for (int i = 0; i < plain.laidOut.size(); ++i) {
        if (plain.laidOut[i])
            expected << i;
        if (heights.isLaidOut(i) != plain.laidOut[i])
            return QStringLiteral("isLaidOut(%1) differs").arg(i);
    }
    if (heights.laidOutCount() != expected.size())
        return QStringLiteral("%1 laid out, expected %2")
            .arg(heights.laidOutCount())
            .arg(expected.size());
    if (heights.laidOutBlocks() != expected)
        return QStringLiteral("another list of laid-out blocks");
    if (!plain.widths.isEmpty()) {
        const qreal widest = *std::max_element(plain.widths.begin(), plain.widths.end());
        if (heights.widest() != widest)
            return QStringLiteral("widest %1, expected %2").arg(heights.widest()).arg(widest);
    }
    return QString();
}

} // namespace

class TestBlockHeights : public QObject
{
    Q_OBJECT

private slots:
    void matchesPlainSums_data();
    void matchesPlainSums();
    void randomChangesMatchPlainSums_data();
    void randomChangesMatchPlainSums();
    void everythingRemovedAndBuiltAgain();
    void largeCutInsideABucket_data();
    void largeCutInsideABucket();
};

void TestBlockHeights::matchesPlainSums_data()
{
    QTest::addColumn<QList<qreal>>("values");
    QTest::newRow("empty") << QList<qreal>();
    QTest::newRow("one block") << QList<qreal>{17};
    QTest::newRow("a power of two") << QList<qreal>{14, 28, 14, 14, 42, 14, 14, 14};
    QTest::newRow("one past a power of two") << QList<qreal>{14, 28, 14, 14, 42, 14, 14, 14, 70};
    QTest::newRow("hidden blocks") << QList<qreal>{14, 0, 0, 28, 0, 14};
}

void TestBlockHeights::matchesPlainSums()
{
    QFETCH(QList<qreal>, values);
    BlockHeights heights;
    heights.assign(values);
    QCOMPARE(mismatch(heights, values), QString());
    if (values.isEmpty())
        return;
    // A height that changes, and a run replaced by fewer, more and as many.
    values[values.size() / 2] += 30;
    heights.set(int(values.size()) / 2, values[values.size() / 2], false);
    QCOMPARE(mismatch(heights, values), QString());
    const QList<QList<qreal>> replacements = {{5}, {1, 2, 3, 4}, {9, 9}};
    for (const QList<qreal> &replacement : replacements) {
        const int first = int(values.size()) > 1 ? 1 : 0;
        const int count = qMin<int>(2, int(values.size()) - first);
        heights.replace(first, count, replacement);
        values.remove(first, count);
        for (int i = 0; i < replacement.size(); ++i)
            values.insert(first + i, replacement[i]);
        QCOMPARE(mismatch(heights, values), QString());
    }
}

void TestBlockHeights::randomChangesMatchPlainSums_data()
{
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("largest"); // the most blocks one change removes or inserts
    QTest::addColumn<int>("every");   // compared in full after every this many changes
    QTest::addColumn<int>("kinds");   // how many heights the blocks have
    QTest::newRow("within one bucket") << 300 << 5 << 1 << 4;
    QTest::newRow("across buckets, small edits") << 6 * BlockHeights::bucketSize << 40 << 20 << 4;
    QTest::newRow("across buckets, pastes and cuts of thousands")
        << 6 * BlockHeights::bucketSize << 3 * BlockHeights::bucketSize << 20 << 4;
    // Mostly one height, as the lines of a text: buckets of one height keep
    // no entries until a block in them differs.
    QTest::newRow("one height, small edits") << 6 * BlockHeights::bucketSize << 40 << 20 << 1;
    QTest::newRow("one height, pastes and cuts of thousands")
        << 6 * BlockHeights::bucketSize << 3 * BlockHeights::bucketSize << 20 << 1;
}

void TestBlockHeights::randomChangesMatchPlainSums()
{
    QFETCH(int, blocks);
    QFETCH(int, largest);
    QFETCH(int, every);
    QFETCH(int, kinds);
    QRandomGenerator random(7);
    Plain plain;
    for (int i = 0; i < blocks; ++i) {
        plain.values << 14 * (1 + random.bounded(kinds));
        plain.laidOut << false;
        plain.widths << 0;
    }
    BlockHeights heights;
    heights.assign(plain.values);
    for (int round = 0; round < 300; ++round) {
        const int size = int(plain.values.size());
        const int first = random.bounded(size + 1);
        const int what = random.bounded(5);
        if (what == 0 && first < size) {
            // A block laid out, or its layout dropped, with its true height.
            plain.values[first] = 14 * (kinds == 1 ? 1 + random.bounded(2) : random.bounded(5));
            plain.laidOut[first] = random.bounded(3) > 0;
            heights.set(first, plain.values[first], plain.laidOut[first]);
            if (!plain.laidOut[first])
                plain.widths[first] = 0;
        } else if (what == 1 && first < size) {
            plain.laidOut[first] = !plain.laidOut[first];
            heights.setLaidOut(first, plain.laidOut[first]);
            if (!plain.laidOut[first])
                plain.widths[first] = 0;
        } else if (what == 2 && first < size) {
            // The widest line of a block, which counts only once it is laid
            // out; a few blocks of equal width, so that losing one of them
            // keeps the width.
            const qreal width = 10 + random.bounded(6) * 100.5;
            heights.setWidth(first, width);
            if (plain.laidOut[first])
                plain.widths[first] = width;
        } else {
            // Blocks removed and inserted, at the start, inside and at the end.
            const int count = random.bounded(qMin(largest, size - first) + 1);
            QList<qreal> replacement;
            for (int i = random.bounded(largest + 1); i > 0; --i)
                replacement << 14 * (1 + random.bounded(qMin(kinds, 3)));
            heights.replace(first, count, replacement);
            plain.replace(first, count, replacement);
        }
        if (plain.values.isEmpty()) {
            plain.values << 14;
            plain.laidOut << false;
            plain.widths << 0;
            heights.replace(0, 0, {14});
        }
        if (round % every != every - 1)
            continue;
        const QString difference = mismatch(heights, plain);
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("round %1: ").arg(round) + difference));
    }
}

void TestBlockHeights::everythingRemovedAndBuiltAgain()
{
    BlockHeights heights;
    Plain plain;
    for (int i = 0; i < 5 * BlockHeights::bucketSize + 17; ++i) {
        heights.append(14 + i % 3);
        plain.values << 14 + i % 3;
        plain.laidOut << false;
        plain.widths << 0;
    }
    for (int i = 0; i < plain.values.size(); i += 97) {
        heights.setLaidOut(i, true);
        heights.setWidth(i, 100 + i);
        plain.laidOut[i] = true;
        plain.widths[i] = 100 + i;
    }
    QCOMPARE(mismatch(heights, plain), QString());
    // Select all and delete, then its undo.
    heights.replace(0, int(plain.values.size()), {14});
    Plain one{{14}, {false}, {0}};
    QCOMPARE(mismatch(heights, one), QString());
    heights.replace(0, 1, plain.values);
    plain.laidOut.fill(false);
    plain.widths.fill(0);
    QCOMPARE(mismatch(heights, plain), QString());
}

void TestBlockHeights::largeCutInsideABucket_data()
{
    QTest::addColumn<int>("bucket"); // the bucket the cut is in
    // Within the middle bucket, so that what is left joins the next one;
    // and within the last, so that it joins the one before.
    QTest::newRow("a middle bucket") << 1;
    QTest::newRow("the last bucket") << 3;
}

// A cut that leaves a bucket short, inside it and with nothing inserted:
// the bucket joins a neighbour, and the sums before it must take that in.
void TestBlockHeights::largeCutInsideABucket()
{
    QFETCH(int, bucket);
    Plain plain;
    for (int i = 0; i < 4 * BlockHeights::bucketSize; ++i) {
        plain.values << 14 + i % 3;
        plain.laidOut << false;
        plain.widths << 0;
    }
    BlockHeights heights;
    heights.assign(plain.values);
    QCOMPARE(mismatch(heights, plain), QString());
    const int first = bucket * BlockHeights::bucketSize + 50;
    const int removed = BlockHeights::bucketSize - 100;
    heights.replace(first, removed, {});
    plain.replace(first, removed, {});
    QCOMPARE(mismatch(heights, plain), QString());
}

QTEST_MAIN(TestBlockHeights)
#include "tst_blockheights.moc"
