// The lines of a very long paragraph laid out in stretches: wherever a
// stretch was reached from the paragraph's start, its line starts must be
// those of the whole paragraph laid out at once, in whatever order the
// stretches are asked for and after any edits.

#include "longblocklayout.h"

#include <QFont>
#include <QRandomGenerator>
#include <QTest>
#include <QTextLayout>

#include <memory>

namespace {

constexpr qreal width = 380;

QTextOption wrapping()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    return option;
}

QString repeatedTo(const QStringList &words, const QString &space, int size)
{
    QString text;
    text.reserve(size + 64);
    for (int i = 0; text.size() < size; ++i) {
        text += words[i % words.size()];
        text += space;
        if (i % 7 == 0)
            text += QString::number(i);
    }
    text.truncate(size);
    return text;
}

QString latin(int size)
{
    return repeatedTo({QStringLiteral("the"), QStringLiteral("quick"), QStringLiteral("brown"),
                       QStringLiteral("fox"), QStringLiteral("jumps"), QStringLiteral("over"),
                       QStringLiteral("lazy"), QStringLiteral("dogs,"), QStringLiteral("naïve"),
                       QStringLiteral("extraordinarily")},
                      QStringLiteral(" "), size);
}

QString mixed(int size)
{
    return repeatedTo({QStringLiteral("the"), QStringLiteral("مرحبا"), QStringLiteral("שלום"),
                       QStringLiteral("東京タワー"), QStringLiteral("❤️"),
                       QStringLiteral("👨‍👩‍👧"), QStringLiteral("e\u0301te\u0301"),
                       QStringLiteral("\tfjord"), QStringLiteral("word")},
                      QStringLiteral(" "), size);
}

// Right-to-left runs with numbers, brackets and punctuation between them,
// whose direction the text engine resolves from what lies around them.
QString bidirectional(int size)
{
    return repeatedTo({QStringLiteral("مرحبا"), QStringLiteral("(123)"), QStringLiteral("بالعالم،"),
                       QStringLiteral("-45.6%"), QStringLiteral("שלום!"), QStringLiteral("[עולם]"),
                       QStringLiteral("x/y"), QStringLiteral("٣٤٥")},
                      QStringLiteral(" "), size);
}

QString noBreakSpaces(int size)
{
    return repeatedTo({QStringLiteral("joined"), QStringLiteral("by"), QStringLiteral("no-break"),
                       QStringLiteral("spaces")},
                      QString(QChar(0x00a0)), size);
}

QString letters(int size)
{
    QString text;
    for (int i = 0; text.size() < size; ++i)
        text += QLatin1Char(char('a' + i % 26));
    return text;
}

struct Fixture
{
    QString text;
    std::unique_ptr<LongBlockLayout> layout;

    explicit Fixture(const QString &initial) : text(initial)
    {
        layout = std::make_unique<LongBlockLayout>(
            [this](int from, int length) { return text.mid(from, length); }, int(text.size()),
            QFont(), wrapping(), width);
        // Stretches far from the lines known are laid out from near what is
        // asked for at the editor's sizes; here at the texts' sizes.
        layout->setReach(0);
    }

    void replace(int position, int removed, const QString &added)
    {
        text.replace(position, removed, added);
        layout->textChanged(position, removed, int(added.size()));
    }
};

// The first way the anchored lines laid out differ from the whole layout's,
// or an empty string.
QString difference(const Fixture &fixture)
{
    const QList<int> whole =
        LongBlockLayout::wholeLineStarts(fixture.text, QFont(), wrapping(), width);
    const QList<LongBlockLayout::Line> lines = fixture.layout->laidOutLines();
    int at = 0;
    int previous = -1;
    for (const LongBlockLayout::Line &line : lines) {
        if (line.start <= previous)
            return QStringLiteral("line starts out of order at %1").arg(line.start);
        previous = line.start;
        if (!line.anchored)
            continue;
        while (at < whole.size() && whole[at] < line.start)
            ++at;
        if (at == whole.size() || whole[at] != line.start)
            return QStringLiteral("an anchored line starts at %1, which is no line start of the "
                                  "whole layout (nearest %2)")
                .arg(line.start)
                .arg(at < whole.size() ? whole[at] : -1);
    }
    return QString();
}

QList<int> toolkitLineStarts(const QString &text)
{
    QList<int> starts;
    QTextLayout layout(text, QFont());
    layout.setTextOption(wrapping());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts << line.textStart();
    }
    layout.endLayout();
    return starts;
}

} // namespace

class TestLongBlockLayout : public QObject
{
    Q_OBJECT

private slots:
    void linesAreTheToolkits();
    void stretchesAreTheWholeLayout_data();
    void stretchesAreTheWholeLayout();
    void editsMeetTheOldLines_data();
    void editsMeetTheOldLines();
    void wordMovesUpOverACheckpoint();
};

void TestLongBlockLayout::linesAreTheToolkits()
{
    // Ordinary words: the line procedure of the stretches is the toolkit's
    // own wrapping, line for line.
    const QString text = latin(64 * 1024) + mixed(64 * 1024);
    QCOMPARE(LongBlockLayout::wholeLineStarts(text, QFont(), wrapping(), width),
             toolkitLineStarts(text));
}

void TestLongBlockLayout::stretchesAreTheWholeLayout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("endFirst");

    const int size = 1024 * 1024;
    QTest::newRow("Latin, in order") << latin(size) << false;
    QTest::newRow("Latin, the end first") << latin(size) << true;
    QTest::newRow("mixed scripts, the end first") << mixed(size) << true;
    QTest::newRow("right-to-left runs with numbers, the end first")
        << bidirectional(size / 2) << true;
    QTest::newRow("no-break spaces, the end first") << noBreakSpaces(size / 4) << true;
    QTest::newRow("letters without a break, the end first") << letters(size / 4) << true;
}

void TestLongBlockLayout::stretchesAreTheWholeLayout()
{
    QFETCH(QString, text);
    QFETCH(bool, endFirst);
    Fixture fixture(text);
    LongBlockLayout &layout = *fixture.layout;
    const qreal estimated = layout.height();
    QVERIFY(estimated > 0);
    if (endFirst) {
        // Far from the start: a stretch near the end, provisional.
        layout.layOutAt(layout.length());
        QCOMPARE(layout.laidOutStretchCount(), 1);
        QVERIFY(!layout.laidOutLines().isEmpty());
        QVERIFY(!layout.laidOutLines().first().anchored);
        QVERIFY(layout.laidOutLines().last().start < layout.length());
        QVERIFY2(difference(fixture).isEmpty(), qPrintable(difference(fixture)));
    }
    // Then every stretch from the start on, as a scroll down lays them out.
    for (int position = 0; position <= layout.length(); position += 997)
        layout.layOutRange(position, position + 997);
    const QList<int> whole = LongBlockLayout::wholeLineStarts(text, QFont(), wrapping(), width);
    const QList<LongBlockLayout::Line> lines = layout.laidOutLines();
    QCOMPARE(lines.size(), whole.size());
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(lines[i].anchored, qPrintable(QString::number(lines[i].start)));
        QCOMPARE(lines[i].start, whole[i]);
    }
    QCOMPARE(layout.laidOutStretchCount(), layout.stretchCount());
    QVERIFY(layout.stretchCount() > 1);
}

void TestLongBlockLayout::editsMeetTheOldLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wordsBreak");

    const int size = 200 * 1024;
    QTest::newRow("Latin") << latin(size) << true;
    QTest::newRow("mixed scripts") << mixed(size) << true;
    // A paragraph without a break opportunity: a change anywhere in it may
    // change the line before, so fewer lines stay known after changes.
    QTest::newRow("no-break spaces") << noBreakSpaces(size / 2) << false;
}

void TestLongBlockLayout::editsMeetTheOldLines()
{
    QFETCH(QString, text);
    QFETCH(bool, wordsBreak);
    Fixture fixture(text);
    LongBlockLayout &layout = *fixture.layout;
    // Some stretches laid out, the others not: at the start, in the middle
    // (provisional at first) and the end.
    layout.layOutAt(0);
    layout.layOutAt(layout.length() / 2);
    layout.layOutAt(layout.length());
    QRandomGenerator random(33);
    const QStringList pastes = {
        QStringLiteral(" "),     QStringLiteral("x"),    QStringLiteral("a pasted run of words "),
        QStringLiteral("שלום "), QString(QChar(0x00a0)), latin(3000)};
    QList<std::tuple<int, int, QString>> undo;
    for (int step = 0; step < 40; ++step) {
        const int length = int(fixture.text.size());
        const int kind = random.bounded(4);
        if (kind == 3 && !undo.isEmpty()) {
            // Undoing the last edit puts the old text back.
            const auto [position, count, removed] = undo.takeLast();
            fixture.replace(position, count, removed);
        } else {
            const int position = random.bounded(length);
            const int removed = kind == 1 ? qMin(random.bounded(400), length - position) : 0;
            const QString added = kind == 1 ? QString() : pastes[random.bounded(pastes.size())];
            undo.append({position, int(added.size()), fixture.text.mid(position, removed)});
            fixture.replace(position, removed, added);
        }
        QCOMPARE(layout.length(), int(fixture.text.size()));
        // A stretch near an edit is asked for, as the caret's is.
        layout.layOutAt(random.bounded(int(fixture.text.size())));
        const QString found = difference(fixture);
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(found)));
    }
    // The lines laid out near the edits are still known to be the whole's.
    int anchored = 0;
    for (const LongBlockLayout::Line &line : layout.laidOutLines())
        anchored += line.anchored ? 1 : 0;
    QVERIFY2(anchored > (wordsBreak ? LongBlockLayout::stretchLines * 4 : 0),
             qPrintable(QString::number(anchored)));
    // Laid out from the start to the end at last: every line as the whole's.
    layout.layOutRange(0, layout.length());
    const QList<int> whole =
        LongBlockLayout::wholeLineStarts(fixture.text, QFont(), wrapping(), width);
    QList<int> starts;
    for (const LongBlockLayout::Line &line : layout.laidOutLines())
        starts << line.start;
    QCOMPARE(starts, whole);
}

void TestLongBlockLayout::wordMovesUpOverACheckpoint()
{
    // The first word of a stretch made short enough to fit at the end of the
    // line before: that line, in the stretch before, ends elsewhere now.
    Fixture fixture(latin(200 * 1024));
    LongBlockLayout &layout = *fixture.layout;
    layout.layOutRange(0, 64 * 1024);
    int moved = 0;
    for (int stretch = 1; stretch <= 3; ++stretch) {
        const QList<LongBlockLayout::Line> lines = layout.laidOutLines();
        const int start = lines[stretch * LongBlockLayout::stretchLines].start;
        const int wordEnd = int(fixture.text.indexOf(QLatin1Char(' '), start));
        QVERIFY(wordEnd > start);
        // Typed at the start of the word, then the word shortened.
        fixture.replace(start, wordEnd - start, QStringLiteral("a"));
        const QList<int> whole =
            LongBlockLayout::wholeLineStarts(fixture.text, QFont(), wrapping(), width);
        if (!whole.contains(start))
            ++moved;
        const QString found = difference(fixture);
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }
    // The case this is about happened.
    QVERIFY(moved > 0);
}

QTEST_MAIN(TestLongBlockLayout)
#include "tst_longblocklayout.moc"
