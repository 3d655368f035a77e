// The helper that answers dialogs for the tests and benchmarks: where an
// answer does not close its dialog, the call that showed it must still
// return, with the answer reported as not given, instead of blocking the run.

#include "modalanswer.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

class TestModalAnswer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::useTestSettings(); }

    // Accepting a file that does not exist makes the file dialog show a
    // warning box over itself, which no answer was given for.
    void fileDialogGivenAMissingFileReturns()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString missing = folder.filePath(QStringLiteral("missing.txt"));
        QString chosen = QStringLiteral("not returned");
        QElapsedTimer elapsed;
        elapsed.start();
        {
            ModalAnswer answer(ModalAnswer::chooseFile(missing), 500);
            chosen =
                QFileDialog::getOpenFileName(nullptr, QStringLiteral("Open"), folder.path(),
                                             QString(), nullptr, QFileDialog::DontUseNativeDialog);
            QVERIFY(!answer.answered());
            QCOMPARE(answer.className(1), QByteArray("QMessageBox"));
        }
        QVERIFY(chosen.isEmpty());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY2(elapsed.elapsed() < 10000, "gave up well after its timeout");
    }

    // The same with a box that the answer leaves open.
    void boxLeftOpenByItsAnswerReturns()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Quillmere"), QStringLiteral("Go?"),
                        QMessageBox::Yes | QMessageBox::No);
        ModalAnswer answer([](QWidget *) {}, 300);
        const int result = box.exec();
        QVERIFY(!answer.answered());
        QVERIFY(result != QMessageBox::Yes);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

QTEST_MAIN(TestModalAnswer)
#include "tst_modalanswer.moc"
