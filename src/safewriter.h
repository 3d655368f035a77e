#ifndef SAFEWRITER_H
#define SAFEWRITER_H

#include "fileidentity.h"

#include <QByteArray>
#include <QString>

// Writes a whole file so that a failure cannot cost the old content and
// nobody sees the new content before the file's own permissions apply:
// - Normally the bytes go to a new file in the same folder that has no name
//   (O_TMPFILE) or, where the filesystem cannot make one, a name only its
//   owner can open (mode 0600). It gets the old file's group, mode and
//   extended attributes (ACLs among them), is flushed to disk, given a name
//   and only then renamed over the old one; the folder is flushed after the
//   rename.
// - Where a new file would change what the file is (a hard link, another
//   user's file, a group or attribute that cannot be given to a new file, a
//   folder that cannot be written), it is written in place. Before the first
//   byte of it is overwritten, its old content is kept, flushed, in a
//   recovery file beside it (or in the user's data folder when its own
//   folder cannot be written); a failure after that puts the old bytes
//   back, and when even that fails the recovery file stays and the reason
//   names it.
// - Devices and FIFOs are written as a stream; a FIFO without a reader fails
//   at once instead of blocking.
// A symbolic link stays a link: its target is written. A file the user may
// not write is not replaced. Just before the new content takes the old one's
// place, the old file must still be as it was when the save began.
//
// open() does everything that can be done before the first byte is
// written; each step returns false on failure with the reason in
// errorString(), and nothing of a failed save is left on disk but a
// recovery file that the reason names.
class SafeWriter
{
public:
    explicit SafeWriter(const QString &path);
    ~SafeWriter();
    SafeWriter(const SafeWriter &) = delete;
    SafeWriter &operator=(const SafeWriter &) = delete;

    bool open();
    bool write(const QByteArray &bytes);
    // Gives up a save before its first byte is written: nothing of it stays.
    void abandon();

    QString errorString() const { return error; }
    // The file as it is after a successful write.
    FileIdentity identity() const { return written; }

    // A write past the file-size limit would otherwise kill the process
    // (SIGXFSZ) instead of failing with "File too large". Called once at
    // start-up, for the whole program.
    static void ignoreFileSizeSignal();

private:
    enum class Method { Replace, InPlace, Stream };

    bool fail(int errorNumber);
    bool fail(const QString &reason);
    bool openInPlace();
    bool openReplacement();
    int copyMetadataTo(int descriptor) const;
    bool targetUnchanged(bool throughDescriptor);
    bool nameReplacement();
    bool writeReplacement(const QByteArray &bytes);
    bool keepOldContent(const QByteArray &old);
    bool writeInPlace(const QByteArray &bytes);
    bool putBack(const QByteArray &old, int reason);
    bool writeStream(const QByteArray &bytes);

    QString path;
    QByteArray target;
    Method method = Method::Replace;
    int descriptor = -1;
    // The replacement's name while it has one.
    QByteArray temporary;
    // The file that keeps the old content during a write in place.
    QByteArray recovery;
    // The target when the save began; it does not exist for a new file.
    FileIdentity expected;
    QString error;
    FileIdentity written;
};

#endif
