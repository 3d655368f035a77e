#include "mainwindow.h"
#include "safewriter.h"
#include "translationloader.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The collection registers itself at load time as well; registering it
    // again keeps that one collection available and changes nothing visible.
    Q_INIT_RESOURCE(quillmere);

    // Before anything can write a file: a save past the file-size limit, or
    // into a FIFO whose reader has gone, then fails with its reason instead
    // of killing the program.
    SafeWriter::ignoreWriteSignals();

    QApplication app(argc, argv);
    // Lets the desktop match the window to its entry (and its icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmere"));
    // Before the window exists, so that every text it shows is translated.
    TranslationLoader::install(&app);
    MainWindow window;
    window.setVisible(true);
    return app.exec();
}
