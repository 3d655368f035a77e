#ifndef STRICTDECODER_H
#define STRICTDECODER_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringConverter>

#include <atomic>

// Turns a file's bytes into text only where that text, saved again, gives
// the same bytes: a byte-order mark chooses UTF-16 or UTF-32 (and is
// dropped), anything else is UTF-8. Bytes that do not decode exactly (a
// picture, an odd length, a lone surrogate, a value outside Unicode) are
// refused rather than replaced, since a save would then change the file.
class StrictDecoder
{
public:
    // False, with the reason in *error, when the bytes are not clean text.
    static bool decode(const QByteArray &bytes, QString *text, QString *error);

    // The same text in pieces of about `pieceBytes` bytes of the file each,
    // so that a piece can be let go once it has been used. A piece ends only
    // right after a line feed (or at the end), where no character and no
    // line end is cut, so that the pieces decode exactly as the whole does
    // and the same bytes are refused with the same reason. When *stop turns
    // true, decoding ends early: false, with an empty reason. The pieces are
    // decoded on every core (TextReader), line ends kept as they are.
    static bool decodeInPieces(const QByteArray &bytes, qsizetype pieceBytes,
                               QList<QString> *pieces, QString *error,
                               const std::atomic_bool *stop = nullptr);

    // The encoding that the file's first bytes choose (its first four are
    // enough), and the reason given when its text does not decode exactly.
    // `bytes` is the start of the file: its first eight bytes are enough.
    static QStringConverter::Encoding encodingOf(QByteArrayView bytes);
    static QString invalidReason(QStringConverter::Encoding encoding);
};

#endif
