#pragma once

class QWidget;

namespace ravelpin {

// Moves a shown window to the middle of the desktop spanning all screens,
// by its outer size; never above or left of the desktop's corner.
void CentreOnDesktop(QWidget* window);

} // namespace ravelpin
