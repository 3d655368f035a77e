#ifndef FILEFIXTURES_H
#define FILEFIXTURES_H

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <csignal>
#include <sys/resource.h>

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
// `bytes`: such a write fails with EFBIG instead of raising SIGXFSZ. The old
// limit and signal disposition come back when it goes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lower = previous;
        lower.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return active; }

private:
    struct rlimit previous;
    void (*previousHandler)(int);
    bool active = false;
};

} // namespace FileFixtures

#endif
