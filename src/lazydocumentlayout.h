#ifndef LAZYDOCUMENTLAYOUT_H
#define LAZYDOCUMENTLAYOUT_H

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QList>
#include <QTextOption>

// The layout of a plain-text document in which only the blocks that are
// shown or asked about are laid out: the toolkit's own layout for a
// QTextEdit lays out the whole document, and repositions every following
// block after each change, so that opening, jumping to the end and typing
// near the top of a large file cost in proportion to the whole file.
//
// Block heights are kept in a Fenwick tree over the block numbers, so that
// the position of any block, the block at any height and a changed height
// cost a logarithm of the number of blocks. A block not laid out yet counts
// with a height estimated from the font's line height and its length, which
// is corrected when it is laid out. A paragraph with a run of text too long
// for word wrap (which is quadratic in such a run) wraps anywhere instead.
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

    // How many blocks are laid out at the current width.
    int laidOutBlockCount() const;

    // A run of this many characters without a space wraps anywhere.
    static constexpr int longestWordWrappedRun = 4096;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // Heights by block number, with prefix sums.
    class Heights
    {
    public:
        void assign(QList<qreal> values);
        void set(int index, qreal value);
        qreal at(int index) const { return values[index]; }
        qreal before(int index) const; // sum of the heights of blocks 0 .. index - 1
        qreal total() const { return before(int(values.size())); }
        int indexAt(qreal y) const; // the block whose span holds y, clamped
        int size() const { return int(values.size()); }
        // Replaces `count` heights from `first` on by `replacement`.
        void replace(int first, int count, const QList<qreal> &replacement);

    private:
        void rebuild();
        QList<qreal> values;
        QList<qreal> tree; // Fenwick tree, 1-based
    };

    qreal availableWidth() const;
    qreal margin() const;
    qreal estimatedHeight(const QTextBlock &block, qreal width) const;
    qreal laidOutHeight(const QTextBlock &block) const;
    bool isLaidOut(const QTextBlock &block) const;
    // Lays the block out if it is not yet; returns whether its height changed.
    bool ensureLaidOut(const QTextBlock &block) const;
    qreal heightOf(const QTextBlock &block) const;
    // Lays out blocks from `block` on until, with `covered`, they fill more
    // than a screen.
    enum Direction { Backwards, Forwards };
    void layOutScreenful(QTextBlock block, Direction direction, qreal covered) const;
    void reportSizeChange() const;
    // Whether what every block's layout depends on has changed since last asked.
    bool settingsChanged();
    void refreshMetrics();
    void reestimate(const QTextBlock &first, int count, QList<qreal> *out) const;

    mutable Heights heights;
    // Raised whenever every layout becomes stale (another width, font or
    // text option); a block stores the generation it was laid out in.
    int generation = 1;
    qreal lineHeight = 1;
    qreal averageCharWidth = 1;
    mutable bool sizeChanged = false;

    struct Settings
    {
        qreal width = -1;
        qreal margin = -1;
        QFont font;
        QTextOption::WrapMode wrapMode = QTextOption::NoWrap;
        QTextOption::Flags flags;
    };
    Settings settings;
};

#endif
