// Large files, which load behind their first screen: what the window holds
// once they are in, what the user may do meanwhile, and the text's pieces,
// which must decode exactly as the whole file does.

#include "childprocess.h"
#include "documentfile.h"
#include "documentloader.h"
#include "documentsession.h"
#include "filefixtures.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "strictdecoder.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMessageBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <dlfcn.h>
#include <memory>

using namespace FileFixtures;
using namespace TestSupport;

namespace {

// Drives a real main window through its Open, New, Save and close commands, and compares what the
// editor, the title, the status bar and the file on disk then hold with texts made in the test. A
// typical test writes a large file, sets a LoadWatch on the window before opening it, waits until
// a part has been painted with more to come, acts, and lets the load end. One test goes straight
// to the decoder, and two run themselves again in a child process for a fault shim or an
// address-space limit. Window and folder are new for each data row, so rows share no document.
constexpr int loadTimeoutMs = 120000;

// Text of lines of uneven length, larger than any file that loads at once
// and made of several pieces; `seed` makes the texts of two files differ.
QString largeText(int seed, qsizetype bytes = DocumentLoader::atOnceCharacters +
                                              2 * DocumentSession::pieceBytes + 4321)
{
    // `bytes` is compared with QString::size(), so it counts UTF-16 units; the UTF-8 file comes
    // out larger. The ending added to each line is 16 characters but 23 bytes, because ï, ü and ß
    // take two bytes each and 東 and 京 three.
    QString text;
    text.reserve(bytes + 256);
    // The length is tested before a line is added, so the text ends with a whole line and may pass
    // `bytes` by part of one. A line stays well below the 256 characters reserved on top.
    for (int i = 0; text.size() < bytes; ++i) {
        text += QStringLiteral("%1 line %2 of the file").arg(seed).arg(i);
        text += QString(i % 37, QLatin1Char('x'));
        text += QStringLiteral(" naïve Grüße 東京\n");
    }
    return text;
}

// Watches a window's load: whether the editor drew a part of the document
// before the whole had come, and what the status bar said.
class LoadWatch : public QObject
{
public:
    // Has to be made before the file is opened, or the first partial paint may pass unseen.
    // `wholeLength` is the length of the text as the document will hold it, in characters and with
    // CRLF counted as one, not the size of the file.
    LoadWatch(MainWindow &window, qsizetype wholeLength) : whole(wholeLength)
    {
        editor = editorOf(window);
        // The text of a scroll area is painted on its viewport, so the paint events are to be
        // caught there and not on the editor itself.
        editor->viewport()->installEventFilter(this);
        // With `this` as the context the connection ends with the watch, which in these tests is a
        // local that goes before the window does.
        connect(window.statusBar(), &QStatusBar::messageChanged, this,
                [this](const QString &message) { messages << message; });
    }
    // A screen drawn with part of the text, and not yet the whole of it.
    bool drewPart() const { return partLength > 0; }
    // Characters in the document at the first partial paint, 0 until there was one. Later paints
    // leave it alone, so it tells how much the first screen held.
    qsizetype partLength = 0;
    QStringList messages;

protected:
    // Returns false on every path, so the viewport still gets its event and the editor draws as it
    // would without a watch.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Nothing but a paint: the editor may be going, with its viewport.
        if (event->type() != QEvent::Paint || partLength > 0)
            return false;
        // characterCount() includes the paragraph end that closes every document: "ab" counts 3,
        // and an empty document 1. Taking one off makes it comparable with QString::size().
        const qsizetype length = editor->document()->characterCount() - 1;
        // Both bounds are strict: a blank document is not yet a part, and a complete one no longer
        // is. An older document shorter than `whole` would count as a part, so the tests start the
        // watch on a blank or equally long one.
        if (length > 0 && length < whole)
            partLength = length;
        return false;
    }

private:
    QTextEdit *editor = nullptr;
    qsizetype whole;
};

// The star follows the name directly: "large.txt* - Quillmere" when modified, "large.txt -
// Quillmere" when not.
QString titleFor(const QString &name, bool modified = false)
{
    return name + (modified ? QStringLiteral("* - Quillmere") : QStringLiteral(" - Quillmere"));
}

QString textOf(MainWindow &window)
{
    return DocumentSession::textOf(*editorOf(window)->document());
}

DocumentSession *sessionOf(MainWindow &window)
{
    return DocumentSession::of(editorOf(window)->document());
}

// Opens through the Open command; a large file is then still coming in.
bool open(MainWindow &window, const QString &path)
{
    // The answer has to be waiting before the command runs, because the call by name is made in
    // this same thread and comes back only when the command does. The result speaks for the file
    // dialog alone; whether the file was accepted shows later.
    ModalAnswer answer(ModalAnswer::chooseFile(path));
    QMetaObject::invokeMethod(&window, "open");
    return answer.answered();
}

// Until the window has drawn part of the file and more of it is to come.
bool waitForPart(MainWindow &window, LoadWatch &watch)
{
    // The load and the paints both come through the event loop, so the wait has to run it. Steps
    // of one millisecond give the test a chance to act while most of the file is still to come.
    QElapsedTimer waited;
    waited.start();
    while (!watch.drewPart() && waited.elapsed() < loadTimeoutMs)
        QTest::qWait(1);
    // The second condition matters when the load ended in the same turn as the partial paint: the
    // caller's actions would then meet a finished document and prove nothing about a running load.
    return watch.drewPart() && sessionOf(window)->isLoading();
}

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

} // namespace

// Qt Test calls each private slot as a test, with init() before and cleanup() after every row that
// the matching _data slot adds. A test that fails part way returns at once, so whatever has to be
// put back belongs in cleanup() and not at the end of a test.
class TestDocumentLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }
    void init();
    void cleanup();

    void piecesDecodeAsTheWhole_data();
    void piecesDecodeAsTheWhole();
    void largeFileLoadsBehindItsFirstScreen_data();
    void largeFileLoadsBehindItsFirstScreen();
    void longLineGoesInWhole_data();
    void longLineGoesInWhole();
    void smallFileLoadsAtOnce();
    void anotherDocumentEndsTheLoad_data();
    void anotherDocumentEndsTheLoad();
    void closingDuringTheLoadAsksNothing_data();
    void closingDuringTheLoadAsksNothing();
    void refusedLargeFileLeavesTheDocument_data();
    void refusedLargeFileLeavesTheDocument();
    void userActionsDuringTheLoadLoseNothing_data();
    void userActionsDuringTheLoadLoseNothing();
    void openingTheSameFileAgainGoesOn();
    void keysTypedAfterChoosingGoToTheChosenFile();
    void keysTypedForARefusedFileAreDroppedAndSaid();
    void refusedFileLeavesAFileStillBeingRead();
    void stuckReadDoesNotKeepTheProcess();
    void nothingIsAskedAgainWhileTheChosenFileIsRead_data();
    void nothingIsAskedAgainWhileTheChosenFileIsRead();
    void memoryLimitTakesWhatFitsAndRefusesTheRest_data();
    void memoryLimitTakesWhatFitsAndRefusesTheRest();
    void drawsAsTheToolkitDuringTheLoad();

private:
    QString pathOf(const QString &name) const { return folder->filePath(name); }
    // Declared before the window, and so destroyed after it: the files outlive a window that may
    // still be reading them.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MainWindow> window;
};

// Settings are cleared before the window is made, so that it starts from none. The wait for
// exposure is needed because a window that is not exposed gets no paint events, and LoadWatch
// lives on those.
void TestDocumentLoader::init()
{
    clearStoredSettings();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// The window goes first, so that anything it stores on its way out is cleared as well. The two
// checks then catch a dialog or a busy cursor left behind, which would otherwise disturb the next
// test.
void TestDocumentLoader::cleanup()
{
    window.reset();
    clearStoredSettings();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestDocumentLoader::piecesDecodeAsTheWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Characters of one, two, three and four bytes in UTF-8, each run ended by a line feed, then
    // an empty line, a CRLF and a last line without an end. U+1F600 is also a surrogate pair in
    // UTF-16, so pieces can go wrong there too.
    const QString mixed = QStringLiteral("a\nñ\n東京\n\U0001F600\n\n\r\nend\nx");
    auto encoded = [](const QString &text, QStringConverter::Encoding encoding, bool mark) {
        QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom
                                              : QStringConverter::Flag::Default);
        // The encoder's call gives an object that encodes only when it is converted; turning it
        // into a QByteArray here does the work while `encoder` still exists.
        return QByteArray(encoder(text));
    };
    QTest::newRow("UTF-8") << utf8(mixed);
    QTest::newRow("UTF-8 with its mark") << encoded(mixed, QStringConverter::Utf8, true);
    // A zero-width no-break space at a piece's start is text, not a mark.
    QTest::newRow("U+FEFF after a line feed") << utf8(QStringLiteral("a\n\uFEFFb\n\uFEFF"));
    QTest::newRow("UTF-16LE") << encoded(mixed, QStringConverter::Utf16LE, true);
    QTest::newRow("UTF-16BE") << encoded(mixed, QStringConverter::Utf16BE, true);
    QTest::newRow("UTF-32LE") << encoded(mixed, QStringConverter::Utf32LE, true);
    QTest::newRow("UTF-32BE") << encoded(mixed, QStringConverter::Utf32BE, true);
    // The bytes are ff fe, 61 00, 0a 00, ff fe, 62 00. The second ff fe starts a line, and a
    // decoder begun afresh for that piece would swallow it as a byte order mark.
    QTest::newRow("UTF-16 U+FEFF after a line feed")
        << encoded(QStringLiteral("a\n\uFEFFb"), QStringConverter::Utf16LE, true);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("line feeds only") << QByteArray("\n\n\n");
    // c3 opens a two-byte sequence, and the line feed after it is no continuation byte. The cut
    // comes right after that line feed, so the first piece has to report the fault itself.
    QTest::newRow("cut sequence before a line feed") << QByteArray("ab\xc3\nc\n");
    QTest::newRow("continuation after a line feed") << QByteArray("ab\n\x80\n");
    // e6 9d are the first two of the three bytes of 東. With no more input the sequence stays open,
    // which only a check at the end of the last piece can find.
    QTest::newRow("cut sequence at the end") << QByteArray("ab\ncd\xe6\x9d");
    QTest::newRow("odd UTF-16 length") << encoded(mixed, QStringConverter::Utf16LE, true) + 'x';
    // The length is given because the literal holds zero bytes, at the first of which a plain C
    // string would end: 2 bytes of mark and four units of 2 make 10. The third unit, 00 d8, is the
    // high surrogate U+D800, followed by a line feed instead of its low half.
    QTest::newRow("UTF-16 lone surrogate after a line feed") << QByteArray("\xff\xfe"
                                                                           "a\0\n\0\x00\xd8\n\0",
                                                                           10);
    // The last unit, 00 00 11 00, is 0x110000, one past U+10FFFF, the highest code point there is.
    // Mark and three units of 4 bytes make 16.
    QTest::newRow("UTF-32 beyond Unicode") << QByteArray("\xff\xfe\0\0"
                                                         "a\0\0\0\n\0\0\0\0\0\x11\0",
                                                         16);
    // This is valid UTF-8, so the refusal has to come from a check of the decoded characters.
    // QTextDocument uses U+FDD0 and U+FDD1 itself as the marks of its frames.
    QTest::newRow("noncharacter") << utf8(QStringLiteral("a\n\uFDD0\nb\n"));
    // The decoding fault is the reason, though the noncharacter comes first.
    QTest::newRow("noncharacter, then a fault") << utf8(QStringLiteral("a\n\uFDD1\nb\n")) + "\xff";
}

void TestDocumentLoader::piecesDecodeAsTheWhole()
{
    QFETCH(QByteArray, bytes);
    QString whole;
    QString wholeError;
    // The decoding in one go is the measure: the pieces must agree with it on acceptance, on the
    // message and on the text. No row says itself whether its bytes are good, so a fault common to
    // both ways would not show here.
    const bool wholeAccepted = StrictDecoder::decode(bytes, &whole, &wholeError);
    // Sizes below a single character, odd ones that fit neither UTF-16 nor UTF-32 units, and 64,
    // which takes several of the short rows in one piece.
    for (qsizetype pieceBytes : {1, 2, 3, 5, 8, 64}) {
        QList<QString> pieces;
        QString error;
        const bool accepted = StrictDecoder::decodeInPieces(bytes, pieceBytes, &pieces, &error);
        QCOMPARE(accepted, wholeAccepted);
        QCOMPARE(error, wholeError);
        // After a refusal nothing is asked of `pieces`; what they hold then is left open.
        if (!accepted)
            continue;
        QCOMPARE(pieces.join(QString()), whole);
        // Every piece but the last has to end with a line feed, so that no line is split between
        // two. `i + 1 < size` also keeps the loop from running on an empty list.
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
            QVERIFY(pieces[i].endsWith(QLatin1Char('\n')));
        // Guards against a decoder that passes by returning everything as one piece. With pieces
        // of one byte, a text such as "\n\n\n" has to be cut at least once.
        if (pieceBytes == 1 && whole.count(QLatin1Char('\n')) > 1)
            QVERIFY(pieces.size() > 1);
    }
}

void TestDocumentLoader::largeFileLoadsBehindItsFirstScreen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    const QString text = largeText(1);
    QTest::newRow("UTF-8") << utf8(text) << text;
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The document keeps line feeds only, so the expected text is the one from before the
    // replacement, and the file has one byte more per line than it.
    QTest::newRow("CRLF line ends") << utf8(crlf) << text;
    QStringEncoder utf16(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    QTest::newRow("UTF-16 with its mark") << QByteArray(utf16(text)) << text;
    const QString unended = text + QStringLiteral("no line end");
    QTest::newRow("no line end at the end") << utf8(unended) << unended;
}

void TestDocumentLoader::largeFileLoadsBehindItsFirstScreen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // Were the file not above the limit, it would load at once and the checks on a running load
    // would fail for the wrong reason.
    QVERIFY(expected.size() > DocumentLoader::atOnceCharacters);
    const QString path = pathOf(QStringLiteral("large.txt"));
    QVERIFY(writeBytes(path, bytes));

    // Takes the size of the expected text and not of the bytes: a size in bytes would be too
    // large, and the finished document would then still count as a part.
    LoadWatch watch(*window, expected.size());
    QVERIFY(open(*window, path));
    // The command returned before the document was complete.
    QVERIFY(sessionOf(*window)->isLoading());
    QVERIFY(waitForPart(*window, watch));
    // Named from its first screen on.
    QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("large.txt")));

    QTRY_VERIFY_WITH_TIMEOUT(!sessionOf(*window)->isLoading(), loadTimeoutMs);
    QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("large.txt")));
    QVERIFY(textOf(*window) == expected);
    QTextDocument *document = editorOf(*window)->document();
    QVERIFY(!document->isModified());
    // The appended pieces must leave no undo steps, or Undo would take the file's own text away.
    // Undo must be on again all the same, since a load could also avoid the steps by leaving it
    // off.
    QVERIFY(!document->isUndoAvailable());
    QVERIFY(document->isUndoRedoEnabled());
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("File loaded"));
    // The progress was shown, and it went up.
    QStringList progress = watch.messages.filter(QStringLiteral("Loading: "));
    QVERIFY2(progress.size() >= 2, qPrintable(watch.messages.join(QLatin1Char('|'))));
    QVERIFY(progress.first() != progress.last());
    // Typing afterwards can be undone as usual.
    QTest::keyClicks(editorOf(*window), QStringLiteral("q"));
    QVERIFY(document->isUndoAvailable());
    QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("large.txt"), true));
}

void TestDocumentLoader::longLineGoesInWhole_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // `before` is 13 characters, so the first screen can hold both it and the start of the long
    // line. `after` opens with the line feed that ends the long line.
    QTest::newRow("between short lines")
        << QStringLiteral("a short line\n")
        << QStringLiteral("\n") + QStringLiteral("a line after it\n").repeated(100);
    QTest::newRow("the whole file, without a line end") << QString() << QString();
}

void TestDocumentLoader::longLineGoesInWhole()
{
    // A line longer than the first screen, over several pieces: its block is
    // laid out whole after every change, so the rest of it must go in at
    // once, and not in steps that each lay the growing line out again.
    QFETCH(QString, before);
    QFETCH(QString, after);
    QString line;
    for (int i = 0;
         line.size() < DocumentLoader::atOnceCharacters + 3 * DocumentSession::pieceBytes; ++i)
        line += QStringLiteral("word%1 naïve Grüße 東京 ").arg(i);
    const QString text = before + line + after;
    const QString path = pathOf(QStringLiteral("line.txt"));
    QVERIFY(writeBytes(path, utf8(text)));
    // The long line alone is above the limit, so this holds for both rows.
    QVERIFY(text.size() > DocumentLoader::atOnceCharacters);

    // The changes that add text to the long line: the first screen may hold
    // its start, and then the rest comes.
    int changesInLine = 0;
    bool drawnBeforeTheRest = false;
    LoadWatch watch(*window, text.size());
    // This is the document that exists before the file is opened, so the count relies on the load
    // filling that same document rather than putting another in its place.
    connect(editorOf(*window)->document(), &QTextDocument::contentsChange, this,
            [&](int from, int, int added) {
                // Counts a change by where it starts: in the first row from 13 up to, but not
                // including, 13 plus the line's length. A change that only removes text is left
                // out.
                if (added > 0 && from >= before.size() && from < before.size() + line.size())
                    ++changesInLine;
                // Picks out the large insertion behind the first screen and notes, at that very
                // moment, whether a part had been painted. Asking after the load would be too
                // late, as it could not tell which of the two came first.
                if (added > DocumentLoader::firstScreenCharacters && from > 0)
                    drawnBeforeTheRest = watch.drewPart();
            });
    QVERIFY(open(*window, path));
    QVERIFY(sessionOf(*window)->isLoading());
    QTRY_VERIFY_WITH_TIMEOUT(!sessionOf(*window)->isLoading(), loadTimeoutMs);
    QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("line.txt")));
    // The first screen was drawn before the rest of the line went in, which
    // holds the event loop while the line is laid out.
    QVERIFY(drawnBeforeTheRest);
    // The part that was painted can hold the text before the line and one first screen at most;
    // more would mean that the rest had already gone in.
    QVERIFY(watch.partLength <= before.size() + DocumentLoader::firstScreenCharacters);
    QVERIFY(textOf(*window) == text);
    // Without text before the line, the first screen starts at 0 and counts as one change, and the
    // rest of the line as the second. With the short line in front, a first change starting at 0
    // lies outside the line, so one may be all that is counted.
    QVERIFY2(changesInLine >= 1 && changesInLine <= 2, qPrintable(QString::number(changesInLine)));
    // A document has one block more than line feeds. In the first row there are 1 + 1 + 100 = 102
    // of them, which gives 103 blocks, the last one empty; in the second row there is a single
    // block.
    QCOMPARE(editorOf(*window)->document()->blockCount(), int(text.count(QLatin1Char('\n'))) + 1);
}

void TestDocumentLoader::smallFileLoadsAtOnce()
{
    const QByteArray bytes = utf8(largeText(2, DocumentLoader::atOnceCharacters / 2));
    const QString path = pathOf(QStringLiteral("small.txt"));
    QVERIFY(writeBytes(path, bytes));
    QVERIFY(open(*window, path));
    // Checked with no wait in between: the document has to be complete when the command returns.
    QVERIFY(!sessionOf(*window)->isLoading());
    QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("small.txt")));
    QCOMPARE(textOf(*window).toUtf8(), bytes);
}

void TestDocumentLoader::anotherDocumentEndsTheLoad_data()
{
    QTest::addColumn<QString>("next");
    // True acts straight after the Open command, with no wait for a first screen; false waits
    // until part of the first file has been painted, so that there is text to be replaced.
    QTest::addColumn<bool>("whileReading");

    QTest::newRow("New") << "new" << false;
    QTest::newRow("a small file") << "small" << false;
    QTest::newRow("another large file") << "large" << false;
    QTest::newRow("New, while reading") << "new" << true;
    QTest::newRow("a small file, while reading") << "small" << true;
    QTest::newRow("another large file, while reading") << "large" << true;
}

void TestDocumentLoader::anotherDocumentEndsTheLoad()
{
    QFETCH(QString, next);
    QFETCH(bool, whileReading);

    const QString first = largeText(1);
    QVERIFY(writeBytes(pathOf(QStringLiteral("first.txt")), utf8(first)));
    QString expected;
    QString name;
    if (next == QLatin1String("small")) {
        expected = QStringLiteral("small\nfile\n");
        name = QStringLiteral("second.txt");
    } else if (next == QLatin1String("large")) {
        // Same length as the first text but another seed on each line, so a piece of the first
        // file that slipped in would show in the comparison of the texts, though perhaps not in
        // their lengths.
        expected = largeText(2);
        name = QStringLiteral("second.txt");
    } else {
        name = QStringLiteral("untitled.txt");
    }
    if (!name.startsWith(QLatin1String("untitled")))
        QVERIFY(writeBytes(pathOf(name), utf8(expected)));

    LoadWatch watch(*window, first.size());
    QVERIFY(open(*window, pathOf(QStringLiteral("first.txt"))));
    if (!whileReading)
        QVERIFY(waitForPart(*window, watch));

    if (next == QLatin1String("new")) {
        // Without answers in its list, it stands for a command that is expected to put no question
        // to the user.
        ModalAnswer none;
        QMetaObject::invokeMethod(window.get(), "newFile");
        QVERIFY(none.answered());
    } else {
        QVERIFY(open(*window, pathOf(name)));
    }
    // The title is waited for first, because right after the command the window may still show the
    // first document under its old name.
    QTRY_COMPARE_WITH_TIMEOUT(shownTitle(window.get()), titleFor(name), loadTimeoutMs);
    // Every thread has ended and nothing is pending: nothing more can come.
    QTRY_VERIFY_WITH_TIMEOUT(!sessionOf(*window)->isLoading(), loadTimeoutMs);
    QCoreApplication::processEvents();
    QVERIFY(textOf(*window) == expected);
    QCOMPARE(shownTitle(window.get()), titleFor(name));
    QVERIFY(!editorOf(*window)->document()->isModified());
    QVERIFY(!window->statusBar()->currentMessage().startsWith(QLatin1String("Loading")));
}

void TestDocumentLoader::closingDuringTheLoadAsksNothing_data()
{
    QTest::addColumn<bool>("whileReading");
    QTest::newRow("while reading") << true;
    QTest::newRow("while appending") << false;
}

void TestDocumentLoader::closingDuringTheLoadAsksNothing()
{
    QFETCH(bool, whileReading);
    const QString text = largeText(1);
    QVERIFY(writeBytes(pathOf(QStringLiteral("large.txt")), utf8(text)));
    LoadWatch watch(*window, text.size());
    QVERIFY(open(*window, pathOf(QStringLiteral("large.txt"))));
    if (!whileReading)
        QVERIFY(waitForPart(*window, watch));
    // Makes sure that the load is still on; closing after its end would say nothing about the
    // threads.
    QVERIFY(sessionOf(*window)->isLoading());

    ModalAnswer none;
    // An accepted close only hides this window. The object, with its load, lives on until the
    // reset below.
    QVERIFY(window->close());
    QVERIFY(none.answered());
    // The window goes with its load under way: its threads end with it, and
    // nothing arrives after.
    window.reset();
    QCoreApplication::processEvents();
}

void TestDocumentLoader::refusedLargeFileLeavesTheDocument_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("duringAnotherLoad");

    const QByteArray text = utf8(largeText(3));
    const QString invalid = QStringLiteral("The file is not valid UTF-8 text");
    for (bool during : {false, true}) {
        const char *suffix = during ? ", during another load" : "";
        // ff occurs in no UTF-8 text. As the last byte it leaves every earlier piece decoding
        // without a fault, so the old document survives only if the whole file is decoded before
        // the document is touched.
        QTest::addRow("a fault at the end%s", suffix) << text + "\xff" << invalid << during;
        QByteArray middle = text;
        middle[middle.size() / 2] = '\x80';
        QTest::addRow("a fault in the middle%s", suffix) << middle << invalid << during;
        QTest::addRow("a character the editor cannot keep%s", suffix)
            << text + utf8(QStringLiteral("\uFDD0"))
            << QStringLiteral("The file contains characters that the editor cannot keep") << during;
        // Made anew in each round: an encoder writes its mark only at the start of its output, so
        // one kept for both rounds would leave the second text without a mark.
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QTest::addRow("an odd UTF-16 length%s", suffix)
            << QByteArray(utf16(largeText(3))) + 'x'
            << QStringLiteral("The file is not valid UTF-16 text") << during;
    }
}

void TestDocumentLoader::refusedLargeFileLeavesTheDocument()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(bool, duringAnotherLoad);

    const QString bad = pathOf(QStringLiteral("bad.txt"));
    QVERIFY(writeBytes(bad, bytes));
    QString old = QStringLiteral("the old\ndocument\n");
    QVERIFY(writeBytes(pathOf(QStringLiteral("old.txt")), utf8(old)));
    // old.txt is written again with a large text, so that what must survive the refusal is itself
    // a document still coming in.
    if (duringAnotherLoad) {
        old = largeText(4);
        QVERIFY(writeBytes(pathOf(QStringLiteral("old.txt")), utf8(old)));
        LoadWatch part(*window, old.size());
        QVERIFY(open(*window, pathOf(QStringLiteral("old.txt"))));
        QVERIFY(waitForPart(*window, part));
    } else {
        QVERIFY(open(*window, pathOf(QStringLiteral("old.txt"))));
    }

    // The answers are used in order: first the file dialog, then the message that reports the
    // refusal. That message may come after the command has returned, so the test waits for it with
    // the long time limit.
    ModalAnswer answers({ModalAnswer::chooseFile(bad), ModalAnswer::clickButton(QMessageBox::Ok)},
                        loadTimeoutMs);
    QMetaObject::invokeMethod(window.get(), "open");
    QTRY_VERIFY_WITH_TIMEOUT(answers.answered(), loadTimeoutMs);
    // Index 1 is the second dialog. Both arguments go to one arg() call, which replaces them
    // together, so a percent sign in the path cannot be taken for a place to fill.
    QCOMPARE(answers.text(1), QStringLiteral("Cannot read file %1:\n%2.").arg(bad, reason));

    QTRY_COMPARE_WITH_TIMEOUT(shownTitle(window.get()), titleFor(QStringLiteral("old.txt")),
                              loadTimeoutMs);
    // If old.txt was still loading, it has to come in to its end: the refusal stops only the file
    // that was refused.
    QTRY_VERIFY_WITH_TIMEOUT(!sessionOf(*window)->isLoading(), loadTimeoutMs);
    QVERIFY(textOf(*window) == old);
    QVERIFY(!editorOf(*window)->document()->isModified());
}

void TestDocumentLoader::userActionsDuringTheLoadLoseNothing_data()
{
    QTest::addColumn<QString>("actions");
    // Each action is one letter: t types "XY" at line 3, p pastes there, e
    // goes to the end with Ctrl+End and types "Z", s saves, a selects all.
    QTest::newRow("typing") << "t";
    QTest::newRow("pasting") << "p";
    QTest::newRow("saving") << "s";
    QTest::newRow("typing, then saving") << "ts";
    QTest::newRow("Ctrl+End and typing") << "e";
    QTest::newRow("select all and copy") << "a";
    // x presses Ctrl+End, gives it up with Escape and types "Q" where the cursor stands.
    QTest::newRow("Ctrl+End given up with Escape, then typing") << "x";
    // S calls save twice while the load runs, and expects one file written.
    QTest::newRow("saving twice waits once") << "S";
}

void TestDocumentLoader::userActionsDuringTheLoadLoseNothing()
{
    QFETCH(QString, actions);
    const QString path = pathOf(QStringLiteral("large.txt"));
    // Follows every edit made below, so that one comparison at the end covers both the loaded text
    // and the user's changes.
    QString expected = largeText(5);
    QVERIFY(writeBytes(path, utf8(expected)));
    LoadWatch watch(*window, expected.size());
    QVERIFY(open(*window, path));
    QVERIFY(waitForPart(*window, watch));

    QTextEdit *editor = editorOf(*window);
    const QTextBlock third = editor->document()->findBlockByNumber(2);
    const int at = third.position();
    bool edited = false;
    bool saved = false;
    for (QChar action : actions) {
        if (action == QLatin1Char('t') || action == QLatin1Char('p')) {
            // textCursor() hands out a copy; moving it changes nothing in the editor until
            // setTextCursor() puts it back.
            QTextCursor cursor = editor->textCursor();
            cursor.setPosition(at);
            editor->setTextCursor(cursor);
            if (action == QLatin1Char('t')) {
                QTest::keyClicks(editor, QStringLiteral("XY"));
                expected.insert(at, QStringLiteral("XY"));
            } else {
                QApplication::clipboard()->setText(QStringLiteral("pasted\ntext"));
                QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
                expected.insert(at, QStringLiteral("pasted\ntext"));
            }
            // The edit has to go in while the pieces still arrive: neither waiting for the load
            // nor ending it would pass.
            QVERIFY(sessionOf(*window)->isLoading());
            edited = true;
        } else if (action == QLatin1Char('e')) {
            // The end of the document is the end of the file: the key, and
            // the one typed after it, wait for it, while the window answers.
            QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(editor, QStringLiteral("Z"));
            QVERIFY(sessionOf(*window)->isLoading());
            QVERIFY(
                window->statusBar()->currentMessage().endsWith(QLatin1String("- then Ctrl+End")));
            QTRY_VERIFY_WITH_TIMEOUT(!sessionOf(*window)->isLoading(), loadTimeoutMs);
            expected += QLatin1Char('Z');
            // Compared with no further wait, so the held keys must have been played by the time
            // the load counts as ended.
            QCOMPARE(editor->textCursor().position(), int(expected.size()));
            edited = true;
        } else if (action == QLatin1Char('x')) {
            // What waits for the whole text is given up: the key typed
            // after it goes in where the cursor is, while the load goes on.
            const int position = editor->textCursor().position();
            QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Escape);
            QTest::keyClicks(editor, QStringLiteral("Q"));
            QVERIFY(sessionOf(*window)->isLoading());
            QVERIFY(!window->statusBar()->currentMessage().contains(QLatin1String("then")));
            expected.insert(position, QLatin1Char('Q'));
            QCOMPARE(editor->textCursor().position(), position + 1);
            edited = true;
        } else if (action == QLatin1Char('S')) {
            // Starts as true, so the false checked below can only have come from the call. A save
            // that waits reports that it has not been done.
            bool result = true;
            QMetaObject::invokeMethod(window.get(), "save", Q_RETURN_ARG(bool, result));
            QVERIFY(!result);
            QMetaObject::invokeMethod(window.get(), "save", Q_RETURN_ARG(bool, result));
            QVERIFY(!result);
            int saves = 0;
            connect(window->statusBar(), &QStatusBar::messageChanged, this,
                    [&saves](const QString &message) {
                        if (message == QLatin1String("File saved"))
                            ++saves;
                    });
            QTRY_VERIFY_WITH_TIMEOUT(!sessionOf(*window)->isLoading(), loadTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(saves, 1, loadTimeoutMs);
            // The wait above ends at the first "File saved". One more turn of the event loop lets
            // a second one arrive, and the count has to be 1 still.
            QCoreApplication::processEvents();
            QCOMPARE(saves, 1);
            QVERIFY(QString::fromUtf8(readBytes(path)) == expected);
            saved = true;
            edited = false;
        } else if (action == QLatin1Char('a')) {
            // Emptied first, so that text left by an earlier row cannot pass for the copy.
            QApplication::clipboard()->clear();
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
            // Nothing but the load's end is waited for, so both keys must have had their effect by
            // then. A selection made at once would hold only the part that had come in.
            QTRY_VERIFY_WITH_TIMEOUT(!sessionOf(*window)->isLoading(), loadTimeoutMs);
            QVERIFY(QApplication::clipboard()->text() == expected);
        } else if (action == QLatin1Char('s')) {
            ModalAnswer none;
            bool result = true;
            QMetaObject::invokeMethod(window.get(), "save", Q_RETURN_ARG(bool, result));
            // The save waits for the whole text; the window answers meanwhile.
            QVERIFY(!result);
            QVERIFY(window->statusBar()->currentMessage().endsWith(QLatin1String("- then Save")));
            QTRY_VERIFY_WITH_TIMEOUT(!sessionOf(*window)->isLoading(), loadTimeoutMs);
            QVERIFY(none.answered());
            // The whole document was saved, under the file's own name.
            QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(readBytes(path)) == expected, loadTimeoutMs);
            QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("large.txt")));
            saved = true;
            edited = false;
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(!sessionOf(*window)->isLoading(), loadTimeoutMs);
    QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("large.txt"), edited));
    QCOMPARE(editor->document()->isModified(), edited);
    QVERIFY(textOf(*window) == expected);
    // Without a save the disk must still hold the text first written; edits during a load stay in
    // the window.
    if (!saved)
        QVERIFY(readBytes(path) == utf8(largeText(5)));
}

void TestDocumentLoader::openingTheSameFileAgainGoesOn()
{
    const QString path = pathOf(QStringLiteral("large.txt"));
    const QString text = largeText(6);
    QVERIFY(writeBytes(path, utf8(text)));
    LoadWatch watch(*window, text.size());
    QVERIFY(open(*window, path));
    QVERIFY(waitForPart(*window, watch));
    QTextEdit *editor = editorOf(*window);
    QTextCursor cursor = editor->textCursor();
    // Lies in the part that has already come in. If the second Open started the load over, the
    // cursor could not be counted on to stay at 100, which is what tells going on from reading
    // again.
    cursor.setPosition(100);
    editor->setTextCursor(cursor);

    // The same file, unchanged: the load goes on, where the user is.
    QVERIFY(open(*window, path));
    QVERIFY(sessionOf(*window)->isLoading());
    QTRY_VERIFY_WITH_TIMEOUT(!sessionOf(*window)->isLoading(), loadTimeoutMs);
    QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("large.txt")));
    QCOMPARE(editor->textCursor().position(), 100);
    QVERIFY(textOf(*window) == text);

    // Changed on disk meanwhile, it is read again.
    const QString changed = largeText(7);
    // Texts 6 and 7 have the same length, since their seeds are one digit each. The finished
    // document of text 6 therefore does not count as a part, and only the new load can satisfy
    // waitForPart().
    LoadWatch again(*window, changed.size());
    QVERIFY(open(*window, path));
    QVERIFY(waitForPart(*window, again));
    QVERIFY(writeBytes(path, utf8(changed)));
    QVERIFY(open(*window, path));
    QTRY_VERIFY_WITH_TIMEOUT(!sessionOf(*window)->isLoading(), loadTimeoutMs);
    QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("large.txt")));
    QVERIFY(textOf(*window) == changed);
}

// From the moment a file is chosen, nothing typed reaches the document
// shown or its file: the keys, a save among them, go to the chosen file
// once its first screen is in.
void TestDocumentLoader::keysTypedAfterChoosingGoToTheChosenFile()
{
    const QString letter = pathOf(QStringLiteral("letter.txt"));
    QVERIFY(writeBytes(letter, "Dear reader,\n"));
    QVERIFY(open(*window, letter));
    QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("letter.txt")));
    const QString path = pathOf(QStringLiteral("large.txt"));
    const QString text = largeText(8);
    QVERIFY(writeBytes(path, utf8(text)));

    // The read is still going on when the keys come.
    sessionOf(*window)->setReadingWait(0);
    // Returns with the read still under way, so the editor goes on showing letter.txt while it
    // already holds back what is typed.
    QVERIFY(open(*window, path));
    QTextEdit *editor = editorOf(*window);
    QTest::keyClicks(editor, QStringLiteral("EDIT "));
    actionNamed(*window, QStringLiteral("&Save"))->trigger();
    QCOMPARE(textOf(*window), QStringLiteral("Dear reader,\n"));
    QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("letter.txt")));

    QTRY_VERIFY_WITH_TIMEOUT(!sessionOf(*window)->isLoading(), loadTimeoutMs);
    // The held keys go in at the start of the new document, and the held save after them, so the
    // file on disk must begin with "EDIT " too.
    const QString expected = QStringLiteral("EDIT ") + text;
    QVERIFY(textOf(*window) == expected);
    QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(readBytes(path)) == expected, loadTimeoutMs);
    QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("large.txt")));
    // The save was asked for while letter.txt was on the screen, so its file is checked as well:
    // it must not have been the one written.
    QCOMPARE(readBytes(letter), QByteArray("Dear reader,\n"));
}

void TestDocumentLoader::keysTypedForARefusedFileAreDroppedAndSaid()
{
    const QString old = pathOf(QStringLiteral("old.txt"));
    QVERIFY(writeBytes(old, "the old document\n"));
    QVERIFY(open(*window, old));
    const QString bad = pathOf(QStringLiteral("bad.txt"));
    QVERIFY(writeBytes(bad, utf8(largeText(9)) + "\xff"));

    sessionOf(*window)->setReadingWait(0);
    ModalAnswer answers({ModalAnswer::chooseFile(bad), ModalAnswer::clickButton(QMessageBox::Ok)},
                        loadTimeoutMs);
    QMetaObject::invokeMethod(window.get(), "open");
    // Typed before the refusal is known. These keys belong to the refused file, so they must not
    // turn up in old.txt.
    QTest::keyClicks(editorOf(*window), QStringLiteral("xy"));
    QTRY_VERIFY_WITH_TIMEOUT(answers.answered(), loadTimeoutMs);
    // The sentence about dropped typing is added to the usual reason. A refusal with nothing
    // typed, as in refusedLargeFileLeavesTheDocument(), ends after the reason.
    QCOMPARE(answers.text(1),
             QStringLiteral("Cannot read file %1:\nThe file is not valid UTF-8 text. What was "
                            "typed while it was read has been dropped.")
                 .arg(bad));
    QCOMPARE(textOf(*window), QStringLiteral("the old document\n"));
    QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("old.txt")));
    // The editor takes keys again.
    QTest::keyClicks(editorOf(*window), QStringLiteral("z"));
    // The cursor was still at the start, so "z" stands in front and "xy" is nowhere.
    QCOMPARE(textOf(*window), QStringLiteral("zthe old document\n"));
}

// A second file that is refused while the first is still being read leaves
// the first to come in.
void TestDocumentLoader::refusedFileLeavesAFileStillBeingRead()
{
    const QString first = pathOf(QStringLiteral("first.txt"));
    const QString text = largeText(10);
    QVERIFY(writeBytes(first, utf8(text)));
    const QString bad = pathOf(QStringLiteral("bad.txt"));
    // e9 opens a three-byte sequence in UTF-8, and the line feed after it does not continue it, so
    // this short file is refused.
    QVERIFY(writeBytes(bad, "caf\xe9\n"));

    sessionOf(*window)->setReadingWait(0);
    QVERIFY(open(*window, first));
    ModalAnswer answers({ModalAnswer::chooseFile(bad), ModalAnswer::clickButton(QMessageBox::Ok)},
                        loadTimeoutMs);
    QMetaObject::invokeMethod(window.get(), "open");
    QTRY_VERIFY_WITH_TIMEOUT(answers.answered(), loadTimeoutMs);
    QCOMPARE(answers.text(1),
             QStringLiteral("Cannot read file %1:\nThe file is not valid UTF-8 text.").arg(bad));
    QTRY_VERIFY_WITH_TIMEOUT(!sessionOf(*window)->isLoading(), loadTimeoutMs);
    QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("first.txt")));
    QVERIFY(textOf(*window) == text);
    QVERIFY(!editorOf(*window)->document()->isModified());
}

void TestDocumentLoader::nothingIsAskedAgainWhileTheChosenFileIsRead_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("close") << "close";
    QTest::newRow("New") << "newFile";
}

// The unsaved changes were answered for before the file was chosen: until it
// is shown, closing the window or New asks nothing more.
void TestDocumentLoader::nothingIsAskedAgainWhileTheChosenFileIsRead()
{
    QFETCH(QString, command);
    const QString path = pathOf(QStringLiteral("large.txt"));
    QVERIFY(writeBytes(path, utf8(largeText(11))));
    // Leaves the untitled document modified, so that Open has something to ask about.
    editorOf(*window)->insertPlainText(QStringLiteral("unsaved"));
    sessionOf(*window)->setReadingWait(0);
    // The first answer discards the unsaved text, the second picks the file; in this order, as the
    // command asks before it shows the file dialog.
    ModalAnswer discard(
        {ModalAnswer::clickButton(QMessageBox::Discard), ModalAnswer::chooseFile(path)});
    QMetaObject::invokeMethod(window.get(), "open");
    QVERIFY(discard.answered());
    QVERIFY(sessionOf(*window)->isReading());
    // The old document is still shown and still marked as changed. A close or New that looked at
    // this mark alone would ask a second time.
    QVERIFY(editorOf(*window)->document()->isModified());

    ModalAnswer none;
    if (command == QLatin1String("close")) {
        QVERIFY(window->close());
    } else {
        QMetaObject::invokeMethod(window.get(), "newFile");
        QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("untitled.txt")));
        QCOMPARE(textOf(*window), QString());
        QVERIFY(!sessionOf(*window)->isLoading());
    }
    QVERIFY(none.answered());
}

// A read that never returns (a file system that no longer answers) neither
// keeps the window from closing nor the process from ending.
void TestDocumentLoader::stuckReadDoesNotKeepTheProcess()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the fault shim and AddressSanitizer both want to be loaded first");
#endif
    // LD_PRELOAD takes effect only when a process starts, so the test starts itself again with the
    // shim in place. The parent only reports what the child says; the 30 seconds are what turns a
    // process that does not end into a failure.
    if (!ChildProcess::inChild()) {
        ChildProcess::Options options;
        options.environment[QStringLiteral("LD_PRELOAD")] = QStringLiteral(FAULTSHIM_PATH);
        options.environment[QStringLiteral("QUILLMERE_FAULT_HOLD")] = QStringLiteral("pread");
        options.timeoutMs = 30000;
        const QString failure =
            ChildProcess::run(QStringLiteral("stuckReadDoesNotKeepTheProcess"), options);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    // The symbol is looked up at run time, because only the preloaded shim brings it. Without the
    // shim the pointer is null, and the test stops here rather than calling it.
    auto arm = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "quillmere_fault_arm"));
    QVERIFY2(arm, "the fault shim is not loaded");
    const QString path = pathOf(QStringLiteral("stuck.txt"));
    QVERIFY(writeBytes(path, "text that never comes\n"));
    // Armed only around the Open command, so that writing the file before it and any reads after
    // it are not held.
    arm(1);
    QVERIFY(open(*window, path));
    arm(0);
    // The file is small and would otherwise have been complete by now; the load is still on
    // because its read has not come back.
    QVERIFY(sessionOf(*window)->isLoading());
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Reading stuck.txt"));
    ModalAnswer none;
    QVERIFY(window->close());
    QVERIFY(none.answered());
    // Destroys the window while the read is still held. cleanup() then finds no window and has
    // nothing left to wait for.
    window.reset();
}

void TestDocumentLoader::memoryLimitTakesWhatFitsAndRefusesTheRest_data()
{
    QTest::addColumn<int>("megabytes");
    // The threads the file is read on: 0 for one a core.
    QTest::addColumn<int>("threads");
    QTest::addColumn<bool>("fits");
    QTest::newRow("a file that fits") << 40 << 0 << true;
    // Whatever the threads of a read take of the address space must not
    // depend on how many cores the machine has.
    QTest::newRow("a file that fits, read on many threads") << 40 << 64 << true;
    // Its document would take more than the whole limit, whatever else the
    // process holds.
    QTest::newRow("a file that does not") << 400 << 0 << false;
}

// Under an address-space limit, a file is taken whole or refused before the
// document is touched, with what was typed meanwhile going into the file
// taken or dropped and said so; never a crash inside the toolkit.
void TestDocumentLoader::memoryLimitTakesWhatFitsAndRefusesTheRest()
{
    QFETCH(int, megabytes);
    QFETCH(int, threads);
    QFETCH(bool, fits);
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than any limit allows");
#endif
    if (!ChildProcess::inChild()) {
        ChildProcess::Options options;
        // The type is widened before the shift: 2 GiB is 2147483648, one more than an int can
        // hold.
        options.addressSpaceLimit = qint64(2) << 30;
        // The row's tag after the colon picks this one row, so each row gets a process and a limit
        // of its own.
        const QString failure =
            ChildProcess::run(QStringLiteral("memoryLimitTakesWhatFitsAndRefusesTheRest:") +
                                  QString::fromLatin1(QTest::currentDataTag()),
                              options);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    const QString path = pathOf(QStringLiteral("large.txt"));
    {
        // Written one block at a time and in a scope of its own, so that the process under the
        // limit does not hold the whole text, and the block is freed before the file is opened.
        const QByteArray block = generatedText(1 << 20);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < megabytes; ++i)
            QVERIFY(file.write(block) == block.size());
    }
    const QString old = pathOf(QStringLiteral("old.txt"));
    QVERIFY(writeBytes(old, "the old document\n"));
    QVERIFY(open(*window, old));

    sessionOf(*window)->setReadingWait(0);
    sessionOf(*window)->setReadingThreads(threads);
    // A file that fits brings up the file dialog alone; only a refused one brings a message that
    // has to be closed.
    QList<ModalAnswer::Answer> answers{ModalAnswer::chooseFile(path)};
    if (!fits)
        answers << ModalAnswer::clickButton(QMessageBox::Ok);
    ModalAnswer dialogs(answers, loadTimeoutMs);
    QMetaObject::invokeMethod(window.get(), "open");
    QTest::keyClicks(editorOf(*window), QStringLiteral("k"));
    QTRY_VERIFY_WITH_TIMEOUT(dialogs.answered(), loadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!sessionOf(*window)->isLoading(), loadTimeoutMs);
    if (fits) {
        QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("large.txt"), true));
        const QString text = textOf(*window);
        // The characters of one decoded block times the number of blocks, plus 1 for the typed
        // "k". Comparing the length and the first character needs no second copy of the whole text
        // under the limit.
        QCOMPARE(text.size(),
                 qsizetype(QString::fromUtf8(generatedText(1 << 20)).size()) * megabytes + 1);
        QVERIFY(text.startsWith(QLatin1Char('k')));
    } else {
        QCOMPARE(dialogs.text(1),
                 QStringLiteral("Cannot read file %1:\nThe file is too large for the memory "
                                "available. What was typed while it was read has been dropped.")
                     .arg(path));
        QCOMPARE(shownTitle(window.get()), titleFor(QStringLiteral("old.txt")));
        QCOMPARE(textOf(*window), QStringLiteral("the old document\n"));
    }
}

void TestDocumentLoader::drawsAsTheToolkitDuringTheLoad()
{
    const QString path = pathOf(QStringLiteral("large.txt"));
    const QString text = largeText(8);
    QVERIFY(writeBytes(path, utf8(text)));
    QTextEdit *editor = editorOf(*window);
    // No caret blinks in the pictures.
    editor->setFocusPolicy(Qt::NoFocus);
    editor->clearFocus();

    // A plain QTextEdit with the same font and size serves as the measure for the pictures; any
    // difference then comes from how the window's editor lays out or draws its text.
    QTextEdit theirs;
    theirs.setFocusPolicy(Qt::NoFocus);
    theirs.setFont(editor->font());
    theirs.resize(editor->size());
    theirs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&theirs));

    LoadWatch watch(*window, text.size());
    QVERIFY(open(*window, path));
    QVERIFY(waitForPart(*window, watch));
    for (int page = 0; page < 3; ++page) {
        // The pictures are meant to show a document still growing, so a load that ends too soon
        // leaves the test without a result rather than failed.
        if (!sessionOf(*window)->isLoading())
            QSKIP("the load ended before the pictures could be taken");
        // The toolkit's layout gets the text that has come so far: the view
        // from the top shows the same lines, and the scroll bar is there in
        // both.
        theirs.setPlainText(textOf(*window));
        // Setting the text puts the plain editor back at its top, so the scroll position is copied
        // for each page before the pictures are taken.
        theirs.verticalScrollBar()->setValue(editor->verticalScrollBar()->value());
        QCoreApplication::processEvents();
        const QImage ours = editor->viewport()->grab().toImage();
        const QImage toolkit = theirs.viewport()->grab().toImage();
        const QString difference = imageDifference(ours, toolkit);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QTest::keyClick(editor, Qt::Key_PageDown);
        QTest::keyClick(&theirs, Qt::Key_PageDown);
    }
}

// Makes the QApplication that the widgets need and runs the slots. The .moc file is included at
// the end because a class with Q_OBJECT defined in a .cpp file needs its generated code in the
// same file, after the class.
QTEST_MAIN(TestDocumentLoader)
#include "tst_documentloader.moc"
