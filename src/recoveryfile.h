#ifndef RECOVERYFILE_H
#define RECOVERYFILE_H

#include <QByteArray>
#include <QList>
#include <QString>

// The files a save keeps or makes beside the file it writes, named after
// that file so that a person finds them with `ls -a` and the program finds
// them when the file is opened again:
// - ".NAME.quillmere-recovery-XXXXXX" holds the file's whole old text while
//   the file is overwritten in place; it stays when that save does not end
//   with the new text or the old text back. Where the file's own folder
//   cannot take it, it is "NAME.HASH.quillmere-recovery-XXXXXX" in the
//   user's data folder, HASH standing for the file's folder.
// - ".NAME.quillmere-XXXXXX" (or "NAME.HASH.quillmere-XXXXXX" there) is a
//   temporary of a save: the new text before it takes the file's place, or
//   the old text while it is being kept.
// Nothing here removes any of them. A save that succeeds removes the
// recovery file it made; whatever else is left is the user's to keep or
// remove.
namespace RecoveryFile {

enum class Kind { Recovery, Temporary };

// The random end of each name, of letters and digits.
constexpr int randomLength = 6;
// A name that starts with `prefix` and ends in a fresh random end.
QByteArray randomName(const QByteArray &prefix);

// The start of the names of `kind` for `target` (the name a save writes,
// links followed) in the folder that holds them.
QByteArray prefixBeside(const QByteArray &target, Kind kind);
QByteArray prefixInDataFolder(const QByteArray &target, Kind kind);
// The user's folder for recovery files whose file's folder cannot take them.
QString dataFolder();

struct Found
{
    QString path;
    Kind kind;
};

// The files of either kind that saves of `target` have left.
QList<Found> leftFor(const QByteArray &target);

// What to tell the user, in one message, of the files that saves of the
// file at `path` have left and what they hold; empty when there are none.
QString noticeFor(const QString &path);

} // namespace RecoveryFile

#endif
