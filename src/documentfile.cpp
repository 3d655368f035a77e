#include "documentfile.h"

#include "filemessages.h"
#include "strictdecoder.h"
#include "textreader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextDocument>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a text document takes per character of its text (UTF-16, with room
// for the editor's copy) and per line (its block, its fragment and its
// height), generously rounded up from what a loaded document was seen to
// take: 27 million lines of two or three characters peaked at 4.4 GB. Only
// the lines on screen have a layout of their own.
constexpr qint64 documentBytesPerCharacter = 4;
constexpr qint64 documentBytesPerLine = 200;
// Beyond the size a file gives, so that its end is seen without a second
// allocation.
constexpr qint64 readAhead = 4096;

void normaliseLineEnds(QString *text)
{
    // Most files have no carriage return at all; one scan tells.
    if (!text->contains(QLatin1Char('\r')))
        return;
    text->replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text->replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// What the system says it can still give without swapping or ending other
// programs, or -1 where it does not say.
qint64 availableMemory()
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

// Whether the editor could take text of this many characters and lines,
// before the document is touched, since a document that runs out of memory
// half-way cannot be restored. The memory must be there (the system counts
// it available), and the address space for it too: the memory is asked for
// and given back at once, which overcommitting systems grant without
// giving it, so that the first test is the one that counts there.
bool memoryAllowsDocument(qint64 characters, qint64 lines)
{
    const qint64 needed = characters * documentBytesPerCharacter + lines * documentBytesPerLine;
    const qint64 available = availableMemory();
    if (available >= 0 && needed > available)
        return false;
    std::unique_ptr<char[]> probe(new (std::nothrow) char[size_t(needed)]);
    return probe != nullptr;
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
    QByteArray target;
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
    size = status.st_size;
    fileIdentity = FileIdentity::ofDescriptor(descriptor, target);
    return true;
}

bool DocumentFile::readBytes(QByteArray *bytes, const std::atomic_bool *stop)
{
    // Files of /proc and /sys say they are empty, and a file may grow while
    // it is read: it is read to its end, within the size limit, in steps
    // short enough that a stop is seen soon.
    constexpr qint64 step = 8 * 1024 * 1024;
    bytes->resize(qsizetype(size) + readAhead);
    qint64 done = 0;
    for (;;) {
        if (stop && stop->load())
            return fail(QString());
        if (done == bytes->size()) {
            if (done > maximumSize)
                return fail(FileMessages::tooLargeForEditor());
            bytes->resize(qsizetype(qMin(qint64(bytes->size()) * 2, maximumSize + 1)));
        }
        const size_t wanted = size_t(qMin(qint64(bytes->size()) - done, step));
        const ssize_t n = ::read(descriptor, bytes->data() + done, wanted);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failWithSystemReason(errno);
        }
        if (n == 0)
            break;
        done += n;
    }
    if (done > maximumSize)
        return fail(FileMessages::tooLargeForEditor());
    bytes->truncate(done);
    return true;
}

bool DocumentFile::read(QString *text)
{
    // Everything read and decoded here is the reader's own, so running out
    // of memory can be reported like any other failure: nothing else has
    // changed yet.
    try {
        QByteArray bytes;
        if (!readBytes(&bytes, nullptr))
            return false;
        QString decoded;
        QString reason;
        if (!StrictDecoder::decode(bytes, &decoded, &reason))
            return fail(reason);
        bytes = QByteArray();
        normaliseLineEnds(&decoded);
        if (!memoryAllowsDocument(decoded.size(), decoded.count(QLatin1Char('\n')) + 1))
            return fail(FileMessages::tooLargeForMemory());
        *text = std::move(decoded);
    } catch (const std::bad_alloc &) {
        return fail(FileMessages::tooLargeForMemory());
    }
    return true;
}

bool DocumentFile::readInPieces(qsizetype pieceBytes, QList<QString> *pieces,
                                const std::atomic_bool *stop)
{
    try {
        TextReader::Text text;
        QString reason;
        if (!TextReader::read(descriptor, size, maximumSize, pieceBytes, &text, &reason, stop))
            return fail(reason);
        if (!memoryAllowsDocument(text.characters, text.lines))
            return fail(FileMessages::tooLargeForMemory());
        *pieces = std::move(text.pieces);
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

bool DocumentFile::write(const QTextDocument &document)
{
    // The text and its bytes are copies of a document that may take most of
    // the memory there is; running out of it fails the save, which changes
    // nothing, instead of ending the program.
    try {
        return write(textOf(document));
    } catch (const std::bad_alloc &) {
        writer.abandon(FileMessages::tooLargeForMemory());
        return fail(writer.errorString());
    }
}

bool DocumentFile::write(const QString &text)
{
    try {
        if (!writer.write(text.toUtf8()))
            return fail(writer.errorString());
    } catch (const std::bad_alloc &) {
        // Once the old content is being overwritten, its recovery file
        // stays, and the reason names it.
        writer.abandon(FileMessages::tooLargeForMemory());
        return fail(writer.errorString());
    }
    fileIdentity = writer.identity();
    return true;
}

QString DocumentFile::textOf(const QTextDocument &document)
{
    return plainText(document.toRawText());
}

QString DocumentFile::plainText(QString raw)
{
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}
