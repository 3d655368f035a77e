#ifndef FILEMESSAGES_H
#define FILEMESSAGES_H

#include <QByteArray>
#include <QString>

// What the file layer tells the user about a read or a save, written once
// here so that a reason reads the same whichever unit meets it. Every text
// is translated in the window's context, where the translators find all of
// the program's texts.
namespace FileMessages {

// Reading.
QString notRegularFile();
QString tooLargeForEditor();
QString tooLargeForMemory();
QString notValidText(const QString &encodingFamily);
QString foreignCharacters();
QString changedWhileRead();
QString foreignLink(const QByteArray &link);

QString typedInputDropped(const QString &reason);

// Saving, and what is asked first.
QString changedOnDisk(const QString &path);
QString changedOnDiskToLink(const QString &path, const QByteArray &link);
QString linkToNothing(const QString &path, const QByteArray &link);
QString folderReplaced();
QString othersFileInSharedFolder(const QByteArray &file);
QString changedDuringSave();
QString temporaryReplaced();
QString temporaryNotRemoved(const QString &reason, const QByteArray &temporary);
QString oldContentKept(const QString &reason, const QByteArray &recovery);
QString oldContentLeft(const QString &reason, const QByteArray &recovery);
QString oldContentPutBack(const QString &reason);
QString savedButOldContentLeft(const QString &path, const QByteArray &recovery, const QString &why);

// What the last saves of a file left beside it, told when it is opened.
QString recoveryHoldsOldText(const QString &file);
QString temporaryHoldsUnfinishedText(const QString &file);
QString savesLeftFiles(const QString &path, const QStringList &lines);

// The progress of a load, and what waits for its end.
QString loading(int percent);
QString loadingThen(int percent, const QString &command);
QString reading(const QString &name);

} // namespace FileMessages

#endif
