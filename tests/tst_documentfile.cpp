// Reading and writing whole documents: exact round trips, refusals of what
// cannot be read cleanly or without blocking, failed writes that leave the
// old file intact, and saves that keep what the file is (links, permissions,
// owner, group, extended attributes, devices).

#include "childprocess.h"
#include "documentfile.h"
#include "documentsession.h"
#include "filefixtures.h"
#include "plaintextedit.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <QElapsedTimer>

#include <QScopeGuard>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace FileFixtures;

namespace {

// The results of stat and lstat are not checked, so a path that cannot be examined gives a struct
// of zeros: mode 0, inode 0, no file type. With followLinks false the link itself is described,
// not what it points to.
struct stat statusOf(const QString &path, bool followLinks = true)
{
    struct stat status = {};
    const QByteArray name = QFile::encodeName(path);
    if (followLinks)
        ::stat(name.constData(), &status);
    else
        ::lstat(name.constData(), &status);
    return status;
}

// Reads a file into the editor the program uses and writes what the editor
// then holds, as opening a file and saving it unchanged does.
bool openAndSave(const QString &from, const QString &to, QString *error)
{
    DocumentFile in(from);
    QString text;
    // The && keeps read() from running after a failed open, so errorString() belongs to whichever
    // step failed.
    if (!in.openForReading() || !in.read(&text)) {
        *error = in.errorString();
        return false;
    }
    PlainTextEdit editor;
    editor.setPlainText(text);
    DocumentFile out(to);
    // The text comes from the editor's document and not from the string just read, so whatever the
    // editor changes, such as a paragraph separator turned into a line break, shows in the bytes
    // that the callers compare.
    if (!out.openForWriting() || !out.write(DocumentSession::textOf(*editor.document()))) {
        *error = out.errorString();
        return false;
    }
    return true;
}

// Opens and writes in one go, as most tests here need. The error is filled in on success too, so
// callers have to judge by the return value and use the text just to explain a failure.
bool save(const QString &path, const QString &text, QString *error = nullptr)
{
    DocumentFile file(path);
    const bool ok = file.openForWriting() && file.write(text);
    if (error)
        *error = file.errorString();
    return ok;
}

} // namespace

// Qt Test runs the private slots as tests, once for each row that a matching _data slot adds. Some
// tests need two users: run as root, they prepare files and start themselves again through
// ChildProcess as an ordinary user, so one function body may hold the code of both sides, told
// apart by the effective user, inChild() or givenFolder().
class TestDocumentFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // files left by another. It runs in child processes as well, which therefore have a folder of
    // their own besides any they are given.
    void init();

    void roundTripsKeepTheBytes_data();
    void roundTripsKeepTheBytes();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
    void writesAShorterTextOverALongerOne();
    void failedOpenForWritingNamesTheReason_data();
    void failedOpenForWritingNamesTheReason();
    void fullDeviceFailsAndStaysADevice();
    void savesKeepWhatTheFileIs();
    void replacementKeepsTheWholeMode_data();
    void replacementKeepsTheWholeMode();
    void replacementKeepsGroupAndAttributes();
    void groupThatCannotBeGivenIsKeptInPlace();
    void saveOfAnotherUsersFileKeepsItsOwner();
    void saveWorksInAFolderThatCannotBeWritten();
    void relativeLinkIsResolvedFromItsOwnFolder();
    void chainOfLinksAsLongAsTheKernelFollows_data();
    void chainOfLinksAsLongAsTheKernelFollows();
    void anotherUsersLinkIsFollowedWhereTheKernelDoes_data();
    void anotherUsersLinkIsFollowedWhereTheKernelDoes();
    void slowFifoReaderGetsEveryByte();
    void fileCutShortWhileReadIsReadAsItIs();
    void specialFilesAreReadToTheirEnd();
    void readOnlyFileIsNotReplaced();

private:
    // Replaced by init(). Dropping the old object deletes its folder with all that is in it, which
    // works only while those folders can still be written and entered.
    std::unique_ptr<QTemporaryDir> folder;
    // Joins names without creating anything, so a path may name a file that is not there yet or
    // lie in a missing subfolder.
    QString pathOf(const QString &name) const { return folder->filePath(name); }
};

void TestDocumentFile::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestDocumentFile::roundTripsKeepTheBytes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // For input that must come back unchanged. A plain literal becomes a QByteArray that ends at
    // its first NUL, so rows with NUL bytes have to pass an explicit length.
    auto same = [](const char *name, const QByteArray &bytes) {
        QTest::newRow(name) << bytes << bytes;
    };
    same("empty file", QByteArray());
    same("no final newline", "first line\nlast line");
    same("final newline", "first line\nlast line\n");
    same("blank lines only", "\n\n\n");
    same("tabs and trailing spaces", "\tindented  \n  spaces\t \n");
    // The literal is split because a hex escape takes in all hex digits that follow: "\xa0b" would
    // be read as one oversized escape instead of the byte A0 and the letter b. The row with the
    // object replacement character is split for the same reason, before the a of "after".
    same("no-break spaces", "a\xc2\xa0"
                            "b\xc2\xa0\xc2\xa0"
                            "c\n");
    same("line separator", "one\xe2\x80\xa8two\n");
    same("non-ASCII", "naïve café, Grüße, 東京 😀\n");
    same("object replacement character", "before\xef\xbf\xbc"
                                         "after\n");
    same("1 MB of text", generatedText(1024 * 1024));
    same("NUL and control characters", QByteArray("a\0b\x01\x1b[0m\x7f\n", 11));
    // These are U+FFFE and U+FFFF, which must survive. Two other noncharacters, U+FDD0 and U+FDD1,
    // are refused in refusesWhatItCannotRead_data(), so a check that turned away noncharacters as
    // a group would fail here.
    same("noncharacters the editor keeps", "\xef\xbf\xbe\xef\xbf\xbf\n");

    QTest::newRow("CRLF line ends") << QByteArray("one\r\ntwo\r\n") << QByteArray("one\ntwo\n");
    QTest::newRow("lone CR line ends")
        << QByteArray("one\rtwo\rthree") << QByteArray("one\ntwo\nthree");
    // CR LF counts as one line end and a lone CR as one. After d come CR, CR LF, which makes two
    // line ends, so an empty line stands between d and e in the expected text.
    QTest::newRow("mixed line ends")
        << QByteArray("a\r\nb\rc\nd\r\r\ne") << QByteArray("a\nb\nc\nd\n\ne");
    // U+2029 separates blocks in a text document and so comes back as a line feed, whereas U+2028
    // in the row above is kept as a character inside its line.
    QTest::newRow("paragraph separator")
        << QByteArray("one\xe2\x80\xa9two") << QByteArray("one\ntwo");
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xef\xbb\xbfwith mark\n") << QByteArray("with mark\n");
    // Whatever the encoding read, the file is saved as UTF-8 without a mark: the bytes FF FE, 68
    // 00, 69 00, 0A 00 become the three bytes of "hi" and a line feed.
    QTest::newRow("UTF-16 with byte-order mark")
        << QByteArray("\xff\xfeh\0i\0\n\0", 8) << QByteArray("hi\n");
    // The units D83D and DE00 form one character: 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600, which
    // is F0 9F 98 80 in UTF-8. Writing each surrogate out by itself would give six bytes that are
    // not valid UTF-8.
    QTest::newRow("UTF-16 big-endian with a surrogate pair")
        << QByteArray("\xfe\xff\0h\xd8\x3d\xde\x00", 8) << QByteArray("h\xf0\x9f\x98\x80");
    QTest::newRow("UTF-32 with byte-order mark")
        << QByteArray("\xff\xfe\0\0h\0\0\0\x00\xf6\x01\0", 12) << QByteArray("h\xf0\x9f\x98\x80");
    // Its mark and a first U+0000 look like the UTF-32 mark; as UTF-32 the
    // text would begin with a character of a plane nothing is assigned to.
    QTest::newRow("UTF-16 starting with U+0000 and a line feed")
        << QByteArray("\xff\xfe\0\0\n\0A\0", 8) << QByteArray("\0\nA", 3);
    // Taken as UTF-32, the last four bytes 41 00 0A 00 would be U+A0041. That lies within the
    // Unicode range, so a range check alone would accept it. In the row before, 0A 00 41 00 would
    // be 0x41000A, which is already beyond U+10FFFF.
    QTest::newRow("UTF-16 starting with U+0000 and a letter")
        << QByteArray("\xff\xfe\0\0A\0\n\0", 8) << QByteArray("\0A\n", 3);
}

void TestDocumentFile::roundTripsKeepTheBytes()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    // Saved over the same file, as Save does, and to a new one, as Save As does.
    const QString original = pathOf("original.txt");
    QVERIFY(writeBytes(original, input));
    QString error;
    QVERIFY2(openAndSave(original, original, &error), qPrintable(error));
    QCOMPARE(readBytes(original), expected);

    // The first pass may have changed the file, for instance from CR LF to LF, so the input is
    // written afresh. Otherwise the second pass would start from text that is already normalised
    // and prove less.
    QVERIFY(writeBytes(original, input));
    QVERIFY2(openAndSave(original, pathOf("copy.txt"), &error), qPrintable(error));
    QCOMPARE(readBytes(pathOf("copy.txt")), expected);
}

void TestDocumentFile::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QString>("name");
    // Selects what refusesWhatItCannotRead() creates before it reads. "missing" has no branch
    // there, so nothing is made, and the bytes column matters for "file" alone.
    QTest::addColumn<QString>("kind"); // file, missing, folder, fifo or zero device
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    QFile icon(QStringLiteral(":/images/open.png"));
    QVERIFY(icon.open(QIODevice::ReadOnly));
    const QByteArray picture = icon.readAll();
    const QString notUtf16 = QStringLiteral("The file is not valid UTF-16 text");
    const QString notUtf32 = QStringLiteral("The file is not valid UTF-32 text");

    QTest::newRow("missing file") << "missing.txt"
                                  << "missing" << QByteArray() << "No such file or directory";
    QTest::newRow("missing folder") << "nowhere/missing.txt"
                                    << "missing" << QByteArray() << "No such file or directory";
    QTest::newRow("a folder") << "folder"
                              << "folder" << QByteArray() << "Is a directory";
    // Neither may block the window: a FIFO with no writer, an endless device.
    QTest::newRow("FIFO") << "fifo"
                          << "fifo" << QByteArray() << "Not a regular file";
    QTest::newRow("zero device") << "zero"
                                 << "zero device" << QByteArray() << "Not a regular file";
    // E9 announces a three-byte sequence, but a space follows where a continuation byte has to be.
    // The reader must refuse this instead of putting in replacement characters, which a later save
    // would write over the original.
    QTest::newRow("invalid UTF-8")
        << "latin1.txt"
        << "file" << QByteArray("caf\xe9 au lait\n") << "The file is not valid UTF-8 text";
    // E2 82 lacks the third byte that E2 calls for. The error shows only once the end of the data
    // is reached, so a decoder that merely holds back an unfinished sequence would miss it.
    QTest::newRow("truncated sequence at the end")
        << "cut.txt"
        << "file" << QByteArray("ends in \xe2\x82") << "The file is not valid UTF-8 text";
    // The bytes EF B7 90 and EF B7 91 are valid UTF-8 for U+FDD0 and U+FDD1. QTextDocument uses
    // these two characters itself to mark where frames begin and end, so they could not come back
    // as text, and the reason given is about the editor and not about the encoding.
    for (const char *mark : {"\xef\xb7\x90", "\xef\xb7\x91"}) {
        QTest::addRow("the editor's frame mark %s", mark[2] == '\x90' ? "U+FDD0" : "U+FDD1")
            << "marks.txt"
            << "file" << QByteArray("a") + mark + "z\n"
            << "The file contains characters that the editor cannot keep";
    }
    QTest::newRow("binary file") << "picture.png"
                                 << "file" << picture << "The file is not valid UTF-8 text";
    // Seven bytes: the mark, two whole units for h and i, and a single byte that is half a unit.
    QTest::newRow("odd-length UTF-16") << "odd.txt"
                                       << "file" << QByteArray("\xff\xfeh\0i\0!", 7) << notUtf16;
    // The unit D800 opens a surrogate pair, but the next unit is the letter i and not a low
    // surrogate.
    QTest::newRow("lone surrogate in UTF-16")
        << "lone.txt"
        << "file" << QByteArray("\xff\xfeh\0\x00\xd8i\0", 8) << notUtf16;
    QTest::newRow("lone surrogate in UTF-16 big-endian")
        << "lone-be.txt"
        << "file" << QByteArray("\xfe\xff\0h\xd8\x00\0i", 8) << notUtf16;
    // The last four bytes are 0x00110000, one past U+10FFFF, the highest code point. The next row
    // holds the same value in little-endian order.
    QTest::newRow("UTF-32 big-endian beyond U+10FFFF")
        << "beyond-be.txt"
        << "file" << QByteArray("\0\0\xfe\xff\0\0\0h\0\x11\0\0", 12) << notUtf32;
    QTest::newRow("UTF-32 beyond U+10FFFF")
        << "beyond.txt"
        << "file" << QByteArray("\xff\xfe\0\0h\0\0\0\0\0\x11\0", 12) << notUtf32;
    // 00 D8 00 00 is the value 0xD800. It is within range, but surrogates are not characters and
    // so are not allowed in UTF-32 even when the number fits.
    QTest::newRow("surrogate in UTF-32")
        << "surrogate.txt"
        << "file" << QByteArray("\xff\xfe\0\0\0\xd8\0\0", 8) << notUtf32;
    // The same bytes that were refused as UTF-8 without a mark. The FF FE in front settles the
    // encoding, so the reason has to speak of UTF-16.
    QTest::newRow("a picture behind FF FE")
        << "marked.png"
        << "file" << QByteArray("\xff\xfe") + picture << notUtf16;
}

void TestDocumentFile::refusesWhatItCannotRead()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    const QString path = pathOf(name);
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(folder->path()).mkdir(name));
    } else if (kind == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QLatin1String("zero device")) {
        // An empty result means that the node was made. Otherwise it tells why not, and the row is
        // skipped, since making device nodes usually takes root. On Linux, major 1 and minor 5 are
        // the numbers of /dev/zero.
        const QString whyNot = makeDeviceNode(path, 1, 5);
        if (!whyNot.isEmpty())
            QSKIP(qPrintable(whyNot));
    } else if (kind == QLatin1String("file")) {
        QVERIFY(writeBytes(path, bytes));
    }

    DocumentFile file(path);
    // A marker that shows that a refused read leaves the caller's string alone and hands over no
    // partly decoded text.
    QString text = QStringLiteral("untouched");
    // The refusal may come from the open or from the read. The test asks just that one of them
    // fails and that the reason is the expected one.
    const bool read = file.openForReading() && file.read(&text);
    QVERIFY(!read);
    QCOMPARE(file.errorString(), reason);
    QCOMPARE(text, QStringLiteral("untouched"));
    if (kind == QLatin1String("file"))
        QCOMPARE(readBytes(path), bytes);
}

void TestDocumentFile::writesAShorterTextOverALongerOne()
{
    const QString path = pathOf("doc.txt");
    QVERIFY(writeBytes(path, "a much longer text than what follows\n"));
    // 5 bytes over 37: if the old length survived, the tail of the longer text would follow
    // "short". The save of an empty string after it must leave a file of size 0.
    QVERIFY(save(path, QStringLiteral("short")));
    QCOMPARE(readBytes(path), QByteArray("short"));
    QVERIFY(save(path, QString()));
    QCOMPARE(QFileInfo(path).size(), 0);
    // Nothing of the temporary file is left behind.
    QCOMPARE(entriesOf(folder->path()), QStringList{"doc.txt"});
}

void TestDocumentFile::failedOpenForWritingNamesTheReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "nowhere/new.txt"
                                    << "No such file or directory";
    QTest::newRow("a folder") << "folder"
                              << "Is a directory";
    // Only "no such file" means a new file: a loop stays a loop.
    QTest::newRow("a link in a loop") << "loop-a"
                                      << "Too many levels of symbolic links";
    // At once, instead of waiting for a reader that never comes.
    QTest::newRow("a FIFO nobody reads") << "fifo"
                                         << "No such device or address";
}

void TestDocumentFile::failedOpenForWritingNamesTheReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // An open that waits for a reader would block for good: in a child, it
    // fails when its time is up.
    if (name == QLatin1String("fifo") && !ChildProcess::inChild()) {
        // The parent does not touch the FIFO itself. It starts just this row again, by function
        // name and row tag, and reports the child's failure or its running out of time. In the
        // child inChild() is true, so it goes on to the real test below.
        ChildProcess::Options options;
        options.timeoutMs = 20000;
        const QString failure = ChildProcess::run(
            QStringLiteral("failedOpenForWritingNamesTheReason:a FIFO nobody reads"), options);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    // All the special files are made for all rows, whichever one is used, so the listing taken
    // afterwards also shows whether a failed save disturbed its neighbours.
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("folder")));
    // A symbolic link may be made before its target exists, which is what lets the two links name
    // each other.
    QVERIFY(QFile::link(pathOf("loop-b"), pathOf("loop-a")));
    QVERIFY(QFile::link(pathOf("loop-a"), pathOf("loop-b")));
    QVERIFY(::mkfifo(QFile::encodeName(pathOf("fifo")).constData(), 0600) == 0);
    const QStringList before = entriesOf(folder->path());

    QString error;
    QVERIFY(!save(pathOf(name), QStringLiteral("text"), &error));
    QCOMPARE(error, reason);
    QCOMPARE(entriesOf(folder->path()), before);
    QVERIFY(QFileInfo(pathOf("loop-a")).isSymLink());
    // readlink() adds no closing NUL. The zeroed buffer, filled to at most one byte less than its
    // size, keeps the result a proper string.
    char link[4096] = {};
    QVERIFY(::readlink(QFile::encodeName(pathOf("loop-a")).constData(), link, sizeof link - 1) > 0);
    QCOMPARE(QFile::decodeName(link), pathOf("loop-b"));
    QVERIFY(S_ISFIFO(statusOf(pathOf("fifo"), false).st_mode));
}

void TestDocumentFile::fullDeviceFailsAndStaysADevice()
{
    const QString path = pathOf("full");
    // On Linux, major 1 and minor 7 are the numbers of /dev/full, which answers each write with
    // ENOSPC. The save therefore has to write to the device itself to get the expected error. Had
    // it put a regular file in its place, it would have succeeded, and the checks of type and
    // device number would fail.
    const QString whyNot = makeDeviceNode(path, 1, 7);
    if (!whyNot.isEmpty())
        QSKIP(qPrintable(whyNot));

    QString error;
    QVERIFY(!save(path, QStringLiteral("more than the device takes"), &error));
    QCOMPARE(error, QStringLiteral("No space left on device"));
    QVERIFY(S_ISCHR(statusOf(path).st_mode));
    QCOMPARE(statusOf(path).st_rdev, makedev(1, 7));
    QCOMPARE(entriesOf(folder->path()), QStringList{"full"});
}

void TestDocumentFile::savesKeepWhatTheFileIs()
{
    // Permissions.
    const QString plain = pathOf("plain.txt");
    QVERIFY(writeBytes(plain, "old\n"));
    // Set by chmod and not at creation, so the umask has no say in it. The mask 07777 used in the
    // comparison drops the file type bits from st_mode.
    QVERIFY(::chmod(QFile::encodeName(plain).constData(), 0640) == 0);
    QVERIFY(save(plain, QStringLiteral("new\n")));
    QCOMPARE(statusOf(plain).st_mode & 07777, mode_t(0640));
    QCOMPARE(readBytes(plain), QByteArray("new\n"));

    // A hard link: both names still name one file, with the new text.
    const QString linked = pathOf("linked.txt");
    const QString otherName = pathOf("other-name.txt");
    QVERIFY(writeBytes(linked, "old\n"));
    QVERIFY(::link(QFile::encodeName(linked).constData(),
                   QFile::encodeName(otherName).constData()) == 0);
    // Putting a new file in place of this name would leave the other name with the old inode and
    // the old text. The link count of 2 and the equal inode numbers show that the shared file
    // itself was written.
    QVERIFY(save(linked, QStringLiteral("through the link\n")));
    QCOMPARE(statusOf(linked).st_nlink, nlink_t(2));
    QCOMPARE(statusOf(linked).st_ino, statusOf(otherName).st_ino);
    QCOMPARE(readBytes(otherName), QByteArray("through the link\n"));

    // A symbolic link, also one that names a file not there yet: the link
    // stays and its target gets the text.
    const QString target = pathOf("target.txt");
    QVERIFY(writeBytes(target, "old\n"));
    QVERIFY(QFile::link(target, pathOf("link.txt")));
    QVERIFY(QFile::link(pathOf("new-target.txt"), pathOf("dangling.txt")));
    QVERIFY(save(pathOf("link.txt"), QStringLiteral("via symlink\n")));
    QVERIFY(save(pathOf("dangling.txt"), QStringLiteral("created\n")));
    QVERIFY(QFileInfo(pathOf("link.txt")).isSymLink());
    QVERIFY(QFileInfo(pathOf("dangling.txt")).isSymLink());
    QCOMPARE(readBytes(target), QByteArray("via symlink\n"));
    QCOMPARE(readBytes(pathOf("new-target.txt")), QByteArray("created\n"));

    // A name as long as the folder allows saves like any other, new or not.
    const QString longest = pathOf(QString(255, QLatin1Char('n')));
    QString error;
    QVERIFY2(save(longest, QStringLiteral("first\n"), &error), qPrintable(error));
    QVERIFY2(save(longest, QStringLiteral("second\n"), &error), qPrintable(error));
    QCOMPARE(readBytes(longest), QByteArray("second\n"));
}

void TestDocumentFile::replacementKeepsTheWholeMode_data()
{
    QTest::addColumn<uint>("mode");
    QTest::newRow("set-user-id") << uint(04755);
    QTest::newRow("set-group-id") << uint(02755);
    QTest::newRow("sticky") << uint(01644);
    QTest::newRow("all three") << uint(07700);
}

// The file that takes the old one's place has all of its mode, the set-id
// and sticky bits too; also when an ordinary user saves, whose writes the
// kernel answers by clearing the set-id bits (root's it leaves alone).
void TestDocumentFile::replacementKeepsTheWholeMode()
{
    QFETCH(uint, mode);
    // A folder is given just to the child that root's run starts at the end of this function. The
    // child does nothing but save, and the parent checks inode, text and mode afterwards.
    const QString given = ChildProcess::givenFolder();
    if (!given.isEmpty()) {
        // The ordinary user's save of the file of their own made below.
        QString error;
        QVERIFY2(save(given + QStringLiteral("/tool.sh"), QStringLiteral("new\n"), &error),
                 qPrintable(error));
        return;
    }
    const QString path = pathOf("tool.sh");
    QVERIFY(writeBytes(path, "old\n"));
    // The mark of a replacement: a new file made while the old one still exists cannot have the
    // same inode number. Changing the mode in the next step leaves the number as it is.
    const ino_t before = statusOf(path).st_ino;
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
    // chmod can succeed and still drop bits, for example set-group-id when the caller is not in
    // the file's group. Without this check the test would blame the save for bits that were never
    // there.
    if ((statusOf(path).st_mode & 07777) != mode)
        QSKIP("this filesystem does not keep these bits");

    QString error;
    QVERIFY2(save(path, QStringLiteral("new\n"), &error), qPrintable(error));
    QVERIFY2(statusOf(path).st_ino != before, "the file was written in place, not replaced");
    QCOMPARE(readBytes(path), QByteArray("new\n"));
    QCOMPARE(statusOf(path).st_mode & 07777, mode_t(mode));

    if (::geteuid() != 0)
        return; // this run was the ordinary user's
    // A second folder is needed because QTemporaryDir makes folders that only their owner can
    // enter, and the one from init() belongs to root. Handing this one over lets the ordinary user
    // enter it and also create the replacement file there.
    QTemporaryDir shared(QDir::tempPath() + QStringLiteral("/quillmere-mode-XXXXXX"));
    QVERIFY(shared.isValid());
    const QString theirs = shared.filePath(QStringLiteral("tool.sh"));
    QVERIFY(writeBytes(theirs, "old\n"));
    const uid_t nobody = 65534;
    QVERIFY(::chown(QFile::encodeName(shared.path()).constData(), nobody, nobody) == 0);
    QVERIFY(::chown(QFile::encodeName(theirs).constData(), nobody, nobody) == 0);
    // After the owner: a change of owner clears the set-id bits.
    QVERIFY(::chmod(QFile::encodeName(theirs).constData(), mode_t(mode)) == 0);
    const ino_t theirsBefore = statusOf(theirs).st_ino;
    ChildProcess::Options options;
    options.ordinaryUser = true;
    options.folder = shared.path();
    // The row tag limits the child to the mode being tested, since the file in the shared folder
    // has been prepared for that mode alone.
    const QString failure = ChildProcess::run(QStringLiteral("replacementKeepsTheWholeMode:") +
                                                  QString::fromLatin1(QTest::currentDataTag()),
                                              options);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(statusOf(theirs).st_ino != theirsBefore,
             "the file was written in place, not replaced");
    QCOMPARE(readBytes(theirs), QByteArray("new\n"));
    QCOMPARE(statusOf(theirs).st_mode & 07777, mode_t(mode));
}

void TestDocumentFile::replacementKeepsGroupAndAttributes()
{
    const QString path = pathOf("doc.txt");
    QVERIFY(writeBytes(path, "old\n"));
    const QByteArray name = QFile::encodeName(path);
    const ino_t before = statusOf(path).st_ino;

    // Another group than a new file would get, where the test may set one.
    gid_t group = statusOf(path).st_gid;
    // Root can give the file a group that its new files would not get by themselves. An ordinary
    // user keeps the group the file already has, so the later comparison still holds but proves
    // less. The owner argument of -1 leaves the owner unchanged.
    if (::geteuid() == 0) {
        group = 1; // daemon
        QVERIFY(::chown(name.constData(), uid_t(-1), group) == 0);
        QVERIFY(::chmod(name.constData(), 0664) == 0);
    }
    const mode_t mode = statusOf(path).st_mode & 07777;
    const QByteArray value = "kept";
    // Some filesystems do not support user attributes, which says nothing about saving, so the
    // test is skipped there. The value is stored as 4 bytes without a closing NUL, and the zeroed
    // buffer further down supplies one when it is read back.
    if (::setxattr(name.constData(), "user.quillmere", value.constData(), value.size(), 0) != 0)
        QSKIP(qPrintable(QStringLiteral("no user attributes here: ") + qt_error_string(errno)));

    QString error;
    QVERIFY2(save(path, QStringLiteral("new\n"), &error), qPrintable(error));
    QCOMPARE(readBytes(path), QByteArray("new\n"));
    QVERIFY2(statusOf(path).st_ino != before, "the file was replaced, not written in place");
    QCOMPARE(statusOf(path).st_gid, group);
    QCOMPARE(statusOf(path).st_mode & 07777, mode);
    char got[16] = {};
    QCOMPARE(::getxattr(name.constData(), "user.quillmere", got, sizeof got),
             ssize_t(value.size()));
    QCOMPARE(QByteArray(got), value);
    QCOMPARE(entriesOf(folder->path()), QStringList{"doc.txt"});
}

// A group the user is not in cannot be given to a new file: the file is
// written in place instead, and keeps it.
void TestDocumentFile::groupThatCannotBeGivenIsKeptInPlace()
{
    const QString given = ChildProcess::givenFolder();
    // There are three ways through this function: root prepares the file and starts a child, the
    // child saves and checks it in the given folder, and an ordinary user's own run has no such
    // file and is skipped.
    if (::geteuid() == 0 && !ChildProcess::inChild()) {
        QTemporaryDir shared(QDir::tempPath() + QStringLiteral("/quillmere-group-XXXXXX"));
        QVERIFY(shared.isValid());
        const QByteArray folderName = QFile::encodeName(shared.path());
        const QString path = shared.filePath(QStringLiteral("doc.txt"));
        QVERIFY(writeBytes(path, "old\n"));
        // The ordinary user owns the folder and the file, so permissions do not stand in the way
        // of a replacement. Only the file's group, 0, cannot be given to a new file by a user
        // outside that group.
        QVERIFY(::chown(folderName.constData(), 65534, 65534) == 0);
        QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 0) == 0);
        ChildProcess::Options options;
        options.ordinaryUser = true;
        options.folder = shared.path();
        const QString failure =
            ChildProcess::run(QStringLiteral("groupThatCannotBeGivenIsKeptInPlace"), options);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(statusOf(path).st_gid, gid_t(0));
        QCOMPARE(readBytes(path), QByteArray("new\n"));
        return;
    }
    if (given.isEmpty())
        QSKIP("needs a file of a group the user is not in, which only root can make");
    const QString path = given + QStringLiteral("/doc.txt");
    const ino_t before = statusOf(path).st_ino;
    QString error;
    QVERIFY2(save(path, QStringLiteral("new\n"), &error), qPrintable(error));
    // The same inode number shows that the file was written in place.
    // replacementKeepsTheWholeMode() expects the opposite, since nothing there prevents a
    // replacement.
    QCOMPARE(statusOf(path).st_ino, before);
    QCOMPARE(statusOf(path).st_gid, gid_t(0));
    QCOMPARE(entriesOf(given), QStringList{"doc.txt"});
}

void TestDocumentFile::saveOfAnotherUsersFileKeepsItsOwner()
{
    if (::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    const QString path = pathOf("theirs.txt");
    QVERIFY(writeBytes(path, "old\n"));
    const uid_t nobody = 65534;
    QVERIFY(::chown(QFile::encodeName(path).constData(), nobody, nobody) == 0);
    // A file newly made by root would belong to root, so a save that replaces this one has to hand
    // the new file over to the old owner and group.
    QVERIFY(save(path, QStringLiteral("edited by root\n")));
    QCOMPARE(statusOf(path).st_uid, nobody);
    QCOMPARE(statusOf(path).st_gid, gid_t(nobody));
    QCOMPARE(readBytes(path), QByteArray("edited by root\n"));
}

void TestDocumentFile::saveWorksInAFolderThatCannotBeWritten()
{
    // Root writes into any folder, so the fallback is reached as another user.
    if (::geteuid() == 0) {
        // No folder is passed on: the child runs the whole test by itself, in the folder its own
        // init() makes. As it is not root there, it skips this branch and does not start another
        // child.
        ChildProcess::Options options;
        options.ordinaryUser = true;
        const QString failure =
            ChildProcess::run(QStringLiteral("saveWorksInAFolderThatCannotBeWritten"), options);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    const QString path = pathOf("locked/doc.txt");
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("locked")));
    QVERIFY(writeBytes(path, "old\n"));
    const QByteArray locked = QFile::encodeName(pathOf("locked"));
    // Without write permission on the folder, no temporary file can be created in it and nothing
    // can be renamed there. The document itself can still be written, so writing in place is the
    // way left.
    QVERIFY(::chmod(locked.constData(), 0555) == 0);
    QString error;
    // The result is kept and checked only after the folder has its permissions back. A failing
    // QVERIFY2 returns at once, and the folder would then stay locked, so that the temporary
    // folder could not be removed completely.
    const bool saved = save(path, QStringLiteral("new\n"), &error);
    ::chmod(locked.constData(), 0755);
    QVERIFY2(saved, qPrintable(error));
    QCOMPARE(readBytes(path), QByteArray("new\n"));
    QCOMPARE(entriesOf(pathOf("locked")), QStringList{"doc.txt"});
}

// A relative link names a file beside the link, wherever the program runs.
void TestDocumentFile::relativeLinkIsResolvedFromItsOwnFolder()
{
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("notes")));
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("elsewhere")));
    const QString target = pathOf("notes/target.txt");
    const QString decoy = pathOf("elsewhere/target.txt");
    QVERIFY(writeBytes(target, "old\n"));
    QVERIFY(writeBytes(decoy, "decoy\n"));
    // symlink() stores this text as it stands, which makes the link relative.
    QVERIFY(::symlink("target.txt", QFile::encodeName(pathOf("notes/link.txt")).constData()) == 0);
    const QString before = QDir::currentPath();
    // From here the bare name target.txt leads to the decoy, so a save that resolved the link from
    // the current folder would overwrite the decoy and leave the real target old.
    QVERIFY(QDir::setCurrent(pathOf("elsewhere")));
    // A failing check leaves the function early. The guard puts the current folder back in that
    // case too, so later tests do not run from a folder that has been deleted.
    auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    QString error;
    QVERIFY2(save(pathOf("notes/link.txt"), QStringLiteral("new\n"), &error), qPrintable(error));
    QCOMPARE(readBytes(target), QByteArray("new\n"));
    QCOMPARE(readBytes(decoy), QByteArray("decoy\n"));
    QVERIFY(QFileInfo(pathOf("notes/link.txt")).isSymLink());
}

// A file reached through as many links as the kernel follows in one name
// (40) opens and saves through them, the links staying links; one more is a
// loop for the kernel and for a save alike.
void TestDocumentFile::chainOfLinksAsLongAsTheKernelFollows_data()
{
    QTest::addColumn<int>("links");
    QTest::addColumn<bool>("followed");
    QTest::newRow("40 links") << 40 << true;
    QTest::newRow("41 links") << 41 << false;
}

void TestDocumentFile::chainOfLinksAsLongAsTheKernelFollows()
{
    QFETCH(int, links);
    QFETCH(bool, followed);
    const QString target = pathOf("target.txt");
    QVERIFY(writeBytes(target, "old\n"));
    // link0 -> link1 -> ... -> link<links - 1> -> target.txt
    for (int i = 0; i < links; ++i) {
        // With 40 links, link0 names link1 and so on up to link39, which names target.txt, since
        // 39 + 1 is no longer less than 40. The names are relative and so lead to files in the
        // same folder.
        const QByteArray to = i + 1 < links ? QByteArray("link") + QByteArray::number(i + 1)
                                            : QByteArrayLiteral("target.txt");
        const QString link = pathOf(QStringLiteral("link%1").arg(i));
        QVERIFY(::symlink(to.constData(), QFile::encodeName(link).constData()) == 0);
    }
    const QString first = pathOf(QStringLiteral("link0"));

    DocumentFile in(first);
    QString text;
    // Reading and saving are both compared with the same flag, so the two cannot disagree on how
    // long a chain may be: a file that opens through 40 links must also save through them.
    QCOMPARE(in.openForReading() && in.read(&text), followed);
    QString error;
    QCOMPARE(save(first, QStringLiteral("new\n"), &error), followed);
    QCOMPARE(readBytes(target), followed ? QByteArray("new\n") : QByteArray("old\n"));
    for (int i = 0; i < links; ++i)
        QVERIFY(QFileInfo(pathOf(QStringLiteral("link%1").arg(i))).isSymLink());
    if (followed)
        QCOMPARE(text, QStringLiteral("old\n"));
    else
        QVERIFY2(!error.isEmpty(), "a refused save names its reason");
}

// Another user's link is refused only in a folder that is both sticky and
// writable by everyone, and even there the folder owner's is followed, as
// the kernel does for the links it follows itself.
void TestDocumentFile::anotherUsersLinkIsFollowedWhereTheKernelDoes_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("folderIsTheirs"); // the folder belongs to the link's owner
    QTest::addColumn<bool>("followed");
    // Root saves, the link belongs to user 65534 and the folder to root, so the link's owner is
    // neither the one who follows it nor the folder's owner. In the next row the folder belongs to
    // 65534 as well, and the link is followed. The last two rows each lack one of the two folder
    // bits.
    QTest::newRow("sticky, writable by everyone") << uint(01777) << false << false;
    QTest::newRow("sticky, writable by everyone, the folder owner's link")
        << uint(01777) << true << true;
    QTest::newRow("sticky only") << uint(01755) << false << true;
    QTest::newRow("writable by everyone, not sticky") << uint(0777) << false << true;
}

void TestDocumentFile::anotherUsersLinkIsFollowedWhereTheKernelDoes()
{
    QFETCH(uint, mode);
    QFETCH(bool, folderIsTheirs);
    QFETCH(bool, followed);
    if (::geteuid() != 0)
        QSKIP("a link of another user needs root to make");
    const uid_t nobody = 65534;
    const QString shared = pathOf("shared");
    QVERIFY(QDir().mkdir(shared));
    const QString target = pathOf("mine.txt");
    QVERIFY(writeBytes(target, "old\n"));
    const QString link = shared + QStringLiteral("/notes.txt");
    QVERIFY(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) ==
            0);
    // lchown changes the owner of the link itself. chown would follow it and give mine.txt away
    // instead.
    QVERIFY(::lchown(QFile::encodeName(link).constData(), nobody, nobody) == 0);
    if (folderIsTheirs)
        QVERIFY(::chown(QFile::encodeName(shared).constData(), nobody, nobody) == 0);
    // The mode is set by chmod after the folder exists, because the umask would take the write
    // bits for others away at creation.
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), mode) == 0);

    QString error;
    QCOMPARE(save(link, QStringLiteral("new\n"), &error), followed);
    QCOMPARE(readBytes(target), followed ? QByteArray("new\n") : QByteArray("old\n"));
    QVERIFY(QFileInfo(link).isSymLink());
    if (!followed)
        QVERIFY2(error.contains(QLatin1String("it is not followed")), qPrintable(error));
}

// Writing into a FIFO waits for its reader, however slow: the whole text
// arrives, and the save succeeds.
void TestDocumentFile::slowFifoReaderGetsEveryByte()
{
    const QString fifo = pathOf("fifo");
    const QString received = pathOf("received.txt");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString text = QString::fromUtf8(generatedText(1024 * 1024));
    const qint64 expected = text.toUtf8().size();
    // Carries one byte from the child to say that the FIFO has its reader. If the save came
    // earlier it would fail with "No such device or address", as
    // failedOpenForWritingNamesTheReason() expects for a FIFO nobody reads.
    int ready[2];
    QVERIFY(::pipe(ready) == 0);
    // The child is a copy of the whole test program, temporary folder object included. It leaves
    // through _exit() on all its paths, so it neither runs the remaining tests nor deletes the
    // folder that the parent still uses.
    const pid_t reader = ::fork();
    QVERIFY(reader >= 0);
    if (reader == 0) {
        // Holds a write end of its own, so that it sees no end of file
        // before the save opens the FIFO, and reads in small pieces, so
        // that the pipe fills up.
        ::alarm(30);
        const QByteArray name = QFile::encodeName(fifo);
        // The order matters: a non-blocking open for reading succeeds with no writer present, but
        // one for writing fails as long as nobody has the FIFO open for reading.
        const int in = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        const int keep = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        const int out =
            ::open(QFile::encodeName(received).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || keep < 0 || out < 0)
            ::_exit(2);
        ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
        // Sent once both ends are open and the read end has been set back to blocking, so read()
        // waits for data instead of failing while the FIFO is empty.
        if (::write(ready[1], "r", 1) != 1)
            ::_exit(2);
        char piece[512];
        // Counts bytes up to the known length, because the child's own write end keeps end of file
        // from ever being seen. The length was worked out in UTF-8 before the fork, so both
        // processes have it.
        for (qint64 done = 0; done < expected;) {
            const ssize_t n = ::read(in, piece, sizeof piece);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || ::write(out, piece, size_t(n)) != n)
                ::_exit(3);
            done += n;
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    // The parent has closed its copy of the write end, so if the child dies before it reports,
    // read() returns 0 and the comparison fails instead of waiting for good.
    char byte = 0;
    QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
    ::close(ready[0]);

    QString error;
    const bool saved = save(fifo, text, &error);
    if (!saved)
        ::kill(reader, SIGKILL); // it would wait for the rest
    // The child is collected before the result of the save is checked, so a failed save does not
    // leave it behind as a zombie.
    int status = 0;
    QCOMPARE(::waitpid(reader, &status, 0), reader);
    QVERIFY2(saved, qPrintable(error));
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(readBytes(received), text.toUtf8());
}

void TestDocumentFile::fileCutShortWhileReadIsReadAsItIs()
{
    const QString path = pathOf("shrinking.txt");
    QVERIFY(writeBytes(path, generatedText(256 * 1024)));
    DocumentFile file(path);
    // The order of open, cut and read is the point of the test. A read that trusted the size seen
    // at the open would expect 262144 bytes and treat the 12 it gets as an error, or pad the text.
    QVERIFY(file.openForReading());
    // Another program cuts the file between the open and the read.
    QVERIFY(::truncate(QFile::encodeName(path).constData(), 12) == 0);
    QString text;
    QVERIFY2(file.read(&text), qPrintable(file.errorString()));
    // Compares with the first 12 bytes of a newly generated text, so it relies on generatedText()
    // giving the same bytes for the same size.
    QCOMPARE(text, QString::fromUtf8(generatedText(256 * 1024).left(12)));
}

// /proc and /sys give files whose size says 0: what they give is read.
void TestDocumentFile::specialFilesAreReadToTheirEnd()
{
    const QString path = QStringLiteral("/proc/self/mountinfo");
    QFile reference(path);
    if (!reference.open(QIODevice::ReadOnly))
        QSKIP("no /proc here");
    // Makes sure of the condition being tested: the size says 0 although there is content, so a
    // reader that took the size as the amount to read would return an empty text.
    QCOMPARE(QFileInfo(path).size(), 0);
    const QByteArray expected = reference.readAll();
    QVERIFY(!expected.isEmpty());

    DocumentFile file(path);
    QString text;
    QVERIFY2(file.openForReading() && file.read(&text), qPrintable(file.errorString()));
    // The test's own mounts do not change while it reads them.
    QCOMPARE(text.toUtf8(), expected);
}

// A file the user may not write stays as it is, even where its folder would
// let a new file take its place; root may write any file.
void TestDocumentFile::readOnlyFileIsNotReplaced()
{
    const QString path = pathOf("read-only.txt");
    QVERIFY(writeBytes(path, "old\n"));
    // The mode becomes 0444. The folder stays writable for its owner, so putting a new file in its
    // place would work, and the refusal has to come from the file's own permissions.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const ino_t before = statusOf(path).st_ino;
    QString error;
    const bool saved = save(path, QStringLiteral("new\n"), &error);
    // Root's write permission does not depend on the mode, so the save must succeed and leave the
    // mode at 0444. The refusal can be seen only as an ordinary user, so the whole test is run
    // again in a child, which makes its own file.
    if (::geteuid() == 0) {
        QVERIFY2(saved, qPrintable(error));
        QCOMPARE(readBytes(path), QByteArray("new\n"));
        QCOMPARE(statusOf(path).st_mode & 0777, mode_t(0444));
        if (!ChildProcess::inChild()) {
            ChildProcess::Options options;
            options.ordinaryUser = true;
            const QString failure =
                ChildProcess::run(QStringLiteral("readOnlyFileIsNotReplaced"), options);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        return;
    }
    QVERIFY(!saved);
    QCOMPARE(error, QStringLiteral("Permission denied"));
    QCOMPARE(readBytes(path), QByteArray("old\n"));
    // The same inode and a single entry in the folder show that the refusal came without a
    // replacement and without a temporary file left over.
    QCOMPARE(statusOf(path).st_ino, before);
    QCOMPARE(entriesOf(folder->path()), QStringList{"read-only.txt"});
}

// Supplies main(), which sets up the application object before it runs the slots. The moc output
// has to be included in this source because the class with Q_OBJECT is defined here and not in a
// header.
QTEST_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
