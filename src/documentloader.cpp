#include "documentloader.h"

#include <QTextDocument>
#include <QTextEdit>

namespace {

// The step of text appended at once starts at this many characters and
// adapts so that a step takes between these two times: long enough that
// the document's fixed cost per edit does not count, short enough that a
// slice ends close to its time.
constexpr qsizetype firstStepCharacters = 64 * 1024;
constexpr qsizetype largestStepCharacters = 4 * 1024 * 1024;
constexpr qint64 shortStepNs = 2'000'000;
constexpr qint64 longStepNs = 6'000'000;

} // namespace

DocumentLoader::DocumentLoader(QTextEdit *textEdit, QObject *parent)
    : QObject(parent), editor(textEdit)
{
    slices.setSingleShot(true);
    slices.setInterval(0);
    connect(&slices, &QTimer::timeout, this, &DocumentLoader::appendSlice);
    QTextDocument *document = editor->document();
    connect(document, &QTextDocument::contentsChange, this, &DocumentLoader::documentChanging);
    connect(document, &QTextDocument::modificationChanged, this,
            &DocumentLoader::modificationChanging);
}

int DocumentLoader::percentDone() const
{
    return int(charactersDone * 100 / qMax(characters, qint64(1)));
}

bool DocumentLoader::start(QList<QString> text, qint64 total)
{
    stop();
    pieces = std::move(text);
    characters = total;
    takenOfFirstPiece = 0;
    charactersDone = 0;
    userEdited = false;
    shownPercent = -1;
    stepCharacters = firstStepCharacters;

    QTextDocument *document = editor->document();
    appendingNow = true;
    QString first;
    if (characters <= atOnceCharacters) {
        first.reserve(qsizetype(characters));
        for (const QString &piece : std::as_const(pieces))
            first += piece;
        pieces.clear();
        charactersDone = characters;
    } else {
        takeText(firstScreenCharacters, &first);
    }
    editor->setPlainText(first);
    // Nothing of the load is left to undo, and the document's own undo
    // records would hold a second copy of the text.
    document->setUndoRedoEnabled(pieces.isEmpty());
    appendingNow = false;
    if (pieces.isEmpty())
        return true;
    appending = true;
    documentEnd = QTextCursor(document);
    documentEnd.movePosition(QTextCursor::End);
    shownPercent = percentDone();
    emit progressed(shownPercent);
    slices.start();
    return false;
}

void DocumentLoader::takeText(qsizetype most, QString *text)
{
    if (pieces.isEmpty()) {
        text->clear();
        return;
    }
    const QString &piece = pieces.first();
    qsizetype count = qMin(most, piece.size() - takenOfFirstPiece);
    if (takenOfFirstPiece + count < piece.size()) {
        // Whole lines where there are any, and never half a character.
        const qsizetype lineFeed =
            piece.lastIndexOf(QLatin1Char('\n'), takenOfFirstPiece + count - 1);
        if (lineFeed >= takenOfFirstPiece)
            count = lineFeed + 1 - takenOfFirstPiece;
        else if (count > 1 && piece.at(takenOfFirstPiece + count - 1).isHighSurrogate())
            --count;
    }
    *text = piece.mid(takenOfFirstPiece, count);
    takenOfFirstPiece += count;
    charactersDone += count;
    if (takenOfFirstPiece == piece.size()) {
        // The document holds this piece now; its text goes.
        pieces.removeFirst();
        takenOfFirstPiece = 0;
    }
}

void DocumentLoader::takeRestOfLine(QString *text)
{
    // Reserved at once: the line may run on through many pieces.
    qsizetype size = 0;
    for (qsizetype i = 0, from = takenOfFirstPiece; i < pieces.size(); ++i, from = 0) {
        const QString &piece = pieces.at(i);
        const qsizetype lineFeed = piece.indexOf(QLatin1Char('\n'), from);
        size += (lineFeed >= 0 ? lineFeed + 1 : piece.size()) - from;
        if (lineFeed >= 0)
            break;
    }
    text->reserve(text->size() + size);
    while (!pieces.isEmpty() && !text->endsWith(QLatin1Char('\n'))) {
        const QString &piece = pieces.first();
        const qsizetype lineFeed = piece.indexOf(QLatin1Char('\n'), takenOfFirstPiece);
        const qsizetype count = (lineFeed >= 0 ? lineFeed + 1 : piece.size()) - takenOfFirstPiece;
        text->append(QStringView(piece).mid(takenOfFirstPiece, count));
        takenOfFirstPiece += count;
        charactersDone += count;
        if (takenOfFirstPiece == piece.size()) {
            pieces.removeFirst();
            takenOfFirstPiece = 0;
        }
    }
}

void DocumentLoader::appendStep(qsizetype most)
{
    QString text;
    takeText(most, &text);
    // A line longer than the step goes in whole: its block is laid out whole
    // whenever its text changes, so appending it in steps would lay it out
    // again after every one of them.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')) && !pieces.isEmpty()) {
        takeRestOfLine(&text);
        // That holds the event loop while the line is laid out: what has
        // come so far, and how far, are shown first.
        emit progressed(percentDone());
        editor->viewport()->repaint();
    }
    appendingNow = true;
    // In an edit block, the cursor leaves its position on screen for later:
    // it would otherwise lay out the block it stands in, far below anything
    // shown, after every step.
    documentEnd.beginEditBlock();
    documentEnd.insertText(text);
    documentEnd.endEditBlock();
    appendingNow = false;
}

void DocumentLoader::appendSlice()
{
    QElapsedTimer slice;
    slice.start();
    qint64 lastStepNs = 0;
    while (!pieces.isEmpty()) {
        if (slice.nsecsElapsed() + lastStepNs > qint64(sliceMilliseconds) * 1'000'000)
            break;
        QElapsedTimer step;
        step.start();
        appendStep(stepCharacters);
        lastStepNs = step.nsecsElapsed();
        if (lastStepNs < shortStepNs)
            stepCharacters = qMin(stepCharacters * 2, largestStepCharacters);
        else if (lastStepNs > longStepNs)
            stepCharacters = qMax(stepCharacters / 2, qsizetype(1024));
    }
    if (pieces.isEmpty()) {
        stop();
        emit completed();
        return;
    }
    if (percentDone() != shownPercent) {
        shownPercent = percentDone();
        emit progressed(shownPercent);
    }
    slices.start();
}

void DocumentLoader::stop()
{
    slices.stop();
    if (appending)
        editor->document()->setUndoRedoEnabled(true);
    appending = false;
    pieces.clear();
    documentEnd = QTextCursor();
}

void DocumentLoader::documentChanging(int, int removed, int added)
{
    if (appending && !appendingNow && (removed != 0 || added != 0))
        userEdited = true;
}

void DocumentLoader::modificationChanging(bool modified)
{
    // Appending marks the document modified; only the user's own edits do
    // so during a load.
    if (modified && appendingNow && !userEdited)
        editor->document()->setModified(false);
}
