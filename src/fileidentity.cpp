#include "fileidentity.h"

#include "filemessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextDocument>
#include <QVariant>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char rememberedProperty[] = "quillmereFileIdentity";
const char approvedProperty[] = "quillmereApprovedIdentity";
const char approvedPathProperty[] = "quillmereApprovedPath";
constexpr int maximumLinkDepth = 40;

// Whoever may write a sticky, world-writable folder can put a link there,
// but only its owner or the folder's may have it followed. Returns 0,
// FileIdentity::foreignLink or the reason why the folder cannot be looked at.
int followed(const struct stat &link, const QByteArray &folder)
{
    struct stat status;
    if (::stat(folder.constData(), &status) != 0)
        return errno;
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
    return slash == 0 ? QByteArrayLiteral("/") : file.left(slash);
}

int FileIdentity::resolve(const QByteArray &start, QByteArray *target)
{
    QByteArray path = start;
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
        if (const int refused = followed(status, FileIdentity::folderOf(path))) {
            *target = path;
            return refused;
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

QString FileIdentity::reasonFor(int result, const QByteArray &target)
{
    if (result == foreignLink) {
        return FileMessages::foreignLink(target);
    }
    return qt_error_string(result);
}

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
    return identity;
}

FileIdentity FileIdentity::of(const QString &path, int *result)
{
    QByteArray target;
    int resolved = resolve(QFile::encodeName(path), &target);
    FileIdentity identity;
    identity.target = target.isEmpty() ? QFile::encodeName(path) : target;
    struct stat status;
    // Not followed: a link put at the target since it was resolved is not
    // the file that was there.
    if (resolved == 0 && ::lstat(target.constData(), &status) == 0)
        identity = ofStatus(status, target);
    else if (resolved == 0 && errno != ENOENT)
        resolved = errno;
    if (result)
        *result = resolved;
    return identity;
}

FileIdentity FileIdentity::ofDescriptor(int descriptor, const QByteArray &target)
{
    struct stat status;
    if (::fstat(descriptor, &status) != 0) {
        FileIdentity identity;
        identity.target = target;
        return identity;
    }
    return ofStatus(status, target);
}

bool FileIdentity::isLinkFrom(const QString &path) const
{
    return target != QFile::encodeName(path);
}

void FileIdentity::remember(QTextDocument *document, const FileIdentity &identity)
{
    document->setProperty(rememberedProperty, QVariant::fromValue(identity));
}

FileIdentity FileIdentity::remembered(const QTextDocument *document)
{
    return document->property(rememberedProperty).value<FileIdentity>();
}

void FileIdentity::approve(QTextDocument *document, const QString &path,
                           const FileIdentity &identity)
{
    document->setProperty(approvedProperty, QVariant::fromValue(identity));
    document->setProperty(approvedPathProperty, path);
}

FileIdentity FileIdentity::takeApproved(QTextDocument *document, const QString &path)
{
    const QVariant approved = document->property(approvedProperty);
    const bool forPath =
        approved.isValid() && document->property(approvedPathProperty).toString() == path;
    document->setProperty(approvedProperty, QVariant());
    document->setProperty(approvedPathProperty, QVariant());
    return forPath ? approved.value<FileIdentity>() : of(path);
}
