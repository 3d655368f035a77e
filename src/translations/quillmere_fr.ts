<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Desktop</name>
    <message>
        <source>Text Editor</source>
        <translation>Éditeur de texte</translation>
    </message>
    <message>
        <source>Edit plain text files</source>
        <translation>Modifier des fichiers texte brut</translation>
    </message>
    <message>
        <source>text;editor;plain text;notepad;</source>
        <translation>texte;éditeur;texte brut;bloc-notes;</translation>
    </message>
    <message>
        <source>Edit plain text files, one window at a time</source>
        <translation>Modifier des fichiers texte brut, une fenêtre à la fois</translation>
    </message>
    <message>
        <source>Quillmere is a small editor for plain text files. One window holds one document, with the usual File and Edit menus, toolbars and a status bar.</source>
        <translation>Quillmere est un petit éditeur de fichiers texte brut. Une fenêtre contient un document, avec les menus habituels Fichier et Édition, des barres d&apos;outils et une barre d&apos;état.</translation>
    </message>
    <message>
        <source>It is made so that nothing of yours is lost:</source>
        <translation>Il est conçu pour que rien de ce qui vous appartient ne soit perdu :</translation>
    </message>
    <message>
        <source>a failed save leaves the old file exactly as it was;</source>
        <translation>un enregistrement qui échoue laisse l&apos;ancien fichier exactement tel qu&apos;il était ;</translation>
    </message>
    <message>
        <source>it asks before unsaved changes would be lost, and before overwriting a file that another program has changed;</source>
        <translation>il demande avant que des modifications non enregistrées ne soient perdues, et avant d&apos;écraser un fichier qu&apos;un autre programme a modifié ;</translation>
    </message>
    <message>
        <source>it opens only clean UTF-8, UTF-16 or UTF-32 text, so what is saved is what was read;</source>
        <translation>il n&apos;ouvre que du texte UTF-8, UTF-16 ou UTF-32 propre, si bien que ce qui est enregistré est ce qui a été lu ;</translation>
    </message>
    <message>
        <source>paste takes plain text only.</source>
        <translation>le collage ne prend que du texte brut.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>The file is too large for the memory available</source>
        <translation>Le fichier est trop volumineux pour la mémoire disponible</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>The file is too large for the editor</source>
        <translation>Le fichier est trop volumineux pour l&apos;éditeur</translation>
    </message>
    <message>
        <source>Quillmere</source>
        <translation>Quillmere</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
Do you want to overwrite it?</source>
        <translation>%1 a été modifié sur le disque depuis son ouverture ou son enregistrement.
Voulez-vous l&apos;écraser ?</translation>
    </message>
    <message>
        <source>About Quillmere</source>
        <translation>À propos de Quillmere</translation>
    </message>
    <message>
        <source>The &lt;b&gt;Quillmere&lt;/b&gt; example demonstrates how to write modern GUI applications using Qt, with a menu bar, toolbars, and a status bar.</source>
        <translation>L&apos;exemple &lt;b&gt;Quillmere&lt;/b&gt; montre comment écrire des applications graphiques modernes avec Qt, avec une barre de menus, des barres d&apos;outils et une barre d&apos;état.</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Create a new file</source>
        <translation>Créer un nouveau fichier</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Ouvrir un fichier existant</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save the document to disk</source>
        <translation>Enregistrer le document sur le disque</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>Save the document under a new name</source>
        <translation>Enregistrer le document sous un nouveau nom</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Quitter l&apos;application</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>Couper le contenu de la sélection vers le presse-papiers</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Copy the current selection&apos;s contents to the clipboard</source>
        <translation>Copier le contenu de la sélection dans le presse-papiers</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>Coller le contenu du presse-papiers à la place de la sélection</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Afficher la boîte À propos de l&apos;application</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>À propos de &amp;Qt</translation>
    </message>
    <message>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Afficher la boîte À propos de la bibliothèque Qt</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>The document has been modified.
Do you want to save your changes?</source>
        <translation>Le document a été modifié.
Voulez-vous enregistrer vos modifications ?</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Impossible de lire le fichier %1 :
%2.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Fichier chargé</translation>
    </message>
    <message>
        <source>Loading: %1%</source>
        <translation>Chargement : %1 %</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Impossible d&apos;écrire le fichier %1 :
%2.</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Fichier enregistré</translation>
    </message>
    <message>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <source>The file is not valid %1 text</source>
        <translation>Le fichier n&apos;est pas un texte %1 valide</translation>
    </message>
    <message>
        <source>The file contains characters that the editor cannot keep</source>
        <translation>Le fichier contient des caractères que l&apos;éditeur ne peut pas conserver</translation>
    </message>
    <message>
        <source>The file was changed on disk during the save</source>
        <translation>Le fichier a été modifié sur le disque pendant l&apos;enregistrement</translation>
    </message>
    <message>
        <source>The temporary file was replaced by another during the save</source>
        <translation>Le fichier temporaire a été remplacé par un autre pendant l&apos;enregistrement</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content was put back</source>
        <translation>%1. L&apos;ancien contenu du fichier a été remis en place</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content could not be put back; it is kept in %2</source>
        <translation>%1. L&apos;ancien contenu du fichier n&apos;a pas pu être remis en place ; il est conservé dans %2</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
%1 is now a link to %2.
Do you want to overwrite it?</source>
        <translation>%1 a été modifié sur le disque depuis son ouverture ou son enregistrement.
%1 est maintenant un lien vers %2.
Voulez-vous l&apos;écraser ?</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which does not exist.
Do you want to create it?</source>
        <translation>%1 est un lien vers %2, qui n&apos;existe pas.
Voulez-vous le créer ?</translation>
    </message>
    <message>
        <source>%1 is a link that another user made in a folder that everyone may write; it is not followed</source>
        <translation>%1 est un lien créé par un autre utilisateur dans un dossier où tout le monde peut écrire ; il n&apos;est pas suivi</translation>
    </message>
    <message>
        <source>%1 holds the file&apos;s old text, as it was before a save began to overwrite it.</source>
        <translation>%1 contient l&apos;ancien texte du fichier, tel qu&apos;il était avant qu&apos;un enregistrement ne commence à l&apos;écraser.</translation>
    </message>
    <message>
        <source>%1 holds text of a save that did not finish; it may be incomplete.</source>
        <translation>%1 contient le texte d&apos;un enregistrement qui n&apos;a pas abouti ; il peut être incomplet.</translation>
    </message>
    <message>
        <source>Saves of %1 that did not finish have left these files:
%2
Nothing has been removed: they are yours to keep or remove.</source>
        <translation>Des enregistrements de %1 qui n&apos;ont pas abouti ont laissé ces fichiers :
%2
Rien n&apos;a été supprimé : à vous de les garder ou de les supprimer.</translation>
    </message>
    <message>
        <source>%1. The save&apos;s temporary file %2 could not be removed</source>
        <translation>%1. Le fichier temporaire %2 de l&apos;enregistrement n&apos;a pas pu être supprimé</translation>
    </message>
    <message>
        <source>%1. A copy of the old content is left in %2, which could not be removed</source>
        <translation>%1. Une copie de l&apos;ancien contenu reste dans %2, qui n&apos;a pas pu être supprimé</translation>
    </message>
    <message>
        <source>%1 was saved, but its old content is still kept in %2, which could not be removed: %3.</source>
        <translation>%1 a été enregistré, mais son ancien contenu reste dans %2, qui n&apos;a pas pu être supprimé : %3.</translation>
    </message>
    <message>
        <source>The file kept changing while it was read</source>
        <translation>Le fichier n&apos;a cessé de changer pendant sa lecture</translation>
    </message>
    <message>
        <source>Loading: %1% - then %2</source>
        <translation>Chargement : %1 % - puis %2</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>Lecture de %1</translation>
    </message>
    <message>
        <source>%1. What was typed while it was read has been dropped</source>
        <translation>%1. Ce qui a été saisi pendant la lecture a été abandonné</translation>
    </message>
    <message>
        <source>The file&apos;s folder has been replaced by another since it was opened or saved</source>
        <translation>Le dossier du fichier a été remplacé par un autre depuis son ouverture ou son enregistrement</translation>
    </message>
    <message>
        <source>%1 belongs to another user in a folder that everyone may write; it is not written</source>
        <translation>%1 appartient à un autre utilisateur dans un dossier où tout le monde peut écrire ; il n&apos;est pas écrit</translation>
    </message>
</context>
</TS>
