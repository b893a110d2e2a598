#pragma once

#include <QFont>

namespace ravelpin {

// The windows' font: an 8-point sans serif 11 pixels high, in a free face
// with the widths of the original's (Liberation Sans, the metrics of Arial),
// DejaVu Sans where that is missing.
QFont FormFont();

} // namespace ravelpin
