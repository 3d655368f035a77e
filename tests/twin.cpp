#include "twin.h"

#include "lazydocumentlayout.h"
#include "longblocklayout.h"
#include "testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>

using namespace TestSupport;

namespace {

QImage rendered(QTextEdit *edit)
{
    return edit->viewport()->grab().toImage();
}

// Whether the editor's layout knows every height and width: a paragraph
// laid out in stretches counts as laid out, though the stretches not shown
// are only estimated.
bool allLaidOut(const PlainTextEdit &edit)
{
    const auto *lazy = qobject_cast<LazyDocumentLayout *>(edit.document()->documentLayout());
    if (!lazy || lazy->laidOutBlockCount() != edit.document()->blockCount())
        return false;
    for (QTextBlock block = edit.document()->firstBlock(); block.isValid(); block = block.next()) {
        const LongBlockLayout *stretches = lazy->stretchesOf(block);
        if (stretches && stretches->laidOutStretchCount() != stretches->stretchCount())
            return false;
    }
    return true;
}

} // namespace

Twin::Twin(QSize size, const QFont &font)
{
    for (QTextEdit *edit : both()) {
        edit->setFont(font);
        // No caret blinks in the pictures; keys are sent to each directly.
        edit->setFocusPolicy(Qt::NoFocus);
        edit->resize(size);
        edit->show();
    }
}

bool Twin::exposed()
{
    return QTest::qWaitForWindowExposed(&ours) && QTest::qWaitForWindowExposed(&theirs);
}

void Twin::setText(const QString &text)
{
    for (QTextEdit *edit : both())
        edit->setPlainText(text);
    settle();
}

void Twin::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    for (QTextEdit *edit : both())
        QTest::keyClick(edit, key, modifiers);
    settle();
}

void Twin::type(const QString &text)
{
    for (QTextEdit *edit : both()) {
        for (const QString &character : text.split(QString(), Qt::SkipEmptyParts)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
            QApplication::sendEvent(edit, &press);
        }
    }
    settle();
}

void Twin::resize(QSize size)
{
    for (QTextEdit *edit : both())
        edit->resize(size);
    QTRY_COMPARE_WITH_TIMEOUT(ours.viewport()->size(), theirs.viewport()->size(), 5000);
    settle();
}

void Twin::wheel(int notches)
{
    for (QTextEdit *edit : both()) {
        const QPoint at = edit->viewport()->rect().center();
        QWheelEvent event(at, edit->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit->viewport(), &event);
    }
    settle();
}

void Twin::click(QPoint at)
{
    for (QTextEdit *edit : both())
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

void Twin::drag(QPoint from, QPoint to)
{
    for (QTextEdit *edit : both()) {
        QTest::mousePress(edit->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(edit->viewport(), to);
        QTest::mouseRelease(edit->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    }
    settle();
}

void Twin::settle()
{
    QApplication::processEvents();
    // Asking the toolkit's layout for the document's size makes it lay out
    // every block that is left; the scroll bars follow in the next round.
    theirs.document()->documentLayout()->documentSize();
    QApplication::processEvents();
}

QTextCursor Twin::hit(QPoint at)
{
    theirs.cursorForPosition(at);
    return ours.cursorForPosition(at);
}

bool Twin::referenceFinished() const
{
    for (QTextBlock block = theirs.document()->firstBlock(); block.isValid();
         block = block.next()) {
        if (!block.layout() || block.layout()->lineCount() == 0)
            return false;
    }
    return true;
}

QImage Twin::onScreen()
{
    QWidget *viewport = ours.viewport();
    const QPoint at = viewport->mapTo(viewport->window(), QPoint(0, 0));
    return ours.screen()
        ->grabWindow(viewport->window()->winId(), at.x(), at.y(), viewport->width(),
                     viewport->height())
        .toImage();
}

QString Twin::difference(bool probe, bool screenReader)
{
    settle();
    if (!referenceFinished())
        return QStringLiteral("the toolkit's layout has not finished");
    if (ours.toPlainText() != theirs.toPlainText())
        return QStringLiteral("the texts differ");
    const QTextCursor ourCursor = ours.textCursor();
    const QTextCursor theirCursor = theirs.textCursor();
    if (ourCursor.position() != theirCursor.position() ||
        ourCursor.anchor() != theirCursor.anchor()) {
        return QStringLiteral("cursor %1-%2, the toolkit's %3-%4")
            .arg(ourCursor.anchor())
            .arg(ourCursor.position())
            .arg(theirCursor.anchor())
            .arg(theirCursor.position());
    }
    // The blocks in view.
    const int firstBlock = hit(QPoint(0, 0)).block().blockNumber();
    const int lastBlock = hit(QPoint(0, ours.viewport()->height())).block().blockNumber();
    // Those queries may have laid out a block just above the view and
    // corrected its estimate: the editor moves its scroll bar with that at
    // its next event, as after any input, and the text on screen stays.
    QEvent next(QEvent::None);
    QApplication::sendEvent(&ours, &next);
    // What is drawn; this also puts every block in view where it stands.
    // The toolkit's editor draws a tab after a line start that lies past a
    // character of several code units otherwise after a question about that
    // block since its last drawing (what a point hits, where a position
    // stands), and otherwise again for each line asked first; the editor
    // draws every block as the toolkit's editor draws it from one repaint
    // to the next. That is the picture compared: the second of two
    // repaints of the toolkit's editor in a row.
    const QImage ourPicture = rendered(&ours);
    rendered(&theirs);
    const QImage theirPicture = rendered(&theirs);
    // The lines of every block in view, where each stands in the view.
    for (int number = firstBlock; number <= lastBlock; ++number) {
        const QTextBlock mine = ours.document()->findBlockByNumber(number);
        const QTextBlock other = theirs.document()->findBlockByNumber(number);
        const QTextLayout *l = mine.layout();
        const QTextLayout *m = other.layout();
        const QPointF p = l->position() - QPointF(ours.horizontalScrollBar()->value(),
                                                  ours.verticalScrollBar()->value());
        const QPointF q = m->position() - QPointF(theirs.horizontalScrollBar()->value(),
                                                  theirs.verticalScrollBar()->value());
        QString where = QStringLiteral("block %1: ").arg(number);
        const auto *lazy = qobject_cast<LazyDocumentLayout *>(ours.document()->documentLayout());
        if (const LongBlockLayout *stretches = lazy ? lazy->stretchesOf(mine) : nullptr) {
            // Laid out in stretches: the lines in view are compared with the
            // toolkit's lines that hold the same text, where each stands in
            // the view (the heights of the stretches out of view are only
            // estimated, and with them where the block starts).
            const qreal height = ours.viewport()->height();
            for (int i = 0; i < m->lineCount(); ++i) {
                const QTextLine b = m->lineAt(i);
                if (q.y() + b.y() + b.height() < 0 || q.y() + b.y() > height)
                    continue;
                const LongBlockLayout::Span a = stretches->laidOutLineAt(b.textStart());
                if (a.start != b.textStart() || a.end != b.textStart() + b.textLength() ||
                    p.y() + a.y != q.y() + b.y() || p.x() != q.x())
                    return where + QStringLiteral("the line of %1 to %2 at %3 in the view is "
                                                  "%4 to %5 at %6")
                                       .arg(b.textStart())
                                       .arg(b.textStart() + b.textLength())
                                       .arg(q.y() + b.y())
                                       .arg(a.start)
                                       .arg(a.end)
                                       .arg(p.y() + a.y);
            }
            continue;
        }
        if (p != q)
            return where + QStringLiteral("at (%1,%2) in the view, the toolkit's at (%3,%4)")
                               .arg(p.x())
                               .arg(p.y())
                               .arg(q.x())
                               .arg(q.y());
        if (l->lineCount() != m->lineCount())
            return where + QStringLiteral("%1 lines, the toolkit's %2")
                               .arg(l->lineCount())
                               .arg(m->lineCount());
        // After a line wider than the page, the toolkit's layout goes on
        // wrapping that paragraph at word boundaries only, and its option
        // says so; the editor's goes on as before (the lines are compared
        // below).
        const qreal page =
            theirs.document()->pageSize().width() - 2 * theirs.document()->documentMargin();
        bool wider = false;
        for (int i = 0; i < m->lineCount(); ++i)
            wider = wider || m->lineAt(i).naturalTextWidth() > page;
        const bool wordsOnly =
            wider && m->textOption().wrapMode() == QTextOption::WordWrap &&
            l->textOption().wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
        if (l->textOption().alignment() != m->textOption().alignment() ||
            (l->textOption().wrapMode() != m->textOption().wrapMode() && !wordsOnly) ||
            l->textOption().textDirection() != m->textOption().textDirection())
            return where + QStringLiteral("another text option (alignment %1, wrap %2, "
                                          "direction %3; the toolkit's %4, %5, %6)")
                               .arg(int(l->textOption().alignment()))
                               .arg(int(l->textOption().wrapMode()))
                               .arg(int(l->textOption().textDirection()))
                               .arg(int(m->textOption().alignment()))
                               .arg(int(m->textOption().wrapMode()))
                               .arg(int(m->textOption().textDirection()));
        for (int i = 0; i < l->lineCount(); ++i) {
            const QTextLine a = l->lineAt(i);
            const QTextLine b = m->lineAt(i);
            if (a.textStart() != b.textStart() || a.textLength() != b.textLength() ||
                a.position() != b.position() || a.height() != b.height() || a.width() != b.width())
                return where + QStringLiteral("line %1 is %2+%3 at %4 (%5 high, %6 wide), the "
                                              "toolkit's %7+%8 at %9 (%10 high, %11 wide)")
                                   .arg(i)
                                   .arg(a.textStart())
                                   .arg(a.textLength())
                                   .arg(a.y())
                                   .arg(a.height())
                                   .arg(a.width())
                                   .arg(b.textStart())
                                   .arg(b.textLength())
                                   .arg(b.y())
                                   .arg(b.height())
                                   .arg(b.width());
        }
    }
    QImage ourPixels = ourPicture;
    QImage theirPixels = theirPicture;
    // The toolkit's layout draws up to the right margin of a document as wide
    // as its widest line, which may lie in text the editor has not laid out
    // yet: then what reaches into that margin is not compared. The blocks
    // that hold a selection are drawn clipped to that width, and a clip a
    // fraction of a pixel wider or narrower gives their glyphs other edges:
    // those blocks are not compared either.
    const qreal ourWidth = ours.document()->documentLayout()->documentSize().width();
    const qreal theirWidth = theirs.document()->documentLayout()->documentSize().width();
    if (ourWidth != theirWidth && !allLaidOut(ours)) {
        if (ourCursor.hasSelection()) {
            // Of the blocks in view, which are laid out: nothing else is.
            const int y = ours.verticalScrollBar()->value();
            const QAbstractTextDocumentLayout *layout = ours.document()->documentLayout();
            const QTextBlock start = ours.document()->findBlock(ourCursor.selectionStart());
            const QTextBlock end = ours.document()->findBlock(ourCursor.selectionEnd());
            const int top = start.blockNumber() < firstBlock
                                ? 0
                                : qFloor(layout->blockBoundingRect(start).top()) - y;
            const int bottom = end.blockNumber() > lastBlock
                                   ? ourPixels.height()
                                   : qCeil(layout->blockBoundingRect(end).bottom()) - y;
            const QRect rows(0, top, ourPixels.width(), bottom - top);
            for (QImage *picture : {&ourPixels, &theirPixels}) {
                QPainter painter(picture);
                painter.fillRect(rows, Qt::white);
            }
        }
        const int margin = qFloor(qMin(ourWidth, theirWidth) - ours.document()->documentMargin()) -
                           ours.horizontalScrollBar()->value();
        for (QImage *picture : {&ourPixels, &theirPixels}) {
            QPainter painter(picture);
            painter.fillRect(QRect(margin, 0, picture->width(), picture->height()), Qt::white);
        }
    }
    const QString pixels = imageDifference(ourPixels, theirPixels);
    if (!pixels.isEmpty())
        return QStringLiteral("the viewports differ: ") + pixels;
    // Where the caret is, when either shows it: far outside the view, the
    // text between it and the view is only estimated.
    const QRect view = ours.viewport()->rect();
    const QRect caret = ours.caretRect();
    const bool caretShown = view.intersects(caret) || view.intersects(theirs.cursorRect());
    if (caretShown && caret != theirs.cursorRect()) {
        return QStringLiteral("cursor rectangle (%1,%2 %3x%4), the toolkit's (%5,%6 %7x%8)")
            .arg(caret.x())
            .arg(caret.y())
            .arg(caret.width())
            .arg(caret.height())
            .arg(theirs.cursorRect().x())
            .arg(theirs.cursorRect().y())
            .arg(theirs.cursorRect().width())
            .arg(theirs.cursorRect().height());
    }
    // The scroll ranges, where ours knows them: it only knows a height, and
    // a line wider than the page, that it has laid out. What the queries
    // above laid out, the editor takes into its range at its next event.
    QApplication::sendEvent(&ours, &next);
    const QScrollBar *ourBar = ours.verticalScrollBar();
    const QScrollBar *theirBar = theirs.verticalScrollBar();
    const auto *lazy = qobject_cast<LazyDocumentLayout *>(ours.document()->documentLayout());
    if (!lazy)
        return QStringLiteral("the editor has lost its layout");
    const bool known = allLaidOut(ours);
    if (known &&
        (ourBar->maximum() != theirBar->maximum() || ourBar->value() != theirBar->value())) {
        return QStringLiteral("scroll bar at %1 of %2, the toolkit's at %3 of %4")
            .arg(ourBar->value())
            .arg(ourBar->maximum())
            .arg(theirBar->value())
            .arg(theirBar->maximum());
    }
    if (known && ours.horizontalScrollBar()->maximum() != theirs.horizontalScrollBar()->maximum()) {
        return QStringLiteral("horizontal scroll range %1, the toolkit's %2")
            .arg(ours.horizontalScrollBar()->maximum())
            .arg(theirs.horizontalScrollBar()->maximum());
    }

    if (!probe)
        return QString();

    // Clicks, on a grid over the view, in the margins and below the text.
    const QSize size = ours.viewport()->size();
    for (int y = 0; y < size.height(); y += 7) {
        for (int x = -2; x < size.width() + 2; x += 23) {
            const QPoint at(x, y);
            const int mine = ours.cursorForPosition(at).position();
            const int theirsAt = theirs.cursorForPosition(at).position();
            if (mine != theirsAt) {
                return QStringLiteral("a click at (%1,%2) hits %3, the toolkit's %4")
                    .arg(x)
                    .arg(y)
                    .arg(mine)
                    .arg(theirsAt);
            }
        }
    }

    if (!screenReader)
        return QString();

    // What a screen reader is told about the characters in view.
    QAccessibleInterface *ourAccess = QAccessible::queryAccessibleInterface(&ours);
    QAccessibleInterface *theirAccess = QAccessible::queryAccessibleInterface(&theirs);
    if (!ourAccess || !ourAccess->textInterface() || !theirAccess->textInterface())
        return QStringLiteral("no accessible text interface");
    const int first = hit(QPoint(0, 0)).position();
    const int last = hit(QPoint(size.width(), size.height())).position();
    const int step = qMax(1, (last - first) / 300);
    const QPoint ourOrigin = ours.viewport()->mapToGlobal(QPoint(0, 0));
    const QPoint theirOrigin = theirs.viewport()->mapToGlobal(QPoint(0, 0));
    for (int offset = first; offset < last; offset += step) {
        const QRect mine = ourAccess->textInterface()->characterRect(offset).translated(-ourOrigin);
        const QRect other =
            theirAccess->textInterface()->characterRect(offset).translated(-theirOrigin);
        if (mine != other) {
            return QStringLiteral("character %1 is at (%2,%3), the toolkit's at (%4,%5)")
                .arg(offset)
                .arg(mine.x())
                .arg(mine.y())
                .arg(other.x())
                .arg(other.y());
        }
        // The line it is read out with.
        int ourStart = -1;
        int ourEnd = -1;
        int theirStart = -1;
        int theirEnd = -1;
        ourAccess->textInterface()->textAtOffset(offset, QAccessible::LineBoundary, &ourStart,
                                                 &ourEnd);
        theirAccess->textInterface()->textAtOffset(offset, QAccessible::LineBoundary, &theirStart,
                                                   &theirEnd);
        if (ourStart != theirStart || ourEnd != theirEnd) {
            return QStringLiteral("character %1 is read in the line %2-%3, the toolkit's %4-%5")
                .arg(offset)
                .arg(ourStart)
                .arg(ourEnd)
                .arg(theirStart)
                .arg(theirEnd);
        }
    }
    // Which character a point of the screen is, on the grid of the clicks.
    for (int y = 0; y < size.height(); y += 7) {
        for (int x = -2; x < size.width() + 2; x += 23) {
            const int mine = ourAccess->textInterface()->offsetAtPoint(ourOrigin + QPoint(x, y));
            const int other =
                theirAccess->textInterface()->offsetAtPoint(theirOrigin + QPoint(x, y));
            if (mine != other) {
                return QStringLiteral("the screen reader finds %1 at (%2,%3), the toolkit's %4")
                    .arg(mine)
                    .arg(x)
                    .arg(y)
                    .arg(other);
            }
        }
    }
    return QString();
}

QString Twin::stale()
{
    // A repaint asked for while painting comes in the next round.
    settle();
    settle();
    return imageDifference(onScreen(), rendered(&ours));
}
