#pragma once

#include <QImage>
#include <QPixmap>

namespace ravelpin {

// The picture with every pixel of its bottom-left pixel's colour made
// transparent.
QPixmap TransparentPicture(const QImage& image);

} // namespace ravelpin
