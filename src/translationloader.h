#ifndef TRANSLATIONLOADER_H
#define TRANSLATIONLOADER_H

#include <QList>
#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

// Puts the program's texts and the toolkit's own (its dialogs and buttons)
// into the user's language, where translations for it exist; otherwise
// everything stays English, without a word.
class TranslationLoader
{
public:
    // Installs on `application` the translators found for `locale`, owned by
    // the application, and returns them.
    static QList<QTranslator *> install(QCoreApplication *application,
                                        const QLocale &locale = QLocale());

    // Where the program's translations are: share/quillmere/translations
    // beside the folder of the binary, in an installed tree and in the build
    // tree alike.
    static QString folder();
};

#endif
