#pragma once

#include <QRect>
#include <QSize>

namespace ravelpin::aproposde {

// Places and sizes of the about box's controls, in pixels of its inner area.
inline constexpr QSize kClientArea{294, 191};
inline constexpr QRect kImage1{59, 91, 177, 97};
inline constexpr QRect kBevel1{3, 3, 289, 185};
inline constexpr QRect kBevel2{3, 51, 289, 137};
inline constexpr QPoint kLabel1{19, 10};
inline constexpr QPoint kLabel2{67, 59};
inline constexpr QPoint kLabel3{91, 75};

} // namespace ravelpin::aproposde
