#ifndef MODALANSWER_H
#define MODALANSWER_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QMessageBox;
class QFileDialog;

// Answers the next modal box or file dialog that opens, from a timer that runs
// inside the dialog's own event loop.
//
// Construct it before the call that shows the dialog; check answered()
// afterwards. To make sure a call shows no dialog at all, answer with
// cancelDialog() and check that answered() stays false. If no new modal widget appears within the timeout the answer
// gives up, and if the modal widget is still open a timeout after it has been
// answered, it is rejected: either way a missing or unexpected dialog fails the
// test instead of blocking it.
class ModalAnswer : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<void(QWidget *)>;

    explicit ModalAnswer(Answer answer, int timeoutMs = 10000);

    // True once a dialog was answered and closed as asked.
    bool answered() const { return wasAnswered && !gaveUp; }
    // The modal widget's window title and, for a message box, its text, as
    // they were when it was answered.
    QString title() const { return seenTitle; }
    QString text() const { return seenText; }
    QByteArray className() const { return seenClass; }
    QWidget *widget() const { return seenWidget; }

    // Common answers.
    static Answer clickButton(int standardButton);
    static Answer pressEscape();
    static Answer chooseFile(const QString &path);
    static Answer cancelDialog();

private:
    void poll();

    Answer answer;
    int timeoutMs;
    int elapsedMs = 0;
    bool wasAnswered = false;
    bool gaveUp = false;
    QPointer<QWidget> alreadyOpen;
    QPointer<QWidget> seenWidget;
    QString seenTitle;
    QString seenText;
    QByteArray seenClass;
    QTimer timer;
};

#endif
