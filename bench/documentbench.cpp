// documentbench MODE FILE
//
// One measurement per run, so that each peak memory figure is its own. Prints
// the milliseconds and the process's peak resident memory (kB).
//
//   generate MEGABYTES FILE   write realistic text of that size
//   generate-line KIB FILE    write one line of that many KiB without a
//                             break opportunity
//   read FILE                 the program's Open, from the dialog's answer
//                             until the file is loaded and named
//   read-floor FILE           QFile + QTextStream::readAll + setPlainText
//   write FILE                the program's Save of FILE, opened untimed
//   write-floor FILE          toPlainText + a plain QFile write
//   write-floor-sync FILE     the same with the flush to disk a safe save needs
//   interactive FILE          the program's Open until a key press sent to the
//                             editor right after the read has been handled
//   interactive-floor FILE    the same on a bare window with the floor read
//   generate-short MEGABYTES FILE
//                             write lines of two or three characters
//   load FILE                 the program's Open of a large file: prints the
//                             milliseconds from the dialog's answer to the
//                             first screen drawn, the longest the event loop
//                             did not answer meanwhile (the worst lateness of
//                             a 5 ms timer), to the document complete and
//                             named, and the peak resident memory (kB)
//   load-floor FILE           the same four figures for QFile +
//                             QTextStream::readAll + setPlainText
//   decode FILE               reading and strictly decoding alone, the limit
//                             of any load

#include "documentfile.h"
#include "documentsession.h"
#include "filefixtures.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "processstatus.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

DocumentSession *sessionOf(MainWindow &window)
{
    return DocumentSession::of(TestSupport::editorOf(window)->document());
}

int report(qint64 nanoseconds)
{
    std::printf("%.2f %ld\n", double(nanoseconds) / 1e6, peakKilobytes());
    return 0;
}

int generate(const QString &megabytes, const QString &path)
{
    const QByteArray text = FileFixtures::generatedText(megabytes.toLongLong() * 1024 * 1024);
    return FileFixtures::writeBytes(path, text) ? 0 : 1;
}

void floorRead(QTextEdit *editor, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(path));
    QTextStream stream(&file);
    editor->setPlainText(stream.readAll());
}

void showAndWait(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("the window was not shown");
}

// Opens `path` through the window's Open command, with `timer` started once
// the dialog is gone. Returns the time until the document is complete,
// when `loaded` runs.
qint64 openTimed(MainWindow &window, const QString &path, QElapsedTimer &timer,
                 const std::function<void()> &loaded = {})
{
    qint64 elapsed = -1;
    QObject::connect(sessionOf(window), &DocumentSession::loaded, &window, [&] {
        if (elapsed < 0) {
            elapsed = timer.nsecsElapsed();
            if (loaded)
                loaded();
        }
    });
    // The read starts once the dialog is gone: getOpenFileName() returns
    // right after, and the dialog's own teardown is no part of the read.
    ModalAnswer answer(ModalAnswer::chooseFile(path, [&timer] { timer.start(); }));
    QMetaObject::invokeMethod(&window, "open");
    if (!answer.answered() || elapsed < 0)
        qFatal("the file was not opened");
    return elapsed;
}

// Posts a key press to the editor; `handled` turns true once it has taken it.
void sendKeyPress(QTextEdit *editor, bool *handled)
{
    QObject::connect(editor->document(), &QTextDocument::contentsChanged, editor,
                     [handled] { *handled = true; });
    QCoreApplication::postEvent(
        editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
}

// How late a timer that should fire every few milliseconds comes at worst:
// the longest time the window's thread did not answer.
class Lateness : public QObject
{
public:
    Lateness()
    {
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, this, [this] {
            const qint64 now = clock.nsecsElapsed();
            worst = qMax(worst, now - last - interval * 1000000);
            last = now;
        });
    }
    void start()
    {
        clock.start();
        last = 0;
        worst = 0;
        timer.start(interval);
    }
    void stop() { timer.stop(); }
    // Until now, as if the timer fired now.
    qint64 worstNs() const { return qMax(worst, clock.nsecsElapsed() - last - interval * 1000000); }

private:
    static constexpr int interval = 5;
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
};

// The time from `timer` to the first paint of the editor with text in it.
class FirstPaint : public QObject
{
public:
    FirstPaint(QTextEdit *editor, QElapsedTimer *since) : edit(editor), timer(since)
    {
        editor->viewport()->installEventFilter(this);
    }
    qint64 elapsed = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && elapsed < 0 && timer->isValid() &&
            edit->document()->characterCount() > 1)
            elapsed = timer->nsecsElapsed();
        return false;
    }

private:
    QTextEdit *edit;
    QElapsedTimer *timer;
};

int reportLoad(qint64 first, qint64 worst, qint64 complete)
{
    std::printf("%.2f %.2f %.2f %ld\n", double(first) / 1e6, double(worst) / 1e6,
                double(complete) / 1e6, peakKilobytes());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && !(argc == 4 && qstrncmp(argv[1], "generate", 8) == 0)) {
        std::fprintf(stderr, "usage: documentbench MODE FILE\n");
        return 2;
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    QElapsedTimer timer;

    if (mode == QLatin1String("generate"))
        return generate(QString::fromLocal8Bit(argv[2]), path);
    if (mode == QLatin1String("generate-line")) {
        QByteArray line;
        for (qint64 size = QByteArray(argv[2]).toLongLong() * 1024; line.size() < size;)
            line += "abcdefghijklmnopqrstuvwxyz";
        line.truncate(QByteArray(argv[2]).toLongLong() * 1024);
        return FileFixtures::writeBytes(path, line + '\n') ? 0 : 1;
    }

    if (mode == QLatin1String("generate-short")) {
        const qint64 size = QByteArray(argv[2]).toLongLong() * 1024 * 1024;
        QByteArray text;
        text.reserve(size + 4);
        for (int i = 0; text.size() < size; ++i)
            text += i % 2 ? "ab\n" : "xyz\n";
        return FileFixtures::writeBytes(path, text) ? 0 : 1;
    }
    if (mode == QLatin1String("decode")) {
        timer.start();
        DocumentFile file(path);
        QString text;
        if (!file.openForReading() || !file.read(&text))
            qFatal("cannot read %s", qPrintable(path));
        return report(timer.nsecsElapsed());
    }
    if (mode == QLatin1String("load")) {
        MainWindow window;
        showAndWait(&window);
        QTextEdit *editor = TestSupport::editorOf(window);
        FirstPaint firstPaint(editor, &timer);
        Lateness lateness;
        qint64 complete = -1;
        QObject::connect(sessionOf(window), &DocumentSession::loaded, &window, [&] {
            if (complete < 0)
                complete = timer.nsecsElapsed();
        });
        ModalAnswer answer(ModalAnswer::chooseFile(path, [&] {
            timer.start();
            lateness.start();
        }));
        QMetaObject::invokeMethod(&window, "open");
        while (complete < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 worst = lateness.worstNs();
        // A load that is done at once draws its first screen after it.
        while (firstPaint.elapsed < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return reportLoad(firstPaint.elapsed, worst, complete);
    }
    if (mode == QLatin1String("load-floor")) {
        QMainWindow window;
        auto *editor = new QTextEdit;
        window.setCentralWidget(editor);
        showAndWait(&window);
        FirstPaint firstPaint(editor, &timer);
        Lateness lateness;
        timer.start();
        lateness.start();
        floorRead(editor, path);
        const qint64 complete = timer.nsecsElapsed();
        const qint64 worst = lateness.worstNs();
        while (firstPaint.elapsed < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return reportLoad(firstPaint.elapsed, worst, complete);
    }

    if (mode == QLatin1String("read")) {
        MainWindow window;
        showAndWait(&window);
        return report(openTimed(window, path, timer));
    }
    if (mode == QLatin1String("read-floor")) {
        QMainWindow window;
        auto *editor = new QTextEdit;
        window.setCentralWidget(editor);
        showAndWait(&window);
        timer.start();
        floorRead(editor, path);
        return report(timer.nsecsElapsed());
    }
    if (mode == QLatin1String("write")) {
        MainWindow window;
        showAndWait(&window);
        openTimed(window, path, timer);
        bool saved = false;
        timer.start();
        QMetaObject::invokeMethod(&window, "save", Q_RETURN_ARG(bool, saved));
        const qint64 elapsed = timer.nsecsElapsed();
        if (!saved)
            qFatal("the file was not saved");
        return report(elapsed);
    }
    if (mode == QLatin1String("write-floor") || mode == QLatin1String("write-floor-sync")) {
        QTextEdit editor;
        floorRead(&editor, path);
        timer.start();
        const QString text = editor.document()->toPlainText();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            qFatal("cannot write %s", qPrintable(path));
        file.write(text.toUtf8());
        file.flush();
        if (mode == QLatin1String("write-floor-sync"))
            ::fsync(file.handle());
        file.close();
        return report(timer.nsecsElapsed());
    }
    if (mode == QLatin1String("interactive")) {
        MainWindow window;
        showAndWait(&window);
        QTextEdit *editor = TestSupport::editorOf(window);
        bool handled = false;
        openTimed(window, path, timer, [&] { sendKeyPress(editor, &handled); });
        while (!handled)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return report(timer.nsecsElapsed());
    }
    if (mode == QLatin1String("interactive-floor")) {
        QMainWindow window;
        auto *editor = new QTextEdit;
        window.setCentralWidget(editor);
        showAndWait(&window);
        bool handled = false;
        timer.start();
        floorRead(editor, path);
        sendKeyPress(editor, &handled);
        while (!handled)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return report(timer.nsecsElapsed());
    }
    std::fprintf(stderr, "documentbench: unknown mode %s\n", argv[1]);
    return 2;
}
