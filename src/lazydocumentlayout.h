#ifndef LAZYDOCUMENTLAYOUT_H
#define LAZYDOCUMENTLAYOUT_H

#include "blockheights.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextOption>

class QTextLine;

// The layout of a plain-text document in which only the blocks that are
// shown or asked about are laid out. The toolkit's own layout for a QTextEdit
// lays out the whole document and repositions every following block after
// each change, so that opening, jumping to the end and typing near the top of
// a large file cost in proportion to the whole file.
//
// A block that is laid out has exactly the lines, positions and text option
// the toolkit's layout would give it. A block not laid out yet counts with a
// height estimated from the font's line height and its length. When an
// estimate above the view is corrected, the view's top moves with it
// (viewTopCorrected), so that the text on screen stays where it is.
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

    // Where the top of the view is, in document coordinates, as the pixels on
    // screen show it.
    qreal viewTop() const { return top; }
    void setViewTop(qreal y) { top = y; }

    struct View
    {
        qreal top;  // where the view must now start
        bool moved; // whether text that was on screen has moved
    };
    // Lays out every block that a view of `height` from `requestedTop` shows.
    // Estimates corrected above viewTop() move the returned top with them.
    View layOutView(qreal requestedTop, qreal height);

    // How many blocks are laid out now.
    int laidOutBlockCount() const;

    // A line that starts in a stretch without a line-break opportunity
    // longer than this is tried with wrap-anywhere first: word wrap would
    // look for the stretch's end from every line in it, which is quadratic.
    static constexpr int longestWordWrappedRun = 4096;

signals:
    // Estimates above the view were corrected: the view now starts at `y`.
    void viewTopCorrected(qreal y);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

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
    // Lays the block out if it has no lines, and puts its layout where the
    // block now stands.
    void ensureLaidOut(const QTextBlock &block) const;
    void layOutLines(const QTextBlock &block) const;
    qreal heightOf(const QTextBlock &block) const;
    enum Direction { Backwards, Forwards };
    // Lays out blocks from `block` on until, with `covered`, they fill more
    // than a screen.
    void layOutScreenful(QTextBlock block, Direction direction, qreal covered) const;
    void clearEveryLayout();
    void refreshMetrics();
    void reestimateAll();

    // Every public entry point that may lay out is one pass: what changed
    // is reported once, at its end.
    void beginPass(bool compensate) const;
    void endPass() const;

    mutable BlockHeights heights;
    qreal lineAdvance = 1;
    qreal averageCharWidth = 1;
    Settings settings;
    mutable qreal top = 0;

    mutable int passDepth = 0;
    mutable bool compensating = false;
    mutable bool sizeChanged = false;
    mutable qreal shift = 0;      // how far corrections above the view moved it
    mutable qreal movedFrom = -1; // the highest visible y whose text moved, or -1
    mutable qreal widestLine = 0;
    mutable qreal viewOffset = 0; // from the anchor to the view laid out   // for the width of a
                                  // document that does not wrap
};

#endif
