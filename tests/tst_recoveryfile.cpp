// The names of the files a save leaves beside its file, and finding them
// again when the file is opened.

#include "filefixtures.h"
#include "recoveryfile.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace FileFixtures;
using Kind = RecoveryFile::Kind;

namespace {

QByteArray lastName(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

bool isWholeUtf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

} // namespace

class TestRecoveryFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::useTestSettings(); }
    void longNamesFitAndStayApart();
    void onlyRegularFilesOfASaveAreFound();
    void whatIsInTheDataFolderIsFound();
};

// A name of 255 bytes, of two-byte characters, and another that begins
// with the same 240 bytes: every name made for them fits a file system's
// 255 bytes, is whole UTF-8, and is the one file's alone.
void TestRecoveryFile::longNamesFitAndStayApart()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray start = QStringLiteral("é").repeated(120).toUtf8();
    QCOMPARE(start.size(), 240);
    const QByteArray one = QFile::encodeName(folder.path()) + '/' + start + "-first-one-xxxx";
    const QByteArray other = QFile::encodeName(folder.path()) + '/' + start + "-the-other-yyyy";
    QCOMPARE(lastName(one).size(), 255);

    for (Kind kind : {Kind::Recovery, Kind::Temporary}) {
        const QByteArray names[] = {
            RecoveryFile::prefixBeside(one, kind), RecoveryFile::prefixInDataFolder(one, kind),
            RecoveryFile::prefixBeside(other, kind), RecoveryFile::prefixInDataFolder(other, kind)};
        for (const QByteArray &prefix : names) {
            const QByteArray name = lastName(RecoveryFile::randomName(prefix));
            QVERIFY2(name.size() <= 255, name.constData());
            QVERIFY2(isWholeUtf8(name), name.constData());
        }
        QVERIFY(names[0] != names[2]);
        QVERIFY(names[1] != names[3]);
    }

    // And one that is made is found again for its file, not for the other.
    const QByteArray made =
        RecoveryFile::randomName(RecoveryFile::prefixBeside(one, Kind::Recovery));
    QVERIFY(writeBytes(QFile::decodeName(made), "old text\n"));
    QVERIFY(writeBytes(QFile::decodeName(one), "new text\n"));
    QVERIFY(writeBytes(QFile::decodeName(other), "other text\n"));
    const QList<RecoveryFile::Found> forOne = RecoveryFile::leftFor(one);
    QCOMPARE(forOne.size(), 1);
    QCOMPARE(forOne.first().path, QFile::decodeName(made));
    QVERIFY(RecoveryFile::leftFor(other).isEmpty());
}

// Whoever may write the folder may put anything at such a name: a link or a
// FIFO is no file a save made.
void TestRecoveryFile::onlyRegularFilesOfASaveAreFound()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray file = QFile::encodeName(folder.filePath(QStringLiteral("doc.txt")));
    QVERIFY(writeBytes(QFile::decodeName(file), "text\n"));
    const QByteArray prefix = RecoveryFile::prefixBeside(file, Kind::Recovery);
    const QByteArray fifo = prefix + "aaaaaa";
    const QByteArray link = prefix + "bbbbbb";
    const QByteArray regular = prefix + "cccccc";
    QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
    QVERIFY(::symlink(file.constData(), link.constData()) == 0);
    QVERIFY(writeBytes(QFile::decodeName(regular), "old\n"));

    const QList<RecoveryFile::Found> found = RecoveryFile::leftFor(file);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().path, QFile::decodeName(regular));
    QCOMPARE(found.first().kind, Kind::Recovery);
}

// Where the file's own folder could not take them, a save's files are in
// the user's data folder: both kinds are found there too.
void TestRecoveryFile::whatIsInTheDataFolderIsFound()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray file = QFile::encodeName(folder.filePath(QStringLiteral("doc.txt")));
    QVERIFY(writeBytes(QFile::decodeName(file), "text\n"));
    QVERIFY(QDir().mkpath(RecoveryFile::dataFolder()));
    const QByteArray temporary =
        RecoveryFile::randomName(RecoveryFile::prefixInDataFolder(file, Kind::Temporary));
    const QByteArray recovery =
        RecoveryFile::randomName(RecoveryFile::prefixInDataFolder(file, Kind::Recovery));
    QVERIFY(writeBytes(QFile::decodeName(temporary), "unfinished\n"));
    QVERIFY(writeBytes(QFile::decodeName(recovery), "old\n"));

    const QList<RecoveryFile::Found> found = RecoveryFile::leftFor(file);
    const QString notice = RecoveryFile::noticeFor(QFile::decodeName(file));
    QFile::remove(QFile::decodeName(temporary));
    QFile::remove(QFile::decodeName(recovery));
    QCOMPARE(found.size(), 2);
    QStringList paths;
    for (const RecoveryFile::Found &entry : found)
        paths << entry.path + (entry.kind == Kind::Recovery ? QStringLiteral(" recovery")
                                                            : QStringLiteral(" temporary"));
    paths.sort();
    QStringList expected{QFile::decodeName(recovery) + QStringLiteral(" recovery"),
                         QFile::decodeName(temporary) + QStringLiteral(" temporary")};
    expected.sort();
    QCOMPARE(paths, expected);
    QVERIFY(notice.contains(QFile::decodeName(temporary)));
    QVERIFY(notice.contains(QFile::decodeName(recovery)));
}

QTEST_MAIN(TestRecoveryFile)
#include "tst_recoveryfile.moc"
