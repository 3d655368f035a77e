<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Desktop</name>
    <message>
        <source>Text Editor</source>
        <translation>Texteditor</translation>
    </message>
    <message>
        <source>Edit plain text files</source>
        <translation>Reine Textdateien bearbeiten</translation>
    </message>
    <message>
        <source>text;editor;plain text;notepad;</source>
        <translation>Text;Editor;reiner Text;Notizblock;</translation>
    </message>
    <message>
        <source>Edit plain text files, one window at a time</source>
        <translation>Reine Textdateien bearbeiten, ein Fenster nach dem anderen</translation>
    </message>
    <message>
        <source>Quillmere is a small editor for plain text files. One window holds one document, with the usual File and Edit menus, toolbars and a status bar.</source>
        <translation>Quillmere ist ein kleiner Editor für reine Textdateien. Ein Fenster enthält ein Dokument, mit den üblichen Menüs Datei und Bearbeiten, Werkzeugleisten und einer Statusleiste.</translation>
    </message>
    <message>
        <source>It is made so that nothing of yours is lost:</source>
        <translation>Er ist so gebaut, dass nichts von Ihnen verloren geht:</translation>
    </message>
    <message>
        <source>a failed save leaves the old file exactly as it was;</source>
        <translation>ein fehlgeschlagenes Speichern lässt die alte Datei genau so, wie sie war;</translation>
    </message>
    <message>
        <source>it asks before unsaved changes would be lost, and before overwriting a file that another program has changed;</source>
        <translation>er fragt, bevor ungespeicherte Änderungen verloren gingen und bevor eine Datei überschrieben würde, die ein anderes Programm geändert hat;</translation>
    </message>
    <message>
        <source>it opens only clean UTF-8, UTF-16 or UTF-32 text, so what is saved is what was read;</source>
        <translation>er öffnet nur sauberen UTF-8-, UTF-16- oder UTF-32-Text, sodass gespeichert wird, was gelesen wurde;</translation>
    </message>
    <message>
        <source>paste takes plain text only.</source>
        <translation>Einfügen übernimmt nur reinen Text.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>The file is too large for the memory available</source>
        <translation>Die Datei ist zu groß für den verfügbaren Speicher</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>The file is too large for the editor</source>
        <translation>Die Datei ist zu groß für den Editor</translation>
    </message>
    <message>
        <source>Quillmere</source>
        <translation>Quillmere</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
Do you want to overwrite it?</source>
        <translation>%1 wurde seit dem Öffnen oder Speichern auf dem Datenträger geändert.
Möchten Sie die Datei überschreiben?</translation>
    </message>
    <message>
        <source>About Quillmere</source>
        <translation>Über Quillmere</translation>
    </message>
    <message>
        <source>The &lt;b&gt;Quillmere&lt;/b&gt; example demonstrates how to write modern GUI applications using Qt, with a menu bar, toolbars, and a status bar.</source>
        <translation>Das Beispiel &lt;b&gt;Quillmere&lt;/b&gt; zeigt, wie man mit Qt moderne grafische Anwendungen mit Menüleiste, Werkzeugleisten und Statusleiste schreibt.</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Create a new file</source>
        <translation>Eine neue Datei anlegen</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Eine vorhandene Datei öffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save the document to disk</source>
        <translation>Das Dokument auf dem Datenträger speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Save the document under a new name</source>
        <translation>Das Dokument unter einem neuen Namen speichern</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Die Anwendung beenden</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>Die Auswahl ausschneiden und in die Zwischenablage legen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Copy the current selection&apos;s contents to the clipboard</source>
        <translation>Den Inhalt der Auswahl in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>Den Inhalt der Zwischenablage an Stelle der Auswahl einfügen</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Das Info-Fenster der Anwendung anzeigen</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Das Info-Fenster der Qt-Bibliothek anzeigen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>The document has been modified.
Do you want to save your changes?</source>
        <translation>Das Dokument wurde geändert.
Möchten Sie Ihre Änderungen speichern?</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht gelesen werden:
%2.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Datei geladen</translation>
    </message>
    <message>
        <source>Loading: %1%</source>
        <translation>Wird geladen: %1 %</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Datei gespeichert</translation>
    </message>
    <message>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <source>The file is not valid %1 text</source>
        <translation>Die Datei ist kein gültiger %1-Text</translation>
    </message>
    <message>
        <source>The file contains characters that the editor cannot keep</source>
        <translation>Die Datei enthält Zeichen, die der Editor nicht bewahren kann</translation>
    </message>
    <message>
        <source>The file was changed on disk during the save</source>
        <translation>Die Datei wurde während des Speicherns auf dem Datenträger geändert</translation>
    </message>
    <message>
        <source>The temporary file was replaced by another during the save</source>
        <translation>Die temporäre Datei wurde während des Speicherns durch eine andere ersetzt</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content was put back</source>
        <translation>%1. Der alte Inhalt der Datei wurde wiederhergestellt</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content could not be put back; it is kept in %2</source>
        <translation>%1. Der alte Inhalt der Datei konnte nicht wiederhergestellt werden; er ist in %2 gesichert</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
%1 is now a link to %2.
Do you want to overwrite it?</source>
        <translation>%1 wurde seit dem Öffnen oder Speichern auf dem Datenträger geändert.
%1 ist jetzt eine Verknüpfung auf %2.
Möchten Sie die Datei überschreiben?</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which does not exist.
Do you want to create it?</source>
        <translation>%1 ist eine Verknüpfung auf %2, das nicht existiert.
Möchten Sie es anlegen?</translation>
    </message>
    <message>
        <source>%1 is a link that another user made in a folder that everyone may write; it is not followed</source>
        <translation>%1 ist eine Verknüpfung, die ein anderer Benutzer in einem Ordner angelegt hat, in den alle schreiben dürfen; ihr wird nicht gefolgt</translation>
    </message>
    <message>
        <source>%1 holds the file&apos;s old text, as it was before a save began to overwrite it.</source>
        <translation>%1 enthält den alten Text der Datei, wie er war, bevor ein Speichervorgang begann, sie zu überschreiben.</translation>
    </message>
    <message>
        <source>%1 holds text of a save that did not finish; it may be incomplete.</source>
        <translation>%1 enthält Text eines Speichervorgangs, der nicht abgeschlossen wurde; er kann unvollständig sein.</translation>
    </message>
    <message>
        <source>Saves of %1 that did not finish have left these files:
%2
Nothing has been removed: they are yours to keep or remove.</source>
        <translation>Nicht abgeschlossene Speichervorgänge von %1 haben diese Dateien hinterlassen:
%2
Nichts wurde entfernt: Sie entscheiden, ob Sie sie behalten oder entfernen.</translation>
    </message>
    <message>
        <source>%1. The save&apos;s temporary file %2 could not be removed</source>
        <translation>%1. Die temporäre Datei %2 des Speichervorgangs konnte nicht entfernt werden</translation>
    </message>
    <message>
        <source>%1. A copy of the old content is left in %2, which could not be removed</source>
        <translation>%1. Eine Kopie des alten Inhalts liegt noch in %2, das nicht entfernt werden konnte</translation>
    </message>
    <message>
        <source>%1 was saved, but its old content is still kept in %2, which could not be removed: %3.</source>
        <translation>%1 wurde gespeichert, aber der alte Inhalt liegt noch in %2, das nicht entfernt werden konnte: %3.</translation>
    </message>
    <message>
        <source>The file kept changing while it was read</source>
        <translation>Die Datei hat sich beim Lesen immer wieder geändert</translation>
    </message>
    <message>
        <source>Loading: %1% - then %2</source>
        <translation>Wird geladen: %1 % – danach %2</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>%1 wird gelesen</translation>
    </message>
    <message>
        <source>%1. What was typed while it was read has been dropped</source>
        <translation>%1. Was während des Lesens eingegeben wurde, wurde verworfen</translation>
    </message>
    <message>
        <source>The file&apos;s folder has been replaced by another since it was opened or saved</source>
        <translation>Der Ordner der Datei wurde seit dem Öffnen oder Speichern durch einen anderen ersetzt</translation>
    </message>
    <message>
        <source>%1 belongs to another user in a folder that everyone may write; it is not written</source>
        <translation>%1 gehört einem anderen Benutzer in einem Ordner, in den jeder schreiben darf; sie wird nicht geschrieben</translation>
    </message>
</context>
</TS>
