#include "modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>

namespace {
constexpr int pollMs = 10;
}

ModalAnswer::ModalAnswer(Answer answer, int timeoutMs)
    : answer(std::move(answer)), timeoutMs(timeoutMs),
      alreadyOpen(QApplication::activeModalWidget())
{
    connect(&timer, &QTimer::timeout, this, &ModalAnswer::poll);
    timer.start(pollMs);
}

void ModalAnswer::poll()
{
    elapsedMs += pollMs;
    QWidget *modal = QApplication::activeModalWidget();

    if (wasAnswered) {
        // Still open long after the answer: reject it so the test goes on.
        if (modal && modal == seenWidget && elapsedMs > timeoutMs) {
            qWarning("ModalAnswer: the dialog stayed open after its answer; rejecting it");
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            gaveUp = true;
            timer.stop();
        } else if (modal != seenWidget) {
            timer.stop();
        }
        return;
    }

    if (modal && modal != alreadyOpen && modal->isVisible()) {
        seenWidget = modal;
        seenTitle = modal->windowTitle();
        seenClass = modal->metaObject()->className();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            seenText = box->text();
        wasAnswered = true;
        elapsedMs = 0;
        answer(modal);
        return;
    }

    if (elapsedMs > timeoutMs) {
        qWarning("ModalAnswer: no modal dialog appeared within %d ms", timeoutMs);
        gaveUp = true;
        timer.stop();
    }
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
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

ModalAnswer::Answer ModalAnswer::cancelDialog()
{
    return [](QWidget *widget) {
        if (auto *dialog = qobject_cast<QDialog *>(widget))
            dialog->reject();
    };
}
