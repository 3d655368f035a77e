<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../documentfile.cpp" line="54"/>
        <source>The file is too large for the memory available</source>
        <translation>El archivo es demasiado grande para la memoria disponible</translation>
    </message>
    <message>
        <location filename="../documentfile.cpp" line="95"/>
        <source>Not a regular file</source>
        <translation>No es un archivo normal</translation>
    </message>
    <message>
        <location filename="../documentfile.cpp" line="49"/>
        <source>The file is too large for the editor</source>
        <translation>El archivo es demasiado grande para el editor</translation>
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
        <translation>%1 ha cambiado en el disco desde que se abrió o se guardó.
¿Desea sobrescribirlo?</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="138"/>
        <source>About Quillmere</source>
        <translation>Acerca de Quillmere</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="139"/>
        <source>The &lt;b&gt;Quillmere&lt;/b&gt; example demonstrates how to write modern GUI applications using Qt, with a menu bar, toolbars, and a status bar.</source>
        <translation>El ejemplo &lt;b&gt;Quillmere&lt;/b&gt; muestra cómo escribir aplicaciones gráficas modernas con Qt, con una barra de menús, barras de herramientas y una barra de estado.</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="161"/>
        <source>&amp;New</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="161"/>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="162"/>
        <source>Create a new file</source>
        <translation>Crear un archivo nuevo</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="163"/>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="163"/>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="164"/>
        <source>Open an existing file</source>
        <translation>Abrir un archivo existente</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="165"/>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="165"/>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="166"/>
        <source>Save the document to disk</source>
        <translation>Guardar el documento en el disco</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="167"/>
        <source>Save &amp;As...</source>
        <translation>Guardar &amp;como...</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="168"/>
        <source>Save the document under a new name</source>
        <translation>Guardar el documento con otro nombre</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="169"/>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="169"/>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="170"/>
        <source>Exit the application</source>
        <translation>Salir de la aplicación</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="171"/>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="171"/>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="172"/>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>Cortar el contenido de la selección al portapapeles</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="173"/>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="173"/>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="174"/>
        <source>Copy the current selection&apos;s contents to the clipboard</source>
        <translation>Copiar el contenido de la selección al portapapeles</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="176"/>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="176"/>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="177"/>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>Pegar el contenido del portapapeles en la selección</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="179"/>
        <source>&amp;About</source>
        <translation>&amp;Acerca de</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="180"/>
        <source>Show the application&apos;s About box</source>
        <translation>Mostrar el cuadro Acerca de de la aplicación</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="181"/>
        <source>About &amp;Qt</source>
        <translation>Acerca de &amp;Qt</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="182"/>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Mostrar el cuadro Acerca de de la biblioteca Qt</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="208"/>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="216"/>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="223"/>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="230"/>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="235"/>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="243"/>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="280"/>
        <source>The document has been modified.
Do you want to save your changes?</source>
        <translation>El documento ha sido modificado.
¿Desea guardar los cambios?</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="293"/>
        <location filename="../mainwindow.cpp" line="307"/>
        <source>Cannot read file %1:
%2.</source>
        <translation>No se puede leer el archivo %1:
%2.</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="311"/>
        <source>File loaded</source>
        <translation>Archivo cargado</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="318"/>
        <location filename="../mainwindow.cpp" line="329"/>
        <source>Cannot write file %1:
%2.</source>
        <translation>No se puede escribir el archivo %1:
%2.</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="333"/>
        <source>File saved</source>
        <translation>Archivo guardado</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="345"/>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <location filename="../strictdecoder.cpp" line="61"/>
        <source>The file is not valid %1 text</source>
        <translation>El archivo no es un texto %1 válido</translation>
    </message>
    <message>
        <location filename="../strictdecoder.cpp" line="69"/>
        <source>The file contains characters that the editor cannot keep</source>
        <translation>El archivo contiene caracteres que el editor no puede conservar</translation>
    </message>
    <message>
        <location filename="../safewriter.cpp" line="211"/>
        <source>The file was changed on disk during the save</source>
        <translation>El archivo se modificó en el disco durante el guardado</translation>
    </message>
    <message>
        <location filename="../safewriter.cpp" line="440"/>
        <source>The temporary file was replaced by another during the save</source>
        <translation>El archivo temporal fue reemplazado por otro durante el guardado</translation>
    </message>
    <message>
        <location filename="../safewriter.cpp" line="536"/>
        <source>%1. The file&apos;s old content was put back</source>
        <translation>%1. Se restauró el contenido anterior del archivo</translation>
    </message>
    <message>
        <location filename="../safewriter.cpp" line="543"/>
        <source>%1. The file&apos;s old content could not be put back; it is kept in %2</source>
        <translation>%1. No se pudo restaurar el contenido anterior del archivo; se conserva en %2</translation>
    </message>
</context>
</TS>
