// Long runs of random use, the editor beside the toolkit's own QTextEdit:
// typing in several scripts, line breaks, deletions, undo and redo, pastes,
// cursor keys with and without Shift, paging, clicks and drags, the wheel, the
// scroll bar and resizes, edits at the document's end, the widest paragraph in
// view deleted, and a paste followed by a resize and a vertical key, on texts
// of thousands of uneven lines. After every step the two must show and report
// the same, and what the editor's screen holds must be what a fresh rendering
// of it draws.
//
// Each run is seeded: a difference names the seed, the step and every step
// that led to it, and the run of one seed can be repeated alone by its row.

#include "twin.h"

#include <QAbstractTextDocumentLayout>
#include <QAbstractUndoItem>
#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

// The test's run; the soak in bench/ takes many more of both.
#ifndef RANDOM_EDITING_SEEDS
#define RANDOM_EDITING_SEEDS 6
// Seeds beyond those that once found differences the first six did not.
#define RANDOM_EDITING_EXTRA_SEEDS 8, 9, 15, 24, 28, 29
#endif
#ifndef RANDOM_EDITING_STEPS
#define RANDOM_EDITING_STEPS 150
#endif

namespace {

// Changes nothing; it ends the undo step it is put in.
class UndoStepEnd : public QAbstractUndoItem
{
public:
    void undo() override {}
    void redo() override {}
};

class RandomUse
{
public:
    RandomUse(Twin &pair, quint32 seed) : twin(pair), random(seed) {}

    // A text of thousands of lines of uneven length, most of them far from
    // the height the editor estimates for them.
    QString document()
    {
        const int lines = 5000 + random.bounded(3001);
        QString text;
        for (int line = 0; line < lines; ++line) {
            const int kind = random.bounded(20);
            if (kind < 3) {
                text += QLatin1Char('\n'); // an empty line
                continue;
            }
            const int words = kind < 16 ? random.bounded(10) : random.bounded(70);
            for (int w = 0; w < words; ++w)
                text += piece(false) + QLatin1Char(' ');
            text += QStringLiteral("[%1]\n").arg(line);
        }
        return text;
    }

    // One random step on both editors; its description goes to the log.
    void step()
    {
        const int what = random.bounded(110);
        if (what < 22) {
            const QString text = piece(true);
            log(QStringLiteral("type \"%1\"").arg(text.left(24)));
            twin.type(text);
        } else if (what < 27) {
            log(QStringLiteral("Return"));
            twin.key(Qt::Key_Return);
        } else if (what < 32) {
            log(QStringLiteral("Backspace"));
            twin.key(Qt::Key_Backspace);
        } else if (what < 35) {
            log(QStringLiteral("Delete"));
            twin.key(Qt::Key_Delete);
        } else if (what < 39) {
            log(QStringLiteral("Ctrl+Z"));
            twin.key(Qt::Key_Z, Qt::ControlModifier);
        } else if (what < 41) {
            log(QStringLiteral("Ctrl+Shift+Z"));
            twin.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (what < 46) {
            paste();
        } else if (what < 47) {
            log(QStringLiteral("Ctrl+A, Delete"));
            twin.key(Qt::Key_A, Qt::ControlModifier);
            twin.key(Qt::Key_Delete);
        } else if (what < 66) {
            static const QList<Qt::Key> keys = {Qt::Key_Up,    Qt::Key_Down, Qt::Key_Left,
                                                Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
            const Qt::Key key = keys[random.bounded(keys.size())];
            const bool shift = random.bounded(3) == 0;
            log(QStringLiteral("%1%2").arg(shift ? "Shift+" : "", keyName(key)));
            twin.key(key, shift ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (what < 72) {
            const Qt::Key key = random.bounded(2) ? Qt::Key_PageDown : Qt::Key_PageUp;
            const bool shift = random.bounded(4) == 0;
            log(QStringLiteral("%1%2").arg(shift ? "Shift+" : "", keyName(key)));
            twin.key(key, shift ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (what < 74) {
            const Qt::Key key = random.bounded(2) ? Qt::Key_End : Qt::Key_Home;
            log(QStringLiteral("Ctrl+%1").arg(keyName(key)));
            twin.key(key, Qt::ControlModifier);
        } else if (what < 80) {
            const QPoint at = pointInView();
            log(QStringLiteral("click (%1,%2)").arg(at.x()).arg(at.y()));
            twin.click(at);
        } else if (what < 83) {
            const QPoint from = pointInView();
            const QPoint to = pointInView();
            log(QStringLiteral("drag (%1,%2)-(%3,%4)")
                    .arg(from.x())
                    .arg(from.y())
                    .arg(to.x())
                    .arg(to.y()));
            twin.drag(from, to);
        } else if (what < 91) {
            const int notches = (random.bounded(3) + 1) * (random.bounded(2) ? 1 : -1);
            log(QStringLiteral("wheel %1").arg(notches));
            twin.wheel(notches);
        } else if (what < 96) {
            moveScrollBar();
        } else if (what < 100) {
            resize();
        } else if (what < 104) {
            editAtTheEnd();
        } else if (what < 107) {
            deleteWidestLine();
        } else {
            paste();
            resize();
            const Qt::Key key = verticalKeys[random.bounded(verticalKeys.size())];
            log(keyName(key));
            twin.key(key);
        }
    }

    // A line wider than the page that the editor has not laid out yet gives
    // only the toolkit's layout a horizontal scroll range, and the toolkit's
    // editor may then scroll to show the caret where the editor cannot. The
    // reference is brought back to where the editor is scrolled.
    void alignWidth()
    {
        QScrollBar *ourBar = twin.ours.horizontalScrollBar();
        QScrollBar *theirBar = twin.theirs.horizontalScrollBar();
        if (ourBar->maximum() != theirBar->maximum() && theirBar->value() != ourBar->value()) {
            theirBar->setValue(ourBar->value());
            twin.settle();
        }
    }

    QString steps() const { return taken.join(QStringLiteral(", ")); }

private:
    void log(const QString &step) { taken << step; }

    static QString keyName(Qt::Key key)
    {
        return QKeySequence(key).toString(QKeySequence::PortableText);
    }

    // Something a user types, at random: words of several scripts, a long
    // run without a break, a tab, emoji; `typed` adds what only comes from a
    // keyboard.
    QString piece(bool typed)
    {
        static const QStringList latin = {"the",   "quick",  "jumps",  "over", "lazy",
                                          "dog",   "office", "AVATAR", "j",    "naïve",
                                          "Grüße", "fjord",  "Type",   "gyp",  "WAVE"};
        static const QStringList hebrew = {"שלום", "עולם", "זוהי", "פסקה", "בעברית"};
        static const QStringList arabic = {"سلام",    "عليكم", "ورحمة", "الله", "مرحبا",
                                           "بالعالم", "يتجنب", "ثقيل",  "نجيب"};
        static const QStringList emoji = {"\U0001F600",
                                          "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                                          "\U0001F1E9\U0001F1EA", "\u2764\uFE0F"};
        const int kind = random.bounded(typed ? 14 : 12);
        if (kind < 5)
            return latin[random.bounded(latin.size())];
        if (kind < 7)
            return hebrew[random.bounded(hebrew.size())];
        if (kind < 9)
            return arabic[random.bounded(arabic.size())];
        if (kind < 10)
            return emoji[random.bounded(emoji.size())];
        if (kind < 11)
            return QStringLiteral("\t");
        if (kind < 12)
            return longRun();
        if (kind < 13)
            return arabic[random.bounded(arabic.size())] + QLatin1Char(' ') +
                   latin[random.bounded(latin.size())] + QLatin1Char(' ');
        return latin[random.bounded(latin.size())] + QLatin1Char(' ');
    }

    // Letters without a space, as in a path or a compound: each part is
    // shorter than the narrowest line, the whole far longer than the widest.
    QString longRun()
    {
        QString run;
        const int parts = 2 + random.bounded(20);
        for (int part = 0; part < parts; ++part) {
            if (part > 0)
                run += QLatin1Char('-');
            run += QString(1 + random.bounded(12), QChar(u"wmil"[random.bounded(4)]));
        }
        return run;
    }

    void resize()
    {
        const QSize size(180 + random.bounded(460), 120 + random.bounded(360));
        log(QStringLiteral("resize %1x%2").arg(size.width()).arg(size.height()));
        twin.resize(size);
        alignReference();
    }

    // Where the view is held by the end of the scroll range.
    void editAtTheEnd()
    {
        log(QStringLiteral("Ctrl+End"));
        twin.key(Qt::Key_End, Qt::ControlModifier);
        for (int edits = 1 + random.bounded(3); edits > 0; --edits) {
            const int what = random.bounded(5);
            if (what < 2) {
                log(QStringLiteral("Backspace"));
                twin.key(Qt::Key_Backspace);
            } else if (what < 3) {
                log(QStringLiteral("Return"));
                twin.key(Qt::Key_Return);
            } else if (what < 4) {
                const QString text = piece(true);
                log(QStringLiteral("type \"%1\"").arg(text.left(24)));
                twin.type(text);
            } else {
                log(QStringLiteral("Ctrl+Z"));
                twin.key(Qt::Key_Z, Qt::ControlModifier);
            }
        }
    }

    // The paragraph in view with the widest line, deleted as a user would
    // select and delete it.
    void deleteWidestLine()
    {
        const int first = twin.hit(QPoint(0, 0)).blockNumber();
        const int last = twin.hit(QPoint(0, twin.ours.viewport()->height())).blockNumber();
        int widest = first;
        qreal width = -1;
        for (int number = first; number <= last; ++number) {
            const QTextLayout *layout = twin.ours.document()->findBlockByNumber(number).layout();
            for (int i = 0; i < layout->lineCount(); ++i) {
                if (layout->lineAt(i).naturalTextWidth() > width) {
                    width = layout->lineAt(i).naturalTextWidth();
                    widest = number;
                }
            }
        }
        log(QStringLiteral("select block %1, Delete").arg(widest));
        for (QTextEdit *edit : twin.both()) {
            QTextCursor cursor(edit->document()->findBlockByNumber(widest));
            cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
            edit->setTextCursor(cursor);
        }
        twin.settle();
        twin.key(Qt::Key_Delete);
    }

    void paste()
    {
        QString text;
        const int lines = random.bounded(4) == 0 ? 1 : 2 + random.bounded(40);
        for (int line = 0; line < lines; ++line) {
            if (line > 0)
                text += QLatin1Char('\n');
            const int words = random.bounded(30);
            for (int w = 0; w < words; ++w)
                text += piece(false) + QLatin1Char(' ');
        }
        log(QStringLiteral("paste %1 line(s)").arg(lines));
        QApplication::clipboard()->setText(text);
        twin.key(Qt::Key_V, Qt::ControlModifier);
        // The editor keeps a paste an undo step of its own, apart from what
        // is typed after it; the toolkit's editor would join typing after a
        // one-line paste to it. The reference's paste ends its step in the
        // same way, so that undo takes back the same text in both. Nothing
        // pasted is no step: what was undone before can still be redone.
        if (text.isEmpty())
            return;
        QTextCursor cursor = twin.theirs.textCursor();
        cursor.joinPreviousEditBlock();
        twin.theirs.document()->appendUndoItem(new UndoStepEnd);
        cursor.endEditBlock();
    }

    QPoint pointInView()
    {
        const QSize size = twin.ours.viewport()->size();
        return QPoint(random.bounded(qMax(1, size.width())),
                      random.bounded(qMax(1, size.height())));
    }

    void moveScrollBar()
    {
        QScrollBar *bar = twin.ours.verticalScrollBar();
        const int where = random.bounded(4);
        const int value = where == 0   ? 0
                          : where == 1 ? bar->maximum()
                                       : random.bounded(bar->maximum() + 1);
        log(QStringLiteral("scroll bar to %1 of %2").arg(value).arg(bar->maximum()));
        // As the thumb is dragged there.
        bar->setSliderDown(true);
        bar->setSliderPosition(value);
        bar->setSliderDown(false);
        twin.settle();
        alignReference();
    }

    // The editor knows the heights of the text it has not laid out only by
    // estimate, so that a scroll value or a new width may show other lines
    // than the same value shows in the toolkit's layout. Where the editor's
    // view now starts, the reference is brought to the same text; at the
    // top and at the bottom of the range it stays where the toolkit put it,
    // as both must show the start and the end there.
    void alignReference()
    {
        twin.settle();
        QScrollBar *ourBar = twin.ours.verticalScrollBar();
        QScrollBar *theirBar = twin.theirs.verticalScrollBar();
        twin.theirs.horizontalScrollBar()->setValue(twin.ours.horizontalScrollBar()->value());
        if (ourBar->value() == 0) {
            theirBar->setValue(0);
        } else if (ourBar->value() == ourBar->maximum()) {
            theirBar->setValue(theirBar->maximum());
        } else {
            // The query for the block at the view's top may lay out blocks
            // above it and correct their estimates: the editor moves its
            // scroll bar with that at its next event, the text on screen
            // staying, and the block's position is then asked again.
            QTextBlock mine;
            for (int tries = 0; tries < 8; ++tries) {
                const int before = ourBar->value();
                mine = twin.hit(QPoint(0, 0)).block();
                QEvent next(QEvent::None);
                QApplication::sendEvent(&twin.ours, &next);
                if (ourBar->value() == before)
                    break;
            }
            const QTextBlock other = twin.theirs.document()->findBlockByNumber(mine.blockNumber());
            const qreal offset = ourBar->value() - mine.layout()->position().y();
            theirBar->setValue(qRound(other.layout()->position().y() + offset));
        }
        twin.settle();
    }

    const QList<Qt::Key> verticalKeys = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp,
                                         Qt::Key_PageDown};
    Twin &twin;
    QRandomGenerator random;
    QStringList taken;
};

} // namespace

class TestRandomEditing : public QObject
{
    Q_OBJECT

private slots:
    void randomUseAsTheToolkitEditor_data();
    void randomUseAsTheToolkitEditor();
};

void TestRandomEditing::randomUseAsTheToolkitEditor_data()
{
    QTest::addColumn<quint32>("seed");
    QList<quint32> seeds;
    for (quint32 seed = 1; seed <= RANDOM_EDITING_SEEDS; ++seed)
        seeds << seed;
#ifdef RANDOM_EDITING_EXTRA_SEEDS
    seeds << QList<quint32>{RANDOM_EDITING_EXTRA_SEEDS};
#endif
    for (const quint32 seed : seeds)
        QTest::addRow("seed %u", seed) << seed;
}

void TestRandomEditing::randomUseAsTheToolkitEditor()
{
    QFETCH(quint32, seed);
    constexpr int steps = RANDOM_EDITING_STEPS;
    QRandomGenerator sizes(seed);
    Twin twin(QSize(260 + sizes.bounded(360), 160 + sizes.bounded(300)));
    // A line a fraction of a pixel wider than the page, anywhere in the
    // text, gives the toolkit's editor a horizontal scroll bar; the editor
    // learns of it only when it lays that line out. The bar is always shown,
    // so that the two views keep the same height.
    for (QTextEdit *edit : twin.both())
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QVERIFY(twin.exposed());
    if (twin.onScreen().isNull())
        QSKIP("this platform cannot grab what is on screen");
    RandomUse use(twin, seed);
    twin.setText(use.document());
    for (int step = 0; step < steps; ++step) {
        use.step();
        use.alignWidth();
        QString difference = twin.difference(step % 8 == 7);
        if (difference.isEmpty()) {
            // Once the repaints asked for have been done.
            QString stale;
            if (!QTest::qWaitFor([&] { return (stale = twin.stale()).isEmpty(); }, 2000))
                difference = QStringLiteral("the screen is not a fresh rendering: ") + stale;
        }
        if (!difference.isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2: %3\nsteps: %4")
                                 .arg(seed)
                                 .arg(step + 1)
                                 .arg(difference, use.steps())));
        }
    }
}

QTEST_MAIN(TestRandomEditing)
#include "tst_randomediting.moc"
