#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace ravelpin::testing {

// What a user saw in a modal message box.
struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs action, which is expected to open a modal message box; records the
// box and closes it with its OK button, as a user would.
SeenBox CloseBoxOpenedBy(const std::function<void()>& action);

} // namespace ravelpin::testing
