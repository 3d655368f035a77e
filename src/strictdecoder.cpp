#include "strictdecoder.h"

#include "filemessages.h"
#include "textreader.h"

#include <QStringDecoder>
#include <QStringEncoder>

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
    TextReader::Text text;
    if (!TextReader::decode(bytes, pieceBytes, &text, error, stop, 0, TextReader::LineEnds::AsRead))
        return false;
    *pieces = std::move(text.pieces);
    return true;
}

QStringConverter::Encoding StrictDecoder::encodingOf(QByteArrayView bytes)
{
    const QStringConverter::Encoding encoding =
        QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    if (encoding != QStringConverter::Utf32LE)
        return encoding;
    // FF FE 00 00 is also the UTF-16LE mark followed by U+0000. A first
    // character that no UTF-32 text begins with, beyond Unicode or in the
    // planes no character is assigned to, means UTF-16: the next two UTF-16
    // characters read as one UTF-32 value give just that.
    if (bytes.size() >= 8) {
        const uchar *unit = reinterpret_cast<const uchar *>(bytes.data()) + 4;
        const quint32 first = quint32(unit[0]) | quint32(unit[1]) << 8 | quint32(unit[2]) << 16 |
                              quint32(unit[3]) << 24;
        const bool unassignedPlane = first >= 0x40000 && first < 0xe0000;
        if (first > 0x10ffff || unassignedPlane)
            return QStringConverter::Utf16LE;
    }
    return encoding;
}

QString StrictDecoder::invalidReason(QStringConverter::Encoding encoding)
{
    return FileMessages::notValidText(familyName(encoding));
}
