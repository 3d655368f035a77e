// What a screen reader is told about the editor, beside what the toolkit's
// interface tells about its own editor with the same text, font and size:
// on ordinary text, and on a paragraph long enough to be laid out in
// stretches, which the toolkit's editor lays out whole.

#include "editoraccessible.h"
#include "lazydocumentlayout.h"
#include "testsupport.h"
#include "twin.h"

#include <QAccessible>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <cstring>
#include <functional>
#include <memory>

using namespace TestSupport;

namespace {

// Length of the long paragraph in UTF-16 units. The tests derive offsets from it, such as its
// middle at 500000, so the text built from it has to be exactly this long.
constexpr int paragraphLength = 1000000;

// Words with punctuation, runs of spaces, tabs, no-break spaces, marks and
// a character of two code units: what word and character moves stop at.
QString ordinaryText()
{
    // With the rest added below the text is 926 code units long, in five paragraphs, the second of
    // them empty. Rows further down use fixed offsets into it: the paragraph breaks at 139 and
    // 140, for one, lie inside the deletion from 100 to 160. A change to the wording moves what
    // those offsets hit.
    QString text = QStringLiteral(
        "Hello, world! This is (a) test.  Two spaces\tand a tab; [brackets] {braces} "
        "a-b-c x=y/z \"quoted\" it's e.g. Mr. Smith went home. Did he? Yes!\n"
        "\n"
        "na\u00efve cafe\u0301 jalape\u00f1o \u2014 dash\u00a0no-break \U0001F600 "
        "emoji...   end\n");
    // Twelve times 60 characters in one paragraph, so that line boundaries fall inside a paragraph
    // and not just at its ends.
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("A paragraph that wraps over several lines, word after word; ");
    text += QStringLiteral("\nlast line");
    return text;
}

// About a megabyte of words with a number now and then, commas and periods,
// a combining mark and a no-break space.
QString longParagraph()
{
    const QStringList words{QStringLiteral("the"),        QStringLiteral("quick"),
                            QStringLiteral("brown"),      QStringLiteral("fox,"),
                            QStringLiteral("jumps"),      QStringLiteral("over"),
                            QStringLiteral("lazy"),       QStringLiteral("dogs."),
                            QStringLiteral("na\u00efve"), QStringLiteral("extraordinarily"),
                            QStringLiteral("cafe\u0301"), QStringLiteral("no\u00a0break")};
    // The seed is fixed, so every call returns the same text. The editing test relies on that when
    // it builds the paragraph a second time to compare it with what undoing restored.
    QRandomGenerator random(20270101);
    QString text;
    // The loop may overshoot by a little: its longest round adds 15 letters, two spaces and five
    // digits, 22 characters, which the spare 64 hold without another allocation.
    text.reserve(paragraphLength + 64);
    while (text.size() < paragraphLength) {
        text += words[random.bounded(words.size())];
        text += random.bounded(17) == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
        // The number gets no space after it, so it runs into the next word, as in "4711quick":
        // digits and letters side by side for the word queries.
        if (random.bounded(23) == 0)
            text += QString::number(random.bounded(100000));
    }
    // Cuts the overshoot off, perhaps in mid-word, to keep the length exact.
    text.truncate(paragraphLength);
    return text;
}

// The toolkit keeps one interface for an object in its cache and hands out the same pointer again.
// It owns the interface, so callers here don't delete it, and may compare pointers to tell whether
// two interfaces are the same.
QAccessibleInterface *access(QTextEdit *edit)
{
    return QAccessible::queryAccessibleInterface(edit);
}

// Asks for the text interface without a check, so the editor has to have one. The first test
// verifies that for the editor under test.
QAccessibleTextInterface *textOf(QTextEdit *edit)
{
    return access(edit)->textInterface();
}

// Texts of up to 60 characters appear as they are. Longer ones become their length and hash, since
// a query for a paragraph can return a million characters, which no failure message should carry.
// Answers are compared in this form, so long texts are told apart by length and hash.
QString shown(const QString &text)
{
    if (text.size() <= 60)
        return QLatin1Char('"') + text + QLatin1Char('"');
    return QStringLiteral("%1 characters (%2)").arg(text.size()).arg(qHash(text));
}

// Position and size as text, so that rectangles can be compared and reported like the other
// answers.
QString shown(const QRect &rect)
{
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// What an answer is asked for. At, Before and After also depend on a boundary type; the other
// three ignore the type passed along with them.
enum class Query { CharacterRect, At, Before, After, Attributes, Characters };

// What the interface of `edit` answers, where a rectangle on screen is
// given from its viewport's origin.
QString answer(QTextEdit *edit, Query query, QAccessible::TextBoundaryType type, int offset)
{
    // Each kind of answer is turned into one string, so that the same comparison and the same
    // failure message serve text, ranges, attributes and rectangles.
    QAccessibleTextInterface *text = textOf(edit);
    int start = -3;
    int end = -3;
    switch (query) {
    case Query::CharacterRect: {
        const QRect rect = text->characterRect(offset);
        // An empty rectangle is shown as it came. Moved by the window's place on screen, like the
        // valid ones below, it would differ between two editors that both answered with the same
        // empty rectangle.
        if (!rect.isValid())
            return QStringLiteral("empty ") + shown(rect);
        // The interface answers in screen coordinates, and the two editors stand at different
        // places. With a viewport at (500,200), a character at (510,230) is shown at (10,30),
        // which can be compared with the other's.
        return shown(rect.translated(-edit->viewport()->mapToGlobal(QPoint(0, 0))));
    }
    case Query::At:
        return shown(text->textAtOffset(offset, type, &start, &end)) +
               QStringLiteral(" %1-%2").arg(start).arg(end);
    case Query::Before:
        return shown(text->textBeforeOffset(offset, type, &start, &end)) +
               QStringLiteral(" %1-%2").arg(start).arg(end);
    case Query::After:
        return shown(text->textAfterOffset(offset, type, &start, &end)) +
               QStringLiteral(" %1-%2").arg(start).arg(end);
    case Query::Attributes:
        return text->attributes(offset, &start, &end) +
               QStringLiteral(" %1-%2").arg(start).arg(end);
    // The first range spans 43 characters, few enough to be shown in full. The second ends before
    // it starts, to compare what both make of a reversed range.
    case Query::Characters:
        // From a little before to a little after, across lines and paragraphs.
        return shown(text->text(offset - 3, offset + 40)) + QLatin1Char(' ') +
               shown(text->text(offset, offset - 2));
    }
    return QString();
}

// The first offset of `offsets` for which the two interfaces answer
// otherwise, or an empty string.
QString differenceAt(Twin &twin, Query query, QAccessible::TextBoundaryType type,
                     const QList<int> &offsets)
{
    // Stops at the first difference, so a failure names one offset with both answers. An empty
    // result means that the two agreed at all the offsets given.
    for (const int offset : offsets) {
        const QString mine = answer(&twin.ours, query, type, offset);
        const QString theirs = answer(&twin.theirs, query, type, offset);
        if (mine != theirs) {
            return QStringLiteral("at %1: %2, the toolkit's %3").arg(offset).arg(mine, theirs);
        }
    }
    return QString();
}

// Where points on a grid over the view and around it land.
QString differenceAtPoints(Twin &twin)
{
    // One size serves for both, so the viewports have to be equally large. The tests check that
    // the two editors match before they come here.
    const QSize size = twin.ours.viewport()->size();
    // The grid starts three pixels outside the view and ends up to two pixels past its far edges,
    // so points beside the text and beyond the viewport are asked about too.
    for (int y = -3; y < size.height() + 3; y += 5) {
        for (int x = -3; x < size.width() + 3; x += 11) {
            const QPoint at(x, y);
            // The interface takes a point on screen, so the same point of the view is mapped
            // through each editor's own viewport.
            const int mine =
                textOf(&twin.ours)->offsetAtPoint(twin.ours.viewport()->mapToGlobal(at));
            const int theirs =
                textOf(&twin.theirs)->offsetAtPoint(twin.theirs.viewport()->mapToGlobal(at));
            if (mine != theirs)
                return QStringLiteral("(%1,%2) is at %3, the toolkit's %4")
                    .arg(x)
                    .arg(y)
                    .arg(mine)
                    .arg(theirs);
        }
    }
    return QString();
}

// The offsets of the characters in view, `count` of them spread evenly,
// every offset around the start of each line in view, and with many, every
// offset of the first lines.
QList<int> offsetsInView(Twin &twin, int count)
{
    // The range in view is read from the toolkit's editor, the reference: from the character at
    // the top left corner to the one at the bottom right.
    const QSize size = twin.theirs.viewport()->size();
    const int first = twin.theirs.cursorForPosition(QPoint(0, 0)).position();
    const int last = twin.theirs.cursorForPosition(QPoint(size.width(), size.height())).position();
    QList<int> offsets;
    // With 2500 characters in view and a count of 200 the step is 12. With fewer characters than
    // the count the division gives 0, and without the lower bound of 1 the loop would not advance.
    const int step = qMax(1, (last - first) / count);
    for (int offset = first; offset <= last; offset += step)
        offsets << offset;
    // The even steps can skip over a word or a space. A count of 100 or more therefore adds the
    // first 200 offsets without gaps.
    if (count >= 100) {
        for (int offset = first; offset < qMin(last, first + 200); ++offset)
            offsets << offset;
    }
    // Goes down the view by one line's height at a time and takes the seven offsets around the
    // character at the left edge, where one line ends and the next begins. Some offsets come up
    // twice, and at the very start of the text some are negative; both are fine as questions.
    for (int y = 0; y < size.height(); y += twin.theirs.fontMetrics().lineSpacing()) {
        const int start = twin.theirs.cursorForPosition(QPoint(0, y)).position();
        for (int offset = start - 3; offset <= start + 3; ++offset)
            offsets << offset;
    }
    return offsets;
}

// Every offset a query may be given, the out-of-range ones included.
QList<int> everyOffset(Twin &twin)
{
    QList<int> offsets;
    // The character count includes the final paragraph separator, so the last position of a cursor
    // is one less than the count. For the ordinary text, 926 characters with a count of 927, the
    // offsets run from -2 to 928.
    for (int offset = -2; offset <= twin.theirs.document()->characterCount() + 1; ++offset)
        offsets << offset;
    return offsets;
}

QList<int> paragraphEnds(Twin &twin)
{
    // Offsets at both ends of the text, with one just outside on either side: -1, and the count
    // itself, which is one past the last cursor position.
    const int count = twin.theirs.document()->characterCount();
    return {-1, 0, 1, 2, 3, 7, count - 4, count - 3, count - 2, count - 1, count};
}

// Gives both editors the same selection, with the cursor at its second end. An anchor of 20 and a
// position of 14 select backwards; equal values place the cursor without a selection. The twin is
// settled before the caller compares anything.
void placeCursor(Twin &twin, int anchor, int position)
{
    for (QTextEdit *edit : twin.both()) {
        QTextCursor cursor(edit->document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
    twin.settle();
}

// Tells whether the long paragraph really takes the path under test. Without this check a test
// could pass on a paragraph laid out whole. A document with another kind of layout makes the cast
// null and the answer false.
bool inStretches(Twin &twin)
{
    const auto *layout = qobject_cast<LazyDocumentLayout *>(twin.ours.document()->documentLayout());
    return layout && layout->isInStretches(twin.ours.document()->firstBlock());
}

// A line a fraction of a pixel wider than the page makes the toolkit's
// editor as wide, with a scroll bar that takes height from the view, where
// the editor knows of that line only once it is laid out: both keep the bar.
void setLongParagraph(Twin &twin)
{
    // The policy is set before the text, so that the text is laid out in a view whose height no
    // longer depends on how wide its lines turn out.
    for (QTextEdit *edit : twin.both())
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    twin.setText(longParagraph());
}

// Both show the long paragraph from its middle, with the same text on
// screen.
void showMiddle(Twin &twin)
{
    // The view is moved by way of the cursor, not by a scroll bar value: a position in the text
    // means the same in both editors, however much of it is laid out.
    placeCursor(twin, paragraphLength / 2, paragraphLength / 2);
}

// Packs the state's flags into one number, so that two states can be compared as a whole, flags
// this test doesn't mention included, and printed in hexadecimal. The value starts at 0 in case
// the structure is smaller, and the assertion stops the build should it ever be larger.
quint64 bits(QAccessible::State state)
{
    quint64 value = 0;
    static_assert(sizeof(state) <= sizeof(value));
    std::memcpy(&value, &state, sizeof(state));
    return value;
}

// A question with the name it goes by. The name is both the title of a test row and the key by
// which the row finds its question again, so names have to differ from one another.
struct NamedQuery
{
    QString name;
    Query query;
    QAccessible::TextBoundaryType type;
};

// Every question asked of both.
QList<NamedQuery> queries()
{
    // These three don't depend on a boundary, so the type given here is a filler.
    QList<NamedQuery> all{
        {QStringLiteral("character rectangles"), Query::CharacterRect, QAccessible::CharBoundary},
        {QStringLiteral("attributes"), Query::Attributes, QAccessible::CharBoundary},
        {QStringLiteral("text between offsets"), Query::Characters, QAccessible::CharBoundary}};
    const QList<QPair<QString, QAccessible::TextBoundaryType>> types{
        {QStringLiteral("characters"), QAccessible::CharBoundary},
        {QStringLiteral("words"), QAccessible::WordBoundary},
        {QStringLiteral("lines"), QAccessible::LineBoundary},
        {QStringLiteral("sentences"), QAccessible::SentenceBoundary},
        {QStringLiteral("paragraphs"), QAccessible::ParagraphBoundary},
        {QStringLiteral("no boundary"), QAccessible::NoBoundary}};
    const QList<QPair<QString, Query>> ranges{{QStringLiteral("at"), Query::At},
                                              {QStringLiteral("before"), Query::Before},
                                              {QStringLiteral("after"), Query::After}};
    // Six boundaries times three directions make 18 questions, named like "words before offsets";
    // with the three above there are 21.
    for (const auto &[typeName, type] : types) {
        for (const auto &[rangeName, range] : ranges)
            all.append({typeName + QLatin1Char(' ') + rangeName + QStringLiteral(" offsets"), range,
                        type});
    }
    return all;
}

using Edit = std::function<void(QAccessibleEditableTextInterface *)>;

} // namespace

// Lets a test table hold a function as a column. The macro specialises a template in the toolkit's
// own scope, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class TestEditorAccessible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }
    void cleanup() { clearStoredSettings(); }

    void theEditorsOwn();
    void asTheToolkitEditor_data();
    void asTheToolkitEditor();
    void inStretches_data();
    void inStretches();
    void offsetsAtPoints_data();
    void offsetsAtPoints();
    void selections_data();
    void selections();
    void scrolling_data();
    void scrolling();
    void editing_data();
    void editing();
    void valueIsPlainText();

private:
    // The long paragraph, beside the toolkit's editor, for the rows that
    // only ask: the toolkit takes seconds to lay it out.
    Twin &longTwin();
    // Made when first asked for and kept for the following rows. Those rows may move the cursor
    // and scroll, but must not change the text. A test that edits the paragraph makes a twin of
    // its own.
    std::unique_ptr<Twin> longParagraphTwin;
};

Twin &TestEditorAccessible::longTwin()
{
    // This function returns a reference, so it can't use the test macros, which return nothing. If
    // a window doesn't appear, the text is left out and the twin is kept as it is; the caller has
    // to check that it is exposed before using it.
    if (!longParagraphTwin) {
        longParagraphTwin = std::make_unique<Twin>();
        if (QTest::qWaitForWindowExposed(&longParagraphTwin->ours) &&
            QTest::qWaitForWindowExposed(&longParagraphTwin->theirs))
            setLongParagraph(*longParagraphTwin);
    }
    return *longParagraphTwin;
}

void TestEditorAccessible::theEditorsOwn()
{
    Twin twin;
    QVERIFY(twin.exposed());
    twin.setText(ordinaryText());
    QAccessibleInterface *ours = access(&twin.ours);
    QAccessibleInterface *theirs = access(&twin.theirs);
    // Makes sure that the two sides really differ in kind. If both editors got the toolkit's
    // interface, the comparisons in the other tests would compare it with itself and pass.
    QVERIFY(dynamic_cast<EditorAccessible *>(ours));
    QVERIFY(!dynamic_cast<EditorAccessible *>(theirs));
    QVERIFY(ours->textInterface());
    QVERIFY(ours->editableTextInterface());
    QCOMPARE(ours->role(), QAccessible::EditableText);
    QCOMPARE(ours->role(), theirs->role());

    // Name, description and value, as set and as the text changes.
    for (QTextEdit *edit : twin.both()) {
        edit->setAccessibleName(QStringLiteral("Text"));
        edit->setAccessibleDescription(QStringLiteral("The document"));
    }
    for (const QAccessible::Text kind :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
        // Help was not set in either editor, so this also compares what both say when there is
        // nothing to tell.
        QCOMPARE(ours->text(kind), theirs->text(kind));
    }
    // Checked against the text itself as well, since two equally empty names would pass the
    // comparison above.
    QCOMPARE(ours->text(QAccessible::Name), QStringLiteral("Text"));
    QCOMPARE(ours->textInterface()->characterCount(), theirs->textInterface()->characterCount());

    // The state as the editor's settings change it.
    const QList<std::function<void(QTextEdit *)>> settings{
        [](QTextEdit *) {},
        [](QTextEdit *edit) { edit->setReadOnly(true); },
        [](QTextEdit *edit) { edit->setFocusPolicy(Qt::StrongFocus); },
        [](QTextEdit *edit) { edit->setReadOnly(false); },
        [](QTextEdit *edit) { edit->setEnabled(false); },
        [](QTextEdit *edit) { edit->setEnabled(true); },
    };
    for (int i = 0; i < settings.size(); ++i) {
        for (QTextEdit *edit : twin.both())
            settings[i](edit);
        // Only one of the two windows can be the active one.
        QAccessible::State mine = ours->state();
        QAccessible::State other = theirs->state();
        // Whether the window is active is checked against the window itself, then cleared in both
        // copies, so that the one flag which may rightly differ doesn't spoil the comparison of
        // the others.
        QCOMPARE(bool(mine.active), twin.ours.isActiveWindow());
        mine.active = other.active = false;
        QVERIFY2(bits(mine) == bits(other),
                 qPrintable(QStringLiteral("setting %1: state %2, the toolkit's %3")
                                .arg(i)
                                .arg(bits(mine), 0, 16)
                                .arg(bits(other), 0, 16)));
    }
    QVERIFY(ours->state().editable && ours->state().multiLine && ours->state().selectableText);
    QVERIFY(ours->state().focusable);

    // The same children (the viewport, the scroll bars' frames), where the
    // toolkit has them, and the same way back up.
    QCOMPARE(ours->childCount(), theirs->childCount());
    // With no children on either side the loop below would pass without comparing anything.
    QVERIFY(ours->childCount() > 0);
    // Rectangles are compared from each editor's own corner, as the two windows stand at different
    // places on screen.
    const QPoint ourOrigin = twin.ours.mapToGlobal(QPoint(0, 0));
    const QPoint theirOrigin = twin.theirs.mapToGlobal(QPoint(0, 0));
    for (int i = 0; i < ours->childCount(); ++i) {
        QAccessibleInterface *mine = ours->child(i);
        QAccessibleInterface *other = theirs->child(i);
        QVERIFY(mine && other);
        QCOMPARE(mine->role(), other->role());
        QCOMPARE(mine->object()->objectName(), other->object()->objectName());
        QCOMPARE(mine->rect().translated(-ourOrigin), other->rect().translated(-theirOrigin));
        // Going down to a child and back up has to lead to the very same interface object, not
        // just to an equal one.
        QCOMPARE(mine->parent(), ours);
        QCOMPARE(ours->indexOfChild(mine), i);
    }
    QCOMPARE(ours->child(0)->object(), twin.ours.viewport());
    QCOMPARE(ours->rect().translated(-ourOrigin), theirs->rect().translated(-theirOrigin));
}

void TestEditorAccessible::asTheToolkitEditor_data()
{
    QTest::addColumn<QString>("query");
    // One row for each question, so that a failure names the question and the others still run.
    // The row carries the name, and the test looks the question up by it.
    for (const NamedQuery &query : queries())
        QTest::newRow(qPrintable(query.name)) << query.name;
}

void TestEditorAccessible::asTheToolkitEditor()
{
    QFETCH(QString, query);
    // Another font than the application's, which the document's formats
    // take.
    QFont font;
    font.setPointSizeF(font.pointSizeF() * 1.5);
    Twin twin(QSize(400, 300), font);
    QVERIFY(twin.exposed());
    twin.setText(ordinaryText());
    // Both scrolled a little, with the cursor and a selection elsewhere: an
    // offset out of range leaves a query where the cursor is.
    twin.resize(QSize(260, 140));
    for (QTextEdit *edit : twin.both())
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum() / 2);
    placeCursor(twin, 20, 14);
    // The editors have to look alike before their interfaces are compared. Otherwise a difference
    // in scrolling or layout would show up as a wrong answer to a query.
    QVERIFY2(twin.difference().isEmpty(), qPrintable(twin.difference()));
    for (const NamedQuery &asked : queries()) {
        if (asked.name != query)
            continue;
        // For this text these are 931 offsets, each asked of both editors.
        const QString difference = differenceAt(twin, asked.query, asked.type, everyOffset(twin));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
}

void TestEditorAccessible::inStretches_data()
{
    QTest::addColumn<int>("key");
    // A key of 0 stands for no key: the view stays at the middle, where the test puts it first.
    QTest::newRow("the middle") << 0;
    QTest::newRow("the start") << int(Qt::Key_Home);
    QTest::newRow("the end") << int(Qt::Key_End);
}

void TestEditorAccessible::inStretches()
{
    QFETCH(int, key);
    Twin &twin = longTwin();
    QVERIFY(twin.exposed());
    // The qualifier is needed: inside this class the plain name means the test function itself,
    // not the helper above.
    QVERIFY(::inStretches(twin));
    // The twin is shared with the rows before this one, which may have left it at either end, so
    // each row starts from the middle again.
    showMiddle(twin);
    // Control with Home or End takes both editors from the middle to that end of the paragraph in
    // one jump.
    if (key != 0)
        twin.key(Qt::Key(key), Qt::ControlModifier);
    QVERIFY2(twin.difference().isEmpty(), qPrintable(twin.difference()));
    const QList<int> many = offsetsInView(twin, 200);
    // The whole paragraph is the answer to a few queries: fewer offsets.
    const QList<int> few = offsetsInView(twin, 8);
    for (const NamedQuery &asked : queries()) {
        const bool whole = asked.type == QAccessible::SentenceBoundary ||
                           asked.type == QAccessible::ParagraphBoundary ||
                           asked.type == QAccessible::NoBoundary;
        // A word or a line is short, so the many offsets cost little. The sentence, paragraph and
        // boundless queries may each copy up to a million characters and hash them, in both
        // editors.
        QString difference = differenceAt(twin, asked.query, asked.type, whole ? few : many);
        QVERIFY2(difference.isEmpty(),
                 qPrintable(asked.name + QStringLiteral(", in view: ") + difference));
        // Far from the view, where only offsets mean the same in both.
        if (key == 0 && asked.query != Query::CharacterRect) {
            difference = differenceAt(twin, asked.query, asked.type, paragraphEnds(twin));
            QVERIFY2(difference.isEmpty(),
                     qPrintable(asked.name + QStringLiteral(", at the ends: ") + difference));
        }
    }
}

void TestEditorAccessible::offsetsAtPoints_data()
{
    QTest::addColumn<bool>("stretches");
    QTest::newRow("ordinary text") << false;
    QTest::newRow("long paragraph") << true;
}

void TestEditorAccessible::offsetsAtPoints()
{
    QFETCH(bool, stretches);
    Twin twin;
    QVERIFY(twin.exposed());
    if (stretches) {
        setLongParagraph(twin);
        showMiddle(twin);
    } else {
        twin.setText(ordinaryText());
    }
    QVERIFY2(twin.difference().isEmpty(), qPrintable(twin.difference()));
    QString difference = differenceAtPoints(twin);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The same grid again after scrolling, since the offset at a point depends on how far the view
    // has moved.
    twin.wheel(-3);
    QVERIFY2(twin.difference().isEmpty(), qPrintable(twin.difference()));
    difference = differenceAtPoints(twin);
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("three notches down: ") + difference));
}

void TestEditorAccessible::selections_data()
{
    QTest::addColumn<bool>("stretches");
    QTest::newRow("ordinary text") << false;
    QTest::newRow("long paragraph") << true;
}

void TestEditorAccessible::selections()
{
    QFETCH(bool, stretches);
    Twin twin;
    QVERIFY(twin.exposed());
    if (stretches)
        setLongParagraph(twin);
    else
        twin.setText(ordinaryText());
    // An offset with at least 30 characters before it and more than 77 after it in either text,
    // the furthest that the steps below reach.
    const int middle = stretches ? paragraphLength / 2 : 30;
    // Compares the editors first, then what their interfaces say about selections and cursor, and
    // reports the first difference. The name passed in goes into the message, because the line
    // reported is the same for all the steps.
    const auto same = [&twin](const QString &after) {
        QAccessibleTextInterface *ours = textOf(&twin.ours);
        QAccessibleTextInterface *theirs = textOf(&twin.theirs);
        QString difference = twin.difference();
        const auto range = [](QAccessibleTextInterface *text, int index) {
            // Values that no selection has: an index for which the interface leaves the two
            // untouched shows as such, and not as a selection from 0 to 0.
            int start = -3;
            int end = -3;
            text->selection(index, &start, &end);
            return QStringLiteral("%1-%2").arg(start).arg(end);
        };
        // Index 0 is the one selection an editor can have; 1 and -1 compare how both answer for a
        // selection that doesn't exist.
        for (int index : {0, 1, -1}) {
            if (difference.isEmpty() && range(ours, index) != range(theirs, index)) {
                difference = QStringLiteral("selection %1 is %2, the toolkit's %3")
                                 .arg(index)
                                 .arg(range(ours, index), range(theirs, index));
            }
        }
        if (difference.isEmpty() && (ours->selectionCount() != theirs->selectionCount() ||
                                     ours->cursorPosition() != theirs->cursorPosition())) {
            difference = QStringLiteral("%1 selections, cursor at %2; the toolkit's %3, %4")
                             .arg(ours->selectionCount())
                             .arg(ours->cursorPosition())
                             .arg(theirs->selectionCount())
                             .arg(theirs->cursorPosition());
        }
        QVERIFY2(difference.isEmpty(), qPrintable(after + QStringLiteral(": ") + difference));
    };

    // Set in the editors, and read through the interfaces.
    placeCursor(twin, middle, middle + 25);
    same(QStringLiteral("a selection made in the editor"));
    // Equal counts could both be 0, so the number is checked on its own as well.
    QCOMPARE(textOf(&twin.ours)->selectionCount(), 1);
    // The cursor ends up before the anchor: with the middle at 30, the anchor is at 39 and the
    // cursor at 32.
    placeCursor(twin, middle + 9, middle + 2);
    same(QStringLiteral("a selection made backwards"));

    // Set through the interfaces, and read from the editors.
    const QList<QPair<QString, std::function<void(QAccessibleTextInterface *)>>> steps{
        {QStringLiteral("setCursorPosition"),
         [middle](QAccessibleTextInterface *text) { text->setCursorPosition(middle + 40); }},
        {QStringLiteral("setSelection"),
         [middle](QAccessibleTextInterface *text) {
             text->setSelection(0, middle + 3, middle + 77);
         }},
        {QStringLiteral("setSelection backwards"),
         [middle](QAccessibleTextInterface *text) {
             text->setSelection(0, middle + 50, middle + 1);
         }},
        {QStringLiteral("setSelection of another index"),
         [middle](QAccessibleTextInterface *text) { text->setSelection(1, middle, middle + 5); }},
        {QStringLiteral("removeSelection of another index"),
         [](QAccessibleTextInterface *text) { text->removeSelection(1); }},
        {QStringLiteral("removeSelection"),
         [](QAccessibleTextInterface *text) { text->removeSelection(0); }},
        {QStringLiteral("addSelection"),
         [middle](QAccessibleTextInterface *text) {
             text->addSelection(middle + 10, middle + 20);
         }},
        {QStringLiteral("setCursorPosition out of range"),
         [](QAccessibleTextInterface *text) { text->setCursorPosition(-4); }},
    };
    for (const auto &[name, step] : steps) {
        step(textOf(&twin.ours));
        step(textOf(&twin.theirs));
        twin.settle();
        same(name);
    }
}

void TestEditorAccessible::scrolling_data()
{
    QTest::addColumn<bool>("stretches");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Offset 1200 lies beyond the 926 characters of the ordinary text; the test lengthens the text
    // first. From the half-way position it starts at, this row has to scroll down and the next one
    // up.
    QTest::newRow("ordinary text: down to the last line") << false << 1200 << 1205;
    QTest::newRow("ordinary text: back to the first") << false << 3 << 9;
    QTest::newRow("long paragraph: down")
        << true << paragraphLength / 2 + 5000 << paragraphLength / 2 + 5040;
    QTest::newRow("long paragraph: up")
        << true << paragraphLength / 2 - 3000 << paragraphLength / 2 - 2990;
    QTest::newRow("long paragraph: to its end") << true << paragraphLength - 20 << paragraphLength;
}

void TestEditorAccessible::scrolling()
{
    QFETCH(bool, stretches);
    QFETCH(int, from);
    QFETCH(int, to);
    Twin twin;
    QVERIFY(twin.exposed());
    QString text = stretches ? longParagraph() : ordinaryText();
    if (!stretches) {
        twin.resize(QSize(260, 140));
        // Each round adds 22 characters, so 17 rounds take the text from 926 to 1300.
        while (text.size() < 1300)
            text += QStringLiteral("\nmore text, more lines");
        twin.setText(text);
        // Starts half-way down, so that both directions have somewhere to go.
        for (QTextEdit *edit : twin.both())
            edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum() / 2);
        twin.settle();
    } else {
        setLongParagraph(twin);
        showMiddle(twin);
    }
    QVERIFY2(twin.difference().isEmpty(), qPrintable(twin.difference()));
    textOf(&twin.ours)->scrollToSubstring(from, to);
    textOf(&twin.theirs)->scrollToSubstring(from, to);
    twin.settle();
    // The same text on screen, at the same place.
    const QString difference = twin.difference();
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    const QRect view = twin.ours.viewport()->rect();
    const QRect start = textOf(&twin.ours)
                            ->characterRect(from)
                            .translated(-twin.ours.viewport()->mapToGlobal(QPoint(0, 0)));
    // Agreement alone is not enough: two editors that both failed to scroll would agree too. The
    // start of the range has to be in view, and an empty rectangle would fail here.
    QVERIFY(view.intersects(start));
    QCOMPARE(start, textOf(&twin.theirs)
                        ->characterRect(from)
                        .translated(-twin.theirs.viewport()->mapToGlobal(QPoint(0, 0))));
    // The bars' values are compared for the ordinary text alone. In the long paragraph the editor
    // knows a line only once it is laid out, so its bar may stand at another value with the same
    // text on screen.
    if (!stretches) {
        QCOMPARE(twin.ours.verticalScrollBar()->value(), twin.theirs.verticalScrollBar()->value());
    }
}

void TestEditorAccessible::editing_data()
{
    QTest::addColumn<bool>("stretches");
    QTest::addColumn<int>("at");
    QTest::addColumn<Edit>("edit");

    // Adds the same seven edits for either text. The functions run long after this one has
    // returned, so they keep a copy of the offset instead of a reference.
    const auto rows = [](const char *text, bool stretches, int at) {
        QTest::addRow("%s: inserted", text)
            << stretches << at << Edit([at](QAccessibleEditableTextInterface *e) {
                   e->insertText(at, QStringLiteral("inserted "));
               });
        QTest::addRow("%s: inserted twice where the first ended", text)
            << stretches << at << Edit([at](QAccessibleEditableTextInterface *e) {
                   e->insertText(at, QStringLiteral("one"));
                   // "one" is three characters long, so the second insertion begins where the
                   // first ended: at 20, then at 23. An undo history may join two such insertions
                   // into one step, and the test compares the number of steps.
                   e->insertText(at + 3, QStringLiteral("two"));
               });
        QTest::addRow("%s: lines inserted", text)
            << stretches << at << Edit([at](QAccessibleEditableTextInterface *e) {
                   // Two line breaks, so the paragraph is split in three, and the rest of it moves
                   // into a new one.
                   e->insertText(at, QStringLiteral("first\nsecond\n"));
               });
        QTest::addRow("%s: deleted", text)
            << stretches << at
            << Edit([at](QAccessibleEditableTextInterface *e) { e->deleteText(at, at + 12); });
        QTest::addRow("%s: deleted backwards, twice", text)
            << stretches << at << Edit([at](QAccessibleEditableTextInterface *e) {
                   // The end is given before the start here. Of the text from 20 on, this names 20
                   // to 24, and the next call 20 to 22 of what is left.
                   e->deleteText(at + 4, at);
                   e->deleteText(at, at + 2);
               });
        QTest::addRow("%s: replaced", text)
            << stretches << at << Edit([at](QAccessibleEditableTextInterface *e) {
                   e->replaceText(at, at + 7, QStringLiteral("replacement"));
               });
        QTest::addRow("%s: replaced by nothing, then typed over", text)
            << stretches << at << Edit([at](QAccessibleEditableTextInterface *e) {
                   // Replacing by nothing is a deletion, and replacing an empty range is an
                   // insertion: both limits of the same call.
                   e->replaceText(at, at + 3, QString());
                   e->replaceText(at, at, QStringLiteral("x"));
               });
    };
    rows("ordinary text", false, 20);
    // Slightly off the exact middle, and far from both ends of the paragraph.
    rows("long paragraph", true, paragraphLength / 2 + 3);
    QTest::newRow("ordinary text: out of range")
        << false << 20 << Edit([](QAccessibleEditableTextInterface *e) {
               e->insertText(-3, QStringLiteral("nowhere"));
               e->deleteText(-1, 4);
           });
    QTest::newRow("ordinary text: deleted across paragraphs")
        << false << 100
        << Edit([](QAccessibleEditableTextInterface *e) { e->deleteText(100, 160); });
    QTest::newRow("ordinary text: inserted at the end")
        << false << 0 << Edit([](QAccessibleEditableTextInterface *e) {
               // The offset equal to the text's length is the last valid one, just before the
               // final separator.
               e->insertText(int(ordinaryText().size()), QStringLiteral("!"));
           });
}

void TestEditorAccessible::editing()
{
    QFETCH(bool, stretches);
    QFETCH(int, at);
    QFETCH(Edit, edit);
    // A twin for each row, since the edits change the text; the shared one has to keep its own.
    Twin twin;
    QVERIFY(twin.exposed());
    if (stretches)
        setLongParagraph(twin);
    else
        twin.setText(ordinaryText());
    // The editors' own cursors elsewhere, where a query's cursor starts.
    placeCursor(twin, at + 30, at + 30);
    // Beyond the look of the editors this compares the number of steps to undo and redo, and
    // whether the document counts as modified, so an edit that gives the right text in a different
    // number of steps fails.
    const auto same = [&twin](const QString &after) {
        const QString difference = twin.difference();
        QVERIFY2(difference.isEmpty(), qPrintable(after + QStringLiteral(": ") + difference));
        QCOMPARE(twin.ours.document()->availableUndoSteps(),
                 twin.theirs.document()->availableUndoSteps());
        QCOMPARE(twin.ours.document()->availableRedoSteps(),
                 twin.theirs.document()->availableRedoSteps());
        QCOMPARE(twin.ours.document()->isModified(), twin.theirs.document()->isModified());
    };
    // The same function runs on both interfaces, so both get the same calls with the same offsets.
    edit(access(&twin.ours)->editableTextInterface());
    edit(access(&twin.theirs)->editableTextInterface());
    twin.settle();
    same(QStringLiteral("edited"));
    // Undone and redone in the same steps.
    int steps = 0;
    // The toolkit's document decides how many steps there are. The comparison after each one
    // catches a history of another length in the editor.
    while (twin.theirs.document()->isUndoAvailable()) {
        for (QTextEdit *e : twin.both())
            e->undo();
        same(QStringLiteral("undone %1").arg(++steps));
    }
    // The raw text is used because the plain text of a document turns no-break spaces into
    // ordinary ones, and both texts contain some. It separates paragraphs by a character of its
    // own, which is turned back into a line break.
    QCOMPARE(twin.ours.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'),
             stretches ? longParagraph() : ordinaryText());
    // As many steps forward as were undone, which brings back the edited text, compared at each
    // step on the way.
    for (int i = 0; i < steps; ++i) {
        for (QTextEdit *e : twin.both())
            e->redo();
        same(QStringLiteral("redone %1").arg(i + 1));
    }
}

void TestEditorAccessible::valueIsPlainText()
{
    // A value set from outside is text, as everything else the editor takes
    // in: markup stays characters, as it would be saved.
    PlainTextEdit editor;
    const QString markup = QStringLiteral("<b>not bold</b> &amp; <i>kept</i>");
    access(&editor)->setText(QAccessible::Value, markup);
    QCOMPARE(editor.toPlainText(), markup);
    QCOMPARE(access(&editor)->text(QAccessible::Value), markup);
    // A read-only editor has to keep its text when a value is set from outside.
    editor.setReadOnly(true);
    access(&editor)->setText(QAccessible::Value, QStringLiteral("other"));
    QCOMPARE(editor.toPlainText(), markup);
}

// Builds the main function with an application object for the widgets. The include after it is
// needed because the test class, with its slots, is declared in this source file and not in a
// header.
QTEST_MAIN(TestEditorAccessible)
#include "tst_editoraccessible.moc"
