#ifndef DOCUMENTFILE_H
#define DOCUMENTFILE_H

#include "fileidentity.h"
#include "safewriter.h"

#include <QList>
#include <QString>

#include <atomic>

class QTextDocument;

// Moves a whole document between a file and a string, so that nothing of the
// user's is lost on the way and nothing blocks the window:
// - reading takes regular files only, without waiting on FIFOs or devices,
//   refuses what the editor could not hold and text that does not decode
//   exactly, and turns CRLF and lone CR line ends into LF;
// - writing goes through SafeWriter, which never leaves a damaged old file;
// - running out of memory fails either with a reason, like any other
//   failure.
//
// Each step returns false on failure, and errorString() then gives the reason.
class DocumentFile
{
public:
    explicit DocumentFile(const QString &path);
    ~DocumentFile();
    DocumentFile(const DocumentFile &) = delete;
    DocumentFile &operator=(const DocumentFile &) = delete;

    bool openForReading();
    bool read(QString *text);
    // The same text in pieces of about `pieceBytes` of the file each (see
    // StrictDecoder::decodeInPieces), so that each can be let go once the
    // document holds it. Safe to run on a thread of its own; when *stop
    // turns true the read ends soon after, false with an empty reason.
    bool readInPieces(qsizetype pieceBytes, QList<QString> *pieces,
                      const std::atomic_bool *stop = nullptr);
    // The size the open file gave for itself.
    qint64 sizeOnOpening() const { return size; }

    // `approved` is the state of the file the user agreed to overwrite;
    // without one, the file as it is now.
    bool openForWriting();
    bool openForWriting(const FileIdentity &approved);
    bool write(const QTextDocument &document);
    bool write(const QString &text);

    QString errorString() const { return error; }
    // What the user should know of a save that succeeded, if anything.
    QString notice() const { return writer.notice(); }
    // The file as it was read or has been written.
    FileIdentity identity() const { return fileIdentity; }

    // The largest file that is read. A text document addresses its positions
    // with an int, and has one more position than its text has characters
    // (the end of its last block); no file decodes to more characters than
    // it has bytes, so a file of this size still fits.
    static constexpr qint64 maximumSize = 0x7ffffffe;

    // The document's text exactly as it stands: toPlainText() would turn
    // no-break spaces into spaces and line separators into line feeds.
    static QString textOf(const QTextDocument &document);
    // The same for text taken from the document raw, such as a selection:
    // paragraph separators become line feeds, nothing else changes.
    static QString plainText(QString raw);

private:
    bool readBytes(QByteArray *bytes, const std::atomic_bool *stop);
    bool fail(const QString &reason);
    bool failWithSystemReason(int errorNumber);

    QString path;
    int descriptor = -1;
    qint64 size = 0;
    SafeWriter writer;
    FileIdentity fileIdentity;
    QString error;
};

#endif
