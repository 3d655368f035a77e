#include "safewriter.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr int maximumLinkDepth = 40;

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

// Writes all of it at `offset` (or at the current position when negative);
// returns 0 or the reason.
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

} // namespace

SafeWriter::SafeWriter(const QString &filePath) : path(filePath) {}

SafeWriter::~SafeWriter()
{
    if (descriptor >= 0)
        ::close(descriptor);
    discardTemporary();
}

void SafeWriter::ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

bool SafeWriter::fail(int errorNumber)
{
    error = qt_error_string(errorNumber);
    return false;
}

void SafeWriter::discardTemporary()
{
    if (!temporary.isEmpty())
        ::unlink(temporary.constData());
    temporary.clear();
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
        method = Method::Replace;
        descriptor = createTemporary();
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
    if (status.st_nlink > 1 || status.st_uid != ::geteuid())
        return openInPlace();

    method = Method::Replace;
    descriptor = createTemporary();
    if (descriptor < 0) {
        // A folder that cannot be written, with a file that can.
        if (errno == EACCES || errno == EPERM)
            return openInPlace();
        return fail(errno);
    }
    if (copyMetadataTo(descriptor) != 0) {
        // What a new file cannot be given, the old one keeps.
        ::close(descriptor);
        descriptor = -1;
        discardTemporary();
        return openInPlace();
    }
    return true;
}

bool SafeWriter::openInPlace()
{
    method = Method::InPlace;
    // Not truncated: the old bytes stay until the new ones are sure to fit.
    descriptor = ::open(target.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return descriptor >= 0 || fail(errno);
}

// A short name of its own in the target's folder, whatever the length of
// the target's name. Returns the descriptor, or -1 with errno set.
int SafeWriter::createTemporary()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const QByteArray folder = folderOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = folder + "/.quillmere-";
        for (int i = 0; i < 6; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        const int created =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (created >= 0) {
            temporary = name;
            return created;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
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

bool SafeWriter::write(const QByteArray &bytes)
{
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

bool SafeWriter::closeDescriptor()
{
    const int closing = descriptor;
    descriptor = -1;
    return ::close(closing) == 0 || fail(errno);
}

bool SafeWriter::writeReplacement(const QByteArray &bytes)
{
    if (!sizeLimitAllows(bytes.size()))
        return fail(EFBIG);
    if (const int reason = writeAll(descriptor, bytes, -1))
        return fail(reason);
    if (::fsync(descriptor) != 0)
        return fail(errno);
    if (!closeDescriptor())
        return false;
    if (::rename(temporary.constData(), target.constData()) != 0)
        return fail(errno);
    temporary.clear();
    written = FileIdentity::of(QFile::decodeName(target));

    // The rename is only durable once the folder is on disk too. It has
    // happened already, so a folder that cannot be flushed is no failure.
    const int folder = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool SafeWriter::writeInPlace(const QByteArray &bytes)
{
    const qint64 size = bytes.size();
    // Nothing of the old content is touched until the new content is sure
    // to fit: within the size limit and in space reserved for it. The
    // reservation keeps the file's size, so a failure changes nothing.
    if (!sizeLimitAllows(size))
        return fail(EFBIG);
    if (size > 0 && ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
        // A filesystem that cannot reserve space is still written; a full
        // one or a refusal of the size is not.
        if (errno != EOPNOTSUPP && errno != ENOSYS)
            return fail(errno);
    }
    if (const int reason = writeAll(descriptor, bytes, 0))
        return fail(reason);
    if (::ftruncate(descriptor, size) != 0)
        return fail(errno);
    if (::fsync(descriptor) != 0)
        return fail(errno);
    written = FileIdentity::ofDescriptor(descriptor);
    return closeDescriptor();
}

bool SafeWriter::writeStream(const QByteArray &bytes)
{
    if (const int reason = writeAll(descriptor, bytes, -1))
        return fail(reason);
    written = FileIdentity::ofDescriptor(descriptor);
    return closeDescriptor();
}
