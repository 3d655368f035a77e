// The editor's own document layout, as the user meets it: the cursor moves
// by character, line, page and document, and selections by keyboard and
// mouse, exactly as with the toolkit's layout; text wraps at the window's
// width and reflows on resize; the scroll bar reaches the last line; input
// methods, paste and undo work; paging and resizing land where the toolkit's
// layout lands, though the text above was only estimated; an ordinary scroll
// moves pixels; and a large file is shown at its top with only what is
// visible laid out, no block ever getting a layout it was not laid out with.

#include "documentsession.h"
#include "filefixtures.h"
#include "lazydocumentlayout.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "plaintextedit.h"
#include "testsupport.h"
#include "twin.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>
#include <malloc.h>
#include <memory>

using namespace FileFixtures;
using namespace TestSupport;

namespace {

LazyDocumentLayout *layoutOf(QTextEdit &editor)
{
    return qobject_cast<LazyDocumentLayout *>(editor.document()->documentLayout());
}

// Lines of many lengths, of narrow and of wide letters: their estimated
// heights are far from the truth, too tall for some and too short for others.
QString unevenText(int lines)
{
    QString text;
    const QString letters = QStringLiteral("iWmlM");
    for (int i = 0; i < lines; ++i) {
        const QString word(1 + i % 9, letters[i % letters.size()]);
        for (int w = (i * 37) % 53; w > 0; --w)
            text += word + QLatin1Char(' ');
        text += QStringLiteral("[%1]\n").arg(i);
    }
    return text;
}

// Both editors' cursors at the start of block `number`, shown as a user who
// clicked there after scrolling sees it: both views start at the block.
void showBlockAtTop(Twin &twin, int number)
{
    for (QTextEdit *edit : twin.both()) {
        QTextCursor cursor(edit->document()->findBlockByNumber(number));
        edit->setTextCursor(cursor);
        const QRect rect = edit->cursorRect();
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->value() + rect.top());
    }
    twin.settle();
}

// Which blocks have lines: true for each block the layout laid out.
QString outOfStep(QTextEdit &editor)
{
    const LazyDocumentLayout *layout = layoutOf(editor);
    int laidOut = 0;
    for (QTextBlock block = editor.document()->firstBlock(); block.isValid();
         block = block.next()) {
        const bool lines = block.layout()->lineCount() > 0;
        if (lines != layout->isLaidOut(block.blockNumber()))
            return QStringLiteral("block %1 %2 lines, the layout's record says otherwise")
                .arg(block.blockNumber())
                .arg(lines ? "has" : "has no");
        laidOut += lines ? 1 : 0;
    }
    if (laidOut != layout->laidOutBlockCount())
        return QStringLiteral("%1 blocks laid out, the record counts %2")
            .arg(laidOut)
            .arg(layout->laidOutBlockCount());
    return QString();
}

// What the process has taken from the allocator, or -1 where that is not
// known (another C library, or a sanitizer's allocator).
qint64 allocatedBytes()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33) && !defined(__SANITIZE_ADDRESS__)
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

using Script = std::function<void(Twin &)>;

} // namespace

Q_DECLARE_METATYPE(Script)

class TestLazyDocumentLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }
    void cleanup() { clearStoredSettings(); }

    void cursorMovesAsWithTheToolkitLayout_data();
    void cursorMovesAsWithTheToolkitLayout();
    void mouseSelectsAsWithTheToolkitLayout();
    void wrapsAtTheWidthAndReflowsOnResize();
    void scrollBarReachesTheLastLine();
    void inputMethodComposesAndCommits();
    void pasteAndUndo();
    void largeFileIsShownAtItsTopLaidOutOnlyInPart();
    void pagingAndResizingLandAsTheToolkitLayout_data();
    void pagingAndResizingLandAsTheToolkitLayout();
    void ordinaryScrollMovesPixels();
    void recordOfLaidOutBlocksKeepsInStep();
    void noLayoutForBlocksNotLaidOut();
    void estimatesFollowANewWidth();
    void estimatesFollowANewWidthInALongDocument();
};

void TestLazyDocumentLayout::cursorMovesAsWithTheToolkitLayout_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("shift");
    using K = QList<int>;
    QTest::newRow("by character") << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << false;
    QTest::newRow("by line, through wrapped lines")
        << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << false;
    QTest::newRow("to line end and start") << K{Qt::Key_Down, Qt::Key_End, Qt::Key_Home} << false;
    QTest::newRow("by page") << K{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp} << false;
    QTest::newRow("selecting by line") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << true;
    QTest::newRow("selecting by page") << K{Qt::Key_PageDown} << true;
}

void TestLazyDocumentLayout::cursorMovesAsWithTheToolkitLayout()
{
    QFETCH(QList<int>, keys);
    QFETCH(bool, shift);
    Twin twin;
    QVERIFY(twin.exposed());
    twin.setText(sampleText(300));
    QVERIFY(layoutOf(twin.ours));

    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    for (int step = 0; step < 3; ++step) { // from the start, then from further on
        for (int key : keys) {
            twin.key(Qt::Key(key), modifiers);
            QCOMPARE(twin.ours.textCursor().position(), twin.theirs.textCursor().position());
            QCOMPARE(twin.ours.textCursor().anchor(), twin.theirs.textCursor().anchor());
        }
    }
    // By document, both ways.
    twin.key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(twin.ours.textCursor().position(), twin.ours.document()->characterCount() - 1);
    twin.key(Qt::Key_Up);
    QCOMPARE(twin.ours.textCursor().position(), twin.theirs.textCursor().position());
    twin.key(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(twin.ours.textCursor().position(), 0);
}

void TestLazyDocumentLayout::mouseSelectsAsWithTheToolkitLayout()
{
    Twin twin;
    QVERIFY(twin.exposed());
    twin.setText(sampleText(40));
    const QList<QPoint> points = {{30, 12}, {200, 40}, {5, 90}, {350, 150}, {120, 250}};
    for (const QPoint &from : points) {
        for (const QPoint &to : points) {
            twin.drag(from, to);
            QCOMPARE(twin.ours.textCursor().anchor(), twin.theirs.textCursor().anchor());
            QCOMPARE(twin.ours.textCursor().position(), twin.theirs.textCursor().position());
            QCOMPARE(twin.ours.textCursor().selectedText(),
                     twin.theirs.textCursor().selectedText());
        }
    }
}

void TestLazyDocumentLayout::wrapsAtTheWidthAndReflowsOnResize()
{
    Twin twin;
    QVERIFY(twin.exposed());
    twin.setText(sampleText(30));
    for (int width : {400, 250, 600}) {
        twin.resize(QSize(width, 300));
        int wrapped = 0;
        QTextBlock ours = twin.ours.document()->firstBlock();
        QTextBlock theirs = twin.theirs.document()->firstBlock();
        for (int i = 0; i < 10; ++i, ours = ours.next(), theirs = theirs.next()) {
            twin.ours.document()->documentLayout()->blockBoundingRect(ours);
            QCOMPARE(ours.layout()->lineCount(), theirs.layout()->lineCount());
            for (int line = 0; line < ours.layout()->lineCount(); ++line) {
                QCOMPARE(ours.layout()->lineAt(line).textLength(),
                         theirs.layout()->lineAt(line).textLength());
                QVERIFY(ours.layout()->lineAt(line).naturalTextWidth() <=
                        twin.ours.viewport()->width());
            }
            wrapped += ours.layout()->lineCount() > 1 ? 1 : 0;
        }
        QVERIFY2(wrapped > 0, "some paragraphs wrap");
        // The width is the window's: no horizontal scrolling.
        QCOMPARE(twin.ours.horizontalScrollBar()->maximum(), 0);
    }
}

void TestLazyDocumentLayout::scrollBarReachesTheLastLine()
{
    PlainTextEdit editor;
    editor.setPlainText(sampleText(3000));
    editor.resize(400, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QScrollBar *bar = editor.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);

    // Dragged to the bottom, the view shows the last line.
    bar->setValue(bar->maximum());
    QTRY_VERIFY(editor.viewport()->rect().contains(
        editor.cursorRect(QTextCursor(editor.document()->lastBlock())).center()));
    QTRY_COMPARE(bar->value(), bar->maximum());
    const QTextCursor end(editor.document()->lastBlock());
    QTRY_VERIFY(editor.viewport()->rect().contains(editor.cursorRect(end).center()));

    // Ctrl+End from the top shows it too.
    QTest::keyClick(&editor, Qt::Key_Home, Qt::ControlModifier);
    QVERIFY(editor.viewport()->rect().contains(editor.cursorRect().center()));
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    QTRY_VERIFY(editor.viewport()->rect().contains(editor.cursorRect().center()));
    // The bar is at its end, but for the document's bottom margin below the
    // cursor, as with the toolkit's own layout.
    QTRY_VERIFY(bar->maximum() - bar->value() <= editor.document()->documentMargin());
}

void TestLazyDocumentLayout::inputMethodComposesAndCommits()
{
    PlainTextEdit editor;
    editor.setPlainText(QStringLiteral("ab"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(1);
    editor.setTextCursor(cursor);
    const QRect before = editor.cursorRect();

    QInputMethodEvent compose(QStringLiteral("ニホ"), {});
    QApplication::sendEvent(&editor, &compose);
    // Shown, not yet part of the text; the cursor stands after it.
    QCOMPARE(editor.toPlainText(), QStringLiteral("ab"));
    QCOMPARE(editor.document()->firstBlock().layout()->preeditAreaText(), QStringLiteral("ニホ"));
    QVERIFY(editor.cursorRect().left() > before.left());
    editor.viewport()->repaint(); // draws the composition without complaint

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("日本"));
    QApplication::sendEvent(&editor, &commit);
    QCOMPARE(editor.toPlainText(), QStringLiteral("a日本b"));
    QVERIFY(editor.document()->firstBlock().layout()->preeditAreaText().isEmpty());
}

void TestLazyDocumentLayout::pasteAndUndo()
{
    PlainTextEdit editor;
    const QString text = sampleText(50);
    editor.setPlainText(text);
    editor.resize(400, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto layOutEverything = [&editor] {
        for (QTextBlock b = editor.document()->firstBlock(); b.isValid(); b = b.next())
            editor.document()->documentLayout()->blockBoundingRect(b);
    };
    layOutEverything();
    const qreal height = editor.document()->size().height();

    QApplication::clipboard()->setText(sampleText(20));
    QTest::keyClick(&editor, Qt::Key_Down);
    editor.paste();
    QCOMPARE(editor.document()->blockCount(), 71);
    QVERIFY(editor.document()->size().height() > height);
    QVERIFY(editor.viewport()->rect().contains(editor.cursorRect().center()));

    editor.undo();
    QCOMPARE(editor.toPlainText(), text);
    QCOMPARE(editor.document()->blockCount(), 51);
    // Every block laid out again gives back the height it had.
    layOutEverything();
    QCOMPARE(editor.document()->size().height(), height);
}

void TestLazyDocumentLayout::largeFileIsShownAtItsTopLaidOutOnlyInPart()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("large.txt"));
    QVERIFY(writeBytes(path, generatedText(4 * 1024 * 1024)));

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ModalAnswer answer(ModalAnswer::chooseFile(path));
    QMetaObject::invokeMethod(&window, "open");
    QVERIFY(answer.answered());
    QTextEdit *editor = editorOf(window);
    // A file this large comes in behind its first screen.
    QTRY_VERIFY_WITH_TIMEOUT(!DocumentSession::of(editor->document())->isLoading(), 60000);
    QCOMPARE(shownTitle(&window), QStringLiteral("large.txt - Quillmere"));
    editor->viewport()->repaint();

    QCOMPARE(editor->textCursor().position(), 0);
    QCOMPARE(editor->verticalScrollBar()->value(), 0);
    const int blocks = editor->document()->blockCount();
    QVERIFY(blocks > 40000);
    const int laidOut = layoutOf(*editor)->laidOutBlockCount();
    QVERIFY2(laidOut > 0 && laidOut < 200, qPrintable(QString::number(laidOut)));
    // The scroll bar covers the whole file from estimates alone: every block
    // is at least a line, whatever the font.
    const int lineHeight = QFontMetrics(editor->font()).height();
    QVERIFY2(editor->verticalScrollBar()->maximum() > blocks * lineHeight / 2,
             qPrintable(QStringLiteral("%1 px for %2 blocks of %3 px")
                            .arg(editor->verticalScrollBar()->maximum())
                            .arg(blocks)
                            .arg(lineHeight)));

    // The end is one key away, and still nothing between is laid out.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    editor->viewport()->repaint();
    QVERIFY(editor->viewport()->rect().contains(editor->cursorRect().center()));
    QVERIFY(layoutOf(*editor)->laidOutBlockCount() < 400);
}

void TestLazyDocumentLayout::pagingAndResizingLandAsTheToolkitLayout_data()
{
    QTest::addColumn<Script>("script");
    auto compare = [](Twin &t, const QString &after) {
        const QString difference = t.difference();
        QVERIFY2(difference.isEmpty(), qPrintable(after + QStringLiteral(": ") + difference));
    };
    QTest::newRow("Ctrl+End, then PgUp") << Script([compare](Twin &t) {
        t.key(Qt::Key_End, Qt::ControlModifier);
        compare(t, QStringLiteral("Ctrl+End"));
        for (int page = 1; page <= 4; ++page) {
            t.key(Qt::Key_PageUp);
            compare(t, QStringLiteral("PgUp %1").arg(page));
        }
    });
    QTest::newRow("3 PgDn and 3 PgUp from the middle") << Script([compare](Twin &t) {
        showBlockAtTop(t, 1500);
        compare(t, QStringLiteral("at block 1500"));
        const int position = t.ours.textCursor().position();
        const int value = t.ours.cursorRect().top();
        for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
            for (int page = 1; page <= 3; ++page) {
                t.key(key);
                compare(
                    t,
                    QStringLiteral("%1 %2").arg(key == Qt::Key_PageUp ? "PgUp" : "PgDn").arg(page));
            }
        }
        // Back where it was.
        QCOMPARE(t.ours.textCursor().position(), position);
        QCOMPARE(t.ours.cursorRect().top(), value);
    });
    QTest::newRow("Shift+PgDn, then Shift+PgUp") << Script([compare](Twin &t) {
        showBlockAtTop(t, 700);
        for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp}) {
            t.key(key, Qt::ShiftModifier);
            compare(t, QStringLiteral("Shift+%1").arg(int(key)));
        }
    });
    // The scroll bar dragged down by several views at once: each of the
    // views passed over is laid out, as the toolkit's layout lays out all.
    for (const int views : {2, 4}) {
        QTest::addRow("scroll bar down %d views from the middle", views)
            << Script([compare, views](Twin &t) {
                   showBlockAtTop(t, 1500);
                   compare(t, QStringLiteral("at block 1500"));
                   for (QTextEdit *edit : t.both()) {
                       QScrollBar *bar = edit->verticalScrollBar();
                       bar->setValue(bar->value() + views * edit->viewport()->height());
                   }
                   t.settle();
                   compare(t, QStringLiteral("%1 views down").arg(views));
               });
    }
    QTest::newRow("one page in, narrower and back") << Script([compare](Twin &t) {
        t.key(Qt::Key_PageDown);
        compare(t, QStringLiteral("PgDn"));
        t.resize(QSize(300, 300));
        compare(t, QStringLiteral("narrowed"));
        t.resize(QSize(400, 300));
        compare(t, QStringLiteral("widened back"));
    });
    QTest::newRow("deep in, narrower and back") << Script([compare](Twin &t) {
        showBlockAtTop(t, 2000);
        t.key(Qt::Key_PageDown);
        compare(t, QStringLiteral("PgDn"));
        const QString shown = t.hit(QPoint(0, 0)).block().text();
        t.resize(QSize(300, 300));
        // The text at the top stays.
        QCOMPARE(t.hit(QPoint(0, 0)).block().text(), shown);
        t.resize(QSize(400, 300));
        compare(t, QStringLiteral("widened back"));
    });
    QTest::newRow("near the end, narrower and back") << Script([compare](Twin &t) {
        t.key(Qt::Key_End, Qt::ControlModifier);
        t.key(Qt::Key_PageUp);
        compare(t, QStringLiteral("PgUp"));
        t.resize(QSize(300, 300));
        t.resize(QSize(400, 300));
        compare(t, QStringLiteral("widened back"));
    });
}

void TestLazyDocumentLayout::pagingAndResizingLandAsTheToolkitLayout()
{
    QFETCH(Script, script);
    Twin twin;
    QVERIFY(twin.exposed());
    twin.setText(unevenText(3000));
    QVERIFY(twin.difference().isEmpty());
    // The text below the view is only estimated, and the estimates are off.
    QVERIFY(layoutOf(twin.ours)->laidOutBlockCount() < 1000);
    script(twin);
}

void TestLazyDocumentLayout::ordinaryScrollMovesPixels()
{
    // Painted regions of the viewport, as the window system asks for them.
    struct Painted : QObject
    {
        QRegion region;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    };
    auto paintedByWheel = [](QTextEdit &edit) {
        edit.resize(400, 300);
        edit.setPlainText(sampleText(300));
        edit.show();
        if (!QTest::qWaitForWindowExposed(&edit))
            return QRegion();
        // Down a page first, so that what the wheel brings in is laid out.
        edit.verticalScrollBar()->setValue(300);
        edit.viewport()->repaint();
        QApplication::processEvents();
        Painted painted;
        edit.viewport()->installEventFilter(&painted);
        QWheelEvent wheel(QPointF(200, 150), edit.viewport()->mapToGlobal(QPointF(200, 150)),
                          QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit.viewport(), &wheel);
        QApplication::processEvents();
        edit.viewport()->removeEventFilter(&painted);
        return painted.region;
    };
    QTextEdit reference;
    const QRegion toolkit = paintedByWheel(reference);
    if (toolkit.isEmpty() || toolkit.boundingRect().height() >= reference.viewport()->height())
        QSKIP("this platform repaints the whole view on a scroll");
    PlainTextEdit editor;
    const QRegion ours = paintedByWheel(editor);
    QVERIFY2(!ours.isEmpty(), "nothing was painted");
    // Only the strip that came into view, as with the toolkit's layout.
    QCOMPARE(ours.boundingRect().height(), toolkit.boundingRect().height());
    QVERIFY(ours.boundingRect().height() < editor.viewport()->height());
}

void TestLazyDocumentLayout::recordOfLaidOutBlocksKeepsInStep()
{
    PlainTextEdit editor;
    editor.resize(400, 300);
    editor.setPlainText(unevenText(2000));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QRandomGenerator random(21);
    QApplication::clipboard()->setText(unevenText(30));
    QString steps;
    for (int step = 0; step < 60; ++step) {
        switch (random.bounded(8)) {
        case 0:
            steps += QStringLiteral(" return");
            QTest::keyClick(&editor, Qt::Key_Return);
            break;
        case 1:
            steps += QStringLiteral(" backspace");
            QTest::keyClick(&editor, Qt::Key_Backspace);
            break;
        case 2:
            steps += QStringLiteral(" paste");
            editor.paste();
            break;
        case 3:
            steps += QStringLiteral(" undo");
            editor.undo();
            break;
        case 4:
            steps += QStringLiteral(" page");
            QTest::keyClick(&editor, random.bounded(2) ? Qt::Key_PageDown : Qt::Key_PageUp);
            break;
        case 5: {
            const int value = random.bounded(editor.verticalScrollBar()->maximum() + 1);
            steps += QStringLiteral(" scroll to %1").arg(value);
            editor.verticalScrollBar()->setValue(value);
            QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 100));
            break;
        }
        case 6: {
            const int width = 250 + random.bounded(300);
            steps += QStringLiteral(" width %1").arg(width);
            editor.resize(width, 300);
            break;
        }
        default:
            steps += QStringLiteral(" type");
            QTest::keyClicks(&editor, QStringLiteral("word "));
        }
        editor.viewport()->repaint();
        QApplication::processEvents();
        // Asking every block for its lines makes layouts for them all, but
        // with no lines, so the next round can still tell.
        const QString difference = outOfStep(editor);
        QVERIFY2(difference.isEmpty(),
                 qPrintable(difference + QStringLiteral(", after") + steps.right(200)));
    }
}

void TestLazyDocumentLayout::noLayoutForBlocksNotLaidOut()
{
    if (allocatedBytes() < 0)
        QSKIP("the allocator's statistics are not known here");
    const int blocks = 200000;
    const QString text = QString(QStringLiteral("a line of text\n")).repeated(blocks);
    // What the document's own text and blocks take.
    qint64 start = allocatedBytes();
    qint64 documentOnly = 0;
    {
        QTextDocument bare;
        bare.setPlainText(text);
        documentOnly = allocatedBytes() - start;
    }

    start = allocatedBytes();
    auto editor = std::make_unique<PlainTextEdit>();
    editor->resize(400, 300);
    editor->setPlainText(text);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    // Through every way the layout meets the whole document: new widths,
    // another font, the end and back, a scroll.
    for (const int width : {300, 500, 400}) {
        editor->resize(width, 300);
        QApplication::processEvents();
        editor->viewport()->repaint();
    }
    QFont font = editor->font();
    font.setPointSizeF(font.pointSizeF() + 1);
    editor->setFont(font);
    QTest::keyClick(editor.get(), Qt::Key_End, Qt::ControlModifier);
    editor->viewport()->repaint();
    QTest::keyClick(editor.get(), Qt::Key_Home, Qt::ControlModifier);
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum() / 2);
    editor->viewport()->repaint();
    QApplication::processEvents();
    const qint64 editorCost = allocatedBytes() - start;
    // The widget, its fonts and the few blocks laid out take a bounded
    // amount; a text layout for every block would be hundreds of bytes each.
    const qint64 allowance = 8 * 1024 * 1024 + qint64(blocks) * 24;
    QVERIFY2(editorCost < documentOnly + allowance,
             qPrintable(QStringLiteral("%1 bytes, the bare document %2, %3 blocks laid out")
                            .arg(editorCost)
                            .arg(documentOnly)
                            .arg(layoutOf(*editor)->laidOutBlockCount())));
    QVERIFY(layoutOf(*editor)->laidOutBlockCount() < 1000);
}

void TestLazyDocumentLayout::estimatesFollowANewWidth()
{
    // Lines that fit a wide window once and a narrow one about twice.
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("%1 words enough to fill some sixty characters of a line\n")
                    .arg(i, 5, 10, QLatin1Char('0'));
    Twin twin(QSize(640, 300));
    QVERIFY(twin.exposed());
    twin.setText(text);
    QScrollBar *bar = twin.ours.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    twin.settle();
    const QString atTop = twin.hit(QPoint(0, 0)).block().text();

    twin.resize(QSize(300, 300));
    // The toolkit's range is exact; ours comes to its estimates for the new
    // width in the background, while the text at the top of the view stays.
    const int exact = twin.theirs.verticalScrollBar()->maximum();
    QTRY_VERIFY2(qAbs(bar->maximum() - exact) < exact / 5,
                 qPrintable(QStringLiteral("%1, the toolkit's %2").arg(bar->maximum()).arg(exact)));
    QCOMPARE(twin.hit(QPoint(0, 0)).block().text(), atTop);
}

// So long a document that its estimates for a new width take many slices of
// the background's work: they all come, however many there are, and the
// scroll range comes to the one the new width gives.
void TestLazyDocumentLayout::estimatesFollowANewWidthInALongDocument()
{
    const QString line =
        QStringLiteral("words enough to fill some sixty characters of a line, or so");
    const int lines = 400000;
    QString text;
    text.reserve((line.size() + 1) * lines);
    for (int i = 0; i < lines; ++i)
        text += line + QLatin1Char('\n');
    PlainTextEdit editor;
    editor.resize(640, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.setPlainText(text);
    text.clear();
    QApplication::processEvents();
    QScrollBar *bar = editor.verticalScrollBar();

    // How many lines one of them takes at a width, by the text engine.
    auto linesAt = [&editor, &line](int viewportWidth) {
        QTextLayout layout(line, editor.document()->defaultFont());
        layout.setTextOption(editor.document()->defaultTextOption());
        layout.beginLayout();
        int count = 0;
        const qreal width = viewportWidth - 2 * editor.document()->documentMargin();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            ++count;
        }
        layout.endLayout();
        return count;
    };
    const int wide = linesAt(editor.viewport()->width());
    editor.resize(300, 300);
    QApplication::processEvents();
    const int narrow = linesAt(editor.viewport()->width());
    QVERIFY2(narrow >= 2 * wide,
             qPrintable(QStringLiteral("%1 and %2 lines").arg(wide).arg(narrow)));
    // Every block moves to about that many lines; the range is within a
    // fifth of it.
    const qint64 expected = qint64(lines) * narrow * QFontMetrics(editor.font()).height();
    QTRY_VERIFY2_WITH_TIMEOUT(
        qAbs(bar->maximum() - expected) < expected / 5,
        qPrintable(QStringLiteral("%1 px, expected about %2 px").arg(bar->maximum()).arg(expected)),
        60000);
}

QTEST_MAIN(TestLazyDocumentLayout)
#include "tst_lazydocumentlayout.moc"
