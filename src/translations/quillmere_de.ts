<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../documentfile.cpp" line="54"/>
        <source>The file is too large for the memory available</source>
        <translation>Die Datei ist zu groß für den verfügbaren Speicher</translation>
    </message>
    <message>
        <location filename="../documentfile.cpp" line="95"/>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <location filename="../documentfile.cpp" line="49"/>
        <source>The file is too large for the editor</source>
        <translation>Die Datei ist zu groß für den Editor</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="40"/>
        <location filename="../mainwindow.cpp" line="279"/>
        <location filename="../mainwindow.cpp" line="345"/>
        <source>Quillmere</source>
        <translation>Quillmere</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="66"/>
        <source>%1 has been changed on disk since it was opened or saved.
Do you want to overwrite it?</source>
        <translation>%1 wurde seit dem Öffnen oder Speichern auf dem Datenträger geändert.
Möchten Sie die Datei überschreiben?</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="138"/>
        <source>About Quillmere</source>
        <translation>Über Quillmere</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="139"/>
        <source>The &lt;b&gt;Quillmere&lt;/b&gt; example demonstrates how to write modern GUI applications using Qt, with a menu bar, toolbars, and a status bar.</source>
        <translation>Das Beispiel &lt;b&gt;Quillmere&lt;/b&gt; zeigt, wie man mit Qt moderne grafische Anwendungen mit Menüleiste, Werkzeugleisten und Statusleiste schreibt.</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="161"/>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="161"/>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="162"/>
        <source>Create a new file</source>
        <translation>Eine neue Datei anlegen</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="163"/>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="163"/>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="164"/>
        <source>Open an existing file</source>
        <translation>Eine vorhandene Datei öffnen</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="165"/>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="165"/>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="166"/>
        <source>Save the document to disk</source>
        <translation>Das Dokument auf dem Datenträger speichern</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="167"/>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="168"/>
        <source>Save the document under a new name</source>
        <translation>Das Dokument unter einem neuen Namen speichern</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="169"/>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="169"/>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="170"/>
        <source>Exit the application</source>
        <translation>Die Anwendung beenden</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="171"/>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="171"/>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="172"/>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>Den Inhalt der Auswahl ausschneiden und in die Zwischenablage legen</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="173"/>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="173"/>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="174"/>
        <source>Copy the current selection&apos;s contents to the clipboard</source>
        <translation>Den Inhalt der Auswahl in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="176"/>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="176"/>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="177"/>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>Den Inhalt der Zwischenablage an Stelle der Auswahl einfügen</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="179"/>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="180"/>
        <source>Show the application&apos;s About box</source>
        <translation>Das Info-Fenster der Anwendung anzeigen</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="181"/>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="182"/>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Das Info-Fenster der Qt-Bibliothek anzeigen</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="208"/>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="216"/>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="223"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="230"/>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="235"/>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="243"/>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="280"/>
        <source>The document has been modified.
Do you want to save your changes?</source>
        <translation>Das Dokument wurde geändert.
Möchten Sie Ihre Änderungen speichern?</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="293"/>
        <location filename="../mainwindow.cpp" line="307"/>
        <source>Cannot read file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht gelesen werden:
%2.</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="311"/>
        <source>File loaded</source>
        <translation>Datei geladen</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="318"/>
        <location filename="../mainwindow.cpp" line="329"/>
        <source>Cannot write file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="333"/>
        <source>File saved</source>
        <translation>Datei gespeichert</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="345"/>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <location filename="../strictdecoder.cpp" line="61"/>
        <source>The file is not valid %1 text</source>
        <translation>Die Datei ist kein gültiger %1-Text</translation>
    </message>
    <message>
        <location filename="../strictdecoder.cpp" line="69"/>
        <source>The file contains characters that the editor cannot keep</source>
        <translation>Die Datei enthält Zeichen, die der Editor nicht bewahren kann</translation>
    </message>
    <message>
        <location filename="../safewriter.cpp" line="211"/>
        <source>The file was changed on disk during the save</source>
        <translation>Die Datei wurde während des Speicherns auf dem Datenträger geändert</translation>
    </message>
    <message>
        <location filename="../safewriter.cpp" line="440"/>
        <source>The temporary file was replaced by another during the save</source>
        <translation>Die temporäre Datei wurde während des Speicherns durch eine andere ersetzt</translation>
    </message>
    <message>
        <location filename="../safewriter.cpp" line="536"/>
        <source>%1. The file&apos;s old content was put back</source>
        <translation>%1. Der alte Inhalt der Datei wurde wiederhergestellt</translation>
    </message>
    <message>
        <location filename="../safewriter.cpp" line="543"/>
        <source>%1. The file&apos;s old content could not be put back; it is kept in %2</source>
        <translation>%1. Der alte Inhalt der Datei konnte nicht wiederhergestellt werden; er ist in %2 gesichert</translation>
    </message>
</context>
</TS>
