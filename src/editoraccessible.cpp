/*
 * Answers assistive technology's questions about a PlainTextEdit and carries out the selections
 * and edits it asks for. After install() has registered the factory, the toolkit obtains an
 * interface object for an editor through it. A question about a character, word, line or sentence
 * passes through placed(), which settles the position, then boundaries(), which picks the helper
 * for the unit, and ends in text(). Offsets are document positions, in which a paragraph's
 * separator takes one place. The object keeps no text or layout of its own, so an answer reflects
 * the editor at the moment of the call. Where the document has no LazyDocumentLayout, lines come
 * from the block's own text layout instead.
 */
#include "editoraccessible.h"

#include "lazydocumentlayout.h"
#include "plaintextedit.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The toolkit may call a factory once for each class name up the object's inheritance chain.
// Comparing with the object's own class name answers just at the most derived one, and a null
// result leaves the other names to other factories. A class derived from PlainTextEdit is still
// served, since the cast accepts it and its own name is the one compared.
QAccessibleInterface *editorFactory(const QString &className, QObject *object)
{
    auto *editor = qobject_cast<PlainTextEdit *>(object);
    if (!editor || className != QLatin1String(editor->metaObject()->className()))
        return nullptr;
    return new EditorAccessible(editor);
}

// The characters at which the toolkit's word moves stop besides spaces.
bool separates(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u'?':
    case u'!':
    case u'@':
    case u'#':
    case u'$':
    case u':':
    case u';':
    case u'-':
    case u'<':
    case u'>':
    case u'[':
    case u']':
    case u'(':
    case u')':
    case u'{':
    case u'}':
    case u'=':
    case u'/':
    case u'+':
    case u'%':
    case u'&':
    case u'^':
    case u'*':
    case u'\'':
    case u'"':
    case u'`':
    case u'~':
    case u'|':
    case u'\\':
        return true;
    // An underscore is not in the list, so "foo_bar" is one word, while "foo-bar" stops at the
    // hyphen.
    default:
        return false;
    }
}

// The end of a block's text, before its separator.
int blockEnd(const QTextBlock &block)
{
    // length() counts the separator: "abc" starting at 10 has length 4, so its text ends at 13,
    // which is also the separator's position. An empty block ends where it starts.
    return block.position() + block.length() - 1;
}

} // namespace

EditorAccessible::EditorAccessible(PlainTextEdit *editor)
    : QAccessibleWidget(editor, QAccessible::EditableText)
{
}

void EditorAccessible::install()
{
    // The initialiser of a function's static variable runs once, so repeated calls do not register
    // the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(editorFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

PlainTextEdit *EditorAccessible::editor() const
{
    return static_cast<PlainTextEdit *>(widget());
}

QTextDocument *EditorAccessible::document() const
{
    return editor()->document();
}

// Null when the document uses another layout; callers must test for it and fall back to the
// block's own text layout.
LazyDocumentLayout *EditorAccessible::lazyLayout() const
{
    return qobject_cast<LazyDocumentLayout *>(document()->documentLayout());
}

// The offset between document and viewport coordinates, in pixels: added to go from the viewport
// to the document, subtracted to come back.
QPoint EditorAccessible::scrollBarPosition() const
{
    return QPoint(editor()->horizontalScrollBar()->value(), editor()->verticalScrollBar()->value());
}

QString EditorAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return editor()->toPlainText();
    return QAccessibleWidget::text(t);
}

void EditorAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // A read-only editor ignores the request without an error, since this interface has no way to
    // report one.
    if (editor()->isReadOnly())
        return;
    // As plain text: the toolkit's interface would take markup as rich text,
    // which a plain-text document shows formatted and saves without it.
    editor()->setPlainText(text);
}

QAccessible::State EditorAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = true;
    if (editor()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    return state;
}

// The result is an untyped pointer that the caller casts straight to the interface it asked for.
// With several base classes each base lies at its own address within the object, so the cast to
// the exact base must come before the conversion to void; returning plain `this` would hand out
// the wrong address.
void *EditorAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

// The editor has at most one selection, index 0. Both offsets are set to 0 first, so another index
// or an absent selection gives an empty range, not leftover values.
void EditorAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = editor()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

int EditorAccessible::selectionCount() const
{
    return editor()->textCursor().hasSelection() ? 1 : 0;
}

// With room for one selection, adding one replaces the one there.
void EditorAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void EditorAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    // textCursor() returns a copy, so the change shows only once it is set back. Clearing the
    // selection leaves the cursor at its position and moves the anchor to it.
    QTextCursor cursor = editor()->textCursor();
    cursor.clearSelection();
    editor()->setTextCursor(cursor);
}

void EditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The anchor goes to the start and the cursor to the end, so the cursor is left at
    // `endOffset`. A start greater than the end makes a backward selection, which selection()
    // still reports in ascending order.
    QTextCursor cursor = editor()->textCursor();
    cursor.setPosition(startOffset, QTextCursor::MoveAnchor);
    cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
    editor()->setTextCursor(cursor);
}

int EditorAccessible::cursorPosition() const
{
    return editor()->textCursor().position();
}

void EditorAccessible::setCursorPosition(int position)
{
    QTextCursor cursor = editor()->textCursor();
    cursor.setPosition(position);
    editor()->setTextCursor(cursor);
}

bool EditorAccessible::isPosition(int position) const
{
    return position >= 0 && position < document()->characterCount();
}

int EditorAccessible::placed(int position) const
{
    return isPosition(position) ? position : editor()->textCursor().position();
}

QString EditorAccessible::characters(int from, int to) const
{
    const QTextDocument *doc = document();
    QString text;
    text.reserve(qMax(0, to - from));
    // A short stretch a character at a time, a long one a block at a time:
    // a block's text is all of it, however long.
    constexpr int shortRun = 4096;
    // Each round takes one block's part of the range, then its separator if the range goes past
    // it. For "ab" and "cd" in two paragraphs, with from 1 and to 4: the first block's separator
    // is at 2, so "b" and the separator are added and `at` becomes 3; the second block adds "c"
    // and stops, as its separator at 5 is beyond the range.
    for (int at = from; at < to;) {
        const QTextBlock block = doc->findBlock(at);
        const int separator = blockEnd(block);
        const int end = qMin(to, separator);
        if (end - at > shortRun) {
            text += block.text().mid(at - block.position(), end - at);
        } else {
            for (int i = at; i < end; ++i)
                text += doc->characterAt(i);
        }
        if (to > separator)
            text += doc->characterAt(separator);
        at = separator + 1;
    }
    return text;
}

QString EditorAccessible::text(int startOffset, int endOffset) const
{
    // As a copy of the editor's cursor selects: where a position is not
    // one of the document's, the cursor stays where it was.
    const QTextCursor cursor = editor()->textCursor();
    // The order matters: a valid start moves both ends, as setting a cursor without keeping its
    // anchor does, and a valid end then moves only the position. So a valid start with an end
    // outside the document gives an empty text, and an invalid start measures from the anchor of
    // the editor's own cursor.
    int anchor = cursor.anchor();
    int position = cursor.position();
    if (isPosition(startOffset))
        anchor = position = startOffset;
    if (isPosition(endOffset))
        position = endOffset;
    // Paragraphs end in line feeds, as in the editor's plain text.
    return characters(qMin(anchor, position), qMax(anchor, position))
        .replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

int EditorAccessible::characterCount() const
{
    // The document counts a separator after its last paragraph too, which is not text the user
    // typed. An empty document therefore gives 0.
    return document()->characterCount() - 1;
}

bool EditorAccessible::isSpace(int position) const
{
    return document()->characterAt(position).isSpace();
}

bool EditorAccessible::isWordSeparator(int position) const
{
    return separates(document()->characterAt(position));
}

int EditorAccessible::nextCharacter(int position) const
{
    const QTextDocument *doc = document();
    if (position >= doc->characterCount())
        return position;
    const QTextBlock block = doc->findBlock(position);
    const int end = blockEnd(block);
    // At the end of a paragraph's text the next step crosses the separator into the next
    // paragraph's start.
    if (position >= end)
        return end + 1;
    // A block laid out whole already knows its cursor positions, so its own layout answers. Only a
    // block in stretches needs the search below.
    const LazyDocumentLayout *layout = lazyLayout();
    if (!layout || !layout->isInStretches(block))
        return block.position() + block.layout()->nextCursorPosition(position - block.position());
    // From the start of the line that holds it, which is where a cluster
    // starts in the whole paragraph too, to past the cluster it starts.
    const LazyDocumentLayout::PlacedLine line = layout->lineAt(position);
    const int from = line.line.isValid() ? line.text + line.line.textStart() : position;
    // The window starts at 64 characters past the position and doubles until the answer is
    // certain. A boundary at the very end of the window may be there only because the text was
    // cut, so it counts only when the window reaches the block's end. For example, a cluster
    // longer than 64 characters gives no boundary before the first cut and is tried again with
    // 128.
    for (int reach = 64;; reach *= 2) {
        const int to = qMin(end, position + reach);
        const QString text = characters(from, to);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        finder.setPosition(position - from);
        const int next = finder.toNextBoundary();
        if ((next >= 0 && from + next < to) || to == end)
            return next < 0 ? end : from + next;
    }
}

int EditorAccessible::previousWord(int position) const
{
    if (position <= 0)
        return 0;
    const QTextBlock block = document()->findBlock(position);
    const int start = block.position();
    // From a paragraph's start the move goes to the end of the paragraph before, one position back
    // over its separator. Position 0 was answered above, so this cannot go negative.
    if (position == start)
        return start - 1;
    // Spaces before the position are skipped first, then either a run of separators or a run of
    // other characters. In "foo bar", 7 gives 4, and 4 skips the space and gives 0. In "a, b", 3
    // skips the space and stops at 1, before the comma. The search stays within the block.
    int at = position;
    while (at > start && isSpace(at - 1))
        --at;
    if (at > start && isWordSeparator(at - 1)) {
        --at;
        while (at > start && isWordSeparator(at - 1))
            --at;
    } else {
        while (at > start && !isSpace(at - 1) && !isWordSeparator(at - 1))
            --at;
    }
    return at;
}

int EditorAccessible::startOfWord(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    const int end = blockEnd(block);
    if (position == block.position())
        return position;
    // Already at a word's start.
    if (position == end && (isSpace(position - 1) || isWordSeparator(position - 1)))
        return position;
    // Moving back from one past the position keeps a position at a word's first letter in that
    // word. In "foo bar", 4 becomes previousWord(5), which is 4, where previousWord(4) would give
    // 0. On the space at 3 the result is 0, so a space belongs to the word before it. At the
    // block's end there is no character to step past.
    return previousWord(position < end ? position + 1 : position);
}

int EditorAccessible::endOfWord(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    const int end = blockEnd(block);
    if (position >= end)
        return position;
    int at = position;
    // A run of separators counts as a word of its own. Trailing spaces are not included: from 0 in
    // "foo bar" the result is 3. A position on a space is returned unchanged.
    if (isWordSeparator(at)) {
        ++at;
        while (at < end && isWordSeparator(at))
            ++at;
    } else {
        while (at < end && !isSpace(at) && !isWordSeparator(at))
            ++at;
    }
    return at;
}

int EditorAccessible::startOfLine(int position) const
{
    const LazyDocumentLayout *layout = lazyLayout();
    const QTextBlock block = document()->findBlock(position);
    if (!layout)
        return block.position() +
               block.layout()->lineForTextPosition(position - block.position()).textStart();
    // `text` is the document position that the line's own offsets count from, so adding
    // textStart() gives a document position. Without a valid line the paragraph's start stands in.
    const LazyDocumentLayout::PlacedLine line = layout->lineAt(position);
    return line.line.isValid() ? line.text + line.line.textStart() : block.position();
}

int EditorAccessible::endOfLine(int position) const
{
    const QTextDocument *doc = document();
    const QTextBlock block = doc->findBlock(position);
    const LazyDocumentLayout *layout = lazyLayout();
    LazyDocumentLayout::PlacedLine line;
    if (layout) {
        line = layout->lineAt(position);
    } else {
        line.line = block.layout()->lineForTextPosition(position - block.position());
        line.text = block.position();
    }
    // An empty line has no last character to look at below, so the paragraph's end is the answer.
    if (!line.line.isValid() || line.line.textLength() == 0)
        return blockEnd(block);
    const int lineEnd = line.text + line.line.textStart() + line.line.textLength();
    int end = qMin(lineEnd, doc->characterCount() - 1);
    // A wrapped line ends before the space it broke at.
    if (lineEnd < blockEnd(block) && doc->characterAt(lineEnd - 1).isSpace())
        --end;
    return end;
}

QPair<int, int> EditorAccessible::sentence(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    QPair<int, int> result(block.position(), blockEnd(block));
    const QString text = characters(result.first, result.second);
    const int within = position - result.first;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    finder.setPosition(within);
    // A position already at a sentence's start keeps it; otherwise the finder steps back to one.
    // The next boundary is then searched from where the finder stands, so this step must come
    // first. In "Hi. Go on." in a block at 100, position 105 is 5 within the text: back to 4, on
    // to 10, giving 104 to 110. Where no boundary is found, the paragraph's own limits remain.
    int previous = within;
    if (!(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
        previous = finder.toPreviousBoundary();
    const int next = finder.toNextBoundary();
    if (next != -1)
        result.second = result.first + next;
    if (previous != -1)
        result.first += previous;
    return result;
}

QPair<int, int> EditorAccessible::boundaries(int position, QAccessible::TextBoundaryType type) const
{
    QPair<int, int> result;
    switch (type) {
    case QAccessible::CharBoundary:
        result.first = position;
        result.second = nextCharacter(position);
        break;
    case QAccessible::WordBoundary:
        result.first = startOfWord(position);
        // The end is searched from the start just found, not from `position`: a position on the
        // space after a word would otherwise end at itself.
        result.second = endOfWord(result.first);
        break;
    case QAccessible::SentenceBoundary:
        result = sentence(position);
        break;
    case QAccessible::LineBoundary:
        result.first = startOfLine(position);
        result.second = endOfLine(result.first);
        break;
    // The range stops before the separator, so an empty paragraph gives an empty range.
    case QAccessible::ParagraphBoundary: {
        const QTextBlock block = document()->findBlock(position);
        result.first = block.position();
        result.second = blockEnd(block);
        break;
    }
    case QAccessible::NoBoundary:
        result.first = 0;
        result.second = characterCount();
        break;
    }
    return result;
}

QString EditorAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int *startOffset, int *endOffset) const
{
    const int position = placed(offset);
    QPair<int, int> found = boundaries(position, boundaryType);
    // The character before the unit at the position lies in the unit before, so asking again from
    // there finds it. In "foo bar" position 5 is in 4 to 7, and asking at 3 gives 0 to 3. When the
    // unit starts at 0 there is nothing before it, and the unit at the position is returned.
    found = boundaries(isPosition(found.first - 1) ? found.first - 1 : position, boundaryType);
    *startOffset = found.first;
    *endOffset = found.second;
    return text(found.first, found.second);
}

QString EditorAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int *startOffset, int *endOffset) const
{
    const int position = placed(offset);
    QPair<int, int> found = boundaries(position, boundaryType);
    // The second question is asked at the end of the first unit. For characters in "abc", position
    // 1 gives 1 to 2, and asking at 2 gives 2 to 3. An end outside the document falls back to the
    // position itself.
    found = boundaries(isPosition(found.second) ? found.second : position, boundaryType);
    *startOffset = found.first;
    *endOffset = found.second;
    return text(found.first, found.second);
}

QString EditorAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                       int *startOffset, int *endOffset) const
{
    const QPair<int, int> found = boundaries(placed(offset), boundaryType);
    *startOffset = found.first;
    *endOffset = found.second;
    return text(found.first, found.second);
}

QRect EditorAccessible::characterRect(int offset) const
{
    const QTextDocument *doc = document();
    const QTextBlock block = doc->findBlock(offset);
    if (!block.isValid())
        return QRect();
    LazyDocumentLayout::PlacedLine line;
    if (const LazyDocumentLayout *layout = lazyLayout()) {
        line = layout->lineAt(offset);
    } else {
        line.line = block.layout()->lineForTextPosition(offset - block.position());
        line.text = block.position();
        line.origin = block.layout()->position();
    }
    QRect rect;
    if (!line.line.isValid())
        return rect;
    // cursorToX() expects an offset in the line's own layout, which counts from `line.text`, not
    // from the block or the document.
    const qreal x = line.line.cursorToX(offset - line.text);
    // The format of the character, or at a paragraph's end that of its
    // separator: both with the document's font.
    QTextCharFormat format = block.charFormat();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().contains(offset)) {
            format = it.fragment().charFormat();
            break;
        }
    }
    const QFontMetrics metrics(format.font());
    // At the document's last position the next offset is not valid, so text() gives an empty
    // string and the rectangle stays without size.
    const QString character = text(offset, offset + 1);
    if (!character.isEmpty()) {
        const int width = metrics.horizontalAdvance(character);
        const int height = metrics.height();
        // The top is measured from the line's baseline, so a character in a smaller font than the
        // line's tallest still sits on it. With a line ascent of 20, a font descent of 4 and a
        // height of 16, the top is 20 + 4 - 16 = 8 below the line's top, and the baseline 12 below
        // that.
        rect = QRect(
            int(line.origin.x() + x),
            int(line.origin.y() + line.line.y() + line.line.ascent() + metrics.descent() - height),
            width, height);
        rect.moveTo(editor()->viewport()->mapToGlobal(rect.topLeft()));
    }
    // The rectangle was built in document coordinates but mapped as if they were the viewport's;
    // taking off the scroll offset makes up the difference.
    rect.translate(-scrollBarPosition());
    return rect;
}

int EditorAccessible::offsetAtPoint(const QPoint &point) const
{
    // The reverse of the mapping in characterRect(): screen to viewport, then viewport to
    // document. The exact hit test gives -1 where the point is on no text.
    const QPoint at = editor()->viewport()->mapFromGlobal(point) + scrollBarPosition();
    return document()->documentLayout()->hitTest(at, Qt::ExactHit);
}

void EditorAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Offsets outside the document become the cursor's position, so showText() is given valid
    // ones.
    editor()->showText(placed(startIndex), placed(endIndex));
}

QString EditorAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // -2 asks about the cursor's position, -1 and the end about the last
    // character.
    if (offset == -2)
        offset = cursorPosition();
    const int count = characterCount();
    if (offset == -1 || offset == count)
        offset = count - 1;
    // An empty document ends here as well: its count is 0, so offset 0 becomes -1 above.
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    const QTextBlock block = document()->findBlock(placed(offset));
    const int start = block.position();
    const int end = start + block.length();
    QTextBlock::iterator it = block.begin();
    // Follows the end of the last fragment passed. When no fragment holds the offset, as on a
    // paragraph's separator, the range runs from there to the block's end with the block's
    // character format. For "ab" followed by another paragraph, offset 2 gives 2 to 3.
    int afterLast = start;
    for (; !it.atEnd(); ++it) {
        if (it.fragment().contains(offset))
            break;
        afterLast = it.fragment().position() + it.fragment().length();
    }
    QTextCharFormat charFormat;
    if (!it.atEnd()) {
        charFormat = it.fragment().charFormat();
        *startOffset = qMax(it.fragment().position(), start);
        *endOffset = qMin(it.fragment().position() + it.fragment().length(), end);
    } else {
        charFormat = block.charFormat();
        *startOffset = afterLast;
        *endOffset = end;
    }
    const QTextBlockFormat blockFormat = block.blockFormat();
    const QFont font = charFormat.font();

    QList<QPair<QString, QString>> attributes;
    const auto add = [&attributes](const char *name, const QString &value) {
        attributes.append({QLatin1String(name), value});
    };
    QString family = font.families().value(0);
    if (!family.isEmpty()) {
        // These characters have a meaning in the name:value; list, so each gets a backslash before
        // it. The backslash must be first: replaced later, it would double those just added. "A:B"
        // becomes "A\:B".
        for (const char *special : {"\\", ":", ",", "=", ";", "\""})
            family.replace(QLatin1String(special), QLatin1String("\\") + QLatin1String(special));
        add("font-family", QLatin1Char('"') + family + QLatin1Char('"'));
    }
    if (const int size = int(font.pointSize()))
        add("font-size", QStringLiteral("%1pt").arg(size));
    add("font-weight",
        font.weight() > QFont::Normal ? QStringLiteral("bold") : QStringLiteral("normal"));
    add("font-style", font.style() == QFont::StyleItalic    ? QStringLiteral("italic")
                      : font.style() == QFont::StyleOblique ? QStringLiteral("oblique")
                                                            : QStringLiteral("normal"));
    if (font.strikeOut())
        add("text-line-through-type", QStringLiteral("single"));
    // The underline can be set as a style of the format or only as a property of the font; the
    // font's is consulted when the format names no style.
    QTextCharFormat::UnderlineStyle underline = charFormat.underlineStyle();
    if (underline == QTextCharFormat::NoUnderline && font.underline())
        underline = QTextCharFormat::SingleUnderline;
    QString underlineStyle;
    switch (underline) {
    case QTextCharFormat::NoUnderline:
        break;
    case QTextCharFormat::SingleUnderline:
        underlineStyle = QStringLiteral("solid");
        break;
    case QTextCharFormat::DashUnderline:
        underlineStyle = QStringLiteral("dash");
        break;
    case QTextCharFormat::DotLine:
        underlineStyle = QStringLiteral("dash");
        break;
    case QTextCharFormat::DashDotLine:
        underlineStyle = QStringLiteral("dot-dash");
        break;
    case QTextCharFormat::DashDotDotLine:
        underlineStyle = QStringLiteral("dot-dot-dash");
        break;
    case QTextCharFormat::WaveUnderline:
        underlineStyle = QStringLiteral("wave");
        break;
    case QTextCharFormat::SpellCheckUnderline:
        underlineStyle = QStringLiteral("wave");
        break;
    }
    if (!underlineStyle.isEmpty()) {
        add("text-underline-style", underlineStyle);
        add("text-underline-type", QStringLiteral("single"));
    }
    if (block.textDirection() == Qt::RightToLeft)
        add("writing-mode", QStringLiteral("rl"));
    const QTextCharFormat::VerticalAlignment alignment = charFormat.verticalAlignment();
    add("text-position", alignment == QTextCharFormat::AlignSubScript ? QStringLiteral("sub")
                         : alignment == QTextCharFormat::AlignSuperScript
                             ? QStringLiteral("super")
                             : QStringLiteral("baseline"));
    const auto rgb = [](const QColor &color) {
        return QStringLiteral("rgb(%1,%2,%3)")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue());
    };
    // A format with no brush set has no solid pattern, so a colour is reported only where one was
    // given.
    if (charFormat.background().style() == Qt::SolidPattern)
        add("background-color", rgb(charFormat.background().color()));
    if (charFormat.foreground().style() == Qt::SolidPattern)
        add("color", rgb(charFormat.foreground().color()));
    // The mask keeps only the horizontal flags, since a vertical flag combined with one of them
    // would match no case.
    switch (blockFormat.alignment() &
            (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify)) {
    case Qt::AlignLeft:
        add("text-align", QStringLiteral("left"));
        break;
    case Qt::AlignRight:
        add("text-align", QStringLiteral("right"));
        break;
    case Qt::AlignHCenter:
        add("text-align", QStringLiteral("center"));
        break;
    case Qt::AlignJustify:
        add("text-align", QStringLiteral("justify"));
        break;
    }
    QString result;
    for (const auto &[name, value] : attributes)
        result += name + QLatin1Char(':') + value + QLatin1Char(';');
    return result;
}

void EditorAccessible::deleteText(int startOffset, int endOffset)
{
    // The cursor is a copy, but its edits go to the shared document at once, so it need not be set
    // back. The editor's own cursor is moved only as the edit shifts it.
    QTextCursor cursor = editor()->textCursor();
    cursor.setPosition(startOffset);
    cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void EditorAccessible::insertText(int offset, const QString &text)
{
    QTextCursor cursor = editor()->textCursor();
    cursor.setPosition(offset);
    cursor.insertText(text);
}

void EditorAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    QTextCursor cursor = editor()->textCursor();
    cursor.setPosition(startOffset);
    cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
    // Removing the text leaves the cursor where the range began, so the new text goes in at that
    // place.
    cursor.removeSelectedText();
    cursor.insertText(text);
}
