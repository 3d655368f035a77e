#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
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

// Where two pictures differ, or an empty string when they are alike. The
// toolkit's conversion from premultiplied to straight alpha rounds exact
// halves differently on different CPUs (its SIMD paths), so each channel may
// be one level off; anything more, or another size, is a different picture.
inline QString imageDifference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size()) {
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = e.pixel(x, y);
            const int worst = qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))),
                                   qMax(qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))));
            if (worst > 1) {
                return QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
                    .arg(x)
                    .arg(y)
                    .arg(p, 8, 16, QLatin1Char('0'))
                    .arg(q, 8, 16, QLatin1Char('0'));
            }
        }
    }
    return QString();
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

// Paragraphs of varied length, many of them wrapping at 400 pixels.
inline QString sampleText(int paragraphs)
{
    static const QStringList words = {"quick", "brown", "fox", "jumps", "over",
                                      "the",   "lazy",  "dog", "naïve", "Grüße"};
    QString text;
    for (int p = 0; p < paragraphs; ++p) {
        const int count = (p * 7) % 41;
        for (int w = 0; w < count; ++w)
            text += words[(p + w * 3) % words.size()] + QLatin1Char(' ');
        text += QStringLiteral("end%1\n").arg(p);
    }
    return text;
}

} // namespace TestSupport

#endif
