// textreadbench MODE FILE [THREADS]
//
// One measurement per run, so that each peak memory figure is its own.
// Prints the milliseconds, the process's peak resident memory (kB) and
// whether the file was accepted (1) or refused (0).
//
//   generate MEGABYTES FILE   write realistic text of that size (as
//                             documentbench does)
//   floor FILE [THREADS]      the parallel floor: THREADS threads pread the
//                             file into one buffer, then decode a slice each
//                             with QStringDecoder (slices end after a line
//                             feed), with no check, no count and no digest
//   reader FILE [THREADS]     TextReader::read on THREADS threads (0 or none:
//                             every core), in pieces of 1 MiB as the loader
//                             asks
//   loader FILE               DocumentFile::readInPieces, as a load runs it:
//                             the reader and the memory check

#include "documentfile.h"
#include "documentsession.h"
#include "filefixtures.h"
#include "processstatus.h"
#include "textreader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringDecoder>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int report(qint64 nanoseconds, bool accepted)
{
    std::printf("%.2f %ld %d\n", double(nanoseconds) / 1e6, peakKilobytes(), accepted ? 1 : 0);
    return 0;
}

// Runs `work(index)` on `count` threads, the calling one among them.
template <typename Work> void onThreads(int count, Work work)
{
    std::vector<std::thread> helpers;
    for (int index = 1; index < count; ++index)
        helpers.emplace_back(work, index);
    work(0);
    for (std::thread &helper : helpers)
        helper.join();
}

bool floorRead(const char *path, int threads)
{
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
        return false;
    const qsizetype size = qsizetype(status.st_size);
    QByteArray bytes(size, Qt::Uninitialized);
    const qsizetype share = (size + threads - 1) / threads;
    onThreads(threads, [&](int index) {
        const qsizetype from = qMin(size, index * share);
        const qsizetype to = qMin(size, from + share);
        for (qsizetype at = from; at < to;) {
            const ssize_t n = ::pread(descriptor, bytes.data() + at, size_t(to - at), at);
            if (n <= 0)
                break;
            at += n;
        }
    });
    ::close(descriptor);
    // Slices that end after a line feed, so that no character is cut.
    std::vector<qsizetype> cuts(static_cast<size_t>(threads) + 1, size);
    cuts[0] = 0;
    for (int index = 1; index < threads; ++index) {
        const qsizetype at = qMax(cuts[size_t(index) - 1], index * share);
        const void *found =
            at < size ? std::memchr(bytes.constData() + at, '\n', size_t(size - at)) : nullptr;
        cuts[size_t(index)] =
            found ? static_cast<const char *>(found) - bytes.constData() + 1 : size;
    }
    std::vector<QString> texts(static_cast<size_t>(threads));
    std::vector<char> failed(static_cast<size_t>(threads), 0);
    onThreads(threads, [&](int index) {
        QStringDecoder decoder(QStringConverter::Utf8);
        texts[size_t(index)] = decoder(QByteArrayView(bytes).sliced(
            cuts[size_t(index)], cuts[size_t(index) + 1] - cuts[size_t(index)]));
        failed[size_t(index)] = decoder.hasError();
    });
    for (char slice : failed) {
        if (slice)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: textreadbench MODE FILE [THREADS]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QByteArray mode = argv[1];
    if (mode == "generate") {
        if (argc != 4)
            return 2;
        const QByteArray text =
            FileFixtures::generatedText(QByteArray(argv[2]).toLongLong() * 1024 * 1024);
        return FileFixtures::writeBytes(QString::fromLocal8Bit(argv[3]), text) ? 0 : 1;
    }
    const char *path = argv[2];
    const int threads = argc > 3 ? QByteArray(argv[3]).toInt() : 0;
    QElapsedTimer timer;
    if (mode == "floor") {
        timer.start();
        const bool accepted = floorRead(path, threads > 0 ? threads : QThread::idealThreadCount());
        return report(timer.nsecsElapsed(), accepted);
    }
    if (mode == "reader") {
        timer.start();
        const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
        struct stat status;
        if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
            return 1;
        TextReader::Text text;
        QString error;
        const bool accepted =
            TextReader::read(descriptor, status.st_size, DocumentFile::maximumSize,
                             DocumentSession::pieceBytes, &text, &error, nullptr, threads);
        const qint64 elapsed = timer.nsecsElapsed();
        ::close(descriptor);
        return report(elapsed, accepted);
    }
    if (mode == "loader") {
        timer.start();
        DocumentFile file(QString::fromLocal8Bit(path));
        DocumentFile::Text text;
        const bool accepted =
            file.openForReading() && file.read(DocumentSession::pieceBytes, &text);
        return report(timer.nsecsElapsed(), accepted);
    }
    std::fprintf(stderr, "unknown mode %s\n", mode.constData());
    return 2;
}
