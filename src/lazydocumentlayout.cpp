#include "lazydocumentlayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <cmath>

namespace {

// Wider than any window: the width of a line that does not wrap.
constexpr qreal unlimitedWidth = 8e6;
// Taller than any screen: how much is laid out around a block asked about.
constexpr qreal neighbourhood = 2400;

bool hasLongRun(const QString &text)
{
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > LazyDocumentLayout::longestWordWrappedRun)
            return true;
    }
    return false;
}

} // namespace

// --- Heights ---------------------------------------------------------------

void LazyDocumentLayout::Heights::assign(QList<qreal> heightValues)
{
    values = std::move(heightValues);
    rebuild();
}

void LazyDocumentLayout::Heights::rebuild()
{
    const int n = int(values.size());
    tree.fill(0, n + 1);
    for (int i = 1; i <= n; ++i) {
        tree[i] += values[i - 1];
        const int parent = i + (i & -i);
        if (parent <= n)
            tree[parent] += tree[i];
    }
}

void LazyDocumentLayout::Heights::set(int index, qreal value)
{
    const qreal delta = value - values[index];
    values[index] = value;
    for (int i = index + 1; i < int(tree.size()); i += i & -i)
        tree[i] += delta;
}

qreal LazyDocumentLayout::Heights::before(int index) const
{
    qreal sum = 0;
    for (int i = index; i > 0; i -= i & -i)
        sum += tree[i];
    return sum;
}

int LazyDocumentLayout::Heights::indexAt(qreal y) const
{
    const int n = int(values.size());
    if (n == 0)
        return 0;
    // The largest index whose prefix sum stays at or below y.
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
    return qMin(index, n - 1);
}

void LazyDocumentLayout::Heights::replace(int first, int count, const QList<qreal> &replacement)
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

// --- The layout ------------------------------------------------------------

LazyDocumentLayout::LazyDocumentLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
{
    refreshMetrics();
    QList<qreal> all;
    reestimate(document->firstBlock(), document->blockCount(), &all);
    heights.assign(all);
}

qreal LazyDocumentLayout::margin() const
{
    return document()->documentMargin();
}

qreal LazyDocumentLayout::availableWidth() const
{
    const qreal width = document()->pageSize().width();
    if (width <= 0 || document()->defaultTextOption().wrapMode() == QTextOption::NoWrap)
        return unlimitedWidth;
    return qMax<qreal>(1, width - 2 * margin());
}

void LazyDocumentLayout::refreshMetrics()
{
    const QFontMetricsF metrics(document()->defaultFont());
    lineHeight = qMax<qreal>(1, metrics.height());
    averageCharWidth = qMax<qreal>(1, metrics.averageCharWidth());
}

qreal LazyDocumentLayout::estimatedHeight(const QTextBlock &block, qreal width) const
{
    if (!block.isVisible())
        return 0;
    const qreal lines = std::ceil(block.length() * averageCharWidth / width);
    return qMax<qreal>(1, lines) * lineHeight;
}

void LazyDocumentLayout::reestimate(const QTextBlock &first, int count, QList<qreal> *out) const
{
    out->reserve(count);
    const qreal width = availableWidth();
    QTextBlock block = first;
    for (int i = 0; i < count && block.isValid(); ++i, block = block.next())
        out->append(isLaidOut(block) ? laidOutHeight(block) : estimatedHeight(block, width));
}

qreal LazyDocumentLayout::laidOutHeight(const QTextBlock &block) const
{
    if (!block.isVisible())
        return 0;
    const QTextLayout *layout = block.layout();
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    return last.y() + last.height();
}

bool LazyDocumentLayout::isLaidOut(const QTextBlock &block) const
{
    return block.userState() == generation && block.layout()->lineCount() > 0;
}

int LazyDocumentLayout::laidOutBlockCount() const
{
    int count = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        count += isLaidOut(block) ? 1 : 0;
    return count;
}

bool LazyDocumentLayout::ensureLaidOut(const QTextBlock &constBlock) const
{
    if (!constBlock.isValid() || isLaidOut(constBlock))
        return false;
    QTextBlock block = constBlock;
    QTextLayout *layout = block.layout();
    QTextOption option = document()->defaultTextOption();
    if (option.wrapMode() != QTextOption::NoWrap && block.length() > longestWordWrappedRun &&
        hasLongRun(block.text())) {
        option.setWrapMode(QTextOption::WrapAnywhere);
    }
    layout->setTextOption(option);

    const qreal width = availableWidth();
    qreal height = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();
    layout->setPosition(QPointF(0, 0));
    block.setUserState(generation);

    if (!block.isVisible())
        height = 0;
    const int number = block.blockNumber();
    if (number >= heights.size() || heights.at(number) == height)
        return false;
    heights.set(number, height);
    sizeChanged = true;
    return true;
}

qreal LazyDocumentLayout::heightOf(const QTextBlock &block) const
{
    // While the document is changing, it may hold blocks not counted yet.
    const int number = block.blockNumber();
    return number < heights.size() ? heights.at(number) : neighbourhood;
}

void LazyDocumentLayout::layOutScreenful(QTextBlock block, Direction direction, qreal covered) const
{
    while (block.isValid() && covered < neighbourhood) {
        ensureLaidOut(block);
        covered += heightOf(block);
        block = direction == Backwards ? block.previous() : block.next();
    }
}

void LazyDocumentLayout::reportSizeChange() const
{
    if (!sizeChanged)
        return;
    sizeChanged = false;
    auto *self = const_cast<LazyDocumentLayout *>(this);
    emit self->documentSizeChanged(documentSize());
}

QSizeF LazyDocumentLayout::documentSize() const
{
    const qreal width = document()->pageSize().width();
    return QSizeF(width > 0 ? width : availableWidth() + 2 * margin(),
                  heights.total() + 2 * margin());
}

QRectF LazyDocumentLayout::frameBoundingRect(QTextFrame *frame) const
{
    if (frame != document()->rootFrame())
        return QRectF();
    return QRectF(QPointF(0, 0), documentSize());
}

QRectF LazyDocumentLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid())
        return QRectF();
    // A block is asked about to be shown (the cursor's, after a jump): what
    // will be shown around it is laid out first, so that correcting those
    // estimates does not move the block once it is on screen.
    ensureLaidOut(block);
    layOutScreenful(block.previous(), Backwards, heightOf(block));
    layOutScreenful(block.next(), Forwards, 0);
    reportSizeChange();
    const int number = block.blockNumber();
    if (number >= heights.size())
        return QRectF();
    return QRectF(margin(), margin() + heights.before(number), availableWidth(),
                  heights.at(number));
}

int LazyDocumentLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    QTextDocument *doc = document();
    const qreal top = margin();
    int number = heights.indexAt(qMax<qreal>(0, point.y() - top));
    QTextBlock block = doc->findBlockByNumber(number);
    // Laying a block out corrects its height, so the point may lie in a
    // later block than the estimate said.
    for (;;) {
        ensureLaidOut(block);
        const qreal bottom = top + heights.before(number) + heights.at(number);
        if (point.y() < bottom || !block.next().isValid())
            break;
        block = block.next();
        ++number;
    }
    reportSizeChange();
    const QTextLayout *layout = block.layout();
    const qreal y = point.y() - top - heights.before(number);
    const qreal x = point.x() - margin();
    if (layout->lineCount() == 0)
        return accuracy == Qt::ExactHit ? -1 : block.position();

    QTextLine line = layout->lineAt(layout->lineCount() - 1);
    for (int i = 0; i < layout->lineCount(); ++i) {
        if (y < layout->lineAt(i).rect().bottom()) {
            line = layout->lineAt(i);
            break;
        }
    }
    if (accuracy == Qt::ExactHit) {
        const QRectF rect = line.naturalTextRect();
        if (!rect.contains(QPointF(x, y)))
            return -1;
    }
    return block.position() + line.xToCursor(x);
}

void LazyDocumentLayout::draw(QPainter *painter, const PaintContext &context)
{
    QTextDocument *doc = document();
    const qreal top = margin();
    const QRectF clip =
        context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), documentSize());
    const int cursorWidth = property("cursorWidth").isValid() ? property("cursorWidth").toInt() : 1;

    int number = heights.indexAt(qMax<qreal>(0, clip.top() - top));
    QTextBlock block = doc->findBlockByNumber(number);
    painter->save();
    painter->setPen(context.palette.color(QPalette::Text));
    while (block.isValid()) {
        ensureLaidOut(block);
        const qreal y = top + heights.before(number);
        if (y > clip.bottom())
            break;
        const int position = block.position();
        const int length = block.length();
        QTextLayout *layout = block.layout();

        QList<QTextLayout::FormatRange> ranges;
        for (const Selection &selection : context.selections) {
            const int start = qMax(selection.cursor.selectionStart() - position, 0);
            const int end = qMin(selection.cursor.selectionEnd() - position, length);
            if (start >= end)
                continue;
            QTextLayout::FormatRange range;
            range.start = start;
            range.length = end - start;
            range.format = selection.format;
            ranges << range;
        }
        const QPointF origin(margin(), y);
        layout->draw(painter, origin, ranges, clip);

        if (context.cursorPosition >= position && context.cursorPosition < position + length) {
            layout->drawCursor(painter, origin, context.cursorPosition - position, cursorWidth);
        } else if (context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty()) {
            // Inside the text an input method is composing.
            layout->drawCursor(painter, origin,
                               layout->preeditAreaPosition() - (context.cursorPosition + 2),
                               cursorWidth);
        }
        block = block.next();
        ++number;
    }
    painter->restore();
    reportSizeChange();
}

bool LazyDocumentLayout::settingsChanged()
{
    const QTextDocument *doc = document();
    const Settings now{doc->pageSize().width(), doc->documentMargin(), doc->defaultFont(),
                       doc->defaultTextOption().wrapMode(), doc->defaultTextOption().flags()};
    const bool changed = !(now.width == settings.width && now.margin == settings.margin &&
                           now.font == settings.font && now.wrapMode == settings.wrapMode &&
                           now.flags == settings.flags);
    settings = now;
    return changed;
}

void LazyDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument *doc = document();
    Q_UNUSED(charsRemoved);
    // The document asks for a whole new layout whenever its width, font or
    // text option is set, also to what it was (the editor sets its width on
    // every resize); only a real change of those makes every layout stale.
    // A block whose text changes loses its lines, so those that kept them
    // are still right.
    const bool stale = settingsChanged();
    const int blockCount = doc->blockCount();
    const qreal oldTotal = heights.total();

    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(qMin(from + charsAdded, doc->characterCount() - 1));
    const int firstNumber = first.isValid() ? first.blockNumber() : 0;
    const int newSpan = last.isValid() ? last.blockNumber() - firstNumber + 1 : blockCount;
    const int oldSpan = newSpan - (blockCount - heights.size());
    const bool everything = firstNumber == 0 && newSpan == blockCount;

    if (everything || oldSpan < 0 || !first.isValid()) {
        // A new text, width, font or option: with one of the last three,
        // every layout is stale at once, without touching the blocks.
        if (stale) {
            ++generation;
            refreshMetrics();
        }
        QList<qreal> all;
        reestimate(doc->firstBlock(), blockCount, &all);
        heights.assign(all);
        // The end is laid out at once, so that the scroll bar's end is the
        // document's end when it is dragged there.
        layOutScreenful(doc->lastBlock(), Backwards, 0);
    } else {
        QList<qreal> replacement;
        const qreal width = availableWidth();
        QTextBlock block = first;
        for (int i = 0; i < newSpan && block.isValid(); ++i, block = block.next()) {
            block.clearLayout();
            block.setUserState(-1);
            replacement << estimatedHeight(block, width);
        }
        heights.replace(firstNumber, oldSpan, replacement);
        // A small change is laid out at once, so that what follows it does
        // not move by the difference between an estimate and the truth.
        block = first;
        for (int i = 0; i < newSpan && i < 64 && block.isValid(); ++i, block = block.next())
            ensureLaidOut(block);
    }

    const qreal top = margin() + (first.isValid() ? heights.before(firstNumber) : 0);
    if (heights.total() != oldTotal || newSpan != oldSpan || everything) {
        sizeChanged = false;
        emit documentSizeChanged(documentSize());
        emit update(QRectF(0, everything ? 0 : top, 1e9, 1e9));
    } else {
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            emit updateBlock(block);
            if (block == last)
                break;
        }
    }
}
