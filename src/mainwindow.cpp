#include "mainwindow.h"

#include "documentsession.h"
#include "plaintextedit.h"
#include "settingsfile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>

#include <memory>

namespace {

// The title helper of QWidget takes "[*]" for the modified marker and shows a
// doubled "[*][*]" as one literal "[*]", so a name containing it is doubled.
QString escapedForTitle(QString name)
{
    return name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

// A warning box that shows its text as plain text: a file name may contain
// markup, and as rich text an "<img src=...>" in a name would load a picture
// from wherever it points. Returns the button chosen; Escape and closing the
// box give `cancel`, which is also the default.
int warnAsPlainText(QWidget *parent, const QString &text, QMessageBox::StandardButtons buttons,
                    QMessageBox::StandardButton cancel = QMessageBox::NoButton)
{
    QMessageBox box(QMessageBox::Warning, MainWindow::tr("Quillmere"), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (cancel != QMessageBox::NoButton) {
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
    }
    return box.exec();
}

// Both values go in with one arg() call: substituting one after the other
// would also replace a "%2" that the first value happened to contain.
void warnTransferFailed(QWidget *parent, const QString &messageTemplate, const QString &path,
                        const QString &reason)
{
    warnAsPlainText(parent, messageTemplate.arg(path, reason), QMessageBox::Ok);
}

// The box that asks before unsaved changes would be lost.
QMessageBox::StandardButton askToSaveChanges(QWidget *parent)
{
    return QMessageBox::warning(
        parent, MainWindow::tr("Quillmere"),
        MainWindow::tr("The document has been modified.\nDo you want to save your changes?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
}

DocumentSession *sessionOf(QTextEdit *editor)
{
    return DocumentSession::of(editor->document());
}

// What the check of a save found, put to the user where it asks: true when
// the save may go ahead.
bool mayGoAhead(QWidget *parent, const QString &path, const DocumentSession::Check &check,
                DocumentSession *session)
{
    switch (check.kind) {
    case DocumentSession::Check::Go:
        return true;
    case DocumentSession::Check::Refuse:
        warnTransferFailed(parent, MainWindow::tr("Cannot write file %1:\n%2."), path, check.text);
        return false;
    case DocumentSession::Check::Ask:
        // A question whose default, and Escape, is Cancel.
        if (warnAsPlainText(parent, check.text, QMessageBox::Save | QMessageBox::Cancel,
                            QMessageBox::Cancel) != QMessageBox::Save)
            return false;
        session->agree();
        return true;
    }
    return false;
}

} // namespace

MainWindow::MainWindow() : QMainWindow(nullptr)
{
    editor = new PlainTextEdit;
    // What a screen reader calls the area, instead of just its role.
    editor->setAccessibleName(tr("Text"));
    setCentralWidget(editor);

    buildActions();
    buildMenus();
    buildToolBars();
    buildStatusBar();
    loadWindowSettings();

    connect(editor->document(), SIGNAL(contentsChanged()), this, SLOT(documentWasModified()));

    // The file behind the document, and what becomes of reading and saving
    // it: the session decides, the window says.
    auto *session = new DocumentSession(editor);
    // What the status bar said before the session's first word on a load,
    // for a load that is refused, which changes nothing.
    auto before = std::make_shared<QString>();
    connect(session, &DocumentSession::refused, this,
            [this, before](const QString &path, const QString &reason) {
                if (statusBar()->currentMessage().isEmpty() && !before->isEmpty())
                    statusBar()->showMessage(*before);
                before->clear();
                warnTransferFailed(this, tr("Cannot read file %1:\n%2."), path, reason);
            });
    connect(session, &DocumentSession::shown, this,
            [this](const QString &path) { setDocumentPath(path); });
    connect(session, &DocumentSession::loaded, this,
            [this, before](const QString &, const QString &notice) {
                before->clear();
                statusBar()->showMessage(tr("File loaded"), 2000);
                if (!notice.isEmpty())
                    warnAsPlainText(this, notice, QMessageBox::Ok);
            });
    connect(session, &DocumentSession::status, this,
            [this, before](const QString &message, const QString &replaced) {
                if (replaced.isEmpty())
                    *before = statusBar()->currentMessage();
                if (!message.isEmpty())
                    statusBar()->showMessage(message);
                else if (statusBar()->currentMessage() == replaced)
                    statusBar()->clearMessage();
            });

    setDocumentPath(QString());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    DocumentSession *session = sessionOf(editor);
    if (session->isLoading() && !session->isReading() && editor->document()->isModified()) {
        // Only the whole text is saved: the save waits for it, and the
        // window closes once it is made.
        const QMessageBox::StandardButton answer = askToSaveChanges(this);
        if (answer == QMessageBox::Save) {
            session->whenComplete(actionSave->iconText(), [this] {
                if (save())
                    close();
            });
        }
        if (answer != QMessageBox::Discard) {
            event->ignore();
            return;
        }
    } else if (!promptToSave()) {
        event->ignore();
        return;
    }
    storeWindowSettings();
    event->accept();
}

void MainWindow::newFile()
{
    if (!promptToSave())
        return;
    sessionOf(editor)->clear();
    editor->clear();
    setDocumentPath(QString());
}

void MainWindow::open()
{
    if (!promptToSave())
        return;
    const QString path = QFileDialog::getOpenFileName(this);
    if (path.isEmpty())
        return;
    readDocument(path);
}

bool MainWindow::save()
{
    // A document still coming in is saved whole, under its own name, once
    // it is in; the window answers meanwhile.
    DocumentSession *session = sessionOf(editor);
    if (session->isLoading()) {
        session->whenComplete(actionSave->iconText(), [this] { save(); });
        return false;
    }
    if (documentPath.isEmpty())
        return saveAs();
    if (!mayGoAhead(this, documentPath, session->checkSave(documentPath), session))
        return false;
    return writeDocument(documentPath);
}

bool MainWindow::saveAs()
{
    DocumentSession *session = sessionOf(editor);
    if (session->isLoading()) {
        session->whenComplete(actionSaveAs->iconText(), [this] { saveAs(); });
        return false;
    }
    const QString path = QFileDialog::getSaveFileName(this);
    if (path.isEmpty())
        return false;
    if (!mayGoAhead(this, path, session->checkSaveAs(path), session))
        return false;
    return writeDocument(path);
}

void MainWindow::about()
{
    QMessageBox::about(this, tr("About Quillmere"),
                       tr("The <b>Quillmere</b> example demonstrates how to write modern GUI "
                          "applications using Qt, with a menu bar, toolbars, and a status bar."));
}

void MainWindow::documentWasModified()
{
    setWindowModified(editor->document()->isModified());
}

void MainWindow::buildActions()
{
    struct Entry
    {
        QAction *MainWindow::*field;
        const char *icon;
        const char *text;
        const char *shortcut;
        const char *statusTip;
        QObject *receiver;
        const char *member;
    };
    const Entry entries[] = {
        {&MainWindow::actionNew, ":/images/new.png", QT_TR_NOOP("&New"), QT_TR_NOOP("Ctrl+N"),
         QT_TR_NOOP("Create a new file"), this, SLOT(newFile())},
        {&MainWindow::actionOpen, ":/images/open.png", QT_TR_NOOP("&Open..."), QT_TR_NOOP("Ctrl+O"),
         QT_TR_NOOP("Open an existing file"), this, SLOT(open())},
        {&MainWindow::actionSave, ":/images/save.png", QT_TR_NOOP("&Save"), QT_TR_NOOP("Ctrl+S"),
         QT_TR_NOOP("Save the document to disk"), this, SLOT(save())},
        {&MainWindow::actionSaveAs, nullptr, QT_TR_NOOP("Save &As..."), nullptr,
         QT_TR_NOOP("Save the document under a new name"), this, SLOT(saveAs())},
        {&MainWindow::actionExit, nullptr, QT_TR_NOOP("E&xit"), QT_TR_NOOP("Ctrl+Q"),
         QT_TR_NOOP("Exit the application"), this, SLOT(close())},
        {&MainWindow::actionCut, ":/images/cut.png", QT_TR_NOOP("Cu&t"), QT_TR_NOOP("Ctrl+X"),
         QT_TR_NOOP("Cut the current selection's contents to the clipboard"), editor, SLOT(cut())},
        {&MainWindow::actionCopy, ":/images/copy.png", QT_TR_NOOP("&Copy"), QT_TR_NOOP("Ctrl+C"),
         QT_TR_NOOP("Copy the current selection's contents to the clipboard"), editor,
         SLOT(copy())},
        {&MainWindow::actionPaste, ":/images/paste.png", QT_TR_NOOP("&Paste"), QT_TR_NOOP("Ctrl+V"),
         QT_TR_NOOP("Paste the clipboard's contents into the current selection"), editor,
         SLOT(paste())},
        {&MainWindow::actionAbout, nullptr, QT_TR_NOOP("&About"), nullptr,
         QT_TR_NOOP("Show the application's About box"), this, SLOT(about())},
        {&MainWindow::actionAboutQt, nullptr, QT_TR_NOOP("About &Qt"), nullptr,
         QT_TR_NOOP("Show the Qt library's About box"), qApp, SLOT(aboutQt())},
    };

    for (const Entry &entry : entries) {
        QAction *action = nullptr;
        if (entry.icon) {
            const QIcon icon(QString::fromLatin1(entry.icon));
            action = new QAction(icon, tr(entry.text), this);
        } else {
            action = new QAction(tr(entry.text), this);
        }
        this->*entry.field = action;
        if (entry.shortcut)
            action->setShortcut(QKeySequence(tr(entry.shortcut)));
        action->setStatusTip(tr(entry.statusTip));
        connect(action, SIGNAL(triggered()), entry.receiver, entry.member);
    }

    actionCut->setEnabled(false);
    actionCopy->setEnabled(false);
    connect(editor, SIGNAL(copyAvailable(bool)), actionCut, SLOT(setEnabled(bool)));
    connect(editor, SIGNAL(copyAvailable(bool)), actionCopy, SLOT(setEnabled(bool)));
}

void MainWindow::buildMenus()
{
    menuFile = menuBar()->addMenu(tr("&File"));
    menuFile->addAction(actionNew);
    menuFile->addAction(actionOpen);
    menuFile->addAction(actionSave);
    menuFile->addAction(actionSaveAs);
    menuFile->addSeparator();
    menuFile->addAction(actionExit);

    menuEdit = menuBar()->addMenu(tr("&Edit"));
    menuEdit->addAction(actionCut);
    menuEdit->addAction(actionCopy);
    menuEdit->addAction(actionPaste);

    menuBar()->addSeparator();

    menuHelp = menuBar()->addMenu(tr("&Help"));
    menuHelp->addAction(actionAbout);
    menuHelp->addAction(actionAboutQt);
}

void MainWindow::buildToolBars()
{
    toolBarFile = addToolBar(tr("File"));
    toolBarFile->addAction(actionNew);
    toolBarFile->addAction(actionOpen);
    toolBarFile->addAction(actionSave);

    toolBarEdit = addToolBar(tr("Edit"));
    toolBarEdit->addAction(actionCut);
    toolBarEdit->addAction(actionCopy);
    toolBarEdit->addAction(actionPaste);
}

void MainWindow::buildStatusBar()
{
    statusBar()->showMessage(tr("Ready"), 0);
}

void MainWindow::loadWindowSettings()
{
    const QString organization = QStringLiteral("Brimvale");
    const QString application = QStringLiteral("Quillmere Example");
    QPoint position(200, 200);
    QSize size(400, 400);
    // A settings file that is not a regular file would block the store or
    // feed it something else; the window then opens at its defaults.
    if (SettingsFile::isUsable(organization, application)) {
        QSettings settings(organization, application);
        position = settings.value(QStringLiteral("pos"), position).toPoint();
        size = settings.value(QStringLiteral("size"), size).toSize();
    }
    resize(size);
    move(position);
}

void MainWindow::storeWindowSettings()
{
    const QString organization = QStringLiteral("Brimvale");
    const QString application = QStringLiteral("Quillmere Example");
    if (!SettingsFile::isUsable(organization, application))
        return;
    QSettings settings(organization, application);
    settings.setValue(QStringLiteral("pos"), pos());
    settings.setValue(QStringLiteral("size"), size());
}

bool MainWindow::promptToSave()
{
    // While a chosen file is read, the document shown is one the user has
    // already answered for: nothing is asked about it again.
    if (!editor->document()->isModified() || sessionOf(editor)->isReading())
        return true;
    const QMessageBox::StandardButton answer = askToSaveChanges(this);
    if (answer == QMessageBox::Save)
        return save();
    // Only an explicit Discard drops the text: a box closed any other way
    // keeps it, like Cancel.
    return answer == QMessageBox::Discard;
}

void MainWindow::readDocument(const QString &path)
{
    // The session reports what came of it: refused, or shown and loaded.
    sessionOf(editor)->open(path);
}

bool MainWindow::writeDocument(const QString &path)
{
    DocumentSession *session = sessionOf(editor);
    QString reason;
    if (!session->openForWriting(path, &reason)) {
        warnTransferFailed(this, tr("Cannot write file %1:\n%2."), path, reason);
        return false;
    }
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const DocumentSession::Written written = session->writeOpened();
    QApplication::restoreOverrideCursor();
    if (!written.ok) {
        warnTransferFailed(this, tr("Cannot write file %1:\n%2."), path, written.reason);
        return false;
    }
    setDocumentPath(path);
    statusBar()->showMessage(tr("File saved"), 2000);
    if (!written.notice.isEmpty())
        warnAsPlainText(this, written.notice, QMessageBox::Ok);
    return true;
}

void MainWindow::setDocumentPath(const QString &path)
{
    documentPath = path;
    editor->document()->setModified(false);
    setWindowModified(false);

    const QString shownName =
        documentPath.isEmpty() ? QStringLiteral("untitled.txt") : displayName(documentPath);
    setWindowTitle(tr("%1[*] - %2").arg(escapedForTitle(shownName), tr("Quillmere")));
}

QString MainWindow::displayName(const QString &path)
{
    return QFileInfo(path).fileName();
}
