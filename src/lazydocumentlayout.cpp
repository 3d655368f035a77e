#include "lazydocumentlayout.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <cmath>

namespace {

// The width given to a line that does not wrap, wider than any text: the
// text engine clamps it to its own largest width (about 8 million pixels),
// and the line is then made as wide as its text.
constexpr qreal unlimitedWidth = 1e9;
// How much is laid out around a block asked about before the view's height
// is known: as tall as a 4K screen in portrait.
constexpr qreal tallScreen = 3840;
// A scroll down by at most this many views lays out what it passes over, so
// that the view lands as far below the text that was on screen as with the
// toolkit's layout; a longer one is a jump, and what it passes over stays
// estimated. (A scroll up keeps its distance from the text that was on
// screen however far it goes: the corrections it meets move both.)
constexpr qreal stepViews = 4;

// The lines of a block stand at whole pixels, as the toolkit's layout puts
// them: each advances by its height with leading, rounded up.
qreal advanceOf(const QTextLine &line)
{
    return std::ceil(line.ascent() + line.descent() + line.leading());
}

struct Stretch
{
    int start;
    int end;
};

// The stretches between two line-break opportunities (as the text engine
// finds them) that are longer than the limit.
QList<Stretch> longStretches(const QString &text)
{
    QList<Stretch> stretches;
    if (text.size() <= LazyDocumentLayout::longestWordWrappedRun)
        return stretches;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    int previous = 0;
    for (int next = finder.toNextBoundary(); next >= 0; next = finder.toNextBoundary()) {
        if (next - previous > LazyDocumentLayout::longestWordWrappedRun)
            stretches.append({previous, next});
        previous = next;
    }
    return stretches;
}

bool sameOption(const QTextOption &a, const QTextOption &b)
{
    return a.alignment() == b.alignment() && a.wrapMode() == b.wrapMode() &&
           a.flags() == b.flags() && a.tabStopDistance() == b.tabStopDistance() &&
           a.tabs() == b.tabs() && a.textDirection() == b.textDirection() &&
           a.useDesignMetrics() == b.useDesignMetrics();
}

} // namespace

bool LazyDocumentLayout::Settings::operator==(const Settings &other) const
{
    return width == other.width && margin == other.margin && font == other.font &&
           sameOption(option, other.option);
}

LazyDocumentLayout::LazyDocumentLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
{
    settings = {document->pageSize().width(), document->documentMargin(), document->defaultFont(),
                document->defaultTextOption()};
    refreshMetrics();
    estimateAll();
    connect(document, &QTextDocument::contentsChange, this, [this] { textChanged = true; });
    refreshTimer.setSingleShot(true);
    connect(&refreshTimer, &QTimer::timeout, this, &LazyDocumentLayout::refreshEstimates);
}

qreal LazyDocumentLayout::margin() const
{
    return document()->documentMargin();
}

qreal LazyDocumentLayout::lineWidth() const
{
    const qreal page = document()->pageSize().width();
    if (page <= 0 || document()->defaultTextOption().wrapMode() == QTextOption::NoWrap)
        return unlimitedWidth;
    return qMax<qreal>(0, page - 2 * margin());
}

qreal LazyDocumentLayout::blockTop(int number) const
{
    return margin() + heights.before(number);
}

qreal LazyDocumentLayout::neighbourhood() const
{
    return viewHeight > 0 ? viewHeight : tallScreen;
}

bool LazyDocumentLayout::isLaidOut(int blockNumber) const
{
    return blockNumber >= 0 && blockNumber < heights.size() && heights.isLaidOut(blockNumber);
}

void LazyDocumentLayout::refreshMetrics()
{
    const QFontMetricsF metrics(document()->defaultFont());
    lineAdvance =
        qMax<qreal>(1, std::ceil(metrics.ascent() + metrics.descent() + metrics.leading()));
    averageCharWidth = qMax<qreal>(1, metrics.averageCharWidth());
}

qreal LazyDocumentLayout::estimatedHeight(const QTextBlock &block) const
{
    if (!block.isVisible())
        return 0;
    const qreal lines = std::ceil(block.length() * averageCharWidth / qMax<qreal>(1, lineWidth()));
    return qMax<qreal>(1, lines) * lineAdvance;
}

void LazyDocumentLayout::estimateAll()
{
    // Every block is new, or has new text: the lines a block kept are stale.
    heights.clear();
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        block.clearLayout();
        heights.append(estimatedHeight(block));
    }
}

void LazyDocumentLayout::clearLaidOut()
{
    const QList<int> laidOut = heights.laidOutBlocks();
    for (const int number : laidOut) {
        QTextBlock block = document()->findBlockByNumber(number);
        block.clearLayout();
        heights.set(number, estimatedHeight(block), false);
    }
}

void LazyDocumentLayout::layOutLines(const QTextBlock &block) const
{
    const QTextDocument *doc = document();
    const QTextBlockFormat format = block.blockFormat();
    const Qt::LayoutDirection direction = block.textDirection();

    // The option the toolkit's layout gives a block: the document's, with
    // the block's direction (from its text, unless set), its tab stops and
    // its alignment made visual for that direction.
    QTextOption option = doc->defaultTextOption();
    option.setTextDirection(direction);
    option.setTabs(format.tabPositions());
    Qt::Alignment alignment = doc->defaultTextOption().alignment();
    if (format.hasProperty(QTextFormat::BlockAlignment))
        alignment = format.alignment();
    option.setAlignment(QStyle::visualAlignment(direction, alignment));
    if (format.nonBreakableLines() || doc->pageSize().width() < 0)
        option.setWrapMode(QTextOption::ManualWrap);

    // The text engine breaks a word longer than the line anywhere itself. A
    // line that starts in a long stretch is tried breaking anywhere first:
    // looking for the word's end from every line in it would be quadratic,
    // and if that line still ends inside the stretch, the engine would have
    // broken it there too.
    const bool wordOrAnywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
    QTextOption anywhere = option;
    anywhere.setWrapMode(QTextOption::WrapAnywhere);
    const QList<Stretch> stretches =
        wordOrAnywhere ? longStretches(block.text()) : QList<Stretch>();

    QTextLayout *layout = block.layout();
    layout->setTextOption(option);
    const qreal width = lineWidth();
    qreal y = 0;
    int stretch = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        const int start = line.textStart();
        while (stretch < stretches.size() &&
               stretches[stretch].end - start <= longestWordWrappedRun) {
            ++stretch;
        }
        bool done = false;
        if (stretch < stretches.size() && stretches[stretch].start <= start) {
            layout->setTextOption(anywhere);
            line.setLineWidth(width);
            layout->setTextOption(option);
            done = line.textStart() + line.textLength() < stretches[stretch].end;
        }
        if (!done) {
            line.setLineWidth(width);
            // A line that does not wrap is as wide as its text.
            if (option.wrapMode() == QTextOption::NoWrap || width >= unlimitedWidth)
                line.setLineWidth(line.naturalTextWidth());
        }
        // The engine may still give a line more than the width: glyphs that
        // reach a fraction of a pixel past it, or a word it may not break.
        // The line is laid out once more breaking anywhere, but as wide as it
        // came out, as the toolkit's layout does: a word is not broken for a
        // fraction of a pixel, and the line reaches past the margin instead.
        // (The toolkit's layout then wraps the rest of the paragraph at word
        // boundaries only, so that a later word longer than the line runs past
        // the margin unbroken; here it is broken, as in every other paragraph.)
        if (line.naturalTextWidth() > width) {
            if (wordOrAnywhere)
                layout->setTextOption(anywhere);
            line.setLineWidth(qMax(line.naturalTextWidth(), width));
            if (wordOrAnywhere)
                layout->setTextOption(option);
        }
        line.setPosition(QPointF(0, y));
        y += advanceOf(line);
    }
    layout->endLayout();
}

void LazyDocumentLayout::ensureLaidOut(const QTextBlock &block) const
{
    if (!block.isValid())
        return;
    const int number = block.blockNumber();
    // While the document is changing, it may hold blocks not counted yet;
    // those are laid out anew when the change is reported.
    const bool counted = number < heights.size();
    if (!counted || !heights.isLaidOut(number) || block.layout()->lineCount() == 0) {
        layOutLines(block);
        const QTextLayout *layout = block.layout();
        qreal height = 0;
        qreal width = 0;
        if (block.isVisible()) {
            const QTextLine last = layout->lineAt(layout->lineCount() - 1);
            height = last.y() + advanceOf(last);
            for (int i = 0; i < layout->lineCount(); ++i)
                width = qMax(width, layout->lineAt(i).naturalTextWidth());
        }
        if (counted) {
            const qreal before = heights.at(number);
            const qreal wide = documentSize().width();
            if (before != height) {
                const qreal y = blockTop(number);
                heights.set(number, height, true);
                recordChange(y, before, height);
            } else {
                heights.setLaidOut(number, true);
            }
            // The document is as wide as its widest line where that reaches
            // past the page.
            heights.setWidth(number, width);
            if (documentSize().width() != wide)
                sizeChanged = true;
        }
    }
    if (counted)
        block.layout()->setPosition(QPointF(margin(), blockTop(number)));
}

void LazyDocumentLayout::recordChange(qreal y, qreal before, qreal after) const
{
    sizeChanged = true;
    if (keepingViewTop && y < top) {
        // What follows this block keeps its place on screen.
        if (y + before > top)
            movedFrom = movedFrom < 0 ? y : qMin(movedFrom, y);
        top += after - before;
    } else {
        movedFrom = movedFrom < 0 ? y : qMin(movedFrom, y);
    }
}

qreal LazyDocumentLayout::heightOf(const QTextBlock &block) const
{
    const int number = block.blockNumber();
    return number < heights.size() ? heights.at(number) : neighbourhood();
}

QTextBlock LazyDocumentLayout::layOutStretch(QTextBlock block, Direction direction, qreal covered,
                                             qreal extent) const
{
    while (block.isValid() && covered < extent) {
        ensureLaidOut(block);
        covered += heightOf(block);
        block = direction == Backwards ? block.previous() : block.next();
    }
    return block;
}

LazyDocumentLayout::Correction LazyDocumentLayout::takeCorrection()
{
    const Correction correction{top != shownTop || sizeChanged || movedFrom >= 0, top, sizeChanged,
                                movedFrom};
    sizeChanged = false;
    movedFrom = -1;
    return correction;
}

void LazyDocumentLayout::announceSize()
{
    emit documentSizeChanged(documentSize());
}

LazyDocumentLayout::View LazyDocumentLayout::layOutView(qreal requestedTop, qreal height)
{
    viewHeight = height;
    keepingViewTop = true;
    // The view keeps its distance from the text that was on screen however
    // the text above that is corrected: the requested top moves with it.
    const qreal offset = requestedTop - top;
    bool moved = false;
    for (;;) {
        const qreal anchor = top;
        const qreal viewTop = qMax<qreal>(0, top + offset);
        // Scrolled down by a step, the text passed over is laid out too: the
        // view then shows what lies that far below the text on screen.
        const bool step = offset > 0 && offset <= stepViews * height;
        const qreal from = step ? anchor : viewTop;
        int number = heights.indexAt(from - margin());
        // The block just above may reach into the view with its glyphs, and
        // is drawn where it is laid out: it is, so that what is drawn at the
        // view's top does not depend on what was laid out before.
        if (number > 0 && blockTop(number) + lineAdvance > from)
            --number;
        for (QTextBlock block = document()->findBlockByNumber(number); block.isValid();
             block = block.next(), ++number) {
            const qreal before = movedFrom;
            ensureLaidOut(block);
            if (movedFrom >= 0 && movedFrom != before && movedFrom < anchor + height)
                moved = true;
            if (blockTop(number) >= top + offset + height)
                break;
        }
        if (top == anchor)
            break;
    }
    keepingViewTop = false;
    const qreal anchor = top;
    top = qMax<qreal>(0, top + offset);
    return View{top, anchor - top, moved};
}

void LazyDocumentLayout::prepareForPageStep(const QTextBlock &cursorBlock, bool down, qreal height)
{
    if (!cursorBlock.isValid())
        return;
    viewHeight = height;
    keepingViewTop = true;
    const Direction direction = down ? Forwards : Backwards;
    // The cursor moves a line at a time until it has gone a view's height;
    // a little more is laid out, so that the block it stops in has laid-out
    // neighbours and asks for nothing more.
    ensureLaidOut(cursorBlock);
    layOutStretch(down ? cursorBlock.next() : cursorBlock.previous(), direction, 0,
                  height + 3 * lineAdvance);
    // The view moves by its height: the page it then shows. Where less than
    // a view is left beyond that page, the rest is laid out too, so that the
    // view stops at the document's end where the toolkit's layout stops.
    const int first = heights.indexAt(top - margin());
    const QTextBlock atTop = document()->findBlockByNumber(first);
    if (down) {
        const int last = heights.indexAt(top + 2 * height - margin());
        QTextBlock block = layOutStretch(atTop, Forwards, 0,
                                         blockTop(last) - blockTop(first) +
                                             heightOf(document()->findBlockByNumber(last)));
        if (block.isValid() && heights.total() + margin() - blockTop(block.blockNumber()) < height)
            layOutStretch(block, Forwards, 0, unlimitedWidth);
    } else {
        QTextBlock block = layOutStretch(atTop.previous(), Backwards, 0, height + 3 * lineAdvance);
        if (block.isValid() && blockTop(block.blockNumber()) + heightOf(block) < 2 * height)
            layOutStretch(block, Backwards, 0, unlimitedWidth);
    }
    keepingViewTop = false;
}

QSizeF LazyDocumentLayout::documentSize() const
{
    const qreal page = document()->pageSize().width();
    // As wide as the page, or as the widest line laid out where that reaches
    // past it: the scroll range is then that width, rounded as the editor
    // rounds it, as with the toolkit's layout.
    const qreal width = qMax<qreal>(page > 0 ? page : 0, heights.widest() + 2 * margin());
    return QSizeF(width, heights.total() + 2 * margin());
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
    const int number = block.blockNumber();
    const bool alone = !isLaidOut(number) && !isLaidOut(number - 1) && !isLaidOut(number + 1) &&
                       number < heights.size();
    const bool wasKeepingViewTop = keepingViewTop;
    keepingViewTop = true;
    ensureLaidOut(block);
    if (alone) {
        // A block asked about with nothing laid out beside it (the cursor's,
        // after a jump) is about to be shown: what a view around it shows is
        // laid out first, so that the view placed by its position holds.
        layOutStretch(block.previous(), Backwards, heightOf(block), neighbourhood());
        layOutStretch(block.next(), Forwards, 0, neighbourhood());
        ensureLaidOut(block); // corrections above it have moved it
    }
    keepingViewTop = wasKeepingViewTop;
    const QTextLayout *layout = block.layout();
    QRectF rect = layout->boundingRect();
    rect.moveTopLeft(layout->position());
    return rect;
}

int LazyDocumentLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    const bool wasKeepingViewTop = keepingViewTop;
    keepingViewTop = true;
    QTextDocument *doc = document();
    int number = heights.indexAt(point.y() - margin());
    QTextBlock block = doc->findBlockByNumber(number);
    // Laying a block out corrects its height, so the point may lie in a
    // later block than the estimate said.
    for (;;) {
        ensureLaidOut(block);
        if (point.y() < blockTop(number) + heights.at(number) || !block.next().isValid())
            break;
        block = block.next();
        ++number;
    }
    // A point on the line between two blocks belongs to the upper one, as
    // with the toolkit's layout, which hit-tests the blocks in order.
    if (number > 0 && point.y() == blockTop(number)) {
        const QTextBlock above = block.previous();
        ensureLaidOut(above);
        const QTextLayout *layout = above.layout();
        if (point.y() <= layout->position().y() + layout->boundingRect().bottom()) {
            block = above;
            --number;
        }
    }
    keepingViewTop = wasKeepingViewTop;
    const QTextLayout *layout = block.layout();
    const QRectF text = layout->boundingRect().translated(layout->position());
    int position = block.position();
    bool exact = false;
    if (point.y() < text.top()) {
        // Above the block: its start.
    } else if (point.y() > text.bottom()) {
        position += block.length();
    } else {
        const QPointF at = point - layout->position();
        int offset = 0;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF rect = line.naturalTextRect();
            if (rect.top() > at.y()) {
                offset = qMin(offset, line.textStart());
            } else if (rect.bottom() <= at.y()) {
                offset = qMax(offset, line.textStart() + line.textLength());
            } else {
                exact = rect.left() <= at.x() && rect.right() >= at.x();
                offset = line.xToCursor(at.x(), accuracy == Qt::ExactHit
                                                    ? QTextLine::CursorOnCharacter
                                                    : QTextLine::CursorBetweenCharacters);
                break;
            }
        }
        position += offset;
    }
    if (accuracy == Qt::ExactHit && !exact)
        return -1;
    int last = doc->rootFrame()->lastPosition();
    if (!layout->preeditAreaText().isEmpty())
        last += int(layout->preeditAreaText().size());
    return qBound(0, position, last);
}

void LazyDocumentLayout::draw(QPainter *painter, const PaintContext &context)
{
    keepingViewTop = true;
    QTextDocument *doc = document();
    // Nothing is drawn in the margins, as with the toolkit's layout, but
    // what glyphs reach into them: an area asked for in a margin alone (the
    // strip a scroll uncovers there) is drawn by the lines beside it.
    const QSizeF size = documentSize();
    const QRectF content(margin(), margin(), size.width() - 2 * margin(),
                         size.height() - 2 * margin());
    const QRectF clip =
        context.clip.isValid()
            ? context.clip & content.adjusted(-lineAdvance, -lineAdvance, lineAdvance, lineAdvance)
            : content;
    const int cursorWidth = property("cursorWidth").isValid() ? property("cursorWidth").toInt() : 1;

    // A line's glyphs may reach a little past its box (a dot below an
    // Arabic letter, a tail), into the area asked for: the blocks just above
    // and below it are drawn too, and the painter keeps what they draw to
    // that area. Only where they are laid out already: laying out text
    // outside the area would correct estimates for nothing on screen.
    const QRectF reach = clip.adjusted(0, -lineAdvance, 0, lineAdvance);
    const QRectF selectionArea =
        context.clip.isValid() && viewHeight > 0
            ? QRectF(content.left(), shownTop, content.width(), viewHeight) & content
            : clip;

    int number = heights.indexAt(clip.top() - margin());
    if (isLaidOut(number - 1) && blockTop(number) > reach.top())
        --number;
    for (QTextBlock block = doc->findBlockByNumber(number); block.isValid();
         block = block.next(), ++number) {
        if (blockTop(number) > clip.bottom() &&
            (!isLaidOut(number) || blockTop(number) > reach.bottom()))
            break;
        ensureLaidOut(block);
        QTextLayout *layout = block.layout();
        const int position = block.position();
        const int length = block.length();

        QList<QTextLayout::FormatRange> ranges;
        for (const Selection &selection : context.selections) {
            const int start = selection.cursor.selectionStart() - position;
            const int end = selection.cursor.selectionEnd() - position;
            QTextLayout::FormatRange range;
            range.format = selection.format;
            if (start < length && end > 0 && end > start) {
                range.start = start;
                range.length = end - start;
                ranges << range;
            } else if (!selection.cursor.hasSelection() &&
                       selection.format.hasProperty(QTextFormat::FullWidthSelection) &&
                       block.contains(selection.cursor.position())) {
                // A whole line, marked by a cursor in it.
                const QTextLine line =
                    layout->lineForTextPosition(selection.cursor.position() - position);
                range.start = line.textStart();
                range.length = line.textLength();
                if (range.start + range.length == length - 1)
                    ++range.length;
                ranges << range;
            }
        }
        // A layout drops its shaped glyphs after it is drawn, and shapes
        // them again on the next question, in the order that question takes
        // them. Where a line starts inside a run past a character of several
        // code units, the width the engine gives a tab after that start
        // follows that order: what a point hits or where a position stands,
        // asked since the last drawing, would move the text after the tab.
        // So the glyphs are dropped first, by drawing no line (an area above
        // the block: one below it still draws the last line), and the block
        // is drawn as the toolkit's layout draws it from one repaint to the
        // next: after a drawing, with nothing asked in between but where the
        // caret stands, which drawing the caret asks.
        const QRectF box = layout->boundingRect().translated(layout->position());
        layout->draw(painter, QPointF(0, 0), {}, QRectF(box.left(), box.top() - 2, 1, 1));
        const bool caretHere =
            context.cursorPosition >= position && context.cursorPosition < position + length;
        if (caretHere) {
            int at = context.cursorPosition - position;
            layout->lineForTextPosition(at).cursorToX(&at);
        }
        const QPen pen = painter->pen();
        painter->setPen(context.palette.color(QPalette::Text));
        // With a selection among the lines drawn, the text engine clips the
        // block to its box. Which lines those are follows the area given, as
        // the toolkit's layout gives it for the whole view: the view's, also
        // where only a part of it is repainted, so that the part is drawn as
        // the rest.
        layout->draw(painter, QPointF(0, 0), ranges, ranges.isEmpty() ? reach : selectionArea);
        painter->setPen(pen);

        if (caretHere) {
            layout->drawCursor(painter, QPointF(0, 0), context.cursorPosition - position,
                               cursorWidth);
        } else if (context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty()) {
            // Inside the text an input method is composing.
            layout->drawCursor(painter, QPointF(0, 0),
                               layout->preeditAreaPosition() - (context.cursorPosition + 2),
                               cursorWidth);
        }
    }
    keepingViewTop = false;
}

void LazyDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    QTextDocument *doc = document();
    keepingViewTop = false;
    const qreal oldTotal = heights.total();
    const qreal oldWidth = documentSize().width();
    const int blockCount = doc->blockCount();

    // The document asks for a whole new layout whenever its width, font or
    // text option is set, also to what it was (the editor sets its width on
    // every resize): only a real change of those makes lines stale, and then
    // only those of the blocks laid out. The others are estimated again in
    // the background (refreshEstimates()).
    const Settings now{doc->pageSize().width(), doc->documentMargin(), doc->defaultFont(),
                       doc->defaultTextOption()};
    const bool stale = !(now == settings);
    settings = now;
    // Such a request names the whole document, as setting a whole new text
    // does; only a change of the text is announced to the document's users
    // first (contentsChange).
    const bool relayout = !textChanged && blockCount == heights.size();
    textChanged = false;

    int anchorBlock = -1;
    qreal anchorOffset = 0;
    if (stale) {
        anchorBlock = heights.indexAt(top - margin());
        anchorOffset = top - blockTop(anchorBlock);
        refreshMetrics();
        clearLaidOut();
        refreshFrom = 0;
        refreshTimer.start();
    }

    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(qBound(0, from + charsAdded, doc->characterCount() - 1));
    const int firstNumber = first.isValid() ? first.blockNumber() : 0;
    const int newSpan = last.isValid() ? last.blockNumber() - firstNumber + 1 : blockCount;
    const int oldSpan = newSpan - (blockCount - heights.size());
    const bool everything = !relayout && (!first.isValid() || oldSpan < 1 ||
                                          (firstNumber == 0 && newSpan == blockCount));

    if (everything) {
        estimateAll();
        refreshFrom = -1;
        anchorBlock = -1;
    } else if (!relayout) {
        // The document does not clear the lines of a block whose text
        // changes: they would show the old text.
        const bool wasLaidOut = heights.isLaidOut(firstNumber);
        QList<qreal> replacement;
        replacement.reserve(newSpan);
        QTextBlock block = first;
        for (int i = 0; i < newSpan && block.isValid(); ++i, block = block.next()) {
            block.clearLayout();
            replacement << estimatedHeight(block);
        }
        heights.replace(firstNumber, oldSpan, replacement);
        // A change where lines were laid out is laid out at once, so that
        // what follows it moves by the true difference, as with the
        // toolkit's layout, and not by an estimate's. Far below the view
        // nothing that follows is seen: text appended there (a file coming
        // in) keeps its estimates until it is shown.
        if (wasLaidOut && blockTop(firstNumber) <= shownTop + 2 * neighbourhood()) {
            block = first;
            for (int i = 0; i < newSpan && i < 64 && block.isValid(); ++i, block = block.next())
                ensureLaidOut(block);
        }
    }
    if (stale || everything) {
        // The end is laid out at once, so that the scroll bar's end is the
        // document's end when it is dragged there.
        layOutStretch(doc->lastBlock(), Backwards, 0, neighbourhood());
    } else if (viewHeight > 0 && shownTop + viewHeight > heights.total() + 2 * margin()) {
        // The text now ends above the view's bottom: the range's end holds
        // the view, which then shows the text's last screenful. That is laid
        // out first, so that the range ends where the toolkit's layout ends
        // it, and not where estimates would. Estimates it corrects above the
        // view's top move that top with them, as the toolkit's layout knew
        // those heights all along: the range's end then holds the view where
        // it holds the toolkit's.
        keepingViewTop = true;
        layOutStretch(doc->lastBlock(), Backwards, 0, viewHeight + lineAdvance);
        keepingViewTop = false;
    }
    if (anchorBlock >= 0)
        keepViewAfterRelayout(anchorBlock, anchorOffset);

    const bool resized = heights.total() != oldTotal || newSpan != oldSpan || everything || stale ||
                         documentSize().width() != oldWidth;
    sizeChanged = false;
    // Laying out the end may have corrected blocks above the change.
    const qreal changedFrom =
        movedFrom >= 0 ? qMin(movedFrom, blockTop(firstNumber)) : blockTop(firstNumber);
    const bool movedAbove = changedFrom < blockTop(firstNumber);
    movedFrom = -1; // said at once, below
    if (resized)
        emit documentSizeChanged(documentSize());
    if (resized || relayout || movedAbove) {
        emit update(QRectF(0, everything || relayout ? 0 : changedFrom, 1e9, 1e9));
    } else {
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            emit updateBlock(block);
            if (block == last)
                break;
        }
    }
}

void LazyDocumentLayout::refreshEstimates()
{
    if (refreshFrom < 0 || refreshFrom >= heights.size()) {
        refreshFrom = -1;
        return;
    }
    // A few milliseconds at a time, so that the window keeps answering; a
    // stretch changed above the view moves the view's top with it.
    QElapsedTimer budget;
    budget.start();
    keepingViewTop = true;
    int number = refreshFrom;
    const int start = number;
    qreal y = blockTop(number);
    QTextBlock block = document()->findBlockByNumber(number);
    for (; block.isValid() && number < heights.size(); block = block.next()) {
        const qreal before = heights.at(number);
        qreal height = before;
        if (!heights.isLaidOut(number)) {
            height = estimatedHeight(block);
            if (height != before) {
                heights.set(number, height, false);
                recordChange(y, before, height);
            }
        }
        y += height;
        ++number;
        if (number % 1024 == 0 && budget.elapsed() >= 4)
            break;
    }
    heights.compactRange(start, number - 1);
    keepingViewTop = false;
    refreshFrom = block.isValid() && number < heights.size() ? number : -1;
    if (refreshFrom >= 0)
        refreshTimer.start();
    if (sizeChanged || top != shownTop)
        emit correctionsRecorded();
}

void LazyDocumentLayout::keepViewAfterRelayout(int anchorBlock, qreal anchorOffset)
{
    // Near the document's start, everything above the view is laid out
    // again: the view then shows what the toolkit's layout shows at the same
    // scroll position, which keeps its position through a resize. Further
    // down, that would cost in proportion to the text above; there the view
    // keeps the block at its top, at the same distance into it, so that a
    // resize and back comes back to the same text.
    keepingViewTop = false;
    const qreal height = neighbourhood();
    if (top <= stepViews * height) {
        layOutStretch(document()->firstBlock(), Forwards, 0, top + height);
        return;
    }
    const QTextBlock block = document()->findBlockByNumber(anchorBlock);
    ensureLaidOut(block);
    top = blockTop(anchorBlock) + qMin(anchorOffset, qMax<qreal>(0, heights.at(anchorBlock) - 1));
    layOutStretch(block, Forwards, 0, top - blockTop(anchorBlock) + height);
}
