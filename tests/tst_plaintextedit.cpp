// Whatever the clipboard or a drag offers, the editor takes in plain text
// only; what it gives out to copy and cut is plain text only, exactly as it
// would be saved.

#include "plaintextedit.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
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

QTEST_MAIN(TestPlainTextEdit)
#include "tst_plaintextedit.moc"
