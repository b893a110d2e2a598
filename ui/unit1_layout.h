#pragma once

#include <QRect>
#include <QSize>

namespace ravelpin::unit1 {

// Places and sizes of the main window's controls, in pixels of its client
// area below the menu bar.
inline constexpr QSize kClientArea{399, 544};
inline constexpr QRect kLabel1{4, 8, 84, 13};
inline constexpr QRect kMem{100, 4, 65, 19};
inline constexpr QRect kSource{0, 28, 366, 21};
inline constexpr QRect kBoutonDest{372, 27, 25, 25};
inline constexpr QRect kDestination{0, 56, 366, 21};
inline constexpr QRect kBoutonSource{372, 55, 25, 25};
inline constexpr QRect kImage1{-3, 84, 405, 429};
inline constexpr QRect kBoutonCreer{156, 515, 85, 25};

// Address selector k at (83, 108 + 24k), data selector j at (272, 202 + 24j).
inline constexpr QRect AddressSelector(int k)
{
    return {83, 108 + 24 * k, 45, 19};
}
inline constexpr QRect DataSelector(int j)
{
    return {272, 202 + 24 * j, 40, 19};
}

} // namespace ravelpin::unit1
