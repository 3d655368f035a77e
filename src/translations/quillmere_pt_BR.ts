<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Desktop</name>
    <message>
        <source>Text Editor</source>
        <translation>Editor de texto</translation>
    </message>
    <message>
        <source>Edit plain text files</source>
        <translation>Editar arquivos de texto simples</translation>
    </message>
    <message>
        <source>text;editor;plain text;notepad;</source>
        <translation>texto;editor;texto simples;bloco de notas;</translation>
    </message>
    <message>
        <source>Edit plain text files, one window at a time</source>
        <translation>Editar arquivos de texto simples, uma janela de cada vez</translation>
    </message>
    <message>
        <source>Quillmere is a small editor for plain text files. One window holds one document, with the usual File and Edit menus, toolbars and a status bar.</source>
        <translation>Quillmere é um pequeno editor de arquivos de texto simples. Uma janela contém um documento, com os menus habituais Arquivo e Editar, barras de ferramentas e uma barra de status.</translation>
    </message>
    <message>
        <source>It is made so that nothing of yours is lost:</source>
        <translation>Ele foi feito para que nada seu se perca:</translation>
    </message>
    <message>
        <source>a failed save leaves the old file exactly as it was;</source>
        <translation>um salvamento que falha deixa o arquivo antigo exatamente como estava;</translation>
    </message>
    <message>
        <source>it asks before unsaved changes would be lost, and before overwriting a file that another program has changed;</source>
        <translation>ele pergunta antes que alterações não salvas se percam e antes de sobrescrever um arquivo que outro programa alterou;</translation>
    </message>
    <message>
        <source>it opens only clean UTF-8, UTF-16 or UTF-32 text, so what is saved is what was read;</source>
        <translation>ele abre apenas texto UTF-8, UTF-16 ou UTF-32 limpo, de modo que o que é salvo é o que foi lido;</translation>
    </message>
    <message>
        <source>paste takes plain text only.</source>
        <translation>colar aceita apenas texto simples.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>The file is too large for the memory available</source>
        <translation>O arquivo é grande demais para a memória disponível</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Não é um arquivo comum</translation>
    </message>
    <message>
        <source>The file is too large for the editor</source>
        <translation>O arquivo é grande demais para o editor</translation>
    </message>
    <message>
        <source>Quillmere</source>
        <translation>Quillmere</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
Do you want to overwrite it?</source>
        <translation>%1 foi alterado no disco desde que foi aberto ou salvo.
Deseja sobrescrevê-lo?</translation>
    </message>
    <message>
        <source>About Quillmere</source>
        <translation>Sobre o Quillmere</translation>
    </message>
    <message>
        <source>The &lt;b&gt;Quillmere&lt;/b&gt; example demonstrates how to write modern GUI applications using Qt, with a menu bar, toolbars, and a status bar.</source>
        <translation>O exemplo &lt;b&gt;Quillmere&lt;/b&gt; demonstra como escrever aplicativos gráficos modernos com Qt, com uma barra de menus, barras de ferramentas e uma barra de status.</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Novo</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Create a new file</source>
        <translation>Criar um novo arquivo</translation>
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
        <translation>Abrir um arquivo existente</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salvar</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save the document to disk</source>
        <translation>Salvar o documento no disco</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Salvar &amp;como...</translation>
    </message>
    <message>
        <source>Save the document under a new name</source>
        <translation>Salvar o documento com um novo nome</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Sa&amp;ir</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Sair do aplicativo</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Recor&amp;tar</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>Recortar o conteúdo da seleção para a área de transferência</translation>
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
        <translation>Copiar o conteúdo da seleção para a área de transferência</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;lar</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>Colar o conteúdo da área de transferência no lugar da seleção</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Sobre</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Mostrar a caixa Sobre do aplicativo</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Sobre o &amp;Qt</translation>
    </message>
    <message>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Mostrar a caixa Sobre da biblioteca Qt</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aj&amp;uda</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>The document has been modified.
Do you want to save your changes?</source>
        <translation>O documento foi modificado.
Deseja salvar as alterações?</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Não foi possível ler o arquivo %1:
%2.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Arquivo carregado</translation>
    </message>
    <message>
        <source>Loading: %1%</source>
        <translation>Carregando: %1%</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Não foi possível gravar o arquivo %1:
%2.</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Arquivo salvo</translation>
    </message>
    <message>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <source>The file is not valid %1 text</source>
        <translation>O arquivo não é um texto %1 válido</translation>
    </message>
    <message>
        <source>The file contains characters that the editor cannot keep</source>
        <translation>O arquivo contém caracteres que o editor não pode preservar</translation>
    </message>
    <message>
        <source>The file was changed on disk during the save</source>
        <translation>O arquivo foi alterado no disco durante o salvamento</translation>
    </message>
    <message>
        <source>The temporary file was replaced by another during the save</source>
        <translation>O arquivo temporário foi substituído por outro durante o salvamento</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content was put back</source>
        <translation>%1. O conteúdo antigo do arquivo foi restaurado</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content could not be put back; it is kept in %2</source>
        <translation>%1. Não foi possível restaurar o conteúdo antigo do arquivo; ele está guardado em %2</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
%1 is now a link to %2.
Do you want to overwrite it?</source>
        <translation>%1 foi alterado no disco desde que foi aberto ou salvo.
%1 agora é um link para %2.
Deseja sobrescrevê-lo?</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which does not exist.
Do you want to create it?</source>
        <translation>%1 é um link para %2, que não existe.
Deseja criá-lo?</translation>
    </message>
    <message>
        <source>%1 is a link that another user made in a folder that everyone may write; it is not followed</source>
        <translation>%1 é um link que outro usuário criou em uma pasta em que todos podem escrever; ele não é seguido</translation>
    </message>
    <message>
        <source>%1 holds the file&apos;s old text, as it was before a save began to overwrite it.</source>
        <translation>%1 contém o texto antigo do arquivo, como era antes de um salvamento começar a sobrescrevê-lo.</translation>
    </message>
    <message>
        <source>%1 holds text of a save that did not finish; it may be incomplete.</source>
        <translation>%1 contém texto de um salvamento que não terminou; pode estar incompleto.</translation>
    </message>
    <message>
        <source>Saves of %1 that did not finish have left these files:
%2
Nothing has been removed: they are yours to keep or remove.</source>
        <translation>Salvamentos de %1 que não terminaram deixaram estes arquivos:
%2
Nada foi removido: cabe a você mantê-los ou removê-los.</translation>
    </message>
    <message>
        <source>%1. The save&apos;s temporary file %2 could not be removed</source>
        <translation>%1. Não foi possível remover o arquivo temporário %2 do salvamento</translation>
    </message>
    <message>
        <source>%1. A copy of the old content is left in %2, which could not be removed</source>
        <translation>%1. Uma cópia do conteúdo antigo ficou em %2, que não pôde ser removido</translation>
    </message>
    <message>
        <source>%1 was saved, but its old content is still kept in %2, which could not be removed: %3.</source>
        <translation>%1 foi salvo, mas seu conteúdo antigo ainda está em %2, que não pôde ser removido: %3.</translation>
    </message>
    <message>
        <source>The file kept changing while it was read</source>
        <translation>O arquivo continuou mudando enquanto era lido</translation>
    </message>
    <message>
        <source>Loading: %1% - then %2</source>
        <translation>Carregando: %1% - depois %2</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>Lendo %1</translation>
    </message>
    <message>
        <source>%1. What was typed while it was read has been dropped</source>
        <translation>%1. O que foi digitado durante a leitura foi descartado</translation>
    </message>
    <message>
        <source>The file&apos;s folder has been replaced by another since it was opened or saved</source>
        <translation>A pasta do arquivo foi substituída por outra desde que ele foi aberto ou salvo</translation>
    </message>
    <message>
        <source>%1 belongs to another user in a folder that everyone may write; it is not written</source>
        <translation>%1 pertence a outro usuário em uma pasta em que todos podem gravar; ele não é gravado</translation>
    </message>
</context>
</TS>
