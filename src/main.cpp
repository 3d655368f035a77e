#include "mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The collection registers itself at load time as well; registering it
    // again keeps that one collection available and changes nothing visible.
    Q_INIT_RESOURCE(quillmere);

    QApplication app(argc, argv);
    MainWindow window;
    window.setVisible(true);
    return app.exec();
}
