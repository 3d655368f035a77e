#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <QMap>
#include <QString>

// Runs one test function of the current test program again, in a child
// process set up in a way the test itself cannot be: as an ordinary user
// when the suite runs as root, or under an address-space limit. The child
// gets a clean environment for the toolkit, the offscreen platform, and a
// HOME and runtime folder of its own.
namespace ChildProcess {

struct Options
{
    // Run as the user "nobody" (needs root); the test program is copied to
    // a folder that user can reach, since the build tree may not be.
    bool ordinaryUser = false;
    // RLIMIT_AS for the child, in bytes; 0 for none.
    qint64 addressSpaceLimit = 0;
    // Given to the child as QUILLMERE_TEST_FOLDER: a fixture prepared for it.
    QString folder;
    // Variables given to the child besides its clean environment.
    QMap<QString, QString> environment;
    // How long the child may take; one that blocks fails when it is over.
    int timeoutMs = 120000;
};

// True inside such a child.
bool inChild();
// The folder given by the parent, or an empty string.
QString givenFolder();

// Runs `function` (a test function, optionally with ":data tag") in a child.
// Returns an empty string when it passed, otherwise what went wrong with the
// child's output.
QString run(const QString &function, const Options &options);

} // namespace ChildProcess

#endif
