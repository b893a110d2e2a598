#include "scratch_home.h"

#include <QDir>
#include <QDirIterator>

#include <cstdlib>

namespace ravelpin::testing {

namespace {

constexpr const char* kVariables[] = {"HOME",          "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                      "XDG_DATA_HOME", "XDG_STATE_HOME",  "XDG_RUNTIME_DIR"};

} // namespace

ScratchHome::ScratchHome()
{
    QFile::setPermissions(folder_.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const char* variable : kVariables)
        ::setenv(variable, qPrintable(folder_.path()), 1);
}

ScratchHome::~ScratchHome()
{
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

} // namespace ravelpin::testing
