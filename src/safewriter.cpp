#include "safewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr int maximumLinkDepth = 40;
const char temporaryPrefix[] = ".quillmere-";
const char recoveryPrefix[] = ".quillmere-recovery-";

QByteArray folderOf(const QByteArray &file)
{
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : file.left(slash);
}

// Follows a chain of symbolic links to the name that is written, so that the
// link itself stays. Returns 0 or the reason: only a missing last name means
// a new file, a loop or an unreadable folder is an error.
int resolveLinks(QByteArray path, QByteArray *target)
{
    for (int depth = 0; depth <= maximumLinkDepth; ++depth) {
        struct stat status;
        if (::lstat(path.constData(), &status) != 0) {
            if (errno != ENOENT)
                return errno;
            *target = path;
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            *target = path;
            return 0;
        }
        QByteArray link(status.st_size > 0 ? status.st_size + 1 : 4096, '\0');
        const ssize_t length = ::readlink(path.constData(), link.data(), link.size());
        if (length < 0)
            return errno;
        link.truncate(length);
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    return ELOOP;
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

// Reads the whole file from its start, however large it says it is.
int readAll(int descriptor, QByteArray *bytes)
{
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
        return errno;
    bytes->resize(qsizetype(status.st_size) + 4096);
    qint64 done = 0;
    for (;;) {
        if (done == bytes->size())
            bytes->resize(bytes->size() * 2);
        const ssize_t n =
            ::pread(descriptor, bytes->data() + done, size_t(bytes->size() - done), done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes->truncate(done);
    return 0;
}

void flushFolder(const QByteArray &folder)
{
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// A short name of its own in `folder`, whatever the length of the target's
// name.
QByteArray randomName(const QByteArray &folder, const char *prefix)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = folder + '/' + prefix;
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

// A file nobody else can open: without a name where the filesystem allows
// it (it then vanishes with the process if it never gets one), otherwise
// with a fresh name in *name and mode 0600. Returns the descriptor, or -1
// with errno set.
int createPrivateFile(const QByteArray &folder, const char *prefix, QByteArray *name)
{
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
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = randomName(folder, prefix);
        const int created =
            ::open(candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
        if (created >= 0) {
            *name = candidate;
            return created;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// Gives an unnamed file the name `as`; returns 0 or the reason.
int linkUnnamed(int descriptor, const QByteArray &as)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(descriptor);
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, as.constData(), AT_SYMLINK_FOLLOW) == 0
               ? 0
               : errno;
}

// Gives an unnamed file a fresh name in `folder`; returns 0 or the reason.
int nameUnnamed(int descriptor, const QByteArray &folder, const char *prefix, QByteArray *name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = randomName(folder, prefix);
        const int reason = linkUnnamed(descriptor, candidate);
        if (reason == 0) {
            *name = candidate;
            return 0;
        }
        if (reason != EEXIST)
            return reason;
    }
    return EEXIST;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where the old content of a file written in place is kept when the file's
// own folder cannot take it.
QString recoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/recovery");
}

QString changedReason()
{
    return QCoreApplication::translate("MainWindow",
                                       "The file was changed on disk during the save");
}

} // namespace

SafeWriter::SafeWriter(const QString &filePath) : path(filePath) {}

SafeWriter::~SafeWriter()
{
    abandon();
}

void SafeWriter::ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

bool SafeWriter::fail(int errorNumber)
{
    return fail(qt_error_string(errorNumber));
}

bool SafeWriter::fail(const QString &reason)
{
    error = reason;
    abandon();
    return false;
}

void SafeWriter::abandon()
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
    if (!temporary.isEmpty())
        ::unlink(temporary.constData());
    temporary.clear();
    // Only reached before the old content is overwritten, or once it is
    // back: a recovery file that must stay has been forgotten already.
    if (!recovery.isEmpty())
        ::unlink(recovery.constData());
    recovery.clear();
}

bool SafeWriter::open()
{
    if (const int reason = resolveLinks(QFile::encodeName(path), &target))
        return fail(reason);

    struct stat status;
    if (::stat(target.constData(), &status) != 0) {
        if (errno != ENOENT)
            return fail(errno);
        // A new file appears complete or not at all.
        expected = FileIdentity();
        method = Method::Replace;
        descriptor = createPrivateFile(folderOf(target), temporaryPrefix, &temporary);
        return descriptor >= 0 || fail(errno);
    }
    if (S_ISDIR(status.st_mode))
        return fail(EISDIR);
    if (!S_ISREG(status.st_mode)) {
        // Without O_NONBLOCK a FIFO nobody reads would block here for good.
        method = Method::Stream;
        descriptor = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0)
            return fail(errno);
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        return true;
    }
    // A read-only file is not the user's to change, even where its folder
    // would let a new file take its place.
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return fail(errno);
    expected = FileIdentity::ofStatus(status);
    if (status.st_nlink > 1 || status.st_uid != ::geteuid())
        return openInPlace();
    return openReplacement();
}

bool SafeWriter::openReplacement()
{
    method = Method::Replace;
    descriptor = createPrivateFile(folderOf(target), temporaryPrefix, &temporary);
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
    // too, to keep them.
    descriptor = ::open(target.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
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

// Another program's write between the start of the save and the moment the
// new content takes the old one's place would be lost without a word. A
// file that is gone meanwhile is simply written anew.
bool SafeWriter::targetUnchanged(bool throughDescriptor)
{
    struct stat status;
    if (throughDescriptor ? ::fstat(descriptor, &status) != 0
                          : ::stat(target.constData(), &status) != 0)
        return (!throughDescriptor && errno == ENOENT) || fail(errno);
    return FileIdentity::ofStatus(status) == expected || fail(changedReason());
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
    if (::fsync(descriptor) != 0)
        return fail(errno);
    // What the file is once it has its name; a later look by name could
    // fail or see another file.
    written = FileIdentity::ofDescriptor(descriptor);
    if (!written.exists)
        return fail(errno);
    if (!nameReplacement())
        return false;

    ::close(descriptor);
    descriptor = -1;
    // The rename is only durable once the folder is on disk too. It has
    // happened already, so a folder that cannot be flushed is no failure.
    flushFolder(folderOf(target));
    return true;
}

// Puts the flushed replacement in the target's place.
bool SafeWriter::nameReplacement()
{
    const QByteArray folder = folderOf(target);
    if (!expected.exists && temporary.isEmpty()) {
        // A new file: the link fails if another program made one meanwhile.
        if (const int reason = linkUnnamed(descriptor, target))
            return fail(reason == EEXIST ? changedReason() : qt_error_string(reason));
        return true;
    }
    if (temporary.isEmpty()) {
        if (const int reason = nameUnnamed(descriptor, folder, temporaryPrefix, &temporary))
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
        return fail(QCoreApplication::translate(
            "MainWindow", "The temporary file was replaced by another during the save"));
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
    QByteArray old;
    if (const int reason = readAll(descriptor, &old))
        return fail(reason);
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
    expected = FileIdentity::ofStatus(reserved);
    if (!keepOldContent(old) || !targetUnchanged(true))
        return false;

    int reason = writeAll(descriptor, bytes, 0);
    if (reason == 0 && ::ftruncate(descriptor, size) != 0)
        reason = errno;
    if (reason == 0 && ::fsync(descriptor) != 0)
        reason = errno;
    if (reason == 0) {
        written = FileIdentity::ofDescriptor(descriptor);
        if (!written.exists)
            reason = errno;
    }
    if (reason != 0)
        return putBack(old, reason);
    ::close(descriptor);
    descriptor = -1;
    ::unlink(recovery.constData());
    recovery.clear();
    return true;
}

// Keeps the old content, flushed, in a recovery file that has its name only
// once it is complete: beside the file, or in the user's data folder when
// the file's own folder cannot take it.
bool SafeWriter::keepOldContent(const QByteArray &old)
{
    QByteArray folder = folderOf(target);
    QByteArray name;
    int kept = createPrivateFile(folder, recoveryPrefix, &name);
    if (kept < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        const QString own = recoveryFolder();
        if (!QDir().mkpath(own))
            return fail(EACCES);
        folder = QFile::encodeName(own);
        kept = createPrivateFile(folder, recoveryPrefix, &name);
    }
    if (kept < 0)
        return fail(errno);
    // Named at once where the filesystem cannot make unnamed files.
    recovery = name;
    int reason = writeAll(kept, old, 0);
    if (reason == 0 && ::fsync(kept) != 0)
        reason = errno;
    if (reason == 0 && name.isEmpty()) {
        reason = nameUnnamed(kept, folder, recoveryPrefix, &name);
        if (reason == 0)
            recovery = name;
    }
    ::close(kept);
    if (reason != 0)
        return fail(reason);
    flushFolder(folder);
    return true;
}

// After a failed write in place: the old bytes go back where they were.
bool SafeWriter::putBack(const QByteArray &old, int reason)
{
    const QString why = qt_error_string(reason);
    bool back = writeAll(descriptor, old, 0) == 0;
    back = back && ::ftruncate(descriptor, old.size()) == 0;
    back = back && ::fsync(descriptor) == 0;
    if (back) {
        return fail(
            QCoreApplication::translate("MainWindow", "%1. The file's old content was put back")
                .arg(why));
    }
    // The recovery file is all that holds the old content now.
    const QString keptIn = QFile::decodeName(recovery);
    recovery.clear();
    return fail(
        QCoreApplication::translate(
            "MainWindow", "%1. The file's old content could not be put back; it is kept in %2")
            .arg(why, keptIn));
}

bool SafeWriter::writeStream(const QByteArray &bytes)
{
    if (const int reason = writeAll(descriptor, bytes, -1))
        return fail(reason);
    written = FileIdentity::ofDescriptor(descriptor);
    const int closing = descriptor;
    descriptor = -1;
    return ::close(closing) == 0 || fail(errno);
}
