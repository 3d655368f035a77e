// The compiled-in icons: present from the start, in the format the toolbar
// expects, and reproducible by the generator in tools/.

#include "childprocess.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// The order matters in generatorReproducesTheIcons, which picks a neighbour by position; where a
// listing of the folder is compared, a copy is sorted first.
const QStringList iconNames = {"new.png", "open.png", "save.png",
                               "cut.png", "copy.png", "paste.png"};

// The picture the toolkit takes on a screen of twice the density.
QString doubled(QString name)
{
    return name.replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
}

// Looks only for the six plain pictures, and stops at the first that is absent. It needs no
// application object, so main can call it before there is one.
bool allIconsResolve()
{
    for (const QString &name : iconNames) {
        if (!QFile::exists(QStringLiteral(":/images/") + name))
            return false;
    }
    return true;
}

} // namespace

// Most checks read the pictures through ":/images/", while the two generator tests run the drawing
// tool into a temporary folder and compare its output with the committed pictures. The one fact
// the tests cannot find out for themselves, whether the icons resolved before QApplication was
// made, is handed in through the constructor.
class TestResources : public QObject
{
    Q_OBJECT

public:
    explicit TestResources(bool resolvedEarly) : resolvedBeforeApplication(resolvedEarly) {}

private slots:
    void resolveBeforeTheApplicationExists();
    void collectionHoldsExactlyTheSixIcons();
    void toolbarIconsAreSharpAtTwiceTheDensity();
    void iconFormat_data();
    void iconFormat();
    void generatorReproducesTheIcons();
    void generatorReproducesTheApplicationIcon();

private:
    bool resolvedBeforeApplication;
};

void TestResources::resolveBeforeTheApplicationExists()
{
    QVERIFY(resolvedBeforeApplication);
}

void TestResources::collectionHoldsExactlyTheSixIcons()
{
    // The icon collection alone: the six pictures.
    QStringList six = iconNames;
    // A directory listing comes back sorted by name, so the expected list has to be sorted too.
    six.sort();
    // Unregisters the double-density collection, so that the listing below shows only what the
    // base collection holds.
    Q_CLEANUP_RESOURCE(hidpi);
    const QStringList alone =
        QDir(QStringLiteral(":/images")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Registered again before the comparison, not after it: a failing QCOMPARE returns at once,
    // and the tests that follow would then run without the @2x pictures.
    Q_INIT_RESOURCE(hidpi);
    QCOMPARE(alone, six);
    // With the pictures for twice the density beside them.
    QStringList expected = iconNames;
    for (const QString &name : iconNames)
        expected << doubled(name);
    expected.sort();
    QCOMPARE(QDir(QStringLiteral(":/images")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             expected);
    // One folder directly under the root; anything else there is the toolkit's own.
    const QStringList top = QDir(QStringLiteral(":/")).entryList(QDir::AllEntries);
    QVERIFY2(top.contains(QStringLiteral("images")), qPrintable(top.join(u' ')));
}

void TestResources::iconFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    // Twelve rows, tagged by file name: 32 pixels a side for a plain picture, 64 for its double.
    for (const QString &name : iconNames) {
        QTest::newRow(qPrintable(name)) << QStringLiteral(":/images/") + name << 32;
        QTest::newRow(qPrintable(doubled(name)))
            << QStringLiteral(":/images/") + doubled(name) << 64;
    }
}

// Each action's icon gives the 64-pixel picture where two device pixels make
// one, not the 32-pixel one scaled up.
void TestResources::toolbarIconsAreSharpAtTwiceTheDensity()
{
    // Qt reads the scale factor from the environment when the application starts, so this process
    // cannot change its own. The parent runs this same test in a child with the factor set,
    // reports what it returns (empty for success) and stops; only the child goes on to the checks
    // below.
    if (!ChildProcess::inChild()) {
        ChildProcess::Options options;
        options.environment[QStringLiteral("QT_SCALE_FACTOR")] = QStringLiteral("2");
        const QString failure =
            ChildProcess::run(QStringLiteral("toolbarIconsAreSharpAtTwiceTheDensity"), options);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    MainWindow window;
    int withIcons = 0;
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->icon().isNull())
            continue;
        ++withIcons;
        // The size asked for is in logical pixels: 32 at a ratio of 2 gives a pixmap of 64 by 64
        // device pixels.
        const QPixmap pixmap = action->icon().pixmap(QSize(32, 32));
        QCOMPARE(pixmap.size(), QSize(64, 64));
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        bool matched = false;
        for (const QString &name : iconNames) {
            // An action does not tell which file its icon came from, so the picture is compared
            // with each of the six doubles until one matches.
            matched = matched ||
                      TestSupport::imageDifference(
                          pixmap.toImage(), QImage(QStringLiteral(":/images/") + doubled(name)))
                          .isEmpty();
        }
        QVERIFY2(matched, qPrintable(action->text()));
    }
    // Actions without an icon are skipped above, so without this count a window with no icons at
    // all would pass.
    QCOMPARE(withIcons, 6);
}

void TestResources::iconFormat()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    // PNG signature, then the IHDR chunk: width, height, bit depth, colour
    // type, compression, filter, interlace.
    QVERIFY(bytes.size() > 33);
    QCOMPARE(bytes.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QCOMPARE(bytes.mid(12, 4), QByteArray("IHDR"));
    // Bytes 8 to 11 hold the chunk's length and 12 to 15 its type, so the data starts at 16. PNG
    // stores its numbers big-endian.
    const auto *header = reinterpret_cast<const uchar *>(bytes.constData() + 16);
    QCOMPARE(qFromBigEndian<quint32>(header), quint32(size));
    QCOMPARE(qFromBigEndian<quint32>(header + 4), quint32(size));
    QCOMPARE(int(header[8]), 8);  // bits per channel
    QCOMPARE(int(header[9]), 6);  // colour with alpha
    QCOMPARE(int(header[12]), 0); // not interlaced

    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());

    int transparent = 0, partial = 0, opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            if (alpha == 0)
                ++transparent;
            else if (alpha == 255)
                ++opaque;
            else
                ++partial;
        }
    }
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // transparent background
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
    // The minimums are the same for both sizes, out of 1024 pixels at 32 a side and 4096 at 64.
    QVERIFY2(partial > 10, "outlines are anti-aliased");
    QVERIFY2(opaque > 100, "a picture is drawn");
    QVERIFY(transparent > 50);
}

void TestResources::generatorReproducesTheIcons()
{
    QTemporaryDir output;
    QVERIFY(output.isValid());
    QProcess generator;
    generator.start(QStringLiteral(DRAWICONS_PATH), {output.path()});
    // Also false if the tool could not be started. The exit code below means something only after
    // a normal exit, hence the order of the checks.
    QVERIFY(generator.waitForFinished(30000));
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(generator.exitCode(), 0);

    QStringList names = iconNames;
    for (const QString &name : iconNames)
        names << doubled(name);
    for (const QString &name : names) {
        const QImage drawn(output.filePath(name));
        const QImage committed(QStringLiteral(":/images/") + name);
        QVERIFY2(!drawn.isNull(), qPrintable(name));
        const QString difference = TestSupport::imageDifference(drawn, committed);
        QVERIFY2(difference.isEmpty(),
                 qPrintable(name + QStringLiteral(" differs from what tools/drawicons draws: ") +
                            difference));
        // A neighbour's picture is no match: the tolerance is for rounding only.
        const QString other = names[(names.indexOf(name) + 2) % names.size()];
        QVERIFY(!TestSupport::imageDifference(drawn, QImage(QStringLiteral(":/images/") + other))
                     .isEmpty());
    }
}

void TestResources::generatorReproducesTheApplicationIcon()
{
    QTemporaryDir output;
    QVERIFY(output.isValid());
    QProcess generator;
    generator.start(QStringLiteral(DRAWICONS_PATH),
                    {QStringLiteral("--application"), output.path()});
    QVERIFY(generator.waitForFinished(30000));
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(generator.exitCode(), 0);

    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        for (int scale : {1, 2}) {
            // Size 16 at scale 2 gives "16x16@2/apps/quillmere.png", a picture of 32 by 32 pixels;
            // at scale 1 the suffix is empty.
            const QString name = QStringLiteral("%1x%1%2/apps/quillmere.png")
                                     .arg(size)
                                     .arg(scale > 1 ? QStringLiteral("@2") : QString());
            const QImage drawn(output.filePath(name));
            // Read from a folder on disk, not from the compiled-in resources.
            const QImage committed(QStringLiteral(APPLICATION_ICONS_PATH "/") + name);
            QVERIFY2(!drawn.isNull() && !committed.isNull(), qPrintable(name));
            QCOMPARE(committed.size(), QSize(size * scale, size * scale));
            QVERIFY(committed.hasAlphaChannel());
            const QString difference = TestSupport::imageDifference(drawn, committed);
            QVERIFY2(difference.isEmpty(),
                     qPrintable(name +
                                QStringLiteral(" differs from what tools/drawicons draws: ") +
                                difference));
        }
    }
}

int main(int argc, char **argv)
{
    // Checked before the application object exists: the collection registers
    // itself at load time.
    const bool resolvedBeforeApplication = allIconsResolve();
    QApplication app(argc, argv);
    TestResources test(resolvedBeforeApplication);
    // The result is the number of failed tests, so the process exits with 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resources.moc"
