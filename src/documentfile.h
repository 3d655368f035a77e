#ifndef DOCUMENTFILE_H
#define DOCUMENTFILE_H

#include <QString>

#include <memory>

class QFileDevice;
class QTextDocument;

// Moves a whole document between a file and a string, so that nothing of the
// user's is lost on the way:
// - reading refuses text that does not decode cleanly instead of replacing the
//   bad bytes, and turns CRLF and lone CR line ends into LF;
// - writing goes to a temporary file that replaces the original only once it
//   is complete and on disk, so a failed save leaves the old file as it was.
//   Where replacing would change what the file is (a link, a device, another
//   user's file) it writes in place instead, still checking every step.
//
// Each step returns false on failure, and errorString() then gives the reason.
class DocumentFile
{
public:
    explicit DocumentFile(const QString &path);
    ~DocumentFile();
    DocumentFile(const DocumentFile &) = delete;
    DocumentFile &operator=(const DocumentFile &) = delete;

    bool openForReading();
    bool read(QString *text);

    bool openForWriting();
    bool write(const QString &text);

    QString errorString() const { return error; }

    // The document's text exactly as it stands: toPlainText() would turn
    // no-break spaces into spaces and line separators into line feeds.
    static QString textOf(const QTextDocument &document);

private:
    bool fail(const QString &reason);

    QString path;
    std::unique_ptr<QFileDevice> device;
    QString error;
};

#endif
