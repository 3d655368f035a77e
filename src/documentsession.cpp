#include "documentsession.h"

#include "contentdigest.h"
#include "documentfile.h"
#include "documentmemory.h"
#include "filemessages.h"
#include "plaintextedit.h"
#include "recoveryfile.h"
#include "safewriter.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSemaphore>
#include <QTextDocument>
#include <QTextEdit>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// One file being read on a thread of its own. The thread is never waited
// for once it is let go: a read that does not return (a file system that no
// longer answers) must not keep the window or the process.
struct DocumentSession::Reading
{
    QString path;
    std::unique_ptr<DocumentFile> file;
    FileIdentity opened;
    std::atomic_bool stop{false};
    // Set by the thread once the results below are there.
    std::atomic_bool finished{false};
    QSemaphore done;
    bool accepted = false;
    QString reason;
    DocumentFile::Text text;
    FileIdentity identity;
    // Whom the thread tells that it has finished; cleared when the session
    // goes, under the lock, so that the thread never tells a session gone.
    std::mutex ownerLock;
    DocumentSession *owner = nullptr;
};

// A key typed, or a command given, while the document could not take it.
struct DocumentSession::Held
{
    std::unique_ptr<QEvent> event;
    QString name;
    std::function<void()> command;
    // Whether it needs the whole text, not only the document shown.
    bool needsWholeText = false;
};

namespace {

// The keys that mean the whole document: its end, or all of it.
bool meansWholeText(const QKeyEvent *key)
{
    return key->matches(QKeySequence::MoveToEndOfDocument) ||
           key->matches(QKeySequence::SelectEndOfDocument) || key->matches(QKeySequence::SelectAll);
}

QString nameOfKey(const QKeyEvent *key)
{
    return QKeySequence(key->keyCombination()).toString(QKeySequence::NativeText);
}

} // namespace

DocumentSession::DocumentSession(QTextEdit *textEdit)
    : QObject(textEdit->document()), editor(textEdit), loader(textEdit)
{
    connect(&loader, &DocumentLoader::progressed, this, &DocumentSession::showStatus);
    connect(&loader, &DocumentLoader::completed, this, &DocumentSession::complete);
    editor->installEventFilter(this);
}

DocumentSession::~DocumentSession()
{
    editor->removeEventFilter(this);
    stopReading();
}

DocumentSession *DocumentSession::of(const QTextDocument *document)
{
    return document->findChild<DocumentSession *>(QString(), Qt::FindDirectChildrenOnly);
}

bool DocumentSession::isLoading() const
{
    return !readings.empty() || loader.isAppending();
}

QString DocumentSession::textOf(const QTextDocument &document)
{
    return PlainTextEdit::plainText(document.toRawText());
}

void DocumentSession::open(const QString &path)
{
    auto file = std::make_unique<DocumentFile>(path);
    if (!file->openForReading()) {
        emit refused(path, file->errorString());
        return;
    }
    // Opening the file that is coming in, unchanged, again would only start
    // it over.
    const FileIdentity opened = file->identity();
    if (!readings.empty() && readings.back()->path == path && readings.back()->opened == opened)
        return;
    if (readings.empty() && loader.isAppending() && !loader.editedByUser() && loadingPath == path &&
        loadingFile == opened)
        return;
    startReading(std::move(file), path);
}

void DocumentSession::startReading(std::unique_ptr<DocumentFile> file, const QString &path)
{
    auto reading = std::make_shared<Reading>();
    reading->path = path;
    reading->opened = file->identity();
    reading->file = std::move(file);
    reading->owner = this;
    if (readings.empty()) {
        // Nothing reaches the document shown until the chosen file is in:
        // not a paste, a drop or an input method's text either.
        wasReadOnly = editor->isReadOnly();
        editor->setReadOnly(true);
    }
    readings.push_back(reading);

    std::thread([reading, threads = readingThreads] {
        DocumentFile::Text text;
        const bool accepted = reading->file->read(pieceBytes, &text, &reading->stop, threads);
        reading->accepted = accepted;
        reading->reason = reading->file->errorString();
        reading->identity = reading->file->identity();
        reading->text = std::move(text);
        reading->file.reset();
        reading->finished = true;
        {
            std::lock_guard<std::mutex> lock(reading->ownerLock);
            if (reading->owner) {
                QMetaObject::invokeMethod(
                    reading->owner, [owner = reading->owner] { owner->settle(); },
                    Qt::QueuedConnection);
            }
        }
        reading->done.release();
    }).detach();

    // Most files are in at once: Open then returns with the file shown.
    if (reading->done.tryAcquire(1, readingWait)) {
        settle();
        return;
    }
    showStatus();
}

void DocumentSession::settle()
{
    // A warning shown for a refused file runs an event loop of its own, in
    // which another read may end.
    if (settling) {
        settleAgain = true;
        return;
    }
    settling = true;
    do {
        settleAgain = false;
        while (!readings.empty()) {
            const std::shared_ptr<Reading> newest = readings.back();
            if (!newest->finished)
                break;
            if (newest->accepted) {
                // The file chosen last is in: whatever else was read is not
                // wanted any more.
                readings.pop_back();
                stopReading();
                show(newest);
                break;
            }
            readings.pop_back();
            QString reason = newest->reason;
            if (readings.empty()) {
                // Nothing chosen is coming: the document shown takes keys
                // again, and those typed for the refused file are dropped.
                editor->setReadOnly(wasReadOnly);
                if (!held.empty()) {
                    held.clear();
                    reason = FileMessages::typedInputDropped(reason);
                }
                showStatus();
            }
            // A read that was stopped has nothing to say.
            if (!newest->reason.isEmpty())
                emit refused(newest->path, reason);
        }
    } while (settleAgain);
    settling = false;
}

void DocumentSession::stopReading()
{
    for (const std::shared_ptr<Reading> &reading : readings) {
        reading->stop = true;
        std::lock_guard<std::mutex> lock(reading->ownerLock);
        reading->owner = nullptr;
    }
    readings.clear();
}

void DocumentSession::show(const std::shared_ptr<Reading> &reading)
{
    editor->setReadOnly(wasReadOnly);
    checkedPath.clear();
    agreed = false;
    remembered = reading->identity;
    loadingPath = reading->path;
    loadingFile = reading->opened;
    // The wait cursor while the first screen goes in, as for any transfer.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const bool whole = loader.start(std::move(reading->text.pieces), reading->text.characters);
    QApplication::restoreOverrideCursor();
    emit shown(loadingPath);
    // What was typed since the file was chosen goes into it now, and what
    // waited for the whole text too where it is all in.
    if (whole)
        complete();
    else
        runHeld();
}

void DocumentSession::complete()
{
    const QString path = loadingPath;
    loadingPath.clear();
    loadingFile = FileIdentity();
    showStatus();
    emit loaded(path, RecoveryFile::noticeFor(path));
    runHeld();
}

void DocumentSession::clear()
{
    stopReading();
    loader.stop();
    loadingPath.clear();
    loadingFile = FileIdentity();
    editor->setReadOnly(wasReadOnly);
    held.clear();
    remembered = FileIdentity();
    checkedPath.clear();
    agreed = false;
    showStatus();
}

bool DocumentSession::waitsForText(const Held &item) const
{
    if (!readings.empty())
        return true;
    return item.needsWholeText && loader.isAppending();
}

void DocumentSession::whenComplete(const QString &name, std::function<void()> command)
{
    if (held.empty() && !isLoading()) {
        command();
        return;
    }
    for (const Held &item : held) {
        if (item.command && item.name == name)
            return;
    }
    Held item;
    item.name = name;
    item.command = std::move(command);
    item.needsWholeText = true;
    held.push_back(std::move(item));
    showStatus();
}

void DocumentSession::runHeld()
{
    if (running)
        return;
    running = true;
    while (!held.empty() && !waitsForText(held.front())) {
        Held item = std::move(held.front());
        held.pop_front();
        if (item.event) {
            replaying = true;
            QCoreApplication::sendEvent(editor, item.event.get());
            replaying = false;
        } else if (item.command) {
            item.command();
        }
    }
    running = false;
    showStatus();
}

void DocumentSession::showStatus()
{
    QString message;
    if (!readings.empty()) {
        message = FileMessages::reading(QFileInfo(readings.back()->path).fileName());
    } else if (loader.isAppending()) {
        message = FileMessages::loading(loader.percentDone());
        for (const Held &item : held) {
            if (item.needsWholeText) {
                message = FileMessages::loadingThen(loader.percentDone(), item.name);
                break;
            }
        }
    }
    if (message == shownStatus)
        return;
    const QString replaced = shownStatus;
    shownStatus = message;
    emit status(message, replaced);
}

bool DocumentSession::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != editor || replaying)
        return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::InputMethod)
        return QObject::eventFilter(watched, event);

    const auto *key = type == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
    // Escape gives up what waits for the whole text; the keys typed after
    // it go in now.
    if (key && key->key() == Qt::Key_Escape && readings.empty() && !held.empty()) {
        std::deque<Held> keys;
        for (Held &item : held) {
            if (!item.needsWholeText)
                keys.push_back(std::move(item));
        }
        held = std::move(keys);
        runHeld();
        return true;
    }
    const bool whole = key && loader.isAppending() && meansWholeText(key);
    if (held.empty() && readings.empty() && !whole)
        return QObject::eventFilter(watched, event);

    Held item;
    // The event itself goes back to the editor later, as it came.
    item.event.reset(event->clone());
    if (key)
        item.name = nameOfKey(key);
    item.needsWholeText = whole;
    held.push_back(std::move(item));
    showStatus();
    return true;
}

int DocumentSession::compareText(const FileIdentity &now, bool *same)
{
    // Same size and times, but a change time that moved or times too close
    // to the last write to trust: only the content tells.
    *same = false;
    const int descriptor =
        ::open(now.target.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    struct stat status;
    quint64 digest = 0;
    int reason = 0;
    if (::fstat(descriptor, &status) != 0 || !ContentDigest::ofDescriptor(descriptor, &digest))
        reason = errno != 0 ? errno : EIO;
    ::close(descriptor);
    if (reason != 0)
        return reason;
    // Another file put there since the look by name is another text.
    if (!S_ISREG(status.st_mode) || status.st_dev != now.device || status.st_ino != now.inode ||
        digest != remembered.digest)
        return 0;
    // The content was seen as it is now: a later write changes the times.
    const quint64 keep = remembered.digest;
    remembered = FileIdentity::ofStatus(status, now.target);
    remembered.digestKnown = true;
    remembered.digest = keep;
    *same = true;
    return 0;
}

DocumentSession::Check DocumentSession::check(const QString &path, bool toOwnFile)
{
    int resolved = 0;
    const FileIdentity now = FileIdentity::of(path, &resolved);
    checkedPath = path;
    checked = now;
    agreed = false;
    // A link whose target is not followed, or a name that cannot be looked
    // at, is refused before anything is asked.
    if (resolved != 0)
        return {Check::Refuse, FileIdentity::reasonFor(resolved, now.target)};
    if (!toOwnFile) {
        // The save dialog asks before replacing a file that exists, but a
        // link to a file that does not exist looks like a free name to it:
        // writing through it would make a file wherever the link points.
        if (!now.exists && now.isLinkFrom(path)) {
            return {Check::Ask, FileMessages::linkToNothing(path, now.target)};
        }
        // In a sticky folder that everyone may write, another user's FIFO
        // or file at the chosen name may be there to catch what is written
        // to it; the kernel refuses to create over such files where
        // protected_fifos and protected_regular are on, and the same rule
        // holds here everywhere.
        if (now.exists && (S_ISREG(now.mode) || S_ISFIFO(now.mode)) &&
            FileIdentity::isOthersInSharedFolder(now))
            return {Check::Refuse, FileMessages::othersFileInSharedFolder(now.target)};
        return {};
    }
    // The document's file is a file: a FIFO or a device put in its place
    // would take the text somewhere else.
    if (now.exists && !now.isRegularFile())
        return {Check::Refuse, FileMessages::notRegularFile()};
    // The folder the file was read from may have been moved away and
    // another put in its place under the same name.
    const bool elsewhere = now.target != remembered.target;
    if (!elsewhere && remembered.exists && now.folderInode != 0 &&
        (now.folderDevice != remembered.folderDevice || now.folderInode != remembered.folderInode))
        return {Check::Refuse, FileMessages::folderReplaced()};
    // Another program may have written the file since it was read or saved
    // here, or put a link in its place, or pointed its link elsewhere;
    // saving now would throw that away, or write somewhere else, without a
    // word. A file that is gone is simply written anew, but not through a
    // link left in its place.
    bool changed = elsewhere;
    if (!elsewhere && now.exists) {
        switch (remembered.samenessTo(now)) {
        case FileIdentity::Sameness::Same:
            break;
        case FileIdentity::Sameness::Different:
            changed = true;
            break;
        case FileIdentity::Sameness::ByContent: {
            bool same = false;
            // A file that cannot be read now cannot be written safely either.
            if (const int reason = compareText(now, &same))
                return {Check::Refuse, qt_error_string(reason)};
            changed = !same;
            break;
        }
        }
    }
    if (!changed)
        return {};
    return {Check::Ask, elsewhere && now.isLinkFrom(path)
                            ? FileMessages::changedOnDiskToLink(path, now.target)
                            : FileMessages::changedOnDisk(path)};
}

DocumentSession::Check DocumentSession::checkSave(const QString &path)
{
    Check result = check(path, true);
    agreed = result.kind == Check::Go;
    return result;
}

DocumentSession::Check DocumentSession::checkSaveAs(const QString &path)
{
    Check result = check(path, false);
    agreed = result.kind == Check::Go;
    return result;
}

void DocumentSession::agree()
{
    agreed = true;
}

bool DocumentSession::openForWriting(const QString &path, QString *reason)
{
    writing = std::make_unique<DocumentFile>(path);
    // What the user agreed to overwrite is what the save may overwrite: the
    // save fails if the file is found otherwise on the way.
    const bool approved = agreed && checkedPath == path;
    const FileIdentity expected = approved ? checked : FileIdentity::of(path);
    checkedPath.clear();
    agreed = false;
    if (writing->openForWriting(expected))
        return true;
    *reason = writing->errorString();
    writing.reset();
    return false;
}

DocumentSession::Written DocumentSession::writeOpened()
{
    Written result;
    if (!writing)
        return result;
    const std::unique_ptr<DocumentFile> file = std::move(writing);
    // The text is copied out of the document and turned into bytes: a copy
    // the toolkit makes must fit before it is asked for, since it cannot
    // fail cleanly half-way. Two bytes a character for the copy, three at
    // most for its UTF-8.
    const QTextDocument &document = *editor->document();
    const qint64 left = DocumentMemory::available();
    if (left >= 0 && qint64(document.characterCount()) * 5 > left) {
        file->abandon(FileMessages::tooLargeForMemory());
        result.reason = file->errorString();
        return result;
    }
    if (!file->write(textOf(document))) {
        result.reason = file->errorString();
        return result;
    }
    remembered = file->identity();
    result.ok = true;
    result.notice = file->notice();
    return result;
}
