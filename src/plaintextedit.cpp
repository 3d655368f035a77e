#include "plaintextedit.h"

#include "editoraccessible.h"
#include "lazydocumentlayout.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QAbstractUndoItem>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <QtMath>

namespace {

// Changes nothing: it only keeps the step it ends apart from the next one.
class UndoStepEnd : public QAbstractUndoItem
{
public:
    void undo() override {}
    void redo() override {}
};

} // namespace

PlainTextEdit::PlainTextEdit(QWidget *parent) : QTextEdit(parent)
{
    // A screen reader asks this editor's own interface: the toolkit's reads
    // lines from where a paragraph laid out in stretches has none.
    EditorAccessible::install();
    setAcceptRichText(false);
    // Only what is shown is laid out, however long the document.
    auto *layout = new LazyDocumentLayout(document());
    document()->setDocumentLayout(layout);
    connect(layout, SIGNAL(correctionsRecorded()), this, SLOT(applyCorrections()));
    connect(this, SIGNAL(selectionChanged()), this, SLOT(repaintSelection()));
    // An undo that takes the selection away with its text does not tell
    // of the selection.
    connect(this, SIGNAL(cursorPositionChanged()), this, SLOT(repaintSelection()));
    connect(this, SIGNAL(cursorPositionChanged()), this, SLOT(repaintCaretBlocks()));
    connect(this, SIGNAL(cursorPositionChanged()), this, SLOT(restartBlink()));
    // What the toolkit's text control repaints (a changed block, the caret as
    // it moves and blinks) it repaints within the boxes of lines, but glyphs
    // reach past them: the tail of a j into the margin, a mark above a
    // letter, the caret's direction mark a pixel above its line.
    for (QObject *child : children()) {
        if (child->inherits("QWidgetTextControl")) {
            control = child;
            control->installEventFilter(this);
            connect(child, SIGNAL(updateRequest(QRectF)), this, SLOT(repaintWithReach(QRectF)));
            // The caret is shown through this editor's own slot, which
            // then calls the toolkit's: it must know where the view was.
            if (disconnect(child, SIGNAL(visibilityRequest(QRectF)), this,
                           SLOT(_q_ensureVisible(QRectF)))) {
                connect(child, SIGNAL(visibilityRequest(QRectF)), this, SLOT(showCaret(QRectF)));
            }
        }
    }
}

QPoint PlainTextEdit::viewOffset() const
{
    const QScrollBar *bar = horizontalScrollBar();
    return QPoint(isRightToLeft() ? bar->maximum() - bar->value() : bar->value(),
                  verticalScrollBar()->value());
}

QRect PlainTextEdit::caretRect(const QTextCursor &cursor) const
{
    const LazyDocumentLayout *layout = lazyLayout();
    if (!layout || cursor.isNull() || !layout->isInStretches(cursor.block()))
        return cursorRect(cursor);
    return layout->caretRect(cursor.position()).translated(-viewOffset()).toRect();
}

QRect PlainTextEdit::caretRect(int position) const
{
    const LazyDocumentLayout *layout = lazyLayout();
    if (layout && layout->isInStretches(document()->findBlock(position)))
        return layout->caretRect(position).translated(-viewOffset()).toRect();
    QTextCursor cursor(document());
    cursor.setPosition(position);
    return cursorRect(cursor);
}

void PlainTextEdit::showText(int from, int to)
{
    // The caret's rectangle at `from`, stretched to the bottom right of the
    // one at `to`, in the document.
    QRect rect = caretRect(from);
    rect.setBottomRight(caretRect(to).bottomRight());
    rect.moveTo(rect.x() + horizontalScrollBar()->value(), rect.y() + verticalScrollBar()->value());
    showArea(rect, from, to);
}

QVariant PlainTextEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const LazyDocumentLayout *layout = lazyLayout();
    const QTextCursor cursor = textCursor();
    const bool surrounding = query == Qt::ImSurroundingText || query == Qt::ImCursorPosition ||
                             query == Qt::ImAnchorPosition;
    if (surrounding && layout && layout->isInStretches(cursor.block())) {
        // The toolkit tells an input method the whole paragraph, copied at
        // every question: megabytes here. It is told the text around the
        // cursor and its anchor instead, with the positions in that text.
        const QTextBlock block = cursor.block();
        const int first = block.position();
        const int last = first + block.length() - 1;
        const int position = cursor.position();
        const int anchor = qBound(first, cursor.anchor(), last);
        const bool together = qAbs(anchor - position) <= surroundingReach;
        int start = qMax(first, qMin(position, together ? anchor : position) - surroundingReach);
        int end = qMin(last, qMax(position, together ? anchor : position) + surroundingReach);
        const QTextDocument *doc = document();
        // Never half a surrogate pair.
        if (start > first && doc->characterAt(start).isLowSurrogate())
            --start;
        if (end < last && doc->characterAt(end - 1).isHighSurrogate())
            ++end;
        if (query == Qt::ImCursorPosition)
            return position - start;
        if (query == Qt::ImAnchorPosition)
            return cursor.anchor() - start;
        QString text(end - start, Qt::Uninitialized);
        for (int i = start; i < end; ++i)
            text[i - start] = doc->characterAt(i);
        return text;
    }
    // The toolkit's answer reads the lines of the block's own layout, which
    // a paragraph in stretches leaves empty: asking it would have the text
    // engine analyse the whole paragraph, to answer with its block's start.
    const bool caret = query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle;
    if (!caret || !layout || !layout->isInStretches(cursor.block()) ||
        !layout->isInStretches(document()->findBlock(cursor.anchor())))
        return QTextEdit::inputMethodQuery(query);
    // In the view, as the toolkit's editor answers.
    const int position = query == Qt::ImCursorRectangle ? cursor.position() : cursor.anchor();
    return layout->caretRect(position).translated(-viewOffset());
}

void PlainTextEdit::showCaret(const QRectF &requested)
{
    // In a paragraph laid out in stretches, the toolkit's control places
    // the caret at its block's start: it is where this layout says.
    QRectF rect = requested;
    if (LazyDocumentLayout *layout = lazyLayout()) {
        if (layout->isInStretches(textCursor().block()))
            rect = layout->caretRect(textCursor().position()).adjusted(-5, 0, 5, 0);
    }
    showArea(rect, textCursor().position(), textCursor().position());
}

void PlainTextEdit::showArea(const QRectF &rect, int top, int bottom)
{
    // The toolkit's editor scrolls to show the caret (`rect`) at the view's
    // top or bottom edge, in coordinates that the estimates of the text
    // above it gave. Laying out what the scroll passes over corrects them,
    // and with them where the caret stands: it is brought back to that edge,
    // where the toolkit's layout, which knows every height, puts it.
    QScrollBar *bar = verticalScrollBar();
    const int before = bar->value();
    QMetaObject::invokeMethod(this, "_q_ensureVisible", Q_ARG(QRectF, rect));
    if (bar->value() == before)
        return;
    const QRect asked = rect.toRect();
    const bool atTop = asked.y() < before;
    applyCorrections();
    const QRect caret = caretRect(atTop ? top : bottom);
    const int by = atTop ? caret.y() : caret.y() + caret.height() - viewport()->height();
    if (by != 0)
        bar->setValue(bar->value() + by);
}

int PlainTextEdit::reach() const
{
    return fontMetrics().lineSpacing();
}

void PlainTextEdit::repaintWithReach(const QRectF &rect)
{
    // An invalid rectangle repaints everything already.
    if (!rect.isValid())
        return;
    const QRect shown =
        rect.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
            .toAlignedRect();
    const QRect rows(0, shown.top() - reach(), viewport()->width(), shown.height() + 2 * reach());
    if (rows.intersects(viewport()->rect()))
        viewport()->update(rows);
    // The toolkit's control repaints the caret where its own rectangle
    // says; in a paragraph laid out in stretches, that is not where it is
    // drawn: where it was and where it is are repainted.
    const LazyDocumentLayout *layout = lazyLayout();
    if (!layout)
        return;
    const QTextCursor cursor = textCursor();
    const QRectF now =
        layout->isInStretches(cursor.block()) ? layout->caretRect(cursor.position()) : QRectF();
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (const QRectF &caret : {caretInStretches, now}) {
        if (caret.isNull())
            continue;
        const QRect at = caret.toAlignedRect().translated(-scrolled);
        viewport()->update(
            QRect(0, at.top() - reach(), viewport()->width(), at.height() + 2 * reach()));
    }
    caretInStretches = now;
}

QRect PlainTextEdit::rowsBetween(int start, int end) const
{
    // By blocks: a block partly in view is drawn whole, also where the
    // positions asked about lie outside the view.
    const QTextDocument *doc = document();
    const int first = cursorForPosition(QPoint(0, 0)).blockNumber();
    const int last =
        cursorForPosition(QPoint(viewport()->width(), viewport()->height())).blockNumber();
    const QTextBlock from = doc->findBlock(start);
    const QTextBlock to = doc->findBlock(end);
    if (to.blockNumber() < first || from.blockNumber() > last)
        return QRect();
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const int y = verticalScrollBar()->value();
    int top = 0;
    if (from.blockNumber() > first)
        top = qFloor(layout->blockBoundingRect(from).top()) - y;
    int bottom = viewport()->height();
    if (to.blockNumber() < last)
        bottom = qCeil(layout->blockBoundingRect(to).bottom()) - y;
    return QRect(0, top - reach(), viewport()->width(), bottom - top + 2 * reach());
}

void PlainTextEdit::repaintSelection()
{
    // The toolkit repaints the lines of the old and the new selection, but
    // only their boxes. A block with a selection in it is drawn clipped to
    // its box, and one without is not: glyphs that reach past it (a tail
    // into the margin, a mark above a letter) would keep what they were, in
    // every line of the block. So the blocks of both are repainted whole.
    const QTextCursor cursor = textCursor();
    if (cursor.selectionStart() == selectionStart && cursor.selectionEnd() == selectionEnd)
        return;
    if (!cursor.hasSelection() && selectionStart == selectionEnd) {
        selectionStart = selectionEnd = cursor.position();
        return;
    }
    const QRect old = rowsBetween(selectionStart, selectionEnd);
    selectionStart = cursor.selectionStart();
    selectionEnd = cursor.selectionEnd();
    const QRect now = rowsBetween(selectionStart, selectionEnd);
    if (!old.isNull() && selectionStart != selectionEnd)
        viewport()->update(old | now);
    else if (!old.isNull())
        viewport()->update(old);
    else if (selectionStart != selectionEnd)
        viewport()->update(now);
}

void PlainTextEdit::repaintCaretBlocks()
{
    // A block is drawn as the text engine draws it once asked where the
    // caret stands in it, which may move a tab in any of its lines
    // (LazyDocumentLayout::draw); the toolkit repaints only the caret's
    // line. Where the caret goes to another block, both are repainted whole.
    const int position = textCursor().position();
    const QTextBlock from = document()->findBlock(caretPosition);
    const QTextBlock to = document()->findBlock(position);
    caretPosition = position;
    if (from == to)
        return;
    viewport()->update(rowsBetween(from.position(), from.position()) |
                       rowsBetween(to.position(), to.position()));
}

LazyDocumentLayout *PlainTextEdit::lazyLayout() const
{
    return qobject_cast<LazyDocumentLayout *>(document()->documentLayout());
}

void PlainTextEdit::applyCorrections()
{
    LazyDocumentLayout *layout = lazyLayout();
    if (!layout)
        return;
    const LazyDocumentLayout::Correction correction = layout->takeCorrection();
    if (!correction.pending)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int target = qRound(correction.top);
    viewFollowsCorrection = true;
    // The scroll range must hold the new top before the view moves there.
    if (target < bar->value())
        bar->setValue(target);
    if (correction.resized) {
        layout->announceSize();
        // What reaches into the right margin is drawn up to the document's
        // width.
        const qreal width = layout->documentSize().width();
        if (width != shownWidth) {
            shownWidth = width;
            viewport()->update();
        }
    }
    bar->setValue(target);
    viewFollowsCorrection = false;
    layout->setViewTop(bar->value());
    if (bar->value() != target) {
        // Held by the end of the range: the text on screen moved after all.
        viewport()->update();
    } else if (correction.movedFrom >= 0) {
        const int y = qMax(0, qFloor(correction.movedFrom) - bar->value());
        viewport()->update(QRect(0, y, viewport()->width(), viewport()->height() - y));
    }
}

bool PlainTextEdit::event(QEvent *event)
{
    // What was asked of the layout since the last event, and during this
    // one, is applied around it.
    applyCorrections();
    // The control hides its caret.
    if (event->type() == QEvent::FocusOut)
        endOwnBlink();
    const bool handled = QTextEdit::event(event);
    applyCorrections();
    return handled;
}

bool PlainTextEdit::isBlinkTick(int timerId) const
{
    // The control's blink is the one of its timers that beats at half the
    // caret's flash time; with another at that beat, it is not told apart.
    const int beat = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread());
    if (!dispatcher || beat <= 0)
        return false;
    int beating = 0;
    bool found = false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    for (const QAbstractEventDispatcher::TimerInfoV2 &timer :
         dispatcher->timersForObject(control)) {
        if (timer.interval == std::chrono::milliseconds(beat)) {
            ++beating;
            found = found || int(timer.timerId) == timerId;
        }
    }
#else
    for (const QAbstractEventDispatcher::TimerInfo &timer : dispatcher->registeredTimers(control)) {
        if (timer.interval == beat) {
            ++beating;
            found = found || timer.timerId == timerId;
        }
    }
#endif
    return found && beating == 1;
}

bool PlainTextEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != control || event->type() != QEvent::Timer)
        return QTextEdit::eventFilter(watched, event);
    const LazyDocumentLayout *layout = lazyLayout();
    const bool inStretches = layout && layout->isInStretches(textCursor().block());
    if (!inStretches && !ownCaretShown)
        return false;
    if (!isBlinkTick(static_cast<QTimerEvent *>(event)->timerId()))
        return false;
    if (!inStretches) {
        // The control goes on from the phase it had.
        endOwnBlink();
        return false;
    }
    bool shown = !ownCaretShown.value_or(true);
    // As the toolkit's caret: with a selection, it blinks where the style
    // says so, and is hidden otherwise.
    if (textCursor().hasSelection() && !style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected))
        shown = false;
    showOwnCaret(shown);
    return true;
}

void PlainTextEdit::showOwnCaret(bool shown)
{
    LazyDocumentLayout *layout = lazyLayout();
    // The control shows no caret where the editor takes no keys.
    if (!layout || isReadOnly() || !isEnabled()) {
        endOwnBlink();
        return;
    }
    ownCaretShown = shown;
    layout->setShownCaret(shown ? textCursor().position() : -1);
    const QRect caret = caretRect();
    viewport()->update(
        QRect(0, caret.top() - reach(), viewport()->width(), caret.height() + 2 * reach()));
}

void PlainTextEdit::endOwnBlink()
{
    if (!ownCaretShown)
        return;
    ownCaretShown.reset();
    if (LazyDocumentLayout *layout = lazyLayout())
        layout->setShownCaret(std::nullopt);
    const QRect caret = caretRect();
    viewport()->update(
        QRect(0, caret.top() - reach(), viewport()->width(), caret.height() + 2 * reach()));
}

void PlainTextEdit::restartBlink()
{
    // The toolkit's control shows its caret whenever its cursor is set.
    if (ownCaretShown)
        showOwnCaret(hasFocus());
}

bool PlainTextEdit::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::Paint)
        applyCorrections();
    const bool handled = QTextEdit::viewportEvent(event);
    if (event->type() != QEvent::Paint)
        applyCorrections();
    return handled;
}

bool PlainTextEdit::movesThroughStretches(bool down, int lines) const
{
    LazyDocumentLayout *layout = lazyLayout();
    if (!layout)
        return false;
    // Every block is at least a line high. Asking where a long one is has
    // the layout decide whether it lays it out in stretches.
    QTextBlock block = textCursor().block();
    for (int i = 0; i <= lines && block.isValid(); ++i) {
        if (block.length() > LazyDocumentLayout::longBlockCharacters) {
            layout->blockBoundingRect(block);
            if (layout->isInStretches(block))
                return true;
        }
        block = down ? block.next() : block.previous();
    }
    return false;
}

bool PlainTextEdit::moveByLine(QTextCursor &cursor, bool down, QTextCursor::MoveMode mode)
{
    const LazyDocumentLayout *layout = lazyLayout();
    const int position = cursor.position();
    const LazyDocumentLayout::PlacedLine here = layout->lineAt(position);
    if (!here.line.isValid())
        return false;
    // The column kept is the one the cursor had before its first move by
    // lines, as the toolkit's cursor keeps it: to the fraction of a pixel,
    // which the cursor gives out only in whole pixels.
    qreal x = cursor.verticalMovementX();
    if (x < 0)
        x = here.line.cursorToX(position - here.text);
    else if (position == columnAt && int(column) == int(x))
        x = column;
    const QTextBlock block = cursor.block();
    const int start = here.text + here.line.textStart();
    const int end = start + here.line.textLength();
    int beside;
    if (down) {
        if (end < block.position() + block.length() - 1) {
            beside = end;
        } else if (block.next().isValid()) {
            beside = block.next().position();
        } else {
            return false;
        }
    } else {
        if (start > block.position())
            beside = start - 1;
        else if (block.previous().isValid())
            beside = block.previous().position() + block.previous().length() - 1;
        else
            return false;
    }
    const LazyDocumentLayout::PlacedLine there = layout->lineAt(beside);
    if (!there.line.isValid())
        return false;
    cursor.setPosition(there.text + there.line.xToCursor(x), mode);
    cursor.setVerticalMovementX(int(x));
    column = x;
    columnAt = cursor.position();
    return true;
}

bool PlainTextEdit::moveInStretches(QKeyEvent *event)
{
    LazyDocumentLayout *layout = lazyLayout();
    if (!layout)
        return false;
    const bool select = event->modifiers() & Qt::ShiftModifier;
    const QTextCursor::MoveMode mode = select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    QTextCursor cursor = textCursor();
    const bool down = event->matches(QKeySequence::MoveToNextLine) ||
                      event->matches(QKeySequence::SelectNextLine);
    const bool up = event->matches(QKeySequence::MoveToPreviousLine) ||
                    event->matches(QKeySequence::SelectPreviousLine);
    const bool pageDown = event->matches(QKeySequence::MoveToNextPage) ||
                          event->matches(QKeySequence::SelectNextPage);
    const bool pageUp = event->matches(QKeySequence::MoveToPreviousPage) ||
                        event->matches(QKeySequence::SelectPreviousPage);
    const bool lineStart = event->matches(QKeySequence::MoveToStartOfLine) ||
                           event->matches(QKeySequence::SelectStartOfLine);
    const bool lineEnd = event->matches(QKeySequence::MoveToEndOfLine) ||
                         event->matches(QKeySequence::SelectEndOfLine);

    if (up || down) {
        if (!movesThroughStretches(down, 1))
            return false;
        if (moveByLine(cursor, down, mode))
            setTextCursor(cursor);
        return true;
    }
    if (pageUp || pageDown) {
        const int lines = viewport()->height() / qMax(1, fontMetrics().lineSpacing()) + 2;
        if (!movesThroughStretches(pageDown, lines))
            return false;
        // As the toolkit's editor steps a page: a line at a time until the
        // caret has gone the view's height, then back by one, with the view
        // a page further.
        qreal lastY = layout->caretRect(cursor.position()).top();
        qreal distance = 0;
        bool moved = false;
        do {
            const qreal y = layout->caretRect(cursor.position()).top();
            distance += qAbs(y - lastY);
            lastY = y;
            moved = moveByLine(cursor, pageDown, mode);
        } while (moved && distance < viewport()->height());
        if (moved) {
            moveByLine(cursor, !pageDown, mode);
            verticalScrollBar()->triggerAction(pageDown ? QAbstractSlider::SliderPageStepAdd
                                                        : QAbstractSlider::SliderPageStepSub);
        }
        setTextCursor(cursor);
        return true;
    }
    if ((lineStart || lineEnd) && layout->isInStretches(cursor.block())) {
        const LazyDocumentLayout::PlacedLine here = layout->lineAt(cursor.position());
        if (!here.line.isValid())
            return false;
        const int start = here.text + here.line.textStart();
        int target = start;
        if (lineEnd) {
            target = start + here.line.textLength();
            // A line that wraps ends before the space it broke at.
            const QTextBlock block = cursor.block();
            if (target < block.position() + block.length() - 1 && target > start &&
                document()->characterAt(target - 1).isSpace())
                --target;
        }
        cursor.setPosition(target, mode);
        setTextCursor(cursor);
        return true;
    }
    return false;
}

bool PlainTextEdit::typeInStretches(QKeyEvent *event)
{
    // The toolkit's text control types a character by its cursor and then
    // asks for its rectangle: each reads the lines of the block's own
    // layout, which has the text engine analyse the whole paragraph after
    // every change, a tenth of a second for ten megabytes. In a paragraph
    // in stretches, characters typed and Backspace go in here instead, in
    // the same undo steps as the toolkit's: a run of typing, or of
    // Backspace, at the same place is one.
    LazyDocumentLayout *layout = lazyLayout();
    QTextCursor cursor = textCursor();
    if (!layout || isReadOnly() || overwriteMode() || cursor.hasSelection() ||
        !layout->isInStretches(cursor.block()))
        return false;
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString text = event->text();
    const bool backspace = event->key() == Qt::Key_Backspace && modifiers == Qt::NoModifier;
    const bool typed = !backspace && modifiers == Qt::NoModifier && !text.isEmpty() &&
                       (text.at(0).isPrint() || (text.at(0) == u'\t' && !tabChangesFocus()));
    if (backspace ? cursor.atBlockStart() : !typed)
        return false;
    const Typing kind = typed ? Typing::Characters : Typing::Backspaces;
    QTextDocument *doc = document();
    const bool goesOn = typing.kind == kind && typing.revision == doc->revision() &&
                        typing.position == cursor.position() &&
                        typing.undoSteps == doc->availableUndoSteps();
    // Inside an edit block the cursor does not ask the layout where it is.
    if (goesOn)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    if (typed)
        cursor.insertText(text);
    else
        cursor.deletePreviousChar();
    cursor.endEditBlock();
    typing = {kind, doc->revision(), cursor.position(), doc->availableUndoSteps()};
    // The editor's own cursor stood where the change was and moved with it.
    if (textCursor().position() != cursor.position())
        setTextCursor(cursor);
    showCaret(layout->caretRect(cursor.position()).adjusted(-5, 0, 5, 0));
    return true;
}

void PlainTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (moveInStretches(event) || typeInStretches(event)) {
        event->accept();
        // The toolkit's control shows its caret after every key it takes.
        if (hasFocus())
            showOwnCaret(true);
        return;
    }
    // A page step moves the cursor a line at a time, adding up how far its
    // rectangle moves: what it passes over is laid out first, so that it
    // adds up true heights and the view lands where the toolkit's would.
    LazyDocumentLayout *layout = lazyLayout();
    const bool down = event->matches(QKeySequence::MoveToNextPage) ||
                      event->matches(QKeySequence::SelectNextPage);
    const bool up = event->matches(QKeySequence::MoveToPreviousPage) ||
                    event->matches(QKeySequence::SelectPreviousPage);
    if (layout && (up || down)) {
        layout->prepareForPageStep(textCursor().block(), down, viewport()->height());
        applyCorrections();
    }
    QTextEdit::keyPressEvent(event);
}

void PlainTextEdit::scrollContentsBy(int dx, int dy)
{
    LazyDocumentLayout *layout = lazyLayout();
    if (viewFollowsCorrection)
        return;
    if (!layout)
        return QTextEdit::scrollContentsBy(dx, dy);
    // What comes into view is laid out before the pixels on screen move, with
    // the text on screen as the anchor.
    const LazyDocumentLayout::View view =
        layout->layOutView(verticalScrollBar()->value(), viewport()->height());
    applyCorrections();
    // Held at the end of the range, the view is elsewhere than it asked.
    const int by = qRound(view.scrolled + view.top - layout->viewTop());
    if (view.moved) {
        viewport()->update();
    } else if (dx != 0 || by != 0) {
        QTextEdit::scrollContentsBy(dx, by);
        // A block is drawn clipped to its box where its selected lines are
        // among those drawn, and unclipped where none is: the block that
        // starts or ends a selection may have changed between the two, and
        // its copied pixels with it.
        const QTextCursor cursor = textCursor();
        if (cursor.hasSelection()) {
            viewport()->update(rowsBetween(cursor.selectionStart(), cursor.selectionStart()) |
                               rowsBetween(cursor.selectionEnd(), cursor.selectionEnd()));
        }
    }
}

void PlainTextEdit::paintEvent(QPaintEvent *event)
{
    if (LazyDocumentLayout *layout = lazyLayout()) {
        applyCorrections();
        const bool moved =
            layout->layOutView(verticalScrollBar()->value(), viewport()->height()).moved;
        applyCorrections();
        if (moved)
            viewport()->update();
    }
    QTextEdit::paintEvent(event);
}

QString PlainTextEdit::plainText(QString raw)
{
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

QMimeData *PlainTextEdit::createMimeDataFromSelection() const
{
    // Exactly the text a save would write, and nothing of the rich export
    // (HTML, Markdown, OpenDocument) the widget would add by default.
    auto *mime = new QMimeData;
    mime->setText(plainText(textCursor().selectedText()));
    return mime;
}

bool PlainTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText() && !source->text().isEmpty();
}

void PlainTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !canInsertFromMimeData(source))
        return;
    QTextCursor cursor = textCursor();
    // A paste is one undo step of its own. The document would merge typing
    // after a one-line paste into it, so the step ends in an item that
    // cannot merge with anything.
    cursor.beginEditBlock();
    // As a fragment of plain text, as the toolkit's editor pastes, so that
    // undo and redo leave the cursor where they leave it there; the text
    // takes no character format from the cursor.
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(source->text()));
    document()->appendUndoItem(new UndoStepEnd);
    cursor.endEditBlock();
    // The column that Up and Down keep was taken inside the edit block, from
    // lines that did not hold the pasted text yet: it is taken again from
    // the lines laid out for it, as the toolkit's editor takes it.
    cursor.setPosition(cursor.position());
    setTextCursor(cursor);
    ensureCursorVisible();
}
