#include "desktop_centre.h"

#include <QBasicTimer>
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
// is the inner one, and framing sends the window no event of its own, so the
// frame is looked for a few times a second for a while. Goes away after.
class FirstShowCentring : public QObject {
public:
    explicit FirstShowCentring(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            Centre(window_);
            timer_.start(kLookEveryMs, this);
        }
        return false;
    }

protected:
    void timerEvent(QTimerEvent*) override
    {
        const QWindow* handle = window_->windowHandle();
        const bool framed = handle && !handle->frameMargins().isNull();
        if (framed)
            Centre(window_);
        if (framed || ++looks_ >= kLooks) {
            timer_.stop();
            deleteLater();
        }
    }

private:
    static constexpr int kLookEveryMs = 20;
    static constexpr int kLooks = 250;

    QWidget* window_;
    QBasicTimer timer_;
    int looks_ = 0;
};

} // namespace

void CentreOnFirstShow(QWidget* window)
{
    new FirstShowCentring(window);
}

} // namespace ravelpin
