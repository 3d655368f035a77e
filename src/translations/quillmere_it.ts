<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>Desktop</name>
    <message>
        <source>Text Editor</source>
        <translation>Editor di testo</translation>
    </message>
    <message>
        <source>Edit plain text files</source>
        <translation>Modifica file di testo semplice</translation>
    </message>
    <message>
        <source>text;editor;plain text;notepad;</source>
        <translation>testo;editor;testo semplice;blocco note;</translation>
    </message>
    <message>
        <source>Edit plain text files, one window at a time</source>
        <translation>Modifica file di testo semplice, una finestra alla volta</translation>
    </message>
    <message>
        <source>Quillmere is a small editor for plain text files. One window holds one document, with the usual File and Edit menus, toolbars and a status bar.</source>
        <translation>Quillmere è un piccolo editor di file di testo semplice. Una finestra contiene un documento, con i consueti menu File e Modifica, barre degli strumenti e una barra di stato.</translation>
    </message>
    <message>
        <source>It is made so that nothing of yours is lost:</source>
        <translation>È fatto in modo che nulla di tuo vada perso:</translation>
    </message>
    <message>
        <source>a failed save leaves the old file exactly as it was;</source>
        <translation>un salvataggio non riuscito lascia il vecchio file esattamente com&apos;era;</translation>
    </message>
    <message>
        <source>it asks before unsaved changes would be lost, and before overwriting a file that another program has changed;</source>
        <translation>chiede prima che le modifiche non salvate vadano perse e prima di sovrascrivere un file modificato da un altro programma;</translation>
    </message>
    <message>
        <source>it opens only clean UTF-8, UTF-16 or UTF-32 text, so what is saved is what was read;</source>
        <translation>apre solo testo UTF-8, UTF-16 o UTF-32 pulito, così ciò che viene salvato è ciò che è stato letto;</translation>
    </message>
    <message>
        <source>paste takes plain text only.</source>
        <translation>incolla prende solo testo semplice.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>The file is too large for the memory available</source>
        <translation>Il file è troppo grande per la memoria disponibile</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Non è un file regolare</translation>
    </message>
    <message>
        <source>The file is too large for the editor</source>
        <translation>Il file è troppo grande per l&apos;editor</translation>
    </message>
    <message>
        <source>Quillmere</source>
        <translation>Quillmere</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
Do you want to overwrite it?</source>
        <translation>%1 è stato modificato sul disco da quando è stato aperto o salvato.
Vuoi sovrascriverlo?</translation>
    </message>
    <message>
        <source>About Quillmere</source>
        <translation>Informazioni su Quillmere</translation>
    </message>
    <message>
        <source>The &lt;b&gt;Quillmere&lt;/b&gt; example demonstrates how to write modern GUI applications using Qt, with a menu bar, toolbars, and a status bar.</source>
        <translation>L&apos;esempio &lt;b&gt;Quillmere&lt;/b&gt; mostra come scrivere moderne applicazioni grafiche con Qt, con una barra dei menu, barre degli strumenti e una barra di stato.</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuovo</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Create a new file</source>
        <translation>Crea un nuovo file</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Apri...</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Apri un file esistente</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salva</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save the document to disk</source>
        <translation>Salva il documento sul disco</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Salva &amp;come...</translation>
    </message>
    <message>
        <source>Save the document under a new name</source>
        <translation>Salva il documento con un nuovo nome</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Esci dall&apos;applicazione</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Taglia</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>Taglia il contenuto della selezione negli appunti</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copia</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Copy the current selection&apos;s contents to the clipboard</source>
        <translation>Copia il contenuto della selezione negli appunti</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Incolla</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>Incolla il contenuto degli appunti al posto della selezione</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>I&amp;nformazioni</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Mostra le informazioni sull&apos;applicazione</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Informazioni su &amp;Qt</translation>
    </message>
    <message>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Mostra le informazioni sulla libreria Qt</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aiuto</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>The document has been modified.
Do you want to save your changes?</source>
        <translation>Il documento è stato modificato.
Vuoi salvare le modifiche?</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Impossibile leggere il file %1:
%2.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>File caricato</translation>
    </message>
    <message>
        <source>Loading: %1%</source>
        <translation>Caricamento: %1%</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Impossibile scrivere il file %1:
%2.</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>File salvato</translation>
    </message>
    <message>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <source>The file is not valid %1 text</source>
        <translation>Il file non è testo %1 valido</translation>
    </message>
    <message>
        <source>The file contains characters that the editor cannot keep</source>
        <translation>Il file contiene caratteri che l&apos;editor non può conservare</translation>
    </message>
    <message>
        <source>The file was changed on disk during the save</source>
        <translation>Il file è stato modificato sul disco durante il salvataggio</translation>
    </message>
    <message>
        <source>The temporary file was replaced by another during the save</source>
        <translation>Il file temporaneo è stato sostituito da un altro durante il salvataggio</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content was put back</source>
        <translation>%1. Il vecchio contenuto del file è stato ripristinato</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content could not be put back; it is kept in %2</source>
        <translation>%1. Non è stato possibile ripristinare il vecchio contenuto del file; è conservato in %2</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Testo</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
%1 is now a link to %2.
Do you want to overwrite it?</source>
        <translation>%1 è stato modificato sul disco da quando è stato aperto o salvato.
%1 ora è un collegamento a %2.
Vuoi sovrascriverlo?</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which does not exist.
Do you want to create it?</source>
        <translation>%1 è un collegamento a %2, che non esiste.
Vuoi crearlo?</translation>
    </message>
    <message>
        <source>%1 is a link that another user made in a folder that everyone may write; it is not followed</source>
        <translation>%1 è un collegamento creato da un altro utente in una cartella in cui tutti possono scrivere; non viene seguito</translation>
    </message>
    <message>
        <source>%1 holds the file&apos;s old text, as it was before a save began to overwrite it.</source>
        <translation>%1 contiene il vecchio testo del file, com&apos;era prima che un salvataggio iniziasse a sovrascriverlo.</translation>
    </message>
    <message>
        <source>%1 holds text of a save that did not finish; it may be incomplete.</source>
        <translation>%1 contiene il testo di un salvataggio non terminato; potrebbe essere incompleto.</translation>
    </message>
    <message>
        <source>Saves of %1 that did not finish have left these files:
%2
Nothing has been removed: they are yours to keep or remove.</source>
        <translation>Salvataggi di %1 non terminati hanno lasciato questi file:
%2
Non è stato rimosso nulla: sta a te conservarli o rimuoverli.</translation>
    </message>
    <message>
        <source>%1. The save&apos;s temporary file %2 could not be removed</source>
        <translation>%1. Non è stato possibile rimuovere il file temporaneo %2 del salvataggio</translation>
    </message>
    <message>
        <source>%1. A copy of the old content is left in %2, which could not be removed</source>
        <translation>%1. Una copia del vecchio contenuto resta in %2, che non è stato possibile rimuovere</translation>
    </message>
    <message>
        <source>%1 was saved, but its old content is still kept in %2, which could not be removed: %3.</source>
        <translation>%1 è stato salvato, ma il suo vecchio contenuto resta in %2, che non è stato possibile rimuovere: %3.</translation>
    </message>
    <message>
        <source>The file kept changing while it was read</source>
        <translation>Il file ha continuato a cambiare durante la lettura</translation>
    </message>
    <message>
        <source>Loading: %1% - then %2</source>
        <translation>Caricamento: %1% - poi %2</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>Lettura di %1</translation>
    </message>
    <message>
        <source>%1. What was typed while it was read has been dropped</source>
        <translation>%1. Quanto digitato durante la lettura è stato scartato</translation>
    </message>
    <message>
        <source>The file&apos;s folder has been replaced by another since it was opened or saved</source>
        <translation>La cartella del file è stata sostituita da un&apos;altra da quando è stato aperto o salvato</translation>
    </message>
    <message>
        <source>%1 belongs to another user in a folder that everyone may write; it is not written</source>
        <translation>%1 appartiene a un altro utente in una cartella in cui tutti possono scrivere; non viene scritto</translation>
    </message>
</context>
</TS>
