#include "strictdecoder.h"

#include "filemessages.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace {

qsizetype byteOrderMarkLength(QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf8:
        return 3;
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return 2;
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return 4;
    default:
        return 0;
    }
}

qsizetype codeUnitSize(QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return 2;
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return 4;
    default:
        return 1;
    }
}

// The name a user knows the encoding by, without the byte order.
QString familyName(QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return QStringLiteral("UTF-16");
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return QStringLiteral("UTF-32");
    default:
        return QStringLiteral("UTF-8");
    }
}

QStringConverter::Encoding encodingOf(const QByteArray &bytes)
{
    return QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
}

// Decodes one stretch of the file. The first one may start with the
// byte-order mark, which is dropped; in any later one a U+FEFF at its start
// is text like any other and stays.
bool decodeExactly(QByteArrayView bytes, QStringConverter::Encoding encoding, bool first,
                   QString *text)
{
    QStringDecoder decoder(encoding, first ? QStringConverter::Flag::Stateless
                                           : QStringConverter::Flag::Stateless |
                                                 QStringConverter::Flag::ConvertInitialBom);
    QString decoded = decoder(bytes);
    bool exact = !decoder.hasError() && QStringView(decoded).isValidUtf16();
    // The UTF-8 decoder reports every fault; those of UTF-16 and UTF-32 let
    // an odd length or a value outside Unicode through, so the text is
    // encoded again and must give the very bytes that were read.
    if (exact && encoding != QStringConverter::Utf8) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
        const QByteArray again = encoder(decoded);
        exact =
            QByteArrayView(again) == (first ? bytes.sliced(byteOrderMarkLength(encoding)) : bytes);
    }
    *text = std::move(decoded);
    return exact;
}

// The editor takes these two noncharacters for frame boundaries of its own,
// so they would come back as line breaks when saved.
bool hasForeignCharacters(const QString &text)
{
    return text.contains(QChar(0xfdd0)) || text.contains(QChar(0xfdd1));
}

QString invalidReason(QStringConverter::Encoding encoding)
{
    return FileMessages::notValidText(familyName(encoding));
}

// Where the piece that starts at `begin` ends: just after the first line
// feed at or past `begin + size`, on a whole code unit of the encoding.
qsizetype pieceEnd(const QByteArray &bytes, qsizetype begin, qsizetype size,
                   QStringConverter::Encoding encoding)
{
    const qsizetype unit = codeUnitSize(encoding);
    qsizetype at = begin + size;
    at -= at % unit;
    const char *data = bytes.constData();
    const qsizetype total = bytes.size();
    if (unit == 1) {
        if (at >= total)
            return total;
        const void *found = std::memchr(data + at, '\n', size_t(total - at));
        return found ? static_cast<const char *>(found) - data + 1 : total;
    }
    const bool littleEndian =
        encoding == QStringConverter::Utf16LE || encoding == QStringConverter::Utf32LE;
    for (; at + unit <= total; at += unit) {
        bool lineFeed = true;
        for (qsizetype i = 0; i < unit && lineFeed; ++i) {
            const char expected = (littleEndian ? i == 0 : i == unit - 1) ? '\n' : '\0';
            lineFeed = data[at + i] == expected;
        }
        if (lineFeed)
            return at + unit;
    }
    return total;
}

} // namespace

bool StrictDecoder::decode(const QByteArray &bytes, QString *text, QString *error)
{
    const QStringConverter::Encoding encoding = encodingOf(bytes);
    QString decoded;
    if (!decodeExactly(bytes, encoding, true, &decoded)) {
        *error = invalidReason(encoding);
        return false;
    }
    if (hasForeignCharacters(decoded)) {
        *error = FileMessages::foreignCharacters();
        return false;
    }
    *text = std::move(decoded);
    return true;
}

bool StrictDecoder::decodeInPieces(const QByteArray &bytes, qsizetype pieceBytes,
                                   QList<QString> *pieces, QString *error,
                                   const std::atomic_bool *stop)
{
    const QStringConverter::Encoding encoding = encodingOf(bytes);
    QList<QString> decoded;
    // A decoding fault anywhere is the reason given, as for the whole text,
    // even where a piece before it holds a character the editor cannot keep.
    bool foreign = false;
    qsizetype begin = 0;
    do {
        if (stop && stop->load()) {
            error->clear();
            return false;
        }
        const qsizetype end = pieceEnd(bytes, begin, qMax(pieceBytes, qsizetype(1)), encoding);
        QString piece;
        if (!decodeExactly(QByteArrayView(bytes).sliced(begin, end - begin), encoding, begin == 0,
                           &piece)) {
            *error = invalidReason(encoding);
            return false;
        }
        foreign = foreign || hasForeignCharacters(piece);
        decoded.append(std::move(piece));
        begin = end;
    } while (begin < bytes.size());
    if (foreign) {
        *error = FileMessages::foreignCharacters();
        return false;
    }
    *pieces = std::move(decoded);
    return true;
}
