<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Desktop</name>
    <message>
        <source>Text Editor</source>
        <translation>Editor de texto</translation>
    </message>
    <message>
        <source>Edit plain text files</source>
        <translation>Editar archivos de texto plano</translation>
    </message>
    <message>
        <source>text;editor;plain text;notepad;</source>
        <translation>texto;editor;texto plano;bloc de notas;</translation>
    </message>
    <message>
        <source>Edit plain text files, one window at a time</source>
        <translation>Editar archivos de texto plano, una ventana cada vez</translation>
    </message>
    <message>
        <source>Quillmere is a small editor for plain text files. One window holds one document, with the usual File and Edit menus, toolbars and a status bar.</source>
        <translation>Quillmere es un pequeño editor de archivos de texto plano. Una ventana contiene un documento, con los menús habituales Archivo y Editar, barras de herramientas y una barra de estado.</translation>
    </message>
    <message>
        <source>It is made so that nothing of yours is lost:</source>
        <translation>Está hecho para que no se pierda nada suyo:</translation>
    </message>
    <message>
        <source>a failed save leaves the old file exactly as it was;</source>
        <translation>un guardado fallido deja el archivo anterior exactamente como estaba;</translation>
    </message>
    <message>
        <source>it asks before unsaved changes would be lost, and before overwriting a file that another program has changed;</source>
        <translation>pregunta antes de que se pierdan cambios sin guardar y antes de sobrescribir un archivo que otro programa ha modificado;</translation>
    </message>
    <message>
        <source>it opens only clean UTF-8, UTF-16 or UTF-32 text, so what is saved is what was read;</source>
        <translation>solo abre texto UTF-8, UTF-16 o UTF-32 limpio, de modo que lo que se guarda es lo que se leyó;</translation>
    </message>
    <message>
        <source>paste takes plain text only.</source>
        <translation>pegar toma solo texto plano.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>The file is too large for the memory available</source>
        <translation>El archivo es demasiado grande para la memoria disponible</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>No es un archivo normal</translation>
    </message>
    <message>
        <source>The file is too large for the editor</source>
        <translation>El archivo es demasiado grande para el editor</translation>
    </message>
    <message>
        <source>Quillmere</source>
        <translation>Quillmere</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
Do you want to overwrite it?</source>
        <translation>%1 ha cambiado en el disco desde que se abrió o se guardó.
¿Desea sobrescribirlo?</translation>
    </message>
    <message>
        <source>About Quillmere</source>
        <translation>Acerca de Quillmere</translation>
    </message>
    <message>
        <source>The &lt;b&gt;Quillmere&lt;/b&gt; example demonstrates how to write modern GUI applications using Qt, with a menu bar, toolbars, and a status bar.</source>
        <translation>El ejemplo &lt;b&gt;Quillmere&lt;/b&gt; muestra cómo escribir aplicaciones gráficas modernas con Qt, con una barra de menús, barras de herramientas y una barra de estado.</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Create a new file</source>
        <translation>Crear un archivo nuevo</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Abrir un archivo existente</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save the document to disk</source>
        <translation>Guardar el documento en el disco</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Guardar &amp;como...</translation>
    </message>
    <message>
        <source>Save the document under a new name</source>
        <translation>Guardar el documento con otro nombre</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Salir de la aplicación</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>Cortar el contenido de la selección al portapapeles</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Copy the current selection&apos;s contents to the clipboard</source>
        <translation>Copiar el contenido de la selección al portapapeles</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>Pegar el contenido del portapapeles en la selección</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Acerca de</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Mostrar el cuadro Acerca de de la aplicación</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Acerca de &amp;Qt</translation>
    </message>
    <message>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Mostrar el cuadro Acerca de de la biblioteca Qt</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>The document has been modified.
Do you want to save your changes?</source>
        <translation>El documento ha sido modificado.
¿Desea guardar los cambios?</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>No se puede leer el archivo %1:
%2.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Archivo cargado</translation>
    </message>
    <message>
        <source>Loading: %1%</source>
        <translation>Cargando: %1 %</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>No se puede escribir el archivo %1:
%2.</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Archivo guardado</translation>
    </message>
    <message>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <source>The file is not valid %1 text</source>
        <translation>El archivo no es un texto %1 válido</translation>
    </message>
    <message>
        <source>The file contains characters that the editor cannot keep</source>
        <translation>El archivo contiene caracteres que el editor no puede conservar</translation>
    </message>
    <message>
        <source>The file was changed on disk during the save</source>
        <translation>El archivo se modificó en el disco durante el guardado</translation>
    </message>
    <message>
        <source>The temporary file was replaced by another during the save</source>
        <translation>El archivo temporal fue reemplazado por otro durante el guardado</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content was put back</source>
        <translation>%1. Se restauró el contenido anterior del archivo</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content could not be put back; it is kept in %2</source>
        <translation>%1. No se pudo restaurar el contenido anterior del archivo; se conserva en %2</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
%1 is now a link to %2.
Do you want to overwrite it?</source>
        <translation>%1 ha cambiado en el disco desde que se abrió o se guardó.
%1 es ahora un enlace a %2.
¿Desea sobrescribirlo?</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which does not exist.
Do you want to create it?</source>
        <translation>%1 es un enlace a %2, que no existe.
¿Desea crearlo?</translation>
    </message>
    <message>
        <source>%1 is a link that another user made in a folder that everyone may write; it is not followed</source>
        <translation>%1 es un enlace que otro usuario creó en una carpeta en la que todos pueden escribir; no se sigue</translation>
    </message>
    <message>
        <source>%1 holds the file&apos;s old text, as it was before a save began to overwrite it.</source>
        <translation>%1 contiene el texto anterior del archivo, tal como estaba antes de que un guardado empezara a sobrescribirlo.</translation>
    </message>
    <message>
        <source>%1 holds text of a save that did not finish; it may be incomplete.</source>
        <translation>%1 contiene texto de un guardado que no terminó; puede estar incompleto.</translation>
    </message>
    <message>
        <source>Saves of %1 that did not finish have left these files:
%2
Nothing has been removed: they are yours to keep or remove.</source>
        <translation>Guardados de %1 que no terminaron han dejado estos archivos:
%2
No se ha eliminado nada: usted decide si conservarlos o eliminarlos.</translation>
    </message>
    <message>
        <source>%1. The save&apos;s temporary file %2 could not be removed</source>
        <translation>%1. No se pudo eliminar el archivo temporal %2 del guardado</translation>
    </message>
    <message>
        <source>%1. A copy of the old content is left in %2, which could not be removed</source>
        <translation>%1. Queda una copia del contenido anterior en %2, que no se pudo eliminar</translation>
    </message>
    <message>
        <source>%1 was saved, but its old content is still kept in %2, which could not be removed: %3.</source>
        <translation>%1 se guardó, pero su contenido anterior sigue en %2, que no se pudo eliminar: %3.</translation>
    </message>
    <message>
        <source>The file kept changing while it was read</source>
        <translation>El archivo no dejó de cambiar mientras se leía</translation>
    </message>
    <message>
        <source>Loading: %1% - then %2</source>
        <translation>Cargando: %1 % - después %2</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>Leyendo %1</translation>
    </message>
    <message>
        <source>%1. What was typed while it was read has been dropped</source>
        <translation>%1. Lo que se escribió mientras se leía se ha descartado</translation>
    </message>
    <message>
        <source>The file&apos;s folder has been replaced by another since it was opened or saved</source>
        <translation>La carpeta del archivo ha sido sustituida por otra desde que se abrió o guardó</translation>
    </message>
    <message>
        <source>%1 belongs to another user in a folder that everyone may write; it is not written</source>
        <translation>%1 pertenece a otro usuario en una carpeta en la que todos pueden escribir; no se escribe</translation>
    </message>
</context>
</TS>
