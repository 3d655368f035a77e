#ifndef TEXTREADER_H
#define TEXTREADER_H

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <atomic>

// Reads a text file on every core: the file is read into memory by blocks
// in parallel, each block's digest taken while it is fresh in the cache, and
// then decoded in stretches that end after a line feed, each stretch on
// whichever thread is free, in one pass over its text that also checks it,
// counts its line feeds and turns its line ends into line feeds. The bytes
// of a stretch are given back once it is decoded. The file is accepted only
// once every stretch has been; the first fault found anywhere refuses it and
// stops the other threads. What is accepted and refused, and why, is exactly
// what StrictDecoder accepts and refuses.
class TextReader
{
public:
    struct Text
    {
        QList<QString> pieces; // decoded text, line ends already LF; each piece ends right after a
                               // line feed or at the end; byte-order mark dropped
        qint64 characters = 0; // sum of the pieces' sizes
        qint64 lines = 1;      // line feeds + 1
        qint64 bytes = 0;      // bytes read from the file
        quint64 digest = 0;    // ContentDigest of exactly the bytes read (same value as
                               // ContentDigest::of(all bytes))
    };

    // What becomes of the line ends: turned into line feeds (CRLF and lone
    // CR alike), or kept as they are in the file.
    enum class LineEnds { Normalised, AsRead };

    // How many bytes are decoded and checked at once, so that the text is
    // still in the cache when it is checked, and how often a stop is seen.
    static constexpr qsizetype stepBytes = 64 * 1024;

    // Reads the regular file open as `descriptor` from offset 0 to its end with pread (past
    // `sizeHint` if it has grown: files of /proc say 0; never more than `maximumBytes`, else
    // FileMessages::tooLargeForEditor()), decodes it strictly exactly as StrictDecoder does
    // (same acceptance, same reasons: UTF-8, or UTF-16/32 with a byte-order mark; U+FDD0/U+FDD1
    // refused), normalises CRLF and lone CR to LF, counts line feeds and takes the digest, on up to
    // `threads` threads (0: QThread::idealThreadCount()). Returns false with the reason in *error,
    // or with an empty reason when *stop turned true (checked between bounded reads and pieces, so
    // a stop is seen soon). A failed allocation of its own buffers is the reason
    // FileMessages::tooLargeForMemory().
    static bool read(int descriptor, qint64 sizeHint, qint64 maximumBytes, qsizetype pieceBytes,
                     Text *text, QString *error, const std::atomic_bool *stop = nullptr,
                     int threads = 0);

    // The same for bytes at hand (nothing is read, nothing given back), with
    // the line ends as asked. With LineEnds::AsRead, `lines` counts the line
    // feeds alone.
    static bool decode(QByteArrayView bytes, qsizetype pieceBytes, Text *text, QString *error,
                       const std::atomic_bool *stop = nullptr, int threads = 0,
                       LineEnds lineEnds = LineEnds::Normalised);
};

#endif
