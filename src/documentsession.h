#ifndef DOCUMENTSESSION_H
#define DOCUMENTSESSION_H

#include "documentloader.h"
#include "fileidentity.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QEvent;
class QTextDocument;
class QTextEdit;

// What the editor's document is a copy of: the file it was read from or
// last written to, in the state it had then, and the rules that decide
// whether a save may go ahead. It reads a file through one pipeline,
// whatever its size, off the window's thread, and writes through
// SafeWriter. It shows no window: it reports what happened in its results
// and signals, and the window says it.
//
// Opening is one act. Once a file is chosen, the document shown does not
// change until the new file's first screen: keys typed meanwhile are held
// and go into the new document once it is shown, or are dropped if the file
// is refused, which the reason then says. A refused file changes nothing,
// whatever else is being read or loaded. Commands that need the whole text
// (a save, the keys that go to the end or select all) wait for it while the
// window keeps answering, and run, with the keys typed after them, in order
// once it is in.
//
// One session belongs to each editor's document (of()).
class DocumentSession : public QObject
{
    Q_OBJECT

public:
    // How long open() waits for the read before it goes on behind the
    // window; an ordinary small file is in well within it.
    static constexpr int waitMilliseconds = 100;
    // For tests that must see a file still being read: how long open()
    // waits, waitMilliseconds unless set.
    void setReadingWait(int milliseconds) { readingWait = milliseconds; }
    // For tests that must read on more threads than the machine has cores:
    // how many threads a file is read on, one a core unless set.
    void setReadingThreads(int count) { readingThreads = count; }
    // How much of the file each piece of decoded text holds; a piece is let
    // go as soon as the document has it.
    static constexpr qsizetype pieceBytes = 1024 * 1024;

    explicit DocumentSession(QTextEdit *editor);
    ~DocumentSession() override;
    static DocumentSession *of(const QTextDocument *document);

    // Reads the file at `path` into the editor; the result comes as
    // refused(), or shown() and then loaded(), before this returns where the
    // file is read within waitMilliseconds.
    void open(const QString &path);
    // Forgets the file and ends every load, for a new document.
    void clear();
    // Whether a chosen file has not been shown yet or its text is still
    // coming in.
    bool isLoading() const;
    // Whether a chosen file has not been shown yet. The document shown is
    // then finished with: the user answered for its changes before choosing.
    bool isReading() const { return !readings.empty(); }
    // Runs `command` now when the whole text is in, or else once it is,
    // after what was held before it; `name` says in the status bar what
    // waits. A command of a name that already waits is not added again.
    void whenComplete(const QString &name, std::function<void()> command);

    // What a save may do: go ahead, go ahead once the user agrees to
    // `text`, or not at all for the reason `text`.
    struct Check
    {
        enum Kind { Go, Ask, Refuse };
        Kind kind = Go;
        QString text;
    };
    // Save to the file the document was read from or written to.
    Check checkSave(const QString &path);
    // Save As to a name the user has chosen.
    Check checkSaveAs(const QString &path);
    // The user agreed to what the last check asked.
    void agree();

    struct Written
    {
        bool ok = false;
        QString reason;
        // What the user should know of a save that succeeded, if anything.
        QString notice;
    };
    // Prepares a save of the document to `path`, in the state of it that
    // the last check of that path saw and the user agreed to: everything
    // that can be done before the first byte is written. False with the
    // reason when the save cannot be made.
    bool openForWriting(const QString &path, QString *reason);
    // Writes the document where openForWriting() prepared.
    Written writeOpened();

    // The state of the file that the document is a copy of.
    FileIdentity file() const { return remembered; }

    // The document's text exactly as it stands: toPlainText() would turn
    // no-break spaces into spaces and line separators into line feeds.
    static QString textOf(const QTextDocument &document);

signals:
    // The file was not taken; nothing has changed.
    void refused(const QString &path, const QString &reason);
    // The file's first screen is in the editor.
    void shown(const QString &path);
    // Its whole text is in; `notice` tells what unfinished saves left
    // beside it, if anything.
    void loaded(const QString &path, const QString &notice);
    // What the status bar should say of the load, in place of what it said
    // before (`replaced`); empty when nothing.
    void status(const QString &message, const QString &replaced);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Reading;
    struct Held;

    Check check(const QString &path, bool toOwnFile);
    // Whether the file's content is still the text remembered: 0 with
    // *same set, or the reason it cannot be read.
    int compareText(const FileIdentity &now, bool *same);
    void startReading(std::unique_ptr<class DocumentFile> file, const QString &path);
    void settle();
    void show(const std::shared_ptr<Reading> &reading);
    void complete();
    void runHeld();
    void showStatus();
    void stopReading();
    bool waitsForText(const Held &held) const;

    QTextEdit *editor;
    DocumentLoader loader;
    // The files being read, the newest last.
    std::vector<std::shared_ptr<Reading>> readings;
    // The file coming in behind its first screen.
    QString loadingPath;
    FileIdentity loadingFile;
    FileIdentity remembered;
    // The state of a path the last check saw, and whether the user has
    // agreed to overwrite it.
    QString checkedPath;
    FileIdentity checked;
    bool agreed = false;
    // Keys and commands waiting for the document to be shown or complete.
    std::deque<Held> held;
    bool replaying = false;
    bool settling = false;
    bool settleAgain = false;
    bool running = false;
    bool wasReadOnly = false;
    int readingWait = waitMilliseconds;
    int readingThreads = 0;
    QString shownStatus;
    std::unique_ptr<class DocumentFile> writing;
};

#endif
