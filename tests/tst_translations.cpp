// The program's texts in every language it has: every text of the
// window, its prompt and its warnings translated, with the toolkit's own
// buttons too; accelerators unique in each menu; and English, silently,
// where no translation exists.

#include "childprocess.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "testsupport.h"
#include "translationloader.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTranslator>
#include <QXmlStreamReader>

using namespace TestSupport;

namespace {

struct Message
{
    QString context;
    QString source;
    QString translation;
    bool finished = false;
};

QList<Message> messagesOf(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("message")) {
            messages << Message();
            messages.last().context = context;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
            messages.last().source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
            messages.last().finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            messages.last().translation = xml.readElementText();
        }
    }
    return messages;
}

// Texts that are the same in every language: the program's name, the
// title template and the shortcut keys.
bool sameInEveryLanguage(const QString &source)
{
    return source == QLatin1String("Quillmere") || source == QLatin1String("%1[*] - %2") ||
           source.startsWith(QLatin1String("Ctrl+"));
}

// Words a language says as English does: Italian menus say "File", Dutch
// ones "Help", and German calls text "Text".
bool borrowed(const QString &language, const QString &source)
{
    if (language == QLatin1String("it"))
        return source == QLatin1String("&File") || source == QLatin1String("File");
    if (language == QLatin1String("nl"))
        return source == QLatin1String("&Help");
    if (language == QLatin1String("de"))
        return source == QLatin1String("Text");
    return false;
}

// What a screen reader calls the window's text area.
QString textAreaName(MainWindow &window)
{
    QAccessibleInterface *area = QAccessible::queryAccessibleInterface(editorOf(window));
    return area ? area->text(QAccessible::Name) : QString();
}

// The accelerator letter of a menu text, or a null character.
QChar acceleratorOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] != QLatin1Char('&'))
                return text[i + 1].toLower();
            ++i;
        }
    }
    return QChar();
}

QString duplicateAccelerator(const QList<QAction *> &actions)
{
    QMap<QChar, QString> seen;
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        const QChar key = acceleratorOf(action->text());
        if (key.isNull())
            return QStringLiteral("no accelerator in ") + action->text();
        if (seen.contains(key))
            return seen[key] + QStringLiteral(" and ") + action->text();
        seen[key] = action->text();
    }
    return QString();
}

// The texts of the unsaved-changes prompt's buttons in this window.
QStringList promptButtons(MainWindow &window)
{
    editorOf(window)->insertPlainText(QStringLiteral("x"));
    QStringList buttons;
    ModalAnswer answer([&buttons](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        box->button(QMessageBox::Cancel)->click();
    });
    QMetaObject::invokeMethod(&window, "newFile");
    editorOf(window)->document()->setModified(false);
    return buttons;
}

// How wide the unsaved-changes prompt of this window comes out.
int promptWidth(MainWindow &window)
{
    editorOf(window)->insertPlainText(QStringLiteral("x"));
    int width = 0;
    ModalAnswer answer([&width](QWidget *box) {
        width = box->width();
        ModalAnswer::clickButton(QMessageBox::Cancel)(box);
    });
    window.close();
    editorOf(window)->document()->setModified(false);
    return answer.answered() ? width : -1;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }
    void cleanup();

    void everyTextIsTranslated_data();
    void everyTextIsTranslated();
    void everyTextOfTheCodeIsInEachLanguage();
    void windowComesOutTranslated_data();
    void windowComesOutTranslated();
    void translatedTextsFit_data();
    void translatedTextsFit();
    void unknownLanguageIsEnglish();
    void oneLanguageAndDirection_data();
    void oneLanguageAndDirection();

private:
    QList<QTranslator *> installed;
};

void TestTranslations::cleanup()
{
    for (QTranslator *translator : std::as_const(installed)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    installed.clear();
    clearStoredSettings();
}

void TestTranslations::everyTextIsTranslated_data()
{
    QTest::addColumn<QString>("language");
    // Every language there is a translation of.
    const QStringList sources = QDir(QStringLiteral(TRANSLATION_SOURCES_PATH))
                                    .entryList({QStringLiteral("quillmere_*.ts")});
    QVERIFY(sources.size() >= 10);
    for (const QString &source : sources) {
        const QString language = source.mid(10).chopped(3);
        QTest::newRow(qPrintable(language)) << language;
    }
}

void TestTranslations::everyTextIsTranslated()
{
    QFETCH(QString, language);
    const QList<Message> messages =
        messagesOf(QStringLiteral(TRANSLATION_SOURCES_PATH "/quillmere_%1.ts").arg(language));
    QVERIFY(messages.size() > 40);

    installed = TranslationLoader::install(qApp, QLocale(language));
    QCOMPARE(installed.size(), 2); // the program's and the toolkit's
    for (const Message &message : messages) {
        QVERIFY2(message.finished && !message.translation.isEmpty(), qPrintable(message.source));
        if (!sameInEveryLanguage(message.source) && !borrowed(language, message.source))
            QVERIFY2(message.translation != message.source, qPrintable(message.source));
        // What the running program gets is what the source says.
        QCOMPARE(QCoreApplication::translate(message.context.toUtf8().constData(),
                                             message.source.toUtf8().constData()),
                 message.translation);
        // The desktop entry's keywords stay a list that ends with a semicolon.
        if (message.context == QLatin1String("Desktop") && message.source.count(u';') > 1) {
            QVERIFY2(message.translation.endsWith(QLatin1Char(';')) &&
                         message.translation.count(u';') > 1,
                     qPrintable(message.translation));
        }
        // The same place markers, so that nothing is lost from a message.
        for (const char *marker : {"%1", "%2", "[*]", "\n"}) {
            QCOMPARE(message.translation.count(QLatin1String(marker)),
                     message.source.count(QLatin1String(marker)));
        }
    }
}

// A text added to the code and not to a language would show in English.
void TestTranslations::everyTextOfTheCodeIsInEachLanguage()
{
    QTemporaryDir place;
    QVERIFY(place.isValid());
    const QString extracted = place.filePath(QStringLiteral("extracted.ts"));
    QProcess lupdate;
    lupdate.start(QStringLiteral(LUPDATE_PATH),
                  {QStringLiteral("-silent"), QStringLiteral(PROGRAM_SOURCES_PATH),
                   QStringLiteral(DESKTOP_TEXTS_PATH), QStringLiteral("-ts"), extracted});
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);
    QSet<QString> code;
    for (const Message &message : messagesOf(extracted))
        code << message.context + QLatin1Char('|') + message.source;
    QVERIFY(code.size() > 40);
    for (const QString &language :
         QDir(QStringLiteral(TRANSLATION_SOURCES_PATH)).entryList({QStringLiteral("*.ts")})) {
        QSet<QString> translated;
        for (const Message &message :
             messagesOf(QStringLiteral(TRANSLATION_SOURCES_PATH "/") + language))
            translated << message.context + QLatin1Char('|') + message.source;
        QCOMPARE(translated, code);
    }
}

void TestTranslations::windowComesOutTranslated_data()
{
    everyTextIsTranslated_data();
}

void TestTranslations::windowComesOutTranslated()
{
    QFETCH(QString, language);
    installed = TranslationLoader::install(qApp, QLocale(language));
    QCOMPARE(installed.size(), 2);

    // The same window in English, to compare with.
    for (QTranslator *translator : std::as_const(installed))
        QCoreApplication::removeTranslator(translator);
    MainWindow plain;
    for (QTranslator *translator : std::as_const(installed))
        QCoreApplication::installTranslator(translator);
    MainWindow window;
    window.show();

    const QList<QAction *> bar = window.menuBar()->actions();
    const QList<QAction *> plainBar = plain.menuBar()->actions();
    QCOMPARE(bar.size(), plainBar.size());
    QVERIFY2(duplicateAccelerator(bar).isEmpty(), qPrintable(duplicateAccelerator(bar)));
    const QList<QAction *> actions = menuActions(window);
    const QList<QAction *> plainActions = menuActions(plain);
    QCOMPARE(actions.size(), plainActions.size());
    for (QAction *menu : bar) {
        if (!menu->menu())
            continue;
        const QString duplicate = duplicateAccelerator(menu->menu()->actions());
        QVERIFY2(duplicate.isEmpty(), qPrintable(duplicate));
    }
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QVERIFY2(actions[i]->text() != plainActions[i]->text(), qPrintable(actions[i]->text()));
        QVERIFY2(actions[i]->statusTip() != plainActions[i]->statusTip(),
                 qPrintable(actions[i]->statusTip()));
        QCOMPARE(actions[i]->shortcut(), plainActions[i]->shortcut());
    }
    const QList<QToolBar *> toolBars = window.findChildren<QToolBar *>();
    QCOMPARE(toolBars.size(), 2);
    for (QToolBar *toolBar : toolBars) {
        const QString title = toolBar->windowTitle();
        QVERIFY2(borrowed(language, title) ||
                     (title != QLatin1String("File") && title != QLatin1String("Edit")),
                 qPrintable(title));
    }
    const QString areaName = textAreaName(window);
    QCOMPARE(areaName, QCoreApplication::translate("MainWindow", "Text"));
    QVERIFY2(borrowed(language, textAreaName(plain)) || areaName != textAreaName(plain),
             qPrintable(areaName));
    QVERIFY(window.statusBar()->currentMessage() != QLatin1String("Ready"));
    QVERIFY(!window.statusBar()->currentMessage().isEmpty());
    // The title keeps its name first and its marker.
    editorOf(window)->insertPlainText(QStringLiteral("x"));
    QCOMPARE(shownTitle(&window), QStringLiteral("untitled.txt* - Quillmere"));

    // The prompt: the program's text, the toolkit's buttons.
    QStringList buttons;
    QString text;
    ModalAnswer answer([&buttons, &text](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        text = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        box->button(QMessageBox::Cancel)->click();
    });
    QMetaObject::invokeMethod(&window, "newFile");
    QVERIFY(answer.answered());
    QCOMPARE(text, QCoreApplication::translate(
                       "MainWindow",
                       "The document has been modified.\nDo you want to save your changes?"));
    QVERIFY(text !=
            QLatin1String("The document has been modified.\nDo you want to save your changes?"));
    QCOMPARE(buttons.size(), 3);
    for (const char *englishButton : {"&Save", "Save", "&Discard", "Discard", "&Cancel", "Cancel"})
        QVERIFY2(!buttons.contains(QLatin1String(englishButton)), qPrintable(buttons.join(u'|')));
}

void TestTranslations::translatedTextsFit_data()
{
    everyTextIsTranslated_data();
}

// At the window's first size a translated text is not cut where the English
// one is whole: each status tip is not much wider than the English ones,
// each menu's title fits the menu bar, and the prompt is not much wider than
// the English one. Widths are compared with the same font for both, as how
// much room a text takes depends on the font.
void TestTranslations::translatedTextsFit()
{
    QFETCH(QString, language);
    MainWindow plain;
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    const QList<QAction *> plainActions = menuActions(plain);
    const int plainPrompt = promptWidth(plain);
    QVERIFY(plainPrompt > 0);

    installed = TranslationLoader::install(qApp, QLocale(language));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(400, 400));

    // The status bar draws a message between 6 pixels from its left and 12
    // from its right. There the widest English tip leaves an eighth of the
    // room or more with DejaVu Sans or Noto Sans; a wider font leaves less,
    // for every language alike. So a translated tip may be as wide as its
    // English one, or up to 15 percent wider than the widest English tip,
    // measured in the same font.
    const QFontMetrics metrics(window.statusBar()->font());
    const QList<QAction *> actions = menuActions(window);
    QCOMPARE(actions.size(), plainActions.size());
    int widestEnglish = 0;
    for (QAction *action : plainActions)
        widestEnglish = qMax(widestEnglish, metrics.horizontalAdvance(action->statusTip()));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const int width = metrics.horizontalAdvance(actions[i]->statusTip());
        const int english = metrics.horizontalAdvance(plainActions[i]->statusTip());
        QVERIFY2(width <= qMax(english, widestEnglish * 115 / 100),
                 qPrintable(QStringLiteral("%1 px, the widest English tip %2 px: %3")
                                .arg(width)
                                .arg(widestEnglish)
                                .arg(actions[i]->statusTip())));
    }
    for (QAction *menu : window.menuBar()->actions()) {
        if (menu->isSeparator())
            continue;
        const QRect place = window.menuBar()->actionGeometry(menu);
        QVERIFY2(!place.isEmpty() && place.right() < window.menuBar()->width(),
                 qPrintable(menu->text()));
    }
    const int prompt = promptWidth(window);
    QVERIFY(prompt > 0);
    QVERIFY2(
        prompt <= qMax(plainPrompt * 3 / 2, 400),
        qPrintable(QStringLiteral("%1 px, the English one %2 px").arg(prompt).arg(plainPrompt)));
}

void TestTranslations::unknownLanguageIsEnglish()
{
    installed = TranslationLoader::install(qApp, QLocale(QStringLiteral("xx_YY")));
    QVERIFY(installed.isEmpty());
    MainWindow window;
    QCOMPARE(window.menuBar()->actions().first()->text(), QStringLiteral("&File"));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Ready"));
}

// The user's languages as the desktop gives them (LANGUAGE, in a child that
// starts with it): the first the program has a translation for is the
// window's language, its texts, the toolkit's buttons and the direction of
// the layout alike; a language that only the toolkit has is passed over.
void TestTranslations::oneLanguageAndDirection_data()
{
    QTest::addColumn<QString>("languages");
    // The program's language found, or empty for English.
    QTest::addColumn<QString>("found");
    QTest::newRow("ar") << QStringLiteral("ar") << QString();
    QTest::newRow("ar:de") << QStringLiteral("ar:de") << QStringLiteral("de");
    QTest::newRow("he:pt_BR") << QStringLiteral("he:pt_BR") << QStringLiteral("pt_BR");
    QTest::newRow("fa:ja:ar") << QStringLiteral("fa:ja:ar") << QStringLiteral("ja");
    QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("de");
}

void TestTranslations::oneLanguageAndDirection()
{
    QFETCH(QString, languages);
    QFETCH(QString, found);
    if (!ChildProcess::inChild()) {
        ChildProcess::Options options;
        options.environment.insert(QStringLiteral("LANGUAGE"), languages);
        const QString failure = ChildProcess::run(QStringLiteral("oneLanguageAndDirection:") +
                                                      QString::fromLatin1(QTest::currentDataTag()),
                                                  options);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }

    // The prompt's buttons in English, before anything is translated.
    QStringList english;
    {
        MainWindow plain;
        english = promptButtons(plain);
    }
    QCOMPARE(english.size(), 3);

    installed = TranslationLoader::install(qApp);
    QStringList files;
    for (QTranslator *translator : std::as_const(installed))
        files << QFileInfo(translator->filePath()).completeBaseName();
    const QStringList expected = found.isEmpty() ? QStringList()
                                                 : QStringList{QStringLiteral("quillmere_") + found,
                                                               QStringLiteral("qtbase_") + found};
    QCOMPARE(files, expected);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    MainWindow window;
    window.show();
    QCOMPARE(window.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(window.menuBar()->layoutDirection(), Qt::LeftToRight);
    const QString file = window.menuBar()->actions().first()->text();
    QCOMPARE(file == QLatin1String("&File"), found.isEmpty());
    const QStringList buttons = promptButtons(window);
    QCOMPARE(buttons.size(), 3);
    if (found.isEmpty())
        QCOMPARE(buttons, english);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (!found.isEmpty())
            QVERIFY2(buttons[i] != english[i], qPrintable(buttons[i]));
        for (const QChar c : buttons[i]) {
            QVERIFY2(c.script() != QChar::Script_Arabic && c.script() != QChar::Script_Hebrew,
                     qPrintable(buttons.join(u'|')));
        }
    }
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
