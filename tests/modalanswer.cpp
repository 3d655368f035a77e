#include "modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

namespace {
constexpr int pollMs = 10;
// The one answer watching the dialogs: a newer one takes over.
QPointer<ModalAnswer> watching;
} // namespace

ModalAnswer::ModalAnswer(Answer answer, int timeout)
    : ModalAnswer(QList<Answer>{std::move(answer)}, timeout)
{
}

ModalAnswer::ModalAnswer(QList<Answer> answerList, int timeout)
    : answers(std::move(answerList)), timeoutMs(timeout)
{
    if (QWidget *open = QApplication::activeModalWidget()) {
        known << open;
        alreadyOpen = open;
    }
    if (watching)
        watching->timer.stop();
    watching = this;
    connect(&timer, &QTimer::timeout, this, &ModalAnswer::poll);
    timer.start(pollMs);
}

void ModalAnswer::giveUp(const char *why)
{
    qWarning("ModalAnswer: %s", why);
    gaveUp = true;
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->reject();
}

// Runs for the answer's whole life, so that a dialog nobody expected is
// caught too.
void ModalAnswer::poll()
{
    elapsedMs += pollMs;
    QWidget *modal = QApplication::activeModalWidget();
    if (gaveUp) {
        // Giving up rejected the dialog on top; the one beneath it (a file
        // dialog whose answer raised a box of its own) would otherwise stay
        // open, and the call that showed it would never return.
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (dialog && dialog->isVisible() && modal != alreadyOpen)
            dialog->reject();
        return;
    }
    const bool isNew = modal && modal->isVisible() && !known.contains(modal);
    const bool lastStillOpen = !seen.isEmpty() && modal && modal == known.last();

    if (isNew) {
        known << modal;
        elapsedMs = 0;
        if (seen.size() == answers.size()) {
            seen << Seen{modal->windowTitle(), QString(), modal->metaObject()->className()};
            giveUp("a dialog was shown that no answer was given for; rejected it");
            return;
        }
        Seen what{modal->windowTitle(), QString(), modal->metaObject()->className()};
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            what.text = box->text();
        seen << what;
        // Answered from a fresh event: an answer may open a dialog of its
        // own (a file dialog's overwrite question), and this timer does not
        // fire again while its own slot is still running.
        QTimer::singleShot(0, modal, [answer = answers[seen.size() - 1], modal] { answer(modal); });
        return;
    }

    if (elapsedMs <= timeoutMs)
        return;
    if (lastStillOpen)
        giveUp("a dialog stayed open after its answer; rejected it");
    else if (seen.size() < answers.size())
        giveUp("an expected dialog did not appear in time");
}

ModalAnswer::Answer ModalAnswer::clickButton(int standardButton)
{
    return [standardButton](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        QAbstractButton *button =
            box ? box->button(QMessageBox::StandardButton(standardButton)) : nullptr;
        if (button)
            button->click();
        else
            qWarning("ModalAnswer: no such button on %s", widget->metaObject()->className());
    };
}

ModalAnswer::Answer ModalAnswer::pressEscape()
{
    return [](QWidget *widget) { QTest::keyClick(widget, Qt::Key_Escape); };
}

ModalAnswer::Answer ModalAnswer::chooseFile(const QString &path)
{
    return [path](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        if (!dialog) {
            qWarning("ModalAnswer: expected a file dialog, got %s",
                     widget->metaObject()->className());
            return;
        }
        // Typed into the file name field, as a user would: selectFile()
        // leaves the field alone while it has the focus.
        auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!fileName) {
            qWarning("ModalAnswer: the file dialog has no file name field");
            return;
        }
        fileName->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

ModalAnswer::Answer ModalAnswer::chooseFile(const QString &path, std::function<void()> gone)
{
    return [path, gone](QWidget *widget) {
        QObject::connect(widget, &QObject::destroyed, gone);
        chooseFile(path)(widget);
    };
}

ModalAnswer::Answer ModalAnswer::cancelDialog()
{
    return [](QWidget *widget) {
        if (auto *dialog = qobject_cast<QDialog *>(widget))
            dialog->reject();
    };
}
