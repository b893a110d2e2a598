#pragma once

#include <QPixmap>
#include <QString>

namespace ravelpin {

// A picture from the resources with every pixel of its bottom-left pixel's
// colour made transparent.
QPixmap TransparentPicture(const QString& resource);

} // namespace ravelpin
