#include "longblocklayout.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// A line that starts inside a stretch without a line-break opportunity,
// where more than this many characters of it are left, is tried breaking
// anywhere first, as the document's layout does: looking for the run's end
// from every line in it would be quadratic.
constexpr int longestWordWrappedRun = 4096;
// Text laid out past the lines that are kept, so that the end of the text
// given to the engine does not change where they break: the longest run
// tried at word boundaries, twice, and a few lines more.
constexpr int lookahead = 2 * longestWordWrappedRun + 1024;
// Where what is asked for lies further than this many stretches from the
// last laid-out line, a stretch is laid out from near it instead.
constexpr int farStretches = 4;
// How far back from what is asked for a break opportunity is looked for.
constexpr int breakSearch = 2048;

qreal advanceOf(const QTextLine &line)
{
    return std::ceil(line.ascent() + line.descent() + line.leading());
}

struct Run
{
    int start;
    int end;
};

QList<Run> longRuns(const QString &text)
{
    QList<Run> runs;
    if (text.size() <= longestWordWrappedRun)
        return runs;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    int previous = 0;
    for (int next = finder.toNextBoundary(); next >= 0; next = finder.toNextBoundary()) {
        if (next - previous > longestWordWrappedRun)
            runs.append({previous, next});
        previous = next;
    }
    return runs;
}

// Lays out the lines of `layout` one by one, as the document's layout lays
// out a block, and hands each to `take` until it returns false.
template <typename Take>
void layOutLines(QTextLayout &layout, const QTextOption &option, qreal width, Take take)
{
    const bool wordOrAnywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
    QTextOption anywhere = option;
    anywhere.setWrapMode(QTextOption::WrapAnywhere);
    const QList<Run> runs = wordOrAnywhere ? longRuns(layout.text()) : QList<Run>();
    layout.setTextOption(option);
    int run = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        const int start = line.textStart();
        while (run < runs.size() && runs[run].end - start <= longestWordWrappedRun)
            ++run;
        bool done = false;
        if (run < runs.size() && runs[run].start <= start) {
            layout.setTextOption(anywhere);
            line.setLineWidth(width);
            layout.setTextOption(option);
            done = line.textStart() + line.textLength() < runs[run].end;
        }
        if (!done) {
            line.setLineWidth(width);
            if (option.wrapMode() == QTextOption::NoWrap)
                line.setLineWidth(line.naturalTextWidth());
        }
        if (line.naturalTextWidth() > width) {
            if (wordOrAnywhere)
                layout.setTextOption(anywhere);
            line.setLineWidth(qMax(line.naturalTextWidth(), width));
            if (wordOrAnywhere)
                layout.setTextOption(option);
        }
        if (!take(line))
            break;
    }
    layout.endLayout();
}

} // namespace

LongBlockLayout::LongBlockLayout(TextSource source, int length, const QFont &textFont,
                                 const QTextOption &textOption, qreal lineWidth)
    : text(std::move(source)), textLength(length), font(textFont), option(textOption),
      width(lineWidth)
{
    const QFontMetricsF metrics(font);
    lineAdvance =
        qMax<qreal>(1, std::ceil(metrics.ascent() + metrics.descent() + metrics.leading()));
    averageCharWidth = qMax<qreal>(1, metrics.averageCharWidth());
    Stretch first;
    first.anchored = true;
    first.height = estimate(length);
    stretches.push_back(first);
}

qreal LongBlockLayout::estimate(int characters) const
{
    const qreal lines = std::ceil(characters * averageCharWidth / qMax<qreal>(1, width));
    return qMax<qreal>(1, lines) * lineAdvance;
}

int LongBlockLayout::stretchEnd(int index) const
{
    return index + 1 < int(stretches.size()) ? stretches[index + 1].start : textLength;
}

int LongBlockLayout::stretchAt(int position) const
{
    const auto after =
        std::upper_bound(stretches.begin(), stretches.end(), position,
                         [](int value, const Stretch &stretch) { return value < stretch.start; });
    return qMax(0, int(after - stretches.begin()) - 1);
}

qreal LongBlockLayout::topOf(int index) const
{
    qreal sum = 0;
    for (int i = 0; i < index; ++i)
        sum += stretches[i].height;
    return sum;
}

qreal LongBlockLayout::takeChangedFrom()
{
    if (firstChanged == INT_MAX)
        return -1;
    const qreal y = topOf(qMin(firstChanged, int(stretches.size())));
    firstChanged = INT_MAX;
    return y;
}

qreal LongBlockLayout::widest() const
{
    qreal widest = 0;
    for (const Stretch &stretch : stretches)
        widest = qMax(widest, stretch.widest);
    return widest;
}

qreal LongBlockLayout::height() const
{
    qreal sum = 0;
    for (const Stretch &stretch : stretches)
        sum += stretch.height;
    return sum;
}

int LongBlockLayout::laidOutStretchCount() const
{
    return int(std::count_if(stretches.begin(), stretches.end(),
                             [](const Stretch &stretch) { return stretch.laidOut; }));
}

QList<LongBlockLayout::Line> LongBlockLayout::laidOutLines() const
{
    QList<Line> lines;
    for (const Stretch &stretch : stretches) {
        if (!stretch.laidOut)
            continue;
        for (const int start : stretch.starts)
            lines.append({stretch.start + start, stretch.anchored});
    }
    return lines;
}

QList<int> LongBlockLayout::wholeLineStarts(const QString &text, const QFont &font,
                                            const QTextOption &option, qreal width)
{
    QList<int> starts;
    QTextLayout layout(text, font);
    layOutLines(layout, option, width, [&starts](const QTextLine &line) {
        starts.append(line.textStart());
        return true;
    });
    return starts;
}

bool LongBlockLayout::meets(int index, int start) const
{
    const Stretch &next = stretches[index];
    if (next.start == start)
        return true;
    if (!next.laidOut || start < next.start)
        return false;
    return std::binary_search(next.starts.begin(), next.starts.end(), start - next.start);
}

void LongBlockLayout::layOutFrom(int index, int minimumLines, int settledFrom)
{
    changed(index);
    shown.clear();
    int current = index;
    {
        Stretch &stretch = stretches[current];
        stretch.laidOut = true;
        stretch.starts.clear();
        stretch.widest = 0;
        stretch.advances.clear();
        stretch.height = 0;
    }
    const bool anchored = stretches[current].anchored;
    const int charactersPerLine = qMax(1, int(width / averageCharWidth));
    int position = stretches[current].start;
    int made = 0;

    // After a change, the layout goes on until its lines meet the old ones
    // laid out after it; otherwise it may stop after `minimumLines`.
    const bool change = settledFrom > stretches[index].start;
    // Adds a line that starts at `start`; false once the layout stops there
    // instead.
    auto addLine = [&](int start, qreal advance, qreal naturalWidth) {
        if (made > 0) {
            for (;;) {
                const int next = current + 1;
                if (next >= int(stretches.size()) || stretches[next].start > start)
                    break;
                Stretch &following = stretches[next];
                if (start >= settledFrom && meets(next, start)) {
                    if (following.start != start) {
                        // Its lines before this one were provisional.
                        const int offset = start - following.start;
                        const auto first = std::lower_bound(following.starts.begin(),
                                                            following.starts.end(), offset);
                        const auto dropped = first - following.starts.begin();
                        following.starts.erase(following.starts.begin(), first);
                        following.advances.erase(following.advances.begin(),
                                                 following.advances.begin() + dropped);
                        for (int &value : following.starts)
                            value -= offset;
                        following.start = start;
                        following.height = 0;
                        for (const auto value : following.advances)
                            following.height += value;
                    }
                    if (anchored)
                        anchorFrom(next);
                    return false;
                }
                if (following.laidOut && following.anchored && !anchored) {
                    // A provisional layout gives way to an anchored one.
                    return false;
                }
                const int end = stretchEnd(next);
                if (!following.laidOut && end > start && start >= settledFrom &&
                    made >= minimumLines) {
                    // Nothing is known of its lines: what is left of it
                    // starts at this line.
                    following.start = start;
                    following.anchored = anchored;
                    following.height = estimate(end - start);
                    if (change)
                        unanchorFrom(next + 1);
                    return false;
                }
                if (!following.laidOut || end <= start) {
                    // Passed over: the lines go on through it.
                    stretches.erase(stretches.begin() + next);
                    continue;
                }
                // Inside a laid-out stretch with other line starts: the lines
                // go on until they meet one of them or pass it.
                break;
            }
            const int next = current + 1;
            const bool followed = next < int(stretches.size());
            const bool overlapping = followed && stretches[next].start < start;
            // A provisional stretch close by is met (or replaced) now: what
            // is left before it might be too little to be asked for.
            const bool closeToProvisional =
                anchored && followed && stretches[next].laidOut && !stretches[next].anchored &&
                stretches[next].start - start < stretchLines * charactersPerLine;
            if (!overlapping && made >= minimumLines && start >= settledFrom &&
                (!change || !followed) && !closeToProvisional) {
                // The rest is not laid out.
                const int end = followed ? stretches[next].start : textLength;
                if (end > start) {
                    Stretch gap;
                    gap.start = start;
                    gap.anchored = anchored;
                    gap.height = estimate(end - start);
                    stretches.insert(stretches.begin() + next, gap);
                }
                return false;
            }
            // Over a stretch still to be met, the stretch goes on growing.
            if (!overlapping && int(stretches[current].starts.size()) >= stretchLines) {
                Stretch more;
                more.start = start;
                more.anchored = anchored;
                more.laidOut = true;
                stretches.insert(stretches.begin() + next, more);
                ++current;
            }
        }
        Stretch &stretch = stretches[current];
        stretch.starts.push_back(start - stretch.start);
        stretch.advances.push_back(std::uint16_t(qBound<qreal>(0, advance, 65535)));
        stretch.height += advance;
        stretch.widest = qMax(stretch.widest, naturalWidth);
        ++made;
        return true;
    };

    int want = (stretchLines + 4) * charactersPerLine + lookahead;
    for (;;) {
        const int end = int(qMin<qint64>(textLength, qint64(position) + want));
        const bool atEnd = end == textLength;
        const int keep = atEnd ? textLength : end - lookahead;
        QTextLayout layout(text(position, end - position), font);
        // A line is taken once the next has begun: the last one laid out
        // may end where the text given to the engine ends.
        int pending = -1;
        qreal pendingAdvance = 0;
        qreal pendingWidth = 0;
        bool stopped = false;
        layOutLines(layout, option, width, [&](const QTextLine &line) {
            const int start = position + line.textStart();
            if (pending >= 0 && !addLine(pending, pendingAdvance, pendingWidth)) {
                stopped = true;
                return false;
            }
            pending = start;
            pendingAdvance = advanceOf(line);
            pendingWidth = line.naturalTextWidth();
            return atEnd || start < keep || start == position;
        });
        if (stopped)
            return;
        if (atEnd) {
            if (pending >= 0 && !addLine(pending, pendingAdvance, pendingWidth))
                return;
            // The text's end: nothing follows the last line.
            stretches.erase(stretches.begin() + current + 1, stretches.end());
            return;
        }
        if (pending > position) {
            position = pending;
        } else {
            // One line as long as the text given: more of it.
            want *= 2;
        }
    }
}

void LongBlockLayout::layOutAt(int position)
{
    position = qBound(0, position, textLength);
    for (;;) {
        int index = stretchAt(position);
        if (stretches[index].laidOut)
            return;
        const int charactersPerLine = qMax(1, int(width / averageCharWidth));
        const int far = qMax(farStretches * stretchLines * charactersPerLine, reach);
        if (position - stretches[index].start > far) {
            // Laid out from a break opportunity some way before what is
            // asked for, so that the stretch shows what lies around it,
            // until the layout from an anchored line start gets there.
            const int target = position - stretchLines / 2 * charactersPerLine;
            const int from = qMax(stretches[index].start + 1, target - breakSearch);
            const QString before = text(from, target - from);
            QTextBoundaryFinder finder(QTextBoundaryFinder::Line, before);
            finder.toEnd();
            int at = finder.toPreviousBoundary();
            if (at <= 0 || at >= before.size())
                at = 0;
            Stretch provisional;
            provisional.start = from + at;
            provisional.height = estimate(stretchEnd(index) - provisional.start);
            stretches[index].height = estimate(provisional.start - stretches[index].start);
            changed(index);
            stretches.insert(stretches.begin() + index + 1, provisional);
            ++index;
        }
        layOutFrom(index, stretchLines, stretches[index].start);
    }
}

void LongBlockLayout::anchorFrom(int index)
{
    // A laid-out stretch ends where the next begins: its lines lead there.
    stretches[index].anchored = true;
    for (int k = index + 1; k < int(stretches.size()) && stretches[k - 1].laidOut; ++k)
        stretches[k].anchored = true;
}

void LongBlockLayout::unanchorFrom(int index)
{
    for (int k = index; k < int(stretches.size()); ++k)
        stretches[k].anchored = false;
}

void LongBlockLayout::layOutRange(int from, int to)
{
    layOutAt(from);
    to = qBound(0, to, textLength);
    for (int index = stretchAt(from); index < int(stretches.size()) && stretches[index].start <= to;
         ++index) {
        if (!stretches[index].laidOut)
            layOutFrom(index, stretchLines, stretches[index].start);
    }
}

void LongBlockLayout::textChanged(int position, int removed, int added)
{
    const int delta = added - removed;
    const int removedEnd = position + removed;
    const int settled = position + added;
    bool changedLaidOut = false;

    // The line starts after the change move with it; those inside it go.
    std::vector<Stretch> moved;
    moved.reserve(stretches.size() + 1);
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        Stretch &stretch = stretches[i];
        const int end = i + 1 < stretches.size() ? stretches[i + 1].start : textLength;
        if (i > 0 && stretch.start > position && stretch.start >= removedEnd) {
            stretch.start += delta;
            moved.push_back(std::move(stretch));
            continue;
        }
        if (end <= position && i + 1 < stretches.size()) {
            moved.push_back(std::move(stretch));
            continue;
        }
        // The stretch the change is in: its lines after the change are kept
        // as a stretch of their own, for the new lines to meet.
        Stretch after;
        after.anchored = stretch.anchored;
        after.laidOut = stretch.laidOut;
        after.widest = stretch.widest;
        if (stretch.laidOut) {
            changedLaidOut = true;
            std::size_t k = 0;
            while (k < stretch.starts.size() && (stretch.start + stretch.starts[k] <= position ||
                                                 stretch.start + stretch.starts[k] < removedEnd))
                ++k;
            if (k < stretch.starts.size()) {
                after.start = stretch.start + stretch.starts[k] + delta;
                for (std::size_t m = k; m < stretch.starts.size(); ++m) {
                    after.starts.push_back(stretch.starts[m] - stretch.starts[k]);
                    after.advances.push_back(stretch.advances[m]);
                    after.height += stretch.advances[m];
                }
            }
        }
        const bool inside = i > 0 && stretch.start > position;
        if (!inside) {
            stretch.laidOut = false;
            stretch.starts.clear();
            stretch.widest = 0;
            stretch.advances.clear();
            moved.push_back(std::move(stretch));
        }
        if (!after.starts.empty())
            moved.push_back(std::move(after));
    }
    stretches = std::move(moved);
    textLength += delta;
    shown.clear();
    changed(qMax(0, stretchAt(position) - 1));
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        if (!stretches[i].laidOut)
            stretches[i].height = estimate(stretchEnd(int(i)) - stretches[i].start);
    }

    int index = stretchAt(position);
    // With no lines laid out after the change to meet again, the layout may
    // stop at the first line that starts after it: what follows is estimated
    // from a line start, as the rest of a stretch is.
    bool laidOutAfter = false;
    for (std::size_t k = index + 1; k < stretches.size() && !laidOutAfter; ++k)
        laidOutAfter = stretches[k].laidOut;
    const int settledFrom = laidOutAfter ? settled : position;
    // A change in the first word of a line may let that word move up to the
    // line before, which then ends elsewhere: the layout starts a stretch
    // earlier.
    bool firstWord = false;
    if (index > 0) {
        const int start = stretches[index].start;
        const int span = qMin(textLength - start, longestWordWrappedRun * 2);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text(start, span));
        const int firstBreak = finder.toNextBoundary();
        firstWord = firstBreak < 0 || position <= start + firstBreak;
    }
    if (!changedLaidOut) {
        // No lines were known where the text changed; those after it are
        // not known to start where they did.
        unanchorFrom(index + 1);
        if (firstWord && stretches[index - 1].laidOut)
            layOutFrom(index - 1, 0, stretches[index].start);
        return;
    }
    if (firstWord && !stretches[index - 1].laidOut) {
        // No lines before it to lay out again: its start is no longer
        // known to be a line start.
        unanchorFrom(index);
        firstWord = false;
    }
    layOutFrom(firstWord ? index - 1 : index, 0, settledFrom);
}

void LongBlockLayout::layOutBetween(qreal from, qreal to)
{
    // Each round lays out one stretch that reaches into the heights asked
    // for; that corrects its estimate and those after it, so the stretches
    // there are looked for again.
    for (int round = 0; round < 64; ++round) {
        const qreal total = height();
        const qreal low = qBound<qreal>(0, from, qMax<qreal>(0, total - 1));
        const qreal high = qMax(low + 1, to);
        qreal top = 0;
        int index = 0;
        const int count = int(stretches.size());
        for (; index < count; ++index) {
            const Stretch &stretch = stretches[index];
            if (top + stretch.height > low && !stretch.laidOut)
                break;
            top += stretch.height;
            if (top >= high) {
                index = count;
                break;
            }
        }
        if (index >= count)
            return;
        const Stretch &stretch = stretches[index];
        const int end = stretchEnd(index);
        const qreal into =
            stretch.height > 0 ? qBound<qreal>(0, (low - top) / stretch.height, 1) : 0;
        layOutAt(stretch.start + int(into * (end - stretch.start)));
    }
}

LongBlockLayout::Span LongBlockLayout::lineAt(int position)
{
    position = qBound(0, position, textLength);
    layOutAt(position);
    return laidOutLineAt(position);
}

LongBlockLayout::Span LongBlockLayout::laidOutLineAt(int position) const
{
    position = qBound(0, position, textLength);
    const int index = stretchAt(position);
    const Stretch &stretch = stretches[index];
    Span span;
    if (!stretch.laidOut || stretch.starts.empty()) {
        span.start = span.end = -1;
        return span;
    }
    const auto after =
        std::upper_bound(stretch.starts.begin(), stretch.starts.end(), position - stretch.start);
    const int line = qMax(0, int(after - stretch.starts.begin()) - 1);
    span.y = topOf(index);
    for (int i = 0; i < line; ++i)
        span.y += stretch.advances[i];
    span.start = stretch.start + stretch.starts[line];
    span.end = line + 1 < int(stretch.starts.size()) ? stretch.start + stretch.starts[line + 1]
                                                     : stretchEnd(index);
    span.advance = stretch.advances[line];
    return span;
}

LongBlockLayout::Span LongBlockLayout::lineAtHeight(qreal y) const
{
    Span nearest;
    nearest.start = nearest.end = -1;
    qreal top = 0;
    for (int index = 0; index < int(stretches.size()); ++index) {
        const Stretch &stretch = stretches[index];
        if (stretch.laidOut && !stretch.starts.empty()) {
            qreal lineTop = top;
            for (std::size_t line = 0; line < stretch.starts.size(); ++line) {
                const bool last = line + 1 == stretch.starts.size();
                nearest.start = stretch.start + stretch.starts[line];
                nearest.end = last ? stretchEnd(index) : stretch.start + stretch.starts[line + 1];
                nearest.y = lineTop;
                nearest.advance = stretch.advances[line];
                if (y < lineTop + stretch.advances[line])
                    return nearest;
                lineTop += stretch.advances[line];
            }
        } else if (y < top + stretch.height && nearest.start >= 0) {
            return nearest;
        }
        top += stretch.height;
    }
    return nearest;
}

LongBlockLayout::KeptLine LongBlockLayout::keptLine(const Span &span)
{
    for (const Shown &kept : shown) {
        if (kept.start > span.start || kept.end < span.end)
            continue;
        QTextLayout *layout = kept.layout.get();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (kept.start + line.textStart() == span.start)
                return {layout, line, kept.start, span.y - line.y()};
        }
    }
    QTextLayout *layout = linesFrom(span, span);
    return {layout, layout->lineAt(0), span.start, span.y};
}

QTextLayout *LongBlockLayout::linesFrom(const Span &first, const Span &last)
{
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        if (it->start == first.start && it->end >= last.end) {
            std::rotate(shown.begin(), it, it + 1);
            return shown.front().layout.get();
        }
    }
    // A few lines past the last one are given too, so that where it ends
    // does not depend on where the text given ends.
    const int textEnd = int(qMin<qint64>(textLength, qint64(last.end) + lookahead));
    auto layout = std::make_unique<QTextLayout>(text(first.start, textEnd - first.start), font);
    qreal y = 0;
    const int end = last.end;
    const int start = first.start;
    // One line more than asked for, where there is one: the text engine
    // places a position past the end of a wrapped line before the space it
    // broke at, except in a layout's last line.
    bool past = false;
    layOutLines(*layout, option, width, [&y, &past, start, end](QTextLine line) {
        line.setPosition(QPointF(0, y));
        y += advanceOf(line);
        const bool more = !past;
        past = past || start + line.textStart() + line.textLength() >= end;
        return more;
    });
    constexpr std::size_t kept = 4;
    if (shown.size() >= kept)
        shown.pop_back();
    shown.insert(shown.begin(), Shown{std::move(layout), first.start, last.end});
    return shown.front().layout.get();
}
