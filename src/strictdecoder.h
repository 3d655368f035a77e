#ifndef STRICTDECODER_H
#define STRICTDECODER_H

#include <QByteArray>
#include <QString>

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
};

#endif
