// longlinebench [--runs N] [--big-runs N] [--files IDS] [--load-limit S] [--key-limit S]
//
// What one enormous line costs beside the same amount of ordinary lines,
// all in one run: each file opened through the program's Open command (the
// file dialog answered as a user would), offscreen in an 800x600 window,
// and a key typed in it until it is drawn. Prints Markdown tables of
// medians with the minimum and maximum of the runs.
//
// Every figure is taken in a child process of its own, so that each peak
// memory figure is that file's alone and a figure that takes too long ends
// its child instead of the run: it is printed as "> T s". The load (file
// chosen until the whole text is in and drawn) gets --load-limit seconds
// (default 60), a key --key-limit seconds (default 10). The 100 MB files
// take --big-runs runs (default 3), the others --runs (default 5); --files
// takes only the files named (their ids are in --help).
//
// The children print one "name value" line per figure (milliseconds, or kB
// for memory), each announced by "begin name limit-ms" and replaced by
// "timeout name limit-ms" where the limit passed:
//
//   open FILE        file chosen -> first paint with text (shown-ms), -> the
//                    whole text in (complete-ms, with the document's
//                    characters), -> the first paint after that (drawn-ms);
//                    the document's height in pixels then (height-px), and
//                    the resident memory and its peak
//   key-middle FILE  FILE loaded and the caret placed in the middle of the
//                    line that holds the document's middle and shown there
//                    (the untimed step "load"), then one key typed until the
//                    paint that follows has run (key-middle-ms)
//   end-key FILE     FILE loaded, then Ctrl+End and a key until drawn
//                    (end-key-ms)
//   typing FILE      FILE loaded and the caret placed as for key-middle, the
//                    window given the focus, then a key every 100 ms for 3 s:
//                    the longest the window stood still meanwhile, the keys'
//                    own handling and the caret's blink included
//                    (typing-stall-ms)

#include "documentsession.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "plaintextedit.h"
#include "processstatus.h"
#include "testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QPaintEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// Where the caret is in the view: the editor's own answer, which also holds
// in a paragraph laid out in stretches.
QRect caretOf(QTextEdit *edit)
{
    if (auto *editor = qobject_cast<PlainTextEdit *>(edit))
        return editor->caretRect();
    return edit->cursorRect();
}

// ---------------------------------------------------------------------------
// The child: one file, one scenario.

// Since the child's start: every time it takes is a difference of two of these.
QElapsedTimer sinceStart;

void printLine(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void begin(const char *name, qint64 limitMs)
{
    printLine(QByteArray("begin ") + name + ' ' + QByteArray::number(limitMs));
}

void figure(const char *name, double value)
{
    printLine(QByteArray(name) + ' ' + QByteArray::number(value, 'f', 2));
}

void timedOut(const char *name, qint64 limitMs)
{
    printLine(QByteArray("timeout ") + name + ' ' + QByteArray::number(limitMs));
}

int failed(const char *why)
{
    std::fprintf(stderr, "longlinebench: %s\n", why);
    return 1;
}

double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// Runs the event loop until `done`, or until the clock passes `deadlineNs`.
bool waitUntil(const std::function<bool()> &done, qint64 deadlineNs)
{
    // Wakes the loop when nothing else does, so that the deadline is seen.
    QTimer tick;
    tick.start(20);
    while (!done()) {
        if (sinceStart.nsecsElapsed() > deadlineNs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A figure being taken: announced when it begins, so that the parent knows
// what a child that stops answering was doing, and printed the moment it is
// taken (in the paint or the signal that ends it, not when the waiting loop
// next looks), or as timed out where that came past its limit.
class Measure
{
public:
    Measure(const char *what, qint64 limit) : name(what), limitMs(limit) { begin(name, limitMs); }
    void start(qint64 nanoseconds) { startNs = nanoseconds; }
    qint64 deadlineNs() const { return startNs + limitMs * 1000000; }
    bool done() const { return taken; }
    void take(qint64 endNs)
    {
        if (taken || startNs < 0)
            return;
        taken = true;
        if (endNs > deadlineNs())
            timedOut(name, limitMs);
        else
            figure(name, milliseconds(endNs - startNs));
    }
    // Not taken by now: over the limit.
    void expire()
    {
        if (!taken)
            timedOut(name, limitMs);
        taken = true;
    }

private:
    const char *name;
    qint64 limitMs;
    qint64 startNs = -1;
    bool taken = false;
};

// Sees every paint of the editor's viewport and notes when it has run: it
// hands the paint on to the viewport itself and returns once that is done.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QTextEdit *editor) : edit(editor)
    {
        editor->viewport()->installEventFilter(this);
    }

    int paints = 0;
    qint64 lastPaintNs = -1;
    // Paints that covered the caret, and the end of the last of them.
    int caretPaints = 0;
    qint64 lastCaretPaintNs = -1;
    // The end of the first paint with text in it, once armed.
    bool armed = false;
    qint64 firstTextPaintNs = -1;
    // Called after every paint.
    std::function<void()> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || inside)
            return false;
        const QRect region = static_cast<QPaintEvent *>(event)->rect();
        inside = true;
        QCoreApplication::sendEvent(watched, event);
        inside = false;
        const qint64 now = sinceStart.nsecsElapsed();
        ++paints;
        lastPaintNs = now;
        if (region.intersects(caretOf(edit))) {
            ++caretPaints;
            lastCaretPaintNs = now;
        }
        if (armed && firstTextPaintNs < 0 && edit->document()->characterCount() > 1)
            firstTextPaintNs = now;
        if (painted)
            painted();
        return true;
    }

private:
    QTextEdit *edit;
    bool inside = false;
};

// Typing with the focus: this many keys, one every so many milliseconds
// (3 s, six beats of a caret that blinks once a second).
constexpr int typedKeys = 30;
constexpr int typingIntervalMs = 100;

struct Limits
{
    qint64 loadMs = 60000;
    qint64 keyMs = 10000;
};

// The window with a file opened through its Open command.
class OpenedFile
{
public:
    OpenedFile()
    {
        window.resize(800, 600);
        window.show();
        editor = TestSupport::editorOf(window);
        watch = new PaintWatch(editor);
        QObject::connect(DocumentSession::of(editor->document()), &DocumentSession::loaded, &window,
                         [this] {
                             if (loadedNs >= 0)
                                 return;
                             loadedNs = sinceStart.nsecsElapsed();
                             if (whenLoaded)
                                 whenLoaded();
                         });
    }
    ~OpenedFile() { delete watch; }

    bool exposed() { return QTest::qWaitForWindowExposed(&window); }

    // Chooses `path` in the Open dialog; false if the dialog was not answered.
    // `chosen` runs once the dialog is gone, which is when the program goes
    // on with the file.
    bool choose(const QString &path, const std::function<void()> &chosen = {})
    {
        ModalAnswer answer(ModalAnswer::chooseFile(path, [this, chosen] {
            chosenNs = sinceStart.nsecsElapsed();
            watch->armed = true;
            if (chosen)
                chosen();
        }));
        QMetaObject::invokeMethod(&window, "open");
        return answer.answered() && chosenNs >= 0;
    }

    bool loaded() const
    {
        return loadedNs >= 0 && !DocumentSession::of(editor->document())->isLoading();
    }

    MainWindow window;
    QTextEdit *editor = nullptr;
    PaintWatch *watch = nullptr;
    qint64 chosenNs = -1;
    qint64 loadedNs = -1;
    std::function<void()> whenLoaded;
};

void printMemory()
{
    figure("resident-kB", double(statusKilobytes("VmRSS")));
    figure("peak-kB", double(peakKilobytes()));
}

int openFigures(const QString &path, const Limits &limits)
{
    OpenedFile file;
    if (!file.exposed())
        return failed("the window was not shown");
    // All three run from the file chosen; the load may take the window's
    // thread for longer than the limit in one go, so each is taken where it
    // happens.
    Measure shown("shown-ms", limits.loadMs);
    Measure complete("complete-ms", limits.loadMs);
    // The whole text in and drawn: the first paint the window can make after.
    Measure drawn("drawn-ms", limits.loadMs);
    int paintsAtLoad = -1;
    file.watch->painted = [&] {
        if (file.watch->firstTextPaintNs >= 0)
            shown.take(file.watch->firstTextPaintNs);
        if (paintsAtLoad >= 0 && file.watch->paints > paintsAtLoad)
            drawn.take(file.watch->lastPaintNs);
    };
    file.whenLoaded = [&] {
        complete.take(file.loadedNs);
        figure("characters", file.editor->document()->characterCount());
        paintsAtLoad = file.watch->paints;
        file.editor->viewport()->update();
    };
    if (!file.choose(path, [&] {
            shown.start(file.chosenNs);
            complete.start(file.chosenNs);
            drawn.start(file.chosenNs);
        }))
        return failed("the file dialog was not answered");
    const bool all = waitUntil([&] { return shown.done() && complete.done() && drawn.done(); },
                               shown.deadlineNs());
    // How tall the layout makes the document, drawn: a line laid out as one
    // unbroken line instead of being wrapped shows here.
    if (all)
        figure("height-px", file.editor->document()->documentLayout()->documentSize().height());
    shown.expire();
    complete.expire();
    drawn.expire();
    printMemory();
    return 0;
}

// Times `step` until the paint covering the caret after it has run.
void keyFigure(OpenedFile &file, const char *name, const Limits &limits,
               const std::function<void()> &step)
{
    // Whatever was pending before is no part of the key.
    QCoreApplication::processEvents();
    const int paints = file.watch->caretPaints;
    Measure key(name, limits.keyMs);
    file.watch->painted = [&] {
        if (file.watch->caretPaints > paints)
            key.take(file.watch->lastCaretPaintNs);
    };
    key.start(sinceStart.nsecsElapsed());
    step();
    waitUntil([&] { return key.done(); }, key.deadlineNs());
    key.expire();
    file.watch->painted = {};
}

int keyFigures(const QString &path, const QString &mode, const Limits &limits)
{
    OpenedFile file;
    if (!file.exposed())
        return failed("the window was not shown");
    // Loading, and placing the caret, are no part of the figure.
    begin("load", limits.loadMs);
    if (!file.choose(path))
        return failed("the file dialog was not answered");
    const qint64 deadline = file.chosenNs + limits.loadMs * 1000000;
    if (!waitUntil([&] { return file.loaded() && file.watch->firstTextPaintNs >= 0; }, deadline)) {
        timedOut("load", limits.loadMs);
        return 0;
    }
    QTextEdit *editor = file.editor;
    QTextDocument *document = editor->document();
    const int before = document->characterCount();

    if (mode == QLatin1String("end-key")) {
        figure("load", milliseconds(sinceStart.nsecsElapsed() - file.chosenNs));
        keyFigure(file, "end-key-ms", limits, [editor] {
            QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_X);
        });
        if (document->characterCount() != before + 1 ||
            editor->textCursor().position() != document->characterCount() - 1)
            return failed("Ctrl+End and the key did not reach the end");
        return 0;
    }

    // The middle of the line that holds the document's middle (in a file of
    // one line, not the empty line after its line feed), in view.
    const QTextBlock middle = document->findBlock(before / 2);
    const int at = middle.position() + middle.length() / 2;
    QTextCursor cursor(middle);
    cursor.setPosition(at);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
    const int paints = file.watch->caretPaints;
    editor->viewport()->update();
    if (!waitUntil(
            [&] {
                return file.watch->caretPaints > paints &&
                       editor->viewport()->rect().intersects(caretOf(editor));
            },
            deadline)) {
        timedOut("load", limits.loadMs);
        return 0;
    }
    if (mode == QLatin1String("typing")) {
        // With the focus, as a user types: the caret blinks, and whatever
        // the window does between the keys counts.
        editor->window()->activateWindow();
        editor->setFocus();
        if (!waitUntil([&] { return editor->hasFocus(); }, deadline))
            return failed("the editor did not get the focus");
        figure("load", milliseconds(sinceStart.nsecsElapsed() - file.chosenNs));
        // A beat every 2 ms: the longest gap between two is the longest the
        // window stood still, a key's own handling included.
        Measure stall("typing-stall-ms", limits.keyMs);
        QElapsedTimer clock;
        clock.start();
        qint64 lastBeatNs = 0;
        qint64 longestNs = 0;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestNs = qMax(longestNs, now - lastBeatNs);
            lastBeatNs = now;
        });
        int typed = 0;
        QTimer keys;
        keys.setTimerType(Qt::PreciseTimer);
        QObject::connect(&keys, &QTimer::timeout, [&] {
            QTest::keyClick(editor, Qt::Key_X);
            ++typed;
        });
        stall.start(0);
        beat.start(2);
        keys.start(typingIntervalMs);
        waitUntil([&] { return typed >= typedKeys; },
                  sinceStart.nsecsElapsed() + limits.keyMs * 1000000);
        beat.stop();
        keys.stop();
        stall.take(longestNs);
        stall.expire();
        if (document->characterCount() != before + typed ||
            editor->textCursor().position() != at + typed)
            return failed("the keys were not typed in the middle");
        return 0;
    }
    figure("load", milliseconds(sinceStart.nsecsElapsed() - file.chosenNs));
    keyFigure(file, "key-middle-ms", limits, [editor] { QTest::keyClick(editor, Qt::Key_X); });
    if (document->characterCount() != before + 1 || editor->textCursor().position() != at + 1)
        return failed("the key was not typed in the middle");
    return 0;
}

// ---------------------------------------------------------------------------
// The parent: generates the files, runs the children, prints the tables.

struct File
{
    const char *id;
    const char *label;
    // The generator (a benchmark beside this one) and its arguments.
    QStringList generate;
    bool big;
};

const QList<File> &files()
{
    static const QList<File> all = {
        {"lines1", "1 MB of ordinary lines", {"documentbench", "generate", "1"}, false},
        {"lines10", "10 MB of ordinary lines", {"documentbench", "generate", "10"}, false},
        {"lines100", "100 MB of ordinary lines", {"documentbench", "generate", "100"}, true},
        {"line10k", "one 10 KB line", {"editbench", "generate-words", "10", "1"}, false},
        {"line1m", "one 1 MB line", {"editbench", "generate-words", "1024", "1"}, false},
        {"line10m", "one 10 MB line", {"editbench", "generate-words", "10240", "1"}, false},
        {"line100m", "one 100 MB line", {"editbench", "generate-words", "102400", "1"}, true},
        {"lines100k", "100 lines of 100 KB", {"editbench", "generate-words", "100", "100"}, false},
        {"latin1m",
         "one 1 MB line of Latin words",
         {"editbench", "generate-latin", "1024", "1"},
         false},
        {"latin10m",
         "one 10 MB line of Latin words",
         {"editbench", "generate-latin", "10240", "1"},
         false},
        {"latin100m",
         "one 100 MB line of Latin words",
         {"editbench", "generate-latin", "102400", "1"},
         true},
        {"nbsp256",
         "256 KiB of words joined by no-break spaces",
         {"editbench", "generate-nbsp", "256"},
         false},
    };
    return all;
}

// One run's value of a figure, or how it was not taken.
struct Sample
{
    enum Kind { Value, Over, Unreached, Failed };
    Kind kind = Value;
    double value = 0;
    // Where it is over or unreached: the limit, in seconds.
    double limitS = 0;
    double order() const { return kind == Value ? value : std::numeric_limits<double>::infinity(); }
};

// The samples of each file's figures: samples[file][figure].
using Samples = QMap<QString, QMap<QString, QList<Sample>>>;

QProcessEnvironment childEnvironment(const QString &home)
{
    // Nothing of the caller's desktop, toolkit settings or locale: a home,
    // settings and runtime folder of the run's own, and no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys()) {
        static const QStringList prefixes = {"QT_", "QML_", "XDG_", "GNOME_", "KDE_", "LC_"};
        static const QStringList names = {
            "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY",
            "DESKTOP_SESSION",          "SESSION_MANAGER", "LANG",    "LANGUAGE"};
        if (names.contains(name) ||
            std::any_of(prefixes.begin(), prefixes.end(),
                        [&](const QString &p) { return name.startsWith(p); }))
            environment.remove(name);
    }
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return environment;
}

// A fresh home for each child, so that no run sees what the last one left.
bool freshHome(const QString &home)
{
    QDir(home).removeRecursively();
    if (!QDir().mkpath(home + QStringLiteral("/runtime")))
        return false;
    return QFile::setPermissions(home + QStringLiteral("/runtime"), QFileDevice::ReadOwner |
                                                                        QFileDevice::WriteOwner |
                                                                        QFileDevice::ExeOwner);
}

// Runs one child and adds its figures to `samples[id]`. A child that goes
// past a limit (its own check, or, where a step never returns to the event
// loop, this one's, a few seconds later) gives "> T s" for the figure it was
// taking, or "not loaded in T s" for the figure its untimed load was for.
void runChild(const QString &mode, const QString &id, const QString &path, const Limits &limits,
              const QString &home, Samples &samples)
{
    const QString target = mode == QLatin1String("key-middle") ? QStringLiteral("key-middle-ms")
                           : mode == QLatin1String("end-key")  ? QStringLiteral("end-key-ms")
                           : mode == QLatin1String("typing")   ? QStringLiteral("typing-stall-ms")
                                                               : QString();
    QMap<QString, QList<Sample>> &figures = samples[id];
    auto limited = [&](const QString &name, double limitMs) {
        Sample sample;
        sample.limitS = limitMs / 1000;
        if (name == QLatin1String("load")) {
            sample.kind = Sample::Unreached;
            figures[target] << sample;
        } else {
            sample.kind = Sample::Over;
            figures[name] << sample;
        }
    };
    if (!freshHome(home)) {
        std::fprintf(stderr, "longlinebench: cannot make %s\n", qPrintable(home));
        figures[target.isEmpty() ? QStringLiteral("shown-ms") : target] << Sample{Sample::Failed};
        return;
    }
    QProcess child;
    child.setProcessEnvironment(childEnvironment(home));
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {mode, path, QStringLiteral("--load-limit"), QString::number(limits.loadMs / 1000),
                 QStringLiteral("--key-limit"), QString::number(limits.keyMs / 1000)});
    // The steps begun and not yet ended, with their limits and deadlines:
    // a child past one of them by a few seconds has stopped answering.
    struct Step
    {
        double limitMs;
        QDeadlineTimer deadline;
    };
    QMap<QString, Step> open;
    const qint64 grace = 3000;
    // Start-up, the window shown, and the time between two steps.
    QDeadlineTimer idle(30000);
    bool killed = false;
    QByteArray pending;
    auto take = [&](const QByteArray &line) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        const QString name = QString::fromLatin1(words.value(1));
        if (words.size() == 3 && words[0] == "begin") {
            open.insert(name, Step{words[2].toDouble(),
                                   QDeadlineTimer(qint64(words[2].toDouble()) + grace)});
        } else if (words.size() == 3 && words[0] == "timeout") {
            limited(name, words[2].toDouble());
            open.remove(name);
        } else if (words.size() == 2) {
            if (words[0] != "load")
                figures[QString::fromLatin1(words[0])]
                    << Sample{Sample::Value, words[1].toDouble()};
            open.remove(QString::fromLatin1(words[0]));
        }
        idle.setRemainingTime(30000);
    };
    auto stuck = [&] {
        if (open.isEmpty())
            return idle.hasExpired();
        return std::any_of(open.begin(), open.end(),
                           [](const Step &step) { return step.deadline.hasExpired(); });
    };
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        if (child.state() != QProcess::NotRunning)
            child.waitForReadyRead(50);
        pending += child.readAllStandardOutput();
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
            take(pending.left(end));
        if (child.state() != QProcess::NotRunning && stuck()) {
            child.kill();
            child.waitForFinished(-1);
            killed = true;
            if (open.isEmpty())
                figures[target.isEmpty() ? QStringLiteral("shown-ms") : target]
                    << Sample{Sample::Failed};
            for (auto step = open.cbegin(); step != open.cend(); ++step)
                limited(step.key(), step->limitMs);
            break;
        }
    }
    if (!killed && (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)) {
        std::fprintf(stderr, "longlinebench: %s %s failed\n", qPrintable(mode), qPrintable(id));
        figures[target.isEmpty() ? QStringLiteral("shown-ms") : target] << Sample{Sample::Failed};
    }
}

QString formatSample(const Sample &sample, double scale)
{
    switch (sample.kind) {
    case Sample::Value:
        return QString::number(sample.value / scale, 'f', 1);
    case Sample::Over:
        return QStringLiteral("> %1 s").arg(sample.limitS);
    case Sample::Unreached:
        return QStringLiteral("not loaded in %1 s").arg(sample.limitS);
    case Sample::Failed:
        break;
    }
    return QStringLiteral("failed");
}

QList<Sample> sorted(QList<Sample> list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const Sample &a, const Sample &b) { return a.order() < b.order(); });
    return list;
}

// The median sample: the mean of the two middle ones where both are values.
Sample median(const QList<Sample> &samples)
{
    const QList<Sample> list = sorted(samples);
    const qsizetype n = list.size();
    if (n % 2 == 1)
        return list[n / 2];
    const Sample &low = list[n / 2 - 1];
    const Sample &high = list[n / 2];
    if (low.kind != Sample::Value || high.kind != Sample::Value)
        return high;
    Sample mean;
    mean.value = (low.value + high.value) / 2;
    return mean;
}

bool anyFailed(const QList<Sample> &samples)
{
    return std::any_of(samples.begin(), samples.end(),
                       [](const Sample &s) { return s.kind == Sample::Failed; });
}

// Median (min–max) of the samples, "–" where there are none.
QString cell(const QList<Sample> &samples, double scale = 1)
{
    if (samples.isEmpty())
        return QStringLiteral("–");
    if (anyFailed(samples))
        return QStringLiteral("failed");
    const QList<Sample> list = sorted(samples);
    const QString middle = formatSample(median(list), scale);
    const QString low = formatSample(list.first(), scale);
    const QString high = formatSample(list.last(), scale);
    // The same in every run: once.
    if (low == high)
        return middle;
    return QStringLiteral("%1 (%2–%3)").arg(middle, low, high);
}

// The ratio of two medians; "> r" where the first is over its limit.
QString ratio(const QList<Sample> &a, const QList<Sample> &b)
{
    if (a.isEmpty() || b.isEmpty() || anyFailed(a) || anyFailed(b))
        return QStringLiteral("–");
    const Sample top = median(a);
    const Sample bottom = median(b);
    if (bottom.kind != Sample::Value || bottom.value <= 0)
        return QStringLiteral("–");
    if (top.kind == Sample::Value)
        return QString::number(top.value / bottom.value, 'f', 2);
    if (top.kind == Sample::Over)
        return QStringLiteral("> %1").arg(
            QString::number(top.limitS * 1000 / bottom.value, 'f', 0));
    return QStringLiteral("–");
}

void out(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
}

void printTables(const Samples &samples, int runs, int bigRuns, const Limits &limits)
{
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    QString cpu;
    if (cpuinfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : cpuinfo.readAll().split('\n')) {
            if (line.startsWith("model name")) {
                cpu = QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
                break;
            }
        }
    }
    out(QStringLiteral("Quillmere, one long line, %1, %2 cores (%3), Qt %4, offscreen 800x600; "
                       "%5 runs each%6; a load gets %7 s, a key %8 s")
            .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd hh:mm")) +
                 QStringLiteral(" UTC"))
            .arg(QThread::idealThreadCount())
            .arg(cpu, QString::fromLatin1(qVersion()))
            .arg(runs)
            .arg(bigRuns == 0 ? QStringLiteral(", no 100 MB files")
                              : QStringLiteral(" (the 100 MB files %1)").arg(bigRuns))
            .arg(limits.loadMs / 1000)
            .arg(limits.keyMs / 1000));
    out(QString());
    out(QStringLiteral("| file | file chosen -> first screen, ms | -> whole file in, ms | "
                       "-> in and drawn, ms | a key in the middle, until drawn, ms | "
                       "Ctrl+End and a key, until drawn, ms | typing with the focus, the longest "
                       "stand-still, ms | peak memory, MiB | height of the document once drawn, "
                       "px |"));
    out(QStringLiteral("|---|---|---|---|---|---|---|---|---|"));
    for (const File &file : files()) {
        const QMap<QString, QList<Sample>> figures = samples.value(QLatin1String(file.id));
        if (figures.isEmpty())
            continue;
        out(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |")
                .arg(QLatin1String(file.label), cell(figures.value(QStringLiteral("shown-ms"))),
                     cell(figures.value(QStringLiteral("complete-ms"))),
                     cell(figures.value(QStringLiteral("drawn-ms"))),
                     cell(figures.value(QStringLiteral("key-middle-ms"))),
                     cell(figures.value(QStringLiteral("end-key-ms"))),
                     cell(figures.value(QStringLiteral("typing-stall-ms"))),
                     cell(figures.value(QStringLiteral("peak-kB")), 1024),
                     cell(figures.value(QStringLiteral("height-px")))));
    }
    out(QString());

    struct Goal
    {
        const char *label;
        const char *file;
        const char *name;
        const char *against;
        const char *againstFile;
        const char *againstName;
        const char *goal;
    };
    const Goal goals[] = {
        {"one 10 MB line: file chosen -> line shown, ms", "line10m", "shown-ms",
         "10 MB of ordinary lines", "lines10", "shown-ms", "≤ 2 ×"},
        {"one 10 MB line: file chosen -> whole line in, ms", "line10m", "complete-ms",
         "10 MB of ordinary lines", "lines10", "complete-ms", "≤ 2 ×"},
        {"one 10 MB line: a key in the middle, until drawn, ms", "line10m", "key-middle-ms",
         "one 10 KB line", "line10k", "key-middle-ms", "< 50 ms, ≤ 3 ×"},
        {"one 10 MB line: Ctrl+End, then a key, until drawn, ms", "line10m", "end-key-ms",
         "10 MB of ordinary lines", "lines10", "end-key-ms", "< 50 ms"},
        {"one 10 MB line: peak memory, MiB", "line10m", "peak-kB", "10 MB of ordinary lines",
         "lines10", "peak-kB", ""},
        {"one 10 MB line of Latin words: file chosen -> line shown, ms", "latin10m", "shown-ms",
         "10 MB of ordinary lines", "lines10", "shown-ms", "≤ 2 ×"},
        {"one 10 MB line of Latin words: file chosen -> whole line in, ms", "latin10m",
         "complete-ms", "10 MB of ordinary lines", "lines10", "complete-ms", "≤ 2 ×"},
        {"one 10 MB line of Latin words: a key in the middle, until drawn, ms", "latin10m",
         "key-middle-ms", "one 10 KB line", "line10k", "key-middle-ms", "< 50 ms, ≤ 3 ×"},
        {"one 10 MB line of Latin words: Ctrl+End, then a key, until drawn, ms", "latin10m",
         "end-key-ms", "10 MB of ordinary lines", "lines10", "end-key-ms", "< 50 ms"},
        {"one 10 MB line of Latin words: typing with the focus, the longest stand-still, ms",
         "latin10m", "typing-stall-ms", "one 10 KB line", "line10k", "typing-stall-ms", "< 50 ms"},
        {"one 10 MB line of Latin words: peak memory, MiB", "latin10m", "peak-kB",
         "10 MB of ordinary lines", "lines10", "peak-kB", ""},
        {"a key in the middle of a line of Latin words, ms: 10 MB against 1 MB", "latin10m",
         "key-middle-ms", "one 1 MB line of Latin words", "latin1m", "key-middle-ms",
         "no growth with the line"},
        {"a key in the middle of a line of Latin words, ms: 100 MB against 10 MB", "latin100m",
         "key-middle-ms", "one 10 MB line of Latin words", "latin10m", "key-middle-ms",
         "no growth with the line"},
        {"typing with the focus in a line of Latin words, the longest stand-still, ms: 100 MB "
         "against 10 MB",
         "latin100m", "typing-stall-ms", "one 10 MB line of Latin words", "latin10m",
         "typing-stall-ms", "no growth with the line"},
        {"100 lines of 100 KB: file chosen -> shown, ms", "lines100k", "shown-ms", "one 10 MB line",
         "line10m", "shown-ms", "as the 10 MB line"},
        {"100 lines of 100 KB: a key in the middle of one, ms", "lines100k", "key-middle-ms",
         "one 10 MB line", "line10m", "key-middle-ms", "as the 10 MB line"},
        {"no-break-space paragraph: file chosen -> shown, ms", "nbsp256", "shown-ms",
         "the figures before", "", "", "as before or faster"},
        {"no-break-space paragraph: a key in the middle, ms", "nbsp256", "key-middle-ms",
         "the figures before", "", "", "as before or faster"},
        {"a key in the middle of a line, ms: 10 MB against 1 MB", "line10m", "key-middle-ms",
         "one 1 MB line", "line1m", "key-middle-ms", "no growth with the line"},
        {"a key in the middle of a line, ms: 100 MB against 10 MB", "line100m", "key-middle-ms",
         "one 10 MB line", "line10m", "key-middle-ms", "no growth with the line"},
        {"a line shown, ms: 10 MB against 1 MB", "line10m", "shown-ms", "one 1 MB line", "line1m",
         "shown-ms", "no growth with the line"},
        {"a line shown, ms: 100 MB against 10 MB", "line100m", "shown-ms", "one 10 MB line",
         "line10m", "shown-ms", "no growth with the line"},
        {"a whole line in, ms: 10 MB against 1 MB", "line10m", "complete-ms", "one 1 MB line",
         "line1m", "complete-ms", "linear: ≤ 10 ×"},
        {"a whole line in, ms: 100 MB against 10 MB", "line100m", "complete-ms", "one 10 MB line",
         "line10m", "complete-ms", "linear: ≤ 10 ×"},
        {"a key in the middle, ms: 100 MB of lines against 1 MB", "lines100", "key-middle-ms",
         "1 MB of ordinary lines", "lines1", "key-middle-ms", ""},
    };
    out(QStringLiteral("| figure | value | against | its value | ratio | goal |"));
    out(QStringLiteral("|---|---|---|---|---|---|"));
    for (const Goal &goal : goals) {
        const QList<Sample> a =
            samples.value(QLatin1String(goal.file)).value(QLatin1String(goal.name));
        const QList<Sample> b =
            samples.value(QLatin1String(goal.againstFile)).value(QLatin1String(goal.againstName));
        if (a.isEmpty() && b.isEmpty())
            continue;
        const double scale = qstrcmp(goal.name, "peak-kB") == 0 ? 1024 : 1;
        out(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                .arg(QString::fromUtf8(goal.label), cell(a, scale), QString::fromUtf8(goal.against),
                     cell(b, scale), ratio(a, b), QString::fromUtf8(goal.goal)));
    }
}

int parent(int runs, int bigRuns, const QStringList &only, const Limits &limits)
{
    auto taken = [&](const File &file) {
        return (only.isEmpty() || only.contains(QLatin1String(file.id))) &&
               !(file.big && bigRuns == 0);
    };
    const QString here = QCoreApplication::applicationDirPath();
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "longlinebench: no scratch folder\n");
        return 1;
    }
    const QString home = work.filePath(QStringLiteral("home"));
    for (const File &file : files()) {
        if (!taken(file))
            continue;
        const QString program = here + QLatin1Char('/') + file.generate.first();
        QStringList arguments = file.generate.mid(1);
        arguments << work.filePath(QLatin1String(file.id) + QStringLiteral(".txt"));
        QProcess generator;
        generator.setProcessEnvironment(childEnvironment(home));
        generator.setProcessChannelMode(QProcess::ForwardedChannels);
        if (!freshHome(home))
            return 1;
        generator.start(program, arguments);
        if (!generator.waitForFinished(300000) || generator.exitStatus() != QProcess::NormalExit ||
            generator.exitCode() != 0) {
            std::fprintf(stderr, "longlinebench: %s could not generate %s (build it beside)\n",
                         qPrintable(program), file.id);
            return 1;
        }
    }
    Samples samples;
    // Each round takes every file in turn, so that a slower moment of the
    // machine touches all of them alike.
    for (int round = 0; round < runs; ++round) {
        for (const File &file : files()) {
            if (!taken(file) || (file.big && round >= bigRuns))
                continue;
            const QString path = work.filePath(QLatin1String(file.id) + QStringLiteral(".txt"));
            for (const char *mode : {"open", "key-middle", "end-key", "typing"}) {
                std::fprintf(stderr, "round %d of %d: %s %s\n", round + 1, runs, mode, file.id);
                runChild(QLatin1String(mode), QLatin1String(file.id), path, limits, home, samples);
            }
        }
    }
    const bool big = std::any_of(files().begin(), files().end(),
                                 [&](const File &file) { return file.big && taken(file); });
    printTables(samples, runs, big ? bigRuns : 0, limits);
    for (const auto &figures : samples) {
        for (const QList<Sample> &list : figures) {
            if (anyFailed(list))
                return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool child =
        argc >= 3 && (qstrcmp(argv[1], "open") == 0 || qstrcmp(argv[1], "key-middle") == 0 ||
                      qstrcmp(argv[1], "end-key") == 0 || qstrcmp(argv[1], "typing") == 0);
    QStandardPaths::setTestModeEnabled(true);
    // The children draw offscreen whatever the caller's setting; the parent
    // draws nothing.
    if (child)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QScopedPointer<QCoreApplication> app(child ? new QApplication(argc, argv)
                                               : new QCoreApplication(argc, argv));
    sinceStart.start();
    QCommandLineParser parser;
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("runs of each figure"),
                                  QStringLiteral("N"), QStringLiteral("5"));
    QCommandLineOption bigRunsOption(QStringLiteral("big-runs"),
                                     QStringLiteral("runs of the 100 MB files (0: none)"),
                                     QStringLiteral("N"), QStringLiteral("3"));
    QStringList ids;
    for (const File &file : files())
        ids << QLatin1String(file.id);
    QCommandLineOption filesOption(
        QStringLiteral("files"), QStringLiteral("only these files: ") + ids.join(QLatin1Char(',')),
        QStringLiteral("IDS"));
    QCommandLineOption loadOption(QStringLiteral("load-limit"),
                                  QStringLiteral("seconds for a file to load"), QStringLiteral("S"),
                                  QStringLiteral("60"));
    QCommandLineOption keyOption(QStringLiteral("key-limit"),
                                 QStringLiteral("seconds for a key until drawn"),
                                 QStringLiteral("S"), QStringLiteral("10"));
    parser.addOptions({runsOption, bigRunsOption, filesOption, loadOption, keyOption});
    parser.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("a child's scenario"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("its file"));
    parser.process(*app);
    Limits limits;
    limits.loadMs = qMax(1, parser.value(loadOption).toInt()) * 1000LL;
    limits.keyMs = qMax(1, parser.value(keyOption).toInt()) * 1000LL;
    if (!child) {
        if (!parser.positionalArguments().isEmpty())
            parser.showHelp(2);
        const QStringList only =
            parser.value(filesOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &id : only) {
            if (!ids.contains(id)) {
                std::fprintf(stderr, "longlinebench: no file %s\n", qPrintable(id));
                return 2;
            }
        }
        return parent(qMax(1, parser.value(runsOption).toInt()),
                      qMax(0, parser.value(bigRunsOption).toInt()), only, limits);
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = parser.positionalArguments().value(1);
    if (mode == QLatin1String("open"))
        return openFigures(path, limits);
    return keyFigures(path, mode, limits);
}
