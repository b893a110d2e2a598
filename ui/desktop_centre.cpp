#include "desktop_centre.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ravelpin {

namespace {

void Centre(QWidget* window)
{
    const QRect desktop = window->screen()->virtualGeometry();
    const QSize outer = window->frameGeometry().size();
    window->move(desktop.left() + std::max(0, (desktop.width() - outer.width()) / 2),
                 desktop.top() + std::max(0, (desktop.height() - outer.height()) / 2));
}

// Centres the window at its first showing, by the outer size known then, and
// once more when the window manager has framed it: until then the outer size
// is the inner one. Goes away once the frame is known.
class FirstShowCentring : public QObject {
public:
    explicit FirstShowCentring(QWidget* window) : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
            if (!shown_) {
                shown_ = true;
                Centre(window);
                Settle(window);
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            if (shown_)
                Settle(window);
            break;
        default: break;
        }
        return false;
    }

private:
    void Settle(QWidget* window)
    {
        const QWindow* handle = window->windowHandle();
        if (!handle || handle->frameMargins().isNull())
            return;
        window->removeEventFilter(this);
        Centre(window);
        deleteLater();
    }

    bool shown_ = false;
};

} // namespace

void CentreOnFirstShow(QWidget* window)
{
    new FirstShowCentring(window);
}

} // namespace ravelpin
