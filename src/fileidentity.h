#ifndef FILEIDENTITY_H
#define FILEIDENTITY_H

#include <QByteArray>
#include <QMetaType>
#include <QString>

class QTextDocument;
struct stat;

// What tells one state of a file on disk from another: the name that is
// read or written for a path once its links are followed, which file is
// there (device and inode) and what was last done to it (size, modification
// and change times to the nanosecond). Another program's write changes one
// of them; so does replacing the file with another one, putting a link in
// its place or pointing a link elsewhere, and a rewrite that puts the
// modification time back still changes the change time.
struct FileIdentity
{
    bool exists = false;
    // Where the path leads: the path itself when it is no link.
    QByteArray target;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;

    // What resolve() gives for a link that is not followed.
    static constexpr int foreignLink = -1;

    // Follows the links of a path's last name to the name that is read or
    // written, so that a link stays a link. Returns 0, an errno value (a
    // loop, an unreadable folder), or foreignLink: in a sticky folder that
    // everyone may write, a link is followed only when it belongs to the
    // user or to the folder's owner, as the kernel does for the links it
    // follows itself; *target then names that link. A missing last name is
    // no error: it is a new file.
    static int resolve(const QByteArray &path, QByteArray *target);
    // The folder that holds a file's name: "." for a bare name.
    static QByteArray folderOf(const QByteArray &file);
    // The reason to show for a result of resolve() other than 0.
    static QString reasonFor(int result, const QByteArray &target);

    // The file a path names now, links followed; a file that is not there
    // (or cannot be looked at) does not exist. `result`, when given, gets
    // what resolve() said.
    static FileIdentity of(const QString &path, int *result = nullptr);
    static FileIdentity ofDescriptor(int descriptor, const QByteArray &target);
    static FileIdentity ofStatus(const struct stat &status, const QByteArray &target);

    // Whether the path's last name leads through a link to `target`.
    bool isLinkFrom(const QString &path) const;

    bool operator==(const FileIdentity &other) const
    {
        return exists == other.exists && target == other.target && device == other.device &&
               inode == other.inode && size == other.size &&
               modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds &&
               changedSeconds == other.changedSeconds &&
               changedNanoseconds == other.changedNanoseconds;
    }
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }

    // The identity of the file a document was last read from or written to
    // goes with the document itself, so that it is forgotten with it.
    static void remember(QTextDocument *document, const FileIdentity &identity);
    static FileIdentity remembered(const QTextDocument *document);

    // The state of the file at `path` that the user agreed to overwrite,
    // from the question to the write: the save fails if the file is found
    // otherwise on the way. take() gives it once, for that path only; with
    // none given, the file as it is now.
    static void approve(QTextDocument *document, const QString &path, const FileIdentity &identity);
    static FileIdentity takeApproved(QTextDocument *document, const QString &path);
};

Q_DECLARE_METATYPE(FileIdentity)

#endif
