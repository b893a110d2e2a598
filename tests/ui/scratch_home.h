#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace ravelpin::testing {

// A scratch folder made the user's home and every XDG folder for the life of
// the object, so that nothing the program or Qt writes reaches the real home.
// Make it before the application object.
class ScratchHome {
public:
    ScratchHome();
    ~ScratchHome();
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    QString Path() const { return folder_.path(); }

    // Every file and folder under the scratch home, as relative paths.
    QStringList Contents() const;

private:
    QTemporaryDir folder_;
};

// The main of a window test: runs the test object's slots with the
// application started and the home folder a scratch one, and fails when
// anything was written there. makeTest builds the test object once the
// application exists.
int RunWindowTests(int argc, char** argv,
                   const std::function<std::unique_ptr<QObject>()>& makeTest);

} // namespace ravelpin::testing
