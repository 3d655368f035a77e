#ifndef FILEFIXTURES_H
#define FILEFIXTURES_H

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Small helpers for tests that put files on disk and make writes fail.
namespace FileFixtures {

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Everything in a folder, hidden files (such as a left-over temporary) too.
inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

// Lines of realistic text, some of it outside ASCII, up to about `size` bytes.
inline QByteArray generatedText(qsizetype size)
{
    const QByteArray line = QStringLiteral("Line %1: the quick brown fox jumps over the lazy dog, "
                                           "naïve café, Grüße, 東京, ψ ≠ ∞\n")
                                .toUtf8();
    QByteArray text;
    text.reserve(size + line.size() + 16);
    for (int i = 0; text.size() < size; ++i)
        text += QByteArray(line).replace("%1", QByteArray::number(i));
    return text;
}

// While it lives, no write of this process may make a file larger than
// `bytes`. The signal such a write raises keeps its default disposition,
// which ends the process: the program must not attempt the write at all.
// The old limit comes back when it goes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        struct rlimit lower = previous;
        lower.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return active; }

private:
    struct rlimit previous;
    bool active = false;
};

// A device node of our own (never the system's: replacing /dev/full would,
// as root, replace the device itself). Returns an empty string when it can
// be used, otherwise why not: making one needs CAP_MKNOD, and a node on a
// filesystem mounted nodev cannot be opened.
inline QString makeDeviceNode(const QString &path, unsigned major, unsigned minor)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mknod(name.constData(), S_IFCHR | 0666, makedev(major, minor)) != 0)
        return QStringLiteral("making a device node needs root (CAP_MKNOD)");
    const int opened = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    if (opened < 0) {
        ::unlink(name.constData());
        return QStringLiteral("device nodes cannot be opened here (a nodev mount?)");
    }
    ::close(opened);
    return QString();
}

// A small filesystem of its own that the test can fill: a tmpfs mounted for
// the test when it runs as root, or one that the parent of a child process
// (see childprocess.h) prepared. Unmounted when it goes.
class SmallFilesystem
{
public:
    explicit SmallFilesystem(const QString &given = QString())
    {
        if (!given.isEmpty()) {
            path = given;
            return;
        }
        if (::geteuid() != 0) {
            reason = QStringLiteral("mounting a small filesystem needs root");
            return;
        }
        if (!folder.isValid()) {
            reason = QStringLiteral("no temporary folder to mount on");
            return;
        }
        const QByteArray where = QFile::encodeName(folder.path());
        if (::mount("quillmere-test", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=512k,mode=1777") != 0) {
            reason = QStringLiteral("cannot mount a tmpfs here: ") + qt_error_string(errno);
            return;
        }
        mounted = true;
        path = folder.path();
    }
    ~SmallFilesystem()
    {
        if (mounted)
            ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem &) = delete;
    SmallFilesystem &operator=(const SmallFilesystem &) = delete;

    // Where it is, or an empty string with the reason in whyNot().
    QString location() const { return path; }
    QString whyNot() const { return reason; }

    // Takes up all the space that is left, in a file of the given name.
    bool fill(const QString &name) const
    {
        QFile filler(path + QLatin1Char('/') + name);
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        // The last blocks may fit in smaller writes.
        while (filler.write("x", 1) == 1) {
        }
        return true;
    }

private:
    QTemporaryDir folder;
    QString path;
    QString reason;
    bool mounted = false;
};

} // namespace FileFixtures

#endif
