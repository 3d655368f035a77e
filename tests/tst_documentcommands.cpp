// New, Open, Save, Save As and closing, driven through the real file dialogs
// and message boxes: the unsaved-changes prompt, the warnings of failed
// transfers, the title with its marker and the status messages.

#include "childprocess.h"
#include "filefixtures.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTranslator>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace FileFixtures;
using namespace TestSupport;

namespace {

// Shows the title as "%2: %1[*]", the program's name first.
class ReorderingTranslator : public QTranslator
{
public:
    // The MainWindow title pattern is the one string replaced. For other strings the null QString
    // returned below tells Qt that this translator has nothing, so the lookup goes on and ends at
    // the source text; a non-null empty string would count as a translation and blank them.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "MainWindow") == 0 && qstrcmp(sourceText, "%1[*] - %2") == 0)
            return QStringLiteral("%2: %1[*]");
        return QString();
    }
    // A QTranslator that has loaded no file counts as empty by default. This one answers from
    // code, so it has to say that it has content.
    bool isEmpty() const override { return false; }
};

// Runs one of the commands that ask before dropping the text: "new",
// "open" or "close".
void runGuardedCommand(MainWindow &window, const QString &command)
{
    // The slots are called by name, so renaming one still compiles and shows up at run time. The
    // call is direct and runs the command's modal dialogs nested inside it, which is why callers
    // set up their ModalAnswer before calling this. A command other than "new" and "open" closes
    // the window.
    if (command == QLatin1String("new"))
        QMetaObject::invokeMethod(&window, "newFile");
    else if (command == QLatin1String("open"))
        QMetaObject::invokeMethod(&window, "open");
    else
        window.close();
}

// True when both keys are present. The tests use it as evidence of an accepted close: it must be
// false after a refused command and true once the window has really closed. That works because
// init() clears the store before each row.
bool settingsStored()
{
    QSettings settings(QStringLiteral("Brimvale"), QStringLiteral("Quillmere Example"));
    return settings.contains(QStringLiteral("pos")) && settings.contains(QStringLiteral("size"));
}

} // namespace

// Qt Test finds the tests through the private slots. A slot ending in _data fills the table for
// the test of the same name, which then runs once per row, with init() before and cleanup() after
// every row. The rows therefore share neither folder nor stored settings.
class TestDocumentCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, ahead of the first init(), which already works on the stored
    // settings.
    void initTestCase() { useTestSettings(); }
    void init();
    void cleanup();

    void promptGuardsEveryCommand_data();
    void promptGuardsEveryCommand();
    void saveWritesANamedDocumentWithoutDialog();
    void saveAsWritesExactlyWhereChosen();
    void openDiscardThenCancelKeepsTheText();
    void openSaveThenCancelKeepsTheSavedDocument();
    void failedSaveInThePromptAbandonsTheCommand_data();
    void failedSaveInThePromptAbandonsTheCommand();
    void failedReadChangesNothing_data();
    void failedReadChangesNothing();
    void warningShowsMarkupInTheNameAsText();
    void saveWithoutMemoryKeepsTheDocument();
    void failedWriteChangesNothing_data();
    void failedWriteChangesNothing();
    void saveUpToTheFileSizeLimit_data();
    void saveUpToTheFileSizeLimit();
    void changedOnDiskAsksBeforeOverwriting_data();
    void changedOnDiskAsksBeforeOverwriting();
    void linksInASharedFolder_data();
    void linksInASharedFolder();
    void openFollowsOnlyLinksItMayInASharedFolder();
    void openTellsOfWhatAnUnfinishedSaveLeft();
    void titleShowsTheNameAsItIs_data();
    void titleShowsTheNameAsItIs();
    void translatedTitleMayPutTheProgramFirst();
    void readShowsTheWaitCursorOnlyDuringTheTransfer();
    void statusMessagesExpire();
    void warningKeepsPlaceMarkersInTheName_data();
    void warningKeepsPlaceMarkersInTheName();

private:
    // Needs the folder made by init(). The name is relative and may contain a subfolder; the path
    // is put together without creating or checking anything, so tests can also name files that do
    // not exist.
    QString pathOf(const QString &name) const { return folder->filePath(name); }
    // Opens `path` in the window through the Open command's dialog.
    bool openThroughDialog(MainWindow &window, const QString &path);

    // Replaced by init() for each row. Dropping the old object deletes the previous row's
    // directory with all it holds, so a row finds no file left by an earlier one.
    std::unique_ptr<QTemporaryDir> folder;
};

void TestDocumentCommands::init()
{
    // Leftovers of a run that ended before its cleanup() would make settingsStored() true without
    // any window having closed.
    clearStoredSettings();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestDocumentCommands::cleanup()
{
    // This comes first because a failing check below returns from the function at once, and the
    // settings have to be cleared even then.
    clearStoredSettings();
    // A dialog still open here was not dealt with by the row's answers. Left alone it would block
    // the windows of the following rows, so the row that caused it fails instead.
    QVERIFY(!QApplication::activeModalWidget());
    // Every path through a transfer restores the cursor it set.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Opens a file in a window whose document is unmodified; with unsaved changes the prompt would
// come before the file dialog and meet the wrong answer. The result tells whether the dialog was
// answered, not whether the file was read, so tests that care compare the editor's text or the
// title as well.
bool TestDocumentCommands::openThroughDialog(MainWindow &window, const QString &path)
{
    // Has to exist before the command is invoked, because the command does not return until its
    // dialog has closed.
    ModalAnswer answer(ModalAnswer::chooseFile(path));
    QMetaObject::invokeMethod(&window, "open");
    return answer.answered();
}

void TestDocumentCommands::promptGuardsEveryCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("answer");

    // Each command gets one clean row and two documents times five answers, that is 11 rows, and
    // 33 for the three commands.
    for (const char *command : {"new", "open", "close"}) {
        // A clean document must not prompt, so this row has no answer to give.
        QTest::addRow("%s, clean document", command) << command << "clean"
                                                     << "";
        for (const char *document : {"untitled", "named"}) {
            for (const char *answer : {"save", "discard", "cancel", "escape", "no button"}) {
                QTest::addRow("%s, modified %s, %s", command, document, answer)
                    << command << document << answer;
            }
        }
    }
}

// The row is first turned into the list of dialogs that should appear, in order. The command then
// runs once against that list, and afterwards the three files and the window are compared with
// what the answer should have led to.
void TestDocumentCommands::promptGuardsEveryCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, document);
    QFETCH(QString, answer);

    const QString named = pathOf("named.txt");
    const QString savedAs = pathOf("saved-as.txt");
    const QString other = pathOf("other.txt");
    QVERIFY(writeBytes(named, "named text"));
    QVERIFY(writeBytes(other, "other text"));

    MainWindow window;
    window.show();
    QTextEdit *editor = editorOf(window);
    if (document == QLatin1String("named"))
        QVERIFY(openThroughDialog(window, named));
    // An "untitled" row gets its text here, in an empty window without a file; a "named" row has
    // its file loaded already and becomes "named text edited".
    if (document != QLatin1String("clean")) {
        editor->moveCursor(QTextCursor::End);
        editor->insertPlainText(QStringLiteral(" edited"));
    }
    const QString textBefore = editor->toPlainText();

    const bool prompted = document != QLatin1String("clean");
    const bool saves = answer == QLatin1String("save");
    // Without a prompt the command goes ahead, and with one it takes Save or Discard. Cancel,
    // Escape and a box closed without a button all have to keep the document.
    const bool proceeds = !prompted || saves || answer == QLatin1String("discard");

    // The order of the list is the order in which the dialogs must appear. For open on a modified
    // untitled document with Save it holds three: the prompt, the dialog asking where to save, and
    // the dialog asking what to open. For the same command on a clean document it holds just the
    // last.
    QList<ModalAnswer::Answer> answers;
    // The last case ends the box with result 0, which matches none of its buttons. The window must
    // take that as a refusal, like Cancel, and not as permission to drop the text.
    if (answer == QLatin1String("save"))
        answers << ModalAnswer::clickButton(QMessageBox::Save);
    else if (answer == QLatin1String("discard"))
        answers << ModalAnswer::clickButton(QMessageBox::Discard);
    else if (answer == QLatin1String("cancel"))
        answers << ModalAnswer::clickButton(QMessageBox::Cancel);
    else if (answer == QLatin1String("escape"))
        answers << ModalAnswer::pressEscape();
    else if (answer == QLatin1String("no button")) // closed by a program, not by the user
        answers << [](QWidget *box) { qobject_cast<QDialog *>(box)->done(0); };
    // An untitled document has no path yet, so Save in the prompt has to ask for one. A named
    // document is written back without a second dialog.
    if (saves && document == QLatin1String("untitled"))
        answers << ModalAnswer::chooseFile(savedAs);
    if (proceeds && command == QLatin1String("open"))
        answers << ModalAnswer::chooseFile(other);

    // For new and close on a clean document the list is empty, and the command is expected to run
    // through without any dialog.
    ModalAnswer dialogs(answers);
    runGuardedCommand(window, command);
    QVERIFY(dialogs.answered());

    if (prompted) {
        QCOMPARE(dialogs.className(0), QByteArray("QMessageBox"));
        QCOMPARE(dialogs.title(0), QStringLiteral("Quillmere"));
        QCOMPARE(
            dialogs.text(0),
            QStringLiteral("The document has been modified.\nDo you want to save your changes?"));
    }

    // What was written.
    if (saves && document == QLatin1String("untitled"))
        QCOMPARE(readBytes(savedAs), textBefore.toUtf8());
    else
        QVERIFY(!QFile::exists(savedAs));
    // This file exists in every row, also where the document is untitled, so it shows as well that
    // a save does not land in some other file. Its bytes change in the named rows answered with
    // Save and stay "named text" in the rest.
    QCOMPARE(readBytes(named), saves && document == QLatin1String("named")
                                   ? textBefore.toUtf8()
                                   : QByteArray("named text"));
    QCOMPARE(readBytes(other), QByteArray("other text"));

    // What the window holds now.
    if (!proceeds) {
        // A refused command must leave everything as it was: text, modified flag, title marker and
        // visible window. The settings are checked too, since a refused close must not store them
        // as an accepted one does.
        QCOMPARE(editor->toPlainText(), textBefore);
        QVERIFY(editor->document()->isModified());
        QVERIFY(window.isWindowModified());
        QVERIFY(window.isVisible());
        QVERIFY(!settingsStored());
    } else if (command == QLatin1String("new")) {
        QVERIFY(editor->document()->isEmpty());
        QVERIFY(!editor->document()->isModified());
        QCOMPARE(shownTitle(&window), QStringLiteral("untitled.txt - Quillmere"));
    } else if (command == QLatin1String("open")) {
        QCOMPARE(editor->toPlainText(), QStringLiteral("other text"));
        QVERIFY(!editor->document()->isModified());
        QCOMPARE(shownTitle(&window), QStringLiteral("other.txt - Quillmere"));
    } else {
        QVERIFY(!window.isVisible());
        QVERIFY(settingsStored());
    }
}

void TestDocumentCommands::saveWritesANamedDocumentWithoutDialog()
{
    const QString path = pathOf("report.txt");
    QVERIFY(writeBytes(path, "report"));
    MainWindow window;
    window.show();
    QVERIFY(openThroughDialog(window, path));
    // With the file gone, its reappearing proves that the save wrote it; had it stayed, a save
    // that skipped an unmodified document would look the same. A missing file also raises no
    // question about changes on disk.
    QVERIFY(QFile::remove(path));

    // Unmodified, yet written, and no dialog at all.
    ModalAnswer none;
    // Starts as the opposite of the expected result, so that true can only come from the command.
    bool saved = false;
    QVERIFY(QMetaObject::invokeMethod(&window, "save", Q_RETURN_ARG(bool, saved)));
    QVERIFY(saved);
    QVERIFY(none.answered());
    QCOMPARE(readBytes(path), QByteArray("report"));

    // Writing to the same path again clears the marker.
    editorOf(window)->insertPlainText(QStringLiteral("new "));
    // The cursor is at the start after loading, so the text is now "new report". Checking the
    // marker before the save makes its absence afterwards mean something.
    QCOMPARE(shownTitle(&window), QStringLiteral("report.txt* - Quillmere"));
    QVERIFY(QMetaObject::invokeMethod(&window, "save", Q_RETURN_ARG(bool, saved)));
    QVERIFY(saved);
    QCOMPARE(shownTitle(&window), QStringLiteral("report.txt - Quillmere"));
    QCOMPARE(readBytes(path), QByteArray("new report"));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("File saved"));
}

void TestDocumentCommands::saveAsWritesExactlyWhereChosen()
{
    MainWindow window;
    window.show();
    editorOf(window)->setPlainText(QStringLiteral("text\n"));

    // No extension is added.
    const QString path = pathOf("no-extension");
    ModalAnswer answer(ModalAnswer::chooseFile(path));
    bool saved = false;
    QVERIFY(QMetaObject::invokeMethod(&window, "saveAs", Q_RETURN_ARG(bool, saved)));
    QVERIFY(answer.answered());
    QVERIFY(saved);
    // The whole listing is compared, so an added extension or a second file beside the chosen one
    // fails here.
    QCOMPARE(entriesOf(folder->path()), QStringList{"no-extension"});
    QCOMPARE(readBytes(path), QByteArray("text\n"));

    // Over an existing file the dialog asks first; No returns to the
    // dialog, which is then cancelled: nothing is written.
    const QString existing = pathOf("existing.txt");
    QVERIFY(writeBytes(existing, "keep me"));
    // Answers the dialog's overwrite question. The file dialog is the box's parent and is fetched
    // before the click, which closes the box. Its rejection is queued with a zero timer so that it
    // runs once the box has closed and the file dialog is waiting again. The QPointer and the
    // timer's context object keep the queued call from touching a dialog that has been destroyed.
    auto noThenCancel = [](QWidget *box) {
        QPointer<QDialog> fileDialog = qobject_cast<QDialog *>(box->parentWidget());
        ModalAnswer::clickButton(QMessageBox::No)(box);
        QTimer::singleShot(0, fileDialog, [fileDialog] { fileDialog->reject(); });
    };
    ModalAnswer refuse({ModalAnswer::chooseFile(existing), noThenCancel});
    QVERIFY(QMetaObject::invokeMethod(&window, "saveAs", Q_RETURN_ARG(bool, saved)));
    QVERIFY(refuse.answered());
    QVERIFY(!saved);
    QCOMPARE(readBytes(existing), QByteArray("keep me"));
    // Backing out of Save As must also leave the document's name alone: it still belongs to the
    // file of the first save.
    QCOMPARE(shownTitle(&window), QStringLiteral("no-extension - Quillmere"));

    ModalAnswer replace(
        {ModalAnswer::chooseFile(existing), ModalAnswer::clickButton(QMessageBox::Yes)});
    QVERIFY(QMetaObject::invokeMethod(&window, "saveAs", Q_RETURN_ARG(bool, saved)));
    QVERIFY(replace.answered());
    QVERIFY(saved);
    QCOMPARE(readBytes(existing), QByteArray("text\n"));
    QCOMPARE(shownTitle(&window), QStringLiteral("existing.txt - Quillmere"));
}

// Discard in the prompt is permission to drop the text, not the dropping itself. The text goes
// when a file has been chosen, so cancelling the file dialog must bring the user back to the
// unsaved document with its marker.
void TestDocumentCommands::openDiscardThenCancelKeepsTheText()
{
    MainWindow window;
    window.show();
    editorOf(window)->insertPlainText(QStringLiteral("unsaved"));
    ModalAnswer answers(
        {ModalAnswer::clickButton(QMessageBox::Discard), ModalAnswer::cancelDialog()});
    QMetaObject::invokeMethod(&window, "open");
    QVERIFY(answers.answered());
    // Index 1 is the second dialog, after the prompt at index 0. Checking its class makes sure
    // that the cancelled dialog was the file dialog and not another message box.
    QCOMPARE(answers.className(1), QByteArray("QFileDialog"));
    QCOMPARE(editorOf(window)->toPlainText(), QStringLiteral("unsaved"));
    QCOMPARE(shownTitle(&window), QStringLiteral("untitled.txt* - Quillmere"));
}

// The save made from the prompt is complete before the file dialog opens, so cancelling that
// dialog does not undo it: the file holds the new text and the title has lost its marker.
void TestDocumentCommands::openSaveThenCancelKeepsTheSavedDocument()
{
    const QString path = pathOf("notes.txt");
    QVERIFY(writeBytes(path, "notes"));
    MainWindow window;
    window.show();
    QVERIFY(openThroughDialog(window, path));
    editorOf(window)->insertPlainText(QStringLiteral("more "));

    ModalAnswer answers({ModalAnswer::clickButton(QMessageBox::Save), ModalAnswer::cancelDialog()});
    QMetaObject::invokeMethod(&window, "open");
    QVERIFY(answers.answered());
    QCOMPARE(readBytes(path), QByteArray("more notes"));
    QCOMPARE(editorOf(window)->toPlainText(), QStringLiteral("more notes"));
    QCOMPARE(shownTitle(&window), QStringLiteral("notes.txt - Quillmere"));
}

void TestDocumentCommands::failedSaveInThePromptAbandonsTheCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("new") << "new";
    QTest::newRow("open") << "open";
    QTest::newRow("close") << "close";
}

void TestDocumentCommands::failedSaveInThePromptAbandonsTheCommand()
{
    QFETCH(QString, command);
    const QString path = pathOf("doc.txt");
    QVERIFY(writeBytes(path, "doc"));
    MainWindow window;
    window.show();
    QVERIFY(openThroughDialog(window, path));
    // The selection is replaced through the cursor, as typing would do, so the document keeps its
    // name and becomes modified.
    editorOf(window)->selectAll();
    editorOf(window)->insertPlainText(QString::fromUtf8(generatedText(64 * 1024)));
    // The text is taken back from the editor, so that the later comparison is with what the
    // document really held before the command.
    const QString text = editorOf(window)->toPlainText();

    // The second box is the warning. Open has no file dialog in the list: after a failed save the
    // command must stop and not go on to ask for a file.
    ModalAnswer answers(
        {ModalAnswer::clickButton(QMessageBox::Save), ModalAnswer::clickButton(QMessageBox::Ok)});
    {
        // The text is 65536 bytes against a limit of 4096, so the write cannot succeed. The limit
        // has a block of its own so that it is over before the checks below read files and report
        // results.
        FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        runGuardedCommand(window, command);
    }
    QVERIFY(answers.answered());
    QCOMPARE(answers.text(1), QStringLiteral("Cannot write file %1:\nFile too large.").arg(path));
    // The old bytes must survive whole. A save that truncated the file before finding out about
    // the limit would fail here.
    QCOMPARE(readBytes(path), QByteArray("doc"));
    QVERIFY(window.isVisible());
    QVERIFY(editorOf(window)->document()->isModified());
    QCOMPARE(editorOf(window)->toPlainText(), text);
    QCOMPARE(shownTitle(&window), QStringLiteral("doc.txt* - Quillmere"));
    QVERIFY(!settingsStored());
}

void TestDocumentCommands::failedReadChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("removed before it is read") << "gone.txt"
                                               << "No such file or directory";
    QTest::newRow("a folder by then") << "folder.txt"
                                      << "Is a directory";
    QTest::newRow("invalid UTF-8") << "latin1.txt"
                                   << "The file is not valid UTF-8 text";
    QTest::newRow("binary file") << "picture.png"
                                 << "The file is not valid UTF-8 text";
    QTest::newRow("a FIFO by then") << "fifo.txt"
                                    << "Not a regular file";
    QTest::newRow("more than a document can address") << "huge.txt"
                                                      << "The file is too large for the editor";
    // 2^31 - 1 bytes of ASCII would be 2^31 - 1 characters, and a document
    // holding them 2^31 positions: one more than an int addresses.
    QTest::newRow("as many positions as an int has values")
        << "edge.txt"
        << "The file is too large for the editor";
    QTest::newRow("more than memory allows") << "memory.txt"
                                             << "The file is too large for the memory available";
}

// Every row starts with an unsaved "kept" in the window, discards it in the prompt, chooses a file
// and gets a warning in place of the text. The row's name decides how the file is prepared before
// the command, or altered while its dialog is open.
void TestDocumentCommands::failedReadChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString path = pathOf(name);
    QFile icon(QStringLiteral(":/images/cut.png"));
    QVERIFY(icon.open(QIODevice::ReadOnly));
    // In UTF-8 the byte E9 announces a sequence of three bytes, but a newline follows it, so the
    // text is invalid. The rows with other contents or another kind of file change or replace this
    // one below.
    QVERIFY(writeBytes(path, name == QLatin1String("picture.png") ? icon.readAll()
                                                                  : QByteArray("caf\xe9\n")));
    if (name == QLatin1String("huge.txt")) {
        // Sparse: it takes no space, and is never read.
        QVERIFY(QFile::resize(path, qint64(5) << 29));
    } else if (name == QLatin1String("edge.txt")) {
        // QFile::resize() extends the few bytes already there to 2147483647, so the size alone has
        // to be enough for the refusal.
        QVERIFY(QFile::resize(path, (qint64(1) << 31) - 1));
    } else if (name == QLatin1String("memory.txt")) {
        // Ordinary text that fits the document's addressing but not in
        // memory: the child runs under an address-space limit.
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than any limit allows");
#endif
        // The limit would apply to the whole test process, so the parent starts a child for this
        // one row and reports its failure text. The child enters this same function, finds itself
        // inside a child and carries on below. The row's name is spelled out in the call and has
        // to match the one in the data function.
        if (!ChildProcess::inChild()) {
            ChildProcess::Options options;
            options.addressSpaceLimit = qint64(2) << 30;
            const QString failure = ChildProcess::run(
                QStringLiteral("failedReadChangesNothing:more than memory allows"), options);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        // 300 blocks of 1 MiB make about 315 million bytes, far below the 2^31 bound of the rows
        // above, so it is not the size check that refuses this file.
        const QByteArray block = generatedText(1 << 20);
        // Opening for writing truncates the file, which removes the invalid byte written at the
        // start; with it the row would fail for the wrong reason. The file is flushed and closed
        // when this block ends, before the window reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 300; ++i)
            QVERIFY(file.write(block) == block.size());
    }

    MainWindow window;
    window.show();
    editorOf(window)->insertPlainText(QStringLiteral("kept"));

    // The dialog only offers files that exist; what is there changes between
    // the choice and the read.
    auto chooseThenChange = [path, name](QWidget *dialog) {
        // This runs inside the dialog's event loop, so the command cannot go on to read the file
        // until the change below has been made.
        ModalAnswer::chooseFile(path)(dialog);
        // The old file has to go first in all three cases, because neither mkdir nor mkfifo takes
        // a name that is in use.
        if (name == QLatin1String("gone.txt") || name == QLatin1String("folder.txt") ||
            name == QLatin1String("fifo.txt"))
            QFile::remove(path);
        if (name == QLatin1String("folder.txt"))
            QDir().mkdir(path);
        // A plain open of a FIFO for reading waits until somebody opens it for writing. Nobody
        // does here, so a reader that did not look at the file's type first would hang.
        if (name == QLatin1String("fifo.txt"))
            ::mkfifo(QFile::encodeName(path).constData(), 0600);
    };
    ModalAnswer answers({ModalAnswer::clickButton(QMessageBox::Discard), chooseThenChange,
                         ModalAnswer::clickButton(QMessageBox::Ok)},
                        60000);
    QMetaObject::invokeMethod(&window, "open");
    // A large file is refused once it has been read, after the command.
    QTRY_VERIFY_WITH_TIMEOUT(answers.answered(), 60000);
    QCOMPARE(answers.title(2), QStringLiteral("Quillmere"));
    // The form of arg() with two strings fills both places in one pass, so a place marker inside
    // the path is not taken for the reason's place.
    QCOMPARE(answers.text(2), QStringLiteral("Cannot read file %1:\n%2.").arg(path, reason));

    QCOMPARE(editorOf(window)->toPlainText(), QStringLiteral("kept"));
    QVERIFY(editorOf(window)->document()->isModified());
    QCOMPARE(shownTitle(&window), QStringLiteral("untitled.txt* - Quillmere"));
    // The message from the window's start is still there, so the failed read announced neither a
    // loaded file nor anything else in the status bar.
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Ready"));
}

// Running out of memory while the text is turned into the file's bytes fails
// the save like any other failure: the program goes on, the document stays
// modified and the old file as it was.
void TestDocumentCommands::saveWithoutMemoryKeepsTheDocument()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than any limit allows");
#endif
    // The test lowers a limit of its own process, so it runs in a child. The child gets default
    // options, because the limit depends on how much is mapped by then and is set further down.
    if (!ChildProcess::inChild()) {
        const QString failure = ChildProcess::run(
            QStringLiteral("saveWithoutMemoryKeepsTheDocument"), ChildProcess::Options());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    const QString path = pathOf(QStringLiteral("big.txt"));
    QVERIFY(writeBytes(path, "old\n"));
    MainWindow window;
    window.show();
    ModalAnswer opened(ModalAnswer::chooseFile(path));
    QMetaObject::invokeMethod(&window, "open");
    QVERIFY(opened.answered());
    // 24 million characters: a copy of the text takes 48 MB, more than the
    // limit leaves.
    editorOf(window)->setPlainText(QString::fromLatin1(generatedText(24 << 20)));
    // Setting the whole text leaves the document marked as unmodified. The flag is put back so
    // that the check after the failed save has something to find.
    editorOf(window)->document()->setModified(true);

    QFile statm(QStringLiteral("/proc/self/statm"));
    QVERIFY(statm.open(QIODevice::ReadOnly));
    // The first number in statm is the size of the address space in pages. Times the page size it
    // gives bytes, the measure that RLIMIT_AS works in.
    const qint64 mapped =
        statm.readAll().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
    // A number that could not be parsed comes back as 0 and would put the limit far below what is
    // already mapped.
    QVERIFY(mapped > 0);
    struct rlimit before;
    QVERIFY(::getrlimit(RLIMIT_AS, &before) == 0);
    struct rlimit lower = before;
    // The limit leaves 32 MiB beyond what is mapped now, while a copy of the text needs 25165824
    // characters of two bytes, that is 48 MiB. Just the soft limit is lowered; the hard one stays,
    // so that the old value can be set again.
    lower.rlim_cur = rlim_t(mapped + (qint64(32) << 20));
    // Made before the limit is lowered, so that its own memory does not come out of the little
    // that is left.
    ModalAnswer warning(ModalAnswer::clickButton(QMessageBox::Ok));
    bool saved = true;
    // Nothing but the save runs between the two calls. The limit goes back up before any result is
    // checked, since a failing check returns at once and needs memory for its message.
    QVERIFY(::setrlimit(RLIMIT_AS, &lower) == 0);
    QMetaObject::invokeMethod(&window, "save", Q_RETURN_ARG(bool, saved));
    QVERIFY(::setrlimit(RLIMIT_AS, &before) == 0);

    QVERIFY(!saved);
    QVERIFY(warning.answered());
    QCOMPARE(warning.text(), QStringLiteral("Cannot write file %1:\nThe file is too large for the "
                                            "memory available.")
                                 .arg(path));
    QVERIFY(editorOf(window)->document()->isModified());
    QCOMPARE(readBytes(path), QByteArray("old\n"));
    // The listing shows that the failed save left no second file beside the old one.
    QCOMPARE(entriesOf(folder->path()), QStringList{"big.txt"});
}

// The name holds HTML tags, and the content is invalid UTF-8 so that a warning showing the name
// appears. Were the box left to detect the format itself, it could render the tags and show a
// different name from the one on disk.
void TestDocumentCommands::warningShowsMarkupInTheNameAsText()
{
    const QString path = pathOf(QStringLiteral("<i>caf\u00e9 <img src=x.png>.txt"));
    QVERIFY(writeBytes(path, "caf\xe9\n"));
    MainWindow window;
    window.show();

    QList<int> formats;
    QList<int> defaultButtons;
    QList<int> buttonCounts;
    // The handler records the box's properties and leaves the checking for later, because a
    // failing check inside it would return from the handler alone and leave the box open. Each
    // list must end up with exactly one entry, which also shows that the handler ran once.
    auto checkFormatThenOk = [&formats, &defaultButtons, &buttonCounts](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        formats << int(box->textFormat());
        buttonCounts << int(box->buttons().size());
        defaultButtons << (box->defaultButton() == nullptr ? 0 : 1);
        ModalAnswer::clickButton(QMessageBox::Ok)(widget);
    };
    ModalAnswer answers({ModalAnswer::chooseFile(path), checkFormatThenOk});
    QMetaObject::invokeMethod(&window, "open");
    QVERIFY(answers.answered());
    QCOMPARE(formats, QList<int>{int(Qt::PlainText)});
    QCOMPARE(buttonCounts, QList<int>{1});
    QCOMPARE(defaultButtons, QList<int>{0});
    QCOMPARE(answers.text(1),
             QStringLiteral("Cannot read file %1:\nThe file is not valid UTF-8 text.").arg(path));
}

void TestDocumentCommands::failedWriteChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fault");

    // Save As to a new file and onto a device.
    QTest::newRow("new file, folder removed before the write") << "new file"
                                                               << "folder removed";
    QTest::newRow("full device") << "device"
                                 << "full device";
    // Save of a named document, by every way a file is written.
    for (const char *kind : {"replaced", "hard link", "another user's file", "link to a hard link",
                             "folder that cannot be written"}) {
        // Five kinds times two faults give ten rows, and the two Save As rows above make twelve.
        // The test reads its row name back to start a child, so the name has to identify the row.
        for (const char *fault : {"size limit", "full filesystem"})
            QTest::addRow("%s, %s", kind, fault) << kind << fault;
    }
}

// The test prepares a file of the given kind, loads it where the document is to have a name,
// replaces the text and then lets the save fail. The expected warning depends on the fault, while
// the demands on text, title, marker, old bytes and folder listing are the same for all kinds of
// named document.
void TestDocumentCommands::failedWriteChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, fault);
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    const bool asOrdinaryUser = kind == QLatin1String("folder that cannot be written");
    const bool fullFilesystem = fault == QLatin1String("full filesystem");

    // Root writes into any folder: that case runs as another user.
    std::unique_ptr<SmallFilesystem> small;
    // Permission bits do not hold root back, so as root the row would not fail as intended. The
    // parent therefore makes the small filesystem, if one is needed, hands its location to the
    // child and keeps the object alive until the child has finished.
    if (asOrdinaryUser && ::geteuid() == 0 && !ChildProcess::inChild()) {
        ChildProcess::Options options;
        options.ordinaryUser = true;
        if (fullFilesystem) {
            small = std::make_unique<SmallFilesystem>();
            if (small->location().isEmpty())
                QSKIP(qPrintable(small->whyNot()));
            options.folder = small->location();
        }
        const QString failure =
            ChildProcess::run(QStringLiteral("failedWriteChangesNothing:") + row, options);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    if (kind == QLatin1String("another user's file") && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");

    QString where = folder->path();
    if (fullFilesystem) {
        // A child uses the folder that its parent prepared and passed on. Where no filesystem can
        // be had, the row is skipped with the reason given.
        small = std::make_unique<SmallFilesystem>(ChildProcess::givenFolder());
        if (small->location().isEmpty())
            QSKIP(qPrintable(small->whyNot()));
        where = small->location();
    }
    // Captures the folder by reference and puts the path together on each call, so it names files
    // in the folder chosen just above, be that the temporary one or the small filesystem.
    auto at = [&where](const char *name) { return where + QLatin1Char('/') + QLatin1String(name); };
    const QByteArray old = "old bytes";

    // The file, and the name the document has.
    QString file = at("doc.txt");
    QString path = file;
    QString otherName;
    if (kind == QLatin1String("folder that cannot be written")) {
        QVERIFY(QDir(where).mkdir(QStringLiteral("locked")));
        file = path = at("locked/doc.txt");
    }
    if (kind == QLatin1String("new file")) {
        QVERIFY(QDir(where).mkdir(QStringLiteral("removed")));
        path = at("removed/doc.txt");
    } else if (kind == QLatin1String("device")) {
        path = at("full");
        const QString whyNot = makeDeviceNode(path, 1, 7);
        if (!whyNot.isEmpty())
            QSKIP(qPrintable(whyNot));
    } else {
        QVERIFY(writeBytes(file, old));
    }
    // The file gets a second name. Renaming a new file over one of them would leave the other with
    // the old file, so both names are read again at the end.
    if (kind == QLatin1String("hard link") || kind == QLatin1String("link to a hard link")) {
        otherName = at("other-name.txt");
        QVERIFY(::link(QFile::encodeName(file).constData(),
                       QFile::encodeName(otherName).constData()) == 0);
    }
    // Here the document's path is a symbolic link, and the file behind it has two names.
    if (kind == QLatin1String("link to a hard link")) {
        path = at("link.txt");
        QVERIFY(QFile::link(file, path));
    }
    if (kind == QLatin1String("another user's file"))
        QVERIFY(::chown(QFile::encodeName(file).constData(), 65534, 65534) == 0);

    MainWindow window;
    window.show();
    const bool named = kind != QLatin1String("new file") && kind != QLatin1String("device");
    if (named)
        QVERIFY(openThroughDialog(window, path));
    // The folder is locked after the file has been loaded. Without write permission on it no new
    // file can be made beside the document, though the document itself may still be written.
    if (kind == QLatin1String("folder that cannot be written"))
        QVERIFY(::chmod(QFile::encodeName(at("locked")).constData(), 0555) == 0);
    // The folder has to be writable again before its contents can be deleted, also when a check
    // returns early. For the other kinds there is no such folder and the call fails without
    // effect.
    auto unlock = qScopeGuard([&] { ::chmod(QFile::encodeName(at("locked")).constData(), 0755); });
    // The space is used up last, when all the files of the row exist and the document is loaded,
    // so that the save is the first to run out.
    if (fullFilesystem)
        QVERIFY(small->fill(QStringLiteral("filler")));
    editorOf(window)->selectAll();
    editorOf(window)->insertPlainText(QString::fromUtf8(generatedText(64 * 1024)));
    const QString text = editorOf(window)->toPlainText();
    // Taken after the edit, so it contains the marker, and a failed save must leave it there.
    const QString titleBefore = shownTitle(&window);
    const QStringList entriesBefore = entriesOf(QFileInfo(file).path());

    QList<ModalAnswer::Answer> answers;
    if (!named) {
        answers << ModalAnswer::chooseFile(path);
        // The device node exists already, so the file dialog asks about replacing it. The new file
        // does not exist; its row instead replaces the first answer with one that deletes the
        // chosen folder before the command gets to write.
        if (kind == QLatin1String("device"))
            answers << ModalAnswer::clickButton(QMessageBox::Yes); // replace it?
        else
            answers[0] = [path](QWidget *dialog) {
                ModalAnswer::chooseFile(path)(dialog);
                QDir(QFileInfo(path).path()).removeRecursively();
            };
    }
    answers << ModalAnswer::clickButton(QMessageBox::Ok);
    ModalAnswer dialogs(answers);
    bool saved = true;
    {
        // The other faults need no limit. They pass through the same block with an infinite one,
        // which keeps a single path for all rows.
        FileSizeLimit limit(fault == QLatin1String("size limit") ? 4096 : RLIM_INFINITY);
        QVERIFY(limit.isActive());
        QVERIFY(QMetaObject::invokeMethod(&window, named ? "save" : "saveAs",
                                          Q_RETURN_ARG(bool, saved)));
    }
    QVERIFY(dialogs.answered());
    QVERIFY(!saved);

    QString reason = QStringLiteral("No space left on device");
    if (fault == QLatin1String("size limit"))
        reason = QStringLiteral("File too large");
    else if (fault == QLatin1String("folder removed"))
        reason = QStringLiteral("No such file or directory");
    // The warning is the last dialog of every row: index 0 for a named document, 1 for the new
    // file, and 2 for the device with its extra question.
    const int warning = int(answers.size()) - 1;
    QCOMPARE(dialogs.title(warning), QStringLiteral("Quillmere"));
    QCOMPARE(dialogs.text(warning), QStringLiteral("Cannot write file %1:\n%2.").arg(path, reason));

    QCOMPARE(editorOf(window)->toPlainText(), text);
    QVERIFY(editorOf(window)->document()->isModified());
    QCOMPARE(shownTitle(&window), titleBefore);
    if (named) {
        QCOMPARE(readBytes(file), old);
        if (!otherName.isEmpty())
            QCOMPARE(readBytes(otherName), old);
        QCOMPARE(entriesOf(QFileInfo(file).path()), entriesBefore); // no temporary left
    }
    // The node must still be there and must still not be a regular file. A save that replaced the
    // name would have put an ordinary file in its place.
    if (kind == QLatin1String("device"))
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
}

void TestDocumentCommands::saveUpToTheFileSizeLimit_data()
{
    QTest::addColumn<QString>("kind"); // "replaced", or "in place" through a hard link
    QTest::addColumn<int>("beyond");   // bytes of the text beyond the limit
    for (const char *kind : {"replaced", "in place"}) {
        QTest::addRow("%s, exactly as large as the limit", kind) << kind << 0;
        QTest::addRow("%s, one byte more", kind) << kind << 1;
    }
}

// The file-size limit (ulimit -f) refuses what would not fit, and not a
// byte less: a text exactly as large as it allows is saved.
void TestDocumentCommands::saveUpToTheFileSizeLimit()
{
    QFETCH(QString, kind);
    QFETCH(int, beyond);
    const QString path = pathOf("doc.txt");
    QVERIFY(writeBytes(path, "old"));
    // With a second name on the file, a rename would separate the two, so this row covers the save
    // that writes into the existing file.
    if (kind == QLatin1String("in place"))
        QVERIFY(::link(QFile::encodeName(path).constData(),
                       QFile::encodeName(pathOf("other-name.txt")).constData()) == 0);
    MainWindow window;
    window.show();
    QVERIFY(openThroughDialog(window, path));
    constexpr int limitBytes = 8192;
    // ASCII, so that the bytes are as many as the characters.
    const QByteArray text = QByteArray("a line of text that ends in a newline\n")
                                .repeated(300)
                                .left(limitBytes + beyond);
    QCOMPARE(text.size(), limitBytes + beyond);
    editorOf(window)->selectAll();
    editorOf(window)->insertPlainText(QString::fromUtf8(text));

    // At the limit no dialog may appear, so the list is empty. One byte beyond it the single
    // dialog is the warning.
    ModalAnswer answers(beyond > 0
                            ? QList<ModalAnswer::Answer>{ModalAnswer::clickButton(QMessageBox::Ok)}
                            : QList<ModalAnswer::Answer>{});
    bool saved = false;
    {
        FileSizeLimit limit(limitBytes);
        QVERIFY(limit.isActive());
        QVERIFY(QMetaObject::invokeMethod(&window, "save", Q_RETURN_ARG(bool, saved)));
    }
    QVERIFY(answers.answered());
    if (beyond == 0) {
        // A warning that appeared against expectation is printed as the reason for the failure.
        QVERIFY2(saved, qPrintable(answers.text(0)));
        QCOMPARE(readBytes(path), text);
        QVERIFY(!editorOf(window)->document()->isModified());
    } else {
        QVERIFY(!saved);
        QCOMPARE(answers.text(0),
                 QStringLiteral("Cannot write file %1:\nFile too large.").arg(path));
        QCOMPARE(readBytes(path), QByteArray("old"));
        QVERIFY(editorOf(window)->document()->isModified());
    }
}

void TestDocumentCommands::changedOnDiskAsksBeforeOverwriting_data()
{
    QTest::addColumn<QString>("command"); // save, or the prompt's Save of new, open or close
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("answer");

    // Seven changes times three answers give 21 rows for the save command, and the three prompting
    // commands add six that use a single kind of change.
    for (const char *change : {"size", "size alone", "time alone", "replaced", "removed",
                               "rewritten, time put back", "time after 2262"}) {
        for (const char *answer : {"save", "cancel", "escape"})
            QTest::addRow("save, %s, %s", change, answer) << "save" << change << answer;
    }
    for (const char *command : {"new", "open", "close"}) {
        for (const char *answer : {"save", "cancel"})
            QTest::addRow("%s, size, %s", command, answer) << command << "size" << answer;
    }
}

// The window loads a file and gets an edit, and then the test changes the file behind its back in
// one particular way. Most rows hide every trace but one, so each needs its own part of the
// comparison that notices a change. Then the row checks the question, its default button and who
// wins: the user's text or the other program's bytes.
void TestDocumentCommands::changedOnDiskAsksBeforeOverwriting()
{
    QFETCH(QString, command);
    QFETCH(QString, change);
    QFETCH(QString, answer);

    const QString path = pathOf("shared.txt");
    const QString other = pathOf("other.txt");
    QVERIFY(writeBytes(path, "original"));
    QVERIFY(writeBytes(other, "other text"));
    MainWindow window;
    window.show();
    QVERIFY(openThroughDialog(window, path));
    editorOf(window)->moveCursor(QTextCursor::End);
    editorOf(window)->insertPlainText(QStringLiteral(" edited"));
    const QString text = editorOf(window)->toPlainText();

    // What another program does meanwhile.
    const QByteArray name = QFile::encodeName(path);
    // What the file should hold if the user declines. The changes that rewrite it with other bytes
    // update this too.
    QByteArray theirs = "original";
    if (change == QLatin1String("size")) {
        theirs = "written by another program";
        QVERIFY(writeBytes(path, theirs));
    } else if (change == QLatin1String("size alone")) {
        // Rewritten in place, with the modification time put back as some
        // tools do: only the size tells.
        struct stat status;
        QVERIFY(::stat(name.constData(), &status) == 0);
        theirs = "a longer text from another program";
        QVERIFY(writeBytes(path, theirs));
        struct timespec times[2] = {status.st_atim, status.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
        struct stat after;
        QVERIFY(::stat(name.constData(), &after) == 0);
        // These three make sure that the row tests what it claims: same file, same modification
        // time to the nanosecond, so that neither can be what gives the change away.
        QCOMPARE(after.st_ino, status.st_ino);
        QCOMPARE(after.st_mtim.tv_sec, status.st_mtim.tv_sec);
        QCOMPARE(after.st_mtim.tv_nsec, status.st_mtim.tv_nsec);
    } else if (change == QLatin1String("time alone")) {
        struct stat status;
        QVERIFY(::stat(name.constData(), &status) == 0);
        struct timespec times[2] = {status.st_atim, status.st_mtim};
        // One nanosecond is added, the smallest step there is. The remainder turns 999999999 into
        // 0, since utimensat refuses a value of a full second or more.
        times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
        QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
    } else if (change == QLatin1String("rewritten, time put back")) {
        // Same size, and the modification time put back, as `touch -r` or
        // `rsync -t --inplace` leave it: only the change time tells.
        struct stat status;
        QVERIFY(::stat(name.constData(), &status) == 0);
        // Eight bytes like "original", so the size gives nothing away either. Setting the times
        // cannot hide the change, because utimensat itself moves the change time on.
        theirs = "ORIGINAL";
        QVERIFY(writeBytes(path, theirs));
        struct timespec times[2] = {status.st_atim, status.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
    } else if (change == QLatin1String("time after 2262")) {
        // Beyond what nanoseconds since 1970 fit in 64 bits.
        struct timespec times[2] = {{0, UTIME_OMIT}, {qint64(10000000000), 5}};
        if (::utimensat(AT_FDCWD, name.constData(), times, 0) != 0)
            QSKIP("the filesystem takes no time this far ahead");
    } else if (change == QLatin1String("replaced")) {
        // Same bytes, same time: only which file it is tells.
        struct stat status;
        QVERIFY(::stat(name.constData(), &status) == 0);
        // The replacement is written while the original still exists, so the two are different
        // files with different inode numbers. The rename then puts it under the document's name.
        const QString replacement = pathOf("replacement");
        QVERIFY(writeBytes(replacement, theirs));
        struct timespec times[2] = {status.st_atim, status.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(replacement).constData(), times, 0) == 0);
        QVERIFY(::rename(QFile::encodeName(replacement).constData(), name.constData()) == 0);
    } else {
        QVERIFY(QFile::remove(path));
    }

    // A removed file leaves nothing to overwrite, so the save writes it anew without a question,
    // whatever answer the row names.
    const bool asks = change != QLatin1String("removed");
    const bool writes = !asks || answer == QLatin1String("save");
    QList<ModalAnswer::Answer> answers;
    if (command != QLatin1String("save"))
        answers << ModalAnswer::clickButton(QMessageBox::Save);
    bool cancelIsDefault = false;
    if (asks) {
        // Records whether Cancel is the default of exactly two buttons and whether the text is
        // plain, and then gives the row's answer. The variable is captured by reference and read
        // once the dialogs are over.
        answers << [answer, &cancelIsDefault](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            cancelIsDefault = box &&
                              static_cast<QAbstractButton *>(box->defaultButton()) ==
                                  box->button(QMessageBox::Cancel) &&
                              box->buttons().size() == 2 && box->textFormat() == Qt::PlainText;
            if (answer == QLatin1String("save"))
                ModalAnswer::clickButton(QMessageBox::Save)(widget);
            else if (answer == QLatin1String("cancel"))
                ModalAnswer::clickButton(QMessageBox::Cancel)(widget);
            else
                ModalAnswer::pressEscape()(widget);
        };
    }
    // Declining the overwrite abandons the whole command, so the file dialog of open is expected
    // only when the save went through.
    if (writes && command == QLatin1String("open"))
        answers << ModalAnswer::chooseFile(other);

    ModalAnswer dialogs(answers);
    bool saved = false;
    if (command == QLatin1String("save"))
        QVERIFY(QMetaObject::invokeMethod(&window, "save", Q_RETURN_ARG(bool, saved)));
    else
        runGuardedCommand(window, command);
    QVERIFY(dialogs.answered());

    if (asks) {
        // For new, open and close the unsaved-changes prompt comes first and moves the question to
        // index 1.
        const int question = command == QLatin1String("save") ? 0 : 1;
        QCOMPARE(dialogs.className(question), QByteArray("QMessageBox"));
        QCOMPARE(dialogs.title(question), QStringLiteral("Quillmere"));
        QCOMPARE(dialogs.text(question),
                 QStringLiteral("%1 has been changed on disk since it was opened or saved.\n"
                                "Do you want to overwrite it?")
                     .arg(path));
        QVERIFY(cancelIsDefault);
    }
    if (writes) {
        QCOMPARE(readBytes(path), text.toUtf8());
        if (command == QLatin1String("save")) {
            QVERIFY(saved);
            QVERIFY(!editorOf(window)->document()->isModified());
            // Now it is ours again: the next save asks nothing.
            ModalAnswer none;
            // The save has to remember the state of the file that it just wrote. If it kept the
            // state from opening, the document's own write would look like a change by somebody
            // else.
            QVERIFY(QMetaObject::invokeMethod(&window, "save", Q_RETURN_ARG(bool, saved)));
            QVERIFY(none.answered());
            QVERIFY(saved);
        }
    } else {
        QCOMPARE(readBytes(path), theirs);
        QVERIFY(!saved);
        QCOMPARE(editorOf(window)->toPlainText(), text);
        QVERIFY(editorOf(window)->document()->isModified());
        QVERIFY(window.isVisible());
    }
}

void TestDocumentCommands::linksInASharedFolder_data()
{
    QTest::addColumn<QString>("command"); // save or save as
    QTest::addColumn<bool>("theirs");     // the link belongs to another user
    QTest::addColumn<QString>("leadsTo"); // mine, theirs, or nothing
    QTest::addColumn<QString>("answer");  // to the question, where one comes

    QTest::newRow("save, their link to my file") << "save" << true << "mine"
                                                 << "";
    QTest::newRow("save, their link to their file") << "save" << true << "theirs"
                                                    << "";
    QTest::newRow("save, their dangling link") << "save" << true << "nothing"
                                               << "";
    QTest::newRow("save as, their dangling link") << "save as" << true << "nothing"
                                                  << "";
    QTest::newRow("save as, their link to my file") << "save as" << true << "mine"
                                                    << "yes";
    QTest::newRow("save, my link to my file, cancel") << "save" << false << "mine"
                                                      << "cancel";
    QTest::newRow("save, my link to my file, save") << "save" << false << "mine"
                                                    << "save";
    QTest::newRow("save, my dangling link, cancel") << "save" << false << "nothing"
                                                    << "cancel";
    QTest::newRow("save, my dangling link, save") << "save" << false << "nothing"
                                                  << "save";
    QTest::newRow("save as, my dangling link, cancel") << "save as" << false << "nothing"
                                                       << "cancel";
    QTest::newRow("save as, my dangling link, save") << "save as" << false << "nothing"
                                                     << "save";
}

// In a sticky folder that everyone may write, another user can put a link
// where the document's file was, or at a name the user picks. Their link is
// not followed; a link that is followed, and one that leads nowhere yet, is
// asked about first, naming where it leads; and nothing outside the folder
// changes unless the user says so.
void TestDocumentCommands::linksInASharedFolder()
{
    QFETCH(QString, command);
    QFETCH(bool, theirs);
    QFETCH(QString, leadsTo);
    QFETCH(QString, answer);

    const uid_t nobody = 65534;
    const QString shared = pathOf("shared");
    const QString home = pathOf("home");
    QVERIFY(QDir().mkpath(shared) && QDir().mkpath(home));
    // The leading 1 is the sticky bit and 777 lets everyone write, as is usual for /tmp: anyone
    // may add names there, but may remove or rename just their own.
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const QString mine = home + QStringLiteral("/profile");
    const QString theirFile = shared + QStringLiteral("/their-notes.txt");
    // This file is left uncreated on purpose: a link to it dangles, and writing through that link
    // would bring the file into being.
    const QString nowhere = home + QStringLiteral("/login");
    QVERIFY(writeBytes(mine, "my profile\n"));
    QVERIFY(writeBytes(theirFile, "their notes\n"));
    const QString target = leadsTo == QLatin1String("mine")     ? mine
                           : leadsTo == QLatin1String("theirs") ? theirFile
                                                                : nowhere;

    const QString path = shared + QStringLiteral("/doc.txt");
    MainWindow window;
    window.show();
    // For save, the document is first loaded from an ordinary file, which is then removed to make
    // room for the link. For save as, the window stays untitled and meets the link through the
    // dialog.
    if (command == QLatin1String("save")) {
        QVERIFY(writeBytes(path, "old\n"));
        QVERIFY(openThroughDialog(window, path));
        QVERIFY(QFile::remove(path));
    }
    editorOf(window)->selectAll();
    editorOf(window)->insertPlainText(QStringLiteral("new\n"));
    const QByteArray link = QFile::encodeName(path);
    QVERIFY(::symlink(QFile::encodeName(target).constData(), link.constData()) == 0);
    if (theirs) {
        // lchown changes the owner of the link itself, where chown would follow it to the target.
        // Without the right to give files away the row cannot be set up and is skipped.
        if (::lchown(link.constData(), nobody, nobody) != 0)
            QSKIP("giving a link to another user needs root");
        ::chown(QFile::encodeName(theirFile).constData(), nobody, nobody);
    }

    QList<ModalAnswer::Answer> answers;
    if (command == QLatin1String("save as"))
        answers << ModalAnswer::chooseFile(path);
    // The toolkit's dialog asks before replacing what the link leads to.
    if (answer == QLatin1String("yes"))
        answers << ModalAnswer::clickButton(QMessageBox::Yes);
    // Another user's link ends in a warning with nothing to decide. The user's own link ends in a
    // question, which the row answers with Save or Cancel.
    if (theirs)
        answers << ModalAnswer::clickButton(QMessageBox::Ok);
    else if (answer == QLatin1String("save"))
        answers << ModalAnswer::clickButton(QMessageBox::Save);
    else
        answers << ModalAnswer::clickButton(QMessageBox::Cancel);
    ModalAnswer dialogs(answers);
    bool saved = false;
    QVERIFY(QMetaObject::invokeMethod(&window, command == QLatin1String("save") ? "save" : "saveAs",
                                      Q_RETURN_ARG(bool, saved)));
    QVERIFY(dialogs.answered());
    // The box of interest is the last one in every row, whatever dialogs came before it.
    const QString shown = dialogs.text(int(answers.size()) - 1);

    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(readBytes(theirFile), QByteArray("their notes\n"));
    // A refused or declined save must not have reached the file behind the link.
    if (!saved)
        QCOMPARE(readBytes(mine), QByteArray("my profile\n"));
    if (theirs) {
        QCOMPARE(shown, QStringLiteral("Cannot write file %1:\n%1 is a link that another user made "
                                       "in a folder that everyone may write; it is not followed.")
                            .arg(path));
        QVERIFY(!saved);
        QVERIFY(!QFileInfo::exists(nowhere));
        QVERIFY(editorOf(window)->document()->isModified());
        return;
    }
    if (command == QLatin1String("save")) {
        QCOMPARE(shown, QStringLiteral("%1 has been changed on disk since it was opened or saved.\n"
                                       "%1 is now a link to %2.\nDo you want to overwrite it?")
                            .arg(path, target));
    } else {
        QCOMPARE(shown, QStringLiteral("%1 is a link to %2, which does not exist.\n"
                                       "Do you want to create it?")
                            .arg(path, target));
    }
    QCOMPARE(saved, answer == QLatin1String("save"));
    QCOMPARE(editorOf(window)->document()->isModified(), !saved);
    if (!saved) {
        // After Cancel the target is as it was before: the profile still exists, and the file that
        // the dangling link names has not been created.
        QCOMPARE(QFileInfo::exists(target), leadsTo == QLatin1String("mine"));
        return;
    }
    // Written through the link, with the user's yes; the link stays.
    QCOMPARE(readBytes(target), QByteArray("new\n"));
}

// Opening follows a link in a sticky folder that everyone may write only
// when it is the user's or the folder owner's, as a save does.
void TestDocumentCommands::openFollowsOnlyLinksItMayInASharedFolder()
{
    const uid_t nobody = 65534;
    const QString shared = pathOf("shared");
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const QString mine = pathOf("secret.txt");
    QVERIFY(writeBytes(mine, "my secret\n"));
    const QString theirLink = shared + QStringLiteral("/notes.txt");
    const QString myLink = shared + QStringLiteral("/mine.txt");
    // Both links lead to the same readable file, so the owner of the link is the one thing that
    // differs between the refused open and the accepted one.
    QVERIFY(::symlink(QFile::encodeName(mine).constData(), QFile::encodeName(myLink).constData()) ==
            0);
    QVERIFY(::symlink(QFile::encodeName(mine).constData(),
                      QFile::encodeName(theirLink).constData()) == 0);
    if (::lchown(QFile::encodeName(theirLink).constData(), nobody, nobody) != 0)
        QSKIP("giving a link to another user needs root");

    MainWindow window;
    window.show();
    ModalAnswer refused(
        {ModalAnswer::chooseFile(theirLink), ModalAnswer::clickButton(QMessageBox::Ok)});
    QMetaObject::invokeMethod(&window, "open");
    QVERIFY(refused.answered());
    QCOMPARE(refused.text(1),
             QStringLiteral("Cannot read file %1:\n%1 is a link that another user made in a "
                            "folder that everyone may write; it is not followed.")
                 .arg(theirLink));
    // The refusal leaves the window untouched, still empty and untitled, which also means that the
    // next open meets no unsaved-changes prompt.
    QCOMPARE(editorOf(window)->toPlainText(), QString());
    QCOMPARE(shownTitle(&window), QStringLiteral("untitled.txt - Quillmere"));

    QVERIFY(openThroughDialog(window, myLink));
    QCOMPARE(editorOf(window)->toPlainText(), QStringLiteral("my secret\n"));
}

// A save that was killed while it wrote the file in place leaves the old
// text in a recovery file named after the file, and a save killed before
// its rename leaves its new text; opening the file says which and where,
// and removes nothing.
void TestDocumentCommands::openTellsOfWhatAnUnfinishedSaveLeft()
{
    const QString path = pathOf("notes.txt");
    const QString recovery = pathOf(".notes.txt.quillmere-recovery-abc123");
    const QString temporary = pathOf(".notes.txt.quillmere-x1y2z3");
    // Files of other documents, and names that only look alike.
    const QStringList others{pathOf(".other.txt.quillmere-recovery-abc123"),
                             pathOf(".notes.txt.quillmere-recovery-abc1234"),
                             pathOf("notes.txt.quillmere-recovery-abc123")};
    QVERIFY(writeBytes(path, "part new, part old\n"));
    QVERIFY(writeBytes(recovery, "the old text\n"));
    QVERIFY(writeBytes(temporary, "the new te"));
    for (const QString &other : others)
        QVERIFY(writeBytes(other, "x"));

    MainWindow window;
    window.show();
    ModalAnswer dialogs({ModalAnswer::chooseFile(path), ModalAnswer::clickButton(QMessageBox::Ok)});
    QMetaObject::invokeMethod(&window, "open");
    QVERIFY(dialogs.answered());
    // The file is loaded as it stands, although it mixes new and old text. The message informs the
    // user and does not put the old text back.
    QCOMPARE(editorOf(window)->toPlainText(), QStringLiteral("part new, part old\n"));
    QCOMPARE(dialogs.title(1), QStringLiteral("Quillmere"));
    QCOMPARE(dialogs.text(1),
             QStringLiteral("Saves of %1 that did not finish have left these files:\n"
                            "%2 holds the file's old text, as it was before a save began to "
                            "overwrite it.\n"
                            "%3 holds text of a save that did not finish; it may be incomplete.\n"
                            "Nothing has been removed: they are yours to keep or remove.")
                 .arg(path, recovery, temporary));
    QCOMPARE(readBytes(recovery), QByteArray("the old text\n"));
    QCOMPARE(readBytes(temporary), QByteArray("the new te"));
    for (const QString &other : others)
        QVERIFY(QFileInfo::exists(other));

    // Without such files, opening says nothing more.
    QVERIFY(QFile::remove(recovery) && QFile::remove(temporary));
    // The one answer given is for the file dialog, so no second box is expected this time.
    QVERIFY(openThroughDialog(window, path));
}

void TestDocumentCommands::titleShowsTheNameAsItIs_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "report.txt";
    QTest::newRow("percent two") << "a%2.txt";
    // Such a name breaks a title that is filled in one step after another, where markers arriving
    // with the name are replaced by the next step.
    QTest::newRow("percent one and two") << "%1 and %2";
    // Qt reads "[*]" in a window title as the place for the modified marker, so one that belongs
    // to the name has to reach the user as the characters themselves.
    QTest::newRow("marker in the name") << "b[*].txt";
    QTest::newRow("two markers") << "[*][*]";
    QTest::newRow("spaces and unicode") << "Grüße an 東京.txt";
}

// The file lies in a subfolder, so the title also shows that the path is left out. The name is
// checked without and with the marker, since a marker within the name could otherwise take the
// place of the real one.
void TestDocumentCommands::titleShowsTheNameAsItIs()
{
    QFETCH(QString, name);
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("sub")));
    const QString path = pathOf(QStringLiteral("sub/") + name);
    QVERIFY(writeBytes(path, "text"));

    MainWindow window;
    window.show();
    QVERIFY(openThroughDialog(window, path));
    QCOMPARE(shownTitle(&window), name + QStringLiteral(" - Quillmere"));
    editorOf(window)->insertPlainText(QStringLiteral("x"));
    QCOMPARE(shownTitle(&window), name + QStringLiteral("* - Quillmere"));
}

void TestDocumentCommands::translatedTitleMayPutTheProgramFirst()
{
    ReorderingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // Removes the translator on every way out, also after a failing check, so that the tests that
    // follow see the ordinary title again.
    auto removeTranslator =
        qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });

    MainWindow window;
    QCOMPARE(shownTitle(&window), QStringLiteral("Quillmere: untitled.txt"));
    editorOf(window)->insertPlainText(QStringLiteral("x"));
    // The marker follows the document's name to its new place at the end, because the translation
    // carries "[*]" along with "%1".
    QCOMPARE(shownTitle(&window), QStringLiteral("Quillmere: untitled.txt*"));
}

void TestDocumentCommands::readShowsTheWaitCursorOnlyDuringTheTransfer()
{
    const QString path = pathOf("doc.txt");
    QVERIFY(writeBytes(path, "some text"));
    MainWindow window;
    window.show();

    // The editor's content changes during the transfer; the title after it.
    QList<int> shapesDuringTransfer;
    // Records the cursor at each change of the text, with -1 standing for no override cursor.
    connect(editorOf(window)->document(), &QTextDocument::contentsChanged, this,
            [&shapesDuringTransfer] {
                const QCursor *cursor = QApplication::overrideCursor();
                shapesDuringTransfer << (cursor ? int(cursor->shape()) : -1);
            });
    QList<int> shapesAtTitle;
    connect(&window, &QWidget::windowTitleChanged, this, [&shapesAtTitle] {
        const QCursor *cursor = QApplication::overrideCursor();
        shapesAtTitle << (cursor ? int(cursor->shape()) : -1);
    });
    QVERIFY(openThroughDialog(window, path));
    // Without an entry the loop below would pass having checked nothing.
    QVERIFY(!shapesDuringTransfer.isEmpty());
    for (int shape : shapesDuringTransfer)
        QCOMPARE(shape, int(Qt::WaitCursor));
    // The title must change exactly once during the open, and by then the cursor must have been
    // restored.
    QCOMPARE(shapesAtTitle, QList<int>{-1});
}

void TestDocumentCommands::statusMessagesExpire()
{
    const QString path = pathOf("doc.txt");
    QVERIFY(writeBytes(path, ""));
    MainWindow window;
    window.show();
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Ready"));

    // Reading an empty file: loaded, named, clean.
    QVERIFY(openThroughDialog(window, path));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("File loaded"));
    QCOMPARE(shownTitle(&window), QStringLiteral("doc.txt - Quillmere"));
    QVERIFY(editorOf(window)->document()->isEmpty());
    // The message has to go away by itself. Waiting for that also means that the "File saved" seen
    // below comes from the save.
    QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(), QString(), 5000);

    bool saved = false;
    QVERIFY(QMetaObject::invokeMethod(&window, "save", Q_RETURN_ARG(bool, saved)));
    QVERIFY(saved);
    QCOMPARE(QFileInfo(path).size(), 0);
    QElapsedTimer shown;
    // The clock starts after the message has appeared and so measures slightly less than its true
    // time on screen. The lower bound of 1500 ms leaves room for that below the two seconds.
    shown.start();
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("File saved"));
    // Two seconds: long enough to read, and then gone.
    QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(), QString(), 2500);
    QVERIFY2(shown.elapsed() >= 1500, qPrintable(QString::number(shown.elapsed())));
}

void TestDocumentCommands::warningKeepsPlaceMarkersInTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("%1 in the name") << QStringLiteral("100%1.txt");
    QTest::newRow("%2 in the name") << QStringLiteral("%2.txt");
}

void TestDocumentCommands::warningKeepsPlaceMarkersInTheName()
{
    QFETCH(QString, name);
    // The folder "missing" is not created, so the write fails and the name reaches the warning.
    const QString path = pathOf(QStringLiteral("missing/") + name);
    MainWindow window;
    window.show();
    editorOf(window)->setPlainText(QStringLiteral("text"));
    ModalAnswer dialogs({ModalAnswer::chooseFile(path), ModalAnswer::clickButton(QMessageBox::Ok)});
    bool saved = true;
    QVERIFY(QMetaObject::invokeMethod(&window, "saveAs", Q_RETURN_ARG(bool, saved)));
    QVERIFY(dialogs.answered());
    QVERIFY(!saved);
    // The expected text is joined piece by piece, so no placeholder is filled in here. Filling one
    // at a time would go wrong with "100%1.txt": once the path is in, the reason would replace the
    // %1 inside the name and leave %2 standing.
    QCOMPARE(dialogs.text(1), QStringLiteral("Cannot write file ") + path +
                                  QStringLiteral(":\nNo such file or directory."));
}

// Creates the application object and runs every test slot. The class is declared in a source file,
// so the code that moc generates for its Q_OBJECT has to be included after it.
QTEST_MAIN(TestDocumentCommands)
#include "tst_documentcommands.moc"
