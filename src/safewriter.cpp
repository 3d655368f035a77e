#include "safewriter.h"

#include "filemessages.h"
#include "recoveryfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using RecoveryFile::Kind;

// The process's umask, read without changing it: umask() can only be read
// by setting it, which another thread could see.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

bool sizeLimitAllows(qint64 size)
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    return quint64(size) <= quint64(limit.rlim_cur);
}

// Writes all of it at `offset`, or at the current position when that is
// negative; returns 0 or the reason.
int writeAll(int descriptor, const QByteArray &bytes, qint64 offset)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const char *from = bytes.constData() + done;
        const size_t count = size_t(bytes.size() - done);
        const ssize_t n = offset < 0 ? ::write(descriptor, from, count)
                                     : ::pwrite(descriptor, from, count, offset + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += n;
    }
    return 0;
}

// Copies the whole content of `from` to the start of `to`, within the
// filesystem where it can (no copy in memory at all), otherwise through a
// small buffer: a file of any size costs no memory of its size. Returns 0
// or the reason.
int copyContent(int from, int to)
{
    loff_t in = 0;
    loff_t out = 0;
    for (;;) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, size_t(1) << 30, 0);
        if (n == 0)
            return 0;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        // Files on different filesystems, or a filesystem or kernel that
        // cannot copy by itself.
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
            break;
        return errno;
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, in);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        if (const int reason = writeAll(to, QByteArray::fromRawData(buffer, n), out))
            return reason;
        in += n;
        out += n;
    }
}

// Returns 0 or the reason.
int flushFolder(const QByteArray &folder)
{
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    const int reason = ::fsync(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    return reason;
}

// Makes the folder and whatever it is in, private; each level made is
// flushed into its parent, so that a power cut cannot take it and what it
// will hold away. Returns 0 or the reason.
int makeFolders(const QByteArray &folder)
{
    struct stat status;
    if (::stat(folder.constData(), &status) == 0)
        return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const QByteArray parent = FileIdentity::folderOf(folder);
    if (parent != folder) {
        if (const int reason = makeFolders(parent))
            return reason;
    }
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    return flushFolder(parent);
}

// Tries fresh names that start with `prefix` (a path of the form
// RecoveryFile gives) until `attempt` takes one: it returns 0, or EEXIST for
// a name that is taken, or another reason to give up. Returns that result,
// with the name taken in *name.
template <typename Attempt>
int withFreshName(const QByteArray &prefix, QByteArray *name, Attempt attempt)
{
    for (int tries = 0; tries < 100; ++tries) {
        const QByteArray candidate = RecoveryFile::randomName(prefix);
        const int reason = attempt(candidate);
        if (reason == 0)
            *name = candidate;
        if (reason != EEXIST)
            return reason;
    }
    return EEXIST;
}

// A file nobody else can open: without a name where the filesystem allows
// it (it then vanishes with the process if it never gets one), otherwise
// with a fresh name in *name that starts with `prefix` and mode 0600.
// Returns the descriptor, or -1 with errno set.
int createPrivateFile(const QByteArray &prefix, QByteArray *name)
{
    const QByteArray folder = FileIdentity::folderOf(prefix);
    name->clear();
    // A file without a name can only be given one through /proc.
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int unnamed =
            ::open(folder.constData(), O_RDWR | O_TMPFILE | O_NOCTTY | O_CLOEXEC, 0600);
        if (unnamed >= 0)
            return unnamed;
        // Filesystems and kernels without unnamed files say so in one of
        // these ways; anything else is a real refusal.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return -1;
    }
    int created = -1;
    const int reason = withFreshName(prefix, name, [&created](const QByteArray &candidate) {
        created =
            ::open(candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
        return created >= 0 ? 0 : errno;
    });
    errno = reason;
    return reason == 0 ? created : -1;
}

// Gives an unnamed file the name `as`; returns 0 or the reason.
int linkUnnamed(int descriptor, const QByteArray &as)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(descriptor);
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, as.constData(), AT_SYMLINK_FOLLOW) == 0
               ? 0
               : errno;
}

// Gives an unnamed file a fresh name; returns 0 or the reason.
int nameUnnamed(int descriptor, const QByteArray &prefix, QByteArray *name)
{
    return withFreshName(prefix, name, [descriptor](const QByteArray &candidate) {
        return linkUnnamed(descriptor, candidate);
    });
}

// Gives a named file a fresh name instead, never over another file where
// the filesystem can promise that; returns 0 or the reason.
int moveToFreshName(const QByteArray &from, const QByteArray &prefix, QByteArray *name)
{
    return withFreshName(prefix, name, [&from](const QByteArray &candidate) {
        const int reason = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, candidate.constData(),
                                       RENAME_NOREPLACE) == 0
                               ? 0
                               : errno;
        if (reason != EINVAL && reason != ENOSYS)
            return reason;
        // A name that is free a moment before is what can be had.
        struct stat status;
        if (::lstat(candidate.constData(), &status) == 0)
            return EEXIST;
        return ::rename(from.constData(), candidate.constData()) == 0 ? 0 : errno;
    });
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString changedReason()
{
    return FileMessages::changedDuringSave();
}

} // namespace

SafeWriter::SafeWriter(const QString &filePath) : path(filePath) {}

SafeWriter::~SafeWriter()
{
    abandon();
}

void SafeWriter::ignoreWriteSignals()
{
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

bool SafeWriter::fail(int errorNumber)
{
    return fail(qt_error_string(errorNumber));
}

bool SafeWriter::fail(const QString &reason)
{
    abandon(reason);
    return false;
}

void SafeWriter::abandon(const QString &reason)
{
    error = cleanUp(reason);
}

QString SafeWriter::cleanUp(const QString &reason)
{
    QString result = reason;
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
    if (!temporary.isEmpty() && ::unlink(temporary.constData()) != 0 && errno != ENOENT) {
        result = FileMessages::temporaryNotRemoved(result, temporary);
    }
    temporary.clear();
    // The recovery file goes only while the old content is still whole in
    // the file: before its first byte is overwritten, or once it is back.
    // Any other way out (a failure, running out of memory) leaves it.
    if (!recovery.isEmpty()) {
        if (overwriting) {
            // All that holds the old content now.
            result = FileMessages::oldContentKept(result, recovery);
        } else if (::unlink(recovery.constData()) != 0 && errno != ENOENT) {
            result = FileMessages::oldContentLeft(result, recovery);
        }
    }
    recovery.clear();
    overwriting = false;
    return result;
}

bool SafeWriter::open()
{
    return open(FileIdentity::of(path));
}

bool SafeWriter::open(const FileIdentity &approved)
{
    if (const int resolved = FileIdentity::resolve(QFile::encodeName(path), &target))
        return fail(FileIdentity::reasonFor(resolved, target));
    // A link that leads elsewhere now, or one put where the file was, is not
    // what the user agreed to write through.
    if (target != approved.target)
        return fail(changedReason());
    // Nor is another folder put in the place of the one it was in.
    folderDevice = approved.folderDevice;
    folderInode = approved.folderInode;
    if (!folderUnchanged())
        return false;

    struct stat status;
    if (::lstat(target.constData(), &status) != 0) {
        if (errno != ENOENT)
            return fail(errno);
        // A new file appears complete or not at all; one that is gone since
        // it was approved is simply written anew.
        expected = FileIdentity();
        expected.target = target;
        method = Method::Replace;
        descriptor =
            createPrivateFile(RecoveryFile::prefixBeside(target, Kind::Temporary), &temporary);
        if (descriptor < 0)
            return fail(errno);
        // Made private so that nobody sees it half written; once named it
        // gets the mode every program gives a new file.
        return ::fchmod(descriptor, 0666 & ~currentUmask()) == 0 || fail(errno);
    }
    expected = FileIdentity::ofStatus(status, target);
    if (expected != approved || S_ISLNK(status.st_mode))
        return fail(changedReason());
    if (S_ISDIR(status.st_mode))
        return fail(EISDIR);
    if (!S_ISREG(status.st_mode)) {
        // Without O_NONBLOCK a FIFO nobody reads would block here for good.
        method = Method::Stream;
        descriptor =
            ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0)
            return fail(errno);
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        return targetUnchanged(true);
    }
    // A read-only file is not the user's to change, even where its folder
    // would let a new file take its place.
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return fail(errno);
    if (status.st_nlink > 1 || status.st_uid != ::geteuid())
        return openInPlace();
    return openReplacement();
}

bool SafeWriter::openReplacement()
{
    method = Method::Replace;
    descriptor = createPrivateFile(RecoveryFile::prefixBeside(target, Kind::Temporary), &temporary);
    if (descriptor < 0) {
        // A folder that cannot be written, with a file that can.
        if (errno == EACCES || errno == EPERM)
            return openInPlace();
        return fail(errno);
    }
    if (copyMetadataTo(descriptor) != 0) {
        // What a new file cannot be given, the old one keeps.
        abandon();
        return openInPlace();
    }
    return true;
}

bool SafeWriter::openInPlace()
{
    method = Method::InPlace;
    // Not truncated: the old bytes stay until they are kept elsewhere. Read
    // too, to keep them. Not through a link put in the file's place.
    descriptor = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return fail(errno);
    return targetUnchanged(true);
}

// Gives the new file the old one's group, mode and extended attributes.
// Returns 0, or the reason why one of them cannot be kept.
int SafeWriter::copyMetadataTo(int to) const
{
    struct stat status;
    if (::stat(target.constData(), &status) != 0)
        return errno;
    // The group first: changing it clears set-id bits that the mode restores.
    struct stat created;
    if (::fstat(to, &created) != 0)
        return errno;
    if (created.st_gid != status.st_gid && ::fchown(to, uid_t(-1), status.st_gid) != 0)
        return errno;
    if (::fchmod(to, status.st_mode & 07777) != 0)
        return errno;

    ssize_t length = ::listxattr(target.constData(), nullptr, 0);
    if (length < 0)
        return errno == ENOTSUP ? 0 : errno;
    QByteArray names(length, '\0');
    length = ::listxattr(target.constData(), names.data(), names.size());
    if (length < 0)
        return errno;
    for (qsizetype at = 0; at < length;) {
        const char *name = names.constData() + at;
        at += qsizetype(qstrlen(name)) + 1;
        const ssize_t size = ::getxattr(target.constData(), name, nullptr, 0);
        if (size < 0)
            return errno;
        QByteArray value(size, '\0');
        const ssize_t got = ::getxattr(target.constData(), name, value.data(), value.size());
        if (got < 0)
            return errno;
        if (::fsetxattr(to, name, value.constData(), size_t(got), 0) != 0)
            return errno;
    }
    return 0;
}

// The kernel clears the set-user-id and set-group-id bits of a file that
// anyone but root writes to, so the replacement, given the old file's whole
// mode before its content, would lose them for every ordinary user. The
// content is in now; they go back. Returns 0 or the reason they cannot.
int SafeWriter::restoreSetIdBits() const
{
    struct stat old;
    if (!expected.exists || ::stat(target.constData(), &old) != 0 ||
        (old.st_mode & (S_ISUID | S_ISGID)) == 0)
        return 0;
    struct stat now;
    if (::fstat(descriptor, &now) != 0)
        return errno;
    if ((now.st_mode & 07777) == (old.st_mode & 07777))
        return 0;
    return ::fchmod(descriptor, old.st_mode & 07777) == 0 ? 0 : errno;
}

// Another program's write between the start of the save and the moment the
// new content takes the old one's place would be lost without a word. A
// file that is gone meanwhile is simply written anew; a link in its place
// is a change.
bool SafeWriter::folderUnchanged()
{
    if (folderInode == 0)
        return true;
    struct stat status;
    if (::stat(FileIdentity::folderOf(target).constData(), &status) != 0)
        return fail(errno);
    return (quint64(status.st_dev) == folderDevice && quint64(status.st_ino) == folderInode) ||
           fail(FileMessages::folderReplaced());
}

bool SafeWriter::targetUnchanged(bool throughDescriptor)
{
    // By name, the file is found through its folder, which must still be
    // the one it was in.
    if (!throughDescriptor && !folderUnchanged())
        return false;
    struct stat status;
    if (throughDescriptor ? ::fstat(descriptor, &status) != 0
                          : ::lstat(target.constData(), &status) != 0)
        return (!throughDescriptor && errno == ENOENT) || fail(errno);
    return FileIdentity::ofStatus(status, target) == expected || fail(changedReason());
}

bool SafeWriter::write(const QByteArray &bytes)
{
    if (descriptor < 0)
        return fail(EBADF);
    switch (method) {
    case Method::Replace:
        return writeReplacement(bytes);
    case Method::InPlace:
        return writeInPlace(bytes);
    case Method::Stream:
        return writeStream(bytes);
    }
    return false;
}

bool SafeWriter::writeReplacement(const QByteArray &bytes)
{
    if (!sizeLimitAllows(bytes.size()))
        return fail(EFBIG);
    if (const int reason = writeAll(descriptor, bytes, 0))
        return fail(reason);
    if (const int reason = restoreSetIdBits())
        return fail(reason);
    if (::fsync(descriptor) != 0)
        return fail(errno);
    // What the file is once it has its name; a later look by name could
    // fail or see another file.
    written = FileIdentity::ofDescriptor(descriptor, target);
    if (!written.exists)
        return fail(errno);
    if (!nameReplacement())
        return false;
    // Giving it its name changed its change time.
    const FileIdentity named = FileIdentity::ofDescriptor(descriptor, target);
    if (named.exists)
        written = named;

    ::close(descriptor);
    descriptor = -1;
    // The rename is only durable once the folder is on disk too. It has
    // happened already, so a folder that cannot be flushed is no failure.
    flushFolder(FileIdentity::folderOf(target));
    return true;
}

// Puts the flushed replacement in the target's place.
bool SafeWriter::nameReplacement()
{
    if (!expected.exists && temporary.isEmpty()) {
        // A new file: the link fails if another program made one meanwhile.
        if (const int reason = linkUnnamed(descriptor, target))
            return fail(reason == EEXIST ? changedReason() : qt_error_string(reason));
        return true;
    }
    if (temporary.isEmpty()) {
        const QByteArray prefix = RecoveryFile::prefixBeside(target, Kind::Temporary);
        if (const int reason = nameUnnamed(descriptor, prefix, &temporary))
            return fail(reason);
    }
    // Whoever may write the folder could have put something else, a link
    // say, at the temporary's name.
    struct stat mine;
    struct stat named;
    if (::fstat(descriptor, &mine) != 0 || ::lstat(temporary.constData(), &named) != 0)
        return fail(errno);
    if (!sameFile(mine, named)) {
        // Not ours to remove.
        temporary.clear();
        return fail(FileMessages::temporaryReplaced());
    }
    if (!targetUnchanged(false))
        return false;
    if (::rename(temporary.constData(), target.constData()) != 0)
        return fail(errno);
    temporary.clear();
    return true;
}

bool SafeWriter::writeInPlace(const QByteArray &bytes)
{
    const qint64 size = bytes.size();
    // Nothing of the old content is touched until the new content should
    // fit (within the size limit and in space reserved for it, which keeps
    // the file's size) and the old content is kept elsewhere.
    if (!sizeLimitAllows(size))
        return fail(EFBIG);
    // Checked before the reservation, which is a change of its own.
    if (!targetUnchanged(true))
        return false;
    if (size > 0 && ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
        // A filesystem that cannot reserve space is still written; a full
        // one or a refusal of the size is not.
        if (errno != EOPNOTSUPP && errno != ENOSYS)
            return fail(errno);
    }
    // The reservation is a change of its own; nobody else's may come after
    // it while the old content is kept.
    struct stat reserved;
    if (::fstat(descriptor, &reserved) != 0)
        return fail(errno);
    expected = FileIdentity::ofStatus(reserved, target);
    oldSize = reserved.st_size;
    if (!keepOldContent() || !targetUnchanged(true))
        return false;

    overwriting = true;
    int reason = writeAll(descriptor, bytes, 0);
    // Written over from its start, the file is only longer than the new
    // content when the old one was.
    if (reason == 0 && oldSize > size && ::ftruncate(descriptor, size) != 0)
        reason = errno;
    if (reason == 0 && ::fsync(descriptor) != 0)
        reason = errno;
    if (reason == 0) {
        written = FileIdentity::ofDescriptor(descriptor, target);
        if (!written.exists)
            reason = errno;
    }
    if (reason != 0)
        return putBack(reason);
    overwriting = false;
    ::close(descriptor);
    descriptor = -1;
    if (::unlink(recovery.constData()) != 0 && errno != ENOENT) {
        remark = FileMessages::savedButOldContentLeft(path, recovery, qt_error_string(errno));
    }
    recovery.clear();
    return true;
}

// Keeps the old content, flushed, in a recovery file that has its name only
// once it is complete: beside the file, or in the user's data folder when
// the file's own folder cannot take it. The recovery file is the file's
// owner's, so that they can read their own old text, and nobody else's.
bool SafeWriter::keepOldContent()
{
    QByteArray prefix = RecoveryFile::prefixBeside(target, Kind::Recovery);
    QByteArray unfinished = RecoveryFile::prefixBeside(target, Kind::Temporary);
    QByteArray name;
    int kept = createPrivateFile(unfinished, &name);
    if (kept < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        const QByteArray own = QFile::encodeName(RecoveryFile::dataFolder());
        if (const int reason = makeFolders(own))
            return fail(reason);
        prefix = RecoveryFile::prefixInDataFolder(target, Kind::Recovery);
        unfinished = RecoveryFile::prefixInDataFolder(target, Kind::Temporary);
        kept = createPrivateFile(unfinished, &name);
    }
    if (kept < 0)
        return fail(errno);
    // Named at once where the filesystem cannot make unnamed files; then
    // under a name that does not claim to hold the old content yet.
    recovery = name;
    const QByteArray folder = FileIdentity::folderOf(prefix);

    int reason = 0;
    struct stat file;
    struct stat created;
    if (::fstat(descriptor, &file) != 0 || ::fstat(kept, &created) != 0)
        reason = errno;
    if (reason == 0 && (created.st_uid != file.st_uid || created.st_gid != file.st_gid) &&
        ::fchown(kept, file.st_uid, file.st_gid) != 0) {
        reason = errno;
        // Only root gives files away; a file of the user's own, in the
        // file's group where the user is in it, is what the others get.
        if (reason == EPERM) {
            reason = 0;
            if (::fchown(kept, uid_t(-1), file.st_gid) != 0) {
                // Not in the file's group either: the copy stays in the
                // user's own group, readable by nobody else at mode 0600.
            }
        }
    }
    // Whoever could read the file can read its old text, and nobody else:
    // its group gets the file's group read permission only where the copy
    // is in the file's group.
    if (reason == 0 && ::fstat(kept, &created) != 0)
        reason = errno;
    if (reason == 0) {
        const mode_t readers =
            (file.st_mode & S_IROTH) | (created.st_gid == file.st_gid ? file.st_mode & S_IRGRP : 0);
        if (::fchmod(kept, S_IRUSR | S_IWUSR | readers) != 0)
            reason = errno;
    }
    if (reason == 0)
        reason = copyContent(descriptor, kept);
    if (reason == 0 && ::fsync(kept) != 0)
        reason = errno;
    if (reason == 0) {
        QByteArray complete;
        reason = name.isEmpty() ? nameUnnamed(kept, prefix, &complete)
                                : moveToFreshName(name, prefix, &complete);
        if (reason == 0)
            recovery = complete;
    }
    struct stat status;
    if (reason == 0 && ::fstat(kept, &status) != 0)
        reason = errno;
    if (::close(kept) != 0 && reason == 0)
        reason = errno;
    if (reason != 0)
        return fail(reason);
    recoveryDevice = status.st_dev;
    recoveryInode = status.st_ino;
    // Its name must be on disk before anything relies on it.
    if (const int unflushed = flushFolder(folder))
        return fail(unflushed);
    return true;
}

// After a failed write in place: the old bytes go back where they were,
// from the recovery file, which stays unless they are back.
bool SafeWriter::putBack(int reason)
{
    const QString why = qt_error_string(reason);
    // By its name, which whoever may write the folder could have given to
    // another file: only the one that was written counts.
    const int from = ::open(recovery.constData(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    struct stat status;
    bool back = from >= 0 && ::fstat(from, &status) == 0 && status.st_dev == recoveryDevice &&
                status.st_ino == recoveryInode && copyContent(from, descriptor) == 0;
    if (from >= 0)
        ::close(from);
    // Some filesystems refuse a cut to the size a file has already.
    back = back && ::fstat(descriptor, &status) == 0 &&
           (status.st_size == oldSize || ::ftruncate(descriptor, oldSize) == 0);
    back = back && ::fsync(descriptor) == 0;
    if (!back)
        return fail(why);
    overwriting = false;
    return fail(FileMessages::oldContentPutBack(why));
}

bool SafeWriter::writeStream(const QByteArray &bytes)
{
    if (const int reason = writeAll(descriptor, bytes, -1))
        return fail(reason);
    written = FileIdentity::ofDescriptor(descriptor, target);
    const int closing = descriptor;
    descriptor = -1;
    return ::close(closing) == 0 || fail(errno);
}
