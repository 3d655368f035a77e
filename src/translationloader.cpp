#include "translationloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

QString TranslationLoader::folder()
{
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../share/quillmere/translations"));
}

QList<QTranslator *> TranslationLoader::install(QCoreApplication *application,
                                                const QLocale &locale)
{
    QList<QTranslator *> installed;
    auto *program = new QTranslator(application);
    if (!program->load(locale, QStringLiteral("quillmere"), QStringLiteral("_"), folder()) ||
        !QCoreApplication::installTranslator(program)) {
        delete program;
        return installed;
    }
    installed << program;

    // The toolkit's texts (its buttons, and the layout direction it reads
    // from them) only in the language the program's own texts were found
    // for: the user's first language may be one only the toolkit has, and
    // the window would then speak two languages in a mirrored layout.
    const QString prefix = QStringLiteral("quillmere_");
    const QString found = QFileInfo(program->filePath()).completeBaseName();
    if (!found.startsWith(prefix))
        return installed;
    auto *toolkit = new QTranslator(application);
    if (toolkit->load(QLocale(found.mid(prefix.size())), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(toolkit)) {
        installed << toolkit;
    } else {
        delete toolkit;
    }
    return installed;
}
