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
//   byte of it is overwritten, its old content is copied, flushed, to a
//   recovery file named after it, with its owner and group and mode 0600,
//   beside it (or in the user's data folder when its own folder cannot be
//   written); a failure after that puts the old bytes back from there, and
//   unless they are back the recovery file stays and the reason names it.
// - Devices and FIFOs are written as a stream; a FIFO without a reader fails
//   at once instead of blocking.
// A symbolic link stays a link: its target is written, except for a link of
// another user in a sticky folder that everyone may write. A file the user
// may not write is not replaced. From the start of the save to the moment
// the new content takes the old one's place, the file (and where its links
// lead) must be as the user agreed to overwrite it.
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

    // `approved` is the state of the file the user agreed to overwrite;
    // without one, the file as it is now.
    bool open();
    bool open(const FileIdentity &approved);
    bool write(const QByteArray &bytes);
    // Gives up the save: nothing of it stays but a recovery file whose old
    // content is not back in the file. errorString() then gives the reason
    // and names whatever stays.
    void abandon(const QString &reason = QString());

    QString errorString() const { return error; }
    // What the user should know of a save that succeeded, if anything.
    QString notice() const { return remark; }
    // The file as it is after a successful write.
    FileIdentity identity() const { return written; }

    // A write past the file-size limit (SIGXFSZ) or into a pipe whose
    // reader has gone (SIGPIPE) would otherwise kill the process instead of
    // failing with its reason. Called once at start-up, for the whole
    // program.
    static void ignoreWriteSignals();

private:
    enum class Method { Replace, InPlace, Stream };

    bool fail(int errorNumber);
    bool fail(const QString &reason);
    // Removes what the save made; returns the reason's addition for what
    // could not be removed.
    QString cleanUp(const QString &reason);
    bool openInPlace();
    bool openReplacement();
    int copyMetadataTo(int descriptor) const;
    int restoreSetIdBits() const;
    bool folderUnchanged();
    bool targetUnchanged(bool throughDescriptor);
    bool nameReplacement();
    bool writeReplacement(const QByteArray &bytes);
    bool keepOldContent();
    bool writeInPlace(const QByteArray &bytes);
    bool putBack(int reason);
    bool writeStream(const QByteArray &bytes);

    QString path;
    QByteArray target;
    Method method = Method::Replace;
    int descriptor = -1;
    // The replacement's name while it has one.
    QByteArray temporary;
    // The file that keeps the old content during a write in place, and which
    // file it is.
    QByteArray recovery;
    quint64 recoveryDevice = 0;
    quint64 recoveryInode = 0;
    // The old content's length.
    qint64 oldSize = 0;
    // Set from the first byte written over the old content until it is
    // back: the recovery file then stays whatever happens.
    bool overwriting = false;
    // The target when the save began; it does not exist for a new file.
    FileIdentity expected;
    // The folder the target's name is in, as the user agreed to write it;
    // 0 where it was not known.
    quint64 folderDevice = 0;
    quint64 folderInode = 0;
    QString error;
    QString remark;
    FileIdentity written;
};

#endif
