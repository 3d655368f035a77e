// Saves in which every system call fails in turn, and saves killed at every
// call. Whatever happens, the file holds exactly its old bytes or exactly
// the new ones; nothing of the save is left behind but a recovery file that
// the warning names; a failed save says why, while nothing of it is left,
// and keeps the document modified.
//
// Each save runs in a child process with the fault shim preloaded; the shim
// counts only the calls of the program's own code, from the moment the
// child arms it until the save has returned.

#include "filefixtures.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "testsupport.h"

#include <QApplication>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QThread>

#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <memory>
#include <vector>

using namespace FileFixtures;
using namespace TestSupport;

namespace {

const char childArgument[] = "--save-in-child";
constexpr int childTimeoutMs = 60000;
constexpr uid_t nobody = 65534;

// Longer than the new text, so that a new text that is not cut to its
// length shows the old one's tail.
QByteArray oldBytes()
{
    return generatedText(6000);
}

QString newText()
{
    return QStringLiteral("The new text, shorter than the old one: caf\u00e9\n").repeated(20);
}

// Longer than the old text, so that old bytes put back but not cut to
// their length show the new one's tail.
QString longerText()
{
    return newText().repeated(10);
}

// What a fixture is: how the file to save is set up, and what must hold of
// it afterwards besides its bytes.
struct Scenario
{
    QString name;
    // "file", "hard link", "symbolic link", "attributes", "new", "theirs"
    QString kind;
    // A call that always fails, as on a filesystem without it: "call:errno".
    QString always;
};

// One save in a child: the fixture it works on and what it should do.
struct ChildRun
{
    std::unique_ptr<QTemporaryDir> place;
    QString folder;
    QString target;
    QMap<QString, QString> environment;
    QString log;
};

QString sharedObject()
{
    return QStringLiteral(FAULTSHIM_PATH);
}

// Lays out a fresh fixture in `folder`; returns the path the window saves.
QString setUp(const Scenario &scenario, const QString &folder)
{
    const QString file = folder + QStringLiteral("/doc.txt");
    if (scenario.kind == QLatin1String("new"))
        return file;
    writeBytes(file, oldBytes());
    // Written an hour ago, as a user's file usually is: a file written a
    // moment before it is read is read once more when saved, to tell whether
    // it changed within its times' granularity, and the calls of a save are
    // counted the same in every run.
    const struct timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), anHourAgo, 0);
    if (scenario.kind == QLatin1String("hard link"))
        ::link(QFile::encodeName(file).constData(),
               QFile::encodeName(folder + QStringLiteral("/other-name.txt")).constData());
    if (scenario.kind == QLatin1String("symbolic link")) {
        QFile::link(QStringLiteral("doc.txt"), folder + QStringLiteral("/link.txt"));
        return folder + QStringLiteral("/link.txt");
    }
    if (scenario.kind == QLatin1String("attributes"))
        ::setxattr(QFile::encodeName(file).constData(), "user.note", "kept", 4, 0);
    if (scenario.kind == QLatin1String("theirs"))
        ::chown(QFile::encodeName(file).constData(), nobody, nobody);
    return file;
}

QStringList fixtureEntries(const Scenario &scenario)
{
    if (scenario.kind == QLatin1String("hard link"))
        return {QStringLiteral("doc.txt"), QStringLiteral("other-name.txt")};
    if (scenario.kind == QLatin1String("symbolic link"))
        return {QStringLiteral("doc.txt"), QStringLiteral("link.txt")};
    return {QStringLiteral("doc.txt")};
}

// Every file under `root` that a save of ours may have made.
QStringList leftOvers(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName().contains(QLatin1String(".quillmere-")))
            found << path;
    }
    return found;
}

std::unique_ptr<ChildRun> prepare(const Scenario &scenario)
{
    auto run = std::make_unique<ChildRun>();
    run->place = std::make_unique<QTemporaryDir>();
    run->folder = run->place->filePath(QStringLiteral("files"));
    QDir().mkpath(run->folder);
    QDir().mkpath(run->place->filePath(QStringLiteral("home")));
    run->target = setUp(scenario, run->folder);
    if (!scenario.always.isEmpty()) {
        run->environment[QStringLiteral("QUILLMERE_FAULT_ALWAYS")] =
            QString(scenario.always).replace(QStringLiteral("FOLDER"), run->folder);
    }
    return run;
}

// Starts the child for each run, a few at a time, and waits for them all.
// Returns, for each, whether it was killed by a signal.
QList<bool> runChildren(const QList<ChildRun *> &runs, bool newFile)
{
    QList<bool> killed;
    const int atOnce = qMax(2, QThread::idealThreadCount());
    for (int first = 0; first < runs.size(); first += atOnce) {
        QList<QProcess *> processes;
        for (int i = first; i < qMin(first + atOnce, int(runs.size())); ++i) {
            ChildRun *run = runs[i];
            QProcessEnvironment environment;
            environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            environment.insert(QStringLiteral("HOME"),
                               run->place->filePath(QStringLiteral("home")));
            environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
            environment.insert(QStringLiteral("LD_PRELOAD"), sharedObject());
            environment.insert(QStringLiteral("QUILLMERE_SAVE_PATH"), run->target);
            environment.insert(QStringLiteral("QUILLMERE_SAVE_OUTCOME"),
                               run->place->filePath(QStringLiteral("outcome.json")));
            if (newFile)
                environment.insert(QStringLiteral("QUILLMERE_SAVE_NEW"), QStringLiteral("1"));
            for (auto it = run->environment.cbegin(); it != run->environment.cend(); ++it)
                environment.insert(it.key(), it.value());
            auto *process = new QProcess;
            process->setProcessEnvironment(environment);
            process->setProcessChannelMode(QProcess::MergedChannels);
            process->start(QCoreApplication::applicationFilePath(),
                           {QString::fromLatin1(childArgument)});
            processes << process;
        }
        for (QProcess *process : processes) {
            if (!process->waitForFinished(childTimeoutMs)) {
                process->kill();
                process->waitForFinished();
            }
            killed << (process->exitStatus() == QProcess::CrashExit);
            delete process;
        }
    }
    return killed;
}

QJsonObject outcomeOf(const ChildRun &run)
{
    QFile file(run.place->filePath(QStringLiteral("outcome.json")));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The calls a save made, in order, with their argument.
QList<QPair<QString, QString>> callsOf(const QString &log)
{
    QList<QPair<QString, QString>> calls;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('='))
            continue;
        const qsizetype space = line.indexOf(' ');
        calls.append({QString::fromUtf8(line.left(space)), QString::fromUtf8(line.mid(space + 1))});
    }
    return calls;
}

// The lines of a save's call log as they stand, the descriptors that its
// opens gave ("= descriptor path") among them.
QList<QPair<QString, QString>> logOf(const ChildRun &run)
{
    QList<QPair<QString, QString>> lines;
    QFile file(run.place->filePath(QStringLiteral("calls.log")));
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            lines.append(
                {QString::fromUtf8(line.left(space)), QString::fromUtf8(line.mid(space + 1))});
    }
    return lines;
}

int errorFor(const QString &call)
{
    if (call == QLatin1String("write") || call == QLatin1String("pwrite") ||
        call == QLatin1String("fallocate"))
        return ENOSPC;
    return EIO;
}

// What must hold of the fixture whatever the save did.
QString checkFixture(const Scenario &scenario, const ChildRun &run)
{
    const QString file = run.folder + QStringLiteral("/doc.txt");
    if (scenario.kind == QLatin1String("symbolic link") &&
        !QFileInfo(run.folder + QStringLiteral("/link.txt")).isSymLink())
        return QStringLiteral("the link is no longer a link");
    if (scenario.kind == QLatin1String("hard link") &&
        readBytes(run.folder + QStringLiteral("/other-name.txt")) != readBytes(file))
        return QStringLiteral("the hard links no longer share their content");
    if (scenario.kind == QLatin1String("theirs") && QFileInfo(file).ownerId() != nobody)
        return QStringLiteral("the file has another owner");
    if (scenario.kind == QLatin1String("attributes")) {
        char value[16] = {};
        if (::getxattr(QFile::encodeName(file).constData(), "user.note", value, sizeof value) != 4)
            return QStringLiteral("the extended attribute is gone");
    }
    if (QFileInfo(file).exists() && (QFileInfo(file).permissions() & QFile::ReadOther) == 0 &&
        scenario.kind != QLatin1String("new"))
        return QStringLiteral("the file lost its mode");
    return QString();
}

} // namespace

class TestSaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFailedCallLeavesOldOrNew_data();
    void everyFailedCallLeavesOldOrNew();
    void aChangeDuringTheSaveIsKept_data();
    void aChangeDuringTheSaveIsKept();
    void aSwappedTemporaryIsNotRenamed();
    void aFailedPutBackNamesTheRecoveryFile_data();
    void aFailedPutBackNamesTheRecoveryFile();
    void aFailedWriteInPlaceOfALongerTextPutsBackTheOldBytes();
    void aLinkPlantedAtATemporaryNameIsNotWrittenThrough_data();
    void aLinkPlantedAtATemporaryNameIsNotWrittenThrough();
    void theFolderIsFlushedAfterTheFileTakesItsName_data();
    void theFolderIsFlushedAfterTheFileTakesItsName();
    void theRecoveryFileIsOnDiskBeforeTheOverwrite_data();
    void theRecoveryFileIsOnDiskBeforeTheOverwrite();
    void aCutThatChangesNothingIsNotMade();
    void aFailedCleanUpNamesWhatItLeft_data();
    void aFailedCleanUpNamesWhatItLeft();
    void aLinkPutInDuringTheSaveIsNotWritten_data();
    void aLinkPutInDuringTheSaveIsNotWritten();

private:
    void addScenarios();
    bool recorded(const Scenario &scenario, QList<QPair<QString, QString>> *calls, QString *folder);
};

void TestSaveFaults::initTestCase()
{
    QVERIFY2(QFileInfo::exists(sharedObject()), "the fault shim is not built");
}

void TestSaveFaults::addScenarios()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("always");
    const QString noUnnamed = QStringLiteral("open_tmpfile:%1").arg(EOPNOTSUPP);
    QTest::newRow("replace") << "file" << QString();
    QTest::newRow("replace without unnamed files") << "file" << noUnnamed;
    QTest::newRow("new file") << "new" << QString();
    QTest::newRow("new file without unnamed files") << "new" << noUnnamed;
    QTest::newRow("symbolic link") << "symbolic link" << QString();
    QTest::newRow("extended attributes") << "attributes" << QString();
    QTest::newRow("hard link in place") << "hard link" << QString();
    QTest::newRow("in place without unnamed files") << "hard link" << noUnnamed;
    QTest::newRow("in place without reservation")
        << "hard link" << QStringLiteral("fallocate:%1").arg(EOPNOTSUPP);
    QTest::newRow("another user's file in place") << "theirs" << QString();
    // What the kernel says where the folder cannot be written; the old
    // content is then kept in the user's data folder.
    QTest::newRow("folder that cannot be written")
        << "file" << QStringLiteral("open_tmpfile:%1:FOLDER").arg(EACCES);
}

// Saves once without a fault and returns the calls it made.
bool TestSaveFaults::recorded(const Scenario &scenario, QList<QPair<QString, QString>> *calls,
                              QString *folder)
{
    std::unique_ptr<ChildRun> run = prepare(scenario);
    run->environment[QStringLiteral("QUILLMERE_FAULT_LOG")] =
        run->place->filePath(QStringLiteral("calls.log"));
    runChildren({run.get()}, scenario.kind == QLatin1String("new"));
    const QJsonObject outcome = outcomeOf(*run);
    if (!outcome.value(QStringLiteral("saved")).toBool()) {
        qWarning("the save without a fault failed: %s",
                 qPrintable(outcome.value(QStringLiteral("warning")).toString()));
        return false;
    }
    if (readBytes(run->folder + QStringLiteral("/doc.txt")) != newText().toUtf8())
        return false;
    *calls = callsOf(run->place->filePath(QStringLiteral("calls.log")));
    *folder = run->folder;
    return !calls->isEmpty();
}

void TestSaveFaults::everyFailedCallLeavesOldOrNew_data()
{
    addScenarios();
}

void TestSaveFaults::everyFailedCallLeavesOldOrNew()
{
    QFETCH(QString, kind);
    QFETCH(QString, always);
    const Scenario scenario{QString::fromUtf8(QTest::currentDataTag()), kind, always};
    if (kind == QLatin1String("theirs") && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    if (kind == QLatin1String("attributes")) {
        QTemporaryDir probe;
        const QByteArray file = QFile::encodeName(probe.filePath(QStringLiteral("probe")));
        writeBytes(QFile::decodeName(file), "x");
        if (::setxattr(file.constData(), "user.note", "kept", 4, 0) != 0)
            QSKIP("the temporary folder's filesystem keeps no user attributes");
    }

    QList<QPair<QString, QString>> calls;
    QString recordedFolder;
    QVERIFY2(recorded(scenario, &calls, &recordedFolder),
             "a save without a fault did not write the new text");

    // The content is on disk before anything can make it the file's.
    QStringList names;
    for (const auto &call : calls)
        names << call.first;
    const bool inPlace = names.contains(QStringLiteral("ftruncate"));
    if (inPlace) {
        // The file's own descriptor: the one its ftruncate went to.
        const QString file = calls[names.lastIndexOf(QStringLiteral("ftruncate"))].second;
        const auto index = [&calls](const QStringList &among, const QString &argument, bool same,
                                    qsizetype from = 0) {
            for (qsizetype i = from; i < calls.size(); ++i) {
                if (among.contains(calls[i].first) && (calls[i].second == argument) == same)
                    return i;
            }
            return qsizetype(-1);
        };
        // The recovery file is written, flushed and closed before the first
        // byte of the file is overwritten.
        const QStringList writes{QStringLiteral("pwrite"), QStringLiteral("copy_file_range")};
        const qsizetype overwritten = index({QStringLiteral("pwrite")}, file, true);
        const qsizetype kept = index(writes, file, false);
        QVERIFY2(kept >= 0 && kept < overwritten, "the old content was not kept elsewhere");
        const QString recovery = calls[kept].second;
        const qsizetype closed = index({QStringLiteral("close")}, recovery, true, kept);
        const qsizetype flushed = index({QStringLiteral("fsync")}, recovery, true, kept);
        QVERIFY2(flushed > kept && flushed < closed && closed < overwritten,
                 "the old content was not flushed before the file was overwritten");
        const qsizetype truncated = names.lastIndexOf(QStringLiteral("ftruncate"));
        QVERIFY2(index({QStringLiteral("fsync")}, file, true, truncated) > truncated,
                 "written in place without a flush after the last change");
    } else {
        const qsizetype lastWrite = names.lastIndexOf(QStringLiteral("pwrite"));
        qsizetype committed = names.indexOf(QStringLiteral("rename"));
        if (committed < 0)
            committed = names.indexOf(QStringLiteral("linkat"));
        QVERIFY(lastWrite >= 0 && committed > lastWrite);
        QVERIFY2(names.mid(lastWrite, committed - lastWrite).contains(QStringLiteral("fsync")),
                 "the replacement is not flushed before it takes the file's place");
    }

    // Each call fails once, then the process dies at each call.
    QHash<QString, int> seen;
    std::vector<std::unique_ptr<ChildRun>> failing;
    std::vector<std::unique_ptr<ChildRun>> killing;
    QStringList labels;
    QList<int> errors;
    const QString alwaysFails = always.section(QLatin1Char(':'), 0, 0);
    const QString alwaysWhere = always.section(QLatin1Char(':'), 2);
    const bool noUnnamedFiles = always == QStringLiteral("open_tmpfile:%1").arg(EOPNOTSUPP);
    const qsizetype named = names.indexOf(QStringLiteral("linkat"));
    QList<qsizetype> positions;
    for (qsizetype position = 0; position < calls.size(); ++position) {
        const auto &call = calls[position];
        const int nth = ++seen[call.first];
        // A call that always fails is not failed once more.
        if (call.first == alwaysFails &&
            call.second.startsWith(
                QString(alwaysWhere).replace(QStringLiteral("FOLDER"), recordedFolder)))
            continue;
        positions << position;
        labels << QStringLiteral("%1 #%2 (%3)").arg(call.first).arg(nth).arg(call.second);
        errors << errorFor(call.first);
        std::unique_ptr<ChildRun> fails = prepare(scenario);
        fails->environment[QStringLiteral("QUILLMERE_FAULT_CALL")] = call.first;
        fails->environment[QStringLiteral("QUILLMERE_FAULT_NTH")] = QString::number(nth);
        fails->environment[QStringLiteral("QUILLMERE_FAULT_ERRNO")] =
            QString::number(errorFor(call.first));
        failing.push_back(std::move(fails));
        std::unique_ptr<ChildRun> dies = prepare(scenario);
        for (const char *key : {"QUILLMERE_FAULT_CALL", "QUILLMERE_FAULT_NTH"}) {
            const QString name = QString::fromLatin1(key);
            dies->environment[name] = failing.back()->environment[name];
        }
        dies->environment[QStringLiteral("QUILLMERE_FAULT_ERRNO")] = QStringLiteral("KILL");
        killing.push_back(std::move(dies));
    }
    QList<ChildRun *> all;
    for (const auto &run : failing)
        all << run.get();
    for (const auto &run : killing)
        all << run.get();
    const QList<bool> killed = runChildren(all, kind == QLatin1String("new"));
    qInfo("%d calls, each failed once and killed once", int(failing.size()));

    const QByteArray oldContent = kind == QLatin1String("new") ? QByteArray() : oldBytes();
    const QByteArray newContent = newText().toUtf8();
    QStringList problems;
    for (size_t i = 0; i < failing.size(); ++i) {
        const ChildRun &run = *failing[i];
        const QJsonObject outcome = outcomeOf(run);
        const QString file = run.folder + QStringLiteral("/doc.txt");
        const QByteArray now = QFileInfo::exists(file) ? readBytes(file) : QByteArray();
        QStringList wrong;
        if (outcome.isEmpty())
            wrong << QStringLiteral("the child gave no outcome");
        const bool saved = outcome.value(QStringLiteral("saved")).toBool();
        const QString warning = outcome.value(QStringLiteral("warning")).toString();
        // A removal that fails leaves what it was to remove, and says so.
        const bool removalFailed = labels[qsizetype(i)].startsWith(QLatin1String("unlink"));
        if (saved) {
            if (now != newContent)
                wrong << QStringLiteral("saved, but the file does not hold the new text");
            if (outcome.value(QStringLiteral("modified")).toBool())
                wrong << QStringLiteral("saved, but still modified");
            if (!removalFailed && !warning.isEmpty())
                wrong << QStringLiteral("saved with a warning: ") + warning;
            const QStringList left = leftOvers(run.place->path());
            if (removalFailed && left.isEmpty())
                wrong << QStringLiteral("a failed removal left nothing");
            for (const QString &kept : left) {
                if (!warning.contains(kept) || !warning.contains(qt_error_string(EIO)))
                    wrong << QStringLiteral("the warning does not name %1: %2").arg(kept, warning);
            }
        } else if (!outcome.isEmpty()) {
            if (now != oldContent || (kind == QLatin1String("new") && QFileInfo::exists(file)))
                wrong << QStringLiteral("failed, but the file does not hold the old text");
            if (!outcome.value(QStringLiteral("modified")).toBool())
                wrong << QStringLiteral("failed, but the document is no longer modified");
            const QString reason = qt_error_string(errors[qsizetype(i)]);
            if (!warning.startsWith(QStringLiteral("Cannot write file %1:\n").arg(run.target)) ||
                !warning.contains(reason))
                wrong << QStringLiteral("the warning does not say \"%1\": %2").arg(reason, warning);
            if (!outcome.value(QStringLiteral("leftDuringWarning")).toArray().isEmpty())
                wrong << QStringLiteral("a temporary file existed while the warning showed");
        }
        QStringList entries = entriesOf(run.folder);
        QStringList expected = fixtureEntries(scenario);
        if (kind == QLatin1String("new") && !saved)
            expected.clear();
        if (entries != expected && !removalFailed)
            wrong << QStringLiteral("left in the folder: ") + entries.join(QLatin1Char(' '));
        if (!removalFailed && !leftOvers(run.place->filePath(QStringLiteral("home"))).isEmpty())
            wrong << QStringLiteral("a recovery file was left in the data folder");
        const QString fixture = checkFixture(scenario, run);
        if (!fixture.isEmpty())
            wrong << fixture;
        if (!wrong.isEmpty())
            problems << QStringLiteral("failing %1: %2")
                            .arg(labels[qsizetype(i)], wrong.join(QStringLiteral("; ")));
    }
    for (size_t i = 0; i < killing.size(); ++i) {
        const ChildRun &run = *killing[i];
        const QString file = run.folder + QStringLiteral("/doc.txt");
        const QByteArray now = QFileInfo::exists(file) ? readBytes(file) : QByteArray();
        QStringList wrong;
        if (!killed[qsizetype(failing.size() + i)])
            wrong << QStringLiteral("the child was not killed");
        // What a killed save may leave: a complete recovery file, or a
        // replacement that was named but not yet renamed. Where the
        // filesystem makes no unnamed files, a temporary file or a
        // recovery file has its name while it is written.
        bool recovered = false;
        for (const QString &left : leftOvers(run.place->path())) {
            const QByteArray content = readBytes(left);
            const bool isRecovery = left.contains(QLatin1String(".quillmere-recovery-"));
            recovered = recovered || (isRecovery && content == oldContent);
            const bool allowed =
                noUnnamedFiles || (isRecovery ? content == oldContent
                                              : named >= 0 && positions[qsizetype(i)] > named &&
                                                    content == newContent);
            if (!allowed)
                wrong << QStringLiteral("left behind: ") + QFileInfo(left).fileName();
        }
        if (now != oldContent && now != newContent && !recovered)
            wrong << QStringLiteral("the file holds neither the old nor the new text, and no "
                                    "recovery file the old one");
        const QString fixture = checkFixture(scenario, run);
        if (!fixture.isEmpty())
            wrong << fixture;
        if (!wrong.isEmpty())
            problems << QStringLiteral("killed at %1: %2")
                            .arg(labels[qsizetype(i)], wrong.join(QStringLiteral("; ")));
    }

    // A new start that opens the file tells of everything the killed save
    // left, and a recovery file is the file's owner's alone.
    QList<ChildRun *> reopened;
    for (const auto &run : killing) {
        // A new file whose save was killed is not there to be opened.
        if (leftOvers(run->place->path()).isEmpty() ||
            !QFileInfo::exists(run->folder + QStringLiteral("/doc.txt")))
            continue;
        run->environment.clear();
        run->environment[QStringLiteral("QUILLMERE_OPEN_ONLY")] = QStringLiteral("1");
        reopened << run.get();
    }
    runChildren(reopened, false);
    for (ChildRun *run : reopened) {
        const QString message = outcomeOf(*run).value(QStringLiteral("message")).toString();
        const QString file = run->folder + QStringLiteral("/doc.txt");
        for (const QString &left : leftOvers(run->place->path())) {
            QStringList wrong;
            if (!message.contains(left))
                wrong << QStringLiteral("opening does not name it: ") + message;
            struct stat status;
            const bool recovery = left.contains(QLatin1String(".quillmere-recovery-"));
            // The file's owner's, in its group, readable by those who may
            // read the file and by nobody else.
            struct stat original;
            if (recovery && (::stat(QFile::encodeName(left).constData(), &status) != 0 ||
                             ::stat(QFile::encodeName(file).constData(), &original) != 0 ||
                             status.st_uid != original.st_uid || status.st_gid != original.st_gid ||
                             (status.st_mode & 07777) != (0600 | (original.st_mode & 0044))))
                wrong << QStringLiteral("not the file's owner's with the file's readers");
            if (!wrong.isEmpty())
                problems << QStringLiteral("reopened after a kill, %1: %2")
                                .arg(left, wrong.join(QStringLiteral("; ")));
        }
    }
    qInfo("%d reopened after a kill", int(reopened.size()));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestSaveFaults::aChangeDuringTheSaveIsKept_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("call");
    // Just before the replacement gets its name, and while the old content
    // of a file written in place is kept.
    QTest::newRow("replace") << "file"
                             << "linkat";
    QTest::newRow("in place") << "hard link"
                              << "copy_file_range";
}

// Another program's write during the save is not lost: the save fails
// before it would take the file's place, and the file keeps that write.
void TestSaveFaults::aChangeDuringTheSaveIsKept()
{
    QFETCH(QString, kind);
    QFETCH(QString, call);
    const Scenario scenario{QStringLiteral("change"), kind, QString()};
    std::unique_ptr<ChildRun> run = prepare(scenario);
    const QString file = run->folder + QStringLiteral("/doc.txt");
    run->environment[QStringLiteral("QUILLMERE_FAULT_CHANGE")] = call + QLatin1Char(':') + file;
    runChildren({run.get()}, false);

    const QJsonObject outcome = outcomeOf(*run);
    QVERIFY(!outcome.isEmpty());
    QVERIFY(!outcome.value(QStringLiteral("saved")).toBool());
    QVERIFY(outcome.value(QStringLiteral("modified")).toBool());
    QCOMPARE(outcome.value(QStringLiteral("warning")).toString(),
             QStringLiteral("Cannot write file %1:\nThe file was changed on disk during the save.")
                 .arg(run->target));
    QCOMPARE(readBytes(file), oldBytes() + "changed by another program\n");
    QCOMPARE(entriesOf(run->folder), fixtureEntries(scenario));
    QVERIFY(leftOvers(run->place->path()).isEmpty());
}

// Whoever may write the folder can put a link at the temporary's name
// between its naming and the rename; the save then fails instead of making
// the file that link, and leaves the link, which is not its own, alone.
void TestSaveFaults::aSwappedTemporaryIsNotRenamed()
{
    const Scenario scenario{QStringLiteral("swap"), QStringLiteral("file"), QString()};
    std::unique_ptr<ChildRun> run = prepare(scenario);
    const QString decoy = run->place->filePath(QStringLiteral("decoy.txt"));
    QVERIFY(writeBytes(decoy, "someone else's\n"));
    run->environment[QStringLiteral("QUILLMERE_FAULT_SWAP")] = decoy;
    runChildren({run.get()}, false);

    const QJsonObject outcome = outcomeOf(*run);
    QVERIFY(!outcome.isEmpty());
    QVERIFY(!outcome.value(QStringLiteral("saved")).toBool());
    QVERIFY(outcome.value(QStringLiteral("modified")).toBool());
    QCOMPARE(outcome.value(QStringLiteral("warning")).toString(),
             QStringLiteral("Cannot write file %1:\nThe temporary file was replaced by another "
                            "during the save.")
                 .arg(run->target));
    QVERIFY(!QFileInfo(run->target).isSymLink());
    QCOMPARE(readBytes(run->target), oldBytes());
    QCOMPARE(readBytes(decoy), QByteArray("someone else's\n"));
    const QStringList left = leftOvers(run->folder);
    QCOMPARE(left.size(), 1);
    QVERIFY(QFileInfo(left.first()).isSymLink());
}

void TestSaveFaults::aFailedPutBackNamesTheRecoveryFile_data()
{
    QTest::addColumn<bool>("folderTakesIt");
    QTest::newRow("beside the file") << true;
    QTest::newRow("in the data folder") << false;
}

// When the new content cannot be written and the old cannot be put back
// either, the recovery file is all that holds the old content: it stays,
// private, and the warning says where it is.
void TestSaveFaults::aFailedPutBackNamesTheRecoveryFile()
{
    QFETCH(bool, folderTakesIt);
    const Scenario scenario{QStringLiteral("put back"), QStringLiteral("hard link"), QString()};
    std::unique_ptr<ChildRun> run = prepare(scenario);
    // The recovery file is copied from the file (one call, and one that
    // finds the end); every write of the new content fails, and so does the
    // copy back.
    QStringList always{QStringLiteral("pwrite:%1").arg(EIO)};
    run->environment[QStringLiteral("QUILLMERE_FAULT_CALL")] = QStringLiteral("copy_file_range");
    run->environment[QStringLiteral("QUILLMERE_FAULT_NTH")] = QStringLiteral("3");
    run->environment[QStringLiteral("QUILLMERE_FAULT_STICKY")] = QStringLiteral("1");
    run->environment[QStringLiteral("QUILLMERE_FAULT_ERRNO")] = QString::number(EIO);
    if (!folderTakesIt)
        always << QStringLiteral("open_tmpfile:%1:%2").arg(EACCES).arg(run->folder);
    run->environment[QStringLiteral("QUILLMERE_FAULT_ALWAYS")] = always.join(QLatin1Char('|'));
    runChildren({run.get()}, false);

    const QJsonObject outcome = outcomeOf(*run);
    QVERIFY(!outcome.isEmpty());
    QVERIFY(!outcome.value(QStringLiteral("saved")).toBool());
    QVERIFY(outcome.value(QStringLiteral("modified")).toBool());
    const QString warning = outcome.value(QStringLiteral("warning")).toString();
    const QStringList left = leftOvers(run->place->path());
    QCOMPARE(left.size(), 1);
    const QString kept = left.first();
    QCOMPARE(warning, QStringLiteral("Cannot write file %1:\nInput/output error. The file's old "
                                     "content could not be put back; it is kept in %2.")
                          .arg(run->target, kept));
    QCOMPARE(QFileInfo(kept).absolutePath() == run->folder, folderTakesIt);
    QCOMPARE(readBytes(kept), oldBytes());
    struct stat status;
    QVERIFY(::stat(QFile::encodeName(kept).constData(), &status) == 0);
    struct stat original;
    QVERIFY(::stat(QFile::encodeName(run->target).constData(), &original) == 0);
    const mode_t readers = (original.st_mode & 0004) |
                           (status.st_gid == original.st_gid ? original.st_mode & 0040 : 0);
    QCOMPARE(status.st_mode & 0777, mode_t(0600 | readers));
}

// A write in place that fails once the new text is in the file puts the old
// bytes back, and only them: the file is cut back to its old length where
// the new text is longer, as the warning promises.
void TestSaveFaults::aFailedWriteInPlaceOfALongerTextPutsBackTheOldBytes()
{
    const Scenario scenario{QStringLiteral("longer"), QStringLiteral("hard link"), QString()};
    QVERIFY(longerText().toUtf8().size() > oldBytes().size());

    // Once without a fault, to find the flush of the file after its new text.
    std::unique_ptr<ChildRun> probe = prepare(scenario);
    probe->environment[QStringLiteral("QUILLMERE_SAVE_LONGER")] = QStringLiteral("1");
    probe->environment[QStringLiteral("QUILLMERE_FAULT_LOG")] =
        probe->place->filePath(QStringLiteral("calls.log"));
    runChildren({probe.get()}, false);
    QVERIFY(outcomeOf(*probe).value(QStringLiteral("saved")).toBool());
    QCOMPARE(readBytes(probe->target), longerText().toUtf8());
    QString file; // the descriptor of the file itself
    bool overwritten = false;
    int flushes = 0;
    int flush = 0;
    for (const auto &line : logOf(*probe)) {
        if (line.first == QLatin1String("=") &&
            line.second.section(QLatin1Char(' '), 1) == probe->target)
            file = line.second.section(QLatin1Char(' '), 0, 0);
        overwritten = overwritten || (line.first == QLatin1String("pwrite") && line.second == file);
        if (line.first == QLatin1String("fsync")) {
            ++flushes;
            if (overwritten && line.second == file && flush == 0)
                flush = flushes;
        }
    }
    QVERIFY2(flush > 0, "no flush of the file after its new text");

    std::unique_ptr<ChildRun> run = prepare(scenario);
    run->environment[QStringLiteral("QUILLMERE_SAVE_LONGER")] = QStringLiteral("1");
    run->environment[QStringLiteral("QUILLMERE_FAULT_CALL")] = QStringLiteral("fsync");
    run->environment[QStringLiteral("QUILLMERE_FAULT_NTH")] = QString::number(flush);
    run->environment[QStringLiteral("QUILLMERE_FAULT_ERRNO")] = QString::number(EIO);
    runChildren({run.get()}, false);

    const QJsonObject outcome = outcomeOf(*run);
    QVERIFY(!outcome.isEmpty());
    QVERIFY(!outcome.value(QStringLiteral("saved")).toBool());
    QVERIFY(outcome.value(QStringLiteral("modified")).toBool());
    QCOMPARE(outcome.value(QStringLiteral("warning")).toString(),
             QStringLiteral("Cannot write file %1:\nInput/output error. The file's old content "
                            "was put back.")
                 .arg(run->target));
    QCOMPARE(readBytes(run->target), oldBytes());
    QCOMPARE(readBytes(run->folder + QStringLiteral("/other-name.txt")), oldBytes());
    QCOMPARE(entriesOf(run->folder), fixtureEntries(scenario));
    QVERIFY(leftOvers(run->place->path()).isEmpty());
}

void TestSaveFaults::aLinkPlantedAtATemporaryNameIsNotWrittenThrough_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("replace") << "file";
    QTest::newRow("new file") << "new";
    QTest::newRow("in place, the recovery file") << "hard link";
}

// Where the filesystem makes no unnamed files, the save's own files have a
// name from the start, and whoever may write the folder can put a link at
// that name first. The save must not write through it: it takes another
// name and saves, and leaves the link and what it points to alone.
void TestSaveFaults::aLinkPlantedAtATemporaryNameIsNotWrittenThrough()
{
    QFETCH(QString, kind);
    const Scenario scenario{QStringLiteral("planted link"), kind,
                            QStringLiteral("open_tmpfile:%1").arg(EOPNOTSUPP)};
    std::unique_ptr<ChildRun> run = prepare(scenario);
    const QString decoy = run->place->filePath(QStringLiteral("decoy.txt"));
    QVERIFY(writeBytes(decoy, "someone else's\n"));
    run->environment[QStringLiteral("QUILLMERE_FAULT_PLANT")] = decoy;
    runChildren({run.get()}, kind == QLatin1String("new"));

    const QJsonObject outcome = outcomeOf(*run);
    QVERIFY(!outcome.isEmpty());
    QCOMPARE(readBytes(decoy), QByteArray("someone else's\n"));
    QVERIFY2(outcome.value(QStringLiteral("saved")).toBool(),
             qPrintable(outcome.value(QStringLiteral("warning")).toString()));
    QCOMPARE(readBytes(run->folder + QStringLiteral("/doc.txt")), newText().toUtf8());
    // The link was planted, and stays: it is not the save's to remove.
    const QStringList left = leftOvers(run->place->path());
    QCOMPARE(left.size(), 1);
    QCOMPARE(QFileInfo(left.first()).symLinkTarget(), decoy);
}

void TestSaveFaults::theFolderIsFlushedAfterTheFileTakesItsName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("always");
    const QString noUnnamed = QStringLiteral("open_tmpfile:%1").arg(EOPNOTSUPP);
    QTest::newRow("replace") << "file" << QString();
    QTest::newRow("replace without unnamed files") << "file" << noUnnamed;
    QTest::newRow("new file") << "new" << QString();
    QTest::newRow("new file without unnamed files") << "new" << noUnnamed;
}

// A rename, or the name a new file gets, is on disk only once its folder
// is: without that flush a power cut may undo a save that said it
// succeeded.
void TestSaveFaults::theFolderIsFlushedAfterTheFileTakesItsName()
{
    QFETCH(QString, kind);
    QFETCH(QString, always);
    const Scenario scenario{QStringLiteral("durable"), kind, always};
    std::unique_ptr<ChildRun> run = prepare(scenario);
    run->environment[QStringLiteral("QUILLMERE_FAULT_LOG")] =
        run->place->filePath(QStringLiteral("calls.log"));
    runChildren({run.get()}, kind == QLatin1String("new"));
    QVERIFY(outcomeOf(*run).value(QStringLiteral("saved")).toBool());
    QCOMPARE(readBytes(run->target), newText().toUtf8());

    const QString folder = QFileInfo(run->target).absolutePath();
    QHash<QString, QString> opened; // descriptor: path
    bool named = false;
    bool flushed = false;
    for (const auto &line : logOf(*run)) {
        if (line.first == QLatin1String("="))
            opened[line.second.section(QLatin1Char(' '), 0, 0)] =
                line.second.section(QLatin1Char(' '), 1);
        const bool naming = line.first == QLatin1String("rename") ||
                            line.first == QLatin1String("renameat2") ||
                            line.first == QLatin1String("linkat");
        if (naming && line.second.endsWith(QLatin1Char(' ') + run->target)) {
            named = true;
            flushed = false;
        }
        if (named && line.first == QLatin1String("fsync") && opened.value(line.second) == folder)
            flushed = true;
    }
    QVERIFY2(named, "the file never took its name");
    QVERIFY2(flushed, "the folder was not flushed after the file took its name");
}

void TestSaveFaults::theRecoveryFileIsOnDiskBeforeTheOverwrite_data()
{
    QTest::addColumn<QString>("always");
    QTest::newRow("in place") << QString();
    QTest::newRow("in place without unnamed files")
        << QStringLiteral("open_tmpfile:%1").arg(EOPNOTSUPP);
}

// A save in place overwrites the file only once the recovery file with its
// old text has its name on disk, its folder flushed after it took that
// name: a power cut in between would otherwise leave neither the old text
// nor the recovery file.
void TestSaveFaults::theRecoveryFileIsOnDiskBeforeTheOverwrite()
{
    QFETCH(QString, always);
    const Scenario scenario{QStringLiteral("kept"), QStringLiteral("hard link"), always};
    std::unique_ptr<ChildRun> run = prepare(scenario);
    run->environment[QStringLiteral("QUILLMERE_FAULT_LOG")] =
        run->place->filePath(QStringLiteral("calls.log"));
    runChildren({run.get()}, false);
    QVERIFY(outcomeOf(*run).value(QStringLiteral("saved")).toBool());
    QCOMPARE(readBytes(run->target), newText().toUtf8());

    QHash<QString, QString> opened; // descriptor: path
    QString recoveryFolder;
    bool flushed = false;
    bool overwritten = false;
    QStringList seen;
    for (const auto &line : logOf(*run)) {
        seen << line.first + QLatin1Char(' ') + line.second;
        if (line.first == QLatin1String("=")) {
            opened[line.second.section(QLatin1Char(' '), 0, 0)] =
                line.second.section(QLatin1Char(' '), 1);
            continue;
        }
        const bool naming = line.first == QLatin1String("rename") ||
                            line.first == QLatin1String("renameat2") ||
                            line.first == QLatin1String("linkat");
        // The name it is given last is the one that says it holds the old text.
        const QString named = line.second.section(QLatin1Char(' '), -1);
        if (naming && named.contains(QLatin1String(".quillmere-recovery-"))) {
            recoveryFolder = QFileInfo(named).absolutePath();
            flushed = false;
        }
        if (!recoveryFolder.isEmpty() && line.first == QLatin1String("fsync") &&
            opened.value(line.second) == recoveryFolder)
            flushed = true;
        if (line.first == QLatin1String("pwrite") && opened.value(line.second) == run->target) {
            overwritten = true;
            break;
        }
    }
    QVERIFY2(overwritten,
             qPrintable(QStringLiteral("the file was not written in place:\n") + seen.join(u'\n')));
    QVERIFY2(!recoveryFolder.isEmpty(), "no recovery file took its name before the overwrite");
    QVERIFY2(flushed, "the recovery file's folder was not flushed before the overwrite");
}

// Some filesystems (FAT through FUSE) refuse to cut a file to the size it
// has already: putting the old bytes back after a failed write in place
// does not depend on such a cut.
void TestSaveFaults::aCutThatChangesNothingIsNotMade()
{
    const Scenario scenario{QStringLiteral("cut"), QStringLiteral("hard link"), QString()};
    std::unique_ptr<ChildRun> run = prepare(scenario);
    run->environment[QStringLiteral("QUILLMERE_FAULT_ALWAYS")] =
        QStringLiteral("ftruncate:%1").arg(EPERM);
    runChildren({run.get()}, false);

    const QJsonObject outcome = outcomeOf(*run);
    QVERIFY(!outcome.isEmpty());
    QVERIFY(!outcome.value(QStringLiteral("saved")).toBool());
    QCOMPARE(outcome.value(QStringLiteral("warning")).toString(),
             QStringLiteral("Cannot write file %1:\nOperation not permitted. The file's old "
                            "content was put back.")
                 .arg(run->target));
    QCOMPARE(readBytes(run->target), oldBytes());
    QVERIFY(leftOvers(run->place->path()).isEmpty());
}

void TestSaveFaults::aFailedCleanUpNamesWhatItLeft_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("always");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("said");
    const QString noUnnamed = QStringLiteral("open_tmpfile:%1|").arg(EOPNOTSUPP);
    QTest::newRow("rename, then the temporary's removal")
        << "file" << QString() << "rename" << EIO
        << "Input/output error. The save's temporary file %1 could not be removed";
    QTest::newRow("rename, then the named temporary's removal")
        << "file" << noUnnamed << "rename" << EIO
        << "Input/output error. The save's temporary file %1 could not be removed";
    QTest::newRow("a write in place, then the recovery file's removal")
        << "hard link" << QString() << "pwrite" << ENOSPC
        << "No space left on device. The file's old content was put back. A copy of the old "
           "content is left in %1, which could not be removed";
}

// A second fault, while a failed save removes what it made, leaves a file
// behind: the warning says which, and what it holds.
void TestSaveFaults::aFailedCleanUpNamesWhatItLeft()
{
    QFETCH(QString, kind);
    QFETCH(QString, always);
    QFETCH(QString, call);
    QFETCH(int, error);
    QFETCH(QString, said);
    const Scenario scenario{QStringLiteral("clean-up"), kind, QString()};
    std::unique_ptr<ChildRun> run = prepare(scenario);
    run->environment[QStringLiteral("QUILLMERE_FAULT_ALWAYS")] =
        always + QStringLiteral("unlink:%1").arg(EIO);
    run->environment[QStringLiteral("QUILLMERE_FAULT_CALL")] = call;
    run->environment[QStringLiteral("QUILLMERE_FAULT_NTH")] = QStringLiteral("1");
    run->environment[QStringLiteral("QUILLMERE_FAULT_ERRNO")] = QString::number(error);
    runChildren({run.get()}, false);

    const QJsonObject outcome = outcomeOf(*run);
    QVERIFY(!outcome.isEmpty());
    QVERIFY(!outcome.value(QStringLiteral("saved")).toBool());
    QVERIFY(outcome.value(QStringLiteral("modified")).toBool());
    QCOMPARE(readBytes(run->target), oldBytes());
    const QStringList left = leftOvers(run->place->path());
    QCOMPARE(left.size(), 1);
    QCOMPARE(outcome.value(QStringLiteral("warning")).toString(),
             QStringLiteral("Cannot write file %1:\n%2.").arg(run->target, said.arg(left.first())));
    if (kind == QLatin1String("hard link"))
        QCOMPARE(readBytes(left.first()), oldBytes());
    else
        QCOMPARE(readBytes(left.first()), newText().toUtf8());
}

void TestSaveFaults::aLinkPutInDuringTheSaveIsNotWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<bool>("nowhere"); // the link leads to no file, not to the user's
    // After the window has looked at the file and before the save looks at
    // it itself; and after the save's own first look.
    QTest::newRow("replace, before the save's look") << "file"
                                                     << "lstat" << 3 << false;
    QTest::newRow("replace, after the save's look") << "file"
                                                    << "faccessat" << 1 << false;
    QTest::newRow("in place, before the save's look") << "hard link"
                                                      << "lstat" << 3 << false;
    QTest::newRow("in place, after the save's look") << "hard link"
                                                     << "faccessat" << 1 << false;
    // The document's link pointed elsewhere, to where no file is: a save
    // would make one there.
    QTest::newRow("a link retargeted before the save's look") << "symbolic link"
                                                              << "lstat" << 3 << true;
}

// Whoever may write the folder replaces the file with a link to a file of
// the user's while the save runs, or points the document's link to where no
// file is: the save fails, and writes neither that file nor anything the
// link leads to, nor makes one there.
void TestSaveFaults::aLinkPutInDuringTheSaveIsNotWritten()
{
    QFETCH(QString, kind);
    QFETCH(QString, call);
    QFETCH(int, nth);
    QFETCH(bool, nowhere);
    const Scenario scenario{QStringLiteral("relink"), kind, QString()};
    std::unique_ptr<ChildRun> run = prepare(scenario);
    const QString profile = run->place->filePath(QStringLiteral("home/.profile"));
    QVERIFY(writeBytes(profile, "the user's profile\n"));
    const QString login = run->place->filePath(QStringLiteral("home/.login"));
    run->environment[QStringLiteral("QUILLMERE_FAULT_RELINK")] =
        QStringLiteral("%1:%2:%3:%4")
            .arg(call)
            .arg(nth)
            .arg(run->target, nowhere ? login : profile);
    runChildren({run.get()}, false);

    const QJsonObject outcome = outcomeOf(*run);
    QVERIFY(!outcome.isEmpty());
    QVERIFY(!outcome.value(QStringLiteral("saved")).toBool());
    QVERIFY(outcome.value(QStringLiteral("modified")).toBool());
    const QString warning = outcome.value(QStringLiteral("warning")).toString();
    QVERIFY2(warning == QStringLiteral("Cannot write file %1:\nThe file was changed on disk during "
                                       "the save.")
                            .arg(run->target) ||
                 warning == QStringLiteral("Cannot write file %1:\nToo many levels of symbolic "
                                           "links.")
                                .arg(run->target),
             qPrintable(warning));
    QCOMPARE(readBytes(profile), QByteArray("the user's profile\n"));
    QVERIFY(!QFileInfo::exists(login));
    QVERIFY(QFileInfo(run->target).isSymLink());
    QVERIFY(leftOvers(run->place->path()).isEmpty());
}

// The child: opens the file in the window, replaces its text, arms the shim
// and saves, answering a warning if one comes; then writes what it saw.
static int saveInChild(int argc, char **argv)
{
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QString path = qEnvironmentVariable("QUILLMERE_SAVE_PATH");
    const bool newFile = qEnvironmentVariableIsSet("QUILLMERE_SAVE_NEW");
    auto arm = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "quillmere_fault_arm"));
    if (!arm)
        return 2;

    if (qEnvironmentVariableIsSet("QUILLMERE_OPEN_ONLY")) {
        // A new start after a save: what opening the file says.
        MainWindow window;
        ModalAnswer answer(
            {ModalAnswer::chooseFile(path), ModalAnswer::clickButton(QMessageBox::Ok)}, 5000);
        QMetaObject::invokeMethod(&window, "open");
        QJsonObject outcome;
        outcome[QStringLiteral("message")] = answer.text(1);
        QFile file(qEnvironmentVariable("QUILLMERE_SAVE_OUTCOME"));
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(outcome).toJson()) <= 0)
            return 4;
        return 0;
    }

    MainWindow window;
    if (!newFile) {
        ModalAnswer answer(ModalAnswer::chooseFile(path));
        QMetaObject::invokeMethod(&window, "open");
        if (!answer.answered())
            return 3;
    }
    editorOf(window)->selectAll();
    editorOf(window)->insertPlainText(
        qEnvironmentVariableIsSet("QUILLMERE_SAVE_LONGER") ? longerText() : newText());

    const QString folder = QFileInfo(path).absolutePath();
    const QString home = QDir::homePath();
    QStringList leftDuringWarning;
    auto noteThenOk = [&](QWidget *box) {
        leftDuringWarning = leftOvers(folder) + leftOvers(home);
        ModalAnswer::clickButton(QMessageBox::Ok)(box);
    };
    QList<ModalAnswer::Answer> answers;
    if (newFile)
        answers << ModalAnswer::chooseFile(path);
    answers << noteThenOk;
    ModalAnswer answer(answers);
    bool saved = false;
    arm(1);
    QMetaObject::invokeMethod(&window, newFile ? "saveAs" : "save", Q_RETURN_ARG(bool, saved));
    arm(0);

    QJsonObject outcome;
    outcome[QStringLiteral("saved")] = saved;
    outcome[QStringLiteral("modified")] = editorOf(window)->document()->isModified();
    outcome[QStringLiteral("warning")] = answer.text(newFile ? 1 : 0);
    outcome[QStringLiteral("leftDuringWarning")] = QJsonArray::fromStringList(leftDuringWarning);
    QFile file(qEnvironmentVariable("QUILLMERE_SAVE_OUTCOME"));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(outcome).toJson()) <= 0)
        return 4;
    return 0;
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], childArgument) == 0)
        return saveInChild(argc, argv);
    QApplication application(argc, argv);
    TestSaveFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savefaults.moc"
