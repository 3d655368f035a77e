<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Desktop</name>
    <message>
        <source>Text Editor</source>
        <translation>テキストエディター</translation>
    </message>
    <message>
        <source>Edit plain text files</source>
        <translation>プレーンテキストファイルを編集します</translation>
    </message>
    <message>
        <source>text;editor;plain text;notepad;</source>
        <translation>テキスト;エディター;プレーンテキスト;メモ帳;</translation>
    </message>
    <message>
        <source>Edit plain text files, one window at a time</source>
        <translation>プレーンテキストファイルを 1 つのウィンドウで編集します</translation>
    </message>
    <message>
        <source>Quillmere is a small editor for plain text files. One window holds one document, with the usual File and Edit menus, toolbars and a status bar.</source>
        <translation>Quillmere はプレーンテキストファイル用の小さなエディターです。1 つのウィンドウに 1 つの文書を開き、おなじみのファイルメニューと編集メニュー、ツールバー、ステータスバーを備えています。</translation>
    </message>
    <message>
        <source>It is made so that nothing of yours is lost:</source>
        <translation>あなたのものが何も失われないように作られています:</translation>
    </message>
    <message>
        <source>a failed save leaves the old file exactly as it was;</source>
        <translation>保存に失敗しても、元のファイルはそのまま残ります。</translation>
    </message>
    <message>
        <source>it asks before unsaved changes would be lost, and before overwriting a file that another program has changed;</source>
        <translation>保存していない変更が失われる前と、別のプログラムが変更したファイルを上書きする前に確認します。</translation>
    </message>
    <message>
        <source>it opens only clean UTF-8, UTF-16 or UTF-32 text, so what is saved is what was read;</source>
        <translation>正しい UTF-8、UTF-16、UTF-32 のテキストだけを開くので、読み込んだ内容がそのまま保存されます。</translation>
    </message>
    <message>
        <source>paste takes plain text only.</source>
        <translation>貼り付けはプレーンテキストだけを受け付けます。</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>The file is too large for the memory available</source>
        <translation>ファイルが大きすぎて、使用できるメモリに収まりません</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>The file is too large for the editor</source>
        <translation>ファイルが大きすぎてエディターで扱えません</translation>
    </message>
    <message>
        <source>Quillmere</source>
        <translation>Quillmere</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
Do you want to overwrite it?</source>
        <translation>%1 は開いたか保存した後にディスク上で変更されました。
上書きしますか?</translation>
    </message>
    <message>
        <source>About Quillmere</source>
        <translation>Quillmere について</translation>
    </message>
    <message>
        <source>The &lt;b&gt;Quillmere&lt;/b&gt; example demonstrates how to write modern GUI applications using Qt, with a menu bar, toolbars, and a status bar.</source>
        <translation>&lt;b&gt;Quillmere&lt;/b&gt; のサンプルは、メニューバー、ツールバー、ステータスバーを備えた最新の GUI アプリケーションを Qt で作成する方法を示します。</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>新規(&amp;N)</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Create a new file</source>
        <translation>新しいファイルを作成します</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>既存のファイルを開きます</translation>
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
        <translation>文書をディスクに保存します</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>名前を付けて保存(&amp;A)...</translation>
    </message>
    <message>
        <source>Save the document under a new name</source>
        <translation>文書を新しい名前で保存します</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>アプリケーションを終了します</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Cut the current selection&apos;s contents to the clipboard</source>
        <translation>選択範囲の内容を切り取ってクリップボードに移します</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Copy the current selection&apos;s contents to the clipboard</source>
        <translation>選択範囲の内容をクリップボードにコピーします</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Paste the clipboard&apos;s contents into the current selection</source>
        <translation>クリップボードの内容を選択範囲に貼り付けます</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Quillmere について(&amp;A)</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>アプリケーションの情報を表示します</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Qt について(&amp;Q)</translation>
    </message>
    <message>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Qt ライブラリの情報を表示します</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>準備完了</translation>
    </message>
    <message>
        <source>The document has been modified.
Do you want to save your changes?</source>
        <translation>文書が変更されています。
変更を保存しますか?</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>ファイル %1 を読み込めません:
%2。</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>ファイルを読み込みました</translation>
    </message>
    <message>
        <source>Loading: %1%</source>
        <translation>読み込み中: %1%</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>ファイル %1 に書き込めません:
%2。</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>ファイルを保存しました</translation>
    </message>
    <message>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <source>The file is not valid %1 text</source>
        <translation>このファイルは有効な %1 テキストではありません</translation>
    </message>
    <message>
        <source>The file contains characters that the editor cannot keep</source>
        <translation>このファイルにはエディターが保持できない文字が含まれています</translation>
    </message>
    <message>
        <source>The file was changed on disk during the save</source>
        <translation>保存中にディスク上のファイルが変更されました</translation>
    </message>
    <message>
        <source>The temporary file was replaced by another during the save</source>
        <translation>保存中に一時ファイルが別のファイルに置き換えられました</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content was put back</source>
        <translation>%1。ファイルの元の内容を元に戻しました</translation>
    </message>
    <message>
        <source>%1. The file&apos;s old content could not be put back; it is kept in %2</source>
        <translation>%1。ファイルの元の内容を戻せませんでした。内容は %2 に保存されています</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.
%1 is now a link to %2.
Do you want to overwrite it?</source>
        <translation>%1 は開いたか保存した後にディスク上で変更されました。
%1 は現在 %2 へのリンクです。
上書きしますか?</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which does not exist.
Do you want to create it?</source>
        <translation>%1 は存在しない %2 へのリンクです。
作成しますか?</translation>
    </message>
    <message>
        <source>%1 is a link that another user made in a folder that everyone may write; it is not followed</source>
        <translation>%1 は、誰でも書き込めるフォルダーに別のユーザーが作成したリンクです。このリンクはたどりません</translation>
    </message>
    <message>
        <source>%1 holds the file&apos;s old text, as it was before a save began to overwrite it.</source>
        <translation>%1 には、保存による上書きが始まる前のファイルの元のテキストが入っています。</translation>
    </message>
    <message>
        <source>%1 holds text of a save that did not finish; it may be incomplete.</source>
        <translation>%1 には、完了しなかった保存のテキストが入っています。不完全な可能性があります。</translation>
    </message>
    <message>
        <source>Saves of %1 that did not finish have left these files:
%2
Nothing has been removed: they are yours to keep or remove.</source>
        <translation>%1 の完了しなかった保存により、次のファイルが残っています:
%2
何も削除していません。残すか削除するかはご自身で決めてください。</translation>
    </message>
    <message>
        <source>%1. The save&apos;s temporary file %2 could not be removed</source>
        <translation>%1。保存の一時ファイル %2 を削除できませんでした</translation>
    </message>
    <message>
        <source>%1. A copy of the old content is left in %2, which could not be removed</source>
        <translation>%1。元の内容のコピーが %2 に残っており、削除できませんでした</translation>
    </message>
    <message>
        <source>%1 was saved, but its old content is still kept in %2, which could not be removed: %3.</source>
        <translation>%1 は保存されましたが、元の内容が %2 に残っており、削除できませんでした: %3。</translation>
    </message>
    <message>
        <source>The file kept changing while it was read</source>
        <translation>読み込み中にファイルが変更され続けました</translation>
    </message>
    <message>
        <source>Loading: %1% - then %2</source>
        <translation>読み込み中: %1% - その後 %2</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>%1 を読み込み中</translation>
    </message>
    <message>
        <source>%1. What was typed while it was read has been dropped</source>
        <translation>%1。読み込み中に入力された内容は破棄されました</translation>
    </message>
    <message>
        <source>The file&apos;s folder has been replaced by another since it was opened or saved</source>
        <translation>開いたか保存した後に、ファイルのフォルダーが別のフォルダーに置き換えられました</translation>
    </message>
    <message>
        <source>%1 belongs to another user in a folder that everyone may write; it is not written</source>
        <translation>%1 は誰でも書き込めるフォルダー内の別のユーザーのものです。書き込みません</translation>
    </message>
</context>
</TS>
