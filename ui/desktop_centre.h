#pragma once

class QWidget;

namespace ravelpin {

// Centres a window on the desktop that spans all screens, by its outer size
// and never above or left of the desktop's corner, when it is first shown;
// later showings leave it where it was.
void CentreOnFirstShow(QWidget* window);

} // namespace ravelpin
