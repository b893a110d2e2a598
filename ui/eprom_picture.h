#pragma once

#include <QImage>

namespace ravelpin {

// The about box's chip: a windowed 24-pin ceramic EPROM seen from above,
// 183 x 100 pixels on a flat grey (172, 171, 180) that fills its bottom-left
// pixel.
QImage EpromPicture();

} // namespace ravelpin
