#include "plaintextedit.h"

#include "lazydocumentlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QAbstractUndoItem>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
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
    // What the toolkit's text control repaints (a changed block, the caret as
    // it moves and blinks) it repaints within the boxes of lines, but glyphs
    // reach past them: the tail of a j into the margin, a mark above a
    // letter, the caret's direction mark a pixel above its line.
    for (QObject *child : children()) {
        if (child->inherits("QWidgetTextControl")) {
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

void PlainTextEdit::showCaret(const QRectF &rect)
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
    const QRect caret = cursorRect();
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
    const bool handled = QTextEdit::event(event);
    applyCorrections();
    return handled;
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

void PlainTextEdit::keyPressEvent(QKeyEvent *event)
{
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
