#include "plaintextedit.h"

#include "documentfile.h"
#include "lazydocumentlayout.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

PlainTextEdit::PlainTextEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    // Only what is shown is laid out, however long the document.
    auto *layout = new LazyDocumentLayout(document());
    document()->setDocumentLayout(layout);
    connect(layout, SIGNAL(viewTopCorrected(qreal)), this, SLOT(followViewTop(qreal)));
}

LazyDocumentLayout *PlainTextEdit::lazyLayout() const
{
    return qobject_cast<LazyDocumentLayout *>(document()->documentLayout());
}

void PlainTextEdit::followViewTop(qreal y)
{
    following = true;
    verticalScrollBar()->setValue(qRound(y));
    following = false;
    if (LazyDocumentLayout *layout = lazyLayout())
        layout->setViewTop(verticalScrollBar()->value());
    // The text above the view changed height, and the view moved with it:
    // the text on screen is where it was, but for a block cut by the top.
    viewport()->update();
}

void PlainTextEdit::scrollContentsBy(int dx, int dy)
{
    LazyDocumentLayout *layout = lazyLayout();
    if (following || !layout)
        return following ? void() : QTextEdit::scrollContentsBy(dx, dy);
    // What comes into view is laid out before the pixels on screen move, with
    // the text on screen as the anchor.
    const LazyDocumentLayout::View view =
        layout->layOutView(verticalScrollBar()->value(), viewport()->height());
    layout->setViewTop(verticalScrollBar()->value());
    if (view.moved)
        viewport()->update();
    else
        QTextEdit::scrollContentsBy(dx, dy);
}

void PlainTextEdit::paintEvent(QPaintEvent *event)
{
    if (LazyDocumentLayout *layout = lazyLayout()) {
        layout->setViewTop(verticalScrollBar()->value());
        if (layout->layOutView(verticalScrollBar()->value(), viewport()->height()).moved)
            viewport()->update();
    }
    QTextEdit::paintEvent(event);
}

QMimeData *PlainTextEdit::createMimeDataFromSelection() const
{
    // Exactly the text a save would write, and nothing of the rich export
    // (HTML, Markdown, OpenDocument) the widget would add by default.
    auto *mime = new QMimeData;
    mime->setText(DocumentFile::plainText(textCursor().selectedText()));
    return mime;
}

bool PlainTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText() && !source->text().isEmpty();
}

void PlainTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !canInsertFromMimeData(source))
        return;
    QTextCursor cursor = textCursor();
    // Without a format of its own the pasted text would take the character
    // format at the cursor; plain text has none to keep.
    cursor.insertText(source->text(), QTextCharFormat());
    setTextCursor(cursor);
    ensureCursorVisible();
}
