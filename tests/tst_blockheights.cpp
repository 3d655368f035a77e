// The block heights' tree against plain sums: the top of every block, the
// block at every height, after assigning, setting and replacing heights.

#include "blockheights.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The block whose span holds y, by walking the plain list.
int plainIndexAt(const QList<qreal> &values, qreal y)
{
    if (values.isEmpty())
        return 0;
    qreal sum = 0;
    for (int i = 0; i < values.size(); ++i) {
        sum += values[i];
        if (y < sum)
            return i;
    }
    return int(values.size()) - 1;
}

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
    // Around every boundary between blocks, and outside them all.
    QList<qreal> probes = {-3, sum + 5};
    qreal boundary = 0;
    for (const qreal value : values) {
        probes << boundary - 0.5 << boundary << boundary + 0.5;
        boundary += value;
    }
    for (const qreal y : probes) {
        if (heights.indexAt(y) != plainIndexAt(values, y)) {
            return QStringLiteral("indexAt(%1) is %2, expected %3")
                .arg(y)
                .arg(heights.indexAt(y))
                .arg(plainIndexAt(values, y));
        }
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
    void randomChangesMatchPlainSums();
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
    heights.set(int(values.size()) / 2, values[values.size() / 2]);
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

void TestBlockHeights::randomChangesMatchPlainSums()
{
    QRandomGenerator random(7);
    QList<qreal> values;
    for (int i = 0; i < 300; ++i)
        values << 14 * (1 + random.bounded(4));
    BlockHeights heights;
    heights.assign(values);
    for (int round = 0; round < 200; ++round) {
        const int first = random.bounded(int(values.size()));
        if (round % 3 == 0) {
            values[first] = 14 * random.bounded(5);
            heights.set(first, values[first]);
        } else {
            const int count = random.bounded(qMin<int>(5, int(values.size()) - first) + 1);
            QList<qreal> replacement;
            for (int i = random.bounded(6); i > 0; --i)
                replacement << 14 * (1 + random.bounded(3));
            heights.replace(first, count, replacement);
            values.remove(first, count);
            for (int i = 0; i < replacement.size(); ++i)
                values.insert(first + i, replacement[i]);
        }
        const QString difference = mismatch(heights, values);
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("round %1: ").arg(round) + difference));
    }
}

QTEST_MAIN(TestBlockHeights)
#include "tst_blockheights.moc"
