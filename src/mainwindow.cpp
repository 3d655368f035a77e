#include "mainwindow.h"

#include "documentfile.h"
#include "documentloader.h"
#include "fileidentity.h"
#include "plaintextedit.h"
#include "recoveryfile.h"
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
#include <new>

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

void tellWhatSavesLeft(QWidget *parent, const QString &path)
{
    const QString notice = RecoveryFile::noticeFor(path);
    if (!notice.isEmpty())
        warnAsPlainText(parent, notice, QMessageBox::Ok);
}

// A link whose target is not followed, or a name that cannot be looked at,
// is refused before anything is asked.
bool refusedLink(QWidget *parent, const QString &path, int resolved, const FileIdentity &now)
{
    if (resolved == 0)
        return false;
    warnTransferFailed(parent, MainWindow::tr("Cannot write file %1:\n%2."), path,
                       FileIdentity::reasonFor(resolved, now.target));
    return true;
}

// A question whose default, and Escape, is Cancel.
bool agreesToSave(QWidget *parent, const QString &question)
{
    return warnAsPlainText(parent, question, QMessageBox::Save | QMessageBox::Cancel,
                           QMessageBox::Cancel) == QMessageBox::Save;
}

// Another program may have written the file since it was read or saved
// here, or put a link in its place, or pointed its link elsewhere; saving
// now would throw that away, or write somewhere else, without a word. A
// file that is gone is simply written anew, but not through a link left in
// its place. What the user agrees to is what the save may overwrite.
bool mayOverwrite(QWidget *parent, QTextDocument *document, const QString &path)
{
    int resolved = 0;
    const FileIdentity now = FileIdentity::of(path, &resolved);
    if (refusedLink(parent, path, resolved, now))
        return false;
    const FileIdentity before = FileIdentity::remembered(document);
    const bool elsewhere = now.target != before.target;
    if ((now.exists && now != before) || elsewhere) {
        const QString question =
            elsewhere && now.isLinkFrom(path)
                ? MainWindow::tr("%1 has been changed on disk since it was opened or saved.\n"
                                 "%1 is now a link to %2.\n"
                                 "Do you want to overwrite it?")
                      .arg(path, QFile::decodeName(now.target))
                : MainWindow::tr("%1 has been changed on disk since it was opened or saved.\n"
                                 "Do you want to overwrite it?")
                      .arg(path);
        if (!agreesToSave(parent, question))
            return false;
    }
    FileIdentity::approve(document, path, now);
    return true;
}

// The save dialog asks before replacing a file that exists, but a link to a
// file that does not exist looks like a free name to it: writing through
// it would make a file wherever the link points.
bool mayWriteThrough(QWidget *parent, QTextDocument *document, const QString &path)
{
    int resolved = 0;
    const FileIdentity now = FileIdentity::of(path, &resolved);
    if (refusedLink(parent, path, resolved, now))
        return false;
    if (!now.exists && now.isLinkFrom(path)) {
        const QString question =
            MainWindow::tr("%1 is a link to %2, which does not exist.\nDo you want to create it?")
                .arg(path, QFile::decodeName(now.target));
        if (!agreesToSave(parent, question))
            return false;
    }
    FileIdentity::approve(document, path, now);
    return true;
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

    setDocumentPath(QString());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (promptToSave()) {
        storeWindowSettings();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::newFile()
{
    if (!promptToSave())
        return;
    DocumentLoader::of(editor)->stop();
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
    // A document still coming in is saved whole, under its own name.
    DocumentLoader::of(editor)->finish();
    if (documentPath.isEmpty())
        return saveAs();
    if (!mayOverwrite(this, editor->document(), documentPath))
        return false;
    return writeDocument(documentPath);
}

bool MainWindow::saveAs()
{
    const QString path = QFileDialog::getSaveFileName(this);
    if (path.isEmpty())
        return false;
    DocumentLoader::of(editor)->finish();
    if (!mayWriteThrough(this, editor->document(), path))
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
    if (!editor->document()->isModified())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        this, tr("Quillmere"),
        tr("The document has been modified.\nDo you want to save your changes?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Save)
        return save();
    // Only an explicit Discard drops the text: a box closed any other way
    // keeps it, like Cancel.
    return answer == QMessageBox::Discard;
}

void MainWindow::readDocument(const QString &path)
{
    auto file = std::make_unique<DocumentFile>(path);
    if (!file->openForReading()) {
        warnTransferFailed(this, tr("Cannot read file %1:\n%2."), path, file->errorString());
        return;
    }

    DocumentLoader *loader = DocumentLoader::of(editor);
    if (DocumentLoader::loadsInBackground(file->sizeOnOpening())) {
        // The window keeps answering while the file comes in; it is named
        // once it is complete.
        DocumentLoader::Handlers handlers;
        handlers.refused = [this, path](const QString &reason) {
            warnTransferFailed(this, tr("Cannot read file %1:\n%2."), path, reason);
        };
        handlers.mayReplace = [this] { return promptToSave(); };
        handlers.loaded = [this, path](bool edited) {
            setDocumentPath(path);
            if (edited) {
                editor->document()->setModified(true);
                documentWasModified();
            }
            statusBar()->showMessage(tr("File loaded"), 2000);
            tellWhatSavesLeft(this, path);
        };
        handlers.broken = [this, path](const QString &reason) {
            // Part of the file is no document to save over anything.
            editor->clear();
            setDocumentPath(QString());
            warnTransferFailed(this, tr("Cannot read file %1:\n%2."), path, reason);
        };
        loader->start(std::move(file), path, statusBar(), std::move(handlers));
        return;
    }

    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QString text;
    bool read = file->read(&text);
    bool broken = false;
    if (read) {
        loader->stop();
        // The memory check before cannot promise what the system will give;
        // a document that ran out half-way is not the file.
        try {
            editor->setPlainText(text);
            FileIdentity::remember(editor->document(), file->identity());
        } catch (const std::bad_alloc &) {
            text = QString();
            editor->clear();
            read = false;
            broken = true;
        }
    }
    QApplication::restoreOverrideCursor();

    if (broken) {
        setDocumentPath(QString());
        warnTransferFailed(this, tr("Cannot read file %1:\n%2."), path,
                           tr("The file is too large for the memory available"));
        return;
    }
    if (!read) {
        warnTransferFailed(this, tr("Cannot read file %1:\n%2."), path, file->errorString());
        return;
    }
    setDocumentPath(path);
    statusBar()->showMessage(tr("File loaded"), 2000);
    tellWhatSavesLeft(this, path);
}

bool MainWindow::writeDocument(const QString &path)
{
    DocumentLoader::of(editor)->finish();
    DocumentFile file(path);
    if (!file.openForWriting(FileIdentity::takeApproved(editor->document(), path))) {
        warnTransferFailed(this, tr("Cannot write file %1:\n%2."), path, file.errorString());
        return false;
    }

    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const bool written = file.write(*editor->document());
    QApplication::restoreOverrideCursor();
    if (written)
        FileIdentity::remember(editor->document(), file.identity());

    if (!written) {
        warnTransferFailed(this, tr("Cannot write file %1:\n%2."), path, file.errorString());
        return false;
    }
    setDocumentPath(path);
    statusBar()->showMessage(tr("File saved"), 2000);
    if (!file.notice().isEmpty())
        warnAsPlainText(this, file.notice(), QMessageBox::Ok);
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
