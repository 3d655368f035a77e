#ifndef TRANSLATIONLOADER_H
#define TRANSLATIONLOADER_H

#include <QList>
#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

// Puts the program's texts and the toolkit's own (its dialogs and buttons)
// into the first of the user's languages that the program has a translation
// for, and the toolkit's into that same language only; with none of them,
// everything stays English and left to right, without a word.
class TranslationLoader
{
public:
    // Installs on `application` the translators found for `locale`, owned by
    // the application, and returns them: the program's first, then the
    // toolkit's for the language of the program's, if the toolkit has it.
    static QList<QTranslator *> install(QCoreApplication *application,
                                        const QLocale &locale = QLocale());

    // Where the program's translations are: share/quillmere/translations
    // beside the folder of the binary, in an installed tree and in the build
    // tree alike.
    static QString folder();
};

#endif
