#include "contentdigest.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <unistd.h>

// Header-only use: the digest is compiled into the program, which then needs
// no shared library of it at run time.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace ContentDigest {

quint64 ofBlock(QByteArrayView block)
{
    return XXH3_64bits(block.data(), size_t(block.size()));
}

quint64 combine(const quint64 *blockDigests, qsizetype count)
{
    return XXH3_64bits(blockDigests, size_t(count) * sizeof *blockDigests);
}

quint64 of(QByteArrayView bytes)
{
    QList<quint64> blocks;
    for (qsizetype at = 0; at < bytes.size(); at += blockSize)
        blocks.append(ofBlock(bytes.sliced(at, qMin(blockSize, bytes.size() - at))));
    return combine(blocks.constData(), blocks.size());
}

bool ofDescriptor(int descriptor, quint64 *digest, const std::atomic_bool *stop)
{
    QByteArray block(blockSize, Qt::Uninitialized);
    QList<quint64> blocks;
    off_t offset = 0;
    for (;;) {
        // A block is filled whole before it is digested, however the reads
        // come back, so that its bounds are those of the offsets.
        qsizetype filled = 0;
        while (filled < blockSize) {
            if (stop && stop->load())
                return false;
            const ssize_t n =
                ::pread(descriptor, block.data() + filled, size_t(blockSize - filled), offset);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (n == 0)
                break;
            filled += n;
            offset += n;
        }
        if (filled > 0)
            blocks.append(ofBlock(QByteArrayView(block).first(filled)));
        if (filled < blockSize)
            break;
    }
    *digest = combine(blocks.constData(), blocks.size());
    return true;
}

} // namespace ContentDigest
