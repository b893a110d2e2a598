/*
 * Draws a still frame along the edge of its own rectangle and lets the mouse through to whatever
 * lies beneath.
 */
#include "bevel.h"

#include <QPainter>

namespace ravelpin {

Bevel::Bevel(const QRect& place, QWidget* parent) : QWidget(parent)
{
    setGeometry(place);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn last, so the top-right and bottom-left pixels, shared with the dark lines, end up
    // light.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace ravelpin
