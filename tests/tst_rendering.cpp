// What the editor shows, beside the toolkit's own layout (the Twin fixture):
// what each draws, where each puts the cursor, what a click hits and what a
// screen reader is told must be the same after every step. Both are rendered
// in this process and the toolkit's layout is finished before each
// comparison, so the pictures need no committed reference and nothing here
// depends on the CPU or the DPI: only on the two layouts agreeing. Fonts
// decide which rows can run: a script that no font on the machine draws is
// skipped, and says so. The suite runs these tests with a desktop's fonts and
// again with DejaVu alone.

#include "lazydocumentlayout.h"
#include "testsupport.h"
#include "twin.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QPainter>
#include <QRandomGenerator>
#include <QRawFont>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <functional>

using namespace TestSupport;

namespace {

QString repeated(const QString &piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Lines of many lengths, of narrow and of wide letters, so that their
// estimated heights are far from the truth.
QString unevenLines(int count)
{
    QString text;
    const QString letters = QStringLiteral("iWmlM");
    for (int i = 0; i < count; ++i) {
        const QString word(1 + (i * 5) % 9, letters[i % letters.size()]);
        text += repeated(word + QLatin1Char(' '), (i * 37) % 41) + QStringLiteral("[%1]\n").arg(i);
    }
    return text;
}

// Lines of narrow letters, far shorter than their estimated heights.
QString narrowLines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += repeated(QStringLiteral("iiiii "), (i * 37) % 61) + QLatin1Char('\n');
    return text;
}

// Whether some font on this machine draws the character itself.
bool hasFontFor(char32_t character)
{
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (QRawFont::fromFont(QFont(family)).supportsCharacter(character))
            return true;
    }
    return false;
}

using Script = std::function<void(Twin &)>;

} // namespace

Q_DECLARE_METATYPE(Script)

class TestRendering : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }
    void cleanup() { clearStoredSettings(); }

    void drawsAsTheToolkitLayout_data();
    void drawsAsTheToolkitLayout();
    void drawsCaretAndSelectionsAsTheToolkitLayout();
    void fontWithLeading();
    void linesWiderThanThePage();
    void noStalePixelsOnScreen_data();
    void noStalePixelsOnScreen();
    void inUseAsTheToolkitEditor_data();
    void inUseAsTheToolkitEditor();
    void randomEditsAgainstTheToolkitLayout();
};

void TestRendering::drawsAsTheToolkitLayout_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("needs"); // a character some font must have

    const QString longText = sampleText(3000);
    QTest::newRow("typing into a fresh window") << Script([](Twin &t) {
        t.type(QStringLiteral("Hello"));
        t.key(Qt::Key_Return);
        t.type(QStringLiteral("world, and more words to wrap the second line of the text"));
    }) << QString();
    QTest::newRow("one-line file")
        << Script([](Twin &t) { t.setText(QStringLiteral("just one line")); }) << QString();
    QTest::newRow("short file") << Script([](Twin &t) {
        t.setText(QStringLiteral("first\nsecond\nthird"));
    }) << QString();
    QTest::newRow("long file") << Script([longText](Twin &t) {
        t.setText(longText);
        t.key(Qt::Key_Down);
    }) << QString();
    QTest::newRow("short file after a long one") << Script([longText](Twin &t) {
        t.setText(longText);
        t.key(Qt::Key_End, Qt::ControlModifier);
        t.setText(QStringLiteral("first\nsecond\nthird"));
    }) << QString();
    QTest::newRow("paste, undo and redo") << Script([](Twin &t) {
        t.setText(sampleText(30));
        QApplication::clipboard()->setText(sampleText(12));
        t.key(Qt::Key_Down);
        t.key(Qt::Key_V, Qt::ControlModifier);
        t.key(Qt::Key_Z, Qt::ControlModifier);
        t.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }) << QString();
    QTest::newRow("paste, undo, an empty paste and redo") << Script([](Twin &t) {
        t.setText(sampleText(30));
        QApplication::clipboard()->setText(sampleText(12));
        t.key(Qt::Key_Down);
        t.key(Qt::Key_V, Qt::ControlModifier);
        t.key(Qt::Key_Z, Qt::ControlModifier);
        QApplication::clipboard()->setText(QString());
        t.key(Qt::Key_V, Qt::ControlModifier);
        t.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(t.ours.toPlainText().size(), sampleText(30).size() + sampleText(12).size());
    }) << QString();
    QTest::newRow("select all, then type") << Script([](Twin &t) {
        t.setText(sampleText(30));
        t.key(Qt::Key_A, Qt::ControlModifier);
        t.type(QStringLiteral("x"));
    }) << QString();
    QTest::newRow("select all, then delete") << Script([](Twin &t) {
        t.setText(sampleText(30));
        t.key(Qt::Key_A, Qt::ControlModifier);
        t.key(Qt::Key_Delete);
    }) << QString();
    QTest::newRow("Ctrl+End, PgUp, Ctrl+Home, PgDn") << Script([longText](Twin &t) {
        t.setText(longText);
        t.key(Qt::Key_End, Qt::ControlModifier);
        t.key(Qt::Key_PageUp);
        t.key(Qt::Key_PageUp);
        t.key(Qt::Key_Home, Qt::ControlModifier);
        t.key(Qt::Key_PageDown);
        t.key(Qt::Key_PageDown);
    }) << QString();
    QTest::newRow("Ctrl+End") << Script([longText](Twin &t) {
        t.setText(longText);
        t.key(Qt::Key_End, Qt::ControlModifier);
    }) << QString();
    QTest::newRow("resize, then arrows") << Script([](Twin &t) {
        t.setText(sampleText(40));
        t.key(Qt::Key_Down);
        t.key(Qt::Key_End);
        t.resize(QSize(250, 300));
        t.key(Qt::Key_Down);
        t.key(Qt::Key_End);
        t.key(Qt::Key_Up);
        t.resize(QSize(520, 240));
        t.key(Qt::Key_Down);
        t.key(Qt::Key_Home);
    }) << QString();
    QTest::newRow("right-to-left and mixed paragraphs") << Script([](Twin &t) {
        t.setText(QStringLiteral("שלום עולם, זוהי פסקה בעברית שנמשכת מעבר לשורה אחת בחלון צר\n"
                                 "English first, then עברית in the middle, and English again\n"
                                 "עברית ואז English ואז שוב עברית\n"));
        t.key(Qt::Key_Down);
        t.key(Qt::Key_End);
        t.key(Qt::Key_Left, Qt::ShiftModifier);
    }) << QStringLiteral("ש");
    QTest::newRow("Arabic joining") << Script([](Twin &t) {
        t.setText(QStringLiteral("سلام عليكم ورحمة الله\nمرحبا بالعالم"));
    }) << QStringLiteral("س");
    QTest::newRow("emoji sequences") << Script([](Twin &t) {
        t.setText(QStringLiteral("family \U0001F468\u200D\U0001F469\u200D\U0001F467 and flag "
                                 "\U0001F1E9\U0001F1EA"));
        t.key(Qt::Key_End);
    }) << QStringLiteral("\U0001F468");
    QTest::newRow("kerning and ligatures") << Script([](Twin &t) {
        t.setText(QStringLiteral("AVATAR WAVE Ta To office affine flight"));
    }) << QString();
    QTest::newRow("CJK") << Script([](Twin &t) {
        t.setText(repeated(QStringLiteral("東京は日本の首都です。"), 60));
        t.key(Qt::Key_Down);
    }) << QString();
    QTest::newRow("tabs") << Script([](Twin &t) {
        t.setText(QStringLiteral("a\tb\tc\n\tindented\n1\t22\t333\t4444"));
        for (QTextEdit *edit : t.both())
            edit->setTabStopDistance(33);
    }) << QString();
    QTest::newRow("no-break-space paragraph") << Script([](Twin &t) {
        t.setText(repeated(QStringLiteral("word\u00A0"), 3000) + QStringLiteral("\nafter"));
        t.key(Qt::Key_Down);
        t.key(Qt::Key_End);
    }) << QString();
    for (const int length : {LazyDocumentLayout::longestWordWrappedRun,
                             LazyDocumentLayout::longestWordWrappedRun + 1}) {
        QTest::addRow("a run of %d characters in a paragraph", length) << Script([length](Twin &t) {
            t.setText(QStringLiteral("ordinary words before the run ") +
                      QString(length, QLatin1Char('x')) +
                      QStringLiteral(" and ordinary words after it, to wrap"));
            t.key(Qt::Key_Down);
            t.key(Qt::Key_PageDown);
        }) << QString();
    }
    QTest::newRow("a long URL") << Script([](Twin &t) {
        t.setText(QStringLiteral("see https://example.org/") +
                  repeated(QStringLiteral("path-segment/"), 400) + QStringLiteral(" done"));
    }) << QString();
    QTest::newRow("empty lines") << Script([](Twin &t) {
        t.setText(QStringLiteral("\n\n\nafter three empty lines\n\n"));
        t.key(Qt::Key_Down);
        t.key(Qt::Key_Down);
    }) << QString();
    QTest::newRow("no wrapping") << Script([](Twin &t) {
        for (QTextEdit *edit : t.both())
            edit->setLineWrapMode(QTextEdit::NoWrap);
        t.setText(QString(300, QLatin1Char('w')) + QStringLiteral("\nshort\n"));
        t.key(Qt::Key_End);
    }) << QString();
    QTest::newRow("wheel through the text") << Script([](Twin &t) {
        t.setText(sampleText(300));
        t.wheel(-5);
        t.wheel(-3);
        t.wheel(2);
    }) << QString();
    QTest::newRow("click after scrolling") << Script([](Twin &t) {
        t.setText(sampleText(300));
        t.wheel(-4);
        t.click(QPoint(120, 140));
        t.key(Qt::Key_Down, Qt::ShiftModifier);
    }) << QString();
    QTest::newRow("undo after typing and a one-line paste") << Script([](Twin &t) {
        t.setText(QStringLiteral("abc"));
        t.key(Qt::Key_End, Qt::ControlModifier);
        t.type(QStringLiteral("x"));
        QApplication::clipboard()->setText(QStringLiteral("one"));
        t.key(Qt::Key_V, Qt::ControlModifier);
        t.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(t.ours.toPlainText(), QStringLiteral("abcx"));
    }) << QString();
    QTest::newRow("a resize, then the scroll bar at its end") << Script([](Twin &t) {
        t.setText(unevenLines(186));
        t.resize(QSize(405, 159));
        for (QTextEdit *edit : t.both()) {
            QScrollBar *bar = edit->verticalScrollBar();
            bar->setSliderDown(true);
            bar->setSliderPosition(bar->maximum());
            bar->setSliderDown(false);
        }
        t.settle();
        // The end of the text is shown.
        const QRect last = t.ours.cursorRect(QTextCursor(t.ours.document()->lastBlock()));
        QVERIFY2(last.bottom() < t.ours.viewport()->height(),
                 qPrintable(QString::number(last.y())));
    }) << QString();
    // Lines of narrow letters, shorter than their estimate: the caret is
    // shown at the view's bottom where the estimates put it, and the
    // corrections of the text scrolled over must not leave it above.
    QTest::newRow("a paste into an empty text, the caret at the bottom") << Script([](Twin &t) {
        t.resize(QSize(428, 462));
        t.setText(QString());
        QApplication::clipboard()->setText(narrowLines(40));
        t.key(Qt::Key_V, Qt::ControlModifier);
    }) << QString();
    QTest::newRow("pastes, a resize, Ctrl+Home and Ctrl+End") << Script([](Twin &t) {
        t.setText(narrowLines(30));
        QApplication::clipboard()->setText(narrowLines(60));
        t.key(Qt::Key_V, Qt::ControlModifier);
        t.key(Qt::Key_Home, Qt::ControlModifier);
        t.key(Qt::Key_V, Qt::ControlModifier);
        t.resize(QSize(330, 260));
        t.key(Qt::Key_Home, Qt::ControlModifier);
        t.key(Qt::Key_End, Qt::ControlModifier);
    }) << QString();
    QTest::newRow("alignment and direction changed") << Script([](Twin &t) {
        t.setText(sampleText(20));
        for (QTextEdit *edit : t.both()) {
            QTextOption option = edit->document()->defaultTextOption();
            option.setAlignment(Qt::AlignHCenter);
            edit->document()->setDefaultTextOption(option);
        }
        t.key(Qt::Key_Down);
        for (QTextEdit *edit : t.both())
            edit->setLayoutDirection(Qt::RightToLeft);
    }) << QString();
}

void TestRendering::drawsAsTheToolkitLayout()
{
    QFETCH(Script, script);
    QFETCH(QString, needs);
    if (!needs.isEmpty() && !hasFontFor(needs.toUcs4().first())) {
        const QString code = QString::number(needs.toUcs4().first(), 16)
                                 .toUpper()
                                 .rightJustified(4, QLatin1Char('0'));
        QSKIP(qPrintable(QStringLiteral("no font of this run draws U+%1 (scripts/deps.sh installs "
                                        "fonts that do)")
                             .arg(code)));
    }
    Twin twin;
    QVERIFY(twin.exposed());
    QCOMPARE(twin.difference(), QString());
    script(twin);
    const QString difference = twin.difference();
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The caret, a selection and a whole-line highlight, drawn by each layout
// into a picture of its own from the same paint context.
void TestRendering::drawsCaretAndSelectionsAsTheToolkitLayout()
{
    Twin twin;
    QVERIFY(twin.exposed());
    twin.setText(QStringLiteral("first line of text\nשלום עולם\n\nlast line, a little longer"));
    twin.settle();
    struct Case
    {
        int cursor;
        int anchor;
        bool fullWidth;
    };
    const QList<Case> cases = {{0, 0, false},  {7, 7, false},   {22, 22, false}, {36, 36, false},
                               {3, 25, false}, {19, 40, false}, {10, 10, true},  {25, 25, true}};
    for (const Case &c : cases) {
        QList<QImage> pictures;
        for (QTextEdit *edit : twin.both()) {
            QTextCursor cursor(edit->document());
            cursor.setPosition(c.anchor);
            cursor.setPosition(c.cursor, QTextCursor::KeepAnchor);
            QAbstractTextDocumentLayout::PaintContext context;
            context.cursorPosition = c.cursor;
            context.palette = edit->palette();
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = cursor;
            selection.format.setBackground(Qt::darkBlue);
            selection.format.setForeground(Qt::white);
            if (c.fullWidth)
                selection.format.setProperty(QTextFormat::FullWidthSelection, true);
            context.selections << selection;
            QImage picture(edit->viewport()->size(), QImage::Format_ARGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            edit->document()->documentLayout()->draw(&painter, context);
            painter.end();
            pictures << picture;
        }
        const QString difference = imageDifference(pictures[0], pictures[1]);
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("cursor %1, anchor %2: ").arg(c.cursor).arg(c.anchor) +
                            difference));
    }
}

// A font with leading has taller lines than its glyphs alone.
void TestRendering::fontWithLeading()
{
    QFont withLeading;
    for (const QString &family : QFontDatabase::families()) {
        if (QFontMetricsF(QFont(family)).leading() > 0.5) {
            withLeading = QFont(family);
            break;
        }
    }
    if (QFontMetricsF(withLeading).leading() <= 0.5)
        QSKIP("no font of this run has leading");
    Twin twin(QSize(400, 300), withLeading);
    QVERIFY(twin.exposed());
    twin.setText(sampleText(30));
    twin.key(Qt::Key_Down);
    const QString difference = twin.difference();
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Mixed Arabic, Hebrew and Latin text, at widths where the text engine gives
// a line a fraction of a pixel more than the page: the toolkit's layout keeps
// such a line whole, as wide as it came out, rather than break a word inside,
// and its scroll range takes that width, rounded up. Which widths those are
// depends on the fonts, so they are looked for with the toolkit's editor.
void TestRendering::linesWiderThanThePage()
{
    if (!hasFontFor(U'\u0633'))
        QSKIP("no font of this run draws Arabic");
    QString text;
    const QStringList words = {
        QStringLiteral("lazy"),  QStringLiteral("نجيب"),       QStringLiteral("fjord"),
        QStringLiteral("עולם"),  QStringLiteral("AVATAR"),     QStringLiteral("ثقيل"),
        QStringLiteral("\t"),    QStringLiteral("פסקה"),       QStringLiteral("office"),
        QStringLiteral("عليكم"), QStringLiteral("mmmmmmmmmm"), QStringLiteral("بالعالم")};
    for (int p = 0; p < 12; ++p) {
        for (int w = 0; w < 40 + p * 7; ++w)
            text += words[(p * 5 + w * 7 + w / 3) % words.size()] + QLatin1Char(' ');
        text += QLatin1Char('\n');
    }
    Twin twin(QSize(400, 2000));
    QVERIFY(twin.exposed());
    twin.setText(text);
    QList<int> widths;
    for (int width = 200; width < 600 && widths.size() < 3; ++width) {
        twin.theirs.resize(width, 2000);
        twin.settle();
        const QTextDocument *doc = twin.theirs.document();
        bool wider = false;
        for (QTextBlock block = doc->firstBlock(); block.isValid() && !wider;
             block = block.next()) {
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const QTextLine line = block.layout()->lineAt(i);
                wider = wider || line.naturalTextWidth() >
                                     doc->pageSize().width() - 2 * doc->documentMargin();
            }
        }
        if (wider)
            widths << width;
    }
    if (widths.isEmpty())
        QSKIP("the fonts of this run give no line a fraction wider than the page");
    for (const int width : widths) {
        twin.resize(QSize(width, 2000));
        const QString difference = twin.difference();
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("%1 px wide: ").arg(width) + difference));
    }
    // The paragraphs with such a line deleted, the range goes with them.
    twin.resize(QSize(widths.first(), 2000));
    for (QTextEdit *edit : twin.both()) {
        QTextCursor cursor(edit->document());
        for (QTextBlock block = edit->document()->firstBlock(); block.isValid();) {
            const QTextBlock next = block.next();
            qreal widest = 0;
            for (int i = 0; i < block.layout()->lineCount(); ++i)
                widest = qMax(widest, block.layout()->lineAt(i).naturalTextWidth());
            if (widest >
                edit->document()->pageSize().width() - 2 * edit->document()->documentMargin()) {
                cursor.setPosition(block.position());
                cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            }
            block = next;
        }
    }
    twin.settle();
    QCOMPARE(twin.ours.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(twin.theirs.horizontalScrollBar()->maximum(), 0);
    const QString difference = twin.difference();
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("deleted: ") + difference));
}

void TestRendering::noStalePixelsOnScreen_data()
{
    QTest::addColumn<Script>("script");
    // Lines of many lengths, most of them estimated until they are shown.
    QTest::newRow("wheel up and down through text not laid out") << Script([](Twin &t) {
        QScrollBar *bar = t.ours.verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        for (int notch = 0; notch < 12; ++notch) {
            t.wheel(1);
            QCOMPARE(t.stale(), QString());
        }
        for (int notch = 0; notch < 6; ++notch) {
            t.wheel(-1);
            QCOMPARE(t.stale(), QString());
        }
    });
    QTest::newRow("thumb dragged, then a click") << Script([](Twin &t) {
        QScrollBar *bar = t.ours.verticalScrollBar();
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->maximum() / 3);
        bar->setSliderDown(false);
        QApplication::processEvents();
        QTest::mouseClick(t.ours.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
        // The caret lands on the line clicked, and the view stays.
        const QRect caret = t.ours.cursorRect();
        QVERIFY2(qAbs(caret.center().y() - 150) < caret.height(),
                 qPrintable(QString::number(caret.center().y())));
        t.wheel(2);
    });
    // Glyphs that reach past the box of their line: an emoji taller than the
    // first line reaches into the top margin, and the caret's direction mark
    // in a right-to-left line a pixel above the caret.
    QTest::newRow("typing before a tall glyph in the first line") << Script([](Twin &t) {
        QTest::keyClick(&t.ours, Qt::Key_Home, Qt::ControlModifier);
        t.type(QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 ثقيل עולם"));
        QCOMPARE(t.stale(), QString());
        QTest::keyClick(&t.ours, Qt::Key_Home);
        t.type(QStringLiteral("AVATAR "));
        QCOMPARE(t.stale(), QString());
        QTest::keyClick(&t.ours, Qt::Key_Backspace);
    });
    QTest::newRow("the caret through right-to-left lines") << Script([](Twin &t) {
        QTest::keyClick(&t.ours, Qt::Key_Down);
        QTest::keyClick(&t.ours, Qt::Key_Down);
        for (int line = 0; line < 3; ++line) {
            t.type(QStringLiteral("سلام عليكم ورحمة الله مرحبا بالعالم"));
            QTest::keyClick(&t.ours, Qt::Key_Return);
        }
        QTest::keyClick(&t.ours, Qt::Key_Up);
        for (const Qt::Key key :
             {Qt::Key_Up, Qt::Key_End, Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Down}) {
            QTest::keyClick(&t.ours, key);
            QCOMPARE(t.stale(), QString());
        }
    });
    QTest::newRow("page up through text not laid out") << Script([](Twin &t) {
        QScrollBar *bar = t.ours.verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        QTest::mouseClick(t.ours.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        for (int page = 0; page < 4; ++page)
            QTest::keyClick(&t.ours, Qt::Key_PageUp);
    });
}

// What the screen holds for the viewport (pixels scrolled by copying
// included) is what a fresh rendering of it draws.
void TestRendering::noStalePixelsOnScreen()
{
    QFETCH(Script, script);
    Twin twin;
    QVERIFY(twin.exposed());
    // Lines of many lengths, of narrow and of wide letters: their estimated
    // heights are far from the truth.
    QString text;
    const QString letters = QStringLiteral("iWmlM");
    for (int i = 0; i < 6000; ++i) {
        const QString word(7, letters[i % letters.size()]);
        text += repeated(word + QLatin1Char(' '), (i * 37) % 41) + QStringLiteral("[%1]\n").arg(i);
    }
    twin.ours.setPlainText(text);
    if (twin.onScreen().isNull())
        QSKIP("this platform cannot grab what is on screen");
    QTRY_COMPARE(twin.stale(), QString());
    script(twin);
    QTRY_COMPARE(twin.stale(), QString());
}

// Short runs of use after which the editor stood elsewhere than the toolkit's
// or drew other pixels: the view held by the end of its range after an edit
// there, a long paragraph scrolled by Return, the width after the widest line
// goes, the caret's column after a paste, and glyphs reaching into the left
// margin. After every step both must show the same, and the screen must be
// what a fresh rendering of it draws.
void TestRendering::inUseAsTheToolkitEditor_data()
{
    QTest::addColumn<Script>("script");
    auto compare = [](Twin &t, const QString &after) {
        QString difference = t.difference();
        if (difference.isEmpty()) {
            QString stale;
            if (!QTest::qWaitFor([&] { return (stale = t.stale()).isEmpty(); }, 2000))
                difference = QStringLiteral("the screen is not a fresh rendering: ") + stale;
        }
        QVERIFY2(difference.isEmpty(), qPrintable(after + QStringLiteral(": ") + difference));
    };
    QTest::newRow("edits at the end of a short text") << Script([compare](Twin &t) {
        t.setText(sampleText(40));
        t.key(Qt::Key_End, Qt::ControlModifier);
        compare(t, QStringLiteral("Ctrl+End"));
        for (int i = 1; i <= 3; ++i) {
            t.key(Qt::Key_Backspace);
            compare(t, QStringLiteral("Backspace %1").arg(i));
        }
        t.key(Qt::Key_Z, Qt::ControlModifier);
        compare(t, QStringLiteral("Ctrl+Z"));
        t.key(Qt::Key_Up);
        t.key(Qt::Key_End);
        for (int i = 1; i <= 3; ++i) {
            t.key(Qt::Key_Return);
            compare(t, QStringLiteral("Return %1").arg(i));
        }
        t.key(Qt::Key_Z, Qt::ControlModifier);
        compare(t, QStringLiteral("Ctrl+Z after Return"));
        t.key(Qt::Key_Z, Qt::ControlModifier);
        compare(t, QStringLiteral("Ctrl+Z again"));
    });
    // Heights below the view only estimated: the range's end, which holds
    // the view after the edit, is where the toolkit's layout ends it.
    QTest::newRow("paragraphs deleted at the end") << Script([compare](Twin &t) {
        t.setText(unevenLines(600));
        // Only the view at the end is laid out, and the caret goes there.
        for (QTextEdit *edit : t.both()) {
            QScrollBar *bar = edit->verticalScrollBar();
            bar->setSliderDown(true);
            bar->setSliderPosition(bar->maximum());
            bar->setSliderDown(false);
        }
        t.settle();
        t.key(Qt::Key_End, Qt::ControlModifier);
        compare(t, QStringLiteral("Ctrl+End"));
        // Three paragraphs from the view's middle, as a user selects them.
        const int first = t.hit(QPoint(0, t.ours.viewport()->height() / 2)).blockNumber();
        for (QTextEdit *edit : t.both()) {
            QTextCursor cursor(edit->document()->findBlockByNumber(first));
            cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, 3);
            edit->setTextCursor(cursor);
        }
        t.settle();
        t.key(Qt::Key_Delete);
        compare(t, QStringLiteral("three paragraphs deleted"));
        t.key(Qt::Key_Backspace);
        compare(t, QStringLiteral("Backspace"));
        t.key(Qt::Key_Z, Qt::ControlModifier);
        t.key(Qt::Key_Z, Qt::ControlModifier);
        compare(t, QStringLiteral("both undone"));
    });
    // The view at the end laid out after a jump there, the paragraphs just
    // above it still estimated: an edit that ends the text above the view's
    // bottom lays out the last screenful, and with it those paragraphs.
    QTest::newRow("edits at the end after a jump there") << Script([compare](Twin &t) {
        t.setText(unevenLines(3000));
        for (const QSize size : {QSize(400, 300), QSize(330, 260), QSize(470, 333), QSize(380, 410),
                                 QSize(290, 350)}) {
            t.resize(size);
            const QString at = QStringLiteral("%1x%2, ").arg(size.width()).arg(size.height());
            t.key(Qt::Key_Home, Qt::ControlModifier);
            t.key(Qt::Key_End, Qt::ControlModifier);
            compare(t, at + QStringLiteral("Ctrl+End"));
            t.key(Qt::Key_Backspace);
            compare(t, at + QStringLiteral("Backspace"));
            t.key(Qt::Key_Z, Qt::ControlModifier);
            compare(t, at + QStringLiteral("Ctrl+Z"));
        }
        t.key(Qt::Key_Home, Qt::ControlModifier);
        t.key(Qt::Key_End, Qt::ControlModifier);
        t.key(Qt::Key_Up);
        t.key(Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
        t.key(Qt::Key_Delete);
        compare(t, QStringLiteral("the last paragraph deleted"));
    });
    QTest::newRow("Return and typing in a long paragraph") << Script([compare](Twin &t) {
        t.setText(sampleText(6) + repeated(QStringLiteral("quick brown fox jumps "), 200) +
                  QLatin1Char('\n') + sampleText(6));
        for (int i = 0; i < 12; ++i)
            t.key(Qt::Key_Down);
        compare(t, QStringLiteral("in the paragraph"));
        for (int i = 1; i <= 3; ++i) {
            t.key(Qt::Key_Return);
            compare(t, QStringLiteral("Return %1").arg(i));
            t.type(QStringLiteral("more words "));
            compare(t, QStringLiteral("typing %1").arg(i));
        }
        t.key(Qt::Key_PageDown);
        t.key(Qt::Key_PageDown);
        t.type(QStringLiteral("and "));
        compare(t, QStringLiteral("typing after PgDn"));
        t.key(Qt::Key_Return);
        compare(t, QStringLiteral("Return after PgDn"));
        // On the view's last line, so that each new line scrolls it.
        for (int i = 1; i <= 3; ++i) {
            t.click(QPoint(200, t.ours.viewport()->height() - 4));
            t.key(Qt::Key_Return);
            compare(t, QStringLiteral("Return on the last line %1").arg(i));
            t.type(repeated(QStringLiteral("fox "), 30));
            compare(t, QStringLiteral("typing on the last line %1").arg(i));
        }
    });
    QTest::newRow("the widest line deleted") << Script([compare](Twin &t) {
        for (QTextEdit *edit : t.both())
            edit->setLineWrapMode(QTextEdit::NoWrap);
        QString text;
        for (int i = 0; i < 8; ++i)
            text += repeated(QStringLiteral("word "), 40 + (i * 17) % 23) + QLatin1Char('\n');
        t.setText(text + repeated(QStringLiteral("WIDE "), 120) + QLatin1Char('\n') + text);
        for (int i = 0; i < 8; ++i)
            t.key(Qt::Key_Down);
        t.key(Qt::Key_End);
        compare(t, QStringLiteral("at the widest line's end"));
        const int wide = t.ours.horizontalScrollBar()->maximum();
        t.key(Qt::Key_Home, Qt::ShiftModifier);
        t.key(Qt::Key_Backspace);
        // The range follows the widest line left.
        QCOMPARE(t.ours.horizontalScrollBar()->maximum(),
                 t.theirs.horizontalScrollBar()->maximum());
        QVERIFY(t.ours.horizontalScrollBar()->maximum() < wide);
        compare(t, QStringLiteral("the widest line's text deleted"));
        t.key(Qt::Key_Up);
        t.key(Qt::Key_End);
        t.type(QStringLiteral("x"));
        compare(t, QStringLiteral("typing at the end of the line above"));
        t.key(Qt::Key_Z, Qt::ControlModifier);
        t.key(Qt::Key_Z, Qt::ControlModifier);
        compare(t, QStringLiteral("the deletion undone"));
    });
    QTest::newRow("a paste, a resize and vertical keys") << Script([compare](Twin &t) {
        t.setText(sampleText(30));
        t.key(Qt::Key_Down);
        t.key(Qt::Key_Down);
        t.key(Qt::Key_End);
        QApplication::clipboard()->setText(QStringLiteral("pasted line\nand a second one, longer"));
        t.key(Qt::Key_V, Qt::ControlModifier);
        compare(t, QStringLiteral("paste"));
        t.resize(QSize(330, 280));
        compare(t, QStringLiteral("resize"));
        for (const Qt::Key key :
             {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp}) {
            t.key(key);
            compare(t, QStringLiteral("key %1").arg(QKeySequence(key).toString()));
        }
    });
    QTest::newRow("a paste, a font change and vertical keys") << Script([compare](Twin &t) {
        t.setText(sampleText(30));
        t.key(Qt::Key_Down);
        t.key(Qt::Key_End);
        QApplication::clipboard()->setText(QStringLiteral("one\ntwo three four five six"));
        t.key(Qt::Key_V, Qt::ControlModifier);
        for (QTextEdit *edit : t.both()) {
            QFont font = edit->font();
            font.setPointSizeF(font.pointSizeF() * 1.5);
            edit->setFont(font);
        }
        t.settle();
        compare(t, QStringLiteral("larger font"));
        t.key(Qt::Key_Up);
        compare(t, QStringLiteral("Up"));
        t.key(Qt::Key_Down);
        t.key(Qt::Key_Down);
        compare(t, QStringLiteral("Down"));
    });
    // A j at a line's start reaches left into the margin.
    QString overhanging;
    for (int i = 0; i < 200; ++i)
        overhanging += QStringLiteral("jjj j fjord jumps ") +
                       repeated(QStringLiteral("gyp "), i % 9) + QLatin1Char('\n');
    QTest::newRow("a wheel notch over glyphs reaching into the margin")
        << Script([compare, overhanging](Twin &t) {
               t.setText(overhanging);
               for (const int notches : {-1, -1, -2, 1, -3, 2}) {
                   t.wheel(notches);
                   compare(t, QStringLiteral("wheel %1").arg(notches));
               }
           });
    // Glyphs of the first line that reach above it into the top margin and
    // of the last line that reach below it into the bottom margin (Arabic
    // tails, marks stacked on a letter), and scrolls that uncover only a
    // margin.
    QTest::newRow("a wheel notch uncovering a margin alone") << Script([compare](Twin &t) {
        t.setText(
            repeated(QStringLiteral("A\u0302\u0302\u0302 WAVE "), 3) + QLatin1Char('\n') +
            unevenLines(12) +
            repeated(QStringLiteral("مرحبا يتجنب ثقيل نجيب gyp jumps q\u0323\u0323\u0323 "), 2));
        for (const int by : {4, 3, 1}) {
            for (QTextEdit *edit : t.both()) {
                QScrollBar *bar = edit->verticalScrollBar();
                bar->setValue(bar->maximum() - by);
            }
            t.settle();
            compare(t, QStringLiteral("%1 px above the end").arg(by));
            t.wheel(-1);
            compare(t, QStringLiteral("wheel from %1 px above the end").arg(by));
            for (QTextEdit *edit : t.both())
                edit->verticalScrollBar()->setValue(by);
            t.settle();
            compare(t, QStringLiteral("%1 px below the start").arg(by));
            t.wheel(1);
            compare(t, QStringLiteral("wheel from %1 px below the start").arg(by));
        }
    });
    QTest::newRow("a selection in a paragraph of line starts") << Script([compare](Twin &t) {
        t.setText(repeated(QStringLiteral("Type jumps over the lazy dog, "), 40));
        t.drag(QPoint(60, 5), QPoint(100, 5));
        compare(t, QStringLiteral("dragged"));
        t.wheel(-1);
        compare(t, QStringLiteral("wheel"));
    });
    QTest::newRow("a selection over line starts") << Script([compare, overhanging](Twin &t) {
        t.setText(overhanging);
        t.drag(QPoint(60, 20), QPoint(30, 140));
        compare(t, QStringLiteral("dragged"));
        t.key(Qt::Key_Down, Qt::ShiftModifier);
        compare(t, QStringLiteral("Shift+Down"));
        t.key(Qt::Key_Up);
        compare(t, QStringLiteral("Up"));
        t.key(Qt::Key_A, Qt::ControlModifier);
        compare(t, QStringLiteral("Ctrl+A"));
    });
    // Runs that start with emoji of several code units each and end in a
    // tab, some with a word of another direction before the tab: where a
    // line starts in such a run just before its tab, the text engine places
    // the tab by what it shaped last, and that follows the questions asked
    // about the block since it was last drawn. The runs are of every length
    // up to a few lines, so that such line starts come with any font.
    QString tabbed;
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    for (int words = 1; words < 40; ++words) {
        tabbed += (words % 2 ? QStringLiteral("بالعالم ") : QStringLiteral("office ")) +
                  repeated(family, 3) + QLatin1Char(' ') + repeated(QStringLiteral("dog "), words) +
                  (words % 3 ? QStringLiteral("j\tשלום \u2764\uFE0F\t ") : QStringLiteral("j\t")) +
                  QStringLiteral("office\n");
    }
    QTest::newRow("clicks and the caret in lines of tabs after an emoji")
        << Script([compare, tabbed](Twin &t) {
               t.setText(tabbed);
               compare(t, QStringLiteral("shown"));
               const int height = t.ours.viewport()->height();
               for (const int y : {height / 3, 20, height - 30, height / 2}) {
                   t.hit(QPoint(300, y));
                   compare(t, QStringLiteral("hit at y %1").arg(y));
                   t.click(QPoint(60, y));
                   compare(t, QStringLiteral("click at y %1").arg(y));
               }
               t.key(Qt::Key_Home, Qt::ControlModifier);
               for (int line = 1; line <= 16; ++line) {
                   t.key(Qt::Key_Down);
                   compare(t, QStringLiteral("Down %1").arg(line));
               }
               t.wheel(-2);
               compare(t, QStringLiteral("wheel"));
               t.key(Qt::Key_End, Qt::ShiftModifier);
               compare(t, QStringLiteral("Shift+End"));
           });
    // A paragraph whose last line starts past an emoji and holds a tab: the
    // caret put into its second line, far from that one, moves that tab.
    QTest::newRow("the caret into a paragraph of tabs after an emoji") << Script([compare,
                                                                                  family](Twin &t) {
        for (QTextEdit *edit : t.both())
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        t.resize(QSize(536, 120));
        t.setText(QStringLiteral("بالعالم عليكم سلام سلام עולם نجيب ثقيل the jumps Type يتجنب "
                                 "office \t ورحمة \t بالعالم \U0001F1E9\U0001F1EA مرحبا gyp j "
                                 "بالعالم \nGrüße عليكم عليكم jumps fjord naïve \t "
                                 "mmmmmmmm-mmmmmmmmm-ii-wwwwwwwww-llllllllllll-llllllllll-iiiiiii-"
                                 "iiiiii עולם AVATAR jumps עולם עולם الله \U0001F600 \u2764\uFE0F "
                                 "بالعالم quick ") +
                  family +
                  QStringLiteral(" wwwww-i-iiiiii-mmmmmmmmmmmm-wwwwwwwwwww-mmmm-wwwwww-iiiiiiiii-"
                                 "mmmmm \t الله \U0001F1E9\U0001F1EA over עולם dog gyp שלום Grüße "
                                 "\nעולםזוהי ") +
                  family +
                  QStringLiteral(" over نجيب Type שלום الله wwwww-ll-mmmmmmmmmmm-iiiiiii-m עולם "
                                 "مرحبا\n בעברית gyp ") +
                  family +
                  QStringLiteral(" office gyp نجيب سلام gyp quick עולם \U0001F600mmmmm-wwwwwww-mm-"
                                 "ii-iiiiiiiiiiii-www שלום نجيب \t fjord مرحبا the office over "
                                 "naïve gyp "));
        t.key(Qt::Key_End, Qt::ControlModifier);
        for (QTextEdit *edit : t.both())
            edit->verticalScrollBar()->setValue(36);
        t.settle();
        compare(t, QStringLiteral("the caret at the end"));
        t.click(QPoint(85, 25));
        compare(t, QStringLiteral("clicked"));
        t.key(Qt::Key_End, Qt::ControlModifier);
        compare(t, QStringLiteral("Ctrl+End"));
    });
}

void TestRendering::inUseAsTheToolkitEditor()
{
    QFETCH(Script, script);
    Twin twin;
    QVERIFY(twin.exposed());
    if (twin.onScreen().isNull())
        QSKIP("this platform cannot grab what is on screen");
    script(twin);
}

// Mixed edits, cursor moves and resizes from a fixed seed, compared with the
// toolkit's layout after every step.
void TestRendering::randomEditsAgainstTheToolkitLayout()
{
    Twin twin;
    QVERIFY(twin.exposed());
    twin.setText(sampleText(60));
    QRandomGenerator random(20261231);
    const QList<Qt::Key> moves = {Qt::Key_Up,       Qt::Key_Down,   Qt::Key_Left, Qt::Key_Right,
                                  Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End};
    const QStringList pieces = {QStringLiteral("word "), QStringLiteral("longerword "),
                                QStringLiteral("שלום "), QStringLiteral("\t"),
                                QString(90, QLatin1Char('z'))};
    QString steps;
    for (int step = 0; step < 120; ++step) {
        const int what = random.bounded(10);
        if (what < 4) {
            const QString piece = pieces[random.bounded(pieces.size())];
            steps += QStringLiteral(" type '%1'").arg(piece.left(8));
            twin.type(piece);
        } else if (what < 5) {
            steps += QStringLiteral(" return");
            twin.key(Qt::Key_Return);
        } else if (what < 6) {
            steps += QStringLiteral(" backspace");
            twin.key(Qt::Key_Backspace);
        } else if (what < 9) {
            const Qt::Key key = moves[random.bounded(moves.size())];
            const bool shift = random.bounded(3) == 0;
            steps += QStringLiteral(" key %1%2").arg(int(key)).arg(shift ? "+shift" : "");
            twin.key(key, shift ? Qt::ShiftModifier : Qt::NoModifier);
        } else {
            // From the top: further down, the text above the view is only
            // estimated after a width change, so the same scroll value
            // shows other lines than with the toolkit's layout.
            const QSize size(200 + random.bounded(400), 150 + random.bounded(300));
            steps += QStringLiteral(" top, resize %1x%2").arg(size.width()).arg(size.height());
            twin.key(Qt::Key_Home, Qt::ControlModifier);
            twin.resize(size);
        }
        const QString difference = twin.difference();
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("%1, after%2").arg(difference, steps.right(300))));
    }
}

QTEST_MAIN(TestRendering)
#include "tst_rendering.moc"
