/*
 * Paints the chip onto a fixed-size image from back to front: background, pins, body, window,
 * lettering. The steps share one QPainter and each sets the pen and brush it draws with, but their
 * order matters because later shapes cover parts of earlier ones. Pins, lid and notch are placed
 * from kBody, while the window's x and the lettering's rectangles are fixed numbers that must be
 * changed by hand if the body moves.
 */
#include "eprom_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace ravelpin {

namespace {

constexpr QColor kBackground{172, 171, 180};
constexpr QRect kBody{18, 24, 147, 52};
constexpr int kPinsPerSide = 12;

void DrawPins(QPainter& painter)
{
    painter.setPen(QColor(90, 90, 95));
    painter.setBrush(QColor(205, 205, 210));
    // 133 / 11, about 12.09 pixels. Each pin's offset is cut to whole pixels from its own product,
    // so the rounding does not add up: the pins start at x = 23, 35, 47.
    const double pitch = (kBody.width() - 14.0) / (kPinsPerSide - 1);
    for (int pin = 0; pin < kPinsPerSide; ++pin) {
        const int x = kBody.left() + 5 + static_cast<int>(pin * pitch);
        // An outlined rectangle reaches one pixel past its height, so this one ends on row 24,
        // which the body's top edge then covers.
        painter.drawRect(x, kBody.top() - 11, 5, 11);
        painter.drawRect(x, kBody.bottom() + 1, 5, 11);
    }
}

void DrawBody(QPainter& painter)
{
    painter.setPen(QColor(40, 40, 44));
    painter.setBrush(QColor(72, 72, 78));
    painter.drawRect(kBody);
    // Ceramic lid, a shade lighter than the base.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(96, 96, 102));
    painter.drawRect(kBody.adjusted(6, 6, -6, -6));
    // Orientation notch at the left end.
    painter.setBrush(QColor(50, 50, 54));
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: from -90 through
    // 180 degrees gives the right half of a disc centred on the body's left edge.
    painter.drawPie(QRect(kBody.left() - 6, kBody.center().y() - 6, 12, 12), -90 * 16, 180 * 16);
}

void DrawWindow(QPainter& painter)
{
    const QPoint centre(78, kBody.center().y());
    painter.setPen(QColor(150, 150, 155));
    painter.setBrush(QColor(180, 182, 190));
    painter.drawEllipse(centre, 19, 19);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 140, 160));
    painter.drawEllipse(centre, 15, 15);
    // The silicon die with its bond wires, seen through the quartz.
    const QRect die(centre.x() - 7, centre.y() - 6, 14, 12);
    painter.setPen(QColor(230, 200, 120));
    for (int i = 0; i < 4; ++i) {
        painter.drawLine(die.left() + 3 * i + 2, die.top(), die.left() + 3 * i, die.top() - 5);
        painter.drawLine(die.left() + 3 * i + 2, die.bottom(), die.left() + 3 * i,
                         die.bottom() + 5);
    }
    painter.setPen(QColor(60, 50, 40));
    painter.setBrush(QColor(150, 110, 70));
    painter.drawRect(die);
    painter.setPen(QColor(190, 160, 110));
    // The die spans rows 43 to 54, so the lines fall on 46, 49 and 52, inside its outline.
    for (int y = die.top() + 3; y < die.bottom(); y += 3)
        painter.drawLine(die.left() + 2, y, die.right() - 2, y);
    // A glint on the quartz.
    painter.setPen(QPen(QColor(235, 240, 250), 2));
    painter.drawArc(QRect(centre.x() - 12, centre.y() - 12, 24, 24), 100 * 16, 50 * 16);
}

void DrawMarkings(QPainter& painter)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans")});
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(235, 235, 235));
    painter.drawText(QRect(103, 32, 58, 12), Qt::AlignLeft, QStringLiteral("RP"));
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(103, 44, 58, 12), Qt::AlignLeft, QStringLiteral("2732A-2"));
    painter.drawText(QRect(103, 56, 58, 12), Qt::AlignLeft, QStringLiteral("8642"));
}

} // namespace

QImage EpromPicture()
{
    QImage image(183, 100, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    DrawPins(painter);
    DrawBody(painter);
    DrawWindow(painter);
    DrawMarkings(painter);
    return image;
}

} // namespace ravelpin
