/*
 * Samples the corner pixel, (0, 99) in a picture 100 pixels high, and masks out its exact matches.
 */
#include "transparent_picture.h"

#include <QBitmap>

namespace ravelpin {

QPixmap TransparentPicture(const QImage& image)
{
    QPixmap picture = QPixmap::fromImage(image);
    const QRgb background = image.pixel(0, image.height() - 1);
    picture.setMask(QBitmap::fromImage(image.createMaskFromColor(background, Qt::MaskInColor)));
    return picture;
}

} // namespace ravelpin
