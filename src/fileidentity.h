#ifndef FILEIDENTITY_H
#define FILEIDENTITY_H

#include <QMetaType>
#include <QString>

class QTextDocument;
struct stat;

// What tells one state of a file on disk from another: which file it is
// (device and inode) and what was last done to it (size, modification time
// to the nanosecond). Another program's write changes one of them, and so
// does replacing the file with another one.
struct FileIdentity
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    // The file a path names now, links followed; a file that is not there
    // (or cannot be looked at) does not exist.
    static FileIdentity of(const QString &path);
    static FileIdentity ofDescriptor(int descriptor);
    static FileIdentity ofStatus(const struct stat &status);

    bool operator==(const FileIdentity &other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode &&
               size == other.size && modifiedNs == other.modifiedNs;
    }
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }

    // The identity of the file a document was last read from or written to
    // goes with the document itself, so that it is forgotten with it.
    static void remember(QTextDocument *document, const FileIdentity &identity);
    static FileIdentity remembered(const QTextDocument *document);
};

Q_DECLARE_METATYPE(FileIdentity)

#endif
