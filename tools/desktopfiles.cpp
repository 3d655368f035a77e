// Writes the desktop entry and the AppStream metainfo from their templates
// in src/desktop, with every text in English and in each language of the
// program's translations (src/translations/quillmere_<language>.ts, context
// "Desktop"). The English texts live here only, where lupdate finds them,
// so the files and the translations cannot drift apart.
//
//   desktopfiles TEMPLATE_FOLDER TRANSLATION_FOLDER OUTPUT_FOLDER
//
// In the desktop entry's template, a line "Key=@NAME@" becomes "Key=" with
// the English text, then a "Key[language]=" line for each translation. In
// the metainfo's, a line holding only "<tag>@NAME@</tag>" becomes that
// element in English, then one with xml:lang for each translation.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

// One replaceable text. The English wording does double duty: it is written to the output and it
// is the key under which translations are looked up, so a changed wording finds no translation
// until the .ts files carry the same source text.
struct Text
{
    // The name as it stands between the two @ signs in a template, matched exactly and with case.
    const char *name;
    const char *english;
};

// Keywords are a list that ends with a semicolon, in every language.
const Text texts[] = {
    {"GENERIC_NAME", QT_TRANSLATE_NOOP("Desktop", "Text Editor")},
    {"COMMENT", QT_TRANSLATE_NOOP("Desktop", "Edit plain text files")},
    {"KEYWORDS", QT_TRANSLATE_NOOP("Desktop", "text;editor;plain text;notepad;")},
    {"SUMMARY", QT_TRANSLATE_NOOP("Desktop", "Edit plain text files, one window at a time")},
    {"INTRODUCTION",
     QT_TRANSLATE_NOOP("Desktop", "Quillmere is a small editor for plain text files. One window "
                                  "holds one document, with the usual File and Edit menus, "
                                  "toolbars and a status bar.")},
    {"PROMISE", QT_TRANSLATE_NOOP("Desktop", "It is made so that nothing of yours is lost:")},
    {"FAILED_SAVE",
     QT_TRANSLATE_NOOP("Desktop", "a failed save leaves the old file exactly as it was;")},
    {"ASKS", QT_TRANSLATE_NOOP("Desktop", "it asks before unsaved changes would be lost, and "
                                          "before overwriting a file that another program has "
                                          "changed;")},
    {"CLEAN_TEXT", QT_TRANSLATE_NOOP("Desktop", "it opens only clean UTF-8, UTF-16 or UTF-32 "
                                                "text, so what is saved is what was read;")},
    {"PASTE", QT_TRANSLATE_NOOP("Desktop", "paste takes plain text only.")},
};

// Language -> English text -> its finished translation.
using Translations = QMap<QString, QMap<QString, QString>>;

// Fills the map from each language file in turn. A folder without matching files is no error: the
// map stays empty and the output is then in English alone.
bool readTranslations(const QDir &folder, Translations *translations)
{
    const QStringList files =
        folder.entryList({QStringLiteral("quillmere_*.ts")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        // Cuts off the ten characters of "quillmere_" and the three of ".ts", so
        // "quillmere_pt_BR.ts" gives "pt_BR".
        const QString language = name.mid(10).chopped(3);
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QXmlStreamReader xml(&file);
        // Both outlive a turn of the loop, because a translation element says nothing of its
        // context or source: it belongs to the name and source read last before it.
        QString context, source;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                // Read before the text, since readElementText() moves the reader on to the end tag
                // and the attributes are gone. A type such as "unfinished" or "vanished" marks an
                // entry that must not be used.
                const bool finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                const QString translation = xml.readElementText();
                if (context == QLatin1String("Desktop") && finished && !translation.isEmpty())
                    (*translations)[language][source] = translation;
            }
        }
        // A parse error also ends the loop above, as atEnd() is then true, so a broken file is
        // told from a complete one only here.
        if (xml.hasError()) {
            std::fprintf(stderr, "desktopfiles: %s: %s\n", qPrintable(name),
                         qPrintable(xml.errorString()));
            return false;
        }
    }
    return true;
}

// Returns a pointer into the static table, which the caller need not free, or null for an unknown
// name.
const Text *textNamed(const QString &name)
{
    for (const Text &text : texts) {
        if (name == QLatin1String(text.name))
            return &text;
    }
    return nullptr;
}

// Returns the file, or an empty string after telling why not.
QString expand(const QString &templateText, const Translations &translations, bool xml)
{
    const QRegularExpression entry(QStringLiteral("^([A-Za-z]+)=@([A-Z_]+)@$"));
    // The \2 demands that the closing tag repeat the opening one. The indent is captured so that
    // the added translations line up with the English element.
    const QRegularExpression element(QStringLiteral("^(\\s*)<([a-z]+)>@([A-Z_]+)@</\\2>$"));
    QStringList out;
    for (const QString &line : templateText.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = (xml ? element : entry).match(line);
        if (!match.hasMatch()) {
            // A line with an @ that fits neither form stops the run, so that a mistyped
            // placeholder cannot reach the output. "Comment=@COMMENT@ now" is refused this way.
            if (line.contains(QLatin1Char('@'))) {
                std::fprintf(stderr, "desktopfiles: a placeholder out of place: %s\n",
                             qPrintable(line));
                return QString();
            }
            out << line;
            continue;
        }
        // The XML pattern has the indent as an extra first group, which moves the key and the name
        // up by one.
        const Text *text = textNamed(match.captured(xml ? 3 : 2));
        if (!text) {
            std::fprintf(stderr, "desktopfiles: no text for %s\n", qPrintable(line));
            return QString();
        }
        const QString english = QString::fromUtf8(text->english);
        const QString indent = xml ? match.captured(1) : QString();
        const QString key = match.captured(xml ? 2 : 1);
        auto add = [&](const QString &language, const QString &value) {
            if (!xml) {
                // An empty language stands for English and gives "Comment=...", while "de" gives
                // "Comment[de]=...".
                out << key +
                           (language.isEmpty() ? QString()
                                               : QLatin1Char('[') + language + QLatin1Char(']')) +
                           QLatin1Char('=') + value;
            } else {
                const QString lang = language.isEmpty()
                                         ? QString()
                                         : QStringLiteral(" xml:lang=\"%1\"").arg(language);
                // One arg() call with all four values fills the places in a single pass, so a
                // percent sign and digit within a text are not taken for another place. Escaping
                // keeps & and < in a text from breaking the XML.
                out << QStringLiteral("%1<%2%3>%4</%2>")
                           .arg(indent, key, lang, value.toHtmlEscaped());
            }
        };
        add(QString(), english);
        // The map is sorted by language, so the same input gives the same order of lines.
        for (auto it = translations.cbegin(); it != translations.cend(); ++it) {
            // A language without this text yields an empty string and gets no line, which leaves
            // its readers the English one.
            const QString translation = it.value().value(english);
            if (!translation.isEmpty())
                add(it.key(), translation);
        }
    }
    // Splitting at each newline and joining with it again keeps the template's final newline, as
    // the last piece is then empty.
    return out.join(QLatin1Char('\n'));
}

bool generate(const QDir &templates, const QString &name, const Translations &translations,
              const QDir &output)
{
    QFile in(templates.filePath(name + QStringLiteral(".in")));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "desktopfiles: cannot read %s\n", qPrintable(in.fileName()));
        return false;
    }
    // The ending of the name picks the syntax: ".xml" for elements, anything else for key lines.
    const QString expanded =
        expand(QString::fromUtf8(in.readAll()), translations, name.endsWith(QLatin1String(".xml")));
    // Checked before the output is opened, which would truncate it: a template that fails leaves
    // the earlier file alone. An empty template counts as a failure too.
    if (expanded.isEmpty())
        return false;
    QFile out(output.filePath(name));
    if (!out.open(QIODevice::WriteOnly) || out.write(expanded.toUtf8()) < 0) {
        std::fprintf(stderr, "desktopfiles: cannot write %s\n", qPrintable(out.fileName()));
        return false;
    }
    return true;
}

} // namespace

// Returns 2 for wrong usage, 1 when reading or writing fails and 0 on success, so a build can stop
// on it.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: desktopfiles TEMPLATE_FOLDER TRANSLATION_FOLDER "
                             "OUTPUT_FOLDER\n");
        return 2;
    }
    Translations translations;
    if (!readTranslations(QDir(arguments[2]), &translations))
        return 1;
    const QDir templates(arguments[1]);
    const QDir output(arguments[3]);
    // The first failure ends the run, and a file written before it stays.
    for (const char *name : {"quillmere.desktop", "org.brimvale.quillmere.metainfo.xml"}) {
        if (!generate(templates, QString::fromLatin1(name), translations, output))
            return 1;
    }
    return 0;
}
