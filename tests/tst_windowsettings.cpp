// The window's position and size: read once at construction, written only
// when a close goes ahead.

#include "childprocess.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "settingsfile.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>

using namespace TestSupport;

namespace {

QSettings store()
{
    return QSettings(QStringLiteral("Brimvale"), QStringLiteral("Quillmere Example"));
}

} // namespace

class TestWindowSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { clearStoredSettings(); }
    void cleanup() { clearStoredSettings(); }

    void defaultsWhenNothingIsStored();
    void storedValuesAreAppliedUnchecked_data();
    void storedValuesAreAppliedUnchecked();
    void acceptedCloseStoresWhatTheNextWindowShows();
    void refusedCloseStoresNothing();
    void settingsFileThatIsNoFileIsLeftAlone_data();
    void settingsFileThatIsNoFileIsLeftAlone();
};

void TestWindowSettings::initTestCase()
{
    useTestSettings();
    // The store must be the test location, never the user's own.
    QVERIFY(store().fileName().contains(QStringLiteral(".qttest")));
    // The file looked at before the store opens is the store's own.
    QCOMPARE(SettingsFile::pathOf(QStringLiteral("Brimvale"), QStringLiteral("Quillmere Example")),
             store().fileName());
}

void TestWindowSettings::defaultsWhenNothingIsStored()
{
    MainWindow window;
    QCOMPARE(window.size(), QSize(400, 400));
    QCOMPARE(window.pos(), QPoint(200, 200));
    QVERIFY(store().allKeys().isEmpty()); // reading writes nothing
}

void TestWindowSettings::storedValuesAreAppliedUnchecked_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("size");
    QTest::newRow("on screen") << QPoint(50, 60) << QSize(500, 300);
    QTest::newRow("outside every screen") << QPoint(-5000, 12000) << QSize(640, 480);
}

void TestWindowSettings::storedValuesAreAppliedUnchecked()
{
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);
    {
        QSettings settings = store();
        settings.setValue(QStringLiteral("pos"), pos);
        settings.setValue(QStringLiteral("size"), size);
    }
    MainWindow window;
    QCOMPARE(window.pos(), pos);
    QCOMPARE(window.size(), size);
}

void TestWindowSettings::acceptedCloseStoresWhatTheNextWindowShows()
{
    QPoint closedAt;
    QSize closedWith;
    {
        MainWindow first;
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        first.resize(520, 410);
        first.move(130, 90);
        QTRY_COMPARE(first.pos(), QPoint(130, 90));
        // Nothing is stored on moves or resizes.
        QVERIFY(store().allKeys().isEmpty());

        QVERIFY(first.close());
        closedAt = first.pos();
        closedWith = first.size();
    }
    QCOMPARE(store().value(QStringLiteral("pos")).toPoint(), closedAt);
    QCOMPARE(store().value(QStringLiteral("size")).toSize(), closedWith);
    QCOMPARE(closedWith, QSize(520, 410));

    MainWindow second;
    QCOMPARE(second.pos(), closedAt);
    QCOMPARE(second.size(), closedWith);
}

void TestWindowSettings::refusedCloseStoresNothing()
{
    {
        QSettings settings = store();
        settings.setValue(QStringLiteral("pos"), QPoint(10, 20));
        settings.setValue(QStringLiteral("size"), QSize(300, 200));
    }
    MainWindow window;
    window.show();
    window.move(250, 260);
    editorOf(window)->insertPlainText(QStringLiteral("unsaved"));

    // Cancel at the prompt, and Save with the save dialog cancelled.
    ModalAnswer cancel(ModalAnswer::clickButton(QMessageBox::Cancel));
    QVERIFY(!window.close());
    QVERIFY(cancel.answered());
    ModalAnswer saveThenCancel(
        {ModalAnswer::clickButton(QMessageBox::Save), ModalAnswer::cancelDialog()});
    QVERIFY(!window.close());
    QVERIFY(saveThenCancel.answered());

    QVERIFY(window.isVisible());
    QCOMPARE(store().value(QStringLiteral("pos")).toPoint(), QPoint(10, 20));
    QCOMPARE(store().value(QStringLiteral("size")).toSize(), QSize(300, 200));
}

void TestWindowSettings::settingsFileThatIsNoFileIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
}

// A store that is a FIFO would block the program before its window appears;
// one that is a folder holds no settings. The window opens at its defaults
// and closes without touching either.
void TestWindowSettings::settingsFileThatIsNoFileIsLeftAlone()
{
    QFETCH(QString, kind);
    // A regression blocks: in a child, that fails when its time is up.
    if (!ChildProcess::inChild()) {
        ChildProcess::Options options;
        options.timeoutMs = 20000;
        const QString function =
            QStringLiteral("settingsFileThatIsNoFileIsLeftAlone:") + QTest::currentDataTag();
        const QString failure = ChildProcess::run(function, options);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    const QString path = store().fileName();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (kind == QLatin1String("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else
        QVERIFY(QDir().mkdir(path));
    // Gone before cleanup() opens the store again.
    auto removal = qScopeGuard([path] {
        if (!QFile::remove(path))
            QDir().rmdir(path);
    });

    {
        MainWindow window;
        QCOMPARE(window.size(), QSize(400, 400));
        QCOMPARE(window.pos(), QPoint(200, 200));
        window.show();
        QVERIFY(window.close());
    }
    struct stat status;
    QVERIFY(::lstat(QFile::encodeName(path).constData(), &status) == 0);
    QVERIFY(kind == QLatin1String("fifo") ? S_ISFIFO(status.st_mode) : S_ISDIR(status.st_mode));
    QCOMPARE(QDir(QFileInfo(path).absolutePath())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{QFileInfo(path).fileName()});
}

QTEST_MAIN(TestWindowSettings)
#include "tst_windowsettings.moc"
