#ifndef FILEIDENTITY_H
#define FILEIDENTITY_H

#include <QByteArray>
#include <QString>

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
    // The file's type and permissions (st_mode) and its owner.
    quint32 mode = 0;
    quint32 owner = 0;
    // The folder that holds the name, as a file: a folder put in its place
    // is another folder.
    quint64 folderDevice = 0;
    quint64 folderInode = 0;
    // The digest of the content (ContentDigest), where it is known, and when
    // this state was seen, in nanoseconds of the real-time clock.
    bool digestKnown = false;
    quint64 digest = 0;
    qint64 seenAtNanoseconds = 0;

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
    bool isRegularFile() const;
    // Whether the file belongs to another user, neither the user nor the
    // folder's owner, in a sticky folder that everyone may write.
    static bool isOthersInSharedFolder(const FileIdentity &file);

    // Whether the file's own times can still miss a change: another write
    // within the file system's timestamp granularity of the moment this
    // state was seen may leave size and times as they were. Two seconds is
    // the coarsest granularity in use (FAT); ext4 with small inodes keeps
    // whole seconds.
    static constexpr qint64 granularityNanoseconds = 2'000'000'000;
    bool isRacy() const;

    // Whether `now`, a later look at the same path, is certainly the same
    // file with the same text (true), certainly not (false), or can only be
    // told by its content (unknown): the same file, size and modification
    // time, but a changed change time (a chmod, a chown, a new hard link, an
    // attribute) or a state too close to its modification to trust its times.
    enum class Sameness { Same, Different, ByContent };
    Sameness samenessTo(const FileIdentity &now) const;

    // The same file at the same path with the same size and times.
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
};

#endif
