/*
 * Lets a test answer a modal window although the call that opens it blocks until it closes. A
 * timer queued before the action runs inside the window's own event loop, finds the window and
 * passes it to the handler. The box closer builds on this and copies what the message box showed
 * before pressing OK.
 */
#include "modal_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <memory>

namespace ravelpin::testing {

namespace {

struct Watch {
    std::function<void(QWidget*)> handle;
    bool handled = false;
    bool over = false;
};

// Polls for the window, as it only exists once the action has opened it;
// stops when the action has returned without one.
void HandleWhenShown(const std::shared_ptr<Watch>& watch)
{
    if (watch->over)
        return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        watch->handled = true;
        watch->handle(modal);
        return;
    }
    QTimer::singleShot(10, [watch] { HandleWhenShown(watch); });
}

} // namespace

bool HandleModalOpenedBy(const std::function<void()>& action,
                         const std::function<void(QWidget*)>& handle)
{
    // Shared with the timer callbacks, since a pending one can still fire after this function has
    // returned.
    auto watch = std::make_shared<Watch>();
    watch->handle = handle;
    QTimer::singleShot(0, [watch] { HandleWhenShown(watch); });
    action();
    watch->over = true;
    return watch->handled;
}

SeenBox CloseBoxOpenedBy(const std::function<void()>& action)
{
    SeenBox seen;
    HandleModalOpenedBy(action, [&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            // Another kind of window is closed too, or the action would never return.
            modal->close();
            return;
        }
        seen = {true, box->windowTitle(), box->text(), box->icon(), box->textFormat()};
        box->button(QMessageBox::Ok)->click();
    });
    return seen;
}

} // namespace ravelpin::testing
