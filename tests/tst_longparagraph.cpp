// A paragraph long enough to be laid out in stretches, shown and edited
// beside the toolkit's own editor, which lays it out whole: what is drawn,
// where the lines and the caret stand and where a click lands must be the
// same after every step, with the view anywhere in the paragraph; so must
// what a screen reader is told of the characters on screen.

#include "lazydocumentlayout.h"
#include "longblocklayout.h"
#include "testsupport.h"
#include "twin.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <functional>

using namespace TestSupport;

namespace {

// About a megabyte of words: long enough for stretches, short enough for
// the toolkit to lay it out whole after every step.
constexpr int paragraphLength = 1000000;

// Words picked at random from `words` (the same ones on every run), each
// followed by `space`, up to `size` characters: text whose lines wrap as
// prose does, without a period that would keep two wrappings apart.
QString wordsTo(const QStringList &words, const QString &space, int size)
{
    QRandomGenerator random(20270101);
    QString text;
    text.reserve(size + 64);
    while (text.size() < size) {
        text += words[random.bounded(words.size())];
        text += space;
        if (random.bounded(23) == 0)
            text += QString::number(random.bounded(100000));
    }
    text.truncate(size);
    return text;
}

QString latin()
{
    return wordsTo({QStringLiteral("the"), QStringLiteral("quick"), QStringLiteral("brown"),
                    QStringLiteral("fox"), QStringLiteral("jumps"), QStringLiteral("over"),
                    QStringLiteral("lazy"), QStringLiteral("dogs,"), QStringLiteral("naïve"),
                    QStringLiteral("extraordinarily")},
                   QStringLiteral(" "), paragraphLength);
}

// Tab-separated Latin words, as in a log or a table: a tab's width runs to
// the next tab stop from its line's start.
QString latinWithTabs()
{
    return wordsTo({QStringLiteral("the"), QStringLiteral("quick\tbrown"), QStringLiteral("fox"),
                    QStringLiteral("jumps\t"), QStringLiteral("over"), QStringLiteral("lazy")},
                   QStringLiteral(" "), paragraphLength);
}

// Scripts written left to right that share their fonts, and clusters.
QString mixed()
{
    return wordsTo({QStringLiteral("the"), QStringLiteral("e\u0301te\u0301"),
                    QStringLiteral("fjord"), QStringLiteral("Ελληνικά"),
                    QStringLiteral("кириллица"), QStringLiteral("word")},
                   QStringLiteral(" "), paragraphLength);
}

// The same with tabs, some of them after a cluster of two characters.
QString mixedWithTabs()
{
    return wordsTo({QStringLiteral("the"), QStringLiteral("e\u0301t\te\u0301"),
                    QStringLiteral("fjord\t"), QStringLiteral("Ελλη\tνικά"),
                    QStringLiteral("кириллица"), QStringLiteral("word")},
                   QStringLiteral(" "), paragraphLength);
}

// CJK and emoji among Latin: the digits and spaces after them are drawn
// with their fonts, so such a paragraph is laid out whole.
QString otherFonts()
{
    return wordsTo({QStringLiteral("the"), QStringLiteral("東京タワー"), QStringLiteral("❤️"),
                    QStringLiteral("👨‍👩‍👧"), QStringLiteral("word")},
                   QStringLiteral(" "), paragraphLength / 4);
}

// Right-to-left words among left-to-right ones: the text engine resolves
// the direction of what lies between them from what came before, so such a
// paragraph is laid out whole.
QString rightToLeftWords()
{
    return wordsTo({QStringLiteral("the"), QStringLiteral("مرحبا"), QStringLiteral("שלום"),
                    QStringLiteral("word")},
                   QStringLiteral(" "), paragraphLength / 4);
}

QString noBreakSpaces()
{
    // Words joined by no-break spaces, with an ordinary space now and then.
    return wordsTo({QStringLiteral("alpha\u00a0beta\u00a0gamma"), QStringLiteral("delta"),
                    QStringLiteral("epsilon\u00a0zeta")},
                   QStringLiteral("\u00a0"), paragraphLength)
        .replace(QStringLiteral("delta"), QStringLiteral("delta "));
}

void compare(Twin &twin, const QString &after)
{
    QString difference = twin.difference();
    // Where an input method is told the caret and the anchor are.
    for (const Qt::InputMethodQuery query : {Qt::ImCursorRectangle, Qt::ImAnchorRectangle}) {
        const QRect ours = twin.ours.inputMethodQuery(query).toRectF().toRect();
        const QRect theirs = twin.theirs.inputMethodQuery(query).toRectF().toRect();
        if (difference.isEmpty() && ours != theirs) {
            difference = QStringLiteral("an input method is told (%1,%2), the toolkit's (%3,%4)")
                             .arg(ours.x())
                             .arg(ours.y())
                             .arg(theirs.x())
                             .arg(theirs.y());
        }
    }
    if (difference.isEmpty()) {
        QString stale;
        if (!QTest::qWaitFor([&] { return (stale = twin.stale()).isEmpty(); }, 2000))
            difference = QStringLiteral("the screen is not a fresh rendering: ") + stale;
    }
    QVERIFY2(difference.isEmpty(), qPrintable(after + QStringLiteral(": ") + difference));
}

// Without the focus, the toolkit's editor shows its caret after a key it
// handled, and hides it after its cursor is set from outside; the editor
// handles the keys that move or type in a paragraph in stretches itself, and
// its caret keeps its phase. With the focus, which keys come with, both show
// it. So after such keys both are given their cursors again, and show no
// caret; where the caret stands is compared still.
void sameCaretShown(Twin &twin)
{
    for (QTextEdit *edit : twin.both())
        edit->setTextCursor(edit->textCursor());
    twin.settle();
}

// A resize keeps the view's scroll position, and what the toolkit's editor
// shows there lies as far into the paragraph as every line above it takes:
// the editor, which has laid out only some of them, shows other text. Both
// are brought to show the caret's line at the top before they are compared.
void caretLineAtTop(Twin &twin)
{
    QScrollBar *ours = twin.ours.verticalScrollBar();
    ours->setValue(ours->value() + twin.ours.caretRect().top());
    QScrollBar *theirs = twin.theirs.verticalScrollBar();
    theirs->setValue(theirs->value() + twin.theirs.cursorRect().top());
    twin.settle();
}

bool inStretches(Twin &twin)
{
    const auto *layout = qobject_cast<LazyDocumentLayout *>(twin.ours.document()->documentLayout());
    return layout && layout->isInStretches(twin.ours.document()->firstBlock());
}

void placeCursor(Twin &twin, int position)
{
    for (QTextEdit *edit : twin.both()) {
        QTextCursor cursor(edit->document());
        cursor.setPosition(position);
        edit->setTextCursor(cursor);
    }
    twin.settle();
}

using Script = std::function<void(Twin &)>;

} // namespace

Q_DECLARE_METATYPE(Script)

class TestLongParagraph : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }
    void cleanup() { clearStoredSettings(); }

    void asTheToolkitEditor_data();
    void asTheToolkitEditor();
    void caretBlinksAsTheToolkitCaret();
    void inputMethodIsToldTheTextAround_data();
    void inputMethodIsToldTheTextAround();
};

void TestLongParagraph::asTheToolkitEditor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stretches");
    QTest::addColumn<Script>("script");

    const Script editInTheMiddle = [](Twin &t) {
        placeCursor(t, paragraphLength / 2);
        compare(t, QStringLiteral("the cursor in the middle"));
        t.type(QStringLiteral("inserted words "));
        sameCaretShown(t);
        compare(t, QStringLiteral("typed"));
        for (int i = 0; i < 3; ++i)
            t.key(Qt::Key_Backspace);
        sameCaretShown(t);
        compare(t, QStringLiteral("Backspace"));
        t.key(Qt::Key_Delete);
        compare(t, QStringLiteral("Delete"));
        // Undone step by step as the toolkit's editor undoes them: the
        // Delete, the Backspaces, the typing.
        for (const QString &step : {QStringLiteral("Ctrl+Z"), QStringLiteral("Ctrl+Z again"),
                                    QStringLiteral("Ctrl+Z a third time")}) {
            t.key(Qt::Key_Z, Qt::ControlModifier);
            compare(t, step);
        }
        t.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        compare(t, QStringLiteral("Ctrl+Shift+Z"));
        t.type(QStringLiteral("more"));
        sameCaretShown(t);
        compare(t, QStringLiteral("typed after the redo"));
        t.key(Qt::Key_Return);
        compare(t, QStringLiteral("Return"));
        t.key(Qt::Key_Backspace);
        compare(t, QStringLiteral("Backspace over the paragraph's end"));
    };
    const Script move = [](Twin &t) {
        placeCursor(t, paragraphLength / 3);
        for (const Qt::Key key :
             {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Down, Qt::Key_Home,
              Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Right, Qt::Key_Left}) {
            t.key(key);
            sameCaretShown(t);
            compare(t, QStringLiteral("key %1").arg(QKeySequence(key).toString()));
        }
        t.key(Qt::Key_Down, Qt::ShiftModifier);
        t.key(Qt::Key_End, Qt::ShiftModifier);
        sameCaretShown(t);
        compare(t, QStringLiteral("Shift+Down, Shift+End"));
        t.click(QPoint(120, 100));
        compare(t, QStringLiteral("a click"));
        t.drag(QPoint(40, 30), QPoint(200, 160));
        compare(t, QStringLiteral("a drag"));
        t.wheel(-2);
        compare(t, QStringLiteral("two wheel notches down"));
        t.wheel(3);
        compare(t, QStringLiteral("three wheel notches up"));
    };
    const Script ends = [](Twin &t) {
        compare(t, QStringLiteral("shown"));
        for (int i = 0; i < 3; ++i)
            t.key(Qt::Key_PageDown);
        sameCaretShown(t);
        compare(t, QStringLiteral("three pages down from the start"));
        t.key(Qt::Key_End, Qt::ControlModifier);
        compare(t, QStringLiteral("Ctrl+End"));
        t.type(QStringLiteral("end"));
        compare(t, QStringLiteral("typed at the end"));
        t.key(Qt::Key_PageUp);
        t.key(Qt::Key_Up);
        sameCaretShown(t);
        compare(t, QStringLiteral("PageUp, Up"));
        t.key(Qt::Key_Home, Qt::ControlModifier);
        compare(t, QStringLiteral("Ctrl+Home"));
    };
    const Script pasteAndResize = [](Twin &t) {
        placeCursor(t, paragraphLength / 2 + 7);
        QApplication::clipboard()->setText(
            QStringLiteral("pasted text, long enough to wrap: ").repeated(30));
        t.key(Qt::Key_V, Qt::ControlModifier);
        compare(t, QStringLiteral("pasted"));
        t.key(Qt::Key_Down);
        sameCaretShown(t);
        compare(t, QStringLiteral("Down after the paste"));
        t.resize(QSize(330, 260));
        caretLineAtTop(t);
        compare(t, QStringLiteral("narrower"));
        t.key(Qt::Key_Up);
        sameCaretShown(t);
        compare(t, QStringLiteral("Up after the resize"));
        t.resize(QSize(460, 320));
        caretLineAtTop(t);
        compare(t, QStringLiteral("wider"));
    };

    QTest::newRow("Latin: edits in the middle") << latin() << true << editInTheMiddle;
    QTest::newRow("Latin: moves") << latin() << true << move;
    QTest::newRow("Latin: both ends") << latin() << true << ends;
    QTest::newRow("Latin: a paste and resizes") << latin() << true << pasteAndResize;
    QTest::newRow("Latin with tabs: edits in the middle")
        << latinWithTabs() << true << editInTheMiddle;
    QTest::newRow("Latin with tabs: moves") << latinWithTabs() << true << move;
    QTest::newRow("mixed scripts: edits in the middle") << mixed() << true << editInTheMiddle;
    QTest::newRow("mixed scripts: moves") << mixed() << true << move;
    QTest::newRow("mixed scripts: both ends") << mixed() << true << ends;
    QTest::newRow("mixed scripts with tabs: edits in the middle")
        << mixedWithTabs() << true << editInTheMiddle;
    QTest::newRow("mixed scripts with tabs: moves") << mixedWithTabs() << true << move;
    QTest::newRow("mixed scripts with tabs: both ends") << mixedWithTabs() << true << ends;
    QTest::newRow("right-to-left words: both ends") << rightToLeftWords() << false << ends;
    QTest::newRow("CJK and emoji: both ends") << otherFonts() << false << ends;
    QTest::newRow("no-break spaces: edits in the middle")
        << noBreakSpaces() << true << editInTheMiddle;
    QTest::newRow("no-break spaces: moves") << noBreakSpaces() << true << move;
}

void TestLongParagraph::asTheToolkitEditor()
{
    QFETCH(QString, text);
    QFETCH(bool, stretches);
    QFETCH(Script, script);
    Twin twin;
    // A line a fraction of a pixel wider than the page, one in thousands,
    // makes the toolkit's editor as wide, with a scroll bar that takes
    // height from the view; the editor knows of it only once that line is
    // laid out. Both keep the bar, so that their views are the same size.
    for (QTextEdit *edit : twin.both())
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QVERIFY(twin.exposed());
    if (twin.onScreen().isNull())
        QSKIP("this platform cannot grab what is on screen");
    twin.setText(text);
    QCOMPARE(inStretches(twin), stretches);
    script(twin);
}

// With the focus, the editor blinks the caret of a paragraph in stretches
// itself (the toolkit's blink would have the whole paragraph analysed after
// every change): it must still show and hide it as the toolkit's editor
// does, and show it after every key, as the toolkit's does.
void TestLongParagraph::caretBlinksAsTheToolkitCaret()
{
    Twin twin;
    QVERIFY(twin.exposed());
    twin.setText(latin());
    QVERIFY(inStretches(twin));
    placeCursor(twin, paragraphLength / 2);
    twin.ours.setFocusPolicy(Qt::StrongFocus);
    twin.ours.activateWindow();
    twin.ours.setFocus();
    if (!QTest::qWaitForWindowActive(&twin.ours))
        QSKIP("this platform gives no window the focus");
    QTRY_VERIFY(twin.ours.hasFocus());

    // The toolkit's editor, without the focus, hides its caret when its
    // cursor is set and shows it, without blinking, after a key it handled.
    auto reference = [&twin](bool caret) {
        if (caret) {
            QTest::keyClick(&twin.theirs, Qt::Key_Right);
            QTest::keyClick(&twin.theirs, Qt::Key_Left);
        } else {
            twin.theirs.setTextCursor(twin.theirs.textCursor());
        }
        twin.settle();
        // The second of two repaints in a row, as Twin::difference() says.
        twin.theirs.viewport()->grab();
        return twin.theirs.viewport()->grab().toImage();
    };
    QImage hidden = reference(false);
    QImage shown = reference(true);
    bool seenHidden = false;
    bool seenShown = false;
    QString neither;
    // A picture at every turn of the event loop, for two beats or more.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QImage ours = twin.ours.viewport()->grab().toImage();
            if (imageDifference(ours, hidden).isEmpty())
                seenHidden = true;
            else if (imageDifference(ours, shown).isEmpty())
                seenShown = true;
            else
                neither = imageDifference(ours, shown);
            return (seenHidden && seenShown) || !neither.isEmpty();
        }(),
        10000);
    QVERIFY2(neither.isEmpty(),
             qPrintable(QStringLiteral("neither with nor without the caret: ") + neither));

    // A key typed while the caret is hidden shows it, at once.
    QTRY_VERIFY_WITH_TIMEOUT(
        imageDifference(twin.ours.viewport()->grab().toImage(), hidden).isEmpty(), 10000);
    QTest::keyClick(&twin.ours, Qt::Key_X);
    const QImage typed = twin.ours.viewport()->grab().toImage();
    QTest::keyClick(&twin.theirs, Qt::Key_X);
    twin.settle();
    twin.theirs.viewport()->grab();
    QCOMPARE(imageDifference(typed, twin.theirs.viewport()->grab().toImage()), QString());
}

void TestLongParagraph::inputMethodIsToldTheTextAround_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("anchor");
    const int reach = PlainTextEdit::surroundingReach;
    const int middle = paragraphLength / 2;
    QTest::newRow("at the start") << 0 << 0;
    QTest::newRow("in the middle") << middle << middle;
    QTest::newRow("at the end") << paragraphLength << paragraphLength;
    QTest::newRow("a selection back") << middle << middle - 300;
    QTest::newRow("a selection forward") << middle << middle + reach + 10;
    QTest::newRow("a selection too long to tell") << middle << middle - 100 * reach;
    // Where the text told would start or end inside a surrogate pair.
    QTest::newRow("a pair at the start") << middle + 1 + reach << middle + 1 + reach;
    QTest::newRow("a pair at the end") << middle - reach + 1 << middle - reach + 1;
}

// The toolkit tells an input method the whole paragraph around the cursor,
// copied at every question; in a paragraph in stretches it is told some of
// the text around the cursor and its anchor, with the positions in that.
void TestLongParagraph::inputMethodIsToldTheTextAround()
{
    QFETCH(int, position);
    QFETCH(int, anchor);
    // A character outside the basic plane, of no script of its own, in
    // UTF-16 as two code units, at the middle.
    QString text = latin();
    const QString pair = QStringLiteral("\U0001D400");
    const int middle = paragraphLength / 2;
    text.replace(middle, 2, pair);
    Twin twin;
    QVERIFY(twin.exposed());
    twin.setText(text);
    QVERIFY(inStretches(twin));
    for (QTextEdit *edit : twin.both()) {
        QTextCursor cursor(edit->document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
    twin.settle();

    const QString told = twin.ours.inputMethodQuery(Qt::ImSurroundingText).toString();
    const int at = twin.ours.inputMethodQuery(Qt::ImCursorPosition).toInt();
    const int from = twin.ours.inputMethodQuery(Qt::ImAnchorPosition).toInt();
    const QString whole = twin.theirs.inputMethodQuery(Qt::ImSurroundingText).toString();
    const int theirAt = twin.theirs.inputMethodQuery(Qt::ImCursorPosition).toInt();
    const int theirFrom = twin.theirs.inputMethodQuery(Qt::ImAnchorPosition).toInt();
    QCOMPARE(whole, text);
    // The same text around the cursor, and the anchor as far from it.
    QVERIFY(at >= 0 && at <= told.size());
    QCOMPARE(told, whole.mid(theirAt - at, told.size()));
    QCOMPARE(from - at, theirFrom - theirAt);
    // Some of it: what lies within reach of the cursor, and of the anchor
    // where both are told.
    const int reach = PlainTextEdit::surroundingReach;
    const int span = qAbs(anchor - position) <= reach ? qAbs(anchor - position) : 0;
    QVERIFY2(told.size() <= 2 * reach + span + 2, qPrintable(QString::number(told.size())));
    QVERIFY(at >= qMin(reach, position) &&
            told.size() - at >= qMin(reach, paragraphLength - position));
    QVERIFY(!told.front().isLowSurrogate() && !told.back().isHighSurrogate());

    // What an input method then replaces goes in as in the toolkit's editor.
    QInputMethodEvent event(QString(), {});
    event.setCommitString(QStringLiteral("ü"), -1, 1);
    for (QTextEdit *edit : twin.both())
        QApplication::sendEvent(edit, &event);
    twin.settle();
    QCOMPARE(twin.ours.toPlainText(), twin.theirs.toPlainText());
    QCOMPARE(twin.ours.textCursor().position(), twin.theirs.textCursor().position());
}

QTEST_MAIN(TestLongParagraph)
#include "tst_longparagraph.moc"
