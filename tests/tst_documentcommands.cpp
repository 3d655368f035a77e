// New, Open, Save, Save As and closing, driven through the real file dialogs
// and message boxes: the unsaved-changes prompt, the warnings of failed
// transfers, the title with its marker and the status messages.

#include "filefixtures.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTranslator>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace FileFixtures;
using namespace TestSupport;

namespace {

// Shows the title as "%2: %1[*]", the program's name first.
class ReorderingTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "MainWindow") == 0 && qstrcmp(sourceText, "%1[*] - %2") == 0)
            return QStringLiteral("%2: %1[*]");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

bool settingsStored()
{
    QSettings settings(QStringLiteral("Brimvale"), QStringLiteral("Quillmere Example"));
    return settings.contains(QStringLiteral("pos")) && settings.contains(QStringLiteral("size"));
}

} // namespace

class TestDocumentCommands : public QObject
{
    Q_OBJECT

private slots:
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
    void failedWriteChangesNothing_data();
    void failedWriteChangesNothing();
    void titleShowsTheNameAsItIs_data();
    void titleShowsTheNameAsItIs();
    void translatedTitleMayPutTheProgramFirst();
    void readShowsTheWaitCursorOnlyDuringTheTransfer();
    void statusMessagesExpire();

private:
    QString pathOf(const QString &name) const { return folder->filePath(name); }
    // Opens `path` in the window through the Open command's dialog.
    bool openThroughDialog(MainWindow &window, const QString &path);

    std::unique_ptr<QTemporaryDir> folder;
};

void TestDocumentCommands::init()
{
    clearStoredSettings();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestDocumentCommands::cleanup()
{
    clearStoredSettings();
    QVERIFY(!QApplication::activeModalWidget());
    // Every path through a transfer restores the cursor it set.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

bool TestDocumentCommands::openThroughDialog(MainWindow &window, const QString &path)
{
    ModalAnswer answer(ModalAnswer::chooseFile(path));
    QMetaObject::invokeMethod(&window, "open");
    return answer.answered();
}

void TestDocumentCommands::promptGuardsEveryCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("answer");

    for (const char *command : {"new", "open", "close"}) {
        QTest::addRow("%s, clean document", command) << command << "clean"
                                                     << "";
        for (const char *document : {"untitled", "named"}) {
            for (const char *answer : {"save", "discard", "cancel", "escape"}) {
                QTest::addRow("%s, modified %s, %s", command, document, answer)
                    << command << document << answer;
            }
        }
    }
}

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
    if (document != QLatin1String("clean")) {
        editor->moveCursor(QTextCursor::End);
        editor->insertPlainText(QStringLiteral(" edited"));
    }
    const QString textBefore = editor->toPlainText();

    const bool prompted = document != QLatin1String("clean");
    const bool saves = answer == QLatin1String("save");
    const bool proceeds = !prompted || saves || answer == QLatin1String("discard");

    QList<ModalAnswer::Answer> answers;
    if (answer == QLatin1String("save"))
        answers << ModalAnswer::clickButton(QMessageBox::Save);
    else if (answer == QLatin1String("discard"))
        answers << ModalAnswer::clickButton(QMessageBox::Discard);
    else if (answer == QLatin1String("cancel"))
        answers << ModalAnswer::clickButton(QMessageBox::Cancel);
    else if (answer == QLatin1String("escape"))
        answers << ModalAnswer::pressEscape();
    if (saves && document == QLatin1String("untitled"))
        answers << ModalAnswer::chooseFile(savedAs);
    if (proceeds && command == QLatin1String("open"))
        answers << ModalAnswer::chooseFile(other);

    ModalAnswer dialogs(answers);
    if (command == QLatin1String("new"))
        QMetaObject::invokeMethod(&window, "newFile");
    else if (command == QLatin1String("open"))
        QMetaObject::invokeMethod(&window, "open");
    else
        window.close();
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
    QCOMPARE(readBytes(named), saves && document == QLatin1String("named")
                                   ? textBefore.toUtf8()
                                   : QByteArray("named text"));
    QCOMPARE(readBytes(other), QByteArray("other text"));

    // What the window holds now.
    if (!proceeds) {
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
    QVERIFY(QFile::remove(path));

    // Unmodified, yet written, and no dialog at all.
    ModalAnswer none;
    bool saved = false;
    QVERIFY(QMetaObject::invokeMethod(&window, "save", Q_RETURN_ARG(bool, saved)));
    QVERIFY(saved);
    QVERIFY(none.answered());
    QCOMPARE(readBytes(path), QByteArray("report"));

    // Writing to the same path again clears the marker.
    editorOf(window)->insertPlainText(QStringLiteral("new "));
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
    QCOMPARE(entriesOf(folder->path()), QStringList{"no-extension"});
    QCOMPARE(readBytes(path), QByteArray("text\n"));

    // Over an existing file the dialog asks first; No returns to the
    // dialog, which is then cancelled: nothing is written.
    const QString existing = pathOf("existing.txt");
    QVERIFY(writeBytes(existing, "keep me"));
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
    QCOMPARE(shownTitle(&window), QStringLiteral("no-extension - Quillmere"));

    ModalAnswer replace(
        {ModalAnswer::chooseFile(existing), ModalAnswer::clickButton(QMessageBox::Yes)});
    QVERIFY(QMetaObject::invokeMethod(&window, "saveAs", Q_RETURN_ARG(bool, saved)));
    QVERIFY(replace.answered());
    QVERIFY(saved);
    QCOMPARE(readBytes(existing), QByteArray("text\n"));
    QCOMPARE(shownTitle(&window), QStringLiteral("existing.txt - Quillmere"));
}

void TestDocumentCommands::openDiscardThenCancelKeepsTheText()
{
    MainWindow window;
    window.show();
    editorOf(window)->insertPlainText(QStringLiteral("unsaved"));
    ModalAnswer answers(
        {ModalAnswer::clickButton(QMessageBox::Discard), ModalAnswer::cancelDialog()});
    QMetaObject::invokeMethod(&window, "open");
    QVERIFY(answers.answered());
    QCOMPARE(answers.className(1), QByteArray("QFileDialog"));
    QCOMPARE(editorOf(window)->toPlainText(), QStringLiteral("unsaved"));
    QCOMPARE(shownTitle(&window), QStringLiteral("untitled.txt* - Quillmere"));
}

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
    editorOf(window)->selectAll();
    editorOf(window)->insertPlainText(QString::fromUtf8(generatedText(64 * 1024)));
    const QString text = editorOf(window)->toPlainText();

    ModalAnswer answers(
        {ModalAnswer::clickButton(QMessageBox::Save), ModalAnswer::clickButton(QMessageBox::Ok)});
    {
        FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        if (command == QLatin1String("new"))
            QMetaObject::invokeMethod(&window, "newFile");
        else if (command == QLatin1String("open"))
            QMetaObject::invokeMethod(&window, "open");
        else
            window.close();
    }
    QVERIFY(answers.answered());
    QCOMPARE(answers.text(1), QStringLiteral("Cannot write file %1:\nFile too large.").arg(path));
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
                                      << "file to open is a directory";
    QTest::newRow("invalid UTF-8") << "latin1.txt"
                                   << "The file is not valid UTF-8 text";
    QTest::newRow("binary file") << "picture.png"
                                 << "The file is not valid UTF-8 text";
}

void TestDocumentCommands::failedReadChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString path = pathOf(name);
    QFile icon(QStringLiteral(":/images/cut.png"));
    QVERIFY(icon.open(QIODevice::ReadOnly));
    QVERIFY(writeBytes(path, name == QLatin1String("picture.png") ? icon.readAll()
                                                                  : QByteArray("caf\xe9\n")));

    MainWindow window;
    window.show();
    editorOf(window)->insertPlainText(QStringLiteral("kept"));

    // The dialog only offers files that exist; what is there changes between
    // the choice and the read.
    auto chooseThenChange = [path, name](QWidget *dialog) {
        ModalAnswer::chooseFile(path)(dialog);
        if (name == QLatin1String("gone.txt") || name == QLatin1String("folder.txt"))
            QFile::remove(path);
        if (name == QLatin1String("folder.txt"))
            QDir().mkdir(path);
    };
    ModalAnswer answers({ModalAnswer::clickButton(QMessageBox::Discard), chooseThenChange,
                         ModalAnswer::clickButton(QMessageBox::Ok)});
    QMetaObject::invokeMethod(&window, "open");
    QVERIFY(answers.answered());
    QCOMPARE(answers.title(2), QStringLiteral("Quillmere"));
    QCOMPARE(answers.text(2), QStringLiteral("Cannot read file %1:\n%2.").arg(path, reason));

    QCOMPARE(editorOf(window)->toPlainText(), QStringLiteral("kept"));
    QVERIFY(editorOf(window)->document()->isModified());
    QCOMPARE(shownTitle(&window), QStringLiteral("untitled.txt* - Quillmere"));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Ready"));
}

void TestDocumentCommands::warningShowsMarkupInTheNameAsText()
{
    const QString path = pathOf(QStringLiteral("<i>caf\u00e9 <img src=x.png>.txt"));
    QVERIFY(writeBytes(path, "caf\xe9\n"));
    MainWindow window;
    window.show();

    QList<int> formats;
    QList<int> defaultButtons;
    QList<int> buttonCounts;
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
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder removed before the write") << "removed/doc.txt"
                                                     << "No such file or directory";
    QTest::newRow("full device") << "full"
                                 << "No space left on device";
    QTest::newRow("beyond the file-size limit") << "big.txt"
                                                << "File too large";
}

void TestDocumentCommands::failedWriteChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString path = pathOf(name);
    const QByteArray old = "old bytes";
    QList<ModalAnswer::Answer> answers{ModalAnswer::chooseFile(path)};
    if (name == QLatin1String("full")) {
        if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
            QSKIP("making a device node needs root (CAP_MKNOD)");
        answers << ModalAnswer::clickButton(QMessageBox::Yes); // replace it?
    } else if (name == QLatin1String("big.txt")) {
        QVERIFY(writeBytes(path, old));
        answers << ModalAnswer::clickButton(QMessageBox::Yes);
    } else {
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("removed")));
        answers[0] = [path](QWidget *dialog) {
            ModalAnswer::chooseFile(path)(dialog);
            QDir(QFileInfo(path).path()).removeRecursively();
        };
    }
    answers << ModalAnswer::clickButton(QMessageBox::Ok);

    MainWindow window;
    window.show();
    editorOf(window)->selectAll();
    editorOf(window)->insertPlainText(QString::fromUtf8(generatedText(64 * 1024)));
    const QString text = editorOf(window)->toPlainText();

    ModalAnswer dialogs(answers);
    bool saved = true;
    {
        FileSizeLimit limit(name == QLatin1String("big.txt") ? 4096 : RLIM_INFINITY);
        QVERIFY(QMetaObject::invokeMethod(&window, "saveAs", Q_RETURN_ARG(bool, saved)));
    }
    QVERIFY(dialogs.answered());
    QVERIFY(!saved);
    const int warning = int(answers.size()) - 1;
    QCOMPARE(dialogs.title(warning), QStringLiteral("Quillmere"));
    QCOMPARE(dialogs.text(warning), QStringLiteral("Cannot write file %1:\n%2.").arg(path, reason));

    QCOMPARE(editorOf(window)->toPlainText(), text);
    QVERIFY(editorOf(window)->document()->isModified());
    QCOMPARE(shownTitle(&window), QStringLiteral("untitled.txt* - Quillmere"));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Ready"));
    if (name == QLatin1String("big.txt"))
        QCOMPARE(readBytes(path), old);
    if (name == QLatin1String("full"))
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
}

void TestDocumentCommands::titleShowsTheNameAsItIs_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "report.txt";
    QTest::newRow("percent two") << "a%2.txt";
    QTest::newRow("percent one and two") << "%1 and %2";
    QTest::newRow("marker in the name") << "b[*].txt";
    QTest::newRow("two markers") << "[*][*]";
    QTest::newRow("spaces and unicode") << "Grüße an 東京.txt";
}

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
    auto removeTranslator =
        qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });

    MainWindow window;
    QCOMPARE(shownTitle(&window), QStringLiteral("Quillmere: untitled.txt"));
    editorOf(window)->insertPlainText(QStringLiteral("x"));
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
    QVERIFY(!shapesDuringTransfer.isEmpty());
    for (int shape : shapesDuringTransfer)
        QCOMPARE(shape, int(Qt::WaitCursor));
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
    QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(), QString(), 5000);

    bool saved = false;
    QVERIFY(QMetaObject::invokeMethod(&window, "save", Q_RETURN_ARG(bool, saved)));
    QVERIFY(saved);
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("File saved"));
    QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(), QString(), 5000);
}

QTEST_MAIN(TestDocumentCommands)
#include "tst_documentcommands.moc"
