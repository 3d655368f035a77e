#ifndef LONGBLOCKLAYOUT_H
#define LONGBLOCKLAYOUT_H

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLine>
#include <QTextOption>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTextLayout;

// The wrapped lines of one very long paragraph, laid out in stretches.
//
// Laying a paragraph out whole costs in proportion to its length: the text
// engine analyses and shapes all of it, also to show its first screen, and
// again after every change. Greedy wrapping from a line start does not
// depend on the text before that start, so the paragraph can be laid out
// from any of its line starts instead: it is kept as stretches of a few
// hundred lines, each starting at a checkpoint where a wrapped line starts,
// and a stretch is laid out (in a text layout of its own text and a little
// more) only when it is asked for. The others count with a height estimated
// from their length.
//
// A checkpoint reached by laying out from the paragraph's start, or from
// another such checkpoint, is anchored: its lines are those of the whole
// paragraph's layout. Far from any of those, a stretch is laid out from a
// break opportunity near what is asked for, which is provisional until the
// layout from an anchored checkpoint meets one of its line starts; greedy
// wrapping from two starts meets within a few lines in ordinary text.
//
// A change in the text lays out again from the checkpoint before it until the
// new line starts meet the old ones (moved by the length the change made),
// and keeps the lines from there on.
class LongBlockLayout
{
public:
    // Gives `length` characters of the paragraph from `from` on.
    using TextSource = std::function<QString(int from, int length)>;

    // Lines per stretch.
    static constexpr int stretchLines = 128;

    LongBlockLayout(TextSource source, int length, const QFont &font, const QTextOption &option,
                    qreal width);

    int length() const { return textLength; }

    // What is asked for within this many characters of a line start known
    // from the paragraph's start is laid out from there: that takes a
    // fraction of a second and gives the lines of the whole paragraph. Further
    // away, a stretch is laid out from near what is asked for, with lines of
    // its own until they meet those, which in text with few break
    // opportunities, or with many (CJK), may take long.
    static constexpr int defaultReach = 1 << 20;
    void setReach(int characters) { reach = characters; }

    // Lays out the stretch that holds `position`, if it is not laid out.
    void layOutAt(int position);
    // Lays out every stretch from the one that holds `from` to the one that
    // holds `to`, as a view that shows them asks for them.
    void layOutRange(int from, int to);
    // The paragraph's text changed: `removed` characters at `position` were
    // replaced by `added`.
    void textChanged(int position, int removed, int added);

    // Lays out every stretch that reaches between `from` and `to`, heights
    // from the paragraph's top, as a view that shows them asks for them.
    void layOutBetween(qreal from, qreal to);

    // The height of the laid-out stretches and the estimates of the others.
    qreal height() const;
    // The widest line laid out, as the text engine measures it.
    qreal widest() const;
    // Where the first stretch whose lines or height changed since the last
    // call starts, from the paragraph's top, or -1.
    qreal takeChangedFrom();
    int stretchCount() const { return int(stretches.size()); }
    int laidOutStretchCount() const;

    struct Line
    {
        int start;
        bool anchored;
    };
    // The starts of the lines laid out so far, in order, and whether each
    // was reached from an anchored checkpoint.
    QList<Line> laidOutLines() const;

    // A line laid out: its text runs from `start` to `end` (where the next
    // begins), its top is `y` from the paragraph's top.
    struct Span
    {
        int start = 0;
        int end = 0;
        qreal y = 0;
        qreal advance = 0;
    };
    // The line that holds `position`, laid out if it was not; a position
    // where a line starts belongs to that line, the text's end to the last.
    Span lineAt(int position);
    // The laid-out line that holds `position`, or start == end == -1 where
    // it is not laid out.
    Span laidOutLineAt(int position) const;
    // The laid-out line at `y` from the paragraph's top, or the nearest one
    // laid out (start == end == -1 where none is).
    Span lineAtHeight(qreal y) const;

    // A text layout that holds the lines from `first` to `last` as they are
    // laid out, and nothing before them: its text starts at `first.start`,
    // its first line at y = 0, each line below the one before by its
    // advance. It is kept for the next asks, until the lines change.
    QTextLayout *linesFrom(const Span &first, const Span &last);
    // The text layout of one line, for asking where its characters stand:
    // one of those kept that holds it, where there is one, so that they
    // stand where they were drawn (the text engine gives a tab after some
    // clusters another width in a layout that starts at another line), or
    // linesFrom(span, span). `start` is where its text starts, `top` where
    // its first line stands, both from the paragraph's start.
    struct KeptLine
    {
        QTextLayout *layout = nullptr;
        QTextLine line;
        int start = 0;
        qreal top = 0;
    };
    KeptLine keptLine(const Span &span);
    // The line starts of the whole paragraph laid out at once, line by line
    // as the stretches are.
    static QList<int> wholeLineStarts(const QString &text, const QFont &font,
                                      const QTextOption &option, qreal width);

private:
    struct Stretch
    {
        int start = 0;
        bool anchored = false;
        bool laidOut = false;
        // Laid out: the starts of its lines, from its own start on, and
        // their advances in whole pixels.
        std::vector<int> starts;
        std::vector<std::uint16_t> advances;
        qreal height = 0;
        qreal widest = 0;
    };

    int stretchEnd(int index) const;
    qreal topOf(int index) const;
    void changed(int index) { firstChanged = qMin(firstChanged, index); }
    int stretchAt(int position) const;
    qreal estimate(int characters) const;
    // Lays out from the start of stretch `index` until `minimumLines` lines
    // are made and a later checkpoint, or a laid-out line start at or after
    // `settledFrom`, is met; a checkpoint or stretch passed over on the way
    // is dropped.
    void layOutFrom(int index, int minimumLines, int settledFrom);
    // Marks stretch `index` anchored, and the laid-out ones that its lines
    // lead to; or every stretch from `index` on provisional.
    void anchorFrom(int index);
    void unanchorFrom(int index);
    // A line start of the layout that follows `index` equal to `start`.
    bool meets(int index, int start) const;

    TextSource text;
    int textLength = 0;
    QFont font;
    QTextOption option;
    qreal width = 0;
    qreal lineAdvance = 1;
    qreal averageCharWidth = 1;
    std::vector<Stretch> stretches;
    int reach = defaultReach;
    // The first stretch changed since takeChangedFrom(), or more than any.
    int firstChanged = INT_MAX;

    // Text layouts of lines asked for lately, for drawing them and asking
    // where their characters stand; the newest first.
    struct Shown
    {
        std::unique_ptr<QTextLayout> layout;
        int start;
        int end;
    };
    std::vector<Shown> shown;
};

#endif
