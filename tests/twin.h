#ifndef TWIN_H
#define TWIN_H

#include "plaintextedit.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTextCursor>
#include <QTextEdit>

// The editor beside a QTextEdit that keeps the toolkit's own layout: both get
// the same font, text, options and size and are driven in lockstep, so that a
// test can ask where the two differ.
//
// The toolkit's layout finishes its work in steps from the event loop: right
// after setPlainText it has laid out only part of the blocks and its scroll
// range is an estimate, and an edit typed before it finishes leaves it with
// blocks that are never laid out. So the reference is made to finish after
// every step that goes through the fixture, and again before every
// comparison; a test that changes both editors directly calls settle().
struct Twin
{
    PlainTextEdit ours;
    QTextEdit theirs;

    explicit Twin(QSize size = QSize(400, 300), const QFont &font = QFont());

    QList<QTextEdit *> both() { return {&ours, &theirs}; }
    bool exposed();

    void setText(const QString &text);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Typed as a keyboard would send it, whatever the script.
    void type(const QString &text);
    void resize(QSize size);
    void wheel(int notches);
    void click(QPoint at);
    // Pressed at one point and released at another, as a mouse selects.
    void drag(QPoint from, QPoint to);
    // Handles what is pending and has the toolkit's layout finish its work.
    void settle();
    // What a click at `at` in the view would hit in the editor. A hit test
    // leaves the text engine's state for the lines it met otherwise than it
    // found them, and that changes what is drawn after it (a tab in a
    // right-to-left line): the toolkit's editor is asked the same.
    QTextCursor hit(QPoint at);
    // Whether the toolkit's layout has laid out every block; settle() makes
    // it so.
    bool referenceFinished() const;

    // What the screen holds for our viewport, pixels scrolled by copying
    // included, and how it differs from a fresh rendering of it.
    QImage onScreen();
    QString stale();

    // The first way in which the two differ (text, cursor, lines, pixels,
    // caret, scroll ranges, clicks, what a screen reader is told: where a
    // character is, its line, what a point is), or an
    // empty string. Without `probe`, no clicks and no screen reader: what
    // is drawn and where only; without `screenReader`, no screen reader.
    QString difference(bool probe = true, bool screenReader = true);
};

#endif
