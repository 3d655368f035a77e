#ifndef LAZYDOCUMENTLAYOUT_H
#define LAZYDOCUMENTLAYOUT_H

#include "blockheights.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextLine>
#include <QTextOption>
#include <QTimer>

#include <functional>
#include <optional>

class LongBlockLayout;
class QTextLayout;

// The layout of a plain-text document in which only the blocks that are
// shown or asked about are laid out. The toolkit's own layout for a QTextEdit
// lays out the whole document and repositions every following block after
// each change, so that opening, jumping to the end and typing near the top of
// a large file cost in proportion to the whole file.
//
// A block that is laid out has the lines, positions and text option the
// toolkit's layout gives a block of default format (all a plain-text document
// holds). A block not laid out yet counts with a height estimated from the
// font's line height and its length, and owns no QTextLayout: the layout
// keeps its own record of the blocks it laid out, beside their heights.
//
// Laying out corrects estimates. A correction above the view's top moves that
// top (viewTop()) with it, so that the text on screen stays where it is; the
// layout only records that, and the editor applies it after the query or the
// pass that caused it (takeCorrection()). Queries never emit a signal.
class LazyDocumentLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT

public:
    explicit LazyDocumentLayout(QTextDocument *document);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // Where the top of the view is, in document coordinates, corrections
    // included: the text on screen starts there.
    qreal viewTop() const { return top; }
    // The editor shows the view from `y` now (its scroll bar's value).
    void setViewTop(qreal y) { top = shownTop = y; }

    struct View
    {
        qreal top;      // where the view now starts
        qreal scrolled; // how far down the text on screen moves on screen
        bool moved;     // whether text that was on screen has moved within itself
    };
    // Lays out every block that a view of `height` from `requestedTop` shows,
    // `requestedTop` being in today's coordinates. Estimates corrected above
    // the text that was on screen move the returned top with them.
    View layOutView(qreal requestedTop, qreal height);

    // Lays out what a page step from the cursor's block passes over and the
    // page the view then shows, so that the step measures true heights.
    void prepareForPageStep(const QTextBlock &cursorBlock, bool down, qreal height);

    // What the layout changed since the last call that the editor must
    // apply: where the view's top now is, whether the document's size
    // changed, and the highest y (document coordinates) at which text on
    // screen moved, or -1.
    struct Correction
    {
        bool pending;
        qreal top;
        bool resized;
        qreal movedFrom;
    };
    Correction takeCorrection();
    // Tells the editor the document's size (documentSizeChanged).
    void announceSize();

    // How many blocks are laid out now, and whether one is.
    int laidOutBlockCount() const { return heights.laidOutCount(); }
    bool isLaidOut(int blockNumber) const;

    // A paragraph longer than this many characters that wraps is laid out
    // in stretches (LongBlockLayout), from where it is shown or asked about:
    // laid out whole, it would cost seconds to show and again after every
    // key. Its block's own QTextLayout then holds no lines, and the editor
    // asks this layout instead where its lines and characters stand.
    static constexpr int longBlockCharacters = 65536;
    bool isInStretches(const QTextBlock &block) const;
    // The paragraph's lines as laid out so far, for a block in stretches.
    const LongBlockLayout *stretchesOf(const QTextBlock &block) const;

    // The line that holds a position, laid out if it was not: `text` is the
    // position in the document at which the text of `line`'s layout starts,
    // and the layout stands where the line is in the document. For a block
    // in stretches the line belongs to a layout of a few lines kept for the
    // asks that follow; it stays valid until the layout changes.
    struct PlacedLine
    {
        QTextLine line;
        int text = 0;
        QPointF origin; // where the line's layout stands
    };
    PlacedLine lineAt(int position) const;
    // Where the caret at `position` stands, as the toolkit's text control
    // would place it in a block laid out whole.
    QRectF caretRect(int position) const;
    // While the editor blinks the caret itself, where the caret is shown: a
    // position, or -1 while it is hidden; without a value, where the
    // toolkit's control says.
    void setShownCaret(std::optional<int> position) { shownCaret = position; }

    // A line that starts inside a stretch without a line-break opportunity,
    // where more than this many characters of the stretch are left from the
    // line's start on, is tried with wrap-anywhere first: word wrap would
    // look for the stretch's end from every line in it, which is quadratic.
    static constexpr int longestWordWrappedRun = 4096;

signals:
    // Estimates were brought up to date in the background, and what that
    // changed waits to be applied (takeCorrection()).
    void correctionsRecorded();

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private slots:
    // Estimates a stretch of the blocks not laid out again, for the width,
    // font and option of today, and comes back for the next one.
    void refreshEstimates();

private:
    struct Settings
    {
        qreal width = -1;
        qreal margin = -1;
        QFont font;
        QTextOption option;
        bool operator==(const Settings &other) const;
    };

    qreal margin() const;
    qreal lineWidth() const;
    qreal blockTop(int number) const;
    qreal estimatedHeight(const QTextBlock &block) const;
    // How much is laid out around a block asked about that has nothing laid
    // out beside it: a view's height, or a tall screen's before one is known.
    qreal neighbourhood() const;
    // Lays the block out if it has no lines, and puts its layout where the
    // block now stands.
    void ensureLaidOut(const QTextBlock &block) const;
    void layOutLines(const QTextBlock &block) const;
    // A laid-out block's height changed from `before` to `after`.
    void recordChange(qreal y, qreal before, qreal after) const;
    qreal heightOf(const QTextBlock &block) const;
    enum Direction { Backwards, Forwards };
    // Lays out blocks from `block` on until, with `covered`, they fill
    // `extent`; returns the first block not laid out.
    QTextBlock layOutStretch(QTextBlock block, Direction direction, qreal covered,
                             qreal extent) const;
    // Drops the lines of every block laid out, for a new width, font or
    // option: a step per laid-out block and per bucket of the index.
    void clearLaidOut();
    void refreshMetrics();
    void estimateAll();
    void keepViewAfterRelayout(int anchorBlock, qreal anchorOffset);

    // Whether a block is long enough, and the layout wrapping, for it to be
    // laid out in stretches.
    bool wantsStretches(const QTextBlock &block) const;
    // The block's stretches, made (with nothing laid out) if there are none.
    LongBlockLayout *stretchesFor(const QTextBlock &block) const;
    static void dropStretches(QTextBlock block);
    // Lays out the stretches of the block between `from` and `to`
    // (document coordinates) and takes the heights that changes.
    void layOutStretchesBetween(const QTextBlock &block, qreal from, qreal to) const;
    // Changes what is laid out of the block's stretches and takes the
    // heights that changes into the index, keeping the view's top where
    // the text there stays.
    void changeStretches(const QTextBlock &block,
                         const std::function<void(LongBlockLayout *)> &change) const;
    void takeStretchWidth(int number, const LongBlockLayout *stretches) const;
    // Takes the paragraph's height into the index, as a correction from
    // where its stretches changed.
    void takeStretchHeights(const QTextBlock &block) const;
    QTextOption optionFor(const QTextBlock &block) const;
    int hitTestStretches(const QTextBlock &block, const QPointF &point,
                         Qt::HitTestAccuracy accuracy) const;
    // Draws what the area asks for of a paragraph in stretches.
    void drawStretches(QPainter *painter, const PaintContext &context, const QTextBlock &block,
                       const QRectF &area, const QRectF &selectionArea, int cursorWidth) const;
    // Has the text engine analyse the whole text of a paragraph in
    // stretches for the toolkit's text control (analyseForControl()): at
    // once after a change about as large as the paragraph, otherwise once
    // the text has rested for a moment.
    void analyseAfterChange(const QTextBlock &block, int changed);
    void analyseForControl(const QTextBlock &block) const;

    mutable BlockHeights heights;
    qreal lineAdvance = 1;
    qreal averageCharWidth = 1;
    Settings settings;
    qreal viewHeight = 0;
    bool textChanged = false; // since the last documentChanged
    // After a change of width, font or option, the blocks not laid out keep
    // the estimates they had; they are estimated again in the background
    // from this block on, or -1.
    int refreshFrom = -1;
    QTimer refreshTimer;
    // A position in the paragraph in stretches whose analysis waits for the
    // text to rest, or -1.
    int analysisAt = -1;
    QTimer analysisTimer;

    mutable qreal top = 0; // the view's top as corrections move it
    qreal shownTop = 0;    // the view's top the editor last showed
    // Set while what corrections change above the view moves its top with
    // them, so that the text on screen stays where it is.
    mutable bool keepingViewTop = false;
    mutable bool sizeChanged = false;
    mutable qreal movedFrom = -1; // the highest y whose text moved, or -1
    std::optional<int> shownCaret;
};

#endif
