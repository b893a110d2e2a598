#include "desktop_centre.h"

#include <QBasicTimer>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ravelpin {

namespace {

// Puts the window's outer frame, of the margins given around its inner
// size, in the middle of the desktop. The window is placed by its inner
// rectangle, so that only the frame given counts, not one the widget may
// have learnt earlier.
void Centre(QWidget* window, const QMargins& frame)
{
    const QRect desktop = window->screen()->virtualGeometry();
    const QSize outer = window->size().grownBy(frame);
    const QPoint inner(
        desktop.left() + std::max(0, (desktop.width() - outer.width()) / 2) + frame.left(),
        desktop.top() + std::max(0, (desktop.height() - outer.height()) / 2) + frame.top());
    window->setGeometry(QRect(inner, window->size()));
}

// Centres the window at its first showing, by the outer size known then, and
// again whenever the frame the window manager reports, or the window's size,
// is not the one it was last centred by: until it is framed the outer size is
// the inner one, and a loaded machine may report the frame late or in steps.
// Framing sends the window no event of its own, so besides its moves and
// resizes the frame is looked at a few times a second, for a while. A move
// alone (the user's) changes neither and is left alone. Goes away after.
class FirstShowCentring : public QObject {
public:
    explicit FirstShowCentring(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (!timer_.isActive()) {
                CentreBy(Frame());
                timer_.start(kLookEveryMs, this);
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (timer_.isActive())
                Look();
            break;
        default:
            break;
        }
        return false;
    }

protected:
    void timerEvent(QTimerEvent*) override
    {
        Look();
        if (++looks_ >= kLooks) {
            timer_.stop();
            window_->removeEventFilter(this);
            deleteLater();
        }
    }

private:
    // The frame the window manager reports, or none yet.
    QMargins Frame() const
    {
        const QWindow* handle = window_->windowHandle();
        return handle ? handle->frameMargins() : QMargins();
    }

    void CentreBy(const QMargins& frame)
    {
        centredFrame_ = frame;
        centredSize_ = window_->size();
        Centre(window_, frame);
    }

    void Look()
    {
        const QMargins frame = Frame();
        if (!frame.isNull() && (frame != centredFrame_ || window_->size() != centredSize_)) {
            CentreBy(frame);
        }
    }

    static constexpr int kLookEveryMs = 20;
    static constexpr int kLooks = 250;

    QWidget* window_;
    QBasicTimer timer_;
    int looks_ = 0;
    QMargins centredFrame_;
    QSize centredSize_;
};

} // namespace

void CentreOnFirstShow(QWidget* window)
{
    new FirstShowCentring(window);
}

} // namespace ravelpin
