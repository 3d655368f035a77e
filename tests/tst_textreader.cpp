// Reading text on every core: whatever the cuts between the threads and the
// steps of each, the text, its counts, its digest, what is refused and why
// are those of the plain decoding of the whole file on one core.

#include "childprocess.h"
#include "contentdigest.h"
#include "documentmemory.h"
#include "filefixtures.h"
#include "strictdecoder.h"
#include "textreader.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace FileFixtures;

namespace {

// Each fixture is written to a file in a folder of its own, read through TextReader::read and, in
// most comparisons, decoded again from memory through TextReader::decode. The expected result
// comes from StrictDecoder by way of oneCore(), and checkAll() runs a fixture through a grid of
// thread counts and piece sizes, handing each result to differences(). That function returns an
// empty string for a match and a description otherwise, so a failure names its threads and piece
// size. The later tests call TextReader::read directly for what the grid leaves out: wrong size
// hints, size limits, stopping and scarce memory. The two memory tests run again in a child
// process, because they depend on a limit that holds for a whole process.
const QList<int> threadCounts = {1, 2, 7};
// The small sizes are shorter than a single character can be: a four-byte character is longer than
// a piece of 3. The odd ones fall out of step with 2-byte and 4-byte units, and the last takes
// each of the short fixtures whole.
const QList<qsizetype> pieceSizes = {1, 2, 3, 4, 5, 7, 8, 13, 64, 1024 * 1024};

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// Pass false for mark when the result goes behind other encoded bytes: a second mark there would
// be a U+FEFF character of the text, not a mark.
QByteArray encoded(const QString &text, QStringConverter::Encoding encoding, bool mark = true)
{
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom
                                          : QStringConverter::Flag::Default);
    return QByteArray(encoder(text));
}

// The one-core path: the whole file decoded at once, then its line ends.
struct Expected
{
    // The text counts only when accepted is true, and the reason only when it is false.
    bool accepted = false;
    QString text;
    QString reason;
};

Expected oneCore(const QByteArray &bytes)
{
    Expected expected;
    expected.accepted = StrictDecoder::decode(bytes, &expected.text, &expected.reason);
    // CRLF has to go before the lone CR, or each CRLF would become two line feeds. "d\r\r\ne"
    // first becomes "d\r\ne" and then "d\n\ne": two line ends, as the lone CR and the CRLF are one
    // each.
    expected.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    expected.text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return expected;
}

// Owns one read-only descriptor for the length of a scope. A failed open leaves it negative, which
// the destructor passes over.
class OpenFile
{
public:
    explicit OpenFile(const QString &path)
        : descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~OpenFile()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    // A copy would close the same descriptor twice, and the second close could hit a file opened
    // since under the same number.
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    const int descriptor;
};

// Compares what was read with what the one-core path gives, and the
// pieces with what they promise. Empty where all is as it should be.
QString differences(const QByteArray &bytes, const Expected &expected, bool accepted,
                    const TextReader::Text &text, const QString &error)
{
    // The verdict comes first, since the text and its counts mean something only when both sides
    // accept. The message carries the reason of whichever side refused.
    if (accepted != expected.accepted)
        return QStringLiteral("accepted %1, expected %2 (%3)")
            .arg(accepted)
            .arg(expected.accepted)
            .arg(accepted ? expected.reason : error);
    // After a refusal only the reason is compared; the text is not looked at.
    if (!accepted)
        return error == expected.reason
                   ? QString()
                   : QStringLiteral("reason \"%1\", expected \"%2\"").arg(error, expected.reason);
    // Nothing is put between the pieces, so each has to hold its own line feeds for the join to
    // match.
    const QString joined = text.pieces.join(QString());
    if (joined != expected.text)
        return QStringLiteral("text differs at %1")
            .arg(std::mismatch(joined.begin(), joined.end(), expected.text.begin(),
                               expected.text.end())
                     .first -
                 joined.begin());
    // Characters are UTF-16 units, as QString::size() counts them: U+1F600 adds 2, though it is
    // one character to a reader.
    if (text.characters != expected.text.size())
        return QStringLiteral("%1 characters counted").arg(text.characters);
    // Lines are line feeds plus one, so an empty text has 1 line and "a\n" has 2.
    if (text.lines != expected.text.count(QLatin1Char('\n')) + 1)
        return QStringLiteral("%1 lines counted").arg(text.lines);
    // Bytes and digest are of the raw content, with its mark and its CRs, though neither is left
    // in the text. For "one\r\n" that is 5 bytes against 4 characters.
    if (text.bytes != bytes.size())
        return QStringLiteral("%1 bytes counted").arg(text.bytes);
    if (text.digest != ContentDigest::of(bytes))
        return QStringLiteral("not the content's digest");
    // An empty file, or one with nothing but a mark, still gives one piece, an empty one.
    if (text.pieces.isEmpty())
        return QStringLiteral("no piece");
    // The last piece is exempt, as a text need not end in a line feed.
    for (qsizetype i = 0; i + 1 < text.pieces.size(); ++i) {
        if (!text.pieces[i].endsWith(QLatin1Char('\n')))
            return QStringLiteral("piece %1 does not end after a line feed").arg(i);
    }
    // A text that ends in a line feed must therefore end with the piece holding that line feed,
    // not with an empty piece for the line after it.
    for (const QString &piece : text.pieces) {
        if (piece.isEmpty() && text.pieces.size() > 1)
            return QStringLiteral("an empty piece among others");
    }
    return QString();
}

// The file's whole text and every check, for these pieces and threads,
// read from the file and decoded from the bytes at hand.
QString checkAll(const QString &path, const QByteArray &bytes, const QList<qsizetype> &pieces,
                 const QList<int> &threads)
{
    // The expectation does not depend on threads or pieces, so it is worked out once for the whole
    // grid.
    const Expected expected = oneCore(bytes);
    for (int threadCount : threads) {
        for (qsizetype pieceBytes : pieces) {
            const QString where =
                QStringLiteral(" (%1 threads, pieces of %2)").arg(threadCount).arg(pieceBytes);
            // Opened anew for each combination, so that each read starts with the file offset at
            // 0.
            OpenFile file(path);
            if (file.descriptor < 0)
                return QStringLiteral("cannot open the file");
            TextReader::Text text;
            QString error;
            // The limit of 2 GiB lies far above the fixtures given here. The shift is done in
            // qint64 because 1 << 31 does not fit an int.
            bool accepted = TextReader::read(file.descriptor, bytes.size(), qint64(1) << 31,
                                             pieceBytes, &text, &error, nullptr, threadCount);
            QString difference = differences(bytes, expected, accepted, text, error);
            if (!difference.isEmpty())
                return QStringLiteral("read: ") + difference + where;

            // Emptied so that what read() left behind cannot pass for the result of decode().
            text = TextReader::Text();
            accepted = TextReader::decode(bytes, pieceBytes, &text, &error, nullptr, threadCount);
            difference = differences(bytes, expected, accepted, text, error);
            if (!difference.isEmpty())
                return QStringLiteral("decode: ") + difference + where;
        }
    }
    return QString();
}

// Resident memory of this process as Linux reports it, or -1 when the line is not found.
long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Searching backwards from position 0 can match only at the start of the line. The 6 is
        // the length of "VmRSS:"; strtol skips the blanks after it and stops at the unit.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Growing the file without writing to it leaves a hole that reads as NUL bytes, so even a size of
// gigabytes needs next to no disk space where the file system supports holes.
bool makeSparseFile(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the one named without it.
class TestTextReader : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void decodesAsOneCoreDoes_data();
    void decodesAsOneCoreDoes();
    void stepsCutNoCharacterAndNoLineEnd_data();
    void stepsCutNoCharacterAndNoLineEnd();
    void largeFilesDecodeAsOneCoreDoes();
    void faultInAnyPieceRefuses_data();
    void faultInAnyPieceRefuses();
    void readsToTheEndPastTheSizeGiven();
    void refusesWhatIsTooLarge();
    void stopEndsTheReadSoon();
    void memoryThatIsNotThereIsTheReason();
    void threadsLeaveRoomForTheText();

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString pathOf(const QString &name) const { return folder->filePath(name); }
};

void TestTextReader::init()
{
    // Qt Test calls init() before each test function and each of its rows. Replacing the pointer
    // deletes the previous folder with its files, so rows can reuse a name such as file.txt.
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestTextReader::decodesAsOneCoreDoes_data()
{
    // The rows carry no verdict: whether one is taken or refused, and why, comes from oneCore()
    // when the row runs.
    QTest::addColumn<QByteArray>("bytes");

    QFile icon(QStringLiteral(":/images/open.png"));
    QVERIFY(icon.open(QIODevice::ReadOnly));
    const QByteArray picture = icon.readAll();
    // In UTF-8 these characters take one, two, three and four bytes. Blank lines, a CRLF and a
    // last line without a line feed follow, so one text covers many kinds of cut in every encoding
    // below.
    const QString mixed = QStringLiteral("a\nñ\n東京\n\U0001F600\n\n\r\nend\nx");

    // What a file may hold, taken in and refused.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no final newline") << QByteArray("first line\nlast line");
    QTest::newRow("final newline") << QByteArray("first line\nlast line\n");
    QTest::newRow("line feeds only") << QByteArray("\n\n\n\n\n\n\n");
    QTest::newRow("tabs and trailing spaces") << QByteArray("\tindented  \n  spaces\t \n");
    // The literal is split because a hex escape takes in every hex digit after it: "\xa0b" would
    // be read as one escape.
    QTest::newRow("no-break spaces") << QByteArray("a\xc2\xa0"
                                                   "b\xc2\xa0\xc2\xa0"
                                                   "c\n");
    QTest::newRow("line and paragraph separators")
        << QByteArray("one\xe2\x80\xa8two\xe2\x80\xa9three\n");
    QTest::newRow("non-ASCII") << utf8(QStringLiteral("naïve café, Grüße, 東京 😀\n"));
    // The length is given because a QByteArray made from a bare pointer ends at the first NUL. The
    // same goes for the other rows with a length.
    QTest::newRow("NUL and control characters") << QByteArray("a\0b\x01\x1b[0m\x7f\n\0\n", 13);
    QTest::newRow("noncharacters the editor keeps") << QByteArray("\xef\xbf\xbe\n\xef\xbf\xbf\n");
    QTest::newRow("CRLF line ends") << QByteArray("one\r\ntwo\r\n\r\nthree\r\n");
    QTest::newRow("CR-only lines") << QByteArray("one\rtwo\r\r\rthree");
    // This comes to 7 line ends and so 8 lines: the CR CR LF in the middle is two ends, and LF CR
    // at the end is two as well.
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\rc\nd\r\r\ne\n\r");
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xef\xbb\xbfwith mark\n");
    QTest::newRow("UTF-8 mixed") << utf8(mixed);
    QTest::newRow("UTF-8 mixed with its mark") << encoded(mixed, QStringConverter::Utf8);
    // U+FEFF is a mark only at the very start of the file. A piece that happens to begin with it
    // must keep it as a character.
    QTest::newRow("U+FEFF after a line feed") << utf8(QStringLiteral("a\n\uFEFFb\n\uFEFF"));
    QTest::newRow("UTF-16LE mixed") << encoded(mixed, QStringConverter::Utf16LE);
    QTest::newRow("UTF-16BE mixed") << encoded(mixed, QStringConverter::Utf16BE);
    QTest::newRow("UTF-32LE mixed") << encoded(mixed, QStringConverter::Utf32LE);
    QTest::newRow("UTF-32BE mixed") << encoded(mixed, QStringConverter::Utf32BE);
    QTest::newRow("UTF-16 U+FEFF after a line feed")
        << encoded(QStringLiteral("a\n\uFEFFb"), QStringConverter::Utf16LE);
    QTest::newRow("UTF-16 surrogate pairs on every line")
        << encoded(QStringLiteral("\U0001F600\n\U0001F600\U0001F601\n\r\n\U0001F602\r\n"),
                   QStringConverter::Utf16LE);
    QTest::newRow("UTF-16 big-endian surrogate pair")
        << QByteArray("\xfe\xff\0h\xd8\x3d\xde\x00", 8);
    // The UTF-32 little-endian mark FF FE 00 00 begins with the UTF-16 one, FF FE, so the two zero
    // bytes decide the encoding. The last four bytes are 0x0001F600.
    QTest::newRow("UTF-32 with a character beyond the plane")
        << QByteArray("\xff\xfe\0\0h\0\0\0\x00\xf6\x01\0", 12);
    QTest::newRow("four-byte characters on every line")
        << utf8(QStringLiteral("\U0001F600\n\U0001F600\U0001F600\na\U0001F600\nab\U0001F600\n"));
    QTest::newRow("UTF-8 mark alone") << QByteArray("\xef\xbb\xbf");
    QTest::newRow("UTF-16 mark alone") << QByteArray("\xff\xfe");
    QTest::newRow("UTF-32 big-endian mark alone") << QByteArray("\0\0\xfe\xff", 4);
    QTest::newRow("UTF-16 mark and line feeds")
        << encoded(QStringLiteral("\n\n\n"), QStringConverter::Utf16BE);
    QTest::newRow("UTF-16 CR-only lines")
        << encoded(QStringLiteral("one\rtwo\r\r\n\rthree"), QStringConverter::Utf16LE);

    QTest::newRow("invalid UTF-8") << QByteArray("caf\xe9 au lait\n");
    QTest::newRow("truncated sequence at the end") << QByteArray("ends in \xe2\x82");
    // C3 announces a second byte, but the line feed is not a continuation byte. A cut after the
    // line feed must not hide that the sequence before it is incomplete.
    QTest::newRow("cut sequence before a line feed") << QByteArray("ab\xc3\nc\n");
    // A piece cut after the line feed begins with a continuation byte; it is a fault there too,
    // not the tail of a character to be skipped.
    QTest::newRow("continuation after a line feed") << QByteArray("ab\n\x80\n");
    // ED A0 80 is the three-byte form of U+D800, a surrogate, which UTF-8 does not allow.
    QTest::newRow("encoded surrogate") << QByteArray("ab\n\xed\xa0\x80\n");
    // C0 8A spells the line feed 0x0A in two bytes, a form UTF-8 forbids. Cuts and line counts
    // must not take it for a line end.
    QTest::newRow("overlong line feed") << QByteArray("ab\xc0\x8a"
                                                      "cd\n");
    QTest::newRow("U+FDD0") << QByteArray("a\n\xef\xb7\x90z\n");
    QTest::newRow("U+FDD1") << QByteArray("a\xef\xb7\x91z");
    // Two faults of different kinds that small pieces put in different places. The reason reported
    // has to be the one the whole-file decoding gives, not that of whichever thread finishes
    // first.
    QTest::newRow("noncharacter, then a fault") << utf8(QStringLiteral("a\n\uFDD1\nb\n")) + "\xff";
    QTest::newRow("binary file") << picture;
    QTest::newRow("odd-length UTF-16") << QByteArray("\xff\xfeh\0i\0!", 7);
    QTest::newRow("odd UTF-16 length after lines")
        << encoded(mixed, QStringConverter::Utf16LE) + 'x';
    // D800 is followed by the letter i instead of a low surrogate.
    QTest::newRow("lone surrogate in UTF-16") << QByteArray("\xff\xfeh\0\x00\xd8i\0", 8);
    QTest::newRow("lone surrogate in UTF-16 big-endian") << QByteArray("\xfe\xff\0h\xd8\x00\0i", 8);
    QTest::newRow("UTF-16 high surrogate before a line feed")
        << QByteArray("\xff\xfe"
                      "a\0\x3d\xd8\n\0\x00\xde\n\0",
                      12);
    QTest::newRow("UTF-16 high surrogate at the end") << QByteArray("\xff\xfe"
                                                                    "a\0\n\0\x3d\xd8",
                                                                    8);
    QTest::newRow("UTF-16 low surrogate after a line feed") << QByteArray("\xff\xfe"
                                                                          "a\0\n\0\x00\xdc\n\0",
                                                                          10);
    // The value is 0x00110000, one past the last code point U+10FFFF.
    QTest::newRow("UTF-32 big-endian beyond U+10FFFF")
        << QByteArray("\0\0\xfe\xff\0\0\0h\0\x11\0\0", 12);
    QTest::newRow("UTF-32 beyond U+10FFFF") << QByteArray("\xff\xfe\0\0h\0\0\0\0\0\x11\0", 12);
    // A value the toolkit's decoder turns into a valid surrogate pair.
    QTest::newRow("UTF-32 far beyond, looking like a pair")
        << QByteArray("\xff\xfe\0\0h\0\0\0\n\0\0\0\x00\xf6\x01\x04", 16);
    QTest::newRow("surrogate in UTF-32") << QByteArray("\xff\xfe\0\0\0\xd8\0\0", 8);
    // 14 bytes are not a multiple of 4, so the last unit has only two of its bytes.
    QTest::newRow("UTF-32 cut short") << QByteArray("\xff\xfe\0\0h\0\0\0\n\0\0\0x\0", 14);
    QTest::newRow("a picture behind FF FE") << QByteArray("\xff\xfe") + picture;
}

void TestTextReader::decodesAsOneCoreDoes()
{
    QFETCH(QByteArray, bytes);
    const QString path = pathOf(QStringLiteral("file.txt"));
    QVERIFY(writeBytes(path, bytes));
    // 3 thread counts by 10 piece sizes make 30 combinations, each read from the file and decoded
    // from memory.
    const QString failure = checkAll(path, bytes, pieceSizes, threadCounts);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Each thread decodes its stretch in steps: a character, a surrogate pair,
// a CRLF or a fault across the end of a step is what it is anywhere else.
void TestTextReader::stepsCutNoCharacterAndNoLineEnd_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("sequence");
    QTest::addColumn<int>("before"); // bytes of the sequence before the step's end

    const qsizetype step = TextReader::stepBytes;
    // The unit is the number of bytes a letter takes: 1 for UTF-8, 2 for UTF-16.
    const auto add = [step](const char *name, const QByteArray &mark, const QByteArray &sequence,
                            int before, qsizetype unit = 1) {
        // Lines of letters up to the step's end, the sequence across it, and
        // more lines behind it, across the second step's end too.
        const QString line = QStringLiteral("abcdefghijklmnopqrstuvwxyz\n");
        // Mark, filler and the first bytes of the sequence add up to exactly one step. For CRLF
        // without a mark and 1 byte before, the filler is step - 1 letters, so the CR is the
        // step's last byte and the LF opens the next. The division must leave no remainder, or the
        // sequence would miss the boundary.
        const qsizetype wanted = (step - mark.size() - before) / unit;
        QString filler;
        while (filler.size() + line.size() <= wanted)
            filler += line;
        // Whole lines of 27 characters rarely fill the space exactly; up to 26 letters make up the
        // rest without adding a line end.
        filler += QString(wanted - filler.size(), QLatin1Char('x'));
        QString rest;
        while (rest.size() * unit < step + 64)
            rest += line;
        // No mark here, as the filler and the rest both go behind the one put at the front of the
        // row.
        const auto bytesOf = [unit](const QString &text) {
            return unit == 1 ? text.toLatin1() : encoded(text, QStringConverter::Utf16LE, false);
        };
        QTest::newRow(name) << mark + bytesOf(filler) + sequence + bytesOf(rest) << sequence
                            << before;
    };
    const QByteArray none;
    const QByteArray mark16("\xff\xfe");
    add("a four-byte character, 1 of it before", none, "\xf0\x9f\x98\x80", 1);
    add("a four-byte character, 2 of it before", none, "\xf0\x9f\x98\x80", 2);
    add("a four-byte character, 3 of it before", none, "\xf0\x9f\x98\x80", 3);
    add("a three-byte character, 1 of it before", none, "\xe6\x9d\xb1", 1);
    add("a three-byte character, 2 of it before", none, "\xe6\x9d\xb1", 2);
    add("a two-byte character", none, "\xc3\xb1", 1);
    add("CRLF", none, "\r\n", 1);
    // Both CRs lie before the boundary. The first is a line end by itself, while the second
    // belongs to the LF in the next step, so the three bytes must give two line feeds.
    add("CR, CRLF", none, "\r\r\n", 2);
    add("UTF-8 mark and CRLF", "\xef\xbb\xbf", "\r\n", 1);
    add("U+FDD0", none, "\xef\xb7\x90", 1);
    // The step ends right after two bytes of a three-byte character. Only the letter that opens
    // the next step shows that the third will not come.
    add("a cut sequence", none, "\xe6\x9d", 2);
    // With 0 bytes before, the stray byte is the first of the second step, where it could be
    // mistaken for the end of a character begun earlier.
    add("a continuation byte alone", none, "\x80", 0);
    add("UTF-16 surrogate pair", mark16, QByteArray("\x3d\xd8\x00\xde", 4), 2, 2);
    add("UTF-16 CRLF", mark16, QByteArray("\r\0\n\0", 4), 2, 2);
    add("UTF-16 high surrogate alone", mark16,
        QByteArray("\x3d\xd8"
                   "a\0",
                   4),
        2, 2);
}

void TestTextReader::stepsCutNoCharacterAndNoLineEnd()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, sequence);
    QFETCH(int, before);
    // The sequence is where the fixture puts it: across the first step's end.
    QCOMPARE(bytes.mid(TextReader::stepBytes - before, sequence.size()), sequence);
    // More than two steps, so that the lines behind the sequence cross a second boundary as well.
    QVERIFY(bytes.size() > 2 * TextReader::stepBytes);
    const QString path = pathOf(QStringLiteral("file.txt"));
    QVERIFY(writeBytes(path, bytes));
    // One stretch for the whole file, and many.
    const QString failure = checkAll(path, bytes, {1024 * 1024, 4096, 100}, {1, 4});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Files of several blocks of the digest, cut in many stretches whose bytes
// are given back as they go.
void TestTextReader::largeFilesDecodeAsOneCoreDoes()
{
    QByteArray text = generatedText(9 * 1024 * 1024 + 123);
    const QString path = pathOf(QStringLiteral("large.txt"));
    QVERIFY(writeBytes(path, text));
    QString failure = checkAll(path, text, {64 * 1024, 1024 * 1024}, {1, 8});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // Made smaller before each LF becomes CRLF. The decoded text is then shorter than its bytes,
    // and each CR dropped shifts what follows it.
    text.truncate(3 * 1024 * 1024);
    text.replace("\n", "\r\n");
    QVERIFY(writeBytes(path, text));
    failure = checkAll(path, text, {64 * 1024}, {8});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const QByteArray utf16 = encoded(QString::fromUtf8(text), QStringConverter::Utf16BE);
    QVERIFY(writeBytes(path, utf16));
    failure = checkAll(path, utf16, {64 * 1024}, {8});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // Lines longer than a stretch, one of them ending where a page ends: the
    // line feed that ends a stretch is still there for the next one to find.
    QByteArray lines = QByteArray(2 * 64 * 1024 - 1, 'a') + '\n';
    // Each length follows from the size so far, between 5000 and 74999 letters. At 131072 bytes
    // the remainder is 61072, which gives a line of 66072, longer than a 64 KiB stretch; the next
    // has 62145 and is shorter. So some stretches hold no line end at all and others do.
    while (lines.size() < 1024 * 1024)
        lines += QByteArray(lines.size() % 70000 + 5000, 'b') + '\n';
    QVERIFY(writeBytes(path, lines));
    failure = checkAll(path, lines, {64 * 1024, 4096}, {1, 8});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestTextReader::faultInAnyPieceRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QString text = QString::fromUtf8(generatedText(200 * 1024));
    const qsizetype lines = text.count(QLatin1Char('\n'));
    struct Fault
    {
        const char *name;
        QStringConverter::Encoding encoding;
        // Already in the row's encoding and put in as raw bytes, since most of these faults are
        // not something an encoder would write for a string.
        QByteArray bytes;
        const char *reason;
    };
    const Fault faults[] = {
        {"UTF-8 byte FF", QStringConverter::Utf8, "\xff", "The file is not valid UTF-8 text"},
        {"UTF-16 lone surrogate", QStringConverter::Utf16LE, QByteArray("\x00\xd8", 2),
         "The file is not valid UTF-16 text"},
        {"UTF-32 beyond Unicode", QStringConverter::Utf32BE, QByteArray("\0\x11\0\0", 4),
         "The file is not valid UTF-32 text"},
        {"U+FDD0", QStringConverter::Utf8, "\xef\xb7\x90",
         "The file contains characters that the editor cannot keep"},
    };
    for (const Fault &fault : faults) {
        // The lines are counted from 0 by their line feeds, so the last is lines - 1, the line
        // that the final line feed ends.
        for (const auto &[where, line] :
             {std::pair{"first", qsizetype(0)}, {"middle", lines / 2}, {"last", lines - 1}}) {
            // The fault goes at the start of that line, in its encoding.
            qsizetype at = 0;
            for (qsizetype i = 0; i < line; ++i)
                at = text.indexOf(QLatin1Char('\n'), at) + 1;
            // Only the front part carries the mark; the part behind the fault is encoded without
            // one.
            const QByteArray before = encoded(text.left(at), fault.encoding);
            const QByteArray after = encoded(text.mid(at), fault.encoding, false);
            QTest::addRow("%s in the %s piece", fault.name, where)
                << before + fault.bytes + after << QString::fromLatin1(fault.reason);
        }
    }
}

void TestTextReader::faultInAnyPieceRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // The row's wording is checked against the one-core decoding first, so that a changed message
    // shows up here and not as a fault of the threads.
    QCOMPARE(oneCore(bytes).reason, reason);
    const QString path = pathOf(QStringLiteral("file.txt"));
    QVERIFY(writeBytes(path, bytes));
    for (int threads : {1, 2, 8}) {
        OpenFile file(path);
        QVERIFY(file.descriptor >= 0);
        // What the caller held before stays as it was.
        TextReader::Text text;
        // Values no read of this file would give, so that a result written in part before the
        // refusal would be seen.
        text.pieces = {QStringLiteral("old")};
        text.lines = 7;
        QString error;
        QVERIFY(!TextReader::read(file.descriptor, bytes.size(), qint64(1) << 31, 4096, &text,
                                  &error, nullptr, threads));
        QCOMPARE(error, reason);
        QCOMPARE(text.pieces, QList<QString>{QStringLiteral("old")});
        QCOMPARE(text.lines, qint64(7));
    }
}

// Files of /proc say they are empty, and a file may have grown since its
// size was taken: either is read to its end.
void TestTextReader::readsToTheEndPastTheSizeGiven()
{
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    // Where /proc is not there to open, this part is passed over and the rest still runs.
    if (mountInfo.open(QIODevice::ReadOnly)) {
        const QByteArray expected = mountInfo.readAll();
        OpenFile file(mountInfo.fileName());
        TextReader::Text text;
        QString error;
        // The size given is 0, as /proc reports it, so the content has to be found by reading to
        // the end and not from the hint.
        QVERIFY2(TextReader::read(file.descriptor, 0, qint64(1) << 31, 1024, &text, &error),
                 qPrintable(error));
        QCOMPARE(text.pieces.join(QString()).toUtf8(), expected);
        QCOMPARE(text.digest, ContentDigest::of(expected));
    }

    // Across several blocks of the digest beyond what was said.
    const QByteArray bytes = generatedText(9 * 1024 * 1024);
    const QString path = pathOf(QStringLiteral("grown.txt"));
    QVERIFY(writeBytes(path, bytes));
    // Each size given falls short of the 9 MiB file: nothing at all, a few bytes, and 10 bytes
    // under 4 MiB, so that the part not announced begins close to a round boundary.
    for (qint64 hint : {qint64(0), qint64(100), qint64(4 * 1024 * 1024 - 10)}) {
        OpenFile file(path);
        TextReader::Text text;
        QString error;
        QVERIFY2(TextReader::read(file.descriptor, hint, qint64(1) << 31, 1024 * 1024, &text,
                                  &error, nullptr, 4),
                 qPrintable(error));
        QCOMPARE(text.bytes, qint64(bytes.size()));
        QCOMPARE(text.digest, ContentDigest::of(bytes));
        QVERIFY(text.pieces.join(QString()) == QString::fromUtf8(bytes));
    }

    // A file cut short since its size was taken is read as it is now.
    QVERIFY(::truncate(QFile::encodeName(path).constData(), 12) == 0);
    OpenFile file(path);
    TextReader::Text text;
    QString error;
    // The size given is still the old 9 MiB, while 12 bytes are left to read. Bytes, text and
    // digest must be those of the 12, with nothing from the room kept for the rest.
    QVERIFY2(TextReader::read(file.descriptor, bytes.size(), qint64(1) << 31, 4096, &text, &error,
                              nullptr, 4),
             qPrintable(error));
    QCOMPARE(text.pieces.join(QString()), QString::fromUtf8(bytes.left(12)));
    QCOMPARE(text.digest, ContentDigest::of(bytes.left(12)));
}

void TestTextReader::refusesWhatIsTooLarge()
{
    const QByteArray bytes = generatedText(100 * 1024);
    const QString path = pathOf(QStringLiteral("file.txt"));
    QVERIFY(writeBytes(path, bytes));
    const qint64 size = bytes.size();
    // With size + 1 given and size allowed, the file itself would fit, so the refusal follows from
    // the size given. With 100 given and size - 1 allowed, the size given passes and only the
    // reading finds the excess.
    struct Case
    {
        qint64 hint;
        qint64 maximum;
        bool accepted;
    };
    // Exactly the largest size is taken; one byte more is refused, whether
    // the size given says so or the read finds it.
    for (const Case &c :
         {Case{size, size, true}, Case{size, size - 1, false}, Case{size + 1, size, false},
          Case{100, size - 1, false}, Case{0, size, true}}) {
        OpenFile file(path);
        TextReader::Text text;
        QString error;
        const bool accepted =
            TextReader::read(file.descriptor, c.hint, c.maximum, 4096, &text, &error, nullptr, 4);
        QVERIFY2(accepted == c.accepted, qPrintable(QStringLiteral("size given %1, largest %2: %3")
                                                        .arg(c.hint)
                                                        .arg(c.maximum)
                                                        .arg(error)));
        if (!accepted)
            QCOMPARE(error, QStringLiteral("The file is too large for the editor"));
        else
            QCOMPARE(text.bytes, size);
    }
}

void TestTextReader::stopEndsTheReadSoon()
{
    const QString path = pathOf(QStringLiteral("file.txt"));
    QVERIFY(writeBytes(path, generatedText(1024 * 1024)));
    {
        OpenFile file(path);
        // Set before the read begins, so it must give up at the start.
        const std::atomic_bool stop{true};
        TextReader::Text text;
        // A stop is not an error to report: read() returns false with an empty reason. The text
        // put here shows that the reason is cleared and not just left alone.
        QString error = QStringLiteral("untouched");
        QVERIFY(!TextReader::read(file.descriptor, 1024 * 1024, qint64(1) << 31, 4096, &text,
                                  &error, &stop));
        QCOMPARE(error, QString());
        QVERIFY(text.pieces.isEmpty());
    }

    // A stop while the file is being read and decoded: a file of NUL bytes
    // without a line feed, which takes a while to go through.
    const qint64 size = qint64(256) * 1024 * 1024;
    const QString big = pathOf(QStringLiteral("zeros.txt"));
    QVERIFY(makeSparseFile(big, size));
    OpenFile file(big);
    // These two are atomic because both threads use them while the read runs: stop goes to the
    // reader, done comes back from it.
    std::atomic_bool stop{false};
    std::atomic_bool done{false};
    // Plain variables that the reader thread writes. They are looked at only after join(), which
    // puts those writes before the checks.
    bool accepted = true;
    QString error = QStringLiteral("untouched");
    // Taken before the thread starts. Growth of more than 32 MiB over it shows the read well under
    // way in a file of 256 MiB.
    const long before = residentKilobytes();
    std::thread reader([&] {
        TextReader::Text text;
        accepted = TextReader::read(file.descriptor, size, qint64(1) << 31, 1024 * 1024, &text,
                                    &error, &stop, 2);
        // Set last, so that a read that ends early also ends the wait; the checks below then see
        // what it returned.
        done = true;
    });
    // Once the read has taken in a part of the file, and long before it
    // could have decoded all of it.
    QTRY_VERIFY_WITH_TIMEOUT(done || residentKilobytes() - before > 32 * 1024, 60000);
    stop = true;
    reader.join();
    QVERIFY(!accepted);
    QCOMPARE(error, QString());
}

// Memory of its own that the reader cannot have is a reason like any other.
void TestTextReader::memoryThatIsNotThereIsTheReason()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer reserves more address space than the limit allows");
#endif
    // The limit holds for a whole process and would starve the tests that follow, so the parent
    // starts a child with it that runs this same function. The parent only passes on the child's
    // failure and returns.
    if (!ChildProcess::inChild()) {
        ChildProcess::Options options;
        options.addressSpaceLimit = qint64(2) << 30;
        const QString failure =
            ChildProcess::run(QStringLiteral("memoryThatIsNotThereIsTheReason"), options);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    // Room for the bytes is not there; then room for the bytes is, but not
    // for their text.
    for (qint64 size : {qint64(3) << 30, qint64(1200) << 20}) {
        const QString path = pathOf(QStringLiteral("zeros.txt"));
        // 3 GiB is more than the whole limit of 2 GiB. 1200 MiB fits below it, but as NUL
        // characters of two bytes each the text would need another 2400 MiB.
        QVERIFY(makeSparseFile(path, size));
        OpenFile file(path);
        TextReader::Text text;
        QString error;
        // The largest size allowed is 4 GiB, above both files, so the refusal comes from memory
        // and not from the size check, which has a different message.
        QVERIFY(!TextReader::read(file.descriptor, size, qint64(4) << 30, 1024 * 1024, &text,
                                  &error, nullptr, 2));
        QCOMPARE(error, QStringLiteral("The file is too large for the memory available"));
    }
}

// Under an address-space limit, a read on many threads still has room for
// the file's bytes and its text where there is room for little more: its
// threads do not take it first, however many the machine has cores.
void TestTextReader::threadsLeaveRoomForTheText()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer reserves more address space than the limit allows");
#endif
    if (!ChildProcess::inChild()) {
        ChildProcess::Options options;
        // A finite limit from the start is also what the sum for the lower limit further down
        // needs: it starts from the current value, which must be a real number of bytes.
        options.addressSpaceLimit = qint64(2) << 30;
        const QString failure =
            ChildProcess::run(QStringLiteral("threadsLeaveRoomForTheText"), options);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    const QByteArray bytes = generatedText(16 * 1024 * 1024);
    const QString path = pathOf(QStringLiteral("large.txt"));
    QVERIFY(writeBytes(path, bytes));
    OpenFile file(path);
    QVERIFY(file.descriptor >= 0);
    // Both reads go through one descriptor, so the second works only if read() does not depend on
    // where the first left the file offset.
    const auto read = [&](int threads, TextReader::Text *text, QString *error) {
        return TextReader::read(file.descriptor, bytes.size(), qint64(1) << 30, 1024 * 1024, text,
                                error, nullptr, threads);
    };
    // Whatever the first read on more than one thread sets up once for the
    // process is there before the limit is lowered.
    {
        // The block gives the first text back before the space left is measured.
        TextReader::Text text;
        QString error;
        QVERIFY2(read(2, &text, &error), qPrintable(error));
    }
    // Room for the bytes and their text four times over, no more.
    struct rlimit limit;
    QVERIFY(::getrlimit(RLIMIT_AS, &limit) == 0);
    const qint64 left = DocumentMemory::addressSpaceLeft();
    QVERIFY(left > 0);
    // The letters take one byte in the file and two in a QString. For 16 MiB that is 16 + 32 = 48
    // MiB, and four times that is 192 MiB.
    const qint64 room = 4 * (bytes.size() + 2 * bytes.size());
    // Makes sure that the change below lowers the limit; a higher one could run into the hard
    // limit and be refused.
    QVERIFY(left > room);
    // The old limit less what is left is what the process already uses, and the room goes on top.
    // With a limit of 2048 MiB, 1900 left and 192 of room, the new one is 340 MiB. The hard limit
    // stays as it was.
    limit.rlim_cur = rlim_t(qint64(limit.rlim_cur) - left + room);
    QVERIFY(::setrlimit(RLIMIT_AS, &limit) == 0);

    TextReader::Text text;
    QString error;
    // With stacks of 8 MiB, a common default on Linux, 64 threads would reserve 512 MiB of address
    // space, far more than the 192 MiB of room.
    QVERIFY2(read(64, &text, &error), qPrintable(error));
    QCOMPARE(text.bytes, qint64(bytes.size()));
    QCOMPARE(text.characters, qint64(QString::fromUtf8(bytes).size()));
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the code moc
// generates for it has to be included after it.
QTEST_MAIN(TestTextReader)
#include "tst_textreader.moc"
