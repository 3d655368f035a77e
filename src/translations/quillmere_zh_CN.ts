<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Desktop</name>
    <message>
        <source>Text Editor</source>
        <translation>文本编辑器</translation>
    </message>
    <message>
        <source>Edit plain text files</source>
        <translation>编辑纯文本文件</translation>
    </message>
    <message>
        <source>text;editor;plain text;notepad;</source>
        <translation>文本;编辑器;纯文本;记事本;</translation>
    </message>
    <message>
        <source>Edit plain text files, one window at a time</source>
        <translation>编辑纯文本文件，一次一个窗口</translation>
    </message>
    <message>
        <source>Quillmere is a small editor for plain text files. One window holds one document, with the usual File and Edit menus, toolbars and a status bar.</source>
        <translation>Quillmere 是一个小巧的纯文本文件编辑器。一个窗口容纳一个文档，带有常见的文件和编辑菜单、工具栏和状态栏。</translation>
    </message>
    <message>
        <source>It is made so that nothing of yours is lost:</source>
        <translation>它的设计确保您的内容不会丢失：</translation>
    </message>
    <message>
        <source>a failed save leaves the old file exactly as it was;</source>
        <translation>保存失败时，旧文件保持原样；</translation>
    </message>
    <message>
        <source>it asks before unsaved changes would be lost, and before overwriting a file that another program has changed;</source>
        <translation>在未保存的更改将要丢失之前，以及在覆盖被其他程序更改过的文件之前，它都会询问；</translation>
    </message>
    <message>
        <source>it opens only clean UTF-8, UTF-16 or UTF-32 text, so what is saved is what was read;</source>
        <translation>它只打开规范的 UTF-8、UTF-16 或 UTF-32 文本，因此保存的内容就是读入的内容；</translation>
    </message>
    <message>
        <source>paste takes plain text only.</source>
        <translation>粘贴只接受纯文本。</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>The file is too large for the memory available</source>
        <translation>文件太大，可用内存不足</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>The file is too large for the editor</source>
        <translation>文件太大，编辑器无法处理</translation>
    </message>
    <message>
        <source>Quillmere</source>
        <translation>Quillmere</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
Do you want to overwrite it?</source>
        <translation>%1 自打开或保存后已在磁盘上被更改。
是否要覆盖它？</translation>
    </message>
    <message>
        <source>About Quillmere</source>
        <translation>关于 Quillmere</translation>
    </message>
    <message>
        <source>The &lt;b&gt;Quillmere&lt;/b&gt; example demonstrates how to write modern GUI applications using Qt, with a menu bar, toolbars, and a status bar.</source>
        <translation>&lt;b&gt;Quillmere&lt;/b&gt; 示例演示了如何使用 Qt 编写带有菜单栏、工具栏和状态栏的现代图形界面应用程序。</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>新建(&amp;N)</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Create a new file</source>
        <translation>创建新文件</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>打开(&amp;O)...</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>打开已有文件</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save the document to disk</source>
        <translation>将文档保存到磁盘</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>另存为(&amp;A)...</translation>
    </message>
    <message>
        <source>Save the document under a new name</source>
        <translation>以新名称保存文档</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>退出应用程序</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>将所选内容剪切到剪贴板</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Copy the current selection&apos;s contents to the clipboard</source>
        <translation>将所选内容复制到剪贴板</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>将剪贴板的内容粘贴到所选位置</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>关于(&amp;A)</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>显示本应用程序的关于对话框</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>关于 &amp;Qt</translation>
    </message>
    <message>
        <source>Show the Qt library&apos;s About box</source>
        <translation>显示 Qt 库的关于对话框</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>The document has been modified.
Do you want to save your changes?</source>
        <translation>文档已被修改。
是否保存更改？</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>无法读取文件 %1：
%2。</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>文件已加载</translation>
    </message>
    <message>
        <source>Loading: %1%</source>
        <translation>正在加载：%1%</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>无法写入文件 %1：
%2。</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>文件已保存</translation>
    </message>
    <message>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <source>The file is not valid %1 text</source>
        <translation>该文件不是有效的 %1 文本</translation>
    </message>
    <message>
        <source>The file contains characters that the editor cannot keep</source>
        <translation>该文件包含编辑器无法保留的字符</translation>
    </message>
    <message>
        <source>The file was changed on disk during the save</source>
        <translation>保存期间磁盘上的文件已被更改</translation>
    </message>
    <message>
        <source>The temporary file was replaced by another during the save</source>
        <translation>保存期间临时文件被另一个文件替换</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content was put back</source>
        <translation>%1。文件的原有内容已恢复</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content could not be put back; it is kept in %2</source>
        <translation>%1。无法恢复文件的原有内容；原有内容保存在 %2 中</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
%1 is now a link to %2.
Do you want to overwrite it?</source>
        <translation>%1 自打开或保存后已在磁盘上被更改。
%1 现在是指向 %2 的链接。
是否要覆盖它？</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which does not exist.
Do you want to create it?</source>
        <translation>%1 是指向不存在的 %2 的链接。
是否要创建它？</translation>
    </message>
    <message>
        <source>%1 is a link that another user made in a folder that everyone may write; it is not followed</source>
        <translation>%1 是其他用户在所有人都可写入的文件夹中创建的链接；不会跟随它</translation>
    </message>
    <message>
        <source>%1 holds the file&apos;s old text, as it was before a save began to overwrite it.</source>
        <translation>%1 保存着文件的原有文本，即保存开始覆盖它之前的内容。</translation>
    </message>
    <message>
        <source>%1 holds text of a save that did not finish; it may be incomplete.</source>
        <translation>%1 保存着一次未完成的保存的文本；它可能不完整。</translation>
    </message>
    <message>
        <source>Saves of %1 that did not finish have left these files:
%2
Nothing has been removed: they are yours to keep or remove.</source>
        <translation>%1 未完成的保存留下了这些文件：
%2
没有删除任何文件：保留还是删除由您决定。</translation>
    </message>
    <message>
        <source>%1. The save&apos;s temporary file %2 could not be removed</source>
        <translation>%1。无法删除保存的临时文件 %2</translation>
    </message>
    <message>
        <source>%1. A copy of the old content is left in %2, which could not be removed</source>
        <translation>%1。原有内容的副本留在 %2 中，无法删除</translation>
    </message>
    <message>
        <source>%1 was saved, but its old content is still kept in %2, which could not be removed: %3.</source>
        <translation>%1 已保存，但其原有内容仍保留在 %2 中，无法删除：%3。</translation>
    </message>
    <message>
        <source>The file kept changing while it was read</source>
        <translation>读取期间文件一直在变化</translation>
    </message>
    <message>
        <source>Loading: %1% - then %2</source>
        <translation>正在加载：%1% - 然后%2</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>正在读取 %1</translation>
    </message>
    <message>
        <source>%1. What was typed while it was read has been dropped</source>
        <translation>%1。读取期间输入的内容已被丢弃</translation>
    </message>
    <message>
        <source>The file&apos;s folder has been replaced by another since it was opened or saved</source>
        <translation>自打开或保存以来，文件所在的文件夹已被另一个文件夹替换</translation>
    </message>
    <message>
        <source>%1 belongs to another user in a folder that everyone may write; it is not written</source>
        <translation>%1 属于任何人都可写入的文件夹中的另一个用户；不会写入</translation>
    </message>
</context>
</TS>
