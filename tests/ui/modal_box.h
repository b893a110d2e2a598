#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace ravelpin::testing {

// Runs action, which is expected to open a modal window, and hands that window
// to handle, which closes it as a user would. False when no window opened.
bool HandleModalOpenedBy(const std::function<void()>& action,
                         const std::function<void(QWidget*)>& handle);

// What a user saw in a modal message box.
struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
};

// Runs action, which is expected to open a modal message box; records the
// box and closes it with its OK button.
SeenBox CloseBoxOpenedBy(const std::function<void()>& action);

} // namespace ravelpin::testing
