// The window object: its meta-object, what it holds after construction, the
// title marker following edits, the About boxes and what goes with it when it
// is destroyed.

#include "mainwindow.h"
#include "modalanswer.h"
#include "testsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPointer>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>

using namespace TestSupport;

// Checks a MainWindow from the outside: its compiled meta-object, its state after construction,
// its title, its two About boxes and its destruction. Qt Test runs initTestCase() once, then wraps
// each test slot in init() and cleanup(), so stored settings are cleared on both sides of it. Each
// test that needs a window builds its own, so no window state passes between tests. The modal
// tests set up a ModalAnswer before opening the box, because the opening call blocks until the box
// closes.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { clearStoredSettings(); }
    void cleanup() { clearStoredSettings(); }

    void metaObjectDeclaresExactlyTheSixSlots();
    void startsWithAnEmptyUntitledDocument();
    void screenReadersNameTheTextArea();
    void editsReachTheTitleMarker();
    void aboutShowsTheProgramsBox();
    void aboutQtShowsTheToolkitsBox();
    void destructionTakesTheChildrenAlong();
};

void TestMainWindow::initTestCase()
{
    // Runs ahead of the first init(), so the test settings are in place before anything is
    // cleared.
    useTestSettings();
}

void TestMainWindow::metaObjectDeclaresExactlyTheSixSlots()
{
    const QMetaObject &meta = MainWindow::staticMetaObject;
    QCOMPARE(meta.className(), "MainWindow");
    QCOMPARE(meta.superClass(), &QMainWindow::staticMetaObject);

    const QList<QPair<QByteArray, QByteArray>> expected = {
        {"newFile()", "void"}, {"open()", "void"},  {"save()", "bool"},
        {"saveAs()", "bool"},  {"about()", "void"}, {"documentWasModified()", "void"},
    };
    // methodOffset() counts the inherited methods, so the difference is what MainWindow itself
    // declares. A signal, an invokable method or a seventh slot would make it 7 and fail here.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), int(expected.size()));
    for (int i = 0; i < int(expected.size()); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        // Methods are compared by index, so the expected list must keep the order in which the
        // class declares its slots.
        QCOMPARE(method.methodSignature(), expected[i].first);
        QCOMPARE(QByteArray(method.typeName()), expected[i].second);
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Private);
    }
    // A count equal to its offset means the class adds none of its own to what it inherits.
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    QCOMPARE(meta.enumeratorCount(), meta.enumeratorOffset());
    QCOMPARE(meta.classInfoCount(), meta.classInfoOffset());
    QCOMPARE(meta.constructorCount(), 0);
}

void TestMainWindow::startsWithAnEmptyUntitledDocument()
{
    MainWindow window;
    QTextEdit *editor = editorOf(window);
    QVERIFY(editor);
    QVERIFY(editor->document()->isEmpty());
    QVERIFY(!editor->document()->isModified());
    QVERIFY(!window.isVisible());
    QVERIFY(!window.isWindowModified());
    // The window lives on the stack here, where deletion on close would free it a second time.
    QVERIFY(!window.testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!window.parent());
    QCOMPARE(shownTitle(&window), QStringLiteral("untitled.txt - Quillmere"));
}

void TestMainWindow::screenReadersNameTheTextArea()
{
    MainWindow window;
    window.show();
    QAccessibleInterface *area = QAccessible::queryAccessibleInterface(editorOf(window));
    QVERIFY(area);
    QCOMPARE(area->role(), QAccessible::EditableText);
    QCOMPARE(area->text(QAccessible::Name), QStringLiteral("Text"));
    // Reached from the window, as a screen reader walks it.
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(&window);
    QVERIFY(top);
    QAccessibleInterface *found = nullptr;
    QList<QAccessibleInterface *> pending{top};
    // Goes breadth first, taking nodes from the front and adding children at the back. If the tree
    // runs out without a match, found stays null and the check below fails.
    while (!pending.isEmpty() && !found) {
        QAccessibleInterface *node = pending.takeFirst();
        if (node->object() == editorOf(window))
            found = node;
        for (int i = 0; i < node->childCount(); ++i)
            pending << node->child(i);
    }
    QVERIFY(found);
    QCOMPARE(found->text(QAccessible::Name), QStringLiteral("Text"));
}

void TestMainWindow::editsReachTheTitleMarker()
{
    MainWindow window;
    QTextEdit *editor = editorOf(window);

    QTest::keyClicks(editor, QStringLiteral("hello"));
    QVERIFY(window.isWindowModified());
    QCOMPARE(shownTitle(&window), QStringLiteral("untitled.txt* - Quillmere"));

    // Undoing back to the clean state leaves the document unmodified; the
    // marker follows in that direction too.
    editor->document()->undo();
    // One undo() removes all five letters, since characters typed in a row merge into a single
    // undo step.
    QVERIFY(editor->document()->isEmpty());
    QVERIFY(!editor->document()->isModified());
    QVERIFY(!window.isWindowModified());
    QCOMPARE(shownTitle(&window), QStringLiteral("untitled.txt - Quillmere"));

    // Programmatic changes count as edits as well.
    editor->insertPlainText(QStringLiteral("typed elsewhere"));
    QVERIFY(window.isWindowModified());
}

void TestMainWindow::aboutShowsTheProgramsBox()
{
    MainWindow window;
    window.show();
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    // Invoking by name reaches the slot although it is private. In the same thread the call is
    // direct, so it returns only after the box has closed.
    QVERIFY(QMetaObject::invokeMethod(&window, "about"));
    QVERIFY(answer.answered());
    QCOMPARE(answer.title(), QStringLiteral("About Quillmere"));
    QCOMPARE(answer.text(),
             QStringLiteral("The <b>Quillmere</b> example demonstrates how to write modern GUI "
                            "applications using Qt, with a menu bar, toolbars, and a status bar."));
    // A message box left to detect its text format shows the b tags as bold only if this holds.
    QVERIFY(Qt::mightBeRichText(answer.text()));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMainWindow::aboutQtShowsTheToolkitsBox()
{
    MainWindow window;
    window.show();
    QAction *aboutQt = actionNamed(window, QStringLiteral("About &Qt"));
    QVERIFY(aboutQt);
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    aboutQt->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(answer.title(), QStringLiteral("About Qt"));
    QVERIFY(answer.text().contains(QStringLiteral("Qt")));
    QVERIFY(!answer.text().contains(QStringLiteral("Quillmere")));
}

void TestMainWindow::destructionTakesTheChildrenAlong()
{
    auto *window = new MainWindow;
    // A QPointer turns null when its object is destroyed, so the children can be checked after the
    // delete without touching freed memory.
    QList<QPointer<QObject>> children;
    children << editorOf(*window);
    for (QAction *action : menuActions(*window))
        children << action;
    for (QAction *menuAction : window->menuBar()->actions()) {
        if (menuAction->menu())
            children << menuAction->menu();
    }
    for (QToolBar *toolBar : window->findChildren<QToolBar *>())
        children << toolBar;
    // One editor, ten menu actions, three menus and two tool bars make 16. Without this count, an
    // incomplete list would let the final loop pass while checking too little.
    QCOMPARE(children.size(), 1 + 10 + 3 + 2);

    delete window;
    for (const QPointer<QObject> &child : children)
        QVERIFY(child.isNull());
}

// Supplies main() with a QApplication, which widgets need before they can be created.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
