#include "plaintextedit.h"

#include "documentfile.h"
#include "lazydocumentlayout.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

PlainTextEdit::PlainTextEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    // Only what is shown is laid out, however long the document.
    document()->setDocumentLayout(new LazyDocumentLayout(document()));
    // Kerning and ligatures are what plain text can do without: shaping
    // them costs half of all layout. Scripts that need shaping still get it.
    QFont plain = font();
    plain.setStyleStrategy(QFont::StyleStrategy(plain.styleStrategy() | QFont::PreferNoShaping));
    setFont(plain);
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
