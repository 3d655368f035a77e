#include "lazydocumentlayout.h"

#include "documentmemory.h"
#include "longblocklayout.h"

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
#include <functional>
#include <memory>

namespace {

// The stretches of a long paragraph, kept with its block: the document
// deletes them with the block.
class Stretches : public QTextBlockUserData
{
public:
    std::unique_ptr<LongBlockLayout> layout;
    // Laid out whole after all: see needsContext().
    bool whole = false;
};

Stretches *stretchesData(const QTextBlock &block)
{
    return block.isValid() ? dynamic_cast<Stretches *>(block.userData()) : nullptr;
}

// Whether the text from `from` on holds a character whose direction, or
// that of the text around it, the text engine resolves from what came
// before it in the paragraph (a right-to-left letter, an Arabic digit, an
// embedding or isolate), or a script that may be drawn with another font
// than the paragraph's own (CJK, emoji): the digits, spaces and marks after
// it take its font, at its widths. A line laid out from its own start would
// not be the same line in the whole paragraph.
bool needsContext(const QTextDocument *doc, int from, int length)
{
    for (int i = 0; i < length; ++i) {
        char32_t code = doc->characterAt(from + i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < length) {
            const QChar low = doc->characterAt(from + i + 1);
            if (low.isLowSurrogate()) {
                code = QChar::surrogateToUcs4(char16_t(code), low.unicode());
                ++i;
            }
        }
        switch (QChar::script(code)) {
        case QChar::Script_Common:
        case QChar::Script_Inherited:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
            break;
        default:
            return true;
        }
        // Emoji, their modifiers and the joiners of their sequences.
        if ((code >= 0x2300 && code <= 0x2BFF) || (code >= 0x1F000 && code <= 0x1FAFF) ||
            code == 0x200D || (code >= 0xFE00 && code <= 0xFE0F))
            return true;
        switch (QChar::direction(code)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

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
// How long the text of a paragraph in stretches rests after a small change
// before the text engine analyses it for the toolkit's control: less than
// the caret's blink, whose repaint would have it done otherwise.
constexpr int restMilliseconds = 250;
// The longest paragraph analysed so in a pause: about a tenth of a second.
constexpr int restAnalysisCharacters = 1 << 24;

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

// Draws the lines of `layout`, whose text starts at `position` in the
// document, as the toolkit's layout draws a block: its lines hold `length`
// characters, the paragraph's separator among them where they end it.
void drawLines(QPainter *painter, const QAbstractTextDocumentLayout::PaintContext &context,
               QTextLayout *layout, int position, int length, const QRectF &reach,
               const QRectF &selectionArea, int cursorWidth)
{
    QList<QTextLayout::FormatRange> ranges;
    for (const auto &selection : context.selections) {
        const int start = selection.cursor.selectionStart() - position;
        const int end = selection.cursor.selectionEnd() - position;
        const int at = selection.cursor.position() - position;
        QTextLayout::FormatRange range;
        range.format = selection.format;
        if (start < length && end > 0 && end > start) {
            range.start = start;
            range.length = end - start;
            ranges << range;
        } else if (!selection.cursor.hasSelection() &&
                   selection.format.hasProperty(QTextFormat::FullWidthSelection) && at >= 0 &&
                   at < length) {
            // A whole line, marked by a cursor in it.
            const QTextLine line = layout->lineForTextPosition(at);
            range.start = line.textStart();
            range.length = line.textLength();
            if (range.start + range.length == length - 1)
                ++range.length;
            ranges << range;
        }
    }
    // A layout drops its shaped glyphs after it is drawn, and shapes them
    // again on the next question, in the order that question takes them.
    // Where a line starts inside a run past a character of several code
    // units, the width the engine gives a tab after that start follows that
    // order: what a point hits or where a position stands, asked since the
    // last drawing, would move the text after the tab. So the glyphs are
    // dropped first, by drawing no line (an area above the lines: one below
    // them still draws the last line), and the lines are drawn as the
    // toolkit's layout draws a block from one repaint to the next: after a
    // drawing, with nothing asked in between but where the caret stands,
    // which drawing the caret asks.
    // (Not for a paragraph so long that its lines are many thousands: each
    // drawing goes through all of them.)
    const bool caretHere =
        context.cursorPosition >= position && context.cursorPosition < position + length;
    if (length <= LazyDocumentLayout::longBlockCharacters) {
        const QRectF box = layout->boundingRect().translated(layout->position());
        layout->draw(painter, QPointF(0, 0), {}, QRectF(box.left(), box.top() - 2, 1, 1));
    }
    if (caretHere) {
        int at = context.cursorPosition - position;
        // A paragraph the text engine could not lay out has no lines.
        const QTextLine line = layout->lineForTextPosition(at);
        if (line.isValid())
            line.cursorToX(&at);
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
        layout->drawCursor(painter, QPointF(0, 0), context.cursorPosition - position, cursorWidth);
    } else if (context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty()) {
        // Inside the text an input method is composing.
        layout->drawCursor(painter, QPointF(0, 0),
                           layout->preeditAreaPosition() - (context.cursorPosition + 2),
                           cursorWidth);
    }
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
    analysisTimer.setSingleShot(true);
    analysisTimer.setInterval(restMilliseconds);
    connect(&analysisTimer, &QTimer::timeout, this, [this] {
        if (analysisAt >= 0 && analysisAt < this->document()->characterCount())
            analyseForControl(this->document()->findBlock(analysisAt));
        analysisAt = -1;
    });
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
        dropStretches(block);
        heights.set(number, estimatedHeight(block), false);
    }
}

QTextOption LazyDocumentLayout::optionFor(const QTextBlock &block) const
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
    return option;
}

bool LazyDocumentLayout::wantsStretches(const QTextBlock &block) const
{
    if (block.length() <= longBlockCharacters || !block.isVisible() ||
        lineWidth() >= unlimitedWidth)
        return false;
    const QTextOption option = optionFor(block);
    if (option.wrapMode() == QTextOption::NoWrap || option.wrapMode() == QTextOption::ManualWrap ||
        option.textDirection() != Qt::LeftToRight)
        return false;
    const Stretches *data = stretchesData(block);
    return !data || !data->whole;
}

bool LazyDocumentLayout::isInStretches(const QTextBlock &block) const
{
    const Stretches *data = stretchesData(block);
    return data && !data->whole;
}

const LongBlockLayout *LazyDocumentLayout::stretchesOf(const QTextBlock &block) const
{
    const Stretches *data = stretchesData(block);
    return data ? data->layout.get() : nullptr;
}

LongBlockLayout *LazyDocumentLayout::stretchesFor(const QTextBlock &block) const
{
    // Between a change and its report (documentChanged()), the stretches
    // stay as they are, to be told of it.
    Stretches *data = stretchesData(block);
    if (data && data->layout && (textChanged || data->layout->length() == block.length() - 1))
        return data->layout.get();
    const QTextBlock handle = block;
    const QTextDocument *doc = document();
    auto source = [doc, handle](int from, int length) {
        // A character at a time: a cursor placed in the block would have the
        // text engine analyse the whole paragraph, and the block's text is
        // all of it.
        QString text(length, Qt::Uninitialized);
        const int start = handle.position() + from;
        for (int i = 0; i < length; ++i)
            text[i] = doc->characterAt(start + i);
        return text;
    };
    auto made = std::make_unique<Stretches>();
    made->whole = needsContext(doc, block.position(), block.length() - 1);
    if (!made->whole) {
        made->layout = std::make_unique<LongBlockLayout>(
            source, block.length() - 1, document()->defaultFont(), optionFor(block), lineWidth());
    }
    LongBlockLayout *layout = made->layout.get();
    QTextBlock(block).setUserData(made.release());
    return layout;
}

void LazyDocumentLayout::dropStretches(QTextBlock block)
{
    if (block.isValid() && block.userData())
        block.setUserData(nullptr);
}

void LazyDocumentLayout::takeStretchWidth(int number, const LongBlockLayout *stretches) const
{
    // The document is as wide as its widest line where that reaches past
    // the page, as far as the paragraph is laid out.
    const qreal wide = documentSize().width();
    heights.setWidth(number, stretches->widest());
    if (documentSize().width() != wide)
        sizeChanged = true;
}

void LazyDocumentLayout::takeStretchHeights(const QTextBlock &block) const
{
    const Stretches *data = stretchesData(block);
    const int number = block.blockNumber();
    if (!data || !data->layout || number >= heights.size())
        return;
    takeStretchWidth(number, data->layout.get());
    const qreal before = heights.at(number);
    const qreal after = data->layout->height();
    const qreal changedFrom = data->layout->takeChangedFrom();
    if (before != after) {
        const qreal y = blockTop(number);
        heights.set(number, after, true);
        recordChange(y + qMax<qreal>(0, changedFrom), before, after);
    } else if (!heights.isLaidOut(number)) {
        heights.setLaidOut(number, true);
    }
}

void LazyDocumentLayout::changeStretches(const QTextBlock &block,
                                         const std::function<void(LongBlockLayout *)> &change) const
{
    const int number = block.blockNumber();
    LongBlockLayout *stretches = stretchesFor(block);
    const qreal blockY = blockTop(number);
    // Where the view's top lies in a line laid out, that line is what stays
    // on screen: what changes above it moves the top with it, what changes
    // below does not.
    LongBlockLayout::Span anchor;
    anchor.start = -1;
    if (keepingViewTop && number < heights.size() && top > blockY &&
        top < blockY + heights.at(number)) {
        anchor = stretches->lineAtHeight(top - blockY);
        if (anchor.start >= 0 &&
            (anchor.y > top - blockY || anchor.y + anchor.advance <= top - blockY))
            anchor.start = -1;
    }
    change(stretches);
    if (anchor.start < 0 || number >= heights.size())
        return takeStretchHeights(block);
    const LongBlockLayout::Span moved = stretches->laidOutLineAt(anchor.start);
    if (moved.start != anchor.start)
        return takeStretchHeights(block);
    stretches->takeChangedFrom();
    takeStretchWidth(number, stretches);
    const qreal before = heights.at(number);
    const qreal after = stretches->height();
    if (before != after) {
        heights.set(number, after, true);
        sizeChanged = true;
    }
    if (moved.y != anchor.y) {
        top += moved.y - anchor.y;
        // Below the line at the top, lines may have come in for estimates.
        movedFrom = movedFrom < 0 ? top : qMin(movedFrom, top);
    } else if (before != after) {
        const qreal y = top + moved.advance;
        movedFrom = movedFrom < 0 ? y : qMin(movedFrom, y);
    }
}

void LazyDocumentLayout::layOutStretchesBetween(const QTextBlock &block, qreal from, qreal to) const
{
    if (!isInStretches(block))
        return;
    const qreal blockY = blockTop(block.blockNumber());
    changeStretches(block, [=](LongBlockLayout *stretches) {
        stretches->layOutBetween(from - blockY, to - blockY);
    });
}

void LazyDocumentLayout::layOutLines(const QTextBlock &block) const
{
    const QTextOption option = optionFor(block);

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
    if (counted && wantsStretches(block) && (isInStretches(block) || stretchesFor(block))) {
        // Only what is shown or asked about is laid out, by the callers.
        QTextBlock(block).clearLayout();
        takeStretchHeights(block);
        block.layout()->setPosition(QPointF(margin(), blockTop(number)));
        return;
    }
    // A paragraph that is no longer long forgets it was.
    if (isInStretches(block) || (block.userData() && block.length() <= longBlockCharacters))
        dropStretches(block);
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
            layOutStretchesBetween(block, step ? anchor : qMax<qreal>(0, top + offset),
                                   top + offset + height);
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
    if (isInStretches(block) && isLaidOut(number)) {
        // Its height is known as far as it is laid out; what is asked
        // about it is laid out by whoever asks.
        if (number >= heights.size())
            return QRectF();
        return QRectF(margin(), blockTop(number), lineWidth(), heights.at(number));
    }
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
    if (isInStretches(block))
        return QRectF(margin(), blockTop(number), lineWidth(), heights.at(number));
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
        const qreal bottom = isInStretches(above)
                                 ? blockTop(number - 1) + heights.at(number - 1)
                                 : layout->position().y() + layout->boundingRect().bottom();
        if (point.y() <= bottom) {
            block = above;
            --number;
        }
    }
    if (isInStretches(block)) {
        layOutStretchesBetween(block, point.y(), point.y() + 1);
        keepingViewTop = wasKeepingViewTop;
        return hitTestStretches(block, point, accuracy);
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

int LazyDocumentLayout::hitTestStretches(const QTextBlock &block, const QPointF &point,
                                         Qt::HitTestAccuracy accuracy) const
{
    const int number = block.blockNumber();
    const qreal blockY = blockTop(number);
    int position = block.position();
    bool exact = false;
    LongBlockLayout *stretches = stretchesFor(block);
    const LongBlockLayout::Span span = stretches->lineAtHeight(point.y() - blockY);
    if (point.y() < blockY || span.start < 0) {
        // Above the block: its start.
    } else if (point.y() > blockY + heights.at(number)) {
        position += block.length();
    } else {
        const LongBlockLayout::KeptLine kept = stretches->keptLine(span);
        kept.layout->setPosition(QPointF(margin(), blockY + kept.top));
        const QTextLine line = kept.line;
        const QPointF at = point - kept.layout->position();
        const QRectF rect = line.naturalTextRect();
        exact = rect.left() <= at.x() && rect.right() >= at.x();
        position += kept.start + line.xToCursor(at.x(), accuracy == Qt::ExactHit
                                                            ? QTextLine::CursorOnCharacter
                                                            : QTextLine::CursorBetweenCharacters);
    }
    if (accuracy == Qt::ExactHit && !exact)
        return -1;
    return qBound(0, position, document()->rootFrame()->lastPosition());
}

LazyDocumentLayout::PlacedLine LazyDocumentLayout::lineAt(int position) const
{
    QTextDocument *doc = document();
    QTextBlock block = doc->findBlock(position);
    if (!block.isValid())
        block = doc->lastBlock();
    const bool wasKeepingViewTop = keepingViewTop;
    keepingViewTop = true;
    ensureLaidOut(block);
    PlacedLine placed;
    if (isInStretches(block)) {
        LongBlockLayout *stretches = stretchesFor(block);
        changeStretches(
            block, [&](LongBlockLayout *layout) { layout->layOutAt(position - block.position()); });
        const LongBlockLayout::Span span = stretches->lineAt(position - block.position());
        if (span.start >= 0) {
            const LongBlockLayout::KeptLine kept = stretches->keptLine(span);
            kept.layout->setPosition(QPointF(margin(), blockTop(block.blockNumber()) + kept.top));
            placed = {kept.line, block.position() + kept.start, kept.layout->position()};
        }
    } else {
        const QTextLayout *layout = block.layout();
        placed = {layout->lineForTextPosition(position - block.position()), block.position(),
                  layout->position()};
    }
    keepingViewTop = wasKeepingViewTop;
    return placed;
}

QRectF LazyDocumentLayout::caretRect(int position) const
{
    const int cursorWidth = property("cursorWidth").isValid() ? property("cursorWidth").toInt() : 1;
    const PlacedLine placed = lineAt(position);
    if (!placed.line.isValid()) {
        const QRectF block = blockBoundingRect(document()->findBlock(position));
        return QRectF(block.topLeft(), QSizeF(cursorWidth, 10));
    }
    const qreal x = placed.line.cursorToX(position - placed.text);
    return QRectF(placed.origin.x() + x, placed.origin.y() + placed.line.y(), cursorWidth,
                  placed.line.height());
}

void LazyDocumentLayout::draw(QPainter *painter, const PaintContext &given)
{
    // A caret in an input method's text is the control's still.
    PaintContext context = given;
    if (shownCaret && given.cursorPosition >= -1)
        context.cursorPosition = *shownCaret;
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
        if (isInStretches(block)) {
            drawStretches(painter, context, block, reach, selectionArea, cursorWidth);
            continue;
        }
        drawLines(painter, context, block.layout(), block.position(), block.length(), reach,
                  selectionArea, cursorWidth);
    }
    keepingViewTop = false;
}

void LazyDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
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
    // A change inside a paragraph laid out in stretches, also where it is
    // the document's only one.
    const bool inStretches = !relayout && newSpan == 1 && oldSpan == 1 && !stale &&
                             isInStretches(first) && wantsStretches(first);
    // A paragraph in stretches split or joined at a change inside it keeps
    // its lines before the change.
    const int offset = first.isValid() ? from - first.position() : -1;
    const LongBlockLayout *kept = stretchesOf(first);
    if (relayout || stale || inStretches || !kept || !isInStretches(first) ||
        !wantsStretches(first) || offset < 0 || offset > kept->length() ||
        needsContext(doc, from, first.length() - 1 - offset))
        kept = nullptr;
    const bool everything =
        !relayout && !inStretches && !kept &&
        (!first.isValid() || oldSpan < 1 || (firstNumber == 0 && newSpan == blockCount));

    if (everything) {
        estimateAll();
        refreshFrom = -1;
        anchorBlock = -1;
    } else if (inStretches) {
        // Inside a paragraph laid out in stretches: those around the change
        // are laid out again, the others move.
        Stretches *data = stretchesData(first);
        LongBlockLayout *layout = data->layout.get();
        layout->textChanged(from - first.position(), charsRemoved, charsAdded);
        if (needsContext(doc, from, charsAdded)) {
            // From now on laid out whole.
            data->whole = true;
            data->layout.reset();
            heights.set(firstNumber, estimatedHeight(first), false);
        } else if (layout->length() != first.length() - 1) {
            // Not the change it was told of: it starts again.
            dropStretches(first);
            heights.set(firstNumber, estimatedHeight(first), false);
        }
        ensureLaidOut(first);
        // What the view shows of it is laid out again at once, as a block
        // laid out whole would be: the text above the change stays where it
        // is, and what follows moves by the true difference.
        if (viewHeight > 0)
            layOutStretchesBetween(first, shownTop, shownTop + viewHeight);
    } else if (!relayout) {
        // The document does not clear the lines of a block whose text
        // changes: they would show the old text.
        const bool wasLaidOut = heights.isLaidOut(firstNumber);
        QList<qreal> replacement;
        replacement.reserve(newSpan);
        QTextBlock block = first;
        if (kept) {
            // Told of the change before it is asked anything: it no longer
            // holds the block's text.
            LongBlockLayout *layout = stretchesData(first)->layout.get();
            layout->textChanged(offset, layout->length() - offset, first.length() - 1 - offset);
        }
        for (int i = 0; i < newSpan && block.isValid(); ++i, block = block.next()) {
            block.clearLayout();
            if (i == 0 && kept) {
                replacement << kept->height();
                continue;
            }
            dropStretches(block);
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
    if (!relayout && !stale && !everything) {
        analyseAfterChange(first, charsAdded + charsRemoved);
        if (last != first)
            analyseAfterChange(last, charsAdded + charsRemoved);
    }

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

void LazyDocumentLayout::analyseAfterChange(const QTextBlock &block, int changed)
{
    if (!block.isValid() || !isInStretches(block))
        return;
    // A change that large cost as much as the analysis itself: a file coming
    // in, a paste or its undo.
    if (qint64(changed) * 4 >= block.length()) {
        analyseForControl(block);
        return;
    }
    // Longer, the analysis would hold the window long enough for the next
    // key to wait for it: it is left for the control's next question.
    if (block.length() > restAnalysisCharacters)
        return;
    analysisAt = block.position();
    analysisTimer.start();
}

void LazyDocumentLayout::analyseForControl(const QTextBlock &block) const
{
    // The toolkit's text control asks a block's own layout for the line of
    // a position wherever it places or repaints a caret (the one it leaves
    // included, on Ctrl+End or a click), and the first such question after
    // a change has the text engine analyse the paragraph's whole text:
    // about 80 ms for 10 M characters. Asked here, that comes after a large
    // change or in a pause, and not with the user's next key or click.
    // The analysis takes about twice the memory the text does.
    if (!block.isValid() || !isInStretches(block) ||
        !DocumentMemory::allows(2 * qint64(block.length()), 0))
        return;
    block.layout()->lineForTextPosition(0);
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

void LazyDocumentLayout::drawStretches(QPainter *painter, const PaintContext &context,
                                       const QTextBlock &block, const QRectF &area,
                                       const QRectF &selectionArea, int cursorWidth) const
{
    // The view has laid out what it shows; a repaint of more than that
    // lays out the rest.
    layOutStretchesBetween(block, area.top(), area.bottom());
    LongBlockLayout *stretches = stretchesFor(block);
    const qreal blockY = blockTop(block.blockNumber());
    const LongBlockLayout::Span first =
        stretches->lineAtHeight(qMax<qreal>(0, area.top() - blockY));
    LongBlockLayout::Span last = stretches->lineAtHeight(area.bottom() - blockY);
    if (first.start < 0)
        return;
    if (last.start < first.start)
        last = first;
    QTextLayout *layout = stretches->linesFrom(first, last);
    layout->setPosition(QPointF(margin(), blockY + first.y));
    const bool endsBlock = last.end == block.length() - 1;
    drawLines(painter, context, layout, block.position() + first.start,
              last.end - first.start + (endsBlock ? 1 : 0), area, selectionArea, cursorWidth);
}
