// The ten actions: what each does when chosen in its menu or clicked on its
// toolbar, the status tips shown while the menus are browsed; their menus,
// toolbars and shortcuts, the status bar's first message, and every text
// passing through the translation context.

#include "filefixtures.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

using namespace FileFixtures;
using namespace TestSupport;

namespace {

// Marks every text of the "MainWindow" context and records what was asked,
// so a test can tell which texts went through the translation and how.
class MarkingTranslator : public QTranslator
{
public:
    // Called for each text Qt looks up while the translator is installed, from Qt's own contexts
    // as well as the window's. The base declares it const, which is why the two records below are
    // mutable.
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int) const override
    {
        // Recorded before the context is looked at, so texts of other contexts land in the list
        // too and readers of it have to filter by context.
        requests << QPair<QByteArray, QByteArray>(context, sourceText);
        // A null string means "no translation here": Qt then falls back to the source text, so the
        // texts of its own dialogs stay unmarked.
        if (qstrcmp(context, "MainWindow") != 0)
            return QString();
        // The pointer is null when a text is looked up with no disambiguation, so an entry here
        // means one was passed.
        if (disambiguation)
            disambiguated << sourceText;
        const QString source = QString::fromUtf8(sourceText);
        // A shortcut is replaced whole, since a prefix would spoil it as a key: "Ctrl+N" may
        // become "Alt+N", but "T:Ctrl+N" would name no usable key.
        if (shortcuts.contains(source))
            return shortcuts.value(source);
        // The mark goes in front and leaves the rest alone, so place markers still work: "%1[*] -
        // %2" becomes "T:%1[*] - %2" and can be filled in as before.
        return QStringLiteral("T:") + source;
    }
    // With no translation file loaded the base class would report itself empty, and
    // installTranslator() returns false for an empty translator.
    bool isEmpty() const override { return false; }

    // Source text of a shortcut to the text returned for it; set by the test before the translator
    // is installed.
    QHash<QString, QString> shortcuts;
    // Pairs of context and source text, in the order they were asked for, repeats included.
    mutable QList<QPair<QByteArray, QByteArray>> requests;
    mutable QList<QByteArray> disambiguated;
};

// The toolbars in the order the user sees them. The window has to be shown first, because the
// positions compared here are only settled once it is laid out.
QList<QToolBar *> toolBarsOf(QMainWindow &window)
{
    QList<QToolBar *> toolBars = window.findChildren<QToolBar *>();
    // findChildren() follows the object tree, not the screen. Toolbars are grouped by area first,
    // and x decides only within one area, so two toolbars in the top area come out left to right.
    std::sort(toolBars.begin(), toolBars.end(), [&window](QToolBar *a, QToolBar *b) {
        return window.toolBarArea(a) == window.toolBarArea(b)
                   ? a->x() < b->x()
                   : window.toolBarArea(a) < window.toolBarArea(b);
    });
    return toolBars;
}

// Flattens a menu, menu bar or toolbar into one list, with "|" for a separator, so that a single
// comparison checks texts, order and separators together.
QStringList textsOf(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *action : actions)
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

} // namespace

// Each test builds its own MainWindow on the stack, so no document, selection or title carries
// over from one to the next. The clipboard is shared by the whole process, so tests that depend on
// it set or clear it themselves.
class TestActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }
    // Qt Test runs init() and cleanup() around each data row, not just each function, and
    // cleanup() also after a failure, so the clearing happens between two rows of one test as
    // well.
    void init() { clearStoredSettings(); }
    void cleanup() { clearStoredSettings(); }

    void everyEntryDoesItsCommand_data();
    void everyEntryDoesItsCommand();
    void hoveredEntriesShowTheirStatusTips();
    void actions_data();
    void actions();
    void menusInOrderWithTheirSeparators();
    void toolBarsHoldTheSixActionsWithIcons();
    void cutAndCopyFollowTheSelection();
    void fileShortcutsTriggerTheirActions_data();
    void fileShortcutsTriggerTheirActions();
    void editShortcutsWorkOnTheEditor();
    void exitClosesThroughTheCloseHandler();
    void statusBarSaysReadyWithoutTimeLimit();
    void translationCoversEveryText();
};

// Ten menu rows and six toolbar rows, sixteen in all. The text with its ampersand is the key by
// which the test finds the action and picks what to expect.
void TestActions::everyEntryDoesItsCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("onToolBar"); // clicked on its toolbar button, else chosen in its menu
    const QStringList onToolBars = {"&New", "&Open...", "&Save", "Cu&t", "&Copy", "&Paste"};
    for (const char *text : {"&New", "&Open...", "&Save", "Save &As...", "E&xit", "Cu&t", "&Copy",
                             "&Paste", "&About", "About &Qt"}) {
        // The ampersand is dropped from the row's name only, so "Cu&t" is reported as "Cut in its
        // menu".
        const QString name = QString::fromUtf8(text).remove(QLatin1Char('&'));
        QTest::addRow("%s in its menu", qPrintable(name)) << text << false;
        if (onToolBars.contains(QLatin1String(text)))
            QTest::addRow("%s on the toolbar", qPrintable(name)) << text << true;
    }
}

// What each entry does, as the user meets it, whichever way it is reached.
void TestActions::everyEntryDoesItsCommand()
{
    QFETCH(QString, text);
    QFETCH(bool, onToolBar);
    // Declared before the window, so the folder is removed only after the window that has its
    // files open is gone.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString existing = folder.filePath(QStringLiteral("existing.txt"));
    QVERIFY(writeBytes(existing, "from the disk\n"));
    const QString other = folder.filePath(QStringLiteral("other.txt"));
    QVERIFY(writeBytes(other, "another file\n"));
    // Only a path: the file is not created, so whatever Save As leaves there was written by the
    // window.
    const QString chosen = folder.filePath(QStringLiteral("chosen.txt"));

    // A file opened, then its text typed over.
    MainWindow window;
    window.show();
    // Keyboard focus and the typing below need an active window, not merely a visible one.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    {
        // The answer has to be in place before the slot runs, as the file dialog is opened from
        // inside that call. The braces end this answer before the one for the tested command is
        // made.
        ModalAnswer open(ModalAnswer::chooseFile(existing));
        // Called by name through the meta-object, so the slot need not be public; the result is
        // false if there is no such slot.
        QVERIFY(QMetaObject::invokeMethod(&window, "open"));
        QVERIFY(open.answered());
    }
    QTextEdit *editor = editorOf(window);
    editor->setFocus();
    editor->selectAll();
    // Typing over the selection replaces "from the disk\n" and leaves the document modified, which
    // is why New, Open and Exit ask about it below. The cursor ends up behind the last letter with
    // nothing selected.
    QTest::keyClicks(editor, QStringLiteral("typed words"));
    // A known text that differs from the document's, so Cut and Copy are seen to replace it and
    // Paste has something to insert.
    QApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    // Cut and Copy are disabled without a selection, and triggering a disabled action does
    // nothing. The other entries keep the cursor at the end, where Paste is expected to insert.
    if (text == QLatin1String("Cu&t") || text == QLatin1String("&Copy")) {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(5, QTextCursor::KeepAnchor); // "typed"
        editor->setTextCursor(cursor);
    }

    // The dialogs expected for this entry, in order. Open brings two, the question about the typed
    // text and then the file dialog; Save, Cut, Copy and Paste expect none and leave the list
    // empty.
    QList<ModalAnswer::Answer> answers;
    if (text == QLatin1String("&New"))
        answers << ModalAnswer::clickButton(QMessageBox::Discard);
    else if (text == QLatin1String("&Open..."))
        answers << ModalAnswer::clickButton(QMessageBox::Discard) << ModalAnswer::chooseFile(other);
    else if (text == QLatin1String("Save &As..."))
        answers << ModalAnswer::chooseFile(chosen);
    else if (text == QLatin1String("E&xit"))
        answers << ModalAnswer::clickButton(QMessageBox::Discard);
    else if (text.startsWith(QLatin1String("&About")) || text == QLatin1String("About &Qt"))
        answers << ModalAnswer::clickButton(QMessageBox::Ok);
    ModalAnswer dialogs(answers);

    QAction *action = actionNamed(window, text);
    QVERIFY(action);
    if (onToolBar) {
        // Stays null if no toolbar holds the action, which the check after the loop turns into a
        // failure instead of a click on nothing.
        QWidget *button = nullptr;
        for (QToolBar *toolBar : toolBarsOf(window)) {
            if (toolBar->actions().contains(action))
                button = toolBar->widgetForAction(action);
        }
        QVERIFY(button);
        // A real click goes through the button, so this row also covers the button's link to its
        // action, which trigger() would bypass.
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        action->trigger();
    }
    QVERIFY(dialogs.answered());

    if (text == QLatin1String("&New")) {
        QVERIFY(editor->document()->isEmpty());
        QCOMPARE(shownTitle(&window), QStringLiteral("untitled.txt - Quillmere"));
    } else if (text == QLatin1String("&Open...")) {
        QCOMPARE(editor->toPlainText(), QStringLiteral("another file\n"));
        QCOMPARE(shownTitle(&window), QStringLiteral("other.txt - Quillmere"));
    } else if (text == QLatin1String("&Save")) {
        // A named document is saved where it came from, without a question.
        QCOMPARE(readBytes(existing), QByteArray("typed words"));
        QCOMPARE(shownTitle(&window), QStringLiteral("existing.txt - Quillmere"));
    } else if (text == QLatin1String("Save &As...")) {
        QCOMPARE(dialogs.className(), QByteArray("QFileDialog"));
        // Both files are compared: the typed text has to be in the new one, while the one it was
        // opened from keeps its old content.
        QCOMPARE(readBytes(chosen), QByteArray("typed words"));
        QCOMPARE(readBytes(existing), QByteArray("from the disk\n"));
        QCOMPARE(shownTitle(&window), QStringLiteral("chosen.txt - Quillmere"));
    } else if (text == QLatin1String("E&xit")) {
        // The window lives on the stack, so after closing it is only hidden and can still be
        // asked.
        QVERIFY(!window.isVisible());
    } else if (text == QLatin1String("Cu&t")) {
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("typed"));
        QCOMPARE(editor->toPlainText(), QStringLiteral(" words"));
    } else if (text == QLatin1String("&Copy")) {
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("typed"));
        QCOMPARE(editor->toPlainText(), QStringLiteral("typed words"));
    } else if (text == QLatin1String("&Paste")) {
        // Inserted at the cursor after the typed text with nothing between: "typed words" and "on
        // the clipboard" run together.
        QCOMPARE(editor->toPlainText(), QStringLiteral("typed wordson the clipboard"));
    } else if (text == QLatin1String("&About")) {
        QCOMPARE(dialogs.title(), QStringLiteral("About Quillmere"));
    } else {
        // The nine other texts are handled above, so only "About &Qt" gets here. A new entry in
        // the data needs its own branch, or it would be judged by this title.
        QCOMPARE(dialogs.title(), QStringLiteral("About Qt"));
    }
}

// Moving through a menu shows each entry's status tip in the status bar.
void TestActions::hoveredEntriesShowTheirStatusTips()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Ready"));
    // With a selection, so that Cut and Copy can be chosen too.
    editorOf(window)->setPlainText(QStringLiteral("some words"));
    editorOf(window)->selectAll();
    for (QAction *menuAction : window.menuBar()->actions()) {
        // The separator in the menu bar has no menu and is passed over.
        QMenu *menu = menuAction->menu();
        if (!menu)
            continue;
        // popup() returns at once, unlike exec(), so the test can go on to move the mouse over the
        // open menu.
        menu->popup(window.mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // Checked first because an empty tip would match an empty status bar and let the
            // comparison below pass for nothing.
            QVERIFY(!action->statusTip().isEmpty());
            QTest::mouseMove(menu, menu->actionGeometry(action).center());
            // The message follows from mouse events that may still be on their way, so the
            // comparison is retried for a while before it fails.
            QTRY_COMPARE(window.statusBar()->currentMessage(), action->statusTip());
        }
        // Closed before the next menu opens, so the mouse moves meet one popup at a time.
        menu->hide();
    }
}

// An empty shortcut or icon means the action must have none. That holds for the shortcuts of Save
// As, About and About Qt, and for the icons of those three and Exit.
void TestActions::actions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QString>("icon");

    QTest::newRow("New") << "&New"
                         << "Ctrl+N"
                         << "Create a new file"
                         << ":/images/new.png";
    QTest::newRow("Open") << "&Open..."
                          << "Ctrl+O"
                          << "Open an existing file"
                          << ":/images/open.png";
    QTest::newRow("Save") << "&Save"
                          << "Ctrl+S"
                          << "Save the document to disk"
                          << ":/images/save.png";
    QTest::newRow("Save As") << "Save &As..." << QString() << "Save the document under a new name"
                             << QString();
    QTest::newRow("Exit") << "E&xit"
                          << "Ctrl+Q"
                          << "Exit the application" << QString();
    QTest::newRow("Cut") << "Cu&t"
                         << "Ctrl+X"
                         << "Cut the current selection's contents to the clipboard"
                         << ":/images/cut.png";
    QTest::newRow("Copy") << "&Copy"
                          << "Ctrl+C"
                          << "Copy the current selection's contents to the clipboard"
                          << ":/images/copy.png";
    QTest::newRow("Paste") << "&Paste"
                           << "Ctrl+V"
                           << "Paste the clipboard's contents into the current selection"
                           << ":/images/paste.png";
    QTest::newRow("About") << "&About" << QString() << "Show the application's About box"
                           << QString();
    QTest::newRow("About Qt") << "About &Qt" << QString() << "Show the Qt library's About box"
                              << QString();
}

void TestActions::actions()
{
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(QString, statusTip);
    QFETCH(QString, icon);

    MainWindow window;
    QAction *action = actionNamed(window, text);
    QVERIFY2(action, qPrintable(text));
    QCOMPARE(action->parent(), &window);
    // For the rows without a shortcut both sides are empty key sequences, which compare equal.
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    // shortcut() returns just the first key of an action, so a second one would go unnoticed
    // without counting them.
    QCOMPARE(action->shortcuts().size(), shortcut.isEmpty() ? 0 : 1);
    QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
    QCOMPARE(action->statusTip(), statusTip);
    if (icon.isEmpty()) {
        QVERIFY(action->icon().isNull());
    } else {
        QVERIFY(!action->icon().isNull());
        // Like with like: the icon of the same file, at the same size and
        // device pixel ratio; and that is the committed picture.
        const qreal ratio = window.devicePixelRatioF();
        const QImage shown = action->icon().pixmap(QSize(32, 32), ratio).toImage();
        const QImage same = QIcon(icon).pixmap(QSize(32, 32), ratio).toImage();
        QString difference = imageDifference(shown, same);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The picture is also loaded without QIcon, since two icons made the same way could agree
        // and both be wrong. It is scaled to the size of the shown image, which is already in
        // device pixels.
        difference = imageDifference(shown, QImage(icon).scaled(shown.size()));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    const bool followsSelection = text == QLatin1String("Cu&t") || text == QLatin1String("&Copy");
    // A new window has nothing selected, so only Cut and Copy start disabled; Paste starts enabled
    // like the rest.
    QCOMPARE(action->isEnabled(), !followsSelection);
}

void TestActions::menusInOrderWithTheirSeparators()
{
    MainWindow window;
    const QList<QAction *> bar = window.menuBar()->actions();
    // A mismatch ends the test here, so the indexes 0 to 3 used below are known to exist: File,
    // Edit, the separator and Help.
    QCOMPARE(textsOf(bar), QStringList({"&File", "&Edit", "|", "&Help"}));
    QCOMPARE(textsOf(bar[0]->menu()->actions()),
             QStringList({"&New", "&Open...", "&Save", "Save &As...", "|", "E&xit"}));
    QCOMPARE(textsOf(bar[1]->menu()->actions()), QStringList({"Cu&t", "&Copy", "&Paste"}));
    QVERIFY(!bar[2]->menu());
    QCOMPARE(textsOf(bar[3]->menu()->actions()), QStringList({"&About", "About &Qt"}));
}

void TestActions::toolBarsHoldTheSixActionsWithIcons()
{
    MainWindow window;
    window.show();
    // toolBarsOf() sorts by position, so the layout has to be done before it is called.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<QToolBar *> toolBars = toolBarsOf(window);
    // Has to stay ahead of the indexing below, which would run past the end of a shorter list.
    QCOMPARE(toolBars.size(), 2);
    QCOMPARE(toolBars[0]->windowTitle(), QStringLiteral("File"));
    QCOMPARE(toolBars[1]->windowTitle(), QStringLiteral("Edit"));
    QCOMPARE(window.toolBarArea(toolBars[0]), Qt::TopToolBarArea);
    QCOMPARE(window.toolBarArea(toolBars[1]), Qt::TopToolBarArea);
    QCOMPARE(textsOf(toolBars[0]->actions()), QStringList({"&New", "&Open...", "&Save"}));
    QCOMPARE(textsOf(toolBars[1]->actions()), QStringList({"Cu&t", "&Copy", "&Paste"}));

    for (QToolBar *toolBar : toolBars) {
        for (QAction *action : toolBar->actions()) {
            auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
            QVERIFY(button);
            QVERIFY(!button->icon().isNull());
        }
    }
    // The six with an icon are exactly the six buttons.
    int withIcon = 0;
    // Counts over the menus, not the toolbars. Six toolbar actions were found above, so a seventh
    // icon would belong to an entry without a button.
    for (QAction *action : menuActions(window))
        withIcon += action->icon().isNull() ? 0 : 1;
    QCOMPARE(withIcon, 6);
}

void TestActions::cutAndCopyFollowTheSelection()
{
    // Never shown: the enabled state has to follow the editor's selection alone, without focus or
    // painting.
    MainWindow window;
    QTextEdit *editor = editorOf(window);
    QAction *cut = actionNamed(window, QStringLiteral("Cu&t"));
    QAction *copy = actionNamed(window, QStringLiteral("&Copy"));
    QAction *paste = actionNamed(window, QStringLiteral("&Paste"));

    // Emptied so that Paste being enabled below cannot come from text an earlier test left on the
    // clipboard.
    QApplication::clipboard()->clear();
    QVERIFY(!cut->isEnabled());
    QVERIFY(!copy->isEnabled());
    QVERIFY(paste->isEnabled());

    editor->setPlainText(QStringLiteral("some words"));
    editor->selectAll();
    QVERIFY(cut->isEnabled());
    QVERIFY(copy->isEnabled());

    // textCursor() returns a copy. Clearing its selection changes nothing in the editor until the
    // cursor is set back.
    QTextCursor cursor = editor->textCursor();
    cursor.clearSelection();
    editor->setTextCursor(cursor);
    QVERIFY(!cut->isEnabled());
    QVERIFY(!copy->isEnabled());
    QVERIFY(paste->isEnabled());
}

void TestActions::fileShortcutsTriggerTheirActions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("showsDialog");
    // New shows no dialog here because the untouched document has nothing to lose; Save asks for a
    // file because the document has no name yet.
    QTest::newRow("Ctrl+N") << "&New" << int(Qt::Key_N) << false;
    QTest::newRow("Ctrl+O") << "&Open..." << int(Qt::Key_O) << true;
    QTest::newRow("Ctrl+S") << "&Save" << int(Qt::Key_S) << true;
}

void TestActions::fileShortcutsTriggerTheirActions()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(bool, showsDialog);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The spy has to exist before the key is pressed, as it counts only what is emitted after it
    // was made.
    QSignalSpy triggered(actionNamed(window, text), &QAction::triggered);

    // Open and Save of an untitled document ask for a file; cancel it.
    ModalAnswer answer(showsDialog ? QList<ModalAnswer::Answer>{ModalAnswer::cancelDialog()}
                                   : QList<ModalAnswer::Answer>{});
    // Sent to the editor, where the user's keys arrive. The action belongs to the window, so this
    // also shows that the editor does not swallow the key.
    QTest::keyClick(editorOf(window), Qt::Key(key), Qt::ControlModifier);
    // Exactly one, so a shortcut that fired twice would fail as well as one that did not fire.
    QCOMPARE(triggered.count(), 1);
    QVERIFY(answer.answered());
    if (showsDialog)
        QCOMPARE(answer.className(), QByteArray("QFileDialog"));
}

void TestActions::editShortcutsWorkOnTheEditor()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTextEdit *editor = editorOf(window);
    editor->setFocus();
    editor->setPlainText(QStringLiteral("alpha beta"));
    editor->selectAll();

    // Copying keeps the selection, so the Ctrl+X that follows cuts the same text without selecting
    // it again.
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("alpha beta"));

    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(editor->document()->isEmpty());

    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // The first paste leaves the cursor behind its text, so the second one is appended: "alpha
    // beta" twice gives "alpha betaalpha beta".
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("alpha betaalpha beta"));
}

void TestActions::exitClosesThroughTheCloseHandler()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Inserting marks the document as modified, while setPlainText() would reset that mark and
    // Exit would have nothing to ask about.
    editorOf(window)->insertPlainText(QStringLiteral("unsaved"));

    // With unsaved text Exit asks first; Cancel keeps the window.
    ModalAnswer cancel(ModalAnswer::clickButton(QMessageBox::Cancel));
    QTest::keyClick(editorOf(window), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(cancel.answered());
    QCOMPARE(cancel.title(), QStringLiteral("Quillmere"));
    QVERIFY(window.isVisible());

    ModalAnswer discard(ModalAnswer::clickButton(QMessageBox::Discard));
    // The same command by the other route: the first attempt used the shortcut, this one triggers
    // the action directly. The text is still unsaved after Cancel, so the question comes again.
    actionNamed(window, QStringLiteral("E&xit"))->trigger();
    QVERIFY(discard.answered());
    QVERIFY(!window.isVisible());
}

void TestActions::statusBarSaysReadyWithoutTimeLimit()
{
    MainWindow window;
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Ready"));
    // A timed message runs a timer of the status bar's; "Ready" has none.
    for (QTimer *timer : window.statusBar()->findChildren<QTimer *>())
        QVERIFY(!timer->isActive());
}

void TestActions::translationCoversEveryText()
{
    MarkingTranslator translator;
    // All seven shortcuts move from Ctrl to Alt, so a key still on Ctrl shows that its text was
    // not translated.
    translator.shortcuts = {{"Ctrl+N", "Alt+N"}, {"Ctrl+O", "Alt+O"}, {"Ctrl+S", "Alt+S"},
                            {"Ctrl+Q", "Alt+Q"}, {"Ctrl+X", "Alt+X"}, {"Ctrl+C", "Alt+C"},
                            {"Ctrl+V", "Alt+V"}};
    // Installed before the window is made, so that the texts set while it is built are marked too.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Declared after the translator and before the window, so on leaving, even through a failed
    // check, the window goes first, then the translator is removed, and only then destroyed.
    auto removeTranslator =
        qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });

    MainWindow window;
    for (QAction *action : menuActions(window)) {
        QVERIFY2(action->text().startsWith(QLatin1String("T:")), qPrintable(action->text()));
        QVERIFY2(action->statusTip().startsWith(QLatin1String("T:")),
                 qPrintable(action->statusTip()));
        const QString key = action->shortcut().toString();
        // Save As, About and About Qt have no shortcut and pass with an empty text; the others
        // have to show their replacement.
        QVERIFY2(key.isEmpty() || key.startsWith(QLatin1String("Alt+")), qPrintable(key));
    }
    QCOMPARE(textsOf(window.menuBar()->actions()),
             QStringList({"T:&File", "T:&Edit", "|", "T:&Help"}));
    // Taken directly, not through toolBarsOf(): the window is not shown yet, so positions mean
    // nothing, and the order does not matter here.
    const QList<QToolBar *> toolBars = window.findChildren<QToolBar *>();
    for (QToolBar *toolBar : toolBars)
        QVERIFY(toolBar->windowTitle().startsWith(QLatin1String("T:")));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("T:Ready"));
    // The file name of an untitled document is never translated.
    QCOMPARE(window.windowTitle(), QStringLiteral("T:untitled.txt[*] - T:Quillmere"));

    ModalAnswer about(ModalAnswer::clickButton(QMessageBox::Ok));
    QVERIFY(QMetaObject::invokeMethod(&window, "about"));
    QVERIFY(about.answered());
    QCOMPARE(about.title(), QStringLiteral("T:About Quillmere"));
    QVERIFY(about.text().startsWith(QLatin1String("T:The <b>Quillmere</b>")));

    // Every text of the window was asked for in its own context, none with a
    // disambiguation, and "untitled.txt" never.
    QVERIFY(translator.disambiguated.isEmpty());
    QStringList mainWindowTexts;
    for (const auto &request : translator.requests) {
        // Leaves out the texts Qt asked for in its own contexts, which the translator records as
        // well.
        if (request.first == "MainWindow")
            mainWindowTexts << QString::fromUtf8(request.second);
    }
    QVERIFY(!mainWindowTexts.contains(QStringLiteral("untitled.txt")));
    // Also shows that the list is filled, without which the check before it would pass on an empty
    // one.
    QVERIFY(mainWindowTexts.contains(QStringLiteral("%1[*] - %2")));

    // A translated shortcut text changes the key that triggers the action.
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The action now carries its marked text, so the plain "&New" would no longer find it.
    QSignalSpy newTriggered(actionNamed(window, QStringLiteral("T:&New")), &QAction::triggered);
    QTest::keyClick(editorOf(window), Qt::Key_N, Qt::ControlModifier);
    // Checked before the second key, so that the single trigger counted at the end can only come
    // from Alt+N.
    QCOMPARE(newTriggered.count(), 0);
    QTest::keyClick(editorOf(window), Qt::Key_N, Qt::AltModifier);
    QCOMPARE(newTriggered.count(), 1);
}

// Creates the application object that the widgets need and runs the slots. The class is declared
// in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestActions)
#include "tst_actions.moc"
