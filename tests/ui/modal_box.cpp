#include "modal_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <memory>

namespace ravelpin::testing {

namespace {

struct Watch {
    SeenBox seen;
    bool over = false;
};

// Polls for the box, as it only exists once the action has opened it; stops
// when the action has returned without one.
void CloseWhenShown(const std::shared_ptr<Watch>& watch)
{
    if (watch->over)
        return;
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        watch->seen = {true, box->windowTitle(), box->text(), box->icon()};
        box->button(QMessageBox::Ok)->click();
        return;
    }
    QTimer::singleShot(10, [watch] { CloseWhenShown(watch); });
}

} // namespace

SeenBox CloseBoxOpenedBy(const std::function<void()>& action)
{
    auto watch = std::make_shared<Watch>();
    QTimer::singleShot(0, [watch] { CloseWhenShown(watch); });
    action();
    watch->over = true;
    return watch->seen;
}

} // namespace ravelpin::testing
