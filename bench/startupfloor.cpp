// The least this toolkit costs: a main window holding its text editor,
// shown, and the event loop run. With a file named, also the least an
// editor of it costs: the file read with a text stream into the editor, the
// title naming it and marked while modified, and Ctrl+S writing it back.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTextEdit>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *editor = new QTextEdit;
    window.setCentralWidget(editor);
    window.resize(400, 400);
    window.setWindowTitle(QStringLiteral("floor"));
    window.show();
    if (argc < 2)
        return app.exec();

    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    editor->setPlainText(QTextStream(&file).readAll());
    QObject::connect(editor->document(), &QTextDocument::modificationChanged, &window,
                     &QWidget::setWindowModified);
    auto *save = new QAction(&window);
    save->setShortcut(QKeySequence::Save);
    window.addAction(save);
    QObject::connect(save, &QAction::triggered, &window, [&] {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
            out.write(editor->toPlainText().toUtf8());
            editor->document()->setModified(false);
        }
    });
    window.setWindowTitle(QFileInfo(path).fileName() + QStringLiteral("[*] - floor"));
    return app.exec();
}
