#ifndef DOCUMENTLOADER_H
#define DOCUMENTLOADER_H

#include "fileidentity.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class DocumentFile;
class QStatusBar;
class QTextEdit;
class QThread;

// Loads a large file into an editor without the window ceasing to answer.
//
// The file is read and strictly decoded on a thread of its own; a file that
// is refused there changes nothing. Once it is accepted, the editor shows
// its first screen at once and the rest is appended at the end of the
// document in slices, each a short turn of the event loop, so that the
// window can be moved, resized, scrolled, closed or given another document
// meanwhile; the status bar shows how far it has come.
//
// What the user does during the load goes in as it would in a complete
// document: an edit lands where it is made, and the rest of the file still
// arrives after what is shown, whole. Whatever needs the whole document
// waits for it instead (finish()): a save, and the keys that go to its end
// or select all of it. Undo is off during the load, so that nothing of it is
// left to undo, and the document stays unmodified unless the user edits it.
//
// One loader belongs to each editor (of()); starting another load, stop()
// or the editor's end ends the one under way, and nothing of it arrives
// later.
class DocumentLoader : public QObject
{
    Q_OBJECT

public:
    // Files above this size load behind their first screen; smaller ones
    // load at once, which is not felt.
    static constexpr qint64 backgroundSize = 2 * 1024 * 1024;
    // How much of the file each piece of decoded text holds; a piece is let
    // go as soon as the document has it.
    static constexpr qsizetype pieceBytes = 1024 * 1024;
    // About as much text as the first screen shows, and more.
    static constexpr qsizetype firstScreenCharacters = 64 * 1024;
    // How long one slice of appending may keep the event loop.
    static constexpr int sliceMilliseconds = 20;

    struct Handlers
    {
        // The file was not accepted; nothing has changed.
        std::function<void(const QString &reason)> refused;
        // Asked, when the user has edited the document since the load began,
        // right before its text is replaced; false drops the load.
        std::function<bool()> mayReplace;
        // The document is complete; `edited` if the user changed it meanwhile.
        std::function<void(bool edited)> loaded;
        // Memory ran out after the text had begun to replace the document:
        // what is there is not the file.
        std::function<void(const QString &reason)> broken;
    };

    static DocumentLoader *of(QTextEdit *editor);
    ~DocumentLoader() override;

    static bool loadsInBackground(qint64 fileSize) { return fileSize > backgroundSize; }

    // Starts loading a file opened for reading. A load of the same file in
    // the same state under the same path that the user has not edited goes
    // on instead, and false is returned.
    bool start(std::unique_ptr<DocumentFile> file, const QString &path, QStatusBar *statusBar,
               Handlers handlers);
    // Ends every load at once; what has come of the file stays as it is,
    // for the caller to replace.
    void stop();
    // Appends the rest at once, when a document is coming in.
    void finish();
    // Whether a file is being read or appended, or a read that was stopped
    // has not ended yet.
    bool isBusy() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Job;
    explicit DocumentLoader(QTextEdit *editor);

    void readingEnded(const std::shared_ptr<Job> &job);
    void beginAppending(const std::shared_ptr<Job> &job);
    // Takes up to `most` characters of the text still to come.
    void takeText(qsizetype most, QString *text);
    // Takes the rest of the line that `text` ends in, up to its line feed.
    void takeRestOfLine(QString *text);
    void appendSlice();
    bool appendStep(qsizetype most);
    void complete();
    void endAppending();
    void showProgress();
    void fail();
    void documentChanging(int from, int removed, int added);
    void modificationChanging(bool modified);

    QTextEdit *editor;
    // The file being read, and the threads still running (stopped ones
    // among them, until they end).
    std::shared_ptr<Job> reading;
    std::vector<std::pair<QThread *, std::shared_ptr<Job>>> threads;

    // The file being appended, where its text goes, and how far it is.
    std::shared_ptr<Job> appending;
    QTextCursor end;
    qsizetype offset = 0;
    qint64 charactersDone = 0;
    qsizetype stepCharacters = 0;
    bool ownChange = false;
    bool edited = false;
    int shownPercent = -1;
    QTimer slices;
    QElapsedTimer sinceProgress;
};

#endif
