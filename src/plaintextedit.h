#ifndef PLAINTEXTEDIT_H
#define PLAINTEXTEDIT_H

#include <QTextEdit>

class LazyDocumentLayout;

// A QTextEdit that takes only plain text from the clipboard and from drops,
// and gives out only plain text to copy, cut and drag.
//
// The documents are plain text files: formatting or pictures pasted from a web
// page would show in the editor but never reach the file, and a pasted picture
// would be saved as a stray U+FFFC character. setAcceptRichText(false) is not
// enough, because the editor still turns Markdown offered first into
// formatting, so every insertion goes through the text of the mime data.
//
// Its document is laid out only where it is shown (LazyDocumentLayout). What
// comes into view is laid out before it is drawn or scrolled in, and where
// that corrects the estimated text above the view, the view moves with it,
// so that nothing on screen jumps and no copied pixels go stale.
class PlainTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit PlainTextEdit(QWidget *parent = nullptr);

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private slots:
    void followViewTop(qreal y);

private:
    LazyDocumentLayout *lazyLayout() const;

    // Set while the view follows a correction: the text on screen has not
    // moved, so no pixels may be scrolled.
    bool following = false;
};

#endif
