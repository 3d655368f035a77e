#include "translationloader.h"

#include <QCoreApplication>
#include <QDir>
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
    const std::pair<QString, QString> catalogues[] = {
        {QStringLiteral("quillmere"), folder()},
        {QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)},
    };
    QList<QTranslator *> installed;
    for (const auto &[name, where] : catalogues) {
        auto *translator = new QTranslator(application);
        if (translator->load(locale, name, QStringLiteral("_"), where) &&
            QCoreApplication::installTranslator(translator)) {
            installed << translator;
        } else {
            delete translator;
        }
    }
    return installed;
}
