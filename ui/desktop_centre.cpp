#include "desktop_centre.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ravelpin {

namespace {

// Watches for the window's first showing, centres it, and goes away.
class FirstShowCentring : public QObject {
public:
    explicit FirstShowCentring(QWidget* window) : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            const QRect desktop = window->screen()->virtualGeometry();
            const QSize outer = window->frameGeometry().size();
            window->move(desktop.left() + std::max(0, (desktop.width() - outer.width()) / 2),
                         desktop.top() + std::max(0, (desktop.height() - outer.height()) / 2));
            window->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void CentreOnFirstShow(QWidget* window)
{
    new FirstShowCentring(window);
}

} // namespace ravelpin
