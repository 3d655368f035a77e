/*
 * Starts the running test program a second time with one test function as its argument, and turns
 * the exit status and printed output into a verdict. run() prepares a temporary folder, picks the
 * command line, composes the environment, starts the child and waits for it, then judges what it
 * printed. Parent and child are linked by two environment variables: run() sets them, and
 * inChild() and givenFolder() read them on the other side. The temporary folder lasts until run()
 * returns, so the child must have ended by then.
 */
#include "childprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

namespace {

const char childVariable[] = "QUILLMERE_TEST_CHILD";
const char folderVariable[] = "QUILLMERE_TEST_FOLDER";
// Serves as both the user and the group number.
constexpr uid_t nobody = 65534;

bool giveToNobody(const QString &path)
{
    return ::chown(QFile::encodeName(path).constData(), nobody, nobody) == 0;
}

} // namespace

namespace ChildProcess {

bool inChild()
{
    // Presence alone counts; the value is not looked at.
    return qEnvironmentVariableIsSet(childVariable);
}

QString givenFolder()
{
    return qEnvironmentVariable(folderVariable);
}

QString run(const QString &function, const Options &options)
{
    QTemporaryDir place(QDir::tempPath() + QStringLiteral("/quillmere-child-XXXXXX"));
    if (!place.isValid())
        return QStringLiteral("no temporary folder for the child");
    const QString home = place.filePath(QStringLiteral("home"));
    const QString runtime = place.filePath(QStringLiteral("runtime"));
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QString program = QCoreApplication::applicationFilePath();
    QStringList arguments{function};
    if (options.ordinaryUser) {
        const QString copy = place.filePath(QFileInfo(program).fileName());
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            return QStringLiteral("setpriv (util-linux) is not installed");
        if (!QFile::copy(program, copy))
            return QStringLiteral("cannot copy the test program for the child");
        // QTemporaryDir makes its folder accessible to the owner alone, so without these bits the
        // other user could not reach the copy or the folders inside.
        QFile::setPermissions(place.path(), QFile::permissions(place.path()) | QFile::ReadOther |
                                                QFile::ExeOther);
        if (!giveToNobody(home) || !giveToNobody(runtime))
            return QStringLiteral("cannot give the child's folders to nobody");
        // The function name moves behind the copy, giving: --reuid=65534 --regid=65534
        // --clear-groups -- copy function. The "--" ends setpriv's own options.
        arguments = QStringList{QStringLiteral("--reuid=%1").arg(nobody),
                                QStringLiteral("--regid=%1").arg(nobody),
                                QStringLiteral("--clear-groups"), QStringLiteral("--"), copy} +
                    arguments;
        program = setpriv;
    }

    // Starts empty, so a variable of the parent reaches the child only if it is named here or in
    // the options.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    for (const char *kept : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(kept))
            environment.insert(QString::fromLatin1(kept), qEnvironmentVariable(kept));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    // Inserted after the defaults, so an option may replace one of them, such as HOME.
    for (auto it = options.environment.cbegin(); it != options.environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    if (!options.folder.isEmpty())
        environment.insert(QString::fromLatin1(folderVariable), options.folder);

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const qint64 limit = options.addressSpaceLimit;
    // Runs in the child process before the program is executed, so the limit leaves the parent
    // alone and carries over to the program.
    child.setChildProcessModifier([limit] {
        if (limit > 0) {
            struct rlimit space = {rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_AS, &space);
        }
    });
    child.start(program, arguments);
    if (!child.waitForFinished(options.timeoutMs)) {
        child.kill();
        child.waitForFinished();
        return QStringLiteral("the child did not finish in time:\n") +
               QString::fromLocal8Bit(child.readAll());
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QStringLiteral("the child failed (exit code %1):\n%2")
            .arg(child.exitCode())
            .arg(output);
    // A test that skipped in the child did not show what it is for.
    if (output.contains(QStringLiteral("SKIP")))
        return QStringLiteral("the child skipped:\n") + output;
    // For "opens:empty" the name is "opens", matched in a line like "PASS   :
    // Class::opens(empty)"; the bracket in the pattern keeps "opensTwice" from counting.
    const QString name = function.section(QLatin1Char(':'), 0, 0);
    const QRegularExpression passed(
        QStringLiteral("^PASS   : \\w+::%1\\(").arg(QRegularExpression::escape(name)),
        QRegularExpression::MultilineOption);
    if (!passed.match(output).hasMatch())
        return QStringLiteral("the child did not pass %1:\n%2").arg(function, output);
    return QString();
}

} // namespace ChildProcess
