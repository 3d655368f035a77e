#include "documentloader.h"

#include "documentfile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include <atomic>
#include <new>

namespace {

// The step of text appended at once starts at this many characters and
// adapts so that a step takes between these two times: long enough that
// the document's fixed cost per edit does not count, short enough that a
// slice ends close to its time.
constexpr qsizetype firstStepCharacters = 64 * 1024;
constexpr qsizetype largestStepCharacters = 4 * 1024 * 1024;
constexpr qint64 shortStepNs = 2'000'000;
constexpr qint64 longStepNs = 6'000'000;
// While the rest is appended at once, the progress is drawn this often.
constexpr qint64 progressIntervalNs = 100'000'000;

QString progressText(int percent)
{
    return QCoreApplication::translate("MainWindow", "Loading: %1%").arg(percent);
}

} // namespace

struct DocumentLoader::Job
{
    std::unique_ptr<DocumentFile> file;
    QString path;
    FileIdentity identity;
    QPointer<QStatusBar> statusBar;
    Handlers handlers;
    std::atomic_bool stop{false};
    // Filled in on the reading thread, read once it has ended.
    bool accepted = false;
    QString reason;
    QList<QString> pieces;
    qint64 characters = 0;
    // The user changed the document while this file was read.
    bool editedWhileReading = false;
};

DocumentLoader::DocumentLoader(QTextEdit *textEdit) : QObject(textEdit), editor(textEdit)
{
    slices.setSingleShot(true);
    slices.setInterval(0);
    connect(&slices, &QTimer::timeout, this, &DocumentLoader::appendSlice);
    QTextDocument *document = editor->document();
    connect(document, &QTextDocument::contentsChange, this, &DocumentLoader::documentChanging);
    connect(document, &QTextDocument::modificationChanged, this,
            &DocumentLoader::modificationChanging);
}

DocumentLoader::~DocumentLoader()
{
    // The editor is being destroyed around its children: only the threads
    // are ended here, and none of them touches the editor.
    for (auto &entry : threads)
        entry.second->stop = true;
    for (auto &entry : threads) {
        entry.first->wait();
        delete entry.first;
    }
}

DocumentLoader *DocumentLoader::of(QTextEdit *editor)
{
    if (auto *loader = editor->findChild<DocumentLoader *>(QString(), Qt::FindDirectChildrenOnly))
        return loader;
    return new DocumentLoader(editor);
}

bool DocumentLoader::isBusy() const
{
    return reading || appending || !threads.empty();
}

bool DocumentLoader::start(std::unique_ptr<DocumentFile> file, const QString &path,
                           QStatusBar *statusBar, Handlers handlers)
{
    // Opening the file that is coming in, unchanged, again would only start
    // it over.
    const FileIdentity identity = file->identity();
    if (reading && !reading->editedWhileReading && reading->path == path &&
        reading->identity == identity)
        return false;
    if (!reading && appending && !edited && appending->path == path &&
        appending->identity == identity)
        return false;

    // A file still being read is dropped for the newer one; one being
    // appended goes on until the newer one is accepted.
    if (reading)
        reading->stop = true;
    auto job = std::make_shared<Job>();
    job->file = std::move(file);
    job->path = path;
    job->identity = identity;
    job->statusBar = statusBar;
    job->handlers = std::move(handlers);
    reading = job;

    QThread *thread = QThread::create([this, job] {
        job->accepted = job->file->readInPieces(pieceBytes, &job->pieces, &job->stop);
        job->reason = job->file->errorString();
        for (const QString &piece : std::as_const(job->pieces))
            job->characters += piece.size();
        QMetaObject::invokeMethod(
            this, [this, job] { readingEnded(job); }, Qt::QueuedConnection);
    });
    threads.emplace_back(thread, job);
    thread->start();
    return true;
}

void DocumentLoader::readingEnded(const std::shared_ptr<Job> &job)
{
    for (auto entry = threads.begin(); entry != threads.end(); ++entry) {
        if (entry->second == job) {
            entry->first->wait();
            delete entry->first;
            threads.erase(entry);
            break;
        }
    }
    if (job != reading)
        return;
    reading.reset();
    if (!job->accepted) {
        job->file.reset();
        if (job->handlers.refused)
            job->handlers.refused(job->reason);
        return;
    }
    job->file.reset();
    // The user may have typed into the document while the file was read,
    // after the question about unsaved changes was answered.
    if (job->editedWhileReading && job->handlers.mayReplace && !job->handlers.mayReplace())
        return;
    // Something else may have begun while the question was open.
    if (job->stop || reading)
        return;
    beginAppending(job);
}

void DocumentLoader::beginAppending(const std::shared_ptr<Job> &job)
{
    endAppending();
    appending = job;
    offset = 0;
    charactersDone = 0;
    edited = false;
    shownPercent = -1;
    stepCharacters = firstStepCharacters;

    QTextDocument *document = editor->document();
    ownChange = true;
    try {
        QString first;
        takeText(firstScreenCharacters, &first);
        editor->setPlainText(first);
    } catch (const std::bad_alloc &) {
        ownChange = false;
        fail();
        return;
    }
    // Nothing of the load is left to undo, and the document's own undo
    // records would hold a second copy of the text.
    document->setUndoRedoEnabled(false);
    ownChange = false;
    end = QTextCursor(document);
    end.movePosition(QTextCursor::End);
    editor->installEventFilter(this);
    sinceProgress.start();
    if (appending->pieces.isEmpty()) {
        complete();
        return;
    }
    showProgress();
    slices.start();
}

void DocumentLoader::takeText(qsizetype most, QString *text)
{
    QList<QString> &pieces = appending->pieces;
    if (pieces.isEmpty()) {
        text->clear();
        return;
    }
    const QString &piece = pieces.first();
    qsizetype count = qMin(most, piece.size() - offset);
    if (offset + count < piece.size()) {
        // Whole lines where there are any, and never half a character.
        const qsizetype lineFeed = piece.lastIndexOf(QLatin1Char('\n'), offset + count - 1);
        if (lineFeed >= offset)
            count = lineFeed + 1 - offset;
        else if (count > 1 && piece.at(offset + count - 1).isHighSurrogate())
            --count;
    }
    *text = piece.mid(offset, count);
    offset += count;
    charactersDone += count;
    if (offset == piece.size()) {
        // The document holds this piece now; its text goes.
        pieces.removeFirst();
        offset = 0;
    }
}

void DocumentLoader::takeRestOfLine(QString *text)
{
    // Reserved at once: the line may run on through many pieces.
    qsizetype size = 0;
    for (qsizetype i = 0, from = offset; i < appending->pieces.size(); ++i, from = 0) {
        const QString &piece = appending->pieces.at(i);
        const qsizetype lineFeed = piece.indexOf(QLatin1Char('\n'), from);
        size += (lineFeed >= 0 ? lineFeed + 1 : piece.size()) - from;
        if (lineFeed >= 0)
            break;
    }
    text->reserve(text->size() + size);
    while (!appending->pieces.isEmpty() && !text->endsWith(QLatin1Char('\n'))) {
        const QString &piece = appending->pieces.first();
        const qsizetype lineFeed = piece.indexOf(QLatin1Char('\n'), offset);
        const qsizetype count = (lineFeed >= 0 ? lineFeed + 1 : piece.size()) - offset;
        text->append(QStringView(piece).mid(offset, count));
        offset += count;
        charactersDone += count;
        if (offset == piece.size()) {
            appending->pieces.removeFirst();
            offset = 0;
        }
    }
}

bool DocumentLoader::appendStep(qsizetype most)
{
    QString text;
    takeText(most, &text);
    // A line longer than the step goes in whole: its block is laid out whole
    // whenever its text changes, so appending it in steps would lay it out
    // again after every one of them.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')) && !appending->pieces.isEmpty()) {
        takeRestOfLine(&text);
        // That holds the event loop while the line is laid out: what has
        // come so far, and how far, are shown first.
        editor->viewport()->repaint();
        if (appending->statusBar)
            appending->statusBar->repaint();
    }
    ownChange = true;
    try {
        // In an edit block, the cursor leaves its position on screen for
        // later: it would otherwise lay out the block it stands in, far
        // below anything shown, after every step.
        end.beginEditBlock();
        end.insertText(text);
        end.endEditBlock();
    } catch (const std::bad_alloc &) {
        ownChange = false;
        fail();
        return false;
    }
    ownChange = false;
    return true;
}

void DocumentLoader::appendSlice()
{
    QElapsedTimer slice;
    slice.start();
    qint64 lastStepNs = 0;
    while (appending && !appending->pieces.isEmpty()) {
        if (slice.nsecsElapsed() + lastStepNs > qint64(sliceMilliseconds) * 1'000'000)
            break;
        QElapsedTimer step;
        step.start();
        if (!appendStep(stepCharacters))
            return;
        lastStepNs = step.nsecsElapsed();
        if (lastStepNs < shortStepNs)
            stepCharacters = qMin(stepCharacters * 2, largestStepCharacters);
        else if (lastStepNs > longStepNs)
            stepCharacters = qMax(stepCharacters / 2, qsizetype(1024));
    }
    if (!appending)
        return;
    if (appending->pieces.isEmpty()) {
        complete();
        return;
    }
    showProgress();
    slices.start();
}

void DocumentLoader::finish()
{
    if (!appending)
        return;
    slices.stop();
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    while (appending && !appending->pieces.isEmpty()) {
        if (!appendStep(largestStepCharacters))
            break;
        if (sinceProgress.nsecsElapsed() > progressIntervalNs) {
            showProgress();
            // The window does not answer meanwhile; the bar still tells.
            if (appending->statusBar)
                appending->statusBar->repaint();
        }
    }
    QApplication::restoreOverrideCursor();
    if (appending)
        complete();
}

void DocumentLoader::complete()
{
    const std::shared_ptr<Job> job = appending;
    const bool userEdited = edited;
    endAppending();
    FileIdentity::remember(editor->document(), job->identity);
    if (job->handlers.loaded)
        job->handlers.loaded(userEdited);
}

void DocumentLoader::endAppending()
{
    if (!appending)
        return;
    slices.stop();
    editor->removeEventFilter(this);
    editor->document()->setUndoRedoEnabled(true);
    end = QTextCursor();
    if (appending->statusBar &&
        appending->statusBar->currentMessage() == progressText(shownPercent))
        appending->statusBar->clearMessage();
    appending.reset();
}

void DocumentLoader::stop()
{
    if (reading) {
        reading->stop = true;
        reading.reset();
    }
    endAppending();
}

void DocumentLoader::fail()
{
    const std::shared_ptr<Job> job = appending;
    endAppending();
    if (job->handlers.broken)
        job->handlers.broken(QCoreApplication::translate(
            "MainWindow", "The file is too large for the memory available"));
}

void DocumentLoader::showProgress()
{
    sinceProgress.start();
    if (!appending->statusBar)
        return;
    const qint64 total = qMax(appending->characters, qint64(1));
    const int percent = int(charactersDone * 100 / total);
    if (percent == shownPercent &&
        appending->statusBar->currentMessage() == progressText(shownPercent))
        return;
    shownPercent = percent;
    appending->statusBar->showMessage(progressText(percent));
}

void DocumentLoader::documentChanging(int, int removed, int added)
{
    if (ownChange || (removed == 0 && added == 0))
        return;
    if (reading)
        reading->editedWhileReading = true;
    if (appending)
        edited = true;
}

void DocumentLoader::modificationChanging(bool modified)
{
    // Appending marks the document modified; only the user's own edits do
    // so during a load.
    if (modified && ownChange && !edited)
        editor->document()->setModified(false);
}

bool DocumentLoader::eventFilter(QObject *watched, QEvent *event)
{
    // The end of the document and all of it mean the whole file: these keys
    // wait for the rest of it.
    if (watched == editor && event->type() == QEvent::KeyPress && appending) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::MoveToEndOfDocument) ||
            key->matches(QKeySequence::SelectEndOfDocument) ||
            key->matches(QKeySequence::SelectAll))
            finish();
    }
    return QObject::eventFilter(watched, event);
}
