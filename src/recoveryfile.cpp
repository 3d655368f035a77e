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

// The file's own name, cut where it would not fit, at a character's start.
QByteArray nameOf(const QByteArray &target)
{
    QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    if (name.size() <= longestFileName)
        return name;
    qsizetype end = longestFileName;
    while (end > 0 && (uchar(name.at(end)) & 0xc0) == 0x80)
        --end;
    return name.left(end);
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
// the user's own, or of the file's owner, which a save gives them, count.
bool madeBySave(const QByteArray &path, uid_t fileOwner)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_uid == ::geteuid() || status.st_uid == fileOwner);
}

void collect(const QByteArray &prefix, RecoveryFile::Kind kind, uid_t fileOwner,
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
        if (madeBySave(path, fileOwner))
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
    const uid_t owner = ::stat(target.constData(), &status) == 0 ? status.st_uid : ::geteuid();
    // One look through each folder, however many files it holds.
    QList<Found> found;
    collect(prefixBeside(target, Kind::Recovery), Kind::Recovery, owner, &found);
    collect(prefixInDataFolder(target, Kind::Recovery), Kind::Recovery, owner, &found);
    collect(prefixBeside(target, Kind::Temporary), Kind::Temporary, owner, &found);
    collect(prefixInDataFolder(target, Kind::Temporary), Kind::Temporary, owner, &found);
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
