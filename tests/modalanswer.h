#ifndef MODALANSWER_H
#define MODALANSWER_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the next modal boxes or file dialogs that open, one answer each in
// turn, from a timer that runs inside the dialogs' own event loops.
//
// Construct it before the call that shows the dialogs; check answered()
// afterwards. It gives up when an expected dialog does not appear within the
// timeout, rejects a dialog still open a timeout after its answer, and
// rejects any dialog beyond those it has answers for: a missing, stuck or
// unexpected dialog fails the test instead of blocking it. To make sure a
// call shows no dialog at all, give no answers and check answered().
// It watches until it is destroyed or a newer ModalAnswer takes over.
class ModalAnswer : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<void(QWidget *)>;

    explicit ModalAnswer(Answer answer, int timeoutMs = 10000);
    explicit ModalAnswer(QList<Answer> answers = {}, int timeoutMs = 10000);

    // True once every dialog was answered and closed as asked.
    bool answered() const { return int(seen.size()) == int(answers.size()) && !gaveUp; }

    // What the i-th dialog showed when it was answered.
    QString title(int i = 0) const { return i < int(seen.size()) ? seen[i].title : QString(); }
    QString text(int i = 0) const { return i < int(seen.size()) ? seen[i].text : QString(); }
    QByteArray className(int i = 0) const
    {
        return i < int(seen.size()) ? seen[i].className : QByteArray();
    }

    // Common answers.
    static Answer clickButton(int standardButton);
    static Answer pressEscape();
    static Answer chooseFile(const QString &path);
    // The same, calling `gone` once the dialog has gone, which is when the
    // program goes on with the file: benchmarks time from there.
    static Answer chooseFile(const QString &path, std::function<void()> gone);
    static Answer cancelDialog();

private:
    struct Seen
    {
        QString title;
        QString text;
        QByteArray className;
    };

    void poll();
    void giveUp(const char *why);

    QList<Answer> answers;
    QList<Seen> seen;
    int timeoutMs;
    int elapsedMs = 0;
    bool gaveUp = false;
    // Open when the answer began, then each dialog answered: none of them is
    // a new dialog while it stays open.
    QList<QPointer<QWidget>> known;
    // The dialog that was open when the answer began: the caller's own.
    QPointer<QWidget> alreadyOpen;
    QTimer timer;
};

#endif
