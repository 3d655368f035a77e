#ifndef PLAINTEXTEDIT_H
#define PLAINTEXTEDIT_H

#include <QTextEdit>

#include <optional>

class LazyDocumentLayout;

// A QTextEdit that takes only plain text from the clipboard and from drops,
// and gives out only plain text to copy, cut and drag.
//
// The documents are plain text files: formatting or pictures pasted from a web
// page would show in the editor but never reach the file, and a pasted picture
// would be saved as a stray U+FFFC character. setAcceptRichText(false) is not
// enough, because the editor still turns Markdown offered first into
// formatting, so every insertion goes through the text of the mime data.
//
// Its document is laid out only where it is shown (LazyDocumentLayout). What
// comes into view is laid out before it is drawn or scrolled in. Where that,
// or any question asked of the layout, corrects the estimated text above the
// view, the layout records it and the editor applies it once the work at
// hand is done: the scroll bar moves with the text above, so that nothing on
// screen jumps and no copied pixels go stale.
class PlainTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit PlainTextEdit(QWidget *parent = nullptr);

    // Text taken from the document raw, such as a selection, as plain text:
    // paragraph separators become line feeds, nothing else changes.
    static QString plainText(QString raw);

    // Where the caret of `cursor` stands in the view: cursorRect(), also in a
    // paragraph laid out in stretches, whose block holds no lines that the
    // toolkit's own answer could come from.
    QRect caretRect(const QTextCursor &cursor) const;
    QRect caretRect() const { return caretRect(textCursor()); }
    // The same for a position; no cursor is placed there in a paragraph in
    // stretches, where placing one has the whole paragraph analysed.
    QRect caretRect(int position) const;

    // Scrolls, as little as it takes, to show the text from `from` to `to`,
    // as the toolkit's editor shows a range a screen reader asks for.
    void showText(int from, int to);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // How far around the cursor an input method is told the text of a
    // paragraph in stretches, in characters.
    static constexpr int surroundingReach = 1024;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private slots:
    // Moves the scroll bar where the layout's corrections put the view's top,
    // and repaints what moved on screen.
    void applyCorrections();
    void repaintSelection();
    void repaintCaretBlocks();
    void repaintWithReach(const QRectF &rect);
    void showCaret(const QRectF &rect);
    // The cursor moved: a caret the editor blinks itself shows at once
    // where it is, as the toolkit's does.
    void restartBlink();

private:
    // Scrolls to show `rect` (in the document) as the toolkit's editor
    // shows the caret, and then brings the caret at `top` to the view's top
    // edge, or the one at `bottom` to its bottom edge, where that moved it.
    void showArea(const QRectF &rect, int top, int bottom);

    LazyDocumentLayout *lazyLayout() const;
    // Where the view shows the document from.
    QPoint viewOffset() const;

    // How far glyphs and the caret may reach past the box of their line.
    int reach() const;
    // The rows of the view from the block of `start` to the block of `end`.
    QRect rowsBetween(int start, int end) const;

    // Whether a key that moves the cursor by lines meets a paragraph laid
    // out in stretches within `lines` lines: the toolkit's moves read the
    // lines of a block's own layout, which such a paragraph leaves empty.
    bool movesThroughStretches(bool down, int lines) const;
    // Moves the cursor a line up or down, keeping its column as the
    // toolkit's moves keep it; false at the document's first or last line.
    bool moveByLine(QTextCursor &cursor, bool down, QTextCursor::MoveMode mode);
    // The moves of the keys the toolkit would read a block's own lines for;
    // false for another key.
    bool moveInStretches(QKeyEvent *event);
    // A character typed, or Backspace, in a paragraph laid out in
    // stretches; false for another key, or where the toolkit's editor does
    // more (a selection to replace, overwrite mode, the paragraph's start).
    bool typeInStretches(QKeyEvent *event);

    // Set while the view follows a correction: the text on screen has not
    // moved, so no pixels may be scrolled.
    bool viewFollowsCorrection = false;
    // The document's width as last drawn.
    qreal shownWidth = 0;
    // The selection as last drawn.
    int selectionStart = 0;
    int selectionEnd = 0;
    // Where the caret was drawn in a paragraph laid out in stretches, in
    // the document, or null.
    QRectF caretInStretches;
    // What was last typed in a paragraph in stretches, with the document's
    // state after it: typing on where it ended goes into the same undo step.
    enum class Typing { Nothing, Characters, Backspaces };
    struct
    {
        Typing kind = Typing::Nothing;
        int revision = -1;
        int position = -1;
        int undoSteps = -1;
    } typing;
    // The column kept by the last move by lines, and where it left the
    // cursor.
    qreal column = -1;
    int columnAt = -1;
    // Where the caret was, for the block it leaves.
    int caretPosition = 0;

    // The toolkit's text control repaints its caret at every blink, which
    // asks the caret's block for its line: in a paragraph in stretches that
    // has the text engine analyse the whole paragraph after every change.
    // There the editor blinks the caret itself, on the control's beat.
    QObject *control = nullptr;
    // Whether a timer event of the control is its caret's blink.
    bool isBlinkTick(int timerId) const;
    // Shows or hides the caret the editor blinks, and repaints it.
    void showOwnCaret(bool shown);
    // Gives the caret back to the control.
    void endOwnBlink();
    // While the editor blinks the caret: whether it shows it now.
    std::optional<bool> ownCaretShown;
};

#endif
