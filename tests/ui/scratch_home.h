#pragma once

#include <QString>
#include <QTemporaryDir>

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

} // namespace ravelpin::testing
