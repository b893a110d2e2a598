/*
 * Turns a resource image into a pixmap masked by one sampled colour; the match is exact, so near
 * shades stay opaque.
 */
#include "glyph.h"

#include <QBitmap>
#include <QImage>

namespace ravelpin {

QPixmap TransparentPicture(const QString& resource)
{
    const QImage image(resource);
    QPixmap picture = QPixmap::fromImage(image);
    const QColor background = image.pixelColor(0, image.height() - 1);
    picture.setMask(QBitmap::fromImage(image.createMaskFromColor(background.rgb(), Qt::MaskInColor)));
    return picture;
}

} // namespace ravelpin
