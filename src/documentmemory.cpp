#include "documentmemory.h"

#include <QFile>
#include <QList>

#include <sys/resource.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The first number a file of the kernel's holds, or -1 ("max", missing).
qint64 numberIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 value = file.readLine(64).trimmed().toLongLong(&ok);
    return ok ? value : -1;
}

qint64 leastKnown(const QList<qint64> &values)
{
    qint64 least = -1;
    for (qint64 value : values) {
        if (value >= 0 && (least < 0 || value < least))
            least = value;
    }
    return least;
}

// Under an address-space limit, each thread that allocates would get a malloc
// arena of its own, which takes 64 MiB of the limit at once and keeps it as
// long as the process lives: with a reader thread on every core and the
// toolkit's pool threads, most of a 2 GiB limit on 15 cores, and all of it
// on more, before any text is in. Whether a document fits, and the room left
// beside it, would depend on the machine. There the threads share a few
// arenas instead, in all no more than a sixteenth of the limit (only the main
// one below 2 GiB). Set before main, while no other thread has allocated: the
// allocator settles how many arenas it may make once it has a few.
void shareArenasUnderLimit()
{
#ifdef __GLIBC__
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    constexpr quint64 arenaBytes = quint64(64) << 20;
    const quint64 arenas =
        qBound(quint64(1), quint64(limit.rlim_cur) / (16 * arenaBytes), quint64(8));
    ::mallopt(M_ARENA_MAX, int(arenas));
#endif
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(shareArenasUnderLimit)

qint64 DocumentMemory::neededFor(qint64 characters, qint64 lines)
{
    return characters * bytesPerCharacter + lines * bytesPerLine;
}

qint64 DocumentMemory::systemAvailable()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = meminfo.readLine(); !line.isEmpty(); line = meminfo.readLine()) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool ok = false;
        const qint64 kilobytes = fields.value(1).toLongLong(&ok);
        return ok ? kilobytes * 1024 : -1;
    }
    return -1;
}

qint64 DocumentMemory::addressSpaceLeft()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    // What the process has mapped already counts against the limit.
    QFile status(QStringLiteral("/proc/self/status"));
    qint64 used = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("VmSize:")) {
                used = line.simplified().split(' ').value(1).toLongLong() * 1024;
                break;
            }
        }
    }
    return qMax(qint64(0), qint64(limit.rlim_cur) - used);
}

QString DocumentMemory::ownCgroup()
{
    QFile file(QStringLiteral("/proc/self/cgroup"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        if (line.startsWith("0::"))
            return QString::fromUtf8(line.mid(3).trimmed());
    }
    return QString();
}

qint64 DocumentMemory::cgroupLeft(const QString &cgroupRoot, const QString &group)
{
    // The limit of every cgroup on the way down applies.
    QString folder = cgroupRoot + group;
    qint64 least = -1;
    for (;;) {
        const qint64 limit = numberIn(folder + QStringLiteral("/memory.max"));
        const qint64 current = numberIn(folder + QStringLiteral("/memory.current"));
        if (limit >= 0 && current >= 0)
            least = leastKnown({least, qMax(qint64(0), limit - current)});
        if (folder.size() <= cgroupRoot.size())
            break;
        folder = folder.left(folder.lastIndexOf(QLatin1Char('/')));
    }
    return least;
}

qint64 DocumentMemory::available(const QString &cgroupRoot)
{
    return leastKnown({systemAvailable(), addressSpaceLeft(), cgroupLeft(cgroupRoot)});
}

bool DocumentMemory::allows(qint64 characters, qint64 lines)
{
    const qint64 left = available();
    return left < 0 || neededFor(characters, lines) <= left;
}
