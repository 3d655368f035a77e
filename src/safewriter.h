#ifndef SAFEWRITER_H
#define SAFEWRITER_H

#include "fileidentity.h"

#include <QByteArray>
#include <QString>

// Writes a whole file so that a failure cannot cost the old content:
// - Normally the bytes go to a temporary file in the same folder, which gets
//   the old file's mode, group and extended attributes (ACLs among them), is
//   flushed to disk and only then renamed over the old one; the folder is
//   flushed after the rename.
// - Where a new file would change what the file is (a hard link, another
//   user's file, a group or attribute that cannot be given to a new file, a
//   folder that cannot be written), it is written in place, but only once
//   the space for the new content is reserved and the size limit allows it,
//   so a failure leaves the old bytes as they were.
// - Devices and FIFOs are written as a stream; a FIFO without a reader fails
//   at once instead of blocking.
// A symbolic link stays a link: its target is written.
//
// open() does everything that can be done before the first byte is
// written; each step returns false on failure with the system's reason in
// errorString().
class SafeWriter
{
public:
    explicit SafeWriter(const QString &path);
    ~SafeWriter();
    SafeWriter(const SafeWriter &) = delete;
    SafeWriter &operator=(const SafeWriter &) = delete;

    bool open();
    bool write(const QByteArray &bytes);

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
    bool openInPlace();
    int createTemporary();
    int copyMetadataTo(int descriptor) const;
    void discardTemporary();
    bool writeReplacement(const QByteArray &bytes);
    bool writeInPlace(const QByteArray &bytes);
    bool writeStream(const QByteArray &bytes);
    bool closeDescriptor();

    QString path;
    QByteArray target;
    QByteArray temporary;
    Method method = Method::Replace;
    int descriptor = -1;
    QString error;
    FileIdentity written;
};

#endif
