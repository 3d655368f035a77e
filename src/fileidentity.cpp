/*
 * Finds out which file a path leads to and records its state, so that a later look can be compared
 * with an earlier one. A path is encoded, its links are followed by hand one step at a time, and
 * the name reached is looked at without following links again; an open descriptor skips those
 * steps. Both ways fill the same record, whose comparison trusts the times only when the earlier
 * record is not racy.
 */
#include "fileidentity.h"

#include "filemessages.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// With 40 links in a row, the look at depth 40 still finds the file; a 41st link ends the loop
// with ELOOP.
constexpr int maximumLinkDepth = 40;

// Whoever may write a sticky, world-writable folder can put a link there,
// but only its owner or the folder's may have it followed. Returns 0,
// FileIdentity::foreignLink or the reason why the folder cannot be looked at.
int followed(const struct stat &link, const QByteArray &folder)
{
    struct stat status;
    if (::stat(folder.constData(), &status) != 0)
        return errno;
    // Both bits are needed: mode 1777 is shared, while 0777 (not sticky) and 1755 (not writable by
    // everyone) are not.
    const bool shared = (status.st_mode & S_ISVTX) && (status.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == status.st_uid
               ? 0
               : FileIdentity::foreignLink;
}

} // namespace

QByteArray FileIdentity::folderOf(const QByteArray &file)
{
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    // For "/a" the slash is at 0, and left(0) would give an empty name instead of the root.
    return slash == 0 ? QByteArrayLiteral("/") : file.left(slash);
}

int FileIdentity::resolve(const QByteArray &start, QByteArray *target)
{
    QByteArray path = start;
    for (int depth = 0; depth <= maximumLinkDepth; ++depth) {
        struct stat status;
        if (::lstat(path.constData(), &status) != 0) {
            // ENOENT also comes from a missing folder on the way, so a result of 0 does not
            // promise that the file can be created.
            if (errno != ENOENT)
                return errno;
            *target = path;
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            *target = path;
            return 0;
        }
        // Asked again at each step, since every link of a chain may lie in another folder.
        if (const int refused = followed(status, FileIdentity::folderOf(path))) {
            *target = path;
            return refused;
        }
        // The size lstat gave may be 0 (some file systems) or stale: the
        // link may be pointed elsewhere since. Only a read that leaves room
        // to spare has the whole of it.
        QByteArray link;
        for (qsizetype room = qMax(qsizetype(status.st_size) + 1, qsizetype(256));; room *= 2) {
            link.resize(room);
            const ssize_t length = ::readlink(path.constData(), link.data(), size_t(room));
            if (length < 0)
                return errno;
            // readlink cuts a long text short without an error: 256 bytes read into a room of 256
            // may be only a part, so it is read again with 512.
            if (length < room) {
                link.truncate(length);
                break;
            }
            if (room > 1024 * 1024)
                return ENAMETOOLONG;
        }
        // A relative link counts from its own folder: "/a/b" pointing to "../c" gives "/a/../c".
        // The dots stay, so targets are compared as spelled.
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    return ELOOP;
}

QString FileIdentity::reasonFor(int result, const QByteArray &target)
{
    // Caught first because foreignLink is no errno value and has no system text.
    if (result == foreignLink) {
        return FileMessages::foreignLink(target);
    }
    return qt_error_string(result);
}

// Leaves digestKnown false: until a digest is filled in, samenessTo() cannot answer ByContent.
FileIdentity FileIdentity::ofStatus(const struct stat &status, const QByteArray &target)
{
    FileIdentity identity;
    identity.exists = true;
    identity.target = target;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = status.st_size;
    identity.modifiedSeconds = status.st_mtim.tv_sec;
    identity.modifiedNanoseconds = status.st_mtim.tv_nsec;
    identity.changedSeconds = status.st_ctim.tv_sec;
    identity.changedNanoseconds = status.st_ctim.tv_nsec;
    identity.mode = status.st_mode;
    identity.owner = status.st_uid;
    struct stat folder;
    if (::stat(folderOf(target).constData(), &folder) == 0) {
        identity.folderDevice = folder.st_dev;
        identity.folderInode = folder.st_ino;
    }
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    identity.seenAtNanoseconds = qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    return identity;
}

FileIdentity FileIdentity::of(const QString &path, int *result)
{
    QByteArray target;
    int resolved = resolve(QFile::encodeName(path), &target);
    FileIdentity identity;
    // resolve() leaves the target empty on errors such as ELOOP; the record then names the path
    // itself.
    identity.target = target.isEmpty() ? QFile::encodeName(path) : target;
    struct stat status;
    // Not followed: a link put at the target since it was resolved is not
    // the file that was there.
    if (resolved == 0 && ::lstat(target.constData(), &status) == 0) {
        identity = ofStatus(status, target);
    } else if (resolved == 0 && errno != ENOENT) {
        // errno is still that of the lstat above, which ran only because resolved was 0.
        resolved = errno;
    } else if (resolved == 0) {
        // A name that is free still lies in a folder, which may have been
        // replaced since the file was there.
        struct stat folder;
        if (::stat(folderOf(target).constData(), &folder) == 0) {
            identity.folderDevice = folder.st_dev;
            identity.folderInode = folder.st_ino;
        }
    }
    if (result)
        *result = resolved;
    return identity;
}

FileIdentity FileIdentity::ofDescriptor(int descriptor, const QByteArray &target)
{
    struct stat status;
    // A failed fstat shows only as exists being false.
    if (::fstat(descriptor, &status) != 0) {
        FileIdentity identity;
        identity.target = target;
        return identity;
    }
    return ofStatus(status, target);
}

bool FileIdentity::isLinkFrom(const QString &path) const
{
    // False also for a link refused at the first step, since the target is then the path itself.
    return target != QFile::encodeName(path);
}

bool FileIdentity::isRegularFile() const
{
    return exists && S_ISREG(mode);
}

bool FileIdentity::isOthersInSharedFolder(const FileIdentity &file)
{
    struct stat status;
    if (!file.exists || ::stat(folderOf(file.target).constData(), &status) != 0)
        return false;
    const bool shared = (status.st_mode & S_ISVTX) && (status.st_mode & S_IWOTH);
    return shared && file.owner != ::geteuid() && file.owner != status.st_uid;
}

bool FileIdentity::isRacy() const
{
    // Modified at 10 s and seen at 11.5 s is racy; seen at 12 s it is not. A modification time in
    // the future gives a negative difference and is racy too.
    const qint64 modified = modifiedSeconds * 1'000'000'000 + modifiedNanoseconds;
    return seenAtNanoseconds - modified < granularityNanoseconds;
}

FileIdentity::Sameness FileIdentity::samenessTo(const FileIdentity &now) const
{
    if (exists != now.exists || target != now.target)
        return Sameness::Different;
    // Two missing files with one target are the same, even if their folders differ: the folder
    // fields are not compared here.
    if (!exists)
        return Sameness::Same;
    if (device != now.device || inode != now.inode || size != now.size ||
        modifiedSeconds != now.modifiedSeconds || modifiedNanoseconds != now.modifiedNanoseconds)
        return Sameness::Different;
    if (changedSeconds == now.changedSeconds && changedNanoseconds == now.changedNanoseconds &&
        !isRacy())
        return Sameness::Same;
    // Without a digest there is nothing to hold the content against, so doubt counts as a change.
    return digestKnown ? Sameness::ByContent : Sameness::Different;
}
