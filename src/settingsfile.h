#ifndef SETTINGSFILE_H
#define SETTINGSFILE_H

#include <QString>

// The toolkit's settings store reads and writes its file without asking what
// it is: a FIFO in its place would block the program for good before its
// window appears, and a device would be read or written as if it held
// settings.
namespace SettingsFile {

// The file the user's store for this organisation and application keeps.
QString pathOf(const QString &organization, const QString &application);

// Whether the store may be opened: its file is a regular one (links
// followed) or does not exist yet.
bool isUsable(const QString &organization, const QString &application);

} // namespace SettingsFile

#endif
