#include "recoveryfile.h"

#include "fileidentity.h"
#include "filemessages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char temporaryMark[] = ".quillmere-";
const char recoveryMark[] = ".quillmere-recovery-";
using RecoveryFile::randomLength;
// Room for the longest name made around a file's name, within the 255 bytes
// a name may have: a dot, the folder's hash and the recovery mark with its
// random end.
constexpr qsizetype longestFileName = 255 - 44;

// The file's own name, cut where it would not fit, at a character's start;
// a cut name ends in a digest of the whole, so that two long names that
// begin alike stay apart.
QByteArray nameOf(const QByteArray &target)
{
    QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    if (name.size() <= longestFileName)
        return name;
    const QByteArray digest =
        '~' + QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(16);
    qsizetype end = longestFileName - digest.size();
    while (end > 0 && (uchar(name.at(end)) & 0xc0) == 0x80)
        --end;
    return name.left(end) + digest;
}

bool isRandomEnd(const QByteArray &name, qsizetype from)
{
    if (name.size() != from + randomLength)
        return false;
    for (qsizetype i = from; i < name.size(); ++i) {
        const char c = name.at(i);
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Another user may put anything in a folder they may write: only files of
// the user's own, of the file's owner, or of the file's group, which a save
// gives them, count. Someone outside that group cannot give a file to it.
bool madeBySave(const QByteArray &path, uid_t fileOwner, gid_t fileGroup)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_uid == ::geteuid() || status.st_uid == fileOwner ||
            status.st_gid == fileGroup);
}

void collect(const QByteArray &prefix, RecoveryFile::Kind kind, uid_t fileOwner, gid_t fileGroup,
             QList<RecoveryFile::Found> *found)
{
    const QByteArray folder = FileIdentity::folderOf(prefix);
    const QByteArray start = prefix.mid(folder.size() + 1);
    const QStringList names =
        QDir(QFile::decodeName(folder))
            .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString &entry : names) {
        const QByteArray name = QFile::encodeName(entry);
        if (!name.startsWith(start) || !isRandomEnd(name, start.size()))
            continue;
        const QByteArray path = folder + '/' + name;
        if (madeBySave(path, fileOwner, fileGroup))
            found->append({QFile::decodeName(path), kind});
    }
}

} // namespace

namespace RecoveryFile {

QByteArray randomName(const QByteArray &prefix)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = prefix;
    for (int i = 0; i < randomLength; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

QByteArray prefixBeside(const QByteArray &target, Kind kind)
{
    return FileIdentity::folderOf(target) + "/." + nameOf(target) +
           (kind == Kind::Recovery ? recoveryMark : temporaryMark);
}

QByteArray prefixInDataFolder(const QByteArray &target, Kind kind)
{
    // The folder as it is, however it was reached.
    const QString folder =
        QFileInfo(QFile::decodeName(FileIdentity::folderOf(target))).canonicalFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return QFile::encodeName(dataFolder()) + '/' + nameOf(target) + '.' + hash +
           (kind == Kind::Recovery ? recoveryMark : temporaryMark);
}

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/recovery");
}

QList<Found> leftFor(const QByteArray &target)
{
    struct stat status;
    const bool exists = ::stat(target.constData(), &status) == 0;
    const uid_t owner = exists ? status.st_uid : ::geteuid();
    const gid_t group = exists ? status.st_gid : ::getegid();
    // One look through each folder, however many files it holds.
    QList<Found> found;
    collect(prefixBeside(target, Kind::Recovery), Kind::Recovery, owner, group, &found);
    collect(prefixInDataFolder(target, Kind::Recovery), Kind::Recovery, owner, group, &found);
    collect(prefixBeside(target, Kind::Temporary), Kind::Temporary, owner, group, &found);
    collect(prefixInDataFolder(target, Kind::Temporary), Kind::Temporary, owner, group, &found);
    return found;
}

QString noticeFor(const QString &path)
{
    QByteArray target;
    if (FileIdentity::resolve(QFile::encodeName(path), &target) != 0)
        return QString();
    const QList<Found> found = leftFor(target);
    if (found.isEmpty())
        return QString();
    QStringList lines;
    for (const Found &file : found) {
        lines << (file.kind == Kind::Recovery
                      ? FileMessages::recoveryHoldsOldText(file.path)
                      : FileMessages::temporaryHoldsUnfinishedText(file.path));
    }
    return FileMessages::savesLeftFiles(path, lines);
}

} // namespace RecoveryFile
