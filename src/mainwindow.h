/*
 * Declares the main window of a text editor, which holds one editor widget and one document path,
 * so it has one document at a time.
 */
#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>
#include <QString>

/* Used only through pointers here, so declarations suffice; the base class and the QString member
   need full definitions. */
class QAction;
class QCloseEvent;
class QMenu;
class QTextEdit;
class QToolBar;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();

protected:
    /* Qt calls this before closing the window; if the event is left ignored, the window stays
       open. */
    void closeEvent(QCloseEvent *event) override;

private slots:
    void newFile();
    void open();
    /* The result reaches direct callers only: a signal connected to this slot discards it. */
    bool save();
    bool saveAs();
    void about();
    void documentWasModified();

private:
    void buildActions();
    void buildMenus();
    void buildToolBars();
    void buildStatusBar();
    void loadWindowSettings();
    void storeWindowSettings();
    bool promptToSave();
    void readDocument(const QString &path);
    bool writeDocument(const QString &path);
    void setDocumentPath(const QString &path);
    QString displayName(const QString &path);

    QTextEdit *editor = nullptr;
    QString documentPath;
    QMenu *menuFile = nullptr;
    QMenu *menuEdit = nullptr;
    QMenu *menuHelp = nullptr;
    QToolBar *toolBarFile = nullptr;
    QToolBar *toolBarEdit = nullptr;
    QAction *actionNew = nullptr;
    QAction *actionOpen = nullptr;
    QAction *actionSave = nullptr;
    QAction *actionSaveAs = nullptr;
    QAction *actionExit = nullptr;
    QAction *actionCut = nullptr;
    QAction *actionCopy = nullptr;
    QAction *actionPaste = nullptr;
    QAction *actionAbout = nullptr;
    QAction *actionAboutQt = nullptr;
};

#endif
