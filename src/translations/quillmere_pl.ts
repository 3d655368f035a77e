<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>Desktop</name>
    <message>
        <source>Text Editor</source>
        <translation>Edytor tekstu</translation>
    </message>
    <message>
        <source>Edit plain text files</source>
        <translation>Edycja zwykłych plików tekstowych</translation>
    </message>
    <message>
        <source>text;editor;plain text;notepad;</source>
        <translation>tekst;edytor;zwykły tekst;notatnik;</translation>
    </message>
    <message>
        <source>Edit plain text files, one window at a time</source>
        <translation>Edycja zwykłych plików tekstowych, jedno okno naraz</translation>
    </message>
    <message>
        <source>Quillmere is a small editor for plain text files. One window holds one document, with the usual File and Edit menus, toolbars and a status bar.</source>
        <translation>Quillmere to mały edytor zwykłych plików tekstowych. Jedno okno zawiera jeden dokument, ze zwykłymi menu Plik i Edycja, paskami narzędzi i paskiem stanu.</translation>
    </message>
    <message>
        <source>It is made so that nothing of yours is lost:</source>
        <translation>Jest zbudowany tak, by nic Twojego nie zginęło:</translation>
    </message>
    <message>
        <source>a failed save leaves the old file exactly as it was;</source>
        <translation>nieudany zapis pozostawia stary plik dokładnie takim, jaki był;</translation>
    </message>
    <message>
        <source>it asks before unsaved changes would be lost, and before overwriting a file that another program has changed;</source>
        <translation>pyta, zanim niezapisane zmiany zostałyby utracone, i zanim nadpisze plik zmieniony przez inny program;</translation>
    </message>
    <message>
        <source>it opens only clean UTF-8, UTF-16 or UTF-32 text, so what is saved is what was read;</source>
        <translation>otwiera tylko czysty tekst UTF-8, UTF-16 lub UTF-32, więc zapisuje to, co przeczytał;</translation>
    </message>
    <message>
        <source>paste takes plain text only.</source>
        <translation>wklejanie przyjmuje tylko zwykły tekst.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>The file is too large for the memory available</source>
        <translation>Plik jest za duży dla dostępnej pamięci</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>To nie jest zwykły plik</translation>
    </message>
    <message>
        <source>The file is too large for the editor</source>
        <translation>Plik jest za duży dla edytora</translation>
    </message>
    <message>
        <source>Quillmere</source>
        <translation>Quillmere</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
Do you want to overwrite it?</source>
        <translation>%1 został zmieniony na dysku od czasu otwarcia lub zapisania.
Czy chcesz go nadpisać?</translation>
    </message>
    <message>
        <source>About Quillmere</source>
        <translation>O programie Quillmere</translation>
    </message>
    <message>
        <source>The &lt;b&gt;Quillmere&lt;/b&gt; example demonstrates how to write modern GUI applications using Qt, with a menu bar, toolbars, and a status bar.</source>
        <translation>Przykład &lt;b&gt;Quillmere&lt;/b&gt; pokazuje, jak pisać nowoczesne aplikacje graficzne w Qt, z paskiem menu, paskami narzędzi i paskiem stanu.</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nowy</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Create a new file</source>
        <translation>Utwórz nowy plik</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Otwórz...</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Otwórz istniejący plik</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Zapisz</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save the document to disk</source>
        <translation>Zapisz dokument na dysku</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Zapisz &amp;jako...</translation>
    </message>
    <message>
        <source>Save the document under a new name</source>
        <translation>Zapisz dokument pod nową nazwą</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Za&amp;kończ</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Zakończ działanie aplikacji</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Wytnij</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>Wytnij zawartość zaznaczenia do schowka</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopiuj</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Copy the current selection&apos;s contents to the clipboard</source>
        <translation>Kopiuj zawartość zaznaczenia do schowka</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Wk&amp;lej</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>Wklej zawartość schowka w miejsce zaznaczenia</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;O programie</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Pokaż okno informacji o aplikacji</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>O &amp;Qt</translation>
    </message>
    <message>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Pokaż okno informacji o bibliotece Qt</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Plik</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edycja</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Pomo&amp;c</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Plik</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edycja</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Gotowy</translation>
    </message>
    <message>
        <source>The document has been modified.
Do you want to save your changes?</source>
        <translation>Dokument został zmieniony.
Czy chcesz zapisać zmiany?</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Nie można odczytać pliku %1:
%2.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Plik wczytany</translation>
    </message>
    <message>
        <source>Loading: %1%</source>
        <translation>Wczytywanie: %1%</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Nie można zapisać pliku %1:
%2.</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Plik zapisany</translation>
    </message>
    <message>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <source>The file is not valid %1 text</source>
        <translation>Plik nie jest poprawnym tekstem %1</translation>
    </message>
    <message>
        <source>The file contains characters that the editor cannot keep</source>
        <translation>Plik zawiera znaki, których edytor nie może zachować</translation>
    </message>
    <message>
        <source>The file was changed on disk during the save</source>
        <translation>Plik został zmieniony na dysku podczas zapisywania</translation>
    </message>
    <message>
        <source>The temporary file was replaced by another during the save</source>
        <translation>Plik tymczasowy został podczas zapisywania zastąpiony innym</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content was put back</source>
        <translation>%1. Przywrócono poprzednią zawartość pliku</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content could not be put back; it is kept in %2</source>
        <translation>%1. Nie można przywrócić poprzedniej zawartości pliku; jest przechowywana w %2</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Tekst</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
%1 is now a link to %2.
Do you want to overwrite it?</source>
        <translation>%1 został zmieniony na dysku od czasu otwarcia lub zapisania.
%1 jest teraz dowiązaniem do %2.
Czy chcesz go nadpisać?</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which does not exist.
Do you want to create it?</source>
        <translation>%1 jest dowiązaniem do %2, który nie istnieje.
Czy chcesz go utworzyć?</translation>
    </message>
    <message>
        <source>%1 is a link that another user made in a folder that everyone may write; it is not followed</source>
        <translation>%1 jest dowiązaniem utworzonym przez innego użytkownika w folderze, do którego każdy może pisać; nie jest używane</translation>
    </message>
    <message>
        <source>%1 holds the file&apos;s old text, as it was before a save began to overwrite it.</source>
        <translation>%1 zawiera poprzedni tekst pliku, sprzed rozpoczęcia nadpisywania go przez zapis.</translation>
    </message>
    <message>
        <source>%1 holds text of a save that did not finish; it may be incomplete.</source>
        <translation>%1 zawiera tekst niedokończonego zapisu; może być niekompletny.</translation>
    </message>
    <message>
        <source>Saves of %1 that did not finish have left these files:
%2
Nothing has been removed: they are yours to keep or remove.</source>
        <translation>Niedokończone zapisy pliku %1 pozostawiły te pliki:
%2
Nic nie zostało usunięte: to Ty decydujesz, czy je zachować, czy usunąć.</translation>
    </message>
    <message>
        <source>%1. The save&apos;s temporary file %2 could not be removed</source>
        <translation>%1. Nie można usunąć pliku tymczasowego zapisu %2</translation>
    </message>
    <message>
        <source>%1. A copy of the old content is left in %2, which could not be removed</source>
        <translation>%1. Kopia poprzedniej zawartości pozostaje w %2, którego nie można usunąć</translation>
    </message>
    <message>
        <source>%1 was saved, but its old content is still kept in %2, which could not be removed: %3.</source>
        <translation>%1 został zapisany, ale jego poprzednia zawartość pozostaje w %2, którego nie można usunąć: %3.</translation>
    </message>
    <message>
        <source>The file kept changing while it was read</source>
        <translation>Plik zmieniał się nieustannie podczas odczytu</translation>
    </message>
    <message>
        <source>Loading: %1% - then %2</source>
        <translation>Wczytywanie: %1% - potem %2</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>Odczytywanie %1</translation>
    </message>
    <message>
        <source>%1. What was typed while it was read has been dropped</source>
        <translation>%1. To, co wpisano podczas odczytu, zostało odrzucone</translation>
    </message>
    <message>
        <source>The file&apos;s folder has been replaced by another since it was opened or saved</source>
        <translation>Folder pliku został zastąpiony innym od czasu otwarcia lub zapisania</translation>
    </message>
    <message>
        <source>%1 belongs to another user in a folder that everyone may write; it is not written</source>
        <translation>%1 należy do innego użytkownika w folderze, do którego każdy może pisać; nie zostanie zapisany</translation>
    </message>
</context>
</TS>
