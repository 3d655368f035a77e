// The document session at the level of its results, on real files in a
// folder of the test's own: what a save may do after what happened to the
// file since it was read, what new files and recovery copies are made with,
// what a read takes from a file that changes meanwhile, and what the memory
// check reads of the system.

#include "documentfile.h"
#include "documentmemory.h"
#include "documentsession.h"
#include "filefixtures.h"
#include "plaintextedit.h"
#include "testsupport.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <atomic>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

using namespace FileFixtures;
using namespace TestSupport;

// The data tables hand the expected kind to the test through a QVariant, so the enum has to be
// known to Qt's type system.
Q_DECLARE_METATYPE(DocumentSession::Check::Kind)

namespace {

// Plain ASCII, so the text and its bytes have the same length. It starts with a small letter: a
// test that turns the first byte into 'T' gets another text of the same 36 bytes.
const QByteArray original = "the text as it was read\nsecond line\n";

// System calls take the name as bytes in the file system's encoding. The array is often a
// temporary whose constData() goes straight into the call. That holds until the end of the
// statement, so the pointer must not be kept beyond it.
QByteArray path8(const QString &path)
{
    return QFile::encodeName(path);
}

// Puts the file's modification time an hour back, as a file a user opens
// usually has it: its times then tell a later change on their own.
void age(const QString &path)
{
    // The first entry is the access time, the second the modification time. The change time can't
    // be set this way: the call itself moves it to now. It therefore has to come before the
    // session reads the file, or the ageing would count as a change made afterwards.
    const struct timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    QVERIFY(::utimensat(AT_FDCWD, path8(path).constData(), anHourAgo, 0) == 0);
}

// Gives the time with its nanoseconds, so that utimensat can put back exactly what was there.
// Callers take it before they write, since writing moves it.
struct timespec modificationOf(const QString &path)
{
    struct stat status;
    ::stat(path8(path).constData(), &status);
    return status.st_mtim;
}

// A user who is surely not the one running the test as root. Where the system has no entry of that
// name, the customary number 65534 stands in; chown needs only a number, not an account.
uid_t nobodyId()
{
    const struct passwd *entry = ::getpwnam("nobody");
    return entry ? entry->pw_uid : uid_t(65534);
}

} // namespace

// Qt Test calls init() and cleanup() around each row of a data table as well as around each plain
// test, so no row sees the files, the text or the session state of another. A slot ending in _data
// fills the table for the slot of the same name without it.
class TestDocumentSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }
    void init();
    void cleanup();

    void saveAsksOnlyWhenTheTextMayHaveChanged_data();
    void saveAsksOnlyWhenTheTextMayHaveChanged();
    void rewriteWithinASecondOnCoarseTimesAsks();
    void saveRefusesWhatIsNoLongerTheFile_data();
    void saveRefusesWhatIsNoLongerTheFile();
    void newFilesGetTheUsualMode_data();
    void newFilesGetTheUsualMode();
    void saveAsRefusesOtherUsersFilesInASharedFolder_data();
    void saveAsRefusesOtherUsersFilesInASharedFolder();
    void readIsOfOneStateOfTheFile();
    void openReportsItsResults();
    void memoryCheckReadsTheCgroupLimits_data();
    void memoryCheckReadsTheCgroupLimits();

private:
    QString pathOf(const QString &name) const { return folder->filePath(name); }
    // Opens `path` in the session and waits until it is in.
    bool openWhole(const QString &path);

    // Declared before the editor, so that it would also be destroyed after it: the folder with the
    // files has to outlast whatever works on them.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<PlainTextEdit> editor;
    // Borrowed, and valid only as long as the editor: cleanup() deletes the editor and merely
    // forgets this pointer.
    DocumentSession *session = nullptr;
};

void TestDocumentSession::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    editor = std::make_unique<PlainTextEdit>();
    session = new DocumentSession(editor.get());
    // The session must be found from the document alone, without this pointer.
    QCOMPARE(DocumentSession::of(editor->document()), session);
}

void TestDocumentSession::cleanup()
{
    // The editor goes first, while the folder is still there; removing the folder under a live
    // session would be one more change to its file.
    editor.reset();
    session = nullptr;
    folder.reset();
}

// False stands both for a refusal and for ten seconds without a result; a test that must tell them
// apart needs spies of its own, as openReportsItsResults() has.
bool TestDocumentSession::openWhole(const QString &path)
{
    // Both spies have to exist before open() is called, or a signal sent during the call would be
    // missed and the wait would run to its end.
    QSignalSpy loaded(session, &DocumentSession::loaded);
    QSignalSpy refused(session, &DocumentSession::refused);
    session->open(path);
    if (!QTest::qWaitFor([&] { return !loaded.isEmpty() || !refused.isEmpty(); }, 10000))
        return false;
    return !loaded.isEmpty();
}

void TestDocumentSession::saveAsksOnlyWhenTheTextMayHaveChanged_data()
{
    QTest::addColumn<QString>("change");
    // A fresh file keeps the modification time of its writing, a moment before the read; the
    // others are put an hour back first.
    QTest::addColumn<bool>("fresh");
    QTest::addColumn<DocumentSession::Check::Kind>("expected");

    using Kind = DocumentSession::Check::Kind;
    // What changes only what is said about the file asks nothing.
    QTest::newRow("nothing") << "nothing" << false << Kind::Go;
    // This row and the three after it move the file's change time but leave its size, modification
    // time and bytes alone. A check that asked at every new change time would fail here.
    QTest::newRow("chmod") << "chmod" << false << Kind::Go;
    QTest::newRow("chown") << "chown" << false << Kind::Go;
    QTest::newRow("a new hard link") << "link" << false << Kind::Go;
    QTest::newRow("an extended attribute") << "xattr" << false << Kind::Go;
    QTest::newRow("touch with the same time") << "touch" << false << Kind::Go;
    // What changes the text asks, whatever the times say.
    QTest::newRow("a longer text") << "longer" << false << Kind::Ask;
    // Size and modification time are both as they were at the read, so a check that compares only
    // these two would let the save overwrite the other text.
    QTest::newRow("the same size, the time put back")
        << "same size, time back" << false << Kind::Ask;
    // The new file has the same bytes and the same modification time. The question is expected
    // because it is another file, not because its text differs.
    QTest::newRow("another file in its place") << "replaced" << false << Kind::Ask;
    // Read a moment after it was written: a rewrite within the times'
    // granularity may leave size and times as they were; the content tells.
    QTest::newRow("fresh, nothing") << "nothing" << true << Kind::Go;
    QTest::newRow("fresh, chmod") << "chmod" << true << Kind::Go;
    QTest::newRow("fresh, the same size, the time put back")
        << "same size, time back" << true << Kind::Ask;
    // Gone: simply written anew.
    QTest::newRow("removed") << "removed" << false << Kind::Go;
}

void TestDocumentSession::saveAsksOnlyWhenTheTextMayHaveChanged()
{
    QFETCH(QString, change);
    QFETCH(bool, fresh);
    QFETCH(DocumentSession::Check::Kind, expected);

    const QString path = pathOf(QStringLiteral("doc.txt"));
    const QByteArray file = path8(path);
    QVERIFY(writeBytes(path, original));
    // Done before the session opens the file, so that the hour-old time is the one it remembers.
    if (!fresh)
        age(path);
    QVERIFY(openWhole(path));
    QCOMPARE(DocumentSession::textOf(*editor->document()).toUtf8(), original);

    // Each branch makes one change behind the session's back. The row "nothing" matches none of
    // them and goes straight to the check.
    if (change == QLatin1String("chmod")) {
        QVERIFY(::chmod(file.constData(), 0600) == 0);
    } else if (change == QLatin1String("chown")) {
        // Giving the file to its own owner again still moves its change time.
        struct stat status;
        QVERIFY(::stat(file.constData(), &status) == 0);
        QVERIFY(::chown(file.constData(), status.st_uid, status.st_gid) == 0);
    } else if (change == QLatin1String("link")) {
        QVERIFY(::link(file.constData(), path8(pathOf(QStringLiteral("other.txt")))) == 0);
    } else if (change == QLatin1String("xattr")) {
        if (::setxattr(file.constData(), "user.note", "x", 1, 0) != 0)
            QSKIP("this file system takes no extended attributes of users");
    } else if (change == QLatin1String("touch")) {
        // Access and modification time are both set to the present modification time; only the
        // change time moves.
        const struct timespec same[2] = {modificationOf(path), modificationOf(path)};
        QVERIFY(::utimensat(AT_FDCWD, file.constData(), same, 0) == 0);
    } else if (change == QLatin1String("longer")) {
        QVERIFY(writeBytes(path, original + "more\n"));
    } else if (change == QLatin1String("same size, time back")) {
        // Taken before the rewrite, which would otherwise have replaced the time that is to be put
        // back.
        const struct timespec before[2] = {modificationOf(path), modificationOf(path)};
        QByteArray other = original;
        other[0] = 'T';
        QVERIFY(writeBytes(path, other));
        QVERIFY(::utimensat(AT_FDCWD, file.constData(), before, 0) == 0);
    } else if (change == QLatin1String("replaced")) {
        // The other file is made complete, time included, under a name of its own. The rename then
        // puts it in place in one step, so the path never lacks a file but now leads to another
        // inode.
        const QString other = pathOf(QStringLiteral("new.txt"));
        QVERIFY(writeBytes(other, original));
        const struct timespec same[2] = {modificationOf(path), modificationOf(path)};
        QVERIFY(::utimensat(AT_FDCWD, path8(other).constData(), same, 0) == 0);
        QVERIFY(::rename(path8(other).constData(), file.constData()) == 0);
    } else if (change == QLatin1String("removed")) {
        QVERIFY(QFile::remove(path));
    }

    const DocumentSession::Check check = session->checkSave(path);
    QCOMPARE(check.kind, expected);
    if (expected == DocumentSession::Check::Ask)
        QVERIFY(check.text.contains(QLatin1String("has been changed on disk")));
    // What was asked about nothing is still nothing once the content was
    // compared: a second save right after asks nothing either.
    if (expected == DocumentSession::Check::Go) {
        // The save itself changes the file, its size and its times. The last check is Go only if
        // the session has taken the state it wrote as the new one to compare with. In the row
        // "removed" this step also makes the file anew.
        QString reason;
        QVERIFY2(session->openForWriting(path, &reason), qPrintable(reason));
        QVERIFY(session->writeOpened().ok);
        QCOMPARE(session->checkSave(path).kind, DocumentSession::Check::Go);
    }
}

// On a file system that keeps whole seconds (ext4 made with 128-byte inodes;
// FAT keeps two), another program's rewrite of the same size within the
// second of the read leaves size and times as they were: only the content
// tells, and it must.
void TestDocumentSession::rewriteWithinASecondOnCoarseTimesAsks()
{
    if (::geteuid() != 0)
        QSKIP("mounting a file system image needs root");
    if (QStandardPaths::findExecutable(QStringLiteral("mkfs.ext4"), {"/usr/sbin", "/sbin"})
            .isEmpty())
        QSKIP("mkfs.ext4 is not installed");
    const QString image = pathOf(QStringLiteral("coarse.img"));
    const QString place = pathOf(QStringLiteral("coarse"));
    QVERIFY(QDir().mkpath(place));
    QFile sized(image);
    // Growing the empty file to 8 MiB gives the image its size without writing the bytes.
    QVERIFY(sized.open(QIODevice::WriteOnly) && sized.resize(8 * 1024 * 1024));
    sized.close();
    QProcess make;
    // -F lets mkfs work on a regular file instead of a device. -I 128 makes inodes with no room
    // for the nanoseconds of the times, which is what the test needs.
    make.start(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"),
                                             QStringLiteral("-I"), QStringLiteral("128"), image});
    QVERIFY(make.waitForFinished(60000) && make.exitCode() == 0);
    QProcess mount;
    mount.start(QStringLiteral("mount"),
                {QStringLiteral("-o"), QStringLiteral("loop"), image, place});
    // A container may let root make an image but not mount it. That says nothing about the
    // session, so the test is skipped rather than failed.
    if (!mount.waitForFinished(60000) || mount.exitCode() != 0)
        QSKIP(qPrintable(QStringLiteral("no loop device to mount an image: ") +
                         QString::fromLocal8Bit(mount.readAllStandardError()).trimmed()));
    // Set up only once the mount has succeeded. From here on a failed check or a skip leaves the
    // function early, and the guard still unmounts before cleanup() removes the folder. The
    // session may still have the file in use, and -l detaches the file system even then.
    const auto unmount = qScopeGuard([&place] {
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), place});
    });

    const QString path = place + QStringLiteral("/doc.txt");
    QByteArray other = original;
    other[0] = 'T';
    // The rewrite has to fall in the second of the read; where the clock
    // moves on in between, it is tried again.
    bool sameSecond = false;
    // Read and rewritten at 12:00:07, the file shows the same time twice and the loop ends. If the
    // rewrite falls at 12:00:08, the original is written and opened again, up to five times in
    // all.
    for (int attempt = 0; attempt < 5 && !sameSecond; ++attempt) {
        QVERIFY(writeBytes(path, original));
        const struct timespec written = modificationOf(path);
        // Proves that the file system really drops the nanoseconds. With them the time alone would
        // give the rewrite away, and the test would pass without the content being compared.
        QCOMPARE(written.tv_nsec, 0L);
        QVERIFY(openWhole(path));
        QVERIFY(writeBytes(path, other));
        sameSecond = modificationOf(path).tv_sec == written.tv_sec;
        // Moves the next attempt a little past the turn of the second, where it has most of a
        // second before it.
        if (!sameSecond)
            QTest::qWait(50);
    }
    if (!sameSecond)
        QSKIP("the clock moved on to the next second in every attempt");
    const DocumentSession::Check check = session->checkSave(path);
    QCOMPARE(check.kind, DocumentSession::Check::Ask);
}

void TestDocumentSession::saveRefusesWhatIsNoLongerTheFile_data()
{
    QTest::addColumn<QString>("change");
    // Compared word for word with what the session says, so a change to the message has to be made
    // here too.
    QTest::addColumn<QString>("reason");
    QTest::newRow("a FIFO in its place") << "fifo"
                                         << "Not a regular file";
    QTest::newRow("its folder swapped for a link to another")
        << "folder"
        << "The file's folder has been replaced by another since it was opened or saved";
    QTest::newRow("its folder swapped, the file not in the other")
        << "folder, no file"
        << "The file's folder has been replaced by another since it was opened or saved";
    QTest::newRow("its folder swapped after the check, while a question is open")
        << "folder after the check"
        << "The file's folder has been replaced by another since it was opened or saved";
}

void TestDocumentSession::saveRefusesWhatIsNoLongerTheFile()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("mine")));
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("theirs")));
    const QString path = pathOf(QStringLiteral("mine/doc.txt"));
    QVERIFY(writeBytes(path, original));
    age(path);
    QVERIFY(openWhole(path));
    // Gives the session an edit to save, so a refusal here concerns a save that has something to
    // write.
    editor->insertPlainText(QStringLiteral("edited "));

    const QString theirs = pathOf(QStringLiteral("theirs/doc.txt"));
    const bool afterTheCheck = change == QLatin1String("folder after the check");
    // The folder is still the right one at this point, so the check agrees; the swap comes only
    // afterwards.
    if (afterTheCheck)
        QCOMPARE(session->checkSave(path).kind, DocumentSession::Check::Go);
    if (change == QLatin1String("fifo")) {
        QVERIFY(QFile::remove(path));
        // Opening a FIFO that has nobody at its other end blocks by default. A check that simply
        // opened the path would hang here instead of refusing.
        QVERIFY(::mkfifo(path8(path).constData(), 0600) == 0);
    } else {
        if (change == QLatin1String("folder"))
            QVERIFY(writeBytes(theirs, "someone else's\n"));
        // The file that was read now lies in "moved", and "mine" is a link to "theirs". The
        // unchanged path mine/doc.txt therefore leads to theirs/doc.txt, which exists only in the
        // row "folder".
        QVERIFY(::rename(path8(pathOf(QStringLiteral("mine"))).constData(),
                         path8(pathOf(QStringLiteral("moved"))).constData()) == 0);
        QVERIFY(QFile::link(pathOf(QStringLiteral("theirs")), pathOf(QStringLiteral("mine"))));
    }

    if (afterTheCheck) {
        // The save holds to the folder the check saw.
        QString why;
        QVERIFY(!session->openForWriting(path, &why));
        QCOMPARE(why, reason);
        // A refusal after creating the file would be too late: nothing may appear in the other
        // folder.
        QVERIFY(!QFile::exists(theirs));
        return;
    }
    const DocumentSession::Check check = session->checkSave(path);
    QCOMPARE(check.kind, DocumentSession::Check::Refuse);
    QCOMPARE(check.text, reason);
    if (change == QLatin1String("folder"))
        QCOMPARE(readBytes(theirs), QByteArray("someone else's\n"));
    if (change == QLatin1String("folder, no file"))
        QVERIFY(!QFile::exists(theirs));
}

void TestDocumentSession::newFilesGetTheUsualMode_data()
{
    QTest::addColumn<uint>("umask");
    QTest::addColumn<uint>("mode");
    // A new file gets 0666 less the bits of the umask: 022 takes writing from group and others and
    // leaves 0644, 077 leaves 0600, and 002 leaves 0664.
    QTest::newRow("umask 022") << 022u << 0644u;
    QTest::newRow("umask 077") << 077u << 0600u;
    QTest::newRow("umask 002") << 002u << 0664u;
}

void TestDocumentSession::newFilesGetTheUsualMode()
{
    QFETCH(uint, umask);
    QFETCH(uint, mode);
    const mode_t before = ::umask(mode_t(umask));
    editor->setPlainText(QStringLiteral("new text\n"));
    const QString path = pathOf(QStringLiteral("new.txt"));
    QCOMPARE(session->checkSaveAs(path).kind, DocumentSession::Check::Go);
    QString reason;
    // Both results are kept and checked only after the umask is put back: it holds for the whole
    // process, and a failed QVERIFY2 returns at once. The text is written only if the opening
    // succeeded.
    const bool opened = session->openForWriting(path, &reason);
    const bool written = opened && session->writeOpened().ok;
    ::umask(before);
    QVERIFY2(written, qPrintable(reason));
    struct stat status;
    QVERIFY(::stat(path8(path).constData(), &status) == 0);
    // The mask drops the file type from st_mode and keeps the permissions with the setuid, setgid
    // and sticky bits, so a stray one of those fails the test as well.
    QCOMPARE(uint(status.st_mode & 07777), mode);
    QCOMPARE(readBytes(path), QByteArray("new text\n"));

    // An existing file keeps its own mode.
    QVERIFY(::chmod(path8(path).constData(), 0640) == 0);
    QVERIFY(openWhole(path));
    editor->insertPlainText(QStringLiteral("more "));
    QCOMPARE(session->checkSave(path).kind, DocumentSession::Check::Go);
    QVERIFY(session->openForWriting(path, &reason));
    QVERIFY(session->writeOpened().ok);
    QVERIFY(::stat(path8(path).constData(), &status) == 0);
    // No row expects 0640 of a new file, so it can't be mistaken for one of the modes tested
    // above.
    QCOMPARE(uint(status.st_mode & 07777), 0640u);
}

void TestDocumentSession::saveAsRefusesOtherUsersFilesInASharedFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a file of theirs, everyone may write it") << "file";
    QTest::newRow("a FIFO of theirs") << "fifo";
}

void TestDocumentSession::saveAsRefusesOtherUsersFilesInASharedFolder()
{
    QFETCH(QString, kind);
    if (::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    // A folder like /tmp: sticky, and everyone may write it.
    const QString shared = pathOf(QStringLiteral("shared"));
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("shared")));
    // The mode given at creation is cut by the umask, so it is set outright here, and again for
    // the planted file below.
    QVERIFY(::chmod(path8(shared).constData(), 01777) == 0);
    const QString planted = shared + QStringLiteral("/notes.txt");
    if (kind == QLatin1String("file"))
        QVERIFY(writeBytes(planted, ""));
    else
        QVERIFY(::mkfifo(path8(planted).constData(), 0666) == 0);
    QVERIFY(::chmod(path8(planted).constData(), 0666) == 0);
    QVERIFY(::chown(path8(planted).constData(), nobodyId(), nobodyId()) == 0);

    editor->setPlainText(QStringLiteral("a secret\n"));
    // Neither the permissions, open to everyone, nor the user, who is root, stand in the way of
    // this write. The refusal has to come from who owns the file and what kind of folder it is in.
    const DocumentSession::Check check = session->checkSaveAs(planted);
    QCOMPARE(check.kind, DocumentSession::Check::Refuse);
    QCOMPARE(check.text, QStringLiteral("%1 belongs to another user in a folder that everyone "
                                        "may write; it is not written")
                             .arg(planted));
    // Only the plain file is read back; reading the FIFO would wait for a writer.
    if (kind == QLatin1String("file"))
        QCOMPARE(readBytes(planted), QByteArray());

    // The user's own file there is written as anywhere.
    const QString own = shared + QStringLiteral("/mine.txt");
    QVERIFY(writeBytes(own, "old\n"));
    QCOMPARE(session->checkSaveAs(own).kind, DocumentSession::Check::Go);
}

// Another program rewrites the file again and again while it is read: what
// comes of the read is one of its versions whole, or a refusal that says
// the file kept changing, never a mix.
void TestDocumentSession::readIsOfOneStateOfTheFile()
{
    const QString path = pathOf(QStringLiteral("busy.txt"));
    QByteArray first = generatedText(8 * 1024 * 1024);
    QByteArray second = first;
    // The replacement is as long as the word it replaces, so both versions have the same size and
    // the size never shows that a rewrite is under way.
    second.replace("Line", "LINE");
    QVERIFY(writeBytes(path, first));

    // Written by the test and read by the writer's thread, hence atomic. The writer looks at it
    // only between rounds, so a round once begun is carried through.
    std::atomic_bool done{false};
    std::thread writer([&] {
        const QByteArray name = path8(path);
        for (int i = 0; !done; ++i) {
            // The file starts out as the first version, so round 0 writes the second, round 1 the
            // first again, and so on; each round really changes the content. Both arrays are only
            // read while the thread runs.
            const QByteArray &bytes = i % 2 ? first : second;
            // Opened without O_TRUNC: the old bytes stay until they are overwritten. Between two
            // steps the file is at full length with a new beginning and an old end, the very mix a
            // read must not return.
            const int descriptor = ::open(name.constData(), O_WRONLY);
            if (descriptor < 0)
                break;
            // In place, in steps, as a program that writes as it goes.
            for (qsizetype at = 0; at < bytes.size(); at += 1024 * 1024) {
                const qsizetype count = qMin(qsizetype(1024 * 1024), bytes.size() - at);
                if (::pwrite(descriptor, bytes.constData() + at, size_t(count), at) < 0)
                    break;
            }
            ::close(descriptor);
        }
    });
    int whole = 0;
    int refused = 0;
    for (int attempt = 0; attempt < 6; ++attempt) {
        // A new object for each attempt, so that nothing learnt in one read helps the next.
        DocumentFile file(path);
        QVERIFY(file.openForReading());
        QString text;
        if (file.read(&text)) {
            const QByteArray bytes = text.toUtf8();
            QVERIFY2(bytes == first || bytes == second, "a mix of two versions");
            ++whole;
        } else {
            QCOMPARE(file.errorString(),
                     QStringLiteral("The file kept changing while it was read"));
            // How many reads end this way depends on timing, so the test asks for no share of
            // either result and only reports the numbers.
            ++refused;
        }
    }
    done = true;
    // Once the thread has ended, its last round is complete and the file holds one version whole.
    // Which one depends on the number of rounds, so the read below accepts either.
    writer.join();
    QCOMPARE(whole + refused, 6);
    qInfo("%d read whole, %d refused while the file kept changing", whole, refused);

    // Once the file stands still it is read whole.
    DocumentFile still(path);
    QString text;
    QVERIFY(still.openForReading() && still.read(&text));
    QVERIFY(text.toUtf8() == first || text.toUtf8() == second);
    QVERIFY(still.identity().digestKnown);
}

// Refused, or shown and then loaded: one of the two, for each file opened.
void TestDocumentSession::openReportsItsResults()
{
    const QString good = pathOf(QStringLiteral("good.txt"));
    const QString bad = pathOf(QStringLiteral("bad.txt"));
    QVERIFY(writeBytes(good, original));
    // The byte e9 is an é in Latin-1. In UTF-8 it begins a sequence of three bytes, and the line
    // end after it can't continue one, so the text is not valid.
    QVERIFY(writeBytes(bad, "caf\xe9\n"));
    QSignalSpy refused(session, &DocumentSession::refused);
    QSignalSpy shown(session, &DocumentSession::shown);
    QSignalSpy loaded(session, &DocumentSession::loaded);

    session->open(bad);
    QTRY_COMPARE(refused.size(), 1);
    QCOMPARE(refused.at(0).at(0).toString(), bad);
    QCOMPARE(refused.at(0).at(1).toString(), QStringLiteral("The file is not valid UTF-8 text"));
    // A refused file must not have been shown first, not even in part.
    QVERIFY(shown.isEmpty() && loaded.isEmpty());

    // The same session goes on to the next file: a refusal must not leave it unable to open
    // another.
    session->open(good);
    QTRY_COMPARE(loaded.size(), 1);
    // Looked at only after loaded has arrived, so a file that was never shown, or was shown twice
    // on the way, is found out.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), good);
    QCOMPARE(loaded.at(0).at(0).toString(), good);
    QCOMPARE(DocumentSession::textOf(*editor->document()).toUtf8(), original);
    QCOMPARE(session->file().target, path8(good));
    QVERIFY(session->file().digestKnown);
}

void TestDocumentSession::memoryCheckReadsTheCgroupLimits_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<qint64>("left");
    const qint64 mib = 1024 * 1024;
    // Each entry: folder below the root, memory.max, memory.current.
    QTest::newRow("no limit") << QStringList{"app:max:1000"} << qint64(-1);
    QTest::newRow("a limit") << QStringList{"app:" + QString::number(100 * mib) + ":" +
                                            QString::number(60 * mib)}
                             << 40 * mib;
    // The outer level has 100 - 90 = 10 MiB left, the inner one 1000 - 10 = 990. The memory of a
    // group counts in its parents too, so the smaller rest decides.
    QTest::newRow("the tighter of two levels")
        << QStringList{"user:" + QString::number(100 * mib) + ":" + QString::number(90 * mib),
                       "user/app:" + QString::number(1000 * mib) + ":" + QString::number(10 * mib)}
        << 10 * mib;
    // 10 - 20 would be below zero. The result stops at 0, as a negative number would be confused
    // with the -1 for no limit.
    QTest::newRow("over its limit already")
        << QStringList{"app:" + QString::number(10 * mib) + ":" + QString::number(20 * mib)}
        << qint64(0);
    QTest::newRow("no files") << QStringList{} << qint64(-1);
}

void TestDocumentSession::memoryCheckReadsTheCgroupLimits()
{
    QFETCH(QStringList, files);
    QFETCH(qint64, left);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Stays as it is when the row has no entries; the group then names a folder that does not
    // exist under the root.
    QString group = QStringLiteral("/app");
    // Builds a small tree in place of the system's own. The group asked about is the folder of the
    // last entry, so a row lists its levels from the outside in: "user" and then "user/app" ends
    // with "/user/app".
    for (const QString &entry : files) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        const QString place = root.path() + QLatin1Char('/') + parts[0];
        QVERIFY(QDir().mkpath(place));
        // The line end is there because the kernel's own files end with one, and the reading has
        // to cope with it.
        QVERIFY(writeBytes(place + QStringLiteral("/memory.max"), parts[1].toUtf8() + "\n"));
        QVERIFY(writeBytes(place + QStringLiteral("/memory.current"), parts[2].toUtf8() + "\n"));
        group = QLatin1Char('/') + parts[0];
    }
    QCOMPARE(DocumentMemory::cgroupLeft(root.path(), group), left);
}

// The class has Q_OBJECT but stands in a .cpp file, so the output of moc has to be included at the
// end, after the class is known.
QTEST_MAIN(TestDocumentSession)
#include "tst_documentsession.moc"
