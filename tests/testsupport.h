#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTextEdit>
#include <QWindow>

// Small probes that look at a window the way a user sees it.
namespace TestSupport {

// The title as the window system shows it: with the modified marker turned
// into an asterisk or removed.
inline QString shownTitle(QWidget *window)
{
    window->winId();
    return window->windowHandle()->title();
}

inline QTextEdit *editorOf(QMainWindow &window)
{
    return qobject_cast<QTextEdit *>(window.centralWidget());
}

// The actions of the menus, in menu order, separators left out.
inline QList<QAction *> menuActions(QMainWindow &window)
{
    QList<QAction *> actions;
    for (QAction *menuAction : window.menuBar()->actions()) {
        if (!menuAction->menu())
            continue;
        for (QAction *action : menuAction->menu()->actions()) {
            if (!action->isSeparator())
                actions << action;
        }
    }
    return actions;
}

inline QAction *actionNamed(QMainWindow &window, const QString &text)
{
    for (QAction *action : menuActions(window)) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The settings of the program under test live in the toolkit's test location;
// each test starts and ends with none.
inline void useTestSettings()
{
    QStandardPaths::setTestModeEnabled(true);
}

inline void clearStoredSettings()
{
    QSettings settings(QStringLiteral("Brimvale"), QStringLiteral("Quillmere Example"));
    settings.clear();
    settings.sync();
}

} // namespace TestSupport

#endif
