#include "blockheights.h"

#include <algorithm>

void BlockHeights::assign(QList<qreal> heightValues)
{
    values = std::move(heightValues);
    rebuild();
}

void BlockHeights::rebuild()
{
    const int n = size();
    tree.fill(0, n + 1);
    for (int i = 1; i <= n; ++i) {
        tree[i] += values[i - 1];
        const int parent = i + (i & -i);
        if (parent <= n)
            tree[parent] += tree[i];
    }
}

void BlockHeights::set(int index, qreal value)
{
    const qreal delta = value - values[index];
    values[index] = value;
    for (int i = index + 1; i < int(tree.size()); i += i & -i)
        tree[i] += delta;
}

qreal BlockHeights::before(int index) const
{
    qreal sum = 0;
    for (int i = index; i > 0; i -= i & -i)
        sum += tree[i];
    return sum;
}

int BlockHeights::indexAt(qreal y) const
{
    const int n = size();
    if (n == 0)
        return 0;
    // The number of leading blocks whose heights together stay at or below y.
    int index = 0;
    int step = 1;
    while (step * 2 <= n)
        step *= 2;
    for (; step > 0; step /= 2) {
        if (index + step <= n && tree[index + step] <= y) {
            index += step;
            y -= tree[index];
        }
    }
    return std::min(index, n - 1);
}

void BlockHeights::replace(int first, int count, const QList<qreal> &replacement)
{
    if (count == replacement.size()) {
        for (int i = 0; i < count; ++i)
            set(first + i, replacement[i]);
        return;
    }
    values.remove(first, count);
    values.insert(first, replacement.size(), 0);
    std::copy(replacement.begin(), replacement.end(), values.begin() + first);
    rebuild();
}
