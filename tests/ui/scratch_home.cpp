/*
 * Runs a window test with the home and XDG folders pointed at a temporary folder, then fails the
 * run if anything was left there. The environment is changed before the application is made, and
 * the folder is examined only after the application is gone.
 */
#include "scratch_home.h"

#include "app/Ravelpin.h"

#include <QDir>
#include <QDirIterator>
#include <QTest>

#include <cstdlib>

namespace ravelpin::testing {

namespace {

constexpr const char* kVariables[] = {"HOME",          "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                      "XDG_DATA_HOME", "XDG_STATE_HOME",  "XDG_RUNTIME_DIR"};

} // namespace

ScratchHome::ScratchHome()
{
    // The folder also serves as XDG_RUNTIME_DIR, which must be accessible to its owner alone.
    QFile::setPermissions(folder_.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const char* variable : kVariables)
        ::setenv(variable, qPrintable(folder_.path()), 1);
}

ScratchHome::~ScratchHome()
{
    // The variables are removed, not put back to their earlier values.
    for (const char* variable : kVariables)
        ::unsetenv(variable);
}

QStringList ScratchHome::Contents() const
{
    QStringList found;
    QDirIterator it(folder_.path(),
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder_.path()).relativeFilePath(it.next());
    return found;
}

int RunWindowTests(int argc, char** argv, const std::function<std::unique_ptr<QObject>()>& makeTest)
{
    // Nothing the program or Qt writes may reach the real home folder, and a
    // run of the program writes nothing at all there.
    ScratchHome home;
    int status = 1;
    {
        // This inner scope destroys the test object, then the application, before the folder is
        // listed, so files written during shutdown count as well.
        Ravelpin application(argv[0]);
        if (!application.Start())
            return 1;
        const std::unique_ptr<QObject> test = makeTest();
        status = QTest::qExec(test.get(), argc, argv);
    }
    if (!home.Contents().isEmpty()) {
        qCritical("written under the home folder: %s", qPrintable(home.Contents().join(", ")));
        return 1;
    }
    return status;
}

} // namespace ravelpin::testing
