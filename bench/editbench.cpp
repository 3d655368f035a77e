// editbench MODE FILE
//
// Edits in a large document, each timed until its result is drawn, and the
// memory the document takes. One run per process, so that each peak is its
// own. Prints one "name value" line per figure: milliseconds, or kB for
// memory.
//
//   generate-short MEGABYTES FILE  lines of two and three characters
//   edits FILE          the program: FILE opened through its Open command,
//                       shown, then in the middle of the document Return, a
//                       Backspace that joins two lines, a paste of 1000
//                       lines and its undo, a new width, select all + Delete
//                       and its undo; resident memory after the load and the
//                       peak until then
//   edits-part FILE     the same without the whole-document edits
//   edits-floor FILE    a bare QTextDocument with the same text: select all
//                       + Delete and its undo
//   memory-floor FILE   the toolkit's own editor (a QTextEdit with its own
//                       layout) once it shows FILE: resident memory and peak
//   memory-floor-finished FILE  the same once its layout has finished
//   generate-words KIB LINES FILE  LINES lines of KIB KiB each of ordinary
//                       words with spaces (KIB 10240 and LINES 1: one 10 MB
//                       line)
//   generate-latin KIB LINES FILE  the same without the CJK word, whose
//                       paragraphs the editor lays out whole
//   generate-nbsp KIB FILE  one line of words joined by no-break spaces
//   long-lines FILE     the program: FILE opened through its Open command in
//                       an 800x600 window; from the dialog's disappearance
//                       until the first paint with text in it (shown-ms) and
//                       until the whole file is in and drawn (complete-ms, or
//                       "complete-percent" where it is not in after
//                       LONG_LINES_LIMIT_S seconds, default 120); then one
//                       character typed at the caret (the start) until drawn,
//                       twice (key-start-ms, key-start-again-ms), one in the
//                       middle of the line that holds the document's middle
//                       (key-middle-ms) and Ctrl+End and a character until
//                       drawn (end-key-ms)
//   stretches FILE      the lines of FILE's first line laid out in stretches
//                       (LongBlockLayout, at 760 pixels): its first stretch
//                       (first-stretch-ms), the one in its middle
//                       (middle-stretch-ms), a character typed there laid
//                       out again (middle-key-ms) and its end (end-stretch-ms);
//                       beside the whole line laid out at once
//                       (whole-layout-ms)

#include "documentsession.h"
#include "filefixtures.h"
#include "longblocklayout.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "processstatus.h"
#include "testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace {

void print(const char *name, double value)
{
    std::printf("%s %.2f\n", name, value);
    std::fflush(stdout);
}

// The median of `times` runs of `step`, each until what it changed is drawn.
double timed(QTextEdit *editor, int times, const std::function<void()> &step,
             const std::function<void()> &between = {})
{
    QList<double> values;
    for (int i = 0; i < times; ++i) {
        if (between)
            between();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        step();
        editor->viewport()->repaint();
        values << double(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(path));
    QTextStream stream(&file);
    return stream.readAll();
}

void openInWindow(MainWindow &window, const QString &path)
{
    bool named = false;
    QObject::connect(&window, &QWidget::windowTitleChanged, &window, [&named] { named = true; });
    ModalAnswer answer(ModalAnswer::chooseFile(path));
    QMetaObject::invokeMethod(&window, "open");
    // A large file is named once it has been read and decoded.
    QElapsedTimer waited;
    waited.start();
    while (answer.answered() && !named && waited.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!answer.answered() || !named)
        qFatal("the file was not opened");
}

void showAndWait(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("the window was not shown");
}

void moveToMiddle(QTextEdit *editor)
{
    QTextDocument *document = editor->document();
    QTextCursor cursor(document->findBlockByNumber(document->blockCount() / 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
    editor->viewport()->repaint();
}

int edits(const QString &path, bool whole)
{
    MainWindow window;
    window.resize(800, 600);
    showAndWait(&window);
    openInWindow(window, path);
    QTextEdit *editor = TestSupport::editorOf(window);
    // A large file comes in behind its first screen: the figures are those
    // of the whole document.
    while (DocumentSession::of(editor->document())->isLoading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    editor->viewport()->repaint();
    QApplication::processEvents();
    print("resident-kB", statusKilobytes("VmRSS"));
    print("peak-kB", statusKilobytes("VmHWM"));
    print("blocks", editor->document()->blockCount());

    moveToMiddle(editor);
    print("return-ms", timed(editor, 7, [editor] { QTest::keyClick(editor, Qt::Key_Return); }));
    print("join-ms", timed(editor, 7, [editor] { QTest::keyClick(editor, Qt::Key_Backspace); }));

    QString lines;
    for (int i = 0; i < 1000; ++i)
        lines += QStringLiteral("a pasted line of ordinary words, number %1\n").arg(i);
    QApplication::clipboard()->setText(lines);
    QList<double> pastes;
    QList<double> undos;
    for (int i = 0; i < 5; ++i) {
        moveToMiddle(editor);
        pastes << timed(editor, 1, [editor] { editor->paste(); });
        undos << timed(editor, 1, [editor] { editor->undo(); });
    }
    std::sort(pastes.begin(), pastes.end());
    std::sort(undos.begin(), undos.end());
    print("paste1000-ms", pastes[2]);
    print("paste1000-undo-ms", undos[2]);

    int width = window.width();
    print("resize-ms", timed(editor, 5, [&window, editor, &width] {
              width = width == 800 ? 700 : 800;
              const int before = editor->viewport()->width();
              window.resize(width, window.height());
              while (editor->viewport()->width() == before)
                  QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
          }));

    if (!whole)
        return 0;
    print("delete-all-ms", timed(editor, 1, [editor] {
              editor->selectAll();
              QTest::keyClick(editor, Qt::Key_Delete);
          }));
    print("delete-all-undo-ms", timed(editor, 1, [editor] { editor->undo(); }));
    return 0;
}

int editsFloor(const QString &path)
{
    QTextDocument document;
    document.setPlainText(readText(path));
    QElapsedTimer timer;
    timer.start();
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    print("delete-all-ms", double(timer.nsecsElapsed()) / 1e6);
    timer.start();
    document.undo();
    print("delete-all-undo-ms", double(timer.nsecsElapsed()) / 1e6);
    return 0;
}

int memoryFloor(const QString &path, bool finished)
{
    QTextEdit editor;
    editor.resize(800, 600);
    showAndWait(&editor);
    editor.setPlainText(readText(path));
    // The toolkit's layout goes on in steps from the event loop, and takes
    // more memory as it goes; asking for the size makes it finish at once.
    if (finished)
        editor.document()->documentLayout()->documentSize();
    editor.viewport()->repaint();
    QApplication::processEvents();
    print("resident-kB", statusKilobytes("VmRSS"));
    print("peak-kB", statusKilobytes("VmHWM"));
    return 0;
}

int generateWords(const QString &kibibytes, const QString &count, const QString &path, QChar space,
                  bool withCjk = true)
{
    const qsizetype size = kibibytes.toLongLong() * 1024;
    QByteArray line;
    line.reserve(size + 128);
    const QByteArray between = QString(space).toUtf8();
    for (int i = 0; line.size() < size; ++i) {
        line += (withCjk ? QStringLiteral("word%1 the quick brown fox jumps over the lazy dog, "
                                          "naïve café, Grüße, 東京, ψ ≠ ∞")
                         : QStringLiteral("word%1 the quick brown fox jumps over the lazy dog, "
                                          "naïve café, Grüße, ψ ≠ ∞"))
                    .arg(i)
                    .toUtf8()
                    .replace(' ', between);
        line += between;
    }
    line.truncate(size);
    // Never half a character at the end.
    while (!line.isEmpty() && (uchar(line.back()) & 0xc0) == 0x80)
        line.chop(1);
    if (!line.isEmpty() && uchar(line.back()) >= 0xc0)
        line.chop(1);
    line += '\n';
    QByteArray text;
    const int lines = count.toInt();
    text.reserve(line.size() * lines);
    for (int i = 0; i < lines; ++i)
        text += line;
    return FileFixtures::writeBytes(path, text) ? 0 : 1;
}

// Calls `paint` before every paint of what it watches.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(std::function<void()> paint) : onPaint(std::move(paint)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            onPaint();
        return false;
    }

private:
    std::function<void()> onPaint;
};

// Types one character at the cursor, untimed before: until it is drawn.
double keyUntilDrawn(QTextEdit *editor)
{
    return timed(editor, 1, [editor] { QTest::keyClick(editor, Qt::Key_X); });
}

int longLines(const QString &path)
{
    MainWindow window;
    window.resize(800, 600);
    showAndWait(&window);
    QTextEdit *editor = TestSupport::editorOf(window);
    QElapsedTimer timer;
    qint64 shown = -1;
    // The first paint with text in it.
    PaintWatch firstPaint([&] {
        if (shown < 0 && timer.isValid() && editor->document()->characterCount() > 1)
            shown = timer.nsecsElapsed();
    });
    editor->viewport()->installEventFilter(&firstPaint);
    ModalAnswer answer(ModalAnswer::chooseFile(path, [&timer] { timer.start(); }));
    QMetaObject::invokeMethod(&window, "open");
    const qint64 limit = qEnvironmentVariableIntValue("LONG_LINES_LIMIT_S") > 0
                             ? qEnvironmentVariableIntValue("LONG_LINES_LIMIT_S") * 1000LL
                             : 120000;
    while (!answer.answered() || !timer.isValid() || shown < 0 ||
           (DocumentSession::of(editor->document())->isLoading() && timer.elapsed() < limit))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    print("shown-ms", double(shown) / 1e6);
    if (DocumentSession::of(editor->document())->isLoading()) {
        const qint64 size = QFileInfo(path).size();
        print("complete-percent",
              100.0 * editor->document()->characterCount() / qMax<qint64>(1, size));
        return 0;
    }
    editor->viewport()->repaint();
    print("complete-ms", double(timer.nsecsElapsed()) / 1e6);

    QTextDocument *document = editor->document();
    // Right after the load, where the caret is (the start), as from outside.
    print("key-start-ms", keyUntilDrawn(editor));
    print("key-start-again-ms", keyUntilDrawn(editor));
    // The middle of the line that holds the document's middle (in a file of
    // one line, not the empty line after its line feed).
    const QTextBlock middle = document->findBlock(document->characterCount() / 2);
    QTextCursor cursor(middle);
    cursor.setPosition(middle.position() + middle.length() / 2);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
    editor->viewport()->repaint();
    const int before = document->characterCount();
    print("key-middle-ms", keyUntilDrawn(editor));
    if (document->characterCount() != before + 1)
        qFatal("the key was not typed");
    print("end-key-ms", timed(editor, 1, [editor] {
              QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
              QTest::keyClick(editor, Qt::Key_X);
          }));
    if (document->characterCount() != before + 2 ||
        editor->textCursor().position() != document->characterCount() - 1)
        qFatal("Ctrl+End and the key did not reach the end");
    return 0;
}

int stretches(const QString &path)
{
    QString line = readText(path);
    line.truncate(line.indexOf(QLatin1Char('\n')) < 0 ? line.size()
                                                      : line.indexOf(QLatin1Char('\n')));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    const qreal width = 760;
    LongBlockLayout layout([&line](int from, int length) { return line.mid(from, length); },
                           int(line.size()), QFont(), option, width);
    QElapsedTimer timer;
    timer.start();
    layout.layOutAt(0);
    print("first-stretch-ms", double(timer.nsecsElapsed()) / 1e6);
    const int middle = int(line.size() / 2);
    timer.start();
    layout.layOutAt(middle);
    print("middle-stretch-ms", double(timer.nsecsElapsed()) / 1e6);
    timer.start();
    line.insert(middle, QLatin1Char('x'));
    layout.textChanged(middle, 0, 1);
    layout.layOutAt(middle);
    print("middle-key-ms", double(timer.nsecsElapsed()) / 1e6);
    timer.start();
    layout.layOutAt(layout.length());
    print("end-stretch-ms", double(timer.nsecsElapsed()) / 1e6);
    print("stretches", layout.stretchCount());
    timer.start();
    const QList<int> whole = LongBlockLayout::wholeLineStarts(line, QFont(), option, width);
    print("whole-layout-ms", double(timer.nsecsElapsed()) / 1e6);
    print("whole-lines", whole.size());
    return 0;
}

int generateShort(const QString &megabytes, const QString &path)
{
    const qint64 size = megabytes.toLongLong() * 1024 * 1024;
    QByteArray text;
    text.reserve(size + 8);
    for (qint64 i = 0; text.size() < size; ++i)
        text += i % 4 == 0 ? QByteArrayLiteral("ab\n") : QByteArrayLiteral("abc\n");
    return FileFixtures::writeBytes(path, text) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && !(argc == 4 && qstrcmp(argv[1], "generate-short") == 0) &&
        !(argc == 4 && qstrcmp(argv[1], "generate-nbsp") == 0) &&
        !(argc == 5 &&
          (qstrcmp(argv[1], "generate-words") == 0 || qstrcmp(argv[1], "generate-latin") == 0))) {
        std::fprintf(stderr, "usage: editbench MODE FILE\n");
        return 2;
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    if (mode == QLatin1String("generate-words"))
        return generateWords(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), path,
                             QLatin1Char(' '));
    if (mode == QLatin1String("generate-latin"))
        return generateWords(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), path,
                             QLatin1Char(' '), false);
    if (mode == QLatin1String("generate-nbsp"))
        return generateWords(QString::fromLocal8Bit(argv[2]), QStringLiteral("1"), path,
                             QChar(0x00a0));
    if (mode == QLatin1String("long-lines"))
        return longLines(path);
    if (mode == QLatin1String("stretches"))
        return stretches(path);
    if (mode == QLatin1String("generate-short"))
        return generateShort(QString::fromLocal8Bit(argv[2]), path);
    if (mode == QLatin1String("edits") || mode == QLatin1String("edits-part"))
        return edits(path, mode == QLatin1String("edits"));
    if (mode == QLatin1String("edits-floor"))
        return editsFloor(path);
    if (mode == QLatin1String("memory-floor") || mode == QLatin1String("memory-floor-finished"))
        return memoryFloor(path, mode == QLatin1String("memory-floor-finished"));
    std::fprintf(stderr, "editbench: unknown mode %s\n", argv[1]);
    return 2;
}
