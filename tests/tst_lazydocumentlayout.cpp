// The editor's own document layout, as the user meets it: the cursor moves
// by character, line, page and document, and selections by keyboard and
// mouse, exactly as with the toolkit's layout; text wraps at the window's
// width and reflows on resize; the scroll bar reaches the last line; input
// methods, paste and undo work; and a large file is shown at its top with
// only what is visible laid out.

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
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace FileFixtures;
using namespace TestSupport;

namespace {

LazyDocumentLayout *layoutOf(QTextEdit &editor)
{
    return qobject_cast<LazyDocumentLayout *>(editor.document()->documentLayout());
}

} // namespace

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

QTEST_MAIN(TestLazyDocumentLayout)
#include "tst_lazydocumentlayout.moc"
