#include "desktop_centre.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ravelpin {

void CentreOnDesktop(QWidget* window)
{
    const QRect desktop = window->screen()->virtualGeometry();
    const QSize outer = window->frameGeometry().size();
    window->move(desktop.left() + std::max(0, (desktop.width() - outer.width()) / 2),
                 desktop.top() + std::max(0, (desktop.height() - outer.height()) / 2));
}

} // namespace ravelpin
