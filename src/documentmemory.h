#ifndef DOCUMENTMEMORY_H
#define DOCUMENTMEMORY_H

#include <QString>
#include <QtGlobal>

// Whether the editor's document can take a text before any of it goes in.
// The toolkit's document is not safe against an allocation that fails half
// way through an insertion, so the memory it will take is checked against
// what this process may still have, and a text that does not fit is refused
// while nothing has changed.
class DocumentMemory
{
public:
    // What the document takes per character of its text (UTF-16, with room
    // for the editor's copy) and per line (its block, its fragment and its
    // height), generously rounded up from what a loaded document was seen
    // to take: 27 million lines of two or three characters peaked at 4.4 GB.
    // Only the lines on screen have a layout of their own.
    static constexpr qint64 bytesPerCharacter = 4;
    static constexpr qint64 bytesPerLine = 200;

    static qint64 neededFor(qint64 characters, qint64 lines);

    // The least of what the system says it can give without swapping
    // (MemAvailable), what the address-space limit leaves and what the
    // memory cgroup still allows, or -1 where none of them says. `cgroupRoot`
    // is where the cgroup file system is mounted.
    static qint64 available(const QString &cgroupRoot = QStringLiteral("/sys/fs/cgroup"));

    static bool allows(qint64 characters, qint64 lines);

    // The parts of available(), for tests and for the reason a text did not fit.
    static qint64 systemAvailable();
    static qint64 addressSpaceLeft();
    // `group` is the cgroup's path below the root, as /proc/self/cgroup
    // gives it; by default this process's own.
    static qint64 cgroupLeft(const QString &cgroupRoot, const QString &group = ownCgroup());
    static QString ownCgroup();
};

#endif
