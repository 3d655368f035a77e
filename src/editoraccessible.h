#ifndef EDITORACCESSIBLE_H
#define EDITORACCESSIBLE_H

#include <QAccessibleWidget>
#include <QPair>

class LazyDocumentLayout;
class PlainTextEdit;
class QTextDocument;

// What a screen reader is told about the editor: what the toolkit's
// interface for a QTextEdit tells, from the editor's own layout.
//
// The toolkit's interface reads lines, character positions and word
// boundaries from a block's own text layout, through text cursors. A
// paragraph laid out in stretches has no lines there, and a cursor placed
// in it has the text engine analyse the whole paragraph: the toolkit would
// answer with empty rectangles, after seconds for a long line. Here the
// lines come from LazyDocumentLayout::lineAt(), the characters from the
// document one at a time, and a question about a character, its word or
// its line costs what the lines around it cost; the answers are those the
// toolkit's interface gives for the same text laid out whole. A sentence
// is looked for in its paragraph's whole text, as the toolkit looks for
// it. What sets the cursor or edits goes through a text cursor, as the
// toolkit's interface does, so that undo keeps the same steps.
class EditorAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface
{
public:
    explicit EditorAccessible(PlainTextEdit *editor);

    // Makes the toolkit ask this interface for every PlainTextEdit; once.
    static void install();

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    PlainTextEdit *editor() const;
    QTextDocument *document() const;
    LazyDocumentLayout *lazyLayout() const;
    QPoint scrollBarPosition() const;

    // Whether a text cursor may be put at `position`: the document's
    // positions, the one after its last character included.
    bool isPosition(int position) const;
    // Where a copy of the editor's cursor would stand after being set to
    // `position`: there if it may, and where it stood otherwise.
    int placed(int position) const;
    // The document's characters from `from` to `to`, as a cursor's
    // selection gives them (paragraph separators included).
    QString characters(int from, int to) const;

    // The boundaries around a cursor at `position`, as the toolkit's
    // interface finds them with its cursor's moves.
    QPair<int, int> boundaries(int position, QAccessible::TextBoundaryType type) const;
    // The moves of a text cursor, without one: a cursor placed in a
    // paragraph in stretches would have its whole text analysed.
    int nextCharacter(int position) const;
    int previousWord(int position) const;
    int startOfWord(int position) const;
    int endOfWord(int position) const;
    int startOfLine(int position) const;
    int endOfLine(int position) const;
    QPair<int, int> sentence(int position) const;
    bool isWordSeparator(int position) const;
    bool isSpace(int position) const;
};

#endif
