// Whatever the clipboard or a drag offers, the editor takes in plain text
// only; what it gives out to copy and cut is plain text only, exactly as it
// would be saved.

#include "plaintextedit.h"
#include "twin.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

using Formats = QList<QPair<QString, QByteArray>>;

namespace {

QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds mime data whose formats come in the given order; a format the
// toolkit turns into formatting offered first is the hardest case.
QMimeData *mimeData(const Formats &formats)
{
    auto *data = new QMimeData;
    for (const auto &format : formats)
        data->setData(format.first, format.second);
    return data;
}

// Anything but plain characters in default format: images, objects, weight,
// fonts, colours, links, tables or lists.
QString formattingIn(const QTextDocument &document)
{
    if (document.rootFrame()->childFrames().size() > 0)
        return QStringLiteral("a frame or table");
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.textList())
            return QStringLiteral("a list");
        if (block.blockFormat().headingLevel() != 0)
            return QStringLiteral("a heading");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() || format.objectType() != QTextFormat::NoObject)
                return QStringLiteral("an object");
            if (!format.properties().isEmpty())
                return QStringLiteral("character formatting");
        }
    }
    return QString();
}

} // namespace

class TestPlainTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void insertsPlainTextOnly_data();
    void insertsPlainTextOnly();
    void givesOutPlainTextOnly();
    void pasteIsOneUndoStep_data();
    void pasteIsOneUndoStep();
    void fontIsTheToolkitDefault();
    void selectionLeavesNoStalePixels();
    void aWiderDocumentLeavesNoStalePixels();
};

void TestPlainTextEdit::insertsPlainTextOnly_data()
{
    QTest::addColumn<Formats>("formats");
    QTest::addColumn<QString>("expected");

    const QByteArray html = "<html><body><p><b>Bold</b> and <i>italic</i> "
                            "<span style=\"color:red;font-size:30pt\">red</span>"
                            "<img src=\"data:image/png;base64," +
                            pngBytes().toBase64() +
                            "\"></p><table><tr><td>cell</td></tr></table></body></html>";
    QTest::newRow("html with formatting and an image")
        << Formats{{"text/html", html}, {"text/plain", "Bold and italic red cell"}}
        << "Bold and italic red cell";
    QTest::newRow("html without a plain alternative") << Formats{{"text/html", html}} << QString();
    QTest::newRow("markdown offered first")
        << Formats{{"text/markdown", "# Title\n\n**bold** and `code`\n\n- item"},
                   {"text/plain", "# Title **bold**"}}
        << "# Title **bold**";
    QTest::newRow("toolkit rich text offered first")
        << Formats{{"application/x-qrichtext", "<b>rich</b>"}, {"text/plain", "rich"}} << "rich";
    QTest::newRow("image with plain text")
        << Formats{{"image/png", pngBytes()}, {"text/plain", "caption"}} << "caption";
    QTest::newRow("image alone") << Formats{{"image/png", pngBytes()}} << QString();
    QTest::newRow("plain lines") << Formats{{"text/plain", "one\ntwo\tthree"}} << "one\ntwo\tthree";
}

void TestPlainTextEdit::insertsPlainTextOnly()
{
    QFETCH(Formats, formats);
    QFETCH(QString, expected);

    // Pasted from the clipboard.
    {
        PlainTextEdit editor;
        editor.setPlainText(QStringLiteral("before "));
        editor.moveCursor(QTextCursor::End);
        QApplication::clipboard()->setMimeData(mimeData(formats));
        editor.paste();
        QCOMPARE(editor.toPlainText(), QStringLiteral("before ") + expected);
        QVERIFY(!editor.toPlainText().contains(QChar::ObjectReplacementCharacter));
        const QString formatting = formattingIn(*editor.document());
        QVERIFY2(formatting.isEmpty(), qPrintable(formatting));
    }

    // Dropped onto the editor.
    {
        PlainTextEdit editor;
        editor.resize(300, 200);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        std::unique_ptr<QMimeData> data(mimeData(formats));
        const QPointF position(10, 10);
        QDragEnterEvent enter(position.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &enter);
        QDragMoveEvent move(position.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &move);
        QDropEvent drop(position, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &drop);
        QCOMPARE(editor.toPlainText(), expected);
        QCOMPARE(drop.isAccepted(), !expected.isEmpty());
        const QString formatting = formattingIn(*editor.document());
        QVERIFY2(formatting.isEmpty(), qPrintable(formatting));
    }
}

void TestPlainTextEdit::givesOutPlainTextOnly()
{
    PlainTextEdit editor;
    // A no-break space and a line separator stay as they are; the line
    // break between paragraphs becomes a line feed, as in a saved file.
    const QString text = QStringLiteral("one\u00a0two\u2028three\nfour <b>five</b>");
    editor.setPlainText(text);
    editor.selectAll();

    for (const char *command : {"copy", "cut"}) {
        QApplication::clipboard()->clear();
        QVERIFY(QMetaObject::invokeMethod(&editor, command));
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});
        QCOMPARE(data->text(), text);
    }
    QVERIFY(editor.document()->isEmpty()); // the cut took it
}

void TestPlainTextEdit::pasteIsOneUndoStep_data()
{
    QTest::addColumn<QString>("typedBefore");
    QTest::addColumn<bool>("selectBefore"); // the paste replaces "bc"
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typedAfter");
    QTest::addColumn<QStringList>("undone"); // the text after each Ctrl+Z

    QTest::newRow("one line after typing")
        << "x" << false << "one" << QString() << QStringList{"abcx", "abc"};
    QTest::newRow("one line, then typing") << "x" << false << "one"
                                           << "kl" << QStringList{"abcxone", "abcx", "abc"};
    QTest::newRow("one line into a word being typed")
        << "xy" << false << "-"
        << "z" << QStringList{"abcxy-", "abcxy", "abc"};
    QTest::newRow("several lines, then typing")
        << "x" << false << "one\ntwo"
        << "k" << QStringList{"abcxone\ntwo", "abcx", "abc"};
    QTest::newRow("ending in a line break, then typing")
        << "x" << false << "one\n"
        << "k" << QStringList{"abcxone\n", "abcx", "abc"};
    QTest::newRow("over a selection") << QString() << true << "one"
                                      << "k" << QStringList{"aone", "abc"};
}

// Ctrl+Z takes back a paste alone: not what was typed before it, and not
// what was typed after it; Ctrl+Shift+Z brings every step back in turn.
void TestPlainTextEdit::pasteIsOneUndoStep()
{
    QFETCH(QString, typedBefore);
    QFETCH(bool, selectBefore);
    QFETCH(QString, pasted);
    QFETCH(QString, typedAfter);
    QFETCH(QStringList, undone);

    PlainTextEdit editor;
    editor.setPlainText(QStringLiteral("abc"));
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&editor, typedBefore);
    if (selectBefore) {
        QTest::keyClick(&editor, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(&editor, Qt::Key_Left, Qt::ShiftModifier);
    }
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(&editor, typedAfter);
    const QString full = editor.toPlainText();
    const int end = editor.textCursor().position();

    QStringList seen;
    for (int step = 0; step < undone.size(); ++step) {
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        seen << editor.toPlainText();
    }
    QCOMPARE(seen, undone);
    QVERIFY(!editor.document()->isUndoAvailable());

    QStringList redone;
    for (int step = 0; step < undone.size(); ++step) {
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        redone.prepend(editor.toPlainText());
    }
    QCOMPARE(redone.first(), full);
    QCOMPARE(redone.mid(1), undone.mid(0, undone.size() - 1));
    QCOMPARE(editor.textCursor().position(), end);
}

void TestPlainTextEdit::fontIsTheToolkitDefault()
{
    const QFont standard = QTextEdit().font();
    PlainTextEdit editor;
    // The same font, shaped as the toolkit shapes it: joined scripts, emoji
    // sequences, kerning and ligatures.
    QCOMPARE(editor.font(), standard);
    QCOMPARE(editor.document()->defaultFont(), standard);
    QVERIFY(!(editor.document()->defaultFont().styleStrategy() & QFont::PreferNoShaping));
}

// A block with a selection in it is drawn clipped to its box, one without
// is not: marks stacked on a letter of its first line reach above it, and
// on one of its last line below it. Selecting a word inside a block of many
// lines, moving the selection to another and clearing it leave on screen
// what a fresh rendering draws.
void TestPlainTextEdit::selectionLeavesNoStalePixels()
{
    Twin twin;
    QVERIFY(twin.exposed());
    const QString above = QStringLiteral("a\u0301\u0302\u0303\u0304");
    const QString below = QStringLiteral("a\u0323\u0324\u0325\u0330");
    QString text = QStringLiteral("before\n");
    for (int block = 0; block < 3; ++block) {
        text += above + above;
        for (int word = 0; word < 60; ++word)
            text += QStringLiteral(" word%1").arg(word);
        text += QLatin1Char(' ') + below + below + QLatin1Char('\n');
    }
    twin.ours.setPlainText(text);
    if (twin.onScreen().isNull())
        QSKIP("this platform cannot grab what is on screen");
    QTRY_COMPARE(twin.stale(), QString());
    QTextDocument *document = twin.ours.document();
    QVERIFY2(document->findBlockByNumber(1).layout()->lineCount() >= 5,
             "the block should have many lines");
    // A word in the middle of a block.
    auto select = [&](int number) {
        const QTextBlock block = document->findBlockByNumber(number);
        const int at = int(block.text().indexOf(QLatin1String("word30")));
        QTextCursor cursor(document);
        cursor.setPosition(block.position() + at);
        cursor.setPosition(block.position() + at + 6, QTextCursor::KeepAnchor);
        twin.ours.setTextCursor(cursor);
    };
    select(1);
    QCOMPARE(twin.stale(), QString());
    select(2);
    QCOMPARE(twin.stale(), QString());
    twin.ours.setTextCursor(QTextCursor(document->firstBlock()));
    QCOMPARE(twin.stale(), QString());
}

// What is drawn reaches up to the document's width: the selected end of a
// line as wide as the document is cut there. A wider line that comes into
// view as the view scrolls makes the document wider, and the end of the
// line on screen shows; what stays on screen of it is drawn again. (Lines
// that do not wrap: wrapped ones reach past the page by a fraction of a
// pixel at most.)
void TestPlainTextEdit::aWiderDocumentLeavesNoStalePixels()
{
    Twin twin;
    QVERIFY(twin.exposed());
    for (QTextEdit *edit : twin.both())
        edit->setLineWrapMode(QTextEdit::NoWrap);
    QString text;
    for (int i = 0; i < 3000; ++i) {
        if (i == 10)
            text += QString(70, QLatin1Char('m'));
        else if (i == 22)
            text += QString(140, QLatin1Char('m'));
        else
            text += QStringLiteral("line %1").arg(i);
        text += QLatin1Char('\n');
    }
    twin.setText(text);
    if (twin.onScreen().isNull())
        QSKIP("this platform cannot grab what is on screen");
    QTRY_COMPARE(twin.stale(), QString());
    QTextDocument *document = twin.ours.document();
    const QTextBlock wide = document->findBlockByNumber(10);
    // The line's end selected, to the next line's start.
    QTextCursor cursor(document);
    cursor.setPosition(wide.position() + 60);
    cursor.setPosition(wide.next().position() + 2, QTextCursor::KeepAnchor);
    twin.ours.setTextCursor(cursor);
    QScrollBar *across = twin.ours.horizontalScrollBar();
    QVERIFY2(across->maximum() > 0, "the line should be wider than the view");
    across->setValue(across->maximum());
    QTRY_COMPARE(twin.stale(), QString());
    // The toolkit's layout knows every line, the wider one below too.
    const int widest = twin.theirs.horizontalScrollBar()->maximum();
    QVERIFY(across->maximum() < widest);
    // Down a line at a time, until the wider line is on screen.
    QScrollBar *down = twin.ours.verticalScrollBar();
    for (int step = 0; step < 40 && across->maximum() < widest; ++step) {
        down->setValue(down->value() + QFontMetrics(twin.ours.font()).lineSpacing());
        QCOMPARE(twin.stale(), QString());
    }
    QCOMPARE(across->maximum(), widest);
}

QTEST_MAIN(TestPlainTextEdit)
#include "tst_plaintextedit.moc"
