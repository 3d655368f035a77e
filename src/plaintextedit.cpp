#include "plaintextedit.h"

#include <QMimeData>
#include <QTextCursor>

PlainTextEdit::PlainTextEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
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
