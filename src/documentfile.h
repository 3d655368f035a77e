#ifndef DOCUMENTFILE_H
#define DOCUMENTFILE_H

#include "fileidentity.h"
#include "safewriter.h"
#include "textreader.h"

#include <QList>
#include <QString>

#include <atomic>

class QTextDocument;

// Moves a whole text between a file and the program, so that nothing of the
// user's is lost on the way:
// - reading takes regular files only, without waiting on FIFOs or devices,
//   refuses what the editor could not hold and text that does not decode
//   exactly, turns CRLF and lone CR line ends into LF, and gives the text of
//   one state of the file: one that changes while it is read is read again,
//   and refused if it keeps changing;
// - writing goes through SafeWriter, which never leaves a damaged old file.
// Running out of memory in its own buffers is a failure like any other.
//
// Each step returns false on failure, and errorString() then gives the
// reason; a read that was stopped fails with an empty reason.
class DocumentFile
{
public:
    // A file's text as it was read: in pieces of about `pieceBytes` of the
    // file each, so that each can be let go once the document holds it.
    using Text = TextReader::Text;

    explicit DocumentFile(const QString &path);
    ~DocumentFile();
    DocumentFile(const DocumentFile &) = delete;
    DocumentFile &operator=(const DocumentFile &) = delete;

    bool openForReading();
    // Safe to run on a thread of its own; when *stop turns true the read
    // ends soon after. `threads` as for TextReader::read().
    bool read(qsizetype pieceBytes, Text *text, const std::atomic_bool *stop = nullptr,
              int threads = 0);
    // The same in one string.
    bool read(QString *text);

    // `approved` is the state of the file the user agreed to overwrite;
    // without one, the file as it is now.
    bool openForWriting();
    bool openForWriting(const FileIdentity &approved);
    bool write(const QString &text);
    // Gives up a save that was opened, for `reason`.
    void abandon(const QString &reason);

    QString errorString() const { return error; }
    // What the user should know of a save that succeeded, if anything.
    QString notice() const { return writer.notice(); }
    // The state of the file that was read or has been written.
    FileIdentity identity() const { return fileIdentity; }

    // The largest file that is read. A text document addresses its positions
    // with an int, and has one more position than its text has characters
    // (the end of its last block); no file decodes to more characters than
    // it has bytes, so a file of this size still fits.
    static constexpr qint64 maximumSize = 0x7ffffffe;
    // How often a file that changes while it is read is read in all.
    static constexpr int readAttempts = 3;

private:
    bool readOnce(qsizetype pieceBytes, Text *text, const std::atomic_bool *stop, int threads);
    bool fail(const QString &reason);
    bool failWithSystemReason(int errorNumber);

    QString path;
    QByteArray target;
    int descriptor = -1;
    SafeWriter writer;
    FileIdentity fileIdentity;
    QString error;
};

#endif
