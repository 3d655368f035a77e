/*
 * Builds the texts shown to the user: each function translates one literal and puts its arguments
 * into the numbered places. Nothing is kept between calls. File names that come as bytes are
 * decoded for display, while those that come as QString go in as they are. Texts that take a
 * reason put a full stop after it, so a reason must come without one.
 */
#include "filemessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

namespace FileMessages {

QString notRegularFile()
{
    // Has no full stop at its end, so that it can be passed on as the reason of another text.
    return QCoreApplication::translate("MainWindow", "Not a regular file");
}

QString tooLargeForEditor()
{
    return QCoreApplication::translate("MainWindow", "The file is too large for the editor");
}

QString tooLargeForMemory()
{
    return QCoreApplication::translate("MainWindow",
                                       "The file is too large for the memory available");
}

QString notValidText(const QString &encodingFamily)
{
    // The family's name goes in untranslated: "UTF-8" gives "The file is not valid UTF-8 text".
    return QCoreApplication::translate("MainWindow", "The file is not valid %1 text")
        .arg(encodingFamily);
}

QString foreignCharacters()
{
    return QCoreApplication::translate("MainWindow",
                                       "The file contains characters that the editor cannot keep");
}

QString changedWhileRead()
{
    return QCoreApplication::translate("MainWindow", "The file kept changing while it was read");
}

QString foreignLink(const QByteArray &link)
{
    // FileIdentity::reasonFor() passes the link that resolve() refused, which may be a later one
    // in the chain than the path the user gave.
    return QCoreApplication::translate(
               "MainWindow",
               "%1 is a link that another user made in a folder that everyone may write; "
               "it is not followed")
        .arg(QFile::decodeName(link));
}

QString typedInputDropped(const QString &reason)
{
    // "Not a regular file" becomes "Not a regular file. What was typed while it was read has been
    // dropped", again without a final stop.
    return QCoreApplication::translate("MainWindow",
                                       "%1. What was typed while it was read has been dropped")
        .arg(reason);
}

QString changedOnDisk(const QString &path)
{
    return QCoreApplication::translate("MainWindow",
                                       "%1 has been changed on disk since it was opened or saved.\n"
                                       "Do you want to overwrite it?")
        .arg(path);
}

QString changedOnDiskToLink(const QString &path, const QByteArray &link)
{
    // Both places of %1 get the path. The two arguments go in with one call, so that a "%2" within
    // the path is kept as text; with chained calls the link's name would replace it.
    return QCoreApplication::translate("MainWindow",
                                       "%1 has been changed on disk since it was opened or saved.\n"
                                       "%1 is now a link to %2.\n"
                                       "Do you want to overwrite it?")
        .arg(path, QFile::decodeName(link));
}

QString linkToNothing(const QString &path, const QByteArray &link)
{
    return QCoreApplication::translate(
               "MainWindow", "%1 is a link to %2, which does not exist.\nDo you want to create it?")
        .arg(path, QFile::decodeName(link));
}

QString folderReplaced()
{
    return QCoreApplication::translate(
        "MainWindow",
        "The file's folder has been replaced by another since it was opened or saved");
}

QString othersFileInSharedFolder(const QByteArray &file)
{
    // The wording fits what FileIdentity::isOthersInSharedFolder() tests, though it leaves out
    // that the folder is sticky and that its owner's files are exempt.
    return QCoreApplication::translate("MainWindow",
                                       "%1 belongs to another user in a folder that everyone may "
                                       "write; it is not written")
        .arg(QFile::decodeName(file));
}

QString changedDuringSave()
{
    return QCoreApplication::translate("MainWindow",
                                       "The file was changed on disk during the save");
}

QString temporaryReplaced()
{
    return QCoreApplication::translate(
        "MainWindow", "The temporary file was replaced by another during the save");
}

QString temporaryNotRemoved(const QString &reason, const QByteArray &temporary)
{
    // Ends without a stop, so the result can serve as the reason of a further text, and the first
    // cause stays in front.
    return QCoreApplication::translate("MainWindow",
                                       "%1. The save's temporary file %2 could not be removed")
        .arg(reason, QFile::decodeName(temporary));
}

QString oldContentKept(const QString &reason, const QByteArray &recovery)
{
    // Here the file lacks its old content and the recovery file has it, so the name given must be
    // where the user can find it; oldContentLeft() speaks only of a spare copy.
    return QCoreApplication::translate(
               "MainWindow", "%1. The file's old content could not be put back; it is kept in %2")
        .arg(reason, QFile::decodeName(recovery));
}

QString oldContentLeft(const QString &reason, const QByteArray &recovery)
{
    return QCoreApplication::translate(
               "MainWindow",
               "%1. A copy of the old content is left in %2, which could not be removed")
        .arg(reason, QFile::decodeName(recovery));
}

QString oldContentPutBack(const QString &reason)
{
    return QCoreApplication::translate("MainWindow", "%1. The file's old content was put back")
        .arg(reason);
}

QString savedButOldContentLeft(const QString &path, const QByteArray &recovery, const QString &why)
{
    // Unlike the texts built on a reason, this one closes with its own full stop: `why` must come
    // without one, and the result does not fit as a reason.
    return QCoreApplication::translate(
               "MainWindow",
               "%1 was saved, but its old content is still kept in %2, which could not be "
               "removed: %3.")
        .arg(path, QFile::decodeName(recovery), why);
}

QString recoveryHoldsOldText(const QString &file)
{
    // A whole sentence with its full stop, able to stand on a line of its own.
    return QCoreApplication::translate(
               "MainWindow",
               "%1 holds the file's old text, as it was before a save began to overwrite it.")
        .arg(file);
}

QString temporaryHoldsUnfinishedText(const QString &file)
{
    return QCoreApplication::translate(
               "MainWindow", "%1 holds text of a save that did not finish; it may be incomplete.")
        .arg(file);
}

QString savesLeftFiles(const QString &path, const QStringList &lines)
{
    // The lines are joined without a break after the last, as the text brings its own: "a" and "b"
    // stand on two lines, with "Nothing has been removed" on the next. An empty list leaves a
    // blank line there.
    return QCoreApplication::translate(
               "MainWindow", "Saves of %1 that did not finish have left these files:\n%2\n"
                             "Nothing has been removed: they are yours to keep or remove.")
        .arg(path, lines.join(QLatin1Char('\n')));
}

QString loading(int percent)
{
    // The second percent sign has no digit after it and stays: 42 gives "Loading: 42%". The number
    // is not limited to 0 to 100 here.
    return QCoreApplication::translate("MainWindow", "Loading: %1%").arg(percent);
}

QString loadingThen(int percent, const QString &command)
{
    // The number is made a string first because the form of arg() that fills several places at
    // once takes strings; a "%1" in the command is thus left alone.
    return QCoreApplication::translate("MainWindow", "Loading: %1% - then %2")
        .arg(QString::number(percent), command);
}

QString reading(const QString &name)
{
    return QCoreApplication::translate("MainWindow", "Reading %1").arg(name);
}

} // namespace FileMessages
