#ifndef PLAINTEXTEDIT_H
#define PLAINTEXTEDIT_H

#include <QTextEdit>

// A QTextEdit that takes only plain text from the clipboard and from drops,
// and gives out only plain text to copy, cut and drag.
//
// The documents are plain text files: formatting or pictures pasted from a web
// page would show in the editor but never reach the file, and a pasted picture
// would be saved as a stray U+FFFC character. setAcceptRichText(false) is not
// enough, because the editor still turns Markdown offered first into
// formatting, so every insertion goes through the text of the mime data.
class PlainTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit PlainTextEdit(QWidget *parent = nullptr);

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

#endif
