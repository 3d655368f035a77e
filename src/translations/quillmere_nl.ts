<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>Desktop</name>
    <message>
        <source>Text Editor</source>
        <translation>Teksteditor</translation>
    </message>
    <message>
        <source>Edit plain text files</source>
        <translation>Platte-tekstbestanden bewerken</translation>
    </message>
    <message>
        <source>text;editor;plain text;notepad;</source>
        <translation>tekst;editor;platte tekst;kladblok;</translation>
    </message>
    <message>
        <source>Edit plain text files, one window at a time</source>
        <translation>Platte-tekstbestanden bewerken, één venster tegelijk</translation>
    </message>
    <message>
        <source>Quillmere is a small editor for plain text files. One window holds one document, with the usual File and Edit menus, toolbars and a status bar.</source>
        <translation>Quillmere is een kleine editor voor platte-tekstbestanden. Eén venster bevat één document, met de gebruikelijke menu&apos;s Bestand en Bewerken, werkbalken en een statusbalk.</translation>
    </message>
    <message>
        <source>It is made so that nothing of yours is lost:</source>
        <translation>Hij is zo gemaakt dat niets van u verloren gaat:</translation>
    </message>
    <message>
        <source>a failed save leaves the old file exactly as it was;</source>
        <translation>een mislukte opslag laat het oude bestand precies zoals het was;</translation>
    </message>
    <message>
        <source>it asks before unsaved changes would be lost, and before overwriting a file that another program has changed;</source>
        <translation>hij vraagt het voordat niet-opgeslagen wijzigingen verloren gaan en voordat een bestand wordt overschreven dat een ander programma heeft gewijzigd;</translation>
    </message>
    <message>
        <source>it opens only clean UTF-8, UTF-16 or UTF-32 text, so what is saved is what was read;</source>
        <translation>hij opent alleen zuivere UTF-8-, UTF-16- of UTF-32-tekst, zodat wat wordt opgeslagen is wat werd gelezen;</translation>
    </message>
    <message>
        <source>paste takes plain text only.</source>
        <translation>plakken neemt alleen platte tekst over.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>The file is too large for the memory available</source>
        <translation>Het bestand is te groot voor het beschikbare geheugen</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Geen gewoon bestand</translation>
    </message>
    <message>
        <source>The file is too large for the editor</source>
        <translation>Het bestand is te groot voor de editor</translation>
    </message>
    <message>
        <source>Quillmere</source>
        <translation>Quillmere</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
Do you want to overwrite it?</source>
        <translation>%1 is op de schijf gewijzigd sinds het werd geopend of opgeslagen.
Wilt u het overschrijven?</translation>
    </message>
    <message>
        <source>About Quillmere</source>
        <translation>Over Quillmere</translation>
    </message>
    <message>
        <source>The &lt;b&gt;Quillmere&lt;/b&gt; example demonstrates how to write modern GUI applications using Qt, with a menu bar, toolbars, and a status bar.</source>
        <translation>Het voorbeeld &lt;b&gt;Quillmere&lt;/b&gt; laat zien hoe u met Qt moderne grafische toepassingen schrijft, met een menubalk, werkbalken en een statusbalk.</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nieuw</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Create a new file</source>
        <translation>Een nieuw bestand maken</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Openen...</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Een bestaand bestand openen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>Op&amp;slaan</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save the document to disk</source>
        <translation>Het document op de schijf opslaan</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Opslaan &amp;als...</translation>
    </message>
    <message>
        <source>Save the document under a new name</source>
        <translation>Het document onder een nieuwe naam opslaan</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>A&amp;fsluiten</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>De toepassing afsluiten</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>K&amp;nippen</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>De inhoud van de selectie naar het klembord knippen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopiëren</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Copy the current selection&apos;s contents to the clipboard</source>
        <translation>De inhoud van de selectie naar het klembord kopiëren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Plakken</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>Het klembord op de plaats van de selectie plakken</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Over</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Het Over-venster van de toepassing tonen</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Over &amp;Qt</translation>
    </message>
    <message>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Het Over-venster van de Qt-bibliotheek tonen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Bestand</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Be&amp;werken</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Bestand</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bewerken</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Gereed</translation>
    </message>
    <message>
        <source>The document has been modified.
Do you want to save your changes?</source>
        <translation>Het document is gewijzigd.
Wilt u de wijzigingen opslaan?</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Kan bestand %1 niet lezen:
%2.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Bestand geladen</translation>
    </message>
    <message>
        <source>Loading: %1%</source>
        <translation>Laden: %1%</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Kan bestand %1 niet schrijven:
%2.</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Bestand opgeslagen</translation>
    </message>
    <message>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <source>The file is not valid %1 text</source>
        <translation>Het bestand is geen geldige %1-tekst</translation>
    </message>
    <message>
        <source>The file contains characters that the editor cannot keep</source>
        <translation>Het bestand bevat tekens die de editor niet kan bewaren</translation>
    </message>
    <message>
        <source>The file was changed on disk during the save</source>
        <translation>Het bestand is tijdens het opslaan op de schijf gewijzigd</translation>
    </message>
    <message>
        <source>The temporary file was replaced by another during the save</source>
        <translation>Het tijdelijke bestand is tijdens het opslaan door een ander vervangen</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content was put back</source>
        <translation>%1. De oude inhoud van het bestand is teruggezet</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content could not be put back; it is kept in %2</source>
        <translation>%1. De oude inhoud van het bestand kon niet worden teruggezet; deze is bewaard in %2</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Tekst</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
%1 is now a link to %2.
Do you want to overwrite it?</source>
        <translation>%1 is op de schijf gewijzigd sinds het werd geopend of opgeslagen.
%1 is nu een koppeling naar %2.
Wilt u het overschrijven?</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which does not exist.
Do you want to create it?</source>
        <translation>%1 is een koppeling naar %2, dat niet bestaat.
Wilt u het aanmaken?</translation>
    </message>
    <message>
        <source>%1 is a link that another user made in a folder that everyone may write; it is not followed</source>
        <translation>%1 is een koppeling die een andere gebruiker heeft gemaakt in een map waarin iedereen mag schrijven; deze wordt niet gevolgd</translation>
    </message>
    <message>
        <source>%1 holds the file&apos;s old text, as it was before a save began to overwrite it.</source>
        <translation>%1 bevat de oude tekst van het bestand, zoals die was voordat een opslagactie het begon te overschrijven.</translation>
    </message>
    <message>
        <source>%1 holds text of a save that did not finish; it may be incomplete.</source>
        <translation>%1 bevat tekst van een opslagactie die niet is voltooid; die kan onvolledig zijn.</translation>
    </message>
    <message>
        <source>Saves of %1 that did not finish have left these files:
%2
Nothing has been removed: they are yours to keep or remove.</source>
        <translation>Niet voltooide opslagacties van %1 hebben deze bestanden achtergelaten:
%2
Er is niets verwijderd: u beslist zelf of u ze bewaart of verwijdert.</translation>
    </message>
    <message>
        <source>%1. The save&apos;s temporary file %2 could not be removed</source>
        <translation>%1. Het tijdelijke bestand %2 van de opslagactie kon niet worden verwijderd</translation>
    </message>
    <message>
        <source>%1. A copy of the old content is left in %2, which could not be removed</source>
        <translation>%1. Een kopie van de oude inhoud staat nog in %2, dat niet kon worden verwijderd</translation>
    </message>
    <message>
        <source>%1 was saved, but its old content is still kept in %2, which could not be removed: %3.</source>
        <translation>%1 is opgeslagen, maar de oude inhoud staat nog in %2, dat niet kon worden verwijderd: %3.</translation>
    </message>
    <message>
        <source>The file kept changing while it was read</source>
        <translation>Het bestand bleef veranderen terwijl het werd gelezen</translation>
    </message>
    <message>
        <source>Loading: %1% - then %2</source>
        <translation>Bezig met laden: %1% - daarna %2</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>%1 wordt gelezen</translation>
    </message>
    <message>
        <source>%1. What was typed while it was read has been dropped</source>
        <translation>%1. Wat tijdens het lezen werd getypt, is verworpen</translation>
    </message>
    <message>
        <source>The file&apos;s folder has been replaced by another since it was opened or saved</source>
        <translation>De map van het bestand is sinds het openen of opslaan door een andere vervangen</translation>
    </message>
    <message>
        <source>%1 belongs to another user in a folder that everyone may write; it is not written</source>
        <translation>%1 is van een andere gebruiker in een map waarin iedereen mag schrijven; het wordt niet geschreven</translation>
    </message>
</context>
</TS>
