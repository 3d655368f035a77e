#include "strictdecoder.h"

#include <QCoreApplication>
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

} // namespace

bool StrictDecoder::decode(const QByteArray &bytes, QString *text, QString *error)
{
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(bytes);
    const QStringConverter::Encoding encoding = marked.value_or(QStringConverter::Utf8);

    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString decoded = decoder(bytes);
    bool exact = !decoder.hasError() && QStringView(decoded).isValidUtf16();
    // The UTF-8 decoder reports every fault; those of UTF-16 and UTF-32 let
    // an odd length or a value outside Unicode through, so the text is
    // encoded again and must give the very bytes that were read.
    if (exact && encoding != QStringConverter::Utf8) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
        const QByteArray again = encoder(decoded);
        exact =
            QByteArrayView(again) == QByteArrayView(bytes).sliced(byteOrderMarkLength(encoding));
    }
    if (!exact) {
        *error = QCoreApplication::translate("MainWindow", "The file is not valid %1 text")
                     .arg(familyName(encoding));
        return false;
    }

    // The editor takes these two noncharacters for frame boundaries of its
    // own, so they would come back as line breaks when saved.
    if (decoded.contains(QChar(0xfdd0)) || decoded.contains(QChar(0xfdd1))) {
        *error = QCoreApplication::translate(
            "MainWindow", "The file contains characters that the editor cannot keep");
        return false;
    }
    *text = std::move(decoded);
    return true;
}
