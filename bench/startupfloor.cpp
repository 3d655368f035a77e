// The least a start-up can cost with this toolkit: a main window holding a
// text editor, shown, and the event loop run.

#include <QApplication>
#include <QMainWindow>
#include <QTextEdit>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QTextEdit);
    window.resize(400, 400);
    window.show();
    return app.exec();
}
