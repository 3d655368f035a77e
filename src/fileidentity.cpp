#include "fileidentity.h"

#include <QFile>
#include <QTextDocument>
#include <QVariant>

#include <sys/stat.h>

namespace {

const char propertyName[] = "quillmereFileIdentity";

} // namespace

FileIdentity FileIdentity::ofStatus(const struct stat &status)
{
    FileIdentity identity;
    identity.exists = true;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = status.st_size;
    identity.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return identity;
}

FileIdentity FileIdentity::of(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return FileIdentity();
    return ofStatus(status);
}

FileIdentity FileIdentity::ofDescriptor(int descriptor)
{
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
        return FileIdentity();
    return ofStatus(status);
}

void FileIdentity::remember(QTextDocument *document, const FileIdentity &identity)
{
    document->setProperty(propertyName, QVariant::fromValue(identity));
}

FileIdentity FileIdentity::remembered(const QTextDocument *document)
{
    return document->property(propertyName).value<FileIdentity>();
}
