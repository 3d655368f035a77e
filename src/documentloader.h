#ifndef DOCUMENTLOADER_H
#define DOCUMENTLOADER_H

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTextCursor>
#include <QTimer>

class QTextEdit;

// Puts an accepted file's text into an editor without the window ceasing to
// answer: the first screen at once, the rest appended at the end of the
// document in slices, each a short turn of the event loop, so that the
// window can be moved, resized, scrolled, closed or given another document
// meanwhile.
//
// What the user does during the load goes in as it would in a complete
// document: an edit lands where it is made, and the rest of the file still
// arrives after what is shown, whole. Undo is off during the load, so that
// nothing of it is left to undo, and the document stays unmodified unless
// the user edits it.
class DocumentLoader : public QObject
{
    Q_OBJECT

public:
    // A text up to this long goes in at once, which is not felt; a longer
    // one shows its first screen, and the rest comes in behind it.
    static constexpr qint64 atOnceCharacters = 2 * 1024 * 1024;
    // About as much text as the first screen shows, and more.
    static constexpr qsizetype firstScreenCharacters = 64 * 1024;
    // How long one slice of appending may keep the event loop.
    static constexpr int sliceMilliseconds = 20;

    explicit DocumentLoader(QTextEdit *editor, QObject *parent = nullptr);

    // Replaces the editor's text with the first screen of `pieces` and
    // appends the rest behind it; true when there is no rest. The caller has
    // checked that the document can take it all.
    bool start(QList<QString> pieces, qint64 characters);
    // Ends the load at once; what has come of the file stays as it is, for
    // the caller to replace.
    void stop();
    bool isAppending() const { return appending; }
    // Whether the user has changed the document during the load.
    bool editedByUser() const { return userEdited; }
    int percentDone() const;

signals:
    // How far the load has come, now and then.
    void progressed(int percent);
    // The rest of the text is in.
    void completed();

private:
    // Takes up to `most` characters of the text still to come.
    void takeText(qsizetype most, QString *text);
    // Takes the rest of the line that `text` ends in, up to its line feed.
    void takeRestOfLine(QString *text);
    void appendSlice();
    void appendStep(qsizetype most);
    void documentChanging(int from, int removed, int added);
    void modificationChanging(bool modified);

    QTextEdit *editor;
    bool appending = false;
    QList<QString> pieces;
    qint64 characters = 0;
    // Where the text still to come goes, and how much of the first piece is
    // in already.
    QTextCursor documentEnd;
    qsizetype takenOfFirstPiece = 0;
    qint64 charactersDone = 0;
    qsizetype stepCharacters = 0;
    // Set while the loader itself changes the document.
    bool appendingNow = false;
    bool userEdited = false;
    int shownPercent = -1;
    QTimer slices;
};

#endif
