#ifndef CONTENTDIGEST_H
#define CONTENTDIGEST_H

#include <QByteArrayView>
#include <QtGlobal>

#include <atomic>

// A fast digest of a file's bytes, taken while they are read or written, so
// that a later look at the file can tell whether its bytes are still those
// the editor holds when its times alone cannot. The bytes are digested in
// blocks of a fixed size by their offset, and the blocks' digests once more
// in order: the blocks can be digested on any thread in any order, and the
// same bytes always give the same digest.
namespace ContentDigest {

constexpr qsizetype blockSize = 4 * 1024 * 1024;

quint64 ofBlock(QByteArrayView block);
// The digest of a whole content from its blocks' digests, in order.
quint64 combine(const quint64 *blockDigests, qsizetype count);
// Both in one, for bytes at hand.
quint64 of(QByteArrayView bytes);

// The digest of what the open file holds now, read from its start to its
// end; false when it cannot be read to its end (or *stop turns true).
bool ofDescriptor(int descriptor, quint64 *digest, const std::atomic_bool *stop = nullptr);

} // namespace ContentDigest

#endif
