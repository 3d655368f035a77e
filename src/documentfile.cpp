#include "documentfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextDocument>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Follows a chain of symbolic links, so that a save writes to the file the
// link names and the link itself stays.
QString resolvedTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// Replacing the file with a new one would turn a device into a plain file,
// split a hard link, or hand another user's file to us.
bool mustWriteInPlace(const QString &target)
{
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(target).constData(), &status) != 0)
        return false; // a new file
    return !S_ISREG(status.st_mode) || status.st_nlink > 1 || status.st_uid != ::geteuid();
#else
    Q_UNUSED(target);
    return false;
#endif
}

void normaliseLineEnds(QString *text)
{
    // Most files have no carriage return at all; one scan tells.
    if (!text->contains(QLatin1Char('\r')))
        return;
    text->replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text->replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

DocumentFile::DocumentFile(const QString &filePath) : path(filePath) {}

DocumentFile::~DocumentFile() = default;

bool DocumentFile::fail(const QString &reason)
{
    error = reason;
    return false;
}

bool DocumentFile::openForReading()
{
    // Not in text mode: that would drop every carriage return, also those
    // that are a line end of their own.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return fail(file->errorString());
    device = std::move(file);
    return true;
}

bool DocumentFile::read(QString *text)
{
    const QByteArray bytes = device->readAll();
    if (device->error() != QFileDevice::NoError)
        return fail(device->errorString());

    // A byte-order mark chooses the encoding, as in a default text stream;
    // without one the text is UTF-8.
    const QStringConverter::Encoding encoding =
        QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString decoded = decoder(bytes);
    if (decoder.hasError()) {
        return fail(QCoreApplication::translate("MainWindow", "The file is not valid %1 text")
                        .arg(QString::fromLatin1(QStringConverter::nameForEncoding(encoding))));
    }

    // The editor takes these two noncharacters for frame boundaries of its
    // own, so they would come back as line breaks when saved.
    if (decoded.contains(QChar(0xfdd0)) || decoded.contains(QChar(0xfdd1))) {
        return fail(QCoreApplication::translate(
            "MainWindow", "The file contains characters that the editor cannot keep"));
    }

    normaliseLineEnds(&decoded);
    *text = decoded;
    return true;
}

bool DocumentFile::openForWriting()
{
    const QString target = resolvedTarget(path);
    // Text mode writes the platform's line end for each line feed.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Text;
    if (mustWriteInPlace(target)) {
        device = std::make_unique<QFile>(target);
    } else {
        auto file = std::make_unique<QSaveFile>(target);
        // Where the folder cannot be written but the file can, writing in
        // place is the only way to save at all.
        file->setDirectWriteFallback(true);
        device = std::move(file);
    }
    if (!device->open(mode))
        return fail(device->errorString());
    return true;
}

bool DocumentFile::write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // A short write reports no error of its own; the next one tells why.
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = device->write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            return fail(device->errorString());
        written += count;
    }
    // Flushed here, because a failure inside commit() or close() loses its reason.
    if (!device->flush())
        return fail(device->errorString());

    if (auto *saveFile = dynamic_cast<QSaveFile *>(device.get())) {
        // Syncs to disk and only then replaces the original.
        if (!saveFile->commit())
            return fail(saveFile->errorString());
        return true;
    }

    device->close();
    if (device->error() != QFileDevice::NoError)
        return fail(device->errorString());
    return true;
}

QString DocumentFile::textOf(const QTextDocument &document)
{
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}
