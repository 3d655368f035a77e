<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../documentfile.cpp" line="54"/>
        <source>The file is too large for the memory available</source>
        <translation>Le fichier est trop volumineux pour la mémoire disponible</translation>
    </message>
    <message>
        <location filename="../documentfile.cpp" line="95"/>
        <source>Not a regular file</source>
        <translation>Ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <location filename="../documentfile.cpp" line="49"/>
        <source>The file is too large for the editor</source>
        <translation>Le fichier est trop volumineux pour l&apos;éditeur</translation>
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
        <translation>%1 a été modifié sur le disque depuis son ouverture ou son enregistrement.
Voulez-vous l&apos;écraser ?</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="138"/>
        <source>About Quillmere</source>
        <translation>À propos de Quillmere</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="139"/>
        <source>The &lt;b&gt;Quillmere&lt;/b&gt; example demonstrates how to write modern GUI applications using Qt, with a menu bar, toolbars, and a status bar.</source>
        <translation>L&apos;exemple &lt;b&gt;Quillmere&lt;/b&gt; montre comment écrire des applications graphiques modernes avec Qt, avec une barre de menus, des barres d&apos;outils et une barre d&apos;état.</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="161"/>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="161"/>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="162"/>
        <source>Create a new file</source>
        <translation>Créer un nouveau fichier</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="163"/>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="163"/>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="164"/>
        <source>Open an existing file</source>
        <translation>Ouvrir un fichier existant</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="165"/>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="165"/>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="166"/>
        <source>Save the document to disk</source>
        <translation>Enregistrer le document sur le disque</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="167"/>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="168"/>
        <source>Save the document under a new name</source>
        <translation>Enregistrer le document sous un nouveau nom</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="169"/>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="169"/>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="170"/>
        <source>Exit the application</source>
        <translation>Quitter l&apos;application</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="171"/>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="171"/>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="172"/>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>Couper le contenu de la sélection vers le presse-papiers</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="173"/>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="173"/>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="174"/>
        <source>Copy the current selection&apos;s contents to the clipboard</source>
        <translation>Copier le contenu de la sélection dans le presse-papiers</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="176"/>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="176"/>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="177"/>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>Coller le contenu du presse-papiers à la place de la sélection</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="179"/>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="180"/>
        <source>Show the application&apos;s About box</source>
        <translation>Afficher la boîte À propos de l&apos;application</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="181"/>
        <source>About &amp;Qt</source>
        <translation>À propos de &amp;Qt</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="182"/>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Afficher la boîte À propos de la bibliothèque Qt</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="208"/>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="216"/>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="223"/>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="230"/>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="235"/>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="243"/>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="280"/>
        <source>The document has been modified.
Do you want to save your changes?</source>
        <translation>Le document a été modifié.
Voulez-vous enregistrer vos modifications ?</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="293"/>
        <location filename="../mainwindow.cpp" line="307"/>
        <source>Cannot read file %1:
%2.</source>
        <translation>Impossible de lire le fichier %1 :
%2.</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="311"/>
        <source>File loaded</source>
        <translation>Fichier chargé</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="318"/>
        <location filename="../mainwindow.cpp" line="329"/>
        <source>Cannot write file %1:
%2.</source>
        <translation>Impossible d&apos;écrire le fichier %1 :
%2.</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="333"/>
        <source>File saved</source>
        <translation>Fichier enregistré</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="345"/>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <location filename="../strictdecoder.cpp" line="61"/>
        <source>The file is not valid %1 text</source>
        <translation>Le fichier n&apos;est pas un texte %1 valide</translation>
    </message>
    <message>
        <location filename="../strictdecoder.cpp" line="69"/>
        <source>The file contains characters that the editor cannot keep</source>
        <translation>Le fichier contient des caractères que l&apos;éditeur ne peut pas conserver</translation>
    </message>
    <message>
        <location filename="../safewriter.cpp" line="211"/>
        <source>The file was changed on disk during the save</source>
        <translation>Le fichier a été modifié sur le disque pendant l&apos;enregistrement</translation>
    </message>
    <message>
        <location filename="../safewriter.cpp" line="440"/>
        <source>The temporary file was replaced by another during the save</source>
        <translation>Le fichier temporaire a été remplacé par un autre pendant l&apos;enregistrement</translation>
    </message>
    <message>
        <location filename="../safewriter.cpp" line="536"/>
        <source>%1. The file&apos;s old content was put back</source>
        <translation>%1. L&apos;ancien contenu du fichier a été remis en place</translation>
    </message>
    <message>
        <location filename="../safewriter.cpp" line="543"/>
        <source>%1. The file&apos;s old content could not be put back; it is kept in %2</source>
        <translation>%1. L&apos;ancien contenu du fichier n&apos;a pas pu être remis en place ; il est conservé dans %2</translation>
    </message>
</context>
</TS>
