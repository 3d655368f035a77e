#include "documentfile.h"

#include "contentdigest.h"
#include "documentmemory.h"
#include "filemessages.h"
#include "textreader.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether two looks at an open file saw it in the same state: nothing was
// written to it, cut off it or put in its place in between.
bool sameState(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

DocumentFile::DocumentFile(const QString &filePath) : path(filePath), writer(filePath) {}

DocumentFile::~DocumentFile()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

bool DocumentFile::fail(const QString &reason)
{
    error = reason;
    return false;
}

bool DocumentFile::failWithSystemReason(int errorNumber)
{
    return fail(qt_error_string(errorNumber));
}

bool DocumentFile::openForReading()
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; nothing
    // but a regular file is read, so nothing waits on a device either. Not
    // in text mode: that would drop every carriage return, also those that
    // are a line end of their own.
    // Its links are followed here, by the same rule as for a save, and
    // nothing put in the target's place since is.
    if (const int resolved = FileIdentity::resolve(QFile::encodeName(path), &target))
        return fail(FileIdentity::reasonFor(resolved, target));
    descriptor =
        ::open(target.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return failWithSystemReason(errno);
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
        return failWithSystemReason(errno);
    if (S_ISDIR(status.st_mode))
        return failWithSystemReason(EISDIR);
    if (!S_ISREG(status.st_mode))
        return fail(FileMessages::notRegularFile());
    if (status.st_size > maximumSize)
        return fail(FileMessages::tooLargeForEditor());
    fileIdentity = FileIdentity::ofStatus(status, target);
    return true;
}

bool DocumentFile::readOnce(qsizetype pieceBytes, Text *text, const std::atomic_bool *stop,
                            int threads)
{
    // Files of /proc and /sys say they are empty, and a file may grow while
    // it is read: it is read to its end, within the size limit.
    QString reason;
    if (!TextReader::read(descriptor, fileIdentity.size, maximumSize, pieceBytes, text, &reason,
                          stop, threads))
        return fail(reason);
    return true;
}

bool DocumentFile::read(qsizetype pieceBytes, Text *text, const std::atomic_bool *stop, int threads)
{
    // Everything read and decoded here is the reader's own, so running out
    // of memory can be reported like any other failure: nothing else has
    // changed yet.
    try {
        // Another program may write the file while it is read: the text is
        // taken only from a read that began and ended with the file in the
        // same state, so that it is never part of one version and part of
        // another.
        for (int attempt = 0; attempt < readAttempts; ++attempt) {
            struct stat before;
            if (::fstat(descriptor, &before) != 0)
                return failWithSystemReason(errno);
            Text read;
            if (!readOnce(pieceBytes, &read, stop, threads))
                return false;
            struct stat after;
            if (::fstat(descriptor, &after) != 0)
                return failWithSystemReason(errno);
            if (!sameState(before, after))
                continue;
            if (!DocumentMemory::allows(read.characters, read.lines))
                return fail(FileMessages::tooLargeForMemory());
            fileIdentity = FileIdentity::ofStatus(after, target);
            fileIdentity.digestKnown = true;
            fileIdentity.digest = read.digest;
            *text = std::move(read);
            return true;
        }
    } catch (const std::bad_alloc &) {
        return fail(FileMessages::tooLargeForMemory());
    }
    return fail(FileMessages::changedWhileRead());
}

bool DocumentFile::read(QString *text)
{
    Text read;
    if (!this->read(1024 * 1024, &read))
        return false;
    try {
        QString whole;
        whole.reserve(qsizetype(read.characters));
        for (const QString &piece : std::as_const(read.pieces))
            whole += piece;
        *text = std::move(whole);
    } catch (const std::bad_alloc &) {
        return fail(FileMessages::tooLargeForMemory());
    }
    return true;
}

bool DocumentFile::openForWriting()
{
    return writer.open() || fail(writer.errorString());
}

bool DocumentFile::openForWriting(const FileIdentity &approved)
{
    return writer.open(approved) || fail(writer.errorString());
}

void DocumentFile::abandon(const QString &reason)
{
    writer.abandon(reason);
    error = writer.errorString();
}

bool DocumentFile::write(const QString &text)
{
    // The bytes are a copy of a text that may take most of the memory there
    // is; running out of it fails the save, which changes nothing, instead
    // of ending the program.
    try {
        const QByteArray bytes = text.toUtf8();
        if (!writer.write(bytes))
            return fail(writer.errorString());
        fileIdentity = writer.identity();
        fileIdentity.digestKnown = true;
        fileIdentity.digest = ContentDigest::of(bytes);
    } catch (const std::bad_alloc &) {
        // Once the old content is being overwritten, its recovery file
        // stays, and the reason names it.
        writer.abandon(FileMessages::tooLargeForMemory());
        return fail(writer.errorString());
    }
    return true;
}
